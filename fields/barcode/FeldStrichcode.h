// The linear barcode field (field type 15): a content text with merge fields and AutoText, one of
// the 39 linear types, the options of the type's family and the human-readable line. EAN/UPC, ISBN,
// 2 of 5, ITF-14, Code 39, Code 128 and GS1-128 come from the own bar drawer, the others from
// libzint through a cached path that is made again only when the encoded data changes.
#pragma once

#include "fields/barcode/BarcodeFeld.h"
#include "fields/barcode/BarcodeTypes.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/vcl/VclTypes.h"

#include <QString>

class TFontInfo;
class TGPSolidBrush;
class TMyGraphics;
class TReader;
class TWriter;

class TFeldStrichcode : public TBarcodeFeld {
public:
    TFeldStrichcode(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldStrichcode(const TFeldBasis* Source);
    TFeldStrichcode(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldStrichcode() override;

    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    TBarcode1DType BarcodeType() const { return FBarcodeType; }
    void SetBarcodeType(TBarcode1DType Value) { PutBarcodeType(Value); }
    void PutBarcodeType(TBarcode1DType Value);
    bool EANNormHoehe() const { return FEANNormHoehe; }
    void SetEANNormHoehe(bool Value) { FEANNormHoehe = Value; }
    TTextLayout EANVertLage() const { return FEANVertLage; }
    void SetEANVertLage(TTextLayout Value) { FEANVertLage = Value; }
    bool HZIndikator() const { return FHZIndikator; }
    void SetHZIndikator(bool Value) { FHZIndikator = Value; }
    const QString& ZusText() const { return FZusText; }
    void SetZusText(const QString& Value) { FZusText = Value; }
    bool ZusTextOben() const { return FZusTextOben; }
    void SetZusTextOben(bool Value) { FZusTextOben = Value; }
    bool OhneBlanks() const { return FOhneBlanks; }
    void SetOhneBlanks(bool Value) { PutOhneBlanks(Value); }
    void PutOhneBlanks(bool Value);
    const QString& OhneTrenner() const { return FOhneTrenner; }
    void SetOhneTrenner(const QString& Value) { PutOhneTrenner(Value); }
    void PutOhneTrenner(const QString& Value);
    float HorzAbstand() const { return FHorzAbstand; }
    void SetHorzAbstand(float Value) { PutHorzAbstand(Value); }
    void PutHorzAbstand(float Value);
    float VertAbstand() const { return FVertAbstand; }
    void SetVertAbstand(float Value) { PutVertAbstand(Value); }
    void PutVertAbstand(float Value);
    bool TextZeigen() const { return FTextZeigen; }
    void SetTextZeigen(bool Value) { FTextZeigen = Value; }
    bool TextOben() const { return FTextOben; }
    void SetTextOben(bool Value) { FTextOben = Value; }
    float TextAbstand() const { return FTextAbstand; }
    void SetTextAbstand(float Value) { FTextAbstand = Value; }
    TAlignment TextHorzAusr() const { return FTextHorzAusr; }
    void SetTextHorzAusr(TAlignment Value) { FTextHorzAusr = Value; }
    uint32_t BarColor() const { return FBarColor; }
    void SetBarColor(uint32_t Value) { PutBarColor(Value); }
    void PutBarColor(uint32_t Value);
    uint32_t BackColor() const { return FBackColor; }
    void SetBackColor(uint32_t Value) { PutBackColor(Value); }
    void PutBackColor(uint32_t Value);
    bool CheckDigit() const { return FCheckDigit; }
    void SetCheckDigit(bool Value) { FCheckDigit = Value; }
    bool StartStop() const { return FStartStop; }
    void SetStartStop(bool Value) { FStartStop = Value; }
    // Copies every value from Text to UseParentFont and empties the cache's data and error texts.
    void AssignValues(const TFeldStrichcode* Source);
    // Draws the whole field into OutRect, in the field's paint coordinates.
    void PaintStrichcode(TMyGraphics* Graphics, const TGPRectF& OutRect);
    // Why the current record's data cannot be encoded in the field's type, as a German message (whatever
    // the field's size); empty when it can.
    QString DataError() const override;
    // The check digit of the Deutsche Post Leitcode and Identcode.
    static QString DPCheckDigit(const QString& Text);

    QString CalcFeldName() const override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;

protected:
    void PaintCode(TMyGraphics* Graphics, const TGPRectF& OutRect) override { PaintStrichcode(Graphics, OutRect); }

private:
    // The text of the human-readable line and the data that is encoded, for the current record.
    void DataTexts(QString& Display, QString& Data) const;
    void DrawLibraryCode(TMyGraphics* Graphics, const QString& DataText, const TGPRectF& Rect,
                         const TGPSolidBrush* BarBrush);

    QString FText;
    TBarcode1DType FBarcodeType = btEAN13;
    bool FEANNormHoehe = true;
    TTextLayout FEANVertLage = tlCenter;
    bool FHZIndikator = true;
    QString FZusText;
    bool FZusTextOben = true;
    bool FOhneBlanks = false;
    QString FOhneTrenner;
    float FHorzAbstand = 25;
    float FVertAbstand = 25;
    bool FTextZeigen = true;
    bool FTextOben = false;
    float FTextAbstand = 25;
    TAlignment FTextHorzAusr = taCenter;
    uint32_t FBarColor = 0xFF000000;
    uint32_t FBackColor = 0xFFFFFFFF;
    bool FCheckDigit = false;
    bool FStartStop = false;
    // Cache of the library drawing: the path at the size FBarcodeSize.
    TGPGraphicsPath FBarcode;
    TGPSizeF FBarcodeSize;
};

// Registers the linear barcode field with the field factory.
void RegisterFeldStrichcode();

// Why Data cannot be encoded as a linear code of Type, whatever the field's size: a German message,
// empty when it can (and for empty data).
QString BarcodeDataError(TBarcode1DType Type, const QString& Data, bool CheckDigit);

// Shared with the two-dimensional field: the encoded data without blanks (OhneBlanks) and without
// the characters of OhneTrenner.
QString StripBarcodeData(const QString& Data, bool OhneBlanks, const QString& OhneTrenner);
// Reads a stored colour: an ARGB Int64 from version 17, an old TColor before.
uint32_t ReadBarcodeColor(TReader* Reader);
// Reads a stored margin or gap: a float from version 17, an integer before.
float ReadBarcodeLength(TReader* Reader);

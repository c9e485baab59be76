// The two-dimensional barcode field (field type 22): a content text, one of the 17 matrix and stacked
// types with the library options of its family, and for GS1 Data Matrix and GS1 QR Code the
// human-readable GS1 text in one of nine arrangements. The symbol's path, the text's path and their
// places are a cache that is made again only when the encoded data changes or is invalidated.
#pragma once

#include "fields/barcode/BarcodeFeld.h"
#include "fields/barcode/BarcodeTypes.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QString>
#include <QStringList>

class TBarcode;
class TFontInfo;
class TMyGraphics;
class TReader;
class TWriter;

class TFeld2DBarcode : public TBarcodeFeld {
public:
    enum TGS1Klartext : uint8_t {
        ktOhne, ktUnterEZ, ktUnterMZ, ktOberEZ, ktOberMZ, ktGeteilt, ktLinks, ktLinksTab, ktRechts, ktRechtsTab
    };

    TFeld2DBarcode(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeld2DBarcode(const TFeldBasis* Source);
    TFeld2DBarcode(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeld2DBarcode() override;

    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }

    // The properties that invalidate the cache when they change.
#define TAGORA_2D_PROPERTY(Type, Name)                                                                            \
    Type Name() const { return F##Name; }                                                                          \
    void Set##Name(Type Value) { Put##Name(Value); }                                                               \
    void Put##Name(Type Value) { PutValue(F##Name, Value); }
    TAGORA_2D_PROPERTY(bool, OhneBlanks)
    TAGORA_2D_PROPERTY(QString, OhneTrenner)
    TAGORA_2D_PROPERTY(TBarcode2DType, BarcodeType)
    TAGORA_2D_PROPERTY(float, HorzAbstand)
    TAGORA_2D_PROPERTY(float, VertAbstand)
    TAGORA_2D_PROPERTY(uint32_t, BarColor)
    TAGORA_2D_PROPERTY(uint32_t, BackColor)
    TAGORA_2D_PROPERTY(uint8_t, HAlign)
    TAGORA_2D_PROPERTY(uint8_t, VAlign)
    TAGORA_2D_PROPERTY(uint8_t, QRKorrektur)
    TAGORA_2D_PROPERTY(uint8_t, QRGroesse)
    TAGORA_2D_PROPERTY(uint8_t, MQRKorrektur)
    TAGORA_2D_PROPERTY(uint8_t, MQRVersion)
    TAGORA_2D_PROPERTY(uint8_t, DMGroesse)
    TAGORA_2D_PROPERTY(bool, DMNurQuadrat)
    TAGORA_2D_PROPERTY(uint8_t, PDFSpalten)
    TAGORA_2D_PROPERTY(int8_t, PDFPziffern)
    TAGORA_2D_PROPERTY(uint8_t, AztKorrektur)
    TAGORA_2D_PROPERTY(uint8_t, AztGroesse)
    TAGORA_2D_PROPERTY(uint8_t, C1Version)
    TAGORA_2D_PROPERTY(uint8_t, MCMode)
    TAGORA_2D_PROPERTY(QString, MCPrimary)
    TAGORA_2D_PROPERTY(uint8_t, GMGroesse)
    TAGORA_2D_PROPERTY(uint8_t, GMKorrektur)
    TAGORA_2D_PROPERTY(TGS1Klartext, GS1Klartext)
    TAGORA_2D_PROPERTY(bool, GS1AIPraefix)
    // Prefix texts as "(AI)=text" lines.
    TAGORA_2D_PROPERTY(QStringList, GS1AIPraefixe)
#undef TAGORA_2D_PROPERTY

    void AssignValues(const TFeld2DBarcode* Source);
    void Paint2DBarcode(TMyGraphics* Graphics, const TGPRectF& OutRect);
    // Why the current record's data cannot be encoded with the field's type and options, as a German
    // message (whatever the field's size); empty when it can.
    QString DataError() const override;
    // Hands the options of the field's type to the library object.
    void SetLibraryOptions(TBarcode* Library) const;

    // The cache, for the property frames and the tests.
    const TGPRectF& CodeRect() const { return FBarcodeRect; }
    const TGPRectF& GS1TextRect() const { return FGS1DisplRect; }
    const QStringList& GS1TextLines() const { return FGS1DisplText; }
    float GS1TabStop() const { return FGS1TabStop; }

    QString CalcFeldName() const override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    void ResetTextChars() override { InvalidateCache(); }
    void UpdateSDInfos() override { ResetTextChars(); }

protected:
    void PaintCode(TMyGraphics* Graphics, const TGPRectF& OutRect) override { Paint2DBarcode(Graphics, OutRect); }

private:
    bool HasGS1Text() const;
    bool UsesAIPrefixes() const;
    void PrepareGS1Text(const QString& DisplayText);
    void AddAIPrefixes();
    void ComputeAITabStop();
    bool LayoutGS1Text(const TGPRectF& Avail);
    void BuildGS1TextPath();
    void BuildSplitGS1TextPath(const TGPRectF& Avail);
    void Encode(const QString& Data, const QString& Display, const TGPRectF& Inner);

    QString FText;
    bool FOhneBlanks = false;
    QString FOhneTrenner;
    TBarcode2DType FBarcodeType = btQRCode;
    float FHorzAbstand = 25;
    float FVertAbstand = 25;
    uint32_t FBarColor = 0xFF000000;
    uint32_t FBackColor = 0xFFFFFFFF;
    uint8_t FHAlign = 1;
    uint8_t FVAlign = 1;
    uint8_t FQRKorrektur = 0;
    uint8_t FQRGroesse = 0;
    uint8_t FMQRKorrektur = 0;
    uint8_t FMQRVersion = 0;
    uint8_t FDMGroesse = 0;
    bool FDMNurQuadrat = false;
    uint8_t FPDFSpalten = 0;
    int8_t FPDFPziffern = -1;
    uint8_t FAztKorrektur = 0;
    uint8_t FAztGroesse = 0;
    uint8_t FC1Version = 0;
    uint8_t FMCMode = 0;
    QString FMCPrimary;
    uint8_t FGMGroesse = 0;
    uint8_t FGMKorrektur = 0;
    TGS1Klartext FGS1Klartext = ktUnterEZ;
    bool FGS1AIPraefix = false;
    QStringList FGS1AIPraefixe;

    // Cache; positions relative to the inner rect's top-left corner.
    TGPGraphicsPath FBarcodePath{FillModeAlternate};
    TGPRectF FBarcodeRect;
    float FModuleWidth = 0;
    QStringList FGS1DisplText;
    TGPRectF FGS1DisplRect;
    TGPGraphicsPath FGS1DisplPath1{FillModeWinding};
    TGPGraphicsPath FGS1DisplPath2{FillModeWinding};
    float FGS1TabStop = 0;
};

// Registers the two-dimensional barcode field with the field factory.
void RegisterFeld2DBarcode();

// Removes the first element of AI from Lines (a line that starts with it, or the part of a line from
// it to the next "(") and returns it; empty when no line holds it.
QString ExtractGS1Element(QStringList& Lines, const QString& AI);
// A line break before every "(" that does not already start a line.
QString BreakBeforeAIs(const QString& Text);

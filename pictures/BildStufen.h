// The two fixed stages of a picture: the source stage (where the picture comes from, its data in the
// layout's picture cache, the whole picture or a cut-out of it) and the output stage (how the result
// is laid into its rectangle, the frame and the fill colour). The effects between them are in
// pictures/effects; the picture that owns all of them is TImageInfos (ImageInfos.h).
#pragma once

#include "pictures/effects/BildFilterBasis.h"
#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusColors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TMemoryImage;

// Where a picture comes from: a file or the clipboard, the online gallery, a mail-merge data field.
enum TBildQuelle : uint8_t { bqDatei = 0, bqVZR = 1, bqSerDru = 2 };

// How the picture fills its output rectangle.
enum TImgOutSize : uint8_t { iosOrgSize = 0, iosFullHeight = 1, iosFullWidth = 2, iosMaxSize = 3, iosFullSize = 4 };

// The file name a clipboard picture carries.
inline const QString ClipboardPictureName = QStringLiteral("(über Zwischenablage)");

class TBF_OriginalBild : public TBildFilterBasis {
public:
    explicit TBF_OriginalBild(TImageInfos* Parent);
    // Gives the picture data's reference back to the cache.
    ~TBF_OriginalBild() override;

    TBildQuelle BildQuelle() const { return FBildQuelle; }
    void SetBildQuelle(TBildQuelle Value) { FBildQuelle = Value; }
    // Folder with its trailing separator; empty for clipboard pictures; the theme for gallery pictures.
    const QString& Pfad() const { return FPfad; }
    void SetPfad(const QString& Value) { FPfad = Value; }
    const QString& Datei() const { return FDatei; }
    void SetDatei(const QString& Value) { FDatei = Value; }
    const QString& SDFeld() const { return FSDFeld; }
    void SetSDFeld(const QString& Value) { FSDFeld = Value; }
    const QString& SDVerz() const { return FSDVerz; }
    void SetSDVerz(const QString& Value) { FSDVerz = Value; }
    bool Komplett() const { return FKomplett; }
    void SetKomplett(bool Value);
    // The cut-out in picture pixels.
    const TRect& Ausschnitt() const { return FAusschnitt; }
    void SetAusschnitt(const TRect& Value);
    // A bitmap of the picture dialog that stands in for the cached data while it edits; owned.
    TGPBitmap* EditBitmap() const { return FEditBitmap.get(); }
    void SetEditBitmap(std::unique_ptr<TGPBitmap> Value);
    TMemoryImage* MemImage() const { return FMemImage; }
    // The picture of the current record of a mail-merge source (not stored, not cached); owned.
    TGPBitmap* SerDruckBitmap() const { return FSerDruckBitmap.get(); }
    void SetSerDruckBitmap(std::unique_ptr<TGPBitmap> Value);
    int32_t OutWidth() const;
    int32_t OutHeight() const;
    // The mail-merge picture folder, or the last picture folder of the options.
    QString AktVerz() const;

    // The whole source picture, owned by the caller: a copy of the edit bitmap when set, nil without
    // data, else a new bitmap decoded from the cache. An empty cut-out becomes the whole picture here.
    std::unique_ptr<TGPBitmap> GetOrgBitmap();
    // The stage's output (whole picture or cut-out), kept until something changes; owned by the stage.
    TGPBitmap* GetOutBitmap();
    // The output rectangle in picture pixels.
    TRect GetOutRect() const;
    void Invalidate();

    // Stores the file: a ".bmp" as PNG, anything else byte for byte. The names change only after the
    // file was read; a failure (EFOpenError naming the file) leaves the stage as it was.
    void LoadFromFile(const QString& FileName);
    // A picture from the clipboard, stored as PNG.
    void LoadBitmap(TGPBitmap* Bitmap);
    // Picture data whose size is learnt by decoding it.
    void SetMemImage(const QByteArray& Data);
    // Gives the old data back and takes Data (nil stream: no data) into the cache.
    void SetMemImage(const QByteArray* Data, int32_t BmpWidth, int32_t BmpHeight);
    // Takes a reference the caller already counted.
    void TakeMemImage(TMemoryImage* Image);

    void Read(TReader* Reader, int32_t FileVers) override;
    void Write(TWriter* Writer) const override;
    void Assign(const TBildFilterBasis* Source) override;
    std::unique_ptr<TBildFilterBasis> Clone() const override;
    // The two halves of an old source record.
    void ReadBis35A(TReader* Reader, int32_t FileVers, bool PicOwner);
    void ReadBis35B(TReader* Reader, int32_t FileVers);

private:
    // Width and height of the whole source picture (0 x 0 without data).
    TSize WholeSize() const;
    void DropOut();
    std::unique_ptr<TGPBitmap> CutOut(std::unique_ptr<TGPBitmap> Bitmap, const TRect& Rect) const;

    TBildQuelle FBildQuelle = bqDatei;
    QString FPfad;
    QString FDatei;
    QString FSDFeld;
    QString FSDVerz;
    bool FKomplett = true;
    TRect FAusschnitt;
    TMemoryImage* FMemImage = nullptr; // one reference of the cache's count
    std::unique_ptr<TGPBitmap> FOutBitmap;
    std::unique_ptr<TGPBitmap> FEditBitmap;
    std::unique_ptr<TGPBitmap> FSerDruckBitmap;
};

class TBF_AusgabeBild : public TBildFilterBasis {
public:
    explicit TBF_AusgabeBild(TImageInfos* Parent);

    TImgOutSize ImgOutSize() const { return FImgOutSize; }
    void SetImgOutSize(TImgOutSize Value) { FImgOutSize = Value; }
    bool Rahmen() const { return FRahmen; }
    void SetRahmen(bool Value) { FRahmen = Value; }
    // Tenths of a millimetre.
    float RahmenDicke() const { return FRahmenDicke; }
    void SetRahmenDicke(float Value) { FRahmenDicke = Value; }
    ARGB RahmenFarbe() const { return FRahmenFarbe; }
    void SetRahmenFarbe(ARGB Value) { FRahmenFarbe = Value; }
    bool Fuellung() const { return FFuellung; }
    void SetFuellung(bool Value) { FFuellung = Value; }
    ARGB FuellFarbe() const { return FFuellFarbe; }
    void SetFuellFarbe(ARGB Value) { FFuellFarbe = Value; }
    bool Streifen() const { return FStreifen; }
    void SetStreifen(bool Value) { FStreifen = Value; }
    int32_t StreifenNr() const { return FStreifenNr; }
    void SetStreifenNr(int32_t Value) { FStreifenNr = Value; }

    void Read(TReader* Reader, int32_t FileVers) override;
    void Write(TWriter* Writer) const override;
    void Assign(const TBildFilterBasis* Source) override;
    std::unique_ptr<TBildFilterBasis> Clone() const override;
    void ReadBis35(TReader* Reader, int32_t FileVers);

private:
    TImgOutSize FImgOutSize = iosMaxSize;
    bool FRahmen = false;
    float FRahmenDicke = 10.0f;
    ARGB FRahmenFarbe = 0xFF5F9EA0;
    bool FFuellung = false;
    ARGB FFuellFarbe = 0xFFFFDAB9;
    bool FStreifen = false;
    int32_t FStreifenNr = 0;
};

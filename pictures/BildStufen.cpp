/*
 * Builds a picture's source pixels on demand and keeps, reads and writes the settings of both
 * fixed stages. GetOutBitmap pulls the data through GetOrgBitmap and, for a cut-out, CutOut, and
 * keeps the result in FOutBitmap until DropOut discards it. New cached data comes in through
 * TakeMemImage, which gives the old reference back. Records are read purely in sequence, so Read
 * and Write must agree field by field; the ReadBis35 methods take the older layouts, and
 * ReadBis35A has to run before ReadBis35B.
 */
#include "pictures/BildStufen.h"

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "pictures/ImageCache.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <QFileInfo>

#include <algorithm>

namespace {

void ReadRect(TReader* Reader, TRect& R)
{
    R.Left = Reader->ReadInteger();
    R.Top = Reader->ReadInteger();
    R.Right = Reader->ReadInteger();
    R.Bottom = Reader->ReadInteger();
}

std::unique_ptr<TGPBitmap> CopyOf(const TGPBitmap* Bitmap)
{
    return Bitmap ? std::make_unique<TGPBitmap>(Bitmap) : nullptr;
}

} // namespace

// ================================================================ source stage

TBF_OriginalBild::TBF_OriginalBild(TImageInfos* Parent) : TBildFilterBasis(bft_OriginalBild, Parent) {}

TBF_OriginalBild::~TBF_OriginalBild() { ImageCache().RemoveImage(FMemImage); }

// Pointers that GetOutBitmap handed out earlier are dead after this; the next call to it builds a
// new bitmap.
void TBF_OriginalBild::DropOut() { FOutBitmap.reset(); }

void TBF_OriginalBild::Invalidate() { DropOut(); }

void TBF_OriginalBild::SetKomplett(bool Value)
{
    if (Value == FKomplett)
        return;
    FKomplett = Value;
    DropOut();
}

void TBF_OriginalBild::SetAusschnitt(const TRect& Value)
{
    if (Value == FAusschnitt)
        return;
    FAusschnitt = Value;
    DropOut();
}

void TBF_OriginalBild::SetEditBitmap(std::unique_ptr<TGPBitmap> Value)
{
    if (Value.get() == FEditBitmap.get())
        return;
    DropOut();
    FEditBitmap = std::move(Value);
}

void TBF_OriginalBild::SetSerDruckBitmap(std::unique_ptr<TGPBitmap> Value)
{
    DropOut();
    FSerDruckBitmap = std::move(Value);
}

// The order of choice must match GetOrgBitmap: edit bitmap, then the record's bitmap for a
// mail-merge source, then the cached data. Otherwise OutWidth and OutHeight would report the size
// of another picture than the one delivered.
TSize TBF_OriginalBild::WholeSize() const
{
    auto sizeOf = [](const TGPBitmap* b) { return TSize(int32_t(b->GetWidth()), int32_t(b->GetHeight())); };
    if (FEditBitmap)
        return sizeOf(FEditBitmap.get());
    if (FBildQuelle == bqSerDru && FSerDruckBitmap)
        return sizeOf(FSerDruckBitmap.get());
    return FMemImage ? TSize(FMemImage->Width(), FMemImage->Height()) : TSize();
}

int32_t TBF_OriginalBild::OutWidth() const { return FKomplett ? WholeSize().cx : FAusschnitt.Width(); }

int32_t TBF_OriginalBild::OutHeight() const { return FKomplett ? WholeSize().cy : FAusschnitt.Height(); }

QString TBF_OriginalBild::AktVerz() const { return FSDVerz.isEmpty() ? OldPicturePath : FSDVerz; }

std::unique_ptr<TGPBitmap> TBF_OriginalBild::GetOrgBitmap()
{
    std::unique_ptr<TGPBitmap> bitmap;
    if (FEditBitmap)
        bitmap = CopyOf(FEditBitmap.get());
    else if (FBildQuelle == bqSerDru && FSerDruckBitmap)
        bitmap = CopyOf(FSerDruckBitmap.get());
    else if (FMemImage)
        bitmap = FMemImage->CreateBitmap();
    if (!bitmap || !bitmap->IsValid())
        return nullptr;
    // Palette pictures (a one-bit PNG or BMP among them) become 32-bit pixels here: the effects and the
    // picture dialog read and write pixels, which a palette cannot hold.
    if (IsIndexedPixelFormat(bitmap->GetPixelFormat()))
        bitmap = ToARGBBitmap(std::move(bitmap));
    // LoadFromFile leaves the cut-out empty when it does not know the size; the first successful
    // decode settles it here. An 800 x 600 picture gives the rectangle 0, 0, 800, 600.
    if (FAusschnitt.IsEmpty())
        FAusschnitt = TRect(0, 0, int32_t(bitmap->GetWidth()), int32_t(bitmap->GetHeight()));
    return bitmap;
}

// Clips the rectangle to the picture before allocating. With a 400 x 300 bitmap, the cut-out -10,
// 20, 500, 5000 becomes 0, 20, 400, 300 and the result is 400 x 280 pixels.
std::unique_ptr<TGPBitmap> TBF_OriginalBild::CutOut(std::unique_ptr<TGPBitmap> Bitmap, const TRect& Rect) const
{
    if (!Bitmap)
        return nullptr;
    // Only the part inside the picture: a cut-out from a damaged file must not claim a huge bitmap.
    const TRect inside(std::max(Rect.Left, 0), std::max(Rect.Top, 0),
                       int32_t(std::min<int64_t>(Rect.Right, Bitmap->GetWidth())),
                       int32_t(std::min<int64_t>(Rect.Bottom, Bitmap->GetHeight())));
    // A rectangle wholly beside the picture comes out inverted: Left 500 and Right 600 on a width
    // of 400 give 500 to 400.
    if (inside.IsEmpty())
        return nullptr;
    auto result = std::make_unique<TGPBitmap>(inside.Width(), inside.Height(), PixelFormat32bppARGB);
    TGPGraphics graphics(result.get());
    graphics.SetPageUnit(UnitPixel);
    (void)graphics.DrawImage(Bitmap.get(), 0.0f, 0.0f, float(inside.Left), float(inside.Top), float(inside.Width()),
                             float(inside.Height()), UnitPixel);
    return result;
}

TGPBitmap* TBF_OriginalBild::GetOutBitmap()
{
    if (!FOutBitmap) {
        // This runs as a step of its own before FAusschnitt is used, because GetOrgBitmap may fill
        // an empty cut-out, which CutOut would answer with null. A failed build leaves FOutBitmap
        // null, so the next call tries again.
        std::unique_ptr<TGPBitmap> org = GetOrgBitmap();
        FOutBitmap = FKomplett ? std::move(org) : CutOut(std::move(org), FAusschnitt);
    }
    return FOutBitmap.get();
}

TRect TBF_OriginalBild::GetOutRect() const
{
    if (!FKomplett)
        return FAusschnitt;
    return TRect(0, 0, OutWidth(), OutHeight());
}

void TBF_OriginalBild::LoadFromFile(const QString& FileName)
{
    // -1 marks the size as unknown; if it is still there after reading, the data has to be decoded
    // to learn the size.
    int32_t width = -1, height = -1;
    const QByteArray data = StoredPictureFileBytes(FileName, width, height);
    // Only now that the file was read does the stage take its names.
    const QFileInfo info(FileName);
    if (width >= 0) {
        SetMemImage(&data, width, height);
        FAusschnitt = TRect(0, 0, width, height);
    } else {
        SetMemImage(data);
        FAusschnitt = TRect();
    }
    FBildQuelle = bqDatei;
    FDatei = info.fileName();
    // What precedes the file name, separator included: "C:/a/b.png" has 10 characters, and taking
    // off the 5 of "b.png" leaves "C:/a/".
    FPfad = FileName.left(FileName.size() - FDatei.size());
}

void TBF_OriginalBild::LoadBitmap(TGPBitmap* Bitmap)
{
    // The pixels are encoded before any field changes, and the stage keeps the bytes, not the
    // pointer. The bitmap must not be null.
    const QByteArray data = PngBytes(Bitmap);
    const int32_t width = int32_t(Bitmap->GetWidth()), height = int32_t(Bitmap->GetHeight());
    FPfad.clear();
    FDatei = ClipboardPictureName;
    SetMemImage(&data, width, height);
    FAusschnitt = TRect(0, 0, width, height);
}

void TBF_OriginalBild::SetMemImage(const QByteArray& Data)
{
    int32_t width = 0, height = 0;
    PictureDataSize(Data, width, height);
    SetMemImage(&Data, width, height);
}

void TBF_OriginalBild::SetMemImage(const QByteArray* Data, int32_t BmpWidth, int32_t BmpHeight)
{
    // The new reference is obtained first: if AddImage throws, the stage still has its old data.
    TMemoryImage* image = Data ? ImageCache().AddImage(*Data, BmpWidth, BmpHeight) : nullptr;
    TakeMemImage(image);
}

// One pointer in FMemImage stands for one count in the cache, so an image passed without a counted
// reference would later give back a count belonging to another user. The output goes too, as it
// was built from the old data.
void TBF_OriginalBild::TakeMemImage(TMemoryImage* Image)
{
    ImageCache().RemoveImage(FMemImage);
    FMemImage = Image;
    DropOut();
}

void TBF_OriginalBild::Read(TReader* Reader, int32_t FileVers)
{
    Reader->ReadInteger(); // the stage's own code
    FBildQuelle = TBildQuelle(uint8_t(Reader->ReadInteger()));
    // A mail-merge source has no picture reference in its record, just as Write leaves it out;
    // reading one would shift the fields after it.
    if (FBildQuelle != bqSerDru)
        TakeMemImage(ImageCache().GetBild(Reader, FileVers));
    FPfad = Reader->ReadString();
    FDatei = Reader->ReadString();
    FSDFeld = Reader->ReadString();
    FSDVerz = Reader->ReadString();
    FKomplett = Reader->ReadBoolean();
    ReadRect(Reader, FAusschnitt);
    // The fields above were set without their setters, so the old output must be dropped here.
    DropOut();
}

void TBF_OriginalBild::Write(TWriter* Writer) const
{
    TBildFilterBasis::Write(Writer);
    Writer->WriteInteger(int32_t(FBildQuelle));
    if (FBildQuelle != bqSerDru)
        TMemoryImage::WriteID(FMemImage, Writer);
    Writer->WriteString(FPfad);
    Writer->WriteString(FDatei);
    Writer->WriteString(FSDFeld);
    Writer->WriteString(FSDVerz);
    Writer->WriteBoolean(FKomplett);
    Writer->WriteInteger(FAusschnitt.Left);
    Writer->WriteInteger(FAusschnitt.Top);
    Writer->WriteInteger(FAusschnitt.Right);
    Writer->WriteInteger(FAusschnitt.Bottom);
}

// Below version 8 the record has no embedded flag, and the picture can come only from the named
// file. From 8 to 19 embedded data follows as a length and raw bytes; from 20 on a reference into
// the picture cache stands there instead.
void TBF_OriginalBild::ReadBis35A(TReader* Reader, int32_t FileVers, bool /*PicOwner*/)
{
    for (int i = 0; i < 3; ++i)
        Reader->ReadInteger();
    if (Reader->FileVersion() > 11) {
        FSDFeld = Reader->ReadString();
        FSDVerz = Reader->ReadString();
    }
    bool embedded = false;
    if (FileVers >= 8) {
        FBildQuelle = bqDatei;
        if (FileVers > 25) {
            const int32_t code = Reader->ReadInteger();
            // The stored code is not the value of TBildQuelle: 3 means bqSerDru, which is 2 in the
            // enumeration, and 4 means bqVZR, which is 1.
            FBildQuelle = code == 3 ? bqSerDru : code == 4 ? bqVZR : bqDatei;
        }
        embedded = Reader->ReadBoolean();
        if (embedded && FileVers < 20) {
            const int32_t n = Reader->ReadInteger();
            if (n > 0)
                SetMemImage(ReadPictureData(Reader, n));
        } else if (embedded)
            TakeMemImage(ImageCache().GetBild(Reader, FileVers));
    }
    FPfad = Reader->ReadString();
    FDatei = Reader->ReadString();
    // Once the record is marked as embedded, the named file is not looked up, even if the length
    // read was 0.
    if (embedded || FDatei.isEmpty())
        return;
    if (FPfad.isEmpty())
        FPfad = PicturePath;
    // The record names a file of the reader's machine: only a picture is taken, as its pixels. Any
    // other file leaves the source without data and its names as read.
    int32_t width = 0, height = 0;
    const QByteArray png = NamedPictureAsPng(FPfad + FDatei, width, height);
    if (png.isEmpty())
        return;
    SetMemImage(&png, width, height);
    FAusschnitt = TRect(0, 0, width, height);
    FBildQuelle = bqDatei;
}

void TBF_OriginalBild::ReadBis35B(TReader* Reader, int32_t FileVers)
{
    // Records this old hold neither field, so nothing may be read here.
    if (FileVers < 3) {
        FKomplett = true;
        return;
    }
    FKomplett = Reader->ReadBoolean();
    ReadRect(Reader, FAusschnitt);
    DropOut();
}

void TBF_OriginalBild::Assign(const TBildFilterBasis* Source)
{
    TBildFilterBasis::Assign(Source);
    const auto* other = dynamic_cast<const TBF_OriginalBild*>(Source);
    if (!other || other == this)
        return;
    FBildQuelle = other->FBildQuelle;
    FPfad = other->FPfad;
    FDatei = other->FDatei;
    FSDFeld = other->FSDFeld;
    FSDVerz = other->FSDVerz;
    FKomplett = other->FKomplett;
    FAusschnitt = other->FAusschnitt;
    // TakeMemImage needs a reference that this stage may give back itself, so the pointer goes
    // through Clone instead of being shared.
    TakeMemImage(other->FMemImage ? other->FMemImage->Clone() : nullptr);
    FSerDruckBitmap = CopyOf(other->FSerDruckBitmap.get());
    Invalidate();
}

// Assign does all the copying, so a new field needs to be added there and not here.
std::unique_ptr<TBildFilterBasis> TBF_OriginalBild::Clone() const
{
    auto copy = std::make_unique<TBF_OriginalBild>(FParent);
    copy->Assign(this);
    return copy;
}

// ================================================================ output stage

TBF_AusgabeBild::TBF_AusgabeBild(TImageInfos* Parent) : TBildFilterBasis(bft_Ausgabe, Parent) {}

void TBF_AusgabeBild::Read(TReader* Reader, int32_t /*FileVers*/)
{
    Reader->ReadInteger(); // the stage's own code
    FImgOutSize = TImgOutSize(uint8_t(Reader->ReadInteger()));
    FRahmen = Reader->ReadBoolean();
    FRahmenDicke = float(Reader->ReadFloat());
    FRahmenFarbe = ARGB(Reader->ReadInt64());
    FFuellung = Reader->ReadBoolean();
    FFuellFarbe = ARGB(Reader->ReadInt64());
    FStreifen = Reader->ReadBoolean();
    FStreifenNr = Reader->ReadInteger();
}

void TBF_AusgabeBild::Write(TWriter* Writer) const
{
    TBildFilterBasis::Write(Writer);
    Writer->WriteInteger(int32_t(FImgOutSize));
    Writer->WriteBoolean(FRahmen);
    Writer->WriteFloat(FRahmenDicke);
    // Colours need 64 bits because ARGB is unsigned: the default 0xFF5F9EA0 is 4284456608, above
    // the signed 32-bit maximum of 2147483647.
    Writer->WriteInteger(int64_t(FRahmenFarbe));
    Writer->WriteBoolean(FFuellung);
    Writer->WriteInteger(int64_t(FFuellFarbe));
    Writer->WriteBoolean(FStreifen);
    Writer->WriteInteger(FStreifenNr);
}

// Unlike Read, this layout has no leading stage code and puts FStreifen and FStreifenNr before the
// frame. Below version 13 the thickness is a whole number and the colours are TColor values, which
// carry no alpha and hold red in the lowest byte, so they are converted.
void TBF_AusgabeBild::ReadBis35(TReader* Reader, int32_t FileVers)
{
    FImgOutSize = TImgOutSize(uint8_t(Reader->ReadInteger()));
    FStreifen = Reader->ReadBoolean();
    FStreifenNr = Reader->ReadInteger();
    FRahmen = Reader->ReadBoolean();
    if (FileVers < 13) {
        FRahmenDicke = float(Reader->ReadInteger());
        FRahmenFarbe = ColorToARGB(TColor(Reader->ReadInteger()));
        FFuellung = Reader->ReadBoolean();
        FFuellFarbe = ColorToARGB(TColor(Reader->ReadInteger()));
    } else {
        FRahmenDicke = float(Reader->ReadFloat());
        FRahmenFarbe = ARGB(Reader->ReadInt64());
        FFuellung = Reader->ReadBoolean();
        FFuellFarbe = ARGB(Reader->ReadInt64());
    }
}

void TBF_AusgabeBild::Assign(const TBildFilterBasis* Source)
{
    TBildFilterBasis::Assign(Source);
    const auto* other = dynamic_cast<const TBF_AusgabeBild*>(Source);
    if (!other)
        return;
    FImgOutSize = other->FImgOutSize;
    FRahmen = other->FRahmen;
    FRahmenDicke = other->FRahmenDicke;
    FRahmenFarbe = other->FRahmenFarbe;
    FFuellung = other->FFuellung;
    FFuellFarbe = other->FFuellFarbe;
    FStreifen = other->FStreifen;
    FStreifenNr = other->FStreifenNr;
}

std::unique_ptr<TBildFilterBasis> TBF_AusgabeBild::Clone() const
{
    auto copy = std::make_unique<TBF_AusgabeBild>(FParent);
    copy->Assign(this);
    return copy;
}

/*
 * Keeps a picture as its file bytes and as a decoded bitmap, and builds from them two caches that
 * painting needs: the scaled and tinted output bitmap, then a texture brush made from it. Loading
 * and reading a record only replace the picture and drop the caches; Draw calls MakeCaches, which
 * rebuilds what is gone. Colour and tile size changes drop both caches, while offset, angle and
 * mirroring drop the brush alone. ReadSettings and Write must keep the same field order, since the
 * record is a plain sequence of values.
 */
#include "fills/patterns/PatternTexture.h"

#include "drawing/filters/GPColorMatrix.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
// Picture files larger than this are not loaded.
constexpr qint64 MaxTextureFileBytes = 256LL * 1024 * 1024;

// Accepts null, so the result of a bitmap creation can be passed in without a check of its own.
bool UsableBitmap(const TGPBitmap* Bitmap)
{
    return Bitmap && Bitmap->IsValid() && Bitmap->GetWidth() > 0 && Bitmap->GetHeight() > 0;
}

// Runs the matrix over the bitmap's own pixels, which keep their format.
void AdjustPixels(TGPBitmap& Bitmap, const TGPColorMatrix& Matrix)
{
    TGPImageAttributes attributes;
    Matrix.SetColorMatrix(&attributes);
    // This is a reference to the bitmap's own image, so what is assigned below lands in the bitmap
    // itself.
    QImage& pixels = Bitmap.QtImageRef();
    const QImage::Format format = pixels.format();
    attributes.Apply(pixels, ColorAdjustTypeBitmap);
    // Applying the matrix may leave the image in another format; it is converted back so that the
    // brush still gets the format the output was made in.
    if (pixels.format() != format)
        pixels = std::move(pixels).convertToFormat(format);
}

// The bytes of a binary value when one is next, else nothing read and an empty array.
QByteArray ReadBinary(TReader* Reader, bool& Found)
{
    Found = Reader->NextValue() == vaBinary;
    if (!Found)
        return {};
    // NextValue only looks ahead, so the type mark has to be consumed here before the bytes behind
    // it are read.
    Reader->ReadValue();
    return Reader->ReadBinaryBytes();
}
} // namespace

TPatternTexture::TPatternTexture()
    : TPatternBasic(ptTexturen, false), FColorMatrix(std::make_unique<TGPColorMatrix>())
{
    // When the default file cannot be loaded the pattern still exists: it keeps this name, has no
    // picture and draws nothing.
    Load(PatternFolder + QString::fromUtf8(DefaultTextureName));
}

TPatternTexture::TPatternTexture(TReader* Reader)
    : TPatternBasic(ptTexturen, false), FColorMatrix(std::make_unique<TGPColorMatrix>())
{
    ReadSettings(Reader);
}

TPatternTexture::TPatternTexture(const TPatternBasic* Source)
    : TPatternBasic(ptTexturen, false), FColorMatrix(std::make_unique<TGPColorMatrix>())
{
    const auto* s = dynamic_cast<const TPatternTexture*>(Source);
    if (!s) {
        Load(PatternFolder + QString::fromUtf8(DefaultTextureName));
        return;
    }
    // The brush is not copied; the first drawing of the copy makes it. The colour matrix is not
    // copied either, because MakeCaches resets it before each use.
    CopySettings(s);
    FTextureFile = s->FTextureFile;
    FTextureBytes = s->FTextureBytes;
    if (s->FBmpTextureOrg)
        FBmpTextureOrg.reset(new TGPBitmap(s->FBmpTextureOrg.get()));
    if (s->FBmpTextureOut)
        FBmpTextureOut.reset(new TGPBitmap(s->FBmpTextureOut.get()));
    // Has to travel with the output bitmap: MakeCaches works the scale out only when it builds the
    // output, so a copied smaller output with a scale of 1 would be tiled too small.
    FOutScale = s->FOutScale;
    FTextFaerben = s->FTextFaerben;
    FTextHue = s->FTextHue;
    FTextSat = s->FTextSat;
    FTextBri = s->FTextBri;
    FTileSize = s->FTileSize;
    FOffsetX = s->FOffsetX;
    FOffsetY = s->FOffsetY;
    FAngle = s->FAngle;
    FWrapMode = s->FWrapMode;
}

TPatternTexture::~TPatternTexture() = default;

void TPatternTexture::TakeBytes(const QByteArray& Bytes)
{
    // The bytes are stored before decoding, so a picture from a record that cannot be decoded here
    // is still written back by Write. Load, in contrast, clears such bytes afterwards.
    FTextureBytes = Bytes;
    FBmpTextureOrg.reset();
    if (Bytes.isEmpty())
        return;
    auto bitmap = std::make_unique<TGPBitmap>(Bytes);
    if (UsableBitmap(bitmap.get()))
        FBmpTextureOrg = std::move(bitmap);
}

void TPatternTexture::Load(const QString& FileName)
{
    DropOutput();
    FBmpTextureOrg.reset();
    FTextureBytes.clear();
    // The name is set before the file is read and so stays even when loading fails.
    FTextureFile = FileName;
    const TRegularFile file = ReadRegularFile(FileName, MaxTextureFileBytes);
    if (!file.Ok())
        return;
    TakeBytes(file.Bytes);
    // Bytes that are no picture are not kept: the pattern has no picture then.
    if (!FBmpTextureOrg)
        FTextureBytes.clear();
}

void TPatternTexture::SetTextureFile(const QString& Value)
{
    if (Value == FTextureFile)
        return;
    if (Value.isEmpty()) {
        FBmpTextureOrg.reset();
        FTextureBytes.clear();
        DropOutput();
        return;
    }
    Load(Value);
}

// Enough for changes that live only in the brush, such as its transform or wrap mode; the output,
// which costs far more to make, is kept.
void TPatternTexture::DropBrush() { FTextureBrush.reset(); }

// The brush is made from the output bitmap, so it may not outlive it: MakeCaches would otherwise
// find a brush and go on painting the old picture.
void TPatternTexture::DropOutput()
{
    FBmpTextureOut.reset();
    DropBrush();
}

// Reads the values in the order Write puts them. The picture and the output each follow a flag;
// where a flag is set but no binary value comes next, nothing is consumed for it and the picture
// stays empty.
void TPatternTexture::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    FTextureFile = Reader->ReadString();
    FBmpTextureOrg.reset();
    FTextureBytes.clear();
    DropOutput();
    bool found = false;
    if (Reader->ReadBoolean())
        TakeBytes(ReadBinary(Reader, found));
    // The output picture is made again from the loaded one.
    if (Reader->ReadBoolean())
        ReadBinary(Reader, found);
    FTextFaerben = Reader->ReadBoolean();
    FTextHue = Reader->ReadInteger();
    FTextSat = uint8_t(Reader->ReadInteger());
    FTextBri = uint8_t(Reader->ReadInteger());
    FTileSize = float(Reader->ReadFloat());
    FOffsetX = float(Reader->ReadFloat());
    FOffsetY = float(Reader->ReadFloat());
    FAngle = float(Reader->ReadFloat());
    // Taken over unchecked; MakeCaches replaces a value outside the known modes when it makes the
    // brush.
    FWrapMode = ::WrapMode(Reader->ReadInteger());
}

void TPatternTexture::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteString(FTextureFile);
    const bool picture = !FTextureBytes.isEmpty() || FBmpTextureOrg;
    Writer->WriteBoolean(picture);
    // The file bytes come first, so a JPEG goes through any number of savings without being
    // encoded again.
    if (!FTextureBytes.isEmpty())
        Writer->WriteBinary(FTextureBytes);
    else if (FBmpTextureOrg)
        WriteGPBitmap(Writer, FBmpTextureOrg.get(), imfNone);
    // The flag for a stored output picture. None is written, but ReadSettings expects the flag at
    // this place.
    Writer->WriteBoolean(false);
    Writer->WriteBoolean(FTextFaerben);
    Writer->WriteInteger(FTextHue);
    Writer->WriteInteger(int32_t(FTextSat));
    Writer->WriteInteger(int32_t(FTextBri));
    Writer->WriteFloat(FTileSize);
    Writer->WriteFloat(FOffsetX);
    Writer->WriteFloat(FOffsetY);
    Writer->WriteFloat(FAngle);
    Writer->WriteInteger(int32_t(FWrapMode));
}

// Builds the output first and the brush from it, each only when missing. If no usable output can
// be made, both stay null and Draw paints nothing.
void TPatternTexture::MakeCaches()
{
    if (!FBmpTextureOrg)
        return;
    if (!FBmpTextureOut) {
        TGPBitmap* org = FBmpTextureOrg.get();
        if (!UsableBitmap(org))
            return;
        // A picture of more pixels than an output may hold is tiled from a smaller copy, which the brush
        // scales back to the picture's size.
        const double orgWidth = org->GetWidth(), orgHeight = org->GetHeight();
        const bool shrink = FTileSize == 1 && orgWidth * orgHeight > double(MaxTextureOutPixels);
        FOutScale = 1;
        TGPColorMatrix& m = *FColorMatrix;
        // The matrix still holds the tint of the last build; without the reset, the copy made
        // below would already be coloured.
        m.Reset();
        if (FTileSize != 1) {
            const double w = std::ceil(double(FTileSize) * orgWidth);
            const double h = std::ceil(double(FTileSize) * orgHeight);
            // Written as a negated test so that a NaN tile size fails it too, before the casts to
            // unsigned. Example: tile size 3 on a 3000 x 2000 picture asks for 9000 x 6000, or 54
            // million pixels, and is refused.
            if (!(w >= 1 && h >= 1 && w * h <= double(MaxTextureOutPixels)))
                return;
            FBmpTextureOut.reset(m.CreateBitmap(org, uint32_t(w), uint32_t(h), PixelFormat32bppARGB));
        } else if (shrink) {
            // The square root spreads the reduction over both sides. A picture of 8000 x 4000 has
            // 32 million pixels, so f is about 0.707, the copy 5656 x 2828 and FOutScale about
            // 1.414. The lower bound of 1 keeps a very thin picture from losing a side.
            const double f = std::sqrt(double(MaxTextureOutPixels) / (orgWidth * orgHeight));
            const uint32_t shrunkWidth = std::max(1u, uint32_t(orgWidth * f));
            const uint32_t shrunkHeight = std::max(1u, uint32_t(orgHeight * f));
            FOutScale = float(orgWidth / shrunkWidth);
            // A bitmap's pixels are averaged into the copy straight from their own format: drawn smaller,
            // an 8-bit picture of 30 million pixels was first converted whole (120 MB) beside the copy.
            if (org->IsMetafile())
                FBmpTextureOut.reset(m.CreateBitmap(org, shrunkWidth, shrunkHeight, PixelFormat32bppARGB));
            else
                FBmpTextureOut = TGPBitmap::AveragedCopy(org, int32_t(shrunkWidth), int32_t(shrunkHeight));
        } else if (!FTextFaerben && org->GetPixelFormat() == PixelFormat32bppARGB) {
            // Untinted pixels of the brush's own format are the output as they are: shared, not drawn
            // again through an identity matrix.
            FBmpTextureOut = TGPBitmap::SharedCopy(org);
        } else {
            FBmpTextureOut.reset(m.CreateBitmap(org, PixelFormat32bppARGB));
        }
        if (!UsableBitmap(FBmpTextureOut.get())) {
            FBmpTextureOut.reset();
            return;
        }
        // Only an output with pixels of its own gets here, as the sharing branch above is taken
        // without a tint only; the loaded picture keeps its colours.
        if (FTextFaerben) {
            // Made grey, then tinted, in the output's own pixels: the colour work runs once over the
            // pixels the brush tiles, however many more the picture has.
            m.GrayScale(true);
            AdjustPixels(*FBmpTextureOut, m);
            m.Reset();
            // Above 100 the brightness lifts the colours towards light and the saturation comes
            // from it instead of from FTextSat: 150 gives a brightness of 0.5 and a saturation of
            // 50. Up to 100, both settings are passed on as they are.
            if (FTextBri > 100) {
                m.Brightness(float(FTextBri - 100) / 100);
                m.Coloring(FTextHue, uint8_t(200 - FTextBri), 100);
            } else {
                m.Brightness(0);
                m.Coloring(FTextHue, FTextSat, FTextBri);
            }
            AdjustPixels(*FBmpTextureOut, m);
        }
    }
    if (!FTextureBrush) {
        // FWrapMode itself is left alone, so an unknown stored mode is painted as plain tiles but
        // written back unchanged.
        const ::WrapMode mode = FWrapMode >= WrapModeTile && FWrapMode <= WrapModeClamp ? FWrapMode : WrapModeTile;
        FTextureBrush = std::make_unique<TGPTextureBrush>(FBmpTextureOut.get(), mode);
        // Turn, offset and scale are combined into one transform and do not commute, so another
        // order of these calls would move the tiles. Values that are not finite are skipped, as
        // they would spoil the whole transform.
        if (FAngle != 0 && std::isfinite(FAngle))
            FTextureBrush->RotateTransform(-FAngle);
        if ((FOffsetX != 0 || FOffsetY != 0) && std::isfinite(FOffsetX) && std::isfinite(FOffsetY))
            FTextureBrush->TranslateTransform(FOffsetX, FOffsetY);
        if (FOutScale != 1)
            FTextureBrush->ScaleTransform(FOutScale, FOutScale);
    }
}

void TPatternTexture::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    // Building here rather than in the setters means that several changes in a row cost one
    // rebuild.
    MakeCaches();
    if (!FTextureBrush)
        return;
    TGraphicsStateGuard guard(Graphics);
    Graphics->SetSmoothingMode(SmoothingModeDefault);
    Graphics->FillRectangle(FTextureBrush.get(), OutRect);
}

// The last argument names what a change makes stale: tint and tile size are baked into the
// output's pixels, offset and angle exist only in the brush's transform.
PATTERN_CHANGE_SETTER(TPatternTexture, TextFaerben, bool, FTextFaerben, DropOutput)
PATTERN_CHANGE_SETTER(TPatternTexture, TextHue, int32_t, FTextHue, DropOutput)
PATTERN_CHANGE_SETTER(TPatternTexture, TextSat, uint8_t, FTextSat, DropOutput)
PATTERN_CHANGE_SETTER(TPatternTexture, TextBri, uint8_t, FTextBri, DropOutput)
PATTERN_CHANGE_SETTER(TPatternTexture, TileSize, float, FTileSize, DropOutput)
PATTERN_CHANGE_SETTER(TPatternTexture, OffsetX, float, FOffsetX, DropBrush)
PATTERN_CHANGE_SETTER(TPatternTexture, OffsetY, float, FOffsetY, DropBrush)
PATTERN_CHANGE_SETTER(TPatternTexture, Angle, float, FAngle, DropBrush)

void TPatternTexture::SetTileFlipX(bool Value)
{
    if (Value == TileFlipX())
        return;
    // The value is known to differ here, so each case simply toggles the X part and leaves the Y
    // part: FlipY becomes FlipXY and back. Other modes, such as clamp, stay as they are.
    switch (FWrapMode) {
    case WrapModeTile: FWrapMode = WrapModeTileFlipX; break;
    case WrapModeTileFlipY: FWrapMode = WrapModeTileFlipXY; break;
    case WrapModeTileFlipX: FWrapMode = WrapModeTile; break;
    case WrapModeTileFlipXY: FWrapMode = WrapModeTileFlipY; break;
    default: break;
    }
    DropBrush();
}

void TPatternTexture::SetTileFlipY(bool Value)
{
    if (Value == TileFlipY())
        return;
    // Toggles the Y part in the same way and leaves the X part: FlipX becomes FlipXY and back.
    switch (FWrapMode) {
    case WrapModeTile: FWrapMode = WrapModeTileFlipY; break;
    case WrapModeTileFlipX: FWrapMode = WrapModeTileFlipXY; break;
    case WrapModeTileFlipY: FWrapMode = WrapModeTile; break;
    case WrapModeTileFlipXY: FWrapMode = WrapModeTileFlipX; break;
    default: break;
    }
    DropBrush();
}

// ---------------------------------------------------------------- the default picture

bool WriteDefaultTexturePicture(const QString& FileName)
{
    // Soft vertical folds that sway down the cloth, on a warm light ground; whole periods both ways,
    // so the tiles join without a seam.
    constexpr int Side = 256;
    constexpr double Tau = 2 * std::numbers::pi;
    QImage img(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y) {
        const double v = double(y) / Side;
        // Format_RGB32 stores each pixel as one 32-bit QRgb, which is what makes this cast valid.
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < Side; ++x) {
            const double u = double(x) / Side;
            const double sway = 0.08 * std::sin(Tau * v) + 0.03 * std::sin(Tau * 3 * v + 1.3);
            // The factors of u (3, 7, 13) and of v (1, 3, 2) must stay whole numbers for the edges
            // to meet; the added phases may be anything. The weights sum to 1, so fold stays
            // within -1 to 1.
            const double fold = 0.6 * std::sin(Tau * 3 * (u + sway)) + 0.3 * std::sin(Tau * 7 * (u + 0.5 * sway) + 0.7) +
                0.1 * std::sin(Tau * 13 * u + Tau * 2 * v);
            // Lies between 0.76 and 0.96, so the red channel runs from 194 to 245.
            const double light = 0.86 + 0.1 * fold;
            auto channel = [&](double Base) { return std::clamp(int(std::lround(Base * light)), 0, 255); };
            row[x] = qRgb(channel(255), channel(246), channel(232));
        }
    }
    // Encoded in memory first, so a failed encoding never touches the file.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "JPEG", 92))
        return false;
    try {
        WriteWholeFile(FileName, jpeg);
    } catch (const EFileWriteError&) {
        return false;
    }
    return true;
}

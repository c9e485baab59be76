// TGPBitmap: new and copied bitmaps, pixel access and locked bits.
#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/ImageShared.h"
#include "platform/gdiplus/PixelMemory.h"

#include <QPainter>

#include <cmath>
#include <cstring>

using namespace GdipImage;

// Creates bitmaps blank, from caller memory, from files or from other pictures, and gives access
// to their pixels. FImage holds the pixels in a Qt format, FPixelFormat the format they stand for.
// LockBits hands out either FImage's own memory or a buffer beside it and records which in FLock;
// UnlockBits writes such a buffer back and ends the lock. While FLock is set, SetPixel and a
// second LockBits are refused. Clone reports failure through the status of the object it returns,
// so callers test that object and not the pointer.
TGPBitmap::TGPBitmap(int32_t Width, int32_t Height, ::PixelFormat Format) : TGPBitmap(Width, Height, 0, Format, nullptr)
{}

TGPBitmap::TGPBitmap(int32_t Width, int32_t Height, int32_t Stride, ::PixelFormat Format, const uint8_t* Scan0)
{
    // The area is computed in 64 bits and may reach 268,435,456 pixels: 32768 x 8192 still passes
    // this test, one row more does not.
    if (Width <= 0 || Height <= 0 || !KnownPixelFormat(Format) || int64_t(Width) * Height > int64_t(16384) * 16384) {
        Fail(InvalidParameter);
        return;
    }
    QImage Image = GdipPixels::NewImage(Width, Height, StorageFormat(Format));
    if (Image.isNull()) {
        Fail(OutOfMemory);
        return;
    }
    // UnlockBits drops indices that lie past the colour table, so the palette has to be in place
    // before pixels are copied in.
    if (IsIndexedPixelFormat(Format))
        Image.setColorTable(DefaultPalette(Format));
    Image.fill(0);
    SetBitmap(Image, Format);
    FRawFormat = ImageFormatMemoryBMP;
    FFlags = IsAlphaPixelFormat(Format) ? ImageFlagsHasAlpha : 0;
    if (Scan0) {
        // Least bytes per row: 10 pixels take 30 bytes at 24 bits and 2 bytes at 1 bit. The
        // absolute value is compared because a negative stride describes rows stored bottom up.
        const int64_t MinStride = (int64_t(Width) * GetPixelFormatSize(Format) + 7) / 8;
        if (std::abs(int64_t(Stride)) < MinStride) {
            Fail(InvalidParameter);
            return;
        }
        TBitmapData Data;
        Data.Stride = Stride;
        // The cast only satisfies the field's type: without ImageLockModeRead, LockBits writes
        // nothing into the caller's buffer.
        Data.Scan0 = const_cast<uint8_t*>(Scan0);
        // Pixels that could not be copied leave no bitmap that claims to hold them.
        Status S = LockBits({0, 0, Width, Height}, ImageLockModeWrite | ImageLockModeUserInputBuf, Format, Data);
        // The pixels move here: LockBits merely notes the caller's buffer, UnlockBits reads it
        // into the bitmap.
        if (S == Ok)
            S = UnlockBits(Data);
        if (S != Ok)
            Fail(S);
    }
}

TGPBitmap::TGPBitmap(int32_t Width, int32_t Height, TGPGraphics* Target)
    : TGPBitmap(Width, Height, PixelFormat32bppPARGB)
{
    if (Target && IsValid() && Target->GetDpiX() > 0 && Target->GetDpiY() > 0) {
        FDpiX = Target->GetDpiX();
        FDpiY = Target->GetDpiY();
    }
}

// Turns a loaded metafile into pixels, since LockBits, GetPixel and SetPixel work on the Bitmap
// kind only; a loaded bitmap passes through unchanged.
void TGPImage::RasteriseMetafile()
{
    if (FKind != TKind::Metafile)
        return;
    const QImage Picture = ToQImage();
    if (Picture.isNull()) {
        Fail(OutOfMemory);
        return;
    }
    // A frame drawn at fewer pixels than it declares keeps its size on the label: its resolution grows.
    if (Picture.width() < std::lround(FMetaSize.width()))
        FDpiX *= Picture.width() / FMetaSize.width();
    // A frame 5000 pixels high for a declared 10000 turns 96 dpi into 48: 5000 / 48 and 10000 / 96
    // are the same length in inches. Width and height are scaled separately.
    if (Picture.height() < std::lround(FMetaSize.height()))
        FDpiY *= Picture.height() / FMetaSize.height();
    // Kept across SetBitmap so that the bitmap still reports the format of the file it came from.
    const TGUID Raw = FRawFormat;
    SetBitmap(Picture, PixelFormat32bppARGB);
    FRawFormat = Raw;
    FMetaType = MetafileTypeInvalid;
}

TGPBitmap::TGPBitmap(const QString& FileName, bool)
{
    if (LoadFile(FileName) == Ok)
        RasteriseMetafile();
}

TGPBitmap::TGPBitmap(TStream* Stream, bool)
{
    if (LoadStream(Stream) == Ok)
        RasteriseMetafile();
}

TGPBitmap::TGPBitmap(const QByteArray& EncodedBytes)
{
    if (LoadBytes(EncodedBytes) == Ok)
        RasteriseMetafile();
}

TGPBitmap::TGPBitmap(const QImage& Image)
{
    if (Image.isNull()) {
        Fail(InvalidParameter);
        return;
    }
    ::PixelFormat Format = Image.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    // These formats override the choice by alpha: premultiplied pixels have an alpha channel too
    // and would otherwise be labelled 32bppARGB.
    if (Image.format() == QImage::Format_ARGB32_Premultiplied)
        Format = PixelFormat32bppPARGB;
    else if (Image.format() == QImage::Format_Indexed8)
        Format = PixelFormat8bppIndexed;
    else if (Image.format() == QImage::Format_Mono || Image.format() == QImage::Format_MonoLSB)
        Format = PixelFormat1bppIndexed;
    SetBitmap(ConvertForFormat(Image, Format), Format);
    FRawFormat = ImageFormatMemoryBMP;
    // Qt counts dots per metre: 3780 x 0.0254 gives 96.012 dpi.
    if (Image.dotsPerMeterX() > 0 && Image.dotsPerMeterY() > 0) {
        FDpiX = Image.dotsPerMeterX() * 0.0254;
        FDpiY = Image.dotsPerMeterY() * 0.0254;
    }
}

// Source is tested here as well because its format is read before the other constructor's own
// check can run.
TGPBitmap::TGPBitmap(const TGPBitmap* Source) : TGPBitmap(Source, Source ? Source->FPixelFormat : PixelFormatUndefined)
{}

TGPBitmap::TGPBitmap(const TGPBitmap* Source, ::PixelFormat Format)
{
    if (!Source || !Source->IsValid() || Source->GetWidth() == 0 || Source->GetHeight() == 0) {
        Fail(InvalidParameter);
        return;
    }
    // The temporary owns the new pixels; QImage's sharing lets this bitmap take them over without
    // a second copy before the temporary is destroyed.
    std::unique_ptr<TGPBitmap> Copy(
        Source->Clone(0, 0, int32_t(Source->GetWidth()), int32_t(Source->GetHeight()), Format));
    if (!Copy->IsValid()) {
        Fail(Copy->GetLastStatus());
        return;
    }
    SetBitmap(Copy->FImage, Copy->FPixelFormat);
    FRawFormat = Copy->FRawFormat;
    FDpiX = Copy->FDpiX;
    FDpiY = Copy->FDpiY;
    FFlags = Copy->FFlags;
}

std::unique_ptr<TGPBitmap> TGPBitmap::SharedCopy(const TGPBitmap* Source)
{
    // The copy constructor deals with these cases; a null or empty Source ends there as a bitmap
    // with status InvalidParameter.
    if (!Source || Source->FKind != TKind::Bitmap || !Source->IsValid() || Source->FImage.isNull())
        return std::make_unique<TGPBitmap>(Source);
    auto Copy = std::make_unique<TGPBitmap>();
    Copy->SetBitmap(Source->FImage, Source->FPixelFormat);
    Copy->FRawFormat = Source->FRawFormat;
    Copy->FDpiX = Source->FDpiX;
    Copy->FDpiY = Source->FDpiY;
    Copy->FFlags = Source->FFlags;
    return Copy;
}

std::unique_ptr<TGPBitmap> TGPBitmap::BlankLike(const TGPBitmap* Source, ::PixelFormat Format)
{
    if (!Source || !Source->IsValid() || Source->GetWidth() == 0 || Source->GetHeight() == 0)
        return std::make_unique<TGPBitmap>();
    auto Blank = std::make_unique<TGPBitmap>(int32_t(Source->GetWidth()), int32_t(Source->GetHeight()), Format);
    // This bitmap already carries the constructor's failure status, so it is returned as it is.
    if (!Blank->IsValid())
        return Blank;
    Blank->FRawFormat = Source->FRawFormat;
    Blank->FDpiX = Source->FDpiX;
    Blank->FDpiY = Source->FDpiY;
    Blank->FFlags = Source->FFlags;
    return Blank;
}

TGPBitmap* TGPBitmap::FromFile(const QString& FileName, bool Icm) { return new TGPBitmap(FileName, Icm); }
TGPBitmap* TGPBitmap::FromStream(TStream* Stream, bool Icm) { return new TGPBitmap(Stream, Icm); }

TGPImage* TGPBitmap::Clone() const { return TGPImage::Clone(); }

// Copies a rectangle into a new bitmap that the caller owns. A rectangle reaching outside the
// picture is refused, not clipped.
TGPBitmap* TGPBitmap::Clone(int32_t X, int32_t Y, int32_t Width, int32_t Height, ::PixelFormat Format) const
{
    auto* Copy = new TGPBitmap();
    if (FKind == TKind::None) {
        Copy->SetStatus(InvalidParameter);
        return Copy;
    }
    const QImage Source = FKind == TKind::Bitmap ? FImage : ToQImage();
    // Resolved first, because the KnownPixelFormat test and the comparison with FPixelFormat below
    // need a real format.
    if (Format == PixelFormatDontCare)
        Format = FPixelFormat;
    // The sums are 64-bit so that a huge X plus Width cannot overflow and slip past the bounds.
    if (Width <= 0 || Height <= 0 || X < 0 || Y < 0 || int64_t(X) + Width > Source.width() ||
        int64_t(Y) + Height > Source.height() || !KnownPixelFormat(Format)) {
        Copy->SetStatus(InvalidParameter);
        return Copy;
    }
    const bool Whole = X == 0 && Y == 0 && Width == Source.width() && Height == Source.height();
    // A conversion makes pixels of its own: the whole picture is copied only when it keeps its format.
    QImage Converted;
    if (Format != FPixelFormat)
        Converted = ConvertForFormat(Whole ? Source : Source.copy(X, Y, Width, Height), Format);
    else
        Converted = Whole ? GdipPixels::CopyImage(Source) : Source.copy(X, Y, Width, Height);
    if (Converted.isNull()) {
        Copy->SetStatus(OutOfMemory);
        return Copy;
    }
    Copy->SetBitmap(Converted, Format);
    Copy->FRawFormat = FRawFormat;
    Copy->FDpiX = FDpiX;
    Copy->FDpiY = FDpiY;
    Copy->FFlags = FFlags;
    return Copy;
}

TGPBitmap* TGPBitmap::Clone(const TGPRect& Rect, ::PixelFormat Format) const
{
    return Clone(Rect.X, Rect.Y, Rect.Width, Rect.Height, Format);
}

TGPBitmap* TGPBitmap::Clone(float X, float Y, float Width, float Height, ::PixelFormat Format) const
{
    // The four values are rounded one by one, halves away from zero. X 0.5 with Width 9.5 becomes
    // 1 and 10, which reaches column 11 and is refused on a picture 10 pixels wide.
    return Clone(int32_t(std::lround(X)), int32_t(std::lround(Y)), int32_t(std::lround(Width)),
                 int32_t(std::lround(Height)), Format);
}

TGPBitmap* TGPBitmap::Clone(const TGPRectF& Rect, ::PixelFormat Format) const
{
    return Clone(Rect.X, Rect.Y, Rect.Width, Rect.Height, Format);
}

Status TGPBitmap::SetResolution(float XDpi, float YDpi)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    // The negated tests also refuse NaN. Only the stored resolution changes, no pixel does.
    if (!(XDpi > 0) || !(YDpi > 0))
        return SetStatus(InvalidParameter);
    FDpiX = XDpi;
    FDpiY = YDpi;
    return Ok;
}

Status TGPBitmap::GetPixel(int32_t X, int32_t Y, ARGB& Color) const
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap || X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
        return SetStatus(InvalidParameter);
    // pixelColor brings any storage to plain ARGB: it looks an index up in the palette and undoes
    // premultiplication. Format_ARGB32 already holds that value and is read directly below.
    Color = ARGB(FImage.pixelColor(X, Y).rgba());
    if (FImage.format() == QImage::Format_ARGB32)
        Color = ARGB(reinterpret_cast<const QRgb*>(FImage.constScanLine(Y))[X]);
    return Ok;
}

Status TGPBitmap::SetPixel(int32_t X, int32_t Y, ARGB Color)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap || X < 0 || Y < 0 || X >= FImage.width() || Y >= FImage.height())
        return SetStatus(InvalidParameter);
    // Indexed bitmaps take pixels through LockBits only, as on the platform.
    if (IsIndexedPixelFormat(FPixelFormat))
        return SetStatus(InvalidParameter);
    // A lock may hold a copy of the pixels, and its UnlockBits would overwrite a pixel set in the
    // meantime.
    if (FLock)
        return SetStatus(WrongState);
    if (FImage.format() == QImage::Format_ARGB32)
        reinterpret_cast<QRgb*>(FImage.scanLine(Y))[X] = QRgb(Color);
    else
        FImage.setPixelColor(X, Y, QColor::fromRgba(QRgb(Color)));
    return Ok;
}

namespace {

// Bytes per row, rounded up to a multiple of 4: 9 pixels at 4 bits are 36 bits, which need two
// 32-bit words, so 8 bytes.
int32_t PackedStride(int32_t Width, ::PixelFormat F)
{
    return int32_t((int64_t(Width) * GetPixelFormatSize(F) + 31) / 32 * 4);
}

// Drops the low three bits of each colour and makes alpha one bit, set from 128 up. 0xFFFF8000
// gives 0x8000 | 31 << 10 | 16 << 5 = 0xFE00.
uint16_t To1555(QRgb C)
{
    return uint16_t((qAlpha(C) >= 128 ? 0x8000 : 0) | (qRed(C) >> 3) << 10 | (qGreen(C) >> 3) << 5 | (qBlue(C) >> 3));
}

// Repeats the top bits of each 5-bit value below it, so that 31 becomes 255 and not 248. The way
// through To1555 and back is lossy: 128 is stored as 16 and returns as 132.
QRgb From1555(uint16_t V)
{
    const int R = (V >> 10) & 31, G = (V >> 5) & 31, B = V & 31;
    return qRgba(R << 3 | R >> 2, G << 3 | G >> 2, B << 3 | B >> 2, (V & 0x8000) ? 255 : 0);
}

} // namespace

Status TGPBitmap::LockBits(const TGPRect& Rect, ImageLockMode Flags, ::PixelFormat Format, TBitmapData& Data)
{
    if (CheckValid() != Ok)
        return InvalidParameter;
    if (FKind != TKind::Bitmap)
        return SetStatus(InvalidParameter);
    if (FLock)
        return SetStatus(WrongState);
    if (Rect.X < 0 || Rect.Y < 0 || Rect.Width <= 0 || Rect.Height <= 0 ||
        int64_t(Rect.X) + Rect.Width > FImage.width() || int64_t(Rect.Y) + Rect.Height > FImage.height() ||
        (Flags & (ImageLockModeRead | ImageLockModeWrite)) == 0 || !KnownPixelFormat(Format))
        return SetStatus(InvalidParameter);
    // Indices can be asked for only from an indexed bitmap, and in no fewer bits than it has: a
    // 4-bit bitmap may be locked as 8-bit, an 8-bit one not as 4-bit.
    if (IsIndexedPixelFormat(Format) && Format != FPixelFormat &&
        !(IsIndexedPixelFormat(FPixelFormat) && GetPixelFormatSize(Format) >= GetPixelFormatSize(FPixelFormat)))
        return SetStatus(InvalidParameter);
    if (Format == PixelFormat48bppRGB || Format == PixelFormat64bppARGB || Format == PixelFormat64bppPARGB)
        return SetStatus(NotImplemented);
    const bool UserBuffer = (Flags & ImageLockModeUserInputBuf) != 0;
    if (UserBuffer &&
        (!Data.Scan0 || std::abs(int64_t(Data.Stride)) < (int64_t(Rect.Width) * GetPixelFormatSize(Format) + 7) / 8))
        return SetStatus(InvalidParameter);

    auto Lock = std::make_unique<TLockState>();
    Lock->Rect = Rect;
    Lock->Flags = Flags;
    Lock->Format = Format;
    const QImage::Format QtFormat = QtFormatOfPixelFormat(Format);
    // Direct access needs the caller's format to match the stored layout exactly. Format_Mono is
    // kept out because its pixels are smaller than a byte, and the address below counts whole
    // bytes per pixel.
    Lock->Direct = !UserBuffer && QtFormat == FImage.format() && QtFormat != QImage::Format_Mono &&
        QtFormat != QImage::Format_Invalid;
    uint8_t* Scan0 = nullptr;
    int32_t Stride = 0;
    if (Lock->Direct) {
        const int Bpp = GetPixelFormatSize(Format) / 8;
        // The non-const scanLine detaches pixels shared with another QImage, so writes through
        // this pointer do not reach a SharedCopy. The stride is that of the whole bitmap, not of
        // the rectangle.
        Scan0 = FImage.scanLine(Rect.Y) + qsizetype(Rect.X) * Bpp;
        Stride = int32_t(FImage.bytesPerLine());
    } else {
        const QImage Part = FImage.copy(Rect.X, Rect.Y, Rect.Width, Rect.Height);
        // QImage has no format for these two, so their rows are packed by hand into a zeroed
        // buffer.
        if (Format == PixelFormat4bppIndexed || Format == PixelFormat16bppARGB1555) {
            Stride = PackedStride(Rect.Width, Format);
            Lock->Packed = QByteArray(qsizetype(Stride) * Rect.Height, '\0');
            const QImage Source = Format == PixelFormat4bppIndexed ? Part : Part.convertToFormat(QImage::Format_ARGB32);
            for (int Y = 0; Y < Rect.Height; ++Y) {
                auto* Row = reinterpret_cast<uint8_t*>(Lock->Packed.data()) + qsizetype(Y) * Stride;
                for (int X = 0; X < Rect.Width; ++X) {
                    if (Format == PixelFormat4bppIndexed) {
                        const uint8_t Index = uint8_t(Source.pixelIndex(X, Y) & 0x0F);
                        // Two pixels share a byte, the even one in the high half: indices 3 and 10
                        // give 0x3A. The OR relies on the buffer starting at zero.
                        Row[X / 2] |= (X % 2 == 0) ? uint8_t(Index << 4) : Index;
                    } else {
                        const uint16_t V = To1555(reinterpret_cast<const QRgb*>(Source.constScanLine(Y))[X]);
                        Row[X * 2] = uint8_t(V);
                        Row[X * 2 + 1] = uint8_t(V >> 8);
                    }
                }
            }
            Scan0 = reinterpret_cast<uint8_t*>(Lock->Packed.data());
        } else {
            // Passing the bitmap's own colour table keeps the indices tied to its palette; without
            // it Qt would build a table of its own.
            Lock->Buffer = QtFormat == QImage::Format_Indexed8 || QtFormat == QImage::Format_Mono
                ? Part.convertToFormat(QtFormat, Part.colorTable())
                : Part.convertToFormat(QtFormat);
            if (Lock->Buffer.isNull())
                return SetStatus(OutOfMemory);
            Scan0 = Lock->Buffer.bits();
            Stride = int32_t(Lock->Buffer.bytesPerLine());
        }
        if (UserBuffer) {
            Lock->UserScan0 = Data.Scan0;
            Lock->UserStride = Data.Stride;
            const qsizetype RowBytes = (qsizetype(Rect.Width) * GetPixelFormatSize(Format) + 7) / 8;
            // A write-only lock leaves the caller's buffer untouched. With a negative stride Scan0
            // points at the top row and each next row lies at a lower address.
            if (Flags & ImageLockModeRead)
                for (int Y = 0; Y < Rect.Height; ++Y)
                    std::memcpy(static_cast<uint8_t*>(Data.Scan0) + qsizetype(Y) * Data.Stride,
                                Scan0 + qsizetype(Y) * Stride, size_t(RowBytes));
            Scan0 = static_cast<uint8_t*>(Data.Scan0);
            Stride = Data.Stride;
        }
    }
    Data.Width = uint32_t(Rect.Width);
    Data.Height = uint32_t(Rect.Height);
    Data.PixelFormat = Format;
    Data.Scan0 = Scan0;
    Data.Stride = Stride;
    // Set last, so that a failure above leaves the bitmap unlocked. Moving the pointer does not
    // move the state it owns, so Scan0 into its buffer stays valid until UnlockBits.
    FLock = std::move(Lock);
    return Ok;
}

Status TGPBitmap::UnlockBits(TBitmapData& Data)
{
    if (!FLock)
        return SetStatus(WrongState);
    // Taking the state out first ends the lock on every path below, failures included; its buffers
    // are freed on return.
    std::unique_ptr<TLockState> Lock = std::move(FLock);
    // A read-only lock writes nothing back: changes made in a separate buffer are dropped with it.
    if (!(Lock->Flags & ImageLockModeWrite))
        return Ok;
    const TGPRect R = Lock->Rect;
    const ::PixelFormat Format = Lock->Format;
    if (Lock->Direct) {
        // Qt's RGB32 needs an opaque top byte; callers of 32bppRGB may leave it zero.
        if (FImage.format() == QImage::Format_RGB32)
            for (int Y = 0; Y < R.Height; ++Y) {
                auto* Row = reinterpret_cast<QRgb*>(FImage.scanLine(R.Y + Y)) + R.X;
                for (int X = 0; X < R.Width; ++X)
                    Row[X] |= 0xFF000000u;
            }
        return Ok;
    }
    uint8_t* Scan0 = Lock->Packed.isEmpty() ? Lock->Buffer.bits() : reinterpret_cast<uint8_t*>(Lock->Packed.data());
    const int32_t Stride =
        Lock->Packed.isEmpty() ? int32_t(Lock->Buffer.bytesPerLine()) : PackedStride(R.Width, Format);
    // The caller's buffer is read only now, so it must stay alive until this call. Its rows go
    // into the lock's own buffer, which the steps below convert.
    if (Lock->UserScan0) {
        const qsizetype RowBytes = (qsizetype(R.Width) * GetPixelFormatSize(Format) + 7) / 8;
        for (int Y = 0; Y < R.Height; ++Y)
            std::memcpy(Scan0 + qsizetype(Y) * Stride,
                        static_cast<const uint8_t*>(Lock->UserScan0) + qsizetype(Y) * Lock->UserStride,
                        size_t(RowBytes));
    }
    (void)Data;
    // Colours written into an indexed bitmap take the nearest entry of its palette.
    if (FImage.format() == QImage::Format_Indexed8 && !IsIndexedPixelFormat(Format) &&
        Format != PixelFormat16bppARGB1555 && !Lock->Buffer.isNull()) {
        // The flags ask for no dithering, so equal colours get equal indices instead of a pattern.
        const QImage Indices = Lock->Buffer.convertToFormat(QImage::Format_Indexed8, FImage.colorTable(),
                                                            Qt::ThresholdDither | Qt::AvoidDither);
        if (Indices.isNull())
            return SetStatus(OutOfMemory);
        for (int Y = 0; Y < R.Height; ++Y)
            std::memcpy(FImage.scanLine(R.Y + Y) + R.X, Indices.constScanLine(Y), size_t(R.Width));
        return Ok;
    }
    // Indexed targets take indices; everything else goes through ARGB32.
    if (FImage.format() == QImage::Format_Indexed8) {
        for (int Y = 0; Y < R.Height; ++Y) {
            const uint8_t* Row = Scan0 + qsizetype(Y) * Stride;
            for (int X = 0; X < R.Width; ++X) {
                int Index = 0;
                // Undoes the packing of LockBits. For 1-bit data the leftmost pixel is the top
                // bit: X = 10 is bit 5 of byte 1.
                if (Format == PixelFormat4bppIndexed)
                    Index = (X % 2 == 0) ? Row[X / 2] >> 4 : Row[X / 2] & 0x0F;
                else if (Format == PixelFormat1bppIndexed)
                    Index = (Row[X / 8] >> (7 - X % 8)) & 1;
                else
                    Index = Row[X];
                // An index past the end of the palette is skipped and the old pixel stays.
                if (Index < FImage.colorCount())
                    FImage.setPixel(R.X + X, R.Y + Y, uint(Index));
            }
        }
        return Ok;
    }
    QImage Written;
    if (Format == PixelFormat16bppARGB1555) {
        Written = QImage(R.Width, R.Height, QImage::Format_ARGB32);
        for (int Y = 0; Y < R.Height; ++Y)
            for (int X = 0; X < R.Width; ++X) {
                // Low byte first, as LockBits stored it: 0x00 followed by 0xFE is 0xFE00.
                const uint8_t* P = Scan0 + qsizetype(Y) * Stride + X * 2;
                reinterpret_cast<QRgb*>(Written.scanLine(Y))[X] = From1555(uint16_t(P[0] | P[1] << 8));
            }
    } else {
        Written = Lock->Buffer;
        // As in direct locks, the top byte may come back as zero and is made opaque before the
        // conversion below.
        if (Written.format() == QImage::Format_RGB32)
            for (int Y = 0; Y < R.Height; ++Y) {
                auto* Row = reinterpret_cast<QRgb*>(Written.scanLine(Y));
                for (int X = 0; X < R.Width; ++X)
                    Row[X] |= 0xFF000000u;
            }
    }
    const QImage Converted = Written.convertToFormat(FImage.format());
    // Indexed bitmaps have returned by now, so pixels are whole bytes here. In a 16-bit bitmap a
    // rectangle at X = 10 starts at byte 20, and copying only its width leaves the pixels around
    // it alone.
    const int Bpp = FImage.depth() / 8;
    for (int Y = 0; Y < R.Height; ++Y)
        std::memcpy(FImage.scanLine(R.Y + Y) + qsizetype(R.X) * Bpp, Converted.constScanLine(Y), size_t(R.Width) * Bpp);
    return Ok;
}

/*
 * Turns picture data into GDI+ objects and back, and works directly on their pixels. Streams,
 * files and Qt resources end in the constructors of the image classes. The save functions meet in
 * SaveWith, which passes an encoder id to the image. Stored pictures combine both paths: the
 * writer encodes into memory and stores the bytes as one binary value, the reader hands those
 * bytes to a stream loader. Masking and colour copying share one routine that locks two bitmaps
 * and walks their rows. Pictures come back as raw pointers that the caller must delete.
 */
#include "drawing/gdiplus/ImageHelpers.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"

#include <QColor>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Frees an owned stream on every path out of a loader.
struct TOwnedStream {
    // Declare the guard before anything that can throw. Do not copy it: with soOwned each copy
    // would delete the same stream.
    TStream* Stream;
    TStreamOwnership Ownership;
    ~TOwnedStream()
    {
        if (Ownership == soOwned)
            delete Stream;
    }
};

// Accepts a name with or without the ":/" prefix, so "pics/a.png" and ":/pics/a.png" open the same
// resource. The error names ResName as the caller gave it, not the completed path.
QByteArray ResourceBytes(const QString& ResName)
{
    const QString Path = ResName.startsWith(QStringLiteral(":/")) ? ResName : QStringLiteral(":/") + ResName;
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Ressource %1 nicht gefunden").arg(ResName));
    return F.readAll();
}

// Being noreturn, it lets the callers go straight on to the array access after a failed check
// without an else branch.
[[noreturn]] void IndexError(int32_t Index)
{
    throw EListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Index)}));
}

// A null image or stream becomes a status here, so the public save functions need no checks of
// their own. Params stays null for the formats that have no settings; only JPEG passes some.
Status SaveWith(TGPImage* Image, TStream* Stream, const CLSID& Clsid, const TEncoderParameters* Params = nullptr)
{
    if (!Image || !Stream)
        return InvalidParameter;
    return Image->Save(Stream, Clsid, Params);
}

// Reads the 4-byte length of a binary value and its bytes.
// A count read from a stream, checked against the smallest size its entries can take.
int32_t ReadCount(TReader* Reader, int64_t MinBytesPerEntry)
{
    const int32_t Count = Reader->ReadInteger();
    // The product is formed in 64 bits, so a huge count cannot wrap round and pass. With 10 bytes
    // left and 2 bytes per entry, 5 is accepted and 6 is refused. Callers resize their array only
    // after this check.
    if (Count < 0 || int64_t(Count) * MinBytesPerEntry > Reader->BytesLeft())
        TReader::ReadError();
    return Count;
}

// Runs Body over the rows of two bitmaps locked on the same rectangle in 32-bit ARGB.
template <class TBody>
bool ProcessLocked(TGPBitmap* Source, ImageLockMode SourceMode, TGPBitmap* Target, const TGPRect& SourceRect,
                   const TGPRect& TargetRect, TBody Body)
{
    TBitmapData S;
    if (Source->LockBits(SourceRect, SourceMode, PixelFormat32bppARGB, S) != Ok)
        return false;
    TBitmapData T;
    if (Target->LockBits(TargetRect, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, T) != Ok) {
        (void)Source->UnlockBits(S); // failing already; this only releases the lock
        return false;
    }
    // The two rectangles may differ in size; only the rows and columns present in both are
    // visited.
    const int32_t W = std::min(SourceRect.Width, TargetRect.Width);
    const int32_t H = std::min(SourceRect.Height, TargetRect.Height);
    for (int32_t Y = 0; Y < H; ++Y) {
        // Rows are found through each bitmap's own Stride, not Width * 4, because the two locks
        // can have different row lengths. The offset is computed in 64 bits so that large bitmaps
        // do not overflow it.
        const auto* SRow = static_cast<const uint8_t*>(S.Scan0) + int64_t(Y) * S.Stride;
        auto* TRow = static_cast<uint8_t*>(T.Scan0) + int64_t(Y) * T.Stride;
        Body(SRow, TRow, W);
    }
    // The target's pixels are only written when its lock is released.
    const bool Written = Target->UnlockBits(T) == Ok;
    // Kept as a statement of its own: joined to the line above with &&, a failed target unlock
    // would leave the source locked.
    const bool Released = Source->UnlockBits(S) == Ok;
    return Written && Released;
}

// Besides null and invalid objects this rules out empty ones, so the rectangles built from the
// sizes afterwards are at least 1 x 1.
bool ValidBitmap(const TGPBitmap* B) { return B && B->IsValid() && B->GetWidth() > 0 && B->GetHeight() > 0; }

} // namespace

// ---------------------------------------------------------------- loading

TGPBitmap* BitmapFromStream(TStream* Stream, TStreamOwnership Ownership)
{
    TOwnedStream Guard{Stream, Ownership};
    if (!Stream)
        return new TGPBitmap(QByteArray());
    // The bitmap is constructed before Guard's destructor runs, so the stream is still alive while
    // it is read, and an owned stream is freed even if the constructor throws.
    return new TGPBitmap(Stream);
}

TGPImage* ImageFromStream(TStream* Stream, TStreamOwnership Ownership)
{
    TOwnedStream Guard{Stream, Ownership};
    if (!Stream)
        return new TGPImage(QByteArray());
    return new TGPImage(Stream);
}

TGPMetafile* MetafileFromStream(TStream* Stream, TStreamOwnership Ownership)
{
    TOwnedStream Guard{Stream, Ownership};
    if (!Stream)
        return new TGPMetafile(QByteArray());
    // The other two stream loaders read from the current position; this one rewinds first, so the
    // null check has to come before it.
    Stream->SetPosition(0);
    return new TGPMetafile(Stream);
}

// The megabyte limit is widened to 64 bits before the shift by 20 turns it into bytes; in 32 bits
// a limit of 2048 would already overflow.
TGPBitmap* BitmapFromFile(const QString& FileName)
{
    // Through the one reader, bounded by the largest picture the decoder takes.
    return new TGPBitmap(LoadRegularFile(FileName, int64_t(GdipCodecs::MaxPictureMegabytes) << 20));
}

TGPBitmap* BitmapFromResource(const QString& ResName, int32_t ResType)
{
    // Bitmap resources and raw resources hold whole picture files alike here.
    (void)ResType;
    return new TGPBitmap(ResourceBytes(ResName));
}

TGPBitmap* BitmapFromResourceID(int32_t ResID, int32_t ResType)
{
    // The number becomes the resource name in decimal, so ID 12 is looked up as ":/12".
    return BitmapFromResource(QString::number(ResID), ResType);
}

TGPImage* ImageFromResource(const QString& ResName, int32_t ResType)
{
    (void)ResType;
    return new TGPImage(ResourceBytes(ResName));
}

// ---------------------------------------------------------------- formats and conversion

TImageFormatCode GPImageFormatCode(const TGPImage* Image)
{
    // A null image and an unreadable raw format both count as imfNone. The callers treat that code
    // differently: SaveImageRaw falls back to BMP, while WriteGPBitmap writes nothing.
    if (!Image)
        return imfNone;
    TGUID F;
    if (Image->GetRawFormat(F) != Ok)
        return imfNone;
    if (F == ImageFormatPNG)
        return imfPng;
    if (F == ImageFormatJPEG)
        return imfJpeg;
    if (F == ImageFormatTIFF)
        return imfTiff;
    if (F == ImageFormatGIF)
        return imfGif;
    if (F == ImageFormatBMP)
        return imfBmp;
    return imfNone;
}

// Several formats share pf16bit, so the mapping cannot be reversed. A format without a case here
// gives pfCustom, which GPImageToBitmap finally turns into 32-bit ARGB.
TPixelFormat GPPixelFormatToVCL(PixelFormat Format)
{
    switch (Format) {
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppGrayScale: return pf16bit;
    case PixelFormat24bppRGB: return pf24bit;
    case PixelFormat1bppIndexed: return pf1bit;
    case PixelFormat4bppIndexed: return pf4bit;
    case PixelFormat8bppIndexed: return pf8bit;
    case PixelFormat32bppARGB: return pf32bit;
    default: return pfCustom;
    }
}

void GPImageToBitmap(QImage& Bitmap, TGPImage* Image, TPixelFormat PixelFormat)
{
    // Cleared first, so that each early return below leaves a null QImage and not the caller's
    // previous picture.
    Bitmap = QImage();
    if (!Image)
        return;
    if (PixelFormat == pfCustom)
        PixelFormat = GPPixelFormatToVCL(Image->GetPixelFormat());
    // The sizes are unsigned; capping them before the cast keeps a very large one from turning
    // negative.
    const int32_t W = int32_t(std::min<uint32_t>(Image->GetWidth(), INT32_MAX));
    const int32_t H = int32_t(std::min<uint32_t>(Image->GetHeight(), INT32_MAX));
    if (W <= 0 || H <= 0)
        return;
    TGPBitmap Canvas(W, H, PixelFormat32bppARGB);
    if (!Canvas.IsValid())
        return;
    {
        // The inner block ends the drawing on Canvas before its pixels are read below.
        TGPGraphics G(&Canvas);
        // A new bitmap without alpha is black; the picture is drawn over that.
        if (PixelFormat != pf32bit && PixelFormat != pfCustom && PixelFormat != pfDevice)
            G.Clear(aclBlack);
        G.SetSmoothingMode(SmoothingModeAntiAlias);
        G.DrawImage(Image, TGPRect{0, 0, W, H});
    }
    const QImage& Pixels = Canvas.QtImage();
    // QImage has no 4-bit format, so pf4bit shares the 8-bit indexed one. pfDevice, pf32bit and
    // pfCustom reach the default and keep their alpha.
    switch (PixelFormat) {
    case pf1bit: Bitmap = Pixels.convertToFormat(QImage::Format_Mono); break;
    case pf4bit:
    case pf8bit: Bitmap = Pixels.convertToFormat(QImage::Format_Indexed8); break;
    case pf15bit: Bitmap = Pixels.convertToFormat(QImage::Format_RGB555); break;
    case pf16bit: Bitmap = Pixels.convertToFormat(QImage::Format_RGB16); break;
    case pf24bit: Bitmap = Pixels.convertToFormat(QImage::Format_RGB888); break;
    default: Bitmap = Pixels.convertToFormat(QImage::Format_ARGB32); break;
    }
}

// A null Image still gives a bitmap, only without a picture on it. As an example of the fit, a 200
// x 100 image in a 50 x 50 copy is drawn 50 x 25 at the position (0, 12.5).
TGPBitmap* FittedBitmapCopy(TGPImage* Image, int32_t Width, int32_t Height)
{
    auto* Result = new TGPBitmap(Width, Height, PixelFormat32bppARGB);
    // Transparent white set on the pixels themselves: clearing through the painter would keep only
    // the alpha of a fully transparent colour and leave transparent black.
    if (Result->IsValid())
        Result->QtImageRef().fill(QColor::fromRgba(0x00FFFFFFu));
    TGPGraphics G(Result);
    G.SetPageUnit(UnitPixel);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    if (Image) {
        const TGPRectF Src{0, 0, float(Image->GetWidth()), float(Image->GetHeight())};
        G.DrawImage(Image, FitRectFKeepAspect(Src, TGPRectF{0, 0, float(Width), float(Height)}));
    }
    return Result;
}

// ---------------------------------------------------------------- saving

Status SaveBitmapAsBmp(TGPBitmap* Bitmap, TStream* Stream) { return SaveWith(Bitmap, Stream, BmpEncoderClsid()); }
Status SaveBitmapAsGif(TGPBitmap* Bitmap, TStream* Stream) { return SaveWith(Bitmap, Stream, GifEncoderClsid()); }
Status SaveBitmapAsTiff(TGPBitmap* Bitmap, TStream* Stream) { return SaveWith(Bitmap, Stream, TiffEncoderClsid()); }
Status SaveBitmapAsPng(TGPBitmap* Bitmap, TStream* Stream) { return SaveWith(Bitmap, Stream, PngEncoderClsid()); }

Status SaveBitmapAsJpeg(TGPBitmap* Bitmap, TStream* Stream, int32_t Quality)
{
    // The quality must be set before JpegEncoderParams is called, since SaveWith receives it only
    // through those parameters. Values outside 0 to 100 are clamped, so -5 becomes 0, which also
    // makes the cast to unsigned harmless.
    SetJpegQuality(uint32_t(std::clamp(Quality, 0, 100)));
    return SaveWith(Bitmap, Stream, JpegEncoderClsid(), JpegEncoderParams());
}

Status SaveImageRaw(TGPImage* Image, TStream* Stream)
{
    // A null image gets the code imfNone, takes the default branch and comes back from SaveWith as
    // InvalidParameter.
    switch (GPImageFormatCode(Image)) {
    case imfPng: return SaveWith(Image, Stream, PngEncoderClsid());
    case imfJpeg: SetJpegQuality(100); return SaveWith(Image, Stream, JpegEncoderClsid(), JpegEncoderParams());
    case imfTiff: return SaveWith(Image, Stream, TiffEncoderClsid());
    case imfGif: return SaveWith(Image, Stream, GifEncoderClsid());
    default: return SaveWith(Image, Stream, BmpEncoderClsid());
    }
}

// ---------------------------------------------------------------- stored pictures

void WriteGPBitmapAs(TWriter* Writer, TGPBitmap* Bitmap, TImageFormatCode Format, int32_t Quality)
{
    if (Format == imfNone)
        return;
    // The picture is encoded into memory first because its length precedes the bytes in the
    // stream. With a null Bitmap nothing is encoded, and an empty binary value is written.
    TMemoryStream Data;
    switch (Format) {
    case imfBmp: SaveBitmapAsBmp(Bitmap, &Data); break;
    case imfJpeg: SaveBitmapAsJpeg(Bitmap, &Data, Quality); break;
    case imfGif: SaveBitmapAsGif(Bitmap, &Data); break;
    case imfTiff: SaveBitmapAsTiff(Bitmap, &Data); break;
    case imfPng: SaveBitmapAsPng(Bitmap, &Data); break;
    default: break;
    }
    const int64_t Size = Data.Size();
    Writer->WriteBinary(Data.Memory(), Size);
}

void WriteGPBitmap(TWriter* Writer, TGPBitmap* Bitmap, TImageFormatCode Format)
{
    // Only a request for imfNone asks the bitmap for its format; an explicit code re-encodes the
    // picture whatever it was loaded from.
    if (Format == imfNone)
        Format = GPImageFormatCode(Bitmap);
    if (Format == imfNone)
        return;
    WriteGPBitmapAs(Writer, Bitmap, Format, 100);
}

TGPImage* ReadGPImage(TReader* Reader)
{
    // ReadValue takes the tag off the stream, so after a null result the reader stands behind the
    // tag. Use ReadGPBitmap where the caller must still be able to read the value as something
    // else.
    if (Reader->ReadValue() != vaBinary)
        return nullptr;
    const QByteArray Bytes = Reader->ReadBinaryBytes();
    auto* Data = new TBytesStream(Bytes);
    return ImageFromStream(Data, soOwned);
}

TGPBitmap* ReadGPBitmap(TReader* Reader)
{
    // NextValue only looks at the tag; the ReadValue below then consumes it, which has to happen
    // before the bytes are read.
    if (Reader->NextValue() != vaBinary)
        return nullptr;
    Reader->ReadValue();
    const QByteArray Bytes = Reader->ReadBinaryBytes();
    auto* Data = new TBytesStream(Bytes);
    return BitmapFromStream(Data, soOwned);
}

// ---------------------------------------------------------------- point and colour arrays

void WritePointFArray(TWriter* Writer, const TPointFDynArray& Points)
{
    // The count goes first, then X and Y of each point in turn; ReadPointFArray relies on exactly
    // this order.
    Writer->WriteInteger(int64_t(Points.size()));
    for (const TGPPointF& P : Points) {
        Writer->WriteFloat(P.X);
        Writer->WriteFloat(P.Y);
    }
}

void ReadPointFArray(TReader* Reader, TPointFDynArray& Points)
{
    // Every number takes at least its tag byte.
    const int32_t Count = ReadCount(Reader, 2);
    Points.resize(size_t(Count));
    for (TGPPointF& P : Points) {
        P.X = float(Reader->ReadFloat());
        P.Y = float(Reader->ReadFloat());
    }
}

void WriteGPColors(TWriter* Writer, const TGPColors& Colors)
{
    Writer->WriteInteger(int64_t(Colors.size()));
    // ARGB is unsigned, so widening keeps the value positive: opaque black, 0xFF000000, is written
    // as 4278190080.
    for (ARGB C : Colors)
        Writer->WriteInteger(int64_t(C));
}

void ReadGPColors(TReader* Reader, TGPColors& Colors)
{
    // The shortest integer is a tag and one byte.
    const int32_t Count = ReadCount(Reader, 2);
    Colors.resize(size_t(Count));
    // Keeping the low 32 bits accepts a colour stored as a signed number too: -16777216 and
    // 4278190080 both give 0xFF000000.
    for (ARGB& C : Colors)
        C = ARGB(uint64_t(Reader->ReadInt64()) & 0xFFFFFFFFu);
}

void AddGPColor(TGPColors& Colors, ARGB Color) { Colors.push_back(Color); }

void InsertGPColor(TGPColors& Colors, ARGB Color, int32_t Index)
{
    // The sign is tested first because the cast would turn a negative index into a huge one. An
    // index equal to the size is allowed and appends.
    if (Index < 0 || size_t(Index) > Colors.size())
        IndexError(Index);
    Colors.insert(Colors.begin() + Index, Color);
}

void DeleteGPColor(TGPColors& Colors, int32_t Index)
{
    // Unlike inserting, the size itself is out of range here, so an empty array raises for every
    // index.
    if (Index < 0 || size_t(Index) >= Colors.size())
        IndexError(Index);
    Colors.erase(Colors.begin() + Index);
}

void MoveGPColor(TGPColors& Colors, int32_t FromIndex, int32_t ToIndex)
{
    const auto N = int64_t(Colors.size());
    if (FromIndex < 0 || FromIndex >= N)
        IndexError(FromIndex);
    if (ToIndex < 0 || ToIndex >= N)
        IndexError(ToIndex);
    // ToIndex is the position in the finished array, so it needs no correction after the erase.
    // Moving 0 to 2 in A B C D leaves B C D, and inserting at 2 gives B C A D. The last index
    // inserts at the end of the shortened array.
    const ARGB C = Colors[size_t(FromIndex)];
    Colors.erase(Colors.begin() + FromIndex);
    Colors.insert(Colors.begin() + ToIndex, C);
}

// ---------------------------------------------------------------- pixel operations

std::vector<TGPRect> AlphaMaskTiles(int32_t Width, int32_t Height)
{
    std::vector<TGPRect> Tiles;
    if (Width <= 0 || Height <= 0)
        return Tiles;
    constexpr int64_t Limit = 10485760; // 10 MiB of 32-bit pixels per lock
    const int64_t S = int64_t(Width) * Height * 4;
    if (S <= Limit) {
        Tiles.push_back({0, 0, Width, Height});
        return Tiles;
    }
    // Both sides are scaled by the same factor. For 4000 x 2000, S is 32000000 and F about 0.328,
    // giving tiles of 1311 x 656 pixels. Rounding up and the minimum of 1 keep a very long, narrow
    // area from producing a side of 0, which would stop the loops from advancing.
    const float F = float(double(Limit) / double(S));
    const int32_t TileW0 = std::max(1, int32_t(std::ceil(double(Width) * F)));
    int32_t TileH = std::max(1, int32_t(std::ceil(double(Height) * F)));
    for (int32_t Y = 0; Y < Height;) {
        int32_t TileW = TileW0;
        for (int32_t X = 0; X < Width;) {
            Tiles.push_back({X, Y, TileW, TileH});
            X += TileW;
            // The last column gets what is left: at width 4000 the tiles start at 0, 1311, 2622
            // and 3933, the last one 67 wide. Tiles therefore never overlap or pass the edge. Once
            // X reaches Width the remainder is 0 and the loop ends before using it.
            if (X + TileW > Width)
                TileW = Width - X;
        }
        // Rows are cut the same way: at height 2000 there are three of 656 and a last one of 32.
        Y += TileH;
        if (Y + TileH > Height)
            TileH = Height - Y;
    }
    return Tiles;
}

void ApplyAlphaMask(TGPBitmap* Mask, TGPBitmap* Target)
{
    if (!ValidBitmap(Mask) || !ValidBitmap(Target))
        return;
    // Only the area both bitmaps cover: a smaller target must not be locked beyond its edges.
    const int32_t W = int32_t(std::min(Mask->GetWidth(), Target->GetWidth()));
    const int32_t H = int32_t(std::min(Mask->GetHeight(), Target->GetHeight()));
    for (const TGPRect& Tile : AlphaMaskTiles(W, H)) {
        ProcessLocked(Mask, ImageLockModeRead, Target, Tile, Tile, [](const uint8_t* M, uint8_t* T, int32_t N) {
            for (int32_t I = 0; I < N; ++I) {
                // The bytes of a 32-bit ARGB pixel lie in the order blue, green, red, alpha, so
                // offset 2 is red and offset 3 is alpha.
                const uint8_t Red = M[I * 4 + 2];
                uint8_t& Alpha = T[I * 4 + 3];
                // Alpha is only ever lowered: red 100 turns alpha 255 into 100 but leaves 50
                // alone. The target's colour bytes are not touched.
                if (Red < Alpha)
                    Alpha = Red;
            }
        });
    }
}

void CopyColorsWhereOpaque(TGPBitmap* Source, TGPBitmap* Target)
{
    if (!ValidBitmap(Source) || !ValidBitmap(Target))
        return;
    const int32_t W = int32_t(std::min(Source->GetWidth(), Target->GetWidth()));
    const int32_t H = int32_t(std::min(Source->GetHeight(), Target->GetHeight()));
    const TGPRect R{0, 0, W, H};
    ProcessLocked(Source, ImageLockModeRead, Target, R, R, [](const uint8_t* S, uint8_t* T, int32_t N) {
        for (int32_t I = 0; I < N; ++I) {
            // Even an alpha of 1 counts. Alpha itself is not written, and fully transparent pixels
            // keep their old colour bytes.
            if (T[I * 4 + 3] != 0) {
                T[I * 4] = S[I * 4];
                T[I * 4 + 1] = S[I * 4 + 1];
                T[I * 4 + 2] = S[I * 4 + 2];
            }
        }
    });
}

bool MakeColorRangeTransparent(TGPBitmap* Bitmap, ARGB Low, ARGB High)
{
    if (!ValidBitmap(Bitmap))
        return false;
    const int32_t W = int32_t(Bitmap->GetWidth()), H = int32_t(Bitmap->GetHeight());
    TBitmapData D;
    if (Bitmap->LockBits(TGPRect{0, 0, W, H}, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, D) != Ok)
        return false;
    const uint8_t LB = GetBlue(Low), LG = GetGreen(Low), LR = GetRed(Low);
    const uint8_t HB = GetBlue(High), HG = GetGreen(High), HR = GetRed(High);
    for (int32_t Y = 0; Y < H; ++Y) {
        auto* Row = static_cast<uint8_t*>(D.Scan0) + int64_t(Y) * D.Stride;
        for (int32_t X = 0; X < W; ++X) {
            uint8_t* P = Row + X * 4;
            // The channels are tested separately, in the order blue, green, red. With Low 0xF0F0F0
            // and High 0xFFFFFF, red 250, green 245, blue 240 matches, while blue 239 does not. If
            // one channel of Low exceeds that of High, no pixel matches. Only alpha is cleared;
            // the colour stays in the pixel.
            if (P[0] >= LB && P[0] <= HB && P[1] >= LG && P[1] <= HG && P[2] >= LR && P[2] <= HR)
                P[3] = 0;
        }
    }
    // The changed pixels reach the bitmap when the lock is released, so the status of that call
    // decides the result.
    return Bitmap->UnlockBits(D) == Ok;
}

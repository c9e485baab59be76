#include "platform/gdiplus/Codecs.h"

#include "platform/gdiplus/DirectDecoders.h"
#include "platform/gdiplus/MetafileCheck.h"
#include "platform/gdiplus/MetafileProcess.h"
#include "platform/gdiplus/PixelMemory.h"
#include "platform/rtl/ByteOrder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <gif_lib.h>
#include <jpeglib.h>
}

namespace GdipCodecs {

namespace {

// Largest picture whose header we believe at all: 16384 x 16384 pixels, well beyond any label picture.
constexpr int64_t MaxPixels = int64_t(16384) * 16384;
constexpr int64_t MaxPictureBytes = int64_t(MaxPictureMegabytes) << 20;

// True when a decoded picture of W x H pixels stays within the memory a picture may take.
bool Affordable(int64_t W, int64_t H) { return W > 0 && H > 0 && W * H <= MaxPixels && W * H * 4 <= MaxPictureBytes; }


// A stored resolution within 1 to 100,000 dpi; zero, negative or non-finite ones become 96 dpi.
// Files may claim anything up to 10^8 dpi, which overflows when converted back to dots per metre.
double SaneDpi(double Dpi)
{
    if (!std::isfinite(Dpi) || Dpi <= 0)
        return 96.0;
    return std::clamp(Dpi, 1.0, 100000.0);
}

// PNG resolution from its pHYs chunk (unit metre); 96 dpi without one, as the platform reports.
void PngResolution(const QByteArray& D, double& DpiX, double& DpiY)
{
    qsizetype Pos = 8;
    for (int Guard = 0; Guard < 10000 && Pos + 12 <= D.size(); ++Guard) {
        const uint32_t Len = ReadBe32(D, Pos);
        const QByteArray Type = D.mid(Pos + 4, 4);
        if (Type == "pHYs" && Len >= 9 && Pos + 8 + 9 <= D.size()) {
            const uint32_t X = ReadBe32(D, Pos + 8), Y = ReadBe32(D, Pos + 12);
            if (static_cast<uint8_t>(D[Pos + 16]) == 1 && X > 0 && Y > 0) {
                DpiX = X * 0.0254;
                DpiY = Y * 0.0254;
            }
            return;
        }
        if (Type == "IDAT" || Type == "IEND" || Len > uint32_t(D.size()))
            return;
        Pos += 12 + qsizetype(Len);
    }
}

// The libjpeg-turbo colour space whose bytes are a QRgb of this machine with alpha 255.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE DirectRgbSpace = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE DirectRgbSpace = JCS_EXT_ARGB;
#endif

struct TJpegError {
    jpeg_error_mgr Mgr;
    std::jmp_buf Jump;
};

void JpegFail(j_common_ptr Info) { std::longjmp(reinterpret_cast<TJpegError*>(Info->err)->Jump, 1); }

void JpegSilent(j_common_ptr) {}

void ResolutionFromJfif(const jpeg_decompress_struct& Info, double& DpiX, double& DpiY)
{
    if (Info.X_density == 0 || Info.Y_density == 0)
        return;
    if (Info.density_unit == 1) {
        DpiX = Info.X_density;
        DpiY = Info.Y_density;
    } else if (Info.density_unit == 2) {
        DpiX = Info.X_density * 2.54;
        DpiY = Info.Y_density * 2.54;
    }
}

} // namespace

void LimitQtReaders()
{
    static const bool Limited = [] {
        QImageReader::setAllocationLimit(MaxPictureMegabytes);
        return true;
    }();
    (void)Limited;
}

TImageKind SniffKind(const QByteArray& D)
{
    if (D.size() < 4)
        return TImageKind::Unknown;
    const auto* P = reinterpret_cast<const uint8_t*>(D.constData());
    if (P[0] == 'B' && P[1] == 'M')
        return TImageKind::Bmp;
    if (D.startsWith("\x89PNG"))
        return TImageKind::Png;
    if (D.startsWith("GIF8"))
        return TImageKind::Gif;
    if (D.startsWith(QByteArray("II*\0", 4)) || D.startsWith(QByteArray("MM\0*", 4)))
        return TImageKind::Tiff;
    if (P[0] == 0xFF && P[1] == 0xD8 && P[2] == 0xFF)
        return TImageKind::Jpeg;
    if (ReadLe32(D, 0) == 1 && ReadLe32(D, 40) == 0x464D4520)
        return TImageKind::Emf;
    if (ReadLe32(D, 0) == 0x9AC6CDD7)
        return TImageKind::Wmf;
    if ((ReadLe16(D, 0) == 1 || ReadLe16(D, 0) == 2) && ReadLe16(D, 2) == 9 && (ReadLe16(D, 4) == 0x300 || ReadLe16(D, 4) == 0x100))
        return TImageKind::Wmf;
    if (P[0] == 0 && P[1] == 0 && P[2] == 1 && P[3] == 0)
        return TImageKind::Icon;
    return TImageKind::Unknown;
}

namespace {

// Reads the header after jpeg_mem_src and sets the output the decoder gives: its colours and the scale
// that keeps the picture within JpegMaxPixels. False (TooLarge set where that is why) when the picture
// is refused; a damaged header jumps to the error handler as any libjpeg call does.
bool ReadJpegHeader(jpeg_decompress_struct& Info, TDecoded& Out)
{
    jpeg_read_header(&Info, TRUE);
    if (Info.image_width == 0 || Info.image_height == 0 || int64_t(Info.image_width) * Info.image_height > MaxPixels) {
        Out.TooLarge = Info.image_width != 0 && Info.image_height != 0;
        return false;
    }
    const bool Cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
    const bool Grey = Info.jpeg_color_space == JCS_GRAYSCALE;
    // Colour pictures come out of the decoder in the byte order of Format_RGB32 with an opaque top
    // byte, straight into the image's rows; only CMYK goes through a row of its own.
    Info.out_color_space = Cmyk ? JCS_CMYK : Grey ? JCS_GRAYSCALE : DirectRgbSpace;
    // A label shows no more than JpegMaxPixels: larger pictures are decoded at the largest n/8 scale
    // that fits, which also spares the decoder the work of the full size.
    Info.scale_denom = 8;
    for (int Num = 8; Num >= 1; --Num) {
        Info.scale_num = unsigned(Num);
        jpeg_calc_output_dimensions(&Info);
        if (int64_t(Info.output_width) * Info.output_height <= JpegMaxPixels)
            break;
    }
    if (!Affordable(Info.output_width, Info.output_height)) {
        Out.TooLarge = true;
        return false;
    }
    return true;
}

} // namespace

QSize JpegDecodedSize(const QByteArray& Data)
{
    jpeg_decompress_struct Info;
    TJpegError Err;
    Info.err = jpeg_std_error(&Err.Mgr);
    Err.Mgr.error_exit = JpegFail;
    Err.Mgr.output_message = JpegSilent;
    if (setjmp(Err.Jump)) {
        jpeg_destroy_decompress(&Info);
        return {};
    }
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Data.constData()),
                 static_cast<unsigned long>(Data.size()));
    TDecoded Refused;
    const QSize Size = ReadJpegHeader(Info, Refused) ? QSize(int(Info.output_width), int(Info.output_height)) : QSize();
    jpeg_destroy_decompress(&Info);
    return Size;
}

bool DecodeJpeg(const QByteArray& Data, TDecoded& Out)
{
    jpeg_decompress_struct Info;
    TJpegError Err;
    Info.err = jpeg_std_error(&Err.Mgr);
    Err.Mgr.error_exit = JpegFail;
    Err.Mgr.output_message = JpegSilent;
    QImage Image;
    std::vector<uint8_t> Row;
    if (setjmp(Err.Jump)) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Data.constData()),
                 static_cast<unsigned long>(Data.size()));
    jpeg_save_markers(&Info, JPEG_APP0 + 14, 0xFFFF);
    if (!ReadJpegHeader(Info, Out)) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    const bool Cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
    const bool Grey = Info.jpeg_color_space == JCS_GRAYSCALE;
    const double ScaleX = double(Info.output_width) / Info.image_width;
    const double ScaleY = double(Info.output_height) / Info.image_height;
    jpeg_start_decompress(&Info);
    const int W = int(Info.output_width), H = int(Info.output_height), N = Info.output_components;
    Image = GdipPixels::NewImage(W, H, Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (Image.isNull()) {
        jpeg_destroy_decompress(&Info);
        return false;
    }
    if (Cmyk)
        Row.resize(size_t(W) * N);
    // Photoshop writes CMYK inverted and marks the file with an Adobe segment.
    const bool Inverted = Cmyk && Info.saw_Adobe_marker;
    constexpr int RowsAtOnce = 16;
    while (Info.output_scanline < Info.output_height) {
        const int Y = int(Info.output_scanline);
        if (!Cmyk) {
            JSAMPROW Rows[RowsAtOnce];
            const int Count = std::min(RowsAtOnce, H - Y);
            for (int I = 0; I < Count; ++I)
                Rows[I] = Image.scanLine(Y + I);
            if (jpeg_read_scanlines(&Info, Rows, JDIMENSION(Count)) == 0)
                break;
            continue;
        }
        JSAMPROW Rows[1] = {Row.data()};
        if (jpeg_read_scanlines(&Info, Rows, 1) == 0)
            break;
        auto* Dst = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < W; ++X) {
            const uint8_t* S = &Row[size_t(X) * N];
            int C = S[0], M = S[1], Ye = S[2], K = S[3];
            if (!Inverted) {
                C = 255 - C;
                M = 255 - M;
                Ye = 255 - Ye;
                K = 255 - K;
            }
            Dst[X] = qRgb(C * K / 255, M * K / 255, Ye * K / 255);
        }
    }
    // A file cut off shows what arrived: the decoder gives the missing blocks no detail and a mid grey,
    // as image viewers show such files.
    ResolutionFromJfif(Info, Out.DpiX, Out.DpiY);
    // A picture decoded scaled down keeps its size on the label.
    Out.DpiX = SaneDpi(SaneDpi(Out.DpiX) * ScaleX);
    Out.DpiY = SaneDpi(SaneDpi(Out.DpiY) * ScaleY);
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    Out.Image = Image;
    Out.FrameCount = 1;
    return true;
}

// A GIF's frames are drawn on a canvas of the logical screen's size (a screen of no width or height takes
// the first frame's extent there); frames reaching beyond it are cut. A picture shows the first frame,
// decoded onto a canvas of 8-bit indices.
struct TGifLayout {
    int64_t CanvasW = 0, CanvasH = 0;
    int64_t FirstW = 0, FirstH = 0; // the first frame's size, decoded whole even where it lies off the canvas
    int64_t Frames = 0;
};

enum class TGifCheck { Fine, Broken, TooLarge };

// Walks the blocks and measures what decoding the first frame takes. Broken when the blocks do not end
// in the trailer or hold no frame; TooLarge when the canvas with its copies, or the frame, would take
// more than a picture may.
TGifCheck CheckGifLimits(const QByteArray& D, TGifLayout& Layout)
{
    if (D.size() < 13 || !(D.startsWith("GIF87a") || D.startsWith("GIF89a")))
        return TGifCheck::Broken;
    Layout = {};
    Layout.CanvasW = ReadLe16(D, 6);
    Layout.CanvasH = ReadLe16(D, 8);
    qsizetype pos = 13;
    if (uint8_t(D[10]) & 0x80)
        pos += 3 * (qsizetype(2) << (uint8_t(D[10]) & 7));
    // Skips a run of sub-blocks; false when it leaves the file.
    const auto skipSubBlocks = [&] {
        while (pos < D.size()) {
            const uint8_t len = uint8_t(D[pos]);
            pos += 1 + len;
            if (len == 0)
                return pos <= D.size();
        }
        return false;
    };
    while (pos < D.size()) {
        const uint8_t block = uint8_t(D[pos]);
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            pos += 2;
            if (!skipSubBlocks())
                return TGifCheck::Broken;
        } else if (block == 0x2C) {
            if (pos + 10 > D.size())
                return TGifCheck::Broken;
            if (Layout.Frames == 0) {
                Layout.FirstW = ReadLe16(D, pos + 5);
                Layout.FirstH = ReadLe16(D, pos + 7);
                if (Layout.CanvasW == 0)
                    Layout.CanvasW = ReadLe16(D, pos + 1) + Layout.FirstW;
                if (Layout.CanvasH == 0)
                    Layout.CanvasH = ReadLe16(D, pos + 3) + Layout.FirstH;
            }
            const uint8_t flags = uint8_t(D[pos + 9]);
            pos += 10;
            if (flags & 0x80)
                pos += 3 * (qsizetype(2) << (flags & 7));
            pos += 1; // the smallest code size
            if (!skipSubBlocks())
                return TGifCheck::Broken;
            ++Layout.Frames;
        } else {
            return TGifCheck::Broken;
        }
    }
    if (pos >= D.size() || Layout.Frames == 0)
        return TGifCheck::Broken;
    // The canvas of indices is kept with the picture; drawing it, painting it into a texture or saving it
    // makes a 32-bit copy, which the picture keeps for drawing again, and handing out its pixels or
    // saving makes one more beside it. The frame is decoded whole, row by row, even where it lies off the
    // canvas: it may hold no more pixels than a canvas.
    constexpr int64_t canvasBytesPerPixel = 1 + 4 + 4;
    constexpr int64_t canvasPixels = MaxPictureBytes / canvasBytesPerPixel;
    return Affordable(Layout.CanvasW, Layout.CanvasH) && Layout.CanvasW * Layout.CanvasH <= canvasPixels &&
            Layout.FirstW * Layout.FirstH <= canvasPixels
        ? TGifCheck::Fine
        : TGifCheck::TooLarge;
}

namespace {

struct TGifSource {
    const uint8_t* Data;
    size_t Left;
};

int GifRead(GifFileType* Gif, GifByteType* Bytes, int Count)
{
    auto* source = static_cast<TGifSource*>(Gif->UserData);
    const size_t n = std::min(source->Left, size_t(std::max(Count, 0)));
    std::memcpy(Bytes, source->Data, n);
    source->Data += n;
    source->Left -= n;
    return int(n);
}

struct TGifCloser {
    void operator()(GifFileType* Gif) const
    {
        int error = 0;
        DGifCloseFile(Gif, &error);
    }
};

// The entry of Colour in Table: an equal one, else a new one while the table has room, else the nearest.
int ColourEntry(QList<QRgb>& Table, QRgb Colour)
{
    if (const qsizetype at = Table.indexOf(Colour); at >= 0)
        return int(at);
    if (Table.size() < 256) {
        Table.append(Colour);
        return int(Table.size() - 1);
    }
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    for (int i = 0; i < Table.size(); ++i) {
        const int64_t dr = qRed(Table[i]) - qRed(Colour), dg = qGreen(Table[i]) - qGreen(Colour),
                      db = qBlue(Table[i]) - qBlue(Colour), da = qAlpha(Table[i]) - qAlpha(Colour);
        const int64_t distance = dr * dr + dg * dg + db * db + da * da;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The first frame of a GIF that CheckGifLimits measured, on its canvas of 8-bit indices: the frame's
// colours (its own table, else the global one) with the transparent entry of the graphic control block
// before it clear. Where the frame does not reach, the canvas shows the transparent entry, else the
// screen's background colour, else black; indices beyond a table are white, or clear in a GIF with a
// transparent entry, and without any table black, as Qt's reader showed them. A frame whose data ends
// early keeps the rows that arrived whole.
bool DecodeGifFirstFrame(const QByteArray& Data, const TGifLayout& Layout, TDecoded& Out)
{
    TGifSource source{reinterpret_cast<const uint8_t*>(Data.constData()), size_t(Data.size())};
    int error = 0;
    const std::unique_ptr<GifFileType, TGifCloser> gif(DGifOpen(&source, GifRead, &error));
    if (!gif)
        return false;
    int transparent = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    for (;;) {
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK || type != EXTENSION_RECORD_TYPE)
            break;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK)
            return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
            transparent = (block[1] & 1) ? block[4] : -1;
        while (block)
            if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
                return false;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) != GIF_OK)
        return false;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    QList<QRgb> table;
    for (int i = 0; map && i < map->ColorCount && i < 256; ++i)
        table.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    const int mapped = int(table.size());
    // Indices beyond the table share one entry, made when the first of them turns up.
    QRgb beyondColour = transparent >= 0 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    if (!map)
        beyondColour = transparent >= 0 ? 0u : 0xFF000000u;
    int beyond = -1;
    const auto beyondEntry = [&] {
        if (beyond < 0)
            beyond = ColourEntry(table, beyondColour);
        return beyond;
    };
    int surround = 0;
    if (transparent >= 0 && transparent < mapped) {
        table[transparent] &= 0x00FFFFFFu;
        surround = transparent;
    } else if (transparent >= 0) {
        surround = beyondEntry();
    } else if (const ColorMapObject* screen = gif->SColorMap) {
        const int background = gif->SBackGroundColor;
        const GifColorType c =
            background < screen->ColorCount ? screen->Colors[background] : GifColorType{255, 255, 255};
        surround = ColourEntry(table, qRgb(c.Red, c.Green, c.Blue));
    } else {
        surround = ColourEntry(table, qRgb(0, 0, 0));
    }

    const int canvasW = int(Layout.CanvasW), canvasH = int(Layout.CanvasH);
    QImage canvas = GdipPixels::NewImage(canvasW, canvasH, QImage::Format_Indexed8);
    if (canvas.isNull()) {
        Out.TooLarge = true;
        return false;
    }
    for (int y = 0; y < canvasH; ++y)
        std::memset(canvas.scanLine(y), surround, size_t(canvasW));

    const int left = frame.Left, top = frame.Top, width = frame.Width, height = frame.Height;
    // The part of each row on the canvas.
    const int from = std::min(left, canvasW), to = int(std::min<int64_t>(int64_t(left) + width, canvasW));
    std::vector<GifPixelType> row(size_t(std::max(width, 1)));
    // Interlaced frames come in four passes: every eighth row from 0, every eighth from 4, every fourth
    // from 2, every second from 1.
    static constexpr int PassStart[4] = {0, 4, 2, 1}, PassStep[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    bool arriving = width > 0;
    for (int pass = 0; pass < passes && arriving; ++pass) {
        const int step = frame.Interlace ? PassStep[pass] : 1;
        for (int y = frame.Interlace ? PassStart[pass] : 0; y < height && arriving; y += step) {
            const int64_t canvasY = int64_t(top) + y;
            // Rows below the canvas are needed only where later passes come after them.
            if (!frame.Interlace && canvasY >= canvasH)
                break;
            arriving = DGifGetLine(gif.get(), row.data(), width) == GIF_OK;
            if (!arriving || canvasY >= canvasH)
                continue;
            uint8_t* line = canvas.scanLine(int(canvasY));
            for (int x = from; x < to; ++x) {
                const uint8_t index = row[size_t(x - left)];
                line[x] = index < mapped ? index : uint8_t(beyondEntry());
            }
        }
    }
    canvas.setColorTable(table);
    Out.Image = canvas;
    Out.DpiX = Out.DpiY = 96.0;
    Out.FrameCount = int(std::min<int64_t>(Layout.Frames, INT32_MAX));
    return true;
}

} // namespace

bool TiffWithinLimits(const QByteArray& Data, int Frame)
{
    if (Data.size() < 8)
        return true;
    const bool Little = Data[0] == 'I';
    auto U = [&](qsizetype Pos, int Bytes) -> uint64_t {
        if (Pos < 0 || Pos > Data.size() - Bytes) // no sum that could overflow
            return 0;
        uint64_t V = 0;
        for (int I = 0; I < Bytes; ++I) {
            const uint64_t B = uint8_t(Data[Pos + I]);
            V |= Little ? B << (8 * I) : B << (8 * (Bytes - 1 - I));
        }
        return V;
    };
    const bool Big = U(2, 2) == 43; // BigTIFF: 64-bit counts and offsets
    const int OffsetBytes = Big ? 8 : 4;
    const int EntryBytes = Big ? 20 : 12;
    uint64_t Ifd = U(Big ? 8 : 4, OffsetBytes);
    // Walk to the directory read; a chain that loops or ends early leaves the decision to libtiff.
    for (int I = 0; I < Frame; ++I) {
        const uint64_t Count = U(qsizetype(Ifd), Big ? 8 : 2);
        const uint64_t Next = U(qsizetype(Ifd + (Big ? 8 : 2) + Count * EntryBytes), OffsetBytes);
        if (Ifd == 0 || Next <= Ifd || Next >= uint64_t(Data.size()))
            return true;
        Ifd = Next;
    }
    if (Ifd == 0 || Ifd >= uint64_t(Data.size()))
        return true;
    uint64_t Width = 0, Height = 0, Bits = 1, Samples = 1, TileWidth = 0, TileLength = 0;
    const uint64_t Entries = std::min<uint64_t>(U(qsizetype(Ifd), Big ? 8 : 2), uint64_t(Data.size()) / EntryBytes);
    for (uint64_t E = 0; E < Entries; ++E) {
        const qsizetype At = qsizetype(Ifd + (Big ? 8 : 2) + E * EntryBytes);
        const uint64_t Tag = U(At, 2), Type = U(At + 2, 2), Count = U(At + 4, OffsetBytes);
        const int Size = Type == 3 ? 2 : Type == 4 ? 4 : Type == 16 ? 8 : 0; // SHORT, LONG, LONG8
        if (Size == 0 || Count == 0)
            continue;
        const qsizetype Field = At + 4 + OffsetBytes;
        // An offset past the end reads nothing; clamped, the steps over the values below cannot overflow.
        const qsizetype Values = Count * uint64_t(Size) <= uint64_t(OffsetBytes)
                                     ? Field
                                     : qsizetype(std::min<uint64_t>(U(Field, OffsetBytes), uint64_t(Data.size())));
        const uint64_t First = U(Values, Size);
        switch (Tag) {
        case 256: Width = First; break;
        case 257: Height = First; break;
        case 258: // bits of each sample: the widest counts
            for (uint64_t V = 0; V < std::min<uint64_t>(Count, 64); ++V)
                Bits = std::max(Bits, U(Values + qsizetype(V) * Size, Size));
            break;
        case 277: Samples = First; break;
        case 322: TileWidth = First; break;
        case 323: TileLength = First; break;
        default: break;
        }
    }
    if (Width == 0 || Height == 0)
        return true;
    if (!Affordable(int64_t(std::min<uint64_t>(Width, INT32_MAX)), int64_t(std::min<uint64_t>(Height, INT32_MAX))))
        return false;
    // In floating point: the claims multiply beyond 64 bits.
    const double PixelBits = std::max(1.0, double(Samples) * double(Bits));
    const double Limit = double(MaxPictureBytes);
    auto Bytes = [&](uint64_t Columns, uint64_t Rows) { return std::ceil(double(Columns) * PixelBits / 8) * double(Rows); };
    // The samples as stored, and so each strip: twice the decoded picture at most, as for 16-bit colour
    // with alpha. A tile may claim more than the whole picture.
    if (Bytes(Width, Height) > 2 * Limit)
        return false;
    return TileWidth == 0 || TileLength == 0 || Bytes(TileWidth, TileLength) <= 2 * Limit;
}

namespace {

// One decode through Qt's reader into a picture laid out beforehand with every byte Fill (0 when Fill
// is negative), so that whatever the reader leaves unwritten is the same each time, never the memory's
// old contents. Out takes the frame count and TooLarge.
bool ReadWithQt(const QByteArray& Data, const char* Format, int Frame, int Fill, QImage& Image, TDecoded& Out)
{
    QByteArray Copy = Data;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer, Format);
    Reader.setAutoTransform(false);
    const QSize Size = Reader.size();
    if (Size.width() > 0 && Size.height() > 0 && !Affordable(Size.width(), Size.height())) {
        Out.TooLarge = true;
        return false;
    }
    const int Count = Reader.imageCount();
    Out.FrameCount = Count > 0 ? Count : 1;
    if (Frame > 0 && !Reader.jumpToImage(Frame))
        return false;
    // Qt's readers write into a picture of the size and format they need when they are given one.
    const QImage::Format Laid = Frame > 0 ? QImage::Format_Invalid : Reader.imageFormat();
    if (Size.isValid() && !Size.isEmpty() && Laid != QImage::Format_Invalid) {
        Image = GdipPixels::NewImage(Size.width(), Size.height(), Laid);
        if (!Image.isNull())
            std::memset(Image.bits(), std::max(Fill, 0), size_t(Image.sizeInBytes()));
    }
    return Reader.read(&Image) && !Image.isNull();
}

// First and Second are one picture read twice, laid out with different bytes: a pixel in which they
// differ was written by nothing of the file and becomes transparent. The picture as it is when every
// pixel was written.
QImage HolesMadeTransparent(const QImage& First, const QImage& Second)
{
    if (First.size() != Second.size() || First.format() != Second.format())
        return QImage();
    const int W = First.width(), H = First.height(), Depth = First.depth();
    auto Differs = [&](int X, int Y) {
        const uchar* A = First.constScanLine(Y);
        const uchar* B = Second.constScanLine(Y);
        if (Depth >= 8)
            return std::memcmp(A + size_t(X) * (Depth / 8), B + size_t(X) * (Depth / 8), size_t(Depth / 8)) != 0;
        // 1 or 4 bits a pixel, most significant first (what BMP readers give)
        const int Bit = X * Depth;
        const uchar Mask = uchar(((1 << Depth) - 1) << (8 - Depth - Bit % 8));
        return ((A[Bit / 8] ^ B[Bit / 8]) & Mask) != 0;
    };
    QImage Result;
    for (int Y = 0; Y < H; ++Y) {
        for (int X = 0; X < W; ++X) {
            if (!Differs(X, Y))
                continue;
            if (Result.isNull())
                Result = First.convertToFormat(QImage::Format_ARGB32);
            reinterpret_cast<QRgb*>(Result.scanLine(Y))[X] = 0;
        }
    }
    return Result.isNull() ? First : Result;
}

// How many directories a TIFF's chain holds, walked with a bound; 0 when the header is not a TIFF's.
int TiffDirectoryCount(const QByteArray& Data)
{
    if (Data.size() < 8)
        return 0;
    QByteArray Copy = Data;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer, "tiff");
    return std::max(Reader.imageCount(), 0);
}

} // namespace

bool DecodeRaster(const QByteArray& Data, TImageKind Kind, TDecoded& Out, int Frame)
{
    if (Kind == TImageKind::Jpeg)
        return DecodeJpeg(Data, Out);
    // Only a GIF's first frame is decoded: pictures show no other, and Qt's reader could not reach one.
    if (Kind == TImageKind::Gif) {
        TGifLayout layout;
        const TGifCheck gif = CheckGifLimits(Data, layout);
        Out.TooLarge = gif == TGifCheck::TooLarge;
        return gif == TGifCheck::Fine && Frame <= 0 && DecodeGifFirstFrame(Data, layout, Out);
    }
    const char* Format = nullptr;
    switch (Kind) {
    case TImageKind::Bmp: Format = "bmp"; break;
    case TImageKind::Png: Format = "png"; break;
    case TImageKind::Tiff: Format = "tiff"; break;
    case TImageKind::Icon: Format = "ico"; break;
    default: return false;
    }
    // Qt's BMP reader fills a cut-off pixel array silently; uncompressed files must hold all rows. It
    // reads any info header of a size it does not know as the old 12-byte one, so a damaged size field
    // turns the bytes after it into a picture of their own: only the sizes of the known headers count.
    if (Kind == TImageKind::Bmp) {
        const uint32_t HeaderSize = ReadLe32(Data, 14);
        static constexpr uint32_t KnownHeaderSizes[] = {12, 40, 52, 56, 64, 108, 124};
        if (std::find(std::begin(KnownHeaderSizes), std::end(KnownHeaderSizes), HeaderSize) ==
            std::end(KnownHeaderSizes))
            return false;
        const bool Core = HeaderSize == 12; // 16-bit width and height, no compression
        const int64_t W = Core ? int16_t(ReadLe16(Data, 18)) : ReadLe32s(Data, 18);
        const int64_t H = std::abs(int64_t(Core ? int16_t(ReadLe16(Data, 20)) : ReadLe32s(Data, 22)));
        const int Bits = ReadLe16(Data, Core ? 24 : 28);
        const uint32_t Compression = Core ? 0 : ReadLe32(Data, 30);
        if (W <= 0 || H == 0)
            return false;
        if (!Affordable(W, H)) {
            Out.TooLarge = true;
            return false;
        }
        if ((Compression == 0 || Compression == 3) && Bits > 0) {
            const int64_t Stride = (W * Bits + 31) / 32 * 4;
            if (int64_t(ReadLe32(Data, 10)) + Stride * H > Data.size())
                return false;
        }
    }
    // A chunk that claims more than the file holds would keep Qt's PNG reader busy for seconds.
    if (Kind == TImageKind::Png && !PngChunksWithinFile(Data))
        return false;
    // libtiff allocates by what the header claims, strips and tiles included, before reading a pixel.
    if (Kind == TImageKind::Tiff && !TiffWithinLimits(Data, std::max(Frame, 0))) {
        Out.TooLarge = true;
        return false;
    }
    // Qt's readers leave these partly unwritten; their own libraries read them whole.
    if (Kind == TImageKind::Png && PngNeedsDirectDecode(Data)) {
        Out.Image = DecodePngDirect(Data, MaxPictureBytes * 2);
        if (Out.Image.isNull())
            return false;
        Out.DpiX = Out.DpiY = 96.0;
        PngResolution(Data, Out.DpiX, Out.DpiY);
        Out.DpiX = SaneDpi(Out.DpiX);
        Out.DpiY = SaneDpi(Out.DpiY);
        return true;
    }
    if (Kind == TImageKind::Tiff && TiffNeedsDirectDecode(Data, std::max(Frame, 0))) {
        Out.Image = DecodeTiffDirect(Data, std::max(Frame, 0), MaxPictureBytes, Out.DpiX, Out.DpiY);
        Out.DpiX = SaneDpi(Out.DpiX);
        Out.DpiY = SaneDpi(Out.DpiY);
        Out.FrameCount = std::max(TiffDirectoryCount(Data), 1);
        return !Out.Image.isNull();
    }
    LimitQtReaders();
    // A BMP's RLE runs may skip pixels or end early: what no run wrote is not part of the picture.
    const bool MayLeaveHoles = Kind == TImageKind::Bmp && ReadLe32(Data, 14) >= 40 &&
                               (ReadLe32(Data, 30) == 1 || ReadLe32(Data, 30) == 2);
    QImage Image;
    if (!ReadWithQt(Data, Format, Frame, MayLeaveHoles ? 0x00 : -1, Image, Out))
        return false;
    if (MayLeaveHoles) {
        QImage Second;
        TDecoded Ignored;
        if (!ReadWithQt(Data, Format, Frame, 0xFF, Second, Ignored))
            return false;
        Image = HolesMadeTransparent(Image, Second);
        if (Image.isNull())
            return false;
    }
    Out.DpiX = Out.DpiY = 96.0;
    if (Kind == TImageKind::Png) {
        PngResolution(Data, Out.DpiX, Out.DpiY);
    } else if (Kind == TImageKind::Bmp) {
        const int32_t X = ReadLe32s(Data, 38), Y = ReadLe32s(Data, 42);
        if (ReadLe32(Data, 14) >= 40 && X > 0 && Y > 0) {
            Out.DpiX = X * 0.0254;
            Out.DpiY = Y * 0.0254;
        }
    } else if (Kind == TImageKind::Tiff) {
        if (Image.dotsPerMeterX() > 0 && Image.dotsPerMeterY() > 0) {
            Out.DpiX = Image.dotsPerMeterX() * 0.0254;
            Out.DpiY = Image.dotsPerMeterY() * 0.0254;
        }
    }
    Out.DpiX = SaneDpi(Out.DpiX);
    Out.DpiY = SaneDpi(Out.DpiY);
    Out.Image = Image;
    return true;
}

bool EncodeJpeg(const QImage& Source, int Quality, double DpiX, double DpiY, QByteArray& Out)
{
    if (Source.isNull())
        return false;
    const bool Grey = Source.format() == QImage::Format_Grayscale8;
    const QImage Image = Grey ? Source : Source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct Info;
    TJpegError Err;
    Info.err = jpeg_std_error(&Err.Mgr);
    Err.Mgr.error_exit = JpegFail;
    Err.Mgr.output_message = JpegSilent;
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    if (setjmp(Err.Jump)) {
        jpeg_destroy_compress(&Info);
        std::free(Buffer);
        return false;
    }
    jpeg_create_compress(&Info);
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width = JDIMENSION(Image.width());
    Info.image_height = JDIMENSION(Image.height());
    Info.input_components = Grey ? 1 : 3;
    Info.in_color_space = Grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, std::clamp(Quality, 0, 100), TRUE);
    Info.density_unit = 1;
    Info.X_density = UINT16(std::min(std::lround(SaneDpi(DpiX)), 65535L));
    Info.Y_density = UINT16(std::min(std::lround(SaneDpi(DpiY)), 65535L));
    jpeg_start_compress(&Info, TRUE);
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Row[1] = {const_cast<JSAMPROW>(Image.constScanLine(int(Info.next_scanline)))};
        jpeg_write_scanlines(&Info, Row, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    Out = QByteArray(reinterpret_cast<const char*>(Buffer), qsizetype(Size));
    std::free(Buffer);
    return true;
}

namespace {

int GifWrite(GifFileType* Gif, const GifByteType* Bytes, int Count)
{
    static_cast<QByteArray*>(Gif->UserData)->append(reinterpret_cast<const char*>(Bytes), Count);
    return Count;
}

// A fixed palette of 6 x 7 x 6 levels for pictures with more colours than a GIF holds.
QList<QRgb> HalftonePalette()
{
    QList<QRgb> Table;
    for (int R = 0; R < 6; ++R)
        for (int G = 0; G < 7; ++G)
            for (int B = 0; B < 6; ++B)
                Table.append(qRgb(R * 51, G * 255 / 6, B * 51));
    return Table;
}

} // namespace

bool EncodeGif(const QImage& Source, QByteArray& Out)
{
    if (Source.isNull() || Source.width() > GifMaxSide || Source.height() > GifMaxSide)
        return false;
    const QImage Image = Source.convertToFormat(QImage::Format_ARGB32);
    const int W = Image.width(), H = Image.height();
    // Pixels with alpha below one half become the transparent entry.
    QHash<QRgb, int> Index;
    QList<QRgb> Palette;
    bool HasTransparent = false;
    bool Exact = true;
    for (int Y = 0; Y < H && Exact; ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        for (int X = 0; X < W; ++X) {
            if (qAlpha(Line[X]) < 128) {
                HasTransparent = true;
                continue;
            }
            const QRgb C = Line[X] | 0xFF000000u;
            if (!Index.contains(C)) {
                if (Palette.size() >= 255) {
                    Exact = false;
                    break;
                }
                Index.insert(C, int(Palette.size()));
                Palette.append(C);
            }
        }
    }
    std::vector<uint8_t> Pixels(size_t(W) * H);
    if (!Exact) {
        Palette = HalftonePalette();
        const QImage Mapped = Image.convertToFormat(QImage::Format_RGB32)
                                  .convertToFormat(QImage::Format_Indexed8, Palette, Qt::DiffuseDither);
        for (int Y = 0; Y < H; ++Y)
            std::memcpy(&Pixels[size_t(Y) * W], Mapped.constScanLine(Y), size_t(W));
    }
    const int TransparentIndex = int(Palette.size());
    for (int Y = 0; Y < H; ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        for (int X = 0; X < W; ++X) {
            uint8_t& P = Pixels[size_t(Y) * W + X];
            if (qAlpha(Line[X]) < 128)
                P = uint8_t(TransparentIndex);
            else if (Exact)
                P = uint8_t(Index.value(Line[X] | 0xFF000000u));
        }
    }
    int Entries = int(Palette.size()) + (HasTransparent ? 1 : 0);
    int Bits = 1;
    while ((1 << Bits) < Entries)
        ++Bits;
    ColorMapObject* Map = GifMakeMapObject(1 << Bits, nullptr);
    if (!Map)
        return false;
    for (int I = 0; I < (1 << Bits); ++I) {
        const QRgb C = I < Palette.size() ? Palette[I] : 0;
        Map->Colors[I] = {GifByteType(qRed(C)), GifByteType(qGreen(C)), GifByteType(qBlue(C))};
    }
    QByteArray Bytes;
    int Error = 0;
    GifFileType* Gif = EGifOpen(&Bytes, GifWrite, &Error);
    if (!Gif) {
        GifFreeMapObject(Map);
        return false;
    }
    EGifSetGifVersion(Gif, true);
    bool Ok = EGifPutScreenDesc(Gif, W, H, Bits, 0, Map) == GIF_OK;
    if (Ok && HasTransparent) {
        const GifByteType Ext[4] = {0x01, 0, 0, GifByteType(TransparentIndex)};
        Ok = EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, 4, Ext) == GIF_OK;
    }
    Ok = Ok && EGifPutImageDesc(Gif, 0, 0, W, H, false, nullptr) == GIF_OK;
    for (int Y = 0; Ok && Y < H; ++Y)
        Ok = EGifPutLine(Gif, &Pixels[size_t(Y) * W], W) == GIF_OK;
    if (EGifCloseFile(Gif, &Error) != GIF_OK)
        Ok = false;
    GifFreeMapObject(Map);
    if (Ok)
        Out = Bytes;
    return Ok;
}

bool EncodeWithQt(const QImage& Source, const char* Format, double DpiX, double DpiY, QByteArray& Out)
{
    if (Source.isNull())
        return false;
    QImage Image = GdipPixels::MetadataView(Source);
    Image.setDotsPerMeterX(qRound(SaneDpi(DpiX) / 0.0254));
    Image.setDotsPerMeterY(qRound(SaneDpi(DpiY) / 0.0254));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, Format);
    if (!Writer.write(Image))
        return false;
    Out = Bytes;
    return true;
}

namespace {

bool MetafileToSvg(bool Emf, const QByteArray& Data, QByteArray& Svg, double& Width, double& Height, double& DpiX,
                   double& DpiY)
{
    if (!(Emf ? EmfWellFormed(Data) : WmfWellFormed(Data)))
        return false;
    TConvertedMetafile Converted;
    if (!ConvertMetafile(Emf, Data, Converted))
        return false;
    Svg = Converted.Svg;
    Width = Converted.Width;
    Height = Converted.Height;
    DpiX = Converted.DpiX;
    DpiY = Converted.DpiY;
    return true;
}

} // namespace

QSize MetafileRasterSize(double Width, double Height)
{
    const double W = std::isfinite(Width) ? std::clamp(Width, 1.0, 1e9) : 1.0;
    const double H = std::isfinite(Height) ? std::clamp(Height, 1.0, 1e9) : 1.0;
    const double Scale =
        std::min({1.0, std::sqrt(double(MetafileMaxPixels) / (W * H)), double(MetafileMaxSide) / std::max(W, H)});
    // A long thin frame keeps its short side at one pixel and its long side within the limit.
    const auto Side = [](double V) { return int(std::clamp(std::floor(V + 0.5), 1.0, double(MetafileMaxSide))); };
    const int RW = Side(W * Scale), RH = Side(H * Scale);
    if (int64_t(RW) * RH <= MetafileMaxPixels)
        return {RW, RH};
    return RW > RH ? QSize(int(MetafileMaxPixels / RH), RH) : QSize(RW, int(MetafileMaxPixels / RW));
}

bool EmfToSvg(const QByteArray& Data, QByteArray& Svg, double& Width, double& Height, double& DpiX, double& DpiY)
{
    return MetafileToSvg(true, Data, Svg, Width, Height, DpiX, DpiY);
}

bool WmfToSvg(const QByteArray& Data, QByteArray& Svg, double& Width, double& Height, double& DpiX, double& DpiY)
{
    return MetafileToSvg(false, Data, Svg, Width, Height, DpiX, DpiY);
}

} // namespace GdipCodecs

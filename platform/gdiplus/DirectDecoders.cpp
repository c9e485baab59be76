/*
 * Decodes PNG and TIFF pictures held in a byte array by giving libpng and libtiff callbacks that
 * read from memory. A libpng error leaves through a long jump back into DecodePngDirect, which
 * frees the libpng structures and returns a null image. For TIFF, TiffNeedsDirectDecode looks only
 * at a directory's sample layout, while DecodeTiffDirect reads its pixels; both open the data
 * through OpenTiff. Picture sizes are checked against the caller's byte limit before pixel memory
 * is allocated.
 */
#include "platform/gdiplus/DirectDecoders.h"

#include "platform/rtl/ByteOrder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>
#include <tiffio.h>

namespace GdipCodecs {

namespace {

// With both sides capped at 65535, the product at 8 bytes a pixel stays below 2^35, so it cannot
// overflow before the comparison. A zero side is refused, which also covers a TIFF without size
// tags. A 1000 x 1000 picture at 8 bytes needs a MaxBytes of at least 8,000,000.
bool Fits(int64_t W, int64_t H, int64_t BytesPerPixel, int64_t MaxBytes)
{
    return W > 0 && H > 0 && W <= 65535 && H <= 65535 && W * H * BytesPerPixel <= MaxBytes;
}

// What libpng needs across its jump: kept on the heap, so that nothing the jump passes over is a local
// changed after setjmp.
struct TPngDirectRead {
    const QByteArray* Data = nullptr;
    size_t Pos = 0;
    QImage Image;
    std::vector<png_bytep> Rows;
};

// Pos grows only after the check, so it never passes the data's size and the subtraction cannot
// wrap. A request for more than is left becomes a libpng error, which does not return.
void PngReadBytes(png_structp Png, png_bytep Into, size_t Count)
{
    auto* Read = static_cast<TPngDirectRead*>(png_get_io_ptr(Png));
    if (Count > size_t(Read->Data->size()) - Read->Pos)
        png_error(Png, "");
    std::memcpy(Into, Read->Data->constData() + Read->Pos, Count);
    Read->Pos += Count;
}

// libpng requires that its error callback never returns; the jump lands at the setjmp in
// DecodePngDirect.
void PngFail(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void PngQuiet(png_structp, png_const_charp) {}

// A TIFF in memory, for libtiff's client calls.
struct TTiffSource {
    const QByteArray* Data = nullptr;
    toff_t Pos = 0;
};

// Near the end it gives what is left: at position 96 of 100 bytes, a request for 8 copies 4. A
// position past the end, which TiffSeek accepts, reads 0 bytes.
tmsize_t TiffRead(thandle_t H, void* Into, tmsize_t Count)
{
    auto* S = static_cast<TTiffSource*>(H);
    const toff_t Size = toff_t(S->Data->size());
    if (Count <= 0 || S->Pos >= Size)
        return 0;
    const tmsize_t N = tmsize_t(std::min<toff_t>(toff_t(Count), Size - S->Pos));
    std::memcpy(Into, S->Data->constData() + S->Pos, size_t(N));
    S->Pos += toff_t(N);
    return N;
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t TiffSeek(thandle_t H, toff_t Offset, int Whence)
{
    auto* S = static_cast<TTiffSource*>(H);
    const toff_t Base = Whence == SEEK_CUR ? S->Pos : Whence == SEEK_END ? toff_t(S->Data->size()) : 0;
    S->Pos = Base + Offset;
    return S->Pos;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t H) { return toff_t(static_cast<TTiffSource*>(H)->Data->size()); }
int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TTiffClose {
    void operator()(TIFF* T) const { TIFFClose(T); }
};
struct TTiffOptionsFree {
    void operator()(TIFFOpenOptions* O) const { TIFFOpenOptionsFree(O); }
};

// Source must outlive the returned handle, since libtiff keeps its address for later reads;
// callers declare it first so that it is destroyed last. MaxBytes limits each single allocation
// inside libtiff, not their sum. The "m" in the mode turns memory mapping off, so the map
// callbacks stay null.
std::unique_ptr<TIFF, TTiffClose> OpenTiff(TTiffSource& Source, int64_t MaxBytes)
{
    const std::unique_ptr<TIFFOpenOptions, TTiffOptionsFree> Options(TIFFOpenOptionsAlloc());
    if (!Options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(Options.get(), TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(Options.get(), TiffQuiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(Options.get(), tmsize_t(MaxBytes));
    return std::unique_ptr<TIFF, TTiffClose>(TIFFClientOpenExt("picture", "rm", &Source, TiffRead, TiffWrite,
                                                                TiffSeek, TiffClose, TiffSize, nullptr, nullptr,
                                                                Options.get()));
}

} // namespace

QImage DecodePngDirect(const QByteArray& Data, int64_t MaxBytes)
{
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (!Png)
        return QImage();
    png_infop Info = png_create_info_struct(Png);
    const auto Read = std::make_unique<TPngDirectRead>();
    Read->Data = &Data;
    // The jump point has to stand before the reading calls below, whose errors return here a
    // second time. Read still owns the image and row table then and frees both on this return.
    if (!Info || setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
        return QImage();
    }
    png_set_read_fn(Png, Read.get(), PngReadBytes);
    png_read_info(Png, Info);
    const png_uint_32 W = png_get_image_width(Png, Info), H = png_get_image_height(Png, Info);
    if (!Fits(W, H, 8, MaxBytes))
        png_error(Png, "");
    // Every kind comes out as 16-bit RGBA: palettes and low depths expanded, the transparent colour as
    // alpha, an opaque alpha added where the file has none; samples in this machine's byte order.
    png_set_expand_16(Png);
    png_set_gray_to_rgb(Png);
    if (png_get_valid(Png, Info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(Png);
    else if (!(png_get_color_type(Png, Info) & PNG_COLOR_MASK_ALPHA))
        png_set_add_alpha(Png, 0xFFFF, PNG_FILLER_AFTER);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_swap(Png);
#endif
    png_set_interlace_handling(Png);
    png_read_update_info(Png, Info);
    // Four 16-bit samples make 8 bytes a pixel, so 100 pixels take 800 bytes. libpng writes
    // straight into the image's lines, so another row size must stop the read.
    if (png_get_rowbytes(Png, Info) != size_t(W) * 8)
        png_error(Png, "");
    Read->Image = QImage(int(W), int(H), QImage::Format_RGBA64);
    if (Read->Image.isNull())
        png_error(Png, "");
    Read->Rows.resize(H);
    for (png_uint_32 Y = 0; Y < H; ++Y)
        Read->Rows[Y] = Read->Image.scanLine(int(Y));
    png_read_image(Png, Read->Rows.data());
    // Reading on to the end chunk makes a file cut off after its last pixel row fail too.
    png_read_end(Png, nullptr);
    png_destroy_read_struct(&Png, &Info, nullptr);
    return Read->Image;
}

bool TiffNeedsDirectDecode(const QByteArray& Data, int Frame)
{
    TTiffSource Source{&Data, 0};
    const auto Tiff = OpenTiff(Source, int64_t(1) << 20);
    if (!Tiff || (Frame > 0 && !TIFFSetDirectory(Tiff.get(), tdir_t(Frame))))
        return false;
    uint16_t Planar = PLANARCONFIG_CONTIG, Samples = 1;
    TIFFGetFieldDefaulted(Tiff.get(), TIFFTAG_PLANARCONFIG, &Planar);
    TIFFGetFieldDefaulted(Tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &Samples);
    // A single sample is laid out the same either way, so separate planes matter only from two
    // samples up.
    return Planar == PLANARCONFIG_SEPARATE && Samples > 1;
}

QImage DecodeTiffDirect(const QByteArray& Data, int Frame, int64_t MaxBytes, double& DpiX, double& DpiY)
{
    DpiX = DpiY = 0;
    TTiffSource Source{&Data, 0};
    const auto Tiff = OpenTiff(Source, MaxBytes);
    if (!Tiff || (Frame > 0 && !TIFFSetDirectory(Tiff.get(), tdir_t(Frame))))
        return QImage();
    uint32_t W = 0, H = 0;
    TIFFGetField(Tiff.get(), TIFFTAG_IMAGEWIDTH, &W);
    TIFFGetField(Tiff.get(), TIFFTAG_IMAGELENGTH, &H);
    if (!Fits(W, H, 4, MaxBytes))
        return QImage();
    QImage Image(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    if (Image.isNull())
        return QImage();
    // libtiff's RGBA reader gives premultiplied pixels as R, G, B, A bytes in a 32-bit word; a strip it
    // cannot read fails the whole picture (the last argument), so nothing unread is passed on.
    std::vector<uint32_t> Raster(size_t(W) * H);
    if (!TIFFReadRGBAImageOriented(Tiff.get(), W, H, Raster.data(), ORIENTATION_TOPLEFT, 1))
        return QImage();
    // Reorders each word for Qt: 0x80402010 holds A=80, B=40, G=20, R=10 and becomes 0x80102040.
    // Row 0 is the top row in both buffers because of the orientation asked for above.
    for (uint32_t Y = 0; Y < H; ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(int(Y)));
        const uint32_t* From = Raster.data() + size_t(Y) * W;
        for (uint32_t X = 0; X < W; ++X)
            Line[X] = qRgba(int(TIFFGetR(From[X])), int(TIFFGetG(From[X])), int(TIFFGetB(From[X])),
                            int(TIFFGetA(From[X])));
    }
    float X = 0, Y = 0;
    uint16_t Unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(Tiff.get(), TIFFTAG_RESOLUTIONUNIT, &Unit);
    if (TIFFGetField(Tiff.get(), TIFFTAG_XRESOLUTION, &X) && TIFFGetField(Tiff.get(), TIFFTAG_YRESOLUTION, &Y) &&
        Unit != RESUNIT_NONE) {
        // Qt's callers get dots per inch: 100 per centimetre becomes 254.
        const double Scale = Unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        DpiX = double(X) * Scale;
        DpiY = double(Y) * Scale;
    }
    // The conversion divides the colours by alpha again, as Format_ARGB32 holds unpremultiplied
    // pixels.
    return Image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace GdipCodecs

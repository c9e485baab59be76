// Image pixel formats: the Qt storage of each, default palettes, conversions, formats of decoded pictures.
#include "platform/gdiplus/Image.h"

#include "platform/gdiplus/ImageShared.h"
#include "platform/gdiplus/PixelMemory.h"
#include "platform/rtl/ByteOrder.h"

#include <cstring>

using namespace GdipCodecs;

QImage::Format QtFormatOfPixelFormat(::PixelFormat Format)
{
    switch (Format) {
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat24bppRGB: return QImage::Format_BGR888;
    case PixelFormat16bppRGB565: return QImage::Format_RGB16;
    case PixelFormat16bppRGB555: return QImage::Format_RGB555;
    case PixelFormat16bppGrayScale: return QImage::Format_Grayscale16;
    case PixelFormat8bppIndexed: return QImage::Format_Indexed8;
    case PixelFormat1bppIndexed: return QImage::Format_Mono;
    default: return QImage::Format_Invalid;
    }
}

namespace GdipImage {

bool KnownPixelFormat(::PixelFormat F)
{
    switch (F) {
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
    case PixelFormat16bppGrayScale:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
    case PixelFormat48bppRGB:
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB: return true;
    default: return false;
    }
}

// The Qt format a bitmap of the pixel format keeps its pixels in.
QImage::Format StorageFormat(::PixelFormat F)
{
    switch (F) {
    case PixelFormat32bppPARGB:
    case PixelFormat64bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    case PixelFormat32bppRGB:
    case PixelFormat24bppRGB:
    case PixelFormat48bppRGB: return QImage::Format_RGB32;
    case PixelFormat16bppRGB565: return QImage::Format_RGB16;
    case PixelFormat16bppRGB555: return QImage::Format_RGB555;
    case PixelFormat16bppGrayScale: return QImage::Format_Grayscale16;
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed: return QImage::Format_Indexed8;
    default: return QImage::Format_ARGB32;
    }
}

// The platform's default palettes of new indexed bitmaps: black and white, the 16 VGA colours,
// the 216-colour cube after the 16 system colours for 8 bits.
QList<QRgb> DefaultPalette(::PixelFormat F)
{
    static const QRgb Vga[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                 0xFF008080, 0xFF808080, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    QList<QRgb> P;
    if (F == PixelFormat1bppIndexed)
        return {0xFF000000, 0xFFFFFFFF};
    for (QRgb C : Vga)
        P.append(C);
    if (F == PixelFormat4bppIndexed)
        return P;
    while (P.size() < 40)
        P.append(0xFF000000);
    for (int R = 0; R < 6; ++R)
        for (int G = 0; G < 6; ++G)
            for (int B = 0; B < 6; ++B)
                P.append(qRgb(R * 51, G * 51, B * 51));
    while (P.size() < 256)
        P.append(0xFF000000);
    return P;
}

int PaletteLimit(::PixelFormat F) { return F == PixelFormat1bppIndexed ? 2 : F == PixelFormat4bppIndexed ? 16 : 256; }

// Converts to the storage of F; indexed targets keep the source's palette when it fits, else
// they map onto the default palette.
QImage ConvertForFormat(const QImage& Source, ::PixelFormat F)
{
    const QImage::Format Target = StorageFormat(F);
    if (Target != QImage::Format_Indexed8)
        return GdipPixels::ConvertedImage(Source, Target);
    const int Limit = PaletteLimit(F);
    if (Source.format() == QImage::Format_Indexed8 && Source.colorCount() <= Limit)
        return Source;
    if ((Source.format() == QImage::Format_Mono || Source.format() == QImage::Format_MonoLSB) && Limit >= 2)
        return Source.convertToFormat(QImage::Format_Indexed8);
    if (Source.format() == QImage::Format_Grayscale8 && Limit == 256) {
        // Every grey level keeps its own entry; the colour cube of the default palette holds only six.
        QImage Result(Source.size(), QImage::Format_Indexed8);
        QList<QRgb> Greys;
        for (int Level = 0; Level < 256; ++Level)
            Greys.append(qRgb(Level, Level, Level));
        Result.setColorTable(Greys);
        for (int Y = 0; Y < Source.height(); ++Y)
            std::memcpy(Result.scanLine(Y), Source.constScanLine(Y), size_t(Source.width()));
        Result.setDotsPerMeterX(Source.dotsPerMeterX());
        Result.setDotsPerMeterY(Source.dotsPerMeterY());
        return Result;
    }
    return Source.convertToFormat(QImage::Format_ARGB32)
        .convertToFormat(QImage::Format_Indexed8, DefaultPalette(F), Qt::ThresholdDither);
}

// Pixel formats of decoded pictures, as the platform reports them: indexed and grey pictures by their
// palette, the rest by whether they hold alpha and, for BMP, by the bit layout the file declares.
::PixelFormat DecodedPixelFormat(const QImage& Image, TImageKind Kind, const QByteArray& Data)
{
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return PixelFormat1bppIndexed;
    case QImage::Format_Indexed8:
        if (Kind != TImageKind::Gif && Image.colorCount() <= 2)
            return PixelFormat1bppIndexed;
        if (Kind != TImageKind::Gif && Image.colorCount() <= 16)
            return PixelFormat4bppIndexed;
        return PixelFormat8bppIndexed;
    case QImage::Format_Grayscale8: return PixelFormat8bppIndexed;
    default: break;
    }
    if (Image.hasAlphaChannel())
        return PixelFormat32bppARGB;
    if (Kind == TImageKind::Bmp && Data.size() >= 34) {
        const uint32_t Bits = ReadLe16(Data, 28);
        if (Bits == 32)
            return PixelFormat32bppRGB;
        if (Bits == 16) {
            // Bit fields (compression 3) with a six-bit green mask are 5-6-5; without them 16 bits are 5-5-5.
            // The masks follow a 40-byte header and lie at the same place inside the longer ones.
            const bool BitFields = ReadLe32(Data, 30) == 3;
            return BitFields && ReadLe32(Data, 14 + 40 + 4) == 0x07E0 ? PixelFormat16bppRGB565 : PixelFormat16bppRGB555;
        }
    }
    switch (Image.format()) {
    case QImage::Format_RGB16: return PixelFormat16bppRGB565;
    case QImage::Format_RGB555: return PixelFormat16bppRGB555;
    default: return PixelFormat24bppRGB;
    }
}

} // namespace GdipImage

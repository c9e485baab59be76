// Decoders and encoders beneath TGPImage: sniffing, JPEG through libjpeg-turbo, GIF through giflib, the
// other raster formats through Qt's readers and writers, metafiles converted to SVG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

namespace GdipCodecs {

enum class TImageKind { Unknown, Bmp, Png, Gif, Tiff, Jpeg, Emf, Wmf, Icon };

// The kind of image file the bytes start with; Unknown for anything else.
TImageKind SniffKind(const QByteArray& Data);

// What one decoded picture may take in memory, in megabytes at four bytes a pixel: a label sheet of
// A3 printed at 600 dpi needs about a quarter of it. Pictures that would need more are refused
// (TDecoded::TooLarge), except JPEGs, which are decoded scaled down (JpegMaxPixels).
constexpr int MaxPictureMegabytes = 256;
// JPEGs beyond this many pixels are decoded at the largest of libjpeg's n/8 scales that fits, their
// resolution scaled with them so that they keep their size on the label (A3 at 400 dpi fits whole).
constexpr int64_t JpegMaxPixels = int64_t(24) * 1000 * 1000;
// Metafiles made into pixels (a bitmap of the picture, a texture, a picture saved as a raster file) are
// drawn at their frame scaled down to at most this many pixels: a whole A4 page at 300 dpi fits. A frame
// declares any size it likes; the pixels are what a label can show of it.
constexpr int64_t MetafileMaxPixels = int64_t(3000) * 3000;
// Nor is a side longer than this (a strip 1.4 m long at 300 dpi): the drawing costs by the row as well as
// by the pixel, and a frame of a dozen pixels by 741,698 took a second to draw.
constexpr int MetafileMaxSide = 16384;
// The pixel size a metafile of a frame of Width x Height pixels is drawn at: the frame rounded, scaled
// down with its aspect kept where it holds more than MetafileMaxPixels or a side longer than
// MetafileMaxSide, and at least one pixel a side.
QSize MetafileRasterSize(double Width, double Height);

struct TDecoded {
    QImage Image; // Format_ARGB32, Format_RGB32 or an indexed/grey format
    double DpiX = 96.0;
    double DpiY = 96.0;
    int FrameCount = 1;
    // Set when decoding failed because the picture would need more than MaxPictureMegabytes.
    bool TooLarge = false;
};

// Sets Qt's image readers (every QImageReader and QImage::fromData of the process) to allocate no
// more than MaxPictureMegabytes; their own default is larger. Done once, safe to call again.
void LimitQtReaders();

// A PNG's chunk list walked from the signature to IEND: false when a chunk claims more bytes than
// the file holds or the list ends before IEND. Qt's reader would otherwise spin over such claims.
bool PngChunksWithinFile(const QByteArray& Data);
// Whether Qt's PNG reader would leave part of this picture unwritten (16-bit RGB with a transparent
// colour: it writes no alpha), so that it must be read through libpng (DecodePngDirect).
bool PngNeedsDirectDecode(const QByteArray& Data);

// The long side of the preview picture a layout file stores, in pixels, and the most its readers take: a
// label of two metres by one is stored at 4,096 x 2,048.
constexpr int PreviewMaxSide = 4096;

// The picture of a PNG as the program writes its previews, and nothing else: a PNG stream of its header,
// its first palette and first transparency (those before the picture data), its picture data joined into
// one chunk, and its end; the other chunks (texts, profiles, repeated transparencies) left out. Empty when
// the chunk list is broken, the header is no valid one or names a side beyond MaxSide, a second palette
// comes, more than 4,096 chunks come besides the picture data, or the picture data, packed, inflated or
// in its number of chunks, runs far beyond what the header's rows take.
QByteArray PngPictureOnly(const QByteArray& Data, int MaxSide);
// Reads exactly Count bytes into Into, or passes over them when Into is null; false when they are not there.
using TPngRead = std::function<bool(char* Into, int64_t Count)>;
// PngPictureOnly over a PNG of Size bytes read through Read from its start: what is refused is refused
// as soon as it shows, so a file of millions of chunks is not read to its end, and nothing is held but
// the chunks passed on.
QByteArray PngPictureOnly(const TPngRead& Read, int64_t Size, int MaxSide);

// A TIFF's directory Frame read for what libtiff will allocate to decode it: the picture at four bytes
// a pixel, its samples at their bits, and the largest strip or tile. False when any of them needs more
// than a picture may take (so the file is refused as too large before libtiff sees it), or when the
// directory cannot be found; the reader then decides.
bool TiffWithinLimits(const QByteArray& Data, int Frame);

// Raster decoding (every kind except metafiles). Returns false for truncated or garbage data. A GIF gives
// its first frame on its screen as 8-bit indices; Frame beyond 0 is refused for it.
bool DecodeRaster(const QByteArray& Data, TImageKind Kind, TDecoded& Out, int Frame = 0);
// JPEG with libjpeg-turbo: grey, RGB, YCbCr, CMYK and YCCK (Adobe inverted), baseline and progressive.
bool DecodeJpeg(const QByteArray& Data, TDecoded& Out);
// The size DecodeJpeg gives the picture, read from its header alone; empty when it would refuse it there.
QSize JpegDecodedSize(const QByteArray& Data);

// Encoders; the image is any QImage format. False when the image is empty or the encoder fails.
bool EncodeJpeg(const QImage& Image, int Quality, double DpiX, double DpiY, QByteArray& Out);
// GIF keeps width and height in 16 bits: larger pictures are refused rather than written truncated.
constexpr int GifMaxSide = 65535;
bool EncodeGif(const QImage& Image, QByteArray& Out);
bool EncodeWithQt(const QImage& Image, const char* Format, double DpiX, double DpiY, QByteArray& Out);

// Metafiles as SVG documents plus their frame in device pixels at 96 dpi (width, height), converted
// by the converter program after their records were checked.
bool EmfToSvg(const QByteArray& Data, QByteArray& Svg, double& Width, double& Height, double& DpiX, double& DpiY);
bool WmfToSvg(const QByteArray& Data, QByteArray& Svg, double& Width, double& Height, double& DpiX, double& DpiY);

} // namespace GdipCodecs

// Decoders and encoders beneath TGPImage: sniffing, JPEG through libjpeg-turbo, GIF writing through
// giflib, the other raster formats through Qt's readers and writers, metafiles converted to SVG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace GdipCodecs {

enum class TImageKind { Unknown, Bmp, Png, Gif, Tiff, Jpeg, Emf, Wmf, Icon };

// The kind of image file the bytes start with; Unknown for anything else.
TImageKind SniffKind(const QByteArray& Data);

struct TDecoded {
    QImage Image; // Format_ARGB32, Format_RGB32 or an indexed/grey format
    double DpiX = 96.0;
    double DpiY = 96.0;
    int FrameCount = 1;
};

// Raster decoding (every kind except metafiles). Returns false for truncated or garbage data.
bool DecodeRaster(const QByteArray& Data, TImageKind Kind, TDecoded& Out, int Frame = 0);
// JPEG with libjpeg-turbo: grey, RGB, YCbCr, CMYK and YCCK (Adobe inverted), baseline and progressive.
bool DecodeJpeg(const QByteArray& Data, TDecoded& Out);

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

// Image internals shared by the units of TGPImage, TGPBitmap and saving: the codec list, pixel-format
// helpers and the state of locked bits.
#pragma once

#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace GdipImage {

QList<TImageCodecInfo> CodecList(bool Encoders);

bool KnownPixelFormat(::PixelFormat F);
// The Qt format a bitmap of the pixel format keeps its pixels in.
QImage::Format StorageFormat(::PixelFormat F);
// The default palette of a new indexed bitmap of the pixel format.
QList<QRgb> DefaultPalette(::PixelFormat F);
int PaletteLimit(::PixelFormat F);
// Converts to the storage of F, keeping an indexed source's palette when it fits.
QImage ConvertForFormat(const QImage& Source, ::PixelFormat F);
// The pixel format a decoded picture reports.
::PixelFormat DecodedPixelFormat(const QImage& Image, GdipCodecs::TImageKind Kind, const QByteArray& Data);

} // namespace GdipImage

struct TGPImage::TLockState {
    TGPRect Rect;
    ImageLockMode Flags = 0;
    ::PixelFormat Format = 0;
    bool Direct = false; // Scan0 points into the bitmap itself
    QImage Buffer;       // converted pixels when not direct
    QByteArray Packed;   // 4bpp and 1555 data packed by hand
    void* UserScan0 = nullptr;
    int32_t UserStride = 0;
};

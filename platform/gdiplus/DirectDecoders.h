// Pictures decoded straight through their libraries where Qt's readers leave part of the picture
// unwritten: a 16-bit RGB PNG with a transparent colour (Qt's reader writes no alpha for it) and a TIFF
// that keeps its colour samples in planes of their own (Qt's reader writes only the first plane's
// share of 16-bit pixels). Both give every pixel of the file or nothing.
#pragma once

#include <QByteArray>
#include <QImage>

namespace GdipCodecs {

// The whole picture through libpng as Format_RGBA64, the transparent colour made transparent; a null
// image for a damaged or cut-off file, or one whose pixels would need more than MaxBytes.
QImage DecodePngDirect(const QByteArray& Data, int64_t MaxBytes);

// Whether directory Frame of a TIFF keeps more than one sample a pixel in separate planes.
bool TiffNeedsDirectDecode(const QByteArray& Data, int Frame);
// Directory Frame through libtiff's RGBA reader as Format_ARGB32, with the resolution the file gives
// (0 when it gives none); a null image for a damaged or cut-off file, or one whose pixels would need
// more than MaxBytes.
QImage DecodeTiffDirect(const QByteArray& Data, int Frame, int64_t MaxBytes, double& DpiX, double& DpiY);

} // namespace GdipCodecs

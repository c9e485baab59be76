// Services the picture effects and the picture dialog share: the strength routines of the simple
// effects, the colour range of the transparency effect and the fitted preview of a bitmap.
#pragma once

#include "platform/gdiplus/GdiPlusColors.h"

#include <QRect>

#include <cstdint>

class QPainter;
class TGPBitmap;
class TGPImageAttributes;

// The argument ApplyStrengthFilter passes to the routine of Code (1 to 14) for a strength in percent:
// the routine's range m scaled to m * Strength div 100, the strength taken into 0 .. 200 %, plus the offsets
// of the ripple, triangle, posterize and solarise routines. 0 for any other code.
int32_t StrengthFilterArgument(uint8_t Code, int32_t Strength);

// Runs the routine of Code (1 sepia grey, 2 sepia colour, 3 relief, 4 split blur, 5 Gaussian blur,
// 6 grey noise, 7 colour noise, 8 mosaic, 9 triangle, 10 triangle ripple, 11 saw-tooth ripple,
// 12 random ripple, 13 posterize, 14 solarise) on Bitmap in place and returns Bitmap. Any other
// code, or no bitmap, leaves it alone.
TGPBitmap* ApplyStrengthFilter(uint8_t Code, TGPBitmap* Bitmap, int32_t Strength);

// The colours around Color within Tolerance per channel, cut to 0..255, opaque. A tolerance of 0 or
// less gives Color itself (with its alpha) for both.
void ColorToleranceRange(ARGB Color, int32_t Tolerance, ARGB& Low, ARGB& High);

// Paints Bitmap fitted into the client rectangle ClientRect of a widget through Canvas (the
// painter of the widget's paint event): centred with its aspect kept, on the checkerboard that shows
// through transparent parts, the rest white. ImageAttributes may be null. Without a bitmap it writes
// "Kein Bild verfügbar!" in red and gives False.
bool PaintPreviewPicture(QPainter& Canvas, const QRect& ClientRect, TGPBitmap* Bitmap,
                         const TGPImageAttributes* ImageAttributes);
// The same, with the client size divided by the bitmap size (1 and 1 without a bitmap).
bool PaintPreviewPicture(QPainter& Canvas, const QRect& ClientRect, TGPBitmap* Bitmap, double& FactorX,
                         double& FactorY, const TGPImageAttributes* ImageAttributes);
// The same, with the rectangle the bitmap was drawn into (ClientRect without a bitmap).
bool PaintPreviewPicture(QPainter& Canvas, const QRect& ClientRect, TGPBitmap* Bitmap, QRect& DrawnRect,
                         const TGPImageAttributes* ImageAttributes);

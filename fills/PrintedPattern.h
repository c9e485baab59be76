// A pattern printed as one picture at the printer's resolution, at most PrintedPatternDpi.
//
// On a printer or a PDF file every element of a pattern is a figure of its own, every gradient of an
// element its own shading or picture, and a sheet repeats the pattern on every label. Painted once
// into a picture instead, the labels that show the same pattern over the same area at the same scale
// share that picture, which the file then holds once (Qt writes a picture of one cache key once). The
// picture lies on whole pixels of its own: a label's pattern moves by less than one of them (1/300
// inch), which paper does not show.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

class QPaintDevice;
class TMyGraphics;

// Pictures above this many pixels are not made: the pattern is printed figure by figure.
inline constexpr int64_t MaxPrintedPatternPixels = 16 * 1024 * 1024;

// The finest a pattern's picture is made: a printer of more dots a inch gets it enlarged. Elements a
// tenth of a millimetre apart stay apart, and a sheet's picture takes a quarter of the time, memory
// and file bytes it would at 600 dpi.
inline constexpr int PrintedPatternDpi = 300;

// Prints on Target the pattern that Paint draws over Area (world coordinates of Target) as one
// picture, and true; false, with nothing drawn, unless Target draws on a printer at full opacity and
// blending. Settings are the bytes that fix the picture besides
// the area and scale (the pattern's record); a picture made for the same settings, area and scale on
// the same printer is laid again without Paint, unless the paint that made it drew random numbers.
bool PrintPatternPicture(TMyGraphics* Target, const TGPRectF& Area, const QByteArray& Settings,
                         const std::function<void(TMyGraphics* Picture)>& Paint);

// Whether Device is a picture PrintPatternPicture is painting on this thread: what is drawn there is
// printed, with a printer's budget of time (PaintCost.h).
bool PaintsPrintedPicture(const QPaintDevice* Device);

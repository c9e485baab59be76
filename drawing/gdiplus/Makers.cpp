/*
 * Converts a platform colour to ARGB, testing the markers before masking, which would turn
 * 0x10FFFFFF into white.
 */
#include "drawing/gdiplus/Makers.h"

ARGB ColorToARGB(TColor Color)
{
    if (Color == clTransparentMarker || Color == clNone || Color == clDefault)
        return 0;
    const TColor Rgb = (Color & 0x80000000u) != 0 ? ColorToRGB(Color) : Color;
    return RGBToARGB(255, Rgb & 0x00FFFFFFu);
}

// The 8 x 8 bit patterns of the hatch styles.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QImage>

#include <cstdint>

namespace HatchPatterns {

// Row Y of the pattern of Style; bit 7 is column 0. A set bit is painted in the fore colour.
// Styles outside HatchStyleMin..HatchStyleMax give an empty row.
uint8_t Row(HatchStyle Style, int Y);
// True when pixel (X, Y) of the tile (any integers, the pattern repeats every 8) is fore colour.
bool IsFore(HatchStyle Style, int X, int Y);
// The 8 x 8 tile in the two colours, Format_ARGB32 (not premultiplied).
QImage Tile(HatchStyle Style, ARGB ForeColor, ARGB BackColor);

} // namespace HatchPatterns

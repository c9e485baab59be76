// Filling of large outlines on raster devices in pieces: Qt's raster engine slows down far more
// than in proportion on outlines of tens of thousands of elements (a block of glyph-outline text),
// and the same small figures (the letters) come back again and again.
#pragma once

#include <QPainterPath>
#include <QRgb>

#include <cstddef>
#include <functional>
#include <optional>

class QPainter;

// Fills Area (in the painter's world coordinates) through FillPart, piece by piece, where that gives
// the pixels of the whole: the outline is cut into groups of figures whose device pixels touch no
// other group. With a solid Color and a painter that blends (source-over), small groups are drawn
// from a cache of coverage masks keyed by their device shape, placed to a quarter of a pixel.
// False when the outline is not worth cutting (fewer than MinElements elements, or one group) or
// the device is no raster; the caller fills it whole. Glyph outlines are worth cutting at any size:
// their groups come back from the cache, and Qt hands every fill of more than a few dozen spans to
// its worker threads, which costs more than the few letters of a label take to fill.
inline constexpr int PiecesMinElements = 1000;
bool FillAreaInPieces(QPainter& Painter, const QPainterPath& Area,
                      const std::function<void(const QPainterPath&)>& FillPart, std::optional<QRgb> Color,
                      int MinElements = PiecesMinElements);

// The mask cache is shared by all threads and kept under a fixed size.
size_t FigureMaskCacheBytes();
void ClearFigureMaskCache();

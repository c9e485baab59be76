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
// False when the outline is not worth cutting or the device is no raster; the caller fills it whole.
bool FillAreaInPieces(QPainter& Painter, const QPainterPath& Area,
                      const std::function<void(const QPainterPath&)>& FillPart, std::optional<QRgb> Color);

// The mask cache is shared by all threads and kept under a fixed size.
size_t FigureMaskCacheBytes();
void ClearFigureMaskCache();

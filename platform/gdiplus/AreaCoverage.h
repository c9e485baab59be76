// Outlines of many overlapping figures filled in a solid colour on raster images, straight into
// coverage. Qt's raster engine keeps the cells of each scanline in a sorted list, so an outline of
// thousands of figures over one another (a dashed zig-zag whose teeth run across each other's
// dashes) costs it time that grows with the square of the figures a scanline meets. Here every
// edge adds its signed area to the cells of a band of rows and one pass along each row sums them:
// time in proportion to the edges' length and the pixels covered. The coverage is the raster
// engine's own measure (the area of each pixel inside the outline by its fill rule, a winding
// number beyond one counting once), so the pixels agree with the painter's fill to a level of
// shading. Printers, metafiles, widgets and every brush but a solid colour never come here.
#pragma once

#include <QRectF>
#include <QRgb>

#include <optional>

class QPainter;
class QPainterPath;

// Fills Area (the painter's world coordinates) in Color and returns true, or returns false without
// drawing where the painter must fill it itself (see CoverageTarget in GlyphMasks.h: no raster
// image, a clip other than an upright rectangle, another composition, no anti-aliasing; also a
// perspective transform or a coordinate that is not finite). ClipRect is the painter's clip in its
// device coordinates where it is known to be an upright rectangle.
bool FillAreaCoverage(QPainter& Painter, const QPainterPath& Area, QRgb Color,
                      const std::optional<QRectF>& ClipRect = std::nullopt);

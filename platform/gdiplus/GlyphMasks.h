// Plain text on raster devices from cached glyph coverage masks, the way a text engine's glyph
// cache draws: a path made of glyphs (GlyphRun.h) filled in a solid colour on an image or a
// widget has each glyph's anti-aliased coverage taken from a cache keyed by the glyph's shape, the
// linear part of its device transform (to 1/4096) and its place within a pixel (to a quarter
// pixel, so edges lie within 1/8 pixel of the outline fill). The coverages of one fill are added
// before the colour is laid down once, so letters sharing a pixel give the pixel the outline fill
// would give it. Printers, metafiles, pens, gradients, textures and hatches never come here.
#pragma once

#include <QRect>
#include <QRectF>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QImage;
class QLineF;
class QPointF;
class QTransform;
class QPainter;
class QPainterPath;
class QPen;
class TGPGraphics;
class TGPBrush;
class TGPGraphicsPath;

// Draws Path with Brush from glyph masks and returns true, or returns false without drawing
// when it cannot (a path not made of glyphs, a brush other than a valid solid colour, a device
// other than raster, no anti-aliasing, a composition other than source-over, a perspective or
// scaled view); the caller then fills the outline. Glyphs too large for a mask (over 256 device
// pixels) are filled as outlines within the call.
bool FillGlyphMasks(TGPGraphics& Graphics, const TGPBrush* Brush, const TGPGraphicsPath& Path);

// The mask cache is shared by all threads, kept under its byte limit by dropping the masks
// used longest ago.
size_t GlyphMaskCacheBytes();
size_t GlyphMaskCacheLimit();
// The default is 16 MB; a smaller limit drops masks at once.
void SetGlyphMaskCacheLimit(size_t Bytes);
void ClearGlyphMaskCache();
// Whether fills may blend with the processor's widest vectors where it has them; off, they take
// the narrower ones every x86-64 processor has (for tests that compare the two).
void SetGlyphMaskWideBlend(bool Allowed);

// Outlines filled or stroked in a solid colour on raster images are drawn from cached coverage
// masks, as glyphs are: the outlines that come back unchanged but for where they stand (the frame of
// every label of a sheet, drawn in the same field coordinates) are rasterised once. A mask is keyed
// by the outline's points, the pen (when Pen is given, Area is stroked with it; otherwise filled by
// its fill rule), the linear part of the device transform and the place within a pixel to a quarter
// pixel, so that an edge lies within an eighth of a pixel of the painter's own and the same outline
// at the same place always gives the same pixels, whatever was drawn before. Returns false without
// drawing where it does not apply (no raster image, a clip other than a rectangle, another
// composition, no anti-aliasing, an outline too large); the caller then draws as usual. The cache
// is shared by all threads.
bool DrawOutlineMask(QPainter& Painter, const QPainterPath& Area, const QPen* Pen, QRgb Color,
                     const std::optional<QRectF>& ClipRect = std::nullopt);
// DrawOutlineMask filling the rectangle of corners A and B (opposite each other), as its outline
// (A, then along x to B's x, B, back along x, A) would be filled by the odd-even rule, without that
// outline: a table fills its cells by the thousand.
bool FillRectMask(QPainter& Painter, const QPointF& A, const QPointF& B, QRgb Color,
                  const std::optional<QRectF>& ClipRect = std::nullopt);

// A raster image a solid fill may lay coverage on directly, with the device pixels the painter's
// clip leaves (Clip) and whether the image is plain ARGB32 (not premultiplied); nullopt where the
// painter must draw itself (no image, a clip other than an upright rectangle, another composition,
// no anti-aliasing, opacity). ClipRect is the clip in the painter's device coordinates, where known.
struct TCoverageTarget {
    QImage* Image = nullptr;
    QRect Clip;
    bool Plain = false;
};
std::optional<TCoverageTarget> CoverageTarget(QPainter& Painter, const std::optional<QRectF>& ClipRect);
// As CoverageTarget, anti-aliased or not: for drawing that makes its own coverage as the painter's
// render hints would.
std::optional<TCoverageTarget> RasterTarget(QPainter& Painter, const std::optional<QRectF>& ClipRect);
// Lays Color through the N coverages Cov (0..255) onto the pixels Line as the raster engine blends
// a solid fill; Plain: the pixels are ARGB32, not premultiplied.
void BlendCoverageRun(QRgb* Line, const uint8_t* Cov, int N, QRgb Color, bool Plain);
// As BlendCoverageRun with a colour for each pixel: the N opaque colours Colors.
void BlendColorsRun(QRgb* Line, const uint8_t* Cov, const QRgb* Colors, int N, bool Plain);
// The colours of a linear gradient over the device: the pixel whose centre lies at (X + 0.5, Y + 0.5)
// takes the entry for position T = T0 + TX * X + TY * Y of Colors (straight ARGB from position 0 to 1,
// one entry a step of 1 / (size - 1)); the entries repeat beyond, every other period backwards when
// Mirror is set.
struct TMaskRamp {
    double T0 = 0, TX = 0, TY = 0;
    bool Mirror = false;
    std::vector<QRgb> Colors;
};
// DrawOutlineMask filling Area with the colours of Ramp: the colours laid through the cached mask by
// DrawOutlineMaskOn on the painter's raster image.
bool DrawOutlineMaskRamp(QPainter& Painter, const QPainterPath& Area, const TMaskRamp& Ramp,
                         const std::optional<QRectF>& ClipRect = std::nullopt);
size_t OutlineMaskCacheBytes();
void ClearOutlineMaskCache();
// Whether polygons of up to five straight lines that are alike within their pixels share one mask
// (the default); off, each has its own, and hairlines are drawn by the painter, for tests that
// compare the two.
void SetOutlineMasksShared(bool Shared);
// Draws Line (painter coordinates) with the cosmetic pen Pen of width 1 in Color from a cached mask of
// the painter's own stroke and returns true: lines alike on the painter's grid of 1/64 pixel but for
// whole pixels (a table's rules) share one mask, and the pixels are those the painter gives each. Returns
// false without drawing where it does not apply (no raster image, a clip other than a rectangle, another
// transform than an upright scale, an end outside the image, plain ARGB paper that is not opaque) and
// for a line met for the first time, whose mask is made when it comes again.
bool DrawHairlineMask(QPainter& Painter, const QLineF& Line, const QPen& Pen, QRgb Color,
                      const std::optional<QRectF>& ClipRect = std::nullopt);

// What a masked outline lays down: one colour, or the colours a brush gives the device's pixels,
// asked for once per outline for the rectangle of device pixels it touches, premultiplied.
struct TMaskPaint {
    QRgb Color = 0;
    std::function<QImage(const QRect&)> Colors;
};

// Draws Area (stroked with Pen when given) on Image, where ToImage maps it, from the cached masks as
// DrawOutlineMask does, anti-aliased and blended over what is there: within the whole pixels of
// ClipRect and, where ClipArea is given (in Image's pixels, filled by its fill rule), within that
// outline, its edge taken from its own mask as the painter takes a clip's. A clip outline is keyed to
// 1/256 pixel. Returns false without drawing where an outline has no mask.
bool DrawOutlineMaskOn(QImage& Image, const QTransform& ToImage, const QPainterPath& Area, const QPen* Pen,
                       const TMaskPaint& Paint, const QRect& ClipRect, const QPainterPath* ClipArea = nullptr);

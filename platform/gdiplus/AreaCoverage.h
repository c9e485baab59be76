// Areas laid on raster images straight from their anti-aliased coverage, in the calling thread.
//
// Qt's raster engine keeps the cells of each scanline in a sorted list, so an outline of thousands
// of figures over one another (a dashed zig-zag whose teeth run across each other's dashes) costs it
// time that grows with the square of the figures a scanline meets; and it hands every fill of more
// than a few dozen spans to its worker threads and blends a picture brush span by span, so many
// small figures each with its own rendered picture (the path gradients of a scattered star pattern)
// cost it far more than the pixels they cover. Here every edge adds its signed area to the cells of
// a band of rows and one pass along each row sums them: time in proportion to the edges' length and
// the pixels covered. The coverage is the raster engine's own measure (points kept to 1/64 pixel,
// curves cut as it cuts them, the area of each pixel inside the outline by its fill rule, a winding
// number beyond one counting once), so the pixels agree with the painter's fill to a level of
// shading. Printers, metafiles, widgets and brushes other than a solid colour or a rendered picture
// never come here.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <optional>

class QImage;
class QPainter;
class QPainterPath;
class QPen;
class QTransform;

// Fills Area (the painter's world coordinates) in Color and returns true, or returns false without
// drawing where the painter must fill it itself (see CoverageTarget in GlyphMasks.h: no raster
// image, a clip other than an upright rectangle, another composition, no anti-aliasing; also a
// perspective transform or a coordinate that is not finite). ClipRect is the painter's clip in its
// device coordinates where it is known to be an upright rectangle.
bool FillAreaCoverage(QPainter& Painter, const QPainterPath& Area, QRgb Color,
                      const std::optional<QRectF>& ClipRect = std::nullopt);

// Blends Source (Format_ARGB32_Premultiplied, its pixel (0, 0) at device pixel SourceOrigin) source-over
// onto Target within Area (device coordinates, by its fill rule, anti-aliased by its coverage) and
// within Clip. Pixels Source does not hold are left as they are. False, drawing nothing, for targets
// other than Format_ARGB32_Premultiplied, Format_ARGB32 and Format_RGB32, and for areas without
// finite coordinates or beyond a billion pixels.
bool BlendThroughArea(QImage& Target, const QRect& Clip, const QImage& Source, const QPoint& SourceOrigin,
                      const QPainterPath& Area);

// Writes the coverage of Area (its points mapped by ToPixels, an affine transform) by its fill rule into
// the W x H bytes of Mask (Stride bytes a row), in the calling thread: the painter's fill of Area on an
// 8-bit alpha picture to a level of shading. Pixels Area does not reach keep their value. False,
// writing nothing, where a point is not finite.
bool AreaCoverageMask(const QPainterPath& Area, const QTransform& ToPixels, uint8_t* Mask, qsizetype Stride, int W,
                      int H);

// Hands the runs of device pixels that the raster engine's fill of Area (its points mapped by ToDevice,
// an affine transform) without anti-aliasing takes within Clip to Span(Y, X, Count), in the calling
// thread and row by row from the top: a pixel is taken where its centre lies inside by the area's fill
// rule, the points kept to 1/64 pixel and the crossings to 1/65536 as the engine keeps them, so that
// outlines of lines take the painter's pixels exactly (curves are made lines as SumCoverage makes
// them, which may differ from the painter by a pixel at their edge). False, handing nothing, where a
// point or Clip lies 16384 pixels or more from the origin or is not finite.
bool AliasedAreaSpans(const QPainterPath& Area, const QTransform& ToDevice, const QRect& Clip,
                      const std::function<void(int Y, int X, int Count)>& Span);

// As AliasedAreaSpans for a stroke of Path with Pen (the pen's width in the units of Path, ToDevice the
// painter's transform): the pixels the painter's strokePath takes without anti-aliasing, found by the
// engine's own rules (a path of one line by its line rule, any other by filling the stroke's outline).
// False, handing nothing, where the painter would draw it otherwise: a cosmetic pen, one a pixel wide
// or less on the device, dashes, a transform that turns, a single line that runs neither across nor
// down, or what AliasedAreaSpans refuses.
bool AliasedStrokeSpans(const QPainterPath& Path, const QPen& Pen, const QTransform& ToDevice, const QRect& Clip,
                        const std::function<void(int Y, int X, int Count)>& Span);

// The clip of Painter as whole device pixels when blending by hand can keep to it: the device when it
// clips nothing, ClipRect (the painter's clip where it is an upright rectangle, in device pixels)
// rounded as the raster engine rounds it, nullopt for any other clip.
std::optional<QRect> RasterClipRect(const QPainter& Painter, const std::optional<QRectF>& ClipRect);

// Qt's multiplication of the four channels of X by A / 255.
inline uint32_t CoverageByteMul(uint32_t X, uint32_t A)
{
    uint32_t t = (X & 0xff00ff) * A;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    X = ((X >> 8) & 0xff00ff) * A;
    X = X + ((X >> 8) & 0xff00ff) + 0x800080;
    X &= 0xff00ff00;
    return X | t;
}

// A premultiplied pixel Src at coverage Cov (0 to 255) laid over Dst as the raster engine blends it.
// Plain: Dst is ARGB32, not premultiplied.
inline QRgb CoverageBlendPixel(QRgb Dst, QRgb Src, uint32_t Cov, bool Plain)
{
    const QRgb s = Cov == 255 ? Src : CoverageByteMul(Src, Cov);
    const uint32_t rest = 255 - qAlpha(s);
    if (rest == 0)
        return s;
    if (qAlpha(Dst) == 255) // opaque paper: the same in both forms, and stays opaque
        return (s + CoverageByteMul(Dst, rest)) | 0xff000000;
    if (Plain)
        return qUnpremultiply(s + CoverageByteMul(qPremultiply(Dst), rest));
    return s + CoverageByteMul(Dst, rest);
}

// Glyphs a path is made of, told to the painter: a path of glyph outlines can carry, beside its
// points, which glyph stands where (GlyphPlacements of TGPGraphicsPath), so that a plain fill on a
// raster device draws each letter from a cached coverage mask instead of filling the outline
// again. The points stay the whole truth: anything that cannot use the glyphs fills the points.
#pragma once

#include "platform/gdi/FontFace.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The font glyph an outline shows: a device that keeps text (printer, PDF file) can draw it as
// text. Place maps the raw font's glyph space onto the outline's units.
struct TGPGlyphSource {
    std::shared_ptr<const TThreadRawFont> Font; // never null
    quint32 Index = 0;
    QTransform Place;
};

// A glyph outline as a path holds it: points, point types and the tight bounds of its curves. A
// path can then keep the glyph by its placement alone and make the points when they are asked for.
struct TGPGlyphPoints {
    std::vector<TGPPointF> Points;
    std::vector<uint8_t> Types;
    TGPRectF Bounds;
};

// One glyph's outline in its own units, made once per font, size and character by the text layer
// and never changed after. Its id tells it apart from every other shape of the process, also
// after it is freed, so coverage masks can be keyed by it.
class TGPGlyphShape {
public:
    // Points: the number of path points the outline takes (a path split at its glyphs needs it);
    // Source: the font glyph, where the font layer can name it.
    explicit TGPGlyphShape(const QPainterPath& Outline, int32_t Points = 0,
                           std::optional<TGPGlyphSource> Source = std::nullopt);
    TGPGlyphShape(const TGPGlyphShape&) = delete;
    TGPGlyphShape& operator=(const TGPGlyphShape&) = delete;

    uint64_t Id() const { return FId; }
    const QPainterPath& Outline() const { return FOutline; }
    // Bounds of the outline's control points (they hold the curves).
    const QRectF& Bounds() const { return FBounds; }
    int32_t Points() const { return FPoints; }
    const std::optional<TGPGlyphSource>& Source() const { return FSource; }
    // The outline's path points, where its maker gave them; set before the shape is shared.
    const TGPGlyphPoints* PathPoints() const { return FPathPoints.get(); }
    void SetPathPoints(std::unique_ptr<const TGPGlyphPoints> Points);
    // How the path points' figures go with markers, walked once when the points are given: whether
    // every point after a marker starts a figure, and whether the last point leaves a marker, for a walk
    // that begins after a marker (AfterMarker) or after none. False without path points.
    bool MarkersStartFigures(bool AfterMarker, bool& EndsAfterMarker) const
    {
        EndsAfterMarker = FMarkerEnds[AfterMarker];
        return FPathPoints && FMarkersStart[AfterMarker];
    }

private:
    uint64_t FId;
    QPainterPath FOutline;
    QRectF FBounds;
    int32_t FPoints;
    std::optional<TGPGlyphSource> FSource;
    std::unique_ptr<const TGPGlyphPoints> FPathPoints;
    bool FMarkersStart[2] = {false, false}; // by AfterMarker at the first point
    bool FMarkerEnds[2] = {false, false};
};

// A glyph placed in a path: the path's points of this glyph are Shape's outline mapped by
// (M11, M12, M21, M22, DX, DY), points as row vectors (x' = M11 x + M21 y + DX).
struct TGPGlyphPlacement {
    std::shared_ptr<const TGPGlyphShape> Shape;
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1, DX = 0, DY = 0;

    QTransform ToQTransform() const { return QTransform(M11, M12, M21, M22, DX, DY); }
    void SetQTransform(const QTransform& T)
    {
        M11 = T.m11();
        M12 = T.m12();
        M21 = T.m21();
        M22 = T.m22();
        DX = T.dx();
        DY = T.dy();
    }
};

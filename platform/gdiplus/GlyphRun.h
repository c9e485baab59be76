// Glyphs a path is made of, told to the painter: a path of glyph outlines can carry, beside its
// points, which glyph stands where (GlyphPlacements of TGPGraphicsPath), so that a plain fill on a
// raster device draws each letter from a cached coverage mask instead of filling the outline
// again. The points stay the whole truth: anything that cannot use the glyphs fills the points.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <memory>

// One glyph's outline in its own units, made once per font, size and character by the text layer
// and never changed after. Its id tells it apart from every other shape of the process, also
// after it is freed, so coverage masks can be keyed by it.
class TGPGlyphShape {
public:
    explicit TGPGlyphShape(const QPainterPath& Outline);
    TGPGlyphShape(const TGPGlyphShape&) = delete;
    TGPGlyphShape& operator=(const TGPGlyphShape&) = delete;

    uint64_t Id() const { return FId; }
    const QPainterPath& Outline() const { return FOutline; }
    // Bounds of the outline's control points (they hold the curves).
    const QRectF& Bounds() const { return FBounds; }

private:
    uint64_t FId;
    QPainterPath FOutline;
    QRectF FBounds;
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

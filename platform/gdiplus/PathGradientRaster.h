// Triangle rasteriser of path gradients: a fan of triangles from the centre point to
// every boundary segment, colours interpolated across each triangle.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QImage>
#include <QPointF>

#include <array>
#include <vector>

namespace PathGradientRaster {

// One closed boundary in image pixel coordinates, with a surround colour per point.
// Inner, when not empty, has one point per Outer point: the boundary scaled by the focus
// scales towards the centre; everything inside it carries the centre colour.
struct TFigure {
    QPointF Center;
    std::vector<QPointF> Outer;
    std::vector<ARGB> Colors;
    std::vector<QPointF> Inner;
};

// Colour by the gradient position T (0 at the boundary, 1 at the centre), sampled.
constexpr int RampSize = 1024;

struct TScene {
    ARGB CenterColor = 0;
    // How far (pixels) a triangle reaches beyond its edges.
    double Reach = 1.0;
    std::vector<TFigure> Figures;
    // When set, the colour depends on T alone (preset colours or one surround colour):
    // Ramp[i] is the premultiplied colour at T = i / (RampSize - 1).
    bool RampOnly = false;
    std::array<uint32_t, RampSize> Ramp{};
    // Otherwise: Factor[i] is the share of the centre colour at T = i / (RampSize - 1).
    std::array<float, RampSize> Factor{};
    // The share of the centre colour is T itself (no blend set): no table look-up per pixel.
    bool LinearFactor = false;
    // Every colour of the scene is opaque: no alpha to compute or multiply in.
    bool Opaque = false;
};

// Paints Scene into Target (Format_ARGB32_Premultiplied); pixels no triangle reaches are
// left as they are. Pixel centres up to Reach outside a triangle are painted too, so
// anti-aliased edges of the filled area find a colour.
void Render(QImage& Target, const TScene& Scene);

} // namespace PathGradientRaster

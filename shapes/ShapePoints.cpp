// Point functions and unit-step lines.
#include "shapes/ShapePoints.h"

#include "shapes/ShapeParts.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A segment longer than this many units is sampled at as many steps, not more: a broken text path
// must not make millions of points.
constexpr double MaxSteps = 100000;

} // namespace

TGPPointF MidPointF(const TGPPointF& A, const TGPPointF& B)
{
    return TGPPointF{float((double(A.X) + B.X) / 2), float((double(A.Y) + B.Y) / 2)};
}

TGPPointF PartMidPoint(const TGPPolyBasisPart* Part) { return MidPointF(Part->Ps(), Part->Pe()); }

TGPPointF LerpPointF(float X1, float Y1, float X2, float Y2, float T)
{
    return TGPPointF{float(X1 + (double(X2) - X1) * T), float(Y1 + (double(Y2) - Y1) * T)};
}

TGPPointF CornerArcPointF(float X, float Y, float DX, float DY, float Angle)
{
    const double a = double(Angle) * 0.017453292519943295;
    return TGPPointF{float(double(X) + DX + double(DY) * std::sin(a)), float(double(Y) + DY - double(DY) * std::cos(a))};
}

QString GetShapeFormName(TGPExtShapeForm) { return QString(); }

void AddSteppedLine(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2)
{
    std::vector<TGPPointF> pts;
    // A coordinate that is not finite gives no steps rather than a count from NaN.
    const auto steps = [](double len) { return std::isfinite(len) ? std::min(std::floor(len), MaxSteps) : 0.0; };
    const float dxs = X2 - X1;
    if (dxs != 0) {
        const double len = std::abs(double(dxs));
        const double step = dxs > 0 ? 1.0 : -1.0;
        const double dy = (double(Y2) - Y1) / len;
        const double n = steps(len);
        pts.reserve(size_t(n) + 1);
        for (double i = 0; i <= n; ++i)
            pts.push_back(TGPPointF{float(X1 + step * i), float(Y1 + dy * i)});
    } else {
        const double len = std::abs(double(Y2) - Y1);
        const double step = Y2 > Y1 ? 1.0 : -1.0;
        const double n = steps(len);
        pts.reserve(size_t(n) + 1);
        for (double i = 0; i <= n; ++i)
            pts.push_back(TGPPointF{X1, float(Y1 + step * i)});
    }
    Path->AddLines(pts.data(), int32_t(pts.size()));
}

void AddSteppedLines(TGPGraphicsPath* Path, const TGPPointF* Points, int32_t Count, bool Close)
{
    for (int32_t i = 0; i + 1 < Count; ++i)
        AddSteppedLine(Path, Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y);
    if (Close && Count > 2)
        AddSteppedLine(Path, Points[Count - 1].X, Points[Count - 1].Y, Points[0].X, Points[0].Y);
}

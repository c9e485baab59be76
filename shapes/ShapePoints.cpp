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

namespace {

// Widens [Lo, Hi] by the cubic P0..P3 in one axis, at the parameters where its derivative is 0.
void WidenByCubic(double P0, double P1, double P2, double P3, double& Lo, double& Hi)
{
    const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * P0 + 3 * u * u * t * P1 + 3 * u * t * t * P2 + t * t * t * P3;
    };
    const auto widen = [&](double t) {
        if (t > 0 && t < 1) {
            const double v = at(t);
            Lo = std::min(Lo, v);
            Hi = std::max(Hi, v);
        }
    };
    // Derivative / 3: a t^2 + b t + c.
    const double a = -P0 + 3 * P1 - 3 * P2 + P3;
    const double b = 2 * (P0 - 2 * P1 + P2);
    const double c = P1 - P0;
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            widen(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return;
    const double root = std::sqrt(disc);
    widen((-b + root) / (2 * a));
    widen((-b - root) / (2 * a));
}

} // namespace

TGPRectF ExactPathBounds(const TGPGraphicsPath* Path)
{
    if (!Path)
        return TGPRectF{};
    const std::vector<TGPPointF>& pts = Path->Points();
    const std::vector<uint8_t>& types = Path->Types();
    const size_t n = std::min(pts.size(), types.size());
    if (n == 0)
        return TGPRectF{};
    double minX = pts[0].X, maxX = pts[0].X, minY = pts[0].Y, maxY = pts[0].Y;
    const auto take = [&](const TGPPointF& p) {
        minX = std::min(minX, double(p.X));
        maxX = std::max(maxX, double(p.X));
        minY = std::min(minY, double(p.Y));
        maxY = std::max(maxY, double(p.Y));
    };
    for (size_t i = 0; i < n; ++i) {
        // A Bézier segment is the point before it and three points: its two control points count
        // only through the turns of the curve.
        if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeBezier && i > 0 && i + 2 < n) {
            const TGPPointF &p0 = pts[i - 1], &p1 = pts[i], &p2 = pts[i + 1], &p3 = pts[i + 2];
            WidenByCubic(p0.X, p1.X, p2.X, p3.X, minX, maxX);
            WidenByCubic(p0.Y, p1.Y, p2.Y, p3.Y, minY, maxY);
            take(p3);
            i += 2;
        } else {
            take(pts[i]);
        }
    }
    return TGPRectF{float(minX), float(minY), float(maxX - minX), float(maxY - minY)};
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

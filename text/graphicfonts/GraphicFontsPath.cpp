// Graphic-font text along a path: the text is laid out as one straight line, and its characters are
// then put on the flattened path at their straight-line distances. A character whose turned picture
// would overlap the one placed before it moves on along the path in steps of 0.1.
#include "drawing/gdiplus/GeometryHelpers.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "text/graphicfonts/GraphicFonts.h"

#include <array>
#include <cmath>
#include <numbers>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

using TQuad = std::array<TGPPointF, 4>;

// Separating-axis test of two convex quadrilaterals; touching edges do not count as overlap.
bool QuadsOverlap(const TQuad& A, const TQuad& B)
{
    for (const TQuad* q : {&A, &B}) {
        for (int i = 0; i < 4; ++i) {
            const TGPPointF& p0 = (*q)[size_t(i)];
            const TGPPointF& p1 = (*q)[size_t((i + 1) % 4)];
            const double nx = -(double(p1.Y) - p0.Y), ny = double(p1.X) - p0.X;
            if (nx == 0 && ny == 0)
                continue;
            double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
            for (const TGPPointF& p : A) {
                const double d = p.X * nx + p.Y * ny;
                minA = std::min(minA, d);
                maxA = std::max(maxA, d);
            }
            for (const TGPPointF& p : B) {
                const double d = p.X * nx + p.Y * ny;
                minB = std::min(minB, d);
                maxB = std::max(maxB, d);
            }
            const double eps = 1e-6 * std::max(1.0, std::hypot(nx, ny));
            if (maxA <= minB + eps || maxB <= minA + eps)
                return false;
        }
    }
    return true;
}

TQuad RectQuad(const TGPRectF& R)
{
    return {TGPPointF{R.X, R.Y}, TGPPointF{R.X + R.Width, R.Y}, TGPPointF{R.X + R.Width, R.Y + R.Height},
            TGPPointF{R.X, R.Y + R.Height}};
}

class TPathWalker {
public:
    TPathWalker(const TGPGraphicsPath* Path, bool RotateChars) : FRotateChars(RotateChars)
    {
        TGPGraphicsPath flat(*Path);
        flat.Flatten(nullptr, 0.1f);
        const int32_t count = flat.GetPointCount();
        FPoints.resize(size_t(std::max(count, 0)));
        if (count > 0 && flat.GetPathPoints(FPoints.data(), count) != Ok)
            FPoints.clear();
        FCum.push_back(0);
        for (size_t i = 1; i < FPoints.size(); ++i)
            FCum.push_back(FCum.back() + PointDistance(FPoints[i - 1], FPoints[i]));
    }

    double Length() const { return FCum.back(); }
    int32_t SegmentCount() const { return int32_t(FPoints.size()) - 1; }

    // The segment holding S, searched from Seg in the walking direction; -1 when there is none.
    int32_t SegmentAt(double S, int32_t Seg, bool Forward) const
    {
        if (Forward) {
            for (int32_t i = std::max(Seg, 0); i < SegmentCount(); ++i)
                if (S <= FCum[size_t(i) + 1])
                    return S >= FCum[size_t(i)] ? i : -1;
        } else {
            for (int32_t i = std::min(Seg, SegmentCount() - 1); i >= 0; --i)
                if (S >= FCum[size_t(i)])
                    return S <= FCum[size_t(i) + 1] ? i : -1;
        }
        return -1;
    }

    TGPPointF PointAt(double S, int32_t Seg, bool Forward) const
    {
        const TGPPointF& a = FPoints[size_t(Seg)];
        const TGPPointF& b = FPoints[size_t(Seg) + 1];
        const double len = FCum[size_t(Seg) + 1] - FCum[size_t(Seg)];
        if (len <= 0)
            return Forward ? b : a;
        const double t = (S - FCum[size_t(Seg)]) / len;
        return TGPPointF{float(a.X + (b.X - a.X) * t), float(a.Y + (b.Y - a.Y) * t)};
    }

    float AngleAt(int32_t Seg) const
    {
        if (!FRotateChars)
            return 0;
        return float(-(PointAngle(FPoints[size_t(Seg)], FPoints[size_t(Seg) + 1]) * 57.29577951308232));
    }

private:
    bool FRotateChars;
    std::vector<TGPPointF> FPoints;
    std::vector<double> FCum;
};

TQuad CharQuad(const TGraphicTextChar& Ch, const TGPPointF& Pos, float Angle)
{
    const double a = -double(Angle) * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    TQuad q = RectQuad(Ch.OutRect());
    for (auto& p : q)
        p = TGPPointF{float(p.X * c - p.Y * s + Pos.X), float(p.X * s + p.Y * c + Pos.Y)};
    return q;
}

struct TPlacer {
    TPlacer(const TPathWalker& AWalker, const TGPRectF& ATextRect, std::optional<TQuad> AOccupied, int32_t ASeg = 0)
        : Walker(AWalker), TextRect(ATextRect), Occupied(AOccupied), Seg(ASeg)
    {
    }
    const TPathWalker& Walker;
    const TGPRectF& TextRect;
    std::optional<TQuad> Occupied;
    int32_t Seg = 0;
    TGPPointF Point{};

    // Places Ch at distance S (moved on while it overlaps the last placed character); false when the
    // path ends first. S holds the final distance.
    bool Place(TGraphicTextChar& Ch, double& S, bool Forward)
    {
        while (true) {
            const int32_t seg = Walker.SegmentAt(S, Seg, Forward);
            if (seg < 0)
                return false;
            Seg = seg;
            Point = Walker.PointAt(S, seg, Forward);
            const float angle = Walker.AngleAt(seg);
            const TQuad candidate = CharQuad(Ch, Point, angle);
            if (Occupied && QuadsOverlap(candidate, *Occupied)) {
                S += Forward ? 0.1 : -0.1;
                continue;
            }
            Ch.MoveAndRotate(TextRect, Point, angle);
            Occupied = candidate;
            return true;
        }
    }
};

} // namespace

TGraphicTextChars TGraphicFont::CreateTextChars(const TGPGraphicsPath* Path, const TGPRectF& TextRect,
                                                const QString& Text, float Size, bool RotateChars,
                                                StringAlignment AlignmentH) const
{
    TGraphicTextChars chars;
    QString line = Text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    CreateLineChars(chars, 0, 0, line, Size, StringAlignmentNear);
    const int32_t n = int32_t(chars.size());
    if (n == 0)
        return chars;
    std::vector<double> x(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        x[size_t(k)] = chars[size_t(k)]->CenterX();
    const TPathWalker walker(Path, RotateChars);
    if (walker.SegmentCount() < 1) {
        chars.clear();
        return chars;
    }
    const double pathLength = walker.Length();
    auto half = [&chars](int32_t k) { return double(chars[size_t(k)]->HalfWidth()); };

    auto walkForward = [&](TPlacer& placer, int32_t from, double s) {
        int32_t k = from;
        for (; k < n; ++k) {
            if (!placer.Place(*chars[size_t(k)], s, true) || s > pathLength)
                break;
            if (k + 1 < n)
                s += x[size_t(k) + 1] - x[size_t(k)];
        }
        return k; // first unplaced
    };
    auto walkBackward = [&](TPlacer& placer, int32_t from, double s) {
        int32_t k = from;
        for (; k >= 0; --k) {
            if (!placer.Place(*chars[size_t(k)], s, false) || s <= 0)
                break;
            if (k > 0) {
                s -= x[size_t(k)] - x[size_t(k) - 1];
                if (s - half(k - 1) < 0) {
                    --k;
                    break;
                }
            }
        }
        return k; // last unplaced (-1: all placed)
    };

    if (AlignmentH == StringAlignmentNear) {
        TPlacer placer{walker, TextRect, RectQuad(TGPRectF{TextRect.X - 5, TextRect.Y, 5, TextRect.Height})};
        const int32_t end = walkForward(placer, 0, x[0]);
        chars.erase(chars.begin() + end, chars.end());
    } else if (AlignmentH == StringAlignmentFar) {
        TPlacer placer{walker, TextRect,
                       RectQuad(TGPRectF{TextRect.X + TextRect.Width, TextRect.Y, 5, TextRect.Height})};
        placer.Seg = walker.SegmentCount() - 1;
        const int32_t first = walkBackward(placer, n - 1, pathLength - half(n - 1));
        chars.erase(chars.begin(), chars.begin() + (first + 1));
    } else {
        const double d = pathLength / 2;
        const double f = (chars.back()->RightSide() - chars.front()->LeftSide()) / 2.0;
        int32_t m = 0;
        double w = half(0);
        for (int32_t i = 1; i < n; ++i) {
            const double delta = x[size_t(i)] - x[size_t(i) - 1];
            if (w + delta > f || w + half(i - 1) >= f) {
                m = i;
                break;
            }
            w += delta;
        }
        double r = half(n - 1);
        for (int32_t j = n - 2; j >= 0; --j) {
            const double delta = x[size_t(j) + 1] - x[size_t(j)];
            if (r + delta > f || half(j + 1) > f) {
                r += half(j + 1);
                break;
            }
            r += delta;
        }
        const int32_t dSeg = std::max(walker.SegmentAt(d, 0, true), 0);
        const double sm = d + f - r + half(m);
        TPlacer forward{walker, TextRect, std::nullopt, dSeg};
        const int32_t end = walkForward(forward, m, sm);
        int32_t first = m - 1;
        if (m > 0 && end > m) {
            TPlacer backward{walker, TextRect,
                             CharQuad(*chars[size_t(m)], TGPPointF{TextRect.X + chars[size_t(m)]->CenterX(),
                                                                   TextRect.Y + chars[size_t(m)]->CenterY()},
                                      chars[size_t(m)]->Rotate()),
                             walker.SegmentCount() - 1};
            first = walkBackward(backward, m - 1, sm - (x[size_t(m)] - x[size_t(m) - 1]));
        } else if (end <= m) {
            first = m - 1;
        }
        chars.erase(chars.begin() + std::max(end, m), chars.end());
        chars.erase(chars.begin(), chars.begin() + (first + 1));
    }
    return chars;
}

// Graphic-font text along a path: the text is laid out as one straight line, and its characters are
// then put on the flattened path at their straight-line distances. A character whose turned picture
// would overlap the one placed before it moves on along the path in steps of 0.1. Pictures whose cut
// lines make neighbours overlap on the straight line may overlap by as much along the path: only a
// bend that brings them closer pushes a character on.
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

// The picture rectangle of Ch turned and moved to Pos, less TrimLeft and TrimRight at its sides.
TQuad CharQuad(const TGraphicTextChar& Ch, const TGPPointF& Pos, float Angle, double TrimLeft = 0, double TrimRight = 0)
{
    const double a = -double(Angle) * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    TGPRectF rect = Ch.OutRect();
    const double left = std::min<double>(TrimLeft, rect.Width);
    const double right = std::min<double>(TrimRight, rect.Width - left);
    rect.X += float(left);
    rect.Width -= float(left + right);
    TQuad q = RectQuad(rect);
    for (auto& p : q)
        p = TGPPointF{float(p.X * c - p.Y * s + Pos.X), float(p.X * s + p.Y * c + Pos.Y)};
    return q;
}

struct TPlacer {
    TPlacer(const TPathWalker& AWalker, const TGPRectF& ATextRect, std::optional<TQuad> ABarrier, int32_t ASeg = 0)
        : Walker(AWalker), TextRect(ATextRect), Barrier(ABarrier), Seg(ASeg)
    {
    }
    const TPathWalker& Walker;
    const TGPRectF& TextRect;
    std::optional<TQuad> Barrier; // blocks the first character, until one is placed
    const TGraphicTextChar* Last = nullptr;
    TGPPointF LastPoint{};
    float LastAngle = 0;
    int32_t Seg = 0;
    TGPPointF Point{};

    void SetLast(const TGraphicTextChar& Ch, const TGPPointF& At, float Angle)
    {
        Last = &Ch;
        LastPoint = At;
        LastAngle = Angle;
    }

    // Places Ch at distance S (moved on while it overlaps the last placed character by more than
    // Overlap, their overlap on the straight line); false when the path ends first. S holds the final
    // distance.
    bool Place(TGraphicTextChar& Ch, double& S, bool Forward, double Overlap)
    {
        // Half the allowed overlap comes off each of the two facing sides, with a little to spare for
        // the rounding of the walk, so neighbours at their straight-line distance only touch.
        const double trim = Overlap > 0 ? Overlap / 2 + 0.01 : 0;
        while (true) {
            const int32_t seg = Walker.SegmentAt(S, Seg, Forward);
            if (seg < 0)
                return false;
            Seg = seg;
            Point = Walker.PointAt(S, seg, Forward);
            const float angle = Walker.AngleAt(seg);
            const TQuad candidate = CharQuad(Ch, Point, angle, Forward ? trim : 0, Forward ? 0 : trim);
            const std::optional<TQuad> occupied =
                Last ? std::optional<TQuad>(CharQuad(*Last, LastPoint, LastAngle, Forward ? 0 : trim, Forward ? trim : 0))
                     : Barrier;
            if (occupied && QuadsOverlap(candidate, *occupied)) {
                S += Forward ? 0.1 : -0.1;
                continue;
            }
            Ch.MoveAndRotate(TextRect, Point, angle);
            SetLast(Ch, Point, angle);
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
    // overlap[k]: how far the pictures of k - 1 and k overlap on the straight line.
    std::vector<double> overlap(static_cast<size_t>(n), 0.0);
    for (int32_t k = 1; k < n; ++k)
        overlap[size_t(k)] = std::max(0.0, double(chars[size_t(k) - 1]->RightSide()) - chars[size_t(k)]->LeftSide());

    auto walkForward = [&](TPlacer& placer, int32_t from, double s) {
        int32_t k = from;
        for (; k < n; ++k) {
            if (!placer.Place(*chars[size_t(k)], s, true, overlap[size_t(k)]) || s > pathLength)
                break;
            if (k + 1 < n)
                s += x[size_t(k) + 1] - x[size_t(k)];
        }
        return k; // first unplaced
    };
    auto walkBackward = [&](TPlacer& placer, int32_t from, double s) {
        int32_t k = from;
        for (; k >= 0; --k) {
            if (!placer.Place(*chars[size_t(k)], s, false, k + 1 < n ? overlap[size_t(k) + 1] : 0.0) || s <= 0)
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
            const TGraphicTextChar& middle = *chars[size_t(m)];
            TPlacer backward{walker, TextRect, std::nullopt, walker.SegmentCount() - 1};
            backward.SetLast(middle, TGPPointF{TextRect.X + middle.CenterX(), TextRect.Y + middle.CenterY()},
                             middle.Rotate());
            first = walkBackward(backward, m - 1, sm - (x[size_t(m)] - x[size_t(m) - 1]));
        } else if (end <= m) {
            first = m - 1;
        }
        chars.erase(chars.begin() + std::max(end, m), chars.end());
        chars.erase(chars.begin(), chars.begin() + (first + 1));
    }
    return chars;
}

// Letters laid out along a guide path: each letter's reference point on the path at its distance from
// the path's start, optionally turned with it, and pushed on in steps of 0.1 until its spacing outline
// (the letter widened by the spacing pen) no longer overlaps that of the letter placed before.
//
// The first clear step is searched by doubling the push and halving back, not step by step, and the
// letters are placed by their distance along the path, whatever its number of points. Boxes are compared
// before outlines; a text compares outlines up to a fixed amount of work, the letters after that keep
// their widened boxes apart, so a path that turns back on itself costs no more than a few comparisons
// per letter.
#include "drawing/text/GPTextCharPaths.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/PolygonArea.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double Nudge = 0.1;
// A letter pushed this often is placed where it stands: keeps absurd pens or paths bounded.
constexpr int32_t MaxNudges = 20000;
// Outline points a text may widen and compare; a normal text uses a small part of it.
constexpr int64_t OutlineWork = 2'000'000;

// The guide path as a polyline with the distance of each point from the start.
class TGuide {
public:
    explicit TGuide(std::vector<TGPPointF> Pts) : FPts(std::move(Pts)), FDist(FPts.size(), 0)
    {
        for (size_t K = 1; K < FPts.size(); ++K)
            FDist[K] = FDist[K - 1] + PointDistance(FPts[K - 1], FPts[K]);
    }

    int32_t Count() const { return int32_t(FPts.size()); }
    double Length() const { return FDist.empty() ? 0 : FDist.back(); }

    // The segment K (from point K - 1 to point K) that holds D: walking forward the first one, walking
    // back the last one.
    int32_t SegmentAt(double D, bool Backward) const
    {
        const int32_t N = Count();
        if (Backward) {
            const auto It = std::upper_bound(FDist.begin(), FDist.end() - 1, D);
            return std::clamp(int32_t(It - FDist.begin()), 1, N - 1);
        }
        const auto It = std::lower_bound(FDist.begin() + 1, FDist.end(), D);
        return std::min(int32_t(It - FDist.begin()), N - 1);
    }

    TGPPointF PointAt(double D, int32_t K) const
    {
        const TGPPointF& P = FPts[size_t(K - 1)];
        const TGPPointF& Q = FPts[size_t(K)];
        const double L = FDist[size_t(K)] - FDist[size_t(K - 1)];
        if (L <= 0)
            return Q;
        const double F = (D - FDist[size_t(K - 1)]) / L;
        return TGPPointF(float(P.X + (Q.X - P.X) * F), float(P.Y + (Q.Y - P.Y) * F));
    }

    // The turn of a letter on segment K: minus the segment's direction in degrees.
    float Angle(int32_t K) const
    {
        return float(-(PointAngle(FPts[size_t(K - 1)], FPts[size_t(K)]) * 180 / std::numbers::pi));
    }

private:
    std::vector<TGPPointF> FPts;
    std::vector<double> FDist;
};

class TPlacer {
public:
    TPlacer(const TGuide& Guide, const TGPTextCharPaths& Chars, const TGPPen& Pen, bool RotateChars)
        : FGuide(Guide), FChars(Chars), FPen(Pen), FRotate(RotateChars), FShapes(size_t(Chars.Count()))
    {}

    // Places letter I at distance D or pushed on from there (back when Backward) to the first step of
    // 0.1 at which its spacing outline is clear of the letter placed before; D becomes its distance.
    // False when the path ends first.
    bool Place(int32_t I, double& D, bool Backward)
    {
        const double Room = Backward ? D : FGuide.Length() - D;
        if (!(Room >= 0))
            return false;
        const TPolygonArea& Shape = ShapeOf(I);
        const double Steps = std::floor(Room / Nudge + 1e-9);
        const bool EndsFirst = Steps < MaxNudges;
        const int32_t Last = EndsFirst ? int32_t(Steps) : MaxNudges;
        const double D0 = D;
        auto At = [&](int32_t K) { return Backward ? D0 - K * Nudge : D0 + K * Nudge; };
        auto Clear = [&](int32_t K) { return IsClear(Shape, At(K), Backward); };

        int32_t Found = 0;
        if (!Clear(0)) {
            // Doubling finds a clear step, halving the first one after the last step seen overlapping.
            int32_t Lo = 0;
            int32_t Step = 1;
            Found = -1;
            while (Lo < Last) {
                const int32_t K = int32_t(std::min<int64_t>(int64_t(Lo) + Step, Last));
                if (Clear(K)) {
                    Found = K;
                    break;
                }
                Lo = K;
                Step *= 2;
            }
            if (Found < 0) {
                if (EndsFirst)
                    return false;
                Found = MaxNudges;
            }
            while (Found - Lo > 1) {
                const int32_t Mid = Lo + (Found - Lo) / 2;
                if (Clear(Mid))
                    Found = Mid;
                else
                    Lo = Mid;
            }
        }
        D = At(Found);
        const int32_t K = FGuide.SegmentAt(D, Backward);
        const TGPPointF Pos = FGuide.PointAt(D, K);
        const float A = FRotate ? FGuide.Angle(K) : 0;
        PlacePolygonArea(Shape, -A, Pos, FLast);
        FHasLast = true;
        FChars.GetItems(I)->MoveAndRotate(Pos, A);
        return true;
    }

    // Letter I as it was placed becomes the letter placed before.
    void TakeAsLast(int32_t I)
    {
        const TGPTextCharInfo* C = FChars.GetItems(I);
        PlacePolygonArea(ShapeOf(I), -C->Rotate(), RectCenterF(C->CharRect()), FLast);
        FHasLast = true;
    }

private:
    // The letter's spacing outline about its reference point, made before the letter moves: its outline
    // widened by the pen, or the box of that once the text has spent its outline work.
    const TPolygonArea& ShapeOf(int32_t I)
    {
        std::optional<TPolygonArea>& S = FShapes[size_t(I)];
        if (S)
            return *S;
        const TGPTextCharInfo* C = FChars.GetItems(I);
        const TGPPointF Ref = C->Center();
        TPolygonArea Local;
        if (FWork < OutlineWork) {
            TGPGraphicsPath P(*C->CharPath());
            P.Widen(&FPen, nullptr, 0.25f);
            Local = PathPolygonArea(P);
            FWork += int64_t(Local.Points.size());
        } else {
            TGPRectF B;
            C->CharPath()->GetBounds(&B);
            const float Half = FPen.GetWidth() / 2;
            Local = RectPolygonArea(InflatedRectF(B, Half, Half));
        }
        PlacePolygonArea(Local, 0, TGPPointF(-Ref.X, -Ref.Y), S.emplace());
        return *S;
    }

    bool IsClear(const TPolygonArea& Shape, double D, bool Backward)
    {
        if (!FHasLast)
            return true;
        const int32_t K = FGuide.SegmentAt(D, Backward);
        const TGPPointF Pos = FGuide.PointAt(D, K);
        const float A = FRotate ? FGuide.Angle(K) : 0;
        if (!BoxesShareArea(PlacedRectBounds(Shape.Bounds, -A, Pos), FLast.Bounds))
            return true;
        PlacePolygonArea(Shape, -A, Pos, FCandidate);
        FWork += int64_t(FCandidate.Points.size() + FLast.Points.size());
        return !PolygonAreasOverlap(FCandidate, FLast);
    }

    const TGuide& FGuide;
    const TGPTextCharPaths& FChars;
    const TGPPen& FPen;
    bool FRotate;
    std::vector<std::optional<TPolygonArea>> FShapes;
    TPolygonArea FLast;
    bool FHasLast = false;
    TPolygonArea FCandidate;
    int64_t FWork = 0;
};

} // namespace

void TGPTextCharPaths::PlaceAlongPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const QString& Text,
                                      const TGPFontFamily* Family, float Size, int32_t Style, bool RotateChars,
                                      TAlignment Alignment)
{
    if (!Graphics || !Path || !Family)
        return;
    // Blanks and control characters at both ends do not count.
    bool Blank = true;
    for (QChar C : Text)
        if (C.unicode() > 32)
            Blank = false;
    if (Blank)
        return;

    TGPStringFormat* Format = SharedWordTrimFormat();
    Format->SetAlignment(StringAlignmentNear);
    Format->SetLineAlignment(StringAlignmentCenter);
    TGPGraphicsPath Outline;
    Outline.AddString(Text, int32_t(Text.size()), Family, Style, Size, TGPPointF(0, 0), Format);
    TGPRectF OB;
    Outline.GetBounds(&OB);
    TGPGraphicsPath Bar;
    Bar.AddString(QStringLiteral("|"), 1, Family, Style, Size, TGPPointF(0, 0), Format);
    TGPRectF Bb;
    Bar.GetBounds(&Bb);
    const float H = std::max(Bb.Height, OB.Height);

    TGPGraphicsPathIterator It(&Outline);
    TGPGraphicsPath S;
    while (It.NextMarker(&S) > 0) {
        if (S.GetPointCount() == 0)
            continue;
        TGPRectF SB;
        S.GetBounds(&SB);
        Append(new TGPTextCharInfo(&S, TGPRectF(SB.X, Bb.Y, SB.Width, H)));
    }
    if (Count() == 0)
        return;

    TGPPen Pen(0xFF000000u, Bb.Width);
    Pen.SetLineJoin(LineJoinRound);
    TGPGraphicsPath Flat(*Path);
    Flat.Flatten(nullptr, 0.01f);
    const TGuide Guide(Flat.Points());
    if (Guide.Count() < 2) {
        SetCount(0); // no path to stand on
        return;
    }
    const double T = Guide.Length();

    TPlacer Placer(Guide, *this, Pen, RotateChars);
    auto Cx = [this](int32_t I) { return double(GetItems(I)->Center().X); };
    auto DropFront = [this](int32_t Upto) { // removes letters 0 .. Upto
        FChars.Reverse();
        SetCount(Count() - (Upto + 1));
        FChars.Reverse();
    };

    // Forward from letter First at distance D; a letter that does not fit ends the text.
    auto Forward = [&](int32_t First, double D) {
        for (int32_t I = First; I < Count(); ++I) {
            if (!Placer.Place(I, D, false)) {
                SetCount(I);
                return;
            }
            if (I + 1 < Count())
                D += Cx(I + 1) - Cx(I);
        }
    };
    // Backward from letter Last at distance D; the letters before one that does not fit are dropped.
    auto Backward = [&](int32_t Last, double D) {
        for (int32_t I = Last; I >= 0; --I) {
            if (!Placer.Place(I, D, true)) {
                DropFront(I);
                return;
            }
            if (I > 0) {
                D -= Cx(I) - Cx(I - 1);
                if (D - GetItems(I - 1)->CharRect().Width / 2 < 0) {
                    DropFront(I - 1);
                    return;
                }
            }
        }
    };

    if (Alignment == taLeftJustify) {
        Forward(0, GetItems(0)->HalfWidth());
    } else if (Alignment == taRightJustify) {
        const TGPTextCharInfo* LastC = GetItems(Count() - 1);
        Backward(Count() - 1, T - (LastC->CharRect().X + LastC->CharRect().Width - LastC->Center().X));
    } else {
        // The middle letter is the first one reaching the middle of the outline; its reference point keeps
        // its distance from that middle, so the text is centred exactly.
        const double Mid = OB.X + OB.Width / 2.0;
        int32_t M = 0;
        while (M + 1 < Count() && GetItems(M)->CharRect().X + GetItems(M)->CharRect().Width < Mid)
            ++M;
        const double Dm = T / 2 + (Cx(M) - Mid);
        Forward(M, Dm);
        if (Count() <= M) { // not even the middle letter fits
            SetCount(0);
            return;
        }
        if (M > 0) {
            // Back from letter M as placed.
            Placer.TakeAsLast(M);
            Backward(M - 1, Dm - (Cx(M) - Cx(M - 1)));
        }
    }
}

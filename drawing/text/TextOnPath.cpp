// Letters laid out along a guide path: each letter's reference point on the path, optionally turned
// with it, and pushed on in steps of 0.1 until it no longer overlaps the letter placed before.
#include "drawing/text/GPTextCharPaths.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float Nudge = 0.1f;
// A letter pushed this often is placed where it stands: keeps absurd pens or paths bounded.
constexpr int MaxNudges = 20000;

class TPathWalker {
public:
    TPathWalker(TMyGraphics* Graphics, const std::vector<TGPPointF>& Pts, const TGPPen* Pen, bool RotateChars)
        : FG(Graphics), FPts(Pts), FPen(Pen), FRotate(RotateChars)
    {}

    // Region of a letter's outline widened by the spacing pen, at Pos turned by Angle.
    std::unique_ptr<TGPRegion> CharRegionAt(const TGPTextCharInfo* C, const TGPPointF& Pos, float Angle) const
    {
        TGPGraphicsPath P(*C->CharPath());
        P.Widen(FPen, nullptr, 0.25f);
        TGPMatrix M;
        M.Translate(Pos.X - C->Center().X, Pos.Y - C->Center().Y);
        if (Angle != 0)
            M.RotateAt(-Angle, Pos, MatrixOrderAppend);
        P.Transform(&M);
        return std::make_unique<TGPRegion>(&P);
    }

    std::unique_ptr<TGPRegion> RegionAsPlaced(const TGPTextCharInfo* C) const
    {
        TGPGraphicsPath P(*C->CharPath());
        P.Widen(FPen, nullptr, 0.25f);
        return std::make_unique<TGPRegion>(&P);
    }

    bool Overlaps(const TGPRegion* Cand) const { return FLast && RegionsOverlap(FG, Cand, FLast.get()); }

    // P at distance S on the path, Q = FPts[QI] the next corner in the walking direction: after
    // Start with QI past P, NextForward walks on with S <= D <= S + L; with QI before P,
    // NextBackward walks back with S - L <= D <= S.
    void Start(const TGPPointF& P, int32_t QI, float S)
    {
        FP = P;
        FQI = QI;
        FS = S;
        FL = PointDistance(FP, FPts[size_t(FQI)]);
    }
    bool NextForward()
    {
        if (FQI + 1 >= int32_t(FPts.size()))
            return false;
        FS += FL;
        FP = FPts[size_t(FQI)];
        ++FQI;
        FL = PointDistance(FP, FPts[size_t(FQI)]);
        return true;
    }
    bool NextBackward()
    {
        if (FQI - 1 < 0)
            return false;
        FS -= FL;
        FP = FPts[size_t(FQI)];
        --FQI;
        FL = PointDistance(FP, FPts[size_t(FQI)]);
        return true;
    }

    float Angle(int32_t Earlier, int32_t Later) const
    {
        if (!FRotate)
            return 0;
        return float(-(PointAngle(FPts[size_t(Earlier)], FPts[size_t(Later)]) * 180 / std::numbers::pi));
    }

    // Places a letter forward from D; false when the path ends first.
    bool PlaceForward(TGPTextCharInfo* C, float& D)
    {
        TGPPointF Pos;
        float A = 0;
        std::unique_ptr<TGPRegion> Cand;
        auto Compute = [&] {
            const TGPPointF& Q = FPts[size_t(FQI)];
            Pos = FL == 0 ? Q : TGPPointF(FP.X + (Q.X - FP.X) * (D - FS) / FL, FP.Y + (Q.Y - FP.Y) * (D - FS) / FL);
            A = Angle(FQI - 1, FQI);
            Cand = CharRegionAt(C, Pos, A);
        };
        Compute();
        for (int N = 0; Overlaps(Cand.get()) && N < MaxNudges; ++N) {
            D += Nudge;
            if (FS + FL < D && !NextForward())
                return false;
            Compute();
        }
        FLast = std::move(Cand);
        C->MoveAndRotate(Pos, A);
        FS = D;
        FP = Pos;
        FL = PointDistance(FP, FPts[size_t(FQI)]);
        return true;
    }

    bool PlaceBackward(TGPTextCharInfo* C, float& D)
    {
        TGPPointF Pos;
        float A = 0;
        std::unique_ptr<TGPRegion> Cand;
        auto Compute = [&] {
            const TGPPointF& Q = FPts[size_t(FQI)];
            Pos = FL == 0 ? FP : TGPPointF(FP.X + (Q.X - FP.X) * (FS - D) / FL, FP.Y + (Q.Y - FP.Y) * (FS - D) / FL);
            A = Angle(FQI, FQI + 1);
            Cand = CharRegionAt(C, Pos, A);
        };
        Compute();
        for (int N = 0; Overlaps(Cand.get()) && N < MaxNudges; ++N) {
            D -= Nudge;
            if (D < FS - FL && !NextBackward())
                return false;
            Compute();
        }
        FLast = std::move(Cand);
        C->MoveAndRotate(Pos, A);
        FS = D;
        FP = Pos;
        FL = PointDistance(FP, FPts[size_t(FQI)]);
        return true;
    }

    float S() const { return FS; }
    float L() const { return FL; }
    int32_t QI() const { return FQI; }
    void SetLast(std::unique_ptr<TGPRegion> R) { FLast = std::move(R); }

private:
    TMyGraphics* FG;
    const std::vector<TGPPointF>& FPts;
    const TGPPen* FPen;
    bool FRotate;
    TGPPointF FP;
    int32_t FQI = 0;
    float FS = 0;
    float FL = 0;
    std::unique_ptr<TGPRegion> FLast;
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
    TGPGraphicsPath Guide(*Path);
    Guide.Flatten(nullptr, 0.01f);
    const std::vector<TGPPointF> Pts = Guide.Points();
    const int32_t N = int32_t(Pts.size());
    if (N < 2) {
        SetCount(0); // no path to stand on
        return;
    }
    float T = 0;
    for (int32_t K = 1; K < N; ++K)
        T += PointDistance(Pts[size_t(K - 1)], Pts[size_t(K)]);

    TPathWalker W(Graphics, Pts, &Pen, RotateChars);
    auto Cx = [this](int32_t I) { return GetItems(I)->Center().X; };
    auto DropFront = [this](int32_t Upto) { // removes letters 0 .. Upto
        for (int32_t K = 0; K <= Upto && Count() > 0; ++K)
            FChars.Delete(0);
    };

    // Forward from letter First at distance D; KeepOverrun keeps a letter past the path's end.
    auto Forward = [&](int32_t First, float D, bool KeepOverrun) {
        for (int32_t I = First; I < Count(); ++I) {
            bool Ok = true;
            while (W.S() + W.L() < D)
                if (!W.NextForward()) {
                    Ok = false;
                    break;
                }
            if (!Ok || !W.PlaceForward(GetItems(I), D)) {
                SetCount(I);
                return;
            }
            if (T < W.S()) {
                SetCount(KeepOverrun ? I + 1 : I);
                return;
            }
            if (I + 1 < Count())
                D += Cx(I + 1) - Cx(I);
        }
    };
    // Backward from letter Last at distance D.
    auto Backward = [&](int32_t Last, float D) {
        for (int32_t I = Last; I >= 0; --I) {
            bool Ok = true;
            while (W.S() - W.L() > D)
                if (!W.NextBackward()) {
                    Ok = false;
                    break;
                }
            if (!Ok || !W.PlaceBackward(GetItems(I), D)) {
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
        W.Start(Pts[0], 1, 0);
        Forward(0, GetItems(0)->HalfWidth(), false);
    } else if (Alignment == taRightJustify) {
        const TGPTextCharInfo* LastC = GetItems(Count() - 1);
        W.Start(Pts[size_t(N - 1)], N - 2, T);
        Backward(Count() - 1, T - (LastC->CharRect().X + LastC->CharRect().Width - LastC->Center().X));
    } else {
        const float Half = T / 2;
        int32_t K = 0;
        float Sm = 0;
        for (; K + 1 < N - 1; ++K) {
            const float Len = PointDistance(Pts[size_t(K)], Pts[size_t(K + 1)]);
            if (Sm + Len > Half)
                break;
            Sm += Len;
        }
        // The middle letter is the first one reaching the middle of the outline; its reference
        // point keeps its distance from that middle, so the text is centred exactly.
        const float Mid = OB.X + OB.Width / 2;
        int32_t M = 0;
        while (M + 1 < Count() && GetItems(M)->CharRect().X + GetItems(M)->CharRect().Width < Mid)
            ++M;
        const float Dm = Half + (Cx(M) - Mid);
        W.Start(Pts[size_t(K)], K + 1, Sm);
        Forward(M, Dm, true);
        if (Count() <= M) { // not even the middle letter fits
            SetCount(0);
            return;
        }
        if (M > 0) {
            // Back from letter M as placed, on the segment that holds it.
            const TGPTextCharInfo* CM = GetItems(M);
            int32_t Seg = 1;
            float Acc = 0;
            for (; Seg < N - 1; ++Seg) {
                const float Len = PointDistance(Pts[size_t(Seg - 1)], Pts[size_t(Seg)]);
                if (Acc + Len >= Dm)
                    break;
                Acc += Len;
            }
            W.Start(RectCenterF(CM->CharRect()), Seg - 1, Dm);
            W.SetLast(W.RegionAsPlaced(CM));
            Backward(M - 1, Dm - (Cx(M) - Cx(M - 1)));
        }
    }
}

// TTextInfo: the thirteen text paths built from the text rectangle, and the editing of their
// control points (finding, moving, adding and deleting), with the path drawn with its handles.
#include "text/effects/TextInfo.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>

namespace {

constexpr ARGB PathPenColor = 0xFFFF0000;
constexpr ARGB HandlePenColor = 0xFF008000;
// Width of the band around the curve that counts as a hit.
constexpr float CurveHitWidth = 9;

// Control points are stored as fractions of the text rectangle, so they scale with it: in a
// rectangle at (10, 20) of 200 x 50 the point (0.5, 1) lies at (110, 70). ToRel is the way back.
TGPPointF ToAbs(const TGPPointF& P, const TGPRectF& R) { return TGPPointF(R.X + R.Width * P.X, R.Y + R.Height * P.Y); }

// A zero-sized rectangle would divide by zero; such a point keeps the rectangle's origin fraction.
float ToRel(float V, float Origin, float Size) { return Size != 0 ? (V - Origin) / Size : 0; }

std::vector<TGPPointF> ToAbs(const TPointFDynArray& Pts, const TGPRectF& R)
{
    std::vector<TGPPointF> Abs;
    Abs.reserve(Pts.size());
    for (const TGPPointF& P : Pts)
        Abs.push_back(ToAbs(P, R));
    return Abs;
}

std::unique_ptr<TGPGraphicsPath> ArcPath(TTextPfadTyp Typ, const TGPRectF& R, float Offset)
{
    float X = R.X, W = R.Width;
    if (W * 1.8f > Offset) {
        X += Offset;
        W -= 2 * Offset;
    }
    const float H = R.Height;
    float Y;
    switch (Typ) {
    case tptEllipseObenO:
    case tptKreisObenO: Y = H * 1.8f > Offset ? R.Y + Offset : R.Y + H * 0.25f; break;
    case tptEllipseUntenO:
    case tptKreisUntenO: Y = H * 1.8f > Offset ? R.Y - Offset : R.Y - H * 0.25f; break;
    case tptEllipseObenU:
    // For an ellipse this sets the ends of the upper half on the rectangle's bottom edge: with R.Y
    // = 100 and H = 40 the box runs from 120 to 160, the arc starts and ends at 140 and peaks at
    // 120. The default case mirrors this at the top edge.
    case tptKreisObenU: Y = R.Y + H / 2; break;
    default: Y = R.Y - H / 2; break;
    }
    TGPRectF Box(X, Y, W, H);
    // A circle takes the largest square that fits, centred in the box: 200 x 50 gives a square of
    // 50, set 75 in from the left.
    if (Typ == tptKreisObenO || Typ == tptKreisUntenO || Typ == tptKreisObenU || Typ == tptKreisUntenU) {
        const float S = std::min(W, H);
        Box = TGPRectF(X + (W - S) / 2, Y + (H - S) / 2, S, S);
    }
    const bool Oben = Typ == tptEllipseObenO || Typ == tptKreisObenO || Typ == tptEllipseObenU || Typ == tptKreisObenU;
    auto Path = std::make_unique<TGPGraphicsPath>();
    // Both sweeps start at 180 degrees, the left end of the box. A positive one runs clockwise
    // over the top, a negative one through the bottom, so either way the path leads from left to
    // right.
    Path->AddArc(Box, 180, Oben ? 180.0f : -180.0f);
    return Path;
}

std::unique_ptr<TGPGraphicsPath> CurvePath(const TPointFDynArray& Pts, const TGPRectF& R)
{
    const std::vector<TGPPointF> P = ToAbs(Pts, R);
    auto Path = std::make_unique<TGPGraphicsPath>();
    Path->AddCurve(P.data(), int32_t(P.size()));
    return Path;
}

void FillEndHandle(TMyGraphics* G, const TGPBrush* Brush, const TGPPointF& P, float S)
{
    const TGPPointF Diamond[4] = {{P.X, P.Y - S}, {P.X + S, P.Y}, {P.X, P.Y + S}, {P.X - S, P.Y}};
    G->FillPolygon(Brush, Diamond, 4);
}

void FillSupportHandle(TMyGraphics* G, const TGPBrush* Brush, const TGPPointF& P, float S)
{
    G->FillEllipse(Brush, TGPRectF(P.X - S, P.Y - S, 2 * S + 1, 2 * S + 1));
}

bool Hits(const TGPPointF& P, const TGPPointF& Mouse, float Size)
{
    return P.X - Size <= Mouse.X && Mouse.X <= P.X + Size && P.Y - Size <= Mouse.Y && Mouse.Y <= P.Y + Size;
}

} // namespace

// Offset acts on the arc types alone. The Bezier lists are indexed without a check, so they must
// hold at least 3, 4, 5 and 7 points. A type without a case gives null, which callers have to
// test.
std::unique_ptr<TGPGraphicsPath> TTextInfo::CreatePath(const TGPRectF& TxtRect, float Offset) const
{
    switch (FTextPfadTyp) {
    case tptKurve: return CurvePath(FCurvePts, TxtRect);
    case tptBezier3: {
        const std::vector<TGPPointF> P = ToAbs(FBezier3Pts, TxtRect);
        auto Path = std::make_unique<TGPGraphicsPath>();
        Path->AddBezier(P[0], P[1], P[1], P[2]);
        return Path;
    }
    case tptBezier4: {
        const std::vector<TGPPointF> P = ToAbs(FBezier4Pts, TxtRect);
        auto Path = std::make_unique<TGPGraphicsPath>();
        Path->AddBezier(P[0], P[1], P[2], P[3]);
        return Path;
    }
    case tptBezier5: {
        const std::vector<TGPPointF> P = ToAbs(FBezier5Pts, TxtRect);
        // A run of cubics needs 3 * n + 1 points, hence 7 for two: P[1] and P[3] serve twice, as
        // both control points of their curve, and P[2] is the joint.
        const TGPPointF Run[7] = {P[0], P[1], P[1], P[2], P[3], P[3], P[4]};
        auto Path = std::make_unique<TGPGraphicsPath>();
        Path->AddBeziers(Run, 7);
        return Path;
    }
    case tptBezier7: {
        const std::vector<TGPPointF> P = ToAbs(FBezier7Pts, TxtRect);
        auto Path = std::make_unique<TGPGraphicsPath>();
        Path->AddBeziers(P.data(), 7);
        return Path;
    }
    case tptEllipseObenO:
    case tptEllipseUntenO:
    case tptKreisObenO:
    case tptKreisUntenO:
    case tptEllipseObenU:
    case tptEllipseUntenU:
    case tptKreisObenU:
    case tptKreisUntenU: return ArcPath(FTextPfadTyp, TxtRect, Offset);
    }
    return nullptr;
}

void TTextInfo::DrawPath(TMyGraphics* Graphics, const TGPRectF& TxtRect, float Size) const
{
    const std::unique_ptr<TGPGraphicsPath> Path = CreatePath(TxtRect, 0);
    if (!Path)
        return;
    const TGPPen PathPen(PathPenColor, 1);
    Graphics->DrawPath(&PathPen, Path.get());
    const std::vector<TGPPointF> P = ToAbs(AktPoints(), TxtRect);
    if (P.empty())
        return;
    TGPPen LinePen(HandlePenColor, 1);
    LinePen.SetDashStyle(DashStyleDash);
    const TGPSolidBrush Black(0xFF000000);
    const size_t N = P.size();
    auto Line = [&](size_t A, size_t B) { Graphics->DrawLine(&LinePen, P[A], P[B]); };
    switch (FTextPfadTyp) {
    // The dashed lines tie control points to the curve points they belong to. Two neighbouring
    // control points get no line, so Bezier4 leaves out 1-2 and Bezier7 leaves out 1-2 and 4-5.
    case tptBezier3: Line(0, 1), Line(1, 2); break;
    case tptBezier4: Line(0, 1), Line(2, 3); break;
    case tptBezier5: Line(0, 1), Line(1, 2), Line(2, 3), Line(3, 4); break;
    case tptBezier7: Line(0, 1), Line(2, 3), Line(3, 4), Line(5, 6); break;
    default: break;
    }
    FillEndHandle(Graphics, &Black, P[0], Size);
    FillEndHandle(Graphics, &Black, P[N - 1], Size);
    for (size_t I = 1; I + 1 < N; ++I)
        FillSupportHandle(Graphics, &Black, P[I], Size);
}

// Gives the index of the point under the mouse, -1 for the last one and -2 for none: with four
// points that is 0, 1, 2, -1 or -2. Where handles overlap, the lowest index wins.
int32_t TTextInfo::FindCtrlPoint(const TGPPointF& MousePos, const TGPRectF& TxtRect, float Size) const
{
    const std::vector<TGPPointF> P = ToAbs(AktPoints(), TxtRect);
    if (P.empty())
        return -2;
    for (size_t I = 0; I + 1 < P.size(); ++I)
        if (Hits(P[I], MousePos, Size))
            return int32_t(I);
    return Hits(P.back(), MousePos, Size) ? -1 : -2;
}

void TTextInfo::PointMove(const TGPPointF& MousePos, const TGPRectF& TxtRect, int32_t PointIdx)
{
    TPointFDynArray* Pts = AktPointsRef();
    if (!Pts || Pts->empty())
        return;
    // The end points keep their X and stay within the rectangle's height: with TxtRect.Y = 100 and
    // a height of 50 a mouse at 180 gives 1.6, stored as 1. Inner points move freely, also beyond
    // the rectangle. A negative index means the last point, so callers must sort out -2 first.
    if (PointIdx <= 0) {
        TGPPointF& P = PointIdx < 0 ? Pts->back() : Pts->front();
        P.Y = std::clamp(ToRel(MousePos.Y, TxtRect.Y, TxtRect.Height), 0.0f, 1.0f);
        return;
    }
    if (size_t(PointIdx) >= Pts->size())
        return;
    (*Pts)[size_t(PointIdx)] =
        TGPPointF(ToRel(MousePos.X, TxtRect.X, TxtRect.Width), ToRel(MousePos.Y, TxtRect.Y, TxtRect.Height));
}

// A pen of its own rather than the toolkit's shared one: hit tests also run while the zoom thread
// paints with the shared objects.
bool TTextInfo::CurveIsHit(const TGPPointF& MousePos, const TGPRectF& TxtRect) const
{
    const std::unique_ptr<TGPGraphicsPath> Path = CurvePath(FCurvePts, TxtRect);
    const TGPPen Pen(0xFF000000, CurveHitWidth);
    // Widen replaces the curve by the outline of a band reaching 4.5 to either side, and IsVisible
    // tests the inside of that band.
    Path->Widen(&Pen, nullptr, 0.25f);
    return Path->IsVisible(MousePos);
}

// Flattens the curve to short lines, finds the first one under the mouse and puts the new point
// between the control points around it. Gives the new index, or -1 when nothing was hit or added.
int32_t TTextInfo::PointAdd(const TGPPointF& MousePos, const TGPRectF& TxtRect)
{
    const std::unique_ptr<TGPGraphicsPath> Path = CurvePath(FCurvePts, TxtRect);
    Path->Flatten(nullptr, 0.25f);
    const std::vector<TGPPointF>& F = Path->Points();
    const std::vector<TGPPointF> P = ToAbs(FCurvePts, TxtRect);
    // Round caps: a point exactly at a joint of two segments lies inside their bands.
    TGPPen Pen(0xFF000000, CurveHitWidth);
    Pen.SetLineCap(LineCapRound, LineCapRound, DashCapRound);
    const size_t M = F.size();
    size_t I = 1;
    TGPPointF Next = P.size() > 1 ? P[1] : TGPPointF();
    int32_t Result = -1;
    for (size_t J = 0; J + 1 < M && Result < 0; ++J) {
        TGPGraphicsPath Segment;
        Segment.AddLine(F[J], F[J + 1]);
        Segment.Widen(&Pen, nullptr, 0.25f);
        if (Segment.IsVisible(MousePos))
            Result = int32_t(I);
        if (PointsWithin(F[J + 1], Next, 0.5f) && I + 1 < P.size()) {
            ++I;
            Next = P[I];
        }
    }
    if (Result > 0)
        FCurvePts.insert(
            FCurvePts.begin() + Result,
            TGPPointF(ToRel(MousePos.X, TxtRect.X, TxtRect.Width), ToRel(MousePos.Y, TxtRect.Y, TxtRect.Height)));
    return Result;
}

void TTextInfo::PointDel(int32_t PointIdx)
{
    // Four points may lose one, three may not; MouseMove shows the delete pointer by the same
    // limit.
    if (FCurvePts.size() < 4 || PointIdx < 0 || size_t(PointIdx) >= FCurvePts.size())
        return;
    FCurvePts.erase(FCurvePts.begin() + PointIdx);
}

int32_t TTextPathEditState::MouseMove(TTextInfo* TextInfo, const TGPPointF& P, float HandleSize, bool AddPoint,
                                      bool DelPoint)
{
    FAktCtrlPoint = TextInfo->FindCtrlPoint(P, FTextRect, HandleSize);
    // The ends are settled before the path type is looked at, so they show the vertical pointer
    // and do not offer deletion.
    if (FAktCtrlPoint == 0 || FAktCtrlPoint == -1)
        return CR_VERTCTRLPTR;
    if (TextInfo->TextPfadTyp() != tptKurve)
        return FAktCtrlPoint > 0 ? CR_MOVECTRLPTR : 0;
    if (FAktCtrlPoint == -2)
        return AddPoint && TextInfo->CurveIsHit(P, FTextRect) ? CR_ADDCTRLPTR : 0;
    return DelPoint && TextInfo->CurvePts().size() > 3 ? CR_DELCTRLPTR : CR_MOVECTRLPTR;
}

// True means the click was taken for adding or deleting, even if PointAdd found no curve there.
// False leaves the point found to be dragged by PointMove.
bool TTextPathEditState::MouseDown(TTextInfo* TextInfo, const TGPPointF& P, float HandleSize, bool AddPoint,
                                   bool DelPoint)
{
    FAktCtrlPoint = TextInfo->FindCtrlPoint(P, FTextRect, HandleSize);
    if (AddPoint && FAktCtrlPoint == -2) {
        TextInfo->PointAdd(P, FTextRect);
        return true;
    }
    if (DelPoint && FAktCtrlPoint > 0) {
        TextInfo->PointDel(FAktCtrlPoint);
        return true;
    }
    return false;
}

bool TTextPathEditState::PointMove(TTextInfo* TextInfo, const TGPPointF& P)
{
    if (FAktCtrlPoint < -1)
        return false;
    TextInfo->PointMove(P, FTextRect, FAktCtrlPoint);
    return true;
}

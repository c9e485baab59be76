/*
 * Builds the outline of one frame line as a GDI+ path, derives the outline that clips the area
 * inside it, and fills corner decorations. CreateFramePath picks a walker and a corner function by
 * corner kind; the walker adds the four straight sides and calls the function at each corner box,
 * which appends its figure to the same path. Corner functions run in a fixed direction, so each
 * must be paired with a walker whose sides lead into the figure's start. CreateClippingPath reuses
 * the same pieces with adjusted rects and corner sizes. Nothing is kept between calls.
 */
#include "fields/graphic/frames/RahmenLinie.h"

#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>

namespace {

// One corner box seen from the walk: its outer corner (on the rect's corner), inner corner, centre, and
// the points where the vertical and the horizontal side of the frame meet it.
struct TCornerBox {
    // Corner 1 with the box (0,0)-(10,10) gives OC (0,0), IC (10,10), M (5,5), Pv (0,10) and Ph
    // (10,0).
    TGPPointF OC, IC, M, Pv, Ph;
    float W = 0, H = 0;
};

bool CornerBox(float X1, float Y1, float X2, float Y2, int32_t Corner, TCornerBox& Box)
{
    switch (Corner) {
    case 1: Box.OC = {X1, Y1}; Box.IC = {X2, Y2}; break;
    case 2: Box.OC = {X2, Y1}; Box.IC = {X1, Y2}; break;
    case 3: Box.OC = {X2, Y2}; Box.IC = {X1, Y1}; break;
    case 4: Box.OC = {X1, Y2}; Box.IC = {X2, Y1}; break;
    default: return false;
    }
    Box.M = {(X1 + X2) / 2, (Y1 + Y2) / 2};
    Box.Pv = {Box.OC.X, Box.IC.Y};
    Box.Ph = {Box.IC.X, Box.OC.Y};
    Box.W = X2 - X1;
    Box.H = Y2 - Y1;
    return true;
}

// Start and end of the corner figure: a clockwise walk enters boxes 1 and 3 from the vertical side.
void Ends(const TCornerBox& Box, int32_t Corner, bool Clockwise, TGPPointF& Start, TGPPointF& End)
{
    // Clockwise, the left side leads up into box 1 and the right side down into box 3, hence the
    // odd numbers; counterclockwise swaps the ends. Box 2 clockwise gives false, so it starts at
    // Ph on the top side.
    const bool Vertical = (Corner % 2 == 1) == Clockwise;
    Start = Vertical ? Box.Pv : Box.Ph;
    End = Vertical ? Box.Ph : Box.Pv;
}

// Midpoint of the box edge through the inner (or outer) corner that holds the side point P.
TGPPointF EdgeMid(const TCornerBox& Box, const TGPPointF& P, bool Inner)
{
    // Exact float comparison works because P is a copy of Pv or Ph made by Ends, not a recomputed
    // point.
    const bool OnVerticalSide = P == Box.Pv;
    if (Inner)
        return OnVerticalSide ? TGPPointF{Box.M.X, Box.IC.Y} : TGPPointF{Box.IC.X, Box.M.Y};
    return OnVerticalSide ? TGPPointF{Box.OC.X, Box.M.Y} : TGPPointF{Box.M.X, Box.OC.Y};
}

// Start angle by box number 1..4.
float AngleOf(int32_t Corner, float A1, float A2, float A3, float A4)
{
    // GDI+ angles are degrees, clockwise from the x axis. Corner is not checked here, so callers
    // must have ruled out numbers outside 1..4.
    const float A[] = {A1, A2, A3, A4};
    return A[Corner - 1];
}

// Two quarter arcs of diameter W via the box centre, round the edge midpoints of the start and end points.
void TwoArcs(TGPGraphicsPath* Path, const TCornerBox& Box, int32_t Corner, bool Clockwise, bool Inner, float Angle)
{
    TGPPointF Start, End;
    Ends(Box, Corner, Clockwise, Start, End);
    const TGPPointF C1 = EdgeMid(Box, Start, Inner), C2 = EdgeMid(Box, End, Inner);
    // One angle fits both arcs. Corner 1, clockwise and Inner, in the box (0,0)-(10,10) with angle
    // 180: round (5,10) from (0,10) to (5,5), then round (10,5) from there to (10,0). The radius
    // comes from W alone, so the box must be square.
    AddArc90(Path, C1.X, C1.Y, Box.W / 2, Angle);
    AddArc90(Path, C2.X, C2.Y, Box.W / 2, Angle);
}

// Runs Draw with the box and the corner figure's start and end when the corner number is valid.
template <class FDraw>
void WithCorner(float X1, float Y1, float X2, float Y2, int32_t Corner, bool Clockwise, FDraw Draw)
{
    TCornerBox B;
    if (!CornerBox(X1, Y1, X2, Y2, Corner, B))
        return;
    TGPPointF S, E;
    Ends(B, Corner, Clockwise, S, E);
    Draw(B, S, E);
}

// A negative D grows the rect, which CreateClippingPath uses.
TGPRectF ShrunkBy(const TGPRectF& R, float D) { return {R.X + D, R.Y + D, R.Width - 2 * D, R.Height - 2 * D}; }

bool HasFrameArea(const TGPRectF& R) { return R.Width > 0 && R.Height > 0; }

} // namespace

// ---------------------------------------------------------------- corners

void CornerSchraeg(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    WithCorner(X1, Y1, X2, Y2, Corner, true,
               [&](const TCornerBox&, const TGPPointF& S, const TGPPointF& E) { Path->AddLine(S, E); });
}

void CornerKonkavEcke(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    WithCorner(X1, Y1, X2, Y2, Corner, true, [&](const TCornerBox& B, const TGPPointF& S, const TGPPointF& E) {
        const TGPPointF P[] = {S, B.IC, E};
        Path->AddLines(P, 3);
    });
}

void CornerKonkavRund(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    // The ellipse is centred on the outer corner and is twice the box size, so the quarter inside
    // the box joins the two side points. At corner 1 it runs from the top side to the left side,
    // which suits the counterclockwise walker.
    WithCorner(X1, Y1, X2, Y2, Corner, false, [&](const TCornerBox& B, const TGPPointF&, const TGPPointF&) {
        Path->AddArc(B.OC.X - B.W, B.OC.Y - B.H, 2 * B.W, 2 * B.H, AngleOf(Corner, 0, 90, 180, 270), 90);
    });
}

void CornerKonkavRund2(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    WithCorner(X1, Y1, X2, Y2, Corner, true, [&](const TCornerBox& B, const TGPPointF&, const TGPPointF&) {
        TwoArcs(Path, B, Corner, true, true, AngleOf(Corner, 180, 270, 0, 90));
    });
}

void CornerKonkavEcke2(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    WithCorner(X1, Y1, X2, Y2, Corner, true, [&](const TCornerBox& B, const TGPPointF& S, const TGPPointF& E) {
        // A staircase of two steps: at corner 1 of a box of 10 it goes (0,10), (5,10), (5,5),
        // (10,5), (10,0).
        const TGPPointF P[] = {S, EdgeMid(B, S, true), B.M, EdgeMid(B, E, true), E};
        Path->AddLines(P, 5);
    });
}

void CornerKonkavRund3(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    WithCorner(X1, Y1, X2, Y2, Corner, false, [&](const TCornerBox& B, const TGPPointF&, const TGPPointF&) {
        TwoArcs(Path, B, Corner, false, false, AngleOf(Corner, 0, 90, 180, 270));
    });
}

void CornerKonkavRund5(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    WithCorner(X1, Y1, X2, Y2, Corner, true, [&](const TCornerBox& B, const TGPPointF& S, const TGPPointF& E) {
        // The curve leaves S vertically and crosses the box centre horizontally; CornerKonkavRund6
        // swaps the two directions.
        AddDoubleBezier(Path, S, {S.X, B.M.Y}, B.M, {E.X, B.M.Y}, E);
    });
}

void CornerKonkavRund6(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    WithCorner(X1, Y1, X2, Y2, Corner, true, [&](const TCornerBox& B, const TGPPointF& S, const TGPPointF& E) {
        AddDoubleBezier(Path, S, {B.M.X, S.Y}, B.M, {B.M.X, E.Y}, E);
    });
}

void CornerKonkavKreis90(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    // Three quarters of the circle inscribed in the box, open towards the outer corner: at corner
    // 1 of a box of 10 from (5,0) round the inner side to (0,5). Straight pieces link it to the
    // walker's sides.
    if (Corner >= 1 && Corner <= 4)
        Path->AddArc(X1, Y1, X2 - X1, Y2 - Y1, AngleOf(Corner, 270, 0, 90, 180), 270);
}

void CornerKonvexKreis1(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    // The quarter that faces the rect's inside, from (10,5) to (5,10) at corner 1 of a box of 10.
    if (Corner >= 1 && Corner <= 4)
        Path->AddArc(X1, Y1, X2 - X1, Y2 - Y1, AngleOf(Corner, 0, 90, 180, 270), 90);
}

void CornerKonvexKreis2(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner)
{
    // The remaining three quarters, from (5,10) round the outer side to (10,5) at corner 1.
    if (Corner >= 1 && Corner <= 4)
        Path->AddArc(X1, Y1, X2 - X1, Y2 - Y1, AngleOf(Corner, 90, 180, 270, 0), 270);
}

void AddDoubleBezier(TGPGraphicsPath* Path, const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3,
                     const TGPPointF& P4, const TGPPointF& P5)
{
    // GDI+ wants 3n + 1 points with the joint shared, so two curves need 7. Each curve's start
    // doubles as its first control point.
    const TGPPointF P[] = {P1, P1, P2, P3, P3, P4, P5};
    Path->AddBeziers(P, 7);
}

// ---------------------------------------------------------------- walkers

void AddCornerFrameCW(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& E, TCornerProc Corner)
{
    const float OL = O.X, OT = O.Y, OR = O.X + O.Width, OB = O.Y + O.Height;
    const float IL = E.X, IT = E.Y, IR = E.X + E.Width, IB = E.Y + E.Height;
    Path->StartFigure();
    Path->AddLine(IL, OT, IR, OT);
    Corner(Path, IR, OT, OR, IT, 2);
    Path->AddLine(OR, IT, OR, IB);
    Corner(Path, IR, IB, OR, OB, 3);
    Path->AddLine(IR, OB, IL, OB);
    Corner(Path, OL, IB, IL, OB, 4);
    Path->AddLine(OL, IB, OL, IT);
    Corner(Path, OL, OT, IL, IT, 1);
    Path->CloseFigure();
}

void AddCornerFrameCCW(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& E, TCornerProc Corner)
{
    const float OL = O.X, OT = O.Y, OR = O.X + O.Width, OB = O.Y + O.Height;
    const float IL = E.X, IT = E.Y, IR = E.X + E.Width, IB = E.Y + E.Height;
    Path->StartFigure();
    Path->AddLine(OL, IT, OL, IB);
    Corner(Path, OL, IB, IL, OB, 4);
    Path->AddLine(IL, OB, IR, OB);
    Corner(Path, IR, IB, OR, OB, 3);
    Path->AddLine(OR, IB, OR, IT);
    Corner(Path, IR, OT, OR, IT, 2);
    Path->AddLine(IR, OT, IL, OT);
    Corner(Path, OL, OT, IL, IT, 1);
    // CornerKonkavKreis90 ends corner 1 halfway down the left box edge; closing the figure adds
    // the missing piece to (OL, IT).
    Path->CloseFigure();
}

void AddCornerFrameInset(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& E, float D, bool Clockwise,
                         TCornerProc Corner)
{
    // Boxes depend on D and sides on E. With O (0,0)-(100,100), D 10 and E inset by 5, the
    // counterclockwise top side ends at (10,5), exactly where CornerKonvexKreis1 starts.
    const float OL = O.X, OT = O.Y, OR = O.X + O.Width, OB = O.Y + O.Height;
    const float EL = E.X, ET = E.Y, ER = E.X + E.Width, EB = E.Y + E.Height;
    Path->StartFigure();
    if (Clockwise) {
        Path->AddLine(OL + D, ET, OR - D, ET);
        Corner(Path, OR - D, OT, OR, OT + D, 2);
        Path->AddLine(ER, OT + D, ER, OB - D);
        Corner(Path, OR - D, OB - D, OR, OB, 3);
        Path->AddLine(OR - D, EB, OL + D, EB);
        Corner(Path, OL, OB - D, OL + D, OB, 4);
        Path->AddLine(EL, OB - D, EL, OT + D);
        Corner(Path, OL, OT, OL + D, OT + D, 1);
    } else {
        Path->AddLine(EL, OT + D, EL, OB - D);
        Corner(Path, OL, OB - D, OL + D, OB, 4);
        Path->AddLine(OL + D, EB, OR - D, EB);
        Corner(Path, OR - D, OB - D, OR, OB, 3);
        Path->AddLine(ER, OB - D, ER, OT + D);
        Corner(Path, OR - D, OT, OR, OT + D, 2);
        Path->AddLine(OR - D, ET, OL + D, ET);
        Corner(Path, OL, OT, OL + D, OT + D, 1);
    }
    Path->CloseFigure();
}

// ---------------------------------------------------------------- line paths

void CreateFramePath(TGPGraphicsPath* Path, const TGPRectF& O, TRLEckenTyp Typ, float D)
{
    // Resetting before the checks makes the early returns leave an empty path, not the previous
    // outline.
    Path->Reset();
    if (!HasFrameArea(O))
        return;
    // Square corners ignore D, so they come before its range check.
    if (Typ == rletEckig) {
        Path->AddRectangle(O);
        return;
    }
    // Corners that overlap or turn inside out would give a crossed outline: leave it empty.
    if (!(D >= 0) || 2 * D > std::min(O.Width, O.Height))
        return;
    const TGPRectF I = ShrunkBy(O, D);
    switch (Typ) {
    case rletSchraeg: AddCornerFrameCW(Path, O, I, CornerSchraeg); break;
    case rletRund:
        if (D > 0)
            AddRoundRect(Path, O, D, D);
        else
            Path->AddRectangle(O);
        break;
    case rletKonkavEcke1:
    case rletKonkavEcke3: AddCornerFrameCW(Path, O, I, CornerKonkavEcke); break;
    // Both kinds share this outline; FillEcken tells rletKonkavRund4 apart by its quarter discs.
    case rletKonkavRund1:
    case rletKonkavRund4: AddCornerFrameCCW(Path, O, I, CornerKonkavRund); break;
    case rletKonkavRund2: AddCornerFrameCW(Path, O, I, CornerKonkavRund2); break;
    case rletKonkavEcke2: AddCornerFrameCW(Path, O, I, CornerKonkavEcke2); break;
    case rletKonkavRund3: AddCornerFrameCCW(Path, O, I, CornerKonkavRund3); break;
    case rletKonkavKreis90: AddCornerFrameCCW(Path, O, I, CornerKonkavKreis90); break;
    case rletKonvexQuadrat: {
        const float OL = O.X, OT = O.Y, OR = O.X + O.Width, OB = O.Y + O.Height;
        const float IL = I.X, IT = I.Y, IR = I.X + I.Width, IB = I.Y + I.Height;
        // One self-crossing run: each side line extends over the full width or height, so besides
        // the inner rect it outlines a D by D square at every corner. The thirteenth point returns
        // to the first.
        const TGPPointF P[] = {{OL, OT}, {OL, IT}, {OR, IT}, {OR, OT}, {IR, OT}, {IR, OB}, {OR, OB},
                               {OR, IB}, {OL, IB}, {OL, OB}, {IL, OB}, {IL, OT}, {OL, OT}};
        Path->StartFigure();
        Path->AddLines(P, 13);
        break;
    }
    case rletKonvexKreis1: AddCornerFrameInset(Path, O, ShrunkBy(O, D / 2), D, false, CornerKonvexKreis1); break;
    // The sides meet at the box's inner corner, so at corner 1 with D 10 the path goes from
    // (10,10) to the circle at (5,10), round the outside to (10,5) and back.
    case rletKonvexKreis2: AddCornerFrameInset(Path, O, I, D, false, CornerKonvexKreis2); break;
    case rletKonvexKreis90: AddCornerFrameInset(Path, O, ShrunkBy(O, D / 2), D, true, CornerKonvexKreis2); break;
    case rletKonkavRund5: AddCornerFrameCW(Path, O, I, CornerKonkavRund5); break;
    case rletKonkavRund6: AddCornerFrameCW(Path, O, I, CornerKonkavRund6); break;
    default: break;
    }
}

void CreateClippingPath(TGPGraphicsPath* Path, const TGPRectF& O, TRLEckenTyp Typ, float T, float D)
{
    switch (Typ) {
    case rletRund:
    case rletKonvexKreis1: CreateFramePath(Path, ShrunkBy(O, -T / 4), Typ, D); break;
    case rletKonkavKreis90:
        // This branch calls the walker directly and so repeats CreateFramePath's checks. The
        // inward quarter arcs replace the line's three-quarter loops, keeping the loops outside
        // the clip.
        Path->Reset();
        if (HasFrameArea(O) && D >= 0 && 2 * D <= std::min(O.Width, O.Height))
            AddCornerFrameCCW(Path, O, ShrunkBy(O, D), CornerKonvexKreis1);
        break;
    case rletKonvexQuadrat:
    case rletKonvexKreis2: {
        Path->Reset();
        // The corner figures lie outside the inner rect, so a plain rectangle is enough. D 10 and
        // T 4 inset it by 9 for rletKonvexQuadrat and by 10 for rletKonvexKreis2.
        const TGPRectF R = ShrunkBy(O, Typ == rletKonvexQuadrat ? D - T / 4 : D);
        if (HasFrameArea(R))
            Path->AddRectangle(R);
        break;
    }
    // D 10 and T 4 give a rect inset by 0.5 and a corner size of 8.
    case rletKonvexKreis90: CreateFramePath(Path, ShrunkBy(O, T / 8), Typ, D - T / 2); break;
    default: CreateFramePath(Path, O, Typ, D - T / 8); break;
    }
}

void FillEcken(TMyGraphics* Graphics, const TGPRectF& R, TRLEckenTyp Typ, ARGB Farbe, float Delta)
{
    // Delta 10 gives 6.6, which leaves a gap of 3.4 to a concave arc of radius 10.
    const float D = Delta * 0.66f;
    if (!(D > 0))
        return;
    const TGPSolidBrush Brush(Farbe);
    const float L = R.X, T = R.Y, Ri = R.X + R.Width, B = R.Y + R.Height;
    if (Typ == rletKonkavRund4) {
        // FillPie takes the whole disc's bounding box, so each disc is centred on a rect corner
        // and the start angle picks the quarter pointing inwards.
        Graphics->FillPie(&Brush, L - D, T - D, 2 * D, 2 * D, 0, 90);
        Graphics->FillPie(&Brush, Ri - D, T - D, 2 * D, 2 * D, 90, 90);
        Graphics->FillPie(&Brush, Ri - D, B - D, 2 * D, 2 * D, 180, 90);
        Graphics->FillPie(&Brush, L - D, B - D, 2 * D, 2 * D, 270, 90);
        return;
    }
    Graphics->FillRectangle(&Brush, L, T, D, D);
    Graphics->FillRectangle(&Brush, Ri - D, T, D, D);
    Graphics->FillRectangle(&Brush, Ri - D, B - D, D, D);
    Graphics->FillRectangle(&Brush, L, B - D, D, D);
}

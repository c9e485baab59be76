// TGPExtPolygon: the parametric makers (rounded rectangles, regular polygons, stars, gears, saw
// blades), the adjusters of concave and convex sides, bulges and star depths, and the alter
// values that drive them.
#include "shapes/ExtPolygon.h"

#include "shapes/ExtPolygons.h"
#include "shapes/ShapePoints.h"

#include "drawing/gdiplus/GeometryHelpers.h"

#include <cmath>
#include <numbers>

namespace {

// The factor that makes a cubic Bézier approximate a quarter circle.
constexpr double QuarterArcK = 0.552284;
// Turns degrees into radians for std::cos and std::sin; 180 becomes pi.
constexpr double Rad = 0.017453292519943295;

// Lets the makers calculate in double and round to float only once, when the point is finished.
TGPPointF Pt(double X, double Y) { return TGPPointF{float(X), float(Y)}; }

// Direction from the unit centre to P as a unit vector; none for the centre itself.
bool CentreDirection(const TGPPointF& P, double& DX, double& DY)
{
    DX = double(P.X) - 0.5;
    DY = double(P.Y) - 0.5;
    const double len = std::hypot(DX, DY);
    // Written as a negation so that a NaN length is refused too. On false, DX and DY are not unit
    // values and must not be used.
    if (!(len > 0))
        return false;
    DX /= len;
    DY /= len;
    return true;
}

} // namespace

// ---------------------------------------------------------------- alter values

void TGPExtPolygon::ApplyValues()
{
    // The rounded rectangles are built anew from the values, while the other forms keep their
    // parts and only have points shifted. A form that no branch covers keeps its outline.
    switch (FClipForm) {
    case esfRoundRect: MakeRoundRect(true); break;
    case esfRoundRect1: MakeRoundRect1(true); break;
    case esfRoundRect2: MakeRoundRect2(true); break;
    case esfInvRoundRect: MakeInvRoundRect(true); break;
    case esfRectHKoncav: AdjustRectHKoncav(); break;
    case esfRectVKoncav: AdjustRectVKoncav(); break;
    case esfRectKoncav: AdjustRectKoncav(); break;
    case esfRectHKonvex: AdjustRectHKonvex(); break;
    case esfRectVKonvex: AdjustRectVKonvex(); break;
    case esfRectKonvex: AdjustRectKonvex(); break;
    default:
        // These tests rely on the order of the form constants: a constant added inside one of the
        // ranges is treated as a polygon or a star without further code.
        if ((FClipForm >= esfRaute && FClipForm <= esfZwoelfeck) || (FClipForm >= esfSpitzeO && FClipForm <= esfSpitzeL))
            AdjustPolygonBulge();
        else if (FClipForm >= esfStern03 && FClipForm <= esfStern60)
            AdjustStarDepth();
        break;
    }
    // Deeper sides or points would cut the text: the text area follows the new outline by the rule
    // it was built with (the makers of 2 to 5 set it themselves).
    if (FClipForm >= esfRectHKoncav && FClipForm <= esfRectKonvex)
        CalcInnerRectFromEdges();
    else if (FClipForm >= esfStern03 && FClipForm <= esfStern60)
        SetInnerRectFromRadius(0.5 * (1 - double(FValue1)));
    // Comes last, so that the parent finds the text area that belongs to the new values.
    if (FParent)
        FParent->OutlineTextAreaChanged(this);
}

// Values come in as percent and are kept as fractions, 25 as 0.25. Each single setter reshapes the
// outline at once.
void TGPExtPolygon::SetValue1(float Value)
{
    FValue1 = Value / 100;
    ApplyValues();
}

void TGPExtPolygon::SetValue2(float Value)
{
    FValue2 = Value / 100;
    ApplyValues();
}

void TGPExtPolygon::SetValue3(float Value)
{
    FValue3 = Value / 100;
    ApplyValues();
}

void TGPExtPolygon::SetValue4(float Value)
{
    FValue4 = Value / 100;
    ApplyValues();
}

void TGPExtPolygon::SetAlterValues(float Value) { SetAlterValues(Value, Value, Value, Value); }

// Stores the four values before the one ApplyValues call, so the outline is reshaped once and
// never passes through a mix of old and new values.
void TGPExtPolygon::SetAlterValues(float Value1, float Value2, float Value3, float Value4)
{
    FValue1 = Value1 / 100;
    FValue2 = Value2 / 100;
    FValue3 = Value3 / 100;
    FValue4 = Value4 / 100;
    ApplyValues();
}

// Without a path there is nothing to refresh, so the parts can be changed beforehand without
// building one.
void TGPExtPolygon::RebuildIfPath()
{
    if (FPath)
        RebuildPath();
}

// ---------------------------------------------------------------- rounded rectangles

void TGPExtPolygon::MakeRoundRect(bool Update)
{
    const double k = QuarterArcK;
    // A value of 1 gives a radius of 0.5, half the unit side. Two neighbouring corners at 1 then
    // meet in the middle and the line between them shrinks to nothing; larger values would make
    // them overlap.
    const double r1 = FValue1 / 2.0, r2 = FValue2 / 2.0, r3 = FValue3 / 2.0, r4 = FValue4 / 2.0;
    // The parts are appended below, so the old ones have to go first. The new ones run clockwise
    // from the top edge, each beginning where the last ended, and the final arc returns to (r1,
    // 0), where the first line began.
    ClearParts();
    AddLine(Pt(r1, 0), Pt(1 - r2, 0));
    // With r2 = 0.2 the arc leaves (0.8, 0) towards (0.9105, 0) and reaches (1, 0.2) from (1,
    // 0.0895). The control points lie on the box edges, so the arc joins both straight sides
    // without a kink.
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(1 - r2, 0), Pt(1 - r2 + k * r2, 0), Pt(1, r2 - k * r2), Pt(1, r2),
                                                 this));
    AddLine(Pt(1, r2), Pt(1, 1 - r3));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(1, 1 - r3), Pt(1, 1 - r3 + k * r3), Pt(1 - r3 + k * r3, 1),
                                                 Pt(1 - r3, 1), this));
    AddLine(Pt(1 - r3, 1), Pt(r4, 1));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(r4, 1), Pt(r4 - k * r4, 1), Pt(0, 1 - r4 + k * r4), Pt(0, 1 - r4),
                                                 this));
    AddLine(Pt(0, 1 - r4), Pt(0, r1));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(0, r1), Pt(0, r1 - k * r1), Pt(r1 - k * r1, 0), Pt(r1, 0), this));
    if (Update)
        RebuildIfPath();
    // Each side of the text area goes by the larger of the two radii that touch it: r1 = 0.1 and
    // r4 = 0.3 give 0.3 on the left. The extents for the second corner are negative because they
    // run back from (1, 1).
    SetInnerRectByCorners(CornerArcPointF(0, 0, float(std::max(r1, r4)), float(std::max(r1, r2)), -45),
                          CornerArcPointF(1, 1, float(-std::max(r2, r3)), float(-std::max(r3, r4)), -45));
}

// Rounds only the top left and the bottom right corner, by FValue1 and FValue3; the other two
// values have no effect here.
void TGPExtPolygon::MakeRoundRect1(bool Update)
{
    const double k = QuarterArcK;
    const double r1 = FValue1 / 2.0, r3 = FValue3 / 2.0;
    ClearParts();
    AddLine(Pt(r1, 0), Pt(1, 0));
    AddLine(Pt(1, 0), Pt(1, 1 - r3));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(1, 1 - r3), Pt(1, 1 - r3 + k * r3), Pt(1 - r3 + k * r3, 1),
                                                 Pt(1 - r3, 1), this));
    AddLine(Pt(1 - r3, 1), Pt(0, 1));
    AddLine(Pt(0, 1), Pt(0, r1));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(0, r1), Pt(0, r1 - k * r1), Pt(r1 - k * r1, 0), Pt(r1, 0), this));
    if (Update)
        RebuildIfPath();
    SetInnerRectByCorners(CornerArcPointF(0, 0, float(r1), float(r1), -45),
                          CornerArcPointF(1, 1, float(-r3), float(-r3), -45));
}

// The counterpart of MakeRoundRect1: the top right and the bottom left corner are round, by
// FValue2 and FValue4.
void TGPExtPolygon::MakeRoundRect2(bool Update)
{
    const double k = QuarterArcK;
    const double r2 = FValue2 / 2.0, r4 = FValue4 / 2.0;
    ClearParts();
    AddLine(Pt(0, 0), Pt(1 - r2, 0));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(1 - r2, 0), Pt(1 - r2 + k * r2, 0), Pt(1, r2 - k * r2), Pt(1, r2),
                                                 this));
    AddLine(Pt(1, r2), Pt(1, 1));
    AddLine(Pt(1, 1), Pt(r4, 1));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(r4, 1), Pt(r4 - k * r4, 1), Pt(0, 1 - r4 + k * r4), Pt(0, 1 - r4),
                                                 this));
    AddLine(Pt(0, 1 - r4), Pt(0, 0));
    if (Update)
        RebuildIfPath();
    // Each side has just one round corner here, so no maximum is needed: r4 sets the left and the
    // bottom, r2 the top and the right.
    SetInnerRectByCorners(CornerArcPointF(0, 0, float(r4), float(r2), -45),
                          CornerArcPointF(1, 1, float(-r2), float(-r4), -45));
}

void TGPExtPolygon::MakeInvRoundRect(bool Update)
{
    const double k = QuarterArcK;
    const double r1 = FValue1 / 2.0, r2 = FValue2 / 2.0, r3 = FValue3 / 2.0, r4 = FValue4 / 2.0;
    ClearParts();
    AddLine(Pt(r1, 0), Pt(1 - r2, 0));
    // Has the same end points as in MakeRoundRect, but the control points lie inside the box, so
    // the arc bends around the box corner: for r2 = 0.2 they are (0.8, 0.1105) and (0.8895, 0.2).
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(1 - r2, 0), Pt(1 - r2, k * r2), Pt(1 - k * r2, r2), Pt(1, r2), this));
    AddLine(Pt(1, r2), Pt(1, 1 - r3));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(1, 1 - r3), Pt(1 - k * r3, 1 - r3), Pt(1 - r3, 1 - k * r3),
                                                 Pt(1 - r3, 1), this));
    AddLine(Pt(1 - r3, 1), Pt(r4, 1));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(r4, 1), Pt(r4, 1 - k * r4), Pt(k * r4, 1 - r4), Pt(0, 1 - r4), this));
    AddLine(Pt(0, 1 - r4), Pt(0, r1));
    AddPart(std::make_unique<TGPPolyBezier4Part>(Pt(0, r1), Pt(k * r1, r1), Pt(r1, k * r1), Pt(r1, 0), this));
    if (Update)
        RebuildIfPath();
    // The middles of the largest arcs on the left and on the right: a radius turned by 45 degrees
    // about its box corner.
    const double c45 = std::sqrt(0.5);
    // A largest left radius of 0.2 puts the first text corner at 0.2 * 0.7071 = 0.1414, in x and
    // in y.
    const double left = std::max(r1, r4), right = std::max(r2, r3);
    SetInnerRectByCorners(Pt(left * c45, left * c45), Pt(1 - right * c45, 1 - right * c45));
}

// ---------------------------------------------------------------- adjusters

void TGPExtPolygon::SetPartSP(int32_t Index, const TGPPointF& SP)
{
    // The kind is tested before the cast. A side that has since been changed to another kind is
    // passed over and keeps its shape.
    if (PartTypeIs(Index, pptBezier3))
        static_cast<TGPPolyBezier3Part*>(FParts[size_t(Index)].get())->SetSP(SP);
}

void TGPExtPolygon::SetPartEnds(int32_t Index, const TGPPointF& Ps, const TGPPointF& Pe)
{
    if (Index >= 0 && Index < PartCount())
        FParts[size_t(Index)]->ChangePsAndPe(Ps, Pe);
}

void TGPExtPolygon::AdjustRectHKoncav()
{
    SetPartSP(1, Pt(1 - FValue2 / 2.0, 0.5));
    SetPartSP(3, Pt(FValue4 / 2.0, 0.5));
    RebuildIfPath();
}

// The same for top and bottom, parts 0 and 2: the points move along y, by FValue1 from above and
// FValue3 from below.
void TGPExtPolygon::AdjustRectVKoncav()
{
    SetPartSP(0, Pt(0.5, FValue1 / 2.0));
    SetPartSP(2, Pt(0.5, 1 - FValue3 / 2.0));
    RebuildIfPath();
}

void TGPExtPolygon::AdjustRectKoncav()
{
    SetPartSP(0, Pt(0.5, FValue1 / 2.0));
    SetPartSP(1, Pt(1 - FValue2 / 2.0, 0.5));
    SetPartSP(2, Pt(0.5, 1 - FValue3 / 2.0));
    SetPartSP(3, Pt(FValue4 / 2.0, 0.5));
    RebuildIfPath();
}

// Draws the corners inwards to leave room within the unit square for the sides to bulge: FValue2 =
// 0.4 puts the right corners at x = 0.8, FValue4 = 0.2 the left ones at 0.1. A corner is written
// twice, for the parts on both sides of it, and the two must be equal to keep the outline closed.
void TGPExtPolygon::AdjustRectHKonvex()
{
    const double a = 1 - FValue2 / 2.0, b = FValue4 / 2.0;
    SetPartEnds(0, Pt(b, 0), Pt(a, 0));
    SetPartEnds(1, Pt(a, 0), Pt(a, 1));
    SetPartEnds(2, Pt(a, 1), Pt(b, 1));
    SetPartEnds(3, Pt(b, 1), Pt(b, 0));
    RebuildIfPath();
}

void TGPExtPolygon::AdjustRectVKonvex()
{
    const double a = 1 - FValue3 / 2.0, b = FValue1 / 2.0;
    SetPartEnds(0, Pt(0, b), Pt(1, b));
    SetPartEnds(1, Pt(1, b), Pt(1, a));
    SetPartEnds(2, Pt(1, a), Pt(0, a));
    SetPartEnds(3, Pt(0, a), Pt(0, b));
    RebuildIfPath();
}

// Combines both directions: b and a are the upper and lower y, d and c the left and right x. With
// all four values at 0.2 the corners lie at 0.1 and 0.9.
void TGPExtPolygon::AdjustRectKonvex()
{
    const double b = FValue1 / 2.0, c = 1 - FValue2 / 2.0, a = 1 - FValue3 / 2.0, d = FValue4 / 2.0;
    SetPartEnds(0, Pt(d, b), Pt(c, b));
    SetPartEnds(1, Pt(c, b), Pt(c, a));
    SetPartEnds(2, Pt(c, a), Pt(d, a));
    SetPartEnds(3, Pt(d, a), Pt(d, b));
    RebuildIfPath();
}

// ChangeSP gets the reverse of the value: FValue1 = 0.3 arrives as 0.7, and 0 as 1.
void TGPExtPolygon::AdjustPolygonBulge()
{
    // Only the 3-point Béziers of the predefined polygons have room for a bulge; a side the user
    // turned into another kind keeps its shape.
    for (const auto& part : FParts)
        if (part->PartType() == pptBezier3)
            static_cast<TGPPolyBezier3Part*>(part.get())->ChangeSP(1 - FValue1);
    RebuildIfPath();
}

// Expects the parts in the pairs that MakeStar adds: an even part runs from a tip to an inner
// vertex, the odd one after it from there to the next tip. The tips stay; only the inner vertices
// move.
void TGPExtPolygon::AdjustStarDepth()
{
    // The inner vertex between two tips lies on the bisector of the tips' directions. Taking the
    // direction from there, not from the vertex itself, keeps a star whose depth was 100 % (inner
    // vertices on the centre, where they have no direction) re-shapable.
    const double rel = 0.5 * (1 - double(FValue1));
    const int32_t n = PartCount();
    for (int32_t i = 0; i < n; ++i) {
        TGPPolyBasisPart* part = FParts[size_t(i)].get();
        const bool even = i % 2 == 0;
        // The other half of the pair, which shares this part's inner vertex. An even part at the
        // end of an odd number of parts has none and takes the fallback below.
        const int32_t other = even ? i + 1 : i - 1;
        double dx = 0, dy = 0;
        bool found = false;
        if (other >= 0 && other < n) {
            const TGPPointF tipA = even ? part->Ps() : FParts[size_t(other)]->Ps();
            const TGPPointF tipB = even ? FParts[size_t(other)]->Pe() : part->Pe();
            double ax, ay, bx, by;
            // Averaging the two unit directions gives the bisector: tips to the right (1, 0) and
            // below (0, 1) give (0.5, 0.5), normalised to (0.7071, 0.7071).
            if (CentreDirection(tipA, ax, ay) && CentreDirection(tipB, bx, by))
                found = CentreDirection(Pt(0.5 + (ax + bx) / 2, 0.5 + (ay + by) / 2), dx, dy);
        }
        // Without a partner, with a tip on the centre, or with opposite tips whose directions
        // cancel out, the present inner vertex has to supply the direction. If that lies on the
        // centre too, the part is left alone.
        if (!found)
            found = CentreDirection(even ? part->Pe() : part->Ps(), dx, dy);
        if (!found)
            continue;
        // Both halves of a pair work this out on their own and still agree, because the tips they
        // read are not changed. For FValue1 = 0.4, rel is 0.3, and the direction above leads to
        // (0.7121, 0.7121).
        const TGPPointF inner = Pt(0.5 + dx * rel, 0.5 + dy * rel);
        if (even)
            part->ChangePsAndPe(part->Ps(), inner);
        else
            part->ChangePsAndPe(inner, part->Pe());
    }
    RebuildIfPath();
}

// ---------------------------------------------------------------- generators

TGPPointF TGPExtPolygon::CirclePoint(double Angle, double Radius) const
{
    // With y pointing down, angles run clockwise: 0 is right, 90 is the bottom and -90 the top of
    // the circle around (0.5, 0.5).
    return Pt(0.5 + Radius * std::cos(Angle * Rad), 0.5 + Radius * std::sin(Angle * Rad));
}

// For a radius of 0.5 the square reaches from 0.1464 to 0.8536 in both directions.
void TGPExtPolygon::SetInnerRectFromRadius(double Radius)
{
    // The square inscribed in the circle: its top point turned an eighth back and three eighths on.
    const TGPPointF centre{0.5f, 0.5f}, top{0.5f, float(0.5 - Radius)};
    SetInnerRectByCorners(RotatePointF(centre, top, -std::numbers::pi / 4),
                          RotatePointF(centre, top, 3 * std::numbers::pi / 4));
}

// Begins at the bottom for StartAngle 0 and goes round clockwise; 4 sides give the bottom, left,
// top and right points. Sides are made as 3-point Béziers so that AdjustPolygonBulge can bend them
// later. The parts are appended to those already there.
void TGPExtPolygon::MakeRegularPolygon(int32_t Sides, float StartAngle)
{
    if (Sides < 1)
        return;
    const double step = 360.0 / Sides;
    double angle = double(StartAngle) + 90.0;
    TGPPointF from = CirclePoint(angle, 0.5);
    for (int32_t k = 1; k <= Sides; ++k) {
        angle += step;
        const TGPPointF to = CirclePoint(angle, 0.5);
        AddPart(std::make_unique<TGPPolyBezier3Part>(from, to, this));
        // Handing the same point on makes neighbouring sides meet exactly, with no rounding gap.
        from = to;
    }
}

// Starts with a tip at the top for StartAngle 0. Five tips give a half step of 36 degrees: tips at
// -90 and -18, with the inner vertex at -54 between them. Each round adds one pair of lines, the
// layout AdjustStarDepth depends on.
void TGPExtPolygon::MakeStar(int32_t Count, float StartAngle)
{
    if (Count < 1) {
        SetInnerRectFromRadius(InnerRadius());
        return;
    }
    // The angle runs on by adding the half step, as the outline's points were always placed.
    const double h = 360.0 / (2.0 * Count);
    double angle = double(StartAngle) - 90;
    const double rIn = InnerRadius();
    TGPPointF outer = CirclePoint(angle, 0.5);
    for (int32_t i = 1; i <= Count; ++i) {
        angle += h;
        const TGPPointF inner = CirclePoint(angle, rIn);
        AddLine(outer, inner);
        angle += h;
        const TGPPointF next = CirclePoint(angle, 0.5);
        AddLine(inner, next);
        outer = next;
    }
    SetInnerRectFromRadius(rIn);
}

// Makes four lines per tooth: the top, the flank down, the root and the flank up. For 12 teeth the
// pitch p is 30 degrees and the top and the root are 9.9 wide each.
void TGPExtPolygon::MakeToothed(int32_t Teeth, float StartAngle, bool Saw)
{
    if (Teeth < 1) {
        SetInnerRectFromRadius(InnerRadius());
        return;
    }
    const double p = 360.0 / Teeth;
    const double w = 0.33 * p;
    const double rIn = InnerRadius();
    double a = double(StartAngle) - w / 2 - 90;
    // A gear has its root halfway to the next tooth, which makes both flanks alike. A saw blade
    // has it a full pitch on, at the angle of the next tooth's top: one flank becomes long and
    // sloping, the other leans back under the tooth.
    double b = double(StartAngle) + (Saw ? p : p / 2) - w / 2 - 90;
    for (int32_t t = 0; t < Teeth; ++t) {
        AddLine(CirclePoint(a, 0.5), CirclePoint(a + w, 0.5));
        AddLine(CirclePoint(a + w, 0.5), CirclePoint(b, rIn));
        AddLine(CirclePoint(b, rIn), CirclePoint(b + w, rIn));
        // Ends at a + p, which is the point the next round starts from once a has been advanced,
        // so the teeth join up and the last one closes the ring.
        AddLine(CirclePoint(b + w, rIn), CirclePoint(a + p, 0.5));
        a += p;
        b += p;
    }
    SetInnerRectFromRadius(rIn);
}

void TGPExtPolygon::MakeGear(int32_t Teeth, float StartAngle) { MakeToothed(Teeth, StartAngle, false); }

void TGPExtPolygon::MakeSawBlade(int32_t Teeth, float StartAngle) { MakeToothed(Teeth, StartAngle, true); }

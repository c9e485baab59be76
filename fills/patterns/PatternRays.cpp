/*
 * Paints evenly spaced rays around a centre, or clips another fill to them. Geometry turns the
 * relative settings into lengths, angles and rectangles for one area, and the path builders work
 * from that result. The plain Draw builds one ray pointing right, lets PlanRays decide how
 * elaborately and how many to paint, and turns the graphics for each ray. The Draw with an element
 * fill gathers the circle and the rays at their true angles into one clip path. Angles are
 * clockwise degrees, except in AddBar, which takes radians.
 */
#include "fills/patterns/PatternRays.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {
constexpr uint32_t RaysLineColor = 0xFFFFA500;
constexpr double RayDegToRad = std::numbers::pi / 180.0;

// Takes degrees like AddArc, while RotatePointF wants radians; with the same angle, the straight
// edges of a wedge therefore meet the ends of its arcs.
TGPPointF TurnedAbout(const TGPPointF& C, float Distance, double Angle)
{
    return RotatePointF(C, TGPPointF{C.X + Distance, C.Y}, Angle * RayDegToRad);
}

TGPRectF SquareAbout(const TGPPointF& C, float Radius)
{
    return TGPRectF{C.X - Radius, C.Y - Radius, 2 * Radius, 2 * Radius};
}
} // namespace

TPatternRays::TPatternRays()
    : TPatternBasic(ptRays, true), FInnerFill(std::make_unique<TPatternFill>()),
      FInnerLine(std::make_unique<TLineStyle>(RaysLineColor, 1.0f, edsSolid, true)),
      FRayFill(std::make_unique<TPatternFill>()),
      FRayLine(std::make_unique<TLineStyle>(RaysLineColor, 1.0f, edsSolid, true))
{}

TPatternRays::TPatternRays(TReader* Reader) : TPatternBasic(ptRays, true)
{
    // Must mirror Write: settings, both fills, then both lines. The values carry no names in the
    // stream, so a changed order would misread everything after it.
    ReadSettings(Reader);
    FInnerFill = std::make_unique<TPatternFill>(Reader);
    FRayFill = std::make_unique<TPatternFill>(Reader);
    FInnerLine = std::make_unique<TLineStyle>(Reader);
    FRayLine = std::make_unique<TLineStyle>(Reader);
}

TPatternRays::TPatternRays(const TPatternBasic* Source) : TPatternRays()
{
    const auto* source = dynamic_cast<const TPatternRays*>(Source);
    // Also taken for a null Source; the delegated default constructor has already made the fills
    // and lines, so the object is complete.
    if (!source)
        return;
    CopySettings(source);
    FInnerSize = source->FInnerSize;
    FCenterH = source->FCenterH;
    FCenterV = source->FCenterV;
    FRays = source->FRays;
    FRayAbsWidth = source->FRayAbsWidth;
    FRayRelWidth = source->FRayRelWidth;
    FRayStart = source->FRayStart;
    FRayEnd = source->FRayEnd;
    FRayAutoLen = source->FRayAutoLen;
    FRayPeaked = source->FRayPeaked;
    FRayAsLine = source->FRayAsLine;
    // Each pattern owns its fills and lines, so the copy gets new objects instead of sharing the
    // source's pointers.
    FInnerFill = std::make_unique<TPatternFill>(source->FInnerFill.get());
    FRayFill = std::make_unique<TPatternFill>(source->FRayFill.get());
    FInnerLine = std::make_unique<TLineStyle>(source->FInnerLine.get());
    FRayLine = std::make_unique<TLineStyle>(source->FRayLine.get());
}

TPatternRays::~TPatternRays() = default;

void TPatternRays::ReadSettings(TReader* Reader)
{
    TPatternBasic::ReadSettings(Reader);
    FInnerSize = float(Reader->ReadFloat());
    FCenterH = float(Reader->ReadFloat());
    FCenterV = float(Reader->ReadFloat());
    FRays = Reader->ReadInteger();
    FRayAbsWidth = float(Reader->ReadFloat());
    FRayRelWidth = float(Reader->ReadFloat());
    FRayStart = float(Reader->ReadFloat());
    FRayEnd = float(Reader->ReadFloat());
    FRayAutoLen = Reader->ReadBoolean();
    FRayPeaked = Reader->ReadBoolean();
    FRayAsLine = Reader->ReadBoolean();
}

void TPatternRays::Write(TWriter* Writer) const
{
    TPatternBasic::Write(Writer);
    Writer->WriteFloat(FInnerSize);
    Writer->WriteFloat(FCenterH);
    Writer->WriteFloat(FCenterV);
    Writer->WriteInteger(FRays);
    Writer->WriteFloat(FRayAbsWidth);
    Writer->WriteFloat(FRayRelWidth);
    Writer->WriteFloat(FRayStart);
    Writer->WriteFloat(FRayEnd);
    Writer->WriteBoolean(FRayAutoLen);
    Writer->WriteBoolean(FRayPeaked);
    Writer->WriteBoolean(FRayAsLine);
    FInnerFill->Write(Writer);
    FRayFill->Write(Writer);
    FInnerLine->Write(Writer);
    FRayLine->Write(Writer);
}

TPatternRays::TGeometry TPatternRays::Geometry(const TGPRectF& OutRect) const
{
    TGeometry g{};
    g.L = OutRect.X;
    g.T = OutRect.Y;
    g.R = OutRect.X + OutRect.Width;
    g.B = OutRect.Y + OutRect.Height;
    g.C = TGPPointF{OutRect.X + OutRect.Width * FCenterH, OutRect.Y + OutRect.Height * FCenterV};
    g.S = OutRect.Height > OutRect.Width ? OutRect.Width : OutRect.Height;
    // FRayStart is a diameter, hence the half: an area of 200 x 100 with a start of 0.1 gives 100
    // * 0.1 / 2 = 5.
    g.R0 = g.S * FRayStart / 2;
    g.InnerRect = SquareAbout(g.C, g.R0);
    g.Count = std::clamp(FRays, 0, MaxElementParts);
    // No rays must not divide by zero. The default 20 rays give a step of 18 degrees, and a
    // relative width of 0.75 makes each wedge 13.5 degrees wide, leaving gaps of 4.5.
    g.Step = g.Count > 0 ? 360.0 / g.Count : 0;
    g.W = g.Step * FRayRelWidth;
    g.H = FRayAbsWidth / 2;
    if (FRayAutoLen) {
        // The corner farthest from the centre lies on the opposite side in both directions, so a
        // circle through it encloses the whole area. For 200 x 100 with the centre in the middle,
        // Len is the distance to (200, 100), about 111.8.
        const float x = FCenterH > 0.5f ? g.L : g.R;
        const float y = FCenterV > 0.5f ? g.T : g.B;
        g.Len = PointDistance(g.C, TGPPointF{x, y});
    } else {
        g.Len = g.S * FRayEnd / 2;
    }
    g.OuterRect = SquareAbout(g.C, g.Len);
    // Stored floats may be infinite or no numbers; one such value would spoil every ray point, so
    // the rays are then left out as a whole.
    g.Usable = g.Count > 0 && std::isfinite(g.C.X) && std::isfinite(g.C.Y) && std::isfinite(g.R0) &&
        std::isfinite(g.Len) && std::isfinite(g.W) && std::isfinite(g.H) && std::isfinite(g.S);
    return g;
}

// Picks the side the angle most likely hits, computes the crossing with that side's line, and
// moves to the neighbouring side when the crossing falls outside the area. The result carries the
// side's coordinate unchanged, which AddClippedWedge relies on for its exact comparisons.
TGPPointF TPatternRays::BorderPoint(const TGeometry& G, double Angle)
{
    // Brings the angle into -45 up to but not including 315, so that the sectors below follow each
    // other without a wrap: 350 becomes -10 and is tried on the right side.
    double b = std::fmod(Angle, 360.0);
    if (b < -45)
        b += 360;
    if (b >= 315)
        b -= 360;
    const double t = std::tan(b * RayDegToRad);
    auto right = [&] { return TGPPointF{G.R, float((G.R - G.C.X) * t + G.C.Y)}; };
    auto left = [&] { return TGPPointF{G.L, float((G.L - G.C.X) * t + G.C.Y)}; };
    auto top = [&] { return TGPPointF{float((G.T - G.C.Y) / t + G.C.X), G.T}; };
    auto bottom = [&] { return TGPPointF{float((G.B - G.C.Y) / t + G.C.X), G.B}; };
    // For an area of 200 x 100 centred at (100, 50) and 30 degrees, the right side gives y = 100 *
    // 0.577 + 50 = 107.7, below the bottom at 100, so the bottom gives x = 50 / 0.577 + 100 =
    // 186.6.
    auto sides = [&](TGPPointF P) {
        if (P.Y < G.T)
            return top();
        if (P.Y > G.B)
            return bottom();
        return P;
    };
    auto ends = [&](TGPPointF P) {
        if (P.X < G.L)
            return left();
        if (P.X > G.R)
            return right();
        return P;
    };
    if (b < 45)
        return sides(right());
    if (b < 135)
        return ends(bottom());
    if (b < 255)
        return sides(left());
    return ends(top());
}

void TPatternRays::AddWedge(const TGeometry& G, TGPGraphicsPath* Path, double Axis, double A0, double Sweep) const
{
    const float ro = G.OuterRect.Width / 2;
    Path->StartFigure();
    // With a peak, or a start circle of radius 0, the inner end is a single point and an inner arc
    // has nothing to follow.
    if (FRayPeaked || G.R0 == 0) {
        const TGPPointF tip = FRayPeaked ? TurnedAbout(G.C, G.R0, Axis) : G.C;
        Path->AddLine(tip, TurnedAbout(G.C, ro, A0));
        Path->AddArc(G.OuterRect, float(A0), float(Sweep));
        Path->AddLine(TurnedAbout(G.C, ro, A0 + Sweep), tip);
    } else {
        Path->AddLine(TurnedAbout(G.C, G.R0, A0), TurnedAbout(G.C, ro, A0));
        Path->AddArc(G.OuterRect, float(A0), float(Sweep));
        Path->AddLine(TurnedAbout(G.C, ro, A0 + Sweep), TurnedAbout(G.C, G.R0, A0 + Sweep));
        // Runs backwards, from the second edge to the first, so that the figure closes as a ring
        // piece without crossing itself.
        Path->AddArc(G.InnerRect, float(A0 + Sweep), float(-Sweep));
    }
    Path->CloseFigure();
}

void TPatternRays::AddClippedWedge(const TGeometry& G, TGPGraphicsPath* Path, double Axis, double A0,
                                   double A1) const
{
    const TGPPointF e0 = BorderPoint(G, A0);
    const TGPPointF e1 = BorderPoint(G, A1);
    std::vector<TGPPointF> border{e0};
    // Two points differing in both coordinates lie on different sides, and the straight line
    // between them would cut off the corner. The one added is the next clockwise from the side of
    // e0: from the right side to the bottom, that is (R, B).
    if (e0.X != e1.X && e0.Y != e1.Y) {
        if (e0.X == G.L)
            border.push_back(TGPPointF{G.L, G.T});
        else if (e0.X == G.R)
            border.push_back(TGPPointF{G.R, G.B});
        else if (e0.Y == G.T)
            border.push_back(TGPPointF{G.R, G.T});
        else
            border.push_back(TGPPointF{G.L, G.B});
    }
    border.push_back(e1);
    Path->StartFigure();
    if (FRayPeaked || FRayStart == 0) {
        border.insert(border.begin(), G.R0 == 0 ? G.C : TurnedAbout(G.C, G.R0, Axis));
        Path->AddPolygon(border.data(), int32_t(border.size()));
        return;
    }
    // The inner arc runs back from A1 to A0, so the lines that follow start where it ends, go out
    // to the border and return to the inner point at A1.
    Path->AddArc(G.InnerRect, float(A1), float(A0 - A1));
    border.insert(border.begin(), TurnedAbout(G.C, G.R0, A0));
    border.push_back(TurnedAbout(G.C, G.R0, A1));
    Path->AddLines(border.data(), int32_t(border.size()));
    Path->CloseFigure();
}

// Angle is in radians here, and 0 leaves the bar pointing right. It reaches from the start circle
// to Len and FRayAbsWidth / 2 to either side of its axis.
void TPatternRays::AddBar(const TGeometry& G, TGPGraphicsPath* Path, double Angle) const
{
    TGPPointF bar[4] = {{G.C.X + G.R0, G.C.Y - G.H},
                        {G.C.X + G.Len, G.C.Y - G.H},
                        {G.C.X + G.Len, G.C.Y + G.H},
                        {G.C.X + G.R0, G.C.Y + G.H}};
    if (Angle != 0)
        for (TGPPointF& p : bar)
            p = RotatePointF(G.C, p, Angle);
    Path->AddPolygon(bar, 4);
}

// Compares the cost of all rays with the budget, first with their own fill, then with the plain
// one, and books what the chosen plan costs. Call it once per paint, since each call that reaches
// the comparison spends from the budget.
TPatternRays::TRayPlan TPatternRays::PlanRays(const TMyGraphics* Graphics, const TGPRectF& OutRect,
                                              const TGPRectF& Bounds, int32_t Count, bool Outlined) const
{
    TRayPlan plan{false, Count};
    const double pixels = DevicePartSize(Graphics, OutRect, std::numeric_limits<double>::infinity()).Pixels;
    if (!Graphics || !std::isfinite(pixels) || Count <= 0)
        return plan;
    const double budget = PaintBudget(Graphics, pixels);
    const TPartSize ray = DevicePartSize(Graphics, Bounds, pixels);
    auto cost = [&](bool Plain) {
        return FRayFill->PartCost(ray, Plain, Count) + (Outlined ? PartFillCost(pfkOutline, ray, Count) : 0);
    };
    if (cost(false) <= budget) {
        SpendPaintBudget(cost(false));
        return plan;
    }
    plan.Plain = true;
    // Fewer rays spread over the circle when even their plain fills cost more than the paint may spend.
    const double plain = cost(true);
    // When 360 plain rays would cost four times the budget, 90 are drawn. At least one ray
    // remains, however small the budget.
    if (plain > budget)
        plan.Drawn = std::clamp(int32_t(std::floor(Count * budget / plain)), 1, Count);
    SpendPaintBudget(plain * plan.Drawn / Count);
    return plan;
}

void TPatternRays::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TGeometry g = Geometry(OutRect);
    TGPGraphicsPath p(FillModeAlternate);
    // Stands before the test of Usable, so the circle appears even with no rays.
    if (FInnerSize > 0 && std::isfinite(g.S * FInnerSize)) {
        p.AddEllipse(SquareAbout(g.C, g.S * FInnerSize / 2));
        FInnerFill->Fill(Graphics, OutRect, &p, false, nullptr);
        if (const auto pen = PatternLinePen(FInnerLine.get()))
            Graphics->DrawPath(pen.get(), &p);
        // The same path takes the ray next; without the reset every ray would carry the circle
        // along.
        p.Reset();
    }
    if (!g.Usable)
        return;
    auto fill = [&](const TRayPlan& Plan, const TGPRectF& Bounds, const TGPGraphicsPath* Ray) {
        if (Plan.Plain)
            FRayFill->FillPlain(Graphics, Bounds, Ray, true, nullptr);
        else
            FRayFill->Fill(Graphics, Bounds, Ray, true, nullptr);
    };
    // Bars get no outline: FRayLine is not used here, so the plan is made without its cost.
    if (FRayAsLine) {
        AddBar(g, &p, 0);
        const TGPRectF bounds = OutlinedPathBounds(&p);
        const TRayPlan plan = PlanRays(Graphics, OutRect, bounds, g.Count, false);
        for (int32_t j = 0; j < plan.Drawn; ++j) {
            const int32_t i = TPatternRepeat::SpreadPart(j, plan.Drawn, g.Count);
            TGraphicsStateGuard guard(Graphics);
            // Turning the graphics instead of the path lets one path and one set of bounds serve
            // every ray, and the fill turns with the ray. The guard restores the transform, so the
            // turns don't add up.
            Graphics->RotateDeg(g.C, float(i * g.Step));
            fill(plan, bounds, &p);
        }
        return;
    }
    const auto pen = PatternLinePen(FRayLine.get());
    if (FRayAutoLen) {
        TGPGraphicsPath q(FillModeAlternate);
        // The filled wedge reaches the circle through the farthest corner, so it covers the area
        // up to its border. The outline is built apart, because it has to follow that border.
        AddWedge(g, &q, 0, -g.W / 2, g.W);
        const TGPRectF bounds = OutlinedPathBounds(&q);
        const TRayPlan plan = PlanRays(Graphics, OutRect, bounds, g.Count, bool(pen));
        for (int32_t j = 0; j < plan.Drawn; ++j) {
            const int32_t i = TPatternRepeat::SpreadPart(j, plan.Drawn, g.Count);
            {
                TGraphicsStateGuard guard(Graphics);
                Graphics->RotateDeg(g.C, float(i * g.Step));
                fill(plan, bounds, &q);
            }
            // Drawn after the guard has undone the turn: the clipped wedge depends on where the
            // ray meets the border, so it is built at its true angle.
            if (pen) {
                const double axis = i * g.Step;
                AddClippedWedge(g, &p, axis, axis - g.W / 2, axis + g.W / 2);
                Graphics->DrawPath(pen.get(), &p);
                p.Reset();
            }
        }
        return;
    }
    AddWedge(g, &p, 0, -g.W / 2, g.W);
    const TGPRectF bounds = OutlinedPathBounds(&p);
    const TRayPlan plan = PlanRays(Graphics, OutRect, bounds, g.Count, bool(pen));
    for (int32_t j = 0; j < plan.Drawn; ++j) {
        const int32_t i = TPatternRepeat::SpreadPart(j, plan.Drawn, g.Count);
        TGraphicsStateGuard guard(Graphics);
        Graphics->RotateDeg(g.C, float(i * g.Step));
        fill(plan, bounds, &p);
        // Here the outline is the filled path itself, so it is drawn under the same turn.
        if (pen)
            Graphics->DrawPath(pen.get(), &p);
    }
}

void TPatternRays::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill)
{
    const TGeometry g = Geometry(OutRect);
    // Winding keeps places covered by the circle and a ray, or by two rays, inside the clip; with
    // the alternate rule such overlaps of two figures would become holes.
    TGPGraphicsPath p(FillModeWinding);
    if (FInnerSize > 0 && std::isfinite(g.S * FInnerSize))
        p.AddEllipse(SquareAbout(g.C, g.S * FInnerSize / 2));
    if (g.Usable) {
        for (int32_t i = 0; i < g.Count; ++i) {
            const double axis = i * g.Step;
            // AddBar gets its angle in radians, the wedges theirs in degrees.
            if (FRayAsLine)
                AddBar(g, &p, i * (2 * std::numbers::pi / g.Count));
            else if (FRayAutoLen)
                AddClippedWedge(g, &p, axis, axis - g.W / 2, axis + g.W / 2);
            else
                AddWedge(g, &p, axis, axis - g.W / 2, g.W);
        }
    }
    if (p.GetPointCount() == 0)
        return;
    TGraphicsStateGuard guard(Graphics);
    // Intersecting keeps whatever clip the caller has set, and the guard brings it back
    // afterwards.
    Graphics->SetClip(&p, CombineModeIntersect);
    ElementFill->Fill(Graphics, OutRect, false);
}

/*
 * Repeats a star, whose sides can bend inwards or bulge outwards, over the grid. AddElementPath
 * builds its outline and is also used to measure the cell and to estimate costs. Draw first lets
 * PlanOutlines choose between smooth and rough fills and between the full and a thin pen, then
 * prepares the shared stroke area and starts the repeat. DrawElement reads these choices, which
 * are dropped when the paint ends. A change to the corners, concavity or radius must be followed
 * by UpdateOuterSize.
 */
#include "fills/patterns/PatternStar.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "fills/PaintCost.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace {
constexpr double StarDegToRad = std::numbers::pi / 180.0;

// How often the outline Path crosses device rows: the rows of its segments summed, and the crossings of
// one row it spans on average. A smoothed fill's coverage, and more so the band of a pen that overlaps
// itself all along, costs by both: a star of a thousand corners as large as the page crosses each of
// its rows hundreds of times.
struct TStarOutlineRows {
    double Rows = 0;
    double Crossings = 1;
    // A plain convex outline 100 rows high has 200 rows in its segments and 2 crossings, so it
    // weighs 400.
    double Weight() const { return Rows * std::max(1.0, Crossings); }
};
// Flattens the outline in device coordinates and adds up the heights of its segments; dividing by
// the total height gives the average crossings per row.
TStarOutlineRows StarOutlineRows(const TMyGraphics* Graphics, const TGPGraphicsPath& Path)
{
    double rows = 0;
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (const QPolygonF& figure : Path.ToQPainterPath().toSubpathPolygons(Graphics->WorldToDevice()))
        for (qsizetype i = 0; i < figure.size(); ++i) {
            top = std::min(top, figure[i].y());
            bottom = std::max(bottom, figure[i].y());
            if (i > 0)
                rows += std::abs(figure[i].y() - figure[i - 1].y());
        }
    // Infinite rows make such an outline count as too costly for any finite budget. A path without
    // points ends here too, as top and bottom keep their infinite starting values.
    if (!std::isfinite(rows) || !std::isfinite(bottom - top))
        return {std::numeric_limits<double>::infinity(), 1};
    return {rows, rows / std::max(1.0, bottom - top)};
}

// Nanoseconds for each row crossing weighed so (TStarOutlineRows::Weight), bounding the times of
// bench_hostile_inputs' BM_MostOfAKindOnA4/3 on one core (1.35 million rows crossed about 300 times
// each): 0.9 s for the smoothed fill, 8 s for a pen of two pixels. Without smoothing, and as a line of
// one pixel, they cost a tenth.
constexpr double SmoothFillRowCost = 4;
constexpr double PenRowCost = 40;
} // namespace

TPatternStar::TPatternStar()
    : TPatternRepeat(ptStar, true), FFill(std::make_unique<TPatternFill>()),
      FLine(std::make_unique<TLineStyle>(0xFF0000FF, 2.0f, edsSolid, true))
{}

TPatternStar::TPatternStar(TReader* Reader) : TPatternRepeat(ptStar, true)
{
    // Works before the fill and line exist, because the outer size computed at its end needs only
    // the star's own numbers.
    ReadSettings(Reader);
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
}

TPatternStar::TPatternStar(const TPatternBasic* Source) : TPatternStar()
{
    const auto* source = dynamic_cast<const TPatternStar*>(Source);
    if (!source)
        return;
    CopySettings(source);
    FCorners = source->FCorners;
    FConcav = source->FConcav;
    FRadius = source->FRadius;
    FAngle = source->FAngle;
    FInColors = source->FInColors;
    FBlendCenter = source->FBlendCenter;
    FInnerColor = source->FInnerColor;
    FFill = std::make_unique<TPatternFill>(source->FFill.get());
    FLine = std::make_unique<TLineStyle>(source->FLine.get());
    // The fields were copied past the setters, so the outer size is computed once here from the
    // complete set.
    UpdateOuterSize();
}

TPatternStar::~TPatternStar() = default;

void TPatternStar::SetCorners(int32_t Value)
{
    if (Value == FCorners)
        return;
    FCorners = Value;
    UpdateOuterSize();
}

void TPatternStar::SetConcav(float Value)
{
    if (Value == FConcav)
        return;
    FConcav = Value;
    UpdateOuterSize();
}

void TPatternStar::SetRadius(float Value)
{
    if (Value == FRadius)
        return;
    FRadius = Value;
    UpdateOuterSize();
}

// A star with straight or hollow sides fits its circle, so the diameter serves as cell size.
// Negative concavity pushes the sides outwards, perhaps past the circle, so the real bounds of the
// outline may enlarge it.
void TPatternStar::UpdateOuterSize()
{
    FOuterSize = 2 * FRadius;
    if (FConcav < 0) {
        TGPGraphicsPath path(FillModeAlternate);
        AddElementPath(TGPPointF{0, 0}, &path);
        const TGPRectF bounds = OutlinedPathBounds(&path);
        FOuterSize = std::max({FOuterSize, bounds.Width, bounds.Height});
    }
}

void TPatternStar::ReadSettings(TReader* Reader)
{
    TPatternRepeat::ReadSettings(Reader);
    FCorners = Reader->ReadInteger();
    FConcav = float(Reader->ReadFloat());
    FRadius = float(Reader->ReadFloat());
    FAngle = float(Reader->ReadFloat());
    FInColors = Reader->ReadBoolean();
    FBlendCenter = Reader->ReadBoolean();
    FInnerColor = ARGB(Reader->ReadInt64());
    UpdateOuterSize();
}

void TPatternStar::Write(TWriter* Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer->WriteInteger(FCorners);
    Writer->WriteFloat(FConcav);
    Writer->WriteFloat(FRadius);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FInColors);
    Writer->WriteBoolean(FBlendCenter);
    Writer->WriteInteger(int64_t(FInnerColor));
    FFill->Write(Writer);
    FLine->Write(Writer);
}

int32_t TPatternStar::ElementParts() const { return std::clamp(FCorners, 1, MaxElementParts); }

// Estimates from the square of the outer size, not from the star's own area, and adds the outline
// only when the line is in use.
double TPatternStar::ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count)
{
    const TPartSize pixels = DevicePartSize(Graphics, TGPRectF{0, 0, FOuterSize, FOuterSize}, PaintPixels);
    double cost = FFill->PartCost(pixels, Plain, Count);
    if (FLine->Used())
        cost += PartFillCost(pfkOutline, pixels, Count);
    return cost;
}

void TPatternStar::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    // Stored values beyond any label (or no numbers at all) give no star: outlines of such curves send
    // the path operations into endless subdivision.
    constexpr float MaxRadius = 100000;
    constexpr float MaxConcav = 1000;
    // The comparisons are negated on purpose: a value that is no number fails every comparison and
    // is turned away too. Path then stays empty, which DrawElement and PlanOutlines test for.
    if (FCorners < 1 || FCorners > MaxElementParts || !(std::abs(FRadius) <= MaxRadius) ||
        !(std::abs(FConcav) <= MaxConcav) || !std::isfinite(FAngle))
        return;
    const double s = 360.0 / FCorners;
    const TGPPointF corner0{Center.X + FRadius, Center.Y};
    auto corner = [&](double t) { return RotatePointF(Center, corner0, t * StarDegToRad); };
    // The first corner points straight up when FAngle is 0. The loop goes counter-clockwise, and a
    // positive FAngle turns the star the same way.
    double t = -90.0 - FAngle;
    Path->StartFigure();
    for (int32_t i = 0; i < FCorners; ++i) {
        const TGPPointF d = corner(t);
        const TGPPointF f = corner(t - s);
        const TGPPointF m{(d.X + f.X) / 2, (d.Y + f.Y) / 2};
        const double mid = t - s / 2;
        // Turns the middle of the side onto the horizontal through the centre, so that the
        // concavity only has to scale X before the point is turned back.
        TGPPointF k = RotatePointF(Center, m, -mid * StarDegToRad);
        // With 4 corners and radius 100 the middle lies 70.7 from the centre. A concavity of 50
        // moves k to 35.4, 100 to the centre itself, and -100 out to 141.4.
        k.X -= (k.X - Center.X) * FConcav / 100;
        k = RotatePointF(Center, k, mid * StarDegToRad);
        // With both control points at k the curve approaches k without reaching it: for k at 35.4
        // its middle lies at 0.25 * 70.7 + 0.75 * 35.4 = 44.2.
        Path->AddBezier(d, k, k, f);
        t -= s;
    }
    Path->CloseFigure();
}

void TPatternStar::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    Path->Reset();
    AddElementPath(Center, Path);
    if (Path->GetPointCount() == 0)
        return;
    // Lives until the method returns, so the pen below is drawn without smoothing as well, and
    // then the caller's smoothing mode comes back.
    std::optional<TGraphicsStateGuard> rough;
    if (FOutlines.Rough) {
        rough.emplace(Graphics);
        Graphics->SetSmoothingMode(SmoothingModeNone);
    }
    const bool multi = FFill->FillType() == pftMultiColor && FFill->ColorCount() > 0;
    if (multi && FInColors && FBlendCenter) {
        FillPathCenterBlend(Graphics, Path, FFill.get(), false);
    } else if (multi && FInColors) {
        const double s = 360.0 / FCorners;
        double a = -90.0 - FAngle - (FRadius < 0 ? s / 2 : 0);
        std::vector<TGPPointF> points(static_cast<size_t>(FCorners));
        std::vector<ARGB> colors(static_cast<size_t>(FCorners));
        const TGPPointF start{Center.X + FOuterSize / 2, Center.Y};
        for (size_t i = 0; i < points.size(); ++i, a -= s) {
            points[i] = RotatePointF(Center, start, a * StarDegToRad);
            colors[i] = FFill->CurrentColor();
        }
        // The gradient polygon has one point and one colour for each corner, at half the outer
        // size from the centre, and runs to FInnerColor in the middle.
        TGPPathGradientBrush brush(points.data(), int32_t(points.size()), WrapModeClamp);
        brush.SetCenterColor(FInnerColor);
        brush.SetSurroundColors(colors.data(), int32_t(colors.size()));
        Graphics->FillPath(&brush, Path);
    } else {
        const TGPRectF square{Center.X - FOuterSize / 2, Center.Y - FOuterSize / 2, FOuterSize, FOuterSize};
        if (PlainParts())
            FFill->FillPlain(Graphics, square, Path, false, nullptr);
        else
            FFill->Fill(Graphics, square, Path, false, nullptr);
    }
    if (FOutlines.ThinPen && FLinePen) {
        // Width 0: one device pixel at any scale.
        const TGPPen thin(FLinePen->Color(), 0.0f);
        Graphics->DrawPath(&thin, Path);
    } else if (FStrokeArea) {
        // The stroke area was built about the origin and is moved to this star. It exists only
        // together with FLinePen, so the pen is there to use.
        FillPatternStroke(Graphics, FLinePen.get(), *FStrokeArea, Center);
    } else if (FLinePen)
        Graphics->DrawPath(FLinePen.get(), Path);
}

void TPatternStar::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FFill->ResetColorIdx(0);
    FLinePen = PatternLinePen(FLine.get());
    const TPaintEnd drop([this] {
        FLinePen.reset();
        FStrokeArea.reset();
        FOutlines = TOutlineForm{};
    });
    // Has to come before the stroke area, which is worth building only for the full pen. All stars
    // share one outline, so one area serves the whole paint.
    FOutlines = PlanOutlines(Graphics, OutRect);
    if (FLinePen && !FOutlines.ThinPen) {
        TGPGraphicsPath element(FillModeAlternate);
        AddElementPath(TGPPointF{0, 0}, &element);
        FStrokeArea = PatternStrokeArea(Graphics, FLinePen.get(), element);
    }
    TPatternRepeat::Draw(Graphics, OutRect);
}

TPatternStar::TOutlineForm TPatternStar::PlanOutlines(const TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TOutlineForm form;
    const double pixels = DevicePartSize(Graphics, OutRect, std::numeric_limits<double>::infinity()).Pixels;
    TGPGraphicsPath element(FillModeAlternate);
    AddElementPath(TGPPointF{0, 0}, &element);
    // A printer or PDF file keeps the outlines and the pen as vectors.
    if (!Graphics || PaintsToPrint(Graphics) || !std::isfinite(pixels) || element.GetPointCount() == 0)
        return form;
    // The smoothed fill goes first, then the pen's band: a thin line still shows the corners.
    const double budget = PaintBudget(Graphics, pixels);
    // The visitor does nothing; the walk is made only for its count of stars.
    const int32_t count = WalkGrid(OutRect, [](const TGPPointF&) {}, PaintLimit(Graphics, OutRect, true));
    const double weight = StarOutlineRows(Graphics, element).Weight() * count;
    const double fill = SmoothFillRowCost * weight;
    form.Rough = fill > budget;
    // For a weight of 10 million the smooth fill is put at 0.04 s and the full pen at 0.4 s. A
    // budget between 0.04 and 0.44 s keeps the smooth fill but thins the pen. Below 0.04 s the
    // fill turns rough, and a used line is thin as well, since its own 0.4 s exceeds the budget.
    form.ThinPen = FLine->Used() && (form.Rough ? fill / 10 : fill) + PenRowCost * weight > budget;
    return form;
}

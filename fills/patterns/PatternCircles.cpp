/*
 * Draws one element of a repeating pattern, a centre circle within a ring of equal smaller
 * circles, and loads and stores its settings. Draw makes the outline pens and hands over to
 * TPatternRepeat::Draw; DrawElement uses those pens and the repeat's FPlan, so it relies on being
 * run within a paint. AddElementPath gives the same geometry as one path with the turns worked
 * into the points, where DrawElement turns the graphics instead, so the angles in both have to
 * stay alike.
 */
#include "fills/patterns/PatternCircles.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr uint32_t CirclesLineColor = 0xFFFF00FF;
}

TPatternCircles::TPatternCircles()
    : TPatternRepeat(ptCircles, true), FInnerFill(std::make_unique<TPatternFill>()),
      FInnerLine(std::make_unique<TLineStyle>(CirclesLineColor, 1.0f, edsSolid, false)),
      FOuterFill(std::make_unique<TPatternFill>()),
      FOuterLine(std::make_unique<TLineStyle>(CirclesLineColor, 1.0f, edsSolid, false))
{}

// The settings precede the four parts, and both fills come before both lines, as Write stores
// them; this is not the order of the members in the class.
TPatternCircles::TPatternCircles(TReader* Reader) : TPatternRepeat(ptCircles, true)
{
    ReadSettings(Reader);
    FInnerFill = std::make_unique<TPatternFill>(Reader);
    FOuterFill = std::make_unique<TPatternFill>(Reader);
    FInnerLine = std::make_unique<TLineStyle>(Reader);
    FOuterLine = std::make_unique<TLineStyle>(Reader);
}

// Delegating to the default constructor gives every fill and line an object even when Source is
// null or of another kind, where the cast yields null and the copying is skipped. The pens are not
// copied, as they live for one paint.
TPatternCircles::TPatternCircles(const TPatternBasic* Source) : TPatternCircles()
{
    const auto* source = dynamic_cast<const TPatternCircles*>(Source);
    if (!source)
        return;
    CopySettings(source);
    FInnerRadius = source->FInnerRadius;
    FOuterCircles = source->FOuterCircles;
    FOuterDistance = source->FOuterDistance;
    FOuterRadius = source->FOuterRadius;
    FOuterAngle = source->FOuterAngle;
    FDiffColors = source->FDiffColors;
    FInnerFill = std::make_unique<TPatternFill>(source->FInnerFill.get());
    FOuterFill = std::make_unique<TPatternFill>(source->FOuterFill.get());
    FInnerLine = std::make_unique<TLineStyle>(source->FInnerLine.get());
    FOuterLine = std::make_unique<TLineStyle>(source->FOuterLine.get());
}

TPatternCircles::~TPatternCircles() = default;

void TPatternCircles::ReadSettings(TReader* Reader)
{
    TPatternRepeat::ReadSettings(Reader);
    FInnerRadius = float(Reader->ReadFloat());
    FOuterCircles = Reader->ReadInteger();
    FOuterDistance = float(Reader->ReadFloat());
    FOuterRadius = float(Reader->ReadFloat());
    FOuterAngle = float(Reader->ReadFloat());
    FDiffColors = Reader->ReadBoolean();
}

void TPatternCircles::Write(TWriter* Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer->WriteFloat(FInnerRadius);
    Writer->WriteInteger(FOuterCircles);
    Writer->WriteFloat(FOuterDistance);
    Writer->WriteFloat(FOuterRadius);
    Writer->WriteFloat(FOuterAngle);
    Writer->WriteBoolean(FDiffColors);
    FInnerFill->Write(Writer);
    FOuterFill->Write(Writer);
    FInnerLine->Write(Writer);
    FOuterLine->Write(Writer);
}

// Inner radius, gap and a whole outer circle on either side of the centre: with 20, 5 and 10 this
// is 2 * (20 + 5 + 20) = 90. Outline widths are not counted.
TGPRectF TPatternCircles::ElementBounds()
{
    const float size = 2 * (FInnerRadius + FOuterDistance + 2 * FOuterRadius);
    return TGPRectF{0, 0, size, size};
}

// The inner circle adds one to the ring, so 6 gives 7; a negative count is taken as 0 and gives 1.
int32_t TPatternCircles::ElementParts() const { return std::clamp(FOuterCircles, 0, MaxElementParts) + 1; }

TGPRectF TPatternCircles::OuterCircle(const TGPPointF& Center) const
{
    return TGPRectF{Center.X + FInnerRadius + FOuterDistance, Center.Y - FOuterRadius, 2 * FOuterRadius,
                    2 * FOuterRadius};
}

// A tenth of the radius is added on each side: for radii 20 and 10 and a gap of 5 about (0, 0),
// the circle's rectangle (25, -10, 20, 20) becomes (24, -11, 22, 22).
TGPRectF TPatternCircles::OuterFillRect(const TGPPointF& Center) const
{
    const TGPRectF circle = OuterCircle(Center);
    return TGPRectF{circle.X - FOuterRadius / 10, circle.Y - FOuterRadius / 10, circle.Width + FOuterRadius / 5,
                    circle.Height + FOuterRadius / 5};
}

// Turning a part leaves its size alone, so the one unturned rectangle about the origin stands for
// every circle of the ring.
double TPatternCircles::ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count)
{
    return RingElementCost(Graphics, PaintPixels, Plain, Count,
                           {FOuterFill.get(), OuterFillRect(TGPPointF{0, 0}), FOuterLine.get(),
                            std::min(FOuterCircles, MaxElementParts)},
                           {FInnerFill.get(), TGPRectF{-FInnerRadius, -FInnerRadius, 2 * FInnerRadius, 2 * FInnerRadius},
                            FInnerLine.get(), 1});
}

void TPatternCircles::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    Path->AddEllipse(Center.X - FInnerRadius, Center.Y - FInnerRadius, 2 * FInnerRadius, 2 * FInnerRadius);
    const int32_t count = std::min(FOuterCircles, MaxElementParts);
    const float r0 = FInnerRadius + FOuterDistance + FOuterRadius;
    for (int32_t i = 0; i < count; ++i) {
        // The step divides by the full FOuterCircles, not the capped count, so a capped ring stays
        // open at its end. With 6 circles and no angle the turns are -90, -150 and so on to -390.
        // A count of 0 never gets here, so nothing is divided by it.
        const double angle = (-90.0 - FOuterAngle) - i * 360.0 / FOuterCircles;
        const TGPPointF c = RotatePointF(Center, TGPPointF{Center.X + r0, Center.Y}, angle * std::numbers::pi / 180.0);
        Path->AddEllipse(c.X - FOuterRadius, c.Y - FOuterRadius, 2 * FOuterRadius, 2 * FOuterRadius);
    }
}

void TPatternCircles::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    const int32_t count = std::min(FOuterCircles, MaxElementParts);
    // Fewer parts spread over the ring when one element costs more than the paint may spend.
    const int32_t drawn = std::min(count, FPlan.Parts);
    if (count > 0) {
        const TGPRectF fillRect = OuterFillRect(Center);
        Path->Reset();
        Path->AddEllipse(OuterCircle(Center));
        // One brush fetched before the loop gives the whole ring the same colour; null leaves the
        // choice to each fill call.
        const TGPBrush* brush = FDiffColors ? nullptr : FOuterFill->CurrentBrush();
        const bool solid = FOuterFill->IsSolidFill();
        for (int32_t j = 0; j < drawn; ++j) {
            const int32_t i = SpreadPart(j, drawn, count);
            TGraphicsStateGuard guard(Graphics);
            // The last circle is to pass under the first, so the first one's shape is cut out of
            // its clip. With a single part, last and first are the same and it would cut out
            // itself.
            if (j == drawn - 1 && drawn > 1 && solid) {
                // Only about the element: a clip as large as the page with a hole would be made
                // anew for every element.
                Graphics->SetClip(ElementClip(Graphics, Center), CombineModeIntersect);
                // The clip is taken under the turn of the first circle, then the turn is undone,
                // because the part's own turn below starts from the unturned graphics.
                Graphics->RotateDeg(Center, -90 - FOuterAngle);
                Graphics->SetClip(Path, CombineModeExclude);
                Graphics->RotateDeg(Center, FOuterAngle + 90);
            }
            // Path holds the circle at its unturned place, so each part needs its full turn from
            // there; the guard's restoring at the end of each pass keeps the turns from adding up.
            Graphics->RotateDeg(Center, float((-90.0 - FOuterAngle) - i * 360.0 / FOuterCircles));
            if (PlainParts())
                FOuterFill->FillPlain(Graphics, fillRect, Path, true, brush);
            else
                FOuterFill->Fill(Graphics, fillRect, Path, true, brush);
            if (FOuterPen)
                Graphics->DrawPath(FOuterPen.get(), Path);
        }
    }
    // The inner circle comes last and so lies over the ring. Path is reused and holds this circle
    // on return.
    Path->Reset();
    const TGPRectF inner{Center.X - FInnerRadius, Center.Y - FInnerRadius, 2 * FInnerRadius, 2 * FInnerRadius};
    Path->AddEllipse(inner);
    const TGPRectF fillRect{inner.X - FInnerRadius / 10, inner.Y - FInnerRadius / 10, inner.Width + FInnerRadius / 5,
                            inner.Height + FInnerRadius / 5};
    FInnerFill->Fill(Graphics, fillRect, Path, false, nullptr);
    if (FInnerPen)
        Graphics->DrawEllipse(FInnerPen.get(), inner);
}

// The pens are members because DrawElement is reached through the base class and has no parameter
// for them. They are made once per paint instead of once per element, and drop releases them after
// the base has finished.
void TPatternCircles::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FInnerPen = PatternLinePen(FInnerLine.get());
    FOuterPen = PatternLinePen(FOuterLine.get());
    const TPaintEnd drop([this] {
        FInnerPen.reset();
        FOuterPen.reset();
    });
    TPatternRepeat::Draw(Graphics, OutRect);
}

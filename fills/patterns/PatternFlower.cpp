/*
 * Draws one flower of a repeating pattern, a round centre within a ring of equal petals, and loads
 * and stores its settings. For a paint, Draw makes the pens and the base class's Draw takes over;
 * DrawElement then builds one petal lying to the right of the centre and turns the graphics for
 * each petal. AddElementPath yields the same outline by turning the petals themselves, so a change
 * to the angles belongs in both. PetalRect is the common base of the path, the fill rectangle and
 * the cost.
 */
#include "fills/patterns/PatternFlower.h"

#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/PathEffects.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr uint32_t FlowerLineColor = 0xFF008000;
}

TPatternFlower::TPatternFlower()
    : TPatternRepeat(ptFlower, true), FCenterFill(std::make_unique<TPatternFill>()),
      FCenterLine(std::make_unique<TLineStyle>(FlowerLineColor, 1.0f, edsSolid, false)),
      FPentalFill(std::make_unique<TPatternFill>()),
      FPentalLine(std::make_unique<TLineStyle>(FlowerLineColor, 1.0f, edsSolid, false))
{}

// The order is that of Write: settings, both fills, then both lines. Reading a line before a fill
// would misread the rest of the record.
TPatternFlower::TPatternFlower(TReader* Reader) : TPatternRepeat(ptFlower, true)
{
    ReadSettings(Reader);
    FCenterFill = std::make_unique<TPatternFill>(Reader);
    FPentalFill = std::make_unique<TPatternFill>(Reader);
    FCenterLine = std::make_unique<TLineStyle>(Reader);
    FPentalLine = std::make_unique<TLineStyle>(Reader);
}

// Starts from the defaults, so a null source or one of another kind still leaves a complete
// flower. Fills and lines are copied into new objects, not shared with the source.
TPatternFlower::TPatternFlower(const TPatternBasic* Source) : TPatternFlower()
{
    const auto* source = dynamic_cast<const TPatternFlower*>(Source);
    if (!source)
        return;
    CopySettings(source);
    FRadius = source->FRadius;
    FAbstand = source->FAbstand;
    FBlattLaenge = source->FBlattLaenge;
    FBlattBreite = source->FBlattBreite;
    FBlaetter = source->FBlaetter;
    FAngle = source->FAngle;
    FDiffColors = source->FDiffColors;
    FCenterFill = std::make_unique<TPatternFill>(source->FCenterFill.get());
    FPentalFill = std::make_unique<TPatternFill>(source->FPentalFill.get());
    FCenterLine = std::make_unique<TLineStyle>(source->FCenterLine.get());
    FPentalLine = std::make_unique<TLineStyle>(source->FPentalLine.get());
}

TPatternFlower::~TPatternFlower() = default;

// The base class's settings come first in the record. Fields are read in the order Write puts
// them, so a new one has to be added at the same place in both.
void TPatternFlower::ReadSettings(TReader* Reader)
{
    TPatternRepeat::ReadSettings(Reader);
    FRadius = float(Reader->ReadFloat());
    FAbstand = float(Reader->ReadFloat());
    FBlattLaenge = float(Reader->ReadFloat());
    FBlattBreite = float(Reader->ReadFloat());
    FBlaetter = Reader->ReadInteger();
    FAngle = float(Reader->ReadFloat());
    FDiffColors = Reader->ReadBoolean();
}

void TPatternFlower::Write(TWriter* Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer->WriteFloat(FRadius);
    Writer->WriteFloat(FAbstand);
    Writer->WriteFloat(FBlattLaenge);
    Writer->WriteFloat(FBlattBreite);
    Writer->WriteInteger(FBlaetter);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FDiffColors);
    FCenterFill->Write(Writer);
    FPentalFill->Write(Writer);
    FCenterLine->Write(Writer);
    FPentalLine->Write(Writer);
}

// Reaches from the centre to the petal tips on either side: radius 10, gap 2 and length 20 give 2
// * 32 = 64. The petal's width and the outlines are not counted.
TGPRectF TPatternFlower::ElementBounds()
{
    const float size = 2 * (FRadius + FAbstand + FBlattLaenge);
    return TGPRectF{0, 0, size, size};
}

// The centre counts as one part: 5 petals give 6, and a count below 0 gives 1.
int32_t TPatternFlower::ElementParts() const { return std::clamp(FBlaetter, 0, MaxElementParts) + 1; }

// Describes the work of DrawElement as two groups, the petals up to the limit and the single
// centre. The rectangles are taken about the origin, as the place of the element does not change
// their size.
double TPatternFlower::ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count)
{
    return RingElementCost(
        Graphics, PaintPixels, Plain, Count,
        {FPentalFill.get(), PetalFillRect(TGPPointF{0, 0}), FPentalLine.get(), std::min(FBlaetter, MaxElementParts)},
        {FCenterFill.get(), TGPRectF{-FRadius, -FRadius, 2 * FRadius, 2 * FRadius}, FCenterLine.get(), 1});
}

// Adds a tenth of the length at both ends and a tenth of the width at both sides: a petal at (12,
// -4) of 20 x 8 gives (10, -4.8) and 24 x 9.6.
TGPRectF TPatternFlower::PetalFillRect(const TGPPointF& Center) const
{
    TGPRectF fillRect = PetalRect(Center);
    fillRect.X -= FBlattLaenge / 10;
    fillRect.Y -= FBlattBreite / 10;
    fillRect.Width += FBlattLaenge / 5;
    fillRect.Height += FBlattBreite / 5;
    return fillRect;
}

// The unturned petal, its length running outwards from the centre and its width halved by the
// centre's height.
TGPRectF TPatternFlower::PetalRect(const TGPPointF& Center) const
{
    return TGPRectF{Center.X + FRadius + FAbstand, Center.Y - FBlattBreite / 2, FBlattLaenge, FBlattBreite};
}

void TPatternFlower::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    Path->AddEllipse(Center.X - FRadius, Center.Y - FRadius, 2 * FRadius, 2 * FRadius);
    const int32_t petals = std::min(FBlaetter, MaxElementParts);
    const TGPRectF petal = PetalRect(Center);
    for (int32_t i = 0; i < petals; ++i) {
        // Spaced by the full count even when the limit cuts the loop short, so the petals keep
        // their places. 5 petals without an angle stand at -90, -162, -234, -306 and -378 degrees.
        const double angle = (-90.0 - FAngle) - i * 360.0 / FBlaetter;
        AddPetalPath(petal, Center, float(angle * std::numbers::pi / 180.0), Path);
    }
}

void TPatternFlower::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    const int32_t petals = std::min(FBlaetter, MaxElementParts);
    // Fewer parts spread over the ring when one element costs more than the paint may spend.
    const int32_t drawn = std::min(petals, FPlan.Parts);
    if (petals > 0) {
        Path->Reset();
        const TGPRectF petal = PetalRect(Center);
        AddPetalPath(petal, Center, 0, Path);
        const TGPRectF fillRect = PetalFillRect(Center);
        // Fetched once before the loop, so the petals of one flower match; with FDiffColors null
        // is passed and no colour is fixed here.
        const TGPBrush* brush = FDiffColors ? nullptr : FPentalFill->CurrentBrush();
        const bool solid = FPentalFill->IsSolidFill();
        for (int32_t j = 0; j < drawn; ++j) {
            const int32_t i = SpreadPart(j, drawn, petals);
            TGraphicsStateGuard guard(Graphics);
            // The last petal passes under the first one.
            if (j == drawn - 1 && drawn > 1 && solid) {
                // Only about the element: a clip as large as the page with a hole would be made
                // anew for every element.
                Graphics->SetClip(ElementClip(Graphics, Center), CombineModeIntersect);
                // The clip has to be cut out where the first petal stands, so it is set under that
                // petal's turn. The turn is taken back straight after, as the petal's own turn
                // below counts from the unturned graphics.
                Graphics->RotateDeg(Center, -90 - FAngle);
                Graphics->SetClip(Path, CombineModeExclude);
                Graphics->RotateDeg(Center, FAngle + 90);
            }
            Graphics->RotateDeg(Center, float((-90.0 - FAngle) - i * 360.0 / FBlaetter));
            // Plain filling is for the petals; the centre below goes through Fill in either case.
            if (PlainParts())
                FPentalFill->FillPlain(Graphics, fillRect, Path, true, brush);
            else
                FPentalFill->Fill(Graphics, fillRect, Path, true, brush);
            if (FPentalPen)
                Graphics->DrawPath(FPentalPen.get(), Path);
        }
    }
    // Drawn after the petals, the centre covers their inner ends when a negative gap lets them
    // reach into it.
    Path->Reset();
    const TGPRectF circle{Center.X - FRadius, Center.Y - FRadius, 2 * FRadius, 2 * FRadius};
    Path->AddEllipse(circle);
    // The fill gets the circle's own rectangle, without the tenth added around a petal.
    FCenterFill->Fill(Graphics, circle, Path, false, nullptr);
    if (FCenterPen)
        Graphics->DrawEllipse(FCenterPen.get(), circle);
}

// DrawElement tests these pens for null, so they have to be in place before the base class draws.
// They are released at the end, so the next paint picks up changes to the line styles.
void TPatternFlower::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FCenterPen = PatternLinePen(FCenterLine.get());
    FPentalPen = PatternLinePen(FPentalLine.get());
    const TPaintEnd drop([this] {
        FCenterPen.reset();
        FPentalPen.reset();
    });
    TPatternRepeat::Draw(Graphics, OutRect);
}

/*
 * Draws rhombs in one of two layouts: stars of FAnzahl rhombs round a centre, placed by
 * TPatternRepeat, or a lattice that Draw lays out itself in elements of three. ForEachRhomb is the
 * one source of corner, turn and half-angle for path building, painting and the preparation in
 * Draw. Draw first sets up pen, outline area and stamps, which DrawRhomb and PaintRhomb use and
 * which last for one paint. FOuterSize follows from FGroesse and is set again wherever a size
 * comes in.
 */
#include "fills/patterns/PatternRauten.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/ElementStamps.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double RhombDegToRad = std::numbers::pi / 180.0;
}

TPatternRauten::TPatternRauten()
    : TPatternRepeat(ptRauten, true), FFill(std::make_unique<TPatternFill>()),
      FLine(std::make_unique<TLineStyle>(0xFF0000FF, 2.0f, edsSolid, true))
{}

// FFill and FLine stay null until ReadSettings makes them from the stream.
TPatternRauten::TPatternRauten(TReader* Reader) : TPatternRepeat(ptRauten, true) { ReadSettings(Reader); }

// Starts from the defaults, so a source of another kind still leaves a pattern with a fill and a
// line.
TPatternRauten::TPatternRauten(const TPatternBasic* Source) : TPatternRauten()
{
    const auto* source = dynamic_cast<const TPatternRauten*>(Source);
    if (!source)
        return;
    CopySettings(source);
    FFill = std::make_unique<TPatternFill>(source->FFill.get());
    FLine = std::make_unique<TLineStyle>(source->FLine.get());
    FStars = source->FStars;
    FAnzahl = source->FAnzahl;
    FGroesse = source->FGroesse;
    FAngle = source->FAngle;
    FBlendCenter = source->FBlendCenter;
    FBlendReverse = source->FBlendReverse;
    FOuterSize = 2 * FGroesse;
}

TPatternRauten::~TPatternRauten() = default;

void TPatternRauten::SetAnzahl(int32_t Value)
{
    if (Value == FAnzahl)
        return;
    FAnzahl = Value;
    FOuterSize = 2 * FGroesse;
}

void TPatternRauten::SetGroesse(float Value)
{
    if (Value == FGroesse)
        return;
    FGroesse = Value;
    FOuterSize = 2 * FGroesse;
}

void TPatternRauten::ReadSettings(TReader* Reader)
{
    TPatternRepeat::ReadSettings(Reader);
    FStars = Reader->ReadBoolean();
    FAnzahl = Reader->ReadInteger();
    FGroesse = float(Reader->ReadFloat());
    FAngle = float(Reader->ReadFloat());
    FBlendCenter = Reader->ReadBoolean();
    FBlendReverse = Reader->ReadBoolean();
    FFill = std::make_unique<TPatternFill>(Reader);
    FLine = std::make_unique<TLineStyle>(Reader);
    FOuterSize = 2 * FGroesse;
}

void TPatternRauten::Write(TWriter* Writer) const
{
    TPatternRepeat::Write(Writer);
    Writer->WriteBoolean(FStars);
    Writer->WriteInteger(FAnzahl);
    Writer->WriteFloat(FGroesse);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FBlendCenter);
    Writer->WriteBoolean(FBlendReverse);
    FFill->Write(Writer);
    FLine->Write(Writer);
}

int32_t TPatternRauten::ElementParts() const { return FStars ? std::clamp(FAnzahl, 1, MaxElementParts) : 3; }

void TPatternRauten::AddRhomb(const TGPPointF& C, TGPGraphicsPath* Path, float G, double A, double B)
{
    // G is the long diagonal and B the angle between it and a side. Half the diagonal over the
    // cosine of B, written as the sine of 90 - B, is the side: G = 30 and B = 30 give 17.32.
    const double s = G / 2.0 / std::sin((90.0 - B) * RhombDegToRad);
    const TGPPointF points[4] = {
        C,
        RotatePointF(C, TGPPointF{float(C.X + s), C.Y}, (A - B) * RhombDegToRad),
        RotatePointF(C, TGPPointF{C.X + G, C.Y}, A * RhombDegToRad),
        RotatePointF(C, TGPPointF{float(C.X + s), C.Y}, (A + B) * RhombDegToRad),
    };
    Path->AddPolygon(points, 4);
}

template <class F>
void TPatternRauten::ForEachRhomb(const TGPPointF& Center, F Visit) const
{
    if (FStars) {
        // A count below 1 has no rhombs; a damaged count above the limit draws that many.
        const int32_t n = std::min(FAnzahl, MaxElementParts);
        if (n < 1)
            return;
        // The half-angle is half the spacing, so neighbours share a side. Six rhombs stand 60
        // degrees apart with a half-angle of 30, and without FAngle the first points up, as y runs
        // down.
        const float c = 360.0f / float(n);
        for (int32_t i = 0; i < n; ++i)
            Visit(Center, -90.0 - FAngle + i * double(c), c / 2.0);
        return;
    }
    // The three long diagonals form a triangle on a level base: with FGroesse 30 its corners are
    // (-15, 0), (15, 0) and (0, -25.98) from the centre. Its height is the row step in Draw, so
    // the elements join up.
    const float half = FGroesse / 2;
    Visit(TGPPointF{Center.X - half, Center.Y}, 300.0, 30.0);
    Visit(TGPPointF{Center.X + half, Center.Y}, 180.0, 30.0);
    Visit(TGPPointF{Center.X + half, Center.Y}, 240.0, 30.0);
}

void TPatternRauten::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    ForEachRhomb(Center, [&](const TGPPointF& C, double A, double B) { AddRhomb(C, Path, FGroesse, A, B); });
}

void TPatternRauten::DrawRhomb(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& C, double A, double B)
{
    TElementColours colours;
    // Colours are taken once, before either route, so direct painting after a stamp that was not
    // drawn uses the same ones. Size and pen can stay out of the key because the stamps last for a
    // single paint.
    colours.Take(FFill.get(), FBlendCenter, FBlendReverse);
    // Rhombs of one turn, angle and colours look alike.
    if (FStamps &&
        FStamps->Draw(colours.Mixed(TElementStamps::Mix(TElementStamps::Mix(0, A), B)), C,
                      [&](TMyGraphics* G) { PaintRhomb(G, Path, C, A, B, colours); }))
        return;
    PaintRhomb(Graphics, Path, C, A, B, colours);
}

void TPatternRauten::PaintRhomb(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& C, double A, double B,
                                const TElementColours& Colours)
{
    Path->Reset();
    // Built unturned at the origin and turned by the transform, so a gradient turns with its rhomb
    // and the one outline area made in Draw fits each turn.
    AddRhomb(TGPPointF{0, 0}, Path, FGroesse, 0, B);
    TGraphicsStateGuard guard(Graphics);
    Graphics->TranslateTransform(C.X, C.Y);
    Graphics->RotateTransform(float(A));
    TGPRectF bounds{};
    if (!Colours.Center)
        Path->GetBounds(&bounds);
    Colours.FillPath(Graphics, FFill.get(), bounds, Path);
    // Both half-angles come unchanged from ForEachRhomb, so the exact comparison holds. Without a
    // matching area the pen draws the outline.
    if (FStrokeArea && B == FStrokeB)
        FillPatternStroke(Graphics, FLinePen.get(), *FStrokeArea, TGPPointF{0, 0});
    else if (FLinePen)
        Graphics->DrawPath(FLinePen.get(), Path);
}

void TPatternRauten::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    ForEachRhomb(Center, [&](const TGPPointF& C, double A, double B) { DrawRhomb(Graphics, Path, C, A, B); });
}

void TPatternRauten::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FFill->ResetColorIdx(0);
    FLinePen = PatternLinePen(FLine.get());
    const TPaintEnd drop([this] {
        FStamps.reset();
        FLinePen.reset();
        FStrokeArea.reset();
    });
    // Every rhomb of a paint has the same half-angle: the one of the first rhomb of an element.
    bool first = true;
    ForEachRhomb(TGPPointF{0, 0}, [&](const TGPPointF&, double, double B) {
        if (!first || !FLinePen)
            return;
        first = false;
        TGPGraphicsPath rhomb(FillModeAlternate);
        AddRhomb(TGPPointF{0, 0}, &rhomb, FGroesse, 0, B);
        FStrokeArea = PatternStrokeArea(Graphics, FLinePen.get(), rhomb);
        FStrokeB = B;
    });
    // Every rhomb lies within its long diagonal of its corner, its outline within the stroke's reach.
    if (TElementColours::Stampable(FFill.get(), FLinePen.get()) && (!FLinePen || FStrokeArea)) {
        // The radius must cover the outline at any turn, so the farthest corner of its bounds
        // counts: bounds from (-1, -10) to (31, 10) give 32.6.
        double reach = std::abs(double(FGroesse));
        if (FStrokeArea) {
            const QRectF r = FStrokeArea->boundingRect();
            for (const QPointF& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                reach = std::max(reach, std::hypot(corner.x(), corner.y()));
        }
        FStamps = std::make_unique<TElementStamps>(Graphics, float(reach));
    }
    if (FStars) {
        TPatternRepeat::Draw(Graphics, OutRect);
        return;
    }
    const float g = FGroesse;
    // 120 degrees as a single-precision value, as the row step has always been made.
    const float f = RotatePointF(TGPPointF{0, 0}, TGPPointF{g, 0}, double(2.0943951606750490f)).Y;
    // The negated tests turn away NaN too; a step of 0 or less would never carry the loops to
    // their end.
    if (!(g > 0) || !(f > 0) || !std::isfinite(g) || !std::isfinite(OffsetX()) || !std::isfinite(OffsetY()))
        return;
    TGPGraphicsPath path(FillModeAlternate);
    bool shifted = false;
    int32_t count = 0;
    const int32_t limit = std::min(MaxPatternElements / 3, PaintLimit(Graphics, OutRect, true));
    // An element reaches up from its base line by f, so rows go on until f below the area. With
    // size 30 and no offset they lie at 15, 40.98 and 66.96, starting in turn at 0 and -15.
    for (float y = OutRect.Y + g / 2 + OffsetY(); y < OutRect.Y + OutRect.Height + f && count < limit; y += f) {
        float x = (shifted ? OutRect.X - g / 2 : OutRect.X) + OffsetX();
        shifted = !shifted;
        for (; x < OutRect.X + OutRect.Width + g && count < limit; x += g, ++count)
            DrawElement(Graphics, &path, TGPPointF{x, y});
        // A row without elements does not raise count, so the loop needs its own end when y is too
        // large for adding f to change it.
        if (y + f == y)
            break;
    }
}

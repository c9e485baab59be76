/*
 * Repeats one catalogue shape over the grid by joining the grid of TPatternRepeat with the values,
 * fill and line of TShapeElement. Draw prepares the pen and, where the fill and pen allow it, the
 * stamps, and then hands over to the repeat's Draw. DrawElement uses both while that paint runs
 * and paints directly when no stamp serves. Reading and writing go through the grid's settings,
 * the element's values and then its parts, in this order.
 */
#include "fills/patterns/PatternShapes.h"

#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/ElementStamps.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "shapes/ExtPolygons.h"

#include <cmath>

namespace {
// The element fill of a new pattern: light salmon to tomato from the outline inwards.
std::unique_ptr<TPatternFill> DefaultShapeFill()
{
    auto fill = std::make_unique<TPatternFill>();
    fill->BlendInfo().SetColor1(0xFFFFA07A);
    fill->BlendInfo().SetColor2(0xFFFF6347);
    fill->BlendInfo().SetFill(bfToOuter);
    return fill;
}

void SetShapeGrid(TPatternRepeat* P)
{
    P->SetOffsetX(10);
    P->SetOffsetY(10);
    P->SetDeltaX(5);
    P->SetDeltaY(5);
    P->SetStagger(true);
}
} // namespace

TPatternShapes::TPatternShapes()
    : TPatternRepeat(ptShapes, true),
      TShapeElement(int32_t(esfHerz01), 70, DefaultShapeFill(),
                    std::make_unique<TLineStyle>(0xFFB22222, 2.0f, edsSolid, true))
{
    SetShapeGrid(this);
}

TPatternShapes::TPatternShapes(TReader* Reader) : TPatternRepeat(ptShapes, true), TShapeElement(70)
{
    // ReadSettings covers the grid and the element's values only; the parts follow them in the
    // stream, as Write puts them.
    ReadSettings(Reader);
    ReadElementParts(Reader);
}

TPatternShapes::TPatternShapes(const TPatternBasic* Source) : TPatternShapes()
{
    const auto* s = dynamic_cast<const TPatternShapes*>(Source);
    if (!s)
        return;
    CopySettings(s);
    CopyElement(*s);
}

TPatternShapes::~TPatternShapes() = default;

void TPatternShapes::ReadSettings(TReader* Reader)
{
    TPatternRepeat::ReadSettings(Reader);
    ReadElementValues(Reader);
}

void TPatternShapes::Write(TWriter* Writer) const
{
    TPatternRepeat::Write(Writer);
    WriteElementValues(Writer);
    WriteElementParts(Writer);
}

void TPatternShapes::AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path)
{
    // Path stays untouched for sizes or angles that are no finite numbers; DrawElement sees the
    // empty path and stops before taking colours.
    if (!std::isfinite(FAngle) || !std::isfinite(FWidth) || !std::isfinite(FHeight))
        return;
    MapShape(TGPRectF{Center.X - FWidth / 2, Center.Y - FHeight / 2, FWidth, FHeight}, Center.X, Center.Y);
    Path->AddPath(FShapePath.get(), false);
}

void TPatternShapes::DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center)
{
    Path->Reset();
    AddElementPath(Center, Path);
    if (Path->GetPointCount() == 0)
        return;
    // The colours are taken once per element, outside the lambda, so stamp and direct painting
    // show the same ones.
    TElementColours colours;
    colours.Take(FFill.get(), FBlendCenter, FBlendReverse);
    // The target is a parameter because the stamps may run this on a graphics other than the one
    // being painted.
    const auto paint = [&](TMyGraphics* G) {
        colours.FillPath(G, FFill.get(), TGPRectF{Center.X - FWidth / 2, Center.Y - FHeight / 2, FWidth, FHeight}, Path);
        if (FLinePen)
            G->DrawPath(FLinePen.get(), Path);
    };
    if (!FStamps || !FStamps->Draw(colours.Mixed(0), Center, paint))
        paint(Graphics);
}

void TPatternShapes::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FFill->ResetColorIdx(0);
    FLinePen = PatternLinePen(FLine.get());
    const TPaintEnd drop([this] {
        FStamps.reset();
        FLinePen.reset();
    });
    // Every shape lies in its turned box; its outline reaches out by the pen and the corners' mitres.
    if (TElementColours::Stampable(FFill.get(), FLinePen.get()) && std::isfinite(FWidth) && std::isfinite(FHeight)) {
        // Half the diagonal holds at any angle of turn. A box of 70 x 70 with a pen of width 2
        // gives 49.5 + 10 + 1 = 60.5.
        const float pen = FLinePen ? FLinePen->GetWidth() : 0.0f;
        FStamps = std::make_unique<TElementStamps>(Graphics, std::hypot(FWidth, FHeight) / 2 + 5 * pen + 1);
    }
    TPatternRepeat::Draw(Graphics, OutRect);
}

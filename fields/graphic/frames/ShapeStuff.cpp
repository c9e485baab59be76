/*
 * Draws one catalogue shape with its fill and outline, either mapped straight into a rectangle or
 * repeated at many places. The rectangle draw makes its own path and pen; the repeated draw relies
 * on BeginDrawing for both and places copies of the path until EndDrawing. Both ways share
 * FShapePath and FLinePen, so a rectangle draw must not come between BeginDrawing and EndDrawing.
 */
#include "fields/graphic/frames/ShapeStuff.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeTypes.h"

#include <cmath>

namespace {

std::unique_ptr<TPatternFill> DefaultSymbolFill()
{
    auto fill = std::make_unique<TPatternFill>(bfToOuter, 0xFF90EE90, 0xFF228B22);
    fill->SetFillType(pftBlending);
    return fill;
}

} // namespace

TShapeInfo::TShapeInfo()
    : TShapeElement(int32_t(esfKarteKaro1), 100, DefaultSymbolFill(),
                    std::make_unique<TLineStyle>(0xFF006400, 2.0f, edsSolid, false))
{}

// Delegating first gives the object its default fill and line before the record is read; if Read
// throws, the destructor still runs.
TShapeInfo::TShapeInfo(TReader* Reader) : TShapeInfo() { Read(Reader); }

TShapeInfo::TShapeInfo(const TShapeInfo* Source) : TShapeInfo() { CopyElement(*Source); }

TShapeInfo::~TShapeInfo() = default;

void TShapeInfo::Assign(const TShapeInfo* Source)
{
    if (Source != this)
        CopyElement(*Source);
}

void TShapeInfo::Read(TReader* Reader)
{
    // Values before parts, the same order as in Write; the two must change together.
    ReadElementValues(Reader);
    ReadElementParts(Reader);
}

void TShapeInfo::Write(TWriter* Writer) const
{
    WriteElementValues(Writer);
    WriteElementParts(Writer);
}

bool TShapeInfo::Drawable() const
{
    // A damaged record's sizes or turn would only make paths of nonsense.
    return std::isfinite(FWidth) && std::isfinite(FHeight) && std::isfinite(FAngle) && FWidth > 0 && FHeight > 0;
}

void TShapeInfo::FillPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPRectF& Rect)
{
    if (FFill->FillType() == pftMultiColor && FBlendCenter)
        FillPathCenterBlend(Graphics, Path, FFill.get(), FBlendReverse);
    else
        FFill->Fill(Graphics, Rect, Path, false, nullptr);
    if (FLinePen)
        Graphics->DrawPath(FLinePen.get(), Path);
}

void TShapeInfo::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, bool Grayscale)
{
    if (!Drawable())
        return;
    FFill->ResetColorIdx(0);
    FLinePen = PatternLinePen(FLine.get());
    // Drops the pen on every way out, including the empty path, the grayscale return and an
    // exception.
    struct TDropPen {
        std::unique_ptr<TGPExtPen>& Pen;
        ~TDropPen() { Pen.reset(); }
    } drop{FLinePen};
    MapShape(OutRect, OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2);
    if (FShapePath->GetPointCount() == 0)
        return;
    if (Grayscale) {
        TGPSolidBrush* brush = SharedBrush();
        // The brush is shared, so its colour has to be set right before use.
        brush->SetColor(0xFFC0C0C0);
        Graphics->FillPath(brush, FShapePath.get());
        return;
    }
    FillPath(Graphics, FShapePath.get(), OutRect);
}

void TShapeInfo::BeginDrawing()
{
    // Without the reset, a shape that is not drawable would leave the old path for the following
    // Draw calls; an empty one makes them return.
    FShapePath->Reset();
    if (Drawable())
        MapShape(TGPRectF{-FWidth / 2, -FHeight / 2, FWidth, FHeight}, 0, 0);
    FFill->ResetColorIdx(0);
    FLinePen = PatternLinePen(FLine.get());
}

void TShapeInfo::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, float Size, float Direction)
{
    if (FShapePath->GetPointCount() == 0 || !(Size > 0) || !std::isfinite(Size))
        return;
    // Scaling a copy keeps the sizes from multiplying across symbols, and scaling the path instead
    // of the graphics leaves the pen width alone.
    std::unique_ptr<TGPGraphicsPath> copy(FShapePath->Clone());
    if (Size != 1) {
        TGPMatrix m;
        m.Scale(Size, Size);
        copy->Transform(&m);
    }
    TGraphicsStateGuard guard(Graphics);
    Graphics->TranslateTransform(OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2);
    if (Direction != 0)
        Graphics->RotateTransform(Direction);
    FillPath(Graphics, copy.get(), TGPRectF{-FWidth / 2, -FHeight / 2, FWidth, FHeight});
}

// The path stays, but FillPath strokes no outline once the pen is gone.
void TShapeInfo::EndDrawing() { FLinePen.reset(); }

/*
 * Holds, copies and streams the settings of one shape element and maps its outlines into place.
 * The values and the parts are read and written by separate methods, so a derived class decides
 * where each group stands in its record. MapShape is the step from settings to geometry: it leaves
 * the turned outlines in FShapePath, for the derived class to fill and outline.
 */
#include "fills/patterns/ShapeElement.h"

#include "fills/PatternFills.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/LineStyle.h"
#include "drawing/gdiplus/GPExtPen.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "shapes/ExtPolygons.h"

TShapeElement::TShapeElement(int32_t Form, float Size, std::unique_ptr<TPatternFill> Fill,
                             std::unique_ptr<TLineStyle> Line)
    : FShape(std::make_unique<TGPExtPolygons>(Form)), FWidth(Size), FHeight(Size), FFill(std::move(Fill)),
      FLine(std::move(Line)), FShapePath(std::make_unique<TGPGraphicsPath>(FillModeAlternate))
{}

// FShape, FFill and FLine stay null here, and ShapeForm, MapShape and the writers dereference
// them, so ReadElementParts has to succeed before any of those is called.
TShapeElement::TShapeElement(float Size)
    : FWidth(Size), FHeight(Size), FShapePath(std::make_unique<TGPGraphicsPath>(FillModeAlternate))
{}

TShapeElement::~TShapeElement() = default;

int32_t TShapeElement::ShapeForm() const { return FShape->ClipForm(); }

void TShapeElement::SetShapeForm(int32_t Value) { FShape->ApplyClipForm(Value); }

// Source needs its shape, as it is dereferenced. The copy gets its own shape, fill and line
// objects, so neither element owns a part of the other.
void TShapeElement::CopyElement(const TShapeElement& Source)
{
    FShape = std::make_unique<TGPExtPolygons>(*Source.FShape);
    FFill = std::make_unique<TPatternFill>(Source.FFill.get());
    FLine = std::make_unique<TLineStyle>(Source.FLine.get());
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FAngle = Source.FAngle;
    FSquare = Source.FSquare;
    FBlendCenter = Source.FBlendCenter;
    FBlendReverse = Source.FBlendReverse;
}

void TShapeElement::ReadElementValues(TReader* Reader)
{
    FWidth = float(Reader->ReadFloat());
    FHeight = float(Reader->ReadFloat());
    FAngle = float(Reader->ReadFloat());
    FSquare = Reader->ReadBoolean();
    FBlendCenter = Reader->ReadBoolean();
    FBlendReverse = Reader->ReadBoolean();
}

void TShapeElement::ReadElementParts(TReader* Reader)
{
    // The three parts are read into locals in record order and moved into the members only after
    // the last one succeeded, so an exception on the way leaves the old set whole.
    auto shape = std::make_unique<TGPExtPolygons>(Reader, Reader->SubVersion());
    auto fill = std::make_unique<TPatternFill>(Reader);
    auto line = std::make_unique<TLineStyle>(Reader);
    FShape = std::move(shape);
    FFill = std::move(fill);
    FLine = std::move(line);
}

void TShapeElement::WriteElementValues(TWriter* Writer) const
{
    Writer->WriteFloat(FWidth);
    Writer->WriteFloat(FHeight);
    Writer->WriteFloat(FAngle);
    Writer->WriteBoolean(FSquare);
    Writer->WriteBoolean(FBlendCenter);
    Writer->WriteBoolean(FBlendReverse);
}

void TShapeElement::WriteElementParts(TWriter* Writer) const
{
    FShape->Write(Writer);
    FFill->Write(Writer);
    FLine->Write(Writer);
}

void TShapeElement::MapShape(const TGPRectF& Rect, float CenterX, float CenterY)
{
    FShape->GetPath(FShapePath.get(), Rect);
    if (FAngle != 0) {
        TGPMatrix m;
        // GDI+ prepends each step by default, so the last call acts first: shift the centre to the
        // origin, turn, shift back. With centre (10, 0) and 90 degrees, (12, 0) becomes (2, 0),
        // then (0, 2), then (10, 2).
        m.Translate(CenterX, CenterY);
        m.Rotate(FAngle);
        m.Translate(-CenterX, -CenterY);
        FShapePath->Transform(&m);
    }
}

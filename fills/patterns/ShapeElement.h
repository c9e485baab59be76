// A catalogue shape as one element of a drawing: its outlines, the box of Width x Height they are
// mapped into, the turn about the box's centre, the element fill (or a gradient from the centre
// through the fill's colours) and the outline's line style, with their record. A shape pattern
// repeats one on its grid and a symbol frame sets one along its rows; each fills and outlines it in
// its own way, so this part draws nothing.
#pragma once

#include "platform/gdiplus/GdiPlusGeometry.h"

#include <cstdint>
#include <memory>

class TGPExtPen;
class TGPExtPolygons;
class TGPGraphicsPath;
class TLineStyle;
class TPatternFill;
class TReader;
class TWriter;

class TShapeElement {
public:
    TShapeElement(const TShapeElement&) = delete;
    TShapeElement& operator=(const TShapeElement&) = delete;

    TGPExtPolygons* Shape() const { return FShape.get(); }
    // The catalogue identifier; another one replaces the outlines by the catalogue's, the same one
    // keeps edits.
    int32_t ShapeForm() const;
    void SetShapeForm(int32_t Value);
    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    float Height() const { return FHeight; }
    void SetHeight(float Value) { FHeight = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    // Only the editor keeps width and height equal by it.
    bool Square() const { return FSquare; }
    void SetSquare(bool Value) { FSquare = Value; }
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    bool BlendReverse() const { return FBlendReverse; }
    void SetBlendReverse(bool Value) { FBlendReverse = Value; }

protected:
    // The catalogue shape Form in a box of Size x Size, with Fill and Line.
    TShapeElement(int32_t Form, float Size, std::unique_ptr<TPatternFill> Fill, std::unique_ptr<TLineStyle> Line);
    // A box of Size x Size and no shape, fill or line yet: for a reader that reads the parts at once.
    explicit TShapeElement(float Size);
    ~TShapeElement();

    // Shape, fill, line and values; the work path and pen stay.
    void CopyElement(const TShapeElement& Source);
    // The record is the values (width, height, angle, square, centre gradient and its reversal),
    // then the parts (shape at the reader's sub-version, fill, line). A broken part raises the read
    // error and leaves the parts there were.
    void ReadElementValues(TReader* Reader);
    void ReadElementParts(TReader* Reader);
    void WriteElementValues(TWriter* Writer) const;
    void WriteElementParts(TWriter* Writer) const;
    // FShapePath: the outlines mapped into Rect and turned by the angle about (CenterX, CenterY).
    void MapShape(const TGPRectF& Rect, float CenterX, float CenterY);

    std::unique_ptr<TGPExtPolygons> FShape;
    float FWidth;
    float FHeight;
    float FAngle = 0;
    bool FSquare = true;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    // While a paint runs: the pen of the line style.
    std::unique_ptr<TGPExtPen> FLinePen;
    bool FBlendCenter = false;
    bool FBlendReverse = false;
    std::unique_ptr<TGPGraphicsPath> FShapePath;
};

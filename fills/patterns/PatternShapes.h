// One catalogue shape repeated on the grid: every element is the shape mapped into a box of Width x
// Height, turned by Angle about its centre, filled with the element fill (or a gradient from its
// centre through the fill's colours) and outlined with the line style.
#pragma once

#include "fills/PatternBasic.h"
#include "shapes/ShapeTypes.h"

#include <memory>

class TElementStamps;
class TGPExtPen;
class TGPExtPolygons;
class TGPMatrix;
class TLineStyle;
class TPatternFill;

class TPatternShapes : public TPatternRepeat {
public:
    // Hearts of 70 x 70 on a staggered grid.
    TPatternShapes();
    // The shape record is read at the sub-version of the file being read.
    explicit TPatternShapes(TReader* Reader);
    // A copy of a shape pattern; any other source gives the defaults.
    explicit TPatternShapes(const TPatternBasic* Source);
    ~TPatternShapes() override;

    TPatternBasic* Clone() const override { return new TPatternShapes(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    using TPatternRepeat::Draw;
    // Starts every paint with the first colour of the fill.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF ElementBounds() override { return TGPRectF{0, 0, FWidth, FHeight}; }

    TGPExtPolygons* Shape() const { return FShape.get(); }
    int32_t ShapeForm() const;
    // Another identifier replaces the outlines by the predefined shape; the same one keeps edits.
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

private:
    std::unique_ptr<TGPExtPolygons> FShape;
    float FWidth = 70;
    float FHeight = 70;
    float FAngle = 0;
    bool FSquare = true;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    // While a paint on a picture runs: the stamps of the shapes, which all look alike but for colours.
    std::unique_ptr<TElementStamps> FStamps;
    bool FBlendCenter = false;
    bool FBlendReverse = false;
    std::unique_ptr<TGPGraphicsPath> FShapePath;
    std::unique_ptr<TGPMatrix> FMatrix;
};

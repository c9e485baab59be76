// One catalogue shape repeated on the grid: every element is the shape mapped into a box of Width x
// Height, turned by Angle about its centre, filled with the element fill (or a gradient from its
// centre through the fill's colours) and outlined with the line style.
#pragma once

#include "fills/PatternBasic.h"
#include "fills/patterns/ShapeElement.h"
#include "shapes/ShapeTypes.h"

#include <memory>

class TElementStamps;

class TPatternShapes : public TPatternRepeat, public TShapeElement {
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

private:
    // While a paint on a picture runs: the stamps of the shapes, which all look alike but for colours.
    std::unique_ptr<TElementStamps> FStamps;
};

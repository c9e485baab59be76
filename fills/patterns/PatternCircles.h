// Circles on the repeat grid: an inner circle surrounded by a ring of smaller circles, each with its
// own element fill and outline.
#pragma once

#include "fills/PatternBasic.h"

#include <cstdint>
#include <memory>

class TGPExtPen;
class TLineStyle;
class TPatternFill;

// Holds the settings, owns the two fills and two line styles, and supplies the element's geometry
// and drawing to TPatternRepeat, which looks after the grid.
class TPatternCircles : public TPatternRepeat {
public:
    TPatternCircles();
    explicit TPatternCircles(TReader* Reader);
    // A copy of a circle pattern; any other source gives the defaults.
    explicit TPatternCircles(const TPatternBasic* Source);
    ~TPatternCircles() override;

    // The caller owns the new object; its fills and lines are its own, so changing the copy leaves
    // this pattern as it was.
    TPatternBasic* Clone() const override { return new TPatternCircles(this); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    using TPatternRepeat::Draw;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF ElementBounds() override;
    int32_t ElementParts() const override;
    double ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count) override;

    float InnerRadius() const { return FInnerRadius; }
    void SetInnerRadius(float Value) { FInnerRadius = Value; }
    int32_t OuterCircles() const { return FOuterCircles; }
    // Stored unchecked: the limits are applied where the count is used, and 0 or less leaves just
    // the inner circle.
    void SetOuterCircles(int32_t Value) { FOuterCircles = Value; }
    float OuterDistance() const { return FOuterDistance; }
    void SetOuterDistance(float Value) { FOuterDistance = Value; }
    float OuterRadius() const { return FOuterRadius; }
    void SetOuterRadius(float Value) { FOuterRadius = Value; }
    float OuterAngle() const { return FOuterAngle; }
    void SetOuterAngle(float Value) { FOuterAngle = Value; }
    bool DiffColors() const { return FDiffColors; }
    void SetDiffColors(bool Value) { FDiffColors = Value; }
    // The four part getters lend their objects; the pattern keeps ownership.
    TPatternFill* InnerFill() const { return FInnerFill.get(); }
    TLineStyle* InnerLine() const { return FInnerLine.get(); }
    TPatternFill* OuterFill() const { return FOuterFill.get(); }
    TLineStyle* OuterLine() const { return FOuterLine.get(); }

private:
    // The outer circle right of Center, unturned, and its fill rectangle.
    TGPRectF OuterCircle(const TGPPointF& Center) const;
    TGPRectF OuterFillRect(const TGPPointF& Center) const;

    float FInnerRadius = 20;
    std::unique_ptr<TPatternFill> FInnerFill;
    std::unique_ptr<TLineStyle> FInnerLine;
    int32_t FOuterCircles = 6;
    // Gap between the rim of the inner circle and the near rim of an outer one, so the ring's
    // centres lie at 20 + 5 + 10 = 35 with the defaults.
    float FOuterDistance = 5;
    float FOuterRadius = 10;
    // In degrees, subtracted from the starting turn of -90: 30 puts the first circle at -120.
    float FOuterAngle = 0;
    std::unique_ptr<TPatternFill> FOuterFill;
    std::unique_ptr<TLineStyle> FOuterLine;
    // Off, the circles of one ring share the brush fetched before the first is drawn.
    bool FDiffColors = false;
    // Both pens are set during Draw alone and null outside it; a null pen means no outline.
    std::unique_ptr<TGPExtPen> FInnerPen;
    std::unique_ptr<TGPExtPen> FOuterPen;
};

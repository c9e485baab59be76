// Regular polygons and stars with curved sides on the repeat grid, optionally coloured with a
// gradient from the centre to the corners or through the colour list from the centre outwards.
#pragma once

#include "fills/PatternBasic.h"

#include <cstdint>
#include <memory>

class QPainterPath;

class TGPExtPen;
class TLineStyle;
class TPatternFill;

class TPatternStar : public TPatternRepeat {
public:
    TPatternStar();
    explicit TPatternStar(TReader* Reader);
    // A copy of a star; any other source gives the defaults.
    explicit TPatternStar(const TPatternBasic* Source);
    ~TPatternStar() override;

    TPatternBasic* Clone() const override { return new TPatternStar(this); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    using TPatternRepeat::Draw;
    // Starts every paint with the first colour of the fill.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF ElementBounds() override { return TGPRectF{0, 0, FOuterSize, FOuterSize}; }
    int32_t ElementParts() const override;
    double ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count) override;

    // How a paint of OutRect on Graphics draws the outlines: the fill without smoothing, the pen as a
    // line of one device pixel, when the rows their outlines cross cost more than the paint's budget.
    // A printer or PDF file keeps both as they are: it takes the outlines as vectors.
    struct TOutlineForm {
        bool Rough = false;
        bool ThinPen = false;
    };
    TOutlineForm PlanOutlines(const TMyGraphics* Graphics, const TGPRectF& OutRect);

    int32_t Corners() const { return FCorners; }
    void SetCorners(int32_t Value);
    // Percent the sides are pulled towards the centre; negative values bulge them.
    float Concav() const { return FConcav; }
    void SetConcav(float Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool InColors() const { return FInColors; }
    void SetInColors(bool Value) { FInColors = Value; }
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    ARGB InnerColor() const { return FInnerColor; }
    void SetInnerColor(ARGB Value) { FInnerColor = Value; }
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }
    // Diameter of one element: twice the radius, more when the sides bulge.
    float OuterSize() const { return FOuterSize; }

private:
    void UpdateOuterSize();

    int32_t FCorners = 6;
    float FConcav = 40;
    float FRadius = 100;
    float FAngle = 0;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    // While a paint on a picture runs: the area the outline pen covers around one element at the
    // origin, moved to every element (stroking the same curves anew for each of thousands of stars
    // was most of the paint).
    std::unique_ptr<QPainterPath> FStrokeArea;
    // The outline form of the paint under way (PlanOutlines).
    TOutlineForm FOutlines;
    bool FInColors = false;
    bool FBlendCenter = false;
    ARGB FInnerColor = 0xFFFFFFFF;
    float FOuterSize = 200;
};

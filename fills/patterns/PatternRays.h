// Rays from a common centre: an optional inner circle, then evenly spaced wedges (pieces of a ring,
// or peaked) or bars of fixed width, each with its own element fill and outline.
#pragma once

#include "fills/PatternBasic.h"

#include <cstdint>
#include <memory>

class TLineStyle;
class TPatternFill;

class TPatternRays : public TPatternBasic {
public:
    TPatternRays();
    explicit TPatternRays(TReader* Reader);
    // A copy of a ray pattern; any other source gives the defaults.
    explicit TPatternRays(const TPatternBasic* Source);
    ~TPatternRays() override;

    TPatternBasic* Clone() const override { return new TPatternRays(this); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // A ray count below 1 draws the inner circle only; counts above MaxElementParts draw that many.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* ElementFill) override;

    // Diameter of the inner circle relative to the shorter side; 0 or less: none.
    float InnerSize() const { return FInnerSize; }
    void SetInnerSize(float Value) { FInnerSize = Value; }
    // Place of the centre, 0 to 1 across the area.
    float CenterH() const { return FCenterH; }
    void SetCenterH(float Value) { FCenterH = Value; }
    float CenterV() const { return FCenterV; }
    void SetCenterV(float Value) { FCenterV = Value; }
    int32_t Rays() const { return FRays; }
    void SetRays(int32_t Value) { FRays = Value; }
    // Width of a bar in tenths of a millimetre.
    float RayAbsWidth() const { return FRayAbsWidth; }
    void SetRayAbsWidth(float Value) { FRayAbsWidth = Value; }
    // Angular width of a wedge as a fraction of the angle between two rays.
    float RayRelWidth() const { return FRayRelWidth; }
    void SetRayRelWidth(float Value) { FRayRelWidth = Value; }
    // Start and end circles as diameters relative to the shorter side.
    float RayStart() const { return FRayStart; }
    void SetRayStart(float Value) { FRayStart = Value; }
    float RayEnd() const { return FRayEnd; }
    void SetRayEnd(float Value) { FRayEnd = Value; }
    bool RayAutoLen() const { return FRayAutoLen; }
    void SetRayAutoLen(bool Value) { FRayAutoLen = Value; }
    bool RayPeaked() const { return FRayPeaked; }
    void SetRayPeaked(bool Value) { FRayPeaked = Value; }
    bool RayAsLine() const { return FRayAsLine; }
    void SetRayAsLine(bool Value) { FRayAsLine = Value; }
    TPatternFill* InnerFill() const { return FInnerFill.get(); }
    TLineStyle* InnerLine() const { return FInnerLine.get(); }
    TPatternFill* RayFill() const { return FRayFill.get(); }
    TLineStyle* RayLine() const { return FRayLine.get(); }

    // The geometry of one paint over an area.
    struct TGeometry {
        float L, T, R, B;
        TGPPointF C;
        float S;
        float R0;
        int32_t Count;
        double Step;
        double W;
        float H;
        float Len;
        TGPRectF InnerRect;
        TGPRectF OuterRect;
        bool Usable;
    };
    TGeometry Geometry(const TGPRectF& OutRect) const;
    // Where the ray from the centre at Angle degrees (clockwise) meets the border of the area.
    static TGPPointF BorderPoint(const TGeometry& G, double Angle);
    // The wedge of axis Axis from A0 over Sweep degrees between the start circle and G.OuterRect.
    void AddWedge(const TGeometry& G, TGPGraphicsPath* Path, double Axis, double A0, double Sweep) const;
    // The wedge from A0 to A1 cut at the border of the area.
    void AddClippedWedge(const TGeometry& G, TGPGraphicsPath* Path, double Axis, double A0, double A1) const;

private:
    // How one paint draws its rays: plainly when their own fills cost more than the paint may spend
    // (PaintCost.h), and Drawn of them spread over the circle when even that costs more. What the plan
    // costs comes off the field's budget (SpendPaintBudget).
    struct TRayPlan {
        bool Plain;
        int32_t Drawn;
    };
    TRayPlan PlanRays(const TMyGraphics* Graphics, const TGPRectF& OutRect, const TGPRectF& Bounds, int32_t Count,
                      bool Outlined) const;
    void AddBar(const TGeometry& G, TGPGraphicsPath* Path, double Angle) const;

    float FInnerSize = 0;
    std::unique_ptr<TPatternFill> FInnerFill;
    std::unique_ptr<TLineStyle> FInnerLine;
    float FCenterH = 0.5f;
    float FCenterV = 0.5f;
    int32_t FRays = 20;
    float FRayAbsWidth = 10;
    float FRayRelWidth = 0.75f;
    float FRayStart = 0.1f;
    float FRayEnd = 1.0f;
    bool FRayAutoLen = true;
    bool FRayPeaked = false;
    bool FRayAsLine = false;
    std::unique_ptr<TPatternFill> FRayFill;
    std::unique_ptr<TLineStyle> FRayLine;
};

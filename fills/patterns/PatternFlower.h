// Flowers on the repeat grid: a round centre surrounded by petals, each part with its own element
// fill and outline.
#pragma once

#include "fills/PatternBasic.h"

#include <cstdint>
#include <memory>

class TGPExtPen;
class TLineStyle;
class TPatternFill;

// The setters store their value as given, without a range check or any further step. The fills,
// lines and pens are held by unique_ptr, so a flower has no implicit copy and must be copied
// through the Source constructor or Clone.
class TPatternFlower : public TPatternRepeat {
public:
    TPatternFlower();
    explicit TPatternFlower(TReader* Reader);
    // A copy of a flower; any other source gives the defaults.
    explicit TPatternFlower(const TPatternBasic* Source);
    // Must be defined where TPatternFill, TLineStyle and TGPExtPen are complete types: they are
    // only declared above, and the unique_ptr members cannot delete an incomplete type.
    ~TPatternFlower() override;

    // Returns a new object that the caller has to delete.
    TPatternBasic* Clone() const override { return new TPatternFlower(this); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    using TPatternRepeat::Draw;
    // Declaring this one overload would hide the inherited Draw overloads by name; the using line
    // above keeps them callable on a flower.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF ElementBounds() override;
    int32_t ElementParts() const override;
    double ElementCost(const TMyGraphics* Graphics, double PaintPixels, bool Plain, double Count) override;

    float Radius() const { return FRadius; }
    void SetRadius(float Value) { FRadius = Value; }
    float Abstand() const { return FAbstand; }
    void SetAbstand(float Value) { FAbstand = Value; }
    float BlattLaenge() const { return FBlattLaenge; }
    void SetBlattLaenge(float Value) { FBlattLaenge = Value; }
    float BlattBreite() const { return FBlattBreite; }
    void SetBlattBreite(float Value) { FBlattBreite = Value; }
    int32_t Blaetter() const { return FBlaetter; }
    void SetBlaetter(int32_t Value) { FBlaetter = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool DiffColors() const { return FDiffColors; }
    void SetDiffColors(bool Value) { FDiffColors = Value; }
    // The flower keeps ownership, so this pointer and those of the three getters below must not be
    // deleted or kept beyond the flower's life. A const flower still hands out objects that can be
    // changed, because const does not reach through a unique_ptr.
    TPatternFill* CenterFill() const { return FCenterFill.get(); }
    TLineStyle* CenterLine() const { return FCenterLine.get(); }
    TPatternFill* PentalFill() const { return FPentalFill.get(); }
    TLineStyle* PentalLine() const { return FPentalLine.get(); }

private:
    TGPRectF PetalRect(const TGPPointF& Center) const;
    // The fill rectangle of the unturned petal of the flower about Center.
    TGPRectF PetalFillRect(const TGPPointF& Center) const;

    float FRadius = 20;
    float FAbstand = 2;
    float FBlattLaenge = 40;
    float FBlattBreite = 20;
    int32_t FBlaetter = 8;
    float FAngle = 0;
    std::unique_ptr<TPatternFill> FCenterFill;
    std::unique_ptr<TLineStyle> FCenterLine;
    std::unique_ptr<TPatternFill> FPentalFill;
    std::unique_ptr<TLineStyle> FPentalLine;
    bool FDiffColors = false;
    // Only during one plain Draw.
    std::unique_ptr<TGPExtPen> FCenterPen;
    std::unique_ptr<TGPExtPen> FPentalPen;
};

// Rhombs: stars of Anzahl rhombs meeting in one point on the repeat grid, or cubes of three rhombs
// laid in rows of a hexagonal tiling. Every rhomb is filled in its own turned coordinates.
#pragma once

#include "fills/PatternBasic.h"

#include <cstdint>
#include <memory>

class QPainterPath;
class TElementStamps;
struct TElementColours;
class TGPExtPen;
class TLineStyle;
class TPatternFill;

class TPatternRauten : public TPatternRepeat {
public:
    TPatternRauten();
    explicit TPatternRauten(TReader* Reader);
    // A copy of a rhomb pattern; any other source gives the defaults.
    explicit TPatternRauten(const TPatternBasic* Source);
    ~TPatternRauten() override;

    TPatternBasic* Clone() const override { return new TPatternRauten(this); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    using TPatternRepeat::Draw;
    // Stars on the repeat grid; cubes in their own tiling (the grid's gaps and stagger unused).
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void AddElementPath(const TGPPointF& Center, TGPGraphicsPath* Path) override;
    void DrawElement(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& Center) override;
    TGPRectF ElementBounds() override { return TGPRectF{0, 0, FOuterSize, FOuterSize}; }
    int32_t ElementParts() const override;

    // The rhomb with its corner at C, long diagonal G in direction A degrees, angle 2 B at C.
    static void AddRhomb(const TGPPointF& C, TGPGraphicsPath* Path, float G, double A, double B);

    bool Stars() const { return FStars; }
    void SetStars(bool Value) { FStars = Value; }
    int32_t Anzahl() const { return FAnzahl; }
    void SetAnzahl(int32_t Value);
    // Long diagonal of a rhomb in tenths of a millimetre.
    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool BlendCenter() const { return FBlendCenter; }
    void SetBlendCenter(bool Value) { FBlendCenter = Value; }
    bool BlendReverse() const { return FBlendReverse; }
    void SetBlendReverse(bool Value) { FBlendReverse = Value; }
    TPatternFill* Fill() const { return FFill.get(); }
    TLineStyle* Line() const { return FLine.get(); }

private:
    void DrawRhomb(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& C, double A, double B);
    void PaintRhomb(TMyGraphics* Graphics, TGPGraphicsPath* Path, const TGPPointF& C, double A, double B,
                    const TElementColours& Colours);
    template <class F>
    void ForEachRhomb(const TGPPointF& Center, F Visit) const;

    bool FStars = false;
    int32_t FAnzahl = 6;
    float FGroesse = 100;
    float FAngle = 0;
    std::unique_ptr<TPatternFill> FFill;
    std::unique_ptr<TLineStyle> FLine;
    std::unique_ptr<TGPExtPen> FLinePen;
    // While a paint on a picture runs: the pen's area around the rhomb of half-angle FStrokeB about
    // the origin, which every rhomb of the paint shares.
    std::unique_ptr<QPainterPath> FStrokeArea;
    double FStrokeB = 0;
    // While a paint on a picture runs: the stamps of the rhombs that look alike.
    std::unique_ptr<TElementStamps> FStamps;
    bool FBlendCenter = false;
    bool FBlendReverse = false;
    float FOuterSize = 200;
};

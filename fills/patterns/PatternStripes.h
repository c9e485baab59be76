// Parallel bands at an angle repeating a sequence of stripes, each with its own width, following gap
// and element fill; widths and gaps can be made equal for all stripes.
#pragma once

#include "fills/PatternBasic.h"

#include <cstdint>
#include <memory>
#include <vector>

class TPatternFill;

class TPatternStripe : public TObject {
public:
    TPatternStripe();
    explicit TPatternStripe(const TPatternStripe* Source);
    explicit TPatternStripe(TReader* Reader);
    ~TPatternStripe() override;

    // Fills OutRect with the stripe's element fill.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect);
    void Write(TWriter* Writer) const;

    TPatternFill* Fill() const { return FFill.get(); }
    float Size() const { return FSize; }
    void SetSize(float Value) { FSize = Value; }
    float Gap() const { return FGap; }
    void SetGap(float Value) { FGap = Value; }

private:
    std::unique_ptr<TPatternFill> FFill;
    float FSize = 10;
    float FGap = 10;
};

class TPatternStripes : public TPatternBasic {
public:
    TPatternStripes();
    explicit TPatternStripes(TReader* Reader);
    // A copy of a stripe pattern; any other source gives the defaults.
    explicit TPatternStripes(const TPatternBasic* Source);
    ~TPatternStripes() override;

    TPatternBasic* Clone() const override { return new TPatternStripes(this); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // The bands over OutRect; nothing without stripes or when no band moves the walk on.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    // Stripes have no element outlines: nothing.
    void Draw(TMyGraphics*, const TGPRectF&, TFillBasic*) override {}

    int32_t Count() const { return int32_t(FStripes.size()); }
    // Index inside the list, else EListError.
    TPatternStripe* GetStripe(int32_t Index) const;
    // Puts Value at Index; the stripe that was there is not freed (its owner is the caller now).
    void SetStripe(int32_t Index, TPatternStripe* Value);
    // Appends; the pattern takes ownership.
    void AddStripe(TPatternStripe* Stripe);
    void DeleteStripe(int32_t Index);
    void Exchange(int32_t Index1, int32_t Index2);

    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool SameSizes() const { return FSameSizes; }
    void SetSameSizes(bool Value) { FSameSizes = Value; }
    float StripeSize() const { return FStripeSize; }
    void SetStripeSize(float Value) { FStripeSize = Value; }
    bool SameGaps() const { return FSameGaps; }
    void SetSameGaps(bool Value) { FSameGaps = Value; }
    float StripeGap() const { return FStripeGap; }
    void SetStripeGap(float Value) { FStripeGap = Value; }

private:
    void CheckIndex(int32_t Index) const;
    void Clear();

    std::vector<TPatternStripe*> FStripes;
    float FAngle = 45;
    bool FSameSizes = false;
    float FStripeSize = 10;
    bool FSameGaps = false;
    float FStripeGap = 10;
};

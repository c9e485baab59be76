// Woven check or stripe cloth: horizontal and vertical sequences of half-transparent stripes whose
// crossings mix, drawn solid or through a hatch. One repeat is drawn into a texture and tiled.
#pragma once

#include "fills/PatternBasic.h"
#include "fills/patterns/PatternCloth.h"
#include "platform/gdiplus/GdiPlusEnums.h"

#include <cstdint>
#include <memory>
#include <vector>

class TGPTextureBrush;

// Stored as its ordinal.
enum TPatternVichyMuster : uint8_t { pvmHorzStreifen, pvmVertStreifen, pvmKarosNurHorz, pvmKarosNurVert, pvmKaros };

class TPatternWebStripe : public TClothStripe {
public:
    using TClothStripe::TClothStripe;
    // Width and gap 50.
    explicit TPatternWebStripe(ARGB Color) : TClothStripe(Color, 50, 50) {}

    float Gap() const { return FThird; }
    void SetGap(float Value) { FThird = Value; }
};

// One direction's sequence with its common width and gap.
struct TVichySequence {
    std::vector<std::unique_ptr<TPatternWebStripe>> Stripes;
    bool SameSizes = false;
    float StripeSize = 10;
    bool SameGaps = false;
    float StripeGap = 10;
    bool StartGap = false;
    // Widths and gaps of one round through the sequence; 0 without stripes.
    double Period() const;
};

class TPatternVichy : public TPatternBasic {
public:
    TPatternVichy();
    explicit TPatternVichy(TReader* Reader);
    // A copy of a Vichy pattern; any other source gives the defaults.
    explicit TPatternVichy(const TPatternBasic* Source);
    ~TPatternVichy() override;

    TPatternBasic* Clone() const override { return new TPatternVichy(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // The repeat tiled over OutRect from its corner, turned by Angle; nothing without a repeat.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;

    // Draws the repeat again after a change of the settings.
    void CreateTexture();
    // The whole repeat's texture, drawn when first asked for; nil without a repeat.
    TGPTextureBrush* Brush() const { return FTexture.Whole(); }

    TVichySequence& H() { return FH; }
    TVichySequence& V() { return FV; }
    int32_t CountH() const { return int32_t(FH.Stripes.size()); }
    int32_t CountV() const { return int32_t(FV.Stripes.size()); }
    TPatternVichyMuster VichyMuster() const { return FVichyMuster; }
    void SetVichyMuster(TPatternVichyMuster Value) { FVichyMuster = Value; }
    ::HatchStyle HatchStyle() const { return FHatchStyle; }
    void SetHatchStyle(::HatchStyle Value) { FHatchStyle = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }

private:
    void Pass(TMyGraphics* Graphics, const TVichySequence& Sequence, float Width, float Height, bool Vertical) const;

    TPatternVichyMuster FVichyMuster = pvmKaros;
    ::HatchStyle FHatchStyle = HatchStyleTotal;
    TVichySequence FH;
    TVichySequence FV;
    float FAngle = 0;
    bool FOpaque = false;
    TClothTexture FTexture;
};

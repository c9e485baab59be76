// A tartan: a sequence of overlapping coloured bands laid as columns and as rows, with thin stripes
// inside every band; half-transparent colours mix where they cross. One square repeat is drawn into
// a texture and tiled.
#pragma once

#include "fills/PatternBasic.h"
#include "fills/patterns/PatternCloth.h"
#include "platform/gdiplus/GdiPlusEnums.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TGPTextureBrush;

class TPatternTartanStripe : public TClothStripe {
public:
    using TClothStripe::TClothStripe;
    // Width 1 against the band's leading edge.
    explicit TPatternTartanStripe(ARGB Color) : TClothStripe(Color, 1, 0) {}
    // A stored stripe, its width read as the nearest the fill dialog sets.
    explicit TPatternTartanStripe(TReader* Reader);

    // 0 against the band's leading edge, 1 against its trailing edge.
    float RelPos() const { return FThird; }
    void SetRelPos(float Value) { FThird = Value; }
};

class TPatternTartanBand : public TObject {
public:
    // Width 100, overlap 0.1, two white stripes at 40 and 60 per cent.
    explicit TPatternTartanBand(ARGB Color);
    explicit TPatternTartanBand(const TPatternTartanBand* Source);
    // Source's width, overlap and stripes in another colour.
    TPatternTartanBand(const TPatternTartanBand* Source, ARGB Color);
    explicit TPatternTartanBand(TReader* Reader);

    void Write(TWriter* Writer) const;
    // The advance to the next band: the width less the overlapped part.
    float Delta() const { return FSize - FSize * FOverlap; }
    void DrawBand(TMyGraphics* Graphics, const TGPRectF& OutRect, ::HatchStyle Style, bool Opaque, bool Vertical) const;
    // The stripes inside the band's rectangle OutRect.
    void DrawStripes(TMyGraphics* Graphics, const TGPRectF& OutRect, ::HatchStyle Style, bool Opaque,
                     bool Vertical) const;

    ARGB Color() const { return FColor; }
    void SetColor(ARGB Value) { FColor = Value; }
    float Size() const { return FSize; }
    void SetSize(float Value) { FSize = Value; }
    float Overlap() const { return FOverlap; }
    void SetOverlap(float Value) { FOverlap = Value; }
    int32_t Count() const { return int32_t(FStripes.size()); }
    TPatternTartanStripe* GetStripe(int32_t Index) const { return FStripes.at(size_t(Index)).get(); }
    void AddStripe(TPatternTartanStripe* Stripe) { FStripes.emplace_back(Stripe); }
    void ClearStripes() { FStripes.clear(); }
    void DeleteStripe(int32_t Index) { FStripes.erase(FStripes.begin() + Index); }
    void Exchange(int32_t A, int32_t B) { std::swap(FStripes.at(size_t(A)), FStripes.at(size_t(B))); }

private:
    ARGB FColor;
    float FSize = 100;
    float FOverlap = 0.1f;
    std::vector<std::unique_ptr<TPatternTartanStripe>> FStripes;
};

class TPatternTartan : public TPatternBasic {
public:
    TPatternTartan();
    explicit TPatternTartan(TReader* Reader);
    // A copy of a tartan; any other source gives the defaults.
    explicit TPatternTartan(const TPatternBasic* Source);
    ~TPatternTartan() override;

    TPatternBasic* Clone() const override { return new TPatternTartan(static_cast<const TPatternBasic*>(this)); }
    void ReadSettings(TReader* Reader) override;
    void Write(TWriter* Writer) const override;
    // The repeat tiled over OutRect from its corner, turned by Angle; nothing without a repeat.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;

    // Draws the repeat again after a change of the settings.
    void CreateTexture();
    // The whole repeat's texture, drawn when first asked for; nil without a repeat.
    TGPTextureBrush* Brush() const { return FTexture.Whole(); }
    // The sum of the bands' advances.
    double Period() const;

    int32_t Count() const { return int32_t(FBands.size()); }
    TPatternTartanBand* GetBand(int32_t Index) const { return FBands.at(size_t(Index)).get(); }
    void AddBand(TPatternTartanBand* Band) { FBands.emplace_back(Band); }
    void DeleteBand(int32_t Index) { FBands.erase(FBands.begin() + Index); }
    void Exchange(int32_t A, int32_t B) { std::swap(FBands.at(size_t(A)), FBands.at(size_t(B))); }
    ::HatchStyle HatchStyle() const { return FHatchStyle; }
    void SetHatchStyle(::HatchStyle Value) { FHatchStyle = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }

private:
    // One pass over the bands across the repeat of side C: columns (or rows with Vertical), the bands'
    // grounds or their stripes.
    void Pass(TMyGraphics* Graphics, float C, bool Vertical, bool Stripes) const;

    std::vector<std::unique_ptr<TPatternTartanBand>> FBands;
    ::HatchStyle FHatchStyle = HatchStyleTotal;
    float FAngle = 0;
    bool FOpaque = false;
    TClothTexture FTexture;
};

// What the woven patterns (Vichy checks and tartans) share: the colouring of one stripe or band, the
// repeat drawn into a tiled texture and the painting of that texture, turned, from the area's corner.
#pragma once

#include "platform/gdiplus/GdiPlusEnums.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class TGPTextureBrush;
class TMyGraphics;
class TReader;
class TWriter;

// Texture sides a repeat has at most; a larger (or empty) repeat paints nothing.
inline constexpr int32_t MaxClothTextureSide = 4096;

// Fills Rect in Color (its alpha 255 with Opaque) through Style: horizontal stripes colour the
// hatch's ground, vertical ones its lines; HatchStyleTotal is solid either way.
void DrawClothStripe(TMyGraphics* Graphics, const TGPRectF& Rect, ARGB Color, ::HatchStyle Style, bool Opaque,
                     bool Vertical);

// A repeat of ceil(Width) x ceil(Height) pixels cleared to transparent white, drawn by Draw with the
// rounded-up size; nil when a side is not a number, below one pixel or above MaxClothTextureSide.
std::unique_ptr<TGPTextureBrush> MakeClothTexture(double Width, double Height,
                                                  const std::function<void(TMyGraphics*, float, float)>& Draw);

// Fills OutRect with Brush, the repeat starting at its top-left corner, the cloth turned by Angle
// degrees about its centre. Nothing without a brush.
void PaintCloth(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle, TGPTextureBrush* Brush);

// A stripe of a cloth: its colour, its width and one more length (a Vichy stripe's gap, a tartan
// stripe's place across its band), stored in that order.
class TClothStripe : public TObject {
public:
    TClothStripe(ARGB Color, float Size, float Third) : FColor(Color), FSize(Size), FThird(Third) {}
    explicit TClothStripe(const TClothStripe* Source) : TClothStripe(Source->FColor, Source->FSize, Source->FThird) {}
    explicit TClothStripe(TReader* Reader);

    // Rect in the stripe's colour by the rule of DrawClothStripe.
    void Draw(TMyGraphics* Graphics, const TGPRectF& Rect, ::HatchStyle Style, bool Opaque, bool Vertical) const
    {
        DrawClothStripe(Graphics, Rect, FColor, Style, Opaque, Vertical);
    }
    void Write(TWriter* Writer) const;

    ARGB Color() const { return FColor; }
    void SetColor(ARGB Value) { FColor = Value; }
    float Size() const { return FSize; }
    void SetSize(float Value) { FSize = Value; }

protected:
    ARGB FColor;
    float FSize;
    float FThird;
};

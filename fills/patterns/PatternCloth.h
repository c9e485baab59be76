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

// The repeat of a cloth as a tiled texture, drawn when it is first painted or asked for. An area that
// shows less than a whole repeat along a side gets a texture of just the part it shows there (the
// same pixels as the whole repeat's, drawn into a smaller bitmap), kept until an area needs another
// part: a repeat of 40 cm in a field of 4 cm was a 4,096-pixel square drawn for 1/100 of it.
class TClothTexture {
public:
    using TDraw = std::function<void(TMyGraphics*, float, float)>;

    // Forgets what was drawn. The repeat is ceil(Width) x ceil(Height) pixels cleared to transparent
    // white, drawn by Draw with that rounded-up size; there is none when a side is not a number,
    // below one pixel or above MaxClothTextureSide.
    void Reset(double Width, double Height, TDraw Draw);
    bool HasRepeat() const { return FWidth > 0; }
    // The whole repeat's texture; nil without a repeat.
    TGPTextureBrush* Whole() const;
    // Fills OutRect with the repeat, starting at its top-left corner, the cloth turned by Angle degrees
    // about its centre. Nothing without a repeat.
    void Paint(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle);

private:
    // Pixels [First, First + Size) of one side of the repeat, First in [0, the side) and the part
    // wrapping past the side's end from its start.
    struct TSpan {
        int32_t First = 0;
        int32_t Size = 0;
        bool operator==(const TSpan&) const = default;
    };
    std::unique_ptr<TGPTextureBrush> Drawn(TSpan X, TSpan Y) const;

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TDraw FDraw;
    mutable std::unique_ptr<TGPTextureBrush> FWhole;
    std::unique_ptr<TGPTextureBrush> FPart;
    TSpan FPartX, FPartY;
};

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

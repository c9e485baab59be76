/*
 * Paints woven cloth by drawing its repeat into a bitmap and filling the area with that as a tiled
 * brush. Reset sets the repeat's size and drawing callback, and nothing is drawn until Paint or
 * Whole needs it. Paint works out which pixels of the repeat the area shows and has Drawn make the
 * whole or just that part, keeping the result for the next paint. The stripe functions are for the
 * callbacks that draw the repeat.
 */
#include "fills/patterns/PatternCloth.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/GPHatchInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

// The side of the hatch not coloured is transparent, so a horizontal and a vertical stripe
// crossing in the same hatch fill complementary pixels and look interwoven. Opaque turns
// 0x80FF0000 into 0xFFFF0000.
void DrawClothStripe(TMyGraphics* Graphics, const TGPRectF& Rect, ARGB Color, ::HatchStyle Style, bool Opaque,
                     bool Vertical)
{
    const ARGB c = Opaque ? (Color | 0xFF000000) : Color;
    if (Vertical)
        FillRectWithHatch(Graphics, Rect, Style, c, 0x00FFFFFF, true, false);
    else
        FillRectWithHatch(Graphics, Rect, Style, 0x00FFFFFF, c, true, false);
}

void TClothTexture::Reset(double Width, double Height, TDraw Draw)
{
    FWhole.reset();
    FPart.reset();
    FWidth = FHeight = 0;
    FDraw = nullptr;
    const double cw = std::ceil(Width), ch = std::ceil(Height);
    // Written as a negated test so that a NaN side fails too, before the conversion to an integer.
    // Leaving here keeps FWidth at 0, which is what HasRepeat tests.
    if (!(cw >= 1 && ch >= 1 && cw <= MaxClothTextureSide && ch <= MaxClothTextureSide))
        return;
    FWidth = int32_t(cw);
    FHeight = int32_t(ch);
    FDraw = std::move(Draw);
}

std::unique_ptr<TGPTextureBrush> TClothTexture::Drawn(TSpan X, TSpan Y) const
{
    TGPBitmap bitmap(X.Size, Y.Size, PixelFormat32bppARGB);
    TMyGraphics graphics(&bitmap);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.Clear(0x00FFFFFF);
    // A span that runs past the repeat's end goes on from its start: the repeat is drawn once for
    // the pixels before the end and once, a repeat further on, for those after it.
    const auto pieces = [](TSpan S, int32_t Side) {
        // With First 90, Size 30 and Side 100 the pieces are (-90, 10) and (10, 30): the repeat
        // shifted left by 90 fills pixels 0 to 9, and a second copy starting at 10 fills the rest.
        std::vector<std::pair<int32_t, int32_t>> starts{{-S.First, std::min(S.Size, Side - S.First)}};
        if (S.First + S.Size > Side)
            starts.emplace_back(Side - S.First, S.Size);
        return starts;
    };
    for (const auto& [x, xEnd] : pieces(X, FWidth))
        for (const auto& [y, yEnd] : pieces(Y, FHeight)) {
            TGraphicsStateGuard guard(&graphics);
            // Set before the shift, so the clip is in bitmap pixels; it keeps each copy of the
            // repeat out of the other's piece.
            graphics.SetClip(TGPRect{std::max(x, 0), std::max(y, 0), xEnd - std::max(x, 0), yEnd - std::max(y, 0)});
            graphics.TranslateTransform(float(x), float(y));
            FDraw(&graphics, float(FWidth), float(FHeight));
        }
    return std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
}

// The texture stays owned here, and the pointer holds until the next Reset.
TGPTextureBrush* TClothTexture::Whole() const
{
    if (!FWhole && HasRepeat())
        FWhole = Drawn({0, FWidth}, {0, FHeight});
    return FWhole.get();
}

void TClothTexture::Paint(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle)
{
    if (!HasRepeat() || !std::isfinite(Angle))
        return;
    TGraphicsStateGuard guard(Graphics);
    TGPRectF r = OutRect;
    if (Angle != 0) {
        const TGPPointF c = RectCenterF(OutRect);
        // Turning the graphics back by the angle needs a larger upright rectangle to cover the
        // area. It can reach past OutRect, and nothing here clips it.
        r = RotatedRectBoundsAt(c, OutRect, Angle * std::numbers::pi / 180.0);
        Graphics->RotateDeg(c, -Angle);
    }
    // The repeat's pixels the area shows along one side, with a margin for the pixels a device pixel
    // at the area's edge blends; the whole side when that is as much as the repeat.
    const QTransform toDevice = Graphics->WorldToDevice();
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    // Device pixels cover more of the repeat when scaled down: at scale 0.5 the margin is 2 + 4 =
    // 6. A scale of 0 makes it infinite, which fails the size test below and selects the whole
    // side.
    const double margin = 2 + std::ceil(2 / scale);
    const auto span = [margin](double From, double Length, int32_t Side) -> std::optional<TSpan> {
        const double first = std::floor(From) - margin, size = std::ceil(Length) + 2 * margin + 1;
        if (!(size < Side && std::abs(first) < 1e9))
            return std::nullopt;
        // Brings the start into [0, Side): for a side of 1000, From 0, Length 400 and margin 4,
        // first is -4 and size 409, giving First 996 with the part wrapping after 4 pixels.
        return TSpan{int32_t(first - std::floor(first / Side) * Side) % Side, int32_t(size)};
    };
    const auto x = span(r.X - OutRect.X, r.Width, FWidth), y = span(r.Y - OutRect.Y, r.Height, FHeight);
    // A whole repeat already drawn serves any area, so no part is made once it exists.
    TGPTextureBrush* brush = FWhole.get();
    float originX = OutRect.X, originY = OutRect.Y;
    if (!brush && (x || y)) {
        const TSpan wantX = x.value_or(TSpan{0, FWidth}), wantY = y.value_or(TSpan{0, FHeight});
        if (!FPart || !(FPartX == wantX) || !(FPartY == wantY)) {
            FPart = Drawn(wantX, wantY);
            FPartX = wantX;
            FPartY = wantY;
        }
        brush = FPart.get();
        // The part starts where its first pixel lies in the area.
        if (x)
            originX = float(OutRect.X + std::floor(r.X - OutRect.X) - margin);
        // Has to match the start computed in span, or the cloth would shift. A side without a span
        // keeps the area's corner, since its texture starts at pixel 0 of the repeat.
        if (y)
            originY = float(OutRect.Y + std::floor(r.Y - OutRect.Y) - margin);
    }
    if (!brush)
        brush = Whole();
    // The brush is kept between paints, so without the reset the shifts would add up.
    brush->ResetTransform();
    brush->TranslateTransform(originX, originY);
    Graphics->FillRectangle(brush, r);
}

// The colour is stored as a 64-bit integer and cut back to its 32 bits, so an alpha of 128 or more
// does not turn it negative on the way.
TClothStripe::TClothStripe(TReader* Reader)
{
    FColor = ARGB(uint32_t(Reader->ReadInt64()));
    FSize = float(Reader->ReadFloat());
    FThird = float(Reader->ReadFloat());
}

void TClothStripe::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int64_t(FColor));
    Writer->WriteFloat(FSize);
    Writer->WriteFloat(FThird);
}

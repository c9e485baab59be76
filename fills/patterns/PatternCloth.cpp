#include "fills/patterns/PatternCloth.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/GPHatchInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"

#include <cmath>
#include <numbers>

void DrawClothStripe(TMyGraphics* Graphics, const TGPRectF& Rect, ARGB Color, ::HatchStyle Style, bool Opaque,
                     bool Vertical)
{
    const ARGB c = Opaque ? (Color | 0xFF000000) : Color;
    if (Vertical)
        FillRectWithHatch(Graphics, Rect, Style, c, 0x00FFFFFF, true, false);
    else
        FillRectWithHatch(Graphics, Rect, Style, 0x00FFFFFF, c, true, false);
}

std::unique_ptr<TGPTextureBrush> MakeClothTexture(double Width, double Height,
                                                  const std::function<void(TMyGraphics*, float, float)>& Draw)
{
    const double cw = std::ceil(Width), ch = std::ceil(Height);
    if (!(cw >= 1 && ch >= 1 && cw <= MaxClothTextureSide && ch <= MaxClothTextureSide))
        return nullptr;
    TGPBitmap bitmap(int32_t(cw), int32_t(ch), PixelFormat32bppARGB);
    {
        TMyGraphics graphics(&bitmap);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        graphics.Clear(0x00FFFFFF);
        Draw(&graphics, float(cw), float(ch));
    }
    return std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
}

void PaintCloth(TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle, TGPTextureBrush* Brush)
{
    if (!Brush || !std::isfinite(Angle))
        return;
    TGraphicsStateGuard guard(Graphics);
    TGPRectF r = OutRect;
    if (Angle != 0) {
        const TGPPointF c = RectCenterF(OutRect);
        r = RotatedRectBoundsAt(c, OutRect, Angle * std::numbers::pi / 180.0);
        Graphics->RotateDeg(c, -Angle);
    }
    Brush->ResetTransform();
    Brush->TranslateTransform(OutRect.X, OutRect.Y);
    Graphics->FillRectangle(Brush, r);
}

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

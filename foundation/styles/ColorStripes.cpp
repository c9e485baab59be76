#include "foundation/styles/ColorStripes.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "ui/controls/panels/ColorStuff.h"

#include <algorithm>
#include <utility>

namespace {

enum class TStripeDir { LeftToRight, TopToBottom, RightToLeft, BottomToTop };

// The colours of the next stripe; advances Index with wrap-around.
void NextPair(std::span<const ARGB> Colors, int32_t& Index, ARGB& C1, ARGB& C2)
{
    const int32_t N = int32_t(Colors.size());
    C1 = Colors[size_t(Index)];
    ++Index;
    if (Index > N - 1)
        Index = 0;
    C2 = Colors[size_t(Index)];
}

void FillStripes(TGPGraphics* G, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth, int32_t Count,
                 int32_t& ColorIndex, TStripeDir Dir)
{
    if (!G || Count <= 0 || Colors.empty())
        return;
    if (ColorIndex < 0 || ColorIndex >= int32_t(Colors.size()))
        ColorIndex = 0;
    const bool Horizontal = Dir == TStripeDir::LeftToRight || Dir == TStripeDir::RightToLeft;
    const float L = Horizontal ? Rect.Width : Rect.Height;
    const float Step = L / float(Count);
    if (L - float(Count) * StripeWidth != 0)
        StripeWidth = StripeWidth + (L - float(Count) * StripeWidth) / float(Count);

    // The reversed directions lay the stripes from the far end, each blending back to front.
    const bool Reverse = Dir == TStripeDir::RightToLeft || Dir == TStripeDir::BottomToTop;
    for (int32_t n = 0; n < Count; ++n) {
        const int32_t k = Reverse ? Count - 1 - n : n;
        ARGB C1, C2;
        NextPair(Colors, ColorIndex, C1, C2);
        if (Reverse)
            std::swap(C1, C2);
        if (Dir == TStripeDir::LeftToRight) {
            const TGPRectF S{Rect.X + float(k) * Step, Rect.Y, Step, Rect.Height};
            const TGPLinearGradientBrush Brush(S, C1, C2, LinearGradientModeHorizontal);
            const GraphicsState State = G->Save();
            G->SetSmoothingMode(SmoothingModeHighSpeed);
            G->IntersectClip(S);
            // Grown so that the clipped edges carry no anti-aliasing seam.
            G->FillRectangle(&Brush, TGPRectF{S.X - 1, S.Y - 1, S.Width + 2, S.Height + 2});
            G->Restore(State);
            continue;
        }
        const TGPRectF S = Horizontal
            ? TGPRectF{Rect.X + float(k) * Step, Rect.Y, std::min(Rect.Width, StripeWidth + 1), Rect.Height}
            : TGPRectF{Rect.X, Rect.Y + float(k) * Step, Rect.Width, std::min(Rect.Height, StripeWidth + 1)};
        const TGPLinearGradientBrush Brush(S, C1, C2,
                                           Horizontal ? LinearGradientModeHorizontal : LinearGradientModeVertical);
        G->FillRectangle(&Brush, S);
    }
}

void PaintStripes(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                  int32_t Count, int32_t& ColorIndex, TStripeDir Dir)
{
    if (!Bitmap)
        return;
    TGPGraphics G(Bitmap);
    G.SetPageUnit(UnitPixel);
    // Pixel edges on whole units, so that a stripe of whole pixels covers just those pixels.
    G.SetPixelOffsetMode(PixelOffsetModeHalf);
    FillStripes(&G, Rect, Colors, StripeWidth, Count, ColorIndex, Dir);
}

} // namespace

void FillStripesLeftToRight(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex)
{
    FillStripes(Graphics, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::LeftToRight);
}

void FillStripesTopToBottom(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex)
{
    FillStripes(Graphics, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::TopToBottom);
}

void FillStripesRightToLeft(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex)
{
    FillStripes(Graphics, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::RightToLeft);
}

void FillStripesBottomToTop(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors,
                            float StripeWidth, int32_t Count, int32_t& ColorIndex)
{
    FillStripes(Graphics, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::BottomToTop);
}

void PaintStripesLeftToRight(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex)
{
    PaintStripes(Bitmap, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::LeftToRight);
}

void PaintStripesTopToBottom(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex)
{
    PaintStripes(Bitmap, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::TopToBottom);
}

void PaintStripesRightToLeft(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex)
{
    PaintStripes(Bitmap, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::RightToLeft);
}

void PaintStripesBottomToTop(TGPBitmap* Bitmap, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                             int32_t Count, int32_t& ColorIndex)
{
    PaintStripes(Bitmap, Rect, Colors, StripeWidth, Count, ColorIndex, TStripeDir::BottomToTop);
}

void FillRainbowRect(TGPGraphics* Graphics, const TGPRectF& Rect)
{
    if (!Graphics)
        return;
    ARGB Colors[13];
    float Positions[13];
    for (int k = 0; k <= 12; ++k) {
        Colors[k] = HSVToARGB(30 * k, 100, 100);
        Positions[k] = float(k) / 12.0f;
    }
    Positions[12] = 1.0f;
    TGPLinearGradientBrush Brush(Rect, aclTransparent, aclTransparent, 0.0f, false);
    Brush.SetInterpolationColors(Colors, Positions, 13);
    Graphics->FillRectangle(&Brush, Rect);
}

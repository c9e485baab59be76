#include "foundation/styles/ColorStripes.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One stripe as it is filled: its extent along the row, its gradient's colours at either end.
struct TStripe {
    float Start = 0, Width = 0;
    ARGB C1 = 0, C2 = 0;
};

// The stripes in the order they are laid: a later stripe lies over an earlier one where they overlap.
// The first direction fills each stripe clipped to its own share; the others fill a stripe one unit
// longer than its share, and the last stripe laid keeps that unit.
std::vector<TStripe> LayStripes(const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth, int32_t Count,
                                int32_t& ColorIndex, TStripeDir Dir)
{
    const bool Horizontal = Dir == TStripeDir::LeftToRight || Dir == TStripeDir::RightToLeft;
    const float Origin = Horizontal ? Rect.X : Rect.Y;
    const float L = Horizontal ? Rect.Width : Rect.Height;
    const float Step = L / float(Count);
    if (L - float(Count) * StripeWidth != 0)
        StripeWidth = StripeWidth + (L - float(Count) * StripeWidth) / float(Count);
    // The reversed directions lay the stripes from the far end, each blending back to front.
    const bool Reverse = Dir == TStripeDir::RightToLeft || Dir == TStripeDir::BottomToTop;
    std::vector<TStripe> Stripes(static_cast<size_t>(Count));
    for (int32_t n = 0; n < Count; ++n) {
        const int32_t k = Reverse ? Count - 1 - n : n;
        TStripe& S = Stripes[size_t(n)];
        NextPair(Colors, ColorIndex, S.C1, S.C2);
        if (Reverse)
            std::swap(S.C1, S.C2);
        S.Start = Origin + float(k) * Step;
        S.Width = Dir == TStripeDir::LeftToRight ? Step : std::min(L, StripeWidth + 1);
    }
    return Stripes;
}

// The colour a stripe's gradient gives at position T (0 at its start, 1 at its end), repeated beyond.
[[gnu::always_inline]] inline ARGB GradientColor(const TStripe& S, double T)
{
    T -= std::floor(T);
#if defined(__SSE2__)
    // The four channels two at a time, with the same arithmetic: a row of a side takes thousands.
    const auto pair = [](ARGB C, int Hi, int Lo) { return _mm_set_pd(double((C >> Hi) & 0xFF), double((C >> Lo) & 0xFF)); };
    const __m128d t = _mm_set1_pd(T), half = _mm_set1_pd(0.5);
    const auto mix = [&](int Hi, int Lo) {
        const __m128d from = pair(S.C1, Hi, Lo), to = pair(S.C2, Hi, Lo);
        return _mm_cvttpd_epi32(_mm_add_pd(_mm_add_pd(from, _mm_mul_pd(_mm_sub_pd(to, from), t)), half));
    };
    // Channels a, r, g, b in the low 32 bits of each lane, limited to 0..255 as they are packed.
    const __m128i argb = _mm_unpacklo_epi64(mix(24, 16), mix(8, 0));
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(argb, argb), _mm_setzero_si128());
    const uint32_t bytes = uint32_t(_mm_cvtsi128_si32(packed));
    // Bytes in lane order: r, a, b, g.
    return ARGB((bytes >> 8 & 0xFF) << 24 | (bytes & 0xFF) << 16 | (bytes >> 24) << 8 | (bytes >> 16 & 0xFF));
#else
    const auto Channel = [T](ARGB A, ARGB B, int Shift) {
        const double From = double((A >> Shift) & 0xFF), To = double((B >> Shift) & 0xFF);
        // Between the two channels, so rounding half up is rounding to the nearest.
        return ARGB(std::clamp(long(From + (To - From) * T + 0.5), 0L, 255L)) << Shift;
    };
    return Channel(S.C1, S.C2, 24) | Channel(S.C1, S.C2, 16) | Channel(S.C1, S.C2, 8) | Channel(S.C1, S.C2, 0);
#endif
}

// Rect filled through Brush without smoothing, clipped to Rect: grown so that the clipped edges carry no
// anti-aliasing seam.
void FillClipped(TGPGraphics* G, const TGPBrush* Brush, const TGPRectF& Rect)
{
    const GraphicsState State = G->Save();
    G->SetSmoothingMode(SmoothingModeHighSpeed);
    G->IntersectClip(Rect);
    G->FillRectangle(Brush, TGPRectF{Rect.X - 1, Rect.Y - 1, Rect.Width + 2, Rect.Height + 2});
    G->Restore(State);
}

// Every stripe filled on its own, for a graphics that is turned or sheared.
void FillEachStripe(TGPGraphics* G, const TGPRectF& Rect, const std::vector<TStripe>& Stripes, TStripeDir Dir)
{
    const bool Horizontal = Dir == TStripeDir::LeftToRight || Dir == TStripeDir::RightToLeft;
    for (const TStripe& St : Stripes) {
        const TGPRectF S = Horizontal ? TGPRectF{St.Start, Rect.Y, St.Width, Rect.Height}
                                      : TGPRectF{Rect.X, St.Start, Rect.Width, St.Width};
        const TGPLinearGradientBrush Brush(S, St.C1, St.C2,
                                           Horizontal ? LinearGradientModeHorizontal : LinearGradientModeVertical);
        if (Dir != TStripeDir::LeftToRight)
            G->FillRectangle(&Brush, S);
        else
            FillClipped(G, &Brush, S);
    }
}

// Colour A laid over B by Coverage, channel by channel.
ARGB Over(ARGB B, ARGB A, double Coverage)
{
    ARGB Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const double From = double((B >> Shift) & 0xFF), To = double((A >> Shift) & 0xFF);
        Result |= ARGB(std::clamp(std::lround(From + (To - From) * Coverage), 0L, 255L)) << Shift;
    }
    return Result;
}

// The row of device pixels along the stripes, each pixel in the colours of the stripes laid over it in
// their order, as the rasterizer decides: plainly each pixel whose centre a stripe covers (its far
// edge included), smoothed each pixel a stripe touches by the share it covers. The painter's pixels
// along the row lie at Scale * x + Shift of the world's x; the row starts at pixel First. Pixels that
// only the smoothed ends of the row touch take the outer stripes' gradients.
std::vector<ARGB> StripeRowColors(const std::vector<TStripe>& Stripes, double Scale, double Shift, int64_t First,
                                  int32_t Length, bool Smooth, bool Clipped, bool Extend = true)
{
    std::vector<ARGB> Row(size_t(Length), 0);
    // A byte a pixel: the bits of a vector<bool> chain each store to the one before.
    std::vector<uint8_t> Laid(size_t(Length), 0);
    // A centre that lies on a stripe by the snapped edges takes its colour from within the stripe.
    const auto ColorAt = [&](const TStripe& S, int64_t J, bool Within = false) {
        const double X = (double(First + J) + 0.5 - Shift) / Scale;
        const double T = (X - double(S.Start)) / double(S.Width);
        return GradientColor(S, Within ? std::clamp(T, 0.0, std::nextafter(1.0, 0.0)) : T);
    };
    const auto Snap = [](double P) { return std::round(P * 64) / 64; };
    const TStripe* Lowest = &Stripes.front();
    const TStripe* Highest = &Stripes.front();
    for (const TStripe& S : Stripes) {
        const double A = Scale * double(S.Start) + Shift, B = Scale * (double(S.Start) + double(S.Width)) + Shift;
        const double From = std::min(A, B) - double(First), To = std::max(A, B) - double(First);
        if (Smooth) {
            for (int64_t J = std::max<int64_t>(0, int64_t(std::floor(From)));
                 J < std::min<int64_t>(Length, int64_t(std::ceil(To))); ++J) {
                const double Cover = std::min(To, double(J + 1)) - std::max(From, double(J));
                if (!(Cover > 0))
                    continue;
                Row[size_t(J)] = Laid[size_t(J)] ? Over(Row[size_t(J)], ColorAt(S, J), Cover) : ColorAt(S, J);
                Laid[size_t(J)] = 1;
            }
        } else {
            // Pixels whose centre lies in (From, To], the edges of a fill snapped to 1/64 pixel, those
            // of a clip not.
            const double Low = Clipped ? From : Snap(From), High = Clipped ? To : Snap(To);
            for (int64_t J = std::max<int64_t>(0, int64_t(std::floor(Low - 0.5)) + 1);
                 J <= std::min<int64_t>(Length - 1, int64_t(std::floor(High - 0.5))); ++J) {
                Row[size_t(J)] = ColorAt(S, J, true);
                Laid[size_t(J)] = 1;
            }
        }
        if (S.Start < Lowest->Start)
            Lowest = &S;
        if (S.Start > Highest->Start)
            Highest = &S;
    }
    const TStripe* Before = Scale > 0 ? Lowest : Highest;
    const TStripe* After = Scale > 0 ? Highest : Lowest;
    if (!Extend)
        return Row;
    bool Inside = false;
    for (int64_t J = 0; J < Length; ++J) {
        Inside = Inside || Laid[size_t(J)];
        if (!Laid[size_t(J)])
            Row[size_t(J)] = ColorAt(Inside ? *After : *Before, J);
    }
    return Row;
}

// StripeRowColors as a picture one pixel across.
QImage StripeRow(const std::vector<TStripe>& Stripes, double Scale, double Shift, int64_t First, int32_t Length,
                 bool Horizontal, bool Smooth, bool Clipped)
{
    const std::vector<ARGB> Row = StripeRowColors(Stripes, Scale, Shift, First, Length, Smooth, Clipped);
    QImage Image(Horizontal ? Length : 1, Horizontal ? 1 : Length, QImage::Format_ARGB32);
    for (int32_t J = 0; J < Length; ++J)
        Image.setPixel(Horizontal ? J : 0, Horizontal ? 0 : J, Row[size_t(J)]);
    return Image;
}

void FillStripes(TGPGraphics* G, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth, int32_t Count,
                 int32_t& ColorIndex, TStripeDir Dir)
{
    if (!G || Count <= 0 || Colors.empty())
        return;
    if (ColorIndex < 0 || ColorIndex >= int32_t(Colors.size()))
        ColorIndex = 0;
    const std::vector<TStripe> Stripes = LayStripes(Rect, Colors, StripeWidth, Count, ColorIndex, Dir);
    const bool Horizontal = Dir == TStripeDir::LeftToRight || Dir == TStripeDir::RightToLeft;
    // The stripes' extent along the row.
    float Low = Stripes.front().Start, High = Low;
    for (const TStripe& S : Stripes) {
        Low = std::min(Low, S.Start);
        High = std::max(High, S.Start + S.Width);
    }
    const TGPRectF Area = Horizontal ? TGPRectF{Low, Rect.Y, High - Low, Rect.Height}
                                     : TGPRectF{Rect.X, Low, Rect.Width, High - Low};

    // On an upright graphics the stripes are one row of device pixels, filled at once as a texture;
    // a turned one fills them one by one.
    const QTransform ToPainter = G->WorldToDevice() * G->DeviceToPainter();
    bool Invertible = false;
    const QTransform ToWorld = ToPainter.inverted(&Invertible);
    const double Scale = Horizontal ? ToPainter.m11() : ToPainter.m22();
    const double Shift = Horizontal ? ToPainter.dx() : ToPainter.dy();
    const double A = Scale * double(Low) + Shift, B = Scale * double(High) + Shift;
    double RowFrom = std::floor(std::min(A, B)) - 1, RowTo = std::ceil(std::max(A, B)) + 1;
    // Only the device's pixels can show.
    const QRectF Device = G->DeviceToPainter().mapRect(G->DeviceBounds());
    if (!Device.isEmpty()) {
        RowFrom = std::max(RowFrom, std::floor(Horizontal ? Device.left() : Device.top()) - 1);
        RowTo = std::min(RowTo, std::ceil(Horizontal ? Device.right() : Device.bottom()) + 1);
    }
    constexpr double MaxRow = 1 << 24;
    if (ToPainter.type() > QTransform::TxScale || !Invertible || Scale == 0 || !std::isfinite(RowFrom) ||
        !std::isfinite(RowTo) || RowTo - RowFrom > MaxRow) {
        FillEachStripe(G, Rect, Stripes, Dir);
        return;
    }
    if (RowTo <= RowFrom)
        return;
    const int64_t First = int64_t(RowFrom);
    const SmoothingMode Smoothing = G->GetSmoothingMode();
    const bool Smooth = Dir != TStripeDir::LeftToRight &&
        (Smoothing == SmoothingModeAntiAlias || Smoothing == SmoothingModeAntiAlias8x8 ||
         Smoothing == SmoothingModeHighQuality);
    TGPTextureBrush Brush(StripeRow(Stripes, Scale, Shift, First, int32_t(RowTo - RowFrom), Horizontal, Smooth,
                                    Dir == TStripeDir::LeftToRight),
                          WrapModeTile);
    // Texture pixel J lies on the painter's pixel First + J.
    const TGPMatrix ToTexture(QTransform::fromTranslate(Horizontal ? double(First) : 0, Horizontal ? 0 : double(First)) *
                              ToWorld);
    Brush.SetTransform(&ToTexture);
    // The row's pixels lie on the device's: nothing to interpolate.
    const GraphicsState State = G->Save();
    G->SetInterpolationMode(InterpolationModeNearestNeighbor);
    if (Dir != TStripeDir::LeftToRight)
        G->FillRectangle(&Brush, Area);
    else
        FillClipped(G, &Brush, Area);
    G->Restore(State);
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

std::vector<ARGB> StripeColorsAlong(const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth, int32_t Count,
                                    int32_t& ColorIndex, bool Vertical, bool Reverse, double Scale, double Shift,
                                    int32_t Length)
{
    if (Count <= 0 || Colors.empty() || Length <= 0 || !(Scale != 0) || !std::isfinite(Scale) || !std::isfinite(Shift))
        return {};
    if (ColorIndex < 0 || ColorIndex >= int32_t(Colors.size()))
        ColorIndex = 0;
    const TStripeDir Dir = Vertical ? (Reverse ? TStripeDir::BottomToTop : TStripeDir::TopToBottom)
                                    : (Reverse ? TStripeDir::RightToLeft : TStripeDir::LeftToRight);
    const std::vector<TStripe> Stripes = LayStripes(Rect, Colors, StripeWidth, Count, ColorIndex, Dir);
    return StripeRowColors(Stripes, Scale, Shift, 0, Length, false, Dir == TStripeDir::LeftToRight, false);
}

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

void FillStripesAlong(TGPGraphics* Graphics, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                      int32_t Count, int32_t& ColorIndex, bool Vertical, bool Reverse)
{
    FillStripes(Graphics, Rect, Colors, StripeWidth, Count, ColorIndex,
                Vertical ? (Reverse ? TStripeDir::BottomToTop : TStripeDir::TopToBottom)
                         : (Reverse ? TStripeDir::RightToLeft : TStripeDir::LeftToRight));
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

/*
 * Checks how fills of coloured stripes paint and how they pass a running colour index from one
 * call to the next, so that successive calls can go round the sides of a frame. A stripe blends
 * from the colour at the index to the one after it, wrapping at the end of the list, and the
 * caller's index moves on by one per stripe. The cases paint onto small bitmaps and read pixels
 * back. One of them paints every picture twice, through the fills and through a slow reference
 * kept here, and compares the two bitmaps pixel by pixel.
 */
#include "foundation/styles/ColorStripes.h"

#include "PaintFixture.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GdiPlusColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr ARGB A = 0xFFFF0000u, B = 0xFF00FF00u, C = 0xFF0000FFu;
const std::vector<ARGB> ABC = {A, B, C};

TEST(ColorStripes, StripesWalkThroughTheListAndHandTheIndexOn)
{
    TPaintFixture F(100, 10);
    int32_t Index = 0;
    // The width 7 gives way to the count: five stripes of 7 would cover only 35 of the 100 units,
    // so each is stretched to 20. The index goes from 0 to 5 and, wrapping at 3, ends at 2.
    FillStripesLeftToRight(F.Graphics.get(), TGPRectF{0, 0, 100, 10}, ABC, 7, 5, Index);
    EXPECT_EQ(Index, 2);
    // Stripes of 20: A>B, B>C, C>A, A>B, B>C.
    const ARGB Starts[5] = {A, B, C, A, B};
    const ARGB Ends[5] = {B, C, A, B, C};
    for (int k = 0; k < 5; ++k) {
        EXPECT_LE(ColorDistance(F.Pixel(20 * k, 5), Starts[k]), 20) << k;
        EXPECT_LE(ColorDistance(F.Pixel(20 * k + 19, 5), Ends[k]), 20) << k;
    }
}

TEST(ColorStripes, FourSidesContinueTheSequence)
{
    TPaintFixture F(100, 100);
    int32_t Index = 1;
    // Each call moves the index by its own stripe count, modulo 3: 1 + 4 gives 2, 2 + 2 gives 1, 1
    // + 3 gives 1 and 1 + 2 gives 0. A side that restarted at 0 would break the colour run at the
    // corner.
    FillStripesLeftToRight(F.Graphics.get(), TGPRectF{0, 0, 100, 10}, ABC, 10, 4, Index);
    EXPECT_EQ(Index, 2);
    FillStripesTopToBottom(F.Graphics.get(), TGPRectF{90, 10, 10, 80}, ABC, 10, 2, Index);
    EXPECT_EQ(Index, 1);
    // Right to left starts at the right edge: its first stripe (the rightmost) blends B to C
    // from right to left, so its right end is B.
    FillStripesRightToLeft(F.Graphics.get(), TGPRectF{0, 90, 90, 10}, ABC, 10, 3, Index);
    EXPECT_EQ(Index, 1);
    FillStripesBottomToTop(F.Graphics.get(), TGPRectF{0, 10, 10, 80}, ABC, 10, 2, Index);
    EXPECT_EQ(Index, 0);
    EXPECT_LE(ColorDistance(F.Pixel(89, 95), B), 20);
    // Three stripes in 90 units are 30 wide, so pixel 60 is the left end of the rightmost one,
    // where the blend has arrived at C.
    EXPECT_LE(ColorDistance(F.Pixel(60, 95), C), 20);
}

TEST(ColorStripes, NothingToPaint)
{
    TPaintFixture F(20, 20);
    int32_t Index = 1;
    FillStripesLeftToRight(F.Graphics.get(), TGPRectF{0, 0, 20, 20}, ABC, 5, 0, Index);
    EXPECT_EQ(Index, 1);
    // Three stripes are asked for, but an empty list has no colour to index, so neither the index
    // nor the picture may change.
    FillStripesTopToBottom(F.Graphics.get(), TGPRectF{0, 0, 20, 20}, {}, 5, 3, Index);
    EXPECT_EQ(Index, 1);
    EXPECT_EQ(F.Pixel(10, 10), aclWhite);
}

TEST(ColorStripes, IndexOutsideTheListStartsAtTheFirstColour)
{
    // Valid indexes are 0 to 2, and 3 is the first one past the end. Each of these starts counts
    // as 0, so a single stripe leaves 1.
    for (int32_t Start : {-1, 3, 1000}) {
        TPaintFixture F(30, 10);
        int32_t Index = Start;
        FillStripesLeftToRight(F.Graphics.get(), TGPRectF{0, 0, 30, 10}, ABC, 10, 1, Index);
        EXPECT_EQ(Index, 1);
        EXPECT_LE(ColorDistance(F.Pixel(0, 5), A), 20);
    }
}

// Rows (or columns) of the 40 x 40 bitmap that the painter touched.
struct Reach {
    // Stays -1 when no pixel was touched.
    int LastRow = -1;
    int LastColumn = -1;
};

// Runs Paint on a fresh white bitmap with the index at 0 and looks for the furthest pixels that
// are no longer white. A stripe painted in white would count as untouched, so the colours passed
// in have to be dark.
Reach Painted(const std::function<void(TGPGraphics*, int32_t&)>& Paint)
{
    TPaintFixture F(40, 40);
    int32_t Index = 0;
    Paint(F.Graphics.get(), Index);
    F.Done();
    Reach R;
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 40; ++X) {
            ARGB Px = 0;
            EXPECT_EQ(F.Bitmap.GetPixel(X, Y, Px), Ok);
            if (Px != aclWhite) {
                R.LastRow = std::max(R.LastRow, Y);
                R.LastColumn = std::max(R.LastColumn, X);
            }
        }
    return R;
}

TEST(ColorStripes, HowFarEachDirectionReaches)
{
    const TGPRectF Rect{5, 5, 20, 20}; // last pixel row and column 24
    const std::vector<ARGB> Dark = {0xFF000000u, 0xFF202020u};
    auto LR = Painted([&](TGPGraphics* G, int32_t& I) { FillStripesLeftToRight(G, Rect, Dark, 3, 4, I); });
    EXPECT_EQ(LR.LastRow, 24);
    EXPECT_EQ(LR.LastColumn, 24);
    // A single stripe is cut to the length of the rectangle, so it ends at row 24 like the left to
    // right form.
    auto TB1 = Painted([&](TGPGraphics* G, int32_t& I) { FillStripesTopToBottom(G, Rect, Dark, 3, 1, I); });
    EXPECT_EQ(TB1.LastRow, 24);
    // Four stripes step by 5, but each is one unit longer than its step: the last runs from 20 to
    // 26 and touches row 25, one past the rectangle. The other two directions overrun in the same
    // way.
    auto TB = Painted([&](TGPGraphics* G, int32_t& I) { FillStripesTopToBottom(G, Rect, Dark, 3, 4, I); });
    EXPECT_EQ(TB.LastRow, 25);
    auto BT = Painted([&](TGPGraphics* G, int32_t& I) { FillStripesBottomToTop(G, Rect, Dark, 3, 4, I); });
    EXPECT_EQ(BT.LastRow, 25);
    auto RL = Painted([&](TGPGraphics* G, int32_t& I) { FillStripesRightToLeft(G, Rect, Dark, 3, 4, I); });
    EXPECT_EQ(RL.LastColumn, 25);
    EXPECT_EQ(RL.LastRow, 24);
}

TEST(ColorStripes, BitmapFormPaintsInPixels)
{
    TGPBitmap Bitmap(30, 10, PixelFormat32bppARGB);
    int32_t Index = 0;
    PaintStripesLeftToRight(&Bitmap, TGPRectF{0, 0, 30, 10}, ABC, 10, 3, Index);
    // Three stripes over three colours bring the index round to where it began.
    EXPECT_EQ(Index, 0);
    ARGB Px = 0;
    EXPECT_EQ(Bitmap.GetPixel(0, 5, Px), Ok);
    EXPECT_LE(ColorDistance(Px, A), 20);
}

// The stripes one gradient fill at a time, as they were first painted: the picture the faster fills must keep.
void ReferenceStripes(TGPGraphics* G, const TGPRectF& Rect, std::span<const ARGB> Colors, float StripeWidth,
                      int32_t Count, int32_t& Index, int Dir)
{
    // Dir is 0 for left to right, 1 for top to bottom, 2 for right to left and 3 for bottom to
    // top.
    const bool Horizontal = Dir == 0 || Dir == 2, Reverse = Dir >= 2;
    const float L = Horizontal ? Rect.Width : Rect.Height;
    const float Step = L / float(Count);
    // Spreads the uncovered rest over the stripes: four stripes of 3 in 20 units leave 8, so each
    // becomes 3 + 8 / 4 = 5, the same as Step.
    if (L - float(Count) * StripeWidth != 0)
        StripeWidth = StripeWidth + (L - float(Count) * StripeWidth) / float(Count);
    const int32_t N = int32_t(Colors.size());
    for (int32_t n = 0; n < Count; ++n) {
        // The reverse directions place the first stripe at the far end, while the colours still
        // advance with n.
        const int32_t k = Reverse ? Count - 1 - n : n;
        ARGB C1 = Colors[size_t(Index)];
        Index = Index + 1 > N - 1 ? 0 : Index + 1;
        ARGB C2 = Colors[size_t(Index)];
        // The brush always blends from left to right or top to bottom, so a reversed stripe needs
        // its two colours exchanged.
        if (Reverse)
            std::swap(C1, C2);
        if (Dir == 0) {
            const TGPRectF S{Rect.X + float(k) * Step, Rect.Y, Step, Rect.Height};
            const TGPLinearGradientBrush Brush(S, C1, C2, LinearGradientModeHorizontal);
            // Without saving and restoring, the clips would intersect: the second stripe would
            // have almost nothing left to paint in, and the smoothing mode would stay changed for
            // the caller.
            const GraphicsState State = G->Save();
            G->SetSmoothingMode(SmoothingModeHighSpeed);
            G->IntersectClip(S);
            // The fill is a unit larger on every side, so the clip alone decides where the stripe
            // ends.
            G->FillRectangle(&Brush, TGPRectF{S.X - 1, S.Y - 1, S.Width + 2, S.Height + 2});
            G->Restore(State);
            continue;
        }
        // One unit longer than the step, so neighbours overlap and leave no gap. Going forward,
        // the next stripe covers the extra unit; in reverse, the extra unit covers the start of
        // the stripe painted before. The minimum keeps a single stripe within the rectangle.
        const TGPRectF S = Horizontal
            ? TGPRectF{Rect.X + float(k) * Step, Rect.Y, std::min(Rect.Width, StripeWidth + 1), Rect.Height}
            : TGPRectF{Rect.X, Rect.Y + float(k) * Step, Rect.Width, std::min(Rect.Height, StripeWidth + 1)};
        const TGPLinearGradientBrush Brush(S, C1, C2,
                                           Horizontal ? LinearGradientModeHorizontal : LinearGradientModeVertical);
        G->FillRectangle(&Brush, S);
    }
}

// Each direction, at the scales of a frame's strips on screen and on a printer, with and without smoothing,
// paints the picture of the stripes filled one by one.
TEST(ColorStripes, OneFillPerSideKeepsThePictureOfSingleStripes)
{
    using TFill = void (*)(TGPGraphics*, const TGPRectF&, std::span<const ARGB>, float, int32_t, int32_t&);
    // The order must match the Dir numbers of ReferenceStripes, since one loop variable selects
    // both.
    const TFill Fills[4] = {FillStripesLeftToRight, FillStripesTopToBottom, FillStripesRightToLeft,
                            FillStripesBottomToTop};
    const std::vector<ARGB> Three = {0xFFE02010u, 0xFF10A040u, 0xFF3050F0u};
    struct TCase {
        float Scale;
        TGPRectF Rect;
        float Width;
        int32_t Count;
        int32_t Index;
    };
    // The rectangles are given for the horizontal directions. In the third case 14 stripes of 6.5
    // cover 91 of 97 units, so the stretched edges fall between pixels.
    const TCase Cases[] = {
        {96.0f / 254, TGPRectF{3, 5, 601, 11}, 20, 29, 0},   // screen: a stripe of 7.6 pixels
        {300.0f / 254, TGPRectF{3, 5, 601, 11}, 20, 29, 1},  // printer: a stripe of 23.4 pixels
        {300.0f / 254, TGPRectF{2.5f, 4, 97, 9}, 6.5f, 14, 2}, // narrow stripes, uneven edges
        {300.0f / 254, TGPRectF{2, 2, 40, 9}, 30, 1, 2},       // one stripe
    };
    for (const TCase& Case : Cases)
        for (int Dir = 0; Dir < 4; ++Dir)
            for (SmoothingMode Smoothing : {SmoothingModeNone, SmoothingModeAntiAlias}) {
                SCOPED_TRACE(testing::Message() << "scale " << Case.Scale << " direction " << Dir << " count "
                                                << Case.Count << " smoothing " << int(Smoothing));
                TGPRectF R = Case.Rect;
                // A vertical side is the same strip with its axes exchanged: {3, 5, 601, 11}
                // becomes {5, 3, 11, 601}.
                if (Dir == 1 || Dir == 3)
                    R = TGPRectF{R.Y, R.X, R.Height, R.Width};
                // The two spare units keep the one-unit overrun on the bitmap, where a difference
                // in it can be seen. In the first case (3 + 601 + 2) * 96 / 254 is 229.04, so W is
                // 230.
                const int W = int(std::ceil((R.X + R.Width + 2) * Case.Scale));
                const int H = int(std::ceil((R.Y + R.Height + 2) * Case.Scale));
                auto Paint = [&](bool Reference, int32_t& Index) {
                    auto F = std::make_unique<TPaintFixture>(W, H);
                    F->Graphics->SetPageUnit(UnitPixel);
                    F->Graphics->ScaleTransform(Case.Scale, Case.Scale);
                    F->Graphics->SetSmoothingMode(Smoothing);
                    // Both runs have to start from the same index, or the colours would differ for
                    // that reason alone.
                    Index = Case.Index;
                    if (Reference)
                        ReferenceStripes(F->Graphics.get(), R, Three, Case.Width, Case.Count, Index, Dir);
                    else
                        Fills[Dir](F->Graphics.get(), R, Three, Case.Width, Case.Count, Index);
                    F->Done();
                    return F;
                };
                int32_t OldIndex = 0, NewIndex = 0;
                auto Old = Paint(true, OldIndex);
                auto New = Paint(false, NewIndex);
                EXPECT_EQ(NewIndex, OldIndex);
                int Worst = 0, Off = 0;
                for (int Y = 0; Y < H; ++Y)
                    for (int X = 0; X < W; ++X) {
                        ARGB P = 0, Q = 0;
                        ASSERT_EQ(Old->Bitmap.GetPixel(X, Y, P), Ok);
                        ASSERT_EQ(New->Bitmap.GetPixel(X, Y, Q), Ok);
                        const int D = ColorDistance(P, Q);
                        Worst = std::max(Worst, D);
                        // Counts the pixels that differ by more than 4; Worst only serves the
                        // failure message.
                        Off += D > 4;
                    }
                // Colours within rounding; only anti-aliased seams between the old stripes may differ more.
                EXPECT_LE(Off, Smoothing == SmoothingModeAntiAlias ? H + W : 0) << "worst " << Worst;
            }
}

TEST(ColorStripes, SpectrumRunsFromRedOverGreenBackToRed)
{
    // With 361 columns, a column is one degree of hue: 120 is green, 240 is blue, and 360 is red
    // again.
    TPaintFixture F(361, 4);
    FillRainbowRect(F.Graphics.get(), TGPRectF{0, 0, 361, 4});
    EXPECT_LE(ColorDistance(F.Pixel(0, 2), 0xFFFF0000u), 8);
    EXPECT_LE(ColorDistance(F.Pixel(360, 2), 0xFFFF0000u), 8);
    EXPECT_LE(ColorDistance(F.Pixel(120, 2), 0xFF00FF00u), 8);
    EXPECT_LE(ColorDistance(F.Pixel(240, 2), 0xFF0000FFu), 8);
}

} // namespace

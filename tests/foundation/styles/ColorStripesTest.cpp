#include "foundation/styles/ColorStripes.h"

#include "PaintFixture.h"
#include "platform/gdiplus/GdiPlusColors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr ARGB A = 0xFFFF0000u, B = 0xFF00FF00u, C = 0xFF0000FFu;
const std::vector<ARGB> ABC = {A, B, C};

TEST(ColorStripes, StripesWalkThroughTheListAndHandTheIndexOn)
{
    TPaintFixture F(100, 10);
    int32_t Index = 0;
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
    EXPECT_LE(ColorDistance(F.Pixel(60, 95), C), 20);
}

TEST(ColorStripes, NothingToPaint)
{
    TPaintFixture F(20, 20);
    int32_t Index = 1;
    FillStripesLeftToRight(F.Graphics.get(), TGPRectF{0, 0, 20, 20}, ABC, 5, 0, Index);
    EXPECT_EQ(Index, 1);
    FillStripesTopToBottom(F.Graphics.get(), TGPRectF{0, 0, 20, 20}, {}, 5, 3, Index);
    EXPECT_EQ(Index, 1);
    EXPECT_EQ(F.Pixel(10, 10), aclWhite);
}

TEST(ColorStripes, IndexOutsideTheListStartsAtTheFirstColour)
{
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
    int LastRow = -1;
    int LastColumn = -1;
};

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
    auto TB1 = Painted([&](TGPGraphics* G, int32_t& I) { FillStripesTopToBottom(G, Rect, Dark, 3, 1, I); });
    EXPECT_EQ(TB1.LastRow, 24);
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
    EXPECT_EQ(Index, 0);
    ARGB Px = 0;
    EXPECT_EQ(Bitmap.GetPixel(0, 5, Px), Ok);
    EXPECT_LE(ColorDistance(Px, A), 20);
}

TEST(ColorStripes, SpectrumRunsFromRedOverGreenBackToRed)
{
    TPaintFixture F(361, 4);
    FillRainbowRect(F.Graphics.get(), TGPRectF{0, 0, 361, 4});
    EXPECT_LE(ColorDistance(F.Pixel(0, 2), 0xFFFF0000u), 8);
    EXPECT_LE(ColorDistance(F.Pixel(360, 2), 0xFFFF0000u), 8);
    EXPECT_LE(ColorDistance(F.Pixel(120, 2), 0xFF00FF00u), 8);
    EXPECT_LE(ColorDistance(F.Pixel(240, 2), 0xFF0000FFu), 8);
}

} // namespace

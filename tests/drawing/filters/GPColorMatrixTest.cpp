/*
 * Checks the 5 × 5 matrix that TGPColorMatrix builds from its adjustments, then the bitmaps drawn
 * through it. The first test keeps one object throughout, so each step builds on the adjustments
 * still in force and the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "drawing/filters/GPColorMatrix.h"
#include "drawing/filters/GPBmpStuff.h"
#include "platform/rtl/Lists.h"
#include "FilterBitmaps.h"

using namespace FilterBitmaps;

TEST(GPColorMatrix, AdjustmentsCombine)
{
    TGPColorMatrix M;
    for (int I = 0; I < 5; ++I)
        for (int J = 0; J < 5; ++J)
            EXPECT_EQ(M.Matrix().M[I][J], I == J ? 1.0f : 0.0f);

    M.Contrast(2); // a scaling toward black with a small offset
    EXPECT_FLOAT_EQ(M.Matrix().M[0][0], 2);
    EXPECT_FLOAT_EQ(M.Matrix().M[4][1], 0.001f);
    // Traced for an input of 0.25: 0.25 × 2 + 0.001 = 0.501.
    EXPECT_NEAR(0.25 * M.Matrix().M[1][1] + M.Matrix().M[4][1], 0.501, 1e-6);
    // The neutral values, 1 for contrast and 0 for brightness, switch the adjustment off and take
    // its offset away.
    M.Contrast(1);
    M.Brightness(0);
    EXPECT_FALSE(M.UseContrast());
    EXPECT_FALSE(M.UseBrightness());
    EXPECT_FLOAT_EQ(M.Matrix().M[4][1], 0);

    M.GrayScale(true);
    // Grey wins while it is on, but the colour is remembered: afterwards the scales are 255 / 100
    // = 2.55 and 128 / 100 = 1.28.
    M.Coloring(0xFFFF8000);
    EXPECT_FLOAT_EQ(M.Matrix().M[0][1], 0.3f); // still grey
    M.GrayScale(false);
    EXPECT_FLOAT_EQ(M.Matrix().M[0][0], 2.55f);
    EXPECT_FLOAT_EQ(M.Matrix().M[1][1], 1.28f);
    EXPECT_FLOAT_EQ(M.Matrix().M[2][2], 0.0f);

    M.SetColorRed(0.5f);
    // Zeros clear the red offset and the earlier scaling, yet colour still counts as in use.
    M.SetColors(0, 0, 0);
    EXPECT_TRUE(M.UseColor());
    EXPECT_FLOAT_EQ(M.Matrix().M[4][0], 0);
    EXPECT_FLOAT_EQ(M.Matrix().M[0][0], 1);

    M.Saturation(0);
    EXPECT_FLOAT_EQ(M.Matrix().M[0][0], 0.3086f);
    EXPECT_FLOAT_EQ(M.Matrix().M[1][2], 0.6094f);
    M.Brightness(0.5f); // saturation first, then brightness: the offset row is not scaled
    EXPECT_FLOAT_EQ(M.Matrix().M[4][0], 0.5f);

    M.Reset();
    EXPECT_FALSE(M.UseSaturation() || M.UseBrightness() || M.UseColor());
    M.Contrast(3);
    EXPECT_FLOAT_EQ(M.Matrix().M[4][2], 0.001f); // the contrast offset is back after a reset
}

TEST(GPColorMatrix, DumpAndBitmaps)
{
    TGPColorMatrix M;
    TStringList L;
    M.Dump(&L);
    ASSERT_EQ(L.Count(), 5);
    EXPECT_EQ(L[0], "1.000   0.000   0.000   0.000   0.000");
    EXPECT_EQ(L[4], "0.000   0.000   0.000   0.000   1.000");

    auto Src = Filled(100, 10, 0xFF204080);
    std::unique_ptr<TGPBitmap> Copy(M.CreateBitmap(Src.get(), PixelFormat32bppARGB));
    EXPECT_EQ(Px(Copy.get(), 50, 5), 0xFF204080u);

    M.GrayScale(true);
    // The caller owns each returned bitmap.
    std::unique_ptr<TGPBitmap> Wide(M.CreateBitmap(Src.get(), 250u, 20u, PixelFormat32bppARGB));
    ASSERT_EQ(Wide->GetWidth(), 250u);
    const ARGB G = Px(Wide.get(), 249, 19); // reaches the far corner
    EXPECT_EQ(G >> 24, 0xFFu);
    EXPECT_EQ(G & 0xFF, (G >> 8) & 0xFF);
    // Without a target size the result takes the rectangle's, 30 × 5.
    std::unique_ptr<TGPBitmap> Part(M.CreateBitmap(Src.get(), TGPRect(10, 2, 30, 5), PixelFormat32bppARGB));
    EXPECT_EQ(Part->GetWidth(), 30u);
    EXPECT_EQ(Part->GetHeight(), 5u);
}

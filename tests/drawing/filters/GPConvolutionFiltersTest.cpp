/*
 * Checks the filter catalogue, which is looked up by type or listed by category, and then applies
 * some of its filters to small bitmaps of one colour. On a uniform picture the expected inner
 * colour can be worked out by hand, so the tests mainly pin down how wide a frame each kernel
 * leaves around it.
 */
#include <gtest/gtest.h>

#include "drawing/filters/GPConvolutionFilters.h"
#include "platform/rtl/Lists.h"
#include "FilterBitmaps.h"

using namespace FilterBitmaps;

TEST(GPConvolutionFilters, CatalogueFindsAndListsFilters)
{
    TGPConvolutionFilters Cat;
    EXPECT_EQ(Cat.GetFilter(cftNone), nullptr);
    EXPECT_EQ(Cat.Count(), 40);
    for (int T = cftBlur3x3; T <= cftSoften; ++T)
        ASSERT_EQ(Cat.GetFilter(TConvolutionFilterType(T))->FilterType(), T);

    TStringList L;
    Cat.FillStrings(&L, cfcEdge, "");
    ASSERT_EQ(L.Count(), 22);
    EXPECT_EQ(L[0], "Einfacher Filter");
    EXPECT_EQ(L[21], "Kirsch - Filter (Graustufen)");
    // The list is refilled, not appended to: 22 edge filters plus the caption give 23, not 45. The
    // caption moves the first filter to index 1, and its own object value is 0 where the filters
    // carry their type.
    Cat.FillStrings(&L, cfcEdge, "(kein)");
    ASSERT_EQ(L.Count(), 23);
    EXPECT_EQ(reinterpret_cast<intptr_t>(L.Objects(0)), 0);
    EXPECT_EQ(reinterpret_cast<intptr_t>(L.Objects(1)), cftEdgeDetection);
    Cat.FillStrings(&L, cfcSoften, "");
    ASSERT_EQ(L.Count(), 1);
    EXPECT_EQ(L[0], "SoftenFilter");
    Cat.FillStrings(&L, cfcGaussian, "");
    ASSERT_EQ(L.Count(), 2);
    EXPECT_EQ(L[1], "5×5 - Filter");
    EXPECT_EQ(reinterpret_cast<intptr_t>(L.Objects(1)), cftGaussian5x5);

    auto* Twin = dynamic_cast<TGPConvolutionTwinFilter*>(Cat.GetFilter(cftLaplacian5x5OfGaussian3x3Filter));
    ASSERT_NE(Twin, nullptr);
    EXPECT_EQ(Twin->Filter2(), Cat.GetFilter(cftLaplacian5x5Filter));
    EXPECT_FLOAT_EQ(Cat.GetFilter(cftMotion)->Factor(), 1.0f / 18);
}

TEST(GPConvolutionFilters, ApplyLeavesFramesOfTheKernelSize)
{
    auto* Cat = ConvolutionFilterCatalogue;
    ExpectFramed(ApplyConvolutionFilter(Filled(7, 7, 0xFF646464), Cat->GetFilter(cftEmboss)).get(), 1, 0xFF808080);
    ExpectFramed(ApplyConvolutionFilter(Filled(7, 7, 0xFF646464), Cat->GetFilter(cftIntenseEmboss)).get(), 2,
                 0xFF808080);
    // Frame of the larger half size; the second pass sees the first pass's frame as black.
    auto Twin = ApplyConvolutionFilter(Filled(9, 9, 0xFF646464), Cat->GetFilter(cftLaplacian5x5OfGaussian3x3Filter));
    // Column 1 lies in the two-pixel frame. The 5×5 window at (2, 2) reaches the black border left
    // by the 3×3 pass and turns white, while the window at (4, 4) covers 2 to 6, sees one colour
    // and gives black.
    EXPECT_EQ(Px(Twin.get(), 1, 4), 0u);
    EXPECT_EQ(Px(Twin.get(), 2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Px(Twin.get(), 4, 4), 0xFF000000u);
    ExpectFramed(ApplyConvolutionFilter(Filled(5, 5, 0xFF336699), Cat->GetFilter(cftSobel3x3FilterGray)).get(), 1,
                 0xFF000000);
    auto Same = Filled(3, 3, 0xFF010203);
    TGPBitmap* Raw = Same.get();
    // With no filter the very same bitmap object comes back, so its address is noted before the
    // move.
    EXPECT_EQ(ApplyConvolutionFilter(std::move(Same), nullptr).get(), Raw);
}

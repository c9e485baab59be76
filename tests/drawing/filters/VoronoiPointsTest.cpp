#include <gtest/gtest.h>

#include "drawing/filters/VoronoiPoints.h"
#include "platform/rtl/Lists.h"
#include "FilterBitmaps.h"

using namespace FilterBitmaps;

TEST(VoronoiPoints, DistanceFormulas)
{
    EXPECT_EQ(EuclideanDistance(0, 0, 1, 2), 2);
    EXPECT_EQ(ManhattanDistance(0, 0, 1, 2), 3);
    EXPECT_EQ(ChebyshevDistance(0, 0, 1, 2), 2);
    EXPECT_EQ(EuclideanDistance(0, 0, 3, 4), 5);
}

TEST(VoronoiPoints, CellsAverageTheirPixelsAndRangesFilterRows)
{
    TVoronoiPoint P;
    P.CalculateAverages(); // an empty cell keeps its averages
    EXPECT_EQ(P.BlueAverage(), 0);
    for (uint8_t V : {10, 21}) {
        auto* Px = new TPixel;
        Px->SetBlue(V);
        Px->SetRed(uint8_t(V * 2));
        P.AddPixel(Px);
    }
    P.CalculateAverages();
    EXPECT_EQ(P.BlueTotal(), 31);
    EXPECT_EQ(P.BlueAverage(), 15);
    EXPECT_EQ(P.RedAverage(), 31);
    EXPECT_EQ(P.Pixels()->Count(), 2);

    TVoronoiPoints Seeds(true);
    for (int Y : {0, 10, 20, 30}) {
        auto* S = new TVoronoiPoint;
        S->SetYOffset(Y);
        Seeds.Add(S);
    }
    TVoronoiPoints Near(false);
    Near.AddRange(&Seeds, 14, 3); // rows 8 .. 20
    ASSERT_EQ(Near.Count(), 2);
    EXPECT_EQ(Near.Items(0)->YOffset(), 10);
    EXPECT_EQ(Near.Items(1)->YOffset(), 20);
    Near.Clear(); // refers only: the seeds stay
    EXPECT_EQ(Seeds.Items(3)->YOffset(), 30);
}

TEST(VoronoiPoints, StainedGlass)
{
    // Not wider than the block size: no seeds, nothing painted.
    ExpectFramed(BmpStainedGlass(Filled(4, 10, 0xFF808080), 4, 1.0, dftEuclidean, false, 0, 0).get(), 5, 0);

    // Uniform colour: opaque cells everywhere, also where the source was transparent.
    auto U = BmpStainedGlass(Filled(20, 18, 0x00336699), 4, 1.0, dftManhattan, false, 0, 0);
    ExpectFramed(U.get(), 0, 0xFF336699);

    // The same picture gives the same cells whatever the generator held before.
    auto Pic = [](int X, int Y) {
        return 0xFF000000u | uint32_t((X * 31 + Y * 17) % 256) << 8 | uint32_t(X * Y % 256);
    };
    RandSeed = 1;
    auto A = BmpStainedGlass(Made(24, 24, Pic), 5, 2.0, dftEuclidean, false, 0, 0);
    RandSeed = 99999;
    auto B = BmpStainedGlass(Made(24, 24, Pic), 5, 2.0, dftEuclidean, false, 0, 0);
    for (int Y = 0; Y < 24; ++Y)
        for (int X = 0; X < 24; ++X)
            ASSERT_EQ(Px(A.get(), X, Y), Px(B.get(), X, Y));

    // Edges at threshold 0: every interior pixel in the edge colour.
    auto E = BmpStainedGlass(Made(12, 12, Pic), 3, 1.0, dftChebyshev, true, 0, 0xFF00FF00);
    EXPECT_EQ(Px(E.get(), 5, 5), 0xFF00FF00u);
    EXPECT_NE(Px(E.get(), 0, 0), 0xFF00FF00u);

    // A block size of 0 acts as 1 instead of never advancing.
    auto Z = BmpStainedGlass(Filled(6, 6, 0xFF102030), 0, 0.0, dftEuclidean, false, 0, 0);
    EXPECT_EQ(Px(Z.get(), 2, 2), 0xFF102030u);
}

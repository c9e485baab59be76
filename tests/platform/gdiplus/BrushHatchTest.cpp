#include "BrushTestUtil.h"

#include "platform/gdiplus/HatchPatterns.h"

#include <gtest/gtest.h>

#include <set>

using namespace BrushTest;

namespace {

constexpr ARGB Fore = 0xFF102030;
constexpr ARGB Back = 0xFFE0D0C0;

int Density(HatchStyle S)
{
    int N = 0;
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X)
            N += HatchPatterns::IsFore(S, X, Y);
    return N;
}

} // namespace

// Every style, filled under a scaling and shifting world transform, still shows its table
// pattern one pixel per device pixel, tiled from the device origin.
TEST(BrushHatch, EveryStyleTilesItsPatternAnchoredToTheDevice)
{
    const QTransform World = QTransform::fromScale(2.5, 1.75) * QTransform::fromTranslate(3.3, 1.2);
    for (int S = HatchStyleMin; S <= HatchStyleMax; ++S) {
        const TGPHatchBrush Brush(HatchStyle(S), Fore, Back);
        ASSERT_EQ(Brush.GetLastStatus(), Ok);
        ASSERT_EQ(Brush.GetType(), BrushTypeHatchFill);
        QImage Img = Canvas(24, 20);
        Fill(Img, Brush, RectArea(-10, -10, 100, 100), World);
        for (int Y = 0; Y < Img.height(); ++Y)
            for (int X = 0; X < Img.width(); ++X) {
                const QRgb Want = HatchPatterns::IsFore(HatchStyle(S), X, Y) ? Fore : Back;
                ASSERT_EQ(Img.pixel(X, Y), Want) << "style " << S << " at " << X << "," << Y;
                if (X + 8 < Img.width()) {
                    ASSERT_EQ(Img.pixel(X, Y), Img.pixel(X + 8, Y));
                }
                if (Y + 8 < Img.height()) {
                    ASSERT_EQ(Img.pixel(X, Y), Img.pixel(X, Y + 8));
                }
            }
    }
}

TEST(BrushHatch, TableHasTheKnownLooks)
{
    using HatchPatterns::IsFore;
    // Every style is its own pattern and shows both colours.
    std::set<std::vector<int>> Seen;
    for (int S = HatchStyleMin; S <= HatchStyleMax; ++S) {
        std::vector<int> Rows;
        for (int Y = 0; Y < 8; ++Y)
            Rows.push_back(HatchPatterns::Row(HatchStyle(S), Y));
        EXPECT_TRUE(Seen.insert(Rows).second) << "style " << S << " repeats another";
        EXPECT_GT(Density(HatchStyle(S)), 0) << S;
        EXPECT_LT(Density(HatchStyle(S)), 64) << S;
    }
    // The percentages grow in order.
    const HatchStyle Percent[] = {HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent, HatchStyle25Percent,
                                  HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent,
                                  HatchStyle70Percent, HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent};
    for (size_t I = 1; I < std::size(Percent); ++I)
        EXPECT_LT(Density(Percent[I - 1]), Density(Percent[I])) << Percent[I];
    EXPECT_EQ(Density(HatchStyle50Percent), 32);
    EXPECT_EQ(Density(HatchStyle25Percent), 16);

    for (int I = 0; I < 8; ++I) {
        EXPECT_TRUE(IsFore(HatchStyleHorizontal, I, 0));
        EXPECT_FALSE(IsFore(HatchStyleHorizontal, I, 1));
        EXPECT_TRUE(IsFore(HatchStyleVertical, 0, I));
        EXPECT_FALSE(IsFore(HatchStyleVertical, 1, I));
        // Forward runs from top left to bottom right, backward from bottom left to top right.
        EXPECT_TRUE(IsFore(HatchStyleForwardDiagonal, I, I));
        EXPECT_TRUE(IsFore(HatchStyleBackwardDiagonal, 7 - I, I));
        EXPECT_TRUE(IsFore(HatchStyleCross, I, 0) && IsFore(HatchStyleCross, 0, I));
        // The large checkerboard (the transparency backdrop) has 4 x 4 squares.
        EXPECT_EQ(IsFore(HatchStyleLargeCheckerBoard, I, 0), I < 4);
        EXPECT_EQ(IsFore(HatchStyleLargeCheckerBoard, I, 4), I >= 4);
        EXPECT_NE(IsFore(HatchStyle50Percent, I, 0), IsFore(HatchStyle50Percent, I + 1, 0));
    }
    // Narrow lines are twice as dense as light ones; dark lines are two pixels wide.
    EXPECT_EQ(Density(HatchStyleNarrowVertical), 2 * Density(HatchStyleLightVertical));
    EXPECT_EQ(Density(HatchStyleDarkHorizontal), 32);
    EXPECT_EQ(Density(HatchStyleDarkDownwardDiagonal), 32);
    EXPECT_TRUE(IsFore(HatchStyleDarkDownwardDiagonal, 1, 1) && IsFore(HatchStyleDarkDownwardDiagonal, 2, 1));
}

TEST(BrushHatch, ColoursAndBadStyle)
{
    const TGPHatchBrush Brush(HatchStyleLargeCheckerBoard, 0xFFA9A9A9, 0xFFC0C0C0);
    ARGB F = 0, B = 0;
    EXPECT_EQ(Brush.GetForegroundColor(&F), Ok);
    EXPECT_EQ(Brush.GetBackgroundColor(&B), Ok);
    EXPECT_EQ(F, 0xFFA9A9A9u);
    EXPECT_EQ(B, 0xFFC0C0C0u);
    EXPECT_EQ(Brush.GetHatchStyle(), HatchStyleLargeCheckerBoard);
    EXPECT_EQ(TGPHatchBrush(HatchStyleHorizontal, Fore).PatternImage().pixel(0, 1), aclBlack); // default back

    // HatchStyleTotal is not a pattern: the platform refuses it and the brush paints nothing.
    for (int Bad : {int(HatchStyleTotal), -1, 1000}) {
        const TGPHatchBrush Invalid(HatchStyle(Bad), Fore, Back);
        EXPECT_EQ(Invalid.GetLastStatus(), InvalidParameter);
        QImage Img = Canvas(8, 8);
        Fill(Img, Invalid, RectArea(0, 0, 8, 8));
        EXPECT_EQ(Img.pixel(3, 3), Paper);
    }

    // Translucent colours blend over what is there.
    QImage Img = Canvas(8, 8, 0xFFFFFFFF);
    Fill(Img, TGPHatchBrush(HatchStyleHorizontal, 0x80000000, 0x00000000), RectArea(0, 0, 8, 8));
    EXPECT_LE(ColorDistance(Img.pixel(0, 0), 0xFF7F7F7F), 1);
    EXPECT_EQ(Img.pixel(0, 1), 0xFFFFFFFFu);
}

TEST(BrushSolid, ColourAndFill)
{
    TGPSolidBrush Brush; // opaque black by default
    ARGB C = 0;
    EXPECT_EQ(Brush.GetColor(&C), Ok);
    EXPECT_EQ(C, aclBlack);
    EXPECT_EQ(Brush.SetColor(0xFF00FF00), Ok);
    EXPECT_EQ(Brush.GetColor(nullptr), InvalidParameter);
    QImage Img = Canvas(10, 10);
    Fill(Img, Brush, RectArea(2, 2, 4, 4));
    EXPECT_EQ(Img.pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(Img.pixel(7, 7), Paper);
    std::unique_ptr<TGPBrush> Copy(Brush.Clone());
    Brush.SetColor(aclRed);
    EXPECT_EQ(static_cast<TGPSolidBrush*>(Copy.get())->Color(), 0xFF00FF00u);
}

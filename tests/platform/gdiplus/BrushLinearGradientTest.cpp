/*
 * Linear gradient brushes are checked here from two sides. PositionAt and ColorAt ask the brush
 * directly where a point lies and which colour belongs to a position, while Canvas and Fill paint
 * small images whose pixels are compared with the expected mix. Painted colours get a small
 * tolerance, since a pixel shows the gradient at its centre and channels are rounded. Several
 * tests carry one brush through a series of settings, so their later expectations depend on the
 * calls before them.
 */
#include "BrushTestUtil.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BrushTest;

TEST(BrushLinearGradient, HorizontalModeRunsFromFirstToSecondColour)
{
    const TGPLinearGradientBrush Brush(TGPRectF{0, 0, 100, 4}, aclRed, aclBlue, LinearGradientModeHorizontal);
    ASSERT_TRUE(Brush.IsValid());
    EXPECT_EQ(Brush.GetType(), BrushTypeLinearGradient);
    EXPECT_EQ(Brush.GetWrapMode(), WrapModeTile);
    QImage Img = Canvas(100, 4);
    Fill(Img, Brush, RectArea(0, 0, 100, 4));
    // The rectangle is 100 wide, so a pixel's centre gives its position directly: X = 49 lies at
    // 49.5 / 100 = 0.495.
    for (int X : {0, 10, 49, 75, 99})
        EXPECT_LE(ColorDistance(Img.pixel(X, 2), Mix(aclRed, aclBlue, (X + 0.5) / 100)), 3) << X;
    EXPECT_NEAR(Brush.PositionAt({25, 3}), 0.25, 1e-6);

    ARGB C1 = 0, C2 = 0;
    EXPECT_EQ(Brush.GetLinearColors(&C1, &C2), Ok);
    EXPECT_EQ(C1, aclRed);
    EXPECT_EQ(C2, aclBlue);
    TGPRectF R;
    EXPECT_EQ(Brush.GetRectangle(&R), Ok);
    EXPECT_EQ(R, (TGPRectF{0, 0, 100, 4}));
}

// Where the two colours lie for the modes and angles: positions of the four corners.
TEST(BrushLinearGradient, ModesAndAnglesPlaceTheColours)
{
    // Twice as wide as high, so that a diagonal stretched with the rectangle and a true 45 degree
    // angle give different corner values.
    const TGPRectF Rect{10, 20, 200, 100};
    const QPointF TL(10, 20), TR(210, 20), BL(10, 120), BR(210, 120);
    struct Case {
        const char* Name;
        TGPLinearGradientBrush Brush;
        float AtTL, AtTR, AtBL, AtBR;
    };
    // The unscaled values come from projecting the corners on the gradient direction. For 45
    // degrees x + y counts: measured from the top left corner the others lie at 200 (TR), 100 (BL)
    // and 300 (BR), hence 2/3, 1/3 and 1. For -45 degrees x - y counts, running from -100 at BL to
    // 200 at TR, which puts TL at 100/300. 225 degrees is 45 reversed, so each value becomes one
    // minus the other.
    const Case Cases[] = {
        {"vertical", {Rect, aclRed, aclBlue, LinearGradientModeVertical}, 0, 0, 1, 1},
        // Diagonal modes stretch with the rectangle: the other two corners are half way.
        {"forward", {Rect, aclRed, aclBlue, LinearGradientModeForwardDiagonal}, 0, 0.5f, 0.5f, 1},
        {"backward", {Rect, aclRed, aclBlue, LinearGradientModeBackwardDiagonal}, 0.5f, 0, 1, 0.5f},
        {"45 scaled", {Rect, aclRed, aclBlue, 45.0f, true}, 0, 0.5f, 0.5f, 1},
        // Unscaled 45 degrees keeps its angle: the colour lines are true diagonals of 45 degrees.
        {"45", {Rect, aclRed, aclBlue, 45.0f}, 0, 2.0f / 3, 1.0f / 3, 1},
        {"-45", {Rect, aclRed, aclBlue, -45.0f}, 1.0f / 3, 1, 0, 2.0f / 3},
        {"225", {Rect, aclRed, aclBlue, 225.0f}, 1, 1.0f / 3, 2.0f / 3, 0},
        {"180", {Rect, aclRed, aclBlue, 180.0f}, 1, 0, 1, 0},
    };
    for (const Case& C : Cases) {
        ASSERT_TRUE(C.Brush.IsValid()) << C.Name;
        EXPECT_NEAR(C.Brush.PositionAt(TL), C.AtTL, 1e-5) << C.Name;
        EXPECT_NEAR(C.Brush.PositionAt(TR), C.AtTR, 1e-5) << C.Name;
        EXPECT_NEAR(C.Brush.PositionAt(BL), C.AtBL, 1e-5) << C.Name;
        EXPECT_NEAR(C.Brush.PositionAt(BR), C.AtBR, 1e-5) << C.Name;
    }

    const TGPLinearGradientBrush FromPoints(TGPPointF{10, 10}, TGPPointF{10, 50}, aclRed, aclBlue);
    // Only the distance along the line counts: y = 30 is (30 - 10) / 40 = 0.5, however far x is to
    // the side.
    EXPECT_NEAR(FromPoints.PositionAt({99, 30}), 0.5, 1e-6);
    TGPRectF R;
    FromPoints.GetRectangle(&R);
    // The line is 40 long, so the box is 40 wide and centred on x = 10, starting at 10 - 20 = -10.
    EXPECT_EQ(R, (TGPRectF{-10, 10, 40, 40})); // a line along an axis gets a square box
}

TEST(BrushLinearGradient, BlendAndPresetColours)
{
    TGPLinearGradientBrush Brush(TGPRectF{0, 0, 100, 2}, aclRed, aclBlue, LinearGradientModeHorizontal);
    // A factor is the share of the second colour, so this runs red, blue, red. Position 0.25 is
    // halfway between the first two entries and gets factor 0.5.
    const float Factors[] = {0, 1, 0}, Positions[] = {0, 0.5f, 1};
    ASSERT_EQ(Brush.SetBlend(Factors, Positions, 3), Ok);
    EXPECT_EQ(Brush.GetBlendCount(), 3);
    EXPECT_EQ(Brush.ColorAt(0), aclRed);
    EXPECT_EQ(Brush.ColorAt(0.5f), aclBlue);
    EXPECT_EQ(Brush.ColorAt(0.25f), Mix(aclRed, aclBlue, 0.5));
    QImage Img = Canvas(100, 2);
    Fill(Img, Brush, RectArea(0, 0, 100, 2));
    // The centre of pixel 0 is at 0.005, where the factor is already 0.01, or about 2.5 of 255;
    // the tolerance has to cover that.
    EXPECT_LE(ColorDistance(Img.pixel(0, 0), aclRed), 4);
    EXPECT_LE(ColorDistance(Img.pixel(50, 0), aclBlue), 4);
    EXPECT_LE(ColorDistance(Img.pixel(99, 0), aclRed), 4);

    // Preset colours replace the two colours and the blend.
    const ARGB Colors[] = {aclRed, aclLime, aclBlue};
    ASSERT_EQ(Brush.SetInterpolationColors(Colors, Positions, 3), Ok);
    EXPECT_EQ(Brush.GetInterpolationColorCount(), 3);
    EXPECT_EQ(Brush.GetBlendCount(), 1);
    Img = Canvas(100, 2);
    Fill(Img, Brush, RectArea(0, 0, 100, 2));
    EXPECT_LE(ColorDistance(Img.pixel(50, 0), aclLime), 4);
    // Pixel 25 has its centre at 0.255, which is 0.51 of the way from red at 0 to lime at 0.5.
    EXPECT_LE(ColorDistance(Img.pixel(25, 0), Mix(aclRed, aclLime, 0.51)), 4);
    EXPECT_LE(ColorDistance(Img.pixel(99, 0), aclBlue), 4);
    ARGB Back[3];
    float BackPos[3];
    EXPECT_EQ(Brush.GetInterpolationColors(Back, BackPos, 3), Ok);
    EXPECT_EQ(Back[1], aclLime);
    EXPECT_EQ(Brush.GetInterpolationColors(Back, BackPos, 2), InsufficientBuffer);

    // Positions must start at 0, end at 1 and not fall; bad ones change nothing.
    const float BadStart[] = {0.1f, 1}, BadOrder[] = {0, 0.7f, 0.3f, 1}, Two[] = {1, 1};
    EXPECT_EQ(Brush.SetBlend(Two, BadStart, 2), InvalidParameter);
    EXPECT_EQ(Brush.SetBlend(Factors, BadOrder, 4), InvalidParameter);
    EXPECT_EQ(Brush.SetBlend(Factors, Positions, 1), InvalidParameter);
    EXPECT_EQ(Brush.SetBlend(nullptr, Positions, 3), InvalidParameter);
    // Still the three preset colours: a refused blend must not clear them, although an accepted
    // one does, as the next step shows.
    EXPECT_EQ(Brush.GetInterpolationColorCount(), 3);

    // Shapes: triangular peaks at the focus; the bell starts and ends at 0.
    ASSERT_EQ(Brush.SetBlendTriangularShape(0.25f, 0.8f), Ok);
    EXPECT_EQ(Brush.GetInterpolationColorCount(), 0);
    // The second argument caps the peak: at the focus the colour is 80 percent blue, not pure
    // blue.
    EXPECT_EQ(Brush.ColorAt(0.25f), Mix(aclRed, aclBlue, 0.8));
    EXPECT_EQ(Brush.ColorAt(1), aclRed);
    ASSERT_EQ(Brush.SetBlendBellShape(0.5f), Ok);
    EXPECT_EQ(Brush.ColorAt(0), aclRed);
    EXPECT_EQ(Brush.ColorAt(0.5f), aclBlue);
    EXPECT_EQ(Brush.ColorAt(1), aclRed);
    EXPECT_LT(GetBlue(Brush.ColorAt(0.1f)), 64); // bell: slow start
    EXPECT_GT(GetBlue(Brush.ColorAt(0.4f)), 190);
    EXPECT_EQ(Brush.SetBlendBellShape(1.5f), InvalidParameter);
}

TEST(BrushLinearGradient, WrapModesAndTransform)
{
    TGPLinearGradientBrush Brush(TGPPointF{0, 0}, TGPPointF{10, 0}, aclBlack, aclWhite);
    EXPECT_EQ(Brush.SetWrapMode(WrapModeClamp), InvalidParameter); // not for linear gradients
    EXPECT_EQ(Brush.GetWrapMode(), WrapModeTile);

    // Tile repeats, flip mirrors every other repetition.
    QImage Img = Canvas(40, 1);
    Fill(Img, Brush, RectArea(0, 0, 40, 1));
    // Pixel 12 has its centre at 12.5, position 1.25, which wraps to 0.25 like pixel 2.
    EXPECT_LE(ColorDistance(Img.pixel(12, 0), Img.pixel(2, 0)), 2);
    EXPECT_LE(ColorDistance(Img.pixel(32, 0), Img.pixel(2, 0)), 2);
    ASSERT_EQ(Brush.SetWrapMode(WrapModeTileFlipX), Ok);
    EXPECT_EQ(Brush.ColorAt(1.25f), Brush.ColorAt(0.75f));
    Img = Canvas(40, 1);
    Fill(Img, Brush, RectArea(0, 0, 40, 1));
    // Mirrored, position 1.25 becomes 2 - 1.25 = 0.75, the place of pixel 7. Pixel 22 at 2.25 is
    // in an unmirrored repetition again and matches pixel 2.
    EXPECT_LE(ColorDistance(Img.pixel(12, 0), Img.pixel(7, 0)), 3);
    EXPECT_LE(ColorDistance(Img.pixel(22, 0), Img.pixel(2, 0)), 3);

    // The brush transform moves the gradient in world space; the world transform moves both.
    Brush.SetWrapMode(WrapModeTile);
    Brush.ScaleTransform(2, 1);
    // Appending makes the shift act after the scaling: x becomes 2x + 5 and the gradient spans 5
    // to 25, with 15 in the middle. Prepended, the shift would be doubled to 10.
    Brush.TranslateTransform(5, 0, MatrixOrderAppend);
    EXPECT_NEAR(Brush.PositionAt({15, 0}), 0.5, 1e-6);
    TGPMatrix M;
    EXPECT_EQ(Brush.GetTransform(&M), Ok);
    float E[6];
    M.GetElements(E);
    EXPECT_FLOAT_EQ(E[0], 2);
    EXPECT_FLOAT_EQ(E[4], 5);
    Img = Canvas(40, 1);
    Fill(Img, Brush, RectArea(0, 0, 20, 1), QTransform::fromScale(2, 1));
    // Device 30.5 is world 15.25; undoing the brush transform gives (15.25 - 5) / 2 = 5.125,
    // position 0.5125, the same as 30.5 / 40 - 0.25.
    EXPECT_LE(ColorDistance(Img.pixel(30, 0), Mix(aclBlack, aclWhite, 30.5 / 40 - 0.25)), 3);
    Brush.ResetTransform();
    EXPECT_NEAR(Brush.PositionAt({5, 0}), 0.5, 1e-6);
}

TEST(BrushLinearGradient, DegenerateInputPaintsNothing)
{
    const TGPLinearGradientBrush Same(TGPPointF{3, 3}, TGPPointF{3, 3}, aclRed, aclBlue);
    // The missing width alone makes the brush invalid, even though a vertical gradient runs along
    // the height of 10.
    const TGPLinearGradientBrush Empty(TGPRectF{0, 0, 0, 10}, aclRed, aclBlue, LinearGradientModeVertical);
    const TGPLinearGradientBrush NotANumber(TGPRectF{0, 0, 10, 10}, aclRed, aclBlue, NAN);
    for (const TGPLinearGradientBrush* B : {&Same, &Empty, &NotANumber}) {
        EXPECT_FALSE(B->IsValid());
        EXPECT_NE(B->GetLastStatus(), Ok);
        QImage Img = Canvas(10, 10);
        Fill(Img, *B, RectArea(0, 0, 10, 10));
        EXPECT_EQ(Img.pixel(5, 5), Paper);
    }
}

// An area that comes back label after label takes its gradient from its cached coverage: the
// rasterizer's colours, wrapped and mirrored alike, with edges within an eighth of a pixel.
TEST(BrushLinearGradient, RepeatedAreasKeepTheRasterizersColours)
{
    // The rectangle is much smaller than the ellipse, so the fill crosses several mirrored
    // repetitions, and the translucent second colour brings blending with the background into the
    // comparison.
    TGPLinearGradientBrush Brush(TGPRectF{0, 0, 37, 20}, aclRed, 0xC02040FF, 30.0f);
    ASSERT_EQ(Brush.SetWrapMode(WrapModeTileFlipX), Ok);
    TGPGraphicsPath Path;
    Path.AddEllipse(TGPRectF{5, 4, 150, 90});
    Path.AddEllipse(TGPRectF{40, 30, 50, 30}); // a hole
    QImage Plain = Canvas(180, 110), Repeated = Canvas(180, 110);
    for (QImage* Img : {&Plain, &Repeated}) {
        TGPGraphics G(Img);
        G.SetSmoothingMode(SmoothingModeAntiAlias);
        // The fractional shift keeps the shape off the pixel grid.
        G.TranslateTransform(7.3f, 3.6f);
        G.SetRepeatedAreas(Img == &Repeated);
        ASSERT_EQ(G.FillPath(&Brush, &Path), Ok);
    }
    int Painted = 0, Apart = 0;
    for (int Y = 0; Y < Plain.height(); ++Y)
        for (int X = 0; X < Plain.width(); ++X) {
            const int D = ColorDistance(Plain.pixel(X, Y), Repeated.pixel(X, Y));
            Painted += Plain.pixel(X, Y) != Paper;
            Apart += D > 6;
            // Edge pixels may differ in coverage, so a single pixel gets a wide limit, while the
            // count of those more than 6 apart is bounded below.
            ASSERT_LE(D, 64) << X << ", " << Y;
        }
    // The ring covers about 10600 - 1180 = 9400 pixels; this floor keeps two empty images from
    // passing as equal.
    EXPECT_GT(Painted, 8000);
    EXPECT_LT(Apart, Painted / 20);
}

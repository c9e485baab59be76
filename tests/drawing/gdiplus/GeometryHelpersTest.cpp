/*
 * Checks small geometry functions for rectangles, points, angles, segments and regions. Rectangles
 * are stored as position and size, so moving one edge has to adjust the size too, and results may
 * get a negative size because nothing is normalised. Y grows downwards throughout, which makes
 * positive angles turn clockwise on the screen. Expected values are simple enough to be worked out
 * by hand.
 */
#include "drawing/gdiplus/GeometryHelpers.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Region.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Wider than the default tolerance below, for results that pass through sine and cosine or a
// division.
constexpr float Tol = 1e-3f;

void ExpectRectNear(const TGPRectF& R, float X, float Y, float W, float H, float Tolerance = 1e-4f)
{
    EXPECT_NEAR(R.X, X, Tolerance);
    EXPECT_NEAR(R.Y, Y, Tolerance);
    EXPECT_NEAR(R.Width, W, Tolerance);
    EXPECT_NEAR(R.Height, H, Tolerance);
}

} // namespace

TEST(GeometryHelpers, GrowShrinkAndEdgeMovesNeverNormalise)
{
    TGPRectF R = {10, 10, 20, 20};
    InflateRectF(R, 5, 5);
    ExpectRectNear(R, 5, 5, 30, 30);
    // Taking 15 from both sides of a width of 20 leaves -10, and the left edge moves to 25, past
    // the right one.
    ExpectRectNear(DeflatedRectF({10, 10, 20, 20}, 15, 0), 25, 10, -10, 20);
    // The margins are given as top, right, bottom, left: x = 4, y = 1, width 100 - 4 - 2 = 94,
    // height 100 - 1 - 3 = 96. The next line undoes this exactly.
    ExpectRectNear(DeflatedRectFMargins({0, 0, 100, 100}, 1, 2, 3, 4), 4, 1, 94, 96);
    ExpectRectNear(InflatedRectFMargins({4, 1, 94, 96}, 1, 2, 3, 4), 0, 0, 100, 100);

    R = {10, 0, 20, 5};
    // The opposite edge stays in place: with the right edge at 30, a left edge of 15 leaves a
    // width of 15.
    SetRectFLeft(R, 15);
    ExpectRectNear(R, 15, 0, 15, 5);
    R = {10, 0, 20, 5};
    SetRectFRight(R, 15);
    ExpectRectNear(R, 10, 0, 5, 5);
    R = {0, 10, 5, 20};
    SetRectFTop(R, 25);
    ExpectRectNear(R, 0, 25, 5, 5);
    R = {10, 10, 20, 20};
    GrowRectFLeft(R, 5);
    ShrinkRectFTop(R, 2);
    // The three calls add up on the same rectangle. Growing the left gives x 5 and width 25,
    // shrinking the top gives y 12 and height 18, and taking 30 from the right leaves 25 - 30 =
    // -5.
    ExpectRectNear(ShrinkRectFRight(R, 30), 5, 12, -5, 18);
}

TEST(GeometryHelpers, CentringAligningAndSquares)
{
    ExpectRectNear(CenteredSquareF({0, 0, 100, 50}), 25, 0, 50, 50);
    ExpectRectNear(CenteredSquareF({0, 0, 50, 100}), 0, 25, 50, 50);
    // The outer rectangle comes first and the old position (7, 7) of the inner one is ignored: x =
    // 100 - 20 = 80, y = (100 - 10) / 2 = 45. CenterRectFIn below takes the two in the opposite
    // order.
    ExpectRectNear(AlignRectFIn({0, 0, 100, 100}, {7, 7, 20, 10}, raFar, raCenter), 80, 45, 20, 10);
    ExpectRectNear(AlignRectFIn({0, 0, 100, 100}, {7, 7, 20, 10}, raNear, raFar), 0, 90, 20, 10);
    ExpectRectNear(CenterRectFIn({7, 7, 20, 10}, {0, 0, 100, 100}), 40, 45, 20, 10);
    // Scaling keeps the centre (50, 25), so the corner moves inwards as well.
    ExpectRectNear(ScaledRectF({0, 0, 100, 50}, 0.5f), 25, 12.5f, 50, 25);
    TGPRectF R = {0, 0, 10, 20};
    CenterRectFAt(R, GPPointF(50, 50));
    ExpectRectNear(R, 45, 40, 10, 20);
    EXPECT_EQ(RectFToLTRB({1, 2, 3, 4}), (TRectFLTRB{1, 2, 4, 6}));
}

TEST(GeometryHelpers, FittingKeepsTheAspectRatio)
{
    // The width limits the scale to 0.5; the resulting height of 50 is centred in 100, which puts
    // y at 25.
    EXPECT_EQ(FitRectKeepAspect({0, 0, 200, 100}, {0, 0, 100, 100}), (TGPRect{0, 25, 100, 50}));
    EXPECT_EQ(FitRectKeepAspect({0, 0, 200, 0}, {0, 0, 100, 60}), (TGPRect{20, 0, 60, 60})); // height 0: square
    // A target without height yields an empty rectangle in the middle of its width, 10 + 100 / 2 =
    // 60.
    EXPECT_EQ(FitRectKeepAspect({0, 0, 50, 50}, {10, 10, 100, 0}), (TGPRect{60, 10, 0, 0}));
    ExpectRectNear(FitRectFKeepAspect({0, 0, 3, 1}, {0, 0, 10, 10}), 0, 3.3333f, 10, 3.3333f, Tol);
    ExpectRectNear(FitRectFKeepAspect({0, 0, 1, 2}, {10, 0, 10, 10}), 12.5f, 0, 5, 10);
}

TEST(GeometryHelpers, HitTestsCountEveryEdge)
{
    // The right and bottom edges belong to the rectangle, unlike in the Windows function PtInRect.
    // Code that tiles rectangles edge to edge therefore gets a hit in both neighbours.
    const TGPRectF R = {0, 0, 10, 10};
    for (const TGPPointF P : {GPPointF(0, 0), GPPointF(10, 10), GPPointF(10, 0), GPPointF(0, 10), GPPointF(5, 5)})
        EXPECT_TRUE(PtInRectF(R, P)) << P.X << "," << P.Y;
    EXPECT_FALSE(PtInRectFXY(R, 10.01f, 5));
    EXPECT_TRUE(PtInRectFInt(R, TPoint(10, 10)));
    EXPECT_TRUE(PtInGPRect({0, 0, 10, 10}, {10, 10}));
    EXPECT_FALSE(PtInGPRect({0, 0, 10, 10}, {11, 10}));
    EXPECT_TRUE(RectFInRectF({0, 0, 10, 10}, R));
    EXPECT_FALSE(RectFInRectF({0, 0, 10.5f, 10}, R));
    // The distance is exactly 5, and a point at the limit still counts as within.
    EXPECT_TRUE(PointsWithin(GPPointF(0, 0), GPPointF(3, 4), 5));
    EXPECT_FALSE(PointsWithin(GPPointF(0, 0), GPPointF(3, 4), 4.99f));
}

TEST(GeometryHelpers, AnglesAndRotations)
{
    const double Pi = std::numbers::pi;
    const TGPPointF O = GPPointF(0, 0);
    EXPECT_DOUBLE_EQ(PointAngle(O, GPPointF(0, 5)), Pi / 2);
    EXPECT_DOUBLE_EQ(PointAngle(O, GPPointF(5, 0)), 0);
    EXPECT_DOUBLE_EQ(PointAngle(O, GPPointF(-5, 0)), Pi);
    // Two equal points have no direction; the function answers with a fixed -Pi / 2, where atan2
    // would give 0.
    EXPECT_DOUBLE_EQ(PointAngle(O, O), -Pi / 2);
    const TGPPointF P = RotatePointF(O, GPPointF(10, 0), Pi / 2);
    EXPECT_NEAR(P.X, 0, Tol);
    EXPECT_NEAR(P.Y, 10, Tol);
    // The rectangle turns about its own centre (50, 25), not about the origin, hence the same
    // bounds as from the fixed quarter turn below.
    ExpectRectNear(RotatedRectBounds({0, 0, 100, 50}, Pi / 2), 25, -25, 50, 100, Tol);
    ExpectRectNear(RectFRotated90({0, 0, 100, 50}), 25, -25, 50, 100, Tol);
}

TEST(GeometryHelpers, SegmentIntersection)
{
    // An unlikely value marks the result as unset, which shows that parallel segments leave P
    // untouched.
    TGPPointF P = GPPointF(-7, -7);
    EXPECT_TRUE(SegmentIntersection({0, 0}, {2, 0}, {1, -1}, {1, 1}, P));
    EXPECT_NEAR(P.X, 1, Tol);
    EXPECT_NEAR(P.Y, 0, Tol);
    P = GPPointF(-7, -7);
    EXPECT_FALSE(SegmentIntersection({0, 0}, {2, 0}, {0, 1}, {2, 1}, P)); // parallel
    EXPECT_EQ(P, GPPointF(-7, -7));
    // The endless lines would cross at (3, 0), but the first segment ends at x = 2.
    EXPECT_FALSE(SegmentIntersection({0, 0}, {2, 0}, {3, -1}, {3, 1}, P)); // beyond the end
    EXPECT_TRUE(SegmentIntersection({0, 0}, {2, 0}, {2, 0}, {2, 5}, P));   // touching at an end
    EXPECT_EQ(P, GPPointF(2, 0));
}

TEST(GeometryHelpers, RegionTestsLeaveTheirArgumentsAlone)
{
    const TGPRegion A(TGPRectF{0, 0, 10, 10});
    const TGPRegion B(TGPRectF{5, 5, 10, 10});
    const TGPRegion C(TGPRectF{20, 20, 5, 5});
    EXPECT_TRUE(RegionsIntersect(&A, &B));
    EXPECT_FALSE(RegionsIntersect(&A, &C));
    TGPBitmap Bitmap(40, 40);
    TGPGraphics G(&Bitmap);
    EXPECT_TRUE(RegionsOverlap(&G, &A, &B));
    EXPECT_FALSE(RegionsOverlap(&G, &A, &C));
    TGPRectF Bounds;
    // GDI+ regions are combined in place, so a test that worked on A itself would have shrunk it
    // to the overlap with B, the square from 5 to 10.
    A.GetBounds(&Bounds);
    ExpectRectNear(Bounds, 0, 0, 10, 10);
}

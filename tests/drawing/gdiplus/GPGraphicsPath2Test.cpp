/*
 * Checks the closed outlines that the path class adds to GDI+ paths: octagon, oval, rounded
 * rectangle and the capped shape of AddTon. Octagons are compared point by point, whereas curved
 * shapes are checked by their bounds and by points just inside or outside the outline, which does
 * not depend on how the curves are split up. The last tests make sure that outlines stay separate
 * figures and that clones share nothing with their source.
 */
#include <gtest/gtest.h>

#include "drawing/gdiplus/GPGraphicsPath2.h"

#include "drawing/DrawingSupport.h"
#include <memory>
#include <vector>

namespace {

std::vector<TGPPointF> Pts(const TGPGraphicsPath& P) { return P.Points(); }

void ExpectBounds(const TGPRectF& R, float X, float Y, float W, float H, float Tol = 0.01f)
{
    EXPECT_NEAR(R.X, X, Tol);
    EXPECT_NEAR(R.Y, Y, Tol);
    EXPECT_NEAR(R.Width, W, Tol);
    EXPECT_NEAR(R.Height, H, Tol);
}

} // namespace

TEST(GPGraphicsPath2, OctagonCornersAndClampedCuts)
{
    struct TCase {
        std::vector<float> Args;
        std::vector<TGPPointF> Expected;
    };
    // Without given cuts a tenth of the shorter side is taken, so 50 gives 5. Cuts of 60 and 40
    // are limited to half of each side, 50 and 25; neighbouring corners then coincide, but all
    // eight points are still stored.
    const TCase Cases[] = {
        {{0, 0, 100, 50}, {{0, 5}, {5, 0}, {95, 0}, {100, 5}, {100, 45}, {95, 50}, {5, 50}, {0, 45}}},
        {{0, 0, 100, 50, 60, 40}, {{0, 25}, {50, 0}, {50, 0}, {100, 25}, {100, 25}, {50, 50}, {50, 50}, {0, 25}}},
        // Taller than wide: the cut is a tenth of the width.
        {{10, 10, 20, 80}, {{10, 12}, {12, 10}, {28, 10}, {30, 12}, {30, 88}, {28, 90}, {12, 90}, {10, 88}}},
    };
    for (const TCase& C : Cases) {
        TGPGraphicsPath2 P;
        // Four numbers go to the overload with default cuts, six to the one that takes a rectangle
        // and both cuts.
        if (C.Args.size() == 4)
            EXPECT_EQ(P.AddOctagon(C.Args[0], C.Args[1], C.Args[2], C.Args[3]), Ok);
        else
            EXPECT_EQ(P.AddOctagon(TGPRectF{C.Args[0], C.Args[1], C.Args[2], C.Args[3]}, C.Args[4], C.Args[5]), Ok);
        EXPECT_EQ(Pts(P), C.Expected);
        // The closing edge comes from the flag on the last point, so the start is not stored a
        // second time.
        ASSERT_EQ(P.Types().size(), 8u);
        EXPECT_EQ(P.Types().front(), PathPointTypeStart);
        EXPECT_TRUE(P.Types().back() & PathPointTypeCloseSubpath);
    }
}

TEST(GPGraphicsPath2, OvalHasSemicircularEnds)
{
    TGPGraphicsPath2 P;
    P.AddOval(TGPRectF{0, 0, 100, 40});
    ExpectBounds(PathBounds(P), 0, 0, 100, 40);
    EXPECT_TRUE(P.IsVisible(50, 1));
    EXPECT_TRUE(P.IsVisible(20, 1)); // where the straight side begins
    EXPECT_FALSE(P.IsVisible(3, 3)); // cut away by the radius-20 end
    EXPECT_TRUE(P.IsVisible(1, 20));
    EXPECT_FALSE(P.IsVisible(10, 2)); // distance to (20, 20) is 20.6

    TGPGraphicsPath2 Circle;
    // With equal sides the two ends meet and form a circle about (30, 30). The distance from there
    // to (8, 8) is 31.1 and to (10, 10) 28.3, on either side of the radius.
    Circle.AddOval(0, 0, 60, 60);
    ExpectBounds(PathBounds(Circle), 0, 0, 60, 60);
    EXPECT_FALSE(Circle.IsVisible(8, 8)); // outside the circle of radius 30
    EXPECT_TRUE(Circle.IsVisible(10, 10));
}

TEST(GPGraphicsPath2, RoundRectStartsTopLeftWithTenthRadius)
{
    TGPGraphicsPath2 P;
    EXPECT_EQ(P.AddRoundRect(TGPRectF{0, 0, 100, 40}), Ok);
    ASSERT_FALSE(P.Points().empty());
    EXPECT_NEAR(P.Points().front().X, 0, 1e-4);
    // The default radius is a tenth of the shorter side, 40 / 10 = 4, so the outline starts on the
    // left edge, 4 below the corner.
    EXPECT_NEAR(P.Points().front().Y, 4, 1e-4);
    EXPECT_TRUE(P.Types().back() & PathPointTypeCloseSubpath);
    ExpectBounds(PathBounds(P), 0, 0, 100, 40);
    // Measured from the arc centre (4, 4), this point is 4.8 away and so beyond the radius, while
    // (2, 2) is only 2.8 away.
    EXPECT_FALSE(P.IsVisible(0.6f, 0.6f));
    EXPECT_TRUE(P.IsVisible(2, 2));
    // Radius 0 still gives the rectangle.
    TGPGraphicsPath2 Flat;
    Flat.AddRoundRect(10, 10, 50, 20, 0, 0);
    ExpectBounds(PathBounds(Flat), 10, 10, 50, 20);
    EXPECT_TRUE(Flat.IsVisible(10.5f, 10.5f));
}

TEST(GPGraphicsPath2, TonCapsTheShortSides)
{
    TGPGraphicsPath2 Circle, Ellipse;
    Circle.AddTon(0, 0, 50, 50);
    Ellipse.AddEllipse(0, 0, 50, 50);
    // A square leaves no straight sides, and the result must equal a plain ellipse point for
    // point.
    EXPECT_EQ(Pts(Circle), Pts(Ellipse));

    TGPGraphicsPath2 Tall;
    // The caps sit on the shorter sides: top and bottom here, left and right for the wide shape
    // further down.
    Tall.AddTon(TGPRectF{0, 0, 40, 100});
    ExpectBounds(PathBounds(Tall), 0, 0, 40, 100);
    EXPECT_EQ(Tall.Types().front(), PathPointTypeStart);
    EXPECT_TRUE(Tall.Types().back() & PathPointTypeCloseSubpath);
    EXPECT_TRUE(Tall.IsVisible(20, 0.5f)); // top of the cap
    EXPECT_FALSE(Tall.IsVisible(2, 2));    // beside the cap
    EXPECT_TRUE(Tall.IsVisible(1, 50));    // straight side
    EXPECT_TRUE(Tall.IsVisible(20, 99.5f));
    EXPECT_FALSE(Tall.IsVisible(38, 98));

    TGPGraphicsPath2 Wide;
    Wide.AddTon(0, 0, 100, 40);
    ExpectBounds(PathBounds(Wide), 0, 0, 100, 40);
    EXPECT_TRUE(Wide.IsVisible(0.5f, 20));
    EXPECT_FALSE(Wide.IsVisible(2, 2));
    EXPECT_TRUE(Wide.IsVisible(50, 1));
}

TEST(GPGraphicsPath2, OutlinesAreFiguresOfTheirOwn)
{
    TGPGraphicsPath2 P;
    P.AddLine(0.0f, 0.0f, 5.0f, 5.0f); // an open figure
    P.AddRoundRect(10, 10, 50, 20);
    P.AddTon(100, 0, 20, 60);
    TGPGraphicsPathIterator It(&P);
    // GDI+ joins new segments to a figure that is still open. Three figures therefore show that
    // the rounded rectangle does not continue the line before it.
    EXPECT_EQ(It.GetSubpathCount(), 3);
}

TEST(GPGraphicsPath2, CloneIsIndependentAndOfTheSameClass)
{
    TGPGraphicsPath2 P;
    P.AddOctagon(0, 0, 100, 50);
    // Clone hands over a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<TGPGraphicsPath2> C(P.Clone());
    EXPECT_EQ(Pts(*C), Pts(P));
    EXPECT_EQ(C->Types(), P.Types());
    // Independence is tried in both directions: adding to the clone leaves the source at 8 points,
    // and resetting the source leaves the clone filled.
    C->AddOval(0, 0, 10, 10);
    EXPECT_EQ(P.GetPointCount(), 8);
    P.Reset();
    EXPECT_GT(C->GetPointCount(), 8);
}

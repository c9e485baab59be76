/*
 * Tests helpers that build outlines and reshape paths: balloons, rounded rectangles, contours,
 * inflated paths and strokes on a bitmap. Results are judged by the points, types, bounds and hit
 * tests of the finished path, or by pixels. The contour helpers work with the shared pen: its dash
 * style shapes the result, and they leave their width in it. Tests that measure contours therefore
 * set that pen first.
 */
#include <gtest/gtest.h>

#include "drawing/gdiplus/PathHelpers.h"

#include "drawing/DrawingSupport.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void ExpectRect(const TGPRectF& R, float X, float Y, float W, float H, float Tol)
{
    EXPECT_NEAR(R.X, X, Tol);
    EXPECT_NEAR(R.Y, Y, Tol);
    EXPECT_NEAR(R.Width, W, Tol);
    EXPECT_NEAR(R.Height, H, Tol);
}

// Whether the path's points contain Seq as consecutive points.
bool HasRun(const TGPGraphicsPath& P, const std::vector<TGPPointF>& Seq)
{
    // The points are compared exactly and in order, so a beak with the right corners but the
    // opposite direction is not found.
    const auto& Pts = P.Points();
    return std::search(Pts.begin(), Pts.end(), Seq.begin(), Seq.end()) != Pts.end();
}

} // namespace

TEST(PathHelpers, BalloonBeakSitsOnTheSideFacingTheTip)
{
    struct TCase {
        TPoint P;
        std::vector<TGPPointF> Beak;
    };
    // The box runs from 0, 0 to 100, 50 with radius 10 and a beak base of 20, centred on the tip
    // where possible. Tip X 50 gives a base from 60 to 40. Tip X 5 would give 15 to -5, past the
    // corner, so the base moves to 30 to 10. The outline runs clockwise, so a lower beak goes from
    // right to left.
    const TCase Cases[] = {
        {TPoint(50, 80), {{60, 50}, {50, 80}, {40, 50}}},
        {TPoint(5, 80), {{30, 50}, {5, 80}, {10, 50}}},     // base pushed right to X + Radius
        {TPoint(95, 80), {{90, 50}, {95, 80}, {70, 50}}},   // base pushed left to R - Radius
        {TPoint(-20, -20), {{10, 0}, {-20, -20}, {30, 0}}}, // above wins over left
        {TPoint(-30, 25), {{0, 35}, {-30, 25}, {0, 15}}},   // left side, running upwards
        {TPoint(130, 25), {{100, 15}, {130, 25}, {100, 35}}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.P.X);
        TGPGraphicsPath Path;
        EXPECT_EQ(AddBalloonOutline(&Path, TGPRect{0, 0, 100, 50}, C.P, 10, 20), Ok);
        EXPECT_TRUE(HasRun(Path, C.Beak));
        EXPECT_TRUE(Path.Types().back() & PathPointTypeCloseSubpath);
        TGPGraphicsPathIterator It(&Path);
        EXPECT_EQ(It.GetSubpathCount(), 1);
        // The beak's own area belongs to the balloon.
        const float Cx = (C.Beak[0].X + C.Beak[1].X + C.Beak[2].X) / 3;
        const float Cy = (C.Beak[0].Y + C.Beak[1].Y + C.Beak[2].Y) / 3;
        // For the tip (50, 80) the centre is (50, 60), 10 below the box, so it is inside only if
        // the beak is a filled part of the outline.
        EXPECT_TRUE(Path.IsVisible(Cx, Cy));
    }
}

TEST(PathHelpers, BalloonWithTipInsideIsThePlainRoundedRectangle)
{
    TGPGraphicsPath A, B;
    AddBalloonOutline(&A, TGPRect{0, 0, 100, 50}, TPoint(100, 50), 10, 20); // edges count as inside
    // Points and types must match exactly, so the beak width of 20 leaves no mark once the tip is
    // inside.
    AddRoundRectOutline(&B, TGPRect{0, 0, 100, 50}, 10, 10);
    EXPECT_EQ(A.Points(), B.Points());
    EXPECT_EQ(A.Types(), B.Types());
}

TEST(PathHelpers, RoundRectOutlinesStartAtTheBottomMiddle)
{
    TGPGraphicsPath I, F;
    // The odd width 101 has its middle at 50.5. Halving it as an integer would give 50 and shift
    // the start.
    EXPECT_EQ(AddRoundRectOutline(&I, TGPRect{0, 0, 101, 50}, 10, 10), Ok);
    EXPECT_EQ(AddRoundRectOutlineF(&F, TGPRectF{0, 0, 101, 50}, 10, 10), Ok);
    for (const TGPGraphicsPath* P : {&I, &F}) {
        EXPECT_FLOAT_EQ(P->Points().front().X, 50.5f);
        EXPECT_FLOAT_EQ(P->Points().front().Y, 50);
        EXPECT_TRUE(P->Types().back() & PathPointTypeCloseSubpath);
        ExpectRect(PathBounds(*P), 0, 0, 101, 50, 0.01f);
        // The corner's arc has its centre at (10, 10). (1, 1) is about 12.7 away, beyond the
        // radius of 10, while (5, 5) is about 7.1 away and inside.
        EXPECT_FALSE(P->IsVisible(1, 1));
        EXPECT_TRUE(P->IsVisible(5, 5));
    }
}

TEST(PathHelpers, ContoursOfACircleLieHalfTheWidthOutsideAndInside)
{
    // The pen is shared, so a dash style left in it would change the contours measured here.
    SetSharedPen(0xFF000000u, 1, DashStyleSolid);
    TGPGraphicsPath Circle;
    Circle.AddEllipse(0, 0, 100, 100);
    TGPGraphicsPath Outer, Inner;
    OuterContourPath(&Circle, &Outer, 10, false);
    InnerContourPath(&Circle, &Inner, 10, false);
    // A width of 10 puts 5 on each side of the circle: the outer border measures 110 and the inner
    // one 90. The curves are approximated, hence the wider tolerance.
    ExpectRect(PathBounds(Outer), -5, -5, 110, 110, 0.3f);
    ExpectRect(PathBounds(Inner), 5, 5, 90, 90, 0.3f);
    EXPECT_FLOAT_EQ(SharedPen()->GetWidth(), 10); // the shared pen keeps the width

    // An open line has no inner border.
    TGPGraphicsPath Line, LineInner, LineOuter;
    Line.AddLine(0.0f, 0.0f, 100.0f, 0.0f);
    InnerContourPath(&Line, &LineInner, 10, false);
    // The last argument decides what happens without an inner border: false gives an empty path,
    // true gives the band around the line, 5 to each side.
    InnerContourPath(&Line, &LineOuter, 10, true);
    EXPECT_EQ(LineInner.GetPointCount(), 0);
    ExpectRect(PathBounds(LineOuter), 0, -5, 100, 10, 0.01f);
}

TEST(PathHelpers, DashedSharedPenGivesADashedBand)
{
    SetSharedPen(0xFF000000u, 1, DashStyleDash);
    TGPGraphicsPath Circle, Outer;
    Circle.AddEllipse(0, 0, 100, 100);
    OuterContourPath(&Circle, &Outer, 4, false);
    // The first border is one dash, far smaller than the whole ring.
    const TGPRectF B = PathBounds(Outer);
    // A whole ring would have bounds of about 104 x 104, or 10816, far over the limit of 2500.
    EXPECT_LT(B.Width * B.Height, 100.0f * 100.0f / 4);
    // The pen outlives this test, so it goes back to solid for whatever uses it next.
    SetSharedPen(0xFF000000u, 1, DashStyleSolid);
}

TEST(PathHelpers, InflatePathStretchesAboutTheCentre)
{
    struct TCase {
        TGPRectF Ellipse;
        float D;
        TGPRectF Expected;
    };
    // D applies to each side, so 100 x 50 with D 10 becomes 120 x 70. With D -40 the width is 100
    // - 80 = 20, but the height would be 50 - 80 = -30, so it stops at 0 on the centre line Y 25.
    const TCase Cases[] = {
        {{0, 0, 100, 100}, 10, {-10, -10, 120, 120}},
        {{0, 0, 100, 50}, 10, {-10, -10, 120, 70}},
        {{20, 30, 100, 50}, -10, {30, 40, 80, 30}},
        // A shrink past the centre collapses onto it instead of mirroring.
        {{0, 0, 100, 50}, -40, {40, 25, 20, 0}},
    };
    for (const TCase& C : Cases) {
        TGPGraphicsPath P;
        P.AddEllipse(C.Ellipse);
        InflatePath(&P, C.D);
        ExpectRect(PathBounds(P), C.Expected.X, C.Expected.Y, C.Expected.Width, C.Expected.Height, 0.01f);
    }
}

TEST(PathHelpers, InflatePathOfAPathWithoutExtentStaysFinite)
{
    TGPGraphicsPath V;
    // The width is 0, so a scale of new width to old would divide by zero. X stays at 5, while the
    // height grows from 100 to 120.
    V.AddLine(5.0f, 0.0f, 5.0f, 100.0f);
    InflatePath(&V, 10);
    ExpectRect(PathBounds(V), 5, -10, 0, 120, 0.01f);
    for (const TGPPointF& P : V.Points())
        EXPECT_TRUE(std::isfinite(P.X) && std::isfinite(P.Y));

    TGPGraphicsPath Dot;
    // Here both extents are 0, so there is nothing to stretch and the points must stay where they
    // are.
    Dot.AddLine(7.0f, 7.0f, 7.0f, 7.0f);
    InflatePath(&Dot, 3);
    for (const TGPPointF& P : Dot.Points())
        EXPECT_EQ(P, (TGPPointF{7, 7}));

    TGPGraphicsPath Empty;
    InflatePath(&Empty, 5);
    EXPECT_EQ(Empty.GetPointCount(), 0);
}

TEST(PathHelpers, OutlinedPathBoundsLeaveThePathAlone)
{
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF{0, 0, 50, 50});
    P.AddRectangle(TGPRectF{25, 25, 50, 50});
    // This is a copy, so any change the bounds call made to the path would show in the comparison.
    // The squares overlap between 25 and 50 and together reach 75.
    const auto Before = P.Points();
    ExpectRect(OutlinedPathBounds(&P), 0, 0, 75, 75, 0.01f);
    EXPECT_EQ(P.Points(), Before);
}

TEST(PathHelpers, DrawPathOnBitmapStrokesInPixels)
{
    TGPBitmap Bmp(40, 40);
    TGPPen Pen(0xFFFF0000u, 2);
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF{10, 10, 20, 20});
    // The 2 pixel stroke is centred on the edge at Y 10, so it touches (20, 10). (20, 20) is the
    // middle of the rectangle and must stay transparent, because the path is stroked and not
    // filled.
    EXPECT_EQ(DrawPathOnBitmap(&Bmp, &Pen, &P), Ok);
    ARGB C = 0;
    EXPECT_EQ(Bmp.GetPixel(20, 10, C), Ok);
    EXPECT_EQ(GetRed(C), 255);
    EXPECT_GT(GetAlpha(C), 128);
    EXPECT_EQ(Bmp.GetPixel(20, 20, C), Ok);
    EXPECT_EQ(GetAlpha(C), 0);
}

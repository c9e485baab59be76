#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

double Dist(const TGPPointF& A, double X, double Y) { return std::hypot(A.X - X, A.Y - Y); }

// Largest distance of the path's points from the circle of radius R about (Cx, Cy).
double MaxRadialError(const TGPGraphicsPath& P, double Cx, double Cy, double R, int32_t From, int32_t To)
{
    double E = 0;
    for (int32_t I = From; I <= To; ++I)
        E = std::max(E, std::abs(Dist(P.Points()[size_t(I)], Cx, Cy) - R));
    return E;
}

} // namespace

TEST(GdiPath, ArcsSweepClockwiseOnScreenAndEndOnTheEllipse)
{
    struct TCase {
        float Start, Sweep, EndX, EndY;
    };
    // Ellipse 200 x 100 at the origin: centre (100, 50).
    const TCase Cases[] = {
        {0, 90, 100, 100}, // right -> bottom: clockwise with y down
        {0, -90, 100, 0},  // negative sweep runs the other way
        {180, 90, 100, 0}, // left -> top
        {0, 450, 200, 50}, // more than a turn is one full turn
        {45, 90, -1, -1},  // end at 135 degrees measured on the ellipse, checked below
    };
    for (const TCase& C : Cases) {
        TGPGraphicsPath P;
        ASSERT_EQ(P.AddArc(0.f, 0.f, 200.f, 100.f, C.Start, C.Sweep), Ok);
        TGPPointF Last;
        ASSERT_EQ(P.GetLastPoint(&Last), Ok);
        if (C.EndX >= 0) {
            EXPECT_NEAR(Last.X, C.EndX, 1e-3) << C.Start << " " << C.Sweep;
            EXPECT_NEAR(Last.Y, C.EndY, 1e-3) << C.Start << " " << C.Sweep;
        } else {
            // The point lies on the ray at 135 degrees from the centre, not at parameter 135.
            EXPECT_NEAR(std::atan2(Last.Y - 50, Last.X - 100) * 180 / M_PI, 135, 1e-3);
        }
        // Béziers of at most a quarter turn each.
        EXPECT_LE(P.GetPointCount(), 1 + 3 * 4 + 3);
    }
}

// Arcs in whole quarters from an axis are built without trigonometry: they must be the curves
// an arc a hair's breadth off the axis gets (on a circle, where both take the same number of pieces).
TEST(GdiPath, QuarterArcsMatchTheGeneralArc)
{
    const float Quarters[][2] = {{0, 90}, {90, 90}, {-90, 180}, {270, -90}, {450, -270}, {180, 360}, {0, -360}};
    for (const auto& Q : Quarters) {
        TGPGraphicsPath Exact, Near;
        ASSERT_EQ(Exact.AddArc(10.f, 20.f, 200.f, 200.f, Q[0], Q[1]), Ok);
        ASSERT_EQ(Near.AddArc(10.f, 20.f, 200.f, 200.f, Q[0] + 1e-4f, Q[1]), Ok);
        ASSERT_EQ(Exact.GetPointCount(), Near.GetPointCount()) << Q[0] << " " << Q[1];
        EXPECT_EQ(Exact.Types(), Near.Types());
        for (size_t I = 0; I < Exact.Points().size(); ++I) {
            EXPECT_NEAR(Exact.Points()[I].X, Near.Points()[I].X, 0.01) << Q[0] << " " << Q[1] << " point " << I;
            EXPECT_NEAR(Exact.Points()[I].Y, Near.Points()[I].Y, 0.01) << Q[0] << " " << Q[1] << " point " << I;
        }
    }
}

TEST(GdiPath, OpenShapesJoinTheFigureClosedShapesStartTheirOwn)
{
    TGPGraphicsPath P;
    P.AddLine(0.f, 0.f, 10.f, 0.f);
    P.AddLine(10.f, 0.f, 10.f, 10.f);  // repeats the last point: no duplicate
    P.AddLine(20.f, 20.f, 30.f, 20.f); // joined by a line from (10, 10)
    EXPECT_EQ(P.GetPointCount(), 5);
    P.AddRectangle(TGPRectF{0, 0, 5, 5});
    P.AddLine(0.f, 0.f, 1.f, 1.f); // after a closed figure: a new figure
    const auto& T = P.Types();
    ASSERT_EQ(T.size(), 11u);
    EXPECT_EQ(T[0], PathPointTypeStart);
    EXPECT_EQ(T[4], PathPointTypeLine);
    EXPECT_EQ(T[5], PathPointTypeStart);
    EXPECT_EQ(T[8], PathPointTypeLine | PathPointTypeCloseSubpath);
    EXPECT_EQ(T[9], PathPointTypeStart);

    TGPGraphicsPathIterator It(&P);
    EXPECT_EQ(It.GetSubpathCount(), 3);
    int32_t S, E;
    bool Closed;
    EXPECT_EQ(It.NextSubpath(&S, &E, &Closed), 5);
    EXPECT_FALSE(Closed);
    EXPECT_EQ(It.NextSubpath(&S, &E, &Closed), 4);
    EXPECT_TRUE(Closed);
    EXPECT_EQ(S, 5);
    EXPECT_EQ(It.NextSubpath(&S, &E, &Closed), 2);
    EXPECT_EQ(It.NextSubpath(&S, &E, &Closed), 0);
}

TEST(GdiPath, MarkersSplitThePathForTheIterator)
{
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF{0, 0, 10, 10});
    P.SetMarker();
    P.AddEllipse(20.f, 0.f, 10.f, 10.f);
    P.AddRectangle(TGPRectF{40, 0, 10, 10});
    P.SetMarker();
    TGPGraphicsPathIterator It(&P);
    TGPGraphicsPath Piece;
    EXPECT_EQ(It.NextMarker(&Piece), 4);
    EXPECT_EQ(Piece.GetPointCount(), 4);
    EXPECT_EQ(It.NextMarker(&Piece), 13 + 4);
    TGPGraphicsPathIterator It2(&Piece);
    EXPECT_EQ(It2.GetSubpathCount(), 2);
    EXPECT_EQ(It.NextMarker(&Piece), 0);
}

TEST(GdiPath, CardinalSplinePassesThroughItsPointsAndTensionZeroIsStraight)
{
    const TGPPointF Pts[] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
    const auto B = CardinalSplineBeziers({Pts, Pts + 4}, false, 0.5f);
    ASSERT_EQ(B.size(), 10u);
    EXPECT_EQ(B[3], Pts[1]);
    EXPECT_EQ(B[9], Pts[3]);
    // Control point after (10, 10): tension / 3 of the chord (0,0)-(20,0).
    EXPECT_NEAR(B[4].X, 10 + 0.5 / 3 * 20, 1e-5);
    EXPECT_NEAR(B[4].Y, 10, 1e-5);
    const auto Straight = CardinalSplineBeziers({Pts, Pts + 4}, false, 0);
    EXPECT_EQ(Straight[1], Pts[0]);
    EXPECT_EQ(Straight[2], Pts[1]);

    TGPGraphicsPath Closed;
    ASSERT_EQ(Closed.AddClosedCurve(Pts, 4), Ok);
    EXPECT_EQ(Closed.GetPointCount(), 1 + 4 * 3 - 1 + 1); // back to the start, closed
    EXPECT_TRUE(Closed.Types().back() & PathPointTypeCloseSubpath);
    EXPECT_EQ(Closed.AddClosedCurve(Pts, 2), InvalidParameter);
}

TEST(GdiPath, FlattenKeepsEveryPointWithinTheTolerance)
{
    for (float Tol : {0.25f, 0.01f, 2.f}) {
        TGPGraphicsPath P;
        P.AddEllipse(0.f, 0.f, 200.f, 200.f);
        ASSERT_EQ(P.Flatten(nullptr, Tol), Ok);
        const int32_t N = P.GetPointCount();
        EXPECT_GT(N, 8);
        for (uint8_t T : P.Types())
            EXPECT_NE(T & PathPointTypePathTypeMask, PathPointTypeBezier);
        EXPECT_LT(MaxRadialError(P, 100, 100, 100, 0, N - 1), 0.05);
        // The chords' midpoints stay within the tolerance of the circle.
        double Worst = 0;
        for (int32_t I = 0; I < N; ++I) {
            const TGPPointF A = P.Points()[size_t(I)], B = P.Points()[size_t((I + 1) % N)];
            Worst = std::max(Worst, 100 - Dist({(A.X + B.X) / 2, (A.Y + B.Y) / 2}, 100, 100));
        }
        EXPECT_LE(Worst, Tol + 0.01) << Tol;
        EXPECT_TRUE(P.Types().back() & PathPointTypeCloseSubpath);
    }
}

TEST(GdiPath, WidenedRingOutlinesToOuterThenInnerContour)
{
    // Inner first on purpose: the order of the result must come from containment.
    for (bool Reversed : {false, true}) {
        TGPGraphicsPath P;
        P.AddEllipse(0.f, 0.f, 100.f, 100.f);
        if (Reversed)
            P.Reverse();
        TGPPen Pen(aclBlack, 10);
        ASSERT_EQ(P.Widen(&Pen, nullptr, 0.25f), Ok);
        ASSERT_EQ(P.Outline(nullptr, 0.25f), Ok);
        TGPGraphicsPathIterator It(&P);
        ASSERT_EQ(It.GetSubpathCount(), 2);
        int32_t S, E;
        bool Closed;
        It.NextSubpath(&S, &E, &Closed);
        EXPECT_TRUE(Closed);
        EXPECT_LT(MaxRadialError(P, 50, 50, 55, S, E), 0.5);
        It.NextSubpath(&S, &E, &Closed);
        EXPECT_LT(MaxRadialError(P, 50, 50, 45, S, E), 0.5);
    }
}

TEST(GdiPath, OutlineMergesOverlappingFigures)
{
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF{0, 0, 20, 10});
    P.AddRectangle(TGPRectF{10, 0, 20, 10});
    ASSERT_EQ(P.Outline(), Ok);
    TGPGraphicsPathIterator It(&P);
    EXPECT_EQ(It.GetSubpathCount(), 1);
    TGPRectF B;
    P.GetBounds(&B);
    EXPECT_EQ(B, (TGPRectF{0, 0, 30, 10}));
    EXPECT_TRUE(P.IsVisible(15, 5));
}

TEST(GdiPath, BoundsWithMatrixAndPen)
{
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF{10, 10, 20, 10});
    TGPRectF B;
    TGPMatrix M;
    M.Scale(2, 3);
    P.GetBounds(&B, &M);
    EXPECT_EQ(B, (TGPRectF{20, 30, 40, 30}));
    TGPPen Pen(aclBlack, 4);
    P.GetBounds(&B, nullptr, &Pen);
    EXPECT_NEAR(B.X, 8, 1e-4);
    EXPECT_NEAR(B.Width, 24, 1e-4);
}

TEST(GdiPath, BoundsHugTheCurvesNotTheirControlPoints)
{
    // Curves that bulge past their ends (both axes, one axis, an S), arcs, a lone start point and
    // an open line: the bounds are the curves' own, as the painter path gives them.
    const TGPPointF Bulge[] = {{0, 0}, {-10, 30}, {50, 40}, {40, 0}};
    const TGPPointF Straight[] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const TGPPointF S[] = {{5, 5}, {40, -20}, {-20, 30}, {15, 10}};
    std::vector<TGPGraphicsPath> Paths(5);
    Paths[0].AddBeziers(Bulge, 4);
    Paths[1].AddBeziers(Straight, 4);
    Paths[2].AddBeziers(S, 4);
    Paths[2].AddLine(100, -3, 101, 7);
    Paths[3].AddArc(TGPRectF{3.3f, 7.1f, 55.5f, 21.9f}, 17, 290);
    Paths[3].AddEllipse(TGPRectF{-40, 60, 12, 33});
    Paths[4].AddLines(std::array<TGPPointF, 3>{{{1, 2}, {7, -4}, {3, 9}}}.data(), 3);
    Paths[4].StartFigure();
    Paths[4].AddBeziers(Bulge, 4);
    for (size_t I = 0; I < Paths.size(); ++I) {
        SCOPED_TRACE(I);
        TGPRectF B;
        ASSERT_EQ(Paths[I].GetBounds(&B), Ok);
        const QRectF Q = Paths[I].ToQPainterPath().boundingRect();
        EXPECT_NEAR(B.X, Q.x(), 1e-3);
        EXPECT_NEAR(B.Y, Q.y(), 1e-3);
        EXPECT_NEAR(B.Width, Q.width(), 1e-3);
        EXPECT_NEAR(B.Height, Q.height(), 1e-3);
    }
}

TEST(GdiPath, ReverseKeepsCurvesAndCloseFlags)
{
    TGPGraphicsPath P;
    P.AddLine(0.f, 0.f, 10.f, 0.f);
    P.AddBezier(10.f, 0.f, 20.f, 0.f, 20.f, 10.f, 10.f, 10.f);
    P.CloseFigure();
    const QPainterPath Before = P.ToQPainterPath();
    ASSERT_EQ(P.Reverse(), Ok);
    const auto& T = P.Types();
    ASSERT_EQ(T.size(), 5u);
    EXPECT_EQ(P.Points()[0], (TGPPointF{10, 10}));
    EXPECT_EQ(T[0], PathPointTypeStart);
    EXPECT_EQ(T[1] & PathPointTypePathTypeMask, PathPointTypeBezier);
    EXPECT_EQ(T[3] & PathPointTypePathTypeMask, PathPointTypeBezier);
    EXPECT_EQ(T[4], PathPointTypeLine | PathPointTypeCloseSubpath);
    // Same area either way round.
    const QPainterPath After = P.ToQPainterPath();
    EXPECT_TRUE(After.contains(QPointF(15, 5)));
    EXPECT_NEAR(After.boundingRect().width(), Before.boundingRect().width(), 1e-4);
}

TEST(GdiPath, BadInputIsRefusedWithoutChange)
{
    const TGPPointF Pts[] = {{0, 0}, {1, 1}, {2, 2}};
    const uint8_t BadTypes[] = {PathPointTypeLine, PathPointTypeLine, PathPointTypeLine};
    TGPGraphicsPath Bad(Pts, BadTypes, 3);
    EXPECT_EQ(Bad.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(Bad.GetPointCount(), 0);
    const uint8_t ShortBezier[] = {PathPointTypeStart, PathPointTypeBezier, PathPointTypeBezier};
    TGPGraphicsPath Bad2(Pts, ShortBezier, 3);
    EXPECT_EQ(Bad2.GetLastStatus(), InvalidParameter);

    TGPGraphicsPath P;
    EXPECT_EQ(P.AddBeziers(Pts, 3), InvalidParameter);
    EXPECT_EQ(P.AddLines(static_cast<const TGPPointF*>(nullptr), 2), InvalidParameter);
    EXPECT_EQ(P.AddArc(0.f, 0.f, 0.f, 10.f, 0.f, 90.f), InvalidParameter);
    EXPECT_EQ(P.AddCurve(Pts, 3, 1, 5, 0.5f), InvalidParameter);
    TGPPointF Last;
    EXPECT_EQ(P.GetLastPoint(&Last), InvalidParameter);
    EXPECT_EQ(P.GetPointCount(), 0);
    EXPECT_EQ(P.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(P.GetLastStatus(), Ok); // reading the status clears it
}

TEST(GdiMatrix, PrependAndAppendOrder)
{
    TGPMatrix Pre;
    Pre.Translate(10, 0);
    Pre.Scale(2, 2); // prepended: scale first, then translate
    TGPPointF P{1, 1};
    EXPECT_EQ(Pre.TransformPoints(&P), Ok);
    EXPECT_EQ(P, (TGPPointF{12, 2}));

    TGPMatrix App;
    App.Translate(10, 0);
    App.Scale(2, 2, MatrixOrderAppend); // translate first, then scale
    P = {1, 1};
    EXPECT_EQ(App.TransformPoints(&P), Ok);
    EXPECT_EQ(P, (TGPPointF{22, 2}));

    TGPMatrix R;
    R.Rotate(90); // clockwise on a y-down device: +x goes to +y
    P = {1, 0};
    EXPECT_EQ(R.TransformPoints(&P), Ok);
    EXPECT_NEAR(P.X, 0, 1e-6);
    EXPECT_NEAR(P.Y, 1, 1e-6);

    float E[6];
    App.GetElements(E);
    EXPECT_EQ(E[4], 20);
    TGPMatrix Singular(1, 2, 2, 4, 0, 0);
    EXPECT_FALSE(Singular.IsInvertible());
    EXPECT_EQ(Singular.Invert(), InvalidParameter);
    EXPECT_TRUE(App.IsInvertible());
    ASSERT_EQ(App.Invert(), Ok);
    P = {22, 2};
    EXPECT_EQ(App.TransformPoints(&P), Ok);
    EXPECT_NEAR(P.X, 1, 1e-5);
    EXPECT_NEAR(P.Y, 1, 1e-5);
}

/*
 * Builds shape outlines into paths and compares the result with positions worked out by hand.
 * Straight shapes are checked corner by corner, while curved ones are checked by their bounding
 * box and by asking whether chosen points are filled. Figures splits a path at its start points so
 * that a test can count separate outlines and index their corners. Except for the Christmas star,
 * each build starts from an empty path, so the points found belong to the builder under test. The
 * degenerate case at the end sends many builders through one common signature.
 */
#include "fields/graphic/ShapeFormen.h"

#include "foundation/styles/StyleTypes.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Absolute tolerance in path units, enough for the rounding of sines and cosines in float. Checks
// on curved or flattened outlines use wider values of their own.
constexpr float Tol = 0.01f;

// Figures of the path, each as its points.
std::vector<std::vector<TGPPointF>> Figures(const TGPGraphicsPath& Path)
{
    std::vector<std::vector<TGPPointF>> Result;
    const auto& Points = Path.Points();
    const auto& Types = Path.Types();
    for (size_t I = 0; I < Points.size(); ++I) {
        // The low three bits of a GDI+ point type hold the kind, and 0 is the start of a figure.
        // The mask drops flags such as the closing bit: 0x81 gives 1 and stays in the current
        // figure. The empty test guarantees that back() below has a figure even if the first point
        // is no start.
        if ((Types[I] & 0x07) == 0 || Result.empty())
            Result.emplace_back();
        Result.back().push_back(Points[I]);
    }
    return Result;
}

// Rotation and sharpness default to zero, so a test names only the values it is about.
TPolygonInfos Poly(int32_t Ecken, float Drehung = 0, float Schaerfe = 0)
{
    TPolygonInfos P;
    P.SetEcken(Ecken);
    P.SetDrehung(Drehung);
    P.SetSchaerfe(Schaerfe);
    return P;
}

TGPRectF Bounds(const TGPGraphicsPath& Path)
{
    TGPRectF B;
    Path.GetBounds(&B);
    return B;
}

void ExpectPoint(const TGPPointF& P, float X, float Y)
{
    EXPECT_NEAR(P.X, X, Tol);
    EXPECT_NEAR(P.Y, Y, Tol);
}

} // namespace

TEST(ShapeFormen, SquarePolygonStandsOnACornerUnlessTurned)
{
    const TGPRectF R{0, 0, 200, 100}; // radius 50 round (100, 50)
    TGPGraphicsPath P;
    AddFormPolygon(&P, R, Poly(4));
    auto F = Figures(P);
    // Fatal on purpose: the checks below index F[0] and its corners, which would be out of range
    // if the count were wrong.
    ASSERT_EQ(F.size(), 1u);
    ASSERT_EQ(F[0].size(), 4u);
    // First corner one step past straight up: left, then down, right, up.
    ExpectPoint(F[0][0], 50, 50);
    ExpectPoint(F[0][1], 100, 100);
    ExpectPoint(F[0][2], 150, 50);
    ExpectPoint(F[0][3], 100, 0);

    TGPGraphicsPath Q;
    AddFormPolygon(&Q, R, Poly(4, 45));
    // Turned by 45 degrees, the square lies flat and its sides are 50 / sqrt(2) = 35.36 from the
    // centre. The box then runs from 64.64 to 135.36, 70.71 wide instead of the 100 of the
    // unturned square.
    const float H = 50 / std::sqrt(2.0f);
    const TGPRectF B = Bounds(Q);
    EXPECT_NEAR(B.X, 100 - H, Tol);
    EXPECT_NEAR(B.Width, 2 * H, Tol);
    EXPECT_NEAR(B.Height, 2 * H, Tol);
}

TEST(ShapeFormen, StarPolygonFiguresForOddEvenAndLargeCounts)
{
    // Stepping by two through an even number of corners returns to the start after half of them,
    // so 6 corners give two triangles and 60 give two figures of 30. An odd number is covered in
    // one run, so 5 and 101 stay a single figure.
    struct Case {
        int32_t Ecken;
        std::vector<size_t> Sizes;
    };
    // Counts above fifty draw the whole star instead of stopping at a fixed buffer.
    for (const Case& C : {Case{5, {5}}, Case{6, {3, 3}}, Case{60, {30, 30}}, Case{101, {101}}}) {
        TGPGraphicsPath P;
        AddFormStern(&P, {0, 0, 100, 100}, Poly(C.Ecken));
        const auto F = Figures(P);
        ASSERT_EQ(F.size(), C.Sizes.size()) << C.Ecken;
        for (size_t I = 0; I < F.size(); ++I)
            EXPECT_EQ(F[I].size(), C.Sizes[I]) << C.Ecken;
    }
    // The pentagram visits every second corner: 0, 2, 4, 1, 3.
    const auto Corners = CalcSternPunkte({50, 50}, 5, 50, 0, 0, false);
    TGPGraphicsPath P;
    AddFormStern(&P, {0, 0, 100, 100}, Poly(5));
    const auto F = Figures(P);
    const size_t Order[] = {0, 2, 4, 1, 3};
    for (size_t I = 0; I < 5; ++I)
        ExpectPoint(F[0][I], Corners[Order[I]].X, Corners[Order[I]].Y);
}

TEST(ShapeFormen, StarOutlineInnerPointsFollowSharpness)
{
    // With the last argument true the result alternates outer and inner points, so 4 corners give
    // 8 points with the inner ones at the odd indices.
    const auto Flat = CalcSternPunkte({0, 0}, 4, 10, 0, 0, true);
    ASSERT_EQ(Flat.size(), 8u);
    // Sharpness 0: each inner point is the midpoint of the side between its neighbours.
    for (size_t K = 1; K < 8; K += 2) {
        // The modulo closes the ring: the last inner point, 7, lies between points 6 and 0.
        const TGPPointF A = Flat[K - 1], B = Flat[(K + 1) % 8];
        ExpectPoint(Flat[K], (A.X + B.X) / 2, (A.Y + B.Y) / 2);
    }
    // Sharpness 100 pulls the inner points right into the centre. The centre is off the origin
    // here, so a result that left out the offset would fail.
    const auto Sharp = CalcSternPunkte({3, 4}, 4, 10, 0, 100, true);
    for (size_t K = 1; K < 8; K += 2)
        ExpectPoint(Sharp[K], 3, 4);
}

TEST(ShapeFormen, ChamfersStopAtTheCentreLinesRoundCornersDoNot)
{
    // Only two opposite corners are cut. Each contributes two points and each plain corner one,
    // which makes the six points expected below. The size of 80 is too large for both directions:
    // it is held to 50 across and 30 down, half of the 100 by 60 rectangle.
    TRundungenInfos Ru;
    Ru.SetEckeOL(true);
    Ru.SetEckeUR(true);
    Ru.SetRundungG(true);
    Ru.SetRundungA(80);
    TGPGraphicsPath P;
    AddFormAchteck(&P, {0, 0, 100, 60}, Ru);
    const auto F = Figures(P);
    ASSERT_EQ(F.size(), 1u);
    ASSERT_EQ(F[0].size(), 6u);
    ExpectPoint(F[0][0], 0, 30);
    ExpectPoint(F[0][1], 50, 0);
    ExpectPoint(F[0][2], 100, 0);
    ExpectPoint(F[0][3], 100, 30);
    ExpectPoint(F[0][4], 50, 60);
    ExpectPoint(F[0][5], 0, 60);

    // The rounded rectangle keeps the full radius: its top side starts at 80 and runs backwards.
    TGPGraphicsPath Q;
    AddFormRoundRect(&Q, {0, 0, 100, 60}, Ru);
    bool Found = false;
    // The search covers the whole path because the position of this point in the list does not
    // matter. A radius limited to half the width would put it at 50 instead of 80.
    for (const TGPPointF& Pt : Q.Points())
        Found = Found || (std::fabs(Pt.X - 80) < Tol && std::fabs(Pt.Y) < Tol);
    EXPECT_TRUE(Found);
}

TEST(ShapeFormen, CrossNotchIsCappedBelowHalfTheSide)
{
    struct Case {
        bool Relativ;
        int32_t RelValue;
        float Size;
        float Notch;
    };
    // The side is 100, so a relative value and a length give the same number. Absolute 60 and
    // relative 80 both end at 45, while 20 and 30 pass unchanged. The relative cases hand over a
    // size of 0, which shows that the size plays no part there.
    for (const Case& C : {Case{false, 0, 60, 45}, Case{false, 0, 20, 20}, Case{true, 30, 0, 30},
                          Case{true, 80, 0, 45}}) {
        TPolygonInfos Po;
        Po.SetRelativ(C.Relativ);
        Po.SetRelValue(C.RelValue);
        TGPGraphicsPath P;
        AddFormKreuz1(&P, {0, 0, 100, 100}, Po, C.Size);
        const auto F = Figures(P);
        ASSERT_EQ(F.size(), 1u);
        ASSERT_EQ(F[0].size(), 12u);
        ExpectPoint(F[0][0], C.Notch, 0);
        ExpectPoint(F[0][2], 100 - C.Notch, C.Notch);
    }
}

TEST(ShapeFormen, RoundedCrossesJoinTheirArcsEndToEnd)
{
    TPolygonInfos Po;
    // Both builders share one signature, so the list holds plain function pointers and one body
    // tests both.
    for (auto Build : {AddFormKreuz2, AddFormKreuz3}) {
        TGPGraphicsPath P;
        Build(&P, {10, 20, 100, 80}, Po, 20);
        // Flattening replaces the curves by short line segments, at most 0.05 off. Before it, the
        // list would also hold Bezier control points, which need not lie on the outline, and the
        // limits below would test the wrong points.
        P.Flatten(nullptr, 0.05f);
        // Every point lies in the rect and outside the notch discs round the corners.
        for (const TGPPointF& Pt : P.Points()) {
            EXPECT_GE(Pt.X, 10 - Tol);
            EXPECT_LE(Pt.X, 110 + Tol);
            EXPECT_GE(Pt.Y, 20 - Tol);
            EXPECT_LE(Pt.Y, 100 + Tol);
        }
        const TGPRectF B = Bounds(P);
        EXPECT_NEAR(B.Width, 100, 0.1f);
        EXPECT_NEAR(B.Height, 80, 0.1f);
        EXPECT_FALSE(P.IsVisible(12, 22));  // the corner is cut away
        EXPECT_TRUE(P.IsVisible(60, 60));   // the middle is filled
        EXPECT_TRUE(P.IsVisible(60, 21));   // so is the middle of each arm
    }
}

TEST(ShapeFormen, CushionAndCylinderBulges)
{
    // Untouched bulges leave the sides straight, so the box equals the rectangle.
    TBuchtungenInfos Bu;
    TGPGraphicsPath Plain;
    AddFormKissen(&Plain, {0, 0, 200, 100}, Bu);
    TGPRectF B = Bounds(Plain);
    EXPECT_NEAR(B.Width, 200, Tol);
    EXPECT_NEAR(B.Height, 100, Tol);

    Bu.SetBuchtungO(50);
    TGPGraphicsPath Top;
    AddFormKissen(&Top, {0, 0, 200, 100}, Bu);
    B = Bounds(Top);
    EXPECT_NEAR(B.Y, 0, 0.05f);
    EXPECT_NEAR(B.Height, 100, 0.05f);
    EXPECT_TRUE(Top.IsVisible(100, 2));   // the arc's top reaches the rect's edge
    EXPECT_FALSE(Top.IsVisible(2, 40));   // while the corners sit 50 lower
    EXPECT_TRUE(Top.IsVisible(2, 52));

    // A negative bulge bows the side inwards by its size.
    TBuchtungenInfos In;
    // The middle of the bottom side rises from 100 to 80, so 85 is outside and 75 inside. Close to
    // the corner, at x = 2, the curve has hardly begun and 94 is still filled.
    In.SetBuchtungU(-20);
    for (auto Build : {AddFormKissen, AddFormZylinder}) {
        TGPGraphicsPath P;
        Build(&P, {0, 0, 200, 100}, In);
        EXPECT_FALSE(P.IsVisible(100, 85));
        EXPECT_TRUE(P.IsVisible(100, 75));
        EXPECT_TRUE(P.IsVisible(2, 94));
    }
}

TEST(ShapeFormen, ChristmasStarOutlinesEverythingInThePath)
{
    TGPGraphicsPath P;
    // The rectangle is in the path before the star is added and lies well away from it. It must
    // still be filled afterwards, so the builder may not discard what the caller has already
    // drawn.
    P.AddRectangle(TGPRectF{300, 300, 10, 10});
    AddFormSternWeihn(&P, {0, 0, 100, 100}, Poly(6, 0, 40));
    EXPECT_TRUE(P.IsVisible(305, 305));
    EXPECT_TRUE(P.IsVisible(50, 50));
    EXPECT_GE(Figures(P).size(), 2u);
}

TEST(ShapeFormen, DegenerateInputAddsNothing)
{
    TRundungenInfos Ru;
    TBuchtungenInfos Bu;
    // The lambdas adapt builders with different parameters to one call. Their order matters: the
    // corner count loop below picks the polygon and star builders by the indices 5 to 9, so a new
    // entry belongs at the end or those indices must move with it.
    const std::vector<std::function<void(TGPGraphicsPath*, const TGPRectF&, const TPolygonInfos&)>> Builders = {
        [&](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos&) { AddFormRoundRect(P, R, Ru); },
        [&](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos&) { AddFormAchteck(P, R, Ru); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos&) { AddFormOval(P, R); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos&) { AddFormRaute(P, R); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos&) { AddFormSechseckH(P, R); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos& Po) { AddFormPolygon(P, R, Po); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos& Po) { AddFormStern(P, R, Po); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos& Po) { AddFormSternPoly(P, R, Po); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos& Po) { AddFormSternKonkav(P, R, Po); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos& Po) { AddFormSternWeihn(P, R, Po); },
        [](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos& Po) { AddFormKreuz2(P, R, Po, 5); },
        [&](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos&) { AddFormKissen(P, R, Bu); },
        [&](TGPGraphicsPath* P, const TGPRectF& R, const TPolygonInfos&) { AddFormZylinder(P, R, Bu); },
    };
    // Zero width, zero height and negative width. The five corners passed along are valid, so an
    // empty result is due to the rectangle alone.
    const TGPRectF Empty[] = {{0, 0, 0, 50}, {0, 0, 50, 0}, {0, 0, -10, 50}};
    for (size_t I = 0; I < Builders.size(); ++I) {
        for (const TGPRectF& R : Empty) {
            TGPGraphicsPath P;
            Builders[I](&P, R, Poly(5));
            EXPECT_EQ(P.GetPointCount(), 0) << "builder " << I;
        }
    }
    // Fewer than three corners: the polygon and star builders add nothing on a good rect.
    for (size_t I = 5; I <= 9; ++I) {
        for (int32_t N : {-1, 0, 1, 2}) {
            TGPGraphicsPath P;
            Builders[I](&P, {0, 0, 100, 100}, Poly(N));
            EXPECT_EQ(P.GetPointCount(), 0) << "builder " << I << " corners " << N;
        }
    }
}

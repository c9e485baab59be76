/*
 * Checks overlap tests and the placing of polygon areas against results known by hand or reached
 * by another route. Areas come from rectangles or from graphics paths, are turned and shifted by
 * PlacePolygonArea, and are then compared with the same points sent through a matrix. For outlines
 * too irregular to judge by hand, regions built from the same paths give the expected answer.
 * Placing writes to a separate result, so one source area serves many placements.
 */
#include "drawing/gdiplus/PolygonArea.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"

#include <gtest/gtest.h>

namespace {

TPolygonArea AreaSquare(float X, float Y, float S) { return RectPolygonArea(TGPRectF(X, Y, S, S)); }

// Two squares: the outer one and, turning the other way, the hole in it.
TPolygonArea AreaRing(float X, float Y, float S, float Wall)
{
    TPolygonArea R = AreaSquare(X, Y, S);
    // Adding the points in reverse makes the hole turn against the outer square. The hole has to
    // lie inside that square, so Wall must be between 0 and S / 2. With S = 30 and Wall = 5 it
    // runs from 5 to 25.
    const TPolygonArea Hole = AreaSquare(X + Wall, Y + Wall, S - 2 * Wall);
    R.Points.insert(R.Points.end(), Hole.Points.rbegin(), Hole.Points.rend());
    // Starts ends with the total number of points: one square gives 0 and 4, and 8 closes the
    // second figure.
    R.Starts.push_back(8);
    return R;
}

} // namespace

TEST(PolygonArea, OverlapNeedsACommonPartOfPositiveSize)
{
    struct TCase {
        const char* What;
        TPolygonArea A, B;
        bool Overlap;
    };
    const TCase Cases[] = {
        {"apart", AreaSquare(0, 0, 10), AreaSquare(20, 0, 10), false},
        {"sharing an edge", AreaSquare(0, 0, 10), AreaSquare(10, 0, 10), false},
        {"sharing a corner", AreaSquare(0, 0, 10), AreaSquare(10, 10, 10), false},
        {"edges crossing", AreaSquare(0, 0, 10), AreaSquare(5, 5, 10), true},
        {"one inside the other", AreaSquare(0, 0, 10), AreaSquare(2, 2, 3), true},
        {"the other inside the one", AreaSquare(2, 2, 3), AreaSquare(0, 0, 10), true},
        {"in the hole of a ring", AreaRing(0, 0, 30, 5), AreaSquare(10, 10, 5), false},
        {"across the wall of a ring", AreaRing(0, 0, 30, 5), AreaSquare(2, 12, 5), true},
        {"boxes overlap, shapes do not", AreaRing(0, 0, 30, 5), AreaSquare(6, 6, 2), false},
    };
    for (const TCase& C : Cases) {
        // Asked both ways round, since the answer must not depend on which area comes first.
        EXPECT_EQ(PolygonAreasOverlap(C.A, C.B), C.Overlap) << C.What;
        EXPECT_EQ(PolygonAreasOverlap(C.B, C.A), C.Overlap) << C.What;
    }
    EXPECT_FALSE(PolygonAreasOverlap(TPolygonArea(), AreaSquare(0, 0, 10)));
}

TEST(PolygonArea, PlacedAsAMatrixPlacesAndFiguresOfTwoPointsLeftOut)
{
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF(0, 0, 10, 4));
    P.StartFigure();
    P.AddLine(0, 0, 50, 50); // a figure of two points encloses nothing
    const TPolygonArea A = PathPolygonArea(P);
    // Only the rectangle is left: it begins at point 0, and 4 marks its end.
    ASSERT_EQ(A.Starts, (std::vector<int32_t>{0, 4}));
    for (const double Angle : {0.0, 90.0, -30.0, 200.0}) {
        TPolygonArea Placed;
        PlacePolygonArea(A, Angle, TGPPointF(7, -3), Placed);
        TGPMatrix M;
        M.Rotate(float(Angle));
        // Appending puts the shift after the turn. Prepended, the shift would be turned too: at 90
        // degrees (7, -3) would become (3, 7).
        M.Translate(7, -3, MatrixOrderAppend);
        std::vector<TGPPointF> Expected(A.Points);
        ASSERT_EQ(M.TransformPoints(Expected.data(), int32_t(Expected.size())), Ok);
        for (size_t I = 0; I < Expected.size(); ++I) {
            EXPECT_NEAR(Placed.Points[I].X, Expected[I].X, 1e-4f) << Angle;
            EXPECT_NEAR(Placed.Points[I].Y, Expected[I].Y, 1e-4f) << Angle;
        }
        // The turned box matches the box of the turned area only because this area is itself a
        // rectangle. At 90 degrees the 10 by 4 box becomes 4 wide and 10 high, with its corner at
        // (3, -3).
        const TGPRectF Box = PlacedRectBounds(A.Bounds, Angle, TGPPointF(7, -3));
        EXPECT_NEAR(Box.X, Placed.Bounds.X, 1e-4f);
        EXPECT_NEAR(Box.Y, Placed.Bounds.Y, 1e-4f);
        EXPECT_NEAR(Box.Width, Placed.Bounds.Width, 1e-4f);
        EXPECT_NEAR(Box.Height, Placed.Bounds.Height, 1e-4f);
    }
}

// Widened letters, the pieces of whose outlines overlap each other, met at many places and turns: the
// polygon test finds what the regions of the same outlines find.
TEST(PolygonArea, WidenedLettersOverlapAsTheirRegionsDo)
{
    TGPBitmap Bitmap(40, 40);
    TGPGraphics G(&Bitmap);
    const TGPFontFamily F(QStringLiteral("Arial"));
    TGPPen Pen(0xFF000000u, 2);
    Pen.SetLineJoin(LineJoinRound);
    auto Widened = [&](const QString& Letter) {
        TGPGraphicsPath P;
        P.AddString(Letter, 1, &F, FontStyleRegular, 30, TGPPointF(0, 0), TGPStringFormat::GenericTypographic());
        P.Widen(&Pen, nullptr, 0.25f);
        return P;
    };
    const TGPGraphicsPath W = Widened(QStringLiteral("W")), O = Widened(QStringLiteral("O"));
    const TPolygonArea AW = PathPolygonArea(W), AO = PathPolygonArea(O);
    const TGPRegion RW(&W);
    int Overlapping = 0, Apart = 0;
    // 17 steps across, 10 down and 3 angles make 510 placements.
    for (float Dx = -30; Dx <= 30; Dx += 3.7f)
        for (float Dy = -24; Dy <= 24; Dy += 5.3f)
            for (const float Angle : {0.f, 35.f, 170.f}) {
                TPolygonArea Placed;
                PlacePolygonArea(AO, Angle, TGPPointF(Dx, Dy), Placed);
                // Transform changes the path it is called on, so each placement starts from a
                // fresh copy of O.
                TGPGraphicsPath Moved(O);
                TGPMatrix M;
                M.Rotate(Angle);
                M.Translate(Dx, Dy, MatrixOrderAppend);
                Moved.Transform(&M);
                const TGPRegion RO(&Moved);
                const bool Expected = RegionsOverlap(&G, &RW, &RO);
                EXPECT_EQ(PolygonAreasOverlap(AW, Placed), Expected) << Dx << ", " << Dy << ", " << Angle;
                ++(Expected ? Overlapping : Apart);
            }
    // Both answers came up often.
    EXPECT_GT(Overlapping, 50);
    EXPECT_GT(Apart, 50);
}

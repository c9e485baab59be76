#include "text/effects/TextInfo.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

namespace {

const TGPRectF Box(0, 0, 100, 40);

TGPRectF Bounds(const TGPGraphicsPath& P)
{
    TGPRectF b;
    P.GetBounds(&b);
    return b;
}

void ExpectRect(const TGPRectF& Got, const TGPRectF& Want, const char* What)
{
    EXPECT_NEAR(Got.X, Want.X, 0.05) << What;
    EXPECT_NEAR(Got.Y, Want.Y, 0.05) << What;
    EXPECT_NEAR(Got.Width, Want.Width, 0.05) << What;
    EXPECT_NEAR(Got.Height, Want.Height, 0.05) << What;
}

// A point of the flattened path of the current type, the one nearest to X.
TGPPointF OnCurveNear(const TTextInfo& T, float X)
{
    TGPGraphicsPath flat(*T.CreatePath(Box, 0));
    flat.Flatten(nullptr, 0.25f);
    TGPPointF best = flat.Points().front();
    for (const TGPPointF& p : flat.Points())
        if (std::abs(p.X - X) < std::abs(best.X - X))
            best = p;
    return best;
}

} // namespace

TEST(TextPath, CircleOnTopWithOffsetLiesInItsSquare)
{
    TTextInfo t;
    t.SetTextPfadTyp(tptKreisObenO);
    const auto p = t.CreatePath(TGPRectF(10, 20, 100, 40), 10);
    ASSERT_TRUE(p);
    // The upper half of the circle in (X + 30, Y + 10, 40, 40): from its left end over the top.
    ExpectRect(Bounds(*p), TGPRectF(40, 30, 40, 20), "upper half");
    EXPECT_NEAR(p->Points().front().X, 40, 0.01);
    EXPECT_NEAR(p->Points().front().Y, 50, 0.01);
    EXPECT_NEAR(p->Points().back().X, 80, 0.01);
}

// Every type runs from left to right inside the box its kind describes.
TEST(TextPath, EachTypeGivesItsPath)
{
    const struct {
        TTextPfadTyp Typ;
        TGPRectF Box;
    } arcs[] = {
        {tptEllipseObenO, {0, 0, 100, 20}}, {tptEllipseUntenO, {0, 20, 100, 20}}, {tptKreisObenO, {30, 0, 40, 20}},
        {tptKreisUntenO, {30, 20, 40, 20}}, {tptEllipseObenU, {0, 20, 100, 20}},  {tptEllipseUntenU, {0, 0, 100, 20}},
        {tptKreisObenU, {30, 20, 40, 20}},  {tptKreisUntenU, {30, 0, 40, 20}},
    };
    for (const auto& c : arcs) {
        TTextInfo t;
        t.SetTextPfadTyp(c.Typ);
        const auto p = t.CreatePath(Box, 0);
        ASSERT_TRUE(p) << int(c.Typ);
        ExpectRect(Bounds(*p), c.Box, "arc");
        EXPECT_LT(p->Points().front().X, p->Points().back().X) << int(c.Typ);
    }
    const struct {
        TTextPfadTyp Typ;
        size_t Points; // of the built path
    } curves[] = {{tptBezier3, 4}, {tptBezier4, 4}, {tptBezier5, 7}, {tptBezier7, 7}};
    for (const auto& c : curves) {
        TTextInfo t;
        t.SetTextPfadTyp(c.Typ);
        const auto p = t.CreatePath(Box, 10);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Points().size(), c.Points) << int(c.Typ);
        EXPECT_NEAR(p->Points().front().X, 0, 1e-4);
        EXPECT_NEAR(p->Points().front().Y, 20, 1e-4);
        EXPECT_NEAR(p->Points().back().X, 100, 1e-4);
        EXPECT_NEAR(p->Points().back().Y, 20, 1e-4);
    }
    TTextInfo t;
    t.SetTextPfadTyp(tptBezier3); // the support point serves both inner controls
    auto p = t.CreatePath(Box, 0);
    EXPECT_NEAR(p->Points()[1].Y, 8, 1e-4);
    EXPECT_NEAR(p->Points()[2].Y, 8, 1e-4);
    t.SetTextPfadTyp(tptKurve); // a spline through the middle point
    p = t.CreatePath(Box, 0);
    EXPECT_NEAR(Bounds(*p).Y, 8, 0.05);
    t.SetTextPfadTyp(TTextPfadTyp(13));
    EXPECT_FALSE(t.CreatePath(Box, 0));
}

TEST(TextPath, LargeOffsetKeepsTheFullWidth)
{
    TTextInfo t;
    t.SetTextPfadTyp(tptEllipseObenO);
    const auto p = t.CreatePath(TGPRectF(0, 0, 10, 40), 18);
    ExpectRect(Bounds(*p), TGPRectF(0, 18, 10, 20), "width kept, top moved by the offset");
    const auto q = t.CreatePath(TGPRectF(0, 0, 100, 5), 9);
    ExpectRect(Bounds(*q), TGPRectF(9, 1.25f, 82, 2.5f), "height too small: top at a quarter");
}

TEST(TextPath, ControlPointsAreFoundAndMoved)
{
    TTextInfo t;
    t.SetTextPfadTyp(tptKurve);
    EXPECT_EQ(t.FindCtrlPoint(TGPPointF(100, 20), Box, 2), -1);
    EXPECT_EQ(t.FindCtrlPoint(TGPPointF(51, 9), Box, 2), 1);
    EXPECT_EQ(t.FindCtrlPoint(TGPPointF(1, 21), Box, 2), 0);
    EXPECT_EQ(t.FindCtrlPoint(TGPPointF(70, 30), Box, 2), -2);

    t.SetTextPfadTyp(tptBezier4);
    t.PointMove(TGPPointF(30, -10), Box, 0); // an end point moves only vertically, inside
    EXPECT_FLOAT_EQ(t.Bezier4Pts()[0].X, 0);
    EXPECT_FLOAT_EQ(t.Bezier4Pts()[0].Y, 0);
    t.PointMove(TGPPointF(30, 50), Box, -1);
    EXPECT_FLOAT_EQ(t.Bezier4Pts()[3].Y, 1);
    t.PointMove(TGPPointF(-20, 60), Box, 2); // support points may leave the rectangle
    EXPECT_FLOAT_EQ(t.Bezier4Pts()[2].X, -0.2f);
    EXPECT_FLOAT_EQ(t.Bezier4Pts()[2].Y, 1.5f);
    EXPECT_EQ(t.CurvePts()[1].Y, 0.2f); // the other arrays stay

    t.SetTextPfadTyp(tptKreisObenO);
    EXPECT_EQ(t.FindCtrlPoint(TGPPointF(0, 20), Box, 2), -2);
}

TEST(TextPath, CurvePointsAreAddedAndDeleted)
{
    TTextInfo t;
    t.SetTextPfadTyp(tptKurve);
    t.PointDel(1);
    EXPECT_EQ(t.CurvePts().size(), 3u); // three points remain at least
    EXPECT_FALSE(t.CurveIsHit(TGPPointF(50, 35), Box));

    // On the first segment, between P0 (0, 20) and P1 (50, 8).
    const TGPPointF onCurve = OnCurveNear(t, 25);
    EXPECT_TRUE(t.CurveIsHit(onCurve, Box));
    EXPECT_EQ(t.PointAdd(onCurve, Box), 1);
    ASSERT_EQ(t.CurvePts().size(), 4u);
    EXPECT_NEAR(t.CurvePts()[1].X, onCurve.X / 100, 1e-5);
    EXPECT_FLOAT_EQ(t.CurvePts()[2].X, 0.5f); // the old P1

    EXPECT_EQ(t.PointAdd(TGPPointF(50, 39), Box), -1); // off the curve: nothing changes
    EXPECT_EQ(t.CurvePts().size(), 4u);

    // On the second segment of the longer curve.
    EXPECT_EQ(t.PointAdd(OnCurveNear(t, 80), Box), 3);

    t.PointDel(1);
    EXPECT_EQ(t.CurvePts().size(), 4u);
    EXPECT_FLOAT_EQ(t.CurvePts()[1].X, 0.5f);
}

TEST(TextPath, EditingAnswersCursorsAndChangesPoints)
{
    TTextInfo t;
    t.SetTextPfadTyp(tptKurve);
    TTextPathEditState e;
    e.FTextRect = Box;
    EXPECT_EQ(e.MouseMove(&t, TGPPointF(0, 20), 2, false, false), CR_VERTCTRLPTR);
    EXPECT_EQ(e.MouseMove(&t, TGPPointF(100, 21), 2, false, false), CR_VERTCTRLPTR);
    EXPECT_EQ(e.MouseMove(&t, TGPPointF(50, 8), 2, false, true), CR_MOVECTRLPTR); // three points stay
    EXPECT_FALSE(e.MouseDown(&t, TGPPointF(50, 8), 2, false, false));
    EXPECT_TRUE(e.PointMove(&t, TGPPointF(50, 4)));
    EXPECT_FLOAT_EQ(t.CurvePts()[1].Y, 0.1f);

    EXPECT_EQ(e.MouseMove(&t, TGPPointF(50, 38), 2, true, false), 0);
    EXPECT_TRUE(e.MouseDown(&t, TGPPointF(50, 38), 2, true, false)); // answered True though nothing was hit
    EXPECT_EQ(t.CurvePts().size(), 3u);
    EXPECT_FALSE(e.PointMove(&t, TGPPointF(50, 38)));

    const TGPPointF start = OnCurveNear(t, 25);
    EXPECT_EQ(e.MouseMove(&t, start, 0.1f, true, false), CR_ADDCTRLPTR);
    EXPECT_TRUE(e.MouseDown(&t, start, 0.1f, true, false));
    ASSERT_EQ(t.CurvePts().size(), 4u);
    EXPECT_EQ(e.MouseMove(&t, TGPPointF(50, 4), 2, false, true), CR_DELCTRLPTR);
    EXPECT_TRUE(e.MouseDown(&t, TGPPointF(50, 4), 2, false, true));
    EXPECT_EQ(t.CurvePts().size(), 3u);

    t.SetTextPfadTyp(tptBezier4);
    EXPECT_EQ(e.MouseMove(&t, TGPPointF(25, 8), 2, false, true), CR_MOVECTRLPTR);
    EXPECT_EQ(e.MouseMove(&t, TGPPointF(50, 39), 2, true, false), 0);
}

// A press on a support point drags that point, also when no move over it came before (a pointer that
// jumps onto the point and presses): it used to drag the first end point instead.
TEST(TextPath, APressGrabsThePointUnderIt)
{
    TTextInfo t;
    t.SetTextPfadTyp(tptBezier3);
    TTextPathEditState e;
    e.FTextRect = Box;
    const TGPPointF support{Box.X + 0.5f * Box.Width, Box.Y + 0.2f * Box.Height};
    EXPECT_FALSE(e.MouseDown(&t, support, 2, false, false));
    EXPECT_TRUE(e.PointMove(&t, TGPPointF(support.X, Box.Y + Box.Height)));
    EXPECT_FLOAT_EQ(t.Bezier3Pts()[1].Y, 1.0f);
    EXPECT_FLOAT_EQ(t.Bezier3Pts()[0].Y, 0.5f) << "the end point stays";

    // A press beside every point drags nothing, whatever a move before found.
    EXPECT_EQ(e.MouseMove(&t, TGPPointF(support.X, Box.Y + Box.Height), 2, false, false), CR_MOVECTRLPTR);
    EXPECT_FALSE(e.MouseDown(&t, TGPPointF(support.X, Box.Y + 0.6f * Box.Height), 2, false, false));
    EXPECT_FALSE(e.PointMove(&t, TGPPointF(support.X, Box.Y)));
    EXPECT_FLOAT_EQ(t.Bezier3Pts()[1].Y, 1.0f);
}

TEST(TextPath, DrawnWithItsHandles)
{
    TGPBitmap bitmap(120, 60, PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.Clear(0);
    TTextInfo t;
    t.SetTextPfadTyp(tptBezier4);
    t.DrawPath(&g, TGPRectF(10, 10, 100, 40), 3);
    ARGB c = 0;
    EXPECT_EQ(bitmap.GetPixel(35, 18, c), Ok); // support handle at P1 (35, 18)
    EXPECT_EQ(c, 0xFF000000u);
    EXPECT_EQ(bitmap.GetPixel(10, 30, c), Ok); // end handle at P0 (10, 30)
    EXPECT_EQ(c, 0xFF000000u);
    EXPECT_EQ(bitmap.GetPixel(60, 30, c), Ok); // the path passes the middle, in red
    EXPECT_EQ(c & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_GT(c >> 24, 0u);
}

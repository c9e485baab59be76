/*
 * Tests the on-page geometry of a field: where its sizing and rotation marks land, what a point
 * hits, what a rubber band catches, and which alignment and guide lines meet it. The tests place
 * fields at known page coordinates in one region of a test layout. Mark sizes depend on the zoom,
 * which reaches a field through PaintMarks, so a test paints onto the off-screen image before it
 * reads marks or hits them. After a rotation is set, RecalcRects has to run before the geometry is
 * queried.
 */
#include "document/fields/FeldBasis.h"

#include "TestLayout.h"
#include "platform/gdiplus/Region.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <numbers>

namespace {

class TDrehFeld : public TFeldBasis {
public:
    TDrehFeld(TLayoutBereich* Bereich, float X, float Y, float W, float H) : TFeldBasis(Bereich, nullptr, 0, 0)
    {
        SetCanRotate(true);
        SetIstNeu(false);
        EndChanging();
        PutRelXPos(rxpAbsolut);
        SetWidth(W);
        SetHeight(H);
        SetPosX(X);
        SetPosY(Y);
        // Runs after the position and size are set, because the rectangles are derived from them.
        RecalcRects();
    }
};

struct FeldMarks : ::testing::Test {
    TTestLayout layout;
    QImage image{400, 400, QImage::Format_ARGB32};
    TLayoutBereich* Bereich() { return layout.Bereich(); }
    // Page units to pixels at a zoom: 10 units are one pixel at 100 %.
    void Paint(TFeldBasis& Feld, double Zoom)
    {
        QPainter p(&image);
        Feld.PaintMarks(p, QTransform::fromScale(Zoom / 1000, Zoom / 1000), false);
    }
};

} // namespace

TEST_F(FeldMarks, SizingMarksKeepFourteenPixelsAtEveryZoom)
{
    TDrehFeld feld(Bereich(), 200, 100, 300, 200);
    for (const double zoom : {100.0, 200.0}) {
        Paint(feld, zoom);
        // 1000 / 100 gives 10 units per pixel, 1000 / 200 gives 5.
        const double unitsPerPixel = 1000 / zoom;
        // The mark lies outside the field and ends at its corner. At zoom 100 it is 140 units wide
        // and spans (60, -40) to (200, 100); at 200 it is 70 units and starts at (130, 30).
        EXPECT_EQ(feld.Marks(mpTopLeft), TRect(200 - int(14 * unitsPerPixel), 100 - int(14 * unitsPerPixel), 200, 100));
        EXPECT_NEAR(feld.Marks(mpBottomMiddle).Width() / unitsPerPixel, 14, 0.01) << zoom;
    }
    // A point on a mark's right edge is not on the mark; WinRect's right edge is on the field.
    const TRect& m = feld.Marks(mpMiddleRight);
    EXPECT_EQ(feld.HitArea(m.Left + 1, m.Top), haRight);
    EXPECT_EQ(feld.HitArea(m.Right, m.Top), haNoHit);
    // 500 is 200 + 300, the field's right edge itself.
    EXPECT_EQ(feld.HitArea(500, 200), haCenter);
}

TEST_F(FeldMarks, RotationMarksAnswerRotateAtCornersOnly)
{
    TDrehFeld feld(Bereich(), 200, 100, 300, 200);
    feld.PutRotate(std::numbers::pi / 6);
    feld.RecalcRects();
    feld.SetShowRotMarks(true);
    Paint(feld, 100);
    // 28 pixels at 10 units each.
    EXPECT_EQ(feld.Marks(mpTopLeft).Width(), 280);
    // The edge middles get this rectangle of -1 while rotation marks are shown.
    EXPECT_EQ(feld.Marks(mpTopMiddle), TRect(-1, -1, -1, -1));
    const TRect& c = feld.Marks(mpBottomRight);
    EXPECT_EQ(feld.HitArea(c.Left + 1, c.Top + 1), haRotate);
    // Rotated sizing marks are 28 pixels and react at the edge middles too.
    feld.SetShowRotMarks(false);
    Paint(feld, 200);
    // 28 pixels at 5 units each are 140, so the offset of 70 below is the mark's centre.
    EXPECT_EQ(feld.Marks(mpTopMiddle).Width(), 140);
    const TRect& mid = feld.Marks(mpTopMiddle);
    EXPECT_EQ(feld.HitArea(mid.Left + 70, mid.Top + 70), haTop);
}

TEST_F(FeldMarks, FixedFieldAnswersFixedEverywhereAndUnrotatedFieldsHighlightNothing)
{
    TDrehFeld feld(Bereich(), 200, 100, 300, 200);
    feld.MouseOverHitArea(haTLeft);
    EXPECT_EQ(feld.OverMarkPos(), mpNone);
    feld.SetFixiert(true);
    // (0, 0) lies outside the field, yet a fixed field answers the same there as inside.
    EXPECT_EQ(feld.HitArea(0, 0), haFixed);
    EXPECT_EQ(feld.HitArea(300, 200), haFixed);
}

TEST_F(FeldMarks, RubberBandCatchesRotatedFieldsOnTouchAndOthersWhenInside)
{
    TDrehFeld flach(Bereich(), 200, 100, 100, 100);
    // A band that coincides with the field counts as enclosing it; the next one starts at 250 and
    // misses the left half.
    EXPECT_TRUE(flach.IsInRect(TGPRectF{200, 100, 100, 100}));
    EXPECT_FALSE(flach.IsInRect(TGPRectF{250, 100, 100, 100}));
    TDrehFeld schraeg(Bereich(), 200, 100, 100, 100);
    schraeg.PutRotate(std::numbers::pi / 4);
    schraeg.RecalcRects();
    // This small band encloses nothing, but touching is enough once the field is rotated.
    EXPECT_TRUE(schraeg.IsInRect(TGPRectF{240, 140, 5, 5}));
    EXPECT_FALSE(schraeg.IsInRect(TGPRectF{0, 0, 5, 5}));
}

TEST_F(FeldMarks, SnapPosNamesRowAndColumn)
{
    TDrehFeld feld(Bereich(), 0, 0, 10, 10);
    // The three cases use each row and each column once.
    const std::array<std::tuple<TSnapHPos, TSnapVPos, TTouchPos>, 3> cases{
        {{shpRight, svpBottom, tpBottomRight}, {shpCenter, svpTop, tpTopCenter}, {shpLeft, svpCenter, tpMiddleLeft}}};
    for (const auto& [h, v, expected] : cases) {
        feld.SetSnapHPos(h);
        feld.SetSnapVPos(v);
        EXPECT_EQ(feld.SnapPos(), expected);
    }
}

TEST_F(FeldMarks, AlignLinesRunToTheNearestAlignedFields)
{
    // The moving field spans x 100..200, y 300..400; others share its left edge above and below.
    const float big = 3.4028235E38f;
    // The values are passed by reference through all three calls and narrow step by step. A start
    // of -1 or an end of big left over means that no field shares that edge.
    float ls = -1, le = big, ts = -1, te = big, rs = -1, re = big, bs = -1, be = big;
    TDrehFeld oben(Bereich(), 100, 0, 50, 50), naeher(Bereich(), 100, 100, 50, 50), unten(Bereich(), 100, 600, 80, 80);
    for (TFeldBasis* f :
         {static_cast<TFeldBasis*>(&oben), static_cast<TFeldBasis*>(&naeher), static_cast<TFeldBasis*>(&unten)})
        f->GetAlignLines(100, 300, 200, 400, ls, le, ts, te, rs, re, bs, be);
    // Of the two fields above, the nearer one sets the start with its top edge, 100, not 0. The
    // end is the bottom of the lower field, 600 + 80.
    EXPECT_FLOAT_EQ(ls, 100);
    EXPECT_FLOAT_EQ(le, 680);
    EXPECT_FLOAT_EQ(ts, -1);
    EXPECT_FLOAT_EQ(re, big);
}

TEST_F(FeldMarks, GuideLineTouchTriesThePointsInOrder)
{
    TDrehFeld feld(Bereich(), 100, 100, 200, 100);
    feld.StartMoving();
    // A horizontal catch band through the field's bottom edge.
    TGPRegion band(TGPRectF{0, 195, 1000, 10});
    // The band covers y 195 to 205 and so all of the bottom edge at 200; the left corner is found
    // first.
    EXPECT_EQ(feld.LineIsTouched(&band, ltHorizontal), tpBottomLeft);
    TGPRegion links(TGPRectF{95, 0, 10, 1000});
    EXPECT_EQ(feld.LineIsTouched(&links, ltVertikal), tpTopLeft);
    TGPRegion mitte(TGPRectF{195, 145, 10, 10});
    // The region surrounds only the centre (200, 150), which a diagonal line tries and a
    // horizontal one does not.
    EXPECT_EQ(feld.LineIsTouched(&mitte, ltDiagonal), tpMiddleCenter);
    EXPECT_EQ(feld.LineIsTouched(&mitte, ltHorizontal), tpNone);
}

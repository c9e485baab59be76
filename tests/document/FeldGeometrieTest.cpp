#include "document/fields/FeldBasis.h"

#include "TestLayout.h"
#include "document/layout/Regions.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

namespace {

// A field that can rotate, as the area fields are.
class TDrehbaresFeld : public TFeldBasis {
public:
    using TFeldBasis::TFeldBasis;
    TDrehbaresFeld(TLayoutBereich* Bereich, float X, float Y, float W, float H) : TFeldBasis(Bereich, nullptr, 0, 0)
    {
        SetCanRotate(true);
        SetIstNeu(false);
        EndChanging();
        PutRelXPos(rxpAbsolut);
        SetWidth(W);
        SetHeight(H);
        SetPosX(X);
        SetPosY(Y);
    }
};

// A 1000 x 500 region at the origin with margins 100: the inner rectangle is (100, 100, 800, 300).
struct Geometrie : ::testing::Test {
    TTestLayout Layout;
    TLayoutBereich* Bereich() { return Layout.Bereich(); }
};

} // namespace

TEST_F(Geometrie, AnchorsPlaceTheFieldInTheInnerRectangle)
{
    TDrehbaresFeld feld(Bereich(), 50, 0, 200, 100);
    feld.PutRelXPos(rxpRahmenRechts);
    feld.RecalcRects();
    EXPECT_FLOAT_EQ(feld.WinRect().X, 650);
    feld.PutAbsPosX(600);
    EXPECT_FLOAT_EQ(feld.PosX(), 100);

    feld.PutRelXPos(rxpRahmenMitte);
    feld.SetPosX(0);
    EXPECT_FLOAT_EQ(feld.WinRect().X, 400);
    // Changing the anchor converts nothing; the next recomputation places the field anew.
    feld.PutRelYPos(rypRahmenUnten);
    feld.RecalcRects();
    EXPECT_FLOAT_EQ(feld.WinRect().Y, 300);
}

TEST_F(Geometrie, ResizingACentredFieldKeepsTheOppositeEdge)
{
    TDrehbaresFeld feld(Bereich(), 0, 0, 200, 100);
    feld.PutRelXPos(rxpRahmenMitte);
    feld.RecalcRects();
    const float left = feld.WinRect().X, right = left + feld.WinRect().Width;
    feld.ChangeSize(40, 0, stRight, false);
    EXPECT_FLOAT_EQ(feld.WinRect().X, left);
    EXPECT_FLOAT_EQ(feld.PosX(), 20);
    feld.EndChanging();
    feld.ChangeSize(-40, 0, stLeft, false);
    EXPECT_FLOAT_EQ(feld.WinRect().X + feld.WinRect().Width, right + 40);
}

TEST_F(Geometrie, EndingAResizeSetsMinimaAndStaysInside)
{
    // A plain click on a new field gives 50 mm x 50 mm, here cut to the inner height of 30 mm.
    TFeldBasis neu(Bereich(), nullptr, 300, 200);
    neu.EndChanging();
    EXPECT_FLOAT_EQ(neu.Width(), 500);
    EXPECT_FLOAT_EQ(neu.Height(), 300);

    // An existing field dragged to 1.5 mm gets 1 mm.
    TDrehbaresFeld schmal(Bereich(), 200, 150, 100, 100);
    schmal.ChangeSize(-85, 0, stRight, false);
    schmal.EndChanging();
    EXPECT_FLOAT_EQ(schmal.Width(), 10);

    // Wider than the inner rectangle: cut to it, and moved back into the paint rectangle.
    TDrehbaresFeld breit(Bereich(), 500, 150, 300, 100);
    breit.ChangeSize(900, 0, stRight, false);
    breit.EndChanging();
    EXPECT_FLOAT_EQ(breit.Width(), 800);
    EXPECT_LE(breit.WinRect().X + breit.WinRect().Width, 1000);
}

TEST_F(Geometrie, EqualSidesStayEqualAndInsideTheInnerRectangle)
{
    TDrehbaresFeld feld(Bereich(), 150, 120, 30, 80);
    feld.SetGleichseitig(true);
    feld.ChangeSize(0, 10, stBottom, false);
    feld.EndChanging();
    EXPECT_FLOAT_EQ(feld.Width(), 90);
    EXPECT_FLOAT_EQ(feld.Height(), 90);

    // The inner rectangle is only 300 high: equal sides are capped together, not raised past it.
    feld.ChangeSize(0, 600, stBottom, false);
    feld.EndChanging();
    EXPECT_FLOAT_EQ(feld.Width(), 300);
    EXPECT_FLOAT_EQ(feld.Height(), 300);
}

TEST_F(Geometrie, RotatedFieldAlignsItsOutline)
{
    TDrehbaresFeld feld(Bereich(), 300, 200, 200, 100);
    feld.PutFldAngle(90);
    feld.RecalcRects();
    EXPECT_NEAR(feld.RotBounds().Width, 100, 1);
    EXPECT_NEAR(feld.RotBounds().Height, 200, 1);
    ASSERT_NE(feld.RotRegion(), nullptr);
    const TGPPointF c = feld.Center();
    EXPECT_TRUE(feld.RotRegion()->PointIsInside(int32_t(c.X), int32_t(c.Y)));
    EXPECT_FALSE(feld.RotRegion()->PointIsInside(int32_t(feld.WinRect().X) + 5, int32_t(c.Y)));

    feld.PutAlignLeft(120);
    EXPECT_NEAR(feld.AlignLeft(), 120, 1);
    EXPECT_NEAR(feld.WinRect().X, 70, 1);

    // The field frame of a page point: the centre maps to the origin.
    const TGPPointF p = feld.ToFieldCoords(feld.Center());
    EXPECT_NEAR(p.X, 0, 1e-3);
    EXPECT_NEAR(p.Y, 0, 1e-3);
}

TEST_F(Geometrie, AutomaticWidthFollowsTheInnerRectangle)
{
    TDrehbaresFeld feld(Bereich(), 300, 200, 200, 100);
    feld.SizeHAuto();
    feld.RecalcRects();
    EXPECT_FLOAT_EQ(feld.Width(), 800);
    feld.SetWidth(100);
    EXPECT_FLOAT_EQ(feld.Width(), 800);
    feld.ChangeSize(-50, 0, stRight, false);
    EXPECT_FALSE(feld.AutoWidth());

    feld.MoveRight(false);
    EXPECT_EQ(feld.RelXPos(), rxpRahmenRechts);
    EXPECT_FLOAT_EQ(feld.PosX(), 0);
}

TEST(Regions, NilRegionsContainNothingAndLeftoversAreCounted)
{
    EXPECT_FALSE(TRegion::PointIsInside(nullptr, 0, 0));
    EXPECT_FALSE(TRegion::RectIsInside(nullptr, TRect(0, 0, 10, 10)));
    const int32_t before = RegionListeCount();
    {
        TRegion r(TRect(0, 0, 10, 10));
        EXPECT_EQ(RegionListeCount(), before + 1);
        EXPECT_TRUE(r.RectIsInside(TRect(5, 5, 20, 20)));
        EXPECT_EQ(r.Bounds().Right, 10);
    }
    EXPECT_EQ(RegionListeCount(), before);
}

namespace {
// Paints its rectangle red, as a field paints its content.
class TRotFeld : public TDrehbaresFeld {
public:
    using TDrehbaresFeld::TDrehbaresFeld;
    void PaintOnBitmap(TMyGraphics* Graphics) override
    {
        TGPSolidBrush red(0xFFFF0000);
        Graphics->FillRectangle(&red, RelRect());
    }
};
} // namespace

TEST_F(Geometrie, CachedRenderingIsCentredOnTheField)
{
    TRotFeld feld(Bereich(), 300, 200, 200, 100);
    feld.RecalcRects();
    feld.CreateBitmap(3, 3); // no picture: the scale stays 1
    ASSERT_NE(feld.ShowBitmap(), nullptr);
    EXPECT_EQ(feld.ShowBitmap()->GetWidth(), 204u);
    EXPECT_EQ(feld.ShowBitmap()->GetHeight(), 104u);
    EXPECT_FLOAT_EQ(feld.BmpRect().X, -102);
    ARGB centre = 0, corner = 0;
    EXPECT_EQ(feld.ShowBitmap()->GetPixel(102, 52, centre), Ok);
    EXPECT_EQ(feld.ShowBitmap()->GetPixel(0, 0, corner), Ok);
    EXPECT_EQ(centre, 0xFFFF0000u);
    EXPECT_EQ(corner >> 24, 0u);
    EXPECT_EQ(feld.Marks(mpTopLeft).Left, -1);
}

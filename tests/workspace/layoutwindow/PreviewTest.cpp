/*
 * Checks how the preview turns a sheet in millimetres into pixels and back, and how the layout
 * window builds scroll bars, rulers and origin-based mouse positions on top of it. The preview
 * tests share a sheet that fits at exactly two pixels per millimetre, so the expected numbers can
 * be worked out by hand. The window tests go through the window's setters and read the results
 * from its embedded preview, rulers and scroll bars. Painting is checked through the OnPaint
 * callback and grabbed images.
 */
#include "workspace/layoutwindow/LayoutWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 200 × 100 mm user sheet in a 408 × 308 pixel control.
struct PreviewFixture : ::testing::Test {
    TPreview preview;
    void SetUp() override
    {
        preview.SetPrinterPage(false);
        preview.PrintScale = 10;
        // The first argument is the height, the second the width: 100 mm high, 200 mm wide.
        preview.SetUserSize(100, 200, 0, 0);
        preview.resize(408, 308);
        preview.show();
    }
};

TEST_F(PreviewFixture, FitsTheSheetWithFourPixelsMarginAndCentresIt)
{
    // Without the margins 400 by 300 pixels remain. The width allows 400 / 200 = 2 pixels per
    // millimetre and the height 300 / 100 = 3; the smaller one counts. The sheet is then 200
    // pixels high, and centring puts its top at (308 - 200) / 2 = 54.
    EXPECT_DOUBLE_EQ(preview.Dx(), 400);
    EXPECT_DOUBLE_EQ(preview.Dy(), 200);
    EXPECT_DOUBLE_EQ(preview.Scale(), 2);
    EXPECT_DOUBLE_EQ(preview.ScaleX(), 2);
    EXPECT_DOUBLE_EQ(preview.ScaleY(), 2);
    EXPECT_EQ(preview.SheetRect(), TRect(4, 54, 404, 254));
}

TEST_F(PreviewFixture, ZoomedSheetIsClippedToTheControl)
{
    preview.SetUserBorderX(10);
    // Four pixels per millimetre make the sheet 800 pixels wide, so centred it starts at (408 -
    // 800) / 2 = -196. SheetRect shows just the visible part, 0 to 408.
    preview.SetZoom(200);
    EXPECT_EQ(preview.SheetRect().Left, 0);
    EXPECT_EQ(preview.SheetRect().Width(), 408);
    // PrintRect starts at the unclipped left (-196) plus the border at 4 pixels per millimetre.
    EXPECT_EQ(preview.PrintRect().Left, -196 + 40);
}

TEST_F(PreviewFixture, MousePixelsBecomeSheetUnits)
{
    // One pixel is half a millimetre at this scale, which is 5 units at a PrintScale of 10.
    EXPECT_EQ(preview.MouseXToMM(preview.SheetRect().Left), 0);
    EXPECT_EQ(preview.MouseXToMM(preview.SheetRect().Left + 1), 5);
    // Halves go to the even neighbour: 1 pixel = 2.5 units at zoom 200.
    preview.SetZoom(200);
    // The exact values are 2.5, 7.5 and 17.5. Rounding halves up would give 3 for the first, and
    // cutting off would give 7 and 17 for the others.
    EXPECT_EQ(preview.PixelsToUnitsX(1), 2);
    EXPECT_EQ(preview.PixelsToUnitsX(3), 8);
    EXPECT_EQ(preview.PixelsToUnitsX(7), 18);
}

TEST_F(PreviewFixture, ClampsZoomAndUserSizeAndViewportResetsBorders)
{
    preview.SetZoom(30);
    EXPECT_EQ(preview.Zoom(), 50);
    preview.SetUserWidth(0);
    EXPECT_EQ(preview.UserWidth(), 1);
    preview.SetUserWidth(-5);
    EXPECT_EQ(preview.UserWidth(), 1);
    preview.SetUserBorderX(5);
    // The sizes round to the nearest whole number, 120.4 to 120 and 80.6 to 81; the offsets are
    // halves and go to the even neighbour, 2.5 to 2 and 3.5 to 4. The border set just before must
    // be gone.
    preview.SetViewport(120.4, 80.6, 2.5, 3.5);
    EXPECT_EQ(preview.UserBorderX(), 0);
    EXPECT_EQ(preview.UserBorderY(), 0);
    EXPECT_EQ(preview.UserWidth(), 120);
    EXPECT_EQ(preview.UserHeight(), 81);
    EXPECT_EQ(preview.UserOffsetX(), 2);
    EXPECT_EQ(preview.UserOffsetY(), 4);
}

TEST(Preview, TinyControlKeepsItsGeometryAndNeverDividesByZero)
{
    QWidget host;
    // The host is the parent and deletes both previews with itself.
    auto* preview = new TPreview(&host);
    preview->SetPrinterPage(false);
    preview->PrintScale = 10;
    preview->SetUserSize(100, 200, 0, 0);
    preview->setGeometry(0, 0, 408, 308);
    host.show();
    // Too narrow or too low for the 4-pixel margins: the previous geometry stays.
    for (const QSize size : {QSize(8, 300), QSize(4, 4), QSize(300, 8), QSize(1, 1)}) {
        preview->resize(size);
        EXPECT_DOUBLE_EQ(preview->ScaleX(), 2) << size.width() << "x" << size.height();
        EXPECT_EQ(preview->MouseXToMM(preview->SheetRect().Left + 1), 5);
        EXPECT_EQ(preview->grab().width(), size.width());
    }
    // This one has never had a usable size, so there is no earlier geometry to keep; 6 pixels
    // minus the margins is negative, and painting must still work.
    auto* fresh = new TPreview(&host);
    fresh->SetPrinterPage(false);
    fresh->setGeometry(0, 0, 6, 6);
    fresh->show();
    EXPECT_EQ(fresh->grab().width(), 6);
}

TEST_F(PreviewFixture, FocusRectDrawnTwiceIsGone)
{
    // The rectangle is given in sheet units and stored in pixels. At 0.2 pixels per unit the
    // corner (100, 50) is 20 and 10 pixels from the sheet's corner at (4, 54), hence (24, 64). A
    // second call with the same rectangle removes the overlay instead of adding another.
    preview.DrawFocusRect(TRect(0, 0, 100, 50));
    ASSERT_EQ(preview.Overlays().size(), 1u);
    EXPECT_EQ(preview.Overlays()[0].Points.at(2), QPointF(24, 64));
    preview.DrawFocusRect(TRect(0, 0, 100, 50));
    EXPECT_TRUE(preview.Overlays().empty());
}

TEST_F(PreviewFixture, PaintRequestedInsidePaintGivesOneMorePaint)
{
    int paints = 0;
    preview.OnPaint = [&](TObject*) {
        // Asks for a repaint during the first paint alone; asking each time would never let the
        // count settle.
        if (++paints == 1)
            preview.PaintBitmap();
    };
    preview.PaintBitmap();
    // The first paint has already run inside the call, while the nested request has not recursed.
    // The grab then brings the second paint.
    EXPECT_EQ(paints, 1);
    preview.grab();
    EXPECT_EQ(paints, 2);
}

TEST_F(PreviewFixture, OnPaintDrawsInSheetUnits)
{
    preview.OnPaint = [&](TObject*) { preview.PaintCanvas()->fillRect(QRectF(0, 0, 1000, 500), Qt::red); };
    const QImage image = preview.grab().toImage();
    // 1000 by 500 units are 200 by 100 pixels from (4, 54). The last red pixel is therefore (203,
    // 153), and (204, 154) is still white sheet.
    EXPECT_EQ(image.pixelColor(10, 60), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(4 + 199, 54 + 99), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(4 + 200, 54 + 100), QColor(Qt::white));
}

// ---------------------------------------------------------------- layout window

struct LayoutWindowFixture : ::testing::Test {
    TLayoutWindow window;
    void SetUp() override
    {
        window.SetPrinterPage(false);
        window.SetPrintScale(10);
        window.SetCentered(false);
        window.resize(500, 400);
        window.show();
        window.SetUserSize(140, 220, 0, 0);
    }
};

TEST_F(LayoutWindowFixture, ZoomIsAtLeastFiftyAndSetOnce)
{
    window.SetZoom(20);
    EXPECT_EQ(window.Zoom(), 50);
    EXPECT_EQ(window.Preview()->Zoom(), 50);
}

TEST(ScrollBar95, PositionNeverPassesTheLastFullPage)
{
    TScrollBar95 bar(Qt::Horizontal);
    bar.SetMax(300);
    bar.SetPageSize(100);
    bar.SetPosition(500);
    // The last position that shows a full page is 300 - 100 + 1 = 201.
    EXPECT_EQ(bar.Position(), 201);
    // Starts at a value the bar cannot report here, so the 0 below proves that the callback ran.
    int32_t reported = -1;
    bar.OnScroll = [&](TObject*, TScrollCode, int32_t& pos) { reported = pos; };
    // With a page larger than the range, 300 - 400 + 1 is negative and the limit becomes 0. The
    // callback already receives the limited position, not the requested 150.
    bar.SetPageSize(400);
    bar.Scroll(scTrack, 150);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(bar.Position(), 0);
}

TEST_F(LayoutWindowFixture, ScrollBarsFollowThePrintableArea)
{
    // At 300 the printable area is wider than the preview, so the bar is enabled; at 50 it fits,
    // and the bar is disabled.
    window.SetZoom(300);
    window.UpdateScrollBars();
    TScrollBar95* h = window.HorzScrollBar();
    EXPECT_EQ(h->Max(), window.Preview()->PrintRect().Width());
    EXPECT_EQ(h->PageSize(), window.Preview()->width());
    EXPECT_TRUE(h->isEnabled());
    EXPECT_EQ(h->SmallChange(), window.Preview()->width() / 10);
    EXPECT_EQ(h->LargeChange(), window.Preview()->width() / 2);
    window.SetZoom(50);
    window.UpdateScrollBars();
    EXPECT_FALSE(h->isEnabled());
}

TEST_F(LayoutWindowFixture, MousePositionsAreMeasuredFromTheOriginAndMarkTheRulers)
{
    // The origin is in millimetres, so 20 becomes 200 units to take off each horizontal position.
    window.OriginX = 20;
    std::vector<std::pair<int32_t, int32_t>> moves;
    window.OnLayoutMouseMove = [&](TObject*, TShiftState, int32_t x, int32_t y) { moves.push_back({x, y}); };
    TPreview* p = window.Preview();
    const QPoint at(p->SheetRect().Left + 70, p->SheetRect().Top + 10);
    QMouseEvent move(QEvent::MouseMove, at, p->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p, &move);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, p->MouseXToMM(at.x()) - 200);
    EXPECT_TRUE(window.HorzRulerMark().has_value());
    // Leaving the preview takes the marks away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p, &leave);
    EXPECT_FALSE(window.HorzRulerMark().has_value());
    EXPECT_FALSE(window.VertRulerMark().has_value());
}

TEST_F(LayoutWindowFixture, RulerStepsAndLayoutRectUseThePrintScale)
{
    EXPECT_EQ(window.HorzRulerSteps().Step, 1);
    // 1000 mm high and 1200 mm wide. At zoom 50 a millimetre is too small for a tick of its own,
    // so the ruler goes to steps of ten.
    window.SetUserSize(1000, 1200, 0, 0);
    window.SetZoom(50);
    EXPECT_EQ(window.HorzRulerSteps().Step, 10);
    // The printable area in tenths of a millimetre: 1200 mm wide is 12000 units.
    EXPECT_TRUE(window.PtInLayoutRect(12000, 10000));
    // The far edges belong to the rectangle: 12000 is inside, one unit more is outside.
    EXPECT_FALSE(window.PtInLayoutRect(12001, 0));
    EXPECT_FALSE(window.PtInLayoutRect(0, 10001));
}

TEST_F(LayoutWindowFixture, HiddenScrollBarsKeepTheirStrips)
{
    const QRect before = window.Preview()->geometry();
    window.SetShowScrollBars(false);
    // Going to another width and back forces a new layout pass with the bars hidden; resizing to
    // the present size would change nothing.
    window.resize(501, 400);
    window.resize(500, 400);
    EXPECT_EQ(window.Preview()->geometry(), before);
}

} // namespace

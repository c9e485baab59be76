/*
 * Checks the shared glyph lists and the image list class behind them. The first tests count the
 * standard lists and look for painted pixels; the others fill a list of 22 pixel cells and draw
 * from it. Results are read as pixels, so alpha, scaling and greying are checked on what is really
 * stored or drawn.
 */
#include "ui/controls/buttons/StdImages.h"

#include "platform/gdiplus/Image.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(StdImages, ListsHoldAGlyphPerKind)
{
    TDMStdImages* images = DMStdImages();
    EXPECT_EQ(images->StdImages16->Count(), 2);
    ASSERT_EQ(images->StdImages22->Count(), 87);
    ASSERT_EQ(images->StdImages32->Count(), 87);
    EXPECT_EQ(DefaultEnabledGlyphs()->Count(), 44);
    EXPECT_EQ(DefaultDisabledGlyphs()->Count(), 44);
    for (int i = 0; i < 87; ++i) {
        const QImage glyph = images->StdImages32->Image(i);
        ASSERT_EQ(glyph.size(), QSize(32, 32));
        int painted = 0;
        // Counts the pixels that are not fully transparent; more than 10 of the 1024 must be
        // painted. Image i belongs to kind i + 1.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                painted += qAlpha(glyph.pixel(x, y)) > 0;
        EXPECT_GT(painted, 10) << "kind " << i + 1 << " has a visible glyph";
    }
}

TEST(StdImages, DrawnGlyphsStandInForMissingThemeIcons)
{
    const QImage glyph = DrawnKindGlyph(bkColor, 22);
    EXPECT_EQ(glyph.size(), QSize(22, 22));
    EXPECT_EQ(glyph.pixelColor(5, 5), QColor(220, 40, 40)) << "the colour glyph is our palette";
}

TEST(MyImageList, AddsOnlyPicturesOfItsSizeUnlessScaled)
{
    TMyImageList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    QImage cell(22, 22, QImage::Format_ARGB32);
    cell.fill(QColor(10, 20, 30, 100));
    TGPBitmap fits(cell);
    EXPECT_EQ(list.AddPngImage(&fits), 0);
    EXPECT_EQ(qAlpha(list.Image(0).pixel(3, 3)), 100) << "alpha kept";
    QImage big(48, 48, QImage::Format_ARGB32);
    big.fill(Qt::blue);
    TGPBitmap large(big);
    EXPECT_EQ(list.AddPngImage(&large), -1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.AddScaled(&large), 1);
    EXPECT_EQ(list.Image(1).size(), QSize(22, 22));
    // One for each of the three add calls above, including the one that returned -1.
    EXPECT_EQ(changes, 3) << "the change fires also for a refused picture";
    // The count can be cut but not raised: 5 leaves the two pictures, 1 drops the second.
    list.SetCount(5);
    EXPECT_EQ(list.Count(), 2);
    list.SetCount(1);
    EXPECT_EQ(list.Count(), 1);
}

TEST(MyImageList, DrawFitsTheCellIntoTheRectangle)
{
    TMyImageList list;
    QImage cell(22, 22, QImage::Format_ARGB32);
    cell.fill(Qt::red);
    list.Add(cell);
    // The largest square in 44 x 30 has sides of 30; centred, it leaves (44 - 30) / 2 = 7 free on
    // the left and ends at 37.
    EXPECT_EQ(list.FittedRect(TRect(0, 0, 44, 30)), TRect(7, 0, 37, 30));
    QImage canvas(44, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        list.Draw(p, TRect(0, 0, 44, 30), 0, false);
    }
    // The cell is pure red, so equal red and green can only come from the grey drawing.
    const QColor inside = canvas.pixelColor(20, 15);
    EXPECT_EQ(inside.red(), inside.green()) << "disabled is grey";
    EXPECT_EQ(canvas.pixelColor(3, 15), QColor(Qt::white)) << "left of the fitted square stays free";
}

/*
 * Builds label regions and pages, writes them through a TWriter, reads the bytes into fresh
 * objects and paints them into small images. TTestLayout supplies pages with one region each and
 * registers itself as the document's layout, so a page needs a living layout around it. Round
 * trips are judged by writing the reread object again and comparing bytes. Painting is judged
 * against a blank image made by the same helper, or by single pixels inside and outside the
 * region.
 */
#include "document/layout/LayoutBasis.h"

#include "../common/StreamBytes.h"
#include "TestLayout.h"
#include "fills/Fuellungen.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

TEST(LayoutBereich, NewRegionDefaultsAndSizes)
{
    TLayoutBereich bereich(0, nullptr, 0, QString(), QStringLiteral("Etikett"));
    EXPECT_FLOAT_EQ(bereich.RandLinks(), 100);
    EXPECT_TRUE(bereich.UseParentFont());
    EXPECT_FALSE(bereich.Fuellung()->DoFill());
    const auto* blend = static_cast<TFillBlending*>(bereich.Fuellung()->FillBG());
    EXPECT_EQ(blend->BlendInfo().Fill(), bfHorz);
    EXPECT_EQ(blend->BlendInfo().Color1(), 0xFF00FFFFu);
    EXPECT_EQ(bereich.DefinedFontInfo()->Name(), "Arial");

    // The trailing true exchanges both pairs of values: 1050 by 410 becomes 410 wide and 1050
    // high, and the margins 30, 20 below become top 30 and left 20.
    bereich.SetDefault(1050, 410, 30, 30, true);
    EXPECT_FLOAT_EQ(bereich.Breite(), 410);
    EXPECT_FLOAT_EQ(bereich.Hoehe(), 1050);
    bereich.SetDefault(1000, 500, 30, 20, true);
    EXPECT_FLOAT_EQ(bereich.RandLinks(), 20);
    EXPECT_FLOAT_EQ(bereich.RandOben(), 30);

    // Without the flag the width comes first. Margins of 100 on both sides leave 1000 - 200 = 800
    // by 500 - 200 = 300.
    bereich.SetDefault(1000, 500, 100, 100);
    const TGPRectF inner = bereich.InnerRect();
    EXPECT_FLOAT_EQ(inner.X, 100);
    EXPECT_FLOAT_EQ(inner.Width, 800);
    EXPECT_FLOAT_EQ(inner.Height, 300);

    // The limit is the region's edge, not its margin: 10 stays although the margin is 100, while
    // -20 and -5 are pulled to 0.
    TGPRectF inside{10, 10, 50, 50};
    bereich.CorrectFieldPos(inside);
    EXPECT_FLOAT_EQ(inside.X, 10);
    TGPRectF outside{-20, -5, 50, 50};
    bereich.CorrectFieldPos(outside);
    EXPECT_FLOAT_EQ(outside.X, 0);
    EXPECT_FLOAT_EQ(outside.Y, 0);
}

TEST(LayoutBereich, PageRecordRoundTripsAndFollowsTheRootsFont)
{
    TTestLayout layout(1);
    TLayoutBasisSeite* seite = layout.GetSeite(0);
    EXPECT_EQ(seite->CurrentFontInfo(), layout.FontInfo());
    TFontInfo eigen(QStringLiteral("Courier New"), 8, 0xFF000000);
    // PutFontInfo stores the font without activating it. The page keeps following the layout's
    // font until UseParentFont is cleared.
    seite->PutFontInfo(&eigen);
    EXPECT_TRUE(seite->UseParentFont());
    seite->SetUseParentFont(false);
    EXPECT_EQ(seite->CurrentFontInfo()->Name(), "Courier New");
    layout.Bereich()->SetFontInfo(&eigen);
    layout.Bereich()->Fuellung()->SetBGColor(0xFF123456);

    const QByteArray bytes = WrittenBytes([&](TWriter* w) { seite->_Write(w); });
    TTestLayout other(1);
    TBytesReader r(bytes);
    other.GetSeite(0)->_Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_FALSE(other.Bereich()->UseParentFont());
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { other.GetSeite(0)->_Write(w); }), bytes);
    ExpectEveryTruncationRefused(bytes, 37, [](TReader* R) { TTestLayout(1).GetSeite(0)->_Read(R); });

    // The point lies far outside the 1000 by 500 region and still has to yield that region.
    EXPECT_EQ(seite->GetBereich(5000, 5000), layout.Bereich());

    // A region record of another size is painted and hit at that size.
    layout.Bereich()->ChangeSize(640, 320);
    const QByteArray kleiner = WrittenBytes([&](TWriter* w) { layout.Bereich()->_Write(w); });
    TLayoutBereich gelesen(0, nullptr, 0, QString(), QString());
    // The size set here differs from the record's, so 640 by 320 can only come from _Read. The
    // point at x 800 would be a hit at the old width of 1000.
    gelesen.ChangeSize(1000, 500);
    TBytesReader k(kleiner);
    gelesen._Read(k.get());
    EXPECT_FLOAT_EQ(gelesen.PaintRect().Width, 640);
    EXPECT_FLOAT_EQ(gelesen.PaintRect().Height, 320);
    EXPECT_FALSE(gelesen.PtIsInBereichRect({800, 100}));

    seite->ChangeSize(300, 200);
    EXPECT_FLOAT_EQ(seite->FillRect().Width, 300);
    EXPECT_FLOAT_EQ(layout.Breite(), 0);
}

TEST(LayoutBereich, OldestRecordHasNoSizePart)
{
    // The hook installed here consumes the closing False, so the scope has to live until _Read is
    // done; otherwise BytesLeft would not be 0.
    TOldPictureScope pictures;
    const QByteArray bytes = WrittenBytes([](TWriter* w) {
        for (int32_t m : {5, 6, 7, 8})
            w->WriteInteger(m);
        w->WriteBoolean(true);
        w->WriteInteger(0x0000FF); // colour record of version 2: two colours and the old fill code
        w->WriteInteger(0x00FF00);
        w->WriteInteger(1);
        w->WriteBoolean(false);
        w->WriteBoolean(true);
        w->WriteString(QStringLiteral("Arial"));
        w->WriteInteger(9);
        w->WriteInteger(0);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        w->WriteBoolean(false); // empty picture
    });
    TLayoutBereich bereich(0, nullptr, 0, QString(), QString());
    TBytesReader r(bytes, 2);
    bereich._Read(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_FLOAT_EQ(bereich.RandUnten(), 8);
    // A new region starts with its fill off, so a fill that is on proves that the old colour
    // values were taken over.
    EXPECT_TRUE(bereich.Fuellung()->DoFill());
    EXPECT_EQ(bereich.Fuellung()->FillBG()->FillType(), ftBlending);
}

TEST(LayoutBereich, BackgroundsMarksAndBleedLinesPaintOnlyWhenOn)
{
    TTestLayout layout(1, 100, 50);
    TLayoutBereich* bereich = layout.Bereich();
    auto paint = [](const std::function<void(TMyGraphics*)>& Paint) {
        // The image is 20 wider and 10 higher than the 100 by 50 region, which leaves a strip
        // where paint outside the region would show, for example at (110, 55).
        QImage img(120, 60, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            // The inner block destroys the graphics object before the image it draws on is handed
            // back.
            TMyGraphics g(&img, false, true);
            Paint(&g);
        }
        return img;
    };
    const QImage blank = paint([](TMyGraphics*) {});

    // The page fill is off: nothing shows through the region, and margins of 0 draw no marks.
    layout.GetSeite(0)->Fuellung()->SetBGColor(0xFF00FF00);
    bereich->SetRandLinks(0);
    bereich->SetRandRechts(0);
    bereich->SetRandOben(0);
    bereich->SetRandUnten(0);
    EXPECT_EQ(paint([&](TMyGraphics* g) { layout.GetSeite(0)->PaintHintergrund(g, bereich); }), blank);
    EXPECT_EQ(paint([&](TMyGraphics* g) { bereich->PaintMarkierungen(g, false, false); }), blank);

    // The region's own fill, switched on, fills its paint rectangle.
    bereich->Fuellung()->SetBGColor(0xFFFF0000);
    bereich->Fuellung()->SetDoFill(true);
    const QImage filled = paint([&](TMyGraphics* g) { layout.GetSeite(0)->PaintHintergrund(g); });
    EXPECT_EQ(filled.pixel(50, 25), qRgb(255, 0, 0));
    EXPECT_EQ(filled.pixel(110, 55), qRgb(255, 255, 255));

    // Bleed lines only while the layout's bleed is on, and only on the region's bleed sides.
    bereich->SetAnschnSeiten(asLinks);
    // The side is already chosen here, but the layout's bleed is still off, so nothing may appear.
    // Once on, a left bleed of 20 puts the line at x 20; x 80 is the mirrored place on the right,
    // which must stay white.
    EXPECT_EQ(paint([&](TMyGraphics* g) { bereich->PaintAnschnitte(g); }), blank);
    layout.SetAnschnitte(true);
    layout.SetAnschnLinks(20);
    const QImage bleed = paint([&](TMyGraphics* g) { bereich->PaintAnschnitte(g); });
    EXPECT_NE(bleed.pixel(20, 25), qRgb(255, 255, 255));
    EXPECT_EQ(bleed.pixel(80, 25), qRgb(255, 255, 255));
}

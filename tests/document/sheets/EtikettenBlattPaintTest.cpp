/*
 * Paints label sheets into images and into PDF files and checks the outlines by pixel. Make turns
 * a table row into a sheet, and Preview paints at one pixel per sheet unit, so sheet coordinates
 * serve directly as pixel positions. The first test sends the same sheet through preview and
 * printer and applies the same check to both. The others call single painters for cut marks,
 * frames, the last-row mark and continuous paper, and probe points just inside and just outside
 * the expected edges.
 */
#include <gtest/gtest.h>

#include "document/sheets/LabelCheck.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/printing/Printer.h"

#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

// Lengths are tenths of a millimetre, like the sheet's own. The defaulted members describe a
// portrait sheet without staggering, so plain rows of the table can stop after VertAbst.
struct TMasse {
    const char* Name;
    TEtikettenTyp Typ;
    float Breite, Hoehe, RandLinks, RandOben;
    int Spalten, Reihen;
    float HorzAbst, VertAbst;
    TEtiVersatz Versatz = etvKein;
    float VersRandL = 0, VersRandO = 0;
    TBlattAusr Ausrichtung = ba_Hoch;
};

std::unique_ptr<TEtikettenBlatt> Make(const TMasse& M)
{
    auto b = std::make_unique<TEtikettenBlatt>();
    b->SetEtikettenTyp(M.Typ);
    b->SetAusrichtung(M.Ausrichtung);
    TEtikettenInfo* e = b->Etikett1();
    e->SetBreite(M.Breite);
    e->SetHoehe(M.Hoehe);
    e->SetRandLinks(M.RandLinks);
    e->SetRandOben(M.RandOben);
    e->SetSpalten(M.Spalten);
    e->SetReihen(M.Reihen);
    e->SetHorzAbst(M.HorzAbst);
    e->SetVertAbst(M.VertAbst);
    e->SetVersatz(M.Versatz);
    e->SetVersRandL(M.VersRandL);
    e->SetVersRandO(M.VersRandO);
    // These two are set for every shape but matter only to some: the inner circle to CDs, the grip
    // hole to folder spines.
    e->SetInnenKreis(410);
    e->SetGriffLoch(600);
    return b;
}

// A preview of the sheet at one pixel per sheet unit.
QImage Preview(const TEtikettenBlatt& Blatt, const std::function<void(TGPGraphics*)>& Paint)
{
    // The picture takes the size after orientation, so a landscape sheet gives a landscape image.
    QImage image(Blatt.AktBlattBreite(), Blatt.AktBlattHoehe(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The graphics object has to be gone before the image is returned, hence the block.
        TGPGraphics g(&image);
        g.SetPageUnit(UnitPixel);
        Paint(&g);
    }
    return image;
}

// The offsets of the staggered rows put the second grid midway in the first: for the circles 160 +
// (400 + 80) / 2 = 400 across and 95 + (400 + 280) / 2 = 435 down. The first row fills the width
// exactly with 3 * 700 = 2100, so its outer lines lie on the sheet's edge.
const TMasse Sheets[] = {
    {"rectangles without gaps", etRechteck1, 700, 423, 0, 4.5f, 3, 7, 0, 0},
    {"rounded", etAbgerundet1, 635, 381, 72.5f, 151.5f, 3, 7, 25, 0},
    {"round", etKreis, 400, 400, 145, 110, 4, 6, 70, 70},
    {"round, rows staggered", etKreis, 400, 400, 160, 95, 4, 8, 80, 280, etvReihen, 400, 435},
    {"oval, columns staggered", etOval, 500, 300, 100, 100, 3, 5, 500, 200, etvSpalte, 600, 350},
    {"CD", etCD, 1170, 1170, 465, 215, 1, 2, 0, 200},
    {"folder spines", etOrdner, 610, 2970, 135, 0, 3, 1, 0, 0},
    {"landscape", etRechteck1, 990, 670, 40, 40, 2, 3, 30, 20, etvKein, 0, 0, ba_Quer},
};

} // namespace

TEST(EtikettenBlattPaint, EveryOutlinePaintsAndPrintsWhereItsDefinitionPutsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TMasse& m : Sheets) {
        const auto blatt = Make(m);
        const QImage preview = Preview(*blatt, [&](TGPGraphics* G) { labelcheck::PaintLabels(G, *blatt); });
        // CheckLabels returns its complaints as a list; comparing with an empty one makes a
        // failure print them.
        EXPECT_EQ(labelcheck::CheckLabels(preview, *blatt, 1, 2), QStringList()) << m.Name << " (preview)";

        TPrinter printer(TPrinterEnumerator{});
        printer.SetScaling(cscMM10);
        // Scale, paper size, orientation and file name are settled before BeginDoc starts the
        // document.
        blatt->SetPageSize(&printer);
        printer.SetOrientation(m.Ausrichtung == ba_Quer ? poLandscape : poPortrait);
        const QString pdf = dir.filePath(QString::fromUtf8(m.Name) + ".pdf");
        printer.SetFileName(pdf);
        printer.BeginDoc();
        {
            // The block ends the graphics object before EndDoc closes the document it paints on.
            TMyGraphics g(&printer, true);
            labelcheck::PaintLabels(&g, *blatt);
        }
        printer.EndDoc();
        const QImage page = labelcheck::RenderPdf(pdf, dir.filePath(QString::fromUtf8(m.Name)));
        // The size and label checks need a picture, so a PDF that could not be rendered ends the
        // test here.
        ASSERT_FALSE(page.isNull()) << m.Name;
        // Going through the PDF may change the page size by up to two pixels; the labels are then
        // checked as in the preview.
        EXPECT_NEAR(page.width(), blatt->AktBlattBreite(), 2) << m.Name;
        EXPECT_EQ(labelcheck::CheckLabels(page, *blatt, 1, 2), QStringList()) << m.Name << " (printed)";
    }
}

TEST(EtikettenBlattPaint, CutMarksOnlyAtCornersOfCornerShapes)
{
    const auto red = [](const QImage& I, int X, int Y) { return labelcheck::IsColour(I.pixel(X, Y), 2); };
    TEtikettenInfo e;
    TEtikettenBlatt blatt;
    // Covers x 200 to 300 and y 200 to 500, so the two leg rules give different lengths.
    const TGPRectF rect{200, 200, 100, 300};
    QImage kreis = Preview(blatt, [&](TGPGraphics* G) { e.PaintSchnittMarken(G, etKreis, rect, 3, aclRed); });
    EXPECT_EQ(kreis.pixel(200, 200), qRgb(255, 255, 255)) << "no marks on circular labels";
    QImage eck = Preview(blatt, [&](TGPGraphics* G) { e.PaintSchnittMarken(G, etRechteck1, rect, 3, aclRed); });
    // Horizontal legs a quarter of 100 long, vertical ones capped at 50.
    EXPECT_TRUE(red(eck, 222, 200));
    // The horizontal leg ends at 200 + 100 / 4 = 225, between the probes at 222 and 230. A quarter
    // of the height would be 75, but the cap ends the vertical leg at 250, between 247 and 256.
    EXPECT_FALSE(red(eck, 230, 200));
    EXPECT_TRUE(red(eck, 200, 247));
    EXPECT_FALSE(red(eck, 200, 256));
    EXPECT_TRUE(red(eck, 299, 478)) << "bottom right corner";
    EXPECT_FALSE(red(eck, 250, 350)) << "nothing inside";

    // Cut lines follow the shape, the CD's hole included.
    QImage cd = Preview(blatt, [&](TGPGraphics* G) {
        e.PaintSchnittLinien(G, etCD, TGPRectF{200, 200, 1170, 1170}, 3, aclRed);
    });
    // The centre is at 200 + 1170 / 2 = 785. The hole's line lies half its diameter of 410 away,
    // thus 205 above the centre.
    EXPECT_TRUE(red(cd, 785, 200));
    EXPECT_TRUE(red(cd, 785, 785 - 205)) << "the centre hole of 41 mm";
    EXPECT_FALSE(red(cd, 785, 785));
}

TEST(EtikettenBlattPaint, LabelFramesClipToTheShape)
{
    TEtikettenBlatt blatt;
    TEtikettenInfo e; // grip hole 60 mm above the bottom edge
    const TGPRectF rect{100, 100, 610, 2000};
    // Frame leaves a clip region behind, and the black fill over the whole sheet then makes it
    // visible: dark pixels lie inside the clip, the others outside.
    const auto fillAfter = [&](const std::function<void(TGPGraphics*)>& Frame) {
        return Preview(blatt, [&](TGPGraphics* G) {
            Frame(G);
            TGPSolidBrush black(0xFF000000u);
            G->FillRectangle(&black, 0.f, 0.f, 2100.f, 2970.f);
        });
    };
    const auto dark = [](const QImage& I, int X, int Y) { return labelcheck::IsColour(I.pixel(X, Y), 0); };
    // Without bleed the clip is the label minus the grip hole (top at 100 + 2000 - 600 - 300).
    const QImage ordner = fillAfter([&](TGPGraphics* G) {
        TGPRectF fill;
        e.PaintFrame(G, etOrdner, 1, 1, 0, false, true, TGPRectF{0, 0, 2100, 2970}, rect, fill);
        // Without bleed the area to fill is the label itself.
        EXPECT_EQ(fill, rect);
    });
    EXPECT_TRUE(dark(ordner, 405, 1000));
    EXPECT_FALSE(dark(ordner, 405, 1350)) << "the grip hole";
    EXPECT_FALSE(dark(ordner, 50, 1000));
    // With a bleed of 3 mm the fill runs 3 mm into the hole and over the outer edge.
    const QImage bleed = fillAfter([&](TGPGraphics* G) {
        TGPRectF fill;
        e.PaintFrame(G, etOrdner, 1, 1, 30, false, true, TGPRectF{0, 0, 2100, 2970}, rect, fill);
    });
    // The left edge moves from 100 to 70, so x 80 is now filled. The edge of the hole moves from
    // 1200 to 1230, which fills y 1220 but leaves 1350 open.
    EXPECT_TRUE(dark(bleed, 80, 1000));
    EXPECT_TRUE(dark(bleed, 405, 1220));
    EXPECT_FALSE(dark(bleed, 405, 1350));

    // The last-row mark: a red cross over a label.
    const QImage mark = Preview(blatt, [&](TGPGraphics* G) { e.PaintLastRowMarked(G, etRechteck1, rect); });
    // The middle of the label, 100 + 610 / 2 and 100 + 2000 / 2, where the arms of the cross meet.
    EXPECT_TRUE(labelcheck::IsColour(mark.pixel(405, 1100), 2));
}

TEST(EtikettenBlattPaint, ContinuousPaperRowsAndTractorHoles)
{
    // Reihen keeps its default of 7 here, yet ten rows are expected, so the painter does not take
    // the row count of continuous paper from it.
    const auto draw = [](float RandLinks) {
        TEtikettenBlatt b;
        b.SetBlattFormat(bfEndlos);
        b.SetBlattHoehe(3200); // a picture tall enough for the last row
        b.Etikett1()->SetRandLinks(RandLinks);
        b.Etikett1()->SetRandOben(100);
        b.Etikett1()->SetHoehe(300);
        b.Etikett1()->SetSpalten(1);
        b.Etikett1()->SetBreite(900);
        return Preview(b, [&](TGPGraphics* G) { b.DrawEtiketten(G); });
    };
    // Probes for the light blue of a tractor hole near the left edge. A left margin of 80 is still
    // too narrow for holes; 81 is enough.
    const auto hole = [](const QImage& I) { return I.pixel(40, 40) == qRgb(0xAD, 0xD8, 0xE6); };
    EXPECT_FALSE(hole(draw(80)));
    const QImage page = draw(81);
    EXPECT_TRUE(hole(page));
    // Rows are 300 high without a gap, so the tenth starts at 100 + 9 * 300 = 2800 and ends at
    // 3100.
    const auto line = [&](int Y) { return qGray(page.pixel(500, Y)) < 200; };
    EXPECT_TRUE(line(100 + 2700)) << "the tenth row";
    EXPECT_TRUE(line(100 + 3000)) << "its bottom edge";
    // The line at 3100 could also be the top of another row, so the label's left edge tells
    // whether an eleventh row follows.
    const auto leftEdge = [&](int Y) { return qGray(page.pixel(81, Y)) < 200; };
    EXPECT_TRUE(leftEdge(100 + 2850)) << "inside the tenth row";
    EXPECT_FALSE(leftEdge(100 + 3050)) << "no eleventh row";
}

TEST(EtikettenBlattPaint, NoUnprintableStripsOnThePdfPrinter)
{
    TPrinter printer(TPrinterEnumerator{});
    printer.SetScaling(cscMM10);
    TEtikettenBlatt blatt;
    const QImage page = Preview(blatt, [&](TGPGraphics* G) { blatt.PaintDruckbereich(G, &printer, false); });
    // Size and format are copied from the page because QImage compares those as well as the
    // pixels.
    QImage white(page.size(), page.format());
    white.fill(Qt::white);
    EXPECT_TRUE(page == white);
}

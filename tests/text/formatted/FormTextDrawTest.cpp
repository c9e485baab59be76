/*
 * Draws formatted texts into a bitmap, or into a PDF through the printer, and checks the pixels or
 * the text that come out. Most tests lay out and draw in one call to DrawText, while the editing
 * tests call FormatText first and then DrawEditText, which uses that layout. Afterwards the test
 * asks the parts and sub-parts for their rectangles and counts pixels of a certain colour there.
 * The colours are chosen so that text, underline, background and outline can be told apart, and
 * most checks are thresholds or small bands, so they don't depend on exact glyph shapes.
 */
#include "text/formatted/FormTextFonts.h"
#include "text/formatted/MyFormText.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "text/formatted/FormTextTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

// A white 600 x 300 bitmap, one world unit per pixel.
struct TCanvas {
    // The bitmap has to be declared before the graphics object, which is built on its address:
    // members are constructed in this order and destroyed in reverse.
    TGPBitmap Bitmap{600, 300, PixelFormat32bppARGB};
    TMyGraphics G{&Bitmap};
    // The checks take darker pixels as drawn, so the bitmap has to start out white.
    TCanvas() { G.Clear(0xFFFFFFFF); }
    QImage Image() const { return Bitmap.ToQImage(); }
};

// Pixels of the rectangle (clipped to the image) that Match.
int Count(const QImage& Img, const QRect& R, const std::function<bool(QRgb)>& Match)
{
    int n = 0;
    // Callers may pass rectangles that reach past the image. If nothing is left, bottom() lies
    // above top() and the count is 0.
    const QRect r = R.intersected(Img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Match(Img.pixel(x, y));
    return n;
}

// Yellow has a grey value of 215, so a yellow background does not count as dark. Pure red comes to
// 87 and does, which is why underlines are looked for with Reddish.
bool Dark(QRgb C) { return qGray(C) < 100; }
bool Reddish(QRgb C) { return qRed(C) > 180 && qGreen(C) < 90 && qBlue(C) < 90; }
// A middle grey whose red and blue are nearly equal, so neither the red underline nor a yellow
// background passes.
bool Silverish(QRgb C) { return qGray(C) > 120 && qGray(C) < 240 && std::abs(qRed(C) - qBlue(C)) < 20; }
bool NotWhite(QRgb C) { return qGray(C) < 250; }

// Layout rectangles are relative to the output rectangle, so a caller that draws at an offset
// passes it as Dx and Dy. The result is widened to whole pixels.
QRect Rect(const TGPRectF& R, float Dx = 0, float Dy = 0)
{
    return QRectF(R.X + Dx, R.Y + Dy, R.Width, R.Height).toAlignedRect();
}

} // namespace

TEST(FormTextDraw, OutputDrawsWhereTheLayoutSaysWithBackgrounds)
{
    TCanvas c;
    TMyFormText t(Arial, 20, false, false);
    t.SetText(QStringLiteral("Hallo Welt\rzweite Zeile"), btjustLeft);
    t.GetPara(0)->BackColor = 0xFFFFFF00;
    TGPRectF out(20, 30, 500, 250);
    t.DrawText(&c.G, out, StringAlignmentNear, false);
    const QImage img = c.Image();

    // Fetched after DrawText, so the rectangles belong to the layout that was just drawn.
    const TMyFormTextParagraph* p0 = t.GetPara(0);
    const TMyFormTextSubPart* hallo = p0->GetPart(0)->GetSubPart(0);
    EXPECT_GT(Count(img, Rect(hallo->TextRect(), 20, 30), Dark), 50);
    // The paragraph background, seen beside the text, and nothing outside the paragraphs.
    const TGPRectF para = p0->ParaRect();
    // A point 5 pixels inside the right edge and 2 below the top of the paragraph. The background
    // must fill the paragraph's whole width, not just the part behind the text.
    EXPECT_EQ(img.pixel(int(para.X + para.Width) + 20 - 5, int(para.Y) + 30 + 2), qRgb(255, 255, 0));
    // The lower edge of the last paragraph, moved by the output rectangle's top of 30. The check
    // below it leaves 2 pixels for smoothed edges.
    const float bottom = 30 + t.GetPara(1)->ParaRect().Y + t.GetPara(1)->ParaRect().Height;
    EXPECT_EQ(Count(img, QRect(0, int(bottom) + 2, 600, 300), NotWhite), 0);
    EXPECT_EQ(Count(img, QRect(0, 0, 600, 29), NotWhite), 0);
}

TEST(FormTextDraw, FarAlignmentPutsTheLastLineOnTheBottomEdge)
{
    TCanvas c;
    TMyFormText t(Arial, 20, false, false);
    t.SetText(QStringLiteral("unten"), btjustLeft);
    t.GetPara(0)->MarginBottom = 40; // outer margins take no part in the alignment
    TGPRectF out(0, 0, 600, 250);
    t.DrawText(&c.G, out, StringAlignmentFar, false);
    const float lh = t.DefaultFont()->LineHeight();
    const QImage img = c.Image();
    // The line must fill the band directly above 250. Were the margin of 40 counted, the text
    // would stand higher and the next check would find it.
    EXPECT_GT(Count(img, QRect(0, int(250 - lh), 600, int(lh)), Dark), 50);
    EXPECT_EQ(Count(img, QRect(0, 0, 600, int(250 - lh) - 1), NotWhite), 0);
    EXPECT_EQ(Count(img, QRect(0, 252, 600, 48), NotWhite), 0);
}

// No text is set at all. The placeholder is expected around the middle of the bitmap, at (300,
// 150), although the alignment asks for the top.
TEST(FormTextDraw, EmptyTextDrawsItsPlaceholderCentred)
{
    TCanvas c;
    TMyFormText t(Arial, 20, false, false);
    TGPRectF out(0, 0, 600, 300);
    t.DrawText(&c.G, out, StringAlignmentNear, true);
    const QImage img = c.Image();
    EXPECT_GT(Count(img, QRect(200, 120, 200, 60), Dark), 50);
    EXPECT_EQ(Count(img, QRect(0, 0, 600, 100), NotWhite), 0);
}

// A value of a variable that runs far below the visible area (a merge value of megabytes is one part) is laid out
// only down to that area: its pieces stop a little below it, and what shows is what a value cut short shows.
TEST(FormTextDraw, ALongVariableValueIsLaidOutOnlyDownToTheVisibleArea)
{
    // Five characters repeated 200000 times, a million in all.
    const QString words = QStringLiteral("Wort ").repeated(200000);
    QImage shown[2];
    int32_t pieces[2] = {};
    // The first pass gives the variable the full value, the second only its first 2000 words,
    // which is still more than the bitmap can show.
    for (int k = 0; k < 2; ++k) {
        TCanvas c;
        TMyFormText t(Arial, 12, false, false);
        t.SetText(QStringLiteral("»Wert«"), btjustLeft);
        const QString value = k == 0 ? words : words.left(5 * 2000);
        t.OnVarRequest = [&](TObject*, const QString&, QString& v) { v = value; };
        // The output rectangle is far higher than the 300 pixels of the bitmap, so the layout has
        // to stop because of the visible area and not because the rectangle is full.
        TGPRectF out(0, 0, 600, 100000);
        t.DrawText(&c.G, out, StringAlignmentNear, true);
        shown[k] = c.Image();
        for (int32_t i = 0; i < t.GetPara(0)->PartsCount(); ++i)
            pieces[k] += t.GetPara(0)->GetPart(i)->SubPartsCount();
    }
    // Laid out in full, the value would need a piece for each of its 200000 words.
    EXPECT_LT(pieces[0], 20000);
    EXPECT_GT(Count(shown[0], QRect(0, 0, 600, 300), [](QRgb p) { return qGray(p) < 128; }), 1000);
    // The pictures must match pixel for pixel, so stopping early may not change anything that
    // shows.
    EXPECT_EQ(shown[0], shown[1]);
}

TEST(FormTextDraw, UnderlinesRunUnderLinesOrWords)
{
    struct TCase {
        const char* Name;
        bool UnderWord;
        bool GapUnderlined;
    } cases[] = {{"continuous", false, true}, {"words only", true, false}};
    for (const auto& k : cases) {
        TCanvas c;
        TMyFormText t(Arial, 30, false, false);
        // Four spaces make the gap wide enough to probe between the words without touching either.
        t.SetText(QStringLiteral("aa    bb"), btjustLeft);
        TMyFormTextPart* part = t.GetPara(0)->GetPart(0);
        part->SetUnderline(mftuBoldLine);
        // Red sets the line apart from the black letters, so a reddish pixel can only come from
        // the underline.
        part->SetUnderColor(0xFFFF0000);
        part->SetUnderWord(k.UnderWord);
        TGPRectF out(0, 0, 600, 300);
        t.DrawText(&c.G, out, StringAlignmentNear, false);
        const QImage img = c.Image();
        const TMyFormTextSubPart* aa = part->GetSubPart(0);
        const TMyFormTextSubPart* bb = part->GetSubPart(part->SubPartsCount() - 1);
        // A band of 20 pixels downwards from the output position, which is where the underline's
        // offset is counted from.
        const int y0 = int(aa->OutPos().Y), y1 = int(aa->OutPos().Y + 20);
        EXPECT_GT(Count(img, QRect(int(aa->TextRect().X) + 2, y0, 4, y1 - y0), Reddish), 0) << k.Name;
        EXPECT_GT(Count(img, QRect(int(bb->TextRect().X) + 2, y0, 4, y1 - y0), Reddish), 0) << k.Name;
        // Starts 8 pixels behind the first word, clear of its own underline.
        const int gapX = int(aa->TextRect().X + aa->Width() + 8);
        EXPECT_EQ(Count(img, QRect(gapX, y0, 4, y1 - y0), Reddish) > 0, k.GapUnderlined) << k.Name;
    }
}

TEST(FormTextDraw, DoubleAndDottedUnderlinesOfAnyStoredKind)
{
    // Runs past both ends of the known kinds, because a stored number can be outside them. Such a
    // value must draw without a line and without failing.
    for (int32_t kind = -2; kind <= 12; ++kind) {
        TCanvas c;
        TMyFormText t(Arial, 30, false, false);
        t.SetText(QStringLiteral("Linie"), btjustLeft);
        t.GetPara(0)->GetPart(0)->SetUnderline(TStoredUnderline::FromRaw(kind)); // out of range draws as no underline
        t.GetPara(0)->GetPart(0)->SetUnderColor(0xFFFF0000);
        TGPRectF out(0, 0, 600, 300);
        t.DrawText(&c.G, out, StringAlignmentNear, false);
        const bool drawn = Count(c.Image(), QRect(0, 0, 600, 300), Reddish) > 0;
        EXPECT_EQ(drawn, kind >= mftuSingle && kind <= mftuBoldDashed) << kind;
    }
}

// The outline depends on the contrast between text and background, not on light text alone: dark
// blue on nearly the same dark blue needs it too. Output for print or preview must not show it.
TEST(FormTextDraw, LightTextGetsASilverOutlineOnlyWhileEditing)
{
    struct TCase {
        const char* Name;
        uint32_t Font, Back;
        bool Edit, Outline;
    } cases[] = {
        {"white on paper, editing", 0xFFFFFFFF, 0, true, true},
        {"white on paper, output", 0xFFFFFFFF, 0, false, false},
        {"black on paper, editing", 0xFF000000, 0, true, false},
        {"dark blue on dark blue, editing", 0xFF000080, 0xFF000070, true, true},
    };
    for (const auto& k : cases) {
        TCanvas c;
        TMyFormText t(Arial, 40, false, false);
        t.SetText(QStringLiteral("OOO"), btjustLeft);
        TMyFormTextPart* part = t.GetPara(0)->GetPart(0);
        part->SetFontColor(k.Font);
        part->SetBackColor(k.Back);
        TGPRectF out(0, 0, 600, 300);
        if (k.Edit) {
            // DrawEditText gets no rectangle, so the text has to be laid out before it is called.
            t.FormatText(out, true, false);
            t.DrawEditText(&c.G);
        } else {
            t.DrawText(&c.G, out, StringAlignmentNear, false);
        }
        const QRect glyphs = Rect(part->GetSubPart(0)->TextRect());
        const int silver = Count(c.Image(), glyphs,
                                 [&](QRgb p) { return Silverish(p) && !(k.Back && qBlue(p) > 100 && qRed(p) < 60); });
        // Up to 20 silver pixels still count as no outline.
        EXPECT_EQ(silver > 20, k.Outline) << k.Name << " " << silver;
    }
}

TEST(FormTextDraw, EditMarksStandAtTheirTerminators)
{
    TCanvas c;
    TMyFormText t(Arial, 20, false, false);
    t.SetText(QStringLiteral("ab cd"), btjustLeft);
    TGPRectF out(0, 0, 500, 300);
    t.FormatText(out, true, false);
    t.DrawEditText(&c.G);
    const QImage img = c.Image();
    const TMyFormTextSubPart* ab = t.GetPara(0)->GetPart(0)->GetSubPart(0);
    const TMyFormTextSubPart* cd = t.GetPara(0)->GetPart(0)->GetSubPart(1);
    // The space mark in the middle of the space, the paragraph mark behind the last piece.
    const QRect space(int(ab->TextRect().X + ab->Width()), int(ab->TextRect().Y), int(ab->SpaceWidth()),
                      int(ab->TextRect().Height));
    EXPECT_GT(Count(img, space, Dark), 0);
    const QRect pilcrow(int(cd->TextRect().X + cd->Width()) + 1, int(cd->TextRect().Y), 30, int(cd->TextRect().Height));
    EXPECT_GT(Count(img, pilcrow, Dark), 10);
    // The right edge of the layout.
    EXPECT_GT(Count(img, QRect(499, 0, 2, 300), Silverish), 100);
}

// Reads the PDF back with pdftotext, which has to be installed: without it the wait below fails
// and so does the test. Finding the sentences shows that the output holds real text and not just
// shapes.
TEST(FormTextDraw, PrintsAsTextThatPdfToTextReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPrinter printer(TPrinterEnumerator{});
    const QString file = dir.filePath("formtext.pdf");
    printer.SetFileName(file);
    printer.SetCanvasScaling(cscMM10);
    printer.BeginDoc();
    {
        // The inner block destroys the graphics object and the text before EndDoc closes the
        // document.
        TMyGraphics g(&printer, false); // world units are tenths of a millimetre
        TMyFormText t(Arial, 12, false, false);
        t.SetText(QStringLiteral("Sehr geehrte »Anrede«,\rdie Lieferung kommt am Montag."), btjustLeft);
        t.GetPara(1)->GetPart(0)->SetUnderline(mftuSingle);
        t.OnVarRequest = [](TObject*, const QString&, QString& v) { v = QStringLiteral("Frau Muster"); };
        // In tenths of a millimetre: 10 mm from the left and the top, 150 mm wide and 60 mm high.
        TGPRectF out(100, 100, 1500, 600);
        t.DrawText(&g, out, StringAlignmentNear, true);
    }
    printer.EndDoc();
    ASSERT_TRUE(QFile::exists(file));
    QProcess p;
    p.start("pdftotext", {file, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Runs of white space, including line breaks, become single spaces, so the comparison does not
    // depend on how the tool breaks lines.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Sehr geehrte Frau Muster,"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("die Lieferung kommt am Montag."))) << text.toStdString();
}

TEST(FormTextDraw, ContinuousUnderlineTakesTheLowestPositionAndChangesColourInPlace)
{
    struct TCase {
        const char* Name;
        uint32_t Second; // underline colour of the second word
    } cases[] = {{"one colour", 0xFFFF0000}, {"colour changes", 0xFF0000FF}};
    for (const auto& k : cases) {
        TCanvas c;
        TMyFormText t(Arial, 10, false, false);
        t.SetText(QStringLiteral("klein gross"), btjustLeft);
        TMyFormTextParagraph* p = t.GetPara(0);
        // The first part gives up the second word and the paragraph end, which the new part takes
        // over. The last part of a paragraph has to carry mfttParaEnd.
        p->GetPart(0)->SetText(QStringLiteral("klein"), mfttSpace);
        auto big = std::make_unique<TMyFormTextPart>(p, mfttParaEnd);
        big->SetText(QStringLiteral("gross"));
        big->SetFontSize(20);
        // The paragraph owns the part from here on, so the test reaches it through GetPart(1) and
        // no longer through big.
        p->AddPart(std::move(big));
        p->GetPart(0)->SetUnderline(mftuSingle);
        p->GetPart(0)->SetUnderColor(0xFFFF0000);
        p->GetPart(1)->SetUnderline(mftuSingle);
        p->GetPart(1)->SetUnderColor(k.Second);
        TGPRectF out(0, 0, 600, 300);
        t.DrawText(&c.G, out, StringAlignmentNear, false);
        const QImage img = c.Image();
        const TMyFormTextSubPart* klein = p->GetPart(0)->GetSubPart(0);
        const TMyFormTextSubPart* gross = p->GetPart(1)->GetSubPart(0);
        const TMyFormTextFont* f20 = p->GetPart(1)->Font();
        const TMyFormTextFont* f10 = p->GetPart(0)->Font();
        // The middle of the line's thickness, so that rounding to a whole pixel still hits it.
        const int y = int(gross->OutPos().Y + f20->UnderlinePos() + f20->UnderlineWidth() / 2);
        // One colour: one line at the large font's position. A new colour ends the first run
        // before the second word, where it still lies at the small font's position.
        const int yFirst =
            k.Second == 0xFFFF0000 ? y : int(klein->OutPos().Y + f10->UnderlinePos() + f10->UnderlineWidth() / 2);
        const int midKlein = int(klein->TextRect().X + klein->Width() / 2);
        EXPECT_TRUE(Reddish(img.pixel(midKlein, yFirst))) << k.Name;
        // The space belongs to the first part, so it is underlined in that part's colour even when
        // the second word has another.
        const int inGap = int(klein->TextRect().X + klein->Width() + klein->SpaceWidth() / 2);
        EXPECT_TRUE(Reddish(img.pixel(inGap, yFirst))) << k.Name;
        const QRgb underBig = img.pixel(int(gross->TextRect().X + gross->Width() / 2), y);
        if (k.Second == 0xFFFF0000)
            EXPECT_TRUE(Reddish(underBig)) << k.Name;
        else
            EXPECT_TRUE(qBlue(underBig) > 180 && qRed(underBig) < 90) << k.Name;
    }
}

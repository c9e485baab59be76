/*
 * Checks the page geometry of TPrinter: sheet sizes, scaling, margins, paper, orientation and page
 * breaks. An empty enumerator leaves the PDF printer selected, so the numbers do not depend on the
 * machine: 600 dots an inch and A4 without margins. Paper measures are in tenths of a millimetre,
 * while margins and page extents follow the current scaling. The last test prints real jobs and
 * counts their pages with pdfinfo.
 */
#include <gtest/gtest.h>

#include "platform/printing/Printer.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The page count pdfinfo reports, or -1 if it does not finish in time or prints no count. As -1
// matches no expected number, a missing tool fails the test.
int PdfPages(const QString& File)
{
    QProcess info;
    info.start("pdfinfo", {File});
    if (!info.waitForFinished(30000))
        return -1;
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// The tolerance holds for each side: 2102 x 2968 is 2 off both ways and still A4, 2103 is 3 off
// and unknown. Only upright measures match, so a sheet has to be looked up by its paper and not by
// its turned extents.
TEST(PrinterPage, FindSheetSizeToleratesTwoTenthsOfAMillimetre)
{
    struct TCase {
        int W, H;
        TSheetSize Expected;
    };
    const TCase cases[] = {
        {2102, 2968, ssDIN_A4},  {2103, 2970, ssUnknown}, {2970, 2100, ssUnknown} /* landscape */,
        {1480, 2100, ssDIN_A5},  {1485, 2100, ssUnknown}, {4200, 5940, ssDIN_A2},
        {3050, 4570, ssDIN_A3P}, {2150, 3050, ssDIN_RA4}, {0, 0, ssUnknown},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindSheetSize(c.W, c.H), c.Expected) << c.W << " x " << c.H;
    EXPECT_EQ(SheetSizeText(ssDIN_SRA2), "DIN SR A2");
    EXPECT_EQ(SheetSizeText(ssUnknown), "unbekannt");
}

// The extents are ten times the scale and ten times the resolution: 254 and 600 give 2540 and
// 6000. If one exceeds 32767 both are halved, which keeps their ratio: 10000 and 96000 become 5000
// and 48000, then 2500 and 24000.
TEST(PrinterPage, MappingExtentsAreHalvedTogetherBeyond32767)
{
    struct TCase {
        int Scale, Resolution, Window, Viewport;
    };
    const TCase cases[] = {
        {254, 600, 2540, 6000},     // tenths of a millimetre
        {2540, 600, 25400, 6000},   // hundredths
        {2540, 4800, 12700, 24000}, // 48000 is too large: both halved once
        {1000, 9600, 2500, 24000},  // halved twice
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MappingExtents(c.Scale, c.Resolution), TSize(c.Window, c.Viewport)) << c.Scale << "/" << c.Resolution;
}

TEST(PrinterPage, ScalingConvertsUnitsAndKeepsTheMarginsOnThePaper)
{
    TPrinter p(TPrinterEnumerator{});
    ASSERT_EQ(p.PrinterName(), PdfPrinterName);
    EXPECT_EQ(p.XResolution(), 600);
    EXPECT_EQ(p.Scaling(), cscDot);
    EXPECT_EQ(p.ScaledValX(600), 600);
    // Set while the unit is still dots; the change of scaling below has to convert the margins,
    // 600 to 254 and 300 to 127.
    p.SetPrintBounds(600, 300, 0, 0);
    p.SetScaling(cscMM10);
    EXPECT_EQ(p.ScaledValX(600), 254);
    EXPECT_EQ(p.MarginLeft, 254) << "600 dots stay 25.4 mm";
    EXPECT_EQ(p.MarginTop, 127);
    EXPECT_EQ(p.PrintRect.Left, 254);
    EXPECT_NEAR(p.DotValX(254), 600, 1e-9);
    // Takes millimetres whatever the scaling is, here with tenths set.
    EXPECT_EQ(p.PosXInPx(25.4), 600);
    // A4 of the PDF printer in tenths of a millimetre, printable to the edges.
    EXPECT_NEAR(p.PageWidth(), 2100, 1);
    EXPECT_NEAR(p.PageHeight(), 2970, 1);
    EXPECT_EQ(p.SheetWidth(), 2100);
    EXPECT_EQ(p.SheetHeight(), 2970);
    EXPECT_EQ(p.LogOffsetBottom(), 0);
    EXPECT_EQ(p.PrintableRect(), TRect(0, 0, 2100, 2970));
    EXPECT_EQ(p.PrintRect.Right, p.PageWidth());
    // The argument is the position of the right edge from the left of the page; the margin is what
    // remains to the page width.
    p.SetPrintRight(2000);
    EXPECT_EQ(p.MarginRight, p.PageWidth() - 2000);
    EXPECT_EQ(p.PrintWidth(), 2000 - 254);
    EXPECT_EQ(p.PrintCenter(), (254 + 2000) / 2);

    // The information context maps the same way.
    HDC dc = p.HandleDC();
    EXPECT_EQ(dc->WindowExt(), TSize(2540, 2540));
    EXPECT_EQ(dc->ViewportExt(), TSize(6000, 6000));
    // 254 * 6000 / 2540 = 600: an inch in tenths of a millimetre becomes an inch in dots.
    EXPECT_EQ(dc->LPtoDP(TPoint(254, 2540)), TPoint(600, 6000));

    p.SetScaling(cscDot);
    EXPECT_EQ(p.MarginLeft, 600);
}

TEST(PrinterPage, PaperSizesAndSheetSizesOfThePdfPrinter)
{
    TPrinter p(TPrinterEnumerator{});
    const TPaperSize* a4 = p.FindPaperSize(DMPAPER_A4);
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->psPaperWidth, 2100);
    EXPECT_EQ(a4->psPaperLength, 2970);
    EXPECT_EQ(a4->psSheetSize, ssDIN_A4);
    // Looking up by measures gives the same entry as by number, not a copy. The pointer is used
    // again further down, after the paper has been changed.
    EXPECT_EQ(p.FindPaperSize(2100, 2970), a4);
    EXPECT_TRUE(std::is_sorted(p.PaperSizes().begin(), p.PaperSizes().end(),
                               [](const auto& A, const auto& B) { return A->psPaperSize < B->psPaperSize; }));
    EXPECT_TRUE(p.SheetSizeAvailable(ssDIN_A5));
    EXPECT_FALSE(p.SheetSizeAvailable(ssDIN_RA4));
    const TPaperSize* letter = p.FindPaperSize(1);
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->psSheetSize, ssUnknown);
    TStringList din;
    p.FillPaperSizes(&din, true);
    TStringList all;
    p.FillPaperSizes(&all, false);
    EXPECT_LT(din.Count(), all.Count());
    // The list carries the paper entries as objects, so the pointer finds the row whatever its
    // text is. With true only papers of a known sheet size are listed, which leaves out Letter.
    EXPECT_EQ(din.IndexOfObject(const_cast<TPaperSize*>(a4)) >= 0, true);
    EXPECT_EQ(din.IndexOfObject(const_cast<TPaperSize*>(letter)), -1);
    EXPECT_EQ(p.BinNames()->Count(), 1);

    // A size the driver does not list becomes a user size.
    p.SetScaling(cscMM10);
    p.ChangePaperSize(1000, 1500);
    EXPECT_EQ(p.PaperSize(), DMPAPER_USER);
    EXPECT_EQ(p.DevMode()->dmPaperLength, 1500);
    EXPECT_EQ(p.DevMode()->dmPaperWidth, 1000);
    EXPECT_EQ(p.SheetSize(), ssUnknown);
    EXPECT_EQ(p.SheetWidth(), 1000) << "the device follows";
    EXPECT_EQ(p.SheetHeight(), 1500);

    p.SetSheetSize(ssDIN_A4);
    EXPECT_EQ(p.PaperSize(), DMPAPER_A4);
    EXPECT_EQ(p.SheetSizeName(), "DIN A4");
    // The driver has no RA4, so its measures are set as a user size; SheetSize() still recognises
    // them.
    p.SetSheetSize(ssDIN_RA4);
    EXPECT_EQ(p.PaperSize(), DMPAPER_USER);
    EXPECT_EQ(p.DevMode()->dmPaperWidth, 2150);
    EXPECT_EQ(p.DevMode()->dmPaperLength, 3050);
    EXPECT_EQ(p.SheetSize(), ssDIN_RA4);
    p.ChangePaperSize(a4->psPaperWidth, a4->psPaperLength);
    EXPECT_EQ(p.PaperSize(), DMPAPER_A4) << "the driver's paper of exactly that size";

    p.SetOrientation(poLandscape);
    EXPECT_EQ(p.Orientation(), poLandscape);
    EXPECT_EQ(p.SheetWidth(), 2970);
    EXPECT_EQ(p.SheetHeight(), 2100);
    // The sheet is now 2970 x 2100, which FindSheetSize alone would call unknown.
    EXPECT_EQ(p.SheetSize(), ssDIN_A4) << "the paper stays A4";
    EXPECT_EQ(p.Capabilities(), TPrinterCapabilities(pcCopies | pcOrientation | pcCollation));
}

// NewPage(false) only notes the break, and the next drawing carries it out. A job that ends before
// that has counted page 2 but leaves one page in the file.
TEST(PrinterPage, DeferredPageBreakCountsOnePageAndEmitsNoEmptyOne)
{
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        bool DrawAfterBreak;
        int Pages;
    };
    for (const TCase c : {TCase{"ohne", false, 1}, TCase{"mit", true, 2}}) {
        TPrinter p(TPrinterEnumerator{});
        const QString file = dir.filePath(QString::fromUtf8(c.Name) + ".pdf");
        p.SetFileName(file);
        p.BeginDoc();
        EXPECT_TRUE(p.PageIsEmpty());
        // Asking for the handle is enough to count as drawing, even if nothing is painted with it.
        p.Canvas()->Handle();
        EXPECT_FALSE(p.PageIsEmpty()) << "taking the canvas is drawing";
        p.NewPage(false);
        p.NewPage(false);
        EXPECT_EQ(p.PageNumber(), 2) << "two breaks without drawing count one page";
        EXPECT_TRUE(p.WantNewPage());
        p.SetScaling(cscMM10);
        EXPECT_EQ(p.Scaling(), cscDot) << "ignored during a job";
        if (c.DrawAfterBreak) {
            // Carries out the pending break.
            p.Canvas()->Handle();
            EXPECT_FALSE(p.WantNewPage());
        }
        p.EndDoc();
        EXPECT_EQ(PdfPages(file), c.Pages) << c.Name;
    }
}

/*
 * Checks TPrinter's choice of printer, its errors and the course of a print job. Fake supplies
 * invented system printers, and an empty enumerator leaves only the PDF printer, so jobs run
 * without a real device. A job goes from SetFileName and SetCanvasScaling through BeginDoc to
 * EndDoc or Abort; calls outside that order raise EPrinter. Results are judged by the files left
 * in a temporary directory and by pdfinfo.
 */
#include <gtest/gtest.h>

#include "platform/printing/Printer.h"

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include <QPainter>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The lambda captures by copy, so the enumerator can be called after the arguments are gone.
TPrinterEnumerator Fake(QList<TSystemPrinter> Printers, QString Default = {})
{
    return [=] { return TSystemPrinters{Printers, Default}; };
}

QStringList Names(TPrinter& P)
{
    QStringList R;
    for (int I = 0; I < P.Printers()->Count(); ++I)
        R << P.Printers()->Get(I);
    return R;
}

} // namespace

TEST(Printer, ListEndsWithThePdfPrinterAndStartsAtTheDefault)
{
    TPrinter P(Fake({{"Laser", true}, {"Fax Büro", true}, {PdfPrinterName, true}}, "Fax Büro"));
    EXPECT_EQ(Names(P), (QStringList{"Laser", "Fax Büro", PdfPrinterName})) << "the PDF printer only once";
    // The default is the second entry. The PDF printer, which the system reports here as well, is
    // not added again at the end.
    EXPECT_EQ(P.PrinterIndex(), 1);

    // No default printer, or one that is not in the list: the PDF printer serves.
    for (const QString& Default : {QString("Weg"), QString()}) {
        TPrinter Unknown(Fake({{"Laser", true}}, Default));
        // Index 1 is the PDF printer, which follows the single system printer "Laser".
        EXPECT_EQ(Unknown.PrinterIndex(), 1) << Default.toStdString();
        EXPECT_EQ(Unknown.PrinterName(), PdfPrinterName);
    }
    TPrinter Case(Fake({{"Laser", true}, {"Tinte", true}}, "TINTE"));
    EXPECT_EQ(Case.PrinterName(), "Tinte") << "default found ignoring case";
    // Moves away from the default first, so that -1 has something to change.
    Case.SetPrinterIndex(0);
    Case.SetPrinterIndex(-1);
    EXPECT_EQ(Case.PrinterName(), "Tinte") << "-1 selects the default printer";

    // Whatever the machine has, the PDF printer is there.
    EXPECT_TRUE(SharedPrinter()->Printers()->IndexOf(PdfPrinterName) >= 0);
    EXPECT_EQ(SharedPrinter(), SharedPrinter());
}

// A fax is known by "fax" anywhere in its name, in capitals or not. "Tinte" is no fax but is
// passed over as well, because its flag is false. If no printer remains, the PDF printer is
// selected and the answer is still true.
TEST(Printer, SelectFirstNonFaxPrinter)
{
    struct TCase {
        QList<TSystemPrinter> Printers;
        QString Expected;
    };
    const TCase Cases[] = {
        {{{"FAX-Zentrale", true}, {"Laser", true}}, "Laser"},
        {{{"Tinte", false}, {"Laserfax", true}, {"Etiketten", true}}, "Etiketten"},
        {{{"Telefax", true}}, PdfPrinterName},
        {{}, PdfPrinterName},
    };
    for (const TCase& C : Cases) {
        TPrinter P(Fake(C.Printers));
        EXPECT_TRUE(SelectFirstNonFaxPrinter(&P));
        EXPECT_EQ(P.PrinterName(), C.Expected);
    }
}

TEST(Printer, DevModeAndInvalidPrinter)
{
    // Two ways to be unusable: the first printer comes without device settings, the second claims
    // to have them but is unknown to the system.
    TPrinter P(Fake({{"Ohne Einstellungen", false}, {"Gibt es nicht 4711", true}}, "Ohne Einstellungen"));
    EXPECT_FALSE(P.HasDevMode());
    for (int Index : {0, 1}) {
        // Selecting an unusable printer succeeds; the error comes only when its device context is
        // asked for.
        P.SetPrinterIndex(Index);
        // Caught by hand instead of with EXPECT_THROW, because the message is checked too.
        try {
            P.HandleDC();
            FAIL() << Index;
        } catch (const EPrinter& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Ausgewählter Drucker ist ungültig"));
        }
    }
    try {
        // Count() is the first index past the end.
        P.SetPrinterIndex(P.Printers()->Count());
        FAIL();
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Druckerindex außerhalb des zulässigen Bereichs"));
    }
    // Page setup needs device settings.
    P.SetPrinterIndex(0);
    try {
        P.Orientation();
        FAIL();
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar"));
    }
    EXPECT_THROW(P.ChangePaperSize(1000, 1500), EPrinter);
    EXPECT_THROW(P.SheetSize(), EPrinter);
    // Unlike the page setup calls above, the questions about duplex give a plain answer without
    // device settings instead of raising.
    EXPECT_EQ(P.Duplex(), pdNoDuplex);
    EXPECT_FALSE(P.CanDuplex());
}

// Outside a job the printer has an information context: it knows resolution and paper but has no
// painter. It is created once, and the canvas uses the same one.
TEST(Printer, PdfPrinterInformationContextAndCanvas)
{
    TPrinter P(TPrinterEnumerator{});
    EXPECT_TRUE(P.HasDevMode());
    HDC DC = P.HandleDC();
    ASSERT_TRUE(DC);
    EXPECT_EQ(DC->Painter(), nullptr) << "measuring only";
    EXPECT_EQ(DC->Caps().Technology, 2);
    EXPECT_GT(P.FLogPixelsX, 0);
    EXPECT_EQ(DC->Caps().LogPixelsX, P.FLogPixelsX);
    // A4 without margins.
    EXPECT_NEAR(DC->Caps().PhysicalWidth * 25.4 / P.FLogPixelsX, 210, 0.5);
    // The printable width equals the paper's, so the PDF printer has no unprintable margin.
    EXPECT_EQ(DC->Caps().HorzRes, DC->Caps().PhysicalWidth);
    EXPECT_EQ(P.HandleDC(), DC) << "kept";
    EXPECT_EQ(P.EnsureCanvas(), P.EnsureCanvas());
    EXPECT_EQ(P.EnsureCanvas()->Handle(), DC);
}

TEST(Printer, JobMistakesRaise)
{
    TPrinter P(TPrinterEnumerator{});
    EXPECT_THROW(P.NewPage(true), EPrinter);
    EXPECT_THROW(P.EndDoc(), EPrinter);
    EXPECT_THROW(P.Abort(), EPrinter);
    EXPECT_THROW(P.BeginDoc(), EPrinter) << "the PDF printer needs a file";
    // The BeginDoc that failed for want of a file name must not leave a job open.
    EXPECT_FALSE(P.Printing());
}

TEST(Printer, PdfJobWithTwoPagesInTenthsOfAMillimetre)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    TPrinter P(TPrinterEnumerator{});
    P.SetFileName(Dir.filePath("zwei.pdf"));
    // Set before BeginDoc, so the job's context already maps tenths of a millimetre.
    P.SetCanvasScaling(cscMM10);
    P.BeginDoc();
    ASSERT_TRUE(P.Printing());
    HDC DC = P.EnsureCanvas()->Handle();
    ASSERT_TRUE(DC->Painter());
    // One logical unit is a tenth of a millimetre.
    const TPoint D = DC->LPtoDP(TPoint(254, 2540));
    // 254 tenths are one inch, thus the dots per inch; 2540 are ten inches.
    EXPECT_EQ(D.X, P.FLogPixelsX);
    EXPECT_EQ(D.Y, P.FLogPixelsX * 10);
    // Neither mistake harms the running job, which goes on to its second page and ends normally.
    EXPECT_THROW(P.BeginDoc(), EPrinter);
    EXPECT_THROW(P.SetPrinterIndex(0), EPrinter);
    // With true the break is made at once: the file has two pages although nothing is drawn after
    // it.
    P.NewPage(true);
    EXPECT_EQ(P.PageNumber(), 2);
    P.EndDoc();
    EXPECT_FALSE(P.Printing());

    QProcess Info;
    Info.start("pdfinfo", {Dir.filePath("zwei.pdf")});
    ASSERT_TRUE(Info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(Info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2")));
}

// After Abort the same object must be ready for another job: not printing, page number 0 and the
// aborted flag cleared. The second job proves it by leaving its file.
TEST(Printer, AbortedJobLeavesThePrinterReady)
{
    QTemporaryDir Dir;
    TPrinter P(TPrinterEnumerator{});
    P.SetFileName(Dir.filePath("weg.pdf"));
    P.BeginDoc();
    P.Abort();
    EXPECT_FALSE(P.Printing());
    EXPECT_FALSE(P.Aborted()) << "the job is over";
    EXPECT_EQ(P.PageNumber(), 0);
    P.SetFileName(Dir.filePath("neu.pdf"));
    P.BeginDoc();
    P.EndDoc();
    EXPECT_FALSE(P.Aborted());
    EXPECT_TRUE(QFile::exists(Dir.filePath("neu.pdf")));
}

// The PDF goes to a temporary file beside the target: an aborted job leaves the old file as it was and
// nothing beside it, a finished one replaces it.
TEST(Printer, AnAbortedPdfJobKeepsTheOldFile)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("alt.pdf");
    {
        // The block closes the file, so its content is on disk before the job starts.
        QFile Old(Name);
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        Old.write("%PDF-1.4 alt");
    }
    TPrinter P(TPrinterEnumerator{});
    P.SetFileName(Name);
    P.BeginDoc();
    // The old file and the temporary one.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 2) << "the job writes beside the old file";
    P.Abort();
    QFile Old(Name);
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    EXPECT_EQ(Old.readAll(), "%PDF-1.4 alt");
    Old.close();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"alt.pdf"});
    // The file name outlasts the aborted job, so it need not be set again.
    P.BeginDoc();
    P.EndDoc();
    ASSERT_TRUE(Old.open(QIODevice::ReadOnly));
    // The end mark of a complete PDF; the old content did not have it.
    EXPECT_TRUE(Old.readAll().trimmed().endsWith("%%EOF"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"alt.pdf"});
}

// The canvas font follows the job's scaling and the printer's resolution and is what the canvas
// draws text with.
TEST(Printer, CanvasFontOnlyDuringAJobInCanvasUnits)
{
    TPrinter P(TPrinterEnumerator{});
    // Without a job there is no canvas font, so setting and asking both raise.
    EXPECT_THROW(P.SetFontSize(12), EPrinter);
    EXPECT_THROW(P.ChangeFont("Arial", 12), EPrinter);
    EXPECT_THROW(P.GetFontHeight(), EPrinter);

    QTemporaryDir Dir;
    P.SetFileName(Dir.filePath("schrift.pdf"));
    P.SetCanvasScaling(cscMM10);
    P.BeginDoc();
    EXPECT_EQ(P.EnsureCanvas()->Font().PixelsPerInch, P.FLogPixelsY);
    P.SetFontSize(12);
    // 12 / 72 inch is 42.3 tenths of a millimetre, cut to 42.
    EXPECT_EQ(P.GetFontHeight(), 42) << "12 points are 4.2 mm";
    // The sign makes no difference to the height.
    P.SetFontSize(-12);
    EXPECT_EQ(P.GetFontHeight(), 42);
    P.EndDoc();

    P.SetCanvasScaling(cscDot);
    P.BeginDoc();
    P.ChangeFont("DejaVu Sans", 12);
    // In dots the height follows the resolution: at 600 an inch, 12 points are 100.
    EXPECT_EQ(P.GetFontHeight(), 12 * P.FLogPixelsY / 72) << "points at the printer's resolution";
    HDC DC = P.EnsureCanvas()->Handle();
    EXPECT_EQ(FaceNameOf(DC->CurrentFont().LogFont()), QString("DejaVu Sans"));
    // In a LOGFONT a negative height means the height of the characters without the leading above
    // them.
    EXPECT_EQ(DC->CurrentFont().LogFont().lfHeight, -P.GetFontHeight());
    P.EndDoc();
}

#include "platform/printing/PrinterSettings.h"

// Minus90 is returned as 270, the same turn counted the other way. Without the keyword, or without
// any PPD, the answer is 90. The second case has line ends of two characters, which must not
// become part of the value.
TEST(PrinterPpd, LandscapeRotationFollowsThePpdKeyword)
{
    EXPECT_EQ(PpdLandscapeRotation("*PPD-Adobe: \"4.3\"\n*LandscapeOrientation: Minus90\n"), 270);
    EXPECT_EQ(PpdLandscapeRotation("*PPD-Adobe: \"4.3\"\r\n*LandscapeOrientation: Plus90\r\n"), 90);
    EXPECT_EQ(PpdLandscapeRotation("*PPD-Adobe: \"4.3\"\n"), 90);
    EXPECT_EQ(PpdLandscapeRotation({}), 90);
    // A queue name cannot reach outside the PPD folder.
    EXPECT_TRUE(ReadQueuePpd(QStringLiteral("../../etc/passwd")).isEmpty());
}

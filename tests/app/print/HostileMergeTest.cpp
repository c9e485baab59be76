// Merge layouts whose data once aborted or froze the program: a barcode »A« whose value holds the reference »B«
// 100,000 times, B a million letters (the code's text was merged twice: 4.2 GB, then an abort); a QR code »A« whose
// value holds a million "»" without a "«" (each mark searched the rest for its close); a text field »A« whose value
// holds "{$x" 100,000 times (each placeholder searched the rest of the text). Each layout is opened as the program
// opens it, with its data file beside it under the relative name the layout gives, its first record shown on the
// label as the record view shows it, and printed through the "PDF-Datei" printer with the print's barcode check.
#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/MergeFamily.h"
#include "common/MergeRecord.h"
#include "common/OpenDocument.h"
#include "common/PaintedLabel.h"
#include "document/fields/FeldBasis.h"
#include "document/fields/Felder.h"
#include "variables/LayoutDienste.h"
#include "variables/Seriendruck.h"
#include "workspace/Hilfslinien.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class HostileMergeTest : public OpenDocumentTest {
protected:
    void SetUp() override
    {
        OpenDocumentTest::SetUp();
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        Vorher = QDir::currentPath();
        // The program runs in the layouts' folder: a data file named without a folder is found there.
        QDir::setCurrent(Dir.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(Vorher);
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.SetEditMode(true);
        sd.Trennen();
        sd.SetFileName(QString());
        sd.SetDefault();
        LayoutDienste = {};
        SeitenHilfen = {};
        OpenDocumentTest::TearDown();
    }

    // Unpacks the layout Name and its data file beside it, opens the layout and attaches the data as the main
    // window does after opening.
    void Open(const QString& Name)
    {
        const QString fixture = FixturePath(QStringLiteral("hostile/") + Name + QStringLiteral(".tgl.gz"));
        const QString layout = GunzipInto(fixture, Dir.path());
        ASSERT_FALSE(layout.isEmpty());
        ASSERT_FALSE(GunzipInto(MergeDataBeside(fixture), Dir.path()).isEmpty());
        ASSERT_TRUE(Datei->LoadLayout(layout)) << Meldungen.join(u'\n').toStdString();
        ASSERT_TRUE(QFileInfo(SeriendruckInfo().FileName()).isRelative());
        QString error;
        ASSERT_TRUE(AttachMergeData(Felder, error)) << error.toStdString();
    }

    // The first record on the label, as the record view shows it.
    void ShowFirstRecord()
    {
        ShowFirstMergeRecord(Felder);
        for (double dpi : {96.0, 300.0}) {
            QImage label;
            EXPECT_NO_THROW(label = PaintedLabel(Layout.get(), dpi)) << dpi << " dpi";
            EXPECT_FALSE(label.isNull()) << dpi << " dpi";
        }
    }

    // The page count of a PDF file as pdfinfo reads it; -1 when it cannot.
    static int PdfPages(const QString& File)
    {
        QProcess proc;
        proc.start(QStringLiteral("pdfinfo"), {File});
        proc.waitForFinished(60000);
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(proc.readAll()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QString Vorher;
};

} // namespace

// The barcodes are refused with the message for data that no symbol holds, in the record view and at the print's
// check, and the label prints; the text field shows its placeholders as the text they are.
TEST_F(HostileMergeTest, MergeLayoutsShowAndPrintTheirFirstRecord)
{
    const struct {
        const char* Name;
        const char* Refusal; // what the barcode check says of record 1; empty: nothing to say
    } cases[] = {
        {"abort-merge-barcode-100000-references-to-1MB-field", "Datensatz 1: Zu viele Zeichen! Max. 160 Zeichen"},
        {"hang-merge-barcode-1000000-unclosed-marks", "Datensatz 1: Code zu lang"},
        {"slow-merge-text-100000-open-variable-placeholders", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(QString::fromLatin1(c.Name));
        if (HasFatalFailure())
            return;
        ShowFirstRecord();
        if (!*c.Refusal) {
            ASSERT_EQ(Felder.Count(), 1);
            EXPECT_TRUE(Felder.GetItems(0)->GetText(0, false).startsWith(QStringLiteral("{$x{$x{$x")));
        }
        const QString pdf = Dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
        QStringList fehlerhaft;
        EXPECT_TRUE(PrintFirstMergeRecord(Layout.get(), pdf, fehlerhaft));
        if (*c.Refusal) {
            ASSERT_EQ(fehlerhaft.size(), 1) << fehlerhaft.join(u'\n').toStdString();
            EXPECT_TRUE(fehlerhaft[0].startsWith(QString::fromUtf8(c.Refusal))) << fehlerhaft[0].toStdString();
        } else {
            EXPECT_TRUE(fehlerhaft.isEmpty()) << fehlerhaft.join(u'\n').toStdString();
        }
        EXPECT_EQ(PdfPages(pdf), 1);
    }
}

// A value of four million characters in a field of two lines: the field shows words of the value, on the
// label and in the printed page, its text laid out around the lines that show.
TEST_F(HostileMergeTest, AValueOfMegabytesShowsAndPrintsInAFieldOfTwoLines)
{
    ASSERT_TRUE(MakeMergeFamilyLayout(TMergeFamily::Value4MBInOneLine, FixturePath(QStringLiteral("hostile")),
                                      Dir.path(), Layout.get(), &Felder));
    const QString name = MergeFamilyName(TMergeFamily::Value4MBInOneLine);
    ASSERT_TRUE(Datei->LoadLayout(Dir.filePath(name + QStringLiteral(".tgl")))) << Meldungen.join(u'\n').toStdString();
    QString error;
    ASSERT_TRUE(AttachMergeData(Felder, error)) << error.toStdString();
    ShowFirstMergeRecord(Felder);
    const QImage label = PaintedLabel(Layout.get(), 300);
    bool ink = false;
    for (int y = 0; y < label.height() && !ink; ++y)
        for (int x = 0; x < label.width() && !ink; ++x)
            ink = label.pixel(x, y) != 0xFFFFFFFFu;
    EXPECT_TRUE(ink);
    const QString pdf = Dir.filePath(name + QStringLiteral(".pdf"));
    QStringList fehlerhaft;
    EXPECT_TRUE(PrintFirstMergeRecord(Layout.get(), pdf, fehlerhaft));
    EXPECT_EQ(PdfPages(pdf), 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Wort Wort"))) << printed.left(300).toStdString();
}

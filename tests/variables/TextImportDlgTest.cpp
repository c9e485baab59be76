#include "variables/TextImportDlg.h"

#include "platform/rtl/Exceptions.h"
#include "variables/Seriendruck.h"

#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/KeySupport.h"
#include "ui/controls/MouseSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class TextImportDlgTest : public ::testing::Test {
protected:
    void TearDown() override { SeriendruckInfo().Trennen(); }
    QString File(const QByteArray& Bytes)
    {
        const QString path = Dir.filePath(QStringLiteral("daten%1.txt").arg(++FCount));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    // Buttons take the click in their middle, radio buttons and check boxes on their indicator.
    static void Click(QWidget* W)
    {
        const bool indicator = qobject_cast<QRadioButton*>(W) || qobject_cast<QCheckBox*>(W);
        MouseClick(W, indicator ? QPoint(6, W->height() / 2) : W->rect().center());
        QApplication::processEvents();
    }
    QTemporaryDir Dir;
    int FCount = 0;
};

} // namespace

// The guess is preselected: kind, separator and quote character, and "&Weiter" is enabled at once.
TEST_F(TextImportDlgTest, PreselectsTheGuessedFormat)
{
    const struct {
        QByteArray Text;
        QRadioButton* TFrmTextImport::*Kind;
        QRadioButton* TFrmTextImport::*Separator;
        QRadioButton* TFrmTextImport::*Quote;
        QChar SeparatorChar;
    } cases[] = {
        {"a;b;c\n1;2;3\n44;5;6666\n", &TFrmTextImport::RBTrennzeichen, &TFrmTextImport::RBSemikolon,
         &TFrmTextImport::RBNichts, u';'},
        {"a,b\n1,2\n333,4\n", &TFrmTextImport::RBTrennzeichen, &TFrmTextImport::RBKomma, &TFrmTextImport::RBNichts,
         u','},
        {"a\tb\n1\t2\n", &TFrmTextImport::RBTrennzeichen, &TFrmTextImport::RBTab, &TFrmTextImport::RBNichts, u'\t'},
        {"Name|Ort\nAnna|Bonn\n", &TFrmTextImport::RBTrennzeichen, &TFrmTextImport::RBAnderes,
         &TFrmTextImport::RBNichts, u'|'},
        {"Name,Ort\n\"Berg, Anna\",Bonn\nBernd,Kiel\n", &TFrmTextImport::RBTrennzeichen, &TFrmTextImport::RBKomma,
         &TFrmTextImport::RBDoppelte, u','},
        // Data lines of equal length with a separator in each are delimited, not fixed width.
        {"Kopf;Zeile\nab;cd\nef;gh\n", &TFrmTextImport::RBTrennzeichen, &TFrmTextImport::RBSemikolon,
         &TFrmTextImport::RBNichts, u';'},
        {"Name      Ort\nAnna      Bonn\nBernd     Kiel\n", &TFrmTextImport::RBFesteBreite, &TFrmTextImport::RBTab,
         &TFrmTextImport::RBNichts, u'\t'},
        // One line: nothing is guessed.
        {"a;b;c\n", nullptr, &TFrmTextImport::RBTab, &TFrmTextImport::RBNichts, u'\t'},
    };
    for (const auto& c : cases) {
        TFrmTextImport wiz(File(c.Text));
        const char* name = c.Text.constData();
        EXPECT_EQ(wiz.RBTrennzeichen->isChecked(), c.Kind == &TFrmTextImport::RBTrennzeichen) << name;
        EXPECT_EQ(wiz.RBFesteBreite->isChecked(), c.Kind == &TFrmTextImport::RBFesteBreite) << name;
        EXPECT_EQ(wiz.BtnWeiter->isEnabled(), c.Kind != nullptr) << name;
        EXPECT_TRUE((wiz.*c.Separator)->isChecked()) << name;
        EXPECT_TRUE((wiz.*c.Quote)->isChecked()) << name;
        EXPECT_EQ(wiz.Separator(), c.SeparatorChar) << name;
        EXPECT_EQ(wiz.Quote(), c.Quote == &TFrmTextImport::RBDoppelte ? QChar(u'"') : QChar()) << name;
    }
}

// Field names in quotes that hold line breaks: the names line is one record, as the data source reads it.
TEST_F(TextImportDlgTest, ReadsAQuotedNamesLineOverSeveralLinesAsOneRecord)
{
    QFile fixture(FixturePath(QStringLiteral("csv/names_three_lines.csv")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    TFrmTextImport wiz(File(fixture.readAll()));
    wiz.show();
    EXPECT_TRUE(wiz.RBSemikolon->isChecked());
    EXPECT_TRUE(wiz.RBDoppelte->isChecked());
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 2);
    const QStringList names = {QStringLiteral("Name\nund\nVorname"), QStringLiteral("Ort"),
                               QStringLiteral("Post-\nleitzahl")};
    EXPECT_EQ(wiz.FieldNames(), names);
    ASSERT_EQ(wiz.SGTrenner->rowCount(), 3);
    EXPECT_EQ(wiz.SGTrenner->item(1, 0)->text(), QStringLiteral("Berg, Anna"));
    EXPECT_EQ(wiz.SGTrenner->item(2, 1)->text(), QStringLiteral("Köln"));
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 3);
    wiz.SetupSource();
    TSeriendruckInfo& sd = SeriendruckInfo();
    ASSERT_EQ(sd.FieldCount(), 3);
    EXPECT_EQ(sd.GetFieldName(2), names[2]);
    ASSERT_EQ(sd.RecordCount(), 2);
    EXPECT_EQ(sd.GetFieldValue(1, 0), QStringLiteral("Ceylan, Deniz"));
    EXPECT_EQ(sd.GetFieldValue(1, 2), QStringLiteral("50667"));
}

// The preview decodes the file as a whole: a damaged byte does not turn its line into Windows-1252.
TEST_F(TextImportDlgTest, ShowsADamagedUtf8LineAsUtf8)
{
    QFile fixture(FixturePath(QStringLiteral("csv/utf8_damaged.csv")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    TFrmTextImport wiz(File(fixture.readAll()));
    EXPECT_EQ(wiz.MMInhalt->toPlainText(), QStringLiteral("Name;Ort\nJürgen;München\nM\uFFFDrz;Köln\nZoe;Säckingen"));
}

// A long file: the wizard shows its first 1,000 lines; finishing loads every record.
TEST_F(TextImportDlgTest, ShowsTheStartOfALongFileAndLoadsAllOfIt)
{
    QByteArray text = "Name;Nr\n";
    for (int i = 1; i <= 1500; ++i)
        text += "Person " + QByteArray::number(i) + ";" + QByteArray::number(i) + "\n";
    TFrmTextImport wiz(File(text));
    wiz.show();
    EXPECT_EQ(wiz.MMInhalt->blockCount(), 1000);
    ASSERT_TRUE(wiz.RBSemikolon->isChecked());
    Click(wiz.BtnWeiter);
    EXPECT_EQ(wiz.SGTrenner->rowCount(), 1000);
    Click(wiz.BtnWeiter);
    wiz.SetupSource();
    TSeriendruckInfo& sd = SeriendruckInfo();
    ASSERT_EQ(sd.RecordCount(), 1500);
    EXPECT_EQ(sd.GetFieldValue(1499, 1), QStringLiteral("1500"));
}

TEST_F(TextImportDlgTest, AnUnreadableFileRaisesBeforeTheWizardOpens)
{
    EXPECT_THROW(TFrmTextImport wiz(Dir.filePath(QStringLiteral("fehlt.csv"))), EFOpenError);
}

TEST_F(TextImportDlgTest, WithoutNamesLineFieldsAreNumberedAndGoingBackDropsTypedNames)
{
    TFrmTextImport wiz(File("x;y\n1;2\n3;4\n55;6\n"));
    wiz.show();
    Click(wiz.CBFeldNamen);
    EXPECT_FALSE(wiz.CBFeldNamen->isChecked());
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 2);
    EXPECT_EQ(wiz.FieldNames(), QStringList({QStringLiteral("Feld-1"), QStringLiteral("Feld-2")}));
    EXPECT_EQ(wiz.SGTrenner->item(1, 0)->text(), QStringLiteral("x")) << "the first line is a record";
    EXPECT_EQ(wiz.BtnWeiter->text(), QStringLiteral("&Weiter"));
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 3);
    EXPECT_EQ(wiz.BtnWeiter->text(), QStringLiteral("&Fertigstellen")) << "the last page finishes the import";
    wiz.EdtFeldname->setFocus();
    wiz.EdtFeldname->selectAll();
    KeyClicks(wiz.EdtFeldname, QStringLiteral("Wert"));
    Click(wiz.BtnZurueck);
    EXPECT_EQ(wiz.Page(), 2);
    EXPECT_EQ(wiz.BtnWeiter->text(), QStringLiteral("&Weiter"));
    EXPECT_EQ(wiz.FieldNames().value(0), QStringLiteral("Feld-1"));
    Click(wiz.BtnZurueck);
    EXPECT_EQ(wiz.Page(), 0);
    EXPECT_FALSE(wiz.BtnZurueck->isEnabled());
}

// Breaks found from the blank columns, one set and one moved by the mouse, one deleted by a double click;
// the fields get their positions and lengths from the breaks.
TEST_F(TextImportDlgTest, FixedWidthBreaksAreFoundSetMovedAndDeletedWithTheMouse)
{
    TFrmTextImport wiz(File("Name      Ort            Tel\n"
                            "Anna      Bonn           0228\n"
                            "Bernd     K\xC3\xB6ln           0221\n"));
    wiz.show();
    ASSERT_TRUE(wiz.RBFesteBreite->isChecked());
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 1);
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 25}));
    QWidget* box = wiz.FixedWidthBox();
    auto at = [&](int32_t Pos) {
        return QPoint(wiz.BoundaryX(Pos), 100);
    };
    // A click between breaks sets a new one.
    MouseClick(box, at(18));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 18, 25}));
    // Dragging 18 towards 25 stops one position before it.
    MousePress(box, at(18));
    MouseMove(box, at(21));
    MouseMove(box, at(25));
    MouseMove(box, at(30));
    MouseRelease(box, at(30));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 21, 25}));
    MousePress(box, at(21));
    MouseMove(box, at(24));
    MouseRelease(box, at(24));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 24, 25}));
    // A double click deletes the break it hit.
    MouseDoubleClick(box, at(24));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 25}));

    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 3);
    EXPECT_EQ(wiz.FieldNames(),
              QStringList({QStringLiteral("Name      "), QStringLiteral("Ort            "), QStringLiteral("Tel")}));
    wiz.SetupSource();
    TSeriendruckInfo& sd = SeriendruckInfo();
    ASSERT_EQ(sd.FieldCount(), 3);
    const int32_t expected[3][2] = {{0, 10}, {10, 15}, {25, 255}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sd.GetFieldInfo(i)->FieldPos(), expected[i][0]) << i;
        EXPECT_EQ(sd.GetFieldInfo(i)->FieldLen(), expected[i][1]) << i;
    }
    EXPECT_EQ(sd.FileKind(), sdfk_Fix);
    ASSERT_EQ(sd.RecordCount(), 2);
    EXPECT_EQ(sd.GetFieldValue(1, 1), QStringLiteral("Köln"));
    EXPECT_EQ(sd.GetFieldValue(1, 2), QStringLiteral("0221"));
}

TEST_F(TextImportDlgTest, ATabFileWithoutQuotesBecomesAnOwnDataFile)
{
    for (const bool quote : {false, true}) {
        TFrmTextImport wiz(File("Name\tOrt\nAnna\tBonn\nBernd\tK\xC3\xB6ln\n"));
        wiz.show();
        Click(wiz.BtnWeiter);
        ASSERT_EQ(wiz.Page(), 2);
        if (quote)
            Click(wiz.RBDoppelte);
        Click(wiz.BtnWeiter);
        Click(wiz.BtnWeiter);
        wiz.SetupSource();
        EXPECT_EQ(SeriendruckInfo().FileType(), quote ? sdft_Text : sdft_Data);
        EXPECT_EQ(SeriendruckInfo().GetFieldValue(1, 1), QStringLiteral("Köln"));
    }
}

// A file removed while the wizard is open: a file read whole still gives its records; of a longer one only the
// start was read, which must not pass for the whole file.
TEST_F(TextImportDlgTest, AFileGoneBeforeFinishingLoadsWhatWasReadOnlyIfThatIsAll)
{
    QByteArray longText = "Name;Nr\n";
    for (int i = 1; i <= 1500; ++i)
        longText += "P;" + QByteArray::number(i) + "\n";
    for (const bool whole : {true, false}) {
        const QString path = File(whole ? QByteArray("Name;Ort\n\"Berg\nAnna\";Bonn\nZoe;Kiel\n") : longText);
        TFrmTextImport wiz(path);
        wiz.show();
        Click(wiz.BtnWeiter);
        Click(wiz.BtnWeiter);
        ASSERT_EQ(wiz.Page(), 3);
        ASSERT_TRUE(QFile::remove(path));
        if (!whole) {
            EXPECT_THROW(wiz.SetupSource(), EFOpenError);
            continue;
        }
        wiz.SetupSource();
        TSeriendruckInfo& sd = SeriendruckInfo();
        ASSERT_EQ(sd.RecordCount(), 2);
        EXPECT_EQ(sd.GetFieldValue(0, 0), QStringLiteral("Berg\nAnna"));
        EXPECT_EQ(sd.GetFieldValue(1, 1), QStringLiteral("Kiel"));
    }
}

namespace {

// Whether Text shows no character of the C0 controls but TAB, no DEL and no C1 control.
bool NoControls(const QString& Text)
{
    return std::none_of(Text.begin(), Text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t') || (u >= 0x7F && u < 0xA0);
    });
}

// Pixels of W's picture darker than mid grey.
int DarkPixels(QWidget* W)
{
    const QImage img = W->grab().toImage();
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    return dark;
}

} // namespace

// A line shows at most 500 characters, a longer one ending in "…", and a control character shows as its
// sign; a TAB stays as it is.
TEST_F(TextImportDlgTest, ShowsLongLinesShortenedAndControlCharactersAsSigns)
{
    TFrmTextImport wiz(File("a\x01" "b\tc\x7F" "d\n" + QByteArray(600, 'x') + "\n"));
    const QStringList lines = wiz.MMInhalt->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("a\u2401b\tc\u2421d"));
    EXPECT_EQ(lines[1], QString(499, u'x') + QChar(0x2026));
}

// A data file of 2 MB of NUL bytes, as found: the first page shows it as signs in a shortened line, and so
// do the grids of the later pages, delimited and fixed width; the field name keeps the characters read.
// (The whole file went into the memo and each NUL was looked for in every font: 4 to 5 seconds.)
TEST_F(TextImportDlgTest, AFileOfNulBytesShowsSignsOnEveryPage)
{
    const QString path = UnpackGzipFixture(QStringLiteral("hostile/slow-import-wizard-2MB-nul-bytes.csv.gz"), Dir.path());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(QFile(path).size(), 2000000);
    TFrmTextImport wiz(path);
    wiz.show();
    const QString memo = wiz.MMInhalt->toPlainText();
    EXPECT_LE(memo.size(), 500);
    EXPECT_TRUE(memo.startsWith(QString(10, QChar(0x2400)))) << qPrintable(memo.left(10));
    EXPECT_TRUE(memo.endsWith(QChar(0x2026)));
    EXPECT_TRUE(NoControls(memo));
    EXPECT_GT(DarkPixels(wiz.MMInhalt->viewport()), 200); // the signs show
    const auto checkGrid = [&](const char* Page) {
        ASSERT_GT(wiz.SGTrenner->rowCount(), 0) << Page;
        for (int r = 0; r < wiz.SGTrenner->rowCount(); ++r)
            for (int c = 0; c < wiz.SGTrenner->columnCount(); ++c) {
                const QString text = wiz.SGTrenner->item(r, c)->text();
                EXPECT_LE(text.size(), 500) << Page;
                EXPECT_TRUE(NoControls(text)) << Page;
            }
        EXPECT_TRUE(wiz.SGTrenner->item(0, 0)->text().startsWith(QChar(0x2400))) << Page;
        EXPECT_GT(DarkPixels(wiz.SGTrenner->viewport()), 100) << Page;
        const QString name = wiz.FieldNames().value(0);
        EXPECT_GT(name.size(), 500) << Page;
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](QChar c) { return c.isNull(); })) << Page;
    };
    Click(wiz.RBTrennzeichen);
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 2);
    checkGrid("delimited");
    Click(wiz.BtnZurueck);
    Click(wiz.RBFesteBreite);
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 1);
    EXPECT_GT(DarkPixels(wiz.FixedWidthBox()), 200);
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 3);
    checkGrid("fixed width");
}

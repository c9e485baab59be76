/*
 * Runs PrintJob against the PDF printer and checks each run twice: in the run's own Protokoll, and
 * in the finished file as pdfinfo, pdftotext and pdftoppm see it. SetUp installs global services,
 * points the shared printer at a file in a temporary directory and builds a layout on a label
 * sheet; TearDown takes these back, because the printer, the hooks and the mail-merge settings
 * outlive a test. Tests of identical labels mostly go through Drucke, which counts labels per
 * sheet; the mail-merge, fill and error tests call PrintJob themselves. Lengths set on sheets and
 * fields are tenths of a millimetre, while sheets, rows and columns in the Protokoll count from 1.
 */
#include "app/print/DruckLauf.h"
#include "AddressPrint.h"

#include "document/fields/Felder.h"
#include "document/layout/LayoutBasis.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "document/layout/LayoutSeite.h"
#include "fields/barcode/FeldStrichcode.h"
#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/text/FeldText.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "variables/AutoText.h"
#include "variables/DruckenDlg.h"
#include "variables/LayoutDienste.h"
#include "variables/Seriendruck.h"
#include "text/effects/TextInfo.h"
#include "workspace/Hilfslinien.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace {

// Asks pdfinfo for the page count. If the tool does not start or its output has no page line, the
// result is -1, which matches no expected count, so the test fails instead of passing by accident.
int PdfPages(const QString& File)
{
    QProcess proc;
    proc.start(QStringLiteral("pdfinfo"), {File});
    proc.waitForFinished();
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(proc.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every test gets its own directory, sheet, field list and layout. The layout holds a pointer to
// Blatt and the global hook returns a pointer to Felder, so neither may be used once the fixture
// is gone.
class DruckLaufTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        // The lambda captures this fixture, so it must be cleared in TearDown; left in place it
        // would point into a destroyed object when the next test starts.
        GlobalFelderHook = [this] { return &Felder; };
        SharedPrinter()->SetPrinterName(PdfPrinterName);
        // With this scaling the Rect values in the Protokoll are tenths of a millimetre, which the
        // fill test relies on when it uses them as pixel coordinates.
        SharedPrinter()->SetScaling(cscMM10);
        // All runs of one test write to this same path, so PdfPages describes the latest run only
        // and has to be called before the next one.
        SharedPrinter()->SetFileName(Pdf);
        Layout = std::make_unique<TTGALayout>();
        // The last-row rule is off unless a test is about it; with it on, rows that reach past the
        // printable area are left out and the counts per sheet would change.
        Layout->SetLetzteReihe(false);
        Layout->SetEtikettenBlatt(&Blatt);
    }
    void TearDown() override
    {
        // What the mail-merge runs set is global: the tests after these start from a program without it.
        PrintFirstRecord = 0;
        PrintLastRecord = -1;
        SeriendruckInfo().SetEditMode(false);
        SeriendruckInfo().Trennen();
        SeriendruckInfo().SetFileName(QString());
        SeriendruckInfo().SetDefault();
        SharedPrinter()->SetFileName(QString());
        // The layout is destroyed before the hook, the services and the label module are taken
        // away, the reverse of the order in which SetUp made them.
        Layout.reset();
        GlobalFelderHook = nullptr;
        LayoutDienste = {};
        SeitenHilfen = {};
        DoneEtikettenModul();
    }
    // Runs identical labels and counts the labels of each sheet.
    std::map<int, int> Drucke(int32_t StartLabel, int32_t Anzahl, int32_t Kopien, TDruckLauf& Lauf)
    {
        // The counts below come from the Protokoll, so logging has to be on before the run starts.
        Lauf.Protokollieren = true;
        Layout->SetEtikett(true);
        Layout->SetAnzKopien(Kopien);
        EXPECT_TRUE(PrintJob(Layout.get(), daGleich, StartLabel, Anzahl, Lauf, {}));
        std::map<int, int> proBlatt;
        // A sheet without a logged label gets no entry, so an empty map means that nothing was
        // printed at all.
        for (const TDruckPlatz& p : Lauf.Protokoll)
            ++proBlatt[p.Blatt];
        return proBlatt;
    }

    QTemporaryDir Dir;
    // Initialised from Dir, which therefore has to be declared before it.
    QString Pdf = Dir.filePath(QStringLiteral("lauf.pdf"));
    TEtikettenBlatt Blatt;
    TFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
};

} // namespace

// The sheet holds 3 × 4 = 12 labels. Starting at 4 leaves 8 places on sheet 1, so 12 labels split
// into 8 and 4, and Protokoll[8] is the first label of sheet 2. Places fill row by row: start 4 is
// row 4 / 3 + 1 = 2, column 4 % 3 + 1 = 2.
TEST_F(DruckLaufTest, StartLabelLeavesTheFirstPositionsOfTheFirstSheetEmpty)
{
    Blatt.Etikett1()->SetSpalten(3);
    Blatt.Etikett1()->SetReihen(4);
    Blatt.Etikett1()->SetBreite(600);
    Blatt.Etikett1()->SetHoehe(600);
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    // The picker's label 5 is the 0-based start 4: the first four positions stay empty.
    const auto proBlatt = Drucke(4, 12, 1, lauf);
    // An ASSERT, because the lines below index into the Protokoll and must not run on a shorter
    // one.
    ASSERT_EQ(lauf.Protokoll.size(), 12u);
    EXPECT_EQ(lauf.Protokoll.front().Reihe, 2);
    EXPECT_EQ(lauf.Protokoll.front().Spalte, 2);
    // Column 2 begins one label width, 600, to the right of the left margin.
    EXPECT_FLOAT_EQ(lauf.Protokoll.front().Rect.X, Blatt.Etikett1()->RandLinks() + 600);
    EXPECT_EQ(proBlatt, (std::map<int, int>{{1, 8}, {2, 4}}));
    EXPECT_EQ(lauf.Protokoll[8].Blatt, 2);
    EXPECT_EQ(lauf.Protokoll[8].Spalte, 1) << "sheet 2 begins at its first position";
    EXPECT_EQ(lauf.Protokoll[8].Reihe, 1);
    EXPECT_EQ(PdfPages(Pdf), 2);
}

// Seven labels in two copies make 14 prints; at 2 × 5 = 10 per sheet that is 10 and 4. The prompt
// and the counter belong to the label, not to the print, so both move 7 times and not 14.
TEST_F(DruckLaufTest, CopiesFillWholeSheetsAndCountersAdvancePerLabel)
{
    Blatt.Etikett1()->SetSpalten(2);
    Blatt.Etikett1()->SetReihen(5);
    for (int i = 0; i < 4; ++i)
        AutoTextSchrittweite[i] = 0;
    // Only counter 0 has a step. From 1 it goes up by 1 for each of the 7 labels and ends at 8;
    // advancing per copy would give 15.
    AutoTextSchrittweite[0] = 1;
    AutoTextAktStand[0] = 1;
    AutoTextEndWert[0] = AutoTextKeinEnde;
    int prompts = 0;
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    // The pre-increment makes the result true at every call, so the run goes on while the calls
    // are counted.
    lauf.OnAbfrage = [&](bool, int32_t, const TEtikettenInfo*) { return ++prompts > 0; };
    const auto proBlatt = Drucke(0, 7, 2, lauf);
    EXPECT_EQ(lauf.Protokoll.size(), 14u);
    EXPECT_EQ(proBlatt, (std::map<int, int>{{1, 10}, {2, 4}}));
    EXPECT_EQ(prompts, 7);
    EXPECT_EQ(AutoTextAktStand[0], 8);
    EXPECT_EQ(lauf.Protokoll[1].Etikett, 1) << "the second copy is still label 1";
    EXPECT_EQ(PdfPages(Pdf), 2);
}

// The full grid has 3 × 4 = 12 places, and the staggered column gives up one, which leaves 11. 22
// labels therefore fill exactly two sheets.
TEST_F(DruckLaufTest, StaggeredCdSheetWithOneFewerPrintsElevenPerSheet)
{
    Blatt.SetEtikettenTyp(etCD);
    TEtikettenInfo* info = Blatt.Etikett1();
    info->SetBreite(500);
    info->SetHoehe(500);
    info->SetSpalten(3);
    info->SetReihen(4);
    info->SetVersatz(etvSpalte);
    info->SetVersWeniger(true);
    info->SetVersRandL(300);
    info->SetVersRandO(400);
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    const auto proBlatt = Drucke(0, 22, 1, lauf);
    EXPECT_EQ(proBlatt, (std::map<int, int>{{1, 11}, {2, 11}}));
    int mitte = 0;
    // The comparison adds 1 for each label in column 2 of sheet 1 and 0 for the rest.
    for (const TDruckPlatz& p : lauf.Protokoll)
        mitte += p.Blatt == 1 && p.Spalte == 2;
    EXPECT_EQ(mitte, 3) << "the middle column lacks its last row";
    EXPECT_EQ(PdfPages(Pdf), 2);

    // The same setting on rectangles prints a straight grid.
    Blatt.SetEtikettenTyp(etRechteck1);
    // Only the sheet type has changed; the stagger settings are still on the label info, and the
    // full 12 places show that they have no effect on this type.
    TDruckLauf gerade(Layout.get(), SharedPrinter());
    EXPECT_EQ(Drucke(0, 12, 1, gerade), (std::map<int, int>{{1, 12}}));
}

TEST_F(DruckLaufTest, RunsThatCouldNeverEndStop)
{
    // No position passes the last-row rule: nothing can be printed, so no page is turned.
    Layout->SetLetzteReihe(true);
    Layout->SetUnbedruckbar(0);
    // The top margin lies 100 beyond the sheet's height, so even the first row starts off the
    // page.
    Blatt.Etikett1()->SetRandOben(float(Blatt.BlattHoehe()) + 100);
    TDruckLauf leer(Layout.get(), SharedPrinter());
    // Drucke also expects PrintJob to return true here: a run with nothing to print is not
    // reported as a failure.
    EXPECT_TRUE(Drucke(0, 5, 1, leer).empty());

    // Copies 0 count as one copy.
    Layout->SetLetzteReihe(false);
    // Brings the rows back onto the page, so that the next run tests the copies alone.
    Blatt.Etikett1()->SetRandOben(50);
    TDruckLauf null(Layout.get(), SharedPrinter());
    EXPECT_EQ(Drucke(0, 3, 0, null), (std::map<int, int>{{1, 3}}));
}

TEST_F(DruckLaufTest, AStartInAnUnprintableRowNeverPrintsAnEmptyPage)
{
    // Eight rows of three, the last reaching past the page: a sheet holds 21 printable labels.
    Layout->SetLetzteReihe(true);
    Blatt.Etikett1()->SetSpalten(3);
    Blatt.Etikett1()->SetReihen(8);
    Blatt.Etikett1()->SetBreite(700);
    Blatt.Etikett1()->SetHoehe(370);
    Blatt.Etikett1()->SetRandOben(300);
    // One flag per place, 0-based and row by row: 3 × 8 = 24. Row 8 is places 21 to 23 and, with
    // rows that touch, runs from 300 + 7 × 370 = 2890 to 3260.
    std::vector<bool> erwartet(24, false);
    erwartet[21] = erwartet[22] = erwartet[23] = true;
    EXPECT_EQ(UnprintableLabels(*Layout), erwartet);

    // Start 18 is the first place of row 7, the last printable row. Places 18 to 20 take three
    // labels, row 8 is passed over, and the other two go to sheet 2.
    TDruckLauf ab19(Layout.get(), SharedPrinter());
    EXPECT_EQ(Drucke(18, 5, 1, ab19), (std::map<int, int>{{1, 3}, {2, 2}})) << "labels 19-21, then 1-2";
    EXPECT_EQ(ab19.Protokoll.front().Reihe, 7);
    EXPECT_EQ(PdfPages(Pdf), 2);

    // A start the printer cannot reach begins a fresh sheet rather than an empty page.
    TDruckLauf ab22(Layout.get(), SharedPrinter());
    // Start 21 is in row 8, where nothing can be printed. The five labels begin at row 1, and that
    // sheet still counts as sheet 1, with no blank page before it.
    EXPECT_EQ(Drucke(21, 5, 1, ab22), (std::map<int, int>{{1, 5}}));
    EXPECT_EQ(ab22.Protokoll.front().Reihe, 1);
    EXPECT_EQ(PdfPages(Pdf), 1);
}

TEST_F(DruckLaufTest, ThePrintJobCarriesItsTitleIntoThePdf)
{
    Blatt.Etikett1()->SetSpalten(2);
    Blatt.Etikett1()->SetReihen(2);
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    // The title has to be set before the run; its umlaut shows that non-ASCII text comes through
    // into the PDF's metadata.
    lauf.Titel = QStringLiteral("Adressen Müller");
    Drucke(0, 1, 1, lauf);
    QProcess proc;
    proc.start(QStringLiteral("pdfinfo"), {Pdf});
    proc.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(proc.readAll()).contains(QRegularExpression(QStringLiteral("Title:\\s+Adressen Müller"))));
}

// Kind 1 has 2 × 7 places and kind 2 only 1 × 3, yet one run fills both. Its 14 labels go beyond
// the smaller grid, so a run that used kind 1's rows or columns for kind 2 would log places
// outside it.
TEST_F(DruckLaufTest, SecondLabelKindStaysInsideItsOwnGrid)
{
    Blatt.SetEtikettenTyp(etRechteck2);
    Blatt.Etikett1()->SetSpalten(2);
    Blatt.Etikett1()->SetReihen(7);
    Blatt.Etikett2()->SetSpalten(1);
    Blatt.Etikett2()->SetReihen(3);
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    Drucke(0, 14, 1, lauf);
    ASSERT_FALSE(lauf.Protokoll.empty());
    EXPECT_EQ(lauf.Protokoll.front().Art, 2) << "kind 2 comes before kind 1 at a position";
    for (const TDruckPlatz& p : lauf.Protokoll)
        if (p.Art == 2) {
            EXPECT_LE(p.Reihe, 3);
            EXPECT_EQ(p.Spalte, 1);
        }
}

// One label per record: the range 2 to 4 of five records prints those three names in record order, and the
// record shown before is current again afterwards.
TEST_F(DruckLaufTest, MailMergePrintsTheRecordsOfItsRangeInOrder)
{
    RegisterFeldText();
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({QStringLiteral("Name")});
    // The buffer is a flat list: the first entry is the column heading, and with one column each
    // further entry is a record, numbered from 0.
    sd.ImportDataBuffer({QStringLiteral("Name"), QStringLiteral("Adler"), QStringLiteral("Becker"),
                         QStringLiteral("Claasen"), QStringLiteral("Dorn"), QStringLiteral("Engel")});
    // Record 4, Engel, lies outside the printed range, so finding it current afterwards proves
    // that the run put it back.
    sd.SetFilteredNo(4);
    sd.SetEditMode(true);
    Blatt.Etikett1()->SetSpalten(1);
    Blatt.Etikett1()->SetReihen(4);
    Blatt.Etikett1()->SetBreite(900);
    Blatt.Etikett1()->SetHoehe(600);
    Layout->SetEtikett(true);
    auto* seite = static_cast<TLayoutSeite*>(Layout->Etikett1());
    auto* feld = new TFeldText(Layout->LayoutEtikett1(), nullptr, 50, 50);
    feld->SetWidth(700);
    feld->SetHeight(200);
    feld->SetSeriendruck(true);
    feld->SetSDText(QStringLiteral("»Name«"));
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(20);
    seite->Layers()->AktLayer()->AddFeld(feld); // also into the field list

    // Both ends are 0-based and inclusive: 1 to 3 are Becker, Claasen and Dorn.
    PrintFirstRecord = 1;
    PrintLastRecord = 3;
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    lauf.Protokollieren = true;
    // Called directly, because Drucke prints identical labels (daGleich) and not records.
    ASSERT_TRUE(PrintJob(Layout.get(), daSeriendruck, 0, 3, lauf, {}));
    EXPECT_EQ(lauf.Protokoll.size(), 3u);
    EXPECT_EQ(sd.FilteredNo(), 4);
    EXPECT_TRUE(sd.EditMode());

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // simplified() turns line breaks and page breaks into single spaces, so the comparison depends
    // on the words and their order, not on the layout of the text.
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_EQ(out, QStringLiteral("Becker Claasen Dorn")) << qPrintable(out);
    // The global field list is emptied while the layout still exists; TearDown destroys the layout
    // afterwards.
    Felder.ClearList();
    sd.Trennen();
}

// 100 address records of a UTF-8 file on a 3 × 8 sheet: five pages, every name at its own label in record order.
TEST_F(DruckLaufTest, MailMergePrintsEachRecordAtItsLabelInRecordOrder)
{
    const QString daten = Dir.filePath(QStringLiteral("adressen.csv"));
    QStringList namen;
    ASSERT_TRUE(WriteHundredAddresses(daten, namen));
    TSeriendruckInfo& sd = SeriendruckInfo();
    // The mail-merge object is shared by the whole program, so the test starts by dropping any
    // source and settings it may still have.
    sd.Trennen();
    sd.SetDefault();
    sd.CreateNewFields({"Name", "Ort"});
    sd.SetFileType(sdft_Text);
    // Separator and quote character have to be set before LoadValues: the 42nd name contains a
    // comma and stays one value only because it is quoted.
    sd.SetSeparator(QLatin1Char(','));
    sd.SetDelimiter(QLatin1Char('"'));
    sd.SetFileName(daten);
    ASSERT_TRUE(sd.LoadValues());
    // The file has 101 lines; the heading line is not a record.
    ASSERT_EQ(sd.FilteredCount(), 100);
    sd.SetFilteredNo(7);
    sd.SetEditMode(true);

    TEtikettenInfo* info = Blatt.Etikett1();
    info->SetBreite(700);
    info->SetHoehe(370);
    info->SetRandLinks(0);
    info->SetRandOben(5);
    info->SetSpalten(3);
    info->SetReihen(8);
    Layout->SetEtikett(true);
    Layout->SetAnzKopien(1);
    auto* feld = new TFeldText(Layout->LayoutEtikett1(), nullptr, 0, 0);
    feld->PutRelXPos(rxpAbsolut);
    feld->PutRelYPos(rypAbsolut);
    feld->SetWidth(600);
    feld->SetHeight(200);
    feld->SetPosX(50);
    feld->SetPosY(40);
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(11);
    // Left and top alignment put the first word at the field's corner, so its expected position
    // does not depend on how wide the name is.
    feld->TextInfo()->SetJustification(btjustLeft);
    feld->TextInfo()->SetAlignmentV(StringAlignmentNear);
    feld->SetSeriendruck(true);
    feld->SetSDText(QStringLiteral("»Name«\r»Ort«"));
    static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(feld);
    Felder.Add(feld);

    PrintFirstRecord = 0;
    PrintLastRecord = 99;
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    // The count passed is 0, and the record range alone decides how many labels come out: 100 at
    // 24 per sheet are four full sheets and one of 4.
    ASSERT_TRUE(PrintJob(Layout.get(), daSeriendruck, 0, 0, lauf, {}));
    EXPECT_EQ(sd.FilteredNo(), 7) << "the record shown before is current again";
    EXPECT_TRUE(sd.EditMode());
    EXPECT_EQ(PdfPages(Pdf), 5);

    // Each name once, on its sheet at its label: labels are filled in record order.
    const std::vector<TPdfWort> woerter = PdfWoerter(Pdf);
    for (int i = 0; i < 100; ++i) {
        std::vector<size_t> treffer;
        // Whole words are compared, so "Müller1" does not also match "Müller13". pdftotext splits
        // at spaces, which leaves the 42nd name as "Größe42," with its comma.
        for (size_t w = 0; w < woerter.size(); ++w)
            if (woerter[w].Text == namen[i] || woerter[w].Text == namen[i] + u',')
                treffer.push_back(w);
        // No match means a lost record, two mean a repeated one; either would also make the index
        // below wrong.
        ASSERT_EQ(treffer.size(), 1u) << qPrintable(namen[i]);
        const TPdfWort& wort = woerter[treffer[0]];
        // For i = 41 the place is 17 on page 1, so column 2 and row 5 from 0. The word is expected
        // at (1400 + 50) / 10 = 145 mm across and (5 + 1850 + 40) / 10 = 189.5 mm down.
        const int position = i % 24;
        EXPECT_EQ(wort.Seite, i / 24) << qPrintable(namen[i]);
        EXPECT_NEAR(wort.X0, (0 + 700 * (position % 3) + 50) / 10.0, 0.5) << qPrintable(namen[i]);
        EXPECT_NEAR(wort.Y0, (5 + 370 * (position / 3) + 40) / 10.0, 0.5) << qPrintable(namen[i]);
        if (i == 41) {
            ASSERT_LT(treffer[0] + 1, woerter.size());
            EXPECT_EQ(woerter[treffer[0] + 1].Text, "Anna") << "the quoted comma stays inside the name";
        }
    }
    sd.Trennen();
    Felder.ClearList();
}

// The label region's fill reaches every printed label, at the label's place, and nothing of it falls
// between or beside the labels.
TEST_F(DruckLaufTest, RegionFillIsPrintedOnEveryLabel)
{
    // With these margins and gaps the labels cover 150 to 750 and 950 to 1550 across, and 150 to
    // 550 and 750 to 1150 down. The white probes further below are chosen from these ranges.
    TEtikettenInfo* info = Blatt.Etikett1();
    info->SetSpalten(2);
    info->SetReihen(2);
    info->SetBreite(600);
    info->SetHoehe(400);
    info->SetRandLinks(150);
    info->SetRandOben(150);
    info->SetHorzAbst(200);
    info->SetVertAbst(200);
    Layout->SetEtikett(true);
    TFillInfo* fill = Layout->LayoutEtikett1()->Fuellung();
    // Opaque red as ARGB, the colour that rot looks for.
    fill->SetBGColor(0xFFFF0000);
    fill->SetDoFill(true);
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    lauf.Protokollieren = true;
    ASSERT_TRUE(PrintJob(Layout.get(), daGleich, 0, 4, lauf, {}));
    ASSERT_EQ(lauf.Protokoll.size(), 4u);

    // One pixel is 0.1 mm.
    const QString png = Dir.filePath(QStringLiteral("seite"));
    QProcess tool;
    // 254 dots per inch are 10 per millimetre. With -singlefile the tool adds just ".png" to the
    // name and no page number, so the path opened below is known.
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), Pdf, png});
    ASSERT_TRUE(tool.waitForFinished());
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Tests for red within limits rather than for the exact value, so small colour differences
    // from rendering do not matter.
    auto rot = [&](int X, int Y) {
        const QRgb p = page.pixel(X, Y);
        return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
    };
    // The printer's origin may sit a few pixels off the page corner: probe with a margin.
    for (const TDruckPlatz& p : lauf.Protokoll) {
        const int x0 = int(p.Rect.X);
        const int y0 = int(p.Rect.Y);
        // The four corners, each 20 pixels inside the 600 × 400 label, and its centre.
        for (const auto& [dx, dy] : {std::pair{20, 20}, {580, 20}, {20, 380}, {580, 380}, {300, 200}})
            EXPECT_TRUE(rot(x0 + dx, y0 + dy)) << "label " << p.Spalte << "/" << p.Reihe << " at +" << dx << ",+" << dy;
    }
    // Beside, between and below the labels the page stays white.
    for (const auto& [x, y] : {std::pair{75, 75}, {75, 350}, {850, 350}, {1550, 350}, {850, 650}, {400, 650},
                               {400, 1250}, {400, 1500}})
        EXPECT_FALSE(rot(x, y)) << "at " << x << "," << y;
}

// Before printing, the run asks every field whether it can print and whether it leaves something out,
// without knowing its kind: a barcode whose data cannot be encoded names the labels, a hazard label
// whose statements find no room names itself with its position, a text field says nothing.
TEST_F(DruckLaufTest, ThePrintRunAsksEachFieldWhetherItCanPrintWhole)
{
    Layout->SetEtikett(true);
    TLayoutBereich* bereich = Layout->LayoutEtikett1();
    auto* code = new TFeldStrichcode(bereich, nullptr, 50, 50);
    code->SetWidth(700);
    code->SetHeight(300);
    code->SetBarcodeType(btEAN13);
    // The last digit is the check digit, and 1 is right for these twelve. The later text ends in
    // 2, which makes the code impossible to encode.
    code->SetText(QStringLiteral("4006381333931"));
    auto* gefahr = new TFeldCLP_GHS(bereich, nullptr, 120, 250);
    gefahr->SetWidth(700);
    gefahr->SetHeight(370);
    gefahr->Werte.Typ = cgtAufteilungB;
    // Twelve statements for a field of 70 × 37 mm, more than it has room for.
    gefahr->Werte.PSaetze = QStringLiteral("[P210] [P233] [P240] [P241] [P242] [P243] [P280] [P303+P361+P353] "
                                           "[P370+P378|Sand] [P403+P235] [P501|Sammelstelle] [P264]");
    // The fields go straight into the global list, which is where both checks find them.
    Felder.Add(new TFeldText(bereich, nullptr, 10, 10));
    Felder.Add(code);
    Felder.Add(gefahr);

    EXPECT_EQ(FehlerhafteCodes(false, 0, -1), QStringList{});
    code->SetText(QStringLiteral("4006381333932"));
    const QStringList codes = FehlerhafteCodes(false, 0, -1);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_TRUE(codes[0].startsWith(QStringLiteral("Alle Etiketten: "))) << codes[0].toStdString();
    // The prefix "Alle Etiketten: " is 16 characters long; what follows must be the field's own
    // error text.
    EXPECT_EQ(codes[0].mid(16), code->DataError());

    EXPECT_FALSE(gefahr->SaetzeVollstaendig());
    // A list of exactly one entry also shows that the text field and the barcode report nothing
    // here. The position 120 / 250 appears in millimetres with a decimal comma.
    EXPECT_EQ(UnvollstaendigeFelder(),
              QStringList{gefahr->FeldName() + QStringLiteral(" (Position: 12,00 / 25,00 mm)")});
    Felder.ClearList();
}

// A label that cannot be drawn in the middle of a run (here the fourth of two sheets' worth) ends the
// run with its own error: the drawing object of the page goes with the run's end, before the job is
// given up, the PDF printer keeps the file it had, and the printer is free for the next run.
TEST_F(DruckLaufTest, AnErrorPartWayEndsTheRunCleanlyAndSendsNothing)
{
    Blatt.Etikett1()->SetSpalten(2);
    Blatt.Etikett1()->SetReihen(2);
    // Puts known content at the target path, so that a run that wrote to it or deleted it would
    // show.
    QFile alt(Pdf);
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("vorher");
    alt.close();
    Layout->SetEtikett(true);
    // The sheet holds four labels. The first pass fails at label 4, while sheet 1 is still being
    // drawn, the second at label 5, the first one after the change to sheet 2.
    for (const bool beimBlattwechsel : {false, true}) {
        int gezeichnet = 0;
        TDruckLauf lauf(Layout.get(), SharedPrinter());
        lauf.OnDrawEtikett = [&](TMyGraphics*, TLayoutBereich*, const TEtikettenInfo*, int32_t, int32_t,
                                 const TGPRectF&, const TGPRectF&) {
            if (++gezeichnet == (beimBlattwechsel ? 5 : 4))
                throw EPrinter(QStringLiteral("Seite lässt sich nicht zeichnen"));
        };
        try {
            PrintJob(Layout.get(), daGleich, 0, 8, lauf, {});
            // Reached only if PrintJob returns normally, which would mean that the error never
            // came out to the caller.
            ADD_FAILURE() << "the run's error was swallowed";
        } catch (const EPrinter& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Seite lässt sich nicht zeichnen"));
        }
        // Checked in each pass, because the next one starts a run on the same shared printer.
        EXPECT_FALSE(SharedPrinter()->Printing());
    }
    QFile danach(Pdf);
    ASSERT_TRUE(danach.open(QIODevice::ReadOnly));
    EXPECT_EQ(danach.readAll(), QByteArray("vorher")) << "a run given up leaves the old file";
    // The pattern would also match a leftover whose name starts with "lauf"; only the target
    // itself may be there.
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("lauf*")}, QDir::Files), QStringList{QStringLiteral("lauf.pdf")})
        << "nor a temporary one";
    // The next run prints.
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    // Four labels fill one sheet, and the single page shows that the old content has now been
    // replaced.
    EXPECT_EQ(Drucke(0, 4, 1, lauf), (std::map<int, int>{{1, 4}}));
    EXPECT_EQ(PdfPages(Pdf), 1);
}

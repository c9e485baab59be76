// A table on a label, as the program prints and saves it: through the PDF printer with its texts and
// lines in place, and through the layout file byte for byte.
#include "fields/table/TGA_FeldTabelle.h"

#include "PdfWords.h"
#include "app/layoutfile/LayoutDatei.h"
#include "app/print/DruckLauf.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/LineInfo.h"
#include "platform/printing/Printer.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Three columns of the new column's fixed width with their gaps need about 63 mm.
constexpr float TabelleX = 20, TabelleY = 30, TabelleW = 660, TabelleH = 250;

// A file that cannot be opened gives an empty array, just as an empty file does, so a caller has
// to rule out empty bytes before comparing two results.
QByteArray DateiBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The words of a one-page PDF with their boxes in tenths of a millimetre.
std::map<QString, QRectF> PdfWorte(const QString& Pdf)
{
    // PDF boxes come in points of 1/72 inch and an inch has 254 tenths of a millimetre, so a box
    // edge at 72 points ends up at 254.
    constexpr double zehntel = 254.0 / 72;
    std::map<QString, QRectF> worte;
    // A word that occurs twice keeps only its first box, because emplace does not overwrite. The
    // texts looked up by the tests must therefore be unique on the page.
    for (const auto& [text, box] : PdfWordBoxes(Pdf))
        worte.emplace(text, QRectF(box.topLeft() * zehntel, box.bottomRight() * zehntel));
    return worte;
}

// The PDF's page at 254 dots per inch: one pixel per tenth of a millimetre.
QImage PdfSeite(const QString& Pdf, const QString& Dir)
{
    QProcess proc;
    const QString basis = Dir + QStringLiteral("/seite");
    proc.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"), QStringLiteral("-singlefile"), Pdf, basis});
    // A pdftoppm that cannot be started or takes over a minute gives a null image. A run that
    // wrote no picture does too, as loading the PNG then fails, so callers check isNull.
    if (!proc.waitForFinished(60000))
        return {};
    return QImage(basis + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The thresholds leave room for softened edges. White fails both tests because its green and blue
// are 255.
bool Rot(QRgb P) { return qRed(P) > 180 && qGreen(P) < 90 && qBlue(P) < 90; }
bool Schwarz(QRgb P) { return qRed(P) < 80 && qGreen(P) < 80 && qBlue(P) < 80; }

// The middles of the runs of pixels that pass Test along row Y (or column X when Spalte).
std::vector<double> Laeufe(const QImage& Bild, int32_t Fest, bool Spalte, bool (*Test)(QRgb))
{
    std::vector<double> mitten;
    const int32_t n = Spalte ? Bild.height() : Bild.width();
    // The loop header does not advance i: a pixel that fails moves it by one, a run moves it to
    // the first pixel behind its end.
    for (int32_t i = 0; i < n;) {
        const auto an = [&](int32_t k) { return Test(Spalte ? Bild.pixel(Fest, k) : Bild.pixel(k, Fest)); };
        if (!an(i)) {
            ++i;
            continue;
        }
        int32_t e = i;
        while (e < n && an(e))
            ++e;
        // e is one past the run, so pixels 10 to 14 give (10 + 15 - 1) / 2 = 12, and an even run
        // of 10 to 13 gives 11.5.
        mitten.push_back((i + e - 1) / 2.0);
        i = e;
    }
    return mitten;
}

// Each test starts with a 700 by 370 label that carries one table of three columns and two rows.
// Printer output and layout file both go into a temporary directory of the test's own.
class TablePrintFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        RegisterFeldTabelle();
        // The hook captures this fixture, so TearDown has to clear it before the fixture goes
        // away.
        GlobalFelderHook = [this] { return &Felder; };
        SharedPrinter()->SetPrinterName(PdfPrinterName);
        SharedPrinter()->SetScaling(cscMM10);
        SharedPrinter()->SetFileName(Pdf);
        Blatt.SetEtikettenTyp(etRechteck1);
        Blatt.Etikett1()->SetBreite(700);
        Blatt.Etikett1()->SetHoehe(370);
        Layout = std::make_unique<TTGALayout>();
        Layout->SetLetzteReihe(false);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
        Layout->SetDrucker(PdfPrinterName);
        Datei = std::make_unique<TLayoutDatei>(Layout.get(), &Felder);
        // Messages are collected instead of shown, so a test can demand that there were none and
        // print them when a load fails.
        Datei->OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
            Meldungen << Titel + u'|' + Zeilen.join(u'|');
        };
        Datei->OnSaveDialog = [this](const QString&) { return Tgl; };

        Tabelle = new TTGA_FeldTabelle(Layout->LayoutEtikett1(), nullptr, TabelleX, TabelleY);
        Tabelle->SetWidth(TabelleW);
        Tabelle->SetHeight(TabelleH);
        Tabelle->SetUseParentFont(false);
        Tabelle->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        Tabelle->DefinedFontInfo()->SetSize(10);
        // With the automatic height off, each row is 60 high whatever the font; the print test
        // calculates the distance of the rows from this number.
        Tabelle->SetInhHoeheAuto(false);
        Tabelle->SetInhHoeheFix(60);
        *Tabelle->HorzAussen() = {true, 5, 0xFF000000, DashStyleSolid};
        *Tabelle->VertAussen() = {true, 5, 0xFF000000, DashStyleSolid};
        *Tabelle->VertTrenn() = {true, 5, 0xFFFF0000, DashStyleSolid};
        // Without horizontal separators a scan down the page meets no lines between the rows, only
        // the outer ones.
        Tabelle->HorzTrenn()->tliZeige = false;
        // A new table already has one column, so two more make the three that the titles and
        // contents below fill.
        Tabelle->AddSpalte();
        Tabelle->AddSpalte();
        const char* titel[] = {"Artikel", "Preis", "Lager"};
        for (int32_t c = 0; c < 3; ++c)
            Tabelle->GetSpalte(c)->SetTitel(QString::fromLatin1(titel[c]));
        // Each inner list is a column, not a row: "Süd" is column 2, row 1, counted from 0.
        Tabelle->SetInhalte(2, {{"Schrauben", "Muttern"}, {"12,50", "3,20"}, {"Nord", "Süd"}});
        static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(Tabelle);
    }
    void TearDown() override
    {
        // The layout file object was given pointers to the layout and the field list, so it goes
        // first. The fields are cleared while the layout they sit on still exists, and the global
        // hooks and the module follow last.
        Datei.reset();
        Felder.ClearList();
        Layout.reset();
        GlobalFelderHook = nullptr;
        LayoutDienste = {};
        SeitenHilfen = {};
        DoneEtikettenModul();
    }

    // Dir has to be declared before Pdf and Tgl, because their initialisers ask it for their
    // paths.
    QTemporaryDir Dir;
    QString Pdf = Dir.filePath(QStringLiteral("tabelle.pdf"));
    QString Tgl = Dir.filePath(QStringLiteral("Tabelle.tgl"));
    TEtikettenBlatt Blatt;
    TTGAFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
    std::unique_ptr<TLayoutDatei> Datei;
    TTGA_FeldTabelle* Tabelle = nullptr;
    QStringList Meldungen;
};

} // namespace

TEST_F(TablePrintFileTest, PrintsItsTextsInTheirCellsAndItsLinesBetweenThem)
{
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    // Logging must be on before the job runs; the label's rectangle on the page is taken from the
    // log's single entry.
    lauf.Protokollieren = true;
    ASSERT_TRUE(PrintJob(Layout.get(), daGleich, 0, 1, lauf, {}));
    ASSERT_EQ(lauf.Protokoll.size(), 1u);
    const TGPRectF eti = lauf.Protokoll[0].Rect;
    // The table's position counts from the label's corner, so the label's place on the page is
    // added to compare it with the PDF's words.
    const QRectF feld(eti.X + TabelleX, eti.Y + TabelleY, TabelleW, TabelleH);

    const auto worte = PdfWorte(Pdf);
    const auto box = [&](const char* Text) {
        const auto it = worte.find(QString::fromUtf8(Text));
        return it == worte.end() ? QRectF() : it->second;
    };
    const char* const spalten[3][3] = {
        {"Artikel", "Schrauben", "Muttern"}, {"Preis", "12,50", "3,20"}, {"Lager", "Nord", "Süd"}};
    for (const auto& spalte : spalten)
        for (const char* text : spalte) {
            // A word that was not found has a null box. Stopping here keeps the comparisons below
            // from working on such boxes.
            ASSERT_FALSE(box(text).isNull()) << text << " is not in the PDF";
            EXPECT_TRUE(feld.contains(box(text))) << text << " lies outside the field";
        }
    // Each column's texts start together, rows keep their order and the columns theirs.
    for (const auto& spalte : spalten) {
        EXPECT_NEAR(box(spalte[1]).left(), box(spalte[0]).left(), 2) << spalte[0];
        EXPECT_NEAR(box(spalte[2]).left(), box(spalte[0]).left(), 2) << spalte[0];
        EXPECT_LT(box(spalte[0]).bottom(), box(spalte[1]).top());
        // The middles of two rows lie one row height plus one gap apart, with 3 tenths of a
        // millimetre allowed for differing letter heights and rounding.
        EXPECT_NEAR(box(spalte[2]).center().y() - box(spalte[1]).center().y(), 60 + Tabelle->VertAbstand(), 3)
            << "fixed row height and the gap between rows";
    }
    EXPECT_LT(box("Schrauben").right(), box("12,50").left());
    EXPECT_LT(box("12,50").right(), box("Nord").left());

    // The red separators stand between the columns' texts; the black outer lines at the field's edges.
    const QImage seite = PdfSeite(Pdf, Dir.path());
    ASSERT_FALSE(seite.isNull());
    // One pixel is a tenth of a millimetre, so a coordinate from the word boxes serves directly as
    // a pixel row.
    const int32_t zeile = int32_t(box("Schrauben").center().y());
    const auto rot = Laeufe(seite, zeile, false, Rot);
    ASSERT_EQ(rot.size(), 2u);
    EXPECT_GT(rot[0], box("Schrauben").right());
    EXPECT_LT(rot[0], box("12,50").left());
    EXPECT_GT(rot[1], box("12,50").right());
    EXPECT_LT(rot[1], box("Nord").left());
    // Of the black lines along the row, those inside the field are the table's outer lines.
    std::vector<double> aussen;
    // The scan also meets the strokes of the letters and whatever is black outside the table. Only
    // runs inside the field, give or take 3, and left of the first or right of the last text are
    // kept.
    for (double x : Laeufe(seite, zeile, false, Schwarz))
        if (x >= feld.left() - 3 && x <= feld.right() + 3 && (x < box("Schrauben").left() || x > box("Nord").right()))
            aussen.push_back(x);
    ASSERT_EQ(aussen.size(), 2u) << [&] {
        QString alle = QStringLiteral("field %1..%2, runs:").arg(feld.left()).arg(feld.right());
        for (double x : Laeufe(seite, zeile, false, Schwarz))
            alle += QStringLiteral(" %1").arg(x);
        return alle.toStdString();
    }();
    EXPECT_LT(aussen[0], box("Schrauben").left());
    EXPECT_GT(aussen[1], box("Nord").right());
    // This column lies 20 pixels right of the first separator, so it cannot run along the red
    // line. At least two runs are asked for, not exactly two, as text in its way would add more.
    const auto schwarzLaengs = Laeufe(seite, int32_t(rot[0]) + 20, true, Schwarz);
    ASSERT_GE(schwarzLaengs.size(), 2u);
    EXPECT_GE(schwarzLaengs.front(), feld.top() - 3);
    EXPECT_LT(schwarzLaengs.front(), box("Artikel").top());
}

TEST_F(TablePrintFileTest, LayoutWithATableReopensByteIdentical)
{
    ASSERT_TRUE(Datei->SaveLayout(false));
    const QByteArray bytes = DateiBytes(Tgl);
    // Without this check two failed reads would count as identical files at the end.
    ASSERT_FALSE(bytes.isEmpty());

    Datei->AktLayoutName.clear();
    ASSERT_TRUE(Datei->LoadLayout(Tgl)) << Meldungen.join(u'\n').toStdString();
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join(u'\n').toStdString();
    ASSERT_EQ(Felder.Count(), 1);
    // The table is fetched from the field list again, not through the fixture's pointer, which
    // belongs to the state before loading.
    auto* gelesen = dynamic_cast<TFeldTabelle*>(Felder.GetItems(0));
    ASSERT_NE(gelesen, nullptr);
    EXPECT_EQ(gelesen->SpAnzahl(), 3);
    EXPECT_EQ(gelesen->Inhalt(2, 1), QStringLiteral("Süd"));
    ASSERT_TRUE(Datei->SaveLayout(false));
    // The second save writes what was loaded, so a value lost or changed in reading shows up as a
    // difference in the bytes.
    EXPECT_EQ(DateiBytes(Tgl), bytes);
}

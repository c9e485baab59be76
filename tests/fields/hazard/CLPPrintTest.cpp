/*
 * Prints hazard labels into PDF files and checks what arrives there by reading the files back with
 * the external programs pdftotext and pdfimages. Etikett builds a label, Print paints all labels
 * of a test onto one page, Words and Images turn the tools' output into data, and TextIn picks out
 * the text of one label by its place. Fields are placed in tenths of a millimetre while the words
 * read back are in millimetres, so a label at 100 is looked for at 10. Print sets the global
 * AnsichtFlags for the time of printing and resets them afterwards. Both tools must be found on
 * the path, or the tests that print fail.
 */
#include "fields/hazard/FeldCLP_GHS.h"

#include "../../document/TestLayout.h"
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/hazard/GHSSymbole.h"
#include "foundation/styles/FontInfo.h"
#include "platform/printing/Printer.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

// A flammable liquid's label in one of the split layouts, 70 × 37 mm as on a sheet of 3 × 8 labels.
std::unique_ptr<TFeldCLP_GHS> Etikett(TLayoutBereich* Bereich, TCLP_GHSTyp Typ, float X, float Y)
{
    auto feld = std::make_unique<TFeldCLP_GHS>(Bereich, nullptr, X, Y);
    feld->SetWidth(700);
    feld->SetHeight(370);
    TCLP_GHSWerte& w = feld->Werte;
    w.Typ = Typ;
    w.Signalwort = cgs_Gefahr;
    w.Produktname = QStringLiteral("Brennspiritus");
    w.Menge = QStringLiteral("1 l");
    w.Firma = QStringLiteral("Muster GmbH");
    // Statements are given as codes in brackets with their arguments after bars: [P413|500|35]
    // prints with 500 kg and 35 °C. [P220|] has an empty argument, and its sentence must still
    // come out without a gap mark.
    w.HSaetze = QStringLiteral("[H225]");
    w.PSaetze = QStringLiteral("[P413|500|35] [P220|]");
    // Two pictograms for each label, the number on which the image counts in the tests rest.
    for (int32_t id : {2, 7})
        feld->SelectSymbol(GlobalGHSSymbole().FindSymbol(id));
    // The small sizes matter: all statements have to fit into 70 × 37 mm in each of the four
    // layouts.
    for (TCLP_GHSFont f : {cfHS, cfPS})
        feld->Font(f)->SetSize(6);
    feld->Font(cfPN)->SetSize(9);
    feld->Font(cfSW)->SetSize(8);
    feld->Font(cfFi)->SetSize(6);
    feld->Font(cfMe)->SetSize(7);
    // Layout D stacks header, pictogram band, statements and footer: a narrower band leaves the
    // statements their room.
    if (Typ == cgtAufteilungD)
        w.SymbAreaSize = 0.2f;
    return feld;
}

void Print(const QString& File, const std::vector<std::unique_ptr<TFeldCLP_GHS>>& Felder)
{
    TPrinter printer(TPrinterEnumerator{});
    printer.SetFileName(File);
    // With this scaling one drawing unit is a tenth of a millimetre, the unit in which the fields
    // are placed.
    printer.SetCanvasScaling(cscMM10);
    AnsichtFlags.Printing = true;
    printer.BeginDoc();
    {
        // The graphics object must be gone before EndDoc closes the document it draws on.
        TMyGraphics g(&printer, false);
        for (const auto& f : Felder)
            f->Paint(&g);
    }
    printer.EndDoc();
    // Puts all view flags back to their defaults, not just Printing, so the next test starts from
    // a known state.
    AnsichtFlags = {};
}

// One printed word with its box, measured from the top left corner of the page like the fields.
struct TWort {
    QString Text;
    double X0, Y0, X1, Y1; // millimetres
};

std::vector<TWort> Words(const QString& Pdf)
{
    QProcess p;
    // The option -bbox writes each word with its box on a line of its own, and the final dash
    // sends the result to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    std::vector<TWort> out;
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*?)</word>"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const auto m = re.match(line);
        if (m.hasMatch()) {
            // The tool gives points, 72 to the inch: 72 points become 25.4 mm.
            const double k = 25.4 / 72;
            QString t = m.captured(5);
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            t.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            out.push_back({t, m.captured(1).toDouble() * k, m.captured(2).toDouble() * k, m.captured(3).toDouble() * k,
                           m.captured(4).toDouble() * k});
        }
    }
    return out;
}

// The text inside a rectangle in reading order, a word broken at a line end joined again.
QString TextIn(const std::vector<TWort>& Words, double X, double Y, double W, double H)
{
    QString out;
    for (const TWort& w : Words) {
        // The centre of a word decides, so a word slightly across the edge still counts, and it
        // cannot belong to two labels that lie apart.
        const double cx = (w.X0 + w.X1) / 2, cy = (w.Y0 + w.Y1) / 2;
        if (cx < X || cx > X + W || cy < Y || cy > Y + H)
            continue;
        // A hyphen at the end is taken as a line break only between lower-case letters: "Schütt-"
        // and "gut" become "Schüttgut". After a slash no space is added either, so "Kleidung/" at
        // a line end still joins "brennbaren" as the expected text has it.
        if (out.endsWith(u'-') && out.size() > 1 && out[out.size() - 2].isLower() && w.Text[0].isLower())
            out.chop(1);
        else if (!out.isEmpty() && !out.endsWith(u'/'))
            out += u' ';
        out += w.Text;
    }
    return out;
}

// The image placements of a PDF and the distinct image objects behind them (masks not counted).
void Images(const QString& Pdf, int& Placed, QSet<QString>& Objects)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Pdf});
    EXPECT_TRUE(p.waitForFinished(60000));
    Placed = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QStringList c = line.simplified().split(u' ');
        // Column 2 holds the kind and column 10 the object number. The heading has "type" in
        // column 2 and masks have "smask", so neither is counted.
        if (c.size() > 11 && c[2] == u"image") {
            // Each row is one placement, while the set keeps an object number once however often
            // it is placed. Placed starts from zero on each call, but Objects is only added to, so
            // callers pass an empty set.
            ++Placed;
            Objects.insert(c[10]);
        }
    }
}

} // namespace

TEST(CLPPrint, FourLayoutsPrintTheExpandedStatementsInsideTheirLabels)
{
    TTestLayout layout;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("clp.pdf"));
    std::vector<std::unique_ptr<TFeldCLP_GHS>> felder;
    const TCLP_GHSTyp typen[] = {cgtAufteilungA, cgtAufteilungB, cgtAufteilungC, cgtAufteilungD};
    // A grid of two by two: the label with i = 3 lies at 900, 550, which is 90, 55 in the
    // millimetres used below. The gaps of 10 and 8 mm keep the words of neighbours apart.
    for (int i = 0; i < 4; ++i)
        felder.push_back(Etikett(layout.Bereich(), typen[i], 100 + (i % 2) * 800, 100 + (i / 2) * 450));
    Print(file, felder);

    const std::vector<TWort> words = Words(file);
    for (int i = 0; i < 4; ++i) {
        const QString text = TextIn(words, 10 + (i % 2) * 80, 10 + (i / 2) * 45, 70, 37);
        const std::string was = text.toStdString();
        for (const char* expected : {"Gefahr", "Brennspiritus", "Flüssigkeit und Dampf leicht entzündbar.",
                                     "mehr als 500 kg bei Temperaturen nicht über 35 °C lagern.",
                                     "Von Kleidung/brennbaren Materialien fernhalten/entfernt lagern."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << i << ": " << expected << " in " << was;
        // Brackets and bars belong to the notation of the codes, the others are marks for a
        // missing value. None of them may reach the paper.
        for (const char* never : {"[", "|", "¦", "%s", "???"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(never))) << i << ": " << never << " in " << was;
    }
    int placed = 0;
    QSet<QString> objects;
    Images(file, placed, objects);
    // Four labels with two pictograms each make eight placements, but all of them share two image
    // objects.
    EXPECT_EQ(placed, 8);
    EXPECT_EQ(objects.size(), 2);
}

TEST(CLPPrint, ASheetOfTwentyFourLabelsEmbedsEachPictureOnce)
{
    TTestLayout layout;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("bogen.pdf"));
    std::vector<std::unique_ptr<TFeldCLP_GHS>> felder;
    // Three columns of 70 mm and eight rows of 37 mm fill 210 × 296 mm, an A4 sheet. The row comes
    // from an integer division: i = 23 gives column 2 and row 7, so the label lies at 1400, 2590.
    for (int i = 0; i < 24; ++i)
        felder.push_back(Etikett(layout.Bereich(), cgtAufteilungB, float(i % 3) * 700, float(i / 3) * 370));
    Print(file, felder);
    int placed = 0;
    QSet<QString> objects;
    Images(file, placed, objects);
    // 24 labels with two pictograms each. The number of objects stays at two, and the size limit
    // below would also catch picture data stored again for each label.
    EXPECT_EQ(placed, 48);
    EXPECT_EQ(objects.size(), 2);
    EXPECT_LT(QFileInfo(file).size(), 2 * 1024 * 1024);
}

// What the check before printing says agrees with what the printer gets: the labels above have room for
// every statement, while the same label with a long list of precautionary statements loses its last
// ones and says so.
TEST(CLPPrint, ALabelThatLeavesOutStatementsSaysSo)
{
    TTestLayout layout;
    for (TCLP_GHSTyp typ : {cgtAufteilungA, cgtAufteilungB, cgtAufteilungC, cgtAufteilungD})
        EXPECT_TRUE(Etikett(layout.Bereich(), typ, 100, 100)->SaetzeVollstaendig()) << typ;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("voll.pdf"));
    std::vector<std::unique_ptr<TFeldCLP_GHS>> felder;
    felder.push_back(Etikett(layout.Bereich(), cgtAufteilungB, 100, 100));
    // Twelve entries are far more than the label can hold. [P264] stands last because its
    // sentence, which begins with "Nach Gebrauch", then falls away and can be looked for in the
    // print.
    felder[0]->Werte.PSaetze = QStringLiteral("[P210] [P233] [P240] [P241] [P242] [P243] [P280] [P303+P361+P353] "
                                              "[P370+P378|Sand] [P403+P235] [P501|Sammelstelle] [P264]");
    // Asked before anything is printed, since the answer has to be there in time for a warning.
    EXPECT_FALSE(felder[0]->SaetzeVollstaendig());
    Print(file, felder);
    const QString text = TextIn(Words(file), 10, 10, 70, 37);
    EXPECT_FALSE(text.contains(QStringLiteral("Nach Gebrauch"))) << text.toStdString();
}

// Statements printed in narrow labels break their long words at line ends, and only between German
// syllables: "Schütt-gut", never "Schüt-tgut"; "Dämp-fe", never "Däm-pfe".
TEST(CLPPrint, ANarrowLabelBreaksWordsOnlyWhereGermanAllows)
{
    TTestLayout layout;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("schmal.pdf"));
    // Labels of 16 to 28 mm side by side, 40 mm apart: each of the words meets a line end in some of them.
    std::vector<std::unique_ptr<TFeldCLP_GHS>> felder;
    for (int i = 0; i < 5; ++i) {
        felder.push_back(Etikett(layout.Bereich(), cgtAufteilungD, 100 + float(i) * 400, 100));
        TFeldCLP_GHS& feld = *felder.back();
        feld.SetWidth(160 + float(i) * 30);
        // 250 mm of height leave room for all lines even in the narrowest label, so that no
        // statement is left out and only the width matters.
        feld.SetHeight(2500);
        // These statements contain the long words listed in the map below, which are the only ones
        // judged.
        feld.Werte.HSaetze = QStringLiteral("[H372|Leber] [EUH208|Limonen] [EUH207]");
        feld.Werte.PSaetze = QStringLiteral("[P241|Schaltanlagen] [P320|Anweisungen] [P413|500|35]");
        for (TCLP_GHSFont f : {cfHS, cfPS})
            feld.Font(f)->SetSize(9);
    }
    Print(file, felder);

    // The syllables where each word may break (the prefixes before a break).
    const std::map<QString, QStringList> allowed = {
        {QStringLiteral("längerer"), {QStringLiteral("län"), QStringLiteral("länge")}},
        {QStringLiteral("allergische"), {QStringLiteral("al"), QStringLiteral("aller"), QStringLiteral("allergi")}},
        {QStringLiteral("Reaktionen"), {QStringLiteral("Re"), QStringLiteral("Reak"), QStringLiteral("Reakti"), QStringLiteral("Reaktio")}},
        {QStringLiteral("Explosionsgeschützte"),
         {QStringLiteral("Ex"), QStringLiteral("Explo"), QStringLiteral("Explosions"), QStringLiteral("Explosionsge"),
          QStringLiteral("Explosionsgeschütz")}},
        {QStringLiteral("dringend"), {QStringLiteral("drin")}},
        {QStringLiteral("Schüttgut"), {QStringLiteral("Schütt")}},
        {QStringLiteral("Dämpfe"), {QStringLiteral("Dämp")}},
    };
    std::vector<TWort> words = Words(file);
    int broken = 0;
    for (int i = 0; i < 5; ++i) {
        // The label's words in reading order, a word broken at line ends joined with the places of its breaks.
        std::vector<TWort> inside;
        // Label i starts at 10 + 40i mm and is 16 + 3i mm wide, and 1 mm of tolerance is allowed
        // on each side. For i = 4 a word has to lie between 169 and 199 mm.
        for (const TWort& w : words)
            if (w.X0 >= 9 + i * 40 && w.X1 <= 11 + i * 40 + 16 + i * 3)
                inside.push_back(w);
        // Tops up to half a millimetre apart count as the same line, where the left edge decides.
        // Otherwise tiny differences in height would mix up the words of a line.
        std::sort(inside.begin(), inside.end(), [](const TWort& A, const TWort& B) {
            return std::abs(A.Y0 - B.Y0) > 0.5 ? A.Y0 < B.Y0 : A.X0 < B.X0;
        });
        QString word;
        QList<int> breaks;
        // Judges the word collected so far and empties it for the next one. Trailing punctuation
        // is cut off first so that "Dämpfe." is found as "Dämpfe". Words that are not in the map
        // or were not broken pass without a check.
        const auto judge = [&] {
            QString plain = word;
            while (!plain.isEmpty() && !plain.back().isLetter())
                plain.chop(1);
            const auto it = allowed.find(plain);
            if (it != allowed.end() && !breaks.isEmpty()) {
                // Counts words, not breaks: one broken at two line ends adds one.
                ++broken;
                for (int at : breaks)
                    EXPECT_TRUE(it->second.contains(plain.left(at)))
                        << "\"" << plain.toStdString() << "\" broken as \"" << plain.left(at).toStdString() << "-\"";
            }
            word.clear();
            breaks.clear();
        };
        for (const TWort& w : inside) {
            if (!word.isEmpty() && word.endsWith(u'-') && word.size() > 1 && word[word.size() - 2].isLetter() &&
                !w.Text.isEmpty() && w.Text[0].isLower()) {
                word.chop(1);
                // The length without the hyphen is the place of the break: "Schütt-" followed by
                // "gut" notes 6, and the first six letters are the allowed "Schütt". A break after
                // "Schüt" would note 5 and fail. A word spread over three lines collects two
                // places.
                breaks << int(word.size());
                word += w.Text;
                continue;
            }
            if (!word.isEmpty())
                judge();
            word = w.Text;
        }
        // A word is otherwise judged only when the next one begins, so the last word of a label
        // needs this extra call.
        if (!word.isEmpty())
            judge();
    }
    // The labels are narrow enough that several of the words meet a line end.
    EXPECT_GE(broken, 4);
}

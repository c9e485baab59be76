// The program's texts as a German reader sees them: no string literal of the program's sources holds a
// slip once found in a caption, hint, message or menu entry.
#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Reads the program's C++ sources line by line and three data tables cell by cell, and fails with
// a list of every text that matches a known German misspelling or wrong phrase. Each table entry
// pairs a search pattern with the wording that is reported beside the hit. For sources, the text
// between double quotes is cut out first, so identifiers and other code are not searched; data
// cells are searched whole. A second test pins down that cutting on small samples. Nothing is
// corrected: the result is a report of path, line number, text and advice.
struct TSlip {
    const char* Pattern; // matched inside string literals
    const char* Right;   // what a reader should see
};

// The patterns are case-sensitive regular expressions that may match anywhere in a text. "^" and
// "$" stand for the ends of one literal or cell: "^Mode:$" finds "Mode:" but not "Mode: 3". Source
// text keeps its escapes, so a quote inside a literal has to be matched as backslash and quote.
// "\b" counts only ASCII letters, digits and the underscore as word characters, so it also sees a
// word edge beside an umlaut. The second string is free text for the report, never a replacement.
// This table does not find itself, because the tests are outside the scanned folders.
const TSlip Slips[] = {
    {"Veritkal", "Vertikal"},
    {"Innere Line\\b", "Innere Linie"},
    {"innnerer", "innerer"},
    {"der innern ", "der inneren "},
    {"am folgendem Punkt", "am folgenden Punkt"},
    {"dieser Punk\\b", "dieser Punkt"},
    {"wecheln", "wechseln"},
    {"begenzt", "begrenzt"},
    {"\\bPakte(s)?\\b", "Pakete"},
    {"Minunte", "Minute"},
    {"UVWXZY", "UVWXYZ"},
    {"Beziérkurve", "Bézierkurve"},
    {"Abgerundestes", "Abgerundetes"},
    {"Abgerunderter", "Abgerundeter"},
    {"Weihnachststern", "Weihnachtsstern"},
    {"mit\\. Aus-", "mit Aus-"},
    {"Fädenfarbe", "Fadenfarbe"},
    {"Anordung", "Anordnung"},
    {"Breichsrand", "Bereichsrand"},
    {"Zufällig Reihenfolge", "Zufällige Reihenfolge"},
    {"zurücksetzten", "zurücksetzen"},
    {"Der eingegeben Wert", "Der eingegebene Wert"},
    {"angegeben (Datei|Wert)", "angegebene Datei, angegebene Wert"},
    {"übereien", "überein"},
    {"Variablenname .{1,8} gibt schon", "Den Variablennamen … gibt es schon"},
    {"Horizotal", "Horizontal"},
    {"Oszilier", "Oszillierend"},
    {"Strernchen", "Sternchen"},
    {"Abstand diese Bereiches", "Abstand dieses Bereiches"},
    {"in der jeweilige ", "in der jeweiligen"},
    {"des Seitenverhältnis$", "des Seitenverhältnisses"},
    {"\\(mehrzeiligen\\)Text", "(mehrzeiligen) Text"},
    {"mit dem folgendem", "mit dem folgenden"},
    {"Abstand, ab der ", "Abstand, ab dem"},
    {"diese entspricht", "das entspricht"},
    {"nur folgenden Zeichen", "nur die folgenden Zeichen"},
    {"außer folgende Zeichen", "außer den folgenden Zeichen"},
    {"^von (Links|Rechts)$", "von links, von rechts"},
    {"Normal Unterstrichen", "Normal unterstrichen"},
    {"im Bezug auf", "in Bezug auf"},
    {"abgeflachen", "abgeflachten"},
    {"Orderrücken", "Ordnerrücken"},
    {"^Modulen$", "Module"},
    {"^Mode:$", "Modus:"},
    {"\\bMinute dauern", "Minuten dauern"},
    {"Ablachung", "Abflachung"},
    {"anglegt", "angelegt"},
    {"Asuwahl|\\bAuwahl", "Auswahl"},
    {"\\bduch\\b", "durch"},
    {"beareit", "bearbeit"},
    {"Berechent", "Berechnet"},
    {"\\bdaktiviert", "deaktiviert"},
    {"diesses", "dieses"},
    {"Digonal", "Diagonal"},
    {"Dunkeles", "Dunkles"},
    {"Durchschitt", "Durchschnitt"},
    {"Einrag\\b", "Eintrag"},
    {"\\bensprech", "entsprech"},
    {"Feldnanem", "Feldname"},
    {"Führunglinie", "Führungslinie"},
    {"hizufügen", "hinzufügen"},
    {"Kleinbst", "Kleinbuchst."},
    {"Mindeswert", "Mindestwert"},
    {"Lages des", "Lage des"},
    {"Portugisisch", "Portugiesisch"},
    {"und schließ das", "und schließt das"},
    {"Symetrisch", "Symmetrisch"},
    {"Textvaribalen", "Textvariablen"},
    {"Trennline\\b", "Trennlinie"},
    {"Nährwertabelle", "Nährwerttabelle"},
    {"Vergößerung", "Vergrößerung"},
    {"Intesität", "Intensität"},
    {"Lever H", "Level H"},
    {"jeder Zeit", "jederzeit"},
    {"diese Programmes", "dieses Programms"},
    {"Verzeichnisname ein", "den Verzeichnisnamen ein"},
    {"\\b(die|der|das|den|dem|des)[A-ZÄÖÜ][a-zäöü]", "a space after the article"},
    {"Feldname ändern", "Feldnamen ändern"},
    {"Übernehme Bereichsschrift", "Bereichsschrift übernehmen"},
    {"\\bz\\.B\\.|\\bd\\.h\\.", "z. B., d. h."},
    {"als \\\\\"[^\"\\\\]*\\.\\.\\. ausgegeben", "a quote closed after the example"},
    {"nichtbedruckbar", "nicht bedruckbar"},
    {"(oben|unten)(links|rechts)|(links|rechts)(oben|unten)\\b", "oben links, rechts unten"},
    {"^(Neue|Alte) \\.\\.\\.$", "a tab caption naming what it holds"},
    {"so können Sie dann entscheiden, ob dann", "one \"dann\""},
    {"(empfehlen|Möglichkeit) [a-zäöü]+ .* zu [a-zäöü]+", "a comma before the infinitive"},
    {"[a-zäöü] um (den|die|das|einen|eine) [^,]* zu ", "a comma before \"um … zu\""},
    {"Es werden (%d|%1|1) Etikett\\b|\\b1 Kopien|%1 Objekte\\)", "the singular for one"},
    // Units as German typography writes them beside a number.
    {"^(Px|Pt)$|\\bin Pt\\b|Px/mm", "px, pt"},
    {"^Grad$|\\d Grad\\b", "°"},
    {"(^|[ (])\\d+(g|mm|cm|ml)\\b", "a space between number and unit (100 g)"},
    // Slips a dictionary cannot see: each word is German, the text is not.
    {"^[A-ZÄÖÜ][a-zäöüß]*[^s ] (Blau|Rot|Grün|Gelb|Braun|Weiß|Grau|Rosa|Violett)$", "a colour name in one word (Kadettenblau)"},
    {"^&?Abbruch$", "Abbrechen, as every other window says"},
    {"\\\\u0060s\\b|`s\\b", "an apostrophe (Kalto's)"},
    {"\\b[Aa]lle [a-zäöüß]+e [A-ZÄÖÜ]", "the -en after \"alle\" (Alle betroffenen Organe)"},
    {"(^|[ (])-\\d+°", "a minus sign (−90°)"},
};

// The data files whose texts are shown or printed on labels: every cell of every line is read.
const char* const DataFiles[] = {"resources/nutrition/NWKBegriffe.tsv", "fields/hazard/data/phrases_de.tsv",
                                 "fields/hazard/data/marked_de.tsv"};

// The folders of the program itself; tests, benchmarks and tools are not shown to anyone.
const char* const ProgramFolders[] = {"platform", "foundation", "drawing", "fills", "fields", "document", "workspace",
                                      "shapes",   "text",       "ui",      "variables", "pictures", "app"};

// cleanPath only folds the ".." steps in the text of the path; it does not check that the folder
// exists.
QString TreeRoot() { return QDir::cleanPath(FixturePath(QStringLiteral("../.."))); }

// The contents of the double-quoted literals of one source line (escapes kept as written).
QStringList Literals(const QString& Line)
{
    // A backslash is taken together with the character after it, so an escaped quote does not end
    // the literal. The raw string needs its own delimiter "re" because the pattern itself contains
    // a parenthesis followed by a quote. Static, so that the pattern is built once and not for
    // each line.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QStringList out;
    // Each search goes on behind the previous match, so a closing quote is not taken for the next
    // opening one. Adjacent literals come out as separate texts.
    for (auto it = literal.globalMatch(Line); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace

// Hits are collected over all files and reported together at the end; only a file that cannot be
// opened stops the scan early.
TEST(DisplayedWording, NoStringLiteralOfTheProgramHoldsAKnownSlip)
{
    // Built once, ahead of the loops over files and lines. A new pattern has to be valid, since an
    // invalid QRegularExpression matches nothing.
    std::vector<std::pair<QRegularExpression, QString>> slips;
    for (const TSlip& s : Slips)
        slips.emplace_back(QRegularExpression(QString::fromUtf8(s.Pattern)), QString::fromUtf8(s.Right));
    const QString root = TreeRoot();
    int32_t sources = 0;
    QStringList found;
    for (const char* folder : ProgramFolders) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++sources;
            int32_t number = 0;
            for (const QByteArray& raw : file.readAll().split('\n')) {
                // Counted before lines without a quote are skipped, so the reported number is the
                // line's place in the file, starting at 1.
                ++number;
                const QString line = QString::fromUtf8(raw);
                if (!line.contains(u'"'))
                    continue;
                // One literal can give several hits, one for each pattern it matches. Text and
                // advice go into the message in a single arg call: a literal such as "%1 Objekte)"
                // brings its own "%1", which a further arg call would fill with the advice.
                for (const QString& text : Literals(line))
                    for (const auto& [pattern, right] : slips)
                        if (pattern.match(text).hasMatch())
                            found << QStringLiteral("%1:%2: \"%3\" should read %4")
                                         .arg(QDir(root).relativeFilePath(path))
                                         .arg(number)
                                         .arg(text, right);
            }
        }
    }
    // These tables have no quotes to look for: each line is split at its tabs, and the anchors of
    // a pattern refer to the single cell.
    for (const char* data : DataFiles) {
        QFile file(root + u'/' + QLatin1String(data));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << data;
        int32_t number = 0;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            ++number;
            for (const QString& text : QString::fromUtf8(raw).split(u'\t'))
                for (const auto& [pattern, right] : slips)
                    if (pattern.match(text).hasMatch())
                        found << QStringLiteral("%1:%2: \"%3\" should read %4").arg(QLatin1String(data)).arg(number).arg(text, right);
        }
    }
    // A missing folder gives an iterator without entries, not an error. The count keeps an empty
    // list of hits from passing when hardly any source was read.
    ASSERT_GT(sources, 100) << "the program's sources were not found under " << root.toStdString();
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(DisplayedWording, TheScanSeesASlipInALiteralAndNotInCode)
{
    // The escaped quotes stay inside their literal with the backslashes kept, and a quoted word in
    // a comment counts as a literal too.
    EXPECT_EQ(Literals(QStringLiteral(R"(f(QStringLiteral("Innere Line:"), "a \"b\" c"); // "x")")),
              (QStringList{QStringLiteral("Innere Line:"), QStringLiteral(R"(a \"b\" c)"), QStringLiteral("x")}));
    // "Pakte" is in the table of slips, but here it is a variable's name outside quotes and yields
    // no text to search.
    EXPECT_TRUE(Literals(QStringLiteral("int Pakte = 0;")).isEmpty());
}

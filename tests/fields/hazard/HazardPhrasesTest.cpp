/*
 * Tests the tables of H, EUH and P phrases and the functions that work on bracketed references to
 * them, such as "[P413|500|35]". The tables are compared with the data file, which the test parses
 * on its own. The other tests follow a reference through its uses: expanding it to its statement,
 * finding it at the caret, building it from a code and parameters, and naming the unit behind a
 * parameter. Two rules run through them: a parameter keeps its position even when empty, and text
 * that is not a known reference stays as it is.
 */
#include "fields/hazard/GHSSaetze.h"

#include "common/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct TsvRow {
    QString Kind, Code, Text, Status;
    int32_t Kategorie = 0;
};

// The program's data file, as the build read it.
std::vector<TsvRow> TsvRows()
{
    QFile f(FixturePath(QStringLiteral("../../fields/hazard/data/phrases_de.tsv")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<TsvRow> rows;
    // Empty lines are dropped here, but the split at tabs below keeps empty columns, so the fixed
    // column numbers hold. A row needs at least seven columns, since the status is read from c[6].
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(u'\t');
        // The values go in the order of the struct, so kind and code change places: column 0 holds
        // the code, column 1 the kind.
        rows.push_back({c[1], c[0], c[3], c[6], c[2].toInt()});
    }
    return rows;
}

// A kind other than H or EUH falls through to the P table.
const TGHSSaetze& TableOf(const QString& Kind)
{
    return Kind == u"H" ? GlobalHSaetze() : Kind == u"EUH" ? GlobalEUHSaetze() : GlobalPSaetze();
}

} // namespace

TEST(HazardPhrases, TablesHoldEveryRowInOrdinalOrderWithItsTextOnceTheMarksAreRemoved)
{
    // The loop below walks the rows of the file and would not notice a surplus phrase in a table,
    // so the sizes are pinned as well.
    EXPECT_EQ(GlobalHSaetze().Count(), 84);
    EXPECT_EQ(GlobalEUHSaetze().Count(), 26);
    EXPECT_EQ(GlobalPSaetze().Count(), 138);
    for (const TsvRow& row : TsvRows()) {
        const PGHSSatz s = TableOf(row.Kind).GetSatz(row.Code);
        ASSERT_NE(s, nullptr) << row.Code.toStdString();
        EXPECT_EQ(s->gsKategorie, row.Kategorie) << row.Code.toStdString();
        EXPECT_EQ(s->gsParams, CountPhraseParams(row.Text)) << row.Code.toStdString();
        // The wording of unverified rows is still open: only presence, category and parameters count.
        if (row.Status != u"unverified") {
            EXPECT_EQ(PlainPhraseText(s->gsSatz), row.Text) << row.Code.toStdString();
        }
        // No mark inside a parameter.
        EXPECT_EQ(CountPhraseParams(s->gsSatz), CountPhraseParams(row.Text)) << row.Code.toStdString();
    }
    const std::vector<PGHSSatz> h = GlobalHSaetze().FillStrings(-1);
    auto indexOf = [&](const char16_t* Code) {
        for (size_t i = 0; i < h.size(); ++i)
            if (h[i]->gsCode == QString::fromUtf16(Code))
                return int(i);
        return -1;
    };
    // Ordinal order compares character codes, and a code that begins another comes before it. So
    // "H300+H310" precedes "H300+H310 + H330", and both precede "H300+H330" because "1" is below
    // "3".
    const int a = indexOf(u"H300");
    EXPECT_EQ(indexOf(u"H300+H310"), a + 1);
    EXPECT_EQ(indexOf(u"H300+H310 + H330"), a + 2);
    EXPECT_EQ(indexOf(u"H300+H330"), a + 3);
    EXPECT_EQ(indexOf(u"H301"), a + 4);
    // Capitals sort before small letters, hence H360FD before H360Fd. A comparison that ignored
    // case could not keep these two apart.
    EXPECT_LT(indexOf(u"H360D"), indexOf(u"H360Df"));
    EXPECT_LT(indexOf(u"H360F"), indexOf(u"H360FD"));
    EXPECT_LT(indexOf(u"H360FD"), indexOf(u"H360Fd"));

    const std::vector<PGHSSatz> euh = GlobalEUHSaetze().FillStrings(-1);
    EXPECT_EQ(euh.front()->gsCode, "EUH001");
    EXPECT_EQ(euh.back()->gsCode, "EUH401");
    const std::vector<PGHSSatz> euh4 = GlobalEUHSaetze().FillStrings(4);
    ASSERT_EQ(euh4.size(), 1u);
    EXPECT_EQ(euh4[0]->gsCode, "EUH401");
}

// The code is matched character by character: case, a trailing blank and the blanks around a plus
// sign all count. The combined code is stored with blanks around its second plus only, so the
// evenly spaced form finds nothing.
TEST(HazardPhrases, LookupIsExactAndParametersAreCounted)
{
    EXPECT_NE(GlobalHSaetze().GetSatz(QStringLiteral("H300")), nullptr);
    EXPECT_EQ(GlobalHSaetze().GetSatz(QStringLiteral("h300")), nullptr);
    EXPECT_EQ(GlobalHSaetze().GetSatz(QStringLiteral("H300 ")), nullptr);
    EXPECT_NE(GlobalHSaetze().GetSatz(QStringLiteral("H300+H310 + H330")), nullptr);
    EXPECT_EQ(GlobalHSaetze().GetSatz(QStringLiteral("H300+H310+H330")), nullptr);
    EXPECT_EQ(GlobalPSaetze().GetSatz(QStringLiteral("P413"))->gsParams, 2);
    EXPECT_EQ(GlobalPSaetze().GetSatz(QStringLiteral("P220"))->gsParams, 1);
    EXPECT_EQ(GlobalHSaetze().GetSatz(QStringLiteral("H200"))->gsParams, 0);
    // The program's own marks stand as written; the hyphenation of the others never splits "%s".
    EXPECT_EQ(GlobalHSaetze().GetSatz(QStringLiteral("H200"))->gsSatz, u"In¦sta¦bil, ex¦plo¦siv.");
    EXPECT_EQ(GlobalPSaetze().GetSatz(QStringLiteral("P413"))->gsZusatz2, "Maximale Lagertemperatur");
    for (const TGHSSaetze* t : {&GlobalHSaetze(), &GlobalEUHSaetze(), &GlobalPSaetze()})
        for (int32_t i = 0; i < t->Count(); ++i) {
            EXPECT_FALSE(t->Item(i).gsSatz.contains(u"%¦")) << t->Item(i).gsCode.toStdString();
            EXPECT_FALSE(t->Item(i).gsSatz.contains(u"¦¦")) << t->Item(i).gsCode.toStdString();
        }
    // Long words of rows without the program's own marks are marked.
    EXPECT_TRUE(GlobalHSaetze().GetSatz(QStringLiteral("H225"))->gsSatz.contains(QChar(GHSHyphenMark)));
}

TEST(HazardPhrases, ReferencesExpandWithEveryParameterInItsPlace)
{
    const struct {
        const char16_t* In;
        const char16_t* Out;
    } cases[] = {
        {u"Achtung [H370|Leber] prüfen", u"Achtung Schä¦digt Leber. prüfen"},
        {u"[H370]", u"Schä¦digt ???."},
        {u"[H370|]", u"Schä¦digt ???."},
        {u"[P220|]", u"Von Klei¦dung/brenn¦baren Ma¦teri¦alien fern¦halten/ent¦fernt la¦gern."},
        {u"[P220|Holz]", u"Von Klei¦dung/Holz/brenn¦baren Ma¦teri¦alien fern¦halten/ent¦fernt la¦gern."},
        {u"[P413|5000|25]",
         u"Schütt¦gut in Men¦gen von mehr als 5000 kg bei Tem¦pera¦turen nicht über 25\u00a0°C la¦gern."},
        // An empty parameter keeps its place: the temperature never becomes the quantity.
        {u"[P413||25]",
         u"Schütt¦gut in Men¦gen von mehr als ??? kg bei Tem¦pera¦turen nicht über 25\u00a0°C la¦gern."},
        {u"[P413|500]",
         u"Schütt¦gut in Men¦gen von mehr als 500 kg bei Tem¦pera¦turen nicht über ???\u00a0°C la¦gern."},
        // A parameter's own "%s" is text, not a placeholder.
        {u"[P413|%s|35]",
         u"Schütt¦gut in Men¦gen von mehr als %s kg bei Tem¦pera¦turen nicht über 35\u00a0°C la¦gern."},
        {u"[H999]", u"[H999]"},
        {u"[h300]", u"[h300]"},
        {u"[X1]", u"[X1]"},
        {u"[H300", u"[H300"},
        {u"[H300+H310+H330]", u"[H300+H310+H330]"},
        {u"ohne Klammer", u"ohne Klammer"},
        {u"Text [H", u"Text [H"},
        {u"[H300 [H370|Niere]", u"[H300 Schä¦digt Niere."},
        {u"[H200] und [H200]", u"In¦sta¦bil, ex¦plo¦siv. und In¦sta¦bil, ex¦plo¦siv."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPhraseRefs(QString::fromUtf16(c.In)), QString::fromUtf16(c.Out))
            << QString::fromUtf16(c.In).toStdString();
    // Adjacent references expand without anything put between them.
    const QString two = ExpandPhraseRefs(QStringLiteral("[H300][P101]"));
    EXPECT_EQ(two, GlobalHSaetze().GetSatz(QStringLiteral("H300"))->gsSatz +
                       GlobalPSaetze().GetSatz(QStringLiteral("P101"))->gsSatz);
}

TEST(HazardPhrases, UnclosedReferencesExpandInLinearTime)
{
    // A megabyte of "[H" without "]" (and one with a single "]" at the very end) is handled in one pass;
    // a quadratic scan would take minutes here.
    QString open;
    // 512 × 1024 repeats of two characters give 1048576 characters.
    for (int i = 0; i < 512 * 1024; ++i)
        open += QStringLiteral("[H");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ExpandPhraseRefs(open), open);
    // The closing bracket completes the last "[H" only, and "H" is no known code, so this text
    // comes back unchanged too.
    EXPECT_EQ(ExpandPhraseRefs(open + u']'), open + u']');
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

TEST(HazardPhrases, CaretFindsExactlyOneReference)
{
    const QString text = QStringLiteral("[H370|Leber]");
    // The caret passed in counts from 0, but the start handed back counts from 1: the bracket at
    // index 0 is reported as 1. The length of 12 includes both brackets. The letters say which
    // kinds are wanted, with "E" for EUH.
    int32_t start = 0, length = 0;
    // The caret after the "L" (0-based position 7).
    ASSERT_TRUE(FindPhraseRefAtCaret(text, 7, 0, QStringLiteral("HE"), start, length));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 12);
    EXPECT_FALSE(FindPhraseRefAtCaret(text, 7, 0, QStringLiteral("P"), start, length));
    // The whole reference selected.
    EXPECT_TRUE(FindPhraseRefAtCaret(text, 0, 12, QStringLiteral("HE"), start, length));
    EXPECT_EQ(length, 12);

    // Counted from 0, the first reference covers 2 to 7 and the second 9 to 14. Caret 5 therefore
    // gives start 3 and length 6, and caret 12 gives start 10.
    const QString pair = QStringLiteral("x [H300] [P101] y");
    ASSERT_TRUE(FindPhraseRefAtCaret(pair, 5, 0, QStringLiteral("HE"), start, length));
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 6);
    ASSERT_TRUE(FindPhraseRefAtCaret(pair, 12, 0, QStringLiteral("P"), start, length));
    EXPECT_EQ(start, 10);
    // Between the two references the span would cover both: no reference there.
    for (int32_t caret : {8, 9})
        EXPECT_FALSE(FindPhraseRefAtCaret(pair, caret, 0, QStringLiteral("HEP"), start, length)) << caret;
    // A selection over both references, and carets outside any reference.
    EXPECT_FALSE(FindPhraseRefAtCaret(pair, 2, 13, QStringLiteral("HEP"), start, length));
    EXPECT_FALSE(FindPhraseRefAtCaret(pair, 0, 0, QStringLiteral("HEP"), start, length));
    // The text has 17 characters, so this caret stands behind the last one.
    EXPECT_FALSE(FindPhraseRefAtCaret(pair, 17, 0, QStringLiteral("HEP"), start, length));
    EXPECT_FALSE(FindPhraseRefAtCaret(QString(), 0, 0, QStringLiteral("HEP"), start, length));
}

TEST(HazardPhrases, MadeReferencesKeepEveryParameterInItsPlace)
{
    // The empty first parameter still gets its separator; without it, 35 would move into the place
    // of the quantity.
    EXPECT_EQ(MakePhraseRef(QStringLiteral("P413"), {QString(), QStringLiteral("35")}), "[P413||35]");
    // The reference's own characters never enter a parameter.
    EXPECT_EQ(MakePhraseRef(QStringLiteral("H370"), {QStringLiteral("Le[b]er|x")}), "[H370|Leberx]");
    EXPECT_FALSE(IsPhraseParamChar(u'|'));
    EXPECT_TRUE(IsPhraseParamChar(u'°'));
}

TEST(HazardPhrases, AParameterNamesTheUnitThatFollowsIt)
{
    const struct {
        const char* Code;
        const char* First;
        const char* Second;
    } faelle[] = {{"P411", "°C", ""}, {"P413", "kg", "°C"}, {"P220", "", ""}, {"H300", "", ""}};
    // The unit is what directly follows the placeholder, after a plain or a no-break space. P220
    // has a slash there and H300 has no placeholder, so both give an empty text, as does index 1
    // for P411 with its single parameter.
    for (const auto& f : faelle) {
        const TGHSSatz* satz = GlobalPSaetze().GetSatz(QString::fromLatin1(f.Code));
        if (!satz)
            satz = GlobalHSaetze().GetSatz(QString::fromLatin1(f.Code));
        ASSERT_NE(satz, nullptr) << f.Code;
        EXPECT_EQ(PhraseParamUnit(satz->gsSatz, 0), QString::fromUtf8(f.First)) << f.Code;
        EXPECT_EQ(PhraseParamUnit(satz->gsSatz, 1), QString::fromUtf8(f.Second)) << f.Code;
    }
}

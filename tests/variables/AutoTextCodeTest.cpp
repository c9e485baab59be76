/*
 * Checks that the letters of an automatic-text placeholder can be split into parts and put
 * together again, for counters, dates, times, weeks, random numbers and variables, and for the
 * text function instructions. RoundTrip picks the reader by the kind of placeholder and returns
 * what that kind's parts write, so one table of texts covers all six kinds. The tests after it
 * look at single parts read from letters, such as digits, offsets and separators. They also cover
 * what is kept when reading stops early and the fallback values for unreadable input.
 */
#include "variables/AutoTextCode.h"

#include <gtest/gtest.h>

namespace {

// A placeholder read into its parts and written back comes out unchanged.
QString RoundTrip(const QString& Placeholder)
{
    // Counter and variable readers take the whole placeholder; the other kinds take the letters
    // after the brace and the marker character. For dates, times and weeks mid(2) leaves the
    // closing brace on the end.
    switch (AutoTextPageOf(Placeholder)) {
    case 0: return TCounterCode::FromPlaceholder(Placeholder).Placeholder();
    case 1: {
        TDateCode code;
        // The marker is cut off before the letters are read, so the caller has to set this flag
        // itself. Without it "{%}" could not be told from "{&}" when written back.
        code.Druckdatum = Placeholder[1] == QLatin1Char('%');
        TDateCode::FromLetters(Placeholder.mid(2), code);
        return code.Placeholder();
    }
    case 2: return TTimeCode::FromLetters(Placeholder.mid(2)).Placeholder();
    case 3: {
        TWeekCode code;
        code.Druckdatum = Placeholder[1] == QLatin1Char('\\');
        TWeekCode::FromLetters(Placeholder.mid(2), code);
        return code.Placeholder();
    }
    case 4: return TVariableCode::FromPlaceholder(Placeholder).Placeholder();
    // The random reader gets its letters without the closing brace: "{?05}" becomes "05}" and then
    // "05".
    case 5: return TRandomCode::FromLetters(Placeholder.mid(2).chopped(1)).Placeholder();
    // An unknown kind gives an empty result, which matches no text of the table and so fails the
    // test.
    default: return QString();
    }
}

} // namespace

TEST(AutoTextCode, PlaceholdersReadBackUnchanged)
{
    for (const char* text :
         {"{#A}", "{#C}", "{#AS3+12}", "{#BE4-3}", "{#A-5}", "{&}", "{%}", "{&TT.MM.JJJJ}", "{&TTMMJJ}", "{&JJJJ}",
          "{&TT+7.MM.JJJJ}", "{&MMMM JJJJ}", "{&T-1.M}", "{&TTMM.JJ}", "{&T..M}", "{!}", "{!hh-12:mm}", "{!hh:mm+30}",
          "{!hh:mm:ss}", "{!h;m;s}", "{/}", "{/WW/JJJJ}", "{\\W-JJ}", "{?05}", "{?3}", "{$Name,2}", "{$Name[<3,-2]}",
          "{$Artikel[<1-4],2}", "{$x[2-0]}"})
        EXPECT_EQ(RoundTrip(QString::fromLatin1(text)), QString::fromLatin1(text));
}

TEST(AutoTextCode, CounterPartsFromPlaceholder)
{
    // The letters split from left to right: A is counter index 0, S the start value, 3 the least
    // number of digits and +12 the offset.
    const TCounterCode a = TCounterCode::FromPlaceholder(QStringLiteral("{#AS3+12}"));
    EXPECT_EQ(a.Zaehler, 0);
    EXPECT_EQ(a.Wert, TCounterCode::cwStartwert);
    EXPECT_TRUE(a.MinStellen);
    EXPECT_EQ(a.Stellen, 3);
    EXPECT_TRUE(a.OffsetAn);
    EXPECT_EQ(a.Offset, 12);
    // Reading ticks the offset box even without an offset; 0 writes nothing back.
    const TCounterCode c = TCounterCode::FromPlaceholder(QStringLiteral("{#C}"));
    EXPECT_EQ(c.Zaehler, 2);
    EXPECT_EQ(c.Wert, TCounterCode::cwAktStand);
    EXPECT_FALSE(c.MinStellen);
    EXPECT_TRUE(c.OffsetAn);
    EXPECT_EQ(c.Offset, 0);
    // An offset may follow the value letter directly, with no digit count between them.
    EXPECT_EQ(TCounterCode::FromLetters(QStringLiteral("E-5")).Offset, -5);
    // The parameter of a counter function after a start-value reading: "3" is the current value with 3 digits.
    const TCounterCode drei = TCounterCode::FromLetters(QStringLiteral("3"));
    EXPECT_EQ(drei.Wert, TCounterCode::cwAktStand);
    EXPECT_EQ(drei.Stellen, 3);
    EXPECT_EQ(drei.Letters(), QStringLiteral("3"));
}

TEST(AutoTextCode, DateAndWeekPartsFromLetters)
{
    using namespace AutoTextItems;
    TDateCode d;
    // The closing brace ends the letters and does not count as a foreign character, so reading
    // still succeeds. RoundTrip passes it along in the same way.
    EXPECT_TRUE(TDateCode::FromLetters(QStringLiteral("TTMMJJ}"), d));
    EXPECT_EQ(d.Trenner[0], dtOhne);
    EXPECT_EQ(d.Trenner[1], dtOhne);
    EXPECT_TRUE(d.Tag2 && d.Monat2 && !d.Jahr4);
    TDateCode lang;
    // Two parts need one separator, here a blank, and the third place stays dwKein.
    TDateCode::FromLetters(QStringLiteral("MMMM JJJJ"), lang);
    EXPECT_TRUE(lang.MonatLang);
    EXPECT_EQ(lang.Trenner[0], dtLz);
    EXPECT_EQ(lang.Wert[0], dwMonat);
    EXPECT_EQ(lang.Wert[1], dwJahr);
    EXPECT_EQ(lang.Wert[2], dwKein);
    TDateCode jahr;
    TDateCode::FromLetters(QStringLiteral("TT.MM.JJJJ+1"), jahr);
    EXPECT_EQ(jahr.Jahre, 1);
    TWeekCode w;
    TWeekCode::FromLetters(QStringLiteral("W-JJ"), w);
    EXPECT_EQ(w.Trenner, wtMinus);
    EXPECT_FALSE(w.Woche2);
}

TEST(AutoTextCode, DateReadingStopsAtAForeignCharacterAndKeepsWhatItRead)
{
    using namespace AutoTextItems;
    // The first text breaks off at the x; the second begins with an offset that has no date part
    // before it. Reading reports failure for both but leaves Format set.
    for (const char* letters : {"TT.MMx.JJ", "+3TT"}) {
        TDateCode d;
        EXPECT_FALSE(TDateCode::FromLetters(QString::fromLatin1(letters), d)) << letters;
        EXPECT_TRUE(d.Format);
    }
    TDateCode d;
    TDateCode::FromLetters(QStringLiteral("TT.MMx.JJ"), d);
    // The letters are rebuilt from what was read before the stop.
    EXPECT_EQ(d.Letters(), QStringLiteral("TT.MM"));
    TWeekCode w;
    EXPECT_FALSE(TWeekCode::FromLetters(QStringLiteral("WW?"), w));
    EXPECT_EQ(w.Letters(), QStringLiteral("WW"));
}

TEST(AutoTextCode, TimeOffsetsAndSeconds)
{
    // An offset belongs to the part it follows, so -12 changes the hours here and +30 further down
    // changes the minutes.
    const TTimeCode t = TTimeCode::FromLetters(QStringLiteral("hh-12:mm"));
    EXPECT_EQ(t.Stunden, -12);
    EXPECT_EQ(t.Trenner, AutoTextItems::ztDoppelpunkt);
    EXPECT_FALSE(t.SekundenAnzeigen);
    const TTimeCode s = TTimeCode::FromLetters(QStringLiteral("hh:mm:ss"));
    EXPECT_TRUE(s.SekundenAnzeigen && s.Sekunden2);
    EXPECT_EQ(TTimeCode::FromLetters(QStringLiteral("hh:mm+30")).Minuten, 30);
}

TEST(AutoTextCode, RandomDigits)
{
    const TRandomCode r = TRandomCode::FromLetters(QStringLiteral("05"));
    EXPECT_TRUE(r.Nullen);
    EXPECT_EQ(r.Stellen, 5);
    // Empty letters and letters that are no number both fall back to three digits.
    EXPECT_EQ(TRandomCode::FromLetters(QString()).Stellen, 3);
    EXPECT_EQ(TRandomCode::FromLetters(QStringLiteral("x")).Stellen, 3);
}

TEST(AutoTextCode, VariableTextPartAndDecimals)
{
    // In "[<3,-2]" the "<" sets VonRechts and the minus sets ZeichenRechts, so Start and Anzahl
    // hold the bare numbers 3 and 2.
    const TVariableCode v = TVariableCode::FromPlaceholder(QStringLiteral("{$Name[<3,-2]}"));
    EXPECT_EQ(v.Name, QStringLiteral("Name"));
    EXPECT_TRUE(v.TextTeil);
    EXPECT_EQ(v.Teil.Art, TCharSelection::csVonX);
    EXPECT_TRUE(v.Teil.VonRechts);
    EXPECT_TRUE(v.Teil.ZeichenRechts);
    EXPECT_EQ(v.Teil.Start, QStringLiteral("3"));
    EXPECT_EQ(v.Teil.Anzahl, QStringLiteral("2"));
    const TVariableCode k = TVariableCode::FromPlaceholder(QStringLiteral("{$Preis,2}"));
    EXPECT_FALSE(k.TextTeil);
    EXPECT_EQ(k.KommaStellen, QStringLiteral("2"));
    // Rebuilding from the parts: the text part first, then the decimals; -1 writes none.
    TVariableCode b;
    b.TextTeil = true;
    b.Teil.Art = TCharSelection::csVonBis;
    b.Teil.VonRechts = true;
    // The blanks around the bound are dropped when the instruction is built.
    b.Teil.Von = QStringLiteral(" 1 ");
    b.Teil.Bis = QStringLiteral("4");
    b.KommaStellen = QStringLiteral("2");
    b.BuildInstruction();
    EXPECT_EQ(b.Anweisung, QStringLiteral("[<1-4],2"));
    b.KommaStellen = QStringLiteral("-1");
    // Anweisung holds the result of the last build, so a changed part needs another call before it
    // is compared.
    b.BuildInstruction();
    EXPECT_EQ(b.Anweisung, QStringLiteral("[<1-4]"));
}

TEST(AutoTextCode, TextFunctionInstructionsReadBackUnchanged)
{
    for (const char* instruction : {"~", "-x y", "#_", "<3-5", "2,-4", "<7", "A", "a", "*", "B?", "b"}) {
        // A new object for each instruction keeps parts of the previous one out of the result.
        TTextFuncCode code;
        code.Read(QString::fromLatin1(instruction));
        EXPECT_EQ(code.Instruction(), QString::fromLatin1(instruction));
    }
    TTextFuncCode code;
    code.Read(QStringLiteral("-x y"));
    // The blank is held as the visible character U+02FD, while Instruction writes a plain blank
    // again, as the loop above shows.
    EXPECT_EQ(code.AlleAusser, QStringLiteral("x\u02FDy"));
    // A different value is set first, so the check below proves that Read replaces the kind of
    // selection in an object already used.
    code.Teil.Art = TCharSelection::csEinzeln;
    code.Read(QStringLiteral("<3-5"));
    EXPECT_EQ(code.Teil.Art, TCharSelection::csVonBis);
    EXPECT_TRUE(code.Teil.VonRechts);
    // A text that ends in a function list gets the new function behind a bar inside the same
    // braces; otherwise a new list is appended.
    EXPECT_EQ(TTextFuncCode::Applied(QStringLiteral("$a{A}"), QStringLiteral("~")), QStringLiteral("$a{A|~}"));
    EXPECT_EQ(TTextFuncCode::Applied(QStringLiteral("$a"), QStringLiteral("~")), QStringLiteral("$a{~}"));
}

/*
 * Expands texts with automatic-text placeholders and compares the results with fixed German
 * output. The tests set the counter arrays, the variables or the date in today and then call the
 * expansion, so the results depend on this shared state. Where a test sets no date, the expected
 * values rest on 10 December 2026, 14:05. Input that cannot be read mostly has to come back as
 * plain text, and the tables mix such rows with valid ones. Further tests cover advancing the
 * counters, finding a placeholder at the caret, program functions, character selections, text
 * function lists and text formulas.
 */
#include "VariablesTestSupport.h"

#include "variables/ProgFunktionen.h"
#include "variables/TextFunktionen.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <cstdint>

using AutoTextTest = VariablesTest;

// Input is a text with placeholders in some tests; in others it is a selection, a function list or
// a formula.
struct ExpandCase {
    const char* Input;
    const char* Expected;
};

// Counter A at 2 with start 1; counter B at 7 with start 1 and no end.
TEST_F(AutoTextTest, ExpandsPlaceholdersUnderGermanSettings)
{
    AutoTextAktStand[0] = 2;
    AutoTextStartWert[0] = 1;
    AutoTextAktStand[1] = 7;
    AutoTextStartWert[1] = 1;
    // With A at 2, "{#A3-3}" gives 2 - 3 = -1, padded to three digits without counting the sign.
    // Digit counts 0 and 1 are not accepted, so those placeholders stay text. "{&TT.MM+3.JJJJ}"
    // moves December by three months into March of the next year. A minus without a number is
    // copied, but a blank before "-1" makes the whole placeholder unreadable. "{/JJ}" has no week
    // and stays as it is.
    const ExpandCase cases[] = {
        {"{#B}", "7"},
        {"{#B3}", "007"},
        {"{#B+10}", "17"},
        {"{#BS}", "1"},
        {"{#BE}", "\u2014"},
        {"{#}", "2"},
        {"{#A-3}", "-1"},
        {"{#A3-3}", "-001"},
        {"{#A1}", "{#A1}"},
        {"{#A0}", "{#A0}"},
        {"{#A without closing brace", "{#A without closing brace"},
        {"{x}", "{x}"},
        {"text {", "text {"},
        {"{&TT.MM.JJJJ}", "10.12.2026"},
        {"{&T. MMMM JJJJ}", "10. Dezember 2026"},
        {"{&TT/MM/JJ}", "10/12/26"},
        {"{&TT.MM.JJJJ+1}", "10.12.2027"},
        {"{&TT.MM+3.JJJJ}", "10.03.2027"},
        {"{&TT.MM.JJJJ-}", "10.12.2026-"},
        {"{&TT.MM.JJJJ -1}", "{&TT.MM.JJJJ -1}"},
        {"{&}", "10.12.2026"},
        {"{%TT.MM.JJJJ}", "10.12.2026"},
        {"{!hh:mm}", "14:05"},
        {"{!hh:mm+30}", "14:35"},
        {"{!}", "14:05"},
        {"{/}", "50/2026"},
        {"{/WW - JJJJ}", "50 - 2026"},
        {"{/jjjj/ww}", "2026/50"},
        {"{/WW}", "50"},
        {"{/W+1}", "51"},
        {"{/JJ}", "{/JJ}"},
        {"{$X}", "{$X}"},
        {"a{#B}b{#B3}c", "a7b007c"},
        {"{{#B}}", "{7}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandAutoText(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Expected)) << c.Input;
}

// A counter's value with an offset of up to nineteen digits stops at the edge of the 64-bit range instead of
// wrapping to the other sign; the most negative value is written with its digits, padded like any other.
TEST_F(AutoTextTest, CounterOffsetsStopAtTheEdgeOfTheirRange)
{
    // The sum has to be limited, not wrapped: -2 - 9223372036854775807 lies one below the smallest
    // 64-bit value and stops at -9223372036854775808, while the same offset from -1 just fits. A
    // digit count is a minimum, so "{#A5}" does not shorten the ten digits of -2147483648.
    const struct {
        int32_t Stand;
        const char* Input;
        const char* Expected;
    } cases[] = {
        {0, "{#A+9223372036854775807}", "9223372036854775807"},
        {1, "{#A+9223372036854775807}", "9223372036854775807"},
        {INT32_MAX, "{#A+9223372036854775807}", "9223372036854775807"},
        {-1, "{#A+9223372036854775807}", "9223372036854775806"},
        {INT32_MIN, "{#A+9223372036854775807}", "9223372034707292159"},
        {0, "{#A-9223372036854775807}", "-9223372036854775807"},
        {-1, "{#A-9223372036854775807}", "-9223372036854775808"},
        {-2, "{#A-9223372036854775807}", "-9223372036854775808"},
        {INT32_MIN, "{#A-9223372036854775807}", "-9223372036854775808"},
        {INT32_MIN, "{#A9-9223372036854775807}", "-9223372036854775808"},
        {INT32_MAX, "{#A-9223372036854775807}", "-9223372034707292160"},
        {INT32_MIN, "{#A5}", "-2147483648"},
        {-1, "{#A+9223372036854775808}", "-1"}, // no number of 64 bits: no offset
    };
    for (const auto& c : cases) {
        AutoTextAktStand[0] = c.Stand;
        EXPECT_EQ(ExpandAutoText(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Expected)) << c.Stand << c.Input;
    }
}

TEST_F(AutoTextTest, IsoWeekBelongsToTheYearOfItsThursday)
{
    // 1 January 2027 is a Friday. The Thursday of its week is 31 December 2026, so the week is
    // number 53 of 2026.
    today = EncodeDate(2027, 1, 1);
    EXPECT_EQ(ExpandAutoText("{/}"), "53/2026");
    today = EncodeDate(2026, 2, 10);
    // WW pads the week to two digits and W does not, hence "07" here and "8" for the following
    // week.
    EXPECT_EQ(ExpandAutoText("{/JJJJ-WW}"), "2026-07");
    EXPECT_EQ(ExpandAutoText("{/W+1}"), "8");
}

TEST_F(AutoTextTest, MonthOffsetKeepsTheLastDayOfShortMonths)
{
    // One month after 31 January would be 31 February, so the day is brought back to the 28th.
    today = EncodeDate(2027, 1, 31);
    EXPECT_EQ(ExpandAutoText("{&TT.MM+1.JJJJ}"), "28.02.2027");
    // Called directly, the formatter takes an empty format as TT.MM.JJJJ and returns an empty
    // string for one it cannot read.
    EXPECT_EQ(FormatAutoTextDate(EncodeDate(2026, 12, 10), ""), "10.12.2026");
    EXPECT_EQ(FormatAutoTextDate(EncodeDate(2026, 12, 10), "TT.MM"), "10.12");
    EXPECT_EQ(FormatAutoTextDate(EncodeDate(2026, 12, 10), "TT x"), "");
}

// Placeholders left open among others: each stays text and those after it still expand; a placeholder longer than
// any that could be meant stays text as well.
TEST_F(AutoTextTest, OpenAndOverlongPlaceholdersStayTextAndTheRestExpands)
{
    AddVar<TVarKonstateText>("Name")->SetText("Müller");
    // With 250 blanks the placeholder is 255 characters long and still expands to the day and the
    // blanks. The three more in the last row make it 258, which is too long.
    const QString spaces(250, QLatin1Char(' '));
    // The counter row works differently from its neighbours: the first "{#A+" runs up to the first
    // closing brace, and "{#A" is no number, so the offset is dropped and the value 0 appears.
    // "{#B3}" then adds 000. In the date and variable rows the open beginning is copied and the
    // inner placeholder expands.
    const struct {
        QString Input, Expected;
    } cases[] = {
        {"{$x{$Name}", "{$xMüller"},
        {"{$x{$x{$Name[1]}", "{$x{$xM"},
        {"{&TT{&TT.MM}", "{&TT10.12"},
        {"{&TT{/WW}{&TT", "{&TT50{&TT"},
        {"{#A+{#A}{#B3}", "0000"},
        {"{&TT" + spaces + "}", "10" + spaces},
        {"{&TT" + spaces + "   }", "{&TT" + spaces + "   }"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandAutoText(c.Input), c.Expected) << c.Input.left(20).toStdString();
}

// A text of 200,000 placeholders of each kind left open is copied as it is (each once searched the rest of the
// text for its close).
TEST_F(AutoTextTest, ManyOpenPlaceholdersAreCopiedAsTheyAre)
{
    AddVar<TVarKonstateText>("Name")->SetText("Müller");
    // Name is defined and x is not, so the variable openers cover a known name with an open
    // bracket as well as an unknown name.
    for (const char* opener : {"{$x", "{$Name[", "{&TT", "{%", "{!hh", "{/WW", "{\\", "{#A+", "{?"}) {
        const QString text = QString::fromLatin1(opener).repeated(200000);
        EXPECT_EQ(ExpandAutoText(text), text) << opener;
    }
}

// One text shows one moment: the clock is read once for all its date and week placeholders.
TEST_F(AutoTextTest, OneTextReadsTheClockOnce)
{
    int32_t reads = 0;
    // Each reading moves the clock on by seven days, so a second one within the same text would
    // show as 17.12 or week 51.
    SetAutoTextClock([&] { return EncodeDate(2026, 12, 10) + 7 * reads++; });
    EXPECT_EQ(ExpandAutoText("{&TT.MM} {/WW} {&TT.MM} {/W}"), "10.12 50 10.12 50");
    EXPECT_EQ(reads, 1);
    // The next expansion reads the clock afresh and gets the second value, 10 December plus seven
    // days.
    EXPECT_EQ(ExpandAutoText("{&TT.MM}"), "17.12");
}

TEST_F(AutoTextTest, RandomPlaceholdersStayInTheirDigits)
{
    // The numbers differ from call to call, so the limits are tested over many draws.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(QRegularExpression("^\\d{1,9}x$").match(ExpandAutoText("{?}x")).hasMatch());
        // The leading 0 asks for padding, so the result has exactly five digits; without it "{?2}"
        // only has to stay below 100.
        EXPECT_TRUE(QRegularExpression("^\\d{5}$").match(ExpandAutoText("{?05}")).hasMatch());
        EXPECT_LT(ExpandAutoText("{?2}").toInt(), 100);
    }
    EXPECT_EQ(ExpandAutoText("{?x}"), "{?x}");
}

// A counter passing its end restarts; one without an end stays at the edge of its range rather than wrapping round
// to the other sign.
TEST_F(AutoTextTest, CountersRestartAtTheirEndAndStopAtTheRangesEdge)
{
    // Sequence lists the value expected after each advance in turn.
    struct Case {
        int32_t Value, Start, End, Step;
        std::vector<int32_t> Sequence;
    };
    // In the first row 1 goes to 2 and 3, and 4 would pass the end, so the counter restarts at 1.
    // With a negative step the end is a lower limit: 10, 9, 8, then 10 again. Step 0 leaves 4
    // alone although it lies beyond the end 2. In the last row 2147483000 + 2147483647 does not
    // fit into 32 bits, yet it has to count as past the end and lead back to 1.
    const Case cases[] = {
        {1, 1, 3, 1, {2, 3, 1, 2}},
        {10, 10, 8, -1, {9, 8, 10, 9}},
        {5, 1, 5, 2, {1, 3, 5, 1}},
        {4, 1, 2, 0, {4, 4}},
        {2147483640, 0, AutoTextKeinEnde, 5, {2147483645, 2147483647, 2147483647}},
        {2147483000, 1, AutoTextKeinEnde, 2147483647, {2147483647, 2147483647}},
        {-2147483640, 0, AutoTextKeinEnde, -5, {-2147483645, INT32_MIN, INT32_MIN}},
        {-2147483000, 0, AutoTextKeinEnde, INT32_MIN, {INT32_MIN, INT32_MIN}},
        {2147483000, 1, 2147483646, 2147483647, {1, 1}},
    };
    for (const auto& c : cases) {
        AutoTextAktStand[0] = c.Value;
        AutoTextStartWert[0] = c.Start;
        AutoTextEndWert[0] = c.End;
        AutoTextSchrittweite[0] = c.Step;
        // The counter is not set again between advances, so each expected value is also the start
        // of the next step.
        for (int32_t expected : c.Sequence) {
            AdvanceAutoTextCounters();
            EXPECT_EQ(AutoTextAktStand[0], expected);
        }
    }
}

TEST_F(AutoTextTest, FindsThePlaceholderAroundTheCaret)
{
    // SelStart counts from 0 as the caret does, but the start handed back counts from 1. The
    // second placeholder begins at index 9 and is reported as 10 with length 5.
    const QString text = "{#A} vom {&TT}";
    int32_t start = 0, length = 0;
    struct Case {
        int SelStart, SelLength;
        bool Found;
        int Start, Length;
    };
    const Case cases[] = {
        {1, 0, true, 1, 4},   // directly after "{"
        {3, 0, true, 1, 4},   // directly before "}"
        {0, 0, false, 0, 0},  // before "{"
        {6, 0, false, 0, 0},  // inside "vom"
        {9, 5, true, 10, 5},  // the whole placeholder selected
        {0, 14, false, 0, 0}, // a selection holding both braces otherwise
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindAutoTextInText(text, c.SelStart, c.SelLength, start, length), c.Found) << c.SelStart;
        // Start and length are compared only for a hit; on a miss the test asks nothing of them.
        if (c.Found) {
            EXPECT_EQ(start, c.Start);
            EXPECT_EQ(length, c.Length);
        }
    }
    QLineEdit edit("x {&TT} y");
    // Position 4 lies between "&" and the first T. The start found counts from 1, so mid below
    // needs start - 1.
    edit.setCursorPosition(4);
    ASSERT_TRUE(FindAutoTextInEdit(&edit, start, length));
    EXPECT_EQ(edit.text().mid(start - 1, length), "{&TT}");
}

TEST_F(AutoTextTest, VariablePlaceholdersSelectAndFormat)
{
    AddVar<TVarKonstateText>("Preis")->SetText("3,5");
    AddVar<TVarKonstateText>("Name")->SetText("Müller");
    AddVar<TVarKonstateText>("Mit Leer")->SetText("x");
    // Decimals apply to text that reads as a number, so 3,5 becomes 3,50 and "Müller" stays as it
    // is. Names are found regardless of case and may contain blanks. A missing number after the
    // comma or a missing bracket leaves the placeholder as text.
    const ExpandCase cases[] = {
        {"{$Preis,2}", "3,50"},   {"{$Name[1]}", "M"},   {"{$Name[<3-]}", "Müll"}, {"{$Name,2}", "Müller"},
        {"{$Name,}", "{$Name,}"}, {"{$name}", "Müller"}, {"{$Mit Leer}", "x"},     {"{$Name[1}", "{$Name[1}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandAutoText(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Expected)) << c.Input;
}

TEST_F(AutoTextTest, ProgramFunctionsExpandTheirPlaceholders)
{
    TProgFunktionen& f = ProgFunktionen();
    ASSERT_NE(f.Find("today"), nullptr);
    EXPECT_EQ(f.Find("TODAY")->Name(), "Today");
    EXPECT_EQ(f.Find("nope"), nullptr);

    // UpdateValue takes the letters and works out the result; AsText and AsValue then read it, so
    // the update has to come first.
    f.Find("Today")->UpdateValue("TT.MM.JJJJ");
    EXPECT_EQ(f.Find("Today")->AsText(), "10.12.2026");
    // The date gives back the argument passed in, while CounterB below gives its own number 7
    // despite the argument 0.
    EXPECT_EQ(f.Find("Today")->AsValue(1), 1);
    f.Find("Week")->UpdateValue("");
    EXPECT_EQ(f.Find("Week")->AsText(), "50");
    f.Find("Week")->UpdateValue("+1");
    EXPECT_EQ(f.Find("Week")->AsText(), "51");
    AutoTextAktStand[1] = 7;
    f.Find("CounterB")->UpdateValue("3");
    EXPECT_EQ(f.Find("CounterB")->AsText(), "007");
    EXPECT_EQ(f.Find("CounterB")->AsValue(0), 7);

    // FillStrings needs nothing but AddObject from its target, so this small collector is enough.
    struct Names {
        QStringList List;
        void AddObject(const QString& S, TObject*) { List << S; }
    } names;
    // With true the list leaves out Today, although Find knows it.
    f.FillStrings(names, true);
    EXPECT_EQ(names.List, QStringList({"CounterA", "CounterB", "CounterC", "CounterD", "Printweek", "Random", "Week"}));
}

TEST_F(AutoTextTest, CharacterSelections)
{
    // Positions count from 1, or from the right after "<". "3,2" starts at the i and takes two
    // characters to the right, "is"; "5,-2" ends at the p and takes two to the left, "sp". Bounds
    // in the wrong order are swapped, 0 selects the whole text, and a count that runs past either
    // edge is cut short.
    const ExpandCase cases[] = {
        {"3", "i"},      {"3-5", "isp"},    {"5-3", "isp"}, {"3-", "ispiel"},  {"3,2", "is"},   {"5,-2", "sp"},
        {",2", "Be"},    {"<1", "l"},       {"<3", "i"},    {"<3-", "Beispi"}, {"<1-3", "iel"}, {"<3,2", "ie"},
        {"<3,-2", "pi"}, {"0", "Beispiel"}, {"9", ""},      {"5,-9", "Beisp"}, {"<,2", "l"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyCharSelection("Beispiel", c.Input), QString::fromUtf8(c.Expected)) << c.Input;
    // A range that starts behind the last character gives nothing; one that overlaps the text
    // gives the part that exists.
    EXPECT_EQ(ApplyCharSelection("ab", "3-5"), "");
    EXPECT_EQ(ApplyCharSelection("ab", "2-5"), "b");
}

TEST_F(AutoTextTest, TextFunctionLists)
{
    const QString value = "Tel. 0711 / 12345";
    // Functions in a list work one after the other: "{#|<4-}" first keeps the digits 071112345 and
    // then takes everything up to the fourth from the right, 071112. "{#_}" puts "_" in place of
    // each character that is no digit, so the length is kept. A list without its closing brace
    // changes nothing.
    const ExpandCase cases[] = {
        {"{#}", "071112345"},
        {"{#_}", "_____0711___12345"},
        {"{*}", "Tel"},
        {"{A}", "TEL. 0711 / 12345"},
        {"{#|<4-}", "071112"},
        {"{~}", "54321 / 1170 .leT"},
        {"{- /.}", "Tel071112345"},
        {"{-x", "Tel. 0711 / 12345"},
        {"{B}", "T"},
        {"{b}", "el"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyTextFunctionList(value, c.Input), QString::fromUtf8(c.Expected)) << c.Input;
}

TEST_F(AutoTextTest, TextFormulas)
{
    AddVar<TVarKonstateNum>("n")->SetWert(3);
    // A slash before "$" makes it plain text, but in "a/b" it is an ordinary character. U+00DE
    // marks literal text for a function list: in the fourth row "{-3}" removes the 3 and the rest
    // follows unchanged. A bar after a variable name ends the name and is not written. The date
    // 10.12 reversed reads 21.01.
    const ExpandCase cases[] = {
        {"/$x", "$x"},
        {"a/b", "a/b"},
        {"\u00DEM\u00FCller{A|<3-}", "M\u00DCLL"},
        {"\u00DE12345{-3} St\u00FCck", "1245 St\u00FCck"},
        {"$n[2] x", "3,00 x"},
        {"$n|x", "3x"},
        {"@Today[TT.MM]{~}", "21.01"},
        {"$ a", "$ a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandTextFormula(QString::fromUtf8(c.Input)), QString::fromUtf8(c.Expected)) << c.Input;

    // Expansion stops at the unknown name, so " and more" is missing from the result. The error
    // position counts from 1 and points behind the "$", with the length of the name alone.
    const TTextFormulaResult r = ExpandTextFormulaEx("$Unbekannt and more");
    EXPECT_EQ(r.Result, "$Unbekannt");
    EXPECT_EQ(r.Error, "Unbekannter Bezeichner \"Unbekannt\"");
    EXPECT_EQ(r.ErrorPos, 2);
    EXPECT_EQ(r.ErrorLen, 9);
    EXPECT_EQ(ExpandTextFormulaEx("x @Nope").Error, "Unbekannte Funktion \"Nope\"");
}

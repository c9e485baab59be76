/*
 * Checks the runtime layer's text functions: formatting and parsing of numbers, dates and times,
 * string helpers, file name parts and clamped rounding. Most tests walk a table of inputs and
 * expected texts and print the failing input. Results follow German conventions, with a decimal
 * comma, thousands points and German names, unless settings with a dot are passed. Bad input is
 * expected to raise a conversion error, and one helper turns that error into its message so that
 * the wording can be compared.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>

namespace {

// Returns a marker text when nothing is thrown, so a missing error shows up as a failed
// comparison. Exceptions of another type pass through to the test framework.
template <class F>
QString ConvertMessage(F&& Call)
{
    try {
        Call();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

} // namespace

TEST(RtlFormat, DelphiSpecifiers)
{
    struct Case {
        const char* Pattern;
        QVariantList Args;
        const char* Expected;
    };
    // An explicit index also moves the position for what follows: after "%0:s" a plain "%s" takes
    // argument 1, which gives "b a b". A star takes the width from the arguments, and a negative
    // one is combined with "-" in the pattern here only as a positive 3. For "%e" the precision
    // counts significant digits, so 3 gives 1,23. Negative values in "%u" and "%X" appear as
    // 32-bit patterns.
    const Case cases[] = {
        {"%d|%5d|%-5d|", {42, 42, 42}, "42|   42|42   |"},
        {"%.3d", {-5}, "-005"},
        {"%d", {qlonglong(-9000000000LL)}, "-9000000000"},
        {"%u", {-1}, "4294967295"},
        {"%x %.4x %X", {255, 255, -1}, "FF 00FF FFFFFFFF"},
        {"%s und %s", {"a", "b"}, "a und b"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%8.3s|%-4s|", {"abcdef", "x"}, "     abc|x   |"},
        {"%*d|%-*d|", {4, 7, 3, 1}, "   7|1  |"},
        {"%.2f %f", {2.5, 1.0 / 3}, "2,50 0,33"},
        {"%.2f", {2.675}, "2,68"},
        {"%.0f", {-0.4}, "0"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%.0n", {-1234567.5}, "-1.234.568"},
        {"%m|%m", {1234.56, -1234.56}, "1.234,56 €|-1.234,56 €"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {-1234.5}, "-1,23E+003"},
        {"%g %g", {0.5, 100.0}, "0,5 100"},
        {"%s", {QChar(0x20AC)}, "€"},
        {"100%%", {}, "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.Pattern), c.Args), QString::fromUtf8(c.Expected)) << c.Pattern;
    EXPECT_EQ(Format("%.2f", {2.5}, DotFormatSettings()), "2.50");
}

// The loop passes its argument twice so that "%*d" has something for both width and value; it then
// fails on the type and not on a missing argument.
TEST(RtlFormat, MismatchAndMissingArgumentRaiseGermanErrors)
{
    EXPECT_EQ(ConvertMessage([] { Format("%d", {"x"}); }),
              QString::fromUtf8("Format '%d' ungültig oder nicht kompatibel mit Argument"));
    EXPECT_EQ(ConvertMessage([] { Format("%s %s", {"a"}); }), QString::fromUtf8("Kein Argument für Format '%s %s'"));
    // As in Delphi, integers are no floating-point arguments and numbers no strings.
    for (const auto& [pattern, arg] : std::initializer_list<std::pair<const char*, QVariant>>{{"%f", QVariant(1)},
                                                                                              {"%s", QVariant(1)},
                                                                                              {"%d", QVariant(1.5)},
                                                                                              {"%k", QVariant(1)},
                                                                                              {"abc %", QVariant(1)},
                                                                                              {"%*d", QVariant("x")}})
        EXPECT_THROW(Format(pattern, {arg, arg}), EConvertError) << pattern;
    // A huge width from the pattern is bounded instead of allocating gigabytes.
    EXPECT_LE(Format("%999999999d", {1}).size(), 65536);
}

TEST(RtlFormatFloat, SectionsPlaceholdersAndRounding)
{
    struct Case {
        const char* Fmt;
        double Value;
        const char* Expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves round away from zero, judged on the decimal text: 2.675 gives 2,68 although the
    // stored double lies slightly below it. Sections stand for positive, negative and zero, and an
    // empty negative section falls back to the first, so "0;;Null" shows -5. Digits beyond the
    // placeholders are kept in front, literals split the digits as in 12-34, and 1e20 or an empty
    // pattern switches to the general form.
    const Case cases[] = {
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 0.125, "0,13"},
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0", -0.5, "-1"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0", 999.5, "1.000"},
        {"#,##0", 0, "0"},
        {"0.##", 1.0, "1"},
        {"0.##", 1.5, "1,5"},
        {"0.0#", 1.5, "1,5"},
        {"0.0#", 1.25, "1,25"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"00-00", 1234, "12-34"},
        {"0", 12345, "12345"},
        {".00", 12.5, "12,50"},
        {"0;(0);Null", -5, "(5)"},
        {"0;(0);Null", 0, "Null"},
        {"0;(0);Null", 5, "5"},
        {"0;;Null", -5, "-5"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"0.0E-0", 12, "1,2E1"},
        {"00.0E+0", 12345, "12,3E+3"},
        {"0.00E+00", 0, "0,00E+00"},
        {"'Preis: '0.00' €'", 3.5, "Preis: 3,50 €"},
        {"\"x;\"0", 5, "x;5"},
        {"", 1.5, "1,5"},
        {"#,##0", 1e20, "1E20"},
        {"0.00", nan, "NAN"},
        {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
        // Rounds to zero: no minus sign before the zero.
        {"0.00", -0.001, "0,00"},
        {"#,##0.00", -0.004, "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.Fmt), c.Value), QString::fromUtf8(c.Expected))
            << c.Fmt << " " << c.Value;
    EXPECT_EQ(FormatFloat("0.00", 2.5, DotFormatSettings()), "2.50");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, DotFormatSettings()), "1,234,567.50");
}

// Placeholders after the exponent once took a digit from before the start of the digit string.
TEST(RtlFormatFloat, PlaceholdersAfterTheExponentReadNoDigitOutOfRange)
{
    EXPECT_EQ(FormatFloat("m#mme+m#mme+#", 12.5), "m1mme+1mmme+");
    // The exponent ends at the first "0" after the sign; the placeholders behind it find no digit
    // left and print nothing.
    EXPECT_EQ(FormatFloat("0E+0#0", 12345), "1E+4");
    EXPECT_EQ(FormatFloat("0.0E+00 '#'0", 12345), "1,2E+04 #");
    // These patterns have no fixed expected text. Zero, very large and the smallest positive
    // double are run through them, and the checks only demand that no NUL character appears and
    // that the text stays short.
    const char* garbage[] = {"m#mme+m#mme+#", "#e+#e+#e+#", "E+0.0#,0E-", "0e-##.##e+00;#e+#", ".e+#0", "e+"};
    for (const char* fmt : garbage)
        for (double v : {0.0, -1.5, 12.5, 1e300, -1e-300, 4.9e-324}) {
            const QString text = FormatFloat(QString::fromUtf8(fmt), v);
            EXPECT_FALSE(text.contains(QChar(0))) << fmt << " " << v;
            EXPECT_LE(text.size(), 64) << fmt << " " << v;
        }
}

TEST(RtlFloatToStr, GeneralFifteenDigitsAndOtherForms)
{
    struct Case {
        double Value;
        const char* Expected;
    };
    // Fifteen significant digits hide the binary error of 0.1 + 0.2. Plain notation ends at 1e15
    // above and below 0.0001. Rounding comes before that choice: the last value rounds up to
    // 0.0001 and so is written plainly.
    const Case cases[] = {
        {1.5, "1,5"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {100, "100"},
        {1e20, "1E20"},
        {1.5e-5, "1,5E-5"},
        {0.0001, "0,0001"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {1.0 / 3, "0,333333333333333"},
        {-2.5, "-2,5"},
        {0, "0"},
        {123456789012345678.0, "1,23456789012346E17"},
        {9.9999999999999999e-5, "0,0001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.Value), QString::fromUtf8(c.Expected)) << c.Value;
    EXPECT_EQ(FloatToStr(1.5, DotFormatSettings()), "1.5");
    EXPECT_EQ(FloatToStrF(1234.5, ffFixed, 15, 2), "1234,50");
    EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 2), "1.234,50");
    // Here the precision counts significant digits: four of them turn 1234.5 into 1,235 with a
    // two-digit exponent.
    EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), "1,235E+03");
    EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 2), QString::fromUtf8("-5,00 €"));
    // Precision 3 rounds to 1,23 first, and the four requested decimals are then filled with
    // zeros.
    EXPECT_EQ(FloatToStrF(1.23456, ffFixed, 3, 4), "1,2300");
}

TEST(RtlStrToFloat, AcceptsGermanNumbersOnly)
{
    // Blanks on both sides are accepted, and a number too small for a double becomes 0, while one
    // too large is refused below.
    const std::pair<const char*, double> good[] = {
        {"1,5", 1.5}, {" 1,5 ", 1.5}, {"-1,5E3", -1500}, {"1e-3", 0.001}, {",5", 0.5}, {"+7", 7}, {"1E-400", 0},
    };
    for (const auto& [text, value] : good)
        EXPECT_DOUBLE_EQ(StrToFloat(text), value) << text;
    // A point is refused even where it would separate thousands, so "1.5" cannot turn into 15
    // unnoticed.
    for (const char* bad : {"1.5", "1.234,5", "", " ", "abc", "1,5x", "1E", "1E400", "--1", ","})
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
    EXPECT_EQ(ConvertMessage([] { StrToFloat("1.5"); }), QString::fromUtf8("'1.5' ist kein gültiger Gleitkommawert"));
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", DotFormatSettings()), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 3.25), 3.25);
}

TEST(RtlStrToInt, DecimalHexAndBlanksAsTheRuntime)
{
    // Hex input is taken as a 32-bit pattern, so $FFFFFFFF is -1, while $100000000 needs a 33rd
    // bit and is refused below. Leading blanks are accepted, a trailing one is not.
    const std::pair<const char*, int32_t> good[] = {
        {"42", 42},
        {"  42", 42},
        {"-42", -42},
        {"+7", 7},
        {"$FF", 255},
        {"0x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : good)
        EXPECT_EQ(StrToInt(text), value) << text;
    for (const char* bad : {"42 ", "", "2147483648", "-2147483649", "12a", "$", "- 1", "$100000000", "1.0"})
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    EXPECT_EQ(ConvertMessage([] { StrToInt("42 "); }), QString::fromUtf8("'42 ' ist keine gültige Ganzzahl"));
    EXPECT_EQ(StrToIntDef("x", -3), -3);
    // The lowest value has no positive counterpart in 64 bits, so parsing the digits first and
    // negating afterwards must allow for it.
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The digit count is a minimum. The argument type decides the width of a negative value: 8
    // digits for a 32-bit integer, 16 for a 64-bit one.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t(-1), 2), "FFFFFFFFFFFFFFFF");
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_TRUE(StrToBool("-1"));
    EXPECT_FALSE(StrToBool("0"));
    EXPECT_THROW(StrToBool("ja"), EConvertError);
    // True is written as -1 unless the second argument asks for words.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false, true), "False");
}

TEST(RtlDates, EncodeDecodeRoundTripAndNegativeDates)
{
    // Day 0 is 30.12.1899. 1 January 1900 is therefore day 2, and 31 + 28 days later 1 March is
    // day 61, as 1900 was no leap year.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2026, 2, 1), 46054.0);
    EXPECT_EQ(EncodeDate(1900, 3, 1), 61.0);
    // The rows lie on both sides of day 0, on a leap day and at both ends of the calendar.
    const int dates[][3] = {{1, 1, 1}, {1899, 12, 29}, {1900, 2, 28}, {2000, 2, 29}, {2026, 12, 31}, {9999, 12, 31}};
    for (const auto& d : dates) {
        int y, m, day;
        DecodeDate(EncodeDate(d[0], d[1], d[2]), y, m, day);
        // Packs the three parts into one number, such as 20261231, so one comparison covers them
        // all.
        EXPECT_EQ(y * 10000 + m * 100 + day, d[0] * 10000 + d[1] * 100 + d[2]);
    }
    int h, n, s, ms, y, m, d;
    DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
    // Before 30.12.1899 the fraction still counts forward from midnight.
    DecodeDate(-1.25, y, m, d);
    // -1.25 is day -1 plus a quarter of a day, 29.12. at 6:00. Rounding down to -2 with a rest of
    // 0.75 would give 28.12. at 18:00.
    DecodeTime(-1.25, h, n, s, ms);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", -1.25), "29.12.1899 06:00");
    // Sunday is 1 and Saturday is 7. Day 0 was a Saturday, and day -1 must give 6, so the
    // remainder has to be corrected for negative dates.
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 2, 1)), 1);
    EXPECT_EQ(DayOfWeek(0), 7);
    EXPECT_EQ(DayOfWeek(-1), 6);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2026, 4), 30);
    EXPECT_THROW(EncodeDate(2026, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    // Values outside the calendar decode to zeros instead of overflowing.
    DecodeDate(1e300, y, m, d);
    EXPECT_EQ(y, 0);
    // NaN takes the same path as a date outside the calendar and prints zeros.
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy", std::numeric_limits<double>::quiet_NaN()), "00.00.0000");
}

TEST(RtlDates, FormatDateTimeSpecifiers)
{
    // Day, month, minute, second and millisecond have one digit each, so padded and unpadded
    // specifiers give different texts.
    const TDateTime dt = EncodeDate(2026, 2, 1) + EncodeTime(14, 5, 9, 7);
    // "mm" means minutes after an hour and months otherwise, even with quoted text between them as
    // in "hh' Uhr 'mm". An am/pm marker switches the hour to 12-hour counting and keeps its own
    // letter case. The slash stands for the date separator and prints as a point.
    const std::pair<const char*, const char*> cases[] = {
        {"dd.mm.yyyy hh:nn:ss", "01.02.2026 14:05:09"},
        {"d.m.yy", "1.2.26"},
        {"ddd dddd", "So Sonntag"},
        {"mmm mmmm MMMM", "Feb Februar Februar"},
        {"hh:mm", "14:05"},
        {"h:m", "14:5"},
        {"hh' Uhr 'mm", "14 Uhr 05"},
        {"ddddd", "01.02.2026"},
        {"dddddd", "Sonntag, 1. Februar 2026"},
        {"c", "01.02.2026 14:05:09"},
        {"t|tt", "14:05|14:05:09"},
        {"z zzz", "7 007"},
        {"h:nn am/pm", "2:05 pm"},
        {"h AM/PM", "2 PM"},
        {"h a/p", "2 p"},
        {"'Datum:' dd/mm", "Datum: 01.02"},
        {"\"hh\"", "hh"},
        {"yyyy-mm-dd", "2026-02-01"},
    };
    for (const auto& [fmt, expected] : cases)
        EXPECT_EQ(FormatDateTime(fmt, dt), QString::fromUtf8(expected)) << fmt;
    // The short month name is not simply the start of the long one.
    EXPECT_EQ(FormatDateTime("mmmm mmm", EncodeDate(2026, 3, 1)), QString::fromUtf8("März Mrz"));
    // At midnight the time part is left out.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 2, 1)), "01.02.2026");
    EXPECT_EQ(DateToStr(dt), "01.02.2026");
    EXPECT_EQ(TimeToStr(dt), "14:05:09");
}

TEST(RtlDates, StrToDateAndTime)
{
    const TDateTime feb1 = EncodeDate(2026, 2, 1);
    for (const char* text : {"1.2.2026", "01.02.2026", " 1.2.2026 ", "01.02.26", "1.2.2026."})
        EXPECT_EQ(StrToDate(text), feb1) << text;
    // Two-digit years are placed in a century: 26 above means 2026, while 99 means 1999.
    EXPECT_EQ(StrToDate("1.2.99"), EncodeDate(1999, 2, 1));
    int y, m, d;
    DecodeDate(StrToDate("3.4."), y, m, d);
    // The text names no year, so only 4 * 100 + 3 is compared.
    EXPECT_EQ(m * 100 + d, 403);
    // "31.2.2026" is well formed but names no existing day; it must raise and not roll over into
    // March.
    for (const char* bad : {"31.2.2026", "1/2/2026", "abc", "1.2.2026x", "", "1"})
        EXPECT_THROW(StrToDate(bad), EConvertError) << bad;
    EXPECT_EQ(ConvertMessage([] { StrToDate("31.2.2026"); }), QString::fromUtf8("'31.2.2026' ist kein gültiges Datum"));
    EXPECT_DOUBLE_EQ(StrToTime("14:05"), EncodeTime(14, 5, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime("14:05:09"), EncodeTime(14, 5, 9, 0));
    EXPECT_DOUBLE_EQ(StrToTime("2:05 PM"), EncodeTime(14, 5, 0, 0));
    EXPECT_THROW(StrToTime("25:00"), EConvertError);
    EXPECT_EQ(ConvertMessage([] { StrToTime("25:00"); }), QString::fromUtf8("'25:00' ist keine gültige Zeit"));
    EXPECT_DOUBLE_EQ(StrToDateTime("1.2.2026 14:05"), feb1 + EncodeTime(14, 5, 0, 0));
    // A time alone gives day 0 plus the fraction.
    EXPECT_DOUBLE_EQ(StrToDateTime("14:05"), EncodeTime(14, 5, 0, 0));
    EXPECT_THROW(StrToDateTime("1.2.2026 x"), EConvertError);
    // Half a day is exact in binary, so the round trip can be compared without a tolerance.
    EXPECT_EQ(QDateTimeToDateTime(DateTimeToQDateTime(feb1 + 0.5)), feb1 + 0.5);
}

TEST(RtlStrings, TrimQuoteReplaceCompare)
{
    EXPECT_EQ(Trim(" \t a b \n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // UpperCase changes ASCII letters only; the Ansi variant also covers umlauts.
    EXPECT_EQ(UpperCase(QString::fromUtf8("aäz")), QString::fromUtf8("AäZ"));
    EXPECT_EQ(AnsiUpperCase(QString::fromUtf8("aäz")), QString::fromUtf8("AÄZ"));
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
    // Text without a closing quote, or without quotes, comes back unchanged.
    EXPECT_EQ(AnsiDequotedStr("'abc", '\''), "'abc");
    EXPECT_EQ(AnsiDequotedStr("abc", '\''), "abc");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", true, true), "a-b-c");
    // With both flags off, case counts and only the first match is replaced, so the capital X
    // stays.
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", false, false), "aXb-c");
    // An empty search text matches nothing and returns the input as it is.
    EXPECT_EQ(StringReplace("abc", "", "-", true, false), "abc");
    EXPECT_EQ(StringOfChar('*', 3), "***");
    EXPECT_EQ(StringOfChar('*', -1), "");
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_TRUE(SameText("Abc", "aBC"));
    // German collation, independent of the machine's locale.
    EXPECT_LT(AnsiCompareText(QString::fromUtf8("äpfel"), "Birne"), 0);
    EXPECT_GT(AnsiCompareText("Zebra", QString::fromUtf8("Äpfel")), 0);
    EXPECT_EQ(AnsiCompareText("ABC", "abc"), 0);
    // The case-sensitive comparison puts lower case first, the same order the case-sensitive
    // string list expects.
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);
    EXPECT_NE(AnsiCompareStr("abc", "ABC"), 0);
}

// A name a message quotes keeps its beginning and end around "…", 80 characters in all; a character
// outside the basic plane is never cut in half.
TEST(RtlStrings, ShortenMiddleKeepsBothEndsOfALongName)
{
    EXPECT_EQ(ShortenMiddle(QStringLiteral("Holz/eiche.png")), QStringLiteral("Holz/eiche.png"));
    const QString exact(80, u'a');
    EXPECT_EQ(ShortenMiddle(exact), exact);
    const QString longName = QString(60173, u'x') + QStringLiteral("Ende.png");
    const QString shortened = ShortenMiddle(longName);
    EXPECT_EQ(shortened.size(), 80);
    // The 80 characters are 40 from the start, the ellipsis and 39 from the end. With a limit of
    // 10, as below, the split is 5, 1 and 4.
    EXPECT_TRUE(shortened.startsWith(QString(40, u'x') + QChar(0x2026))) << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("Ende.png")));
    const QString wide = QString::fromUcs4(U"\U0001F600").repeated(100); // two UTF-16 units each
    // The tail would get 39 units, an odd number that splits a pair, so the result may come out
    // shorter than 80.
    const QString cut = ShortenMiddle(wide);
    EXPECT_LE(cut.size(), 80);
    EXPECT_TRUE(cut.isValidUtf16()) << "a surrogate pair was cut";
    EXPECT_EQ(ShortenMiddle(QString(100, u'y'), 10), QString(5, u'y') + QChar(0x2026) + QString(4, u'y'));
}

TEST(RtlFileNames, PartsWithBothSeparators)
{
    // Slash and backslash both count as separators. A dot in a folder name starts no extension, so
    // ChangeFileExt appends to "a.d\b" instead of cutting at the dot. The root keeps its slash,
    // and an existing backslash at the end is not followed by a second delimiter.
    const std::pair<QString, QString> cases[] = {
        {ExtractFilePath("/a/b/c.txt"), "/a/b/"},
        {ExtractFilePath("C:\\x\\y.lbl"), "C:\\x\\"},
        {ExtractFileName("a\\b/c.d"), "c.d"},
        {ExtractFileName("c.d"), "c.d"},
        {ExtractFileExt("/a.b/c"), ""},
        {ExtractFileExt("x.tar.gz"), ".gz"},
        {ChangeFileExt("a/b.txt", ".lbl"), "a/b.lbl"},
        {ChangeFileExt("a.d\\b", ".x"), "a.d\\b.x"},
        {ExtractFileDir("/a/b"), "/a"},
        {ExtractFileDir("/a"), "/"},
        {ExtractFileDir("a"), ""},
        {IncludeTrailingPathDelimiter("a"), "a/"},
        {IncludeTrailingPathDelimiter("a\\"), "a\\"},
        {ExcludeTrailingPathDelimiter("a/"), "a"},
    };
    for (const auto& [got, expected] : cases)
        EXPECT_EQ(got, expected);
}

TEST(RtlFileNames, FileSystemHelpers)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath("x/y/z");
    EXPECT_TRUE(ForceDirectories(sub));
    EXPECT_TRUE(DirectoryExists(sub));
    // An existing folder does not count as a file.
    EXPECT_FALSE(FileExists(sub));
    const QString file = sub + "/a.txt";
    // -1 marks a missing file, which keeps it apart from an empty one.
    EXPECT_EQ(FileSizeOf(file), -1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    // Closing writes out buffered data, so the size read next is the full 3 bytes.
    f.close();
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(FileSizeOf(file), 3);
    EXPECT_TRUE(RenameFile(file, sub + "/b.txt"));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(DeleteFile(sub + "/b.txt"));
    // The file is already gone, so the second deletion reports failure.
    EXPECT_FALSE(DeleteFile(sub + "/b.txt"));
    EXPECT_FALSE(ForceDirectories(""));
}

TEST(RtlRound, ClampsBeyondTheRangeAndGivesZeroForNaN)
{
    // Converting a double outside the integer range is undefined in C++, so such values must be
    // clamped before the cast.
    EXPECT_EQ(Round(1e29), INT64_MAX);
    EXPECT_EQ(Round(-1e29), INT64_MIN);
    EXPECT_EQ(Round(std::nan("")), 0);
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(-3.5), -4);
    EXPECT_EQ(Trunc(-1e300), INT64_MIN);
    EXPECT_EQ(ClampTo<int>(3e9), INT32_MAX);
    // The value lies half a unit below the smallest int and ends at that limit; within the range
    // the fraction is cut toward zero, as -7.9 gives -7.
    EXPECT_EQ(ClampTo<int>(-2147483648.5), INT32_MIN);
    EXPECT_EQ(ClampTo<int>(-7.9), -7);
}

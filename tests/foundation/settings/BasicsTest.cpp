/*
 * Checks the general helpers for text, numbers, streams, rectangles, angles, command line and
 * files, many of them by tables of inputs and expected results. The expectations fix the German
 * number format, with a dot between thousands and a comma before decimals, and the behaviour at
 * the edges, such as empty text, indices out of range and the smallest integer. Text positions
 * count from 1 in CharAt and LeadingNumberText, but fields count from 0 in ExtractField. The tests
 * that touch files work in a temporary folder, and the trash test also redirects an environment
 * variable for its duration.
 */
#include "foundation/settings/Basics.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <cstdlib>

TEST(Basics, StandardColorsTable)
{
    // Entries are checked by position, so inserting a colour in the table would shift the ones
    // behind it. The names are UTF-8 and need fromUtf8 for their umlauts.
    EXPECT_EQ(StandardColors[0].Value, 0u);
    EXPECT_STREQ(StandardColors[0].Name, "");
    EXPECT_EQ(StandardColors[2].Value, 0x000080u);
    EXPECT_EQ(QString::fromUtf8(StandardColors[3].Name), QStringLiteral("Dunkelgrün"));
    EXPECT_EQ(QString::fromUtf8(StandardColors[16].Name), QStringLiteral("Weiß"));
    EXPECT_EQ(StandardColors[17].Value, 0x1FFFFFFFu);
    EXPECT_EQ(StandardColors[18].Value, 0xFF000008u);
}

TEST(Basics, CharAtAndDigitTests)
{
    const QString S = QStringLiteral("abc");
    // Valid positions are 1 to 3 here. Outside them the result is the null character, so callers
    // can look one place past the end without a length check.
    EXPECT_EQ(CharAt(S, 0), QChar(0));
    EXPECT_EQ(CharAt(S, 4), QChar(0));
    EXPECT_EQ(CharAt(S, -1), QChar(0));
    EXPECT_EQ(CharAt(S, 1), QLatin1Char('a'));
    EXPECT_EQ(CharAt(S, 3), QLatin1Char('c'));
    EXPECT_TRUE(IsDigitChar(QLatin1Char('7')));
    EXPECT_FALSE(IsDigitChar(QChar(0x0663))); // Arabic-Indic three is no digit here
    // Empty text passes as digits only, so a caller that needs a number has to test for emptiness
    // itself.
    EXPECT_TRUE(IsDigitsOnly(QString()));
    EXPECT_TRUE(IsDigitsOnly(QStringLiteral("0123")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("12 3")));
}

TEST(Basics, TrailingCharacters)
{
    struct Case {
        const char* S;
        const char* T;
        const char* Include;
        const char* Exclude;
    };
    const Case Cases[] = {
        {"C:\\Daten", "\\", "C:\\Daten\\", "C:\\Daten"},
        {"C:\\Daten\\", "\\", "C:\\Daten\\", "C:\\Daten"},
        {"", "\\", "\\", ""},
        {"ab", "ab", "abab", "ab"}, // only the last character is compared
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(IncludeTrailingChar(QString::fromUtf8(C.S), QString::fromUtf8(C.T)), QString::fromUtf8(C.Include))
            << C.S;
        EXPECT_EQ(ExcludeTrailingChar(QString::fromUtf8(C.S), QString::fromUtf8(C.T)), QString::fromUtf8(C.Exclude))
            << C.S;
    }
}

TEST(Basics, StripCharsAndTextBetween)
{
    // The second argument is a set of single characters, not a text to search for: both the hyphen
    // and the blank go, wherever they stand.
    EXPECT_EQ(StripChars(QStringLiteral("a-b c-d"), QStringLiteral("- ")), QStringLiteral("abcd"));
    EXPECT_EQ(StripChars(QStringLiteral("Größe"), QStringLiteral("ö")), QStringLiteral("Grße"));
    // A wide character in Chars must not strip the Latin-1 character sharing its low byte ('Ł' is 0x141).
    EXPECT_EQ(StripChars(QStringLiteral("AŁA"), QStringLiteral("Ł")), QStringLiteral("AŁA"));
    EXPECT_EQ(TextBetweenChars(QStringLiteral("x[abc]y"), QLatin1Char('['), QLatin1Char(']')), QStringLiteral("abc"));
    // A missing closing character takes everything up to the end, whereas a missing opening one
    // gives an empty result. With several closing characters the first one after the opening ends
    // the text.
    EXPECT_EQ(TextBetweenChars(QStringLiteral("x[abc"), QLatin1Char('['), QLatin1Char(']')), QStringLiteral("abc"));
    EXPECT_EQ(TextBetweenChars(QStringLiteral("xabc]"), QLatin1Char('['), QLatin1Char(']')), QString());
    EXPECT_EQ(TextBetweenChars(QStringLiteral("<a>b>"), QLatin1Char('<'), QLatin1Char('>')), QStringLiteral("a"));
}

TEST(Basics, ExtractFieldSplitsAndTrims)
{
    const QString S = QStringLiteral("a; b ;c");
    EXPECT_EQ(ExtractField(S, 0, QLatin1Char(';')), QStringLiteral("a"));
    EXPECT_EQ(ExtractField(S, 1, QLatin1Char(';')), QStringLiteral("b"));
    EXPECT_EQ(ExtractField(S, 2, QLatin1Char(';')), QStringLiteral("c"));
    // An index past the last field, a negative index and a field that is really empty give the
    // same empty string, so the result cannot tell them apart.
    EXPECT_EQ(ExtractField(S, 3, QLatin1Char(';')), QString());
    EXPECT_EQ(ExtractField(S, 9, QLatin1Char(';')), QString());
    EXPECT_EQ(ExtractField(S, -1, QLatin1Char(';')), QString());
    EXPECT_EQ(ExtractField(QStringLiteral("a;;b"), 1, QLatin1Char(';')), QString());
    EXPECT_EQ(ExtractField(QStringLiteral("a;"), 1, QLatin1Char(';')), QString());
    EXPECT_EQ(ExtractField(QStringLiteral("  ganz  "), 0, QLatin1Char(';')), QStringLiteral("ganz"));
    EXPECT_EQ(ExtractField(QStringLiteral("ganz"), 1, QLatin1Char(';')), QString());
}

TEST(Basics, HiddenStrings)
{
    // Fractions are cut off, not rounded: 72.9 becomes 72, the letter H.
    EXPECT_EQ(BuildHiddenString({72.9f, 105.0f, 0x20AC}), QStringLiteral("Hi€"));
    EXPECT_EQ(BuildHiddenString(std::span<const float>()), QString());
    // The byte version keeps only the low byte, so 0x141 becomes 0x41, an A like the 65.5 before
    // it, and NaN becomes 0. The explicit length 3 keeps that final zero byte in the expected
    // value.
    EXPECT_EQ(BuildHiddenAnsiString({65.5f, 0x141, NAN}), QByteArray("AA\0", 3));
}

TEST(Basics, IntegerHelpers)
{
    EXPECT_EQ(IntMax(-3, 2), 2);
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IfThenInt(false, 1, 2), 2);
    // The first argument is the value and 5 to 10 the range, with the upper end included. The last
    // argument lets a zero pass although it lies outside.
    EXPECT_TRUE(ValueInRange(0, 5, 10, true));
    EXPECT_FALSE(ValueInRange(0, 5, 10, false));
    EXPECT_TRUE(ValueInRange(10, 5, 10, false));
    float V = 1.5f;
    IncSingle(V, 2);
    DecSingle(V, 0.5f);
    EXPECT_FLOAT_EQ(V, 3.0f);

    EXPECT_EQ(IntToStrZero(7, 3), QStringLiteral("007"));
    // The width counts digits without the sign, and longer numbers are not shortened.
    EXPECT_EQ(IntToStrZero(-7, 3), QStringLiteral("-007"));
    EXPECT_EQ(IntToStrZero(12345, 3), QStringLiteral("12345"));
    // The smallest integer has no positive counterpart in 32 bits, so simply negating it to get
    // the digits would overflow.
    EXPECT_EQ(IntToStrZero(INT_MIN, 1), QStringLiteral("-2147483648"));

    EXPECT_EQ(FormatThousands(-1234567), QStringLiteral("-1.234.567"));
    EXPECT_EQ(FormatThousands(999), QStringLiteral("999"));
    EXPECT_EQ(FormatThousands(1000), QStringLiteral("1.000"));
    EXPECT_EQ(FormatThousands(0), QStringLiteral("0"));
    EXPECT_EQ(FormatThousands(INT_MIN), QStringLiteral("-2.147.483.648"));
}

TEST(Basics, FormatFileSizeInGermanSettings)
{
    struct Case {
        int32_t Size;
        const char* Text;
    };
    // Plain bytes are used below 10 * 1024 = 10240. The unit is chosen before rounding: 1048575 is
    // still under 1 MB, and 1048575 / 1024 = 1023.999 is then rounded to 1.024,0 KB.
    const Case Cases[] = {{0, "0 Bytes"},          {10239, "10.239 Bytes"}, {10240, "10,0 KB"},
                          {1048575, "1.024,0 KB"}, {1048576, "1,0 MB"},     {1572864, "1,5 MB"}};
    for (const Case& C : Cases)
        EXPECT_EQ(FormatFileSize(C.Size), QString::fromUtf8(C.Text)) << C.Size;
}

TEST(Basics, LeadingNumbersAndConversions)
{
    EXPECT_EQ(LeadingNumberText(QStringLiteral("1.234 Stück"), 1), QStringLiteral("1234"));
    // Position 5 is the minus sign. Thousands dots are dropped and reading ends at the x; a start
    // of 0 is treated like 1, and a start behind the end gives empty text.
    EXPECT_EQ(LeadingNumberText(QStringLiteral("Nr. -42x"), 5), QStringLiteral("-42"));
    EXPECT_EQ(LeadingNumberText(QStringLiteral("12"), 0), QStringLiteral("12"));
    EXPECT_EQ(LeadingNumberText(QStringLiteral("12"), 9), QString());
    struct Case {
        const char* S;
        int32_t Default;
        int32_t Expected;
    };
    // The default is returned as soon as no valid number results: no digits at all, a lone minus,
    // a minus between digits, or a value such as 99999999999 that does not fit in 32 bits.
    const Case Cases[] = {
        {"1.234 Stück", 0, 1234}, {"Stück", 5, 5}, {"", 5, 5}, {"-", 5, 5}, {"-17 kg", 0, -17}, {"1-2", 9, 9},
        {"99999999999", 3, 3},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TextToIntDef(QString::fromUtf8(C.S), C.Default), C.Expected) << C.S;
    EXPECT_DOUBLE_EQ(TextToFloatDef(QStringLiteral("2,5"), 0), 2.5);
    EXPECT_DOUBLE_EQ(TextToFloatDef(QStringLiteral("zwei"), -1), -1);
}

TEST(Basics, StreamWordSumAddsWholeWords)
{
    TMemoryStream Stream;
    EXPECT_EQ(StreamWordSum(&Stream), 0);
    EXPECT_EQ(StreamWordSum(nullptr), 0);
    const uint8_t Bytes[] = {1, 0, 0, 0, 9, 9, 9}; // 7 bytes: only the first word counts
    ASSERT_EQ(Stream.Write(Bytes, sizeof(Bytes)), int64_t(sizeof(Bytes)));
    // The sum covers the stream from its beginning although the position stands at the end after
    // writing. The next Write still appends, as the size of 7 + 5 = 12 shows.
    EXPECT_EQ(StreamWordSum(&Stream), 1);
    const uint8_t More[] = {9, 0xFF, 0xFF, 0xFF, 0x7F}; // completes 0x09090909, then 0x7FFFFFFF
    ASSERT_EQ(Stream.Write(More, sizeof(More)), int64_t(sizeof(More)));
    EXPECT_EQ(Stream.Size(), 12);
    // The expected value is added unsigned, where wrapping is defined: the sum 0x89090909 turns
    // negative only through the cast.
    EXPECT_EQ(StreamWordSum(&Stream), int32_t(1u + 0x09090909u + 0x7FFFFFFFu)); // wraps past the sign
}

TEST(Basics, RectangleArithmetic)
{
    EXPECT_EQ(OrderedRect(TRect(10, 20, 0, 5)), TRect(0, 5, 10, 20));
    // Horizontally (101 - 10) / 2 = 45.5 is cut to 45, vertically (50 - 4) / 2 = 23 is exact.
    EXPECT_EQ(CenterRect(TRect(0, 0, 10, 4), TRect(0, 0, 101, 50)), TRect(45, 23, 55, 27));
    EXPECT_TRUE(RectInsideRect(TRect(0, 0, 10, 10), TRect(0, 0, 10, 10)));
    EXPECT_FALSE(RectInsideRect(TRect(0, 0, 11, 10), TRect(0, 0, 10, 10)));

    struct Fit {
        TRect Source, Target, Expected;
    };
    // The source gives only the proportions. A 200 by 100 source in a 100 by 100 target shrinks to
    // 100 by 50, and the spare 50 is split into 25 above and 25 below.
    const Fit Fits[] = {
        {TRect(0, 0, 200, 100), TRect(0, 0, 100, 100), TRect(0, 25, 100, 75)},
        {TRect(0, 0, 100, 200), TRect(0, 0, 100, 100), TRect(25, 0, 75, 100)},
        {TRect(0, 0, 10, 10), TRect(10, 10, 410, 210), TRect(110, 10, 310, 210)}, // enlarges too
        {TRect(0, 0, 10, 0), TRect(0, 0, 40, 20), TRect(10, 0, 30, 20)},          // flat source counts as square
        {TRect(0, 0, 3, 2), TRect(0, 0, 5, 100), TRect(0, 48, 5, 51)},            // 5 / 1.5 = 3.33 → 3
        {TRect(0, 0, 5, 2), TRect(0, 0, 1, 0), TRect(0, 0, 1, 0)},                // flat target
    };
    for (const Fit& F : Fits) {
        const TRect R = FitRectAspect(F.Source, F.Target);
        EXPECT_EQ(R, F.Expected) << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom;
    }

    EXPECT_EQ(SquareInRect(TRect(0, 0, 100, 40), taCenter, tlCenter), TRect(30, 0, 70, 40));
    EXPECT_EQ(SquareInRect(TRect(0, 0, 100, 40), taLeftJustify, tlTop), TRect(0, 0, 40, 40));
    EXPECT_EQ(SquareInRect(TRect(0, 0, 40, 100), taRightJustify, tlBottom), TRect(0, 60, 40, 100));
    EXPECT_EQ(AlignRectIn(TRect(0, 0, 10, 10), TRect(0, 0, 25, 25), taRightJustify, tlCenter), TRect(15, 7, 25, 17));
    // The halving covers the whole sum and cuts towards zero: (-25 + 0 - 10) / 2 = -17.5 becomes
    // -17. Adding a halved gap of 7 to -25 would give -18.
    EXPECT_EQ(AlignRectIn(TRect(0, 0, 10, 10), TRect(-25, 0, 0, 25), taCenter, tlTop), TRect(-17, 0, -7, 10));
}

TEST(Basics, RectHitAreaZones)
{
    const TRect R(0, 0, 100, 50);
    struct Case {
        int X, Y;
        THitArea Area;
    };
    // Hits reach 2 pixels outside the rectangle, whose right and bottom ends are exclusive: x from
    // -2 to 101 and y from -2 to 51. The left band ends at x = 2, and at y = 3 the corner has
    // already passed into the plain left edge.
    const Case Cases[] = {
        {-2, -2, haTLeft},  {50, 25, haCenter}, {101, 25, haRight}, {102, 25, haNoHit}, {-3, 25, haNoHit},
        {50, -2, haTop},    {50, 51, haBottom}, {50, 52, haNoHit},  {99, 49, haBRight}, {0, 49, haBLeft},
        {100, 0, haTRight}, {2, 2, haTLeft},    {2, 3, haLeft},     {3, 25, haCenter},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(RectHitArea(R, C.X, C.Y, 2, 4), C.Area) << C.X << "," << C.Y;
}

TEST(Basics, AnglesAndRotation)
{
    // Two equal points have no direction; the result is then the same as for a vertical line with
    // falling y.
    EXPECT_DOUBLE_EQ(LineAngle(FloatPoint(1, 1), FloatPoint(1, 1)), -M_PI / 2);
    EXPECT_DOUBLE_EQ(LineAngle(FloatPoint(1, 1), FloatPoint(1, 5)), M_PI / 2);
    EXPECT_DOUBLE_EQ(LineAngle(FloatPoint(1, 1), FloatPoint(1, -5)), -M_PI / 2);
    EXPECT_DOUBLE_EQ(LineAngle(FloatPoint(0, 0), FloatPoint(-1, 0)), M_PI);
    EXPECT_NEAR(LineAngle(FloatPoint(0, 0), FloatPoint(2, 2)), M_PI / 4, 1e-12);

    int32_t X = 110, Y = 50;
    // The offset (10, 0) from the centre turns into (0, 10), so a positive angle moves from the x
    // axis towards growing y.
    RotateIntPoint(X, Y, 100, 50, M_PI / 2);
    EXPECT_EQ(X, 100);
    EXPECT_EQ(Y, 60);
    X = 3, Y = 0;
    // Sine and cosine of 0.5 each belong to no real angle; they are chosen because they produce
    // exact halves.
    RotateIntPointSinCos(X, Y, 0, 0, 0.5, 0.5); // 1.5 and 1.5 round to the even 2
    EXPECT_EQ(X, 2);
    EXPECT_EQ(Y, 2);
    X = 5, Y = 0;
    RotateIntPointSinCos(X, Y, 0, 0, 0.5, 0.5); // 2.5 rounds to 2
    EXPECT_EQ(X, 2);
}

TEST(Basics, CommandLineParameters)
{
    const QStringList Params = {QStringLiteral("-Debugmodus"), QStringLiteral("-FILE=Etiketten/Adresse.TGL"),
                                QStringLiteral("-file=zweite")};
    // Parameters match by their beginning and without regard to case, so -debug finds -Debugmodus.
    // The value keeps its own case, and the first of the two file parameters wins.
    EXPECT_TRUE(CommandLineHasParam(QStringLiteral("-debug"), Params));
    EXPECT_FALSE(CommandLineHasParam(QStringLiteral("-print"), Params));
    EXPECT_EQ(CommandLineParamValue(QStringLiteral("-file="), Params), QStringLiteral("Etiketten/Adresse.TGL"));
    EXPECT_EQ(CommandLineParamValue(QStringLiteral("-print="), Params), QString());
    const QStringList Long = {QStringLiteral("-x=") + QString(300, QLatin1Char('a'))};
    // Values are cut at 256 characters, here from 300.
    EXPECT_EQ(CommandLineParamValue(QStringLiteral("-x="), Long).size(), 256);
    // The test program's own name is not a parameter.
    EXPECT_FALSE(CommandLineHasParam(QStringLiteral("/")));
}

TEST(Basics, SystemQueries)
{
    EXPECT_GT(AvailPhysMemoryMB(), 0);
    // Holds only while no modifier key or mouse button is pressed during the run.
    EXPECT_EQ(CurrentShiftState(), TShiftState());
}

TEST(Basics, FileVersionFromVersionResource)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // A fixed version block 5.9.3.1207 behind some filler, as a setup program carries it; the second
    // filler makes the block straddle the boundary of the first read.
    const char Block[] = {'\xBD', '\x04', '\xEF', '\xFE', 0, 0, 1, 0, 9, 0, 5, 0, '\xB7', 4, 3, 0};
    int32_t Major = -1, Minor = -1, Release = -1, Build = -1;
    // With the second filler the block starts 5 bytes before the 1 MiB mark, so 5 of its 16 bytes
    // lie before it and 11 behind.
    for (int Filler : {3000, (1 << 20) - 5}) {
        QByteArray Data(Filler, 'x');
        Data.append(Block, sizeof(Block));
        Data.append(100, '\0');
        const QString Setup = Dir.filePath(QStringLiteral("setup.exe"));
        QFile F(Setup);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        F.write(Data);
        F.close();
        // Reset on each pass so that results of the previous file cannot satisfy the checks.
        Major = Minor = Release = Build = -1;
        EXPECT_EQ(GetFileVersionNumbers(Setup, Major, Minor, Release, Build), 0) << Filler;
        EXPECT_EQ(Major, 5);
        EXPECT_EQ(Minor, 9);
        EXPECT_EQ(Release, 3);
        EXPECT_EQ(Build, 1207);
    }

    const QString Plain = Dir.filePath(QStringLiteral("plain.txt"));
    QFile P(Plain);
    ASSERT_TRUE(P.open(QIODevice::WriteOnly));
    P.write(QByteArray(100, 'y'));
    P.close();
    // The variables still hold the numbers of the last setup file, so the zeros prove that a
    // failed lookup clears them too.
    EXPECT_EQ(GetFileVersionNumbers(Plain, Major, Minor, Release, Build), 1813);
    EXPECT_EQ(Major, 0);
    EXPECT_EQ(Build, 0);
    EXPECT_EQ(GetFileVersionNumbers(Dir.filePath(QStringLiteral("fehlt.exe")), Major, Minor, Release, Build), 2);
}

TEST(Basics, RecycleFileMovesToTrash)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QByteArray OldData = qgetenv("XDG_DATA_HOME");
    // An unset variable and an empty one read the same through qgetenv, so this flag decides at
    // the end whether to restore or to unset.
    const bool HadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // On Linux the trash folder lies below this directory, so the file ends up in the temporary
    // folder and not in the user's own trash.
    qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir().mkpath(Dir.filePath(QStringLiteral("data")));

    const QString Name = Dir.filePath(QStringLiteral("Alt.tgl"));
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("x");
    F.close();
    EXPECT_TRUE(RecycleFile(Name));
    EXPECT_FALSE(QFile::exists(Name));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("data/Trash/files/Alt.tgl"))));
    EXPECT_FALSE(RecycleFile(Name)); // already gone
    EXPECT_FALSE(RecycleFile(QString()));

    if (HadData)
        qputenv("XDG_DATA_HOME", OldData);
    else
        qunsetenv("XDG_DATA_HOME");
}

TEST(Basics, SortStringsKeepsObjectsAndDuplicates)
{
    TObject A, B, C, D;
    TStringList List;
    List.AddObject(QStringLiteral("Zebra"), &A);
    List.AddObject(QStringLiteral("apfel"), &B);
    List.AddObject(QStringLiteral("birne"), &C);
    List.AddObject(QStringLiteral("Apfel"), &D);
    SortStrings(&List);
    ASSERT_EQ(List.Count(), 4); // the two spellings of "apfel" both stay
    // Zebra comes last only because case is ignored; by character code its capital Z would precede
    // the lower-case words.
    EXPECT_EQ(List.Strings(3), QStringLiteral("Zebra"));
    EXPECT_EQ(List.Objects(3), &A);
    EXPECT_EQ(List.Strings(0).toLower(), QStringLiteral("apfel"));
    EXPECT_EQ(List.Strings(1).toLower(), QStringLiteral("apfel"));
    // The order of the two equal spellings is left open, so the expected object is derived from
    // the spelling found at index 0.
    EXPECT_EQ(List.Objects(0), List.Strings(0) == QStringLiteral("apfel") ? &B : &D);
    EXPECT_EQ(List.Strings(2), QStringLiteral("birne"));
    EXPECT_EQ(List.Objects(2), &C);
    SortStrings(nullptr);
}

TEST(Basics, CopyListItemsMirrorsTheSource)
{
    int Items[3] = {};
    TList Source, Dest;
    for (int& I : Items)
        Source.Add(&I);
    // Four entries, one more than the source has, show that the target is shortened and
    // overwritten; appending would give 7.
    Dest.Add(nullptr);
    Dest.Add(nullptr);
    Dest.Add(nullptr);
    Dest.Add(nullptr);
    CopyListItems(&Source, &Dest);
    ASSERT_EQ(Dest.Count(), 3);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Dest.Get(I), &Items[I]);
}

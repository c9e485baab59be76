/*
 * Checks laid-out linear barcodes as numbers, without rendering a picture. A layout call takes a
 * field rectangle and a code and gives a TBarSymbol; the helpers turn its rectangles back into a
 * string of ones and zeros, which is compared with the bit patterns of the symbology. Where a
 * quiet zone comes first, the left edge of the leftmost bar serves as origin. Refused input is
 * expected back as a German message in Error, so a test asserts that Error is empty before it
 * measures bars. The last test covers the type lists and the symbology table instead.
 */
#include "fields/barcode/BarDrawer.h"

#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The module string of a laid-out symbol: '1' where a bar covers the middle of a module, read over
// Count modules from Start.
QString ModulesOf(const TBarSymbol& S, float Start, int32_t Count)
{
    // Sampling the middle leaves half a module of room on either side, so float rounding at the
    // bar edges does not flip a digit. A bar three modules wide covers three middles and gives
    // 111.
    QString out;
    for (int32_t i = 0; i < Count; ++i) {
        const float mid = Start + (float(i) + 0.5f) * S.X;
        bool bar = false;
        for (const TGPRectF& r : S.Bars)
            if (mid > r.X && mid < r.X + r.Width)
                bar = true;
        out += bar ? u'1' : u'0';
    }
    return out;
}

// Looks at each bar, so the stored order does not matter. A symbol without bars gives 1e9, which
// is why the callers assert an empty Error first.
float FirstBar(const TBarSymbol& S)
{
    float x = 1e9f;
    for (const TGPRectF& r : S.Bars)
        x = std::min(x, r.X);
    return x;
}

// Joins the texts in stored order, so a comparison pins that order as well as the characters.
QString TextsOf(const TBarSymbol& S)
{
    QString out;
    for (const TBarText& t : S.Texts)
        out += t.Text;
    return out;
}

const TGPRectF Box{0, 0, 372.9f, 300};

} // namespace

TEST(BarDrawer, EAN13ModulesAndCheckDigit)
{
    // The trailing ? asks for the check digit: 20 from the odd places plus 3 * 23 from the even
    // ones is 89, and 1 is missing to 90.
    const TBarSymbol s = LayoutEAN13(Box, QStringLiteral("400638133393?"), QString(), true, true, 0);
    ASSERT_TRUE(s.Error.isEmpty()) << s.Error.toStdString();
    // 95 modules are guard 3, six digits of 7, middle 5, six digits of 7 and guard 3. The leading
    // 4 has no bars of its own; it shows in the choice of sets A and B in the left half.
    EXPECT_EQ(ModulesOf(s, FirstBar(s), 95).toStdString(),
              "10100011010100111010111101111010001001011001101010100001010000101000010111010010000101100110101");
    EXPECT_EQ(TextsOf(s), QStringLiteral("4006381333931>"));
    // Quiet zone 36.3 on the left at nominal width, module width (W - 36.3 - 23.1) / 95.
    EXPECT_NEAR(FirstBar(s), 36.3f, 1e-3);
    EXPECT_NEAR(s.X, (372.9f - 36.3f - 23.1f) / 95, 1e-5);

    // Thirteen digits carry their own check digit, which is compared: 0 is refused where 1 is
    // computed. Twelve digits without a ? are refused too, not completed.
    const TBarSymbol bad = LayoutEAN13(Box, QStringLiteral("4006381333930"), QString(), true, true, 0);
    EXPECT_EQ(bad.Error, QStringLiteral("Falscher Code:\n\r\"4006381333930\""));
    EXPECT_FALSE(LayoutEAN13(Box, QStringLiteral("400638133393"), QString(), true, true, 0).Error.isEmpty());
}

TEST(BarDrawer, EANWidthLimits)
{
    // Widths are in tenths of a millimetre, the messages in millimetres with one decimal.
    // Neighbouring rows close in on a limit from both sides: 298.3 is drawn, 298.2 is not.
    struct Case {
        const char* Kind;
        float Width;
        const char* AddOn;
        const char* Error; // empty: drawn
    } cases[] = {
        {"EAN13", 298.3f, "", ""},
        {"EAN13", 298.2f, "", "Feld zu klein\n\rMind. Breite: 29,8 mm"},
        {"EAN13", 364.2f, "12", "Feld zu klein\n\rMind. Breite: 36,4 mm"},
        {"EAN13", 364.3f, "12", ""},
        {"UPCA", 800.0f, "12345", ""},
        {"UPCA", 1089.1f, "12345", "Feld zu groß\n\rMax. Breite: 108,9 mm"},
        // UPC tests the minimum without add-on but reports the add-on row's.
        {"UPCA", 320.0f, "12", ""},
        {"UPCA", 298.2f, "12", "Feld zu klein\n\rMind. Breite: 36,4 mm"},
        // An add-on of another length is ignored.
        {"EAN13", 745.8f, "123", ""},
        {"EAN13", 745.9f, "123", "Feld zu groß\n\rMax. Breite: 74,6 mm"},
    };
    for (const Case& c : cases) {
        const TGPRectF r{0, 0, c.Width, 300};
        const QString addOn = QString::fromLatin1(c.AddOn);
        const TBarSymbol s = QLatin1String(c.Kind) == QLatin1String("EAN13")
                                 ? LayoutEAN13(r, QStringLiteral("400638133393?"), addOn, false, false, 0)
                                 : LayoutUPCA(r, QStringLiteral("03600029145?"), addOn, false, false, 0);
        // The expected text is UTF-8 because of the ß in the message for a field that is too wide.
        // An empty expectation equals the empty Error of a drawn symbol.
        EXPECT_EQ(s.Error, QString::fromUtf8(c.Error)) << c.Kind << " " << c.Width << " " << c.AddOn;
    }
}

TEST(BarDrawer, UPCAAndEAN8Modules)
{
    // The check digit is 3 * 14 + 16 = 58, so 2.
    const TBarSymbol a = LayoutUPCA(Box, QStringLiteral("03600029145?"), QString(), true, false, 0);
    ASSERT_TRUE(a.Error.isEmpty());
    // 036000 left in set A, 291452 right in set C.
    EXPECT_EQ(ModulesOf(a, FirstBar(a), 95).toStdString(),
              "101" "0001101" "0111101" "0101111" "0001101" "0001101" "0001101" "01010"
              "1101100" "1110100" "1100110" "1011100" "1001110" "1101100" "101");
    EXPECT_EQ(TextsOf(a), QStringLiteral("036000291452"));

    // 67 modules are 3 + 4 * 7 + 5 + 4 * 7 + 3. The check digit is 3 * 24 + 14 = 86, so 4.
    const TBarSymbol e = LayoutEAN8({0, 0, 267.3f, 250}, QStringLiteral("9638507?"), true);
    ASSERT_TRUE(e.Error.isEmpty());
    EXPECT_EQ(TextsOf(e), QStringLiteral("<96385074>"));
    EXPECT_EQ(ModulesOf(e, FirstBar(e), 67).toStdString(),
              "101" "0001011" "0101111" "0111101" "0110111" "01010" "1001110" "1110010" "1000100" "1011100" "101");
    // The marks stand at the field's left edge and 5 modules after the end guard, at digit height.
    EXPECT_FLOAT_EQ(e.Texts.front().Rect.X, 0);
    EXPECT_NEAR(e.Texts.back().Rect.X, FirstBar(e) + 72 * e.X, 1e-3);
}

TEST(BarDrawer, UPCEZeroSuppressionAndParity)
{
    // The maker part 42100 ends in 100 and the item part is 00526, so the short form takes 42,
    // then 526, then the 1: 425261. The check digit 4 is printed but gets no bars; it is carried
    // by the parity alone, hence 3 + 6 * 7 + 6 = 51 modules.
    const TBarSymbol s = LayoutUPCE(Box, QStringLiteral("042100005264"), QString(), true, false, 0);
    ASSERT_TRUE(s.Error.isEmpty()) << s.Error.toStdString();
    EXPECT_EQ(TextsOf(s), QStringLiteral("04252614"));
    // 425261 with the parity BABBAA of check digit 4, then the end guard 010101.
    EXPECT_EQ(ModulesOf(s, FirstBar(s), 51).toStdString(),
              "101" "0011101" "0010011" "0111001" "0011011" "0101111" "0011001" "010101");

    // Its check digit 5 is correct, so the refusal comes from 12345 and 67890 having no zeros to
    // suppress.
    EXPECT_EQ(LayoutUPCE(Box, QStringLiteral("012345678905"), QString(), true, false, 0).Error,
              QStringLiteral("Entspricht nicht den Regeln für UPC-E:\n\r\"012345678905\""));
    // Here the check digit 1 is correct as well, 3 * 14 + 7 = 49, and the zeros stand as in the
    // accepted code: what is refused is the leading 1.
    EXPECT_EQ(LayoutUPCE(Box, QStringLiteral("142100005261"), QString(), true, false, 0).Error,
              QStringLiteral("Falscher Code:\n\r\"142100005261\""));
}

TEST(BarDrawer, AddOns)
{
    const TGPRectF r{0, 0, 700, 300};
    // 00006: check value 8, sets ABAAB.
    const TBarSymbol five = LayoutEAN13(r, QStringLiteral("400638133393?"), QStringLiteral("00006"), false, false, 0);
    ASSERT_TRUE(five.Error.isEmpty());
    // The add-on begins one gap after the 95 modules of the main symbol. The gap grows with the
    // field width but is at least 23.1; here it is about 43.4.
    const float start = FirstBar(five) + 95 * five.X + std::max(700 / 372.9f * 23.1f, 23.1f);
    EXPECT_EQ(ModulesOf(five, start, 47).toStdString(),
              "1011" "0001101" "01" "0100111" "01" "0001101" "01" "0001101" "01" "0000101");
    // 142 is 95 modules plus the add-on's 47: a start of 4, five digits of 7 and four separators
    // of 2. The gap, the right zone and the left zone come off the width first, which leaves about
    // 3.84 per module.
    EXPECT_NEAR(five.X, (700 - 2 * 700 / 372.9f * 23.1f - 700 / 372.9f * 36.3f) / 142, 1e-4);

    // A 2-digit add-on with a letter gives a red placeholder of 20 modules; the main symbol stays.
    const TBarSymbol bad = LayoutEAN13(r, QStringLiteral("400638133393?"), QStringLiteral("1A"), false, false, 0);
    // A faulty add-on is not reported through Error, so a caller has to look at RedBars and the
    // Red flag of the text to notice it.
    ASSERT_TRUE(bad.Error.isEmpty());
    EXPECT_EQ(bad.RedBars.size(), 8u);
    EXPECT_TRUE(bad.Texts.back().Red);
    EXPECT_NEAR(bad.Texts.back().Rect.Width, 20 * bad.X, 1e-3);

    // Add-on text above: its bars start TextHeight lower.
    const TBarSymbol above = LayoutEAN13(r, QStringLiteral("400638133393?"), QStringLiteral("12"), true, false, 17);
    // The scaled height 486 is cut to the field's 300, so the centring offset is 0 and the
    // expected top is 17. The check relies on the add-on's bars being stored last.
    EXPECT_FLOAT_EQ(above.Bars.back().Y, (300 - std::min(300.f, 700 / 372.9f * 259.1f)) / 2 + 17);
}

TEST(BarDrawer, TwoOfFiveAndITF14)
{
    const TGPRectF r{0, 0, 450, 100};
    // Interleaving needs pairs, so 123 becomes 0123. Start 4, two pairs of 18 and stop 5 make 45
    // modules, each 10 wide in this field.
    const TBarSymbol i = Layout2of5(r, QStringLiteral("123"), true);
    EXPECT_FLOAT_EQ(i.X, 450.f / 45);
    // Start 1010, 0 and 1 interleaved, 2 and 3 interleaved, stop 11101.
    EXPECT_EQ(ModulesOf(i, 0, 45).toStdString(), "1010" "100010111011101000" "100011100010101110" "11101");
    EXPECT_FLOAT_EQ(Layout2of5(r, QStringLiteral("123"), false).X, 450.f / 61);
    EXPECT_EQ(Layout2of5(r, QStringLiteral("12A"), false).Error, QStringLiteral("Falsches Zeichen (A) in:\n\r\"12A\""));
    // A space gets a message of its own, not the one for a wrong character.
    EXPECT_EQ(Layout2of5(r, QStringLiteral("1 2"), true).Error,
              QStringLiteral("Leerzeichen sind bei\n\r2 of 5 Interleaved nicht erlaubt!\n\r\"1 2\""));

    // The check digit is 3 * 25 + 22 = 97, so 3.
    const TBarSymbol itf = LayoutITF14({0, 0, 223, 100}, QStringLiteral("1540014128876?"), btITF_14C);
    ASSERT_TRUE(itf.Error.isEmpty());
    EXPECT_EQ(itf.Code, QStringLiteral("15400141288763"));
    // Frame of 4 at the edges, bars from 14 (4 frame and inset, 10 quiet zone of 215).
    EXPECT_FLOAT_EQ(itf.Bars[0].Height, 4);
    EXPECT_FLOAT_EQ(itf.Bars[2].Width, 4);
    // The frame takes the first four entries of Bars, so index 4 is the first bar of the code
    // itself.
    EXPECT_FLOAT_EQ(itf.Bars[4].X, 14);
    EXPECT_FLOAT_EQ(itf.Bars[4].Y, 2);
    EXPECT_EQ(LayoutITF14({0, 0, 223, 100}, QStringLiteral("15400141288760"), btITF_14A).Error,
              QStringLiteral("Falscher Code:\n\r\"15400141288760\""));
    // A code of a million digits is named by its start: the error box lays out a line, not a megabyte.
    const QString error = LayoutITF14({0, 0, 223, 100}, QString(1000000, u'4'), btITF_14A).Error;
    EXPECT_LE(error.size(), 300);
    // On failure just the first 40 characters are printed, which keeps the log short should the
    // limit ever break.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Falscher Code:\n\r\"4444"))) << error.left(40).toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("4444…\""))) << error.right(40).toStdString();
}

TEST(BarDrawer, Code39)
{
    const TGPRectF r{0, 0, 790, 100};
    // 43 is the start and stop character. A is 10 and B is 11; their sum 21, modulo 43, is the
    // letter L.
    const TBarSymbol s = LayoutCode39(r, QStringLiteral("AB?"), false, false);
    EXPECT_EQ(s.Values, (std::vector<int32_t>{43, 10, 11, 21, 43}));
    EXPECT_EQ(s.Code, QStringLiteral("ABL"));
    // A character takes 16 modules: three wide elements of 3, six narrow ones and a gap. The last
    // gap is dropped, so five characters take 5 * 16 - 1 = 79.
    EXPECT_FLOAT_EQ(s.X, 790.f / 79);
    // "*": narrow bar, wide space, narrow bar, narrow space, wide bar, narrow space, wide bar, … then a gap.
    EXPECT_EQ(ModulesOf(s, 0, 16).toStdString(), "1000101110111010");

    EXPECT_EQ(LayoutCode39(r, QStringLiteral("abc"), false, false).Code, QStringLiteral("ABC"));
    // With the full character set, a small letter becomes a pair, here + (41) and A (10), instead
    // of being raised to a capital.
    EXPECT_EQ(LayoutCode39(r, QStringLiteral("a"), true, false).Values, (std::vector<int32_t>{43, 41, 10, 43}));
    EXPECT_EQ(LayoutCode39(r, QString(), false, true).Code, QStringLiteral("0"));
    // The asterisk is reserved for start and stop, and the tab is not in the basic set.
    for (const char* bad : {"A*B", "A\tB"})
        EXPECT_TRUE(LayoutCode39(r, QString::fromLatin1(bad), false, false).Error.startsWith(u"Falsches Zeichen"));
    EXPECT_FALSE(LayoutCode39(r, QStringLiteral("a\tb"), true, false).Error.isEmpty());
}

TEST(BarDrawer, Code128Values)
{
    const TGPRectF r{0, 0, 880, 100};
    // The last value is the check: for 1234 it is 105 + 1 * 12 + 2 * 34 = 185, modulo 103 = 82. In
    // the second row 100 switches to set B, where the digit 5 has the value 21.
    struct Case {
        const char* Text;
        bool CharsetC;
        std::vector<int32_t> Values;
    } cases[] = {
        {"1234", true, {105, 12, 34, 82}},
        // An odd digit count ends in code set B: the bars say exactly what the text says.
        {"12345", true, {105, 12, 34, 100, 21, 54}},
        {"A b", false, {104, 33, 0, 66, 26}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutCode128(r, QString::fromLatin1(c.Text), c.CharsetC).Values, c.Values) << c.Text;

    const TBarSymbol s = LayoutCode128(r, QStringLiteral("1234"), true);
    // Four values of 11 modules include start and check; the 33 are the stop of 13 and two quiet
    // zones of 10. Result leaves those zones out.
    EXPECT_FLOAT_EQ(s.X, 880.f / (11 * 4 + 33));
    EXPECT_FLOAT_EQ(s.Result.X, 10 * s.X);
    EXPECT_FLOAT_EQ(s.Result.Width, 880 - 20 * s.X);
    // Start C then the stop with its final bar.
    EXPECT_EQ(ModulesOf(s, 10 * s.X, 11).toStdString(), "11010011100");
    EXPECT_EQ(ModulesOf(s, 10 * s.X + 44 * s.X, 13).toStdString(), "1100011101011");
    EXPECT_FALSE(LayoutCode128(r, QStringLiteral("ü"), false).Error.isEmpty());
    EXPECT_FALSE(LayoutCode128(r, QStringLiteral("12a"), true).Error.isEmpty());
}

TEST(BarDrawer, GS1_128Values)
{
    const TGPRectF r{0, 0, 880, 100};
    // The second value 102 is FNC1, which marks the symbol as GS1. A closing 0 holds the place of
    // the check value, which the loop fills in.
    struct Case {
        const char* Text;
        std::vector<int32_t> Values;
    } cases[] = {
        {"12", {105, 102, 12, 25}},
        {"12345AB", {105, 102, 12, 34, 100, 21, 33, 34, 38}},
        {"123A", {104, 102, 17, 18, 19, 33, 0}},
        // Identifiers in parentheses are not encoded; FNC1 follows the variable-length (10).
        {"(01)04012345678901(10)AB(21)X",
         {105, 102, 1, 4, 1, 23, 45, 67, 89, 1, 10, 100, 33, 34, 102, 18, 17, 56, 0}},
    };
    for (Case& c : cases) {
        const TBarSymbol s = LayoutGS1_128(r, QString::fromLatin1(c.Text));
        ASSERT_TRUE(s.Error.isEmpty()) << c.Text << s.Error.toStdString();
        // The iterator pair passes the values without the last one, and the result overwrites that
        // place.
        c.Values.back() = Code128CheckValue({c.Values.begin(), c.Values.end() - 1});
        EXPECT_EQ(s.Values, c.Values) << c.Text;
    }
    // Fixed numbers for two rows, since the loop takes its check value from the program itself:
    // 105 + 102 + 2 * 12 = 231, modulo 103 = 25.
    EXPECT_EQ(LayoutGS1_128(r, QStringLiteral("12")).Values.back(), 25);
    EXPECT_EQ(LayoutGS1_128(r, QStringLiteral("12345AB")).Values.back(), 38);
    EXPECT_EQ(LayoutGS1_128(r, QString(47, u'A')).Error, QStringLiteral("Zu viele Zeichen!\n\rMax. 46 Zeichen"));
    EXPECT_TRUE(LayoutGS1_128(r, QString(46, u'A')).Error.isEmpty());
    EXPECT_EQ(LayoutGS1_128(r, QStringLiteral("12 3")).Error,
              QStringLiteral("Leerzeichen sind bei\n\rGS1-128 nicht erlaubt!\n\r\"12 3\""));
    EXPECT_FALSE(LayoutGS1_128(r, QStringLiteral("(01")).Error.isEmpty());
}

TEST(BarDrawer, CheckDigitsAndHeights)
{
    // The result is text because it can be a mark instead of a digit: > for 18 digits, ? for a
    // letter.
    EXPECT_EQ(SSCCCheckDigit(QString()), QStringLiteral("0"));
    EXPECT_EQ(SSCCCheckDigit(QString(18, u'1')), QStringLiteral(">"));
    EXPECT_EQ(SSCCCheckDigit(QStringLiteral("1234A")), QStringLiteral("?"));
    // Weights run 3, 1, 3 from the left over 17 digits: 3 * 10 + 13 = 43, so 7.
    EXPECT_EQ(SSCCCheckDigit(QStringLiteral("34012345000000001")), QStringLiteral("7"));
    EXPECT_EQ(EANCheckDigit({1, 2, 3}), -1);
    EXPECT_FLOAT_EQ(EAN13StdHeight(372.9f, QStringLiteral("123")), 372.9f * 0.6948f);
    EXPECT_FLOAT_EQ(UPCEStdHeight(100, QStringLiteral("12")), 62.145839f);
}

TEST(BarcodeTypes, ListsCarryOrdinalsInDisplayOrder)
{
    // The entry added beforehand must survive at index 0, so the types start at index 1.
    TStringList list;
    list.Add(QStringLiteral("vorher"));
    FillBarcode1DTypes(&list);
    ASSERT_EQ(list.Count(), 40);
    // The ordinal travels in the object pointer, so a choice in the list does not depend on the
    // display order. A type moved in the list needs its number moved here.
    const int32_t first[] = {0, 1, 9, 10, 11, 12, 13, 14, 15, 2, 3, 17, 16, 4, 5, 6, 7, 8, 18};
    for (int32_t i = 0; i < 19; ++i)
        EXPECT_EQ(reinterpret_cast<intptr_t>(list.Objects(i + 1)), first[i]);
    EXPECT_EQ(list.Strings(1), QStringLiteral("EAN-Code 13"));
    TStringList list2;
    FillBarcode2DTypes(&list2);
    EXPECT_EQ(reinterpret_cast<intptr_t>(list2.Objects(2)), btGS1QRCode);
    EXPECT_EQ(list2.Strings(2), QStringLiteral("GS1-QR-Code"));
    // Every type in one position; library types never share a symbology.
    for (int32_t t = 0; t < Barcode1DTypeCount; ++t)
        EXPECT_GE(Barcode1DListIndex(t), 0);
    // Pairs with a type of the own drawer are skipped, so such types may share a table entry with
    // another.
    for (int32_t a = bt2of5Std; a < Barcode1DTypeCount; ++a)
        for (int32_t b = a + 1; b < Barcode1DTypeCount; ++b)
            if (!IsOwnDrawerType(TBarcode1DType(a)) && !IsOwnDrawerType(TBarcode1DType(b))) {
                EXPECT_NE(Barcode1DSymbology[a], Barcode1DSymbology[b]) << a << " " << b;
            }
}

/*
 * Turns barcode texts into lists of bars and text boxes and then paints them. The Layout functions
 * check the input, work out the module width from the field width and fill a TBarSymbol without
 * touching any graphics object; a refused input leaves its message in Error instead. The Draw
 * functions at the end call a layout and hand the symbol to PaintBarSymbol, which shows either the
 * error box or the bars and texts. EAN and UPC symbols go through EANPrepare and TEANLayout, the
 * other codes through strings of element widths and TLinearLayout. Lengths are in tenths of a
 * millimetre, as the width messages show by dividing by ten.
 */
#include "fields/barcode/BarDrawer.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const QString LineBreak = QStringLiteral("\n\r");

// The code an error names, in quotes: whole up to a few hundred characters (more than any symbol
// holds), else its start and an ellipsis, so that a merge value of megabytes gives a message of a
// line or two and not a megabyte laid out in the error box.
QString QuotedCode(const QString& Code)
{
    // Counted in UTF-16 units; a code of exactly 256 is still quoted whole.
    constexpr qsizetype Shown = 256;
    if (Code.size() <= Shown)
        return u'"' + Code + u'"';
    return u'"' + Code.left(Shown) + QStringLiteral("…\"");
}

// The left-hand odd-parity patterns; the right-hand ones are their complements and the even-parity
// ones the right-hand ones mirrored.
const char* const EANSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
// The thirteenth digit of an EAN-13 has no bars of its own: it selects the row here, and the row
// says which of the six left-hand digits use set A and which set B. A first digit of 4 gives
// ABAABB.
const char* const EAN13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Selected by the check digit, which in UPC-E is carried by the parity of the six digits alone.
const char* const UPCEParity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                    "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// Selected by the checksum that AddOn computes over the five digits.
const char* const AddOn5Parity[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                      "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

// Derives the three sets from one table: digit 0 is 0001101 in set A, its complement 1110010 in
// set C, and that mirrored, 0100111, in set B. A Set other than A or B yields C. Digit indexes the
// table unchecked, so it must be 0 to 9.
QString EANPattern(int32_t Digit, char Set)
{
    QString pattern = QString::fromLatin1(EANSetA[Digit]);
    if (Set == 'A')
        return pattern;
    for (QChar& c : pattern)
        c = c == u'0' ? u'1' : u'0';
    if (Set == 'B')
        std::reverse(pattern.begin(), pattern.end());
    return pattern;
}

// MinWidth is in tenths of a millimetre, so 298.3 is reported as 29.8 mm.
QString DrawErrFieldTooSmall(float MinWidth)
{
    return QStringLiteral("Feld zu klein") + LineBreak +
           Format(QStringLiteral("Mind. Breite: %.1f mm"), {double(MinWidth) / 10.0});
}

QString DrawErrFieldTooLarge(float MaxWidth)
{
    return QStringLiteral("Feld zu groß") + LineBreak +
           Format(QStringLiteral("Max. Breite: %.1f mm"), {double(MaxWidth) / 10.0});
}

// The space message names the code type that refused the space.
QString DrawErrBadChar(QChar Char, const QString& Code, TBarcode1DType Type)
{
    if (Char == u' ')
        return QStringLiteral("Leerzeichen sind bei") + LineBreak + QString::fromUtf8(Barcode1DNames[Type]) +
               QStringLiteral(" nicht erlaubt!") +
               LineBreak + QuotedCode(Code);
    return QStringLiteral("Falsches Zeichen (") + Char + QStringLiteral(") in:") + LineBreak + QuotedCode(Code);
}

QString DrawErrBadCode(const QString& Code) { return QStringLiteral("Falscher Code:") + LineBreak + QuotedCode(Code); }

QString DrawErrNotUPCE(const QString& Code)
{
    return QStringLiteral("Entspricht nicht den Regeln für UPC-E:") + LineBreak + QuotedCode(Code);
}

// The default of 46 is the limit for GS1-128; the other codes pass their own through TooLong.
QString DrawErrTooManyChars(int32_t Max = 46)
{
    return QStringLiteral("Zu viele Zeichen!") + LineBreak + QStringLiteral("Max. %1 Zeichen").arg(Max);
}

// What the symbols of the own drawer hold: as many characters as the barcode library takes for the
// same symbology. A longer code is refused before its characters are looked at, so a stored code of
// a million digits costs no more than a short one.
constexpr int32_t Max2of5N = 45, Max2of5I = 90, MaxCode39 = 85, MaxCode128 = 160;

// Returns true when the layout must stop, with the message already set in S.
bool TooLong(TBarSymbol& S, const QString& Code, int32_t Max)
{
    if (Code.size() <= Max)
        return false;
    S.Error = DrawErrTooManyChars(Max);
    return true;
}

// Accepts ASCII digits only. QChar::isDigit would also take digits of other scripts, and
// subtracting '0' from those would index far outside the pattern tables.
bool IsDigit(QChar C) { return C >= u'0' && C <= u'9'; }

// ------------------------------------------------------------------ EAN/UPC layout

struct TEANGeometry {
    // MinW and MaxW limit the field width. Basis is the width at which the scale factor is 1;
    // LeftQ, RightQ and HeightCap are the quiet zones and the greatest height at that scale.
    float MinW, MaxW, Basis, LeftQ, RightQ, HeightCap;
    // Module count of the bars without quiet zones and without the gap before an add-on.
    int32_t Modules;
};

enum TEANKind { ekEAN13, ekUPCA, ekUPCE, ekEAN8 };

// The rows of the geometry table by kind and add-on length 0, 2 or 5.
TEANGeometry EANGeometry(TEANKind Kind, int32_t AddOnLen)
{
    // Other lengths fall back to the row without add-on; AddOnLength returns only 0, 2 or 5.
    const int32_t row = AddOnLen == 2 ? 1 : AddOnLen == 5 ? 2 : 0;
    static const float minW[3] = {298.3f, 364.3f, 435.6f}, maxW[3] = {745.8f, 910.8f, 1089.0f};
    static const float minE[3] = {176.9f, 242.9f, 314.2f}, maxE[3] = {442.2f, 607.2f, 785.4f};
    // EAN-13 and UPC-A: two guards of 3, twelve digits of 7 and a centre of 5 make 95. A two-digit
    // add-on has 4 + 7 + 2 + 7 = 20 modules more, a five-digit one 4 + 5 * 7 + 4 * 2 = 47. UPC-E
    // has 3 + 6 * 7 + 6 = 51. These sums must match what TEANLayout emits, or the symbol no longer
    // fills its frame.
    static const int32_t mods[3] = {95, 115, 142}, modsE[3] = {51, 71, 98};
    switch (Kind) {
    case ekEAN13: return {minW[row], maxW[row], 372.9f, 36.3f, 23.1f, 259.1f, mods[row]};
    case ekUPCA: return {minW[row], maxW[row], 372.9f, 29.7f, 29.7f, 259.1f, mods[row]};
    case ekUPCE: return {minE[row], maxE[row], 372.9f, 29.7f, 29.7f, 259.1f, modsE[row]};
    case ekEAN8: break;
    }
    // EAN-8 takes no add-on, so there is one row: 3 + 28 + 5 + 28 + 3 = 67 modules.
    return {213.8f, 534.6f, 267.3f, 23.1f, 23.1f, 213.1f, 67};
}

// Lays out bars and digits of one EAN/UPC symbol from left to right.
class TEANLayout {
public:
    // Holds the symbol by reference and appends to it, so the symbol must outlive the layout. Cur
    // starts at the left edge of the first guard, after the quiet zone.
    TEANLayout(TBarSymbol& Symbol, float X, float Ys, float Hs, float ModuleWidth, float TextHeight)
        : S(Symbol), Cur(X), Top(Ys), Height(Hs), x(ModuleWidth), TextH(TextHeight)
    {
        S.X = ModuleWidth;
    }

    // A bar from offset modules right of the current position; mode 0 guard, 1 add-on text above, 2 data.
    void Bar(float Offset, float Width, int32_t Mode)
    {
        // With Height 100 and a module of 3, guard bars end 85 below Top and data bars 70 below
        // it, which leaves room for the digits and lets the guards reach down between them. Add-on
        // bars under their text start TextH lower and run to the full height.
        TGPRectF r{Cur + Offset * x, Top, Width * x, Height};
        if (Mode == 0)
            r.Height = Height - 5 * x;
        else if (Mode == 1) {
            r.Y = Top + TextH;
            r.Height = Height - TextH;
        } else
            r.Height = Height - 10 * x;
        S.Bars.push_back(r);
    }

    // Draws a pattern of 0 and 1 modules and moves Cur past it. Neighbouring 1s become a single
    // bar, so that no seam can show between them: 1011 gives a bar one module wide at offset 0 and
    // one two modules wide at offset 2.
    void Modules(const QString& Pattern, int32_t Mode)
    {
        for (int32_t i = 0; i < Pattern.size();) {
            if (Pattern[i] != u'1') {
                ++i;
                continue;
            }
            int32_t j = i;
            while (j < Pattern.size() && Pattern[j] == u'1')
                ++j;
            Bar(float(i), float(j - i), Mode);
            i = j;
        }
        // Moved only after the loop, because Bar takes its offsets from the start of the pattern.
        // Trailing 0 modules count as well.
        Cur += Pattern.size() * x;
    }

    // The text box is stored before Modules moves Cur, so it sits under the seven modules of its
    // own digit. Its top is the lower edge of the data bars, the same height that DigitTop
    // returns. Text appears only in mode 2, since an add-on prints its digits as one string.
    void Digit(int32_t Value, char Set, int32_t Mode, bool WithText)
    {
        if (Mode == 2 && WithText)
            S.Texts.push_back({QString(QChar(u'0' + Value)), {Cur, Top + Height - 10 * x, 7 * x, Height - 10 * x},
                               Align});
        Modules(EANPattern(Value, Set), Mode);
    }

    void Guard(int32_t Mode = 0) { Modules(QStringLiteral("101"), Mode); }
    void Centre(int32_t Mode = 0) { Modules(QStringLiteral("01010"), Mode); }
    void UPCEEnd() { Modules(QStringLiteral("010101"), 0); }

    void Text(const QString& Text, const TGPRectF& Rect, TBarAlign A) { S.Texts.push_back({Text, Rect, A}); }
    // Drawn at a point, not in a box: the far alignment makes X the right edge of the sign, while
    // MarkLeft starts its sign at X.
    void MarkRight(float X, float Y) { S.Texts.push_back({QStringLiteral(">"), {X, Y, 0, 0}, TBarAlign::Far, true}); }
    void MarkLeft(float X, float Y) { S.Texts.push_back({QStringLiteral("<"), {X, Y, 0, 0}, TBarAlign::Near, true}); }

    float DigitTop() const { return Top + Height - 10 * x; }

    // Appends an add-on of two or five digits at Cur. The caller must first have moved Cur over
    // the gap that separates it from the main symbol. Above decides whether the digits stand over
    // the bars or below them.
    void AddOn(const QString& Code, bool Above, bool QuietZoneMark)
    {
        const int32_t len = int32_t(Code.size());
        const float start = Cur;
        std::vector<int32_t> d;
        if (!ParseEANDigits(Code, len, false, d)) {
            // Not digits: a red placeholder of centre patterns with the text on white.
            const int32_t reps = len == 2 ? 4 : 9;
            const size_t first = S.Bars.size();
            for (int32_t i = 0; i < reps; ++i)
                Centre(0);
            // Centre writes into S.Bars, so the bars added since first are moved over to RedBars
            // and cut off again. The main symbol's bars stay as they are, and the painter can give
            // the placeholder its own colour.
            S.RedBars.assign(S.Bars.begin() + std::ptrdiff_t(first), S.Bars.end());
            S.Bars.resize(first);
            // As wide as the placeholder: four patterns of five modules make 20, nine make 45.
            TBarText t{Code, {start, Top, float(reps * 5) * x, Height}, Align};
            t.Red = true;
            S.Texts.push_back(t);
            return;
        }
        const int32_t mode = Above ? 1 : 2;
        Modules(QStringLiteral("1011"), mode);
        if (len == 2) {
            // The number modulo 4 is carried by the parity of the two digits: 0 is AA, 1 is AB, 2
            // is BA and 3 is BB. For 53 the remainder is 1, so the 5 is drawn in set A and the 3
            // in set B.
            const int32_t v = (10 * d[0] + d[1]) % 4;
            Digit(d[0], v >= 2 ? 'B' : 'A', mode, false);
            Modules(QStringLiteral("01"), mode);
            Digit(d[1], v % 2 ? 'B' : 'A', mode, false);
        } else {
            // Weights 3 and 9 alternate and the last digit of the sum selects the parity row. For
            // 51234 this is 3 * (5 + 2 + 4) + 9 * (1 + 3) = 69, so row 9, AABAB.
            const int32_t c = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
            for (int32_t i = 0; i < 5; ++i) {
                // The separator 01 stands between digits only, not before the first, which follows
                // the opening 1011 directly.
                if (i > 0)
                    Modules(QStringLiteral("01"), mode);
                Digit(d[size_t(i)], AddOn5Parity[c][i], mode, false);
            }
        }
        const float width = Cur - start;
        // The digits are centred over the real width of the bars, which is known only now that Cur
        // has passed them.
        S.Texts.push_back({Code, {start, Above ? Top : Top + Height - 8 * x, width, Height}, TBarAlign::Center});
        if (QuietZoneMark)
            MarkRight(Cur + 5 * x, Above ? Top : DigitTop());
    }

    TBarSymbol& S;
    float Cur, Top, Height, x, TextH;
    TBarAlign Align = TBarAlign::Near;
};

// Result of EANPrepare: QL and QR are the left and right quiet zones, Ys and Hs the top and height
// of the symbol, Xs the left edge of the first bar, Wb the width between the quiet zones and x the
// width of a module.
struct TEANFrame {
    float QL, QR, Ys, Hs, Xs, Wb, x;
};

// Width limits, then the digits; fills Frame or sets the symbol's error.
bool EANPrepare(TBarSymbol& S, TEANKind Kind, const TGPRectF& Rect, const QString& Code, int32_t AddOnLen,
                std::vector<int32_t>& Digits, TEANFrame& Frame)
{
    const TEANGeometry g = EANGeometry(Kind, AddOnLen);
    const bool upc = Kind == ekUPCA || Kind == ekUPCE;
    const float testMin = upc ? EANGeometry(Kind, 0).MinW : g.MinW;
    const float W = Rect.Width, H = Rect.Height;
    if (W < testMin) {
        S.Error = DrawErrFieldTooSmall(g.MinW);
        return false;
    }
    if (W > g.MaxW) {
        S.Error = DrawErrFieldTooLarge(g.MaxW);
        return false;
    }
    // UPC-E also arrives in its twelve-digit UPC-A form; LayoutUPCE shortens it later.
    const int32_t count = Kind == ekEAN13 ? 13 : Kind == ekEAN8 ? 8 : 12;
    if (!ParseEANDigits(Code, count, true, Digits)) {
        S.Error = DrawErrBadCode(Code);
        return false;
    }
    // An EAN-13 field 372.9 wide has scale 1, quiet zones of 36.3 and 23.1, and 313.5 left for 95
    // modules, so a module is 3.3 wide, or 0.33 mm.
    const float e = W / g.Basis;
    // The quiet zones grow with the field but do not shrink below their size at scale 1; in a
    // narrower field the modules give way instead.
    Frame.QL = std::max(e * g.LeftQ, g.LeftQ);
    Frame.QR = std::max(e * g.RightQ, g.RightQ);
    // A field taller than the cap is not filled: the symbol keeps its proportion and is centred
    // vertically.
    Frame.Hs = std::min(H, e * g.HeightCap);
    Frame.Ys = Rect.Y + (H - Frame.Hs) / 2;
    Frame.Xs = Rect.X + Frame.QL;
    Frame.Wb = W - Frame.QL - Frame.QR;
    // With an add-on one more QR is taken off for the gap before it. The layouts add the same f.QR
    // to Cur before calling AddOn, so both places must change together.
    Frame.x = (AddOnLen ? Frame.Wb - Frame.QR : Frame.Wb) / float(g.Modules);
    return true;
}

// An add-on of another length counts as none and is left out without an error.
int32_t AddOnLength(const QString& AddOn) { return AddOn.size() == 2 || AddOn.size() == 5 ? int32_t(AddOn.size()) : 0; }

// UPC-E zero suppression of the UPC-A form d1..d12; empty when no rule applies.
QString UPCESuppress(const std::vector<int32_t>& d)
{
    // Counts from 1, so that the rules below read like the digit names d1 to d12.
    auto D = [&](int32_t i) { return d[size_t(i - 1)]; };
    auto zeros = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i <= to; ++i)
            if (D(i) != 0)
                return false;
        return true;
    };
    std::vector<int32_t> e;
    // The rules are tried in order and the sixth digit of the result tells a reader which one
    // applied. For 012345000058, d7 to d10 are 0, d6 is 5 and d11 is 5, so the first rule gives
    // 123455. The number system d1 and the check digit d12 are not looked at here; LayoutUPCE
    // handles both.
    if (D(11) >= 5 && D(6) != 0 && zeros(7, 10))
        e = {D(2), D(3), D(4), D(5), D(6), D(11)};
    else if (D(5) != 0 && D(6) == 0 && zeros(7, 10))
        e = {D(2), D(3), D(4), D(5), D(11), 4};
    else if (D(4) <= 2 && zeros(5, 8))
        e = {D(2), D(3), D(9), D(10), D(11), D(4)};
    else if (D(4) >= 3 && zeros(5, 9))
        e = {D(2), D(3), D(4), D(10), D(11), 3};
    QString result;
    for (int32_t v : e)
        result += QChar(u'0' + v);
    return result;
}

// ------------------------------------------------------------------ linear codes

const char* const TwoOf5[10] = {"11331", "31113", "13113", "33111", "11313",
                                "31311", "13311", "11133", "31131", "13131"};

// Bars from element widths (bar, space, bar …) in modules, each bar over the whole height.
struct TLinearLayout {
    TBarSymbol& S;
    float Cur, Top, Height, x;

    // Even positions are bars and odd ones spaces, so a string starts with a bar. One with an odd
    // number of elements also ends with a bar, and the caller must then add the gap before the
    // next string itself.
    void Elements(const char* Widths)
    {
        for (int32_t i = 0; Widths[i]; ++i) {
            const float w = float(Widths[i] - '0') * x;
            if (i % 2 == 0)
                S.Bars.push_back({Cur, Top, w, Height});
            Cur += w;
        }
    }
};

// Code 39: the wide elements of each character (bar, space, … nine elements), in the order below.
const char Code39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Three of the nine elements are wide in every row. The row number is the position in Code39Chars;
// row 43 is the asterisk, used as start and stop.
const char* const Code39Wide[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010", "010010100"};

int32_t Code39Value(QChar C)
{
    // The range is tested before the cast to char: U+0141 would otherwise shrink to 0x41 and pass
    // as A, and a zero would match the end of the string in strchr. The asterisk is refused
    // because inside the data it would read as the end of the symbol.
    if (C.unicode() < 32 || C.unicode() > 90 || C == u'*')
        return -1;
    const char* p = std::strchr(Code39Chars, char(C.unicode()));
    return p ? int32_t(p - Code39Chars) : -1;
}

// Six widths, bar first, that add up to 11 modules. The index is the symbol value; 103 to 105 are
// the start characters and 106 is the stop.
const char* const Code128Patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "233111"};

// Numbers below 103 mean different things in different code sets: in set C, 99 is the digit pair
// 99, while in set B it switches to set C.
constexpr int32_t CodeC = 99, CodeB = 100, FNC1 = 102, StartB = 104, StartC = 105, Stop = 106;

// Values (start … check) laid out as Code 128 with quiet zones of 10 modules inside Rect.
void LayoutCode128Values(TBarSymbol& S, const TGPRectF& Rect)
{
    const float n = float(S.Values.size());
    // Each value takes 11 modules, the stop 11 plus a closing bar of 2, and the two quiet zones
    // 20, hence 11n + 33.
    const float x = Rect.Width / (11 * n + 33);
    TLinearLayout l{S, Rect.X + 10 * x, Rect.Y, Rect.Height, x};
    for (int32_t v : S.Values)
        l.Elements(Code128Patterns[v]);
    l.Elements(Code128Patterns[Stop]);
    // The stop pattern ends in a space, so the closing bar is a string of its own, which starts
    // with a bar again.
    l.Elements("2");
    S.X = x;
    // The quiet zones are left out of the result, so the reported area is the bars alone.
    S.Result = {Rect.X + 10 * x, Rect.Y, Rect.Width - 20 * x, Rect.Height};
}

// Counts the digits from From onward. The -1 that stands for FNC1 ends a run, so a pair is not
// formed across a separator.
int32_t DigitRun(const QList<int32_t>& Chars, qsizetype From)
{
    qsizetype i = From;
    while (i < Chars.size() && Chars[i] >= '0' && Chars[i] <= '9')
        ++i;
    return int32_t(i - From);
}

// GS1-128 values of a character sequence in which -1 stands for FNC1: digit runs of four or more in
// code set C, everything else in code set B.
bool GS1Values(const QList<int32_t>& Chars, std::vector<int32_t>& Values, QChar& BadChar)
{
    qsizetype i = 0;
    const int32_t lead = DigitRun(Chars, 0);
    // A symbol that opens with four digits or more starts in set C directly, which saves a switch.
    // With an odd run the last digit is left for the loop below: 01234 gives the pairs 01 and 23,
    // then the switch to set B and the 4 as value 20.
    if (lead >= 4) {
        Values = {StartC, FNC1};
        for (; i + 1 < lead; i += 2)
            Values.push_back((Chars[i] - '0') * 10 + Chars[i + 1] - '0');
        Values.push_back(CodeB);
    } else
        Values = {StartB, FNC1};
    // At the top of each round the symbol is in code set B; the branch for digit runs switches
    // back before it continues. The single characters below rely on this, as c - 32 is a set B
    // value.
    while (i < Chars.size()) {
        const int32_t c = Chars[i];
        if (c == -1) {
            Values.push_back(FNC1);
            ++i;
            continue;
        }
        // The space is refused here, though EncodeCode128B accepts it.
        if (c <= 32 || c > 126) {
            BadChar = QChar(char16_t(c));
            return false;
        }
        const int32_t run = DigitRun(Chars, i);
        if (run >= 4) {
            // An odd run gives its first digit to set B, so that the rest divides into pairs:
            // 12345 becomes 17, CodeC, 23, 45, CodeB.
            if (run % 2)
                Values.push_back(Chars[i++] - 32);
            Values.push_back(CodeC);
            for (const qsizetype end = i + (run / 2) * 2; i < end; i += 2)
                Values.push_back((Chars[i] - '0') * 10 + Chars[i + 1] - '0');
            Values.push_back(CodeB);
            continue;
        }
        Values.push_back(c - 32);
        ++i;
    }
    return true;
}

// Total length (application identifier included) of the element strings whose length is predefined,
// by the first two digits of the identifier.
int32_t GS1PredefinedLength(const QString& AI)
{
    static const struct {
        const char* Prefix;
        int32_t Length;
    } table[] = {{"00", 20}, {"01", 16}, {"02", 16}, {"03", 16}, {"04", 18}, {"11", 8},  {"12", 8},
                 {"13", 8},  {"14", 8},  {"15", 8},  {"16", 8},  {"17", 8},  {"18", 8},  {"19", 8},
                 {"20", 4},  {"31", 10}, {"32", 10}, {"33", 10}, {"34", 10}, {"35", 10}, {"36", 10},
                 {"41", 16}};
    for (const auto& e : table)
        if (AI.startsWith(QLatin1String(e.Prefix)))
            return e.Length;
    // 0 means that the length is not predefined, and the caller then puts a separator before the
    // next element.
    return 0;
}

// "(AI)data(AI)data…": identifiers and data in sequence, FNC1 after each variable-length element
// that another element follows. Returns false with BadChar for a malformed identifier.
bool GS1ElementChars(const QString& Code, QList<int32_t>& Chars, QChar& BadChar)
{
    qsizetype i = 0;
    bool needSeparator = false;
    while (i < Code.size()) {
        if (Code[i] != u'(') {
            BadChar = Code[i];
            return false;
        }
        // The identifier runs to the next closing parenthesis. Its data runs to the next opening
        // one or to the end, so an opening parenthesis cannot be part of the data.
        const qsizetype close = Code.indexOf(u')', i + 1);
        if (close < 0) {
            BadChar = u'(';
            return false;
        }
        const QString ai = Code.mid(i + 1, close - i - 1);
        if (ai.size() < 2 || ai.size() > 4 || !std::all_of(ai.begin(), ai.end(), IsDigit)) {
            BadChar = u'(';
            return false;
        }
        qsizetype next = Code.indexOf(u'(', close + 1);
        if (next < 0)
            next = Code.size();
        // The separator is written when the next element begins, not when the variable one ends,
        // so the last element gets none. (10)AB(21)7 becomes 10AB, FNC1, 217.
        if (needSeparator)
            Chars.push_back(-1);
        for (QChar c : ai)
            Chars.push_back(c.unicode());
        for (qsizetype k = close + 1; k < next; ++k)
            Chars.push_back(Code[k].unicode());
        needSeparator = GS1PredefinedLength(ai) == 0;
        i = next;
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------ shared pieces

int32_t EANCheckDigit(const std::vector<int32_t>& Digits)
{
    const size_t n = Digits.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return -1;
    int32_t sum = 0, weight = 3;
    // Starts at the element before the last with weight 3 and alternates 3 and 1 leftward, which
    // makes the weights independent of the length. For 01234500005 the sum is 42 and the check
    // digit 8.
    for (size_t i = n - 1; i-- > 0;) {
        sum += Digits[i] * weight;
        weight = 4 - weight;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

// Reads exactly Count digits. With WithCheck the last one must be the right check digit, or a
// question mark, which is replaced by the computed one; without it the last is plain data, as in
// add-ons. Digits may be overwritten even when the result is false.
bool ParseEANDigits(const QString& Code, int32_t Count, bool WithCheck, std::vector<int32_t>& Digits)
{
    if (Code.size() != Count || Count <= 0)
        return false;
    // The zero at the end holds the place of the check digit while EANCheckDigit runs.
    Digits.assign(size_t(Count), 0);
    for (int32_t i = 0; i < Count - 1; ++i) {
        if (!IsDigit(Code[i]))
            return false;
        Digits[size_t(i)] = Code[i].unicode() - '0';
    }
    const QChar last = Code[Count - 1];
    if (!WithCheck) {
        if (!IsDigit(last))
            return false;
        Digits.back() = last.unicode() - '0';
        return true;
    }
    const int32_t check = EANCheckDigit(Digits);
    if (last == u'?') {
        Digits.back() = check;
        return check >= 0;
    }
    if (last.unicode() - '0' != check)
        return false;
    Digits.back() = check;
    return true;
}

// Takes the digits without the check digit and reports trouble in its result: > for more than 17
// characters, ? for a character that is no digit. Weights run from the right, so a shorter code
// gives the same digit as one filled up with leading zeros, and an empty one gives 0.
QString SSCCCheckDigit(const QString& Code)
{
    if (Code.size() > 17)
        return QStringLiteral(">");
    int32_t sum = 0, weight = 3;
    for (qsizetype i = Code.size(); i-- > 0;) {
        if (!IsDigit(Code[i]))
            return QStringLiteral("?");
        sum += (Code[i].unicode() - '0') * weight;
        weight = 4 - weight;
    }
    return QString(QChar(u'0' + (10 - sum % 10) % 10));
}

float EAN13StdHeight(float Width, const QString& AddOn)
{
    const int32_t len = AddOnLength(AddOn);
    // Without an add-on the factor is the height cap over the basis width, 259.1 / 372.9, so the
    // returned height is the one EANPrepare would allow at this width. The EAN-8 factor is 213.1 /
    // 267.3 in the same way.
    return Width * (len == 2 ? 0.56890224f : len == 5 ? 0.47579904f : 0.6948f);
}

float UPCAStdHeight(float Width, const QString& AddOn) { return EAN13StdHeight(Width, AddOn); }

float UPCEStdHeight(float Width, const QString& AddOn)
{
    const int32_t len = AddOnLength(AddOn);
    return Width * (len == 2 ? 0.62145839f : len == 5 ? 0.4804079f : 0.8533f);
}

float EAN8StdHeight(float Width) { return Width * 0.7972f; }

// ------------------------------------------------------------------ EAN/UPC entries

TBarSymbol LayoutEAN13(const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                       bool QuietZoneMark, float TextHeight)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    const int32_t addLen = AddOnLength(AddOn);
    std::vector<int32_t> d;
    TEANFrame f;
    if (!EANPrepare(s, ekEAN13, Rect, Code, addLen, d, f))
        return s;
    TEANLayout l(s, f.Xs, f.Ys, f.Hs, f.x, TextHeight);
    // The first digit is printed in the left quiet zone, from the edge of the field; its value
    // reaches the bars only through the parity row used below.
    l.Text(QString(QChar(u'0' + d[0])), {Rect.X, l.DigitTop(), f.Wb, f.Hs}, TBarAlign::Near);
    l.Guard();
    l.Align = TBarAlign::Center;
    for (int32_t i = 1; i <= 6; ++i)
        l.Digit(d[size_t(i)], EAN13Parity[d[0]][i - 1], 2, true);
    l.Centre();
    for (int32_t i = 7; i <= 12; ++i)
        l.Digit(d[size_t(i)], 'C', 2, true);
    l.Guard();
    if (addLen) {
        // Crosses the gap that EANPrepare reserved. With an add-on the quiet zone mark comes after
        // it, drawn by AddOn.
        l.Cur += f.QR;
        l.AddOn(AddOn, AddOnAbove, QuietZoneMark);
    } else if (QuietZoneMark)
        l.MarkRight(l.Cur + 5 * f.x, l.DigitTop());
    return s;
}

TBarSymbol LayoutUPCA(const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                      bool QuietZoneMark, float TextHeight)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    const int32_t addLen = AddOnLength(AddOn);
    std::vector<int32_t> d;
    TEANFrame f;
    if (!EANPrepare(s, ekUPCA, Rect, Code, addLen, d, f))
        return s;
    TEANLayout l(s, f.Xs, f.Ys, f.Hs, f.x, TextHeight);
    l.Text(QString(QChar(u'0' + d[0])), {Rect.X, l.DigitTop(), f.Wb, f.Hs}, TBarAlign::Near);
    l.Guard();
    l.Align = TBarAlign::Center;
    // The first and last digits have bars like the rest but no text beneath them, since they are
    // printed outside the guards. All left digits use set A, as there is no further digit to carry
    // by parity.
    for (int32_t i = 0; i < 6; ++i)
        l.Digit(d[size_t(i)], 'A', 2, i > 0);
    l.Centre();
    for (int32_t i = 6; i < 12; ++i)
        l.Digit(d[size_t(i)], 'C', 2, i < 11);
    l.Guard();
    // The last digit stands in the quiet zone after the right guard: close to the bars when an
    // add-on follows, otherwise at the outer edge of the field.
    l.Align = addLen ? TBarAlign::Near : TBarAlign::Far;
    l.Text(QString(QChar(u'0' + d[11])), {l.Cur, l.DigitTop(), f.QR, f.Hs}, l.Align);
    if (addLen) {
        l.Cur += f.QR;
        l.AddOn(AddOn, AddOnAbove, QuietZoneMark);
    }
    return s;
}

TBarSymbol LayoutUPCE(const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                      bool QuietZoneMark, float TextHeight)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    const int32_t addLen = AddOnLength(AddOn);
    std::vector<int32_t> d;
    TEANFrame f;
    if (!EANPrepare(s, ekUPCE, Rect, Code, addLen, d, f))
        return s;
    // Number system 0 is the only one accepted, which is why a fixed 0 is printed to the left of
    // the bars.
    if (d[0] != 0) {
        s.Error = DrawErrBadCode(Code);
        return s;
    }
    const QString e = UPCESuppress(d);
    if (e.isEmpty()) {
        s.Error = DrawErrNotUPCE(Code);
        return s;
    }
    TEANLayout l(s, f.Xs, f.Ys, f.Hs, f.x, TextHeight);
    l.Text(QStringLiteral("0"), {Rect.X, l.DigitTop(), f.Wb, f.Hs}, TBarAlign::Near);
    l.Guard();
    l.Align = TBarAlign::Center;
    // The six shortened digits are drawn, with sets chosen by the check digit of the twelve-digit
    // form. For 012345000058 these are 123455 and row 8, BABAAB.
    for (int32_t i = 0; i < 6; ++i)
        l.Digit(e[i].unicode() - '0', UPCEParity[d[11]][i], 2, true);
    l.UPCEEnd();
    l.Align = TBarAlign::Far;
    l.Text(QString(QChar(u'0' + d[11])), {l.Cur, l.DigitTop(), f.QR, f.Hs}, TBarAlign::Far);
    if (addLen) {
        l.Cur += f.QR;
        l.AddOn(AddOn, AddOnAbove, QuietZoneMark);
    }
    return s;
}

TBarSymbol LayoutEAN8(const TGPRectF& Rect, const QString& Code, bool QuietZoneMark)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    std::vector<int32_t> d;
    TEANFrame f;
    if (!EANPrepare(s, ekEAN8, Rect, Code, 0, d, f))
        return s;
    // The text height is 0 because it only matters for an add-on above the bars, which EAN-8 does
    // not have.
    TEANLayout l(s, f.Xs, f.Ys, f.Hs, f.x, 0);
    if (QuietZoneMark)
        l.MarkLeft(Rect.X, l.DigitTop());
    l.Align = TBarAlign::Center;
    l.Guard();
    for (int32_t i = 0; i < 4; ++i)
        l.Digit(d[size_t(i)], 'A', 2, true);
    l.Centre();
    for (int32_t i = 4; i < 8; ++i)
        l.Digit(d[size_t(i)], 'C', 2, true);
    l.Guard();
    if (QuietZoneMark)
        l.MarkRight(l.Cur + 5 * f.x, l.DigitTop());
    return s;
}

// ------------------------------------------------------------------ 2 of 5 and ITF-14

TBarSymbol Layout2of5(const TGPRectF& Rect, const QString& Code, bool Interleaved)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    if (TooLong(s, Code, Interleaved ? Max2of5I : Max2of5N))
        return s;
    QString digits = Code;
    // Interleaved digits go in pairs, so an odd count gets a leading zero: 123 is drawn as 0123.
    // The symbol's Code keeps the text as it was given.
    if (Interleaved && digits.size() % 2)
        digits.prepend(u'0');
    for (QChar c : digits)
        if (!IsDigit(c)) {
            s.Error = DrawErrBadChar(c, Code, Interleaved ? bt2of5I : bt2of5N);
            return s;
        }
    const float n = float(digits.size());
    // A digit has two wide elements of 3 and three narrow ones, 9 modules. Interleaved, that is
    // all it takes, plus 4 for the start and 5 for the stop. Otherwise five spaces of 1 make it
    // 14, with 10 for the start and 9 for the stop.
    const float x = Rect.Width / (Interleaved ? 9 * n + 9 : 14 * n + 19);
    s.X = x;
    TLinearLayout l{s, Rect.X, Rect.Y, Rect.Height, x};
    if (!Interleaved) {
        l.Elements("313111");
        for (QChar c : digits) {
            const char* w = TwoOf5[c.unicode() - '0'];
            // Only the bars carry the digit; the spaces are narrow throughout.
            const char elements[11] = {w[0], '1', w[1], '1', w[2], '1', w[3], '1', w[4], '1', 0};
            l.Elements(elements);
        }
        l.Elements("31113");
    } else {
        l.Elements("1111");
        for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
            const char* b = TwoOf5[digits[i].unicode() - '0'];
            const char* w = TwoOf5[digits[i + 1].unicode() - '0'];
            // The first digit of the pair sets the bar widths and the second the widths of the
            // spaces between them.
            const char elements[11] = {b[0], w[0], b[1], w[1], b[2], w[2], b[3], w[3], b[4], w[4], 0};
            l.Elements(elements);
        }
        l.Elements("311");
    }
    return s;
}

TBarSymbol LayoutITF14(const TGPRectF& Rect, const QString& Code, TBarcode1DType Style)
{
    std::vector<int32_t> d;
    if (!ParseEANDigits(Code, 14, true, d)) {
        TBarSymbol s;
        s.Result = Rect;
        s.Code = Code;
        s.Error = DrawErrBadCode(Code);
        return s;
    }
    // The question mark is replaced by the computed digit, since Layout2of5 takes digits only and
    // the caller gets the completed code back.
    QString code = Code;
    if (code.endsWith(u'?'))
        code = code.left(13) + QChar(u'0' + d[13]);
    TGPRectF r = Rect;
    std::vector<TGPRectF> bearers;
    if (Style == btITF_14B || Style == btITF_14C) {
        // With style C and a width of 223, dd is 2: the side bearers are 4 wide each and leave
        // 215, the quiet zones take 10 on each side, and the bars get 195.
        const float dd = 2 * Rect.Width / 223;
        bearers.push_back({Rect.X, Rect.Y, Rect.Width, 2 * dd});
        bearers.push_back({Rect.X, Rect.Y + Rect.Height - 2 * dd, Rect.Width, 2 * dd});
        // The bars are shortened by dd at each end while the bearers are 2 * dd thick, so they run
        // half way into the bearers and no gap can show.
        r.Y += dd;
        r.Height -= 2 * dd;
        if (Style == btITF_14C) {
            bearers.push_back({Rect.X, Rect.Y, 2 * dd, Rect.Height});
            bearers.push_back({Rect.X + Rect.Width - 2 * dd, Rect.Y, 2 * dd, Rect.Height});
            r.X += 2 * dd;
            r.Width -= 4 * dd;
        }
    }
    const float q = 10 * r.Width / 215;
    r.X += q;
    r.Width -= 2 * q;
    TBarSymbol s = Layout2of5(r, code, true);
    s.Bars.insert(s.Bars.begin(), bearers.begin(), bearers.end());
    // Layout2of5 has stored the inset rectangle as its result; the symbol as a whole, with bearers
    // and quiet zones, covers the field.
    s.Result = Rect;
    s.Code = code;
    return s;
}

// ------------------------------------------------------------------ Code 39

bool EncodeCode39(QString& Code, bool WithCheck, std::vector<int32_t>& Values, QChar& BadChar, QChar& CheckChar)
{
    Values = {43};
    CheckChar = QChar();
    int32_t sum = 0;
    for (QChar& c : Code) {
        if (c >= u'a' && c <= u'z')
            c = c.toUpper();
        const int32_t v = Code39Value(c);
        if (v < 0) {
            BadChar = c;
            return false;
        }
        Values.push_back(v);
        sum += v;
    }
    if (WithCheck) {
        // There are 43 data characters, so the sum of their values modulo 43 is again one of them.
        // AB gives 10 + 11 = 21, which is L.
        Values.push_back(sum % 43);
        CheckChar = QChar(char16_t(Code39Chars[sum % 43]));
    }
    Values.push_back(43);
    return true;
}

// Writes characters outside the basic set as a shift sign and a letter, then encodes the result as
// plain Code 39: a becomes +A, an exclamation mark /A, a semicolon %F. The signs $, /, + and % are
// turned into pairs as well, so a shift sign in the data is not mistaken for a shift. Control
// characters and those above the tilde are refused.
bool EncodeCode39Full(const QString& Code, bool WithCheck, std::vector<int32_t>& Values, QChar& BadChar,
                      QChar& CheckChar)
{
    QString plain;
    for (QChar c : Code) {
        const char16_t u = c.unicode();
        if (u == ' ' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z'))
            plain += c;
        else if (u >= 'a' && u <= 'z')
            plain += u'+' + c.toUpper();
        else if ((u >= '!' && u <= '/') || u == ':')
            plain += u'/' + QChar(char16_t(u + 32));
        else if (u >= ';' && u <= '?')
            plain += u'%' + QChar(char16_t('F' + (u - ';')));
        else if (u == '@')
            plain += QStringLiteral("%V");
        else if (u >= '[' && u <= '_')
            plain += u'%' + QChar(char16_t('K' + (u - '[')));
        else if (u == '`')
            plain += QStringLiteral("%W");
        else if (u >= '{' && u <= '~')
            plain += u'%' + QChar(char16_t('P' + (u - '{')));
        else {
            BadChar = c;
            return false;
        }
    }
    return EncodeCode39(plain, WithCheck, Values, BadChar, CheckChar);
}

TBarSymbol LayoutCode39(const TGPRectF& Rect, const QString& Code, bool FullASCII, bool CheckDigit)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    // The limit counts the characters of Code before the full ASCII form expands them, and each
    // can become two in the symbol.
    if (TooLong(s, Code, MaxCode39))
        return s;
    QChar bad, check;
    bool ok;
    if (FullASCII)
        ok = EncodeCode39Full(s.Code, CheckDigit, s.Values, bad, check);
    else {
        bool withCheck = CheckDigit;
        // In plain mode a trailing question mark asks for a check character and is removed. In
        // full ASCII it is ordinary data, encoded as %J.
        if (s.Code.endsWith(u'?')) {
            s.Code.chop(1);
            withCheck = true;
        }
        ok = EncodeCode39(s.Code, withCheck, s.Values, bad, check);
    }
    if (!ok) {
        s.Error = DrawErrBadChar(bad, s.Code, FullASCII ? btC39E : btC39N);
        s.Values.clear();
        return s;
    }
    const float n = float(s.Values.size());
    // Six narrow elements of 1 and three wide ones of 3 make 15 modules, and the gap after a
    // character 1 more; the last gap is not needed, hence 16n - 1. AB without check has four
    // characters with start and stop, so 63 modules.
    const float x = Rect.Width / (16 * n - 1);
    s.X = x;
    TLinearLayout l{s, Rect.X, Rect.Y, Rect.Height, x};
    for (int32_t v : s.Values) {
        char elements[10] = {};
        for (int32_t i = 0; i < 9; ++i)
            elements[i] = Code39Wide[v][i] == '1' ? '3' : '1';
        l.Elements(elements);
        // A character ends with a bar, so without this gap it would merge with the first bar of
        // the next.
        l.Cur += x;
    }
    // Added only after encoding, so that the text shown includes the check character but the sum
    // does not count it.
    if (!check.isNull())
        s.Code += check;
    return s;
}

// ------------------------------------------------------------------ Code 128 and GS1-128

int32_t Code128CheckValue(const std::vector<int32_t>& Values)
{
    if (Values.empty())
        return 0;
    int64_t sum = Values[0];
    for (size_t i = 1; i < Values.size(); ++i)
        sum += int64_t(Values[i]) * int64_t(i);
    return int32_t(sum % 103);
}

bool EncodeCode128B(const QString& Code, std::vector<int32_t>& Values, QChar& BadChar)
{
    Values = {StartB};
    for (QChar c : Code) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            BadChar = c;
            return false;
        }
        Values.push_back(c.unicode() - 32);
    }
    Values.push_back(Code128CheckValue(Values));
    return true;
}

// For 12345 the values are 105, 12, 34, then 100 for the switch to set B, 21 for the 5, and the
// check value 54.
bool EncodeCode128C(const QString& Code, std::vector<int32_t>& Values, QChar& BadChar)
{
    for (QChar c : Code)
        if (!IsDigit(c)) {
            BadChar = c;
            return false;
        }
    // An odd count ends in code set B: the digits are encoded as they stand, none added.
    Values = {StartC};
    const qsizetype pairs = Code.size() / 2 * 2;
    for (qsizetype i = 0; i < pairs; i += 2)
        Values.push_back((Code[i].unicode() - '0') * 10 + Code[i + 1].unicode() - '0');
    if (pairs < Code.size()) {
        Values.push_back(CodeB);
        Values.push_back(Code.back().unicode() - 32);
    }
    Values.push_back(Code128CheckValue(Values));
    return true;
}

TBarSymbol LayoutCode128(const TGPRectF& Rect, const QString& Code, bool CharsetC)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    if (TooLong(s, Code, MaxCode128))
        return s;
    QChar bad;
    if (!(CharsetC ? EncodeCode128C(Code, s.Values, bad) : EncodeCode128B(Code, s.Values, bad))) {
        s.Error = DrawErrBadChar(bad, Code, CharsetC ? bt128C : bt128B);
        // The encoder leaves the values before the bad character behind; a symbol with an error
        // carries none.
        s.Values.clear();
        return s;
    }
    LayoutCode128Values(s, Rect);
    return s;
}

TBarSymbol LayoutGS1_128(const TGPRectF& Rect, const QString& Code)
{
    TBarSymbol s;
    s.Result = Rect;
    s.Code = Code;
    QList<int32_t> chars;
    QChar bad;
    bool ok = true;
    // A leading parenthesis selects the form with identifiers, whose parentheses are not encoded.
    // Other text is taken as one sequence as it stands, with FNC1 only after the start character.
    if (Code.startsWith(u'(')) {
        ok = GS1ElementChars(Code, chars, bad);
    } else
        for (QChar c : Code)
            chars.push_back(c.unicode());
    // Separators are stored as -1 and do not count towards the 46 characters. This test comes
    // before ok is looked at, so the length message wins over a bad character.
    const qsizetype dataChars = std::count_if(chars.begin(), chars.end(), [](int32_t c) { return c >= 0; });
    if (dataChars > 46) {
        s.Error = DrawErrTooManyChars();
        return s;
    }
    // Exactly two digits fit one value in set C, although GS1Values would use set B for a run
    // shorter than four: 42 gives 105, 102, 42.
    if (ok && chars.size() == 2 && DigitRun(chars, 0) == 2)
        s.Values = {StartC, FNC1, (chars[0] - '0') * 10 + chars[1] - '0'};
    else if (ok)
        ok = GS1Values(chars, s.Values, bad);
    if (!ok) {
        s.Error = DrawErrBadChar(bad, Code, btGS1_128);
        s.Values.clear();
        return s;
    }
    s.Values.push_back(Code128CheckValue(s.Values));
    LayoutCode128Values(s, Rect);
    return s;
}

// ------------------------------------------------------------------ painting

namespace {

// An opaque colour fills bar by bar: a single rectangle is filled along its edges, while one outline
// of all the bars goes through the general rasterizer, whose cost grows with bars times scan lines.
// Bars that overlap (the bearers of ITF-14) would blend twice in a colour with opacity: that one
// fills the outline.
void FillBars(TMyGraphics* Graphics, TGPSolidBrush* Brush, const std::vector<TGPRectF>& Bars)
{
    if (Bars.empty())
        return;
    // The top byte of the colour is its opacity.
    if ((Brush->Color() >> 24) != 0xFF) {
        Graphics->FillRectangles(Brush, Bars.data(), int32_t(Bars.size()));
        return;
    }
    for (const TGPRectF& bar : Bars)
        Graphics->FillRectangle(Brush, bar);
}

} // namespace

// Paints a finished symbol. A symbol with an error shows only the message box, over the whole
// field. Without a font the bars are painted and the texts left out.
void PaintBarSymbol(TMyGraphics* Graphics, TGPSolidBrush* BarBrush, const TGPFontInfo* Font, const TGPRectF& Rect,
                    const TBarSymbol& Symbol)
{
    if (!Symbol.Error.isEmpty()) {
        DrawErrorBox(Graphics, Font, Rect, Symbol.Error);
        return;
    }
    FillBars(Graphics, BarBrush, Symbol.Bars);
    if (!Symbol.RedBars.empty()) {
        // The brush belongs to the caller and stays red from here on, so the texts drawn below
        // come out red too, the main digits included.
        BarBrush->SetColor(0xFFFF0000);
        FillBars(Graphics, BarBrush, Symbol.RedBars);
    }
    if (Symbol.Texts.empty() || !Font)
        return;
    const std::unique_ptr<TGPFont> font = Font->CreateFont(Graphics);
    // A copy of the shared typographic format, so the alignments set below do not change the
    // format other code uses.
    TGPStringFormat format(TGPStringFormat::GenericTypographic());
    format.SetLineAlignment(StringAlignmentNear);
    for (const TBarText& t : Symbol.Texts) {
        const StringAlignment align = t.Align == TBarAlign::Near   ? StringAlignmentNear
                                      : t.Align == TBarAlign::Far ? StringAlignmentFar
                                                                  : StringAlignmentCenter;
        format.SetAlignment(align);
        if (t.AtPoint) {
            Graphics->DrawString(t.Text, -1, font.get(), TGPPointF{t.Rect.X, t.Rect.Y}, &format, BarBrush);
        } else if (t.Red) {
            format.SetLineAlignment(StringAlignmentCenter);
            TGPRectF box;
            if (Graphics->MeasureString(t.Text, -1, font.get(), t.Rect, &format, &box) == Ok) {
                TGPSolidBrush white(0xFFFFFFFF);
                Graphics->FillRectangle(&white, box);
            }
            Graphics->DrawString(t.Text, -1, font.get(), t.Rect, &format, BarBrush);
            format.SetLineAlignment(StringAlignmentNear);
        } else
            Graphics->DrawString(t.Text, -1, font.get(), t.Rect, &format, BarBrush);
    }
}

namespace {

// Height of a digit in this font, by which add-on bars start lower when their digits stand above
// them. 0 when there is no font, no valid add-on, or the digits go below; the measurement is then
// not needed.
float ZeroHeight(TMyGraphics* Graphics, const TGPFontInfo* Font, const QString& AddOn, bool AddOnAbove)
{
    if (!Font || !AddOnAbove || !AddOnLength(AddOn))
        return 0;
    const std::unique_ptr<TGPFont> font = Font->CreateFont(Graphics);
    TGPRectF box;
    if (Graphics->MeasureString(QStringLiteral("0"), 1, font.get(), TGPPointF{0, 0},
                                TGPStringFormat::GenericTypographic(), &box) != Ok)
        return 0;
    return box.Height;
}

// Returns the area the symbol really takes, which for Code 128 excludes the quiet zones, or the
// whole field when an error box was drawn.
TGPRectF Paint(TMyGraphics* Graphics, TGPSolidBrush* BarBrush, const TGPFontInfo* Font, const TGPRectF& Rect,
               const TBarSymbol& Symbol)
{
    PaintBarSymbol(Graphics, BarBrush, Font, Rect, Symbol);
    return Symbol.Error.isEmpty() ? Symbol.Result : Rect;
}

using TAddOnLayout = TBarSymbol (*)(const TGPRectF&, const QString&, const QString&, bool, bool, float);

// Shared path of the three symbols that can have an add-on. The text height is measured here
// because the layout functions have no graphics object.
TGPRectF PaintWithAddOn(TAddOnLayout Layout, TMyGraphics* Graphics, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                        const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                        bool QuietZoneMark)
{
    return Paint(Graphics, BarBrush, Font, Rect,
                 Layout(Rect, Code, AddOn, AddOnAbove, QuietZoneMark, ZeroHeight(Graphics, Font, AddOn, AddOnAbove)));
}

} // namespace

TGPRectF DrawEAN13(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                   const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                   bool QuietZoneMark)
{
    return PaintWithAddOn(LayoutEAN13, Graphics, BarBrush, Font, Rect, Code, AddOn, AddOnAbove, QuietZoneMark);
}

TGPRectF DrawUPCA(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                  const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                  bool QuietZoneMark)
{
    return PaintWithAddOn(LayoutUPCA, Graphics, BarBrush, Font, Rect, Code, AddOn, AddOnAbove, QuietZoneMark);
}

TGPRectF DrawUPCE(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                  const TGPRectF& Rect, const QString& Code, const QString& AddOn, bool AddOnAbove,
                  bool QuietZoneMark)
{
    return PaintWithAddOn(LayoutUPCE, Graphics, BarBrush, Font, Rect, Code, AddOn, AddOnAbove, QuietZoneMark);
}

TGPRectF DrawEAN8(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                  const TGPRectF& Rect, const QString& Code, bool QuietZoneMark)
{
    return Paint(Graphics, BarBrush, Font, Rect, LayoutEAN8(Rect, Code, QuietZoneMark));
}

TGPRectF Draw2of5(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                  const TGPRectF& Rect, const QString& Code, bool Interleaved)
{
    return Paint(Graphics, BarBrush, Font, Rect, Layout2of5(Rect, Code, Interleaved));
}

TGPRectF DrawITF14(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                   const TGPRectF& Rect, QString& Code, TBarcode1DType Style)
{
    const TBarSymbol s = LayoutITF14(Rect, Code, Style);
    // Hands the code back with the question mark replaced by the check digit; a refused code comes
    // back unchanged.
    Code = s.Code;
    return Paint(Graphics, BarBrush, Font, Rect, s);
}

TGPRectF DrawCode39(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                    const TGPRectF& Rect, QString& Code, bool FullASCII, bool CheckDigit)
{
    const TBarSymbol s = LayoutCode39(Rect, Code, FullASCII, CheckDigit);
    // The caller's text becomes what the symbol holds: in upper case in plain mode, and with the
    // check character at the end if there is one.
    Code = s.Code;
    return Paint(Graphics, BarBrush, Font, Rect, s);
}

TGPRectF DrawCode128(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                     const TGPRectF& Rect, const QString& Code, bool CharsetC)
{
    return Paint(Graphics, BarBrush, Font, Rect, LayoutCode128(Rect, Code, CharsetC));
}

TGPRectF DrawGS1_128(TMyGraphics* Graphics, const TGPSolidBrush*, TGPSolidBrush* BarBrush, const TGPFontInfo* Font,
                     const TGPRectF& Rect, const QString& Code)
{
    return Paint(Graphics, BarBrush, Font, Rect, LayoutGS1_128(Rect, Code));
}

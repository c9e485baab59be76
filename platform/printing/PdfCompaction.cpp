// Compaction of Qt's PDF files, part 1: the content stream rewriter (the file pass is in
// PdfCompactionFile.cpp).
#include "platform/printing/PdfCompaction.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

double TPdfGlyphWidths::Width(uint32_t Code) const
{
    if (Code < Widths.size() && !std::isnan(Widths[Code]))
        return Widths[Code];
    return Default;
}

bool TPdfGlyphWidths::Box(uint32_t Code, float (&Out)[4]) const
{
    if (size_t(Code) * 4 + 4 > Boxes.size())
        return false;
    std::copy_n(Boxes.begin() + ptrdiff_t(Code) * 4, 4, Out);
    return true;
}

namespace {

// ---------------------------------------------------------------- content tokens

enum class TPdfTok : uint8_t { Number, Name, Hex, Literal, ArrayOpen, ArrayClose, DictOpen, DictClose };

// 24 bytes: a page holds tens of thousands of them.
struct TPdfToken {
    TPdfTok Kind;
    uint32_t Size;
    const char* Data;
    double Value;

    TPdfToken(TPdfTok K, std::string_view T, double V = 0) : Kind(K), Size(uint32_t(T.size())), Data(T.data()), Value(V) {}
    std::string_view Text() const { return {Data, Size}; }
};

// An operator's name, its (up to four) characters packed into one number: the rewriter asks every
// operator for its name many times.
[[gnu::always_inline]] constexpr uint32_t PdfPackedName(const char* S, size_t N)
{
    if (N > 4)
        return 0xFFFFFFFF;
    uint32_t packed = 0;
    for (size_t i = 0; i < N; ++i)
        packed |= uint32_t(uint8_t(S[i])) << (8 * i);
    return packed;
}

struct TPdfOpName {
    std::string_view Text;
    uint32_t Packed = 0;

    TPdfOpName() = default;
    explicit TPdfOpName(std::string_view T) : Text(T), Packed(PdfPackedName(T.data(), T.size())) {}
    template <size_t N> [[gnu::always_inline]] bool operator==(const char (&Literal)[N]) const
    {
        return Packed == PdfPackedName(Literal, N - 1);
    }
    template <size_t N> [[gnu::always_inline]] bool operator!=(const char (&Literal)[N]) const { return !(*this == Literal); }
};

// One operator with its operands (Tokens[First, First + Count)) and its source text.
struct TPdfOp {
    std::string_view Source;
    TPdfOpName Operator;
    uint32_t First = 0;
    uint32_t Count = 0;
};

// Character classes: 1 white space, 2 delimiter.
constexpr auto PdfCharClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (const char c : {' ', '\n', '\r', '\t', '\f', '\0'})
        classes[uint8_t(c)] = 1;
    for (const char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        classes[uint8_t(c)] = 2;
    return classes;
}();

bool PdfWhite(char C) { return PdfCharClasses[uint8_t(C)] == 1; }

// A number as Qt writes them ("-12.345"): parsed here, a good deal faster than the general parser;
// false for any other form.
bool PdfPlainNumber(std::string_view Text, double& Value)
{
    // Multiplied, not divided: a division takes as long as the rest of the number.
    static constexpr double Tenths[] = {1,     1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                        1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};
    size_t i = 0;
    const bool negative = !Text.empty() && Text[0] == '-';
    if (negative)
        ++i;
    uint64_t whole = 0, fraction = 0;
    size_t wholeDigits = 0, fractionDigits = 0;
    for (; i < Text.size() && Text[i] >= '0' && Text[i] <= '9'; ++i, ++wholeDigits)
        whole = whole * 10 + uint64_t(Text[i] - '0');
    if (i < Text.size() && Text[i] == '.')
        for (++i; i < Text.size() && Text[i] >= '0' && Text[i] <= '9'; ++i, ++fractionDigits)
            fraction = fraction * 10 + uint64_t(Text[i] - '0');
    if (i != Text.size() || wholeDigits + fractionDigits == 0 || wholeDigits > 15 || fractionDigits > 15)
        return false;
    Value = double(whole) + double(fraction) * Tenths[fractionDigits];
    if (negative)
        Value = -Value;
    return true;
}

// std::round (halves away from zero) without the call into the maths library: the rewriter rounds every
// number it writes and every gap between glyphs.
[[gnu::always_inline]] inline double PdfRound(double X)
{
    if (!(std::abs(X) < 4.0e15))
        return std::round(X); // large, infinite or NaN
    const double whole = double(int64_t(X)); // towards zero; X - whole is exact
    if (X - whole >= 0.5)
        return whole + 1;
    if (X - whole <= -0.5)
        return whole - 1;
    return whole == 0 ? std::copysign(0.0, X) : whole;
}

// The name the parser gives a positioning and the showing of one glyph by a code of four hexadecimal digits.
constexpr std::string_view PdfGlyphShowing = "TdTj";

[[gnu::always_inline]] inline bool PdfHexDigit(char C)
{
    return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

// Where "<code> Tj" ends when it follows at I (white space before and in between), a code being four
// hexadecimal digits; 0 when something else follows.
[[gnu::always_inline]] inline size_t PdfGlyphShowingEnd(std::string_view S, size_t I)
{
    const size_t n = S.size();
    while (I < n && PdfCharClasses[uint8_t(S[I])] == 1)
        ++I;
    if (I + 6 > n || S[I] != '<' || S[I + 5] != '>' || !PdfHexDigit(S[I + 1]) || !PdfHexDigit(S[I + 2]) ||
        !PdfHexDigit(S[I + 3]) || !PdfHexDigit(S[I + 4]))
        return 0;
    I += 6;
    while (I < n && PdfCharClasses[uint8_t(S[I])] == 1)
        ++I;
    if (I + 2 > n || S[I] != 'T' || S[I + 1] != 'j' || (I + 2 < n && PdfCharClasses[uint8_t(S[I + 2])] == 0))
        return 0;
    return I + 2;
}

// Splits a content stream into operators; false for what the rewriter does not take on (inline pictures,
// unbalanced strings, operands without operator).
[[gnu::flatten]] bool ParsePdfOps(std::string_view S, std::vector<TPdfToken>& Tokens, std::vector<TPdfOp>& Ops)
{
    if (S.size() > std::numeric_limits<uint32_t>::max())
        return false;
    const size_t n = S.size();
    size_t i = 0;
    size_t opStart = std::string_view::npos;
    uint32_t first = 0;
    while (true) {
        while (i < n && (PdfWhite(S[i]) || S[i] == '%')) {
            if (S[i] == '%')
                while (i < n && S[i] != '\n' && S[i] != '\r')
                    ++i;
            else
                ++i;
        }
        if (i >= n)
            break;
        if (opStart == std::string_view::npos) {
            opStart = i;
            first = uint32_t(Tokens.size());
        }
        const size_t b = i;
        const char c = S[i];
        if (c == '[' || c == ']') {
            ++i;
            Tokens.push_back({c == '[' ? TPdfTok::ArrayOpen : TPdfTok::ArrayClose, S.substr(b, 1)});
        } else if (c == '<' && i + 1 < n && S[i + 1] == '<') {
            i += 2;
            Tokens.push_back({TPdfTok::DictOpen, S.substr(b, 2)});
        } else if (c == '>' && i + 1 < n && S[i + 1] == '>') {
            i += 2;
            Tokens.push_back({TPdfTok::DictClose, S.substr(b, 2)});
        } else if (c == '<') {
            const size_t e = S.find('>', i);
            if (e == std::string_view::npos)
                return false;
            i = e + 1;
            Tokens.push_back({TPdfTok::Hex, S.substr(b, i - b)});
        } else if (c == '(') {
            int depth = 0;
            for (; i < n; ++i) {
                if (S[i] == '\\')
                    ++i;
                else if (S[i] == '(')
                    ++depth;
                else if (S[i] == ')' && --depth == 0)
                    break;
            }
            if (i >= n)
                return false;
            ++i;
            Tokens.push_back({TPdfTok::Literal, S.substr(b, i - b)});
        } else if (c == '/') {
            ++i;
            while (i < n && PdfCharClasses[uint8_t(S[i])] == 0)
                ++i;
            Tokens.push_back({TPdfTok::Name, S.substr(b, i - b)});
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+') {
            while (i < n && PdfCharClasses[uint8_t(S[i])] == 0)
                ++i;
            std::string_view text = S.substr(b, i - b);
            if (text.front() == '+')
                text.remove_prefix(1);
            double value = 0;
            if (!PdfPlainNumber(text, value)) {
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (error != std::errc() || end != text.data() + text.size())
                    return false;
            }
            Tokens.push_back({TPdfTok::Number, S.substr(b, i - b), value});
        } else {
            while (i < n && PdfCharClasses[uint8_t(S[i])] == 0)
                ++i;
            if (i == b)
                return false; // a stray ')', '>', '{' or '}'
            const TPdfOpName op(S.substr(b, i - b));
            if (op == "BI" || op == "ID" || op == "EI")
                return false;
            // Qt shows every glyph as "x y Td <code> Tj": the two go in as one operator, "TdTj", with the
            // code as a third operand.
            if (op == "Td" && uint32_t(Tokens.size()) - first == 2 && Tokens[first].Kind == TPdfTok::Number &&
                Tokens[first + 1].Kind == TPdfTok::Number) {
                if (const size_t end = PdfGlyphShowingEnd(S, i); end != 0) {
                    const size_t hex = S.find('<', i);
                    Tokens.push_back({TPdfTok::Hex, S.substr(hex, 6)});
                    Ops.push_back({S.substr(opStart, end - opStart), TPdfOpName(PdfGlyphShowing), first, 3});
                    opStart = std::string_view::npos;
                    i = end;
                    continue;
                }
            }
            Ops.push_back({S.substr(opStart, i - opStart), op, first, uint32_t(Tokens.size()) - first});
            opStart = std::string_view::npos;
        }
    }
    return opStart == std::string_view::npos;
}

// ---------------------------------------------------------------- writer

[[gnu::always_inline]] inline bool PdfPaints(TPdfOpName Op)
{
    return Op == "f" || Op == "F" || Op == "f*" || Op == "S" || Op == "s" || Op == "B" || Op == "B*" || Op == "b" ||
        Op == "b*" || Op == "Tj" || Op == "TJ" || Op == "'" || Op == "\"" || Op == "Do" || Op == "sh" || Op == "TdTj";
}

// The content being written, with the open graphics states: a state that is closed without having
// painted anything is taken out again, with everything set inside it.
class TPdfContentWriter {
public:
    TPdfContentWriter(std::string& Out, size_t Reserve) : FOut(Out)
    {
        FOut.clear();
        FOut.reserve(Reserve);
    }

    void Save()
    {
        FSaved.push_back({FOut.size(), false});
        FOut += "q\n";
    }

    // A state that ends right where a state inside it ended ("q … q … Q Q") needs no inner pair: the inner
    // "q" and "Q" are taken out.
    void Restore()
    {
        if (FSaved.empty()) {
            FOut += "Q\n";
            return;
        }
        const TSaved top = FSaved.back();
        FSaved.pop_back();
        if (!top.Painted) {
            FOut.resize(top.Position);
            return;
        }
        if (top.InnerEnd == FOut.size() && top.InnerStart < FOut.size() && FOut.compare(top.InnerStart, 2, "q\n") == 0 &&
            FOut.compare(FOut.size() - 2, 2, "Q\n") == 0) {
            FOut.resize(FOut.size() - 2);
            FOut.erase(top.InnerStart, 2);
        }
        FOut += "Q\n";
        Painted();
        if (!FSaved.empty()) {
            FSaved.back().InnerStart = top.Position;
            FSaved.back().InnerEnd = FOut.size();
        }
    }

    void Painted()
    {
        if (!FSaved.empty())
            FSaved.back().Painted = true;
    }

    void Copy(const TPdfOp& Op)
    {
        FOut.append(Op.Source.data(), Op.Source.size());
        FOut += '\n';
        if (PdfPaints(Op.Operator))
            Painted();
    }

    void Number(double Value)
    {
        // Thousandths of a unit: Qt's units are device dots or font units, far finer than any device.
        const double thousandths = PdfRound(Value * 1000);
        if (!(std::abs(thousandths) < 1e15)) {
            NumberOutOfRange(thousandths / 1000);
            return;
        }
        // Written from the whole number of thousandths, trailing zeros of the fraction left out.
        int64_t k = int64_t(thousandths);
        if (k < 0) {
            FOut += '-';
            k = -k;
        }
        char buffer[24];
        char* end = buffer + sizeof buffer;
        char* at = end;
        int64_t fraction = k % 1000;
        int64_t whole = k / 1000;
        if (fraction != 0) {
            int digits = 3;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --digits;
            }
            for (int i = 0; i < digits; ++i, fraction /= 10)
                *--at = char('0' + fraction % 10);
            *--at = '.';
        }
        do {
            *--at = char('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        FOut.append(at, size_t(end - at));
    }

    void NumberOutOfRange(double Rounded)
    {
        char buffer[40]; // a number longer than this is written as 0
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, Rounded, std::chars_format::fixed, 3);
        if (error != std::errc()) {
            FOut += '0';
            return;
        }
        char* last = end;
        while (last > buffer && last[-1] == '0')
            --last;
        if (last > buffer && last[-1] == '.')
            --last;
        FOut.append(buffer, size_t(last - buffer));
    }

    void Numbers(std::initializer_list<double> Values)
    {
        for (const double v : Values) {
            Number(v);
            FOut += ' ';
        }
    }

    std::string& Out() { return FOut; }

private:
    struct TSaved {
        size_t Position;
        bool Painted;
        size_t InnerStart = std::string::npos; // the last state closed inside this one
        size_t InnerEnd = std::string::npos;
    };
    std::string& FOut;
    std::vector<TSaved> FSaved;
};

// ---------------------------------------------------------------- rewriting

struct TPdfPoint {
    double X, Y;
};

// An affine matrix as PDF writes it (a b c d e f); NaN entries when not known.
struct TPdfMatrix {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;

    // This matrix applied first, then N.
    TPdfMatrix Then(const TPdfMatrix& N) const
    {
        return {A * N.A + B * N.C, A * N.B + B * N.D, C * N.A + D * N.C,
                C * N.B + D * N.D, E * N.A + F * N.C + N.E, E * N.B + F * N.D + N.F};
    }
    TPdfPoint Map(double X, double Y) const { return {X * A + Y * C + E, X * B + Y * D + F}; }
    // Maps rectangles to rectangles (no rotation other than quarter turns, no shear).
    bool AxisParallel() const { return (B == 0 && C == 0) || (A == 0 && D == 0); }
};

constexpr double PdfUnknown = std::numeric_limits<double>::quiet_NaN();

// A box on the page (in the page's default space); not known while any side is NaN.
struct TPdfBox {
    double X0 = std::numeric_limits<double>::infinity(), Y0 = X0, X1 = -X0, Y1 = -X0;

    static TPdfBox Unknown() { return {PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown}; }
    bool Known() const { return !std::isnan(X0) && !std::isnan(Y0) && !std::isnan(X1) && !std::isnan(Y1); }
    bool Empty() const { return X0 > X1 || Y0 > Y1; }
    void Add(TPdfPoint P)
    {
        if (!std::isfinite(P.X) || !std::isfinite(P.Y)) {
            *this = Unknown();
            return;
        }
        X0 = std::min(X0, P.X);
        Y0 = std::min(Y0, P.Y);
        X1 = std::max(X1, P.X);
        Y1 = std::max(Y1, P.Y);
    }
    // The corners of the rectangle (X0 Y0 X1 Y1 in the space of M).
    void AddRect(const TPdfMatrix& M, double RX0, double RY0, double RX1, double RY1)
    {
        for (const TPdfPoint p : {M.Map(RX0, RY0), M.Map(RX1, RY0), M.Map(RX1, RY1), M.Map(RX0, RY1)})
            Add(p);
    }
    bool Inside(const TPdfBox& O) const { return X0 >= O.X0 && Y0 >= O.Y0 && X1 <= O.X1 && Y1 <= O.Y1; }
    // Touching counts: anti-aliased edges reach into the next device dot.
    bool Meets(const TPdfBox& O) const { return X0 <= O.X1 && O.X0 <= X1 && Y0 <= O.Y1 && O.Y0 <= Y1; }
};

class TPdfContentRewriter {
public:
    TPdfContentRewriter(const std::vector<TPdfToken>& Tokens, const std::vector<TPdfOp>& Ops,
                        const TPdfContentFacts& Facts, std::string& Out, size_t Size)
        : FTokens(Tokens), FOps(Ops), FFacts(Facts), FFonts(Facts.Fonts), FWriter(Out, Size / 3 + 64)
    {
    }

    // False when the content uses what the rewriter keeps no account of.
    bool Run()
    {
        for (size_t k = 0; k < FOps.size(); ++k) {
            const TPdfOp& op = FOps[k];
            const TPdfOpName name = op.Operator;
            if (FPath.Start != std::string::npos && name != "m" && name != "W" && name != "W*" && name != "n" &&
                !PathOperator(name) && (!PdfPaints(name) || name == "TdTj"))
                FPath.Mixed = true; // anything else inside a path: the path stays as it is
            if (name == "q") {
                FlushRun();
                FSaved.push_back({FSpacing, FScale, FCtm, FFill, FFont, FSize, FOneByte});
                FWriter.Save();
            } else if (name == "Q") {
                FlushRun();
                FPath = {}; // (no path goes on past the end of its state)
                if (FSaved.empty()) {
                    FSpacing = std::numeric_limits<double>::quiet_NaN();
                    FScale = 0;
                    FCtm = {PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown};
                    FFill = {};
                    FFont = nullptr;
                    FOneByte = false;
                } else {
                    EndClips();
                    FSpacing = FSaved.back().Spacing;
                    FScale = FSaved.back().Scale;
                    FCtm = FSaved.back().Ctm;
                    FFill = FSaved.back().Fill;
                    FFont = FSaved.back().Font;
                    FSize = FSaved.back().Size;
                    FOneByte = FSaved.back().OneByte;
                    FSaved.pop_back();
                }
                FWriter.Restore();
            } else if (name == "m" && !FInText) {
                k = Subpath(k);
            } else if (!FInText && PathOperator(name)) {
                PathOp(op);
            } else if (!FInText && (name == "f" || name == "F" || name == "f*")) {
                Fill(op);
            } else if (!FInText && (name == "W" || name == "W*")) {
                FPath.Clip = true;
                FWriter.Copy(op);
            } else if (!FInText && name == "n") {
                EndPathWithoutPaint(op);
            } else if (!FInText && StrokeState(name) && !StrokedLater(k)) {
                continue; // a stroke setting no stroke uses before its state ends
            } else if (name == "cm" && !FInText) {
                if (AllNumbers(op, 6)) {
                    FScale = FScale * LinearScale(op);
                    FCtm = TPdfMatrix{Operand(op, 0), Operand(op, 1), Operand(op, 2),
                                      Operand(op, 3), Operand(op, 4), Operand(op, 5)}
                               .Then(FCtm);
                } else {
                    FScale = 0;
                    FCtm = {PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown};
                }
                FWriter.Copy(op);
            } else if (!FInText && FillColour(op)) {
                FWriter.Copy(op);
            } else if (name == "BT") {
                FInText = true;
                FLine = FOut = {0, 0};
                FTextScale = 1;
                FTm = {};
                FWriter.Copy(op);
            } else if (name == "ET") {
                FlushRun();
                FInText = false;
                FWriter.Copy(op);
            } else if (FInText) {
                if (!TextOp(k))
                    return false;
            } else {
                if (PdfPaints(name))
                    Paint(TPdfBox::Unknown()); // strokes, pictures, shadings: extent not followed
                if (name == "S" || name == "s" || name == "B" || name == "B*" || name == "b" || name == "b*")
                    FPath = {};
                // Text state set outside a text object: followed no further.
                if (name == "Ts" || name == "Tr" || name == "Tz")
                    FTextBoxes = false;
                else if (name == "Tc")
                    FSpacing = std::numeric_limits<double>::quiet_NaN();
                else if (name == "Tw")
                    return false; // word spacing would also move the one-byte code 32
                else if (name == "Tf")
                    FFont = nullptr, FOneByte = false;
                FWriter.Copy(op);
            }
        }
        FlushRun();
        return true;
    }

    std::string& Out() { return FWriter.Out(); }

private:
    double Operand(const TPdfOp& Op, uint32_t I) const { return FTokens[Op.First + I].Value; }

    bool AllNumbers(const TPdfOp& Op, uint32_t Count) const
    {
        if (Op.Count != Count)
            return false;
        for (uint32_t i = 0; i < Count; ++i)
            if (FTokens[Op.First + i].Kind != TPdfTok::Number)
                return false;
        return true;
    }

    static bool StrokeState(TPdfOpName Op)
    {
        return Op == "CS" || Op == "SC" || Op == "SCN" || Op == "G" || Op == "RG" || Op == "K" || Op == "w" ||
            Op == "J" || Op == "j" || Op == "d" || Op == "M";
    }

    // Something strokes after Ops[K] while the graphics state it is set in lasts (a state that nothing
    // strokes in is not looked through further than a few hundred operators).
    bool StrokedLater(size_t K)
    {
        if (FStateEnds.size() != FOps.size())
            FollowStrokesAndStates();
        const size_t limit = std::min(FOps.size(), K + 512);
        const size_t end = FStateEnds[K];
        return !(end < limit && end < FNextStrokes[K]);
    }

    // For every operator: the first operator after it that strokes (text render modes and forms may stroke
    // as well) and the "Q" that ends the graphics state it is in; the operators' count where there is none.
    // Found once for the content, in two passes from its end, instead of looking ahead from every operator.
    void FollowStrokesAndStates()
    {
        const size_t n = FOps.size();
        FNextStrokes.assign(n, n);
        FStateEnds.assign(n, n);
        size_t nextStroke = n;
        for (size_t i = n; i-- > 0;) {
            FNextStrokes[i] = nextStroke;
            const TPdfOpName op = FOps[i].Operator;
            if (op == "S" || op == "s" || op == "B" || op == "B*" || op == "b" || op == "b*" || op == "Do" ||
                op == "sh" || op == "Tr")
                nextStroke = i;
        }
        // The depth of states after each operator; a state ends at the first operator after it whose
        // depth is below its own (always a "Q").
        std::vector<int64_t>& depths = FDepths;
        depths.resize(n);
        int64_t depth = 0;
        for (size_t i = 0; i < n; ++i) {
            const TPdfOpName op = FOps[i].Operator;
            depth += op == "q" ? 1 : op == "Q" ? -1 : 0;
            depths[i] = depth;
        }
        std::vector<size_t>& lower = FLower; // operators after i with a depth below all before them
        lower.clear();
        for (size_t i = n; i-- > 0;) {
            while (!lower.empty() && depths[lower.back()] >= depths[i])
                lower.pop_back();
            FStateEnds[i] = lower.empty() ? n : lower.back();
            lower.push_back(i);
        }
    }

    // How a matrix of six operands scales lengths (the root of its determinant).
    double LinearScale(const TPdfOp& Op) const
    {
        return std::sqrt(std::abs(Operand(Op, 0) * Operand(Op, 3) - Operand(Op, 1) * Operand(Op, 2)));
    }

    // The subpath that starts at Ops[K]: an axis-parallel rectangle of four corners that is filled or
    // clipped (not stroked: a stroke's dashes start at its first point) becomes one rectangle operator.
    // Returns the index of the last operator taken.
    size_t Subpath(size_t K)
    {
        BeginPath();
        const TPdfOp& move = FOps[K];
        std::vector<TPdfPoint> points;
        if (AllNumbers(move, 2))
            points.push_back({Operand(move, 0), Operand(move, 1)});
        size_t j = K + 1;
        while (!points.empty() && j < FOps.size() && FOps[j].Operator == "l" && points.size() < 6 &&
               AllNumbers(FOps[j], 2)) {
            points.push_back({Operand(FOps[j], 0), Operand(FOps[j], 1)});
            ++j;
        }
        const bool closed = j < FOps.size() && FOps[j].Operator == "h";
        const size_t end = closed ? j : j - 1;
        if (points.size() == 5 && points[4].X == points[0].X && points[4].Y == points[0].Y)
            points.pop_back();
        if (points.size() == 4 && FillsOrClips(end + 1)) {
            const TPdfPoint& a = points[0];
            const TPdfPoint& b = points[1];
            const TPdfPoint& c = points[2];
            const TPdfPoint& d = points[3];
            // The rectangle operator runs along x first; a path that runs along y first is the same cycle
            // begun at its last corner.
            if (a.Y == b.Y && b.X == c.X && c.Y == d.Y && d.X == a.X) {
                FWriter.Numbers({a.X, a.Y, b.X - a.X, c.Y - b.Y});
                FWriter.Out() += "re\n";
                PathRect(a.X, a.Y, c.X, c.Y);
                return end;
            }
            if (a.X == b.X && b.Y == c.Y && c.X == d.X && d.Y == a.Y) {
                FWriter.Numbers({d.X, d.Y, a.X - d.X, b.Y - a.Y});
                FWriter.Out() += "re\n";
                PathRect(a.X, a.Y, c.X, c.Y);
                return end;
            }
        }
        // Any other subpath: its points in thousandths.
        for (size_t i = K; i <= end; ++i)
            PathOp(FOps[i]);
        return end;
    }

    static bool PathOperator(TPdfOpName Op)
    {
        return Op == "l" || Op == "c" || Op == "v" || Op == "y" || Op == "h" || Op == "re";
    }

    // The open path: where its operators begin in the output, its box on the page, whether it is one
    // rectangle and whether it clips.
    struct TPath {
        size_t Start = std::string::npos;
        TPdfBox Box;
        int Subpaths = 0;
        bool OneRect = false;
        bool Clip = false;
        bool Mixed = false; // other operators between its operators
    };

    void BeginPath()
    {
        if (FPath.Start == std::string::npos)
            FPath.Start = FWriter.Out().size();
    }

    void PathRect(double X0, double Y0, double X1, double Y1)
    {
        FPath.OneRect = ++FPath.Subpaths == 1 && FCtm.AxisParallel();
        FPath.Box.AddRect(FCtm, X0, Y0, X1, Y1);
    }

    // A path construction operator: its points go into the path's box (a curve stays inside the hull of
    // its control points).
    void PathOp(const TPdfOp& Op)
    {
        BeginPath();
        if (Op.Operator == "re" && AllNumbers(Op, 4)) {
            const double x = Operand(Op, 0), y = Operand(Op, 1);
            PathRect(x, y, x + Operand(Op, 2), y + Operand(Op, 3));
        } else if (Op.Operator == "re") {
            FPath.Box = TPdfBox::Unknown();
        } else if (!(Op.Operator == "h")) {
            if (Op.Operator == "m")
                ++FPath.Subpaths;
            FPath.OneRect = false;
            for (uint32_t i = 0; i + 1 < Op.Count; i += 2)
                FPath.Box.Add(FCtm.Map(Operand(Op, i), Operand(Op, i + 1)));
            if (Op.Count % 2 != 0 || !AllNumbers(Op, Op.Count))
                FPath.Box = TPdfBox::Unknown();
        }
        WritePathOp(Op);
    }

    void WritePathOp(const TPdfOp& Op)
    {
        for (uint32_t i = 0; i < Op.Count; ++i)
            if (FTokens[Op.First + i].Kind != TPdfTok::Number) {
                FWriter.Copy(Op);
                return;
            }
        for (uint32_t i = 0; i < Op.Count; ++i) {
            FWriter.Number(Operand(Op, i));
            FWriter.Out() += ' ';
        }
        FWriter.Out().append(Op.Operator.Text.data(), Op.Operator.Text.size());
        FWriter.Out() += '\n';
    }

    // Follows the fill colour: white in DeviceRGB, DeviceGray or DeviceCMYK. False for operators that
    // set no fill colour.
    bool FillColour(const TPdfOp& Op)
    {
        const TPdfOpName name = Op.Operator;
        const auto all = [this, &Op](double Value) {
            for (uint32_t i = 0; i < Op.Count; ++i)
                if (FTokens[Op.First + i].Kind != TPdfTok::Number || FTokens[Op.First + i].Value != Value)
                    return false;
            return true;
        };
        if (name == "cs") {
            const std::string_view space = Op.Count == 1 ? FTokens[Op.First].Text() : std::string_view();
            FFill.Rgb = space == "/DeviceRGB" ||
                (space.size() > 1 && FFacts.RgbSpaces.contains(QByteArray(space.data() + 1, qsizetype(space.size() - 1))));
            FFill.White = false; // the space's first colour is black
        } else if (name == "sc" || name == "scn") {
            FFill.White = FFill.Rgb && Op.Count == 3 && all(1);
        } else if (name == "rg" || name == "g" || name == "k") {
            FFill.Rgb = name == "rg";
            FFill.White = Op.Count == (name == "rg" ? 3u : name == "g" ? 1u : 4u) && all(name == "k" ? 0 : 1);
        } else if (name == "gs") {
            const std::string_view state = Op.Count == 1 ? FTokens[Op.First].Text() : std::string_view();
            FFill.PlainState = state.size() > 1 &&
                FFacts.PlainStates.contains(QByteArray(state.data() + 1, qsizetype(state.size() - 1)));
            return true;
        } else {
            return false;
        }
        return true;
    }

    // Something is painted over Box (unknown: anywhere): a clip it lies outside of is needed.
    void Paint(const TPdfBox& Box)
    {
        const bool known = Box.Known();
        for (TClip& clip : FClips)
            if (!known || !Box.Inside(clip.Box))
                clip.Needed = true;
        if (!known || FPainted.size() >= 4096)
            FPaintedAnywhere = true;
        else if (!Box.Empty())
            FPainted.push_back(Box);
    }

    // A fill: left out when it is white on a part of the page still blank.
    void Fill(const TPdfOp& Op)
    {
        const TPath path = std::exchange(FPath, {});
        if (FFill.White && FFill.PlainState && !path.Clip && !path.Mixed && path.Start != std::string::npos && path.Box.Known() &&
            !FPaintedAnywhere &&
            std::none_of(FPainted.begin(), FPainted.end(), [&path](const TPdfBox& B) { return B.Meets(path.Box); })) {
            FWriter.Out().resize(path.Start);
            return;
        }
        Paint(path.Box);
        FWriter.Copy(Op);
    }

    // A path ended without painting: where it is a rectangle that clips, the clip is taken out again
    // when its state ends and nothing painted in it has reached outside.
    void EndPathWithoutPaint(const TPdfOp& Op)
    {
        const TPath path = std::exchange(FPath, {});
        FWriter.Copy(Op);
        if (path.Clip && path.OneRect && !path.Mixed && path.Start != std::string::npos && path.Box.Known() && !FSaved.empty())
            FClips.push_back({FSaved.size(), path.Start, FWriter.Out().size(), path.Box, false});
    }

    // The graphics state ends: its clips that nothing needed leave the output, the last first.
    void EndClips()
    {
        while (!FClips.empty() && FClips.back().Depth >= FSaved.size()) {
            const TClip clip = FClips.back();
            FClips.pop_back();
            if (!clip.Needed && clip.End <= FWriter.Out().size())
                FWriter.Out().erase(clip.Start, clip.End - clip.Start);
        }
    }

    // The path that goes on at Ops[From] ends in a fill or a clip.
    bool FillsOrClips(size_t From) const
    {
        for (size_t i = From; i < FOps.size(); ++i) {
            const TPdfOpName op = FOps[i].Operator;
            if (op == "f" || op == "F" || op == "f*" || op == "n")
                return true;
            if (op == "S" || op == "s" || op == "B" || op == "B*" || op == "b" || op == "b*")
                return false;
            if (op != "m" && op != "l" && op != "c" && op != "v" && op != "y" && op != "h" && op != "re" &&
                op != "W" && op != "W*")
                return false;
        }
        return false;
    }

    // A glyph shown by Ops[K + 1] after the positioning Ops[K]: its code, or -1.
    int32_t PositionedGlyph(size_t K) const
    {
        if (K + 1 >= FOps.size() || !FFont || !AllNumbers(FOps[K], 2))
            return -1;
        const TPdfOp& show = FOps[K + 1];
        if (!(show.Operator == "Tj") || show.Count != 1)
            return -1;
        const TPdfToken& hex = FTokens[show.First];
        if (hex.Kind != TPdfTok::Hex)
            return -1;
        return KnownGlyph(hex.Text());
    }

    // The code of a glyph ("<0041>") that the font in force has a width for, or -1.
    int32_t KnownGlyph(std::string_view Hex) const
    {
        if (!FFont || Hex.size() != 6)
            return -1;
        uint32_t code = 0;
        for (size_t i = 1; i < 5; ++i) {
            const char c = Hex[i];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                return -1;
            code = code * 16 + uint32_t(digit);
        }
        return std::isnan(FFont->Width(code)) ? -1 : int32_t(code);
    }

    bool TextOp(size_t& K)
    {
        const TPdfOp& op = FOps[K];
        const TPdfOpName name = op.Operator;
        if (name == "TdTj") {
            FLine.X += Operand(op, 0);
            FLine.Y += Operand(op, 1);
            const std::string_view hex = FTokens[op.First + 2].Text();
            const int32_t code = KnownGlyph(hex);
            if (code > 0xFF && FOneByte)
                return false;
            if (code >= 0) {
                Glyph(uint32_t(code));
                return true;
            }
            // A glyph of a font not followed: shown on its own, as any other showing.
            FlushRun();
            if (FOneByte)
                return false;
            SyncLine();
            CharSpacing(0);
            Paint(TPdfBox::Unknown());
            std::string& out = FWriter.Out();
            out.append(hex.data(), hex.size());
            out += " Tj\n";
            FWriter.Painted();
            return true;
        }
        if (name == "Td" && AllNumbers(op, 2)) {
            FLine.X += Operand(op, 0);
            FLine.Y += Operand(op, 1);
            const int32_t code = PositionedGlyph(K);
            if (code > 0xFF && FOneByte)
                return false;
            if (code >= 0) {
                Glyph(uint32_t(code));
                ++K;
            }
            return true;
        }
        if (name == "Tf") {
            FlushRun();
            FFont = nullptr;
            FOneByte = false;
            if (op.Count == 2 && FTokens[op.First].Kind == TPdfTok::Name && FTokens[op.First + 1].Kind == TPdfTok::Number) {
                const std::string_view font = FTokens[op.First].Text().substr(1);
                const auto found = FFonts.constFind(QByteArray(font.data(), qsizetype(font.size())));
                FSize = Operand(op, 1);
                if (found != FFonts.cend() && std::isfinite(FSize) && FSize > 0)
                    FFont = &*found;
            }
            if (FFont && !FFont->OneByteName.isEmpty()) {
                // The font of one-byte codes: every glyph shown in it is rewritten below.
                FOneByte = true;
                std::string& out = FWriter.Out();
                out += '/';
                out.append(FFont->OneByteName.constData(), size_t(FFont->OneByteName.size()));
                out += ' ';
                FWriter.Number(FSize);
                out += " Tf\n";
            } else {
                FWriter.Copy(op);
            }
            return true;
        }
        if (name == "Tm") {
            FlushRun();
            FWriter.Copy(op);
            FLine = FOut = {0, 0};
            FTextScale = AllNumbers(op, 6) ? LinearScale(op) : 0;
            FTm = AllNumbers(op, 6) ? TPdfMatrix{Operand(op, 0), Operand(op, 1), Operand(op, 2), Operand(op, 3),
                                                 Operand(op, 4), Operand(op, 5)}
                                    : TPdfMatrix{PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown, PdfUnknown};
            return true;
        }
        // Operators that move the text by rules this rewriter does not follow.
        if (name == "TD" || name == "T*" || name == "TL" || name == "'" || name == "\"" || name == "Tc" ||
            name == "Tw" || name == "Tz" || name == "Td")
            return false;
        FlushRun();
        if (FOneByte && (name == "Tj" || name == "TJ" || name == "'" || name == "\""))
            return false; // a showing of two-byte codes in the font of one-byte codes
        if (name == "Tj" || name == "TJ") {
            SyncLine();
            CharSpacing(0);
            Paint(TPdfBox::Unknown());
        } else if (name == "Ts" || name == "Tr") {
            FTextBoxes = false; // rise and render modes: the glyph boxes no longer hold
        } else {
            FillColour(op);
        }
        FWriter.Copy(op);
        return true;
    }

    // Brings the written line start to where Qt's positioning has it.
    void SyncLine()
    {
        if (FLine.X == FOut.X && FLine.Y == FOut.Y)
            return;
        FWriter.Numbers({FLine.X - FOut.X, FLine.Y - FOut.Y});
        FWriter.Out() += "Td\n";
        FOut = FLine;
    }

    void Glyph(uint32_t Code)
    {
        const double advance = FFont->Width(Code) * FSize / 1000;
        if (!FRun.empty() && FLine.Y == FRunY && FRunFont == FFont &&
            std::abs(FLine.X - FRun.back().X) < 100 * FSize) {
            FRun.push_back({Code, FLine.X, advance});
            return;
        }
        FlushRun();
        SyncLine();
        FRunFont = FFont;
        FRunOneByte = FOneByte;
        FRunY = FLine.Y;
        FRunSize = FSize;
        FRunScale = FScale * FTextScale;
        FRun.push_back({Code, FLine.X, advance});
    }

    // Makes the character spacing Spacing (text space units) unless it is that already.
    void CharSpacing(double Spacing)
    {
        if (Spacing == FSpacing)
            return;
        FWriter.Number(Spacing);
        FWriter.Out() += " Tc\n";
        FSpacing = Spacing;
    }

    // Writes the run as one text showing. Glyphs that sit further apart than their advances by the same
    // amount (text laid out with spacing of its own) share a character spacing; a glyph that lands
    // further from its place than the tolerance gets an adjustment in thousandths of the font size, with
    // the pen carrying the rounding on, so no error adds up along the run. The tolerance is 0.1 pt and at
    // most 8 thousandths of the size: finer than the device dots the layout places glyphs on.
    void FlushRun()
    {
        if (FRun.empty())
            return;
        const double size = FRunSize;
        const double tolerance = std::isfinite(FRunScale) && FRunScale > 0
            ? std::max(0.0005 * size, std::min(0.008 * size, 0.1 / FRunScale))
            : 0.0005 * size;
        const double toleranceThousandths = tolerance * 1000 / size;
        const auto thousandths = [size](double Units) { return PdfRound(Units * 1000 / size); };
        std::vector<double>& gaps = FGaps;
        gaps.clear();
        for (size_t i = 1; i < FRun.size(); ++i)
            gaps.push_back(thousandths(FRun[i].X - FRun[i - 1].X - FRun[i - 1].Advance));
        double spacing = std::isnan(FSpacing) ? 0 : FSpacing;
        if (!gaps.empty()) {
            std::vector<double>& sorted = FSorted;
            sorted = gaps;
            std::nth_element(sorted.begin(), sorted.begin() + qsizetype(sorted.size() / 2), sorted.end());
            const double median = sorted[sorted.size() / 2];
            // A change of spacing costs about what one adjustment does: the gaps that would need one at
            // the median and at the present spacing, counted in one pass.
            const double present = thousandths(spacing);
            size_t offMedian = 0, offPresent = 0;
            for (const double g : gaps) {
                offMedian += std::abs(g - median) > toleranceThousandths;
                offPresent += std::abs(g - present) > toleranceThousandths;
            }
            if (offMedian + 1 < offPresent)
                spacing = PdfRound(median * size) / 1000;
        }
        CharSpacing(spacing);
        std::string& text = FText;
        text.clear();
        bool open = false, adjusted = false;
        double pen = FRun[0].X;
        for (const TRunGlyph& glyph : FRun) {
            const double adjust =
                std::abs(glyph.X - pen) > tolerance ? PdfRound(-(glyph.X - pen) * 1000 / size) : 0;
            if (adjust != 0 && std::abs(adjust) < 1e7) {
                if (open)
                    text += ')';
                open = false;
                char number[24];
                number[0] = ' ';
                char* end = std::to_chars(number + 1, number + sizeof number - 1, int64_t(adjust)).ptr;
                *end++ = ' ';
                text.append(number, size_t(end - number));
                adjusted = true;
                pen += -adjust * size / 1000;
            }
            if (!open)
                text += '(';
            open = true;
            AppendCode(text, glyph.Code);
            pen += glyph.Advance + spacing;
        }
        text += ')';
        Paint(RunBox());
        std::string& out = FWriter.Out();
        if (adjusted) {
            out += '[';
            out += text;
            out += "]TJ\n";
        } else {
            out += text;
            out += "Tj\n";
        }
        FWriter.Painted();
        FRun.clear();
    }

    // Where the run's glyphs may put ink on the page.
    TPdfBox RunBox() const
    {
        TPdfBox box;
        if (!FTextBoxes)
            return TPdfBox::Unknown();
        const TPdfMatrix toPage = FTm.Then(FCtm);
        const double scale = FRunSize / 1000;
        if (toPage.B == 0 && toPage.C == 0 && UprightRunBox(toPage, scale, box))
            return box;
        for (const TRunGlyph& glyph : FRun) {
            float outline[4];
            if (!FRunFont->Box(glyph.Code, outline))
                return TPdfBox::Unknown();
            if (outline[0] <= outline[2] && outline[1] <= outline[3])
                box.AddRect(toPage, glyph.X + outline[0] * scale, FRunY + outline[1] * scale,
                            glyph.X + outline[2] * scale, FRunY + outline[3] * scale);
        }
        return box;
    }

    // RunBox for a matrix without rotation or shear: each side of the box on the page follows from one
    // side of the glyphs' box in text space (the matrix maps x and y on their own and keeps their
    // order), so the glyphs are gathered in text space and only two corners are mapped. False (Box not
    // set) for a glyph whose place or outline is not finite: the general way knows what to make of it.
    bool UprightRunBox(const TPdfMatrix& ToPage, double Scale, TPdfBox& Box) const
    {
        TPdfBox text;
        for (const TRunGlyph& glyph : FRun) {
            float outline[4];
            if (!FRunFont->Box(glyph.Code, outline)) {
                Box = TPdfBox::Unknown();
                return true;
            }
            if (outline[0] <= outline[2] && outline[1] <= outline[3]) {
                const double x0 = glyph.X + outline[0] * Scale, x1 = glyph.X + outline[2] * Scale;
                const double y0 = FRunY + outline[1] * Scale, y1 = FRunY + outline[3] * Scale;
                if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
                    return false;
                text.X0 = std::min(text.X0, x0);
                text.X1 = std::max(text.X1, x1);
                text.Y0 = std::min(text.Y0, y0);
                text.Y1 = std::max(text.Y1, y1);
            }
        }
        Box = {};
        if (!text.Empty()) {
            Box.Add(ToPage.Map(text.X0, text.Y0));
            Box.Add(ToPage.Map(text.X1, text.Y1));
        }
        return true;
    }

    // Glyph codes go into a literal string as their two bytes: half the bytes of hexadecimal digits, and
    // what is left for the compression repeats better.
    void AppendCode(std::string& Text, uint32_t Code) const
    {
        const char high = char((Code >> 8) & 0xFF), low = char(Code & 0xFF);
        if (!PdfStringEscaped(high) && !PdfStringEscaped(low)) {
            if (!FRunOneByte)
                Text += high;
            Text += low;
            return;
        }
        if (!FRunOneByte)
            AppendStringByte(Text, high);
        AppendStringByte(Text, low);
    }

    // The bytes a literal string does not take as they are.
    static bool PdfStringEscaped(char C) { return C == '(' || C == ')' || C == '\\' || C == '\r' || C == '\n'; }

    static void AppendStringByte(std::string& Text, char C)
    {
        if (C == '(' || C == ')' || C == '\\') {
            Text += '\\';
            Text += C;
        } else if (C == '\r') {
            Text += "\\r";
        } else if (C == '\n') {
            Text += "\\n";
        } else {
            Text += C;
        }
    }

    const std::vector<TPdfToken>& FTokens;
    const std::vector<TPdfOp>& FOps;
    const TPdfContentFacts& FFacts;
    const TPdfFontWidths& FFonts;
    TPdfContentWriter FWriter;
    TPdfMatrix FCtm;                   // the current matrix
    TPdfMatrix FTm;                    // the text matrix of the last Tm
    bool FTextBoxes = true;            // glyph boxes follow from font, size and matrices
    TPath FPath;
    struct TFillState {
        bool Rgb = false;
        bool White = false;
        bool PlainState = true;
    };
    TFillState FFill;
    struct TClip {
        size_t Depth; // of the graphics state it was set in
        size_t Start, End; // its operators in the output
        TPdfBox Box;
        bool Needed;
    };
    std::vector<TClip> FClips;
    std::vector<TPdfBox> FPainted; // what is painted on the page so far
    bool FPaintedAnywhere = false; // something of unknown extent is painted
    bool FInText = false;
    const TPdfGlyphWidths* FFont = nullptr;
    double FSize = 0;
    TPdfPoint FLine{0, 0}; // Qt's line start
    TPdfPoint FOut{0, 0};  // the written line start
    struct TRunGlyph {
        uint32_t Code;
        double X;       // where Qt put it
        double Advance; // its width at the size
    };
    std::vector<TRunGlyph> FRun; // the glyphs not yet written
    std::vector<double> FGaps, FSorted; // FlushRun's, kept from run to run
    std::vector<size_t> FNextStrokes, FStateEnds, FLower; // StrokedLater's, found once for the content
    std::vector<int64_t> FDepths;
    std::string FText;
    const TPdfGlyphWidths* FRunFont = nullptr;
    bool FOneByte = false; // the font in force takes one-byte codes
    bool FRunOneByte = false;
    double FRunY = 0;
    double FRunSize = 0;
    double FSpacing = 0; // the character spacing in force; NaN when not known
    double FRunScale = 0; // points per text space unit of the run
    double FScale = 1;    // points per unit of the current matrix; 0 when not known
    double FTextScale = 1;
    struct TSavedState {
        double Spacing;
        double Scale;
        TPdfMatrix Ctm;
        TFillState Fill;
        const TPdfGlyphWidths* Font;
        double Size;
        bool OneByte;
    };
    std::vector<TSavedState> FSaved;
};

// Kept from page to page: a page's tokens are more than the allocator hands out without mapping fresh
// memory, which every page would then fault in again. Reached through a function of its own, so that the
// parser and the rewriter work on plain references, not on thread-local places looked up again and again.
struct TPdfContentBuffers {
    std::vector<TPdfToken> Tokens;
    std::vector<TPdfOp> Ops;
    std::string Out;
};

[[gnu::noinline]] TPdfContentBuffers& PdfContentBuffers()
{
    thread_local TPdfContentBuffers buffers;
    return buffers;
}

} // namespace

QByteArray CompactPdfContent(const QByteArray& Content, const TPdfFontWidths& Fonts)
{
    TPdfContentFacts facts;
    facts.Fonts = Fonts;
    return CompactPdfContent(Content, facts);
}

QByteArray CompactPdfContent(const QByteArray& Content, const TPdfContentFacts& Facts)
{
    const std::string_view source(Content.constData(), size_t(Content.size()));
    TPdfContentBuffers& buffers = PdfContentBuffers();
    buffers.Tokens.clear();
    buffers.Ops.clear();
    if (!ParsePdfOps(source, buffers.Tokens, buffers.Ops))
        return Content;
    TPdfContentRewriter rewriter(buffers.Tokens, buffers.Ops, Facts, buffers.Out, source.size());
    if (!rewriter.Run())
        return Content;
    return QByteArray(rewriter.Out().data(), qsizetype(rewriter.Out().size()));
}

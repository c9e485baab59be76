// Compaction of Qt's PDF files, part 1: the content stream rewriter (the file pass is in
// PdfCompactionFile.cpp).
#include "platform/printing/PdfCompaction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

double TPdfGlyphWidths::Width(uint32_t Code) const
{
    if (Code < Widths.size() && !std::isnan(Widths[Code]))
        return Widths[Code];
    return Default;
}

namespace {

// ---------------------------------------------------------------- content tokens

enum class TPdfTok : uint8_t { Number, Name, Hex, Literal, ArrayOpen, ArrayClose, DictOpen, DictClose };

struct TPdfToken {
    TPdfTok Kind;
    std::string_view Text;
    double Value = 0;
};

// One operator with its operands (Tokens[First, First + Count)) and its source text.
struct TPdfOp {
    std::string_view Source;
    std::string_view Operator;
    uint32_t First = 0;
    uint32_t Count = 0;
};

bool PdfWhite(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t' || C == '\f' || C == '\0'; }

bool PdfDelimiter(char C)
{
    return C == '(' || C == ')' || C == '<' || C == '>' || C == '[' || C == ']' || C == '{' || C == '}' ||
        C == '/' || C == '%';
}

// Splits a content stream into operators; false for what the rewriter does not take on (inline pictures,
// unbalanced strings, operands without operator).
bool ParsePdfOps(std::string_view S, std::vector<TPdfToken>& Tokens, std::vector<TPdfOp>& Ops)
{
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
            while (i < n && !PdfWhite(S[i]) && !PdfDelimiter(S[i]))
                ++i;
            Tokens.push_back({TPdfTok::Name, S.substr(b, i - b)});
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+') {
            while (i < n && !PdfWhite(S[i]) && !PdfDelimiter(S[i]))
                ++i;
            std::string_view text = S.substr(b, i - b);
            if (text.front() == '+')
                text.remove_prefix(1);
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size())
                return false;
            Tokens.push_back({TPdfTok::Number, S.substr(b, i - b), value});
        } else {
            while (i < n && !PdfWhite(S[i]) && !PdfDelimiter(S[i]))
                ++i;
            if (i == b)
                return false; // a stray ')', '>', '{' or '}'
            const std::string_view op = S.substr(b, i - b);
            if (op == "BI" || op == "ID" || op == "EI")
                return false;
            Ops.push_back({S.substr(opStart, i - opStart), op, first, uint32_t(Tokens.size()) - first});
            opStart = std::string_view::npos;
        }
    }
    return opStart == std::string_view::npos;
}

// ---------------------------------------------------------------- writer

bool PdfPaints(std::string_view Op)
{
    static const std::string_view Painting[] = {"f", "F",  "f*", "S",  "s", "B",  "B*",
                                                "b", "b*", "Tj", "TJ", "'", "\"", "Do", "sh"};
    return std::find(std::begin(Painting), std::end(Painting), Op) != std::end(Painting);
}

// The content being written, with the open graphics states: a state that is closed without having
// painted anything is taken out again, with everything set inside it.
class TPdfContentWriter {
public:
    explicit TPdfContentWriter(size_t Reserve) { FOut.reserve(Reserve); }

    void Save()
    {
        FSaved.push_back({FOut.size(), false});
        FOut += "q\n";
    }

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
        FOut += "Q\n";
        Painted();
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
        char buffer[40];
        double rounded = std::round(Value * 1000) / 1000;
        if (rounded == 0)
            rounded = 0; // no "-0"
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 3);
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
    };
    std::string FOut;
    std::vector<TSaved> FSaved;
};

// ---------------------------------------------------------------- rewriting

struct TPdfPoint {
    double X, Y;
};

class TPdfContentRewriter {
public:
    TPdfContentRewriter(const std::vector<TPdfToken>& Tokens, const std::vector<TPdfOp>& Ops,
                        const TPdfFontWidths& Fonts, size_t Size)
        : FTokens(Tokens), FOps(Ops), FFonts(Fonts), FWriter(Size / 3 + 64)
    {
    }

    // False when the content uses what the rewriter keeps no account of.
    bool Run()
    {
        for (size_t k = 0; k < FOps.size(); ++k) {
            const TPdfOp& op = FOps[k];
            const std::string_view name = op.Operator;
            if (name == "q") {
                FlushRun();
                FSaved.push_back({FSpacing, FScale});
                FWriter.Save();
            } else if (name == "Q") {
                FlushRun();
                if (FSaved.empty()) {
                    FSpacing = std::numeric_limits<double>::quiet_NaN();
                    FScale = 0;
                } else {
                    FSpacing = FSaved.back().Spacing;
                    FScale = FSaved.back().Scale;
                    FSaved.pop_back();
                }
                FWriter.Restore();
            } else if (name == "m" && !FInText) {
                k = Subpath(k);
            } else if (!FInText && StrokeState(name) && !StrokedLater(k)) {
                continue; // a stroke setting no stroke uses before its state ends
            } else if (name == "cm" && !FInText) {
                FScale = AllNumbers(op, 6) ? FScale * LinearScale(op) : 0;
                FWriter.Copy(op);
            } else if (name == "BT") {
                FInText = true;
                FLine = FOut = {0, 0};
                FTextScale = 1;
                FWriter.Copy(op);
            } else if (name == "ET") {
                FlushRun();
                FInText = false;
                FWriter.Copy(op);
            } else if (FInText) {
                if (!TextOp(k))
                    return false;
            } else {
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

    static bool StrokeState(std::string_view Op)
    {
        return Op == "CS" || Op == "SC" || Op == "SCN" || Op == "G" || Op == "RG" || Op == "K" || Op == "w" ||
            Op == "J" || Op == "j" || Op == "d" || Op == "M";
    }

    // Something strokes after Ops[K] while the graphics state it is set in lasts (a state that nothing
    // strokes in is not looked through further than a few hundred operators).
    bool StrokedLater(size_t K) const
    {
        int depth = 0;
        for (size_t i = K + 1; i < FOps.size() && i < K + 512; ++i) {
            const std::string_view op = FOps[i].Operator;
            if (op == "q")
                ++depth;
            else if (op == "Q" && --depth < 0)
                return false;
            else if (op == "S" || op == "s" || op == "B" || op == "B*" || op == "b" || op == "b*" || op == "Do" ||
                     op == "sh" || op == "Tr")
                return true; // text render modes and forms may stroke as well
        }
        return true;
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
                return end;
            }
            if (a.X == b.X && b.Y == c.Y && c.X == d.X && d.Y == a.Y) {
                FWriter.Numbers({d.X, d.Y, a.X - d.X, b.Y - a.Y});
                FWriter.Out() += "re\n";
                return end;
            }
        }
        // Any other subpath: its points in thousandths.
        for (size_t i = K; i <= end; ++i)
            PathOp(FOps[i]);
        return end;
    }

    void PathOp(const TPdfOp& Op)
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
        FWriter.Out().append(Op.Operator.data(), Op.Operator.size());
        FWriter.Out() += '\n';
    }

    // The path that goes on at Ops[From] ends in a fill or a clip.
    bool FillsOrClips(size_t From) const
    {
        for (size_t i = From; i < FOps.size(); ++i) {
            const std::string_view op = FOps[i].Operator;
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
        if (show.Operator != "Tj" || show.Count != 1)
            return -1;
        const TPdfToken& hex = FTokens[show.First];
        if (hex.Kind != TPdfTok::Hex || hex.Text.size() != 6)
            return -1;
        uint32_t code = 0;
        for (size_t i = 1; i < 5; ++i) {
            const char c = hex.Text[i];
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
        const std::string_view name = op.Operator;
        if (name == "Td" && AllNumbers(op, 2)) {
            FLine.X += Operand(op, 0);
            FLine.Y += Operand(op, 1);
            const int32_t code = PositionedGlyph(K);
            if (code >= 0) {
                Glyph(uint32_t(code));
                ++K;
            }
            return true;
        }
        if (name == "Tf") {
            FlushRun();
            FWriter.Copy(op);
            FFont = nullptr;
            if (op.Count == 2 && FTokens[op.First].Kind == TPdfTok::Name && FTokens[op.First + 1].Kind == TPdfTok::Number) {
                const std::string_view font = FTokens[op.First].Text.substr(1);
                const auto found = FFonts.constFind(QByteArray(font.data(), qsizetype(font.size())));
                FSize = Operand(op, 1);
                if (found != FFonts.cend() && std::isfinite(FSize) && FSize > 0)
                    FFont = &*found;
            }
            return true;
        }
        if (name == "Tm") {
            FlushRun();
            FWriter.Copy(op);
            FLine = FOut = {0, 0};
            FTextScale = AllNumbers(op, 6) ? LinearScale(op) : 0;
            return true;
        }
        // Operators that move the text by rules this rewriter does not follow.
        if (name == "TD" || name == "T*" || name == "TL" || name == "'" || name == "\"" || name == "Tc" ||
            name == "Tw" || name == "Tz" || name == "Td")
            return false;
        FlushRun();
        if (name == "Tj" || name == "TJ") {
            SyncLine();
            CharSpacing(0);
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
        const auto thousandths = [size](double Units) { return std::round(Units * 1000 / size); };
        std::vector<double> gaps;
        for (size_t i = 1; i < FRun.size(); ++i)
            gaps.push_back(thousandths(FRun[i].X - FRun[i - 1].X - FRun[i - 1].Advance));
        double spacing = std::isnan(FSpacing) ? 0 : FSpacing;
        if (!gaps.empty()) {
            std::vector<double> sorted = gaps;
            std::nth_element(sorted.begin(), sorted.begin() + qsizetype(sorted.size() / 2), sorted.end());
            const double median = sorted[sorted.size() / 2];
            const auto off = [&gaps, toleranceThousandths](double Spacing) {
                return size_t(std::count_if(gaps.begin(), gaps.end(), [&](double G) {
                    return std::abs(G - Spacing) > toleranceThousandths;
                }));
            };
            // A change of spacing costs about what one adjustment does.
            if (off(median) + 1 < off(thousandths(spacing)))
                spacing = std::round(median * size) / 1000;
        }
        CharSpacing(spacing);
        std::string text;
        bool open = false, adjusted = false;
        double pen = FRun[0].X;
        for (const TRunGlyph& glyph : FRun) {
            const double adjust =
                std::abs(glyph.X - pen) > tolerance ? std::round(-(glyph.X - pen) * 1000 / size) : 0;
            if (adjust != 0 && std::abs(adjust) < 1e7) {
                if (open)
                    text += ')';
                open = false;
                text += ' ';
                text += std::to_string(int64_t(adjust));
                text += ' ';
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

    // Glyph codes go into a literal string as their two bytes: half the bytes of hexadecimal digits, and
    // what is left for the compression repeats better.
    static void AppendCode(std::string& Text, uint32_t Code)
    {
        for (const uint32_t b : {(Code >> 8) & 0xFF, Code & 0xFF}) {
            const char c = char(b);
            if (c == '(' || c == ')' || c == '\\') {
                Text += '\\';
                Text += c;
            } else if (c == '\r') {
                Text += "\\r";
            } else if (c == '\n') {
                Text += "\\n";
            } else {
                Text += c;
            }
        }
    }

    const std::vector<TPdfToken>& FTokens;
    const std::vector<TPdfOp>& FOps;
    const TPdfFontWidths& FFonts;
    TPdfContentWriter FWriter;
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
    const TPdfGlyphWidths* FRunFont = nullptr;
    double FRunY = 0;
    double FRunSize = 0;
    double FSpacing = 0; // the character spacing in force; NaN when not known
    double FRunScale = 0; // points per text space unit of the run
    double FScale = 1;    // points per unit of the current matrix; 0 when not known
    double FTextScale = 1;
    struct TSavedState {
        double Spacing;
        double Scale;
    };
    std::vector<TSavedState> FSaved;
};

} // namespace

QByteArray CompactPdfContent(const QByteArray& Content, const TPdfFontWidths& Fonts)
{
    const std::string_view source(Content.constData(), size_t(Content.size()));
    // Kept from page to page: a page's tokens are more than the allocator hands out without mapping fresh
    // memory, which every page would then fault in again.
    thread_local std::vector<TPdfToken> tokens;
    thread_local std::vector<TPdfOp> ops;
    tokens.clear();
    ops.clear();
    if (!ParsePdfOps(source, tokens, ops))
        return Content;
    TPdfContentRewriter rewriter(tokens, ops, Fonts, source.size());
    if (!rewriter.Run())
        return Content;
    return QByteArray(rewriter.Out().data(), qsizetype(rewriter.Out().size()));
}

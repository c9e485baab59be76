// Text formulas, function lists and character selections.
#include "variables/TextFunktionen.h"

#include "foundation/settings/Basics.h"
#include "variables/ProgFunktionen.h"
#include "variables/Variablen.h"

#include <algorithm>

namespace {

// Expands formulas in a text: $name gives the value of a variable, @name that of a function, and a
// list of operations in braces directly behind a value is applied to it. One scan runs from left
// to right; at such a list ApplyList takes over the scan position and moves it past the closing
// brace. ApplyCharSelection picks characters by position and also serves as one of the list
// operations. An unknown name stops the scan, and the result then ends with that name. Variables
// and functions are updated before their text is read, so expanding a formula acts on these
// objects.
const QChar kLiteral(0x00DE); // "Þ"

// Only 0 to 9 count, because callers turn the character into a number by subtracting '0'.
bool IsDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }
bool IsNameStart(QChar C) { return C.isLetter() || C == QLatin1Char('_'); }
bool IsNameChar(QChar C) { return IsNameStart(C) || IsDigit(C); }

// Returns 0 when no digit stands at P, which callers take as "not given". P passes all digits, but
// the value stops growing at ten of them: 12345678901 gives 1234567890, so it cannot overflow.
int64_t ReadDigits(const QString& S, int& P)
{
    int64_t value = 0;
    while (P < S.size() && IsDigit(S[P])) {
        if (value < 1000000000)
            value = value * 10 + (S[P].unicode() - '0');
        ++P;
    }
    return value;
}

// Characters From..To (1-based, inclusive) clipped to the text; empty when From lies beyond it.
QString Range(const QString& Text, int64_t From, int64_t To)
{
    const int64_t len = Text.size();
    // The ends may come in either order: 5 to 2 selects the same characters as 2 to 5.
    if (From > To)
        std::swap(From, To);
    if (From > len || To < 1)
        return QString();
    From = std::max<int64_t>(From, 1);
    To = std::min(To, len);
    return Text.mid(int(From - 1), int(To - From + 1));
}

QString Reversed(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (int i = Text.size() - 1; i >= 0; --i) {
        // A surrogate pair keeps its inner order; swapped halves would no longer form a character.
        if (Text[i].isLowSurrogate() && i > 0 && Text[i - 1].isHighSurrogate()) {
            out += Text[i - 1];
            out += Text[i];
            --i;
        } else {
            out += Text[i];
        }
    }
    return out;
}

// Tests one QChar at a time. A null Replacement drops what keep rejects; otherwise each rejected
// QChar is replaced by one, and the length stays the same.
template <class Keep>
QString Filtered(const QString& Text, QChar Replacement, Keep keep)
{
    QString out;
    for (QChar c : Text)
        if (keep(c))
            out += c;
        else if (!Replacement.isNull())
            out += Replacement;
    return out;
}

// Applies the list beginning at List[P] == '{'; P ends after its "}" (or at the end of an unclosed list).
QString ApplyList(const QString& Text, const QString& List, int& P)
{
    QString value = Text;
    ++P; // "{"
    while (P < List.size()) {
        const QChar op = List[P];
        if (op == QLatin1Char('}')) {
            ++P;
            return value;
        }
        // An operation reaches to the next "|" or "}", or to the end of an unclosed list.
        const int end = [&] {
            int k = P;
            while (k < List.size() && List[k] != QLatin1Char('|') && List[k] != QLatin1Char('}'))
                ++k;
            return k;
        }();
        // The character behind the operation replaces what is filtered out: {#x} turns a1b2 into
        // x1x2, while {#} leaves 12.
        auto replacement = [&]() -> QChar {
            const QChar c = P + 1 < List.size() ? List[P + 1] : QChar();
            return c == QLatin1Char('|') || c == QLatin1Char('}') ? QChar() : c;
        };
        switch (op.unicode()) {
        case '#': value = Filtered(value, replacement(), IsDigit); break;
        case '*': value = Filtered(value, replacement(), [](QChar c) { return c.isLetter(); }); break;
        case 'B': value = Filtered(value, replacement(), [](QChar c) { return c.isUpper(); }); break;
        case 'b': value = Filtered(value, replacement(), [](QChar c) { return c.isLower(); }); break;
        case 'A': value = value.toUpper(); break;
        case 'a': value = value.toLower(); break;
        case '~': value = Reversed(value); break;
        case '-': {
            // The characters to strip run to the closing brace and may include "|", so nothing can
            // follow this operation in a list. If the brace is missing, the value stays as it is
            // and the rest of the list is consumed.
            const int close = List.indexOf(QLatin1Char('}'), P);
            if (close < 0) {
                P = List.size();
                return value;
            }
            value = StripChars(value, List.mid(P + 1, close - P - 1));
            P = close + 1;
            return value;
        }
        default:
            // Digits, a comma or "<" begin a character selection. Any other unknown operation is
            // skipped without an error.
            if (IsDigit(op) || op == QLatin1Char(',') || op == QLatin1Char('<'))
                value = ApplyCharSelection(value, List.mid(P, end - P));
            break;
        }
        P = end;
        // For an empty operation end equals P, and only this step moves the scan on.
        if (P < List.size() && List[P] == QLatin1Char('|'))
            ++P;
    }
    return value;
}

} // namespace

// Positions count from 1. For ABCDE, "2" gives B, "<2" gives D, "2-4" and "2,3" both give BCD:
// after "-" stands a second position, after "," a number of characters.
QString ApplyCharSelection(const QString& Text, const QString& Selection)
{
    int p = 0;
    const bool right = Selection.startsWith(QLatin1Char('<'));
    if (right)
        ++p;
    // A selection that begins with a comma starts at the first character, so ",3" takes three
    // characters.
    int64_t n = p < Selection.size() && Selection[p] == QLatin1Char(',') ? 1 : ReadDigits(Selection, p);
    if (n == 0)
        return Text;
    const int64_t len = Text.size();
    if (n > len)
        return QString();
    const int64_t pos = right ? len - n + 1 : n;
    const QChar kind = p < Selection.size() ? Selection[p] : QChar();
    if (kind == QLatin1Char('-')) {
        ++p;
        const int64_t m = ReadDigits(Selection, p);
        // From the right, both numbers count from the end: "<4-2" on ABCDE becomes positions 2 to
        // 4, BCD. Without a second number the selection runs to the start of the text, so "<2-"
        // gives ABCD.
        if (right)
            return m == 0 ? Range(Text, 1, pos) : Range(Text, pos, len - m + 1);
        return m == 0 ? Range(Text, pos, len) : Range(Text, pos, m);
    }
    if (kind == QLatin1Char(',')) {
        ++p;
        const bool back = p < Selection.size() && Selection[p] == QLatin1Char('-');
        if (back)
            ++p;
        const int64_t m = ReadDigits(Selection, p);
        // A minus counts backwards and includes the character at pos: "4,-2" on ABCDE gives CD. A
        // missing or too large count reaches back to the first character.
        if (back)
            return m == 0 || m >= pos ? Range(Text, 1, pos) : Range(Text, pos - m + 1, pos);
        return m == 0 ? Range(Text, pos, len) : Range(Text, pos, pos + m - 1);
    }
    return Range(Text, pos, pos);
}

QString ApplyTextFunctionList(const QString& Text, const QString& List)
{
    int p = 0;
    return List.startsWith(QLatin1Char('{')) ? ApplyList(Text, List, p) : Text;
}

TTextFormulaResult ExpandTextFormulaEx(const QString& Text)
{
    TTextFormulaResult out;
    QString& result = out.Result;
    int i = 0;
    const int len = Text.size();
    // Expects i to stand directly behind the value's source already; a list found there is
    // consumed by moving i.
    auto applyFollowingList = [&](QString value) {
        if (i < len && Text[i] == QLatin1Char('{'))
            value = ApplyList(value, Text, i);
        result += value;
    };
    while (i < len) {
        const QChar c = Text[i];
        if ((c == QLatin1Char('$') || c == QLatin1Char('@')) && i + 1 < len && IsNameStart(Text[i + 1])) {
            int end = i + 1;
            while (end < len && IsNameChar(Text[end]))
                ++end;
            const QString name = Text.mid(i + 1, end - i - 1);
            if (c == QLatin1Char('$')) {
                TVarBasis* variable = Variablen().Find(name);
                if (!variable) {
                    result += c + name;
                    out.Error = QStringLiteral("Unbekannter Bezeichner \"%1\"").arg(name);
                    // The position is 1-based and points at the name, not at the sign before it:
                    // for "$abc" at the start of the text it is 2.
                    out.ErrorPos = i + 2;
                    out.ErrorLen = name.size();
                    return out;
                }
                i = end;
                int32_t decimals = -1;
                // A "|" only ends the name and is swallowed, so that letters can follow a value
                // directly.
                if (i < len && Text[i] == QLatin1Char('|')) {
                    ++i;
                } else if (i + 2 < len && Text[i] == QLatin1Char('[') && Text[i + 2] == QLatin1Char(']')) {
                    // The brackets are consumed whatever single character they hold; only a digit
                    // sets the decimals, otherwise -1 is passed on.
                    if (IsDigit(Text[i + 1]))
                        decimals = Text[i + 1].unicode() - '0';
                    i += 3;
                }
                variable->UpdateValue(QString());
                applyFollowingList(variable->AsText(decimals));
            } else {
                TProgFunktion* function = ProgFunktionen().Find(name);
                if (!function) {
                    result += c + name;
                    out.Error = QStringLiteral("Unbekannte Funktion \"%1\"").arg(name);
                    out.ErrorPos = i + 2;
                    out.ErrorLen = name.size();
                    return out;
                }
                i = end;
                QString params;
                if (i < len && Text[i] == QLatin1Char('|')) {
                    ++i;
                } else if (i < len && Text[i] == QLatin1Char('[')) {
                    // Without a closing bracket i stays at "[", and the main loop copies it as
                    // ordinary text.
                    const int close = Text.indexOf(QLatin1Char(']'), i);
                    if (close >= 0) {
                        params = Text.mid(i + 1, close - i - 1);
                        i = close + 1;
                    }
                }
                function->UpdateValue(params);
                applyFollowingList(function->AsText());
            }
            continue;
        }
        if (c == QLatin1Char('$') || c == QLatin1Char('@')) {
            result += c;
            ++i;
            continue;
        }
        if (c == kLiteral) {
            // Everything up to the next "{" or the end is taken as it stands, so "$", "@" and "/"
            // have no special meaning in here.
            int end = i + 1;
            while (end < len && Text[end] != QLatin1Char('{'))
                ++end;
            const QString literal = Text.mid(i + 1, end - i - 1);
            i = end;
            applyFollowingList(literal);
            continue;
        }
        // A "/" makes the sign behind it plain text: "/$x" gives "$x". Before any other character
        // the "/" itself is kept.
        if (c == QLatin1Char('/') && i + 1 < len && QStringLiteral("$/@{}").contains(Text[i + 1])) {
            result += Text[i + 1];
            i += 2;
            continue;
        }
        result += c;
        ++i;
    }
    return out;
}

QString ExpandTextFormula(const QString& Text) { return ExpandTextFormulaEx(Text).Result; }

void ExpandTextFormula(const QString& Text, QString& Result, QString& Error, int32_t& ErrorPos, int32_t& ErrorLen)
{
    // The expansion is finished before any output is assigned, so Result may be the same string as
    // Text. All four outputs are overwritten, on success too.
    TTextFormulaResult out = ExpandTextFormulaEx(Text);
    Result = std::move(out.Result);
    Error = std::move(out.Error);
    ErrorPos = out.ErrorPos;
    ErrorLen = out.ErrorLen;
}

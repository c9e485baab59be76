/*
 * Finds statements by code and turns the bracketed references in a label's text into their
 * wording. The tables stay sorted by code, which the binary searches rely on, and hand out
 * pointers into their own storage. ExpandPhraseRefs cuts the code out of a reference, lets
 * FindGHSPhrase choose the table, and passes the split parameters to FillPhraseParams. For
 * editing, MakePhraseRef writes the same notation and FindPhraseRefAtCaret locates a reference
 * around the caret.
 */
#include "fields/hazard/GHSSaetze.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Sorting, inserting and searching must share this one order, or the binary searches miss entries.
bool CodeLess(const QString& A, const QString& B)
{
    // QString's operator< compares the UTF-16 code units, case-sensitive.
    return A < B;
}

// The longest code a reference can name; a longer run before "|" or "]" is no reference.
constexpr qsizetype MaxCodeLength = 32;

} // namespace

TGHSSaetze::TGHSSaetze(TGHSTable Table)
{
    for (const TGHSSatzRow& row : GHSSatzRows())
        if (row.Table == Table) {
            TGHSSatz s;
            s.gsCode = QString::fromUtf16(row.Code);
            s.gsKategorie = row.Kategorie;
            s.gsSatz = QString::fromUtf16(row.Satz);
            s.gsZusatz1 = QString::fromUtf16(row.Zusatz1);
            s.gsZusatz2 = QString::fromUtf16(row.Zusatz2);
            s.gsParams = CountPhraseParams(s.gsSatz);
            FSaetze.push_back(std::move(s));
        }
    // The stable sort keeps rows with equal codes in the order of the built-in list, and GetSatz
    // returns the first of them.
    std::stable_sort(FSaetze.begin(), FSaetze.end(),
                     [](const TGHSSatz& A, const TGHSSatz& B) { return CodeLess(A.gsCode, B.gsCode); });
}

// Inserts behind entries with the same code, so GetSatz keeps finding the earlier one. Inserting
// may move the vector's elements, which invalidates pointers obtained from GetSatz or FillStrings.
void TGHSSaetze::AddSatz(int32_t Kategorie, const QString& Code, const QString& Satz, const QString& Zusatz1,
                         const QString& Zusatz2)
{
    TGHSSatz s{Code, Kategorie, Satz, Zusatz1, Zusatz2, CountPhraseParams(Satz)};
    const auto at = std::upper_bound(FSaetze.begin(), FSaetze.end(), Code,
                                     [](const QString& C, const TGHSSatz& E) { return CodeLess(C, E.gsCode); });
    FSaetze.insert(at, std::move(s));
}

PGHSSatz TGHSSaetze::GetSatz(const QString& Code) const
{
    const auto at = std::lower_bound(FSaetze.begin(), FSaetze.end(), Code,
                                     [](const TGHSSatz& E, const QString& C) { return CodeLess(E.gsCode, C); });
    // The search yields the first code not less than the wanted one, which may be a different
    // code, so equality is tested as well.
    return at != FSaetze.end() && at->gsCode == Code ? &*at : nullptr;
}

std::vector<PGHSSatz> TGHSSaetze::FillStrings(int32_t Kategorie) const
{
    std::vector<PGHSSatz> out;
    for (const TGHSSatz& s : FSaetze)
        if (Kategorie < 0 || s.gsKategorie == Kategorie)
            out.push_back(&s);
    return out;
}

const TGHSSaetze& GlobalHSaetze()
{
    // A function-local static is constructed on the first call, and C++ makes concurrent first
    // callers wait for it.
    static const TGHSSaetze table(gtH);
    return table;
}

const TGHSSaetze& GlobalEUHSaetze()
{
    static const TGHSSaetze table(gtEUH);
    return table;
}

const TGHSSaetze& GlobalPSaetze()
{
    static const TGHSSaetze table(gtP);
    return table;
}

int32_t CountPhraseParams(const QString& Text)
{
    int32_t n = 0;
    for (qsizetype p = Text.indexOf(u"%s"); p >= 0; p = Text.indexOf(u"%s", p + 2))
        ++n;
    return n;
}

// Finds the placeholder with the given index and compares the whole word after it with the known
// units. In "%s °C/%s °F" index 0 gives "°C", while index 1 gives nothing because "°F" is not in
// the list.
QString PhraseParamUnit(const QString& Text, int32_t Index)
{
    static const QStringList units = {QStringLiteral("kg"), QStringLiteral("g"), QStringLiteral("°C"),
                                      QStringLiteral("%"), QStringLiteral("l"), QStringLiteral("ml")};
    const QString plain = PlainPhraseText(Text);
    // Starts at -2 so that the first search, at + 2, begins at position 0.
    qsizetype at = -2;
    for (int32_t i = 0; i <= Index; ++i) {
        at = plain.indexOf(QStringLiteral("%s"), at + 2);
        if (at < 0)
            return {};
    }
    // The unit may stand after a no-break space, as the statements keep "35 °C" together.
    static const QRegularExpression word(QStringLiteral("^[\\s\\x{00A0}]+([^\\s\\x{00A0},.;:/)]+)"));
    const QRegularExpressionMatch m = word.match(plain.mid(at + 2));
    return m.hasMatch() && units.contains(m.captured(1)) ? m.captured(1) : QString();
}

QString PlainPhraseText(const QString& Text) { return QString(Text).remove(QChar(GHSHyphenMark)); }

QStringList SplitPhraseRef(const QString& Ref) { return Ref.split(u'|'); }

QString FillPhraseParams(const QString& Text, const QStringList& Params)
{
    QString out;
    out.reserve(Text.size());
    qsizetype from = 0;
    // Item 0 is the code, so the first placeholder takes item 1. Surplus parameters are ignored.
    qsizetype i = 1;
    for (qsizetype p = Text.indexOf(u"%s"); p >= 0; p = Text.indexOf(u"%s", from), ++i) {
        out += QStringView(Text).mid(from, p - from);
        if (i < Params.size() && !Params[i].isEmpty())
            out += Params[i];
        else if (p > 0 && Text[p - 1] == u'/')
            out.chop(1); // the slash alternative goes with its slash
        else
            out += QStringLiteral("???");
        // The scan goes on in the source text, not in out, so a "%s" inside a parameter is left
        // alone.
        from = p + 2;
    }
    out += QStringView(Text).mid(from);
    return out;
}

PGHSSatz FindGHSPhrase(const QString& Code)
{
    if (Code.isEmpty())
        return nullptr;
    switch (Code[0].unicode()) {
    case u'E': return GlobalEUHSaetze().GetSatz(Code);
    case u'H': return GlobalHSaetze().GetSatz(Code);
    case u'P': return GlobalPSaetze().GetSatz(Code);
    default: return nullptr;
    }
}

QString ExpandPhraseRefs(const QString& Text)
{
    const qsizetype len = Text.size();
    qsizetype i = Text.indexOf(u'[');
    // A reference needs at least a bracket, one code character and the closing bracket, so a "["
    // among the last two characters cannot start one.
    if (i < 0 || i >= len - 2)
        return Text;
    QString out = Text.left(i);
    out.reserve(len);
    // The next "]" at or after the scan position, found once and reused until the scan passes it.
    qsizetype close = -1;
    while (i < len) {
        const QChar c = Text[i];
        if (c != u'[' || i >= len - 2 || (Text[i + 1] != u'E' && Text[i + 1] != u'H' && Text[i + 1] != u'P')) {
            out += c;
            ++i;
            continue;
        }
        // The code runs to the first "|" or "]"; a "[" first, or no end, makes this no reference.
        qsizetype e = i + 1;
        // The length limit bounds the work per "[", which keeps the scan linear for texts with
        // many opening brackets.
        while (e < len && e - i <= MaxCodeLength && Text[e] != u'|' && Text[e] != u']' && Text[e] != u'[')
            ++e;
        if (e >= len) {
            out += QStringView(Text).mid(i); // unclosed: no later "[" can close either
            break;
        }
        // Just the "[" is copied, so the scan resumes behind it and a second "[" gets its own
        // chance.
        if (Text[e] == u'[' || e - i > MaxCodeLength) {
            out += c;
            ++i;
            continue;
        }
        // A cached position at or after e is still the nearest "]", because it was the first one
        // after an earlier start. Searching again each time could make the scan quadratic.
        if (close < e)
            close = Text.indexOf(u']', e);
        if (close < 0) {
            out += QStringView(Text).mid(i);
            break;
        }
        const PGHSSatz satz = FindGHSPhrase(Text.mid(i + 1, e - i - 1));
        if (!satz) {
            out += c;
            ++i;
            continue;
        }
        // For "[H370|Leber]" e is 5 and close is 11: the code is "H370" and the split gives "H370"
        // and "Leber". The inserted text is not scanned for further references.
        out += FillPhraseParams(satz->gsSatz, SplitPhraseRef(Text.mid(i + 1, close - i - 1)));
        i = close + 1;
    }
    return out;
}

bool FindPhraseRefAtCaret(const QString& Text, int32_t SelStart, int32_t SelLength, const QString& Chars,
                          int32_t& Start, int32_t& Length)
{
    const qsizetype len = Text.size();
    // The last test subtracts instead of adding, so large values cannot overflow.
    if (len == 0 || SelStart < 0 || SelLength < 0 || SelStart > len || SelLength > len - SelStart)
        return false;
    if (SelLength > 0) {
        const QStringView s = QStringView(Text).mid(SelStart, SelLength);
        // True when the first "]" is also the last character selected. Such a selection may hold
        // just its opening "["; any other selection must not contain both kinds of bracket.
        const bool whole = s.startsWith(u'[') && s.indexOf(u']') == s.size() - 1;
        if (whole) {
            if (s.mid(1).contains(u'['))
                return false;
        } else if (s.contains(u'[') && s.contains(u']')) {
            return false;
        }
    }
    // 0-based indexes from here on.
    const qsizetype q = Text.indexOf(u']', SelStart);
    if (q < 0)
        return false;
    // A caret stands between two characters, so the search begins with the one before it, and a
    // caret directly before "[" lies outside. A selection may itself begin with the "[".
    qsizetype p = SelLength > 0 ? SelStart : SelStart - 1;
    while (p >= 0 && Text[p] != u'[')
        --p;
    if (p < 0 || p + 1 >= len || !Chars.contains(Text[p + 1]))
        return false;
    // Exactly one reference: nothing between its brackets opens or closes another one.
    const QStringView inner = QStringView(Text).mid(p + 1, q - p - 1);
    if (inner.contains(u'[') || inner.contains(u']'))
        return false;
    // Set on success only. In "x[H370]" with the caret at 3, p is 1 and q is 6, giving Start 2 and
    // Length 6.
    Start = int32_t(p + 1);
    Length = int32_t(q - p + 1);
    return true;
}

bool IsPhraseParamChar(QChar C) { return C != u'[' && C != u']' && C != u'|'; }

// Drops characters from the parameters that would end or split the reference. An empty parameter
// keeps its "|", so later ones hold their position: P413 with an empty parameter and 35 gives
// "[P413||35]".
QString MakePhraseRef(const QString& Code, const QStringList& Params)
{
    QString out = u'[' + Code;
    for (const QString& p : Params) {
        out += u'|';
        for (QChar c : p)
            if (IsPhraseParamChar(c))
                out += c;
    }
    return out + u']';
}

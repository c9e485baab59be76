// SysUtils: the format settings in force and the text routines (trimming, case, quoting, replacing).
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/FileNames.h"

#include <QLocale>

namespace {

TFormatSettings MakeGermanSettings()
{
    TFormatSettings s;
    s.DecimalSeparator = QLatin1Char(',');
    s.ThousandSeparator = QLatin1Char('.');
    s.DateSeparator = QLatin1Char('.');
    s.TimeSeparator = QLatin1Char(':');
    s.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    s.LongDateFormat = QStringLiteral("dddd, d. MMMM yyyy");
    // Minutes are written "nn" because "mm" is the month, except directly after an hour field.
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.TimeAMString = QStringLiteral("vorm.");
    s.TimePMString = QStringLiteral("nachm.");
    const char* shortMonths[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    const char* longMonths[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // Sunday comes first, so DayOfWeek minus 1 is the index.
    const char* shortDays[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    const char* longDays[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = QString::fromUtf8(shortMonths[i]);
        s.LongMonthNames[i] = QString::fromUtf8(longMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        s.ShortDayNames[i] = QString::fromUtf8(shortDays[i]);
        s.LongDayNames[i] = QString::fromUtf8(longDays[i]);
    }
    s.CurrencyString = QString(QChar(0x20AC));
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    s.CurrencyDecimals = 2;
    s.ListSeparator = QLatin1Char(';');
    return s;
}

TFormatSettings MakeDotSettings()
{
    // The program's settings with only the number separators swapped.
    TFormatSettings s = MakeGermanSettings();
    s.DecimalSeparator = QLatin1Char('.');
    s.ThousandSeparator = QLatin1Char(',');
    return s;
}

// Counts the control characters such as tab and line feed as blanks too, but not the no-break
// space U+00A0.
bool IsBlank(QChar C) { return C.unicode() <= 32; }

} // namespace

const TFormatSettings& FormatSettings()
{
    // Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
    // the reference may be held.
    static const TFormatSettings s = MakeGermanSettings();
    return s;
}

const TFormatSettings& DotFormatSettings()
{
    static const TFormatSettings s = MakeDotSettings();
    return s;
}

QString Trim(const QString& S)
{
    // For "  ab " the bounds become 2 and 4. In a text of blanks only, a meets b and the result is
    // empty.
    qsizetype a = 0, b = S.size();
    while (a < b && IsBlank(S[a]))
        ++a;
    while (b > a && IsBlank(S[b - 1]))
        --b;
    return S.mid(a, b - a);
}

QString TrimLeft(const QString& S)
{
    qsizetype a = 0;
    while (a < S.size() && IsBlank(S[a]))
        ++a;
    return S.mid(a);
}

QString TrimRight(const QString& S)
{
    qsizetype b = S.size();
    while (b > 0 && IsBlank(S[b - 1]))
        --b;
    return S.left(b);
}

QString UpperCase(const QString& S)
{
    QString r = S;
    // Only a to z are changed, so "ä" stays as it is; AnsiUpperCase handles such letters.
    for (QChar& c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString LowerCase(const QString& S)
{
    QString r = S;
    for (QChar& c : r)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

// Follows Unicode, so the length can change: "ß" becomes "SS".
QString AnsiUpperCase(const QString& S) { return S.toUpper(); }
QString AnsiLowerCase(const QString& S) { return S.toLower(); }

QString QuotedStr(const QString& S) { return AnsiQuotedStr(S, QLatin1Char('\'')); }

QString ShortenMiddle(const QString& S, int MaxChars)
{
    const QString shown = DisplayFileName(S);
    // Below 3 there is no room for a beginning, the ellipsis and an end, so the text stays whole.
    if (shown.size() <= MaxChars || MaxChars < 3)
        return shown;
    // For MaxChars 80 the 79 characters beside the ellipsis split into 40 at the front and 39 at
    // the back.
    qsizetype head = (MaxChars - 1) / 2 + (MaxChars - 1) % 2;
    qsizetype tail = MaxChars - 1 - head;
    // A surrogate pair at either cut is dropped whole, which makes the result one character
    // shorter per cut.
    if (shown[head - 1].isHighSurrogate())
        --head;
    if (shown[shown.size() - tail].isLowSurrogate())
        --tail;
    return shown.left(head) + QChar(0x2026) + shown.right(tail);
}

QString AnsiQuotedStr(const QString& S, QChar Quote)
{
    QString r = S;
    // Inner quotes are doubled before the outer ones are added, so it's becomes 'it''s'.
    r.replace(Quote, QString(2, Quote));
    return Quote + r + Quote;
}

QString AnsiDequotedStr(const QString& S, QChar Quote)
{
    if (S.isEmpty() || S[0] != Quote)
        return S;
    QString r;
    qsizetype i = 1;
    while (i < S.size()) {
        if (S[i] == Quote) {
            // A doubled quote stands for one quote character; a single one closes the text, and
            // what follows it is dropped, so 'ab'cd gives ab.
            if (i + 1 < S.size() && S[i + 1] == Quote) {
                r += Quote;
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        r += S[i++];
    }
    // Text without a closing quote, such as 'abc, comes back unchanged, and so does an empty
    // quoted part with text after it, as in ''x.
    if ((r.isEmpty() || i >= S.size()) && S.back() != Quote)
        return S;
    return r;
}

QString StringReplace(const QString& S, const QString& Old, const QString& New, bool ReplaceAll, bool IgnoreCase)
{
    // An empty pattern would match at position 0 and insert New there, so it counts as not found.
    if (Old.isEmpty())
        return S;
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (ReplaceAll) {
        // QString::replace works in place, hence the copy.
        QString r = S;
        return r.replace(Old, New, cs);
    }
    const qsizetype p = S.indexOf(Old, 0, cs);
    if (p < 0)
        return S;
    return S.left(p) + New + S.mid(p + Old.size());
}

QString StringOfChar(QChar C, int Count) { return Count > 0 ? QString(Count, C) : QString(); }

// SysUtils dates: encoding, decoding, formatting and reading TDateTime values.
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* SDateEncodeError = "Ungültiges Argument für Datumscodierung";
constexpr const char* STimeEncodeError = "Ungültiges Argument für Zeitcodierung";

// Day numbers start with 1 for 1.1.0001, so 30.12.1899 has number 693594 and the TDateTime value
// 0.
constexpr int DateDelta = 693594; // days from 1.1.0001 to 30.12.1899
constexpr int64_t MSecsPerDay = 86400000;
constexpr double MaxDateTime = 2958466.0; // 1.1.10000

const int MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                              {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Whole days since 1.1.0001 (plus one) and milliseconds of the day, as the timestamp of the runtime.
bool ToTimeStamp(TDateTime Value, int64_t& Days, int64_t& MSecs)
{
    // NaN and infinity must be refused before the conversion to an integer, which would be
    // undefined for them.
    if (!std::isfinite(Value) || std::fabs(Value) >= MaxDateTime + DateDelta)
        return false;
    // Rounding the whole value before splitting it carries into the next day: 0.999999999 becomes
    // day 1 at 00:00 instead of an hour of 24.
    const int64_t ms = Round(Value * static_cast<double>(MSecsPerDay));
    Days = DateDelta + ms / MSecsPerDay;
    // The time part counts forward even in a negative value: -1.25 is day -1, 29.12.1899, at
    // 06:00.
    MSecs = std::abs(ms) % MSecsPerDay;
    return true;
}

void DecodeDays(int64_t T, int& Year, int& Month, int& Day)
{
    // 3652059 is the number of 31.12.9999. Outside the range all three parts become 0, and callers
    // recognise the failure by the year 0.
    if (T <= 0 || T > 3652059) {
        Year = Month = Day = 0;
        return;
    }
    constexpr int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    // Counting from zero makes the divisions below yield whole elapsed periods of 400, 100, 4 and
    // 1 years.
    int64_t t = T - 1;
    int y = 1;
    while (t >= D400) {
        t -= D400;
        y += 400;
    }
    int64_t i = t / D100, d = t % D100;
    // The 400-year cycle has one day more than four centuries, so its last day would open a fifth
    // one. It is put back into the fourth: 31.12.400 has t = 146096, which gives i = 3 and d =
    // 36524.
    if (i == 4) {
        --i;
        d += D100;
    }
    y += static_cast<int>(i * 100);
    i = d / D4;
    d = d % D4;
    y += static_cast<int>(i * 4);
    i = d / D1;
    d = d % D1;
    // Likewise the last day of a leap year: day 1460 of a four-year block would start a fifth
    // year, and becomes day 365, counted from zero, of the fourth.
    if (i == 4) {
        --i;
        d += D1;
    }
    y += static_cast<int>(i);
    const int* table = MonthDays[IsLeapYear(y) ? 1 : 0];
    // Takes off whole months: d = 59 in a common year loses 31 and 28, leaving 1 March. As d is
    // below the length of the year, the loop ends within the table.
    int m = 0;
    while (d >= table[m]) {
        d -= table[m];
        ++m;
    }
    Year = y;
    Month = m + 1;
    Day = static_cast<int>(d) + 1;
}

// Before day zero the time is subtracted, matching ToTimeStamp: date -1 with 06:00 gives -1.25.
TDateTime ComposeDateTime(TDateTime D, TDateTime T) { return D < 0 ? D - T : D + T; }

// Scanner over a date or time text, as the runtime reads typed dates.
struct TScanner {
    // Only a reference, so the scanned text must outlive the scanner.
    const QString& S;
    qsizetype Pos = 0;
    void Blanks()
    {
        while (Pos < S.size() && S[Pos] == QLatin1Char(' '))
            ++Pos;
    }
    bool Number(int& Value, int& Length)
    {
        Blanks();
        const qsizetype start = Pos;
        int v = 0;
        // Stops once the value has reached 1000, which rules out an overflow. "20261" yields 2026
        // and leaves the "1", on which the caller's next check then fails.
        while (Pos < S.size() && S[Pos].unicode() >= '0' && S[Pos].unicode() <= '9' && v < 1000) {
            v = v * 10 + (S[Pos].unicode() - '0');
            ++Pos;
        }
        // The digit count is returned because it separates a two-digit year from "0026", and a
        // missing number from a typed 0.
        Length = static_cast<int>(Pos - start);
        Value = v;
        return Length > 0;
    }
    // Leading blanks are consumed even when the character does not match; the next scan would skip
    // them anyway.
    bool Char(QChar C)
    {
        Blanks();
        if (Pos < S.size() && S[Pos] == C) {
            ++Pos;
            return true;
        }
        return false;
    }
    bool Text(const QString& T)
    {
        Blanks();
        // An empty marker must not match, or unset AM and PM texts in the settings would be found
        // in any input.
        if (T.isEmpty() || Pos + T.size() > S.size())
            return false;
        if (QStringView(S).mid(Pos, T.size()).compare(T, Qt::CaseInsensitive) != 0)
            return false;
        Pos += T.size();
        return true;
    }
    bool AtEnd()
    {
        Blanks();
        return Pos >= S.size();
    }
};

enum TDateOrder { doMDY, doDMY, doYMD };

// The first date letter in the format decides: "dd.MM.yyyy" gives day, month, year, which is also
// the result for a format without such letters.
TDateOrder DateOrderOf(const QString& Fmt)
{
    for (const QChar c : Fmt) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('D'))
            return doDMY;
        if (u == QLatin1Char('M'))
            return doMDY;
        if (u == QLatin1Char('Y'))
            return doYMD;
    }
    return doDMY;
}

bool ScanDate(TScanner& Sc, TDateTime& Value, const TFormatSettings& S)
{
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    const TDateOrder order = DateOrderOf(S.ShortDateFormat);
    // Two numbers with a separator between them are the minimum; "12:30" fails here, which lets
    // TryStrToDateTime go on to try a time.
    if (!Sc.Number(n1, l1) || !Sc.Char(S.DateSeparator) || !Sc.Number(n2, l2))
        return false;
    int y, m, d;
    int currentYear, dummyM, dummyD;
    // The current year completes a date typed without one and anchors the window for two-digit
    // years.
    DecodeDate(Date(), currentYear, dummyM, dummyD);
    if (Sc.Char(S.DateSeparator)) {
        if (!Sc.Number(n3, l3)) {
            // "1.2." : day and month with a closing separator
            l3 = 0;
        }
    }
    int yearLength = 4;
    // No third number was found, so the two present are day and month in the order of the format.
    if (l3 == 0) {
        if (order == doYMD) {
            y = currentYear, m = n1, d = n2;
        } else if (order == doMDY) {
            y = currentYear, m = n1, d = n2;
        } else {
            y = currentYear, d = n1, m = n2;
        }
    } else {
        switch (order) {
        case doMDY: m = n1, d = n2, y = n3, yearLength = l3; break;
        case doDMY: d = n1, m = n2, y = n3, yearLength = l3; break;
        default: y = n1, m = n2, d = n3, yearLength = l1; break;
        }
        // Short years fall into the hundred years that begin 50 years ago. If the current year is
        // 2026, the window starts at 1976: 76 becomes 1976, while 75 first becomes 1975 and then
        // 2075.
        if (yearLength <= 2) {
            constexpr int Window = 50;
            const int century = currentYear - Window;
            y += century / 100 * 100;
            if (y < century)
                y += 100;
        }
    }
    // A closing separator after a full date is allowed ("1.2.2026.").
    if (l3 > 0)
        Sc.Char(S.DateSeparator);
    // Range checks are left to the encoder, so 31.2. is scanned without trouble and refused here.
    return TryEncodeDate(y, m, d, Value);
}

bool ScanTime(TScanner& Sc, TDateTime& Value, const TFormatSettings& S)
{
    // -1 means that no half-day marker was seen and the hour is on the 24-hour clock. The marker
    // may stand before the time or after it.
    int baseHour = -1;
    if (Sc.Text(S.TimeAMString) || Sc.Text(QStringLiteral("AM")))
        baseHour = 0;
    else if (Sc.Text(S.TimePMString) || Sc.Text(QStringLiteral("PM")))
        baseHour = 12;
    int h, m = 0, s = 0, ms = 0, l;
    if (!Sc.Number(h, l))
        return false;
    // Minutes and seconds are optional, so "8" is 08:00, but a separator must be followed by a
    // number.
    if (Sc.Char(S.TimeSeparator)) {
        if (!Sc.Number(m, l))
            return false;
        if (Sc.Char(S.TimeSeparator)) {
            if (!Sc.Number(s, l))
                return false;
            // The digits after the decimal separator count whole milliseconds: "12:30:15,250" has
            // 250.
            if (Sc.Char(S.DecimalSeparator) && !Sc.Number(ms, l))
                return false;
        }
    }
    // A marker after the time is looked for only when none stood before it, so a second one stays
    // unread and fails the end check.
    if (baseHour < 0) {
        if (Sc.Text(S.TimeAMString) || Sc.Text(QStringLiteral("AM")))
            baseHour = 0;
        else if (Sc.Text(S.TimePMString) || Sc.Text(QStringLiteral("PM")))
            baseHour = 12;
    }
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12. 12 turns into 0 before the base is added, so 12
        // AM is 0, 12 PM is 12 and 1 PM is 13.
        if (h == 0 || h > 12)
            return false;
        if (h == 12)
            h = 0;
        h += baseHour;
    }
    return TryEncodeTime(h, m, s, ms, Value);
}

// Delphi's date-time formatting; Level stops "c" inside ShortDateFormat from recursing forever.
void AppendDateTime(QString& Out, const QString& Fmt, TDateTime DT, const TFormatSettings& S, int Level)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, sec = 0, msec = 0;
    DecodeDate(DT, year, month, day);
    DecodeTime(DT, hour, minute, sec, msec);
    const qsizetype n = Fmt.size();
    QChar lastToken;
    bool use12 = false;
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    qsizetype i = 0;
    while (i < n) {
        const QChar raw = Fmt[i];
        // Characters outside ASCII are not folded, so they reach the default case and are copied
        // as they are.
        QChar token = raw.unicode() < 128 ? raw.toUpper() : raw;
        if (token.unicode() >= 'A' && token.unicode() <= 'Z') {
            // In "hh:mm" the M follows an hour and means minutes. Separators leave lastToken
            // alone, so the colon does not disturb this, and a later M is a month again.
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                token = QLatin1Char('N');
            lastToken = token;
        }
        const qsizetype start = i;
        ++i;
        // Consumes the rest of a run of the same letter in either case and returns its length. It
        // moves i, so a case must call it once to get past its field.
        auto count = [&]() {
            while (i < n && Fmt[i].toUpper() == Fmt[start].toUpper())
                ++i;
            return static_cast<int>(i - start);
        };
        auto matchAt = [&](qsizetype p, const char* what) {
            const QString w = QString::fromLatin1(what);
            return p + w.size() <= n && QStringView(Fmt).mid(p, w.size()).compare(w, Qt::CaseInsensitive) == 0;
        };
        switch (token.unicode()) {
        case 'Y': {
            const int c = count();
            // One or two letters print two digits, so 2005 becomes 05; longer runs print at least
            // four.
            if (c <= 2)
                Out += two(year % 100);
            else
                Out += QString::number(year).rightJustified(4, QLatin1Char('0'));
            break;
        }
        case 'M': {
            const int c = count();
            // Names are guarded by the month range because a value that cannot be decoded has
            // month 0; no name is written then.
            if (c <= 2)
                Out += c == 1 ? QString::number(month) : two(month);
            else if (month >= 1 && month <= 12)
                Out += c == 3 ? S.ShortMonthNames[month - 1] : S.LongMonthNames[month - 1];
            break;
        }
        case 'D': {
            const int c = count();
            // DayOfWeek returns 1 to 7 with Sunday as 1, and 1 for a value it cannot decode, so
            // the index stays within the name tables.
            const int dow = DayOfWeek(DT) - 1;
            switch (c) {
            case 1: Out += QString::number(day); break;
            case 2: Out += two(day); break;
            case 3: Out += S.ShortDayNames[dow]; break;
            case 4: Out += S.LongDayNames[dow]; break;
            case 5:
                // Five letters expand to the short date format and more to the long one. At Level
                // 2 the expansion is skipped, which ends a format that refers to itself.
                if (Level < 2)
                    AppendDateTime(Out, S.ShortDateFormat, DT, S, Level + 1);
                break;
            default:
                if (Level < 2)
                    AppendDateTime(Out, S.LongDateFormat, DT, S, Level + 1);
                break;
            }
            break;
        }
        case 'H': {
            const int c = count();
            // A later am/pm specifier switches the hours to the 12-hour clock.
            use12 = false;
            // Holds the quote character while the look-ahead is inside a literal, so an "am/pm" in
            // quoted text does not count. The search ends at the next hour field, which looks
            // ahead for itself.
            QChar q;
            for (qsizetype p = i; p < n; ++p) {
                if (!q.isNull()) {
                    if (Fmt[p] == q)
                        q = QChar();
                    continue;
                }
                if (Fmt[p] == QLatin1Char('\'') || Fmt[p] == QLatin1Char('"')) {
                    q = Fmt[p];
                } else if (matchAt(p, "am/pm") || matchAt(p, "a/p") || matchAt(p, "ampm")) {
                    use12 = true;
                    break;
                } else if (Fmt[p].toUpper() == QLatin1Char('H')) {
                    break;
                }
            }
            int h = hour;
            if (use12) {
                // Hour 0 shows as 12, 12 stays 12 and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            Out += c == 1 ? QString::number(h) : two(h);
            break;
        }
        case 'N': {
            const int c = count();
            Out += c == 1 ? QString::number(minute) : two(minute);
            break;
        }
        case 'S': {
            const int c = count();
            Out += c == 1 ? QString::number(sec) : two(sec);
            break;
        }
        case 'Z': {
            const int c = count();
            // Two or more letters pad to three digits, so 7 milliseconds print as 007.
            Out += c == 1 ? QString::number(msec) : QString::number(msec).rightJustified(3, QLatin1Char('0'));
            break;
        }
        case 'T': {
            const int c = count();
            if (Level < 2)
                AppendDateTime(Out, c == 1 ? S.ShortTimeFormat : S.LongTimeFormat, DT, S, Level + 1);
            break;
        }
        case 'C': {
            // Called only to move past the run; its length does not matter.
            count();
            if (Level < 2) {
                AppendDateTime(Out, S.ShortDateFormat, DT, S, Level + 1);
                // At midnight the date stands alone. Milliseconds by themselves do not bring the
                // time back.
                if (hour != 0 || minute != 0 || sec != 0) {
                    Out += QLatin1Char(' ');
                    AppendDateTime(Out, S.LongTimeFormat, DT, S, Level + 1);
                }
            }
            break;
        }
        case 'A': {
            const bool pm = hour >= 12;
            // The marker is copied from the format in its own spelling: "AM/PM" prints PM and
            // "am/pm" prints pm. Only "ampm" takes the texts from the settings.
            if (matchAt(start, "am/pm")) {
                const QString w = Fmt.mid(pm ? start + 3 : start, 2);
                Out += w;
                i = start + 5;
            } else if (matchAt(start, "a/p")) {
                Out += Fmt[pm ? start + 2 : start];
                i = start + 3;
            } else if (matchAt(start, "ampm")) {
                Out += pm ? S.TimePMString : S.TimeAMString;
                i = start + 4;
            } else {
                // An A that starts none of the markers is ordinary text.
                Out += raw;
            }
            break;
        }
        case '/': Out += S.DateSeparator; break;
        case ':': Out += S.TimeSeparator; break;
        case '\'':
        case '"': {
            // The literal ends at the same kind of quote that opened it, so the other kind may
            // appear inside. Without a closing quote it runs to the end of the format.
            while (i < n && Fmt[i] != raw)
                Out += Fmt[i++];
            if (i < n)
                ++i;
            break;
        }
        default: Out += raw; break;
        }
    }
}

} // namespace

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInAMonth(int Year, int Month)
{
    // The month is checked before it is used as an index; 0 days mark an invalid one.
    if (Month < 1 || Month > 12)
        return 0;
    return MonthDays[IsLeapYear(Year) ? 1 : 0][Month - 1];
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date)
{
    // Month is tested ahead of Day, whose limit depends on it. On failure Date keeps its old
    // value.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
        return false;
    const int* table = MonthDays[IsLeapYear(Year) ? 1 : 0];
    int64_t days = Day;
    for (int m = 0; m < Month - 1; ++m)
        days += table[m];
    const int64_t y = Year - 1;
    // Adds the days of all earlier years with their leap days. For 1.1.1900 that is 693595 plus 1,
    // and taking off DateDelta gives the value 2.
    days += y * 365 + y / 4 - y / 100 + y / 400;
    Date = static_cast<double>(days - DateDelta);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    TDateTime d = 0;
    if (!TryEncodeDate(Year, Month, Day, d))
        throw EConvertError(QString::fromUtf8(SDateEncodeError));
    return d;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time)
{
    if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 || MSec >= 1000)
        return false;
    // The time is a fraction of a day: 18:00 is 64800000 of 86400000 milliseconds, or 0.75.
    Time = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    TDateTime t = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t))
        throw EConvertError(QString::fromUtf8(STimeEncodeError));
    return t;
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day)
{
    int64_t days = 0, ms = 0;
    if (!ToTimeStamp(Date, days, ms)) {
        Year = Month = Day = 0;
        return;
    }
    DecodeDays(days, Year, Month, Day);
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec)
{
    int64_t days = 0, ms = 0;
    // A value that cannot be decoded reads as midnight, while DecodeDate reports it as year 0.
    if (!ToTimeStamp(Time, days, ms))
        ms = 0;
    Hour = static_cast<int>(ms / 3600000);
    Min = static_cast<int>(ms / 60000 % 60);
    Sec = static_cast<int>(ms / 1000 % 60);
    MSec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime Date)
{
    int64_t days = 0, ms = 0;
    if (!ToTimeStamp(Date, days, ms))
        return 1;
    const int64_t r = days % 7;
    // Day number 693594, which is 30.12.1899, leaves 6 and so gives 7, Saturday. Numbers before
    // 1.1.0001 leave a negative remainder, which is moved into 0 to 6 first.
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

TDateTime QDateTimeToDateTime(const QDateTime& Value)
{
    // An invalid time stamp becomes 0, and so does a year outside 1 to 9999. Callers cannot tell
    // this from 30.12.1899 at midnight.
    if (!Value.isValid())
        return 0;
    const QDate d = Value.date();
    const QTime t = Value.time();
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(d.year(), d.month(), d.day(), date))
        return 0;
    if (!TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time))
        return date;
    return ComposeDateTime(date, time);
}

QDateTime DateTimeToQDateTime(TDateTime Value)
{
    int y, m, d, h, n, s, ms;
    DecodeDate(Value, y, m, d);
    // Year 0 is DecodeDate's sign of failure, answered with an invalid QDateTime.
    if (y == 0)
        return {};
    DecodeTime(Value, h, n, s, ms);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, ms));
}

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }
// Cuts the time off the local date and time; Time keeps the other part.
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() { return Frac(Now()); }

QString FormatDateTime(const QString& Fmt, TDateTime DateTime)
{
    return FormatDateTime(Fmt, DateTime, FormatSettings());
}

QString FormatDateTime(const QString& Fmt, TDateTime DateTime, const TFormatSettings& Settings)
{
    QString out;
    // An empty format means "c", the short date followed by the time unless that is midnight.
    AppendDateTime(out, Fmt.isEmpty() ? QStringLiteral("c") : Fmt, DateTime, Settings, 0);
    return out;
}

QString DateToStr(TDateTime Date) { return FormatDateTime(QStringLiteral("ddddd"), Date); }
QString TimeToStr(TDateTime Time) { return FormatDateTime(QStringLiteral("tt"), Time); }
QString DateTimeToStr(TDateTime DateTime) { return FormatDateTime(QStringLiteral("c"), DateTime); }

bool TryStrToDate(const QString& S, TDateTime& Value)
{
    TScanner sc{S};
    TDateTime d = 0;
    // Text left after the date makes the whole input invalid, and Value is assigned only on
    // success.
    if (!ScanDate(sc, d, FormatSettings()) || !sc.AtEnd())
        return false;
    Value = d;
    return true;
}

bool TryStrToTime(const QString& S, TDateTime& Value)
{
    TScanner sc{S};
    TDateTime t = 0;
    if (!ScanTime(sc, t, FormatSettings()) || !sc.AtEnd())
        return false;
    Value = t;
    return true;
}

bool TryStrToDateTime(const QString& S, TDateTime& Value)
{
    const TFormatSettings& fs = FormatSettings();
    TScanner sc{S};
    TDateTime d = 0, t = 0;
    if (ScanDate(sc, d, fs)) {
        // After the date either nothing or one complete time may follow. Anything else fails at
        // once, without trying the input as a time.
        if (sc.AtEnd() || (ScanTime(sc, t, fs) && sc.AtEnd())) {
            Value = ComposeDateTime(d, t);
            return true;
        }
        return false;
    }
    // Starts again from the beginning of S, because the failed date scan has already moved sc:
    // "12:30" is read here as a time.
    return TryStrToTime(S, Value);
}

TDateTime StrToDate(const QString& S)
{
    TDateTime v = 0;
    // Turns the false result into an exception that quotes the input; the two functions below do
    // the same for their kinds of text.
    if (!TryStrToDate(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidDate, {S}));
    return v;
}

TDateTime StrToTime(const QString& S)
{
    TDateTime v = 0;
    if (!TryStrToTime(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidTime, {S}));
    return v;
}

TDateTime StrToDateTime(const QString& S)
{
    TDateTime v = 0;
    if (!TryStrToDateTime(S, v))
        throw EConvertError(RtlFmt(RtlMsg::SInvalidDateTime, {S}));
    return v;
}

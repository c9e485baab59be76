// AutoText placeholders and the counters A to D.
#include "variables/AutoText.h"

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "variables/AutoTextState.h"
#include "variables/TextFunktionen.h"
#include "variables/Variablen.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string_view>

// Index 0 to 3 is counter A to D throughout. Expansion code reads these through AktStand,
// StartWert and the accessors beside them, not directly; otherwise a thread with its own state
// copy would see the program's values instead of the copied ones.
int32_t AutoTextAktStand[4] = {0, 0, 0, 0};
int32_t AutoTextStartWert[4] = {0, 0, 0, 0};
int32_t AutoTextEndWert[4] = {0, 0, 0, 0};
int32_t AutoTextSchrittweite[4] = {0, 0, 0, 0};
bool AutoTextWertSpeichern[4] = {false, false, false, false};
TDateTime AutoTextZeit = 0;
TDateTime AutoTextDruckDatum = 0;
int32_t AutoTextKopien = 0;

// A frozen copy of what the placeholders read: counters, times and the value of each variable. The
// counters' step widths are left out because expanding a text never advances a counter.
struct TAutoTextState {
    int32_t AktStand[4] = {0, 0, 0, 0};
    int32_t StartWert[4] = {0, 0, 0, 0};
    int32_t EndWert[4] = {0, 0, 0, 0};
    TDateTime Zeit = 0;
    TDateTime DruckDatum = 0;
    TDateTime Now = 0;
    struct TWert {
        QString Text; // the value, or the message of the error it gave
        bool Fehler = false;
    };
    // By name, letters A to Z without regard to case, as the variable list finds them.
    struct TNameLess {
        bool operator()(const QString& A, const QString& B) const { return CompareText(A, B) < 0; }
    };
    std::map<QString, TWert, TNameLess> Variablen;
};

namespace {

TAutoTextClock& Clock()
{
    static TAutoTextClock clock;
    return clock;
}

// Each thread has a generator of its own, so drawing numbers needs no lock. In turn, seeding
// reaches only the generator of the thread that calls it.
std::mt19937& Random()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

// The copy of the program's state in force on this thread; null: the program's own (the main thread).
thread_local const TAutoTextState* ThreadState = nullptr;

// Idx must be 0 to 3; it is not checked here.
int32_t AktStand(int Idx) { return ThreadState ? ThreadState->AktStand[Idx] : AutoTextAktStand[Idx]; }
int32_t StartWert(int Idx) { return ThreadState ? ThreadState->StartWert[Idx] : AutoTextStartWert[Idx]; }
int32_t EndWert(int Idx) { return ThreadState ? ThreadState->EndWert[Idx] : AutoTextEndWert[Idx]; }
TDateTime Zeit() { return ThreadState ? ThreadState->Zeit : AutoTextZeit; }
TDateTime DruckDatum() { return ThreadState ? ThreadState->DruckDatum : AutoTextDruckDatum; }

// Character at a 1-based position, #0 outside the text.
QChar At(const QString& Text, int32_t I) { return I >= 1 && I <= Text.size() ? Text[I - 1] : QChar(0); }

// Accepts ASCII digits only, because callers subtract '0' to get the value, which would go wrong
// for digits of other scripts.
bool IsDecimalDigit(QChar C) { return C >= QLatin1Char('0') && C <= QLatin1Char('9'); }

// Reads the digits at I (1-based); false when there is none. Large offsets saturate instead of overflowing.
bool ReadNumber(const QString& Text, int32_t& I, int64_t& Value)
{
    if (!IsDecimalDigit(At(Text, I)))
        return false;
    Value = 0;
    while (IsDecimalDigit(At(Text, I))) {
        if (Value < 100000000000LL)
            Value = Value * 10 + (At(Text, I).unicode() - '0');
        ++I;
    }
    return true;
}

// No placeholder runs longer than this, braces included: a longer one is copied as text. A date, time or week
// picture, a counter's offset and a variable's name and character selection all fit many times over.
constexpr int32_t MaxPlaceholderChars = 256;

// The closing marks of one text as ExpandAutoText walks it. The walk only moves on, so each search goes on from
// where the one before it ended: a text of many open placeholders is searched once, not once for each.
class TScan {
public:
    // Only a reference is kept, so the text must outlive the scan and stay unchanged while it is
    // in use.
    explicit TScan(const QString& Text) : FText(Text) {}
    const QString& Text() const { return FText; }
    // The 1-based position of the first "}" (or "]", or the end of a variable's name) at or after From; 0 when
    // there is none.
    int32_t Brace(int32_t From) { return Next(FBrace, From, u"}"); }
    int32_t Bracket(int32_t From) { return Next(FBracket, From, u"]"); }
    // A name also ends at a null character, as it ends at the end of the text.
    int32_t NameEnd(int32_t From) { return Next(FNameEnd, From, std::u16string_view(u",[}\0", 4)); }
    // The clock, read once for the whole text.
    TDateTime Now()
    {
        if (!FHasNow) {
            FNow = AutoTextNow();
            FHasNow = true;
        }
        return FNow;
    }

private:
    // The first mark at or after From was At (0: none at all).
    struct TFound {
        // The largest start value makes the first call miss the stored answer and really search.
        int32_t From = std::numeric_limits<int32_t>::max();
        int32_t At = 0;
    };
    int32_t Next(TFound& Found, int32_t From, std::u16string_view Marks)
    {
        // The stored answer holds for a From between the last start and the mark found, and for
        // any later From if nothing was found. After a search from 3 that found 10, a call with 7
        // gets 10 at once, while 11 searches the text again.
        if (From >= Found.From && (Found.At == 0 || From <= Found.At))
            return Found.At;
        int32_t at = 0;
        for (int32_t k = std::max(From, 1); k <= FText.size(); ++k)
            if (Marks.find(FText[k - 1].unicode()) != std::u16string_view::npos) {
                at = k;
                break;
            }
        Found = {From, at};
        return at;
    }

    const QString& FText;
    TFound FBrace, FBracket, FNameEnd;
    TDateTime FNow = 0;
    bool FHasNow = false;
};

// The closing "}" of the placeholder whose "{" is at I, searched from From; 0 when there is none or the
// placeholder would be longer than a placeholder may be.
int32_t ClosingBrace(TScan& Scan, int32_t I, int32_t From)
{
    // Both braces count: with the "{" at 1, a "}" at 256 is accepted and one at 257 gives 0.
    const int32_t close = Scan.Brace(From);
    return close == 0 || close - I + 1 > MaxPlaceholderChars ? 0 : close;
}

// Width counts the digits without the sign: -7 at width 3 becomes -007. A number with more digits
// than Width is not cut.
QString Padded(int64_t Value, int32_t Width)
{
    // The magnitude as an unsigned number: the most negative value has no positive twin.
    const uint64_t magnitude = Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
    QString digits = QString::number(magnitude);
    if (digits.size() < Width)
        digits = QString(Width - digits.size(), QLatin1Char('0')) + digits;
    return Value < 0 ? QLatin1Char('-') + digits : digits;
}

// The quotes make FormatDateTime print the character as it stands instead of putting the locale's
// separator in its place.
QString Literal(const QString& S) { return QLatin1Char('"') + S + QLatin1Char('"'); }

// Date, time and week placeholders depend only on their text and their moment; a label text repeats the same few
// for every record, so their last expansions are kept, by each thread for itself.
struct TMemo {
    QString Placeholder;
    TDateTime Moment = 0;
    bool Recognised = false;
    QString Value;
};

template <class Expand>
bool Memoised(TScan& Scan, int32_t& I, QString& Result, TDateTime Moment, Expand expand)
{
    thread_local TMemo memo[16];
    thread_local int next = 0;
    const QString& Text = Scan.Text();
    const int32_t close = ClosingBrace(Scan, I, I + 2);
    if (close == 0)
        return false;
    const QStringView placeholder = QStringView(Text).mid(I - 1, close - I + 1);
    // Entries not yet used cannot match: their text is empty, while a placeholder found here has
    // at least three characters.
    for (const TMemo& m : memo)
        if (m.Moment == Moment && m.Placeholder == placeholder) {
            if (!m.Recognised)
                return false;
            Result += m.Value;
            I = close;
            return true;
        }
    TMemo& m = memo[next];
    // Entries are overwritten in turn, so the oldest one goes first, however often it was used.
    next = (next + 1) % 16;
    m.Placeholder = placeholder.toString();
    m.Moment = Moment;
    m.Value.clear();
    int32_t at = I;
    m.Recognised = expand(Text, at, m.Value);
    if (!m.Recognised)
        return false;
    Result += m.Value;
    I = at;
    return true;
}

} // namespace

static bool ExpandDateUncached(const QString& Text, int32_t& I, QString& Result, TDateTime Date);
static bool ExpandTimeUncached(const QString& Text, int32_t& I, QString& Result, TDateTime Time);
static bool ExpandWeekUncached(const QString& Text, int32_t& I, QString& Result, TDateTime Date);
static bool ExpandCounter(TScan& Scan, int32_t& I, QString& Result);
static bool ExpandDate(TScan& Scan, int32_t& I, QString& Result, TDateTime Date);
static bool ExpandTime(TScan& Scan, int32_t& I, QString& Result);
static bool ExpandWeek(TScan& Scan, int32_t& I, QString& Result, TDateTime Date);
static bool ExpandVariable(TScan& Scan, int32_t& I, QString& Result);

void SetAutoTextClock(TAutoTextClock NewClock) { Clock() = std::move(NewClock); }

// A thread with a state copy gets the moment at which the copy was taken. Otherwise a clock that
// was set goes before the system's, and setting an empty function brings the system's clock back.
TDateTime AutoTextNow()
{
    if (ThreadState)
        return ThreadState->Now;
    return Clock() ? Clock()() : Now();
}

void SetAutoTextRandomSeed(uint32_t Seed) { Random().seed(Seed); }

// Evaluates every variable once, whether a text uses it or not. A failing variable does not stop
// the copy: its message is stored, and ExpandVariable throws it later, only if a text names that
// variable.
std::shared_ptr<const TAutoTextState> TakeAutoTextState()
{
    auto state = std::make_shared<TAutoTextState>();
    for (int i = 0; i < 4; ++i) {
        state->AktStand[i] = AutoTextAktStand[i];
        state->StartWert[i] = AutoTextStartWert[i];
        state->EndWert[i] = AutoTextEndWert[i];
    }
    state->Zeit = AutoTextZeit;
    state->DruckDatum = AutoTextDruckDatum;
    state->Now = AutoTextNow();
    TVariablen& variablen = Variablen();
    for (int32_t i = 0; i < variablen.Count(); ++i) {
        TVarBasis* variable = variablen.Items(i);
        TAutoTextState::TWert wert;
        try {
            wert.Text = variable->AktValue();
        } catch (const Exception& e) {
            wert = {e.Message(), true};
        }
        // emplace does not overwrite: of two names that differ only in case, the first in the list
        // stays.
        state->Variablen.emplace(variable->Name(), std::move(wert));
    }
    return state;
}

// Only the pointer is stored, so the caller must keep the state alive until it sets another one or
// nullptr. With nullptr the thread reads the program's own values again.
void SetThreadAutoTextState(const TAutoTextState* State) { ThreadState = State; }

// Counts in whole months since year 0 and shortens the day to the length of the target month. 31
// January 2024 plus 1 gives 2024 * 12 + 0 + 1 = 24289, that is year 2024 with remainder 1,
// February, and day 31 becomes 29.
TDateTime AutoTextIncMonth(TDateTime Date, int64_t Months)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Date, y, m, d);
    const int64_t total = int64_t(y) * 12 + (m - 1) + Months;
    int64_t ny = total / 12;
    int64_t nm = total % 12;
    if (nm < 0) {
        nm += 12;
        --ny;
    }
    if (ny < 1 || ny > 9999)
        return Date; // outside the calendar the date stays where it is
    const int days = DaysInAMonth(int(ny), int(nm) + 1);
    TDateTime result = 0;
    if (!TryEncodeDate(int(ny), int(nm) + 1, std::min(d, days), result))
        return Date;
    return result + Frac(Date) * (Date < 0 ? -1 : 1);
}

// The year belongs to the ISO week and can differ from the calendar year: 1 January 2021 lies in
// week 53 of 2020.
void AutoTextIsoWeek(TDateTime Date, int32_t& Week, int32_t& Year)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Date, y, m, d);
    int isoYear = y;
    Week = QDate(y, m, d).weekNumber(&isoYear);
    Year = isoYear;
}

// ---- counters ----

int32_t AutoTextAdvanced(int32_t Value, int32_t Start, int32_t End, int32_t Step)
{
    // A step of 0 switches counting off, even for a value already beyond End.
    if (Step == 0)
        return Value;
    // The sum is formed in 64 bits, since two 32-bit values can overflow. End itself is still
    // reached: with start 1, end 10 and step 3, 7 goes to 10, and 10 goes back to 1.
    const int64_t wide = int64_t(Value) + Step;
    if (End != AutoTextKeinEnde && ((Step > 0 && wide > End) || (Step < 0 && wide < End)))
        return Start;
    // A counter without an end that steps past the range of its values stays at the range's edge: a label
    // never shows a number wrapped round to the other sign.
    return static_cast<int32_t>(std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Moves the program's own counters only; state copies taken earlier keep the values they have.
void AdvanceAutoTextCounters()
{
    for (int i = 0; i < 4; ++i)
        AutoTextAktStand[i] =
            AutoTextAdvanced(AutoTextAktStand[i], AutoTextStartWert[i], AutoTextEndWert[i], AutoTextSchrittweite[i]);
}

// Expands one placeholder with a scan of its own. ExpandAutoText calls the static function
// instead, so that all placeholders of a text share one scan.
bool ExpandCounterPlaceholder(const QString& Text, int32_t& I, QString& Result)
{
    TScan scan(Text);
    return ExpandCounter(scan, I, Result);
}

// Reads, in this order, an optional letter A to D, after it an optional S (start value) or E (end
// value), an optional width digit and an optional signed offset. Without a letter it is counter A.
// With B at 25, "{#B4+10}" becomes 0035. The offset changes only the number shown, not the
// counter.
static bool ExpandCounter(TScan& Scan, int32_t& I, QString& Result)
{
    const QString& Text = Scan.Text();
    int32_t j = I + 2;
    int idx = 0;
    QChar mode;
    const QChar letter = At(Text, j);
    if (letter >= QLatin1Char('A') && letter <= QLatin1Char('D')) {
        idx = letter.unicode() - 'A';
        ++j;
        if (At(Text, j) == QLatin1Char('S') || At(Text, j) == QLatin1Char('E'))
            mode = At(Text, j++);
    }
    int32_t width = 0;
    if (IsDecimalDigit(At(Text, j))) {
        width = At(Text, j).unicode() - '0';
        // Widths 0 and 1 are refused, so "{#1}" stays in the text as it is.
        if (width < 2)
            return false;
        ++j;
    }
    int64_t offset = 0;
    const QChar next = At(Text, j);
    int32_t close = 0;
    if (next == QLatin1Char('}')) {
        close = j;
    } else if (next == QLatin1Char('+') || next == QLatin1Char('-')) {
        close = ClosingBrace(Scan, I, j);
        if (close == 0)
            return false;
        bool ok = false;
        // j is the 1-based position of the sign and therefore the 0-based index of the character
        // behind it. Whatever does not read as a non-negative 64-bit number counts as offset 0:
        // "{#+x}" shows the counter unchanged instead of staying as text.
        const int64_t n = Text.mid(j, close - j - 1).toLongLong(&ok);
        offset = ok && n >= 0 ? n : 0;
        if (next == QLatin1Char('-'))
            offset = -offset;
    } else {
        return false;
    }
    int64_t value = AktStand(idx);
    if (mode == QLatin1Char('S')) {
        value = StartWert(idx);
    } else if (mode == QLatin1Char('E')) {
        value = EndWert(idx);
        // A counter without an end shows a dash for its end value; width and offset are ignored
        // then.
        if (value == AutoTextKeinEnde) {
            Result += QChar(0x2014);
            I = close;
            return true;
        }
    }
    // An offset of up to nineteen digits can take the counter's value out of the 64-bit range: the sum
    // stops at the range's edge instead of wrapping round to the other sign.
    int64_t shown = 0;
    // The counter value fits 32 bits, so the sum can only leave the range in the direction of the
    // offset, and the offset's sign tells which edge to take.
    if (__builtin_add_overflow(value, offset, &shown))
        shown = offset < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    Result += Padded(shown, width);
    I = close;
    return true;
}

// ---- dates and times ----

namespace {

// The numbers are the index of the unit letter plus one, so that Offsets[last - 1] is the offset
// of the letter just read.
enum TUnit { uNone, uFirst, uSecond, uThird };

// Reads the picture of a date or time placeholder from J up to its "}". Letters maps the three unit letters (upper
// case) to their picture letters; Offsets receive the offsets of the three units.
bool ReadPicture(const QString& Text, int32_t J, const char Letters[3], const char PictureLetters[3], bool DatePicture,
                 QString& Picture, int64_t Offsets[3], int32_t& Close)
{
    // last remembers the unit an offset would belong to. A separator or an offset clears it, so
    // "TT+7" moves the day by 7, while "TT.+7" is refused because no letter stands directly before
    // the sign.
    TUnit last = uNone;
    Offsets[0] = Offsets[1] = Offsets[2] = 0;
    for (;; ++J) {
        const QChar c = At(Text, J);
        // At gives a null character behind the end of the text, so a missing "}" ends the loop
        // here.
        if (c.isNull())
            return false;
        if (c == QLatin1Char('}')) {
            Close = J;
            return true;
        }
        const QChar up = c.toUpper();
        bool isLetter = false;
        for (int u = 0; u < 3; ++u)
            if (up == QLatin1Char(Letters[u])) {
                Picture += QLatin1Char(PictureLetters[u]);
                last = TUnit(u + 1);
                isLetter = true;
            }
        if (isLetter)
            continue;
        // A sign is an offset only when a digit follows: "TT-3" moves the day, "TT-MM" prints a
        // dash.
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && IsDecimalDigit(At(Text, J + 1))) {
            if (last == uNone)
                return false;
            int32_t k = J + 1;
            int64_t n = 0;
            ReadNumber(Text, k, n);
            Offsets[last - 1] = c == QLatin1Char('-') ? -n : n;
            // The loop's own ++J then goes on at the first character behind the number.
            J = k - 1;
            last = uNone;
            continue;
        }
        last = uNone;
        if (c == QLatin1Char(' ') || c == QLatin1Char('|'))
            Picture += c;
        else if (c == QLatin1Char('-') || (DatePicture && c == QChar(0x2014)))
            Picture += Literal(QStringLiteral("-"));
        else if (c == QLatin1Char('/'))
            Picture += Literal(QStringLiteral("/"));
        else if (DatePicture && c == QLatin1Char('.'))
            Picture += c;
        else if (DatePicture && c == QLatin1Char('\\'))
            Picture += QLatin1Char('/'); // the locale's date separator
        else if (!DatePicture && c == QLatin1Char('\\'))
            Picture += Literal(QStringLiteral("\\"));
        else if (!DatePicture && c == QLatin1Char(':'))
            Picture += Literal(QStringLiteral(":"));
        else if (!DatePicture && c == QLatin1Char(';'))
            Picture += QLatin1Char(':'); // the locale's time separator
        else
            return false;
    }
}

} // namespace

bool ExpandDatePlaceholder(const QString& Text, int32_t& I, QString& Result, TDateTime Date)
{
    TScan scan(Text);
    return ExpandDate(scan, I, Result, Date);
}

static bool ExpandDate(TScan& Scan, int32_t& I, QString& Result, TDateTime Date)
{
    return Memoised(Scan, I, Result, Date,
                    [Date](const QString& T, int32_t& J, QString& R) { return ExpandDateUncached(T, J, R, Date); });
}

static bool ExpandDateUncached(const QString& Text, int32_t& I, QString& Result, TDateTime Date)
{
    // Without letters the date is shown in the locale's short format.
    if (At(Text, I + 2) == QLatin1Char('}')) {
        Result += FormatDateTime(QStringLiteral("ddddd"), Date);
        I += 2;
        return true;
    }
    QString picture;
    int64_t offsets[3];
    int32_t close = 0;
    if (!ReadPicture(Text, I + 2, "TMJ", "dmy", true, picture, offsets, close))
        return false;
    // Days are moved first, then months, then years, and the order matters: from 30 January 2023,
    // "{&TT+1.MM+1}" goes to 31 January and then to 28 February, giving 28.02. With the month
    // first it would end on 1 March.
    TDateTime moved = Date + double(std::clamp<int64_t>(offsets[0], -3000000, 3000000));
    moved = AutoTextIncMonth(moved, offsets[1]);
    moved = AutoTextIncMonth(moved, offsets[2] * 12);
    Result += FormatDateTime(picture, moved);
    I = close;
    return true;
}

bool ExpandTimePlaceholder(const QString& Text, int32_t& I, QString& Result)
{
    TScan scan(Text);
    return ExpandTime(scan, I, Result);
}

static bool ExpandTime(TScan& Scan, int32_t& I, QString& Result)
{
    // Read once, so that the key of the kept expansion and the expansion itself use the same time.
    const TDateTime time = Zeit();
    return Memoised(Scan, I, Result, time,
                    [time](const QString& T, int32_t& J, QString& R) { return ExpandTimeUncached(T, J, R, time); });
}

static bool ExpandTimeUncached(const QString& Text, int32_t& I, QString& Result, TDateTime Time)
{
    if (At(Text, I + 2) == QLatin1Char('}')) {
        Result += FormatDateTime(QStringLiteral("t"), Time);
        I += 2;
        return true;
    }
    QString picture;
    int64_t offsets[3];
    int32_t close = 0;
    if (!ReadPicture(Text, I + 2, "HMS", "hns", false, picture, offsets, close))
        return false;
    // The offsets become fractions of a day: at 10:00, "{!HH:MM+90}" adds 90 / 1440 = 0.0625 and
    // shows 11:30.
    const double moved = Time + double(std::clamp<int64_t>(offsets[0], -100000000, 100000000)) / 24.0 +
        double(std::clamp<int64_t>(offsets[1], -100000000, 100000000)) / 1440.0 +
        double(std::clamp<int64_t>(offsets[2], -100000000, 100000000)) / 86400.0;
    Result += FormatDateTime(picture, moved);
    I = close;
    return true;
}

bool ExpandWeekPlaceholder(const QString& Text, int32_t& I, QString& Result, TDateTime Date)
{
    TScan scan(Text);
    return ExpandWeek(scan, I, Result, Date);
}

static bool ExpandWeek(TScan& Scan, int32_t& I, QString& Result, TDateTime Date)
{
    return Memoised(Scan, I, Result, Date,
                    [Date](const QString& T, int32_t& J, QString& R) { return ExpandWeekUncached(T, J, R, Date); });
}

// Unlike dates, a week placeholder is not turned into a picture: the loop counts the letters W and
// J, notes where each first stands and collects the separators. On 30 December 2024,
// "{/JJJJ-WW+1}" moves one week to 6 January 2025 and gives 2025-02.
static bool ExpandWeekUncached(const QString& Text, int32_t& I, QString& Result, TDateTime Date)
{
    int32_t week = 0, year = 0;
    if (At(Text, I + 2) == QLatin1Char('}')) {
        AutoTextIsoWeek(Date, week, year);
        Result += Padded(week, 2) + QLatin1Char('/') + QString::number(year);
        I += 2;
        return true;
    }
    int32_t weekLetters = 0, yearLetters = 0, firstWeek = 0, firstYear = 0;
    int64_t weekOffset = 0, yearOffset = 0;
    QString separators;
    QChar last;
    int32_t j = I + 2;
    for (;; ++j) {
        const QChar c = At(Text, j);
        if (c.isNull())
            return false;
        if (c == QLatin1Char('}'))
            break;
        const QChar up = c.toUpper();
        if (up == QLatin1Char('W') || up == QLatin1Char('J')) {
            int32_t& count = up == QLatin1Char('W') ? weekLetters : yearLetters;
            int32_t& first = up == QLatin1Char('W') ? firstWeek : firstYear;
            if (count++ == 0)
                first = j;
            last = up;
            continue;
        }
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && IsDecimalDigit(At(Text, j + 1))) {
            if (last.isNull())
                return false;
            int32_t k = j + 1;
            int64_t n = 0;
            ReadNumber(Text, k, n);
            (last == QLatin1Char('W') ? weekOffset : yearOffset) = c == QLatin1Char('-') ? -n : n;
            j = k - 1;
            last = QChar();
            continue;
        }
        // A separator ends the unit, so an offset must follow its letter directly. All separators
        // go into one string, which is later put between week and year.
        last = QChar();
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('|') || c == QLatin1Char('-'))
            separators += c;
        else
            return false;
    }
    // A week letter is required: "{/JJJJ}" stays as text.
    if (weekLetters == 0)
        return false;
    TDateTime moved = Date + double(std::clamp<int64_t>(weekOffset, -400000, 400000)) * 7;
    // The year offset moves the date before the week is computed, so week and year both belong to
    // the moved date.
    moved = AutoTextIncMonth(moved, yearOffset * 12);
    AutoTextIsoWeek(moved, week, year);
    const QString weekText = weekLetters >= 2 ? Padded(week, 2) : QString::number(week);
    const QString yearText = yearLetters >= 3 ? QString::number(year) : QString::number(year % 100);
    // Whichever letter came first is printed first. Without a year letter firstYear is 0, which is
    // why the letter count is checked as well.
    if (yearLetters > 0 && firstYear < firstWeek)
        Result += yearText + separators + weekText;
    else
        Result += weekText + separators + (yearLetters > 0 ? yearText : QString());
    I = j;
    return true;
}

// "{?4}" draws from 0 to 9999 and prints the number without leading zeros, "{?04}" pads it to four
// digits. "{?}" and "{?0}" draw the number of digits too. Values are not kept, so each occurrence
// in a text gets a number of its own.
bool ExpandRandomPlaceholder(const QString& Text, int32_t& I, QString& Result)
{
    int32_t j = I + 2;
    int32_t digits = 0;
    bool pad = false;
    if (At(Text, j) == QLatin1Char('}')) {
        digits = 0;
    } else if (At(Text, j) == QLatin1Char('0') && At(Text, j + 1) == QLatin1Char('}')) {
        ++j;
    } else if (At(Text, j) == QLatin1Char('0') && IsDecimalDigit(At(Text, j + 1)) && At(Text, j + 1) != QLatin1Char('0') &&
               At(Text, j + 2) == QLatin1Char('}')) {
        digits = At(Text, j + 1).unicode() - '0';
        pad = true;
        j += 2;
    } else if (IsDecimalDigit(At(Text, j)) && At(Text, j + 1) == QLatin1Char('}')) {
        digits = At(Text, j).unicode() - '0';
        ++j;
    } else {
        return false;
    }
    if (digits == 0)
        digits = std::uniform_int_distribution<int32_t>(1, 9)(Random());
    // The limit is ten to the power of digits: 3 digits give 1000 and a value from 0 to 999. With
    // at most nine digits it cannot overflow.
    int64_t limit = 1;
    for (int k = 0; k < digits; ++k)
        limit *= 10;
    const int64_t value = std::uniform_int_distribution<int64_t>(0, limit - 1)(Random());
    Result += Padded(value, pad ? digits : 0);
    I = j;
    return true;
}

bool ExpandVariablePlaceholder(const QString& Text, int32_t& I, QString& Result)
{
    TScan scan(Text);
    return ExpandVariable(scan, I, Result);
}

static bool ExpandVariable(TScan& Scan, int32_t& I, QString& Result)
{
    const QString& Text = Scan.Text();
    int32_t j = Scan.NameEnd(I + 2);
    // Refuses a name without an end, an empty name, a name cut off by a null character and an
    // overlong one.
    if (j == 0 || j == I + 2 || At(Text, j).isNull() || j - I + 1 > MaxPlaceholderChars)
        return false;
    // For "{$Name}" at 1 the "}" stands at 7, so four characters are taken from 0-based index 2.
    const QString name = Text.mid(I + 1, j - I - 2);
    const TAutoTextState::TWert* kopie = nullptr;
    TVarBasis* variable = nullptr;
    if (ThreadState) {
        const auto found = ThreadState->Variablen.find(name);
        kopie = found != ThreadState->Variablen.end() ? &found->second : nullptr;
    } else {
        variable = Variablen().Find(name);
    }
    // An unknown name is no error: the placeholder stays visible in the text.
    if (!variable && !kopie)
        return false;
    QString selection;
    if (At(Text, j) == QLatin1Char('[')) {
        const int32_t close = Scan.Bracket(j + 1);
        if (close == 0 || close - I + 1 > MaxPlaceholderChars)
            return false;
        selection = Text.mid(j, close - j - 1);
        j = close + 1;
    }
    int32_t decimals = -1;
    if (At(Text, j) == QLatin1Char(',')) {
        // The number of decimals is a single digit directly before the "}"; "{$Preis,12}" is
        // refused as a whole.
        if (!IsDecimalDigit(At(Text, j + 1)) || At(Text, j + 2) != QLatin1Char('}'))
            return false;
        decimals = At(Text, j + 1).unicode() - '0';
        j += 2;
    }
    if (At(Text, j) != QLatin1Char('}'))
        return false;
    // Thrown only once the placeholder has proved well formed, so a malformed one stays text even
    // when its variable failed. Without a state copy, AktValue below can throw in the same place.
    if (kopie && kopie->Fehler)
        throw ECalcError(kopie->Text);
    QString value = kopie ? kopie->Text : variable->AktValue();
    // The selection comes before the decimals, so the number is read from the selected characters.
    // A result that is no number goes into the text without rounding.
    if (!selection.isEmpty())
        value = ApplyCharSelection(value, selection);
    double number = 0;
    if (decimals >= 0 && TryStrToFloat(value, number))
        value = VarNumberText(number, decimals);
    Result += value;
    I = j;
    return true;
}

QString ExpandAutoText(const QString& Text)
{
    const int first = Text.indexOf(QLatin1Char('{'));
    // The shortest placeholder has three characters. If fewer are left from the first brace on,
    // nothing can be expanded and the text is returned as it is.
    if (first < 0 || first + 2 >= Text.size())
        return Text;
    QString result = Text.left(first);
    result.reserve(Text.size() + 16);
    const int32_t len = static_cast<int32_t>(Text.size());
    TScan scan(Text);
    for (int32_t i = first + 1; i <= len; ++i) {
        const QChar c = Text[i - 1];
        if (c != QLatin1Char('{')) {
            // Plain text up to the next brace is copied in one piece.
            int next = Text.indexOf(QLatin1Char('{'), i);
            if (next < 0)
                next = len;
            // next is a 0-based index and so equals the 1-based position of the character before
            // the brace; with i set to it, the loop's ++i lands on the brace.
            result.append(QStringView(Text).mid(i - 1, next - i + 1));
            i = next;
            continue;
        }
        if (i + 2 <= len) {
            bool done = false;
            // i is 1-based, so Text[i] is the character behind the brace; it alone chooses the
            // kind of placeholder.
            switch (Text[i].unicode()) {
            case '!': done = ExpandTime(scan, i, result); break;
            case '#': done = ExpandCounter(scan, i, result); break;
            case '$': done = ExpandVariable(scan, i, result); break;
            case '%': done = ExpandDate(scan, i, result, DruckDatum()); break;
            // The scan's clock is read once, so all date and week placeholders of a text show the
            // same moment, even when midnight passes meanwhile.
            case '&': done = ExpandDate(scan, i, result, scan.Now()); break;
            case '/': done = ExpandWeek(scan, i, result, scan.Now()); break;
            case '?': done = ExpandRandomPlaceholder(Text, i, result); break;
            case '\\': done = ExpandWeek(scan, i, result, DruckDatum()); break;
            default: break;
            }
            // i stands on the "}" now. The loop walks the source text only, so braces inside an
            // inserted value are not expanded again.
            if (done)
                continue;
        }
        // Only the brace is copied and the scan goes on right behind it, so a placeholder further
        // in is still found: with counter A at 5, "{{#}" becomes "{5".
        result += c;
    }
    return result;
}

// Expands the letters as a date placeholder. Comparing i with the size rejects letters that
// contain a "}" of their own, where the expansion would stop early. Refused letters give an empty
// string, empty letters the short date.
QString FormatAutoTextDate(TDateTime Date, const QString& Letters)
{
    const QString placeholder = QStringLiteral("{&") + Letters + QLatin1Char('}');
    int32_t i = 1;
    QString result;
    return ExpandDatePlaceholder(placeholder, i, result, Date) && i == placeholder.size() ? result : QString();
}

// ---- finding a placeholder in an edit ----

bool FindAutoTextInText(const QString& Text, int32_t SelStart, int32_t SelLength, int32_t& Start, int32_t& Length)
{
    // SelStart is 0-based, while Start is returned 1-based and Length includes both braces. In
    // "ab{#}c" with the cursor at 3, the braces are found at 2 and 4, giving Start 3 and Length 3.
    const QString selected = SelLength > 0 ? Text.mid(SelStart, SelLength) : QString();
    int32_t c = SelStart;
    if (!selected.isEmpty()) {
        // A selection that holds both kinds of brace must be exactly one placeholder; otherwise it
        // would be unclear which one is meant.
        const bool one = selected.startsWith(QLatin1Char('{')) &&
            selected.indexOf(QLatin1Char('}')) == selected.size() - 1 && selected.indexOf(QLatin1Char('{'), 1) < 0;
        if (!one && selected.contains(QLatin1Char('{')) && selected.contains(QLatin1Char('}')))
            return false;
    }
    const int close = Text.indexOf(QLatin1Char('}'), c); // 1-based c + 1
    if (close < 0)
        return false;
    const int from = selected.isEmpty() ? c - 1 : c; // 0-based of 1-based c or c + 1
    // A cursor at the very start has nothing before it. The check is needed because lastIndexOf
    // takes a negative start as counted from the end of the text.
    if (from < 0)
        return false;
    const int open = Text.lastIndexOf(QLatin1Char('{'), from);
    if (open < 0)
        return false;
    // Another brace in between means that the cursor is not inside a single placeholder.
    for (int k = open + 1; k < close; ++k)
        if (Text[k] == QLatin1Char('{') || Text[k] == QLatin1Char('}'))
            return false;
    // Only the sign is checked, and it must be one that ExpandAutoText knows. The rest may be
    // malformed, so "{#xyz}" is found although it would not be expanded.
    if (open + 1 >= Text.size() || !QStringLiteral("!#$%&/?\\").contains(Text[open + 1]))
        return false;
    Start = open + 1;
    Length = close - open + 1;
    return true;
}

// Handles single-line and plain-text edits; for any other widget, or nullptr, it returns false and
// leaves Start and Length alone.
bool FindAutoTextInEdit(QWidget* Edit, int32_t& Start, int32_t& Length)
{
    if (auto* line = qobject_cast<QLineEdit*>(Edit)) {
        // QLineEdit gives -1 as selection start when nothing is selected, so the cursor position
        // is used then.
        const int selStart = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        return FindAutoTextInText(line->text(), selStart, line->selectedText().size(), Start, Length);
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Edit)) {
        const QTextCursor cursor = memo->textCursor();
        return FindAutoTextInText(memo->toPlainText(), cursor.selectionStart(),
                                  cursor.selectionEnd() - cursor.selectionStart(), Start, Length);
    }
    return false;
}

/*
 * Turns the regional date and time settings into the patterns, blank texts and masks of the edits,
 * converts between TDateTime, the partial TMyDate and text, and runs the date edit on top of that.
 * The edit keeps FValue and FMyDate side by side, and FUseMyDate chooses which one leads. CMEnter
 * installs the mask and fills it; ValidateEdit sends changed text through Validate, which stores
 * the result, and ShowValidated then refills the mask or removes it. The formats live in one
 * shared object, and an installed mask agrees with the group positions only while that object
 * stays the same.
 */
#include "ui/controls/edits/DateEdit.h"

#include "foundation/settings/Basics.h"

#include <optional>

namespace {

struct TDigitGroup {
    int32_t Value = 0;
    int32_t Length = 0;
};

// The digit groups of a formatted sample (at most three) and the last separator seen between two
// groups; text after the last group (an AM/PM designator) is no separator.
void SplitGroups(const QString& Text, QList<TDigitGroup>& Groups, QChar& Sep)
{
    Groups.clear();
    QChar Pending;
    bool InGroup = false;
    for (const QChar C : Text) {
        if (C.unicode() >= '0' && C.unicode() <= '9') {
            if (!InGroup) {
                if (Groups.size() == 3)
                    return;
                // The separator is taken only when another group follows, and it is the last
                // character of the gap: "20. 10. 2005" yields a space. With fewer than two groups
                // Sep keeps the caller's default.
                if (!Groups.isEmpty() && !Pending.isNull())
                    Sep = Pending;
                Groups.append(TDigitGroup());
                InGroup = true;
            }
            TDigitGroup& G = Groups.back();
            // Nine digits reach at most 999999999, which fits int32_t; further ones only raise
            // Length.
            if (G.Length < 9)
                G.Value = G.Value * 10 + (C.unicode() - '0');
            ++G.Length;
        } else {
            InGroup = false;
            if (!Groups.isEmpty())
                Pending = C;
        }
    }
}

void ReplaceSep(QString& S, QChar From, QChar To)
{
    if (From != To)
        S.replace(From, To);
}

std::optional<TDateEditFormats>& Current()
{
    static std::optional<TDateEditFormats> F;
    return F;
}

} // namespace

// Formats known samples and reads the digits back instead of parsing the pattern letters. What
// cannot be read falls back to dd.mm.yyyy or to colons.
TDateEditFormats BuildDateEditFormats(const TFormatSettings& Settings)
{
    TDateEditFormats F;
    F.ShortDateFormat = Settings.ShortDateFormat;

    // Date: the sample 20 October 2005 tells the order, the separator and the year's width.
    QList<TDigitGroup> Groups;
    QChar Sep = QLatin1Char('.');
    SplitGroups(FormatDateTime(Settings.ShortDateFormat, EncodeDate(2005, 10, 20), Settings), Groups, Sep);
    QString Kinds; // d, m, y (two digits), Y (four)
    // Day, month and year give different numbers, so each group names itself: 10/20/05 reads as
    // 10, 20, 5 and yields "mdy", while 2005 is above 2000 and yields Y.
    for (const TDigitGroup& G : Groups)
        Kinds += G.Value == 20 ? QLatin1Char('d')
            : G.Value == 10    ? QLatin1Char('m')
            : G.Value <= 2000  ? QLatin1Char('y')
                               : QLatin1Char('Y');
    // A month written as a name leaves only two digit groups; the fallback then also discards the
    // separator found so far.
    const bool DateOk = Kinds.size() == 3 && Kinds.count(QLatin1Char('d')) == 1 && Kinds.count(QLatin1Char('m')) == 1 &&
        Kinds.count(QLatin1Char('y')) + Kinds.count(QLatin1Char('Y')) == 1;
    if (!DateOk) {
        Kinds = QStringLiteral("dmY");
        Sep = QLatin1Char('.');
    }
    F.DateSep = Sep;
    // Pos counts characters, one for each separator, so "dmY" puts day, month and year at 0, 3 and
    // 6. MyDateToEditText and EditTextToMyDate cut the text at these positions, so format, blanks
    // and zeros must grow in step.
    int32_t Pos = 0;
    for (qsizetype I = 0; I < Kinds.size(); ++I) {
        if (I > 0) {
            F.DateFormat += Sep;
            F.DateBlanks += Sep;
            F.DateZeros += Sep;
            ++Pos;
        }
        const QChar K = Kinds.at(I);
        const int32_t Len = K == QLatin1Char('Y') ? 4 : 2;
        if (K == QLatin1Char('d')) {
            F.DateFormat += QStringLiteral("dd");
            F.DayPos = Pos, F.DayLen = Len;
        } else if (K == QLatin1Char('m')) {
            F.DateFormat += QStringLiteral("mm");
            F.MonthPos = Pos, F.MonthLen = Len;
        } else {
            F.DateFormat += Len == 4 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            F.YearPos = Pos, F.YearLen = Len;
        }
        F.DateBlanks += QString(Len, QLatin1Char(' '));
        F.DateZeros += QString(Len, QLatin1Char('0'));
        Pos += Len;
    }
    // In an edit mask the slash stands for the date separator, so it replaces the real one. The 0
    // in the second field keeps separators out of Text(): a mask full of zeros reads 00000000,
    // which NoDateTyped takes as no date.
    QString Z = F.DateZeros;
    ReplaceSep(Z, Sep, QLatin1Char('/'));
    F.DateMask = QLatin1Char('!') + Z + QStringLiteral(";0;_");

    // Time: the sample 10:20:30 with the long time format.
    QChar TSep = QLatin1Char(':');
    SplitGroups(FormatDateTime(Settings.LongTimeFormat, EncodeTime(10, 20, 30, 0), Settings), Groups, TSep);
    // Only the separator comes from the sample; the order hh, nn, ss is fixed. A sample that does
    // not read 10, 20, 30 may still have changed TSep, hence the reset.
    const bool TimeOk = Groups.size() == 3 && Groups[0].Value == 10 && Groups[1].Value == 20 && Groups[2].Value == 30;
    if (!TimeOk)
        TSep = QLatin1Char(':');
    F.TimeFormat = QStringLiteral("hh") + TSep + QStringLiteral("nn") + TSep + QStringLiteral("ss");
    F.TimeBlanks = QStringLiteral("  ") + TSep + QStringLiteral("  ") + TSep + QStringLiteral("  ");
    F.TimeZeros = QStringLiteral("00") + TSep + QStringLiteral("00") + TSep + QStringLiteral("00");
    QString TZ = F.TimeZeros;
    ReplaceSep(TZ, TSep, QLatin1Char(':'));
    F.TimeMask = QLatin1Char('!') + TZ + QStringLiteral("; ;_");
    F.TimeMaskNoSec = QLatin1Char('!') + TZ.left(5) + QStringLiteral("; ;_");

    F.DateTimeFormat = F.DateFormat + QLatin1Char(' ') + F.TimeFormat;
    F.DateTimeBlanks = F.DateBlanks + QLatin1Char(' ') + F.TimeBlanks;
    F.DateTimeZeros = F.DateZeros + QLatin1Char(' ') + F.TimeZeros;
    F.DateTimeMask = QLatin1Char('!') + Z + QLatin1Char(' ') + TZ + QStringLiteral(";0;_");
    return F;
}

const TDateEditFormats& DateEditFormats()
{
    if (!Current())
        Current() = BuildDateEditFormats(FormatSettings());
    return *Current();
}

void SetDateEditFormats(const TDateEditFormats& Formats) { Current() = Formats; }

// ---------------------------------------------------------------- display texts

QString DateToDisplayText(TDateTime Value, TDateZero Zero)
{
    const TDateEditFormats& F = DateEditFormats();
    if (Value != 0)
        return FormatDateTime(F.DateFormat, Value);
    return Zero == dzBlanks ? F.DateBlanks : Zero == dzZeros ? F.DateZeros : QString();
}

// A negative Value means no time, because 0 is midnight. Midnight shows as zeros unless NoTime is
// ntNoZeros; without seconds the text is cut after five characters, so 10:20:30 becomes 10:20.
QString TimeToDisplayText(TDateTime Value, bool ShowSeconds, TNoTime NoTime)
{
    const TDateEditFormats& F = DateEditFormats();
    if (Value < 0)
        return NoTime == ntBlanks ? (ShowSeconds ? F.TimeBlanks : F.TimeBlanks.left(5)) : QString();
    if (Value == 0 && NoTime == ntNoZeros)
        return QString();
    const QString T = FormatDateTime(F.TimeFormat, Value);
    return ShowSeconds ? T : T.left(5);
}

QString DateTimeToDisplayText(TDateTime Value, TDateTimeZero Zero)
{
    const TDateEditFormats& F = DateEditFormats();
    if (Value != 0)
        return FormatDateTime(F.DateTimeFormat, Value);
    return Zero == dtzBlanks ? F.DateTimeBlanks : Zero == dtzZeros ? F.DateTimeZeros : QString();
}

// ---------------------------------------------------------------- partial dates

TMyDate DateToMyDate(TDateTime Value)
{
    // 0 is no date here, not 30.12.1899.
    if (Value == 0)
        return TMyDate();
    int Y = 0, M = 0, D = 0;
    DecodeDate(Value, Y, M, D);
    if (Y < 1 || Y > 0xFFFF)
        return TMyDate();
    return TMyDate{uint8_t(D), uint8_t(M), uint16_t(Y)};
}

// Missing parts count as 1: October 2005 becomes 1 October 2005, and the year alone 1 January.
// Parts that form no real date, such as 31 February, give 0.
TDateTime MyDateToDate(TMyDate D)
{
    if (D.Int() == 0)
        return 0;
    TDateTime R = 0;
    if (!TryEncodeDate(D.Jahr, D.Monat ? D.Monat : 1, D.Tag ? D.Tag : 1, R))
        return 0;
    return R;
}

QString MyDateToText(TMyDate D, bool Short) { return MyDateToText(D, Short, DateEditFormats(), FormatSettings()); }

QString MyDateToText(TMyDate D, bool Short, const TDateEditFormats& Formats, const TFormatSettings& Settings)
{
    if (D.Int() == 0)
        return QString();
    // Without a valid month a day means nothing: the year alone.
    if (D.Monat == 0 || D.Monat > 12)
        return QString::number(D.Jahr);
    TDateTime Date = 0;
    // A day that its month does not have falls through to the month name and year.
    if (D.Tag != 0 && TryEncodeDate(D.Jahr, D.Monat, D.Tag, Date))
        return FormatDateTime(Formats.ShortDateFormat, Date, Settings);
    const QString& Name = Settings.LongMonthNames[D.Monat - 1];
    return (Short ? Name.left(3) : Name) + QLatin1Char(' ') + QString::number(D.Jahr);
}

QString MyDateToEditText(TMyDate D, TDateZero Zero, const TDateEditFormats& Formats)
{
    if (D.Int() == 0)
        return Zero == dzBlanks ? Formats.DateBlanks : Zero == dzZeros ? Formats.DateZeros : QString();
    // The zeros text is the template: each group is overwritten by one of equal length, so
    // separators and later positions stay in place. With dd.mm.yyyy October 2005 becomes
    // 00.10.2005.
    QString R = Formats.DateZeros;
    auto Put = [&R](int32_t Pos, int32_t Len, int32_t Value) {
        // A four-digit year in a two-digit group keeps its last two digits.
        if (Len == 2)
            Value %= 100;
        const QString T = IntToStrZero(Value, Len).right(Len);
        if (Pos >= 0 && Pos + Len <= R.size())
            R.replace(Pos, Len, T);
    };
    Put(Formats.DayPos, Formats.DayLen, D.Tag);
    Put(Formats.MonthPos, Formats.MonthLen, D.Monat);
    Put(Formats.YearPos, Formats.YearLen, D.Jahr);
    return R;
}

bool EditTextToMyDate(const QString& Text, TMyDate& D, const TDateEditFormats& Formats, int32_t CurrentYear)
{
    auto Group = [&Text](int32_t Pos, int32_t Len) {
        bool Ok = false;
        const int V = Text.mid(Pos, Len).trimmed().toInt(&Ok);
        return Ok && V >= 0 ? V : 0;
    };
    const int32_t Day = Group(Formats.DayPos, Formats.DayLen);
    const int32_t Month = Group(Formats.MonthPos, Formats.MonthLen);
    int32_t Year = Group(Formats.YearPos, Formats.YearLen);
    if (Month > 12)
        return false;
    // Month 0 is caught before DaysInAMonth is asked. A year below 100 counts as 20xx here, since
    // its century is still open.
    if (Day != 0 && (Month == 0 || Day > DaysInAMonth(Year < 100 ? 2000 + Year : Year, Month)))
        return false;
    // Puts a year below 100 into the hundred years starting at CurrentYear - 50. With CurrentYear
    // 2024 the base is 1900: 80 becomes 1980, while 5 becomes 1905, lies before 1974 and moves on
    // to 2005.
    if ((Day != 0 || Month != 0 || Year != 0) && Year < 100) {
        constexpr int32_t Window = 50;
        Year += (CurrentYear - Window) / 100 * 100;
        if (Year < CurrentYear - Window)
            Year += 100;
    }
    // The century can change February: 29.02.00 passes above as 2000, but with CurrentYear 2110
    // the year becomes 2100, which is no leap year.
    if (Day != 0 && Day > DaysInAMonth(Year, Month))
        return false;
    D = TMyDate{uint8_t(Day), uint8_t(Month), uint16_t(Year)};
    return true;
}

// ---------------------------------------------------------------- the date edit

TCustomDateEdit::TCustomDateEdit(QWidget* Parent) : TDateMaskEdit(Parent)
{
    resize(65, 24);
    SetText(DisplayText());
}

QString TCustomDateEdit::DisplayText() const
{
    if (FUseMyDate)
        return FMyDate.Int() == 0 ? MyDateToEditText(FMyDate, FDateZero, DateEditFormats())
                                  : MyDateToText(FMyDate, true);
    return DateToDisplayText(FValue, FDateZero);
}

// Reading has a side effect: without FUseMyDate the shown text is parsed again and FValue
// overwritten, with 0 when it is no date. FMyDate is not touched, so Reset updates it itself.
TDateTime TCustomDateEdit::QueryDate()
{
    if (FUseMyDate)
        return MyDateToDate(FMyDate);
    // While the mask is installed Text lacks the separators: the shown text is what parses.
    TDateTime V = 0;
    if (!TryStrToDate(IsMasked() ? EditText() : Text(), V))
        V = 0;
    FValue = V;
    return V;
}

void TCustomDateEdit::ApplyDate(TDateTime X)
{
    FValue = X;
    FMyDate = DateToMyDate(X);
    ShowText(DateToDisplayText(X, FDateZero));
}

void TCustomDateEdit::ApplyDateZero(TDateZero Value)
{
    if (Value == FDateZero)
        return;
    FDateZero = Value;
    const bool IsZero = FUseMyDate ? FMyDate.Int() == 0 : FValue == 0;
    if (IsZero && !IsMasked())
        SetText(DisplayText());
}

void TCustomDateEdit::ApplyUseMyDate(bool Value)
{
    FUseMyDate = Value;
    update();
}

void TCustomDateEdit::ApplyMyDate(TMyDate D)
{
    // For a partial date FValue holds its first day, so both fields describe the same entry.
    FMyDate = D;
    FValue = MyDateToDate(D);
    if (IsMasked())
        SetEditText(MyDateToEditText(D, FDateZero, DateEditFormats()));
    else
        SetText(DisplayText());
}

void TCustomDateEdit::CMEnter()
{
    if (!(FMaskState & msReEnter)) {
        const TDateEditFormats& F = DateEditFormats();
        SetEditMask(F.DateMask);
        QString T;
        // FDefault is only a proposal: it fills the mask but leaves FValue and FMyDate empty. The
        // text goes in after the mask and before the base handler, which so starts from the filled
        // mask.
        if (FUseMyDate)
            T = FMyDate.Int() != 0 ? MyDateToEditText(FMyDate, FDateZero, F)
                : FDefault != 0    ? DateToDisplayText(FDefault, FDateZero)
                                   : F.DateZeros;
        else
            T = FValue != 0     ? DateToDisplayText(FValue, FDateZero)
                : FDefault != 0 ? DateToDisplayText(FDefault, FDateZero)
                                : F.DateZeros;
        SetEditText(T);
    }
    TCustomMaskEdit::CMEnter();
}

void TCustomDateEdit::Reset()
{
    if (!Modified())
        return;
    TCustomMaskEdit::Reset();
    if (!FUseMyDate) {
        QueryDate();
        FMyDate = DateToMyDate(FValue);
        return;
    }
    TMyDate D;
    int Y = 0, M = 0, Dd = 0;
    DecodeDate(Date(), Y, M, Dd);
    // The current year settles the century of a two-digit year. Without a mask the text is in
    // display form, perhaps with a month name, and cannot be cut at the group positions.
    if (!IsMasked() || !EditTextToMyDate(EditText(), D, DateEditFormats(), Y))
        D = TMyDate();
    FMyDate = D;
    FValue = MyDateToDate(D);
}

// Stores as well as checks: success sets both fields, a date that cannot be read empties both and
// sends the cursor to the start. When the base check fails, the fields keep their values.
bool TCustomDateEdit::Validate(const QString& Value, int32_t& Pos)
{
    if (!TCustomMaskEdit::Validate(Value, Pos))
        return false;
    if (FUseMyDate) {
        TMyDate D;
        int Y = 0, M = 0, Dd = 0;
        DecodeDate(Date(), Y, M, Dd);
        if (!EditTextToMyDate(Value, D, DateEditFormats(), Y)) {
            FMyDate = TMyDate();
            FValue = 0;
            Pos = 0;
            return false;
        }
        FMyDate = D;
        FValue = MyDateToDate(D);
        return true;
    }
    TDateTime V = 0;
    if (!TryStrToDate(Value, V)) {
        FValue = 0;
        FMyDate = TMyDate();
        Pos = 0;
        return false;
    }
    FValue = V;
    FMyDate = DateToMyDate(V);
    return true;
}

void TCustomDateEdit::ValidateEdit()
{
    if (IsMasked() && Modified()) {
        // Blank or zero input clears the value without an error. When other input fails, the
        // return skips ShowValidated, which would otherwise replace the text.
        if (NoDateTyped(Text())) {
            FValue = 0;
            FMyDate = TMyDate();
        } else if (!CheckEdit(EditText())) {
            return;
        }
    }
    ShowValidated(FUseMyDate ? MyDateToEditText(FMyDate, FDateZero, DateEditFormats())
                             : DateToDisplayText(FValue, FDateZero),
                  DisplayText());
}

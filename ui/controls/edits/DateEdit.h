// The date edit, the formats and display texts the date, time and date-time edits share, and the
// packed partial date TMyDate (a whole date, a month of a year, or a year alone).
#pragma once

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/MaskEdit.h"

#include <cstdint>
#include <functional>

// ---------------------------------------------------------------- partial dates

struct TMyDate {
    uint8_t Tag = 0;   // day, 0 when none
    uint8_t Monat = 0; // month, 0 when none
    uint16_t Jahr = 0; // year

    // The four bytes as one number (day in the low byte); 0 is no date.
    int32_t Int() const { return int32_t(uint32_t(Tag) | uint32_t(Monat) << 8 | uint32_t(Jahr) << 16); }
    static TMyDate FromInt(int32_t Value)
    {
        const uint32_t V = uint32_t(Value);
        return TMyDate{uint8_t(V & 0xFF), uint8_t((V >> 8) & 0xFF), uint16_t(V >> 16)};
    }
    bool operator==(const TMyDate& O) const { return Int() == O.Int(); }
};

enum TDateZero : uint8_t { dzClear, dzBlanks, dzZeros };
enum TDateTimeZero : uint8_t { dtzClear, dtzBlanks, dtzZeros };
enum TNoTime : uint8_t { ntClear, ntBlanks, ntNoZeros };

// ---------------------------------------------------------------- formats

// The texts of the three edits, built from the regional settings (pattern letters: dd day, mm month,
// yy or yyyy year, hh hour, nn minute, ss second).
struct TDateEditFormats {
    QString DateFormat, DateBlanks, DateZeros, DateMask;
    QChar DateSep;
    // Start and length of the day, month and year groups in the date texts.
    int32_t DayPos = 0, DayLen = 2, MonthPos = 3, MonthLen = 2, YearPos = 6, YearLen = 4;
    QString TimeFormat, TimeBlanks, TimeZeros, TimeMask, TimeMaskNoSec;
    QString DateTimeFormat, DateTimeBlanks, DateTimeZeros, DateTimeMask;
    QString ShortDateFormat; // the regional short date format, for MyDateToText
};

TDateEditFormats BuildDateEditFormats(const TFormatSettings& Settings);
// The formats in force, built once from the program's settings.
const TDateEditFormats& DateEditFormats();
void SetDateEditFormats(const TDateEditFormats& Formats);

// ---------------------------------------------------------------- display texts

QString DateToDisplayText(TDateTime Value, TDateZero Zero);
QString TimeToDisplayText(TDateTime Value, bool ShowSeconds, TNoTime NoTime);
QString DateTimeToDisplayText(TDateTime Value, TDateTimeZero Zero);

TMyDate DateToMyDate(TDateTime Value);
TDateTime MyDateToDate(TMyDate D);
QString MyDateToText(TMyDate D, bool Short);
QString MyDateToText(TMyDate D, bool Short, const TDateEditFormats& Formats, const TFormatSettings& Settings);
// The edit form of a partial date (day and month with 2 digits, the year as wide as its group).
QString MyDateToEditText(TMyDate D, TDateZero Zero, const TDateEditFormats& Formats);
// Reads the edit form; false for a month above 12, a day beyond its month or a day without a month.
bool EditTextToMyDate(const QString& Text, TMyDate& D, const TDateEditFormats& Formats, int32_t CurrentYear);

// ---------------------------------------------------------------- the date and time edits' base

// What the date, time and date-time edits share: the alignment, the error event, and how a value is
// shown (in the mask while editing, as display text outside it). TSelf is the edit itself.
template <class TSelf>
class TDateMaskEdit : public TCustomMaskEdit {
public:
    using TErrorEvent = std::function<void(TSelf* Sender, const QString& Input, bool& DoReset)>;

    explicit TDateMaskEdit(QWidget* Parent) : TCustomMaskEdit(Parent) {}

    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value) { ApplyAlignment(Value); }
    void ApplyAlignment(TLeftRight Value)
    {
        if (Value == FAlignment)
            return;
        FAlignment = Value;
        setAlignment((Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }

    void ValidateError() override
    {
        if (!OnError) {
            TCustomMaskEdit::ValidateError();
            return;
        }
        bool DoReset = false;
        OnError(static_cast<TSelf*>(this), EditText(), DoReset);
        if (DoReset)
            Reset();
    }

    TErrorEvent OnError;

protected:
    // Shows T in the mask while editing, else as the plain text.
    void ShowText(const QString& T)
    {
        if (IsMasked())
            SetEditText(T);
        else
            SetText(T);
    }
    // True when the text holds no date: blank or zero.
    static bool NoDateTyped(const QString& T)
    {
        int32_t Zero = -1;
        return Trim(T).isEmpty() || (TryStrToInt(T, Zero) && Zero == 0);
    }
    // Validates Value; when it fails the focus stays, the cursor goes where the fault is and the error
    // is reported.
    bool CheckEdit(const QString& Value)
    {
        int32_t Pos = 0;
        if (Validate(Value, Pos))
            return true;
        KeepFocus();
        SetCursor(Pos);
        ValidateError();
        return false;
    }
    // The end of a validation: Enter inside the edit keeps the mask with EditForm in it, so what is typed
    // next is still checked; leaving drops the mask and shows Display.
    void ShowValidated(const QString& EditForm, const QString& Display)
    {
        if (this->hasFocus() && !InExit()) {
            SetEditText(EditForm);
            return;
        }
        SetEditMask(QString());
        SetText(Display);
    }

    TLeftRight FAlignment = taLeftJustify;
};

// ---------------------------------------------------------------- the date edit

class TCustomDateEdit;
using TDateEditError = TDateMaskEdit<TCustomDateEdit>::TErrorEvent;

class TCustomDateEdit : public TDateMaskEdit<TCustomDateEdit> {
public:
    explicit TCustomDateEdit(QWidget* Parent = nullptr);

    TDateTime Value() { return QueryDate(); }
    void SetValue(TDateTime X) { ApplyDate(X); }
    TDateTime QueryDate();
    void ApplyDate(TDateTime X);
    TDateTime DefaultDate() const { return FDefault; }
    void SetDefaultDate(TDateTime Value) { FDefault = Value; }
    TDateZero DateZero() const { return FDateZero; }
    void SetDateZero(TDateZero Value) { ApplyDateZero(Value); }
    void ApplyDateZero(TDateZero Value);
    bool UseMyDate() const { return FUseMyDate; }
    void SetUseMyDate(bool Value) { ApplyUseMyDate(Value); }
    void ApplyUseMyDate(bool Value);
    TMyDate MyDate() const { return QueryMyDate(); }
    void SetMyDate(TMyDate D) { ApplyMyDate(D); }
    TMyDate QueryMyDate() const { return FMyDate; }
    void ApplyMyDate(TMyDate D);
    // Restores the text from entry and the value it shows (a failed validation had cleared it).
    void Reset() override;
    bool Validate(const QString& Value, int32_t& Pos) override;
    void ValidateEdit() override;

protected:
    void CMEnter() override;
    // The display text of the stored value, as shown outside the focus.
    QString DisplayText() const;

    TDateZero FDateZero = dzZeros;
    TDateTime FDefault = 0;
    TMyDate FMyDate;
    bool FUseMyDate = false;
    TDateTime FValue = 0;
};

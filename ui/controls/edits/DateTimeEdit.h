// The date-time edit: a date with a time of day shown as text, edited in a mask on entry.
#pragma once

#include "ui/controls/edits/DateEdit.h"

class TCustomDateTimeEdit;
using TDateTimeEditError = TDateMaskEdit<TCustomDateTimeEdit>::TErrorEvent;

class TCustomDateTimeEdit : public TDateMaskEdit<TCustomDateTimeEdit> {
public:
    explicit TCustomDateTimeEdit(QWidget* Parent = nullptr);

    TDateTime Value() { return QueryDateTime(); }
    void SetValue(TDateTime X) { ApplyDateTime(X); }
    TDateTime QueryDateTime();
    void ApplyDateTime(TDateTime X);
    TDateTime DefaultDateTime() const { return FDefault; }
    void SetDefaultDateTime(TDateTime Value) { FDefault = Value; }
    TDateTimeZero DateTimeZero() const { return FDateTimeZero; }
    void SetDateTimeZero(TDateTimeZero Value) { ApplyDateTimeZero(Value); }
    void ApplyDateTimeZero(TDateTimeZero Value);

    // Restores the text from entry and the value it shows (a failed validation had cleared it).
    void Reset() override;
    bool Validate(const QString& Value, int32_t& Pos) override;
    void ValidateEdit() override;

protected:
    void CMEnter() override;
    QString DisplayText() const { return DateTimeToDisplayText(FValue, FDateTimeZero); }

    TDateTimeZero FDateTimeZero = dtzZeros;
    TDateTime FDefault = 0;
    TDateTime FValue = 0;
};

// The date-time edit: a date with a time of day shown as text, edited in a mask on entry.
#pragma once

#include "ui/controls/edits/DateEdit.h"

class TCustomDateTimeEdit;
using TDateTimeEditError = std::function<void(TCustomDateTimeEdit* Sender, const QString& Input, bool& DoReset)>;

class TCustomDateTimeEdit : public TCustomMaskEdit {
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
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value) { ApplyAlignment(Value); }
    void ApplyAlignment(TLeftRight Value);

    // Restores the text from entry and the value it shows (a failed validation had cleared it).
    void Reset() override;
    bool Validate(const QString& Value, int32_t& Pos) override;
    void ValidateError() override;
    void ValidateEdit() override;

    TDateTimeEditError OnError;

protected:
    void CMEnter() override;
    QString DisplayText() const { return DateTimeToDisplayText(FValue, FDateTimeZero); }

    TLeftRight FAlignment = lrLeftJustify;
    TDateTimeZero FDateTimeZero = dtzZeros;
    TDateTime FDefault = 0;
    TDateTime FValue = 0;
};

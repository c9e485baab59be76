// The time edit: a time of day (negative for no time) shown as text, edited in a mask on entry.
#pragma once

#include "ui/controls/edits/DateEdit.h"

class TCustomTimeEdit;
using TTimeEditError = TDateMaskEdit<TCustomTimeEdit>::TErrorEvent;

class TCustomTimeEdit : public TDateMaskEdit<TCustomTimeEdit> {
public:
    explicit TCustomTimeEdit(QWidget* Parent = nullptr);

    TDateTime Value() { return QueryTime(); }
    void SetValue(TDateTime X) { ApplyTime(X); }
    TDateTime QueryTime();
    void ApplyTime(TDateTime X);
    TDateTime DefaultTime() const { return FDefault; }
    void SetDefaultTime(TDateTime Value) { FDefault = Value; }
    TNoTime NoTime() const { return FNoTime; }
    void SetNoTime(TNoTime Value) { ApplyNoTime(Value); }
    void ApplyNoTime(TNoTime Value);
    bool ShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value) { ApplyShowSeconds(Value); }
    void ApplyShowSeconds(bool Value);

    // Restores the text from entry and the value it shows (a failed validation had cleared it).
    void Reset() override;
    bool Validate(const QString& Value, int32_t& Pos) override;
    void ValidateEdit() override;

protected:
    void CMEnter() override;
    QString DisplayText() const { return TimeToDisplayText(FValue, FShowSeconds, FNoTime); }

    TNoTime FNoTime = ntBlanks;
    TDateTime FDefault = -1;
    bool FShowSeconds = false;
    TDateTime FValue = -1;
};

/*
 * Runs the date-time edit around one value, FValue, with 0 for no date. On entry CMEnter fills the
 * mask with that value, the default or zeros; ValidateEdit passes changed text to Validate, which
 * stores what it can parse, and the display text is then shown with or without the mask.
 * QueryDateTime parses the shown text again and overwrites FValue.
 */
#include "ui/controls/edits/DateTimeEdit.h"

TCustomDateTimeEdit::TCustomDateTimeEdit(QWidget* Parent) : TDateMaskEdit(Parent)
{
    resize(130, 21);
    SetText(DisplayText());
}

TDateTime TCustomDateTimeEdit::QueryDateTime()
{
    TDateTime V = 0;
    if (!TryStrToDateTime(IsMasked() ? EditText() : Text(), V))
        V = 0;
    FValue = V;
    return V;
}

void TCustomDateTimeEdit::ApplyDateTime(TDateTime X)
{
    if (X == FValue)
        return;
    FValue = X;
    ShowText(DisplayText());
}

void TCustomDateTimeEdit::ApplyDateTimeZero(TDateTimeZero Value)
{
    if (Value == FDateTimeZero)
        return;
    FDateTimeZero = Value;
    if (FValue == 0 && !IsMasked())
        SetText(DisplayText());
}

void TCustomDateTimeEdit::CMEnter()
{
    if (!(FMaskState & msReEnter)) {
        const TDateEditFormats& F = DateEditFormats();
        SetEditMask(F.DateTimeMask);
        SetEditText(FValue != 0         ? DisplayText()
                        : FDefault != 0 ? DateTimeToDisplayText(FDefault, FDateTimeZero)
                                        : F.DateTimeZeros);
    }
    TCustomMaskEdit::CMEnter();
}

void TCustomDateTimeEdit::Reset()
{
    if (!Modified())
        return;
    // The base must restore the text first, as QueryDateTime parses what is shown.
    TCustomMaskEdit::Reset();
    QueryDateTime();
}

bool TCustomDateTimeEdit::Validate(const QString& Value, int32_t& Pos)
{
    if (!TCustomMaskEdit::Validate(Value, Pos))
        return false;
    TDateTime V = 0;
    // Text that is no date and time empties FValue and sends the cursor to the start.
    if (!TryStrToDateTime(Value, V)) {
        FValue = 0;
        Pos = 0;
        return false;
    }
    FValue = V;
    return true;
}

void TCustomDateTimeEdit::ValidateEdit()
{
    if (IsMasked() && Modified()) {
        if (NoDateTyped(Text()))
            FValue = 0;
        else if (!CheckEdit(EditText()))
            return;
    }
    ShowValidated(DisplayText(), DisplayText());
}

#include "ui/controls/edits/DateTimeEdit.h"

TCustomDateTimeEdit::TCustomDateTimeEdit(QWidget* Parent) : TCustomMaskEdit(Parent)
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
    if (IsMasked())
        SetEditText(DisplayText());
    else
        SetText(DisplayText());
}

void TCustomDateTimeEdit::ApplyDateTimeZero(TDateTimeZero Value)
{
    if (Value == FDateTimeZero)
        return;
    FDateTimeZero = Value;
    if (FValue == 0 && !IsMasked())
        SetText(DisplayText());
}

void TCustomDateTimeEdit::ApplyAlignment(TLeftRight Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    setAlignment(DateEditing::QtAlignment(Value));
}

void TCustomDateTimeEdit::CMEnter()
{
    if (!(FMaskState & msReEnter)) {
        const TDateEditFormats& F = DateEditFormats();
        SetEditMask(F.DateTimeMask);
        SetEditText(FValue != 0     ? DisplayText()
                    : FDefault != 0 ? DateTimeToDisplayText(FDefault, FDateTimeZero)
                                    : F.DateTimeZeros);
    }
    TCustomMaskEdit::CMEnter();
}

void TCustomDateTimeEdit::Reset()
{
    if (!Modified())
        return;
    TCustomMaskEdit::Reset();
    QueryDateTime();
}

bool TCustomDateTimeEdit::Validate(const QString& Value, int32_t& Pos)
{
    if (!TCustomMaskEdit::Validate(Value, Pos))
        return false;
    TDateTime V = 0;
    if (!TryStrToDateTime(Value, V)) {
        FValue = 0;
        Pos = 0;
        return false;
    }
    FValue = V;
    return true;
}

void TCustomDateTimeEdit::ValidateError()
{
    if (!OnError) {
        TCustomMaskEdit::ValidateError();
        return;
    }
    bool DoReset = false;
    OnError(this, EditText(), DoReset);
    if (DoReset)
        Reset();
}

void TCustomDateTimeEdit::ValidateEdit()
{
    if (IsMasked() && Modified()) {
        const QString T = Text();
        int32_t Zero = -1;
        if (Trim(T).isEmpty() || (TryStrToInt(T, Zero) && Zero == 0))
            FValue = 0;
        else {
            int32_t Pos = 0;
            if (!Validate(EditText(), Pos)) {
                KeepFocus();
                SetCursor(Pos);
                ValidateError();
                return;
            }
        }
    }
    // Enter inside the edit keeps the mask: what is typed next is still checked.
    if (hasFocus() && !InExit()) {
        SetEditText(DisplayText());
        return;
    }
    SetEditMask(QString());
    SetText(DisplayText());
}

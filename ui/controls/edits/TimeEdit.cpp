/*
 * Holds a time of day in FValue, negative for none, and carries it between display text and a
 * masked edit. CMEnter sets the mask and fills it, Validate parses the typed text into FValue, and
 * ValidateEdit fills up blanks, has the text checked and shows the result.
 */
#include "ui/controls/edits/TimeEdit.h"

TCustomTimeEdit::TCustomTimeEdit(QWidget* Parent) : TDateMaskEdit(Parent)
{
    resize(65, 21);
    SetText(DisplayText());
}

// Not a plain getter: it parses the current text again and overwrites FValue, with -1 when the
// text is no time.
TDateTime TCustomTimeEdit::QueryTime()
{
    TDateTime V = -1;
    if (!TryStrToTime(IsMasked() ? EditText() : Text(), V))
        V = -1;
    FValue = V;
    return V;
}

void TCustomTimeEdit::ApplyTime(TDateTime X)
{
    if (X == FValue)
        return;
    FValue = X;
    ShowText(DisplayText());
}

void TCustomTimeEdit::ApplyNoTime(TNoTime Value)
{
    if (Value == FNoTime)
        return;
    FNoTime = Value;
    // With a time set the text does not depend on FNoTime, and a masked text is left alone.
    if (FValue < 0 && !IsMasked())
        SetText(DisplayText());
}

void TCustomTimeEdit::ApplyShowSeconds(bool Value)
{
    FShowSeconds = Value;
    update();
}

void TCustomTimeEdit::CMEnter()
{
    // The mask is set before the text that has to fit it. The current value comes first, then the
    // default, then blanks; the default is only shown here and not stored in FValue.
    if (!(FMaskState & msReEnter)) {
        const TDateEditFormats& F = DateEditFormats();
        SetEditMask(FShowSeconds ? F.TimeMask : F.TimeMaskNoSec);
        QString T;
        if (FValue >= 0)
            T = DisplayText();
        else if (FDefault >= 0)
            T = TimeToDisplayText(FDefault, FShowSeconds, FNoTime);
        if (T.isEmpty())
            T = FShowSeconds ? F.TimeBlanks : F.TimeBlanks.left(5);
        SetEditText(T);
    }
    TCustomMaskEdit::CMEnter();
}

void TCustomTimeEdit::Reset()
{
    if (!Modified())
        return;
    TCustomMaskEdit::Reset();
    QueryTime();
}

bool TCustomTimeEdit::Validate(const QString& Value, int32_t& Pos)
{
    if (!TCustomMaskEdit::Validate(Value, Pos))
        return false;
    TDateTime V = -1;
    if (!TryStrToTime(Value, V)) {
        // Text that is no time also discards the earlier value; Reset gets it back from the
        // restored text.
        FValue = -1;
        Pos = 0;
        return false;
    }
    FValue = V;
    return true;
}

void TCustomTimeEdit::ValidateEdit()
{
    if (IsMasked() && Modified()) {
        QString T = Text();
        // Without its separators and spaces an unfilled mask is empty, which means no time and not
        // an error.
        T.remove(QLatin1Char(':'));
        T.remove(FormatSettings().TimeSeparator);
        if (Trim(T).isEmpty())
            FValue = -1;
        else {
            // Blank positions count as zeros: "1_:3_" is 10:30.
            QString E = EditText();
            E.replace(Mask().Blank(), QLatin1Char('0'));
            if (!CheckEdit(E))
                return;
        }
    }
    ShowValidated(DisplayText(), DisplayText());
}

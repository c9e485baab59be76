/*
 * Runs a single-line edit in one of two modes, and most methods branch on IsMasked() first: under
 * an edit mask the base class does the work, otherwise MaskTypeAccepts judges the input code point
 * by code point. In class mode the first FMinLength positions form a template, padded with
 * FMaskBlank, which typing overwrites and deleting restores. User edits take State(), change the
 * copy, hand it to UserEdit and then let CheckCursor settle the caret. QueryText strips the
 * placeholders again, so callers see only what was entered. On leaving, CMExit either completes
 * the text or validates it, unless the focus goes to the Cancel button.
 */
#include "ui/controls/edits/MyExtMaskEdit.h"

#include "platform/rtl/SysUtils.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QGuiApplication>

namespace {
bool IsAsciiLetter(char32_t C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsAsciiDigit(char32_t C) { return C >= '0' && C <= '9'; }
// Besides control codes this turns down format characters such as the zero-width joiner U+200D,
// unassigned code points and single surrogate halves.
bool IsControl(char32_t C)
{
    const QChar::Category Cat = QChar::category(C);
    return C < 0x20 || Cat == QChar::Other_Control || Cat == QChar::Other_Surrogate ||
        Cat == QChar::Other_NotAssigned || Cat == QChar::Other_Format;
}
// Upper and lower case of a single code point (a conversion that needs more than one is left out).
char32_t Upper(char32_t C) { return QChar::toUpper(C); }
char32_t Lower(char32_t C) { return QChar::toLower(C); }

QString FromCodePoint(char32_t C) { return QString::fromUcs4(&C, 1); }
} // namespace

// The tests run in a fixed order: control characters and the placeholder are refused first, then a
// space may pass, and only then does the class decide. The placeholder is refused even by
// mtAlleZeichen, because an entered one could not be told from an unfilled position. Out is
// written on refusal too, so it counts only when the result is true.
bool MaskTypeAccepts(TMyExtMaskType Type, char32_t C, bool BlanksAllowed, char32_t& Out)
{
    Out = C;
    if (IsControl(C) || C == DefaultMaskBlank)
        return false;
    if (C == ' ' && (BlanksAllowed || Type == mtAlleZeichen || Type == mtMaske))
        return true;
    switch (Type) {
    case mtAlleZeichen:
    case mtMaske: return QChar::isPrint(C);
    case mtAlphaNum: return QChar::isLetter(C) || QChar::isDigit(C);
    case mtBuchstaben: return QChar::isLetter(C);
    // The converting classes test the character as typed, so both cases are taken: 'ä' passes and
    // becomes 'Ä'. 'ß' has no single upper-case code point in this conversion and passes
    // unchanged.
    case mtGrossBst: Out = Upper(C); return QChar::isLetter(C);
    case mtKleinBst: Out = Lower(C); return QChar::isLetter(C);
    case mtAlphabet: return IsAsciiLetter(C);
    case mtAlphabetGross: Out = Upper(C); return IsAsciiLetter(C);
    case mtAlphabetKlein: Out = Lower(C); return IsAsciiLetter(C);
    case mtZiffern: return QChar::isDigit(C);
    // Hexadecimal input ends up in lower case: 'F' becomes 'f', while 'g' is refused.
    case mtHexaDezimal: Out = Lower(C); return IsAsciiDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
    }
    return false;
}

QString MaskTypeHint(TMyExtMaskType Type, bool BlanksAllowed)
{
    QString H;
    switch (Type) {
    // These two return at once, without the suffix, since they take a space whether or not blanks
    // are allowed.
    case mtAlleZeichen:
    case mtMaske: return QStringLiteral("Alle Zeichen");
    case mtAlphaNum: H = QStringLiteral("Nur Buchstaben oder Ziffern"); break;
    case mtBuchstaben: H = QStringLiteral("Nur Buchstaben"); break;
    case mtGrossBst: H = QStringLiteral("Nur Großbuchstaben"); break;
    case mtKleinBst: H = QStringLiteral("Nur Kleinbuchstaben"); break;
    case mtAlphabet: H = QStringLiteral("Nur \"A\" bis \"Z\" oder \"a\" bis \"z\""); break;
    case mtAlphabetGross: H = QStringLiteral("Nur \"A\" bis \"Z\""); break;
    case mtAlphabetKlein: H = QStringLiteral("Nur \"a\" bis \"z\""); break;
    case mtZiffern: H = QStringLiteral("Nur Ziffern"); break;
    case mtHexaDezimal: H = QStringLiteral("Nur \"0\" bis \"9\" und \"A\" bis \"F\""); break;
    }
    return BlanksAllowed ? H + QStringLiteral(" oder Leerzeichen") : H;
}

// Each class gets a character that it accepts unchanged, so text completed in CMExit still fits
// the class.
QChar MaskTypeFillChar(TMyExtMaskType Type)
{
    switch (Type) {
    case mtAlphaNum:
    case mtBuchstaben:
    case mtGrossBst:
    case mtAlphabet:
    case mtAlphabetGross: return QLatin1Char('A');
    case mtKleinBst:
    case mtAlphabetKlein: return QLatin1Char('a');
    case mtZiffern:
    case mtHexaDezimal: return QLatin1Char('0');
    default: return QLatin1Char(' ');
    }
}

// ---------------------------------------------------------------- the edit

TMyExtMaskEdit::TMyExtMaskEdit(QWidget* Parent) : TCustomMaskEdit(Parent, TMaskDialect::Extended) {}

// Pads on the right only and never shortens: with FMinLength 5, "12" gains three placeholders,
// while "123456" comes back as it is.
QString TMyExtMaskEdit::PadToMinLength(QString S) const
{
    if (S.size() < FMinLength)
        S += QString(FMinLength - S.size(), FMaskBlank);
    return S;
}

TMaskedText TMyExtMaskEdit::QueryText() const
{
    if (IsMasked())
        return TCustomMaskEdit::Text();
    // Placeholders are removed wherever they stand, so two digits with an unfilled position
    // between them close up in the result.
    QString T = text();
    T.remove(FMaskBlank);
    return T;
}

void TMyExtMaskEdit::ApplyText(const TMaskedText& Value)
{
    if (IsMasked()) {
        TCustomMaskEdit::SetText(Value);
        return;
    }
    // Text set here does not pass through MaskTypeAccepts; the template is filled up only if a
    // maximum length is set.
    SetEditText(FMaxLength > 0 ? PadToMinLength(Value) : Value);
}

void TMyExtMaskEdit::ApplyEditMask(const QString& Value)
{
    if (Value == FEditMask)
        return;
    // Text and mode must be read before FEditMask changes, because QueryText and IsMasked both
    // depend on it.
    const QString Old = QueryText();
    const int32_t Caret = SelStart();
    const bool WasMasked = IsMasked();
    FEditMask = Value;
    RebuildMask();
    // Both values come from the rebuilt mask and have to be in place before ApplyText writes the
    // old text back.
    FMaxChars = FMask.Count();
    FMaskBlank = FMask.Blank();
    FMaskState.setFlag(msMasked, !FEditMask.isEmpty());
    // Outside mtMaske the mask has no say over the length. Within it, an emptied mask brings
    // FMaxLength back.
    if (FMaskType == mtMaske)
        TCustomEditBase::SetMaxLength(IsMasked() ? FMaxChars : FMaxLength);
    // If no mask applied before and none applies now, the text is not touched.
    if (IsMasked() || WasMasked)
        ApplyText(Old);
    if (hasFocus())
        SetCursor(Caret);
}

void TMyExtMaskEdit::ApplyMaskType(TMyExtMaskType Value)
{
    if (Value == FMaskType)
        return;
    // The old text is read while FMaskType still has its old value; after the assignment QueryText
    // would follow the new mode.
    const bool WasMasked = IsMasked();
    const QString Old = WasMasked ? QueryText() : text();
    FMaskType = Value;
    if (IsMasked()) {
        FMaskBlank = FMask.Blank();
        TCustomEditBase::SetMaxLength(FMaxChars);
        QString V = Old;
        // Placeholders left from class mode are taken out, so that they do not enter the mask as
        // if they were typed characters.
        V.remove(QChar(DefaultMaskBlank));
        TCustomMaskEdit::SetText(V);
    } else {
        QString S = Old;
        // The cut comes before the filter, so nothing from behind the limit moves up: with
        // FMaxLength 4, "ab12cd" switched to mtZiffern is cut to "ab12" and leaves "12".
        if (FMaxLength > 0)
            S = S.left(FMaxLength);
        TCustomEditBase::SetMaxLength(FMaxLength);
        // Only what the new class takes remains, converted as it converts.
        QString Kept;
        const QList<uint> Points = S.toUcs4();
        for (const uint P : Points) {
            char32_t Out = 0;
            if (MaskTypeAccepts(Value, P, FBlanksAllowed, Out))
                Kept += FromCodePoint(Out);
        }
        // A mask may have brought its own placeholder; the default has to be back before
        // PadToMinLength uses it.
        FMaskBlank = QChar(DefaultMaskBlank);
        SetEditText(PadToMinLength(Kept));
    }
    update();
}

int32_t TMyExtMaskEdit::QueryMaxLength() const { return IsMasked() ? FMaxChars : FMaxLength; }

void TMyExtMaskEdit::ApplyMaxLength(int32_t Value)
{
    // Zero and negative values mean that no limit is set. The value is kept while a mask imposes
    // FMaxChars and applies again once the mask is gone.
    FMaxLength = qMax(0, Value);
    TCustomEditBase::SetMaxLength(IsMasked() ? FMaxChars : FMaxLength);
}

void TMyExtMaskEdit::ApplyMinLength(int32_t Value)
{
    Value = qMax(0, Value);
    if (Value == FMinLength)
        return;
    FMinLength = Value;
    // Under a mask the value is only stored; ApplyMaskType pads with it when the edit returns to a
    // character class.
    if (IsMasked())
        return;
    QString S = text().left(Value);
    S.replace(QLatin1Char(' '), FMaskBlank);
    SetEditText(PadToMinLength(S));
}

bool TMyExtMaskEdit::IsEmpty() const
{
    if (IsMasked())
        return FMask.IsBlank(text());
    return Trim(QueryText()).isEmpty();
}

// Pos is written only when a character is refused, and it counts a surrogate pair as one. A text
// that is merely too short returns false with Pos as the caller set it.
bool TMyExtMaskEdit::Validate(const QString& Value, int32_t& Pos)
{
    if (IsMasked())
        return TCustomMaskEdit::Validate(Value, Pos);
    int32_t Index = 0;
    for (qsizetype I = 0; I < Value.size(); ++I, ++Index) {
        char32_t C = Value.at(I).unicode();
        if (Value.at(I).isHighSurrogate() && I + 1 < Value.size() && Value.at(I + 1).isLowSurrogate()) {
            C = QChar::surrogateToUcs4(Value.at(I), Value.at(I + 1));
            ++I;
        }
        // With blanks allowed an unfilled position counts as a space and passes; otherwise the
        // default placeholder is refused like any character outside the class.
        if (C == FMaskBlank.unicode() && FBlanksAllowed)
            C = ' ';
        char32_t Out = 0;
        if (!MaskTypeAccepts(FMaskType, C, FBlanksAllowed, Out)) {
            Pos = Index;
            MessageBeep(MB_OK);
            return false;
        }
    }
    // The minimum length matters only without blanks: with FMinLength 5, "123" fails, but passes
    // when blanks are allowed.
    if (FBlanksAllowed)
        return true;
    return Value.size() >= FMinLength;
}

void TMyExtMaskEdit::ValidateEdit()
{
    int32_t Pos = 0;
    // Text the user has not modified is not checked, so a value set by the program does not hold
    // the focus.
    if (!Modified() || Validate(EditText(), Pos))
        return;
    // The focus is kept before the caret is placed and the error reported. OnError receives a
    // position counted from 1 and replaces ValidateError.
    KeepFocus();
    if (IsMasked())
        SetCursor(Pos);
    else {
        setCursorPosition(qBound(0, Pos, int32_t(text().size())));
        CheckCursor();
    }
    if (OnError)
        OnError(this, Pos + 1);
    else
        ValidateError();
}

void TMyExtMaskEdit::CMEnter()
{
    if (IsMasked() && !FDesigning) {
        TCustomMaskEdit::CMEnter();
        return;
    }
    TCustomEditBase::CMEnter();
    ReportHint();
}

void TMyExtMaskEdit::CMExit()
{
    // The empty hint goes out before any early return, so the display is cleared even when the
    // field is left for Cancel.
    if (OnShowAllowed)
        OnShowAllowed(this, QString());
    if (FCancelButton && ActiveControlOf(this) == FCancelButton) {
        // The form tells from the button which field was left for Cancel: no check, no exit event.
        if (vcl_detail::TControlState* S = vcl_detail::StateOf(FCancelButton))
            S->Tag = intptr_t(this);
        FCancelButton->setProperty("Tag", QVariant::fromValue<qintptr>(qintptr(this)));
        return;
    }
    // The ways to finish exclude each other: OnComplete takes precedence over FAutoComplete, and
    // only without both does ValidateEdit run. An empty field skips them all if FEmptyAllowed is
    // set.
    if (!FDesigning && !(FEmptyAllowed && IsEmpty())) {
        if (OnComplete) {
            int32_t Pos = 0;
            // The handler is called only for text that fails the check. What it leaves in T is
            // taken over, under a mask after FMask.Conform, and not validated a second time.
            if (!Validate(EditText(), Pos)) {
                QString T = EditText();
                OnComplete(this, Pos, T);
                TMaskEditState S = State();
                S.Text = IsMasked() ? FMask.Conform(T) : T;
                UserEdit(S);
            }
        } else if (FAutoComplete) {
            TMaskEditState S = State();
            if (IsMasked())
                S.Text = FMask.Complete(S.Text);
            else
                S.Text.replace(FMaskBlank, FBlanksAllowed ? QLatin1Char(' ') : MaskTypeFillChar(FMaskType));
            UserEdit(S);
        } else {
            ValidateEdit();
            CheckCursor();
        }
    }
    TCustomEditBase::CMExit();
}

void TMyExtMaskEdit::CheckCursor()
{
    if (IsMasked()) {
        TCustomMaskEdit::CheckCursor();
        return;
    }
    // ApplyState can lead back here while it moves the caret; the flag ends such a nested call at
    // once.
    if (FSettingCursor)
        return;
    TMaskEditState S = State();
    // A selection of two or more characters belongs to the user and stays. With FMinLength 5 and a
    // filled template, a caret at 2 selects one character, while a caret at 5 selects none.
    if (S.SelLength <= 1) {
        const int32_t N = int32_t(S.Text.size());
        S.SelStart = qBound(0, S.SelStart, N);
        // Inside the template the character at the caret is selected, so that typing overwrites it.
        S.SelLength = S.SelStart < FMinLength && S.SelStart < N ? 1 : 0;
        // A surrogate pair is selected whole, so overwriting cannot leave half of it behind.
        if (S.SelLength == 1 && S.Text.at(S.SelStart).isHighSurrogate() && S.SelStart + 1 < N)
            S.SelLength = 2;
    }
    FSettingCursor = true;
    ApplyState(S);
    FSettingCursor = false;
}

void TMyExtMaskEdit::CaretPlaced() { ReportHint(); }

void TMyExtMaskEdit::ReportHint()
{
    if (!OnShowAllowed)
        return;
    if (IsMasked()) {
        const int32_t P = SelStart();
        // At a position that takes no input the handler is not called, so it keeps the hint it
        // received last.
        if (FMask.IsInput(P))
            OnShowAllowed(this, FMask.Hint(P));
        return;
    }
    OnShowAllowed(this, MaskTypeHint(FMaskType, FBlanksAllowed));
}

void TMyExtMaskEdit::ClassDelete(bool Backspace)
{
    TMaskEditState S = State();
    // Works from the end backwards, because each removal shifts the characters behind it. With
    // FMinLength 3 and "12345", clearing four from index 1 removes indexes 4 and 3 and turns 2 and
    // 1 into placeholders, so "1" and two placeholders remain.
    auto ClearAt = [this](QString& T, int32_t I, int32_t Count) {
        // Inside the template a position becomes a placeholder, beyond it the character goes.
        for (int32_t K = I + Count - 1; K >= I; --K) {
            if (K < 0 || K >= T.size())
                continue;
            if (K < FMinLength)
                T[K] = FMaskBlank;
            else
                T.remove(K, 1);
        }
    };
    // A selection of one is what CheckCursor sets to mark the caret, so it is handled as a caret:
    // Backspace then clears the character before it, not the selected one.
    if (S.SelLength > 1) {
        ClearAt(S.Text, S.SelStart, S.SelLength);
        S.SelLength = 0;
    } else {
        int32_t P = S.SelStart;
        if (Backspace) {
            if (P <= 0)
                return;
            --P;
            // Stepping back onto the second half of a surrogate pair moves on to its first half,
            // so that both are cleared together.
            if (P > 0 && S.Text.at(P).isLowSurrogate() && S.Text.at(P - 1).isHighSurrogate())
                --P;
        }
        const int32_t Count =
            P + 1 < S.Text.size() && S.Text.at(P).isHighSurrogate() && S.Text.at(P + 1).isLowSurrogate() ? 2 : 1;
        ClearAt(S.Text, P, Count);
        S.SelStart = P;
        S.SelLength = 0;
    }
    UserEdit(S);
    CheckCursor();
}

// Expects characters that have already been filtered and converted. Input that would exceed the
// limit is refused as a whole with a beep, not cut.
void TMyExtMaskEdit::ClassInsert(const QString& Chars)
{
    TMaskEditState S = State();
    QString T = S.Text;
    T.replace(S.SelStart, S.SelLength, Chars);
    const int32_t Limit = FMaxLength > 0 ? FMaxLength : 32767;
    if (T.size() > Limit) {
        // A full template: typing into its last placeholder still overwrites.
        MessageBeep(MB_OK);
        return;
    }
    // A character typed over a selection inside the template keeps the template's width.
    S.Text = FMaxLength > 0 ? PadToMinLength(T) : T;
    // Advances by UTF-16 units, so the caret ends up behind both halves of a surrogate pair.
    S.SelStart += int32_t(Chars.size());
    S.SelLength = 0;
    UserEdit(S);
    CheckCursor();
}

void TMyExtMaskEdit::StepCaret(bool Left)
{
    if (IsMasked()) {
        TCustomMaskEdit::StepCaret(Left);
        return;
    }
    SetCursor(qBound(0, SelStart() + (Left ? -1 : 1), int32_t(text().size())));
}

int32_t TMyExtMaskEdit::EndPosition(bool Selecting) const
{
    // Without a mask End goes to the end of the text.
    return IsMasked() ? TCustomMaskEdit::EndPosition(Selecting) : int32_t(text().size());
}

void TMyExtMaskEdit::DeleteKey(bool Backspace)
{
    if (IsMasked())
        TCustomMaskEdit::DeleteKey(Backspace);
    else
        ClassDelete(Backspace);
}

void TMyExtMaskEdit::KeyPress(QChar& Key)
{
    // The base class goes first and may use up the key; a null key then ends the handling here.
    TCustomMaskEdit::KeyPress(Key);
    if (IsMasked() || Key.isNull() || IsClipboardKey(Key) || SettleControlKey(Key))
        return;
    // A character beyond the basic plane is judged whole.
    const char32_t C = KeyPressChar(Key);
    char32_t Out = 0;
    if (C != 0 && MaskTypeAccepts(FMaskType, C, FBlanksAllowed, Out))
        ClassInsert(FromCodePoint(Out));
    else
        MessageBeep(MB_OK);
    // The key is cleared in either case: ClassInsert has already placed an accepted character, and
    // a refused one must not reach the edit.
    Key = QChar();
}

void TMyExtMaskEdit::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomMaskEdit::MouseUp(Button, Shift, X, Y);
    if (!IsMasked() && Button == mbLeft && SelLength() <= 1)
        CheckCursor();
}

void TMyExtMaskEdit::WMPaste()
{
    if (IsMasked()) {
        TCustomMaskEdit::PasteFromClipboard();
        return;
    }
    if (isReadOnly() || FMaskType == mtAlleZeichen) {
        TCustomEditBase::PasteFromClipboard();
        return;
    }
    // The clipboard exists only with a GUI application, so without one nothing is pasted.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QString Clip = QGuiApplication::clipboard()->text();
    // Only as much of the clipboard as the edit can hold is looked at.
    const int32_t Limit = FMaxLength > 0 ? FMaxLength : 32767;
    QString Filtered;
    // A code point takes at most two UTF-16 units, so a limit of 10 means reading up to 20 units.
    const QList<uint> Points = Clip.left(qMin<qsizetype>(Clip.size(), qsizetype(Limit) * 2)).toUcs4();
    for (const uint P : Points) {
        char32_t Out = 0;
        if (MaskTypeAccepts(FMaskType, P, FBlanksAllowed, Out))
            Filtered += FromCodePoint(Out);
        else if (FMaxLength > 0)
            Filtered += FMaskBlank;
    }
    TMaskEditState S = State();
    S.Text.replace(S.SelStart, S.SelLength, Filtered);
    S.SelStart += int32_t(Filtered.size());
    S.SelLength = 0;
    // Unlike typing, an overlong paste is cut at the end. The caret is therefore limited to the
    // final length further down.
    if (S.Text.size() > Limit)
        S.Text.truncate(Limit);
    if (FMaxLength > 0)
        S.Text = PadToMinLength(S.Text);
    S.SelStart = qMin(S.SelStart, int32_t(S.Text.size()));
    UserEdit(S);
    CheckCursor();
}

void TMyExtMaskEdit::dragEnterEvent(QDragEnterEvent* Event)
{
    if (FMaskType != mtAlleZeichen) {
        Event->ignore();
        return;
    }
    TCustomMaskEdit::dragEnterEvent(Event);
}

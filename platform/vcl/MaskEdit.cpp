/*
 * Puts the mask engine behind a line edit. Editing steps take a snapshot of text and selection
 * with State, let a MaskEditing function change it, and write it back through UserEdit, or through
 * ApplyState when only the caret moves. Without a mask, most calls fall through to the base edit.
 * FOldValue holds the text that Reset returns to, and the msReEnter flag keeps it from being
 * overwritten when a refused exit brings the focus back. Leaving the field or pressing Enter
 * validates a modified text and raises if a required slot is empty.
 */
#include "platform/vcl/MaskEdit.h"
#include "platform/vcl/EditMenu.h"

#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>

namespace {
QChar GDefaultBlank(DefaultMaskBlank);

// The cast gives null when there is no application object or only a console one; clipboard work is
// then skipped.
bool HasGuiClipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

QChar DefaultBlank() { return GDefaultBlank; }
// Only masks built afterwards take the new blank; an existing edit keeps its own until RebuildMask
// runs.
void SetDefaultBlank(QChar Blank) { GDefaultBlank = Blank; }

TCustomMaskEdit::TCustomMaskEdit(QWidget* Parent, TMaskDialect Dialect) : TCustomEditBase(Parent), FDialect(Dialect)
{
    RebuildMask();
}

void TCustomMaskEdit::RebuildMask()
{
    // Blank and separators are read at this moment, so later changes to the format settings do not
    // reach a mask already built.
    FMask =
        TEditMask(FEditMask, FDialect, DefaultBlank(), FormatSettings().DateSeparator, FormatSettings().TimeSeparator);
}

void TCustomMaskEdit::SetEditMask(const QString& Value)
{
    if (Value == FEditMask)
        return;
    // The value must be read before the mask is replaced, because Text strips the literals by the
    // old mask.
    const QString OldText = Text();
    const int32_t Caret = SelStart();
    const bool WasMasked = IsMasked();
    FEditMask = Value;
    RebuildMask();
    if (IsMasked()) {
        FMaskState |= msMasked;
        SetMaxLength(FMask.Count());
    } else {
        FMaskState &= ~TMaskedStates(msMasked);
        // The length limit is lifted only if a mask had set it; a limit on an edit that was never
        // masked stays.
        if (WasMasked)
            SetMaxLength(0);
    }
    SetText(OldText);
    // SetText has just moved the caret to the first input slot, so a focused edit gets its former
    // position back.
    if (hasFocus())
        SetCursor(Caret);
}

TMaskedText TCustomMaskEdit::Text() const
{
    if (!IsMasked())
        return text();
    return FMask.ExtractText(text());
}

void TCustomMaskEdit::SetText(const TMaskedText& Value)
{
    if (!IsMasked()) {
        SetEditText(Value);
        return;
    }
    // The save flag decides here, as it does in ExtractText, whether the value carries its
    // literals, so what Text returns can be set again.
    const QString E = FMask.FormatText(Value, FMask.SaveLiterals());
    // Only at design time is a value with an empty required slot refused, and msDBSetText lifts
    // even that; at run time the check waits for ValidateEdit.
    if (FDesigning && !(FMaskState & msDBSetText) && FMask.Validate(E) >= 0)
        throw EDBEditError(QString::fromUtf8(MaskMsg::SMaskErr));
    SetEditText(E);
}

void TCustomMaskEdit::SetEditText(const QString& Value)
{
    const QString V = IsMasked() ? FMask.Conform(Value) : Value;
    if (V != text())
        setText(V);
    // Taken from the edit after conforming, so Reset restores a text that already has the mask's
    // shape.
    FOldValue = text();
    FModified = false;
    setModified(false);
    // Text set by code puts the caret on the first input position.
    if (IsMasked())
        SetCursor(0);
    else {
        setCursorPosition(0);
        CheckCursor();
    }
}

TMaskEditState TCustomMaskEdit::State() const { return TMaskEditState{text(), SelStart(), SelLength()}; }

void TCustomMaskEdit::ApplyState(const TMaskEditState& S)
{
    // The text goes first, because setText moves the cursor and drops the selection.
    if (S.Text != text())
        setText(S.Text);
    const int32_t N = int32_t(text().size());
    const int32_t Start = qBound(0, S.SelStart, N);
    // The selection is cut to the text: with 5 characters, start 4 and length 3, one character is
    // selected.
    const int32_t Len = qBound(0, S.SelLength, N - Start);
    if (Len > 0)
        setSelection(Start, Len);
    else
        setCursorPosition(Start);
    FCaretPos = Start;
    CaretPlaced();
}

void TCustomMaskEdit::UserEdit(const TMaskEditState& S)
{
    // Compared before ApplyState overwrites the text; a mere caret move does not mark the edit as
    // modified.
    if (S.Text != text()) {
        FModified = true;
        setModified(true);
    }
    ApplyState(S);
}

void TCustomMaskEdit::CheckCursor()
{
    if (!IsMasked())
        return;
    TMaskEditState S = State();
    MaskEditing::CheckCursor(FMask, S);
    ApplyState(S);
}

void TCustomMaskEdit::SetCursor(int32_t Pos)
{
    if (!IsMasked()) {
        SetSelStart(Pos);
        CheckCursor();
        return;
    }
    TMaskEditState S = State();
    MaskEditing::SetCursor(FMask, S, Pos);
    ApplyState(S);
}

void TCustomMaskEdit::Reset()
{
    if (Modified()) {
        SetEditText(FOldValue);
        SetModified(false);
    }
}

bool TCustomMaskEdit::Validate(const QString& Value, int32_t& Pos)
{
    // Pos is written only on failure, with the first required slot that is empty.
    const int32_t P = FMask.Validate(Value);
    if (P < 0)
        return true;
    Pos = P;
    return false;
}

void TCustomMaskEdit::ValidateError()
{
    MessageBeep(MB_OK);
    throw EDBEditError(QString::fromUtf8(MaskMsg::SMaskEditErr));
}

void TCustomMaskEdit::ValidateEdit()
{
    const QString Str = EditText();
    int32_t Pos = 0;
    if (IsMasked() && Modified() && !Validate(Str, Pos)) {
        // Focus and caret are settled first because ValidateError always throws.
        KeepFocus();
        SetCursor(Pos);
        ValidateError();
    }
}

// The msReEnter mark tells CMEnter that the returning focus is no new entry, so FOldValue keeps
// the text from before the refused exit.
void TCustomMaskEdit::KeepFocus()
{
    if (FDesigning)
        return;
    // Only a refused exit re-enters; Enter inside the edit keeps the focus anyway.
    if (InExit())
        FMaskState |= msReEnter;
    SetFocus();
}

void TCustomMaskEdit::FocusRestored()
{
    FMaskState &= ~TMaskedStates(msReEnter);
    CheckCursor();
}

void TCustomMaskEdit::CutToClipboard()
{
    if (!IsMasked()) {
        cut();
        return;
    }
    TMaskEditState S = State();
    // EditCanModify is asked only when something is selected. The copied text is the raw
    // selection, literals and blanks included.
    if (S.SelLength <= 0 || !EditCanModify())
        return;
    if (HasGuiClipboard())
        QGuiApplication::clipboard()->setText(S.Text.mid(S.SelStart, S.SelLength));
    // The range is blanked rather than removed, so the text keeps its length and its literals.
    MaskEditing::ClearRange(FMask, S, S.SelStart, S.SelLength);
    MaskEditing::SetCursor(FMask, S, S.SelStart);
    UserEdit(S);
}

void TCustomMaskEdit::PasteFromClipboard()
{
    if (!IsMasked()) {
        TCustomEditBase::PasteFromClipboard();
        return;
    }
    if (!EditCanModify() || !HasGuiClipboard())
        return;
    TMaskEditState S = State();
    MaskEditing::Paste(FMask, S, QGuiApplication::clipboard()->text());
    UserEdit(S);
}

void TCustomMaskEdit::CMEnter()
{
    if (IsMasked() && !FDesigning) {
        if (!(FMaskState & msReEnter)) {
            FOldValue = EditText();
            TCustomEditBase::CMEnter();
        }
        FMaskState &= ~TMaskedStates(msReEnter);
        CheckCursor();
    } else
        TCustomEditBase::CMEnter();
}

void TCustomMaskEdit::CMExit()
{
    if (IsMasked() && !FDesigning) {
        // If validation throws, the base exit below does not run.
        ValidateEdit();
        CheckCursor();
    }
    TCustomEditBase::CMExit();
}

void TCustomMaskEdit::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomEditBase::KeyDown(Key, Shift);
    // The base handler may have used up the key by setting it to 0.
    if (!OwnsEditKeys() || Key == 0 || (Shift & ssAlt))
        return;
    switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
        if (Shift & (ssShift | ssCtrl))
            return; // the edit's own selection and word movement
        StepCaret(Key == VK_LEFT);
        Key = 0;
        return;
    case VK_UP:
    case VK_DOWN: Key = 0; return;
    case VK_HOME:
    case VK_END: {
        const bool selecting = Shift & ssShift;
        const int32_t target = Key == VK_HOME ? 0 : EndPosition(selecting);
        if (selecting) {
            const int32_t start = SelStart(), len = SelLength();
            // The anchor is the end of the selection away from the cursor: for 2 to 5 with the
            // cursor at 5 it is 2. With the cursor at 2 it is 5, and Shift+Home then passes length
            // -5, which selects 0 to 5 with the cursor in front.
            const int32_t anchor = len > 0 && start + len == cursorPosition() ? start : start + len;
            setSelection(anchor, target - anchor);
            CaretPlaced();
        } else
            SetCursor(target);
        Key = 0;
        return;
    }
    case VK_DELETE:
    case VK_BACK:
        // Shift+Delete and Ctrl+Delete keep their key and go on to the edit's default handling.
        if (Key == VK_DELETE && (Shift & (ssShift | ssCtrl)))
            break;
        if (EditCanModify())
            DeleteKey(Key == VK_BACK);
        // The key is swallowed even when modification is refused, or the line edit would delete by
        // itself and shift the slots.
        Key = 0;
        return;
    default: break;
    }
    CheckCursor();
}

void TCustomMaskEdit::StepCaret(bool Left)
{
    TMaskEditState S = State();
    if (Left)
        MaskEditing::MoveLeft(FMask, S);
    else
        MaskEditing::MoveRight(FMask, S);
    ApplyState(S);
}

int32_t TCustomMaskEdit::EndPosition(bool Selecting) const
{
    // A selection may reach over literals at the end, but a bare caret stops behind the last input
    // slot.
    return Selecting ? qMin<int32_t>(FMask.Count(), int32_t(text().size())) : FMask.CaretLimit();
}

void TCustomMaskEdit::DeleteKey(bool Backspace)
{
    TMaskEditState S = State();
    MaskEditing::DeleteKey(FMask, S, Backspace);
    UserEdit(S);
}

void TCustomMaskEdit::KeyPress(QChar& Key)
{
    TCustomEditBase::KeyPress(Key);
    if (!IsMasked() || Key.isNull())
        return;
    if (IsClipboardKey(Key))
        return;
    // Brings the caret onto an input slot before the character is tried there.
    CheckCursor();
    if (SettleControlKey(Key))
        return;
    TMaskEditState S = State();
    if (MaskEditing::InputChar(FMask, S, Key))
        UserEdit(S);
    else
        MessageBeep(MB_OK);
    // Cleared whether accepted or refused, so the line edit does not insert the character a second
    // time.
    Key = QChar();
}

bool TCustomMaskEdit::IsClipboardKey(QChar Key)
{
    const char16_t U = Key.unicode();
    return U == 3 || U == 22 || U == 24; // Ctrl+C, Ctrl+V, Ctrl+X
}

// Returns true when the key needs no slot. A key left non-null still travels on: Enter after
// validation, or Escape in an unmodified field.
bool TCustomMaskEdit::SettleControlKey(QChar& Key)
{
    const char16_t U = Key.unicode();
    switch (U) {
    case 27:
        // Escape resets a modified field; otherwise it goes on to the dialog.
        if (Modified()) {
            Reset();
            Key = QChar();
        }
        return true;
    // KeyDown has already done the deletion for Backspace.
    case 8: Key = QChar(); return true;
    case 13:
    case 10: ValidateEdit(); return true; // on to the dialog's default button
    default: break;
    }
    if (U < 32 || !EditCanModify()) {
        Key = QChar();
        return true;
    }
    return false;
}

void TCustomMaskEdit::KeyUp(uint16_t& Key, TShiftState Shift)
{
    TCustomEditBase::KeyUp(Key, Shift);
    // KeyDown leaves Ctrl with an arrow to the edit's word movement, so the caret is brought back
    // to an input slot on release.
    if (IsMasked() && (Key == VK_LEFT || Key == VK_RIGHT) && (Shift & ssCtrl))
        CheckCursor();
}

void TCustomMaskEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomEditBase::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft)
        FBtnDownX = X;
}

void TCustomMaskEdit::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomEditBase::MouseUp(Button, Shift, X, Y);
    if (!IsMasked() || Button != mbLeft)
        return;
    const int32_t Start = SelStart(), Len = SelLength();
    // A drag to the right ends at the far side: start 2 and length 3 give 5, a drag to the left
    // gives 2. Longer selections stay as they are.
    FCaretPos = Len > 0 && X > FBtnDownX ? Start + Len : Start;
    if (Len <= 1)
        SetCursor(FCaretPos);
}

void TCustomMaskEdit::DefaultKeyPress(QKeyEvent* Event)
{
    if (!IsMasked()) {
        TCustomEditBase::DefaultKeyPress(Event);
        return;
    }
    if (Event->matches(QKeySequence::Cut)) {
        CutToClipboard();
        Event->accept();
        return;
    }
    if (Event->matches(QKeySequence::Undo) || Event->matches(QKeySequence::Redo)) {
        Event->accept(); // no undo history through the mask
        return;
    }
    // Any other edit the line edit would make on its own (word deletion, kill line) would break
    // the mask's shape: it is taken back.
    const TMaskEditState Before = State();
    TCustomEditBase::DefaultKeyPress(Event);
    // Only a changed text is taken back; caret moves and selections made by the default handling
    // stand.
    if (text() != Before.Text)
        ApplyState(Before);
}

void TCustomMaskEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    if (!IsMasked()) {
        TCustomEditBase::contextMenuEvent(Event);
        return;
    }
    QMenu* Menu = createStandardContextMenu();
    if (!Menu)
        return;
    // popup returns at once, so the menu has to delete itself when it closes.
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* A : Menu->actions()) {
        const QString N = vcl_detail::EditMenuActionName(A);
        if (N == QLatin1String("edit-paste") || N == QLatin1String("edit-cut") || N == QLatin1String("edit-delete")) {
            // Qt's own handlers would edit the text directly and break the mask's shape, so they
            // are cut off before the mask's versions are connected.
            QObject::disconnect(A, &QAction::triggered, nullptr, nullptr);
            QObject::connect(A, &QAction::triggered, this, [this, N] {
                Guarded([this, N] {
                    if (N == QLatin1String("edit-paste"))
                        Perform(WM_PASTE);
                    else if (N == QLatin1String("edit-cut"))
                        CutToClipboard();
                    else if (EditCanModify())
                        DeleteKey(false);
                });
            });
        } else if (N == QLatin1String("edit-undo") || N == QLatin1String("edit-redo"))
            A->setEnabled(false);
    }
    Menu->popup(Event->globalPos());
}

void TCustomMaskEdit::dragEnterEvent(QDragEnterEvent* Event)
{
    // Dropped text would be inserted between the slots and shift the literals, so a masked edit
    // refuses drags here and drops below.
    if (IsMasked()) {
        Event->ignore();
        return;
    }
    TCustomEditBase::dragEnterEvent(Event);
}

void TCustomMaskEdit::dropEvent(QDropEvent* Event)
{
    if (IsMasked()) {
        Event->ignore();
        return;
    }
    TCustomEditBase::dropEvent(Event);
}

// The platform's masked edit (TCustomMaskEdit) over the plain edit: an edit mask "mask;save;blank",
// EditText (as shown, with literals and blanks) against Text (the value, literals kept only with the
// save flag), overwrite typing on input positions, Delete and Backspace clearing positions, paste and
// cut through the mask, Escape restoring the text from entry, and validation on exit that raises
// the edit error and keeps the focus.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/EditMask.h"

#include <QFlags>

using TMaskedText = QString;
using TEditMaskText = QString;

// The edit error of the masked edits.
TAGORA_EXCEPTION(EDBEditError, Exception);

namespace MaskMsg {
inline constexpr const char* SMaskEditErr =
    "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig";
inline constexpr const char* SMaskErr = "Ungültiger Eingabewert";
} // namespace MaskMsg

enum TMaskedState : uint8_t { msMasked = 0x01, msReEnter = 0x02, msDBSetText = 0x04 };
Q_DECLARE_FLAGS(TMaskedStates, TMaskedState)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMaskedStates)

// The blank placeholder of masks that name none; the program's start-up sets U+02FD.
QChar DefaultBlank();
void SetDefaultBlank(QChar Blank);

class TCustomMaskEdit : public TCustomEditBase {
public:
    explicit TCustomMaskEdit(QWidget* Parent = nullptr, TMaskDialect Dialect = TMaskDialect::Platform);

    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value);
    // The text as shown.
    QString EditText() const { return text(); }
    void SetEditText(const QString& Value);
    // The value: without literals unless the mask's save flag keeps them.
    TMaskedText Text() const;
    void SetText(const TMaskedText& Value);
    virtual bool IsMasked() const { return !FEditMask.isEmpty(); }
    // Changed by the user since the text was last set by code (the edit's own edits count as well).
    bool Modified() const { return FModified || isModified(); }
    void SetModified(bool Value)
    {
        FModified = Value;
        setModified(Value);
    }
    const TEditMask& Mask() const { return FMask; }
    TMaskedStates MaskState() const { return FMaskState; }
    // Design time: texts that do not fit the mask are refused when set.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool Value) { FDesigning = Value; }

    virtual bool EditCanModify() { return !isReadOnly(); }
    // Restores the text from entry when modified.
    virtual void Reset();
    // Whether Value fills every required position; Pos (0-based) is the first that does not.
    virtual bool Validate(const QString& Value, int32_t& Pos);
    // Beeps and raises the edit error.
    virtual void ValidateError();
    // Validates a modified masked text; on failure keeps the focus and reports the error.
    virtual void ValidateEdit();
    void Clear() { SetText(QString()); }
    int32_t GetTextLen() const { return int32_t(Text().size()); }
    // The masked cut and paste (the platform's plain ones when not masked).
    void CutToClipboard();
    void PasteFromClipboard();

protected:
    void CMEnter() override;
    void CMExit() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    // Ctrl+C, Ctrl+V or Ctrl+X: they pass KeyPress untouched.
    static bool IsClipboardKey(QChar Key);
    // The keys handled before a character goes in: Escape resets a modified field, Backspace is
    // swallowed, Enter validates; other control characters, and every character while the field cannot
    // change, are swallowed. True when Key is settled.
    bool SettleControlKey(QChar& Key);
    // Whether KeyDown moves the caret and deletes by its own positions (the mask's, or a subclass's).
    virtual bool OwnsEditKeys() const { return IsMasked(); }
    // Left or Right without Shift or Ctrl.
    virtual void StepCaret(bool Left);
    // Where End puts the caret (or ends a Shift+End selection).
    virtual int32_t EndPosition(bool Selecting) const;
    // Delete or Backspace at the caret or over the selection; the caller has checked EditCanModify.
    virtual void DeleteKey(bool Backspace);
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void WMPaste() override { PasteFromClipboard(); }
    void DefaultKeyPress(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

    // Caret and selection of the widget as a mask state, and back.
    TMaskEditState State() const;
    void ApplyState(const TMaskEditState& S);
    // Puts the caret on an input position (the character there selected); called after every placement.
    virtual void CheckCursor();
    // Puts the caret at Pos and on an input position (CheckCursor).
    void SetCursor(int32_t Pos);
    // Runs after every caret placement of the masked editing.
    virtual void CaretPlaced() {}
    // After a failed validation: the focus stays (an exit is refused and re-enters without a new entry).
    void KeepFocus();
    void FocusRestored() override;
    // Builds the mask object from FEditMask.
    void RebuildMask();
    // A user edit: the new shown text with its caret.
    void UserEdit(const TMaskEditState& S);

    QString FEditMask;
    TEditMask FMask;
    TMaskDialect FDialect;
    TMaskedStates FMaskState;
    QString FOldValue;
    int32_t FCaretPos = 0;
    int32_t FBtnDownX = 0;
    bool FModified = false;
    bool FDesigning = false;
};

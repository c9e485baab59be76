// The filtered mask edit: a single-line edit that either follows an edit mask of the system's own
// mask language or accepts only the characters of one character class, reports a German hint for
// what the caret position takes, validates or completes the input when the focus leaves, and leaves
// a field untouched when the user leaves it towards a Cancel button.
#pragma once

#include "platform/vcl/MaskEdit.h"

#include <functional>

enum TMyExtMaskType : uint8_t {
    mtAlleZeichen,
    mtAlphaNum,
    mtBuchstaben,
    mtGrossBst,
    mtKleinBst,
    mtAlphabet,
    mtAlphabetGross,
    mtAlphabetKlein,
    mtZiffern,
    mtHexaDezimal,
    mtMaske,
};

class TMyExtMaskEdit;
using TMyEMEShowAllowed = std::function<void(TMyExtMaskEdit* Sender, const QString& AllowedKeys)>;
using TMyEMEComplete = std::function<void(TMyExtMaskEdit* Sender, int32_t Pos, QString& Text)>;
using TMyEMEError = std::function<void(TMyExtMaskEdit* Sender, int32_t Pos)>;

// Whether the class takes the character (a code point); Out is it converted as the class converts.
// With BlanksAllowed a space is taken by every class. Control characters are never taken.
bool MaskTypeAccepts(TMyExtMaskType Type, char32_t C, bool BlanksAllowed, char32_t& Out);
// The German description of the class, with " oder Leerzeichen" when blanks are allowed.
QString MaskTypeHint(TMyExtMaskType Type, bool BlanksAllowed);
// The completion character of the class.
QChar MaskTypeFillChar(TMyExtMaskType Type);

class TMyExtMaskEdit : public TCustomMaskEdit {
public:
    explicit TMyExtMaskEdit(QWidget* Parent = nullptr);

    bool IsMasked() const override { return FMaskType == mtMaske && !FEditMask.isEmpty(); }

    TMyExtMaskType MaskType() const { return FMaskType; }
    void SetMaskType(TMyExtMaskType Value) { ApplyMaskType(Value); }
    void ApplyMaskType(TMyExtMaskType Value);
    void SetEditMask(const QString& Value) { ApplyEditMask(Value); }
    void ApplyEditMask(const QString& Value);
    int32_t MaxLength() const { return QueryMaxLength(); }
    void SetMaxLength(int32_t Value) { ApplyMaxLength(Value); }
    int32_t QueryMaxLength() const;
    void ApplyMaxLength(int32_t Value);
    int32_t MinLength() const { return FMinLength; }
    void SetMinLength(int32_t Value) { ApplyMinLength(Value); }
    void ApplyMinLength(int32_t Value);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    bool BlanksAllowed() const { return FBlanksAllowed; }
    void SetBlanksAllowed(bool Value) { FBlanksAllowed = Value; }
    bool EmptyAllowed() const { return FEmptyAllowed; }
    void SetEmptyAllowed(bool Value) { FEmptyAllowed = Value; }
    QWidget* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QWidget* Value) { FCancelButton = Value; }
    QChar MaskBlank() const { return FMaskBlank; }

    TMaskedText Text() const { return QueryText(); }
    void SetText(const TMaskedText& Value) { ApplyText(Value); }
    TMaskedText QueryText() const;
    void ApplyText(const TMaskedText& Value);
    void Clear() { ApplyText(QString()); }
    int32_t GetTextLen() const { return int32_t(QueryText().size()); }

    bool Validate(const QString& Value, int32_t& Pos) override;
    void ValidateEdit() override;
    // The edit counts as empty: every input position blank (mask mode), or Text trimmed empty.
    bool IsEmpty() const;

    TMyEMEShowAllowed OnShowAllowed;
    TMyEMEComplete OnComplete;
    TMyEMEError OnError;

protected:
    void CMEnter() override;
    void CMExit() override;
    // Filtered by class, the edit handles the caret and delete keys too.
    bool OwnsEditKeys() const override { return true; }
    void StepCaret(bool Left) override;
    int32_t EndPosition(bool Selecting) const override;
    void DeleteKey(bool Backspace) override;
    void KeyPress(QChar& Key) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void WMPaste() override;
    void CheckCursor() override;
    void CaretPlaced() override;
    // Dropped text would pass no filter: only the edit that takes every character accepts drops.
    void dragEnterEvent(QDragEnterEvent* Event) override;

private:
    void ReportHint();
    void ClassDelete(bool Backspace);
    void ClassInsert(const QString& Chars);
    QString PadToMinLength(QString S) const;

    TMyExtMaskType FMaskType = mtAlleZeichen;
    QChar FMaskBlank = QChar(DefaultMaskBlank);
    int32_t FMaxChars = 0;
    int32_t FMaxLength = 0;
    int32_t FMinLength = 0;
    bool FAutoComplete = false;
    bool FBlanksAllowed = false;
    bool FEmptyAllowed = false;
    QPointer<QWidget> FCancelButton;
    bool FSettingCursor = false;
};

// The platform's single-line edit (TCustomEdit) over QLineEdit: Text, MaxLength (0 = no limit),
// selection, ReadOnly, AutoSelect, HideSelection, the change notification and WM_PASTE for every way
// of pasting (keys and context menu); characters from input methods pass KeyPress one by one.
#pragma once

#include "platform/vcl/Controls.h"

#include <QLineEdit>

class TCustomEditBase : public TWinControlBase<QLineEdit> {
public:
    explicit TCustomEditBase(QWidget* Parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& Value);
    int32_t MaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t Value);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value) { setReadOnly(Value); }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }

    // Selection in UTF-16 positions, 0-based, as the platform's edit reports it.
    int32_t SelStart() const;
    void SetSelStart(int32_t Value);
    int32_t SelLength() const;
    void SetSelLength(int32_t Value);
    QString SelText() const { return selectedText(); }
    void SelectAll() { selectAll(); }
    void ClearSelection() { deselect(); }

    // The platform's paste: inserts the clipboard text at the selection, within MaxLength.
    void PasteFromClipboard();

protected:
    // The platform's entry: with AutoSelect the whole text is selected, unless a mouse press brought
    // the focus (the press places the caret itself).
    void CMEnter() override;
    void WMPaste() override { PasteFromClipboard(); }
    // Typed characters obey MaxLength here: QLineEdit's own limit would also cut text set by program.
    void DefaultKeyPress(QKeyEvent* Event) override;
    void WidgetFocusIn(QFocusEvent* Event, bool Restoring) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;

private:
    int32_t FMaxLength = 0;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    bool FFocusByMouse = false;
    int32_t FSelectionStart = -1; // start of the present selection, -1 without one
};

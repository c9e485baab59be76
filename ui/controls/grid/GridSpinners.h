// Two compact spin fields of the input grid: TNumUpDown, an integer edit with spin buttons beside it
// (range check on leaving, Escape back to the last value set), and TListUpDown, which steps through a
// list of texts it paints itself and that cannot be typed over.
#pragma once

#include "platform/rtl/Lists.h"
#include "ui/controls/edits/MyUpDown.h"
#include "ui/controls/edits/NumEdit.h"

#include <memory>

struct TRect;

class TNumUpDown : public TCustomControlBase {
public:
    explicit TNumUpDown(QWidget* Parent = nullptr);

    int32_t Value() const { return QueryValue(); }
    void SetValue(int32_t V) { ApplyValue(V); }
    int32_t QueryValue() const { return FNumEdit->Value(); }
    // Clamped with AutoRange; becomes the value Escape returns to.
    void ApplyValue(int32_t V);
    QString Text() const { return FNumEdit->Text(); }
    // A whole number in the text is taken; other text empties the field; an empty text also stops the
    // buttons from writing into it until a value is set.
    void ApplyText(const QString& Text);
    int32_t Min() const { return FUpDown->Min(); }
    void ApplyMin(int32_t V);
    int32_t Max() const { return FUpDown->Max(); }
    void ApplyMax(int32_t V);
    int32_t Increment() const { return FUpDown->Increment(); }
    void SetIncrement(int32_t V) { FUpDown->SetIncrement(V); }
    bool AutoRange() const { return FAutoRange; }
    void SetAutoRange(bool V) { FAutoRange = V; }
    bool ShowButtons() const { return FShowButtons; }
    void ApplyShowButtons(bool V);
    bool Thousands() const { return FNumEdit->Thousands(); }
    void ApplyThousands(bool V);
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType V) { FSoundOnError = V; }
    QWidget* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QWidget* V) { FCancelButton = V; }
    bool ReadOnly() const { return FReadOnly; }
    void ApplyReadOnly(bool V);
    int32_t SelStart() const { return FNumEdit->SelStart(); }
    void SetSelStart(int32_t V) { FNumEdit->SetSelStart(V); }
    void SelectAll() { FNumEdit->SelectAll(); }
    void SetFocus() override { FNumEdit->SetFocus(); }
    TNumEdit* Edit() const { return FNumEdit; }
    TMyUpDown* UpDown() const { return FUpDown; }
    void ResizeControls();
    // The range check of leaving the field (also Enter with AcceptReturn).
    void EditExit();

    bool AcceptReturn = false;
    TUDClickEvent OnBtnClick;
    TIntRangeError OnRangeError;

protected:
    // After every change of the text or the position, right after OnChange.
    virtual void ValueChange() {}
    void resizeEvent(QResizeEvent* Event) override;
    void EditKeyDown(uint16_t& Key, TShiftState Shift);

private:
    TNumEdit* FNumEdit;
    TMyUpDown* FUpDown;
    bool FAutoRange = false;
    bool FShowButtons = true;
    bool FReadOnly = false;
    bool FBtnClicked = false;
    int32_t FOldValue = 0;
    TSoundType FSoundOnError = sndNone;
    QWidget* FCancelButton = nullptr;
};

using TListDrawItemEvent = std::function<void(QWidget* Control, QPainter& Canvas, int32_t Index, const TRect& Rect)>;

class TListUpDown : public TCustomControlBase {
public:
    explicit TListUpDown(QWidget* Parent = nullptr);
    ~TListUpDown() override;

    TStringList* Items() const { return FItems.get(); }
    // Copies the entries and their objects.
    void ApplyItems(const TStrings* Value);
    int32_t ItemIndex() const { return FItemIndex; }
    // Clamped into the entries (-1 only without entries); a change runs Change.
    void ApplyItemIndex(int32_t Index);
    QString QueryText() const;
    void ApplyText(const QString& Text);
    int32_t QueryValue() const;
    void ApplyValue(int32_t Value);
    TUDOrientation Orientation() const { return FUpDown->Orientation(); }
    void ApplyOrientation(TUDOrientation Value);
    bool Wrap() const { return FUpDown->Wrap(); }
    void SetWrap(bool V) { FUpDown->SetWrap(V); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment V)
    {
        FAlignment = V;
        update();
    }
    TMyUpDown* UpDown() const { return FUpDown; }
    // The entries changed: the position and the index follow.
    void ItemsChanged();

    TUDClickEvent OnBtnClick;
    TListDrawItemEvent OnDrawItem;

protected:
    // After a change of the index: OnChange.
    void Change() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    int32_t PositionOf(int32_t Index) const;
    int32_t IndexOf(int32_t Position) const;
    void TakePosition();
    void ArrangeButtons();

    TMyUpDown* FUpDown;
    std::unique_ptr<TStringList> FItems;
    int32_t FItemIndex = -1;
    TAlignment FAlignment = taLeftJustify;
};

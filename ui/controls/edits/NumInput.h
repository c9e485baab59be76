// Value inputs: TIntInput and TFloatInput over TCustomInput, each an inner edit without border, a
// spin edit beside it and an optional value bar under the edit that shows and sets where the value
// lies between Min and Max; plus the dialog routines CheckInputExit, CancelInputEdit, ReenterInput.
#pragma once

#include "foundation/styles/ColorNames.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/UpDownFloat.h"
#include "ui/controls/edits/UpDownInt.h"

class QHBoxLayout;

using TInputRangeError =
    std::function<void(TObject* Sender, const QString& MinValue, const QString& MaxValue, const QString& NewValue)>;

namespace NumInputLogic {
struct TInputLayout {
    TRect Edit;
    TRect ScrollBar; // empty without the bar
    TRect Spin;      // empty without buttons
};
TInputLayout Arrange(int32_t Width, int32_t Height, int32_t SpinWidth, bool ShowButtons, bool ShowScrollbar,
                     bool Themed);
// Fraction of the bar at X, clamped to [0, 1], in single precision.
float ScrollFraction(int32_t X, const TRect& Bar);
int32_t IntPercent(int32_t Value, int32_t Min, int32_t Max);
int32_t FloatPercent(double Value, double Min, double Max);
} // namespace NumInputLogic

class TCustomInput : public TWinControlBase<QWidget> {
public:
    explicit TCustomInput(QWidget* Parent = nullptr);

    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool V) { FAcceptReturn = V; }
    bool AutoRange() const { return FAutoRange; }
    void SetAutoRange(bool V) { FAutoRange = V; }
    bool ShowScrollbar() const { return FShowScrollbar; }
    void SetShowScrollbar(bool V);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool V);
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType V) { FSoundOnError = V; }
    QWidget* CancelButton() const { return FCancelButton; }
    void SetCancelButton(QWidget* V) { FCancelButton = V; }
    TColor SBColorMin() const { return FSBColorMin; }
    void SetSBColorMin(TColor V) { ApplySBColorMin(V); }
    void ApplySBColorMin(TColor V);
    TColor SBColorMax() const { return FSBColorMax; }
    void SetSBColorMax(TColor V) { ApplySBColorMax(V); }
    void ApplySBColorMax(TColor V);
    // No typing; the spin buttons, arrow keys, page keys and the value bar still change the value.
    bool NoEditing() const { return FNoEditing; }
    void SetNoEditing(bool V) { ApplyNoEditing(V); }
    void ApplyNoEditing(bool V);
    // No change by the user at all.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool V) { ApplyReadOnly(V); }
    void ApplyReadOnly(bool V);
    bool AutoSelect() const { return FEdit->AutoSelect(); }
    void SetAutoSelect(bool V) { FEdit->SetAutoSelect(V); }
    bool HideSelection() const { return FEdit->HideSelection(); }
    void SetHideSelection(bool V) { FEdit->SetHideSelection(V); }
    // The caret in the edit; setting it leaves no selection.
    int32_t SelStart() const { return FEdit->SelStart(); }
    void SetSelStart(int32_t V) { FEdit->SetSelStart(V); }
    QString Text() const { return FEdit->Text(); }
    virtual void SetText(const QString& S) = 0;
    TRect ScrollRect() const { return FScrollRect; }
    TNumInputEdit* Edit() const { return FEdit; }
    QWidget* UpDown() const { return FUpDown; }

    void SelectAll() { FEdit->selectAll(); }
    void SetFocus() override { FEdit->SetFocus(); }
    virtual bool CanExit() = 0;
    virtual bool ValidateValue() = 0;
    virtual void Escape() = 0;
    virtual int32_t ValuePercent() const = 0;
    virtual bool ValueChanged() const = 0;
    virtual bool Changed() const = 0;
    void ArrangeControls();
    // The widest value text of the range, as the edit writes it.
    QString WidestValueText() const { return FEdit ? FEdit->WidestText() : QString(); }
    // Wide enough for the widest value of the range beside the spin buttons, one text line high
    // (plus the value bar); layouts neither squeeze the input below that nor stretch it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    TNotifyEvent OnAfterChanging;
    TUDClickEvent OnBtnClick;
    TNotifyEvent OnChangeText;
    TNotifyEvent OnChangeValue;
    TUDChangingEvent OnChanging;
    TInputRangeError OnRangeError;

    void DoChangeValue();
    void DoAfterChanging();
    // Runs the exit processing of the edit (CM_EXIT through its hooks) without moving the focus.
    void PerformEditExit() { FEdit->Perform(CM_EXIT); }
    void PerformEditEnter() { FEdit->Perform(CM_ENTER); }

protected:
    void Wire(); // after the subclass has made FEdit and FUpDown
    virtual void EditEnter() = 0;
    void EditExit();
    virtual void EditKeyDown(uint16_t& Key, TShiftState Shift) = 0;
    void EditKeyPress(QChar& Key);
    void EditKeyUp(uint16_t& Key, TShiftState Shift);
    // Leaving the input as a whole; towards the Cancel button its OnExit is skipped.
    void CMExit() override;
    // Keys reach the input only when its edit passed them on unhandled, after reporting them itself.
    void keyPressEvent(QKeyEvent* Event) override { Event->ignore(); }
    void keyReleaseEvent(QKeyEvent* Event) override { Event->ignore(); }
    // Tells the Cancel button (its Tag) which input was left for it.
    void MarkCancelButton();
    virtual void StoreOldValue() = 0;
    virtual void StoreOrgValue() = 0;
    virtual void ScrollTo(int32_t X) = 0;
    bool CancelButtonFocusing() const;
    void UpDownClick(TUDBtnType Button);
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void CMEnabledChanged() override;
    virtual bool TextBlank() const { return false; }

    bool FAcceptReturn = false;
    bool FAutoRange = false;
    bool FReadOnly = false;
    bool FNoEditing = false;
    bool FShowButtons = true;
    TSoundType FSoundOnError = sndNone;
    QPointer<QWidget> FCancelButton;
    bool FShowScrollbar = true;
    TColor FSBColorMin = 0x808000;
    TColor FSBColorMax = 0x0000FF;
    TRect FScrollRect;
    bool FScrolling = false;
    bool FBtnClicked = false;
    TNumInputEdit* FEdit = nullptr;
    QWidget* FUpDown = nullptr;
};

// What the integer and the float input share, over the value type T, the inner edit TValueEdit
// (TNumEdit or TFloatEdit) and the spin control TValueSpin (TUpDownInt or TUpDownFloat).
template <class T, class TValueEdit, class TValueSpin>
class TValueInput : public TCustomInput {
public:
    using TBeforeChanging = std::function<void(TObject* Sender, bool& AllowChange, T& NewValue)>;

    T Value() const { return FValueEdit->Value(); }
    void SetValue(T V) { ApplyValue(V); }
    virtual void ApplyValue(T V)
    {
        SetSpinValue(V);
        FOrgValue = V;
    }
    T Min() const { return FSpin->Min(); }
    void SetMin(T V) { ApplyLimit(V, false); }
    T Max() const { return FSpin->Max(); }
    void SetMax(T V) { ApplyLimit(V, true); }
    T Increment() const { return FSpin->Increment(); }
    void SetIncrement(T V)
    {
        FSpin->SetIncrement(V);
        FValueEdit->SetIncrement(V);
    }
    T OrgValue() const { return FOrgValue; }
    TValueSpin* Spin() const { return FSpin; }
    bool ArrowKeys() const { return FSpin->ArrowKeys(); }
    void SetArrowKeys(bool V) { FSpin->SetArrowKeys(V); }
    bool Wrap() const { return FSpin->Wrap(); }
    void SetWrap(bool V) { FSpin->SetWrap(V); }
    bool BlankAllowed() const { return FValueEdit->BlankAllowed(); }
    void SetBlankAllowed(bool V) { FValueEdit->SetBlankAllowed(V); }
    bool Thousands() const { return FValueEdit->Thousands(); }
    void SetThousands(bool V) { FValueEdit->SetThousands(V); }

    bool CanExit() override { return FSpin->ValueIsOK(); }
    bool ValidateValue() override
    {
        if (TextBlank())
            return true;
        if (Trim(FValueEdit->Text()).isEmpty())
            FValueEdit->SetValue(Min());
        const T v = Value();
        if (Min() <= v && v <= Max())
            return true;
        if (DoRangeError(v))
            return false;
        PlaySoundType(FSoundOnError);
        if (!FAutoRange)
            return false;
        FValueEdit->SetValue(v < Min() ? Min() : Max());
        return true;
    }
    void Escape() override { FSpin->SetPosition(FOrgValue); }
    bool ValueChanged() const override { return Value() != FOldValue; }
    bool Changed() const override { return Value() != FOrgValue; }
    bool DoRangeError(T V)
    {
        if (!OnRangeError)
            return false;
        OnRangeError(this, ValueText(Min()), ValueText(Max()), ValueText(V));
        return true;
    }

    TBeforeChanging OnBeforeChanging;

protected:
    explicit TValueInput(QWidget* Parent) : TCustomInput(Parent)
    {
        FValueEdit = new TValueEdit(this);
        FEdit = FValueEdit;
        FValueEdit->SetAlignment(taRightJustify);
        FValueEdit->SetCheckRange(true);
        FValueEdit->resize(49, 14);
        FValueEdit->SetIncrement(1);
        // The input validates itself on leaving: the edit's own range check stays silent.
        FValueEdit->OnRangeError = [](TObject*, T&, bool& Accept) { Accept = true; };
        FSpin = new TValueSpin(this);
        FUpDown = FSpin;
        FSpin->resize(13, 22);
        FSpin->OnAfterChanging = [this](TObject*) { DoAfterChanging(); };
        FSpin->OnBeforeChanging = [this](TObject*, bool& Allow, T& V) {
            if (!CancelButtonFocusing() && OnBeforeChanging)
                OnBeforeChanging(this, Allow, V);
        };
        FSpin->OnChangeText = [this](TObject*) {
            update();
            if (OnChangeText)
                OnChangeText(this);
        };
        FSpin->OnChangeValue = [this](TObject*) { DoChangeValue(); };
        FSpin->OnChanging = [this](TObject*, bool& Allow) {
            if (!CancelButtonFocusing() && OnChanging)
                OnChanging(this, Allow);
        };
    }
    // Ends the subclass's constructor: the spin control takes the edit, then the input wires it.
    void Associate()
    {
        FSpin->SetAssociate(FValueEdit);
        Wire();
    }
    // The value as the range-error event shows it.
    virtual QString ValueText(T V) const = 0;
    // The value at fraction F of the range, as a value-bar drag sets it.
    virtual T ValueAt(float F) const = 0;
    // AutoRange clamp, spin position (which writes the edit), repaint.
    virtual void SetSpinValue(T V)
    {
        if (FAutoRange)
            V = V < Min() ? Min() : V > Max() ? Max() : V;
        FSpin->SetPosition(V);
        update();
    }
    void ApplyLimit(T V, bool IsMax)
    {
        if (IsMax)
            FSpin->SetMax(V);
        else
            FSpin->SetMin(V);
        const T read = FSpin->ReadValue();
        if (FAutoRange && (IsMax ? read > FSpin->Max() : read < FSpin->Min())) {
            FSpin->SetPosition(IsMax ? FSpin->Max() : FSpin->Min());
            DoChangeValue();
        }
        if (IsMax)
            FValueEdit->SetMaxValue(V);
        else
            FValueEdit->SetMinValue(V);
        updateGeometry(); // the widest value may have changed
        update();
    }
    bool DoBeforeChanging(T& V)
    {
        bool allow = true;
        if (!CancelButtonFocusing() && OnBeforeChanging)
            OnBeforeChanging(this, allow, V);
        return allow;
    }
    void EditKeyDown(uint16_t& Key, TShiftState Shift) override
    {
        if ((Key == VK_PRIOR || Key == VK_NEXT) && !FReadOnly) {
            T v = Key == VK_PRIOR ? Max() : Min();
            if (DoBeforeChanging(v)) {
                const T before = FSpin->ReadValue();
                FSpin->SetPosition(v);
                if (FSpin->ReadValue() != before) {
                    DoChangeValue();
                    DoAfterChanging();
                }
            }
        } else if (Key == VK_ESCAPE) {
            Escape();
            Key = 0;
            return;
        } else {
            FBtnClicked = false;
        }
        KeyDown(Key, Shift);
    }
    void StoreOldValue() override { FOldValue = Value(); }
    void StoreOrgValue() override { FOrgValue = Value(); }
    void ScrollTo(int32_t X) override
    {
        T v = ValueAt(NumInputLogic::ScrollFraction(X, FScrollRect));
        const T before = Value();
        if (DoBeforeChanging(v)) {
            SetSpinValue(v);
            if (Value() != before)
                DoChangeValue();
        }
    }

    TValueEdit* FValueEdit;
    TValueSpin* FSpin;
    T FOrgValue = 0;
    T FOldValue = 0;
};

class TIntInput : public TValueInput<int32_t, TNumEdit, TUpDownInt> {
public:
    explicit TIntInput(QWidget* Parent = nullptr);

    void ApplyValue(int32_t V) override;
    bool BlankIsMaxInt() const { return FValueEdit->BlankIsMaxInt(); }
    void SetBlankIsMaxInt(bool V) { FValueEdit->SetBlankIsMaxInt(V); }
    bool LeadingZeros() const { return FValueEdit->LeadingZeros(); }
    void SetLeadingZeros(bool V) { FValueEdit->SetLeadingZeros(V); }
    void ResetChanged() { FOrgValue = Value(); }
    void ValueInc() { FSpin->ValueInc(); }
    void ValueDec() { FSpin->ValueDec(); }
    void SetText(const QString& S) override;
    TNumEdit* NumEdit() const { return FValueEdit; }
    int32_t ValuePercent() const override { return NumInputLogic::IntPercent(Value(), Min(), Max()); }

    TUDIWrapEvent OnWrap;

protected:
    void EditEnter() override;
    QString ValueText(int32_t V) const override { return IntToStr(V); }
    int32_t ValueAt(float F) const override;
    void SetSpinValue(int32_t V) override;
    bool TextBlank() const override { return BlankAllowed() && FValueEdit->Text().isEmpty(); }
};

class TFloatInput : public TValueInput<double, TFloatEdit, TUpDownFloat> {
public:
    explicit TFloatInput(QWidget* Parent = nullptr);

    void ApplyValue(double V) override;
    int32_t Precision() const { return FSpin->Precision(); }
    void SetPrecision(int32_t V);
    void SetText(const QString& S) override;
    TFloatEdit* FloatEdit() const { return FValueEdit; }
    int32_t ValuePercent() const override { return NumInputLogic::FloatPercent(Value(), Min(), Max()); }

protected:
    void EditEnter() override;
    QString ValueText(double V) const override { return FValueEdit->ValToString(V); }
    double ValueAt(float F) const override { return Min() + double(F) * (Max() - Min()); }
};

// Dialog routines; Control is the dialog's active control (the inner edit while an input has the focus).
bool CheckInputExit(QWidget* Control);
void CancelInputEdit(QWidget* Control);
void ReenterInput(QWidget* Control);

// A number box with its unit ("mm", "pt", "°", "%") right after it, as every number a person types is shown: the
// layout holds Input and a label of Unit, and nothing stretches between them. The label is a child of Input's
// parent.
QHBoxLayout* InputWithUnit(QWidget* Input, const QString& Unit);

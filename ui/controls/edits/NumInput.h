// Value inputs: TIntInput and TFloatInput over TCustomInput, each an inner edit without border, a
// spin edit beside it and an optional value bar under the edit that shows and sets where the value
// lies between Min and Max; plus the dialog routines CheckInputExit, CancelInputEdit, ReenterInput.
#pragma once

#include "foundation/styles/ColorNames.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/UpDownFloat.h"
#include "ui/controls/edits/UpDownInt.h"

using TInputRangeError =
    std::function<void(TObject* Sender, const QString& MinValue, const QString& MaxValue, const QString& NewValue)>;

namespace NumInputLogic {
struct TInputLayout {
    TRect Edit;
    TRect ScrollBar;  // empty without the bar
    TRect Spin;       // empty without buttons
};
TInputLayout Arrange(int32_t Width, int32_t Height, int32_t SpinWidth, bool ShowButtons, bool ShowScrollbar,
                     bool Themed);
// Fraction of the bar at X, clamped to [0, 1], in single precision.
float ScrollFraction(int32_t X, const TRect& Bar);
int32_t IntPercent(int32_t Value, int32_t Min, int32_t Max);
int32_t FloatPercent(double Value, double Min, double Max);
}  // namespace NumInputLogic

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
    TColor SBColorMax() const { return FSBColorMax; }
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
    void Wire();  // after the subclass has made FEdit and FUpDown
    virtual void EditEnter() = 0;
    void EditExit();
    virtual void EditKeyDown(uint16_t& Key, TShiftState Shift) = 0;
    void EditKeyPress(QChar& Key);
    void EditKeyUp(uint16_t& Key, TShiftState Shift);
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

class TIntInput : public TCustomInput {
public:
    explicit TIntInput(QWidget* Parent = nullptr);

    int32_t Value() const { return FNumEdit->Value(); }
    void SetValue(int32_t V) { ApplyValue(V); }
    void ApplyValue(int32_t V);
    int32_t Min() const { return FSpin->Min(); }
    void SetMin(int32_t V);
    int32_t Max() const { return FSpin->Max(); }
    void SetMax(int32_t V);
    int32_t Increment() const { return FSpin->Increment(); }
    void SetIncrement(int32_t V);
    bool BlankAllowed() const { return FNumEdit->BlankAllowed(); }
    void SetBlankAllowed(bool V) { FNumEdit->SetBlankAllowed(V); }
    bool BlankIsMaxInt() const { return FNumEdit->BlankIsMaxInt(); }
    void SetBlankIsMaxInt(bool V) { FNumEdit->SetBlankIsMaxInt(V); }
    bool Thousands() const { return FNumEdit->Thousands(); }
    void SetThousands(bool V) { FNumEdit->SetThousands(V); }
    int32_t OrgValue() const { return FOrgValue; }
    void ResetChanged() { FOrgValue = Value(); }
    void ValueInc() { FSpin->ValueInc(); }
    void ValueDec() { FSpin->ValueDec(); }
    void SetText(const QString& S) override;
    TNumEdit* NumEdit() const { return FNumEdit; }
    TUpDownInt* Spin() const { return FSpin; }

    bool CanExit() override { return FSpin->ValueIsOK(); }
    bool ValidateValue() override;
    void Escape() override { FSpin->SetPosition(FOrgValue); }
    int32_t ValuePercent() const override { return NumInputLogic::IntPercent(Value(), Min(), Max()); }
    bool ValueChanged() const override { return Value() != FOldValue; }
    bool Changed() const override { return Value() != FOrgValue; }
    bool DoRangeError(int32_t V);

    TUDIBeforeChanging OnBeforeChanging;
    TUDIWrapEvent OnWrap;

protected:
    void EditEnter() override;
    void EditKeyDown(uint16_t& Key, TShiftState Shift) override;
    void StoreOldValue() override { FOldValue = Value(); }
    void StoreOrgValue() override { FOrgValue = Value(); }
    void ScrollTo(int32_t X) override;
    bool TextBlank() const override { return BlankAllowed() && FNumEdit->Text().isEmpty(); }

private:
    bool DoBeforeChanging(int32_t& V);
    void SetSpinValue(int32_t V);
    TNumEdit* FNumEdit;
    TUpDownInt* FSpin;
    int32_t FOrgValue = 0;
    int32_t FOldValue = 0;
};

class TFloatInput : public TCustomInput {
public:
    explicit TFloatInput(QWidget* Parent = nullptr);

    double Value() const { return FFloatEdit->Value(); }
    void SetValue(double V) { ApplyValue(V); }
    void ApplyValue(double V);
    double Min() const { return FSpin->Min(); }
    void SetMin(double V);
    double Max() const { return FSpin->Max(); }
    void SetMax(double V);
    double Increment() const { return FSpin->Increment(); }
    void SetIncrement(double V);
    int32_t Precision() const { return FSpin->Precision(); }
    void SetPrecision(int32_t V);
    double OrgValue() const { return FOrgValue; }
    void SetText(const QString& S) override;
    TFloatEdit* FloatEdit() const { return FFloatEdit; }
    TUpDownFloat* Spin() const { return FSpin; }

    bool CanExit() override { return FSpin->ValueIsOK(); }
    bool ValidateValue() override;
    void Escape() override { FSpin->SetPosition(FOrgValue); }
    int32_t ValuePercent() const override { return NumInputLogic::FloatPercent(Value(), Min(), Max()); }
    bool ValueChanged() const override { return Value() != FOldValue; }
    bool Changed() const override { return Value() != FOrgValue; }
    bool DoRangeError(double V);

    TUDFBeforeChanging OnBeforeChanging;

protected:
    void EditEnter() override;
    void EditKeyDown(uint16_t& Key, TShiftState Shift) override;
    void StoreOldValue() override { FOldValue = Value(); }
    void StoreOrgValue() override { FOrgValue = Value(); }
    void ScrollTo(int32_t X) override;

private:
    bool DoBeforeChanging(double& V);
    void SetSpinValue(double V);
    TFloatEdit* FFloatEdit;
    TUpDownFloat* FSpin;
    double FOrgValue = 0;
    double FOldValue = 0;
};

// Dialog routines; Control is the dialog's active control (the inner edit while an input has the focus).
bool CheckInputExit(QWidget* Control);
void CancelInputEdit(QWidget* Control);
void ReenterInput(QWidget* Control);

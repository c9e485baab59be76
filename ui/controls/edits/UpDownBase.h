// The shared design of the spin edits TCustomUpDownInt and TCustomUpDownFloat: two stacked spin
// buttons beside an edit, a range, a step and a position; steps by the buttons (with auto repeat) and
// by the Up and Down keys in the edit, writes the position into the edit, reads typed text back and
// commits it when the edit loses the focus. The edit is watched through a hook on its WindowProc,
// which is taken off again when the association ends or either side is destroyed.
#pragma once

#include "platform/vcl/StdCtrls.h"
#include "ui/controls/edits/MyUpDown.h"

#include <QPointer>
#include <cstdint>
#include <functional>

// The subclass supplies the number format: ReadValue parses the edit, UpdateAssociate writes
// FPosition into it, and InitialText, CtrlStep and AssociateExit cover the rest. T must be a
// signed number type, because a step down adds the negated increment.
template <class T>
class TUpDownSpin : public TWinControlBase<QWidget> {
public:
    using TBeforeChanging = std::function<void(TObject* Sender, bool& AllowChange, T& NewValue)>;

    explicit TUpDownSpin(QWidget* Parent, T DefaultMax, T DefaultIncrement)
        : TWinControlBase<QWidget>(Parent), FMax(DefaultMax), FIncrement(DefaultIncrement)
    {
        // Pressing a button must not take the focus from the edit, as losing it would commit the
        // text.
        setFocusPolicy(Qt::NoFocus);
        resize(13, 20);
        FBtnDown = new TSpinBtn(this, sbkVertDown);
        FBtnUp = new TSpinBtn(this, sbkVertUp);
        FBtnDown->move(0, 0);
        FBtnUp->move(0, 0);
        FBtnDown->OnBtnDown = [this](TSpinBtn*, bool) { BtnDown(); };
        FBtnUp->OnBtnDown = [this](TSpinBtn*, bool) { BtnDown(); };
        FBtnDown->OnBtnUp = [this](TSpinBtn*, bool) { BtnUp(); };
        FBtnUp->OnBtnUp = [this](TSpinBtn*, bool) { BtnUp(); };
        FBtnDown->OnClick = [this](TObject*) { DownClick(); };
        FBtnUp->OnClick = [this](TObject*) { UpClick(); };
        ArrangeButtons();
    }
    ~TUpDownSpin() override { Unhook(); }

    QWidget* Associate() const { return FAssociate; }
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool V) { FArrowKeys = V; }
    T Min() const { return FMin; }
    void SetMin(T V)
    {
        if (V == FMin)
            return;
        FMin = V;
        // A minimum above the maximum is pulled below it: with a maximum of 10, SetMin(15) gives
        // 9. The position is not adjusted here.
        if (FMin > FMax)
            FMin = FMax - 1;
    }
    T Max() const { return FMax; }
    void SetMax(T V)
    {
        if (V == FMax)
            return;
        FMax = FMax < FMin ? FMin + 1 : V;
    }
    T Increment() const { return FIncrement; }
    void SetIncrement(T V) { FIncrement = V; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool V) { FWrap = V; }
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton V)
    {
        if (V == FAlignButton)
            return;
        FAlignButton = V;
        PlaceBesideAssociate();
    }
    // Reads the edit, so it can differ from StoredPosition while the user is typing.
    T Position() { return ReadValue(); }
    void SetPosition(T V)
    {
        if (V != FPosition)
            FPosition = V > FMax ? FMax : V < FMin ? FMin : V;
        // Runs even when the position is unchanged, so that differing text in the edit is
        // replaced.
        UpdateAssociate();
    }
    // The position as last set, stepped or committed (not re-read from the edit).
    T StoredPosition() const { return FPosition; }

    T CheckValue(T Value) const { return Value < FMin ? FMin : Value > FMax ? FMax : Value; }
    // Runs the OnChanging and OnBeforeChanging handlers as a side effect; a value they substitute
    // is dropped, since V is local.
    bool ValueIsOK()
    {
        T V = ReadValue();
        return FMin <= V && V <= FMax && CanChange(V);
    }

    TSpinBtn* BtnUpControl() const { return FBtnUp; }
    TSpinBtn* BtnDownControl() const { return FBtnDown; }
    bool HasFocusNote() const { return FHasFocus; }
    bool UserChanged() const { return FUserChanged; }

    TUDClickEvent OnClick;
    TNotifyEvent OnChangeText;
    TNotifyEvent OnChangeValue;
    TUDChangingEvent OnChanging;
    TNotifyEvent OnAfterChanging;
    TBeforeChanging OnBeforeChanging;

    virtual T ReadValue() = 0;
    virtual void UpdateAssociate() = 0;

    // Starts from the text in the edit, not from FPosition. With a range of 0 to 10 and a step of
    // 3, going up from 9 gives 12, which becomes 0 with FWrap and 10 without. The handlers are
    // asked about this final value, and a refusal leaves position and text as they were.
    void StepBy(T D)
    {
        T V = Add(ReadValue(), D);
        if (V < FMin) {
            if (FWrap) {
                DoWrap(V);
                V = FMax;
            } else {
                V = FMin;
            }
        } else if (V > FMax) {
            if (FWrap) {
                DoWrap(V);
                V = FMin;
            } else {
                V = FMax;
            }
        }
        if (CanChange(V)) {
            FPosition = V;
            UpdateAssociate();
        }
    }
    void DownClick() { ButtonStep(false); }
    void UpClick() { ButtonStep(true); }
    // Remembers the value before the press, so that a whole run of repeated steps can be compared
    // with its start.
    void BtnDown()
    {
        FOldValue = ReadValue();
        FBtnIsDown = true;
    }
    void BtnUp() { FBtnIsDown = false; }
    // Stores a value taken from the edit. If a handler refuses it, the position stays and the
    // focus goes back to the edit. The change events fire only if the user had typed and the
    // position really changed.
    void CommitValue(T V)
    {
        bool Changed = false;
        if (CanChange(V)) {
            // Must be worked out before FPosition is overwritten. The range is tested here because
            // CanChange takes V by reference and a handler may have replaced it.
            Changed = V != FPosition && FMin <= V && V <= FMax;
            FPosition = V;
            UpdateAssociate();
        } else {
            FocusAssociate();
        }
        if (FUserChanged) {
            FUserChanged = false;
            if (Changed) {
                DoChangeValue();
                DoAfterChanging();
            }
        }
    }
    void DoChangeValue()
    {
        if (OnChangeValue)
            OnChangeValue(this);
    }
    void DoAfterChanging()
    {
        if (OnAfterChanging)
            OnAfterChanging(this);
    }
    // OnBeforeChanging is asked only if OnChanging did not refuse, and it may alter NewValue,
    // which callers then use.
    virtual bool CanChange(T& NewValue)
    {
        bool Allow = true;
        if (OnChanging)
            OnChanging(this, Allow);
        if (Allow && OnBeforeChanging)
            OnBeforeChanging(this, Allow, NewValue);
        return Allow;
    }
    using TWinControlBase<QWidget>::Click;
    virtual void Click(TUDBtnType Button)
    {
        // The OnClick handler may destroy this control; the pointer is then null and no member is
        // touched.
        QPointer<QWidget> Self(this);
        if (OnClick)
            OnClick(this, Button);
        if (Self)
            FocusAssociate();
    }
    void ArrangeButtons()
    {
        // At a height of 20 each button gets 10 pixels, or 9 with a gap of 2 when style services
        // are off. An odd height of 21 gives 10 each and a gap of 1 from the division.
        int32_t H = height() / 2;
        if (!StyleServicesEnabled() && height() % 2 == 0)
            H -= 1;
        FBtnUp->setGeometry(0, 0, width(), H);
        FBtnDown->setGeometry(0, height() - H, width(), H);
    }

protected:
    // Sets the associate after the checks of the subclass; V is accepted or merely releases the old one.
    void AssignAssociate(QWidget* V, bool Acceptable)
    {
        // The old edit gets its own procedure back before the new one is looked at, so passing
        // null simply ends the association.
        Unhook();
        FAssociate = nullptr;
        if (!V || !Acceptable)
            return;
        FAssociate = V;
        // Done before the hook is installed, so this change does not pass through
        // AssociateWndProc.
        if (auto* E = qobject_cast<QLineEdit*>(V))
            E->setText(InitialText());
        // Only a TCustomEditBase can be hooked. Any other widget is still placed and focused, but
        // its keys and exit are not watched.
        if (auto* Edit = dynamic_cast<TCustomEditBase*>(V)) {
            FHooked = Edit;
            FAssWndProc = Edit->WindowProc;
            QPointer<QWidget> Self(this);
            Edit->WindowProc = [this, Self](TMessage& M) {
                if (Self)
                    AssociateWndProc(M);
            };
        }
        PlaceBesideAssociate();
    }
    // Another spin edit of the same family and parent already holding V.
    template <class Family>
    QWidget* FindOtherHolder(QWidget* V) const
    {
        if (!V || !parentWidget())
            return nullptr;
        for (QWidget* W : parentWidget()->template findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (auto* Other = dynamic_cast<Family*>(W); Other && W != this && Other->Associate() == V)
                return W;
        return nullptr;
    }
    virtual QString InitialText() const = 0;
    virtual T CtrlStep(T Inc) const = 0;
    // Receives the value beyond the limit, before it is replaced by the opposite end of the range.
    virtual void DoWrap(T) {}
    // The CM_EXIT cases of a particular associate; True when the message was handled completely.
    virtual bool AssociateExit(TMessage& M) = 0;
    virtual T Add(T A, T B) const { return A + B; }

    void PassOn(TMessage& M)
    {
        if (FAssWndProc)
            FAssWndProc(M);
    }
    void FocusAssociate()
    {
        if (auto* C = dynamic_cast<TCustomEditBase*>(FAssociate.data()))
            C->SetFocus();
        else if (FAssociate)
            FAssociate->setFocus();
    }
    // Sees the edit's messages first and then passes them to the saved procedure, except for an
    // exit that AssociateExit has handled completely.
    void AssociateWndProc(TMessage& M)
    {
        switch (M.Msg) {
        case WM_KEYDOWN:
            if (FArrowKeys && isEnabled()) {
                // A held key sends this message repeatedly; only the first one may record the old
                // value, or the comparison on release would miss the earlier steps.
                if (!FBtnIsDown)
                    FOldValue = ReadValue();
                FBtnIsDown = true;
                if (M.WParam == VK_UP) {
                    FBtnUp->SetState(sbsPressed);
                    UpClick();
                } else if (M.WParam == VK_DOWN) {
                    FBtnDown->SetState(sbsPressed);
                    DownClick();
                }
            }
            break;
        case WM_KEYUP:
            if (FArrowKeys) {
                FBtnIsDown = false;
                if (M.WParam == VK_UP || M.WParam == VK_DOWN) {
                    (M.WParam == VK_UP ? FBtnUp : FBtnDown)->SetState(sbsNormal);
                    // Reports the whole key press once: holding Up from 5 to 8 in steps of 1 gives
                    // three OnChangeValue calls but a single OnAfterChanging.
                    if (ReadValue() != FOldValue)
                        DoAfterChanging();
                }
            }
            break;
        case CM_ENTER: FHasFocus = true; break;
        case CM_EXIT:
            FHasFocus = false;
            if (AssociateExit(M))
                return;
            // Typed text is brought into range first, so 150 with a maximum of 100 commits 100.
            // This happens before the edit's own exit handling, which then finds the corrected
            // text.
            CommitValue(CheckValue(ReadValue()));
            break;
        case CM_CHANGED:
            // Only changes made while the edit has the focus count as typed; FUpdating excludes
            // text written by the spin edit itself.
            if (FHasFocus && !FUpdating) {
                FUserChanged = true;
                if (OnChangeText)
                    OnChangeText(this);
            }
            break;
        default: break;
        }
        PassOn(M);
    }
    void resizeEvent(QResizeEvent* Event) override
    {
        TWinControlBase<QWidget>::resizeEvent(Event);
        ArrangeButtons();
    }
    void CMEnabledChanged() override
    {
        FBtnDown->setEnabled(isEnabled());
        FBtnUp->setEnabled(isEnabled());
    }

    bool FArrowKeys = true;
    // Becomes null by itself when the associate is destroyed, which is why its users test it
    // first.
    QPointer<QWidget> FAssociate;
    TWndMethod FAssWndProc;
    TSpinBtn* FBtnDown = nullptr;
    TSpinBtn* FBtnUp = nullptr;
    T FMin = 0;
    T FMax;
    T FIncrement;
    T FPosition = 0;
    bool FWrap = false;
    TUDAlignButton FAlignButton = udRight;
    bool FHasFocus = false;
    bool FUpdating = false;
    bool FUserChanged = false;
    bool FBtnIsDown = false;
    // Kept as double for every T, so the comparisons with it are made in double as well.
    double FOldValue = 0;

private:
    // Shift takes ten times the increment and wins over Ctrl, which leaves the step to CtrlStep.
    // With an increment of 5, Shift steps by 50.
    void ButtonStep(bool Up)
    {
        const T Old = ReadValue();
        const TShiftState Shift = InputShiftState();
        T Step = FIncrement;
        if (Shift & ssShift)
            Step = FIncrement * 10;
        else if (Shift & ssCtrl)
            Step = CtrlStep(FIncrement);
        QPointer<QWidget> Self(this);
        StepBy(Up ? Step : -Step);
        Click(Up ? btNext : btPrev);
        // A click handler may have destroyed the control, so nothing may be read from it until
        // this test has passed.
        if (!Self)
            return;
        const T New = ReadValue();
        if (New != Old)
            DoChangeValue();
        // While a button or key is held the closing event is held back; for keys, WM_KEYUP sends
        // it.
        if (Self && !FBtnIsDown && double(New) != FOldValue)
            DoAfterChanging();
    }
    void PlaceBesideAssociate()
    {
        // Only x changes. For an edit at x 100 that is 65 wide, a spin edit 13 wide goes to 165 on
        // the right or 87 on the left.
        if (FAssociate)
            move(FAlignButton == udRight ? FAssociate->x() + FAssociate->width() : FAssociate->x() - width(), y());
    }
    void Unhook()
    {
        // The associate never calls into a spin edit that is gone.
        if (FHooked)
            FHooked->WindowProc = FAssWndProc;
        // Cleared after the procedure has been handed back, so a second call does nothing.
        FHooked = nullptr;
        FAssWndProc = nullptr;
    }
    QPointer<TCustomEditBase> FHooked;
};

// The integer spin edit: TCustomUpDownInt and the published TUpDownInt.
#pragma once

#include "ui/controls/edits/UpDownBase.h"

using TUDIBeforeChanging = std::function<void(TObject* Sender, bool& AllowChange, int32_t& NewValue)>;
using TUDIWrapEvent = std::function<void(TMyUpDown* Sender, int32_t NewValue)>;

class TCustomUpDownInt : public TUpDownSpin<int32_t> {
public:
    explicit TCustomUpDownInt(QWidget* Parent = nullptr);

    void SetAssociate(QWidget* V) { ApplyAssociate(V); }
    void ApplyAssociate(QWidget* V); // raises when a sibling spin edit already holds V
    int32_t ReadValue() override;
    void UpdateAssociate() override;
    void ValueDec();
    void ValueInc();

    // Published but never fired: wrapping reports nothing.
    TUDIWrapEvent OnWrap;

protected:
    QString InitialText() const override;
    int32_t CtrlStep(int32_t Inc) const override { return Inc >= 10 ? Inc / 10 : Inc; }
    bool AssociateExit(TMessage& M) override;
    int32_t Add(int32_t A, int32_t B) const override;
};

class TUpDownInt : public TCustomUpDownInt {
public:
    using TCustomUpDownInt::TCustomUpDownInt;
    int32_t QueryPosition() { return ReadValue(); }
    void ApplyPosition(int32_t V) { SetPosition(V); }
};

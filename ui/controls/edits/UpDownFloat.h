// The floating-point spin edit: TCustomUpDownFloat and the published TUpDownFloat, with decimal places
// (Precision) and the display format made from them.
#pragma once

#include "ui/controls/edits/UpDownBase.h"

using TUDFBeforeChanging = std::function<void(TObject* Sender, bool& AllowChange, double& NewValue)>;

// Supplies what the generic spin leaves to its value type: reading and writing the edit, the first
// text, the finer step and the handling of the edit's exit.
class TCustomUpDownFloat : public TUpDownSpin<double> {
public:
    explicit TCustomUpDownFloat(QWidget* Parent = nullptr);

    void SetAssociate(QWidget* V) { ApplyAssociate(V); }
    void ApplyAssociate(QWidget* V);
    double ReadValue() override;
    void UpdateAssociate() override;
    int32_t Precision() const { return FPrecision; }
    void SetPrecision(int32_t V) { ApplyPrecision(V); }
    void ApplyPrecision(int32_t V);
    QString Format() const { return FFormat; }

protected:
    QString InitialText() const override;
    double CtrlStep(double Inc) const override;
    bool AssociateExit(TMessage& M) override;

private:
    // These two initial values belong together. ApplyPrecision returns early for an unchanged
    // count, so setting 2 on a new control would not repair a format that disagreed.
    int32_t FPrecision = 2;
    QString FFormat = QStringLiteral("#0.00");
};

// QueryPosition reads through the edit, so it returns what the user has typed even before that is
// committed as the position.
class TUpDownFloat : public TCustomUpDownFloat {
public:
    using TCustomUpDownFloat::TCustomUpDownFloat;
    double QueryPosition() { return ReadValue(); }
    void ApplyPosition(double V) { SetPosition(V); }
};

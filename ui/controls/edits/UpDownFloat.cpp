/*
 * Links a floating-point spin control to a sibling edit and converts between the edit's content
 * and FPosition. ReadValue takes the number from the edit and falls back to FPosition;
 * UpdateAssociate goes the other way and holds FUpdating true while it writes. Both choose their
 * path by the edit's run-time type, and so does AssociateExit, which commits only for a TFloatEdit
 * that checks its range. ApplyPrecision rebuilds FFormat, which shapes the text given to plain
 * line edits.
 */
#include "ui/controls/edits/UpDownFloat.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/edits/NumEdit.h"

#include <QListView>
#include <QTreeView>
#include <cmath>

TCustomUpDownFloat::TCustomUpDownFloat(QWidget* Parent) : TUpDownSpin<double>(Parent, 100.0, 1.0) {}

void TCustomUpDownFloat::ApplyAssociate(QWidget* V)
{
    if (QWidget* Other = FindOtherHolder<TCustomUpDownFloat>(V))
        throw EInvalidOperation(
            ::Format(QStringLiteral("%s ist bereits mit %s verknüpft"), {V->objectName(), Other->objectName()}));
    const bool Ok = V && V->parentWidget() == parentWidget() && !dynamic_cast<TCustomUpDownFloat*>(V) &&
        !qobject_cast<QTreeView*>(V) && !qobject_cast<QListView*>(V);
    AssignAssociate(V, Ok);
}

double TCustomUpDownFloat::ReadValue()
{
    if (auto* F = dynamic_cast<TFloatEdit*>(FAssociate.data()))
        return F->Value();
    auto* E = qobject_cast<QLineEdit*>(FAssociate.data());
    if (!E)
        return FPosition;
    const QString S = Trim(E->text());
    // Blank text counts as 0, while text that does not parse, or parses to infinity or NaN, leaves
    // the current position in force.
    if (S.isEmpty())
        return 0;
    double V = 0;
    return TryStrToFloat(S, V, FormatSettings()) && std::isfinite(V) ? V : FPosition;
}

void TCustomUpDownFloat::UpdateAssociate()
{
    auto* E = qobject_cast<QLineEdit*>(FAssociate.data());
    if (!E)
        return;
    FUpdating = true;
    // The integer edit gets the position rounded and limited before the cast, because converting a
    // double outside the int32_t range is undefined: 3e9 arrives as 2147483647.
    if (auto* F = dynamic_cast<TFloatEdit*>(E))
        F->SetValue(FPosition);
    else if (auto* N = dynamic_cast<TNumEdit*>(E))
        N->SetValue(int32_t(std::clamp<double>(Round(FPosition), INT32_MIN, INT32_MAX)));
    else
        E->setText(FormatFloat(FFormat, FPosition, FormatSettings()));
    FUpdating = false;
}

QString TCustomUpDownFloat::InitialText() const { return FormatFloat(FFormat, FPosition, FormatSettings()); }

double TCustomUpDownFloat::CtrlStep(double Inc) const
{
    // Makes a coarse step ten times finer where the decimal places can show it: with one place 1
    // becomes 0.1, with two places 0.1 becomes 0.01. Smaller steps, and four or more places, keep
    // the step as it is.
    const bool Divide = (FPrecision == 0 && Inc >= 10) || (FPrecision == 1 && Inc >= 1) ||
        (FPrecision == 2 && Inc >= 0.1) || (FPrecision == 3 && Inc >= 0.01);
    return Divide ? Inc / 10 : Inc;
}

bool TCustomUpDownFloat::AssociateExit(TMessage& M)
{
    auto* F = dynamic_cast<TFloatEdit*>(FAssociate.data());
    if (!F || !F->CheckRange())
        return false;
    // As the integer spin edit: the edit's exit (and its pull into range) first, then the commit.
    QPointer<QWidget> Self(this);
    PassOn(M);
    if (Self)
        CommitValue(ReadValue());
    return true;
}

void TCustomUpDownFloat::ApplyPrecision(int32_t V)
{
    V = std::clamp(V, 0, 7);
    if (V == FPrecision)
        return;
    FPrecision = V;
    FFormat = QStringLiteral("#0");
    if (V > 0)
        FFormat += QLatin1Char('.') + QString(V, QLatin1Char('0'));
    UpdateAssociate();
}

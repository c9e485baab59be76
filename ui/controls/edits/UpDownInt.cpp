/*
 * Links an integer spin control to a sibling edit and converts between the edit's text and
 * FPosition. ReadValue parses the text and UpdateAssociate writes it back with FUpdating held
 * true. ValueInc and ValueDec step the value and compare readings from before and after to decide
 * which notifications to raise. AssociateExit handles a TNumEdit only, and commits what the edit
 * shows once the edit's own exit has run.
 */
#include "ui/controls/edits/UpDownInt.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/edits/NumEdit.h"

#include <QTreeView>
#include <QListView>
#include <climits>

TCustomUpDownInt::TCustomUpDownInt(QWidget* Parent) : TUpDownSpin<int32_t>(Parent, 100, 1) {}

void TCustomUpDownInt::ApplyAssociate(QWidget* V)
{
    if (QWidget* Other = FindOtherHolder<TCustomUpDownInt>(V))
        throw EInvalidOperation(
            Format(QStringLiteral("%s ist bereits mit %s verknüpft"), {V->objectName(), Other->objectName()}));
    const bool Ok = V && V->parentWidget() == parentWidget() && !dynamic_cast<TCustomUpDownInt*>(V) &&
        !qobject_cast<QTreeView*>(V) && !qobject_cast<QListView*>(V);
    AssignAssociate(V, Ok);
}

int32_t TCustomUpDownInt::ReadValue()
{
    auto* E = qobject_cast<QLineEdit*>(FAssociate.data());
    if (!FAssociate)
        return FPosition;
    if (!E)
        return FPosition;
    QString S = Trim(E->text());
    // Grouping marks would make the parse fail, so they go first: with a comma as separator, 1,234
    // is read as 1234. Text that still does not parse yields the current position, blank text 0.
    S.remove(FormatSettings().ThousandSeparator);
    if (S.isEmpty())
        return 0;
    int32_t V = 0;
    return TryStrToInt(S, V) ? V : FPosition;
}

void TCustomUpDownInt::UpdateAssociate()
{
    auto* E = qobject_cast<QLineEdit*>(FAssociate.data());
    if (!E)
        return;
    FUpdating = true;
    if (auto* N = dynamic_cast<TNumEdit*>(E))
        N->SetValue(FPosition);
    else
        E->setText(IntToStr(FPosition));
    FUpdating = false;
}

QString TCustomUpDownInt::InitialText() const { return IntToStr(FPosition); }

int32_t TCustomUpDownInt::Add(int32_t A, int32_t B) const
{
    // The sum is formed in 64 bits so that it cannot overflow: 2147483647 plus 1 gives 2147483648,
    // which is limited back to 2147483647.
    return int32_t(std::clamp<int64_t>(int64_t(A) + B, INT32_MIN, INT32_MAX));
}

bool TCustomUpDownInt::AssociateExit(TMessage& M)
{
    auto* N = dynamic_cast<TNumEdit*>(FAssociate.data());
    if (!N)
        return false;
    if (N->BlankAllowed() && N->Text().isEmpty())
        return true; // nothing to commit, and the edit's own exit does not run
    if (N->CheckRange()) {
        // The edit's exit runs first: without a range handler it pulls the text into its range, and
        // the commit then takes what the edit shows, so the host hears of the value the user sees.
        QPointer<QWidget> Self(this);
        PassOn(M);
        if (Self)
            CommitValue(ReadValue());
        return true;
    }
    return false;
}

// The two notifications have separate baselines. DoChangeValue depends on the value read just
// before the step, DoAfterChanging on FOldValue, so either can be raised without the other.
void TCustomUpDownInt::ValueDec()
{
    const int32_t Old = ReadValue();
    StepBy(-FIncrement);
    const int32_t New = ReadValue();
    if (New != Old)
        DoChangeValue();
    if (New != FOldValue)
        DoAfterChanging();
}

// Mirrors ValueDec with the increment's sign reversed; the rules for notification have to stay the
// same in both.
void TCustomUpDownInt::ValueInc()
{
    const int32_t Old = ReadValue();
    StepBy(FIncrement);
    const int32_t New = ReadValue();
    if (New != Old)
        DoChangeValue();
    if (New != FOldValue)
        DoAfterChanging();
}

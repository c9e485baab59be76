#include "ui/controls/ExtDialog.h"

#include "foundation/settings/UiHooks.h"
#include "platform/rtl/SysUtils.h"

#include <QMessageBox>

QString TExtDialog::FormatInfo(const QVariantList& Args) const
{
    QString Pattern;
    for (const QString& Line : Info)
        Pattern += Line + u'\n';
    return Format(Pattern, Args);
}

int32_t TExtDialog::ExecuteParams(const QVariantList& Args)
{
    const QString Text = FormatInfo(Args); // a mismatch raises before anything is shown
    QMessageBox Box(QMessageBox::NoIcon, Title, QString(Text).replace(u'\r', u'\n'), QMessageBox::Ok, FOwner);
    Box.exec();
    return 1;
}

namespace {

// The program globals below show their messages through this hook, set as the library loads.
const bool DialogHookSet =
    (SetDialogParamsHook([](TExtDialog* Dialog, const QVariantList& Args) { return Dialog->ExecuteParams(Args); }),
     true);

} // namespace

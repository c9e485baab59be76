/*
 * Builds the out-of-range message and a handler that fills its two placeholders with minimum and
 * maximum.
 */
#include "ui/properties/dialogs/RangeErrorMsg.h"

#include "ui/controls/ExtDialog.h"

std::unique_ptr<TExtDialog> MakeRangeErrorMsg(QWidget* Owner, const QString& FirstLine)
{
    auto msg = std::make_unique<TExtDialog>(Owner);
    msg->Title = QStringLiteral("Fehlerhafter Wert!");
    msg->DialogType = mtInformation;
    msg->Info = {FirstLine, QStringLiteral("zwischen %s und %s liegen!")};
    msg->SetBtnSystem({mbOK});
    return msg;
}

// The lambda keeps the bare pointer, so Msg must outlive the handler.
TInputRangeError RangeErrorHandler(TExtDialog* Msg)
{
    return [Msg](TObject*, const QString& Min, const QString& Max, const QString&) { Msg->ExecuteParams({Min, Max}); };
}

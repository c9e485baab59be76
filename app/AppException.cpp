#include "app/AppException.h"

#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "ui/controls/ExtDialog.h"

void ApplicationException(const std::exception& E)
{
    TExtDialog dlg(QApplication::activeWindow());
    dlg.DialogType = mtError;
    dlg.SetBtnSystem({mbOK});
    if (dynamic_cast<const EPrinter*>(&E)) {
        dlg.Title = QStringLiteral("Fehler bei Zugriff auf Drucker!");
        dlg.Info = {QStringLiteral("Beim Zugriff auf den Drucker \"%s\""), QStringLiteral("trat folgender Fehler auf:"),
                    QStringLiteral("%s%s")};
        dlg.ExecuteParams({SharedPrinter()->PrinterName(), QString::fromUtf8(E.what()), QString()});
        return;
    }
    dlg.Title = QStringLiteral("Schwerer Programm-Fehler");
    dlg.Info = {QStringLiteral("Im Programm trat folgender Fehler auf:"), QStringLiteral("%s"), QString(),
                QStringLiteral("%s")};
    ShowExceptionInDialog(&dlg, E);
}

bool TTagoraApplication::notify(QObject* Receiver, QEvent* Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception& e) {
        ApplicationException(e);
    }
    return false;
}

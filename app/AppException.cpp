#include "app/AppException.h"

#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/SysUtils.h"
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
    // A file that could not be written (a full disk, no rights) is the user's to mend, not a fault of the
    // program: said as what happened, without the advice to quit.
    if (dynamic_cast<const EWriteError*>(&E) || dynamic_cast<const EFCreateError*>(&E)) {
        dlg.Title = QStringLiteral("Datei nicht gespeichert");
        // The advice fits the cause: room for a full disk, rights for a refusal.
        const auto* written = dynamic_cast<const EFileWriteError*>(&E);
        dlg.Info = {QStringLiteral("Beim Schreiben einer Datei trat ein Fehler auf:"),
                    ShortenMiddle(static_cast<const Exception&>(E).Message(), 200), QString(),
                    written ? FileErrorAdvice(written->ErrorCode())
                            : QStringLiteral("Wählen Sie einen anderen Ort und versuchen Sie es erneut.")};
        dlg.Execute();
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

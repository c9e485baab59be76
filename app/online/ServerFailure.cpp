/*
 * Turns a failed server request into a German message and shows it as an error dialog. The status
 * code alone decides the wording: title and lines both ask IsNoConnection, so they always describe
 * the same case. ShowServerFailure only joins the two and adds a single OK button.
 */
#include "app/online/ServerFailure.h"

#include "app/online/ServerKeys.h"
#include "ui/controls/ExtDialog.h"

#include <QUrl>

QString ServerHostName()
{
    const QString address = ServerKeys::ServerHost();
    const QString host = QUrl(address).host();
    return host.isEmpty() ? address : host;
}

bool IsNoConnection(const EHttpError& Failure) { return Failure.StatusCode == 0; }

QString ServerFailureTitle(const EHttpError& Failure)
{
    return IsNoConnection(Failure) ? QStringLiteral("Keine Verbindung!") : QStringLiteral("Fehler beim Server!");
}

QStringList ServerFailureLines(const EHttpError& Failure)
{
    if (IsNoConnection(Failure))
        return {
            QStringLiteral("Es kann z.Z. keine Verbindung zum Server \"%1\" hergestellt werden!").arg(ServerHostName()),
            QString(),
            QStringLiteral("Dies kann daran liegen, dass z.Z. kein Zugang oder keine Verbindung zum"),
            QStringLiteral("Internet besteht. Dies sollten Sie zunächst überprüfen."),
            QString(),
            QStringLiteral("Es ist auch möglich, dass das Internet als solches gestört ist oder der Server"),
            QStringLiteral("vorübergehen offline ist. Versuchen Sie es ggf. später noch einmal."),
            QString(),
            QStringLiteral("Grund: ") + Failure.Message()};
    return {QStringLiteral("Der Server \"%1\" konnte die Anfrage nicht beantworten:").arg(ServerHostName()),
            Failure.Message(), QString(), QStringLiteral("Versuchen Sie es ggf. später noch einmal.")};
}

void ShowServerFailure(QWidget* Owner, const EHttpError& Failure)
{
    TExtDialog dlg(Owner);
    dlg.DialogType = mtError;
    dlg.Title = ServerFailureTitle(Failure);
    dlg.Info = ServerFailureLines(Failure);
    dlg.SetBtnSystem({mbOK});
    dlg.Execute();
}

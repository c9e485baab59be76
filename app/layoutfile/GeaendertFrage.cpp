#include "app/layoutfile/GeaendertFrage.h"

#include "app/layoutfile/LayoutDatei.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"

void SetUpGeaendertFrage(TExtDialog& Dlg, const QString& Datei)
{
    Dlg.Title = QStringLiteral("Layout wurde geändert");
    Dlg.DialogType = mtWarning;
    Dlg.Info = {QStringLiteral("Die Layoutdatei wurde geändert, seit Sie sie geöffnet oder gespeichert haben:"),
                ShortenMiddle(DisplayFileName(Datei)), QString(),
                QStringLiteral("Ein anderes Fenster oder Programm hat sie gespeichert. Wenn Sie sie überschreiben,"),
                QStringLiteral("geht das dort Gespeicherte verloren."), QString(),
                QStringLiteral("Speichern Sie Ihr Layout besser unter einem anderen Namen.")};
    Dlg.AddButton(QStringLiteral("&Überschreiben"), true, -1, -1);
    // At the second place: Escape, which ends the window with the result 2, cancels too.
    Dlg.AddButton(QString(), true, -1, -1)->Kind = bkCancel;
    Dlg.AddButton(QStringLiteral("&Speichern unter ..."), true, -1, -1);
    // Only the own buttons (an empty set taken before them would keep OK).
    Dlg.SetBtnSystem({});
    // Return keeps both versions: the question's own advice, and nothing of the other's work is lost.
    Dlg.SetBtnDefault(gaSpeichernUnter);
}

int FrageGeaendert(QWidget* Owner, const QString& Datei)
{
    TExtDialog dlg(Owner);
    SetUpGeaendertFrage(dlg, Datei);
    switch (dlg.Execute()) {
    case gaUeberschreiben: return 1;
    case gaSpeichernUnter: return 2;
    default: return 3;
    }
}

void ZeigeAnderswoOffen(QWidget* Owner, const QString& Datei)
{
    TExtDialog dlg(Owner);
    dlg.Title = SLayoutAnderswoOffen;
    dlg.Info = AnderswoOffenZeilen(Datei);
    dlg.DialogType = mtInformation;
    dlg.SetBtnSystem({mbOK});
    dlg.Execute();
}

#include "app/mainwindow/ShellServices.h"

#include "app/AppException.h"
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/online/DlgProgUpdate.h"
#include "app/online/DlgTextureDownload.h"
#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerFailure.h"
#include "app/online/TexturePackages.h"
#include "app/opendialog/DlgOpenFile.h"
#include "app/opendialog/OpenFileLists.h"
#include "document/layout/Layers.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QFileInfo>

std::function<void()> TerminateProgram = [] { QCoreApplication::exit(0); };

void StartShellServices() { StartCheckTexture(); }

QString ChooseLayoutFile(TFrmMain* Form)
{
    TDlgOpenFile* dlg = DlgOpenFile();
    const TLayoutDatei* datei = Form->LayoutDatei();
    // The dialog starts in the folder of the layout open now (kept in the options at exit).
    if (!datei->AktLayoutPfad.isEmpty())
        OldLayoutPath = QFileInfo(datei->AktLayoutPfad).path() + QLatin1Char('/');
    // With no layout open, the recent list offers the most recent one too.
    const bool alle = datei->AktLayoutName.isEmpty();
    return dlg->Execute(alle, false, QString(), nullptr) == 6 ? dlg->Filename() : QString();
}

void WireShellCommands(TFrmMain* Form)
{
    Form->LayoutDatei()->OnOpenDialog = [Form] { return ChooseLayoutFile(Form); };
    TMainActions* actions = Form->Actions();
    actions->HandleItem(QStringLiteral("MIVerwDwnlTexturen"),
                        [Form] { GuardCommand([Form] { TDlgTextureDownload::Execute(false, Form); }); });
    actions->HandleItem(QStringLiteral("MIUpdEinstellungen"),
                        [Form] { GuardCommand([Form] { TDlgProgUpdateEinst::Execute(Form); }); });
    actions->HandleItem(QStringLiteral("MIUpdSearch"), [Form] {
        GuardCommand([Form] {
            if (!Form->CheckSave())
                return;
            bool found = false, cancelled = false;
            TServerFailure failure;
            if (RunUpdateSearch(Form, &found, &failure, &cancelled)) {
                TerminateProgram();
                return;
            }
            if (found || cancelled)
                return;
            // Without an answer there is nothing to say about updates: the user hears why.
            if (failure) {
                ShowServerFailure(Form, *failure);
                return;
            }
            TExtDialog msg(Form);
            msg.Title = QStringLiteral("Nach Updates suchen ...");
            msg.DialogType = mtInformation;
            msg.Info = {QStringLiteral("Es liegen keine Updates vor."), QString(),
                        QStringLiteral("Sie benutzen die neuste Version"), QStringLiteral("von %s.")};
            msg.SetBtnSystem({mbOK});
            msg.ExecuteParams({QStringLiteral("Kalto's Tagora Pro")});
        });
    });
}

namespace {

// Runs Step on the user-interface thread once the main window has shown and no modal window is open,
// while Owner lives: an answer of the server that comes during a dialog waits until it is closed, and one
// that comes before the window has shown (a quick server, a slow start) waits for the window, so that an
// offer never stands in front of a start that has not yet shown its window.
void RunWhenNoModalWindow(TFrmMain* Owner, std::function<void()> Step)
{
    const QPointer<TFrmMain> owner(Owner);
    if (!owner)
        return;
    if (QApplication::activeModalWidget() || !owner->WasVisible()) {
        QTimer::singleShot(250, owner, [owner, Step = std::move(Step)]() mutable {
            RunWhenNoModalWindow(owner, std::move(Step));
        });
        return;
    }
    Step();
}

} // namespace

void StartupUpdateCheck(TFrmMain* Form)
{
    const QPointer<TFrmMain> form(Form);
    RunStartupUpdateCheck(Form, [form](const QString& Version) {
        RunWhenNoModalWindow(form, [form, Version] {
            GuardCommand([&] {
                if (form && TDlgProgUpdate::Execute(Version, form))
                    TerminateProgram();
            });
        });
    });
}

bool StartupOpenDialog(TFrmMain* Form)
{
    TDlgOpenFile* dlg = DlgOpenFile();
    const int32_t result = dlg->Execute(true, true, QString(), nullptr);
    if (result == 2) {
        SetAktLayers(nullptr);
        TerminateProgram();
        return true;
    }
    if (result == 6)
        Form->OpenStartFile(dlg->Filename());
    else
        Form->AcDateiNeuExecute();
    return false;
}

void AnnounceTexturePackages(TFrmMain* Form)
{
    const QPointer<TFrmMain> form(Form);
    WhenCheckTextureDone([form] {
        RunWhenNoModalWindow(form, [form] {
            GuardCommand([&] {
                if (form)
                    TDlgTextureDownload::Execute(true, form);
            });
        });
    });
}

void DoneShellServices()
{
    // The dialog's tiles point into the file lists, the worker writes into their entries, and the
    // package fetch uses a client of its own: so dialog, lists, fetch, then the shared client.
    DoneDlgOpenFile();
    DoneOpenFileLists();
    DoneStartupUpdateCheck();
    DoneCheckTexture();
    DoneHTTPClient();
}

// The main window's start-up steps, run one after the other when the event loop first turns, and its
// own window messages, which other parts of the program post or send as queued or direct calls.
#include "app/mainwindow/FrmMain.h"

#include "app/AppException.h"
#include "app/ProgramStart.h"
#include "app/StartParameter.h"
#include "app/mainwindow/MailMergeBar.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/ObjectOverview.h"
#include "app/mainwindow/ShellServices.h"
#include "document/fields/FeldBasis.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/WindowRoom.h"
#include "ui/properties/dialogs/FrmEditTextRect.h"
#include "variables/Seriendruck.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

// The standard, the user's and the favourite label sheets; a file that cannot be read is named with its reason.
void LoadEtikettenPools(QWidget* Owner)
{
    const auto fehler = [Owner](const QString& Was, const QString& Grund) {
        TExtDialog dlg(Owner);
        dlg.Title = QStringLiteral("Fehler!");
        dlg.DialogType = mtError;
        dlg.Info = {QStringLiteral("Fehler beim Lesen der %s!"), QString(), QStringLiteral("Grund:"),
                    QStringLiteral("%s")};
        dlg.SetBtnSystem({mbOK});
        dlg.ExecuteParams({Was, Grund});
    };
    if (TEtikettenPool* pool = EtikettenPool(); pool && !pool->Load())
        fehler(QStringLiteral("Etiketten-Definitionen"), pool->LastError());
    if (TFavoritenPool* favoriten = FavoritenPool(); favoriten && !favoriten->Load())
        fehler(QStringLiteral("Etiketten-Favoriten"), favoriten->LastError());
}

} // namespace

void TFrmMain::StartIdleSteps(const QStringList& Args)
{
    FStartArgs = Args;
    QTimer::singleShot(0, this, [this] { FirstIdleStart(); });
}

void TFrmMain::FirstIdleStart()
{
    // A step that fails is said and the start goes on: the window shows in any case.
    const auto steps = [this] {
        StartupUpdateCheck(this);
        FPrinterFound = SharedPrinter()->Printers() && SharedPrinter()->Printers()->Count() > 0;
        if (GlobalOptionen) {
            if (FPrinterFound) {
                GlobalOptionen->FWarnKeinDru = true;
            } else if (GlobalOptionen->FWarnKeinDru) {
                TExtDialog dlg(this);
                dlg.Title = QStringLiteral("Kein Drucker gefunden!");
                dlg.DialogType = mtWarning;
                dlg.Info = {QStringLiteral("Das Programm konnte keinen installierten Drucker"),
                            QStringLiteral("bzw. Drucker-Treiber finden!"), QString(),
                            QStringLiteral("Alle Funktionen des Programms, für die ein Drucker(-Treiber)"),
                            QStringLiteral("vorhanden sein muss, wurden deaktiviert."), QString(),
                            QStringLiteral("Wird das Programm erneut mit mind. einem verfügbaren"),
                            QStringLiteral("Drucker bzw. Drucker-Treiber gestartet, so stehen diese"),
                            QStringLiteral("Funktionen wieder zur Verfügung.")};
                dlg.CheckBoxCaption = QStringLiteral("Diese Warnung nicht mehr anzeigen.");
                dlg.CheckBoxChecked = true;
                dlg.SetBtnSystem({mbOK});
                dlg.Execute();
                if (dlg.CheckBoxChecked)
                    GlobalOptionen->FWarnKeinDru = false;
            }
        }
        // An options file that was put aside at start is said once, with where it lies now.
        if (GlobalOptionen && !GlobalOptionen->SetAsideFile().isEmpty()) {
            TExtDialog dlg(this);
            dlg.Title = QStringLiteral("Optionen nicht gelesen");
            dlg.DialogType = mtWarning;
            dlg.Info = OptionsSetAsideLines(GlobalOptionen->SetAsideFile(),
                                            GlobalOptionen->SetAsideFile() != OptionsFileName);
            dlg.SetBtnSystem({mbOK});
            dlg.Execute();
        }
        RefreshHistoryMenu();
        FDatei.AktLayoutName.clear();
        AktFeld = nullptr;
        FFelder->ClearList();
        // The sheets' files of a home that cannot be written are not kept: said once, with the settings.
        try {
            LoadEtikettenPools(this);
        } catch (const EWriteError&) {
            if (!GlobalOptionen || GlobalOptionen->SettingsNotKept() == 0)
                throw;
        }
        SelectLabelRegion();
        MakeObjectOverview();
        UpdateDocumentActions();
    };
    try {
        steps();
    } catch (const std::exception& e) {
        ApplicationException(e);
    }
    setEnabled(true);
    QTimer::singleShot(0, this, [this] { SecondIdleStart(); });
}

void TFrmMain::MakeObjectOverview()
{
    if (!FInspektor)
        FInspektor = CreateObjectOverview(this);
}

QStringList TFrmMain::OptionsSetAsideLines(const QString& Datei, bool Verschoben)
{
    return {QStringLiteral("Die Optionsdatei des Programms ist beschädigt oder viel zu groß"),
            QStringLiteral("und wurde nicht gelesen. Das Programm startet mit den Standard-Einstellungen."), QString(),
            Verschoben ? QStringLiteral("Die alte Datei liegt unverändert unter:")
                       : QStringLiteral("Die Datei ließ sich nicht verschieben und bleibt unverändert:"),
            ShortenMiddle(Datei)};
}

void TFrmMain::SecondIdleStart()
{
    if (OnHideSplash)
        OnHideSplash();
    QApplication::processEvents();
    StartMode = 0;
    try {
        UpdateDocumentActions();
        TFrmEditTextRect::FavoriteStartMode = FavoriteSheetParameter(FStartArgs);
        if (TFrmEditTextRect::FavoriteStartMode) {
            StartOnFavoriteSheet();
            StartMode = 2;
        } else if (const QString file = FileParameter(FStartArgs); !file.isEmpty() && OpenStartFile(file)) {
            StartMode = 2;
        }
    } catch (const std::exception& e) {
        ApplicationException(e);
    }
    FitDocksToScreen(this);
    // A first start, with no window state kept yet, fills the screen.
    if (FOptionsRead)
        show();
    else
        showMaximized();
    QApplication::setQuitOnLastWindowClosed(true);
    // The recent layouts were read without a look at their files; the files gone since are dropped now.
    CheckRecentLayouts(this);
    // Settings that cannot be kept (a home that cannot be written) are said once, over the window.
    if (const QStringList lines = SettingsNotKeptLines(); !lines.isEmpty()) {
        TExtDialog dlg(this);
        dlg.Title = QStringLiteral("Einstellungen werden nicht gespeichert");
        dlg.DialogType = mtWarning;
        dlg.Info = lines;
        dlg.SetBtnSystem({mbOK});
        dlg.Execute();
    }
    // Without a layout from the command line the open dialog offers the recent ones.
    if (StartMode == 0 && GlobalOptionen && !GlobalOptionen->HistoryLastFile().isEmpty() && StartupOpenDialog(this))
        return;
    if (EditHelperHooks.CheckItems)
        EditHelperHooks.CheckItems();
    FWasVisible = true;
    QTimer::singleShot(0, this, [this] { ThirdIdleStart(); });
}

void TFrmMain::StartOnFavoriteSheet()
{
    // Without a favourite the sheet stays as it is.
    TFavoritenPool* favoriten = FavoritenPool();
    if (TFavoritenBlatt* erstes = favoriten && favoriten->Count() > 0 ? favoriten->GetBlatt(0) : nullptr;
        erstes && erstes->Blatt()) {
        FLayout->SetEtikettenBlatt(erstes->Blatt());
        FLayout->SetEtikett(true);
    }
    SelectLabelRegion();
    // Fills the view tabs, the first one shown, and sets the views up for the new sheet.
    UpdateDocumentActions();
    FCommands->SetZoom(100);
    SeriendruckInfo().Trennen();
    FFelder->ResetSDFelder();
    UpdateMailMergeActions();
}

void TFrmMain::ThirdIdleStart()
{
    QApplication::processEvents();
    AnnounceTexturePackages(this);
    QApplication::processEvents();
}

// ---------------------------------------------------------------- own window messages

void TFrmMain::PostOwnMessage(uint32_t Msg, TLayoutSeite* Page)
{
    QTimer::singleShot(0, this, [this, Msg, Page] { SendOwnMessage(Msg, Page); });
}

void TFrmMain::SendOwnMessage(uint32_t Msg, TLayoutSeite* Page)
{
    auto trigger = [this](const char* Name) {
        if (auto* a = findChild<QAction*>(QString::fromUtf8(Name)); a && a->isEnabled())
            a->trigger();
    };
    auto enable = [this](const char* Name, bool On) {
        if (auto* a = findChild<QAction*>(QString::fromUtf8(Name)))
            a->setEnabled(On);
    };
    switch (Msg) {
    case 0x87D1: trigger("AcFelderEigenschaft"); break;
    case 0x87D2: trigger("AcEditDelete"); break;
    case 0x87D3:
        if (EditHelperHooks.CheckItems)
            EditHelperHooks.CheckItems();
        break;
    case 0x87D4:
        if (Page)
            SetAktLayers(Page->Layers());
        break;
    case 0x87D5:
        // Undo and redo switch to the page they change; the page shown stays.
        if (Page && AktSeite != Page && Page == FLayout->Etikett1()) {
            SelectLabelRegion();
            UpdateDocumentActions();
            if (EditHelperHooks.CheckItems)
                EditHelperHooks.CheckItems();
        }
        break;
    case 0x87D7: enable("AcEditTextRect", AktFeld && AktFeld->CanEditTextRect()); break;
    case 0x87D8: enable("AcEditTextPath", AktFeld && AktFeld->CanEditTextPath()); break;
    default: break;
    }
}

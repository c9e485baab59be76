// The main window's document commands and helpers: a new layout through the sheet dialog, the
// document-level action states, the lock during text editing, the recent files and the mail-merge
// record helpers with the data source of a layout just read.
#include "app/mainwindow/FrmMain.h"

#include "app/AppException.h"
#include "app/mainwindow/MailMergeBar.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/PrintCommands.h"
#include "app/print/DruckLauf.h"
#include "document/DocumentParts.h"
#include "document/fields/FeldBasis.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "pictures/ImageInfos.h"
#include "platform/printing/Printer.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/Status.h"
#include "variables/DruckenDlg.h"
#include "variables/Seriendruck.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The result is the one-based position of the pressed button in Buttons, so callers compare it
// with 1, 2 or 3 and must be changed together with the button order. Other results fall through
// their comparisons and count as leaving things as they are.
int32_t Ask(QWidget* Owner, const QString& Title, const QStringList& Lines, const QStringList& Buttons,
            const QVariantList& Args = {})
{
    TExtDialog dlg(Owner);
    dlg.Title = Title;
    dlg.Info = Lines;
    dlg.DialogType = mtConfirmation;
    for (const QString& b : Buttons)
        dlg.AddButton(b, true, -1, -1);
    // Args fill the %s places in Lines; without them the text is shown as it stands.
    return Args.isEmpty() ? dlg.Execute() : dlg.ExecuteParams(Args);
}

} // namespace

// Everything that can still be called off comes first: a refused save prompt returns at once, and
// a cancelled sheet dialog leaves the document, its undo steps and its file name untouched. Only
// after both does the old document go.
void TFrmMain::AcDateiNeuExecute()
{
    if (!CheckSave())
        return;
    bool anderesBlatt = false;
    if (TDlgLayoutBlatt::Execute(FLayout.get(), true, anderesBlatt)) {
        // Undo steps recorded for the old document must not be applied to the new one.
        if (GlobalUndoRedo)
            GlobalUndoRedo->Clear();
        // The fields and the pages' layers that list them go together, before any question lets the window
        // paint.
        ClearDocument();
        FLayout->Clear();
        // The new layout has no file yet, so a later save must not find the name of the previous
        // one.
        FDatei.AktLayoutName.clear();
        FDatei.AktLayoutPfad.clear();
        // The document's parts of the field kinds: kept into the new layout or cleared, as the user says.
        for (const TDocumentPart& part : DocumentParts())
            if (!part.HasData || (part.HasData() && Ask(this, part.KeepTitle, part.KeepLines, part.KeepButtons) == 2))
                part.Clear();
        SelectLabelRegion();
        TSeriendruckInfo& sd = SeriendruckInfo();
        // Three cases: a layout that is no mail merge drops the data source, a mail merge with a
        // source attached may keep or change it, and one without is offered to attach one.
        if (FLayout->DruckArt() != daSeriendruck) {
            sd.Trennen();
        } else if (sd.FileType() != sdft_None) {
            const int32_t antwort =
                Ask(this, QStringLiteral("Seriendruck-Datenquelle?"),
                    {QStringLiteral("Soll die aktuelle Seriendruck-Datenquelle weiter verwendet werden"),
                     QStringLiteral("oder möchten Sie eine andere Datenquelle auswählen?")},
                    {QStringLiteral("Aktuelle Datenquelle"), QStringLiteral("Andere Datenquelle"),
                     QStringLiteral("Neue Datenquelle")});
            // Here button 1 keeps the current source and needs no action, so the choices start at
            // 2; in the question below they start at 1, and its third button leaves the layout
            // without a source.
            if (antwort == 2)
                FMailMergeBar->AcSDQuelleVorhandenExecute();
            else if (antwort == 3)
                FMailMergeBar->AcSDQuelleNeuExecute();
        } else {
            const int32_t antwort = Ask(
                this, QStringLiteral("Seriendruck-Datenquelle?"),
                {QStringLiteral("Als Etiketteninhalte wurde \"Seriendruck\" ausgewählt es ist aber"),
                 QStringLiteral("im Moment keine Seriendruck-Datenquelle ausgewählt."), QString(),
                 QStringLiteral("Damit die Seriendruck-Funktionen verwendet werden können,"),
                 QStringLiteral("muss eine Datenquelle ausgewählt oder neu erstellt werden.")},
                {QStringLiteral("Vorhandene Datenquelle"), QStringLiteral("Neue Datenquelle"),
                 QStringLiteral("Im Moment nicht")});
            if (antwort == 1)
                FMailMergeBar->AcSDQuelleVorhandenExecute();
            else if (antwort == 2)
                FMailMergeBar->AcSDQuelleNeuExecute();
        }
        FFelder->ResetSDFelder();
        // Set after all the steps above, so that none of their changes counts as unsaved work in a
        // layout the user has not touched yet.
        LayoutModified = false;
        ShowWindowCaption();
        FLayoutWindow->LayoutUpdate();
    }
    // These two also run after a cancelled dialog. The mail-merge update comes first because
    // UpdateDocumentActions reads the enabled state of the mail-merge print command and narrows
    // it.
    UpdateMailMergeActions();
    UpdateDocumentActions();
}

void TFrmMain::UpdateDocumentActions()
{
    const bool standard = FLayout->IsDefault();
    FObjekte->setEnabled(!standard);
    // The commands' own states, then what also needs a printer.
    if (FCommands)
        FCommands->UpdateDocumentActions();
    if (FActions) {
        FActions->Enable(QStringLiteral("AcDateiDrucken"), !standard && FPrinterFound);
        FActions->Enable(QStringLiteral("AcDruckerEinrichten"), FPrinterFound);
    }
    // The command's present state is part of the condition, so this line can switch it off but
    // never on again. A command disabled here for want of a sheet stays disabled until other code
    // enables it.
    FMailMergeBar->AcSDDrucken->setEnabled(!standard && FPrinterFound && FMailMergeBar->AcSDDrucken->isEnabled());
}

void TFrmMain::LockForTextEdit(bool Lock)
{
    FTextEditLocked = Lock;
    // The actions of the menu bar are its top-level menus, so disabling them closes off every
    // command below them at once.
    for (QAction* menu : menuBar()->actions())
        menu->setEnabled(!Lock);
    for (const char* name : {"TBLayout", "GBFelder", "GBPosition", "GBAusrichten"})
        if (auto* w = findChild<QWidget*>(QString::fromUtf8(name)))
            w->setEnabled(!Lock);
    FObjekte->setEnabled(!Lock);
    // Unlocking does not simply enable the property panel: it comes back only if a field is
    // selected and that field can be edited.
    FEigenschaften->setEnabled(!Lock && AktFeld && AktFeld->CanEdit());
}

// ---------------------------------------------------------------- mail merge

void TFrmMain::UpdateMailMergeActions()
{
    FMailMergeBar->UpdateMailMergeActions();
}

void TFrmMain::RefreshMailMergeRecord()
{
    FMailMergeBar->RefreshMailMergeRecord();
}

void TFrmMain::UpdateRecordNavigation()
{
    FMailMergeBar->UpdateRecordNavigation();
}

void TFrmMain::ReconnectDataSource()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    if (sd.FileType() == sdft_None)
        return;
    const QString name = sd.FileName();
    // The same file name in the data folder: for "D:/alt/kunden.csv" and a DataPath of "C:/Daten"
    // this gives "C:/Daten/kunden.csv". With an empty DataPath the result would point into the
    // working folder, which is why the condition below rules that case out.
    const QString standard = QDir(DataPath).filePath(QFileInfo(name).fileName());
    if (!QFileInfo::exists(name) && !DataPath.isEmpty() && QFileInfo::exists(standard)) {
        TExtDialog dlg(this);
        dlg.Title = QStringLiteral("Seriendruck-Datei nicht gefunden!");
        dlg.DialogType = mtConfirmation;
        dlg.Info = {QStringLiteral("Die Seriendruckdatei \"%s\""), QStringLiteral("konnte nicht gefunden werden!"),
                    QString(), QStringLiteral("Es wurde aber im Standardverzeichnis eine"),
                    QStringLiteral("Seriendruckdatei mit gleichem Namen (%s) gefunden."), QString(),
                    QStringLiteral("Soll diese nun mit dem aktuellen Layout verwendet werden?")};
        dlg.SetBtnSystem({mbYes, mbNo});
        // On No the old path stays, and the load below then reports the failure.
        if (dlg.ExecuteParams({name, QFileInfo(name).fileName()}) == mrYes) {
            sd.SetFileName(standard);
            // The layout now names another file than the one it was read with, so the change has
            // to be offered for saving.
            LayoutModified = true;
        }
    }
    FrmStatus()->ShowStatus(QStringLiteral("Laden der Seriendruck-Daten ..."));
    const bool geladen = sd.LoadValues();
    FrmStatus()->Hide();
    // Read to its end, or ended by the person, who knows why the records are missing.
    if (geladen || sd.LastError() == sdeCancelled)
        return;
    // The source stays attached with its fields and settings, so that saving the layout keeps it; the user
    // may attach the file again or disconnect it.
    TExtDialog dlg(this);
    dlg.DialogType = mtError;
    dlg.SetBtnSystem({mbOK});
    // Only the Word case has its own text; every other error gets the general message. Both texts
    // hold one %s, filled below with the name now attached, which may be the replacement accepted
    // above.
    if (sd.LastError() == sdeNoWordDS) {
        dlg.Title = QStringLiteral("Keine Word-Datenquelle!");
        dlg.Info = {QStringLiteral("Das angegebene Word-Dokument"), QStringLiteral("\"%s\""),
                    QStringLiteral("ist vermutlich keine Seriendruck-Datenquelle."), QString(),
                    QStringLiteral("Das Word-Dokument besitzt keine"), QStringLiteral("oder mehr als eine Tabelle und kann"),
                    QStringLiteral("daher nicht verwendet werden.")};
    } else {
        dlg.Title = QStringLiteral("Datenquelle nicht gefunden!");
        dlg.Info = {QStringLiteral("Die Seriendruck-Datenquelle"), QStringLiteral("\"%s\""),
                    QStringLiteral("konnte nicht gefunden werden, ist beschädigt"),
                    QStringLiteral("oder hat nicht das erwartete Format."), QString()};
    }
    dlg.ExecuteParams({sd.FileName()});
}

void TFrmMain::PrintMailMergeRecords()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    int32_t startLabel = 0;
    // Cancelling the start label ends the command before the record range is touched.
    if (!AskStartLabel(FLayout.get(), startLabel)) {
        FLayoutWindow->LayoutUpdate();
        return;
    }
    PrintFirstRecord = 0;
    // The range is zero-based and inclusive, while PrintJob gets the count: 12 filtered records
    // give 0 to 11 and a count of 12.
    PrintLastRecord = sd.FilteredCount() - 1;
    TDruckLauf lauf(FLayout.get(), SharedPrinter());
    TPrintCommands::PrepareRun(lauf, this);
    // The run is a mail merge whatever kind the layout itself holds. Saving is handed over as a
    // callback; this method does not save on its own.
    PrintJob(FLayout.get(), daSeriendruck, startLabel, sd.FilteredCount(), lauf,
             [this] { FDatei.SaveLayout(false); });
    FFelder->ResetSDFelder();
    FLayoutWindow->LayoutUpdate();
}

// ---------------------------------------------------------------- recent files

void TFrmMain::AddToHistory(const QString& FileName)
{
    if (GlobalOptionen)
        GlobalOptionen->HistoryAdd(FileName);
    RefreshHistoryMenu();
}

void TFrmMain::RefreshHistoryMenu()
{
    // Emptied before filling, so that repeated calls do not double the entries.
    FHistoryMenu->clear();
    const bool any = GlobalOptionen && GlobalOptionen->HistoryFillMenu(FHistoryMenu, [this](QAction* Item) {
        GuardCommand([this, Item] { HistoryItemClick(Item); });
    });
    // The recent files hang on the open button, never on the open command: the command itself stays
    // available whether or not there are recent files.
    if (QToolButton* button = OpenButton()) {
        button->setObjectName(QStringLiteral("TBDateiOeffnen"));
        // Without recent files the button loses its menu and its arrow and stays a plain open
        // button; with them the arrow opens the list and a click on the button itself still
        // triggers the command.
        button->setMenu(any ? FHistoryMenu : nullptr);
        button->setPopupMode(any ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
}

void TFrmMain::HistoryItemClick(QAction* Item)
{
    // The entry carries only a number, which the options turn into the file name. An empty name
    // means the number no longer leads to a file, so the menu is rebuilt instead of loading
    // anything.
    const QString file = GlobalOptionen ? GlobalOptionen->HistoryFileName(Item->data().toInt()) : QString();
    if (file.isEmpty()) {
        RefreshHistoryMenu();
        return;
    }
    // A refused save prompt keeps the open document; the caption is refreshed either way.
    if (CheckSave())
        FDatei.LoadLayout(file);
    ShowWindowCaption();
}

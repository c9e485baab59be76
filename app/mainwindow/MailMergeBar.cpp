/*
 * Keeps the controls of the mail-merge group in step with the program-wide SeriendruckInfo() and
 * turns clicks into changes of it. A triggered command runs through Run, alters the data source or
 * opens a dialog for it, and then refreshes: UpdateMailMergeActions for states, limit and file
 * label, UpdateSeriendruck for number and panel, RefreshMailMergeRecord for fields, pictures and
 * repaint. Stepping and typing a number meet in GotoRecord. FUpdating is set while the code itself
 * writes the record box, so that the box's change event is not taken for an entry by the user.
 */
#include "app/mainwindow/MailMergeBar.h"

#include "app/AppException.h"
#include "app/online/ServerWait.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/DQListeDlg.h"
#include "variables/DQOptionenDlg.h"
#include "variables/DQStrukturDlg.h"
#include "ui/controls/buttons/CommandImages.h"
#include "variables/DruckenDlg.h"
#include "variables/Seriendruck.h"
#include "variables/TextImportDlg.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QThread>
#include <QToolBar>

#include <algorithm>

namespace {

// The data source's filter "Text|patterns|..." as the file dialog reads it.
QString QtFilter(const QString& Filter)
{
    // Parts come in pairs of text and patterns. "Texte (*.txt;*.csv)|*.txt;*.csv" gives "Texte
    // (*.txt *.csv)": the text is cut at its first bracket, and the semicolons become the blanks
    // Qt expects between patterns.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    // The bound i + 1 drops a last text that has no patterns after it.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i].section(QLatin1Char('('), 0, 0).trimmed(), patterns);
    }
    return out.join(QStringLiteral(";;"));
}

bool HasSource()
{
    // Both must hold before the record box and the file label show anything of a source; a type
    // without a file name counts as no source.
    const TSeriendruckInfo& sd = SeriendruckInfo();
    return sd.FileType() != sdft_None && !sd.FileName().isEmpty();
}

} // namespace

// The actions are made before the tool bars that take them, and the refresh at the end touches
// nearly all of these objects, so it has to stay last.
TMailMergeBar::TMailMergeBar(QWidget* Parent) : QGroupBox(QStringLiteral("Seriendruck:"), Parent)
{
    setObjectName(QStringLiteral("GBSeriendruck"));
    AcSDQuelleNeu = MakeAction("AcSDQuelleNeu", "&Neue Datenquelle anlegen", "Neue Seriendruck-Datenquelle anlegen", {},
                               &TMailMergeBar::AcSDQuelleNeuExecute);
    AcSDQuelleVorhanden = MakeAction("AcSDQuelleVorhanden", "&Vorhandene Datenquelle verwenden",
                                     "Vorhandene Textdatei als Seriendruck-Datenquelle verwenden", {},
                                     &TMailMergeBar::AcSDQuelleVorhandenExecute);
    AcSDBearbeiten = MakeAction("AcSDBearbeiten", "&Datenquelle bearbeiten", "Datensätze der Datenquelle bearbeiten",
                                {}, &TMailMergeBar::AcSDBearbeitenExecute);
    AcSDListe = MakeAction("AcSDListe", "Als Liste anzeigen...", "Datensätze als Liste anzeigen und auswählen", {},
                           &TMailMergeBar::AcSDListeExecute);
    AcSDOptionen = MakeAction("AcSDOptionen", "&Abfrage-Optionen", "Filter, Sortierung und Feldinhalte festlegen", {},
                              &TMailMergeBar::AcSDOptionenExecute);
    AcSDUseFilter = MakeAction("AcSDUseFilter", "Filter verwenden", "Nur Datensätze verwenden, die den Filter erfüllen",
                               {}, &TMailMergeBar::AcSDUseFilterExecute);
    AcSDUseSelected = MakeAction("AcSDUseSelected", "Nur ausgewählte Datensätze",
                                 "Nur die in der Liste ausgewählten Datensätze verwenden", {},
                                 &TMailMergeBar::AcSDUseSelectedExecute);
    AcSDDrucken = MakeAction("AcSDDrucken", "D&ruckausgabe", "Etiketten für alle gefilterten Datensätze drucken", {},
                             &TMailMergeBar::AcSDDruckenExecute);
    ACSDTrennen = MakeAction("ACSDTrennen", "Von Datenquelle &trennen", "Datenquelle vom Etiketten-Layout trennen", {},
                             &TMailMergeBar::ACSDTrennenExecute);
    AcSDEditModus = MakeAction("AcSDEditModus", "&Seriendruck-Vorschau", "Datensatz-Inhalte statt Feldnamen anzeigen",
                               QKeySequence(Qt::Key_F9), &TMailMergeBar::AcSDEditModusExecute);
    AcSDFirst = MakeAction("AcSDFirst", "&Erster Datensatz", "Erster Datensatz", QKeySequence(Qt::CTRL | Qt::Key_Home),
                           &TMailMergeBar::AcSDFirstExecute);
    AcSDPrev = MakeAction("AcSDPrev", "V&orheriger Datensatz", "Vorheriger Datensatz",
                          QKeySequence(Qt::CTRL | Qt::Key_PageUp), &TMailMergeBar::AcSDPrevExecute);
    AcSDNext = MakeAction("AcSDNext", "Nä&chster Datensatz", "Nächster Datensatz",
                          QKeySequence(Qt::CTRL | Qt::Key_PageDown), &TMailMergeBar::AcSDNextExecute);
    AcSDLast = MakeAction("AcSDLast", "&Letzter Datensatz", "Letzter Datensatz", QKeySequence(Qt::CTRL | Qt::Key_End),
                          &TMailMergeBar::AcSDLastExecute);
    // Qt toggles a checkable action before it emits triggered. The handlers of these three rely on
    // that: they read isChecked() as the state the user wants.
    for (QAction* a : {AcSDEditModus, AcSDUseFilter, AcSDUseSelected})
        a->setCheckable(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    LbDatei = new QLabel(QStringLiteral("Aktuelle Datei:"), this);
    TxtSerDruckDatei = new QLabel(this);
    TxtSerDruckDatei->setObjectName(QStringLiteral("TxtSerDruckDatei"));
    grid->addWidget(LbDatei, 0, 0);
    grid->addWidget(TxtSerDruckDatei, 0, 1, 1, 2);

    TBSerDruck2 = new QToolBar(this);
    TBSerDruck2->setObjectName(QStringLiteral("TBSerDruck2"));
    TBSerDruck2->addAction(AcSDEditModus);
    TBSerDruck2->addAction(AcSDFirst);
    TBSerDruck2->addAction(AcSDPrev);
    IISDRecNo = new TIntInput(TBSerDruck2);
    IISDRecNo->setObjectName(QStringLiteral("IISDRecNo"));
    SetAccessibleFieldName(IISDRecNo, QStringLiteral("Datensatznummer"));
    IISDRecNo->SetShowButtons(false);
    IISDRecNo->SetShowScrollbar(false);
    IISDRecNo->SetArrowKeys(false);
    IISDRecNo->SetAcceptReturn(true);
    // With 0 to 0 the box has no record to offer; UpdateMailMergeActions raises the limit once a
    // source is attached.
    IISDRecNo->SetMin(0);
    IISDRecNo->SetMax(0);
    IISDRecNo->setFixedWidth(60);
    TBSerDruck2->addWidget(IISDRecNo);
    TBSerDruck2->addAction(AcSDNext);
    TBSerDruck2->addAction(AcSDLast);
    grid->addWidget(TBSerDruck2, 1, 0, 1, 2);

    TBSerDruck1 = new QToolBar(this);
    TBSerDruck1->setObjectName(QStringLiteral("TBSerDruck1"));
    for (QAction* a : {AcSDQuelleNeu, AcSDQuelleVorhanden, AcSDBearbeiten, AcSDListe, AcSDOptionen, AcSDUseFilter,
                       AcSDUseSelected, AcSDDrucken, ACSDTrennen})
        TBSerDruck1->addAction(a);
    grid->addWidget(TBSerDruck1, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    IISDRecNo->OnChangeValue = [this](TObject*) { IISDRecNoChangeValue(); };
    IISDRecNo->OnExit = [this](TObject*) { IISDRecNoExit(); };

    // Default file dialog; being a public function object, it can be replaced. It opens at the
    // attached file if there is one, else in the folder used last, and gives an empty string when
    // cancelled.
    ODDatenquelle = [this](const QString& Filter, const QString& Folder, const QString& Current) {
        const QString start = Current.isEmpty() ? Folder : Current;
        return QFileDialog::getOpenFileName(this, QStringLiteral("Datenquelle auswählen"), start, QtFilter(Filter));
    };
    TextImport = [](const QString& FileName) { return TFrmTextImport::Execute(FileName); };
    UpdateMailMergeActions();
}

TMailMergeBar::~TMailMergeBar()
{
    // The box is a child widget and is deleted by the base class destructor, after this class's
    // own members are gone. Without its callbacks, a focus change during that time can't call into
    // the half-destroyed bar.
    IISDRecNo->OnChangeValue = nullptr;
    IISDRecNo->OnExit = nullptr;
}

QAction* TMailMergeBar::MakeAction(const char* Name, const char* Caption, const char* Hint, const QKeySequence& Keys,
                                   void (TMailMergeBar::*Handler)())
{
    // The bar is the parent and owner of the action. The texts are read as UTF-8 because they
    // contain umlauts; empty Keys leave the action without a shortcut.
    auto* action = new QAction(QString::fromUtf8(Caption), this);
    action->setObjectName(QString::fromUtf8(Name));
    action->setToolTip(QString::fromUtf8(Hint));
    action->setStatusTip(QString::fromUtf8(Hint));
    action->setShortcut(Keys);
    // The object name is the key for the icon, so it has to be set before this.
    action->setIcon(CommandIcon(action->objectName()));
    // The bar is the context object, so the connection ends with it. Only a triggered action
    // passes through Run; a direct call of one of the public Execute methods does not.
    connect(action, &QAction::triggered, this, [this, Handler] { Run([this, Handler] { (this->*Handler)(); }); });
    return action;
}

void TMailMergeBar::Run(const std::function<void()>& Fn) { GuardCommand(Fn); }

void TMailMergeBar::FillMenu(QMenu* Menu)
{
    // The menu gets the same QAction objects as the tool bars, so one setEnabled or setChecked
    // changes both. Adding them does not make the menu their owner.
    Menu->addAction(AcSDQuelleNeu);
    Menu->addAction(AcSDQuelleVorhanden);
    Menu->addAction(AcSDBearbeiten);
    Menu->addSeparator();
    Menu->addAction(AcSDListe);
    Menu->addAction(AcSDOptionen);
    Menu->addAction(AcSDUseFilter);
    Menu->addAction(AcSDUseSelected);
    Menu->addSeparator();
    Menu->addAction(AcSDEditModus);
    Menu->addAction(AcSDFirst);
    Menu->addAction(AcSDPrev);
    Menu->addAction(AcSDNext);
    Menu->addAction(AcSDLast);
    Menu->addSeparator();
    Menu->addAction(AcSDDrucken);
    Menu->addSeparator();
    Menu->addAction(ACSDTrennen);
}

// ---------------------------------------------------------------- refreshes

void TMailMergeBar::UpdateMailMergeActions()
{
    // Everything is read anew from the data source, so this may be called at any time and as often
    // as needed. The setChecked calls do not emit triggered and therefore start no command.
    TSeriendruckInfo& sd = SeriendruckInfo();
    const bool fields = sd.FieldCount() > 0;
    const bool records = sd.FilteredCount() > 0;
    AcSDBearbeiten->setEnabled(fields && sd.FileType() == sdft_Data);
    AcSDListe->setEnabled(fields && records);
    AcSDDrucken->setEnabled(fields && records);
    // Has to come before UpdateRecordNavigation, which reads from this tool bar whether stepping
    // is possible at all.
    TBSerDruck2->setEnabled(fields && records);
    // The filter switch needs a first condition that names a field; a negative field index means
    // there is none.
    AcSDUseFilter->setEnabled(fields && sd.Condition(0).FldIdx >= 0);
    // While no record is deselected, this switch would make no difference and stays disabled.
    AcSDUseSelected->setEnabled(fields && records && sd.HasUnselected());
    AcSDOptionen->setEnabled(fields);
    AcSDEditModus->setEnabled(fields);
    ACSDTrennen->setEnabled(fields);
    // The sense is reversed: edit mode shows the field names, the checked action shows the values
    // of the record.
    AcSDEditModus->setChecked(!sd.EditMode());
    AcSDUseFilter->setChecked(sd.UseFilter());
    AcSDUseSelected->setChecked(sd.UseSelected());
    UpdateRecordNavigation();
    // From here to the reset, change events of the record box are ignored; otherwise writing the
    // number would run GotoRecord from within the refresh.
    FUpdating = true;
    QPalette pal = TxtSerDruckDatei->palette();
    if (HasSource()) {
        // The limit is set first so that the new number lies within it.
        IISDRecNo->SetMax(sd.FilteredCount());
        // Positions count from 0 and the box from 1: position 0 is shown as 1.
        IISDRecNo->ApplyValue(sd.FilteredNo() + 1);
        // With the filter on, 12 matching records out of 40 read "Max: 12 [40]"; with it off, only
        // the first number is shown.
        IISDRecNo->setToolTip(sd.UseFilter()
                                  ? QStringLiteral("Max: %1 [%2]").arg(sd.FilteredCount()).arg(sd.RecordCount())
                                  : QStringLiteral("Max: %1").arg(sd.FilteredCount()));
        TxtSerDruckDatei->setText(sd.FileName());
        pal.setColor(QPalette::WindowText, palette().color(QPalette::Active, QPalette::WindowText));
    } else {
        IISDRecNo->SetMax(0);
        IISDRecNo->SetText(QString());
        IISDRecNo->setToolTip(QString());
        TxtSerDruckDatei->setText(QStringLiteral("(Keine ausgewählt)"));
        // The colour comes from the bar's palette, since the label's own was overwritten by
        // earlier calls. The label looks greyed but stays enabled.
        pal.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::WindowText));
    }
    TxtSerDruckDatei->setPalette(pal);
    FUpdating = false;
    if (OnUpdateImages)
        OnUpdateImages();
}

void TMailMergeBar::UpdateRecordNavigation()
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    // This attribute tells whether the tool bar was disabled itself. isEnabled() would also be
    // false while only a parent is disabled, and the four actions would then stay off after the
    // parent came back.
    const bool on = !TBSerDruck2->testAttribute(Qt::WA_ForceDisabled);
    // At the first of several records, first and previous are off; with a single filtered record
    // all four are off.
    AcSDFirst->setEnabled(on && !sd.IsFirstFiltered());
    AcSDPrev->setEnabled(on && !sd.IsFirstFiltered());
    AcSDNext->setEnabled(on && !sd.IsLastFiltered());
    AcSDLast->setEnabled(on && !sd.IsLastFiltered());
}

void TMailMergeBar::RefreshMailMergeRecord()
{
    // The fields and pictures take over the new record before the repaint, which would otherwise
    // draw the old contents.
    if (OnResetSDFelder)
        OnResetSDFelder();
    UpdateRecordNavigation();
    if (OnUpdateImages)
        OnUpdateImages();
    if (OnRepaint)
        OnRepaint();
}

void TMailMergeBar::UpdateSeriendruck()
{
    // The box's limit, its tool tip and the file label are left alone. Commands that may change
    // the number of filtered records therefore call UpdateMailMergeActions first.
    const TSeriendruckInfo& sd = SeriendruckInfo();
    FUpdating = true;
    IISDRecNo->ApplyValue(sd.FilteredNo() + 1);
    FUpdating = false;
    AcSDEditModus->setChecked(!sd.EditMode());
    UpdateRecordNavigation();
    if (OnUpdatePanel)
        OnUpdatePanel();
}

void TMailMergeBar::UpdateSwitches()
{
    // Sets the check marks only; whether the switches are enabled is decided in
    // UpdateMailMergeActions.
    AcSDUseFilter->setChecked(SeriendruckInfo().UseFilter());
    AcSDUseSelected->setChecked(SeriendruckInfo().UseSelected());
}

void TMailMergeBar::AfterSourceDialog()
{
    // Runs after a cancelled dialog too, because the callers do not look at the dialog's result.
    // The bar is refreshed before the panel, and the repaint comes last.
    UpdateMailMergeActions();
    if (OnUpdateQuelle)
        OnUpdateQuelle();
    if (OnUpdatePanel)
        OnUpdatePanel();
    if (OnRepaint)
        OnRepaint();
}

// ---------------------------------------------------------------- source commands

void TMailMergeBar::AcSDQuelleNeuExecute()
{
    TDlgDQStruktur::Execute(true);
    AfterSourceDialog();
}

void TMailMergeBar::AcSDBearbeitenExecute()
{
    TDlgDQBearbeiten::Execute();
    AfterSourceDialog();
}

void TMailMergeBar::AcSDListeExecute()
{
    TDlgDQListe::Execute();
    AcSDUseSelected->setEnabled(SeriendruckInfo().HasUnselected());
    UpdateMailMergeActions();
    // Adds what UpdateMailMergeActions does not do: it tells the property panel about the record.
    UpdateSeriendruck();
}

void TMailMergeBar::AcSDOptionenExecute()
{
    TDlgDQOptionen::Execute();
    TSeriendruckInfo& sd = SeriendruckInfo();
    UpdateMailMergeActions();
    AcSDUseFilter->setChecked(sd.UseFilter());
    AcSDUseSelected->setEnabled(sd.FilteredCount() > 0 && sd.HasUnselected());
    UpdateSeriendruck();
}

void TMailMergeBar::AcSDQuelleVorhandenExecute()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    // An unset ODDatenquelle acts like a cancelled dialog: the file is empty, the source stays as
    // it is, and only the callbacks at the end run.
    const QString file =
        ODDatenquelle ? ODDatenquelle(TSeriendruckInfo::DataSourceFileFilter(), OldDataPath, sd.FileName()) : QString();
    if (!file.isEmpty()) {
        // The wizard names the file in the source only when it sets the source up: a cancelled wizard leaves
        // the attached source whole.
        if (TextImport && TextImport(file))
            LayoutModified = true;
        if (OnResetSDFelder)
            OnResetSDFelder();
        UpdateMailMergeActions();
        // Kept even when the wizard was cancelled, so the next file dialog starts in this folder
        // if no file is attached by then.
        OldDataPath = QFileInfo(file).absolutePath();
    }
    if (OnUpdateQuelle)
        OnUpdateQuelle();
    if (OnUpdatePanel)
        OnUpdatePanel();
    if (OnRepaint)
        OnRepaint();
}

void TMailMergeBar::ACSDTrennenExecute()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    TExtDialog dlg(window());
    dlg.Title = QStringLiteral("Bestätigung ...");
    dlg.DialogType = mtConfirmation;
    dlg.Alignment = taCenter;
    dlg.Info = {QStringLiteral("Soll die Seriendruck-Quelldatei"), QStringLiteral("\"%s\""),
                QStringLiteral("von der aktuellen Etiketten-Layoutdatei getrennt werden?"), QString(),
                QStringLiteral("(Die Seriendruck-Quelldatei wird dabei nicht gelöscht!)")};
    dlg.SetBtnSystem({mbYes, mbNo});
    // "%s" in the text is filled with the file name. Any answer but yes, such as closing the
    // window, leaves the source attached.
    if (dlg.ExecuteParams({sd.FileName()}) != mrYes)
        return;
    // The source goes first; the fields then re-read their data and find it detached.
    sd.Trennen();
    LayoutModified = true;
    if (OnResetSDFelder)
        OnResetSDFelder();
    AfterSourceDialog();
}

// ---------------------------------------------------------------- print, preview, switches

void TMailMergeBar::AcSDDruckenExecute()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    // Rebuilds the filtered list first, so that the test for 0 and the print run work with the
    // records as they are now.
    sd.GetFilteredRecords();
    if (sd.FilteredCount() == 0) {
        TExtDialog dlg(window());
        dlg.Title = QStringLiteral("Hinweis!");
        dlg.DialogType = mtInformation;
        dlg.Info = {QStringLiteral("Es gibt entweder keine Datensätze oder"),
                    QStringLiteral("es wurden alle Datensätze ausgefiltert.")};
        dlg.SetBtnSystem({mbOK});
        dlg.Execute();
        return;
    }
    // The print run takes over the cut marks and cut lines as they are switched in the main view
    // at this moment.
    PrintCutMarks = MainViewSwitches.MarkSchnittM;
    PrintCutLines = MainViewSwitches.MarkSchnittL;
    if (OnDrucken)
        OnDrucken();
    // The run went through the records and the dialogs may have changed the filter: the box and the
    // label show the record current after it.
    UpdateMailMergeActions();
    RefreshMailMergeRecord();
}

// Called without a click, this only writes the present check mark back to the data source; it does
// not flip the preview.
void TMailMergeBar::AcSDEditModusExecute()
{
    // The action toggled its check mark already: checked shows the record's values.
    SeriendruckInfo().SetEditMode(!AcSDEditModus->isChecked());
    if (OnResetSDFelder)
        OnResetSDFelder();
    if (OnRepaint)
        OnRepaint();
}

void TMailMergeBar::AcSDUseFilterExecute()
{
    // The switch is written first, then the limit and states follow, then the number and the
    // panel, and at last the fields with the new current record.
    SeriendruckInfo().SetUseFilter(AcSDUseFilter->isChecked());
    UpdateMailMergeActions();
    UpdateSeriendruck();
    RefreshMailMergeRecord();
}

void TMailMergeBar::AcSDUseSelectedExecute()
{
    // Same order as for the filter switch, since the selection also changes which records are in
    // the filtered list.
    SeriendruckInfo().SetUseSelected(AcSDUseSelected->isChecked());
    UpdateMailMergeActions();
    UpdateSeriendruck();
    RefreshMailMergeRecord();
}

// ---------------------------------------------------------------- record navigation

void TMailMergeBar::GotoRecord(int32_t FilteredNo)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    // The box's number may be anything typed; the position stays inside the filtered list.
    const int32_t count = sd.FilteredCount();
    // With 5 records, an asked 8 becomes 4 and -1 becomes 0. The test for an empty list is needed
    // because std::clamp requires the lower bound not to exceed the upper, and count - 1 would be
    // -1.
    if (count > 0)
        FilteredNo = std::clamp(FilteredNo, 0, count - 1);
    sd.SetFilteredNo(FilteredNo);
    // The record itself becomes current too: rebuilding the filtered list (the print dialogs do) finds
    // the position again by it instead of going back to the record current before the steps.
    if (const int32_t record = sd.GetFiltered(sd.FilteredNo()); record >= 0)
        sd.SetRecordNo(record);
    // The box is written back because the position may differ from the number typed; FUpdating
    // keeps this from calling GotoRecord again.
    FUpdating = true;
    IISDRecNo->ApplyValue(sd.FilteredNo() + 1);
    FUpdating = false;
    RefreshMailMergeRecord();
}

void TMailMergeBar::AcSDFirstExecute() { GotoRecord(0); }

// At the first record this asks for -1, which GotoRecord holds at 0.
void TMailMergeBar::AcSDPrevExecute() { GotoRecord(SeriendruckInfo().FilteredNo() - 1); }

void TMailMergeBar::AcSDNextExecute() { GotoRecord(SeriendruckInfo().FilteredNo() + 1); }

// With 5 filtered records this asks for position 4.
void TMailMergeBar::AcSDLastExecute() { GotoRecord(SeriendruckInfo().FilteredCount() - 1); }

void TMailMergeBar::IISDRecNoChangeValue()
{
    // A box emptied on the way to a new number is left alone rather than taken as a record.
    if (FUpdating || !HasSource() || IISDRecNo->Text().isEmpty())
        return;
    // The box counts from 1: a typed 3 is position 2.
    GotoRecord(IISDRecNo->Value() - 1);
}

// Leaving the box applies its number again, with the full refresh of GotoRecord even if it is
// unchanged.
void TMailMergeBar::IISDRecNoExit() { IISDRecNoChangeValue(); }

// Index is captured by reference, so it has to live until RunServerTask returns, and the task must
// not outlast that call.
void IndexDataSource(QWidget* Owner, const QString& FileName,
                     const std::function<void(const std::function<bool(int64_t, int64_t)>&)>& Index)
{
    // The worker reads the file into an index of its own; "Abbrechen" ends it at the next megabyte.
    RunServerTask(
        Owner, QStringLiteral("Die Seriendruck-Daten \"%1\" werden gelesen ...").arg(ShortenMiddle(FileName)),
        [&Index](TServerWaitProgress& Progress) {
            // Index reports how far it has read and goes on while the answer is true. The
            // interruption flag asked for is that of the thread running Index, so a cancel request
            // turns the next answer to false.
            Index([&Progress](int64_t Done, int64_t Total) {
                Progress.Progress(Done, Total);
                return !QThread::currentThread()->isInterruptionRequested();
            });
        },
        QStringLiteral("Seriendruck-Daten lesen"));
}

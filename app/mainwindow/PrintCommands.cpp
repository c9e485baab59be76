/*
 * Runs the print commands: the print dialog with the run that follows it, the printer setup, and a
 * drop-down menu that prints on another printer for one run. The paths all work on the one shared
 * printer, so a temporary choice has to be put back afterwards. PrintLayout passes the layout's
 * settings to the dialog, stores the accepted choices in the layout, asks for the start label and
 * hands a prepared run to PrintJob. The menu leaves out the selected printer and is therefore
 * rebuilt after each setup.
 */
#include "app/mainwindow/PrintCommands.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MailMergeBar.h"
#include "app/mainwindow/MainActions.h"
#include "app/print/DruckLauf.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "foundation/settings/Zentral.h"
#include "pictures/ImageInfos.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PrinterList.h"
#include "variables/AutoText.h"
#include "variables/DruckenDlg.h"
#include "variables/ui/AbfrageDlg.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/printing/KalPrinters.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

void WarnPrinter(QWidget* Owner, bool Auto)
{
    TExtDialog dlg(Owner);
    dlg.DialogType = mtWarning;
    dlg.SetBtnSystem({mbOK});
    ShowPrinterWarning(&dlg, Auto);
}

} // namespace

TPrintCommands::TPrintCommands(TFrmMain* Form, TMainActions* Actions, QObject* Owner)
    : QObject(Owner), FForm(Form), FActions(Actions), FPMDrucken(new QMenu(Form))
{
    FPMDrucken->setObjectName(QStringLiteral("PMDrucken"));
    FPMDrucken->setToolTipsVisible(true);
    QAction* linie = FPMDrucken->addSeparator();
    linie->setObjectName(QStringLiteral("MIDruLine"));
    // The value -1 keeps the separator when MakeDruckerPopup clears the menu: that removes the
    // entries owned by the menu whose data is 0 or more, and missing data reads as 0. The setup
    // action stays because the menu does not own it.
    linie->setData(-1);
    if (QAction* einrichten = FActions->Item(QStringLiteral("AcDruckerEinrichten")))
        FPMDrucken->addAction(einrichten);
    // The print tool button drops the printers down; the menu entry stays a plain command.
    if (QToolBar* bar = FActions->ToolBar(QStringLiteral("TBLayout")))
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(FActions->Item(QStringLiteral("AcDateiDrucken"))))) {
            button->setMenu(FPMDrucken);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    // The work area is updated whatever PrintLayout returns, as a cancelled run may already have
    // changed the cut marks shown.
    FActions->Handle(QStringLiteral("AcDateiDrucken"), [this] {
        PrintLayout();
        FForm->LayoutWindow()->LayoutUpdate();
    });
    FActions->Handle(QStringLiteral("AcDruckerEinrichten"), [this] { PrinterSetup(); });
    MakeDruckerPopup();
}

// Returns false without a sheet, for a default layout, or when the dialog or the question for the
// start label is cancelled; otherwise the result is that of PrintJob.
bool TPrintCommands::PrintLayout()
{
    TTGALayout* layout = FForm->Layout();
    const TEtikettenBlatt* blatt = layout ? layout->EtikettenBlatt() : nullptr;
    if (!blatt || layout->IsDefault())
        return false;
    // The dialog works on copies of these settings, so cancelling it leaves the layout's own
    // values as they were.
    TDruckLayoutInfo info;
    info.DruckArt = layout->DruckArt();
    info.DruSchnittMarken = layout->DruSchnittMarken();
    info.DruSchnittLinien = layout->DruSchnittLinien();
    info.DruLinienDicke = layout->DruLinienDicke();
    info.DruLinienFarbe = layout->DruLinienFarbe();
    info.AnzKopien = layout->AnzKopien();
    // Each call brings the layout's print labels up to date before returning them. The first call,
    // just below, supplies the dialog's starting value.
    info.UpdateDruckEtiketten = [layout] {
        layout->UpdateDruckEtiketten();
        return layout->DruckEtiketten();
    };
    info.DruckEtiketten = info.UpdateDruckEtiketten();
    info.PrinterName = [] { return SharedPrinter()->PrinterName(); };
    info.PrinterSetup = [this] { PrinterSetup(); };
    info.Optionen = [this] { FForm->MailMergeBar()->AcSDOptionenExecute(); };
    // The dialog rebuilds the filtered records and the run goes through them: afterwards, printed or not,
    // the bar and the label show the record current then.
    const auto refresh = qScopeGuard([this] {
        FForm->MailMergeBar()->UpdateMailMergeActions();
        FForm->MailMergeBar()->RefreshMailMergeRecord();
    });
    if (!TDlgDrucken::Execute(info, FForm->MailMergeBar()->AcSDOptionen->isEnabled()))
        return false;
    // The dialog's choices belong to the layout from now on; a changed kind or count of copies is a
    // change of the layout.
    if (layout->DruckArt() != info.DruckArt || layout->AnzKopien() != AutoTextKopien)
        LayoutModified = true;
    // Stored only after the comparison above; earlier, both sides would be equal and
    // LayoutModified would stay unset. The number of copies and the cut settings come from the
    // print globals, only the kind from info.
    layout->SetDruckArt(info.DruckArt);
    layout->SetAnzKopien(AutoTextKopien);
    layout->SetDruSchnittMarken(PrintCutMarks);
    layout->SetDruSchnittLinien(PrintCutLines);
    layout->SetDruLinienDicke(PrintCutLineWidth);
    layout->SetDruLinienFarbe(PrintCutLineColor);
    WorkspaceFlags.Schnittmarken = PrintCutMarks;
    // Marks take precedence over lines in the work area: with both chosen, Schnittmarken is true
    // and Schnittlinien false, while the layout keeps both choices.
    WorkspaceFlags.Schnittlinien = PrintCutLines && !PrintCutMarks;
    FActions->Check(QStringLiteral("AcAnzeigeSchnittM"), WorkspaceFlags.Schnittmarken);
    FActions->Check(QStringLiteral("AcAnzeigeSchnittL"), WorkspaceFlags.Schnittlinien);

    int32_t start = 0;
    // Cancelling here stops the printing only; the choices made in the dialog are already in the
    // layout.
    if (!AskStartLabel(layout, start))
        return false;
    TDruckLauf lauf(layout, SharedPrinter());
    PrepareRun(lauf, FForm);
    // Saving is passed in as a callback, which leaves it to PrintJob whether and when the layout
    // is saved.
    const bool gedruckt =
        PrintJob(layout, info.DruckArt, start, PrintCount, lauf, [this] { FForm->LayoutDatei()->SaveLayout(false); });
    return gedruckt;
}

// Gives the run its title and the questions it may put to the user. The callbacks keep the bare
// Form pointer, so the run must not outlive the form.
void TPrintCommands::PrepareRun(TDruckLauf& Lauf, TFrmMain* Form)
{
    const QString& name = Form->LayoutDatei()->AktLayoutName;
    Lauf.Titel = name.isEmpty() ? TFrmMain::ProgramNameText() : DisplayFileName(name);
    Lauf.OnUpdateImages = [Form] {
        Form->Felder()->ResetSDFelder();
        SerDruckImages().UpdateImages();
    };
    Lauf.OnAbfrage = [Form](bool Start, int32_t EtikettNr, const TEtikettenInfo* Info) {
        // The sheet is looked up at each question instead of being captured; without one the label
        // type falls back to etRechteck1.
        const TEtikettenBlatt* blatt = Form->Layout() ? Form->Layout()->EtikettenBlatt() : nullptr;
        return TDlgAbfrage::Execute(Start, EtikettNr, blatt ? blatt->EtikettenTyp() : etRechteck1, Info);
    };
    Lauf.OnHinweis = [Form](const QString& Text) {
        TExtDialog msg(Form);
        msg.Title = QStringLiteral("Druckauftrag wartet");
        msg.DialogType = mtInformation;
        msg.Info = QStringList{Text};
        msg.SetBtnSystem({mbOK});
        msg.Execute();
    };
    Lauf.OnFehlerhafteCodes = [Form](const QStringList& Labels) {
        // A long run names its first labels and counts the rest.
        constexpr qsizetype Shown = 10;
        // With 13 labels the first 10 are listed, followed by a line counting 3 more; with exactly
        // 10 that line is left out.
        QStringList lines = Labels.mid(0, Shown);
        if (Labels.size() > Shown)
            lines << QStringLiteral("… und %1 weitere").arg(Labels.size() - Shown);
        TExtDialog msg(Form);
        msg.Title = QStringLiteral("Strichcodes fehlerhaft");
        msg.DialogType = mtWarning;
        msg.Info = QStringList{QStringLiteral("Auf diesen Etiketten lässt sich ein Strichcode nicht erzeugen:"), QString()} +
                   lines + QStringList{QString(), QStringLiteral("Trotzdem drucken?")};
        msg.SetBtnSystem({mbYes, mbNo});
        msg.SetBtnDefault(2);
        // Only mrYes counts as consent; any other way of closing the dialog answers false. The two
        // questions below follow the same rule.
        return msg.Execute() == mrYes;
    };
    Lauf.OnDruckbereich = [Form](const QStringList& Zeilen) {
        TExtDialog msg(Form);
        msg.Title = QStringLiteral("Druckbereich des Druckers");
        msg.DialogType = mtWarning;
        msg.Info = Zeilen + QStringList{QString(), QStringLiteral("Trotzdem drucken?")};
        msg.SetBtnSystem({mbYes, mbNo});
        msg.SetBtnDefault(2);
        return msg.Execute() == mrYes;
    };
    Lauf.OnUnvollstaendigeSaetze = [Form](const QStringList& Felder) {
        TExtDialog msg(Form);
        msg.Title = QStringLiteral("Gefahrenhinweise unvollständig");
        msg.DialogType = mtWarning;
        msg.Info = QStringList{QStringLiteral("In diesen GHS-CLP-Feldern finden nicht alle H- und P-Sätze Platz; was keinen "
                                              "Platz findet, fehlt im Druck:"),
                               QString()} +
                   Felder +
                   QStringList{QString(), QStringLiteral("Vergrößern Sie das Feld oder verkleinern Sie die Schrift der Sätze."),
                               QString(), QStringLiteral("Trotzdem drucken?")};
        msg.SetBtnSystem({mbYes, mbNo});
        msg.SetBtnDefault(2);
        return msg.Execute() == mrYes;
    };
}

void TPrintCommands::PrinterSetup()
{
    WarnPrinter(FForm, true);
    TKalPrinterSetup setup;
    setup.Execute(FForm);
    WarnPrinter(FForm, false);
    // The setup may have changed the selected printer, which the menu leaves out and the print
    // hint names, so both are made anew.
    MakeDruckerPopup();
    // The layout's orientation is given to the printer that is selected now; with an empty printer
    // list this step is skipped.
    if (TTGALayout* layout = FForm->Layout(); layout && SharedPrinter()->Printers()->Count() > 0)
        SharedPrinter()->SetOrientation(TPrinterOrientation(layout->GetOrientation()));
    FForm->LayoutWindow()->LayoutUpdate();
}

void TPrintCommands::MakeDruckerPopup()
{
    // The loop runs over a copy of the action list, so entries can be removed on the way. They are
    // deleted later rather than at once because a rebuild can start from the print dialog's setup
    // while the clicked entry is still emitting its signal.
    for (QAction* a : FPMDrucken->actions())
        if (a->parent() == FPMDrucken && a->data().toInt() >= 0) {
            FPMDrucken->removeAction(a);
            a->deleteLater();
        }
    TPrinter* printer = SharedPrinter();
    TStrings* printers = printer->Printers();
    const int32_t count = printers ? printers->Count() : 0;
    // An empty list is not asked for its selection; -1 matches no index.
    const int32_t selected = count > 0 ? printer->PrinterIndex() : -1;
    // With the old printers gone, the first action is the separator, and inserting before it keeps
    // the printers in list order. With A, B and C installed and B selected, the menu reads A, C,
    // separator, setup.
    QAction* vor = FPMDrucken->actions().value(0);
    for (int32_t i = 0; i < count; ++i) {
        if (i == selected)
            continue;
        // A long name is shortened in its middle, whole in the entry's tip: the menu stays on the screen.
        const QString name = printers->Strings(i);
        auto* item = new QAction(QStringLiteral("Drucken auf ") +
                                     ShortPrinterName(name, FPMDrucken->fontMetrics(),
                                                      FPMDrucken->fontMetrics().averageCharWidth() * 60),
                                 FPMDrucken);
        item->setToolTip(QStringLiteral("Drucken auf ") + name);
        // The index is at once the printer to select and the mark by which the next rebuild finds
        // this entry.
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { PrintOn(i); });
        FPMDrucken->insertAction(vor, item);
    }
    if (TAction* drucken = FActions->Find(QStringLiteral("AcDateiDrucken")); drucken && FForm->PrinterFound()) {
        const QString hint = QStringLiteral("Drucken: ") + printer->PrinterName();
        // A VCL hint holds a short and a long text parted by a bar; here both are the same.
        drucken->SetHint(hint + u'|' + hint);
    }
}

// Prints through the usual dialog with another printer selected for this one run. The earlier
// index is remembered first and restored whether the run printed, was cancelled or threw.
void TPrintCommands::PrintOn(int32_t Index)
{
    TPrinter* printer = SharedPrinter();
    const int32_t vorher = printer->PrinterIndex();
    printer->SetPrinterIndex(Index);
    // The printer chosen before is selected again, also when the run fails.
    const auto zurueck = [this, printer, vorher] {
        printer->SetPrinterIndex(vorher);
        // The orientation follows the index, so that it goes to the printer just selected again.
        if (TTGALayout* layout = FForm->Layout())
            printer->SetOrientation(TPrinterOrientation(layout->GetOrientation()));
        FForm->LayoutWindow()->LayoutUpdate();
    };
    try {
        PrintLayout();
    } catch (...) {
        zurueck();
        throw;
    }
    zurueck();
}

// The main window's printing commands: "&Drucken" through the print dialog and the start-label picker,
// the printer set-up, and the drop-down of the print tool button with one "Drucken auf …" item per
// other installed printer.
#pragma once

#include <QObject>

#include <cstdint>

class QMenu;
class TDruckLauf;
class TFrmMain;
class TMainActions;

class TPrintCommands : public QObject {
public:
    TPrintCommands(TFrmMain* Form, TMainActions* Actions, QObject* Owner);

    // The print dialog, the start label, then the run; false when nothing was printed.
    bool PrintLayout();
    void PrinterSetup();
    // One item per installed printer but the selected one, then the set-up item.
    void MakeDruckerPopup();
    // Prints on the printer of Index and selects the one selected before again afterwards.
    void PrintOn(int32_t Index);
    QMenu* PMDrucken() const { return FPMDrucken; }
    // What every print run of the main window does between labels: reload the mail-merge pictures and ask the
    // layout's print-time prompts.
    static void PrepareRun(TDruckLauf& Lauf, TFrmMain* Form);

private:
    TFrmMain* FForm;
    TMainActions* FActions;
    QMenu* FPMDrucken;
};

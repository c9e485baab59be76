// The main window's print command: the print dialog with the layout's values, the start-label picker and the
// run; and the printer set-up the print dialog's printer button opens.
#include "app/mainwindow/FrmMain.h"

#include "app/mainwindow/MailMergeBar.h"
#include "app/print/DruckLauf.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "variables/AutoText.h"
#include "variables/DruckenDlg.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/printing/KalPrinters.h"

#include <QAction>

// The repaint sits here because PrintLayout returns early in several places, and the window is to
// be redrawn after each of them.
void TFrmMain::AcDateiDruckenExecute()
{
    PrintLayout();
    FLayoutWindow->LayoutUpdate();
}

void TFrmMain::PrintLayout()
{
    TTGALayout* layout = FLayout.get();
    if (!layout->EtikettenBlatt())
        return;
    TDruckLayoutInfo info;
    info.DruckArt = layout->DruckArt();
    info.DruSchnittMarken = layout->DruSchnittMarken();
    info.DruSchnittLinien = layout->DruSchnittLinien();
    info.DruLinienDicke = layout->DruLinienDicke();
    info.DruLinienFarbe = layout->DruLinienFarbe();
    info.AnzKopien = layout->AnzKopien();
    // The count is read only after the layout has recalculated it, so the dialog gets a fresh
    // value at each call.
    info.UpdateDruckEtiketten = [layout] {
        layout->UpdateDruckEtiketten();
        return layout->DruckEtiketten();
    };
    info.PrinterName = [] { return SharedPrinter()->PrinterName(); };
    info.PrinterSetup = [this] { AcDruckerEinrichtenExecute(); };
    info.Optionen = [this] { FMailMergeBar->AcSDOptionen->trigger(); };
    // Cancelling leaves the layout as it was, since the dialog works on the copies in info.
    if (!TDlgDrucken::Execute(info, FMailMergeBar->AcSDOptionen->isEnabled()))
        return;
    // The run takes the kind and the copies from the layout.
    if (layout->DruckArt() != info.DruckArt || layout->AnzKopien() != AutoTextKopien) {
        layout->SetDruckArt(info.DruckArt);
        layout->SetAnzKopien(AutoTextKopien);
        LayoutModified = true;
    }

    int32_t start = 0;
    if (!AskStartLabel(layout, start))
        return;
    TDruckLauf lauf(layout, SharedPrinter());
    lauf.OnUpdateImages = [this] { FFelder->ResetSDFelder(); };
    PrintJob(layout, info.DruckArt, start, PrintCount, lauf, [this] { FDatei.SaveLayout(false); });
    FFelder->ResetSDFelder();
}

void TFrmMain::AcDruckerEinrichtenExecute()
{
    TKalPrinterSetup setup;
    setup.Execute(this);
    // The set-up dialog may leave the printer with another orientation; the layout's own is put
    // back whatever the dialog's outcome, before the window is redrawn.
    SharedPrinter()->SetOrientation(TPrinterOrientation(FLayout->GetOrientation()));
    FLayoutWindow->LayoutUpdate();
}

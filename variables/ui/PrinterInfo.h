// "Informationen des aktuellen Druckers": the paper, printable area, resolution and unprintable margins of a printer
// in portrait and in landscape, read from the program's printer each time another printer is chosen. Choosing a
// printer here makes it the program's printer; the orientation it had before is restored after every reading.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TPrinter;
class TPrinterComboBox;

// What the printer reports in one orientation: dots per inch, the whole page and the printable area in dots and
// the printable area's offset on the page in dots.
struct TPrinterReading {
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    int32_t PageWidth = 0;
    int32_t PageHeight = 0;
    int32_t PrintableWidth = 0;
    int32_t PrintableHeight = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
};

// The figures one orientation group shows, in millimetres (the printable sizes whole, as the device reports them).
struct TPrinterFigures {
    double Breite = 0;
    double Hoehe = 0;
    int32_t DruckBreite = 0;
    int32_t DruckHoehe = 0;
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    double Oben = 0;
    double Links = 0;
    double Unten = 0;
    double Rechts = 0;
};

// Rotation is the device's landscape rotation (90 or 270). In landscape a device rotating by 270 gives its vertical
// offset as the top margin; any other rotation gives it as the bottom margin.
TPrinterFigures ComputePrinterFigures(const TPrinterReading& Reading, bool Landscape, int32_t Rotation);
// The text of a device technology number; empty outside the table.
QString PrinterTechnologyText(int32_t Technology);

class TDlgPrinterInfo : public QDialog, public TObject {
public:
    explicit TDlgPrinterInfo(QWidget* Parent = nullptr);

    // Shows the figures of the shared printer; true when closed with OK.
    static bool Execute();

    // Reads the figures of Printer's current printer into the labels.
    void ShowFigures(TPrinter* Printer);
    // Fills the printer list and selects the current printer.
    void FillPrinters(TPrinter* Printer);

    struct TGroup {
        QGroupBox* Box;
        QLabel* Blattbreite;
        QLabel* BreiteBedruckbar;
        QLabel* Blatthoehe;
        QLabel* HoeheBedruckbar;
        QLabel* AufloesungX;
        QLabel* AufloesungY;
        QLabel* Oben;
        QLabel* Links;
        QLabel* Unten;
        QLabel* Rechts;
    };

    TPrinterComboBox* CBDrucker;
    QLabel* TxtType;
    QLabel* TxtDrehung;
    TGroup Hochformat;
    TGroup Querformat;
    QPushButton* BntOK;

private:
    TGroup MakeGroup(const QString& Title);
    static void ShowGroup(const TGroup& Group, const TPrinterFigures& Figures);
    TPrinter* FPrinter = nullptr;
    bool FFilling = false;
};

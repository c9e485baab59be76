/*
 * Shows the page size, printable area, resolution and unprintable margins of a printer, side by
 * side for portrait and landscape. Execute fills the printer list and shows the first figures;
 * after that each choice in the list selects the printer and shows them again. For each
 * orientation ShowFigures switches the printer, reads its device units into a TPrinterReading, has
 * ComputePrinterFigures turn them into millimetres and passes the result to ShowGroup. The dialog
 * works directly on the shared printer object, so the orientation is put back afterwards, while
 * the chosen printer stays selected.
 */
#include "variables/ui/PrinterInfo.h"

#include "platform/printing/Printer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/PrinterList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// Converts device units to millimetres as units / dpi * 25.4. At 600 dpi a page 4960 units wide
// gives 209.97 mm, a printable width of 4760 gives 201.51, rounded to 202, and an offset of 100
// gives a left margin of 4.23. The right margin is the remainder, 209.97 - 4.23 - 202 = 3.74, so
// it absorbs the rounding of the printable width.
TPrinterFigures ComputePrinterFigures(const TPrinterReading& Reading, bool Landscape, int32_t Rotation)
{
    TPrinterFigures f;
    // A resolution of 0 or less is replaced by 1 for the divisions only; the figures still carry
    // the value as read.
    const double dpiX = Reading.DpiX > 0 ? Reading.DpiX : 1;
    const double dpiY = Reading.DpiY > 0 ? Reading.DpiY : 1;
    f.DpiX = Reading.DpiX;
    f.DpiY = Reading.DpiY;
    f.Breite = Reading.PageWidth / dpiX * 25.4;
    f.Hoehe = Reading.PageHeight / dpiY * 25.4;
    f.DruckBreite = int32_t(std::lround(Reading.PrintableWidth * 25.4 / dpiX));
    f.DruckHoehe = int32_t(std::lround(Reading.PrintableHeight * 25.4 / dpiY));
    f.Links = Reading.OffsetX / dpiX * 25.4;
    f.Rechts = f.Breite - f.Links - f.DruckBreite;
    const double vertikal = Reading.OffsetY / dpiY * 25.4;
    // The vertical offset counts as the top margin in portrait and in landscape turned by 270
    // degrees. With any other landscape rotation, such as 90, it is the bottom margin and the top
    // becomes the remainder.
    if (!Landscape || Rotation == 270) {
        f.Oben = vertikal;
        f.Unten = f.Hoehe - f.Oben - f.DruckHoehe;
    } else {
        f.Unten = vertikal;
        f.Oben = f.Hoehe - f.Unten - f.DruckHoehe;
    }
    return f;
}

QString PrinterTechnologyText(int32_t Technology)
{
    static const char* const texts[] = {"Plotter",          "Raster-Anzeige", "Raster-Drucker", "Raster-Kamera",
                                        "Zeichenstrom", "Metadatei", "Anzeigedatei"};
    // An index outside 0 to 6 gives a null string instead of reading past the table.
    return Technology >= 0 && Technology < 7 ? QString::fromLatin1(texts[Technology]) : QString();
}

namespace {

// Reads the printer's values as they stand, so the caller must have set the orientation and
// updated the device values first. The printable size is the physical size less the margins on
// both sides.
TPrinterReading ReadPrinter(TPrinter* Printer)
{
    TPrinterReading r;
    r.DpiX = Printer->XResolution();
    r.DpiY = Printer->YResolution();
    r.PageWidth = Printer->PhysWidth();
    r.PageHeight = Printer->PhysHeight();
    r.PrintableWidth = Printer->PhysWidth() - Printer->PhysOffsetLeft() - Printer->PhysOffsetRight();
    r.PrintableHeight = Printer->PhysHeight() - Printer->PhysOffsetTop() - Printer->PhysOffsetBottom();
    r.OffsetX = Printer->PhysOffsetX();
    r.OffsetY = Printer->PhysOffsetY();
    return r;
}

// The format pads to five characters, so 4.23 would start with a blank; trimming removes it.
QString Mm(double Value) { return Format(QStringLiteral("%5.2f mm"), {Value}).trimmed(); }

// Dividing by 25.4 turns dots per inch into dots per millimetre: 600 gives 23.62.
QString Resolution(int32_t Dpi) { return Format(QStringLiteral("%d DPI / %5.2f px/mm"), {Dpi, Dpi / 25.4}); }

} // namespace

TDlgPrinterInfo::TDlgPrinterInfo(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgPrinterInfo"));
    setWindowTitle(QStringLiteral("Informationen des aktuellen Druckers"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);
    auto* kopf = new QGridLayout;
    CBDrucker = new TPrinterComboBox(this);
    CBDrucker->setAccessibleName(QStringLiteral("Drucker:"));
    CBDrucker->setMinimumWidth(260);
    TxtType = new QLabel(this);
    TxtDrehung = new QLabel(this);
    // The value labels are named by what they show; their captions point at them.
    auto caption = [this](const QString& Text, QWidget* For) {
        auto* label = new QLabel(Text, this);
        label->setBuddy(For);
        return label;
    };
    kopf->addWidget(caption(QStringLiteral("Drucker:"), CBDrucker), 0, 0);
    kopf->addWidget(CBDrucker, 0, 1);
    kopf->addWidget(caption(QStringLiteral("Druckertyp:"), TxtType), 1, 0);
    kopf->addWidget(TxtType, 1, 1);
    kopf->addWidget(caption(QStringLiteral("Drehung bei \"Querformat\":"), TxtDrehung), 2, 0);
    kopf->addWidget(TxtDrehung, 2, 1);
    kopf->setColumnStretch(1, 1);
    box->addLayout(kopf);
    auto* gruppen = new QHBoxLayout;
    Hochformat = MakeGroup(QStringLiteral(" Hochformat: "));
    Querformat = MakeGroup(QStringLiteral(" Querformat: "));
    gruppen->addWidget(Hochformat.Box);
    gruppen->addWidget(Querformat.Box);
    box->addLayout(gruppen);
    auto* knoepfe = new QHBoxLayout;
    BntOK = new QPushButton(QStringLiteral("OK"), this);
    BntOK->setDefault(true);
    knoepfe->addStretch();
    knoepfe->addWidget(BntOK);
    box->addLayout(knoepfe);
    // Ties the dialog to its layout's size hint: the user can't resize it, and it adapts when the
    // labels get longer texts.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BntOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CBDrucker, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // The signal also fires when code changes the index, so FFilling keeps filling the list
        // from selecting printers. An index of -1 means that no entry is current.
        if (FFilling || !FPrinter || Index < 0)
            return;
        FPrinter->SetPrinterIndex(Index);
        ShowFigures(FPrinter);
    });
}

// Builds one orientation's box and returns pointers to its value labels. The widgets belong to
// their Qt parents, so the struct can be copied freely.
TDlgPrinterInfo::TGroup TDlgPrinterInfo::MakeGroup(const QString& Title)
{
    TGroup g;
    g.Box = new QGroupBox(Title, this);
    auto* grid = new QGridLayout(g.Box);
    // Puts a caption in the given column and its value in the next, hence the column arguments 0
    // and 2 and the margin box spanning four columns.
    auto value = [&](const QString& Caption, int Row, int Column) {
        auto* label = new QLabel(g.Box);
        auto* text = new QLabel(Caption, g.Box);
        text->setBuddy(label);
        grid->addWidget(text, Row, Column);
        grid->addWidget(label, Row, Column + 1);
        return label;
    };
    g.Blattbreite = value(QStringLiteral("Blattbreite:"), 0, 0);
    g.BreiteBedruckbar = value(QStringLiteral("bedruckbar:"), 0, 2);
    g.Blatthoehe = value(QStringLiteral("Blatthöhe:"), 1, 0);
    g.HoeheBedruckbar = value(QStringLiteral("bedruckbar:"), 1, 2);
    g.AufloesungX = value(QStringLiteral("Horiz. Auflösung:"), 2, 0);
    g.AufloesungY = value(QStringLiteral("Vert. Auflösung:"), 3, 0);
    auto* rand = new QGroupBox(QStringLiteral("Nicht bedruckbare Bereiche:"), g.Box);
    auto* randGrid = new QGridLayout(rand);
    auto margin = [&](const QString& Caption, int Row, int Column) {
        auto* label = new QLabel(rand);
        auto* text = new QLabel(Caption, rand);
        text->setBuddy(label);
        randGrid->addWidget(text, Row, Column);
        randGrid->addWidget(label, Row, Column + 1);
        return label;
    };
    g.Oben = margin(QStringLiteral("Oben:"), 0, 0);
    g.Links = margin(QStringLiteral("Links:"), 0, 2);
    g.Unten = margin(QStringLiteral("Unten:"), 1, 0);
    g.Rechts = margin(QStringLiteral("Rechts:"), 1, 2);
    grid->addWidget(rand, 4, 0, 1, 4);
    return g;
}

// Page sizes are rounded only here, for display (209.97 shows as 210 mm), whereas the margins were
// computed from the unrounded sizes and keep two decimals.
void TDlgPrinterInfo::ShowGroup(const TGroup& Group, const TPrinterFigures& Figures)
{
    Group.Blattbreite->setText(Format(QStringLiteral("%d mm"), {int32_t(std::lround(Figures.Breite))}));
    Group.Blatthoehe->setText(Format(QStringLiteral("%d mm"), {int32_t(std::lround(Figures.Hoehe))}));
    Group.BreiteBedruckbar->setText(Format(QStringLiteral("%d mm"), {Figures.DruckBreite}));
    Group.HoeheBedruckbar->setText(Format(QStringLiteral("%d mm"), {Figures.DruckHoehe}));
    Group.AufloesungX->setText(Resolution(Figures.DpiX));
    Group.AufloesungY->setText(Resolution(Figures.DpiY));
    Group.Oben->setText(Mm(Figures.Oben));
    Group.Links->setText(Mm(Figures.Links));
    Group.Unten->setText(Mm(Figures.Unten));
    Group.Rechts->setText(Mm(Figures.Rechts));
}

void TDlgPrinterInfo::FillPrinters(TPrinter* Printer)
{
    FPrinter = Printer;
    // Must be set before the list is touched and cleared only after the current index is set, as
    // both steps can emit the index signal.
    FFilling = true;
    TStrings* printers = Printer->Printers();
    QStringList names;
    for (int32_t i = 0; i < printers->Count(); ++i)
        names << printers->Get(i);
    CBDrucker->SetPrinters(names);
    CBDrucker->setCurrentIndex(Printer->PrinterIndex());
    FFilling = false;
}

void TDlgPrinterInfo::ShowFigures(TPrinter* Printer)
{
    FPrinter = Printer;
    const int32_t rotation = Printer->DCOrientation();
    TxtDrehung->setText(Format(QStringLiteral("%d°"), {rotation}));
    // Every printer of the list is a raster printer.
    TxtType->setText(PrinterTechnologyText(2));
    // Without a device mode the orientation isn't switched; the rotation and type are already
    // shown by then.
    if (!Printer->HasDevMode())
        return;
    // Remembered because both passes below change the printer's own orientation. Each
    // SetOrientation is followed by UpdateDeviceValues before anything is read, and the same pair
    // at the end restores the earlier state.
    const TPrinterOrientation before = Printer->Orientation();
    Printer->SetOrientation(poPortrait);
    Printer->UpdateDeviceValues();
    ShowGroup(Hochformat, ComputePrinterFigures(ReadPrinter(Printer), false, rotation));
    Printer->SetOrientation(poLandscape);
    Printer->UpdateDeviceValues();
    ShowGroup(Querformat, ComputePrinterFigures(ReadPrinter(Printer), true, rotation));
    Printer->SetOrientation(before);
    Printer->UpdateDeviceValues();
}

bool TDlgPrinterInfo::Execute()
{
    TDlgPrinterInfo dlg;
    TPrinter* printer = SharedPrinter();
    // Filling suppresses the selection handler, so the first figures need the explicit ShowFigures
    // call that follows.
    dlg.FillPrinters(printer);
    dlg.ShowFigures(printer);
    return dlg.exec() == QDialog::Accepted;
}

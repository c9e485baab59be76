/*
 * Checks how a printer's raw readings in dots become millimetre figures, and how the printer
 * dialog shows them. The first test passes a hand-made reading through ComputePrinterFigures; the
 * second takes the shared PDF printer through FillPrinters and ShowFigures. That printer object is
 * shared, so its orientation is set back at the end.
 */
#include "platform/printing/Printer.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/PrinterList.h"
#include "variables/ui/PrinterInfo.h"

#include <QComboBox>
#include <QLabel>

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

TEST(PrinterInfo, A4At600DpiWithTheAreaHundredDotsIn)
{
    TPrinterReading r;
    r.DpiX = r.DpiY = 600;
    r.PageWidth = 4961; // 210 mm
    r.PageHeight = 7016; // 297 mm
    r.OffsetX = r.OffsetY = 100;
    r.PrintableWidth = 4961 - 200;
    r.PrintableHeight = 7016 - 200;
    const TPrinterFigures p = ComputePrinterFigures(r, false, 90);
    EXPECT_EQ(std::lround(p.Breite), 210);
    EXPECT_EQ(std::lround(p.Hoehe), 297);
    // 100 dots at 600 dpi are 100 / 600 * 25.4 = 4.23 mm.
    EXPECT_NEAR(p.Links, 4.23, 0.005);
    EXPECT_NEAR(p.Oben, 4.23, 0.005);
    // 4761 printable dots are 201.55 mm, rounded to 202. The right margin is what remains of the
    // sheet, so it absorbs the rounding.
    EXPECT_EQ(p.DruckBreite, 202);
    EXPECT_NEAR(p.Rechts, p.Breite - p.Links - 202, 1e-9);
    // In landscape the vertical offset is the bottom margin, unless the device turns by 270 degrees.
    std::swap(r.PageWidth, r.PageHeight);
    std::swap(r.PrintableWidth, r.PrintableHeight);
    const TPrinterFigures q90 = ComputePrinterFigures(r, true, 90);
    EXPECT_NEAR(q90.Unten, 4.23, 0.005);
    EXPECT_NEAR(q90.Oben, q90.Hoehe - 4.23 - q90.DruckHoehe, 0.005);
    const TPrinterFigures q270 = ComputePrinterFigures(r, true, 270);
    EXPECT_NEAR(q270.Oben, 4.23, 0.005);
    EXPECT_EQ(PrinterTechnologyText(2), QStringLiteral("Raster-Drucker"));
    // An unknown technology number gives an empty text.
    EXPECT_TRUE(PrinterTechnologyText(7).isEmpty());
}

TEST(PrinterInfo, ShowsThePdfPrinterAndKeepsItsOrientation)
{
    TPrinter* printer = SharedPrinter();
    printer->SetPrinterIndex(printer->Printers()->IndexOf(PdfPrinterName));
    printer->SetSheetSize(ssDIN_A4);
    printer->SetOrientation(poLandscape);
    TDlgPrinterInfo dlg;
    dlg.FillPrinters(printer);
    // Figures for both orientations are shown although the printer stands in landscape; its own
    // orientation must be unchanged afterwards.
    dlg.ShowFigures(printer);
    EXPECT_EQ(dlg.CBDrucker->currentText(), PdfPrinterName);
    EXPECT_EQ(dlg.Hochformat.Blattbreite->text(), QStringLiteral("210 mm"));
    EXPECT_EQ(dlg.Hochformat.Blatthoehe->text(), QStringLiteral("297 mm"));
    EXPECT_EQ(dlg.Querformat.Blattbreite->text(), QStringLiteral("297 mm"));
    EXPECT_TRUE(dlg.Hochformat.AufloesungX->text().endsWith(QStringLiteral(" px/mm")));
    EXPECT_EQ(dlg.TxtType->text(), QStringLiteral("Raster-Drucker"));
    EXPECT_EQ(dlg.TxtDrehung->text(), QStringLiteral("90°"));
    EXPECT_EQ(printer->Orientation(), poLandscape);
    printer->SetOrientation(poPortrait);
}

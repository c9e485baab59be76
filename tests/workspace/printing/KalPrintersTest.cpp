#include <gtest/gtest.h>

#include "workspace/printing/KalPrinters.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

TEST(KalPrinterSetup, ConfirmedDialogHandsItsSettingsToTheSharedPrinter)
{
    TPrinter* shared = SharedPrinter();
    shared->SetPrinterName(PdfPrinterName);
    shared->SetOrientation(poPortrait);
    shared->SetCopies(1);

    TKalPrinterSetup setup;
    QPrinter* seen = nullptr;
    setup.RunDialog = [&](QPrintDialog& Dialog) {
        seen = Dialog.printer();
        EXPECT_EQ(seen->pageLayout().orientation(), QPageLayout::Portrait) << "the shared printer's settings";
        seen->setPageOrientation(QPageLayout::Landscape);
        seen->setPageSize(QPageSize(QPageSize::A5));
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(shared->Orientation(), poPortrait) << "a cancelled dialog changes nothing";

    setup.RunDialog = [](QPrintDialog& Dialog) {
        Dialog.printer()->setPageOrientation(QPageLayout::Landscape);
        Dialog.printer()->setPageSize(QPageSize(QPageSize::A5));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(setup.Execute());
    EXPECT_EQ(shared->PrinterName(), PdfPrinterName);
    EXPECT_EQ(shared->Orientation(), poLandscape);
    EXPECT_EQ(shared->SheetSize(), ssDIN_A5);
    shared->SetOrientation(poPortrait);
    shared->SetSheetSize(ssDIN_A4);
}

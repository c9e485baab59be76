/*
 * Runs the printer setup with a RunDialog that plays the user: it changes the QPrinter it is
 * handed and returns the dialog's result. A rejected run must leave the shared printer as it was;
 * an accepted one must carry orientation, sheet size and output file over to it. The rejected run
 * comes first and leaves portrait in place, so the accepted run still has something to change.
 */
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

    shared->SetFileName(QStringLiteral("/tmp/vorher.pdf"));
    QString shown;
    setup.RunDialog = [&shown](QPrintDialog& Dialog) {
        shown = Dialog.printer()->outputFileName();
        Dialog.printer()->setPageOrientation(QPageLayout::Landscape);
        Dialog.printer()->setPageSize(QPageSize(QPageSize::A5));
        Dialog.printer()->setOutputFileName(QStringLiteral("/tmp/etiketten.pdf"));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(setup.Execute());
    EXPECT_EQ(shown, QStringLiteral("/tmp/vorher.pdf")) << "the dialog offers the file printed last";
    EXPECT_EQ(shared->FileName(), QStringLiteral("/tmp/etiketten.pdf")) << "the PDF printer writes the file named";
    // The shared printer keeps its settings beyond this test, so what the accepted run changed is
    // set again here and at the end.
    shared->SetFileName(QString());
    EXPECT_EQ(shared->PrinterName(), PdfPrinterName);
    EXPECT_EQ(shared->Orientation(), poLandscape);
    EXPECT_EQ(shared->SheetSize(), ssDIN_A5);
    shared->SetOrientation(poPortrait);
    shared->SetSheetSize(ssDIN_A4);
}

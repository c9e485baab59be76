// A merge layout's first record as the program shows and prints it: the data file the layout names attached as the
// main window attaches it after opening, the record view's label (the edit mode off, the first record current), and
// the record printed through the "PDF-Datei" printer with the print's barcode check. The tests and the benchmarks
// share it (header only).
#pragma once

#include "app/print/DruckLauf.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "platform/printing/Printer.h"
#include "variables/DruckenDlg.h"
#include "variables/Seriendruck.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The data file beside the layout Layout whose name is Layout's without ".tgl" (or ".tgl.gz") and ending in
// ".csv" or ".csv.gz"; empty when there is none.
inline QString MergeDataBeside(const QString& Layout)
{
    QString stem = Layout;
    if (stem.endsWith(QLatin1String(".gz")))
        stem.chop(3);
    if (!stem.endsWith(QLatin1String(".tgl")))
        return {};
    stem.chop(4);
    for (const char* suffix : {".csv", ".csv.gz"})
        if (QFileInfo::exists(stem + QLatin1String(suffix)))
            return stem + QLatin1String(suffix);
    return {};
}

// Attaches the data file the open layout names, as the main window does after opening it; false with the
// reader's message in Error when it cannot be read.
inline bool AttachMergeData(TTGAFelder& Felder, QString& Error)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    const bool loaded = sd.LoadValues();
    Error = sd.LastErrorText();
    Felder.ResetSDFelder();
    return loaded && sd.RecordCount() > 0;
}

// The record view on the first record: the fields take its values.
inline void ShowFirstMergeRecord(TTGAFelder& Felder)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.SetEditMode(false);
    sd.SetFilteredNo(0);
    Felder.ResetSDFelder();
}

// Prints the first record into the PDF file Pdf as the print command does; the labels the barcode check named
// go to Refused. False when nothing was printed.
inline bool PrintFirstMergeRecord(TTGALayout* Layout, const QString& Pdf, QStringList& Refused)
{
    SharedPrinter()->SetPrinterName(PdfPrinterName);
    SharedPrinter()->SetFileName(Pdf);
    PrintFirstRecord = 0;
    PrintLastRecord = 0;
    TDruckLauf lauf(Layout, SharedPrinter());
    lauf.OnFehlerhafteCodes = [&Refused](const QStringList& Labels) {
        Refused = Labels;
        return true;
    };
    const bool printed = PrintJob(Layout, daSeriendruck, 0, 1, lauf, {});
    PrintLastRecord = -1;
    SharedPrinter()->SetFileName(QString());
    return printed;
}

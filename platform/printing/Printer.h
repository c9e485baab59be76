// The program's printer: the list of installed printers (CUPS through QPrinterInfo, plus the PDF
// printer "PDF-Datei" that is always there), the current printer, its canvas, an information context
// for measuring, and a print job over QPrinter.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/rtl/Object.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class TStringList;
class TStrings;
class TPrinter;

// The name of the printer that prints into a PDF file.
inline const QString PdfPrinterName = QStringLiteral("PDF-Datei");

// One installed printer as the system reports it.
struct TSystemPrinter {
    QString Name;
    // The printer answers with device settings (paper, resolution …).
    bool HasDevMode = true;
};

// What the printer list is made of: the system's printers and the name of its default printer.
// The PDF printer is added by TPrinter itself.
struct TSystemPrinters {
    QList<TSystemPrinter> Printers;
    QString DefaultName;
};
using TPrinterEnumerator = std::function<TSystemPrinters()>;
// CUPS printers through QPrinterInfo.
TSystemPrinters EnumerateSystemPrinters();

// How the logical unit of the printer's canvas is mapped: a device dot, or a tenth of a millimetre
// (y pointing down, origin at the printable area's top left corner).
enum TCanvasScaling : uint8_t { cscNone, cscMM10 };

// The printer's canvas: its handle is the running job's page while a job runs, otherwise the
// printer's information context.
class TPrinterCanvas : public TObject {
public:
    explicit TPrinterCanvas(TPrinter* Printer) : FPrinter(Printer) {}
    HDC Handle();
    TPrinter* Printer() const { return FPrinter; }

private:
    TPrinter* FPrinter;
};

class TPrinter : public TObject {
public:
    TPrinter();
    // A printer over another list of system printers (tests, or a fixed set).
    explicit TPrinter(TPrinterEnumerator Enumerator);
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Names of the installed printers, read on first use and kept; the PDF printer is the last.
    TStrings* PrinterList();
    // Index of the current printer; the default printer is made current when none is yet.
    int32_t CurrentPrinterIndex();
    // Makes printer Index current (-1: the default printer). Raises EPrinter outside the list and
    // while a job runs.
    void SetPrinterIndex(int32_t Index);
    QString PrinterName();
    // The current printer has device settings.
    bool HasDevMode();

    TPrinterCanvas* EnsureCanvas();
    // The device context of the running job, else the printer's information context (made on first
    // use). Raises EPrinter "Ausgewählter Drucker ist ungültig" when the printer cannot be reached.
    HDC HandleDC();
    // Resolution in dots per inch of the current printer, as its device reports it; 0 until the
    // device has been asked (HandleDC, BeginDoc).
    int32_t FLogPixelsX = 0;

    TCanvasScaling CanvasScaling() const { return FCanvasScaling; }
    void SetCanvasScaling(TCanvasScaling Value) { FCanvasScaling = Value; }
    // The file the PDF printer writes.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }

    // The job: BeginDoc opens the first page, NewPage the next, EndDoc finishes the document, Abort
    // drops it. Raise EPrinter when the job cannot start or no job runs.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return FJobDC != nullptr; }
    bool Aborted() const { return FAborted; }
    int32_t PageNumber() const { return FPageNumber; }

    // The QPrinter of the current printer (made on first use); null when it cannot be reached.
    QPrinter* QtPrinter();

private:
    void EnsureList();
    void FreeDevice();
    void ApplyScaling(TDeviceContext* DC) const;
    [[noreturn]] static void InvalidPrinter();

    TPrinterEnumerator FEnumerator;
    std::unique_ptr<TStringList> FPrinters;
    QList<TSystemPrinter> FEntries;
    QString FDefaultName;
    int32_t FPrinterIndex = -1;
    std::unique_ptr<QPrinter> FQtPrinter;
    std::unique_ptr<TDeviceContext> FInfoDC;
    std::unique_ptr<TDeviceContext> FJobDC;
    std::unique_ptr<TPrinterCanvas> FCanvas;
    TCanvasScaling FCanvasScaling = cscNone;
    QString FFileName;
    QString FTitle;
    bool FAborted = false;
    int32_t FPageNumber = 0;
};

// The program-wide printer, made on first use; never freed by callers.
TPrinter* SharedPrinter();
// The shared printer's current printer has device settings.
bool SharedPrinterHasDevMode();
// Makes the first printer current that has device settings and whose name does not contain "fax".
bool SelectFirstNonFaxPrinter();
bool SelectFirstNonFaxPrinter(TPrinter* Printer);

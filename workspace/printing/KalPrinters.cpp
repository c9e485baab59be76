#include "workspace/printing/KalPrinters.h"

#include "platform/printing/PrintService.h"
#include "platform/printing/PrinterSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <memory>
#include <optional>

namespace {

// The dialog's own printer with the shared printer's choice and settings.
std::unique_ptr<QPrinter> PassSettingsToPlatformPrinter(TPrinter* Shared)
{
    std::unique_ptr<QPrinter> printer;
    const QString name = Shared->PrinterName();
    const QPrinterInfo info = name == PdfPrinterName ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        printer = MakePdfPrinter();
    else
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (const TDevMode* dm = Shared->DevMode())
        PushDevMode(*printer, *dm);
    // An empty file name would make Qt's printer a queue's again (and ask the print service which).
    if (name == PdfPrinterName && !Shared->FileName().isEmpty())
        printer->setOutputFileName(Shared->FileName());
    else
        SetEngineJobOptions(*printer, Shared->JobOptions());
    return printer;
}

void TakePlatformPrinterSettings(TPrinter* Shared, QPrinter& Platform)
{
    const QString name = Platform.outputFormat() == QPrinter::PdfFormat ? PdfPrinterName : Platform.printerName();
    TDevMode settings = Shared->DevMode() ? *Shared->DevMode() : TDevMode();
    PullDevMode(Platform, name == PdfPrinterName ? QPrinterInfo() : QPrinterInfo::printerInfo(name), settings);
    if (name != Shared->PrinterName())
        Shared->SetPrinterName(name);
    // The file the user named for the PDF printer is where its jobs go.
    if (name == PdfPrinterName && !Platform.outputFileName().isEmpty())
        Shared->SetFileName(Platform.outputFileName());
    QString device, driver, port;
    std::optional<TDevMode> old;
    Shared->GetPrinter(device, driver, port, old);
    Shared->SetPrinter(device, driver, port, settings);
    Shared->ApplyDevMode();
    // What the dialog's printer properties chose (tray, media type, resolution) goes with the jobs.
    Shared->SetJobOptions(EngineJobOptions(Platform));
}

// Qt's dialog opens on the first queue of its list when the PDF printer is current: it adds its entry
// for a PDF file only as it shows. The entry is chosen then, so that a dialog confirmed unchanged keeps
// the printer.
class TOpenOnPdfPrinter : public QObject {
public:
    TOpenOnPdfPrinter(QPrintDialog* Dialog, TPrinter* Shared) : QObject(Dialog), FShared(Shared)
    {
        Dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show) {
            if (auto* list = Watched->findChild<QComboBox*>(QStringLiteral("printers")); list && list->count() > 0) {
                // The PDF entry ends the list, below the queues (which the printer's list names too).
                const int last = list->count() - 1;
                const QString text = list->itemText(last);
                if (text == PdfPrinterName || !FShared->PrinterFound(text))
                    list->setCurrentIndex(last);
            }
            Watched->removeEventFilter(this);
        }
        return false;
    }

private:
    TPrinter* FShared;
};

} // namespace

bool TKalPrinterSetup::Execute(QWidget* Parent)
{
    TPrinter* shared = SharedPrinter();
    // Qt's dialog lists the print service's queues as it is made and asks for the chosen one's settings. The
    // service is asked first, within its bounds, and the printer's list takes what it says; a service that
    // does not answer leaves out its queues, and the PDF printer stays to choose.
    TSystemPrinters system;
    bool answered = false;
    const bool waited = AwaitPrintService(QStringLiteral("Der Druckdienst wird nach seinen Druckern gefragt ..."),
                                          [&system, &answered] { system = ReadServicePrinters(&answered); });
    std::optional<TWithoutPrintService> without;
    if (waited && answered)
        shared->TakeSystemPrinters(system);
    else
        without.emplace();
    const std::unique_ptr<QPrinter> platform = PassSettingsToPlatformPrinter(shared);
    QPrintDialog dialog(platform.get(), Parent);
    if (shared->PrinterName() == PdfPrinterName)
        new TOpenOnPdfPrinter(&dialog, shared);
    const int result = RunDialog ? RunDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    TakePlatformPrinterSettings(shared, *platform);
    return true;
}

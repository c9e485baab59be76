#include "workspace/printing/KalPrinters.h"

#include "platform/printing/PrinterSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <memory>

namespace {

// The dialog's own printer with the shared printer's choice and settings.
std::unique_ptr<QPrinter> PassSettingsToPlatformPrinter(TPrinter* Shared)
{
    std::unique_ptr<QPrinter> printer;
    const QString name = Shared->PrinterName();
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (name == PdfPrinterName || info.isNull()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (const TDevMode* dm = Shared->DevMode())
        PushDevMode(*printer, *dm);
    if (name == PdfPrinterName)
        printer->setOutputFileName(Shared->FileName());
    else
        SetEngineJobOptions(*printer, Shared->JobOptions());
    return printer;
}

void TakePlatformPrinterSettings(TPrinter* Shared, QPrinter& Platform)
{
    const QString name = Platform.outputFormat() == QPrinter::PdfFormat ? PdfPrinterName : Platform.printerName();
    TDevMode settings = Shared->DevMode() ? *Shared->DevMode() : TDevMode();
    PullDevMode(Platform, QPrinterInfo::printerInfo(name), settings);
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
    explicit TOpenOnPdfPrinter(QPrintDialog* Dialog) : QObject(Dialog) { Dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show) {
            if (auto* list = Watched->findChild<QComboBox*>(QStringLiteral("printers")); list && list->count() > 0) {
                // The PDF entry ends the list, below the queues.
                const int last = list->count() - 1;
                if (QPrinterInfo::printerInfo(list->itemText(last)).isNull())
                    list->setCurrentIndex(last);
            }
            Watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

bool TKalPrinterSetup::Execute(QWidget* Parent)
{
    TPrinter* shared = SharedPrinter();
    const std::unique_ptr<QPrinter> platform = PassSettingsToPlatformPrinter(shared);
    QPrintDialog dialog(platform.get(), Parent);
    if (shared->PrinterName() == PdfPrinterName)
        new TOpenOnPdfPrinter(&dialog);
    const int result = RunDialog ? RunDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return false;
    TakePlatformPrinterSettings(shared, *platform);
    return true;
}

// How the device settings record and the device capabilities map onto a QPrinter: the print system
// in place of the driver's validation and capability queries. Internal to the printer.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/printing/Printer.h"

#include <QPageSize>
#include <QPrinter>

class QPrinterInfo;

// The device capabilities of a printer that is not printing, as its page layout gives them.
TDeviceCaps PrinterCaps(QPrinter& Printer);
// The page size of a platform paper code; invalid for a user size or an unknown code.
QPageSize PageSizeOfCode(int32_t Code);
void SetDevModePaper(TDevMode& DevMode, const QPageSize& Size);
int16_t DuplexCode(QPrinter::DuplexMode Mode);
// Sets the printer to the record's values.
void PushDevMode(QPrinter& Printer, const TDevMode& DevMode);
// Reads back what the printer took, correcting the record where it refused a value (Info: the
// printer's capabilities; null for the PDF printer).
void PullDevMode(QPrinter& Printer, const QPrinterInfo& Info, TDevMode& DevMode);

// The options of the print service's jobs that Qt's print engine of a queue keeps (its dialog's trays,
// media types and the like: name and value in turn); none for the PDF printer.
QStringList EngineJobOptions(QPrinter& Printer);
void SetEngineJobOptions(QPrinter& Printer, const QStringList& Options);

// The landscape rotation a queue's PPD text names: 270 for "*LandscapeOrientation: Minus90", else 90.
int32_t PpdLandscapeRotation(const QByteArray& PpdText);
// The PPD of a CUPS queue (under $CUPS_SERVERROOT, else /etc/cups); empty when there is none.
QByteArray ReadQueuePpd(const QString& Queue);

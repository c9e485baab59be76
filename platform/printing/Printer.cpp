#include "platform/printing/Printer.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

const char* const SInvalidPrinter = "Ausgewählter Drucker ist ungültig";
const char* const SPrinting = "Druckvorgang läuft";
const char* const SNotPrinting = "Drucker druckt momentan nicht";
const char* const SNoPdfFile = "Keine Ausgabedatei für den PDF-Drucker angegeben";

// The device capabilities of a printer that is not printing, as its page layout gives them.
TDeviceCaps PrinterCaps(QPrinter& Printer)
{
    TDeviceCaps Caps;
    const int Res = Printer.resolution() > 0 ? Printer.resolution() : 600;
    Caps.LogPixelsX = Caps.LogPixelsY = Res;
    const QPageLayout Layout = Printer.pageLayout();
    const QRect Full = Layout.fullRectPixels(Res);
    const QRect Paint = Printer.fullPage() ? Full : Layout.paintRectPixels(Res);
    Caps.PhysicalWidth = Full.width();
    Caps.PhysicalHeight = Full.height();
    Caps.HorzRes = Paint.width();
    Caps.VertRes = Paint.height();
    Caps.PhysicalOffsetX = Paint.left() - Full.left();
    Caps.PhysicalOffsetY = Paint.top() - Full.top();
    Caps.BitsPixel = 24;
    Caps.Technology = 2;
    return Caps;
}

} // namespace

TSystemPrinters EnumerateSystemPrinters()
{
    TSystemPrinters Result;
    for (const QPrinterInfo& Info : QPrinterInfo::availablePrinters()) {
        if (Info.isNull() || Info.printerName() == PdfPrinterName)
            continue;
        Result.Printers.append({Info.printerName(), true});
    }
    Result.DefaultName = QPrinterInfo::defaultPrinterName();
    return Result;
}

// ---------------------------------------------------------------- canvas

HDC TPrinterCanvas::Handle()
{
    return FPrinter->HandleDC();
}

// ---------------------------------------------------------------- printer

TPrinter::TPrinter() : TPrinter(EnumerateSystemPrinters) {}

TPrinter::TPrinter(TPrinterEnumerator Enumerator) : FEnumerator(std::move(Enumerator)) {}

TPrinter::~TPrinter()
{
    if (FJobDC && FQtPrinter)
        FQtPrinter->abort();
    FJobDC.reset();
    FInfoDC.reset();
}

void TPrinter::InvalidPrinter()
{
    throw EPrinter(QString::fromUtf8(SInvalidPrinter));
}

void TPrinter::EnsureList()
{
    if (FPrinters)
        return;
    FPrinters = std::make_unique<TStringList>();
    TSystemPrinters System = FEnumerator ? FEnumerator() : TSystemPrinters();
    for (const TSystemPrinter& P : System.Printers) {
        if (P.Name.isEmpty() || P.Name == PdfPrinterName)
            continue;
        FEntries.append(P);
        FPrinters->Add(P.Name);
    }
    // A machine without printers can still print: into a PDF file.
    FEntries.append({PdfPrinterName, true});
    FPrinters->Add(PdfPrinterName);
    FDefaultName = System.DefaultName;
}

TStrings* TPrinter::PrinterList()
{
    EnsureList();
    return FPrinters.get();
}

int32_t TPrinter::CurrentPrinterIndex()
{
    if (FPrinterIndex < 0)
        SetPrinterIndex(-1);
    return FPrinterIndex;
}

void TPrinter::SetPrinterIndex(int32_t Index)
{
    if (Printing())
        throw EPrinter(QString::fromUtf8(SPrinting));
    EnsureList();
    if (Index < 0) {
        Index = FPrinters->IndexOf(FDefaultName);
        if (Index < 0)
            Index = FPrinters->Count() - 1; // the PDF printer
    }
    if (Index >= FPrinters->Count())
        InvalidPrinter();
    if (Index != FPrinterIndex)
        FreeDevice();
    FPrinterIndex = Index;
}

QString TPrinter::PrinterName()
{
    const int32_t Index = CurrentPrinterIndex();
    return FPrinters->Get(Index);
}

bool TPrinter::HasDevMode()
{
    const int32_t Index = CurrentPrinterIndex();
    return Index >= 0 && Index < FEntries.size() && FEntries[Index].HasDevMode;
}

void TPrinter::FreeDevice()
{
    FInfoDC.reset();
    FQtPrinter.reset();
    FLogPixelsX = 0;
}

QPrinter* TPrinter::QtPrinter()
{
    if (FQtPrinter)
        return FQtPrinter.get();
    const int32_t Index = CurrentPrinterIndex();
    const QString Name = FPrinters->Get(Index);
    if (Name == PdfPrinterName) {
        FQtPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FQtPrinter->setOutputFormat(QPrinter::PdfFormat);
        // A PDF page has no unprintable margin: the canvas starts at the paper's corner.
        FQtPrinter->setFullPage(true);
        FQtPrinter->setPageSize(QPageSize(QPageSize::A4));
    } else {
        if (!FEntries[Index].HasDevMode)
            return nullptr;
        const QPrinterInfo Info = QPrinterInfo::printerInfo(Name);
        if (Info.isNull())
            return nullptr;
        FQtPrinter = std::make_unique<QPrinter>(Info, QPrinter::HighResolution);
        if (!FQtPrinter->isValid()) {
            FQtPrinter.reset();
            return nullptr;
        }
    }
    return FQtPrinter.get();
}

TPrinterCanvas* TPrinter::EnsureCanvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TPrinterCanvas>(this);
    return FCanvas.get();
}

void TPrinter::ApplyScaling(TDeviceContext* DC) const
{
    if (FCanvasScaling != cscMM10)
        return;
    DC->SetMapMode(MM_ANISOTROPIC);
    DC->SetWindowExt(254, 254);
    DC->SetViewportExt(DC->Caps().LogPixelsX, DC->Caps().LogPixelsY);
}

HDC TPrinter::HandleDC()
{
    if (FJobDC)
        return FJobDC.get();
    if (!FInfoDC) {
        QPrinter* Printer = QtPrinter();
        if (!Printer)
            InvalidPrinter();
        FInfoDC = std::make_unique<TDeviceContext>();
        FInfoDC->SetCaps(PrinterCaps(*Printer));
        ApplyScaling(FInfoDC.get());
    }
    FLogPixelsX = FInfoDC->Caps().LogPixelsX;
    return FInfoDC.get();
}

void TPrinter::BeginDoc()
{
    if (Printing())
        throw EPrinter(QString::fromUtf8(SPrinting));
    QPrinter* Printer = QtPrinter();
    if (!Printer)
        InvalidPrinter();
    if (Printer->outputFormat() == QPrinter::PdfFormat) {
        if (FFileName.isEmpty())
            throw EPrinter(QString::fromUtf8(SNoPdfFile));
        Printer->setOutputFileName(FFileName);
    }
    Printer->setDocName(FTitle);
    auto DC = std::make_unique<TDeviceContext>(static_cast<QPaintDevice*>(Printer));
    if (!DC->Painter())
        InvalidPrinter();
    if (Printer->fullPage()) {
        // The platform context reads the margins of the layout; a full page has none.
        TDeviceCaps Caps = DC->Caps();
        Caps.HorzRes = Caps.PhysicalWidth;
        Caps.VertRes = Caps.PhysicalHeight;
        Caps.PhysicalOffsetX = Caps.PhysicalOffsetY = 0;
        DC->SetCaps(Caps);
    }
    ApplyScaling(DC.get());
    FJobDC = std::move(DC);
    FLogPixelsX = FJobDC->Caps().LogPixelsX;
    FAborted = false;
    FPageNumber = 1;
}

void TPrinter::NewPage()
{
    if (!Printing())
        throw EPrinter(QString::fromUtf8(SNotPrinting));
    FQtPrinter->newPage();
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    if (!Printing())
        throw EPrinter(QString::fromUtf8(SNotPrinting));
    FJobDC.reset(); // ends the painter, which finishes the document
    FPageNumber = 0;
}

void TPrinter::Abort()
{
    if (!Printing())
        throw EPrinter(QString::fromUtf8(SNotPrinting));
    FQtPrinter->abort();
    FJobDC.reset();
    FAborted = true;
    FPageNumber = 0;
}

// ---------------------------------------------------------------- shared printer

TPrinter* SharedPrinter()
{
    // Never destroyed: a QPrinter must not outlive the application object in a static destructor.
    static TPrinter* const Printer = new TPrinter;
    return Printer;
}

bool SharedPrinterHasDevMode()
{
    return SharedPrinter()->HasDevMode();
}

bool SelectFirstNonFaxPrinter(TPrinter* Printer)
{
    const int32_t Count = Printer->PrinterList()->Count();
    for (int32_t I = 0; I < Count; ++I) {
        Printer->SetPrinterIndex(I);
        if (Printer->HasDevMode() && !Printer->PrinterName().toLower().contains(QStringLiteral("fax")))
            return true;
    }
    return false;
}

bool SelectFirstNonFaxPrinter()
{
    return SelectFirstNonFaxPrinter(SharedPrinter());
}

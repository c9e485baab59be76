// TPrinter: printer list and selection, device settings, device state and the print job. The page
// geometry and the driver lists are in PrinterPage.cpp.
#include "platform/printing/Printer.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PageInk.h"
#include "platform/gdiplus/PdfJpegSources.h"
#include "platform/printing/PdfCompaction.h"
#include "platform/printing/PrintService.h"
#include "platform/printing/PrinterSettings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const char* const SInvalidPrinter = "Ausgewählter Drucker ist ungültig";
const char* const SPrinting = "Druckvorgang läuft";
const char* const SNotPrinting = "Der Drucker druckt aktuell nicht";
const char* const SNoDevMode = "Operation auf ausgewähltem Drucker nicht verfügbar";
const char* const SIndexOutOfRange = "Druckerindex außerhalb des zulässigen Bereichs";
const char* const SNoPdfFile = "Keine Ausgabedatei für den PDF-Drucker angegeben";

// The job's options as Qt's print engine of the print service would send them.
TJobOptions JobOptionsOf(QPrinter& Printer)
{
    TJobOptions options;
    const auto add = [&options](const char* Name, const QByteArray& Value) { options.append({QByteArray(Name), Value}); };
    const QPageLayout layout = Printer.pageLayout();
    add("media", layout.pageSize().key().toUtf8());
    const int copies = Printer.copyCount();
    if (copies > 1)
        add("copies", QByteArray::number(copies));
    if (copies > 1 && Printer.collateCopies())
        add("Collate", "True");
    switch (Printer.duplex()) {
    case QPrinter::DuplexNone: add("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
        add("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide: add("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: add("sides", "two-sided-short-edge"); break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        add("landscape", QByteArray());
    const QStringList own = EngineJobOptions(Printer);
    for (qsizetype i = 0; i + 1 < own.size(); i += 2)
        options.append({own[i].toUtf8(), own[i + 1].toUtf8()});
    return options;
}

[[noreturn]] void Raise(const char* Message) { throw EPrinter(QString::fromUtf8(Message)); }

// A PDF file ends with "startxref", the offset of its cross-reference section (a table or a stream
// object) and "%%EOF"; the section must stand at that offset.
bool PdfFileWhole(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const qint64 tailSize = std::min<qint64>(size, 1024);
    if (tailSize < 16 || !file.seek(size - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize);
    const qsizetype startxref = tail.lastIndexOf("startxref");
    if (startxref < 0 || !tail.trimmed().endsWith("%%EOF"))
        return false;
    bool ok = false;
    const qint64 offset = tail.mid(startxref + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= size - tailSize + startxref || !file.seek(offset))
        return false;
    const QByteArray section = file.read(32);
    if (section.startsWith("xref"))
        return true;
    // A cross-reference stream: "<number> <generation> obj".
    const QList<QByteArray> words = section.simplified().split(' ');
    return words.size() >= 3 && words[2].startsWith("obj") && words[0].toLongLong(&ok) > 0 && ok;
}

// Qt's print engine builds each page in memory and compresses it at the page break through buffers of
// some hundred kilobytes, made and freed again for every page. The C library hands freed memory at the
// top of the heap back to the system at once, so every page faulted the same pages in again, which cost
// more than drawing the page. While a job runs, freed memory stays for the next page (the peak stays
// what the largest page needs); the end of the job gives it back.
void KeepFreedMemoryForPages(bool Keep)
{
#if defined(__GLIBC__)
    constexpr int DefaultThreshold = 128 * 1024;
    mallopt(M_TRIM_THRESHOLD, Keep ? 64 * 1024 * 1024 : DefaultThreshold);
    mallopt(M_MMAP_THRESHOLD, Keep ? 32 * 1024 * 1024 : DefaultThreshold);
    if (!Keep)
        malloc_trim(0);
#else
    (void)Keep;
#endif
}

// Hands the memory freed so far back to the system; the allocator's settings stay.
void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

TSystemPrinters EnumerateSystemPrinters() { return ReadServicePrinters(); }

// ---------------------------------------------------------------- canvas

int32_t TPrinterFont::Size() const
{
    return PixelsPerInch > 0 ? -int32_t(Round(double(Height) * 72 / PixelsPerInch)) : 0;
}

void TPrinterFont::SetSize(int32_t Points) { Height = -int32_t(Round(double(Points) * PixelsPerInch / 72)); }

TPrinterCanvas::TPrinterCanvas(TPrinter* Printer) : FPrinter(Printer) {}

TPrinterCanvas::~TPrinterCanvas() = default;

HDC TPrinterCanvas::Handle()
{
    if (FPrinter->Printing())
        FPrinter->PendingPageBreak();
    HDC dc = FPrinter->HandleDC();
    FPrinter->UpdateFont();
    const bool same = FGdiFont && dc->SelectedFont() == FGdiFont.get() &&
        FGdiFont->LogFont().lfHeight == FFont.Height && FaceNameOf(FGdiFont->LogFont()) == FFont.Name;
    if (!same) {
        LOGFONTW lf;
        lf.lfHeight = FFont.Height;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        SetFaceName(lf, FFont.Name);
        auto font = std::make_unique<TGdiFont>(lf);
        dc->Select(font.get());
        FGdiFont = std::move(font);
    }
    return dc;
}

// ---------------------------------------------------------------- construction

TPrinter::TPrinter() : TPrinter(EnumerateSystemPrinters) {}

TPrinter::TPrinter(TPrinterEnumerator Enumerator)
    : FEnumerator(std::move(Enumerator)), FBinNames(std::make_unique<TStringList>()),
      FMediaTypes(std::make_unique<TStringList>())
{
    // Selects the default printer and reads its driver lists.
    PrinterIndex();
}

TPrinter::~TPrinter()
{
    if (FJobDC && FQtPrinter)
        FQtPrinter->abort();
    if (FJobDC)
        EndPageInk(FJobDC->Painter());
    FJobDC.reset();
    // A job still open is given up: its spool file goes without reaching the print service.
    FSpool.reset();
    FPdfFile.reset();
    FInfoDC.reset();
}

void TPrinter::InvalidPrinter() { Raise(SInvalidPrinter); }

void TPrinter::CheckIdle() const
{
    if (Printing())
        Raise(SPrinting);
}

void TPrinter::CheckPrinting() const
{
    if (!Printing())
        Raise(SNotPrinting);
}

// ---------------------------------------------------------------- selection

void TPrinter::EnsureList()
{
    if (FPrinters)
        return;
    FPrinters = std::make_unique<TStringList>(true);
    const TSystemPrinters system = FEnumerator ? FEnumerator() : TSystemPrinters();
    const auto add = [this](const QString& Name, bool HasDevMode) {
        auto* device = new TPrinterDevice;
        device->Device = Name;
        FPrinters->AddObject(Name, device);
        FEntryHasDevMode.append(HasDevMode);
    };
    for (const TSystemPrinter& p : system.Printers)
        if (!p.Name.isEmpty() && p.Name != PdfPrinterName && FPrinters->IndexOf(p.Name) < 0)
            add(p.Name, p.HasDevMode);
    // A machine without printers can still print: into a PDF file.
    add(PdfPrinterName, true);
    FDefaultName = system.DefaultName;
}

TStrings* TPrinter::Printers()
{
    EnsureList();
    return FPrinters.get();
}

int32_t TPrinter::PrinterIndex()
{
    if (FPrinterIndex < 0)
        SelectDefaultPrinter();
    return FPrinterIndex;
}

void TPrinter::SetPrinterIndex(int32_t Index)
{
    CheckIdle();
    EnsureList();
    if (Index == -1) {
        SelectDefaultPrinter();
        return;
    }
    if (Index < 0 || Index >= FPrinters->Count())
        Raise(SIndexOutOfRange);
    const auto* device = static_cast<TPrinterDevice*>(FPrinters->Objects(Index));
    FPrinterIndex = Index;
    SetPrinter(device->Device, device->Driver, device->Port);
    UpdatePrinterInfo();
}

void TPrinter::SelectDefaultPrinter()
{
    EnsureList();
    int32_t index = FPrinters->IndexOf(FDefaultName);
    if (index < 0)
        for (int32_t i = 0; i < FPrinters->Count() && index < 0; ++i)
            if (FPrinters->Get(i).compare(FDefaultName, Qt::CaseInsensitive) == 0)
                index = i;
    // Without a default printer the PDF printer serves, so the program can always print.
    const bool instead = FDefaultName.isEmpty() || index < 0;
    if (instead)
        index = FPrinters->IndexOf(PdfPrinterName);
    SetPrinterIndex(index);
    FPdfInsteadOfDefault = instead;
}

void TPrinter::TakeSystemPrinters(const TSystemPrinters& System)
{
    if (Printing()) {
        QTimer::singleShot(500, QCoreApplication::instance(), [this, System] { TakeSystemPrinters(System); });
        return;
    }
    EnsureList();
    const QString current = FPrinterIndex >= 0 ? FPrinters->Get(FPrinterIndex) : QString();
    const bool pdfInstead = FPdfInsteadOfDefault;
    const std::unique_ptr<TStringList> old = std::move(FPrinters);
    old->SetOwnsObjects(false);
    const QList<bool> oldHasDevMode = FEntryHasDevMode;
    FEntryHasDevMode.clear();
    FPrinters = std::make_unique<TStringList>(true);
    const auto add = [this](const QString& Name, bool HasDevMode, TPrinterDevice* Device) {
        FPrinters->AddObject(Name, Device);
        FEntryHasDevMode.append(HasDevMode);
    };
    for (const TSystemPrinter& p : System.Printers)
        if (!p.Name.isEmpty() && p.Name != PdfPrinterName && FPrinters->IndexOf(p.Name) < 0) {
            auto* device = new TPrinterDevice;
            device->Device = p.Name;
            add(p.Name, p.HasDevMode, device);
        }
    // The entries the program added itself (the PDF printer, "Device an Port") stay, with their settings.
    for (int32_t i = 0; i < old->Count(); ++i) {
        const QString name = old->Get(i);
        auto* device = static_cast<TPrinterDevice*>(old->Objects(i));
        const bool own = name == PdfPrinterName || !device->Port.isEmpty();
        if (own && FPrinters->IndexOf(name) < 0)
            add(name, oldHasDevMode.value(i, true), device);
        else
            delete device;
    }
    FDefaultName = System.DefaultName;
    FPrinterIndex = FPrinters->IndexOf(current);
    if (FPrinterIndex < 0 || (pdfInstead && FPrinters->IndexOf(FDefaultName) >= 0))
        SelectDefaultPrinter();
    else
        FPdfInsteadOfDefault = pdfInstead;
    if (OnPrintersRead)
        OnPrintersRead(this);
}

void TPrinter::CheckQueue()
{
    if (PrinterName() != PdfPrinterName)
        CheckQueueTakesJobs(PrinterName());
}

QString TPrinter::PrinterName() { return FPrinters->Get(PrinterIndex()); }

void TPrinter::SetPrinterName(const QString& Name) { SetPrinterIndex(Printers()->IndexOf(Name)); }

bool TPrinter::PrinterFound(const QString& Name) { return Printers()->IndexOf(Name) >= 0; }

void TPrinter::SetPrinter(const QString& Device, const QString& Driver, const QString& Port,
                          std::optional<TDevMode> DevMode)
{
    CheckIdle();
    EnsureList();
    FreeDevice();
    int32_t index = -1;
    for (int32_t i = 0; i < FPrinters->Count() && index < 0; ++i) {
        const auto* d = static_cast<TPrinterDevice*>(FPrinters->Objects(i));
        if (d->Device == Device && (d->Port.isEmpty() || d->Port == Port))
            index = i;
    }
    if (index < 0) {
        auto* device = new TPrinterDevice;
        device->Device = Device;
        device->Driver = Driver;
        device->Port = Port;
        index = FPrinters->AddObject(Device + QStringLiteral(" an ") + Port, device);
        FEntryHasDevMode.append(true);
    }
    const bool changed = index != FPrinterIndex;
    FPrinterIndex = index;
    FPdfInsteadOfDefault = false;
    if (changed)
        FJobOptions.clear();
    if (DevMode)
        FDevMode = DevMode;
    else if (FEntryHasDevMode.value(index))
        FDevMode = DriverDefaults(Device);
    else
        FDevMode.reset();
    if (changed && !FPaperSizes.empty())
        UpdatePrinterInfo();
}

void TPrinter::GetPrinter(QString& Device, QString& Driver, QString& Port, std::optional<TDevMode>& DevMode)
{
    const auto* d = static_cast<TPrinterDevice*>(Printers()->Objects(PrinterIndex()));
    Device = d->Device;
    Driver = d->Driver;
    Port = d->Port;
    DevMode = FDevMode;
}

bool TPrinter::HasDevMode()
{
    PrinterIndex();
    return FDevMode.has_value();
}

const TDevMode* TPrinter::DevMode()
{
    PrinterIndex();
    return FDevMode ? &*FDevMode : nullptr;
}

TPrinterCapabilities TPrinter::Capabilities()
{
    TPrinterCapabilities result;
    if (const TDevMode* dm = DevMode()) {
        if (dm->dmFields & DM_ORIENTATION)
            result |= pcOrientation;
        if (dm->dmFields & DM_COPIES)
            result |= pcCopies;
        if (dm->dmFields & DM_COLLATE)
            result |= pcCollation;
    }
    return result;
}

QStringList TPrinter::Fonts() { return QFontDatabase::families(); }

TDevMode TPrinter::DriverDefaults(const QString& Name) const
{
    TDevMode dm;
    if (Name == PdfPrinterName)
        return dm;
    const QPrinterInfo info = QPrinterInfo::printerInfo(Name);
    if (info.isNull())
        return dm;
    SetDevModePaper(dm, info.defaultPageSize());
    dm.dmDuplex = DuplexCode(info.defaultDuplexMode());
    dm.dmColor = info.defaultColorMode() == QPrinter::GrayScale ? 1 : 2;
    return dm;
}

// ---------------------------------------------------------------- page setup

TDevMode& TPrinter::NeedDevMode()
{
    PrinterIndex();
    if (!FDevMode)
        Raise(SNoDevMode);
    return *FDevMode;
}

void TPrinter::ValidatedChange(const std::function<void(TDevMode&)>& Change)
{
    CheckIdle();
    TDevMode& dm = NeedDevMode();
    FreeDevice();
    Change(dm);
    ApplyDevMode();
}

void TPrinter::ApplyDevMode()
{
    if (!FDevMode)
        return;
    if (QPrinter* printer = QtPrinter()) {
        PushDevMode(*printer, *FDevMode);
        // The PDF printer is no queue: the print service is not asked for it.
        const QString name = PrinterName();
        PullDevMode(*printer, name == PdfPrinterName ? QPrinterInfo() : QPrinterInfo::printerInfo(name), *FDevMode);
        if (FInfoDC)
            FInfoDC.reset();
    }
    UpdateDeviceValues();
}

TPrinterOrientation TPrinter::Orientation() { return NeedDevMode().dmOrientation == 1 ? poPortrait : poLandscape; }

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    ValidatedChange([Value](TDevMode& dm) { dm.dmOrientation = Value == poPortrait ? 1 : 2; });
}

int32_t TPrinter::Copies() { return NeedDevMode().dmCopies; }

void TPrinter::SetCopies(int32_t Value)
{
    CheckIdle();
    TDevMode& dm = NeedDevMode();
    FreeDevice();
    dm.dmCopies = int16_t(Value);
}

int32_t TPrinter::PaperSize() { return NeedDevMode().dmPaperSize; }

void TPrinter::SetPaperSize(int32_t Value)
{
    ValidatedChange([Value](TDevMode& dm) {
        dm.dmPaperSize = int16_t(Value);
        if (const QPageSize size = PageSizeOfCode(Value); size.isValid()) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            dm.dmPaperWidth = int16_t(std::lround(mm.width() * 10));
            dm.dmPaperLength = int16_t(std::lround(mm.height() * 10));
        }
    });
}

int32_t TPrinter::PaperSource() { return NeedDevMode().dmDefaultSource; }

void TPrinter::SetPaperSource(int32_t Value)
{
    ValidatedChange([Value](TDevMode& dm) { dm.dmDefaultSource = int16_t(Value); });
}

int32_t TPrinter::MediaType() { return int32_t(NeedDevMode().dmMediaType); }

void TPrinter::SetMediaType(int32_t Value)
{
    ValidatedChange([Value](TDevMode& dm) {
        dm.dmMediaType = uint32_t(Value);
        dm.dmFields |= DM_MEDIATYPE;
    });
}

TPrinterDuplex TPrinter::Duplex()
{
    const TDevMode* dm = DevMode();
    if (!dm)
        return pdNoDuplex;
    return TPrinterDuplex(std::clamp<int>(dm->dmDuplex, 0, 3));
}

bool TPrinter::CanDuplex()
{
    if (!DevMode() || Printing())
        return false;
    const int16_t before = FDevMode->dmDuplex;
    if (before > 1)
        return true;
    bool result = false;
    for (const int16_t mode : {int16_t(2), int16_t(3)}) {
        ValidatedChange([mode](TDevMode& dm) { dm.dmDuplex = mode; });
        if (FDevMode->dmDuplex > 1) {
            result = true;
            break;
        }
    }
    if (FDevMode->dmDuplex != before)
        ValidatedChange([before](TDevMode& dm) { dm.dmDuplex = before; });
    return result;
}

// ---------------------------------------------------------------- device

void TPrinter::FreeDevice()
{
    if (Printing())
        return;
    FInfoDC.reset();
    FQtPrinter.reset();
    FState = psNoHandle;
}

QPrinter* TPrinter::QtPrinter()
{
    if (FQtPrinter)
        return FQtPrinter.get();
    const int32_t index = PrinterIndex();
    const QString name = FPrinters->Get(index);
    if (name == PdfPrinterName) {
        FQtPrinter = MakePdfPrinter();
        FQtPrinter->setResolution(600);
        // A PDF page has no unprintable margin: the canvas starts at the paper's corner.
        FQtPrinter->setFullPage(true);
    } else {
        if (!FDevMode)
            return nullptr;
        const auto* device = static_cast<TPrinterDevice*>(FPrinters->Objects(index));
        const QPrinterInfo info = QPrinterInfo::printerInfo(device->Device);
        if (info.isNull())
            return nullptr;
        FQtPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (!FQtPrinter->isValid()) {
            FQtPrinter.reset();
            return nullptr;
        }
    }
    if (FDevMode)
        PushDevMode(*FQtPrinter, *FDevMode);
    if (!FJobOptions.isEmpty())
        SetEngineJobOptions(*FQtPrinter, FJobOptions);
    return FQtPrinter.get();
}

TPrinterCanvas* TPrinter::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TPrinterCanvas>(this);
    return FCanvas.get();
}

HDC TPrinter::HandleDC()
{
    if (FJobDC)
        return FJobDC.get();
    if (!FInfoDC) {
        QPrinter* printer = QtPrinter();
        if (!printer)
            InvalidPrinter();
        FInfoDC = std::make_unique<TDeviceContext>();
        FInfoDC->SetCaps(PrinterCaps(*printer));
        ReadDeviceCaps(FInfoDC->Caps());
        SetupMapping(FInfoDC.get());
        FState = psHandleIC;
    }
    return FInfoDC.get();
}

// ---------------------------------------------------------------- job

void TPrinter::BeginDoc(const QString& Title, bool Duplex)
{
    SetTitle(Title);
    if (FDevMode) {
        if (Duplex) {
            ValidatedChange([](TDevMode& dm) { dm.dmDuplex = 2; });
            if (FDevMode->dmDuplex == 1)
                ValidatedChange([](TDevMode& dm) { dm.dmDuplex = 3; });
        } else if (FDevMode->dmDuplex > 1) {
            ValidatedChange([](TDevMode& dm) { dm.dmDuplex = 1; });
        }
    }
    BeginDoc();
}

void TPrinter::BeginDoc()
{
    CheckIdle();
    FJobNotice.clear();
    // A print service that is down or silent, a queue that is gone or refuses jobs is said before the first
    // label is drawn.
    CheckQueue();
    UpdateDeviceValues();
    QPrinter* printer = QtPrinter();
    if (!printer)
        InvalidPrinter();
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        if (FFileName.isEmpty())
            Raise(SNoPdfFile);
        // A file that cannot be written is refused before the first page.
        try {
            FPdfFile = std::make_unique<TFileWriter>(FFileName);
        } catch (const EFileWriteError& e) {
            throw EPrinter(e.Message());
        }
        printer->setOutputFileName(FPdfFile->TempFileName());
    } else {
        // The engine writes the job into a spool file of the printer's own (a name without ".pdf" keeps
        // the engine of the print service); EndDoc hands it over, Abort drops it.
        try {
            FSpool = std::make_unique<TFileWriter>(QDir::tempPath() + QStringLiteral("/tagora-druckauftrag"));
        } catch (const EFileWriteError& e) {
            throw EPrinter(e.Message());
        }
        printer->setOutputFileName(FSpool->TempFileName());
    }
    printer->setDocName(FTitle);
    ForgetPdfJpegSources();
    auto dc = std::make_unique<TDeviceContext>(static_cast<QPaintDevice*>(printer));
    if (!dc->Painter()) {
        FPdfFile.reset();
        FSpool.reset();
        InvalidPrinter();
    }
    dc->SetCaps(PrinterCaps(*printer));
    FInfoDC.reset();
    FJobDC = std::move(dc);
    BeginPageInk(FJobDC->Painter());
    FState = psHandleDC;
    FAborted = false;
    FPageNumber = 1;
    FPageIsEmpty = true;
    FWantNewPage = false;
    SetupMapping(FJobDC.get());
    UpdateFont();
    SetFontSize(Canvas()->Font().Size());
    PrintRect.Right = PageWidth() - MarginRight;
    PrintRect.Bottom = PageHeight() - MarginBottom;
    KeepFreedMemoryForPages(true);
}

void TPrinter::PendingPageBreak()
{
    if (FWantNewPage) {
        FWantNewPage = false;
        FQtPrinter->newPage();
        BeginPageInk(FJobDC->Painter());
    }
    FPageIsEmpty = false;
}

void TPrinter::NewPage(bool Allways)
{
    CheckPrinting();
    if (!FWantNewPage) {
        ++FPageNumber;
        FPageIsEmpty = true;
    }
    if (Allways) {
        FWantNewPage = false;
        FQtPrinter->newPage();
        BeginPageInk(FJobDC->Painter());
        SetupMapping(FJobDC.get());
    } else {
        FWantNewPage = true;
    }
}

void TPrinter::SetFontSize(int32_t FontSize)
{
    CheckPrinting();
    TPrinterFont& font = Canvas()->Font();
    if (FScaling != cscDot)
        font.Height = -FontSize * Scale() / 72;
    else
        font.SetSize(std::abs(FontSize));
}

void TPrinter::ChangeFont(const QString& FontName, int32_t FontSize)
{
    CheckPrinting();
    TPrinterFont& font = Canvas()->Font();
    font.Name = FontName;
    if (FScaling != cscDot && font.PixelsPerInch > 0)
        font.SetSize(std::abs(FontSize) * Scale() / font.PixelsPerInch);
    else
        font.SetSize(std::abs(FontSize));
}

int32_t TPrinter::GetFontHeight()
{
    CheckPrinting();
    return std::abs(Canvas()->Font().Height);
}

void TPrinter::UpdateFont()
{
    TPrinterFont& font = Canvas()->Font();
    if (FLogPixelsY > 0 && font.PixelsPerInch != FLogPixelsY) {
        const int32_t size = font.Size();
        font.PixelsPerInch = FLogPixelsY;
        font.SetSize(size);
    }
}

void TPrinter::EndDoc()
{
    CheckPrinting();
    if (FJobDC)
        EndPageInk(FJobDC->Painter());
    // Ending the painter finishes the document; after an abort it only releases the device.
    FJobDC.reset();
    std::unique_ptr<TFileWriter> pdf = std::move(FPdfFile);
    if (pdf && FQtPrinter)
        FQtPrinter->setOutputFileName(FFileName);
    std::unique_ptr<TFileWriter> spool = std::move(FSpool);
    std::exception_ptr failure;
    if (pdf && !FAborted) {
        try {
            FinishPdfFile(*pdf);
        } catch (const EFileWriteError& e) {
            failure = std::make_exception_ptr(EPrinter(e.Message()));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    pdf.reset();
    if (spool && !FAborted) {
        try {
            // The engine does not tell of a write that failed: a spool file it left short is no job.
            if (!PdfFileWhole(spool->TempFileName()))
                spool->FailShortWrite();
            FJobNotice = SubmitJob(PrinterName(), spool->TempFileName(), FTitle, JobOptionsOf(*FQtPrinter));
        } catch (const EFileWriteError& e) {
            failure = std::make_exception_ptr(EPrinter(e.Message()));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The spool file goes in any case: handed over, it is the service's copy that prints.
    spool.reset();
    ForgetPdfJpegSources();
    KeepFreedMemoryForPages(false);
    FState = psNoHandle;
    FAborted = false;
    FWantNewPage = false;
    FPageNumber = 0;
    if (failure)
        std::rethrow_exception(failure);
}

void TPrinter::FinishPdfFile(TFileWriter& Pdf)
{
    // The PDF engine does not tell of a write that failed (a full disk): a file it could not write whole
    // lacks its end, or its end points to where the file holds something else.
    if (!PdfFileWhole(Pdf.TempFileName()))
        Pdf.FailShortWrite();
    // The file is written again with compact page contents (taken as it is should it not be of the form
    // the pass knows). The memory the pages left goes back to the system first, so that the pass adds to
    // what the job holds at its end instead of to what it held at its peak; the job's allocator settings
    // stay through the pass, which makes and frees buffers page by page as the job did.
    ReturnFreedMemory();
    TFileWriter compact(FFileName);
    if (CompactPdfFile(Pdf.TempFileName(), compact)) {
        compact.Commit();
        Pdf.Cancel();
    } else {
        compact.Cancel();
        Pdf.Commit();
    }
}

void TPrinter::Abort()
{
    CheckPrinting();
    FQtPrinter->abort();
    FAborted = true;
    EndDoc();
}

void TPrinter::SetJobOptions(const QStringList& Value)
{
    CheckIdle();
    FJobOptions = Value;
    if (FQtPrinter)
        SetEngineJobOptions(*FQtPrinter, FJobOptions);
}

// ---------------------------------------------------------------- shared printer

namespace {

bool ReadInBackground = false;

} // namespace

void ReadSharedPrintersInBackground() { ReadInBackground = true; }

TPrinter* SharedPrinter()
{
    // Never destroyed: a QPrinter must not outlive the application object in a static destructor.
    static TPrinter* const printer = [] {
        if (!ReadInBackground)
            return new TPrinter;
        auto* shared = new TPrinter([] { return TSystemPrinters(); });
        // Left to end with the process should the service never answer; what it read reaches the printer
        // on the user interface's thread.
        std::thread([] {
            const TSystemPrinters system = ReadServicePrinters();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [system] { SharedPrinter()->TakeSystemPrinters(system); },
                Qt::QueuedConnection);
        }).detach();
        return shared;
    }();
    return printer;
}

std::unique_ptr<QPrinter> MakePdfPrinter()
{
    // Qt's printer asks the print service for its default printer as it is made, though it is to write a
    // file: it is made where the service cannot be reached.
    const TWithoutPrintService without;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

bool SharedPrinterHasDevMode() { return SharedPrinter()->HasDevMode(); }

bool SelectFirstNonFaxPrinter(TPrinter* Printer)
{
    const int32_t count = Printer->Printers()->Count();
    for (int32_t i = 0; i < count; ++i) {
        Printer->SetPrinterIndex(i);
        if (Printer->HasDevMode() && !Printer->PrinterName().toLower().contains(QStringLiteral("fax")))
            return true;
    }
    return false;
}

bool SelectFirstNonFaxPrinter() { return SelectFirstNonFaxPrinter(SharedPrinter()); }

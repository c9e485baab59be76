// The program's printer: the list of installed printers (the queues of CUPS, asked within bounds, plus the PDF
// printer "PDF-Datei" that is always there), the current printer with its device settings, the page
// geometry in the canvas units of Scaling, the driver's paper sizes, an information context for
// measuring and a print job over QPrinter with a deferred page break.
//
// Units: device pixels of the printer ("dots") and the scaled units of Scaling; sheet sizes and paper
// sizes in tenths of a millimetre. Every failure raises EPrinter with the German message the user sees.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/printing/PaperSizes.h"
#include "platform/rtl/Object.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class TStringList;
class TStrings;
class TPrinter;
class TFileWriter;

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
// The print service's queues, asked within its bounds: none when it cannot be reached or does not answer.
TSystemPrinters EnumerateSystemPrinters();

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };
enum TPrinterDuplex : uint8_t { pdNoDuplex, pdCanDuplex, pdDuplexVertical, pdDuplexHorizontal };
// Canvas units: device dots, thousandths of an inch, tenths or hundredths of a millimetre.
enum TCanvasScaling : uint8_t { cscDot, cscMil, cscMM10, cscMM100 };
enum TPrinterState : uint8_t { psNoHandle, psHandleIC, psHandleDC };
enum TPrinterCapability : uint8_t { pcCopies = 1, pcOrientation = 2, pcCollation = 4 };
Q_DECLARE_FLAGS(TPrinterCapabilities, TPrinterCapability)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPrinterCapabilities)

// Field bits of the device settings record: which values the record carries.
inline constexpr uint32_t DM_ORIENTATION = 0x00000001;
inline constexpr uint32_t DM_PAPERSIZE = 0x00000002;
inline constexpr uint32_t DM_PAPERLENGTH = 0x00000004;
inline constexpr uint32_t DM_PAPERWIDTH = 0x00000008;
inline constexpr uint32_t DM_SCALE = 0x00000010;
inline constexpr uint32_t DM_COPIES = 0x00000100;
inline constexpr uint32_t DM_DEFAULTSOURCE = 0x00000200;
inline constexpr uint32_t DM_PRINTQUALITY = 0x00000400;
inline constexpr uint32_t DM_COLOR = 0x00000800;
inline constexpr uint32_t DM_DUPLEX = 0x00001000;
inline constexpr uint32_t DM_COLLATE = 0x00008000;
inline constexpr uint32_t DM_MEDIATYPE = 0x02000000;

// Paper sources (bins) as stored in the settings record.
inline constexpr int16_t DMBIN_ONLYONE = 1;
inline constexpr int16_t DMBIN_MANUAL = 4;
inline constexpr int16_t DMBIN_AUTO = 7;

// The device settings record of the current printer. The printer owns its own copy; the print system
// validates it (ApplyDevMode) and writes back what it corrected.
struct TDevMode {
    uint32_t dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES |
        DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_COLLATE;
    int16_t dmOrientation = 1; // 1 portrait, 2 landscape
    int16_t dmPaperSize = DMPAPER_A4;
    int16_t dmPaperLength = 2970; // tenths of a millimetre, portrait
    int16_t dmPaperWidth = 2100;
    int16_t dmScale = 100;
    int16_t dmCopies = 1;
    int16_t dmDefaultSource = DMBIN_AUTO;
    int16_t dmPrintQuality = 600;
    int16_t dmColor = 2;  // 1 monochrome, 2 colour
    int16_t dmDuplex = 1; // 1 simplex, 2 vertical, 3 horizontal
    int16_t dmCollate = 0;
    uint32_t dmMediaType = 0;
};

// One entry of the printer list.
class TPrinterDevice : public TObject {
public:
    QString Driver;
    QString Device;
    QString Port;
};

// The printer's canvas: its handle is the running job's page while a job runs, otherwise the
// printer's information context. Taking the handle during a job is taken as drawing: a pending page
// break happens first and the page is no longer empty.
// The canvas font: a face and a height in the canvas's units for a resolution. A negative height is
// the em height; the size in points follows from the height and the resolution.
struct TPrinterFont {
    QString Name = QStringLiteral("Arial");
    int32_t Height = -13;
    int32_t PixelsPerInch = 96;
    int32_t Size() const;
    void SetSize(int32_t Points);
};

class TPrinterCanvas : public TObject {
public:
    explicit TPrinterCanvas(TPrinter* Printer);
    ~TPrinterCanvas() override;
    // Taking the handle brings the font to the printer's resolution and selects it.
    HDC Handle();
    TPrinter* Printer() const { return FPrinter; }
    TPrinterFont& Font() { return FFont; }

private:
    TPrinter* FPrinter;
    TPrinterFont FFont;
    std::unique_ptr<TGdiFont> FGdiFont; // the font as last selected into a device context
};

class TPrinter : public TObject {
public:
    TPrinter();
    // A printer over another list of system printers (tests, or a fixed set).
    explicit TPrinter(TPrinterEnumerator Enumerator);
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // ------------------------------------------------------------ selection
    // Names of the installed printers (objects: TPrinterDevice), read on first use; the PDF printer
    // is the last.
    TStrings* Printers();
    // Index of the current printer; the default printer is made current when none is yet.
    int32_t PrinterIndex();
    // Makes printer Index current (-1: the default printer) with the driver's default settings.
    // Raises "Druckerindex außerhalb des zulässigen Bereichs" outside the list, "Druckvorgang läuft"
    // during a job.
    void SetPrinterIndex(int32_t Index);
    QString PrinterName();
    // Absent names select the default printer.
    void SetPrinterName(const QString& Name);
    bool PrinterFound(const QString& Name);
    // Makes the entry of Device current (appending "Device an Port" when the list has none) and takes
    // DevMode as its settings; without DevMode the driver's defaults are loaded.
    void SetPrinter(const QString& Device, const QString& Driver, const QString& Port,
                    std::optional<TDevMode> DevMode = std::nullopt);
    void GetPrinter(QString& Device, QString& Driver, QString& Port, std::optional<TDevMode>& DevMode);
    // The default printer of the system; the PDF printer when the system has none or names one that
    // is not in the list.
    void SelectDefaultPrinter();
    // Takes a list of the system's printers read later (on a worker): the current printer stays, unless it
    // was the PDF printer only for want of the default printer, which is then made current. OnPrintersRead
    // follows. During a job the list waits for its end.
    void TakeSystemPrinters(const TSystemPrinters& System);
    // After TakeSystemPrinters.
    std::function<void(TPrinter*)> OnPrintersRead;
    // Raises EPrinter, naming the printer and the cause, when the current printer is a queue of the print
    // service that cannot take a job now; asked within bounds while the window keeps answering.
    void CheckQueue();
    // The current printer has device settings.
    bool HasDevMode();
    // The settings record; null without one.
    const TDevMode* DevMode();
    TPrinterCapabilities Capabilities();
    // Font families the printer can print (every installed font).
    QStringList Fonts();

    // ------------------------------------------------------------ page setup (needs a settings record)
    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation Value);
    int32_t Copies();
    void SetCopies(int32_t Value);
    int32_t PaperSize();
    void SetPaperSize(int32_t Value);
    int32_t PaperSource();
    void SetPaperSource(int32_t Value);
    int32_t MediaType();
    void SetMediaType(int32_t Value);
    TPrinterDuplex Duplex();
    bool CanDuplex();
    TSheetSize SheetSize();
    void SetSheetSize(TSheetSize Value);
    QString SheetSizeName();
    // Sets the paper to Width × Height (tenths of a millimetre): the driver's paper of exactly that
    // size, else a user size (code 256).
    void ChangePaperSize(int32_t Width, int32_t Height);
    void ChangePaperSize(const TPaperSize* Paper);
    // Sends the settings record to the print system, which corrects what the printer cannot do, and
    // re-reads the device values.
    void ApplyDevMode();

    // ------------------------------------------------------------ device
    int32_t XResolution() const { return FLogPixelsX; }
    int32_t YResolution() const { return FLogPixelsY; }
    int32_t BitsPerPixel() const { return FBitsPerPixel; }
    bool ColorDevice() const { return FBitsPerPixel > 1 || FNumColors > 2; }
    TPrinterCanvas* Canvas();
    TPrinterCanvas* EnsureCanvas() { return Canvas(); }
    // The device context of the running job, else the printer's information context (made on first
    // use). Raises "Ausgewählter Drucker ist ungültig" when the printer cannot be reached.
    HDC HandleDC();
    TPrinterState State() const { return FState; }
    // The QPrinter of the current printer with the settings applied (made on first use); null when
    // the printer cannot be reached.
    QPrinter* QtPrinter();

    // ------------------------------------------------------------ page geometry
    TCanvasScaling Scaling() const { return FScaling; }
    // Ignored during a job; the margins stay physically where they are.
    void SetScaling(TCanvasScaling Value);
    TCanvasScaling CanvasScaling() const { return FScaling; }
    void SetCanvasScaling(TCanvasScaling Value) { SetScaling(Value); }
    // Units per inch of the scaling: 1, 1000, 254 or 2540.
    int32_t Scale() const;

    // ------------------------------------------------------------ canvas font (only during a job)
    // With scaling the font height is FontSize points in canvas units, else the size is FontSize.
    void SetFontSize(int32_t FontSize);
    void ChangeFont(const QString& FontName, int32_t FontSize);
    // The absolute height of the canvas font in canvas units.
    int32_t GetFontHeight();
    // Keeps the font's point size and sets its resolution to the printer's vertical one.
    void UpdateFont();
    double DotValX(double Value) const;
    double DotValY(double Value) const;
    int32_t ScaledValX(int32_t Dots) const;
    int32_t ScaledValY(int32_t Dots) const;
    int32_t PosXInPx(double MM) const;
    int32_t PosYInPx(double MM) const;

    int32_t PhysWidth() const { return FPhysWidth; }
    int32_t PhysHeight() const { return FPhysHeight; }
    int32_t PhysOffsetX() const { return FPhysOffsetX; }
    int32_t PhysOffsetY() const { return FPhysOffsetY; }
    int32_t SheetWidth() const { return FSheetWidth; }
    int32_t SheetHeight() const { return FSheetHeight; }
    int32_t PhysOffsetLeft() const { return FPhysOffsetLeft; }
    int32_t PhysOffsetTop() const { return FPhysOffsetTop; }
    int32_t PhysOffsetRight() const { return FPhysOffsetRight; }
    int32_t PhysOffsetBottom() const { return FPhysOffsetBottom; }
    int32_t LogOffsetLeft() const { return FLogOffsetLeft; }
    int32_t LogOffsetTop() const { return FLogOffsetTop; }
    int32_t LogOffsetRight() const { return FLogOffsetRight; }
    int32_t LogOffsetBottom() const { return FLogOffsetBottom; }
    TRect PrintableRect() const { return FPrintableRect; }

    int32_t PageWidth() const { return ScaledValX(FPhysWidth); }
    int32_t PageHeight() const { return ScaledValY(FPhysHeight); }
    int32_t MinMarginLeft() const { return ScaledValX(FPhysOffsetX); }
    int32_t MinMarginTop() const { return ScaledValY(FPhysOffsetY); }
    int32_t MinMarginRight() const { return ScaledValX(FPhysWidth - FHorzRes - FPhysOffsetX); }
    int32_t MinMarginBottom() const { return ScaledValY(FPhysHeight - FVertRes - FPhysOffsetY); }

    int32_t MarginLeft = 0;
    int32_t MarginTop = 0;
    int32_t MarginRight = 0;
    int32_t MarginBottom = 0;
    TRect PrintRect;
    void SetPrintBounds(int32_t Links, int32_t Oben, int32_t Rechts, int32_t Unten);
    // Margins in millimetres.
    void SetPrintBounds(double Links, double Oben, double Rechts, double Unten);
    int32_t PrintLeft() const { return PrintRect.Left; }
    int32_t PrintTop() const { return PrintRect.Top; }
    int32_t PrintRight() const { return PrintRect.Right; }
    int32_t PrintBottom() const { return PrintRect.Bottom; }
    void SetPrintLeft(int32_t Value);
    void SetPrintTop(int32_t Value);
    void SetPrintRight(int32_t Value);
    void SetPrintBottom(int32_t Value);
    int32_t PrintWidth() const { return PrintRect.Right - PrintRect.Left; }
    int32_t PrintHeight() const { return PrintRect.Bottom - PrintRect.Top; }
    int32_t PrintCenter() const { return (PrintRect.Left + PrintRect.Right) / 2; }

    // ------------------------------------------------------------ driver lists
    // Sorted by paper code; the printer owns the records.
    const std::vector<std::unique_ptr<TPaperSize>>& PaperSizes() const { return FPaperSizes; }
    TStringList* BinNames() const { return FBinNames.get(); }
    TStringList* MediaTypes() const { return FMediaTypes.get(); }
    // The driver's landscape rotation: 90 or 270, 0 when it gives none.
    int32_t DCOrientation() const { return FDCOrientation; }
    const TPaperSize* FindPaperSize(int32_t Code) const;
    const TPaperSize* FindPaperSize(int32_t Width, int32_t Height) const;
    bool SheetSizeAvailable(TSheetSize Size) const;
    // Clears Strings and adds the driver's paper names (objects: the records); NurDINFormate leaves out
    // the sizes that are no DIN sheet.
    void FillPaperSizes(TStrings* Strings, bool NurDINFormate) const;
    void UpdatePrinterInfo();
    void UpdateDeviceValues();

    // ------------------------------------------------------------ job
    // The file the PDF printer writes. The job writes a temporary file beside it, which replaces the
    // old file only when the document has ended whole: a job that fails or is aborted leaves the old file.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    // BeginDoc opens the first page; raises when the job cannot start.
    void BeginDoc();
    // With Duplex both sides are printed (long edge first, short edge when the printer refuses it).
    void BeginDoc(const QString& Title, bool Duplex);
    // Counts the next page. Allways breaks the device page at once; otherwise the break waits for
    // the next drawing, so two calls without drawing in between count one page and a job ended right
    // after it emits no empty page.
    void NewPage(bool Allways);
    // Ends the job. The PDF printer's file is checked to be whole and replaces the old one only then;
    // otherwise EPrinter names the file and the cause, and the old file stays as it was. A job for a queue
    // of the print service is handed to it only now, whole; EPrinter names the printer and the cause when
    // the service does not take it.
    void EndDoc();
    // Gives the job up: nothing of it reaches the print service, and the PDF printer keeps its old file.
    void Abort();
    // What the user is to be told of the last job though it was taken (a stopped queue holds it); empty
    // otherwise.
    QString JobNotice() const { return FJobNotice; }
    // The print service's options for the jobs of the current printer (trays, media types, resolution as
    // Qt's print dialog sets them: name and value in turn); a change of printer clears them.
    QStringList JobOptions() const { return FJobOptions; }
    void SetJobOptions(const QStringList& Value);
    bool Printing() const { return FJobDC != nullptr; }
    bool Aborted() const { return FAborted; }
    bool PageIsEmpty() const { return FPageIsEmpty; }
    bool WantNewPage() const { return FWantNewPage; }
    int32_t PageNumber() const { return FPageNumber; }

    // Resolution in dots per inch of the current printer; 300 until the device was first read.
    int32_t FLogPixelsX = 300;
    int32_t FLogPixelsY = 300;

private:
    friend class TPrinterCanvas;
    void EnsureList();
    void FreeDevice();
    void SetupMapping(TDeviceContext* DC) const;
    void CheckIdle() const;
    void CheckPrinting() const;
    TDevMode& NeedDevMode();
    void ValidatedChange(const std::function<void(TDevMode&)>& Change);
    void PendingPageBreak();
    // Replaces the PDF printer's file by the one the job wrote, compacted, once it is whole.
    void FinishPdfFile(TFileWriter& Pdf);
    void ReadDeviceCaps(const TDeviceCaps& Caps);
    void RecomputeOffsets();
    TDevMode DriverDefaults(const QString& Name) const;
    [[noreturn]] static void InvalidPrinter();

    TPrinterEnumerator FEnumerator;
    std::unique_ptr<TStringList> FPrinters;
    std::vector<std::unique_ptr<TPrinterDevice>> FDevices;
    QList<bool> FEntryHasDevMode;
    QString FDefaultName;
    int32_t FPrinterIndex = -1;
    // The PDF printer is current because the default printer was not (yet) known.
    bool FPdfInsteadOfDefault = false;
    std::optional<TDevMode> FDevMode;
    std::unique_ptr<QPrinter> FQtPrinter;
    std::unique_ptr<TDeviceContext> FInfoDC;
    std::unique_ptr<TDeviceContext> FJobDC;
    // The PDF printer's file while a job writes it.
    std::unique_ptr<TFileWriter> FPdfFile;
    // The job of a print service's queue while it is written, handed over at its end.
    std::unique_ptr<TFileWriter> FSpool;
    QString FJobNotice;
    QStringList FJobOptions;
    std::unique_ptr<TPrinterCanvas> FCanvas;
    TPrinterState FState = psNoHandle;
    TCanvasScaling FScaling = cscDot;
    QString FFileName;
    QString FTitle;
    bool FAborted = false;
    bool FPageIsEmpty = false;
    bool FWantNewPage = false;
    int32_t FPageNumber = 0;

    int32_t FBitsPerPixel = 24;
    int32_t FNumColors = 1 << 24;
    int32_t FPhysWidth = 0;
    int32_t FPhysHeight = 0;
    int32_t FHorzRes = 0;
    int32_t FVertRes = 0;
    int32_t FPhysOffsetX = 0;
    int32_t FPhysOffsetY = 0;
    int32_t FSheetWidth = 0;
    int32_t FSheetHeight = 0;
    int32_t FPhysOffsetLeft = 0;
    int32_t FPhysOffsetTop = 0;
    int32_t FPhysOffsetRight = 0;
    int32_t FPhysOffsetBottom = 0;
    int32_t FLogOffsetLeft = 0;
    int32_t FLogOffsetTop = 0;
    int32_t FLogOffsetRight = 0;
    int32_t FLogOffsetBottom = 0;
    TRect FPrintableRect;
    std::vector<std::unique_ptr<TPaperSize>> FPaperSizes;
    std::unique_ptr<TStringList> FBinNames;
    std::unique_ptr<TStringList> FMediaTypes;
    int32_t FDCOrientation = 0;
};

// The window and viewport extents of the page mapping for a scale (units per inch) and a resolution
// (dots per inch) along one axis, each pair halved together while either exceeds 32767.
TSize MappingExtents(int32_t Scale, int32_t Resolution);

// The program-wide printer, made on first use; never freed by callers.
TPrinter* SharedPrinter();
// Called before the shared printer is made: it starts with the PDF printer alone and reads the system's
// printers on a worker, taking them in (TakeSystemPrinters) on the user interface's thread when they arrive.
// The program's start never waits for the print service.
void ReadSharedPrintersInBackground();
// A QPrinter that writes a PDF file, made without asking the print service.
std::unique_ptr<QPrinter> MakePdfPrinter();
// The shared printer's current printer has device settings.
bool SharedPrinterHasDevMode();
// Makes the first printer current that has device settings and whose name does not contain "fax".
bool SelectFirstNonFaxPrinter();
bool SelectFirstNonFaxPrinter(TPrinter* Printer);

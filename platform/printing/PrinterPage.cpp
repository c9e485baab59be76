// TPrinter: the page side of the printer, the canvas units, margins and print rectangle, the physical
// page with its unprintable strips, the page mapping, the driver's lists and the DIN sheet sizes.
#include "platform/printing/Printer.h"

#include "platform/printing/PrinterSettings.h"
#include "platform/rtl/Lists.h"

#include <QFile>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {

// The papers the PDF printer offers.
const QPageSize::PageSizeId PdfPapers[] = {
    QPageSize::A2,     QPageSize::A3,         QPageSize::A4,         QPageSize::A5,         QPageSize::A6,
    QPageSize::B4,     QPageSize::B5,         QPageSize::Letter,     QPageSize::Legal,      QPageSize::Executive,
    QPageSize::Ledger, QPageSize::EnvelopeDL, QPageSize::EnvelopeC5, QPageSize::EnvelopeC6,
};

int32_t RoundDiv(double Value) { return int32_t(std::lround(Value)); }

} // namespace

// Both extents cover ten inches: cx of the result is the logical (window) extent, cy the device
// (viewport) extent. They are halved together until both fit a signed 16-bit value, which keeps
// their ratio apart from an odd unit lost in the division. 2540 units at 4800 dpi start as 25400
// to 48000 and end as 12700 to 24000.
TSize MappingExtents(int32_t Scale, int32_t Resolution)
{
    int32_t window = Scale * 10;
    int32_t viewport = Resolution * 10;
    while (window > 32767 || viewport > 32767) {
        window /= 2;
        viewport /= 2;
    }
    return TSize(window, viewport);
}

// ---------------------------------------------------------------- units

int32_t TPrinter::Scale() const
{
    // Logical units per inch. The default of 1 stands for cscDot, for which the conversions below
    // skip the scale altogether.
    switch (FScaling) {
    case cscMil: return 1000;
    case cscMM10: return 254;
    case cscMM100: return 2540;
    default: return 1;
    }
}

// From logical units to device dots, left unrounded for the caller: 127 units of cscMM10 at 600
// dpi are 127 * 600 / 254 = 300 dots.
double TPrinter::DotValX(double Value) const { return FScaling != cscDot ? Value * FLogPixelsX / Scale() : Value; }

double TPrinter::DotValY(double Value) const { return FScaling != cscDot ? Value * FLogPixelsY / Scale() : Value; }

int32_t TPrinter::ScaledValX(int32_t Dots) const
{
    // The product is formed in 64 bits because a million dots times 2540 already exceeds 32. The
    // division truncates, and without a positive resolution the dots come back unchanged.
    return FScaling != cscDot && FLogPixelsX > 0 ? int32_t(int64_t(Dots) * Scale() / FLogPixelsX) : Dots;
}

int32_t TPrinter::ScaledValY(int32_t Dots) const
{
    return FScaling != cscDot && FLogPixelsY > 0 ? int32_t(int64_t(Dots) * Scale() / FLogPixelsY) : Dots;
}

// Gives device dots whatever the scaling is: 10 mm at 600 dpi are 236.2, rounded to 236.
int32_t TPrinter::PosXInPx(double MM) const { return RoundDiv(MM * (FLogPixelsX / 25.4)); }

int32_t TPrinter::PosYInPx(double MM) const { return RoundDiv(MM * (FLogPixelsY / 25.4)); }

void TPrinter::SetScaling(TCanvasScaling Value)
{
    // The units must not change under a running job.
    if (Printing() || Value == FScaling)
        return;
    // The margins stay where they are on the paper.
    const int32_t left = RoundDiv(DotValX(MarginLeft));
    const int32_t top = RoundDiv(DotValY(MarginTop));
    const int32_t right = RoundDiv(DotValX(MarginRight));
    const int32_t bottom = RoundDiv(DotValY(MarginBottom));
    // The margins had to be turned into dots before this line, since DotValX and DotValY use the
    // scale in force. A left margin of 100 in cscMM10 at 600 dpi is 236 dots and comes back as 236
    // * 2540 / 600 = 999 in cscMM100.
    FScaling = Value;
    RecomputeOffsets();
    if (FInfoDC)
        SetupMapping(FInfoDC.get());
    // The integer arguments select the overload that takes logical units, not the one for
    // millimetres.
    SetPrintBounds(ScaledValX(left), ScaledValY(top), ScaledValX(right), ScaledValY(bottom));
}

// ---------------------------------------------------------------- margins

void TPrinter::SetPrintBounds(int32_t Links, int32_t Oben, int32_t Rechts, int32_t Unten)
{
    // Refreshing comes first: it recomputes the right and bottom edges from the old margins, which
    // the assignments below then replace. Rechts and Unten are distances from the far edges of the
    // page, not positions.
    UpdateDeviceValues();
    MarginLeft = Links;
    PrintRect.Left = Links;
    MarginTop = Oben;
    PrintRect.Top = Oben;
    MarginRight = Rechts;
    PrintRect.Right = PageWidth() - Rechts;
    MarginBottom = Unten;
    PrintRect.Bottom = PageHeight() - Unten;
}

void TPrinter::SetPrintBounds(double Links, double Oben, double Rechts, double Unten)
{
    // The argument type decides the unit: 10 is taken as ten units, while 10.0 is converted as ten
    // millimetres.
    SetPrintBounds(PosXInPx(Links), PosYInPx(Oben), PosXInPx(Rechts), PosYInPx(Unten));
}

void TPrinter::SetPrintLeft(int32_t Value)
{
    PrintRect.Left = Value;
    MarginLeft = Value;
}

void TPrinter::SetPrintTop(int32_t Value)
{
    PrintRect.Top = Value;
    MarginTop = Value;
}

void TPrinter::SetPrintRight(int32_t Value)
{
    // Unlike the third argument of SetPrintBounds, Value is a position counted from the left. The
    // margin is derived from it because ReadDeviceCaps rebuilds the edge from the margin whenever
    // the page is read again.
    PrintRect.Right = Value;
    MarginRight = PageWidth() - Value;
}

void TPrinter::SetPrintBottom(int32_t Value)
{
    PrintRect.Bottom = Value;
    MarginBottom = PageHeight() - Value;
}

// ---------------------------------------------------------------- device values

void TPrinter::ReadDeviceCaps(const TDeviceCaps& Caps)
{
    // The fallback keeps the divisions by the resolution below, and those in RecomputeOffsets,
    // away from zero.
    FLogPixelsX = Caps.LogPixelsX > 0 ? Caps.LogPixelsX : 300;
    FLogPixelsY = Caps.LogPixelsY > 0 ? Caps.LogPixelsY : 300;
    FPhysWidth = Caps.PhysicalWidth;
    FPhysHeight = Caps.PhysicalHeight;
    FHorzRes = Caps.HorzRes;
    FVertRes = Caps.VertRes;
    FPhysOffsetX = Caps.PhysicalOffsetX;
    FPhysOffsetY = Caps.PhysicalOffsetY;
    // The sheet is kept in tenths of a millimetre: 4961 dots at 600 dpi give 4961 / 600 * 254 =
    // 2100.
    FSheetWidth = RoundDiv(double(FPhysWidth) / FLogPixelsX * 254);
    FSheetHeight = RoundDiv(double(FPhysHeight) / FLogPixelsY * 254);
    FPhysOffsetLeft = FPhysOffsetX;
    // The far strip is what the near strip and the printable width leave over: 4961 - 100 - 4761 =
    // 100 dots.
    FPhysOffsetRight = FPhysWidth - FPhysOffsetX - FHorzRes;
    FPhysOffsetTop = FPhysOffsetY;
    FPhysOffsetBottom = FPhysHeight - FPhysOffsetY - FVertRes;
    // A landscape page turned by 270 degrees lies the other way round on the sheet, so its top and
    // bottom strips change places. This has to precede RecomputeOffsets, which converts them.
    if (FDevMode && FDevMode->dmOrientation == 2 && FDCOrientation == 270)
        std::swap(FPhysOffsetTop, FPhysOffsetBottom);
    RecomputeOffsets();
    // The margins are what persists when the page changes; the far edges are counted back from the
    // new page size. Left and top do not depend on it and stay.
    PrintRect.Right = PageWidth() - MarginRight;
    PrintRect.Bottom = PageHeight() - MarginBottom;
}

void TPrinter::RecomputeOffsets()
{
    // Rounds where ScaledValX truncates: 99 dots at 600 dpi are 41.9 units of cscMM10, so 42 here
    // and 41 there.
    const auto logical = [this](int32_t Dots, int32_t Resolution) {
        return RoundDiv(double(Dots) / Resolution * Scale());
    };
    if (FScaling == cscDot) {
        FLogOffsetLeft = FPhysOffsetLeft;
        FLogOffsetTop = FPhysOffsetTop;
        FLogOffsetRight = FPhysOffsetRight;
        FLogOffsetBottom = FPhysOffsetBottom;
    } else {
        FLogOffsetLeft = logical(FPhysOffsetLeft, FLogPixelsX);
        FLogOffsetTop = logical(FPhysOffsetTop, FLogPixelsY);
        FLogOffsetRight = logical(FPhysOffsetRight, FLogPixelsX);
        FLogOffsetBottom = logical(FPhysOffsetBottom, FLogPixelsY);
    }
    FPrintableRect =
        TRect(FLogOffsetLeft, FLogOffsetTop, FSheetWidth - FLogOffsetRight, FSheetHeight - FLogOffsetBottom);
}

// Takes the values from the first source at hand: the running job's device context, then the
// printer itself, then the paper in the settings record. Without a record and a job everything
// stays as it was.
void TPrinter::UpdateDeviceValues()
{
    if (FJobDC) {
        ReadDeviceCaps(FJobDC->Caps());
        return;
    }
    if (QPrinter* printer = FDevMode ? QtPrinter() : nullptr) {
        ReadDeviceCaps(PrinterCaps(*printer));
        // The information context needs its mapping renewed after ReadDeviceCaps, because
        // SetupMapping works from the resolution and strips just stored.
        if (FInfoDC) {
            FInfoDC->SetCaps(PrinterCaps(*printer));
            SetupMapping(FInfoDC.get());
        }
        return;
    }
    if (!FDevMode)
        return;
    // A printer that cannot be reached: the paper of its settings, printable to the edges.
    TDeviceCaps caps;
    // The resolution last known is handed back in, so a positive one survives ReadDeviceCaps.
    caps.LogPixelsX = FLogPixelsX;
    caps.LogPixelsY = FLogPixelsY;
    int32_t width = FDevMode->dmPaperWidth;
    int32_t length = FDevMode->dmPaperLength;
    // The record holds the paper unturned with the orientation beside it. A4 in landscape becomes
    // 2970 tenths of a millimetre wide, which is 7016 dots at 600 dpi.
    if (FDevMode->dmOrientation == 2)
        std::swap(width, length);
    caps.PhysicalWidth = caps.HorzRes = RoundDiv(width / 254.0 * FLogPixelsX);
    caps.PhysicalHeight = caps.VertRes = RoundDiv(length / 254.0 * FLogPixelsY);
    caps.PhysicalOffsetX = caps.PhysicalOffsetY = 0;
    ReadDeviceCaps(caps);
}

void TPrinter::SetupMapping(TDeviceContext* DC) const
{
    // The mode comes before the extents, which the fixed mapping modes ignore. The anisotropic one
    // lets each axis have its own ratio, as needed when the two resolutions differ.
    DC->SetMapMode(MM_ANISOTROPIC);
    if (FScaling == cscDot) {
        DC->SetWindowExt(100, 100);
        DC->SetViewportExt(100, 100);
    } else {
        const TSize x = MappingExtents(Scale(), FLogPixelsX);
        const TSize y = MappingExtents(Scale(), FLogPixelsY);
        // Each TSize pairs window and viewport of one axis, so the calls take the cx of both and
        // then the cy of both.
        DC->SetWindowExt(x.cx, y.cx);
        DC->SetViewportExt(x.cy, y.cy);
    }
    // Logical (0, 0) is the corner of the paper, not of its printable area.
    DC->SetViewportOrg(-FPhysOffsetLeft, -FPhysOffsetTop);
}

// ---------------------------------------------------------------- driver lists

void TPrinter::UpdatePrinterInfo()
{
    // Destroys the entries that FindPaperSize and FillPaperSizes hand out as plain pointers; lists
    // filled earlier must be filled again after this call.
    FPaperSizes.clear();
    FBinNames->Clear();
    const bool pdf = PrinterName() == PdfPrinterName;
    const QPrinterInfo info = pdf ? QPrinterInfo() : QPrinterInfo::printerInfo(PrinterName());
    const bool reachable = pdf || !info.isNull();
    // 0 marks a printer that cannot be reached. The value must be set before UpdateDeviceValues at
    // the end, where ReadDeviceCaps decides by it whether to swap the strips.
    FDCOrientation = !reachable ? 0 : pdf ? 90 : PpdLandscapeRotation(ReadQueuePpd(PrinterName()));
    // The object slot carries the bin code as a number; it points to nothing and must not be
    // dereferenced or deleted.
    if (reachable)
        FBinNames->AddObject(QStringLiteral("Automatische Auswahl"), reinterpret_cast<TObject*>(intptr_t(DMBIN_AUTO)));

    QList<QPageSize> sizes;
    if (pdf)
        for (const QPageSize::PageSizeId id : PdfPapers)
            sizes.append(QPageSize(id));
    else if (reachable)
        sizes = info.supportedPageSizes();
    for (const QPageSize& size : sizes) {
        auto paper = std::make_unique<TPaperSize>();
        const int code = size.windowsId();
        // Sizes without a platform code share DMPAPER_USER, so a search by that code yields just
        // the first of them.
        paper->psPaperSize = uint16_t(code > 0 ? code : DMPAPER_USER);
        paper->psPaperName = size.name().left(64);
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Tenths of a millimetre, the unit of the settings record and of FindSheetSize: 210 mm is
        // stored as 2100.
        paper->psPaperWidth = RoundDiv(mm.width() * 10);
        paper->psPaperLength = RoundDiv(mm.height() * 10);
        paper->psSheetSize = FindSheetSize(paper->psPaperWidth, paper->psPaperLength);
        FPaperSizes.push_back(std::move(paper));
    }
    // Stability matters because codes repeat: papers sharing one keep the order in which the print
    // system named them.
    std::stable_sort(FPaperSizes.begin(), FPaperSizes.end(),
                     [](const auto& A, const auto& B) { return A->psPaperSize < B->psPaperSize; });
    // The print system reports no media types: the list keeps what it held.

    const bool colour = pdf || (reachable && info.supportedColorModes().contains(QPrinter::Color));
    FBitsPerPixel = colour ? 24 : 1;
    FNumColors = colour ? (1 << 24) : 2;
    UpdateDeviceValues();
}

const TPaperSize* TPrinter::FindPaperSize(int32_t Code) const
{
    for (const auto& paper : FPaperSizes)
        if (paper->psPaperSize == Code)
            return paper.get();
    return nullptr;
}

// Compares exactly and without turning: 2100 by 2970 finds an entry stored that way, 2970 by 2100
// does not.
const TPaperSize* TPrinter::FindPaperSize(int32_t Width, int32_t Height) const
{
    for (const auto& paper : FPaperSizes)
        if (paper->psPaperWidth == Width && paper->psPaperLength == Height)
            return paper.get();
    return nullptr;
}

bool TPrinter::SheetSizeAvailable(TSheetSize Size) const
{
    return std::any_of(FPaperSizes.begin(), FPaperSizes.end(),
                       [Size](const auto& Paper) { return Paper->psSheetSize == Size; });
}

void TPrinter::FillPaperSizes(TStrings* Strings, bool NurDINFormate) const
{
    // The strings borrow the entries, which stay owned by FPaperSizes.
    Strings->Clear();
    for (const auto& paper : FPaperSizes)
        if (!NurDINFormate || paper->psSheetSize != ssUnknown)
            Strings->AddObject(paper->psPaperName, paper.get());
}

// ---------------------------------------------------------------- sheet sizes

TSheetSize TPrinter::SheetSize()
{
    const TDevMode& dm = NeedDevMode();
    // The paper code decides where it names one of these four sheets; for other codes the
    // measurements do.
    switch (dm.dmPaperSize) {
    case DMPAPER_A3: return ssDIN_A3;
    case DMPAPER_A4: return ssDIN_A4;
    case DMPAPER_A5: return ssDIN_A5;
    case DMPAPER_A2: return ssDIN_A2;
    default: return FindSheetSize(dm.dmPaperWidth, dm.dmPaperLength);
    }
}

void TPrinter::SetSheetSize(TSheetSize Value)
{
    const TSheetSizeInfo& info = SheetSizeInfo(Value);
    // Relies on the enumeration keeping the sheets from A5 to A2 in one unbroken run; these are
    // set by paper code, the others by their measurements.
    if (Value >= ssDIN_A5 && Value <= ssDIN_A2)
        SetPaperSize(info.PaperCode);
    else
        ChangePaperSize(info.Width, info.Height);
}

QString TPrinter::SheetSizeName() { return SheetSizeText(SheetSize()); }

void TPrinter::ChangePaperSize(int32_t Width, int32_t Height)
{
    // Width and Height are tenths of a millimetre and must fit 16 bits, so at most 3276.7 mm. If
    // no listed paper matches, the code becomes DMPAPER_USER and the measurements alone describe
    // the sheet.
    const TPaperSize* found = FindPaperSize(Width, Height);
    ValidatedChange([found, Width, Height](TDevMode& dm) {
        dm.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
        dm.dmPaperSize = int16_t(found ? found->psPaperSize : DMPAPER_USER);
        dm.dmPaperLength = int16_t(Height);
        dm.dmPaperWidth = int16_t(Width);
    });
}

void TPrinter::ChangePaperSize(const TPaperSize* Paper)
{
    if (!Paper)
        return;
    // A recognised sheet takes the standard values of its kind, another paper its own
    // measurements.
    if (Paper->psSheetSize != ssUnknown)
        SetSheetSize(Paper->psSheetSize);
    else
        ChangePaperSize(Paper->psPaperWidth, Paper->psPaperLength);
}

// ---------------------------------------------------------------- queue descriptions

int32_t PpdLandscapeRotation(const QByteArray& PpdText)
{
    for (const QByteArray& line : PpdText.split('\n')) {
        const QByteArray l = line.trimmed();
        // The first such line decides. Trimming also removes the carriage return of files with
        // Windows line ends.
        if (!l.startsWith("*LandscapeOrientation:"))
            continue;
        return l.mid(int(qstrlen("*LandscapeOrientation:"))).trimmed() == "Minus90" ? 270 : 90;
    }
    return 90;
}

QByteArray ReadQueuePpd(const QString& Queue)
{
    // The name becomes part of a file name, so a slash would lead to another directory;
    // "queue/instance" is turned away too. The empty text then makes PpdLandscapeRotation answer
    // 90.
    if (Queue.isEmpty() || Queue.contains(QLatin1Char('/')))
        return {};
    const QByteArray root = qgetenv("CUPS_SERVERROOT");
    const QString dir = root.isEmpty() ? QStringLiteral("/etc/cups") : QString::fromLocal8Bit(root);
    QFile file(dir + QStringLiteral("/ppd/") + Queue + QStringLiteral(".ppd"));
    // A PPD is a few hundred kilobytes at most; more is no PPD of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024)
        return {};
    return file.readAll();
}

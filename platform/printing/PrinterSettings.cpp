/*
 * Carries print settings between a TDevMode record and a QPrinter, and works out device
 * capabilities from the printer's page layout. PushDevMode writes the record into the printer and
 * PullDevMode reads back what the printer holds, so a push followed by a pull leaves the accepted
 * values in the record. Both translate paper, duplex and source codes on the way. The record
 * states paper in tenths of a millimetre, with the orientation in a field of its own. The print
 * engine's job options bypass the record and are read and written directly.
 */
#include "platform/printing/PrinterSettings.h"

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {

// Paper sources in the order of QPrinter::PaperSource with their platform bin codes.
const int16_t SourceCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15};

// The enumeration value is the index into the table, so the table's order must follow Qt's. Values
// outside it become DMBIN_AUTO.
int16_t SourceCode(QPrinter::PaperSource Source)
{
    const int i = int(Source);
    return i >= 0 && i < int(std::size(SourceCodes)) ? SourceCodes[i] : DMBIN_AUTO;
}

QPrinter::PaperSource SourceOfCode(int16_t Code)
{
    // The reverse search; a code not in the table selects the automatic source.
    for (int i = 0; i < int(std::size(SourceCodes)); ++i)
        if (SourceCodes[i] == Code)
            return QPrinter::PaperSource(i);
    return QPrinter::Auto;
}

// Where Qt's print engine of the print service keeps its jobs' options: a key of its own beside the public ones.
constexpr auto PPK_CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

QStringList EngineJobOptions(QPrinter& Printer)
{
    // The key belongs to the engine of the print service. With other output formats a different
    // engine is at work, so the list is empty and the setter does nothing.
    if (Printer.outputFormat() != QPrinter::NativeFormat)
        return {};
    return Printer.printEngine()->property(PPK_CupsOptions).toStringList();
}

void SetEngineJobOptions(QPrinter& Printer, const QStringList& Options)
{
    if (Printer.outputFormat() == QPrinter::NativeFormat)
        Printer.printEngine()->setProperty(PPK_CupsOptions, Options);
}

TDeviceCaps PrinterCaps(QPrinter& Printer)
{
    TDeviceCaps caps;
    // Keeps a usable resolution where the printer reports none.
    const int res = Printer.resolution() > 0 ? Printer.resolution() : 600;
    caps.LogPixelsX = caps.LogPixelsY = res;
    // From millimetres: the pixel rectangles of the page layout go through whole points and miss
    // A4 by a fifth of a millimetre.
    const QPageLayout layout = Printer.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = Printer.fullPage() ? full : layout.paintRect(QPageLayout::Millimeter);
    const auto dots = [res](double MM) { return int(std::lround(MM * res / 25.4)); };
    caps.PhysicalWidth = dots(full.width());
    caps.PhysicalHeight = dots(full.height());
    caps.PhysicalOffsetX = dots(paint.left() - full.left());
    caps.PhysicalOffsetY = dots(paint.top() - full.top());
    // The far edge is rounded as a position and the offset then subtracted, so that offset and
    // extent add up to the rounded edge. With 210 mm at 600 dpi and margins of 4.23 mm this is
    // 4861 - 100 = 4761 dots.
    caps.HorzRes = dots(paint.right() - full.left()) - caps.PhysicalOffsetX;
    caps.VertRes = dots(paint.bottom() - full.top()) - caps.PhysicalOffsetY;
    caps.BitsPixel = Printer.colorMode() == QPrinter::GrayScale ? 1 : 24;
    caps.Technology = 2;
    return caps;
}

QPageSize PageSizeOfCode(int32_t Code)
{
    if (Code <= 0 || Code == DMPAPER_USER)
        return {};
    const QPageSize::PageSizeId id = QPageSize::id(Code);
    // Qt answers Custom for a code it does not know; an invalid size tells the caller to use the
    // measurements instead.
    if (id == QPageSize::Custom)
        return {};
    return QPageSize(id);
}

void SetDevModePaper(TDevMode& DevMode, const QPageSize& Size)
{
    // An invalid size leaves the record's paper as it was.
    if (!Size.isValid())
        return;
    const int code = Size.windowsId();
    DevMode.dmPaperSize = int16_t(code > 0 ? code : DMPAPER_USER);
    const QSizeF mm = Size.size(QPageSize::Millimeter);
    DevMode.dmPaperWidth = int16_t(std::lround(mm.width() * 10));
    DevMode.dmPaperLength = int16_t(std::lround(mm.height() * 10));
}

int16_t DuplexCode(QPrinter::DuplexMode Mode)
{
    switch (Mode) {
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide: return 2;
    case QPrinter::DuplexShortSide: return 3;
    default: return 1;
    }
}

void PushDevMode(QPrinter& Printer, const TDevMode& DevMode)
{
    // The paper code takes precedence over the measurements, which count when the code names no
    // size. If neither gives one, the printer keeps its paper.
    QPageSize size = PageSizeOfCode(DevMode.dmPaperSize);
    if (!size.isValid() && DevMode.dmPaperWidth > 0 && DevMode.dmPaperLength > 0)
        size = QPageSize(QSizeF(DevMode.dmPaperWidth / 10.0, DevMode.dmPaperLength / 10.0), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    if (size.isValid())
        Printer.setPageSize(size);
    Printer.setPageOrientation(DevMode.dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A record with zero or negative copies still prints one.
    Printer.setCopyCount(std::max<int>(1, DevMode.dmCopies));
    Printer.setDuplex(DevMode.dmDuplex == 2       ? QPrinter::DuplexLongSide
                          : DevMode.dmDuplex == 3 ? QPrinter::DuplexShortSide
                                                  : QPrinter::DuplexNone);
    Printer.setColorMode(DevMode.dmColor == 1 ? QPrinter::GrayScale : QPrinter::Color);
    Printer.setCollateCopies(DevMode.dmCollate != 0);
    Printer.setPaperSource(SourceOfCode(DevMode.dmDefaultSource));
}

void PullDevMode(QPrinter& Printer, const QPrinterInfo& Info, TDevMode& DevMode)
{
    const QPageLayout layout = Printer.pageLayout();
    DevMode.dmOrientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    SetDevModePaper(DevMode, layout.pageSize());
    DevMode.dmCopies = int16_t(std::max(1, Printer.copyCount()));
    // A printer that cannot print both sides falls back to one side.
    QPrinter::DuplexMode duplex = Printer.duplex();
    // A null Info counts as no duplex support. The printer is reset along with the record so that
    // the two do not disagree.
    if (duplex != QPrinter::DuplexNone && (Info.isNull() || !Info.supportedDuplexModes().contains(duplex))) {
        duplex = QPrinter::DuplexNone;
        Printer.setDuplex(duplex);
    }
    DevMode.dmDuplex = DuplexCode(duplex);
    DevMode.dmColor = Printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
    DevMode.dmCollate = Printer.collateCopies() ? 1 : 0;
    DevMode.dmPrintQuality = int16_t(Printer.resolution());
    DevMode.dmDefaultSource = SourceCode(Printer.paperSource());
}

// The open dialog on a folder of 10,000 layouts (target: the window's thread stopped well under a second,
// the tiles of the rows in sight there, 300 MB or less at the peak). Each run shows the folder in a fresh
// dialog: the listing beside the window's thread, the entries, the tiles in sight and their previews,
// until the preview worker is idle. Counted: the files listed, the tiles made, the previews made, how
// long the call and the longest single stretch of the window's thread took, and the peak memory; a run
// without tiles stops with an error.
//
// The second row scrolls a dialog through 10,000 layouts with stored thumbnails, written by the program's
// own writer, page by page to the end and back to the top, waiting at each page until every tile in sight
// is drawn (target: the previews kept within their bound, TCreateBitmap::MaxKeptBytes, so that the peak
// stays within that bound plus 150 MB over the memory before the dialog; every tile in sight drawn). It
// fails when a page stays undrawn, when it drew nothing, or when the peak exceeds that.
#include "BenchMain.h"
#include "PeakMemory.h"
#include "app/layoutfile/LayoutDatei.h"
#include "app/opendialog/DlgOpenFile.h"
#include "app/opendialog/KalScrollBox.h"
#include "app/opendialog/OpenFileLists.h"
#include "document/fields/Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/ProgOptionen.h"
#include "platform/printing/Printer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

constexpr int LayoutCount = 10000;

// The folder of empty layout files, made once for the program.
const QTemporaryDir& LayoutFolder()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < LayoutCount; ++i) {
            QFile f(made->filePath(QStringLiteral("Layout %1.tgl").arg(i, 5, 10, QLatin1Char('0'))));
            if (!f.open(QIODevice::WriteOnly))
                break;
        }
        return made;
    }();
    return *dir;
}

int MadePreviews()
{
    int n = 0;
    for (int32_t i = 0; i < VisibleFiles()->Count(); ++i)
        n += VisibleFiles()->GetItem(i)->ImageState() != bfisUnknown;
    return n;
}

void BM_OpenDialogOnTenThousandLayouts(benchmark::State& State)
{
    const QString folder = LayoutFolder().path();
    TProgOptionen options;
    GlobalOptionen = &options;
    int64_t files = 0, tiles = 0, previews = 0;
    double windowMs = 0, longestMs = 0;
    ResetPeakResident();
    for (auto _ : State) {
        TDlgOpenFile dlg;
        dlg.resize(900, 600);
        dlg.show();
        QApplication::processEvents();
        QElapsedTimer window;
        window.start();
        dlg.ShowDirectory(folder);
        windowMs = double(window.nsecsElapsed()) / 1e6;
        while (dlg.Listing()) {
            // The longest the window's thread was busy at once: the entries and tiles made when the
            // listing arrives.
            QElapsedTimer busy;
            busy.start();
            QApplication::processEvents();
            longestMs = std::max(longestMs, double(busy.nsecsElapsed()) / 1e6);
            QThread::msleep(1);
        }
        // Until the worker has made the previews in sight and waits.
        while (CreateBitmap()->QueueCount() > VisibleFiles()->Count() - int32_t(dlg.Frames().size()))
            QThread::msleep(1);
        QApplication::processEvents();
        files = VisibleFiles()->Count();
        tiles = int64_t(dlg.Frames().size());
        previews = MadePreviews();
        dlg.hide();
        CreateBitmap()->Clear();
    }
    GlobalOptionen = nullptr;
    if (tiles == 0 || files != LayoutCount)
        State.SkipWithError("the dialog showed no tiles or not every layout");
    State.counters["files"] = double(files);
    State.counters["tiles"] = double(tiles);
    State.counters["previews"] = double(previews);
    State.counters["window_ms"] = windowMs;
    State.counters["longest_ms"] = longestMs;
    State.counters["peak_MB"] = double(StatusBytes("VmHWM:")) / (1 << 20);
}
BENCHMARK(BM_OpenDialogOnTenThousandLayouts)->Unit(benchmark::kMillisecond)->Iterations(3);

// A layout of one label of 70 × 37 mm as the program writes it, with its thumbnail.
QByteArray LabelWithThumbnail()
{
    TEtikettenBlatt blatt;
    TFelder felder{nullptr};
    GlobalFelderHook = [&felder] { return &felder; };
    QByteArray bytes;
    {
        TTGALayout layout;
        blatt.SetEtikettenTyp(etRechteck2);
        blatt.Etikett1()->SetBreite(700);
        blatt.Etikett1()->SetHoehe(370);
        layout.SetEtikettenBlatt(&blatt);
        layout.SetEtikett(true);
        bytes = WriteLayoutBytes(&layout, &felder, [&layout](TMyGraphics* g) { PaintLayoutThumbnail(&layout, g); });
    }
    felder.ClearList();
    GlobalFelderHook = nullptr;
    return bytes;
}

// 10,000 copies of that layout, made once for the program.
const QTemporaryDir& LayoutsWithThumbnails()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = std::make_unique<QTemporaryDir>();
        const QByteArray bytes = LabelWithThumbnail();
        for (int i = 0; i < LayoutCount && !bytes.isEmpty(); ++i) {
            QFile f(made->filePath(QStringLiteral("Etikett %1.tgl").arg(i)));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                break;
        }
        return made;
    }();
    return *dir;
}

void BM_OpenDialogScrolledThroughTenThousandPreviews(benchmark::State& State)
{
    const QString folder = LayoutsWithThumbnails().path();
    LayoutPreviewHandler = ReadLayoutThumbnail;
    TProgOptionen options;
    GlobalOptionen = &options;
    int64_t files = 0, pages = 0, drawnTiles = 0, undrawnPages = 0, keptMax = 0;
    const int64_t before = StatusBytes("VmRSS:");
    ResetPeakResident();
    for (auto _ : State) {
        TDlgOpenFile dlg;
        dlg.resize(900, 600);
        dlg.show();
        QApplication::processEvents();
        dlg.ShowDirectory(folder);
        while (dlg.Listing()) {
            QApplication::processEvents();
            QThread::msleep(1);
        }
        files = VisibleFiles()->Count();
        QScrollBar* bar = dlg.SBDateien->verticalScrollBar();
        const auto page = [&](int Value) {
            bar->setValue(Value);
            QApplication::processEvents();
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                QApplication::processEvents();
                int64_t drawn = 0;
                bool all = true;
                for (TFraOpenFile* tile : dlg.Frames()) {
                    const TBFIImageState state = tile->FileInfo()->ImageState();
                    drawn += state == bfisCreated;
                    all = all && state != bfisUnknown;
                }
                if (all) {
                    drawnTiles += drawn;
                    break;
                }
                if (waited.elapsed() > 30000) {
                    ++undrawnPages;
                    break;
                }
                QThread::msleep(1);
            }
            ++pages;
            keptMax = std::max(keptMax, CreateBitmap()->KeptBytes());
        };
        const int step = std::max(bar->pageStep(), 1);
        for (int value = 0; value < bar->maximum(); value += step)
            page(value);
        page(bar->maximum());
        for (int value = bar->maximum(); value > 0; value -= step)
            page(value);
        page(0);
        dlg.hide();
        CreateBitmap()->Clear();
    }
    GlobalOptionen = nullptr;
    const int64_t peak = StatusBytes("VmHWM:");
    const int64_t bound = CreateBitmap()->MaxKeptBytes + (int64_t(150) << 20);
    if (files != LayoutCount || drawnTiles == 0)
        State.SkipWithError("the dialog drew no preview or did not list every layout");
    else if (undrawnPages > 0)
        State.SkipWithError("tiles in sight stayed without their previews");
    else if (peak - before > bound)
        State.SkipWithError("the previews took more memory than their bound");
    State.counters["files"] = double(files);
    State.counters["pages"] = double(pages);
    State.counters["drawn_tiles"] = double(drawnTiles);
    State.counters["kept_MB"] = double(keptMax) / (1 << 20);
    State.counters["peak_over_start_MB"] = double(peak - before) / (1 << 20);
    State.counters["peak_MB"] = double(peak) / (1 << 20);
}
BENCHMARK(BM_OpenDialogScrolledThroughTenThousandPreviews)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets, .Before = [] {
                                          static QTemporaryDir sheets;
                                          InitEtikettenModul({sheets.path(), sheets.path(), sheets.path(),
                                                              sheets.path()});
                                          SharedPrinter()->SetScaling(cscMM10);
                                          (void)LayoutsWithThumbnails();
                                      }});
}

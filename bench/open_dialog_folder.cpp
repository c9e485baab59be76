// The open dialog on a folder of 10,000 layouts (target: the window's thread stopped well under a second,
// the tiles of the rows in sight there, 300 MB or less at the peak). Each run shows the folder in a fresh
// dialog: the listing beside the window's thread, the entries, the tiles in sight and their previews,
// until the preview worker is idle. Counted: the files listed, the tiles made, the previews made, how
// long the call and the longest single stretch of the window's thread took, and the peak memory; a run
// without tiles stops with an error.
#include "BenchMain.h"
#include "PeakMemory.h"
#include "app/opendialog/DlgOpenFile.h"
#include "app/opendialog/OpenFileLists.h"
#include "foundation/settings/ProgOptionen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

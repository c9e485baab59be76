// Opening a folder of 2,000 pictures in "Grafiken zuordnen:": listing the files, marking those in use and
// making the previews in view, which is what happens before the dialog answers again (the target is at
// most one second). The remaining previews follow from the timer and are timed apart, per picture.
#include "BenchMain.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// A folder of Count photographs of 640 × 480 pixels, made once.
const QString& PictureFolder(int Count)
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        QImage image(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        const QString first = dir.filePath(QStringLiteral("bild0000.jpg"));
        image.save(first, "JPG", 85);
        for (int i = 1; i < Count; ++i)
            QFile::copy(first, dir.filePath(QStringLiteral("bild%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

void OpenFolderOf2000Pictures(benchmark::State& State)
{
    const QString& folder = PictureFolder(2000);
    TGraphicFont font;
    TDlgGraphicsFontChars dlg;
    dlg.resize(945, 653);
    dlg.show();
    dlg.ShowFont(&font);
    for (auto _ : State) {
        dlg.FillFileList(folder);
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.SCGraphicFiles->count());
        State.PauseTiming();
        dlg.StopLoading();
        State.ResumeTiming();
    }
    State.counters["files"] = double(dlg.SCGraphicFiles->count());
}
BENCHMARK(OpenFolderOf2000Pictures)->Unit(benchmark::kMillisecond);

void PreviewOfOnePhotograph(benchmark::State& State)
{
    const QString file = PictureFolder(2000) + QStringLiteral("/bild0001.jpg");
    for (auto _ : State)
        benchmark::DoNotOptimize(GraphicFontFilePreview(file).constBits());
}
BENCHMARK(PreviewOfOnePhotograph)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

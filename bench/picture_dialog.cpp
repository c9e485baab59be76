// The picture dialog on a 4000 × 3000 photo with two effects. Opening a run to its first painted
// preview (the final picture): target 400 ms or less. A parameter change to the repainted final
// picture: target 250 ms or less. A repaint without change: target 20 ms or less.
#include "BenchMain.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/BildEffekte.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "pictures/ui/EffektFrames.h"
#include "pictures/ui/DragablePanelGroups.h"
#include "ui/controls/buttons/ZoomTrackBar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

// A photo-like picture: gradients with some noise, stored as JPEG data.
QByteArray Photo()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255 / 4000 + (x * y) % 17) & 0xFF, (y * 255 / 3000) & 0xFF, ((x + y) / 30) & 0xFF);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

struct TScene {
    TImageInfos Picture;
    TDlgBildQuelle Dialog;

    TScene()
    {
        Picture.SetMemImage(Photo());
        Picture.AddEffekt(bft_Helligkeit);
        Picture.AddEffekt(bft_Inverse);
        Dialog.show();
    }
    // The preview as it shows, on white.
    QImage Paint()
    {
        QImage target(Dialog.PBBild->size(), QImage::Format_ARGB32);
        target.fill(Qt::white);
        Dialog.PBBild->render(&target);
        return target;
    }
};

// Made before the benchmarks run and freed before the application ends.
std::unique_ptr<TScene> TheScene;
TScene& Scene() { return *TheScene; }

void BM_OpenToFirstPreview(benchmark::State& State)
{
    TScene& s = Scene();
    QImage shown;
    for (auto _ : State) {
        s.Dialog.Begin(&s.Picture, false);
        shown = s.Paint();
        State.PauseTiming();
        s.Dialog.Finish(mrNo);
        State.ResumeTiming();
    }
    CountInk(State, shown);
}
BENCHMARK(BM_OpenToFirstPreview)->Unit(benchmark::kMillisecond);

void BM_ParameterChange(benchmark::State& State)
{
    TScene& s = Scene();
    s.Dialog.Begin(&s.Picture, false);
    s.Dialog.SetShowImage(TDlgBildQuelle::siAusgabe);
    s.Paint();
    auto* frame = static_cast<TFraBFEffekt*>(s.Dialog.DPGEffekte->GetPanel(1)->Client());
    auto* slider = frame->findChild<TZoomTrackBar*>(QStringLiteral("TBHelligkeit"));
    int value = 10;
    QImage shown;
    for (auto _ : State) {
        value = value == 10 ? 20 : 10;
        slider->SetPosition(value);
        shown = s.Paint();
    }
    CountInk(State, shown);
    s.Dialog.Finish(mrNo);
}
BENCHMARK(BM_ParameterChange)->Unit(benchmark::kMillisecond);

void BM_RepaintWithoutChange(benchmark::State& State)
{
    TScene& s = Scene();
    s.Dialog.Begin(&s.Picture, false);
    s.Dialog.SetShowImage(TDlgBildQuelle::siEffekt);
    QImage shown = s.Paint();
    for (auto _ : State)
        shown = s.Paint();
    CountInk(State, shown);
    s.Dialog.Finish(mrNo);
}
BENCHMARK(BM_RepaintWithoutChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         {.App = TBenchApp::Widgets,
                          .Before = [] { TheScene = std::make_unique<TScene>(); },
                          .After = [] { TheScene.reset(); }});
}

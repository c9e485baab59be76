// The fill dialog "Füllung bearbeiten:". Its first opening: the form with every page made, then a run
// begun on a fill with stars (working copies, page loaders). Target: 300 ms or less. Every later
// opening of the kept form: a run begun and ended. Target: 100 ms or less. A control change to the
// repainted preview, for every pattern kind with a page: the value written into the working pattern
// and the preview (942 × 242 pixels) painted. Target: 50 ms or less.
#include "BenchMain.h"
#include "fills/Fuellungen.h"
#include "fills/patterns/PatternStar.h"
#include "fills/ui/FuellungDlg.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/buttons/MyTabCtrls.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

std::unique_ptr<TFillInfo> StarFill()
{
    auto fill = std::make_unique<TFillInfo>(bfVert, 0xFF0000FF, 0xFF00FFFF, true, frtReadFirst);
    const TPatternStar stars;
    fill->SetPattern(&stars);
    return fill;
}

void BM_FirstOpening(benchmark::State& State)
{
    auto fill = StarFill();
    for (auto _ : State) {
        TDlgFuellung dlg;
        dlg.Begin(fill.get(), nullptr);
        dlg.Finish(mrCancel);
    }
    TDlgFuellung dlg;
    dlg.Begin(fill.get(), nullptr);
    CountWidgetInk(State, &dlg);
    dlg.Finish(mrCancel);
}

void BM_LaterOpening(benchmark::State& State)
{
    auto fill = StarFill();
    TDlgFuellung dlg;
    for (auto _ : State) {
        dlg.Begin(fill.get(), nullptr);
        dlg.Finish(mrCancel);
    }
    dlg.Begin(fill.get(), nullptr);
    CountWidgetInk(State, &dlg);
    dlg.Finish(mrCancel);
}

void BM_ChangeToPreview(benchmark::State& State)
{
    const auto type = TPatternType(State.range(0));
    auto fill = StarFill();
    TDlgFuellung dlg;
    dlg.Begin(fill.get(), nullptr);
    dlg.ShowPatternPage(type);
    // The first value input of the page, changed as the user changes it.
    TFloatInput* input = nullptr;
    for (QWidget* w : dlg.PatternPage(type)->findChildren<QWidget*>())
        if (!input)
            input = dynamic_cast<TFloatInput*>(w);
    QImage canvas(942, 242, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    double value = 1;
    for (auto _ : State) {
        if (input) {
            value = value > 5 ? 1 : value + 1;
            input->SetValue(value);
            input->DoChangeValue();
        }
        QPainter p(&canvas);
        dlg.PaintPreview(p, canvas.rect());
    }
    CountInk(State, canvas);
    dlg.Finish(mrCancel);
}

} // namespace

BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LaterOpening)->Unit(benchmark::kMillisecond);
// The raster engine hands gradient spans to worker threads: the CPU time of all threads counts.
BENCHMARK(BM_ChangeToPreview)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->ArgName("kind")
    ->DenseRange(ptFlower, ptTexturen);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

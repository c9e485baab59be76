// Painting patterns over a whole A4 label region at 300 dpi: a star pattern of 5 mm elements (about
// 2,500 stars) with each star's own fill and outline, the same stars as one area under an element
// gradient, and scattering 200 Christmas stars. Targets: 250 ms, 300 ms and 20 ms.
// The paints count the CPU time of every thread of the process (the raster engine fills large areas
// with helper threads): on a machine busy with other work that figure, not the wall time, is the
// paint's own cost.
#include "BenchMain.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternXmasStar.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

namespace {

// A4 in tenths of a millimetre, and its pixels at 300 dpi.
const TGPRectF A4{0, 0, 2100, 2970};
constexpr float PixelsPerUnit = 300.0f / 254.0f;

void PaintA4(benchmark::State& State, TFillInfo& Info, QImage::Format Format = QImage::Format_ARGB32)
{
    QImage img(int(A4.Width * PixelsPerUnit + 1), int(A4.Height * PixelsPerUnit + 1), Format);
    // The canvas exists before: its first fill, which maps its memory, is not the pattern's cost.
    img.fill(Qt::white);
    for (auto _ : State) {
        State.PauseTiming();
        img.fill(Qt::white);
        State.ResumeTiming();
        TMyGraphics g(&img, false, true);
        g.ScaleTransform(PixelsPerUnit, PixelsPerUnit);
        Info.Fill(&g, A4, false);
        benchmark::DoNotOptimize(img.constBits());
    }
    CountInk(State, img);
}

// Stars in the element fill's colours in turn, with their outlines.
void PaintStars(benchmark::State& State, QImage::Format Format)
{
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    TPatternStar star;
    star.SetRadius(25);
    star.Fill()->SetFillType(pftMultiColor);
    star.Fill()->AddColor(0xFF4060A0);
    info.SetPattern(&star);
    PaintA4(State, info, Format);
}

void BM_StarPatternA4(benchmark::State& State) { PaintStars(State, QImage::Format_ARGB32); }

// The same on a premultiplied canvas, which the raster engine blends into without converting
// every span of the target.
void BM_StarPatternA4Premultiplied(benchmark::State& State)
{
    PaintStars(State, QImage::Format_ARGB32_Premultiplied);
}

void BM_StarPatternA4ElementGradient(benchmark::State& State)
{
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    TPatternStar star;
    star.SetRadius(25);
    info.SetPattern(&star);
    info.SetFillPF(new TFillBlending(bfDiagTL, 0xFF203080, 0xFFF0C040));
    PaintA4(State, info);
}

void BM_ScatterChristmasStars(benchmark::State& State)
{
    TPatternXmasStar xmas;
    xmas.SetDoRepeat(false);
    xmas.SetAnzahlSterne(200);
    for (auto _ : State) {
        xmas.ScatterStars(A4);
        benchmark::DoNotOptimize(xmas.RandomStars().size());
    }
}

} // namespace

BENCHMARK(BM_StarPatternA4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_StarPatternA4Premultiplied)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_StarPatternA4ElementGradient)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ScatterChristmasStars)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }

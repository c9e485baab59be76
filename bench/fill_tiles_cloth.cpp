// Tiles and woven cloth over a whole A4 label region at 300 dpi: 10 mm rectangle tiles with 1 mm grout, a
// tartan once its repeat exists, and building the repeat of a Vichy check and of a tartan.
// Targets: 150 ms, 60 ms, 20 ms and 20 ms.
// The paints count the CPU time of every thread of the process (the raster engine fills large areas
// with helper threads): on a machine busy with other work that figure, not the wall time, is the
// paint's own cost.
#include "BenchMain.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/tiles/PatternTile.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

namespace {

// A4 in tenths of a millimetre, and its pixels at 300 dpi.
const TGPRectF A4{0, 0, 2100, 2970};
constexpr float PixelsPerUnit = 300.0f / 254.0f;

void PaintA4(benchmark::State& State, TFillInfo& Info)
{
    QImage img(int(A4.Width * PixelsPerUnit + 1), int(A4.Height * PixelsPerUnit + 1), QImage::Format_ARGB32);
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

void BM_RectangleTilesA4(benchmark::State& State)
{
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    TPatternTileRechteck tile;
    tile.SetSizeX(100);
    tile.SetSizeY(100);
    // Grout of 1 mm in its grey (a tile's grout is none until it is given a width).
    tile.SetSizeF(10);
    TPatternTiles tiles(static_cast<const TPatternTileBasic*>(&tile));
    info.SetPattern(&tiles);
    PaintA4(State, info);
}

void BM_TartanA4(benchmark::State& State)
{
    TFillInfo info(0xFFFFFFF0, true, frtReadFirst);
    TPatternTartan tartan;
    info.SetPattern(&tartan);
    PaintA4(State, info);
}

void BM_VichyTexture(benchmark::State& State)
{
    TPatternVichy vichy;
    for (auto _ : State) {
        vichy.CreateTexture();
        benchmark::DoNotOptimize(vichy.Brush());
    }
}

void BM_TartanTexture(benchmark::State& State)
{
    TPatternTartan tartan;
    for (auto _ : State) {
        tartan.CreateTexture();
        benchmark::DoNotOptimize(tartan.Brush());
    }
}

} // namespace

BENCHMARK(BM_RectangleTilesA4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TartanA4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_VichyTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TartanTexture)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }

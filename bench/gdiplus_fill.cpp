// Filling a 2000 x 2000 area with our path gradient and hatch brushes, next to QPainter's own
// linear gradient fill of the same area (the yardstick: each brush should stay within 3x of it).
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int Side = 2000;

QPainterPath Area()
{
    QPainterPath P;
    P.addRect(0, 0, Side, Side);
    return P;
}

void FillWith(benchmark::State& State, const TGPBrush& Brush, bool AntiAlias)
{
    QImage Img(Side, Side, QImage::Format_ARGB32);
    Img.fill(Qt::white);
    const QPainterPath A = Area();
    for (auto _ : State) {
        QPainter P(&Img);
        P.setRenderHint(QPainter::Antialiasing, AntiAlias);
        Brush.FillArea(P, A);
        P.end();
        benchmark::DoNotOptimize(Img.constBits());
    }
    State.SetItemsProcessed(State.iterations() * int64_t(Side) * Side);
}

void BM_QtLinearGradient(benchmark::State& State)
{
    QImage Img(Side, Side, QImage::Format_ARGB32);
    Img.fill(Qt::white);
    const QPainterPath A = Area();
    QLinearGradient G(0, 0, Side, Side);
    G.setColorAt(0, Qt::red);
    G.setColorAt(1, Qt::blue);
    for (auto _ : State) {
        QPainter P(&Img);
        P.fillPath(A, QBrush(G));
        P.end();
        benchmark::DoNotOptimize(Img.constBits());
    }
    State.SetItemsProcessed(State.iterations() * int64_t(Side) * Side);
}

void BM_PathGradientRect(benchmark::State& State)
{
    const TGPPointF Pts[] = {{0, 0}, {Side, 0}, {Side, Side}, {0, Side}};
    TGPPathGradientBrush Brush(Pts, 4);
    Brush.SetCenterColor(0xFFFF0000);
    Brush.SetSurroundColors(std::array<ARGB, 1>{0xFF0000FF}.data(), 1);
    FillWith(State, Brush, false);
}

void BM_PathGradientEllipseFocus(benchmark::State& State)
{
    TGPGraphicsPath Path;
    Path.AddEllipse(0.0f, 0.0f, float(Side), float(Side));
    TGPPathGradientBrush Brush(&Path);
    Brush.SetCenterColor(0xFFFF0000);
    Brush.SetSurroundColors(std::array<ARGB, 1>{0xFF0000FF}.data(), 1);
    Brush.SetFocusScales(0.3f, 0.3f);
    FillWith(State, Brush, true);
}

void BM_PathGradientCornerColours(benchmark::State& State)
{
    const TGPPointF Pts[] = {{0, 0}, {Side, 0}, {Side, Side}, {0, Side}};
    TGPPathGradientBrush Brush(Pts, 4);
    const ARGB Colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    Brush.SetSurroundColors(Colors, 4);
    FillWith(State, Brush, false);
}

void BM_Hatch(benchmark::State& State)
{
    const TGPHatchBrush Brush(HatchStyleDiagonalBrick, 0xFF000000, 0xFFFFFFFF);
    FillWith(State, Brush, false);
}

} // namespace

BENCHMARK(BM_QtLinearGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathGradientRect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathGradientEllipseFocus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathGradientCornerColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hatch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

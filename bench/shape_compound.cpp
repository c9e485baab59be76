// The compound shapes: building all 60 once (target 6 ms, 2,968 parts), and painting a 3 x 8 sheet of
// 24 shape fields at 300 dpi, the seal and the ship's wheel alternating (target 60 ms). The start-up
// thumbnails of all 438 shapes are timed by bench_shape_engine (target 100 ms).
#include "shapes/ExtPolygons.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void BuildCompoundShapes(benchmark::State& State)
{
    int64_t parts = 0, shapes = 0;
    for (auto _ : State) {
        parts = shapes = 0;
        for (int32_t id = 1; id <= PredefinedShapeCount; ++id) {
            if (!IsCompoundShapeForm(id))
                continue;
            const TGPExtPolygons shape(id);
            for (int32_t i = 0; i < shape.Count(); ++i)
                parts += shape.Polygon(i)->PartCount();
            ++shapes;
        }
        benchmark::DoNotOptimize(parts);
    }
    State.counters["shapes"] = double(shapes);
    State.counters["parts"] = double(parts);
}
BENCHMARK(BuildCompoundShapes)->Unit(benchmark::kMillisecond);

// An A4 sheet at 300 dpi with 3 x 8 fields of 70 x 37 mm.
void PaintCompoundSheet(benchmark::State& State)
{
    const TGPExtPolygons seal(esfForm21);
    const TGPExtPolygons helm(esfSteuerrad);
    TGPBitmap sheet(2480, 3508, PixelFormat24bppRGB);
    TGPSolidBrush brush(0xFF203060);
    const float w = 70 / 25.4f * 300, h = 37 / 25.4f * 300;
    for (auto _ : State) {
        TGPGraphics g(&sheet);
        g.Clear(0xFFFFFFFF);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        for (int32_t row = 0; row < 8; ++row)
            for (int32_t col = 0; col < 3; ++col) {
                TGPGraphicsPath path;
                ((row + col) % 2 ? helm : seal).GetPath(&path, TGPRectF{col * w, row * h, w, h});
                g.FillPath(&brush, &path);
            }
        benchmark::DoNotOptimize(sheet);
    }
}
BENCHMARK(PaintCompoundSheet)->Unit(benchmark::kMillisecond);

} // namespace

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

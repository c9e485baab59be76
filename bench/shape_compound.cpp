// The compound shapes: building all 60 once (target 6 ms, 2,968 parts), and painting a 3 x 8 sheet of
// 24 shape fields at 300 dpi, the seal and the ship's wheel alternating (target 60 ms). The start-up
// thumbnails of all 438 shapes are timed by bench_shape_engine (target 100 ms). The same sheet printed to a
// PDF file: 200 ms or less, its bytes beside the time.
#include "BenchMain.h"
#include "SheetFields.h"

#include "../tests/document/TestLayout.h"

#include "fields/graphic/FeldShape.h"
#include "shapes/ExtPolygons.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

using namespace sheet;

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

// An A4 sheet at 300 dpi with 3 x 8 labels of 70 x 37 mm, each holding one shape field as large as
// the label less 2 mm on every side, the seal and the ship's wheel alternating, painted as printed.
void PaintCompoundSheet(benchmark::State& State, TZiel Ziel)
{
    TTestLayout layout(1, EtiBreite, EtiHoehe);
    TFeldShape seal(layout.Bereich(), nullptr, 0, 0);
    TFeldShape helm(layout.Bereich(), nullptr, 0, 0);
    for (TFeldShape* feld : {&seal, &helm}) {
        feld->SetPosX(20);
        feld->SetPosY(20);
        feld->SetWidth(EtiBreite - 40);
        feld->SetHeight(EtiHoehe - 40);
    }
    seal.SetOuterForm(esfForm21);
    helm.SetOuterForm(esfSteuerrad);
    Sheet(State, Ziel, {{&seal}, {&helm}});
    if (seal.OFPolygons()->Count() != 17 || helm.FormPath() == nullptr || helm.FormPath()->GetPointCount() == 0)
        State.SkipWithError("the shapes were not painted");
}
BENCHMARK_CAPTURE(PaintCompoundSheet, Bitmap, TZiel::Bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintCompoundSheet, Pdf, TZiel::Pdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }

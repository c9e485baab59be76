// Building the outlines of the plaques, braces, arrows, stars, flowers, bubbles, crosses, sickles,
// half forms, leaves, frames and suns (identifiers 272 to 437 without the compound ones, 116
// outlines of 3,269 parts) once each, as stand-alone outlines (target 7 ms).
#include "BenchMain.h"
#include "shapes/ExtPolygon.h"
#include "shapes/ShapeTypes.h"

#include <benchmark/benchmark.h>

namespace {

void BuildCatalogueTwo(benchmark::State& State)
{
    int64_t parts = 0;
    for (auto _ : State) {
        parts = 0;
        for (int32_t id = 272; id <= 437; ++id) {
            if (IsCompoundShapeForm(id))
                continue;
            const TGPExtPolygon outline(id);
            parts += outline.PartCount();
        }
        benchmark::DoNotOptimize(parts);
    }
    State.counters["parts"] = double(parts);
    if (parts == 0)
        State.SkipWithError("no outline was built");
}
BENCHMARK(BuildCatalogueTwo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Core}); }

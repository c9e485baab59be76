// Building the pictorial shapes of the catalogue (159 to 271 without the compound ones, and 438),
// each once as a stand-alone outline (target 5 ms for the 105, about 2,100 parts). The start-up
// thumbnails of all 438 shapes, which now draw these outlines too, are timed by bench_shape_engine.
#include "BenchMain.h"
#include "shapes/ExtPolygon.h"

#include <benchmark/benchmark.h>

namespace {

bool Pictorial(int32_t Id)
{
    switch (Id) {
    case esfSmiley1:
    case esfAusrufeZchn1:
    case esfAusrufeZchn2:
    case esfSymbol01:
    case esfSymbol02:
    case esfSprechBlase03:
    case esfSprechBlase04:
    case esfBaum02:
    case esfRadioAktiv: return false; // compound shapes of several outlines
    default: return (Id >= esfKarteKreuz1 && Id <= esfBanner03) || Id == esfSchneeflocke4;
    }
}

void BuildPictorialCatalogue(benchmark::State& State)
{
    int64_t parts = 0, shapes = 0;
    for (auto _ : State) {
        parts = shapes = 0;
        for (int32_t id = esfKarteKreuz1; id <= esfSchneeflocke4; ++id) {
            if (!Pictorial(id))
                continue;
            const TGPExtPolygon outline(id);
            parts += outline.PartCount();
            ++shapes;
        }
        benchmark::DoNotOptimize(parts);
    }
    State.counters["shapes"] = double(shapes);
    State.counters["parts"] = double(parts);
    if (parts == 0)
        State.SkipWithError("no outline was built");
}
BENCHMARK(BuildPictorialCatalogue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Core}); }

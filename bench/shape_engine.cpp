// The shape engine's timed paths: rendering the thumbnails of all 438 predefined shapes at start
// (target 100 ms; forms whose catalogue builder has not landed render as the rectangle, so measure
// again as the catalogues land), building the geometric shapes of the catalogue once, and warping
// a text path of 60 glyphs into an outline that bends it both ways (target 5 ms).
#include "shapes/ExtPolygon.h"
#include "shapes/PolygonBitmaps.h"

#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void AllShapeThumbnails(benchmark::State& State)
{
    for (auto _ : State) {
        TGPPolygonBitmaps bitmaps;
        benchmark::DoNotOptimize(bitmaps.Bitmap(438));
    }
}
BENCHMARK(AllShapeThumbnails)->Unit(benchmark::kMillisecond);

// The geometric shapes of the catalogue, 1 to 158 without the compound 126, each built once as a
// stand-alone outline (target 6 ms for the 157).
void BuildGeometricCatalogue(benchmark::State& State)
{
    int64_t parts = 0;
    for (auto _ : State) {
        parts = 0;
        for (int32_t id = 1; id <= 158; ++id) {
            if (id == esfSternSymbol1)
                continue;
            const TGPExtPolygon outline(id);
            parts += outline.PartCount();
        }
        benchmark::DoNotOptimize(parts);
    }
    State.counters["parts"] = double(parts);
}
BENCHMARK(BuildGeometricCatalogue)->Unit(benchmark::kMillisecond);

// A flag-like outline: top and bottom edges as waves, sides bulging, text warped both ways.
std::unique_ptr<TGPExtPolygon> WavyOutline()
{
    auto o = std::make_unique<TGPExtPolygon>(nullptr);
    o->AddPart(std::make_unique<TGPPolyBezier4Part>(TGPPointF{0, 0.1f}, TGPPointF{0.3f, -0.1f}, TGPPointF{0.7f, 0.3f},
                                                    TGPPointF{1, 0.1f}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{1, 0.1f}, TGPPointF{0.9f, 0.5f}, TGPPointF{1, 0.9f}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier4Part>(TGPPointF{1, 0.9f}, TGPPointF{0.7f, 1.1f}, TGPPointF{0.3f, 0.7f},
                                                    TGPPointF{0, 0.9f}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{0, 0.9f}, TGPPointF{0.1f, 0.5f}, TGPPointF{0, 0.1f}, nullptr));
    o->SetDeformKind(edkBoth);
    o->SetTLParts({0});
    o->SetRLParts({1});
    o->SetBLParts({2});
    o->SetLLParts({3});
    o->RebuildPath();
    return o;
}

void WarpSixtyGlyphs(benchmark::State& State)
{
    // A field of 80 by 25 mm in tenths of a millimetre with two lines of 30 characters.
    const TGPRectF field{0, 0, 800, 250};
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    TGPGraphicsPath text;
    text.AddString(QStringLiteral("Frische Bergkäse aus dem Allgä"), -1, &family, FontStyleRegular, 80,
                   TGPPointF{20, 20}, nullptr);
    text.AddString(QStringLiteral("Hofladen Sommerwiese, seit 1924"), -1, &family, FontStyleRegular, 80,
                   TGPPointF{20, 130}, nullptr);
    const auto outline = WavyOutline();
    TGPGraphicsPath out;
    for (auto _ : State) {
        benchmark::DoNotOptimize(outline->DeformPath(field, &text, &out));
    }
    State.counters["points"] = double(out.GetPointCount());
}
BENCHMARK(WarpSixtyGlyphs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    RegisterProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Filling a 2000 x 2000 area with our path gradient and hatch brushes, next to QPainter's own
// linear gradient fill of the same area (the yardstick: each brush should stay within 3x of it).
// Besides the usual benchmark runs, main times the path gradients and the linear gradient on a
// 1000 x 600 label in one process with interleaved repetitions and prints the medians and ratios.
#include "BenchMain.h"
#include "Interleaved.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <vector>

namespace {

// Times our brushes and QPainter's linear gradient on one square, so that their rates can be set
// side by side. The brush cases only set up a brush and hand it to FillWith, which holds the
// image, the timed loop and the ink count; the Qt case has the same loop of its own. LabelFills
// builds a second set of cases on a smaller image, as closures that main passes on in the After
// hook. Those closures work on static objects, because they are called once LabelFills has
// returned.
constexpr int Side = 2000;

QPainterPath Area()
{
    QPainterPath P;
    P.addRect(0, 0, Side, Side);
    return P;
}

// Opens a painter in each round, as the Qt case does, so that its setup and teardown weigh on both
// sides alike. The image is whitened once, before the timing; later rounds paint over the result
// of the earlier ones.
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
    // Items are pixels: 2000 x 2000 makes 4,000,000 a round. The ellipse case counts as many,
    // since the brush is handed the whole square there too.
    State.SetItemsProcessed(State.iterations() * int64_t(Side) * Side);
    CountInk(State, Img);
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
    CountInk(State, Img);
}

void BM_PathGradientRect(benchmark::State& State)
{
    const TGPPointF Pts[] = {{0, 0}, {Side, 0}, {Side, Side}, {0, Side}};
    TGPPathGradientBrush Brush(Pts, 4);
    Brush.SetCenterColor(0xFFFF0000);
    // The temporary array lives until the end of this statement, so its pointer is good for this
    // call and no longer.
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
    // In GDI+ terms, scales of 0.3 spread the centre colour over an inner ellipse of 30 % of the
    // size, here 600 of 2000 pixels across, and the blend runs from there to the edge.
    Brush.SetFocusScales(0.3f, 0.3f);
    FillWith(State, Brush, true);
}

void BM_PathGradientCornerColours(benchmark::State& State)
{
    const TGPPointF Pts[] = {{0, 0}, {Side, 0}, {Side, Side}, {0, Side}};
    TGPPathGradientBrush Brush(Pts, 4);
    // One colour for each point, in the order of Pts: red top left, green top right, blue bottom
    // right, yellow bottom left. The centre colour stays at the brush's default.
    const ARGB Colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    Brush.SetSurroundColors(Colors, 4);
    FillWith(State, Brush, false);
}

void BM_Hatch(benchmark::State& State)
{
    const TGPHatchBrush Brush(HatchStyleDiagonalBrick, 0xFF000000, 0xFFFFFFFF);
    FillWith(State, Brush, false);
}

// Fills of a 1000 x 600 label, the linear gradient first.
std::vector<interleaved::TCase> LabelFills()
{
    constexpr int W = 1000, H = 600;
    static QImage Img(W, H, QImage::Format_ARGB32);
    QPainterPath A;
    A.addRect(0, 0, W, H);
    static TGPGraphicsPath Ellipse;
    // The path is static: without the reset, a second call would add another ellipse to the one
    // already there.
    Ellipse.Reset();
    Ellipse.AddEllipse(0.0f, 0.0f, float(W), float(H));
    static TGPPathGradientBrush Focus(&Ellipse);
    Focus.SetCenterColor(0xFFFF0000);
    Focus.SetSurroundColors(std::array<ARGB, 1>{0xFF0000FF}.data(), 1);
    Focus.SetFocusScales(0.3f, 0.3f);
    const TGPPointF Pts[] = {{0, 0}, {float(W), 0}, {float(W), float(H)}, {0, float(H)}};
    static TGPPathGradientBrush Corners(Pts, 4);
    const ARGB Colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    Corners.SetSurroundColors(Colors, 4);
    // The inner closure copies the area but keeps only a reference to the brush, so a brush passed
    // in here has to outlive this function. Focus and Corners do, being static.
    const auto Ours = [A](const TGPBrush& Brush, bool AntiAlias) {
        return [A, &Brush, AntiAlias] {
            Img.fill(Qt::white);
            QPainter P(&Img);
            P.setRenderHint(QPainter::Antialiasing, AntiAlias);
            Brush.FillArea(P, A);
        };
    };
    return {{"linear gradient",
             [A] {
                 Img.fill(Qt::white);
                 QLinearGradient G(0, 0, W, H);
                 G.setColorAt(0, Qt::red);
                 G.setColorAt(1, Qt::blue);
                 QPainter P(&Img);
                 P.fillPath(A, QBrush(G));
             }},
            {"ellipse, focus scales", Ours(Focus, true)},
            {"four corner colours", Ours(Corners, false)}};
}

} // namespace

BENCHMARK(BM_QtLinearGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathGradientRect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathGradientEllipseFocus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathGradientCornerColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hatch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // LabelFills is called inside the hook, so its image and brushes are not built before the hook
    // runs.
    return RunBenchmarks(argc, argv,
                         {.After = [] { interleaved::Run("Path gradients on 1000 x 600", LabelFills(), 15); }});
}

// 1,000 rounded rectangles, each filled and outlined with a 1 px pen on a 1000 x 600 label, next to
// QPainter::drawRoundedRect with the same brush and pen (the yardstick). Each shape is a path built
// once and then filled and drawn, as the fields do. Besides the usual benchmark runs, main times both
// in one process with interleaved repetitions and prints the medians and their ratio.
#include "drawing/gdiplus/PathHelpers.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Width = 1000, Height = 600, Shapes = 1000;
constexpr float Radius = 6;

TGPRectF ShapeRect(int I)
{
    return {float(10 + (I * 37) % 900), float(10 + (I * 53) % 520), float(30 + I % 40), float(20 + I % 30)};
}

QImage& Canvas()
{
    static QImage Img(Width, Height, QImage::Format_ARGB32_Premultiplied);
    return Img;
}

void Ours()
{
    QImage& Img = Canvas();
    Img.fill(Qt::white);
    TGPGraphics G(&Img);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    G.SetPixelOffsetMode(PixelOffsetModeHalf);
    const TGPSolidBrush Brush(0xFF80C0FF);
    const TGPPen Pen(0xFF000040, 1);
    for (int I = 0; I < Shapes; ++I) {
        TGPGraphicsPath Path;
        AddRoundRectOutlineF(&Path, ShapeRect(I), Radius, Radius);
        G.FillPath(&Brush, &Path);
        G.DrawPath(&Pen, &Path);
    }
}

void Qt()
{
    QImage& Img = Canvas();
    Img.fill(Qt::white);
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    P.setBrush(QColor::fromRgba(0xFF80C0FF));
    P.setPen(QPen(QColor::fromRgba(0xFF000040), 1));
    for (int I = 0; I < Shapes; ++I) {
        const TGPRectF R = ShapeRect(I);
        P.drawRoundedRect(QRectF(R.X, R.Y, R.Width, R.Height), Radius, Radius);
    }
}

struct Case {
    const char* Name;
    std::function<void()> Run;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> All = {{"drawRoundedRect", Qt}, {"rounded rectangles", Ours}};
    return All;
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

void Interleaved(int Repetitions)
{
    const std::vector<Case>& All = Cases();
    std::vector<std::vector<double>> Times(All.size());
    for (int Rep = 0; Rep < Repetitions; ++Rep)
        for (size_t I = 0; I < All.size(); ++I) {
            const auto T0 = std::chrono::steady_clock::now();
            All[I].Run();
            Times[I].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
        }
    std::printf("\nInterleaved, %d repetitions, medians, %d shapes on %d x %d:\n", Repetitions, Shapes, Width, Height);
    const double Ref = Median(Times[0]);
    for (size_t I = 0; I < All.size(); ++I) {
        const double M = Median(Times[I]);
        std::printf("  %-20s %8.2f ms   %.2f x drawRoundedRect\n", All[I].Name, M, M / Ref);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    for (const Case& C : Cases())
        benchmark::RegisterBenchmark(C.Name, [&C](benchmark::State& State) {
            for (auto _ : State)
                C.Run();
        })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Interleaved(15);
    return 0;
}

// Dashed pens on 2,000-point polylines on a 1000 x 600 label, next to QPainter with a QPen of the same
// width and dash pattern (the yardstick). Besides the usual benchmark runs, main times all cases in one
// process with interleaved repetitions and prints the medians and their ratios to QPen.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Width = 1000, Height = 600, Points = 2000;
constexpr float PenWidth = 3;

// A gentle wave across the label and a zig-zag whose teeth cross each other's dashes.
std::vector<QPointF> Wave()
{
    std::vector<QPointF> P;
    for (int I = 0; I < Points; ++I)
        P.emplace_back(10 + I * 0.49, 300 + 250 * std::sin(I * 0.01) * std::cos(I * 0.0037));
    return P;
}

std::vector<QPointF> ZigZag()
{
    std::vector<QPointF> P;
    for (int I = 0; I < Points; ++I)
        P.emplace_back(10 + I * 0.49, I % 2 ? 270 : 330);
    return P;
}

QImage& Canvas()
{
    static QImage Img(Width, Height, QImage::Format_ARGB32_Premultiplied);
    return Img;
}

void Ours(const std::vector<QPointF>& Pts)
{
    QImage& Img = Canvas();
    Img.fill(Qt::white);
    std::vector<TGPPointF> P;
    P.reserve(Pts.size());
    for (const QPointF& Q : Pts)
        P.push_back({float(Q.x()), float(Q.y())});
    TGPGraphics G(&Img);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen Pen(aclBlack, PenWidth);
    Pen.SetLineCap(LineCapRound, LineCapRound, DashCapFlat);
    Pen.SetDashStyle(DashStyleDash);
    G.DrawLines(&Pen, P.data(), int32_t(P.size()));
}

void Qt(const std::vector<QPointF>& Pts)
{
    QImage& Img = Canvas();
    Img.fill(Qt::white);
    QPainter Painter(&Img);
    Painter.setRenderHint(QPainter::Antialiasing);
    QPen Pen(Qt::black, PenWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    Pen.setDashPattern({3, 1}); // the dash style's pattern in pen widths
    Painter.setPen(Pen);
    Painter.drawPolyline(Pts.data(), int(Pts.size()));
}

struct Case {
    const char* Name;
    std::function<void()> Run;
};

std::vector<Case> Cases()
{
    static const std::vector<QPointF> W = Wave(), Z = ZigZag();
    return {{"QPen wave", [] { Qt(W); }},
            {"dashed pen wave", [] { Ours(W); }},
            {"QPen zig-zag", [] { Qt(Z); }},
            {"dashed pen zig-zag", [] { Ours(Z); }}};
}

void Register()
{
    for (const Case& C : Cases())
        benchmark::RegisterBenchmark(C.Name, [C](benchmark::State& State) {
            for (auto _ : State)
                C.Run();
        })->Unit(benchmark::kMillisecond);
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

void Interleaved(int Repetitions)
{
    const std::vector<Case> All = Cases();
    std::vector<std::vector<double>> Times(All.size());
    for (int Rep = 0; Rep < Repetitions; ++Rep)
        for (size_t I = 0; I < All.size(); ++I) {
            const auto T0 = std::chrono::steady_clock::now();
            All[I].Run();
            Times[I].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
        }
    std::printf("\nInterleaved, %d repetitions, medians on %d x %d:\n", Repetitions, Width, Height);
    for (size_t I = 0; I < All.size(); ++I) {
        const double M = Median(Times[I]);
        std::printf("  %-22s %8.2f ms   %.2f x QPen\n", All[I].Name, M, M / Median(Times[I / 2 * 2]));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication App(argc, argv);
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Interleaved(5);
    return 0;
}

// 1,000 rounded rectangles, each filled and outlined with a 1 px pen on a 1000 x 600 label, next to
// QPainter::drawRoundedRect with the same brush and pen (the yardstick). Each shape is a path built
// once and then filled and drawn, as the fields do. Besides the usual benchmark runs, main times both
// in one process with interleaved repetitions and prints the medians and their ratio.
#include "BenchMain.h"
#include "Interleaved.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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

const std::vector<interleaved::TCase>& Cases()
{
    static const std::vector<interleaved::TCase> All = {{"drawRoundedRect", Qt}, {"rounded rectangles", Ours}};
    return All;
}

// Each case as a benchmark of its own, beside the interleaved run.
void RegisterCases()
{
    for (const interleaved::TCase& C : Cases())
        benchmark::RegisterBenchmark(C.Name, [&C](benchmark::State& State) {
            for (auto _ : State)
                C.Run();
        })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {.Before = RegisterCases, .After = [] {
                                          interleaved::Run("1,000 rounded rectangles on 1000 x 600", Cases(), 15);
                                      }});
}

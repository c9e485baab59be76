// Dashed pens on 2,000-point polylines on a 1000 x 600 label, next to QPainter with a QPen of the same
// width and dash pattern (the yardstick); flat dash caps, then round and triangle ones, then round
// dash caps on round line ends (a pen Qt could draw alone). Besides the usual benchmark runs, main
// times all cases in one process with interleaved repetitions and prints the medians and their
// ratios to QPen.
#include "BenchMain.h"
#include "Interleaved.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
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

// Round line ends with flat dash caps, flat ends with round or triangle ones, unless Ends is given.
void Ours(const std::vector<QPointF>& Pts, DashCap Caps = DashCapFlat, std::optional<LineCap> Ends = std::nullopt)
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
    // Dash caps that differ from the line's ends are more than Qt's pen can draw alone.
    const LineCap E = Ends.value_or(Caps == DashCapFlat ? LineCapRound : LineCapFlat);
    Pen.SetLineCap(E, E, Caps);
    Pen.SetDashStyle(DashStyleDash);
    G.DrawLines(&Pen, P.data(), int32_t(P.size()));
}

// Qt's dashes with flat or round caps (it has no triangle caps: round ones stand in for them).
void Qt(const std::vector<QPointF>& Pts, Qt::PenCapStyle Cap = Qt::FlatCap)
{
    QImage& Img = Canvas();
    Img.fill(Qt::white);
    QPainter Painter(&Img);
    Painter.setRenderHint(QPainter::Antialiasing);
    QPen Pen(Qt::black, PenWidth, Qt::CustomDashLine, Cap, Qt::MiterJoin);
    Pen.setDashPattern({3, 1}); // the dash style's pattern in pen widths
    Painter.setPen(Pen);
    Painter.drawPolyline(Pts.data(), int(Pts.size()));
}

std::vector<interleaved::TCase> Cases()
{
    static const std::vector<QPointF> W = Wave(), Z = ZigZag();
    return {{"QPen wave", [] { Qt(W); }},
            {"dashed pen wave", [] { Ours(W); }},
            {"QPen zig-zag", [] { Qt(Z); }},
            {"dashed pen zig-zag", [] { Ours(Z); }},
            {"QPen round caps wave", [] { Qt(W, Qt::RoundCap); }},
            {"round dash caps wave", [] { Ours(W, DashCapRound); }},
            {"QPen round caps zig-zag", [] { Qt(Z, Qt::RoundCap); }},
            {"round dash caps zig-zag", [] { Ours(Z, DashCapRound); }},
            {"QPen round caps wave", [] { Qt(W, Qt::RoundCap); }},
            {"triangle dash caps wave", [] { Ours(W, DashCapTriangle); }},
            {"QPen round caps zig-zag", [] { Qt(Z, Qt::RoundCap); }},
            {"triangle caps zig-zag", [] { Ours(Z, DashCapTriangle); }},
            {"QPen round caps zig-zag", [] { Qt(Z, Qt::RoundCap); }},
            {"round ends+caps zig-zag", [] { Ours(Z, DashCapRound, LineCapRound); }}};
}

// An A4 page on screen at 96 dpi with its diagonal as a line of 600 points: each dash style with flat
// and round dash caps on round line ends, painted again and again as a view repaints it unchanged.
void A4Diagonal(benchmark::State& State, DashStyle Style, DashCap Caps)
{
    static QImage Page(794, 1123, QImage::Format_ARGB32_Premultiplied);
    std::vector<TGPPointF> P;
    for (int I = 0; I < 600; ++I)
        P.push_back({10 + 774.0f * float(I) / 599, 10 + 1103.0f * float(I) / 599});
    const auto Paint = [&] {
        TGPGraphics G(&Page);
        G.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen Pen(aclBlack, PenWidth); // made anew at every paint, as the line fields do
        Pen.SetLineCap(LineCapRound, LineCapRound, Caps);
        Pen.SetDashStyle(Style);
        G.DrawLines(&Pen, P.data(), int32_t(P.size()));
    };
    Page.fill(Qt::white);
    Paint(); // the first paint outlines the line
    for (auto _ : State) {
        State.PauseTiming();
        Page.fill(Qt::white);
        State.ResumeTiming();
        Paint();
    }
    CountInk(State, Page);
}

void Register()
{
    const std::pair<const char*, DashStyle> Styles[] = {
        {"dash", DashStyleDash}, {"dot", DashStyleDot}, {"dash-dot", DashStyleDashDot}, {"dash-dot-dot", DashStyleDashDotDot}};
    for (const auto& [Name, Style] : Styles)
        for (const auto& [CapName, Caps] : {std::pair{"flat", DashCapFlat}, std::pair{"round", DashCapRound}})
            benchmark::RegisterBenchmark((std::string("A4 diagonal repaint/") + Name + "/" + CapName).c_str(),
                                         [Style, Caps](benchmark::State& State) { A4Diagonal(State, Style, Caps); })
                ->Unit(benchmark::kMillisecond);

    std::set<std::string> Named; // each yardstick once
    for (const interleaved::TCase& C : Cases())
        if (Named.insert(C.Name).second)
            benchmark::RegisterBenchmark(C.Name, [C](benchmark::State& State) {
            for (auto _ : State)
                C.Run();
        })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv,
        {.Before = [] { Register(); }, .After = [] { interleaved::Run("Dashed pens on 1000 x 600", Cases(), 7, 2); }});
}

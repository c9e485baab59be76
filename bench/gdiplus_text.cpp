// Laying out, measuring and drawing a label's worth of text through our engine, next to
// QPainter::drawText of the same text (the yardstick for the drawing case).
#include "BenchMain.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/StringFormat.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

namespace {

// Measures and draws one wrapped text in the same 300 x 200 box, through our engine and through
// QPainter. The text holds a line break and is too long for one line, so both forced and automatic
// breaks are part of the work. Fonts, brush and bitmap are made before the loops and are not
// timed.
const QString Sample =
    QStringLiteral("Bio-Vollmilch 3,8 % Fett\nHaltbar bis 12.03.2027 – gekühlt lagern bei 2 bis 8 °C. "
                   "Zutaten: Milch aus ökologischer Landwirtschaft.");

void MeasureWrapped(benchmark::State& State)
{
    TGPBitmap Bitmap(600, 300);
    TGPGraphics G(&Bitmap);
    TGPFontFamily Family(QStringLiteral("Arial"));
    TGPFont Font(&Family, 11, FontStyleRegular, UnitPoint);
    TGPRectF Box;
    for (auto _ : State) {
        // A length of -1 stands for the whole string, and no format is given, so the defaults
        // apply. Box receives the measured bounds.
        benchmark::DoNotOptimize(G.MeasureString(Sample, -1, &Font, TGPRectF{10, 10, 300, 200}, nullptr, &Box));
        benchmark::DoNotOptimize(Box);
    }
}
BENCHMARK(MeasureWrapped);

void DrawWrapped(benchmark::State& State)
{
    TGPBitmap Bitmap(600, 300);
    TGPGraphics G(&Bitmap);
    G.SetTextRenderingHint(TextRenderingHintAntiAlias);
    TGPFontFamily Family(QStringLiteral("Arial"));
    TGPFont Font(&Family, 11, FontStyleRegular, UnitPoint);
    TGPSolidBrush Brush(0xFF000000);
    for (auto _ : State)
        G.DrawString(Sample, -1, &Font, TGPRectF{10, 10, 300, 200}, nullptr, &Brush);
    // The bitmap starts transparent.
    CountInk(State, Bitmap.ToQImage(), 0);
}
BENCHMARK(DrawWrapped);

void QtDrawText(benchmark::State& State)
{
    QImage Image(600, 300, QImage::Format_ARGB32);
    Image.fill(Qt::white);
    QFont Font(QStringLiteral("Liberation Sans"));
    // 11 pt at 96 dpi comes to 14.67 pixels, so 15 is the nearest whole size. Liberation Sans has
    // the same metrics as Arial, which keeps the line breaks comparable.
    Font.setPixelSize(15);
    for (auto _ : State) {
        // The painter is made in each round and counts in the time. The image is not cleared in
        // between, just as in DrawWrapped.
        QPainter P(&Image);
        P.setRenderHint(QPainter::Antialiasing);
        P.setFont(Font);
        P.drawText(QRectF(10, 10, 300, 200), Qt::TextWordWrap, Sample);
    }
    CountInk(State, Image);
}
BENCHMARK(QtDrawText);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

// A sheet of 24 labels (3 × 8 of 70 × 37 mm on A4) painted at 300 dpi, each with a plain text field
// of three lines. Once with a fixed text, whose laid-out characters are reused from label to label,
// and once with counter A in the text, which changes on every label and is laid out each time (the
// merge case). Target: a sheet in 40 ms or less.
#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/text/FeldText.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Image.h"
#include "variables/AutoText.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

constexpr float Dpi = 300;
constexpr int32_t Spalten = 3, Reihen = 8;
constexpr float EtiBreite = 700, EtiHoehe = 370; // tenths of a millimetre

int PixelsOf(float TenthMM) { return int(TenthMM / 254.0f * Dpi + 0.5f); }

void PaintSheet(benchmark::State& State, const QString& Text)
{
    TGPBitmap bitmap(PixelsOf(2100), PixelsOf(2970), PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    TFeldText feld(nullptr, nullptr, 0, 0);
    feld.SetWidth(EtiBreite - 40);
    feld.SetHeight(EtiHoehe - 40);
    feld.SetUseParentFont(false);
    feld.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld.DefinedFontInfo()->SetSize(11);
    feld.SetText(Text);
    AnsichtFlags.Printing = true; // painted directly, with the text layer, as on paper
    for (auto _ : State) {
        g.Clear(0xFFFFFFFF);
        AutoTextAktStand[0] = 1;
        AutoTextSchrittweite[0] = 1;
        AutoTextEndWert[0] = AutoTextKeinEnde;
        for (int32_t reihe = 0; reihe < Reihen; ++reihe)
            for (int32_t spalte = 0; spalte < Spalten; ++spalte) {
                const GraphicsState state = g.Save();
                g.TranslateTransform(spalte * EtiBreite + 20, 15 + reihe * EtiHoehe + 20);
                feld.Paint(&g);
                g.Restore(state);
                AdvanceAutoTextCounters();
            }
    }
    AnsichtFlags.Printing = false;
    if (!feld.TextChars())
        State.SkipWithError("the text was not laid out");
}

void TextFieldSheetFixed(benchmark::State& State)
{
    PaintSheet(State, QStringLiteral("Erika Mustermann\rHauptstraße 12\r70173 Stuttgart"));
}
BENCHMARK(TextFieldSheetFixed)->Unit(benchmark::kMillisecond);

void TextFieldSheetCounter(benchmark::State& State)
{
    PaintSheet(State, QStringLiteral("Muster {#A3}\rHauptstraße 12\r70173 Stuttgart"));
}
BENCHMARK(TextFieldSheetCounter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

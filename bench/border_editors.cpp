// The character dialog of a symbol border: filling its character grid with the glyphs of a font
// (codes 33 to 255 looked up in the font, 223 candidates) and making the symbol's cell current.
// Target: 20 ms or less. Two families in turn; the same with the visible cells painted; and each
// installed family once, the first use of its font in the process.
#include "BenchMain.h"
#include "fields/graphic/FeldRahmen.h"
#include "foundation/settings/FontStuff.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/properties/dialogs/RahmenZeichenDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

namespace {

// Two families in turn, so that every round fills the grid anew.
const QString BenchFonts[2] = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")};

void FillRounds(benchmark::State& State, bool Paint)
{
    TRSFontChar zeichen;
    zeichen.SetFontName(BenchFonts[0]);
    zeichen.SetChar(QChar(0xE9));
    TDlgRahmenZeichen dlg;
    dlg.Begin(&zeichen);
    dlg.show();
    QImage bild(dlg.SGZeichen->size(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    int32_t runde = 0;
    for (auto _ : State) {
        zeichen.SetFontName(BenchFonts[++runde % 2]);
        dlg.Begin(&zeichen);
        if (Paint)
            dlg.SGZeichen->render(&bild);
        benchmark::DoNotOptimize(dlg.SGZeichen->Count());
    }
    State.counters["glyphs"] = double(dlg.SGZeichen->Count());
    if (Paint)
        CountInk(State, bild);
}

void BM_CharGridFill(benchmark::State& State) { FillRounds(State, false); }
BENCHMARK(BM_CharGridFill)->Unit(benchmark::kMillisecond);

void BM_CharGridFillAndPaint(benchmark::State& State) { FillRounds(State, true); }
BENCHMARK(BM_CharGridFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_CharGridFillNewFamily(benchmark::State& State)
{
    const TStringList* namen = FontKindList();
    TRSFontChar zeichen;
    zeichen.SetChar(QChar(0xE9));
    TDlgRahmenZeichen dlg;
    int32_t i = 0;
    int32_t meiste = 0;
    for (auto _ : State) {
        zeichen.SetFontName(namen->Get(i++ % std::max(1, namen->Count())));
        dlg.Begin(&zeichen);
        meiste = std::max(meiste, dlg.SGZeichen->Count());
    }
    State.counters["families"] = double(namen->Count());
    State.counters["most glyphs"] = double(meiste);
}
BENCHMARK(BM_CharGridFillNewFamily)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

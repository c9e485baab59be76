// Painting the 24 labels of an A4 sheet (3 x 8 labels of 70 x 37 mm) at 300 dpi, each with a table
// of 4 columns (fixed, relative, automatic, fixed), a header row and 3 rows, in the default fills
// and lines, as printing paints them.
// Besides: one table of many cells (10 x 100, 10 x 400 and 50 x 1,000 cells: columns x rows) in a field
// of 60 x 30 mm on a label at 300 dpi, every cell with its text and fill, a gap fill and the shadow
// (target 200 ms for 50 x 1,000).
#include "BenchMain.h"
#include "SheetFields.h"

#include "fills/Fuellungen.h"

#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

namespace {

using namespace sheet;

void TableSheet300Dpi(benchmark::State& State)
{
    const auto tabelle = sheet::Tabelle(sheet::EtiBreite, sheet::EtiHoehe);
    sheet::PaintSheet(State, {tabelle.get()});
}
BENCHMARK(TableSheet300Dpi)->Unit(benchmark::kMillisecond);

void ManyCells(benchmark::State& State)
{
    const auto spalten = int32_t(State.range(0)), zeilen = int32_t(State.range(1));
    TTGA_FeldTabelle t(nullptr, nullptr, 0, 0);
    t.SetPosX(50);
    t.SetPosY(50);
    t.SetWidth(600);
    t.SetHeight(300);
    t.SetUseParentFont(false);
    t.DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    t.DefinedFontInfo()->SetSize(8);
    t.SetInhHoeheAuto(false);
    t.SetInhHoeheFix(50);
    t.ZWrFuellung()->Reset(bfVert, 0xFF00C000, 0xFF008080, true);
    t.SetInhSchatten(true);
    while (t.SpAnzahl() < spalten)
        t.AddSpalte();
    std::vector<QStringList> inhalte(static_cast<size_t>(spalten));
    for (int32_t i = 0; i < spalten; ++i) {
        for (int32_t r = 0; r < zeilen; ++r)
            inhalte[size_t(i)] << QStringLiteral("%1/%2").arg(i).arg(r);
        t.GetSpalte(i)->SetBreiteFest(100);
        t.GetSpalte(i)->Fuellung()->Reset(bfColor1, 0xFFFFFF80, 0xFFFFFF80, true);
    }
    t.SetInhalte(zeilen, inhalte);
    static TGPBitmap bitmap(PixelsOf(700), PixelsOf(400), PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    for (auto _ : State) {
        State.PauseTiming();
        g.Clear(0xFFFFFFFF);
        State.ResumeTiming();
        t.Paint(&g);
    }
}
BENCHMARK(ManyCells)->Args({10, 100})->Args({10, 400})->Args({50, 1000})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

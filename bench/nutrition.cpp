// Nutrition declaration: the 24 labels of an A4 sheet at 300 dpi, each with a nutrition table in two
// languages (the mandatory rows with vitamins A and C) and a field of two nutrition icons, laid out anew
// from the document's nutrition data on every paint as printing paints them. Target: 60 ms a sheet on
// one core, counted over every thread of the process (the renderer's worker threads included).
#include "BenchMain.h"
#include "SheetFields.h"

#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/nutrition/FeldNWKTonne.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/nutrition/NWKInfos.h"
#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

namespace {

enum TTeile { tTabelle = 1, tTonnen = 2, tBeide = 3 };

// Teile chooses the fields on each label: the table, the icons or both; the icons' barrel shadow can be
// left out to show its share.
void Sheet(benchmark::State& State, int Teile, bool Schatten, sheet::TZiel Ziel = sheet::TZiel::Bitmap)
{
    TNWKInfos& infos = NWKInfos();
    infos.Clear();
    infos.Energie()->SetMenge100(1000);
    infos.Fett()->SetMenge100(12.5);
    infos.GesFettSaeure()->SetMenge100(4.2);
    infos.Kohlenhydrate()->SetMenge100(30);
    infos.Zucker()->SetMenge100(8);
    infos.Eiweiss()->SetMenge100(6);
    infos.Salz()->SetMenge100(0.8);
    infos.FindAngabe(nwkVitaminA)->SetMenge100(300);
    infos.FindAngabe(nwkVitaminC)->SetMenge100(40);
    infos.SetPortion(25);

    // Without a label region a field takes its place from its rectangle.
    TFeldNWKTabelle tabelle(nullptr, nullptr, 10, 10);
    tabelle.ChangeWinRect(10, 10, 440, 350);
    tabelle.SetSprache(1, NWKSprachen()->GetSprache(nwkEnglisch));
    TFeldNWKTonne tonnen(nullptr, nullptr, 460, 10);
    tonnen.ChangeWinRect(460, 10, 230, 350);
    tonnen.TonBreite = 100;
    tonnen.TonHoehe = 160;
    if (!Schatten)
        tonnen.TonSchatten->SetArt(saKeine);
    if (tabelle.Vitamine().size() != 2) {
        State.SkipWithError("the vitamins are not shown");
        return;
    }
    std::vector<TFeldBasis*> felder;
    if (Teile & tTabelle)
        felder.push_back(&tabelle);
    if (Teile & tTonnen)
        felder.push_back(&tonnen);
    sheet::Sheet(State, Ziel, {felder}, PixelFormat32bppPARGB);
    infos.Clear();
}

void NutritionSheet300Dpi(benchmark::State& State) { Sheet(State, tBeide, true); }
BENCHMARK(NutritionSheet300Dpi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void NutritionTables300Dpi(benchmark::State& State) { Sheet(State, tTabelle, true); }
BENCHMARK(NutritionTables300Dpi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void NutritionIcons300Dpi(benchmark::State& State) { Sheet(State, tTonnen, true); }
BENCHMARK(NutritionIcons300Dpi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void NutritionIconsNoShadow300Dpi(benchmark::State& State) { Sheet(State, tTonnen, false); }
BENCHMARK(NutritionIconsNoShadow300Dpi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The sheet of nutrition tables printed to a PDF file: 200 ms or less, its bytes beside the time.
void NutritionTablesPdf(benchmark::State& State) { Sheet(State, tTabelle, true, sheet::TZiel::Pdf); }
BENCHMARK(NutritionTablesPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

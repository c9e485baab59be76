// Hazard labels. A sheet of 24 layout-B labels (3 × 8 of 70 × 37 mm on A4) painted at 300 dpi as
// printing paints it, each with three pictograms and eight statement references with parameters:
// target 80 ms or less. And the expansion of a megabyte of unclosed "[H" references, which must stay
// linear: target 20 ms or less. The sheet with four pictograms on each label printed to a PDF file: 200 ms
// or less, its bytes beside the time.
#include "BenchMain.h"
#include "SheetFields.h"

#include "../tests/document/TestLayout.h"

#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/GHSSaetze.h"
#include "fields/hazard/GHSSymbole.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

#include <initializer_list>

namespace {

using namespace sheet;

void HazardLabelSheet(benchmark::State& State, TZiel Ziel, std::initializer_list<int32_t> Symbole)
{
    TTestLayout layout(1, EtiBreite, EtiHoehe);
    TFeldCLP_GHS feld(layout.Bereich(), nullptr, 0, 0);
    feld.SetWidth(EtiBreite);
    feld.SetHeight(EtiHoehe);
    TCLP_GHSWerte& w = feld.Werte;
    w.Typ = cgtAufteilungB;
    w.Signalwort = cgs_Gefahr;
    w.Produktname = QStringLiteral("Brennspiritus");
    w.Menge = QStringLiteral("1 l");
    w.Firma = QStringLiteral("Muster GmbH, Hauptstraße 1, 12345 Musterstadt");
    w.HSaetze = QStringLiteral("[H225] [H370|Leber] [H373|Nieren] [EUH208|Limonen]");
    w.PSaetze = QStringLiteral("[P220|] [P413|500|35] [P411|30] [P501|der Sammelstelle]");
    for (int32_t id : Symbole)
        feld.SelectSymbol(GlobalGHSSymbole().FindSymbol(id));
    for (TCLP_GHSFont f : {cfHS, cfPS})
        feld.Font(f)->SetSize(5);
    Sheet(State, Ziel, {{&feld}});
    if (feld.DrawSymbs().size() != Symbole.size())
        State.SkipWithError("not every pictogram is drawn");
}
BENCHMARK_CAPTURE(HazardLabelSheet, Bitmap, TZiel::Bitmap, {2, 7, 8})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HazardLabelSheet, Pdf, TZiel::Pdf, {2, 5, 7, 8})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void ExpandUnclosedReferences(benchmark::State& State)
{
    QString text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20) / 2)
        text += QStringLiteral("[H");
    for (auto _ : State) {
        const QString out = ExpandPhraseRefs(text);
        if (out.size() != text.size())
            State.SkipWithError("the text changed");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(ExpandUnclosedReferences)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

// Printing confetti: 10,000 dots in an A4 region, every dot drawn, into a file through the "PDF-Datei"
// printer, as a print run does. Target: 300 ms, and a PDF of at most 2 MB (counter PdfBytes).
#include "BenchMain.h"
#include "SheetFields.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "fills/patterns/PatternKonfetti.h"
#include "platform/printing/Printer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void BM_KonfettiPrintA4(benchmark::State& State)
{
    TPatternKonfetti konfetti;
    konfetti.SetBlaettchenMenge(10000);
    konfetti.SetMinGroesse(10);
    konfetti.SetMaxGroesse(40);
    konfetti.NeueGroessen();
    konfetti.Verteilen();
    TFillInfo info(0xFFFFFFFF, true, frtReadFirst);
    info.SetPattern(&konfetti);
    sheet::PrintPage(State, [&info](TMyGraphics& G) { info.Fill(&G, TGPRectF{0, 0, 2100, 2970}, false); });
}

} // namespace

BENCHMARK(BM_KonfettiPrintA4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }

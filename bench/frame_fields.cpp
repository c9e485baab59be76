// A sheet of 24 labels (3 × 8 of 70 × 37 mm on A4) painted at 300 dpi as printing paints it, each
// label framed by a symbol frame of catalogue shapes (card diamonds with their gradient, growing
// towards the middle of each side) round a rich-text field of five lines. Target: a sheet in 150 ms
// or less; the same sheet printed to a PDF file in 200 ms or less, its bytes beside the time.
// Besides: a pattern frame over A4 at 300 dpi with one and with 200 coloured strips, painted anew each
// round (target 100 ms of the process's CPU time, the painter's worker threads included, and 50 MB a
// frame; the counters give the process's peak memory during the rounds and how far it lay above the
// process as it stood before them).
#include "BenchMain.h"
#include "SheetFields.h"

#include "../tests/document/TestLayout.h"

#include "fields/graphic/FeldMengenText.h"
#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

#include <fstream>
#include <string>

namespace {

using namespace sheet;

// A size line of /proc/self/status ("VmRSS:", "VmHWM:") in MB; 0 where there is none.
double StatusMB(const std::string& Name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(Name, 0) == 0)
            return std::stod(line.substr(Name.size())) / 1024;
    return 0;
}

void FrameFieldsSheet(benchmark::State& State, TZiel Ziel)
{
    TTestLayout layout(1, EtiBreite, EtiHoehe);
    TLayoutBereich* bereich = layout.Bereich();
    TFeldRahmen rahmen(bereich, nullptr, 0, 0);
    rahmen.SetPosX(10);
    rahmen.SetPosY(10);
    rahmen.SetWidth(EtiBreite - 20);
    rahmen.SetHeight(EtiHoehe - 20);
    rahmen.SetRahmenType(rtSymbol);
    rahmen.SetSymbolArt(rsaShape);
    rahmen.SShapeInfoH()->SetWidth(40);
    rahmen.SShapeInfoH()->SetHeight(40);
    rahmen.SetSVarGroesse(rsvIGroesser);

    TFeldMengenText text(bereich, nullptr, 0, 0);
    text.SetPosX(70);
    text.SetPosY(70);
    text.SetWidth(EtiBreite - 140);
    text.SetHeight(EtiHoehe - 140);
    text.SetMengenText(QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Liberation Sans;}}\\pard\\f0\\fs20 "
        "{\\b Hofladen Sonnenwiese}\\par Frische Eier aus Freilandhaltung\\par 10 St\\'fcck, Gr\\'f6\\'dfe M\\par "
        "Legedatum siehe Packung\\par {\\i Bei 5 bis 8 \\'b0C lagern}\\par}"));

    Sheet(State, Ziel, {{&rahmen, &text}});
    if (!(rahmen.InnerRect().Width > 0))
        State.SkipWithError("the symbol frame was not laid out");
}
BENCHMARK_CAPTURE(FrameFieldsSheet, Bitmap, TZiel::Bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameFieldsSheet, Pdf, TZiel::Pdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void ColouredStripsOnA4(benchmark::State& State)
{
    TTestLayout layout(1, 2100, 2970);
    TFeldRahmen rahmen(layout.Bereich(), nullptr, 0, 0);
    rahmen.SetPosX(50);
    rahmen.SetPosY(50);
    rahmen.SetWidth(2000);
    rahmen.SetHeight(2870);
    rahmen.SetRahmenType(rtMuster);
    TRMusterInfos* infos = rahmen.MusterInfos();
    while (infos->Count() < State.range(0))
        infos->Add(std::make_unique<TRMusterInfo>(infos->GetInfo(0)));
    for (int32_t i = 0; i < infos->Count(); ++i) {
        infos->GetInfo(i)->SetColored(true);
        infos->GetInfo(i)->SetAbstand(0);
        infos->GetInfo(i)->SetHoeheO(2);
        infos->GetInfo(i)->SetHoeheU(2);
        infos->GetInfo(i)->SetLaenge(20);
    }
    static TGPBitmap bitmap(PixelsOf(2100), PixelsOf(2970), PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    g.Clear(0xFFFFFFFF);
    // The peak is counted from here: the process as it stands, the page included.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = StatusMB("VmRSS:");
    for (auto _ : State) {
        State.PauseTiming();
        g.Clear(0xFFFFFFFF);
        // Every round paints the frame anew, not the picture the field keeps of it.
        rahmen.FreeShowBitmap();
        State.ResumeTiming();
        rahmen.Paint(&g);
    }
    const double peak = StatusMB("VmHWM:");
    State.counters["peak_MB"] = peak;
    // What the rounds took beyond the process and the page as they stood before them.
    State.counters["paint_MB"] = peak - before;
}
BENCHMARK(ColouredStripsOnA4)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

// A sheet of 24 labels (3 × 8 of 70 × 37 mm on A4) painted at 300 dpi as printing paints it, each
// label framed by a symbol frame of catalogue shapes (card diamonds with their gradient, growing
// towards the middle of each side) round a rich-text field of five lines. Target: a sheet in 150 ms
// or less; the same sheet printed to a PDF file in 200 ms or less, its bytes beside the time.
// Besides: a pattern frame over A4 at 300 dpi with one and with 200 coloured strips, painted anew each
// round (target 100 ms of the process's CPU time, the painter's worker threads included, and 50 MB a
// frame; the counters give the process's peak memory during the rounds and how far it lay above the
// process as it stood before them). And the frame of 200 coloured strips as the frame page adds them
// (each a new strip, coloured), thin and close enough that all of them show on A4, painted at 300 dpi
// and printed to a PDF file (target 200 ms at 300 dpi). Every row counts what it painted.
#include "BenchMain.h"
#include "SheetFields.h"

#include "../tests/document/TestLayout.h"

#include "drawing/gdiplus/PathHelpers.h"
#include "fields/graphic/FeldMengenText.h"
#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

#include <fstream>
#include <functional>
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

// A pattern frame over A4 of Count coloured strips, each a new strip as Strip sets it.
void StripFrame(TFeldRahmen& Rahmen, int64_t Count, const std::function<void(TRMusterInfo&)>& Strip)
{
    Rahmen.SetPosX(50);
    Rahmen.SetPosY(50);
    Rahmen.SetWidth(2000);
    Rahmen.SetHeight(2870);
    Rahmen.SetRahmenType(rtMuster);
    TRMusterInfos* infos = Rahmen.MusterInfos();
    infos->Clear();
    while (infos->Count() < Count) {
        auto m = std::make_unique<TRMusterInfo>();
        m->SetColored(true);
        Strip(*m);
        infos->Add(std::move(m));
    }
}

// Paints the frame anew at 300 dpi over A4 every round (not the picture the field keeps of it), within
// Clip where one is given, as printing paints it; counts its ink and the process's memory.
void PaintFrameRounds(benchmark::State& State, TFeldRahmen& Rahmen, const TGPGraphicsPath* Clip = nullptr)
{
    static TGPBitmap bitmap(PixelsOf(2100), PixelsOf(2970), PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    if (Clip)
        g.SetClip(Clip, CombineModeIntersect);
    g.Clear(0xFFFFFFFF);
    AnsichtFlags.Printing = true;
    // The peak is counted from here: the process as it stands, the page included.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = StatusMB("VmRSS:");
    for (auto _ : State) {
        State.PauseTiming();
        g.Clear(0xFFFFFFFF);
        Rahmen.FreeShowBitmap();
        State.ResumeTiming();
        Rahmen.Paint(&g);
    }
    AnsichtFlags.Printing = false;
    CountInk(State, bitmap.ToQImage());
    const double peak = StatusMB("VmHWM:");
    State.counters["peak_MB"] = peak;
    // What the rounds took beyond the process and the page as they stood before them.
    State.counters["paint_MB"] = peak - before;
}

void ColouredStripsOnA4(benchmark::State& State)
{
    TTestLayout layout(1, 2100, 2970);
    TFeldRahmen rahmen(layout.Bereich(), nullptr, 0, 0);
    StripFrame(rahmen, State.range(0), [](TRMusterInfo& M) {
        M.SetAbstand(0);
        M.SetHoeheO(2);
        M.SetHoeheU(2);
        M.SetLaenge(20);
    });
    PaintFrameRounds(State, rahmen);
}
BENCHMARK(ColouredStripsOnA4)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Where the frame of 200 strips is painted.
enum class TStreifenZiel { Bitmap, RoundLabel, Pdf };

void TwoHundredStripsFrame(benchmark::State& State, TStreifenZiel Ziel)
{
    TTestLayout layout(1, 2100, 2970);
    TFeldRahmen rahmen(layout.Bereich(), nullptr, 0, 0);
    StripFrame(rahmen, 200, [](TRMusterInfo& M) {
        M.SetDicke(2);
        M.SetAbstand(2);
        M.SetHoeheO(5);
        M.SetHoeheU(5);
        M.SetLaenge(40);
    });
    switch (Ziel) {
    case TStreifenZiel::Bitmap: PaintFrameRounds(State, rahmen); break;
    case TStreifenZiel::RoundLabel: {
        // A label of rounded corners clips its fields to its outline.
        TGPGraphicsPath etikett;
        (void)AddRoundRectOutlineF(&etikett, TGPRectF{0, 0, 2100, 2970}, 60, 60);
        PaintFrameRounds(State, rahmen, &etikett);
        break;
    }
    case TStreifenZiel::Pdf:
        PrintPage(State, [&rahmen](TMyGraphics& G) {
            rahmen.FreeShowBitmap();
            rahmen.Paint(&G);
        });
        break;
    }
}
BENCHMARK_CAPTURE(TwoHundredStripsFrame, Bitmap300Dpi, TStreifenZiel::Bitmap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwoHundredStripsFrame, RoundLabel300Dpi, TStreifenZiel::RoundLabel)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwoHundredStripsFrame, Pdf, TStreifenZiel::Pdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

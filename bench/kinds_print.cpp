// Field kinds printed to a PDF file through the "PDF-Datei" printer, an A4 sheet of 24 labels (3 × 8 of
// 70 × 37 mm) each: a frame field filled with each pattern kind at its fill dialog's defaults, and a
// passe-partout round a photograph. Target: 200 ms or less a sheet each on one core, the file's bytes beside
// the time (counter PdfBytes). The time is the whole process's CPU: on one core a pattern paints on a pool
// thread, which the main thread's clock would not see. The other kinds' printed sheets are rows of their own benchmarks (frames, nutrition
// tables, hazard labels, compound shapes).
#include "BenchMain.h"
#include "DialogPatterns.h"
#include "Photo.h"
#include "SheetFields.h"

#include "../tests/document/TestLayout.h"

#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "fills/Fuellungen.h"
#include "foundation/settings/Zentral.h"
#include "pictures/ImageInfos.h"

#include <QGuiApplication>

namespace {

using namespace sheet;
using namespace dialogpatterns;

// The field as large as the label less 2 mm on every side.
void AufEtikett(TFeldBasis& Feld)
{
    Feld.SetPosX(20);
    Feld.SetPosY(20);
    Feld.SetWidth(EtiBreite - 40);
    Feld.SetHeight(EtiHoehe - 40);
}

void PatternSheetPdf(benchmark::State& State)
{
    const auto kind = TKind(State.range(0));
    State.SetLabel(KindNames[kind]);
    QTemporaryDir folder;
    PatternFolder = folder.path() + u'/';
    if (kind == kBitmap)
        WriteDefaultTexturePicture(PatternFolder + QString::fromUtf8(DefaultTextureName));
    TTestLayout layout(1, EtiBreite, EtiHoehe);
    TFeldRahmen feld(layout.Bereich(), nullptr, 0, 0);
    AufEtikett(feld);
    feld.SetRahmenType(rtLinien);
    const std::unique_ptr<TPatternBasic> pattern = DialogPattern(kind);
    feld.InnerFill()->SetDoFill(true);
    feld.InnerFill()->SetPattern(pattern.get());
    PrintSheet(State, {{&feld}});
}
BENCHMARK(PatternSheetPdf)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void PassepartoutSheetPdf(benchmark::State& State)
{
    TTestLayout layout(1, EtiBreite, EtiHoehe);
    TFeldPassepartout feld(layout.Bereich(), nullptr, 0, 0);
    AufEtikett(feld);
    feld.InnerBild()->SetMemImage(Photo());
    feld.InvalidateBild();
    feld.SetZeigeBild(true);
    PrintSheet(State, {{&feld}});
    if (!(feld.InnerRect().Width > 0))
        State.SkipWithError("the passe-partout was not laid out");
}
BENCHMARK(PassepartoutSheetPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }

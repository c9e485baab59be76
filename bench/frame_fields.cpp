// A sheet of 24 labels (3 × 8 of 70 × 37 mm on A4) painted at 300 dpi as printing paints it, each
// label framed by a symbol frame of catalogue shapes (card diamonds with their gradient, growing
// towards the middle of each side) round a rich-text field of five lines. Target: a sheet in 150 ms
// or less; the same sheet printed to a PDF file in 200 ms or less, its bytes beside the time.
#include "SheetFields.h"

#include "../tests/document/TestLayout.h"

#include "fields/graphic/FeldMengenText.h"
#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

namespace {

using namespace sheet;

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
BENCHMARK_CAPTURE(FrameFieldsSheet, Pdf, TZiel::Pdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

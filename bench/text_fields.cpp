// A sheet of 24 labels (3 × 8 of 70 × 37 mm on A4) painted at 300 dpi. A plain text field of three
// lines alone: with a fixed text, whose laid-out characters are reused from label to label, and
// with counter A in the text, which changes on every label (the merge case). A formatted text
// field alone, with counter A, a variable and the date. And the label of the three text-bearing
// kinds together: a plain text field of three lines with the counter, a formatted text field and
// a 4 × 3 table. Target: a sheet in 40 ms or less.
#include "BenchMain.h"
#include "SheetFields.h"

#include "platform/gdiplus/FontSetup.h"

#include <QGuiApplication>

namespace {

using namespace sheet;

const QString Fest = QStringLiteral("Erika Mustermann\rHauptstraße 12\r70173 Stuttgart");
const QString MitZaehler = QStringLiteral("Muster {#A3}\rHauptstraße 12\r70173 Stuttgart");

void PlaceAt(TFeldBasis* Feld, float X, float Y)
{
    Feld->SetPosX(X);
    Feld->SetPosY(Y);
}

void TextFieldSheetFixed(benchmark::State& State)
{
    const TEtikett etikett;
    const auto feld = TextFeld(etikett.Bereich(), Fest);
    PlaceAt(feld.get(), 20, 20);
    PaintSheet(State, {feld.get()});
    if (!feld->TextChars())
        State.SkipWithError("the text was not laid out");
}
BENCHMARK(TextFieldSheetFixed)->Unit(benchmark::kMillisecond);

void TextFieldSheetCounter(benchmark::State& State)
{
    const TEtikett etikett;
    const auto feld = TextFeld(etikett.Bereich(), MitZaehler);
    PlaceAt(feld.get(), 20, 20);
    PaintSheet(State, {feld.get()});
    if (!feld->TextChars())
        State.SkipWithError("the text was not laid out");
}
BENCHMARK(TextFieldSheetCounter)->Unit(benchmark::kMillisecond);

void VarTextFieldSheet(benchmark::State& State)
{
    const TEtikett etikett;
    const auto feld = VarTextFeld(etikett.Bereich(), EtiBreite - 40, 170);
    PlaceAt(feld.get(), 20, 20);
    PaintSheet(State, {feld.get()});
}
BENCHMARK(VarTextFieldSheet)->Unit(benchmark::kMillisecond);

// Left half: the address above the formatted text; right half: the table.
void LabelSheetThreeFields(benchmark::State& State)
{
    const TEtikett etikett;
    const auto text = TextFeld(etikett.Bereich(), MitZaehler, 320, 150);
    PlaceAt(text.get(), 20, 20);
    const auto varText = VarTextFeld(etikett.Bereich(), 320, 170);
    PlaceAt(varText.get(), 20, 180);
    const auto tabelle = Tabelle(etikett.Bereich(), 320, 330);
    PlaceAt(tabelle.get(), 360, 20);
    PaintSheet(State, {text.get(), varText.get(), tabelle.get()});
}
BENCHMARK(LabelSheetThreeFields)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.Fonts = true}); }

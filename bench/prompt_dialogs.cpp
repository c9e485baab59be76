// The variables' dialogs at the sizes a large layout brings. "Verwaltung der Variablen" opened (made, list filled,
// laid out and painted) on a layout of 500 variables of every kind; target 100 ms or less. The print-time
// prompt dialog before a label of 70 x 37 mm with eight prompts: the variables advanced, the frames built and
// filled, and the label preview painted with a text field that shows three of the prompts; target 50 ms or less.
#include "BenchMain.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/Layers.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/text/FeldText.h"
#include "foundation/styles/FontInfo.h"
#include "variables/LayoutDienste.h"
#include "variables/VarZaehler.h"
#include "variables/Variablen.h"
#include "variables/ui/AbfrageDlg.h"
#include "variables/ui/VariablenVerwDlg.h"
#include "workspace/Hilfslinien.h"
#include "workspace/layoutwindow/LayoutWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// 500 variables: constants, expressions, counters and prompts of every kind, in equal parts.
void FillVariables(int Count)
{
    TVariablen& vars = Variablen();
    vars.Clear();
    // Three-digit numbers keep the names equal to the ones the formulas below build. With 500
    // variables, kinds 0 to 3 occur 63 times and kinds 4 to 7 occur 62 times.
    for (int i = 0; i < Count; ++i) {
        const QString name = QStringLiteral("Var%1").arg(i, 3, 10, QLatin1Char('0'));
        switch (i % 8) {
        case 0: {
            auto* v = new TVarKonstateText(name);
            v->SetText(QStringLiteral("Text %1").arg(i));
            vars.Add(v);
            break;
        }
        case 1: {
            auto* v = new TVarKonstateNum(name);
            v->SetWert(i * 1.5);
            vars.Add(v);
            break;
        }
        case 2: {
            auto* v = new TVarAusdruckNum(name);
            // Refers to the numeric constant added just before it: for i = 10 the formula is
            // "Var009 * 2 + 1", and Var009 holds 9 * 1.5 = 13.5, which gives 28.
            v->SetFormel(QStringLiteral("Var%1 * 2 + 1").arg(i - 1, 3, 10, QLatin1Char('0')));
            vars.Add(v);
            break;
        }
        case 3: vars.Add(new TVarZaehler(name)); break;
        case 4: {
            auto* v = new TVarAbfrageText(name);
            v->FAbfrageText = QStringLiteral("Frage %1").arg(i);
            vars.Add(v);
            break;
        }
        case 5: vars.Add(new TVarAbfrageZahl(name)); break;
        case 6: vars.Add(new TVarAbfrageDatum(name)); break;
        default: {
            auto* v = new TVarAbfrageListe(name);
            v->SetVorgaben({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
            vars.Add(v);
            break;
        }
        }
    }
    // Runs once the list is complete, so the variable each formula names is already there.
    vars.UpdateValues();
}

// Filling the list stays outside the timed loop. The dialog is a local of the loop body, so each
// round pays for its construction, its opening, one painting and its destruction.
void VariablesManagerOpens500(benchmark::State& State)
{
    FillVariables(500);
    QPixmap shown;
    for (auto _ : State) {
        TDlgVariablenVerw dlg;
        dlg.Open();
        // Grabbing renders the widget into a pixmap at once, without waiting for the event loop to
        // deliver a paint event.
        shown = dlg.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    State.counters["variables"] = Variablen().Count();
    const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    // The corner pixel is passed as the reference colour; a null image has no pixel to read, so
    // opaque white stands in.
    CountInk(State, image, image.isNull() ? 0xFFFFFFFFu : image.pixel(0, 0));
    Variablen().Clear();
}
BENCHMARK(VariablesManagerOpens500)->Unit(benchmark::kMillisecond);

// The library may call this function several times while it settles the iteration count, so each
// call builds the global state anew and takes it down again at its end.
void PromptDialogBeforeLabel(benchmark::State& State)
{
    QTemporaryDir folder;
    InitEtikettenModul({folder.path(), folder.path(), folder.path(), folder.path()});
    RegisterLayoutDienste();
    RegisterSeitenHilfen();
    TTGAFelder felder(nullptr);
    // The hook holds a reference to a local, so it has to be reset before this function returns.
    GlobalFelderHook = [&felder] { return &felder; };

    TVariablen& vars = Variablen();
    vars.Clear();
    // Two rounds of text, number and list make six variables; the date and the counter below bring
    // them to eight.
    for (int i = 0; i < 2; ++i) {
        auto* text = new TVarAbfrageText(QStringLiteral("Text%1").arg(i));
        text->FAbfrageText = QStringLiteral("Text Nummer %1").arg(i);
        text->FVorgabe = QStringLiteral("Vorgabe %1").arg(i);
        vars.Add(text);
        auto* zahl = new TVarAbfrageZahl(QStringLiteral("Zahl%1").arg(i));
        zahl->FAbfrageText = QStringLiteral("Menge %1").arg(i);
        zahl->FEingabeNachkomma = 2;
        vars.Add(zahl);
        auto* liste = new TVarAbfrageListe(QStringLiteral("Liste%1").arg(i));
        liste->FAbfrageText = QStringLiteral("Sorte %1").arg(i);
        liste->SetVorgaben({QStringLiteral("Apfel"), QStringLiteral("Birne"), QStringLiteral("Quitte")});
        liste->SetVorgabe(QStringLiteral("Birne"));
        vars.Add(liste);
    }
    auto* datum = new TVarAbfrageDatum(QStringLiteral("Datum"));
    datum->FAbfrageText = QStringLiteral("Abgefüllt am");
    vars.Add(datum);
    auto* zaehler = new TVarZaehler(QStringLiteral("Nummer"));
    // Makes the counter one of the prompts, with the question set on the next line.
    zaehler->SetZuruecksetzen(zrAbfrage);
    zaehler->SetAbfragetext(QStringLiteral("Erste Nummer"));
    vars.Add(zaehler);

    TEtikettenBlatt blatt;
    TEtikettenInfo* info = blatt.Etikett1();
    // Sizes are in tenths of a millimetre: 700 × 370 is 70 × 37 mm, and three columns by eight
    // rows cover 210 × 296 mm.
    info->SetBreite(700);
    info->SetHoehe(370);
    info->SetSpalten(3);
    info->SetReihen(8);
    {
        // The inner block destroys the dialog first and then the layout, while the sheet, the
        // variables and the label module they were set up with still exist.
        TTGALayout layout;
        layout.SetEtikettenBlatt(&blatt);
        layout.SetEtikett(true);
        TLayoutBereich* bereich = layout.LayoutEtikett1();
        TLayers* layers = static_cast<TLayoutSeite*>(layout.Etikett1())->Layers();
        auto* feld = new TFeldText(bereich, nullptr, 40, 40);
        feld->SetIstNeu(false);
        // Starting at 40, 40, the field ends at 660, 330, which leaves 4 mm free on each side of
        // the label.
        feld->SetWidth(620);
        feld->SetHeight(290);
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(11);
        // Names four of the eight variables, so painting the preview has to put their current
        // values into the text.
        feld->SetText(QStringLiteral("{$Text0}\r{$Liste0}, {$Zahl0} kg\rNr. {$Nummer}"));
        layers->AktLayer()->AddFeld(feld);
        felder.Add(feld);
        // From here on globals point into locals of this block; they are reset after the loop,
        // before the layout goes away.
        AktBereich = bereich;
        SetAktLayers(layers);
        DruckAktiv = true;

        TDlgAbfrage dlg;
        dlg.show();
        // Handles the events of the first show before timing starts. The same dialog then serves
        // every round, so its construction is not measured.
        QCoreApplication::processEvents();
        int32_t frames = 0;
        for (auto _ : State) {
            dlg.Vorbereiten(true, 1, etRechteck1, info);
            // Paints directly, so the cost falls inside the round instead of in a later paint
            // event.
            dlg.LWVorschau->Preview()->PaintBitmap();
            frames = int32_t(dlg.Frames().size());
        }
        State.counters["frames"] = frames;
        // Has to come before the dialog is hidden and the globals the preview was painted with are
        // reset.
        CountWidgetInk(State, dlg.LWVorschau);
        dlg.hide();
        DruckAktiv = false;
        AktBereich = nullptr;
        SetAktLayers(nullptr);
        felder.ClearList();
    }
    Variablen().Clear();
    GlobalFelderHook = nullptr;
    LayoutDienste = {};
    SeitenHilfen = {};
    DoneEtikettenModul();
}
BENCHMARK(PromptDialogBeforeLabel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

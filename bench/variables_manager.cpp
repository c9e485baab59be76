// "Verwaltung der Variablen" on a layout of 500 variables of every kind: opening it (the list filled, every sheet
// reset, both expression selection lists filled) and the first paint. Target: 100 ms or less.
#include "BenchMain.h"
#include "variables/VarZaehler.h"
#include "variables/Variablen.h"
#include "variables/ui/VariablenVerwDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void FillVariables()
{
    // The list is shared by the whole process, so variables left in it would add to the 500.
    Variablen().Clear();
    for (int32_t i = 0; i < 500; ++i) {
        // Three digits with leading zeros give the names Var000 to Var499, each used once.
        const QString name = QStringLiteral("Var%1").arg(i, 3, 10, QLatin1Char('0'));
        TVarBasis* v = nullptr;
        // Six kinds in turn: 500 is 83 times 6 and 2 over, so the first two kinds occur 84 times
        // and the others 83 times.
        switch (i % 6) {
        case 0: {
            auto* k = new TVarKonstateNum(name);
            k->SetWert(i);
            v = k;
            break;
        }
        case 1: {
            auto* e = new TVarAusdruckNum(name);
            // Var000 is the numeric constant added first, so the name each formula refers to is
            // already in the list.
            e->SetFormel(QStringLiteral("$Var000 * 2"));
            v = e;
            break;
        }
        case 2: {
            auto* t = new TVarAbfrageText(name);
            t->FAbfrageText = QStringLiteral("Text?");
            v = t;
            break;
        }
        case 3: v = new TVarZaehler(name); break;
        case 4: {
            auto* l = new TVarAbfrageListe(name);
            l->SetVorgaben({QStringLiteral("a"), QStringLiteral("b")});
            v = l;
            break;
        }
        default: {
            auto* k = new TVarKonstateText(name);
            k->SetText(QStringLiteral("Text"));
            v = k;
            break;
        }
        }
        Variablen().Add(v);
    }
}

// The dialog is built once before the loop. A pass therefore measures filling and showing it
// again, not its construction.
void BM_OpenManagerOn500Variables(benchmark::State& State)
{
    FillVariables();
    TDlgVariablenVerw dlg;
    for (auto _ : State) {
        dlg.Open();
        dlg.show();
        // repaint() paints at once instead of queueing the request; processEvents() then handles
        // what showing the window left in the queue.
        dlg.repaint();
        QApplication::processEvents();
        dlg.hide();
    }
    Variablen().Clear();
}
BENCHMARK(BM_OpenManagerOn500Variables)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

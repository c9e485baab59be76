// The decorative frame dialog opened again (made once and kept): a frame of four lines with pattern
// strips and symbols, its frames bound, shown and painted once, then closed. Target: 60 ms or less.
// The strip list of the pattern page with 20 strips (every other one in gradient colours), painted
// whole. Target: 20 ms or less.
#include "BenchMain.h"
#include "fields/graphic/FeldRahmen.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "platform/gdiplus/FontSetup.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/grid/InputStuff.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/FeldRahmenDlg.h"
#include "ui/properties/frames/FraObjRahmen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

namespace {

void DecorativeFrameDialogReopen(benchmark::State& State)
{
    TFeldRahmen feld(nullptr, nullptr, 0, 0);
    feld.ChangeWinRect(0, 0, 600, 400);
    feld.LinienInfos()->Add(rletRund, 0xFF008000, 3, 4, 30);
    for (int i = 0; i < 5; ++i)
        feld.MusterInfos()->Add(std::make_unique<TRMusterInfo>());
    feld.SetRahmenType(rtSymbol);
    TDlgFeldRahmen dlg;
    // The first opening builds what is kept; the measured ones open it again.
    dlg.Vorbereiten(&feld, nullptr, 0);
    dlg.show();
    QCoreApplication::processEvents();
    dlg.Abschluss(mrNo);
    dlg.hide();
    for (auto _ : State) {
        dlg.Vorbereiten(&feld, nullptr, 0);
        dlg.show();
        QCoreApplication::processEvents();
        dlg.Abschluss(mrNo);
        dlg.hide();
    }
    dlg.Vorbereiten(&feld, nullptr, 0);
    dlg.show();
    QCoreApplication::processEvents();
    CountWidgetInk(State, &dlg);
    dlg.Abschluss(mrNo);
    dlg.hide();
}
BENCHMARK(DecorativeFrameDialogReopen)->Unit(benchmark::kMillisecond);

void PatternStripGridRepaint(benchmark::State& State)
{
    TFeldRahmen feld(nullptr, nullptr, 0, 0);
    feld.ChangeWinRect(0, 0, 600, 400);
    feld.MusterInfos()->Clear();
    for (int i = 0; i < 20; ++i) {
        auto m = std::make_unique<TRMusterInfo>();
        m->SetTyp(i % 4);
        m->SetColored(i % 2 == 1);
        m->SetOszilated(i % 4 == 1);
        m->SetDicke(float(2 + i % 3));
        feld.MusterInfos()->Add(std::move(m));
    }
    feld.SetRahmenType(rtMuster);
    TFraObjRahmen fra;
    fra.resize(560, 900);
    fra.SetInfos(&feld, nullptr);
    fra.PCRahmen->setCurrentWidget(fra.TSRaMuster);
    fra.show();
    QCoreApplication::processEvents();
    QImage bild(fra.IGMuster->size(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    for (auto _ : State) {
        fra.IGMuster->render(&bild);
        benchmark::DoNotOptimize(bild.constBits());
    }
    CountInk(State, bild);
    State.counters["rows"] = double(fra.IGMuster->RowCount());
    State.counters["height"] = double(fra.IGMuster->height());
}
BENCHMARK(PatternStripGridRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         {.App = TBenchApp::Widgets, .Fonts = true, .Before = [] { RegisterFieldKinds(); }});
}

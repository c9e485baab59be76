// The nutrition table dialog. Opening it on a table with every page filled (four languages, the
// separate vitamin table with its own columns, rows and header row, notes, border, font): binding
// the 13 nutrition frames and the common ones, shown and painted once, then closed. Target: 150 ms or
// less. A change in a frame (the group separators of the vitamins switched) and the repaint of the
// four-language table at 100 % zoom on the screen (96 dpi). Target: 30 ms or less.
#include "BenchMain.h"
#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/nutrition/NWKInfos.h"
#include "fields/nutrition/NWKSprachen.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/Image.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/nutrition/NWKDialogs.h"
#include "ui/properties/nutrition/NWKTabFrames.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void Daten()
{
    TNWKInfos& infos = NWKInfos();
    infos.Clear();
    infos.Energie()->SetMenge100(1000);
    infos.Fett()->SetMenge100(12.5);
    infos.GesFettSaeure()->SetMenge100(4.2);
    infos.Kohlenhydrate()->SetMenge100(30);
    infos.Zucker()->SetMenge100(8);
    infos.Eiweiss()->SetMenge100(6);
    infos.Salz()->SetMenge100(0.8);
    infos.FindAngabe(nwkVitaminA)->SetMenge100(300);
    infos.FindAngabe(nwkVitaminC)->SetMenge100(40);
    infos.FindAngabe(nwkCalcium)->SetMenge100(400);
    infos.SetPortion(25);
}

std::unique_ptr<TFeldNWKTabelle> VierSprachen()
{
    auto feld = std::make_unique<TFeldNWKTabelle>(nullptr, nullptr, 0, 0);
    feld->ChangeWinRect(0, 0, 900, 1400);
    const TNWKSprache sprachen[] = {nwkDeutsch, nwkEnglisch, nwkFranzoesisch, nwkItalienisch};
    for (int i = 0; i < 4; ++i)
        feld->SetSprache(i, NWKSprachen()->GetSprache(sprachen[i]));
    feld->VMInTab = false;
    feld->UmrahmungZeigen = true;
    feld->PortHinwZeigen = hzUnter;
    feld->UpdateValues();
    return feld;
}

void NutritionTableDialogOpen(benchmark::State& State)
{
    Daten();
    auto feld = VierSprachen();
    TDlgFeldNWKTabelle dlg;
    for (auto _ : State) {
        dlg.Vorbereiten(feld.get(), nullptr, 0);
        dlg.show();
        QCoreApplication::processEvents();
        dlg.Abschluss(mrNo);
        dlg.hide();
    }
    dlg.Vorbereiten(feld.get(), nullptr, 0);
    dlg.show();
    QCoreApplication::processEvents();
    CountWidgetInk(State, &dlg);
    dlg.Abschluss(mrNo);
    dlg.hide();
    NWKInfos().Clear();
}
BENCHMARK(NutritionTableDialogOpen)->Unit(benchmark::kMillisecond);

void NutritionTableFrameChangeRepaint(benchmark::State& State)
{
    Daten();
    auto feld = VierSprachen();
    TFraNWKVitUndMin fra;
    fra.OnChanged = [&feld](TObject*) { feld->ResetPaths(); };
    fra.SetInfos(feld.get());
    // The table at 100 % on a 96-dpi screen, as the layout window shows it.
    constexpr float Dpi = 96;
    TGPBitmap bitmap(int(900 / 254.0f * Dpi) + 1, int(2400 / 254.0f * Dpi) + 1, PixelFormat32bppPARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
    for (auto _ : State) {
        fra.CBGruppeAnz->click();
        g.Clear(0xFFFFFFFF);
        feld->Paint(&g);
    }
    CountInk(State, bitmap.ToQImage());
    NWKInfos().Clear();
}
BENCHMARK(NutritionTableFrameChangeRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         {.App = TBenchApp::Widgets, .Fonts = true, .Before = [] { RegisterFieldKinds(); }});
}

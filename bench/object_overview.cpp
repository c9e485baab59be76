// The object overview's tree for a page of 2,000 text fields on 10 layers: filling the tree from the
// layers (target 40 ms or less) and selecting one field through a click on its node, which activates
// the field's layer and selects it alone (target 5 ms or less).
#include "BenchMain.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "fields/text/FeldText.h"
#include "ui/properties/tools/FeldInspektor.h"
#include "workspace/edit/TGA_EditStuff.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

struct TSeite {
    TTGAFelder Felder{nullptr};
    TLayers Layers{nullptr, 1, nullptr};
    std::vector<TFeldBasis*> Alle;

    TSeite()
    {
        RegisterFeldText();
        GlobalFelderHook = [this] { return &Felder; };
        for (int32_t l = 0; l < 10; ++l) {
            TLayer* layer = Layers.AddNewLayer();
            for (int32_t i = 0; i < 200; ++i) {
                auto* f = new TFeldText(nullptr, nullptr, 10.0f * i, 10.0f * l);
                f->SetText(QStringLiteral("Feld %1 auf Ebene %2").arg(i).arg(l + 1));
                f->SetIstNeu(false);
                Felder.Add(f);
                layer->AddFeld(f);
                Alle.push_back(f);
            }
        }
        Layers.ActivateLayer(Layers.GetLayer(0));
        SetAktLayers(&Layers);
    }
    ~TSeite()
    {
        SetAktLayers(nullptr);
        Felder.ClearList();
        GlobalFelderHook = nullptr;
    }
};

void BM_FillTree2000Fields10Layers(benchmark::State& State)
{
    TSeite seite;
    TFrmFeldInspektor fenster;
    for (auto _ : State)
        fenster.FillInspektorTree();
    State.counters["nodes"] = double(fenster.TVFelder->topLevelItem(0)->childCount());
}
BENCHMARK(BM_FillTree2000Fields10Layers)->Unit(benchmark::kMillisecond);

void BM_SelectFieldThroughItsNode(benchmark::State& State)
{
    TSeite seite;
    TFrmFeldInspektor fenster;
    fenster.OnSelectField = [](TFeldBasis* Feld, bool Clear, bool) { GlobalTGAEditHelper()->AddSelBuffer(Feld, Clear); };
    fenster.Sync();
    size_t i = 0;
    for (auto _ : State) {
        // Every click lands on another layer's field.
        TFeldBasis* feld = seite.Alle[(i++ * 211) % seite.Alle.size()];
        fenster.TreeMouseUp(feld->InspektorNode(), Qt::NoModifier, false);
    }
    GlobalTGAEditHelper()->ClearSelBuffer();
    FreeGlobalEditHelper();
}
BENCHMARK(BM_SelectFieldThroughItsNode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

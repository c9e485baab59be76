// Painting the 24 labels of an A4 sheet (3 x 8 labels of 70 x 37 mm) at 300 dpi, each with a table
// of 4 columns (fixed, relative, automatic, fixed), a header row and 3 rows, in the default fills
// and lines, as printing paints them.
#include "drawing/graphics/MyGraphics.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "document/layout/LayoutBasis.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/Image.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

constexpr float Dpi = 300;
constexpr float EtiW = 700, EtiH = 370; // tenths of a millimetre

std::unique_ptr<TTGA_FeldTabelle> Tabelle()
{
    auto t = std::make_unique<TTGA_FeldTabelle>(nullptr, nullptr, 0, 0);
    t->SetWidth(EtiW);
    t->SetHeight(EtiH);
    t->SetUseParentFont(false);
    t->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    t->DefinedFontInfo()->SetSize(8);
    for (int32_t i = 0; i < 3; ++i)
        t->AddSpalte();
    t->SetInhalte(3,
                  {{"Brennwert", "Fett", "Zucker"},
                   {"1.520 kJ", "12,5 g", "3,1 g"},
                   {"360 kcal", "davon gesättigt 4 g", "0,2 g"},
                   {"18 %", "17 %", "3 %"}});
    const char* titel[4] = {"Nährwert", "je 100 g", "Anmerkung", "RI"};
    for (int32_t i = 0; i < 4; ++i)
        t->GetSpalte(i)->SetTitel(QString::fromUtf8(titel[i]));
    t->GetSpalte(0)->SetBreiteFest(160);
    t->GetSpalte(1)->SetBreite(tsbRelativ);
    t->GetSpalte(1)->SetBreiteRelativ(0);
    t->GetSpalte(2)->SetBreite(tsbAuto);
    t->GetSpalte(3)->SetBreiteFest(80);
    t->GetSpalte(3)->SetInhHAlignment(taRightJustify);
    return t;
}

void TableSheet300Dpi(benchmark::State& State)
{
    const int w = int(2100 / 254.0f * Dpi), h = int(2970 / 254.0f * Dpi);
    TGPBitmap bitmap(w, h, PixelFormat32bppARGB);
    TMyGraphics g(&bitmap);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    const auto tabelle = Tabelle();
    AnsichtFlags.Printing = true;
    // Cleared once: the sheet's clearing is not the tables' work.
    g.Clear(0xFFFFFFFF);
    for (auto _ : State) {
        for (int32_t reihe = 0; reihe < 8; ++reihe)
            for (int32_t spalte = 0; spalte < 3; ++spalte) {
                const GraphicsState state = g.Save();
                g.ScaleTransform(Dpi / 254.0f, Dpi / 254.0f);
                g.TranslateTransform(spalte * EtiW, 37 + reihe * EtiH);
                tabelle->Paint(&g);
                g.Restore(state);
            }
    }
    AnsichtFlags.Printing = false;
    State.counters["labels"] = 24;
}
BENCHMARK(TableSheet300Dpi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    RegisterProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

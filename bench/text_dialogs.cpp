// The font chooser opened with every installed family listed, each entry drawn in its own face as
// the open list shows it, and the character grid repainted after an arrow key.
#include "BenchMain.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/styles/FontInfo.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/properties/dialogs/CharListBox.h"
#include "ui/properties/dialogs/FontFamilyList.h"
#include "ui/properties/dialogs/SchriftenDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

void FontChooserOpen(benchmark::State& State)
{
    TDlgSchriften dlg;
    TFontInfo font(QStringLiteral("Liberation Sans"), 12, 0xFF000000);
    dlg.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
    // Switched before the bitmap is sized, since its height comes from the number of entries
    // listed at this point.
    dlg.GBFontClasses->BtnAllFamilies->click();
    const int32_t hoehe = dlg.CBFontname->ItemHeight();
    // One strip holds the whole list, 320 pixels wide: 200 entries of 20 pixels make it 4,000
    // high. The lower bound of 1 keeps an empty list from giving a null image, on which no painter
    // can begin.
    QImage bild(320, hoehe * std::max(1, dlg.CBFontname->count()), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    for (auto _ : State) {
        dlg.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
        // Lives for one round only, so painting has ended before the ink is counted.
        QPainter p(&bild);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        for (int32_t i = 0; i < dlg.CBFontname->count(); ++i)
            dlg.CBFontname->DrawItem(&p, i, TRect(0, i * hoehe, 320, (i + 1) * hoehe), {});
    }
    State.counters["families"] = double(dlg.CBFontname->count());
    // The strip is filled white only once, before the rounds, so this counts what is left after
    // they have all painted over each other.
    CountInk(State, bild);
}
BENCHMARK(FontChooserOpen)->Unit(benchmark::kMillisecond);

void CharGridArrowKey(benchmark::State& State)
{
    TCharListBox grid;
    grid.SetSelChar(QChar(100));
    for (auto _ : State) {
        // Each round steps on from the character the last one reached, starting at 100, so the
        // selection is not reset between rounds.
        grid.SetSelChar(QChar(CharGridStep(grid.SelChar().unicode(), VK_RIGHT)));
        grid.PaintBuffer();
        benchmark::DoNotOptimize(grid.Buffer().constBits());
    }
    CountInk(State, grid.Buffer());
}
BENCHMARK(CharGridArrowKey)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

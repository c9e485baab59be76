// Repainting the whole-sheet view of the layout window: an A4 sheet of 24 labels (3 × 8, 70 × 37.1 mm)
// with five area fields on the label, at 100 % zoom in a window that shows the whole sheet.
// Target: 16 ms or less per repaint.
#include "BenchMain.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Builds a label sheet with fields in memory, connects a layout window to a painter and times
// synchronous repaints of the preview bitmap. The painter, field list and layout are locals
// reached through globals and hooks, so these are set before painting and cleared before the
// locals go out of scope. After the loop the bitmap is scanned, so that a run that painted nothing
// is reported as an error.
void BM_RepaintSheet24Labels(benchmark::State& State)
{
    QTemporaryDir dir;
    InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
    TTGAFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    RegisterFeldFlaeche();
    TTGALayout layout;
    TEtikettenBlatt blatt;
    TEtikettenInfo* e = blatt.Etikett1();
    // Sizes are in tenths of a millimetre: three columns of 700 give 2100, the full A4 width, and
    // eight rows of 371 give 2968 of 2970.
    e->SetBreite(700);
    e->SetHoehe(371);
    e->SetRandLinks(0);
    e->SetRandOben(0);
    e->SetSpalten(3);
    e->SetReihen(8);
    layout.SetLetzteReihe(false);
    layout.SetEtikettenBlatt(&blatt);
    layout.SetEtikett(true);
    GlobalLayout = &layout;
    TLayoutBereich* bereich = layout.LayoutEtikett1();

    // The fields stand on the label page's own layers, as when the program selects the label region: the
    // sheet view paints each label region with its page's layers.
    auto* seite = dynamic_cast<TLayoutSeite*>(layout.Etikett1());
    if (!bereich || !seite || !seite->Layers() || !seite->Layers()->AktLayer()) {
        State.SkipWithError("the layout has no label page with a layer");
        return;
    }
    TLayer* layer = seite->Layers()->AktLayer();
    SetAktLayers(seite->Layers());
    for (int32_t i = 0; i < 5; ++i) {
        auto* f = new TFeldFlaeche(bereich, nullptr, 0, 0);
        f->SetIstNeu(false);
        f->PutRelXPos(rxpAbsolut);
        f->PutRelYPos(rypAbsolut);
        f->SetWidth(250);
        f->SetHeight(60);
        // The fields alternate between x 40 and 100 and step down by 62, leaving a gap of 2
        // between heights of 60. The last one ends at 278 + 60 = 338, inside the label height of
        // 371.
        f->SetPosX(40.0f + 60 * (i % 2));
        f->SetPosY(30.0f + 62 * i);
        layer->AddFeld(f);
    }

    TLayoutWindow window;
    window.SetPrinterPage(false);
    window.SetPrintScale(10);
    window.SetCentered(false);
    window.resize(800, 1130);
    window.SetUserSize(297, 210, 0, 0);
    window.SetZoom(100);
    window.show();
    TTGAPainter painter(&window);
    SetGlobalPainter(&painter);
    AktBereich = nullptr;
    window.OnPaint = [&painter](TObject*) { painter.Paint(false); };

    int64_t labels = 0;
    // Installed after the window is shown, just before the loop, and divided by the iterations
    // below: 240 calls in 10 passes would report 24 labels.
    PainterHooks.AdvanceCounters = [&labels] { ++labels; };
    for (auto _ : State)
        window.Preview()->PaintBitmap();
    State.counters["labels"] = double(labels) / double(State.iterations());
    const QImage& image = window.Preview()->Bitmap();
    // Counts pixels with a lightness below 200 of 255, outside the timed loop, so the scan does
    // not add to the measured time.
    int64_t filled = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            filled += image.pixelColor(x, y).lightness() < 200 ? 1 : 0;
    State.counters["dark_pixels"] = double(filled);
    if (filled == 0)
        State.SkipWithError("nothing was painted");
    // BENCH_SAVE holds the file name under which the last bitmap is kept for viewing.
    if (!qEnvironmentVariableIsEmpty("BENCH_SAVE"))
        image.save(qEnvironmentVariable("BENCH_SAVE"));
    // The hook refers to the local counter and must not outlive it.
    PainterHooks = {};

    SetGlobalPainter(nullptr);
    SetAktLayers(nullptr);
    felder.ClearList();
    GlobalFelderHook = nullptr;
    GlobalLayout = nullptr;
    DoneEtikettenModul();
}
BENCHMARK(BM_RepaintSheet24Labels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, {.App = TBenchApp::Widgets}); }

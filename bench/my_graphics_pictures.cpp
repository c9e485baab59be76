// Drawing a 1500 x 1500 picture through TMyGraphics: plainly, with near-white keyed out, and keyed
// and grey together. Transparency is a colour key of each draw (the caller's bitmap stays as it is),
// so its cost is paid on every draw; the plain draw is the yardstick. Besides: a repaint of a picture of
// 4,000 x 3,000 in a field of 40 x 30 mm on the screen (151 x 113 pixels), sampled as a kept bitmap of the
// program's own is (the yardstick) and averaged as a picture a person placed, its average kept from the
// first paint; and the same picture in a picture field on a label painted as the screen paints it, through the
// bitmap the field keeps of itself, made at the first paint.
#include "BenchMain.h"
#include "app/ProgramParts.h"
#include "app/layoutfile/LayoutDatei.h"
#include "document/fields/Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "platform/printing/Printer.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

constexpr int Side = 1500;

TGPBitmap& Picture()
{
    static TGPBitmap* B = [] {
        auto* Bmp = new TGPBitmap(Side, Side);
        QImage& Img = Bmp->QtImageRef();
        for (int Y = 0; Y < Side; ++Y)
            for (int X = 0; X < Side; ++X)
                Img.setPixel(X, Y, ((X / 8 + Y / 8) % 2) ? 0xFFF8F8F8u : 0xFF3080C0u);
        return Bmp;
    }();
    return *B;
}

void DrawWith(benchmark::State& State, bool Transparent, bool GrayScale)
{
    TGPBitmap Target(Side, Side);
    for (auto _ : State) {
        TMyGraphics G(&Target);
        G.DrawImage(&Picture(), TGPRectF{0, 0, Side, Side}, Transparent, GrayScale, false);
    }
    State.SetItemsProcessed(State.iterations() * int64_t(Side) * Side);
    // The target starts transparent.
    CountInk(State, Target.ToQImage(), 0);
}

// Range 0: sampled; 1: averaged, the average kept from a first paint before the clock starts.
TGPBitmap* LargeGrid()
{
    static TGPBitmap* Large = [] {
        auto* Bmp = new TGPBitmap(4000, 3000);
        QImage& Img = Bmp->QtImageRef();
        for (int Y = 0; Y < Img.height(); ++Y)
            for (int X = 0; X < Img.width(); ++X)
                Img.setPixel(X, Y, (X % 8 == 0 || Y % 8 == 0) ? 0xFF000000u : 0xFFFFFFFFu);
        return Bmp;
    }();
    return Large;
}

// The picture in a field of 40 x 30 mm on a label of 70 x 37 mm, the label painted at 96 dpi as the screen
// paints it (259 x 140 pixels).
void RepaintFieldOnLabel(benchmark::State& State)
{
    TEtikettenBlatt blatt;
    TFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    {
        TTGALayout layout;
        blatt.SetEtikettenTyp(etRechteck2);
        blatt.Etikett1()->SetBreite(700);
        blatt.Etikett1()->SetHoehe(370);
        layout.SetEtikettenBlatt(&blatt);
        layout.SetEtikett(true);
        auto* feld = new TFeldBild(layout.LayoutEtikett1(), nullptr, 50, 35);
        feld->BildInfos()->OriginalBild()->LoadBitmap(LargeGrid());
        feld->BildInfos()->Invalidate();
        feld->SetWidth(400);
        feld->SetHeight(300);
        static_cast<TLayoutSeite*>(layout.Etikett1())->Layers()->AktLayer()->AddFeld(feld);
        TGPBitmap target(259, 140, PixelFormat32bppARGB);
        (void)target.SetResolution(96, 96);
        const auto paint = [&] {
            TMyGraphics g(&target);
            g.SetPageUnit(UnitMillimeter);
            g.SetPageScale(0.1f);
            PaintLayoutThumbnail(&layout, &g);
        };
        paint();
        for (auto _ : State)
            paint();
        State.SetLabel("a field through its kept bitmap");
        CountInk(State, target.ToQImage(), 0);
        felder.ClearList();
    }
    GlobalFelderHook = nullptr;
}

void BM_RepaintLargePictureField(benchmark::State& State)
{
    if (State.range(0) == 2) {
        RepaintFieldOnLabel(State);
        return;
    }
    TGPBitmap* Large = LargeGrid();
    if (State.range(0) == 1)
        Large->SetAveragedWhenSmaller();
    TGPBitmap Target(151, 113);
    const auto paint = [&] {
        TGPGraphics G(&Target);
        G.DrawImage(Large, TGPRectF{0, 0, 151, 113});
    };
    paint();
    for (auto _ : State)
        paint();
    State.SetLabel(State.range(0) == 1 ? "averaged, kept" : "sampled");
    CountInk(State, Target.ToQImage(), 0);
}

void BM_DrawImagePlain(benchmark::State& State) { DrawWith(State, false, false); }
void BM_DrawImageTransparent(benchmark::State& State) { DrawWith(State, true, false); }
void BM_DrawImageTransparentGrey(benchmark::State& State) { DrawWith(State, true, true); }

} // namespace

BENCHMARK(BM_DrawImagePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintLargePictureField)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawImageTransparent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageTransparentGrey)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    static QTemporaryDir sheets;
    return RunBenchmarks(argc, argv,
                         {.App = TBenchApp::Widgets, .Before = [] {
                              RegisterProgramParts();
                              InitEtikettenModul({sheets.path(), sheets.path(), sheets.path(), sheets.path()});
                              SharedPrinter()->SetScaling(cscMM10);
                          }});
}

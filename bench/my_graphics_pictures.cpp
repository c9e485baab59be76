// Drawing a 1500 x 1500 picture through TMyGraphics: plainly, with near-white keyed out, and keyed
// and grey together. Transparency is a colour key of each draw (the caller's bitmap stays as it is),
// so its cost is paid on every draw; the plain draw is the yardstick. Besides: a repaint of a picture of
// 4,000 x 3,000 in a field of 40 x 30 mm on the screen (151 x 113 pixels), sampled as a kept bitmap of the
// program's own is (the yardstick) and averaged as a picture a person placed, its average kept from the
// first paint.
#include "BenchMain.h"
#include "drawing/graphics/MyGraphics.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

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
void BM_RepaintLargePictureField(benchmark::State& State)
{
    static TGPBitmap* Large = [] {
        auto* Bmp = new TGPBitmap(4000, 3000);
        QImage& Img = Bmp->QtImageRef();
        for (int Y = 0; Y < Img.height(); ++Y)
            for (int X = 0; X < Img.width(); ++X)
                Img.setPixel(X, Y, (X % 8 == 0 || Y % 8 == 0) ? 0xFF000000u : 0xFFFFFFFFu);
        return Bmp;
    }();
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
BENCHMARK(BM_RepaintLargePictureField)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawImageTransparent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageTransparentGrey)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }

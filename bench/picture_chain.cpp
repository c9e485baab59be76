// A 4000 x 3000 photo through a picture's whole way to its output bitmap: the JPEG decoded from the
// layout's picture cache, then "Helligkeit / Kontrast" and "Negativ (invertieren)". The target is
// 250 ms for the whole way.
#include "drawing/gdiplus/ImageHelpers.h"
#include "pictures/ImageCache.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

QByteArray Photo()
{
    TGPBitmap b(4000, 3000, PixelFormat32bppRGB);
    QImage& img = b.QtImageRef();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, ((x ^ y) >> 2) & 0xFF);
    }
    TMemoryStream s;
    (void)SaveBitmapAsJpeg(&b, &s, 90);
    return s.ToBytes();
}

void BM_PhotoThroughBrightnessAndNegative(benchmark::State& State)
{
    TImageInfos picture;
    picture.SetMemImage(Photo());
    auto* helligkeit = picture.AddHelligkeit();
    helligkeit->SetHelligkeit(30);
    helligkeit->SetKontrast(20);
    picture.AddEffekt(bft_Inverse);
    for (auto _ : State) {
        picture.Invalidate();
        benchmark::DoNotOptimize(picture.GetOutBitmap());
    }
    State.SetItemsProcessed(State.iterations() * int64_t(4000) * 3000);
}

} // namespace

BENCHMARK(BM_PhotoThroughBrightnessAndNegative)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ImageCache().Clear();
    return 0;
}

// A 4000 x 3000 photo as a picture meets it: the JPEG decoded and run through "Helligkeit / Kontrast"
// and "Negativ (invertieren)", the first effect reading the decoded picture (which the picture keeps)
// and writing a new bitmap, as a picture's chain runs. The target is 250 ms for the whole; main prints
// the median of interleaved repetitions of each step and of the whole, next to a yardstick of the
// machine's state: one plain copy and one table pass over the same 48 MB in memory used before.
#include "BenchMain.h"
#include "pictures/effects/BildEffekte.h"
#include "platform/gdiplus/Image.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

// A photo-like picture (smooth gradients with fine noise, so the JPEG is not trivially small).
const QByteArray& Jpeg()
{
    static const QByteArray bytes = [] {
        QImage image(Width, Height, QImage::Format_RGB32);
        uint32_t seed = 4711;
        for (int y = 0; y < Height; ++y) {
            auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < Width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const uint32_t noise = (seed >> 28) & 0x0F;
                line[x] = 0xFF000000u | ((x * 255 / Width + noise) & 0xFF) << 16 |
                          ((y * 255 / Height + noise) & 0xFF) << 8 | (((x + y) / 28 + noise) & 0xFF);
            }
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        return out;
    }();
    return bytes;
}

std::unique_ptr<TGPBitmap> Decode() { return std::make_unique<TGPBitmap>(Jpeg()); }

// The chain as a picture runs it: the decoded picture stays, the first effect writes a new bitmap.
std::unique_ptr<TGPBitmap> RunChain(const TGPBitmap* decoded)
{
    TBF_Helligkeit helligkeit(nullptr);
    helligkeit.SetHelligkeit(40);
    helligkeit.SetKontrast(60);
    TBF_Inverse inverse(nullptr);
    return inverse.Apply(helligkeit.ApplyTo(decoded));
}

void BM_DecodeAndEffects(benchmark::State& state)
{
    for (auto _ : state) {
        auto decoded = Decode();
        auto result = RunChain(decoded.get());
        benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_DecodeAndEffects)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A copy of the pixels and one pass through a 256-entry table, in plain C++, over memory that was
// used before (the cost of new memory is the allocator's and the system's, not the pixel work's).
void Yardstick()
{
    static std::vector<uint32_t> source(size_t(Width) * Height, 0xFF336699u);
    static std::vector<uint32_t> target(source.size());
    std::memcpy(target.data(), source.data(), source.size() * 4);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uint8_t(255 - i);
    auto* bytes = reinterpret_cast<uint8_t*>(target.data());
    for (size_t i = 0; i < target.size() * 4; i += 4) {
        bytes[i] = table[bytes[i]];
        bytes[i + 1] = table[bytes[i + 1]];
        bytes[i + 2] = table[bytes[i + 2]];
    }
    benchmark::DoNotOptimize(target.data());
}

void Interleaved(int repetitions)
{
    std::vector<double> decode, effects, whole, yardstick;
    for (int rep = 0; rep < repetitions; ++rep) {
        const auto ty = std::chrono::steady_clock::now();
        Yardstick();
        yardstick.push_back(Since(ty));
        const auto t0 = std::chrono::steady_clock::now();
        auto decoded = Decode();
        decode.push_back(Since(t0));
        const auto t1 = std::chrono::steady_clock::now();
        auto result = RunChain(decoded.get());
        effects.push_back(Since(t1));
        whole.push_back(Since(t0));
        benchmark::DoNotOptimize(result.get());
    }
    std::printf("\n%d x %d JPEG (%lld bytes), medians of %d repetitions:\n", Width, Height,
                static_cast<long long>(Jpeg().size()), repetitions);
    std::printf("  decode                         %8.1f ms\n", Median(decode));
    std::printf("  brightness/contrast + negative %8.1f ms\n", Median(effects));
    std::printf("  yardstick: copy + table pass   %8.1f ms\n", Median(yardstick));
    std::printf("  whole                          %8.1f ms   (target 250 ms: %s)\n", Median(whole),
                Median(whole) <= 250.0 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {.After = [] { Interleaved(9); }});
}

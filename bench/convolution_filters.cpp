// The convolution filters on a 2000 x 2000 bitmap next to the yardstick a Qt programmer would
// write: a plain single-threaded separable integer loop over a QImage, for the 3 x 3 [1 2 1] and
// the 5 x 5 [1 4 6 4 1] kernels. Besides the usual benchmark runs, main times all cases in one
// process with interleaved repetitions and prints the medians and their ratios to the yardstick.
#include "BenchMain.h"
#include "drawing/filters/GPBmpStuff.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace {

// Times ConvolveKernel against a hand-written separable loop on one fixed noise image. Cases() is
// the single table of work: Register() turns it into benchmark runs, and Interleaved() replays it
// for medians and ratios. Both drivers must refill Input() and set the thread count before each
// Run, because the filter cases move the bitmap out of that shared slot. The loop cases read
// Source() directly and ignore both.
constexpr int Side = 2000;

QImage Noise()
{
    QImage Img(Side, Side, QImage::Format_ARGB32);
    // The fixed seed gives the same pixels in every process; the unsigned multiplication may wrap,
    // which is well defined.
    uint32_t S = 12345;
    for (int Y = 0; Y < Side; ++Y) {
        auto* Line = reinterpret_cast<uint32_t*>(Img.scanLine(Y));
        for (int X = 0; X < Side; ++X) {
            S = S * 1664525u + 1013904223u;
            Line[X] = S | 0xFF000000u;
        }
    }
    return Img;
}

const QImage& Source()
{
    static const QImage Img = Noise();
    return Img;
}

// The yardstick: columns into a row of sums, then along the row, (sum + half) >> shift.
template <int N>
QImage SeparableLoop(const QImage& In, const int (&K)[N], int Shift)
{
    // Only pixels at least R away from every edge are computed. The border of Out stays
    // uninitialised, so compare results on the interior alone.
    constexpr int R = N / 2;
    const int W = In.width(), H = In.height();
    QImage Out(W, H, QImage::Format_ARGB32);
    std::vector<int> Sums(size_t(W) * 4);
    const int Half = 1 << (Shift - 1);
    for (int Y = R; Y < H - R; ++Y) {
        const uchar* P0 = In.constScanLine(Y - R);
        for (int X = 0; X < 4 * W; ++X)
            Sums[size_t(X)] = K[0] * P0[X];
        for (int I = 1; I < N; ++I) {
            const uchar* P = In.constScanLine(Y - R + I);
            for (int X = 0; X < 4 * W; ++X)
                Sums[size_t(X)] += K[I] * P[X];
        }
        const uchar* Own = In.constScanLine(Y);
        uchar* O = Out.scanLine(Y);
        for (int X = R; X < W - R; ++X) {
            // Sums holds four interleaved channels per pixel, so Q starts R pixels left of X and
            // steps by 4.
            const int* Q = Sums.data() + 4 * (X - R);
            int S0 = 0, S1 = 0, S2 = 0;
            for (int I = 0; I < N; ++I, Q += 4) {
                S0 += K[I] * Q[0];
                S1 += K[I] * Q[1];
                S2 += K[I] * Q[2];
            }
            O[4 * X] = uchar((S0 + Half) >> Shift);
            O[4 * X + 1] = uchar((S1 + Half) >> Shift);
            O[4 * X + 2] = uchar((S2 + Half) >> Shift);
            // Alpha is copied from the source row, not filtered.
            O[4 * X + 3] = Own[4 * X + 3];
        }
    }
    return Out;
}

// The shift passed with a kernel must match the square of its sum: 4 * 4 = 16 = 1 << 4 here, 16 *
// 16 = 256 = 1 << 8 for K5. A 3 x 3 window of 255 then gives (4080 + 8) >> 4 = 255, which still
// fits a uchar.
constexpr int K3[3] = {1, 2, 1};
constexpr int K5[5] = {1, 4, 6, 4, 1};

struct Case {
    const char* Name;
    int Threads; // 0: one per core; -1: the yardstick
    std::function<void()> Run;
};

// The filters consume their source: each run gets a fresh copy, made before the clock starts.
std::unique_ptr<TGPBitmap>& Input()
{
    static std::unique_ptr<TGPBitmap> In;
    return In;
}

std::unique_ptr<TGPBitmap> FreshInput()
{
    // Converted from the QImage once; later calls only build a new bitmap from it.
    static const TGPBitmap Master(Source());
    return std::make_unique<TGPBitmap>(&Master);
}

void RunFilter(const TDyn2DArray& Kernel, float Factor)
{
    benchmark::DoNotOptimize(ConvolveKernel(std::move(Input()), Kernel, Factor, 0).get());
}

std::vector<Case> Cases()
{
    // The lambdas carry no thread count, so one serves both rows of a filter; the driver applies
    // Case::Threads.
    const auto G3 = [] { RunFilter(KernelGaussian3x3, 1.0f / 16); };
    const auto Sh3 = [] { RunFilter(KernelSharpen3x3, 1.0f / 8); };
    const auto G5 = [] { RunFilter(KernelGaussian5x5, 1.0f / 159); };
    const auto G5B = [] { RunFilter(KernelGaussian5x5B, 1.0f / 256); };
    // Interleaved() relies on this table: the two loops must stay at index 0 and 1, and "5x5" in a
    // name selects the 5 x 5 yardstick.
    return {
        {"loop 3x3", -1, [] { benchmark::DoNotOptimize(SeparableLoop(Source(), K3, 4).constBits()); }},
        {"loop 5x5", -1, [] { benchmark::DoNotOptimize(SeparableLoop(Source(), K5, 8).constBits()); }},
        {"Gaussian 3x3, 1 thread", 1, G3},
        {"Gaussian 3x3, threads", 0, G3},
        {"Sharpen 3x3, 1 thread", 1, Sh3},
        {"Sharpen 3x3, threads", 0, Sh3},
        {"Gaussian 5x5 [1 4 6 4 1], 1 thread", 1, G5B},
        {"Gaussian 5x5 [1 4 6 4 1], threads", 0, G5B},
        {"Gaussian 5x5 (not separable), 1 thread", 1, G5},
        {"Gaussian 5x5 (not separable), threads", 0, G5},
    };
}

void Register()
{
    // C is captured by value because the vector is gone by the time the benchmarks run.
    for (const Case& C : Cases())
        benchmark::RegisterBenchmark(C.Name, [C](benchmark::State& State) {
            for (auto _ : State) {
                State.PauseTiming();
                Input() = FreshInput();
                // The yardstick's -1 becomes 0 here.
                SetFilterThreadCount(std::max(C.Threads, 0));
                State.ResumeTiming();
                C.Run();
            }
            State.SetItemsProcessed(State.iterations() * int64_t(Side) * Side);
        })->Unit(benchmark::kMillisecond);
}

double Median(std::vector<double> V)
{
    // V is a copy, so the caller's order survives. It must not be empty; 15 values give index 7,
    // the true middle.
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

void Interleaved(int Repetitions)
{
    const std::vector<Case> All = Cases();
    std::vector<std::vector<double>> Times(All.size());
    // Repetitions form the outer loop, so a drift in machine speed spreads over all cases instead
    // of hitting one.
    for (int Rep = 0; Rep < Repetitions; ++Rep)
        for (size_t I = 0; I < All.size(); ++I) {
            Input() = FreshInput();
            SetFilterThreadCount(std::max(All[I].Threads, 0));
            const auto T0 = std::chrono::steady_clock::now();
            All[I].Run();
            Times[I].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
        }
    const double Loop3 = Median(Times[0]), Loop5 = Median(Times[1]);
    std::printf("\nInterleaved, %d repetitions, medians on %d x %d:\n", Repetitions, Side, Side);
    for (size_t I = 0; I < All.size(); ++I) {
        const double M = Median(Times[I]);
        const bool Five = std::string_view(All[I].Name).find("5x5") != std::string_view::npos;
        std::printf("  %-42s %8.2f ms   %.2f x loop %s\n", All[I].Name, M, M / (Five ? Loop5 : Loop3),
                    Five ? "5x5" : "3x3");
    }
    SetFilterThreadCount(0);
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {.Before = [] { Register(); }, .After = [] { Interleaved(15); }});
}

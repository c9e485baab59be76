// Kernel and window filters: each output pixel from a square window of source pixels.
#include "drawing/filters/GPBmpStuff.h"

#include "platform/rtl/Math.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

namespace {

inline uint8_t Clamp255(int64_t V) { return uint8_t(V > 255 ? 255 : (V < 0 ? 0 : V)); }

// Halves to even, as Round does, without the library call: V is strictly between 0 and 255.
inline uint8_t RoundInside(double V)
{
    const int32_t I = int32_t(V);
    const double Frac = V - I;
    return uint8_t(I + (Frac > 0.5 || (Frac == 0.5 && (I & 1)) ? 1 : 0));
}

inline uint8_t RoundClamp(double V)
{
    if (!(V > 0)) // also NaN
        return 0;
    if (V >= 255)
        return 255;
    return RoundInside(V);
}

// Runs Fn(Src, X, Y, Out) for every pixel whose window of half size R lies inside the bitmap;
// the border of the result stays transparent black. The source is released on return.
template <class F>
std::unique_ptr<TGPBitmap> WindowPass(std::unique_ptr<TGPBitmap> Source, int32_t R, F&& Fn)
{
    if (!Source)
        return nullptr;
    auto Result = NewResultBitmap(Source.get());
    TBmpLock S(Source.get(), ImageLockModeRead);
    TBmpLock D(Result.get(), ImageLockModeWrite);
    if (!S.Ok() || !D.Ok() || R < 0)
        return Result;
    const int64_t W = S.Width(), H = S.Height();
    if (2 * int64_t(R) >= W || 2 * int64_t(R) >= H)
        return Result;
    for (int32_t Y = R; Y <= H - 1 - R; ++Y)
        for (int32_t X = R; X <= W - 1 - R; ++X)
            Fn(S, X, Y, D.Pixel(X, Y));
    return Result;
}

std::atomic<int32_t> FilterThreads{0};

// Runs Fn(First, Last) over bands of the rows First..Last, on several threads when the work is
// large enough to pay for them. Every row is written by exactly one band.
template <class F>
void ForRowBands(int32_t First, int32_t Last, int64_t RowWork, F&& Fn)
{
    const int32_t Rows = Last - First + 1;
    int32_t Threads = FilterThreads.load(std::memory_order_relaxed);
    if (Threads <= 0)
        Threads = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    // About 16k window sums per band at least.
    Threads = int32_t(std::min<int64_t>({Threads, Rows, std::max<int64_t>(1, Rows * RowWork / 16384)}));
    if (Threads <= 1) {
        if (Rows > 0)
            Fn(First, Last);
        return;
    }
    std::vector<std::thread> Pool;
    Pool.reserve(size_t(Threads - 1));
    for (int32_t T = 1; T < Threads; ++T)
        Pool.emplace_back([&, T] {
            Fn(First + int32_t(int64_t(Rows) * T / Threads), First + int32_t(int64_t(Rows) * (T + 1) / Threads) - 1);
        });
    Fn(First, First + Rows / Threads - 1);
    for (auto& Th : Pool)
        Th.join();
}

// Half size of a kernel whose rows are long enough, else -1.
int32_t KernelHalf(const TDyn2DArray& Kernel)
{
    const qsizetype N = Kernel.size();
    if (N == 0)
        return -1;
    const int32_t R = int32_t((N - 1) / 2);
    for (int32_t I = 0; I <= 2 * R; ++I)
        if (Kernel[I].size() < 2 * R + 1)
            return -1;
    return R;
}

void WindowSums(const TBmpLock& S, const TDyn2DArray& K, int32_t R, int32_t X, int32_t Y, double (&Sum)[3])
{
    Sum[0] = Sum[1] = Sum[2] = 0;
    for (int32_t DY = -R; DY <= R; ++DY) {
        const float* Row = K[R + DY].constData();
        const uint8_t* P = S.Pixel(X - R, Y + DY);
        for (int32_t DX = -R; DX <= R; ++DX, P += 4) {
            const double Wt = Row[R + DX];
            Sum[0] += Wt * P[0];
            Sum[1] += Wt * P[1];
            Sum[2] += Wt * P[2];
        }
    }
}

inline int32_t Packed(const uint8_t* P)
{
    uint32_t V;
    std::memcpy(&V, P, 4);
    return int32_t(V);
}

// A kernel of whole-number weights: every window sum of bytes is then an exact integer, equal to
// the double sum of the float weights, so integer arithmetic gives the same bytes. Col and Row are
// filled when the kernel is their product.
struct TIntKernel {
    int32_t R = -1;
    std::vector<int32_t> Weights; // (2R+1)², row by row
    std::vector<int32_t> Col, Row;
    int32_t MinSum = 0, MaxSum = 0; // over bytes 0..255
};

bool ToIntKernel(const TDyn2DArray& K, int32_t R, TIntKernel& Out)
{
    if (R < 0)
        return false;
    const int32_t N = 2 * R + 1;
    int64_t Pos = 0, Neg = 0;
    Out.R = R;
    Out.Weights.clear();
    for (int32_t Y = 0; Y < N; ++Y)
        for (int32_t X = 0; X < N; ++X) {
            const float V = K[Y][X];
            if (!(std::fabs(V) <= 4096) || V != std::trunc(V))
                return false;
            const int32_t I = int32_t(V);
            Out.Weights.push_back(I);
            (I > 0 ? Pos : Neg) += I;
        }
    // Small enough for a table of all possible sums.
    if ((Pos - Neg) * 255 > (1 << 20))
        return false;
    Out.MinSum = int32_t(Neg * 255);
    Out.MaxSum = int32_t(Pos * 255);
    // Separable: every row a whole multiple of the first non-zero row, reduced by its gcd.
    Out.Col.clear();
    Out.Row.clear();
    const int32_t* W = Out.Weights.data();
    int32_t Pivot = -1;
    for (int32_t I = 0; I < N * N && Pivot < 0; ++I)
        if (W[I] != 0)
            Pivot = I;
    if (Pivot < 0)
        return true;
    const int32_t PY = Pivot / N, PX = Pivot % N;
    int32_t G = 0;
    for (int32_t X = 0; X < N; ++X)
        G = std::gcd(G, W[PY * N + X]);
    if (W[Pivot] < 0)
        G = -G;
    std::vector<int32_t> Row(static_cast<size_t>(N)), Col(static_cast<size_t>(N));
    for (int32_t X = 0; X < N; ++X)
        Row[size_t(X)] = W[PY * N + X] / G;
    for (int32_t Y = 0; Y < N; ++Y) {
        if (W[Y * N + PX] % Row[size_t(PX)] != 0)
            return true;
        Col[size_t(Y)] = W[Y * N + PX] / Row[size_t(PX)];
        for (int32_t X = 0; X < N; ++X)
            if (W[Y * N + X] != Col[size_t(Y)] * Row[size_t(X)])
                return true;
    }
    Out.Row = std::move(Row);
    Out.Col = std::move(Col);
    return true;
}

inline void Store(uint8_t* O, const uint8_t* Table, int32_t S0, int32_t S1, int32_t S2, uint8_t Alpha)
{
    O[0] = Table[S0];
    O[1] = Table[S1];
    O[2] = Table[S2];
    O[3] = Alpha;
}

// Integer convolution of the rows First..Last into D, each sum mapped to its byte by Table.
// RT is the kernel's half size when known at compile time (0: take K.R).
template <int32_t RT>
void ConvolveRows(const TBmpLock& S, const TBmpLock& D, const TIntKernel& K, const uint8_t* Table, int32_t First,
                  int32_t Last)
{
    const int32_t R = RT > 0 ? RT : K.R;
    const int32_t N = 2 * R + 1;
    const int32_t W = S.Width();
    if (!K.Row.empty()) {
        // Columns first, into one row of sums per channel, then along the row.
        int32_t Col[16], Row[16];
        for (int32_t I = 0; I < N; ++I) {
            Col[I] = K.Col[size_t(I)];
            Row[I] = K.Row[size_t(I)];
        }
        std::vector<int32_t> Sums(size_t(W) * 4);
        int32_t* V = Sums.data();
        for (int32_t Y = First; Y <= Last; ++Y) {
            const uint8_t* P0 = S.Row(Y - R);
            for (int32_t X = 0; X < 4 * W; ++X)
                V[X] = Col[0] * P0[X];
            for (int32_t I = 1; I < N; ++I) {
                const uint8_t* P = S.Row(Y - R + I);
                const int32_t C = Col[I];
                for (int32_t X = 0; X < 4 * W; ++X)
                    V[X] += C * P[X];
            }
            const uint8_t* Own = S.Row(Y);
            uint8_t* Out = D.Row(Y);
            for (int32_t X = R; X < W - R; ++X) {
                const int32_t* Q = V + 4 * (X - R);
                int32_t S0 = 0, S1 = 0, S2 = 0;
                for (int32_t I = 0; I < N; ++I, Q += 4) {
                    S0 += Row[I] * Q[0];
                    S1 += Row[I] * Q[1];
                    S2 += Row[I] * Q[2];
                }
                Store(Out + 4 * X, Table, S0, S1, S2, Own[4 * X + 3]);
            }
        }
        return;
    }
    const int32_t* Wt = K.Weights.data();
    const uint8_t* Rows[16];
    for (int32_t Y = First; Y <= Last; ++Y) {
        for (int32_t I = 0; I < N; ++I)
            Rows[I] = S.Row(Y - R + I);
        uint8_t* Out = D.Row(Y);
        for (int32_t X = R; X < W - R; ++X) {
            int32_t S0 = 0, S1 = 0, S2 = 0;
            for (int32_t I = 0; I < N; ++I) {
                const uint8_t* P = Rows[I] + 4 * (X - R);
                const int32_t* KW = Wt + I * N;
                for (int32_t J = 0; J < N; ++J, P += 4) {
                    S0 += KW[J] * P[0];
                    S1 += KW[J] * P[1];
                    S2 += KW[J] * P[2];
                }
            }
            Store(Out + 4 * X, Table, S0, S1, S2, Rows[R][4 * X + 3]);
        }
    }
}

// As WindowPass, but Fn(Src, Dest, First, Last) fills whole bands of rows, spread over threads;
// Work is the cost of one pixel in kernel taps.
template <class F>
std::unique_ptr<TGPBitmap> BandPass(std::unique_ptr<TGPBitmap> Source, int32_t R, int64_t Work, F&& Fn)
{
    auto Result = NewResultBitmap(Source.get());
    {
        TBmpLock S(Source.get(), ImageLockModeRead);
        TBmpLock D(Result.get(), ImageLockModeWrite);
        if (!S.Ok() || !D.Ok() || R < 0 || 2 * int64_t(R) >= S.Width() || 2 * int64_t(R) >= S.Height())
            return Result;
        ForRowBands(R, S.Height() - 1 - R, S.Width() * Work,
                    [&](int32_t First, int32_t Last) { Fn(S, D, First, Last); });
    }
    return Result;
}

} // namespace

void SetFilterThreadCount(int32_t Count) { FilterThreads.store(Count, std::memory_order_relaxed); }

std::unique_ptr<TGPBitmap> ConvolveKernel(std::unique_ptr<TGPBitmap> Source, const TDyn2DArray& Kernel, float Factor,
                                          float Bias)
{
    const int32_t R = KernelHalf(Kernel);
    const double F = Factor, B = Bias;
    TIntKernel K;
    if (!Source || R > 7 || !ToIntKernel(Kernel, R, K)) {
        // Fractional weights: the window sums in double precision.
        return WindowPass(std::move(Source), R, [&](const TBmpLock& S, int32_t X, int32_t Y, uint8_t* Out) {
            double Sum[3];
            WindowSums(S, Kernel, R, X, Y, Sum);
            for (int C = 0; C < 3; ++C)
                Out[C] = RoundClamp(F * Sum[C] + B);
            Out[3] = S.Pixel(X, Y)[3];
        });
    }
    // The byte of every possible sum, computed as the double formula would.
    std::vector<uint8_t> Bytes(size_t(K.MaxSum - K.MinSum) + 1);
    for (int32_t Sum = K.MinSum; Sum <= K.MaxSum; ++Sum)
        Bytes[size_t(Sum - K.MinSum)] = RoundClamp(F * double(Sum) + B);
    const uint8_t* Table = Bytes.data() - K.MinSum;
    const int64_t Work = K.Row.empty() ? (2 * R + 1) * (2 * R + 1) : 2 * (2 * R + 1);
    return BandPass(std::move(Source), R, Work, [&](const TBmpLock& S, const TBmpLock& D, int32_t First, int32_t Last) {
        switch (R) {
        case 1: ConvolveRows<1>(S, D, K, Table, First, Last); break;
        case 2: ConvolveRows<2>(S, D, K, Table, First, Last); break;
        default: ConvolveRows<0>(S, D, K, Table, First, Last); break;
        }
    });
}

std::unique_ptr<TGPBitmap> ConvolveKernelPair(std::unique_ptr<TGPBitmap> Source, const TDyn2DArray& Kernel,
                                              const TDyn2DArray& Kernel2)
{
    const int32_t R = KernelHalf(Kernel);
    const bool SecondOk = R >= 0 && Kernel2.size() > 2 * R &&
        std::all_of(Kernel2.begin(), Kernel2.begin() + 2 * R + 1,
                    [R](const TDynArray& Row) { return Row.size() > 2 * R; });
    TIntKernel K1, K2;
    if (!Source || !SecondOk || R > 7 || !ToIntKernel(Kernel, R, K1) || !ToIntKernel(Kernel2, R, K2))
        return WindowPass(std::move(Source), SecondOk ? R : -1,
                          [&](const TBmpLock& S, int32_t X, int32_t Y, uint8_t* Out) {
                              double S1[3], S2[3];
                              WindowSums(S, Kernel, R, X, Y, S1);
                              WindowSums(S, Kernel2, R, X, Y, S2);
                              for (int C = 0; C < 3; ++C)
                                  Out[C] = RoundClamp(std::sqrt(S1[C] * S1[C] + S2[C] * S2[C]));
                              Out[3] = S.Pixel(X, Y)[3];
                          });
    const int32_t N = 2 * R + 1;
    return BandPass(std::move(Source), R, 2 * N * N,
                    [&](const TBmpLock& S, const TBmpLock& D, int32_t First, int32_t Last) {
                        const int32_t W = S.Width();
                        for (int32_t Y = First; Y <= Last; ++Y) {
                            uint8_t* Out = D.Row(Y);
                            for (int32_t X = R; X < W - R; ++X) {
                                int32_t A[3] = {0, 0, 0}, B[3] = {0, 0, 0};
                                for (int32_t I = 0; I < N; ++I) {
                                    const uint8_t* P = S.Pixel(X - R, Y - R + I);
                                    for (int32_t J = 0; J < N; ++J, P += 4)
                                        for (int C = 0; C < 3; ++C) {
                                            A[C] += K1.Weights[size_t(I * N + J)] * P[C];
                                            B[C] += K2.Weights[size_t(I * N + J)] * P[C];
                                        }
                                }
                                // Squares of exact integers, summed exactly in double as before.
                                for (int C = 0; C < 3; ++C)
                                    Out[4 * X + C] = RoundClamp(std::sqrt(double(A[C]) * A[C] + double(B[C]) * B[C]));
                                Out[4 * X + 3] = S.Row(Y)[4 * X + 3];
                            }
                        }
                    });
}

std::unique_ptr<TGPBitmap> BmpSmooth(std::unique_ptr<TGPBitmap> Source, TSmoothingFilterType Filter)
{
    switch (Filter) {
    case sftGaussian3x3: return ConvolveKernel(std::move(Source), KernelGaussian3x3, float(1.0 / 16), 0);
    case sftGaussian5x5: return ConvolveKernel(std::move(Source), KernelGaussian5x5, float(1.0 / 159), 0);
    // 1/136 although the weights sum to 140: the filter brightens slightly, as users know it.
    case sftGaussian7x7: return ConvolveKernel(std::move(Source), KernelGaussian7x7, float(1.0 / 136), 0);
    case sftMedian3x3: return BmpRankFilter(std::move(Source), 3);
    case sftMedian5x5: return BmpRankFilter(std::move(Source), 5);
    case sftMedian7x7: return BmpRankFilter(std::move(Source), 7);
    case sftMedian9x9: return BmpRankFilter(std::move(Source), 9);
    case sftMean3x3: return ConvolveKernel(std::move(Source), KernelMean3x3, float(1.0 / 9), 0);
    case sftMean5x5: return ConvolveKernel(std::move(Source), KernelMean5x5, float(1.0 / 25), 0);
    case sftLowPass3x3: return ConvolveKernel(std::move(Source), KernelLowPass3x3, float(1.0 / 16), 0);
    case sftLowPass5x5: return ConvolveKernel(std::move(Source), KernelLowPass5x5, float(1.0 / 60), 0);
    case sftSharpen3x3: return ConvolveKernel(std::move(Source), KernelSharpen3x3, float(1.0 / 8), 0);
    case sftNone:
    default: return Source;
    }
}

std::unique_ptr<TGPBitmap> BmpRankFilter(std::unique_ptr<TGPBitmap> Source, int32_t Size)
{
    const int32_t R = int32_t((int64_t(Size) - 1) / 2); // in 64 bits: the smallest Size must not wrap
    std::vector<int32_t> Values;
    return WindowPass(std::move(Source), R, [&](const TBmpLock& S, int32_t X, int32_t Y, uint8_t* Out) {
        Values.clear();
        for (int32_t DY = -R; DY <= R; ++DY) {
            const uint8_t* P = S.Pixel(X - R, Y + DY);
            for (int32_t DX = -R; DX <= R; ++DX, P += 4)
                Values.push_back(Packed(P));
        }
        // The value at the half window size, not the list's middle: the effect users know.
        std::nth_element(Values.begin(), Values.begin() + R, Values.end());
        const uint32_t V = uint32_t(Values[size_t(R)]);
        std::memcpy(Out, &V, 4);
    });
}

std::unique_ptr<TGPBitmap> BmpBoxBlur(std::unique_ptr<TGPBitmap> Source, int32_t Size)
{
    if (!Source)
        return nullptr;
    auto Result = NewResultBitmap(Source.get());
    {
        TBmpLock S(Source.get(), ImageLockModeRead);
        TBmpLock D(Result.get(), ImageLockModeWrite);
        if (!S.Ok() || !D.Ok())
            return Result;
        const int64_t W = S.Width();
        const int64_t N = W * S.Height();
        // A window wider than twice the picture averages little more than the picture's ends, but
        // its rows would be walked for every pixel (and their sums overflow): it is taken as that wide.
        const int64_t Sz = std::clamp<int64_t>(Size, 1, 2 * std::max<int64_t>(W, S.Height()) + 1);
        const int64_t Hh = Sz / 2;
        const double Scale = 1.0 / double(Sz * Sz);
        // Prefix sums over the row-major sequence: each window row is a contiguous run of it, and
        // positions outside the sequence repeat its first or last pixel.
        std::vector<int64_t> Prefix[3];
        for (auto& P : Prefix)
            P.assign(size_t(N + 1), 0);
        for (int64_t I = 0; I < N; ++I) {
            const uint8_t* P = S.At(I);
            for (int C = 0; C < 3; ++C)
                Prefix[C][size_t(I + 1)] = Prefix[C][size_t(I)] + P[C];
        }
        const uint8_t* First = S.At(0);
        const uint8_t* Last = S.At(N - 1);
        const int64_t RunLen = 2 * Hh + 1;
        for (int64_t I = 0; I < N; ++I) {
            int64_t Sum[3] = {0, 0, 0};
            // Window rows entirely before the first or after the last pixel.
            const int64_t DyLo = -Hh, DyHi = Hh;
            // First row whose run reaches position 0: I + dy*W + Hh >= 0.
            int64_t DyStart = -((I + Hh) / W);
            if (I + DyStart * W + Hh < 0)
                ++DyStart;
            DyStart = std::clamp(DyStart, DyLo, DyHi + 1);
            // Last row whose run starts at or before N-1: I + dy*W - Hh <= N-1.
            int64_t DyEnd = (N - 1 - I + Hh) / W;
            DyEnd = std::clamp(DyEnd, DyLo - 1, DyHi);
            const int64_t Before = std::max<int64_t>(0, DyStart - DyLo);
            const int64_t After = std::max<int64_t>(0, DyHi - std::max(DyEnd, DyStart - 1));
            for (int C = 0; C < 3; ++C)
                Sum[C] += (Before * First[C] + After * Last[C]) * RunLen;
            for (int64_t Dy = DyStart; Dy <= DyEnd; ++Dy) {
                const int64_t A = I + Dy * W - Hh, B = I + Dy * W + Hh;
                const int64_t Lo = std::max<int64_t>(A, 0), Hi = std::min<int64_t>(B, N - 1);
                const int64_t Below = Lo - A, Above = B - Hi;
                for (int C = 0; C < 3; ++C) {
                    Sum[C] += Below * First[C] + Above * Last[C];
                    if (Lo <= Hi)
                        Sum[C] += Prefix[C][size_t(Hi + 1)] - Prefix[C][size_t(Lo)];
                }
            }
            uint8_t* Out = D.At(I);
            for (int C = 0; C < 3; ++C)
                Out[C] = Clamp255(Trunc(double(Sum[C]) * Scale));
            Out[3] = S.At(I)[3];
        }
    }
    return Result;
}

std::unique_ptr<TGPBitmap> BmpDilateErode(std::unique_ptr<TGPBitmap> Source, int32_t Size, bool Erode, bool UseBlue,
                                          bool UseGreen, bool UseRed)
{
    const int32_t R = int32_t((int64_t(Size) - 1) / 2); // in 64 bits: the smallest Size must not wrap
    const bool Use[3] = {UseBlue, UseGreen, UseRed};
    return WindowPass(std::move(Source), R, [&](const TBmpLock& S, int32_t X, int32_t Y, uint8_t* Out) {
        const uint8_t* Own = S.Pixel(X, Y);
        uint8_t V[3] = {uint8_t(Erode ? 255 : 0), uint8_t(Erode ? 255 : 0), uint8_t(Erode ? 255 : 0)};
        for (int32_t DY = -R; DY <= R; ++DY) {
            const uint8_t* P = S.Pixel(X - R, Y + DY);
            for (int32_t DX = -R; DX <= R; ++DX, P += 4)
                for (int C = 0; C < 3; ++C)
                    V[C] = Erode ? std::min(V[C], P[C]) : std::max(V[C], P[C]);
        }
        for (int C = 0; C < 3; ++C)
            Out[C] = Use[C] ? V[C] : Own[C];
        Out[3] = Own[3];
    });
}

std::unique_ptr<TGPBitmap> BmpColorAverage(std::unique_ptr<TGPBitmap> Source, int32_t Size, bool UseBlue, bool UseGreen,
                                           bool UseRed, TColorShiftType Shift)
{
    const int32_t R = int32_t((int64_t(Size) - 1) / 2); // in 64 bits: the smallest Size must not wrap
    const int64_t Count = (2 * int64_t(R) + 1) * (2 * int64_t(R) + 1);
    const bool Use[3] = {UseBlue, UseGreen, UseRed};
    return WindowPass(std::move(Source), R, [&](const TBmpLock& S, int32_t X, int32_t Y, uint8_t* Out) {
        const uint8_t* Own = S.Pixel(X, Y);
        int64_t Sum[3] = {0, 0, 0};
        for (int32_t DY = -R; DY <= R; ++DY) {
            const uint8_t* P = S.Pixel(X - R, Y + DY);
            for (int32_t DX = -R; DX <= R; ++DX, P += 4)
                for (int C = 0; C < 3; ++C)
                    Sum[C] += P[C];
        }
        uint8_t V[3];
        for (int C = 0; C < 3; ++C)
            V[C] = Use[C] ? uint8_t(Sum[C] / Count) : Own[C];
        const uint8_t B = V[0], G = V[1], Rd = V[2];
        switch (Shift) {
        case cstShiftLeft:
            Out[2] = B;
            Out[1] = Rd;
            Out[0] = G;
            break;
        case cstShiftRight:
            Out[2] = G;
            Out[1] = B;
            Out[0] = Rd;
            break;
        default:
            Out[0] = B;
            Out[1] = G;
            Out[2] = Rd;
            break;
        }
        Out[3] = Own[3];
    });
}

std::unique_ptr<TGPBitmap> BmpDistortion(std::unique_ptr<TGPBitmap> Source, int32_t Amount)
{
    if (!Source)
        return nullptr;
    auto Copy = std::make_unique<TGPBitmap>(Source.get());
    {
        TBmpLock S(Source.get(), ImageLockModeRead);
        TBmpLock D(Copy.get(), ImageLockModeRead | ImageLockModeWrite);
        if (!S.Ok() || !D.Ok())
            return NewResultBitmap(Source.get());
        const int64_t W = S.Width();
        const int64_t N = W * S.Height();
        const int64_t Span = 2 * int64_t(Amount) + 2;
        const uint32_t Range = Span > 0 ? uint32_t(std::min<int64_t>(Span, INT32_MAX)) : 0u;
        for (int64_t I = 0; I < N; ++I) {
            const int64_t X = I % W;
            const int64_t Dx = Amount - int64_t(RandomBelow(Range));
            if (0 < X + Dx && X + Dx < W) {
                const int64_t Dy = Amount - int64_t(RandomBelow(Range));
                const int64_t Target = I + Dy * W + Dx;
                if (Target >= 0 && Target < N) {
                    const uint8_t* P = S.At(I);
                    uint8_t* Q = D.At(Target);
                    Q[0] = P[0];
                    Q[1] = P[1];
                    Q[2] = P[2];
                }
            }
        }
    }
    Source.reset();
    return BmpRankFilter(std::move(Copy), 3);
}

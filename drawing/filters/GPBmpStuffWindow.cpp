// Kernel and window filters: each output pixel from a square window of source pixels.
#include "drawing/filters/GPBmpStuff.h"

#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

inline uint8_t Clamp255(int64_t V)
{
    return uint8_t(V > 255 ? 255 : (V < 0 ? 0 : V));
}

inline uint8_t RoundClamp(double V)
{
    if (!(V > 0))  // also NaN
        return 0;
    if (V >= 255)
        return 255;
    return Clamp255(Round(V));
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

}  // namespace

std::unique_ptr<TGPBitmap> ConvolveKernel(std::unique_ptr<TGPBitmap> Source, const TDyn2DArray& Kernel, float Factor,
                                          float Bias)
{
    const int32_t R = KernelHalf(Kernel);
    const double F = Factor, B = Bias;
    return WindowPass(std::move(Source), R, [&](const TBmpLock& S, int32_t X, int32_t Y, uint8_t* Out) {
        double Sum[3];
        WindowSums(S, Kernel, R, X, Y, Sum);
        for (int C = 0; C < 3; ++C)
            Out[C] = RoundClamp(F * Sum[C] + B);
        Out[3] = S.Pixel(X, Y)[3];
    });
}

std::unique_ptr<TGPBitmap> ConvolveKernelPair(std::unique_ptr<TGPBitmap> Source, const TDyn2DArray& Kernel,
                                              const TDyn2DArray& Kernel2)
{
    const int32_t R = KernelHalf(Kernel);
    const bool SecondOk = R >= 0 && Kernel2.size() > 2 * R &&
                          std::all_of(Kernel2.begin(), Kernel2.begin() + 2 * R + 1,
                                      [R](const TDynArray& Row) { return Row.size() > 2 * R; });
    return WindowPass(std::move(Source), SecondOk ? R : -1,
                      [&](const TBmpLock& S, int32_t X, int32_t Y, uint8_t* Out) {
                          double S1[3], S2[3];
                          WindowSums(S, Kernel, R, X, Y, S1);
                          WindowSums(S, Kernel2, R, X, Y, S2);
                          for (int C = 0; C < 3; ++C)
                              Out[C] = RoundClamp(std::sqrt(S1[C] * S1[C] + S2[C] * S2[C]));
                          Out[3] = S.Pixel(X, Y)[3];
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
    const int32_t R = (Size - 1) / 2;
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
        const int64_t Sz = std::max(Size, 1);
        const int64_t Hh = Sz / 2;
        const int64_t W = S.Width();
        const int64_t N = W * S.Height();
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
    const int32_t R = (Size - 1) / 2;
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

std::unique_ptr<TGPBitmap> BmpColorAverage(std::unique_ptr<TGPBitmap> Source, int32_t Size, bool UseBlue,
                                           bool UseGreen, bool UseRed, TColorShiftType Shift)
{
    const int32_t R = (Size - 1) / 2;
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
        case cstShiftLeft: Out[2] = B; Out[1] = Rd; Out[0] = G; break;
        case cstShiftRight: Out[2] = G; Out[1] = B; Out[0] = Rd; break;
        default: Out[0] = B; Out[1] = G; Out[2] = Rd; break;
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

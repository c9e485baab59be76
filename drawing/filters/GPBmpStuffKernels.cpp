// The shared convolution kernels, built row by row when the library loads.
#include "drawing/filters/GPBmpStuff.h"

#include <initializer_list>

// Builds the weight tables of the convolution filters as lists of rows. They hold raw whole
// numbers: the caller supplies the scale, as BmpSmooth does with 1/16 for the 3x3 Gaussian, and
// whole numbers let ConvolveKernel use its integer path. Static initialisers in other files must
// not rely on these tables, because C++ fixes no order between files.
void AddKernelRow(TDyn2DArray& Kernel, const TDynArray& Row) { Kernel.append(Row); }

// Row lengths are not checked here; a row too short for the kernel makes ConvolveKernel return a
// blank bitmap.
TDyn2DArray MakeKernel(std::initializer_list<std::initializer_list<float>> Rows)
{
    TDyn2DArray K;
    for (const auto& R : Rows)
        AddKernelRow(K, TDynArray(R));
    return K;
}

namespace {

TDyn2DArray Filled(int N, float Value, float Centre)
{
    TDyn2DArray K;
    for (int Y = 0; Y < N; ++Y) {
        TDynArray Row(N, Value);
        // For N = 5 the centre is row 2, column 2; N has to be odd for a true centre.
        if (Y == N / 2)
            Row[N / 2] = Centre;
        AddKernelRow(K, Row);
    }
    return K;
}

} // namespace

const TDyn2DArray KernelGaussian3x3 = MakeKernel({{1, 2, 1}, {2, 4, 2}, {1, 2, 1}});
const TDyn2DArray KernelGaussian5x5 =
    MakeKernel({{2, 4, 5, 4, 2}, {4, 9, 12, 9, 4}, {5, 12, 15, 12, 5}, {4, 9, 12, 9, 4}, {2, 4, 5, 4, 2}});
const TDyn2DArray KernelGaussian5x5B =
    MakeKernel({{1, 4, 6, 4, 1}, {4, 16, 24, 16, 4}, {6, 24, 36, 24, 6}, {4, 16, 24, 16, 4}, {1, 4, 6, 4, 1}});
// At the factor 1/136 used by BmpSmooth, a flat 100 becomes 100 * 140 / 136 = 102.9, stored as
// 103.
const TDyn2DArray KernelGaussian7x7 = MakeKernel({{1, 1, 2, 2, 2, 1, 1},
                                                  {1, 2, 2, 4, 2, 2, 1},
                                                  {2, 2, 4, 8, 4, 2, 2},
                                                  {2, 4, 8, 16, 8, 4, 2},
                                                  {2, 2, 4, 8, 4, 2, 2},
                                                  {1, 2, 2, 4, 2, 2, 1},
                                                  {1, 1, 2, 2, 2, 1, 1}});
const TDyn2DArray KernelKirschNorth = MakeKernel({{5, 5, 5}, {-3, 0, -3}, {-3, -3, -3}});
const TDyn2DArray KernelKirschWest = MakeKernel({{5, -3, -3}, {5, 0, -3}, {5, -3, -3}});
const TDyn2DArray KernelLaplacian3x3 = MakeKernel({{-1, -1, -1}, {-1, 8, -1}, {-1, -1, -1}});
// The centre of 24 cancels its 24 neighbours of -1, so flat areas give 0.
const TDyn2DArray KernelLaplacian5x5 = Filled(5, -1, 24);
const TDyn2DArray KernelMean3x3 = Filled(3, 1, 1);
const TDyn2DArray KernelMean5x5 = Filled(5, 1, 1);
const TDyn2DArray KernelLowPass3x3 = MakeKernel({{1, 2, 1}, {2, 4, 2}, {1, 2, 1}});
const TDyn2DArray KernelLowPass5x5 =
    MakeKernel({{1, 1, 1, 1, 1}, {1, 4, 4, 4, 1}, {1, 4, 12, 4, 1}, {1, 4, 4, 4, 1}, {1, 1, 1, 1, 1}});
const TDyn2DArray KernelPrewittX = MakeKernel({{-1, 0, 1}, {-1, 0, 1}, {-1, 0, 1}});
const TDyn2DArray KernelPrewittY = MakeKernel({{1, 1, 1}, {0, 0, 0}, {-1, -1, -1}});
const TDyn2DArray KernelSharpen3x3 = MakeKernel({{-1, -2, -1}, {2, 4, 2}, {1, 2, 1}});
// A right column 50 brighter than the left gives 50 + 100 + 50 = 200. The opposite step gives
// -200, which ConvolveKernelPair keeps by squaring.
const TDyn2DArray KernelSobelX = MakeKernel({{-1, 0, 1}, {-2, 0, 2}, {-1, 0, 1}});
const TDyn2DArray KernelSobelY = MakeKernel({{1, 2, 1}, {0, 0, 0}, {-1, -2, -1}});

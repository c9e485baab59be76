// What TMyGraphics::PaintRowBands has painted, and the setting that keeps it from painting in bands: for tests
// that must know a picture was painted in bands by several threads, and compare it with one paint in one go.
#pragma once

#include <cstdint>

// Given to TMyGraphics::SetRowBandThreads: PaintRowBands declines, and its caller paints in one go.
constexpr int NoRowBands = -1;

// What PaintRowBands painted since the program started: the calls that painted in bands, their bands, and the
// threads that painted them, counted once for each call they painted bands of.
struct TRowBandCount {
    uint64_t Calls = 0;
    uint64_t Bands = 0;
    uint64_t Threads = 0;
};
TRowBandCount RowBandCount();

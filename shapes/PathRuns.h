// Walking a path figure by figure and, inside each figure, run by run (runs of one point type, each
// starting at the point its first segment leaves from). The shape's path import and the text warp
// read paths this way.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <cstdint>
#include <functional>

class TGPGraphicsPath;

struct TPathRun {
    bool BeginsFigure = false; // the run's first point starts its figure
    bool EndsFigure = false;   // the run is the last of its figure
    bool Closed = false;       // the figure carries the close flag
    bool Marked = false;       // the run's last point carries a marker
    bool Bezier = false;       // Bézier points (3n + 1), else lines
    const TGPPointF* Points = nullptr;
    int32_t Count = 0;
};

// Calls Visit for every run of Path in order. A figure of a single point has no run.
void ForEachPathRun(const TGPGraphicsPath* Path, const std::function<void(const TPathRun& Run)>& Visit);

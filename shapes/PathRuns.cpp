// ForEachPathRun over the platform's path iterator.
#include "shapes/PathRuns.h"

#include "platform/gdiplus/GraphicsPath.h"

// Two nested loops, figures outside and their point-type runs inside, hand Visit one descriptor
// per run. Its Points lead straight into the path's own array, so they hold no longer than the
// path stays unchanged.
void ForEachPathRun(const TGPGraphicsPath* Path, const std::function<void(const TPathRun& Run)>& Visit)
{
    TGPGraphicsPathIterator figures(Path);
    const std::vector<TGPPointF>& points = Path->Points();
    const std::vector<uint8_t>& types = Path->Types();
    int32_t start = 0, end = 0;
    bool closed = false;
    while (figures.NextSubpath(&start, &end, &closed) > 0) {
        uint8_t kind = 0;
        int32_t runStart = 0, runEnd = 0;
        while (figures.NextPathType(&kind, &runStart, &runEnd) > 0) {
            TPathRun run;
            run.BeginsFigure = runStart == start;
            run.EndsFigure = runEnd == end;
            run.Closed = closed;
            run.Marked = (types[size_t(runEnd)] & PathPointTypePathMarker) != 0;
            run.Bezier = kind == PathPointTypeBezier;
            run.Points = points.data() + runStart;
            // Both ends are inclusive: a Bézier run over points 3 to 6 counts 4, one cubic
            // segment.
            run.Count = runEnd - runStart + 1;
            Visit(run);
        }
    }
}

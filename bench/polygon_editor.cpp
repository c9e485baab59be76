// The polygon editor's timed paths on a 66-part outline: a mouse move while a vertex is dragged at
// zoom 400, which repaints the work layer and composes the picture (target 4 ms), and a zoom change
// with a full repaint of all layers (target 30 ms).
#include "BenchMain.h"
#include "shapes/ExtPolygons.h"
#include "shapes/editor/EditorMenus.h"
#include "shapes/editor/GPEditBox.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>

namespace {

// A shape of one 66-part outline (a wavy ring of lines and Béziers) in a 300 × 200 work area, its
// first part selected for editing, on a canvas that paints it like a host does.
struct TEditorBench {
    TGPEditBox Box;
    TGPExtPolygons Shape;

    TEditorBench()
    {
        TGPExtPolygon* o = Shape.AddCompoundOutline();
        std::vector<TGPPointF> pts;
        for (int i = 0; i <= 66; ++i) {
            const double a = i * 2 * M_PI / 66;
            const double r = 80 + (i % 2 ? 12 : 0);
            pts.push_back(TGPPointF{float(150 + r * std::cos(a)), float(100 + r * std::sin(a) * 0.9)});
        }
        pts.back() = pts.front();
        for (int i = 0; i < 66; ++i)
            o->AddLine(pts[size_t(i)], pts[size_t(i + 1)]);
        for (int i = 1; i < 66; i += 3)
            o->ChangePartTo(i, pptBezier4, 1);
        o->RebuildPath();
        Box.SetAutoSize(true);
        Box.SetScrollWidth(300);
        Box.SetScrollHeight(200);
        Box.OnPaintObjs = [this](TGPEditBox*, TGPGraphics* G, TRect&, float) {
            TGPSolidBrush fill(0xFF3060C0);
            TGPGraphicsPath path;
            for (int32_t i = 0; i < Shape.Count(); ++i)
                Shape.Polygon(i)->AddPath(&path, TGPRectF{0, 0, 1, 1});
            G->FillPath(&fill, &path);
        };
        Box.OnPaintWork = [this](TGPEditBox*, TGPGraphics* G, TRect&, float Scale) { Shape.PaintWork(G, Scale); };
        Box.OnZooming = [this](TGPEditBox*, float Scale) { Shape.ZoomChanged(Scale); };
        Box.SetZoom(400);
        // Select the outline, then its first part, and grab vertex 3.
        const TGPPointF on = o->Part(0)->Ps();
        for (int i = 0; i < 3; ++i) {
            Shape.MouseMove(&Box, {}, int32_t(std::lround((on.X + pts[1].X) / 2)), int32_t(std::lround((on.Y + pts[1].Y) / 2)));
            Shape.MouseDown(&Box, mbLeft, {}, int32_t(std::lround((on.X + pts[1].X) / 2)),
                            int32_t(std::lround((on.Y + pts[1].Y) / 2)));
            Shape.MouseUp(&Box, mbLeft, {}, int32_t(std::lround((on.X + pts[1].X) / 2)),
                          int32_t(std::lround((on.Y + pts[1].Y) / 2)));
        }
        const TGPPointF v = o->Part(3)->Ps();
        Shape.MouseMove(&Box, {}, int32_t(std::lround(v.X)), int32_t(std::lround(v.Y)));
        Shape.MouseDown(&Box, mbLeft, {}, int32_t(std::lround(v.X)), int32_t(std::lround(v.Y)));
    }
};

void DragVertexAtZoom400(benchmark::State& State)
{
    TEditorBench b;
    int step = 0;
    for (auto _ : State) {
        ++step;
        b.Shape.MouseMove(&b.Box, ssLeft, 150 + step % 40, 30 + step % 25);
        b.Box.Compose();
    }
    State.counters["dragging"] = b.Shape.PtIdx() >= 0 ? 1 : 0;
}
BENCHMARK(DragVertexAtZoom400)->Unit(benchmark::kMillisecond);

void ZoomChangeWithFullRepaint(benchmark::State& State)
{
    TEditorBench b;
    int step = 0;
    for (auto _ : State) {
        b.Box.SetZoom(++step % 2 ? 300 : 400);
        b.Box.Compose();
    }
}
BENCHMARK(ZoomChangeWithFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         {.App = TBenchApp::Widgets,
                          .Fonts = true,
                          .Before = [] { InitPolygonEditor(); },
                          .After = [] { DonePolygonEditor(); }});
}

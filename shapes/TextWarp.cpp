// Text warp: a text path bent so that its lines follow two opposite text edges of a shape's first
// outline (top and bottom, left and right, or both one after the other). Straight text lines are cut
// into unit steps and curves flattened with flatness 0.05 first, so the bent text stays smooth.
#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/PathRuns.h"
#include "shapes/ShapePoints.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <vector>

namespace {

constexpr float WarpFlatness = 0.05f;

TPointFDynArray FlattenToPoints(const TGPGraphicsPath* Path)
{
    TGPGraphicsPath copy(*Path);
    copy.Flatten(nullptr, WarpFlatness);
    return copy.Points();
}

// Dest receives Source with every straight line cut into unit steps and every closed figure given
// its closing side as a real line, so that the warp bends that side too.
void CopyPathWithClosingLines(const TGPGraphicsPath* Source, TGPGraphicsPath* Dest)
{
    Dest->Reset();
    TGPPointF first;
    ForEachPathRun(Source, [&](const TPathRun& Run) {
        if (Run.BeginsFigure) {
            Dest->StartFigure();
            first = Run.Points[0];
        }
        if (Run.Bezier)
            Dest->AddBeziers(Run.Points, Run.Count);
        else
            AddSteppedLines(Dest, Run.Points, Run.Count, false);
        if (Run.EndsFigure && Run.Closed) {
            const TGPPointF& last = Run.Points[Run.Count - 1];
            if (!(last == first))
                AddSteppedLine(Dest, last.X, last.Y, first.X, first.Y);
            Dest->CloseFigure();
        }
        if (Run.Marked)
            Dest->SetMarker();
    });
}

double Quotient(double A, double B) { return B != 0 ? A / B : 0.0; }

// The height (y) of an edge at fraction T of its horizontal extent. Beyond the edge's end, and where
// a division would fail, the height is 0; an edge of two points is extended as a straight line.
double EdgeHeight(const TPointFDynArray& P, double T)
{
    const size_t k = P.size();
    if (k == 0)
        return 0;
    if (k == 1)
        return P[0].Y;
    if (k == 2)
        return P[0].Y + T * (double(P[1].Y) - P[0].Y);
    const double w = double(P[k - 1].X) - P[0].X;
    if (w == 0)
        return 0;
    for (size_t i = 1; i < k; ++i) {
        if ((double(P[i].X) - P[0].X) / w >= T) {
            const TGPPointF& q = P[i - 1];
            const double seg = (double(P[i].X) - q.X) / w;
            if (seg == 0)
                return 0;
            const double d = (T - (double(q.X) - P[0].X) / w) / seg;
            return q.Y + d * (double(P[i].Y) - q.Y);
        }
    }
    return 0;
}

// The point warp between a top edge T and a bottom edge B, both running left to right.
TGPPointF WarpPointHorizontal(const TGPRectF& R, const TGPPointF& P, const TPointFDynArray& T,
                              const TPointFDynArray& B)
{
    const double u = Quotient(double(P.X) - R.X, R.Width);
    const double v = Quotient(double(P.Y) - R.Y, R.Height);
    const double xL = T.front().X + v * (double(B.front().X) - T.front().X);
    const double xR = T.back().X + v * (double(B.back().X) - T.back().X);
    const double yT = EdgeHeight(T, u);
    const double yB = EdgeHeight(B, u);
    return TGPPointF{float(xL + u * (xR - xL)), float(yT + v * (yB - yT))};
}

// The vertical warp is the horizontal one with the axes exchanged.
TGPPointF Transposed(const TGPPointF& P) { return TGPPointF{P.Y, P.X}; }

TGPRectF Transposed(const TGPRectF& R) { return TGPRectF{R.Y, R.X, R.Height, R.Width}; }

TPointFDynArray Transposed(const TPointFDynArray& Points)
{
    TPointFDynArray t;
    t.reserve(Points.size());
    for (const TGPPointF& p : Points)
        t.push_back(Transposed(p));
    return t;
}

// Out receives Source, section by marker section, flattened and with every point moved by Warp;
// figures, closings and markers stay as they were.
template <class WarpF>
void WarpPath(const TGPGraphicsPath* Source, TGPGraphicsPath* Out, WarpF Warp)
{
    Out->Reset();
    TGPGraphicsPathIterator sections(Source);
    TGPGraphicsPath section;
    std::vector<TGPPointF> moved;
    while (sections.NextMarker(&section) > 0) {
        section.Flatten(nullptr, WarpFlatness);
        ForEachPathRun(&section, [&](const TPathRun& Run) {
            if (Run.BeginsFigure)
                Out->StartFigure();
            moved.resize(size_t(Run.Count));
            for (int32_t i = 0; i < Run.Count; ++i)
                moved[size_t(i)] = Warp(Run.Points[i]);
            Out->AddLines(moved.data(), Run.Count);
            if (Run.EndsFigure && Run.Closed)
                Out->CloseFigure();
        });
        section.Reset();
        Out->SetMarker();
    }
}

void WarpHorizontal(const TGPRectF& Rect, const TGPGraphicsPath* Source, TGPGraphicsPath* Out,
                    const TPointFDynArray& T, const TPointFDynArray& B)
{
    WarpPath(Source, Out, [&](const TGPPointF& P) { return WarpPointHorizontal(Rect, P, T, B); });
}

// L and R run top to bottom.
void WarpVertical(const TGPRectF& Rect, const TGPGraphicsPath* Source, TGPGraphicsPath* Out,
                  const TPointFDynArray& L, const TPointFDynArray& R)
{
    const TGPRectF rect = Transposed(Rect);
    const TPointFDynArray left = Transposed(L);
    const TPointFDynArray right = Transposed(R);
    WarpPath(Source, Out,
             [&](const TGPPointF& P) { return Transposed(WarpPointHorizontal(rect, Transposed(P), left, right)); });
}

void CopyUnwarped(const TGPGraphicsPath* Source, TGPGraphicsPath* Out)
{
    Out->Reset();
    Out->AddPath(Source, false);
}

} // namespace

TPointFDynArray TGPExtPolygon::GetTopEdgePoints(const TGPRectF& OutRect) const
{
    return FlattenToPoints(GetTLPath(OutRect).get());
}

TPointFDynArray TGPExtPolygon::GetBottomEdgePoints(const TGPRectF& OutRect) const
{
    auto path = GetBLPath(OutRect);
    path->Reverse();
    return FlattenToPoints(path.get());
}

TPointFDynArray TGPExtPolygon::GetLeftEdgePoints(const TGPRectF& OutRect) const
{
    auto path = GetLLPath(OutRect);
    path->Reverse();
    return FlattenToPoints(path.get());
}

TPointFDynArray TGPExtPolygon::GetRightEdgePoints(const TGPRectF& OutRect) const
{
    return FlattenToPoints(GetRLPath(OutRect).get());
}

bool TGPExtPolygon::DeformPath(const TGPRectF& OutRect, const TGPGraphicsPath* SourcePath,
                               TGPGraphicsPath* OutPath) const
{
    const bool horz = FDeformKind == edkHorz || FDeformKind == edkBoth;
    const bool vert = FDeformKind == edkVert || FDeformKind == edkBoth;
    TPointFDynArray t, b, l, r;
    if (horz) {
        t = GetTopEdgePoints(OutRect);
        b = GetBottomEdgePoints(OutRect);
    }
    if (vert) {
        l = GetLeftEdgePoints(OutRect);
        r = GetRightEdgePoints(OutRect);
    }
    // Without the edges of its direction an outline has nothing to bend the text along.
    if ((!horz && !vert) || (horz && (t.empty() || b.empty())) || (vert && (l.empty() || r.empty()))) {
        CopyUnwarped(SourcePath, OutPath);
        return false;
    }
    TGPGraphicsPath work;
    CopyPathWithClosingLines(SourcePath, &work);
    if (FDeformKind == edkHorz) {
        WarpHorizontal(OutRect, &work, OutPath, t, b);
    } else if (FDeformKind == edkVert) {
        WarpVertical(OutRect, &work, OutPath, l, r);
    } else {
        TGPGraphicsPath temp;
        WarpVertical(OutRect, &work, &temp, l, r);
        WarpHorizontal(OutRect, &temp, OutPath, t, b);
    }
    return true;
}

bool TGPExtPolygons::CanDeform() const
{
    if (IsCompoundShapeForm(FClipForm) || (FClipForm >= esfBlaetter01 && FClipForm <= esfGalaxie02))
        return false;
    return !FPolygons.empty() && FPolygons.front()->DeformKind() != edkNone;
}

bool TGPExtPolygons::DeformPath(const TGPRectF& OutRect, const TGPGraphicsPath* SourcePath,
                                TGPGraphicsPath* OutPath) const
{
    if (IsOlderCompoundShapeForm(FClipForm))
        return false;
    if (FPolygons.empty()) {
        CopyUnwarped(SourcePath, OutPath);
        return false;
    }
    return FPolygons.front()->DeformPath(OutRect, SourcePath, OutPath);
}

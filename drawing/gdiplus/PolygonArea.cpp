/*
 * Decides whether two areas made of polygons overlap, after turning paths or rectangles into rings
 * of points and placing them by a turn and a shift. An area keeps its corners in one Points array:
 * ring R runs from Starts[R] up to, not including, Starts[R + 1], so Starts has one more entry
 * than there are rings. Bounds has to be renewed whenever Points change. The overlap test goes
 * from cheap to costly: bounding boxes, then a sweep for crossing edges, then a winding test for
 * containment, which is conclusive only once crossings are ruled out.
 */
#include "drawing/gdiplus/PolygonArea.h"

#include "drawing/gdiplus/GeometryHelpers.h"
#include "platform/gdiplus/GdiPlusEnums.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

void SetAreaBounds(TPolygonArea& Area)
{
    if (Area.Points.empty()) {
        Area.Bounds = TGPRectF();
        return;
    }
    float L = Area.Points[0].X, T = Area.Points[0].Y, R = L, B = T;
    for (const TGPPointF& P : Area.Points) {
        L = std::min(L, P.X);
        R = std::max(R, P.X);
        T = std::min(T, P.Y);
        B = std::max(B, P.Y);
    }
    Area.Bounds = TGPRectF(L, T, R - L, B - T);
}

// Cosine and sine of a turn by Angle degrees; quarter turns exact.
void TurnOf(double Angle, double& C, double& S)
{
    // For example, -90 gives Q = -1 and K = 3, hence C = 0 and S = Cs[2] = -1. Adding 4 before the
    // last remainder keeps K from going negative.
    const double Q = Angle / 90;
    if (Q == std::floor(Q) && std::abs(Q) < 1e9) {
        static constexpr double Cs[4] = {1, 0, -1, 0};
        const int K = int(std::fmod(Q, 4.0) + 4) % 4;
        C = Cs[K];
        S = Cs[(K + 3) % 4];
        return;
    }
    const double A = Angle * std::numbers::pi / 180;
    C = std::cos(A);
    S = std::sin(A);
}

// An edge with its extents worked out once for the sweep; OfA tells which of the two areas it came
// from.
struct TAreaEdge {
    double X0, Y0, X1, Y1;
    double MinX, MaxX, MinY, MaxY;
    bool OfA;
};

// Which side of the edge's line (X, Y) lies on: > 0 left, < 0 right, 0 on it.
double SideOf(double X0, double Y0, double X1, double Y1, double X, double Y)
{
    return (X1 - X0) * (Y - Y0) - (Y1 - Y0) * (X - X0);
}

// The edges cross at one point inside both (touching and running along each other is no crossing).
bool EdgesCross(const TAreaEdge& E, const TAreaEdge& F)
{
    // The ends of E must lie strictly on opposite sides of F's line, and below the reverse. An end
    // exactly on the line gives 0 and fails both comparisons.
    const double D1 = SideOf(F.X0, F.Y0, F.X1, F.Y1, E.X0, E.Y0);
    const double D2 = SideOf(F.X0, F.Y0, F.X1, F.Y1, E.X1, E.Y1);
    if (!((D1 > 0 && D2 < 0) || (D1 < 0 && D2 > 0)))
        return false;
    const double D3 = SideOf(E.X0, E.Y0, E.X1, E.Y1, F.X0, F.Y0);
    const double D4 = SideOf(E.X0, E.Y0, E.X1, E.Y1, F.X1, F.Y1);
    return (D3 > 0 && D4 < 0) || (D3 < 0 && D4 > 0);
}

// Calls Fn for each edge of each ring, including the closing one from the last point back to the
// first: Starts {0, 4} gives 0-1, 1-2, 2-3 and 3-0.
template <class F> void ForEachEdge(const TPolygonArea& Area, F&& Fn)
{
    for (size_t R = 0; R + 1 < Area.Starts.size(); ++R) {
        const int32_t S = Area.Starts[R], E = Area.Starts[R + 1];
        for (int32_t I = S; I < E; ++I)
            Fn(Area.Points[size_t(I)], Area.Points[size_t(I + 1 < E ? I + 1 : S)]);
    }
}

// The edges of Area that reach into Box.
void EdgesInBox(const TPolygonArea& Area, bool OfA, const TGPRectF& Box, std::vector<TAreaEdge>& Out)
{
    const double L = Box.X, T = Box.Y, R = double(Box.X) + Box.Width, B = double(Box.Y) + Box.Height;
    ForEachEdge(Area, [&](const TGPPointF& P, const TGPPointF& Q) {
        TAreaEdge E{P.X, P.Y, Q.X, Q.Y, std::min<double>(P.X, Q.X), std::max<double>(P.X, Q.X),
                    std::min<double>(P.Y, Q.Y), std::max<double>(P.Y, Q.Y), OfA};
        // Only extents are compared, so a slanted edge that misses Box may be kept, which costs a
        // test but changes no result. Edges without length are dropped, as they have no direction.
        if (E.MaxX < L || E.MinX > R || E.MaxY < T || E.MinY > B || (P.X == Q.X && P.Y == Q.Y))
            return;
        Out.push_back(E);
    });
}

// Nonzero means inside. Each edge counts its lower Y but not its upper one, so a corner exactly at
// height Y is not counted twice. For the square (0,0), (4,0), (4,4), (0,4) and the point (1,1),
// the edge at X = 4 adds 1 and the edge at X = 0 adds nothing, giving 1.
int32_t WindingAt(const TPolygonArea& Area, double X, double Y)
{
    int32_t W = 0;
    ForEachEdge(Area, [&](const TGPPointF& P, const TGPPointF& Q) {
        if (P.Y <= Y) {
            if (Q.Y > Y && SideOf(P.X, P.Y, Q.X, Q.Y, X, Y) > 0)
                ++W;
        } else if (Q.Y <= Y && SideOf(P.X, P.Y, Q.X, Q.Y, X, Y) < 0) {
            --W;
        }
    });
    return W;
}

// Some polygon of Inner starts inside Outer's area.
bool PolygonStartsInside(const TPolygonArea& Inner, const TPolygonArea& Outer)
{
    for (size_t R = 0; R + 1 < Inner.Starts.size(); ++R) {
        // One point stands for the whole ring, which is enough only when no edge of it crosses the
        // other area.
        const TGPPointF& P = Inner.Points[size_t(Inner.Starts[R])];
        if (PtInRectF(Outer.Bounds, P) && WindingAt(Outer, P.X, P.Y) != 0)
            return true;
    }
    return false;
}

} // namespace

bool BoxesShareArea(const TGPRectF& A, const TGPRectF& B)
{
    // Strict comparisons: boxes that merely touch share no area, nor does a box of no size at
    // another's corner.
    return A.X < B.X + B.Width && B.X < A.X + A.Width && A.Y < B.Y + B.Height && B.Y < A.Y + A.Height;
}

// Each path point becomes a corner whatever its type, so the control points of a curve count as
// corners too.
TPolygonArea PathPolygonArea(const TGPGraphicsPath& Path)
{
    TPolygonArea Area;
    const std::vector<TGPPointF>& Pts = Path.Points();
    const std::vector<uint8_t>& Types = Path.Types();
    Area.Points.reserve(Pts.size());
    auto CloseRing = [&Area] {
        // Fewer than three corners enclose nothing.
        if (int32_t(Area.Points.size()) - Area.Starts.back() < 3)
            Area.Points.resize(size_t(Area.Starts.back()));
        else
            Area.Starts.push_back(int32_t(Area.Points.size()));
    };
    for (size_t I = 0; I < Pts.size(); ++I) {
        // The first point opens the ring that is already begun, so only later start points close
        // one.
        if (I > 0 && (Types[I] & PathPointTypePathTypeMask) == PathPointTypeStart)
            CloseRing();
        Area.Points.push_back(Pts[I]);
    }
    // The last ring has no start point after it to close it.
    CloseRing();
    SetAreaBounds(Area);
    return Area;
}

TPolygonArea RectPolygonArea(const TGPRectF& R)
{
    TPolygonArea Area;
    Area.Points = {{R.X, R.Y}, {R.X + R.Width, R.Y}, {R.X + R.Width, R.Y + R.Height}, {R.X, R.Y + R.Height}};
    Area.Starts = {0, 4};
    SetAreaBounds(Area);
    return Area;
}

// Turns about the origin, then shifts: with Angle 90 and Offset (10,10), the point (2,0) lands on
// (10,12). The bounds are taken from the turned points, since turning the old box would give a
// looser one.
void PlacePolygonArea(const TPolygonArea& Area, double Angle, const TGPPointF& Offset, TPolygonArea& Out)
{
    double C, S;
    TurnOf(Angle, C, S);
    Out.Starts = Area.Starts;
    Out.Points.resize(Area.Points.size());
    for (size_t I = 0; I < Area.Points.size(); ++I) {
        const TGPPointF& P = Area.Points[I];
        Out.Points[I] = TGPPointF(float(P.X * C - P.Y * S + Offset.X), float(P.X * S + P.Y * C + Offset.Y));
    }
    SetAreaBounds(Out);
}

TGPRectF PlacedRectBounds(const TGPRectF& Rect, double Angle, const TGPPointF& Offset)
{
    TPolygonArea Placed;
    // A 4 by 2 rectangle at the origin turned by 90 gets the bounds X -2, Y 0, width 2, height 4.
    PlacePolygonArea(RectPolygonArea(Rect), Angle, Offset, Placed);
    return Placed.Bounds;
}

bool PolygonAreasOverlap(const TPolygonArea& A, const TPolygonArea& B)
{
    if (A.Points.empty() || B.Points.empty() || !BoxesShareArea(A.Bounds, B.Bounds))
        return false;
    const float L = std::max(A.Bounds.X, B.Bounds.X), T = std::max(A.Bounds.Y, B.Bounds.Y);
    // A crossing point lies within both bounds, so edges that stay outside this common box cannot
    // take part in one.
    const TGPRectF Common(L, T, std::min(A.Bounds.X + A.Bounds.Width, B.Bounds.X + B.Bounds.Width) - L,
                          std::min(A.Bounds.Y + A.Bounds.Height, B.Bounds.Y + B.Bounds.Height) - T);
    std::vector<TAreaEdge> Edges;
    EdgesInBox(A, true, Common, Edges);
    // Taken before B's edges are appended; if either area has no edge in the box, nothing can
    // cross and the sweep is skipped.
    const size_t OfA = Edges.size();
    EdgesInBox(B, false, Common, Edges);
    if (OfA > 0 && Edges.size() > OfA) {
        // A sweep from left to right: each edge meets the other area's edges whose x-range is still open.
        std::sort(Edges.begin(), Edges.end(), [](const TAreaEdge& E, const TAreaEdge& F) { return E.MinX < F.MinX; });
        // Open[0] holds edges of A, Open[1] those of B. The pointers stay valid because Edges is
        // not changed after the sort.
        std::vector<const TAreaEdge*> Open[2];
        for (const TAreaEdge& E : Edges) {
            std::vector<const TAreaEdge*>& Other = Open[E.OfA ? 1 : 0];
            for (size_t K = 0; K < Other.size();) {
                const TAreaEdge* F = Other[K];
                // Later edges start no further left, so F can meet none of them and is dropped.
                // The last entry takes its place, so K must not advance.
                if (F->MaxX < E.MinX) {
                    Other[K] = Other.back();
                    Other.pop_back();
                    continue;
                }
                if (F->MinY <= E.MaxY && E.MinY <= F->MaxY && EdgesCross(E, *F))
                    return true;
                ++K;
            }
            Open[E.OfA ? 0 : 1].push_back(&E);
        }
    }
    // No edges cross: every polygon lies wholly inside the other area or wholly outside it.
    return PolygonStartsInside(A, B) || PolygonStartsInside(B, A);
}

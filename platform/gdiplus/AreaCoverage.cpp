#include "platform/gdiplus/AreaCoverage.h"

#include "platform/gdiplus/GlyphMasks.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QLineF>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Rows summed together: the cells of a band stay in the processor's cache.
constexpr int CoverageBandRows = 16;
// How flat a piece of a curve must be to stand as a line (in device pixels, roughly twice the
// distance of its control points from the chord), and how often a curve is halved at most.
constexpr double CoverageCurveTolerance = 0.25;
constexpr int CoverageMaxCurveDepth = 9;
// Points are kept to 1/64 pixel, as the raster engine keeps them, so that an outline covers the
// pixels the painter's fill of it covers.
constexpr double CoverageSnap = 64;

// An edge of the outline within the filled pixels, relative to their left and top.
struct TCoverageEdge {
    float X0, Y0, X1, Y1; // Y0 < Y1
    float Dir;            // +1 running down, -1 running up
};

// Edges cut to the rows [Top, Bottom); what lies left of Left or right of Right is laid onto that
// border, where it still adds its winding to every pixel right of it (or to none).
class TCoverageEdges {
public:
    TCoverageEdges(std::vector<TCoverageEdge>& Edges, int Left, int Top, int Right, int Bottom)
        : Edges(Edges), FLeft(Left), FTop(Top), FRight(Right), FBottom(Bottom)
    {}

    void Add(const QPointF& From, const QPointF& To)
    {
        QPointF A(std::round(From.x() * CoverageSnap) / CoverageSnap, std::round(From.y() * CoverageSnap) / CoverageSnap);
        QPointF B(std::round(To.x() * CoverageSnap) / CoverageSnap, std::round(To.y() * CoverageSnap) / CoverageSnap);
        if (A.y() == B.y())
            return;
        float dir = 1;
        if (A.y() > B.y()) {
            std::swap(A, B);
            dir = -1;
        }
        if (B.y() <= FTop || A.y() >= FBottom)
            return;
        const double slope = (B.x() - A.x()) / (B.y() - A.y());
        const auto xAt = [&](double Y) { return Y <= A.y() ? A.x() : Y >= B.y() ? B.x() : A.x() + (Y - A.y()) * slope; };
        const double y0 = std::max(A.y(), double(FTop)), y1 = std::min(B.y(), double(FBottom));
        // Where the edge crosses the left or the right border, it is cut: each part lies wholly on
        // one side of each border.
        double cuts[4] = {y0, 0, 0, y1};
        int n = 1;
        for (const double border : {double(FLeft), double(FRight)}) {
            if ((A.x() - border) * (B.x() - border) < 0) {
                const double y = A.y() + (border - A.x()) / (B.x() - A.x()) * (B.y() - A.y());
                if (y > y0 && y < y1)
                    cuts[n++] = y;
            }
        }
        if (n == 3 && cuts[1] > cuts[2])
            std::swap(cuts[1], cuts[2]);
        cuts[n] = y1;
        for (int i = 0; i < n; ++i) {
            const double ya = cuts[i], yb = cuts[i + 1];
            if (yb <= ya)
                continue;
            const double xa = std::clamp(xAt(ya), double(FLeft), double(FRight));
            const double xb = std::clamp(xAt(yb), double(FLeft), double(FRight));
            Edges.push_back({float(xa - FLeft), float(ya - FTop), float(xb - FLeft), float(yb - FTop), dir});
        }
    }

    std::vector<TCoverageEdge>& Edges;

private:
    int FLeft, FTop, FRight, FBottom;
};

// The cells of a band of rows: each cell holds what the coverage changes by from the pixel before
// it, so that a row's running sum is the pixel's coverage.
class TCoverageBand {
public:
    TCoverageBand(int Width, int Rows)
        : FStride(size_t(Width) + 2), FWidth(Width), FCells(FStride * size_t(Rows), 0.0f),
          FFrom(size_t(Rows), INT_MAX), FTo(size_t(Rows), 0)
    {}

    // Adds the part of E in the band's rows [Top, Bottom) (relative to the filled pixels).
    void Add(const TCoverageEdge& E, int Top, int Bottom)
    {
        const float ys = std::max(E.Y0, float(Top)), ye = std::min(E.Y1, float(Bottom));
        if (!(ye > ys))
            return;
        const float slope = (E.X1 - E.X0) / (E.Y1 - E.Y0);
        const float width = float(FWidth);
        const int r0 = int(std::floor(ys)), r1 = std::min(int(std::ceil(ye)), Bottom);
        for (int r = r0; r < r1; ++r) {
            const float ya = std::max(ys, float(r)), yb = std::min(ye, float(r + 1));
            const float dy = yb - ya;
            if (!(dy > 0))
                continue;
            const float xa = std::clamp(E.X0 + (ya - E.Y0) * slope, 0.0f, width);
            const float xb = std::clamp(E.X0 + (yb - E.Y0) * slope, 0.0f, width);
            AddRowPart(r - Top, xa, xb, dy * E.Dir);
        }
    }

    // Sums row R of the band into coverages (0..255) by the fill rule, clears the row's cells and
    // hands the covered stretch to Use(First, Coverages, Count).
    template <class TUse>
    void Finish(int R, bool OddEven, std::vector<uint8_t>& Coverage, const TUse& Use)
    {
        const size_t row = size_t(R);
        const int from = FFrom[row], to = FTo[row];
        if (to <= from)
            return;
        float* cells = FCells.data() + row * FStride;
        float sum = 0;
        const int last = std::min(to, FWidth);
        for (int x = from; x < last; ++x) {
            sum += cells[x];
            cells[x] = 0;
            float v = std::abs(sum);
            if (OddEven) {
                v = std::fmod(v, 2.0f);
                if (v > 1)
                    v = 2 - v;
            }
            Coverage[size_t(x)] = v >= 1 ? 255 : uint8_t(v * 256);
        }
        for (int x = last; x < to; ++x)
            cells[x] = 0;
        FFrom[row] = INT_MAX;
        FTo[row] = 0;
        if (last > from)
            Use(from, Coverage.data() + from, last - from);
    }

private:
    // An edge's part within one row, from column position Xa to Xb, over a height of Dy (signed by
    // its direction): the area right of it in each pixel it passes through, and full height beyond.
    void AddRowPart(int Row, float Xa, float Xb, float Dy)
    {
        float* cells = FCells.data() + size_t(Row) * FStride;
        const float lo = std::min(Xa, Xb), hi = std::max(Xa, Xb);
        const int i0 = int(lo);
        const int i1 = std::max(int(std::ceil(hi)), i0 + 1);
        if (i1 == i0 + 1) {
            // Within one pixel: what lies right of its middle.
            const float m = 0.5f * (Xa + Xb) - float(i0);
            cells[i0] += Dy * (1 - m);
            cells[i0 + 1] += Dy * m;
        } else {
            // Across several: the edge's height is shared out by how far it runs in each pixel.
            const float s = 1 / (hi - lo);
            const float f0 = lo - float(i0);
            const float a0 = 0.5f * s * (1 - f0) * (1 - f0);
            const float f1 = hi - float(i1 - 1);
            const float am = 0.5f * s * f1 * f1;
            cells[i0] += Dy * a0;
            if (i1 == i0 + 2) {
                cells[i0 + 1] += Dy * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - f0);
                cells[i0 + 1] += Dy * (a1 - a0);
                for (int x = i0 + 2; x < i1 - 1; ++x)
                    cells[x] += Dy * s;
                const float a2 = a1 + float(i1 - i0 - 3) * s;
                cells[i1 - 1] += Dy * (1 - a2 - am);
            }
            cells[i1] += Dy * am;
        }
        FFrom[size_t(Row)] = std::min(FFrom[size_t(Row)], i0);
        FTo[size_t(Row)] = std::max(FTo[size_t(Row)], i1 + 1);
    }

    size_t FStride;
    int FWidth;
    std::vector<float> FCells;
    std::vector<int> FFrom, FTo;
};

// The edges of a fill and their order, kept by the thread between fills unless they grew large: a
// long line's edges take megabytes, which the system would otherwise hand out afresh every time.
struct TCoverageScratch {
    std::vector<TCoverageEdge> Edges;
    std::vector<uint32_t> Order;
    std::vector<uint32_t> Active;

    static TCoverageScratch& Get()
    {
        thread_local TCoverageScratch scratch;
        scratch.Edges.clear();
        scratch.Order.clear();
        scratch.Active.clear();
        return scratch;
    }
    void Release()
    {
        if (Edges.capacity() * sizeof(TCoverageEdge) > KeptBytes)
            std::vector<TCoverageEdge>().swap(Edges);
        if (Order.capacity() * sizeof(uint32_t) > KeptBytes)
            std::vector<uint32_t>().swap(Order);
    }
    static constexpr size_t KeptBytes = size_t(16) << 20;
};

// Hands the outline of Area (its points mapped by ToDevice) to Line(From, To) as the lines of device
// pixels a fill makes of it: every figure closed, curves halved in the outline's own coordinates until
// flat (the halves of a curve wholly beside Within are not halved: only their ends count).
template <class TLine>
void WalkOutline(const QPainterPath& Area, const QTransform& ToDevice, const QRectF& Within, const TLine& Line)
{
    const int n = Area.elementCount();
    const auto device = [&](int I) {
        const QPainterPath::Element& e = Area.elementAt(I);
        return ToDevice.map(QPointF(e.x, e.y));
    };
    // Curves are halved in the outline's own coordinates, to a tolerance shrunk by the transform's
    // scale, as the raster engine does.
    const double scale = std::sqrt(std::max({ToDevice.m11() * ToDevice.m11() + ToDevice.m21() * ToDevice.m21(),
                                             ToDevice.m12() * ToDevice.m12() + ToDevice.m22() * ToDevice.m22(),
                                             ToDevice.m11() * ToDevice.m11() + ToDevice.m12() * ToDevice.m12(),
                                             ToDevice.m21() * ToDevice.m21() + ToDevice.m22() * ToDevice.m22()}));
    const double tolerance = scale > 0 && std::isfinite(scale) ? CoverageCurveTolerance / scale : CoverageCurveTolerance;
    // P0..P3 on the device, W0..W3 the same points in the outline's coordinates.
    const auto curve = [&](const QPointF& P0, const QPointF& P1, const QPointF& P2, const QPointF& P3,
                           const QPointF& W0, const QPointF& W1, const QPointF& W2, const QPointF& W3) {
        const double hullMinX = std::min({P0.x(), P1.x(), P2.x(), P3.x()});
        const double hullMaxX = std::max({P0.x(), P1.x(), P2.x(), P3.x()});
        const double hullMinY = std::min({P0.y(), P1.y(), P2.y(), P3.y()});
        const double hullMaxY = std::max({P0.y(), P1.y(), P2.y(), P3.y()});
        // Out of the rows, or wholly on one side of the pixels, only the ends count.
        if (hullMaxY <= Within.top() || hullMinY >= Within.bottom() || hullMaxX <= Within.left() ||
            hullMinX >= Within.right()) {
            Line(P0, P3);
            return;
        }
        // Halved until flat: the control points lie within the tolerance of the chord (measured
        // as the raster engine measures it, so that curves become the lines it makes of them).
        struct TCubic {
            QPointF P[4];
            int Depth;
        };
        TCubic stack[CoverageMaxCurveDepth + 1];
        int pending = 0;
        stack[0] = {{W0, W1, W2, W3}, CoverageMaxCurveDepth};
        QPointF prev = P0;
        while (pending >= 0) {
            TCubic c = stack[pending];
            const QPointF chord = c.P[3] - c.P[0];
            double length = std::abs(chord.x()) + std::abs(chord.y());
            double off;
            if (length > 1) {
                const auto cross = [&](const QPointF& Q) {
                    return std::abs(chord.x() * (c.P[0].y() - Q.y()) - chord.y() * (c.P[0].x() - Q.x()));
                };
                off = cross(c.P[1]) + cross(c.P[2]);
            } else {
                off = std::abs(c.P[0].x() - c.P[1].x()) + std::abs(c.P[0].y() - c.P[1].y()) +
                    std::abs(c.P[0].x() - c.P[2].x()) + std::abs(c.P[0].y() - c.P[2].y());
                length = 1;
            }
            if (off < tolerance * length || c.Depth == 0) {
                const QPointF p = pending == 0 ? P3 : ToDevice.map(c.P[3]);
                Line(prev, p);
                prev = p;
                --pending;
                continue;
            }
            // De Casteljau at the middle: the first half goes on top of the second.
            const QPointF a = (c.P[0] + c.P[1]) / 2, b = (c.P[1] + c.P[2]) / 2, d = (c.P[2] + c.P[3]) / 2;
            const QPointF ab = (a + b) / 2, bd = (b + d) / 2, mid = (ab + bd) / 2;
            stack[pending] = {{mid, bd, d, c.P[3]}, c.Depth - 1};
            stack[pending + 1] = {{c.P[0], a, ab, mid}, c.Depth - 1};
            ++pending;
        }
    };
    // Every figure is closed, as a fill closes it.
    QPointF start, cur, curWorld;
    bool open = false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = Area.elementAt(i);
        const QPointF p = device(i);
        if (e.type == QPainterPath::MoveToElement) {
            if (open)
                Line(cur, start);
            start = cur = p;
            curWorld = QPointF(e.x, e.y);
            open = true;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
            const QPainterPath::Element &c1 = Area.elementAt(i + 1), &end = Area.elementAt(i + 2);
            const QPointF endDevice = device(i + 2);
            curve(cur, p, device(i + 1), endDevice, curWorld, QPointF(e.x, e.y), QPointF(c1.x, c1.y),
                  QPointF(end.x, end.y));
            cur = endDevice;
            curWorld = QPointF(end.x, end.y);
            i += 2;
        } else {
            Line(cur, p);
            cur = p;
            curWorld = QPointF(e.x, e.y);
        }
    }
    if (open)
        Line(cur, start);
}

// Sums the coverage of Area (its points mapped by ToDevice, an affine transform) over the device
// pixels of Clip by the area's fill rule and hands each row's covered stretch to Use(Y, X,
// Coverages, Count) in device pixels. False where a point is not finite; true, summing nothing,
// when CheckOnly is set.
template <class TUse>
bool SumCoverage(const QPainterPath& Area, const QTransform& ToDevice, const QRect& Clip, bool CheckOnly,
                 const TUse& Use)
{
    const int n = Area.elementCount();
    const auto device = [&](int I) {
        const QPainterPath::Element& e = Area.elementAt(I);
        return ToDevice.map(QPointF(e.x, e.y));
    };
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < n; ++i) {
        const QPointF p = device(i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (n == 0 || CheckOnly)
        return true;
    const QRect& clip = Clip;
    const int left = int(std::max<double>(clip.left(), std::floor(std::max(minX, -1e9))));
    const int right = int(std::min<double>(double(clip.left()) + clip.width(), std::ceil(std::min(maxX, 1e9))));
    const int top = int(std::max<double>(clip.top(), std::floor(std::max(minY, -1e9))));
    const int bottom = int(std::min<double>(double(clip.top()) + clip.height(), std::ceil(std::min(maxY, 1e9))));
    if (right <= left || bottom <= top)
        return true;

    TCoverageScratch& scratch = TCoverageScratch::Get();
    TCoverageEdges edges(scratch.Edges, left, top, right, bottom);
    WalkOutline(Area, ToDevice, QRectF(left, top, right - left, bottom - top),
                [&](const QPointF& From, const QPointF& To) { edges.Add(From, To); });

    // The edges by the band they start in.
    const int height = bottom - top, width = right - left;
    const int bands = (height + CoverageBandRows - 1) / CoverageBandRows;
    std::vector<uint32_t> first(size_t(bands) + 1, 0);
    for (const TCoverageEdge& e : edges.Edges)
        ++first[size_t(std::min(int(e.Y0) / CoverageBandRows, bands - 1)) + 1];
    for (size_t b = 1; b < first.size(); ++b)
        first[b] += first[b - 1];
    std::vector<uint32_t>& order = scratch.Order;
    order.resize(edges.Edges.size());
    {
        std::vector<uint32_t> next(first.begin(), first.end() - 1);
        for (uint32_t k = 0; k < edges.Edges.size(); ++k)
            order[next[size_t(std::min(int(edges.Edges[k].Y0) / CoverageBandRows, bands - 1))]++] = k;
    }

    TCoverageBand band(width, CoverageBandRows);
    std::vector<uint8_t> coverage(size_t(width) + 2, 0);
    std::vector<uint32_t>& active = scratch.Active;
    const bool oddEven = Area.fillRule() == Qt::OddEvenFill;
    for (int b = 0; b < bands; ++b) {
        const int bandTop = b * CoverageBandRows, bandBottom = std::min(height, bandTop + CoverageBandRows);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](uint32_t k) { return edges.Edges[k].Y1 <= float(bandTop); }),
                     active.end());
        active.insert(active.end(), order.begin() + first[size_t(b)], order.begin() + first[size_t(b) + 1]);
        for (const uint32_t k : active)
            band.Add(edges.Edges[k], bandTop, bandBottom);
        for (int r = bandTop; r < bandBottom; ++r)
            band.Finish(r - bandTop, oddEven, coverage,
                        [&](int X, const uint8_t* Cov, int Count) { Use(top + r, left + X, Cov, Count); });
    }
    scratch.Release();
    return true;
}

} // namespace

// ---------------------------------------------------------------- fills without anti-aliasing

namespace {

// An edge of an aliased fill: its crossing of the rows Top to Bottom (inclusive), at X (16.16 fixed
// point, the pixel's centre added) on row Top and moving by Delta a row.
struct TAliasedEdge {
    int64_t X, Delta;
    int Top, Bottom;
    int Winding;
};

// Adds the edge from From to To (device pixels, kept to 1/64 pixel as the raster engine keeps points)
// within the rows Top to Bottom: a row's crossing is where the line passes the row's centre, kept to
// 1/65536 pixel as the engine keeps it.
void AddAliasedEdge(std::vector<TAliasedEdge>& Edges, const QPointF& From, const QPointF& To, int Top, int Bottom)
{
    const auto fixed = [](double V) { return int64_t(std::floor(V * 64 + 0.5)); };
    int64_t ax = fixed(From.x()), ay = fixed(From.y()), bx = fixed(To.x()), by = fixed(To.y());
    int winding = 1;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
        winding = -1;
    }
    const int top = std::max<int>(Top, int((ay + 32) >> 6)), bottom = std::min<int>(Bottom, int((by - 32) >> 6));
    if (top > bottom)
        return;
    const int64_t a = 32768 + ax * 1024;
    if (ax == bx) {
        Edges.push_back({a, 0, top, bottom, winding});
        return;
    }
    const int64_t slope = int64_t(double(bx - ax) / double(by - ay) * 65536.);
    Edges.push_back({a + ((slope * (int64_t(top) * 65536 + 32768 - ay * 1024)) >> 16), slope, top, bottom, winding});
}

} // namespace

bool AliasedAreaSpans(const QPainterPath& Area, const QTransform& ToDevice, const QRect& Clip,
                      const std::function<void(int Y, int X, int Count)>& Span)
{
    if (!ToDevice.isAffine())
        return false;
    if (Clip.isEmpty())
        return true;
    // Beyond this the raster engine's fixed-point rows and columns overflow: the painter fills it.
    constexpr double Limit = 16384;
    const int n = Area.elementCount();
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = Area.elementAt(i);
        const QPointF p = ToDevice.map(QPointF(e.x, e.y));
        if (!(std::abs(p.x()) < Limit) || !(std::abs(p.y()) < Limit))
            return false;
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (n == 0 || std::abs(Clip.left()) > Limit || std::abs(Clip.top()) > Limit || std::abs(Clip.right()) > Limit ||
        std::abs(Clip.bottom()) > Limit)
        return n == 0;
    if (maxX < Clip.left() - 1 || minX > Clip.right() + 2 || maxY < Clip.top() - 1 || minY > Clip.bottom() + 2)
        return true;
    std::vector<TAliasedEdge> store;
    WalkOutline(Area, ToDevice, QRectF(Clip).adjusted(-1, -1, 1, 1), [&](const QPointF& From, const QPointF& To) {
        AddAliasedEdge(store, From, To, Clip.top(), Clip.bottom());
    });
    if (store.empty())
        return true;
    std::sort(store.begin(), store.end(), [](const TAliasedEdge& A, const TAliasedEdge& B) { return A.Top < B.Top; });
    const int mask = Area.fillRule() == Qt::WindingFill ? ~0 : 1;
    // Row by row, the edges that cross it by their crossings: a pixel is filled from a crossing up to
    // the next while the winding between them counts by the fill rule. A crossing beside the clip
    // stands on its border, where it counts for every pixel on the inner side or for none.
    const int64_t left = int64_t(Clip.left()) * 65536, right = (int64_t(Clip.right()) + 1) * 65536;
    std::vector<TAliasedEdge*> active;
    std::vector<std::pair<int, int>> cross;
    size_t next = 0;
    for (int y = store.front().Top; y <= Clip.bottom() && (next < store.size() || !active.empty()); ++y) {
        for (; next < store.size() && store[next].Top == y; ++next)
            active.push_back(&store[next]);
        cross.clear();
        for (size_t i = 0; i < active.size();) {
            TAliasedEdge* e = active[i];
            cross.emplace_back(int(std::clamp(e->X, left, right) >> 16), e->Winding);
            if (e->Bottom == y) {
                active.erase(active.begin() + qsizetype(i));
                continue;
            }
            e->X += e->Delta;
            ++i;
        }
        std::sort(cross.begin(), cross.end(),
                  [](const std::pair<int, int>& A, const std::pair<int, int>& B) { return A.first < B.first; });
        int x = 0, winding = 0;
        for (const auto& [at, w] : cross) {
            if ((winding & mask) && at > x)
                Span(y, x, at - x);
            x = at;
            winding += w;
        }
    }
    return true;
}

namespace {

// Whether two coordinates lie within 1/64 pixel of each other, as the raster engine compares them.
bool SameAt26Dot6(double A, double B) { return int((B - A) * 64.) == 0; }

// The pixels the raster engine's line rule takes for a pen of Width (relative to the line's length)
// from A to B on the device without anti-aliasing, within Clip; SquareCap: the pen's ends reach half
// its width beyond them. False, handing nothing, for a line that runs neither across nor down.
bool AliasedLineSpans(const QPointF& A, const QPointF& B, double Width, bool SquareCap, const QRect& Clip,
                      const std::function<void(int Y, int X, int Count)>& Span)
{
    QPointF pa = A, pb = B;
    if (SquareCap) {
        const QPointF delta = pb - pa;
        pa -= (0.5 * Width) * delta;
        pb += (0.5 * Width) * delta;
    }
    // The line cut to the clip grown by the pen's reach (wholly beyond it, nothing shows).
    const QPointF offs = QPointF(std::abs(B.y() - A.y()), std::abs(B.x() - A.x())) * Width * 0.5;
    const QRectF clip(QPointF(Clip.topLeft()) - offs, QPointF(Clip.bottomRight() + QPoint(1, 1)) + offs);
    if (!clip.contains(pa) || !clip.contains(pb)) {
        double t1 = 0, t2 = 1;
        const double o[2] = {pa.x(), pa.y()};
        const double d[2] = {pb.x() - pa.x(), pb.y() - pa.y()};
        const double low[2] = {clip.left(), clip.top()};
        const double high[2] = {clip.right(), clip.bottom()};
        for (int i = 0; i < 2; ++i) {
            if (d[i] == 0) {
                if (o[i] <= low[i] || o[i] >= high[i])
                    return true;
                continue;
            }
            const double inv = 1 / d[i];
            double tLow = (low[i] - o[i]) * inv, tHigh = (high[i] - o[i]) * inv;
            if (tLow > tHigh)
                std::swap(tLow, tHigh);
            t1 = std::max(t1, tLow);
            t2 = std::min(t2, tHigh);
            if (t1 >= t2)
                return true;
        }
        const QPointF from = pa + (pb - pa) * t1, to = pa + (pb - pa) * t2;
        pa = from;
        pb = to;
    }
    {
        // The width stays that of the whole line.
        const QPointF d0 = A - B, d = pa - pb;
        const double w0 = d0.x() * d0.x() + d0.y() * d0.y(), w = d.x() * d.x() + d.y() * d.y();
        if (w == 0)
            return true;
        Width *= std::sqrt(w0 / w);
    }
    // A line across is taken as a line down of the same pixels.
    if (SameAt26Dot6(pa.y(), pb.y())) {
        const double x = (pa.x() + pb.x()) * 0.5, dx = std::abs(pb.x() - pa.x()) * 0.5;
        const double y = pa.y(), dy = Width * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        Width = 1 / Width;
    }
    if (!SameAt26Dot6(pa.x(), pb.x()))
        return false;
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    const double half = 0.5 * Width * (pb.y() - pa.y());
    const double left = std::clamp(pa.x() - half, double(Clip.left()), double(Clip.right() + 1));
    const double right = std::clamp(pa.x() + half, double(Clip.left()), double(Clip.right() + 1));
    const double top = std::clamp(pa.y(), double(Clip.top()), double(Clip.bottom() + 1));
    const double bottom = std::clamp(pb.y(), double(Clip.top()), double(Clip.bottom() + 1));
    if (SameAt26Dot6(left, right) || SameAt26Dot6(top, bottom))
        return true;
    // Rows and columns whose centres lie within, counted toward zero as the engine counts them.
    const int iTop = int(top + 0.5), iBottom = bottom < 0.5 ? -1 : int(bottom - 0.5);
    const int iLeft = int(left + 0.5), iRight = right < 0.5 ? -1 : int(right - 0.5);
    const int from = std::max(iLeft, Clip.left()), to = std::min(iRight, Clip.right());
    if (to < from)
        return true;
    for (int y = std::max(iTop, Clip.top()); y <= std::min(iBottom, Clip.bottom()); ++y)
        Span(y, from, to - from + 1);
    return true;
}

} // namespace

bool AliasedStrokeSpans(const QPainterPath& Path, const QPen& Pen, const QTransform& ToDevice, const QRect& Clip,
                        const std::function<void(int Y, int X, int Count)>& Span)
{
    if (Pen.isCosmetic() || Pen.style() != Qt::SolidLine || ToDevice.type() > QTransform::TxScale)
        return false;
    // The engine's scale of a pen, and whether it takes the transform for one without shear.
    const double sx = std::abs(ToDevice.m11()), sy = std::abs(ToDevice.m22());
    const bool upright = ToDevice.type() <= QTransform::TxTranslate || qFuzzyCompare(sx, sy);
    const double scale = ToDevice.type() <= QTransform::TxTranslate ? 1.0 : std::max(sx, sy);
    const double width = Pen.widthF() * scale;
    // A pen of a pixel or less is drawn by the engine's own line drawer.
    if (!(width > 1) || !std::isfinite(width))
        return false;
    if (Path.elementCount() == 2 && Path.elementAt(0).isMoveTo() && Path.elementAt(1).isLineTo() && upright &&
        Pen.capStyle() <= Qt::SquareCap) {
        // One line: the engine's line rule.
        const QPointF a = ToDevice.map(QPointF(Path.elementAt(0))), b = ToDevice.map(QPointF(Path.elementAt(1)));
        if (a == b || !std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
            return false;
        return AliasedLineSpans(a, b, width / QLineF(a, b).length(), Pen.capStyle() == Qt::SquareCap, Clip, Span);
    }
    return AliasedAreaSpans(QPainterPathStroker(Pen).createStroke(Path), ToDevice, Clip, Span);
}

std::optional<QRect> RasterClipRect(const QPainter& Painter, const std::optional<QRectF>& ClipRect)
{
    if (!Painter.hasClipping())
        return QRect(0, 0, Painter.device()->width(), Painter.device()->height());
    if (!ClipRect)
        return std::nullopt;
    // The raster engine keeps a rectangular clip as the whole pixels its rounded edges enclose.
    const QRectF r = *ClipRect;
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) || !std::isfinite(r.bottom()))
        return std::nullopt;
    const double l = std::clamp(r.left(), -1e9, 1e9), t = std::clamp(r.top(), -1e9, 1e9);
    const double rr = std::clamp(r.right(), -1e9, 1e9), bb = std::clamp(r.bottom(), -1e9, 1e9);
    const int x1 = qRound(l), y1 = qRound(t), x2 = qRound(rr), y2 = qRound(bb);
    return QRect(x1, y1, x2 - x1, y2 - y1) & QRect(0, 0, Painter.device()->width(), Painter.device()->height());
}

bool FillAreaCoverage(QPainter& Painter, const QPainterPath& Area, QRgb Color, const std::optional<QRectF>& ClipRect)
{
    const std::optional<TCoverageTarget> target = CoverageTarget(Painter, ClipRect);
    if (!target)
        return false;
    const QTransform toDevice = Painter.deviceTransform();
    if (!toDevice.isAffine())
        return false;
    uchar* bits = target->Image->bits();
    const qsizetype stride = target->Image->bytesPerLine();
    return SumCoverage(Area, toDevice, target->Clip, qAlpha(Color) == 0, [&](int Y, int X, const uint8_t* Cov, int Count) {
        BlendCoverageRun(reinterpret_cast<QRgb*>(bits + qsizetype(Y) * stride) + X, Cov, Count, Color, target->Plain);
    });
}

bool AreaCoverageMask(const QPainterPath& Area, const QTransform& ToPixels, uint8_t* Mask, qsizetype Stride, int W,
                      int H)
{
    if (!ToPixels.isAffine())
        return false;
    return SumCoverage(Area, ToPixels, QRect(0, 0, W, H), false, [&](int Y, int X, const uint8_t* Cov, int Count) {
        std::memcpy(Mask + qsizetype(Y) * Stride + X, Cov, size_t(Count));
    });
}

bool BlendThroughArea(QImage& Target, const QRect& Clip, const QImage& Source, const QPoint& SourceOrigin,
                      const QPainterPath& Area)
{
    const QImage::Format format = Target.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32)
        return false;
    if (Source.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRectF bounds = Area.controlPointRect();
    if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.right()) || !std::isfinite(bounds.top()) ||
        !std::isfinite(bounds.bottom()) || std::abs(bounds.left()) > 1e9 || std::abs(bounds.right()) > 1e9 ||
        std::abs(bounds.top()) > 1e9 || std::abs(bounds.bottom()) > 1e9)
        return false;
    const QRect pixels = bounds.toAlignedRect() & Clip & Target.rect() & QRect(SourceOrigin, Source.size());
    if (pixels.isEmpty())
        return true;
    const bool plain = format == QImage::Format_ARGB32;
    return SumCoverage(Area, QTransform(), pixels, false, [&](int Y, int X, const uint8_t* Cov, int Count) {
        QRgb* line = reinterpret_cast<QRgb*>(Target.scanLine(Y)) + X;
        const QRgb* src = reinterpret_cast<const QRgb*>(Source.constScanLine(Y - SourceOrigin.y())) + (X - SourceOrigin.x());
        for (int i = 0; i < Count; ++i)
            if (Cov[i] != 0 && src[i] != 0)
                line[i] = CoverageBlendPixel(line[i], src[i], Cov[i], plain);
    });
}

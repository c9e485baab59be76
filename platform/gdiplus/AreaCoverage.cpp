#include "platform/gdiplus/AreaCoverage.h"

#include "platform/gdiplus/GlyphMasks.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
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
        if (hullMaxY <= top || hullMinY >= bottom || hullMaxX <= left || hullMinX >= right) {
            edges.Add(P0, P3);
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
                edges.Add(prev, p);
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
                edges.Add(cur, start);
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
            edges.Add(cur, p);
            cur = p;
            curWorld = QPointF(e.x, e.y);
        }
    }
    if (open)
        edges.Add(cur, start);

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

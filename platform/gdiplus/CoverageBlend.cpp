/*
 * Blends a premultiplied picture into a target image through an antialiased vector area, with
 * coverage computed from the edges instead of sampled. BlendThroughArea narrows the work to the
 * pixels shared by area, clip and both images, has CoverageFigures flatten the path, and passes
 * the polygon edges to TCoverageRows. These leave signed changes in a float buffer kept per
 * thread; a running sum along each row and the fill rule turn them into the share by which each
 * pixel is blended. RasterClipRect expresses a painter's clip in the whole pixels BlendThroughArea
 * takes. When either function cannot give an exact answer it says so by its result, and the target
 * is left untouched.
 */
#include "platform/gdiplus/CoverageBlend.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Widest area accumulated by hand, in device pixels; wider ones are left to the painter.
constexpr double MaxCoverageWidth = 16384;

// The signed coverage of the area's edges, a row of Stride cells per pixel row: after a running sum
// along a row, each pixel holds the share of it the area covers (its winding, for whole pixels).
struct TCoverageRows {
    // Borrowed, and zeroed by the caller before the first edge, since edges only add to it. Stride
    // must be at least Width + 2: an edge at X = Width writes to cells Width and Width + 1.
    float* Cells = nullptr;
    int Stride = 0;
    int Width = 0;
    int Height = 0;

    // One edge from (X0, Y0) to (X1, Y1), within 0 <= X <= Width: the area right of it gains the
    // share of each row the edge crosses, by its direction.
    void Line(double X0, double Y0, double X1, double Y1) const
    {
        // A level edge changes no row's coverage, and would divide by zero in the slope below.
        if (Y0 == Y1)
            return;
        // Edges are walked downwards; dir remembers the original direction, so that opposite sides
        // of a figure cancel in the running sum.
        double dir = 1;
        if (Y0 > Y1) {
            std::swap(X0, X1);
            std::swap(Y0, Y1);
            dir = -1;
        }
        const double dxdy = (X1 - X0) / (Y1 - Y0);
        double x = X0;
        // Moves x along the edge to where it enters row 0: from Y0 = -2 with a slope of 0.5, x
        // grows by 1.
        if (Y0 < 0)
            x -= Y0 * dxdy;
        const int yStart = std::max(0, int(std::floor(Y0)));
        const int yEnd = std::min(Height, int(std::ceil(Y1)));
        for (int y = yStart; y < yEnd; ++y) {
            float* row = Cells + size_t(y) * size_t(Stride);
            // The height of the edge within this row, 1 where it crosses the row fully.
            const double dy = std::min(double(y + 1), Y1) - std::max(double(y), Y0);
            const double xNext = x + dxdy * dy;
            const double d = dy * dir;
            // Rounding while stepping x may carry it slightly past a side; clamping keeps the cell
            // indices within the row.
            const double xa = std::clamp(std::min(x, xNext), 0.0, double(Width));
            const double xb = std::clamp(std::max(x, xNext), 0.0, double(Width));
            const double xaFloor = std::floor(xa);
            const int ia = int(xaFloor);
            const int ib = int(std::ceil(xb));
            if (ib <= ia + 1) {
                // The edge stays in one pixel column, so its mean position splits d: a full-height
                // edge at x = 3.25 adds 0.75 to cell 3 and 0.25 to cell 4, and the sum is 1 from
                // pixel 4 on.
                const double mid = 0.5 * (xa + xb) - xaFloor;
                row[ia] += float(d - d * mid);
                row[ia + 1] += float(d * mid);
            } else {
                // The edge crosses several columns: s is the part of d per pixel of x, a0 and am
                // the corner triangles in the first and last pixel. From x = 0.5 to 2.5 with d = 1
                // the cells gain 0.0625, 0.4375, 0.4375 and 0.0625, which sum to 0.0625, 0.5,
                // 0.9375 and 1.
                const double s = 1 / (xb - xa);
                const double fa = xa - xaFloor;
                const double a0 = 0.5 * s * (1 - fa) * (1 - fa);
                const double fb = xb - std::ceil(xb) + 1;
                const double am = 0.5 * s * fb * fb;
                row[ia] += float(d * a0);
                if (ib == ia + 2) {
                    row[ia + 1] += float(d * (1 - a0 - am));
                } else {
                    const double a1 = s * (1.5 - fa);
                    row[ia + 1] += float(d * (a1 - a0));
                    for (int i = ia + 2; i < ib - 1; ++i)
                        row[i] += float(d * s);
                    const double a2 = a1 + double(ib - ia - 3) * s;
                    row[ib - 1] += float(d * (1 - a2 - am));
                }
                row[ib] += float(d * am);
            }
            x = xNext;
        }
    }

    // An edge anywhere: what lies left of the rows counts at their left end, what lies right of them
    // covers none of their pixels.
    void Edge(double X0, double Y0, double X1, double Y1) const
    {
        const double w = Width;
        if (Y0 == Y1 || (X0 >= w && X1 >= w))
            return;
        if (X0 > w || X1 > w) {
            // Here exactly one end lies beyond the right side, so X1 - X0 is not zero. With w =
            // 10, (8, 0) to (12, 4) is cut to end at (10, 2).
            const double y = Y0 + (w - X0) * (Y1 - Y0) / (X1 - X0);
            if (X0 > w) {
                X0 = w;
                Y0 = y;
            } else {
                X1 = w;
                Y1 = y;
            }
        }
        if (X0 < 0 && X1 < 0) {
            // The edge is flattened onto x = 0 and not dropped, because it still changes the
            // winding of every pixel to its right.
            Line(0, Y0, 0, Y1);
            return;
        }
        if (X0 < 0 || X1 < 0) {
            const double y = Y0 + (0 - X0) * (Y1 - Y0) / (X1 - X0);
            if (X0 < 0) {
                Line(0, Y0, 0, y);
                Line(0, y, X1, Y1);
            } else {
                Line(X0, Y0, 0, y);
                Line(0, y, 0, Y1);
            }
            return;
        }
        Line(X0, Y0, X1, Y1);
    }
};

// The figures of Area as closed polygons, curves cut into chords that stray less than a tenth of a
// pixel from them.
std::vector<QPolygonF> CoverageFigures(const QPainterPath& Area)
{
    std::vector<QPolygonF> figures;
    QPointF last;
    for (int i = 0; i < Area.elementCount(); ++i) {
        const QPainterPath::Element e = Area.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            figures.emplace_back();
            figures.back().append(e);
            break;
        case QPainterPath::LineToElement:
            if (figures.empty())
                figures.emplace_back();
            figures.back().append(e);
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic as three elements: this one is the first control point, the next
            // two hold the second control point and the end. A curve without them voids the whole
            // path.
            if (figures.empty() || i + 2 >= Area.elementCount())
                return {};
            const QPointF p0 = last, p1 = e, p2 = Area.elementAt(i + 1), p3 = Area.elementAt(i + 2);
            const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
            const double bend = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
            // A cubic strays from n equal chords by at most 0.75 * bend / n², which is solved here
            // for a tenth of a pixel: a bend of 30 gives 15 chords. The cap of 256 is reached at a
            // bend of about 8,738, beyond which the tolerance may be exceeded.
            const int n = int(std::clamp(std::ceil(std::sqrt(bend * 0.75 / 0.1)), 1.0, 256.0));
            for (int k = 1; k <= n; ++k) {
                const double t = double(k) / n, u = 1 - t;
                figures.back().append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
            i += 2;
            // The next segment starts at the curve's end; continue skips the assignment below,
            // which would put the control point there.
            last = p3;
            continue;
        }
        case QPainterPath::CurveToDataElement: break;
        }
        last = e;
    }
    return figures;
}

} // namespace

// Without clipping the whole device is returned; nullopt means there is a clip but no finite
// rectangle is known for it.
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
    // The limit keeps the rounding and the difference x2 - x1, at most 2e9, within int.
    const double l = std::clamp(r.left(), -1e9, 1e9), t = std::clamp(r.top(), -1e9, 1e9);
    const double rr = std::clamp(r.right(), -1e9, 1e9), bb = std::clamp(r.bottom(), -1e9, 1e9);
    // Edges are rounded, not the width: 0.6 to 10.4 becomes 1 to 10, nine pixels wide.
    const int x1 = qRound(l), y1 = qRound(t), x2 = qRound(rr), y2 = qRound(bb);
    return QRect(x1, y1, x2 - x1, y2 - y1) & QRect(0, 0, Painter.device()->width(), Painter.device()->height());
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
    // The control points enclose the curves, so this is a cheap outer bound. The limits refuse
    // NaN, infinities and values that toAlignedRect could not hold in an int.
    const QRectF bounds = Area.controlPointRect();
    if (!std::isfinite(bounds.left()) || !std::isfinite(bounds.right()) || !std::isfinite(bounds.top()) ||
        !std::isfinite(bounds.bottom()) || std::abs(bounds.left()) > 1e9 || std::abs(bounds.right()) > 1e9 ||
        std::abs(bounds.top()) > 1e9 || std::abs(bounds.bottom()) > 1e9)
        return false;
    // Including the source's rectangle keeps every later index into both images valid. No overlap
    // counts as success, with nothing to draw.
    const QRect pixels = bounds.toAlignedRect() & Clip & Target.rect() & QRect(SourceOrigin, Source.size());
    if (pixels.isEmpty())
        return true;
    if (pixels.width() > MaxCoverageWidth)
        return false;

    thread_local std::vector<float> cells;
    TCoverageRows rows;
    rows.Width = pixels.width();
    rows.Height = pixels.height();
    rows.Stride = rows.Width + 2;
    const size_t need = size_t(rows.Stride) * size_t(rows.Height);
    // The buffer only grows, and is reused by later calls on the same thread; hence the part
    // needed is cleared each time.
    if (cells.size() < need)
        cells.resize(need);
    std::fill_n(cells.begin(), need, 0.0f);
    rows.Cells = cells.data();
    const double ox = pixels.left(), oy = pixels.top();
    for (const QPolygonF& figure : CoverageFigures(Area)) {
        const qsizetype n = figure.size();
        for (qsizetype i = 0; i < n; ++i) {
            // The index wraps round to join the last point to the first, as the running sum only
            // returns to zero for closed figures.
            const QPointF a = figure[i], b = figure[(i + 1) % n];
            rows.Edge(a.x() - ox, a.y() - oy, b.x() - ox, b.y() - oy);
        }
    }

    const bool oddEven = Area.fillRule() == Qt::OddEvenFill;
    // Tells CoverageBlendPixel that the target's colours are not premultiplied; RGB32 is handled
    // like the premultiplied format.
    const bool plain = format == QImage::Format_ARGB32;
    for (int y = 0; y < rows.Height; ++y) {
        const float* row = rows.Cells + size_t(y) * size_t(rows.Stride);
        QRgb* line = reinterpret_cast<QRgb*>(Target.scanLine(pixels.top() + y)) + pixels.left();
        const QRgb* src = reinterpret_cast<const QRgb*>(Source.constScanLine(pixels.top() + y - SourceOrigin.y())) +
            (pixels.left() - SourceOrigin.x());
        float sum = 0;
        for (int x = 0; x < rows.Width; ++x) {
            sum += row[x];
            float c = std::abs(sum);
            if (oddEven) {
                // Folds the winding so that it rises to 1 and falls back to 0 at 2: 1.5 gives 0.5.
                // The other rule just caps it at 1.
                c = std::fmod(c, 2.0f);
                if (c > 1)
                    c = 2 - c;
            } else {
                c = std::min(c, 1.0f);
            }
            const uint32_t cov = uint32_t(c * 255 + 0.5f);
            // A source pixel of 0 is fully transparent when premultiplied, so the target keeps its
            // value.
            if (cov == 0 || src[x] == 0)
                continue;
            line[x] = CoverageBlendPixel(line[x], src[x], cov, plain);
        }
    }
    return true;
}

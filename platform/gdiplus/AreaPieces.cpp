#include "platform/gdiplus/AreaPieces.h"

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

// Groups filled as paths are joined up to about this many elements. Without a solid colour
// (gradients, patterns) a piece costs the rasterizer more for every figure beside another on a
// scanline, and Qt's worker threads a wake-up per batch of spans whatever the colour: smaller
// batches there.
constexpr int BatchElements = 1500;
constexpr int BrushBatchElements = 300;
// Groups larger than this (device pixels) or with more elements are not cached.
constexpr int MaxMaskSide = 256;
constexpr int MaxMaskElements = 2000;
constexpr size_t MaxFigureCacheBytes = size_t(32) << 20;
// Places within a pixel a mask is made for, per axis.
constexpr int SubPixel = 4;
// Shapes are told apart to 1/64 pixel.
constexpr double KeyScale = 64;

struct TBox {
    double X0, Y0, X1, Y1;
    bool Meets(const TBox& B) const { return X0 <= B.X1 && B.X0 <= X1 && Y0 <= B.Y1 && B.Y0 <= Y1; }
};

struct TAreaFigure {
    int First, End;
    TBox Box; // device pixels of the control points, widened by one
};

// The outline's points on the device, read once.
struct TDevicePoints {
    std::vector<QPointF> Points;
    std::vector<uint8_t> Types;
};

int32_t KeyCoord(double V) { return int32_t(std::floor(V * KeyScale + 0.5)); }

struct TMaskKey {
    std::vector<int32_t> Shape; // quantised device points relative to the box corner, then types
    QRgb Color = 0;
    uint8_t Phase = 0; // sub-pixel place, x and y
    uint8_t Rule = 0;
    bool operator==(const TMaskKey&) const = default;
};

struct TMaskKeyHash {
    size_t operator()(const TMaskKey& K) const
    {
        uint64_t h = 1469598103934665603ull ^ K.Color ^ (uint64_t(K.Phase) << 32) ^ (uint64_t(K.Rule) << 40);
        for (int32_t v : K.Shape)
            h = (h ^ uint32_t(v)) * 1099511628211ull;
        return size_t(h);
    }
};

struct TFigureMaskCache {
    QMutex Lock;
    std::unordered_map<TMaskKey, QImage, TMaskKeyHash> Masks;
    size_t Bytes = 0;
};

TFigureMaskCache& MaskCache()
{
    static TFigureMaskCache Cache;
    return Cache;
}

int FindGroupRoot(std::vector<int>& Parent, int i)
{
    while (Parent[i] != i)
        i = Parent[i] = Parent[Parent[i]];
    return i;
}

void AppendFigure(QPainterPath& Part, const QPainterPath& Area, const TAreaFigure& F)
{
    for (int k = F.First; k < F.End; ++k) {
        const QPainterPath::Element& e = Area.elementAt(k);
        switch (e.type) {
        case QPainterPath::MoveToElement: Part.moveTo(e.x, e.y); break;
        case QPainterPath::LineToElement: Part.lineTo(e.x, e.y); break;
        case QPainterPath::CurveToElement:
            Part.cubicTo(e.x, e.y, Area.elementAt(k + 1).x, Area.elementAt(k + 1).y, Area.elementAt(k + 2).x,
                         Area.elementAt(k + 2).y);
            k += 2;
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
}

// Draws the group from the cache (making its mask on a miss); false when it is too big to cache.
bool DrawMasked(QPainter& Painter, const QPainterPath& Area, const TDevicePoints& Device,
                const std::vector<TAreaFigure>& Figures, const std::vector<int>& Members, QRgb Color)
{
    int elements = 0;
    for (int f : Members)
        elements += Figures[f].End - Figures[f].First;
    if (elements > MaxMaskElements)
        return false;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (int f : Members) {
        x0 = std::min(x0, Figures[f].Box.X0 + 1);
        y0 = std::min(y0, Figures[f].Box.Y0 + 1);
        x1 = std::max(x1, Figures[f].Box.X1 - 1);
        y1 = std::max(y1, Figures[f].Box.Y1 - 1);
    }
    if (x1 - x0 > MaxMaskSide || y1 - y0 > MaxMaskSide)
        return false;

    // The shape is placed to the nearest quarter pixel: the whole pixel of the corner, and the phase.
    const double bx = std::floor(x0), by = std::floor(y0);
    int px = int(std::lround((x0 - bx) * SubPixel)), py = int(std::lround((y0 - by) * SubPixel));
    TMaskKey key;
    key.Color = Color;
    key.Phase = uint8_t(px * (SubPixel + 1) + py);
    key.Rule = uint8_t(Area.fillRule());
    key.Shape.reserve(size_t(elements) * 3 + Members.size());
    for (int f : Members) {
        key.Shape.push_back(-1 - (Figures[f].End - Figures[f].First));
        for (int k = Figures[f].First; k < Figures[f].End; ++k) {
            key.Shape.push_back(KeyCoord(Device.Points[size_t(k)].x() - x0));
            key.Shape.push_back(KeyCoord(Device.Points[size_t(k)].y() - y0));
            key.Shape.push_back(Device.Types[size_t(k)]);
        }
    }

    TFigureMaskCache& cache = MaskCache();
    QImage mask;
    {
        QMutexLocker locker(&cache.Lock);
        const auto it = cache.Masks.find(key);
        if (it != cache.Masks.end())
            mask = it->second;
    }
    if (mask.isNull()) {
        // One pixel of room on each side for the anti-aliased edge.
        const double ox = 1 + double(px) / SubPixel - x0, oy = 1 + double(py) / SubPixel - y0;
        mask = QImage(int(std::ceil(x1 - x0)) + 3, int(std::ceil(y1 - y0)) + 3, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainterPath shape;
        shape.setFillRule(Area.fillRule());
        const QPointF o(ox, oy);
        for (int f : Members)
            for (int k = Figures[f].First; k < Figures[f].End; ++k) {
                const QPointF p = Device.Points[size_t(k)] + o;
                switch (Device.Types[size_t(k)]) {
                case QPainterPath::MoveToElement: shape.moveTo(p); break;
                case QPainterPath::LineToElement: shape.lineTo(p); break;
                case QPainterPath::CurveToElement:
                    shape.cubicTo(p, Device.Points[size_t(k) + 1] + o, Device.Points[size_t(k) + 2] + o);
                    k += 2;
                    break;
                default: break;
                }
            }
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.fillPath(shape, QColor::fromRgba(Color));
        mp.end();
        QMutexLocker locker(&cache.Lock);
        const size_t bytes = size_t(mask.sizeInBytes()) + key.Shape.size() * sizeof(int32_t);
        if (cache.Bytes + bytes > MaxFigureCacheBytes) {
            cache.Masks.clear();
            cache.Bytes = 0;
        }
        if (cache.Masks.emplace(std::move(key), mask).second)
            cache.Bytes += bytes;
    }
    Painter.drawImage(QPointF(bx - 1, by - 1), mask);
    return true;
}

// Joins the figures whose boxes meet. The boxes go into a grid of cells about the size of a
// typical figure, and only figures sharing a cell are compared: two boxes that meet share the
// cell of a point of both. The lines of a text share their x-range, the letters of a line their
// y-range; a sweep along one axis alone would compare every letter with all the others.
void JoinMeetingFigures(const std::vector<TAreaFigure>& Figures, std::vector<int>& Parent)
{
    const auto join = [&](int A, int B) {
        const int ra = FindGroupRoot(Parent, A), rb = FindGroupRoot(Parent, B);
        if (ra != rb && Figures[size_t(A)].Box.Meets(Figures[size_t(B)].Box))
            Parent[ra] = rb;
    };
    // Boxes with a coordinate beyond any grid are compared with every other figure.
    std::vector<int> inGrid, outside;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    std::vector<double> widths, heights;
    for (size_t f = 0; f < Figures.size(); ++f) {
        const TBox& b = Figures[f].Box;
        if (!(std::abs(b.X0) < 1e15 && std::abs(b.X1) < 1e15 && std::abs(b.Y0) < 1e15 && std::abs(b.Y1) < 1e15)) {
            outside.push_back(int(f));
            continue;
        }
        inGrid.push_back(int(f));
        x0 = std::min(x0, b.X0);
        y0 = std::min(y0, b.Y0);
        x1 = std::max(x1, b.X1);
        y1 = std::max(y1, b.Y1);
        widths.push_back(b.X1 - b.X0);
        heights.push_back(b.Y1 - b.Y0);
    }
    for (int a : outside)
        for (size_t b = 0; b < Figures.size(); ++b)
            if (int(b) != a)
                join(a, int(b));
    const size_t n = inGrid.size();
    if (n < 2)
        return;
    std::nth_element(widths.begin(), widths.begin() + std::ptrdiff_t(n / 2), widths.end());
    std::nth_element(heights.begin(), heights.begin() + std::ptrdiff_t(n / 2), heights.end());
    double cw = std::max(widths[n / 2], 1.0), ch = std::max(heights[n / 2], 1.0);
    // At most a few cells a figure, however far apart the figures lie.
    const double maxCells = 4.0 * double(n) + 16;
    const double cells = (std::floor((x1 - x0) / cw) + 1) * (std::floor((y1 - y0) / ch) + 1);
    if (cells > maxCells) {
        const double grow = std::sqrt(cells / maxCells) * 1.01;
        cw *= grow;
        ch *= grow;
    }
    const auto column = [&](double X) { return int64_t((X - x0) / cw); };
    const auto row = [&](double Y) { return int64_t((Y - y0) / ch); };
    const int64_t columns = column(x1) + 1, rows = row(y1) + 1;
    // The figures of each cell, as offsets into one list.
    std::vector<uint32_t> start(size_t(columns * rows) + 1, 0);
    const auto cellsOf = [&](const TBox& B, auto Visit) {
        const int64_t cx1 = column(B.X1), cy1 = row(B.Y1);
        for (int64_t cy = row(B.Y0); cy <= cy1; ++cy)
            for (int64_t cx = column(B.X0); cx <= cx1; ++cx)
                Visit(size_t(cy * columns + cx));
    };
    for (int f : inGrid)
        cellsOf(Figures[size_t(f)].Box, [&](size_t Cell) { ++start[Cell + 1]; });
    for (size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    std::vector<int> members(start.back());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (int f : inGrid)
        cellsOf(Figures[size_t(f)].Box, [&](size_t Cell) { members[fill[Cell]++] = f; });
    for (size_t c = 0; c + 1 < start.size(); ++c)
        for (uint32_t a = start[c]; a < start[c + 1]; ++a)
            for (uint32_t b = a + 1; b < start[c + 1]; ++b)
                join(members[a], members[b]);
}

} // namespace

bool FillAreaInPieces(QPainter& Painter, const QPainterPath& Area,
                      const std::function<void(const QPainterPath&)>& FillPart, std::optional<QRgb> Color,
                      int MinElements)
{
    const int count = Area.elementCount();
    if (count < MinElements || !Painter.paintEngine() || Painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QTransform toDevice = Painter.transform();
    if (!toDevice.isAffine())
        return false;

    TDevicePoints device;
    device.Points.resize(size_t(count));
    device.Types.resize(size_t(count));
    {
        const double m11 = toDevice.m11(), m12 = toDevice.m12(), m21 = toDevice.m21(), m22 = toDevice.m22(),
                     dx = toDevice.dx(), dy = toDevice.dy();
        for (int k = 0; k < count; ++k) {
            const QPainterPath::Element& e = Area.elementAt(k);
            device.Points[size_t(k)] = QPointF(m11 * e.x + m21 * e.y + dx, m12 * e.x + m22 * e.y + dy);
            device.Types[size_t(k)] = uint8_t(e.type);
        }
    }
    std::vector<TAreaFigure> figures;
    for (int i = 0; i < count;) {
        int end = i + 1;
        while (end < count && device.Types[size_t(end)] != QPainterPath::MoveToElement)
            ++end;
        // Control points bound the curves, so the box holds the whole figure.
        TBox box{device.Points[size_t(i)].x(), device.Points[size_t(i)].y(), device.Points[size_t(i)].x(),
                 device.Points[size_t(i)].y()};
        for (int k = i + 1; k < end; ++k) {
            const QPointF& p = device.Points[size_t(k)];
            box.X0 = std::min(box.X0, p.x());
            box.X1 = std::max(box.X1, p.x());
            box.Y0 = std::min(box.Y0, p.y());
            box.Y1 = std::max(box.Y1, p.y());
        }
        figures.push_back({i, end, {box.X0 - 1, box.Y0 - 1, box.X1 + 1, box.Y1 + 1}});
        i = end;
    }
    if (figures.size() < 2)
        return false;

    // Figures whose boxes meet belong together (the holes of a letter, kerned pairs), wherever they
    // stand in the outline.
    std::vector<int> parent(figures.size());
    std::iota(parent.begin(), parent.end(), 0);
    JoinMeetingFigures(figures, parent);
    // Groups in the order of their first figure.
    std::vector<std::vector<int>> groups;
    std::vector<int> groupOf(figures.size(), -1);
    for (int f = 0; f < int(figures.size()); ++f) {
        const int root = FindGroupRoot(parent, f);
        if (groupOf[root] < 0) {
            groupOf[root] = int(groups.size());
            groups.emplace_back();
        }
        groups[size_t(groupOf[root])].push_back(f);
    }
    if (groups.size() < 2)
        return false;

    const bool masks = Color && Painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
        Painter.testRenderHint(QPainter::Antialiasing);
    QPainterPath batch;
    batch.setFillRule(Area.fillRule());
    auto flush = [&] {
        if (!batch.isEmpty())
            FillPart(batch);
        batch = QPainterPath();
        batch.setFillRule(Area.fillRule());
    };
    if (masks) {
        Painter.save();
        Painter.resetTransform();
    }
    for (const std::vector<int>& members : groups) {
        if (masks && DrawMasked(Painter, Area, device, figures, members, *Color))
            continue;
        for (int f : members)
            AppendFigure(batch, Area, figures[size_t(f)]);
        if (batch.elementCount() >= (Color ? BatchElements : BrushBatchElements)) {
            if (masks)
                Painter.setTransform(toDevice);
            flush();
            if (masks)
                Painter.resetTransform();
        }
    }
    if (masks)
        Painter.setTransform(toDevice);
    flush();
    if (masks)
        Painter.restore();
    return true;
}

size_t FigureMaskCacheBytes()
{
    QMutexLocker locker(&MaskCache().Lock);
    return MaskCache().Bytes;
}

void ClearFigureMaskCache()
{
    QMutexLocker locker(&MaskCache().Lock);
    MaskCache().Masks.clear();
    MaskCache().Bytes = 0;
}

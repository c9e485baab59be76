/*
 * Splits a flattened path into its figures, joins those whose bounding boxes meet into groups and
 * lets Qt simplify each group on its own. A group is first looked up by the exact bits of its
 * coordinates in a cache that the threads share under one mutex, so only new groups cost clipper
 * time. NestedOrder stands apart: it sorts a list of contours by depth and size and touches
 * neither the path nor the cache.
 */
#include "platform/gdiplus/UnitedContours.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t MaxCacheBytes = size_t(16) << 20;

struct TFigure {
    int First, End;
    double X0, Y0, X1, Y1;
    bool Meets(const TFigure& B) const { return X0 <= B.X1 && B.X0 <= X1 && Y0 <= B.Y1 && B.Y0 <= Y1; }
};

// The exact points of a group (their bits), each figure led by its length, and the fill rule.
using TKey = std::vector<uint64_t>;

struct TKeyHash {
    size_t operator()(const TKey& K) const
    {
        uint64_t h = 1469598103934665603ull;
        for (uint64_t v : K)
            h = (h ^ v) * 1099511628211ull;
        return size_t(h);
    }
};

struct TContourCache {
    QMutex Lock;
    std::unordered_map<TKey, QList<QPolygonF>, TKeyHash> Groups;
    // An estimate: the words of the keys and the points of the contours, without the map's own
    // overhead. Changed only with Lock held, together with Groups.
    size_t Bytes = 0;
};

TContourCache& Cache()
{
    static TContourCache cache;
    return cache;
}

double PolygonSignedArea(const QPolygonF& Poly)
{
    // Shoelace sum: the sign tells the direction of travel. The rectangle (0,0), (2,0), (2,1),
    // (0,1) adds 0 + 2 + 2 + 0, and half of that is its area, 2.
    double a = 0;
    for (qsizetype i = 0, n = Poly.size(); i < n; ++i) {
        const QPointF& p = Poly[i];
        const QPointF& q = Poly[(i + 1) % n];
        a += p.x() * q.y() - q.x() * p.y();
    }
    return a / 2;
}

int FindRoot(std::vector<int>& Parent, int i)
{
    while (Parent[i] != i)
        i = Parent[i] = Parent[Parent[i]];
    return i;
}

QList<QPolygonF> UniteGroup(const QPainterPath& Path, const std::vector<TFigure>& Figures,
                            const std::vector<int>& Members)
{
    TKey key;
    key.push_back(uint64_t(Path.fillRule()));
    for (int f : Members) {
        // The inverted length marks where a figure starts: its high bits are all set, which as a
        // double is no finite coordinate. The same points split into other figures thus give
        // another key.
        key.push_back(~uint64_t(Figures[size_t(f)].End - Figures[size_t(f)].First));
        for (int k = Figures[size_t(f)].First; k < Figures[size_t(f)].End; ++k) {
            const QPainterPath::Element& e = Path.elementAt(k);
            key.push_back(std::bit_cast<uint64_t>(e.x));
            key.push_back(std::bit_cast<uint64_t>(e.y));
        }
    }
    TContourCache& cache = Cache();
    {
        // Held for the lookup only, so that the slow union below blocks no other thread. Two
        // threads may then work out the same group at once; the second emplace does nothing and
        // its bytes are not counted.
        QMutexLocker locker(&cache.Lock);
        if (const auto it = cache.Groups.find(key); it != cache.Groups.end())
            return it->second;
    }
    QPainterPath group;
    group.setFillRule(Path.fillRule());
    for (int f : Members)
        for (int k = Figures[size_t(f)].First; k < Figures[size_t(f)].End; ++k) {
            const QPainterPath::Element& e = Path.elementAt(k);
            if (e.isMoveTo())
                group.moveTo(e.x, e.y);
            else
                group.lineTo(e.x, e.y);
        }
    QList<QPolygonF> contours = group.simplified().toSubpathPolygons();
    size_t bytes = key.size() * sizeof(uint64_t);
    for (const QPolygonF& c : contours)
        bytes += size_t(c.size()) * sizeof(QPointF) + sizeof(QPolygonF);
    QMutexLocker locker(&cache.Lock);
    // Entries carry no age to go by, so a new group that would pass the limit empties the whole
    // cache before it is stored.
    if (cache.Bytes + bytes > MaxCacheBytes) {
        cache.Groups.clear();
        cache.Bytes = 0;
    }
    if (cache.Groups.emplace(std::move(key), contours).second)
        cache.Bytes += bytes;
    return contours;
}

} // namespace

QList<QPolygonF> UnitedContours(const QPainterPath& Path)
{
    const int count = Path.elementCount();
    std::vector<TFigure> figures;
    for (int i = 0; i < count;) {
        int end = i + 1;
        while (end < count && !Path.elementAt(end).isMoveTo())
            ++end;
        const QPainterPath::Element& s = Path.elementAt(i);
        TFigure f{i, end, s.x, s.y, s.x, s.y};
        for (int k = i + 1; k < end; ++k) {
            const QPainterPath::Element& e = Path.elementAt(k);
            f.X0 = std::min(f.X0, e.x);
            f.X1 = std::max(f.X1, e.x);
            f.Y0 = std::min(f.Y0, e.y);
            f.Y1 = std::max(f.Y1, e.y);
        }
        figures.push_back(f);
        i = end;
    }
    // Figures whose bounds meet, even at an edge, are united together: a sweep over the figures
    // sorted by their left side joins them, wherever they stand in the path.
    std::vector<int> parent(figures.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<int> order(figures.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return figures[size_t(a)].X0 < figures[size_t(b)].X0; });
    for (size_t a = 0; a < order.size(); ++a) {
        const TFigure& box = figures[size_t(order[a])];
        // Later boxes start no further left, so the first one beyond box.X1 ends the search.
        // Joining is transitive: with x ranges 0 to 5, 3 to 8 and 7 to 9 at one height, the first
        // and third do not meet but share a group through the second.
        for (size_t b = a + 1; b < order.size() && figures[size_t(order[b])].X0 <= box.X1; ++b)
            if (box.Meets(figures[size_t(order[b])]))
                parent[size_t(FindRoot(parent, order[a]))] = FindRoot(parent, order[b]);
    }
    std::vector<std::vector<int>> groups;
    std::vector<int> groupOf(figures.size(), -1);
    for (int f = 0; f < int(figures.size()); ++f) {
        const int root = FindRoot(parent, f);
        if (groupOf[size_t(root)] < 0) {
            groupOf[size_t(root)] = int(groups.size());
            groups.emplace_back();
        }
        groups[size_t(groupOf[size_t(root)])].push_back(f);
    }
    QList<QPolygonF> contours;
    for (const std::vector<int>& members : groups)
        contours += UniteGroup(Path, figures, members);
    return contours;
}

QList<QPolygonF> NestedOrder(const QList<QPolygonF>& Contours)
{
    struct TContour {
        QPolygonF Poly;
        QRectF Box;
        int Depth = 0;
        double Area = 0;
    };
    std::vector<TContour> cs;
    for (const QPolygonF& c : Contours) {
        QPolygonF poly = c;
        if (poly.size() > 1 && poly.first() == poly.last())
            poly.removeLast();
        const double area = poly.size() >= 3 ? std::abs(PolygonSignedArea(poly)) : 0;
        if (area > 1e-9)
            cs.push_back({poly, poly.boundingRect(), 0, area});
    }
    for (size_t i = 0; i < cs.size(); ++i) {
        // A point strictly inside cs[i]'s area near its first edge stands for the contour.
        const QPointF probe = (cs[i].Poly[0] + cs[i].Poly[1]) / 2;
        // The depth is the number of other contours found around this one: 0 for an outer border,
        // 1 for its hole, 2 for an island in the hole. The box test spares the costlier point test
        // against contours that cannot enclose it.
        for (size_t j = 0; j < cs.size(); ++j)
            if (j != i && cs[j].Box.contains(cs[i].Box) && cs[j].Poly.containsPoint(probe, Qt::OddEvenFill))
                ++cs[i].Depth;
    }
    // Contours equal in depth and area keep the order they came in, so the result does not depend
    // on the sort.
    std::stable_sort(cs.begin(), cs.end(), [](const TContour& A, const TContour& B) {
        return A.Depth != B.Depth ? A.Depth < B.Depth : A.Area > B.Area;
    });
    QList<QPolygonF> ordered;
    ordered.reserve(qsizetype(cs.size()));
    for (TContour& c : cs)
        ordered.append(std::move(c.Poly));
    return ordered;
}

size_t UnitedContoursCacheBytes()
{
    QMutexLocker locker(&Cache().Lock);
    return Cache().Bytes;
}

void ClearUnitedContoursCache()
{
    QMutexLocker locker(&Cache().Lock);
    Cache().Groups.clear();
    Cache().Bytes = 0;
}

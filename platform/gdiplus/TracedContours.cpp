#include "platform/gdiplus/TracedContours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// No side of the grid is longer than this, so a path as long as a line of no height stays bounded too.
constexpr double MaxTraceSide = 65536;

// The grid of samples, one at the centre of each cell: whether the path fills that point. A row and
// a column of empty samples lie on every side, so that every contour closes inside the grid.
struct TGrid {
    int Width = 0, Height = 0;
    double Cell = 0, X0 = 0, Y0 = 0;

    // Sample (I, J) stands for the point (X0 + (I - 0.5) Cell, Y0 + (J - 0.5) Cell): sample 1 lies
    // half a cell inside the bounds' left and top.
    QPointF Point(double I, double J) const { return {X0 + (I - 0.5) * Cell, Y0 + (J - 0.5) * Cell}; }
    // The middle of an edge: 2 (J Width + I) from sample (I, J) to its right, one more to the one below.
    QPointF Crossing(int32_t Edge) const
    {
        const int32_t v = Edge >> 1;
        const int i = v % Width, j = v / Width;
        return Edge & 1 ? Point(i, j + 0.5) : Point(i + 0.5, j);
    }
};

// A side of the path's figures in sample units, from its top to its bottom, with the direction it runs.
struct TSide {
    double X, Slope; // X at the centre of row First; change of X per row
    int First, End;  // the rows whose centres it crosses, End excluded
    int Winding;
};

bool MakeGrid(const QPainterPath& Path, double Cell, TGrid& Grid)
{
    const QRectF r = Path.controlPointRect();
    if (!(Cell > 0) || !std::isfinite(Cell) || !std::isfinite(r.width()) || !std::isfinite(r.height()) ||
        !std::isfinite(r.x()) || !std::isfinite(r.y()) || Path.isEmpty())
        return false;
    Grid.Cell = std::max({Cell, std::sqrt(r.width() * r.height() / MaxTraceCells), r.width() / MaxTraceSide,
                          r.height() / MaxTraceSide});
    Grid.X0 = r.x();
    Grid.Y0 = r.y();
    Grid.Width = int(std::ceil(r.width() / Grid.Cell)) + 3;
    Grid.Height = int(std::ceil(r.height() / Grid.Cell)) + 3;
    return true;
}

// The sides of the path's figures (each figure closed) that cross a row's centre, by their first row.
std::vector<TSide> Sides(const QPainterPath& Path, const TGrid& Grid)
{
    std::vector<TSide> sides;
    const auto add = [&](const QPointF& A, const QPointF& B) {
        // In sample units: the sample (I, J) lies at (I, J).
        const double ax = (A.x() - Grid.X0) / Grid.Cell + 0.5, ay = (A.y() - Grid.Y0) / Grid.Cell + 0.5;
        const double bx = (B.x() - Grid.X0) / Grid.Cell + 0.5, by = (B.y() - Grid.Y0) / Grid.Cell + 0.5;
        if (ay == by)
            return;
        const bool down = by > ay;
        const double tx = down ? ax : bx, ty = down ? ay : by, bottom = down ? by : ay;
        const int first = int(std::ceil(ty)), end = int(std::ceil(bottom));
        if (first >= end)
            return;
        const double slope = (down ? bx - ax : ax - bx) / (bottom - ty);
        sides.push_back({tx + (first - ty) * slope, slope, first, end, down ? 1 : -1});
    };
    const QList<QPolygonF> figures = Path.toSubpathPolygons();
    qsizetype count = 0;
    for (const QPolygonF& f : figures)
        count += f.size();
    sides.reserve(size_t(count));
    for (const QPolygonF& f : figures)
        for (qsizetype k = 0; k < f.size(); ++k)
            add(f[k], f[(k + 1) % f.size()]);
    std::sort(sides.begin(), sides.end(), [](const TSide& A, const TSide& B) { return A.First < B.First; });
    return sides;
}

// Marching squares over the rows as they are filled. A cell has four samples at its corners;
// walking round it from the top left corner through the top right, bottom right and bottom left,
// the crossed edges alternate between entering the area and leaving it, and each contour piece joins
// an entering edge to a leaving one, which keeps the area on the same side of every piece. A crossed
// edge is entered by exactly one piece (that of the cell on its one side) and left by one (that of
// the other), so the pieces link up into rings. Two filled corners facing each other are joined.
struct TPiece {
    int32_t From, To;
    bool operator<(const TPiece& B) const { return From < B.From; }
};

void AddPieces(const uint8_t* Top, const uint8_t* Bottom, int J, int Width, std::vector<TPiece>& Pieces)
{
    for (int i = 0; i + 1 < Width; ++i) {
        // Eight cells whose nine corners above and below are all filled, or all empty, at one go.
        if (i + 9 <= Width) {
            uint64_t top, bottom;
            std::memcpy(&top, Top + i, 8);
            std::memcpy(&bottom, Bottom + i, 8);
            if (top == bottom && top == (Top[i] ? 0x0101010101010101u : 0) && Top[i + 8] == Top[i] &&
                Bottom[i + 8] == Top[i]) {
                i += 7;
                continue;
            }
        }
        const bool in[4] = {Top[i] != 0, Top[i + 1] != 0, Bottom[i + 1] != 0, Bottom[i] != 0};
        if (in[0] == in[1] && in[1] == in[2] && in[2] == in[3])
            continue;
        const int32_t corner = 2 * (J * Width + i);
        // Top, right, bottom and left edges, each from its corner to the next one round the cell.
        const int32_t edges[4] = {corner, corner + 2 + 1, corner + 2 * Width, corner + 1};
        int32_t crossed[4];
        bool enters[4];
        int n = 0;
        for (int k = 0; k < 4; ++k)
            if (in[k] != in[(k + 1) % 4]) {
                crossed[n] = edges[k];
                enters[n++] = in[(k + 1) % 4];
            }
        for (int k = 0; k < n; ++k)
            if (enters[k])
                Pieces.push_back({crossed[k], crossed[(k + n - 1) % n]});
    }
}

// The pieces of every cell, sorted by the edge they enter by. A sample is filled when the winding
// number of the path's sides about it is not 0 (nonzero rule) or is odd (odd-even rule); a row is
// found by adding up, from the left, the windings of the sides that cross the row's centre.
std::vector<TPiece> Pieces(const QPainterPath& Path, const TGrid& Grid)
{
    std::vector<TSide> sides = Sides(Path, Grid);
    const bool oddEven = Path.fillRule() == Qt::OddEvenFill;
    const int w = Grid.Width;
    std::vector<int32_t> delta(size_t(w) + 1, 0);
    std::vector<uint8_t> above(size_t(w), 0), row(size_t(w), 0);
    std::vector<TSide*> active;
    std::vector<TPiece> pieces;
    size_t next = 0;
    for (int j = 0; j < Grid.Height; ++j) {
        for (; next < sides.size() && sides[next].First <= j; ++next)
            active.push_back(&sides[next]);
        std::erase_if(active, [j](const TSide* S) { return S->End <= j; });
        for (TSide* s : active) {
            // The samples right of the side, those at I > X, are the ones it winds about.
            const double x = s->X + (j - s->First) * s->Slope;
            const double first = std::ceil(x == std::floor(x) ? x + 0.5 : x);
            delta[size_t(std::clamp(first, 0.0, double(w)))] += s->Winding;
        }
        int32_t winding = 0;
        for (int i = 0; i < w; ++i) {
            winding += delta[size_t(i)];
            delta[size_t(i)] = 0;
            row[size_t(i)] = oddEven ? uint8_t(winding & 1) : uint8_t(winding != 0);
        }
        delta[size_t(w)] = 0;
        if (j > 0)
            AddPieces(above.data(), row.data(), j - 1, w, pieces);
        std::swap(above, row);
    }
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// Douglas and Peucker's reduction of the ring, split at its first point and the point farthest
// from it: keeps the points farther than Tolerance from the line through the points kept around them.
QPolygonF Reduced(const std::vector<QPointF>& Ring, double Tolerance)
{
    const size_t n = Ring.size();
    if (n < 4)
        return QPolygonF(QList<QPointF>(Ring.begin(), Ring.end()));
    size_t far = 0;
    double farthest = -1;
    for (size_t k = 1; k < n; ++k) {
        const double d = std::hypot(Ring[k].x() - Ring[0].x(), Ring[k].y() - Ring[0].y());
        if (d > farthest) {
            farthest = d;
            far = k;
        }
    }
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    std::vector<std::pair<size_t, size_t>> stack{{0, far}, {far, n}};
    while (!stack.empty()) {
        const auto [from, to] = stack.back();
        stack.pop_back();
        const QPointF& a = Ring[from];
        const QPointF d = Ring[to % n] - a;
        const double length = std::hypot(d.x(), d.y());
        double worst = Tolerance;
        size_t at = 0;
        for (size_t k = from + 1; k < to; ++k) {
            const QPointF p = Ring[k] - a;
            const double distance =
                length > 0 ? std::abs(d.x() * p.y() - d.y() * p.x()) / length : std::hypot(p.x(), p.y());
            if (distance > worst) {
                worst = distance;
                at = k;
            }
        }
        if (at != 0) {
            keep[at] = true;
            stack.emplace_back(from, at);
            stack.emplace_back(at, to);
        }
    }
    QPolygonF out;
    for (size_t k = 0; k < n; ++k)
        if (keep[k])
            out.append(Ring[k]);
    return out;
}

} // namespace

QList<QPolygonF> TracedContours(const QPainterPath& Path, double Cell)
{
    TGrid grid;
    if (!MakeGrid(Path, Cell, grid))
        return {};
    const std::vector<TPiece> pieces = Pieces(Path, grid);
    std::vector<bool> used(pieces.size(), false);
    QList<QPolygonF> contours;
    std::vector<QPointF> ring;
    for (size_t start = 0; start < pieces.size(); ++start) {
        if (used[start])
            continue;
        ring.clear();
        // Every piece is passed once, so the walk is bounded by their number.
        for (size_t k = start; !used[k];) {
            used[k] = true;
            ring.push_back(grid.Crossing(pieces[k].From));
            const auto next = std::lower_bound(pieces.begin(), pieces.end(), TPiece{pieces[k].To, 0});
            if (next == pieces.end() || next->From != pieces[k].To)
                break;
            k = size_t(next - pieces.begin());
        }
        QPolygonF contour = Reduced(ring, grid.Cell);
        if (contour.size() >= 3)
            contours.append(std::move(contour));
    }
    return contours;
}

/*
 * Recognises paths made only of axis-parallel rectangles and draws them on a PDF painter as
 * rectangles. AreaRectangles reads the path in figures of five elements, maps and snaps them,
 * sorts them into rows and merges neighbours that touch, giving up at the first thing that does
 * not fit. FillAreaAsRectangles changes the painter only after that has succeeded, so on false the
 * caller can still fill the path itself.
 */
#include "platform/gdiplus/RectangleFill.h"

#include <QColor>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Whole device pixels (a 600-dpi printer's dots for the PDF printer): what the device resolves, and
// what a PDF writer prints as a short integer.
double Snap(double V) { return std::round(V); }

} // namespace

std::optional<std::vector<QRectF>> AreaRectangles(const QPainterPath& Area, const QTransform& Transform)
{
    // The transform types are ordered by complexity, so this lets through translation and scaling
    // and refuses rotation, even by a right angle.
    if (Transform.type() > QTransform::TxScale)
        return std::nullopt;
    const int Count = Area.elementCount();
    // A closed rectangle is one move and four lines, the last returning to the start.
    if (Count == 0 || Count % 5 != 0)
        return std::nullopt;
    std::vector<QRectF> Rects;
    Rects.reserve(size_t(Count / 5));
    for (int I = 0; I < Count; I += 5) {
        QPointF P[5];
        for (int K = 0; K < 5; ++K) {
            const QPainterPath::Element& E = Area.elementAt(I + K);
            if ((K == 0) != E.isMoveTo() || (K > 0 && !E.isLineTo()))
                return std::nullopt;
            P[K] = Transform.map(QPointF(E.x, E.y));
        }
        if (P[4] != P[0])
            return std::nullopt;
        // Edges alternate between horizontal and vertical, starting either way.
        const bool FirstFlat = P[0].y() == P[1].y();
        // For (0,0) (4,0) (4,3) (0,3) (0,0) the edges run flat, upright, flat, upright; a slanted
        // edge is neither and fails.
        for (int K = 0; K < 4; ++K) {
            const bool Flat = P[K].y() == P[K + 1].y(), Upright = P[K].x() == P[K + 1].x();
            if (!(K % 2 == 0 ? (FirstFlat ? Flat : Upright) : (FirstFlat ? Upright : Flat)))
                return std::nullopt;
        }
        const QRectF R = QRectF(P[0], P[2]).normalized();
        // Edges are snapped, not sizes, so a shared edge stays shared: 0 to 10.4 and 10.4 to 20
        // become 0 to 10 and 10 to 20.
        const QRectF S(QPointF(Snap(R.left()), Snap(R.top())), QPointF(Snap(R.right()), Snap(R.bottom())));
        if (S.width() > 0 && S.height() > 0)
            Rects.push_back(S);
    }
    // Rows top to bottom, each left to right.
    std::sort(Rects.begin(), Rects.end(), [](const QRectF& A, const QRectF& B) {
        if (A.top() != B.top())
            return A.top() < B.top();
        if (A.bottom() != B.bottom())
            return A.bottom() < B.bottom();
        return A.left() < B.left();
    });
    std::vector<QRectF> Merged;
    Merged.reserve(Rects.size());
    double RowTop = 0, RowBottom = 0, LowestBottom = -INFINITY;
    for (const QRectF& R : Rects) {
        const bool SameRow = !Merged.empty() && R.top() == RowTop && R.bottom() == RowBottom;
        if (SameRow && R.left() <= Merged.back().right()) {
            // After 0 to 10, a rectangle from 10 to 20 extends it to 0 to 20, while one starting
            // at 8 overlaps and ends the attempt.
            if (R.left() < Merged.back().right())
                return std::nullopt;
            Merged.back().setRight(R.right());
            continue;
        }
        if (!SameRow) {
            // A new row must start below every row before it, or rectangles of two rows may overlap.
            if (R.top() < LowestBottom)
                return std::nullopt;
            RowTop = R.top();
            RowBottom = R.bottom();
        }
        LowestBottom = std::max(LowestBottom, R.bottom());
        Merged.push_back(R);
    }
    return Merged;
}

bool FillAreaAsRectangles(QPainter& Painter, const QPainterPath& Area, unsigned int Color)
{
    const QPaintEngine* Engine = Painter.paintEngine();
    if (!Engine || Engine->type() != QPaintEngine::Pdf)
        return false;
    const std::optional<std::vector<QRectF>> Rects = AreaRectangles(Area, Painter.transform());
    if (!Rects)
        return false;
    // Everything snapped to nothing: the area counts as filled, with nothing to draw.
    if (Rects->empty())
        return true;
    // The rectangles are already mapped, so leaving the transform set would apply it twice.
    Painter.setTransform(QTransform());
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor::fromRgba(Color));
    Painter.drawRects(Rects->data(), int(Rects->size()));
    Painter.setBrush(Qt::NoBrush);
    return true;
}

#include "platform/gdiplus/TracedContours.h"

#include <gtest/gtest.h>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double SignedArea(const QPolygonF& Poly)
{
    double a = 0;
    for (qsizetype k = 0; k < Poly.size(); ++k) {
        const QPointF& p = Poly[k];
        const QPointF& q = Poly[(k + 1) % Poly.size()];
        a += p.x() * q.y() - q.x() * p.y();
    }
    return a / 2;
}

double DistanceToSegment(const QPointF& P, const QPointF& A, const QPointF& B)
{
    const QPointF d = B - A;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    const double t = l2 > 0 ? std::clamp(((P.x() - A.x()) * d.x() + (P.y() - A.y()) * d.y()) / l2, 0.0, 1.0) : 0;
    const QPointF q = A + t * d - P;
    return std::hypot(q.x(), q.y());
}

// How far the point lies from the nearest edge of the contours.
double DistanceToBorder(const QPointF& P, const QList<QPolygonF>& Contours)
{
    double best = std::numeric_limits<double>::max();
    for (const QPolygonF& c : Contours)
        for (qsizetype k = 0; k < c.size(); ++k)
            best = std::min(best, DistanceToSegment(P, c[k], c[(k + 1) % c.size()]));
    return best;
}

QPainterPath Star(Qt::FillRule Rule)
{
    QPainterPath p;
    p.setFillRule(Rule);
    for (int k = 0; k < 5; ++k) {
        const double a = 3.14159265358979 * (0.5 + 0.8 * k);
        const QPointF pt(50 + 45 * std::cos(a), 50 - 45 * std::sin(a));
        if (k == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QPainterPath Ring(Qt::FillRule Rule)
{
    QPainterPath p;
    p.setFillRule(Rule);
    p.addEllipse(QPointF(50, 50), 40, 40);
    p.addEllipse(QPointF(50, 50), 20, 20); // the same direction as the outer circle
    return p;
}

// Two squares that meet at one corner only, and a square whose corner just reaches into another's.
QPainterPath Squares()
{
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    p.addRect(10, 10, 30, 30);
    p.addRect(40, 40, 30, 30);
    p.addRect(60, 5, 20, 20);
    p.addRect(79, 24, 10, 10);
    return p;
}

} // namespace

TEST(TracedContours, FollowTheExactBorderWithinPartOfACell)
{
    struct TCase {
        const char* Name;
        QPainterPath Path;
        double Cell;
        int Contours;
    };
    const TCase cases[] = {
        {"ring under winding: a disc", Ring(Qt::WindingFill), 0.25, 1},
        {"ring under even-odd: border and hole", Ring(Qt::OddEvenFill), 0.25, 2},
        {"star under winding: its outline", Star(Qt::WindingFill), 0.25, 1},
        {"star under even-odd: five tips meeting at their corners", Star(Qt::OddEvenFill), 0.25, 0},
        {"coarse cells", Ring(Qt::OddEvenFill), 1.5, 2},
        {"squares touching at a corner, and overlapping", Squares(), 0.25, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QList<QPolygonF> exact = c.Path.simplified().toSubpathPolygons();
        const QList<QPolygonF> traced = TracedContours(c.Path, c.Cell);
        // The exact contours all run one way: a contour inside an odd number of others is a hole.
        double exactArea = 0, tracedArea = 0;
        for (const QPolygonF& e : exact) {
            int depth = 0;
            for (const QPolygonF& around : exact)
                depth += &around != &e && around.containsPoint(e[0], Qt::OddEvenFill);
            exactArea += std::abs(SignedArea(e)) * (depth % 2 ? -1 : 1);
        }
        for (const QPolygonF& t : traced) {
            ASSERT_GE(t.size(), 3);
            EXPECT_NE(t.first(), t.last()) << "open ring";
            tracedArea += SignedArea(t);
            for (const QPointF& p : t)
                ASSERT_LE(DistanceToBorder(p, exact), c.Cell / 2 + 1e-9) << p.x() << ", " << p.y();
        }
        // Where filled areas touch at a point only, the contours may go either way.
        if (c.Contours > 0) {
            EXPECT_EQ(traced.size(), c.Contours);
        }
        // Holes run against the contours around them, so the signed areas add up to the area filled.
        EXPECT_NEAR(std::abs(tracedArea), std::abs(exactArea), std::abs(exactArea) * 0.01);
    }
}

TEST(TracedContours, StraightBordersKeepTheirCornersOnly)
{
    QPainterPath square;
    square.addRect(0.3, 0.6, 100, 40);
    const QList<QPolygonF> traced = TracedContours(square, 0.25);
    ASSERT_EQ(traced.size(), 1);
    // The points along the sides are left out.
    EXPECT_LE(traced[0].size(), 12);
    const QRectF b = traced[0].boundingRect();
    EXPECT_NEAR(b.left(), 0.3, 0.125);
    EXPECT_NEAR(b.top(), 0.6, 0.125);
    EXPECT_NEAR(b.right(), 100.3, 0.125);
    EXPECT_NEAR(b.bottom(), 40.6, 0.125);
}

TEST(TracedContours, BoundTheGridAndRefuseWhatHasNoArea)
{
    // A square a kilometre wide in tenths of a millimetre would need 10^14 cells of 0.25: the cells
    // grow until the grid holds MaxTraceCells.
    QPainterPath huge;
    huge.addRect(0, 0, 1e7, 1e7);
    const QList<QPolygonF> traced = TracedContours(huge, 0.25);
    ASSERT_EQ(traced.size(), 1);
    const double cell = 1e7 / std::sqrt(MaxTraceCells);
    const QRectF b = traced[0].boundingRect();
    EXPECT_NEAR(b.width(), 1e7, cell);
    EXPECT_NEAR(b.height(), 1e7, cell);

    // So do they for a strip far longer than the grid's side.
    QPainterPath thin;
    thin.addRect(0, 0, 1e9, 1e6);
    EXPECT_EQ(TracedContours(thin, 0.25).size(), 1);

    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), 10, 10);
    EXPECT_TRUE(TracedContours(QPainterPath(), 0.25).isEmpty());
    EXPECT_TRUE(TracedContours(disc, 0).isEmpty());
    EXPECT_TRUE(TracedContours(disc, -1).isEmpty());
    EXPECT_TRUE(TracedContours(disc, std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(TracedContours(QTransform::fromScale(std::numeric_limits<double>::infinity(), 1).map(disc), 0.25)
                    .isEmpty());
}

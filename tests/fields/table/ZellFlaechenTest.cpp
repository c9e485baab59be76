#include "fields/table/ZellFlaechen.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The rectangles of an outline, each as its corners.
std::vector<QRectF> Rects(const QPainterPath& Area)
{
    std::vector<QRectF> r;
    for (const QPolygonF& p : Area.toSubpathPolygons())
        r.push_back(p.boundingRect());
    return r;
}

double AreaOf(const std::vector<QRectF>& Rects)
{
    double a = 0;
    for (const QRectF& r : Rects)
        a += r.width() * r.height();
    return a;
}

} // namespace

TEST(ZellFlaechen, SpansMergeSubtractAndMeet)
{
    const TSpans s = MergedSpans({{5, 3}, {0, 1}, {1, 2}, {4, 4}, {NAN, 2}, {7, 9}});
    EXPECT_EQ(s, (TSpans{{0, 2}, {3, 5}, {7, 9}})) << "reversed, touching, empty and not finite";
    EXPECT_EQ(SpansMinus({{0, 10}}, s), (TSpans{{2, 3}, {5, 7}, {9, 10}}));
    EXPECT_EQ(SpansMinus(s, {{1, 8}}), (TSpans{{0, 1}, {8, 9}}));
    EXPECT_EQ(SpansAnd(s, {{1, 8}}), (TSpans{{1, 2}, {3, 5}, {7, 8}}));
    EXPECT_EQ(SpansWithin(s, 4, 8), (TSpans{{4, 5}, {7, 8}}));
    EXPECT_EQ(SpansMoved(s, -1).front(), (std::pair<double, double>{-1, 1}));
}

// The gaps of a grid of 3 x 2 cells in a window: rectangles apart from each other that cover the window
// less the cells exactly, and fill as the window with the cells cut out does.
TEST(ZellFlaechen, UncoveredAreaIsTheWindowLessTheCellsInRectanglesApart)
{
    const TSpans x = {{10, 30}, {35, 55}, {60, 80}}, y = {{10, 25}, {32, 47}};
    const QRectF window(0, 0, 90, 60);
    const QPainterPath gaps = UncoveredArea(window, {{x, y}});
    const std::vector<QRectF> r = Rects(gaps);
    EXPECT_DOUBLE_EQ(AreaOf(r), 90.0 * 60 - 6 * 20 * 15);
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = i + 1; j < r.size(); ++j)
            EXPECT_FALSE(r[i].intersected(r[j]).isValid() && !r[i].intersected(r[j]).isEmpty()) << i << " " << j;

    // Pixel by pixel the window less the united cells, off the pixel grid.
    QPainterPath cells;
    for (const auto& [y0, y1] : y)
        for (const auto& [x0, x1] : x)
            cells.addRect(QRectF(x0, y0, x1 - x0, y1 - y0));
    QPainterPath expected;
    expected.addRect(window);
    expected = expected.subtracted(cells);
    const auto paint = [](const QPainterPath& P) {
        QImage img(90, 60, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(0.97, 0.97);
        p.fillPath(P, Qt::black);
        return img;
    };
    const QImage a = paint(gaps), b = paint(expected);
    int most = 0;
    for (int py = 0; py < a.height(); ++py)
        for (int px = 0; px < a.width(); ++px)
            most = std::max(most, std::abs(qGray(a.pixel(px, py)) - qGray(b.pixel(px, py))));
    EXPECT_LE(most, 2) << "rounding of the coverage where two rectangles meet";

    // Two blocks that overlap, and one wholly outside the window.
    const std::vector<TZellBlock> blocks = {{{{0, 50}}, {{0, 30}}}, {{{40, 90}}, {{20, 60}}}, {{{200, 300}}, {{0, 60}}}};
    EXPECT_DOUBLE_EQ(AreaOf(Rects(UncoveredArea(window, blocks))), 90.0 * 60 - 50 * 30 - 50 * 40 + 10 * 10);
    EXPECT_TRUE(UncoveredArea(QRectF(), blocks).isEmpty());
    EXPECT_EQ(Rects(BlocksArea({{x, y}})).size(), 6u);
}

#include "platform/gdiplus/RectangleFill.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QTransform>

namespace {

QPainterPath Rects(std::initializer_list<QRectF> List, Qt::FillRule Rule = Qt::OddEvenFill)
{
    QPainterPath P;
    P.setFillRule(Rule);
    for (const QRectF& R : List)
        P.addRect(R);
    return P;
}

} // namespace

// Rows of touching modules become one rectangle each; edges land on whole device pixels.
TEST(RectangleFill, RowsOfTouchingRectanglesMergeOnASnappedGrid)
{
    // Three modules of one row (the middle one given right to left), a gap, one more; a second row.
    QPainterPath Area = Rects({{0, 0, 2, 2}, {4, 0, 2, 2}, {10, 0, 2, 2}, {0, 2, 2, 2}});
    QPainterPath Back;
    Back.moveTo(4, 0);
    Back.lineTo(2, 0);
    Back.lineTo(2, 2);
    Back.lineTo(4, 2);
    Back.lineTo(4, 0);
    Area.addPath(Back);
    const auto Got = AreaRectangles(Area, QTransform::fromScale(1.3, 1.3).translate(0.01, 0));
    ASSERT_TRUE(Got);
    const std::vector<QRectF> Want{{0, 0, 8, 3}, {13, 0, 3, 3}, {0, 3, 3, 2}};
    ASSERT_EQ(Got->size(), Want.size());
    for (size_t I = 0; I < Want.size(); ++I)
        EXPECT_EQ((*Got)[I], Want[I]) << I;
}

TEST(RectangleFill, OtherAreasAreLeftToThePath)
{
    QPainterPath Triangle;
    Triangle.moveTo(0, 0);
    Triangle.lineTo(4, 0);
    Triangle.lineTo(0, 4);
    Triangle.closeSubpath();
    QPainterPath Ellipse;
    Ellipse.addEllipse(0, 0, 4, 4);
    const struct {
        const char* Name;
        QPainterPath Area;
        QTransform Transform;
    } Cases[] = {
        {"turned", Rects({{0, 0, 4, 2}}), QTransform().rotate(30)},
        {"triangle", Triangle, {}},
        {"ellipse", Ellipse, {}},
        {"overlap in a row", Rects({{0, 0, 4, 2}, {3, 0, 4, 2}}), {}},
        {"overlap across rows", Rects({{0, 0, 4, 2}, {1, 1, 4, 2}}), {}},
        // A hole cut by the even-odd rule must stay a hole.
        {"hole", Rects({{0, 0, 10, 10}, {2, 2, 2, 2}}), {}},
    };
    for (const auto& C : Cases)
        EXPECT_FALSE(AreaRectangles(C.Area, C.Transform)) << C.Name;
}

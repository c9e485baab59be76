/*
 * Checks a pattern that repeats one shape over a grid: its default look and spacing, its stored
 * record, and the turning of a single element. Grid centres are collected through the WalkGrid
 * callback, and outlines are measured by the bounds of the path an element adds.
 */
#include "fills/patterns/PatternShapes.h"

#include "PatternRecords.h"
#include "fills/PatternFills.h"
#include "foundation/styles/LineStyle.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "shapes/ExtPolygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

TEST(PatternShapes, DefaultsAreStaggeredHeartsOnA75Grid)
{
    TPatternShapes p;
    EXPECT_EQ(p.ShapeForm(), int32_t(esfHerz01));
    EXPECT_TRUE(p.CanPatternFill());
    const TGPRectF b = p.ElementBounds();
    EXPECT_EQ(b.Width, 70);
    EXPECT_EQ(b.Height, 70);
    std::vector<TGPPointF> centres;
    p.WalkGrid(TGPRectF{0, 0, 200, 100}, [&](const TGPPointF& C) { centres.push_back(C); });
    // Rows 75 apart; within a row two steps of 75; the second row starts one step to the left.
    ASSERT_GE(centres.size(), 4u);
    EXPECT_FLOAT_EQ(centres[0].X, 45);
    EXPECT_FLOAT_EQ(centres[0].Y, 45);
    EXPECT_FLOAT_EQ(centres[1].X, 195);
    // Relies on the walk going row by row: the first centre below 45 opens the second row, at 45 -
    // 75 = -30 and 45 + 75 = 120. Shapes of 70 reach 35 from there, so they still touch the area.
    const auto second = std::find_if(centres.begin(), centres.end(), [](const TGPPointF& C) { return C.Y > 45; });
    ASSERT_NE(second, centres.end());
    EXPECT_FLOAT_EQ(second->X, -30);
    EXPECT_FLOAT_EQ(second->Y, 120);
    EXPECT_EQ(p.Fill()->BlendInfo().Color1(), 0xFFFFA07Au);
    EXPECT_EQ(p.Fill()->BlendInfo().Fill(), bfToOuter);
    EXPECT_EQ(p.Line()->Color(), 0xFFB22222u);
}

TEST(PatternShapes, RecordsRoundTripByteExact)
{
    TPatternShapes p;
    ExpectRecordRoundTrips(&p);
    p.SetShapeForm(1);
    p.SetWidth(40);
    p.SetHeight(20);
    p.SetAngle(33);
    p.SetSquare(false);
    p.SetBlendCenter(true);
    p.SetBlendReverse(true);
    p.Fill()->SetFillType(pftMultiColor);
    p.Line()->SetUsed(false);
    p.SetStagger(false);
    ExpectRecordRoundTrips(&p);
    const auto back = LoadedPattern(PatternRecord(&p));
    // Equal bytes would also result if the setter did nothing, so the form is read back by value.
    EXPECT_EQ(static_cast<TPatternShapes*>(back.get())->ShapeForm(), 1);
}

TEST(PatternShapes, ElementsTurnAboutTheirOwnCentre)
{
    TPatternShapes p;
    p.SetShapeForm(1); // the rectangle
    p.SetWidth(70);
    p.SetHeight(30);
    auto bounds = [&](float Angle) {
        p.SetAngle(Angle);
        // A new path for each angle keeps the bounds to one element.
        TGPGraphicsPath path(FillModeAlternate);
        p.AddElementPath(TGPPointF{100, 50}, &path);
        TGPRectF r;
        path.GetBounds(&r);
        return r;
    };
    const TGPRectF upright = bounds(0);
    EXPECT_NEAR(upright.X, 65, 0.01);
    EXPECT_NEAR(upright.Width, 70, 0.01);
    // A quarter turn swaps the sides about (100, 50): the left edge is 100 - 15 = 85 and the top
    // 50 - 35 = 15.
    const TGPRectF turned = bounds(90);
    EXPECT_NEAR(turned.X, 85, 0.01);
    EXPECT_NEAR(turned.Y, 15, 0.01);
    EXPECT_NEAR(turned.Width, 30, 0.01);
    EXPECT_NEAR(turned.Height, 70, 0.01);
}

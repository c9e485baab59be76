#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A box whose four sides are 3-point Béziers: the top and bottom bulge inwards, the right side
// inwards and the left side inwards too, so that a vertical and a horizontal warp do not commute.
std::unique_ptr<TGPExtPolygon> BentBox(TGPExtDeformKind Kind)
{
    auto o = std::make_unique<TGPExtPolygon>(nullptr);
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{0, 0}, TGPPointF{0.5f, 0.3f}, TGPPointF{1, 0}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{1, 0}, TGPPointF{0.8f, 0.5f}, TGPPointF{1, 1}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{1, 1}, TGPPointF{0.5f, 0.7f}, TGPPointF{0, 1}, nullptr));
    o->AddPart(std::make_unique<TGPPolyBezier3Part>(TGPPointF{0, 1}, TGPPointF{0.2f, 0.5f}, TGPPointF{0, 0}, nullptr));
    o->SetDeformKind(Kind);
    o->SetTLParts({0});
    o->SetRLParts({1});
    o->SetBLParts({2});
    o->SetLLParts({3});
    o->RebuildPath();
    return o;
}

// A box with straight edges; the top and bottom edges are split into two lines each when Split.
std::unique_ptr<TGPExtPolygon> StraightBox(bool Split)
{
    auto o = std::make_unique<TGPExtPolygon>(nullptr);
    if (Split) {
        o->AddLine({0, 0}, {0.5f, 0});
        o->AddLine({0.5f, 0}, {1, 0});
    } else {
        o->AddLine({0, 0}, {1, 0});
    }
    o->AddLine({1, 0}, {1, 1});
    if (Split) {
        o->AddLine({1, 1}, {0.5f, 1});
        o->AddLine({0.5f, 1}, {0, 1});
    } else {
        o->AddLine({1, 1}, {0, 1});
    }
    o->AddLine({0, 1}, {0, 0});
    o->SetDeformKind(edkHorz);
    o->SetTLParts(Split ? TIntegerDynArray{0, 1} : TIntegerDynArray{0});
    o->SetBLParts(Split ? TIntegerDynArray{3, 4} : TIntegerDynArray{2});
    o->RebuildPath();
    return o;
}

TGPGraphicsPath Triangle(TGPPointF A, TGPPointF B, TGPPointF C)
{
    TGPGraphicsPath p;
    const TGPPointF pts[] = {A, B, C};
    p.AddLines(pts, 3);
    p.CloseFigure();
    return p;
}

void ExpectSamePoints(const TGPGraphicsPath& A, const TGPGraphicsPath& B, float Tol = 1e-5f)
{
    ASSERT_EQ(A.Points().size(), B.Points().size());
    for (size_t i = 0; i < A.Points().size(); ++i) {
        EXPECT_NEAR(A.Points()[i].X, B.Points()[i].X, Tol) << i;
        EXPECT_NEAR(A.Points()[i].Y, B.Points()[i].Y, Tol) << i;
    }
}

TEST(TextWarp, StraightEdgesLeaveTheTextWhereItWas)
{
    const auto box = StraightBox(false);
    const TGPRectF rect{0, 0, 100, 50};
    const TGPGraphicsPath text = Triangle({10, 10}, {60, 10}, {30, 40});
    TGPGraphicsPath out;
    ASSERT_TRUE(box->DeformPath(rect, &text, &out));
    ASSERT_GT(out.Points().size(), 3u);
    for (const TGPPointF& p : out.Points()) {
        // Every point lies on one of the triangle's sides.
        const bool top = std::abs(p.Y - 10) < 1e-3f && p.X >= 10 - 1e-3f && p.X <= 60 + 1e-3f;
        const bool right = std::abs((p.X - 60) * 30 - (p.Y - 10) * -30) < 1e-2f;
        const bool left = std::abs((p.X - 10) * 30 - (p.Y - 10) * 20) < 1e-2f;
        EXPECT_TRUE(top || right || left) << p.X << ", " << p.Y;
    }
}

TEST(TextWarp, BeyondTheEdgesEnd)
{
    const TGPRectF rect{0, 0, 100, 50};
    TGPGraphicsPath text;
    text.AddLine(150, 25, 152, 25);
    TGPGraphicsPath out;
    // Edges of three or more points have no height beyond their end: the point goes to y = 0.
    ASSERT_TRUE(StraightBox(true)->DeformPath(rect, &text, &out));
    for (const TGPPointF& p : out.Points())
        EXPECT_EQ(p.Y, 0.0f);
    // Two-point edges are extended instead.
    ASSERT_TRUE(StraightBox(false)->DeformPath(rect, &text, &out));
    for (const TGPPointF& p : out.Points())
        EXPECT_NEAR(p.Y, 25.0f, 1e-4f);
}

TEST(TextWarp, BothWarpsVerticallyFirst)
{
    // Sides shorter than one unit are not subdivided, so the two passes can be composed by hand.
    const TGPRectF rect{0, 0, 1, 1};
    const TGPGraphicsPath text = Triangle({0.2f, 0.3f}, {0.7f, 0.25f}, {0.5f, 0.8f});
    TGPGraphicsPath both, vert, vertThenHorz, horz, horzThenVert;
    ASSERT_TRUE(BentBox(edkBoth)->DeformPath(rect, &text, &both));
    ASSERT_TRUE(BentBox(edkVert)->DeformPath(rect, &text, &vert));
    ASSERT_TRUE(BentBox(edkHorz)->DeformPath(rect, &vert, &vertThenHorz));
    ASSERT_TRUE(BentBox(edkHorz)->DeformPath(rect, &text, &horz));
    ASSERT_TRUE(BentBox(edkVert)->DeformPath(rect, &horz, &horzThenVert));
    ExpectSamePoints(both, vertThenHorz);
    ASSERT_EQ(both.Points().size(), horzThenVert.Points().size());
    EXPECT_GT(std::abs(both.Points()[0].X - horzThenVert.Points()[0].X) +
                  std::abs(both.Points()[0].Y - horzThenVert.Points()[0].Y),
              1e-3f);
}

TEST(TextWarp, ClosedContourGetsItsClosingSideBent)
{
    const TGPRectF rect{0, 0, 100, 100};
    const TGPGraphicsPath glyph = Triangle({10, 50}, {90, 50}, {50, 90});
    TGPGraphicsPath out;
    ASSERT_TRUE(BentBox(edkHorz)->DeformPath(rect, &glyph, &out));
    // 80 steps along the first side, 40 along the second and 40 along the closing side.
    EXPECT_EQ(out.Points().size(), 161u);
    EXPECT_TRUE(out.Types().back() & PathPointTypeCloseSubpath);
}

TEST(TextWarp, NothingToWarpAlongCopiesTheText)
{
    const TGPRectF rect{0, 0, 100, 50};
    const TGPGraphicsPath text = Triangle({10, 10}, {60, 10}, {30, 40});
    TGPGraphicsPath out;

    // A deform kind whose edges for its direction are missing.
    auto noEdges = std::make_unique<TGPExtPolygon>(nullptr, TGPRectF{0, 0, 1, 1});
    noEdges->SetDeformKind(edkBoth);
    noEdges->SetTLParts({0});
    noEdges->SetBLParts({2});
    EXPECT_FALSE(noEdges->DeformPath(rect, &text, &out));
    EXPECT_EQ(out.Points(), text.Points());

    const TGPExtPolygons rectangle(esfRectangle);
    EXPECT_FALSE(rectangle.CanDeform());
    out.Reset();
    EXPECT_FALSE(rectangle.DeformPath(rect, &text, &out));
    EXPECT_EQ(out.Points(), text.Points());

    const TGPExtPolygons globe(esfGlobus);
    EXPECT_FALSE(globe.CanDeform());
    out.Reset();
    out.AddLine(1, 1, 2, 2);
    EXPECT_FALSE(globe.DeformPath(rect, &text, &out));
    EXPECT_EQ(out.Points().size(), 2u) << "the older compound forms leave the output alone";

    const TGPExtPolygons diamonds(esfSiebenRauten);
    EXPECT_FALSE(diamonds.DeformPath(rect, &text, &out));
    EXPECT_EQ(out.Points(), text.Points());
}

} // namespace

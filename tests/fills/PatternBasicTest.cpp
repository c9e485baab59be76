/*
 * Tests what the patterns share: the grid walk that places repeated elements, the settings record,
 * the star outlines and the plotting of thread pixels. TBoxes gives the walk elements of a fixed
 * size and either collects their centres or counts the draw calls, so the grid rules can be
 * checked as plain numbers. Outlines are judged by the distance of their points from the centre,
 * and thread pixels by reading the bitmap back.
 */
#include "fills/PatternBasic.h"

#include "../common/StreamBytes.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Elements of a fixed size, so that the walk alone decides the centres.
class TBoxes : public TPatternRepeat {
public:
    // Parts is what one element counts for when PaintLimit weighs the elements against the pixels.
    TBoxes(float W, float H, int32_t Parts = 1) : TPatternRepeat(ptFlower, true), FW(W), FH(H), FParts(Parts) {}
    TGPRectF ElementBounds() override { return TGPRectF{0, 0, FW, FH}; }
    int32_t ElementParts() const override { return FParts; }

    std::vector<TGPPointF> Centres(const TGPRectF& Area)
    {
        std::vector<TGPPointF> out;
        WalkGrid(Area, [&](const TGPPointF& P) { out.push_back(P); });
        return out;
    }

    void DrawElement(TMyGraphics*, TGPGraphicsPath*, const TGPPointF&) override { ++FDrawn; }
    // Draw calls DrawElement for each element it places, which makes the counter the number
    // painted. It starts at 0 again so that paints do not add up.
    int32_t Painted(TMyGraphics* Graphics, const TGPRectF& Area)
    {
        FDrawn = 0;
        Draw(Graphics, Area);
        return FDrawn;
    }

private:
    float FW, FH;
    int32_t FParts;
    int32_t FDrawn = 0;
};

// Picks one row by exact comparison. That works because the sizes and offsets used with it are
// whole numbers, which a float holds exactly.
std::vector<float> Xs(const std::vector<TGPPointF>& Points, float Y)
{
    std::vector<float> xs;
    for (const TGPPointF& p : Points)
        if (p.Y == Y)
            xs.push_back(p.X);
    return xs;
}

float Distance(const TGPPointF& P, const TGPPointF& C) { return std::hypot(P.X - C.X, P.Y - C.Y); }

} // namespace

TEST(PatternRepeat, GridWalkReachesOneStepBeyondTheArea)
{
    TBoxes boxes(40, 40);
    boxes.SetDeltaX(10);
    const TGPRectF area{0, 0, 100, 40};
    // The step is 40 + 10 = 50 and the first centre lies half a width in: 20, 70 and 120. The
    // next, 170, would be more than a step past the edge at 100.
    EXPECT_EQ(Xs(boxes.Centres(area), 20), (std::vector<float>{20, 70, 120}));

    // Staggering doubles the step within a row to 100 and moves the second row by half of that, so
    // 20, 120 is followed by -30, 70.
    boxes.SetStagger(true);
    const auto staggered = boxes.Centres(area);
    EXPECT_EQ(Xs(staggered, 20), (std::vector<float>{20, 120}));
    EXPECT_EQ(Xs(staggered, 60), (std::vector<float>{-30, 70}));

    boxes.SetStagger(false);
    boxes.SetOffsetX(5);
    boxes.SetOffsetY(-3);
    EXPECT_EQ(Xs(boxes.Centres(area), 17), (std::vector<float>{25, 75, 125}));
}

TEST(PatternRepeat, StepsThatCannotAdvancePlaceNothingAndHugeGridsAreBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        float W, H, DeltaX, DeltaY;
    };
    // A step is size plus gap. Here one of the two steps is 0, negative, NaN or infinite, and no
    // walk could get across the area with it.
    for (const Case& c : {Case{"zero width", 0, 10, 0, 0}, Case{"gap eats the width", 10, 10, -10, 0},
                          Case{"negative height", 10, -10, 0, 0}, Case{"NaN gap", 10, 10, nan, 0},
                          Case{"infinite size", std::numeric_limits<float>::infinity(), 10, 0, 0}}) {
        TBoxes boxes(c.W, c.H);
        boxes.SetDeltaX(c.DeltaX);
        boxes.SetDeltaY(c.DeltaY);
        EXPECT_TRUE(boxes.Centres(TGPRectF{0, 0, 100, 100}).empty()) << c.Name;
    }

    // A 0.1 mm grid over A4 would be six million elements.
    TBoxes tiny(1, 1);
    const auto centres = tiny.Centres(TGPRectF{0, 0, 2100, 2970});
    // The walk stops at the bound and keeps what it has placed, rather than giving up the whole
    // grid.
    EXPECT_EQ(int32_t(centres.size()), MaxPatternElements);

    // A step too small to move a far offset ends the row instead of spinning.
    TBoxes far(1e-3f, 1e-3f);
    // Near 1e9 neighbouring floats lie 64 apart, so adding 0.001 gives the same number again.
    far.SetOffsetX(1e9f);
    EXPECT_LE(far.Centres(TGPRectF{0, 0, 10, 10}).size(), size_t(MaxPatternElements));

    // Elements far below a pixel: a paint places a few per pixel of the area, not the whole bound.
    TBoxes dust(1e-9f, 1e-9f);
    QImage canvas(60, 40, QImage::Format_ARGB32);
    TMyGraphics g(&canvas, false, true);
    const TGPRectF area{0, 0, 60, 40};
    // The area covers 60 * 40 = 2400 pixels. The paint must reach this limit exactly, since the
    // grid itself would hold far more elements.
    EXPECT_EQ(dust.PaintLimit(&g, area), int32_t(60 * 40 * TPatternRepeat::ElementsPerPixel) + 64);
    EXPECT_EQ(dust.Painted(&g, area), dust.PaintLimit(&g, area));
    // Elements of many parts each (stars of rhombs) count their parts against the pixels.
    TBoxes stars(1e-9f, 1e-9f, 25);
    // Only the share per pixel is divided by the 25 parts; the 64 on top stays.
    EXPECT_EQ(stars.PaintLimit(&g, area), int32_t(60 * 40 * TPatternRepeat::ElementsPerPixel / 25) + 64);
    // Elements of a pixel and more keep the whole grid.
    TBoxes pixels(1, 1);
    // Centres run from 0.5 to 60.5 across and from 0.5 to 40.5 down, which makes 61 * 41 = 2501.
    EXPECT_EQ(pixels.Painted(&g, area), 61 * 41) << "centres up to a step beyond the edges";
}

TEST(PatternRepeat, HeadRoundTripsAndSettingsCopy)
{
    TBoxes boxes(10, 10);
    boxes.SetOffsetX(1.5f);
    boxes.SetDeltaY(-2);
    boxes.SetStagger(true);
    boxes.SetCanPatternFill(false);
    TBoxes copy(10, 10);
    copy.CopySettings(&boxes);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { boxes.Write(w); });
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { copy.Write(w); }), bytes);

    TBytesReader r(bytes);
    // The type code is read by the caller; ReadSettings takes up right behind it.
    EXPECT_EQ(r->ReadInteger(), int32_t(ptFlower));
    TBoxes back(10, 10);
    back.ReadSettings(r.get());
    EXPECT_EQ(r->BytesLeft(), 0);
    EXPECT_FALSE(back.CanPatternFill());
    EXPECT_EQ(back.OffsetX(), 1.5f);
    EXPECT_EQ(back.DeltaY(), -2.0f);
    EXPECT_TRUE(back.Stagger());
}

TEST(PatternBasic, NoPatternAndUnknownTypes)
{
    EXPECT_EQ(TPatternBasic::NoPattern->Clone(), TPatternBasic::NoPattern);
    EXPECT_EQ(WrittenBytes([](TWriter* w) { TPatternBasic::NoPattern->Write(w); }),
              WrittenBytes([](TWriter* w) { w->WriteInteger(0); }));
    // Load takes the type code alone when it names no pattern, so the Boolean behind it must still
    // be there.
    for (int32_t type : {0, 16, 255}) {
        TBytesReader r(WrittenBytes([&](TWriter* w) {
            w->WriteInteger(type);
            w->WriteBoolean(true);
        }));
        EXPECT_EQ(TPatternBasic::Load(r.get()), TPatternBasic::NoPattern) << type;
        EXPECT_EQ(r->ReadBoolean(), true) << "the rest stays unread";
    }
}

TEST(StarOutlines, ConcaveAndRoundedStarsPassThroughTheirTipsAndValleys)
{
    const TGPPointF c{100, 100};
    // Sharpness 0 puts the control points on the outer circle: every point lies at the radius.
    TGPGraphicsPath concave;
    AddConcaveStarPath(c, &concave, 5, 80, 0, 0);
    // One start point, then three points of a curve for each of the 5 tips: 16. The size 80 is the
    // outer diameter, hence the distance of 40.
    ASSERT_EQ(concave.GetPointCount(), 1 + 5 * 3);
    for (const TGPPointF& p : concave.Points())
        EXPECT_NEAR(Distance(p, c), 40, 1e-3);
    // Angle 0 puts the first tip straight up.
    EXPECT_NEAR(concave.Points()[0].X, 100, 1e-4);
    EXPECT_NEAR(concave.Points()[0].Y, 60, 1e-4);

    // Rounding 0 gives straight sides: the handles lie on the end points.
    TGPGraphicsPath rounded;
    AddRoundedStarPath(c, &rounded, 4, 100, 0, 50, 0);
    const auto& pts = rounded.Points();
    ASSERT_EQ(pts.size(), size_t(1 + 4 * 2 * 3));
    // Each side is one curve from point i to point i + 3 with its handles in between. Tips and
    // valleys alternate, so 4 tips make 8 sides and 25 points.
    for (size_t i = 0; i + 3 < pts.size(); i += 3) {
        EXPECT_NEAR(Distance(pts[i + 1], pts[i]), 0, 1e-3);
        EXPECT_NEAR(Distance(pts[i + 2], pts[i + 3]), 0, 1e-3);
    }
    EXPECT_NEAR(Distance(pts[3], c), 25, 1e-3); // the first valley at (100 - 50) % of the radius

    // The Christmas star is one merged contour inside the outer circle.
    TGPGraphicsPath xmas;
    AddXmasStarPath(c, &xmas, 4, 150, 0, 90);
    TGPRectF bounds;
    xmas.GetBounds(&bounds);
    // At angle 0 the four tips point up, down and to both sides, so the bounds measure the full
    // outer diameter each way.
    EXPECT_NEAR(bounds.Width, 150, 2);
    EXPECT_NEAR(bounds.Height, 150, 2);

    // No points, no outline.
    TGPGraphicsPath none;
    AddConcaveStarPath(c, &none, 0, 80, 0, 50);
    AddXmasStarPath(c, &none, -3, 80, 0, 50);
    EXPECT_EQ(none.GetPointCount(), 0);
}

TEST(ThreadPixels, PointsWrapOnceIntoThePictureWithARandomAlpha)
{
    TGPBitmap bitmap(10, 5);
    const TThreadPixelData data{&bitmap, 0x12345678};
    // Where each plotted point lands.
    const struct {
        int32_t X, Y, WantX, WantY;
    } cases[] = {{3, 2, 3, 2}, {-1, 2, 9, 2}, {10, 5, 0, 0}, {-10, -5, 0, 0}, {14, -3, 4, 2}};
    // A coordinate outside is moved by one width or height: 14 - 10 = 4 and -3 + 5 = 2. The pixel
    // is cleared first because several cases land on 0, 0. The colour's own alpha 0x12 must give
    // way to the random one.
    for (const auto& c : cases) {
        ARGB before = 0;
        ASSERT_EQ(bitmap.SetPixel(c.WantX, c.WantY, 0), Ok);
        PlotThreadPixel(c.X, c.Y, &data);
        ASSERT_EQ(bitmap.GetPixel(c.WantX, c.WantY, before), Ok);
        EXPECT_EQ(before & 0x00FFFFFF, 0x345678u) << c.X << "," << c.Y;
        EXPECT_GE(before >> 24, 128u);
        EXPECT_LE(before >> 24, 254u);
    }

    // Still outside after one wrap, or nothing to plot into: no pixel changes.
    TGPBitmap empty(10, 5);
    const TThreadPixelData outside{&empty, 0xFF0000FF};
    // One wrap is not enough for these: -11 + 10 = -1, 20 - 10 = 10, 10 - 5 = 5 and -6 + 5 = -1
    // are still outside.
    for (const auto& [x, y] : {std::pair{-11, 0}, std::pair{20, 0}, std::pair{0, 10}, std::pair{0, -6}})
        PlotThreadPixel(x, y, &outside);
    PlotThreadPixel(0, 0, nullptr);
    const TThreadPixelData none{};
    PlotThreadPixel(0, 0, &none);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // Starts at 1, so the 0 expected below must come from the bitmap.
            ARGB c = 1;
            ASSERT_EQ(empty.GetPixel(x, y, c), Ok);
            EXPECT_EQ(c, 0u) << x << "," << y;
        }

    // The alpha covers its range.
    ARGB low = 255;
    ARGB high = 0;
    // The range from 128 to 254 has 127 values. If they are equally likely, 2000 draws miss a
    // given end about once in seven million runs.
    for (int i = 0; i < 2000; ++i) {
        PlotThreadPixel(1, 1, &data);
        ARGB c = 0;
        ASSERT_EQ(bitmap.GetPixel(1, 1, c), Ok);
        low = std::min(low, c >> 24);
        high = std::max(high, c >> 24);
    }
    EXPECT_EQ(low, 128u);
    EXPECT_EQ(high, 254u);
}

TEST(StarOutlines, StarsOfMoreThanTheMostPointsAddNothing)
{
    // The limit itself is still allowed; one point more leaves the path empty instead of being cut
    // down to the limit. Both outlines go into one path, so above the limit neither may add a
    // point.
    for (int32_t points : {MaxStarPoints, MaxStarPoints + 1, 1000000}) {
        TGPGraphicsPath path(FillModeAlternate);
        AddXmasStarPath(TGPPointF{0, 0}, &path, points, 100, 0, 50);
        AddConcaveStarPath(TGPPointF{0, 0}, &path, points, 100, 0, 50);
        EXPECT_EQ(path.GetPointCount() > 0, points <= MaxStarPoints) << points;
    }
}

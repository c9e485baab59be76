#include "BrushTestUtil.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BrushTest;

namespace {

const TGPPointF Square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TGPPathGradientBrush RedCentreBlueEdge()
{
    TGPPathGradientBrush Brush(Square, 4);
    Brush.SetCenterColor(aclRed);
    Brush.SetSurroundColors(std::array<ARGB, 1>{aclBlue}.data(), 1);
    return Brush;
}

} // namespace

TEST(BrushPathGradient, CentreColourInTheMiddleSurroundAtTheEdge)
{
    const TGPPathGradientBrush Brush = RedCentreBlueEdge();
    ASSERT_TRUE(Brush.IsValid());
    EXPECT_EQ(Brush.GetType(), BrushTypePathGradient);
    EXPECT_EQ(Brush.GetWrapMode(), WrapModeClamp);
    TGPPointF Centre;
    Brush.GetCenterPoint(&Centre);
    EXPECT_EQ(Centre, (TGPPointF{50, 50}));

    QImage Img = Canvas(120, 120);
    Fill(Img, Brush, RectArea(0, 0, 120, 120));
    EXPECT_LE(ColorDistance(Img.pixel(49, 49), aclRed), 4);
    EXPECT_LE(ColorDistance(Img.pixel(0, 50), aclBlue), 4);
    EXPECT_LE(ColorDistance(Img.pixel(99, 20), aclBlue), 4);
    // Half way from the edge to the centre, along both axes and the diagonal.
    EXPECT_LE(ColorDistance(Img.pixel(25, 50), Mix(aclBlue, aclRed, 0.5)), 4);
    EXPECT_LE(ColorDistance(Img.pixel(74, 74), Mix(aclBlue, aclRed, 0.5)), 4);
    // Clamped: nothing outside the path.
    EXPECT_EQ(Img.pixel(110, 50), Paper);
    EXPECT_EQ(Img.pixel(105, 105), Paper);
}

TEST(BrushPathGradient, FollowsTheWorldAndBrushTransforms)
{
    TGPPathGradientBrush Brush = RedCentreBlueEdge();
    Brush.TranslateTransform(10, 0);
    QImage Img = Canvas(240, 240);
    Fill(Img, Brush, RectArea(0, 0, 120, 120), QTransform::fromScale(2, 2));
    // Centre (50, 50) + 10 in world units is device (120, 100).
    EXPECT_LE(ColorDistance(Img.pixel(120, 100), aclRed), 4);
    EXPECT_LE(ColorDistance(Img.pixel(70, 100), Mix(aclBlue, aclRed, 0.5)), 4);
    EXPECT_EQ(Img.pixel(10, 100), Paper); // left of the moved path
}

TEST(BrushPathGradient, SurroundColourPerPoint)
{
    TGPPathGradientBrush Brush(Square, 4);
    const ARGB Corners[] = {aclRed, aclLime, aclBlue, aclYellow};
    int32_t Count = 4;
    ASSERT_EQ(Brush.SetSurroundColors(Corners, &Count), Ok);
    EXPECT_EQ(Brush.GetSurroundColorCount(), 4);
    Brush.SetCenterColor(aclWhite);
    QImage Img = Canvas(100, 100);
    Fill(Img, Brush, RectArea(0, 0, 100, 100));
    EXPECT_LE(ColorDistance(Img.pixel(0, 0), aclRed), 8);
    EXPECT_LE(ColorDistance(Img.pixel(99, 0), aclLime), 8);
    EXPECT_LE(ColorDistance(Img.pixel(99, 99), aclBlue), 8);
    EXPECT_LE(ColorDistance(Img.pixel(0, 99), aclYellow), 8);
    // Middle of the top edge: between red and lime.
    EXPECT_LE(ColorDistance(Img.pixel(50, 0), Mix(aclRed, aclLime, 0.5)), 8);
    EXPECT_LE(ColorDistance(Img.pixel(50, 50), aclWhite), 6);
}

// Corner colours are shaded per pixel; the common cases (no blend set, opaque colours) take their
// own shortcuts, which must paint what the general way paints.
TEST(BrushPathGradient, CornerColourShortcutsPaintLikeTheGeneralWay)
{
    const ARGB Corners[] = {aclRed, aclLime, aclBlue, aclYellow};
    const auto Draw = [&](uint8_t Alpha, bool IdentityBlend, const TGPPointF* Focus) {
        TGPPathGradientBrush Brush(Square, 4);
        ARGB C[4];
        for (int I = 0; I < 4; ++I)
            C[I] = (Corners[I] & 0xFFFFFF) | (ARGB(Alpha) << 24);
        Brush.SetSurroundColors(C, 4);
        Brush.SetCenterColor((aclWhite & 0xFFFFFF) | (ARGB(Alpha) << 24));
        if (IdentityBlend) {
            const float Factors[] = {0, 1}, Positions[] = {0, 1};
            Brush.SetBlend(Factors, Positions, 2);
        }
        if (Focus)
            Brush.SetFocusScales(Focus->X, Focus->Y);
        QImage Img = Canvas(100, 100, 0xFFFFFFFF);
        Fill(Img, Brush, RectArea(0, 0, 100, 100));
        return Img;
    };
    const TGPPointF Focus{0.4f, 0.2f};
    for (const TGPPointF* F : {static_cast<const TGPPointF*>(nullptr), &Focus}) {
        const QImage Plain = Draw(255, false, F), Table = Draw(255, true, F), Half = Draw(128, false, F);
        int Worst = 0, WorstHalf = 0;
        for (int Y = 0; Y < 100; ++Y)
            for (int X = 0; X < 100; ++X) {
                Worst = std::max(Worst, ColorDistance(Plain.pixel(X, Y), Table.pixel(X, Y)));
                // Half-transparent colours over white: halfway between white and the opaque picture.
                WorstHalf = std::max(WorstHalf, ColorDistance(Half.pixel(X, Y), Mix(0xFFFFFFFF, Plain.pixel(X, Y), 128.0 / 255)));
            }
        EXPECT_LE(Worst, 1) << (F ? "focus" : "no focus");
        EXPECT_LE(WorstHalf, 2) << (F ? "focus" : "no focus");
    }
}

TEST(BrushPathGradient, SurroundColourCountRules)
{
    TGPPathGradientBrush Brush(Square, 4);
    EXPECT_EQ(Brush.GetSurroundColorCount(), 1); // white all round at the start
    ARGB Out[4] = {};
    int32_t Count = 4;
    const ARGB Two[] = {aclRed, aclBlue};
    ASSERT_EQ(Brush.SetSurroundColors(Two, 2), Ok);
    EXPECT_EQ(Brush.GetSurroundColorCount(), 2);
    ASSERT_EQ(Brush.GetSurroundColors(Out, &Count), Ok);
    EXPECT_EQ(Count, 2);
    EXPECT_EQ(Out[1], aclBlue);
    Count = 1;
    EXPECT_EQ(Brush.GetSurroundColors(Out, &Count), InsufficientBuffer);

    // Too many colours, or none, change nothing.
    const ARGB Five[] = {aclRed, aclRed, aclRed, aclRed, aclRed};
    EXPECT_EQ(Brush.SetSurroundColors(Five, 5), InvalidParameter);
    EXPECT_EQ(Brush.SetSurroundColors(Five, 0), InvalidParameter);
    EXPECT_EQ(Brush.SetSurroundColors(nullptr, 1), InvalidParameter);
    EXPECT_EQ(Brush.GetSurroundColorCount(), 2);
    // One colour repeated is one colour.
    ASSERT_EQ(Brush.SetSurroundColors(Five, 4), Ok);
    EXPECT_EQ(Brush.GetSurroundColorCount(), 1);

    // Fewer colours than points: the last one goes on round the path.
    Brush.SetSurroundColors(Two, 2);
    Brush.SetCenterColor(aclBlue);
    QImage Img = Canvas(100, 100);
    Fill(Img, Brush, RectArea(0, 0, 100, 100));
    EXPECT_LE(ColorDistance(Img.pixel(99, 99), aclBlue), 8);
    EXPECT_LE(ColorDistance(Img.pixel(0, 99), aclBlue), 8);
    EXPECT_LE(ColorDistance(Img.pixel(0, 0), aclRed), 8);
}

TEST(BrushPathGradient, FocusScalesHoldTheCentreColour)
{
    TGPPathGradientBrush Brush = RedCentreBlueEdge();
    ASSERT_EQ(Brush.SetFocusScales(0.5f, 0.5f), Ok);
    float FX = 0, FY = 0;
    Brush.GetFocusScales(&FX, &FY);
    EXPECT_EQ(FX, 0.5f);
    QImage Img = Canvas(100, 100);
    Fill(Img, Brush, RectArea(0, 0, 100, 100));
    // Inside the half-size copy (25..75) the colour is the centre colour.
    for (int P : {27, 40, 50, 72})
        EXPECT_LE(ColorDistance(Img.pixel(P, 50), aclRed), 2) << P;
    // Between the copy and the edge the gradient runs: half way at x = 12.5.
    EXPECT_LE(ColorDistance(Img.pixel(12, 50), Mix(aclBlue, aclRed, 0.5)), 8);
    EXPECT_LE(ColorDistance(Img.pixel(0, 50), aclBlue), 8);
}

TEST(BrushPathGradient, PresetColoursBlendAndCentrePoint)
{
    // Outline colour at position 0, centre colour at 1, as the gradient painter uses them.
    TGPPathGradientBrush Brush(Square, 4);
    const ARGB Colors[] = {aclBlue, aclRed};
    const float Pos[] = {0, 1};
    ASSERT_EQ(Brush.SetInterpolationColors(Colors, Pos, 2), Ok);
    QImage Img = Canvas(100, 100);
    Fill(Img, Brush, RectArea(0, 0, 100, 100));
    EXPECT_LE(ColorDistance(Img.pixel(49, 49), aclRed), 4);
    EXPECT_LE(ColorDistance(Img.pixel(0, 50), aclBlue), 6);

    // A blend that peaks half way.
    TGPPathGradientBrush Peaked = RedCentreBlueEdge();
    const float Factors[] = {0, 1, 0}, Positions[] = {0, 0.5f, 1};
    ASSERT_EQ(Peaked.SetBlend(Factors, Positions, 3), Ok);
    EXPECT_EQ(Peaked.GetBlendCount(), 3);
    Img = Canvas(100, 100);
    Fill(Img, Peaked, RectArea(0, 0, 100, 100));
    EXPECT_LE(ColorDistance(Img.pixel(25, 50), aclRed), 8);
    EXPECT_LE(ColorDistance(Img.pixel(49, 49), aclBlue), 8);

    // The centre moved to a corner: that corner has the centre colour, the far one the surround.
    TGPPathGradientBrush Corner = RedCentreBlueEdge();
    ASSERT_EQ(Corner.SetCenterPoint(TGPPointF{0, 0}), Ok);
    Img = Canvas(100, 100);
    Fill(Img, Corner, RectArea(0, 0, 100, 100));
    EXPECT_LE(ColorDistance(Img.pixel(1, 1), aclRed), 12);
    EXPECT_LE(ColorDistance(Img.pixel(99, 99), aclBlue), 8);
    EXPECT_LE(ColorDistance(Img.pixel(99, 0), aclBlue), 8);
    EXPECT_LE(ColorDistance(Img.pixel(50, 50), Mix(aclRed, aclBlue, 0.5)), 8);
}

TEST(BrushPathGradient, FromACurvedPath)
{
    TGPGraphicsPath Path;
    Path.AddEllipse(10, 20, 80, 40);
    TGPPathGradientBrush Brush(&Path);
    ASSERT_TRUE(Brush.IsValid());
    EXPECT_EQ(Brush.GetPointCount(), Path.GetPointCount());
    TGPPointF Centre;
    Brush.GetCenterPoint(&Centre);
    EXPECT_NEAR(Centre.X, 50, 0.01);
    EXPECT_NEAR(Centre.Y, 40, 0.01);
    TGPRectF R;
    Brush.GetRectangle(&R);
    EXPECT_NEAR(R.Width, 80, 0.01);
    Brush.SetCenterColor(aclRed);
    Brush.SetSurroundColors(std::array<ARGB, 1>{aclBlue}.data(), 1);
    QImage Img = Canvas(100, 80);
    Fill(Img, Brush, RectArea(0, 0, 100, 80));
    EXPECT_LE(ColorDistance(Img.pixel(49, 39), aclRed), 8); // half a pixel off a 20-unit radius
    EXPECT_LE(ColorDistance(Img.pixel(11, 40), aclBlue), 12);
    EXPECT_LE(ColorDistance(Img.pixel(30, 40), Mix(aclBlue, aclRed, 0.5)), 8);
    EXPECT_EQ(Img.pixel(12, 22), Paper); // outside the ellipse, inside its box
}

TEST(BrushPathGradient, TiledWrapModes)
{
    const TGPPointF Small[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    TGPPathGradientBrush Brush(Small, 4, WrapModeTile);
    Brush.SetCenterColor(aclRed);
    Brush.SetSurroundColors(std::array<ARGB, 1>{aclBlue}.data(), 1);
    Brush.SetCenterPoint(TGPPointF{2, 5});
    QImage Img = Canvas(30, 30);
    Fill(Img, Brush, RectArea(0, 0, 30, 30));
    EXPECT_EQ(Img.pixel(3, 5), Img.pixel(13, 5));
    EXPECT_EQ(Img.pixel(3, 5), Img.pixel(23, 25));

    ASSERT_EQ(Brush.SetWrapMode(WrapModeTileFlipX), Ok);
    Img = Canvas(30, 30);
    Fill(Img, Brush, RectArea(0, 0, 30, 30));
    EXPECT_EQ(Img.pixel(2, 5), Img.pixel(17, 5));  // mirrored in the second column
    EXPECT_EQ(Img.pixel(2, 5), Img.pixel(22, 15)); // third column is the original again
    EXPECT_NE(Img.pixel(2, 5), Img.pixel(12, 5));
}

TEST(BrushPathGradient, BadInput)
{
    const TGPPointF One[] = {{1, 1}};
    const TGPPointF Inf[] = {{0, 0}, {INFINITY, 0}, {0, 5}};
    const TGPPathGradientBrush TooFew(One, 1);
    const TGPPathGradientBrush NoPoints(static_cast<const TGPPointF*>(nullptr), 3);
    const TGPPathGradientBrush NotFinite(Inf, 3);
    const TGPGraphicsPath Empty;
    const TGPPathGradientBrush EmptyPath(&Empty);
    for (const TGPPathGradientBrush* B : {&TooFew, &NoPoints, &NotFinite, &EmptyPath}) {
        EXPECT_FALSE(B->IsValid());
        EXPECT_NE(B->GetLastStatus(), Ok);
        QImage Img = Canvas(10, 10);
        Fill(Img, *B, RectArea(0, 0, 10, 10));
        EXPECT_EQ(Img.pixel(5, 5), Paper);
    }
    // A flat path (all points on a line) paints nothing and does not fail.
    const TGPPointF Flat[] = {{0, 0}, {5, 0}, {10, 0}};
    const TGPPathGradientBrush Line(Flat, 3);
    QImage Img = Canvas(10, 10);
    Fill(Img, Line, RectArea(0, 0, 10, 10));
    EXPECT_EQ(Img.pixel(5, 5), Paper);

    TGPPathGradientBrush Brush(Square, 4);
    EXPECT_EQ(Brush.SetWrapMode(WrapMode(7)), InvalidParameter);
    EXPECT_EQ(Brush.SetCenterPoint(TGPPointF{NAN, 0}), InvalidParameter);
    EXPECT_EQ(Brush.SetBlendTriangularShape(-0.1f), InvalidParameter);
}

// A shape near 10^13 units (a hostile line width) once overflowed the row bounds' conversion to int.
TEST(BrushPathGradient, HugeShapeFillsTheCanvasWithoutOverflow)
{
    const TGPPointF Huge[] = {{-1e13f, -1e13f}, {1e13f, -1e13f}, {1e13f, 1e13f}, {-1e13f, 1e13f}};
    TGPPathGradientBrush Brush(Huge, 4);
    Brush.SetCenterColor(aclRed);
    Brush.SetSurroundColors(std::array<ARGB, 1>{aclBlue}.data(), 1);
    QImage Img = Canvas(10, 10);
    Fill(Img, Brush, RectArea(0, 0, 10, 10));
    EXPECT_EQ(Img.pixel(5, 5), QRgb(aclRed));
}

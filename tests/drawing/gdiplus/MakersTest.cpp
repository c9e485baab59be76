/*
 * Checks the conversions between colours, font styles, points and rectangles of the two drawing
 * interfaces. The calls are independent of each other, and nearly all results are compared with
 * fixed numbers, which pin down channel order, alpha, rounding and the treatment of negative
 * sizes. The system colour is the exception, as it is compared with the application's palette.
 */
#include "drawing/gdiplus/Makers.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

void ExpectRectExactly(const TGPRectF& R, float X, float Y, float W, float H)
{
    EXPECT_FLOAT_EQ(R.X, X);
    EXPECT_FLOAT_EQ(R.Y, Y);
    EXPECT_FLOAT_EQ(R.Width, W);
    EXPECT_FLOAT_EQ(R.Height, H);
}

} // namespace

TEST(Makers, ColorToARGBMapsSpecialValuesToTransparentAndSwapsChannels)
{
    struct Case {
        TColor In;
        ARGB Out;
    };
    // TColor keeps red in the lowest byte and ARGB keeps blue there. So 0x00123456 has blue 12,
    // green 34 and red 56, and becomes FF563412 with full alpha.
    const Case Cases[] = {
        {clNone, 0},
        {clDefault, 0},
        {clTransparentMarker, 0},
        {0x00000000, 0xFF000000},
        {0x000000FF, 0xFFFF0000}, // red
        {0x00FF0000, 0xFF0000FF}, // blue
        {0x00123456, 0xFF563412},
        {0x7F123456, 0xFF563412}, // the top byte is ignored
        {0x10FFFFFE, 0xFFFEFFFF}, // near the marker, but not it
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ColorToARGB(C.In), C.Out) << std::hex << C.In;
}

TEST(Makers, ColorToARGBResolvesSystemColours)
{
    // The button colour depends on the desktop's theme, so the expected value is built from the
    // current palette instead of being fixed.
    const QColor Face = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    const ARGB Expected =
        0xFF000000u | (uint32_t(Face.red()) << 16) | (uint32_t(Face.green()) << 8) | uint32_t(Face.blue());
    EXPECT_EQ(ColorToARGB(0x8000000F), Expected); // button face
}

TEST(Makers, RGBAndARGBConversionsHaveNoSpecialValues)
{
    EXPECT_EQ(RGBToARGB(0x60, 0), 0x60000000u);
    // Only the low 24 bits count here, so 0x10FFFFFF becomes opaque white.
    EXPECT_EQ(RGBToARGB(255, 0x10FFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(ARGBToColor(0xFFFF0000), 0x000000FFu);
    uint8_t A = 0;
    TColor C = 0;
    SplitARGB(0x800000FF, A, C);
    EXPECT_EQ(A, 0x80);
    EXPECT_EQ(C, 0x00FF0000u);
    uint8_t R, G, B;
    ARGBChannels(0x7F112233, R, G, B);
    EXPECT_EQ(R, 0x11);
    EXPECT_EQ(G, 0x22);
    EXPECT_EQ(B, 0x33);
    // Underline and strike-out are dropped; only bold and italic reach the result.
    EXPECT_EQ(FontStyleToGP(TFontStyles(fsUnderline) | fsStrikeOut), FontStyleRegular);
    EXPECT_EQ(FontStyleToGP(TFontStyles(fsBold) | fsItalic | fsUnderline), FontStyleBoldItalic);
}

TEST(Makers, MakeRectNormalisesNegativeSizesButPointRectanglesDoNot)
{
    // A negative size moves the origin: X 10 with width -5 becomes X 5 with width 5, the same
    // area.
    ExpectRectExactly(MakeRect(10, 20, -5, 8), 5, 20, 5, 8);
    ExpectRectExactly(MakeRect(10, 20, -5, -8), 5, 12, 5, 8);
    ExpectRectExactly(MakeRect(10, 20, 0, 0), 10, 20, 0, 0);
    ExpectRectExactly(RectFFromLTRB(10, 10, 5, 5), 5, 5, 5, 5);
    // Unlike RectFFromLTRB above, these keep the sign, so swapped corners give a negative width.
    ExpectRectExactly(RectFFromPointsF(GPPointF(10, 10), GPPointF(5, 5)), 10, 10, -5, -5);
    ExpectRectExactly(RectFFromPoints(TPoint(10, 10), TPoint(5, 5)), 10, 10, -5, -5);
    ExpectRectExactly(RectToRectF(TRect(10, 10, 5, 20)), 10, 10, -5, 10);
    EXPECT_EQ(MakeRectInt(10, 20, -5, -8), (TGPRect{5, 12, 5, 8}));
}

TEST(Makers, FloatToIntegerConversionsRoundHalvesToEven)
{
    const TGPRectF R = {0.5f, 1.5f, 2.5f, 3.5f};
    // 0.5 goes to 0, 1.5 and 2.5 both go to 2, and 3.5 goes to 4. Right is then 0 + 2 and bottom 2
    // + 4.
    EXPECT_EQ(RectFToRect(R), TRect(0, 2, 2, 6));
    EXPECT_EQ(RectFToGPRect(R), (TGPRect{0, 2, 2, 4}));
    EXPECT_EQ(PointFToPoint(GPPointF(-0.5f, 2.5f)), TPoint(0, 2));
    // The width is rounded on its own: the same Single width gives the same pixel width.
    EXPECT_EQ(RectFToRect({0.4f, 0, 10.4f, 1}).Width(), RectFToRect({0.6f, 0, 10.4f, 1}).Width());
    // The offset is added before rounding: 1.2 + 0.3 gives 2, where 1.2 alone would give 1. The
    // size is rounded without it, 3.5 and 4.5 both to 4.
    EXPECT_EQ(RectFToRectOffset({1.2f, 2.2f, 3.5f, 4.5f}, 0.3f, 0.3f), TRect(2, 2, 6, 6));
}

TEST(Makers, IntegerRectangleConversions)
{
    EXPECT_EQ(RectToGPRect(TRect(1, 2, 11, 22)), (TGPRect{1, 2, 10, 20}));
    EXPECT_EQ(GPRectToRect(TGPRect{1, 2, 10, 20}), TRect(1, 2, 11, 22));
    ExpectRectExactly(GPRectToRectF(TGPRect{1, 2, 10, 20}), 1, 2, 10, 20);
    EXPECT_FLOAT_EQ(RectFRight({1, 2, 10, 20}), 11);
    EXPECT_FLOAT_EQ(RectFBottom({1, 2, 10, 20}), 22);
    EXPECT_EQ(AddGPPointF(GPPointF(1, 2), GPPointF(3, 4)), GPPointF(4, 6));
}

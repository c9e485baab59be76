/*
 * Draws paths and rounded rectangles through TMyGraphics into in-memory bitmaps and judges the
 * result by pixel alpha. The tests bind a painter to a fresh TGPBitmap, check the returned status,
 * then probe points that must be painted and points that must stay empty. Painted answers for one
 * pixel and PaintedCount for a whole bitmap, both with the same threshold, so antialiased edges
 * are treated alike.
 */
#include <gtest/gtest.h>

#include "drawing/graphics/MyGraphics.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"

#include <QImage>

namespace {

bool Painted(const TGPBitmap& B, int X, int Y)
{
    ARGB C = 0;
    EXPECT_EQ(B.GetPixel(X, Y, C), Ok);
    return GetAlpha(C) > 128;
}

int PaintedCount(const TGPBitmap& B)
{
    int N = 0;
    const QImage& Img = B.QtImage();
    for (int Y = 0; Y < Img.height(); ++Y)
        for (int X = 0; X < Img.width(); ++X)
            N += qAlpha(Img.pixel(X, Y)) > 128;
    return N;
}

} // namespace

TEST(RoundRects, PathAtAnOffsetLeavesThePathAlone)
{
    TGPBitmap Bmp(60, 60);
    TMyGraphics G(&Bmp);
    TGPSolidBrush Brush(0xFF000000u);
    TGPGraphicsPath Path;
    Path.AddRectangle(TGPRectF{0, 0, 10, 10});
    // Plain auto makes a copy, so a FillPath or DrawPath that shifted the path itself would show
    // up in the comparisons below.
    const auto Before = Path.Points();

    // The offset moves the 10 by 10 square to 10..20 across and 20..30 down, so (15, 25) is its
    // middle and (5, 5) stays empty until the fill at offset 0.
    EXPECT_EQ(G.FillPath(&Brush, &Path, TGPPointF{10, 20}), Ok);
    EXPECT_TRUE(Painted(Bmp, 15, 25));
    EXPECT_FALSE(Painted(Bmp, 5, 5));
    EXPECT_EQ(Path.Points(), Before);
    EXPECT_EQ(G.FillPath(&Brush, &Path, TGPPointF{0, 0}), Ok);
    EXPECT_TRUE(Painted(Bmp, 5, 5));

    TGPPen Pen(0xFF000000u, 2);
    EXPECT_EQ(G.DrawPath(&Pen, &Path, TGPPointF{40, 40}), Ok);
    EXPECT_TRUE(Painted(Bmp, 45, 40));
    EXPECT_FALSE(Painted(Bmp, 45, 45));
    EXPECT_EQ(Path.Points(), Before);
    EXPECT_EQ(G.FillPath(&Brush, nullptr, TGPPointF{0, 0}), InvalidParameter);
}

TEST(RoundRects, NegativeSizeIsNormalised)
{
    TGPBitmap Bmp(200, 80);
    TMyGraphics G(&Bmp);
    TGPPen Pen(0xFF000000u, 2);
    // X 150 with width -100 spans 50 to 150, and Y 10 with height 50 ends at 60.
    EXPECT_EQ(G.DrawRoundedRect(&Pen, 150.0f, 10.0f, -100.0f, 50.0f, 5.0f, 5.0f), Ok);
    EXPECT_TRUE(Painted(Bmp, 50, 35));  // left edge at X - 100
    EXPECT_TRUE(Painted(Bmp, 150, 35)); // right edge at X
    EXPECT_TRUE(Painted(Bmp, 100, 60)); // bottom edge
    EXPECT_FALSE(Painted(Bmp, 100, 35));
    EXPECT_FALSE(Painted(Bmp, 160, 35));
}

TEST(RoundRects, BothFillsCoverTheSameArea)
{
    TGPBitmap A(120, 80), B(120, 80), C(120, 80);
    TGPSolidBrush Brush(0xFF000000u);
    {
        TMyGraphics G(&A);
        EXPECT_EQ(G.FillRoundRect(&Brush, TGPRectF{10, 10, 100, 50}, 15, 10), Ok);
    }
    {
        TMyGraphics G(&B);
        EXPECT_EQ(G.FillRoundedRect(&Brush, TGPRectF{10, 10, 100, 50}, 15, 10), Ok);
    }
    {
        TMyGraphics G(&C);
        EXPECT_EQ(G.FillRoundRect(&Brush, TRect(10, 10, 110, 60), 15, 10), Ok);
    }
    // The full rectangle is 100 * 50 = 5000 pixels and the rounding removes a little of it. The
    // other fills may differ by 10 pixels, which leaves room for edge antialiasing.
    const int N = PaintedCount(A);
    EXPECT_GT(N, 4500);
    EXPECT_LT(N, 5000);
    EXPECT_NEAR(PaintedCount(B), N, 10);
    EXPECT_NEAR(PaintedCount(C), N, 10);
    for (const TGPBitmap* Bmp : {&A, &B, &C}) {
        EXPECT_FALSE(Painted(*Bmp, 11, 11)); // rounded corner
        EXPECT_TRUE(Painted(*Bmp, 60, 35));
    }
}

TEST(RoundRects, IntegerOutlineDrawsEightPieces)
{
    TGPBitmap Bmp(120, 80);
    TMyGraphics G(&Bmp);
    TGPPen Pen(0xFF000000u, 1);
    EXPECT_EQ(G.DrawRoundedRect(&Pen, TGPRect{10, 10, 100, 50}, 10, 10), Ok);
    EXPECT_TRUE(Painted(Bmp, 60, 10));
    EXPECT_TRUE(Painted(Bmp, 110, 35));
    EXPECT_TRUE(Painted(Bmp, 60, 60));
    EXPECT_TRUE(Painted(Bmp, 10, 35));
    EXPECT_FALSE(Painted(Bmp, 10, 10)); // the corner is an arc
    EXPECT_FALSE(Painted(Bmp, 60, 35));
}

// A corner radius of 0 has no arc to draw; the outline is still complete.
TEST(RoundRects, IntegerOutlineWithoutRadiusIsAFullRectangle)
{
    struct TCase {
        int32_t RX, RY;
    };
    for (const TCase& C : {TCase{0, 0}, TCase{0, 8}, TCase{8, 0}}) {
        // Gives 0, 8 and 800 for the three cases, so a failure message tells which one ran.
        SCOPED_TRACE(C.RX * 100 + C.RY);
        TGPBitmap Bmp(120, 80);
        TMyGraphics G(&Bmp);
        TGPPen Pen(0xFF000000u, 1);
        EXPECT_EQ(G.DrawRoundedRect(&Pen, 10, 10, 100, 50, C.RX, C.RY), Ok);
        EXPECT_TRUE(Painted(Bmp, 60, 10));
        EXPECT_TRUE(Painted(Bmp, 110, 35));
        EXPECT_TRUE(Painted(Bmp, 60, 60));
        EXPECT_TRUE(Painted(Bmp, 10, 35));
        EXPECT_TRUE(Painted(Bmp, 10, 12)); // the corner pieces are there too
        EXPECT_TRUE(Painted(Bmp, 110, 58));
    }
}

/*
 * Checks free helper functions that work on GDI+ style objects: string formats, brushes, paths,
 * fonts, bitmaps and graphics. Each test builds its own objects, calls the helpers and reads the
 * outcome back from the object itself, as path points, bounds, pixel colours or status codes.
 * Returned statuses are checked as well, since several helpers refuse bad input instead of drawing
 * something.
 */
#include "drawing/gdiplus/GPExtensions.h"

#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

namespace {

void ExpectPoint(const TGPPointF& P, float X, float Y)
{
    EXPECT_NEAR(P.X, X, 1e-3f);
    EXPECT_NEAR(P.Y, Y, 1e-3f);
}

// Counts the points whose type is a start. The mask is needed because the type byte also carries
// flags such as the closing one; start, line, line with close flag counts as one figure.
int FigureCount(const TGPGraphicsPath& Path)
{
    int N = 0;
    for (uint8_t T : Path.Types())
        N += (T & PathPointTypePathTypeMask) == PathPointTypeStart;
    return N;
}

} // namespace

TEST(GPExtensions, SetAlignmentsMapsBothAxes)
{
    struct Case {
        TAlignment A;
        TTextLayout L;
        StringAlignment H, V;
    };
    // The second and third rows use different values for the two axes, so swapping horizontal and
    // vertical would fail. Together the rows cover near, centre and far on both.
    const Case Cases[] = {
        {taRightJustify, tlBottom, StringAlignmentFar, StringAlignmentFar},
        {taCenter, tlTop, StringAlignmentCenter, StringAlignmentNear},
        {taLeftJustify, tlCenter, StringAlignmentNear, StringAlignmentCenter},
    };
    for (const Case& C : Cases) {
        TGPStringFormat F;
        EXPECT_EQ(SetAlignments(&F, C.A, C.L), Ok);
        EXPECT_EQ(F.GetAlignment(), C.H);
        EXPECT_EQ(F.GetLineAlignment(), C.V);
    }
}

TEST(GPExtensions, ColourBrushesConvertTColor)
{
    EXPECT_EQ(NewSolidBrush(clNone)->Color(), 0u);
    // TColor keeps red in its lowest byte while ARGB has it above green and blue, so 0x0000FF
    // becomes 0xFFFF0000 with full alpha.
    EXPECT_EQ(NewSolidBrush(0x0000FF)->Color(), 0xFFFF0000u);
    EXPECT_EQ(TGPSolidBrush().Color(), 0xFF000000u);
    TGPSolidBrush B;
    SetBrushColor(&B, 0x808080);
    EXPECT_EQ(B.Color(), 0xFF808080u);

    auto Grad = NewPathGradientBrush({TPoint(0, 0), TPoint(10, 0), TPoint(10, 10)}, WrapModeClamp);
    // The triangle has three points, so both an empty list and one of four colours are refused.
    EXPECT_EQ(SetSurroundColors(Grad.get(), {}), InvalidParameter);
    EXPECT_EQ(SetSurroundColors(Grad.get(), {1, 2, 3, 4}), InvalidParameter);
    EXPECT_EQ(SetSurroundColorFromColor(Grad.get(), 0x0000FF), Ok);
    ARGB Colors[3] = {};
    // Count goes in as the capacity of Colors.
    int32_t Count = 3;
    Grad->GetSurroundColors(Colors, &Count);
    EXPECT_EQ(Colors[0], 0xFFFF0000u);
    SetCenterColor(Grad.get(), clDefault);
    // Starts at a value other than the expected 0, so the check below proves that the colour was
    // really fetched.
    ARGB Center = 1;
    Grad->GetCenterColor(&Center);
    EXPECT_EQ(Center, 0u);
}

TEST(GPExtensions, PenVocabularyOnPaths)
{
    TGPGraphicsPath Path;
    AddMoveTo(&Path, 10, 10);
    AddLineTo(&Path, 20, 10);
    EXPECT_EQ(AddBezierTo(&Path, {25, 10}, {30, 15}, {30, 20}), Ok);
    // The line and the curve continue from the last point, so the calls build one figure and not
    // one each.
    EXPECT_EQ(FigureCount(Path), 1);
    ExpectPoint(Path.Points().front(), 10, 10);
    ExpectPoint(Path.Points().back(), 30, 20);

    // Without a start point there is nothing to draw from: nothing is added, the failure is kept.
    TGPGraphicsPath Empty;
    EXPECT_NE(AddLineTo(&Empty, 5, 5), Ok);
    EXPECT_NE(AddBezierTo(&Empty, {1, 1}, {2, 2}, {3, 3}), Ok);
    EXPECT_EQ(Empty.GetPointCount(), 0);
    EXPECT_NE(Empty.GetLastStatus(), Ok);

    TGPGraphicsPath Arc;
    // Y grows downwards, so a quarter turn from angle 0 runs from the right of the centre, (50 +
    // 10, 50), to the point below it, (50, 50 + 10). From 180 degrees it runs from the left to the
    // top.
    AddArc90(&Arc, 50, 50, 10, 0.0f);
    ExpectPoint(Arc.Points().front(), 60, 50);
    ExpectPoint(Arc.Points().back(), 50, 60);
    TGPGraphicsPath ArcF;
    AddArc90(&ArcF, 50.0f, 50.0f, 10.0f, 180.0f);
    ExpectPoint(ArcF.Points().front(), 40, 50);
    ExpectPoint(ArcF.Points().back(), 50, 40);
}

TEST(GPExtensions, RoundRectIsOneClosedFigureFromTheBottomMiddle)
{
    TGPGraphicsPath Path;
    EXPECT_EQ(AddRoundRect(&Path, TGPRectF{0, 0, 100, 50}, 10, 10), Ok);
    EXPECT_EQ(FigureCount(Path), 1);
    // The outline begins in the middle of the bottom edge, at x = 100 / 2 and y = 50, and comes
    // back to that point before it is closed.
    ExpectPoint(Path.Points().front(), 50, 50);
    ExpectPoint(Path.Points().back(), 50, 50);
    EXPECT_TRUE(Path.Types().back() & PathPointTypeCloseSubpath);
    TGPRectF B;
    Path.GetBounds(&B);
    EXPECT_NEAR(B.X, 0, 1e-3);
    EXPECT_NEAR(B.Width, 100, 1e-3);
    EXPECT_NEAR(B.Height, 50, 1e-3);
    EXPECT_TRUE(Path.IsVisible(50, 25));
    EXPECT_FALSE(Path.IsVisible(0.5f, 0.5f)); // the corner is cut off
}

TEST(GPExtensions, DrawRoundRectLeavesTheCornersOpen)
{
    TGPBitmap Bitmap(120, 70);
    TGPGraphics G(&Bitmap);
    // A width of 2 puts one unit on either side of the outline, so the pixels sampled on the edges
    // are covered completely and reach alpha 255 even with smoothing.
    TGPPen Pen(0xFF000000, 2);
    EXPECT_EQ(DrawRoundRect(&G, &Pen, TRect(10, 10, 110, 60), 15, 15), Ok);
    ARGB C = 0;
    EXPECT_EQ(Bitmap.GetPixel(60, 10, C), Ok);
    EXPECT_EQ(GetAlpha(C), 255); // top edge
    EXPECT_EQ(Bitmap.GetPixel(10, 35, C), Ok);
    EXPECT_EQ(GetAlpha(C), 255); // left edge
    EXPECT_EQ(Bitmap.GetPixel(11, 11, C), Ok);
    EXPECT_EQ(GetAlpha(C), 0); // corner
    EXPECT_EQ(Bitmap.GetPixel(60, 35, C), Ok);
    EXPECT_EQ(GetAlpha(C), 0); // inside
}

TEST(GPExtensions, TranslateAndRotate)
{
    TGPGraphicsPath Path;
    AddRectangle(&Path, TRect(0, 0, 100, 50));
    // The centre (50, 25) stays fixed while width and height change places, so the left edge is 50
    // - 25 = 25 and the top is 25 - 50 = -25.
    EXPECT_EQ(RotateAtCenter(&Path, 90), Ok);
    TGPRectF B;
    Path.GetBounds(&B);
    EXPECT_NEAR(B.X, 25, 1e-3);
    EXPECT_NEAR(B.Y, -25, 1e-3);
    EXPECT_NEAR(B.Width, 50, 1e-3);
    EXPECT_NEAR(B.Height, 100, 1e-3);
    Translate(&Path, 5, -5);
    // After the shift the path covers x 30 to 80 and y -30 to 70. Half a turn about the origin
    // negates both ranges, so the new left and top are -80 and -70.
    RotateAt(&Path, 180, GPPointF(0, 0));
    Path.GetBounds(&B);
    EXPECT_NEAR(B.X, -80, 1e-3);
    EXPECT_NEAR(B.Y, -70, 1e-3);
}

TEST(GPExtensions, FontsFromPlatformFontSizes)
{
    // At scale 1 the height of -13 gives a font of 13 pixels. Underline is dropped from the font
    // style and only bold remains.
    auto Pixels = NewFont(QStringLiteral("Arial"), -13, 10, TFontStyles(fsBold) | fsUnderline, 1.0f);
    EXPECT_FLOAT_EQ(Pixels->GetSize(), 13);
    EXPECT_EQ(Pixels->GetUnit(), UnitPixel);
    EXPECT_EQ(Pixels->GetStyle(), FontStyleBold);
    // At scale 0.1 the point size counts instead of the pixel height: 10 * 25.4 / 72 = 3.5278 mm.
    auto Mm = NewFont(QStringLiteral("Arial"), -13, 10, {}, 0.1f);
    EXPECT_NEAR(Mm->GetSize(), 3.5278f, 1e-3f);
    EXPECT_EQ(Mm->GetUnit(), UnitMillimeter);
    // An unknown family falls back to a font that still draws.
    EXPECT_TRUE(NewFont(QStringLiteral("No Such Family 123"), -13, 10, {}, 1.0f)->IsAvailable());
}

TEST(GPExtensions, BitmapCopiesAreIndependentAndFailuresStayOnTheCopy)
{
    TGPBitmap Source(4, 3);
    Source.SetPixel(1, 1, 0xFF00FF00);
    auto Copy = CopyBitmap(&Source);
    ASSERT_TRUE(Copy->IsValid());
    // Changed only after copying: the copy must still hold green, so it may not share pixels with
    // its source.
    Source.SetPixel(1, 1, 0xFFFF0000);
    ARGB C = 0;
    EXPECT_EQ(Copy->GetPixel(1, 1, C), Ok);
    EXPECT_EQ(C, 0xFF00FF00u);
    EXPECT_EQ(CopyBitmap(&Source, PixelFormat24bppRGB)->GetPixelFormat(), PixelFormat24bppRGB);

    TGPBitmap Empty;
    // Copying an empty bitmap still returns an object, which can be asked for its status. The
    // failure is recorded there and the source keeps Ok.
    auto Failed = CopyBitmap(&Empty);
    EXPECT_FALSE(Failed->IsValid());
    EXPECT_NE(Failed->GetLastStatus(), Ok);
    EXPECT_EQ(Empty.GetLastStatus(), Ok);
}

TEST(GPExtensions, DrawingWithPlatformRectanglesAndPointArrays)
{
    TGPBitmap Bitmap(40, 40);
    TGPGraphics G(&Bitmap);
    TGPSolidBrush Red(0xFFFF0000);
    EXPECT_EQ(FillRectangle(&G, &Red, TRect(2, 2, 10, 10)), Ok);
    // The long side of the triangle is the line x + y = 58. The point (23, 23) with sum 46 lies
    // inside, (36, 36) with sum 72 outside.
    const TPoint Tri[] = {TPoint(20, 20), TPoint(38, 20), TPoint(20, 38)};
    EXPECT_EQ(FillPolygonI(&G, &Red, Tri), Ok);
    EXPECT_EQ(FillPolygonF(&G, &Red, std::span<const TGPPointF>()), InvalidParameter);
    ARGB C = 0;
    EXPECT_EQ(Bitmap.GetPixel(5, 5, C), Ok);
    EXPECT_EQ(C, 0xFFFF0000u);
    EXPECT_EQ(Bitmap.GetPixel(23, 23, C), Ok);
    EXPECT_EQ(C, 0xFFFF0000u);
    EXPECT_EQ(Bitmap.GetPixel(36, 36, C), Ok);
    EXPECT_EQ(C, 0u);
    G.SetClip(TGPRect{5, 6, 10, 12});
    TRect Clip;
    // The clip is set as position and size but returned as edges: 5 + 10 = 15 and 6 + 12 = 18.
    EXPECT_EQ(GetVisibleClipBounds(&G, Clip), Ok);
    EXPECT_EQ(Clip, TRect(5, 6, 15, 18));
}

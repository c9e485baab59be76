/*
 * Checks text drawn along a circle in its two modes: with a path the outlines are collected there
 * and the image stays untouched, without one the text is painted. Position and size are read from
 * the bounds of the collected outlines, and painting is judged by comparing the image with a blank
 * canvas.
 */
#include <gtest/gtest.h>

#include "drawing/graphics/MyGraphics.h"

#include "drawing/DrawingSupport.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

#include <QImage>
#include <array>

TEST(MyGraphicsCircularText, TooLargeFontGivesNothing)
{
    QImage Img = WhiteCanvas(100, 100);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 80, 0, UnitPixel);
    const TGPSolidBrush Brush(0xFF000000);
    TGPGraphicsPath Path;
    // The path starts out filled, so a count of 0 shows that the call empties it and does not
    // merely add nothing.
    Path.AddRectangle(TGPRectF{0, 0, 5, 5});
    G.DrawCircularText(&Font, &Brush, TGPRectF{0, 0, 100, 100}, QStringLiteral("Kreis"), 180, 0, StringAlignmentCenter,
                       false, true, &Path);
    EXPECT_EQ(Path.GetPointCount(), 0);
    G.DrawCircularText(&Font, &Brush, TGPRectF{0, 0, 100, 100}, QStringLiteral("Kreis"), 180, 0, StringAlignmentCenter,
                       false, true, nullptr);
    EXPECT_EQ(Img, WhiteCanvas(100, 100));
}

TEST(MyGraphicsCircularText, CentredOnTopOrBottomAndTransformKept)
{
    QImage Img = WhiteCanvas(300, 300);
    TMyGraphics G(&Img, false, true);
    // A shift other than zero is needed here; with the identity, a call that reset the transform
    // would go unnoticed.
    G.TranslateTransform(7, 9);
    const auto Before = WorldElements(G);
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    const TGPSolidBrush Brush(0xFF000000);
    // The circle has radius 100, so its top lies at -100 and its bottom at 100 when measured from
    // the centre. The checks allow half a unit beyond that.
    const TGPRectF Out{0, 0, 200, 200};

    TGPGraphicsPath Top;
    G.DrawCircularText(&Font, &Brush, Out, QStringLiteral("Oben Text"), 180, 0, StringAlignmentCenter, false, true,
                       &Top);
    EXPECT_EQ(WorldElements(G), Before);
    EXPECT_EQ(Img, WhiteCanvas(300, 300)); // with a path nothing is painted
    const TGPRectF T = PathBounds(Top);
    ASSERT_GT(T.Width, 0);
    EXPECT_NEAR(T.X + T.Width / 2, 0, 2); // relative to the centre
    EXPECT_LT(T.Y + T.Height, -60);       // hanging from the top of the circle
    EXPECT_GE(T.Y, -100.5f);

    TGPGraphicsPath Bottom;
    G.DrawCircularText(&Font, &Brush, Out, QStringLiteral("Unten Text"), 180, 0, StringAlignmentCenter, true, true,
                       &Bottom);
    const TGPRectF B = PathBounds(Bottom);
    EXPECT_NEAR(B.X + B.Width / 2, 0, 2);
    EXPECT_GT(B.Y, 60); // standing on the bottom of the circle
    EXPECT_LE(B.Y + B.Height, 100.5f);

    // An end angle of 360 is one of 0.
    TGPGraphicsPath Full;
    G.DrawCircularText(&Font, &Brush, Out, QStringLiteral("Oben Text"), 180, 360, StringAlignmentCenter, false, true,
                       &Full);
    const TGPRectF F = PathBounds(Full);
    EXPECT_NEAR(F.X, T.X, 0.01f);
    EXPECT_NEAR(F.Width, T.Width, 0.01f);

    G.DrawCircularText(&Font, &Brush, Out, QStringLiteral("Oben Text"), 180, 0, StringAlignmentCenter, false, true,
                       nullptr);
    EXPECT_NE(Img, WhiteCanvas(300, 300));
    EXPECT_EQ(WorldElements(G), Before);
}

TEST(MyGraphicsCircularText, OutlinesAreAsLargeAsTheDrawnGlyphs)
{
    // A tiny canvas is enough for a circle of 1000, because only outlines are collected.
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 40, 0, UnitPixel);
    const TGPSolidBrush Brush(0xFF000000);
    TGPGraphicsPath Ring;
    // A single letter centred at the top stands upright, so its bounds can be compared directly
    // with those of straight text. At another place on the circle the turn would change the height
    // of the box.
    G.DrawCircularText(&Font, &Brush, TGPRectF{0, 0, 1000, 1000}, QStringLiteral("H"), 180, 0, StringAlignmentCenter,
                       false, true, &Ring);
    TGPFontFamily Family;
    EXPECT_EQ(Font.GetFamily(&Family), Ok);
    TGPGraphicsPath Straight;
    // The size of 40 matches the font only because the font is measured in pixels.
    Straight.AddString(QStringLiteral("H"), -1, &Family, 0, 40, TGPPointF{0, 0}, nullptr);
    EXPECT_NEAR(PathBounds(Ring).Height, PathBounds(Straight).Height, 0.5f);
}

#include "drawing/text/PathEffects.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/StringFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct TCanvas {
    TGPBitmap Bitmap{200, 200, PixelFormat32bppARGB};
    TMyGraphics G{&Bitmap};
    TCanvas() { G.Clear(0); }
    uint32_t Alpha(int X, int Y) const
    {
        ARGB C = 0;
        EXPECT_EQ(Bitmap.GetPixel(X, Y, C), Ok);
        return C >> 24;
    }
};

TGPGraphicsPath Square(float X, float Y, float S)
{
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF(X, Y, S, S));
    return P;
}

TGPGraphicsPath Letter(const QString& Text, float Size = 120)
{
    TGPGraphicsPath P;
    const TGPFontFamily F(QStringLiteral("Arial"));
    P.AddString(Text, int32_t(Text.size()), &F, FontStyleRegular, Size, TGPPointF(10, 10),
                TGPStringFormat::GenericTypographic());
    return P;
}

} // namespace

// Drawn ten times enlarged so that the copies' edges fall between pixel centres.
TEST(PathEffects, ExtrudedCopiesFadeIn)
{
    TCanvas C;
    C.G.ScaleTransform(10, 10);
    const TGPGraphicsPath P = Square(2, 2, 6); // 20 .. 80 on the bitmap
    FillPathExtruded(&C.G, &P, 0xFF000000, 4, true, sdBottomRight);
    EXPECT_NEAR(int(C.Alpha(115, 100)), 64, 2); // only the farthest copy (60 .. 120)
    EXPECT_EQ(C.Alpha(25, 50), 0u);             // the path itself is left to the caller
    EXPECT_EQ(C.Alpha(125, 100), 0u);
    EXPECT_GT(C.Alpha(70, 70), 200u); // all four copies overlap
    TCanvas D;
    D.G.ScaleTransform(10, 10);
    const TGPGraphicsPath Q = Square(8, 8, 6); // 80 .. 140
    FillPathExtruded(&D.G, &Q, 0xFF000000, 4, false, sdTopLeft);
    EXPECT_EQ(D.Alpha(45, 60), 255u); // the farthest copy at (-4, -4): 40 .. 100
    EXPECT_EQ(D.Alpha(135, 135), 0u);
}

TEST(PathEffects, SteppedDropShadow)
{
    TCanvas C;
    C.G.ScaleTransform(10, 10);
    const TGPGraphicsPath P = Square(2, 2, 6);
    DrawPathDropShadow(&C.G, &P, 5, 5, true, 0xFF000000);
    EXPECT_NEAR(int(C.Alpha(125, 100)), 19, 2); // only the farthest copy (70 .. 130)
    EXPECT_NEAR(int(C.Alpha(35, 35)), 95, 3);   // only the nearest copy (30 .. 90)
    EXPECT_EQ(C.Alpha(25, 25), 0u);
    TCanvas D;
    D.G.ScaleTransform(10, 10);
    DrawPathDropShadow(&D.G, &P, 0.3f, 0.3f, true, 0xFF000000);
    EXPECT_EQ(D.Alpha(50, 50), 0u);
    DrawPathDropShadow(&D.G, &P, 5, 5, false, 0xFF000000);
    EXPECT_NEAR(int(D.Alpha(125, 125)), 96, 2);
}

TEST(PathEffects, HaloStrokesFadeOutwards)
{
    TCanvas C;
    C.G.ScaleTransform(10, 10);
    TGPGraphicsPath P;
    P.AddLine(2, 10, 15, 10);
    DrawPathHalo(&C.G, &P, 0xFF000000, 3);
    EXPECT_NEAR(int(C.Alpha(80, 112)), 85, 3);     // inside width 3 only
    EXPECT_GT(C.Alpha(80, 100), C.Alpha(80, 107)); // more strokes overlap near the path
    EXPECT_EQ(C.Alpha(80, 118), 0u);
    TCanvas D;
    DrawPathHalo(&D.G, &P, 0xFF000000, 0.0f);
    EXPECT_EQ(D.Alpha(80, 10), 0u);
}

TEST(PathEffects, ShadowNeverCoversTheShape)
{
    // The soft shadow's bitmap follows the world units, not the device's resolution (a printer's is far
    // finer than the screen's).
    for (float Faktor : {25.4f / 96, 25.4f / 1200})
        for (bool Soft : {false, true}) {
            TCanvas C;
            C.G.SetFaktor(Faktor);
            const TGPGraphicsPath P = Square(40, 40, 60);
            DrawPathShadow(&C.G, &P, 0, 10, 0xFF000000, sdBottomRight, Soft);
            for (int Y = 42; Y < 98; Y += 4)
                for (int X = 42; X < 98; X += 4)
                    EXPECT_EQ(C.Alpha(X, Y), 0u) << Soft << " " << X << "," << Y;
            EXPECT_GT(C.Alpha(105, 80), 100u) << Faktor << " " << Soft;
            EXPECT_GT(C.Alpha(80, 105), 100u) << Faktor << " " << Soft;
            EXPECT_EQ(C.Alpha(30, 30), 0u) << Soft;
            EXPECT_EQ(C.Alpha(118, 80), 0u) << Faktor << " " << Soft;
        }
}

// A soft shadow painted again (a field on every label of a sheet) is the same picture wherever the
// label lies; another outline or colour gets its own shadow, not the last one.
TEST(PathEffects, RepeatedSoftShadowsFollowTheirOutline)
{
    const TGPGraphicsPath P = Square(20, 20, 40);
    TCanvas First;
    DrawPathShadow(&First.G, &P, 0, 10, 0xFF000000, sdBottomRight, true);
    TCanvas Moved;
    Moved.G.TranslateTransform(100, 100);
    DrawPathShadow(&Moved.G, &P, 0, 10, 0xFF000000, sdBottomRight, true);
    for (int Y = 10; Y < 90; Y += 3)
        for (int X = 10; X < 90; X += 3)
            ASSERT_EQ(First.Alpha(X, Y), Moved.Alpha(X + 100, Y + 100)) << X << "," << Y;

    const TGPGraphicsPath Q = Square(100, 100, 40);
    TCanvas Other;
    DrawPathShadow(&Other.G, &Q, 0, 10, 0xFF000000, sdBottomRight, true);
    EXPECT_EQ(Other.Alpha(65, 50), 0u);
    EXPECT_GT(Other.Alpha(145, 130), 100u);

    TCanvas Red;
    DrawPathShadow(&Red.G, &Q, 0, 10, 0xFFFF0000, sdBottomRight, true);
    ARGB C = 0;
    ASSERT_EQ(Red.Bitmap.GetPixel(145, 130, C), Ok);
    EXPECT_GT((C >> 16) & 0xFF, 200u);
    EXPECT_LT(C & 0xFF, 20u);
}

TEST(PathEffects, SolidLettersLoseTheirCounters)
{
    TCanvas C;
    const TGPGraphicsPath O = Letter("o");
    TGPRectF B;
    O.GetBounds(&B);
    FillAndStrokePath(&C.G, &O, 0xFF000000, 2, true, true);
    EXPECT_EQ(C.Alpha(int(B.X + B.Width / 2), int(B.Y + B.Height / 2)), 255u);
    TCanvas D;
    FillAndStrokePath(&D.G, &O, 0xFF000000, 2, true, false);
    EXPECT_EQ(D.Alpha(int(B.X + B.Width / 2), int(B.Y + B.Height / 2)), 0u);

    // Both counters of a B go, the dots of an umlaut stay.
    struct Case {
        QString Text;
        int Figures;
    };
    const Case Cases[] = {{"B", 1}, {"o", 1}, {QString(QChar(0xF6)), 3}, {"ii", 4}};
    for (const auto& Cs : Cases) {
        TGPGraphicsPath Src = Letter(Cs.Text), Dst;
        DropInnerFigures(&Src, &Dst, &C.G);
        TGPGraphicsPathIterator It(&Dst);
        EXPECT_EQ(It.GetSubpathCount(), Cs.Figures) << Cs.Text.toStdString();
    }
}

TEST(PathEffects, StrokeFamilies)
{
    TCanvas C;
    TGPGraphicsPath P;
    P.AddLine(20, 100, 180, 100);
    DrawOutlinedPath(&C.G, &P, 0xFFFF0000, 0xFF0000FF, 4, 3, true);
    ARGB Px = 0;
    EXPECT_EQ(C.Bitmap.GetPixel(100, 100, Px), Ok);
    EXPECT_EQ(Px, 0xFFFF0000u);
    EXPECT_EQ(C.Bitmap.GetPixel(100, 106, Px), Ok);
    EXPECT_EQ(Px, 0xFF0000FFu);
    EXPECT_EQ(C.Alpha(100, 109), 0u);

    TCanvas G;
    DrawPathGlow(&G.G, &P, 0xFF000000, 0xFFFF0000, 4, 4, false);
    EXPECT_EQ(G.Alpha(100, 100), 255u);
    EXPECT_GT(G.Alpha(100, 104), 0u);
    EXPECT_LT(G.Alpha(100, 104), 255u);

    TCanvas F;
    DrawPathFeathered(&F.G, &P, 0xFF000000, 6, 0.5f, true);
    EXPECT_EQ(F.Alpha(100, 100), 255u);
    EXPECT_LT(F.Alpha(100, 105), 255u);
}

TEST(PathEffects, PetalBulgesRight)
{
    TGPGraphicsPath P;
    AddPetalPath(TGPRectF(0, 0, 60, 120), TGPPointF(0, 0), 0, &P);
    EXPECT_TRUE(P.IsVisible(55, 36));
    EXPECT_FALSE(P.IsVisible(5, 36));
    // Turned half round about the rectangle's centre: the fuller side is on the left.
    TGPGraphicsPath Q;
    AddPetalPath(TGPRectF(0, 0, 60, 120), TGPPointF(30, 60), float(M_PI), &Q);
    EXPECT_TRUE(Q.IsVisible(5, 84));
    EXPECT_FALSE(Q.IsVisible(55, 84));
}

TEST(PathEffects, BackgroundShapes)
{
    // Hexagon with factor 0.5 on a line of height 100: corners 25 in from the grown ends.
    TGPGraphicsPath Hex;
    TGPRectF Dest(-200, -50, 400, 100);
    MakeBackgroundShape(&Hex, Dest, TGPRectF(-200, -50, 400, 100), 0, 0, sfHexagon, 0.5f);
    const auto& Pts = Hex.Points();
    ASSERT_EQ(Pts.size(), 6u);
    EXPECT_FLOAT_EQ(Pts[0].X, -225);
    EXPECT_FLOAT_EQ(Pts[1].X, -200);
    EXPECT_FLOAT_EQ(Pts[2].X, 200);
    EXPECT_FLOAT_EQ(Pts[3].X, 225);
    EXPECT_FLOAT_EQ(Dest.X, -225);
    EXPECT_FLOAT_EQ(Dest.Width, 450);

    for (TGPBkgrShapeForm Form : {sfRectangle, sfRoundRect, sfLeveled, sfHexagon, sfRoundLabel, sfRoundedSides}) {
        TGPGraphicsPath S;
        TGPRectF D(-100, -20, 200, 40);
        MakeBackgroundShape(&S, D, TGPRectF(-100, -20, 200, 40), 10, 5, Form, 0.5f);
        TGPRectF B;
        S.GetBounds(&B);
        EXPECT_LE(D.X, B.X + 0.5f) << int(Form); // the destination holds the shape
        EXPECT_GE(D.X + D.Width, B.X + B.Width - 0.5f) << int(Form);
        EXPECT_FLOAT_EQ(D.Y, -25) << int(Form);
    }

    // Drawn centred on the destination, hard and soft.
    for (float Softness : {0.0f, 20.0f}) {
        TCanvas C;
        DrawBackgroundShape(&C.G, TGPRectF(40, 80, 120, 40), TGPRectF(-60, -20, 120, 40), 0xFF00FF00, 0, 0, Softness,
                            sfRoundLabel, 0.5f);
        EXPECT_GT(C.Alpha(100, 100), 150u) << Softness;
        EXPECT_EQ(C.Alpha(100, 10), 0u);
    }
}

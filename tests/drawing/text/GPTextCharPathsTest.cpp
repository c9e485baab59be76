#include "drawing/text/GPTextCharPaths.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

TGPFontFamily Arial() { return TGPFontFamily(QStringLiteral("Arial")); }

std::unique_ptr<TGPGraphicsPath> TextPath(const QString& Text, float Size = 40)
{
    auto P = std::make_unique<TGPGraphicsPath>();
    const TGPFontFamily F = Arial();
    P->AddString(Text, int32_t(Text.size()), &F, FontStyleRegular, Size, TGPPointF(0, 0),
                 TGPStringFormat::GenericTypographic());
    return P;
}

std::unique_ptr<TGPTextCharPaths> Chars(const QString& Text, TGPGraphicsPath* RotPath = nullptr,
                                        const TSingleDynArray& Rotates = {})
{
    auto P = TextPath(Text);
    TGPGraphicsPath Rot;
    return std::make_unique<TGPTextCharPaths>(P.get(), !Rotates.empty(), false, Rotates, TPointFDynArray{},
                                              RotPath ? RotPath : &Rot, TGPRectF(), 0);
}

struct TCharCanvas {
    TGPBitmap Bitmap{300, 200, PixelFormat32bppARGB};
    TMyGraphics G{&Bitmap};
    ARGB At(int X, int Y) const
    {
        ARGB C = 0;
        EXPECT_EQ(Bitmap.GetPixel(X, Y, C), Ok);
        return C;
    }
};

TGPGraphicsPath Line(float X1, float Y1, float X2, float Y2)
{
    TGPGraphicsPath P;
    P.AddLine(X1, Y1, X2, Y2);
    return P;
}

} // namespace

TEST(GPTextCharPaths, OneCharacterPerVisibleLetter)
{
    TGPGraphicsPath Rot;
    auto C = Chars("ab cd", &Rot);
    ASSERT_EQ(C->Count(), 4);
    EXPECT_GT(Rot.GetPointCount(), 0);
    for (int K = 1; K < 4; ++K)
        EXPECT_GT(C->Items(K)->CharRect().X, C->Items(K - 1)->CharRect().X);
    EXPECT_FALSE(C->Items(1)->NewLine());
    TGPGraphicsPath Joined;
    C->GetTextPath(&Joined);
    EXPECT_EQ(Joined.GetPointCount(), Rot.GetPointCount());
}

TEST(GPTextCharPaths, AnglesRepeatOverTheText)
{
    auto C = Chars("abcdefg", nullptr, {10, 20, 30});
    ASSERT_EQ(C->Count(), 7);
    const float Want[7] = {10, 20, 30, 10, 20, 30, 10};
    for (int K = 0; K < 7; ++K)
        EXPECT_FLOAT_EQ(C->Items(K)->Rotate(), Want[K]) << K;
    // Twisting adds to the turn and moves path and box.
    const TGPRectF Before = C->Items(0)->CharRect();
    C->TwistChars(true, true, {5}, {TGPPointF(3, 4)});
    EXPECT_FLOAT_EQ(C->Items(0)->Rotate(), 15);
    EXPECT_FLOAT_EQ(C->Items(0)->CharRect().X, Before.X + 3);
    EXPECT_FLOAT_EQ(C->Items(0)->CharRect().Y, Before.Y + 4);
    // Empty arrays leave everything alone instead of failing.
    C->TwistChars(true, true, {}, {});
    EXPECT_FLOAT_EQ(C->Items(0)->Rotate(), 15);
}

TEST(GPTextCharPaths, LinesAndLineRectangles)
{
    auto C = Chars("ab\ncd");
    ASSERT_EQ(C->Count(), 4);
    EXPECT_FALSE(C->Items(1)->NewLine());
    EXPECT_TRUE(C->Items(2)->NewLine());
    TRectFDynArray R;
    ASSERT_TRUE(C->GetLineRects(R, false));
    ASSERT_EQ(R.size(), 2u);
    EXPECT_GT(R[1].Y, R[0].Y + R[0].Height * 0.5f);
    ASSERT_TRUE(C->GetLineRects(R, true));
    ASSERT_EQ(R.size(), 1u);
    const float FirstBottom = C->Items(0)->CharRect().Y + C->Items(0)->CharRect().Height;
    EXPECT_GT(R[0].Y + R[0].Height, FirstBottom + 10); // the union spans both lines
    TGPTextCharPaths Empty;
    EXPECT_FALSE(Empty.GetLineRects(R, true));
    EXPECT_TRUE(R.empty());
}

TEST(GPTextCharPaths, GlowBridgesLettersOfOneLineOnly)
{
    TCharCanvas Cv;
    Cv.G.SetFaktor(25.4f / 96);
    auto C = Chars("H H\nH");
    ASSERT_EQ(C->Count(), 3);
    const TGPRectF A = C->Items(0)->CharRect(), B = C->Items(1)->CharRect(), L2 = C->Items(2)->CharRect();
    C->DrawGlowChars(&Cv.G, TGPRectF(0, 0, 150, 120), 0xFF0000FF, 3, 0);
    const TGPRegion* R = C->GlowRegion();
    ASSERT_TRUE(R);
    const float MidY = A.Y + A.Height / 2;
    EXPECT_TRUE(R->IsVisible((A.X + A.Width + B.X) / 2, MidY)); // the gap between the two H
    EXPECT_TRUE(R->IsVisible(A.X + A.Width / 2, MidY));         // the letter's inner bay filled
    // No bridge from the end of the first line to the start of the second.
    EXPECT_FALSE(R->IsVisible((B.X + B.Width + L2.X) / 2, (B.Y + B.Height + L2.Y) / 2));
    // The glow is drawn and the region of the first call kept.
    int Blue = 0;
    for (int Y = 0; Y < 200; ++Y)
        for (int X = 0; X < 300; ++X)
            if ((Cv.At(X, Y) >> 24) > 0)
                ++Blue;
    EXPECT_GT(Blue, 100);
    TGPRegion Copy(*R);
    C->DrawGlowChars(&Cv.G, TGPRectF(0, 0, 150, 120), 0xFF0000FF, 10, 0);
    EXPECT_EQ(C->GlowRegion(), R);
    EXPECT_TRUE(C->GlowRegion()->Equals(&Copy));
}

TEST(GPTextCharPaths, MultiColoursRepeatOrOscillate)
{
    struct Case {
        bool Osc;
        int Colours;
        std::vector<int> Want;
    };
    const Case Cases[] = {{true, 2, {0, 1, 0, 1, 0}},
                          {true, 3, {0, 1, 2, 1, 0}},
                          {false, 3, {0, 1, 2, 0, 1}},
                          {true, 1, {0, 0, 0, 0, 0}}};
    const ARGB Palette[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (const auto& Cs : Cases) {
        TCharCanvas Cv;
        auto P = TextPath("IIIII", 60);
        TGPColors Colors(Palette, Palette + Cs.Colours);
        TGPTextCharPaths C;
        C.FillMultiColors(&Cv.G, P.get(), Colors, Cs.Osc);
        TGPGraphicsPathIterator It(P.get());
        TGPGraphicsPath S;
        for (int K = 0; It.NextMarker(&S) > 0; ++K) {
            TGPRectF B;
            S.GetBounds(&B);
            EXPECT_EQ(Cv.At(int(B.X + B.Width / 2), int(B.Y + B.Height / 2)), Palette[Cs.Want[size_t(K)]]) << K;
        }
    }
    TCharCanvas Cv;
    TGPTextCharPaths C;
    C.FillMultiColors(&Cv.G, TextPath("I").get(), {}, true); // no colours: nothing, no failure
}

TEST(GPTextCharPaths, CountShortensOnly)
{
    auto C = Chars("abcde");
    C->SetCount(9);
    EXPECT_EQ(C->Count(), 5);
    C->SetCount(3);
    EXPECT_EQ(C->Count(), 3);
    C->SetCount(-4);
    EXPECT_EQ(C->Count(), 0);
}

TEST(GPTextCharPaths, CharInfoPlacement)
{
    // A path about the origin placed at a centre with a line's vertical extent.
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF(-5, -10, 10, 20));
    TGPTextCharPaths C;
    C.AddCharPath(&P, TGPPointF(100, 50), 0, TGPRectF(0, -30, 0, 60));
    const TGPTextCharInfo* I = C.Items(0);
    TGPRectF B;
    I->CharPath()->GetBounds(&B);
    EXPECT_FLOAT_EQ(B.X, 95);
    EXPECT_FLOAT_EQ(B.Y, 40);
    EXPECT_FLOAT_EQ(I->CharRect().Height, 60);
    EXPECT_FLOAT_EQ(I->CharRect().Y, 20);
    // Turned a quarter: the tall box lies down.
    C.AddCharPath(&P, TGPPointF(0, 0), 90, TGPRectF(0, -10, 0, 20));
    C.Items(1)->CharPath()->GetBounds(&B);
    EXPECT_NEAR(B.Width, 20, 0.01);
    EXPECT_NEAR(B.Height, 10, 0.01);
}

TEST(GPTextCharPaths, CharsToLines)
{
    EXPECT_EQ(CharsToLines(""), "");
    EXPECT_EQ(CharsToLines("a"), "a");
    EXPECT_EQ(CharsToLines("abc"), "a\r\nb\r\nc");
    const QString Pair = QString::fromUcs4(U"\U0001F600x");
    EXPECT_EQ(CharsToLines(Pair), Pair.left(2) + "\r\nx");
}

TEST(GPTextCharPaths, FillPathAligned)
{
    TCharCanvas Cv;
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF(0, 0, 10, 10));
    TGPSolidBrush Brush(0xFF000000);
    FillPathAligned(&Cv.G, &Brush, &P, TGPRectF(0, 0, 10, 10), TGPRectF(100, 50, 50, 40), 1, 2);
    EXPECT_EQ(Cv.At(145, 85), 0xFF000000u);
    EXPECT_EQ(Cv.At(105, 55), 0u);
    FillPathAligned(&Cv.G, &Brush, &P, TGPRectF(0, 0, 10, 10), TGPRectF(0, 100, 50, 40), 2, 1);
    EXPECT_EQ(Cv.At(25, 120), 0xFF000000u);
}

// ---------------------------------------------------------------- text along a guide path

namespace {

std::unique_ptr<TGPTextCharPaths> OnPath(TMyGraphics* G, const TGPGraphicsPath& Path, const QString& Text,
                                         TAlignment Align, bool Rotate = false)
{
    const TGPFontFamily F = Arial();
    return std::make_unique<TGPTextCharPaths>(G, &Path, Text, &F, 20, FontStyleRegular, Rotate, Align);
}

} // namespace

TEST(TextOnPath, StraightLineKeepsTheOutlineSpacing)
{
    TCharCanvas Cv;
    const TGPGraphicsPath Path = Line(10, 100, 400, 100);
    auto C = OnPath(&Cv.G, Path, "Hallo", taLeftJustify);
    ASSERT_EQ(C->Count(), 5);
    EXPECT_NEAR(C->Items(0)->CharRect().X, 10, 0.2f);
    std::vector<float> Centres;
    {
        auto Outline = TextPath("Hallo", 20);
        TGPGraphicsPathIterator It(Outline.get());
        TGPGraphicsPath S;
        while (It.NextMarker(&S) > 0) {
            TGPRectF B;
            S.GetBounds(&B);
            Centres.push_back(B.X + B.Width / 2);
        }
    }
    ASSERT_EQ(Centres.size(), 5u);
    for (int K = 0; K < 5; ++K) {
        const TGPTextCharInfo* I = C->Items(K);
        EXPECT_NEAR(I->CharRect().Y + I->CharRect().Height / 2, 100, 0.01f);
        if (K > 0) {
            const float Gap = I->CharRect().X - (C->Items(K - 1)->CharRect().X + C->Items(K - 1)->CharRect().Width);
            EXPECT_GT(Gap, -0.5f) << K; // no letter runs into the one before
            // At least the spacing of the letters' centres in the outline.
            const float Step = RectCenterF(I->CharRect()).X - RectCenterF(C->Items(K - 1)->CharRect()).X;
            EXPECT_GE(Step, Centres[size_t(K)] - Centres[size_t(K - 1)] - 0.01f) << K;
        }
    }
}

TEST(TextOnPath, ShortPathKeepsWhatFits)
{
    TCharCanvas Cv;
    const TGPGraphicsPath Path = Line(0, 50, 40, 50);
    auto Start = OnPath(&Cv.G, Path, "ABCDEFGH", taLeftJustify);
    auto End = OnPath(&Cv.G, Path, "ABCDEFGH", taRightJustify);
    auto Mid = OnPath(&Cv.G, Path, "ABCDEFGH", taCenter);
    ASSERT_GT(Start->Count(), 0);
    ASSERT_LT(Start->Count(), 8);
    ASSERT_GT(End->Count(), 0);
    ASSERT_LT(End->Count(), 8);
    ASSERT_GT(Mid->Count(), 1);
    ASSERT_LE(Mid->Count(), 8);
    // Start keeps the first letters, end the last, and every kept reference point lies on the path.
    for (auto* C : {Start.get(), End.get(), Mid.get()})
        for (int K = 0; K < C->Count(); ++K) {
            const TGPPointF P = RectCenterF(C->Items(K)->CharRect());
            EXPECT_GE(P.X, -0.01f);
            EXPECT_LE(P.X, 40.01f);
        }
    EXPECT_NEAR(Start->Items(0)->CharRect().X, 0, 0.2f);
    const TGPTextCharInfo* Last = End->Items(End->Count() - 1);
    EXPECT_NEAR(Last->CharRect().X + Last->CharRect().Width, 40, 0.2f);
    // The middle: letters on both sides of the path's middle.
    EXPECT_LT(RectCenterF(Mid->Items(0)->CharRect()).X, 20);
    EXPECT_GT(RectCenterF(Mid->Items(Mid->Count() - 1)->CharRect()).X, 20);
}

TEST(TextOnPath, CentredTextIsCentred)
{
    TCharCanvas Cv;
    auto C = OnPath(&Cv.G, Line(0, 50, 300, 50), "Mitte", taCenter);
    ASSERT_EQ(C->Count(), 5);
    const float L = C->Items(0)->CharRect().X;
    const float R = C->Items(4)->CharRect().X + C->Items(4)->CharRect().Width;
    EXPECT_NEAR((L + R) / 2, 150, 1.5f);
}

TEST(TextOnPath, TightCurveWithTurnedLettersPushesThemApart)
{
    TCharCanvas Cv;
    TGPGraphicsPath Arc;
    Arc.AddArc(TGPRectF(50, 50, 60, 60), 180, 180); // small radius: letters crowd on the inside
    auto C = OnPath(&Cv.G, Arc, "WWWW", taLeftJustify, true);
    ASSERT_GE(C->Count(), 2);
    for (int K = 1; K < C->Count(); ++K) {
        TGPRegion A(C->Items(K - 1)->CharPath()), B(C->Items(K)->CharPath());
        EXPECT_FALSE(RegionsOverlap(&Cv.G, &A, &B)) << K;
        EXPECT_NE(C->Items(K)->Rotate(), C->Items(K - 1)->Rotate());
    }
}

namespace {

// The guide path as the placement walks it: flattened, each point with its distance from the start.
struct TWalkedPath {
    std::vector<TGPPointF> Pts;
    std::vector<double> Dist;

    explicit TWalkedPath(const TGPGraphicsPath& Path)
    {
        TGPGraphicsPath F(Path);
        F.Flatten(nullptr, 0.01f);
        Pts = F.Points();
        Dist.assign(Pts.size(), 0);
        for (size_t K = 1; K < Pts.size(); ++K)
            Dist[K] = Dist[K - 1] + PointDistance(Pts[K - 1], Pts[K]);
    }

    // The first distance beyond From at which the path passes within Eps of P (the nearest place of that
    // stretch of the path); -1 when it does not.
    double ArcOf(const TGPPointF& P, double From, double Eps) const
    {
        double Best = -1, BestGap = Eps;
        for (size_t K = 1; K < Pts.size(); ++K) {
            const double L = Dist[K] - Dist[K - 1];
            if (Dist[K] <= From || L <= 0)
                continue;
            if (Best >= 0 && Dist[K - 1] > Best + 2 * Eps)
                break;
            const double Dx = Pts[K].X - Pts[K - 1].X, Dy = Pts[K].Y - Pts[K - 1].Y;
            const double T0 = std::max(0.0, (From - Dist[K - 1]) / L);
            const double T = std::clamp(((P.X - Pts[K - 1].X) * Dx + (P.Y - Pts[K - 1].Y) * Dy) / (L * L), T0, 1.0);
            const double Gap = std::hypot(Pts[K - 1].X + T * Dx - P.X, Pts[K - 1].Y + T * Dy - P.Y);
            if (Gap < BestGap) {
                Best = Dist[K - 1] + T * L;
                BestGap = Gap;
            }
        }
        return Best;
    }

    // Where a letter at distance D stands and how it is turned, walking forward.
    void At(double D, TGPPointF& Pos, float& Angle) const
    {
        size_t K = 1;
        while (K + 1 < Pts.size() && Dist[K] < D)
            ++K;
        const double F = (D - Dist[K - 1]) / (Dist[K] - Dist[K - 1]);
        Pos = TGPPointF(float(Pts[K - 1].X + (Pts[K].X - Pts[K - 1].X) * F),
                        float(Pts[K - 1].Y + (Pts[K].Y - Pts[K - 1].Y) * F));
        Angle = float(-PointAngle(Pts[K - 1], Pts[K]) * 180 / std::numbers::pi);
    }
};

// The zig-zag the text-path tool draws: a curve through Points points, alternately at the top and the
// bottom of the band.
TGPGraphicsPath ZigZag(int32_t Points, float Width, float Height)
{
    std::vector<TGPPointF> P;
    for (int32_t I = 0; I < Points; ++I)
        P.emplace_back(Width * float(I) / float(Points - 1), I % 2 ? 50 + Height : 50);
    TGPGraphicsPath Path;
    Path.AddCurve(P.data(), Points);
    return Path;
}

// Each letter's reference point lies on the path, further along than the one before, and no letter's
// outline overlaps the one before it. The distances along the path are returned.
std::vector<double> ExpectFollowsThePath(TMyGraphics* G, const TGPTextCharPaths& C, const TGPGraphicsPath& Path)
{
    const TWalkedPath W(Path);
    std::vector<double> Arcs;
    double From = -1;
    for (int K = 0; K < C.Count(); ++K) {
        const double Arc = W.ArcOf(RectCenterF(C.Items(K)->CharRect()), From, 0.05);
        EXPECT_GE(Arc, 0) << "letter " << K << " is off the path or not after letter " << K - 1;
        if (Arc < 0)
            break;
        Arcs.push_back(Arc);
        From = Arc + 1e-3;
        if (K > 0) {
            TGPRegion A(C.Items(K - 1)->CharPath()), B(C.Items(K)->CharPath());
            EXPECT_FALSE(RegionsOverlap(G, &A, &B)) << "letters " << K - 1 << " and " << K;
        }
    }
    return Arcs;
}

} // namespace

// Zig-zags the text-path tool draws, of 30 to 10,000 points, with 20 to 2,000 letters, turned or not, and
// a smooth curve: every letter stands on the path, after the one before, apart from it.
TEST(TextOnPath, LettersFollowZigZagsAndCurvesInOrderAndApart)
{
    TCharCanvas Cv;
    const QString Twenty = QStringLiteral("Zickzack über Grate!"); // 18 letters and two blanks
    QString TwoHundred;
    while (TwoHundred.size() < 200)
        TwoHundred += QStringLiteral("Wanderweg ");
    // Ten times that, on a long zig-zag of 1,000 points and on a squeezed one of 10,000.
    const QString TwoThousand = TwoHundred.repeated(10);
    TGPGraphicsPath Smooth;
    const TGPPointF Wave[5] = {{0, 100}, {150, 20}, {300, 100}, {450, 180}, {600, 100}};
    Smooth.AddCurve(Wave, 5);
    struct TCase {
        const char* What;
        TGPGraphicsPath Path;
        QString Text;
        bool Rotate;
        TAlignment Align;
        int MinLetters;
    };
    const TCase Cases[] = {
        {"30 points, 20 letters", ZigZag(30, 400, 60), Twenty, true, taLeftJustify, 18},
        {"30 points, 20 letters upright", ZigZag(30, 400, 60), Twenty, false, taLeftJustify, 18},
        {"30 points, 200 letters", ZigZag(30, 400, 60), TwoHundred, true, taLeftJustify, 20},
        {"30 points, 200 letters from the end", ZigZag(30, 400, 60), TwoHundred, true, taRightJustify, 20},
        {"1,000 points, 200 letters", ZigZag(1000, 8000, 60), TwoHundred, true, taCenter, 150},
        {"1,000 points squeezed, 200 letters", ZigZag(1000, 300, 60), TwoHundred, true, taLeftJustify, 100},
        {"1,000 points, 2,000 letters", ZigZag(1000, 80000, 60), TwoThousand, true, taLeftJustify, 1500},
        {"10,000 points squeezed, 2,000 letters", ZigZag(10000, 20000, 60), TwoThousand, true, taLeftJustify, 500},
        {"smooth curve", Smooth, Twenty, true, taCenter, 18},
    };
    for (const TCase& T : Cases) {
        SCOPED_TRACE(T.What);
        auto C = OnPath(&Cv.G, T.Path, T.Text, T.Align, T.Rotate);
        EXPECT_GE(C->Count(), T.MinLetters);
        ExpectFollowsThePath(&Cv.G, *C, T.Path);
    }
}

// On a gentle curve every letter stands where pushing it on step by step puts it: its widened outline is
// clear of the letter before, and one step less it was not (unless it stands at its place in the text).
TEST(TextOnPath, GentleCurvePlacesEachLetterAtTheFirstClearStep)
{
    TCharCanvas Cv;
    TGPGraphicsPath Arc;
    Arc.AddArc(TGPRectF(0, 0, 900, 500), 200, 140);
    const TGPFontFamily F = Arial();
    TGPGraphicsPath Bar;
    Bar.AddString(QStringLiteral("|"), 1, &F, FontStyleRegular, 20, TGPPointF(0, 0),
                  TGPStringFormat::GenericTypographic());
    TGPRectF Bb;
    Bar.GetBounds(&Bb);
    TGPPen Pen(0xFF000000u, Bb.Width);
    Pen.SetLineJoin(LineJoinRound);
    const TWalkedPath W(Arc);
    for (const bool Rotate : {true, false}) {
        SCOPED_TRACE(Rotate);
        auto C = OnPath(&Cv.G, Arc, QStringLiteral("AVATAR Wolke, Tal"), taLeftJustify, Rotate);
        ASSERT_EQ(C->Count(), 15);
        const std::vector<double> Arcs = ExpectFollowsThePath(&Cv.G, *C, Arc);
        ASSERT_EQ(Arcs.size(), 15u);
        EXPECT_NEAR(Arcs[0], C->Items(0)->CharRect().Width / 2, 0.01); // its left edge at the start
        // Letter K's outline widened where it stands in the text, then placed as it is or moved back along
        // the path by Back.
        auto Widened = [&](int K, double Back) {
            const TGPTextCharInfo* I = C->Items(K);
            TGPGraphicsPath P(*I->CharPath());
            const TGPPointF Pos = RectCenterF(I->CharRect());
            TGPMatrix Unplace;
            Unplace.Translate(-Pos.X, -Pos.Y);
            Unplace.Rotate(I->Rotate(), MatrixOrderAppend);
            Unplace.Translate(I->Center().X, I->Center().Y, MatrixOrderAppend);
            P.Transform(&Unplace);
            P.Widen(&Pen, nullptr, 0.25f);
            TGPPointF To;
            float A;
            W.At(Arcs[size_t(K)] - Back, To, A);
            TGPMatrix Place;
            Place.Translate(-I->Center().X, -I->Center().Y);
            Place.Rotate(Rotate ? -A : 0, MatrixOrderAppend);
            Place.Translate(To.X, To.Y, MatrixOrderAppend);
            P.Transform(&Place);
            return std::make_unique<TGPRegion>(&P);
        };
        int Pushed = 0;
        for (int K = 1; K < 15; ++K) {
            const double Start = Arcs[size_t(K - 1)] + C->Items(K)->Center().X - C->Items(K - 1)->Center().X;
            const double Steps = (Arcs[size_t(K)] - Start) / 0.1;
            EXPECT_NEAR(Steps, std::round(Steps), 0.01) << K;
            EXPECT_GE(std::round(Steps), 0) << K;
            const auto Before = Widened(K - 1, 0);
            EXPECT_FALSE(RegionsOverlap(&Cv.G, Before.get(), Widened(K, 0).get())) << K;
            if (std::round(Steps) >= 1) {
                ++Pushed;
                EXPECT_TRUE(RegionsOverlap(&Cv.G, Before.get(), Widened(K, 0.1).get())) << K;
            }
        }
        EXPECT_GE(Pushed, 2); // the spacing pen pushes letters of this text apart
    }
}

TEST(TextOnPath, BlanksAndDegeneratePaths)
{
    TCharCanvas Cv;
    EXPECT_EQ(OnPath(&Cv.G, Line(0, 0, 100, 0), "   ", taLeftJustify)->Count(), 0);
    EXPECT_EQ(OnPath(&Cv.G, Line(0, 0, 100, 0), "", taCenter)->Count(), 0);
    TGPGraphicsPath Empty;
    EXPECT_EQ(OnPath(&Cv.G, Empty, "abc", taCenter)->Count(), 0);
    // Several figures are walked as one polyline through all their points.
    TGPGraphicsPath Two;
    Two.AddLine(0, 0, 30, 0);
    Two.StartFigure();
    Two.AddLine(30, 40, 200, 40);
    auto C = OnPath(&Cv.G, Two, "abcdefgh", taLeftJustify);
    ASSERT_GT(C->Count(), 2);
    EXPECT_NEAR(RectCenterF(C->Items(C->Count() - 1)->CharRect()).Y, 40, 0.5f);
}

// Letters nothing turns are split only when asked for; what they give must be what the split at once
// gives (an angle of 0 forces it): the joined path point for point and every letter with its box and
// line start. A path whose marker falls inside a figure is split at once.
TEST(GPTextCharPaths, DeferredSplitGivesTheSameLetters)
{
    TGPGraphicsPath Marked;
    Marked.AddLine(0.f, 0.f, 10.f, 0.f);
    Marked.SetMarker();
    Marked.AddLine(10.f, 0.f, 10.f, 10.f);
    Marked.AddRectangle(TGPRectF(20, 0, 5, 5));
    for (const QString& Text : {QStringLiteral("Hallo Welt"), QStringLiteral("Zwei\r\nZeilen \u00C4y"), QString()}) {
        SCOPED_TRACE(Text.toStdString());
        auto Deferred = TextPath(Text);
        auto Eager = TextPath(Text);
        TGPGraphicsPath RotDeferred(FillModeWinding), RotEager(FillModeWinding);
        const TGPTextCharPaths A(Deferred.get(), false, false, {}, {}, &RotDeferred, TGPRectF(), 0);
        const TGPTextCharPaths B(Eager.get(), true, false, {0.f}, {}, &RotEager, TGPRectF(), 0);
        EXPECT_EQ(RotDeferred.Points(), RotEager.Points());
        EXPECT_EQ(RotDeferred.Types(), RotEager.Types());
        EXPECT_EQ(RotDeferred.GetFillMode(), FillModeWinding);
        ASSERT_EQ(A.Count(), B.Count());
        for (int32_t I = 0; I < A.Count(); ++I) {
            EXPECT_EQ(A.Items(I)->CharRect(), B.Items(I)->CharRect());
            EXPECT_EQ(A.Items(I)->NewLine(), B.Items(I)->NewLine());
            EXPECT_EQ(A.Items(I)->CharPath()->Points(), B.Items(I)->CharPath()->Points());
        }
    }
    EXPECT_FALSE(Marked.MarkersStartFigures());
    TGPGraphicsPath Rot;
    const TGPTextCharPaths M(&Marked, false, false, {}, {}, &Rot, TGPRectF(), 0);
    EXPECT_EQ(M.Count(), 2);
    EXPECT_EQ(Rot.Types()[2] & PathPointTypePathTypeMask, PathPointTypeStart);
}

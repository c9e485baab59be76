/*
 * Lays out short texts as glyph outlines and checks where the characters land and how far they are
 * turned. A fixture supplies drawing surface, font and settings; its Make hands them to
 * CreateTextChars, which returns the character list and delivers the outline and its bounds
 * through the fixture's members. A test changes the settings, calls Make and then inspects these
 * results. Positions are compared with generous tolerances or as orderings, since they depend on
 * the glyph shapes.
 */
#include "text/effects/SchriftInfo.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "text/effects/TextInfo.h"

#include <gtest/gtest.h>

namespace {

// 72 points: a font of 254 tenths of a millimetre, the units of the text rectangle.
struct TTextFixture {
    // Must stay in front of G, which is constructed with a pointer to it; members are initialised
    // in declaration order and destroyed in reverse.
    TGPBitmap Bitmap{16, 16, PixelFormat32bppARGB};
    TMyGraphics G{&Bitmap};
    TFontInfo Font{"Liberation Sans", 72, 0xFF000000};
    TTextInfo Info;
    TSchriftInfo Schrift;
    TGPGraphicsPath Path{FillModeWinding};
    TGPRectF Bounds;
    // Centred on the origin, so x = 0 is the middle and negative y lies in the upper half.
    const TGPRectF Rect{-1000, -500, 2000, 1000};

    std::unique_ptr<TGPTextCharPaths> Make(const QString& Text, float FldAngle = 0)
    {
        // Bounds is filled anew by a call, so a test that needs an earlier value has to copy it
        // before calling Make again.
        return Schrift.CreateTextChars(&G, Text, Rect, &Font, &Info, FldAngle, &Path, TGPPointF(0, 0), TGPPointF(0, 0),
                                       Bounds);
    }
};

TGPRectF BoundsOf(const TGPGraphicsPath& P)
{
    TGPRectF B;
    P.GetBounds(&B);
    return B;
}

TGPPointF Mid(const TGPTextCharInfo* C)
{
    const TGPRectF& R = C->CharRect();
    return TGPPointF(R.X + R.Width / 2, R.Y + R.Height / 2);
}

int Markers(const TGPGraphicsPath& P)
{
    int N = 0;
    // The marker is a flag bit within the point's type byte, so it is masked out rather than
    // compared with the whole byte.
    for (uint8_t T : P.Types())
        N += (T & PathPointTypePathMarker) != 0;
    return N;
}

} // namespace

TEST(TextChars, VerticalTextStandsOneLetterPerLine)
{
    TTextFixture f;
    f.Info.SetTextRichtung(trSenkrecht);
    const auto chars = f.Make("ABC");
    ASSERT_EQ(chars->Count(), 3);
    // Centres are compared because A, B and C differ in width. Each letter must be at least 150
    // units below the one before, with a font size of 254.
    for (int i = 1; i < 3; ++i) {
        EXPECT_NEAR(Mid(chars->Items(i)).X, Mid(chars->Items(0)).X, 30) << i;
        EXPECT_GT(Mid(chars->Items(i)).Y, Mid(chars->Items(i - 1)).Y + 150) << i;
    }
}

TEST(TextChars, RotatedTextBoundsFollowTheFillRotation)
{
    TTextFixture f;
    f.Info.SetTextRichtung(trGedreht);
    f.Info.SetTxtAngle(30);
    f.Schrift.SetTextRotFuellung(trfText);
    f.Make("Tagora");
    // With trfText the bounds describe the text before turning, while the path is already turned.
    // A box 900 wide and 250 high, for instance, would grow at 30 degrees to about 250 * 0.87 +
    // 900 * 0.5 = 667 in height. With trfKeine the bounds must match the turned path.
    const TGPRectF unrotated = f.Bounds;
    const TGPRectF drawn = BoundsOf(f.Path);
    EXPECT_GT(drawn.Height, unrotated.Height * 1.5f); // the path itself is turned
    f.Schrift.SetTextRotFuellung(trfKeine);
    f.Make("Tagora");
    EXPECT_NEAR(f.Bounds.Height, drawn.Height, 0.5);
}

TEST(TextChars, HyphenationMarksInBothModels)
{
    TTextFixture f;
    // Five characters go in, and both layouts must return the four letters without the mark.
    const QString marked = QStringLiteral("ab\u00A6cd");
    EXPECT_EQ(f.Make(marked)->Count(), 4); // the block layout draws no mark where the word fits
    f.Info.SetNeueAusricht(false);
    EXPECT_EQ(f.Make(marked)->Count(), 4); // the string layout drops the marks
}

TEST(TextChars, DancingCharactersTurnAndMoveInTurn)
{
    TTextFixture f;
    f.Schrift.SetCharRotate(true);
    f.Schrift.SetCharOffset(true);
    // Four equal letters, so differences between them come from the turning and moving, not from
    // their shapes. The two default angles repeat, which gives the third letter -5 again.
    const auto chars = f.Make("HHHH");
    ASSERT_EQ(chars->Count(), 4);
    EXPECT_FLOAT_EQ(chars->Items(0)->Rotate(), -5);
    EXPECT_FLOAT_EQ(chars->Items(1)->Rotate(), 5);
    EXPECT_FLOAT_EQ(chars->Items(2)->Rotate(), -5);
    const float dy = chars->Items(0)->CharRect().Y - chars->Items(1)->CharRect().Y;
    EXPECT_NEAR(dy, 4, 1.5); // (0, 2) and (0, -2) in turn
}

TEST(TextChars, MultiColouredFillKeepsOneFigurePerGlyph)
{
    TTextFixture f;
    f.Schrift.SetTextFuellung(tfMehrfarbig);
    f.Make("ABCD");
    // One marker per glyph keeps the four letters apart, so that they can be coloured separately.
    EXPECT_EQ(Markers(f.Path), 4);
    f.Schrift.SetTextFuellung(tfSchriftFarbe);
    f.Make("ABCD");
    EXPECT_GT(f.Path.GetPointCount(), 0); // replaced by its outline
}

TEST(TextChars, CircularTextSitsOnTheCircle)
{
    TTextFixture f;
    f.Info.SetTextRichtung(trKreisfoermig);
    f.Info.SetKreisTextArt(ktaHalbOben);
    // The text is symmetric, so its middle letter has to sit on the vertical axis, unturned.
    const auto top = f.Make("IXI");
    ASSERT_EQ(top->Count(), 3);
    // Centred about the top of the circle (radius 500 round the rectangle's centre).
    const TGPPointF mid = Mid(top->Items(1));
    EXPECT_NEAR(mid.X, 0, 15);
    EXPECT_LT(mid.Y, -300);
    EXPECT_LT(Mid(top->Items(0)).X, mid.X);
    EXPECT_NEAR(top->Items(1)->Rotate(), 0, 3);

    f.Info.SetKreisTextArt(ktaHalbUnten);
    const auto bottom = f.Make("IXI");
    ASSERT_EQ(bottom->Count(), 3);
    // On the lower half the letters must not hang upside down: the first stays on the left and the
    // middle one is unturned again.
    const TGPPointF low = Mid(bottom->Items(1));
    EXPECT_NEAR(low.X, 0, 15);
    EXPECT_GT(low.Y, 300);
    EXPECT_LT(Mid(bottom->Items(0)).X, Mid(bottom->Items(2)).X); // left to right
    EXPECT_NEAR(bottom->Items(1)->Rotate(), 0, 3);               // upright
}

TEST(TextChars, CurvedAndFormFillingText)
{
    TTextFixture f;
    f.Info.SetTextRichtung(trGeschwungen);
    f.Info.SetTextPfadTyp(tptKreisObenO);
    const auto curved = f.Make("abc");
    EXPECT_EQ(curved->Count(), 3);
    const TGPRectF b = BoundsOf(f.Path);
    EXPECT_GT(b.Y, f.Rect.Y - 300);

    TGPGraphicsPath form;
    // A circle of radius 1000 that exactly fills the layout rectangle; the resulting bounds must
    // stay strictly inside it.
    form.AddEllipse(TGPRectF(-1000, -1000, 2000, 2000));
    TGPGraphicsPath path;
    TGPRectF bounds;
    f.Info.SetTextRichtung(trFormFuellung);
    const auto filled =
        f.Schrift.CreateTextChars(&f.G, "Tagora Tagora Tagora Tagora", TGPRectF(-1000, -1000, 2000, 2000), &form,
                                  &f.Font, &f.Info, 0, &path, bounds);
    // The text has 24 letters; more than ten must be placed, without fixing how many fit.
    EXPECT_GT(filled->Count(), 10);
    EXPECT_GT(bounds.X, -1000);
    EXPECT_LT(bounds.X + bounds.Width, 1000);
}

/*
 * Checks how TMyGraphics creates and reuses fonts and how it draws and measures text. Most tests
 * compare a returned layout box with an expected position, with a second measurement, or with the
 * pixels that Ink finds on a white canvas. Sizes depend on the mode of the graphics: pixel mode
 * converts points to pixels, millimetre mode to millimetres, and design units go through Faktor.
 * The shared brush and typographic format are state that outlives a call, so tests of them set or
 * read it around the drawing. Results rely on installed fonts such as Arial, Tahoma and Symbol.
 */
#include <gtest/gtest.h>

#include "drawing/graphics/MyGraphics.h"

#include "drawing/DrawingSupport.h"
#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/StringFormat.h"

#include <QImage>
#include <array>
#include <cmath>
#include <thread>

namespace {

// Bounds of the pixels that are not Background; empty QRect when there are none.
QRect Ink(const QImage& Img, QRgb Background = 0xFFFFFFFF)
{
    // A default QRect is null, and uniting it with a pixel yields just that pixel. QRect's right
    // and bottom are the last pixels inside, so comparisons with a box edge add 1.
    QRect R;
    for (int Y = 0; Y < Img.height(); ++Y)
        for (int X = 0; X < Img.width(); ++X)
            if (Img.pixel(X, Y) != Background)
                R |= QRect(X, Y, 1, 1);
    return R;
}

} // namespace

// ---------------------------------------------------------------- fonts

TEST(MyGraphicsFonts, PointSizesFollowThePageUnit)
{
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics Mm(&Img, false, false);
    // CreateFont from points must ignore this factor: 10 * 25.4 / 72 = 3.5278 mm, whatever Faktor
    // is.
    Mm.SetFaktor(0.1f);
    auto F = Mm.CreateFont(QStringLiteral("Arial"), 10.0f, false, false);
    EXPECT_NEAR(F->GetSize(), 3.527778f, 1e-5f);
    EXPECT_EQ(F->GetUnit(), UnitMillimeter);
    EXPECT_EQ(F->GetStyle(), FontStyleRegular);
    // Underline is dropped from the requested style; only bold reaches the font.
    EXPECT_EQ(Mm.CreateFont(QStringLiteral("Arial"), 10.0f, TFontStyles(fsBold) | fsUnderline)->GetStyle(),
              FontStyleBold);

    TMyGraphics Px(&Img, false, true);
    auto P = Px.CreateFont(QStringLiteral("Arial"), 10.0f, true, true);
    // At 96 dpi this is 10 * 96 / 72 = 13.33 pixels.
    EXPECT_NEAR(P->GetSize(), 10.0f * float(TMyGraphics::ScreenPixelsPerInch()) / 72.0f, 1e-4f);
    EXPECT_EQ(P->GetUnit(), UnitPixel);
    EXPECT_EQ(P->GetStyle(), FontStyleBoldItalic);

    // A size in the design's units makes a millimetre font in any page unit.
    const TGPFontFamily Arial(QStringLiteral("Arial"));
    // The size is multiplied by Faktor: at 96 dpi, 35 units are 35 * 0.2646 = 9.26 mm, even though
    // this graphics works in pixels.
    auto D = Px.CreateFont(&Arial, 35.0f, FontStyleItalic);
    EXPECT_NEAR(D->GetSize(), 35.0f * Px.Faktor(), 1e-5f);
    EXPECT_EQ(D->GetUnit(), UnitMillimeter);
    // Here the size names the height of the ascent, which is converted to an em size first and
    // then scaled by the 0.1 set above. An explicit unit replaces the millimetres.
    auto A = Mm.CreateFontAscent(&Arial, 50.0f, 0);
    EXPECT_NEAR(A->GetSize(), AscentToEmSize(&Arial, 50, 0) * 0.1f, 1e-5f);
    EXPECT_EQ(Mm.CreateFontAscent(&Arial, 50.0f, 0, UnitPoint)->GetUnit(), UnitPoint);
}

TEST(MyGraphicsFonts, CreateFontPxTakesAFaceTheFamilyHas)
{
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics G(&Img, false, true);
    const struct {
        const char* Name;
        bool Bold, Italic;
        int32_t Style;
    } Cases[] = {{"Tahoma", false, true, FontStyleRegular}, // no italic face: regular comes before bold
                 {"Tahoma", true, true, FontStyleRegular},
                 {"Tahoma", true, false, FontStyleBold},
                 {"Symbol", true, false, FontStyleRegular},
                 {"Arial", true, true, FontStyleBoldItalic},
                 {"No Such Family 4711", false, false, FontStyleItalic}};
    // A style the family lacks falls back to a face it has, which assumes Tahoma without italic
    // and Symbol without bold. The unknown family has no face at all, and the result is then
    // italic although neither flag is set.
    for (const auto& C : Cases) {
        auto F = G.CreateFontPx(QString::fromUtf8(C.Name), 12, C.Bold, C.Italic);
        EXPECT_EQ(F->GetStyle(), C.Style) << C.Name;
        EXPECT_EQ(F->GetUnit(), UnitPixel);
    }
}

TEST(MyGraphicsFonts, FontChangeOrCreateKeepsWhatStillFits)
{
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics G(&Img, false, false);
    const TGPFontFamily Arial(QStringLiteral("Arial"));
    TGPFontInfo Info;

    // An empty pointer means create. Afterwards the same pointer goes in again and is replaced
    // only when the font no longer fits.
    std::unique_ptr<TGPFont> F;
    G.FontChangeOrCreate(F, &Arial, 12, 0);
    ASSERT_TRUE(F);
    const TGPFont* Kept = F.get();
    G.FontChangeOrCreate(F, &Arial, 12, 0);
    EXPECT_EQ(F.get(), Kept);
    G.FontChangeOrCreate(F, &Arial, 14, 0);
    // The address is not compared with Kept, because a new font may be given the memory of the old
    // one. The size below proves the replacement.
    EXPECT_NE(F.get(), nullptr);
    EXPECT_NEAR(F->GetSize(), PointsToTenthMM(14) * G.Faktor(), 1e-5f);

    F.reset();
    G.FontChangeOrCreate(F, QStringLiteral("Arial"), 10, 1);
    ASSERT_TRUE(F);
    Kept = F.get();
    G.FontChangeOrCreate(F, QStringLiteral("Arial"), 10, 1);
    EXPECT_EQ(F.get(), Kept);
    // The family name is compared as written.
    G.FontChangeOrCreate(F, QStringLiteral("arial"), 10, 1);
    TGPFontFamily Fam;
    EXPECT_EQ(F->GetFamily(&Fam), Ok);
    EXPECT_EQ(Fam.GetFamilyName(), QStringLiteral("arial"));

    F.reset();
    G.FontChangeOrCreate(F, &Info);
    ASSERT_TRUE(F);
    Kept = F.get();
    // The description starts out regular at 10 points. The new size has no effect while the style
    // matches; only the differing style argument further down forces a new font, which then picks
    // up the 30 points.
    Info.SetSize(30); // the style alone decides
    G.FontChangeOrCreate(F, &Info);
    EXPECT_EQ(F.get(), Kept);
    EXPECT_NEAR(F->GetSize(), PointsToTenthMM(10) * G.Faktor(), 1e-5f);
    G.FontChangeOrCreate(F, &Info, FontStyleBold);
    EXPECT_NEAR(F->GetSize(), PointsToTenthMM(30) * G.Faktor(), 1e-5f); // replaced
    EXPECT_EQ(F->GetStyle(), FontStyleRegular);                         // made with the description's own style
    F.reset();
    // This overload takes the family from its argument instead of from the description.
    G.FontChangeOrCreate(F, &Info, QStringLiteral("Times New Roman"));
    ASSERT_TRUE(F);
    EXPECT_EQ(F->GetFamily(&Fam), Ok);
    EXPECT_EQ(Fam.GetFamilyName(), QStringLiteral("Times New Roman"));
}

// ---------------------------------------------------------------- drawing

TEST(MyGraphicsText, DrawStringCentresOnThePoint)
{
    QImage Img = WhiteCanvas(200, 100);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    // The returned rectangle is the layout box, not the bounds of the inked pixels.
    const TGPRectF R = G.DrawString(QStringLiteral("Mitte"), &Font, 0xFF000000, 100.0f, 50.0f, StringAlignmentCenter,
                                    StringAlignmentCenter);
    EXPECT_NEAR(R.X + R.Width / 2, 100, 0.01f);
    EXPECT_NEAR(R.Y + R.Height / 2, 50, 0.01f);
    const QRect I = Ink(Img);
    ASSERT_FALSE(I.isEmpty());
    // Letters have unequal space at their sides, so the ink may sit slightly off the centre of the
    // box, while the box itself must match closely.
    EXPECT_NEAR(I.center().x(), 100, 3);
    EXPECT_GE(I.left(), int(R.X) - 1);
    EXPECT_LE(I.right(), int(R.X + R.Width) + 1);
}

TEST(MyGraphicsText, BackgroundFillsExactlyTheMeasuredBox)
{
    QImage Img = WhiteCanvas(200, 100);
    TMyGraphics G(&Img, false, true);
    // Without smoothing the filled box has hard edges, so its bounds can be found to within a
    // pixel.
    G.SetSmoothingMode(SmoothingModeNone);
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    const TGPRectF R = G.DrawString(QStringLiteral("Box"), &Font, 0xFF000000, 0xFF00FF00, TGPRectF{20, 10, 160, 80},
                                    StringAlignmentFar, StringAlignmentCenter);
    // Drawing on this thread leaves the requested alignments behind in the shared format, so later
    // users must set their own.
    EXPECT_EQ(SharedTypographicFormat()->GetAlignment(), StringAlignmentFar);
    EXPECT_EQ(SharedTypographicFormat()->GetLineAlignment(), StringAlignmentCenter);
    // Far alignment puts the right edge at 20 + 160 = 180.
    EXPECT_NEAR(R.X + R.Width, 180, 0.01f);
    const QRect Box = Ink(Img);
    EXPECT_NEAR(Box.left(), R.X, 1);
    EXPECT_NEAR(Box.right() + 1, R.X + R.Width, 1);
    EXPECT_NEAR(Box.top(), R.Y, 1);
    EXPECT_NEAR(Box.bottom() + 1, R.Y + R.Height, 1);
    // One pixel in from the corner lies inside the box but clear of the letters.
    EXPECT_EQ(Img.pixel(int(R.X) + 1, int(R.Y) + 1), 0xFF00FF00u);
}

TEST(MyGraphicsText, DrawStringCenteredBackground)
{
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    QImage Plain = WhiteCanvas(200, 100);
    {
        TMyGraphics G(&Plain, false, true);
        // A background of 0 has zero alpha, which means no box is to be seen.
        G.DrawStringCentered(QStringLiteral("x"), &Font, 0xFF000000, TGPRectF{0, 0, 200, 100}, 0);
    }
    EXPECT_EQ(Plain.pixel(95, 40), 0xFFFFFFFFu); // beside the x, inside where a box would be
    QImage Boxed = WhiteCanvas(200, 100);
    {
        TMyGraphics G(&Boxed, false, true);
        // Alpha 0x80 over white leaves red at 255 - 128 = 127 and keeps blue at 255, so the corner
        // shows that the box was blended instead of painted solid.
        G.DrawStringCentered(QStringLiteral("x"), &Font, 0xFF000000, TGPRectF{0, 0, 200, 100}, 0x800000FF);
    }
    const QRect B = Ink(Boxed);
    ASSERT_FALSE(B.isEmpty());
    // Taken one pixel inside, away from edges that smoothing may have softened.
    const QRgb Corner = Boxed.pixel(B.left() + 1, B.top() + 1);
    EXPECT_NEAR(qBlue(Corner), 255, 2);
    EXPECT_NEAR(qRed(Corner), 127, 3);
}

TEST(MyGraphicsText, BaselineFarEndsAtX)
{
    QImage Img = WhiteCanvas(300, 100);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 30, 0, UnitPixel);
    // X is the right end of the text and Y the baseline, not the top. The return value is the text
    // width.
    const float W = G.DrawStringOnBaseline(QStringLiteral("HHH"), &Font, 0xFF000000, 250, 70, StringAlignmentFar);
    EXPECT_NEAR(W, G.TextSize(QStringLiteral("HHH"), &Font).Width, 0.01f);
    const QRect I = Ink(Img);
    ASSERT_FALSE(I.isEmpty());
    EXPECT_LE(I.right(), 250);
    // The letter H ends with some blank space, so its ink stops a little before 250.
    EXPECT_GE(I.right(), 240);
    EXPECT_NEAR(I.bottom(), 69, 1); // H sits on the baseline
    EXPECT_NEAR(I.left(), 250 - W, 4);
}

TEST(MyGraphicsText, RotatedTextRestoresTheTransform)
{
    QImage Img = WhiteCanvas(200, 200);
    TMyGraphics G(&Img, false, true);
    // With a translation in place, a transform that is merely reset after drawing would not pass
    // for a restored one.
    G.TranslateTransform(3, 4);
    const auto Before = WorldElements(G);
    const TGPFont Font(QStringLiteral("Arial"), 14, 0, UnitPixel);
    const TGPRectF Out{50, 90, 100, 20};
    TGPRectF Measured{};
    TGPStringFormat Format(0);
    Format.SetAlignment(StringAlignmentCenter);
    Format.SetLineAlignment(StringAlignmentCenter);
    // Measured without any rotation. Each angle must return this same box, so callers get the
    // layout before turning and not the bounds of the turned text.
    EXPECT_EQ(G.MeasureString(QStringLiteral("Drehung"), -1, &Font, Out, &Format, &Measured), Ok);
    for (float Angle : {0.0f, 30.0f, -90.0f}) {
        const TGPRectF R = G.DrawRotateText(&Font, 0xFF000000, QStringLiteral("Drehung"), Out, StringAlignmentCenter,
                                            StringAlignmentCenter, Angle);
        EXPECT_NEAR(R.X, Measured.X, 0.01f) << Angle;
        EXPECT_NEAR(R.Width, Measured.Width, 0.01f) << Angle;
        EXPECT_EQ(WorldElements(G), Before) << Angle;
    }
}

TEST(MyGraphicsText, RotateTextRectTurnsTheBoxBackOntoOutRect)
{
    QImage Img = WhiteCanvas(200, 200);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 12, 0, UnitPixel);
    const TGPRectF Out{50, 90, 100, 20};
    // Laid out in a 20 x 100 box; a long word wraps there and is cut, the turned lines lie in Out.
    const TGPRectF R = G.DrawRotateTextRect(&Font, 0xFF000000, QStringLiteral("Hallo"), Out, StringAlignmentCenter,
                                            StringAlignmentCenter, 90);
    EXPECT_LE(R.Width, 20.01f);
    const QRect I = Ink(Img);
    ASSERT_FALSE(I.isEmpty());
    EXPECT_GT(I.width(), I.height()); // upright letters turned by 90 degrees along a column
    // Out spans 50 to 150 across and 90 to 110 down; the vertical limits allow one pixel for
    // softened edges.
    EXPECT_GE(I.left(), 50);
    EXPECT_LE(I.right(), 150);
    EXPECT_GE(I.top(), 89);
    EXPECT_LE(I.bottom(), 111);
}

TEST(MyGraphicsText, DrawTextOnWhite)
{
    QImage Img = WhiteCanvas(200, 100);
    // Grey makes the white box behind the text visible.
    Img.fill(0xFF808080);
    TMyGraphics G(&Img, false, false);
    const TGPRectF Out{0, 0, 200, 100};
    // The casts select the overload that takes a colour and a whole number as size.
    const TGPRectF A = G.DrawText(QStringLiteral("Etikett"), Out, ARGB(0xFF000000), int32_t(8));
    const TGPRectF B = G.DrawText(QStringLiteral("Etikett"), Out, ARGB(0xFF000000), int32_t(40));
    EXPECT_FLOAT_EQ(A.Width, B.Width); // the size is ignored in millimetre mode
    EXPECT_NEAR(A.X + A.Width / 2, 100, 0.01f);
    // The box is used directly as pixel indices, which works because an unchanged Faktor makes one
    // world unit one screen pixel. Three pixels in, the white must be untouched by letters.
    const QRgb Inside = Img.pixel(int(A.X) + 3, int(A.Y) + 3);
    EXPECT_GE(qGray(Inside), 250) << std::hex << Inside;
    EXPECT_EQ(Img.pixel(2, 2), 0xFF808080u);

    QImage Px = WhiteCanvas(200, 100);
    TMyGraphics P(&Px, false, true);
    const TGPRectF Small = P.DrawText(QStringLiteral("Etikett"), TRect(0, 0, 200, 100), ARGB(0xFF000000), int32_t(8));
    const TGPRectF Big = P.DrawText(QStringLiteral("Etikett"), TRect(0, 0, 200, 100), ARGB(0xFF000000), int32_t(16));
    // In pixel mode the size counts: doubling 8 to 16 doubles the height, give or take a pixel of
    // rounding.
    EXPECT_NEAR(Big.Height, 2 * Small.Height, 1);
}

// ---------------------------------------------------------------- measuring

TEST(MyGraphicsText, TextWidthCountsBlanksOnlyWhenThereIsNothingElse)
{
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    EXPECT_GT(G.TextWidth(&Font, QStringLiteral("   ")), 0);
    // A blank after a letter adds nothing, while a string of blanks alone still has a width and an
    // empty one has none.
    EXPECT_FLOAT_EQ(G.TextWidth(&Font, QStringLiteral("a ")), G.TextWidth(&Font, QStringLiteral("a")));
    EXPECT_FLOAT_EQ(G.TextWidth(&Font, QString()), 0);

    std::vector<float> Widths;
    // Fills one width per character, yet returns the width of the string as a whole.
    const float W = G.TextWidth(&Font, QStringLiteral("a b"), Widths);
    ASSERT_EQ(Widths.size(), 3u);
    // The blank is listed with the width of the letter l.
    EXPECT_FLOAT_EQ(Widths[1], G.TextSize(QStringLiteral("l"), &Font).Width);
    EXPECT_FLOAT_EQ(W, G.TextSize(QStringLiteral("a b"), &Font).Width);
}

TEST(MyGraphicsText, SizesInTheDesignUnits)
{
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics G(&Img, false, false);
    const TGPFontFamily Arial(QStringLiteral("Arial"));
    const TGPSizeF F = G.TextSize(QStringLiteral("Abc"), &Arial, PointsToTenthMM(12), 0);
    // The whole-number overload takes points, the floating one tenths of a millimetre, so the
    // argument type changes the meaning of the size. The integer result is rounded up so that the
    // text still fits.
    const TGPSize I = G.TextSize(QStringLiteral("Abc"), &Arial, int32_t(12), 0);
    EXPECT_EQ(I.Width, int32_t(std::ceil(F.Width)));
    EXPECT_EQ(I.Height, int32_t(std::ceil(F.Height)));
    const TGPRectF R = G.TextRect(QStringLiteral("Abc"), &Arial, PointsToTenthMM(12), 0);
    EXPECT_FLOAT_EQ(R.Width, F.Width);

    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    TGPStringFormat Wrap(0);
    const TGPSizeF One = G.TextSize(QStringLiteral("Wort"), &Font, 1000, &Wrap);
    // The box is one unit wider than a single word, so the second word must wrap and the height
    // doubles.
    const TGPSizeF Two = G.TextSize(QStringLiteral("Wort Wort"), &Font, One.Width + 1, &Wrap);
    EXPECT_NEAR(Two.Height, 2 * One.Height, 1);
    // Default format pads where the typographic one does not.
    EXPECT_GT(G.TextRect(QStringLiteral("Abc"), &Font, false).Width,
              G.TextRect(QStringLiteral("Abc"), &Font, true).Width);
}

TEST(MyGraphicsText, CharacterBoxesAroundTheCentre)
{
    QImage Img = WhiteCanvas(200, 100);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    std::vector<TGPRectF> Rects;
    // The point is the centre of the whole text; the rectangles follow from left to right, and
    // their widths add up to the return value.
    const float Sum = G.TextSize(QStringLiteral("abc"), &Font, Rects, TGPPointF{100, 50});
    ASSERT_EQ(Rects.size(), 3u);
    EXPECT_NEAR(Sum, Rects[0].Width + Rects[1].Width + Rects[2].Width, 1e-3f);
    EXPECT_NEAR((Rects[0].X + Rects[2].X + Rects[2].Width) / 2, 100, 1);
    EXPECT_LT(Rects[0].X, Rects[1].X);
    EXPECT_TRUE(Ink(Img).isEmpty()); // measuring paints nothing
    // An empty text must also empty the vector, which still holds the three boxes from before.
    EXPECT_FLOAT_EQ(G.TextSize(QString(), &Font, Rects, TGPPointF{0, 0}), 0);
    EXPECT_TRUE(Rects.empty());
}

TEST(MyGraphicsText, MeasureTextBoundsIgnoresRotationAndKeepsBlanks)
{
    QImage Img = WhiteCanvas(10, 10);
    TMyGraphics G(&Img, false, true);
    const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
    EXPECT_GT(MeasureTextBounds(&G, QStringLiteral("   "), &Font).Width, 0);
    const TGPRectF Plain = MeasureTextBounds(&G, QStringLiteral("Text"), &Font);
    // The turned transform would distort a measurement taken through it. The size must match the
    // one from before the turn, and the rotation must still be in place afterwards.
    G.RotateDeg(TGPPointF{0, 0}, 30);
    const auto Turned = WorldElements(G);
    const TGPRectF R = MeasureTextBounds(&G, QStringLiteral("Text"), &Font);
    EXPECT_NEAR(R.Width, Plain.Width, 0.01f);
    EXPECT_NEAR(R.Height, Plain.Height, 0.01f);
    EXPECT_EQ(WorldElements(G), Turned);
}

TEST(MyGraphicsText, FamilyOverloadsDrawInTheDesignUnits)
{
    QImage Img = WhiteCanvas(200, 100);
    TMyGraphics G(&Img, false, false);
    const TGPFontFamily Arial(QStringLiteral("Arial"));
    // 12 as a whole number means points and must give the width that the same size in tenths of a
    // millimetre gives below.
    const TGPRectF A = G.DrawString(QStringLiteral("Abc"), &Arial, int32_t(12), 0, 0xFF000000, 10.0f, 10.0f,
                                    StringAlignmentNear, StringAlignmentNear);
    const TGPSizeF S = G.TextSize(QStringLiteral("Abc"), &Arial, PointsToTenthMM(12), 0);
    EXPECT_NEAR(A.Width, S.Width, 0.01f);
    EXPECT_NEAR(A.X, 10, 0.01f);
    const TGPRectF B = G.DrawString(QStringLiteral("Abc"), &Arial, PointsToTenthMM(12), 0, 0xFF000000,
                                    TGPRectF{0, 0, 200, 100}, StringAlignmentFar, StringAlignmentFar);
    // Far in both directions puts the box against the right and bottom edges of the layout
    // rectangle.
    EXPECT_NEAR(B.X + B.Width, 200, 0.01f);
    EXPECT_NEAR(B.Y + B.Height, 100, 0.01f);
    EXPECT_FALSE(Ink(Img).isEmpty());
}

TEST(MyGraphicsText, WorkerThreadLeavesTheSharedObjectsAlone)
{
    // Known values are set on the main thread, and the worker then draws with another colour and
    // alignment. Unlike drawing on the main thread, this must not show up in the shared objects.
    SharedBrush()->SetColor(0xFF112233);
    SharedTypographicFormat()->SetAlignment(StringAlignmentNear);
    QImage Img = WhiteCanvas(100, 50);
    TGPRectF R{};
    std::thread Worker([&] {
        TMyGraphics G(&Img, false, true);
        const TGPFont Font(QStringLiteral("Arial"), 20, 0, UnitPixel);
        R = G.DrawString(QStringLiteral("Rot"), &Font, 0xFFFF0000, TGPRectF{0, 0, 100, 50}, StringAlignmentFar,
                         StringAlignmentCenter);
    });
    // R and Img are written by the worker without a lock, so they may be read only after the join.
    Worker.join();
    EXPECT_NEAR(R.X + R.Width, 100, 0.01f);
    EXPECT_FALSE(Ink(Img).isEmpty());
    ARGB Color = 0;
    SharedBrush()->GetColor(&Color);
    EXPECT_EQ(Color, 0xFF112233u);
    EXPECT_EQ(SharedTypographicFormat()->GetAlignment(), StringAlignmentNear);
}

namespace {
// What a control's font offers.
struct TControlFont {
    // The struct shares no base class with a platform font. The overloads accept it because it
    // offers these accessors, so the accessor names must stay as they are.
    QString FName = QStringLiteral("Arial");
    int32_t FSize = 12;
    TFontStyles FStyle = TFontStyles(fsItalic);
    // TColor keeps red in the lowest byte, whereas ARGB has it above green and blue. 0x0000FF
    // therefore becomes 0xFFFF0000, with full alpha added.
    TColor FColor = 0x0000FF; // red
    QString Name() const { return FName; }
    int32_t Size() const { return FSize; }
    // Fixed, so it does not follow FSize when the test raises that to 30. The sizes expected below
    // come from Size.
    int32_t Height() const { return -16; }
    TFontStyles Style() const { return FStyle; }
    TColor Color() const { return FColor; }
};
} // namespace

TEST(MyGraphicsFonts, PlatformFontOverloads)
{
    QImage Img = WhiteCanvas(200, 100);
    TMyGraphics G(&Img, false, false);
    TControlFont Font;
    const TGPFontInfo Info(&Font);
    EXPECT_EQ(Info.Name(), QStringLiteral("Arial"));
    EXPECT_TRUE(Info.Italic());
    EXPECT_EQ(Info.Color(), 0xFFFF0000u);

    std::unique_ptr<TGPFont> F;
    G.FontChangeOrCreate(F, &Font);
    ASSERT_TRUE(F);
    EXPECT_EQ(F->GetStyle(), FontStyleItalic);
    EXPECT_NEAR(F->GetSize(), PointsToTenthMM(12) * G.Faktor(), 1e-5f);
    // Only the style decides; name and size changes need the name overload or a new variable.
    Font.FSize = 30;
    G.FontChangeOrCreate(F, &Font);
    EXPECT_NEAR(F->GetSize(), PointsToTenthMM(12) * G.Faktor(), 1e-5f);
    // The family is the same as before, yet this overload notices the changed size and replaces
    // the font.
    G.FontChangeOrCreate(F, &Font, QStringLiteral("Arial"));
    EXPECT_NEAR(F->GetSize(), PointsToTenthMM(30) * G.Faktor(), 1e-5f);

    // Back to 12 points, so the text can be compared with a font created directly at that size.
    Font.FSize = 12;
    const TGPSizeF S = G.TextSize(QStringLiteral("Abc"), &Font);
    const auto Same = G.CreateFont(QStringLiteral("Arial"), 12.0f, TFontStyles(fsItalic));
    EXPECT_NEAR(S.Width, G.TextSize(QStringLiteral("Abc"), Same.get()).Width, 0.01f);

    // The TColor argument is in control colour order and must arrive on the image as red.
    G.DrawRotateText(&Font, TColor(0x0000FF), QStringLiteral("Rot"), TRect(0, 0, 200, 100), StringAlignmentCenter,
                     StringAlignmentCenter, 0);
    // Low green is required as well, because letter edges blended with white also have a high red
    // value. The search stops at the first pixel that is clearly red.
    bool Red = false;
    for (int Y = 0; Y < 100 && !Red; ++Y)
        for (int X = 0; X < 200 && !Red; ++X)
            Red = qRed(Img.pixel(X, Y)) > 200 && qGreen(Img.pixel(X, Y)) < 80;
    EXPECT_TRUE(Red);
}

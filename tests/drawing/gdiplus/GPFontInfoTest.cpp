/*
 * Checks a font description that keeps name, size, style and colour together with the metrics and
 * available faces derived from its family. The metrics are compared with the design units of the
 * family scaled by the size, so few absolute numbers are needed. Setting a name updates the family
 * data and may drop style flags that the family cannot serve, whereas setting a style alone does
 * not. The last tests cover free helpers for style names, unit conversion and the choice of a
 * face.
 */
#include <gtest/gtest.h>

#include "drawing/gdiplus/GPFontInfo.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <QImage>
#include <cstring>

TEST(GPFontInfo, DefaultDescriptionHasArialMetrics)
{
    TGPFontInfo F;
    EXPECT_EQ(F.Name(), QStringLiteral("Arial"));
    EXPECT_FLOAT_EQ(F.Size(), 10.0f);
    EXPECT_EQ(F.Color(), 0xFF000000u);
    EXPECT_EQ(F.Style(), TFontStyles());
    // The value is in tenths of a millimetre: 10 points are 10 * 254 / 72 = 35.2778. The ascent,
    // descent and leadings below use the same unit.
    EXPECT_NEAR(F.SizeMM(), 35.2778f, 1e-3f);
    EXPECT_FLOAT_EQ(F.EmHeight(), F.SizeMM());
    EXPECT_GT(F.Ascent() + F.Descent(), F.EmHeight());
    const TGPFontFamily* Fam = F.FontFamily();
    ASSERT_TRUE(Fam && Fam->IsAvailable());
    // Family metrics are in design units, so each is divided by the em height E and multiplied by
    // the size. Internal leading is the part of ascent plus descent beyond the em, external
    // leading what the line spacing adds on top of both.
    const float E = Fam->GetEmHeight(0), A = Fam->GetCellAscent(0), D = Fam->GetCellDescent(0),
                L = Fam->GetLineSpacing(0);
    EXPECT_NEAR(F.Ascent(), F.SizeMM() * A / E, 1e-4f);
    EXPECT_NEAR(F.LineSpacing(), F.SizeMM() * L / E, 1e-4f);
    EXPECT_NEAR(F.IntLeading(), F.SizeMM() * (A + D - E) / E, 1e-4f);
    EXPECT_NEAR(F.ExtLeading(), F.SizeMM() * (L - A - D) / E, 1e-4f);
    EXPECT_EQ(F.FontClass(), fcSwiss);
    EXPECT_TRUE(F.HasRegular() && F.HasBold() && F.HasItalic() && F.HasBoldItalic());
    // The x of Arial is a little over half the em: 1.8 mm at 10 points, cut to tenths of a millimetre.
    EXPECT_NEAR(F.xHeight(), 1.8f, 0.051f);
    // The 0.01 keeps a product such as 17.9999 from being cut to 17. Unlike the other metrics,
    // this one is in millimetres.
    EXPECT_FLOAT_EQ(F.xHeight() * 10, float(int(F.xHeight() * 10 + 0.01f)));
}

TEST(GPFontInfo, FontClassAndMissingFaces)
{
    TGPFontInfo F;
    F.SetName(QStringLiteral("Wingdings"));
    EXPECT_EQ(F.FontClass(), fcSymbol);
    EXPECT_FALSE(F.HasBold());

    // Bold on a family without bold and bold-italic faces is undone by the next family update.
    F.SetBold(true);
    EXPECT_TRUE(F.Bold());
    // The name differs in letter case only, which is enough to run the family update while the
    // font stays the same.
    F.SetName(QStringLiteral("wingdings"));
    EXPECT_FALSE(F.Bold());

    // Tahoma has regular and bold but no italic faces.
    TGPFontInfo T(QStringLiteral("Tahoma"), 12, 0xFF000000);
    EXPECT_TRUE(T.HasRegular() && T.HasBold());
    EXPECT_FALSE(T.HasItalic() || T.HasBoldItalic());
    T.SetStyle(TFontStyles(fsBold) | fsItalic);
    T.SetName(QStringLiteral("TAHOMA"));
    // Only the missing part of the style is removed: bold has a face here and survives, italic has
    // none.
    EXPECT_TRUE(T.Bold());
    EXPECT_FALSE(T.Italic());
}

TEST(GPFontInfo, ColorChangeNotifiesOnlyOnRealChange)
{
    TGPFontInfo F;
    int Calls = 0;
    TObject* Seen = nullptr;
    F.OnColorChanged = [&](TObject* Sender) {
        ++Calls;
        Seen = Sender;
    };
    // Black is already the default colour, so this call must not notify.
    F.SetColor(0xFF000000);
    EXPECT_EQ(Calls, 0);
    F.SetColor(0xFFFF0000);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Seen, &F);
    // Assign and SetDefault change the colour silently.
    TGPFontInfo Other(QStringLiteral("Times New Roman"), 14, 0xFF00FF00);
    // The colour goes from red to green and then back to black, yet the count stays at 1.
    F.Assign(&Other);
    F.SetDefault();
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(F.Color(), 0xFF000000u);
}

TEST(GPFontInfo, AssignAndCopyFollowTheSource)
{
    TGPFontInfo Src(QStringLiteral("Times New Roman"), 14, 0xFF123456);
    Src.SetStyle(TFontStyles(fsItalic) | fsUnderline);
    TGPFontInfo Copy(&Src);
    EXPECT_EQ(Copy.Name(), Src.Name());
    EXPECT_FLOAT_EQ(Copy.Size(), 14);
    EXPECT_EQ(Copy.Style(), Src.Style());
    EXPECT_EQ(Copy.Color(), 0xFF123456u);
    EXPECT_FLOAT_EQ(Copy.Ascent(), Src.Ascent());
    EXPECT_EQ(Copy.FontClass(), fcRoman);
    // The copy has a family object of its own, so it does not depend on how long the source lives.
    EXPECT_NE(Copy.FontFamily(), Src.FontFamily());
}

TEST(GPFontInfo, MetricsFollowSizeButNotUnderline)
{
    TGPFontInfo F;
    const float Asc = F.Ascent(), Ls = F.LineSpacing();
    F.SetUnderline(true);
    F.SetStrikeOut(true);
    EXPECT_TRUE(F.Underline() && F.StrikeOut());
    // Underline and strike-out are lines drawn with the text and leave the ascent alone, while
    // doubling the size from 10 to 20 doubles the metrics.
    EXPECT_FLOAT_EQ(F.Ascent(), Asc);
    F.SetSize(20);
    EXPECT_NEAR(F.Ascent(), 2 * Asc, 1e-3f);
    EXPECT_NEAR(F.LineSpacing(), 2 * Ls, 1e-3f);
    F.SetBold(true);
    EXPECT_TRUE(F.Bold());
    // The GDI+ style reports bold only, although underline and strike-out were set above.
    EXPECT_EQ(F.GPStyle(), FontStyleBold);
}

TEST(GPFontInfo, UnknownFamilyStillHasUsableMetrics)
{
    // No face is reported for an unknown name, but layout code still gets positive heights to work
    // with.
    TGPFontInfo F(QStringLiteral("No Such Family 4711"), 10, 0xFF000000);
    EXPECT_FALSE(F.HasRegular() || F.HasBold() || F.HasItalic() || F.HasBoldItalic());
    EXPECT_GT(F.Ascent(), 0);
    EXPECT_GT(F.LineSpacing(), F.Ascent());
    EXPECT_GT(F.RealHeight(TGPRectF{0, 0, 100, 100}), 0);
}

TEST(GPFontInfo, RealHeightCountsWholeLines)
{
    TGPFontInfo F;
    const float Ls = F.LineSpacing();
    // The count is the number of full lines that fit plus one: a height of 2 lines gives 3, half a
    // line gives 1 and 2.5 lines give 3. External leading is taken off once, since no gap follows
    // the last line.
    EXPECT_NEAR(F.RealHeight(TGPRectF{0, 0, 10, 2 * Ls}), 3 * Ls - F.ExtLeading(), 1e-3f);
    EXPECT_NEAR(F.RealHeight(TGPRectF{0, 0, 10, Ls * 0.5f}), Ls - F.ExtLeading(), 1e-3f);
    TGPGraphicsPath Path;
    Path.AddRectangle(TGPRectF{5, 5, 10, 2.5f * Ls});
    // For a path the height of its bounds counts, here 2.5 lines, and its offset of 5 plays no
    // part.
    EXPECT_NEAR(F.RealHeight(&Path), 3 * Ls - F.ExtLeading(), 1e-3f);
}

TEST(GPFontInfo, LogFontOfBoldUnderlinedTenPoints)
{
    TGPFontInfo F;
    F.SetStyle(TFontStyles(fsBold) | fsUnderline);
    const LOGFONTA Lf = F.GetLogFont();
    // This is the size of 35.2778 as a whole number. A negative height in a LOGFONT means the em
    // height, not the cell height.
    EXPECT_EQ(Lf.lfHeight, -35);
    EXPECT_EQ(Lf.lfWeight, 700);
    EXPECT_EQ(Lf.lfUnderline, 0);
    EXPECT_EQ(Lf.lfStrikeOut, 0);
    EXPECT_EQ(Lf.lfItalic, 0);
    EXPECT_EQ(Lf.lfCharSet, 1);
    EXPECT_EQ(Lf.lfOutPrecision, 4);
    EXPECT_EQ(Lf.lfPitchAndFamily, 2);
    EXPECT_STREQ(Lf.lfFaceName, "Arial");

    // The name has 41 characters, but the face name field holds 32 including the terminating zero,
    // so 31 remain.
    F.SetName(QString(40, QLatin1Char('a')) + QChar(0xE4));
    const LOGFONTA Long = F.GetLogFont();
    EXPECT_EQ(std::strlen(Long.lfFaceName), 31u);
}

TEST(GPFontInfo, StyleNamesAndUnitHelpers)
{
    // Besides the single flags only bold with italic has a name of its own. Other combinations,
    // such as 12 for underline with strike-out, and invalid values fall back to the standard name.
    const struct {
        int32_t Style;
        const char* Name;
    } Names[] = {{0, "Standard"},        {1, "Fett"},      {2, "Kursiv"},   {3, "Fett Kursiv"}, {4, "Unterstrichen"},
                 {8, "Durchgestrichen"}, {12, "Standard"}, {-1, "Standard"}};
    for (const auto& N : Names)
        EXPECT_EQ(GPFontStyleName(N.Style), QString::fromUtf8(N.Name)) << N.Style;
    // 72 points are one inch, that is 254 tenths of a millimetre, or as many pixels as the screen
    // has per inch.
    EXPECT_FLOAT_EQ(PointsToTenthMM(72), 254);
    EXPECT_FLOAT_EQ(PointsToScreenPixels(72), float(TMyGraphics::ScreenPixelsPerInch()));
}

TEST(GPFontInfo, AvailableFontStylePicksTheNearestFace)
{
    const TGPFontFamily Tahoma(QStringLiteral("Tahoma")); // regular and bold only
    const TGPFontFamily Symbol(QStringLiteral("Symbol")); // regular only
    const TGPFontFamily Arial(QStringLiteral("Arial"));
    // Styles are flags, 1 for bold and 2 for italic. Tahoma asked for 3 keeps bold and gives 1,
    // but asked for 2 it has only the regular face to offer.
    const struct {
        const TGPFontFamily* Family;
        int32_t Asked, Got;
    } Cases[] = {{&Tahoma, 0, 0}, {&Tahoma, 1, 1}, {&Tahoma, 2, 0}, {&Tahoma, 3, 1},
                 {&Symbol, 1, 0}, {&Symbol, 3, 0}, {&Symbol, 2, 0}, {&Arial, 3, 3}};
    for (const auto& C : Cases)
        EXPECT_EQ(AvailableFontStyle(C.Family, C.Asked), C.Got) << C.Family->GetFamilyName().toStdString() << C.Asked;
}

TEST(GPFontInfo, AscentToEmSizeAndFontAscentHeight)
{
    const TGPFontFamily Arial(QStringLiteral("Arial"));
    const float A = Arial.GetCellAscent(0), D = Arial.GetCellDescent(0);
    const float Em = AscentToEmSize(&Arial, 100, 0);
    // The em size is chosen so that ascent minus descent fills the wanted height. With an ascent
    // of 1800 and a descent of 450, a height of 100 needs 100 * 1800 / 1350 = 133.3. Without a
    // usable family the height comes back unchanged.
    EXPECT_NEAR(Em * (A - D) / A, 100, 1e-3f);
    const TGPFontFamily None;
    EXPECT_FLOAT_EQ(AscentToEmSize(&None, 100, 0), 100);

    QImage Img(10, 10, QImage::Format_ARGB32);
    TGPGraphics G(&Img);
    // Font size and page share the pixel as their unit, so the expected ascent needs no
    // conversion.
    G.SetPageUnit(UnitPixel);
    const TGPFont Font(&Arial, 100, 0, UnitPixel);
    EXPECT_NEAR(FontAscentHeight(&G, &Font, &Arial), 100 * A / Arial.GetEmHeight(0), 0.01f);
    // Without family metrics the full line height of the font is used instead.
    EXPECT_FLOAT_EQ(FontAscentHeight(&G, &Font, &None), Font.GetHeight(&G));
}

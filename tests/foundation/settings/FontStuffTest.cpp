/*
 * Checks font heights for metric mapping modes and the lists that classify the installed font
 * families and name their styles. List entries carry a number beside the name, a font kind or a
 * set of style bits, which FontKindOf reads by index. The Liberation fonts must be installed for
 * these tests to pass.
 */
#include "foundation/settings/FontStuff.h"

#include <gtest/gtest.h>

namespace {

TEST(FontStuff, HeightsForMetricMappingModes)
{
    // 12 points are 12 * 25.4 / 72 = 4.233 mm: 423 in hundredths of a millimetre and 42 in tenths;
    // 36 points give 127. The result is negative even for a negative size, since a negative font
    // height means character height rather than cell height.
    const struct {
        double Size;
        int32_t Mode;
        int32_t Expected;
    } cases[] = {{12, MM_HIMETRIC, -423},
                 {12, MM_LOMETRIC, -42},
                 {-12, MM_LOMETRIC, -42},
                 {12, 1, 77}, // other modes keep the height
                 {36, MM_LOMETRIC, -127}};
    for (const auto& c : cases)
        EXPECT_EQ(FontHeightForMapping(c.Size, c.Mode, 77), c.Expected) << c.Size << " " << c.Mode;
    LOGFONTW lf;
    lf.lfHeight = 5;
    SetFontHeightForMapping(lf, 12, MM_HIMETRIC);
    EXPECT_EQ(lf.lfHeight, -423);
}

TEST(FontStuff, ListsAreSortedUniqueAndClassified)
{
    TStringList* names = TrueTypeFontList();
    ASSERT_GT(names->Count(), 0);
    EXPECT_EQ(names, TrueTypeFontList()); // filled once
    // Strictly ascending without regard to case, so two names that differ only in case would fail
    // as well.
    for (int i = 1; i < names->Count(); ++i)
        EXPECT_LT(names->Get(i - 1).compare(names->Get(i), Qt::CaseInsensitive), 0) << names->Get(i).toStdString();
    EXPECT_GE(names->IndexOf("Liberation Serif"), 0);

    EXPECT_EQ(FontKindList()->Count(), names->Count());
    EXPECT_EQ(FontFamilyKind("Liberation Mono"), fkModern);
    EXPECT_EQ(FontFamilyKind("liberation sans"), fkSwiss);
    EXPECT_EQ(FontFamilyKind("Liberation Serif"), fkRoman);
    EXPECT_EQ(FontFamilyKind("Kein Font Dieses Namens"), fkUnknown);
    // Wingdings is not installed everywhere, so the symbol kind is checked only where it is.
    if (FontKindList()->IndexOf("Wingdings") >= 0) {
        EXPECT_EQ(FontFamilyKind("Wingdings"), fkSymbol);
    }
}

TEST(FontStuff, FamiliesByKindAddTheCurrentFont)
{
    TStringList out;
    out.Add("stale");
    TFontKinds kinds;
    kinds.set(fkModern);
    // Liberation Serif is not of the wanted kind; it gets in only as the current font.
    FillFontFamiliesByKind(&out, kinds, "Liberation Serif");
    ASSERT_GE(out.IndexOf("Liberation Serif"), 0);
    EXPECT_GE(out.IndexOf("Liberation Mono"), 0);
    EXPECT_LT(out.IndexOf("Liberation Sans"), 0);
    EXPECT_LT(out.IndexOf("stale"), 0);
    for (int i = 0; i < out.Count(); ++i)
        if (out[i] != "Liberation Serif") {
            EXPECT_EQ(FontKindOf(&out, i), fkModern) << out[i].toStdString();
        }
}

TEST(FontStuff, StyleNamesAreGermanAndCarryBoldAndItalicBits)
{
    TStringList styles;
    FillFontStyleNames("Liberation Sans", &styles);
    ASSERT_GE(styles.Count(), 4);
    int boldItalic = styles.IndexOf("Fett Kursiv");
    ASSERT_GE(boldItalic, 0);
    // Bold and italic are one bit each, so both together give 3 and the plain style 0.
    EXPECT_EQ(FontKindOf(&styles, boldItalic), 3);
    EXPECT_EQ(FontKindOf(&styles, styles.IndexOf("Standard")), 0);
    // An unknown family must clear the styles left from the call before.
    FillFontStyleNames("Kein Font Dieses Namens", &styles);
    EXPECT_EQ(styles.Count(), 0);
}

} // namespace

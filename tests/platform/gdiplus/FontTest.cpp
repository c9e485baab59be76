/*
 * Checks font families, faces and fonts against figures read straight from an installed font file
 * and against fixed numbers worked out from them. The metrics test pins em height, ascent, descent
 * and line spacing in design units; the size test reuses 2355 / 2048 to work out the heights it
 * expects in pixels and millimetres. Between them come name lookup, styles and the identity of
 * faces found again. The tests share no objects, but they need the named fonts installed.
 */
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/TextLayout.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads the big-endian 16-bit value at Offset of a table of a TrueType file, straight from the file.
int TableValue(const QByteArray& Font, const char* Tag, int Offset, bool Signed)
{
    // The bytes go through uint8_t because char may be signed, and a byte from 0x80 up would then
    // bring its sign bits into the result.
    auto U16 = [&](qsizetype P) { return int(uint8_t(Font[P]) << 8 | uint8_t(Font[P + 1])); };
    auto U32 = [&](qsizetype P) { return uint32_t(U16(P)) << 16 | uint32_t(U16(P + 2)); };
    const int Tables = U16(4);
    for (int I = 0; I < Tables; ++I) {
        // The table directory follows a 12-byte header in records of 16 bytes, the tag first and
        // the table's file offset 8 bytes in: record 2 starts at 44 and its offset stands at 52.
        const qsizetype Entry = 12 + I * 16;
        if (Font.mid(Entry, 4) == QByteArray(Tag)) {
            const int V = U16(qsizetype(U32(Entry + 8)) + Offset);
            // U16 yields 0 to 65535, so two's complement is undone by hand: 0xFE4E is 65102, which
            // becomes -434.
            return Signed && V >= 0x8000 ? V - 0x10000 : V;
        }
    }
    return -1;
}

} // namespace

TEST(FontFamily, MetricsOfLiberationSansAreItsTableValues)
{
    QFile File(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Font = File.readAll();
    const int Upem = TableValue(Font, "head", 18, false);
    const int WinAscent = TableValue(Font, "OS/2", 74, false);
    const int WinDescent = TableValue(Font, "OS/2", 76, false);
    const int HheaAscent = TableValue(Font, "hhea", 4, true);
    // Negative for a descent below the baseline, which is why the line spacing further down
    // subtracts it.
    const int HheaDescent = TableValue(Font, "hhea", 6, true);
    const int LineGap = TableValue(Font, "hhea", 8, true);

    TGPFontFamily Family(QStringLiteral("Liberation Sans"));
    ASSERT_TRUE(Family.IsAvailable());
    EXPECT_EQ(Family.GetEmHeight(FontStyleRegular), Upem);
    EXPECT_EQ(Family.GetCellAscent(FontStyleRegular), WinAscent);
    EXPECT_EQ(Family.GetCellDescent(FontStyleRegular), WinDescent);
    // By the figures below, the first sum is 1854 + 434 = 2288, so 2355 has to come from the hhea
    // sum, 67 units more.
    EXPECT_EQ(Family.GetLineSpacing(FontStyleRegular),
              std::max(WinAscent + WinDescent, HheaAscent - HheaDescent + LineGap));
    // The figures the drawings were made with (the metric twin of Arial).
    EXPECT_EQ(Family.GetEmHeight(FontStyleRegular), 2048);
    EXPECT_EQ(Family.GetCellAscent(FontStyleRegular), 1854);
    EXPECT_EQ(Family.GetCellDescent(FontStyleRegular), 434);
    EXPECT_EQ(Family.GetLineSpacing(FontStyleRegular), 2355);
}

TEST(FontFamily, NamesTwinsAndMissingFamilies)
{
    TGPFontFamily Arial(QStringLiteral("arial"));
    ASSERT_TRUE(Arial.IsAvailable());
    // The substitute shows only here; the family name stays as it was asked for, lower case
    // included.
    EXPECT_EQ(Arial.QtFamily(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(Arial.GetFamilyName(), QStringLiteral("arial"));
    for (const char* Name : {"Times New Roman", "Courier New", "Tahoma", "Marlett", "Wingdings", "DejaVu Sans"})
        EXPECT_TRUE(TGPFontFamily(QString::fromLatin1(Name)).IsAvailable()) << Name;

    TGPFontFamily Missing(QStringLiteral("Keine Schrift"));
    EXPECT_FALSE(Missing.IsAvailable());
    EXPECT_EQ(Missing.GetLastStatus(), FontFamilyNotFound);
    EXPECT_EQ(Missing.GetEmHeight(FontStyleRegular), 0);
    QString Name;
    EXPECT_EQ(Missing.GetFamilyName(Name), InvalidParameter);

    ASSERT_TRUE(TGPFontFamily::GenericSansSerif()->IsAvailable());
    ASSERT_TRUE(TGPFontFamily::GenericSerif()->IsAvailable());
    ASSERT_TRUE(TGPFontFamily::GenericMonospace()->IsAvailable());
    // A font of a missing family falls back to the generic sans-serif family.
    TGPFont Fallback(QStringLiteral("Keine Schrift"), 10);
    EXPECT_TRUE(Fallback.IsAvailable());
}

TEST(FontFamily, StyleAvailability)
{
    TGPFontFamily Sans(QStringLiteral("Liberation Sans"));
    for (int32_t Style : {FontStyleRegular, FontStyleBold, FontStyleItalic, FontStyleBoldItalic})
        EXPECT_TRUE(Sans.IsStyleAvailable(Style)) << Style;
    // Marlett has a regular face only.
    TGPFontFamily Marlett(QStringLiteral("Marlett"));
    // Without the family, the two refusals below would say nothing about its faces.
    ASSERT_TRUE(Marlett.IsAvailable());
    EXPECT_TRUE(Marlett.IsStyleAvailable(FontStyleRegular));
    EXPECT_FALSE(Marlett.IsStyleAvailable(FontStyleBold));
    EXPECT_FALSE(Marlett.IsStyleAvailable(FontStyleItalic));
}

// A face asked for again, by the same name or another spelling, in turn with other faces and
// styles, is the face found the first time; each style its own.
TEST(FontFamily, FacesAskedForAgainAreTheFirstOnes)
{
    const QString sans = QStringLiteral("Liberation Sans"), serif = QStringLiteral("Liberation Serif");
    const TFontFace* regular = FindFontFace(sans, FontStyleRegular);
    const TFontFace* bold = FindFontFace(sans, FontStyleBold);
    const TFontFace* other = FindFontFace(serif, FontStyleRegular);
    // Were this null, the lookups below could match by comparing null with null.
    ASSERT_NE(regular, nullptr);
    EXPECT_NE(regular, bold);
    EXPECT_NE(regular, other);
    // The requests alternate between faces, so remembering just the latest one would not be enough
    // to pass.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FindFontFace(sans, FontStyleRegular), regular) << k;
        // Underline does not select a face: the regular one serves.
        EXPECT_EQ(FindFontFace(sans, FontStyleRegular | FontStyleUnderline), regular) << k;
        EXPECT_EQ(FindFontFace(QStringLiteral("LIBERATION sans"), FontStyleRegular), regular) << k;
        EXPECT_EQ(FindFontFace(sans, FontStyleBold), bold) << k;
        EXPECT_EQ(FindFontFace(serif, FontStyleRegular), other) << k;
    }
}

TEST(FontFont, SizeUnitsAndHeight)
{
    TGPFontFamily Sans(QStringLiteral("Arial"));
    TGPFont Font(&Sans, 12, FontStyleBold | FontStyleUnderline, UnitPoint);
    ASSERT_TRUE(Font.IsAvailable());
    EXPECT_EQ(Font.GetSize(), 12.0f);
    EXPECT_EQ(Font.GetUnit(), UnitPoint);
    EXPECT_EQ(Font.GetStyle(), FontStyleBold | FontStyleUnderline);
    TGPFontFamily Got;
    ASSERT_EQ(Font.GetFamily(&Got), Ok);
    EXPECT_EQ(Got.GetFamilyName(), QStringLiteral("Arial"));

    // Line spacing 2355 / 2048 em: 12 pt at 96 dpi is 16 px of em.
    EXPECT_NEAR(Font.GetHeight(96.0f), 16.0 * 2355 / 2048, 1e-3);
    TGPBitmap Surface(10, 10);
    TGPGraphics G(&Surface);
    EXPECT_NEAR(Font.GetHeight(&G), 16.0 * 2355 / 2048, 1e-3);
    G.SetPageUnit(UnitMillimeter);
    // 12 pt is 12 / 72 inch, or 4.233 mm of em, which gives a height of about 4.868 page units.
    EXPECT_NEAR(Font.GetHeight(&G), 12 * 25.4 / 72 * 2355 / 2048, 1e-3);
    G.SetPageScale(2);
    // At scale 2 a page unit covers 2 mm, so the same height counts half as many units, about
    // 2.434.
    EXPECT_NEAR(Font.GetHeight(&G), 12 * 25.4 / 72 * 2355 / 2048 / 2, 1e-3);
    // A pixel font on a millimetre page: 96 px is an inch.
    TGPFont Pixels(&Sans, 96, FontStyleRegular, UnitPixel);
    G.SetPageScale(1);
    EXPECT_NEAR(Pixels.GetHeight(&G), 25.4 * 2355 / 2048, 1e-3);

    // The logical font: negative em height in device pixels, weight and style bits, character set.
    LOGFONTW Lf;
    ASSERT_EQ(Font.GetLogFontW(&G, &Lf), Ok);
    // The page is still in millimetres, yet the result is in device pixels: 12 / 72 * 96 = 16,
    // negative to mean em height rather than cell height.
    EXPECT_EQ(Lf.lfHeight, -16);
    EXPECT_EQ(Lf.lfWeight, 700);
    EXPECT_EQ(Lf.lfUnderline, 1);
    EXPECT_EQ(Lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(FaceNameOf(Lf), QStringLiteral("Arial"));
    TGPFont Dings(QStringLiteral("Wingdings"), 10);
    ASSERT_EQ(Dings.GetLogFontW(&G, &Lf), Ok);
    EXPECT_EQ(Lf.lfCharSet, SYMBOL_CHARSET);
    // Bad sizes and units are refused.
    EXPECT_FALSE(TGPFont(&Sans, 0).IsAvailable());
    EXPECT_FALSE(TGPFont(&Sans, 10, 0, UnitDisplay).IsAvailable());
    // The cast selects the constructor that takes a family pointer. A null family is refused,
    // whereas a missing family given by name falls back to another.
    EXPECT_FALSE(TGPFont(static_cast<const TGPFontFamily*>(nullptr), 10).IsAvailable());
}

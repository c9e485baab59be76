/*
 * Checks how a font description is combined with its parent's, copied, stored and exchanged with a
 * platform font. Flags say which of name, size, style and colour a font sets for itself; the
 * remaining properties come from the parent. The flags travel with a copy or a stored record, so
 * the cases look at them as well as at the values. Streams are written in a scope of their own and
 * rewound before they are read.
 */
#include "foundation/styles/FontInfo.h"

#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/DataComboBox.h"

#include <gtest/gtest.h>

namespace {

// The smallest font with the platform font's accessors.
struct TPlainFont {
    QString FName;
    // Whole numbers only, so a fractional size has to be rounded on its way here.
    int32_t FSize = 0;
    TFontStyles FStyle;
    // Red is in the low byte and there is no alpha, unlike the ARGB colours of TFontInfo.
    uint32_t FColor = 0;
    QString Name() const { return FName; }
    void SetName(const QString& V) { FName = V; }
    int32_t Size() const { return FSize; }
    void SetSize(int32_t V) { FSize = V; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles V) { FStyle = V; }
    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t V) { FColor = V; }
};

} // namespace

TEST(FontInfo, EffectiveFontTakesOnlyTheCurrentsOwnProperties)
{
    TFontInfo parent("Liberation Serif", 14, 0xFF112233);
    parent.SetStyle(fsBold);
    parent.SetUseSize(true);
    TFontInfo current("Liberation Sans", 8, 0xFFFF0000);
    current.SetStyle(fsItalic);

    // None of the current font's flags is set, so its name, size, style and colour are all passed
    // over, although they have values.
    TFontInfo plain(&current, &parent);
    EXPECT_EQ(plain.Name(), "Liberation Serif");
    EXPECT_FLOAT_EQ(plain.Size(), 14);
    EXPECT_EQ(plain.Style(), TFontStyles(fsBold));
    EXPECT_EQ(plain.Color(), 0xFF112233u);
    EXPECT_TRUE(plain.UseSize()); // the parent's flags

    current.SetUseColor(true);
    TFontInfo coloured(&current, &parent);
    EXPECT_EQ(coloured.Name(), "Liberation Serif");
    EXPECT_EQ(coloured.Color(), 0xFFFF0000u);

    current.SetUseName(true);
    current.SetUseStyle(true);
    TFontInfo changed;
    // Change combines the two in an existing object just as the constructor does. The size is
    // still 14, since the current font's size flag was never set.
    changed.Change(&current, &parent);
    EXPECT_EQ(changed.Name(), "Liberation Sans");
    EXPECT_EQ(changed.Style(), TFontStyles(fsItalic));
    EXPECT_FLOAT_EQ(changed.Size(), 14);

    // The colour 0xFFFF0000 is still stored in the current font, but with the flag off the
    // parent's is the one that counts.
    current.SetUseColor(false);
    EXPECT_EQ(current.CurrentColor(&parent), 0xFF112233u);
}

TEST(FontInfo, AssignCopiesFlagsOnlyFromAFontDescription)
{
    TFontInfo flagged;
    flagged.SetUseName(true);
    flagged.SetUseColor(true);
    TFontInfo target;
    target.Assign(&flagged);
    EXPECT_TRUE(target.UseName());
    EXPECT_TRUE(target.UseColor());
    EXPECT_FALSE(target.UseSize());

    TGPFontInfo plain("Liberation Sans", 12, 0xFF000000);
    // A plain font has no flags to copy, so the old ones must be cleared; left standing, they
    // would present the copied values as the font's own.
    target.Assign(&plain);
    EXPECT_FALSE(target.UseName() || target.UseSize() || target.UseStyle() || target.UseColor());
    EXPECT_FLOAT_EQ(target.Size(), 12);

    target.SetUseStyle(true);
    target.SetDefault();
    EXPECT_FALSE(target.UseStyle());
    EXPECT_FLOAT_EQ(target.Size(), 10);
}

TEST(FontInfo, RecordsOfBothFormsAndNoUnderline)
{
    {
        TMemoryStream ms;
        {
            TWriter w(&ms, 64);
            w.WriteString("Arial");
            w.WriteInteger(12);
            // These two are the style bits of the older form; the first one set alone reads back
            // as bold.
            w.WriteBoolean(true);
            w.WriteBoolean(false);
            // Red in the low byte: 255 becomes 0xFFFF0000, with full alpha, as this form stores
            // none.
            w.WriteInteger(255);
            // The four flags; the third belongs to the style.
            for (int i = 0; i < 4; ++i)
                w.WriteBoolean(i == 2);
        }
        ms.SetPosition(0);
        TReader r(&ms, 64);
        // The older form cannot be told from its bytes, so the version has to be set before Read.
        r.SetVersion(12, 12);
        TFontInfo f;
        f.Read(&r);
        EXPECT_FLOAT_EQ(f.Size(), 12);
        EXPECT_EQ(f.Color(), 0xFFFF0000u);
        EXPECT_EQ(f.Style(), TFontStyles(fsBold));
        EXPECT_TRUE(f.UseStyle());
        EXPECT_FALSE(f.UseName());
    }
    TFontInfo f("Liberation Mono", 9.5f, 0x80FF8000);
    // Underline goes in but is not expected back: only italic survives the record. The half point
    // and the alpha of 0x80 do survive.
    f.SetStyle(fsItalic | fsUnderline);
    f.SetUseSize(true);
    TMemoryStream ms;
    {
        TWriter w(&ms, 64);
        f.Write(&w);
    }
    ms.SetPosition(0);
    TReader r(&ms, 64);
    TFontInfo back;
    back.Read(&r);
    EXPECT_EQ(back.Name(), "Liberation Mono");
    EXPECT_FLOAT_EQ(back.Size(), 9.5f);
    EXPECT_EQ(back.Color(), 0x80FF8000u);
    EXPECT_EQ(back.Style(), TFontStyles(fsItalic));
    EXPECT_TRUE(back.UseSize());
    // Read must take exactly what Write produced, or whatever follows in a stream would be read
    // from the wrong place.
    EXPECT_EQ(r.BytesLeft(), 0);
}

TEST(FontInfo, StyleBoxSelection)
{
    TDataComboBox box;
    TFontStyles styles = fsBold;
    // An empty box has no selected entry, so the bold passed in is replaced by no style at all.
    TFontInfo::GetStyles(&box, styles);
    EXPECT_EQ(styles, TFontStyles());

    // A family without bold italic: the bold entry stays selected.
    box.AddData("Standard", 0);
    box.AddData("Fett", 1);
    box.AddData("Kursiv", 2);
    // An entry's data holds the style bits: 1 is bold, 2 is italic. Bold italic would be 3, which
    // is absent. The result is false as long as a fitting entry was found, even a partial one, and
    // true when entry 0 had to stand in.
    EXPECT_FALSE(TFontInfo::SetStyles(&box, fsBold | fsItalic));
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_TRUE(!TFontInfo::SetStyles(&box, fsItalic) && box.ItemIndex() == 2);
    TFontInfo::GetStyles(&box, styles);
    EXPECT_EQ(styles, TFontStyles(fsItalic));

    // Nothing fits: entry 0 is taken.
    TDataComboBox regularOnly;
    regularOnly.AddData("Kursiv", 2);
    EXPECT_TRUE(TFontInfo::SetStyles(&regularOnly, fsBold));
    EXPECT_EQ(regularOnly.ItemIndex(), 0);
}

TEST(FontInfo, PlatformFontSizeRoundsHalvesToEven)
{
    TPlainFont font;
    // Both halves are exact in a float, so they are real ties: 10.5 goes down to 10 and 11.5 up to
    // 12. Adding a half and cutting off would give 11 for the first.
    for (const auto& [size, whole] : {std::pair{10.5f, 10}, std::pair{11.5f, 12}, std::pair{9.4f, 9}}) {
        TFontInfo f("Liberation Sans", size, 0x80FF0000);
        f.UpdateFont(&font);
        EXPECT_EQ(font.Size(), whole) << size;
    }
    // The alpha of 0x80 is dropped and red moves from the third byte to the lowest.
    EXPECT_EQ(font.Color(), 0x0000FFu);

    font.SetSize(14);
    font.SetColor(0x00FF00);
    TFontInfo f;
    // The way back adds full alpha, as the platform colour has none to offer.
    f.Update(&font);
    EXPECT_FLOAT_EQ(f.Size(), 14);
    EXPECT_EQ(f.Color(), 0xFF00FF00u);
}

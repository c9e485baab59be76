// The font lists of the dialogs as a person reads them: each family once, and a field whose font is not
// installed shows that font's name with the family drawn in its place, and that family's styles.
#include "fields/nutrition/FeldNWKTabelle.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/FontFamilies.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/DataComboBox.h"
#include "ui/properties/dialogs/RichEditFontDlg.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/nutrition/NWKTabFrames.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

TEST(FontLists, EachFamilyIsListedOnceWithoutItsFoundry)
{
    const TStringList* namen = TrueTypeFontList();
    QStringList gesehen;
    for (int32_t i = 0; i < namen->Count(); ++i) {
        const QString name = namen->Get(i);
        EXPECT_FALSE(name.contains(u'[')) << name.toStdString();
        EXPECT_FALSE(gesehen.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        gesehen << name;
    }
    // fonts-urw-base35 installs C059 twice, as Type 1 and as OpenType font of two foundries.
    ASSERT_TRUE(gesehen.contains(QStringLiteral("C059")));
    TStringList styles;
    FillFontStyleNames(QStringLiteral("C059"), &styles);
    EXPECT_GE(styles.Count(), 4) << "the family's styles are found under its plain name";
    EXPECT_EQ(FamilyWithoutFoundry(QStringLiteral("C059 [urw]")), QStringLiteral("C059"));
    EXPECT_EQ(FamilyWithoutFoundry(QStringLiteral("Liberation Sans")), QStringLiteral("Liberation Sans"));
}

TEST(FontLists, AFontNotInstalledShowsItsNameAndTheFamilyDrawnInstead)
{
    ASSERT_TRUE(QFontDatabase::styles(QStringLiteral("Arial")).isEmpty()) << "Arial itself is not installed here";
    EXPECT_EQ(DrawnFamilyName(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));

    TFontInfo arial(QStringLiteral("Arial"), 12, 0xFF000000);
    TFontInfo bereich(QStringLiteral("Liberation Serif"), 12, 0xFF000000);
    TFraSchrift fra;
    fra.SetInfos(&arial, &bereich, false, QString(), QString());
    EXPECT_EQ(fra.CBFontName->currentIndex(), -1);
    EXPECT_EQ(fra.CBFontName->placeholderText(), QStringLiteral("Arial → Liberation Sans"));
    EXPECT_TRUE(fra.CBFontName->toolTip().contains(QStringLiteral("nicht installiert")));
    EXPECT_GT(fra.CBFontStyle->count(), 1) << "the styles of the family drawn";
    fra.SetInfos(&bereich, &arial, false, QString(), QString());
    EXPECT_EQ(fra.CBFontName->Text(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(fra.CBFontName->placeholderText().isEmpty());
    EXPECT_TRUE(fra.CBFontName->toolTip().isEmpty());

    // The nutrition table's heading: a ticked style box lists the styles of the family drawn.
    TFeldNWKTabelle tabelle(nullptr, nullptr, 0, 0);
    tabelle.TitelFont->SetName(QStringLiteral("Arial"));
    TFraNWKTabTitel titel;
    titel.SetInfos(&tabelle);
    EXPECT_GT(titel.CoBSchriftStyle->count(), 1);
    EXPECT_EQ(titel.CoBSchriftArt->placeholderText(), QStringLiteral("Arial → Liberation Sans"));

    // The rich text's font dialog offers the styles of the family drawn for a name not installed.
    EXPECT_GE(TDlgRichEditFont::FontStyles(QStringLiteral("Arial")).size(), 4u);
}

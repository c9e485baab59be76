// The font lists of the dialogs as a person reads them: each family once, and a field whose font is not
// installed shows that font's name with the family drawn in its place, and that family's styles.
#include "fields/nutrition/FeldNWKTabelle.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/FontFamilies.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/dialogs/FontFamilyList.h"
#include "ui/properties/dialogs/RichEditFontDlg.h"
#include "foundation/styles/FontNameBox.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/nutrition/NWKTabFrames.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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

namespace {

// The pixels of the text a combo box shows in its field: how many are far darker than the field's
// background, and the box round them.
QRect TextInk(QComboBox* Box, int* Count)
{
    const QImage shot = Box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!qEnvironmentVariable("TAGORA_DIALOG_SHOTS").isEmpty())
        shot.save(qEnvironmentVariable("TAGORA_DIALOG_SHOTS") + QStringLiteral("/fontbox-") + Box->objectName() + QStringLiteral(".png"));
    QStyleOptionComboBox opt;
    opt.initFrom(Box);
    opt.editable = Box->isEditable();
    QRect field = Box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, Box);
    field &= shot.rect();
    const int background = qGray(shot.pixel(field.left() + 1, field.top() + 1));
    QRect ink;
    *Count = 0;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
            if (background - qGray(shot.pixel(x, y)) > 48) {
                ink |= QRect(x, y, 1, 1);
                ++*Count;
            }
    return ink;
}

} // namespace

// A field whose font is not installed shows that font and the one drawn in its place in the font box
// of every font frame, as pixels in the box: the text ink spans about the width the note takes.
TEST(FontLists, TheFontBoxShowsAFontNotInstalled)
{
    TFontInfo arial(QStringLiteral("Arial"), 12, 0xFF000000);
    TFontInfo bereich(QStringLiteral("Liberation Serif"), 12, 0xFF000000);
    TFraSchrift fra;
    fra.SetInfos(&arial, &bereich, false, QString(), QString());
    fra.resize(fra.sizeHint().expandedTo(QSize(420, 200)));
    fra.show();
    TFeldNWKTabelle tabelle(nullptr, nullptr, 0, 0);
    tabelle.TitelFont->SetName(QStringLiteral("Arial"));
    TFraNWKTabTitel titel;
    titel.SetInfos(&tabelle);
    titel.resize(titel.sizeHint().expandedTo(QSize(420, 300)));
    titel.show();
    const QString note = QStringLiteral("Arial → Liberation Sans");
    for (QComboBox* box : {static_cast<QComboBox*>(fra.CBFontName), static_cast<QComboBox*>(titel.CoBSchriftArt)}) {
        ASSERT_EQ(box->currentIndex(), -1);
        int count = 0;
        const QRect ink = TextInk(box, &count);
        EXPECT_GT(count, 40) << box->objectName().toStdString() << ": the font box is blank";
        const int wide = std::min(box->fontMetrics().horizontalAdvance(note), box->width() - 30);
        EXPECT_GE(ink.width(), wide * 7 / 10) << box->objectName().toStdString();
    }
}

// The font chooser and the character picker paint their entries themselves: a layout's font that is
// not installed shows the family drawn in its place, so its entry reaches further than the plain name
// of that family would.
TEST(FontLists, AChooserEntryOfAFontNotInstalledNamesTheFamilyDrawn)
{
    ASSERT_FALSE(FontSubstituteHint(QStringLiteral("Arial")).isEmpty()) << "Arial itself is not installed here";
    const auto inkRight = [](const QString& Name, int32_t Kind) {
        QImage picture(600, 24, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter canvas(&picture);
        canvas.setPen(Qt::black);
        canvas.setBrush(Qt::white);
        DrawFontListItem(canvas, picture.rect(), Name, Kind, TFontItemMode::Chooser);
        canvas.end();
        int right = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 22; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    right = std::max(right, x);
        return right;
    };
    const int arial = inkRight(QStringLiteral("Arial"), FontFamilyKind(QStringLiteral("Arial")));
    const QString drawn = DrawnFamilyName(QStringLiteral("Arial"));
    const int family = inkRight(drawn, FontFamilyKind(drawn));
    EXPECT_GT(arial, family) << "the entry shows \"Arial\" alone";
}

// Every font list names the styles in German, whatever the font's files call them ("Regular", "Book",
// "Oblique"), each choice of bold and italic once.
TEST(FontLists, StylesAreNamedInGerman)
{
    const QStringList german = {QStringLiteral("Standard"), QStringLiteral("Fett"), QStringLiteral("Kursiv"),
                                QStringLiteral("Fett Kursiv")};
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "C059", "Arial"}) {
        TStringList names;
        FillFontStyleNames(DrawnFamilyName(QString::fromLatin1(family)), &names);
        ASSERT_GT(names.Count(), 0) << family;
        for (int32_t i = 0; i < names.Count(); ++i) {
            EXPECT_TRUE(german.contains(names.Get(i))) << family << ": " << names.Get(i).toStdString();
            EXPECT_EQ(names.IndexOf(names.Get(i)), i) << family << ": twice";
        }
        for (const auto& [name, code] : TDlgRichEditFont::FontStyles(QString::fromLatin1(family)))
            EXPECT_TRUE(german.contains(name)) << family << " (rich text dialog): " << name.toStdString();
    }
    EXPECT_EQ(FontStyleCaption(3), QStringLiteral("Fett Kursiv"));
}

// The rich text's font dialog draws each family's name in its own face, but a symbol font's name in
// the list's face: the row of D050000L shows as wide as its name in letters, not as a row of dingbats.
TEST(FontLists, ASymbolFontIsNamedInLetters)
{
    const QString symbol = QStringLiteral("D050000L");
    ASSERT_TRUE(IsSymbolFamily(symbol));
    EXPECT_FALSE(IsSymbolFamily(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(IsSymbolFamily(QStringLiteral("Liberation Sans")));

    TMyRichEdit edit;
    edit.setPlainText(QStringLiteral("Mengentext"));
    edit.selectAll();
    TDlgRichEditFont dlg;
    dlg.Prepare(edit.SelAttributes(), edit.SelText(), {QStringLiteral("Liberation Sans"), symbol});
    dlg.show();
    const auto found = dlg.LBArt->findItems(symbol, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const QRect row = dlg.LBArt->visualItemRect(found.first());
    const QImage shot = dlg.LBArt->viewport()->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
    QRect ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    QFont letters = dlg.LBArt->font(), dingbats(symbol);
    letters.setPixelSize(13);
    dingbats.setPixelSize(13);
    const int inLetters = QFontMetrics(letters).boundingRect(symbol).width();
    const int inDingbats = QFontMetrics(dingbats).boundingRect(symbol).width();
    ASSERT_GT(std::abs(inLetters - inDingbats), 8) << "the two faces tell apart by width";
    EXPECT_LE(std::abs(ink.width() - inLetters), 3) << "ink " << ink.width() << " px, in letters " << inLetters
                                                     << " px, in dingbats " << inDingbats << " px";
}

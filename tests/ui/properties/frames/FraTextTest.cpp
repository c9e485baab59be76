/*
 * Checks the text frame together with the font frame while both edit one field. Typed text reaches
 * the field at once, but its report waits for a timer tick; a style button of the text frame
 * changes the field's font and also updates the choice shown in the font frame. The fixture builds
 * the field and shows both frames in one window. Each test first puts the field into its starting
 * state and then calls Binden, which loads the frames from it.
 */
#include "ui/properties/frames/FraText.h"

#include "../../controls/MouseSupport.h"

#include "workspace/TestSeitenLayout.h"
#include "workspace/dialogs/DialogTestSupport.h"
#include "fields/text/FeldText.h"
#include "foundation/styles/FontInfo.h"
#include "platform/vcl/Timer.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct FraTextTest : ::testing::Test {
    TSeitenLayout layout{1};
    std::unique_ptr<TFeldText> feld;
    QWidget fenster;
    // The window owns both frames. It is declared after the field and the layout, so it is
    // destroyed first and the frames go before the objects they point to.
    TFraText* fra = new TFraText(&fenster);
    TFraSchrift* schrift = new TFraSchrift(&fenster);
    int berichte = 0;
    void SetUp() override
    {
        feld = std::make_unique<TFeldText>(layout.GetBereich(0, 0, 0), nullptr, 0, 0);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        fra->OnChange = [this](TObject*) { ++berichte; };
        auto* spalte = new QVBoxLayout(&fenster);
        spalte->addWidget(fra);
        spalte->addWidget(schrift);
        ShowActive(&fenster);
    }
    void Binden()
    {
        fra->SetInfos(feld.get(), schrift, nullptr,
                      QStringLiteral("Geben Sie hier den Text ein,\rder innerhalb der Form erscheinen soll."));
        schrift->SetInfos(feld->DefinedFontInfo(), feld->CalcParentFontInfo(), feld->UseParentFont(), QString(),
                          QString());
    }
};

TEST_F(FraTextTest, FiveKeysStoreFiveTimesAndReportOnce)
{
    Binden();
    // The prompt was passed with a carriage return and comes back with a line feed.
    EXPECT_EQ(fra->MmText->Prompt(), QStringLiteral("Geben Sie hier den Text ein,\nder innerhalb der Form erscheinen soll."));
    fra->MmText->setFocus();
    TypeText(fra->MmText, QStringLiteral("Äpfel"));
    EXPECT_EQ(feld->Text(), QStringLiteral("Äpfel"));
    EXPECT_EQ(berichte, 0);
    // The tick is raised by hand, so the test need not wait; the five stored keys end in a single
    // report.
    fra->Timer1->Tick();
    EXPECT_EQ(berichte, 1);
    // Ctrl and minus put ¦ into the field's text, while a plain minus stays a minus.
    SendKey(fra->MmText, Qt::Key_Minus, Qt::ControlModifier, QStringLiteral("-"));
    TypeText(fra->MmText, QStringLiteral("-"));
    EXPECT_EQ(feld->Text(), QStringLiteral("Äpfel¦-"));
}

TEST_F(FraTextTest, BoldOnARegionFontSwitchesToTheOwnFont)
{
    ASSERT_TRUE(feld->UseParentFont());
    Binden();
    EXPECT_TRUE(schrift->AktUseParentFont());
    // The bold button belongs to the text frame, yet the font frame must follow: its own-font
    // choice becomes checked, and the whole switch is reported once.
    MouseClick(fra->PnSchrift->BtnFSFett);
    EXPECT_FALSE(feld->UseParentFont());
    EXPECT_TRUE(feld->DefinedFontInfo()->IsBold());
    EXPECT_FALSE(schrift->AktUseParentFont());
    EXPECT_TRUE(schrift->RBFontDefined->isChecked());
    EXPECT_EQ(berichte, 1);
}

TEST_F(FraTextTest, WithoutABoldFacePlainLeavesBoldAlone)
{
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Wingdings"));
    feld->DefinedFontInfo()->SetBold(true);
    feld->DefinedFontInfo()->SetItalic(true);
    Binden();
    // The case depends on a font without a bold face, so the test stops here if one is found.
    ASSERT_FALSE(feld->DefinedFontInfo()->HasBold());
    EXPECT_FALSE(fra->PnSchrift->BtnFSFett->isEnabled());
    // Plain clears italic but leaves bold set, as the bold button is disabled for this font and
    // could not bring it back.
    MouseClick(fra->PnSchrift->BtnFSNormal);
    EXPECT_TRUE(feld->DefinedFontInfo()->IsBold());
    EXPECT_FALSE(feld->DefinedFontInfo()->IsItalic());
}

} // namespace

// The text effects frame: what a new effect setting shows, the enabling of each page's choice, the
// units the inputs write, and the two colour lists (length, count button, reordering by dragging).
#include "ui/properties/frames/FraSchriftEffekte.h"

#include "ui/properties/frames/EffektFarbListe.h"

#include "../../controls/edits/EditTestSupport.h"

#include "text/effects/SchriftInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

struct FraSchriftEffekteTest : ::testing::Test {
    TSchriftInfo info;
    TFraSchriftEffekte frame;
    int32_t reports = 0;

    void SetUp() override
    {
        frame.OnChange = [this](TObject*) { ++reports; };
        frame.SetInfos(&info);
        frame.resize(700, 600);
    }
};

// Types over the input's whole text and leaves it with Tab, as a user does (the frame is shown).
void Tippe(TCustomInput* Input, const QString& Text)
{
    ShowActive(Input->window());
    Input->SetFocus();
    Input->SelectAll();
    TypeText(Input->Edit(), Text);
    SendKey(Input->Edit(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void Maus(QWidget* W, QEvent::Type Type, int32_t X)
{
    const QPoint pos(X, W->height() / 2);
    QMouseEvent e(Type, pos, W->mapToGlobal(pos), Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &e);
}

TEST_F(FraSchriftEffekteTest, NewSettingsShowTheirWidthsInMillimetresAndLoadingReportsNothing)
{
    EXPECT_EQ(frame.FIGluehen->Text(), QStringLiteral("1,0"));
    EXPECT_EQ(frame.FIExtruiert->Text(), QStringLiteral("0,4"));
    EXPECT_EQ(frame.FISchatten->Text(), QStringLiteral("0,2"));
    EXPECT_TRUE(frame.RBOhneEffekt->isChecked());
    EXPECT_TRUE(frame.RBSchriftfarbe->isChecked());
    EXPECT_EQ(frame.FIHGGluehen->Value(), 50);
    EXPECT_EQ(frame.CBHGPolygonForm->Data(), sfRoundLabel);
    // A new effect has a hard edge; the frame shows the model's value and leaves it as it is.
    EXPECT_TRUE(frame.CBHarterRand->Checked());
    EXPECT_FALSE(info.WeicherEffekt());
    EXPECT_EQ(frame.MULColors->Columns(), 4);
    EXPECT_EQ(frame.MFFColors->Columns(), 6);
    EXPECT_EQ(reports, 0);

    // Millimetres are stored in tenths, percent as fractions.
    frame.RBSchatten->click();
    Tippe(frame.FISchatten, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(info.BreiteSchatten(), 25);
    frame.PCSchriftEffekte->SetActivePage(frame.TSHintergrund);
    frame.RBHGPolygon->click();
    Tippe(frame.FIHGPolyVerlauf, QStringLiteral("30"));
    EXPECT_FLOAT_EQ(info.SmoothHGPolygon(), 0.3f);
}

TEST_F(FraSchriftEffekteTest, EachChoiceEnablesItsOwnSettings)
{
    struct Case {
        TMyRadioButton* Button;
        TTextEffekt Effekt;
        TKalPanel* Panel;
        bool Weitere;
    };
    for (const Case& c : {Case{frame.RBSchatten, teSchatten, frame.PnSchatten, true},
                          Case{frame.RBGravur, teGravur, frame.PnRelief, true},
                          Case{frame.RBRelief, teRelief, frame.PnRelief, true},
                          Case{frame.RBExtruiert, teExtruiert, frame.PnExtruiert, true},
                          Case{frame.RBGluehen, teGluehen, frame.PnGluehen, false}}) {
        const int32_t vorher = reports;
        c.Button->click();
        EXPECT_EQ(info.TextEffekt(), c.Effekt);
        EXPECT_EQ(reports, vorher + 1);
        for (TKalPanel* p : {frame.PnSchatten, frame.PnRelief, frame.PnExtruiert, frame.PnGluehen})
            EXPECT_EQ(p->Enabled(), p == c.Panel) << int(c.Effekt);
        EXPECT_EQ(frame.GBEffekte->Enabled(), c.Weitere) << int(c.Effekt);
    }

    // The multicoloured outline keeps the outer line's width but takes its colours from the list.
    frame.RBMehrfLinie->click();
    EXPECT_EQ(info.TextOutline(), toMultiColor);
    EXPECT_TRUE(frame.FIBreiteUL1->isEnabled());
    EXPECT_FALSE(frame.CBFarbeUl1->Enabled());
    EXPECT_TRUE(frame.PnMehrfLinie->Enabled());
    frame.RBDoppelLinie->click();
    EXPECT_TRUE(frame.CBFarbeUl1->Enabled());
    EXPECT_TRUE(frame.PnLinie2->Enabled());
    EXPECT_FALSE(frame.PnMehrfLinie->Enabled());
    EXPECT_FALSE(frame.MULColors->BtnColorDelete->isEnabled()) << "its panel is off";

    // The fill chosen, its button opens the fill dialog.
    frame.RBFuellung->click();
    EXPECT_TRUE(frame.PnTextFuelllung->Enabled());
    EXPECT_TRUE(frame.BtnFuellung->isEnabled());
}

TEST_F(FraSchriftEffekteTest, ColourBoxesAndTheFillDialogWriteOnlyWhenConfirmed)
{
    bool ok = false;
    frame.AskColor = [&ok](uint32_t& color, uint8_t& alpha) {
        color = 0x0000FF; // red as TColor
        alpha = 200;
        return ok;
    };
    frame.CBSchatten->BtnClick();
    EXPECT_EQ(info.FarbeSchatten(), 0x80000000u) << "cancelled";
    EXPECT_EQ(reports, 0);
    ok = true;
    frame.CBSchatten->BtnClick();
    EXPECT_EQ(info.FarbeSchatten(), 0xC8FF0000u);
    EXPECT_EQ(reports, 1);

    int32_t geoeffnet = 0;
    const auto programm = TFraSchriftEffekte::FuellungDialog();
    ASSERT_TRUE(programm) << "the fill button opens the program's fill dialog";
    TFraSchriftEffekte::FuellungDialog() = [&geoeffnet](TFillInfo*) { return ++geoeffnet == 2; };
    frame.RBFuellung->click();
    EXPECT_TRUE(frame.BtnFuellung->isEnabled());
    reports = 0;
    frame.BtnFuellung->click();
    EXPECT_EQ(reports, 0) << "cancelled";
    frame.BtnFuellung->click();
    EXPECT_EQ(reports, 1);
    TFraSchriftEffekte::FuellungDialog() = programm;
}

TEST_F(FraSchriftEffekteTest, CountButtonMatchesTheCharactersAndKeepsTheColoursThere)
{
    TEffektFarbListe* liste = frame.MULColors;
    const TGPColors anfang = info.MehrfarbenUL();
    struct Case {
        int32_t Zeichen;
        size_t Farben;
    };
    // Seven characters append three random opaque colours; two keep the first two; none keep one.
    for (const Case& c : {Case{7, 7}, Case{2, 2}, Case{0, 1}}) {
        frame.OnGetCharCount = [&c](TObject*) { return c.Zeichen; };
        info.SetMehrfarbenUL(anfang);
        frame.SetInfos(&info);
        liste->AnzahlClick();
        const TGPColors& jetzt = info.MehrfarbenUL();
        ASSERT_EQ(jetzt.size(), c.Farben) << c.Zeichen;
        for (size_t i = 0; i < std::min(jetzt.size(), anfang.size()); ++i)
            EXPECT_EQ(jetzt[i], anfang[i]);
        for (size_t i = anfang.size(); i < jetzt.size(); ++i)
            EXPECT_EQ(jetzt[i] >> 24, 0xFFu);
        EXPECT_EQ(liste->Columns(), int32_t(c.Farben));
    }
    EXPECT_FALSE(liste->BtnColorDelete->isEnabled()) << "one colour left";

    // Appending asks for the colour and makes the new last column current.
    frame.RBMehrfLinie->click();
    frame.AskColor = [](uint32_t& color, uint8_t& alpha) {
        color = 0xFF0000; // blue as TColor
        alpha = 255;
        return true;
    };
    liste->AppendClick();
    EXPECT_EQ(info.MehrfarbenUL().back(), 0xFF0000FFu);
    EXPECT_EQ(liste->Col(), 1);
    EXPECT_TRUE(liste->BtnColorDelete->isEnabled());

    // The range only steers later colours: no report.
    reports = 0;
    liste->CBColorRange->setCurrentIndex(5);
    liste->CBColorRange->OnSelect(liste->CBColorRange);
    EXPECT_EQ(info.MULFarbenBereich(), rcrVeryDark);
    EXPECT_EQ(reports, 0);
}

TEST_F(FraSchriftEffekteTest, DraggingTheThirdColourOntoTheFirstMovesItThere)
{
    frame.RBMehrfarbig->click();
    frame.show();
    TEffektFarbListe* liste = frame.MFFColors;
    const TGPColors anfang = info.Mehrfarben();
    QWidget* grid = liste->Grid();
    const int32_t w = TEffektFarbListe::CellWidth;
    Maus(grid, QEvent::MouseButtonPress, 2 * w + w / 2);
    EXPECT_EQ(liste->Col(), 2);
    EXPECT_EQ(liste->CBCurrentColor->GetGPColor(), anfang[2]);
    reports = 0;
    Maus(grid, QEvent::MouseMove, w);
    Maus(grid, QEvent::MouseButtonRelease, w / 2);
    const TGPColors erwartet{anfang[2], anfang[0], anfang[1], anfang[3], anfang[4], anfang[5]};
    EXPECT_EQ(info.Mehrfarben(), erwartet);
    EXPECT_EQ(liste->Col(), 0);
    EXPECT_EQ(reports, 1);

    // A release beyond the last cell moves nothing.
    Maus(grid, QEvent::MouseButtonPress, w / 2);
    Maus(grid, QEvent::MouseButtonRelease, 40 * w);
    EXPECT_EQ(info.Mehrfarben(), erwartet);
}

} // namespace

/*
 * These tests cover the frame that shows and edits a field's place, size and rotation, along with
 * the two functions that convert a place between anchors. The fixture binds a real field on a
 * one-page layout to the frame and counts its three kinds of report. Changes made directly on the
 * field show only after Update. Field values are in tenths of a millimetre and the inputs show
 * millimetres.
 */
#include "ui/properties/frames/FraLageGroesse.h"

#include "common/UnitLabel.h"
#include "workspace/TestSeitenLayout.h"
#include "workspace/dialogs/DialogTestSupport.h"
#include "document/fields/FeldFlaeche.h"
#include "document/layout/LayoutBasis.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/MouseSupport.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <gtest/gtest.h>

namespace {

// One place is expressed for four anchors and converted in both directions, so changing the anchor
// never moves the field. From the right it is 1000 - 100 - 200 = 700. From the centre it is 100
// less the centred place (1000 - 200) / 2 = 400, so -300. Absolute, it is 100 - (-50) = 150.
TEST(LageGroesseAnker, KeepsTheFieldWhereItIsOnTheSheet)
{
    // Inner rectangle 0 … 1000 (100 mm), region from -50, a field 200 wide, 100 from the left edge.
    struct TFall {
        const char* Name;
        int32_t Rel;
        // The place in tenths of a millimetre as counted from the anchor Rel.
        float Erwartet;
    };
    const TFall faelle[] = {
        {"left", rxpRahmenLinks, 100},
        {"right: 70 mm from the right edge", rxpRahmenRechts, 700},
        {"centre: offset from the centred place", rxpRahmenMitte, -300},
        {"absolute: from the region", rxpAbsolut, 150},
    };
    for (const TFall& f : faelle) {
        const float abs = LageToAbs(100, 200, rxpRahmenLinks, -50, 0, 1000);
        EXPECT_FLOAT_EQ(AbsToLage(abs, 200, f.Rel, -50, 0, 1000), f.Erwartet) << f.Name;
        EXPECT_FLOAT_EQ(LageToAbs(f.Erwartet, 200, f.Rel, -50, 0, 1000), 100) << f.Name;
    }
}

// A field whose kind decides whether it can rotate.
struct TDrehFeld : TFeldFlaeche {
    using TFeldFlaeche::TFeldFlaeche;
    using TFeldBasis::SetCanRotate;
};

// The member order matters: fra is destroyed first, then the field it shows, then the layout whose
// region the field refers to.
struct FraLageGroesseTest : ::testing::Test {
    std::unique_ptr<TSeitenLayout> layout = std::make_unique<TSeitenLayout>(1);
    std::unique_ptr<TDrehFeld> feld;
    TFraLageGroesse fra;
    int lage = 0, groesse = 0, drehung = 0;
    void SetUp() override
    {
        feld = std::make_unique<TDrehFeld>(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        feld->SetWidth(300);
        feld->SetHeight(200);
        // The handlers are assigned before SetFeld, so a report sent merely by showing the field
        // would be counted too.
        fra.OnLageChanged = [this](TObject*) { ++lage; };
        fra.OnGroesseChanged = [this](TObject*) { ++groesse; };
        fra.OnDrehungChanged = [this](TObject*, float) { ++drehung; };
        fra.SetFeld(feld.get(), QString(), false);
        ShowActive(&fra);
    }
};

TEST_F(FraLageGroesseTest, ShowsTheFieldInMillimetresWithASingleRegionFixed)
{
    EXPECT_EQ(fra.FIWidth->Value(), 30.0);
    EXPECT_EQ(fra.FIHeight->Value(), 20.0);
    EXPECT_EQ(fra.CBBereich->count(), 1);
    EXPECT_FALSE(fra.CBBereich->isEnabled());
    // Filling the inputs must not look like an edit, so none of the three counters may have moved.
    EXPECT_EQ(lage + groesse + drehung, 0);
}

// A typed position makes no sense for a width that follows the region, so the frame switches to a
// fixed width and reports the size before the place.
TEST_F(FraLageGroesseTest, TypingXWhileTheWidthIsAutomaticFixesTheWidthFirst)
{
    feld->SetAutoWidth(true);
    fra.Update();
    EXPECT_TRUE(fra.RBAutoBreite->isChecked());
    // A shared counter numbers the reports in the order they arrive. A report that never came
    // leaves its 0 and fails the checks below.
    int reihenfolge = 0, groesseBei = 0, lageBei = 0;
    fra.OnGroesseChanged = [&](TObject*) { groesseBei = ++reihenfolge; };
    fra.OnLageChanged = [&](TObject*) { lageBei = ++reihenfolge; };
    Eingeben(fra.FIPosX, QStringLiteral("5"));
    EXPECT_TRUE(fra.RBFesteBreite->isChecked());
    EXPECT_TRUE(fra.PnWidth->Enabled());
    EXPECT_EQ(groesseBei, 1);
    EXPECT_GT(lageBei, groesseBei);
    // GetLage writes the place only.
    TFeldFlaeche ziel(layout->GetBereich(0, 0, 0), nullptr, 0, 0);
    // The target has a width of its own, 123, so that an accidental copy of the size would show.
    ziel.SetWidth(123);
    fra.GetLage(&ziel);
    EXPECT_FLOAT_EQ(ziel.PosX(), 50);
    EXPECT_FLOAT_EQ(ziel.Width(), 123);
}

// With the height input switched off, the sides are kept equal. Automatic width then switches the
// height to automatic as well, and the field is centred in the region.
TEST_F(FraLageGroesseTest, AutomaticWidthWithEqualSidesTakesTheSmallerSideForBoth)
{
    fra.SetHoeheEnabled(false);
    MouseClick(fra.RBAutoBreite, QPoint(6, fra.RBAutoBreite->height() / 2));
    EXPECT_TRUE(fra.RBAutoHoehe->isChecked());
    const TGPRectF innen = layout->GetBereich(0, 0, 0)->GetOrgInnerRect();
    // The smaller side decides, because a square of the larger one would stick out of the region.
    // Dividing by 10 turns tenths into millimetres.
    const double seite = std::min(innen.Width, innen.Height) / 10;
    EXPECT_NEAR(fra.FIWidth->Value(), seite, 0.01);
    EXPECT_NEAR(fra.FIHeight->Value(), seite, 0.01);
    EXPECT_EQ(fra.CBRelHPos->Data(), rxpRahmenMitte);
    EXPECT_EQ(fra.FIPosX->Value(), 0.0);
    // Only a minimum is checked, since the width and the height may each send a report.
    EXPECT_GE(groesse, 1);
}

TEST_F(FraLageGroesseTest, QuickAngleAndRotationRow)
{
    // The field alone changes here, and the frame learns of it through Update.
    feld->SetCanRotate(false);
    fra.Update();
    EXPECT_FALSE(fra.PnDrehung->Enabled());
    feld->SetCanRotate(true);
    fra.Update();
    EXPECT_TRUE(fra.PnDrehung->Enabled());
    fra.BtnGrad090->click();
    EXPECT_EQ(fra.FIDrehung->Value(), 90.0);
    // The quick button sets the input and reports the rotation exactly once.
    EXPECT_EQ(drehung, 1);
    EXPECT_EQ(UnitBeside(fra.FIDrehung), QStringLiteral("°"));
}

TEST_F(FraLageGroesseTest, CentreAnchorHalvesTheRange)
{
    feld->PutRelXPos(rxpRahmenMitte);
    fra.Update();
    // Divided by 20 in one go: by 2 for half the width and by 10 for millimetres. A region 1000
    // wide gives 50, so the offset runs from -50 to 50.
    const double halb = layout->GetBereich(0, 0, 0)->BereichRect().Width / 20;
    EXPECT_DOUBLE_EQ(fra.FIPosX->Max(), halb);
    EXPECT_DOUBLE_EQ(fra.FIPosX->Min(), -halb);
}

TEST_F(FraLageGroesseTest, RangeMessageNamesTheMinimumAndMaximum)
{
    EXPECT_EQ(fra.MsgRangeError->Title.toStdString(), "Fehlerhafter Wert!");
    // The two placeholders are filled in the order minimum, maximum.
    EXPECT_EQ(fra.MsgRangeError->FormatInfo({QStringLiteral("0,00"), QStringLiteral("100,00")}).toStdString(),
              "Der eingegebene Wert muss\nzwischen 0,00 und 100,00 liegen!\n");
}

} // namespace

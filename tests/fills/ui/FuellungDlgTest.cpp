#include "fills/ui/FuellungDlg.h"

#include "../../common/StreamBytes.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/ui/FraFuellung.h"
#include "fills/ui/PatternFillFrm.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/panels/ColorStuff.h"

#include <gtest/gtest.h>

namespace {

class FuellungDlgTest : public ::testing::Test {
protected:
    TDlgFuellung* Dlg = TDlgFuellung::Instance();
};

TEST_F(FuellungDlgTest, CancelLeavesTheFillAndOkStoresTheActivePagesKind)
{
    TFillInfo fill(true, frtReadFirst);
    Dlg->Begin(&fill, nullptr);
    EXPECT_EQ(Dlg->PatternType(), ptNone);
    Dlg->FraBGFuellung->RBFarbe->click();
    Dlg->ShowPatternPage(ptStar);
    EXPECT_FALSE(Dlg->Finish(mrCancel));
    EXPECT_EQ(fill.FillBG()->FillType(), ftNone);
    EXPECT_EQ(fill.Pattern()->PatternType(), ptNone);

    Dlg->Begin(&fill, nullptr);
    Dlg->FraBGFuellung->RBFarbe->click();
    Dlg->ShowPatternPage(ptFlower);
    static_cast<TPatternFlower*>(Dlg->WorkingPattern(ptFlower))->SetBlaetter(11);
    Dlg->ShowPatternPage(ptStar);
    static_cast<TPatternStar*>(Dlg->WorkingPattern(ptStar))->SetCorners(7);
    Dlg->ShowPatternPage(ptFlower);
    EXPECT_EQ(static_cast<TPatternFlower*>(Dlg->WorkingPattern(ptFlower))->Blaetter(), 11) << "kept across pages";
    Dlg->ShowPatternPage(ptStar);
    EXPECT_TRUE(Dlg->Finish(mrOk));
    EXPECT_EQ(fill.FillBG()->FillType(), ftBlending);
    ASSERT_EQ(fill.Pattern()->PatternType(), ptStar);
    EXPECT_EQ(static_cast<TPatternStar*>(fill.Pattern())->Corners(), 7);
    EXPECT_TRUE(fill.DoFill());
}

} // namespace

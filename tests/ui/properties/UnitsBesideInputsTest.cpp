// Every number a person types has its unit right beside the box, after the value.
#include "common/UnitLabel.h"
#include "fields/graphic/frames/RahmenForm.h"
#include "foundation/styles/StyleTypes.h"
#include "text/effects/SchriftInfo.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/GitterDlg.h"
#include "ui/properties/frames/FraPolygon.h"
#include "ui/properties/frames/FraTanzendeZeichen.h"
#include "workspace/Hilfslinien.h"

#include <gtest/gtest.h>

TEST(UnitsBesideInputs, GridDialogShowsMillimetresAfterEachPair)
{
    TDlgGitterlinien dlg;
    TGitter gitter(true);
    dlg.Show(&gitter);
    ShowActive(&dlg);
    const TFloatInput* const zweite[] = {dlg.FIGitterY, dlg.FIGVersatzY, dlg.FIFangDeltaY, dlg.FIRasterY,
                                         dlg.FIRVersatzY};
    for (size_t i = 0; i < std::size(zweite); ++i)
        EXPECT_EQ(UnitBeside(zweite[i]), QStringLiteral("mm")) << "row " << i;
}

TEST(UnitsBesideInputs, StarFormShowsDegreesAndPercent)
{
    TPolygonInfos infos;
    TFraPolygonInfos fra;
    fra.SetInfos(&infos, ftSternWeihn);
    ShowActive(&fra);
    ASSERT_TRUE(fra.FISchaerfe->isVisible());
    EXPECT_EQ(UnitBeside(fra.FIDrehung), QStringLiteral("°"));
    EXPECT_EQ(UnitBeside(fra.FISchaerfe), QStringLiteral("%"));
}

TEST(UnitsBesideInputs, DancingCharactersShowMillimetresAfterTheOffsets)
{
    TSchriftInfo info;
    TFraTanzendeZeichen frame;
    frame.SetInfos(&info);
    ShowActive(&frame);
    EXPECT_EQ(UnitBeside(frame.FIMaxOffsetY), QStringLiteral("mm"));
    EXPECT_EQ(UnitBeside(frame.FIAktOffsetY), QStringLiteral("mm"));
}

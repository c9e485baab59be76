// The line frame and dialog: what the controls write into the line field, what showing leaves alone.
#include "ui/properties/dialogs/LinieDlg.h"

#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/graphic/FeldLinie.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

struct LinieDlgTest : TFieldDialogFixture<TDlgFeldLinie> {
    LinieDlgTest() { RegisterFeldLinie(); }
    TFeldLinie* Feld()
    {
        auto* f = new TFeldLinie(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(600);
        f->SetHeight(60);
        f->SetIstNeu(false);
        return Add(f);
    }
};

} // namespace

TEST_F(LinieDlgTest, ShowingChangesNothingAndEditsReachTheLine)
{
    TFeldLinie* f = Feld();
    f->SetMuster(true);
    f->SetMusterType(mtSchraeg2);
    f->SetMusterLaenge(150);
    const QByteArray vorher = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    TFraObjLinie* fra = dlg->FraObjLinie;
    EXPECT_EQ(RecordBytes(f), vorher);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    EXPECT_EQ(fra->CBMusterType->ItemIndex(), 6);
    EXPECT_TRUE(fra->PnMuster2->Enabled());

    // The thickness reads like every other length, with a hundredth only where the line has one.
    EXPECT_EQ(fra->FIDicke->Text(), QStringLiteral("5,0"));
    Eingeben(fra->FIDicke, QStringLiteral("0,5"));
    EXPECT_EQ(fra->FIDicke->Text(), QStringLiteral("0,5"));
    Eingeben(fra->FIDicke, QStringLiteral("1,25"));
    EXPECT_FLOAT_EQ(f->Dicke(), 12.5f);
    EXPECT_EQ(fra->FIDicke->Text(), QStringLiteral("1,25"));
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    fra->RBRahmen->click();
    EXPECT_EQ(f->LinienType(), ltRahmen);

    // No pattern kind: length and distance off, their values kept.
    fra->CBMusterType->SetData(mtKeins);
    fra->CBMusterType->OnSelect(fra->CBMusterType);
    EXPECT_EQ(f->MusterType(), mtKeins);
    EXPECT_FALSE(fra->PnMuster2->Enabled());
    EXPECT_EQ(f->MusterLaenge(), 150);

    fra->CBOhneHintergrund->click();
    EXPECT_FALSE(f->Hintergrund());

    // Without a pattern the pattern controls are off; the pattern stays stored.
    fra->CBMuster->click();
    EXPECT_FALSE(f->Muster());
    EXPECT_FALSE(fra->PnMuster->Enabled());
    EXPECT_FALSE(fra->CBMusterFarbe->Enabled());
    EXPECT_EQ(f->MusterLaenge(), 150);

    dlg->BtnClick(fdbReset);
    EXPECT_EQ(RecordBytes(f), vorher);
}

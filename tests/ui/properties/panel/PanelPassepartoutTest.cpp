// The passe-partout in the property panel: its groups, showing it writes nothing, and each edit of its
// forms, edge, opening and picture is one undo step with its text.
#include "PanelFixture.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/frames/FraPassepartout.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QHBoxLayout>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Adds to the shared panel fixture the registration of the passe-partout kind and the care of the
// static picture hook.
struct PanelPassepartoutTest : TPanelFixture<TTGAFelder> {
    // Copied when the fixture is constructed, before a test can replace the hook.
    std::function<bool(TImageInfos*)> bildVorher = TFraPPFuellung::ChooseImageHook();

    void SetUp() override
    {
        // Must precede the base SetUp, which creates the panel's groups and can only include kinds
        // known by then.
        RegisterPassepartoutKind();
        TPanelFixture::SetUp();
        // The panel may have been set up before this kind registered its groups.
        if (!FieldProps().FrameAs<TFraPPAussen>("TFraPPAussen"))
            FindFieldKind(ftPassepartout)->PanelGroups(FieldProps());
    }
    void TearDown() override
    {
        // The hook outlives the test, whereas the lambda installed there refers to a local of the
        // test body. Leaving it in place would give later callers a dangling reference.
        TFraPPFuellung::ChooseImageHook() = bildVorher;
        TPanelFixture::TearDown();
    }
    // The undo command's text of the last step.
    static QString Schritt() { return GlobalUndoRedo->GetUndoText(); }
};

} // namespace

TEST_F(PanelPassepartoutTest, ShowingWritesNothingAndEachEditIsOneStepWithItsText)
{
    auto* pp = Neu<TFeldPassepartout>(100, 500, 350);
    pp->OuterForm()->SetPPTyp(pptKreuz3);
    pp->OuterForm()->FormInfos()->SetRelativ(true);
    pp->OuterForm()->FormInfos()->SetRelValue(60);
    // The reference record, taken before the panel sees the field. It is compared after the first
    // showing, after all steps are undone and after the second showing.
    const QByteArray vorher = RecordBytes(pp);
    Waehle(pp);
    EXPECT_EQ(RecordBytes(pp), vorher) << "showing writes nothing";
    EXPECT_EQ(Gruppen(), QStringList({"Äußere Form", "Innere Form", "Rand", "Füllung des inneren Bereiches",
                                      "Objektschatten", "Lage + Größe", "Einrastpunkt"}));
    TFieldProps& p = FieldProps();
    auto* aussen = p.FrameAs<TFraPPAussen>("TFraPPAussen");
    auto* innen = p.FrameAs<TFraPPInnen>("TFraPPInnen");
    auto* rand = p.FrameAs<TFraPPRahmenInfos>("TFraPPRahmenInfos");
    auto* fuellung = p.FrameAs<TFraPPFuellung>("TFraPPFuellung");
    ASSERT_TRUE(aussen && innen && rand && fuellung);
    // Cast to their common base so the pointers can be compared: the outer and inner form need
    // separate frames, or an edit of one could land in the other.
    ASSERT_NE(static_cast<TFraPPFormInfo*>(aussen), static_cast<TFraPPFormInfo*>(innen));
    // The input shows 45 although 60 was stored. The unchanged bytes above prove that the
    // displayed number is not written back.
    EXPECT_EQ(aussen->IIKrRelativ->Value(), 45);
    EXPECT_EQ(innen->Infos(), pp->InnerForm());
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);

    // An arrow key moves the grid's selection by one entry, which is an edit like a click. The two
    // forms are moved in opposite directions, so each result can be told from the other.
    SendKey(aussen->BGFormUmriss, Qt::Key_Right);
    EXPECT_EQ(pp->OuterForm()->PPTyp(), pptKissen);
    EXPECT_TRUE(Schritt().endsWith(QStringLiteral("(Äußere Form geändert)"))) << Schritt().toStdString();
    SendKey(innen->BGFormUmriss, Qt::Key_Left);
    EXPECT_EQ(pp->InnerForm()->PPTyp(), pptAchteck);
    EXPECT_TRUE(Schritt().endsWith(QStringLiteral("(Innere Form geändert)"))) << Schritt().toStdString();
    rand->FraInnerSize->PCGroessenArt->setCurrentIndex(2);
    EXPECT_EQ(pp->InnerSize()->SizeType(), fstAbsAbstand);
    EXPECT_TRUE(Schritt().endsWith(QStringLiteral("(Rand geändert)"))) << Schritt().toStdString();
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 3);

    // The picture box: cancelled, the shown box is still one step; a picture taken is "(Bild geändert)".
    bool nehmen = false;
    // Captures nehmen by reference, so changing the variable later changes the answer without
    // installing the hook again.
    TFraPPFuellung::ChooseImageHook() = [&nehmen](TImageInfos*) { return nehmen; };
    // Switches the box on with the choice refused: the field still shows its picture area, and the
    // step carries the filling text instead of the picture text.
    fuellung->CPBildAnzeigen->CheckBox()->click();
    EXPECT_TRUE(pp->ZeigeBild());
    EXPECT_TRUE(Schritt().endsWith(QStringLiteral("(Füllung geändert)"))) << Schritt().toStdString();
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 4);
    // Switches the box off again, a step of its own, so that the next click switches it on.
    fuellung->CPBildAnzeigen->CheckBox()->click();
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 5);
    nehmen = true;
    fuellung->CPBildAnzeigen->CheckBox()->click();
    EXPECT_TRUE(Schritt().endsWith(QStringLiteral("(Bild geändert)"))) << Schritt().toStdString();
    // Switching on and taking a picture count as one step together: 5 becomes 6, not 7.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 6);

    // Undone, the outer form's step brings the cross back; shown again, the panel follows.
    while (GlobalUndoRedo->UndoCount() > 0) {
        TSelBuffer sel;
        // Runs six times, newest step first, until the stack is empty.
        GlobalUndoRedo->UndoStep(sel);
    }
    // Fetched from the list again instead of reusing pp, since undo may have put another object in
    // its place.
    auto* zurueck = static_cast<TFeldPassepartout*>(felder.GetItems(0));
    EXPECT_EQ(RecordBytes(zurueck), vorher);
    Waehle(zurueck);
    // The grid's index equals the form's ordinal. The grid had moved on to the cushion, so this
    // shows that the frame reloads from the field.
    EXPECT_EQ(aussen->BGFormUmriss->ItemIndex(), int32_t(pptKreuz3));
    EXPECT_EQ(RecordBytes(zurueck), vorher);
}

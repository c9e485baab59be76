// The passe-partout dialog: its pages, the shadow and the forms it sets, showing a field without
// changing it, and the undo steps of taking over and applying.
#include "ui/properties/dialogs/FeldPassepartoutDlg.h"

#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/frames/FraPassepartout.h"
#include "ui/properties/frames/FraSchatten.h"
#include "fields/graphic/passepartout/PassepartoutFormen.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "pictures/ImageInfos.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

struct FeldPassepartoutDlgTest : TFieldDialogFixture<TDlgFeldPassepartout> {
    FeldPassepartoutDlgTest() { RegisterFeldPassepartout(); }
    // Builds a 500 by 350 field and sets its new flag before Add takes it over. The tests go on
    // with the pointer Add returns and never delete the field themselves.
    TFeldPassepartout* Feld(bool Neu)
    {
        auto* f = new TFeldPassepartout(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(500);
        f->SetHeight(350);
        f->SetIstNeu(Neu);
        return Add(f);
    }
    // Picks a shadow kind the way a user would: the entry is selected by its data value, then
    // OnSelect is called by hand so that the page's handler runs. The ASSERT leaves only this
    // helper, not the calling test, so a kind missing from the box shows up there as a change that
    // never reached the field.
    void Schatten(TSchattenArt Art)
    {
        TDataComboBox* box = dlg->FraSchatten->CBSchattenArt;
        box->SelectByData(intptr_t(Art));
        ASSERT_GE(box->ItemIndex(), 0);
        box->OnSelect(box);
    }
};

} // namespace

TEST_F(FeldPassepartoutDlgTest, NewFieldOpensOnTheShadowAndTakingOverRecordsNeu)
{
    TFeldPassepartout* f = Feld(true);
    // The page argument -1 brings up the outer form here, as checked below; the other tests ask
    // for a page by its index.
    dlg->Vorbereiten(f, nullptr, -1);
    ShowActive(dlg.get());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Eigenschaften des Passepartout-Objektes:"));
    // Seven pages, the outer form first.
    ASSERT_EQ(dlg->PageControl1->PageCount(), 7);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_TRUE(dlg->PageControl1->isTabVisible(i)) << i;
    EXPECT_EQ(dlg->PageControl1->currentWidget(), dlg->TSAeussereForm);
    EXPECT_EQ(dlg->HelpContext(), 236);
    QMenu menu;
    menu.addAction(QStringLiteral("Eigenschaften"));
    dlg->FillOwnPageMenu(&menu);
    // The menu already holds one entry, and one for each of the seven pages is appended, which
    // makes eight. Index 0 is therefore the entry added here, and index 4 is the fourth page,
    // whose text carries the digit 4.
    ASSERT_EQ(menu.actions().size(), 8);
    EXPECT_EQ(menu.actions()[4]->text(), QStringLiteral("&4 Füllung des inneren Bereiches"));
    // A new field may be taken over at once.
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());

    Schatten(saSchatten);
    EXPECT_EQ(f->Schatten()->Art(), saSchatten);
    // Taking over a new field does three things at once: it records a single undo step, named as a
    // creation, clears the new flag and marks the layout as modified.
    EXPECT_TRUE(dlg->Abschluss(mrYes));
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), QStringLiteral("Passepartout neu"));
    EXPECT_FALSE(f->IstNeu());
    EXPECT_TRUE(LayoutModified);
}

TEST_F(FeldPassepartoutDlgTest, ResetAndDiscardReturnToTheStartAndApplyingIsUndoable)
{
    TFeldPassepartout* f = Feld(false);
    // The snapshot is taken before Vorbereiten, so the comparison after the reset covers opening
    // the dialog as well as changing the shadow.
    const QByteArray vorher = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, 4);
    ShowActive(dlg.get());
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    Schatten(saGluehen);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    dlg->FraDlgButtons->BtnReset->click();
    EXPECT_EQ(f->Schatten()->Art(), saKeine);
    // The box is checked as well as the field, because a reset that restored only the field would
    // leave the page showing the old choice.
    EXPECT_EQ(dlg->FraSchatten->CBSchattenArt->SelectedData(), intptr_t(saKeine));
    EXPECT_EQ(RecordBytes(f), vorher);

    // Applied and then discarded: the applied shadow stays, and one undo step takes it back.
    Schatten(saSchatten);
    dlg->FraDlgButtons->BtnZuweisen->click();
    EXPECT_FALSE(dlg->Abschluss(mrNo));
    EXPECT_EQ(f->Schatten()->Art(), saSchatten);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    // The field is fetched again from the list instead of through f, so the check does not depend
    // on undo keeping the same object. Index 0 and the cast rely on this being the only field
    // added.
    auto* zurueck = static_cast<TFeldPassepartout*>(felder.GetItems(0));
    EXPECT_EQ(zurueck->Schatten()->Art(), saKeine);
}

TEST_F(FeldPassepartoutDlgTest, ShowingWritesNothingAndTheNewPagesEditTheField)
{
    TFeldPassepartout* f = Feld(false);
    f->OuterForm()->SetPPTyp(pptKreuz1);
    f->OuterForm()->FormInfos()->SetRelativ(true);
    f->OuterForm()->FormInfos()->SetRelValue(60);
    const QByteArray vorher = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    EXPECT_EQ(RecordBytes(f), vorher);
    // The form was given 60 above, yet the box reads 45, so the shown number need not be the one
    // that was set. The byte comparison just before proves that showing it did not write it back.
    EXPECT_EQ(dlg->FraAeussereForm->IIKrRelativ->Value(), 45);
    // Page 0 is the outer form, for which the first test reads 236. With pptKreuz1 set it is 28,
    // so the help number is not fixed for the page.
    EXPECT_EQ(dlg->HelpContext(), 28);
    EXPECT_EQ(dlg->FraInnereForm->BGFormUmriss->ItemIndex(), int32_t(pptOval));
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    // The picture box ticked without a picture: the dialog opens; cancelled, the change still counts.
    const auto hookVorher = TFraPPFuellung::ChooseImageHook();
    int dialoge = 0;
    // Stands in for the picture dialog: it counts the call and returns false, since the first call
    // compares 1 < 0. That is how a cancelled choice is reported.
    TFraPPFuellung::ChooseImageHook() = [&dialoge](TImageInfos*) { return ++dialoge < 0; };
    dlg->PageControl1->setCurrentWidget(dlg->TSFuellung);
    dlg->FraFuellung->CPBildAnzeigen->CheckBox()->click();
    // The hook is reached through a static function and outlives this test, while the lambda
    // refers to the local counter. It has to be put back before the counter goes out of scope.
    TFraPPFuellung::ChooseImageHook() = hookVorher;
    EXPECT_EQ(dialoge, 1);
    EXPECT_TRUE(f->ZeigeBild());
    EXPECT_TRUE(f->InnerBild()->Empty());
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    dlg->FraDlgButtons->BtnZuweisen->click();
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 1);

    // The inner form chosen from its grid; "Zurücksetzen" brings back the applied state.
    dlg->PageControl1->setCurrentWidget(dlg->TSInnereForm);
    // One step to the right moves the grid from pptOval to pptEllipse, and the field follows at
    // once.
    SendKey(dlg->FraInnereForm->BGFormUmriss, Qt::Key_Right);
    EXPECT_EQ(f->InnerForm()->PPTyp(), pptEllipse);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnReset->isEnabled());
    dlg->FraDlgButtons->BtnReset->click();
    EXPECT_EQ(f->InnerForm()->PPTyp(), pptOval);
    EXPECT_EQ(dlg->FraInnereForm->BGFormUmriss->ItemIndex(), int32_t(pptOval));
    // The picture flag was applied before the form was changed, so the reset must undo the form
    // alone and leave the flag set.
    EXPECT_TRUE(f->ZeigeBild());
}

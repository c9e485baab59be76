// The form dialog: the frame's pages and values for each form kind, its help contexts, the equal
// sides and the text directions it governs, and the dialog protocol around them.
#include "ui/properties/dialogs/FormDlg.h"

#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/graphic/FeldForm.h"
#include "fields/text/ui/FraTextInfos.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraObjForm.h"
#include "ui/properties/frames/FraPolygon.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// The base fixture creates the dialog in SetUp, which gtest calls after this constructor, so the
// form field is registered first.
struct FormDlgTest : TFieldDialogFixture<TDlgFeldForm> {
    FormDlgTest() { RegisterFeldForm(); }
    // Makes a 600 by 400 form that counts as existing, not new, so Zuweisen starts out disabled.
    // With MitBereich false the field gets a null region, which is the case where the dialog hides
    // its position page.
    TFeldForm* Feld(TFormTyp Typ, bool MitBereich = true)
    {
        auto* f = new TFeldForm(MitBereich ? layout->GetBereich(0, 0, 0) : nullptr, nullptr, 100, 50);
        f->SetWidth(600);
        f->SetHeight(400);
        f->SetFormTyp(Typ);
        f->SetIstNeu(false);
        return Add(f);
    }
    // The user picks a form kind from the list.
    void Waehle(TFormTyp Typ)
    {
        TDataComboBox* box = dlg->FraObjForm->CBFormType;
        box->SelectByData(intptr_t(Typ));
        // The kind has to be in the list; ftStern3D, for instance, is not and would give -1. A
        // failed ASSERT leaves only this helper, so the calling test would run on with the old
        // kind.
        ASSERT_GE(box->ItemIndex(), 0) << int(Typ);
        // The handler is called by hand with the box as sender, so that the frame reacts as it
        // does to a user's choice.
        box->OnSelect(box);
    }
    // Returns the checked one of the four turn buttons, or null if none is checked, so a
    // comparison with the expected button also fails when the frame selected nothing.
    QRadioButton* Gedreht() const
    {
        TFraObjForm* fra = dlg->FraObjForm;
        for (QRadioButton* rb : {fra->RBDeg0, fra->RBDeg90, fra->RBDeg180, fra->RBDeg270})
            if (rb->isChecked())
                return rb;
        return nullptr;
    }
};

} // namespace

TEST_F(FormDlgTest, TheListOffersTheKindsInOrderAndShowingChangesNothing)
{
    TFeldForm* f = Feld(ftStern3D);
    // The record is compared again after the dialog is shown, which proves that filling the
    // controls does not write back into the field.
    const QByteArray vorher = RecordBytes(f);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    TDataComboBox* box = dlg->FraObjForm->CBFormType;
    ASSERT_EQ(box->count(), 24);
    EXPECT_EQ(box->itemText(1), QStringLiteral("Abgerundetes Rechteck"));
    EXPECT_EQ(box->itemText(15), QStringLiteral("Weihnachtsstern"));
    EXPECT_EQ(box->itemText(23), QStringLiteral("Diagonaler Streifen"));
    // The 3D star is not offered: nothing chosen, the field keeps it.
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(f->FormTyp(), ftStern3D);
    EXPECT_EQ(dlg->FraObjForm->PCFormArt->currentWidget(), dlg->FraObjForm->TSPolygon);
    EXPECT_EQ(RecordBytes(f), vorher);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
}

TEST_F(FormDlgTest, CrossesAndParallelogramsShowTheirInsetAndTurn)
{
    TFeldForm* kreuz = Feld(ftKreuz1);
    // 60 lies above the 45 that the cross page can show. The input therefore reads 45 while the
    // field keeps 60 until the user edits it.
    kreuz->RahmenForm()->FormInfos().SetRelValue(60);
    dlg->Vorbereiten(kreuz, nullptr, 0);
    TFraObjForm* fra = dlg->FraObjForm;
    EXPECT_EQ(fra->PCFormArt->currentWidget(), fra->TSKreuz);
    EXPECT_EQ(fra->IIKrRelativ->Value(), 45);
    EXPECT_EQ(kreuz->RahmenForm()->FormInfos().RelValue(), 60) << "showing does not clamp the field";
    dlg->Abschluss(mrNo);

    // The pointer to member lets each case name its button without a frame object; it is resolved
    // with fra->*fall.Knopf below.
    struct Fall {
        float Drehung;
        QRadioButton* TFraObjForm::*Knopf;
    };
    // Angles that are no quarter turn select the nearest one: -100 is the same as 260 and so goes
    // to 270, 200 goes to 180, and 10 goes to 0.
    for (const Fall& fall : {Fall{-100, &TFraObjForm::RBDeg270}, Fall{200, &TFraObjForm::RBDeg180},
                             Fall{90, &TFraObjForm::RBDeg90}, Fall{10, &TFraObjForm::RBDeg0}}) {
        TFeldForm* par = Feld(ftParallel);
        par->RahmenForm()->FormInfos().SetRelValue(60);
        par->RahmenForm()->FormInfos().SetDrehung(fall.Drehung);
        dlg->Vorbereiten(par, nullptr, 0);
        EXPECT_EQ(fra->PCFormArt->currentWidget(), fra->TSParalell);
        EXPECT_EQ(fra->IIRelBasis->Value(), 60);
        EXPECT_EQ(Gedreht(), fra->*fall.Knopf) << fall.Drehung;
        // Each session is closed before the next field is prepared, because one dialog serves all
        // the cases.
        dlg->Abschluss(mrNo);
    }
    // The button is labelled as a negative turn but stores 270, as the click further down shows.
    EXPECT_EQ(fra->RBDeg270->text(), QStringLiteral("−90°"));

    // The turn buttons write quarters; the cross page never stores more than 45.
    TFeldForm* par = Feld(ftTrapez);
    dlg->Vorbereiten(par, nullptr, 0);
    ShowActive(dlg.get());
    EXPECT_EQ(fra->LbBasisseite->text(), QStringLiteral("Die der Basisseite gegenüberliegende Seite hat eine Länge"));
    fra->RBDeg270->click();
    EXPECT_FLOAT_EQ(par->RahmenForm()->FormInfos().Drehung(), 270.0f);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    // The kind changes on the same field within the open session, so the trapezium's dialog now
    // works on the cross page.
    Waehle(ftKreuz2);
    EXPECT_EQ(par->FormTyp(), ftKreuz2);
    fra->RBKrRelativ->click();
    EXPECT_TRUE(par->RahmenForm()->FormInfos().Relativ());
    Eingeben(fra->IIKrRelativ, QStringLiteral("30"));
    EXPECT_EQ(par->RahmenForm()->FormInfos().RelValue(), 30);
    fra->RBKrFest->click();
    EXPECT_FALSE(fra->PnKrRelativ->Enabled());
    // Input uses the decimal comma and shows a tenth of the stored value, so 2,5 becomes 25. The
    // fixed inset lands in RundungA, whereas the relative one above went to RelValue.
    Eingeben(fra->FIKrFest, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(par->RahmenForm()->Rundungen().RundungA(), 25.0f);
}

TEST_F(FormDlgTest, TheKindSetsTheHelpContextOfTheFirstPageAndTheDialog)
{
    TFeldForm* f = Feld(ftRechteck);
    dlg->Vorbereiten(f, nullptr, 0);
    EXPECT_EQ(dlg->HelpContext(), 18);
    int32_t gemeldet = -1;
    // The dialog's own handler is kept and called from the replacement. Without that call the
    // report would be counted here, but the dialog's help context would not follow.
    const auto vorher = dlg->FraObjForm->OnHelpContext;
    dlg->FraObjForm->OnHelpContext = [&](TObject* S, int32_t C) {
        gemeldet = C;
        vorher(S, C);
    };
    Waehle(ftStern);
    EXPECT_EQ(gemeldet, 36);
    EXPECT_EQ(dlg->HelpContext(), 36);
    EXPECT_EQ(dlg->TSFormInfos->property("HelpContext").toInt(), 36);
    // Cushions and cylinders keep the context set before.
    Waehle(ftKissen);
    EXPECT_EQ(dlg->FraObjForm->PCFormArt->currentWidget(), dlg->FraObjForm->TSKissen);
    // 36 is left over from the star, so this shows that the cushion sets no context of its own.
    EXPECT_EQ(dlg->HelpContext(), 36);
    // Neighbouring cases expect different numbers, so a kind that failed to set its context would
    // be caught by the value left from the one before.
    for (auto [typ, hilfe] : {std::pair{ftRoundRect, 21}, std::pair{ftAchteck, 14}, std::pair{ftKreuz3, 27},
                              std::pair{ftTrapez, 39}, std::pair{ftVertTafel, 38}, std::pair{ftSternWeihn, 205}}) {
        Waehle(typ);
        EXPECT_EQ(dlg->HelpContext(), hilfe) << int(typ);
    }
}

TEST_F(FormDlgTest, EqualSidesSetTheHeightAndGovernTheHeightRow)
{
    TFeldForm* f = Feld(ftRechteck);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    TFraObjForm* fra = dlg->FraObjForm;
    TKalPanel* hoehe = dlg->FraLageGroesse->PnHoehe;
    EXPECT_TRUE(hoehe->Enabled());
    fra->CBGleichseitig->click();
    EXPECT_TRUE(f->Gleichseitig());
    // The height follows the width, so 400 becomes 600; the undo check at the end relies on this
    // difference.
    EXPECT_FLOAT_EQ(f->Height(), f->Width());
    EXPECT_FALSE(hoehe->Enabled());
    Waehle(ftPolygon);
    // The polygon releases the height row, and returning to the rectangle locks it again without
    // another click on the box.
    EXPECT_TRUE(hoehe->Enabled());
    Waehle(ftRechteck);
    EXPECT_FALSE(hoehe->Enabled());
    // The stripe leaves the row as it was and takes three text directions away.
    Waehle(ftDiagStreifen);
    // Still locked from the rectangle chosen just before, because the stripe does not touch the
    // row.
    EXPECT_FALSE(hoehe->Enabled());
    EXPECT_FALSE(dlg->FraTextInfos->RBRichtKreisfoermig->isEnabled());
    EXPECT_FALSE(dlg->FraTextInfos->RBRichtFormFuellung->isEnabled());
    QString hinweis;
    // The handler is called directly, and it hands its explanation back through the last argument.
    dlg->FraTextInfos->OnGetDisabledText(dlg->FraTextInfos, dlg->FraTextInfos->RBRichtKreisfoermig, hinweis);
    EXPECT_TRUE(hinweis.contains(QStringLiteral("\"Diagonaler Streifen\" nicht verfügbar!")));
    Waehle(ftOval);
    EXPECT_TRUE(dlg->FraTextInfos->RBRichtKreisfoermig->isEnabled());

    // One undo step takes the whole session back.
    EXPECT_TRUE(dlg->Abschluss(mrYes));
    // Equal sides and several changes of kind were made, yet confirming records a single step.
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    // The field is fetched from the list again, so the checks do not depend on f still being the
    // object held there after the undo.
    auto* zurueck = static_cast<TFeldForm*>(felder.GetItems(0));
    EXPECT_EQ(zurueck->FormTyp(), ftRechteck);
    EXPECT_FALSE(zurueck->Gleichseitig());
    EXPECT_FLOAT_EQ(zurueck->Height(), 400.0f);
}

TEST_F(FormDlgTest, BoardsWriteTheirBorderAndColoursOnlyOnConfirmation)
{
    TFeldForm* f = Feld(ftErhTafel);
    f->SetRahmenAuto(false);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    TFraObjForm* fra = dlg->FraObjForm;
    EXPECT_EQ(fra->PCFormArt->currentWidget(), fra->TSRahmen);
    Eingeben(fra->FIRahmenBreite, QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(f->RahmenBreite(), 25.0f);
    const QByteArray vorher = RecordBytes(f);
    // Settles the width edit made above. Zuweisen is then off, and the check after the cancelled
    // colour choice speaks for that choice alone.
    dlg->BtnClick(fdbOpenChange);
    int meldungen = 0;
    // The earlier handler is called on as well, so counting the reports does not cut the dialog
    // off from them.
    const auto weiter = fra->OnFormChanged;
    fra->OnFormChanged = [&](TObject* S) {
        ++meldungen;
        weiter(S);
    };
    // Stands in for the colour question, which would otherwise wait for a user. Returning false
    // means cancelled: no write, no report, and Zuweisen stays disabled.
    TFraObjForm::AskColor() = [](TColor&) { return false; };
    fra->CBRahmenHell->BtnClick();
    EXPECT_EQ(RecordBytes(f), vorher);
    EXPECT_EQ(meldungen, 0);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    TFraObjForm::AskColor() = [](TColor& C) {
        C = 0x0000FF;
        return true;
    };
    fra->CBRahmenHell->BtnClick();
    EXPECT_EQ(f->RahmenHell(), TColor(0x0000FF));
    EXPECT_EQ(meldungen, 1);
    // The replacement is reached through the class and not through this frame, so it would outlive
    // the test if it were not taken out.
    TFraObjForm::AskColor() = nullptr;
    fra->CPTafelLinien->CheckBox()->click();
    EXPECT_TRUE(f->TafelLinien());
    Eingeben(fra->FITLDicke, QStringLiteral("1,5"));
    // Same tenfold scale as the border width: 1,5 is stored as 15.
    EXPECT_FLOAT_EQ(f->TLDicke(), 15.0f);
}

TEST_F(FormDlgTest, AFieldWithoutRegionHidesItsPositionPage)
{
    TFeldForm* f = Feld(ftOval, false);
    // Page 6 is asked for but hidden for a field without region, so the dialog falls back to page
    // 0 and the popup lists seven of the eight pages.
    dlg->Vorbereiten(f, nullptr, 6);
    EXPECT_EQ(dlg->PageControl1->currentIndex(), 0);
    EXPECT_FALSE(dlg->PageControl1->isTabVisible(6));
    dlg->FillTabPopup();
    EXPECT_EQ(dlg->PMTabSheets->actions().size(), 7);
    dlg->Abschluss(mrNo);
    // The page list of the context menu keeps every page.
    ASSERT_EQ(dlg->PageEntries().size(), 8u);
    EXPECT_EQ(dlg->PageEntries()[6].Caption, QStringLiteral("Lage + Größe der Form"));
    TFeldForm* mit = Feld(ftOval);
    dlg->Vorbereiten(mit, nullptr, 6);
    // The same dialog shows page 6 again once a field with a region is prepared, so the hiding
    // does not stick.
    EXPECT_EQ(dlg->PageControl1->currentIndex(), 6);
}

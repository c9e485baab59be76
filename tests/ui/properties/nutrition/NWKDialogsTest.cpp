// The nutrition dialogs on the field-dialog protocol: pages, the separate table's pages, apply, reset,
// discard and one undo step.
#include "ui/properties/nutrition/NWKDialogs.h"

#include "../dialogs/FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/nutrition/FeldNWKTonne.h"
#include "fields/nutrition/NWKInfos.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/nutrition/NWKTonFrames.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Clicks and then runs the pending events, so that work queued by the click is done before the
// next check.
void Klick(QAbstractButton* B)
{
    B->click();
    QCoreApplication::processEvents();
}

// Answers the next message of the program by a button's caption; Titel gets its title.
void Antworte(const QString& Knopf, QString* Titel)
{
    // Queue this before the call that opens the message, since that call does not return until the
    // message is answered. Titel must outlive the wait; it stays empty if no such window is
    // active.
    QTimer::singleShot(0, [Knopf, Titel] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        *Titel = w->windowTitle();
        // Captions are compared without the & that marks the shortcut key, so callers pass the
        // plain word.
        for (TImgButton* b : w->findChildren<TImgButton*>())
            if (b->Caption().remove(u'&') == Knopf) {
                b->click();
                return;
            }
    });
}

struct NWKTabelleDlgTest : TFieldDialogFixture<TDlgFeldNWKTabelle> {
    // NWKInfos is shared by the whole program, so it is emptied before each test to keep entries
    // of an earlier one out.
    NWKTabelleDlgTest() { NWKInfos().Clear(); }
    TFeldNWKTabelle* Tabelle(bool Neu)
    {
        auto* f = Add(new TFeldNWKTabelle(layout->GetBereich(0, 0, 0), nullptr, 50, 50));
        f->SetWidth(600);
        f->SetHeight(600);
        // Decides how the dialog opens: a new field counts as changed from the start, an existing
        // one does not.
        f->SetIstNeu(Neu);
        return f;
    }
};

struct NWKTonneDlgTest : TFieldDialogFixture<TDlgFeldNWKTonne> {};

} // namespace

TEST_F(NWKTabelleDlgTest, PagesOfTheSeparateTableFollowItsSwitch)
{
    TFeldNWKTabelle* f = Tabelle(false);
    dlg->Vorbereiten(f, nullptr, 7);
    ShowActive(dlg.get());
    for (TMyTabSheet* p : {dlg->TSVMSpalten, dlg->TSVMZeilen, dlg->TSVMKopfzeile})
        EXPECT_FALSE(p->TabVisible());
    // An existing field opens unchanged, so there is nothing to apply until the switch below is
    // set.
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    dlg->FraNWKVitUndMin->CPVMTabExtra->SetChecked(true);
    for (TMyTabSheet* p : {dlg->TSVMSpalten, dlg->TSVMZeilen, dlg->TSVMKopfzeile})
        EXPECT_TRUE(p->TabVisible());
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    // Reset from a V/M page back to the table's own vitamins: that page goes, "Vitamine + Mineralstoffe" shows.
    dlg->PageControl1->SetActivePage(dlg->TSVMZeilen);
    // Reset brings back VMInTab, which hides the page being shown; the dialog must therefore move
    // to a page that is still visible.
    Klick(dlg->FraDlgButtons->BtnReset);
    EXPECT_TRUE(f->VMInTab);
    EXPECT_FALSE(dlg->TSVMZeilen->TabVisible());
    EXPECT_EQ(dlg->PageControl1->ActivePage(), dlg->TSVItUndMin);
    Klick(dlg->FraDlgButtons->BtnVerwerfen);
    // Abschluss ends the session begun by Vorbereiten and tells whether the changes were taken
    // over; after a discard it returns false.
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));

    // −1 opens the page shown last.
    dlg->Vorbereiten(f, nullptr, -1);
    EXPECT_EQ(dlg->PageControl1->ActivePage(), dlg->TSVItUndMin);
    // The dialog was not shown this time, so the result is passed in directly to end the session.
    dlg->Abschluss(mrNo);
}

TEST_F(NWKTabelleDlgTest, ApplyDiscardResetAndOneUndoStep)
{
    TFeldNWKTabelle* f = Tabelle(true);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled()) << "a new field opens changed";
    dlg->FraNWKVitUndMin->CBGruppeAnz->click();
    ASSERT_TRUE(f->VMGruppeAnz);
    // Applying makes the current values the state that reset and discard return to, and the field
    // stops being new. The group switch is therefore on again after the reset further down,
    // although it was off when the dialog opened.
    Klick(dlg->FraDlgButtons->BtnZuweisen);
    EXPECT_FALSE(f->IstNeu());
    dlg->FraNWKVitUndMin->CBGruppeAnz->click();
    EXPECT_FALSE(f->VMGruppeAnz);
    Klick(dlg->FraDlgButtons->BtnReset);
    EXPECT_TRUE(f->VMGruppeAnz) << "reset returns to the applied state";
    // Changed after the apply, so the discard takes back this switch alone and keeps the applied
    // group switch.
    dlg->FraNWKVitUndMin->CBNRVmitRM->click();
    Klick(dlg->FraDlgButtons->BtnVerwerfen);
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_TRUE(f->VMGruppeAnz);
    EXPECT_FALSE(f->VMNRVMitRM);
    EXPECT_FALSE(f->IstNeu()) << "applied, so the caller keeps it";

    // Counted as a difference, so steps recorded earlier in this test do not matter.
    const int vorher = GlobalUndoRedo->UndoCount();
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    dlg->FraNWKVitUndMin->CBNRVmitRM->click();
    Klick(dlg->FraDlgButtons->BtnUebernehmen);
    EXPECT_TRUE(dlg->Abschluss(dlg->result()));
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), vorher + 1);
    // An existing field is recorded as changed; a field taken over as new gets a text ending in
    // "neu" instead.
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("geändert")));
}

TEST_F(NWKTabelleDlgTest, CloseBoxOnANewFieldAsksAndReturnsFalse)
{
    TFeldNWKTabelle* f = Tabelle(true);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    QString titel;
    // Has to come before close(), which waits for the answer to the question.
    Antworte(QStringLiteral("Ja"), &titel);
    dlg->close();
    EXPECT_EQ(titel, QStringLiteral("Verwerfen?"));
    // Nothing was applied, so the field is still new and no undo step exists; the false result
    // tells the caller that it was not taken over.
    EXPECT_FALSE(dlg->Abschluss(dlg->result()));
    EXPECT_TRUE(f->IstNeu());
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}

TEST_F(NWKTonneDlgTest, WithoutARegionItOpensOnTheBarrelsAndTakesOverAsNew)
{
    TFeldNWKTonne* f = Add(new TFeldNWKTonne(nullptr, nullptr, 10, 10));
    f->SetIstNeu(true);
    ASSERT_EQ(f->Bereich(), nullptr);
    // With the position page hidden, asking for page 0 must still end on a visible page, here the
    // barrels.
    dlg->TSLageGroesse->SetTabVisible(false);
    dlg->Vorbereiten(f, nullptr, 0);
    ShowActive(dlg.get());
    EXPECT_EQ(dlg->PageControl1->ActivePage(), dlg->TSTonne);
    EXPECT_EQ(dlg->FraNWKTonnen->CBDarstArt->SelectedData(), tdaEnergie2);
    dlg->FraNWKTonnen->CBDarstArt->SetItemIndex(5);
    // Setting the index in code does not raise activated, which Qt sends for a user's choice, so
    // the signal is emitted by hand to make the frame store the kind.
    emit dlg->FraNWKTonnen->CBDarstArt->activated(5);
    EXPECT_EQ(f->TonDarstArt, tdaGruppe5);
    Klick(dlg->FraDlgButtons->BtnUebernehmen);
    EXPECT_TRUE(dlg->Abschluss(dlg->result()));
    // Stops the test if no step was recorded, as the text read next belongs to that step.
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("neu")));
    EXPECT_FALSE(f->IstNeu());
}

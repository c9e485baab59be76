/*
 * Drives the table dialog through adding columns and checks that the field, the contents page and
 * the undo list keep in step. Each test takes a one-column field from the fixture and prepares the
 * dialog on page 1, the columns, before touching a control. Edits go straight into the field, so
 * the column count can be read from it at any time. Abschluss then decides whether they stay as an
 * undo step or fall back to the last applied state.
 */
#include "ui/properties/dialogs/TGA_FeldTabelleDlg.h"

#include "ui/controls/edits/EditTestSupport.h"
#include "common/UnitLabel.h"
#include "FieldDialogFixture.h"

#include "document/fields/TGA_Felder.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/table/ui/FraTabInhalte.h"
#include "fields/table/ui/FraTabSpalten.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

struct FeldTabelleDlgTest : TFieldDialogFixture<TDlgFeldTabelle> {
    FeldTabelleDlgTest() { RegisterFeldTabelle(); }
    TTGA_FeldTabelle* Feld(bool Neu)
    {
        auto* f = new TTGA_FeldTabelle(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(600);
        f->SetHeight(300);
        f->GetSpalte(0)->SetTitel(QStringLiteral("Artikel"));
        // The single inner list is one column with two entries. The tests count from this one
        // column.
        f->SetInhalte(2, {{QStringLiteral("Äpfel"), QStringLiteral("Birnen")}});
        f->SetIstNeu(Neu);
        return Add(f);
    }
};

} // namespace

TEST_F(FeldTabelleDlgTest, AddedColumnShowsOnContentsAndTakingOverIsOneUndoStep)
{
    TTGA_FeldTabelle* f = Feld(false);
    dlg->Vorbereiten(f, nullptr, 1);
    EXPECT_EQ(dlg->PageControl1->ActivePage(), dlg->TSSpalten);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Eigenschaften der Tabelle"));
    dlg->FraTabSpalten->AddClick();
    EXPECT_EQ(f->SpAnzahl(), 2);
    // The column was added on another page, yet the contents grid must already have it without a
    // page change.
    EXPECT_EQ(dlg->FraTabInhalte->SGInhalte->columnCount(), 2);
    EXPECT_TRUE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());

    EXPECT_TRUE(dlg->Abschluss(mrYes));
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    // The count goes from 2 back to 1 and by redo to 2 again, read through the same pointer, so
    // the field object has to survive both steps.
    EXPECT_EQ(f->SpAnzahl(), 1);
    GlobalUndoRedo->RedoStep(sel);
    EXPECT_EQ(f->SpAnzahl(), 2);
}

TEST_F(FeldTabelleDlgTest, ApplyThenDiscardKeepsTheAppliedState)
{
    TTGA_FeldTabelle* f = Feld(false);
    dlg->Vorbereiten(f, nullptr, 1);
    dlg->FraTabSpalten->AddClick();
    // Applies without closing, which makes two columns the new state to fall back to. The next
    // click gives three, and discarding returns to two, not to the original one.
    dlg->BtnClick(fdbOpenChange);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnUebernehmen->isEnabled());
    dlg->FraTabSpalten->AddClick();
    EXPECT_EQ(f->SpAnzahl(), 3);
    EXPECT_FALSE(dlg->Abschluss(mrNo));
    EXPECT_EQ(f->SpAnzahl(), 2);
}

// The font sizes of a column's header and contents read in points beside their boxes.
TEST_F(FeldTabelleDlgTest, ColumnFontSizesShowPoints)
{
    TTGA_FeldTabelle* f = Feld(false);
    dlg->Vorbereiten(f, nullptr, 1);
    // The dialog must be on screen, since isVisible is false for a control while its window is
    // hidden.
    ShowActive(dlg.get());
    for (TFloatInput* groesse : {dlg->FraTabSpalten->SpK.FIGroesse, dlg->FraTabSpalten->Inh.FIGroesse}) {
        ASSERT_TRUE(groesse->isVisible());
        EXPECT_EQ(UnitBeside(groesse), QStringLiteral("pt"));
    }
    dlg->Abschluss(mrNo);
}

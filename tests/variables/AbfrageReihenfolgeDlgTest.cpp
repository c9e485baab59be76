/*
 * Checks that reordering prompts works on a copy of the order held by the dialog: FillAbfrage
 * loads it, the move buttons change it, and only Uebernehmen writes it back to the variables and
 * marks the layout as modified.
 */
#include "VariablesTestSupport.h"

#include "foundation/settings/Zentral.h"
#include "variables/ui/AbfrageReihenfolgeDlg.h"

#include <QPushButton>
#include <QTreeWidget>

using AbfrageReihenfolgeTest = VariablesTest;

TEST_F(AbfrageReihenfolgeTest, MovesChangeNothingUntilTakenOver)
{
    auto* a = AddVar<TVarAbfrageText>(QStringLiteral("a"));
    auto* b = AddVar<TVarAbfrageZahl>(QStringLiteral("b"));
    auto* c = AddVar<TVarAbfrageListe>(QStringLiteral("c"));
    a->FAbfrageText = QStringLiteral("Frage a");
    LayoutModified = false;
    TDlgAbfrageReihenfolge dlg;
    dlg.FillAbfrage();
    ASSERT_EQ(dlg.LVVariablen->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.LVVariablen->topLevelItem(0)->text(1), QStringLiteral("Frage a"));
    // Inside this loop b is a button and hides the variable of the same name.
    for (QPushButton* b : {dlg.BtnMoveUp, dlg.BtnMoveDown, dlg.BtnMoveFirst, dlg.BtnMoveLast, dlg.BtnUebernehmen})
        EXPECT_FALSE(b->isEnabled());
    dlg.LVVariablen->setCurrentItem(dlg.LVVariablen->topLevelItem(0));
    EXPECT_FALSE(dlg.BtnMoveUp->isEnabled());
    EXPECT_TRUE(dlg.BtnMoveLast->isEnabled());
    EXPECT_FALSE(dlg.BtnUebernehmen->isEnabled()); // a selection alone changes nothing
    dlg.BtnMoveLast->click();
    EXPECT_EQ(dlg.Order(), (std::vector<TVarBasis*>{b, c, a}));
    EXPECT_TRUE(dlg.BtnUebernehmen->isEnabled());
    // The order is b, c, a now, so item 1 is c, and moving it to the front gives c, b, a.
    dlg.LVVariablen->setCurrentItem(dlg.LVVariablen->topLevelItem(1));
    dlg.BtnMoveFirst->click();
    EXPECT_EQ(dlg.Order(), (std::vector<TVarBasis*>{c, b, a}));
    // Nothing reached the layout yet.
    TVarBasis* first = nullptr;
    ASSERT_TRUE(Variablen().GetAbfrage(first, true));
    EXPECT_EQ(first, a);
    dlg.Uebernehmen();
    ASSERT_TRUE(Variablen().GetAbfrage(first, true));
    EXPECT_EQ(first, c);
    // Positions count from 1, so c gets 1 and a gets 3.
    EXPECT_EQ(c->AbfrageIdx(), 1);
    EXPECT_EQ(a->AbfrageIdx(), 3);
    EXPECT_TRUE(LayoutModified);
    // The flag is shared state and is put back for whatever runs next.
    LayoutModified = false;
}

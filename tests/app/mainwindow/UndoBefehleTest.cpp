/*
 * Runs the undo and redo commands against a real main form and layout page and checks what they
 * leave behind: the layer's fields, AktFeld, the edit helper's selection and the two step stacks.
 * The fixture builds module, undo store and form in that order, puts three fields on the current
 * layer and gives the commands hooks that count their calls. The tests then record a step, run a
 * command directly or through the menu action, and compare the shared globals. These globals
 * outlive a single test, so TearDown has to take them down again.
 */
#include "app/mainwindow/UndoBefehle.h"

#include "app/mainwindow/FrmMain.h"
#include "document/fields/FeldFlaeche.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/Zentral.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

class UndoBefehleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form comes after the module, the page registrations and the undo store; AktSeite is
        // read once the form exists.
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterSeitenHilfen();
        RegisterFeldFlaeche();
        CreateGlobalUndoRedo();
        Form = std::make_unique<TFrmMain>();
        Seite = static_cast<TLayoutSeite*>(AktSeite);
        ASSERT_NE(Seite, nullptr);
        Layer = Seite->Layers()->AktLayer();
        for (int i = 0; i < 3; ++i) {
            // The fields start at x = 20, 120 and 220 and are 80 wide, so neighbours stay 20 apart
            // and none overlaps.
            auto* feld = new TFeldFlaeche(AktBereich, nullptr, 20.0F + 100 * i, 30);
            feld->SetWidth(80);
            feld->SetHeight(60);
            Layer->AddFeld(feld);
            Felder.push_back(feld);
        }
        // The two counters tell the kinds of step apart: undoing a field step runs both hooks,
        // undoing a grid step runs CheckItems alone.
        Hooks.FillInspektorTree = [this] { ++Overviews; };
        Hooks.CheckItems = [this] { ++Checks; };
    }
    void TearDown() override
    {
        // Cleared first, so the form is destroyed with the layout marked as unmodified.
        LayoutModified = false;
        Form.reset();
        FreeGlobalUndoRedo();
        SeitenHilfen = {};
        DoneEtikettenModul();
    }
    void Select(TFeldBasis* Feld)
    {
        // Selection buffer and AktFeld are separate state, and the tests check both, so both are
        // set here.
        GlobalTGAEditHelper()->AddSelBuffer(Feld, true);
        AktFeld = Feld;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TFrmMain> Form;
    TLayoutSeite* Seite = nullptr;
    TLayer* Layer = nullptr;
    std::vector<TFeldBasis*> Felder;
    TUndoBefehlHooks Hooks;
    int Overviews = 0;
    int Checks = 0;
};

} // namespace

TEST_F(UndoBefehleTest, UndoOfADeleteReinsertsTheFieldAtItsPlaceAndMakesItCurrent)
{
    TFeldBasis* mitte = Felder[1];
    // Saved before the delete, because afterwards the field is reached through AktFeld and the old
    // pointer is not used again.
    const float x = mitte->PosX();
    Select(mitte);
    GlobalTGAEditHelper()->EditDelete();
    ASSERT_EQ(Layer->Count(), 2);
    EXPECT_EQ(AcEditUndoHint(), GlobalUndoRedo->GetUndoText());

    AcEditUndoExecute(Hooks);
    ASSERT_EQ(Layer->Count(), 3);
    TFeldBasis* zurueck = AktFeld;
    ASSERT_NE(zurueck, nullptr);
    EXPECT_EQ(Layer->GetFeldIndex(zurueck), 1) << "back at its paint position";
    EXPECT_FLOAT_EQ(zurueck->PosX(), x);
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 1);
    EXPECT_EQ(GlobalTGAEditHelper()->GetAktFeld(), zurueck);
    EXPECT_EQ(Overviews, 1);
    EXPECT_EQ(Checks, 1);

    // Redo removes it again and leaves nothing selected.
    AcEditRedoExecute(Hooks);
    EXPECT_EQ(Layer->Count(), 2);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 0);
    EXPECT_EQ(Overviews, 2);
}

TEST_F(UndoBefehleTest, UndoOfANewFieldRemovesItAndEmptiesTheSelection)
{
    // Makes a fourth field; the count of 3 after the undo means that this one is gone.
    auto* neu = new TFeldFlaeche(AktBereich, nullptr, 500, 30);
    Layer->AddFeld(neu);
    GlobalUndoRedo->AddUndoNew(QStringLiteral("Neues Objekt"), neu, true);
    Select(neu);
    // The menu command runs the same dispatch.
    QAction* undo = Form->findChild<QAction*>(QStringLiteral("AcEditUndo"));
    // The action is found by its object name, so renaming it in the form fails here.
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(Layer->Count(), 3);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 0);
    EXPECT_EQ(AcEditRedoHint(), GlobalUndoRedo->GetRedoText());
}

TEST_F(UndoBefehleTest, UndoOfAGridStepLeavesTheFieldSelectionAlone)
{
    Select(Felder[2]);
    GlobalUndoRedo->AddUndoGrid(Seite->SeitenID(), static_cast<TGitter*>(Seite->Gitter()), true);
    AcEditUndoExecute(Hooks);
    EXPECT_EQ(AktFeld, Felder[2]);
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 1);
    // A grid step touches no field, so the overview is not rebuilt.
    EXPECT_EQ(Overviews, 0);
    EXPECT_EQ(Checks, 1);
    // The single step has moved from the undo to the redo stack.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
    EXPECT_EQ(GlobalUndoRedo->RedoCount(), 1);
}

/*
 * Drives the object overview window, with its field tree and layer rows, against a real one-page
 * layout, and checks the selection, the layer order and the undo stack after each action. The
 * fixture points global hooks at its own field list, layers and edit helper, so each of its tests
 * works on two layers, unten at index 0 and oben above it. Such a test usually adds fields,
 * activates a layer, calls Sync and then calls the window's handlers directly, with callbacks
 * answering in place of the dialogs. The last test does without the fixture and checks the title
 * bar of a dock widget.
 */
#include "ui/properties/tools/FeldInspektor.h"
#include "ui/properties/tools/MyDockTree.h"

#include "../../../app/mainwindow/ModalAnswerer.h"
#include "workspace/TestSeitenLayout.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/CommandImages.h"
#include "workspace/dialogs/LayerFrame.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The plain layer pointers belong to layout and dangle once it is reset, so a test that replaces
// the layout has to fetch its layers again.
struct FeldInspektorTest : ::testing::Test {
    TTGAFelder felder{nullptr};
    std::unique_ptr<TSeitenLayout> layout;
    TLayers* layers = nullptr;
    TLayer *unten = nullptr, *oben = nullptr;
    std::unique_ptr<TFrmFeldInspektor> fenster;
    // The last field the window asked to edit; it stays null until OnSelectField arrives with Edit
    // set.
    TFeldBasis* bearbeitet = nullptr;

    void SetUp() override
    {
        RegisterFeldText();
        // The lambda captures this fixture, so the hook has to be cleared in TearDown before the
        // fixture goes away.
        GlobalFelderHook = [this] { return &felder; };
        CreateGlobalUndoRedo();
        layout = std::make_unique<TSeitenLayout>(1);
        layers = layout->Seite(0)->Layers();
        SetAktLayers(layers);
        unten = layers->AktLayer();
        oben = layers->AddNewLayer();
        fenster = std::make_unique<TFrmFeldInspektor>();
        LayerFrameHooks.ClearSelBuffer = [] { GlobalTGAEditHelper()->ClearSelBuffer(); };
        // Plays the workspace's part: the window only reports the click, and this callback fills
        // the selection. Clear replaces what was selected, otherwise the field is added to it.
        fenster->OnSelectField = [this](TFeldBasis* Feld, bool Clear, bool Edit) {
            GlobalTGAEditHelper()->AddSelBuffer(Feld, Clear);
            if (Edit)
                bearbeitet = Feld;
        };
    }
    void TearDown() override
    {
        // The order matters. The selection holds plain field pointers, so it is emptied while the
        // fields still exist; the window goes before the layers and fields it shows, and the
        // fields go before their layout.
        GlobalTGAEditHelper()->ClearSelBuffer();
        fenster.reset();
        // Drops the hooks of SetUp as well as the two that a single test adds for saving and
        // restoring the selection.
        LayerFrameHooks = {};
        SetAktLayers(nullptr);
        felder.ClearList();
        layout.reset();
        FreeGlobalUndoRedo();
        FreeGlobalEditHelper();
        GlobalFelderHook = nullptr;
        // This flag is global, so it is put back for the next test to start from an unmodified
        // layout.
        LayoutModified = false;
    }
    // Enters the field in two places: the list felder, which owns it, and the layer, which places
    // it on the page. A test that removes a field by hand therefore has to take it out of both.
    TFeldText* Text(TLayer* Layer, const QString& Inhalt)
    {
        auto* f = new TFeldText(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetText(Inhalt);
        f->SetIstNeu(false);
        felder.Add(f);
        Layer->AddFeld(f);
        return f;
    }
    // Takes back one step. UndoStep needs a selection buffer to work with; its content is dropped
    // here.
    void Undo()
    {
        TSelBuffer sel;
        GlobalUndoRedo->UndoStep(sel);
    }
    // Names in list order, so the bottom layer comes first and the top one last.
    QStringList LayerNamen() const
    {
        QStringList namen;
        for (int32_t i = 0; i < layers->Count(); ++i)
            namen << layers->GetLayer(i)->Name();
        return namen;
    }
};

// Both fields are of one kind but lie on different layers, so the tree has one group with two
// children, and only the field on the inactive layer is grey.
TEST_F(FeldInspektorTest, TreeGroupsThePageFieldsByKindAndGreysOtherLayers)
{
    TFeldText* a = Text(unten, "Alpha");
    TFeldText* b = Text(oben, "Beta\rzweite Zeile");
    layers->ActivateLayer(unten);
    fenster->Sync();

    ASSERT_EQ(fenster->TVFelder->topLevelItemCount(), 1);
    auto* gruppe = static_cast<TTreeNode*>(fenster->TVFelder->topLevelItem(0));
    EXPECT_EQ(gruppe->Level(), 0);
    ASSERT_EQ(gruppe->childCount(), 2);
    EXPECT_EQ(a->InspektorNode()->text(0), a->GetFeldName());
    EXPECT_EQ(b->InspektorNode()->text(0), b->GetFeldName());
    // A shortened caption hints the field's text, a full one itself.
    EXPECT_EQ(TFrmFeldInspektor::NodeHint(b->InspektorNode()), b->GetText(0, false));
    EXPECT_EQ(TFrmFeldInspektor::NodeHint(a->InspektorNode()), QStringLiteral("Alpha"));
    EXPECT_FALSE(TFrmFeldInspektor::IsGrey(a->InspektorNode()));
    EXPECT_TRUE(TFrmFeldInspektor::IsGrey(b->InspektorNode()));
    // The kind's picture on its group and its fields, and a picture on every layer button.
    EXPECT_FALSE(gruppe->icon(0).isNull());
    EXPECT_FALSE(a->InspektorNode()->icon(0).isNull());
    for (QToolButton* knopf : fenster->PnEbenenBtns->findChildren<QToolButton*>())
        EXPECT_FALSE(knopf->icon().isNull()) << knopf->objectName().toStdString();

    // A field drawn later gets its node on the next refresh; a deleted one loses it first.
    TFeldText* c = Text(unten, "Gamma");
    fenster->Sync();
    EXPECT_EQ(gruppe->childCount(), 3);
    unten->DelFeld(c);
    // The node has to go during this call, because no Sync follows before the count drops from 3
    // to 2.
    felder.Delete(c);
    EXPECT_EQ(gruppe->childCount(), 2);
    // The last field of a kind takes the kind's node with it.
    unten->DelFelder();
    oben->DelFelder();
    EXPECT_EQ(fenster->TVFelder->topLevelItemCount(), 0);
}

TEST_F(FeldInspektorTest, AFieldFreedOutsideTheListTakesItsNodeAlong)
{
    TFeldText* a = Text(unten, "Alpha");
    fenster->Sync();
    // Takes the field out of the list without freeing it, which leaves the delete below as the
    // only one.
    felder.FindAndRemove(a->ID());
    unten->DelFeld(a);
    // The node outlives the removal from list and layer, so it must be the field's destructor that
    // takes it out of the tree.
    ASSERT_NE(a->InspektorNode(), nullptr);
    delete a;
    EXPECT_EQ(fenster->TVFelder->topLevelItemCount(), 0);
    fenster->TVFelder->viewport()->repaint(); // no node reaches the freed field
}

TEST_F(FeldInspektorTest, ANewLayoutsLayersReplaceTheRowsAndKeepTheFieldSelectedOnThem)
{
    // These two hooks let the rows keep a selection per layer; without them the rebuild further
    // down would have nothing to restore from.
    LayerFrameHooks.SaveSelection = [](TLayer* Layer) { GlobalTGAEditHelper()->SaveSelection(Layer); };
    LayerFrameHooks.RestoreSelection = [](TLayer* Layer) { GlobalTGAEditHelper()->RestoreSelection(Layer); };
    Text(unten, "Alt");
    fenster->Sync();
    ASSERT_NE(fenster->Row(unten), nullptr);

    // The layout goes with its layers; the rows let go of them at once.
    GlobalTGAEditHelper()->ClearSelBuffer();
    felder.ClearList();
    layout.reset();
    // From here on unten is just an address to look up. Its layer is gone, so the rest of the test
    // reaches layers through the new layout.
    EXPECT_EQ(fenster->Row(unten), nullptr);
    EXPECT_EQ(fenster->ShownLayers(), nullptr);

    // A new one, with a field drawn and selected before the overview catches up.
    layout = std::make_unique<TSeitenLayout>(1);
    layers = layout->Seite(0)->Layers();
    SetAktLayers(layers);
    TFeldText* neu = Text(layers->AktLayer(), "Neu");
    GlobalTGAEditHelper()->AddSelBuffer(neu, true);
    // The overview catches up by itself once the loop turns.
    QCoreApplication::processEvents();
    EXPECT_EQ(fenster->ShownLayers(), layers);
    ASSERT_NE(fenster->Row(layers->AktLayer()), nullptr);
    EXPECT_TRUE(fenster->Row(layers->AktLayer())->Active());
    EXPECT_EQ(GlobalTGAEditHelper()->SelBuffer(), std::vector<TFeldBasis*>{neu});

    // Rebuilding the rows of the same set keeps an emptied selection empty.
    layers->AktLayer()->SetSelFelder({neu});
    // The layer's own list still names neu while the shared selection is empty. If ShowLayers
    // restored from that list, neu would come back and the last check would fail.
    GlobalTGAEditHelper()->ClearSelBuffer();
    fenster->ShowLayers();
    EXPECT_TRUE(GlobalTGAEditHelper()->SelBuffer().empty());
}

TEST_F(FeldInspektorTest, ClicksSelectFieldsAndFollowLayers)
{
    TFeldText* a = Text(unten, "Alpha");
    TFeldText* a2 = Text(unten, "Alpha 2");
    TFeldText* b = Text(oben, "Beta");
    layers->ActivateLayer(unten);
    fenster->Sync();

    // A plain click selects the field alone and makes its layer active; the node shows it.
    fenster->TreeMouseUp(b->InspektorNode(), Qt::NoModifier, false);
    EXPECT_EQ(layers->AktLayer(), oben);
    // The click replaced the selection and also switched from unten to oben, although unten was
    // active before it.
    EXPECT_EQ(GlobalTGAEditHelper()->SelBuffer(), std::vector<TFeldBasis*>{b});
    EXPECT_TRUE(b->InspektorNode()->isSelected());

    // Ctrl+click adds fields of the active layer only, and shows why not elsewhere.
    fenster->TreeMouseUp(a->InspektorNode(), Qt::NoModifier, false);
    // The plain click before made unten active with a alone selected; a2 lies on the same layer,
    // so the count goes from 1 to 2.
    fenster->TreeMouseUp(a2->InspektorNode(), Qt::ControlModifier, false);
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 2);
    // Here b lies on oben while unten is active, so the click is refused: the count stays at 2 and
    // the active layer does not change.
    fenster->TreeMouseUp(b->InspektorNode(), Qt::ControlModifier, false);
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 2);
    EXPECT_EQ(layers->AktLayer(), unten);
    // The forbidden cursor needs both conditions, Ctrl held and a field of another layer; the next
    // two checks drop one condition each.
    EXPECT_EQ(fenster->TreeCursor(b->InspektorNode(), Qt::ControlModifier), Qt::ForbiddenCursor);
    EXPECT_EQ(fenster->TreeCursor(a->InspektorNode(), Qt::ControlModifier), Qt::ArrowCursor);
    EXPECT_EQ(fenster->TreeCursor(b->InspektorNode(), Qt::NoModifier), Qt::ArrowCursor);

    // The release of a double click selects nothing; the double click opens the field's dialog.
    fenster->TreeMouseUp(b->InspektorNode(), Qt::NoModifier, true);
    // Handled as a plain click, the release would have left b alone selected and the count at 1.
    EXPECT_EQ(GlobalTGAEditHelper()->SelCount(), 2);
    fenster->TreeDblClick(b->InspektorNode());
    EXPECT_EQ(bearbeitet, b);
    EXPECT_EQ(layers->AktLayer(), oben);

    // A selection made in the workspace marks the node; the tree's own click handling stays out.
    GlobalTGAEditHelper()->AddSelBuffer(a, true);
    // The selection was changed through the edit helper, past the window, and the tree follows
    // without a Sync.
    EXPECT_TRUE(a->InspektorNode()->isSelected());
    EXPECT_FALSE(b->InspektorNode()->isSelected());
}

TEST_F(FeldInspektorTest, RealMouseClickOnANodeSelectsItsField)
{
    TFeldText* a = Text(unten, "Alpha");
    // The click goes to real coordinates, so the window needs a size, the tree's tab in front and
    // a shown, laid-out tree before the node's rectangle is read.
    fenster->resize(300, 400);
    fenster->PageControl1->setCurrentWidget(fenster->TSFeldInspektor);
    fenster->show();
    fenster->Sync();
    QCoreApplication::processEvents();
    QWidget* vp = fenster->TVFelder->viewport();
    const QPoint p = fenster->TVFelder->visualItemRect(a->InspektorNode()).center();
    // The left button is named as the cause of both events, but the held buttons are empty on
    // release, as Qt reports a real click.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, p, vp->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &e);
    }
    EXPECT_EQ(GlobalTGAEditHelper()->SelBuffer(), std::vector<TFeldBasis*>{a});
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Objektübersicht"));
    // The selected node shows the "selected" picture in place of its kind's (the view draws a
    // selected item's icon in its Selected mode).
    ASSERT_TRUE(a->InspektorNode()->isSelected());
    const QIcon icon = a->InspektorNode()->icon(0);
    EXPECT_EQ(icon.pixmap(16, QIcon::Selected).toImage(),
              ThemeIcon(QStringLiteral("tagora-dialog-ok")).pixmap(16).toImage());
    // Without this the check above would also pass for an icon that shows the tick in both modes.
    EXPECT_NE(icon.pixmap(16, QIcon::Normal).toImage(), icon.pixmap(16, QIcon::Selected).toImage());
}

TEST_F(FeldInspektorTest, NewLayerTakesTheFirstFreeNumberAndUndoReactivatesTheFormer)
{
    unten->SetName("Ebene 1");
    oben->SetName("Ebene 3");
    layers->ActivateLayer(unten);
    fenster->Sync();
    fenster->BtnLayerNewClick();
    // Numbers 1 and 3 are taken, so the new layer gets 2. It goes to the top of the stack, not
    // next to the active layer and not into number order.
    EXPECT_EQ(LayerNamen(), (QStringList{"Ebene 1", "Ebene 3", "Ebene 2"}));
    EXPECT_EQ(layers->AktLayer()->Name(), "Ebene 2");
    EXPECT_EQ(fenster->Row(layers->AktLayer())->Active(), true);
    Undo();
    EXPECT_EQ(LayerNamen(), (QStringList{"Ebene 1", "Ebene 3"}));
    // The step remembers which layer was active: unten comes back, not the topmost one that is
    // left.
    EXPECT_EQ(layers->AktLayer(), unten);
    EXPECT_TRUE(fenster->Row(unten)->Active());
}

TEST_F(FeldInspektorTest, LayerButtonsFollowTheActiveLayer)
{
    struct Fall {
        const char* Name;
        // Zwei asks for two layers, ObenAktiv for the upper one being active; the three flags
        // below are the expected button states.
        bool Zwei, ObenAktiv;
        bool Hoch, Runter, Loeschen;
    };
    // The single-layer case has to stay last, because it deletes oben for good and the other rows
    // need both layers.
    for (const Fall& f : {Fall{"top of two", true, true, false, true, true},
                          Fall{"bottom of two", true, false, true, false, true},
                          Fall{"only layer", false, false, false, false, false}}) {
        SCOPED_TRACE(f.Name);
        if (!f.Zwei && layers->Count() == 2) {
            layers->DeleteLayer(oben, unten);
            // The layer is gone, and the one row that gets here activates unten, so the null
            // pointer is not used.
            oben = nullptr;
        }
        layers->ActivateLayer(f.ObenAktiv ? oben : unten);
        fenster->Sync();
        EXPECT_EQ(fenster->BtnLayerUp->isEnabled(), f.Hoch);
        EXPECT_EQ(fenster->BtnLayerTop->isEnabled(), f.Hoch);
        EXPECT_EQ(fenster->BtnLayerDown->isEnabled(), f.Runter);
        EXPECT_EQ(fenster->BtnLayerBottom->isEnabled(), f.Runter);
        EXPECT_EQ(fenster->BtnLayerDel->isEnabled(), f.Loeschen);
    }
    // Disabling the window takes the buttons along; enabling checks them again.
    fenster->setEnabled(false);
    EXPECT_FALSE(fenster->PnEbenenBtns->isEnabled());
    fenster->setEnabled(true);
    // One layer is left from the loop, so enabling the window must not switch every button on:
    // deleting stays off while adding is possible.
    EXPECT_FALSE(fenster->BtnLayerDel->isEnabled());
    EXPECT_TRUE(fenster->BtnLayerNew->isEnabled());
}

TEST_F(FeldInspektorTest, RenameRefusesAnotherLayersNameUntilAFreeOneOrCancel)
{
    unten->SetName("Ebene 1");
    oben->SetName("Ebene 2");
    layers->ActivateLayer(unten);
    fenster->Sync();
    QStringList antworten;
    // Stands in for the name dialog. Each question takes the next answer, and an empty list means
    // Cancel, which also keeps a refused name from asking forever.
    fenster->AskLayerName = [&antworten](QString& Name) {
        if (antworten.isEmpty())
            return false;
        Name = antworten.takeFirst();
        return true;
    };
    QStringList titel;
    TModalAnswerer ok([&titel](QWidget* w) {
        QString t;
        AnswerMessage(w, "OK", &t);
        titel << t;
    });

    // The comparison ignores case, so both the first and the second answer clash with oben and
    // bring one message each; the third is free and ends the loop.
    antworten = {"ebene 2", "Ebene 2", "Hintergrund"};
    fenster->BtnLayerEditClick();
    EXPECT_EQ(unten->Name(), "Hintergrund");
    EXPECT_EQ(titel, (QStringList{"Doppelter Name!", "Doppelter Name!"}));
    EXPECT_EQ(fenster->Row(unten)->TxtName->text(), "Hintergrund");
    Undo();
    EXPECT_EQ(unten->Name(), "Ebene 1");

    // Its own name is accepted without a question; Cancel at the question changes nothing.
    titel.clear();
    antworten = {"Ebene 1"};
    fenster->BtnLayerEditClick();
    EXPECT_TRUE(titel.isEmpty());
    EXPECT_EQ(unten->Name(), "Ebene 1");
}

TEST_F(FeldInspektorTest, DeletingWithFieldsMovedAndUndoRestoresBoth)
{
    TFeldText* a = Text(unten, "Alpha");
    TFeldText* b = Text(oben, "Beta");
    layers->ActivateLayer(oben);
    fenster->Sync();
    // A layer in Ziel means the fields move there before the deletion; null, as in the next test,
    // means they go with their layer.
    fenster->AskLayerDelete = [this](TLayer*, TLayer*& Ziel) {
        Ziel = unten;
        return true;
    };
    fenster->BtnLayerDelClick();
    ASSERT_EQ(layers->Count(), 1);
    // The moved field is appended behind those the target already has.
    EXPECT_EQ(unten->Felder(), (std::vector<TFeldBasis*>{a, b}));
    EXPECT_EQ(b->Layer(), unten);
    EXPECT_FALSE(TFrmFeldInspektor::IsGrey(b->InspektorNode()));
    Undo();
    ASSERT_EQ(layers->Count(), 2);
    // Fetched by index, so the test does not depend on undo bringing back the same layer object
    // that oben points to.
    TLayer* zurueck = layers->GetLayer(1);
    EXPECT_EQ(unten->Felder(), std::vector<TFeldBasis*>{a});
    ASSERT_EQ(zurueck->Count(), 1);
    EXPECT_EQ(zurueck->GetFeld(0), b);
    EXPECT_EQ(fenster->Row(zurueck)->LBFelder->Count(), 1);
}

TEST_F(FeldInspektorTest, DeletingWithItsFieldsRemovesTheirNodesFirst)
{
    Text(unten, "Alpha");
    Text(oben, "Beta");
    layers->ActivateLayer(oben);
    fenster->Sync();
    fenster->AskLayerDelete = [](TLayer*, TLayer*& Ziel) {
        Ziel = nullptr;
        return true;
    };
    fenster->BtnLayerDelClick();
    ASSERT_EQ(fenster->TVFelder->topLevelItemCount(), 1);
    EXPECT_EQ(fenster->TVFelder->topLevelItem(0)->childCount(), 1);
    // The field has left the document's list as well, not just the tree, and the undo below has to
    // bring it back to both.
    EXPECT_EQ(felder.Count(), 1);
    Undo();
    EXPECT_EQ(felder.Count(), 2);
    EXPECT_EQ(fenster->TVFelder->topLevelItem(0)->childCount(), 2);
}

TEST_F(FeldInspektorTest, DuplicateCopiesTheFieldsAndOneUndoRemovesLayerAndCopies)
{
    Text(oben, "Alpha");
    Text(oben, "Beta");
    layers->ActivateLayer(oben);
    fenster->Sync();
    fenster->BtnLayerDupClick();
    ASSERT_EQ(layers->Count(), 3);
    TLayer* kopie = layers->AktLayer();
    EXPECT_NE(kopie, oben);
    ASSERT_EQ(kopie->Count(), 2);
    EXPECT_EQ(kopie->GetFeld(1)->GetText(0, false), "Beta");
    EXPECT_EQ(felder.Count(), 4);
    EXPECT_EQ(fenster->TVFelder->topLevelItem(0)->childCount(), 4);
    // The new layer and its two copied fields make a single step, which is why one Undo below
    // takes the fields from 4 back to 2.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 1);

    Undo();
    EXPECT_EQ(layers->Count(), 2);
    EXPECT_EQ(layers->AktLayer(), oben);
    EXPECT_EQ(felder.Count(), 2);
    EXPECT_EQ(fenster->TVFelder->topLevelItem(0)->childCount(), 2);
    // Redo brings the copy back with its fields.
    TSelBuffer sel;
    // The copy is looked up by index 2 afterwards, since the pointer kopie may not survive undo
    // and redo.
    GlobalUndoRedo->RedoStep(sel);
    ASSERT_EQ(layers->Count(), 3);
    EXPECT_EQ(layers->GetLayer(2)->Count(), 2);
    EXPECT_EQ(felder.Count(), 4);
}

TEST_F(FeldInspektorTest, MovingLayersIsOneStepEach)
{
    unten->SetName("A");
    oben->SetName("B");
    layers->ActivateLayer(unten);
    fenster->Sync();
    fenster->BtnLayerTopClick();
    EXPECT_EQ(LayerNamen(), (QStringList{"B", "A"}));
    // The buttons follow the move at once, without a Sync: the active layer is now on top and
    // cannot go higher.
    EXPECT_FALSE(fenster->BtnLayerUp->isEnabled());
    Undo();
    EXPECT_EQ(LayerNamen(), (QStringList{"A", "B"}));
}

TEST(MyDockTree, ClosingAFloatingDockDocksItBackAndADockedOneStays)
{
    QMainWindow main;
    auto* dock = new QDockWidget(QStringLiteral("Ebenen"), &main);
    dock->setWidget(new QWidget(dock));
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    bool floating = true;
    // The callback hears of each change between floating and docked, so floating holds the last
    // state reported.
    InstallMyDockTree(dock, [&floating](bool F) { floating = F; });
    main.show();
    auto* bar = static_cast<TMyDockTree*>(dock->titleBarWidget());
    EXPECT_FALSE(bar->SideBySide());
    // Asks relative to the bar, so the answer depends on the button's own state and not on whether
    // the main window is on screen yet.
    EXPECT_FALSE(bar->CloseButton()->isVisibleTo(bar));
    EXPECT_EQ(bar->sizeHint().height(), TMyDockTree::GrabberSize);

    // A docked dock ignores the close request; hidden, it would take its controls away from the
    // user.
    dock->close();
    EXPECT_TRUE(dock->isVisible());
    dock->setFloating(true);
    EXPECT_TRUE(floating);
    EXPECT_TRUE(bar->CloseButton()->isVisibleTo(bar));
    // On a floating dock the same request docks it again, so it stays visible here too.
    bar->CloseButton()->click();
    EXPECT_FALSE(dock->isFloating());
    EXPECT_FALSE(floating);
    EXPECT_TRUE(dock->isVisible());

    // Docked at the top, the controls stand side by side: the grabber runs down the left with a close button.
    main.addDockWidget(Qt::TopDockWidgetArea, dock);
    bar->UpdateLayout();
    EXPECT_TRUE(bar->SideBySide());
    // With this feature set, Qt places the title bar down the left side of the dock instead of
    // across its top.
    EXPECT_TRUE(dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar));
    EXPECT_TRUE(bar->CloseButton()->isVisibleTo(bar));
}

} // namespace

/*
 * Drives the region dialog, the layer row frame and the delete-layer dialog against a real
 * one-page layout and a live undo list. The fixture installs the global hooks and the active
 * layers that these widgets rely on, and takes them down again after each test. The tests change
 * values through the widgets, then check the model, the undo count or text, and the result of
 * undoing.
 */
#include "workspace/dialogs/BereichLayoutDlg.h"
#include "workspace/dialogs/LayerFrame.h"

#include "../TestSeitenLayout.h"
#include "DialogTestSupport.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/Felder.h"
#include "fills/Fuellungen.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Holds the layout, the field list and the global state for one test. The member layers is a plain
// pointer into layout, so it is valid only until layout is reset.
struct BereichLayerDlgTest : ::testing::Test {
    TFelder felder{nullptr};
    std::unique_ptr<TSeitenLayout> layout;
    TLayers* layers = nullptr;
    void SetUp() override
    {
        RegisterFeldFlaeche();
        RegisterSeitenHilfen();
        // The lambda captures this, so the hook has to be cleared in TearDown before the fixture
        // dies.
        GlobalFelderHook = [this] { return &felder; };
        CreateGlobalUndoRedo();
        layout = std::make_unique<TSeitenLayout>(1);
        layers = layout->Seite(0)->Layers();
        SetAktLayers(layers);
    }
    void TearDown() override
    {
        // The active layers belong to layout, so the global pointer is cleared before layout is
        // destroyed.
        SetAktLayers(nullptr);
        felder.ClearList();
        layout.reset();
        FreeGlobalUndoRedo();
        GlobalFelderHook = nullptr;
    }
    // Adds a new field to the given layer and returns a plain pointer for comparisons; the tests
    // never delete it.
    TFeldBasis* Flaeche(TLayer* Layer)
    {
        auto* f = new TFeldFlaeche(layout->GetBereich(0, 0, 0), nullptr, 0, 0);
        Layer->AddFeld(f);
        return f;
    }
};

TEST_F(BereichLayerDlgTest, RegionDialogShowsTheMarginsAndWritesThemOnlyWhenTaken)
{
    TLayoutBereich* bereich = layout->GetBereich(0, 0, 0);
    // Margins are stored in tenths of a millimetre: 100 is shown as "10,0", and typing "2,5" later
    // stores 25.
    bereich->SetRandLinks(100);
    bereich->SetRandRechts(100);
    bereich->SetRandOben(100);
    bereich->SetRandUnten(100);
    TDlgBereichLayout dlg;
    // The third argument decides whether the all-pages check box is shown: false hides it here,
    // true shows it in the second pass.
    dlg.Vorbereiten(bereich, {}, false, bereich);
    ShowActive(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Eigenschaften: Etikett");
    EXPECT_FALSE(dlg.CBAlleSeiten->Visible());
    for (TFloatInput* input : {dlg.FILinks, dlg.FIOben, dlg.FIRechts, dlg.FIUnten})
        EXPECT_EQ(input->Text(), "10,0");

    Eingeben(dlg.FILinks, "2,5");
    dlg.CBWieBlatt->click();
    dlg.BtnVerwerfen->click();
    // Abschluss turns the dialog result into a write. After discarding it returns false, the
    // margin stays 100 and no undo step appears.
    EXPECT_FALSE(dlg.Abschluss(dlg.result()));
    EXPECT_EQ(bereich->RandLinks(), 100);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);

    // Remembered because the click toggles the flag; the test checks for a change and for its
    // return after undo, whatever the start value is.
    const bool parent = bereich->UseParentFont();
    dlg.Vorbereiten(bereich, {}, true, bereich);
    ShowActive(&dlg);
    EXPECT_TRUE(dlg.CBAlleSeiten->Visible());
    Eingeben(dlg.FILinks, "2,5");
    dlg.CBWieBlatt->click();
    dlg.BtnUebernehmen->click();
    EXPECT_TRUE(dlg.Abschluss(dlg.result()));
    EXPECT_EQ(bereich->RandLinks(), 25);
    EXPECT_EQ(bereich->RandRechts(), 100);
    EXPECT_NE(bereich->UseParentFont(), parent);
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), "Änderungen Etikett");
    TSelBuffer sel;
    // One step takes back both the margin and the font flag, so the dialog must record them
    // together.
    GlobalUndoRedo->UndoStep(sel);
    EXPECT_EQ(bereich->RandLinks(), 100);
    EXPECT_EQ(bereich->UseParentFont(), parent);

    // Another caller sets its own texts.
    dlg.Vorbereiten(
        bereich, [](TDlgBereichLayout* d, TLayoutBereich* b) { d->setWindowTitle("Layout: " + b->Name()); }, false,
        bereich);
    EXPECT_EQ(dlg.windowTitle(), "Layout: Etikett");
}

TEST_F(BereichLayerDlgTest, LayerRowTogglesRecordOnlyUserClicks)
{
    TLayer* layer = layers->AktLayer();
    Flaeche(layer);
    Flaeche(layer);
    TFraLayer frame;
    frame.SetLayer(layer);
    ShowActive(&frame);
    EXPECT_EQ(frame.TxtName->text(), "Standard");
    EXPECT_EQ(frame.LBFelder->Count(), 2);

    // The layer and the button are set separately from code, and both are put back to visible
    // before the click, so that the click has to switch the layer off.
    layer->PutSichtbar(false); // from code: no step
    frame.SetSichtbar(false);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
    frame.SetSichtbar(true);
    layer->PutSichtbar(true);
    const QPoint mitte(15, 15);
    // Press and release are sent as real mouse events because only a user click may record a step;
    // a setter call would not exercise that path.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, mitte, frame.BtnSichtbar->mapToGlobal(mitte), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.BtnSichtbar, &e);
    }
    EXPECT_FALSE(layer->Sichtbar());
    EXPECT_EQ(GlobalUndoRedo->GetUndoText(), "Ebene \"Standard\": Sichtbarkeit geändert");

    // Closing gives the head only; opening the stored height.
    layer->SetFrameHeight(200);
    frame.SetClosed(true);
    EXPECT_EQ(frame.height(), 32);
    EXPECT_TRUE(layer->FrameClosed());
    frame.SetClosed(false);
    EXPECT_EQ(frame.height(), 200);
    // Resizing stops at the last height of at least 80.
    frame.PnSizingMouseDown(3);
    // The move counts from the grip position 3 and the current height: 200 - 100 = 100 is
    // accepted. The next move would give 100 - 40 = 60, below 80, so the height stays 100.
    frame.PnSizingMouseMove(true, 3 - 100);
    EXPECT_EQ(frame.height(), 100);
    frame.PnSizingMouseMove(true, 3 - 40);
    EXPECT_EQ(frame.height(), 100);
    // The layer's stored height is checked after the mouse button is released.
    frame.PnSizingMouseUp();
    EXPECT_EQ(layer->FrameHeight(), 100);
}

TEST_F(BereichLayerDlgTest, RowsDroppedBelowAnotherListLandAtTheBottom)
{
    TLayer* a = layers->AktLayer();
    TLayer* b = layers->AddNewLayer();
    TFeldBasis* a1 = Flaeche(a);
    TFeldBasis* b1 = Flaeche(b);
    TFeldBasis* b2 = Flaeche(b);
    TFraLayer fa, fb;
    fa.SetLayer(a);
    fb.SetLayer(b);
    fa.LBFelder->SetSelected(0, true);
    // Dropping at index 2, behind the last row, puts a1 at the front of the layer's vector: the
    // bottom of the list is the start of Felder().
    fb.DropFelder(&fa, fb.LBFelder->Count());
    EXPECT_EQ(b->Felder(), (std::vector<TFeldBasis*>{a1, b1, b2}));
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(fb.LBFelder->Count(), 3);
    TSelBuffer sel;
    // A single undo step must reverse both halves of the move, the removal from a and the
    // insertion into b.
    GlobalUndoRedo->UndoStep(sel);
    EXPECT_EQ(a->Felder(), (std::vector<TFeldBasis*>{a1}));
    EXPECT_EQ(b->Felder(), (std::vector<TFeldBasis*>{b1, b2}));

    // With three layers the other two are offered, in name order.
    TLayer* c = layers->AddNewLayer();
    // Layer c is created after b but named to sort before it, so creation order would fail the
    // check below.
    c->SetName("Aaa");
    const auto state = fa.PMFelderPopup();
    ASSERT_EQ(state.Ziele.size(), 2u);
    EXPECT_EQ(state.Ziele[0], c);
    EXPECT_EQ(state.Ziele[1], b);
}

TEST_F(BereichLayerDlgTest, DeleteLayerDialogOffersTheOtherLayers)
{
    TLayer* a = layers->AktLayer();
    for (int i = 0; i < 5; ++i)
        Flaeche(a);
    TLayer* b = layers->AddNewLayer();
    TDlgLayerLoeschen dlg(a);
    EXPECT_TRUE(dlg.FLText->text().startsWith("Auf der Ebene, die Sie löschen wollen, befinden sich noch 5 Objekte."));
    ASSERT_EQ(dlg.CBLayer->count(), 1);
    EXPECT_EQ(dlg.CBLayer->currentText(), b->Name());
    TLayer* ziel = nullptr;
    // Ergebnis returns false on cancel. On OK it returns true and sets the target layer, or null
    // when the objects are to be deleted too.
    EXPECT_FALSE(dlg.Ergebnis(mrCancel, ziel));
    EXPECT_TRUE(dlg.Ergebnis(mrOk, ziel));
    EXPECT_EQ(ziel, b);
    dlg.RBObjekteLoeschen->SetChecked(true);
    // ziel still holds b from the call before, so the null check at the end proves that this call
    // resets it.
    EXPECT_TRUE(dlg.Ergebnis(mrOk, ziel));
    // One object: the sentence in the singular.
    Flaeche(b);
    TDlgLayerLoeschen einzeln(b);
    EXPECT_TRUE(einzeln.FLText->text().startsWith(
        "Auf der Ebene, die Sie löschen wollen, befindet sich noch 1 Objekt.\r\nWas soll mit diesem Objekt"))
        << einzeln.FLText->text().toStdString();
    EXPECT_EQ(ziel, nullptr);
    // The dialog just reports the choice; the five fields are still on the layer afterwards.
    EXPECT_EQ(a->Count(), 5);
}

} // namespace

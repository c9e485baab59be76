/*
 * Records edits of a small document in TUndoRedo, steps back and forth, and compares the
 * document's written bytes with those from before and after the edit. TDoc builds the document and
 * turns it into bytes; the fixture holds the field list, the undo object and the selection buffer,
 * and sets the global hook through which the field list is found. Order matters in the edits:
 * changes, moves and deletions are recorded before they are made, new, grouped or copied objects
 * once they exist. The later tests cover the step limit, the texts, the selection and the page
 * shown.
 */
#include "workspace/undo/UndoRedoStuff.h"

#include "../../common/StreamBytes.h"
#include "../TestSeitenLayout.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/layout/LayoutSeite.h"
#include "platform/vcl/ActnList.h"
#include "workspace/Hilfslinien.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One document: page 0 with the layer "Standard" (a to e, active) and "Ebene 1" (f); page 1 empty.
struct TDoc {
    TFelder& felder;
    TSeitenLayout layout{2};
    // Members are initialised in the order of their declaration, so layout has to stand before
    // seite, seite before layers and sid, and layers before l0.
    TLayoutSeite* seite = layout.Seite(0);
    TLayers* layers = seite->Layers();
    TLayer* l0 = layers->AktLayer();
    TLayer* l1 = nullptr;
    TFeldBasis *a, *b, *c, *d, *e, *f;
    int32_t sid = seite->SeitenID();

    explicit TDoc(TFelder& Felder) : felder(Felder)
    {
        // AktLayers is global and would outlast this document, which is why the destructor sets it
        // back to null.
        SetAktLayers(layers);
        // The order of creation gives the places in the layer: a is field 0 and e is field 4. The
        // cases below rely on these numbers.
        a = Flaeche(0);
        b = Flaeche(100);
        c = Flaeche(200);
        d = Flaeche(300);
        e = Flaeche(400);
        l1 = layers->AddNewLayer();
        f = Flaeche(500, l1);
    }
    ~TDoc()
    {
        SetAktLayers(nullptr);
        // This runs before the member layout is destroyed, so the fields leave the list while the
        // regions they were created with still exist. It also gives the next document an empty
        // list.
        felder.ClearList();
    }
    // Without a layer the field goes to l0. The fields differ only in their position, with y a
    // quarter of x: b lies at 100, 25 and f at 500, 125.
    TFeldBasis* Flaeche(float x, TLayer* layer = nullptr)
    {
        auto* feld = new TFeldFlaeche(layout.GetBereich(0, 0, 0), nullptr, 0, 0);
        feld->SetPosX(x);
        feld->SetPosY(x / 4);
        feld->SetWidth(50);
        feld->SetHeight(40);
        (layer ? layer : l0)->AddFeld(feld);
        return feld;
    }
    TGitter* Gitter() const { return static_cast<TGitter*>(seite->Gitter()); }
    TFuehrungslinien* Linien() const { return static_cast<TFuehrungslinien*>(seite->FLinien()); }
    void Loeschen(TFeldBasis* feld)
    {
        // The field itself is asked for its layer, so this has to come before it is deleted from
        // the list.
        feld->Layer()->DelFeld(feld);
        felder.Delete(feld);
    }
    // The bytes cover more than the fields' own values: the order of fields in a layer, the grid
    // and the guide lines change them too, as the cases for these show. An undo that brings a
    // field back at the wrong place is therefore noticed.
    QByteArray Bytes()
    {
        return WrittenBytes([&](TWriter* w) {
            felder._Write(w);
            layout.WriteLayout(w);
            layout.WriteBlattArten(w);
            layout.WriteLayer(w);
        });
    }
};

struct UndoRedoTest : ::testing::Test {
    TFelder felder{nullptr};
    // Keeps at most 100 steps, which the test of the limit counts on. Declared after felder, so
    // the steps are destroyed while the field list still exists.
    TUndoRedo undo{100};
    TSelBuffer sel;
    void SetUp() override
    {
        RegisterFeldFlaeche();
        RegisterFeldGruppe();
        RegisterSeitenHilfen();
        // The hook captures this fixture, so TearDown has to clear it before the fixture is gone.
        GlobalFelderHook = [this] { return &felder; };
    }
    void TearDown() override
    {
        // A test may have set a hook that refers to its own local variables; those are gone by
        // now.
        UndoHooks = {};
        GlobalFelderHook = nullptr;
    }
};

// Names the first differing byte rather than dumping both documents.
::testing::AssertionResult SameBytes(const QByteArray& Ist, const QByteArray& Soll)
{
    if (Ist == Soll)
        return ::testing::AssertionSuccess();
    qsizetype i = 0;
    // When one array is the beginning of the other, the loop ends at the shorter length: sizes 10
    // and 12 with ten equal bytes report byte 10.
    while (i < Ist.size() && i < Soll.size() && Ist[i] == Soll[i])
        ++i;
    return ::testing::AssertionFailure() << "sizes " << Ist.size() << " and " << Soll.size()
                                         << ", first difference at byte " << i;
}

// prepare may be empty and runs before the first bytes are taken, so undo does not have to revert
// it. edit must record exactly one step and change the written bytes.
struct TRoundTrip {
    const char* name;
    std::function<void(TDoc&)> prepare;
    std::function<void(TDoc&, TUndoRedo&)> edit;
};

// Each recorder with the edit its callers make: undo gives back the bytes before the edit, redo
// those after it, and the step captured by the redo undoes again.
TEST_F(UndoRedoTest, EveryRecorderUndoesAndRedoesToTheSavedBytes)
{
    // Constructing the group is enough to put it into the layer in its members' place: after
    // gruppe({d.b, d.c}), GetFeld(1) is the group.
    const auto gruppe = [](std::vector<TFeldBasis*> v) { return new TFeldGruppe(v); };
    const std::vector<TRoundTrip> cases = {
        {"field new", {}, [](TDoc& d, TUndoRedo& u) { u.AddUndoNew("neu", d.Flaeche(600), true); }},
        {"field changed",
         {},
         [](TDoc& d, TUndoRedo& u) {
             // Recorded first, because the step has to hold the position from before the move.
             u.AddUndoChanged("verschoben", d.b, true);
             d.b->SetPosX(333);
         }},
        {"field deleted",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoDeleted("gelöscht", d.c, true);
             d.Loeschen(d.c);
         }},
        {"pasted group new",
         {},
         [&](TDoc& d, TUndoRedo& u) {
             u.AddUndoNew("eingefügt", gruppe({d.Flaeche(600), d.Flaeche(700)}), true);
         }},
        {"group changed",
         [&](TDoc& d) {
             gruppe({d.a, d.b});
         },
         [](TDoc& d, TUndoRedo& u) {
             TFeldBasis* g = d.l0->GetFeld(0);
             u.AddUndoChanged("verschoben", g, true);
             g->SetPosX(g->PosX() + 70);
         }},
        {"nested group deleted",
         [&](TDoc& d) {
             // The inner group of a and b is built first and then grouped with c, so the outer one
             // ends up as field 0. Undo has to rebuild both levels.
             gruppe({gruppe({d.a, d.b}), d.c});
         },
         [](TDoc& d, TUndoRedo& u) {
             TFeldBasis* g = d.l0->GetFeld(0);
             u.AddUndoDeleted("gelöscht", g, true);
             d.Loeschen(g);
         }},
        {"grouped",
         {},
         [&](TDoc& d, TUndoRedo& u) {
             TFeldBasis* g = gruppe({d.b, d.c});
             u.AddUndoGrouped(g, {d.b, d.c}, true);
         }},
        {"ungrouped",
         [&](TDoc& d) {
             gruppe({d.b, d.c});
         },
         [](TDoc& d, TUndoRedo& u) {
             auto* g = static_cast<TFeldGruppe*>(d.l0->GetFeld(1));
             u.AddUndoRemoved(g, true);
             // The members have to leave the group before it is deleted; deleting a group that
             // still holds them is what the nested case above does.
             g->MoveObjects();
             d.Loeschen(g);
         }},
        {"selection new",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoNew("neu", {d.Flaeche(600), d.Flaeche(700)}, true);
         }},
        {"selection changed",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoChanged("verschoben", {d.a, d.c}, true);
             d.a->SetPosY(222);
             d.c->SetPosY(111);
         }},
        {"selection deleted at 1, 3 and 4",
         {},
         [](TDoc& d, TUndoRedo& u) {
             // The fields are handed in as places 4, 1, 3 and removed as 1, 4, 3, neither of them
             // in layer order. With only a and c left, undo still has to arrive at a, b, c, d, e.
             u.AddUndoDeleted("gelöscht", {d.e, d.b, d.d}, true);
             d.Loeschen(d.b);
             d.Loeschen(d.e);
             d.Loeschen(d.d);
         }},
        {"fields with a group changed",
         [&](TDoc& d) {
             gruppe({d.a, d.b});
         },
         [](TDoc& d, TUndoRedo& u) {
             TFeldBasis* g = d.l0->GetFeld(0);
             // Mixes a group with a single field, so one step has to restore two kinds of object.
             u.AddUndoFields("ausgerichtet", {g, d.c}, true);
             g->SetPosX(g->PosX() + 30);
             d.c->SetWidth(90);
         }},
        {"layer new",
         {},
         [](TDoc& d, TUndoRedo& u) {
             // Fetched before the new layer is activated, since AktLayer would then return the new
             // one and the step could not lead back to the old.
             TLayer* alt = d.layers->AktLayer();
             TLayer* neu = d.layers->AddNewLayer();
             d.layers->ActivateLayer(neu);
             u.AddUndoLayerNew(d.sid, neu, alt, true);
         }},
        {"layer renamed and hidden",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoLayerChanged("Name geändert", d.sid, d.l1, true);
             d.l1->SetName("Hinten");
             d.l1->PutSichtbar(false);
         }},
        {"layer field order",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoLayerFields(d.sid, d.l0, true);
             d.l0->MoveToFirst(d.d);
         }},
        {"fields moved to another layer",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoLayerFldMoved(d.sid, d.l0, d.l1, true);
             d.l1->MoveFelder(d.l0, {d.d, d.b}, -1);
         }},
        {"fields copied to another layer",
         [](TDoc& d) {
             // CopySelFields takes the selected fields. Selecting them here keeps the selection
             // out of the edit that is recorded.
             d.b->PutSelected(true);
             d.d->PutSelected(true);
         },
         [](TDoc& d, TUndoRedo& u) {
             d.l1->CopySelFields(d.l0);
             // Recorded after the copying, when the copies are already in l1.
             u.AddUndoLayerFldCopied(d.sid, d.l0, d.l1, true);
         }},
        {"active layer moved", [](TDoc& d) { d.layers->ActivateLayer(d.l1); },
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoLayerMoved(d.layers, d.l1, true);
             d.layers->MoveBottom(d.l1);
         }},
        {"layer deleted with its fields", [](TDoc& d) { d.c->PutSelected(true); },
         [](TDoc& d, TUndoRedo& u) {
             // Has to come before DelFelder, which empties the layer whose fields undo must bring
             // back.
             u.AddUndoLayerDeleted(d.layers, d.l0, true);
             d.l0->DelFelder();
             d.layers->DeleteLayer(d.l0, nullptr);
         }},
        {"layer deleted, fields moved",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoLayerDelMoved(d.layers, d.l0, d.l1, true);
             // The fields move to l1 before their layer is deleted, so they survive it and undo
             // has to move them back into the restored layer.
             d.l1->MoveFelder(d.l0, true);
             d.layers->DeleteLayer(d.l0, d.l1);
         }},
        {"layout",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoLayout("Layout geändert", &d.layout, true);
             d.layout.SetAnschnitte(true);
             d.layout.SetAnschnLinks(20);
         }},
        {"region",
         {},
         [](TDoc& d, TUndoRedo& u) {
             TLayoutBereich* bereich = d.layout.GetBereich(0, 0, 0);
             u.AddUndoRegion(bereich, true);
             bereich->SetRandLinks(30);
             bereich->SetUseParentFont(!bereich->UseParentFont());
         }},
        {"grid",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoGrid(d.sid, d.Gitter(), true);
             d.Gitter()->GitterX = 25;
             d.Gitter()->Einrasten = true;
         }},
        {"guide lines",
         {},
         [](TDoc& d, TUndoRedo& u) {
             u.AddUndoGuidelines(d.sid, d.Linien(), true);
             d.Linien()->Sichtbar = true;
             d.Linien()->CreateNewLine(100, 0, 90);
         }},
        {"guide line new",
         {},
         [](TDoc& d, TUndoRedo& u) {
             // The line has to exist first, because the step takes its ID.
             TFuehrungslinie* linie = d.Linien()->CreateNewLine(100, 0, 90);
             u.AddUndoGuidelineNew(d.sid, linie->ID(), linie, true);
         }},
        {"guide line changed", [](TDoc& d) { d.Linien()->CreateNewLine(100, 0, 90); },
         [](TDoc& d, TUndoRedo& u) {
             TFuehrungslinie* linie = d.Linien()->Linie(0);
             u.AddUndoGuidelineChanged("verschoben", d.sid, linie, true);
             linie->MoveLine(40, 0);
         }},
        {"guide line deleted", [](TDoc& d) { d.Linien()->CreateNewLine(100, 0, 90); },
         [](TDoc& d, TUndoRedo& u) {
             TFuehrungslinie* linie = d.Linien()->Linie(0);
             // DeleteAktLinie removes the active line and takes no argument, so the line has to be
             // activated before.
             d.Linien()->ActivateLine(linie->ID());
             u.AddUndoGuidelineDeleted(d.sid, linie->ID(), linie, true);
             d.Linien()->DeleteAktLinie();
         }},
    };
    for (const auto& fall : cases) {
        SCOPED_TRACE(fall.name);
        // A fresh document for each case, built on the fixture's field list, which the previous
        // document's destructor has emptied.
        TDoc doc(felder);
        if (fall.prepare)
            fall.prepare(doc);
        const QByteArray vorher = doc.Bytes();
        fall.edit(doc, undo);
        const QByteArray nachher = doc.Bytes();
        // An edit that left the bytes alone would let the undo checks below pass without proving
        // anything.
        ASSERT_NE(vorher, nachher);
        // One step even where the edit touches several fields, so a single undo reverts the whole
        // of it.
        ASSERT_EQ(undo.UndoCount(), 1);
        undo.UndoStep(sel);
        EXPECT_TRUE(SameBytes(doc.Bytes(), vorher));
        EXPECT_EQ(undo.UndoCount(), 0);
        EXPECT_EQ(undo.RedoCount(), 1);
        undo.RedoStep(sel);
        EXPECT_TRUE(SameBytes(doc.Bytes(), nachher));
        EXPECT_EQ(undo.RedoCount(), 0);
        undo.UndoStep(sel);
        EXPECT_TRUE(SameBytes(doc.Bytes(), vorher));
        // The recorders were given pointers into doc, and sel can hold its fields, so both are
        // emptied before doc goes out of scope.
        undo.Clear();
        sel.clear();
    }
}

TEST_F(UndoRedoTest, KeepsAHundredStepsAndNamesThemInTheCommands)
{
    TDoc doc(felder);
    TAction undoAction, redoAction;
    undo.SetUndoAction(&undoAction);
    undo.SetRedoAction(&redoAction);
    EXPECT_EQ(undo.GetUndoText(), "Rückgängig");
    EXPECT_EQ(undo.GetRedoText(), "Wiederholen");
    EXPECT_EQ(undo.GetUndoAction(), uaNoAction);
    // This recording and the hundred named 2 to 101 make 101, one more than are kept. The first
    // drops out, the count stays at 100 and the newest text ends in 101.
    undo.AddUndoChanged("erster", doc.a, true);
    for (int i = 2; i <= 101; ++i)
        undo.AddUndoChanged(QString::number(i), doc.b, true);
    EXPECT_EQ(undo.UndoCount(), 100);
    EXPECT_EQ(undo.GetUndoText(), doc.b->FeldName() + " 101");
    EXPECT_TRUE(undoAction.Enabled());
    EXPECT_FALSE(redoAction.Enabled());

    undo.UndoStep(sel);
    EXPECT_TRUE(redoAction.Enabled());
    EXPECT_EQ(undo.GetRedoText(), doc.b->FeldName() + " 101");
    // A new recording after an undo discards the steps waiting to be redone, so the command is
    // disabled again.
    undo.AddUndoChanged("neu", doc.c, true);
    EXPECT_FALSE(redoAction.Enabled());
    EXPECT_EQ(undo.GetRedoAction(), uaNoAction);

    // The oldest step is gone: undoing everything never reaches the first recording.
    while (undo.UndoCount() > 0)
        undo.UndoStep(sel);
    // The redo text names the step undone last, which is the oldest one kept. With "erster"
    // dropped that is the recording named 2, made for b and not for a.
    EXPECT_FALSE(undoAction.Enabled());
    EXPECT_NE(undo.GetRedoText(), doc.a->FeldName() + " erster");
}

TEST_F(UndoRedoTest, StepTextsStayThoseOfTheFirstRecording)
{
    TDoc doc(felder);
    undo.AddUndoLayerChanged("Name geändert", doc.sid, doc.l0, true);
    // Renamed after the recording: a text put together only when asked for would now say "Vorne".
    doc.l0->SetName("Vorne");
    const QString text = "Ebene \"Standard\": Name geändert";
    EXPECT_EQ(undo.GetUndoText(), text);
    // Going back and forth captures the step anew, so the text has to be carried over from one
    // capture to the next.
    for (int i = 0; i < 3; ++i) {
        undo.UndoStep(sel);
        EXPECT_EQ(undo.GetRedoText(), text);
        undo.RedoStep(sel);
        EXPECT_EQ(undo.GetUndoText(), text);
    }
    undo.AddUndoGuidelineChanged("Winkel", doc.sid, doc.Linien()->CreateNewLine(0, 0, 0), true);
    EXPECT_EQ(undo.GetUndoText(), "Führungslinie geändert (Winkel)");
    // More than one field handed in is named as a group, though no group object exists.
    undo.AddUndoNew("neu", {doc.a, doc.b}, true);
    EXPECT_EQ(undo.GetUndoText(), "Gruppe neu");
    undo.AddUndoRegion(doc.layout.GetBereich(0, 0, 0), true);
    EXPECT_EQ(undo.GetUndoText(), "Änderungen Etikett");
}

// A grouping taken back leaves the members where the group stood, not on top, and selected.
TEST_F(UndoRedoTest, UndoGroupingPutsMembersAtTheGroupsPlaceSelected)
{
    TDoc doc(felder);
    auto* g = new TFeldGruppe(std::vector<TFeldBasis*>{doc.b, doc.c});
    undo.AddUndoGrouped(g, {doc.b, doc.c}, true);
    EXPECT_EQ(undo.GetUndoText(), "Neues Gruppenobjekt");
    undo.UndoStep(sel);
    // With the group in place the layer held four entries, a, the group, d and e; taking it apart
    // gives five.
    ASSERT_EQ(doc.l0->Count(), 5);
    EXPECT_EQ(doc.l0->GetFeld(1), doc.b);
    EXPECT_EQ(doc.l0->GetFeld(2), doc.c);
    EXPECT_EQ(doc.l0->GetFeld(4), doc.e);
    EXPECT_EQ(sel, (TSelBuffer{doc.b, doc.c}));
    EXPECT_TRUE(doc.b->Selected());
    EXPECT_EQ(doc.b->Gruppe(), nullptr);

    // The group is taken from the return value, so the test does not depend on redo bringing back
    // the same object as g.
    TFeldBasis* wieder = undo.RedoStep(sel);
    ASSERT_NE(wieder, nullptr);
    EXPECT_EQ(doc.l0->GetFeld(1), wieder);
    // The members, in contrast, must be the very objects b and c, in their old order.
    EXPECT_EQ(static_cast<TFeldGruppe*>(wieder)->Felder(), (std::vector<TFeldBasis*>{doc.b, doc.c}));
}

// An empty selection records no step, and an empty group item handed in undoes and redoes to nothing.
TEST_F(UndoRedoTest, EmptySelectionsNeverReachARedo)
{
    TDoc doc(felder);
    const QByteArray vorher = doc.Bytes();
    // The type is written out because a plain {} would also fit the overload for a single field,
    // as a null pointer.
    undo.AddUndoDeleted("gelöscht", std::vector<TFeldBasis*>{}, true);
    undo.AddUndoNew("neu", std::vector<TFeldBasis*>{}, true);
    EXPECT_EQ(undo.UndoCount(), 0);
    for (TUndoAction aktion : {uaSelGroupNew, uaSelGroupDeleted, uaSelGroupChanged}) {
        // Handed in directly, as the recorders above refuse an empty selection. From the second
        // round on, this also discards the redo step left by the round before, so the count below
        // is 1 again.
        undo.AddUndo(new TUndoGroup(aktion, "leer"), true);
        undo.UndoStep(sel);
        undo.RedoStep(sel);
        undo.UndoStep(sel);
        EXPECT_EQ(undo.RedoCount(), 1);
    }
    EXPECT_TRUE(SameBytes(doc.Bytes(), vorher));
    EXPECT_TRUE(sel.empty());
}

// Layer and grid steps show their page first: a step made on page 1 while page 2 is shown.
TEST_F(UndoRedoTest, LayerAndGridStepsShowTheirPageFirst)
{
    TDoc doc(felder);
    TLayoutSeite* zweite = doc.layout.Seite(1);
    TLayoutSeite* gezeigt = nullptr;
    UndoHooks.ShowPage = [&](TLayoutSeite* s) { gezeigt = s; };
    // Recorded first and therefore undone last: the steps come back in reverse, the layer of the
    // first page before the grid of the second.
    undo.AddUndoGrid(zweite->SeitenID(), static_cast<TGitter*>(zweite->Gitter()), true);
    static_cast<TGitter*>(zweite->Gitter())->GitterX = 10;
    undo.AddUndoLayerChanged("Name geändert", doc.sid, doc.l0, true);
    doc.l0->SetName("X");
    // Makes the second page's layers current, so the undo of the layer step has to switch back to
    // the first page's.
    SetAktLayers(zweite->Layers());

    undo.UndoStep(sel);
    EXPECT_EQ(AktLayers, doc.layers);
    EXPECT_EQ(doc.l0->Name(), "Standard");
    undo.UndoStep(sel);
    EXPECT_EQ(gezeigt, zweite);
    // 50 is the value from before the edit to 10; finding it here shows that the step reached the
    // second page's own grid.
    EXPECT_EQ(static_cast<TGitter*>(zweite->Gitter())->GitterX, 50);
    EXPECT_EQ(doc.Gitter()->GitterX, 50);
}

} // namespace

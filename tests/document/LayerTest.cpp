/*
 * Tests single layers and the layer set: storing, hit testing, reordering, copying, naming and
 * painting. A layer's fields run from bottom to top, so the last one is painted over the others
 * and hit first. Layers store only field IDs and find the fields through GlobalFelderHook, which
 * the fixture points at its own list. Adding a field to a layer also enters it in that list, and
 * this is where new IDs come from.
 */
#include "document/layout/Layers.h"

#include "../common/StreamBytes.h"
#include "TestFeld.h"
#include "TestLayout.h"

#include <gtest/gtest.h>

namespace {

// A field that counts how often it was painted.
class TZaehlFeld : public TBaseFeld {
public:
    using TBaseFeld::TBaseFeld;
    // Does not touch the graphics object, so layers can be painted with a null pointer.
    void Paint(TMyGraphics*) override { ++Painted; }
    int Painted = 0;
};

struct LayerTest : ::testing::Test {
    TBaseFeldScope klasse;
    TTestLayout layout;
    TFelder felder{nullptr};
    void SetUp() override
    {
        // Has to be set before a layer adds or reads fields, since both go through this list.
        GlobalFelderHook = [this] { return &felder; };
    }
    void TearDown() override
    {
        // The hook is global and captures the fixture, so left in place it would refer to a
        // destroyed list in later tests.
        GlobalFelderHook = nullptr;
        SetAktLayers(nullptr);
    }

    // A field in the label region covering the rectangle.
    TZaehlFeld* Feld(float X, float Y, float W = 100, float H = 100)
    {
        auto* feld = new TZaehlFeld();
        feld->SetBereich(layout.Bereich());
        feld->SetPosX(X);
        feld->SetPosY(Y);
        feld->SetWidth(W);
        feld->SetHeight(H);
        // Hit tests need current rectangles, so this follows the position and size.
        feld->RecalcRects();
        return feld;
    }

    static TIntegerDynArray Order(const TLayer& Layer) { return Layer.FelderIDs(); }
};

TEST_F(LayerTest, PageLayersRoundTripByteIdenticallyAndKeepTheActiveLayer)
{
    TLayers layers(nullptr, 1, nullptr);
    // Empty leaves the set with a single layer, named "Standard" with ID 1, and returns it.
    layers.ActivateLayer(layers.Empty());
    TLayer* oben = layers.AddNewLayer();
    oben->PutDruckbar(false);
    oben->SetFrameClosed(true);
    layers.AktLayer()->AddFeld(Feld(0, 0));
    oben->AddFeld(Feld(10, 10));
    oben->AddFeld(Feld(20, 20));
    layers.ActivateLayer(oben);

    const QByteArray bytes = WrittenBytes([&](TWriter* w) {
        layers.Write(w);
        layers.WriteAktLayer(w);
    });
    TLayers gelesen(nullptr, 1, nullptr);
    TBytesReader r(bytes);
    gelesen.Read(r.get());
    // The active layer is a separate item after the layers and can only be resolved once they have
    // been read.
    gelesen.ReadAktLayer(r.get());
    ASSERT_EQ(gelesen.Count(), 2);
    EXPECT_EQ(gelesen.AktLayer()->Name(), "Ebene 1");
    // The same field objects are expected here, not copies, because both sets resolve the IDs in
    // one list.
    EXPECT_EQ(gelesen.GetLayer(1)->Felder(), oben->Felder());
    // Reading also redirects the field's reference to its layer, away from the set that was
    // written.
    EXPECT_EQ(gelesen.GetLayer(1)->GetFeld(0)->Layer(), gelesen.GetLayer(1));
    EXPECT_EQ(WrittenBytes([&](TWriter* w) {
                  gelesen.Write(w);
                  gelesen.WriteAktLayer(w);
              }),
              bytes);
}

TEST_F(LayerTest, EmptyLayerRecordAndUnknownFieldIDs)
{
    TLayer layer(nullptr, "Leer");
    layer.SetLayerID(3);
    const QByteArray leer = WrittenBytes([&](TWriter* w) { layer.Write(w); });
    // With no fields, the last false is the end of the field list. Each field would put a true and
    // its ID before it.
    EXPECT_EQ(leer, WrittenBytes([](TWriter* w) {
                  w->WriteBoolean(true);
                  w->WriteInteger(3);
                  w->WriteString("Leer");
                  w->WriteBoolean(true);
                  w->WriteBoolean(true);
                  w->WriteInteger(160);
                  w->WriteBoolean(false);
                  w->WriteBoolean(false);
              }));

    TFeldBasis* feld = Feld(0, 0);
    felder.Add(feld);
    // The leading true of a written layer is left out here, as the reading constructor starts at
    // the layer ID.
    const QByteArray mitFeldern = WrittenBytes([&](TWriter* w) {
        w->WriteInteger(7);
        w->WriteString("E");
        w->WriteBoolean(true);
        w->WriteBoolean(true);
        w->WriteInteger(100);
        w->WriteBoolean(false);
        // No field has the ID 99. It is skipped, and the field after it must still be read.
        for (int32_t id : {99, feld->ID()}) {
            w->WriteBoolean(true);
            w->WriteInteger(id);
        }
        w->WriteBoolean(false);
    });
    TBytesReader rf(mitFeldern);
    TLayer gelesen(nullptr, rf.get());
    EXPECT_EQ(gelesen.Felder(), std::vector<TFeldBasis*>{feld});
    EXPECT_EQ(feld->Layer(), &gelesen);
}

// A stored active layer that names none of the layers, or no layers at all, must still leave the
// set with an active layer.
TEST_F(LayerTest, ActiveLayerAfterReading)
{
    struct Fall {
        std::vector<QString> namen;
        int32_t aktID;
        QString erwartet;
        int32_t anzahl;
    };
    // The layers get the IDs 1 and 2. The stored 1 finds "Unten", 9 finds nothing and falls back
    // to the top layer, and the empty set gets a "Standard" layer, hence a count of 1.
    for (const Fall& fall : std::vector<Fall>{
             {{"Unten", "Oben"}, 1, "Unten", 2}, {{"Unten", "Oben"}, 9, "Oben", 2}, {{}, 1, "Standard", 1}}) {
        TLayers quelle(nullptr, 1, nullptr);
        for (size_t i = 0; i < fall.namen.size(); ++i)
            quelle.AddNewLayer(static_cast<int32_t>(i) + 1, fall.namen[i]);
        const QByteArray bytes = WrittenBytes([&](TWriter* w) {
            quelle.Write(w);
            // Written by hand instead of with WriteAktLayer, so that the ID can name a layer that
            // does not exist.
            w->WriteInteger(fall.aktID);
        });
        TLayers layers(nullptr, 1, nullptr);
        TBytesReader r(bytes);
        layers.Read(r.get());
        layers.ReadAktLayer(r.get());
        ASSERT_NE(layers.AktLayer(), nullptr);
        EXPECT_EQ(layers.AktLayer()->Name(), fall.erwartet);
        EXPECT_EQ(layers.Count(), fall.anzahl);
    }
}

TEST_F(LayerTest, RepeatedClicksWalkDownTheStackAndWrap)
{
    TLayer layer(nullptr, "E");
    TFeldBasis* unten = Feld(0, 0);
    TFeldBasis* mitte = Feld(10, 10);
    TFeldBasis* oben = Feld(20, 20);
    for (TFeldBasis* f : {unten, mitte, oben})
        layer.AddFeld(f);
    // All three fields contain (50, 50); without a current field the topmost is hit.
    TFeldBasis* akt = layer.IsHit(50, 50, nullptr, nullptr);
    EXPECT_EQ(akt, oben);
    for (TFeldBasis* erwartet : {mitte, unten, oben}) {
        akt = layer.IsHit(50, 50, nullptr, akt);
        EXPECT_EQ(akt, erwartet);
    }
    // HitAktFeld is the current field passed in, provided the point hits it, and not the result:
    // the last call passed unten and returned oben. A miss clears it.
    EXPECT_EQ(HitAktFeld, unten);
    EXPECT_EQ(layer.IsHit(500, 500, nullptr, akt), nullptr);
    EXPECT_EQ(HitAktFeld, nullptr);
}

TEST_F(LayerTest, ReorderingSelectedFields)
{
    TLayer layer(nullptr, "E");
    std::vector<TFeldBasis*> f;
    for (int i = 0; i < 5; ++i) {
        f.push_back(Feld(0, 0));
        layer.AddFeld(f.back());
    }
    // Turns positions in f into IDs, so the expected orders do not depend on the numbers given
    // out.
    const auto ids = [&](std::initializer_list<int> index) {
        TIntegerDynArray r;
        for (int i : index)
            r.push_back(f[i]->ID());
        return r;
    };
    // The fields are passed as 3, 1 but keep their order within the layer, 1 before 3. The target
    // -1 means the top end, 0 the bottom.
    layer.MoveFelder(std::vector<TFeldBasis*>{f[3], f[1]}, -1);
    EXPECT_EQ(Order(layer), ids({0, 2, 4, 1, 3}));
    layer.MoveFelder(std::vector<TFeldBasis*>{f[3], f[1]}, 0);
    EXPECT_EQ(Order(layer), ids({1, 3, 0, 2, 4}));

    layer.UpdateFelderSort(ids({0, 1, 2, 3, 4}));
    f[1]->PutSelected(true);
    f[3]->PutSelected(true);
    // Each selected field passes the one above it: 0 1 2 3 4 becomes 0 2 1 4 3.
    layer.MoveUp();
    EXPECT_EQ(Order(layer), ids({0, 2, 1, 4, 3}));
    layer.UpdateFelderSort(ids({0, 1, 2, 4, 3}));
    // Field 3 is on top and cannot rise, but field 1 still passes field 2.
    layer.MoveUp(); // the selected block already on top stays
    EXPECT_EQ(Order(layer), ids({0, 2, 1, 4, 3}));

    int undo = 0;
    AddUndoLayerFieldsHook = [&](TLayer*) { ++undo; };
    // Field 3 is already last and field 0 already first, so neither call may record an undo step.
    layer.MoveToLast(f[3]);
    layer.MoveToFirst(f[0]);
    EXPECT_EQ(undo, 0);
    layer.MoveToNext(f[0]);
    EXPECT_EQ(Order(layer), ids({2, 0, 1, 4, 3}));
    EXPECT_EQ(undo, 1);
    // The hook refers to the local counter and must not outlive it.
    AddUndoLayerFieldsHook = nullptr;
}

TEST_F(LayerTest, DuplicatedLayersDoNotDrift)
{
    TLayers layers(nullptr, 1, nullptr);
    TLayer* erste = layers.Empty();
    TFeldBasis* feld = Feld(30, 40);
    erste->AddFeld(feld);
    TLayer* vorige = erste;
    // Every copy is made from the previous one, so even a small offset per copy would add up.
    for (int i = 0; i < 3; ++i) {
        TLayer* neu = layers.AddNewLayer();
        neu->CopyFields(vorige);
        ASSERT_EQ(neu->Count(), 1);
        EXPECT_EQ(neu->GetFeld(0)->PosX(), 30);
        EXPECT_EQ(neu->GetFeld(0)->PosY(), 40);
        EXPECT_NE(neu->GetFeld(0)->ID(), vorige->GetFeld(0)->ID());
        EXPECT_EQ(neu->GetFeld(0)->Layer(), neu);
        vorige = neu;
    }
    // The original and three copies, each a field of its own.
    EXPECT_EQ(felder.Count(), 4);
}

TEST_F(LayerTest, NamesIDsDeletingAndMovingLayers)
{
    TLayers layers(nullptr, 1, nullptr);
    layers.ActivateLayer(layers.Empty());
    EXPECT_EQ(layers.AktLayer()->Name(), "Standard");
    EXPECT_EQ(layers.AktLayer()->LayerID(), 1);
    layers.AddNewLayer(2, "Ebene 1");
    layers.AddNewLayer(3, "Ebene 3");
    // The lowest free number is used: 1 and 3 are taken, so it is 2.
    EXPECT_EQ(layers.AddNewLayer()->Name(), "Ebene 2");
    layers.GetLayer(1)->SetName("ebene 1");
    // Names are compared without regard to case, so "ebene 1" still occupies the number 1 and the
    // next free one is 4.
    EXPECT_EQ(layers.AddNewLayer()->Name(), "Ebene 4");
    // The second argument is the layer left out of the search, so a layer does not collide with
    // its own name.
    EXPECT_TRUE(layers.NameExists("EBENE 3", layers.GetLayer(1)));
    EXPECT_FALSE(layers.NameExists("EBENE 3", layers.Find(3)));

    TLayer* top = layers.GetLayer(layers.Count() - 1);
    const int32_t topID = top->LayerID();
    layers.ActivateLayer(top);
    layers.DeleteLayer(top, nullptr);
    // When the active top layer goes, the one below becomes active. Its ID was the highest and is
    // free again.
    EXPECT_EQ(layers.AktLayer(), layers.GetLayer(layers.Count() - 1));
    EXPECT_EQ(layers.GetNextID(), topID);

    TLayer* standard = layers.GetLayer(0);
    layers.ActivateLayer(standard);
    layers.DeleteLayer(standard, nullptr);
    // There is no layer below the bottom one, so the one above it becomes active.
    EXPECT_EQ(layers.AktLayer()->Name(), "ebene 1");

    const auto vorher = layers.LayerIDs();
    // The top layer cannot go up nor the bottom one down; both calls leave the order as it is.
    layers.MoveUp(layers.GetLayer(layers.Count() - 1));
    layers.MoveDown(layers.GetLayer(0));
    EXPECT_EQ(layers.LayerIDs(), vorher);
    layers.MoveTop(layers.GetLayer(0));
    EXPECT_EQ(layers.LayerIDs().back(), vorher.front());
    layers.UpdateLayerPos(vorher);
    EXPECT_EQ(layers.LayerIDs(), vorher);
}

TEST_F(LayerTest, HiddenAndNonPrintableLayers)
{
    TLayers layers(nullptr, 1, nullptr);
    TLayer* unten = layers.Empty();
    TLayer* oben = layers.AddNewLayer();
    auto* a = Feld(0, 0);
    auto* b = Feld(0, 0);
    unten->AddFeld(a);
    oben->AddFeld(b);
    unten->PutSichtbar(false);
    oben->PutDruckbar(false);
    layers.Paint(nullptr, nullptr);
    EXPECT_EQ(a->Painted, 0);
    EXPECT_EQ(b->Painted, 1);
    // A layer that is not printable is skipped only while this global flag is set. It is reset at
    // once because other tests share it.
    AnsichtFlags.Printing = true;
    layers.Paint(nullptr, nullptr);
    AnsichtFlags.Printing = false;
    EXPECT_EQ(b->Painted, 1);

    // Deleting a layer whose fields go to the layer below puts them on its top.
    auto* c = Feld(0, 0);
    unten->AddFeld(c);
    unten->MoveFelder(oben, true);
    // The fields that were moved go after a and c, which puts b on top.
    EXPECT_EQ(unten->Felder(), (std::vector<TFeldBasis*>{a, c, b}));
    layers.DeleteLayer(oben, unten);
    EXPECT_EQ(b->Layer(), unten);
}

} // namespace

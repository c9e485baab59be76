#include "document/fields/FeldGruppe.h"

#include "../common/StreamBytes.h"
#include "TestLayout.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/Felder.h"
#include "document/layout/Layers.h"
#include "fills/Fuellungen.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Image.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// An area field that paints its rectangle red, as a member paints its content.
class TRoteFlaeche : public TFeldFlaeche {
public:
    using TFeldFlaeche::TFeldFlaeche;
    void PaintOnBitmap(TMyGraphics* Graphics) override
    {
        TGPSolidBrush rot(0xFFFF0000);
        Graphics->FillRectangle(&rot, RelRect());
    }
};

struct FeldGruppeTest : ::testing::Test {
    TTestLayout layout{2};
    TFelder felder{nullptr};
    TLayers layers{nullptr, 1, nullptr};
    void SetUp() override
    {
        RegisterFeldFlaeche();
        RegisterFeldGruppe();
        GlobalFelderHook = [this] { return &felder; };
        layers.ActivateLayer(layers.Empty());
        SetAktLayers(&layers);
    }
    void TearDown() override
    {
        felder.ClearList();
        SetAktLayers(nullptr);
        GlobalFelderHook = nullptr;
    }
    TLayer* Layer() const { return layers.AktLayer(); }

    TFeldFlaeche* Feld(float X, float Y, float W, float H, int32_t Seite = 0)
    {
        auto* feld = new TFeldFlaeche(layout.Bereich(Seite), nullptr, 0, 0);
        feld->SetPosX(X);
        feld->SetPosY(Y);
        feld->SetWidth(W);
        feld->SetHeight(H);
        Layer()->AddFeld(feld);
        return feld;
    }
};

TEST_F(FeldGruppeTest, GroupingTakesTheFieldsOfOneRegionAndUngroupingPutsThemBack)
{
    TFeldBasis* unten = Feld(0, 0, 10, 10);
    TFeldBasis* a = Feld(100, 50, 40, 20);
    TFeldBasis* fremd = Feld(5, 5, 10, 10, 1);
    TFeldBasis* mitte = Feld(300, 300, 10, 10);
    TFeldBasis* b = Feld(200, 150, 60, 30);
    auto* gruppe = new TFeldGruppe(std::vector<TFeldBasis*>{a, b, fremd});

    EXPECT_EQ(Layer()->Felder(), (std::vector<TFeldBasis*>{unten, gruppe, fremd, mitte}));
    EXPECT_EQ(gruppe->Felder(), (std::vector<TFeldBasis*>{a, b}));
    EXPECT_EQ(a->Gruppe(), gruppe);
    EXPECT_EQ(a->Layer(), nullptr);
    EXPECT_EQ(fremd->Gruppe(), nullptr);
    EXPECT_EQ(gruppe->PosX(), 100);
    EXPECT_EQ(gruppe->PosY(), 50);
    EXPECT_EQ(gruppe->Width(), 160);
    EXPECT_EQ(gruppe->Height(), 130);
    EXPECT_EQ(gruppe->FeldName(), "Gruppe (2 Objekte)");

    gruppe->SetPosX(150);
    EXPECT_EQ(a->PosX(), 150);
    EXPECT_EQ(b->PosX(), 250);
    gruppe->SetWidth(320);
    EXPECT_EQ(a->Width(), 80);
    EXPECT_EQ(b->PosX(), 350);
    EXPECT_EQ(b->Width(), 120);

    EXPECT_EQ(gruppe->MoveObjects(), a);
    EXPECT_EQ(Layer()->Felder(), (std::vector<TFeldBasis*>{unten, a, b, gruppe, fremd, mitte}));
    EXPECT_TRUE(a->Selected() && b->Selected());
    EXPECT_EQ(b->Gruppe(), nullptr);
    Layer()->DelFeld(gruppe);
    felder.Delete(gruppe);
    EXPECT_EQ(felder.Count(), 5);
}

TEST_F(FeldGruppeTest, NestedGroupsRoundTripAndMissingMembersAreDropped)
{
    TFeldBasis* a = Feld(0, 0, 10, 10);
    TFeldBasis* b = Feld(20, 0, 10, 10);
    TFeldBasis* c = Feld(40, 0, 10, 10);
    auto* innen = new TFeldGruppe(std::vector<TFeldBasis*>{a, b});
    auto* aussen = new TFeldGruppe(std::vector<TFeldBasis*>{innen, c});
    EXPECT_EQ(aussen->AnzFelder(true), 3);
    EXPECT_EQ(aussen->AnzFelder(false), 2);

    const QByteArray bytes = WrittenBytes([&](TWriter* w) { felder._Write(w); });
    TFelder gelesen(nullptr);
    GlobalFelderHook = [&] { return &gelesen; };
    TBytesReader r(bytes);
    gelesen._Read(r.get());
    auto* g = dynamic_cast<TFeldGruppe*>(gelesen.Find(aussen->ID()));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Count(), 2);
    auto* gi = dynamic_cast<TFeldGruppe*>(g->GetFeld(0));
    ASSERT_NE(gi, nullptr);
    EXPECT_EQ(gi->Gruppe(), g);
    EXPECT_EQ(gi->GetFeld(1)->ID(), b->ID());
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { gelesen._Write(w); }), bytes);

    // Deleting the outer group frees every nested field once.
    gelesen.Delete(g);
    EXPECT_EQ(gelesen.Count(), 0);
    gelesen.ClearList();

    // A member ID without a field in the document is dropped.
    const int32_t fehlt = b->ID();
    TFelder teil(nullptr);
    GlobalFelderHook = [&] { return &teil; };
    TBytesReader r2(bytes);
    teil._Read(r2.get());
    teil.Delete(teil.Find(fehlt));
    TFeldGruppe neu(static_cast<TPreview*>(nullptr));
    TBytesReader r3(WrittenBytes([&](TWriter* w) {
        TFeldBasis* kopf = teil.Find(innen->ID());
        kopf->TFeldBasis::_Write(w);
        for (int32_t id : {a->ID(), fehlt}) {
            w->WriteBoolean(true);
            w->WriteInteger(id);
        }
        w->WriteBoolean(false);
    }));
    neu._Read(r3.get());
    // The field that joins may belong to no other group.
    teil.Find(a->ID())->SetGruppe(nullptr);
    EXPECT_EQ(neu.UpdateGruppenFelder(), 0);
    ASSERT_EQ(neu.Count(), 1);
    EXPECT_EQ(neu.GetFeld(0)->ID(), a->ID());
    neu.ClearFelder();
    teil.ClearList();
    GlobalFelderHook = [this] { return &felder; };
}

// The base record as files before IDs were stored hold it: no region, no snap settings.
void WriteAltBasis(TWriter* w, const TFeldBasis& Feld, float Width)
{
    w->WriteInteger(-1);
    for (float v : {0.0f, 0.0f, Width, 10.0f})
        w->WriteFloat(v);
    w->WriteBoolean(false);
    w->WriteBoolean(false);
    w->WriteInteger(0);
    w->WriteInteger(0);
    w->WriteFloat(0);
    w->WriteBoolean(false);
    WriteFeldSchatten(Feld.Schatten(), w);
    w->WriteBoolean(false);
}

TEST_F(FeldGruppeTest, OldRecordsNestTheirMembers)
{
    TFeldFlaeche vorlage(layout.Bereich(), nullptr, 0, 0);
    const QByteArray alt = WrittenBytes([&](TWriter* w) {
        w->WriteInteger(1); // counted stream
        w->WriteInteger(FeldTypeCode(ftGruppe));
        WriteAltBasis(w, vorlage, 100);
        w->WriteInteger(2);
        for (float breite : {30.0f, 40.0f}) {
            w->WriteInteger(FeldTypeCode(ftFlaeche));
            WriteAltBasis(w, vorlage, breite);
            w->WriteBoolean(true);
            w->WriteBoolean(false);
            vorlage.OuterFill()->Write(w);
            vorlage.InnerFill()->Write(w);
        }
    });
    TFelder alte(nullptr);
    GlobalFelderHook = [&] { return &alte; };
    TBytesReader r(alt, 27);
    alte._Read(r.get());
    ASSERT_EQ(alte.Count(), 3);
    TFeldGruppe* g = nullptr;
    for (int32_t i = 0; i < alte.Count(); ++i)
        if (!g)
            g = dynamic_cast<TFeldGruppe*>(alte.GetItems(i));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Count(), 2);
    EXPECT_EQ(g->GetFeld(1)->Gruppe(), g);
    EXPECT_EQ(g->GetFeld(0)->Width(), 30);
    EXPECT_EQ(g->GetFeld(1)->Width(), 40);
    EXPECT_TRUE(dynamic_cast<TFeldFlaeche*>(g->GetFeld(1))->DoOuterFill());
    EXPECT_NE(g->GetFeld(0)->ID(), g->GetFeld(1)->ID());
    alte.ClearList();
    GlobalFelderHook = [this] { return &felder; };
}

TEST_F(FeldGruppeTest, CopiesCopyMembersAndClonesHaveNone)
{
    TFeldBasis* a = Feld(0, 0, 10, 10);
    TFeldBasis* b = Feld(20, 0, 10, 10);
    auto* gruppe = new TFeldGruppe(std::vector<TFeldBasis*>{a, b});
    std::unique_ptr<TFeldGruppe> klon(new TFeldGruppe(static_cast<const TFeldBasis*>(gruppe)));
    EXPECT_EQ(klon->Count(), 0);
    EXPECT_EQ(klon->ID(), gruppe->ID());
    TFeldBasis* kopie = felder.CopyFeld(gruppe, 5, 5);
    felder.Add(kopie);
    auto* g = dynamic_cast<TFeldGruppe*>(kopie);
    ASSERT_EQ(g->Count(), 2);
    EXPECT_NE(g->GetFeld(0)->ID(), a->ID());
    EXPECT_EQ(g->GetFeld(0)->PosX(), a->PosX() + 5);
    EXPECT_EQ(felder.Count(), 6);
}

// The group's own image shows each member at its place; dragging it drags the members' images.
TEST_F(FeldGruppeTest, GroupImageShowsTheMembersAtTheirPlaces)
{
    const auto rot = [&](float x, float y, float w, float h) {
        auto* feld = new TRoteFlaeche(layout.Bereich(0), nullptr, 0, 0);
        feld->SetPosX(x);
        feld->SetPosY(y);
        feld->SetWidth(w);
        feld->SetHeight(h);
        Layer()->AddFeld(feld);
        return feld;
    };
    TFeldBasis* a = rot(100, 50, 50, 40);
    TFeldBasis* b = rot(250, 70, 50, 40);
    auto* gruppe = new TFeldGruppe(std::vector<TFeldBasis*>{a, b});
    gruppe->CreateBitmap(1, 1);
    const TGPBitmap* bild = gruppe->ShowBitmap();
    ASSERT_NE(bild, nullptr);
    ASSERT_EQ(bild->GetWidth(), 204u); // 200 × 60 and a margin of 2
    ASSERT_EQ(bild->GetHeight(), 64u);
    const auto alpha = [&](int x, int y) {
        ARGB c = 0;
        EXPECT_EQ(bild->GetPixel(x, y, c), Ok);
        return c >> 24;
    };
    const struct {
        int x, y;
        bool rot;
    } proben[] = {{2 + 25, 2 + 20, true},  {2 + 25, 2 + 50, false}, {2 + 100, 2 + 30, false},
                  {2 + 175, 2 + 40, true}, {2 + 175, 2 + 5, false}, {2 + 198, 2 + 58, true}};
    for (const auto& p : proben)
        EXPECT_EQ(alpha(p.x, p.y), p.rot ? 255u : 0u) << p.x << ',' << p.y;
    // Painting the image leaves the members where they were.
    EXPECT_EQ(a->PosX(), 100);
    EXPECT_EQ(b->PosY(), 70);
    EXPECT_EQ(b->Width(), 50);

    QImage flaeche(400, 300, QImage::Format_ARGB32_Premultiplied);
    TMyGraphics g(&flaeche, false, true);
    gruppe->PutSelected(true);
    gruppe->CreateMoveBitmap(&g, false);
    EXPECT_TRUE(a->HasMoveBitmap());
    EXPECT_TRUE(b->HasMoveBitmap());
    gruppe->FreeMoveBitmap();
    EXPECT_FALSE(a->HasMoveBitmap());
}


// A field stream of area fields and of groups that name their members by the IDs given.
QByteArray FeldStrom(TLayoutBereich* Bereich, const std::vector<int32_t>& Flaechen,
                     const std::vector<std::pair<int32_t, std::vector<int32_t>>>& Gruppen)
{
    return WrittenBytes([&](TWriter* w) {
        for (int32_t id : Flaechen) {
            TFeldFlaeche f(Bereich, nullptr, 0, 0);
            f.SetID(id);
            f._Write(w);
        }
        for (const auto& [id, glieder] : Gruppen) {
            std::vector<std::unique_ptr<TFeldFlaeche>> namen;
            TFeldGruppe g(static_cast<TPreview*>(nullptr));
            g.SetID(id);
            for (int32_t m : glieder) {
                namen.push_back(std::make_unique<TFeldFlaeche>(Bereich, nullptr, 0, 0));
                namen.back()->SetID(m);
                g.AddFeld(namen.back().get());
            }
            g._Write(w);
            g.ClearFelder();
        }
        w->WriteBoolean(false);
    });
}

std::vector<int32_t> GliederIDs(const TFelder& Felder, int32_t GruppenID)
{
    std::vector<int32_t> ids;
    if (auto* g = dynamic_cast<TFeldGruppe*>(Felder.Find(GruppenID)))
        for (const TFeldBasis* f : g->Felder())
            ids.push_back(f->ID());
    return ids;
}

TEST_F(FeldGruppeTest, MembersThatWouldBreakTheTreeAreDroppedAndTheRestKept)
{
    using TGlieder = std::vector<std::pair<int32_t, std::vector<int32_t>>>;
    const struct {
        const char* Name;
        TGlieder Gruppen;
        TGlieder Erwartet;
        bool Beschaedigt;
    } faelle[] = {
        {"a group names itself", {{10, {1, 10, 2}}}, {{10, {1, 2}}}, true},
        {"two groups name each other", {{10, {1, 11}}, {11, {2, 10}}}, {{10, {1, 11}}, {11, {2}}}, true},
        {"a ring of three groups", {{10, {11}}, {11, {12}}, {12, {10, 3}}}, {{10, {11}}, {11, {12}}, {12, {3}}}, true},
        {"a field in two groups", {{10, {1, 2}}, {11, {2, 3}}}, {{10, {1, 2}}, {11, {3}}}, true},
        {"a member named twice", {{10, {1, 2, 1}}}, {{10, {1, 2}}}, true},
        {"a member that is not there", {{10, {1, 99, 2}}}, {{10, {1, 2}}}, false},
        {"a group in a group", {{10, {11, 3}}, {11, {1, 2}}}, {{10, {11, 3}}, {11, {1, 2}}}, false},
    };
    for (const auto& fall : faelle) {
        const QByteArray strom = FeldStrom(layout.Bereich(), {1, 2, 3}, fall.Gruppen);
        TFelder gelesen(nullptr);
        GlobalFelderHook = [&] { return &gelesen; };
        TBytesReader r(strom);
        gelesen._Read(r.get());
        EXPECT_EQ(gelesen.Beschaedigt(), fall.Beschaedigt) << fall.Name;
        EXPECT_EQ(gelesen.Count(), int32_t(3 + fall.Gruppen.size())) << fall.Name << ": no field is lost";
        for (const auto& [id, glieder] : fall.Erwartet)
            EXPECT_EQ(GliederIDs(gelesen, id), glieder) << fall.Name << ", group " << id;
        // Every operation that goes down the members ends.
        QImage bild(200, 200, QImage::Format_ARGB32_Premultiplied);
        TMyGraphics g(&bild, false, true);
        for (int32_t i = 0; i < gelesen.Count(); ++i) {
            TFeldBasis* feld = gelesen.GetItems(i);
            feld->UpdateSDInfos();
            feld->ResetTextChars();
            EXPECT_GE(feld->AnzFelder(true), 0);
            if (!feld->Gruppe())
                feld->Paint(&g);
        }
        // What is kept is a tree, and it is written and read as one.
        const QByteArray wieder = WrittenBytes([&](TWriter* w) { gelesen._Write(w); });
        TFelder zurueck(nullptr);
        GlobalFelderHook = [&] { return &zurueck; };
        TBytesReader r2(wieder);
        zurueck._Read(r2.get());
        EXPECT_FALSE(zurueck.Beschaedigt()) << fall.Name;
        for (const auto& [id, glieder] : fall.Erwartet)
            EXPECT_EQ(GliederIDs(zurueck, id), glieder) << fall.Name << ", group " << id << " written again";
        zurueck.ClearList();
        gelesen.ClearList();
    }
    GlobalFelderHook = [this] { return &felder; };
}

// An old record of Groups groups nested in each other around one area field.
QByteArray AltVerschachtelt(const TFeldFlaeche& Vorlage, int32_t Gruppen)
{
    return WrittenBytes([&](TWriter* w) {
        w->WriteInteger(1); // counted stream
        for (int32_t i = 0; i < Gruppen; ++i) {
            w->WriteInteger(FeldTypeCode(ftGruppe));
            WriteAltBasis(w, Vorlage, 100);
            w->WriteInteger(1);
        }
        w->WriteInteger(FeldTypeCode(ftFlaeche));
        WriteAltBasis(w, Vorlage, 30);
        w->WriteBoolean(false);
        w->WriteBoolean(false);
        Vorlage.OuterFill()->Write(w);
        Vorlage.InnerFill()->Write(w);
    });
}

TEST_F(FeldGruppeTest, GroupsNestedDeeperThanTheLimitAreRefusedInBothFormats)
{
    TFeldFlaeche vorlage(layout.Bereich(), nullptr, 0, 0);
    std::vector<std::pair<int32_t, std::vector<int32_t>>> kette;
    const auto idKette = [&](int32_t Gruppen) {
        kette.clear();
        for (int32_t i = 0; i < Gruppen; ++i)
            kette.push_back({100 + i, {i + 1 < Gruppen ? 101 + i : 1}});
        return FeldStrom(layout.Bereich(), {1}, kette);
    };
    const struct {
        const char* Name;
        int32_t SubVersion;
        QByteArray Strom;
        bool Gelesen;
    } faelle[] = {
        {"nested records at the limit", 27, AltVerschachtelt(vorlage, MaxGruppenTiefe), true},
        {"nested records one level deeper", 27, AltVerschachtelt(vorlage, MaxGruppenTiefe + 1), false},
        {"groups by ID at the limit", CurrentSubVersion, idKette(MaxGruppenTiefe), true},
        {"groups by ID one level deeper", CurrentSubVersion, idKette(MaxGruppenTiefe + 1), false},
    };
    for (const auto& fall : faelle) {
        TFelder gelesen(nullptr);
        GlobalFelderHook = [&] { return &gelesen; };
        TBytesReader r(fall.Strom, fall.SubVersion);
        QString fehler;
        try {
            gelesen._Read(r.get());
        } catch (const EReadError& e) {
            fehler = e.Message();
        }
        EXPECT_EQ(fehler.isEmpty(), fall.Gelesen) << fall.Name << ": " << fehler.toStdString();
        if (!fall.Gelesen)
            EXPECT_EQ(fehler, "Fehler in Layout-Datei!") << fall.Name;
        else {
            EXPECT_EQ(gelesen.Count(), MaxGruppenTiefe + 1) << fall.Name;
            QImage bild(200, 200, QImage::Format_ARGB32_Premultiplied);
            TMyGraphics g(&bild, false, true);
            for (int32_t i = 0; i < gelesen.Count(); ++i)
                if (!gelesen.GetItems(i)->Gruppe()) {
                    EXPECT_EQ(gelesen.GetItems(i)->AnzFelder(true), 1) << fall.Name;
                    gelesen.GetItems(i)->Paint(&g);
                }
        }
        gelesen.ClearList();
    }
    GlobalFelderHook = [this] { return &felder; };
}

} // namespace

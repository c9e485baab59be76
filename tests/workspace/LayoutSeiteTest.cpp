#include "document/layout/LayoutSeite.h"

#include "../common/StreamBytes.h"
#include "TestSeitenLayout.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "fills/Fuellungen.h"
#include "workspace/Hilfslinien.h"

#include <gtest/gtest.h>

namespace {

struct LayoutSeiteTest : ::testing::Test {
    TFelder felder{nullptr};
    void SetUp() override
    {
        RegisterFeldFlaeche();
        RegisterFeldGruppe();
        RegisterFeldGrafik();
        RegisterSeitenHilfen();
        GlobalFelderHook = [this] { return &felder; };
    }
    void TearDown() override
    {
        ZoomThread().Clear();
        SetAktLayers(nullptr);
        felder.ClearList();
        GlobalFelderHook = nullptr;
    }
};

TEST_F(LayoutSeiteTest, PageWithLayersGridGuideLinesGroupAndGraphicRoundTrips)
{
    TSeitenLayout layout(1);
    TLayoutSeite* seite = layout.Seite(0);
    TLayoutBereich* bereich = layout.GetBereich(0, 0, 0);
    TLayers* layers = seite->Layers();
    SetAktLayers(layers);
    auto* gitter = static_cast<TGitter*>(seite->Gitter());
    gitter->GitterX = 25;
    gitter->Einrasten = true;
    auto* linien = static_cast<TFuehrungslinien*>(seite->FLinien());
    linien->Sichtbar = true;
    linien->CreateNewLine(100, 0, 45);
    linien->CreateNewLine(0, 200, 0);

    const auto flaeche = [&](float x) {
        auto* f = new TFeldFlaeche(bereich, nullptr, 0, 0);
        f->SetPosX(x);
        f->SetWidth(50);
        f->SetHeight(50);
        layers->AktLayer()->AddFeld(f);
        return f;
    };
    TFeldBasis* a = flaeche(0);
    TFeldBasis* b = flaeche(100);
    TFeldBasis* c = flaeche(200);
    auto* innen = new TFeldGruppe(std::vector<TFeldBasis*>{a, b});
    new TFeldGruppe(std::vector<TFeldBasis*>{innen, c});
    TLayer* oben = layers->AddNewLayer();
    layers->ActivateLayer(oben);
    auto* grafik = new TFeldGrafik(bereich, nullptr, 0, 0);
    grafik->SetGrafik(QByteArray("\x01\x00\x09\x00", 4));
    oben->AddFeld(grafik);

    const auto schreiben = [&] {
        return WrittenBytes([&](TWriter* w) {
            felder._Write(w);
            seite->_Write(w);
            seite->WriteLayer(w);
        });
    };
    const QByteArray bytes = schreiben();

    SetAktLayers(nullptr);
    felder.ClearList();
    seite->Clear();
    EXPECT_EQ(gitter->GitterX, 50);
    EXPECT_FALSE(linien->HatLinien());
    TBytesReader r(bytes);
    felder._Read(r.get());
    seite->_Read(r.get());
    seite->ReadLayer(r.get());
    EXPECT_EQ(layers->Count(), 2);
    EXPECT_EQ(layers->AktLayer()->Name(), "Ebene 1");
    EXPECT_EQ(gitter->GitterX, 25);
    EXPECT_EQ(linien->Count(), 2);
    EXPECT_EQ(schreiben(), bytes);
}

TEST_F(LayoutSeiteTest, OldPagesKeepTheirAidsAtTheDefaults)
{
    TSeitenLayout layout(1);
    TLayoutSeite* seite = layout.Seite(0);
    const QByteArray basis = WrittenBytes([&](TWriter* w) { seite->TLayoutBasisSeite::_Write(w); });
    static_cast<TGitter*>(seite->Gitter())->GitterX = 10;
    seite->Clear();
    TBytesReader r(basis, 27);
    seite->_Read(r.get());
    EXPECT_EQ(static_cast<TGitter*>(seite->Gitter())->GitterX, 50);
    EXPECT_FALSE(static_cast<TFuehrungslinien*>(seite->FLinien())->Sichtbar);
}

TEST_F(LayoutSeiteTest, NewFieldsFollowTheGridOfThePageShown)
{
    TSeitenLayout layout(1);
    TLayoutBereich* bereich = layout.GetBereich(0, 0, 0);
    static_cast<TGitter*>(layout.Seite(0)->Gitter())->Einfangen = true;
    const float x0 = bereich->PaintRect().X, y0 = bereich->PaintRect().Y;
    TFeldFlaeche ohne(bereich, nullptr, x0 + 65, y0 + 131);
    EXPECT_EQ(ohne.PosX(), 65);
    AktSeite = layout.Seite(0);
    TFeldFlaeche mit(bereich, nullptr, x0 + 65, y0 + 131);
    AktSeite = nullptr;
    EXPECT_EQ(mit.PosX(), 50);
    EXPECT_EQ(mit.PosY(), 150);
}

TEST_F(LayoutSeiteTest, PageIDsAndSnapshots)
{
    const int32_t vorher = SeitenPool().Count();
    auto layout = std::make_unique<TSeitenLayout>(2);
    TLayoutSeite* erste = layout->Seite(0);
    TLayoutSeite* zweite = layout->Seite(1);
    EXPECT_EQ(zweite->SeitenID(), erste->SeitenID() + 1);
    EXPECT_EQ(SeitenPool().FindSeite(zweite->SeitenID()), zweite);
    EXPECT_EQ(SeitenPool().FindSeite(99999), nullptr);
    std::unique_ptr<TLayoutBasisSeite> schnappschuss(zweite->Clone());
    EXPECT_EQ(static_cast<TLayoutSeite*>(schnappschuss.get())->Layers(), nullptr);
    schnappschuss.reset();
    EXPECT_EQ(SeitenPool().Count(), vorher + 2);
    const int32_t id2 = zweite->SeitenID();
    layout->GetBlatt(0)->DelSeite(zweite);
    delete zweite;
    EXPECT_EQ(SeitenPool().NextSeitenID(), id2);
}

// The worker renders clones; the images reach the fields on the main thread only.
TEST_F(LayoutSeiteTest, ZoomThreadRendersCopiesAndInstallsOnTheMainThread)
{
    TSeitenLayout layout(2);
    std::vector<TFeldFlaeche*> mitBild;
    for (int32_t s = 0; s < 2; ++s) {
        TLayers* layers = layout.Seite(s)->Layers();
        for (int i = 0; i < 4; ++i) {
            auto* f = new TFeldFlaeche(layout.GetBereich(0, s, 0), nullptr, 0, 0);
            f->SetPosX(60.0f * i);
            f->SetWidth(50);
            f->SetHeight(40);
            f->InnerFill()->SetDoFill(true);
            f->InnerFill()->SetBGColor(0xFF3366CC);
            f->SetDoOuterFill(true);
            layers->AktLayer()->AddFeld(f);
            if (i != 3) {
                f->CreateBitmap(1, 1);
                mitBild.push_back(f);
            }
        }
    }
    std::vector<const TGPBitmap*> alt;
    for (auto* f : mitBild)
        alt.push_back(f->ShowBitmap());

    AktSeite = layout.Seite(1);
    int repaints = 0;
    ZoomRepaintHook = [&](TPreview*) { ++repaints; };
    ZoomThread().ZoomChanged(1.5f, 1.5f);
    ZoomThread().ZoomChanged(2, 2);
    EXPECT_TRUE(ZoomThread().TimerRunning());
    EXPECT_EQ(ZoomThread().QueueCount(), 6);
    ZoomThread().TimerTick();
    // The main thread goes on changing and rendering the originals meanwhile.
    for (int i = 0; i < 20; ++i)
        for (auto* f : mitBild) {
            f->SetPosY(static_cast<float>(i % 3));
            f->CreateBitmap(1, 1);
        }
    ZoomThread().WaitIdle();
    EXPECT_EQ(ZoomThread().QueueCount(), 0);
    ZoomThread().InstallResults();
    EXPECT_EQ(repaints, 1);
    for (size_t i = 0; i < mitBild.size(); ++i) {
        ASSERT_NE(mitBild[i]->ShowBitmap(), nullptr);
        EXPECT_NE(mitBild[i]->ShowBitmap(), alt[i]);
    }
    AktSeite = nullptr;
    ZoomRepaintHook = nullptr;
}

} // namespace

#include "document/layout/LayoutSeite.h"

#include "../common/StreamBytes.h"
#include "TestSeitenLayout.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "fields/text/FeldText.h"
#include "fills/Fuellungen.h"
#include "fills/patterns/PatternKonfetti.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Image.h"
#include "variables/AutoText.h"
#include "variables/LayoutDienste.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"
#include "workspace/Hilfslinien.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    // The main thread goes on moving the originals meanwhile, which leaves their pictures as they are.
    for (int i = 0; i < 20; ++i)
        for (auto* f : mitBild)
            f->SetPosY(static_cast<float>(i % 3));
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

// The zoom preview's worker paints text fields of date, time, week, counter, random, variable and merge
// placeholders while the main thread expands the same placeholders and changes all they read, round after
// round: the worker reads only its copy of the program's state (taken as it starts), so the images show that
// state, and nothing the two threads share is torn (make tsan runs this under ThreadSanitizer).
TEST_F(LayoutSeiteTest, ZoomThreadPaintsPlaceholdersWhileTheMainThreadExpandsThem)
{
    RegisterFeldText();
    RegisterLayoutDienste();
    for (int i = 0; i < 4; ++i) {
        AutoTextAktStand[i] = 1;
        AutoTextStartWert[i] = 1;
        AutoTextEndWert[i] = AutoTextKeinEnde;
        AutoTextSchrittweite[i] = 1;
    }
    AutoTextDruckDatum = 46000;
    AutoTextZeit = 0.25;
    SetAutoTextClock([] { return 46010.5; });
    auto* wert = new TVarKonstateText(QStringLiteral("Wert"));
    Variablen().Add(wert);
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.CreateNewFields({QStringLiteral("Name")});
    sd.ImportDataBuffer({QStringLiteral("Name"), QStringLiteral("Müller"), QStringLiteral("Schmidt")});
    sd.SetEditMode(false);
    sd.SetFilteredNo(0);

    const QStringList texte = {QStringLiteral("{&TT.MM.JJJJ} {!hh:mm:ss}"), QStringLiteral("{/WW} {%TT.MM.JJ}"),
                               QStringLiteral("{\\JJ-WW} {!hh:mm}"), QStringLiteral("{#A3} {?5}"),
                               QStringLiteral("{$Wert} {&TT+5.MM.JJJJ}")};
    // The merge fields show every kind but the random number, so their images can be compared.
    const QString merge = QStringLiteral("»Name« {!hh:mm:ss} {#A4} {$Wert} {/WW}");
    TSeitenLayout layout(1);
    TLayers* layers = layout.Seite(0)->Layers();
    std::vector<TFeldText*> felder;
    for (int i = 0; i < 200; ++i) {
        auto* f = new TFeldText(layout.GetBereich(0, 0, 0), nullptr, 0, 0);
        f->SetPosX(float(i % 2) * 500);
        f->SetPosY(float(i / 2) * 5);
        f->SetWidth(480);
        f->SetHeight(100);
        f->SetUseParentFont(false);
        f->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        f->DefinedFontInfo()->SetSize(14);
        if (i % 20 == 19) {
            f->SetSeriendruck(true);
            f->SetSDText(merge);
        } else {
            f->SetText(texte[i % texte.size()]);
        }
        layers->AktLayer()->AddFeld(f);
        f->CreateBitmap(1, 1);
        felder.push_back(f);
    }
    AktSeite = layout.Seite(0);

    // What the state is at the start of round R; the main thread moves on from there during the round.
    const auto stand = [&](int R) {
        AutoTextZeit = 0.25 + R / 1440.0;
        AutoTextAktStand[0] = 100 + R;
        wert->SetText(QStringLiteral("Wert %1").arg(R));
        sd.SetFilteredNo(R % 2);
    };
    // A few rounds here; TAGORA_ZOOM_ROUNDS sets more for a run by hand in many fresh processes.
    const char* anzahl = std::getenv("TAGORA_ZOOM_ROUNDS");
    const int runden = anzahl ? std::max(1, std::atoi(anzahl)) : 10;
    for (int r = 0; r < runden; ++r) {
        const float zoom = 0.4f + 0.05f * float(r % 9);
        stand(r);
        ZoomThread().ZoomChanged(zoom, zoom);
        ZoomThread().TimerTick();
        for (int k = 1; ZoomThread().QueueCount() > 0; ++k) {
            AutoTextZeit += 1.0 / 86400;
            ++AutoTextAktStand[0];
            wert->SetText(QStringLiteral("anders %1").arg(k));
            sd.SetFilteredNo(k % 2);
            SetAutoTextClock([k] { return 46010.5 + k * 7; });
            for (const QString& t : texte)
                ExpandAutoText(t);
            ExpandAutoText(sd.GetText(merge));
        }
        ZoomThread().WaitIdle();
        SetAutoTextClock([] { return 46010.5; });
        std::vector<const TGPBitmap*> alt;
        for (TFeldText* f : felder)
            alt.push_back(f->ShowBitmap());
        ZoomThread().InstallResults();
        int neu = 0;
        for (size_t i = 0; i < felder.size(); ++i)
            neu += felder[i]->ShowBitmap() != alt[i];
        ASSERT_EQ(neu, 200) << "round " << r;
        // The last merge field, painted last, shows the state of the round's start.
        if (r % 5 == 0) {
            TFeldText* f = felder[199];
            const std::unique_ptr<TGPBitmap> gezeigt = f->TakeShowBitmap();
            stand(r);
            f->UpdateSDInfos();
            f->CreateBitmap(zoom, zoom);
            ASSERT_NE(f->ShowBitmap(), nullptr);
            EXPECT_TRUE(f->ShowBitmap()->QtImage() == gezeigt->QtImage()) << "round " << r;
        }
    }
    AktSeite = nullptr;
    SetAutoTextClock(nullptr);
    Variablen().Clear();
    sd.Trennen();
    sd.SetEditMode(true);
}

// The colour in the middle of a field's cached rendering.
QRgb Mitte(const TFeldBasis* Feld)
{
    const QImage image = Feld->ShowBitmap()->QtImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

// An image the worker painted shows the field as the round was queued: a field recoloured and repainted
// meanwhile, or a new field drawn under a deleted one's ID, keeps its own; an unchanged field takes it.
TEST_F(LayoutSeiteTest, ZoomThreadInstallsNoImageOverAFieldChangedDuringTheRound)
{
    TSeitenLayout layout(1);
    TLayer* layer = layout.Seite(0)->Layers()->AktLayer();
    const auto flaeche = [&](float X, ARGB Farbe) {
        auto* f = new TFeldFlaeche(layout.GetBereich(0, 0, 0), nullptr, 0, 0);
        f->SetPosX(X);
        f->SetWidth(50);
        f->SetHeight(40);
        f->InnerFill()->SetDoFill(true);
        f->InnerFill()->SetBGColor(Farbe);
        layer->AddFeld(f);
        f->CreateBitmap(1, 1);
        return f;
    };
    TFeldFlaeche* bleibt = flaeche(0, 0xFF2040C0);
    TFeldFlaeche* umgefaerbt = flaeche(60, 0xFF2040C0);
    TFeldFlaeche* geloescht = flaeche(120, 0xFF2040C0);
    AktSeite = layout.Seite(0);
    for (const bool begonnen : {false, true}) {
        SCOPED_TRACE(begonnen ? "changed while the worker paints" : "changed before the worker starts");
        umgefaerbt->InnerFill()->SetBGColor(0xFF2040C0);
        umgefaerbt->FreeShowBitmap();
        umgefaerbt->CreateBitmap(1, 1);
        const TGPBitmap* alt = bleibt->ShowBitmap();
        ZoomThread().ZoomChanged(2, 2);
        if (begonnen)
            ZoomThread().TimerTick();
        umgefaerbt->InnerFill()->SetBGColor(0xFFD02020);
        umgefaerbt->FreeShowBitmap();
        umgefaerbt->CreateBitmap(2, 2);
        const TGPBitmap* neuGemalt = umgefaerbt->ShowBitmap();
        const int32_t id = geloescht->ID();
        layer->DelFeld(geloescht);
        felder.Delete(geloescht);
        geloescht = flaeche(120, 0xFF20A040);
        ASSERT_EQ(geloescht->ID(), id);
        const TGPBitmap* eigenes = geloescht->ShowBitmap();
        if (!begonnen)
            ZoomThread().TimerTick();
        ZoomThread().WaitIdle();
        ZoomThread().InstallResults();
        EXPECT_NE(bleibt->ShowBitmap(), alt);
        EXPECT_EQ(Mitte(bleibt), 0xFF2040C0u);
        EXPECT_EQ(umgefaerbt->ShowBitmap(), neuGemalt);
        EXPECT_EQ(Mitte(umgefaerbt), 0xFFD02020u);
        EXPECT_EQ(geloescht->ShowBitmap(), eigenes);
        EXPECT_EQ(Mitte(geloescht), 0xFF20A040u);
    }
    AktSeite = nullptr;
}

// The worker paints with what its round was queued with and reads nothing the main thread changes or frees
// meanwhile: the sheet's second label removed with its fields, a print run's and the draft view's flags, and
// another layout opened over the whole document (the sanitizer suite sees no freed page read).
TEST_F(LayoutSeiteTest, ZoomThreadPaintsWithWhatTheRoundWasQueuedWith)
{
    const TPatternKonfetti konfetti;
    const auto neuesLayout = [] {
        auto layout = std::make_unique<TSeitenLayout>(2);
        layout->SetAnschnitte(true);
        layout->SetAnschnLinks(40);
        layout->SetAnschnRechts(70);
        for (int32_t s = 0; s < 2; ++s)
            layout->GetBereich(0, s, 0)->SetAnschnSeiten(asLinks | asRechts);
        return layout;
    };
    std::unique_ptr<TSeitenLayout> layout = neuesLayout();
    // On each label a field as wide as the label within its bleed, and one filled with confetti.
    std::vector<TFeldFlaeche*> erstes;
    const auto fuellen = [&](TSeitenLayout& Layout, ARGB Farbe) {
        erstes.clear();
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < 2; ++i) {
                auto* f = new TFeldFlaeche(Layout.GetBereich(0, s, 0), nullptr, 0, 0);
                f->SetPosY(float(i) * 120);
                f->SetWidth(300);
                f->SetHeight(100);
                f->InnerFill()->SetDoFill(true);
                f->InnerFill()->SetBGColor(Farbe);
                if (i == 0)
                    f->SizeHAuto();
                else
                    f->InnerFill()->SetPattern(&konfetti);
                Layout.Seite(s)->Layers()->AktLayer()->AddFeld(f);
                f->CreateBitmap(1, 1);
                if (s == 0)
                    erstes.push_back(f);
            }
        AktSeite = Layout.Seite(0);
    };
    fuellen(*layout, 0xFF2040C0);

    for (const bool entwurf : {false, true}) {
        SCOPED_TRACE(entwurf ? "queued in draft view" : "queued in the normal view");
        AnsichtFlags = {false, entwurf};
        for (TFeldFlaeche* f : erstes)
            f->CreateBitmap(1, 1);
        ZoomThread().ZoomChanged(2, 2);
        if (!entwurf) {
            // The sheet loses its second label, and the fields on it go.
            TLayoutSeite* zweite = layout->Seite(1);
            felder.DeleteAufSeite(zweite);
            zweite->Blatt()->DelSeite(zweite);
            delete zweite;
        }
        // A print run starts; the draft view is left.
        AnsichtFlags = {true, !entwurf};
        ZoomThread().TimerTick();
        ZoomThread().WaitIdle();
        AnsichtFlags = {false, entwurf};
        std::vector<const TGPBitmap*> alt;
        for (TFeldFlaeche* f : erstes)
            alt.push_back(f->ShowBitmap());
        ZoomThread().InstallResults();
        std::vector<std::unique_ptr<TGPBitmap>> vomWorker;
        for (size_t i = 0; i < erstes.size(); ++i) {
            ASSERT_NE(erstes[i]->ShowBitmap(), alt[i]) << "field " << i;
            vomWorker.push_back(erstes[i]->TakeShowBitmap());
        }
        for (size_t i = 0; i < erstes.size(); ++i) {
            erstes[i]->CreateBitmap(2, 2);
            EXPECT_TRUE(erstes[i]->ShowBitmap()->QtImage() == vomWorker[i]->QtImage()) << "field " << i;
            // (Painted with the print's flags, the confetti looks otherwise.)
            if (i != 1)
                continue;
            AnsichtFlags = {true, !entwurf};
            erstes[i]->CreateBitmap(2, 2);
            AnsichtFlags = {false, entwurf};
            EXPECT_FALSE(erstes[i]->ShowBitmap()->QtImage() == vomWorker[i]->QtImage()) << "field " << i;
        }
    }
    AnsichtFlags = {};

    // Another layout opens over the whole document while a round is queued: its new fields, under the old
    // ones' IDs, keep their own images.
    for (TFeldFlaeche* f : erstes)
        f->CreateBitmap(1, 1);
    ZoomThread().ZoomChanged(1.5f, 1.5f);
    felder.ClearList();
    AktSeite = nullptr;
    layout.reset();
    layout = neuesLayout();
    fuellen(*layout, 0xFF20A040);
    std::vector<const TGPBitmap*> eigene;
    for (TFeldFlaeche* f : erstes)
        eigene.push_back(f->ShowBitmap());
    ZoomThread().TimerTick();
    ZoomThread().WaitIdle();
    ZoomThread().InstallResults();
    for (size_t i = 0; i < erstes.size(); ++i)
        EXPECT_EQ(erstes[i]->ShowBitmap(), eigene[i]) << "field " << i;
    AktSeite = nullptr;
}

} // namespace

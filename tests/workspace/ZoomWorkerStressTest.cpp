// The zoom worker on a page with one field of every kind the program knows, every fill kind (texture
// stripes tilted), text fields of five families half following the region's font, formatted text with
// mixed formatting and picture-font text, while the main thread repaints half the fields and changes the
// fields' fonts, the fills (every pattern kind and pattern fill kind among them), the region's font, the
// layout's bleed, the texture library (textures in use deleted, the library loaded anew), the picture font
// (the editor's apply, and a font saved under the same name) and the view flags (a print, the draft view),
// deletes a field and draws a new one under its ID, and removes a second page with its fields, round after
// round. The worker paints only what it owns or what never changes, so nothing the two threads share is torn
// (make tsan runs this under ThreadSanitizer) and every image it paints equals the main thread's paint of
// the state the round was queued in; an image goes only into a field whose picture is still that state.
//
// TAGORA_ZOOM_ROUNDS sets the number of rounds for a run by hand in many fresh processes.
#include "document/layout/LayoutSeite.h"

#include "TestSeitenLayout.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/Strukturen.h"
#include "platform/gdiplus/Image.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/properties/FieldKindList.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zoomworkerstress {

const QStringList Familien = {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                              QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                              QStringLiteral("Liberation Mono")};

// A picture of stripes in Farbe (the tiles of textures and structures, the characters of the picture font).
QImage Bild(int32_t Breite, int32_t Hoehe, QRgb Farbe)
{
    QImage image(Breite, Hoehe, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int32_t x = 0; x < Breite; x += 6)
        p.fillRect(x, 0, 3, Hoehe - x % Hoehe / 2, QColor::fromRgba(Farbe));
    return image;
}

QByteArray Png(const QImage& Image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return bytes;
}

QString Datei(const QTemporaryDir& Ordner, const QString& Name, const QImage& Image)
{
    const QString pfad = Ordner.filePath(Name);
    Image.save(pfad, "PNG");
    return pfad;
}

// The picture font "Kreide" in the state S: characters A, B, C, a and "?" in a colour of S, spacing of S.
std::unique_ptr<TGraphicFont> Kreide(int32_t S)
{
    static const QRgb farben[] = {0xFFCC2200, 0xFF2266CC, 0xFF22AA44};
    auto font = std::make_unique<TGraphicFont>();
    font->SetFilename(QStringLiteral("Kreide"));
    int32_t n = 0;
    for (const QChar ch : {u'A', u'B', u'C', u'a', u'?'}) {
        auto info = std::make_unique<TGFCharInfo>(Png(Bild(60 + 10 * n, 120, farben[(S + n) % 3])));
        info->SetBaseLine(10);
        font->SetCharInfo(GFCharSlot(ch), std::move(info));
        ++n;
    }
    font->SetSpaceSize(float(60 + 20 * (S % 3)));
    font->SetCharSpace(float(5 + S % 4));
    font->CalcFontMetrics();
    return font;
}

// A pattern of every kind but the stripes, which the test fills itself.
std::vector<std::unique_ptr<TPatternBasic>> Muster()
{
    std::vector<std::unique_ptr<TPatternBasic>> muster;
    muster.push_back(std::make_unique<TPatternFlower>());
    muster.push_back(std::make_unique<TPatternStar>());
    muster.push_back(std::make_unique<TPatternCircles>());
    muster.push_back(std::make_unique<TPatternRays>());
    muster.push_back(std::make_unique<TPatternThreads>());
    muster.push_back(std::make_unique<TPatternTiles>());
    muster.push_back(std::make_unique<TPatternVichy>());
    muster.push_back(std::make_unique<TPatternTartan>());
    muster.push_back(std::make_unique<TPatternKonfetti>());
    muster.push_back(std::make_unique<TPatternQuadrate>());
    muster.push_back(std::make_unique<TPatternShapes>());
    muster.push_back(std::make_unique<TPatternRauten>());
    muster.push_back(std::make_unique<TPatternXmasStar>());
    muster.push_back(std::make_unique<TPatternTexture>());
    return muster;
}

struct ZoomWorkerStressTest : ::testing::Test {
    TFelder felder{nullptr};
    QTemporaryDir ordner;
    void SetUp() override
    {
        RegisterFieldKinds();
        RegisterSeitenHilfen();
        RegisterLayoutDienste();
        GlobalFelderHook = [this] { return &felder; };
        SetGraphicFontFolder(ordner.path());
    }
    void TearDown() override
    {
        ZoomThread().Clear();
        AnsichtFlags = {};
        AktSeite = nullptr;
        SetAktLayers(nullptr);
        felder.ClearList();
        GlobalFelderHook = nullptr;
    }
};

TEST_F(ZoomWorkerStressTest, WorkerPaintsEveryKindWhileTheMainThreadEditsFontsFillsAndPictureFonts)
{
    TGPTexture* texturen[] = {GlobalTextures->AddItem(Datei(ordner, "gras.png", Bild(24, 16, 0xFF338833))),
                              GlobalTextures->AddItem(Datei(ordner, "sand.png", Bild(18, 30, 0xFFAA8833)))};
    TStruktur* struktur = GlobalStrukturen->AddItem(Datei(ordner, "leinen.png", Bild(20, 20, 0x60000000)));
    const QString bildDatei = Datei(ordner, "bild.png", Bild(40, 30, 0xFF8844CC));
    TGraphicFont* kreide = GraphicFontsPool().AddNewFont(Kreide(0));

    TSeitenLayout layout(1);
    TLayoutSeite* seite = layout.Seite(0);
    TLayoutBereich* bereich = layout.GetBereich(0, 0, 0);
    TLayer* layer = seite->Layers()->AktLayer();
    layout.SetAnschnitte(true);
    bereich->SetAnschnSeiten(asLinks | asOben | asRechts);
    AktSeite = seite;
    std::vector<TFeldBasis*> alle;
    const auto neu = [&](TFeldBasis* f) {
        const int32_t i = int32_t(alle.size());
        f->SetPosX(float(i % 4) * 240);
        f->SetPosY(float(i / 4 % 4) * 120);
        f->SetWidth(230);
        f->SetHeight(110);
        layer->AddFeld(f);
        alle.push_back(f);
        return f;
    };

    // One field of every kind, as the tool makes it.
    int32_t arten = 0;
    for (const TFieldKind* kind : FieldKinds())
        if (kind && kind->Type != ftGruppe && kind->Klasse.Create) {
            neu(kind->Klasse.Create(bereich, nullptr, 0, 0));
            ++arten;
        }
    ASSERT_GE(arten, 20);

    // Text in five families, half in the region's font.
    std::vector<TFeldText*> texte;
    for (int32_t i = 0; i < 10; ++i) {
        auto* f = static_cast<TFeldText*>(neu(new TFeldText(bereich, nullptr, 0, 0)));
        f->SetText(QStringLiteral("Grüße aus %1 – Zeile %2").arg(Familien[i % 5]).arg(i));
        f->SetUseParentFont(i % 2 == 0);
        // Placed within the region's bleed.
        if (i % 3 == 0)
            f->PutRelXPos(rxpRahmenMitte);
        texte.push_back(f);
    }
    // Formatted text with bold, colour, background and underline, half in the region's font.
    std::vector<TFeldVarText*> formatiert;
    for (int32_t i = 0; i < 4; ++i) {
        auto* f = static_cast<TFeldVarText*>(neu(new TFeldVarText(bereich, nullptr, 0, 0)));
        f->VarText()->SetText(QStringLiteral("Fett rot\rGelb hinterlegt und doppelt unterstrichen"), btjustLeft);
        TMyFormTextPart* erster = f->VarText()->GetPara(0)->GetPart(0);
        erster->SetBold(bsTrue);
        erster->SetFontColor(0xFFCC0000);
        TMyFormTextPart* zweiter = f->VarText()->GetPara(1)->GetPart(0);
        zweiter->SetBackColor(0xFFFFEE00);
        zweiter->SetUnderline(mftuDouble);
        f->SetUseParentFont(i % 2 == 1);
        formatiert.push_back(f);
    }
    // Picture-font text.
    std::vector<TFeldGrafikText*> grafikTexte;
    for (int32_t i = 0; i < 2; ++i) {
        auto* f = static_cast<TFeldGrafikText*>(neu(new TFeldGrafikText(bereich, nullptr, 0, 0)));
        f->SetGraphicFont(kreide);
        f->SetText(i == 0 ? QStringLiteral("ABC abc") : QStringLiteral("CAB\rBAC?"));
        f->SetFontSize(float(40 + 20 * i));
        grafikTexte.push_back(f);
    }
    // Every fill kind: colour, gradient, hatch, texture, picture, texture stripes tilted, structure.
    std::vector<TFeldFlaeche*> flaechen;
    for (int32_t i = 0; i < 7; ++i) {
        auto* f = static_cast<TFeldFlaeche*>(neu(new TFeldFlaeche(bereich, nullptr, 0, 0)));
        f->InnerFill()->SetDoFill(true);
        flaechen.push_back(f);
    }
    flaechen[3]->InnerFill()->SetFillBG(new TFillTexture());
    flaechen[4]->InnerFill()->SetFillBG(new TFillImage(bildDatei));
    flaechen[6]->InnerFill()->SetStructure(struktur);
    flaechen[6]->InnerFill()->SetDrawStructure(true);
    // Every pattern kind, the kinds passed on from area to area as the state changes.
    const std::vector<std::unique_ptr<TPatternBasic>> muster = Muster();
    std::vector<TFeldFlaeche*> musterFlaechen;
    for (size_t i = 0; i < muster.size(); ++i) {
        auto* f = static_cast<TFeldFlaeche*>(neu(new TFeldFlaeche(bereich, nullptr, 0, 0)));
        f->InnerFill()->SetDoFill(true);
        musterFlaechen.push_back(f);
    }

    // The fields the main thread repaints during a round; the others it changes without freeing their pictures.
    const auto bearbeitet = [&](const TFeldBasis* F) {
        return (std::ranges::find(alle, F) - alle.begin()) % 2 == 1;
    };
    // The state S of everything the main thread changes; the pictures of the fields changed are freed, only
    // those of the fields repainted during a round while one is under way (Runde).
    const auto stand = [&](int32_t S, bool Runde) {
        layout.SetAnschnLinks(float(20 + S % 4 * 15));
        layout.SetAnschnOben(float(10 + S % 3 * 20));
        layout.SetAnschnRechts(float(30 + S % 5 * 10));
        TFontInfo regionFont(Familien[S % 5], float(9 + S % 4), 0xFF000000 | (uint32_t(S) * 0x1F3D5Bu));
        regionFont.SetBold(S % 3 == 1);
        bereich->SetFontInfo(&regionFont);
        // As after the layout's dialog: every field lays its text out anew.
        for (TFeldBasis* f : alle)
            f->ResetTextChars();
        for (size_t i = 0; i < texte.size(); ++i) {
            TFontInfo eigen(Familien[(i + size_t(S)) % 5], float(8 + (i + size_t(S)) % 7), 0xFF202020);
            eigen.SetItalic((i + size_t(S)) % 2 == 0);
            texte[i]->SetTextFont(&eigen);
            texte[i]->SetUseParentFont(i % 2 == 0);
            texte[i]->ResetTextChars();
        }
        for (size_t i = 0; i < formatiert.size(); ++i) {
            TFontInfo eigen(Familien[(i + size_t(S) + 2) % 5], float(7 + (i + size_t(S)) % 5), 0xFF000060);
            formatiert[i]->PutTextFont(&eigen);
            formatiert[i]->SetUseParentFont(i % 2 == 1);
            formatiert[i]->ResetTextChars();
        }
        flaechen[0]->InnerFill()->SetBGColor(0xFF000000 | (uint32_t(S) * 0x254A13u));
        flaechen[1]->InnerFill()->Reset(TBlendFillType(bfVert + S % 6), 0xFFFF8800, 0xFF0044AA | uint32_t(S % 7), true);
        flaechen[2]->InnerFill()->Reset(HatchStyle(S % 6), 0xFF004400, 0xFFEEEEDD, true);
        static_cast<TFillTexture*>(flaechen[3]->InnerFill()->FillBG())->SetTexture(texturen[S % 2]);
        // Stripes of every pattern fill kind: textures and hatches tilted, gradient, colours in turn.
        TPatternStripes streifen;
        for (int32_t k = 0; k < 5; ++k) {
            auto* stripe = new TPatternStripe();
            TPatternFill* fill = stripe->Fill();
            switch (k) {
            case 0:
            case 1:
                fill->SetFillType(pftTexture);
                fill->SetTexture(texturen[(S + k) % 2]);
                fill->SetTilt(true);
                break;
            case 2:
                fill->SetFillType(pftHatched);
                fill->HatchInfo() = TGPHatchInfo(HatchStyle(S % 6), 0xFF224488, 0xFFFFFFEE);
                fill->SetTilt(true);
                break;
            case 3: fill->SetFillType(pftBlending); break;
            default:
                fill->SetFillType(pftMultiColor);
                fill->AddColor(0xFF000000 | (uint32_t(S) * 0x1F3D5Bu));
                break;
            }
            stripe->SetSize(float(8 + S % 3 * 4));
            streifen.AddStripe(stripe);
        }
        flaechen[5]->InnerFill()->SetPattern(&streifen);
        flaechen[6]->InnerFill()->SetBGColor(0xFFDDCCBB | uint32_t(S % 5));
        for (size_t i = 0; i < musterFlaechen.size(); ++i)
            musterFlaechen[i]->InnerFill()->SetPattern(muster[(i + size_t(S)) % muster.size()].get());
        for (TFeldFlaeche* f : flaechen)
            if (!Runde || bearbeitet(f))
                f->FreeShowBitmap();
        for (TFeldFlaeche* f : musterFlaechen)
            if (!Runde || bearbeitet(f))
                f->FreeShowBitmap();
        // The picture font: the editor's apply on odd states (the pool's font changed in place), saving
        // under the same name on even ones.
        std::unique_ptr<TGraphicFont> font = Kreide(S);
        if (S % 2 == 1) {
            kreide->SetSpaceSize(font->SpaceSize());
            kreide->SetCharSpace(font->CharSpace());
            for (int32_t slot = 0; slot < GFSlotCount; ++slot)
                kreide->SetCharInfo(slot, font->CharInfo(slot) ? std::make_unique<TGFCharInfo>(font->CharInfo(slot))
                                                               : nullptr);
            kreide->CalcFontMetrics();
            GraphicFontChanged(kreide);
        } else {
            ASSERT_EQ(GraphicFontsPool().AddNewFont(std::move(font)), kreide);
        }
    };
    const auto neuMalen = [&](float Zoom, bool Runde) {
        for (TFeldBasis* f : alle)
            if (!Runde || bearbeitet(f))
                f->CreateBitmap(Zoom, Zoom);
    };
    // A field drawn last, deleted during each round and drawn anew, so that the new one gets its ID.
    const auto ersatzMalen = [&](ARGB Farbe) {
        auto* f = new TFeldFlaeche(bereich, nullptr, 0, 0);
        f->SetPosY(500);
        f->SetWidth(200);
        f->SetHeight(90);
        f->InnerFill()->SetDoFill(true);
        f->InnerFill()->SetBGColor(Farbe);
        layer->AddFeld(f);
        f->CreateBitmap(1, 1);
        return f;
    };
    TFeldFlaeche* ersatz = ersatzMalen(0xFF2040C0);
    // A second page of another layout whose fields span its region within the bleed; taken away with them
    // during each round.
    const auto zweiteSeite = [&] {
        auto zweites = std::make_unique<TSeitenLayout>(1, false);
        zweites->SetAnschnitte(true);
        zweites->SetAnschnLinks(45);
        zweites->SetAnschnRechts(25);
        TLayoutBereich* b = zweites->GetBereich(0, 0, 0);
        b->SetAnschnSeiten(asLinks | asRechts);
        for (int32_t i = 0; i < 3; ++i) {
            auto* f = new TFeldFlaeche(b, nullptr, 0, 0);
            f->SetPosY(float(i) * 100);
            f->SetHeight(90);
            f->InnerFill()->SetDoFill(true);
            f->InnerFill()->SetPattern(muster[size_t(i)].get());
            f->SizeHAuto();
            zweites->Seite(0)->Layers()->AktLayer()->AddFeld(f);
            f->CreateBitmap(1, 1);
        }
        return zweites;
    };

    const char* anzahl = std::getenv("TAGORA_ZOOM_ROUNDS");
    const int32_t runden = anzahl ? std::max(1, std::atoi(anzahl)) : 4;
    for (int32_t r = 0; r < runden; ++r) {
        const float zoom = 0.5f + 0.1f * float(r % 5);
        stand(r, false);
        neuMalen(1, false);
        std::unique_ptr<TSeitenLayout> zweites = zweiteSeite();
        ZoomThread().ZoomChanged(zoom, zoom);
        const int32_t eingereiht = ZoomThread().QueueCount();
        ASSERT_GE(eingereiht, arten) << "round " << r;
        std::vector<uint64_t> eingereihtIn;
        for (TFeldBasis* f : alle)
            eingereihtIn.push_back(f->BildStand());
        ZoomThread().TimerTick();
        // The main thread edits and repaints while the worker paints the round's clones.
        for (int32_t k = 1; k == 1 || ZoomThread().QueueCount() > 0; ++k) {
            stand(1000 + r * 7 + k, true);
            // A print run, the draft view.
            AnsichtFlags = {k % 2 == 1, k % 3 != 1};
            neuMalen(0.3f + 0.1f * float(k % 4), true);
            if (k == 1) {
                // The texture library changes under the worker: the textures in use taken out of it, and
                // its folder loaded anew.
                for (TGPTexture* t : texturen)
                    GlobalTextures->Delete(t);
                GlobalTextures->Load(ordner.path(), {QStringLiteral("png")});
                // The second page goes with its fields; the last field is deleted and a new one drawn.
                TLayer* zweiterLayer = zweites->Seite(0)->Layers()->AktLayer();
                for (TFeldBasis* f : std::vector<TFeldBasis*>(zweiterLayer->Felder())) {
                    zweiterLayer->DelFeld(f);
                    felder.Delete(f);
                }
                zweites.reset();
                layer->DelFeld(ersatz);
                const int32_t id = ersatz->ID();
                felder.Delete(ersatz);
                ersatz = ersatzMalen(0xFF20A040 + uint32_t(r));
                ASSERT_EQ(ersatz->ID(), id);
            }
        }
        ZoomThread().WaitIdle();
        AnsichtFlags = {};
        std::vector<const TGPBitmap*> alt;
        std::vector<uint64_t> vorher;
        for (TFeldBasis* f : alle) {
            alt.push_back(f->ShowBitmap());
            vorher.push_back(f->BildStand());
        }
        const TGPBitmap* ersatzBild = ersatz->ShowBitmap();
        ZoomThread().InstallResults();
        // An image goes into a field whose picture is still the one the round was queued with; the fields
        // repainted meanwhile and the new field under the deleted one's ID keep their own.
        EXPECT_EQ(ersatz->ShowBitmap(), ersatzBild) << "round " << r;
        std::vector<std::unique_ptr<TGPBitmap>> vomWorker;
        int32_t installiert = 0;
        for (size_t i = 0; i < alle.size(); ++i) {
            const bool neu = alle[i]->ShowBitmap() != alt[i];
            EXPECT_EQ(neu, vorher[i] == eingereihtIn[i])
                << "round " << r << ", field " << i << " (" << alle[i]->FeldName().toStdString() << ")";
            if (bearbeitet(alle[i])) {
                EXPECT_FALSE(neu) << "round " << r << ", field " << i;
            }
            installiert += neu;
            vomWorker.push_back(neu ? alle[i]->TakeShowBitmap() : nullptr);
        }
        ASSERT_GE(installiert, arten / 2) << "round " << r;
        // Each image the worker painted is the main thread's paint of the round's state.
        stand(r, false);
        for (size_t i = 0; i < alle.size(); ++i) {
            if (!vomWorker[i])
                continue;
            alle[i]->FreeShowBitmap();
            alle[i]->CreateBitmap(zoom, zoom);
            ASSERT_NE(alle[i]->ShowBitmap(), nullptr);
            EXPECT_TRUE(alle[i]->ShowBitmap()->QtImage() == vomWorker[i]->QtImage())
                << "round " << r << ", field " << i << " (" << alle[i]->FeldName().toStdString() << ")";
        }
    }
}

} // namespace zoomworkerstress

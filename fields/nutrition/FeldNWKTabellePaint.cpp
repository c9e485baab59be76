// TFeldNWKTabelle, painting: the table is laid out anew on every paint from the top down (title,
// header row, rows, notes), then filled, lined and written.
#include "fields/nutrition/FeldNWKTabelle.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"

#include <algorithm>

namespace {

constexpr float Grenzen = 100000.0f; // a layout height without limit

// One text to write: where, how aligned, in which font.
struct TNWKText {
    QString Text;
    TGPRectF Rect;
    StringAlignment Align;
};

class TNWKSetzer {
public:
    TNWKSetzer(TMyGraphics* Graphics, const TFontInfo* Font) : FGraphics(Graphics), FFont(Font->CreateFont(Graphics))
    {
        FFormat.SetTrimming(StringTrimmingWord);
        FSizeMM = std::max(Font->SizeMM(), 1.0f);
    }
    // The height of a text laid out in a width (lines wrap at words).
    float Hoehe(const QString& Text, float Breite) const
    {
        if (Text.isEmpty() || !FFont)
            return 0;
        TGPRectF box{};
        if (FGraphics->MeasureString(Text, -1, FFont.get(), TGPRectF{0, 0, std::max(Breite, 1.0f), Grenzen}, &FFormat,
                                     &box) != Ok)
            return 0;
        return box.Height;
    }
    // The width of a text on one line.
    float Breite(const QString& Text) const
    {
        if (Text.isEmpty() || !FFont)
            return 0;
        TGPRectF box{};
        if (FGraphics->MeasureString(Text, -1, FFont.get(), TGPPointF{0, 0}, &FFormat, &box) != Ok)
            return 0;
        return box.Width;
    }
    void Schreibe(const std::vector<TNWKText>& Texte, ARGB Farbe)
    {
        if (!FFont)
            return;
        TGPSolidBrush brush(Farbe);
        for (const TNWKText& t : Texte) {
            FFormat.SetAlignment(t.Align);
            FGraphics->DrawString(t.Text, -1, FFont.get(), t.Rect, &FFormat, &brush);
        }
        FFormat.SetAlignment(StringAlignmentNear);
    }
    float SizeMM() const { return FSizeMM; }

private:
    TMyGraphics* FGraphics;
    std::unique_ptr<TGPFont> FFont;
    TGPStringFormat FFormat;
    float FSizeMM;
};

struct TZeilenBox {
    TNWKTabZeile* Zeile;
    float Y = 0;    // top of the row box
    float Hoehe = 0; // the row box, the extra space of a heading row included
    float Luecke = 0; // the gap after the row
};

bool Trennt(TNWKTabZeTrenner Trenner, const TNWKTabZeile* Vor, const TNWKTabZeile* Nach)
{
    return Trenner == tztZeile ||
           (Trenner == tztGruppe &&
            (Nach->Angabe()->IstGruppe() || Nach->Angabe()->Klasse() != Vor->Angabe()->Klasse()));
}

void Linie(TMyGraphics* Graphics, ARGB Farbe, float Dicke, float X1, float X2, float Y)
{
    TGPPen pen(Farbe, Dicke);
    Graphics->DrawLine(&pen, X1, Y, X2, Y);
}

} // namespace

void TFeldNWKTabelle::UpdateSterne()
{
    FAnzSterne = FPortSterne = FRMSterne = FNRVSterne = 0;
    if (PortStern && FTabSpalten->GetSpalte(tsaPortG)->Sichtbar())
        FPortSterne = ++FAnzSterne;
    if (RMStern && FTabSpalten->RMSichtbar())
        FRMSterne = ++FAnzSterne;
    if (FHatVitOrMin && ((VMInTab && !VMGruppeAnz) || VMNRVStern))
        FNRVSterne = ++FAnzSterne;
}

void TFeldNWKTabelle::PaintSchatten(TMyGraphics* Graphics)
{
    if (DoOuterFill() || InnerFill()->DoFill())
        TFeldFlaeche::PaintSchatten(Graphics);
}

void TFeldNWKTabelle::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    try {
        PaintPrologue(Graphics);
        if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
            PaintDesignName(Graphics);
        } else {
            if (!DynBreite && !DynHoehe)
                PaintFlaeche(Graphics, RelRect(), Angle());
            TGPRectF r = RelRect();
            InsetContentRect(r);
            InflateRectF(r, -HorzFeldAbst, -VertFeldAbst);
            PaintTabelle(Graphics, r);
        }
    } catch (...) {
        Graphics->Restore(state);
        throw;
    }
    Graphics->Restore(state);
}

void TFeldNWKTabelle::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    if (!DynBreite && !DynHoehe)
        PaintFlaeche(Graphics, RelRect(), Angle());
    TGPRectF r = RelRect();
    InsetContentRect(r);
    InflateRectF(r, -HorzFeldAbst, -VertFeldAbst);
    PaintTabelle(Graphics, r);
}

void TFeldNWKTabelle::PaintTabelle(TMyGraphics* Graphics, const TGPRectF& R)
{
    if (R.Width <= 0 || R.Height <= 0)
        return;
    UpdateSterne();
    const GraphicsState state = Graphics->Save();
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    Umrahmung->VoidPaths();
    TabRahmen->VoidPaths();

    const TFontInfo titelFont(TitelFont.get(), FFontInfo.get());
    const TFontInfo kopfFont(KZeTextInfo.get(), FFontInfo.get());
    TNWKSetzer titel(Graphics, &titelFont), kopf(Graphics, &kopfFont), text(Graphics, FFontInfo.get());
    const bool hatTitel = !Titel.isEmpty();

    // ---- the outline and the title above the table
    TGPRectF c = R;
    TGPRectF tt{};
    float titelHoehe = 0;
    auto titelHoeheIn = [&](float breite) {
        return titel.Hoehe(Titel, breite) + TitelAbstand + (TitelInTab && TitelTLinie ? TitelTLDicke : 0) + 1.5f;
    };
    if (UmrahmungZeigen) {
        c = Umrahmung->GetInnerRect(R, TabRahmen.get(), true);
        tt = c;
        c.Y += AbstandO;
        c.Height -= AbstandO;
        c.X += AbstandL;
        c.Width -= AbstandL + AbstandR;
        if (hatTitel && !TitelInTab) {
            titelHoehe = titelHoeheIn(tt.Width);
            const float band = c.Y - tt.Y;
            tt.Height = titelHoehe;
            tt.Y += std::max(0.0f, (band - titelHoehe) / 2);
            if (tt.Y + titelHoehe > c.Y) {
                const float bottom = c.Y + c.Height;
                c.Y = tt.Y + titelHoehe;
                c.Height = bottom - c.Y;
            }
        }
    } else if (hatTitel && !TitelInTab) {
        titelHoehe = titelHoeheIn(R.Width);
        tt = TGPRectF{R.X, R.Y, R.Width, titelHoehe};
        c.Y += titelHoehe;
        c.Height -= titelHoehe;
    }
    const TGPRectF t = c;
    c = TabRahmen->GetInnerRect(t, nullptr, TabRahmenZeigen);

    // ---- rows of the main table: the nutrients, then vitamins and minerals with their headings
    std::vector<std::unique_ptr<TNWKTabZeile>> kopfZeilen;
    std::vector<TZeilenBox> zeilen;
    auto nimm = [&](const TNWKTabZeilen& liste, TNWKAngabeBasis* gruppe) {
        if (liste.empty())
            return;
        if (gruppe && VMGruppeAnz) {
            kopfZeilen.push_back(std::make_unique<TNWKTabZeile>(gruppe));
            UpdateZeilenText(kopfZeilen.back().get());
            zeilen.push_back({kopfZeilen.back().get()});
        }
        for (const auto& z : liste)
            zeilen.push_back({z.get()});
    };
    nimm(FTabZeilen, nullptr);
    nimm(FVitamine, NWKInfos().Vitamine());
    nimm(FMinerale, NWKInfos().Mineralien());
    TNWKTabNRVDarst nrvDarst = nrvdGleicheZ;
    if (VMGruppeAnz && FTabSpalten->GetSpalte(tsa100P)->Anzeigen && FTabSpalten->GetSpalte(tsaPortP)->Anzeigen)
        nrvDarst = nrvdNurProz;
    else if (VMNRVNeueZeile)
        nrvDarst = nrvdEigeneZ;
    FTabSpalten->UpdateColPos(c);
    for (TZeilenBox& z : zeilen)
        z.Zeile->CreateTexte(FTabSpalten.get(), nrvDarst, FNRVSterne);

    // ---- title inside the table
    if (hatTitel && TitelInTab) {
        titelHoehe = titelHoeheIn(c.Width);
        tt = TGPRectF{c.X, c.Y, c.Width, titelHoehe};
        c.Y += titelHoehe;
        c.Height -= titelHoehe;
    }
    const TGPRectF c0 = c;

    // ---- header row: every heading ends on the row's bottom line
    const TNWKTabSpalte* namen = FTabSpalten->GetSpalte(tsaText);
    std::vector<TNWKText> kopfTexte;
    float hk = 0;
    auto kopfText = [&](const TNWKTabSpalte* s, const QString& inhalt, StringAlignment align) {
        if (inhalt.isEmpty())
            return;
        const float h = kopf.Hoehe(inhalt, s->TextBreite());
        hk = std::max(hk, h);
        kopfTexte.push_back({inhalt, TGPRectF{s->TextPos, 0, s->TextBreite(), h}, align});
    };
    kopfText(namen, namen->GetKopfText(false, 0, 0), StringAlignmentNear);
    const TNWKTabSpalte* s100 = FTabSpalten->GetSpalte(tsa100G);
    if (s100->Anzeigen)
        kopfText(s100, s100->GetKopfText(false, 0, 0), StringAlignmentFar);
    else
        kopfText(namen, s100->GetKopfText(false, 0, 0), StringAlignmentFar);
    for (TNWKTabSpArt art : {tsa100P, tsaPortG, tsaPortP})
        if (const TNWKTabSpalte* s = FTabSpalten->GetSpalte(art); s->Sichtbar())
            kopfText(s, s->GetKopfText(RIstattRM, FPortSterne, FRMSterne), StringAlignmentFar);
    hk += kopf.SizeMM() / 2;
    for (TNWKText& k : kopfTexte)
        k.Rect.Y = c.Y + hk - k.Rect.Height;
    const TGPRectF kRect{c.X, c.Y, c.Width, hk};
    const float g = KZeTrennlinie ? std::max(KZeAbstand, KZeTrLiDicke) : KZeAbstand;

    // ---- rows: label with its amount in the names column or amounts in their own columns
    std::vector<TNWKText> zeilenTexte;
    const bool davonEinr = NWKInfos().DavonEinr();
    float y = c.Y + hk + g;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        TZeilenBox& z = zeilen[i];
        const TNWKTabZeile* zeile = z.Zeile;
        const float extra = zeile->Angabe()->Einheit() == nwkOhne ? 10.0f : 0.0f;
        const float top = y + extra + 5.0f;
        const float einzug = davonEinr && dynamic_cast<const TNWKAngabeDavon*>(zeile->Angabe()) ? 20.0f : 0.0f;
        const float nx = namen->TextPos + einzug;
        const float nb = namen->TextBreite() - einzug;
        float h = 0;
        if (!s100->Anzeigen && !zeile->W100.isEmpty()) {
            const float wEins = text.Breite(zeile->Text + QLatin1Char(' ') + zeile->W100);
            if (wEins + 20.0f <= nb) {
                h = text.Hoehe(zeile->Text, nb);
                zeilenTexte.push_back({zeile->Text, TGPRectF{nx, top, nb, h}, StringAlignmentNear});
                zeilenTexte.push_back({zeile->W100, TGPRectF{nx, top, nb, h}, StringAlignmentFar});
            } else if (zeile->WertUmbr()) {
                // The amount stands right of the label's block and wraps there.
                h = text.Hoehe(zeile->Text, nb);
                const float wb = std::min(text.Breite(zeile->Text), nb);
                zeilenTexte.push_back({zeile->Text, TGPRectF{nx, top, nb, h}, StringAlignmentNear});
                const float rest = std::max(nb - wb - 20.0f, 1.0f);
                const float wh = text.Hoehe(zeile->W100, rest);
                zeilenTexte.push_back({zeile->W100, TGPRectF{nx + nb - rest, top, rest, wh}, StringAlignmentFar});
                h = std::max(h, wh);
            } else {
                // The label wraps 2 mm short of the amount, which stands on the label's last line.
                const float ww = std::min(text.Breite(zeile->W100), nb);
                const float lb = std::max(nb - ww - 20.0f, 1.0f);
                h = text.Hoehe(zeile->Text, lb);
                zeilenTexte.push_back({zeile->Text, TGPRectF{nx, top, lb, h}, StringAlignmentNear});
                const float zeilenHoehe = text.Hoehe(QStringLiteral("X"), nb);
                const float wh = text.Hoehe(zeile->W100, nb);
                zeilenTexte.push_back({zeile->W100, TGPRectF{nx, top + std::max(0.0f, h - zeilenHoehe), nb, wh},
                                       StringAlignmentFar});
                h = std::max(h, h - zeilenHoehe + wh);
            }
        } else {
            h = text.Hoehe(zeile->Text, nb);
            zeilenTexte.push_back({zeile->Text, TGPRectF{nx, top, nb, h}, StringAlignmentNear});
        }
        auto spalte = [&](TNWKTabSpArt art, const QString& inhalt) {
            const TNWKTabSpalte* s = FTabSpalten->GetSpalte(art);
            if (!s->Sichtbar() || inhalt.isEmpty())
                return;
            const float hs = text.Hoehe(inhalt, s->TextBreite());
            h = std::max(h, hs);
            zeilenTexte.push_back({inhalt, TGPRectF{s->TextPos, top, s->TextBreite(), hs}, StringAlignmentFar});
        };
        if (s100->Anzeigen)
            spalte(tsa100G, FTabSpalten->InkludeRM && !zeile->P100.isEmpty() ? zeile->W100 + QLatin1Char(' ') + zeile->P100
                                                                             : zeile->W100);
        spalte(tsa100P, zeile->P100);
        spalte(tsaPortG, FTabSpalten->InkludeRM && !zeile->PPort.isEmpty() ? zeile->WPort + QLatin1Char(' ') + zeile->PPort
                                                                           : zeile->WPort);
        spalte(tsaPortP, zeile->PPort);
        z.Y = y;
        z.Hoehe = h + 3.0f + 10.0f + extra;
        y += z.Hoehe;
        if (i + 1 < zeilen.size()) {
            const bool a = Trennt(ZeAbstTrenner, zeile, zeilen[i + 1].Zeile);
            const bool l = Trennt(ZeTrLiTrenner, zeile, zeilen[i + 1].Zeile);
            z.Luecke = a && l ? std::max(ZeAbstand, ZeTrLiDicke) : a ? ZeAbstand : l ? ZeTrLiDicke : 0;
            y += z.Luecke;
        }
    }
    if (ZeTrLiTrenner != tztKeiner && HinwAbstand > 0)
        y += ZeTrLiDicke;
    const float zeilenEnde = y;

    // ---- notes: portion note, reference-intake note, nutrient reference values, with their stars
    std::vector<TNWKText> hinwTexte;
    const float hinwTop = zeilenEnde + HinwAbstand;
    float hy = hinwTop + 1.5f + (HinwTrennlinie ? HinwTrLiDicke : 0);
    const float sternBreite = FAnzSterne > 0 ? text.Breite(QString(FAnzSterne, QLatin1Char('*')) + QLatin1Char('_')) : 0;
    const float hx = c.X + 5.0f + (FAnzSterne > 0 ? sternBreite + 5.0f : 0);
    const float hb = std::max(c.Width - 10.0f - (hx - c.X - 5.0f), 1.0f);
    float hn = 0;
    auto hinweis = [&](int32_t sterne, const QString& inhalt) {
        if (inhalt.isEmpty())
            return;
        const float h = text.Hoehe(inhalt, hb);
        if (sterne > 0)
            hinwTexte.push_back({QString(sterne, QLatin1Char('*')), TGPRectF{c.X + 5.0f, hy, sternBreite, h}, StringAlignmentFar});
        hinwTexte.push_back({inhalt, TGPRectF{hx, hy, hb, h}, StringAlignmentNear});
        hy += h + 5.0f;
        hn += h + 5.0f;
    };
    const bool portSichtbar = FTabSpalten->GetSpalte(tsaPortG)->Sichtbar();
    if (PortHinwZeigen == hzInTab && portSichtbar)
        hinweis(FPortSterne, GetPortHinweis());
    auto inSprachen = [&](TNWKAngabenArt art) {
        return TextInSprachen([art](const TNWKSprachenInfo* s) { return s->GetBegriff(art); });
    };
    if (FTabSpalten->RMSichtbar()) {
        QString rm = inSprachen(nwkRM);
        if (VMNRVMitRM && VMInTab && FHatVitOrMin)
            rm += QStringLiteral("   ") + QString(std::max(FNRVSterne, 0), QLatin1Char('*')) + QLatin1Char(' ') +
                  inSprachen(nwkNRV);
        hinweis(FRMSterne, rm);
    }
    if (FHatVitOrMin && !VMNRVMitRM)
        hinweis(FNRVSterne, (VMGruppeAnz ? QStringLiteral("NRV = ") : QString()) + inSprachen(nwkNRV));
    if (hn > 0) {
        hn += 5.0f;
        if (HinwTrennlinie)
            hn += HinwTrLiDicke;
    }
    const TGPRectF nRect{c.X, hinwTop, c.Width, hn};
    TGPRectF tRect = t;
    tRect.Height = hinwTop + hn + (TabRahmenZeigen ? TabRahmen->Breite() : 0) + TabRahmen->AusbuchtungU() - t.Y;

    // ---- drawing
    TGPRectF o = R;
    if (UmrahmungZeigen) {
        o.Height = tRect.Y + tRect.Height + Umrahmung->Breite() + AbstandU - R.Y;
        if (AbstandFuellung->DoFill())
            AbstandFuellung->Fill(Graphics, AbstFuellVon == tffAussen ? o : Umrahmung->GetInnerRect(o, nullptr, true),
                                  false);
    }
    if (TabFuellung->DoFill())
        TabFuellung->Fill(Graphics, tRect, false);
    if (hatTitel && TitelInTab)
        TitelFuellung->Fill(Graphics, tt, false);
    KZeFuellung->Fill(Graphics, kRect, false);
    bool wechsel = true;
    TNWKKlasse vorher = nwkkNaehrwert;
    for (const TZeilenBox& z : zeilen) {
        const TGPRectF box{c.X, z.Y, c.Width, z.Hoehe};
        TFillInfo* f = nullptr;
        switch (ZeFuellung) {
        case tzfKeine: break;
        case tzfZeile: f = ZeFuellungA.get(); break;
        case tzfWechselZ:
            wechsel = !wechsel;
            f = wechsel ? ZeFuellungB.get() : ZeFuellungA.get();
            break;
        case tzfWechselG:
            if (z.Zeile->Angabe()->IstGruppe() || z.Zeile->Angabe()->Klasse() != vorher)
                wechsel = !wechsel;
            f = wechsel ? ZeFuellungB.get() : ZeFuellungA.get();
            break;
        }
        if (f)
            f->Fill(Graphics, box, false);
        vorher = z.Zeile->Angabe()->Klasse();
    }
    if (hn > 0)
        HinwFuellung->Fill(Graphics, nRect, false);

    // column fills and separator lines over the rows
    const TGPRectF tabRect{c0.X, c0.Y, c0.Width, zeilenEnde - c0.Y};
    for (int32_t i = 0; i < NWKTabSpaltenAnzahl; ++i) {
        const TNWKTabSpalte* s = FTabSpalten->GetSpalte(TNWKTabSpArt(i));
        if (!s->Sichtbar() || !s->Fuellung->DoFill())
            continue;
        const float oben = s->FAuchSpK ? tabRect.Y : tabRect.Y + hk + g;
        s->Fuellung->Fill(Graphics, TGPRectF{s->SpaPos, oben, s->Breite(), tabRect.Y + tabRect.Height - oben}, false);
    }
    for (TNWKTabSpArt art : {tsa100G, tsa100P, tsaPortG, tsaPortP}) {
        const TNWKTabSpalte* s = FTabSpalten->GetSpalte(art);
        if (s->Sichtbar() && s->Trennlinie) {
            TGPPen pen(s->TrennLFarbe, s->TrennLDicke);
            Graphics->DrawLine(&pen, s->TrennPos, tabRect.Y, s->TrennPos, tabRect.Y + tabRect.Height);
        }
    }
    if (hatTitel && TitelInTab && TitelTLinie)
        Linie(Graphics, TitelTLFarbe, TitelTLDicke, c0.X, c0.X + c0.Width, tt.Y + tt.Height - TitelTLDicke / 2);
    if (KZeTrennlinie)
        Linie(Graphics, KZeTrLiFarbe, KZeTrLiDicke, c0.X, c0.X + c0.Width, c0.Y + hk + g / 2);
    for (const TZeilenBox& z : zeilen)
        if (z.Luecke > 0 && ZeTrLiTrenner != tztKeiner)
            Linie(Graphics, ZeTrLiFarbe, ZeTrLiDicke, c0.X, c0.X + c0.Width, z.Y + z.Hoehe + z.Luecke / 2);
    if (hn > 0 && HinwTrennlinie)
        Linie(Graphics, HinwTrLiFarbe, HinwTrLiDicke, c0.X, c0.X + c0.Width, hinwTop + HinwTrLiDicke / 2);

    kopf.Schreibe(kopfTexte, KZeTextInfo->UseColor() ? KZeTextInfo->Color() : FFontInfo->Color());
    text.Schreibe(zeilenTexte, FFontInfo->Color());
    text.Schreibe(hinwTexte, FFontInfo->Color());
    if (hatTitel) {
        const float th = titel.Hoehe(Titel, tt.Width);
        titel.Schreibe({{Titel, TGPRectF{tt.X, tt.Y, tt.Width, th}, StringAlignmentCenter}}, titelFont.Color());
    }
    if (UmrahmungZeigen)
        Umrahmung->Draw(Graphics, o, false, true);
    if (TabRahmenZeigen)
        TabRahmen->Draw(Graphics, tRect, false, true);
    if (PortHinwZeigen == hzUnter && portSichtbar) {
        QString inhalt = GetPortHinweis();
        if (FPortSterne > 0)
            inhalt.prepend(QString(FPortSterne, QLatin1Char('*')) + QLatin1Char(' '));
        const float py = tRect.Y + tRect.Height + PortTabAbstand;
        text.Schreibe({{inhalt, TGPRectF{c.X, py, c.Width, text.Hoehe(inhalt, c.Width)}, StringAlignmentCenter}},
                      FFontInfo->Color());
    }
    Graphics->Restore(state);
}

// TFeldNWKTonne, painting: the barrels in their row, their contents and the texts around them, laid out
// anew on every paint from the document's nutrition data.
#include "fields/nutrition/FeldNWKTonne.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/nutrition/NWKInfos.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"

#include <algorithm>
#include <vector>

namespace {

// The layout goes by the measured bounds of a text, not by this box height, so the value only has
// to be larger than the texts need.
constexpr float TextBox = 500.0f; // every text box is 5 cm high; its text starts at the top

// Writes texts of one font in effect, centred unless told otherwise.
class TTonnenText {
public:
    TTonnenText(TMyGraphics* Graphics, const TFontInfo* Font, const TFontInfo* Parent)
        : FGraphics(Graphics), FFont(Font, Parent)
    {
        FGPFont = FFont.CreateFont(Graphics);
        FFormat.SetTrimming(StringTrimmingWord);
        FFormat.SetAlignment(StringAlignmentCenter);
        FFormat.SetLineAlignment(StringAlignmentCenter);
    }
    // The bounds of the text in Q at the given alignments; drawn when Zeichnen is set.
    TGPRectF Text(const QString& Inhalt, const TGPRectF& Q, StringAlignment H, StringAlignment V, bool Einzeilig,
                  bool Zeichnen)
    {
        // Empty text, or a missing font, yields a box without size at the origin of Q. Its
        // Bottom() is then simply Q.Y, so callers can stack further texts on it without a special
        // case.
        TGPRectF box{Q.X, Q.Y, 0, 0};
        if (Inhalt.isEmpty() || !FGPFont)
            return box;
        // FFormat is shared by the calls, so alignment and wrapping are set each time; otherwise a
        // text would inherit those of the one before it.
        FFormat.SetAlignment(H);
        FFormat.SetLineAlignment(V);
        FFormat.SetFormatFlags(Einzeilig ? StringFormatFlagsNoWrap : 0);
        // A failed measurement counts as a box without size for the layout, but the text is still
        // drawn below.
        if (FGraphics->MeasureString(Inhalt, -1, FGPFont.get(), Q, &FFormat, &box) != Ok)
            box = TGPRectF{Q.X, Q.Y, 0, 0};
        if (Zeichnen) {
            TGPSolidBrush brush(FFont.Color());
            FGraphics->DrawString(Inhalt, -1, FGPFont.get(), Q, &FFormat, &brush);
        }
        return box;
    }

private:
    TMyGraphics* FGraphics;
    TFontInfo FFont;
    std::unique_ptr<TGPFont> FGPFont;
    TGPStringFormat FFormat;
};

// A text that has been measured but not yet drawn. The border is painted beneath the texts and its
// height depends on them, so they wait here until the end. Schrift points to a local of
// PaintTonnen() and is valid only during that call.
struct TZusText {
    QString Text;
    TGPRectF Box;
    StringAlignment H = StringAlignmentCenter;
    bool Einzeilig = false;
    TTonnenText* Schrift = nullptr;
};

float Bottom(const TGPRectF& R) { return R.Y + R.Height; }
float Right(const TGPRectF& R) { return R.X + R.Width; }

} // namespace

void TFeldNWKTonne::PaintSchatten(TMyGraphics* Graphics)
{
    // Without an outer or inner fill the field has no area of its own that could cast a shadow.
    // The barrels' shadow is separate and is painted in PaintTonnen().
    if (DoOuterFill() || InnerFill()->DoFill())
        TFeldFlaeche::PaintSchatten(Graphics);
}

void TFeldNWKTonne::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    // The transform must also be undone when painting throws, or whatever is painted next on the
    // same Graphics would inherit it. The exception itself is passed on.
    try {
        PaintPrologue(Graphics);
        // Design view shows only the name, unless it is printing, which gets the real content.
        if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
            PaintDesignName(Graphics);
        } else {
            PaintFlaeche(Graphics, RelRect(), Angle());
            TGPRectF c = RelRect();
            InsetContentRect(c);
            PaintTonnen(Graphics, c);
        }
    } catch (...) {
        Graphics->Restore(state);
        throw;
    }
    Graphics->Restore(state);
}

void TFeldNWKTonne::PaintOnBitmap(TMyGraphics* Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintFlaeche(Graphics, RelRect(), Angle());
    TGPRectF c = RelRect();
    InsetContentRect(c);
    PaintTonnen(Graphics, c);
}

// Works in two passes: first it places the barrels and measures the texts, which can shift the row
// and set the border height, then it paints border, shadow, barrels and texts from back to front.
// C supplies the horizontal centre and the top edge; content that is larger than C is not scaled
// down.
void TFeldNWKTonne::PaintTonnen(TMyGraphics* Graphics, const TGPRectF& C)
{
    const TNWKInfos& infos = NWKInfos();
    const GraphicsState state = Graphics->Save();
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());

    const float h = TonDarstArt == tdaEnergieKombi ? float(double(TonHoehe) * 1.666) : TonHoehe;
    int32_t n = 1;
    float w = TonBreite;
    // Row width including gaps, which must agree with the positions set in the loop below. With
    // the default sizes tdaGruppe6 gives 6 * 160 + 5 * 10 + 10 = 1020.
    switch (TonDarstArt) {
    case tdaEnergie2: n = 2, w = 2 * TonBreite + TonAbstand; break;
    case tdaGruppe5: n = 5, w = 5 * TonBreite + 4 * TonAbstand; break;
    case tdaGruppe6: n = 6, w = 6 * TonBreite + 5 * TonAbstand + ZusAbstand; break;
    default: break;
    }
    // The line width takes up room only if the border line is really drawn; b then counts on all
    // four sides of out.
    const float b = Umrahmung && UmrLinie ? UmrForm->Breite() : 0.0f;
    const float x0 = C.X + (C.Width - w) / 2;
    const float y0 = C.Y + UmrAbstandO + b;
    // The height is provisional and is replaced once the lowest text is known.
    TGPRectF out{x0 - UmrAbstandL - b, C.Y, w + UmrAbstandL + UmrAbstandR + 2 * b, C.Height};
    std::vector<TGPRectF> r(size_t(n), TGPRectF{x0, y0, TonBreite, h});
    // Each barrel follows its left neighbour. In tdaGruppe6 the additional gap sets the first
    // barrel, energy per 100, apart from the five portion barrels; with the defaults the second
    // starts 160 + 10 + 10 = 180 to the right of the first.
    for (int32_t i = 1; i < n; ++i) {
        r[size_t(i)] = r[size_t(i - 1)];
        r[size_t(i)].X += TonBreite + TonAbstand + (TonDarstArt == tdaGruppe6 && i == 1 ? ZusAbstand : 0.0f);
    }
    // Distance from the barrels to the text below them: at least 5, and more when a wider shadow
    // has to be cleared.
    const float g = TonSchatten->Art() == saKeine ? 5.0f : std::max(TonSchatten->Breite(), 5.0f);

    // ---- the additional texts, which may move the barrels down
    TTonnenText port(Graphics, PortFont.get(), FFontInfo.get()), rm(Graphics, RMFont.get(), FFontInfo.get()),
        p100(Graphics, P100Font.get(), FFontInfo.get());
    std::vector<TZusText> texte;
    // Measures a text and queues it, without drawing. The height of the box passed in is ignored
    // and replaced by TextBox, which is why callers give 0. The returned bounds are what the next
    // element is placed against.
    auto lege = [&](TTonnenText& schrift, const QString& text, const TGPRectF& box, bool einzeilig,
                    StringAlignment hz = StringAlignmentCenter) {
        const TGPRectF q{box.X, box.Y, box.Width, TextBox};
        const TGPRectF bounds = schrift.Text(text, q, hz, StringAlignmentNear, einzeilig, false);
        texte.push_back({text, q, hz, einzeilig, &schrift});
        return bounds;
    };
    // Moves the whole row. Positions below the barrels have to be worked out from the new top, so
    // they are taken after this call or from the same value.
    auto setzeY = [&](float y) {
        for (TGPRectF& t : r)
            t.Y = y;
    };
    const TGPRectF zeile{r[0].X, 0, Right(r.back()) - r[0].X, 0};
    float unten = Bottom(r[0]) + g;
    switch (TonDarstArt) {
    case tdaEnergiePort:
    case tdaEnergieHorz: {
        // The text starts 10 above the provisional barrel top and the barrel then goes 5 below the
        // text. If the barrel was at 100 and the text is empty, the bounds end at 90 and the
        // barrel moves to 95.
        const TGPRectF pb = lege(port, GetPortText(), {r[0].X, r[0].Y - 10, r[0].Width, 0}, PortEinzeilig);
        setzeY(Bottom(pb) + 5);
        // Taken again after the move, since the barrel bottom has changed. The footnote, if there
        // is one, pushes the per-100 text further down.
        float c = Bottom(r[0]) + g;
        if (TonDarstArt == tdaEnergieHorz && RMAnzeigen)
            c = Bottom(lege(rm, GetRMText(), {r[0].X, c, r[0].Width, 0}, false));
        unten = Bottom(lege(p100, GetText100(true), {r[0].X, c, r[0].Width, 0}, P100Einzeilig));
        break;
    }
    case tdaEnergie2:
    case tdaGruppe6: {
        // The per-100 text stands above the first barrel and the portion text above the remaining
        // ones. Both start at the same height, so the taller one decides where the row begins.
        const TGPRectF a = lege(p100, GetText100(false), {r[0].X, r[0].Y + 10, r[0].Width, 0}, P100Einzeilig);
        const TGPRectF p = lege(port, GetPortText(), {r[1].X, r[1].Y + 10, Right(r.back()) - r[1].X, 0}, PortEinzeilig);
        const float top = std::max(Bottom(a), Bottom(p)) + 5;
        setzeY(top);
        unten = top + h + g;
        if (RMAnzeigen)
            unten = Bottom(lege(rm, GetRMText(), {r[0].X, top + h + g, zeile.Width, 0}, false));
        break;
    }
    case tdaGruppe5: {
        float top = r[0].Y;
        if (PortAngaben) {
            if (P100Lage == pglOben) {
                // Left-aligned, so that the right edge of its bounds marks where the portion text
                // can begin on the same line.
                const TGPRectF a = lege(p100, GetText100(true), {r[0].X, r[0].Y + 10, zeile.Width, 0}, P100Einzeilig,
                                        StringAlignmentNear);
                // The width is kept at 1 or more because a long per-100 text may reach to the end
                // of the row or beyond, which would leave zero or a negative width.
                const TGPRectF p = lege(port, GetPortText(),
                                        {Right(a), r[0].Y + 10, std::max(Right(r[4]) - Right(a), 1.0f), 0}, PortEinzeilig);
                top = std::max(Bottom(a), Bottom(p)) + 5;
            } else {
                top = Bottom(lege(port, GetPortText(), {r[0].X, r[0].Y + 10, zeile.Width, 0}, PortEinzeilig)) + 5;
            }
            unten = top + h + g;
            if (RMAnzeigen) {
                // With pglUnterET the footnote starts at the second barrel and leaves the space
                // under the first to the per-100 text. The two stand side by side, so the lower
                // one sets the bottom. With pglUnterAT the per-100 text follows 5 below the
                // footnote.
                TGPRectF box = P100Lage == pglUnterET ? TGPRectF{r[1].X, top + h + g, Right(r[4]) - r[1].X, 0}
                                                      : TGPRectF{r[0].X, top + h + g, zeile.Width, 0};
                const TGPRectF f = lege(rm, GetRMText(), box, false);
                unten = Bottom(f);
                if (P100Lage == pglUnterET)
                    unten = std::max(unten, Bottom(lege(p100, GetText100(true), {r[0].X, top + h + g, r[0].Width, 0},
                                                        P100Einzeilig)));
                else if (P100Lage == pglUnterAT)
                    unten = Bottom(lege(p100, GetText100(true), {box.X, Bottom(f) + 5, box.Width, 0}, P100Einzeilig));
            } else if (P100Lage != pglOben) {
                // With no footnote to share the space, both lower positions come to the same
                // thing: the full row width.
                unten = Bottom(lege(p100, GetText100(true), {r[0].X, top + h + g, zeile.Width, 0}, P100Einzeilig));
            }
        } else {
            // Without portion values the barrels show amounts per 100, so a single text above the
            // row is enough and P100Lage plays no part.
            top = Bottom(lege(p100, GetText100(false), {r[0].X, r[0].Y + 10, zeile.Width, 0}, P100Einzeilig)) + 5;
            unten = top + h + g;
            if (RMAnzeigen)
                unten = Bottom(lege(rm, GetRMText(), {r[0].X, top + h + g, zeile.Width, 0}, false));
        }
        setzeY(top);
        break;
    }
    default: break;
    }
    // Turns the absolute bottom into a height. For tdaEnergie100 with default sizes, no shadow and
    // no border line, this is 50 + 250 + 5 + 50 + 10 = 365.
    out.Height = unten + UmrAbstandU + b + 10 - out.Y;

    // ---- border, barrel shadow, barrels
    if (Umrahmung) {
        // The border comes first because its fill would otherwise cover barrels and texts. A
        // border form that supplies no path is filled as a plain rectangle.
        const TGPRectF fuellRect = UmrLinie ? UmrForm->GetOuterRect(out) : out;
        if (UmrFuellung->DoFill()) {
            TGPGraphicsPath* pfad = UmrFuellInnen ? UmrForm->GetInnerPath(out, true) : UmrForm->GetOuterPath(out, true);
            if (pfad)
                UmrFuellung->FillPath(Graphics, fuellRect, pfad);
            else
                UmrFuellung->Fill(Graphics, fuellRect, false);
        }
        if (UmrLinie)
            UmrForm->Draw(Graphics, out, false, true);
    }
    // The outlines of all barrels go into one path, so the shadow is painted in a single step
    // before any barrel body. If the barrels have a frame of their own, its outline is used in
    // place of the barrel's.
    if (TonSchatten->Art() != saKeine) {
        TGPGraphicsPath umriss;
        for (const TGPRectF& t : r)
            if (TGPGraphicsPath* p = (TonRahmenZeigen ? TonRahmen : TonForm)->GetOuterPath(t, true))
                umriss.AddPath(p, false);
        TonSchatten->Paint(Graphics, &umriss, Angle());
    }

    TTonnenText bez(Graphics, BezFont.get(), FFontInfo.get()), wert(Graphics, WertFont.get(), FFontInfo.get()),
        proz(Graphics, ProzFont.get(), FFontInfo.get());
    const TRLinienInfo* linie = TonForm->First();
    // Paints frame and filling of a barrel and returns the rectangle for its contents. pfad must
    // arrive empty; it takes up the barrel outline, which the callers use again for clipping and
    // for the edge line.
    auto koerper = [&](const TGPRectF& t, TGPGraphicsPath& pfad) {
        TGPRectF innen = t;
        if (TonRahmenZeigen)
            TonRahmen->Draw(Graphics, t, TonForm.get(), innen, false, true);
        if (TonRahLinie)
            innen = TonForm->GetOuterRect(innen);
        // If the form has no path, the rectangle stands in, so that filling, clipping and edge
        // line still have a shape to work with.
        if (TGPGraphicsPath* p = TonForm->GetInnerPath(innen, true))
            pfad.AddPath(p, false);
        else
            pfad.AddRectangle(innen);
        if (TonFuellung->DoFill())
            TonFuellung->FillPath(Graphics, innen, &pfad);
        return innen;
    };
    // Called after the contents so that the edge line lies on top of the percent area. A form
    // without a line draws nothing.
    auto umrande = [&](const TGPGraphicsPath& pfad) {
        if (TonRahLinie && linie) {
            TGPPen pen(linie->Farbe(), linie->Dicke());
            Graphics->DrawPath(&pen, &pfad);
        }
    };
    const StringAlignment mitte = StringAlignmentCenter;
    // Divides the barrel into thirds for name, amount and percentage. f starts as the bottom third
    // and becomes the percent shape if there is one, so the percent text follows the shape.
    auto naehrwertTonne = [&](const TGPRectF& t, const TNWKAngabeBasis* a, bool portion) {
        TGPGraphicsPath pfad;
        const TGPRectF i = koerper(t, pfad);
        TGPRectF f{i.X, i.Y + i.Height * 0.666f, i.Width, i.Height / 3};
        if (HatProzBereich(a, portion)) {
            const GraphicsState s2 = Graphics->Save();
            // Clipping to the barrel outline cuts off whatever part of the percent area reaches
            // past its edge.
            Graphics->SetClip(&pfad, CombineModeIntersect);
            TGPGraphicsPath form;
            if (ProzForm != tpfBereich) {
                const float hh = ProzForm == tpfKreis ? ProzFormBreite : ProzFormHoehe;
                // ProzFormLage is the distance from the barrel bottom to the centre of the shape.
                // With the defaults, height 100 and position 40, the shape runs from 90 above the
                // bottom to 10 below it, and the clip removes the lower part.
                f = TGPRectF{i.X + (i.Width - ProzFormBreite) / 2, Bottom(i) - hh / 2 - ProzFormLage, ProzFormBreite, hh};
                // The pen draws centred on the path, so the shape is inset by half the line width
                // to keep its outer edge at the set size.
                if (ProzLinie)
                    InflateRectF(f, -ProzLDicke / 2, -ProzLDicke / 2);
                if (ProzForm == tpfRechteck || ProzForm == tpfAbgerundet || ProzForm == tpfAchteck)
                    form.AddRectangle(f);
                else
                    form.AddEllipse(f);
                if (ProzFuellung->DoFill())
                    ProzFuellung->FillPath(Graphics, f, &form);
            } else if (ProzFuellung->DoFill()) {
                // ProzFormSteg leaves a strip free on either side of the band.
                ProzFuellung->Fill(Graphics, TGPRectF{f.X + ProzFormSteg, f.Y, f.Width - 2 * ProzFormSteg, f.Height}, false);
            }
            if (ProzLinie) {
                TGPPen pen(ProzLFarbe, ProzLDicke);
                // The band has only its upper edge drawn, as the barrel outline bounds the rest.
                if (ProzForm == tpfBereich)
                    Graphics->DrawLine(&pen, f.X, f.Y, Right(f), f.Y);
                else
                    Graphics->DrawPath(&pen, &form);
            }
            // Ends the clipping before the texts are written, so they are not cut at the barrel
            // edge.
            Graphics->Restore(s2);
        }
        bez.Text(a->GetAngabe(NWKSpracheDeutsch()), {i.X, i.Y + 10, i.Width, i.Height / 3}, mitte, mitte, false, true);
        const QString wertText = portion ? a->AngabePortion() : a->Angabe100();
        const QString prozText = (portion ? a->AngRMPortProz() : a->AngRM100Proz());
        // Energy per 100 shows its amount without a percentage. With WertInProzBer the amount sits
        // directly above the middle of the percent area and the percentage directly below it.
        if (!portion && a->AngabenArt() == nwkEnergie) {
            wert.Text(wertText, {i.X, i.Y + i.Height / 3, i.Width, i.Height / 3}, mitte, mitte, false, true);
        } else if (WertInProzBer) {
            wert.Text(wertText, {f.X, f.Y, f.Width, f.Height / 2}, mitte, StringAlignmentFar, false, true);
            proz.Text(prozText + QLatin1Char('*'), {f.X, f.Y + f.Height / 2, f.Width, f.Height / 2}, mitte,
                      StringAlignmentNear, false, true);
        } else {
            wert.Text(wertText, {i.X, i.Y + i.Height / 3, i.Width, i.Height / 3}, mitte, mitte, false, true);
            proz.Text(prozText + QString(ProzSterne, QLatin1Char('*')), f, mitte, mitte, false, true);
        }
        umrande(pfad);
    };
    // A barrel with two halves and no percent area; the dividing line runs at the middle of the
    // content rectangle.
    auto zweiTexte = [&](const TGPRectF& t, const QString& a, const QString& b2, TTonnenText& fa, TTonnenText& fb,
                         bool trennlinie) {
        TGPGraphicsPath pfad;
        const TGPRectF i = koerper(t, pfad);
        fa.Text(a, {i.X, i.Y, i.Width, i.Height / 2}, mitte, mitte, false, true);
        fb.Text(b2, {i.X, i.Y + i.Height / 2, i.Width, i.Height / 2}, mitte, mitte, false, true);
        if (trennlinie) {
            TGPPen pen(0xFF000000, 3.0f);
            Graphics->DrawLine(&pen, i.X, i.Y + i.Height / 2, Right(i), i.Y + i.Height / 2);
        }
        umrande(pfad);
    };
    const QString zeilenwechsel = QStringLiteral("\n\r");
    TNWKAngabeBasis* energie = infos.Energie();
    // The order here is the order of the barrels from left to right, for tdaGruppe5 and tdaGruppe6
    // alike.
    TNWKAngabeBasis* fuenf[] = {infos.Energie(), infos.Fett(), infos.GesFettSaeure(), infos.Zucker(), infos.Salz()};
    switch (TonDarstArt) {
    case tdaEnergie100:
        zweiTexte(r[0], energie->GetBezeichnung(NWKSpracheDeutsch()) + zeilenwechsel + QStringLiteral("pro 100") +
                            infos.GetEinheit() + QLatin1Char(':'),
                  energie->Angabe100(), bez, wert, false);
        break;
    case tdaEnergiePort: naehrwertTonne(r[0], energie, true); break;
    case tdaEnergieVert:
        zweiTexte(r[0], QStringLiteral("pro Portion") + zeilenwechsel + energie->AngabePortion(),
                  energie->Angabe100() + zeilenwechsel + QStringLiteral("pro 100") + infos.GetEinheit(), wert, wert,
                  true);
        break;
    case tdaEnergieHorz: {
        TGPGraphicsPath pfad;
        const TGPRectF i = koerper(r[0], pfad);
        // Amount and percentage stand side by side at 60 to 40, so a barrel 160 wide gives them 96
        // and 64. The parts use the full barrel rectangle, and the clip below trims the percent
        // part to the outline.
        const TGPRectF wertTeil{r[0].X, r[0].Y, r[0].Width * 0.6f, r[0].Height};
        const TGPRectF prozTeil{Right(wertTeil), r[0].Y, r[0].Width * 0.4f, r[0].Height};
        if (ProzLinie || ProzFuellung->DoFill()) {
            const GraphicsState s2 = Graphics->Save();
            Graphics->SetClip(&pfad, CombineModeIntersect);
            if (ProzFuellung->DoFill())
                ProzFuellung->Fill(Graphics, prozTeil, false);
            if (ProzLinie) {
                TGPPen pen(ProzLFarbe, ProzLDicke);
                Graphics->DrawLine(&pen, prozTeil.X, r[0].Y, prozTeil.X, Bottom(r[0]));
            }
            Graphics->Restore(s2);
        }
        // These two fonts take themselves as parent, so the field font has no influence on them,
        // unlike in the other kinds of display.
        TTonnenText wertSo(Graphics, WertFont.get(), WertFont.get()), prozSo(Graphics, ProzFont.get(), ProzFont.get());
        wertSo.Text(energie->AngabePortion(), wertTeil, mitte, mitte, false, true);
        prozSo.Text(energie->AngRMPortProz() + QString(ProzSterne, QLatin1Char('*')), prozTeil, mitte, mitte, false, true);
        if (TonRahLinie)
            TonForm->Draw(Graphics, i, false, true);
        break;
    }
    case tdaEnergie2:
        naehrwertTonne(r[0], energie, false);
        naehrwertTonne(r[1], energie, true);
        break;
    case tdaGruppe5:
        for (int32_t k = 0; k < 5; ++k)
            naehrwertTonne(r[size_t(k)], fuenf[k], PortAngaben);
        break;
    case tdaGruppe6:
        // Energy appears twice: per 100 in the first barrel and, as first of the five, per portion
        // in the second. Hence the offset k + 1.
        naehrwertTonne(r[0], energie, false);
        for (int32_t k = 0; k < 5; ++k)
            naehrwertTonne(r[size_t(k + 1)], fuenf[k], true);
        break;
    default: break;
    }
    // The portion text, the footnote and the per-100 text, in this order.
    for (TTonnenText* schrift : {&port, &rm, &p100})
        for (const TZusText& t : texte)
            if (t.Schrift == schrift)
                schrift->Text(t.Text, t.Box, t.H, StringAlignmentNear, t.Einzeilig, true);
    // Undoes the rotation set at the start.
    Graphics->Restore(state);
}

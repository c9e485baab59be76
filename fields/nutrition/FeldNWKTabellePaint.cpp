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
#include <functional>

namespace {

// Lays out and draws the nutrition table in one paint, with an optional second table for vitamins
// and minerals below it. PaintTabelle measures each block from the top down and collects texts
// with their rectangles; once the heights are known it draws the fills, the lines, the texts and
// at last the frames. Both tables go through the same helpers, told apart by their column set and
// a TNWKZeilenArt. The order matters: stars are numbered before headings are built, columns are
// placed before texts are laid out, and row texts are created before they are measured.
constexpr float Grenzen = 100000.0f; // a layout height without limit

// One text to write: where, how aligned, in which font.
struct TNWKText {
    QString Text;
    TGPRectF Rect;
    StringAlignment Align;
};

// Measures and writes with a single font and format, so a text takes the same space in layout and
// in drawing. The graphics is borrowed, the font is owned; without a font every measurement is 0
// and nothing is written.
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
        // A width below 1 is raised to 1, because a column's text width is its width minus 10 and
        // can be negative.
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
        // Measuring from a point instead of a rectangle sets no width limit, so the text does not
        // wrap.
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
        // The measuring methods share this format, and PaintTabelle measures again after writing,
        // so the alignment of the last text must not stay in it.
        FFormat.SetAlignment(StringAlignmentNear);
    }
    float SizeMM() const { return FSizeMM; }

private:
    TMyGraphics* FGraphics;
    std::unique_ptr<TGPFont> FFont;
    TGPStringFormat FFormat;
    float FSizeMM;
};

// Starts with only the row pointer, which is not owned; LayoutZeilen fills in the position, height
// and gap that FillZeilen and DrawZeilenLinien read later.
struct TZeilenBox {
    TNWKTabZeile* Zeile;
    float Y = 0;    // top of the row box
    float Hoehe = 0; // the row box, the extra space of a heading row included
    float Luecke = 0; // the gap after the row
};

// Tells whether a separator belongs between two neighbouring rows. By group, it does when the
// lower row is a group heading or has another class than the upper one, so vitamins and minerals
// are parted even without headings.
bool Trennt(TNWKTabZeTrenner Trenner, const TNWKTabZeile* Vor, const TNWKTabZeile* Nach)
{
    return Trenner == tztZeile ||
           (Trenner == tztGruppe &&
            (Nach->Angabe()->IstGruppe() || Nach->Angabe()->Klasse() != Vor->Angabe()->Klasse()));
}

// Y is the middle of the line, not its top edge: callers pass the centre of the space they
// reserved for the thickness.
void Linie(TMyGraphics* Graphics, ARGB Farbe, float Dicke, float X1, float X2, float Y)
{
    TGPPen pen(Farbe, Dicke);
    Graphics->DrawLine(&pen, X1, Y, X2, Y);
}

// How one table's rows are spaced, lined and filled.
struct TNWKZeilenArt {
    // PaintTabelle fills this struct by position, so the order of the fields must match the two
    // initializer lists there.
    TNWKTabZeTrenner AbstTrenner = tztKeiner;
    float Abstand = 0;
    TNWKTabZeTrenner TrLiTrenner = tztKeiner;
    float TrLiDicke = 0;
    ARGB TrLiFarbe = 0;
    TNWKTabZeFuellung Fuellung = tzfKeine;
    // Both fills are borrowed from the field; a null fill leaves its rows unfilled.
    TFillInfo* A = nullptr;
    TFillInfo* B = nullptr;
    bool SchlussLinie = false; // a line under the last row when row lines are on
};

// What the separate table of vitamins and minerals lays out for its drawing.
struct TNWKVMTabelle {
    std::vector<TNWKText> KopfTexte, Texte;
    float KopfHoehe = 0, KopfAbst = 0;
    // ZeilenRect begins at the top of the header row, not at the first data row, because
    // DrawSpalten expects the whole table and skips the header by a height of its own.
    TGPRectF KopfRect{}, ZeilenRect{}, NRVRect{};
    TNWKZeilenArt Art;
};

// The headings of a table's header row from Y down; their last lines end on the row's bottom line.
// Namen is the names column's heading, Proz gives the heading of each other column. Returns its height.
float LayoutKopf(TNWKSetzer& Kopf, const TNWKTabSpalten* Spalten, float Y, const QString& Namen,
                 const std::function<QString(const TNWKTabSpalte*)>& Proz, std::vector<TNWKText>& Texte)
{
    // Only headings added by this call are moved below, whatever the list held before.
    const size_t erster = Texte.size();
    float hk = 0;
    // The row height is the tallest heading, known only after the last one, so each text is stored
    // with Y 0 and moved afterwards.
    auto kopfText = [&](const TNWKTabSpalte* s, const QString& inhalt, StringAlignment align) {
        if (inhalt.isEmpty())
            return;
        const float h = Kopf.Hoehe(inhalt, s->TextBreite());
        hk = std::max(hk, h);
        Texte.push_back({inhalt, TGPRectF{s->TextPos, 0, s->TextBreite(), h}, align});
    };
    const TNWKTabSpalte* namen = Spalten->GetSpalte(tsaText);
    kopfText(namen, Namen, StringAlignmentNear);
    const TNWKTabSpalte* s100 = Spalten->GetSpalte(tsa100G);
    // Without a column of its own the 100 g heading shares the names column, right-aligned
    // opposite the names heading, just as the amounts do in the rows.
    kopfText(s100->Anzeigen ? s100 : namen, s100->GetKopfText(false, 0, 0), StringAlignmentFar);
    for (TNWKTabSpArt art : {tsa100P, tsaPortG, tsaPortP})
        if (const TNWKTabSpalte* s = Spalten->GetSpalte(art); s->Sichtbar())
            kopfText(s, Proz(s), StringAlignmentFar);
    // Half a font size of space goes above the tallest heading, so the row has a height even when
    // all headings are empty.
    hk += Kopf.SizeMM() / 2;
    for (size_t i = erster; i < Texte.size(); ++i)
        Texte[i].Rect.Y = Y + hk - Texte[i].Rect.Height;
    return hk;
}

// Lays out the rows from Y: label with its amount in the names column, or amounts in their own columns.
// Returns the bottom of the last row (with the closing line).
float LayoutZeilen(TNWKSetzer& Text, const TNWKTabSpalten* Spalten, std::vector<TZeilenBox>& Zeilen, float Y,
                   const TNWKZeilenArt& Art, std::vector<TNWKText>& Texte)
{
    const TNWKTabSpalte* namen = Spalten->GetSpalte(tsaText);
    const TNWKTabSpalte* s100 = Spalten->GetSpalte(tsa100G);
    const bool davonEinr = NWKInfos().DavonEinr();
    float y = Y;
    for (size_t i = 0; i < Zeilen.size(); ++i) {
        TZeilenBox& z = Zeilen[i];
        const TNWKTabZeile* zeile = z.Zeile;
        // An entry without a unit gets 10 more above its text. A text 30 high gives a row of 43
        // with the text 5 below its top, or a row of 53 with the text 15 below.
        const float extra = zeile->Angabe()->Einheit() == nwkOhne ? 10.0f : 0.0f;
        const float top = y + extra + 5.0f;
        // The indent moves the left edge and is taken off the width too, so the right edge, where
        // amounts align, stays the same.
        const float einzug = davonEinr && dynamic_cast<const TNWKAngabeDavon*>(zeile->Angabe()) ? 20.0f : 0.0f;
        const float nx = namen->TextPos + einzug;
        const float nb = namen->TextBreite() - einzug;
        float h = 0;
        if (!s100->Anzeigen && !zeile->W100.isEmpty()) {
            const float wEins = Text.Breite(zeile->Text + QLatin1Char(' ') + zeile->W100);
            // Label, space and amount must leave 20 free to share a line: in a width of 500 a
            // combined 480 still fits, 481 does not. Both texts then use the same box, one aligned
            // left, the other right.
            if (wEins + 20.0f <= nb) {
                h = Text.Hoehe(zeile->Text, nb);
                Texte.push_back({zeile->Text, TGPRectF{nx, top, nb, h}, StringAlignmentNear});
                Texte.push_back({zeile->W100, TGPRectF{nx, top, nb, h}, StringAlignmentFar});
            } else if (zeile->WertUmbr()) {
                // The amount stands right of the label's block and wraps there.
                h = Text.Hoehe(zeile->Text, nb);
                const float wb = std::min(Text.Breite(zeile->Text), nb);
                Texte.push_back({zeile->Text, TGPRectF{nx, top, nb, h}, StringAlignmentNear});
                // With a width of 500 and a label 300 wide, 180 remain for the amount, whose box
                // starts 320 from the left, which keeps a distance of 20.
                const float rest = std::max(nb - wb - 20.0f, 1.0f);
                const float wh = Text.Hoehe(zeile->W100, rest);
                Texte.push_back({zeile->W100, TGPRectF{nx + nb - rest, top, rest, wh}, StringAlignmentFar});
                h = std::max(h, wh);
            } else {
                // The label wraps 2 mm short of the amount, which stands on the label's last line.
                const float ww = std::min(Text.Breite(zeile->W100), nb);
                // With a width of 500 and an amount 120 wide, the label wraps at 360.
                const float lb = std::max(nb - ww - 20.0f, 1.0f);
                h = Text.Hoehe(zeile->Text, lb);
                Texte.push_back({zeile->Text, TGPRectF{nx, top, lb, h}, StringAlignmentNear});
                const float zeilenHoehe = Text.Hoehe(QStringLiteral("X"), nb);
                const float wh = Text.Hoehe(zeile->W100, nb);
                // The amount starts one line height above the label's end: for a label 90 high
                // with lines of 30 it begins 60 below the top.
                Texte.push_back({zeile->W100, TGPRectF{nx, top + std::max(0.0f, h - zeilenHoehe), nb, wh},
                                 StringAlignmentFar});
                // An amount that wraps itself can reach below the label: with a label of 90, lines
                // of 30 and an amount of 60, the row text becomes 120 high.
                h = std::max(h, h - zeilenHoehe + wh);
            }
        } else {
            h = Text.Hoehe(zeile->Text, nb);
            Texte.push_back({zeile->Text, TGPRectF{nx, top, nb, h}, StringAlignmentNear});
        }
        // Writes a cell in its own column and raises h, so the tallest cell decides the row
        // height. Hidden columns and empty texts add nothing.
        auto spalte = [&](TNWKTabSpArt art, const QString& inhalt) {
            const TNWKTabSpalte* s = Spalten->GetSpalte(art);
            if (!s->Sichtbar() || inhalt.isEmpty())
                return;
            const float hs = Text.Hoehe(inhalt, s->TextBreite());
            h = std::max(h, hs);
            Texte.push_back({inhalt, TGPRectF{s->TextPos, top, s->TextBreite(), hs}, StringAlignmentFar});
        };
        // When this column is hidden, the amount has already been placed beside the label and must
        // not be written twice. With InkludeRM the percentage joins the amount in one cell, while
        // the percent columns report themselves as not visible.
        if (s100->Anzeigen)
            spalte(tsa100G, Spalten->InkludeRM && !zeile->P100.isEmpty() ? zeile->W100 + QLatin1Char(' ') + zeile->P100
                                                                         : zeile->W100);
        spalte(tsa100P, zeile->P100);
        spalte(tsaPortG, Spalten->InkludeRM && !zeile->PPort.isEmpty() ? zeile->WPort + QLatin1Char(' ') + zeile->PPort
                                                                       : zeile->WPort);
        spalte(tsaPortP, zeile->PPort);
        z.Y = y;
        z.Hoehe = h + 3.0f + 10.0f + extra;
        y += z.Hoehe;
        if (i + 1 < Zeilen.size()) {
            const bool a = Trennt(Art.AbstTrenner, zeile, Zeilen[i + 1].Zeile);
            const bool l = Trennt(Art.TrLiTrenner, zeile, Zeilen[i + 1].Zeile);
            // Where spacing and a line meet, the line lies inside the spacing instead of adding to
            // it: spacing 20 and thickness 2 give a gap of 20, the line alone gives 2. The last
            // row keeps a gap of 0.
            z.Luecke = a && l ? std::max(Art.Abstand, Art.TrLiDicke) : a ? Art.Abstand : l ? Art.TrLiDicke : 0;
            y += z.Luecke;
        }
    }
    // The closing line takes its thickness below the last row; DrawZeilenLinien relies on this
    // space being part of the returned bottom.
    if (Art.TrLiTrenner != tztKeiner && Art.SchlussLinie)
        y += Art.TrLiDicke;
    return y;
}

// The row fills: every row alike, alternating by row, or alternating by group.
void FillZeilen(TMyGraphics* Graphics, const std::vector<TZeilenBox>& Zeilen, float X, float Breite,
                const TNWKZeilenArt& Art)
{
    // The flag flips before a row picks its fill, so alternating by row starts with A. Alternating
    // by group flips only at a heading or a change of class, so a first row of class nwkkNaehrwert
    // that is no heading gets B, any other first row A.
    bool wechsel = true;
    TNWKKlasse vorher = nwkkNaehrwert;
    for (const TZeilenBox& z : Zeilen) {
        TFillInfo* f = nullptr;
        switch (Art.Fuellung) {
        case tzfKeine: break;
        case tzfZeile: f = Art.A; break;
        case tzfWechselZ:
            wechsel = !wechsel;
            f = wechsel ? Art.B : Art.A;
            break;
        case tzfWechselG:
            if (z.Zeile->Angabe()->IstGruppe() || z.Zeile->Angabe()->Klasse() != vorher)
                wechsel = !wechsel;
            f = wechsel ? Art.B : Art.A;
            break;
        }
        if (f)
            f->Fill(Graphics, TGPRectF{X, z.Y, Breite, z.Hoehe}, false);
        vorher = z.Zeile->Angabe()->Klasse();
    }
}

// The separator lines between rows (centred in their gaps) and under the last row.
void DrawZeilenLinien(TMyGraphics* Graphics, const std::vector<TZeilenBox>& Zeilen, float X, float Breite,
                      const TNWKZeilenArt& Art, float Ende)
{
    if (Art.TrLiTrenner == tztKeiner)
        return;
    for (const TZeilenBox& z : Zeilen)
        if (z.Luecke > 0)
            Linie(Graphics, Art.TrLiFarbe, Art.TrLiDicke, X, X + Breite, z.Y + z.Hoehe + z.Luecke / 2);
    // Ende already includes the closing line, so its centre is half a thickness higher: for 500
    // and a thickness of 2 it is drawn at 499.
    if (Art.SchlussLinie && !Zeilen.empty())
        Linie(Graphics, Art.TrLiFarbe, Art.TrLiDicke, X, X + Breite, Ende - Art.TrLiDicke / 2);
}

// Column fills over the rows (the header row too where a column asks) and the separator lines.
void DrawSpalten(TMyGraphics* Graphics, const TNWKTabSpalten* Spalten, const TGPRectF& TabRect, float KopfHoehe)
{
    // All five columns, the names column included, can have a fill. It is painted over the row
    // fills, so this must run after FillZeilen and before the texts are written.
    for (int32_t i = 0; i < NWKTabSpaltenAnzahl; ++i) {
        const TNWKTabSpalte* s = Spalten->GetSpalte(TNWKTabSpArt(i));
        if (!s->Sichtbar() || !s->Fuellung->DoFill())
            continue;
        const float oben = s->FAuchSpK ? TabRect.Y : TabRect.Y + KopfHoehe;
        s->Fuellung->Fill(Graphics, TGPRectF{s->SpaPos, oben, s->Breite(), TabRect.Y + TabRect.Height - oben}, false);
    }
    // The names column is left out: it can be filled, but has no separator line.
    for (TNWKTabSpArt art : {tsa100G, tsa100P, tsaPortG, tsaPortP}) {
        const TNWKTabSpalte* s = Spalten->GetSpalte(art);
        if (s->Sichtbar() && s->Trennlinie) {
            TGPPen pen(s->TrennLFarbe, s->TrennLDicke);
            Graphics->DrawLine(&pen, s->TrennPos, TabRect.Y, s->TrennPos, TabRect.Y + TabRect.Height);
        }
    }
}

} // namespace

// Numbers the notes in the order they are printed: portion, reference intake, nutrient reference
// values. A note without a star takes no number, so without the portion star the next two get one
// and two stars; 0 means no star. Must run before headings and notes are built.
void TFeldNWKTabelle::UpdateSterne()
{
    FAnzSterne = FPortSterne = FRMSterne = FNRVSterne = 0;
    if (PortStern && FTabSpalten->GetSpalte(tsaPortG)->Sichtbar())
        FPortSterne = ++FAnzSterne;
    if (RMStern && FTabSpalten->RMSichtbar())
        FRMSterne = ++FAnzSterne;
    // For the separate table only VMNRVStern counts; inside the main table without group headings
    // the star is set regardless of it.
    if (FHatVitOrMin && ((VMInTab && !VMGruppeAnz) || VMNRVStern))
        FNRVSterne = ++FAnzSterne;
}

// Without an outer or inner fill no shadow is painted.
void TFeldNWKTabelle::PaintSchatten(TMyGraphics* Graphics)
{
    if (DoOuterFill() || InnerFill()->DoFill())
        TFeldFlaeche::PaintSchatten(Graphics);
}

void TFeldNWKTabelle::Paint(TMyGraphics* Graphics)
{
    // The saved state is restored on both ways out, also when painting throws, so the transform
    // does not leak into what is drawn next.
    const GraphicsState state = BeginPaintTransform(Graphics);
    try {
        PaintPrologue(Graphics);
        // On screen in design view only the field's name is drawn; printing takes the other branch
        // even when design view is on.
        if (AnsichtFlags.DesignView && !AnsichtFlags.Printing) {
            PaintDesignName(Graphics);
        } else {
            // The field's area is filled only at a fixed size; with a dynamic width or height this
            // step is left out.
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

// Takes the same steps as Paint for area and table, but has no design view branch and sets up no
// transform itself.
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

// Only the position and width of R shape the result; the height grows with the content and may end
// above or below the bottom of R.
void TFeldNWKTabelle::PaintTabelle(TMyGraphics* Graphics, const TGPRectF& R)
{
    // Leaves before the state is saved, so nothing needs restoring here.
    if (R.Width <= 0 || R.Height <= 0)
        return;
    UpdateSterne();
    const GraphicsState state = Graphics->Save();
    // The rotation comes after Save, so the Restore at the end removes it.
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    // The frames get newly computed rectangles further down, so paths kept from an earlier paint
    // must go first.
    Umrahmung->VoidPaths();
    TabRahmen->VoidPaths();
    VMRahmen->VoidPaths();

    const TFontInfo titelFont(TitelFont.get(), FFontInfo.get());
    const TFontInfo kopfFont(KZeTextInfo.get(), FFontInfo.get());
    const TFontInfo vmKopfFont(VMKZeTextInfo.get(), FFontInfo.get());
    TNWKSetzer titel(Graphics, &titelFont), kopf(Graphics, &kopfFont), vmKopf(Graphics, &vmKopfFont),
        text(Graphics, FFontInfo.get());
    const bool hatTitel = !Titel.isEmpty();

    // ---- the outline and the title above the table
    TGPRectF c = R;
    TGPRectF tt{};
    float titelHoehe = 0;
    auto titelHoeheIn = [&](float breite) {
        return titel.Hoehe(Titel, breite) + TitelAbstand + (TitelInTab && TitelTLinie ? TitelTLDicke : 0) + 1.5f;
    };
    if (UmrahmungZeigen) {
        // The title may use the full inner width of the outline, so tt is taken before the margins
        // are cut off. The lower margin is not taken off here but added when the outline's height
        // is computed.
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
            // Centres the title in the upper margin: a block of 71.5 in a margin of 100 moves down
            // by 14.25. A block of 130 stays at the top and pushes the table down by 30, while the
            // bottom edge keeps its place.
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
    // From here t is the outer rectangle of the table's frame and c the area inside it.
    const TGPRectF t = c;
    c = TabRahmen->GetInnerRect(t, nullptr, TabRahmenZeigen);

    // ---- rows of the main table: the nutrients, then (inside the table) vitamins and minerals with
    // their headings
    std::vector<std::unique_ptr<TNWKTabZeile>> kopfZeilen;
    // Adds a list with an optional heading row; an empty list gets no heading either. The heading
    // rows exist for this paint only: kopfZeilen owns them and must live as long as the boxes
    // pointing to them, whose pointers stay valid when the vector grows.
    auto nimm = [&](std::vector<TZeilenBox>& zeilen, const TNWKTabZeilen& liste, TNWKAngabeBasis* gruppe) {
        if (liste.empty())
            return;
        if (gruppe) {
            kopfZeilen.push_back(std::make_unique<TNWKTabZeile>(gruppe));
            UpdateZeilenText(kopfZeilen.back().get());
            zeilen.push_back({kopfZeilen.back().get()});
        }
        for (const auto& z : liste)
            zeilen.push_back({z.get()});
    };
    const bool vmExtra = FHatVitOrMin && !VMInTab;
    std::vector<TZeilenBox> zeilen, vmZeilen;
    nimm(zeilen, FTabZeilen, nullptr);
    TNWKTabNRVDarst nrvDarst = nrvdNurProz;
    if (!vmExtra) {
        nimm(zeilen, FVitamine, VMGruppeAnz ? NWKInfos().Vitamine() : nullptr);
        nimm(zeilen, FMinerale, VMGruppeAnz ? NWKInfos().Mineralien() : nullptr);
        // With both percent columns on, the percentages have cells of their own, so the plain form
        // is enough; otherwise VMNRVNeueZeile chooses between a line of their own and the same
        // line.
        if (VMGruppeAnz && FTabSpalten->GetSpalte(tsa100P)->Anzeigen && FTabSpalten->GetSpalte(tsaPortP)->Anzeigen)
            nrvDarst = nrvdNurProz;
        else if (VMNRVNeueZeile)
            nrvDarst = nrvdEigeneZ;
        else
            nrvDarst = nrvdGleicheZ;
    } else {
        nimm(vmZeilen, FVitamine, nullptr);
        // Minerals need a heading here only below vitamins; when they stand alone, the header row
        // already names them.
        nimm(vmZeilen, FMinerale, VMGruppeAnz && !FVitamine.empty() ? NWKInfos().Mineralien() : nullptr);
    }
    // The title changes only the top and height of c, so the columns can be placed before the
    // title is laid out.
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
    const auto prozKopf = [this](const TNWKTabSpalte* s) { return s->GetKopfText(RIstattRM, FPortSterne, FRMSterne); };
    std::vector<TNWKText> kopfTexte;
    const float hk = LayoutKopf(kopf, FTabSpalten.get(), c.Y, FTabSpalten->GetSpalte(tsaText)->GetKopfText(false, 0, 0),
                                prozKopf, kopfTexte);
    const TGPRectF kRect{c.X, c.Y, c.Width, hk};
    // The gap below the header is at least as thick as the line in it: with spacing 0 and
    // thickness 2 it is 2.
    const float g = KZeTrennlinie ? std::max(KZeAbstand, KZeTrLiDicke) : KZeAbstand;

    // ---- rows
    const TNWKZeilenArt art{ZeAbstTrenner, ZeAbstand,         ZeTrLiTrenner,      ZeTrLiDicke,     ZeTrLiFarbe,
                            ZeFuellung,    ZeFuellungA.get(), ZeFuellungB.get(), HinwAbstand > 0};
    std::vector<TNWKText> zeilenTexte;
    const float zeilenEnde = LayoutZeilen(text, FTabSpalten.get(), zeilen, c.Y + hk + g, art, zeilenTexte);

    // ---- notes: portion note, reference-intake note, nutrient reference values, with their stars
    std::vector<TNWKText> hinwTexte;
    const float hinwTop = zeilenEnde + HinwAbstand;
    float hy = hinwTop + 1.5f + (HinwTrennlinie ? HinwTrLiDicke : 0);
    // All notes reserve the width of the longest row of stars, plus an underscore as spacing, so
    // their texts start at the same place.
    const float sternBreite = FAnzSterne > 0 ? text.Breite(QString(FAnzSterne, QLatin1Char('*')) + QLatin1Char('_')) : 0;
    const float hx = c.X + 5.0f + (FAnzSterne > 0 ? sternBreite + 5.0f : 0);
    // In a table 500 wide with 25 for the stars, the text starts at 35 and is 460 wide, ending 5
    // before the right edge.
    const float hb = std::max(c.Width - 10.0f - (hx - c.X - 5.0f), 1.0f);
    float hn = 0;
    // Places one note and moves hy on to the next; an empty note takes no space. hn sums the
    // heights alone, so 0 later means that there are no notes to fill or line.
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
    auto inSprachen = [&](TNWKAngabenArt key) {
        return TextInSprachen([key](const TNWKSprachenInfo* s) { return s->GetBegriff(key); });
    };
    if (FTabSpalten->RMSichtbar()) {
        QString rm = inSprachen(nwkRM);
        // Joins the nutrient reference values to the reference-intake note, with their own stars
        // in the text; the separate note below is left out under VMNRVMitRM.
        if (VMNRVMitRM && VMInTab && FHatVitOrMin)
            rm += QStringLiteral("   ") + QString(std::max(FNRVSterne, 0), QLatin1Char('*')) + QLatin1Char(' ') +
                  inSprachen(nwkNRV);
        hinweis(FRMSterne, rm);
    }
    if (FHatVitOrMin && VMInTab && !VMNRVMitRM)
        hinweis(FNRVSterne, (VMGruppeAnz ? QStringLiteral("NRV = ") : QString()) + inSprachen(nwkNRV));
    if (hn > 0) {
        // Adds the padding and the line to the sum: one note 30 high with a line of 2 gives 35 + 5
        // + 2 = 42.
        hn += 5.0f;
        if (HinwTrennlinie)
            hn += HinwTrLiDicke;
    }
    const TGPRectF nRect{c.X, hinwTop, c.Width, hn};
    TGPRectF tRect = t;
    // The frame ends below the notes, whatever height was given, so the table is as high as its
    // content.
    tRect.Height = hinwTop + hn + (TabRahmenZeigen ? TabRahmen->Breite() : 0) + TabRahmen->AusbuchtungU() - t.Y;

    // ---- the separate table of vitamins and minerals below the main one
    TGPRectF vRect{};
    TNWKVMTabelle vm;
    if (vmExtra) {
        // The height stays 0 until rows and note are laid out; up to then only the top, left edge
        // and width count.
        vRect = TGPRectF{t.X, tRect.Y + tRect.Height + VMAbstand, t.Width, 0};
        const TGPRectF r = VMRahmen->GetInnerRect(vRect, nullptr, VMRahmenZeigen);
        FVMSpalten->UpdateColPos(r);
        for (TZeilenBox& z : vmZeilen)
            z.Zeile->CreateTexte(FVMSpalten.get(), nrvdNurProz, 0);
        // The names heading: the group terms of the rows there, in every language of the table.
        const bool vit = !FVitamine.empty();
        // With group headings on, the minerals below the vitamins have their own heading row, so
        // the header names the vitamins alone. Without vitamins it falls back to the minerals.
        const bool min = !VMGruppeAnz && !FMinerale.empty();
        const QString namenKopf = TextInSprachen([vit, min](const TNWKSprachenInfo* s) {
            if (vit && min)
                return s->GetBegriff(nwkVitaminGr) + QLatin1Char(' ') + s->GetBegriff(nwkUnd) + QLatin1Char(' ') +
                       s->GetBegriff(nwkMineralstoffGr);
            return s->GetBegriff(vit ? nwkVitaminGr : nwkMineralstoffGr);
        });
        const QString nrvKopf = QStringLiteral("NRV") + QString(std::max(FNRVSterne, 0), QLatin1Char('*'));
        // LayoutKopf asks only for the percent and portion columns: the portion column keeps its
        // standard heading, both percent columns are headed NRV.
        const auto vmProzKopf = [this, &nrvKopf](const TNWKTabSpalte* s) {
            return s->SpaltenArt() == tsaPortG ? s->GetKopfText(false, FPortSterne, 0) : nrvKopf;
        };
        vm.KopfHoehe = LayoutKopf(vmKopf, FVMSpalten.get(), r.Y, namenKopf, vmProzKopf, vm.KopfTexte);
        vm.KopfRect = TGPRectF{r.X, r.Y, r.Width, vm.KopfHoehe};
        vm.KopfAbst = VMKZeTrennlinie ? std::max(VMKZeAbstand, VMKZeTrLiDicke) : VMKZeAbstand;
        const TNWKZeilenArt vmArt{VMZeAbstTrenner, VMZeAbstand,         VMZeTrLiTrenner,      VMZeTrLiDicke,
                                  VMZeTrLiFarbe,   VMZeFuellung,        VMZeFuellungA.get(),  VMZeFuellungB.get(),
                                  NRVZeAbstand > 0};
        vm.Art = vmArt;
        const float ende = LayoutZeilen(text, FVMSpalten.get(), vmZeilen, r.Y + vm.KopfHoehe + vm.KopfAbst, vmArt,
                                        vm.Texte);
        vm.ZeilenRect = TGPRectF{r.X, r.Y, r.Width, ende - r.Y};
        QString nrv = QStringLiteral("NRV = ") + inSprachen(nwkNRV);
        if (FNRVSterne > 0)
            nrv.prepend(QString(FNRVSterne, QLatin1Char('*')) + QLatin1Char(' '));
        // The gap has room for the line even when the spacing is smaller; this line has no switch
        // of its own.
        const float nrvY = ende + std::max(NRVZeAbstand, NRVZeTrLiDicke);
        const float nrvH = text.Hoehe(nrv, std::max(r.Width - 10.0f, 1.0f));
        vm.Texte.push_back({nrv, TGPRectF{r.X + 5.0f, nrvY + 5.0f, std::max(r.Width - 10.0f, 1.0f), nrvH},
                            StringAlignmentNear});
        // The note's text stands 5 below the top of this box, and the 10 leave another 5 under it.
        vm.NRVRect = TGPRectF{r.X, nrvY, r.Width, nrvH + 10.0f};
        vRect.Height = vm.NRVRect.Y + vm.NRVRect.Height + VMRahmen->AusbuchtungU() - vRect.Y +
                       (VMRahmenZeigen ? VMRahmen->Breite() : 0);
    }
    // The lowest table decides where the outline ends and where a portion note below the table
    // starts.
    const TGPRectF& unten = vmExtra ? vRect : tRect;

    // ---- drawing
    TGPRectF o = R;
    if (UmrahmungZeigen) {
        // The outline is stretched or shortened to the content, with the lower margin and the
        // frame's width added below the last table.
        o.Height = unten.Y + unten.Height + Umrahmung->Breite() + AbstandU - R.Y;
        if (AbstandFuellung->DoFill())
            AbstandFuellung->Fill(Graphics, AbstFuellVon == tffAussen ? o : Umrahmung->GetInnerRect(o, nullptr, true),
                                  false);
    }
    // Fills go from back to front, table first and columns last, so a column's fill covers the
    // header and rows beneath it.
    if (TabFuellung->DoFill())
        TabFuellung->Fill(Graphics, tRect, false);
    if (hatTitel && TitelInTab)
        TitelFuellung->Fill(Graphics, tt, false);
    KZeFuellung->Fill(Graphics, kRect, false);
    FillZeilen(Graphics, zeilen, c.X, c.Width, art);
    if (hn > 0)
        HinwFuellung->Fill(Graphics, nRect, false);
    // Ends at the last row, so column fills and separator lines do not run into the notes.
    const TGPRectF tabRect{c0.X, c0.Y, c0.Width, zeilenEnde - c0.Y};
    DrawSpalten(Graphics, FTabSpalten.get(), tabRect, hk + g);
    // The title block includes the line's thickness at its bottom, so the line sits half a
    // thickness above the block's end.
    if (hatTitel && TitelInTab && TitelTLinie)
        Linie(Graphics, TitelTLFarbe, TitelTLDicke, c0.X, c0.X + c0.Width, tt.Y + tt.Height - TitelTLDicke / 2);
    if (KZeTrennlinie)
        Linie(Graphics, KZeTrLiFarbe, KZeTrLiDicke, c0.X, c0.X + c0.Width, c0.Y + hk + g / 2);
    DrawZeilenLinien(Graphics, zeilen, c0.X, c0.Width, art, zeilenEnde);
    if (hn > 0 && HinwTrennlinie)
        Linie(Graphics, HinwTrLiFarbe, HinwTrLiDicke, c0.X, c0.X + c0.Width, hinwTop + HinwTrLiDicke / 2);

    kopf.Schreibe(kopfTexte, KZeTextInfo->UseColor() ? KZeTextInfo->Color() : FFontInfo->Color());
    text.Schreibe(zeilenTexte, FFontInfo->Color());
    text.Schreibe(hinwTexte, FFontInfo->Color());
    if (hatTitel) {
        // Measured again because the height of the title block also holds spacing and line, while
        // the text box needs only the text.
        const float th = titel.Hoehe(Titel, tt.Width);
        titel.Schreibe({{Titel, TGPRectF{tt.X, tt.Y, tt.Width, th}, StringAlignmentCenter}}, titelFont.Color());
    }
    if (vmExtra) {
        if (VMFuellung->DoFill())
            VMFuellung->Fill(Graphics, vRect, false);
        VMKZeFuellung->Fill(Graphics, vm.KopfRect, false);
        // The top of the first row; the header line is drawn half a gap above it, in the middle of
        // the space left for it.
        const float y0 = vm.KopfRect.Y + vm.KopfHoehe + vm.KopfAbst;
        FillZeilen(Graphics, vmZeilen, vm.ZeilenRect.X, vm.ZeilenRect.Width, vm.Art);
        NRVZeFuellung->Fill(Graphics, vm.NRVRect, false);
        DrawSpalten(Graphics, FVMSpalten.get(), vm.ZeilenRect, vm.KopfHoehe + vm.KopfAbst);
        if (VMKZeTrennlinie)
            Linie(Graphics, VMKZeTrLiFarbe, VMKZeTrLiDicke, vm.ZeilenRect.X, vm.ZeilenRect.X + vm.ZeilenRect.Width,
                  y0 - vm.KopfAbst / 2);
        DrawZeilenLinien(Graphics, vmZeilen, vm.ZeilenRect.X, vm.ZeilenRect.Width, vm.Art,
                         vm.ZeilenRect.Y + vm.ZeilenRect.Height);
        // The rectangle of the note starts below the gap, so going back half the gap puts the line
        // in its middle.
        Linie(Graphics, NRVZeTrLiFarbe, NRVZeTrLiDicke, vm.NRVRect.X, vm.NRVRect.X + vm.NRVRect.Width,
              vm.NRVRect.Y - std::max(NRVZeTrLiDicke, NRVZeAbstand) / 2);
        vmKopf.Schreibe(vm.KopfTexte, VMKZeTextInfo->UseColor() ? VMKZeTextInfo->Color() : FFontInfo->Color());
        text.Schreibe(vm.Texte, FFontInfo->Color());
    }
    // Frames come after fills and texts, so neither can cover their lines.
    if (UmrahmungZeigen)
        Umrahmung->Draw(Graphics, o, false, true);
    if (TabRahmenZeigen)
        TabRahmen->Draw(Graphics, tRect, false, true);
    if (vmExtra && VMRahmenZeigen)
        VMRahmen->Draw(Graphics, vRect, false, true);
    // This note lies outside the outline's computed height and is centred under the lowest table.
    // It has no column for stars, so they are put in front of the text.
    if (PortHinwZeigen == hzUnter && portSichtbar) {
        QString inhalt = GetPortHinweis();
        if (FPortSterne > 0)
            inhalt.prepend(QString(FPortSterne, QLatin1Char('*')) + QLatin1Char(' '));
        const float py = unten.Y + unten.Height + PortTabAbstand;
        text.Schreibe({{inhalt, TGPRectF{c.X, py, c.Width, text.Hoehe(inhalt, c.Width)}, StringAlignmentCenter}},
                      FFontInfo->Color());
    }
    Graphics->Restore(state);
}

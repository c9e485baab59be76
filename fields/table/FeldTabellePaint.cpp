// TFeldTabelle painting: column widths and row heights, placement in the field, fills, texts, cell
// effects, lines and the cell shadow. Everything is in the field's centred frame, in field units.
#include "fields/table/FeldTabelle.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GPExtensions.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/table/ZellFlaechen.h"
#include "fills/Fuellungen.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace {

bool DesignPaint() { return AnsichtFlags.DesignView && !AnsichtFlags.Printing; }

float Summe(const std::vector<float>& Werte) { return std::accumulate(Werte.begin(), Werte.end(), 0.0f); }

} // namespace

// What one painting lays out: column widths W, row heights H, the table rectangle TR and the
// header row height hS, with the text distances TA, TV and the gaps GH, GV.
struct TFeldTabelle::TLayout {
    std::vector<float> W, H;
    int32_t n = 0, m = 0;
    float T = 0, U = 0, hS = 0;
    float TA = 0, TV = 0, GH = 0, GV = 0;
    TGPRectF TR{};
    const TFontInfo* Akt = nullptr;
    std::shared_ptr<const TGPPen> Pen1, Pen2;
    // Where the columns and the content rows start, and their spans (the header row's apart).
    std::vector<float> X, Y;
    TSpans SpaltenX, ZeilenY, KopfY;
    // The world rectangle of what can show on the device; nullopt: anything may. Ganz is that of the
    // whole paint where a band of it is painted (Sichtbar): what is cut at it is cut alike in every band.
    std::optional<QRectF> Sichtbar, Ganz;
    // Two device pixels in world units.
    double Rand = 1;
    // How far down anything of the table can show: the bottom of its field.
    double Unten = std::numeric_limits<double>::infinity();

    float Breite() const { return n > 0 ? Summe(W) + GH * float(n - 1) : 0; }
    // The content rows with the gaps between them.
    float ZeilenHoehe() const { return m > 0 ? Summe(H) + GV * float(m - 1) : 0; }
    // Every row of cells, the header's included when it is shown.
    TSpans AlleY() const
    {
        // The header first, above the rows: spans in order are merged without sorting.
        TSpans y = KopfY;
        y.insert(y.end(), ZeilenY.begin(), ZeilenY.end());
        return MergedSpans(std::move(y));
    }
    // Reach grown by the margin and cut to what can show: an area made for it has no edge inside
    // Reach.
    QRectF Fenster(const QRectF& Reach) const
    {
        const QRectF r = Reach.normalized().adjusted(-Rand, -Rand, Rand, Rand);
        return Sichtbar ? r & *Sichtbar : r;
    }
    // The content rows [first, last) of which cells grown by D may show, found by halving: every row
    // where the rows do not follow each other downwards or one is of no height that is a number. A cell
    // is cut at its rectangle, its text included (one without room for it shows none), so whether a
    // cell shows is still asked of each.
    std::pair<int32_t, int32_t> ZeilenImBild(float D) const
    {
        if (!Sichtbar)
            return {0, m};
        double unten = -std::numeric_limits<double>::infinity();
        for (int32_t r = 0; r < m; ++r) {
            const double y = Y[size_t(r)], h = H[size_t(r)];
            if (!(h >= 0) || !(y >= unten))
                return {0, m};
            unten = y + h;
        }
        const double oben = Sichtbar->top() - std::abs(double(D)), tief = Sichtbar->bottom() + std::abs(double(D));
        // The first row reaching down to the top, and the first one starting below the bottom.
        int32_t a = 0, b = m;
        while (a < b) {
            const int32_t k = a + (b - a) / 2;
            if (double(Y[size_t(k)]) + double(H[size_t(k)]) < oben)
                a = k + 1;
            else
                b = k;
        }
        int32_t c = a, e = m;
        while (c < e) {
            const int32_t k = c + (e - c) / 2;
            if (double(Y[size_t(k)]) <= tief)
                c = k + 1;
            else
                e = k;
        }
        return {std::max(a - 1, 0), std::min(c + 1, m)};
    }
    // Whether anything of Z (grown by D) can show.
    bool Zeigt(const TGPRectF& Z, float D) const
    {
        return !Sichtbar || QRectF(Z.X - D, Z.Y - D, Z.Width + 2 * D, Z.Height + 2 * D).normalized().intersects(*Sichtbar);
    }
};

namespace {

QRectF Q(const TGPRectF& R) { return QRectF(R.X, R.Y, R.Width, R.Height); }

// The colour of a fill that is switched on and is one plain colour with nothing over it; nullopt for
// any other.
std::optional<ARGB> PlainColour(const TFillInfo* Fill)
{
    const auto* blend = Fill->DoFill() && Fill->PlainColour() ? dynamic_cast<const TFillBlending*>(Fill->FillBG()) : nullptr;
    if (!blend)
        return std::nullopt;
    return blend->BlendInfo().Fill() == bfColor2 ? blend->BlendInfo().Color2() : blend->BlendInfo().Color1();
}

// The part of a block within Window.
TZellBlock Innerhalb(const TSpans& X, const TSpans& Y, const QRectF& Window)
{
    return {SpansWithin(X, Window.left(), Window.right()), SpansWithin(Y, Window.top(), Window.bottom())};
}

} // namespace

// ---------------------------------------------------------------- column fonts and measures

void TTabSpalte::MakeFont(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont, const TFontInfo* Eigen,
                          const TFontInfo* AktFontInfo, TGPSolidBrush* FontBrush, const QString& Name) const
{
    // The column's own values over the table font, without building a whole font description:
    // looking up the family again for every cell is most of the painting's time.
    const TFontInfo* e = Eigen ? Eigen : AktFontInfo;
    const QString& name = !Name.isEmpty() ? Name : e->UseName() ? e->Name() : AktFontInfo->Name();
    const float size = e->UseSize() ? e->Size() : AktFontInfo->Size();
    const TFontStyles style = e->UseStyle() ? e->Style() : AktFontInfo->Style();
    // Always a new font: columns differ in size with the same style.
    GPFont = Graphics->CreateFont(name, size, style);
    if (FontBrush)
        FontBrush->SetColor(e->UseColor() ? e->Color() : AktFontInfo->Color());
}

void TTabSpalte::GetInhFont(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont, const TFontInfo* AktFontInfo,
                            TGPSolidBrush* FontBrush) const
{
    MakeFont(Graphics, GPFont, FInhFont.get(), AktFontInfo, FontBrush);
}

void TTabSpalte::GetSpKFont(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont, const TFontInfo* AktFontInfo,
                            TGPSolidBrush* FontBrush) const
{
    MakeFont(Graphics, GPFont, FSpKFont.get(), AktFontInfo, FontBrush);
}

void TTabSpalte::GetWingdings(TMyGraphics* Graphics, std::unique_ptr<TGPFont>& GPFont,
                              const TFontInfo* AktFontInfo) const
{
    MakeFont(Graphics, GPFont, FInhFont.get(), AktFontInfo, nullptr, QStringLiteral("Wingdings"));
}

void TTabSpalte::SetZellenFormat(TGPStringFormat* Format) const
{
    SetAlignments(Format, FInhHAlignment, FInhVAlignment);
    Format->SetTrimming(FWordBreak ? StringTrimmingWord : StringTrimmingEllipsisCharacter);
    Format->SetFormatFlags(StringFormatFlagsLineLimit | (FWordBreak ? 0 : StringFormatFlagsNoWrap));
}

namespace {
// Texts are drawn as they are measured: without the padding of the default format, which would cut
// the widest text of an automatic column.
TGPStringFormat ZellenFormat() { return TGPStringFormat(TGPStringFormat::GenericTypographic()); }
} // namespace

float TTabSpalte::GetAutoBreite(const TFontInfo* AktFontInfo, TMyGraphics* Graphics, std::unique_ptr<TGPFont>& FontInh,
                                std::unique_ptr<TGPFont>& /*Wingdings*/, const QStringList& Inhalte)
{
    GetInhFont(Graphics, FontInh, AktFontInfo, nullptr);
    float breite = 0;
    for (const QString& text : Inhalte)
        breite = std::max(breite, Graphics->TextSize(text, FontInh.get()).Width);
    return std::min(breite, FBreiteMax);
}

void TTabSpalte::GetAutoHoehen(const TFontInfo* AktFontInfo, TMyGraphics* Graphics, std::unique_ptr<TGPFont>& FontInh,
                               std::unique_ptr<TGPFont>& /*Wingdings*/, const QStringList& Inhalte, float Breite,
                               std::vector<float>& Hoehen)
{
    TGPStringFormat format = ZellenFormat();
    SetZellenFormat(&format);
    GetInhFont(Graphics, FontInh, AktFontInfo, nullptr);
    const size_t anzahl = std::min(Hoehen.size(), static_cast<size_t>(Inhalte.size()));
    for (size_t r = 0; r < anzahl; ++r) {
        const QString& text = Inhalte[static_cast<qsizetype>(r)];
        if (!text.isEmpty())
            Hoehen[r] = std::max(Hoehen[r], Graphics->TextSize(text, FontInh.get(), Breite, &format).Height);
    }
}

// ---------------------------------------------------------------- paint entries

TGPRectF TFeldTabelle::TabellenRect() const
{
    TGPRectF r = RelRect();
    InsetContentRect(r);
    return DeflatedRectF(r, FHorzFeldAbst, FVertFeldAbst);
}

void TFeldTabelle::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    PaintPrologue(Graphics);
    if (DesignPaint()) {
        PaintDesignName(Graphics);
    } else {
        // The area directly, not from the cached picture: that holds the table as well.
        if (!FDynBreite && !FDynHoehe)
            PaintFlaeche(Graphics, RelRect(), Angle());
        PaintTabelle(Graphics, TabellenRect());
    }
    Graphics->Restore(state);
}

void TFeldTabelle::PaintOnBitmap(TMyGraphics* Graphics)
{
    if (!FDynBreite && !FDynHoehe)
        TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintTabelle(Graphics, TabellenRect());
}

void TFeldTabelle::PaintSchatten(TMyGraphics* Graphics)
{
    if (!FDynBreite && !FDynHoehe)
        PaintSchattenRect(Graphics, RelRect());
}

void TFeldTabelle::PaintSchattenRect(TMyGraphics* Graphics, const TGPRectF& Rect)
{
    if (!Schatten() || Schatten()->Art() == saKeine)
        return;
    TGPGraphicsPath path;
    path.AddRectangle(Rect);
    Schatten()->Paint(Graphics, &path, 0);
}

// ---------------------------------------------------------------- layout

void TFeldTabelle::MessenLayout(TMyGraphics* Graphics, const TGPRectF& R, TLayout& L)
{
    L.n = SpAnzahl();
    L.m = std::max(FFesterInhalt ? FAnzZeilen : GetRecords(), 0);
    L.Akt = TextFontInfo();
    L.TA = FHorzTextAbst;
    L.TV = FVertTextAbst;
    L.GH = FHorzAbstand;
    L.GV = FVertAbstand;
    L.hS = FSpKHoeheAuto ? 0 : FSpKHoeheFix;
    const float versatz = FInhSchatten ? FInhVersatz : 0;

    // Widths: fixed and automatic first, the relative ones share what is left.
    std::unique_ptr<TGPFont> fontSpK, fontInh, wingdings;
    L.W.assign(static_cast<size_t>(L.n), 0);
    L.T = L.GH * float(std::max(L.n - 1, 0)) + versatz;
    for (int32_t i = 0; i < L.n; ++i) {
        TTabSpalte* sp = FSpalten[static_cast<size_t>(i)].get();
        float titel = 0;
        if (FSpKZeigen && (sp->Breite() == tsbAuto || FSpKHoeheAuto))
            sp->GetSpKFont(Graphics, fontSpK, L.Akt, nullptr);
        if (FSpKZeigen && sp->Breite() == tsbAuto)
            titel = Graphics->TextSize(sp->Titel(), fontSpK.get()).Width;
        if (FSpKZeigen && FSpKHoeheAuto)
            L.hS = std::max(L.hS, Graphics->TextSize(QStringLiteral("Xy"), fontSpK.get()).Height + 2 * L.TV);
        float& w = L.W[static_cast<size_t>(i)];
        switch (sp->Breite()) {
        case tsbAuto: {
            const float inhalt = FFesterInhalt
                ? sp->GetAutoBreite(L.Akt, Graphics, fontInh, wingdings, FInhalte[static_cast<size_t>(i)])
                : sp->GetAutoBreite(L.Akt, Graphics, fontInh, wingdings, L.m);
            // The header's title is as much the column's content as its cells, within the same bound.
            w = std::max(inhalt, std::min(titel, sp->BreiteMax())) + 2 * L.TA;
            break;
        }
        case tsbFest: w = sp->BreiteFest(); break;
        case tsbRelativ: break;
        }
        L.T += w;
    }
    if (R.Width > L.T) {
        const float rest = R.Width - L.T;
        float summe = 0;
        int32_t k = 0;
        for (const auto& sp : FSpalten) {
            if (sp->Breite() != tsbRelativ)
                continue;
            if (sp->BreiteRelativ() > 0)
                summe += sp->BreiteRelativ();
            else
                ++k;
        }
        const float teiler = summe > 100 ? summe : 100;
        for (int32_t i = 0; i < L.n; ++i) {
            const TTabSpalte* sp = FSpalten[static_cast<size_t>(i)].get();
            if (sp->Breite() == tsbRelativ && sp->BreiteRelativ() > 0) {
                L.W[static_cast<size_t>(i)] = rest * sp->BreiteRelativ() / teiler;
                L.T += L.W[static_cast<size_t>(i)];
            }
        }
        // Columns without a share split the rest evenly.
        if (k > 0 && R.Width > L.T) {
            const float anteil = (R.Width - L.T) / float(k);
            for (int32_t i = 0; i < L.n; ++i) {
                const TTabSpalte* sp = FSpalten[static_cast<size_t>(i)].get();
                if (sp->Breite() == tsbRelativ && sp->BreiteRelativ() <= 0) {
                    L.W[static_cast<size_t>(i)] = anteil;
                    L.T += anteil;
                }
            }
        }
    }

    // Heights.
    // A height that is no number or below 0 is none: the row has no room and takes no place.
    const float hoehe = FInhHoeheAuto ? FInhHoeheMin : FInhHoeheFix;
    L.H.assign(static_cast<size_t>(L.m), hoehe >= 0 && hoehe < std::numeric_limits<float>::infinity() ? hoehe : 0);
    if (FInhHoeheAuto) {
        // Measured at the width the text is drawn in, so a wrapped text is never cut.
        const auto breite = [&L](int32_t I) { return std::max(L.W[static_cast<size_t>(I)] - 2 * L.TA, 0.0f); };
        const size_t m = L.H.size();
        if (!FFesterInhalt)
            for (int32_t i = 0; i < L.n; ++i)
                FSpalten[static_cast<size_t>(i)]->GetAutoHoehen(L.Akt, Graphics, fontInh, wingdings, L.m, breite(i),
                                                                L.H);
        const auto fertig = [&](size_t R) { return L.H[R] = std::min(FInhHoeheMax, L.H[R] + 2 * L.TV); };
        // The texts are measured in blocks of rows, each twice the last, only until the rows reach below
        // what can show of the field (the table is cut there): the rows beyond are as high as empty ones.
        double y = double(R.Y) + (FSpKZeigen ? double(L.hS) + double(L.GV) : 0);
        size_t r = 0;
        for (size_t block = 64; r < m && !(y > L.Unten); block *= 2) {
            const size_t bis = std::min(m, r + block);
            if (FFesterInhalt) {
                const auto von = L.H.begin() + std::ptrdiff_t(r), zu = L.H.begin() + std::ptrdiff_t(bis);
                std::vector<float> teil(von, zu);
                for (int32_t i = 0; i < L.n; ++i)
                    FSpalten[static_cast<size_t>(i)]->GetAutoHoehen(
                        L.Akt, Graphics, fontInh, wingdings,
                        FInhalte[static_cast<size_t>(i)].mid(qsizetype(r), qsizetype(bis - r)), breite(i), teil);
                std::copy(teil.begin(), teil.end(), von);
            }
            for (; r < bis; ++r)
                y += double(fertig(r)) + double(L.GV);
        }
        for (; r < m; ++r)
            fertig(r);
    }
    L.U = (FSpKZeigen ? L.hS + (L.m > 0 ? L.GV : 0) : 0) + L.ZeilenHoehe() + versatz;

    // Placement inside R.
    float dx = 0, dy = 0;
    if (R.Width > L.T)
        dx = FHorzFeldAusr == halCenter ? (R.Width - L.T) / 2 : FHorzFeldAusr == halRight ? R.Width - L.T : 0;
    if (R.Height > L.U)
        dy = FVertFeldAusr == valCenter ? (R.Height - L.U) / 2 : FVertFeldAusr == valBottom ? R.Height - L.U : 0;
    L.TR = TGPRectF{R.X + dx, R.Y + dy, std::min(R.Width, L.T), std::min(R.Height, L.U)};

    // The cells' places, as the painting steps through them.
    L.X.resize(static_cast<size_t>(L.n));
    TSpans spalten, zeilen;
    float x = L.TR.X;
    for (int32_t i = 0; i < L.n; ++i) {
        L.X[static_cast<size_t>(i)] = x;
        spalten.emplace_back(double(x), double(x) + double(L.W[static_cast<size_t>(i)]));
        x += L.W[static_cast<size_t>(i)] + L.GH;
    }
    L.Y.resize(static_cast<size_t>(L.m));
    float y = L.TR.Y + (FSpKZeigen ? L.hS + L.GV : 0);
    for (int32_t r = 0; r < L.m; ++r) {
        L.Y[static_cast<size_t>(r)] = y;
        zeilen.emplace_back(double(y), double(y) + double(L.H[static_cast<size_t>(r)]));
        y += L.H[static_cast<size_t>(r)] + L.GV;
    }
    L.SpaltenX = MergedSpans(std::move(spalten));
    L.ZeilenY = MergedSpans(std::move(zeilen));
    L.KopfY = FSpKZeigen ? MergedSpans({{double(L.TR.Y), double(L.TR.Y) + double(L.hS)}}) : TSpans{};
}

// ---------------------------------------------------------------- drawing

void TFeldTabelle::PaintTabelle(TMyGraphics* Graphics, const TGPRectF& Rect)
{
    TGraphicsStateGuard gedreht(Graphics);
    if (Angle() != 0)
        Graphics->RotateTransform(-Angle());
    // Nothing of the table reaches beyond its field: the rectangle with the field's margins and the
    // area's own line round it.
    TGPRectF innen{0, 0, 0, 0};
    InsetContentRect(innen);
    const TGPRectF feld = DeflatedRectF(Rect, -(FHorzFeldAbst + innen.X), -(FVertFeldAbst + innen.Y));
    Graphics->IntersectClip(feld);
    // The outer lines take their room inside the rectangle.
    TGPRectF r = Rect;
    if (FHorzAussen->tliZeige) {
        r.Y += FHorzAussen->tliDicke;
        r.Height -= 2 * FHorzAussen->tliDicke;
    }
    if (FVertAussen->tliZeige) {
        r.X += FVertAussen->tliDicke;
        r.Width -= 2 * FVertAussen->tliDicke;
    }
    TLayout L;
    L.Unten = std::max(double(feld.Y) + double(feld.Height), double(r.Y) + double(r.Height));
    MessenLayout(Graphics, r, L);
    FSpKHoeheAkt = L.hS;
    if (FDynBreite || FDynHoehe)
        PaintDynFlaeche(Graphics, r, L);

    const float dicke = FInhRahmenDicke;
    switch (FInhEffekt) {
    case ieKein: break;
    case ieRahmen: {
        auto pen = std::make_shared<TGPPen>(FInhRahmenFarbe, dicke);
        pen->SetDashStyle(FInhRahmenStil);
        L.Pen1 = std::move(pen);
        break;
    }
    case ieRahmenHoch:
    case ieErhaben:
        L.Pen1 = std::make_shared<TGPPen>(0x40FFFFFF, dicke);
        L.Pen2 = std::make_shared<TGPPen>(0x60000000, dicke);
        break;
    case ieRahmenTief:
    case ieVertieft:
        L.Pen1 = std::make_shared<TGPPen>(0x40000000, dicke);
        L.Pen2 = std::make_shared<TGPPen>(0x60FFFFFF, dicke);
        break;
    }

    if (const double s = std::sqrt(std::abs(Graphics->WorldToDevice().determinant())); s > 0 && std::isfinite(s))
        L.Rand = 2 / s;
    // Only what can show is painted: a table of thousands of rows costs the cells on the device.
    L.Ganz = Graphics->VisibleWorldRect();
    const auto malen = [this, &r](TMyGraphics* G, TLayout& B) {
        B.Sichtbar = G->VisibleWorldRect();
        {
            // Cells, header and gaps are cut at the content rectangle; lines and shadow are not.
            TGraphicsStateGuard clip(G);
            G->IntersectClip(r);
            const std::optional<QRectF> sichtbar = B.Sichtbar;
            B.Sichtbar = sichtbar ? *sichtbar & Q(r).adjusted(-B.Rand, -B.Rand, B.Rand, B.Rand) : Q(r);
            PaintZellen(G, B);
            if (FSpKZeigen)
                PaintSpaltenKoepfe(G, B);
            if (FZWrFuellung->DoFill())
                PaintZwischenraeume(G, B);
            B.Sichtbar = sichtbar;
        }
        PaintGitterlinien(G, B);
        if (FInhSchatten)
            PaintZellenSchatten(G, B);
    };
    // A table of many rows on a picture is painted in bands of its rows at once, each on a processor
    // of its own, where its parts are all of plain colours and every band paints the same. Rows that
    // are not culled (without room for their text) would be painted by every band again.
    const auto geschnitten = [&L] {
        const std::optional<QRectF> probe = L.Sichtbar;
        L.Sichtbar = QRectF(Q(L.TR).topLeft(), QSizeF(0, 0));
        const auto [von, bis] = L.ZeilenImBild(0);
        L.Sichtbar = probe;
        return bis - von < L.m;
    };
    if (InBaendernMalbar() && geschnitten() && Graphics->PaintRowBands(BandMinZeilen, [&](TMyGraphics* G) {
            TLayout band = L;
            malen(G, band);
        }))
        return;
    malen(Graphics, L);
}

bool TFeldTabelle::InBaendernMalbar() const
{
    // The fills each band paints on its own must be plain colours, drawn from masks shared under a
    // lock; picture and pattern fills keep caches of their own. The shadow of the cells is one area
    // of them all, which a band would make of its own cells and draw another way.
    const auto schlicht = [](const TFillInfo* Fill) { return !Fill->DoFill() || PlainColour(Fill).has_value(); };
    if (FInhEffekt != ieKein || FInhSchatten || !schlicht(FZWrFuellung.get()) ||
        (FSpKZeigen && !schlicht(FSpKFuellung.get())))
        return false;
    for (const auto& sp : FSpalten)
        if (sp->FuellungKomplett() || !schlicht(sp->Fuellung()))
            return false;
    return true;
}

void TFeldTabelle::PaintDynFlaeche(TMyGraphics* Graphics, const TGPRectF& R, const TLayout& L)
{
    TGPRectF a = R;
    if (FDynBreite) {
        a.X = L.TR.X;
        a.Width = L.TR.Width;
    }
    if (FDynHoehe) {
        a.Y = L.TR.Y;
        a.Height = L.TR.Height;
    }
    const float h = FHorzAussen->tliZeige ? FHorzAussen->tliDicke : 0;
    const float v = FVertAussen->tliZeige ? FVertAussen->tliDicke : 0;
    a = DeflatedRectF(a, -(v + FHorzFeldAbst), -(h + FVertFeldAbst));
    // Round the outside of the area's own line, which the content rectangle was inset by.
    TGPRectF innen{0, 0, 0, 0};
    InsetContentRect(innen);
    a = TGPRectF{a.X - innen.X, a.Y - innen.Y, a.Width - innen.Width, a.Height - innen.Height};
    PaintSchattenRect(Graphics, a);
    PaintFlaeche(Graphics, a, 0);
}

void TFeldTabelle::PaintZellen(TMyGraphics* Graphics, const TLayout& L)
{
    TGPSolidBrush brush(0xFF000000);
    // The symbol font is for the cells of data-source rows, which tables here never have.
    std::unique_ptr<TGPFont> fontInh, wingdings;
    TGPStringFormat format = ZellenFormat();
    const float y0 = L.TR.Y + (FSpKZeigen ? L.hS + L.GV : 0);
    // The cell effect's lines reach half their width beyond the cell's inside.
    const float effekt = FInhEffekt != ieKein ? std::abs(FInhRahmenDicke) : 0;
    const auto [von, bis] = L.ZeilenImBild(effekt);
    for (int32_t i = 0; i < L.n; ++i) {
        TTabSpalte* sp = FSpalten[static_cast<size_t>(i)].get();
        const float x = L.X[static_cast<size_t>(i)];
        const float w = L.W[static_cast<size_t>(i)];
        sp->GetInhFont(Graphics, fontInh, L.Akt, &brush);
        sp->SetZellenFormat(&format);
        // A plain colour fills each cell's rectangle directly, without a clip of its own.
        const std::optional<ARGB> farbe = PlainColour(sp->Fuellung());
        TGPSolidBrush flaeche(farbe.value_or(0));
        if (sp->FuellungKomplett()) {
            // One fill over the whole column, shown in its cells only.
            const bool mitKopf = FSpKZeigen && sp->FuellungAuchSpK();
            const TGPRectF fuellung = mitKopf ? TGPRectF{x, L.TR.Y, w, L.hS + (L.m > 0 ? L.GV : 0) + L.ZeilenHoehe()}
                                              : TGPRectF{x, y0, w, L.ZeilenHoehe()};
            const TSpans spalteX = MergedSpans({{double(x), double(x) + double(w)}});
            const QRectF fenster = L.Fenster(Q(fuellung));
            const QPainterPath spalte =
                BlocksArea({Innerhalb(spalteX, mitKopf ? L.AlleY() : L.ZeilenY, fenster)});
            if (!spalte.isEmpty()) {
                const TGPRegion zellen(spalte);
                TGraphicsStateGuard guard(Graphics);
                Graphics->IntersectClip(&zellen);
                sp->Fuellung()->Fill(Graphics, fuellung, false);
            }
        }
        for (int32_t r = von; r < bis; ++r) {
            const TGPRectF z{x, L.Y[static_cast<size_t>(r)], w, L.H[static_cast<size_t>(r)]};
            if (!L.Zeigt(z, effekt))
                continue;
            if (!sp->FuellungKomplett()) {
                if (farbe)
                    Graphics->FillRectangle(&flaeche, z);
                else
                    sp->Fuellung()->Fill(Graphics, z, false);
            }
            // A cell without room for its text shows none of it: a text box of no size would not cut it.
            const TGPRectF text = DeflatedRectF(z, L.TA, L.TV);
            if (text.Width > 0 && text.Height > 0) {
                if (FFesterInhalt)
                    sp->DrawZelle(Graphics, &format, fontInh.get(), wingdings.get(), &brush, text,
                                  FInhalte[static_cast<size_t>(i)].value(r));
                else
                    sp->DrawZelle(Graphics, &format, fontInh.get(), wingdings.get(), &brush, text, r);
            }
            if (FInhEffekt != ieKein)
                PaintZellenEffekt(Graphics, L, z);
        }
    }
}

void TFeldTabelle::PaintSpaltenKoepfe(TMyGraphics* Graphics, const TLayout& L)
{
    TGPSolidBrush brush(0xFF000000);
    std::unique_ptr<TGPFont> fontSpK;
    TGPStringFormat format = ZellenFormat();
    format.SetFormatFlags(StringFormatFlagsNoWrap | StringFormatFlagsLineLimit);
    format.SetLineAlignment(StringAlignmentCenter);
    format.SetTrimming(StringTrimmingEllipsisCharacter);
    if (FSpKKomplett) {
        // One header fill over the row, shown in the header cells that take no column fill.
        TSpans spalten;
        for (int32_t i = 0; i < L.n; ++i)
            if (!FSpalten[static_cast<size_t>(i)]->FuellungAuchSpK())
                spalten.emplace_back(double(L.X[static_cast<size_t>(i)]),
                                     double(L.X[static_cast<size_t>(i)]) + double(L.W[static_cast<size_t>(i)]));
        const TGPRectF fuellung{L.TR.X, L.TR.Y, L.Breite(), L.hS};
        const QPainterPath koepfe = BlocksArea({Innerhalb(MergedSpans(std::move(spalten)), L.KopfY, L.Fenster(Q(fuellung)))});
        if (!koepfe.isEmpty()) {
            const TGPRegion zellen(koepfe);
            TGraphicsStateGuard guard(Graphics);
            Graphics->IntersectClip(&zellen);
            FSpKFuellung->Fill(Graphics, fuellung, false);
        }
    }
    for (int32_t i = 0; i < L.n; ++i) {
        TTabSpalte* sp = FSpalten[static_cast<size_t>(i)].get();
        const TGPRectF z{L.X[static_cast<size_t>(i)], L.TR.Y, L.W[static_cast<size_t>(i)], L.hS};
        if (!sp->FuellungAuchSpK()) {
            if (!FSpKKomplett)
                FSpKFuellung->Fill(Graphics, z, false);
        } else if (!sp->FuellungKomplett()) {
            sp->Fuellung()->Fill(Graphics, z, false);
        }
        sp->GetSpKFont(Graphics, fontSpK, L.Akt, &brush);
        SetAlignments(&format, sp->SpKHAlignment(), sp->SpKVAlignment());
        const TGPRectF titel = DeflatedRectF(z, L.TA, L.TV);
        if (!sp->Titel().isEmpty() && titel.Width > 0 && titel.Height > 0)
            Graphics->DrawString(sp->Titel(), -1, fontSpK.get(), titel, &format, &brush);
        if (FInhRahmenSpK && FInhEffekt != ieKein)
            PaintZellenEffekt(Graphics, L, z);
    }
}

void TFeldTabelle::PaintZwischenraeume(TMyGraphics* Graphics, const TLayout& L)
{
    TGPRectF r = L.TR;
    // Without the header the top band is a row like the others.
    if (FSpKZeigen && !FZwrSpKoepfe) {
        r.Y += L.hS + L.GV;
        r.Height -= L.hS + L.GV;
    }
    // Cells without gaps that cover the whole rectangle leave nothing of the fill to show.
    const auto deckt = [](const TSpans& S, double A, double B) {
        return S.size() == 1 && S.front().first <= A && S.front().second >= B;
    };
    if (deckt(L.SpaltenX, r.X, double(r.X) + r.Width) && deckt(L.AlleY(), r.Y, double(r.Y) + r.Height))
        return;
    // Everything round the cells, reaching past the fill's rectangle so that only the cells' edges
    // cut it.
    const QRectF fenster = L.Fenster(Q(r));
    if (const std::optional<ARGB> farbe = PlainColour(FZWrFuellung.get())) {
        // A plain colour fills the gaps' rectangles within the fill's one by one: one outline of them all
        // would go through the general rasteriser, whose cost grows with rectangles times scan lines.
        TGPSolidBrush brush(*farbe);
        for (const QRectF& luecke : UncoveredRects(fenster, {Innerhalb(L.SpaltenX, L.AlleY(), fenster)}))
            if (const QRectF teil = luecke & Q(r); !teil.isEmpty())
                Graphics->FillRectangle(&brush, TGPRectF{float(teil.x()), float(teil.y()), float(teil.width()),
                                                         float(teil.height())});
        return;
    }
    const TGPRegion luecken(UncoveredArea(fenster, {Innerhalb(L.SpaltenX, L.AlleY(), fenster)}));
    TGraphicsStateGuard guard(Graphics);
    Graphics->IntersectClip(&luecken);
    FZWrFuellung->Fill(Graphics, r, false);
}

void TFeldTabelle::PaintGitterlinien(TMyGraphics* Graphics, const TLayout& L)
{
    const bool mitKopf = FSpKZeigen && FAuchSpKoepfe;
    // No rows and no header in the grid: there is nothing to rule.
    if (!mitKopf && L.m == 0)
        return;
    float left = L.TR.X;
    float right = L.TR.X + L.Breite();
    const float zeilen = FSpKZeigen ? L.TR.Y + L.hS + L.GV : L.TR.Y;
    float top = mitKopf ? L.TR.Y : zeilen;
    float bottom = zeilen + Summe(L.H) + L.GV * float(L.m - 1);
    TGPPen pen(0xFF000000, 1);
    const auto setPen = [&pen](const TTabLinienInfo* Linien) {
        pen.SetWidth(Linien->tliDicke);
        pen.SetColor(Linien->tliFarbe);
        pen.SetDashStyle(Linien->tliStil);
    };
    // A line across or down the table, cut to what can show of it: a table of thousands of rows
    // strokes the visible pieces only. A dashed line keeps its first dash where it was, so its dashes
    // stay in their places.
    const auto linie = [&](float X1, float Y1, float X2, float Y2) {
        const bool waagrecht = Y1 == Y2;
        if (!L.Sichtbar || (!waagrecht && X1 != X2)) {
            Graphics->DrawLine(&pen, X1, Y1, X2, Y2);
            return;
        }
        const double breite = std::max(double(std::abs(pen.GetWidth())), L.Rand / 2);
        const QRectF s = L.Sichtbar->adjusted(-breite - L.Rand, -breite - L.Rand, breite + L.Rand, breite + L.Rand);
        const double quer = waagrecht ? Y1 : X1;
        double a = waagrecht ? X1 : Y1, b = waagrecht ? X2 : Y2;
        const double lo = waagrecht ? s.left() : s.top(), hi = waagrecht ? s.right() : s.bottom();
        // A line at no place that is a number shows nowhere.
        if (!(quer >= (waagrecht ? s.top() : s.left()) && quer <= (waagrecht ? s.bottom() : s.right())) || !(a <= b) ||
            b < lo || a > hi)
            return;
        double muster = 0;
        for (const float d : pen.DashPattern())
            muster += double(d);
        muster *= breite;
        if (a < lo)
            a = muster > 0 ? a + std::floor((lo - a) / muster) * muster : lo;
        b = std::min(b, hi);
        if (waagrecht)
            Graphics->DrawLine(&pen, float(a), Y1, float(b), Y2);
        else
            Graphics->DrawLine(&pen, X1, float(a), X2, float(b));
    };

    if (FHorzTrenn->tliZeige && (mitKopf || L.m > 1)) {
        setPen(FHorzTrenn.get());
        float y = top + L.GV / 2;
        if (mitKopf) {
            y = top + L.hS + L.GV / 2;
            // Under the header only when rows follow.
            if (L.m > 0)
                linie(left, y, right, y);
            y += L.GV;
        }
        for (int32_t r = 0; r + 1 < L.m; ++r) {
            y += L.H[static_cast<size_t>(r)];
            linie(left, y, right, y);
            y += L.GV;
        }
    }
    if (FVertTrenn->tliZeige && L.n > 1) {
        setPen(FVertTrenn.get());
        float x = left + L.GH / 2;
        for (int32_t i = 0; i + 1 < L.n; ++i) {
            x += L.W[static_cast<size_t>(i)];
            linie(x, top, x, bottom);
            x += L.GH;
        }
    }

    const TTabLinienInfo& horz = *FHorzAussen;
    const TTabLinienInfo& vert = *FVertAussen;
    const float hh = horz.tliZeige ? horz.tliDicke / 2 : 0;
    const float hv = vert.tliZeige ? vert.tliDicke / 2 : 0;
    top -= hh;
    bottom += hh;
    left -= hv;
    right += hv;
    if (horz.tliZeige && vert.tliZeige && horz == vert) {
        setPen(&horz);
        // A solid frame far larger than what shows: its sides beyond it are drawn just outside it.
        QRectF rahmen(left, top, right - left, bottom - top);
        if (L.Ganz && pen.DashPattern().empty()) {
            const double aussen = std::abs(double(horz.tliDicke)) + 2 * L.Rand;
            rahmen &= L.Ganz->adjusted(-aussen, -aussen, aussen, aussen);
            if (rahmen.isEmpty())
                return;
        }
        Graphics->DrawRectangle(&pen, float(rahmen.x()), float(rahmen.y()), float(rahmen.width()),
                                float(rahmen.height()));
        return;
    }
    if (horz.tliZeige) {
        setPen(&horz);
        linie(left - hv, top, right + hv, top);
        linie(left - hv, bottom, right + hv, bottom);
    }
    if (vert.tliZeige) {
        setPen(&vert);
        linie(left, top - hh, left, bottom + hh);
        linie(right, top - hh, right, bottom + hh);
    }
}

void TFeldTabelle::PaintZellenEffekt(TMyGraphics* Graphics, const TLayout& L, const TGPRectF& Z)
{
    // The pens are as wide as the stored line width: the lines lie inside the cell.
    const float d = FInhRahmenDicke;
    const float h = d / 2;
    const float a = d;
    TGraphicsStateGuard guard(Graphics);
    Graphics->SetSmoothingMode(SmoothingModeNone);
    const TGPRectF r = DeflatedRectF(Z, h, h);
    switch (FInhEffekt) {
    case ieKein: break;
    case ieRahmen: Graphics->DrawRectangle(L.Pen1.get(), r); break;
    case ieRahmenHoch:
    case ieRahmenTief:
        Graphics->DrawRectangle(L.Pen2.get(), TGPRectF{r.X + a, r.Y + a, r.Width - a, r.Height - a});
        Graphics->DrawRectangle(L.Pen1.get(), TGPRectF{r.X, r.Y, r.Width - a, r.Height - a});
        break;
    case ieErhaben:
    case ieVertieft: {
        const TGPPointF hell[3] = {{r.X, r.Y + r.Height}, {r.X, r.Y}, {r.X + r.Width, r.Y}};
        const TGPPointF dunkel[3] = {
            {r.X + r.Width, r.Y - h}, {r.X + r.Width, r.Y + r.Height}, {r.X - h, r.Y + r.Height}};
        Graphics->DrawLines(L.Pen1.get(), hell, 3);
        Graphics->DrawLines(L.Pen2.get(), dunkel, 3);
        break;
    }
    }
}

void TFeldTabelle::PaintZellenSchatten(TMyGraphics* Graphics, const TLayout& L)
{
    const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(FInhStaerke, 0.0f, 1.0f) * 255));
    TGPSolidBrush brush(alpha << 24);
    // The cells, without the header band when the header casts no shadow: blocks apart.
    std::vector<TZellBlock> zellen;
    const TSpans y = L.AlleY();
    if (FSpKZeigen && !FInhRahmenSpK) {
        const TSpans bandX = MergedSpans({{double(L.TR.X), double(L.TR.X) + double(L.TR.Width)}});
        const TSpans bandY = MergedSpans({{double(L.TR.Y), double(L.TR.Y) + double(L.hS) + double(L.GV)}});
        zellen = {{L.SpaltenX, SpansMinus(y, bandY)}, {SpansMinus(L.SpaltenX, bandX), SpansAnd(y, bandY)}};
    } else {
        zellen = {{L.SpaltenX, y}};
    }
    const double v = FInhVersatz;
    QRectF reach;
    for (const TZellBlock& b : zellen)
        if (!b.X.empty() && !b.Y.empty())
            reach |= QRectF(QPointF(b.X.front().first, b.Y.front().first), QPointF(b.X.back().second, b.Y.back().second));
    const QRectF fenster = L.Fenster(reach | reach.translated(v, v));
    std::vector<TZellBlock> hier, verschoben;
    for (const TZellBlock& b : zellen) {
        hier.push_back(Innerhalb(b.X, b.Y, fenster));
        verschoben.push_back(Innerhalb(SpansMoved(b.X, v), SpansMoved(b.Y, v), fenster));
    }
    const TGPRegion frei(UncoveredArea(fenster, hier));
    const TGPRegion schatten(BlocksArea(verschoben));
    TGraphicsStateGuard guard(Graphics);
    Graphics->IntersectClip(&frei);
    Graphics->FillRegion(&brush, &schatten);
}

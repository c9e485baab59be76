// TFeldCLP_GHS: painting of the label in its five layouts and the arrangement of its pictograms.
// Every paint builds its own pens, fonts, draw list and line layout: nothing is shared between paints.
#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/GHSSaetze.h"
#include "fields/hazard/GHSSymbole.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"

#include <QImage>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- pictogram arrangement

namespace {

// Span of a compact block in pictogram sizes, gaps aside. SymbolSquares places groups of one and
// two in turn, half a size apart: four pictograms form groups 1, 2, 1 and span 1 + 2 * 0.5 = 2
// sizes, five or six fill four groups and span 2.5.
float CompactFactor(int32_t N)
{
    // The table starts at N = 4; the clamp keeps the index inside its six entries for other
    // counts.
    static constexpr float f[] = {2, 2.5f, 2.5f, 3, 3.5f, 3.5f};
    return f[std::clamp(N, 4, 9) - 4];
}

// Tiled pictograms advance by half a size, so N of them span 1 + (N - 1) / 2 = (N + 1) / 2 sizes,
// 3 for five of them. SymbolSize divides by this factor and SymbolExtent multiplies by it, so a
// change here must match the steps in SymbolSquares.
float ArrangementFactor(TCLPArrangement A, int32_t N)
{
    switch (A) {
    case caEinzeln: return float(N);
    case caGekachelt: return float(N + 1) / 2;
    case caKompakt: return CompactFactor(N);
    }
    return float(N);
}

bool Finite(float V) { return std::isfinite(V); }

} // namespace

TCLPArrangement SymbolAnordnung(const TCLPSymbolParams& P, int32_t N)
{
    // A set Transport flag forces the single row whatever Anordnung says, and one or two
    // pictograms have nothing to interlock.
    if (P.Transport || P.Anordnung == cgs_Einzeln || N < 3)
        return caEinzeln;
    // The compact block is defined for four to nine pictograms; more are tiled.
    if (P.Anordnung == cgs_Kompakt && N >= 4 && N <= 9)
        return caKompakt;
    // Also reached by the compact setting below its range: three pictograms set to compact are
    // tiled.
    return caGekachelt;
}

// Returns the side of the upright box around a pictogram standing on its corner. The fixed and
// relative settings describe the pictogram's own edge a, so they are converted to the diagonal
// sqrt(2 * a * a); an edge of 100 needs a box of about 141. The optimal setting works on the box
// directly.
float SymbolSize(const TCLPSymbolParams& P, TCLPArrangement A, int32_t N, float L, float G)
{
    switch (P.SymbGroesse) {
    case cgsg_Fest: return std::sqrt(2 * P.SymbFest * P.SymbFest);
    case cgsg_Relativ: {
        // The box has twice the area of the pictogram, hence the division by 2. A field of 1000 by
        // 500 with SymbRelativ 0.02 gives a = sqrt(5000) = 70.7 and a box of 100 by 100, which is
        // 0.02 of the field's area.
        float a = std::sqrt(P.FieldWidth * P.FieldHeight * P.SymbRelativ / 2);
        // The limits apply to the edge, not to the diagonal. The maximum is tested last, so it
        // wins if the two limits contradict each other.
        if (a < P.SymbMin)
            a = P.SymbMin;
        if (a > P.SymbMax)
            a = P.SymbMax;
        return std::sqrt(2 * a * a);
    }
    case cgsg_Optimal: break;
    }
    // Protects the division below, as the factor of an empty single row is 0. The fixed and
    // relative sizes have returned by now and do not depend on N.
    if (N <= 0)
        return 0;
    const float f = ArrangementFactor(A, N);
    // A half size at the end still needs a whole gap, so the gaps are counted from the rounded-up
    // factor. With L = 1000, G = 10 and five compact pictograms, f = 2.5 and k = 3 give (1000 -
    // 20) / 2.5 = 392.
    const float k = std::ceil(f);
    return (L - G * (k - 1)) / f;
}

// Counterpart of SymbolSize: from a given size it computes the block's length along the row, its
// thickness across it, and Offset, the distance of the first pictogram from the block's near edge.
// SymbolSquares needs these to centre the block.
void SymbolExtent(TCLPArrangement A, int32_t N, float S, float G, float& Offset, float& Length, float& Thickness)
{
    const float f = ArrangementFactor(A, N);
    const float k = std::ceil(f);
    switch (A) {
    case caEinzeln:
        Length = S * float(N) + G * float(N - 1);
        Thickness = S;
        Offset = 0;
        break;
    case caGekachelt:
        Length = S * f + G * (k - 1);
        // The second lane starts S / 2 + G after the first, and its pictogram adds another S.
        Thickness = 1.5f * S + G;
        Offset = 0;
        break;
    case caKompakt:
        Length = S * f + G * (k - 1);
        Thickness = 2 * S + G;
        // The compact block opens with a lone pictogram, which sits midway between the two lanes.
        Offset = (S + G) / 2;
        break;
    }
}

// Returns either no squares or exactly N, in pictogram order; Symbols relies on this when it uses
// the index for both lists. A column is computed like a row, with the axes swapped when the square
// is stored.
std::vector<TGPRectF> SymbolSquares(const TCLPSymbolParams& P, int32_t N, const TGPRectF& Area, float SymbAbstand,
                                    bool Column)
{
    std::vector<TGPRectF> out;
    if (N <= 0)
        return out;
    // Work along u (the row's x, the column's y) and across v.
    const float u0 = (Column ? Area.Y : Area.X) + SymbAbstand;
    const float v0 = (Column ? Area.X : Area.Y) + SymbAbstand;
    const float along = (Column ? Area.Height : Area.Width) - 2 * SymbAbstand;
    const float across = (Column ? Area.Width : Area.Height) - 2 * SymbAbstand;
    const TCLPArrangement a = SymbolAnordnung(P, N);
    // The gap is one hundredth of the usable length, so it scales with the area.
    const float g = along / 100;
    float s = SymbolSize(P, a, N, along, g);
    // The optimal size must also fit across the area, which holds one, one and a half or two sizes
    // depending on the arrangement. Fixed and relative sizes are not reduced, so such a block may
    // reach beyond the area.
    if (P.SymbGroesse == cgsg_Optimal)
        s = std::min(s, a == caEinzeln ? across : a == caGekachelt ? across / 1.5f : across / 2);
    // The finite tests are needed besides s <= 0, because a comparison with NaN is false and would
    // let it through to the coordinates.
    if (!Finite(s) || !Finite(g) || s <= 0 || !Finite(along) || !Finite(across))
        return out;
    float offset = 0, length = 0, thickness = 0;
    SymbolExtent(a, N, s, g, offset, length, thickness);
    // Centring also holds for a block longer than the area: the difference turns negative and it
    // sticks out equally at both ends.
    float u = u0 + (along - length) / 2;
    const float w0 = v0 + (across - thickness) / 2;
    float w = w0 + offset;
    out.reserve(size_t(N));
    for (int32_t c = 1; c <= N;) {
        out.push_back(Column ? TGPRectF(w, u, s, s) : TGPRectF(u, w, s, s));
        // From here c is the number of the next pictogram, and the switch moves the position to
        // where that one belongs.
        ++c;
        switch (a) {
        case caEinzeln: u += s + g; break;
        case caGekachelt:
            // Even numbers go to the far lane and odd ones back to w0, while u advances half a
            // step each time. With s = 100 and g = 10 the first three lie at (0, 0), (55, 60) and
            // (110, 0) relative to the start.
            w = c % 2 == 0 ? w + s / 2 + g : w0;
            u += (s + g) / 2;
            break;
        case caKompakt:
            // Numbers 1, 4, 7 stand alone in the middle, 2, 5, 8 open a pair in the near lane, and
            // 3, 6, 9 complete it in the far lane. The last case leaves u alone because both of a
            // pair share the same position along the row.
            switch (c % 3) {
            case 0: w += s + g; break;
            case 1:
                w = w0 + (s + g) / 2;
                u += (s + g) / 2;
                break;
            default:
                w = w0;
                u += (s + g) / 2;
                break;
            }
            break;
        }
    }
    return out;
}

// A tenth of the shorter side, but at most 30: a frame of 200 by 500 gets a radius of 20, one of
// 400 by 500 gets 30.
float CLPFrameRadius(const TGPRectF& Rect) { return std::min(30.0f, 0.1f * std::min(Rect.Width, Rect.Height)); }

// ---------------------------------------------------------------- the label

namespace {

TGPGraphicsPath RoundFramePath(const TGPRectF& R)
{
    TGPGraphicsPath path;
    // AddArc takes the box of the whole ellipse, hence the diameter. The arcs run clockwise from
    // the top left corner; GDI+ joins consecutive arcs with straight lines, and closing the figure
    // adds the left side.
    const float d = 2 * CLPFrameRadius(R);
    // An arc needs a box with a positive size, so an empty or inverted rectangle is added as it
    // is.
    if (d <= 0) {
        (void)path.AddRectangle(R);
        return path;
    }
    (void)path.AddArc(R.X, R.Y, d, d, 180, 90);
    (void)path.AddArc(R.X + R.Width - d, R.Y, d, d, 270, 90);
    (void)path.AddArc(R.X + R.Width - d, R.Y + R.Height - d, d, d, 0, 90);
    (void)path.AddArc(R.X, R.Y + R.Height - d, d, d, 90, 90);
    (void)path.CloseFigure();
    return path;
}

// A negative D shrinks the rectangle. Width and height may then fall below zero, which the text
// routines test before drawing.
TGPRectF Inflated(const TGPRectF& R, float D) { return TGPRectF(R.X - D, R.Y - D, R.Width + 2 * D, R.Height + 2 * D); }

bool IsSet(const QString& S) { return !S.trimmed().isEmpty(); }

// Takes H off the top while the bottom edge stays put. The height may become negative when a block
// was taller than the room left.
void ShrinkTop(TGPRectF& R, float H)
{
    R.Y += H;
    R.Height -= H;
}

// The lines of a statement text within width W: breaks at blanks, after "-" and "/", at line feeds
// and at the hyphenation marks, where the line gets a "-"; marks elsewhere vanish. A line's width is
// the sum of its pieces' widths (each piece measured once), checked by one measurement of the line.
template <class Measure>
QStringList BreakLines(const QString& Text, float W, const Measure& Width)
{
    QStringList lines;
    const QChar mark(GHSHyphenMark);
    auto isBreak = [&](QChar C) { return C == u' ' || C == u'-' || C == u'/' || C == mark; };
    // Builds the line as it is drawn: a blank at the break is dropped, "-" and "/" stay, a
    // hyphenation mark turns into "-", and marks inside the line are removed.
    auto display = [&](const QString& P, qsizetype From, qsizetype To) {
        // P[From, To) and the break character at To (To == size: to the end).
        QString s = P.mid(From, To - From);
        if (To < P.size()) {
            const QChar b = P[To];
            if (b == u'-' || b == u'/')
                s += b;
            else if (b == mark)
                s += u'-';
        }
        s.remove(mark);
        return s;
    };
    const float hyphen = Width(QStringLiteral("-"));
    for (const QString& para : Text.split(u'\n')) {
        const qsizetype len = para.size();
        if (len == 0) {
            lines << QString();
            continue;
        }
        // The break positions after each piece, and the width of each piece with its break character
        // (a blank or mark counted by what it shows at a line end: nothing, or a hyphen).
        std::vector<qsizetype> ends;
        std::vector<float> widths;
        std::vector<float> endExtra;
        qsizetype from = 0;
        for (qsizetype k = 0; k <= len; ++k) {
            // A break character right at the start of a piece does not end it, so a piece before
            // the paragraph's end is not empty. The pass with k == len closes the last piece.
            if (k < len && (!isBreak(para[k]) || k == from))
                continue;
            QString piece = para.mid(from, k - from);
            piece.remove(mark);
            float w = piece.isEmpty() ? 0 : Width(piece);
            float extra = 0;
            if (k < len) {
                if (para[k] == u'-' || para[k] == u'/')
                    w += Width(QString(para[k]));
                else if (para[k] == mark)
                    extra = hyphen;
            }
            ends.push_back(k);
            widths.push_back(w);
            endExtra.push_back(extra);
            from = k + 1;
        }
        // Measured as a difference because GDI+ by default leaves blanks at the end of a string
        // out of the measurement.
        const float space = Width(QStringLiteral("a a")) - Width(QStringLiteral("aa"));
        size_t i = 0;
        qsizetype pos = 0;
        while (i < ends.size()) {
            float sum = 0;
            size_t best = i;
            // Takes pieces as long as they fit. The first is accepted unchecked, so a word wider
            // than W gets its own line and the loop always advances. The hyphen's width counts
            // just for the piece that would end the line, so it is compared but not added to sum.
            for (size_t j = i; j < ends.size(); ++j) {
                sum += widths[j];
                if (j > i && para[ends[j - 1]] == u' ')
                    sum += space;
                if (j > i && sum + endExtra[j] > W)
                    break;
                best = j;
            }
            // One real measurement guards against the summed widths.
            while (best > i && Width(display(para, pos, ends[best])) > W)
                --best;
            lines << display(para, pos, ends[best]);
            pos = ends[best] + 1;
            // Blanks at the break must not indent the next line.
            while (pos < len && para[pos] == u' ')
                ++pos;
            i = best + 1;
            // A run of blanks can form a piece of its own. If the skip above has passed its end,
            // it must be dropped too, or display would be asked for a negative length.
            while (i < ends.size() && ends[i] < pos)
                ++i;
        }
    }
    return lines;
}

// Paints one label once. Paint draws background and frame and picks one of five layouts; these
// pass rectangles to the block routines, which draw at an edge and report or cut off the height
// used, so the remaining rectangle shrinks until the statements fill it. The order of calls within
// a layout therefore decides who gets the room.
class TCLPPainter {
public:
    TCLPPainter(const TFeldCLP_GHS& Feld, TMyGraphics* Graphics)
        : F(Feld), W(Feld.Werte), G(Graphics), Symbs(Feld.DrawSymbs()), InnerPen(W.ILFarbe, W.ILDicke)
    {
        // Copies the arrangement settings and the field's size into the plain structure that the
        // free functions for pictogram geometry take.
        SP.Transport = W.Transport;
        SP.Anordnung = W.Anordnung;
        SP.SymbGroesse = W.SymbGroesse;
        SP.SymbFest = W.SymbFest;
        SP.SymbRelativ = W.SymbRelativ;
        SP.SymbMin = W.SymbMin;
        SP.SymbMax = W.SymbMax;
        SP.FieldWidth = Feld.Width();
        SP.FieldHeight = Feld.Height();
    }

    void Paint(const TGPRectF& OutRect);
    // False once a statement line had no room left and was not drawn.
    bool Complete = true;

private:
    int32_t N() const { return int32_t(Symbs.size()); }
    TGPSizeF DrawTextBlock(const TGPRectF& Rect, const QString& Text, const TFontInfo* Font, StringAlignment H,
                           StringAlignment V);
    float PaintSignalwort(const TGPRectF& Rect, StringAlignment H, StringAlignment V);
    void LineAcrossTop(const TGPRectF& X) { (void)G->DrawLine(&InnerPen, X.X, X.Y, X.X + X.Width, X.Y); }
    void LineAcrossBottom(const TGPRectF& X)
    {
        (void)G->DrawLine(&InnerPen, X.X, X.Y + X.Height, X.X + X.Width, X.Y + X.Height);
    }
    void VerticalLine(float X, const TGPRectF& T) { (void)G->DrawLine(&InnerPen, X, T.Y, X, T.Y + T.Height); }
    void Symbols(const TGPRectF& Area, bool Column);
    void Header(TGPRectF& X);
    void Footer(TGPRectF& X);
    void SignalAndColumn(TGPRectF P, const TGPRectF& T);
    void Saetze(const TGPRectF& Rect);
    float SatzBlock(const QString& Text, const TFontInfo* Font, const TGPRectF& Rect);
    void Einfach(const TGPRectF& R);
    void AufteilungA(const TGPRectF& R);
    void AufteilungB(const TGPRectF& R);
    void AufteilungC(const TGPRectF& R);
    void AufteilungD(const TGPRectF& R);

    const TFeldCLP_GHS& F;
    // Must stay declared before InnerPen: members are initialised in declaration order, and the
    // pen reads its colour and thickness through W.
    const TCLP_GHSWerte& W;
    TMyGraphics* G;
    std::vector<const TGHSSymbol*> Symbs;
    TGPPen InnerPen;
    TCLPSymbolParams SP;
};

// 0 is left, 2 is right, and other values are centred.
StringAlignment Align(int32_t A) { return A == 0 ? StringAlignmentNear : A == 2 ? StringAlignmentFar : StringAlignmentCenter; }

// Draws a text inside Rect less the field's padding and returns the height it takes including the
// padding above and below, so callers can subtract it as it is: a text 40 high with a padding of
// 10 returns 60. Without room it draws nothing and returns 0.
TGPSizeF TCLPPainter::DrawTextBlock(const TGPRectF& Rect, const QString& Text, const TFontInfo* Font,
                                    StringAlignment H, StringAlignment V)
{
    const float a = F.Abstand();
    const TGPRectF r = a != 0 ? Inflated(Rect, -a) : Rect;
    if (r.Width <= 0 || r.Height <= 0 || !Finite(r.Width) || !Finite(r.Height))
        return TGPSizeF(0, 0);
    const std::unique_ptr<TGPFont> font = Font->CreateFont(G);
    // A copy, because the alignments set below must not leak into the shared format.
    TGPStringFormat format(*SharedTypographicFormat());
    const TGPSizeF size = G->TextSize(Text, font.get(), r.Width, &format);
    (void)format.SetAlignment(H);
    (void)format.SetLineAlignment(V);
    const TGPSolidBrush brush(Font->Color());
    (void)G->DrawString(Text, -1, font.get(), r, &format, &brush);
    return TGPSizeF(size.Width, size.Height + 2 * a);
}

// Returns the height used, or 0 without a signal word, so callers may subtract the result
// unconditionally.
float TCLPPainter::PaintSignalwort(const TGPRectF& Rect, StringAlignment H, StringAlignment V)
{
    if (W.Signalwort == cgs_Keins)
        return 0;
    const QString text = W.Signalwort == cgs_Gefahr ? QStringLiteral("Gefahr") : QStringLiteral("Achtung");
    return DrawTextBlock(Rect, text, F.Font(cfSW), H, V).Height;
}

void TCLPPainter::Symbols(const TGPRectF& Area, bool Column)
{
    const std::vector<TGPRectF> squares = SymbolSquares(SP, N(), Area, W.SymbAbstand, Column);
    for (size_t i = 0; i < squares.size(); ++i)
        Symbs[i]->DrawSymbol(G, squares[i]);
}

// Draws the product block at the top of X and cuts it off X. The product name governs the whole
// block: without it, subtitle and quantity are not drawn either.
void TCLPPainter::Header(TGPRectF& X)
{
    if (!IsSet(W.Produktname))
        return;
    float h = DrawTextBlock(X, W.Produktname, F.Font(cfPN), StringAlignmentNear, StringAlignmentNear).Height;
    if (IsSet(W.Untertitel)) {
        ShrinkTop(X, h);
        h = DrawTextBlock(X, W.Untertitel, F.Font(cfUT), StringAlignmentNear, StringAlignmentNear).Height;
    }
    // The quantity stands at the right of the last row, beside the subtitle or, without one,
    // beside the name. The taller of the two counts: a name of 60, a subtitle of 40 and a quantity
    // of 50 take 60 + 50 = 110.
    if (IsSet(W.Menge))
        h = std::max(h, DrawTextBlock(X, W.Menge, F.Font(cfMe), StringAlignmentFar, StringAlignmentNear).Height);
    ShrinkTop(X, h);
    if (W.ILinien)
        LineAcrossTop(X);
}

// Works upwards from the bottom of X: the first text takes the lowest place, the second stands
// above it, and each inner line is drawn at the edge just reached. It has to run before the
// statements, which use up whatever height X still has.
void TCLPPainter::Footer(TGPRectF& X)
{
    if (IsSet(W.Firma)) {
        X.Height -= DrawTextBlock(X, W.Firma, F.Font(cfFi), StringAlignmentCenter, StringAlignmentFar).Height;
        if (W.ILinien)
            LineAcrossBottom(X);
    }
    if (IsSet(W.Zusatz)) {
        X.Height -= DrawTextBlock(X, W.Zusatz, F.Font(cfZu), StringAlignmentCenter, StringAlignmentFar).Height;
        if (W.ILinien)
            LineAcrossBottom(X);
    }
}

// P is a copy, so shortening it does not affect the caller; T is the text area beside it, whose
// left edge carries the dividing line.
void TCLPPainter::SignalAndColumn(TGPRectF P, const TGPRectF& T)
{
    if (W.Signalwort != cgs_Keins) {
        const float h = PaintSignalwort(P, Align(W.SWortAlign), StringAlignmentFar);
        // A centred signal word would collide with the pictograms, so they get less height. At the
        // left or right it shares the column with them, and they keep the full height.
        if (W.SWortAlign == 1)
            P.Height -= h;
    }
    Symbols(P, true);
    if (W.ILinien)
        VerticalLine(T.X, T);
}

float TCLPPainter::SatzBlock(const QString& Text, const TFontInfo* Font, const TGPRectF& Rect)
{
    const float a = F.Abstand();
    const TGPRectF r = a != 0 ? Inflated(Rect, -a) : Rect;
    if (r.Width <= 0 || r.Height <= 0 || !Finite(r.Width) || !Finite(r.Height)) {
        Complete = Text.trimmed().isEmpty();
        return 0;
    }
    const std::unique_ptr<TGPFont> font = Font->CreateFont(G);
    // The lines arrive already broken, so GDI+ must not wrap them a second time. The flag is set
    // on a copy of the shared format.
    TGPStringFormat format(*SharedTypographicFormat());
    (void)format.SetFormatFlags(format.GetFormatFlags() | StringFormatFlagsNoWrap);
    auto width = [&](const QString& S) { return G->TextSize(S, font.get()).Width; };
    // References are expanded before breaking, since the widths and the hyphenation marks belong
    // to the statement's wording and not to its code.
    const QStringList lines = BreakLines(ExpandPhraseRefs(Text), r.Width, width);
    // A capital with an umlaut and a letter with a descender give one line height for all lines,
    // whatever letters they hold.
    const float pitch = G->TextSize(QStringLiteral("Äg"), font.get()).Height;
    const TGPSolidBrush brush(Font->Color());
    float y = r.Y;
    for (const QString& line : lines) {
        // The small tolerance keeps rounding from rejecting a line that just fits. With a pitch of
        // 40 and a height of 100, lines at 0 and 40 are drawn; the third would end at 120 and
        // stops the output.
        if (y + pitch > r.Y + r.Height + 0.01f) {
            Complete = false;
            break;
        }
        // An empty line draws nothing but still advances y. The rectangle is one pitch wider than
        // the measured limit, so slight differences in measuring do not cut off the last letter.
        if (!line.isEmpty())
            (void)G->DrawString(line, -1, font.get(), TGPRectF(r.X, y, r.Width + pitch, pitch), &format, &brush);
        y += pitch;
    }
    return y - r.Y + 2 * a;
}

void TCLPPainter::Saetze(const TGPRectF& Rect)
{
    TGPRectF w = Rect;
    if (!W.HSaetze.isEmpty()) {
        if (W.HUeberschr) {
            // Bold is set on a copy; the field's own font stays as it is.
            TFontInfo bold(F.Font(cfHS));
            bold.SetBold(true);
            ShrinkTop(w, DrawTextBlock(w, QStringLiteral("Gefahrenhinweise:"), &bold, StringAlignmentNear,
                                       StringAlignmentNear)
                             .Height);
        }
        ShrinkTop(w, SatzBlock(W.HSaetze, F.Font(cfHS), w));
        // Belongs to the hazard statements, so the line also appears when no precautionary
        // statements follow. Its thickness is taken off the top to keep the next block clear of
        // it.
        if (W.Trennlinie) {
            LineAcrossTop(w);
            ShrinkTop(w, W.ILDicke);
        }
    }
    if (!W.PSaetze.isEmpty()) {
        if (W.PUeberschr) {
            TFontInfo bold(F.Font(cfPS));
            bold.SetBold(true);
            ShrinkTop(w, DrawTextBlock(w, QStringLiteral("Sicherheitshinweise:"), &bold, StringAlignmentNear,
                                       StringAlignmentNear)
                             .Height);
        }
        SatzBlock(W.PSaetze, F.Font(cfPS), w);
    }
}

// The text takes the bottom, the signal word the strip above it, and the pictograms the rest.
// Unlike in SignalAndColumn, the word takes its height off in all alignments.
void TCLPPainter::Einfach(const TGPRectF& R)
{
    TGPRectF w = R;
    if (IsSet(W.Text))
        w.Height -= DrawTextBlock(w, W.Text, F.Font(cfTx), StringAlignmentCenter, StringAlignmentFar).Height;
    if (W.Signalwort != cgs_Keins)
        w.Height -= PaintSignalwort(w, Align(W.SWortAlign), StringAlignmentFar);
    // An area at least as high as it is wide gets a column, a wider one a row.
    if (N() > 0)
        Symbols(w, w.Width <= w.Height);
}

// The pictogram column runs over the full height at the left, and header, footer and statements
// share the rest. SymbAreaSize is the column's part of the width: 0.3 of 1000 gives 300. With no
// pictograms neither column nor signal word is painted.
void TCLPPainter::AufteilungA(const TGPRectF& R)
{
    TGPRectF t = R;
    if (N() > 0) {
        const float pw = R.Width * W.SymbAreaSize;
        const TGPRectF p(R.X, R.Y, pw, R.Height);
        t = TGPRectF(R.X + pw, R.Y, R.Width - pw, R.Height);
        SignalAndColumn(p, t);
    }
    Header(t);
    Footer(t);
    Saetze(t);
}

// Differs from layout A in that header and footer come first and span the full width, so the
// pictogram column gets just the height between them.
void TCLPPainter::AufteilungB(const TGPRectF& R)
{
    TGPRectF w = R;
    Header(w);
    Footer(w);
    TGPRectF t = w;
    if (N() > 0) {
        const float pw = w.Width * W.SymbAreaSize;
        const TGPRectF p(w.X, w.Y, pw, w.Height);
        t = TGPRectF(w.X + pw, w.Y, w.Width - pw, w.Height);
        SignalAndColumn(p, t);
    }
    Saetze(t);
}

// SymbAreaSize is here a part of the height. The upper band holds the product block and a row of
// pictograms, half the width each; footer and statements use what lies below.
void TCLPPainter::AufteilungC(const TGPRectF& R)
{
    TGPRectF w = R;
    const float band = R.Height * W.SymbAreaSize;
    // Without pictograms the product block takes the whole band.
    TGPRectF t = N() > 0 ? TGPRectF(R.X, R.Y, R.Width * 0.5f, band) : TGPRectF(R.X, R.Y, R.Width, band);
    if (N() > 0) {
        Symbols(TGPRectF(R.X + R.Width * 0.5f, R.Y, R.Width * 0.5f, band), false);
        if (W.ILinien)
            VerticalLine(t.X + t.Width, t);
    }
    if (IsSet(W.Produktname)) {
        ShrinkTop(t, DrawTextBlock(t, W.Produktname, F.Font(cfPN), StringAlignmentNear, StringAlignmentNear).Height);
        if (IsSet(W.Untertitel))
            ShrinkTop(t, DrawTextBlock(t, W.Untertitel, F.Font(cfUT), StringAlignmentNear, StringAlignmentNear).Height);
        if (IsSet(W.Menge))
            DrawTextBlock(t, W.Menge, F.Font(cfMe), StringAlignmentNear, StringAlignmentNear);
        // Placed in the lower right of what name and subtitle left of the block. The quantity has
        // not shortened t, so both use the same remaining room.
        PaintSignalwort(t, StringAlignmentFar, StringAlignmentFar);
    }
    ShrinkTop(w, band);
    if (W.ILinien)
        LineAcrossTop(w);
    Footer(w);
    Saetze(w);
}

// Header, pictogram band and statements lie one below the other over the full width.
void TCLPPainter::AufteilungD(const TGPRectF& R)
{
    TGPRectF w = R;
    TGPRectF p(R.X, R.Y, R.Width, R.Height * W.SymbAreaSize);
    if (IsSet(W.Produktname)) {
        ShrinkTop(w, DrawTextBlock(w, W.Produktname, F.Font(cfPN), StringAlignmentNear, StringAlignmentNear).Height);
        float h = IsSet(W.Untertitel)
                      ? DrawTextBlock(w, W.Untertitel, F.Font(cfUT), StringAlignmentNear, StringAlignmentNear).Height
                      : 0;
        if (IsSet(W.Menge))
            h = std::max(h, DrawTextBlock(w, W.Menge, F.Font(cfMe), StringAlignmentFar, StringAlignmentNear).Height);
        ShrinkTop(w, h);
        if (W.ILinien)
            LineAcrossTop(w);
    }
    if (N() > 0) {
        p.Y = w.Y;
        // The band keeps the height computed from the whole label and moves below the header. The
        // bottom edge is saved first, as changing w.Y alone would shift it. With R 1000 high, a
        // header of 150 and a band of 300, the statements start at 450 and have 550 left.
        const float bottom = w.Y + w.Height;
        w.Y = p.Y + p.Height;
        w.Height = bottom - w.Y;
        if (W.Signalwort != cgs_Keins) {
            const float h = PaintSignalwort(p, Align(W.SWortAlign), StringAlignmentFar);
            if (W.SWortAlign == 1)
                p.Height -= h;
        }
        Symbols(p, false);
        if (W.ILinien)
            LineAcrossTop(w);
    }
    Footer(w);
    Saetze(w);
}

// Fills the background, paints the layout inside the frame and draws the frame last, so that it
// covers anything that reaches under it.
void TCLPPainter::Paint(const TGPRectF& OutRect)
{
    TGPRectF r = OutRect;
    const float d = W.Rahmen ? W.RaDicke : 0;
    // The top byte is the alpha value; a fully transparent fill is skipped. With a frame the fill
    // ends at the middle of the frame line, so it shows neither outside the frame nor as a gap
    // inside it.
    if ((W.Fuellung >> 24) != 0) {
        const TGPSolidBrush brush(W.Fuellung);
        if (W.Rahmen && W.RaRundung) {
            const TGPGraphicsPath path = RoundFramePath(Inflated(r, -d / 2));
            (void)G->FillPath(&brush, &path);
        } else {
            (void)G->FillRectangle(&brush, W.Rahmen ? Inflated(r, -d / 2) : r);
        }
    }
    if (W.Rahmen)
        r = Inflated(r, -d);
    switch (W.Typ) {
    case cgtEinfach: Einfach(r); break;
    case cgtAufteilungA: AufteilungA(r); break;
    case cgtAufteilungB: AufteilungB(r); break;
    case cgtAufteilungC: AufteilungC(r); break;
    case cgtAufteilungD: AufteilungD(r); break;
    }
    if (W.Rahmen) {
        const TGPPen pen(W.RaFarbe, W.RaDicke);
        // r is already inset by the full thickness, so going back out by half puts the pen on the
        // line's centre. With a thickness of 10, f is inset by 5 and the line covers 0 to 10 from
        // the outer edge.
        const TGPRectF f = Inflated(r, d / 2);
        if (W.RaRundung) {
            const TGPGraphicsPath path = RoundFramePath(f);
            (void)G->DrawPath(&pen, &path);
        } else {
            (void)G->DrawRectangle(&pen, f);
        }
    }
}

} // namespace

bool TFeldCLP_GHS::PaintCLP_GHS(TMyGraphics* Graphics, const TGPRectF& OutRect) const
{
    TCLPPainter painter(*this, Graphics);
    painter.Paint(OutRect);
    return painter.Complete;
}

// Finds out whether all statement lines fit by running the real paint routine, so the answer
// follows the same line breaking and layout as the output.
bool TFeldCLP_GHS::SaetzeVollstaendig() const
{
    // Laid out as on the printer's canvas, a world unit a tenth of a millimetre, on a scratch picture of
    // that resolution (254 dpi) of which only one pixel is ever drawn.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    scratch.setDotsPerMeterX(10000);
    scratch.setDotsPerMeterY(10000);
    TMyGraphics g(&scratch, false, false);
    (void)g.SetPageScale(0.1f);
    g.SetFaktor(0.1f);
    return PaintCLP_GHS(&g, TGPRectF(-Width() / 2, -Height() / 2, Width(), Height()));
}

void TFeldCLP_GHS::Paint(TMyGraphics* Graphics)
{
    const GraphicsState state = BeginPaintTransform(Graphics);
    try {
        PaintPrologue(Graphics);
        // The rotation comes before the clip, so the clip rectangle turns with the label.
        // Intersecting keeps a clip that is already set.
        if (Angle() != 0)
            (void)Graphics->RotateTransform(-Angle());
        (void)Graphics->SetClip(RelRect(), CombineModeIntersect);
        if (AnsichtFlags.DesignView && !AnsichtFlags.Printing)
            PaintDesignName(Graphics);
        else
            PaintCLP_GHS(Graphics, RelRect());
    } catch (...) {
        // The state is restored on both ways out, so an exception does not leave the caller's
        // graphics rotated or clipped.
        Graphics->Restore(state);
        throw;
    }
    Graphics->Restore(state);
}

// Paints the label alone, without the rotation, clipping or design view handling of Paint.
void TFeldCLP_GHS::PaintOnBitmap(TMyGraphics* Graphics) { PaintCLP_GHS(Graphics, RelRect()); }

// The shadow follows the label's outline: for a rounded frame the path along the middle of its
// line, otherwise the full rectangle. The path is built unrotated and the angle is passed along
// with it.
void TFeldCLP_GHS::PaintSchatten(TMyGraphics* Graphics)
{
    if (!Schatten() || Schatten()->Art() == saKeine)
        return;
    TGPGraphicsPath path;
    if (Werte.Rahmen && Werte.RaRundung)
        path = RoundFramePath(Inflated(RelRect(), -Werte.RaDicke / 2));
    else
        (void)path.AddRectangle(RelRect());
    Schatten()->Paint(Graphics, &path, Angle());
}

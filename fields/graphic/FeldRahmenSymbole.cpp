// TFeldRahmen, part 3: the font-character and metafile symbols and the placement of symbol rows and
// columns along the four sides of a symbol frame.
#include "fields/graphic/FeldRahmen.h"

#include "drawing/gdiplus/PathHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/Math.h"


#include <cmath>

namespace {

// More symbols on a side than any sheet could show leave the side empty.
constexpr int64_t MaxSymbole = 10000;

// Round(Span + d) div (Round(Extent) + d); 0 where that is undefined or beyond any sheet.
int32_t SymbolCount(float Span, float Extent, float D)
{
    // The addend belongs to the gap arithmetic: n symbols need n - 1 gaps, so one gap is added to
    // the span before dividing. Span 100, extent 18 and gap 2 give 102 / 20 = 5, and 5 * 18 + 4 *
    // 2 = 98 does fit. The magnitude limits keep the rounding within int64_t.
    if (!std::isfinite(Span) || !std::isfinite(Extent) || std::abs(Extent) > 1e9 || std::abs(D) > 1e9)
        return 0;
    const int64_t den = Round(Extent) + Round(D);
    // A gap negative enough to cancel the extent would make the divisor zero or less, so it counts
    // as no symbols.
    if (den <= 0 || std::abs(Span) > 1e12)
        return 0;
    const int64_t n = Round(double(Span) + D) / den;
    return n > 0 && n <= MaxSymbole ? int32_t(n) : 0;
}

// Kinds whose sizes mirror about the middle of a side. PlanSymbole places these in pairs from both
// ends, and TSizer spreads the change over half the side.
bool Symmetric(int32_t Kind) { return Kind == rsvGleich || Kind == rsvIKleiner || Kind == rsvIGroesser; }

// The running size of the symbols along one side.
struct TSizer {
    // Stays false for equal or out-of-range kinds and for an empty side; Step is then 0 and the
    // size remains 1.
    bool Vary = false;
    float Size = 1;
    float Step = 0;       // signed
    bool Meta = false;
    float CW = 0, CH = 0; // a metafile cell's change per step, each side

    // Turns the kind and the minimum percentage into a start size and a step. With a minimum of 50
    // and N = 5, a one-directional side steps by 0.1 (1, 0.9 ... 0.6), while a symmetric one has k
    // = 2.5, steps by 0.2 and reaches 0.6 at the middle. The far limit itself is not reached,
    // because the divisor is the symbol count and not the number of intervals.
    TSizer(int32_t Kind, bool Column, int32_t N, float MinGroesse, bool IsMeta, float W, float H) : Meta(IsMeta)
    {
        if (Kind <= rsvGleich || Kind > rsvGroesser || N <= 0)
            return;
        Vary = true;
        const float m = MinGroesse / 100;
        const float k = Symmetric(Kind) ? float(N) / 2 : float(N);
        const float o = (1 - m) / k;
        bool small;
        switch (Kind) {
        case rsvIGroesser:
        case rsvWGroesser: small = true; break;
        // These two kinds start from opposite ends in rows and columns. As the one-directional
        // placement runs clockwise, the sizes fall along the rows and rise along the columns for
        // rsvKleiner, and the reverse for rsvGroesser.
        case rsvKleiner: small = Column; break;
        case rsvGroesser: small = !Column; break;
        default: small = false; break;
        }
        Size = small ? m : 1;
        Step = small ? o : -o;
        if (Meta) {
            // Halved because Grow applies the amount on both sides. W = 40, m = 0.5 and k = 2.5
            // give 20 / 2.5 / 2 = 4 per side and step.
            CW = (W - W * m) / k / 2;
            CH = (H - H * m) / k / 2;
            // A side that begins small shrinks its first cell by the whole range: with the numbers
            // above 10 per side, which takes 40 down to 20, the minimum.
            StartShrink = small ? TGPPointF{float(Round(CW * k)), float(Round(CH * k))} : TGPPointF{0, 0};
        }
    }
    TGPPointF StartShrink{0, 0};

    // To be called once on a moving cell, before its first placement; the later steps change the
    // cell from this state.
    void Start(TGPRectF& Cell) const
    {
        if (Meta && Vary)
            Grow(Cell, -StartShrink.X, -StartShrink.Y);
    }
    // Moves the edges by equal amounts, so the centre stays put and the pitch between neighbouring
    // centres is unaffected. Negative values shrink.
    static void Grow(TGPRectF& C, float X, float Y)
    {
        C.X -= X;
        C.Width += 2 * X;
        C.Y -= Y;
        C.Height += 2 * Y;
    }
    void StepCell(TGPRectF& Cell) const
    {
        if (!Vary || !Meta)
            return;
        // Metafile cells change by rounded amounts, and the sign of Step alone decides between
        // shrinking and growing.
        const float x = float(Round(CW)), y = float(Round(CH));
        if (Step < 0)
            Grow(Cell, -x, -y);
        else
            Grow(Cell, x, y);
    }
    // Size travels by one of two routes: a varying metafile carries it in the cell rectangle and
    // reports 1 here, while fonts and shapes keep the full cell and get a scale factor.
    float Current() const { return Meta || !Vary ? 1.0f : Size; }
    void Next() { Size += Step; }
};

} // namespace

// ---------------------------------------------------------------- TRSFontChar

void TRSFontChar::Assign(const TRSFontChar* Source)
{
    FName = Source->FName;
    FSize = Source->FSize;
    FColor = Source->FColor;
    FChar = Source->FChar;
}

// The leading boolean is consumed and ignored. From subversion 36 on, the size is a float and the
// colour an ARGB value; older streams hold an integer size and a TColor that must be converted.
// Write produces the newer layout, so the field order here and there must stay in step.
void TRSFontChar::Read(TReader* Reader)
{
    Reader->ReadBoolean();
    if (Reader->SubVersion() >= 36) {
        FName = Reader->ReadString();
        FSize = float(Reader->ReadFloatWithin(10000));
        FColor = ARGB(uint64_t(Reader->ReadInt64()));
    } else {
        FName = Reader->ReadString();
        FSize = float(Reader->ReadInteger());
        FColor = ColorToARGB(TColor(uint32_t(Reader->ReadInteger())));
    }
    FChar = Reader->ReadChar();
}

void TRSFontChar::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(true);
    Writer->WriteString(FName);
    Writer->WriteFloat(FSize);
    Writer->WriteInteger(int64_t(FColor));
    Writer->WriteChar(FChar);
}

// Returns an empty path, not null, when the character, size or font is unusable, so callers can
// test GetPointCount without a null check.
std::unique_ptr<TGPGraphicsPath> TRSFontChar::CreatePath(TMyGraphics* Graphics) const
{
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    // The negated comparison also rejects a NaN size.
    if (!(FSize > 0) || FSize > 10000 || FChar.isNull())
        return path;
    const std::unique_ptr<TGPFont> font = Graphics->CreateFont(FName, FSize, int32_t(FontStyleRegular));
    if (!font)
        return path;
    TGPFontFamily family;
    if (font->GetFamily(&family) != Ok)
        return path;
    // A factor of zero or less is replaced by 1, so the division below stays defined.
    const float faktor = Graphics->Faktor() > 0 ? Graphics->Faktor() : 1;
    // The outline starts at the origin but its bounds generally do not, which is why
    // FillPathInCell subtracts them when it positions the glyph.
    path->AddString(QString(FChar), 1, &family, FontStyleRegular, font->GetSize() / faktor, TGPPointF{0, 0},
                    TGPStringFormat::GenericTypographic());
    return path;
}

// ---------------------------------------------------------------- TRSMetaInfo

TRSMetaInfo::TRSMetaInfo(const QByteArray& Graphic, int32_t Width, int32_t Height)
    : FEMF(Graphic), FHeight(Height), FWidth(Width)
{}

TRSMetaInfo::TRSMetaInfo(const TRSMetaInfo* Source)
    : FEMF(Source->FEMF), FHeight(Source->FHeight), FWidth(Source->FWidth)
{}

// The reader must stand on the binary value: the boolean that Write puts in front has to be
// consumed beforehand, unlike in TRSFontChar::Read. Height precedes width in the stream, the
// reverse of the constructor's argument order.
void TRSMetaInfo::Read(TReader* Reader)
{
    if (Reader->ReadValue() != vaBinary)
        TReader::PropValueError();
    FEMF = Reader->ReadBinaryBytes();
    FHeight = Reader->ReadInteger();
    FWidth = Reader->ReadInteger();
}

void TRSMetaInfo::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(true);
    Writer->WriteBinary(FEMF);
    Writer->WriteInteger(FHeight);
    Writer->WriteInteger(FWidth);
}

// ---------------------------------------------------------------- placement

TSymbolPlan PlanSymbole(const TSymbolLayout& L)
{
    TSymbolPlan plan;
    const bool font = L.Art == rsaTTFont;
    const bool meta = L.Art == rsaEMFImage;
    const bool shapes = L.Art == rsaShape;
    const float d = float(L.MinAbstand);
    const float wH = L.WH, hH = L.HH, aV = L.AV, cV = L.CV, e = L.E;
    TGPRectF r = L.R;
    // One non-finite input yields the default plan without cells, before it can spread through the
    // geometry.
    for (const float v : {r.X, r.Y, r.Width, r.Height, wH, hH, aV, cV, e, d})
        if (!std::isfinite(v))
            return plan;

    // Step 1: counts.
    const int32_t nH = SymbolCount(r.Width, wH, d);
    // Shape columns stand between the two rows, so each end gives up a row height and a gap:
    // height 200, row 20 and gap 5 leave 150. For fonts and metafiles the columns span the full
    // height and their count includes the corner positions.
    float s = shapes ? r.Height - 2 * (hH + d) : r.Height;
    const int32_t nV = SymbolCount(s, aV, d);
    plan.NH = nH;
    plan.NV = nV;

    // Step 2: a fixed distance shrinks the rect round its centre.
    if (L.FixAbstand) {
        // Length of the packed row, for example 5 * 18 + 4 * 2 = 98. In a rect 100 wide, X then
        // moves in by 1.
        const float lH = float(nH) * wH + float(nH - 1) * d;
        const float lV = float(nV) * aV + float(nV - 1) * d;
        const auto setWidth = [&r](float W) {
            r.X += (r.Width - W) / 2;
            r.Width = W;
        };
        const auto setHeight = [&r](float H) {
            r.Y += (r.Height - H) / 2;
            r.Height = H;
        };
        // Turned glyphs run along the column by their width, not their height, so the column span
        // differs from the rect by e at each end. It is widened here so that lV is applied to the
        // column span, then undone below because the rows need the plain rect.
        if (font && L.Spiegeln) {
            r.Y -= e;
            r.Height += 2 * e;
        }
        // With a count of 0 the packed length would be -d, so that direction keeps its size.
        if (nH > 0)
            setWidth(lH);
        if (nV > 0) {
            if (shapes) {
                // The surplus comes off the rect, not just the column, so that the rows move in
                // with it. s must follow, since step 4 uses it as the column height.
                const float cut = (s - lV) / 2;
                r.Y += cut;
                r.Height -= 2 * cut;
                s = lV;
            } else {
                setHeight(lV);
            }
        }
        if (font && L.Spiegeln) {
            r.Y += e;
            r.Height -= 2 * e;
        }
    }

    const auto add = [&plan](const TGPRectF& Cell, float Size, int32_t Turn, bool MirrorH, bool MirrorV, bool Vertical) {
        plan.Cells.push_back(TSymbolCell{Cell, Size, Turn, MirrorH, MirrorV, Vertical});
    };
    // Constant sizes count as symmetric too, so they are placed from both ends towards the middle.
    const bool sym = Symmetric(L.VarGroesse) || L.VarGroesse < rsvGleich || L.VarGroesse > rsvGroesser;

    // Step 3: the rows.
    TGPRectF q = r;
    if (nH > 0) {
        // Without a fixed distance the leftover space is shared among the gaps: width 110 with 5
        // symbols of 18 gives 20 / 4 = 5. A single symbol takes d, which avoids dividing by zero.
        const float g = L.FixAbstand || nH == 1 ? d : (q.Width - float(nH) * wH) / float(nH - 1);
        const float t = wH + g;
        for (const bool bottom : {false, true}) {
            const float y = bottom ? q.Y + q.Height - hH : q.Y;
            TGPRectF first{q.X, y, wH, hH};
            TGPRectF last{q.X + q.Width - wH, y, wH, hH};
            // Turns are clockwise quarter turns. A mirrored bottom row is rotated by 180 degrees
            // for fonts and shapes, but flipped vertically for metafiles.
            const int32_t turn = bottom && L.Spiegeln ? 2 : 0;
            const bool mirrorV = bottom && L.Spiegeln && meta;
            const int32_t fontTurn = meta ? 0 : turn;
            TSizer sizer(L.VarGroesse, false, nH, float(L.MinGroesse), meta, wH, hH);
            if (sym) {
                sizer.Start(first);
                sizer.Start(last);
                // Five symbols give two pairs and a single middle one, which first has reached
                // after two steps.
                for (int32_t k = 1; k <= nH / 2; ++k) {
                    add(first, sizer.Current(), fontTurn, false, mirrorV, false);
                    add(last, sizer.Current(), fontTurn, false, mirrorV, false);
                    first.X += t;
                    last.X -= t;
                    sizer.Next();
                    sizer.StepCell(first);
                    sizer.StepCell(last);
                }
                if (nH % 2 == 1)
                    add(first, sizer.Current(), fontTurn, false, mirrorV, false);
            } else {
                // The top row runs left to right and the bottom row right to left, so together
                // with the columns the sizes progress clockwise.
                TGPRectF& cell = bottom ? last : first;
                sizer.Start(cell);
                for (int32_t k = 0; k < nH; ++k) {
                    add(cell, sizer.Current(), fontTurn, false, mirrorV, false);
                    cell.X += bottom ? -t : t;
                    sizer.Next();
                    sizer.StepCell(cell);
                }
            }
        }
    }

    // Step 4: the columns.
    if (font && L.Spiegeln) {
        // If both directions use the same glyph, this makes the corner cell of the column end
        // level with the row. For a glyph 12 wide and 20 high, e is -8: the column starts 8 lower,
        // and its first cell of 12 ends at 20.
        q.Y -= e;
        q.Height += 2 * e;
    } else if (shapes) {
        q.Y += hH + d;
        q.Height = s;
    }
    if (nV > 0) {
        const float g = L.FixAbstand || nV == 1 ? d : (q.Height - float(nV) * aV) / float(nV - 1);
        const float t = aV + g;
        for (const bool right : {false, true}) {
            const float x = right ? q.X + q.Width - cV : q.X;
            TGPRectF first{x, q.Y, cV, aV};
            TGPRectF last{x, q.Y + q.Height - aV, cV, aV};
            int32_t turn = 0;
            // Right is 90 and left 270 degrees, which together with the bottom row's 180 makes the
            // tops of the symbols face outwards on all four sides.
            if (L.Spiegeln && !meta)
                turn = right ? 1 : 3;
            const bool mirrorH = right && L.Spiegeln && meta;
            TSizer sizer(L.VarGroesse, true, nV, float(L.MinGroesse), meta, cV, aV);
            // Captures the sizer by reference, so the size is the one current at the call, not at
            // this definition.
            const auto put = [&](const TGPRectF& Cell) { add(Cell, sizer.Current(), turn, mirrorH, false, true); };
            // The moving cell of a one-directional kind: the right column downwards, the left upwards.
            TGPRectF& cell = right ? first : last;
            const float dir = right ? t : -t;
            if (!shapes) {
                if (sym) {
                    sizer.Start(first);
                    sizer.Start(last);
                    for (int32_t k = 1; k <= nV / 2; ++k) {
                        // The first pair sits in the corners that the rows have already filled. It
                        // is skipped but still advances position and size; with nV = 2 the columns
                        // therefore add no cells.
                        if (k >= 2) {
                            put(first);
                            put(last);
                        }
                        first.Y += t;
                        last.Y -= t;
                        sizer.Next();
                        sizer.StepCell(first);
                        sizer.StepCell(last);
                    }
                    if (nV % 2 == 1) {
                        if (meta) {
                            sizer.Next();
                            sizer.StepCell(first);
                        }
                        put(first);
                    }
                } else {
                    sizer.Start(cell);
                    // Both ends are corners here: nV = 5 places positions 2, 3 and 4. The loop
                    // stops before the fifth, and the test on k drops the first.
                    for (int32_t k = 1; k <= nV - 1; ++k) {
                        if (k >= 2)
                            put(cell);
                        cell.Y += dir;
                        sizer.Next();
                        sizer.StepCell(cell);
                    }
                }
            } else {
                // Shape columns have no corner cell of their own, so the size moves on one step
                // before the first placement, and all nV cells are drawn.
                sizer.Next();
                if (sym) {
                    for (int32_t k = 1; k <= nV / 2; ++k) {
                        put(first);
                        put(last);
                        first.Y += t;
                        last.Y -= t;
                        sizer.Next();
                    }
                    if (nV % 2 == 1)
                        put(first);
                } else {
                    for (int32_t k = 0; k < nV; ++k) {
                        put(cell);
                        cell.Y += dir;
                        sizer.Next();
                    }
                }
            }
        }
    }

    // Step 5: the inner rect.
    const float dx = font ? cV + d : cV;
    plan.InnerRect = TGPRectF{r.X + dx, r.Y + hH + d, r.Width - 2 * dx, r.Height - 2 * (hH + d)};
    return plan;
}

// ---------------------------------------------------------------- drawing the symbols

namespace {

// Centres the scaled path in the cell. The path is shared by many cells, so a clone is
// transformed. Only the centre of the cell matters, which lets turned glyphs use bounds measured
// before the turn.
void FillPathInCell(TMyGraphics* Graphics, const TGPGraphicsPath* Path, const TGPBrush* Brush, float Scale,
                    const TGPRectF& Cell, int32_t Turn)
{
    TGPRectF b;
    if (Scale == 1) {
        Path->GetBounds(&b);
    } else {
        TGPMatrix sm;
        sm.Scale(Scale, Scale);
        Path->GetBounds(&b, &sm);
    }
    float dx = 0, dy = 0;
    // The rotation is about half the bounds' size, not about the path's true centre, so the
    // bounds' offset is rotated as well. A quarter turn takes (b.X, b.Y) to (-b.Y, b.X);
    // subtracting that from the cell's corner gives case 1, and the other cases follow the same
    // way.
    switch (Turn) {
    case 0: dx = Cell.X - b.X, dy = Cell.Y - b.Y; break;
    case 1: dx = Cell.X + b.Y, dy = Cell.Y - b.X; break;
    case 2: dx = Cell.X + b.X, dy = Cell.Y + b.Y; break;
    case 3: dx = Cell.X - b.Y, dy = Cell.Y + b.X; break;
    default: break;
    }
    std::unique_ptr<TGPGraphicsPath> copy(Path->Clone());
    TGPMatrix m;
    // Appending fixes the order as scale, rotate, translate. The pivot and the offsets are
    // computed from scaled bounds, so the scaling has to come first.
    m.Scale(Scale, Scale, MatrixOrderAppend);
    if (Turn != 0)
        m.RotateAt(90.0f * float(Turn), TGPPointF{b.Width / 2, b.Height / 2}, MatrixOrderAppend);
    m.Translate(dx + (Cell.Width - b.Width) / 2, dy + (Cell.Height - b.Height) / 2, MatrixOrderAppend);
    copy->Transform(&m);
    Graphics->FillPath(Brush, copy.get());
}

void DrawImageMirrored(TMyGraphics* Graphics, TGPImage* Image, const TGPRectF& Cell, bool MirrorH, bool MirrorV)
{
    // Varying sizes can shrink a cell to nothing; such a cell is skipped.
    if (!(Cell.Width > 0 && Cell.Height > 0))
        return;
    TGraphicsStateGuard guard(Graphics);
    // For a mirrored axis the origin moves to the far edge, and the negative scale then draws back
    // into the cell. X = 100 and width 20 put the origin at 120, and the image covers 120 down to
    // 100.
    Graphics->TranslateTransform(Cell.X + (MirrorH ? Cell.Width : 0), Cell.Y + (MirrorV ? Cell.Height : 0));
    if (MirrorH || MirrorV)
        Graphics->ScaleTransform(MirrorH ? -1.0f : 1.0f, MirrorV ? -1.0f : 1.0f);
    Graphics->DrawImage(Image, TGPRectF{0, 0, Cell.Width, Cell.Height});
}


} // namespace

// Fills in the settings shared by the three symbol kinds. The caller must still set WH, HH, AV and
// CV, and for fonts E, before calling PlanSymbole.
TSymbolLayout TFeldRahmen::SymbolLayout(TRSymbolArt Art, const TGPRectF& OutRect) const
{
    TSymbolLayout l;
    l.Art = Art;
    l.R = OutRect;
    l.MinAbstand = float(FRSMinAbstand);
    l.FixAbstand = FRSFixAbstand;
    l.Spiegeln = FRSSpiegeln;
    l.VarGroesse = FRSVarGroesse;
    l.MinGroesse = FRSMinGroesse;
    return l;
}

void TFeldRahmen::PaintFontSymbole(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    const std::unique_ptr<TGPGraphicsPath> pathH = FRSFontCharH->CreatePath(Graphics);
    std::unique_ptr<TGPGraphicsPath> ownV;
    if (FRSFontVert)
        ownV = FRSFontCharV->CreatePath(Graphics);
    // Without a separate vertical character the columns reuse the horizontal path, so pathV is not
    // null.
    const TGPGraphicsPath* pathV = ownV ? ownV.get() : pathH.get();
    const TGPRectF bH = PathBounds(pathH.get());
    const TGPRectF bV = PathBounds(pathV);
    TSymbolLayout l = SymbolLayout(rsaTTFont, OutRect);
    l.WH = bH.Width;
    l.HH = bH.Height;
    // Mirrored columns are turned by a quarter, so the glyph's width becomes its extent along the
    // column and its height the column's depth.
    l.AV = FRSSpiegeln ? bV.Width : bV.Height;
    l.CV = FRSSpiegeln ? bV.Height : bV.Width;
    l.E = bV.Width - bV.Height;
    const TSymbolPlan plan = PlanSymbole(l);
    // Set before the early return, so the content area is up to date even when nothing is drawn.
    FInnerRect = plan.InnerRect;
    if (pathH->GetPointCount() == 0 && pathV->GetPointCount() == 0)
        return;
    TGPSolidBrush brushH(FRSFontCharH->FontColor());
    TGPSolidBrush brushV(FRSFontVert ? FRSFontCharV->FontColor() : FRSFontCharH->FontColor());
    for (const TSymbolCell& c : plan.Cells) {
        const TGPGraphicsPath* p = c.Vertical ? pathV : pathH.get();
        if (p->GetPointCount() > 0)
            FillPathInCell(Graphics, p, c.Vertical ? &brushV : &brushH, c.Size, c.Cell, c.Turn);
    }
}

void TFeldRahmen::PaintMetaSymbole(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    const TRSMetaInfo* h = FRSMetaInfoH.get();
    const TRSMetaInfo* v = FRSMetaInfoV ? FRSMetaInfoV.get() : h;
    TSymbolLayout l = SymbolLayout(rsaEMFImage, OutRect);
    l.WH = float(h->Width());
    l.HH = float(h->Height());
    // No swap as for fonts and shapes: metafile columns are mirrored, not turned, and keep their
    // width and height.
    l.AV = float(v->Height());
    l.CV = float(v->Width());
    const TSymbolPlan plan = PlanSymbole(l);
    FInnerRect = plan.InnerRect;
    if (plan.Cells.empty())
        return;
    // The metafiles are loaded after the plan is known, so a frame without room for symbols does
    // not pay for it.
    TGPMetafile bildH(h->EMF());
    std::unique_ptr<TGPMetafile> ownV;
    if (FRSMetaInfoV)
        ownV = std::make_unique<TGPMetafile>(v->EMF());
    TGPMetafile* bildV = ownV ? ownV.get() : &bildH;
    for (const TSymbolCell& c : plan.Cells) {
        TGPMetafile* bild = c.Vertical ? bildV : &bildH;
        // A metafile that failed to load leaves its sides empty, though the inner rect still
        // reserves their space.
        if (bild->GetLastStatus() == Ok)
            DrawImageMirrored(Graphics, bild, c.Cell, c.MirrorH, c.MirrorV);
    }
}

void TFeldRahmen::PaintShapeSymbole(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    TShapeInfo* h = FRSShapeInfoH.get();
    // v may be the same object as h, hence the v != h tests that keep begin and end to one call
    // per object.
    TShapeInfo* v = FRSShapeVert ? FRSShapeInfoV.get() : h;
    TSymbolLayout l = SymbolLayout(rsaShape, OutRect);
    l.WH = h->Width();
    l.HH = h->Height();
    l.AV = FRSSpiegeln ? v->Width() : v->Height();
    l.CV = FRSSpiegeln ? v->Height() : v->Width();
    const TSymbolPlan plan = PlanSymbole(l);
    FInnerRect = plan.InnerRect;
    h->BeginDrawing();
    if (v != h)
        v->BeginDrawing();
    // Ends the drawing in the destructor, so the calls stay paired even if a Draw throws. It is
    // created after both BeginDrawing calls and relies on them having succeeded.
    struct TEnd {
        TShapeInfo* H;
        TShapeInfo* V;
        ~TEnd()
        {
            H->EndDrawing();
            if (V != H)
                V->EndDrawing();
        }
    } end{h, v};
    for (const TSymbolCell& c : plan.Cells)
        (c.Vertical ? v : h)->Draw(Graphics, c.Cell, c.Size, 90.0f * float(c.Turn));
}

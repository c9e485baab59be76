// Drawing of laid-out formatted text from the glyph outlines stored in its pieces: for output
// (fields on the label and in print) and for editing, with paragraph and character backgrounds,
// the underline kinds, a silver outline that keeps light text visible in the editor, and the
// marks of spaces, returns and paragraph ends. No text is measured while drawing.
#include "text/formatted/MyFormText.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"
#include "text/formatted/FormTextFonts.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr ARGB Silver = 0xFFC0C0C0;

int32_t Grey(uint32_t C) { return int32_t((77 * ((C >> 16) & 0xFF) + 151 * ((C >> 8) & 0xFF) + 28 * (C & 0xFF)) >> 8); }

// The marks of the editor, made at their first use. The symbol fonts the marks were designed with
// are not everywhere, so the marks are characters of common fonts at the same places.
struct TEditMarks {
    TGPFont Space{QStringLiteral("Arial"), PointsToTenthMM(8), FontStyleRegular, UnitWorld};
    TGPFont Return{QStringLiteral("DejaVu Sans"), PointsToTenthMM(8), FontStyleRegular, UnitWorld};
    TGPFont Para{QStringLiteral("Arial"), PointsToTenthMM(10), FontStyleRegular, UnitWorld};
    TGPStringFormat Centered{TGPStringFormat::GenericTypographic()};
    TGPStringFormat Left{TGPStringFormat::GenericTypographic()};
    TGPSolidBrush Black{0xFF000000};
    TEditMarks()
    {
        Centered.SetAlignment(StringAlignmentCenter);
        Centered.SetLineAlignment(StringAlignmentFar);
        Left.SetAlignment(StringAlignmentNear);
        Left.SetLineAlignment(StringAlignmentFar);
    }
};

TEditMarks& EditMarks()
{
    static TEditMarks marks;
    return marks;
}

bool OnPrinter(TMyGraphics* Graphics)
{
    const QPainter* painter = Graphics->PaintTarget();
    return painter && painter->device() && painter->device()->devType() == QInternal::Printer;
}

// Print output is glyph outlines; the characters go over them as invisible text, so that a PDF
// can still be searched, copied from and read back.
void DrawInvisibleText(TMyGraphics* Graphics, const TMyFormTextSubPart* S)
{
    const TMyFormTextFont* font = S->Parent()->Font();
    const QString& text = S->PartText();
    if (!font || text.isEmpty())
        return;
    QPainter* painter = Graphics->Painter();
    QFont qf(font->Fontname());
    qf.setBold(font->Bold());
    qf.setItalic(font->Italic());
    QRawFont raw = QRawFont::fromFont(qf);
    if (!raw.isValid())
        return;
    raw.setPixelSize(PointsToTenthMM(font->FontSize()));
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    QList<QPointF> positions;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        positions.append(QPointF(size_t(i) < S->CharPositions().size() ? S->CharPositions()[size_t(i)] : 0, 0));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter->save();
    painter->setPen(QColor(0, 0, 0, 0));
    painter->drawGlyphRun(QPointF(S->OutPos().X, S->OutPos().Y), run);
    painter->restore();
}

} // namespace

void DrawUnderline(TMyGraphics* Graphics, TMyFormTextUnderline Kind, float Width, float Y, float X1, float X2,
                   ARGB Color)
{
    DashStyle dash = DashStyleSolid;
    float w = Width;
    switch (Kind) {
    case mftuSingle: break;
    case mftuBoldLine: w = 2 * Width; break;
    case mftuDotted: dash = DashStyleDot; break;
    case mftuBoldDotted:
        w = 2 * Width;
        dash = DashStyleDot;
        break;
    case mftuDashed: dash = DashStyleDash; break;
    case mftuBoldDashed:
        w = 2 * Width;
        dash = DashStyleDash;
        break;
    case mftuDouble: {
        TGPPen pen(Color, 2 * Width);
        const float bands[] = {0, 0.33f, 0.67f, 1};
        pen.SetCompoundArray(bands, 4);
        pen.SetLineCap(LineCapFlat, LineCapFlat, DashCapFlat);
        Graphics->DrawLine(&pen, X1, Y + Width, X2, Y + Width);
        return;
    }
    default: return;
    }
    // A solid line with flat ends is its rectangle: a thin line stroked is rasterised pixel by
    // pixel, the rectangle filled costs a tenth of that.
    if (dash == DashStyleSolid && w > 0) {
        const TGPSolidBrush brush(Color);
        Graphics->FillRectangle(&brush, X1, Y, X2 - X1, w);
        return;
    }
    SetSharedPen(Color, w, dash);
    SharedPen()->SetLineCap(LineCapFlat, LineCapFlat, DashCapFlat);
    const float y = Y + w / 2;
    Graphics->DrawLine(SharedPen(), X1, y, X2, y);
}

void TMyFormTextPart::DrawWordUnderline(TMyGraphics* Graphics, const TGPPointF& OutPos, float Width) const
{
    const TMyFormTextFont* font = Font();
    if (!font)
        return;
    DrawUnderline(Graphics, Underline().Get(), font->UnderlineWidth(), OutPos.Y + font->UnderlinePos(), OutPos.X,
                  OutPos.X + Width, AktUnderlineColor());
}

void TMyFormTextSubPart::DrawText(TMyGraphics* Graphics, bool EditMode, bool Outline) const
{
    if (!FPath) {
        DrawMark(Graphics, EditMode);
        return;
    }
    Graphics->TranslateTransform(FOutPos.X, FOutPos.Y);
    Graphics->FillPath(SharedBrush(), FPath.get());
    if (Outline) {
        SetSharedPen(Silver, 0.1f, DashStyleSolid);
        Graphics->DrawPath(SharedPen(), FPath.get());
    }
    Graphics->TranslateTransform(-FOutPos.X, -FOutPos.Y);
    DrawMark(Graphics, EditMode);
}

void TMyFormTextSubPart::DrawMark(TMyGraphics* Graphics, bool EditMode) const
{
    if (!EditMode) {
        // Glyphs that went out as text need no second copy; pieces left without glyphs (outside
        // what shows of a long text) print nothing to search.
        if (FPath && FPath->GetPointCount() > 0 && OnPrinter(Graphics) && !Graphics->CanDrawGlyphText(FPath.get()))
            DrawInvisibleText(Graphics, this);
        return;
    }
    TEditMarks& marks = EditMarks();
    const float right = FTextRect.X + FTextRect.Width;
    switch (FTerminator) {
    case mfttSpace:
    case mfttLinefeed:
        Graphics->DrawString(QStringLiteral("\u00B7"), -1, &marks.Space, TGPPointF(right + FSpaceWidth / 2, FOutPos.Y),
                             &marks.Centered, &marks.Black);
        break;
    case mfttReturn:
        Graphics->DrawString(QStringLiteral("\u21B5"), -1, &marks.Return, TGPPointF(right, FOutPos.Y), &marks.Left,
                             &marks.Black);
        break;
    case mfttParaEnd:
        Graphics->DrawString(QStringLiteral("\u00B6"), -1, &marks.Para, TGPPointF(right, FOutPos.Y), &marks.Left,
                             &marks.Black);
        break;
    default: break;
    }
}

// The glyphs of all pieces of a part in one fill: every fill has a fixed cost that would
// otherwise be paid once per word. The letters come from the glyph mask cache on raster devices.
void TMyFormTextPart::DrawGlyphs(TMyGraphics* Graphics, bool Outline) const
{
    TGPGraphicsPath all(FillModeWinding);
    for (const auto& s : Pieces())
        if (s->Path())
            all.AddPathMoved(s->Path(), s->OutPos().X, s->OutPos().Y);
    if (all.GetPointCount() == 0)
        return;
    ARGB color = 0;
    if (!Outline && Graphics->CanDrawGlyphText(&all) && SharedBrush()->GetColor(&color) == Ok)
        Graphics->DrawGlyphText(&all, color);
    else
        Graphics->FillGlyphs(SharedBrush(), &all);
    if (Outline) {
        SetSharedPen(Silver, 0.1f, DashStyleSolid);
        Graphics->DrawPath(SharedPen(), &all);
    }
}

void TMyFormTextParagraph::DrawText(TMyGraphics* Graphics, bool EditMode) const
{
    if (BackColor != 0) {
        SharedBrush()->SetColor(BackColor);
        Graphics->FillRectangle(SharedBrush(), FParaRect);
    }
    // The open underline run: kind (mftuNone: none), top, thickness, colour, words only, ends.
    TMyFormTextUnderline k = mftuNone;
    float y = 0, w = 0, x1 = 0, x2 = 0;
    ARGB c = 0;
    bool uw = false;
    auto closeRun = [&] {
        k = mftuNone;
        y = w = 0;
        c = 0;
        uw = false;
    };
    for (const auto& part : FParts) {
        const TMyFormTextPart* p = part.get();
        const uint32_t fontColor = p->AktFontColor();
        const TMyFormTextUnderline underline = p->Underline().Get();
        const uint32_t backColor = p->BackColor();
        const bool underWord = p->UnderWord();
        bool outline;
        if (backColor != 0) {
            SharedBrush()->SetColor(backColor);
            Graphics->FillRegion(SharedBrush(), p->Region());
            outline = EditMode && std::abs(Grey(fontColor) - Grey(backColor)) < 48;
        } else if (BackColor != 0) {
            outline = EditMode && std::abs(Grey(fontColor) - Grey(BackColor)) < 48;
        } else {
            outline = EditMode && Grey(fontColor) > 176;
        }
        SharedBrush()->SetColor(fontColor);
        p->DrawGlyphs(Graphics, outline);
        for (int32_t i = 0; i < p->SubPartsCount(); ++i) {
            const TMyFormTextSubPart* s = p->GetSubPart(i);
            if (k != mftuNone && !(underline == k && p->AktUnderlineColor() == c && underWord == uw)) {
                if (underline != mftuNone)
                    x2 = s->TextRect().X; // the run reaches up to this piece, over the gap
                DrawUnderline(Graphics, k, w, y, x1, x2, c);
                if (uw != underWord)
                    closeRun();
                else if (underline == k) {
                    c = p->AktUnderlineColor(); // only the colour changed: go on in the new one
                    x1 = x2;
                } else
                    k = mftuNone;
            }
            s->DrawMark(Graphics, EditMode);
            if (underline == mftuNone || !p->Font())
                continue;
            if (underWord) {
                p->DrawWordUnderline(Graphics, s->OutPos(), s->Width());
                continue;
            }
            const float top = s->OutPos().Y + p->Font()->UnderlinePos();
            if (k == mftuNone) {
                k = underline;
                y = top;
                w = p->Font()->UnderlineWidth();
                c = p->AktUnderlineColor();
                uw = underWord;
                x1 = s->TextRect().X;
                x2 = x1 + s->Width();
            } else {
                y = std::max(y, top);
                w = std::max(w, p->Font()->UnderlineWidth());
                x2 = s->TextRect().X + s->Width();
            }
            if (s->IsLineEnd()) {
                DrawUnderline(Graphics, k, w, y, x1, s->TextRect().X + s->SubPartWidth(), c);
                closeRun();
            }
        }
    }
}

void TMyFormText::DrawParagraphs(TMyGraphics* Graphics, bool EditMode, const TGPRectF* Visible) const
{
    for (const auto& para : FParagraphs) {
        const TGPRectF& r = para->ParaRect();
        if (Visible && (r.Y > Visible->Y + Visible->Height || r.Y + r.Height < Visible->Y))
            continue;
        para->DrawText(Graphics, EditMode);
    }
}

void TMyFormText::DrawText(TMyGraphics* Graphics, TGPRectF& OutRect, StringAlignment VertAlignment, bool ShowVarValues)
{
    TGPRectF r = OutRect;
    if (IsEmpty()) {
        if (!FDefaultFont)
            return;
        const auto font = FDefaultFont->FontInfo()->CreateFont(Graphics);
        Graphics->DrawStringCentered(QStringLiteral("<<?VarText?>>"), font.get(), FDefaultColor, r, 0);
        return;
    }
    // A long text shows a part of its paragraphs where it is painted: all are measured for the
    // text's height, and only the lines that come near the visible area get their glyphs.
    // Underlines, italics and backgrounds reach a little beyond a paragraph's lines.
    constexpr float Reach = 100;
    TGPRectF clip;
    const bool clipped = Graphics->GetVisibleClipBounds(&clip) == Ok && std::isfinite(clip.Y) &&
        std::isfinite(clip.Height) && std::isfinite(r.X) && std::isfinite(r.Y);
    const bool top = VertAlignment != StringAlignmentCenter && VertAlignment != StringAlignmentFar;
    const auto band = [&](float Dy, float& From, float& To) {
        From = clip.Y - Dy - Reach;
        To = clip.Y + clip.Height - Dy + Reach;
    };
    float from = 0, to = 0;
    if (top)
        band(VertAlignment == StringAlignmentNear ? r.Y : 0, from, to);
    FOutRect = TGPRectF(0, 0, OutRect.Width, OutRect.Height);
    TGPPointF pos(0, 0);
    std::vector<float> tops;
    // Of a top-aligned text the lines that show are known while measuring.
    std::vector<std::vector<bool>> shown(FParagraphs.size());
    tops.reserve(FParagraphs.size());
    // Of a top-aligned text nothing below the visible area is measured: the paragraphs from the one
    // whose lines pass its bottom on are left as they are and not drawn.
    size_t measured = FParagraphs.size();
    for (size_t i = 0; i < FParagraphs.size(); ++i) {
        TMyFormTextParagraph* para = FParagraphs[i].get();
        if (clipped && top && pos.Y > to) {
            measured = i;
            break;
        }
        tops.push_back(pos.Y);
        if (clipped && top) {
            const bool cut = para->MeasureTo(FOutRect, ShowVarValues, pos, to);
            shown[i] = para->PiecesWithin(from, to);
            para->DropLayout();
            if (cut) {
                measured = i + 1;
                break;
            }
            continue;
        }
        para->PrepareText(FOutRect, false, ShowVarValues, !clipped);
        para->FormatText(FOutRect, pos);
        if (clipped)
            para->DropLayout();
    }
    // The paragraphs not measured keep no pieces of an earlier layout.
    for (size_t i = measured; i < FParagraphs.size(); ++i)
        FParagraphs[i]->DropLayout();
    r.Height = pos.Y;
    const TGraphicsStateGuard guard(Graphics);
    float dy = 0;
    switch (VertAlignment) {
    case StringAlignmentNear: dy = r.Y; break;
    case StringAlignmentCenter: dy = r.Y + (FOutRect.Height - TextHeight()) / 2; break;
    case StringAlignmentFar: dy = r.Y + FOutRect.Height - TextHeight(); break;
    default: break;
    }
    if (!top || VertAlignment == StringAlignmentNear)
        Graphics->TranslateTransform(r.X, dy);
    if (!clipped) {
        DrawParagraphs(Graphics, false);
        return;
    }
    if (!top)
        band(dy, from, to);
    for (size_t i = 0; i < measured; ++i) {
        TMyFormTextParagraph* para = FParagraphs[i].get();
        const TGPRectF& pr = para->ParaRect();
        if (pr.Y > to || pr.Y + pr.Height < from)
            continue;
        TGPPointF at(0, tops[i]);
        if (!top) {
            para->PrepareText(FOutRect, false, ShowVarValues, false);
            para->FormatText(FOutRect, at);
            shown[i] = para->PiecesWithin(from, to);
            at = TGPPointF(0, tops[i]);
        }
        para->PrepareText(FOutRect, false, ShowVarValues, true, &shown[i]);
        para->FormatText(FOutRect, at);
        // The layout of what was drawn stays, as after any layout.
        para->DrawText(Graphics, false);
    }
}

void TMyFormText::DrawEditText(TMyGraphics* Graphics, const TGPRectF* Visible)
{
    SetSharedPen(Silver, 1, DashStyleSolid);
    Graphics->DrawLine(SharedPen(), FOutRect.X + FOutRect.Width, FOutRect.Y, FOutRect.X + FOutRect.Width,
                       FOutRect.Y + FOutRect.Height);
    DrawParagraphs(Graphics, true, Visible);
    if (OnDrawRange)
        OnDrawRange(Graphics);
}

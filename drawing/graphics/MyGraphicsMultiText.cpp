// Rows of short texts: legends with colour or hatch boxes, texts in several fonts, positions only.
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/TextLine.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/GPHatchInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>

namespace {
// A colour of 0 gets no box cell from the layout, so its text starts at the item's position.
bool HasBox(const TGPColors& Colors, qsizetype I) { return I < qsizetype(Colors.size()) && Colors[size_t(I)] != 0; }
} // namespace

// Draws each text at the position LayoutTextItems gives it, with a filled box in front where its
// colour is not 0. Path, if given, is extended rather than reset, and receives boxes and glyph
// outlines in addition to the normal drawing.
void TMyGraphics::DrawMultiColorText(const TGPFont* Font, ARGB FontColor, const TGPRectF& OutRect,
                                     const QStringList& Texte, const TGPColors& Colors, StringAlignment HorzJustify,
                                     StringAlignment VertJustify, bool Square, TGPGraphicsPath* Path)
{
    const TGPSizeF S = TextSize(QStringLiteral("Xmmy"), Font);
    const float LineH = S.Height;
    // Width of the cell reserved for a box; the visible box fills only half of it.
    const float BoxW = Square ? S.Height : S.Width;
    TTxtPos TxtPos;
    LayoutTextItems(this, Font, OutRect, Texte, HorzJustify, VertJustify, BoxW, LineH, -1, TxtPos, Colors);
    TGPFontFamily Family;
    float PathEm = 0;
    // Without the font's family there are no outlines to add.
    if (Path && Font->GetFamily(&Family) != Ok)
        Path = nullptr;
    if (Path) {
        // Takes FFaktor back out of the font size: a size of 6 with FFaktor 0.5 gives an em of 12.
        // A factor of 0 leaves the size as it is, which avoids the division.
        PathEm = FFaktor != 0 ? Font->GetSize() / FFaktor : Font->GetSize();
    }
    TGPSolidBrush Brush(aclBlack);
    for (qsizetype I = 0; I < Texte.size(); ++I) {
        const TGPPointF P = TxtPos[size_t(I)];
        const bool Box = HasBox(Colors, I);
        if (Box) {
            Brush.SetColor(Colors[size_t(I)]);
            // Half the cell in both directions, centred. For a cell of 40 by 20 at the origin the
            // box starts at 10, 5 and measures 20 by 10, and the text follows at X = 40.
            const TGPRectF R{P.X + BoxW / 4, P.Y + LineH / 4, BoxW / 2, LineH / 2};
            FillRectangle(&Brush, R);
            if (Path)
                Path->AddRectangle(R);
        }
        const TGPPointF At{Box ? P.X + BoxW : P.X, P.Y};
        // Box and text share one brush, so the font colour has to be set again before each text.
        Brush.SetColor(FontColor);
        TGPGraphics::DrawString(Texte.at(I), -1, Font, At, &Brush);
        if (Path)
            Path->AddString(Texte.at(I), -1, &Family, Font->GetStyle(), PathEm, At, nullptr);
    }
}

// Works like the overload without hatches, but a box also needs an entry in Muster. NewLineBefore
// only affects the layout.
void TMyGraphics::DrawMultiColorText(const TGPFont* Font, ARGB FontColor, const TGPRectF& OutRect,
                                     const QStringList& Texte, const TGPColors& Colors,
                                     const std::vector<HatchStyle>& Muster, StringAlignment HorzJustify,
                                     StringAlignment VertJustify, int32_t NewLineBefore, bool Square,
                                     TGPGraphicsPath* Path)
{
    const TGPSizeF S = TextSize(QStringLiteral("mm"), Font);
    const float LineH = S.Height;
    const float BoxW = Square ? S.Height : S.Width;
    TTxtPos TxtPos;
    LayoutTextItems(this, Font, OutRect, Texte, HorzJustify, VertJustify, BoxW * 1.4f, LineH, NewLineBefore, TxtPos,
                    Colors);
    TGPFontFamily Family;
    float PathEm = 0;
    // Without the font's family there are no outlines to add.
    if (Path && Font->GetFamily(&Family) != Ok)
        Path = nullptr;
    if (Path) {
        PathEm = FFaktor != 0 ? Font->GetSize() / FFaktor : Font->GetSize();
    }
    TGPSolidBrush Brush(FontColor);
    for (qsizetype I = 0; I < Texte.size(); ++I) {
        const TGPPointF P = TxtPos[size_t(I)];
        const bool Box = HasBox(Colors, I) && I < qsizetype(Muster.size());
        if (Box) {
            // With BoxW 20 and LineH 10 the cell is 28 wide and the box spans 6 to 22 across and 1
            // to 9 down, leaving an equal gap of 6 on either side.
            const TGPRectF R{P.X + BoxW * 0.3f, P.Y + LineH * 0.1f, BoxW * 0.8f, LineH * 0.8f};
            FillRectWithHatch(this, R, Muster[size_t(I)], Colors[size_t(I)], 0x00000000, false, false);
            if (Path)
                Path->AddRectangle(R);
        }
        // The factor 1.4 must match the cell width passed to LayoutTextItems, or the text drifts
        // from its reserved place.
        const TGPPointF At{Box ? P.X + BoxW * 1.4f : P.X, P.Y};
        TGPGraphics::DrawString(Texte.at(I), -1, Font, At, &Brush);
        if (Path)
            Path->AddString(Texte.at(I), -1, &Family, Font->GetStyle(), PathEm, At, nullptr);
    }
}

// Sets all texts in a single row without wrapping, each in its own font and colour. The first pass
// measures the row, because its total width and greatest height are needed to place the first
// text.
void TMyGraphics::DrawMultiFontText(const TGPRectF& OutRect, const QStringList& Texte,
                                    const std::vector<const TGPFont*>& Fonts, const std::vector<ARGB>& Colors,
                                    StringAlignment HorzJustify, StringAlignment VertJustify)
{
    const size_t N = size_t(Texte.size());
    // Fonts and Colors are indexed by text, so nothing is drawn unless both have exactly one entry
    // per text.
    if (Fonts.size() != N || Colors.size() != N)
        return;
    std::vector<float> Widths(N);
    float W = 0, HMax = 0;
    for (size_t I = 0; I < N; ++I) {
        const TGPSizeF S = TextSize(Texte.at(qsizetype(I)), Fonts[I]);
        Widths[I] = S.Width;
        W += S.Width;
        HMax = std::max(HMax, S.Height);
    }
    // All texts share this Y, so their tops line up even when the font heights differ.
    float Y = OutRect.Y;
    if (VertJustify == StringAlignmentCenter)
        Y = OutRect.Y + (OutRect.Height - HMax) / 2;
    else if (VertJustify == StringAlignmentFar)
        Y = OutRect.Y + OutRect.Height - HMax;
    // Centred unless Near or Far is given. A row wider than the rectangle sticks out equally on
    // both sides: width 100 and W 140 give an offset of -20.
    float X = OutRect.X + (OutRect.Width - W) / 2;
    if (HorzJustify == StringAlignmentNear)
        X = OutRect.X;
    else if (HorzJustify == StringAlignmentFar)
        X = OutRect.X + OutRect.Width - W;
    TGPSolidBrush Brush(aclBlack);
    for (size_t I = 0; I < N; ++I) {
        Brush.SetColor(Colors[I]);
        TGPGraphics::DrawString(Texte.at(qsizetype(I)), -1, Fonts[I], TGPPointF{X, Y}, &Brush);
        X += Widths[I];
    }
}

// Computes positions only and draws nothing. Items flow from left to right and wrap at the width
// of OutRect; BlockLen is reserved in each item, and TxtHeight serves both as row height and as
// the gap between items.
void TMyGraphics::GetMultiTextPos(const TGPFont* GPFont, const TGPRectF& OutRect, const QStringList& Texte,
                                  StringAlignment HorzJustify, StringAlignment VertJustify, float BlockLen,
                                  float TxtHeight, TTxtPos& TxtPos)
{
    const qsizetype N = Texte.size();
    TxtPos.assign(size_t(N), TGPPointF{0, 0});
    float X = 0, Y = 0, RowW = 0;
    qsizetype RowStart = 0;
    auto CloseRow = [&](qsizetype Last) {
        // RowW still holds the gap after the last item. Items of 30 and 40 with gaps of 10 add up
        // to 90, so the row is 80 wide and centring in 100 shifts it by 10.
        RowW -= TxtHeight;
        float D = 0;
        if (HorzJustify == StringAlignmentCenter)
            D = (OutRect.Width - RowW) / 2;
        else if (HorzJustify == StringAlignmentFar)
            D = OutRect.Width - RowW;
        for (qsizetype J = RowStart; J < Last; ++J)
            TxtPos[size_t(J)].X += D;
    };
    for (qsizetype I = 0; I < N; ++I) {
        const float W = BlockLen + TextRect(Texte.at(I), GPFont, false).Width;
        // W leaves out the gap that follows, so an item may end exactly on the right edge: X 60
        // and W 40 fit a width of 100.
        if (OutRect.Width >= X + W) {
            TxtPos[size_t(I)] = TGPPointF{OutRect.X + X, OutRect.Y + Y};
            X += W + TxtHeight;
            RowW += W + TxtHeight;
        } else {
            // The finished row has to be aligned before RowStart and RowW are overwritten, because
            // CloseRow reads both by reference.
            CloseRow(I);
            Y += TxtHeight;
            RowStart = I;
            TxtPos[size_t(I)] = TGPPointF{OutRect.X, OutRect.Y + Y};
            X = W + TxtHeight;
            RowW = W + TxtHeight;
        }
    }
    // The loop closes a row only when the next one begins, so the last row is aligned here. With
    // no texts this shifts nothing.
    CloseRow(N);
    // Y is the top of the last row, hence one more row height. Three rows of 10 end with Y = 20
    // and Total = 30, and centring in a height of 50 moves them down by 10.
    const float Total = Y + TxtHeight;
    float D = 0;
    if (VertJustify == StringAlignmentCenter)
        D = (OutRect.Height - Total) / 2;
    else if (VertJustify == StringAlignmentFar)
        D = OutRect.Height - Total;
    if (D != 0)
        for (auto& P : TxtPos)
            P.Y += D;
}

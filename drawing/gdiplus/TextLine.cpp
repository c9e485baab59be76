/*
 * Wraps text by adding up the widths of single characters and places rows of items by their
 * measured widths. WrapTextOnArcs calls WrapTextLine once per ring with one shared Index, so each
 * line starts where the last one stopped, and a smaller ring gives a shorter line. When a line
 * overflows with word wrap on, LastBreakPos decides how much of it stays. LayoutTextItems is
 * independent of these and works in two passes: across each row as it closes, then down over all
 * rows.
 */
#include "drawing/gdiplus/TextLine.h"

#include "drawing/graphics/MyGraphics.h"

#include <cmath>

namespace {
constexpr char16_t Ellipsis = 0x2026;

bool BreaksBefore(QChar C)
{
    switch (C.unicode()) {
    case u' ':
    case u'$':
    case u'(':
    case u'{':
    case u'[':
    case u'<':
    case 0x20AC: return true;
    default: return false;
    }
}

bool BreaksAfter(QChar C)
{
    switch (C.unicode()) {
    case u'-':
    case u'!':
    case u'%':
    case u')':
    case u'?':
    case u'}':
    case u']':
    case u'>':
    case 0x00B0: return true;
    default: return false;
    }
}
} // namespace

bool IsBreakChar(QChar C) { return BreaksBefore(C) || BreaksAfter(C); }

// The result doubles as the number of characters to keep: "ab cd" gives 2, so the blank goes to
// the next line, while "ab-cd" gives 3 and keeps the hyphen. A blank or opening bracket at the
// very start gives 0, the same as no break.
int32_t LastBreakPos(const QString& Text)
{
    for (qsizetype I = Text.size() - 1; I >= 0; --I) {
        const QChar C = Text.at(I);
        if (BreaksBefore(C))
            return int32_t(I); // position I + 1, one less
        if (BreaksAfter(C))
            return int32_t(I + 1);
    }
    return 0;
}

void WrapTextLine(TMyGraphics* Graphics, const TGPFont* Font, const TGPStringFormat* /*Format*/, const QString& Text,
                  int32_t& Index, float MaxWidth, bool WordWrap, TTextLines& Lines)
{
    TTextLine Line;
    const int32_t N = int32_t(Text.size());
    if (Index < 1)
        Index = 1;
    bool Overflow = false;
    while (Index <= N) {
        const QChar C = Text.at(Index - 1);
        // A line feed has no width and ends nothing, so the one after a carriage return is skipped
        // when the next line starts.
        if (C.unicode() == 10) {
            ++Index;
            continue;
        }
        if (C.unicode() == 13) {
            ++Index;
            break;
        }
        const float CW = Graphics->TextWidth(Font, QString(C));
        if (Line.tlLength + CW <= MaxWidth) {
            Line.tlText += C;
            Line.tlWidths.push_back(CW);
            Line.tlLength += CW;
            ++Index;
            continue;
        }
        Overflow = true;
        break;
    }
    if (Overflow) {
        if (!WordWrap) {
            // The rest of the paragraph is dropped, up to and including its carriage return.
            while (Index <= N && Text.at(Index - 1).unicode() != 13)
                ++Index;
            if (Index <= N)
                ++Index;
            const float EW = Graphics->TextWidth(Font, QString(QChar(Ellipsis)));
            if (!Line.tlText.isEmpty()) {
                // tlText, tlWidths and tlLength must change together, and the width has to be read
                // before it is popped.
                Line.tlLength -= Line.tlWidths.back();
                Line.tlText.chop(1);
                Line.tlWidths.pop_back();
            }
            // Also a line where not even one character fits shows that something was cut.
            Line.tlText += QChar(Ellipsis);
            Line.tlWidths.push_back(EW);
            Line.tlLength += EW;
        } else {
            // With "ab cde" and room for five characters, Index is 6 and B is 2: three characters
            // go back, Index becomes 3, and skipping the blank there leaves it at 4, on "c". With
            // B at 0 and some text taken, the word is simply cut where the room ends.
            const int32_t B = LastBreakPos(Line.tlText);
            if (B > 0) {
                while (Line.tlText.size() > B) {
                    Line.tlLength -= Line.tlWidths.back();
                    Line.tlWidths.pop_back();
                    Line.tlText.chop(1);
                    --Index;
                }
                if (Index <= N && Text.at(Index - 1) == QLatin1Char(' '))
                    ++Index;
            } else if (Line.tlText.isEmpty()) {
                // Not even one character fits: it goes alone on this line, so the text moves on.
                const QChar C = Text.at(Index - 1);
                const float CW = Graphics->TextWidth(Font, QString(C));
                Line.tlText += C;
                Line.tlWidths.push_back(CW);
                Line.tlLength += CW;
                ++Index;
            }
        }
    }
    Lines.push_back(std::move(Line));
}

void WrapTextOnArcs(TMyGraphics* Graphics, const TGPFont* Font, const TGPStringFormat* Format, const QString& Text,
                    float Radius, float StartAngle, float EndAngle, bool /*Reverse*/, bool WordWrap, TTextLines& Lines)
{
    // Written as a negation so that a NaN height also returns, leaving Lines untouched.
    const float H = Graphics->TextSize(QStringLiteral("Xy"), Font).Height;
    if (!(H > 0) || H > Radius)
        return;
    int32_t Index = 1;
    const int32_t N = int32_t(Text.size());
    while (true) {
        // The share of the ring's circumference: Radius 100 from 90 to 0 degrees gives about 157.
        // StartAngle must be the larger angle for a positive width.
        const float MaxWidth = float(double(Radius) * 6.283185307179586 * (StartAngle - EndAngle) / 360.0);
        WrapTextLine(Graphics, Font, Format, Text, Index, MaxWidth, WordWrap, Lines);
        Radius -= H;
        // Tested after the call, so an empty text still yields one empty line. Text left when the
        // rings run out is dropped.
        if (Index > N || H > Radius)
            break;
    }
}

void LayoutTextItems(TMyGraphics* Graphics, const TGPFont* Font, const TGPRectF& Rect, const QStringList& Texts,
                     int32_t HorzJustify, int32_t VertJustify, float Gap, float LineHeight, int32_t BreakIndex,
                     TTxtPos& Positions, const TGPColors& Colors)
{
    const qsizetype Count = Texts.size();
    Positions.assign(size_t(Count), TGPPointF{0, 0});
    float X = 0, Y = 0, L = 0;
    qsizetype S = 0;
    // Reads L by reference, so it must run before L is reset for the next row.
    auto Justify = [&](qsizetype First, qsizetype Last) {
        float D = 0;
        if (HorzJustify == StringAlignmentCenter)
            D = (Rect.Width - L) / 2;
        else if (HorzJustify == StringAlignmentFar)
            D = Rect.Width - L;
        for (qsizetype J = First; J < Last; ++J)
            Positions[size_t(J)].X += D;
    };
    for (qsizetype I = 0; I < Count; ++I) {
        const bool Coloured = I < qsizetype(Colors.size()) && Colors[size_t(I)] != 0;
        float W = Graphics->TextSize(Texts.at(I), Font).Width;
        if (Coloured)
            W += Gap;
        // The gap after the item counts towards the row but not towards whether the item fits: a
        // text 40 wide with Gap 5 needs 45 and advances by 50.
        const float Advance = Coloured ? W + Gap : W;
        if (Rect.Width >= X + W && I != BreakIndex) {
            Positions[size_t(I)] = TGPPointF{Rect.X + X, Rect.Y + Y};
            X += Advance;
            L += Advance;
        } else {
            Justify(S, I);
            Y += LineHeight;
            Positions[size_t(I)] = TGPPointF{Rect.X, Rect.Y + Y};
            S = I;
            X = Advance;
            L = Advance;
        }
    }
    // No later item closes the last row, so it is justified here.
    Justify(S, Count);
    // Y is the top of the last row: three rows of 20 give T = 60, and centring in a height of 100
    // moves everything down by 20. Rows taller than Rect make D negative and move up.
    const float T = Y + LineHeight;
    float D = 0;
    if (VertJustify == StringAlignmentCenter)
        D = (Rect.Height - T) / 2;
    else if (VertJustify == StringAlignmentFar)
        D = Rect.Height - T;
    if (D != 0)
        for (auto& P : Positions)
            P.Y += D;
}

/*
 * Checks how text is cut into lines, wrapped on arcs and laid out in rows, using a real font on a
 * small image. WrapTextLine takes one line per call: it appends to Lines and moves Index on, so
 * repeated calls with the same Index walk through the text. Expected lengths are built from widths
 * measured with the same font, which keeps the tests free of fixed pixel numbers for glyphs.
 */
#include <gtest/gtest.h>

#include "drawing/gdiplus/TextLine.h"

#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Font.h"

#include <QImage>

namespace {

struct TPixelGraphics {
    // Img has to stay ahead of G: members are set up in the order they are declared, and G is
    // built on the address of Img.
    QImage Img{200, 200, QImage::Format_ARGB32};
    TMyGraphics G{&Img, true, true};
    TGPFont Font{QStringLiteral("Arial"), 20, FontStyleRegular, UnitPixel};

    // Adds up the characters one by one, as the tests expect of tlLength. Measuring the whole text
    // at once could give a different sum.
    float Width(const QString& Text)
    {
        float W = 0;
        for (QChar C : Text)
            W += G.TextWidth(&Font, QString(C));
        return W;
    }
};

} // namespace

TEST(TextLine, LastBreakPos)
{
    // Pos is the number of characters kept before the break, 0 if there is no place to break. A
    // blank between words is not counted ("Hallo Welt" gives 5), a hyphen or percent sign is
    // ("Ab-Hof" gives 3), and an opening bracket moves to the next line ("a(b" gives 1). The euro
    // case gives 9, so the break falls right before the sign and not at the blank.
    const struct {
        const char* Text;
        int32_t Pos;
    } Cases[] = {{"Ab-Hof", 3}, {"Hallo Welt", 5}, {"Preis 12 \u20AC", 9}, {"Text", 0}, {"", 0},
                 {"a(b", 1},    {"50%", 3},        {"x \u00B0", 3},        {"(", 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(LastBreakPos(QString::fromUtf8(C.Text)), C.Pos) << C.Text;
}

TEST(TextLine, WordWrapBreaksAtTheLastBreakAndSkipsTheBlank)
{
    TPixelGraphics P;
    TTextLines Lines;
    int32_t Index = 1;
    const QString Text = QStringLiteral("Hallo Welt");
    // The extra 0.01 keeps rounding from pushing out the last character that is meant to fit.
    WrapTextLine(&P.G, &P.Font, nullptr, Text, Index, P.Width(QStringLiteral("Hallo We")) + 0.01f, true, Lines);
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].tlText, QStringLiteral("Hallo"));
    // Index counts from 1: "Hallo" is 1 to 5 and the blank is 6, so the next line starts at the W.
    EXPECT_EQ(Index, 7);
    ASSERT_EQ(Lines[0].tlWidths.size(), 5u);
    EXPECT_NEAR(Lines[0].tlLength, P.Width(QStringLiteral("Hallo")), 1e-3f);

    // No break character: the line is cut where it is full.
    Index = 1;
    WrapTextLine(&P.G, &P.Font, nullptr, QStringLiteral("Wunderbar"), Index, P.Width(QStringLiteral("Wunder")) + 0.01f,
                 true, Lines);
    EXPECT_EQ(Lines[1].tlText, QStringLiteral("Wunder"));
    EXPECT_EQ(Index, 7);
}

TEST(TextLine, EllipsisDropsTheRestOfTheParagraph)
{
    TPixelGraphics P;
    TTextLines Lines;
    int32_t Index = 1;
    const QString Text = QStringLiteral("Hallo Welt\rNeu");
    WrapTextLine(&P.G, &P.Font, nullptr, Text, Index, P.Width(QStringLiteral("Hallo We")) + 0.01f, false, Lines);
    ASSERT_EQ(Lines.size(), 1u);
    // The "e" that would just fit gives way to the ellipsis, which leaves 7 characters plus one
    // and therefore 8 widths.
    EXPECT_EQ(Lines[0].tlText, QStringLiteral("Hallo W") + QChar(0x2026));
    EXPECT_EQ(Lines[0].tlWidths.size(), 8u);
    EXPECT_NEAR(Lines[0].tlLength, P.Width(QStringLiteral("Hallo W")) + P.G.TextWidth(&P.Font, QString(QChar(0x2026))),
                1e-3f);
    // The skipped rest includes the carriage return at 11, so 12 is the "N".
    EXPECT_EQ(Index, 12);
    WrapTextLine(&P.G, &P.Font, nullptr, Text, Index, 1000, false, Lines);
    EXPECT_EQ(Lines[1].tlText, QStringLiteral("Neu"));
    EXPECT_EQ(Index, int32_t(Text.size()) + 1);
}

TEST(TextLine, LineFeedsAndCarriageReturns)
{
    TPixelGraphics P;
    TTextLines Lines;
    int32_t Index = 1;
    const QString Text = QStringLiteral("a\nb\r\rc");
    WrapTextLine(&P.G, &P.Font, nullptr, Text, Index, 1000, true, Lines);
    WrapTextLine(&P.G, &P.Font, nullptr, Text, Index, 1000, true, Lines);
    WrapTextLine(&P.G, &P.Font, nullptr, Text, Index, 1000, true, Lines);
    ASSERT_EQ(Lines.size(), 3u);
    // The line feed is dropped without ending the line, while each carriage return ends one; the
    // second return therefore yields the empty line.
    EXPECT_EQ(Lines[0].tlText, QStringLiteral("ab"));
    EXPECT_EQ(Lines[1].tlText, QString());
    EXPECT_FLOAT_EQ(Lines[1].tlLength, 0);
    EXPECT_EQ(Lines[2].tlText, QStringLiteral("c"));
}

TEST(TextLine, CharacterWiderThanTheLineStillMovesOn)
{
    TPixelGraphics P;
    TTextLines Lines;
    int32_t Index = 1;
    WrapTextLine(&P.G, &P.Font, nullptr, QStringLiteral("WW"), Index, 1, true, Lines);
    EXPECT_EQ(Lines[0].tlText, QStringLiteral("W"));
    // One character must be taken even if it does not fit, or a caller looping until the text is
    // used up would never finish.
    EXPECT_EQ(Index, 2);
    Index = 1;
    WrapTextLine(&P.G, &P.Font, nullptr, QStringLiteral("WW\rX"), Index, 1, false, Lines);
    EXPECT_EQ(Lines[1].tlText, QString(QChar(0x2026)));
    EXPECT_EQ(Index, 4);
}

TEST(TextLine, WrapTextOnArcs)
{
    TPixelGraphics P;
    const float H = P.G.TextSize(QStringLiteral("Xy"), &P.Font).Height;
    TTextLines Lines;
    // The radius is less than one line height, so not even the outermost ring has room.
    WrapTextOnArcs(&P.G, &P.Font, nullptr, QStringLiteral("Text"), H * 0.9f, 180, 0, false, true, Lines);
    EXPECT_TRUE(Lines.empty());

    const QString Long = QString(QStringLiteral("Wort ")).repeated(60);
    WrapTextOnArcs(&P.G, &P.Font, nullptr, Long, 100, 180, 0, false, true, Lines);
    ASSERT_GE(Lines.size(), 2u);
    // Each ring is one "Xy" height inside the last one and no ring is smaller than a line.
    EXPECT_LE(Lines.size(), size_t(100 / H));
    // Half a circle of radius 100 is 314.16 long, and that is the limit for the first line.
    EXPECT_LE(Lines[0].tlLength, 314.16f);
    EXPECT_GT(Lines[0].tlLength, 200.0f);
    EXPECT_LE(Lines[1].tlLength, float((100 - H) * 3.14159266));
}

TEST(TextLine, LayoutTextItemsJustifiesRows)
{
    TPixelGraphics P;
    const QString T = QStringLiteral("Abc");
    const float W = P.G.TextSize(T, &P.Font).Width;
    const TGPRectF Rect{10, 20, W * 10 / 3, 100};
    const QStringList Texts{T, T, T};
    TTxtPos Pos;
    LayoutTextItems(&P.G, &P.Font, Rect, Texts, StringAlignmentCenter, StringAlignmentNear, 0, 15, -1, Pos, {});
    ASSERT_EQ(Pos.size(), 3u);
    for (int I = 0; I < 3; ++I) {
        // Three items fill 3 W of 10 W / 3. Half of the spare W / 3 goes to the left, hence W / 6.
        EXPECT_NEAR(Pos[I].X, 10 + W / 6 + I * W, 1e-3f) << I;
        EXPECT_FLOAT_EQ(Pos[I].Y, 20);
    }

    // A forced break before the second item; the block of two rows centred vertically.
    LayoutTextItems(&P.G, &P.Font, Rect, Texts, StringAlignmentCenter, StringAlignmentCenter, 0, 15, 1, Pos, {});
    // Two rows of 15 leave 70 of the 100 free, so the block starts 35 below the rectangle's top,
    // at 55.
    const float Top = 20 + (100 - 30) / 2.0f;
    EXPECT_NEAR(Pos[0].X, 10 + (Rect.Width - W) / 2, 1e-3f);
    EXPECT_NEAR(Pos[0].Y, Top, 1e-3f);
    EXPECT_NEAR(Pos[1].X, 10 + (Rect.Width - 2 * W) / 2, 1e-3f);
    EXPECT_NEAR(Pos[1].Y, Top + 15, 1e-3f);
    EXPECT_NEAR(Pos[2].X, Pos[1].X + W, 1e-3f);

    // Coloured items get the gap on both sides; a far row ends at the right edge.
    LayoutTextItems(&P.G, &P.Font, TGPRectF{0, 0, 1000, 50}, QStringList{T, T}, StringAlignmentFar, StringAlignmentFar,
                    5, 15, -1, Pos, TGPColors{0xFFFF0000, 0});
    EXPECT_NEAR(Pos[1].X - Pos[0].X, W + 10, 1e-3f);
    // No gap follows the last item: its text ends exactly at the edge.
    EXPECT_NEAR(Pos[1].X + W, 1000, 1e-3f);
    EXPECT_NEAR(Pos[0].Y, 35, 1e-3f);

    // An item wider than the rectangle leaves the first row empty.
    LayoutTextItems(&P.G, &P.Font, TGPRectF{0, 0, W / 2, 50}, QStringList{T}, StringAlignmentNear, StringAlignmentNear,
                    0, 15, -1, Pos, {});
    EXPECT_FLOAT_EQ(Pos[0].Y, 15);
}

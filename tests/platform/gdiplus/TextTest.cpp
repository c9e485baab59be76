/*
 * These tests check text measuring, drawing, trimming, character ranges and text outlines against
 * each other and against fixed font numbers. Most of them measure a string through a graphics on a
 * bitmap, and some also draw it and compare the box with the pixels that are no longer white. For
 * those the bitmap must be cleared to white first and flushed before its pixels are read. The
 * trimming test skips the bitmap and inspects the glyphs that the layout function returns.
 * Expected heights rest on one ratio, 2355 / 2048 of the em for a line.
 */
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Region.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/gdiplus/TextLayout.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

#include <cmath>

#include <memory>

namespace {

// The bounding box of every pixel that is not white.
QRect InkBounds(const TGPBitmap& B)
{
    // The mask drops the alpha byte, so only colour decides. A bitmap that was not cleared to
    // white first would count as ink.
    const QImage& I = B.QtImage();
    // A default QRect is null, and uniting it with a pixel gives just that pixel. An all-white
    // image therefore returns an empty box, which callers rule out before using its edges.
    QRect Box;
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X)
            if ((I.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF)
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

// Members are built in the order declared, so the bitmap must stay ahead of the graphics that
// draws on it, and the family ahead of the font made from it.
struct TTextSurface {
    TGPBitmap Bitmap{400, 200};
    TGPGraphics Graphics{&Bitmap};
    TGPFontFamily Family{QStringLiteral("Arial")};
    // The em is 30 pixels. The expected values in the tests follow from it: a line is 30 * 2355 /
    // 2048, about 34.5, and a padding of 1/6 em is 5.
    TGPFont Font{&Family, 30, FontStyleRegular, UnitPixel};
    TGPSolidBrush Black{0xFF000000};
    TTextSurface() { Graphics.Clear(0xFFFFFFFF); }
};

// Calls the layout directly, with no graphics, at em 20 in a box at the origin, so that a test can
// look at single glyphs and the characters they stand for.
TTextLayoutResult Lay(const QString& Text, double Width, double Height, StringTrimming Trimming, int32_t Flags = 0)
{
    TTextLayoutInput In;
    In.Text = Text;
    In.Face = TGPFontFamily(QStringLiteral("Arial")).Face(FontStyleRegular);
    In.Em = 20;
    In.Layout = QRectF(0, 0, Width, Height);
    In.Trimming = Trimming;
    In.Flags = Flags;
    In.Typographic = true;
    return LayoutText(In);
}

} // namespace

TEST(TextMeasure, MeasuredBoxIsTheDrawnExtent)
{
    for (const TGPStringFormat* Format : {TGPStringFormat::GenericTypographic(), TGPStringFormat::GenericDefault()}) {
        // A new surface for each format keeps the ink of the first pass out of the bounds of the
        // second.
        TTextSurface S;
        const QString Text = QStringLiteral("Hxgj Wy");
        TGPRectF Box;
        ASSERT_EQ(S.Graphics.MeasureString(Text, -1, &S.Font, TGPPointF{20, 30}, Format, &Box), Ok);
        ASSERT_EQ(S.Graphics.DrawString(Text, -1, &S.Font, TGPPointF{20, 30}, Format, &S.Black), Ok);
        S.Graphics.Flush();
        const QRect Ink = InkBounds(S.Bitmap);
        ASSERT_FALSE(Ink.isEmpty());
        // Height: one line of 30 * 2355 / 2048 pixels; the ink sits inside it.
        EXPECT_NEAR(Box.Height, 30.0 * 2355 / 2048, 1e-3);
        // One pixel of slack at the top and left allows for antialiased edges that spill over the
        // exact outline.
        EXPECT_GE(Ink.top(), Box.Y - 1);
        // The box ends at 30 + 34.5 = 64.5, which rounds up to 65. QRect's bottom() is the index
        // of the last pixel row, not the one after it.
        EXPECT_LE(Ink.bottom(), std::ceil(Box.GetBottom()));
        // Width: the padding of the default format is 1/6 em on each side.
        const double Pad = Format->IsTypographic() ? 0 : 5;
        EXPECT_NEAR(Box.X, 20, 1e-3);
        EXPECT_GE(Ink.left(), Box.X + Pad - 1);
        EXPECT_LE(Ink.right(), std::ceil(Box.GetRight() - Pad));   // antialiased edge pixels count
        EXPECT_LT((Box.Width - 2 * Pad) - Ink.width(), 30 * 0.15); // side bearings only
    }
}

// Solid text leaves the painter as it found it, whether it was clipped to its box or not: the
// painter's transform, pen, brush, font, hints and clip are those of before, and a fill after the
// text (with the graphics' clip, turned view and smoothing) covers the pixels the fill covers alone.
TEST(TextDraw, LeavesThePainterAsItFoundIt)
{
    struct TCase {
        const char* Name;
        QString Text;
        TGPRectF Box;
        SmoothingMode Smoothing;
        TextRenderingHint Hint;
        int32_t Style;
    };
    const QString Long = QStringLiteral("Zelle mit einem Text, der nicht in ihren Kasten passt");
    const TCase Cases[] = {
        {"within its box", QStringLiteral("Zelle"), {20, 20, 200, 60}, SmoothingModeAntiAlias, TextRenderingHintAntiAlias, 0},
        {"clipped to its box", Long, {20, 20, 90, 40}, SmoothingModeAntiAlias, TextRenderingHintAntiAlias, 0},
        {"smoothing off", QStringLiteral("Zelle"), {20, 20, 200, 60}, SmoothingModeNone, TextRenderingHintAntiAlias, 0},
        {"aliased text", Long, {20, 20, 90, 40}, SmoothingModeAntiAlias, TextRenderingHintSingleBitPerPixel, 0},
        {"underlined", QStringLiteral("Zelle"), {20, 20, 200, 60}, SmoothingModeAntiAlias, TextRenderingHintAntiAlias,
         FontStyleUnderline},
    };
    // The defaulted comparison goes through all the members, so one changed setting is enough to
    // make two states unequal.
    struct TPainterState {
        QTransform Transform;
        QPen Pen;
        QBrush Brush;
        QFont Font;
        QPainter::RenderHints Hints;
        bool Clipping = false;
        QPainterPath Clip;
        bool operator==(const TPainterState&) const = default;
    };
    // The clip path is read only while clipping is on; otherwise an empty path takes its place,
    // and two unclipped states compare equal.
    const auto stateOf = [](const QPainter& P) {
        return TPainterState{P.transform(), P.pen(),      P.brush(), P.font(),
                             P.renderHints(), P.hasClipping(), P.hasClipping() ? P.clipPath() : QPainterPath()};
    };
    TGPFontFamily family(QStringLiteral("Arial"));
    const TGPSolidBrush black(0xFF000000), green(0xFF20A040);
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        const TGPFont font(&family, 20, c.Style, UnitPixel);
        std::unique_ptr<TGPBitmap> images[2];
        // Pass 0 paints only the green rectangle, pass 1 draws the text first and then the same
        // rectangle. The two images can match only if the text leaves nothing behind, neither in
        // the painter nor in the pixels.
        for (int withText = 0; withText < 2; ++withText) {
            images[withText] = std::make_unique<TGPBitmap>(300, 160);
            TGPGraphics g(images[withText].get());
            g.Clear(0xFFFFFFFF);
            g.SetSmoothingMode(c.Smoothing);
            g.SetTextRenderingHint(c.Hint);
            // The fractional offset and the small turn put the edges between pixels, so a lost
            // transform, clip or smoothing setting shows up in the image comparison.
            g.TranslateTransform(10.5f, 4.25f);
            g.RotateTransform(3);
            g.SetClip(TGPRectF{0, 0, 150, 70});
            if (withText) {
                QPainter* p = g.Painter();
                ASSERT_NE(p, nullptr);
                // The state is taken after the view, clip and hints are set, so the comparison
                // covers these settings and not just a painter's defaults.
                const TPainterState before = stateOf(*p);
                ASSERT_EQ(g.DrawString(c.Text, -1, &font, c.Box, nullptr, &black), Ok);
                EXPECT_TRUE(stateOf(*p) == before);
            }
            // The fill runs from (-5.3, -5.6) to (164.9, 85.1) and so reaches past the 150 by 70
            // clip on all sides. Being opaque, it hides the black text within the clip.
            ASSERT_EQ(g.FillRectangle(&green, TGPRectF{-5.3f, -5.6f, 170.2f, 90.7f}), Ok);
            g.Flush();
        }
        EXPECT_TRUE(images[0]->QtImage() == images[1]->QtImage());
    }
}

TEST(TextMeasure, PatternBrushFillsTheSameOutlines)
{
    // Brushes other than solid ones fill the glyph outlines; the ink stays where it was measured.
    TTextSurface S;
    // Both hatch colours are black, so the pattern leaves no white gaps and the ink bounds show
    // the full outlines.
    TGPHatchBrush Hatch(HatchStyle50Percent, 0xFF000000, 0xFF000000);
    const TGPRectF Rect{20, 20, 300, 100};
    TGPRectF Box;
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("Muster"), -1, &S.Font, Rect, nullptr, &Box), Ok);
    ASSERT_EQ(S.Graphics.DrawString(QStringLiteral("Muster"), -1, &S.Font, Rect, nullptr, &Hatch), Ok);
    S.Graphics.Flush();
    const QRect Ink = InkBounds(S.Bitmap);
    ASSERT_FALSE(Ink.isEmpty());
    // With no format given the box includes the default padding of 5 on each side, so the ink must
    // start after it.
    EXPECT_GE(Ink.left(), Box.X + 5 - 1);
    EXPECT_LE(Ink.right(), std::ceil(Box.GetRight() - 5));
    EXPECT_GE(Ink.top(), Box.Y - 1);
    EXPECT_LE(Ink.bottom(), std::ceil(Box.GetBottom()));
    // The checks above set outer limits only. This one makes sure that a good part of the word was
    // really painted.
    EXPECT_GT(Ink.width(), Box.Width / 2);
}

TEST(TextMeasure, WrapsInTheRectangleAndCountsLines)
{
    TTextSurface S;
    const QString Text = QStringLiteral("eins zwei drei vier");
    const TGPRectF Rect{10, 10, 160, 200};
    TGPRectF Box;
    int32_t Fitted = 0, Lines = 0;
    ASSERT_EQ(
        S.Graphics.MeasureString(Text, -1, &S.Font, Rect, TGPStringFormat::GenericTypographic(), &Box, &Fitted, &Lines),
        Ok);
    EXPECT_EQ(Lines, 2);
    EXPECT_EQ(Fitted, Text.size());
    EXPECT_LE(Box.Width, Rect.Width);
    EXPECT_NEAR(Box.Height, 2 * 30.0 * 2355 / 2048, 1e-3);
    // A box of unlimited height wraps the same way.
    const TGPRectF Tall{10, 10, 160, std::numeric_limits<float>::max()};
    // Adding the top of 10 to the largest float rounds back to the same value, so the bottom of
    // this box stays finite.
    ASSERT_EQ(
        S.Graphics.MeasureString(Text, -1, &S.Font, Tall, TGPStringFormat::GenericTypographic(), &Box, &Fitted, &Lines),
        Ok);
    EXPECT_EQ(Lines, 2);
    S.Graphics.DrawString(Text, -1, &S.Font, Rect, TGPStringFormat::GenericTypographic(), &S.Black);
    S.Graphics.Flush();
    const QRect Ink = InkBounds(S.Bitmap);
    EXPECT_LE(Ink.right(), int(Rect.GetRight()));
    // One line is about 34.5 high, so ink taller than 40 proves that a second line was drawn.
    EXPECT_GT(Ink.height(), 40);

    // No wrap: one line, wider than the rectangle.
    TGPStringFormat NoWrap(StringFormatFlagsNoWrap);
    // With trimming on, the line would be cut at the rectangle's edge and could not come out wider
    // than it.
    NoWrap.SetTrimming(StringTrimmingNone);
    ASSERT_EQ(S.Graphics.MeasureString(Text, -1, &S.Font, Rect, &NoWrap, &Box, &Fitted, &Lines), Ok);
    EXPECT_EQ(Lines, 1);
    EXPECT_GT(Box.Width, Rect.Width);
    // Length limits the text; a length below -1 is refused.
    ASSERT_EQ(S.Graphics.MeasureString(Text, 4, &S.Font, Rect, &NoWrap, &Box, &Fitted, &Lines), Ok);
    // The count follows the length passed in, here "eins", and not the 19 characters of the
    // string.
    EXPECT_EQ(Fitted, 4);
    EXPECT_EQ(S.Graphics.MeasureString(Text, -2, &S.Font, Rect, &NoWrap, &Box), InvalidParameter);
    EXPECT_EQ(S.Graphics.MeasureString(Text, -1, nullptr, Rect, &NoWrap, &Box), InvalidParameter);
}

TEST(TextMeasure, LineLimitAndAlignment)
{
    TTextSurface S;
    const double LineH = 30.0 * 2355 / 2048;
    // The height is 1.5 lines, about 51.7, which leaves room for one whole line and half of
    // another.
    const TGPRectF Rect{0, 0, 120, float(LineH * 1.5)};
    TGPStringFormat Format(0);
    int32_t Lines = 0;
    TGPRectF Box;
    const QString Text = QStringLiteral("eins zwei drei");
    EXPECT_EQ(S.Graphics.MeasureString(Text, -1, &S.Font, Rect, &Format, &Box, nullptr, &Lines), Ok);
    EXPECT_EQ(Lines, 2); // the cut-off second line shows
    // LineLimit admits whole lines only, so the half line that counted before drops out.
    Format.SetFormatFlags(StringFormatFlagsLineLimit);
    EXPECT_EQ(S.Graphics.MeasureString(Text, -1, &S.Font, Rect, &Format, &Box, nullptr, &Lines), Ok);
    EXPECT_EQ(Lines, 1);

    // Centre and far put the box in the middle and at the far edges of the rectangle.
    TGPStringFormat Centred(0);
    Centred.SetAlignment(StringAlignmentCenter);
    Centred.SetLineAlignment(StringAlignmentFar);
    const TGPRectF Big{0, 0, 300, 100};
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("Mitte"), -1, &S.Font, Big, &Centred, &Box), Ok);
    EXPECT_NEAR(Box.X + Box.Width / 2, 150, 1e-3);
    EXPECT_NEAR(Box.GetBottom(), 100, 1e-3);
    // Vertical text runs downwards with its first line at the right edge.
    TGPStringFormat Vertical(*TGPStringFormat::GenericTypographic());
    // This replaces the flags copied from the typographic format instead of adding to them.
    Vertical.SetFormatFlags(StringFormatFlagsDirectionVertical);
    TGPRectF Across;
    // The same text measured across gives the reference: turned, its width becomes the height of
    // the box, and the line height becomes the width.
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("Ab"), -1, &S.Font, TGPPointF{},
                                       TGPStringFormat::GenericTypographic(), &Across),
              Ok);
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("Ab"), -1, &S.Font, TGPRectF{0, 0, 100, 200}, &Vertical, &Box),
              Ok);
    EXPECT_NEAR(Box.GetRight(), 100, 1e-3);
    EXPECT_NEAR(Box.Width, LineH, 1e-3);
    EXPECT_NEAR(Box.Height, Across.Width, 1e-3);
    EXPECT_NEAR(Box.Y, 0, 1e-3);
    // Trailing blanks count only with MeasureTrailingSpaces.
    TGPStringFormat Trailing(*TGPStringFormat::GenericTypographic());
    TGPRectF Bare, Blanks;
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("ab  "), -1, &S.Font, TGPPointF{}, &Trailing, &Blanks), Ok);
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("ab"), -1, &S.Font, TGPPointF{}, &Trailing, &Bare), Ok);
    EXPECT_NEAR(Blanks.Width, Bare.Width, 1e-3);
    // The old flags are kept here, so the blanks are the only difference between the two
    // measurements.
    Trailing.SetFormatFlags(Trailing.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("ab  "), -1, &S.Font, TGPPointF{}, &Trailing, &Blanks), Ok);
    EXPECT_GT(Blanks.Width, Bare.Width + 10);
    // At a point, far alignment ends the text at the point.
    TGPStringFormat Far(0);
    Far.SetAlignment(StringAlignmentFar);
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("Ende"), -1, &S.Font, TGPPointF{200, 0}, &Far, &Box), Ok);
    EXPECT_NEAR(Box.GetRight(), 200, 1e-3);
}

TEST(TextTrimming, EachModeCutsTheLastLine)
{
    const QString Text = QStringLiteral("Etiketten drucken leicht");
    const TFontFace* Face = TGPFontFamily(QStringLiteral("Arial")).Face(FontStyleRegular);
    // If the font returns no glyph for U+2026, value(0) yields 0 instead of reading past the list.
    const quint32 Ellipsis = Face->Raw().glyphIndexesForString(QString(QChar(0x2026))).value(0);
    struct TCase {
        StringTrimming Mode;
        bool Ellipsis;
        bool WholeWords;
    };
    const TCase Cases[] = {{StringTrimmingCharacter, false, false},
                           {StringTrimmingWord, false, true},
                           {StringTrimmingEllipsisCharacter, true, false},
                           {StringTrimmingEllipsisWord, true, true},
                           {StringTrimmingEllipsisPath, true, false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(int(C.Mode));
        // One line of 150 units: "Etiketten drucken" is about 163 wide at em 20.
        const TTextLayoutResult R = Lay(Text, 150, 25, C.Mode, StringFormatFlagsLineLimit | StringFormatFlagsNoWrap);
        ASSERT_FALSE(R.Glyphs.isEmpty());
        // At em 20 a line is about 23 high, so under LineLimit the height of 25 holds exactly one.
        EXPECT_EQ(R.LinesFilled, 1);
        bool HasEllipsis = false;
        // All glyphs are searched because path trimming puts the ellipsis in the middle, not at
        // the end.
        for (const TLaidGlyph& G : R.Glyphs)
            HasEllipsis = HasEllipsis || G.Glyph == Ellipsis;
        EXPECT_EQ(HasEllipsis, C.Ellipsis);
        EXPECT_LE(R.BoundingBox.width(), 150 + 1e-3);
        if (C.WholeWords) {
            // The blank after the word adds no glyph: 9 letters alone, or 10 glyphs with the
            // ellipsis.
            EXPECT_EQ(R.Glyphs.size(), 9 + (C.Ellipsis ? 1 : 0)); // "Etiketten"
        }
        if (C.Mode == StringTrimmingEllipsisPath) { // the end of the text stays, the middle goes
            EXPECT_EQ(R.GlyphCharacters.last(), Text.size() - 1);
        }
    }
    // Without trimming the line runs on past the box.
    const TTextLayoutResult None = Lay(Text, 150, 20, StringTrimmingNone, StringFormatFlagsNoWrap);
    // The text has 24 characters, two of them blanks without a glyph, which leaves 22. The box is
    // lower than a line, yet without LineLimit the line is still laid out.
    EXPECT_EQ(None.Glyphs.size(), 22);
    EXPECT_GT(None.BoundingBox.width(), 150);
}

TEST(TextRanges, CharacterRangesTabsAndHotkeys)
{
    TTextSurface S;
    TGPStringFormat Format(*TGPStringFormat::GenericTypographic());
    // Each pair is a start and a length, so these pick "a" at 0 and "b" at 2 and skip the tab
    // between them.
    const TCharacterRange Ranges[2] = {{0, 1}, {2, 1}};
    ASSERT_EQ(Format.SetMeasurableCharacterRanges(2, Ranges), Ok);
    const float Stops[1] = {100};
    ASSERT_EQ(Format.SetTabStops(0, 1, Stops), Ok);
    TGPRegion A, B;
    TGPRegion* Regions[2] = {&A, &B};
    // The rectangle has no size and serves as an origin only. The tab stop counts from its left
    // edge: 10 + 100 = 110.
    ASSERT_EQ(S.Graphics.MeasureCharacterRanges(QStringLiteral("a\tb"), -1, &S.Font, TGPRectF{10, 0, 0, 0}, &Format, 2,
                                                Regions),
              Ok);
    TGPRectF RA, RB;
    A.GetBounds(&RA, &S.Graphics);
    B.GetBounds(&RB, &S.Graphics);
    EXPECT_NEAR(RA.X, 10, 1e-3);
    EXPECT_NEAR(RB.X, 110, 1e-3); // "b" starts at the tab stop
    EXPECT_NEAR(RB.Height, 30.0 * 2355 / 2048, 1e-3);
    // Too few regions, or a range past the text, are refused.
    EXPECT_EQ(S.Graphics.MeasureCharacterRanges(QStringLiteral("a\tb"), -1, &S.Font, TGPRectF{}, &Format, 1, Regions),
              InvalidParameter);
    // Here both regions are supplied, but the second range starts at index 2 and the text ends
    // after index 0.
    EXPECT_EQ(S.Graphics.MeasureCharacterRanges(QStringLiteral("a"), -1, &S.Font, TGPRectF{}, &Format, 2, Regions),
              InvalidParameter);

    // Hidden hotkey prefixes take no room.
    TGPStringFormat Hide(*TGPStringFormat::GenericTypographic());
    Hide.SetHotkeyPrefix(HotkeyPrefixHide);
    TGPRectF With, Without;
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("&Datei"), -1, &S.Font, TGPPointF{}, &Hide, &With), Ok);
    EXPECT_EQ(S.Graphics.MeasureString(QStringLiteral("Datei"), -1, &S.Font, TGPPointF{},
                                       TGPStringFormat::GenericTypographic(), &Without),
              Ok);
    EXPECT_NEAR(With.Width, Without.Width, 1e-3);
}

TEST(TextPath, AddStringPutsAMarkerAfterEachCharacter)
{
    TGPFontFamily Family(QStringLiteral("Arial"));
    TGPGraphicsPath Path;
    ASSERT_EQ(Path.AddString(QStringLiteral("Ab c"), -1, &Family, FontStyleRegular, 40, TGPPointF{0, 0},
                             TGPStringFormat::GenericTypographic()),
              Ok);
    int Markers = 0;
    // The marker is one bit in a byte that also holds the point type, so it is masked out and not
    // compared as a whole value.
    for (uint8_t T : Path.Types())
        Markers += (T & PathPointTypePathMarker) ? 1 : 0;
    EXPECT_EQ(Markers, 3); // the blank has no outline
    TGPRectF Bounds;
    Path.GetBounds(&Bounds);
    // The baseline lies 0.905 em below the origin, the top of "b" about 0.72 em above it.
    EXPECT_GT(Bounds.Y, 40 * 0.15);
    // At em 40 the baseline is at 36.2 and the top of "b" about 28.8 above it, near 7.4, which
    // lies between the limits of 6 and 8.8.
    EXPECT_LT(Bounds.Y, 40 * 0.22);
    EXPECT_GT(Bounds.Width, 40);
    EXPECT_EQ(Path.AddString(QStringLiteral("x"), -1, nullptr, 0, 10, TGPPointF{}, nullptr), InvalidParameter);
}

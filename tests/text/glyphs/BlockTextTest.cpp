#include "text/glyphs/GPEnvelopeText.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TLineInk {
    int Glyphs = 0;
    TGPRectF Ink;
    float Mid = 0;
};

TGPRectF Union(const TGPRectF& A, const TGPRectF& B)
{
    const float L = std::min(A.X, B.X), T = std::min(A.Y, B.Y);
    const float R = std::max(A.X + A.Width, B.X + B.Width), Bo = std::max(A.Y + A.Height, B.Y + B.Height);
    return TGPRectF(L, T, R - L, Bo - T);
}

// The glyphs of a laid-out text (one marker each), grouped into lines by their vertical middle.
std::vector<TLineInk> Lines(const TGPGraphicsPath& Path, float Pitch)
{
    std::vector<TLineInk> Out;
    TGPGraphicsPathIterator It(&Path);
    TGPGraphicsPath Glyph;
    while (It.NextMarker(&Glyph) > 0) {
        TGPRectF B;
        Glyph.GetBounds(&B);
        // Lines differ by at least a pitch; letters of one line by much less.
        const float Base = B.Y + B.Height;
        auto Line =
            std::find_if(Out.begin(), Out.end(), [&](const TLineInk& L) { return std::abs(L.Mid - Base) < Pitch / 2; });
        if (Line == Out.end()) {
            Out.push_back(TLineInk{1, B, Base});
        } else {
            ++Line->Glyphs;
            Line->Ink = Union(Line->Ink, B);
        }
    }
    std::sort(Out.begin(), Out.end(), [](const TLineInk& A, const TLineInk& B) { return A.Mid < B.Mid; });
    return Out;
}

// Letters without a break, 3,000 unless told.
QString OneLongWord(int Letters = 3000)
{
    QString word;
    for (int i = 0; i < Letters; ++i)
        word += QChar(u'a' + i % 26);
    return word;
}

struct TLayout {
    TGPBlockText T;
    TGPGraphicsPath Path{FillModeWinding};
    TGPRectF Bounds;
    float Pitch = 1;
    int32_t End = 0;
    TLayout() { T.SetFont(texttest::Font(), true); }
    float Width(const QString& S)
    {
        float W = 0;
        char16_t Prev = 0;
        for (QChar C : S) {
            W += T.CharAdvance(Prev, C.unicode());
            Prev = C.unicode();
        }
        return W;
    }
    std::vector<TLineInk> Run(const QString& Text, const TGPRectF& R, TBTJustification J,
                              StringAlignment V = StringAlignmentNear, bool DoScale = false, bool Fill = false,
                              const QString& Ex = QString(), float Factor = 1)
    {
        Path.Reset();
        Pitch = Factor;
        End = T.GetBlockText(&Path, Text, R, J, V, false, DoScale, Fill, Ex, Bounds, Pitch);
        return Lines(Path, std::max(Pitch, 20.0f));
    }
};

} // namespace

TEST(BlockText, BreaksAtTheSpaceAndDropsIt)
{
    TLayout l;
    const float w = l.Width("one t") + 1;
    const auto lines = l.Run("one two", TGPRectF(0, 0, w, 500), btjustLeft);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Glyphs, 3);
    EXPECT_EQ(lines[1].Glyphs, 3);
    EXPECT_NEAR(lines[1].Ink.X, 0, 0.01);
    EXPECT_NEAR(lines[1].Mid - lines[0].Mid, l.Pitch, 0.5);
    EXPECT_EQ(l.End, 7);

    // A second space at the wrap becomes an indent of one space width.
    const auto indented = l.Run("one  two", TGPRectF(0, 0, w, 500), btjustLeft);
    ASSERT_EQ(indented.size(), 2u);
    EXPECT_NEAR(indented[1].Ink.X, l.Width(" "), 0.01);
}

TEST(BlockText, BreaksAfterHyphensSlashesAndOptionalMarks)
{
    TLayout l;
    const auto hyphen = l.Run("well-known", TGPRectF(0, 0, l.Width("well-kn"), 500), btjustLeft);
    ASSERT_EQ(hyphen.size(), 2u);
    EXPECT_EQ(hyphen[0].Glyphs, 5); // the hyphen stays on the first line
    const auto slash = l.Run("and/or", TGPRectF(0, 0, l.Width("and/o"), 500), btjustLeft);
    ASSERT_EQ(slash.size(), 2u);
    EXPECT_EQ(slash[0].Glyphs, 4);

    const QString marked = QStringLiteral("ab\u00A6cd");
    const auto broken = l.Run(marked, TGPRectF(0, 0, l.Width("abc") + 1, 500), btjustLeft);
    ASSERT_EQ(broken.size(), 2u);
    EXPECT_EQ(broken[0].Glyphs, 3); // 'ab' and the drawn hyphen
    EXPECT_EQ(broken[1].Glyphs, 2);
    const auto whole = l.Run(marked, TGPRectF(0, 0, 1000, 500), btjustLeft);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].Glyphs, 4); // neither mark nor hyphen
}

// Paragraph "aaa bbb ccc ddd eee" in a width of two words and a bit: lines of two words, the
// paragraph's last line never justified.
TEST(BlockText, JustificationsPlaceTheLines)
{
    const QString text = "aaa bbb ccc ddd eee";
    TLayout l;
    const float w = l.Width("aaa bbb c") + 2;
    const struct {
        const char* Name;
        TBTJustification J;
        bool DoScale;
    } cases[] = {{"left", btjustLeft, false},       {"center", btjustCenter, false},    {"right", btjustRight, false},
                 {"full scaled", btjustFull, true}, {"full spread", btjustFull, false}, {"hard", btjustHard, false}};
    for (const auto& c : cases) {
        const auto lines = l.Run(text, TGPRectF(20, 0, w, 1000), c.J, StringAlignmentNear, c.DoScale);
        ASSERT_EQ(lines.size(), 3u) << c.Name;
        const TGPRectF first = lines[0].Ink, last = lines.back().Ink;
        switch (c.J) {
        case btjustLeft:
            EXPECT_NEAR(first.X, 20, 0.01) << c.Name;
            EXPECT_NEAR(last.X, 20, 0.01) << c.Name;
            break;
        case btjustCenter:
            EXPECT_NEAR(first.X + first.Width / 2, 20 + w / 2, 0.01) << c.Name;
            EXPECT_NEAR(last.X + last.Width / 2, 20 + w / 2, 0.01) << c.Name;
            break;
        case btjustRight:
            EXPECT_NEAR(first.X + first.Width, 20 + w, 0.01) << c.Name;
            EXPECT_NEAR(last.X + last.Width, 20 + w, 0.01) << c.Name;
            break;
        case btjustFull:
            EXPECT_NEAR(first.X, 20, 0.01) << c.Name;
            if (c.DoScale) {
                EXPECT_NEAR(first.X + first.Width, 20 + w, 0.01) << c.Name;
            } else { // the spread ends one gap short of the width
                EXPECT_LT(first.X + first.Width, 20 + w) << c.Name;
                EXPECT_GT(first.X + first.Width, 20 + w - w / 7) << c.Name;
            }
            EXPECT_LT(last.Width, w - 100) << c.Name;
            break;
        default: // hard: "aaa bbb c", "cc ddd ee", "e": cut where a character does not fit
            EXPECT_EQ(lines[0].Glyphs, 7) << c.Name;
            EXPECT_GT(first.X + first.Width, 20 + w - w / 8) << c.Name;
            EXPECT_EQ(lines[1].Glyphs, 7) << c.Name;
            EXPECT_EQ(lines[2].Glyphs, 1) << c.Name;
            break;
        }
    }
    // In right justification the last line's trailing spaces count as width.
    const auto trailing = l.Run("ab  ", TGPRectF(0, 0, 1000, 500), btjustRight);
    ASSERT_EQ(trailing.size(), 1u);
    EXPECT_NEAR(trailing[0].Ink.X + trailing[0].Ink.Width, 1000 - 2 * l.Width(" "), 0.01);
}

TEST(BlockText, VerticalAlignmentMovesTheBlock)
{
    TLayout l;
    const TGPRectF r(0, 100, 1000, 600);
    l.Run("ab\r\ncd", r, btjustLeft, StringAlignmentNear);
    const TGPRectF nearB = l.Bounds;
    const float inkTop = nearB.Y - r.Y; // from the line box top to the ink
    EXPECT_GT(inkTop, 10);
    EXPECT_LT(inkTop, 40);

    l.Run("ab\r\ncd", r, btjustLeft, StringAlignmentCenter);
    EXPECT_NEAR(l.Bounds.Height, nearB.Height, 0.01);
    // The span from the first line box's top to the ink bottom is centred.
    EXPECT_NEAR(l.Bounds.Y, r.Y + inkTop / 2 + (r.Height - nearB.Height) / 2, 0.01);

    l.Run("ab\r\ncd", r, btjustLeft, StringAlignmentFar);
    const TEXTMETRICW tm = l.T.TextMetrics();
    const float e = float(tm.tmExternalLeading);
    EXPECT_NEAR(l.Bounds.Y + l.Bounds.Height, r.Y + r.Height - e, 0.01);

    // Room for descenders below a last line without any.
    TGPRectF plain, reserved;
    float lh = 1;
    TGPGraphicsPath p1, p2;
    l.T.GetBlockText(&p1, "ab", r, btjustLeft, StringAlignmentFar, false, false, false, {}, plain, lh);
    l.T.GetBlockText(&p2, "ab", r, btjustLeft, StringAlignmentFar, true, false, false, {}, reserved, lh);
    EXPECT_NEAR(plain.Y - reserved.Y, float(tm.tmDescent - tm.tmExternalLeading), 0.01);
    l.T.GetBlockText(&p1, "gy", r, btjustLeft, StringAlignmentFar, false, false, false, {}, plain, lh);
    l.T.GetBlockText(&p2, "gy", r, btjustLeft, StringAlignmentFar, true, false, false, {}, reserved, lh);
    EXPECT_NEAR(plain.Y, reserved.Y, 0.01);
}

TEST(BlockText, LineEndsAndLineHeights)
{
    TLayout l;
    const TEXTMETRICW tm = l.T.TextMetrics();
    const float single = float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading);
    auto lines = l.Run("\r\nab", TGPRectF(0, 0, 1000, 500), btjustLeft);
    ASSERT_EQ(lines.size(), 1u);
    const float shifted = lines[0].Mid;
    lines = l.Run("ab", TGPRectF(0, 0, 1000, 500), btjustLeft);
    EXPECT_NEAR(shifted - lines[0].Mid, single, 0.5); // an empty line of one pitch
    EXPECT_FLOAT_EQ(l.Pitch, single);

    l.Run("ab\r\ncd", TGPRectF(0, 0, 1000, 500), btjustLeft, StringAlignmentNear, false, false, {}, 1.5f);
    EXPECT_FLOAT_EQ(l.Pitch, std::nearbyint(single * 1.5f));
    // Older files store no line height: 0 lays out single-spaced instead of on one baseline.
    lines = l.Run("ab\r\ncd", TGPRectF(0, 0, 1000, 500), btjustLeft, StringAlignmentNear, false, false, {}, 0);
    EXPECT_FLOAT_EQ(l.Pitch, single);
    ASSERT_EQ(lines.size(), 2u);
}

TEST(BlockText, FillModeRepeatsTheTextUntilTheBoxIsFull)
{
    TLayout l;
    const TEXTMETRICW tm = l.T.TextMetrics();
    const float pitch = float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading);
    const float h = 3.5f * pitch;
    const auto lines =
        l.Run("ab", TGPRectF(0, 0, l.Width("ab - ab - a"), h), btjustLeft, StringAlignmentNear, false, true, " - ");
    // Baselines at ascent + k pitch while they lie inside the height.
    const int expected = int(std::floor((h - float(tm.tmAscent)) / pitch)) + 1;
    ASSERT_EQ(int(lines.size()), expected);
    EXPECT_GE(lines[0].Glyphs, 5); // "ab - ab": the text repeats on one line
}

// Whatever the text and the box, the layout ends and loses no character.
TEST(BlockText, TextWiderThanItsBoxNeverHangs)
{
    TLayout l;
    const float narrow = l.Width("W") / 2;
    auto lines = l.Run("WWW", TGPRectF(0, 0, narrow, 500), btjustLeft);
    ASSERT_EQ(lines.size(), 3u); // the first character too is kept, on a line of its own
    EXPECT_EQ(l.End, 3);
    lines = l.Run("WWW", TGPRectF(0, 0, narrow, 500), btjustHard);
    EXPECT_EQ(lines.size(), 3u);
    lines = l.Run("ab WWWWWW cd", TGPRectF(0, 0, l.Width("WW"), 5000), btjustFull);
    int glyphs = 0;
    for (const auto& line : lines)
        glyphs += line.Glyphs;
    EXPECT_EQ(glyphs, 10);

    const struct {
        const char* Name;
        QString Text;
        float Factor;
        QString Ex;
    } fills[] = {{"line height 0", "WWW abc", 0, " - "},
                 {"only line feeds", "\n\n", 1, QString()},
                 {"only marks", QStringLiteral("\u00A6"), 1, QString()},
                 {"no exchange", "WW\r\nW", 1, QString()}};
    for (const auto& c : fills) {
        for (TBTJustification j : {btjustLeft, btjustHard, btjustFull}) {
            l.Run(c.Text, TGPRectF(0, 0, narrow, 400), j, StringAlignmentNear, false, true, c.Ex, c.Factor);
            SUCCEED() << c.Name;
        }
    }
}

// A spread line moves every glyph but the first by one gap more than the one before, the gap
// sharing out what the line's ink leaves of the width: its ink then ends one gap short of the
// width, also where the line ends in a drawn hyphen.
TEST(BlockText, SpreadLinesShareTheWidthLeftByTheirInk)
{
    TLayout l;
    const struct {
        QString Text;
        QString FirstLine;
        int Glyphs; // characters of the first line, spaces and a drawn hyphen included
    } cases[] = {{"aaa bbb ccc ddd eee", "aaa bbb c", 7}, {QStringLiteral("Wabcdef\u00A6ghijkl mn"), "Wabcdefgh", 8}};
    for (const auto& c : cases) {
        const float w = l.Width(c.FirstLine) + 2;
        const auto left = l.Run(c.Text, TGPRectF(0, 0, w, 1000), btjustLeft);
        const auto spread = l.Run(c.Text, TGPRectF(0, 0, w, 1000), btjustFull);
        ASSERT_GE(spread.size(), 2u) << c.FirstLine.toStdString();
        ASSERT_EQ(spread[0].Glyphs, left[0].Glyphs) << c.FirstLine.toStdString();
        const float gap = (w - left[0].Ink.Width) / float(c.Glyphs);
        EXPECT_NEAR(spread[0].Ink.X, left[0].Ink.X, 1e-3) << c.FirstLine.toStdString();
        EXPECT_NEAR(spread[0].Ink.Width, w - gap, 1e-3) << c.FirstLine.toStdString();
    }
}

// A text far longer than the band that shows lays out only the lines whose ink comes into the band;
// those lines are the very glyphs the whole layout gives them, wherever the block is aligned, and a
// band that holds every line changes nothing at all. About sixty lines against the band's five show
// it: lines of words above, the lines a long word is cut into at the end.
TEST(BlockText, LinesOutsideTheShownBandAreLeftOut)
{
    QString text;
    for (int i = 0; i < 16; ++i)
        text += QStringLiteral("Zeile %1 mit Worten, die umbrechen\r\n").arg(i);
    text += OneLongWord(500);
    for (TBTJustification j : {btjustLeft, btjustCenter, btjustFull, btjustHard}) {
        for (StringAlignment v : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
            SCOPED_TRACE(testing::Message() << "justification " << j << " alignment " << v);
            const TGPRectF box(10, 20, 900, 600);
            TLayout whole;
            whole.Run(text, box, j, v);
            TLayout shown;
            shown.T.ShowOnly(box.Y, box.Y + box.Height);
            shown.Run(text, box, j, v);
            // The glyphs of the whole layout that reach into the band, in their order.
            TGPGraphicsPath inBand(FillModeWinding);
            TGPGraphicsPathIterator it(&whole.Path);
            TGPGraphicsPath glyph;
            int all = 0;
            while (it.NextMarker(&glyph) > 0) {
                ++all;
                TGPRectF b;
                glyph.GetBounds(&b);
                if (b.Y + b.Height >= box.Y && b.Y <= box.Y + box.Height)
                    inBand.AddPath(&glyph, false);
            }
            TGPGraphicsPathIterator kept(&shown.Path);
            int keptGlyphs = 0;
            while (kept.NextMarker(&glyph) > 0)
                ++keptGlyphs;
            EXPECT_LT(keptGlyphs, all / 4);
            // Lines are kept whole: the glyphs in the band are among them, at the same places.
            TGPGraphicsPath shownInBand(FillModeWinding);
            TGPGraphicsPathIterator again(&shown.Path);
            while (again.NextMarker(&glyph) > 0) {
                TGPRectF b;
                glyph.GetBounds(&b);
                if (b.Y + b.Height >= box.Y && b.Y <= box.Y + box.Height)
                    shownInBand.AddPath(&glyph, false);
            }
            ASSERT_EQ(shownInBand.GetPointCount(), inBand.GetPointCount());
            std::vector<TGPPointF> a(size_t(inBand.GetPointCount())), b(a.size());
            ASSERT_EQ(inBand.GetPathPoints(a.data(), int32_t(a.size())), Ok);
            ASSERT_EQ(shownInBand.GetPathPoints(b.data(), int32_t(b.size())), Ok);
            for (size_t k = 0; k < a.size(); ++k) {
                ASSERT_NEAR(a[k].X, b[k].X, 1e-3) << k;
                ASSERT_NEAR(a[k].Y, b[k].Y, 1e-3) << k;
            }
        }
    }
    // A short text inside the band: the same path, point for point, and the same bounds.
    const QString shortText = QStringLiteral("Zwei Zeilen\r\nund ein Umbruch in der dritten Zeile");
    TLayout whole, shown;
    whole.Run(shortText, TGPRectF(0, 0, 2000, 2000), btjustFull, StringAlignmentCenter);
    shown.T.ShowOnly(0, 2000);
    shown.Run(shortText, TGPRectF(0, 0, 2000, 2000), btjustFull, StringAlignmentCenter);
    ASSERT_EQ(whole.Path.GetPointCount(), shown.Path.GetPointCount());
    std::vector<TGPPointF> a(size_t(whole.Path.GetPointCount())), b(a.size());
    ASSERT_EQ(whole.Path.GetPathPoints(a.data(), int32_t(a.size())), Ok);
    ASSERT_EQ(shown.Path.GetPathPoints(b.data(), int32_t(b.size())), Ok);
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].X, b[k].X);
        EXPECT_EQ(a[k].Y, b[k].Y);
    }
    EXPECT_EQ(whole.Bounds.Y, shown.Bounds.Y);
    EXPECT_EQ(whole.Bounds.Height, shown.Bounds.Height);
}

// A word far wider than its box is cut where each line is full; the search for a break after
// it no longer walks to the end of the text for every line, and the lines are those it was.
TEST(BlockText, AWordOfManyLinesIsCutLineByLine)
{
    TLayout l;
    const QString word = OneLongWord();
    for (TBTJustification j : {btjustLeft, btjustFull, btjustHard}) {
        const auto lines = l.Run(word, TGPRectF(0, 0, 600, 1e7f), j);
        int glyphs = 0;
        for (const auto& line : lines) {
            glyphs += line.Glyphs;
            EXPECT_LE(line.Ink.Width, 600 * 1.03f);
        }
        EXPECT_EQ(glyphs, word.size());
        EXPECT_EQ(l.End, word.size());
    }
    // With a break after it, the word stands whole on its line, wider than the box.
    const auto lines = l.Run(word + QStringLiteral(" x"), TGPRectF(0, 0, 600, 1e7f), btjustLeft);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Glyphs, word.size());
}

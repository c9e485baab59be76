/*
 * Edits parts and paragraphs directly, without a caret, and checks how text, terminators and
 * neighbouring parts come out, then checks the outline built around a region. Positions in the
 * editing calls are a part and a character counted from 1, and a range keeps the character its end
 * names. A separator such as a space can be held as a part's terminator instead of in its text,
 * and many of the checks follow it as it changes between the two. The outline tests turn
 * rectangles into a region, collect its edges through TLines and compare their number and total
 * length.
 */
#include "text/formatted/MyFormText.h"
#include "text/formatted/RegionOutline.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Region.h"
#include "text/formatted/FormTextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using formtexttest::ArialText;

// Writes each part as text/terminator and joins them with bars. In the expected strings 4 is the
// space, 9 the paragraph end and 0 no terminator.
QString Parts(const TMyFormTextParagraph* P)
{
    QStringList out;
    for (int32_t i = 0; i < P->PartsCount(); ++i)
        out << P->GetPart(i)->Text() + "/" + QString::number(P->GetPart(i)->Terminator());
    return out.join(u'|');
}

} // namespace

TEST(FormTextEdit, InsertAndDeleteCharactersAroundTheTerminator)
{
    auto t = ArialText(QStringLiteral("x"));
    TMyFormTextPart p(t->GetPara(0), mfttNone);
    p.SetText(QStringLiteral("Wort"), mfttNone);
    // Index 6 lies past the end of the four letters, and so does 7 below once the space is there.
    // Both characters are simply appended.
    p.InsertChar(6, u' '); // behind the word: the space becomes the terminator
    EXPECT_EQ(p.Text(), QStringLiteral("Wort"));
    EXPECT_EQ(p.Terminator(), mfttSpace);
    p.InsertChar(7, u'a'); // a letter after it turns the terminator back into text
    EXPECT_EQ(p.Text(), QStringLiteral("Wort a"));
    EXPECT_EQ(p.Terminator(), mfttNone);
    p.InsertChar(1, u'>');
    EXPECT_EQ(p.Text(), QStringLiteral(">Wort a"));
    p.DeleteChar(1);
    // Removes characters 2 and 3 and keeps number 4, so "Wort a" becomes "Wt a".
    p.DeleteChars(2, 4);
    EXPECT_EQ(p.Text(), QStringLiteral("Wt a"));
    p.SetTerminator(mfttSpace);
    // An end far past the text is allowed. The terminator counts as a character of the part and is
    // deleted with the rest.
    p.DeleteChars(1, 99);
    EXPECT_EQ(p.Text(), QString());
    EXPECT_EQ(p.Terminator(), mfttNone);

    TMyFormTextPart empty(t->GetPara(0), mfttParaEnd);
    empty.InsertChar(1, u' '); // the paragraph end stays
    EXPECT_EQ(empty.Text(), QStringLiteral(" "));
    EXPECT_EQ(empty.Terminator(), mfttParaEnd);
}

TEST(FormTextEdit, SplitPartsAndParagraphs)
{
    auto t = ArialText(QStringLiteral("eins zwei"));
    TMyFormTextParagraph* p = t->GetPara(0);
    // At the start of the second word: sub-part 1, character 0.
    EXPECT_EQ(p->GetPart(0)->CurrentIndex(1, 0), 6);
    // These variables go in as the place to split and come back as the same place after the split,
    // now in part 1.
    int32_t part = 0, sub = 1, ch = 0;
    p->InsertAfterPart(part, sub, ch);
    EXPECT_EQ(Parts(p), QStringLiteral("eins/4|zwei/9"));
    EXPECT_EQ(part, 1);

    auto u = ArialText(QStringLiteral("Ende"));
    TMyFormTextParagraph* q = u->GetPara(0);
    // Cutting behind the last letter still gives the new paragraph one part, an empty one with the
    // paragraph end. Neither side may be left without it.
    auto tail = std::make_unique<TMyFormTextParagraph>(q, 0, 0, 4);
    EXPECT_EQ(Parts(q), QStringLiteral("Ende/9"));
    EXPECT_EQ(Parts(tail.get()), QStringLiteral("/9"));

    auto v = ArialText(QStringLiteral("ab «V» cd"));
    TMyFormTextParagraph* r = v->GetPara(0);
    // The part after the variable is " cd": an empty piece ending with the space, then "cd".
    auto rest = std::make_unique<TMyFormTextParagraph>(r, 2, 1, 1);
    EXPECT_EQ(Parts(r), QStringLiteral("ab/4|¤/1| c/9"));
    EXPECT_EQ(Parts(rest.get()), QStringLiteral("d/9"));
    // Joining drops the first paragraph's end and merges " c" with "d" again, so the split leaves
    // no trace.
    r->Append(rest.get());
    EXPECT_EQ(Parts(r), QStringLiteral("ab/4|¤/1| cd/9"));
}

TEST(FormTextEdit, ReduceMergesEqualNeighbours)
{
    auto t = ArialText(QStringLiteral("x"));
    TMyFormTextParagraph* p = t->GetPara(0);
    p->GetPart(0)->SetText(QStringLiteral("a"), mfttSpace);
    auto b = std::make_unique<TMyFormTextPart>(p, mfttNone);
    b->SetText(QStringLiteral("b"));
    p->AddPart(std::move(b));
    auto c = std::make_unique<TMyFormTextPart>(p, mfttParaEnd);
    c->SetText(QStringLiteral("c"));
    p->AddPart(std::move(c));
    // The space that ended the first part becomes text in the middle of the merged one, and only
    // the last terminator stays.
    p->ReduceTextParts();
    EXPECT_EQ(Parts(p), QStringLiteral("a bc/9"));

    // A bold neighbour and a variable stay apart.
    auto u = ArialText(QStringLiteral("a «V»b"));
    u->GetPara(0)->GetPart(2)->SetBold(bsTrue);
    u->GetPara(0)->ReduceTextParts();
    EXPECT_EQ(u->GetPara(0)->PartsCount(), 3);
}

TEST(FormTextEdit, DeleteRangesWithinAndAcrossParagraphs)
{
    auto t = ArialText(QStringLiteral("Absatz eins\rAbsatz zwei\rAbsatz drei"));
    // Only the first paragraph is centred, which shows that the joined paragraph keeps the format
    // of the one the range starts in.
    t->GetPara(0)->Justification = btjustCenter;
    // From the middle of paragraph 1 to the middle of paragraph 3.
    t->DeleteRange(0, 0, 4, 2, 0, 8);
    ASSERT_EQ(t->ParaCount(), 1);
    EXPECT_EQ(t->AsString(), QStringLiteral("Absdrei\r\n"));
    EXPECT_EQ(t->GetPara(0)->Justification.Get(), btjustCenter);
    t->FormatText();
    EXPECT_EQ(t->GetPara(0)->Lines()->Count(), 1);

    // Both ends in one part keep the text behind the range.
    auto u = ArialText(QStringLiteral("abcdef"));
    // From character 2 up to but not including 4: "b" and "c" go, "a" and "def" stay.
    u->DeleteRange(0, 0, 2, 0, 0, 4);
    EXPECT_EQ(u->AsString(), QStringLiteral("adef\r\n"));

    // Across parts of one paragraph.
    auto v = ArialText(QStringLiteral("ab «V» cd"));
    int32_t from = 0;
    // From the "b" in part 0 to the "c" in part 2. The variable between them goes as a whole, as
    // do the spaces on both sides of it.
    v->GetPara(0)->DeleteRange(from, 2, 2, 2);
    EXPECT_EQ(Parts(v->GetPara(0)), QStringLiteral("a/0|cd/9"));
}

TEST(FormTextEdit, MaxSubPartCountsPiecesAtBreakCharacters)
{
    auto t = ArialText(QStringLiteral("x"));
    TMyFormTextPart p(t->GetPara(0), mfttNone);
    // Starts at -1 so that a call that leaves it untouched would be noticed.
    int32_t chars = -1;
    p.SetText(QStringLiteral("ab cd-efg"), mfttNone);
    // The pieces are "ab ", "cd-" and "efg", and chars receives the length of the last one. A
    // space at the very end, as in the next text, opens no further piece.
    EXPECT_EQ(p.GetMaxSubPart(chars), 3);
    EXPECT_EQ(chars, 3);
    p.SetText(QStringLiteral("ab "), mfttNone);
    EXPECT_EQ(p.GetMaxSubPart(chars), 1);
}

// ---------------------------------------------------------------- selection outline

namespace {

// A copy of the coordinates, because the TLine objects belong to a TLines that is gone when
// Outline returns.
struct TSeg {
    float Sx, Sy, Ex, Ey;
};

std::vector<TSeg> Outline(const std::vector<TGPRectF>& Rects)
{
    TGPRegion region;
    // A new region covers the whole plane, so without this the unions would change nothing.
    region.MakeEmpty();
    for (const auto& r : Rects)
        region.Union(r);
    TLines lines;
    lines.AddRegion(&region);
    std::vector<TSeg> out;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const TLine* l = lines.GetLine(i);
        out.push_back({l->StartX(), l->StartY(), l->EndeX(), l->EndeY()});
    }
    return out;
}

// Adding both differences gives the true length only because each edge is horizontal or vertical.
float Length(const std::vector<TSeg>& S)
{
    float n = 0;
    for (const auto& s : S)
        n += std::abs(s.Ex - s.Sx) + std::abs(s.Ey - s.Sy);
    return n;
}

} // namespace

TEST(RegionOutline, OutlinesTheUnionOfTheBands)
{
    // The stepped case touches along x 40 to 70, a stretch of 30 that is part of both rectangles.
    // It is taken off twice: 160 + 180 - 60 = 280.
    struct TCase {
        const char* Name;
        std::vector<TGPRectF> Rects;
        size_t Segments;
        float Perimeter;
    } cases[] = {
        {"one rectangle", {TGPRectF(10, 10, 50, 20)}, 4, 140},
        // The region itself merges them into one band: the shared edge never appears.
        {"two of equal width", {TGPRectF(10, 10, 50, 20), TGPRectF(10, 30, 50, 20)}, 4, 180},
        // A selection from the middle of one line into the next: a stepped outline.
        {"stepped", {TGPRectF(40, 10, 60, 20), TGPRectF(0, 30, 70, 20)}, 8, 2 * (60 + 20) + 2 * (70 + 20) - 2 * 30},
        {"empty", {}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto segs = Outline(c.Rects);
        EXPECT_EQ(segs.size(), c.Segments) << c.Name;
        EXPECT_FLOAT_EQ(Length(segs), c.Perimeter) << c.Name;
        for (const auto& s : segs) // no edge left inside the area
            EXPECT_FALSE(s.Sy == s.Ey && s.Sy == 30 && std::min(s.Sx, s.Ex) >= 40 && std::max(s.Sx, s.Ex) <= 70 &&
                         c.Rects.size() == 2)
                << c.Name;
    }
}

// The region is as large as the bitmap, and the path is expected in fractions of the bitmap's
// size, so 40 pixels become 1.
TEST(RegionOutline, PathOfARectangleIsTheUnitSquare)
{
    TGPRegion region(TGPRectF(0, 0, 40, 40));
    TLines lines;
    lines.AddRegion(&region);
    TGPBitmap bitmap(40, 40, PixelFormat32bppARGB);
    TGPGraphicsPath path;
    lines.GetPath(&bitmap, &path);
    TGPRectF b;
    path.GetBounds(&b);
    EXPECT_FLOAT_EQ(b.X, 0);
    EXPECT_FLOAT_EQ(b.Y, 0);
    EXPECT_FLOAT_EQ(b.Width, 1);
    EXPECT_FLOAT_EQ(b.Height, 1);
    // The last point has to carry the close flag, otherwise the outline would be an open line.
    EXPECT_TRUE(path.Types().back() & PathPointTypeCloseSubpath);
}

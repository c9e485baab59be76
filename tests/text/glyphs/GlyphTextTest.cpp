#include "text/glyphs/GPEnvelopeText.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

TGPRectF Bounds(const TGPGraphicsPath* P)
{
    TGPRectF B;
    P->GetBounds(&B);
    return B;
}

int CountType(const TGPGraphicsPath* P, uint8_t Type)
{
    int N = 0;
    for (uint8_t T : P->Types())
        N += (T & PathPointTypePathTypeMask) == Type;
    return N;
}

} // namespace

TEST(GlyphText, GlyphsAreCachedWithTheirAdvance)
{
    TGPGraphicsText t;
    t.SetFont(texttest::Font("Liberation Sans"), true);
    const TGlyphData* space = t.LoadGlyph(u' ');
    ASSERT_TRUE(space);
    EXPECT_EQ(space->Path()->GetPointCount(), 0);
    EXPECT_GT(space->CellInc().X, 0);

    const TGlyphData* h = t.LoadGlyph(u'H');
    ASSERT_TRUE(h);
    EXPECT_EQ(t.GlyphCache()->Find(u'H'), h);
    EXPECT_EQ(t.LoadGlyph(u'H'), h); // once per character
    // Upright with the y-flip: the letter stands above the baseline (y < 0), about 0.72 em high.
    const TGPRectF b = Bounds(h->Path());
    EXPECT_NEAR(b.Y + b.Height, 0, 0.5);
    EXPECT_NEAR(b.Height, 68.8, 1); // the cap height of 1409 / 2048 em
    EXPECT_TRUE(h->Path()->Types().back() & PathPointTypePathMarker);

    t.SetFont(texttest::Font("DejaVu Serif"), false);
    EXPECT_EQ(t.GlyphCache()->Find(u'H'), nullptr);
    const TGPRectF up = Bounds(t.LoadGlyph(u'H')->Path());
    EXPECT_NEAR(up.Y, 0, 0.5); // without the flip the outline keeps the font's upward axis
    EXPECT_GT(up.Height, 60);
}

namespace {

void PutFx(QByteArray& B, double X, double Y)
{
    const POINTFX P{DoubleToFixed(X), DoubleToFixed(Y)};
    B.append(reinterpret_cast<const char*>(&P), sizeof P);
}

void PutRecord(QByteArray& B, WORD Type, std::initializer_list<std::pair<double, double>> Points)
{
    const WORD Count = WORD(Points.size());
    B.append(reinterpret_cast<const char*>(&Type), 2);
    B.append(reinterpret_cast<const char*>(&Count), 2);
    for (const auto& P : Points)
        PutFx(B, P.first, P.second);
}

// One contour starting at (0, 0) with the given records.
QByteArray Contour(const QByteArray& Records, DWORD Type = TT_POLYGON_TYPE)
{
    TTPOLYGONHEADER H;
    H.cb = DWORD(sizeof H + Records.size());
    H.dwType = Type;
    QByteArray B(reinterpret_cast<const char*>(&H), sizeof H);
    return B + Records;
}

} // namespace

// Fonts with PostScript (CFF) outlines deliver cubic records; they become Béziers, not nothing.
TEST(GlyphText, OutlineRecordsOfAllThreeKindsBecomePathSegments)
{
    QByteArray r;
    PutRecord(r, TT_PRIM_CSPLINE, {{10, 0}, {20, 10}, {20, 20}});
    PutRecord(r, TT_PRIM_QSPLINE, {{20, 30}, {10, 30}, {0, 30}});
    PutRecord(r, TT_PRIM_LINE, {{0, 25}});
    const QByteArray buf = Contour(r);
    TGPGraphicsPath p;
    ASSERT_EQ(
        AddOutlineRecords(reinterpret_cast<const uint8_t*>(buf.constData()), size_t(buf.size()), TGPPointF(100, 0), &p),
        Ok);
    // Start, the cubic's three points, two Béziers of the B-spline (mid point (15, 30)), a line.
    ASSERT_EQ(p.GetPointCount(), 1 + 3 + 6 + 1);
    EXPECT_FLOAT_EQ(p.Points()[1].X, 110); // moved by the offset
    EXPECT_FLOAT_EQ(p.Points()[3].Y, 20);
    EXPECT_FLOAT_EQ(p.Points()[6].X, 115);
    EXPECT_FLOAT_EQ(p.Points()[6].Y, 30);
    EXPECT_FLOAT_EQ(p.Points()[9].X, 100);
    EXPECT_EQ(CountType(&p, PathPointTypeBezier), 9);
    EXPECT_TRUE(p.Types().back() & PathPointTypeCloseSubpath);

    TGPGraphicsPath bad;
    const QByteArray other = Contour(r, 7);
    EXPECT_EQ(
        AddOutlineRecords(reinterpret_cast<const uint8_t*>(other.constData()), size_t(other.size()), TGPPointF(), &bad),
        NotImplemented);
    const QByteArray cut = buf.left(buf.size() - 4); // the last record reaches beyond the buffer
    EXPECT_EQ(
        AddOutlineRecords(reinterpret_cast<const uint8_t*>(cut.constData()), size_t(cut.size()), TGPPointF(), &bad),
        InvalidParameter);
}

TEST(GlyphText, KerningPairsAreFoundByBothCharacters)
{
    TETKernings k;
    const KERNINGPAIR pairs[] = {{u'V', u'A', -7}, {u'A', u'V', -6}, {u'A', 0x8001, 3}, {u'A', u'T', -5}};
    k.Fill(pairs, 4);
    EXPECT_EQ(k.GetAmount(u'A', u'V'), -6);
    EXPECT_EQ(k.GetAmount(u'V', u'A'), -7);
    EXPECT_EQ(k.GetAmount(u'A', 0x8001), 3); // high second characters are ordered unsigned
    EXPECT_EQ(k.GetAmount(u'A', u'T'), -5);
    EXPECT_EQ(k.GetAmount(u'T', u'A'), 0);
    EXPECT_EQ(k.GetAmount(u'A', 0), 0);

    // A real font's pairs move the pen: "AV" is narrower than A and V apart.
    TGPGraphicsText t;
    t.SetFont(texttest::Font("DejaVu Sans"), true);
    if (t.KerningPairs()->Count() == 0)
        GTEST_SKIP() << "font without kerning table";
    const int32_t amount = t.KerningPairs()->GetAmount(u'A', u'V');
    EXPECT_LT(amount, 0);
    EXPECT_FLOAT_EQ(t.CharAdvance(u'A', u'V'), t.LoadGlyph(u'V')->CellInc().X + float(amount));
    TGPPointF pen(0, 0);
    TGPGraphicsPath p;
    t.PlaceGlyph(u'A', u'V', pen, &p);
    EXPECT_FLOAT_EQ(pen.X, t.LoadGlyph(u'A')->CellInc().X + float(amount));
}

// Pairs are looked up among those of their second character: second characters on both sides of
// 256 and at the ends of the range, and a refill that forgets the earlier pairs.
TEST(GlyphText, KerningPairsOfEverySecondCharacterAreFound)
{
    const KERNINGPAIR pairs[] = {{u'b', 0, 1},      {u'a', 1, 2},         {u'z', 0xFE, 3}, {u'a', 0xFF, 4},
                                 {u'b', 0xFF, 5},   {0xFFFF, 0x100, 6},   {u'a', 0x100, 7}, {u'a', 0xFFFF, 8},
                                 {0x100, u'a', 9},  {0xFFFF, 0xFFFF, 10}};
    TETKernings k;
    k.Fill(pairs, int32_t(std::size(pairs)));
    for (const KERNINGPAIR& p : pairs)
        EXPECT_EQ(k.GetAmount(p.wFirst, p.wSecond), p.iKernAmount) << p.wFirst << " " << p.wSecond;
    const char16_t misses[][2] = {{u'a', 0}, {u'c', 0xFF}, {u'b', 0x100}, {u'b', 0xFFFE}, {u'a', u'a'}, {0, 0}};
    for (const auto& m : misses)
        EXPECT_EQ(k.GetAmount(m[0], m[1]), 0) << int(m[0]) << " " << int(m[1]);

    k.Fill(pairs + 5, 1);
    EXPECT_EQ(k.GetAmount(0xFFFF, 0x100), 6);
    EXPECT_EQ(k.GetAmount(u'a', 0xFF), 0);
    EXPECT_EQ(k.GetAmount(u'a', 0x100), 0);
    k.Clear();
    EXPECT_EQ(k.GetAmount(0xFFFF, 0x100), 0);
}

TEST(GlyphText, OneLineOfOutlines)
{
    TGPGraphicsText t;
    t.SetFont(texttest::Font("Liberation Sans"), true);
    TGPGraphicsPath empty;
    EXPECT_EQ(t.GetGraphicsText(&empty, QString(), TGPPointF(0, 0)), 0);
    EXPECT_EQ(empty.GetPointCount(), 0);

    TGPGraphicsPath p;
    EXPECT_EQ(t.GetGraphicsText(&p, "Hi H", TGPPointF(10, 20)), 4);
    EXPECT_EQ(p.GetFillMode(), FillModeWinding);
    const TGPRectF b = Bounds(&p);
    // The origin is the top left of the line: the baseline lies one ascent lower.
    EXPECT_NEAR(b.Y + b.Height, 20 + t.TextMetrics().tmAscent, 1);
    EXPECT_NEAR(b.X, 10 + 7.7, 1.5); // H's left side bearing
    EXPECT_GT(b.Width, 150);
}

// Text paths that hold their glyphs by placement and make the outline points on first use, set
// against the same line read straight from the font's outline records.
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "text/TextTestSupport.h"
#include "text/glyphs/GPEnvelopeText.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

const QString Line = QStringLiteral("AVAToYo Äpfel, gqpjy (8 %) ff");

// Line placed glyph by glyph, as the layouts do, with its baseline one ascent below Origin.
TGPGraphicsPath Placed(TGPGraphicsText& Text, const TGPPointF& Origin)
{
    TGPGraphicsPath path(FillModeWinding);
    TGPPointF pen(Origin.X, Origin.Y + float(Text.TextMetrics().tmAscent));
    for (qsizetype i = 0; i < Line.size(); ++i)
        Text.PlaceGlyph(Line[i].unicode(), i + 1 < Line.size() ? Line[i + 1].unicode() : u'\0', pen, &path);
    return path;
}

TGPRectF CheckedBounds(const TGPGraphicsPath& Path)
{
    TGPRectF b;
    EXPECT_EQ(Path.GetBounds(&b), Ok);
    return b;
}

// Same figures (markers aside) and points within Tol; same bounds.
void ExpectSamePath(const TGPGraphicsPath& A, const TGPGraphicsPath& B, float Tol)
{
    ASSERT_EQ(A.GetPointCount(), B.GetPointCount());
    const TGPRectF ba = CheckedBounds(A), bb = CheckedBounds(B);
    EXPECT_NEAR(ba.X, bb.X, Tol);
    EXPECT_NEAR(ba.Y, bb.Y, Tol);
    EXPECT_NEAR(ba.Width, bb.Width, Tol);
    EXPECT_NEAR(ba.Height, bb.Height, Tol);
    const auto& pa = A.Points();
    const auto& pb = B.Points();
    ASSERT_EQ(pa.size(), size_t(A.GetPointCount()));
    for (size_t i = 0; i < pa.size(); ++i) {
        ASSERT_NEAR(pa[i].X, pb[i].X, Tol) << "point " << i;
        ASSERT_NEAR(pa[i].Y, pb[i].Y, Tol) << "point " << i;
        ASSERT_EQ(A.Types()[i] & ~PathPointTypePathMarker, B.Types()[i] & ~PathPointTypePathMarker) << "point " << i;
    }
}

} // namespace

// The points made from the placements are the font's outlines where the pen put them, also after
// the path was moved, scaled, mirrored, turned, copied or appended to another text path; the
// placements stay the path's glyphs throughout.
TEST(GlyphPath, PointsMadeFromPlacementsAreTheFontOutlines)
{
    TGPGraphicsText text;
    text.SetFont(texttest::Font("Liberation Sans", -100), true);
    TGPGraphicsPath outline;
    ASSERT_EQ(text.GetGraphicsText(&outline, Line, TGPPointF(12.5f, -7)), Line.size());

    struct TCase {
        const char* Name;
        TGPMatrix Matrix;
    };
    const TCase cases[] = {
        {"unchanged", TGPMatrix()},
        {"moved and scaled", TGPMatrix(0.37f, 0, 0, 1.5f, 300.25f, -41)},
        {"mirrored", TGPMatrix(-1, 0, 0, -2, 5, 5)},
        {"turned", TGPMatrix(0.8f, 0.6f, -0.6f, 0.8f, 10, 20)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TGPGraphicsPath placed = Placed(text, TGPPointF(12.5f, -7));
        const size_t glyphs = placed.GlyphPlacements() ? placed.GlyphPlacements()->size() : 0;
        EXPECT_GT(glyphs, 20u);
        placed.Transform(&c.Matrix);
        TGPGraphicsPath expected = outline;
        expected.Transform(&c.Matrix);
        // The bounds are asked for before any point exists (layouts do that line by line).
        const TGPRectF b = CheckedBounds(placed), e = CheckedBounds(expected);
        EXPECT_NEAR(b.X, e.X, 2e-3);
        EXPECT_NEAR(b.Width, e.Width, 2e-3);
        EXPECT_NEAR(b.Y, e.Y, 2e-3);
        EXPECT_NEAR(b.Height, e.Height, 2e-3);
        const TGPGraphicsPath copy = placed;
        ExpectSamePath(placed, expected, 2e-3f);
        ExpectSamePath(copy, expected, 2e-3f);
        ASSERT_TRUE(placed.GlyphPlacements());
        EXPECT_EQ(placed.GlyphPlacements()->size(), glyphs);

        // Two lines appended into one path hold both lines' glyphs.
        TGPGraphicsPath two(FillModeWinding);
        two.AddPath(&copy, false);
        two.AddPathMoved(&copy, 0, 150);
        ASSERT_TRUE(two.GlyphPlacements());
        EXPECT_EQ(two.GlyphPlacements()->size(), 2 * glyphs);
        TGPGraphicsPath expectedTwo(FillModeWinding);
        expectedTwo.AddPath(&expected, false);
        const TGPMatrix down(1, 0, 0, 1, 0, 150);
        TGPGraphicsPath expectedSecond = expected;
        expectedSecond.Transform(&down);
        expectedTwo.AddPath(&expectedSecond, false);
        ExpectSamePath(two, expectedTwo, 2e-3f);
    }
}

// Whatever changes the figures works on the glyphs' points and forgets the placements; what
// reads the points sees them on every thread.
TEST(GlyphPath, ChangesAndReadersOfAPlacedPathSeeItsPoints)
{
    TGPGraphicsText text;
    text.SetFont(texttest::Font("Liberation Sans", -100), true);
    TGPGraphicsPath outline;
    ASSERT_EQ(text.GetGraphicsText(&outline, Line, TGPPointF(0, 0)), Line.size());
    const int32_t n = outline.GetPointCount();

    TGPGraphicsPath line = Placed(text, TGPPointF(0, 0));
    line.AddLine(0.f, 0.f, 50.f, 0.f);
    EXPECT_FALSE(line.GlyphPlacements());
    ASSERT_EQ(line.GetPointCount(), n + 2);
    EXPECT_EQ(line.Points()[size_t(n) + 1].X, 50);
    EXPECT_NEAR(line.Points()[0].X, outline.Points()[0].X, 1e-3);

    // Each glyph ends at a marker: a path split at its markers gives the letters.
    const TGPGraphicsPath marked = Placed(text, TGPPointF(0, 0));
    TGPGraphicsPathIterator it(&marked);
    size_t letters = 0;
    int32_t start = 0, end = 0;
    while (it.NextMarker(&start, &end) > 0)
        ++letters;
    ASSERT_TRUE(marked.GlyphPlacements());
    EXPECT_EQ(letters, marked.GlyphPlacements()->size());

    TGPGraphicsPath widened = Placed(text, TGPPointF(0, 0));
    const TGPPen pen(0xFF000000, 4);
    EXPECT_EQ(widened.Widen(&pen), Ok);
    EXPECT_FALSE(widened.GlyphPlacements());
    EXPECT_GT(CheckedBounds(widened).Width, CheckedBounds(outline).Width + 3);

    const TGPGraphicsPath hit = Placed(text, TGPPointF(0, 0));
    TGPRectF b = CheckedBounds(outline);
    // Inside the A's left leg somewhere on its middle height: one of these points is ink.
    bool inked = false;
    for (float x = b.X; x < b.X + 30 && !inked; x += 1)
        inked = hit.IsVisible(x, b.Y + b.Height / 2);
    EXPECT_TRUE(inked);

    // Readers on two threads at once each see the whole outline.
    const TGPGraphicsPath shared = Placed(text, TGPPointF(0, 0));
    int32_t seen[2] = {};
    std::thread a([&] { seen[0] = int32_t(shared.Points().size()); });
    std::thread c([&] { seen[1] = int32_t(shared.ToQPainterPath().elementCount() > 0 ? shared.Types().size() : 0); });
    a.join();
    c.join();
    EXPECT_EQ(seen[0], n);
    EXPECT_EQ(seen[1], n);
}

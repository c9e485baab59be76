/*
 * Lays out text inside an outline and checks the strips it is cut into, where each strip is the
 * stretch of a line that lies inside the outline. Each test hands a path to a layout object, sets
 * the font and calls GetEnvelopeText. Only then does it read the strips and the ink, since that
 * call produces both.
 */
#include "text/glyphs/GPEnvelopeText.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "text/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

TGPGraphicsPath RectPath(float X, float Y, float W, float H)
{
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF(X, Y, W, H));
    return P;
}

// Long enough to overfill the first test's envelope, so the text runs out of strips there and not
// the other way round.
const QString Long = "Lorem ipsum dolor sit amet consectetur adipisici elit sed eiusmod tempor incidunt ut labore "
                     "et dolore magna aliqua ut enim ad minim veniam quis nostrud exercitation ullamco laboris";

} // namespace

TEST(EnvelopeText, RectangleGivesOneFullStripPerLine)
{
    const TGPGraphicsPath env = RectPath(0, 0, 1000, 500);
    TGPEnvelopeText e(&env, 2.5f);
    e.SetFont(texttest::Font(), true);
    TGPGraphicsPath out;
    // Goes in as a factor of the single line pitch and comes back as the pitch in glyph units.
    float lh = 1;
    const int32_t end = e.GetEnvelopeText(&out, Long, false, true, false, QString(), lh);
    const TEXTMETRICW tm = e.TextMetrics();
    EXPECT_FLOAT_EQ(lh, float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading));
    const auto& strips = e.Strips();
    // Counts the baselines at ascent + k * lh that fit the height. With ascent 40 and pitch 50,
    // 510 / 50 gives 10 lines, the last baseline at 490.
    ASSERT_EQ(int(strips.size()), int((500 + lh - tm.tmAscent) / lh));
    for (const TBTStrip& s : strips) {
        EXPECT_NEAR(s.m_x, 0, 0.01);
        EXPECT_NEAR(s.m_len, 1000, 0.01);
    }
    // The lines are centred in the envelope's bounds.
    const float used = float(strips.size()) * lh - (lh - tm.tmAscent);
    // The last line counts only down to its baseline: in the same example 490 of 500 are used, so
    // 5 are left above.
    EXPECT_NEAR(strips[0].m_y, (500 - used) / 2 + tm.tmAscent - tm.tmInternalLeading, 0.01);
    EXPECT_LT(end, Long.size()); // the text is longer than the strips hold
    TGPRectF b;
    out.GetBounds(&b);
    EXPECT_NEAR(b.X, 0, 0.01); // justified (scaled) lines span the width
    EXPECT_NEAR(b.X + b.Width, 1000, 0.01);

    // The same lines for another text.
    TGPGraphicsPath other;
    float lh2 = 1;
    e.GetEnvelopeText(&other, "kurz", false, true, false, QString(), lh2);
    ASSERT_EQ(e.Strips().size(), strips.size());
    EXPECT_FLOAT_EQ(e.Strips()[0].m_y, strips[0].m_y);
}

TEST(EnvelopeText, HoleCutsEachLineIntoTwoStrips)
{
    TGPGraphicsPath ring = RectPath(0, 0, 1000, 400);
    ring.AddRectangle(TGPRectF(400, 50, 200, 300)); // every line crosses the hole
    TGPEnvelopeText e(&ring, 2.5f);
    e.SetFont(texttest::Font(), true);
    TGPGraphicsPath out;
    float lh = 1;
    e.GetEnvelopeText(&out, Long, false, true, false, QString(), lh);
    const auto& strips = e.Strips();
    ASSERT_GE(strips.size(), 4u);
    // Strips run left to right within a line, so the first two belong to the same line.
    ASSERT_EQ(strips.size() % 2, 0u);
    EXPECT_NEAR(strips[0].m_x, 0, 0.01);
    EXPECT_NEAR(strips[0].m_len, 400, 0.01);
    EXPECT_NEAR(strips[1].m_x, 600, 0.01);
    EXPECT_NEAR(strips[1].m_len, 400, 0.01);
    // The text continues from the left strip into the right one: both hold ink.
    TGPRectF b;
    out.GetBounds(&b);
    // Left strips end at 400, so ink beyond 900 must come from a right one.
    EXPECT_GT(b.X + b.Width, 900);
}

TEST(EnvelopeText, ShortEnvelopesAndFillMode)
{
    const TGPGraphicsPath flat = RectPath(0, 0, 1000, 40); // below one ascent
    TGPEnvelopeText e(&flat, 2.5f);
    e.SetFont(texttest::Font(), true);
    TGPGraphicsPath out;
    float lh = 1;
    EXPECT_EQ(e.GetEnvelopeText(&out, "abc", false, false, false, QString(), lh), 0);
    EXPECT_TRUE(e.Strips().empty());
    EXPECT_EQ(out.GetPointCount(), 0);

    const TGPGraphicsPath box = RectPath(0, 0, 600, 400);
    TGPEnvelopeText f(&box, 2.5f);
    f.SetFont(texttest::Font(), true);
    TGPGraphicsPath filled;
    float lh0 = 0; // as older files store it
    f.GetEnvelopeText(&filled, "ab", true, false, true, " - ", lh0);
    EXPECT_GT(lh0, 0);
    TGPRectF b;
    filled.GetBounds(&b);
    // A single "ab" would fill only one line's height.
    EXPECT_GT(b.Height, 250); // every strip holds text
    EXPECT_GT(b.Width, 500);
}

// The compound shapes: each one's outline and part counts and text area from a table kept apart
// from the notation, the soundness of every outline and of the outlines together (closed, none
// crossing another or itself, each running against the one around it), points filled or left
// empty under the even-odd rule, the star disc worked through, and how the engine treats them.
#include "shapes/catalogue/compound/CompoundShapes.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/ShapeParts.h"

#include "common/StreamBytes.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace compound_catalogue {

// One row of expected values for a compound shape. Outlines, Lines and Beziers are totals over the
// whole shape, so 126 with 10 lines and 16 Béziers means a star of ten lines plus a rim of sixteen
// curves. Area is in the unit box of the shape, and a width of zero marks a shape that takes no
// text.
struct TFacts {
    int32_t Id;
    int32_t Outlines, Lines, Beziers;
    TGPRectF Area;
};

// The numbers are written by hand and not computed from the builders, so a slip in a builder
// cannot correct itself here. The rows also add up to the totals that the index test demands:
// their outline counts sum to 215, and the twenty rows with a positive width are the identifiers
// in its text list.
const TFacts Facts[] = {
    {126, 2, 10, 16, {0, 0, 0, 0}},
    {163, 4, 2, 34, {0, 0, 0, 0}},
    {164, 2, 2, 22, {0.16f, 0.01f, 0.68f, 0.36f}},
    {165, 2, 4, 23, {0.16f, 0.11f, 0.68f, 0.27f}},
    {169, 3, 17, 60, {0.17f, 0.49f, 0.62f, 0.22f}},
    {175, 3, 0, 21, {0, 0, 0, 0}},
    {187, 2, 0, 69, {0.1f, 0.13f, 0.8f, 0.57f}},
    {188, 2, 0, 69, {0.1f, 0.13f, 0.8f, 0.57f}},
    {195, 3, 30, 72, {0.18f, 0.26f, 0.69f, 0.21f}},
    {196, 4, 7, 24, {0.37f, 0.02f, 0.26f, 0.24f}},
    {338, 2, 0, 30, {0, 0, 0, 0}},
    {339, 2, 9, 24, {0.089f, 0.14f, 0.688f, 0.474f}},
    {340, 2, 6, 16, {0, 0, 0, 0}},
    {341, 2, 11, 16, {0, 0, 0, 0}},
    {342, 2, 7, 16, {0, 0.479f, 1.f, 0.521f}},
    {343, 2, 4, 27, {0.191f, 0.377f, 0.616f, 0.539f}},
    {344, 2, 0, 19, {0.232f, 0.363f, 0.538f, 0.637f}},
    {345, 2, 12, 27, {0.011f, 0.338f, 0.989f, 0.134f}},
    {346, 18, 44, 32, {0, 0, 0, 0}},
    {347, 2, 0, 26, {0.213f, 0.131f, 0.58f, 0.483f}},
    {348, 2, 0, 23, {0.202f, 0.316f, 0.596f, 0.684f}},
    {349, 3, 0, 24, {0.257f, 0.272f, 0.484f, 0.461f}},
    {350, 9, 18, 40, {0, 0, 0, 0}},
    {351, 3, 18, 0, {0, 0, 0, 0}},
    {352, 2, 1, 38, {0, 0, 0, 0}},
    {353, 2, 7, 24, {0, 0, 0, 0}},
    {354, 2, 18, 18, {0, 0, 0, 0}},
    {355, 8, 26, 20, {0.075f, 0.403f, 0.359f, 0.514f}},
    {356, 6, 12, 80, {0, 0, 0, 0}},
    {357, 2, 18, 8, {0, 0, 0, 0}},
    {358, 2, 34, 8, {0, 0, 0, 0}},
    {359, 5, 29, 12, {0, 0, 0, 0}},
    {360, 10, 8, 132, {0, 0, 0, 0}},
    {361, 6, 24, 48, {0, 0, 0, 0}},
    {362, 2, 10, 41, {0, 0, 0, 0}},
    {363, 2, 10, 41, {0, 0, 0, 0}},
    {364, 2, 10, 40, {0, 0, 0, 0}},
    {365, 2, 10, 40, {0, 0, 0, 0}},
    {366, 2, 4, 42, {0, 0, 0, 0}},
    {367, 2, 4, 42, {0, 0, 0, 0}},
    {368, 2, 4, 42, {0, 0, 0, 0}},
    {369, 2, 4, 42, {0, 0, 0, 0}},
    {370, 2, 9, 40, {0, 0, 0, 0}},
    {371, 2, 9, 40, {0, 0, 0, 0}},
    {372, 2, 9, 40, {0, 0, 0, 0}},
    {373, 2, 9, 40, {0, 0, 0, 0}},
    {374, 2, 4, 44, {0, 0, 0, 0}},
    {375, 2, 4, 44, {0, 0, 0, 0}},
    {376, 2, 4, 44, {0, 0, 0, 0}},
    {377, 2, 4, 44, {0, 0, 0, 0}},
    {378, 2, 6, 21, {0, 0, 0, 0}},
    {379, 5, 61, 13, {0.17f, 0.18f, 0.64f, 0.334f}},
    {380, 5, 1, 31, {0.17f, 0.18f, 0.64f, 0.334f}},
    {381, 2, 8, 13, {0.17f, 0.18f, 0.64f, 0.334f}},
    {412, 7, 28, 0, {0, 0, 0, 0}},
    {413, 6, 1, 90, {0, 0, 0, 0}},
    {414, 9, 0, 76, {0, 0, 0, 0}},
    {416, 3, 6, 105, {0, 0, 0, 0}},
    {419, 2, 2, 38, {0, 0, 0, 0}},
    {428, 17, 4, 194, {0, 0, 1.f, 1.f}},
};

// Copies the whole table without leaving a row out. The tests loop over the returned vector
// directly, which is sound because a range-for keeps the temporary alive until the loop ends.
std::vector<TFacts> Built() { return {std::begin(Facts), std::end(Facts)}; }

// The outline flattened finely into a closed polygon.
std::vector<TGPPointF> Flat(const TGPExtPolygon& O)
{
    // The unit outline is blown up to a box of 1000 by 1000 before flattening, so the flatness of
    // 0.05 is 0.00005 of the shape's size. Every area and distance computed from the result is
    // therefore in thousandths of the box: a full unit square has an area of 1000000.
    TGPGraphicsPath path;
    O.AddPath(&path, TGPRectF{0, 0, 1000, 1000});
    // Flattening replaces each curve by short straight edges, which is what lets the area, inside
    // and crossing helpers below work on plain point lists. The null matrix means that the points
    // are not transformed on the way.
    path.Flatten(nullptr, 0.05f);
    std::vector<TGPPointF> p(size_t(path.GetPointCount()));
    EXPECT_EQ(path.GetPathPoints(p.data(), int32_t(p.size())), Ok);
    // Neighbouring points closer than 0.001, a millionth of the box, are merged. A zero-length
    // edge has no direction, so it would give the crossing test only zeros and would hide the real
    // neighbours of an edge from the rule that skips edges sharing a vertex.
    std::vector<TGPPointF> q;
    for (const auto& pt : p)
        if (q.empty() || std::hypot(pt.X - q.back().X, pt.Y - q.back().Y) > 1e-3)
            q.push_back(pt);
    // The helpers join the last point to the first by themselves, so a repeated start point at the
    // end has to go. A loop is needed because several points may lie that close to the start; the
    // size check leaves at least one point of an outline that has shrunk to a spot.
    while (q.size() > 1 && std::hypot(q.front().X - q.back().X, q.front().Y - q.back().Y) <= 1e-3)
        q.pop_back();
    return q;
}

// Sums the cross products of neighbouring points and halves the sum. For the square (0,0), (1,0),
// (1,1), (0,1) the terms are 0, 1, 1 and 0, so the result is 1, positive, and the run is clockwise
// with y pointing down. An empty list gives 0.
double SignedArea(const std::vector<TGPPointF>& P)
{
    double a = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const auto& p = P[i];
        // The modulo pairs the last point with the first, so the list must not repeat its start;
        // Flat has already removed such a repeat.
        const auto& q = P[(i + 1) % P.size()];
        a += double(p.X) * q.Y - double(q.X) * p.Y;
    }
    return a / 2; // positive: clockwise on screen (y down)
}

// Sends a ray from the point to the right and flips the answer at each edge it meets, so an odd
// number of hits means inside. For the unit square and (0.5, 0.5), the left edge meets the ray's
// height at x = 0 and does not count, the right edge at x = 1 does, and the answer is true.
bool Inside(const std::vector<TGPPointF>& P, const TGPPointF& Pt)
{
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is tested first. The
    // strict comparison on both ends counts a vertex at the ray's height for one side only, and it
    // also keeps horizontal edges out, so the division below never has a zero divisor. With an
    // empty list the loop does not run, whatever j wraps to.
    for (size_t i = 0, j = P.size() - 1; i < P.size(); j = i++)
        if ((P[i].Y > Pt.Y) != (P[j].Y > Pt.Y) &&
            Pt.X < (P[j].X - P[i].X) * (Pt.Y - P[i].Y) / (P[j].Y - P[i].Y) + P[i].X)
            in = !in;
    return in;
}

// Reports a proper crossing only: the ends of each segment must lie strictly on opposite sides of
// the other. Segments that merely touch, share an end or lie on one line give a zero and do not
// count. For (0,0)-(2,2) and (0,2)-(2,0) the four values are -4, 4, 4 and -4, so they cross.
bool SegmentsCross(const TGPPointF& A, const TGPPointF& B, const TGPPointF& C, const TGPPointF& D)
{
    // The sign tells on which side of the line through P and Q the point R lies, and zero means on
    // it. Widening the first operand of each difference makes the whole sum run in double, so
    // near-zero results keep a reliable sign.
    auto side = [](const TGPPointF& P, const TGPPointF& Q, const TGPPointF& R) {
        return (double(Q.X) - P.X) * (double(R.Y) - P.Y) - (double(Q.Y) - P.Y) * (double(R.X) - P.X);
    };
    const double d1 = side(C, D, A), d2 = side(C, D, B), d3 = side(A, B, C), d4 = side(A, B, D);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether any edge of A crosses an edge of B (for A == B, edges that do not share a vertex).
bool Cross(const std::vector<TGPPointF>& A, const std::vector<TGPPointF>& B, bool Same)
{
    // With Same set, the inner loop starts at i + 2. That leaves out the edge itself, the next
    // edge, which shares a vertex with it, and the pairs already tried from the other side. With
    // four edges only the pairs 0 and 2, and 1 and 3, remain.
    const size_t n = A.size(), m = B.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = Same ? i + 2 : 0; j < m; ++j) {
            // The first and the last edge meet at point 0, so they are neighbours too, although
            // their indices are far apart.
            if (Same && i == 0 && j == n - 1)
                continue;
            if (SegmentsCross(A[i], A[(i + 1) % n], B[j], B[(j + 1) % m]))
                return true;
        }
    return false;
}

// Whether every point of the path is finite and it holds at least one point.
bool FinitePath(const TGPGraphicsPath& Path)
{
    // An empty path counts as a failure, so a contour that vanished is not taken for a sound one.
    // The emptiness test comes first and spares the call that would otherwise ask for points with
    // a count of zero.
    std::vector<TGPPointF> p(size_t(Path.GetPointCount()));
    if (p.empty() || Path.GetPathPoints(p.data(), int32_t(p.size())) != Ok)
        return false;
    return std::all_of(p.begin(), p.end(), [](const TGPPointF& q) { return std::isfinite(q.X) && std::isfinite(q.Y); });
}

TEST(CompoundCatalogue, EachShapeHasItsCountsAndTextArea)
{
    EXPECT_TRUE(CompoundBuildersRegistered());
    for (const auto& f : Built()) {
        SCOPED_TRACE(f.Id);
        // The shape is built from its identifier alone, so all that is checked below comes from
        // the registered notation and not from stored data.
        TGPExtPolygons shape(f.Id);
        EXPECT_EQ(shape.ClipForm(), f.Id);
        // A wrong number of outlines ends the whole test and not just this row, so the rows after
        // it go unchecked until the count is right.
        ASSERT_EQ(shape.Count(), f.Outlines);
        // Both counters run over all outlines of the shape, in step with the totals in the table.
        // The conditional below picks which of the two variables is incremented.
        int32_t lines = 0, beziers = 0;
        for (int32_t i = 0; i < shape.Count(); ++i)
            for (const auto& p : shape.Polygon(i)->Parts()) {
                // Three-point Béziers are not allowed in the compound shapes. Without this check
                // such a part would slip into the Bézier count below, because everything that is
                // not a line is counted there.
                ASSERT_TRUE(p->PartType() == pptLine || p->PartType() == pptBezier4);
                (p->PartType() == pptLine ? lines : beziers)++;
            }
        EXPECT_EQ(lines, f.Lines);
        EXPECT_EQ(beziers, f.Beziers);
        // The text area belongs to the first outline; the shape's own text rectangle has to repeat
        // it, and the loop further down demands that later outlines have a zero width. A builder
        // that puts the area on another outline fails on both sides.
        const TGPRectF r = shape.Polygon(0)->InnerRect();
        EXPECT_NEAR(r.X, f.Area.X, 1e-6);
        EXPECT_NEAR(r.Y, f.Area.Y, 1e-6);
        EXPECT_NEAR(r.Width, f.Area.Width, 1e-6);
        EXPECT_NEAR(r.Height, f.Area.Height, 1e-6);
        EXPECT_EQ(shape.TextAllowed(), f.Area.Width > 0);
        EXPECT_NEAR(shape.TextRect().X, f.Area.X, 1e-6);
        EXPECT_NEAR(shape.TextRect().Width, f.Area.Width, 1e-6);
        for (int32_t i = 1; i < shape.Count(); ++i)
            EXPECT_EQ(shape.Polygon(i)->InnerRect().Width, 0);
        // Building leaves the last outline as the current one, which code that works on the
        // current outline right after construction will meet.
        EXPECT_EQ(shape.Current(), shape.Polygon(shape.Count() - 1));
        EXPECT_EQ(shape.HitAnchor(), 255);
        EXPECT_FALSE(shape.CanDeform());
    }
}

TEST(CompoundCatalogue, TheIndexHoldsEverySixtyWithTheirTotals)
{
    int32_t builders = 0, outlines = 0, lines = 0, beziers = 0, parts = 0;
    std::vector<int32_t> text;
    for (int32_t id = 0; id < ShapeFormCount; ++id) {
        // The builder index and the predicate have to agree for every identifier from 0 up to the
        // count, in both directions: a compound form without a builder fails just like a builder
        // for a form that is not compound. The assertion stops at the first disagreement and names
        // the identifier.
        ASSERT_EQ(CompoundBuilder(id) != nullptr, IsCompoundShapeForm(id)) << id;
        if (!CompoundBuilder(id))
            continue;
        ++builders;
        const TGPExtPolygons shape(id);
        outlines += shape.Count();
        // The totals catch what the table alone cannot: a builder for an extra identifier that has
        // no row would pass the row-by-row test but would raise these sums.
        for (int32_t i = 0; i < shape.Count(); ++i)
            for (const auto& p : shape.Polygon(i)->Parts())
                ++(p->PartType() == pptLine ? lines : beziers);
        // Identifiers are visited in rising order, so the collected list can be compared with a
        // sorted literal element by element.
        if (shape.TextAllowed())
            text.push_back(id);
    }
    parts = lines + beziers;
    EXPECT_EQ(builders, 60);
    EXPECT_EQ(outlines, 215);
    EXPECT_EQ(lines, 603);
    EXPECT_EQ(beziers, 2365);
    EXPECT_EQ(parts, 2968);
    EXPECT_EQ(text, (std::vector<int32_t>{164, 165, 169, 187, 188, 195, 196, 339, 342, 343, 344, 345, 347, 348, 349, 355,
                                          379, 380, 381, 428}));
    // The seal's medallion: 124 parts, doubling back by 0.001 in the middle of its bottom.
    const TGPExtPolygons seal(esfForm21);
    // Must hold before parts 25 and 26 are read. In the kinds table this outline is B25L2B60L2B35,
    // which adds up to 124 and makes these two parts, counted from 0, the first pair of lines.
    ASSERT_EQ(seal.Polygon(0)->PartCount(), 124);
    EXPECT_EQ(seal.Polygon(0)->InnerRect().Width, 1.f);
    EXPECT_EQ(seal.Polygon(0)->InnerRect().Height, 1.f);
    EXPECT_TRUE(seal.Polygon(0)->Part(25)->Ps() == (TGPPointF{0.501f, 0.871f}));
    EXPECT_TRUE(seal.Polygon(0)->Part(26)->Pe() == (TGPPointF{0.494f, 0.871f}));
}

// The part kinds of an outline in runs ("B8L1B4": eight Béziers, a line, four Béziers) and its
// direction on screen (1 clockwise, -1 counter-clockwise, 0 not checked), outlines counted from 1.
struct TOutlineKinds {
    int32_t Outline;
    const char* Kinds;
    int32_t Direction;
};

// The kinds test looks only at the outlines listed here. One left out of the list is not noticed
// there, though the count of outlines is still held by the facts table.
struct TShapeKinds {
    int32_t Id;
    std::vector<TOutlineKinds> Outlines;
};

// Builds the run-length text by comparing each part's kind with the one before it and writing a
// run when the kind changes. For eight Béziers and a line, the change at index 8 writes B8, and
// the end of the outline writes L1. An outline without parts gives an empty string.
std::string KindRuns(const TGPExtPolygon& O)
{
    std::string runs;
    char last = 0;
    int32_t n = 0;
    // The loop goes one step past the last part on purpose. The kind 0 of that extra step differs
    // from any real kind, so it flushes the final run, which would otherwise be missing.
    for (int32_t i = 0; i <= O.PartCount(); ++i) {
        // The test for the end has to come first, since there is no part at that index to ask for.
        // Kinds are read from the object's class and not from PartType, and anything but a line or
        // a four-point Bézier becomes a question mark, which no expected string contains.
        const char k = i == O.PartCount()                                            ? 0
                       : dynamic_cast<const TGPPolyLinePart*>(O.Part(i))             ? 'L'
                       : dynamic_cast<const TGPPolyBezier4Part*>(O.Part(i)) != nullptr ? 'B'
                                                                                     : '?';
        // The check on n keeps the first part from writing an empty run, because at that moment
        // last is still 0 and differs from the part's kind.
        if (k != last && n > 0) {
            runs += last + std::to_string(n);
            n = 0;
        }
        last = k;
        ++n;
    }
    return runs;
}

TEST(CompoundCatalogue, OutlinesHaveTheirPartKindsInOrderAndTheirDirections)
{
    // The strings fix the order of the parts, which the counts cannot do. They must still agree
    // with the counts: L10 and B16 for 126 match its ten lines and sixteen Béziers. When the
    // notation of a shape changes, both tables have to change together.
    const TShapeKinds shapes[] = {
    {126, {{1, "L10", -1}, {2, "B16", 1}}},
    {163, {{1, "B12", 1}, {2, "B8", -1}, {3, "B8", -1}, {4, "B4L1B2L1", -1}}},
    {164, {{1, "B8L1B4L1B2", 1}, {2, "B8", 1}}},
    {165, {{1, "B1L1B10L1B4L2", 1}, {2, "B8", 1}}},
    {169, {{1, "L1B18L4B1L7B14", 1}, {2, "B5L2", -1}, {3, "L2B22L1", 1}}},
    {175, {{1, "B10", 1}, {2, "B6", -1}, {3, "B5", -1}}},
    {187, {{1, "B8", 1}, {2, "B61", 1}}},
    {188, {{1, "B61", 1}, {2, "B8", 1}}},
    {195, {{1, "L6B2L1", -1}, {2, "L8B2", -1}, {3, "B4L1B16L10B2L1B12L1B8L1B8L1B18", 1}}},
    {196, {{1, "L2B2L1B2", 1}, {2, "L1B2L1B2", 1}, {3, "B8", 1}, {4, "L1B4L1B4", 1}}},
    {338, {{1, "B22", 1}, {2, "B8", -1}}},
    {339, {{1, "B2L2B4L1B4L2B1L1B4L1B1", 1}, {2, "L1B4L1B4", -1}}},
    {340, {{1, "L2B8L4", 1}, {2, "B8", -1}}},
    {341, {{1, "B2L11B6", 1}, {2, "B8", -1}}},
    {342, {{1, "B2L1B2L1B1L1B7L1", 1}, {2, "B4L3", -1}}},
    {343, {{1, "L1B5L2B14L1", 1}, {2, "B8", -1}}},
    {344, {{1, "B5", 1}, {2, "B14", 1}}},
    {345, {{1, "B7L6B10L5B2L1", 1}, {2, "B8", -1}}},
    {346, {{1, "B8", 1},       {2, "B1L2", -1},   {3, "B1L3", -1},   {4, "B1L3", -1},   {5, "B1L3", -1},
           {6, "L3B1", -1},    {7, "L1B1L2", -1}, {8, "L3B1", -1},   {9, "L1B1L1", -1}, {10, "L1B1L2", -1},
           {11, "L3B1", -1},   {12, "L1B1L1", -1}, {13, "L3B1", -1}, {14, "L2B1L1", -1}, {15, "L2B1", -1},
           {16, "L2B1L1", -1}, {17, "L2B1L1", -1}, {18, "B8", -1}}},
    {347, {{1, "B12", 1}, {2, "B14", -1}}},
    {348, {{1, "B5", 1}, {2, "B18", 1}}},
    {349, {{1, "B8", 1}, {2, "B8", -1}, {3, "B8", -1}}},
    {350, {{1, "B22", 1}, {2, "B1L1B1L1B1L1", -1}, {3, "L1B1L1B1", -1}, {4, "L1B1L1B1", -1}, {5, "L1B1L1B1", -1},
           {6, "L1B1L1B1L1B1", -1}, {7, "B1L1B1L1", -1}, {8, "B1L1B1L1", -1}, {9, "B1L1B1L1", -1}}},
    {351, {{1, "L12", 1}, {2, "L3", -1}, {3, "L3", -1}}},
    {352, {{1, "B5", 1}, {2, "B25L1B8", 1}}},
    {353, {{1, "B2L1B4L5B4L1B6", 1}, {2, "B8", -1}}},
    {354, {{1, "L2B2L4B1L5B6L5B1L2", 1}, {2, "B8", -1}}},
    {355, {{1, "L1B6L1B1L1B3L1B7L1B3", 1}, {2, "L3", 1}, {3, "L3", 1}, {4, "L3", 1}, {5, "L3", 1}, {6, "L3", 1},
           {7, "L3", 1}, {8, "L3", 1}}},
    {356, {{1, "L1B3L3B8L2", 1}, {2, "L2B3L3B6L1", 1}, {3, "B41", 1}, {4, "B5", -1}, {5, "B5", -1}, {6, "B9", -1}}},
    {357, {{1, "L18", 1}, {2, "B8", -1}}},
    {358, {{1, "L34", 1}, {2, "B8", -1}}},
    {359, {{1, "B1L2B1L2", -1}, {2, "L3B1L3B1L3B1L3B1", 1}, {3, "L1B1L2B1L1", -1}, {4, "B1L2B1L2", -1}, {5, "B1L2B1L3", -1}}},
    {360, {{1, "B44", 1}, {2, "B10L1", -1}, {3, "B10L1", -1}, {4, "B10L1", -1}, {5, "B10L1", -1}, {6, "B8", -1},
           {7, "L1B10", -1}, {8, "L1B10", -1}, {9, "L1B10", -1}, {10, "L1B10", -1}}},
    {361, {{1, "L1B6L3B6L3B6L3B6L2", 1}, {2, "L1B6L1", -1}, {3, "L1B6L1", -1}, {4, "L1B6L1", -1}, {5, "L1B6L1", -1},
           {6, "L4", -1}}},
    {362, {{1, "L1B1L1B7L1B6L1B6L2B11L1B6L1", 1}, {2, "B2L1B2L1", -1}}},
    {363, {{1, "B6L1B11L2B6L1B6L1B7L1B1L2", 1}, {2, "B2L1B2L1", -1}}},
    {364, {{1, "L1B1L1B7L1B6L1B5L2B11L1B6L1", 1}, {2, "B2L1B2L1", -1}}},
    {365, {{1, "B6L1B11L2B5L1B6L1B7L1B1L2", 1}, {2, "B2L1B2L1", -1}}},
    {366, {{1, "L1B12L1B9L1B8L1B7", 1}, {2, "B6", -1}}},
    {367, {{1, "B7L1B8L1B9L1B12L1", 1}, {2, "B6", -1}}},
    {368, {{1, "L1B12L1B9L1B8L1B7", 1}, {2, "B6", -1}}},
    {369, {{1, "B7L1B8L1B9L1B12L1", 1}, {2, "B6", -1}}},
    {370, {{1, "L1B2L1B6L1B6L1B5L2B11L1B7L1", 1}, {2, "B1L1B2", -1}}},
    {371, {{1, "B7L1B11L2B5L1B6L1B6L1B2L2", 1}, {2, "B2L1B1", -1}}},
    {372, {{1, "L1B2L1B6L1B6L1B5L2B11L1B7L1", 1}, {2, "B1L1B2", -1}}},
    {373, {{1, "B7L1B11L2B5L1B6L1B6L1B2L2", 1}, {2, "B2L1B1", -1}}},
    {374, {{1, "L1B13L1B9L1B9L1B7", 1}, {2, "B6", -1}}},
    {375, {{1, "B7L1B9L1B9L1B13L1", 1}, {2, "B6", -1}}},
    {376, {{1, "L1B13L1B9L1B9L1B7", 1}, {2, "B6", -1}}},
    {377, {{1, "B7L1B9L1B9L1B13L1", 1}, {2, "B6", -1}}},
    {378, {{1, "B2L3B7L3B4", 1}, {2, "B8", 1}}},
    {379, {{1, "L1B13", 1}, {2, "L15", 1}, {3, "L15", 1}, {4, "L15", 1}, {5, "L15", 1}}},
    {380, {{1, "L1B13", 1}, {2, "B4", 1}, {3, "B5", 1}, {4, "B4", 1}, {5, "B5", 1}}},
    {381, {{1, "L1B13", 1}, {2, "L7", 1}}},
    {412, {{1, "L4", 1}, {2, "L4", 1}, {3, "L4", 1}, {4, "L4", 1}, {5, "L4", 1}, {6, "L4", 1}, {7, "L4", 1}}},
    {413, {{1, "B15", 1}, {2, "B13", 1}, {3, "B13", 1}, {4, "B15", 1}, {5, "L1B13", 1}, {6, "B21", 1}}},
    {414, {{1, "B11", 1}, {2, "B8", 1}, {3, "B9", 1}, {4, "B8", 1}, {5, "B8", 1}, {6, "B8", 1}, {7, "B8", 1},
           {8, "B8", 1}, {9, "B8", 1}}},
    {416, {{1, "B24L1B10", 1}, {2, "B12L1B5L1B19", -1}, {3, "B10L1B8L1B5L1B12", 1}}},
    {419, {{1, "B32", 1}, {2, "B4L1B2L1", -1}}},
    {428, {{1, "B25L2B60L2B35", 1}, {2, "B4", 1}, {3, "B4", 1}, {4, "B4", 1}, {5, "B7", 1}, {6, "B6", 1}, {7, "B4", 1},
           {8, "B4", 1}, {9, "B4", 1}, {10, "B4", 1}, {11, "B4", 1}, {12, "B4", 1}, {13, "B7", 1}, {14, "B6", 1},
           {15, "B4", 1}, {16, "B4", 1}, {17, "B4", 1}}},
    };
    for (const auto& s : shapes) {
        const TGPExtPolygons shape(s.Id);
        for (const auto& o : s.Outlines) {
            SCOPED_TRACE(testing::Message() << s.Id << " outline " << o.Outline);
            // Guards the index in the next line: outlines are numbered from 1 in the table and
            // from 0 in the shape.
            ASSERT_LE(o.Outline, shape.Count());
            const TGPExtPolygon& outline = *shape.Polygon(o.Outline - 1);
            EXPECT_EQ(KindRuns(outline), o.Kinds);
            if (o.Direction != 0) {
                // The sign of the flattened area gives the direction. An area of exactly zero
                // would count as counter-clockwise, so a collapsed outline fails where clockwise
                // is expected.
                EXPECT_EQ(SignedArea(Flat(outline)) > 0 ? 1 : -1, o.Direction);
            }
        }
    }
}

TEST(CompoundCatalogue, InnerContoursGoOutlineByOutlineButForTheLaterSix)
{
    const TGPRectF box{0, 0, 300, 200};
    // Three identifiers below 400 and the six from 412 on stand for the two ways in which an inner
    // contour is made. The box is not square, so a mix-up of width and height would show as well.
    for (const int32_t id : {126, 346, 380, 412, 413, 414, 416, 419, 428}) {
        SCOPED_TRACE(id);
        const TGPExtPolygons shape(id);
        TGPGraphicsPath path, inner, byOutline;
        shape.GetPath(&path, box);
        shape.GetInnerPath(&path, &inner, box, 3);
        // Rebuilds the contour by hand for comparison: each outline is asked for its own inner
        // contour with the same box and distance, and the gathered path is then passed through
        // Outline once.
        for (int32_t i = 0; i < shape.Count(); ++i)
            shape.Polygon(i)->GetInnerPath(&byOutline, box, 3);
        byOutline.Outline(nullptr, 0.25f);
        // The comparison is exact, points and point types alike, so it proves that the same steps
        // were taken and not merely that a similar picture came out.
        const bool same = inner.Points() == byOutline.Points() && inner.Types() == byOutline.Types();
        // The expectation works both ways. The six later shapes must differ from the
        // outline-by-outline result, so the test also fails if they are switched to that way of
        // working.
        EXPECT_EQ(same, id < 400);
        EXPECT_TRUE(FinitePath(inner));
    }
}

TEST(CompoundCatalogue, OutlinesAreClosedApartAndRunAgainstTheOneAroundThem)
{
    for (const auto& f : Built()) {
        SCOPED_TRACE(f.Id);
        TGPExtPolygons shape(f.Id);
        // Filled in outline order, so an index into this list is also the index of the outline in
        // the shape. The nesting check below relies on that when it fetches the enclosing outline.
        std::vector<std::vector<TGPPointF>> flat;
        for (int32_t i = 0; i < shape.Count(); ++i) {
            const TGPExtPolygon& o = *shape.Polygon(i);
            for (int32_t k = 0; k < o.PartCount(); ++k) {
                const auto* p = o.Part(k);
                // The modulo leads from the last part back to the first, so the same check also
                // closes the outline. Coordinates are compared without tolerance: the notation has
                // to give the shared point identically on both sides.
                const auto* next = o.Part((k + 1) % o.PartCount());
                EXPECT_EQ(p->Pe().X, next->Ps().X) << "outline " << i + 1 << " part " << k + 1;
                EXPECT_EQ(p->Pe().Y, next->Ps().Y) << "outline " << i + 1 << " part " << k + 1;
                // Only the end points have to lie in the unit box. Control points are not checked,
                // as they may stick out of it without the curve doing so.
                for (const auto& pt : {p->Ps(), p->Pe()}) {
                    EXPECT_TRUE(pt.X >= 0 && pt.X <= 1 && pt.Y >= 0 && pt.Y <= 1);
                }
            }
            flat.push_back(Flat(o));
            EXPECT_FALSE(Cross(flat.back(), flat.back(), true)) << "outline " << i + 1 << " crosses itself";
        }
        for (size_t i = 0; i < flat.size(); ++i) {
            // The nesting depth of an outline is the number of outlines around it; the depth's
            // parity sets the direction, which alternates from the outermost ones.
            int32_t depth = 0;
            const TGPExtPolygon* around = nullptr;
            // A start value far above any area in a box of 1000 by 1000, so the first enclosing
            // outline found always replaces it.
            double aroundArea = 1e300;
            for (size_t j = 0; j < flat.size(); ++j) {
                if (i == j)
                    continue;
                EXPECT_FALSE(Cross(flat[i], flat[j], false)) << "outlines " << i + 1 << " and " << j + 1;
                // One point of the outline is enough to decide, because outlines that do not cross
                // lie wholly inside or wholly outside each other. If the crossing check above
                // fails, the depth and the direction reported for that pair mean little.
                if (Inside(flat[j], flat[i][0])) {
                    ++depth;
                    // Of all outlines around this one, the smallest is the one directly around it.
                    // With nested areas of 9, 4 and 1, the innermost finds both 9 and 4 around it
                    // and keeps 4.
                    if (std::abs(SignedArea(flat[j])) < aroundArea) {
                        aroundArea = std::abs(SignedArea(flat[j]));
                        around = shape.Polygon(int32_t(j));
                    }
                }
            }
            // An outermost outline has nothing around it, so its direction is left open here; the
            // kinds table fixes it. The others must have an area of opposite sign to their direct
            // neighbour outside, which makes the product negative. The depth serves the message
            // only.
            if (around) {
                const auto aroundFlat = Flat(*around);
                EXPECT_LT(SignedArea(flat[i]) * SignedArea(aroundFlat), 0) << "outline " << i + 1 << " depth " << depth;
            }
        }
    }
}

// X and Y are fractions of the shape's box, and Filled is what the finished path has to answer at
// that spot.
struct TProbe {
    int32_t Id;
    float X, Y;
    bool Filled;
};

TEST(CompoundCatalogue, PointsFillUnderTheEvenOddRule)
{
    // Under the even-odd rule a point inside two outlines is empty. The middle of 126 shows it: it
    // lies within the rim and within the star, so it is expected unfilled, while (0.15, 0.2) lies
    // in the rim alone and is filled.
    const TProbe probes[] = {
        {126, 0.5f, 0.5f, false},
        {126, 0.15f, 0.2f, true},
        {164, 0.5f, 0.2f, true},
        {164, 0.5f, 0.8f, true},
        {164, 0.5f, 0.59f, false},
        {165, 0.3f, 0.2f, true},
        {165, 0.75f, 0.2f, true},
        {165, 0.5f, 0.8f, true},
        {165, 0.5f, 0.05f, false},
        {169, 0.95f, 0.1f, true},
        {169, 0.3f, 0.6f, true},
        {169, 0.55f, 0.1f, false},
        {169, 0.5f, 0.3f, false},
        {175, 0.3f, 0.55f, false},
        {175, 0.72f, 0.57f, false},
        {175, 0.5f, 0.5f, true},
        {175, 0.5f, 0.95f, true},
        // The tree: its openings, beside the trunk, crown, trunk, ground, and its text corner.
        {195, 0.37f, 0.62f, false},
        {195, 0.65f, 0.56f, false},
        {195, 0.3f, 0.85f, false},
        {195, 0.5f, 0.3f, true},
        {195, 0.5f, 0.85f, true},
        {195, 0.2f, 0.99f, true},
        {195, 0.18f, 0.26f, false},
        // The radiation sign: disc, blades, the gaps, and the four corners of its text area.
        {196, 0.5f, 0.538f, true},
        {196, 0.2f, 0.7f, true},
        {196, 0.8f, 0.7f, true},
        {196, 0.5f, 0.15f, true},
        {196, 0.5f, 0.42f, false},
        {196, 0.5f, 0.8f, false},
        {196, 0.37f, 0.02f, true},
        {196, 0.63f, 0.02f, true},
        {196, 0.37f, 0.26f, true},
        {196, 0.63f, 0.26f, true},
        // The smiley: the eye centres, the mouth, and the face around them.
        {163, 0.308f, 0.3965f, false},
        {163, 0.6915f, 0.3965f, false},
        {163, 0.5f, 0.78f, false},
        {163, 0.5f, 0.5f, true},
        {163, 0.5f, 0.7f, true},
        {163, 0.5f, 0.9f, true},
        // The flowers.
        {338, 0.5f, 0.5f, false},
        {338, 0.5f, 0.95f, false},
        {338, 0.5f, 0.1f, true},
        {338, 0.3f, 0.5f, true},
        {414, 0.5f, 0.5f, true},
        {414, 0.28f, 0.2f, true},
        {414, 0.87f, 0.56f, true},
        {414, 0.5f, 0.3f, false},
        {414, 0.7f, 0.5f, false},
        {414, 0.35f, 0.3f, false},
        {416, 0.993f, 0.53f, true},
        {416, 0.8f, 0.53f, true},
        {416, 0.5f, 0.5f, true},
        {416, 0.96f, 0.53f, false},
        {416, 0.6f, 0.06f, false},
        // Globe, gender signs, lock, bell, pear, horn and Saturn.
        {339, 0.5f, 0.4f, true},
        {339, 0.97f, 0.4f, true},
        {339, 0.455f, 0.9f, true},
        {339, 0.88f, 0.5f, false},
        {340, 0.07f, 0.617f, true},
        {340, 0.9f, 0.1f, true},
        {341, 0.5f, 0.334f, false},
        {341, 0.5f, 0.82f, true},
        {341, 0.3f, 0.82f, true},
        {342, 0.5f, 0.3f, false},
        {342, 0.05f, 0.3f, false},
        {342, 0.17f, 0.3f, true},
        {342, 0.5f, 0.7f, true},
        {343, 0.5f, 0.142f, false},
        {343, 0.5f, 0.06f, true},
        {343, 0.5f, 0.95f, true},
        {344, 0.7f, 0.1f, true},
        {344, 0.5f, 0.7f, true},
        {344, 0.5f, 0.25f, false},
        {345, 0.615f, 0.668f, false},
        {345, 0.615f, 0.93f, true},
        {345, 0.2f, 0.408f, true},
        {345, 0.7f, 0.408f, true},
        {347, 0.5f, 0.72f, false},
        {347, 0.07f, 0.5f, false},
        {347, 0.5f, 0.4f, true},
        {347, 0.5f, 0.9f, true},
        {347, 0.02f, 0.5f, true},
        // Pirate sign, suns, Celtic cross, ship's wheel and the looped square.
        {356, 0.356f, 0.3f, false},
        {356, 0.65f, 0.3f, false},
        {356, 0.5f, 0.39f, false},
        {356, 0.5f, 0.52f, false},
        {356, 0.5f, 0.2f, true},
        {356, 0.5f, 0.45f, true},
        {356, 0.5f, 0.575f, true},
        {356, 0.5f, 0.77f, true},
        {357, 0.5f, 0.25f, false},
        {357, 0.5f, 0.84f, true},
        {358, 0.5f, 0.5f, false},
        {358, 0.95f, 0.5f, true},
        {358, 0.5f, 0.12f, true},
        {358, 0.5f, 0.88f, true},
        {359, 0.5f, 0.38f, true},
        {359, 0.05f, 0.38f, true},
        {359, 0.5f, 0.05f, true},
        {359, 0.5f, 0.9f, true},
        {359, 0.65f, 0.48f, false},
        {359, 0.35f, 0.48f, false},
        {359, 0.35f, 0.29f, false},
        {359, 0.65f, 0.29f, false},
        {359, 0.2f, 0.2f, false},
        {360, 0.5f, 0.5f, false},
        {360, 0.3f, 0.38f, false},
        {360, 0.05f, 0.05f, false},
        {360, 0.5f, 0.59f, true},
        {360, 0.5f, 0.4f, true},
        {360, 0.5f, 0.15f, true},
        {360, 0.15f, 0.5f, true},
        {360, 0.5f, 0.95f, true},
        {361, 0.5f, 0.5f, false},
        {361, 0.2f, 0.2f, false},
        {361, 0.8f, 0.2f, false},
        {361, 0.2f, 0.8f, false},
        {361, 0.8f, 0.8f, false},
        {361, 0.35f, 0.5f, true},
        {361, 0.5f, 0.35f, true},
        {361, 0.5f, 0.1f, false},
        {361, 0.5f, 0.9f, false},
        {351, 0.5f, 0.5f, true},
        {351, 0.7f, 0.5f, false},
        {351, 0.1f, 0.5f, true},
        {340, 0.383f, 0.6165f, false},
        {340, 0.383f, 0.3f, true},
        {357, 0.5f, 0.516f, false},
        {357, 0.5f, 0.05f, true},
        {412, 0.327f, 0.23f, true},
        {412, 0.4985f, 0.23f, false},
        // The thought bubbles: the small bubble, the large one, between them.
        {187, 0.924f, 0.937f, true},
        {187, 0.5f, 0.4f, true},
        {187, 0.95f, 0.8f, false},
        {188, 0.076f, 0.937f, true},
        {188, 0.5f, 0.4f, true},
        {188, 0.05f, 0.8f, false},
        // The wheel: hub and axle hole, a gap between spokes, a spoke, the rim.
        {346, 0.5f, 0.5f, false},
        {346, 0.757f, 0.328f, false},
        {346, 0.5f, 0.43f, true},
        {346, 0.7f, 0.5f, true},
        {346, 0.5f, 0.03f, true},
        // The clouds: the body, below the base between the flakes, drops and bolt, and in them.
        {379, 0.5f, 0.3f, true},
        {379, 0.5f, 0.6f, false},
        {380, 0.5f, 0.3f, true},
        {380, 0.6f, 0.75f, true},
        {380, 0.5f, 0.6f, false},
        {381, 0.5f, 0.3f, true},
        {381, 0.48f, 0.6f, true},
        {381, 0.7f, 0.8f, false},
        // The flourishes: their openings, outside the figure, and the strokes at the sides.
        {362, 0.7f, 0.35f, false},
        {362, 0.5f, 0.5f, false},
        {362, 0.05f, 0.475f, true},
        {362, 0.95f, 0.03f, true},
        {363, 0.3f, 0.35f, false},
        {364, 0.3f, 0.65f, false},
        {365, 0.7f, 0.65f, false},
        {366, 0.87f, 0.58f, false},
        {366, 0.5f, 0.5f, false},
        {366, 0.05f, 0.712f, true},
        {367, 0.13f, 0.58f, false},
        {368, 0.13f, 0.42f, false},
        {369, 0.87f, 0.42f, false},
        {370, 0.72f, 0.25f, false},
        {370, 0.25f, 0.45f, false},
        {370, 0.5f, 0.5f, false},
        {370, 0.05f, 0.46f, true},
        {370, 0.95f, 0.03f, true},
        {371, 0.28f, 0.25f, false},
        {372, 0.28f, 0.75f, false},
        {373, 0.72f, 0.75f, false},
        {374, 0.88f, 0.58f, false},
        {374, 0.25f, 0.7f, false},
        {374, 0.5f, 0.5f, false},
        {374, 0.05f, 0.75f, true},
        {374, 0.9f, 0.45f, true},
        {375, 0.12f, 0.58f, false},
        {376, 0.12f, 0.42f, false},
        {377, 0.88f, 0.42f, false},
        // The horseshoe: inside the bow, a nail hole in each arm, the bottom of the shoe.
        {350, 0.5f, 0.5f, false},
        {350, 0.905f, 0.46f, false},
        {350, 0.095f, 0.46f, false},
        {350, 0.5f, 0.92f, true},
        // The daisy: its hole, near a tip and near the notches.
        {419, 0.5f, 0.5f, false},
        {419, 0.45f, 0.45f, false},
        {419, 0.537f, 0.05f, true},
        {419, 0.58f, 0.3f, true},
        {419, 0.62f, 0.15f, false}, // between the petals of the tips (0.537, 0) and (0.734, 0.056)
        // The drop star's middle and a head; the seal's medallion, a diamond, and between the diamonds.
        {413, 0.5f, 0.5f, false},
        {413, 0.47f, 0.06f, true},
        {428, 0.5f, 0.5f, true},
        {428, 0.428f, 0.94f, true},
        {428, 0.5f, 0.03f, false},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.Id << " at " << p.X << ", " << p.Y);
        TGPExtPolygons shape(p.Id);
        TGPGraphicsPath path;
        // The box of 100 by 100 and the factor of 100 in the next line have to stay equal, or the
        // probes would hit other places. The probe (0.37, 0.62) is tested at (37, 62). All
        // outlines go into a single path, since the rule only shows when they are filled together.
        shape.GetPath(&path, TGPRectF{0, 0, 100, 100});
        EXPECT_EQ(path.IsVisible(p.X * 100, p.Y * 100), p.Filled);
    }
}

TEST(CompoundCatalogue, StarDiscWorkedThrough)
{
    TGPExtPolygons shape(esfSternSymbol1);
    // Without two outlines the references below would have nothing to refer to, so the test stops
    // here if the count is wrong.
    ASSERT_EQ(shape.Count(), 2);
    const TGPExtPolygon& star = *shape.Polygon(0);
    const TGPExtPolygon& rim = *shape.Polygon(1);
    EXPECT_EQ(star.PartCount(), 10);
    EXPECT_EQ(rim.PartCount(), 16);
    EXPECT_LT(SignedArea(Flat(star)), 0); // counter-clockwise
    EXPECT_GT(SignedArea(Flat(rim)), 0);  // clockwise
    // The cast is unchecked and relies on the rim being made of four-point Béziers only, as its
    // entry B16 in the kinds table states.
    const auto* arc = static_cast<const TGPPolyBezier4Part*>(rim.Part(0));
    EXPECT_EQ(arc->Ps().X, 0.f);
    EXPECT_EQ(arc->Ps().Y, 0.5f);
    EXPECT_EQ(arc->SP1().Y, 0.432f);
    EXPECT_EQ(arc->SP2().X, 0.012f);
    EXPECT_EQ(arc->SP2().Y, 0.368f);
    EXPECT_EQ(arc->Pe().X, 0.037f);
    EXPECT_EQ(arc->Pe().Y, 0.308f);
    // Every control point lies on its end's tangent at 0.130 to 0.138 of the radius.
    for (int32_t k = 0; k < 16; ++k) {
        const auto* b = static_cast<const TGPPolyBezier4Part*>(rim.Part(k));
        // Each control point is paired with the end it belongs to: the first with the start, the
        // second with the end. Crossing them over would measure the wrong distances.
        for (const auto& [end, ctrl] : {std::pair{b->Ps(), b->SP1()}, std::pair{b->Pe(), b->SP2()}}) {
            // The distance is given as a share of the radius 0.5. For the end of the first arc the
            // offsets are -0.025 and 0.06, their length is 0.065, and d is 0.13, which lies
            // between the limits 0.129 and 0.139.
            const double d = std::hypot(ctrl.X - end.X, ctrl.Y - end.Y) / 0.5;
            EXPECT_GE(d, 0.129) << k;
            EXPECT_LE(d, 0.139) << k;
            // The dot product of the handle and the radius, which is zero when the handle is
            // exactly on the tangent. The end of the first arc gives 0.011575 - 0.01152, about
            // 0.00006.
            const double radial = (ctrl.X - end.X) * (end.X - 0.5) + (ctrl.Y - end.Y) * (end.Y - 0.5);
            // Dividing by the handle's length, d * 0.5, and by the radius 0.5 turns the product
            // into the cosine of the angle between them. The limit is about 0.037: one degree off
            // the tangent plus 0.02. For the end of the first arc the value is about 0.002.
            EXPECT_LT(std::abs(radial) / (d * 0.5 * 0.5), std::sin(1.0 * M_PI / 180) + 0.02) << k;
        }
    }
    EXPECT_EQ(shape.ClipForm(), esfSternSymbol1);
    EXPECT_EQ(shape.Current(), &rim);
    EXPECT_EQ(shape.PolygonInfos()->Parent(), &rim); // the alter values act on the circle
    EXPECT_EQ(shape.HitAnchor(), 255);
    EXPECT_FALSE(shape.TextAllowed());
    EXPECT_EQ(shape.TextRect().Width, 0);
    EXPECT_EQ(shape.TextRect().Height, 0);
}

// A point the shape's data names: the start of a part (both counted from 0).
struct TNamedPoint {
    // Outline is counted from 0 here, unlike in the kinds table, where it starts at 1. The trace
    // message adds one to both numbers, so a reported part is one higher than the number in the
    // row.
    int32_t Id, Outline, Part;
    float X, Y;
};

TEST(CompoundCatalogue, OrnamentsKeepTheirNamedPointsAndImages)
{
    // The starts of chosen parts pin where an outline begins and how its parts are numbered. A
    // shape whose drawing is unchanged but whose parts are rotated by one would still fill all
    // probes correctly and would fail here.
    const TNamedPoint named[] = {
        // The flourishes' starts, their cuts and where they meet the sides.
        {362, 0, 0, 1, 0},         {362, 0, 1, 1, 0.057f},    {362, 0, 22, 0, 0.475f},  {362, 0, 44, 0.922f, 0},
        {363, 0, 0, 0.078f, 0},    {363, 0, 43, 0, 0.057f},   {364, 0, 0, 0, 1},        {364, 0, 18, 0.405f, 0.317f},
        {365, 0, 0, 0.923f, 1},    {366, 0, 0, 0.764f, 0.686f}, {366, 0, 31, 0.277f, 0}, {368, 0, 0, 0.236f, 0.314f},
        {370, 0, 0, 1, 0},         {370, 0, 1, 1, 0.091f},    {371, 0, 0, 0.104f, 0},   {372, 0, 0, 0, 1},
        {373, 0, 0, 0.896f, 1},    {374, 0, 33, 0.267f, 0},   {375, 0, 0, 0.237f, 0.659f}, {376, 0, 0, 0.237f, 0.342f},
        {376, 0, 1, 0.288f, 0.256f}, {377, 0, 0, 0.763f, 0.342f},
        // The mirrored thought bubble: the large bubble first, its straight Bézier, then the small one.
        {188, 0, 0, 1, 0.411f},    {188, 0, 51, 0.799f, 0.099f}, {188, 1, 0, 0.152f, 0.937f},
        // The question mark's hook from its right end, its foot, and the dot from its right end.
        {378, 0, 0, 1, 0.222f},    {378, 0, 3, 0.667f, 0.667f}, {378, 1, 0, 0.667f, 0.889f},
        // The rhombs start at their top corners, the middle and the left one at their right corners.
        {412, 0, 0, 0.327f, 0},    {412, 1, 0, 0.672f, 0},    {412, 2, 0, 0.652f, 0.5f}, {412, 3, 0, 0.305f, 0.5f},
        {412, 4, 0, 0.847f, 0.268f}, {412, 5, 0, 0.327f, 0.53f}, {412, 6, 0, 0.672f, 0.53f},
        // The drops start on their heads; the fifth starts with its straight piece.
        {413, 0, 0, 0.045f, 0.713f}, {413, 1, 0, 0.077f, 0.233f}, {413, 2, 0, 0.53f, 0.024f},
        {413, 3, 0, 0.957f, 0.285f}, {413, 4, 0, 0.926f, 0.768f}, {413, 4, 1, 0.885f, 0.777f},
        {413, 5, 0, 0.47f, 0.972f},
        // The seal: its medallion's start and the two tiles on the right, the lower one started at its left side.
        {428, 0, 0, 0.953f, 0.612f}, {428, 0, 55, 0.024f, 0.5f}, {428, 12, 0, 0.999f, 0.293f},
        // The horseshoe's start, its arms' tops, and its nail holes.
        {350, 0, 0, 1, 0.46f},     {350, 0, 8, 0.242f, 0},    {350, 0, 18, 0.758f, 0},  {350, 1, 0, 0.93f, 0.454f},
        {350, 5, 0, 0.12f, 0.414f},
        // The daisy: the notch that differs from the single-outline flower, and its hole.
        {419, 0, 17, 0.533f, 0.376f}, {419, 1, 0, 0.556f, 0.602f},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(testing::Message() << n.Id << " outline " << n.Outline + 1 << " part " << n.Part + 1);
        const TGPExtPolygons shape(n.Id);
        const TGPPointF p = shape.Polygon(n.Outline)->Part(n.Part)->Ps();
        // Exact comparison is right here, because the literals in the table and those in the
        // notation round to the same Single.
        EXPECT_EQ(p.X, n.X);
        EXPECT_EQ(p.Y, n.Y);
    }
    // The mirror of the loop flourish takes its parts in reverse order, each run backwards, exactly.
    const TGPExtPolygons loop(esfSchnoerkel05), mirrored(esfSchnoerkel06);
    for (int32_t i = 0; i < 2; ++i) {
        const TGPExtPolygon& a = *loop.Polygon(i);
        const TGPExtPolygon& b = *mirrored.Polygon(i);
        ASSERT_EQ(a.PartCount(), b.PartCount());
        for (int32_t k = 0; k < a.PartCount(); ++k) {
            // Part k of the mirror answers to part n - 1 - k of the original. As each part is also
            // run backwards, its start is compared with the other's end, and the first control
            // point with the second.
            const auto* pa = a.Part(a.PartCount() - 1 - k);
            const auto* pb = b.Part(k);
            ASSERT_EQ(pa->PartType(), pb->PartType());
            // The mirror maps x to 1 - x and leaves y alone. The subtraction may round differently
            // from a written literal, hence the small tolerance for X, while Y has to be
            // identical.
            EXPECT_NEAR(pb->Ps().X, 1 - pa->Pe().X, 1e-6) << i << " " << k;
            EXPECT_EQ(pb->Ps().Y, pa->Pe().Y) << i << " " << k;
            if (pa->PartType() == pptBezier4) {
                const auto* ba = static_cast<const TGPPolyBezier4Part*>(pa);
                const auto* bb = static_cast<const TGPPolyBezier4Part*>(pb);
                EXPECT_NEAR(bb->SP1().X, 1 - ba->SP2().X, 1e-6) << i << " " << k;
                EXPECT_EQ(bb->SP1().Y, ba->SP2().Y) << i << " " << k;
            }
        }
    }
    // The seal's medallion: its second half is the first turned about the middle.
    const TGPExtPolygons seal(esfForm21);
    const TGPExtPolygon& medallion = *seal.Polygon(0);
    // The medallion's 124 parts are two halves of 62. A half turn maps (x, y) to (1 - x, 1 - y),
    // so part 0, which starts at (0.953, 0.612), puts the start of part 62 near (0.047, 0.388).
    // The tolerance of 0.004 admits the small irregularities of the written points.
    for (int32_t k = 0; k < 62; ++k) {
        EXPECT_NEAR(medallion.Part(k + 62)->Ps().X, 1 - medallion.Part(k)->Ps().X, 0.004) << k;
        EXPECT_NEAR(medallion.Part(k + 62)->Ps().Y, 1 - medallion.Part(k)->Ps().Y, 0.004) << k;
    }
}

// The daisy's petals are the single-outline flower's point for point, but for the notch after the top
// tip and the two control points beside it.
TEST(CompoundCatalogue, TheDaisysPetalsAreTheFlowersWithOneNotchMoved)
{
    const TGPExtPolygons flower(esfBlume10), daisy(esfBlume11);
    const TGPExtPolygon& a = *flower.Polygon(0);
    const TGPExtPolygon& b = *daisy.Polygon(0);
    ASSERT_EQ(a.PartCount(), 32);
    ASSERT_EQ(b.PartCount(), 32);
    struct TMoved {
        int32_t Part, Point; // the point: 0 start, 1 and 2 the controls, 3 the end
        TGPPointF Flower, Daisy;
    };
    // Three points moved but there are four rows, because the notch is both the end of part 16 and
    // the start of part 17. Both copies have to move together or the outline would come apart.
    const TMoved moved[] = {
        {16, 2, {0.59f, 0.138f}, {0.59f, 0.14f}},
        {16, 3, {0.533f, 0.368f}, {0.533f, 0.376f}},
        {17, 0, {0.533f, 0.368f}, {0.533f, 0.376f}},
        {17, 1, {0.608f, 0.149f}, {0.608f, 0.152f}},
    };
    for (int32_t k = 0; k < 32; ++k) {
        // Both kinds are asserted before the unchecked casts that follow, which would otherwise
        // read a part as something it is not.
        ASSERT_EQ(a.Part(k)->PartType(), pptBezier4);
        ASSERT_EQ(b.Part(k)->PartType(), pptBezier4);
        const auto* pa = static_cast<const TGPPolyBezier4Part*>(a.Part(k));
        const auto* pb = static_cast<const TGPPolyBezier4Part*>(b.Part(k));
        // The order of these arrays defines the point numbers that the moved table uses: 0 for the
        // start, 1 and 2 for the controls, 3 for the end.
        const TGPPointF fa[] = {pa->Ps(), pa->SP1(), pa->SP2(), pa->Pe()};
        const TGPPointF fb[] = {pb->Ps(), pb->SP1(), pb->SP2(), pb->Pe()};
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "part " << k + 1 << " point " << i);
            const auto m = std::find_if(std::begin(moved), std::end(moved),
                                        [&](const TMoved& M) { return M.Part == k && M.Point == i; });
            // A point outside the table has to be identical in both shapes. One inside it has to
            // match both written values, so the test fails if the daisy loses its change and also
            // if the flower takes it over.
            if (m == std::end(moved)) {
                EXPECT_TRUE(fa[i] == fb[i]);
            } else {
                EXPECT_TRUE(fa[i] == m->Flower);
                EXPECT_TRUE(fb[i] == m->Daisy);
            }
        }
    }
}

// Each drop of the drop star reaches, with its drawn curve, the extents its table gives, and its head and
// its tail tip are the end points farthest from and nearest to the middle.
TEST(CompoundCatalogue, TheDropsReachTheirStatedExtents)
{
    struct TDrop {
        float X0, X1, Y0, Y1;
        TGPPointF Head, Tail;
    };
    // Row i describes outline i of the drop star, so the rows have to stay in the order in which
    // the drops are built.
    const TDrop drops[] = {
        {0.043f, 0.459f, 0.561f, 0.841f, {0.073f, 0.806f}, {0.444f, 0.561f}},
        {0, 0.42f, 0.226f, 0.517f, {0.022f, 0.27f}, {0.42f, 0.491f}},
        {0.334f, 0.569f, 0, 0.431f, {0.461f, 0}, {0.463f, 0.43f}},
        {0.542f, 0.957f, 0.159f, 0.437f, {0.928f, 0.197f}, {0.553f, 0.437f}},
        {0.578f, 1, 0.483f, 0.777f, {0.978f, 0.728f}, {0.578f, 0.511f}},
        {0.429f, 0.668f, 0.572f, 1, {0.539f, 1}, {0.535f, 0.572f}},
    };
    const TGPExtPolygons star(esfTropfenStern);
    ASSERT_EQ(star.Count(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "drop " << i + 1);
        const TDrop& d = drops[i];
        // The bounds are compared as left, right, top and bottom edges, so width and height are
        // added to the position first.
        const TGPRectF& b = star.Polygon(i)->Bounds();
        EXPECT_NEAR(b.X, d.X0, 0.001);
        EXPECT_NEAR(b.X + b.Width, d.X1, 0.001);
        EXPECT_NEAR(b.Y, d.Y0, 0.001);
        EXPECT_NEAR(b.Y + b.Height, d.Y1, 0.001);
        // The end of each part is enough: in a closed outline every start is the end of another
        // part. Control points stay out, since they do not lie on the drop's edge as a rule.
        std::vector<TGPPointF> ends;
        for (const auto& p : star.Polygon(i)->Parts())
            ends.push_back(p->Pe());
        const auto distance = [](const TGPPointF& P) { return std::hypot(P.X - 0.5, P.Y - 0.5); };
        const auto byDistance = [&](const TGPPointF& P, const TGPPointF& Q) { return distance(P) < distance(Q); };
        // The drops point their tails at the middle. For the third one the head (0.461, 0) is
        // about 0.50 away and the tail (0.463, 0.43) about 0.08.
        EXPECT_TRUE(*std::max_element(ends.begin(), ends.end(), byDistance) == d.Head);
        EXPECT_TRUE(*std::min_element(ends.begin(), ends.end(), byDistance) == d.Tail);
    }
}

TEST(CompoundCatalogue, AddingToAShapeWithOutlinesMakesAUserShapeOnce)
{
    TGPExtPolygons shape(esfRectangle);
    int32_t fired = 0;
    // The callback counts its calls and checks the form it is given, so a change that reports
    // another form fails even if the count is right.
    shape.OnClipFormChanged = [&](TGPExtPolygons*, TGPExtShapeForm Form) {
        ++fired;
        EXPECT_EQ(Form, esfUserForm);
    };
    shape.Add(esfSternSymbol1);
    EXPECT_EQ(shape.ClipForm(), esfUserForm);
    EXPECT_EQ(fired, 1);
    // One outline of the rectangle and two of the star disc. The added outlines go behind those
    // already there, in their own order.
    ASSERT_EQ(shape.Count(), 3);
    EXPECT_EQ(shape.Polygon(1)->PartCount(), 10); // the star follows the rectangle
    // The shape is a user form already, so adding once more changes no identifier and must not
    // notify again.
    shape.Add(esfSternSymbol1);
    EXPECT_EQ(fired, 1);
    // Setting the identifier a shape already has changes nothing.
    TGPExtPolygons star(esfSternSymbol1);
    // The same counter is used on, so the next two expectations read as a running total: still 1
    // after the identifier is set again, then 2 after the point is moved.
    star.OnClipFormChanged = [&](TGPExtPolygons*, TGPExtShapeForm) { ++fired; };
    const TGPExtPolygon* current = star.Current();
    star.ApplyClipForm(esfSternSymbol1);
    // The same current outline before and after shows that the outlines were not replaced, which
    // would leave pointers held by a caller dangling.
    EXPECT_EQ(star.Current(), current);
    EXPECT_EQ(fired, 1);
    // Moving one point by the editor makes the pictogram a user form.
    star.Polygon(1)->MovePointTo(0, 0, 0, 1);
    EXPECT_EQ(star.ClipForm(), esfUserForm);
    EXPECT_EQ(fired, 2);
}

TEST(CompoundCatalogue, DegeneratePartsKeepPathsContoursAndHitsFinite)
{
    // The wheel's outline 17 opens with a line that goes nowhere; it stays one of its four parts.
    const TGPExtPolygons wheel(esfWagenrad);
    // The outline at index 16 is taken by reference next and used to the end of the test, so the
    // count is asserted first.
    ASSERT_EQ(wheel.Count(), 18);
    const TGPExtPolygon& gap = *wheel.Polygon(16);
    ASSERT_EQ(gap.PartCount(), 4);
    ASSERT_NE(dynamic_cast<const TGPPolyLinePart*>(gap.Part(0)), nullptr);
    EXPECT_TRUE(gap.Part(0)->Ps() == gap.Part(0)->Pe());

    const TGPRectF box{0, 0, 300, 200};
    for (const int32_t id : {esfWagenrad, esfForm21}) {
        SCOPED_TRACE(id);
        TGPExtPolygons shape(id);
        // The contours are made from the finished path at a distance of 3. A line without length
        // has no direction to offset along, so a division by its length would show up as a point
        // that is not finite.
        TGPGraphicsPath path, outer, inner;
        shape.GetPath(&path, box);
        shape.GetOuterPath(&path, &outer, box, 3);
        shape.GetInnerPath(&path, &inner, box, 3);
        EXPECT_TRUE(FinitePath(path));
        EXPECT_TRUE(FinitePath(outer));
        EXPECT_TRUE(FinitePath(inner));
        for (int32_t i = 0; i < shape.Count(); ++i) {
            const TGPRectF b = shape.Polygon(i)->Bounds();
            EXPECT_TRUE(std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Width) && std::isfinite(b.Height)) << i;
        }
        // A hit on a degenerate spot selects an outline; a point far off selects none.
        const TGPPointF on = id == esfWagenrad ? gap.Part(0)->Ps() : shape.Polygon(0)->Part(26)->Ps();
        EXPECT_TRUE(shape.HitPolygon(on.X, on.Y));
        EXPECT_NE(shape.Current(), nullptr);
        // The order matters: the miss comes after the hit, so the empty selection that follows
        // shows that a miss clears an earlier choice. The point (50, 50) is far outside the unit
        // box.
        EXPECT_FALSE(shape.HitPolygon(50, 50));
        EXPECT_EQ(shape.Current(), nullptr);
    }
    // The part hit test walks over the line that goes nowhere.
    EXPECT_GE(gap.HitPartIndex(gap.Part(2)->Ps().X, gap.Part(2)->Ps().Y), 0);
}

TEST(CompoundCatalogue, StoredShapesKeepTheirOutlinesWhateverTheirCount)
{
    // The wheel, with its zero-length line, written and read back byte for byte; reading builds nothing.
    const TGPExtPolygons wheel(esfWagenrad);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { wheel.Write(w); });
    TBytesReader r(bytes);
    const TGPExtPolygons back(r.get(), CurrentSubVersion);
    // Writing the shape again and comparing the bytes covers every stored field at once, without
    // naming them one by one.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_EQ(back.ClipForm(), esfWagenrad);

    // A record of the wheel's identifier with one outline, or with 300: read, painted and contoured
    // from what is stored.
    for (const int32_t count : {1, 300}) {
        SCOPED_TRACE(count);
        // The record is put together by hand, so these writes have to keep the order and kinds
        // that the reading constructor expects. A field added to the stored form needs its
        // counterpart here, or everything after it is read out of step.
        const QByteArray record = WrittenBytes([&](TWriter* w) {
            w->WriteInteger(esfWagenrad);
            TGPExtPolygonInfos().Write(w);
            w->WriteBoolean(false);
            for (int i = 0; i < 4; ++i)
                w->WriteFloat(0);
            w->WriteBoolean(true);
            w->WriteInteger(count);
            for (int32_t i = 0; i < count; ++i)
                wheel.Polygon(i % wheel.Count())->Write(w);
        });
        TBytesReader rr(record);
        const TGPExtPolygons stored(rr.get(), CurrentSubVersion);
        // Nothing may be left over: a remainder would mean that the reader used its own idea of
        // the number of outlines and not the stored count.
        EXPECT_EQ(rr->BytesLeft(), 0);
        ASSERT_EQ(stored.Count(), count);
        EXPECT_EQ(stored.ClipForm(), esfWagenrad);
        const TGPRectF box{0, 0, 200, 200};
        TGPGraphicsPath path, outer, inner;
        stored.GetPath(&path, box);
        EXPECT_TRUE(FinitePath(path));
        stored.GetOuterPath(&path, &outer, box, 3);
        stored.GetInnerPath(&path, &inner, box, 3);
        EXPECT_TRUE(FinitePath(outer));
        EXPECT_TRUE(FinitePath(inner));
        // The point is (0.5, 0.015) of the box, in the rim. With 300 outlines the wheel's 18
        // repeat, and the rim's outline at index 0 comes in at 0, 18 and so on up to 288. That is
        // 17 times, an odd number, so the even-odd rule still fills the point.
        EXPECT_TRUE(path.IsVisible(100, 3)) << "the rim is filled";
    }
}

} // namespace compound_catalogue

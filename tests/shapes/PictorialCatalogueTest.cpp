// The pictorial shapes of the catalogue (159 to 271 without the compound ones, and 438): each one's
// facts from a table kept apart from the outline files, the soundness of every outline, the members
// that are turned or mirrored images of another, and the worked examples of the families.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeBuilders.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "shapes/CatalogueTestHelpers.h"
#include "shapes/ShapeExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Named, so that its helpers stay apart from those of the other catalogue tests in a unity build.
namespace pictorial_catalogue {

// Declared here, so that they hide the other catalogue tests' own helpers in a unity build.
using catalogue_test::AllPoints;
using catalogue_test::Build;
using catalogue_test::List;
using catalogue_test::PartPoints;
using catalogue_test::TMember;
using catalogue_test::TransformDifferences;
using catalogue_test::Transformed;
using catalogue_test::TTransform;

using TIds = std::vector<int32_t>;

// Both ends are included, so Range(0, 10) gives eleven numbers, and a From greater than To gives
// an empty list. The ascending order matters, because the results are compared element by element
// with the part lists of the outlines.
TIds Range(int32_t From, int32_t To)
{
    TIds ids;
    for (int32_t i = From; i <= To; ++i)
        ids.push_back(i);
    return ids;
}

// One row of expectations per shape, filled by position, so the order of the fields is part of the
// table's format. Since Lines, Cubics and Parts are checked separately, the number of 3-point
// parts is fixed as well: the row of 162 has 0, 0 and 4, which leaves four of them, while 159 has
// 6 + 32 = 38 and leaves none.
struct TPictorialFacts {
    int32_t Id;
    int32_t Lines, Cubics; // 4-point parts; the 3-point parts are the rest
    int32_t Parts;
    // Where part 0 begins. A closed outline looks the same whichever corner it starts from, but
    // the part numbers in the lists and tables below count from this point, so a moved start would
    // shift them all.
    TGPPointF Start;
    // When this is edkNone the four lists after it are empty in the table, and the shape made from
    // the outline is expected to report that it can't deform.
    TGPExtDeformKind Deform;
    // Part numbers in the order the outline keeps them, not as sets. The row of 181 has {4, 0} at
    // the top because that side runs through the outline's start, from the last part on to the
    // first; {0, 4} would fail the comparison.
    TIds Top, Right, Bottom, Left;
    // Position and size in the unit square, unlike the extents further down, which are given as
    // two corners. For 177, {0.375, 0.04, 0.25, 0.585} reaches from x = 0.375 to 0.625 and from y
    // = 0.04 to 0.625.
    TGPRectF Area;
};

// The text area of the rows that leave the unit square uncut. Outlines are built in coordinates
// from 0 to 1, so this rectangle is the full square whatever size the shape is drawn at.
constexpr TGPRectF Whole{0, 0, 1, 1};

// Taken from the family descriptions, not from the outline files.
const std::vector<TPictorialFacts>& Facts()
{
    // clang-format off
    static const std::vector<TPictorialFacts> facts = {
        {159, 6, 32, 38, {0.843f, 1}, edkNone, {}, {}, {}, {}, {0.08f, 0.37f, 0.84f, 0.22f}},
        {160, 3, 26, 29, {0, 0.597f}, edkHorz, Range(0, 10), {}, {11, 12, 13, 26, 27, 28}, {}, {0.08f, 0.43f, 0.84f, 0.24f}},
        {161, 2, 19, 21, {0, 0.205f}, edkHorz, Range(0, 7), {}, Range(8, 20), {}, {0.24f, 0.2f, 0.52f, 0.4f}},
        {162, 0, 0, 4, {0.5f, 1}, edkNone, {}, {}, {}, {}, {0.25f, 0.25f, 0.5f, 0.5f}},
        {166, 1, 20, 21, {0, 0.34f}, edkHorz, Range(0, 10), {}, Range(11, 20), {}, {0.08f, 0.27f, 0.84f, 0.33f}},
        {167, 0, 13, 13, {0, 0.273f}, edkHorz, Range(0, 6), {}, Range(7, 12), {}, {0.08f, 0.15f, 0.84f, 0.36f}},
        {168, 0, 13, 13, {1, 0.273f}, edkHorz, Range(6, 12), {}, Range(0, 5), {}, {0.08f, 0.15f, 0.84f, 0.36f}},
        {170, 6, 47, 53, {0.499f, 0}, edkNone, {}, {}, {}, {}, {0.07f, 0.35f, 0.86f, 0.23f}},
        {171, 12, 34, 46, {0.032f, 0.976f}, edkNone, {}, {}, {}, {}, {0.03f, 0.55f, 0.94f, 0.4f}},
        {172, 12, 34, 46, {0.024f, 0.032f}, edkNone, {}, {}, {}, {}, {0.05f, 0.03f, 0.4f, 0.94f}},
        {173, 12, 34, 46, {0.968f, 0.024f}, edkNone, {}, {}, {}, {}, {0.03f, 0.05f, 0.94f, 0.4f}},
        {174, 12, 34, 46, {0.976f, 0.968f}, edkNone, {}, {}, {}, {}, {0.55f, 0.03f, 0.4f, 0.94f}},
        {176, 2, 10, 12, {0, 0.67f}, edkHorz, Range(0, 7), {}, Range(8, 11), {}, {0.14f, 0.44f, 0.72f, 0.47f}},
        {177, 2, 2, 4, {0.25f, 0.25f}, edkNone, {}, {}, {}, {}, {0.375f, 0.04f, 0.25f, 0.585f}},
        {178, 2, 2, 4, {0, 0.5f}, edkNone, {}, {}, {}, {}, {0.375f, 0.375f, 0.585f, 0.25f}},
        {179, 2, 2, 4, {0.25f, 0.75f}, edkNone, {}, {}, {}, {}, {0.375f, 0.375f, 0.25f, 0.585f}},
        {180, 2, 2, 4, {0.25f, 0.25f}, edkNone, {}, {}, {}, {}, {0.04f, 0.375f, 0.585f, 0.25f}},
        {181, 5, 0, 5, {0.5f, 0}, edkHorz, {4, 0}, {}, {1, 2, 3}, {}, {0.25f, 0.375f, 0.5f, 0.625f}},
        {182, 5, 0, 5, {0, 0.2f}, edkHorz, {0, 1}, {}, {2, 3}, {}, {0, 0.25f, 0.625f, 0.5f}},
        {183, 5, 0, 5, {0, 0.25f}, edkHorz, {0, 1, 2}, {}, {3, 4}, {}, {0.25f, 0, 0.5f, 0.625f}},
        {184, 5, 0, 5, {0, 0.5f}, edkHorz, {0, 1}, {}, {3, 4}, {}, {0.375f, 0.25f, 0.625f, 0.5f}},
        {185, 0, 14, 14, {0, 0.41f}, edkHorz, Range(0, 3), {}, {4, 11, 12, 13}, {}, {0.11f, 0.13f, 0.75f, 0.55f}},
        {186, 0, 14, 14, {0, 0.926f}, edkHorz, Range(4, 7), {}, {8, 9, 10, 3}, {}, {0.14f, 0.13f, 0.75f, 0.55f}},
        {189, 30, 0, 30, {1, 0.44f}, edkNone, {}, {}, {}, {}, {0.13f, 0.26f, 0.72f, 0.54f}},
        {190, 30, 0, 30, {1, 0.713f}, edkNone, {}, {}, {}, {}, {0.13f, 0.26f, 0.72f, 0.54f}},
        {191, 0, 12, 12, {0, 0.305f}, edkHorz, Range(0, 7), {}, Range(8, 11), {}, {0.12f, 0.07f, 0.76f, 0.67f}},
        {192, 4, 16, 20, {0, 0.206f}, edkHorz, Range(0, 5), {}, Range(9, 16), {}, {0.12f, 0.09f, 0.76f, 0.83f}},
        {193, 8, 53, 61, {0.517f, 1}, edkNone, {}, {}, {}, {}, {0.24f, 0.46f, 0.52f, 0.23f}},
        {194, 11, 0, 11, {0.176f, 1}, edkNone, {}, {}, {}, {}, {0.24f, 0.4f, 0.52f, 0.37f}},
        {197, 2, 17, 19, {1, 0.407f}, edkNone, {}, {}, {}, {}, {0.161f, 0.245f, 0.678f, 0.57f}},
        {198, 2, 38, 40, {1, 0.075f}, edkNone, {}, {}, {}, {}, {0.161f, 0.448f, 0.678f, 0.289f}},
        {199, 2, 38, 40, {0.925f, 1}, edkNone, {}, {}, {}, {}, {0.263f, 0.156f, 0.295f, 0.688f}},
        {200, 5, 24, 29, {1, 0.63f}, edkNone, {}, {}, {}, {}, {0.054f, 0.462f, 0.891f, 0.2f}},
        {201, 3, 20, 23, {1, 0.672f}, edkNone, {}, {}, {}, {}, {0.054f, 0.462f, 0.891f, 0.2f}},
        {202, 0, 14, 14, {1, 0.26f}, edkNone, {}, {}, {}, {}, {0.056f, 0.25f, 0.888f, 0.229f}},
        {203, 0, 8, 8, {1, 0.5f}, edkNone, {}, {}, {}, {}, {0.159f, 0.342f, 0.682f, 0.316f}},
        {204, 0, 4, 4, {0.5f, 0}, edkBoth, {3, 0}, {0, 1}, {1, 2}, {2, 3}, {0.116f, 0.186f, 0.767f, 0.715f}},
        {205, 0, 4, 4, {0.4f, 0}, edkBoth, {3, 0}, {0, 1}, {1, 2}, {2, 3}, {0.122f, 0.13f, 0.679f, 0.741f}},
        {206, 0, 4, 4, {0.5f, 0}, edkBoth, {3, 0}, {0, 1}, {1, 2}, {2, 3}, {0.14f, 0.121f, 0.721f, 0.707f}},
        {207, 0, 4, 4, {0.6f, 0}, edkBoth, {3, 0}, {0, 1}, {1, 2}, {2, 3}, {0.178f, 0.146f, 0.712f, 0.707f}},
        {208, 0, 4, 4, {0, 0.6f}, edkBoth, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {0.256f, 0.118f, 0.488f, 0.831f}},
        {209, 0, 4, 4, {0, 0.5f}, edkBoth, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {0.086f, 0.177f, 0.716f, 0.645f}},
        {210, 0, 4, 4, {0, 0.4f}, edkBoth, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {0.176f, 0.09f, 0.648f, 0.704f}},
        {211, 0, 4, 4, {0, 0.5f}, edkBoth, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {0.224f, 0.159f, 0.674f, 0.682f}},
        {212, 0, 10, 10, {1, 0.591f}, edkNone, {}, {}, {}, {}, {0.136f, 0.203f, 0.728f, 0.665f}},
        {213, 0, 10, 10, {0.409f, 1}, edkNone, {}, {}, {}, {}, {0.114f, 0.154f, 0.705f, 0.693f}},
        {214, 0, 10, 10, {0, 0.409f}, edkNone, {}, {}, {}, {}, {0.147f, 0.121f, 0.705f, 0.679f}},
        {215, 0, 10, 10, {0.591f, 0}, edkNone, {}, {}, {}, {}, {0.181f, 0.158f, 0.703f, 0.685f}},
        {216, 0, 10, 10, {1, 0.696f}, edkNone, {}, {}, {}, {}, Whole},
        {217, 0, 10, 10, {0, 0.696f}, edkNone, {}, {}, {}, {}, Whole},
        {218, 12, 46, 58, {1, 0.466f}, edkNone, {}, {}, {}, {}, {0.162f, 0.156f, 0.676f, 0.494f}},
        {219, 12, 18, 30, {1, 0.545f}, edkNone, {}, {}, {}, {}, {0.37f, 0.034f, 0.261f, 0.966f}},
        {220, 0, 48, 48, {0.832f, 0.832f}, edkNone, {}, {}, {}, {}, Whole},
        {221, 0, 8, 8, {1, 0.706f}, edkNone, {}, {}, {}, {}, {0.099f, 0.434f, 0.803f, 0.479f}},
        {222, 10, 40, 50, {0.948f, 0.655f}, edkNone, {}, {}, {}, {}, {0.287f, 0.552f, 0.427f, 0.205f}},
        {223, 8, 8, 16, {1, 0.308f}, edkNone, {}, {}, {}, {}, {0.099f, 0, 0.802f, 0.512f}},
        {224, 2, 47, 49, {1, 0.311f}, edkNone, {}, {}, {}, {}, {0.33f, 0.483f, 0.473f, 0.434f}},
        {225, 3, 8, 11, {1, 1}, edkNone, {}, {}, {}, {}, {0.299f, 0.018f, 0.402f, 0.982f}},
        {226, 11, 0, 11, {1, 0.017f}, edkNone, {}, {}, {}, {}, Whole},
        {227, 11, 0, 11, {0, 0.017f}, edkNone, {}, {}, {}, {}, Whole},
        {228, 12, 0, 12, {1, 0.035f}, edkNone, {}, {}, {}, {}, {0.099f, 0, 0.802f, 0.2f}},
        {229, 23, 0, 23, {0.58f, 0.831f}, edkNone, {}, {}, {}, {}, {0.33f, 0.232f, 0.34f, 0.608f}},
        {230, 35, 6, 41, {1, 0.624f}, edkNone, {}, {}, {}, {}, {0.161f, 0.236f, 0.678f, 0.573f}},
        {231, 18, 4, 22, {0.067f, 0.5f}, edkNone, {}, {}, {}, {}, Whole},
        {232, 18, 4, 22, {0.933f, 0.5f}, edkNone, {}, {}, {}, {}, Whole},
        {233, 66, 0, 66, {0.472f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {234, 48, 0, 48, {1, 0.597f}, edkNone, {}, {}, {}, {}, Whole},
        {235, 48, 0, 48, {0.403f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {236, 12, 8, 20, {0.854f, 0}, edkNone, {}, {}, {}, {}, Whole},
        {237, 9, 0, 9, {0.5f, 0}, edkNone, {}, {}, {}, {}, Whole},
        {238, 9, 0, 9, {1, 0.841f}, edkNone, {}, {}, {}, {}, Whole},
        {239, 9, 0, 9, {0.554f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {240, 9, 0, 9, {0.158f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {241, 9, 0, 9, {0.5f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {242, 9, 0, 9, {0, 1}, edkNone, {}, {}, {}, {}, Whole},
        {243, 9, 0, 9, {0, 0.5f}, edkNone, {}, {}, {}, {}, Whole},
        {244, 9, 0, 9, {0, 0}, edkNone, {}, {}, {}, {}, Whole},
        {245, 9, 0, 9, {0.5f, 0}, edkNone, {}, {}, {}, {}, Whole},
        {246, 9, 0, 9, {0.274f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {247, 9, 0, 9, {0.598f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {248, 9, 0, 9, {1, 0.726f}, edkNone, {}, {}, {}, {}, Whole},
        {249, 9, 0, 9, {0.5f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {250, 9, 0, 9, {0, 1}, edkNone, {}, {}, {}, {}, Whole},
        {251, 9, 0, 9, {0, 0.5f}, edkNone, {}, {}, {}, {}, Whole},
        {252, 9, 0, 9, {0, 0}, edkNone, {}, {}, {}, {}, Whole},
        {253, 8, 15, 23, {0.495f, 0.724f}, edkNone, {}, {}, {}, {}, Whole},
        {254, 4, 10, 14, {0.975f, 0}, edkNone, {}, {}, {}, {}, Whole},
        {255, 12, 0, 12, {0.5f, 0.25f}, edkNone, {}, {}, {}, {}, {0.25f, 0.25f, 0.5f, 0.5f}},
        {256, 4, 8, 12, {0.508f, 1}, edkBoth, {10, 11, 0, 1, 2}, Range(1, 5), Range(4, 8), Range(7, 11), {0.3f, 0.3f, 0.4f, 0.4f}},
        {257, 4, 8, 12, {0.016f, 1}, edkBoth, {4, 5}, {7, 8}, {10, 11}, {1, 2}, {0.195f, 0.195f, 0.61f, 0.61f}},
        {258, 11, 0, 11, {0.285f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {259, 11, 0, 11, {0.715f, 1}, edkNone, {}, {}, {}, {}, Whole},
        {260, 12, 23, 35, {1, 1}, edkNone, {}, {}, {}, {}, {0.049f, 0.04f, 0.901f, 0.92f}},
        {261, 1, 13, 14, {1, 1}, edkNone, {}, {}, {}, {}, {0.17f, 0.359f, 0.64f, 0.641f}},
        {262, 1, 6, 7, {0.022f, 0}, edkNone, {}, {}, {}, {}, {0.18f, 0, 0.64f, 0.688f}},
        {263, 0, 6, 6, {0.502f, 1}, edkNone, {}, {}, {}, {}, {0.18f, 0.074f, 0.64f, 0.613f}},
        {264, 0, 12, 12, {0.999f, 0}, edkNone, {}, {}, {}, {}, {0.18f, 0.12f, 0.64f, 0.67f}},
        {265, 2, 24, 26, {0.5f, 1}, edkNone, {}, {}, {}, {}, {0.18f, 0.102f, 0.64f, 0.739f}},
        {266, 2, 24, 26, {0.497f, 1}, edkNone, {}, {}, {}, {}, {0.132f, 0.14f, 0.736f, 0.721f}},
        {267, 2, 4, 6, {0.502f, 0}, edkNone, {}, {}, {}, {}, {0.18f, 0.087f, 0.64f, 0.719f}},
        {268, 2, 14, 16, {0.336f, 0.959f}, edkNone, {}, {}, {}, {}, {0.204f, 0.102f, 0.592f, 0.706f}},
        {269, 3, 20, 23, {0.53f, 0.679f}, edkNone, {}, {}, {}, {}, {0, 0.26f, 1, 0.394f}},
        {270, 1, 20, 21, {0.46f, 0.701f}, edkNone, {}, {}, {}, {}, {0, 0.26f, 1, 0.394f}},
        {271, 14, 0, 14, {0.86f, 0.395f}, edkNone, {}, {}, {}, {}, {0.089f, 0.182f, 0.823f, 0.635f}},
        {438, 75, 107, 182, {0.539f, 0.038f}, edkNone, {}, {}, {}, {}, Whole},
    };
    // clang-format on
    return facts;
}

// The ids come out in the order of the table, and the tests that go through the whole set take
// them from here. A row added to Facts() is therefore also checked for registration, closure,
// extent, repeatable building and crossings without touching those tests.
TIds PictorialIds()
{
    TIds ids;
    for (const TPictorialFacts& f : Facts())
        ids.push_back(f.Id);
    return ids;
}

// Flattens a copy, because Flatten replaces the curves of the path it is called on and the outline
// must stay as built. The null matrix means no transformation. The qualified call goes to the
// helper that works on plain points; this function only turns an outline into such points.
double SignedArea(const TGPExtPolygon& O)
{
    TGPGraphicsPath flat(*O.Path());
    flat.Flatten(nullptr, 0.001f);
    return catalogue_test::SignedArea(flat.Points());
}

const TGPPolyBezier4Part* Cubic(const TGPExtPolygon& O, int32_t Index)
{
    EXPECT_EQ(O.Part(Index)->PartType(), pptBezier4) << "part " << Index;
    return static_cast<const TGPPolyBezier4Part*>(O.Part(Index));
}

// Checks the two registration flags first, so that a family that was not registered shows up as
// one clear failure besides the list of ids without a builder. The loop uses EXPECT, so one run
// names each missing id.
TEST(PictorialCatalogue, EveryBuilderIsRegistered)
{
    EXPECT_TRUE(NotationBuildersRegistered());
    EXPECT_TRUE(PictorialBuildersRegistered());
    for (const int32_t id : PictorialIds())
        EXPECT_NE(OutlineBuilder(id), nullptr) << id;
}

// Builds each shape once and holds it against its row: counts and start first, then the
// deformation data, then the text area. Last it makes the public shape object from the same id, to
// see that what it reports agrees with the outline.
TEST(PictorialCatalogue, EachShapeHasItsFacts)
{
    for (const TPictorialFacts& f : Facts()) {
        SCOPED_TRACE(f.Id);
        const auto o = Build(f.Id);
        // The outline carries its own number, and it must be the one it was asked for by. This
        // catches a builder entered under another member's id even where the two outlines have the
        // same counts.
        EXPECT_EQ(o->ClipForm(), f.Id);
        int32_t lines = 0, cubics = 0;
        for (const auto& part : o->Parts()) {
            // The comparison gives a bool that counts as 0 or 1, so both sums grow in one pass. A
            // part of the third type adds to neither and shows up only in the difference from
            // PartCount().
            lines += part->PartType() == pptLine;
            cubics += part->PartType() == pptBezier4;
        }
        EXPECT_EQ(o->PartCount(), f.Parts);
        EXPECT_EQ(lines, f.Lines);
        EXPECT_EQ(cubics, f.Cubics);
        // The count check above is an EXPECT and lets the test go on after a failure, so an empty
        // outline has to be kept away from Part(0) here.
        if (o->PartCount() > 0)
            ExpectPoint(o->Part(0)->Ps(), f.Start.X, f.Start.Y, 1e-6f);
        EXPECT_EQ(o->DeformKind(), f.Deform);
        // Top, right, bottom and left are compared in that order with the outline's four lists.
        // For 204 they are {3, 0}, {0, 1}, {1, 2} and {2, 3}: neighbouring sides share a part, so
        // a list that is off by one part fails although its length is right.
        EXPECT_EQ(List(o->TLParts()), f.Top);
        EXPECT_EQ(List(o->RLParts()), f.Right);
        EXPECT_EQ(List(o->BLParts()), f.Bottom);
        EXPECT_EQ(List(o->LLParts()), f.Left);
        ExpectRect(o->InnerRect(), f.Area.X, f.Area.Y, f.Area.Width, f.Area.Height, 1e-6f);
        const TGPExtPolygons shape(f.Id);
        EXPECT_TRUE(shape.TextAllowed());
        // Both edkHorz and edkBoth count as able to deform. The comparison also runs for the
        // edkNone rows, so a shape that wrongly claims to deform its text fails as well.
        EXPECT_EQ(shape.CanDeform(), f.Deform != edkNone);
    }
}

// Shapes whose drawn line stays inside a side of the square, or that do not fill it.
struct TExtent {
    int32_t Id;
    // Two opposite corners, least x and y first. The test turns them into a size: for 262 the
    // width is 0.995 - 0.016 = 0.979.
    float X0, Y0, X1, Y1;
    // Set per shape, since the corners are stated with different precision. The extents at quarter
    // points hold to 1e-6, while those of some drawn outlines are rounded to about a thousandth.
    float Tol;
};
// An id missing here is expected to fill the unit square to within 1e-5, so a new shape that stays
// inside a side needs an entry. The first four belong together: 177 spans x from 0.25 to 0.75, and
// its quarter turn 178 spans y from 0.25 to 0.75 instead.
const TExtent StatedExtents[] = {
    {177, 0.25f, 0, 0.75f, 1, 1e-6f}, {179, 0.25f, 0, 0.75f, 1, 1e-6f},   {178, 0, 0.25f, 1, 0.75f, 1e-6f},
    {180, 0, 0.25f, 1, 0.75f, 1e-6f}, {262, 0.016f, 0, 0.995f, 1, 1e-3f}, {264, 0.0015f, 0, 0.9991f, 1, 1e-4f},
    {267, 0.0037f, 0, 1, 1, 1e-4f},   {269, 0, 0.003f, 1, 0.995f, 1e-3f}, {270, 0.004f, 0.002f, 0.99f, 0.994f, 1e-3f},
};

// The four mirrored members whose entry in the Members table has false as its fourth value.
// Mirroring an outline and keeping the order of its parts reverses the sense in which it runs, and
// so the sign of its area. The mirrored members marked true, such as 168 and 242, run backwards
// through their base and so come out with the usual positive sign.
bool Anticlockwise(int32_t Id) { return Id == 217 || Id == 227 || Id == 232 || Id == 259; }

// Four properties are checked for each outline in order of dependence: the parts join up, the
// points are finite and inside the unit square, the area has the expected sign, and the bounds
// match. Area and bounds would mean little for an outline with gaps or infinite points, hence the
// order.
TEST(PictorialCatalogue, EveryOutlineIsClosedFiniteInItsDirectionAndExtent)
{
    for (const int32_t id : PictorialIds()) {
        SCOPED_TRACE(id);
        const auto o = Build(id);
        // An ASSERT leaves the whole test, not just this round of the loop, so the ids after a
        // failing one go unchecked. SCOPED_TRACE puts the id into the message.
        ASSERT_GT(o->PartCount(), 0);
        // The index wraps, so the end of the last part is compared with the start of part 0. That
        // is the closing joint; without the modulo the loop would read one part past the end.
        for (int32_t i = 0; i < o->PartCount(); ++i)
            EXPECT_TRUE(o->Part(i)->Pe() == o->Part((i + 1) % o->PartCount())->Ps()) << "part " << i;
        for (const TGPPointF& p : AllPoints(*o)) {
            // Checked before the range, and fatal, because a value that is not a number would make
            // the area and the bounds below meaningless too.
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            // Every point, control points included, lies in the unit square.
            EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1) << p.X << "," << p.Y;
        }
        // The sign tells the direction, not the size. An area of exactly zero, as a collapsed
        // outline would have, fails both branches because the comparisons are strict.
        if (Anticlockwise(id))
            EXPECT_LT(SignedArea(*o), 0);
        else
            EXPECT_GT(SignedArea(*o), 0);
        const TGPRectF& b = o->Bounds();
        // A linear search is enough for so short a table. Finding nothing is the normal case and
        // leads to the full-square expectation below.
        const auto stated = std::find_if(std::begin(StatedExtents), std::end(StatedExtents),
                                         [&](const TExtent& e) { return e.Id == id; });
        if (stated != std::end(StatedExtents))
            ExpectRect(b, stated->X0, stated->Y0, stated->X1 - stated->X0, stated->Y1 - stated->Y0, stated->Tol);
        else
            ExpectRect(b, 0, 0, 1, 1, 1e-5f);
    }
}

// Guards against state that outlives one build, such as a builder that hands out a shared outline
// or keeps values from the last call. The outlines a and b are built alike, c with a different
// second argument, and a is then changed while b stays untouched as the reference.
TEST(PictorialCatalogue, BuildingTwiceAndAlterValuesChangeNothing)
{
    for (const int32_t id : PictorialIds()) {
        SCOPED_TRACE(id);
        const auto a = Build(id), b = Build(id), c = Build(id, 0.75f);
        // The points are copied out before a is altered, so pa still holds its original
        // coordinates when the later loop uses it for its length.
        const std::vector<TGPPointF> pa = AllPoints(*a), pb = AllPoints(*b), pc = AllPoints(*c);
        // Fatal, because the loop below indexes all three lists with the length of the first one.
        ASSERT_EQ(pa.size(), pb.size());
        ASSERT_EQ(pa.size(), pc.size());
        for (size_t i = 0; i < pa.size(); ++i)
            EXPECT_TRUE(pa[i] == pb[i] && pa[i] == pc[i]) << "point " << i;
        EXPECT_TRUE(a->InnerRect() == b->InnerRect() && a->InnerRect() == c->InnerRect());
        // A changed value reshapes none of them.
        a->SetAlterValues(60, 10, 90, 35);
        // Read again from the changed object and compared with b, a separate object. If the two
        // shared their points, this comparison could not notice a change, but the table checks of
        // the other tests still fix the right coordinates.
        const std::vector<TGPPointF> after = AllPoints(*a);
        for (size_t i = 0; i < pa.size(); ++i)
            EXPECT_TRUE(after[i] == pb[i]) << "point " << i;
    }
}

// ---------------------------------------------------------------- drawn outlines

// Points the family descriptions name for the drawn outlines: the end of part Part.
struct TAt {
    // Part counts from 0 along the outline. The end of a part is also the start of the next, so
    // one entry pins a joint from both sides. The end of the last part is the start of the
    // outline: the entry for 160, part 28, gives (0, 0.597), the same point as the Start in its
    // row of facts.
    int32_t Id, Part;
    float X, Y;
};
// clang-format off
const TAt NamedEnds[] = {
    {159, 0, 0.157f, 1}, {159, 1, 0.157f, 0.972f}, {159, 2, 0.303f, 0.93f}, {159, 3, 0.398f, 0.857f}, {159, 4, 0.462f, 0.749f},
    {159, 5, 0.48f, 0.584f}, {159, 9, 0.221f, 0.776f}, {159, 11, 0, 0.55f}, {159, 13, 0.201f, 0.325f}, {159, 15, 0.303f, 0.353f},
    {159, 16, 0.331f, 0.367f}, {159, 17, 0.276f, 0.217f}, {159, 19, 0.5f, 0}, {159, 21, 0.724f, 0.217f}, {159, 22, 0.669f, 0.367f},
    {159, 23, 0.697f, 0.353f}, {159, 24, 0.752f, 0.33f}, {159, 25, 0.799f, 0.325f}, {159, 27, 1, 0.55f}, {159, 29, 0.779f, 0.776f},
    {159, 32, 0.52f, 0.584f}, {159, 33, 0.536f, 0.748f}, {159, 34, 0.599f, 0.851f}, {159, 35, 0.695f, 0.93f}, {159, 36, 0.843f, 0.972f},
    {160, 0, 0.113f, 0.406f}, {160, 1, 0.158f, 0.37f}, {160, 2, 0.224f, 0.323f}, {160, 3, 0.408f, 0.167f}, {160, 4, 0.501f, 0},
    {160, 5, 0.589f, 0.166f}, {160, 6, 0.662f, 0.236f}, {160, 7, 0.776f, 0.323f}, {160, 8, 0.849f, 0.379f}, {160, 9, 0.925f, 0.441f},
    {160, 10, 1, 0.593f}, {160, 11, 0.936f, 0.723f}, {160, 12, 0.772f, 0.776f}, {160, 13, 0.53f, 0.663f}, {160, 14, 0.539f, 0.721f},
    {160, 15, 0.56f, 0.775f}, {160, 16, 0.634f, 0.86f}, {160, 17, 0.744f, 0.929f}, {160, 18, 0.932f, 0.972f}, {160, 19, 0.932f, 1},
    {160, 20, 0.068f, 1}, {160, 21, 0.068f, 0.972f}, {160, 22, 0.25f, 0.932f}, {160, 23, 0.359f, 0.868f}, {160, 24, 0.438f, 0.775f},
    {160, 25, 0.47f, 0.663f}, {160, 26, 0.228f, 0.776f}, {160, 27, 0.067f, 0.726f}, {160, 28, 0, 0.597f},
    {166, 1, 0.243f, 0}, {166, 4, 0.5f, 0.288f}, {166, 5, 0.514f, 0.237f}, {166, 8, 0.757f, 0}, {166, 10, 1, 0.34f},
    {166, 11, 0.97f, 0.524f}, {166, 12, 0.829f, 0.671f}, {166, 13, 0.737f, 0.728f}, {166, 14, 0.585f, 0.845f}, {166, 15, 0.5f, 1},
    {166, 16, 0.415f, 0.845f}, {166, 17, 0.263f, 0.728f}, {166, 18, 0.145f, 0.653f}, {166, 19, 0.036f, 0.524f}, {166, 20, 0, 0.34f},
    {170, 0, 0.632f, 0.057f}, {170, 1, 0.689f, 0.192f}, {170, 2, 0.674f, 0.263f}, {170, 3, 0.637f, 0.326f}, {170, 4, 0.619f, 0.352f},
    {170, 5, 0.626f, 0.36f}, {170, 6, 0.648f, 0.336f}, {170, 7, 0.715f, 0.265f}, {170, 8, 0.813f, 0.235f}, {170, 9, 0.945f, 0.291f},
    {170, 10, 1, 0.429f}, {170, 11, 0.947f, 0.566f}, {170, 12, 0.818f, 0.624f}, {170, 13, 0.711f, 0.593f}, {170, 14, 0.706f, 0.591f},
    {170, 15, 0.7f, 0.595f}, {170, 16, 0.696f, 0.599f}, {170, 17, 0.726f, 0.617f}, {170, 18, 0.836f, 0.682f}, {170, 19, 0.88f, 0.809f},
    {170, 20, 0.826f, 0.944f}, {170, 21, 0.694f, 1}, {170, 22, 0.56f, 0.943f}, {170, 23, 0.506f, 0.793f}, {170, 24, 0.506f, 0.765f},
    {170, 25, 0.499f, 0.747f}, {170, 26, 0.493f, 0.763f}, {170, 27, 0.493f, 0.795f}, {170, 28, 0.481f, 0.878f}, {170, 29, 0.417f, 0.967f},
    {170, 30, 0.308f, 1}, {170, 31, 0.175f, 0.944f}, {170, 32, 0.121f, 0.802f}, {170, 33, 0.161f, 0.681f}, {170, 34, 0.274f, 0.613f},
    {170, 35, 0.304f, 0.595f}, {170, 36, 0.293f, 0.586f}, {170, 37, 0.269f, 0.595f}, {170, 38, 0.185f, 0.616f}, {170, 39, 0.055f, 0.56f},
    {170, 40, 0, 0.419f}, {170, 41, 0.055f, 0.284f}, {170, 42, 0.19f, 0.226f}, {170, 43, 0.282f, 0.255f}, {170, 44, 0.354f, 0.336f},
    {170, 45, 0.373f, 0.359f}, {170, 46, 0.379f, 0.353f}, {170, 47, 0.381f, 0.349f}, {170, 48, 0.367f, 0.326f}, {170, 49, 0.33f, 0.265f},
    {170, 50, 0.313f, 0.187f}, {170, 51, 0.367f, 0.056f}, {170, 52, 0.499f, 0},
    {193, 0, 0.483f, 1}, {193, 1, 0.483f, 0.797f}, {193, 5, 0.25f, 0.793f}, {193, 9, 0, 0.507f}, {193, 11, 0.101f, 0.464f},
    {193, 13, 0.053f, 0.328f}, {193, 16, 0.22f, 0.361f}, {193, 19, 0.219f, 0.269f}, {193, 20, 0.221f, 0.267f}, {193, 22, 0.377f, 0.456f},
    {193, 24, 0.399f, 0.428f}, {193, 26, 0.322f, 0.11f}, {193, 28, 0.41f, 0.165f}, {193, 30, 0.499f, 0}, {193, 32, 0.59f, 0.165f},
    {193, 34, 0.678f, 0.11f}, {193, 36, 0.6f, 0.428f}, {193, 38, 0.623f, 0.456f}, {193, 39, 0.776f, 0.271f}, {193, 40, 0.779f, 0.267f},
    {193, 41, 0.781f, 0.269f}, {193, 42, 0.78f, 0.276f}, {193, 44, 0.78f, 0.36f}, {193, 47, 0.948f, 0.328f}, {193, 49, 0.898f, 0.464f},
    {193, 51, 1, 0.507f}, {193, 52, 0.939f, 0.553f}, {193, 53, 0.737f, 0.725f}, {193, 55, 0.75f, 0.793f}, {193, 59, 0.517f, 0.797f},
    {193, 60, 0.517f, 1},
    {197, 0, 0.898f, 0.52f}, {197, 1, 0.912f, 0.598f}, {197, 2, 0.712f, 0.865f}, {197, 3, 0.657f, 0.881f}, {197, 4, 0.6f, 0.894f},
    {197, 5, 0.535f, 0.937f}, {197, 6, 0.51f, 1}, {197, 7, 0.489f, 1}, {197, 8, 0.464f, 0.937f}, {197, 9, 0.398f, 0.894f},
    {197, 10, 0.287f, 0.865f}, {197, 11, 0.088f, 0.598f}, {197, 12, 0.101f, 0.52f}, {197, 13, 0, 0.407f}, {197, 14, 0.426f, 0.237f},
    {197, 15, 0.532f, 0}, {197, 16, 0.633f, 0.036f}, {197, 17, 0.541f, 0.236f}, {197, 18, 1, 0.407f},
    {198, 2, 0.834f, 0.553f}, {198, 5, 0.706f, 1}, {198, 6, 0.53f, 0.731f}, {198, 7, 0.5f, 0.884f}, {198, 8, 0.471f, 0.731f},
    {198, 9, 0.295f, 1}, {198, 12, 0.166f, 0.553f}, {198, 15, 0, 0.08f}, {198, 17, 0.053f, 0}, {198, 18, 0.088f, 0.009f},
    {198, 19, 0.475f, 0.443f}, {198, 20, 0.478f, 0.427f}, {198, 21, 0.469f, 0.399f}, {198, 22, 0.478f, 0.37f}, {198, 23, 0.397f, 0.192f},
    {198, 24, 0.392f, 0.177f}, {198, 25, 0.406f, 0.158f}, {198, 26, 0.461f, 0.235f}, {198, 27, 0.5f, 0.337f}, {198, 28, 0.54f, 0.235f},
    {198, 29, 0.594f, 0.158f}, {198, 30, 0.609f, 0.177f}, {198, 31, 0.603f, 0.192f}, {198, 32, 0.522f, 0.37f}, {198, 33, 0.532f, 0.399f},
    {198, 34, 0.523f, 0.427f}, {198, 35, 0.525f, 0.444f}, {198, 36, 0.913f, 0.009f}, {198, 37, 0.948f, 0}, {198, 39, 1, 0.075f},
    {200, 1, 0.78f, 0.848f}, {200, 3, 0.563f, 0.658f}, {200, 4, 0.533f, 0.658f}, {200, 6, 0.378f, 1}, {200, 8, 0.436f, 0.658f},
    {200, 10, 0.219f, 0.848f}, {200, 12, 0, 0.63f}, {200, 14, 0.219f, 0.41f}, {200, 15, 0.368f, 0.468f}, {200, 16, 0.389f, 0.432f},
    {200, 18, 0.27f, 0.23f}, {200, 20, 0.5f, 0}, {200, 22, 0.73f, 0.23f}, {200, 24, 0.61f, 0.432f}, {200, 25, 0.631f, 0.468f},
    {200, 26, 0.78f, 0.41f}, {200, 28, 1, 0.63f},
    {218, 0, 0.996f, 0.492f}, {218, 1, 0.536f, 0.896f}, {218, 4, 0.491f, 0.935f}, {218, 5, 0.417f, 1}, {218, 8, 0.005f, 0.508f},
    {218, 9, 0, 0.477f}, {218, 10, 0.03f, 0.437f}, {218, 11, 0.026f, 0.409f}, {218, 12, 0.059f, 0.37f}, {218, 13, 0.057f, 0.347f},
    {218, 14, 0.092f, 0.307f}, {218, 15, 0.091f, 0.292f}, {218, 17, 0.129f, 0.249f}, {218, 18, 0.129f, 0.241f}, {218, 32, 0.476f, 0.027f},
    {218, 33, 0.503f, 0}, {218, 34, 0.53f, 0.027f}, {218, 48, 0.866f, 0.236f}, {218, 49, 0.876f, 0.235f}, {218, 51, 0.903f, 0.293f},
    {218, 52, 0.909f, 0.293f}, {218, 54, 0.938f, 0.355f}, {218, 56, 0.969f, 0.423f}, {218, 57, 1, 0.466f},
    {220, 2, 0.701f, 1}, {220, 5, 0.5f, 0.603f}, {220, 11, 0.167f, 0.832f}, {220, 23, 0.167f, 0.168f}, {220, 35, 0.832f, 0.168f},
    {222, 2, 0.684f, 0.609f}, {222, 8, 0.822f, 0.732f}, {222, 16, 0.5f, 1}, {222, 33, 0.052f, 0.655f}, {222, 41, 0.5f, 0},
    {224, 6, 0.542f, 1}, {224, 9, 0.176f, 0.763f}, {224, 14, 0, 0.552f}, {224, 16, 0.056f, 0.501f}, {224, 19, 0.265f, 0.644f},
    {224, 21, 0.332f, 0.519f}, {224, 25, 0.273f, 0.064f}, {224, 28, 0.456f, 0.396f}, {224, 29, 0.472f, 0.362f}, {224, 30, 0.472f, 0.136f},
    {224, 31, 0.533f, 0}, {224, 36, 0.628f, 0.421f}, {224, 40, 0.789f, 0.084f}, {224, 44, 0.762f, 0.486f}, {224, 45, 0.766f, 0.487f},
    {224, 47, 0.941f, 0.263f}, {224, 48, 1, 0.311f},
    {230, 1, 0.957f, 0.716f}, {230, 3, 0.875f, 0.792f}, {230, 5, 0.767f, 0.851f}, {230, 6, 0.554f, 0.851f}, {230, 7, 0.554f, 1},
    {230, 8, 0.445f, 1}, {230, 9, 0.445f, 0.851f}, {230, 10, 0.232f, 0.851f}, {230, 16, 0, 0.624f}, {230, 28, 0.499f, 0},
    {230, 30, 0.64f, 0.088f}, {230, 32, 0.776f, 0.181f}, {230, 34, 0.882f, 0.29f}, {230, 36, 0.958f, 0.405f}, {230, 38, 0.997f, 0.519f},
    {230, 40, 1, 0.624f},
    {233, 64, 0.528f, 1}, {233, 65, 0.472f, 1},
    {234, 0, 0.917f, 0.683f},
    {260, 0, 0.904f, 1}, {260, 2, 0.743f, 0.954f}, {260, 3, 0.564f, 1}, {260, 4, 0.437f, 1}, {260, 5, 0.257f, 0.954f},
    {260, 7, 0.096f, 1}, {260, 8, 0, 1}, {260, 9, 0, 0.887f}, {260, 10, 0.055f, 0.727f}, {260, 12, 0, 0.537f},
    {260, 13, 0, 0.463f}, {260, 14, 0.055f, 0.273f}, {260, 15, 0, 0.113f}, {260, 16, 0, 0}, {260, 17, 0.096f, 0},
    {260, 19, 0.257f, 0.046f}, {260, 20, 0.437f, 0}, {260, 21, 0.564f, 0}, {260, 22, 0.743f, 0.046f}, {260, 24, 0.904f, 0},
    {260, 25, 1, 0}, {260, 26, 1, 0.113f}, {260, 27, 0.945f, 0.273f}, {260, 29, 1, 0.463f}, {260, 30, 1, 0.538f},
    {260, 32, 0.945f, 0.727f}, {260, 33, 1, 0.887f}, {260, 34, 1, 1},
    {265, 3, 0.154f, 0.803f}, {265, 4, 0.124f, 0.681f}, {265, 6, 0.174f, 0.415f}, {265, 9, 0, 0.181f}, {265, 10, 0.056f, 0.081f},
    {265, 12, 0.5f, 0}, {265, 14, 0.94f, 0.081f}, {265, 15, 1, 0.181f}, {265, 18, 0.823f, 0.417f}, {265, 20, 0.87f, 0.693f},
    {265, 21, 0.84f, 0.817f}, {265, 25, 0.5f, 1},
    {266, 3, 0.083f, 0.825f}, {266, 4, 0.053f, 0.7f}, {266, 6, 0.129f, 0.452f}, {266, 9, 0, 0.227f}, {266, 10, 0.064f, 0.109f},
    {266, 12, 0.497f, 0}, {266, 14, 0.932f, 0.109f}, {266, 15, 1, 0.227f}, {266, 18, 0.869f, 0.452f}, {266, 20, 0.942f, 0.7f},
    {266, 21, 0.912f, 0.825f}, {266, 25, 0.497f, 1},
    {269, 0, 0.53f, 0.801f}, {269, 1, 0.428f, 0.965f}, {269, 2, 0.26f, 0.992f}, {269, 3, 0.095f, 0.932f}, {269, 4, 0, 0.835f},
    {269, 5, 0, 0.096f}, {269, 6, 0.136f, 0.238f}, {269, 7, 0.3f, 0.257f}, {269, 8, 0.443f, 0.2f}, {269, 9, 0.522f, 0.106f},
    {269, 10, 0.511f, 0.098f}, {269, 11, 0.48f, 0.126f}, {269, 12, 0.463f, 0.106f}, {269, 13, 0.472f, 0.062f}, {269, 14, 0.58f, 0.005f},
    {269, 15, 0.745f, 0.018f}, {269, 16, 0.906f, 0.079f}, {269, 17, 1, 0.169f}, {269, 18, 1, 0.892f}, {269, 19, 0.905f, 0.79f},
    {269, 20, 0.773f, 0.704f}, {269, 21, 0.637f, 0.658f}, {269, 22, 0.53f, 0.679f},
    {438, 2, 0.539f, 0.098f}, {438, 9, 0.539f, 0.218f}, {438, 12, 0.539f, 0.427f},
};

// Points where the outline passes smoothly along the horizontal (H) or vertical (V) through the end of
// part Part: the control points on either side lie on that line.
struct TSmooth {
    int32_t Id, Part;
    // 'H' asks for equal y, and the test treats whatever else stands here as 'V', equal x.
    char Axis;
};
// Both the part named and the one after it must be 4-point parts, since the test takes a control
// point from each without asking for the type. After the last part the next one is part 0, as with
// {170, 52}, whose passage lies at the outline's start.
const TSmooth SmoothEnds[] = {
    {159, 9, 'H'}, {159, 11, 'V'}, {159, 13, 'H'}, {159, 17, 'V'}, {159, 19, 'H'}, {159, 21, 'V'}, {159, 27, 'V'}, {159, 29, 'H'},
    {170, 1, 'V'}, {170, 10, 'V'}, {170, 12, 'H'}, {170, 19, 'V'}, {170, 21, 'H'}, {170, 30, 'H'}, {170, 32, 'V'}, {170, 38, 'H'},
    {170, 40, 'V'}, {170, 42, 'H'}, {170, 50, 'V'}, {170, 52, 'H'},
    {200, 1, 'H'}, {200, 10, 'H'}, {200, 12, 'V'}, {200, 14, 'H'}, {200, 18, 'V'}, {200, 20, 'H'}, {200, 22, 'V'}, {200, 26, 'H'}, {200, 28, 'V'},
    {224, 14, 'V'}, {224, 19, 'H'}, {224, 25, 'H'}, {224, 31, 'H'}, {224, 40, 'H'}, {224, 47, 'H'},
    {260, 2, 'H'}, {260, 5, 'H'}, {260, 10, 'V'}, {260, 14, 'V'}, {260, 19, 'H'}, {260, 22, 'H'}, {260, 27, 'V'}, {260, 32, 'V'},
};

// Control points the descriptions give: point 1 or 2 of the 4-point part Part.
struct TControl {
    // Which is 1 for the control point near the start of the part and 2 for the one near its end.
    // The point a curve leaves a joint by is therefore number 1 of the following part, which is
    // why the entries come in pairs such as {159, 19, 2} and {159, 20, 1}.
    int32_t Id, Part, Which;
    float X, Y;
};
// The pairs record smooth joints and corners alike. Around the end of part 19 of 159, at (0.5, 0),
// both handles have y = 0, so the curve passes level. Around the end of part 4 of 160, at (0.501,
// 0), they are (0.476, 0.068) and (0.522, 0.069), both below the point, which makes a sharp tip.
const TControl NamedControls[] = {
    {159, 19, 2, 0.436f, 0}, {159, 20, 1, 0.562f, 0}, {160, 4, 2, 0.476f, 0.068f}, {160, 5, 1, 0.522f, 0.069f},
    {166, 4, 2, 0.486f, 0.238f}, {166, 5, 1, 0.509f, 0.257f}, {166, 15, 2, 0.527f, 0.928f}, {166, 16, 1, 0.474f, 0.93f},
    {170, 52, 2, 0.447f, 0}, {170, 0, 1, 0.55f, 0}, {170, 8, 2, 0.775f, 0.236f}, {170, 9, 1, 0.86f, 0.236f},
    {200, 1, 2, 0.84f, 0.848f}, {200, 2, 1, 0.726f, 0.848f},
};

// How far each near-symmetric drawing may lie from its mirror image in x = 0.5.
struct TMirror {
    int32_t Id;
    // The largest distance allowed, as a fraction of the square's side: 0.01 lets a point of the
    // mirror image lie one hundredth of the width away from the drawing.
    float Tol;
};
const TMirror MirrorTolerances[] = {
    {159, 0.01f}, {160, 0.01f}, {166, 0.01f}, {170, 0.01f}, {198, 0.008f}, {265, 0.014f}, {266, 0.008f},
    // The fan's given stick ends alone differ from their mirror images by up to 0.022.
    {218, 0.0225f},
};
// clang-format on

TGPPointF ControlPoint(const TGPExtPolygon& O, int32_t Part, int32_t Which)
{
    // The cast does not check the type, so the caller must name a 4-point part. The tables that
    // lead here list such parts only by agreement; a line or 3-point part would be read as
    // something it is not.
    const auto* c = static_cast<const TGPPolyBezier4Part*>(O.Part(Part));
    // Returned by value, so the result stays good when the outline was a temporary, as in the loop
    // over NamedControls, where it is gone after the statement.
    return Which == 1 ? c->SP1() : c->SP2();
}

// Like SignedArea it flattens a copy, but with a tolerance of 0.0002 instead of 0.001. The
// distances and crossings measured on these points need the closer fit: the tightest mirror
// tolerance is 0.008, and the error of flattening must stay small beside it.
std::vector<TGPPointF> Flat(const TGPExtPolygon& O)
{
    TGPGraphicsPath flat(*O.Path());
    flat.Flatten(nullptr, 0.0002f);
    return flat.Points();
}

double DistanceToSegment(const TGPPointF& P, const TGPPointF& A, const TGPPointF& B)
{
    // Despite its name, len is the squared length; t needs no root, since it divides the dot
    // product by exactly that. The work is done in double so that differences of nearby float
    // coordinates lose as little as possible.
    const double dx = double(B.X) - A.X, dy = double(B.Y) - A.Y, len = dx * dx + dy * dy;
    // Clamping t keeps the nearest point on the segment. With A = (0, 0) and B = (1, 0), the point
    // (1.3, 0.4) gives t = 1.3, cut to 1, and a distance of 0.5 from B instead of 0.4 from the
    // endless line. A segment without length takes t = 0, the distance to A, and avoids a division
    // by zero.
    const double t = len > 0 ? std::clamp(((double(P.X) - A.X) * dx + (double(P.Y) - A.Y) * dy) / len, 0.0, 1.0) : 0;
    return std::hypot(P.X - (A.X + t * dx), P.Y - (A.Y + t * dy));
}

// The greatest distance of the outline's mirror image in x = 0.5 from the outline.
double MirrorDistance(const TGPExtPolygon& O)
{
    // Measuring in one direction is enough. Mirroring twice gives the original back, so the
    // distance from a mirrored point to the outline equals that from the point to the mirrored
    // outline.
    const std::vector<TGPPointF> pts = Flat(O);
    double worst = 0;
    for (const TGPPointF& p : pts) {
        const TGPPointF m{1 - p.X, p.Y};
        double best = 1e9;
        // The whole outline is searched for each point, because the two halves need not have
        // matching part numbers or the same number of flattened points. Distances go to segments
        // and not to points, so that a different spacing of the points is not taken for a lack of
        // symmetry. The modulo adds the closing segment.
        for (size_t j = 0; j < pts.size(); ++j)
            best = std::min(best, DistanceToSegment(m, pts[j], pts[(j + 1) % pts.size()]));
        // Keeps the greatest of the smallest distances, so a single misplaced bump decides the
        // result and can't be hidden by a good fit elsewhere.
        worst = std::max(worst, best);
    }
    return worst;
}

bool SegmentsCross(const TGPPointF& A, const TGPPointF& B, const TGPPointF& C, const TGPPointF& D)
{
    // Twice the signed area of the triangle P, Q, R: its sign says on which side of the line
    // through P and Q the point R lies, and zero means on the line.
    const auto side = [](const TGPPointF& P, const TGPPointF& Q, const TGPPointF& R) {
        return (double(Q.X) - P.X) * (double(R.Y) - P.Y) - (double(Q.Y) - P.Y) * (double(R.X) - P.X);
    };
    // Two segments cross when each has its ends on different sides of the other. For (0, 0) to (1,
    // 1) and (0, 1) to (1, 0) both products are 1 * -1 = -1, so they cross. The strict comparison
    // leaves out segments that merely touch, share an end or lie on one line, which gives a
    // product of zero.
    return side(A, B, C) * side(A, B, D) < 0 && side(C, D, A) * side(C, D, B) < 0;
}

// Goes through the four tables one after the other: ends of parts, control points, smooth passages
// and near symmetry. Each entry builds its outline anew, so the order of entries has no influence
// on the result.
TEST(PictorialCatalogue, DrawnOutlinesKeepTheirNamedPointsPassagesAndSymmetry)
{
    for (const TAt& at : NamedEnds) {
        const auto o = Build(at.Id);
        // Protects the access in the next line. A part number past the end points to a table entry
        // that no longer fits the outline, and the test stops there.
        ASSERT_LT(at.Part, o->PartCount()) << at.Id;
        ExpectPoint(o->Part(at.Part)->Pe(), at.X, at.Y, 1e-6f);
    }
    for (const TControl& c : NamedControls) {
        SCOPED_TRACE(c.Id);
        ExpectPoint(ControlPoint(*Build(c.Id), c.Part, c.Which), c.X, c.Y, 1e-6f);
    }
    for (const TSmooth& s : SmoothEnds) {
        SCOPED_TRACE(::testing::Message() << s.Id << " part " << s.Part);
        const auto o = Build(s.Id);
        const TGPPointF p = o->Part(s.Part)->Pe();
        const TGPPointF before = ControlPoint(*o, s.Part, 2);
        // The modulo is needed for a passage at the outline's start. For {170, 52, 'H'} the
        // control points are (0.447, 0) from part 52 and (0.55, 0) from part 0, around the end at
        // (0.499, 0): the three y values agree, and -0.052 * 0.051 is negative, so the handles lie
        // on opposite sides.
        const TGPPointF after = ControlPoint(*o, (s.Part + 1) % o->PartCount(), 1);
        if (s.Axis == 'H') {
            // Compared without tolerance, so the handles must be given with the very same
            // coordinate as the point. The product below must be negative: it is positive where
            // the curve turns back on itself and zero where a handle has shrunk onto the point.
            EXPECT_EQ(before.Y, p.Y);
            EXPECT_EQ(after.Y, p.Y);
            EXPECT_LT((before.X - p.X) * (after.X - p.X), 0) << "on either side";
        } else {
            EXPECT_EQ(before.X, p.X);
            EXPECT_EQ(after.X, p.X);
            EXPECT_LT((before.Y - p.Y) * (after.Y - p.Y), 0) << "on either side";
        }
    }
    for (const TMirror& m : MirrorTolerances)
        EXPECT_LE(MirrorDistance(*Build(m.Id)), m.Tol) << m.Id;
}

// Compares the flattened segments pair by pair, so the work grows with the square of their number.
// The crossings are counted before the check so that a failure gives one line per shape and its
// extent, not one line per pair.
TEST(PictorialCatalogue, NoOutlineCrossesItself)
{
    for (const int32_t id : PictorialIds()) {
        const std::vector<TGPPointF> p = Flat(*Build(id));
        const size_t n = p.size();
        size_t crossings = 0;
        // Starting b at a + 2 leaves out the neighbour that shares a point with segment a, and the
        // condition inside leaves out the pair of first and last segment, which meet at the start.
        // With five segments, a = 0 is held against 2 and 3 but not 4, and five pairs are tested
        // in total.
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 2; b < n; ++b)
                if (!(a == 0 && b == n - 1) && SegmentsCross(p[a], p[(a + 1) % n], p[b], p[(b + 1) % n]))
                    ++crossings;
        EXPECT_EQ(crossings, 0u) << id;
    }
}

// These outlines follow a rule closely but not to the last digit, so they are checked within the
// rounding of their coordinates instead of being listed as images in the Members table. The frame
// is the exception and must match its mirror image within 1e-6.
TEST(PictorialCatalogue, RuleDrawnMembersStayNearTheirRules)
{
    // The clover's quarters are the first quarter turned, the lily's left half its right half mirrored
    // and run backwards; both within 0.002.
    const auto clover = Build(esfKleeblatt);
    // Parts 12 to 47 are the second to fourth quarters. Part k belongs to part k % 12 of the first
    // quarter, turned k / 12 times: part 30 is part 6 after two turns.
    for (int32_t k = 12; k < 48; ++k) {
        const std::vector<TGPPointF> got = PartPoints(clover->Part(k));
        const std::vector<TGPPointF> base = PartPoints(clover->Part(k % 12));
        for (size_t i = 0; i < got.size(); ++i) {
            TGPPointF want = base[i];
            // One round is a quarter turn, (x, y) to (1 - y, x). Part 11 ends at (0.167, 0.832),
            // which turns into (0.168, 0.167); part 23 ends at (0.167, 0.168). The difference of
            // 0.001 in each coordinate shows why a tolerance is needed.
            for (int32_t q = 0; q < k / 12; ++q)
                want = TGPPointF{1 - want.Y, want.X};
            EXPECT_NEAR(got[i].X, want.X, 0.002f + 1e-6f) << "clover part " << k;
            EXPECT_NEAR(got[i].Y, want.Y, 0.002f + 1e-6f) << "clover part " << k;
        }
    }
    const auto lily = Build(esfLilie);
    for (int32_t j = 17; j <= 41; ++j) {
        // The left half is parts 17 to 41, from (0.5, 1) up to (0.5, 0). Part 17 pairs with part
        // 16, part 33 with part 0, and part 34 with -1, which stands for part 49. In C++ -1 % 50
        // is -1, so 50 is added before the second modulo to get a valid index.
        std::vector<TGPPointF> want = PartPoints(lily->Part(((33 - j) % 50 + 50) % 50));
        // The outline goes round in one direction, so one half is drawn upwards and the other
        // downwards. Reversing the points makes the start of the partner its end: part 33 ends at
        // (0.052, 0.655), and part 0 starts at (0.948, 0.655), its mirror image.
        std::reverse(want.begin(), want.end());
        const std::vector<TGPPointF> got = PartPoints(lily->Part(j));
        ASSERT_EQ(got.size(), want.size()) << "lily part " << j;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].X, 1 - want[i].X, 0.002f + 1e-6f) << "lily part " << j;
            EXPECT_NEAR(got[i].Y, want[i].Y, 0.002f + 1e-6f) << "lily part " << j;
        }
    }
    // The frame's top side is the exact mirror of its bottom side in y = 0.5.
    const auto frame = Build(esfRahmen01);
    // The bottom side is parts 0 to 8 and the top side parts 17 to 25, drawn the opposite way, so
    // part 17 pairs with part 8. Part 8 runs from (0.096, 1) to (0, 1); reversed and mirrored in y
    // it ends at (0.096, 0), as part 17 does.
    for (int32_t i = 0; i <= 8; ++i) {
        std::vector<TGPPointF> bottom = PartPoints(frame->Part(8 - i));
        std::reverse(bottom.begin(), bottom.end());
        const std::vector<TGPPointF> top = PartPoints(frame->Part(17 + i));
        ASSERT_EQ(top.size(), bottom.size());
        for (size_t k = 0; k < top.size(); ++k)
            ExpectPoint(top[k], bottom[k].X, 1 - bottom[k].Y, 1e-6f);
    }
    // The lime leaf's corners mirror in x = 0.999 - x within 0.001; its cubic parts are 0, 5, 11, 16, 18, 39.
    const auto leaf = Build(esfLindenblatt);
    TIds cubics;
    for (int32_t k = 0; k < leaf->PartCount(); ++k)
        if (leaf->Part(k)->PartType() == pptBezier4)
            cubics.push_back(k);
    // Pins the places of the curves as well as their number, which the table of facts already
    // gives as six. The corner check below looks at ends alone and would not notice a curve and a
    // line changing places.
    EXPECT_EQ(cubics, (TIds{0, 5, 11, 16, 18, 39}));
    // Looks for a partner among all corners, the corner itself included, since one on the axis is
    // its own image: the tip at (0.499, 0) gives 0.999 - 0.998 = 0.001, just within the limit. The
    // ends of parts 6 and 9, (0.554, 0.851) and (0.445, 0.851), fit exactly. The extra 1e-6
    // absorbs float rounding.
    for (int32_t k = 0; k < leaf->PartCount(); ++k) {
        const TGPPointF p = leaf->Part(k)->Pe();
        bool partner = false;
        for (int32_t j = 0; j < leaf->PartCount(); ++j) {
            const TGPPointF q = leaf->Part(j)->Pe();
            partner = partner || (std::abs(0.999f - p.X - q.X) <= 0.001f + 1e-6f && std::abs(p.Y - q.Y) <= 1e-6f);
        }
        EXPECT_TRUE(partner) << "lime leaf corner " << k;
    }
}

// Checks chosen corners of the first two snowflakes without regard to their part numbers, and for
// the fourth the places where it reaches the four sides together with its straight stem lines.
TEST(PictorialCatalogue, SnowflakesTouchTheSidesWhereTheyShould)
{
    // The starts of the parts are enough to list the corners: the outline is closed, so each end
    // is the start of another part.
    const auto vertices = [](int32_t Id) {
        std::vector<TGPPointF> v;
        const auto o = Build(Id);
        for (const auto& part : o->Parts())
            v.push_back(part->Ps());
        return v;
    };
    const auto has = [](const std::vector<TGPPointF>& V, float X, float Y) {
        return std::any_of(V.begin(), V.end(),
                           [&](const TGPPointF& p) { return std::abs(p.X - X) < 1e-6f && std::abs(p.Y - Y) < 1e-6f; });
    };
    const std::vector<TGPPointF> one = vertices(esfSchneeflocke1);
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {0.472f, 0.543f}, {0.444f, 0.5f},   {0.472f, 0.457f}, {0.528f, 0.457f}, {0.556f, 0.5f},
             {0.528f, 0.543f}, {0.472f, 0},      {0.528f, 0},      {0.028f, 0.772f}, {0, 0.728f},
             {0, 0.272f},      {0.028f, 0.228f}, {0.972f, 0.228f}, {1, 0.272f},      {1, 0.728f},
             {0.972f, 0.772f}, {0, 0.429f},      {0, 0.571f},      {1, 0.429f},      {1, 0.571f}})
        EXPECT_TRUE(has(one, x, y)) << "snowflake 1 at " << x << "," << y;
    const std::vector<TGPPointF> two = vertices(esfSchneeflocke2);
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0.602f, 0.566f},
                                                                   {0.501f, 0.625f},
                                                                   {0.399f, 0.566f},
                                                                   {0.402f, 0.445f},
                                                                   {0.501f, 0.382f},
                                                                   {0.6f, 0.445f},
                                                                   {0.911f, 0.505f},
                                                                   {0.703f, 0.867f},
                                                                   {0.295f, 0.874f},
                                                                   {0.088f, 0.505f},
                                                                   {0.29f, 0.126f},
                                                                   {0.706f, 0.133f},
                                                                   {1, 0.413f},
                                                                   {1, 0.597f},
                                                                   {0, 0.413f},
                                                                   {0, 0.597f},
                                                                   {0.323f, 0},
                                                                   {0.327f, 1}})
        EXPECT_TRUE(has(two, x, y)) << "snowflake 2 at " << x << "," << y;
    // The fourth: the tip lines on the top and bottom sides, and the side arms' cubic ends on the sides.
    const auto four = Build(esfSchneeflocke4);
    // Four flags gathered in one pass, because what matters is that such parts exist, not where in
    // the outline they come.
    bool top = false, bottom = false, left = false, right = false;
    for (const auto& part : four->Parts()) {
        const TGPPointF s = part->Ps(), e = part->Pe();
        const bool line = part->PartType() == pptLine;
        // Start and end are compared in order, so the direction counts too: the top line runs to
        // the right, from 0.477 to 0.494, and the bottom line to the left, from 0.508 to 0.496. A
        // line drawn the other way would not set the flag.
        top = top || (line && s == (TGPPointF{0.477f, 0}) && e == (TGPPointF{0.494f, 0}));
        bottom = bottom || (line && s == (TGPPointF{0.508f, 1}) && e == (TGPPointF{0.496f, 1}));
        left = left || (!line && e == (TGPPointF{0, 0.72f}));
        right = right || (!line && e == (TGPPointF{1, 0.732f}));
    }
    EXPECT_TRUE(top && bottom && left && right);
    // Both ends of these six lines have the same x, so they stand upright on x = 0.539. The start
    // in the table of facts and the named ends of parts 2, 9 and 12 add their heights.
    for (int32_t k : {0, 1, 2, 10, 11, 12}) {
        EXPECT_EQ(four->Part(k)->PartType(), pptLine) << k;
        EXPECT_EQ(four->Part(k)->Ps().X, 0.539f) << k;
        EXPECT_EQ(four->Part(k)->Pe().X, 0.539f) << k;
    }
}

// ---------------------------------------------------------------- turned and mirrored members

// The members the family descriptions give as the image of another; the eggs are built by their own
// rule in each orientation and must agree with the turn all the same.
// clang-format off
const TMember Members[] = {
    {168, TTransform::MX, 167, true, 12},   {172, TTransform::R90, 171, false, 0},  {173, TTransform::R180, 171, false, 0},
    {174, TTransform::R270, 171, false, 0}, {178, TTransform::R90, 177, false, 3},  {179, TTransform::R180, 177, false, 2},
    {180, TTransform::R270, 177, false, 2}, {182, TTransform::R90, 181, false, 3},  {183, TTransform::R180, 181, false, 1},
    {184, TTransform::R270, 181, false, 0}, {199, TTransform::R90, 198, false, 0},  {205, TTransform::R90, 204, false, 3},
    {206, TTransform::R180, 204, false, 2}, {207, TTransform::R270, 204, false, 1}, {209, TTransform::R90, 208, false, 3},
    {210, TTransform::R180, 208, false, 2}, {211, TTransform::R270, 208, false, 1}, {213, TTransform::R90, 212, false, 0},
    {214, TTransform::R180, 212, false, 0}, {215, TTransform::R270, 212, false, 0}, {217, TTransform::MX, 216, false, 0},
    {227, TTransform::MX, 226, false, 0},   {232, TTransform::MX, 231, false, 0},   {235, TTransform::R90, 234, false, 0},
    {239, TTransform::R90, 237, false, 1},  {241, TTransform::R180, 237, false, 0}, {242, TTransform::MX, 240, true, 7},
    {243, TTransform::R270, 237, false, 0}, {244, TTransform::MX, 238, true, 7},    {247, TTransform::R90, 245, false, 1},
    {249, TTransform::R180, 245, false, 0}, {250, TTransform::MX, 246, true, 7},    {251, TTransform::R270, 245, false, 0},
    {252, TTransform::MX, 248, true, 7},    {259, TTransform::MX, 258, false, 0},
};
// clang-format on

bool HasVertex(const TGPExtPolygon& O, float X, float Y)
{
    // Compares the starts of the parts alone, which covers each joint once in a closed outline.
    // Control points don't count as vertices.
    for (const auto& part : O.Parts())
        if (std::abs(part->Ps().X - X) < 1e-6f && std::abs(part->Ps().Y - Y) < 1e-6f)
            return true;
    return false;
}

// Holds each entry of the table against its base; an empty list of differences means that it is
// the image. Some starts can be checked by hand: 171 begins at (0.032, 0.976), a quarter turn
// sends (x, y) to (1 - y, x), and 172 begins at (0.024, 0.032).
TEST(PictorialCatalogue, MembersAreTheImagesOfTheirBases)
{
    for (const TMember& m : Members)
        EXPECT_TRUE(TransformDifferences(m).empty()) << m.Id << " differs from the image of " << m.Base;

    // The second burst is the mirrored first but for three corners, each shared by two parts.
    const auto burst = TransformDifferences(TMember{190, TTransform::MX, 189, true, 13});
    // The pairs are part and point, where point 0 is a line's start and point 1 its end. One moved
    // corner therefore shows up twice, as {2, 1} and {3, 0}. Comparing the complete list proves
    // both that these three corners differ and that nothing else does.
    EXPECT_EQ(burst, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {3, 0}, {9, 1}, {10, 0}, {18, 1}, {19, 0}}));
    const auto b190 = Build(esfSprechBlase06);
    // The three corners that don't follow from the first burst have to be fixed by their own
    // coordinates, or a wrong value there would still count as the expected difference.
    ExpectPoint(b190->Part(3)->Ps(), 0.726f, 0.789f, 1e-6f);
    ExpectPoint(b190->Part(10)->Ps(), 0.019f, 1, 1e-6f);
    ExpectPoint(b190->Part(19)->Ps(), 0.316f, 0.139f, 1e-6f);

    // Points the descriptions state for the members themselves.
    const std::pair<int32_t, TGPPointF> stated[] = {
        {168, {0.499f, 0.165f}}, {168, {0.712f, 1}}, {168, {0, 0.256f}},    {172, {1, 0.5f}},
        {172, {0.058f, 0.5f}},   {173, {0.5f, 1}},   {173, {0.5f, 0.058f}}, {174, {0, 0.5f}},
        {174, {0.942f, 0.5f}},   {217, {0.696f, 0}}, {227, {0.999f, 1}},    {259, {0.466f, 0}},
        {259, {0.391f, 0.071f}}, {178, {0, 0.5f}},   {213, {0.409f, 1}},    {232, {0.933f, 0.5f}},
    };
    for (const auto& [id, p] : stated)
        EXPECT_TRUE(HasVertex(*Build(id), p.X, p.Y)) << id << " at " << p.X << "," << p.Y;
    // Checks both ends of part 0, which settles the starting point and the direction together. A
    // set of vertices alone would be the same for an outline started elsewhere or run backwards.
    const auto firstPart = [](int32_t Id, TGPPointF S, TGPPointF E) {
        const auto o = Build(Id);
        ExpectPoint(o->Part(0)->Ps(), S.X, S.Y, 1e-6f);
        ExpectPoint(o->Part(0)->Pe(), E.X, E.Y, 1e-6f);
    };
    firstPart(esfPfeil02R, {0.554f, 1}, {0.387f, 1});
    firstPart(esfPfeil02OL, {0, 0}, {0.842f, 0});
    firstPart(esfSchneeflocke3, {0.403f, 1}, {0.317f, 0.917f});
    // The literal diagonal arrows are not turns of one another.
    EXPECT_FALSE(TransformDifferences(TMember{240, TTransform::R90, 238, false, 0}).empty());
}

// ---------------------------------------------------------------- worked examples

TEST(PictorialCatalogue, WorkedExamples)
{
    const auto heart = Build(esfKarteHerz1);
    ASSERT_EQ(heart->PartCount(), 21);
    // Compares two truth values, so it fails both when part 14 or 18 is not a line and when
    // another part is one.
    for (int32_t k = 0; k < 21; ++k)
        EXPECT_EQ(heart->Part(k)->PartType() == pptLine, k == 14 || k == 18) << k;

    // The first diamond suit keeps its depth, straight sides and text area through a value change.
    const auto diamond = Build(esfKarteKaro1);
    EXPECT_EQ(diamond->Dellung(), 0.2f);
    // The control point of each 3-point part lies in the middle of a side, which makes the curve a
    // straight line. The outline starts at (0.5, 1), and (0.25, 0.75) is halfway from there to (0,
    // 0.5).
    const TGPPointF mids[] = {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}};
    for (int32_t k = 0; k < 4; ++k) {
        // Must come before the cast in the next line, which takes the type on trust.
        ASSERT_EQ(diamond->Part(k)->PartType(), pptBezier3);
        ExpectPoint(static_cast<const TGPPolyBezier3Part*>(diamond->Part(k))->SP(), mids[k].X, mids[k].Y, 1e-6f);
    }
    const std::vector<TGPPointF> before = AllPoints(*diamond);
    diamond->SetAlterValues(80);
    // Called after the value is set so that a depth depending on it would have had its chance to
    // take effect. The comparison with the points saved before then shows that nothing moved.
    diamond->ApplyValues();
    EXPECT_EQ(AllPoints(*diamond).size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(AllPoints(*diamond)[i] == before[i]);
    EXPECT_EQ(diamond->Dellung(), 0.2f);
    EXPECT_TRUE(diamond->InnerRect() == (TGPRectF{0.25f, 0.25f, 0.5f, 0.5f}));

    // The egg on its side starts with the part of its own rule, to the bit.
    const auto egg = Build(esfEi1Rechts);
    EXPECT_TRUE(egg->Part(0)->Ps() == (TGPPointF{0.4f, 0}));
    // The handles follow from the quarter's own size: (0.7313704 - 0.4) / 0.6 and (0.5 - 0.223858)
    // / 0.5 both give about 0.5523, the usual factor for drawing a quarter ellipse as one cubic
    // curve.
    EXPECT_TRUE(ControlPoint(*egg, 0, 1) == (TGPPointF{0.7313704f, 0}));
    EXPECT_TRUE(ControlPoint(*egg, 0, 2) == (TGPPointF{1, 0.223858f}));
    EXPECT_TRUE(egg->Part(0)->Pe() == (TGPPointF{1, 0.5f}));
    // The pointed egg's tip is smooth, its handles shorter.
    const auto egg2 = Build(esfEi2Oben);
    // Both control points have y = 0 and lie 0.176142 to either side of x = 0.5, so the curve
    // passes level through the tip. The other egg's shorter handle is 0.276142 long, by contrast.
    EXPECT_TRUE(ControlPoint(*egg2, 0, 2) == (TGPPointF{0.323858f, 0}));
    EXPECT_TRUE(ControlPoint(*egg2, 1, 1) == (TGPPointF{0.676142f, 0}));
    // Eggs 1 and 2 touch each side of the square only at their four extreme points.
    for (int32_t id = esfEi1Oben; id <= esfEi2Links; ++id) {
        const auto o = Build(id);
        for (const TGPPointF& p : Flat(*o)) {
            // Compared with 0 and 1 without tolerance: a flattened point near an extreme lies
            // slightly inside and must not count as touching. A touching point has to be a vertex,
            // so a curve that runs flat along a side, or reaches it between its ends, is found.
            const int32_t onSides = (p.X == 0) + (p.X == 1) + (p.Y == 0) + (p.Y == 1);
            if (onSides) {
                EXPECT_TRUE(HasVertex(*o, p.X, p.Y)) << id << " touches a side at " << p.X << "," << p.Y;
            }
        }
    }

    // The ice cone's text area comes from the middles of its own sides.
    EXPECT_TRUE(Build(esfEisTueteO)->InnerRect() == (TGPRectF{0.375f, 0.04f, 0.25f, 0.585f}));

    // The X-shaped cross turned a quarter is itself, part k becoming part k + 3.
    const auto cross = Build(esfKreuzX);
    // A full turn is four steps of three parts, hence the modulo 12. The side lists in the facts
    // of 256 and 257 go by the same step: for 257 the top is {4, 5}, the right {7, 8}, the bottom
    // {10, 11} and the left {1, 2}.
    for (int32_t k = 0; k < 12; ++k) {
        const TGPPointF s = Transformed(TTransform::R90, cross->Part(k)->Ps());
        const TGPPointF e = Transformed(TTransform::R90, cross->Part(k)->Pe());
        EXPECT_TRUE(s == cross->Part((k + 3) % 12)->Ps() && e == cross->Part((k + 3) % 12)->Pe()) << k;
    }

    const auto cloud = Build(esfWolke);
    ASSERT_EQ(cloud->PartCount(), 14);
    EXPECT_EQ(cloud->Part(0)->PartType(), pptLine);
    EXPECT_TRUE(cloud->Part(0)->Ps() == (TGPPointF{1, 1}) && cloud->Part(0)->Pe() == (TGPPointF{0, 1}));

    // The fourth snowflake computes its text area from edges it does not have: the whole square.
    EXPECT_TRUE(Build(esfSchneeflocke4)->InnerRect() == (TGPRectF{0, 0, 1, 1}));
}

// ---------------------------------------------------------------- text warp

// A closed box from (X0, Y0) to (X1, Y1): a stand-in for a glyph.
void AddBox(TGPGraphicsPath& Path, float X0, float Y0, float X1, float Y1)
{
    // Four corners give three lines; CloseFigure adds the fourth. Closing also ends the figure, so
    // the next box added to the same path is not joined to this one by a stray line.
    const TGPPointF pts[] = {{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}};
    Path.AddLines(pts, 4);
    Path.CloseFigure();
}

bool Inside(const std::vector<TGPPointF>& Polygon, const TGPPointF& P)
{
    // Counts how often a ray from P to the right meets the outline; an odd number means inside.
    // The index j trails i and begins at the last point, which brings in the closing edge. An
    // empty polygon never enters the loop and gives false.
    bool in = false;
    for (size_t i = 0, j = Polygon.size() - 1; i < Polygon.size(); j = i++) {
        const TGPPointF &a = Polygon[i], &b = Polygon[j];
        // One end must lie above P and the other not, so a corner at the height of P counts for
        // one of two edges that pass through it, not both. Level edges fail the test, which also
        // keeps b.Y - a.Y from being zero in the division.
        if ((a.Y > P.Y) != (b.Y > P.Y) && P.X < (b.X - a.X) * (P.Y - a.Y) / (b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

// Bends two rows of boxes into the bubble and checks each resulting point twice: it must lie in
// the outline or very near it, and it must not have slipped into the tail, which is part of the
// same outline and would pass the first check.
TEST(PictorialCatalogue, TextFollowsTheBubbleClearOfItsTail)
{
    const TGPExtPolygons bubble(esfSprechBlase01);
    ASSERT_TRUE(bubble.CanDeform());
    const TGPRectF rect{0, 0, 100, 100};
    // Two lines of "glyphs" across the whole width.
    TGPGraphicsPath text;
    // Box g reaches from 2 + 12g to 10 + 12g, so the last one ends at 94, and the rows cover y
    // from 8 to 42 and from 58 to 92. The text thus nearly fills the rectangle and is pressed
    // against the edges of the bubble.
    for (int32_t line = 0; line < 2; ++line)
        for (int32_t g = 0; g < 8; ++g)
            AddBox(text, 2 + g * 12.0f, 8 + line * 50.0f, 10 + g * 12.0f, 42 + line * 50.0f);
    TGPGraphicsPath out;
    ASSERT_TRUE(bubble.DeformPath(rect, &text, &out));
    ASSERT_GT(out.Points().size(), text.Points().size()) << "the glyphs' sides are bent, not only moved";
    std::vector<TGPPointF> outline = Flat(*Build(esfSprechBlase01));
    // The outline lives in the unit square and the warped text in a rectangle of 100 by 100, so
    // the outline is scaled up before the two are compared.
    for (TGPPointF& p : outline)
        p = TGPPointF{p.X * 100, p.Y * 100};
    for (const TGPPointF& p : out.Points()) {
        double nearest = 1e9;
        for (size_t j = 0; j < outline.size(); ++j)
            nearest = std::min(nearest, DistanceToSegment(p, outline[j], outline[(j + 1) % outline.size()]));
        // Points on the edge may fall to either side through rounding and flattening, so up to 0.5
        // of the 100 units outside is accepted.
        EXPECT_TRUE(Inside(outline, p) || nearest < 0.5) << p.X << "," << p.Y;
        // On the bubble's side of the chord where the tail leaves (0.846, 0.691) and rejoins (0.677, 0.789).
        const double side = (67.7 - 84.6) * (double(p.Y) - 69.1) - (78.9 - 69.1) * (double(p.X) - 84.6);
        EXPECT_GE(side, -1.0) << p.X << "," << p.Y;
    }
}

TEST(PictorialCatalogue, TextInTheFourPointedDiamondStandsUpright)
{
    const TGPExtPolygons diamond(esfDiamant1);
    ASSERT_TRUE(diamond.CanDeform());
    const TGPRectF rect{0, 0, 100, 100};
    // Warps a box of 4 by 4 around the given place and returns the mean of the resulting points,
    // so that a bent or stretched box still has one position to compare.
    const auto centre = [&](float X, float Y) {
        TGPGraphicsPath glyph, out;
        AddBox(glyph, X - 2, Y - 2, X + 2, Y + 2);
        // An EXPECT, because a fatal ASSERT returns without a value and can't be used in a lambda
        // that returns one. If the warp gives no points the mean stays (0, 0), which the
        // comparisons with 50 below then reject.
        EXPECT_TRUE(diamond.DeformPath(rect, &glyph, &out));
        TGPPointF c{0, 0};
        for (const TGPPointF& p : out.Points())
            c = TGPPointF{c.X + p.X / float(out.Points().size()), c.Y + p.Y / float(out.Points().size())};
        return c;
    };
    // What stands at the upper left of the text stays upper left, and so on: neither turned nor mirrored.
    const TGPPointF ul = centre(30, 30), ur = centre(70, 30), ll = centre(30, 70), lr = centre(70, 70);
    EXPECT_LT(ul.X, 50);
    EXPECT_LT(ul.Y, 50);
    EXPECT_GT(ur.X, 50);
    EXPECT_LT(ur.Y, 50);
    EXPECT_LT(ll.X, 50);
    EXPECT_GT(ll.Y, 50);
    EXPECT_GT(lr.X, 50);
    EXPECT_GT(lr.Y, 50);
    EXPECT_LT(ul.X, ur.X);
    EXPECT_LT(ul.Y, ll.Y);
}

// Very short parts are where divisions by a length and hit tolerances go wrong first, so the
// shapes that have them are tested for length, hits and finite results.
TEST(PictorialCatalogue, ShortPartsStaySound)
{
    // The cancel mark's ends are closed by curves about 0.022 long.
    const auto cancel = Build(esfCancel);
    for (const int32_t k : {3, 14}) {
        const TGPPointF a = cancel->Part(k)->Ps(), b = cancel->Part(k)->Pe();
        // The straight distance between the ends, not the length along the curve. It must lie
        // between 0.0215 and 0.0235.
        EXPECT_NEAR(std::hypot(b.X - a.X, b.Y - a.Y), 0.0225, 0.001) << k;
    }
    // The bolts' points 0.001 from a corner, the snowflakes' short lines: every part has a length, is
    // found where it runs, and the shape made of it has a finite outline and text area.
    for (const int32_t id : {253, 226, 227, 258, 259, 233, 234, 235, 438}) {
        SCOPED_TRACE(id);
        const auto o = Build(id);
        for (int32_t k = 0; k < o->PartCount(); ++k) {
            const TGPPointF a = o->Part(k)->Ps(), b = o->Part(k)->Pe();
            // A part whose ends coincide has no direction along its chord.
            EXPECT_FALSE(a == b) << "part " << k;
            // Limited to lines, because the middle between the two ends lies on a line but
            // generally not on a curve.
            if (o->Part(k)->PartType() == pptLine) {
                EXPECT_TRUE(o->Part(k)->IsHit((a.X + b.X) / 2, (a.Y + b.Y) / 2)) << "part " << k;
            }
        }
        const TGPExtPolygons shape(id);
        EXPECT_TRUE(shape.TextAllowed());
        for (const TGPPointF& p : Flat(*o))
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }
}

// The direction in which part Index leaves its start (Leaving) or arrives at its end.
TGPPointF Direction(const TGPExtPolygon& O, int32_t Index, bool Leaving)
{
    // The first two or last two points give the tangent at that end: for a line its two ends, for
    // a curve the end and the control point next to it.
    const std::vector<TGPPointF> p = PartPoints(O.Part(Index));
    const TGPPointF a = Leaving ? p[0] : p[p.size() - 2], b = Leaving ? p[1] : p.back();
    // The two points must differ. If they coincide the division gives no number, and the
    // comparison in the corner test then fails instead of passing unnoticed.
    const float len = std::hypot(b.X - a.X, b.Y - a.Y);
    return TGPPointF{(b.X - a.X) / len, (b.Y - a.Y) / len};
}

TEST(PictorialCatalogue, DrawnCornersAreSharp)
{
    // (shape, part): the outline turns at the end of the part by more than 10 degrees.
    const std::pair<int32_t, int32_t> corners[] = {
        {159, 5},  {159, 32}, {160, 4},  {160, 13}, {160, 25}, {166, 4},  {166, 15}, {200, 3},
        {200, 15}, {200, 24}, {218, 10}, {218, 12}, {218, 14}, {218, 32}, {218, 34}, {222, 8},
        {222, 33}, {222, 49}, {260, 0},  {260, 3},  {260, 4},  {260, 7},
    };
    // The counterpart to the smooth passages: it fails if a tip has been rounded off by lining up
    // its handles.
    for (const auto& [id, k] : corners) {
        const auto o = Build(id);
        const TGPPointF in = Direction(*o, k, false), out = Direction(*o, (k + 1) % o->PartCount(), true);
        // The directions have length 1, so their dot product is the cosine of the turn, and
        // smaller means sharper; the limit is about 0.985. At the tip of 160 after part 4 the
        // outline arrives along (0.345, -0.939) and leaves along (0.291, 0.957), which gives about
        // -0.80, far beyond 10 degrees.
        EXPECT_LT(in.X * out.X + in.Y * out.Y, std::cos(10 * 3.14159265 / 180)) << id << " after part " << k;
    }
}

} // namespace pictorial_catalogue

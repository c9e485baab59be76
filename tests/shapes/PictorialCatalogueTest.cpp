// The pictorial shapes of the catalogue (159 to 271 without the compound ones, and 438): each one's
// facts from a table kept apart from the outline files, the soundness of every outline, the members
// that are turned or mirrored images of another, and the worked examples of the families.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeBuilders.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "shapes/ShapeExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Named, so that its helpers stay apart from those of the other catalogue tests in a unity build.
namespace pictorial_catalogue {

using TIds = std::vector<int32_t>;

TIds Range(int32_t From, int32_t To)
{
    TIds ids;
    for (int32_t i = From; i <= To; ++i)
        ids.push_back(i);
    return ids;
}

struct TPictorialFacts {
    int32_t Id;
    int32_t Lines, Cubics; // 4-point parts; the 3-point parts are the rest
    int32_t Parts;
    TGPPointF Start;
    TGPExtDeformKind Deform;
    TIds Top, Right, Bottom, Left;
    TGPRectF Area;
};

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

TIds PictorialIds()
{
    TIds ids;
    for (const TPictorialFacts& f : Facts())
        ids.push_back(f.Id);
    return ids;
}

std::vector<int32_t> List(const TIntegerDynArray& L) { return std::vector<int32_t>(L.begin(), L.end()); }

std::unique_ptr<TGPExtPolygon> Build(int32_t Form, float Value = 0.2f)
{
    return std::make_unique<TGPExtPolygon>(nullptr, Form, Value, Value, Value, Value);
}

// The points of one part as they run: start, control points, end.
std::vector<TGPPointF> PartPoints(const TGPPolyBasisPart* Part)
{
    std::vector<TGPPointF> pts{Part->Ps()};
    if (Part->PartType() == pptBezier3)
        pts.push_back(static_cast<const TGPPolyBezier3Part*>(Part)->SP());
    if (Part->PartType() == pptBezier4) {
        pts.push_back(static_cast<const TGPPolyBezier4Part*>(Part)->SP1());
        pts.push_back(static_cast<const TGPPolyBezier4Part*>(Part)->SP2());
    }
    pts.push_back(Part->Pe());
    return pts;
}

std::vector<TGPPointF> AllPoints(const TGPExtPolygon& O)
{
    std::vector<TGPPointF> pts;
    for (const auto& part : O.Parts())
        for (const TGPPointF& p : PartPoints(part.get()))
            pts.push_back(p);
    return pts;
}

double SignedArea(const TGPExtPolygon& O)
{
    TGPGraphicsPath flat(*O.Path());
    flat.Flatten(nullptr, 0.001f);
    const std::vector<TGPPointF>& p = flat.Points();
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TGPPointF& a = p[i];
        const TGPPointF& b = p[(i + 1) % p.size()];
        sum += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    return sum / 2;
}

const TGPPolyBezier4Part* Cubic(const TGPExtPolygon& O, int32_t Index)
{
    EXPECT_EQ(O.Part(Index)->PartType(), pptBezier4) << "part " << Index;
    return static_cast<const TGPPolyBezier4Part*>(O.Part(Index));
}

TEST(PictorialCatalogue, EveryBuilderIsRegistered)
{
    EXPECT_TRUE(NotationBuildersRegistered());
    EXPECT_TRUE(PictorialBuildersRegistered());
    for (const int32_t id : PictorialIds())
        EXPECT_NE(OutlineBuilder(id), nullptr) << id;
}

TEST(PictorialCatalogue, EachShapeHasItsFacts)
{
    for (const TPictorialFacts& f : Facts()) {
        SCOPED_TRACE(f.Id);
        const auto o = Build(f.Id);
        EXPECT_EQ(o->ClipForm(), f.Id);
        int32_t lines = 0, cubics = 0;
        for (const auto& part : o->Parts()) {
            lines += part->PartType() == pptLine;
            cubics += part->PartType() == pptBezier4;
        }
        EXPECT_EQ(o->PartCount(), f.Parts);
        EXPECT_EQ(lines, f.Lines);
        EXPECT_EQ(cubics, f.Cubics);
        if (o->PartCount() > 0)
            ExpectPoint(o->Part(0)->Ps(), f.Start.X, f.Start.Y, 1e-6f);
        EXPECT_EQ(o->DeformKind(), f.Deform);
        EXPECT_EQ(List(o->TLParts()), f.Top);
        EXPECT_EQ(List(o->RLParts()), f.Right);
        EXPECT_EQ(List(o->BLParts()), f.Bottom);
        EXPECT_EQ(List(o->LLParts()), f.Left);
        ExpectRect(o->InnerRect(), f.Area.X, f.Area.Y, f.Area.Width, f.Area.Height, 1e-6f);
        const TGPExtPolygons shape(f.Id);
        EXPECT_TRUE(shape.TextAllowed());
        EXPECT_EQ(shape.CanDeform(), f.Deform != edkNone);
    }
}

// Shapes whose drawn line stays inside a side of the square, or that do not fill it.
struct TExtent {
    int32_t Id;
    float X0, Y0, X1, Y1;
    float Tol;
};
const TExtent StatedExtents[] = {
    {177, 0.25f, 0, 0.75f, 1, 1e-6f},
    {179, 0.25f, 0, 0.75f, 1, 1e-6f},
    {178, 0, 0.25f, 1, 0.75f, 1e-6f},
    {180, 0, 0.25f, 1, 0.75f, 1e-6f},
    {262, 0.016f, 0, 0.995f, 1, 1e-3f},
    {264, 0.0015f, 0, 0.9991f, 1, 1e-4f},
    {267, 0.0037f, 0, 1, 1, 1e-4f},
    {269, 0, 0.003f, 1, 0.995f, 1e-3f},
    {270, 0.004f, 0.002f, 0.99f, 0.994f, 1e-3f},
};

bool Anticlockwise(int32_t Id) { return Id == 217 || Id == 227 || Id == 232 || Id == 259; }

TEST(PictorialCatalogue, EveryOutlineIsClosedFiniteInItsDirectionAndExtent)
{
    for (const int32_t id : PictorialIds()) {
        SCOPED_TRACE(id);
        const auto o = Build(id);
        ASSERT_GT(o->PartCount(), 0);
        for (int32_t i = 0; i < o->PartCount(); ++i)
            EXPECT_TRUE(o->Part(i)->Pe() == o->Part((i + 1) % o->PartCount())->Ps()) << "part " << i;
        for (const TGPPointF& p : AllPoints(*o)) {
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            // Every point, control points included, lies in the unit square.
            EXPECT_TRUE(p.X >= 0 && p.X <= 1 && p.Y >= 0 && p.Y <= 1) << p.X << "," << p.Y;
        }
        if (Anticlockwise(id))
            EXPECT_LT(SignedArea(*o), 0);
        else
            EXPECT_GT(SignedArea(*o), 0);
        const TGPRectF& b = o->Bounds();
        const auto stated =
            std::find_if(std::begin(StatedExtents), std::end(StatedExtents), [&](const TExtent& e) { return e.Id == id; });
        if (stated != std::end(StatedExtents))
            ExpectRect(b, stated->X0, stated->Y0, stated->X1 - stated->X0, stated->Y1 - stated->Y0, stated->Tol);
        else
            ExpectRect(b, 0, 0, 1, 1, 1e-5f);
    }
}

TEST(PictorialCatalogue, BuildingTwiceAndAlterValuesChangeNothing)
{
    for (const int32_t id : PictorialIds()) {
        SCOPED_TRACE(id);
        const auto a = Build(id), b = Build(id), c = Build(id, 0.75f);
        const std::vector<TGPPointF> pa = AllPoints(*a), pb = AllPoints(*b), pc = AllPoints(*c);
        ASSERT_EQ(pa.size(), pb.size());
        ASSERT_EQ(pa.size(), pc.size());
        for (size_t i = 0; i < pa.size(); ++i)
            EXPECT_TRUE(pa[i] == pb[i] && pa[i] == pc[i]) << "point " << i;
        EXPECT_TRUE(a->InnerRect() == b->InnerRect() && a->InnerRect() == c->InnerRect());
        // A changed value reshapes none of them.
        a->SetAlterValues(60, 10, 90, 35);
        const std::vector<TGPPointF> after = AllPoints(*a);
        for (size_t i = 0; i < pa.size(); ++i)
            EXPECT_TRUE(after[i] == pb[i]) << "point " << i;
    }
}

} // namespace pictorial_catalogue

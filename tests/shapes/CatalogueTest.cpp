// The geometric shapes of the catalogue (identifiers 1 to 158 without the compound 126): each one's
// facts from a table kept apart from the outline files, the soundness of every outline, the family
// members that are transforms of one another, and how the outlines answer the alter values.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/PolygonInfos.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/ShapePoints.h"

#include "common/StreamBytes.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "shapes/CatalogueTestHelpers.h"
#include "shapes/ShapeExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using catalogue_test::AllPoints;
using catalogue_test::Build;
using catalogue_test::List;
using catalogue_test::SignedArea;
using catalogue_test::TMember;
using catalogue_test::TransformDifferences;
using catalogue_test::TTransform;

// Lies outside the unit square, so it cannot be mistaken for a real starting point.
// EachShapeHasItsFacts compares against it by value and then skips the start check.
constexpr TGPPointF NoStart{-1, -1};
// Marks a row whose text area is not compared. The test looks at the sign of the width, so -1
// there is what switches the comparison off. Such a row must still yield an area of positive width
// and height.
constexpr TGPRectF NoArea{-1, -1, -1, -1};

// One row of expected values for one identifier. Coordinates are in the unit square with y
// pointing down, and parts are counted from 0 in the order the outline is walked. A row is
// compared with a freshly built outline, so a deliberate change to an outline needs its row
// changed too.
struct TShapeFacts {
    int32_t Id;
    // The short form holds one letter followed by a count and cannot mix kinds. A mixed outline
    // has to be spelled out in full, as in "LCCLL".
    const char* Kinds; // one letter a part (L line, S and B 3-point, C 4-point); "L6" is six lines
    TGPPointF Start;
    // Besides being compared with the outline's own kind, this decides what CanDeform of the whole
    // shape must answer: false for edkNone, true for the other kinds.
    TGPExtDeformKind Deform;
    // Part indexes that make up the four sides, compared element by element, so their order
    // counts. A side may wrap past the last part: {7,0,1} is the top of an eight-part outline
    // whose part 0 runs along the upper edge. An empty list means that the side has no parts of
    // its own.
    std::vector<int32_t> Top, Right, Bottom, Left;
    TGPRectF Area; // at the starting values 0.2
    // Absolute tolerance for the four numbers of Area. Rows with curved sides often take 0.05
    // where the others take 1e-6, and it plays no part in rows that hold NoArea.
    float AreaTolerance;
};

// Taken from the family descriptions, not from the outline files.
const std::vector<TShapeFacts>& ShapeFacts()
{
    // clang-format off
    static const std::vector<TShapeFacts> facts = {
        {1, "LLLL", {0.0f, 0.0f}, edkNone, {0}, {1}, {2}, {3}, {0.0f, 0.0f, 1.0f, 1.0f}, 1e-6f},
        {2, "LCLCLCLC", NoStart, edkBoth, {7,0,1}, {1,2,3}, {3,4,5}, {5,6,7}, {0.0292893f, 0.0292893f, 0.9414214f, 0.9414214f}, 1e-6f},
        {3, "LLCLLC", NoStart, edkBoth, {5,0}, {1,2}, {2,3}, {4,5}, {0.0292893f, 0.0292893f, 0.9414214f, 0.9414214f}, 1e-6f},
        {4, "LCLLCL", NoStart, edkBoth, {0,1}, {1,2}, {3,4}, {4,5}, {0.0292893f, 0.0292893f, 0.9414214f, 0.9414214f}, 1e-6f},
        {5, "LCLCLCLC", NoStart, edkBoth, {7,0,1}, {1,2,3}, {3,4,5}, {5,6,7}, {0.0707107f, 0.0707107f, 0.8585786f, 0.8585786f}, 1e-6f},
        {6, "LBLB", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3}, {0.075f, 0.0f, 0.85f, 1.0f}, 0.05f},
        {7, "BLBL", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, {0.0f, 0.075f, 1.0f, 0.85f}, 0.05f},
        {8, "BBBB", {0.0f, 0.0f}, edkBoth, {0}, {1}, {2}, {3}, {0.075f, 0.075f, 0.85f, 0.85f}, 0.05f},
        {9, "LBLB", {0.1f, 0.0f}, edkVert, {}, {1}, {}, {3}, {0.1f, 0.0f, 0.8f, 1.0f}, 1e-6f},
        {10, "BLBL", {0.0f, 0.1f}, edkHorz, {0}, {}, {2}, {}, {0.0f, 0.1f, 1.0f, 0.8f}, 1e-6f},
        {11, "BBBB", {0.1f, 0.1f}, edkBoth, {0}, {1}, {2}, {3}, {0.1f, 0.1f, 0.8f, 0.8f}, 1e-6f},
        {12, "SSSS", {0.5f, 1.0f}, edkHorz, {1,2}, {}, {3,0}, {}, {0.25f, 0.25f, 0.5f, 0.5f}, 1e-6f},
        {13, "S6", {0.0f, 0.5f}, edkVert, {}, {2,3}, {}, {5,0}, {0.25f, 0.0669873f, 0.5f, 0.8660254f}, 1e-6f},
        {14, "S6", {0.5f, 1.0f}, edkHorz, {2,3}, {}, {5,0}, {}, {0.0669873f, 0.25f, 0.8660254f, 0.5f}, 1e-6f},
        {15, "S8", {0.3086583f, 0.9619398f}, edkHorz, {2,3,4}, {}, {6,7,0}, {}, {0.1733593f, 0.1733593f, 0.6532815f, 0.6532815f}, 1e-6f},
        {16, "S8", {0.2f, 0.0f}, edkHorz, {7,0,1}, {}, {3,4,5}, {}, {0.1f, 0.1f, 0.8f, 0.8f}, 1e-6f},
        {17, "S10", {0.5f, 1.0f}, edkHorz, {3,4,5,6}, {}, {8,9,0,1}, {}, {0.2061074f, 0.0954915f, 0.5877853f, 0.809017f}, 1e-6f},
        {18, "S12", {0.5f, 1.0f}, edkHorz, {3,4,5,6,7,8}, {}, {9,10,11,0,1,2}, {}, {0.1584936f, 0.1584936f, 0.6830127f, 0.6830127f}, 1e-6f},
        {19, "CCCC", {0.5f, 0.0f}, edkHorz, {3,0}, {}, {1,2}, {}, {0.1464466f, 0.1464466f, 0.7071068f, 0.7071068f}, 1e-6f},
        {20, "SCCSCC", {0.25f, 0.0f}, edkBoth, {0}, {1,2}, {3}, {4,5}, {0.25f, 0.0f, 0.5f, 1.0f}, 1e-6f},
        {21, "CCSCCS", {0.0f, 0.25f}, edkBoth, {0,1}, {2}, {3,4}, {5}, {0.0f, 0.25f, 1.0f, 0.5f}, 1e-6f},
        {22, "CSCS", {0.0f, 0.0f}, edkBoth, {0}, {1}, {2}, {3}, {0.0f, 0.1f, 1.0f, 0.8f}, 1e-6f},
        {23, "CSCS", {0.0f, 0.1f}, edkBoth, {0}, {1}, {2}, {3}, {0.0f, 0.1f, 1.0f, 0.8f}, 1e-6f},
        {24, "SCSC", {0.0f, 0.0f}, edkBoth, {0}, {1}, {2}, {3}, {0.1f, 0.0f, 0.757f, 1.0f}, 0.05f},
        {25, "SCSC", {0.1f, 0.0f}, edkBoth, {0}, {1}, {2}, {3}, {0.1f, 0.0f, 0.757f, 1.0f}, 0.05f},
        {26, "CCCC", {0.05f, 0.05f}, edkBoth, {0}, {1}, {2}, {3}, {0.0789f, 0.0789f, 0.8423f, 0.8007f}, 0.05f},
        {27, "CCCC", {0.05f, 0.05f}, edkBoth, {0}, {1}, {2}, {3}, {0.0789f, 0.0789f, 0.8423f, 0.8007f}, 0.05f},
        {28, "SSSS", {0.25f, 0.0f}, edkVert, {}, {1}, {}, {3}, {0.25f, 0.0f, 0.5f, 1.0f}, 1e-6f},
        {29, "SSSS", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3}, {0.25f, 0.0f, 0.5f, 1.0f}, 1e-6f},
        {30, "SSSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, {0.0f, 0.25f, 1.0f, 0.5f}, 1e-6f},
        {31, "SSSS", {0.0f, 0.25f}, edkHorz, {0}, {}, {2}, {}, {0.0f, 0.25f, 1.0f, 0.5f}, 1e-6f},
        {32, "SSSS", {0.3f, 0.0f}, edkVert, {}, {1}, {}, {3}, {0.3f, 0.0f, 0.4f, 1.0f}, 1e-6f},
        {33, "SSSS", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3}, {0.3f, 0.0f, 0.4f, 1.0f}, 1e-6f},
        {34, "SSSS", {0.0f, 0.3f}, edkHorz, {0}, {}, {2}, {}, {0.0f, 0.3f, 1.0f, 0.4f}, 1e-6f},
        {35, "SSSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, {0.0f, 0.3f, 1.0f, 0.4f}, 1e-6f},
        {36, "SSSS", {0.0f, 0.25f}, edkHorz, {0}, {}, {2}, {}, {0.25f, 0.1875f, 0.5f, 0.25f}, 1e-6f},
        {37, "SSSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, {0.25f, 0.1875f, 0.5f, 0.25f}, 1e-6f},
        {38, "SSSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, {0.25f, 0.5625f, 0.5f, 0.25f}, 1e-6f},
        {39, "SSSS", {0.0f, 0.75f}, edkHorz, {0}, {}, {2}, {}, {0.25f, 0.5625f, 0.5f, 0.25f}, 1e-6f},
        {40, "S6", {0.0f, 0.25f}, edkBoth, {0,1}, {2}, {3,4}, {5}, {0.0f, 0.25f, 1.0f, 0.5f}, 1e-6f},
        {41, "S6", {0.0f, 0.0f}, edkBoth, {0}, {1,2}, {3}, {4,5}, {0.25f, 0.0f, 0.5f, 1.0f}, 1e-6f},
        {42, "S6", {0.0f, 0.0f}, edkBoth, {0,1}, {2}, {3,4}, {5}, {0.0f, 0.25f, 1.0f, 0.5f}, 1e-6f},
        {43, "S6", {0.25f, 0.0f}, edkBoth, {0}, {1,2}, {3}, {4,5}, {0.25f, 0.0f, 0.5f, 1.0f}, 1e-6f},
        {44, "LLLSLLLS", {0.0f, 0.2f}, edkBoth, {0,1,2}, {3}, {4,5,6}, {7}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {45, "LLLSLLLS", {0.0f, 0.0f}, edkBoth, {0,1,2}, {3}, {4,5,6}, {7}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {46, "SLLLSLLL", {0.0f, 0.0f}, edkBoth, {0}, {1,2,3}, {4}, {5,6,7}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {47, "SLLLSLLL", {0.2f, 0.0f}, edkBoth, {0}, {1,2,3}, {4}, {5,6,7}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {48, "LLLLSLLLLS", {0.0f, 0.2f}, edkBoth, {0,1,2,3}, {4}, {5,6,7,8}, {9}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {49, "LLLLSLLLLS", {0.0f, 0.0f}, edkBoth, {0,1,2,3}, {4}, {5,6,7,8}, {9}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {50, "SLLLLSLLLL", {0.0f, 0.0f}, edkBoth, {0}, {1,2,3,4}, {5}, {6,7,8,9}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {51, "SLLLLSLLLL", {0.2f, 0.0f}, edkBoth, {0}, {1,2,3,4}, {5}, {6,7,8,9}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {52, "L6", {0.0f, 0.0f}, edkHorz, {0,1}, {}, {3,4}, {}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {53, "L8", {0.0f, 0.2f}, edkHorz, {0,1,2}, {}, {4,5,6}, {}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {54, "L8", {0.0f, 0.0f}, edkHorz, {0,1,2}, {}, {4,5,6}, {}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {55, "L8", {0.0f, 0.0f}, edkHorz, {0,1,2}, {}, {4,5,6}, {}, {0.0f, 0.2f, 1.0f, 0.6f}, 1e-6f},
        {56, "L6", {0.0f, 0.0f}, edkVert, {}, {1,2}, {}, {4,5}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {57, "L8", {0.2f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5,6,7}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {58, "L8", {0.0f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5,6,7}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {59, "L8", {0.0f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5,6,7}, {0.2f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {60, "L5", {0.0f, 0.4f}, edkHorz, {0,1}, {}, {3}, {}, {0.0f, 0.4f, 1.0f, 0.6f}, 1e-6f},
        {61, "L5", {0.0f, 0.0f}, edkVert, {}, {1,2}, {}, {4}, {0.0f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {62, "L5", {0.0f, 0.0f}, edkHorz, {0}, {}, {2,3}, {}, {0.0f, 0.0f, 1.0f, 0.6f}, 1e-6f},
        {63, "L5", {0.4f, 0.0f}, edkVert, {}, {1}, {}, {3,4}, {0.4f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {64, "L6", {0.0f, 0.4f}, edkHorz, {0,1,2}, {}, {4}, {}, {0.0f, 0.4f, 1.0f, 0.6f}, 1e-6f},
        {65, "L6", {0.0f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5}, {0.0f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {66, "L6", {0.0f, 0.0f}, edkHorz, {0}, {}, {2,3,4}, {}, {0.0f, 0.0f, 1.0f, 0.6f}, 1e-6f},
        {67, "L6", {0.4f, 0.0f}, edkVert, {}, {1}, {}, {3,4,5}, {0.4f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {68, "L5", {0.0f, 0.0f}, edkHorz, {0,1}, {}, {3}, {}, {0.0f, 0.4f, 1.0f, 0.6f}, 1e-6f},
        {69, "L5", {0.0f, 0.0f}, edkVert, {}, {1,2}, {}, {4}, {0.0f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {70, "L5", {0.0f, 0.0f}, edkHorz, {0}, {}, {2,3}, {}, {0.0f, 0.0f, 1.0f, 0.6f}, 1e-6f},
        {71, "L5", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3,4}, {0.4f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {72, "L6", {0.0f, 0.0f}, edkHorz, {0,1,2}, {}, {4}, {}, {0.0f, 0.4f, 1.0f, 0.6f}, 1e-6f},
        {73, "L6", {0.0f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5}, {0.0f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {74, "L6", {0.0f, 0.0f}, edkHorz, {0}, {}, {2,3,4}, {}, {0.0f, 0.0f, 1.0f, 0.6f}, 1e-6f},
        {75, "L6", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3,4,5}, {0.4f, 0.0f, 0.6f, 1.0f}, 1e-6f},
        {76, "CSBS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {77, "CSBS", {0.0f, 0.5f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {78, "CSBS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {79, "CSBS", {0.0f, 0.5f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {80, "BSBS", {0.0f, 0.2f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {81, "BSBS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {82, "SBSB", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3}, NoArea, 0},
        {83, "SBSB", {0.2f, 0.0f}, edkVert, {}, {1}, {}, {3}, NoArea, 0},
        {84, "BBBSBBBS", {0.0f, 0.1f}, edkHorz, {0,1,2}, {}, {4,5,6}, {}, NoArea, 0},
        {85, "BBBSBBBS", {0.0f, 0.1f}, edkHorz, {0,1,2}, {}, {4,5,6}, {}, NoArea, 0},
        {86, "SBBBSBBB", {0.1f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5,6,7}, NoArea, 0},
        {87, "SBBBSBBB", {0.1f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5,6,7}, NoArea, 0},
        {88, "CCS", {0.0f, 0.5f}, edkHorz, {0,1}, {}, {2}, {}, {0.14644662f, 0.14644662f, 0.7071068f, 0.35355338f}, 1e-6f},
        {89, "CCS", {0.5f, 0.0f}, edkVert, {}, {0,1}, {}, {2}, {0.5f, 0.14644662f, 0.3535534f, 0.7071068f}, 1e-6f},
        {90, "CCS", {1.0f, 0.5f}, edkHorz, {2}, {}, {0,1}, {}, {0.14644662f, 0.5f, 0.7071068f, 0.3535534f}, 1e-6f},
        {91, "CCS", {0.5f, 1.0f}, edkVert, {}, {2}, {}, {0,1}, {0.14644662f, 0.14644662f, 0.35355338f, 0.7071068f}, 1e-6f},
        {92, "CCLLL", {0.0f, 0.5f}, edkHorz, {0,1}, {}, {3}, {}, NoArea, 0},
        {93, "LCCLL", {0.0f, 0.0f}, edkVert, {}, {1,2}, {}, {4}, NoArea, 0},
        {94, "LLCCL", {0.0f, 0.0f}, edkHorz, {0}, {}, {2,3}, {}, NoArea, 0},
        {95, "LLLCC", {0.5f, 0.0f}, edkVert, {}, {1}, {}, {3,4}, NoArea, 0},
        {96, "BLLL", {0.0f, 0.2f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {97, "LBLL", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3}, NoArea, 0},
        {98, "LLBL", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {99, "LLLB", {0.2f, 0.0f}, edkVert, {}, {1}, {}, {3}, NoArea, 0},
        {100, "CCLLL", {0.0f, 0.0f}, edkHorz, {0,1}, {}, {3}, {}, NoArea, 0},
        {101, "LCCLL", {0.0f, 0.0f}, edkVert, {}, {1,2}, {}, {4}, NoArea, 0},
        {102, "LLCCL", {0.0f, 0.0f}, edkHorz, {0}, {}, {2,3}, {}, NoArea, 0},
        {103, "LLLCC", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3,4}, NoArea, 0},
        {104, "BLLL", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {105, "LBLL", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3}, NoArea, 0},
        {106, "LLBL", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, NoArea, 0},
        {107, "LLLB", {0.0f, 0.0f}, edkVert, {}, {1}, {}, {3}, NoArea, 0},
        {108, "S12", {0.33f, 0.0f}, edkHorz, {10,0,2}, {}, {4,6,8}, {}, {0.0f, 0.33f, 1.0f, 0.34f}, 1e-6f},
        {109, "SCSCSCSC", {0.33f, 0.0f}, edkVert, {}, {1,2,3}, {}, {5,6,7}, {0.0f, 0.33f, 1.0f, 0.34f}, 1e-6f},
        {110, "CCSSCCSSCCSSCCSS", {0.33f, 0.165f}, edkHorz, {13,14,0,1,3,4}, {}, {5,6,8,9,11,12}, {}, {0.165f, 0.33f, 0.66999996f, 0.34f}, 1e-6f},
        {111, "BSBBSBBSBBSB", {0.4f, 0.4f}, edkNone, {}, {}, {}, {}, {0.0f, 0.4f, 1.0f, 0.20000002f}, 1e-6f},
        {112, "S16", {0.4f, 0.4f}, edkNone, {}, {}, {}, {}, {0.2f, 0.4f, 0.6f, 0.20000002f}, 1e-6f},
        {113, "L6", NoStart, edkNone, {}, {}, {}, {}, {0.35857865f, 0.35857865f, 0.28284267f, 0.28284267f}, 1e-6f},
        {114, "L8", NoStart, edkNone, {}, {}, {}, {}, {0.3232233f, 0.3232233f, 0.3535534f, 0.3535534f}, 1e-6f},
        {115, "L10", NoStart, edkNone, {}, {}, {}, {}, {0.3232233f, 0.3232233f, 0.3535534f, 0.3535534f}, 1e-6f},
        {116, "L12", NoStart, edkNone, {}, {}, {}, {}, {0.3232233f, 0.3232233f, 0.3535534f, 0.3535534f}, 1e-6f},
        {117, "L14", NoStart, edkNone, {}, {}, {}, {}, {0.3232233f, 0.3232233f, 0.3535534f, 0.3535534f}, 1e-6f},
        {118, "L16", NoStart, edkNone, {}, {}, {}, {}, {0.3232233f, 0.3232233f, 0.3535534f, 0.3535534f}, 1e-6f},
        {119, "L20", NoStart, edkNone, {}, {}, {}, {}, {0.3232233f, 0.3232233f, 0.3535534f, 0.3535534f}, 1e-6f},
        {120, "L24", NoStart, edkNone, {}, {}, {}, {}, {0.3232233f, 0.3232233f, 0.3535534f, 0.3535534f}, 1e-6f},
        {121, "L40", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {122, "L60", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {123, "L80", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {124, "L100", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {125, "L120", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {127, "L14", {1.0f, 0.609f}, edkNone, {}, {}, {}, {}, {0.21f, 0.41f, 0.38f, 0.29f}, 1e-6f},
        {128, "L14", {0.0f, 0.609f}, edkNone, {}, {}, {}, {}, {0.4f, 0.41f, 0.39f, 0.29f}, 1e-6f},
        {129, "L32", NoStart, edkNone, {}, {}, {}, {}, {0.25251263f, 0.25251263f, 0.49497473f, 0.49497473f}, 1e-6f},
        {130, "L40", NoStart, edkNone, {}, {}, {}, {}, {0.25251263f, 0.25251263f, 0.49497473f, 0.49497473f}, 1e-6f},
        {131, "L48", NoStart, edkNone, {}, {}, {}, {}, {0.25251263f, 0.25251263f, 0.49497473f, 0.49497473f}, 1e-6f},
        {132, "L60", NoStart, edkNone, {}, {}, {}, {}, {0.23483495f, 0.23483495f, 0.53033006f, 0.53033006f}, 1e-6f},
        {133, "L80", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {134, "L100", NoStart, edkNone, {}, {}, {}, {}, {0.19947961f, 0.19947961f, 0.60104084f, 0.60104084f}, 1e-6f},
        {135, "L120", NoStart, edkNone, {}, {}, {}, {}, {0.18180196f, 0.18180196f, 0.63639605f, 0.63639605f}, 1e-6f},
        {136, "L40", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {137, "L60", NoStart, edkNone, {}, {}, {}, {}, {0.24367379f, 0.24367379f, 0.5126524f, 0.5126524f}, 1e-6f},
        {138, "L80", NoStart, edkNone, {}, {}, {}, {}, {0.23483495f, 0.23483495f, 0.53033006f, 0.53033006f}, 1e-6f},
        {139, "L100", NoStart, edkNone, {}, {}, {}, {}, {0.22599614f, 0.22599614f, 0.5480077f, 0.5480077f}, 1e-6f},
        {140, "L120", NoStart, edkNone, {}, {}, {}, {}, {0.21715729f, 0.21715729f, 0.5656854f, 0.5656854f}, 1e-6f},
        {141, "L140", NoStart, edkNone, {}, {}, {}, {}, {0.20831846f, 0.20831846f, 0.58336306f, 0.58336306f}, 1e-6f},
        {142, "L160", NoStart, edkNone, {}, {}, {}, {}, {0.19947961f, 0.19947961f, 0.60104084f, 0.60104084f}, 1e-6f},
        {143, "SSS", {0.5f, 0.0f}, edkNone, {}, {}, {}, {}, {0.28349364f, 0.375f, 0.43301272f, 0.375f}, 1e-6f},
        {144, "SSS", {1.0f, 0.5f}, edkNone, {}, {}, {}, {}, {0.25f, 0.28349364f, 0.375f, 0.43301272f}, 1e-6f},
        {145, "SSS", {0.5f, 1.0f}, edkNone, {}, {}, {}, {}, {0.28349364f, 0.25f, 0.43301272f, 0.375f}, 1e-6f},
        {146, "SSS", {0.0f, 0.5f}, edkNone, {}, {}, {}, {}, {0.375f, 0.28349364f, 0.375f, 0.43301272f}, 1e-6f},
        {147, "SSS", {0.5f, 0.0f}, edkHorz, {2,0}, {}, {1}, {}, {0.25f, 0.5f, 0.5f, 0.5f}, 1e-6f},
        {148, "SSS", {0.0f, 0.0f}, edkVert, {}, {0,1}, {}, {2}, {0.0f, 0.25f, 0.5f, 0.5f}, 1e-6f},
        {149, "SSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {1,2}, {}, {0.25f, 0.0f, 0.5f, 0.5f}, 1e-6f},
        {150, "SSS", {1.0f, 0.0f}, edkVert, {}, {0}, {}, {1,2}, {0.5f, 0.25f, 0.5f, 0.5f}, 1e-6f},
        {151, "SSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {1}, {}, {0.0f, 0.0f, 0.5f, 0.5f}, 1e-6f},
        {152, "SSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {2}, {}, {0.5f, 0.0f, 0.5f, 0.5f}, 1e-6f},
        {153, "SSS", {0.0f, 0.0f}, edkHorz, {0}, {}, {1}, {}, {0.0f, 0.5f, 0.5f, 0.5f}, 1e-6f},
        {154, "SSS", {1.0f, 0.0f}, edkHorz, {2}, {}, {1}, {}, {0.5f, 0.5f, 0.5f, 0.5f}, 1e-6f},
        {155, "S7", {0.0f, 0.5f}, edkNone, {}, {}, {}, {}, {0.25f, 0.25f, 0.5f, 0.75f}, 1e-6f},
        {156, "S7", {0.5f, 0.0f}, edkNone, {}, {}, {}, {}, {0.0f, 0.25f, 0.75f, 0.5f}, 1e-6f},
        {157, "S7", {0.25f, 0.5f}, edkNone, {}, {}, {}, {}, {0.25f, 0.0f, 0.5f, 0.75f}, 1e-6f},
        {158, "S7", {0.5f, 0.25f}, edkNone, {}, {}, {}, {}, {0.25f, 0.25f, 0.75f, 0.5f}, 1e-6f},
    };
    // clang-format on
    return facts;
}

// Turns the short form into one letter a part so that it can be compared with the letters read
// from an outline: "S10" has a digit in second place, so stoi reads "10" and ten S come back.
// "LLLL" has a letter there and is returned as it is.
std::string ExpandKinds(const std::string& Kinds)
{
    // The size check comes first so that the index stays within the string. The cast is needed
    // because isdigit is undefined for a negative char.
    if (Kinds.size() > 1 && std::isdigit(static_cast<unsigned char>(Kinds[1])))
        return std::string(size_t(std::stoi(Kinds.substr(1))), Kinds[0]);
    return Kinds;
}

// Reads the letter from the part's own type tag. Both 3-point spellings of the table come out as
// S, which is why the caller folds B into S on the expected side before comparing.
char KindLetter(const TGPPolyBasisPart* Part)
{
    // An unexpected type gives '?', a letter the table does not use, so the comparison fails on
    // that shape and the message shows which part was odd.
    switch (Part->PartType()) {
    case pptLine: return 'L';
    case pptBezier3: return 'S'; // S and B differ only in where the control point lies
    case pptBezier4: return 'C';
    default: return '?';
    }
}

// Lists the identifiers in ascending order, 158 - 1 = 157 of them. The loops over the whole
// catalogue start from this list, so an identifier left out here drops out of those tests
// together.
std::vector<int32_t> CatalogueIds()
{
    std::vector<int32_t> ids;
    // Both ends are inclusive. Raising the upper end also calls for a new row in ShapeFacts,
    // because the two sizes are compared.
    for (int32_t id = 1; id <= 158; ++id)
        if (id != esfSternSymbol1)
            ids.push_back(id);
    return ids;
}

// Asks each builder family first and then each identifier, so a failure tells a whole missing
// family from a single missing entry. The rectangle is let through without a builder because it is
// also what an identifier without one falls back to, as WorkedExamples shows.
TEST(Catalogue, EveryBuilderIsRegistered)
{
    EXPECT_TRUE(NotationBuildersRegistered());
    EXPECT_TRUE(RoundRectBuildersRegistered());
    EXPECT_TRUE(PolygonBuildersRegistered());
    EXPECT_TRUE(TaperBuildersRegistered());
    EXPECT_TRUE(SemicircleBuildersRegistered());
    EXPECT_TRUE(StarBuildersRegistered());
    EXPECT_TRUE(SpikeBuildersRegistered());
    for (const int32_t id : CatalogueIds())
        EXPECT_TRUE(id == esfRectangle || OutlineBuilder(id) != nullptr) << id;
}

// Builds each shape at its starting values and holds it against its row: kinds, start, deform
// kind, sides and text area. The outline is checked by itself first, then the shape made from the
// same identifier, whose deform answer has to agree with the row.
TEST(Catalogue, EachShapeHasItsFacts)
{
    // A fatal check: with a row too few or too many, the loop below would not stand for the
    // catalogue, so the test stops here.
    ASSERT_EQ(ShapeFacts().size(), CatalogueIds().size());
    for (const TShapeFacts& f : ShapeFacts()) {
        // Adds the identifier to any failure reported in this pass, including those raised inside
        // ExpectPoint and ExpectRect, which do not know which shape they are looking at.
        SCOPED_TRACE(f.Id);
        const auto o = Build(f.Id);
        EXPECT_EQ(o->ClipForm(), f.Id);
        std::string kinds;
        for (const auto& part : o->Parts())
            kinds += KindLetter(part.get());
        std::string expected = ExpandKinds(f.Kinds);
        // KindLetter cannot tell the two 3-point letters apart, so "LBLB" has to become "LSLS"
        // here or it could not match.
        for (char& c : expected)
            if (c == 'B')
                c = 'S';
        EXPECT_EQ(kinds, expected);
        // The part count is tested as well because the checks above do not stop the test. Without
        // it, an empty outline would be asked for a part 0 that it does not have.
        if (!(f.Start == NoStart) && o->PartCount() > 0)
            ExpectPoint(o->Part(0)->Ps(), f.Start.X, f.Start.Y, 1e-6f);
        EXPECT_EQ(o->DeformKind(), f.Deform);
        EXPECT_EQ(List(o->TLParts()), f.Top);
        EXPECT_EQ(List(o->RLParts()), f.Right);
        EXPECT_EQ(List(o->BLParts()), f.Bottom);
        EXPECT_EQ(List(o->LLParts()), f.Left);
        // NoArea has width -1 and skips this. The two checks that follow sit outside the condition
        // on purpose, so rows without numbers still have to produce a usable area.
        if (f.Area.Width >= 0)
            ExpectRect(o->InnerRect(), f.Area.X, f.Area.Y, f.Area.Width, f.Area.Height, f.AreaTolerance);
        EXPECT_GT(o->InnerRect().Width, 0);
        EXPECT_GT(o->InnerRect().Height, 0);
        // A shape from the shape entry allows text and warps it where its deform kind says.
        const TGPExtPolygons shape(f.Id);
        EXPECT_TRUE(shape.TextAllowed());
        EXPECT_EQ(shape.CanDeform(), f.Deform != edkNone);
    }
}

// Extents that the family descriptions state for shapes not reaching all four sides; every other
// outline of the range spans the unit square exactly, except the generated stars, gears and blades
// and the two wavy forms, which stay inside it.
struct TExtent {
    int32_t Id;
    // Left, top, width and height, not the far corner: {0.025, 0, 0.95, 1} runs from x 0.025 to
    // 0.975.
    TGPRectF Bounds;
};
const std::vector<TExtent> StatedExtents = {
    // Read off the outlines: convex sides that reach three quarters of the way to the square's edge,
    // the corners of the regular polygons, the mirror of the first curved band.
    {esfRectHKonvex, {0.025f, 0, 0.95f, 1}},
    {esfRectVKonvex, {0, 0.025f, 1, 0.95f}},
    {esfRectKonvex, {0.025f, 0.025f, 0.95f, 0.95f}},
    {esfSechseckH, {0, 0.0669873f, 1, 0.8660254f}},
    {esfSechseckV, {0.0669873f, 0, 0.8660254f, 1}},
    {esfAchteckR, {0.0380602f, 0.0380602f, 0.9238795f, 0.9238795f}},
    {esfZehneck, {0.0244717f, 0, 0.9510565f, 1}},
    {esfGekruemmt2, {0, 0, 1, 0.975f}},
    // Stated by the family descriptions.
    {esfGekruemmt1, {0, 0, 1, 0.975f}},
    {esfZylinderO, {0, 0.05f, 1, 0.95f}},
    {esfZylinderU, {0, 0, 1, 0.95f}},
    {esfZylinderR, {0, 0, 0.95f, 1}},
    {esfZylinderL, {0.05f, 0, 0.95f, 1}},
    {esfWelle1, {0, 0.025f, 1, 0.95f}},
    {esfWelle2, {0, 0.025f, 1, 0.95f}},
    {esfWelle3, {0.025f, 0, 0.95f, 1}},
    {esfWelle4, {0.025f, 0, 0.95f, 1}},
    {esfHalbkreisO, {0, 0, 1, 0.5f}},
    {esfHalbkreisR, {0.5f, 0, 0.5f, 1}},
    {esfHalbkreisU, {0, 0.5f, 1, 0.5f}},
    {esfHalbkreisL, {0, 0, 0.5f, 1}},
    {esfRectBogenO, {0, 0.05f, 1, 0.95f}},
    {esfRectBogenR, {0, 0, 0.95f, 1}},
    {esfRectBogenU, {0, 0, 1, 0.95f}},
    {esfRectBogenL, {0.05f, 0, 0.95f, 1}},
    {esfStern03, {0.0669873f, 0, 0.8660254f, 0.75f}},
    {esfStern05, {0.024471741f, 0, 0.97552824f - 0.024471741f, 0.9045085f}},
    {esfZahnrad8, {0.0041925646f, 0.0041925646f, 0.9958074f - 0.0041925646f, 0.9958074f - 0.0041925646f}},
    {esfSpitzeO, {0.0669873f, 0, 0.8660254f, 0.75f}},
    {esfSpitzeR, {0.25f, 0.0669873f, 0.75f, 0.8660254f}},
    {esfSpitzeU, {0.0669873f, 0.25f, 0.8660254f, 0.75f}},
    {esfSpitzeL, {0, 0.0669873f, 0.75f, 0.8660254f}},
};

// Compares identifier values, so it depends on the enum keeping this range together, and both ends
// belong to it. Members of the range with an entry in StatedExtents are held to that entry
// instead, since the caller looks there first.
bool InsideOnly(int32_t Id) { return (Id >= esfStern03 && Id <= esfSaegeblatt40) || Id == esfForm1 || Id == esfForm2; }

// Walks each outline in four steps: the joints between parts, finite coordinates, direction,
// extent. The finite check is fatal and comes before flattening and measuring, because a NaN would
// make the later numbers meaningless.
TEST(Catalogue, EveryOutlineIsClosedFiniteClockwiseAndInItsExtent)
{
    for (const int32_t id : CatalogueIds()) {
        SCOPED_TRACE(id);
        const auto o = Build(id);
        ASSERT_GT(o->PartCount(), 0);
        for (int32_t i = 0; i < o->PartCount(); ++i) {
            const TGPPointF& end = o->Part(i)->Pe();
            // The modulo makes the last part's successor part 0, so the same comparison covers the
            // closing joint. With four parts, part 3 is compared with part 0.
            const TGPPointF& next = o->Part((i + 1) % o->PartCount())->Ps();
            // Exact equality, not a tolerance: neighbouring parts must carry the very same Singles
            // at their joint, so a builder that computes one corner by two different routes fails
            // here.
            EXPECT_TRUE(end == next) << "part " << i << " ends at " << end.X << "," << end.Y << ", the next starts at "
                                     << next.X << "," << next.Y;
        }
        for (const TGPPointF& p : AllPoints(*o))
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
        // Works on a copy, because Flatten replaces the curves of the path it is called on and the
        // outline is still measured afterwards.
        TGPGraphicsPath flat(*o->Path());
        flat.Flatten(nullptr, 0.001f);
        // With y pointing down, a positive area means clockwise: the corners (0,0), (1,0), (1,1)
        // turn right on screen and give +0.5. The curves are flattened first so that the area
        // follows the drawn line and not the control points.
        EXPECT_GT(SignedArea(flat.Points()), 0) << "clockwise on screen";

        const TGPRectF& b = o->Bounds();
        // A linear search that yields end() for an identifier without an entry. The branches below
        // then go from the strictest knowledge to the default.
        const auto stated =
            std::find_if(StatedExtents.begin(), StatedExtents.end(), [&](const TExtent& e) { return e.Id == id; });
        if (stated != StatedExtents.end()) {
            ExpectRect(b, stated->Bounds.X, stated->Bounds.Y, stated->Bounds.Width, stated->Bounds.Height, 1e-5f);
        } else if (InsideOnly(id)) {
            // With seven tips on a circle of radius 0.5 and the first one at the top, the lowest
            // pair lies at 0.5 + 0.5 * cos(180° / 7) = 0.95048445. Its top still touches 0, so
            // both heights can be given although the shape belongs to the loosely checked range.
            if (id == esfStern07) {
                EXPECT_NEAR(b.Y, 0, 1e-6f);
                EXPECT_NEAR(b.Y + b.Height, 0.95048445f, 1e-6f);
            }
            // One-sided limits with a little room for rounding: the outline may stay well inside
            // the unit square but may not leave it.
            EXPECT_GE(b.X, -1e-6f);
            EXPECT_GE(b.Y, -1e-6f);
            EXPECT_LE(b.X + b.Width, 1 + 1e-6f);
            EXPECT_LE(b.Y + b.Height, 1 + 1e-6f);
        } else {
            // The default for an identifier that neither list mentions. A new shape that does not
            // fill the square lands here and fails until its extent is stated.
            ExpectRect(b, 0, 0, 1, 1, 1e-5f);
        }
    }
}

// Guards against a builder that keeps something from one call to the next. Both outlines come from
// identical input, so the comparisons are exact, and they cover the text area and Dellung as well
// as the points.
TEST(Catalogue, BuildingTwiceGivesTheSameOutline)
{
    for (const int32_t id : CatalogueIds()) {
        const auto a = Build(id), b = Build(id);
        const std::vector<TGPPointF> pa = AllPoints(*a), pb = AllPoints(*b);
        // Fatal, because the loop below indexes both vectors by the size of the first.
        ASSERT_EQ(pa.size(), pb.size()) << id;
        for (size_t i = 0; i < pa.size(); ++i)
            EXPECT_TRUE(pa[i] == pb[i]) << id << " point " << i;
        EXPECT_TRUE(a->InnerRect() == b->InnerRect()) << id;
        EXPECT_EQ(a->Dellung(), b->Dellung()) << id;
    }
}

// Single values worked out by hand, many of them compared to the last bit. Where EXPECT_EQ or ==
// is used on a float, a change in the order of arithmetic or an extra rounding step is enough to
// fail, even if the shape looks the same.
TEST(Catalogue, WorkedExamples)
{
    // Identifiers without a builder of their own build the rectangle and keep their value.
    for (const int32_t form : {0, 126, 439, 440, 1000, 65535}) {
        SCOPED_TRACE(form);
        const auto o = Build(form);
        // Fatal, as the parts and sides read below make sense for a four-part outline only.
        ASSERT_EQ(o->PartCount(), 4);
        // The identifier is compared as a 16-bit value, and 65535 is the largest that fits.
        // Keeping it matters because a stored shape is written back under the identifier it came
        // with.
        EXPECT_EQ(o->ClipForm(), uint16_t(form));
        EXPECT_EQ(o->DeformKind(), edkNone);
        EXPECT_EQ(List(o->TLParts()), std::vector<int32_t>{0});
        EXPECT_EQ(List(o->RLParts()), std::vector<int32_t>{1});
        EXPECT_EQ(List(o->BLParts()), std::vector<int32_t>{2});
        EXPECT_EQ(List(o->LLParts()), std::vector<int32_t>{3});
        // Tolerance 0: the text area of the fallback is exactly the unit square.
        ExpectRect(o->InnerRect(), 0, 0, 1, 1, 0);
    }
    EXPECT_FALSE(TGPExtPolygons(esfRectangle).CanDeform());

    // The first value 0.4 stands for a corner radius of half that, 0.2. The middle of such a
    // quarter circle lies 0.2 * (1 - 1 / sqrt 2) = 0.05858 in from both edges, which is the area's
    // top left corner. Unequal values leave the area off centre: it ends at x 0.87071 and y
    // 0.97071.
    TGPExtPolygon round(nullptr, esfRoundRect, 0.4f, 0.4f, 0.2f, 0.2f);
    ExpectRect(round.InnerRect(), 0.05858f, 0.05858f, 0.81213f, 0.91213f, 1e-5f);
    // Here the two rounded corners face each other. The first value puts the area's start at
    // 0.05858, and the third, 0.1, gives a radius of 0.05 and an inset of 0.01464. The far edge is
    // therefore 0.98536, and 0.98536 - 0.05858 = 0.92678 both ways.
    TGPExtPolygon round1(nullptr, esfRoundRect1, 0.4f, 0, 0.1f, 0);
    ExpectRect(round1.InnerRect(), 0.05858f, 0.05858f, 0.92678f, 0.92678f, 1e-5f);

    // A concave side's control point follows its value from the start.
    TGPExtPolygon concave(nullptr, esfRectHKoncav, 0.2f, 0.6f, 0.2f, 0.2f);
    // The second value drives the right side, which is part 1: half of 0.6 is taken off the edge,
    // 1 - 0.3 = 0.7. The cast is unchecked and holds because the outline's parts run line,
    // 3-point, line, 3-point.
    EXPECT_TRUE(static_cast<const TGPPolyBezier3Part*>(concave.Part(1))->SP() == (TGPPointF{0.7f, 0.5f}));

    // Exact: the text areas of chord midpoints and of a turned point.
    // (the width and height are differences of Singles, 0.9 - 0.1, within a unit of the last place)
    ExpectRect(Build(esfAchteckU)->InnerRect(), 0.1f, 0.1f, 0.8f, 0.8f, 1e-7f);
    // The corners of a square inscribed in the circle of radius 0.5: 0.5 - 0.5 / sqrt 2 =
    // 0.1464466, with a side of 1 / sqrt 2 = 0.7071068.
    ExpectRect(Build(esfEllipse)->InnerRect(), 0.1464466f, 0.1464466f, 0.7071068f, 0.7071068f, 1e-7f);
    EXPECT_TRUE(Build(esfSpitzeO)->InnerRect() == (TGPRectF{0.28349364f, 0.375f, 0.43301272f, 0.375f}));
    // The semicircles' short sides are differences of Single corners: not all alike.
    EXPECT_EQ(Build(esfHalbkreisO)->InnerRect().Height, 0.35355338f);
    // Two of these areas run from 0.14644662 to 0.5 and two from 0.5 to about 0.8535534. Singles
    // above 0.5 are spaced more widely than those near 0.146, so the same length rounds to
    // 0.35355338 in one case and 0.3535534 in the other.
    EXPECT_EQ(Build(esfHalbkreisL)->InnerRect().Width, 0.35355338f);
    EXPECT_EQ(Build(esfHalbkreisR)->InnerRect().Width, 0.3535534f);
    EXPECT_EQ(Build(esfHalbkreisU)->InnerRect().Height, 0.3535534f);

    // The 5-point star, to the bit.
    const float star[][2] = {{0.5f, 0},
                             {0.6469463f, 0.29774576f},
                             {0.97552824f, 0.3454915f},
                             {0.7377641f, 0.57725424f},
                             {0.7938926f, 0.9045085f},
                             {0.5f, 0.75f},
                             {0.20610738f, 0.9045085f},
                             {0.26223588f, 0.57725424f},
                             {0.024471741f, 0.3454915f},
                             {0.3530537f, 0.29774576f},
                             {0.5f, 0}};
    const auto s5 = Build(esfStern05);
    // Fatal before the loop, which reads parts 0 to 9 without asking again.
    ASSERT_EQ(s5->PartCount(), 10);
    // Part i runs from entry i to entry i + 1. The table therefore holds eleven points for ten
    // parts, and its last entry repeats the first so that part 9 is seen to close the star.
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(s5->Part(i)->Ps().X, star[i][0]) << i;
        EXPECT_EQ(s5->Part(i)->Ps().Y, star[i][1]) << i;
        EXPECT_EQ(s5->Part(i)->Pe().X, star[i + 1][0]) << i;
        EXPECT_EQ(s5->Part(i)->Pe().Y, star[i + 1][1]) << i;
    }
    // The 3-point star's inner radius is the Single 0.19999999: its inner point below the centre.
    const auto s3 = Build(esfStern03);
    // Parts 0, 1 and 2 go from the top tip to an inner point, on to the next tip, and to the inner
    // point straight below the centre. The sum is formed in double and rounded once, as a sum of
    // Singles could round differently.
    EXPECT_EQ(s3->Part(2)->Pe().Y, float(0.5 + double(0.19999999f)));
    EXPECT_EQ(s3->Dellung(), 0.8f);

    // The gear and the saw blade begin as the family description writes them, to the bit.
    const auto expectStart = [](int32_t Form, const std::vector<TGPPointF>& Points) {
        const auto o = Build(Form);
        // Takes the points in pairs, so five points check parts 0 to 3 at both ends. The sum i + 1
        // is used because size() - 1 would wrap round for an empty list.
        for (size_t i = 0; i + 1 < Points.size(); ++i) {
            EXPECT_TRUE(o->Part(int32_t(i))->Ps() == Points[i]) << Form << " part " << i;
            EXPECT_TRUE(o->Part(int32_t(i))->Pe() == Points[i + 1]) << Form << " part " << i;
        }
    };
    // The first edge is level and lies evenly about the middle: 0.43538585 and 0.5646141 add up to
    // 1 within Single precision. The following points go down the flank into the gap and up to the
    // next tooth.
    expectStart(esfZahnrad8,
                {{0.43538585f, 0.0041925646f},
                 {0.5646141f, 0.0041925646f},
                 {0.5910291f, 0.16204484f},
                 {0.6746031f, 0.19666229f},
                 {0.8048997f, 0.1037221f}});
    expectStart(esfSaegeblatt10,
                {{0.44825652f, 0.002684594f},
                 {0.55174345f, 0.002684594f},
                 {0.7003627f, 0.15379946f},
                 {0.76734084f, 0.20246194f},
                 {0.7504533f, 0.067249335f}});

    // Computed arc coordinates are rounded from double: 0.835 + k.
    const float k = 0.09112686f;
    // Checks the expected number itself before it is used: the sum is made in double and rounded
    // to a Single at the end, which gives the literal that the next check looks for in the
    // outline.
    EXPECT_EQ(float(0.835 + double(k)), 0.92612684f);
    const auto cross = Build(esfKreuzRund);
    // The unchecked cast needs part 4 to be a 4-point part. If parts are inserted before it, the
    // index has to move along.
    EXPECT_EQ(static_cast<const TGPPolyBezier4Part*>(cross->Part(4))->SP1().X, 0.92612684f);

    // A part in the chord form keeps its control point on the chord.
    EXPECT_TRUE(static_cast<const TGPPolyBezier3Part*>(Build(esfTrapezO)->Part(1))->SP() == (TGPPointF{0.875f, 0.5f}));
}

// ---------------------------------------------------------------- family members as transforms

// The members the family descriptions name as a transform of another member.
const TMember Members[] = {
    {21, TTransform::R90, 20, false, 4},    {23, TTransform::MX, 22, true, 0},
    {25, TTransform::MY, 24, true, 2},      {27, TTransform::MX, 26, true, 0},
    {29, TTransform::R180, 28, false, 2},   {30, TTransform::R90, 28, false, 3},
    {31, TTransform::R270, 28, false, 1},   {33, TTransform::MX, 32, true, 0},
    {34, TTransform::MD, 32, true, 3},      {35, TTransform::R90, 32, false, 3},
    {37, TTransform::MX, 36, true, 0},      {38, TTransform::MY, 36, true, 2},
    {39, TTransform::R180, 36, false, 2},   {41, TTransform::R90, 40, false, 5},
    {42, TTransform::R180, 40, false, 3},   {43, TTransform::R270, 40, false, 2},
    {45, TTransform::MX, 44, true, 2},      {46, TTransform::R90, 44, false, 7},
    {47, TTransform::MD, 44, true, 7},      {49, TTransform::R180, 48, false, 5},
    {50, TTransform::R90, 48, false, 9},    {51, TTransform::R270, 48, false, 4},
    {54, TTransform::R180, 53, false, 4},   {56, TTransform::R90, 52, false, 5},
    {57, TTransform::R270, 53, false, 3},   {58, TTransform::R90, 53, false, 7},
    {59, TTransform::R90, 55, false, 7},    {61, TTransform::R90, 60, false, 4},
    {62, TTransform::R180, 60, false, 3},   {63, TTransform::R270, 60, false, 2},
    {65, TTransform::R90, 64, false, 5},    {66, TTransform::R180, 64, false, 4},
    {67, TTransform::R270, 64, false, 3},   {69, TTransform::R90, 68, false, 4},
    {70, TTransform::R180, 68, false, 3},   {71, TTransform::R270, 68, false, 2},
    {73, TTransform::R90, 72, false, 5},    {74, TTransform::R180, 72, false, 4},
    {75, TTransform::R270, 72, false, 3},   {77, TTransform::MX, 76, true, 0},
    {79, TTransform::MX, 78, true, 0},      {81, TTransform::R180, 80, false, 2},
    {82, TTransform::R90, 80, false, 3},    {83, TTransform::R270, 80, false, 1},
    {85, TTransform::R180, 84, false, 4},   {86, TTransform::R90, 84, false, 7},
    {87, TTransform::R270, 84, false, 3},   {89, TTransform::R90, 88, false, 0},
    {90, TTransform::R180, 88, false, 0},   {91, TTransform::R270, 88, false, 0},
    {93, TTransform::R90, 92, false, 4},    {94, TTransform::R180, 92, false, 3},
    {95, TTransform::R270, 92, false, 2},   {97, TTransform::R90, 96, false, 3},
    {98, TTransform::R180, 96, false, 2},   {99, TTransform::R270, 96, false, 1},
    {101, TTransform::R90, 100, false, 4},  {102, TTransform::R180, 100, false, 3},
    {103, TTransform::R270, 100, false, 2}, {105, TTransform::R90, 104, false, 3},
    {106, TTransform::R180, 104, false, 2}, {107, TTransform::R270, 104, false, 1},
    {128, TTransform::MX, 127, true, 13},   {148, TTransform::R90, 147, false, 2},
    {149, TTransform::R180, 147, false, 1}, {150, TTransform::R270, 147, false, 1},
    {152, TTransform::R90, 151, false, 2},  {153, TTransform::R270, 151, false, 1},
    {154, TTransform::R180, 151, false, 2}, {156, TTransform::R90, 155, false, 0},
    {157, TTransform::R180, 155, false, 3}, {158, TTransform::R270, 155, false, 3},
};

// Compares outlines that are written out separately with the transform of their base. An empty
// list of differences means agreement, so correcting a base member without its relatives shows up
// here.
TEST(Catalogue, WrittenMembersAgreeWithTheirTransforms)
{
    for (const TMember& m : Members)
        EXPECT_TRUE(TransformDifferences(m).empty()) << m.Id << " differs from the transform of " << m.Base;
    // Fahne3 is the diagonal mirror of Fahne1 but for the second control point of its right side.
    const auto flag = TransformDifferences(TMember{24, TTransform::MD, 22, true, 3});
    // Fatal, because the next line reads the first element. The count also shows that no other
    // point of the flag departs from the mirror image.
    ASSERT_EQ(flag.size(), 1u);
    // The pair is part index and point index within the part. The start point counts as 0, so 2 is
    // the second control point.
    EXPECT_EQ(flag[0], (std::pair<int32_t, int32_t>{1, 2}));
    EXPECT_TRUE(static_cast<const TGPPolyBezier4Part*>(Build(esfFahne3)->Part(1))->SP2() == (TGPPointF{0.6f, 0.75f}));
}

// ---------------------------------------------------------------- alter values

bool ReshapesWithValues(int32_t Id)
{
    // Three inclusive ranges of identifiers whose points move when a value changes. The list is
    // checked in both directions, so a shape that gains or loses this behaviour must be entered or
    // taken out here.
    return (Id >= 2 && Id <= 18) || (Id >= esfStern03 && Id <= esfStern60) || (Id >= esfSpitzeO && Id <= esfSpitzeL);
}

// Gives each shape a value other than its starting one and looks at whether any point moved.
// Shapes outside ReshapesWithValues must keep their points exactly, and the others must show at
// least one difference.
TEST(Catalogue, OnlyTheParametricShapesFollowTheirValues)
{
    for (const int32_t id : CatalogueIds()) {
        auto o = Build(id);
        const std::vector<TGPPointF> built = AllPoints(*o);
        // The setters count in percent while the constructor takes fractions: 35 here against the
        // starting 0.2, which is 20. A value of 20 would change nothing and make the parametric
        // shapes look fixed.
        o->SetAlterValues(35);
        const std::vector<TGPPointF> after = AllPoints(*o);
        bool same = built.size() == after.size();
        // Stops at the first difference. A different number of points already counts as a change,
        // and the loop is then skipped, so neither vector is read past its end.
        for (size_t i = 0; same && i < built.size(); ++i)
            same = built[i] == after[i];
        EXPECT_EQ(!same, ReshapesWithValues(id)) << id;
        for (const TGPPointF& p : after)
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << id;
    }

    // The concave sides move their control points; the text area follows the new sides.
    TGPExtPolygon concave(nullptr, esfRectHKoncav, 0.2f, 0.2f, 0.2f, 0.2f);
    // Reaches by setter the state that WorkedExamples builds directly with 0.6, and the same
    // control point (0.7, 0.5) is expected. Setting a value later must not give another shape than
    // starting with it.
    concave.SetValue2(60);
    EXPECT_TRUE(static_cast<const TGPPolyBezier3Part*>(concave.Part(1))->SP() == (TGPPointF{0.7f, 0.5f}));
    // The control point moves in by half the value and the curve goes three quarters of that way,
    // which makes the factor 0.375. At 0.6 the side comes in by 0.225, so the area should end near
    // 0.775.
    EXPECT_NEAR(concave.InnerRect().X + concave.InnerRect().Width, 1 - 0.375f * 0.6f, 0.05f);
    // The wide tolerance above is backed by an upper limit that the area from the starting values,
    // ending at 0.925, could not meet.
    EXPECT_LT(concave.InnerRect().X + concave.InnerRect().Width, 0.85f) << "no longer the built 0.925";
}

// Takes one star through depth 0, 100 and 50 percent. The inner radius is 0.5 * (1 - depth),
// giving 0.5, 0 and 0.25. At the last stop the square inscribed in the inner circle has a side of
// 0.5 / sqrt 2 = 0.35355 and starts at 0.32322.
TEST(Catalogue, StarDepthFromTheFirstValue)
{
    // At 0 the inner points lie on the outer circle: a polygon of 2n corners.
    auto star = Build(esfStern06);
    star->SetAlterValues(0);
    for (int32_t i = 0; i < star->PartCount(); ++i)
        EXPECT_NEAR(std::hypot(star->Part(i)->Ps().X - 0.5, star->Part(i)->Ps().Y - 0.5), 0.5, 1e-6) << i;
    // At 1 they meet in the centre and come out again at 0.5 with no NaN.
    star->SetAlterValues(100);
    // The order matters: coming back from a star whose inner points all lie in the centre shows
    // that the points are not found by scaling the previous ones, which would mean dividing zero
    // by zero.
    star->SetAlterValues(50);
    for (const TGPPointF& p : AllPoints(*star))
        ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    // Part 0 leads from the top tip to the first inner point, so its end lies on the inner circle:
    // 0.5 * (1 - 0.5) = 0.25 from the centre.
    EXPECT_NEAR(std::hypot(star->Part(0)->Pe().X - 0.5, star->Part(0)->Pe().Y - 0.5), 0.25, 1e-6);
    // The text area is the square inscribed in the new inner circle.
    ExpectRect(star->InnerRect(), float(0.5 - 0.25 / std::sqrt(2.0)), float(0.5 - 0.25 / std::sqrt(2.0)),
               float(0.5 / std::sqrt(2.0)), float(0.5 / std::sqrt(2.0)), 1e-6f);
}

// Switches a setting back and forth while the values stay equal and expects the points to the bit,
// then changes a value and expects them to move. One shape is taken from each kind of computed
// outline.
TEST(Catalogue, AShapeReshapesOnlyWhenAValueChanges)
{
    // The casts give the elements one common type, which the braced list needs for deducing its
    // element type.
    for (const int32_t id : {int32_t(esfStern05), int32_t(esfSechseckH), int32_t(esfSpitzeO)}) {
        TGPExtPolygons shape(id);
        // Copies of the points and the area are kept, since the polygon itself is changed further
        // down.
        const std::vector<TGPPointF> built = AllPoints(*shape.Polygon(0));
        const TGPRectF area = shape.TextRect();
        shape.PolygonInfos()->SetSymetrisch(false); // the four separate values are 20 as well
        shape.PolygonInfos()->SetSymetrisch(true);
        const std::vector<TGPPointF> after = AllPoints(*shape.Polygon(0));
        ASSERT_EQ(built.size(), after.size());
        for (size_t i = 0; i < built.size(); ++i)
            EXPECT_TRUE(built[i] == after[i]) << id << " point " << i;
        EXPECT_TRUE(shape.TextRect() == area) << id;
        // A changed value does re-shape.
        shape.PolygonInfos()->SetAltValue(40);
        EXPECT_FALSE(AllPoints(*shape.Polygon(0)) == built) << id;
    }
}

// Follows two rectangles, the text rectangle of the shape and the text area of its polygon. They
// move together while the standard flag is set, and after it is cleared only the polygon's area
// keeps following the values.
TEST(Catalogue, TheTextRectangleFollowsTheValuesWhileItIsTheStandardOne)
{
    TGPExtPolygons star(esfStern03);
    // The inscribed square of the inner circle again: a radius of 0.2 gives a side of 0.2 * sqrt
    // 2, about 0.2828.
    ExpectRect(star.TextRect(), 0.35857865f, 0.35857865f, 0.28284267f, 0.28284267f, 1e-6f);
    star.PolygonInfos()->SetAltValue(20.5f);
    // At 20.5 percent the inner radius is 0.5 * (1 - 0.205) = 0.3975, which gives a side of about
    // 0.5621. The half percent shows that the value is not cut down to a whole number.
    const float side = float(2 * 0.5 * (1 - 0.205) / std::sqrt(2.0));
    EXPECT_NEAR(star.TextRect().Width, side, 1e-6f);
    // From here on the rectangle counts as placed by the user, so the next change of value must
    // leave its width at the side computed above.
    star.SetStandardTR(false);
    star.PolygonInfos()->SetAltValue(60);
    EXPECT_NEAR(star.TextRect().Width, side, 1e-6f) << "a text rectangle the user placed stays";
    // The polygon still answers: 60 percent gives a radius of 0.2 and a side of 0.2828. This shows
    // that the value arrived and that only the shape's own rectangle was held back.
    EXPECT_NEAR(star.Polygon(0)->InnerRect().Width, float(0.2 * std::sqrt(2.0)), 1e-6f);
}

// Drives values to the ends of their range, where parts shrink to a point or lie on top of one
// another, and then runs drawing, warping, bounds, hit test and text area over the result.
// Divisions by a length are what could turn into NaN or infinity there.
TEST(Catalogue, DegenerateValuesStayFinite)
{
    const TGPRectF field{0, 0, 300, 200};
    TGPGraphicsPath text;
    text.AddRectangle(TGPRectF{20, 20, 260, 160});
    // The fatal checks inside end this lambda only, which is also why it must return nothing. What
    // names the case in the message when a check fails.
    const auto expectFinite = [&](const TGPExtPolygon& O, const char* What) {
        // Flattens a copy, as the outline O is const here and its curves are needed again by the
        // steps below.
        TGPGraphicsPath flat(*O.Path());
        flat.Flatten(nullptr, 0.01f);
        for (const TGPPointF& p : flat.Points())
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << What;
        TGPGraphicsPath warped;
        // Warps a plain rectangle of text into the field through the outline's sides, so sides of
        // no length are put to work as well.
        O.DeformPath(field, &text, &warped);
        for (const TGPPointF& p : warped.Points())
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << What;
        const TGPRectF& b = O.Bounds();
        ASSERT_TRUE(std::isfinite(b.X) && std::isfinite(b.Width) && std::isfinite(b.Y) && std::isfinite(b.Height))
            << What;
        // The answers of the hit test are thrown away because a degenerate part has no meaningful
        // one. The calls only have to return for the corners and the middle of the square.
        for (const auto& part : O.Parts())
            for (const float x : {0.0f, 0.5f, 1.0f})
                (void)part->IsHit(x, x);
        const TGPRectF area = O.InnerRect();
        ASSERT_TRUE(std::isfinite(area.X) && std::isfinite(area.Width)) << What;
    };
    // The four shapes with rounded or cut corners. At 0 the corner parts have no extent and at 1
    // the corners meet in the middle of the sides, leaving the straight parts between them without
    // length.
    for (const int32_t id : {2, 3, 4, 5}) {
        for (const float v : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << id << " at " << v);
            const auto o = Build(id, v);
            expectFinite(*o, "built");
            // The corner inset is proportional to the value, so at 0 nothing is taken off and the
            // area must be the whole unit square.
            if (v == 0)
                ExpectRect(o->InnerRect(), 0, 0, 1, 1, 1e-6f);
        }
    }
    // At 100 percent the inner points fall together in the centre, so neighbouring spikes have no
    // width there.
    auto star = Build(esfStern08);
    star->SetAlterValues(100);
    expectFinite(*star, "a star of depth 100 %");
}

TEST(Catalogue, ExactBoundsIgnoreControlPointsOffTheCurve)
{
    // The flag's control points lie at -0.2 and 1.2, its curves within the square.
    const auto flag = Build(esfFahne1);
    ExpectRect(flag->Bounds(), 0, 0, 1, 1, 1e-6f);
    // An arch of one 3-point part reaches three quarters of the way to its control point.
    EXPECT_NEAR(Build(esfRectBogenO)->Bounds().Y, 0.05f, 1e-6f);
    // A path without points has no first point to start a minimum from, so the result must be the
    // zero rectangle and not leftover limits.
    TGPGraphicsPath empty;
    EXPECT_TRUE(ExactPathBounds(&empty) == TGPRectF{});
}

// Stores a gear under identifiers that have no builder and reads it back. Its own parts must be
// used, not the rectangle that Build gives for such identifiers. The shape then has no alter
// values and no deforming, while its points and its identifier survive.
TEST(Catalogue, StoredShapesOfUnknownIdentifiersOpenFromTheirParts)
{
    const TGPExtPolygons gear(esfZahnrad8);
    for (const int32_t form : {440, 1000, 65535}) {
        SCOPED_TRACE(form);
        // Writes the fields by hand in stored order: identifier, infos, text flag, four floats of
        // the text rectangle, standard flag, polygon count, polygon. The reader takes them one
        // after another, so a field added to the format has to be added here at the same place.
        const QByteArray bytes = WrittenBytes([&](TWriter* w) {
            w->WriteInteger(form);
            gear.PolygonInfos()->Write(w);
            w->WriteBoolean(gear.TextAllowed());
            for (const float f : {gear.TextRect().X, gear.TextRect().Y, gear.TextRect().Width, gear.TextRect().Height})
                w->WriteFloat(f);
            w->WriteBoolean(gear.StandardTR());
            // The count precedes the polygons and must agree with the number written after it.
            w->WriteInteger(1);
            gear.Polygon(0)->Write(w);
        });
        TBytesReader r(bytes);
        const TGPExtPolygons back(r.get(), CurrentSubVersion);
        EXPECT_EQ(back.ClipForm(), uint16_t(form));
        // Fatal, because the next line reaches for polygon 0.
        ASSERT_EQ(back.Count(), 1);
        // The gear is made of 32 lines, four for each of its eight teeth. The fallback rectangle
        // would show 4 parts, so this number proves where the outline came from.
        EXPECT_EQ(back.Polygon(0)->PartCount(), 32);
        EXPECT_EQ(back.GetAlterValues(), eavNone);
        EXPECT_FALSE(back.CanDeform());
        TGPGraphicsPath painted;
        back.GetPath(&painted, TGPRectF{0, 0, 100, 100});
        // A chain of 32 lines takes a start point and 32 ends, so more than 32 points show that
        // the stored outline reached the painted path.
        EXPECT_GT(painted.GetPointCount(), 32);
        // Writing the shape again must give the same bytes. This holds the hand-written order
        // above to that of Write and shows that the unknown identifier is not replaced on the way.
        EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    }
}

} // namespace

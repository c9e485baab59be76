// The plaques, braces, arrows, stars, flowers, bubbles, crosses, sickles, half forms, leaves, frames
// and suns (identifiers 272 to 437 without the compound ones): each one's facts from a table kept
// apart from the outline files, the soundness of every outline and of its contours, the members that
// are reflections of one another, and the text that follows the braced and half forms.
#include "shapes/ExtPolygon.h"
#include "shapes/ExtPolygons.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/ShapeParts.h"

#include "common/StreamBytes.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "shapes/CatalogueTestHelpers.h"
#include "shapes/ShapeExpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {
namespace catalogue_ii {

// Declared here, so that they hide the other catalogue tests' own helpers in a unity build.
using catalogue_test::AllPoints;
using catalogue_test::Build;
using catalogue_test::PartPoints;
using catalogue_test::SignedArea;

// The direction is judged by the sign of the signed area of the flattened outline: above 0 counts
// as Clockwise. AnyTurn leaves that check out.
enum TTurn { Clockwise, Anticlockwise, AnyTurn };
constexpr TGPPointF NoStart{-1, -1};

// The expected data of one outline, in coordinates of the unit square. Area holds X, Y, Width and
// Height, not two corners; a width of 0, as for 422 and 423, means that the shape takes no text.
struct TFacts {
    int32_t Id;
    const char* Kinds; // "count: run-length sequence", as "15: 4C L 4C L 4C L"
    TGPPointF Start;
    TTurn Turn;
    TGPExtDeformKind Deform;
    // Indices of the parts that form each edge along which text is bent. The order counts: the
    // left edge of 408 is {2,0}, a run that passes over the start of the outline. edkHorz fills
    // Top and Bottom, edkVert fills Right and Left, edkBoth fills the four, and edkNone leaves
    // them empty.
    std::vector<int32_t> Top, Right, Bottom, Left;
    TGPRectF Area;
};

// Taken from the family descriptions, not from the outline files.
const std::vector<TFacts>& Facts()
{
    // clang-format off
    static const std::vector<TFacts> facts = {
        {272, "15: 4C L 4C L 4C L", {0.138f, 0.468f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.089f, 0.47f, 0.823f, 0.456f}},
        {273, "20: 4C L 4C L 4C L 4C L", {0.107f, 0.307f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.089f, 0.325f, 0.823f, 0.316f}},
        {274, "10: 2L 2C 3L 2C L", {0.086f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.08f, 0.0f, 0.846f, 1.0f}},
        {275, "14: 6C L 6C L", {0.2f, 1.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.095f, 0.056f, 0.81f, 0.889f}},
        {276, "16: 16C", {0.874f, 0.201f}, Clockwise, edkNone, {}, {}, {}, {}, {0.047f, 0.213f, 0.906f, 0.578f}},
        {277, "12: L 2C L 2C L 2C L 2C", {0.775f, 0.0f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.096f, 1.0f, 0.763f}},
        {278, "12: L 2C L 2C L 2C L 2C", {0.292f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.194f, 1.0f, 0.632f}},
        {279, "16: 4C L 2C L 2C L 4C L", {0.792f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.106f, 1.0f, 0.778f}},
        {280, "12: L 2C L 2C L 2C L 2C", {1.0f, 0.864f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.155f, 1.0f, 0.683f}},
        {281, "16: 2C L 2C 3L 2C L 2C 3L", {0.936f, 0.72f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.258f, 1.0f, 0.463f}},
        {282, "12: 12L", {0.126f, 0.0f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {283, "20: 20L", {0.506f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.188f, 0.178f, 0.64f, 0.638f}},
        {284, "16: 16L", {0.537f, 0.112f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.049f, 0.1f, 0.905f, 0.8f}},
        {285, "21: 21L", {0.1f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.126f, 0.155f, 0.757f, 0.679f}},
        {286, "20: 20L", {0.108f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.043f, 0.088f, 0.915f, 0.823f}},
        {287, "20: 20L", {0.998f, 0.498f}, Clockwise, edkNone, {}, {}, {}, {}, {0.168f, 0.157f, 0.664f, 0.685f}},
        {288, "28: 28C", {1.0f, 0.5f}, Clockwise, edkNone, {}, {}, {}, {}, {0.028f, 0.101f, 0.945f, 0.798f}},
        {289, "48: 48C", {1.0f, 0.5f}, Clockwise, edkNone, {}, {}, {}, {}, {0.075f, 0.068f, 0.85f, 0.864f}},
        {290, "36: 4C L 8C L 8C L 8C L 4C", {1.0f, 0.5f}, Clockwise, edkNone, {}, {}, {}, {}, {0.06f, 0.068f, 0.88f, 0.864f}},
        {291, "48: 48C", {0.994f, 0.499f}, Clockwise, edkNone, {}, {}, {}, {}, {0.124f, 0.12f, 0.753f, 0.759f}},
        {292, "48: 48C", {0.934f, 0.499f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.155f, 0.152f, 0.69f, 0.695f}},
        {293, "24: 24C", {1.0f, 0.498f}, Clockwise, edkNone, {}, {}, {}, {}, {0.078f, 0.231f, 0.844f, 0.537f}},
        {294, "22: L 8C 3L 8C 2L", {1.0f, 0.987f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.095f, 1.0f, 0.811f}},
        {295, "22: 2L 2C L 2C L 2C 3L 2C L 2C L 2C L", {1.0f, 1.0f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.059f, 1.0f, 0.885f}},
        {296, "4: 4C", {0.0f, 0.2f}, Clockwise, edkHorz, {0,1}, {}, {2,3}, {}, {0.016f, 0.059f, 0.963f, 0.885f}},
        {297, "8: 8C", {0.1f, 0.2f}, Clockwise, edkBoth, {0,1}, {2,3}, {4,5}, {6,7}, {0.12f, 0.058f, 0.761f, 0.885f}},
        {298, "10: 3C L 4C L C", {0.1f, 0.2f}, Clockwise, edkBoth, {0,1}, {2,3,4}, {5,6}, {7,8,9}, {0.024f, 0.22f, 0.952f, 0.56f}},
        {299, "16: 3C L 2C L 4C L 2C L C", {0.2f, 0.2f}, Clockwise, edkBoth, {0,1}, {2,3,4,5,6,7}, {8,9}, {10,11,12,13,14,15}, {0.115f, 0.22f, 0.771f, 0.56f}},
        {300, "8: 8C", {0.1f, 0.1f}, Clockwise, edkBoth, {0,1}, {2,3}, {4,5}, {6,7}, {0.042f, 0.106f, 0.917f, 0.788f}},
        {301, "4: 4C", {0.8f, 0.0f}, Clockwise, edkVert, {}, {0,1}, {}, {2,3}, {0.055f, 0.0f, 0.889f, 1.0f}},
        {302, "8: 8C", {0.2f, 0.1f}, Clockwise, edkBoth, {0,1}, {2,3}, {4,5}, {6,7}, {0.055f, 0.124f, 0.889f, 0.751f}},
        {303, "12: 12C", {0.066f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.11f, 0.0f, 0.779f, 0.688f}},
        {304, "63: L 4C 3L 4C 3L 3C 2L 2C 2L 2C L 2C 3L 2C L 2C 2L 4C 2L 2C L 2C 3L 2C L 2C 2L 2C L", {0.451f, 0.683f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {305, "63: L 4C 3L 4C 3L 3C 2L 2C 2L 2C L 2C 3L 2C L 2C 2L 4C 2L 2C L 2C 3L 2C L 2C 2L 2C L", {0.549f, 0.683f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {306, "12: L 2C L 2C L 2C L 2C", {0.485f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.193f, 0.377f, 0.613f, 0.245f}},
        {307, "28: L 2C L 2C 3L 2C L 4C L 2C 2L 4C L 2C", {0.001f, 0.509f}, Clockwise, edkNone, {}, {}, {}, {}, {0.257f, 0.0f, 0.308f, 1.0f}},
        {308, "32: 2C L 4C 2L 4C L 4C L 4C 2L 2C 2L 2C L", {1.0f, 0.509f}, Clockwise, edkNone, {}, {}, {}, {}, {0.458f, 0.0f, 0.284f, 1.0f}},
        {309, "24: 2L 4C 3L 6C 2L 6C L", {0.362f, 0.364f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.363f, 0.08f, 0.275f, 0.844f}},
        {310, "24: 2L 4C 3L 6C 2L 6C L", {0.636f, 0.638f}, Clockwise, edkNone, {}, {}, {}, {}, {0.057f, 0.356f, 0.86f, 0.289f}},
        {311, "24: 2L 4C 3L 6C 2L 6C L", {0.362f, 0.636f}, Clockwise, edkNone, {}, {}, {}, {}, {0.359f, 0.058f, 0.279f, 0.871f}},
        {312, "24: 2L 4C 3L 6C 2L 6C L", {0.364f, 0.362f}, Clockwise, edkNone, {}, {}, {}, {}, {0.073f, 0.356f, 0.869f, 0.289f}},
        {313, "12: 2C 7L 2C L", {0.492f, 0.0f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.184f, 0.408f, 0.632f, 0.592f}},
        {314, "12: 2C 7L 2C L", {1.0f, 0.508f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.18f, 0.6f, 0.639f}},
        {315, "12: 2C 7L 2C L", {0.492f, 1.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.183f, 0.0f, 0.636f, 0.617f}},
        {316, "12: 2C 7L 2C L", {0.0f, 0.492f}, Clockwise, edkNone, {}, {}, {}, {}, {0.395f, 0.18f, 0.605f, 0.641f}},
        {317, "12: 12C", {0.499f, 0.193f}, Clockwise, edkNone, {}, {}, {}, {}, {0.061f, 0.172f, 0.878f, 0.441f}},
        {318, "48: 2C 2L 4C 2L 4C 2L 4C 2L 4C 2L 4C 2L 4C 2L 4C 2L 2C", {0.499f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.282f, 0.282f, 0.439f, 0.439f}},
        {319, "48: 48C", {0.475f, 0.524f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {320, "73: 14C L 58C", {0.461f, 0.688f}, Clockwise, edkNone, {}, {}, {}, {}, {0.327f, 0.385f, 0.35f, 0.229f}},
        {321, "57: 20C L 36C", {0.487f, 0.52f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {322, "30: 30L", {0.5f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.38f, 0.417f, 0.244f, 0.205f}},
        {323, "15: L 2C L 2C L 2C L 2C L 2C", {0.793f, 0.581f}, Clockwise, edkNone, {}, {}, {}, {}, {0.3f, 0.307f, 0.496f, 0.452f}},
        {324, "15: L 2C L 2C L 2C L 2C L 2C", {0.207f, 0.581f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.202f, 0.303f, 0.494f, 0.452f}},
        {325, "24: 24L", {0.566f, 0.2f}, Clockwise, edkNone, {}, {}, {}, {}, {0.237f, 0.225f, 0.524f, 0.537f}},
        {326, "24: 24L", {0.3f, 0.3f}, Clockwise, edkNone, {}, {}, {}, {}, {0.3f, 0.3f, 0.4f, 0.4f}},
        {327, "16: 16L", {0.33f, 0.33f}, Clockwise, edkNone, {}, {}, {}, {}, {0.33f, 0.33f, 0.34f, 0.34f}},
        {328, "8: 8C", {1.0f, 0.5f}, Clockwise, edkNone, {}, {}, {}, {}, {0.373f, 0.343f, 0.252f, 0.301f}},
        {329, "16: 16L", {1.0f, 0.5f}, Clockwise, edkNone, {}, {}, {}, {}, {0.397f, 0.316f, 0.206f, 0.368f}},
        {330, "16: 16L", {1.0f, 0.5f}, Clockwise, edkNone, {}, {}, {}, {}, {0.296f, 0.359f, 0.4f, 0.285f}},
        {331, "32: 32L", {0.5f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.258f, 0.26f, 0.483f, 0.485f}},
        {332, "32: 2L 2C 2L 2C 2L 2C 2L 2C 2L 2C 2L 2C 2L 2C 2L 2C", {0.826f, 0.123f}, Clockwise, edkNone, {}, {}, {}, {}, {0.181f, 0.183f, 0.634f, 0.635f}},
        {333, "10: 10L", {0.485f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.432f, 0.377f, 0.232f, 0.336f}},
        {334, "10: 10L", {0.515f, 0.0f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.338f, 0.377f, 0.229f, 0.336f}},
        {335, "45: L 8C L 8C L 8C L 8C L 8C", {0.311f, 0.61f}, Clockwise, edkNone, {}, {}, {}, {}, {0.307f, 0.372f, 0.386f, 0.374f}},
        {336, "64: 64C", {0.51f, 0.481f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {337, "24: 24C", {0.615f, 0.069f}, Clockwise, edkNone, {}, {}, {}, {}, {0.099f, 0.194f, 0.803f, 0.612f}},
        {382, "7: 7L", {0.0f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.681f}},
        {383, "7: 7L", {1.0f, 0.0f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.681f}},
        {384, "14: 3L 2C L 2C L 2C L 2C", {0.786f, 0.709f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.709f}},
        {385, "14: 3L 2C L 2C L 2C L 2C", {0.214f, 0.709f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.709f}},
        {386, "16: L 2C L 2C L 2C L 6C", {0.618f, 0.738f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.738f}},
        {387, "16: L 2C L 2C L 2C L 6C", {0.382f, 0.738f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.738f}},
        {388, "12: 2L 4C L 4C L", {0.408f, 0.635f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.635f}},
        {389, "12: 2L 4C L 4C L", {0.592f, 0.635f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.635f}},
        {390, "11: 11L", {1.0f, 0.177f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.637f}},
        {391, "11: 11L", {0.0f, 0.187f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 0.637f}},
        {392, "16: 16L", {0.0f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.3f, 0.3f, 0.4f, 0.4f}},
        {393, "16: 2C 2L 2C 2L 2C 2L 2C 2L", {0.05f, 0.25f}, Clockwise, edkNone, {}, {}, {}, {}, {0.3f, 0.3f, 0.4f, 0.4f}},
        {394, "12: 12L", {0.2f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {395, "12: 12L", {0.4f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.2f, 0.0f, 0.6f, 1.0f}},
        {396, "16: L 2C 2L 2C 2L 2C 2L 2C L", {0.4f, 0.2f}, Clockwise, edkNone, {}, {}, {}, {}, {0.2f, 0.0f, 0.6f, 1.0f}},
        {397, "18: 8C L 4C L 4C", {0.45f, 0.25f}, Clockwise, edkNone, {}, {}, {}, {}, {0.2f, 0.0f, 0.6f, 1.0f}},
        {398, "32: L 6C 2L 6C 2L 6C 2L 6C L", {0.45f, 0.25f}, Clockwise, edkNone, {}, {}, {}, {}, {0.2f, 0.0f, 0.6f, 1.0f}},
        {399, "44: 44L", {0.45f, 0.35f}, Clockwise, edkNone, {}, {}, {}, {}, {0.1f, 0.0f, 0.8f, 1.0f}},
        {400, "4: 4C", {0.5f, 0.0f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {401, "4: 4C", {0.5f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {402, "4: 4C", {0.0f, 0.5f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {403, "4: 4C", {0.0f, 0.5f}, Anticlockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {404, "36: 19C L 16C", {0.339f, 0.955f}, Clockwise, edkNone, {}, {}, {}, {}, {0.179f, 0.058f, 0.642f, 0.555f}},
        {405, "2: 2C", {0.0f, 0.5f}, Clockwise, edkHorz, {0}, {}, {1}, {}, {0.163f, 0.249f, 0.674f, 0.502f}},
        {406, "2: C L", {0.0f, 0.5f}, Clockwise, edkHorz, {0}, {}, {1}, {}, {0.163f, 0.249f, 0.674f, 0.253f}},
        {407, "2: L C", {0.0f, 0.5f}, Clockwise, edkHorz, {0}, {}, {1}, {}, {0.163f, 0.5f, 0.674f, 0.253f}},
        {408, "3: C L C", {0.0f, 0.5f}, Clockwise, edkVert, {}, {1}, {}, {2,0}, {0.163f, 0.262f, 0.336f, 0.477f}},
        {409, "3: L 2C", {0.5f, 0.87f}, Clockwise, edkVert, {}, {1,2}, {}, {0}, {0.5f, 0.262f, 0.336f, 0.477f}},
        {410, "4: 4C", {0.0f, 0.5f}, Clockwise, edkVert, {}, {1,2}, {}, {3,0}, {0.132f, 0.31f, 0.214f, 0.372f}},
        {411, "4: 4C", {0.5f, 0.87f}, Clockwise, edkVert, {}, {2,3}, {}, {0,1}, {0.65f, 0.31f, 0.214f, 0.372f}},
        {415, "35: 35C", {0.55f, 0.993f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {417, "24: 24C", {0.459f, 1.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {418, "32: 32C", {0.458f, 0.992f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {420, "42: 2C L 8C L 15C L C 2L 8C L 2C", {0.629f, 1.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {421, "43: 9C 4L 2C L 10C L 16C", {0.337f, 0.931f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {422, "238: 238L", {1.0f, 0.544f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {423, "36: C L 3C 2L 21C 2L 3C L C L", {0.044f, 1.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {424, "32: 32C", {0.921f, 0.8f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {425, "6: 2C L 2C L", {1.0f, 0.628f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {426, "152: 2C L 9C L C L 2C 2L 2C 2L 2C 2L 2C 2L 2C 2L 2C 2L C L C L 2C 2L 2C 2L 2C 2L C 3L 6C 2L 6C 2L 3C L 9C L C L 2C 2L 2C 2L 2C 2L 2C 2L 2C 2L 2C 2L C L C L 2C 2L 2C 2L 2C 2L 2C 2L 6C 2L 6C 2L C", {0.987f, 0.465f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {427, "66: 17C L 15C 17C L 15C", {0.997f, 0.408f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {429, "81: 81C", {0.986f, 0.472f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {430, "16: 16C", {0.506f, 0.001f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {431, "21: 21C", {0.502f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {432, "28: 28C", {0.5f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {433, "116: 4C L 28C L 28C L 28C L 24C", {0.5f, 0.001f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {434, "199: 199C", {0.501f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {435, "128: 128C", {0.5f, 0.0f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {436, "32: 32C", {0.14f, 0.501f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {437, "25: 25C", {0.558f, 0.827f}, Clockwise, edkNone, {}, {}, {}, {}, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    // clang-format on
    return facts;
}

// Turns the run-length notation into one letter per part: "15: 4C L 4C L 4C L" becomes
// "CCCCLCCCCLCCCCL". The number before the colon is skipped and not compared with the sum of the
// runs. Without a colon find gives npos, npos + 1 wraps to 0, and the whole string is read.
std::string Expand(const std::string& Sequence)
{
    std::istringstream in(Sequence.substr(Sequence.find(':') + 1));
    std::string out;
    // The last character of a run is the kind and the digits before it are the count. "16C" gives
    // sixteen C, a bare "L" gives one.
    for (std::string run; in >> run;)
        out.append(run.size() > 1 ? size_t(std::stoi(run.substr(0, run.size() - 1))) : 1, run.back());
    return out;
}

const TGPPolyBezier4Part* Curve(const TGPExtPolygon& O, int32_t I)
{
    return static_cast<const TGPPolyBezier4Part*>(O.Part(I));
}

// Flatten changes the path it is called on, so a copy is flattened and the caller's curves remain.
// A smaller Flatness follows the curves more closely and gives more points. Callers choose it by
// the scale of the path: the default suits unit-square outlines, 0.01 is used for paths scaled to
// 100 units.
std::vector<TGPPointF> Flat(const TGPGraphicsPath& Path, float Flatness = 0.0005f)
{
    TGPGraphicsPath flat(Path);
    flat.Flatten(nullptr, Flatness);
    return flat.Points();
}

// Whether two segments cross at a point inside both (touching ends do not count).
bool Cross(const TGPPointF& A, const TGPPointF& B, const TGPPointF& C, const TGPPointF& D)
{
    // Twice the signed area of the triangle PQR. Its sign tells on which side of the line PQ the
    // point R lies, and 0 means on the line. The coordinates are widened to double before
    // subtracting, so that small differences keep their precision.
    const auto side = [](const TGPPointF& P, const TGPPointF& Q, const TGPPointF& R) {
        return (double(Q.X) - P.X) * (double(R.Y) - P.Y) - (double(Q.Y) - P.Y) * (double(R.X) - P.X);
    };
    // C and D must lie on opposite sides of AB, and A and B on opposite sides of CD. For the
    // diagonals (0,0)-(1,1) and (0,1)-(1,0) the four values are 1, -1, -1 and 1, so they cross.
    const double d1 = side(A, B, C), d2 = side(A, B, D), d3 = side(C, D, A), d4 = side(C, D, B);
    // Values this close to 0 count as lying on the line. Shared ends, collinear pieces and
    // segments of zero length are therefore no crossing.
    const double eps = 1e-12;
    return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

// The size of the largest loop that the closed polyline makes by crossing itself: for each pair of
// crossing segments, the extent of the stretch between them (the shorter way round); 0 without one.
double LargestLoop(const std::vector<TGPPointF>& P)
{
    // P is taken as closed: segment i runs from point i to point i + 1, and the last one returns
    // to point 0. If the list already repeats its first point at the end, that closing segment has
    // zero length and crosses nothing. The work grows with the square of n, so callers should pass
    // a coarse polyline.
    const size_t n = P.size();
    double largest = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and the last segment are neighbours that meet in point 0, just as segments
            // i and i + 1 are, which the start at i + 2 skips.
            if (i == 0 && j == n - 1)
                continue;
            if (!Cross(P[i], P[(i + 1) % n], P[j], P[(j + 1) % n]))
                continue;
            // The longer side of the box around Count + 1 points beginning at From. Indices wrap,
            // so a stretch may run over the end of the list.
            const auto extent = [&](size_t From, size_t Count) {
                float x0 = P[From % n].X, x1 = x0, y0 = P[From % n].Y, y1 = y0;
                for (size_t k = 1; k <= Count; ++k) {
                    const TGPPointF& q = P[(From + k) % n];
                    x0 = std::min(x0, q.X), x1 = std::max(x1, q.X), y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
                }
                return double(std::max(x1 - x0, y1 - y0));
            };
            // A crossing of segments i and j cuts the polyline into the points i + 1 to j and the
            // points j + 1 round to i. With n = 10, i = 2 and j = 5 these are 3 to 5 (Count 2) and
            // 6 to 9 followed by 0 to 2 (Count 6). The smaller stretch is the loop; the other is
            // the rest of the shape.
            largest = std::max(largest, std::min(extent(i + 1, j - i - 1), extent(j + 1, n - (j - i) - 1)));
        }
    return largest;
}

// Copies into a standard vector, which can be compared with the lists in the table and is printed
// element by element on failure.
std::vector<int32_t> List(const TIntegerDynArray& L) { return std::vector<int32_t>(L.begin(), L.end()); }

// These two ranges are the rows of Facts whose Deform is not edkNone. A new shape that bends text
// needs a change in both places.
bool Warps(int32_t Id) { return (Id >= 296 && Id <= 302) || (Id >= 405 && Id <= 411); }

TEST(CatalogueII, EachShapeHasItsFacts)
{
    for (const TFacts& f : Facts()) {
        SCOPED_TRACE(f.Id);
        // A missing builder is recorded as a failure and skipped, so the rest of the table is
        // still checked.
        if (!OutlineBuilder(f.Id)) {
            ADD_FAILURE() << "no builder";
            continue;
        }
        const auto o = Build(f.Id);
        std::string kinds;
        // A part that is neither a line nor a Bezier curve becomes '?', which no sequence in the
        // table contains, so it fails the comparison.
        for (const auto& part : o->Parts())
            kinds += part->PartType() == pptLine ? 'L' : part->PartType() == pptBezier4 ? 'C' : '?';
        EXPECT_EQ(kinds, Expand(f.Kinds));
        if (!(f.Start == NoStart))
            ExpectPoint(o->Part(0)->Ps(), f.Start.X, f.Start.Y, 1e-6f);
        if (f.Turn != AnyTurn) {
            // Only the sign is used. An area of exactly 0 would pass as Anticlockwise.
            const double area = SignedArea(Flat(*o->Path()));
            EXPECT_EQ(area > 0, f.Turn == Clockwise) << "signed area " << area;
        }
        EXPECT_EQ(o->DeformKind(), f.Deform);
        EXPECT_EQ(List(o->TLParts()), f.Top);
        EXPECT_EQ(List(o->RLParts()), f.Right);
        EXPECT_EQ(List(o->BLParts()), f.Bottom);
        EXPECT_EQ(List(o->LLParts()), f.Left);
        // Compared without a tolerance: the builder has to give the very same float values as the
        // table, not merely near ones.
        EXPECT_TRUE(o->InnerRect() == f.Area) << o->InnerRect().X << " " << o->InnerRect().Y << " "
                                              << o->InnerRect().Width << " " << o->InnerRect().Height;
        // Only the two side-braced plaques break their chain (before part 2) and close by a line.
        std::vector<int32_t> breaks;
        // Each part must start exactly where the previous one ends. Part 0 is compared with the
        // last part, so index 0 in the list means that the outline does not return to its start by
        // itself.
        for (int32_t i = 0; i < o->PartCount(); ++i)
            if (!(o->Part(i)->Ps() == o->Part((i + o->PartCount() - 1) % o->PartCount())->Pe()))
                breaks.push_back(i);
        // 296 and 301 have four curves in two pairs. The gap after the first pair shows as 2, the
        // gap after the second as 0.
        EXPECT_EQ(breaks, (f.Id == 296 || f.Id == 301 ? std::vector<int32_t>{0, 2} : std::vector<int32_t>{}));
        // The same table is now checked through the public shape class: text is allowed exactly
        // where the area has a width, and bending where Warps says so.
        const TGPExtPolygons shape(f.Id);
        EXPECT_EQ(shape.TextAllowed(), f.Area.Width > 0);
        EXPECT_EQ(shape.CanDeform(), Warps(f.Id));
    }
}

TEST(CatalogueII, CompoundIdentifiersOfTheRangeBuildTheRectangle)
{
    // These 6 identifiers and the 44 from 338 to 381 are the ones that Facts leaves out. With its
    // 116 rows they fill the range 272 to 437 without a gap.
    std::vector<int32_t> compound = {412, 413, 414, 416, 419, 428};
    for (int32_t id = 338; id <= 381; ++id)
        compound.push_back(id);
    for (const int32_t id : compound) {
        const auto o = Build(id);
        // Asserted, because part 2 is read below. Parts 0 and 2 start at opposite corners, which
        // tells the unit rectangle from other outlines of four parts.
        ASSERT_EQ(o->PartCount(), 4) << id;
        EXPECT_TRUE(o->Part(0)->Ps() == (TGPPointF{0, 0})) << id;
        EXPECT_TRUE(o->Part(2)->Ps() == (TGPPointF{1, 1})) << id;
    }
}

// Outlines that stay away from sides of the unit square, as stated; all others reach every side.
struct TBounds {
    int32_t Id;
    // Two corners, unlike the width and height in TFacts::Area. The tolerance belongs to the row
    // because some extents are stated more coarsely than others.
    float X0, Y0, X1, Y1, Tolerance;
};
// The extents are those of the drawn curve, not of its control points. For 393 the curve begins at
// 0.0085786 although a control point lies at -0.0052284.
const std::vector<TBounds> Margins = {
    {272, 0.038f, 0.0749f, 0.962f, 0.916f, 0.0002f},
    {274, 0.0028f, 0, 0.999f, 1, 0.0002f},
    {291, 0.0045f, 0.0045f, 0.9955f, 0.9955f, 0.002f},
    {292, 0.036f, 0.036f, 0.964f, 0.964f, 0.003f},
    {393, 0.0085786f, 0.0085786f, 0.9914214f, 0.9914214f, 0.0001f}, // 0.15 - 0.1 * sqrt(2)
    {395, 0.2f, 0, 0.8f, 1, 1e-6f},
    {396, 0.2f, 0, 0.8f, 1, 1e-6f},
    {397, 0.2f, 0, 0.8f, 1, 1e-6f},
    {398, 0.2f, 0, 0.8f, 1, 1e-6f},
    {399, 0.1f, 0, 0.9f, 1, 1e-6f},
    {400, 0, 0, 0.5f, 1, 1e-6f},
    {401, 0.5f, 0, 1, 1, 1e-6f},
    {402, 0, 0, 1, 0.5f, 1e-6f},
    {403, 0, 0.5f, 1, 1, 1e-6f},
    {405, 0, 0.125f, 1, 0.875f, 1e-6f},
    {406, 0, 0.125f, 1, 0.5f, 1e-6f},
    {407, 0, 0.5f, 1, 0.875f, 1e-6f},
    {408, 0, 0.13f, 0.5f, 0.87f, 1e-6f},
    {409, 0.5f, 0.13f, 1, 0.87f, 1e-6f},
    {410, 0, 0.13f, 0.5f, 0.87f, 1e-6f},
    {411, 0.5f, 0.13f, 1, 0.87f, 1e-6f},
    {415, 0.003f, 0.001f, 0.993f, 0.995f, 0.001f},
    {417, 0.004f, 0.01f, 0.986f, 1, 0.001f},
    {418, 0.005f, 0, 0.991f, 0.992f, 0.001f},
};
// The loops that outlines may make: the barbs and flame tips of two suns and the upper arm of a
// galaxy cross in loops less than 0.01 across, and the stated points of the crescent half forms
// (at their horns) and of the twelve-petalled flower (at its notches) cross in slightly larger ones.
double AllowedLoop(int32_t Id)
{
    // LargestLoop returns exactly 0 for an outline without crossings, and the test asks for a
    // value strictly below the bound. The default must therefore be slightly above 0; with 0
    // itself each clean outline would fail.
    switch (Id) {
    case 433:
    case 434:
    case 436: return 0.01;
    case 410:
    case 411: return 0.02;
    case 417: return 0.06;
    default: return 1e-9;
    }
}

TEST(CatalogueII, EveryOutlineIsClosedFiniteInItsExtentAndDoesNotCrossItself)
{
    for (const TFacts& f : Facts()) {
        SCOPED_TRACE(f.Id);
        const auto o = Build(f.Id);
        ASSERT_GT(o->PartCount(), 0);
        for (const TGPPointF& p : AllPoints(*o)) {
            ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            // Control points may lie outside the square, since the curve does not reach them; 0.2
            // limits how far. The ends of the parts lie on the outline and are held to 0 to 1
            // further down.
            EXPECT_TRUE(p.X >= -0.2f && p.X <= 1.2f && p.Y >= -0.2f && p.Y <= 1.2f);
        }
        for (const auto& part : o->Parts()) {
            const TGPPointF a = part->Ps(), b = part->Pe();
            EXPECT_TRUE(a.X >= 0 && a.X <= 1 && a.Y >= 0 && a.Y <= 1 && b.X >= 0 && b.X <= 1 && b.Y >= 0 && b.Y <= 1);
        }
        // The path is one closed figure.
        const TGPGraphicsPath& path = *o->Path();
        // Each figure begins with one start point. The mask is needed because the type byte also
        // carries flags, such as the one for closing, beside the point type.
        int figures = 0;
        for (size_t i = 0; i < path.Types().size(); ++i)
            figures += (path.Types()[i] & PathPointTypePathTypeMask) == PathPointTypeStart;
        EXPECT_EQ(figures, 1);
        // The close flag sits on the last point of a figure. With one figure that is the last
        // point of the path.
        EXPECT_TRUE(path.Types().back() & PathPointTypeCloseSubpath);

        const TGPRectF& b = o->Bounds();
        const auto stated =
            std::find_if(Margins.begin(), Margins.end(), [&](const TBounds& m) { return m.Id == f.Id; });
        // An outline with no row in Margins has to reach all four sides of the unit square, within
        // 0.002.
        if (stated != Margins.end()) {
            EXPECT_NEAR(b.X, stated->X0, stated->Tolerance);
            EXPECT_NEAR(b.Y, stated->Y0, stated->Tolerance);
            EXPECT_NEAR(b.X + b.Width, stated->X1, stated->Tolerance);
            EXPECT_NEAR(b.Y + b.Height, stated->Y1, stated->Tolerance);
        } else {
            ExpectRect(b, 0, 0, 1, 1, 0.002f);
        }
        // Flattened four times more coarsely than for the areas, because LargestLoop compares the
        // segments pair by pair.
        const double loop = LargestLoop(Flat(path, 0.002f));
        EXPECT_LT(loop, AllowedLoop(f.Id)) << "the outline crosses itself";
    }
}

TEST(CatalogueII, BuildingTwiceGivesTheSameOutline)
{
    for (const TFacts& f : Facts()) {
        // Exact equality of two fresh builds shows that a builder carries nothing over from one
        // call to the next.
        const auto a = Build(f.Id), b = Build(f.Id);
        EXPECT_TRUE(AllPoints(*a) == AllPoints(*b)) << f.Id;
        EXPECT_TRUE(a->InnerRect() == b->InnerRect()) << f.Id;
    }
}

// The arrows, the mirrored star and bubble, and the sickles are their masters under a reflection.
TEST(CatalogueII, ReflectedMembersFollowTheirMasters)
{
    // Map selects how a point of the master is moved. Maps 0 to 3 are reflections and reverse the
    // direction of the outline; map 4 is a quarter turn and keeps it. As an example, the master
    // 309 starts at (0.362, 0.364), and map 3 gives (0.636, 0.638), the start of 310 in Facts.
    struct TPair {
        int32_t Id, Master;
        int Map; // 0 (1-x, y), 1 (x, 1-y), 2 (y, x), 3 (1-y, 1-x), 4 (y, 1-x)
    };
    const TPair pairs[] = {{310, 309, 3}, {311, 309, 1}, {312, 309, 2}, {314, 313, 3}, {315, 313, 1},
                           {316, 313, 2}, {324, 323, 0}, {334, 333, 0}, {383, 382, 0}, {389, 388, 0},
                           {401, 400, 0}, {402, 400, 2}, {403, 400, 4}};
    for (const TPair& p : pairs) {
        SCOPED_TRACE(p.Id);
        // Points are compared index by index, so a reflected builder must list its parts in the
        // order of its master and begin at the matching point. The same shape begun elsewhere
        // would fail.
        const std::vector<TGPPointF> a = AllPoints(*Build(p.Id)), m = AllPoints(*Build(p.Master));
        ASSERT_EQ(a.size(), m.size());
        for (size_t i = 0; i < a.size(); ++i) {
            const double x = m[i].X, y = m[i].Y;
            // Row p.Map of this table is the expected position, with the rows in the order given
            // at TPair::Map.
            const double e[5][2] = {{1 - x, y}, {x, 1 - y}, {y, x}, {1 - y, 1 - x}, {y, 1 - x}};
            // 0.0005 absorbs rounding but is half of one step in the third decimal, so a
            // coordinate that is off by 0.001 still fails.
            EXPECT_NEAR(a[i].X, e[p.Map][0], 0.0005) << "point " << i;
            EXPECT_NEAR(a[i].Y, e[p.Map][1], 0.0005) << "point " << i;
        }
    }
    // The computed sickle coordinates keep their constant: 0.5 + k2 in the right sickle.
    EXPECT_EQ(Curve(*Build(401), 2)->SP1().X, float(0.5 + double(0.1656852f)));
}

TEST(CatalogueII, WorkedExamples)
{
    // Arc coordinates are the Single of the double sum of a three-decimal value and the constant.
    const double k = double(0.0552284f);
    const auto plaque = Build(298);
    // Part 2 is a corner arc of radius 0.1, and k is 0.1 times the usual factor 0.552284 for
    // drawing a quarter circle as a Bezier curve. The control points come to 0.9 + 0.0552284 =
    // 0.9552284 and 0.3 - 0.0552284 = 0.2447716. Part 9 is the same arc at the left end.
    EXPECT_EQ(Curve(*plaque, 2)->SP1(), (TGPPointF{float(0.9 + k), 0.2f}));
    EXPECT_EQ(Curve(*plaque, 2)->SP2(), (TGPPointF{1, float(0.3 - k)}));
    EXPECT_EQ(Curve(*plaque, 9)->SP1(), (TGPPointF{0, float(0.3 - k)}));
    EXPECT_EQ(Curve(*plaque, 9)->SP2(), (TGPPointF{float(0.1 - k), 0.2f}));
    // Checked again against written-out decimals, so that a wrong k in this test cannot confirm
    // itself.
    EXPECT_NEAR(Curve(*plaque, 2)->SP1().X, 0.955228f, 1e-6f);
    EXPECT_NEAR(Curve(*plaque, 9)->SP2().X, 0.044772f, 1e-6f);

    // The rounded diagonal cross keeps its control points beyond the square, unclamped.
    float lo = 1, hi = 0;
    for (const TGPPointF& p : AllPoints(*Build(393)))
        lo = std::min(lo, p.X), hi = std::max(hi, p.X);
    // 0.05 - 0.0552284 is below 0, and 0.95 + 0.0552284 is above 1. Clamping control points to the
    // square would flatten the rounded ends and fail here.
    EXPECT_EQ(lo, float(0.05 - k));
    EXPECT_EQ(hi, float(0.95 + k));
    EXPECT_NEAR(lo, -0.0052284f, 1e-7f);

    // The toothed badge's only lines are its two middle valleys.
    const auto badge = Build(427);
    ASSERT_EQ(badge->PartCount(), 66);
    // The positions follow from the sequence "17C L 15C 17C L 15C": the first line has index 17,
    // the second 17 + 1 + 15 + 17 = 50.
    for (int32_t i = 0; i < 66; ++i)
        EXPECT_EQ(badge->Part(i)->PartType() == pptLine, i == 17 || i == 50) << i;
    // The two lines are half turns of each other about the centre: (0.5, 0.871) becomes (0.5,
    // 0.129), and (0.495, 0.871) becomes (0.505, 0.129).
    EXPECT_EQ(badge->Part(17)->Ps(), (TGPPointF{0.5f, 0.871f}));
    EXPECT_EQ(badge->Part(17)->Pe(), (TGPPointF{0.495f, 0.871f}));
    EXPECT_EQ(badge->Part(50)->Ps(), (TGPPointF{0.5f, 0.129f}));
    EXPECT_EQ(badge->Part(50)->Pe(), (TGPPointF{0.505f, 0.129f}));

    // The plaque with the double notch in its top-left corner.
    const auto spikes = Build(285);
    EXPECT_EQ(spikes->Part(19)->Ps(), (TGPPointF{0.114f, 0.106f}));
    EXPECT_EQ(spikes->Part(20)->Ps(), (TGPPointF{0.12f, 0.095f}));

    // The light bulb's one straight piece.
    const auto bulb = Build(404);
    for (int32_t i = 0; i < bulb->PartCount(); ++i)
        EXPECT_EQ(bulb->Part(i)->PartType() == pptLine, i == 19) << i;

    // The leaves: 238 lines between 0.002 and 0.082 long, through their key points.
    const auto leaves = Build(422);
    ASSERT_EQ(leaves->PartCount(), 238);
    for (int32_t i = 0; i < 238; ++i) {
        const TGPPointF a = leaves->Part(i)->Ps(), b = leaves->Part(i)->Pe();
        // A point entered twice would give a length of 0, and a mistyped coordinate usually a long
        // jump, so the limits on both sides guard a table of 238 points without repeating it.
        const double length = std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
        EXPECT_TRUE(length >= 0.002 && length <= 0.082) << i << " " << length;
    }
    // Part index and the start point expected there. A dropped or added point moves the later
    // indices, so keys spread over the whole outline also show roughly where it went wrong.
    const std::pair<int32_t, TGPPointF> keys[] = {
        {0, {1, 0.544f}},       {28, {0.769f, 0.454f}},  {37, {0.387f, 0.56f}},   {69, {0.607f, 1}},
        {95, {0.434f, 0.721f}}, {123, {0, 0.844f}},      {135, {0.065f, 0.584f}}, {154, {0.353f, 0.262f}},
        {182, {0.302f, 0}},     {209, {0.434f, 0.456f}}, {215, {0.677f, 0.396f}}, {237, {1, 0.516f}}};
    for (const auto& [part, point] : keys)
        EXPECT_EQ(leaves->Part(part)->Ps(), point) << part;
    EXPECT_EQ(leaves->Part(69)->Pe(), (TGPPointF{0.588f, 1}));
    // The last part ends at the start of part 0, which closes the outline.
    EXPECT_EQ(leaves->Part(237)->Pe(), (TGPPointF{1, 0.544f}));

    // The wavy sun keeps part 191 as one curve.
    const auto sun = Build(434);
    ASSERT_EQ(sun->PartCount(), 199);
    ASSERT_EQ(sun->Part(191)->PartType(), pptBezier4);
    EXPECT_EQ(sun->Part(191)->Ps(), (TGPPointF{0.41f, 0.132f}));
    EXPECT_EQ(sun->Part(191)->Pe(), (TGPPointF{0.465f, 0.177f}));

    // The signed areas of the suns and galaxies.
    const double areas[] = {0.556, 0.479, 0.509, 0.539, 0.682};
    // Indexed by id - 433, so the areas must stay in the order of the identifiers. They are
    // positive because these five outlines run clockwise. The wide tolerance finds a misplaced run
    // of parts rather than a small shift of one point.
    for (int32_t id = 433; id <= 437; ++id)
        EXPECT_NEAR(SignedArea(Flat(*Build(id)->Path())), areas[id - 433], 0.03) << id;

    // The notch beside the candle holder's foot is outside, the holder inside.
    const auto candle = Build(423);
    EXPECT_FALSE(candle->Path()->IsVisible(0.345f, 0.9255f));
    EXPECT_TRUE(candle->Path()->IsVisible(0.5f, 0.9f));
}

// The y of a flattened curve at x, taken between its two points around x.
double CurveY(const std::vector<TGPPointF>& Curve, double X)
{
    // Uses the first segment whose x range contains X, whichever way the segment runs. Between
    // (10, 4) and (20, 8), X = 15 gives 4 + 5 * 4 / 10 = 6. A vertical segment would divide by 0,
    // so its smaller y is returned instead.
    for (size_t i = 0; i + 1 < Curve.size(); ++i) {
        const TGPPointF& a = Curve[i];
        const TGPPointF& b = Curve[i + 1];
        if ((a.X <= X && X <= b.X) || (b.X <= X && X <= a.X))
            return a.X == b.X ? std::min(a.Y, b.Y) : a.Y + (X - a.X) * (b.Y - a.Y) / (double(b.X) - a.X);
    }
    // Reached when X lies outside the curve. Comparisons with NaN are false, so the caller's check
    // fails instead of passing unnoticed.
    return std::nan("");
}

TEST(CatalogueII, TextFollowsTheBracedAndHalfForms)
{
    // Two lines of text in the braced plaque stay between its top and its bottom brace.
    const TGPExtPolygons plaque(298);
    ASSERT_TRUE(plaque.CanDeform());
    const TGPRectF rect{0, 0, 100, 100};
    TGPGraphicsPath text;
    // Two rectangles stand in for two lines of text, one in the upper and one in the lower half of
    // the square.
    text.AddRectangle(TGPRectF{5, 5, 90, 40});
    text.AddRectangle(TGPRectF{5, 55, 90, 40});
    TGPGraphicsPath out;
    ASSERT_TRUE(plaque.DeformPath(rect, &text, &out));
    const TGPExtPolygon* o = plaque.Polygon(0);
    EXPECT_EQ(List(o->TLParts()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(List(o->BLParts()), (std::vector<int32_t>{5, 6}));
    // The edges are taken for the same rectangle as the text, so both are in units of 0 to 100 and
    // can be compared directly.
    const std::vector<TGPPointF> top = Flat(*o->GetTLPath(rect), 0.01f), bottom = Flat(*o->GetBLPath(rect), 0.01f);
    // Without this check an empty result would skip the loop below and pass.
    ASSERT_FALSE(out.Points().empty());
    for (const TGPPointF& p : Flat(out, 0.01f)) {
        // y grows downwards, so a point below the top edge has the larger y. The half unit leaves
        // room for flattening both the text and the edge.
        EXPECT_GE(p.Y, CurveY(top, p.X) - 0.5) << p.X << ", " << p.Y;
        EXPECT_LE(p.Y, CurveY(bottom, p.X) + 0.5) << p.X << ", " << p.Y;
    }

    // The left edge of the left half lens runs from the chord's lower end over the tip to its upper end.
    const auto half = Build(408);
    // Joins part 2 and part 0, as the table lists them: from (0.5, 0.87) to the tip at (0, 0.5),
    // then on to (0.5, 0.13). The other order would leave a jump in the middle.
    const std::vector<TGPPointF> left = Flat(*half->GetLLPath(TGPRectF{0, 0, 1, 1}), 0.001f);
    ASSERT_GE(left.size(), 3u);
    ExpectPoint(left.front(), 0.5f, 0.87f);
    ExpectPoint(left.back(), 0.5f, 0.13f);
    // Exact comparison works because the tip is where two parts meet, and flattening keeps the end
    // points of curves.
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](const TGPPointF& p) { return p.X == 0 && p.Y == 0.5f; }));
}

// The suns' quarters and halves, the badges' halves and the flower's petals follow their rules.
TEST(CatalogueII, TurnedRunsFollowTheirFirstRun)
{
    struct TRun {
        int32_t Id, From, To, Count, Turns; // parts From.. are parts To.. turned by Turns quarter turns
        double Tolerance;
    };
    // 433 has 4 runs of 29 parts and 435 has 4 of 32, so their runs are compared after one, two
    // and three quarter turns. For 434 the distance changes from 100 to 99 parts: parts 91 and 92
    // face the single curve 191, and these three are left out.
    const TRun runs[] = {{433, 0, 29, 29, 1, 0.001},   {433, 0, 58, 29, 2, 0.001},  {433, 0, 87, 29, 3, 0.001},
                         {435, 0, 32, 32, 1, 0.001},   {435, 0, 64, 32, 2, 0.001},  {435, 0, 96, 32, 3, 0.001},
                         {434, 0, 100, 91, 2, 0.001},  {434, 93, 192, 7, 2, 0.001}, {426, 1, 77, 55, 2, 0.001},
                         {426, 57, 133, 18, 2, 0.001}, {427, 2, 35, 31, 2, 0.001}};
    for (const TRun& r : runs) {
        SCOPED_TRACE(r.Id);
        const auto o = Build(r.Id);
        for (int32_t i = 0; i < r.Count; ++i) {
            // Part i of the later run is compared with part i of the first, point by point, so
            // both must be stored in the same direction.
            const std::vector<TGPPointF> a = PartPoints(o->Part(r.From + i)), b = PartPoints(o->Part(r.To + i));
            ASSERT_EQ(a.size(), b.size()) << "part " << r.To + i;
            for (size_t k = 0; k < a.size(); ++k) {
                double x = a[k].X, y = a[k].Y;
                // One quarter turn about the centre maps (x, y) to (1 - y, x): (0.5, 0.001) goes
                // to (0.999, 0.5) and then to (0.5, 0.999). make_pair computes both values before
                // tie assigns them; two separate assignments would use the new x for y.
                for (int t = 0; t < r.Turns; ++t)
                    std::tie(x, y) = std::make_pair(1 - y, x);
                EXPECT_NEAR(b[k].X, x, r.Tolerance + 1e-6) << "part " << r.To + i << " point " << k;
                EXPECT_NEAR(b[k].Y, y, r.Tolerance + 1e-6) << "part " << r.To + i << " point " << k;
            }
        }
    }
    // Petal k of the eight-petalled flower is the right petal turned by (k - 1) * 45 degrees.
    const auto flower = Build(336);
    for (int32_t k = 0; k < 8; ++k) {
        // Petals have 8 parts each, and petal 1, parts 8 to 15, is the one on the right with angle
        // 0. Petal 0 is turned by -45 degrees, petal 7 by 270.
        const double a = (k - 1) * 3.14159265358979 / 4;
        for (int32_t i = 1; i < 8; ++i) { // the petal's first point is the previous petal's base
            const std::vector<TGPPointF> right = PartPoints(flower->Part(8 + i)),
                                         petal = PartPoints(flower->Part(8 * k + i));
            for (size_t n = 0; n < right.size(); ++n) {
                // Rotation about the centre (0.5, 0.5): the centre is subtracted, the offset
                // turned and the centre added again.
                const double x = 0.5 + (right[n].X - 0.5) * std::cos(a) - (right[n].Y - 0.5) * std::sin(a);
                const double y = 0.5 + (right[n].X - 0.5) * std::sin(a) + (right[n].Y - 0.5) * std::cos(a);
                // Measured as a distance, not per axis, so the allowance is the same for straight
                // and for diagonal petals.
                EXPECT_LE(std::hypot(petal[n].X - x, petal[n].Y - y), 0.007 + 1e-6) << "petal " << k << " part " << i;
            }
        }
    }
}

// The contours that shape fields clip with and passe-partouts cut, 1 mm outside and inside a 40 mm
// outline, are closed and finite.
TEST(CatalogueII, ContoursAreClosedAndFinite)
{
    const TGPRectF box{0, 0, 40, 40};
    for (const TFacts& f : Facts()) {
        SCOPED_TRACE(f.Id);
        const TGPExtPolygons shape(f.Id);
        TGPGraphicsPath form;
        shape.GetPath(&form, box);
        // The outer contour is checked first, then the inner one, both from the same form scaled
        // to the box.
        for (const bool outer : {true, false}) {
            TGPGraphicsPath contour;
            if (outer)
                OuterContourPath(&form, &contour, 1, false);
            else
                InnerContourPath(&form, &contour, 1, true);
            const std::vector<TGPPointF>& p = contour.Points();
            for (const TGPPointF& q : p)
                ASSERT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y));
            // Widening an outline must leave something. Narrowing may not: where a shape is less
            // than 2 wide, moving both sides in by 1 uses it up, so an empty inner contour is
            // accepted and its last point is not read.
            if (outer) {
                ASSERT_FALSE(p.empty());
            }
            if (!p.empty()) {
                EXPECT_TRUE(contour.Types().back() & PathPointTypeCloseSubpath);
            }
        }
    }
}

} // namespace catalogue_ii
} // namespace

// A shape field stores its outlines: every predefined shape, as built, reads back to the same bytes.
TEST(CatalogueII, EveryBuiltShapeReadsBackToItsOwnBytes)
{
    // Failing identifiers are collected, so one run reports the complete list instead of stopping
    // at the first.
    std::vector<int32_t> unstable;
    // Covers the compound identifiers too, which the table above leaves out.
    for (int32_t id = 1; id <= 438; ++id) {
        const TGPExtPolygons shape(id);
        const QByteArray bytes = WrittenBytes([&](TWriter* w) { shape.Write(w); });
        TBytesReader r(bytes);
        // Read with the current sub-version, because the bytes have just been written in the
        // current format.
        const TGPExtPolygons back(r.get(), CurrentSubVersion);
        // Comparing bytes covers whatever Write stores, including values that do not show in the
        // outline. The second writing must not depend on whether a shape was built or read.
        if (WrittenBytes([&](TWriter* w) { back.Write(w); }) != bytes)
            unstable.push_back(id);
    }
    EXPECT_TRUE(unstable.empty()) << ::testing::PrintToString(unstable);
}

// The regular polygons (made by the engine's polygon maker, sides straight until the alter values
// bend them) and the text area of the ellipse, whose outline comes from Polygons.shapes.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"

#include "drawing/gdiplus/GeometryHelpers.h"

#include <numbers>

namespace {

void SetHorzEdges(TGPExtPolygon* O, const TIntegerDynArray& Top, const TIntegerDynArray& Bottom)
{
    O->SetDeformKind(edkHorz);
    O->SetTLParts(Top);
    O->SetBLParts(Bottom);
}

// The text area from the start points of two generated sides.
void SetInnerRectByPartStarts(TGPExtPolygon* O, int32_t Index1, int32_t Index2)
{
    O->SetInnerRectByCorners(O->Part(Index1)->Ps(), O->Part(Index2)->Ps());
}

void BuildRaute(TGPExtPolygon* O)
{
    O->MakeRegularPolygon(4, 0);
    SetHorzEdges(O, {1, 2}, {3, 0});
    O->SetInnerRectByPartMids(1, 3);
}

void BuildSechseckH(TGPExtPolygon* O)
{
    O->MakeRegularPolygon(6, 90);
    O->SetDeformKind(edkVert);
    O->SetRLParts({2, 3});
    O->SetLLParts({5, 0});
    SetInnerRectByPartStarts(O, 1, 4);
}

void BuildSechseckV(TGPExtPolygon* O)
{
    O->MakeRegularPolygon(6, 0);
    SetHorzEdges(O, {2, 3}, {5, 0});
    SetInnerRectByPartStarts(O, 2, 5);
}

void BuildAchteckR(TGPExtPolygon* O)
{
    O->MakeRegularPolygon(8, 22.5f);
    SetHorzEdges(O, {2, 3, 4}, {6, 7, 0});
    O->SetInnerRectByPartMids(2, 6);
}

void BuildZehneck(TGPExtPolygon* O)
{
    O->MakeRegularPolygon(10, 0);
    SetHorzEdges(O, {3, 4, 5, 6}, {8, 9, 0, 1});
    SetInnerRectByPartStarts(O, 4, 9);
}

void BuildZwoelfeck(TGPExtPolygon* O)
{
    O->MakeRegularPolygon(12, 0);
    SetHorzEdges(O, {3, 4, 5, 6, 7, 8}, {9, 10, 11, 0, 1, 2});
    O->SetInnerRectByPartMids(4, 10);
}

// The square inscribed in the circle: the top middle turned an eighth back and three eighths on.
void BuildEllipse(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfEllipse);
    const TGPPointF centre{0.5f, 0.5f}, top{0.5f, 0};
    O->SetInnerRectByCorners(RotatePointF(centre, top, -std::numbers::pi / 4),
                             RotatePointF(centre, top, 3 * std::numbers::pi / 4));
}

const bool GPolygonsRegistered = RegisterOutlineBuilders({
    {esfRaute, BuildRaute},
    {esfSechseckH, BuildSechseckH},
    {esfSechseckV, BuildSechseckV},
    {esfAchteckR, BuildAchteckR},
    {esfZehneck, BuildZehneck},
    {esfZwoelfeck, BuildZwoelfeck},
    {esfEllipse, BuildEllipse},
});

} // namespace

bool PolygonBuildersRegistered() { return GPolygonsRegistered; }

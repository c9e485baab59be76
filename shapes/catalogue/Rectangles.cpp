// The rectangles with rounded or cut corners (identifiers 2 to 5): the engine's makers shape them
// from the four alter values and set their text areas; the builders add the text edges. The plain
// rectangle is the engine's own fallback, the concave and convex ones come from Rectangles.shapes.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"

namespace {

void SetRoundRectEdges(TGPExtPolygon* O, TIntegerDynArray Top, TIntegerDynArray Right, TIntegerDynArray Bottom,
                       TIntegerDynArray Left)
{
    O->SetDeformKind(edkBoth);
    O->SetTLParts(Top);
    O->SetRLParts(Right);
    O->SetBLParts(Bottom);
    O->SetLLParts(Left);
}

// Sides and corner arcs alternate, the top side first: each edge is its side with the arcs at both ends.
void BuildRoundRect(TGPExtPolygon* O)
{
    O->MakeRoundRect(false);
    SetRoundRectEdges(O, {7, 0, 1}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7});
}

void BuildRoundRect1(TGPExtPolygon* O)
{
    O->MakeRoundRect1(false);
    SetRoundRectEdges(O, {5, 0}, {1, 2}, {2, 3}, {4, 5});
}

void BuildRoundRect2(TGPExtPolygon* O)
{
    O->MakeRoundRect2(false);
    SetRoundRectEdges(O, {0, 1}, {1, 2}, {3, 4}, {4, 5});
}

void BuildInvRoundRect(TGPExtPolygon* O)
{
    O->MakeInvRoundRect(false);
    SetRoundRectEdges(O, {7, 0, 1}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7});
}

const bool GRoundRectsRegistered = RegisterOutlineBuilders({
    {esfRoundRect, BuildRoundRect},
    {esfRoundRect1, BuildRoundRect1},
    {esfRoundRect2, BuildRoundRect2},
    {esfInvRoundRect, BuildInvRoundRect},
});

} // namespace

bool RoundRectBuildersRegistered() { return GRoundRectsRegistered; }

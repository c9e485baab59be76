// The pictorial shapes whose builders are more than their outline: the first diamond suit, which the
// regular-polygon maker draws, and the ice cones and pentagons, whose text areas come from the middles
// of their own sides. Their outlines come from CardSuits.shapes and Bubbles.shapes.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/ShapePoints.h"

namespace {

TGPPointF Mid(const TGPExtPolygon* O, int32_t Index) { return PartMidPoint(O->Part(Index)); }

// A square standing on its corner; the depth it stores is never read by the polygon maker.
void BuildKarteKaro1(TGPExtPolygon* O)
{
    O->SetDellung(0.2f);
    O->MakeRegularPolygon(4, 0);
    O->SetInnerRect(TGPRectF{0.25f, 0.25f, 0.5f, 0.5f});
}

// The cones: between the middle of one side of the cone and, inside the scoop, the middle of the other.
void BuildEisTueteO(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfEisTueteO);
    O->SetInnerRectByCorners(TGPPointF{Mid(O, 3).X, 0.04f}, Mid(O, 2));
}

void BuildEisTueteR(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfEisTueteR);
    O->SetInnerRectByCorners(Mid(O, 0), TGPPointF{0.96f, Mid(O, 3).Y});
}

void BuildEisTueteU(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfEisTueteU);
    O->SetInnerRectByCorners(Mid(O, 0), TGPPointF{Mid(O, 1).X, 0.96f});
}

void BuildEisTueteL(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfEisTueteL);
    O->SetInnerRectByCorners(TGPPointF{0.04f, Mid(O, 0).Y}, Mid(O, 1));
}

// The pentagons: from the middle of one edge at the apex to the side of the square opposite the apex,
// as far as the middle of the other edge at the apex.
void BuildSehnen5EckO(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfSehnen5EckO);
    O->SetInnerRectByCorners(Mid(O, 4), TGPPointF{Mid(O, 0).X, 1});
}

void BuildSehnen5EckR(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfSehnen5EckR);
    O->SetInnerRectByCorners(TGPPointF{0, Mid(O, 1).Y}, Mid(O, 2));
}

void BuildSehnen5EckU(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfSehnen5EckU);
    O->SetInnerRectByCorners(TGPPointF{Mid(O, 4).X, 0}, Mid(O, 3));
}

void BuildSehnen5EckL(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfSehnen5EckL);
    O->SetInnerRectByCorners(Mid(O, 0), TGPPointF{1, Mid(O, 4).Y});
}

const bool GPictorialRegistered = RegisterOutlineBuilders({
    {esfKarteKaro1, BuildKarteKaro1},
    {esfEisTueteO, BuildEisTueteO},
    {esfEisTueteR, BuildEisTueteR},
    {esfEisTueteU, BuildEisTueteU},
    {esfEisTueteL, BuildEisTueteL},
    {esfSehnen5EckO, BuildSehnen5EckO},
    {esfSehnen5EckR, BuildSehnen5EckR},
    {esfSehnen5EckU, BuildSehnen5EckU},
    {esfSehnen5EckL, BuildSehnen5EckL},
});

} // namespace

bool PictorialBuildersRegistered() { return GPictorialRegistered; }

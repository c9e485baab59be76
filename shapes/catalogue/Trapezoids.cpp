// The text areas of the tapers, whose outlines come from Trapezoids.shapes: the rectangle between
// the slanted top and bottom edges at a quarter and three quarters of their length.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/ShapePoints.h"

namespace {

void BuildVerjuengendRO(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfVerjuengendRO);
    O->SetInnerRectByCorners(LerpPointF(0, 0.25f, 1, 0, 0.25f), LerpPointF(1, 0.25f, 0, 1, 0.25f));
}

void BuildVerjuengendLU(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfVerjuengendLU);
    O->SetInnerRectByCorners(LerpPointF(0, 0.75f, 1, 0, 0.25f), LerpPointF(1, 0.75f, 0, 1, 0.25f));
}

// A on the top edge is the top-right corner, B on the bottom edge the bottom-left one.
void SetInnerRectBetween(TGPExtPolygon* O, const TGPPointF& A, const TGPPointF& B)
{
    O->SetInnerRect(TGPRectF{B.X, A.Y, A.X - B.X, B.Y - A.Y});
}

void BuildVerjuengendLO(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfVerjuengendLO);
    SetInnerRectBetween(O, LerpPointF(0, 0, 1, 0.25f, 0.75f), LerpPointF(1, 1, 0, 0.25f, 0.75f));
}

void BuildVerjuengendRU(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfVerjuengendRU);
    SetInnerRectBetween(O, LerpPointF(0, 0, 1, 0.75f, 0.75f), LerpPointF(1, 1, 0, 0.75f, 0.75f));
}

const bool GTapersRegistered = RegisterOutlineBuilders({
    {esfVerjuengendRO, BuildVerjuengendRO},
    {esfVerjuengendLO, BuildVerjuengendLO},
    {esfVerjuengendRU, BuildVerjuengendRU},
    {esfVerjuengendLU, BuildVerjuengendLU},
});

} // namespace

bool TaperBuildersRegistered() { return GTapersRegistered; }

// The spikes (equilateral triangles made by the engine's polygon maker, whose text area runs from
// the middles of the two sides at the tip to the opposite side) and the text areas of the
// triangles, whose outlines come from Arrows.shapes.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"
#include "shapes/ShapePoints.h"

namespace {

// The two sides at the tip and the side opposite it, read back from the generated outline.
struct TSpikeSides {
    TGPPointF Mid0, Mid2, Start1;
};

TSpikeSides MakeSpike(TGPExtPolygon* O, float StartAngle)
{
    O->MakeRegularPolygon(3, StartAngle);
    return TSpikeSides{PartMidPoint(O->Part(0)), PartMidPoint(O->Part(2)), O->Part(1)->Ps()};
}

void BuildSpitzeO(TGPExtPolygon* O)
{
    const TSpikeSides s = MakeSpike(O, 180);
    O->SetInnerRectByCorners(s.Mid2, TGPPointF{s.Mid0.X, s.Start1.Y});
}

void BuildSpitzeR(TGPExtPolygon* O)
{
    const TSpikeSides s = MakeSpike(O, -90);
    O->SetInnerRectByCorners(TGPPointF{s.Start1.X, s.Mid2.Y}, s.Mid0);
}

void BuildSpitzeU(TGPExtPolygon* O)
{
    const TSpikeSides s = MakeSpike(O, 0);
    O->SetInnerRectByCorners(TGPPointF{s.Mid0.X, s.Start1.Y}, s.Mid2);
}

void BuildSpitzeL(TGPExtPolygon* O)
{
    const TSpikeSides s = MakeSpike(O, 90);
    O->SetInnerRectByCorners(s.Mid0, TGPPointF{s.Start1.X, s.Mid2.Y});
}

// The triangles: from the middle of one side at the apex to the base, below the other side's middle.
void BuildDreieckO(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfDreieckO);
    O->SetInnerRectByCorners(MidPointF({0, 1}, {0.5f, 0}), TGPPointF{MidPointF({0.5f, 0}, {1, 1}).X, 1});
}

void BuildDreieckR(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfDreieckR);
    O->SetInnerRectByCorners(TGPPointF{0, MidPointF({0, 0}, {1, 0.5f}).Y}, MidPointF({1, 0.5f}, {0, 1}));
}

void BuildDreieckU(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfDreieckU);
    O->SetInnerRectByCorners(TGPPointF{MidPointF({0.5f, 1}, {0, 0}).X, 0}, MidPointF({1, 0}, {0.5f, 1}));
}

void BuildDreieckL(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfDreieckL);
    O->SetInnerRectByCorners(MidPointF({0, 0.5f}, {1, 0}), TGPPointF{1, MidPointF({1, 1}, {0, 0.5f}).Y});
}

const bool GSpikesRegistered = RegisterOutlineBuilders({
    {esfSpitzeO, BuildSpitzeO},
    {esfSpitzeR, BuildSpitzeR},
    {esfSpitzeU, BuildSpitzeU},
    {esfSpitzeL, BuildSpitzeL},
    {esfDreieckO, BuildDreieckO},
    {esfDreieckR, BuildDreieckR},
    {esfDreieckU, BuildDreieckU},
    {esfDreieckL, BuildDreieckL},
});

} // namespace

bool SpikeBuildersRegistered() { return GSpikesRegistered; }

// The text areas of the semicircles, whose outlines come from Bands.shapes: the rectangle between
// the chord from 45 degrees before to 45 degrees after the apex and the diameter.
#include "shapes/catalogue/Catalogue.h"

#include "shapes/ExtPolygon.h"
#include "shapes/ShapeBuilders.h"

#include "drawing/gdiplus/GeometryHelpers.h"

#include <numbers>

namespace {

// The middle of the diameter, about which both 45-degree turns are made; the radius is 0.5 in the
// unit box.
constexpr TGPPointF SemicircleCentre{0.5f, 0.5f};

// Y grows downwards, so a positive angle turns clockwise on screen: the apex (0.5, 0) gives about
// (0.146, 0.146) here and (0.854, 0.146) from ArcAfter.
TGPPointF ArcBefore(const TGPPointF& Apex) { return RotatePointF(SemicircleCentre, Apex, -std::numbers::pi / 4); }
TGPPointF ArcAfter(const TGPPointF& Apex) { return RotatePointF(SemicircleCentre, Apex, std::numbers::pi / 4); }

void BuildHalbkreisO(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfHalbkreisO);
    const TGPPointF apex{0.5f, 0};
    // The first corner is the top left, the second the bottom right: about (0.146, 0.146) to
    // (0.854, 0.5).
    O->SetInnerRectByCorners(ArcBefore(apex), TGPPointF{ArcAfter(apex).X, 0.5f});
}

void BuildHalbkreisR(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfHalbkreisR);
    const TGPPointF apex{1, 0.5f};
    O->SetInnerRectByCorners(TGPPointF{0.5f, ArcBefore(apex).Y}, ArcAfter(apex));
}

void BuildHalbkreisU(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfHalbkreisU);
    const TGPPointF apex{0.5f, 1};
    // At the lower apex clockwise leads left, so ArcAfter gives the left edge and ArcBefore the
    // bottom right corner, about (0.854, 0.854).
    O->SetInnerRectByCorners(TGPPointF{ArcAfter(apex).X, 0.5f}, ArcBefore(apex));
}

void BuildHalbkreisL(TGPExtPolygon* O)
{
    AppendNotationOutline(O, esfHalbkreisL);
    const TGPPointF apex{0, 0.5f};
    O->SetInnerRectByCorners(ArcAfter(apex), TGPPointF{0.5f, ArcBefore(apex).Y});
}

// The initialiser's call does the registering; the constant keeps its result for
// SemicircleBuildersRegistered.
const bool GSemicirclesRegistered = RegisterOutlineBuilders({
    {esfHalbkreisO, BuildHalbkreisO},
    {esfHalbkreisR, BuildHalbkreisR},
    {esfHalbkreisU, BuildHalbkreisU},
    {esfHalbkreisL, BuildHalbkreisL},
});

} // namespace

bool SemicircleBuildersRegistered() { return GSemicirclesRegistered; }

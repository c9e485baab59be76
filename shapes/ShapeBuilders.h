// The table that turns a shape identifier into geometry. Each catalogue registers its builders here
// (one per identifier) without the engine knowing them: single-outline builders fill an empty
// outline, compound builders add several outlines to a shape. An identifier without a registered
// builder builds the four-line rectangle of identifier 1.
//
// The builder contract. A single-outline builder receives an outline with no parts, its identifier
// set, text area (0, 0, 1, 1), no deform kind, empty text-edge lists and its four alter values. It
// adds the closed chain of parts in unit coordinates, sets the deform kind and the edge lists of
// its warp direction when text may be warped into it (top edge left to right, right edge top to
// bottom, bottom edge right to left, left edge bottom to top), sets the text area, and does not
// rebuild the path. A compound builder adds each outline with TGPExtPolygons::AddCompoundOutline,
// fills it and rebuilds its path with the shape's scale, sets the first outline's text area (empty
// when the shape carries no text) and the shape's TextAllowed; no deform kind, no edge lists.
#pragma once

#include "shapes/ShapeTypes.h"

#include <cstdint>
#include <initializer_list>

class TGPExtPolygon;
class TGPExtPolygons;

using TOutlineBuilder = void (*)(TGPExtPolygon* Outline);
using TCompoundBuilder = void (*)(TGPExtPolygons* Shape);

struct TOutlineBuilderEntry {
    TGPExtShapeForm Form;
    TOutlineBuilder Builder;
};

struct TCompoundBuilderEntry {
    TGPExtShapeForm Form;
    TCompoundBuilder Builder;
};

// Register builders; an entry whose identifier is not of the builder's family (single outline or
// compound) is refused. Returns whether every entry was taken, so that a catalogue can register
// from a static initialiser: static const bool registered = RegisterOutlineBuilders({...});
bool RegisterOutlineBuilders(std::initializer_list<TOutlineBuilderEntry> Entries);
bool RegisterCompoundBuilders(std::initializer_list<TCompoundBuilderEntry> Entries);

// The registered builder of an identifier, or null (also for any value outside 0 .. 439).
TOutlineBuilder OutlineBuilder(int32_t Form);
TCompoundBuilder CompoundBuilder(int32_t Form);

// The rectangle of identifier 1: four lines clockwise from the top-left corner, text area the whole
// box, no deform kind, each side its own text edge.
void BuildRectangle(TGPExtPolygon* Outline);

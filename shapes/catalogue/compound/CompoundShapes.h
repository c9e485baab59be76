// The compound shapes: pictograms and ornaments drawn as several closed outlines that are filled
// together with the even-odd rule (holes, and pieces apart). Each shape is written as one line of
// outline notation in the data sources beside this header; one routine turns a line into outlines.
//
// A line: "area | outline | outline ...". The area is "none" (no text), "rect x y w h" (the text
// area of outline 1) or "whole" (outline 1's area from its edges, which the compound shapes leave
// unset, so the unit square). An outline is a chain: "M x,y" starts it, "L x,y" a line, "C ax,ay
// bx,by x,y" a cubic Bézier. Mirrored and turned members are written out point by point: a mirror
// takes each outline's parts in reverse order and runs each backwards, so that its outlines keep
// their direction on screen; a turn keeps the order.
#pragma once

#include <cstdint>
#include <span>

struct TCompoundNotation {
    int32_t Form;
    const char* Text;
};

// The data sources: each answers its shapes.
std::span<const TCompoundNotation> PictogramNotations();
std::span<const TCompoundNotation> OrnamentNotations();

// Whether the compound builders were all taken into the engine's table.
bool CompoundBuildersRegistered();

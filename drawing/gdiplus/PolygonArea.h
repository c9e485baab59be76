// Areas of closed polygons filled by the winding rule (a widened outline's pieces, say), moved and turned
// point by point and tested for overlap edge by edge, without building regions.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <cstdint>
#include <vector>

class TGPGraphicsPath;

struct TPolygonArea {
    std::vector<TGPPointF> Points;
    // Where each polygon begins in Points, then Points.size().
    std::vector<int32_t> Starts{0};
    TGPRectF Bounds;
};

// The figures of a flattened Path, each closed (curve points would count as corners); figures of fewer
// than three points enclose nothing and are left out.
TPolygonArea PathPolygonArea(const TGPGraphicsPath& Path);
// The rectangle as one polygon.
TPolygonArea RectPolygonArea(const TGPRectF& R);
// Out := Area turned by Angle degrees about the origin (as a matrix's Rotate turns: clockwise on a y-down
// surface) and moved by Offset.
void PlacePolygonArea(const TPolygonArea& Area, double Angle, const TGPPointF& Offset, TPolygonArea& Out);
// The bounds of Rect turned and moved as PlacePolygonArea does: a box around an area placed so.
TGPRectF PlacedRectBounds(const TGPRectF& Rect, double Angle, const TGPPointF& Offset);
// Whether the boxes share a part of positive size.
bool BoxesShareArea(const TGPRectF& A, const TGPRectF& B);
// Whether both areas cover a common part of positive size, as RegionsOverlap finds for regions of the
// same polygons; areas that only touch do not overlap. Bounds first, then only the edges inside the
// common box are crossed with each other; without a crossing, a polygon inside the other area overlaps.
bool PolygonAreasOverlap(const TPolygonArea& A, const TPolygonArea& B);

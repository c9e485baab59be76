// GDI internals shared by the units of objects, regions and paths: handle checks, rounding, polygon regions.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QPolygon>
#include <QRegion>

#include <vector>

namespace GdiShared {

// True for a handle of an object that still exists; stale or foreign handles are refused, not followed.
bool IsLive(const TGdiObject* Obj);
bool IsRegion(HRGN Rgn);
// Rounds to the nearest int, 0 for NaN and infinities, clamped to the int range.
int RoundI(double V);
// The pixels whose centres lie inside the polygons under the fill mode.
QRegion PolygonRegion(const std::vector<QPolygon>& Polys, int FillMode);

} // namespace GdiShared

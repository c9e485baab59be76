// The union of a path's figures (what QPainterPath::simplified gives), worked out group by group:
// Qt's path clipper slows down far more than in proportion on the hundreds of figures of a block
// of glyph outlines, and the same letters at the same places come back on every label of a sheet
// whose text changes in one word only.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

#include <cstddef>

// The contours of the union of Path's figures under its fill rule. Figures whose bounds meet
// (letters with their holes, kerned pairs) form a group; a group that meets no other is united on
// its own, and a group seen before, point for point, is taken from a cache. Path holds straight
// lines only (flattened). The contours are those of Path.simplified(), group after group.
QList<QPolygonF> UnitedContours(const QPainterPath& Path);

// The contours in the order of their nesting: those inside no other first, then those inside one,
// and so on, each depth from the largest area down (so a band's inner border comes before the
// slivers its pen leaves at sharp joins). A repeated first point is dropped, and contours of fewer
// than three points or of no area are left out.
QList<QPolygonF> NestedOrder(const QList<QPolygonF>& Contours);

// The cache is shared by all threads and kept under a fixed size.
size_t UnitedContoursCacheBytes();
void ClearUnitedContoursCache();

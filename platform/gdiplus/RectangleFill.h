// Areas made of axis-parallel rectangles (bars and modules of barcodes, frames, plain boxes) filled as
// rectangles: a vector device (PDF) then writes each row of touching rectangles as one short
// rectangle operator instead of a path of five points with long coordinates.
#pragma once

#include <QRectF>

#include <optional>
#include <vector>

class QPainter;
class QPainterPath;
class QTransform;

// The area's rectangles in the coordinates Transform maps to, when every figure of Area is a
// rectangle that stays axis-parallel there; edges snapped to whole units (device pixels), rectangles
// of one row that touch merged. Nullopt for any other area, and where
// rectangles overlap (the fill rule and their sense of turn would decide what the area fills).
std::optional<std::vector<QRectF>> AreaRectangles(const QPainterPath& Area, const QTransform& Transform);

// Fills Area in Color on a PDF painter as rectangles when it is made of them; false (nothing drawn)
// for other painters and other areas. The painter's transform and brush are changed.
bool FillAreaAsRectangles(QPainter& Painter, const QPainterPath& Area, unsigned int Color);

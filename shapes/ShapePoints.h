// Small point functions of the shape builders and the outline, and the unit-step lines of the text
// warp. Arithmetic runs in double precision; results are stored as Single.
#pragma once

#include "shapes/ShapeTypes.h"

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QString>

#include <cstdint>

class TGPPolyBasisPart;
class TGPGraphicsPath;

TGPPointF MidPointF(const TGPPointF& A, const TGPPointF& B);
// The chord midpoint of a part.
TGPPointF PartMidPoint(const TGPPolyBasisPart* Part);
TGPPointF LerpPointF(float X1, float Y1, float X2, float Y2, float T);
// (X + DX, Y) turned by Angle degrees about (X + DX, Y + DY): with Angle -45 and the radii of a
// rounded corner at (X, Y), the middle of the corner arc.
TGPPointF CornerArcPointF(float X, float Y, float DX, float DY, float Angle);
// The bounds of a path from its segments' exact extremes: the end points of lines and curves and
// the points where a cubic Bézier turns in x or y (control points outside the curve do not count).
// An empty path gives an empty rectangle.
TGPRectF ExactPathBounds(const TGPGraphicsPath* Path);
// No shape has a display name here: always the empty text.
QString GetShapeFormName(TGPExtShapeForm ClipForm);

// A polyline that samples the segment at unit steps along x (or along y for a vertical segment),
// so that a later warp can bend it. The end point is included only at a whole number of steps.
void AddSteppedLine(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2);
// AddSteppedLine for each pair of consecutive points, and from the last to the first with Close
// and more than two points.
void AddSteppedLines(TGPGraphicsPath* Path, const TGPPointF* Points, int32_t Count, bool Close);

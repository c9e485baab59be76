// Helpers that build, measure, reshape and hand over GDI+ paths: the speech-balloon outline, two
// rounded-rectangle outlines, contours of a path at a distance, growing a path about its centre,
// the bounds of a path's outline, stroking a path onto a bitmap, and replaying a path on a GDI
// device context.
#pragma once

#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"

class TGPGraphicsPath;
class TGPBitmap;
class TGPPen;
class TDeviceContext;
using HDC = TDeviceContext*;

// A closed balloon: Rect with corners of Radius and a beak BeakWidth wide at its base whose tip is
// P. With P inside Rect only the rounded rectangle. Runs clockwise from the bottom edge.
Status AddBalloonOutline(TGPGraphicsPath* Path, const TGPRect& Rect, const TPoint& P, int32_t Radius,
                         int32_t BeakWidth);
// A closed rounded rectangle starting at the middle of the bottom edge, clockwise; the status of
// closing the figure.
Status AddRoundRectOutline(TGPGraphicsPath* Path, const TGPRect& Rect, int32_t RoundW, int32_t RoundH);
Status AddRoundRectOutlineF(TGPGraphicsPath* Path, const TGPRectF& Rect, float RoundW, float RoundH);

// OutPath receives one border of the band Width wide around Path: the outer one when Outer, else
// the inner one (empty when the band has none, as for an open path). The band is made with the
// shared pen at width Width and its other settings as they are, so a dashed shared pen gives a
// dashed band.
void InnerContourPath(const TGPGraphicsPath* Path, TGPGraphicsPath* OutPath, float Width, bool Outer);
void OuterContourPath(const TGPGraphicsPath* Path, TGPGraphicsPath* OutPath, float Width, bool Inner);

// Stretches Path about the centre of its bounds so that the bounds grow by D on every side (a
// negative D shrinks). An axis on which the path has no extent is left as it is, and a shrink past
// the centre collapses that axis onto the centre instead of mirroring the path.
void InflatePath(TGPGraphicsPath* Path, float D);
// Bounds of Path as it stands; empty for no path or one without points.
TGPRectF PathBounds(const TGPGraphicsPath* Path);
// Bounds of the outline (overlaps removed, flatness 0.25) of a copy of Path.
TGPRectF OutlinedPathBounds(const TGPGraphicsPath* Path);
// Strokes Path with Pen on the bitmap in pixel units, antialiased.
Status DrawPathOnBitmap(TGPBitmap* Bitmap, const TGPPen* Pen, const TGPGraphicsPath* Path);
// Replays Path, rounded to integer points, as the current GDI path of DC.
void PathToGdiPath(HDC DC, const TGPGraphicsPath* Path);

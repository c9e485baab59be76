// Outline builders of the framed forms: each appends one or more closed figures of one kind of form,
// fitted into a rectangle, to a path it neither resets nor clears. Coordinates are the caller's.
//
// Points on a circle use the screen-up convention (angle 90 is straight up, angles grow
// counter-clockwise); arcs use the path's own convention (0 points right, positive sweeps clockwise).
// A rectangle without area and a polygon or star of fewer than three corners add nothing.
#pragma once

#include "platform/gdiplus/GdiPlusGeometry.h"

#include <cstdint>
#include <vector>

class TBuchtungenInfos;
class TGPGraphicsPath;
class TPolygonInfos;
class TRundungenInfos;

// ---------------------------------------------------------------- form builders

void AddFormRoundRect(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Rundungen);
void AddFormAchteck(TGPGraphicsPath* Path, const TGPRectF& Rect, const TRundungenInfos& Rundungen);
void AddFormOval(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddFormRaute(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddFormSechseckH(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddFormSechseckV(TGPGraphicsPath* Path, const TGPRectF& Rect);
void AddFormPolygon(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon);
void AddFormStern(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon);
void AddFormSternPoly(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon);
void AddFormSternKonkav(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon);
// Replaces the whole path, including figures added before the call, by its outline.
void AddFormSternWeihn(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon);
// Size is the notch size used when the polygon settings are not relative.
void AddFormKreuz1(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon, float Size);
void AddFormKreuz2(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon, float Size);
void AddFormKreuz3(TGPGraphicsPath* Path, const TGPRectF& Rect, const TPolygonInfos& Polygon, float Size);
void AddFormKissen(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Buchtungen);
void AddFormZylinder(TGPGraphicsPath* Path, const TGPRectF& Rect, const TBuchtungenInfos& Buchtungen);

// ---------------------------------------------------------------- shared routines

// The n corners of a regular polygon round Center, or with Star the 2n points of a star outline whose
// inner points move towards the centre by Schaerfe percent. Empty for n below 1.
std::vector<TGPPointF> CalcSternPunkte(const TGPPointF& Center, int32_t N, float Radius, float Drehung,
                                       float Schaerfe, bool Star);
// Closed regular n-gon inscribed in the rect's ellipse, first corner at StartAngle + 90.
void AddEllipsePolygon(TGPGraphicsPath* Path, const TGPRectF& Rect, int32_t N, float StartAngle);
// Star polygon through every second corner of the regular n-gon: one figure for odd n, two for even n.
void AddSternLinien(TGPGraphicsPath* Path, const TGPPointF& Center, int32_t N, float Radius, float Drehung,
                    float Schaerfe);
void AddKreuzEckig(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner);
void AddKreuzRund(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner, float R);
void AddKreuzDoppelRund(TGPGraphicsPath* Path, const TGPRectF& Outer, const TGPRectF& Inner, float R);
// Notch size of the crosses: relative to the smaller side, or Size capped at 45 % of it.
float KreuzNotchSize(const TGPRectF& Rect, const TPolygonInfos& Polygon, float Size);

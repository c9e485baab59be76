// Helpers on rectangles, points and regions in Single coordinates: growing, shrinking, moving
// edges, centring, aligning, fitting with kept aspect ratio, hit tests, rotation and segment
// intersection. The in-place ones change only the rectangle passed; none normalises a negative
// size or limits a shrink. Rotation angles are radians; positive turns clockwise on a y-down surface.
#pragma once

#include "drawing/gdiplus/Makers.h"
#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/GdiPlusTypes.h"

#include <cstdint>

class TGPRegion;
class TGPGraphics;

enum TRectAlign : uint8_t { raNear = 0, raCenter = 1, raFar = 2 };

struct TRectFLTRB {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TRectFLTRB&, const TRectFLTRB&) = default;
};

// ---------------------------------------------------------------- rectangles

void InflateRectF(TGPRectF& R, float DX, float DY);
void InflateRectFInt(TGPRectF& R, int32_t DX, int32_t DY);
void InflateGPRect(TGPRect& R, int32_t DX, int32_t DY);
TGPRectF InflatedRectF(const TGPRectF& R, float DX, float DY);
TGPRectF InflatedRectFMargins(const TGPRectF& R, float Top, float Right, float Bottom, float Left);
TGPRectF DeflatedRectF(const TGPRectF& R, float DX, float DY);
TGPRectF DeflatedRectFInt(const TGPRectF& R, int32_t DX, int32_t DY);
TGPRectF DeflatedRectFMargins(const TGPRectF& R, float Top, float Right, float Bottom, float Left);
void OffsetRectF(TGPRectF& R, float DX, float DY);
void OffsetRectFInt(TGPRectF& R, int32_t DX, int32_t DY);
void SetRectFPos(TGPRectF& R, float X, float Y);
// Moves one edge; the opposite edge stays where it is.
void SetRectFLeft(TGPRectF& R, float X);
void SetRectFTop(TGPRectF& R, float Y);
void SetRectFRight(TGPRectF& R, float X);
void SetRectFBottom(TGPRectF& R, float Y);
void GrowRectFLeft(TGPRectF& R, float D);
void GrowRectFTop(TGPRectF& R, float D);
void GrowRectFRight(TGPRectF& R, float D);
void GrowRectFBottom(TGPRectF& R, float D);
void ShrinkRectFLeft(TGPRectF& R, float D);
void ShrinkRectFTop(TGPRectF& R, float D);
TGPRectF ShrinkRectFRight(TGPRectF& R, float D);
void CenterRectFAt(TGPRectF& R, const TGPPointF& P);
// A's size centred in B.
TGPRectF CenterRectFIn(const TGPRectF& A, const TGPRectF& B);
// R's size aligned in Frame (the frame comes first here).
TGPRectF AlignRectFIn(const TGPRectF& Frame, const TGPRectF& R, TRectAlign HAlign, TRectAlign VAlign);
TGPPointF RectCenterF(const TGPRectF& R);
TGPRectF CenteredSquareF(const TGPRectF& R);
TGPRectF ScaledRectF(const TGPRectF& R, float F);
TRectFLTRB RectFToLTRB(const TGPRectF& R);
// The largest rectangle of A's aspect ratio inside B, centred; a height of 0 counts as square.
TGPRect FitRectKeepAspect(const TGPRect& A, const TGPRect& B);
TGPRectF FitRectFKeepAspect(const TGPRectF& A, const TGPRectF& B);
TGPRectF RotatedRectBounds(const TGPRectF& R, double Angle);
TGPRectF RotatedRectBoundsAt(const TGPPointF& Center, const TGPRectF& R, double Angle);
TGPRectF RectFRotated90(const TGPRectF& R);
TGPRectF RectFRotated90At(const TGPPointF& Center, const TGPRectF& R);

// ---------------------------------------------------------------- hit tests (edges count as inside)

bool PtInRectF(const TGPRectF& R, const TGPPointF& P);
bool PtInRectFXY(const TGPRectF& R, float X, float Y);
bool PtInRectFInt(const TGPRectF& R, const TPoint& P);
bool PtInGPRect(const TGPRect& R, const TGPPoint& P);
bool RectFInRectF(const TGPRectF& A, const TGPRectF& B);
bool SameRectF(const TGPRectF& A, const TGPRectF& B);
bool PointsWithin(const TGPPointF& A, const TGPPointF& B, float Limit);

// ---------------------------------------------------------------- points

TGPPointF AddPointsF(const TGPPointF& A, const TGPPointF& B);
float PointDistance(const TGPPointF& A, const TGPPointF& B);
// Direction from A to B, -pi to pi; straight up or down (pi / 2, -pi / 2) when dx is 0, also for A = B.
double PointAngle(const TGPPointF& A, const TGPPointF& B);
TGPPointF RotatePointF(const TGPPointF& Center, const TGPPointF& P, double Angle);
// True and P when the segments P1-P2 and P3-P4 meet (end points included); parallel or
// degenerate segments give false and leave P alone.
bool SegmentIntersection(const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3, const TGPPointF& P4,
                         TGPPointF& P);

// ---------------------------------------------------------------- regions (both left unchanged)

bool RegionsIntersect(const TGPRegion* R1, const TGPRegion* R2);
bool RegionsOverlap(const TGPGraphics* G, const TGPRegion* R1, const TGPRegion* R2);

// The corners of one line of a rectangular multi-line frame: the line's outline along a rect in one of
// seventeen corner kinds, the outline that clips the area inside the line, and the filled corner
// decorations. Corner boxes are the Delta by Delta squares at the rect's corners, numbered 1 top-left,
// 2 top-right, 3 bottom-right, 4 bottom-left.
#pragma once

#include "platform/gdiplus/GdiPlusGeometry.h"
#include "platform/gdiplus/GdiPlusColors.h"

#include <cstdint>

class TGPGraphicsPath;
class TMyGraphics;

// Stored as the ordinal.
enum TRLEckenTyp : uint8_t {
    rletEckig,
    rletSchraeg,
    rletRund,
    rletKonkavEcke1,
    rletKonkavRund1,
    rletKonkavRund2,
    rletKonkavEcke2,
    rletKonkavRund3,
    rletKonkavEcke3,
    rletKonkavRund4,
    rletKonkavKreis90,
    rletKonvexQuadrat,
    rletKonvexKreis1,
    rletKonvexKreis2,
    rletKonvexKreis90,
    rletKonkavRund5,
    rletKonkavRund6,
};
constexpr int32_t RLEckenTypCount = 17;

// Adds the figure of one corner inside the box (X1, Y1)-(X2, Y2), from where the previous side of the
// walk ends to where the next one starts. A corner number outside 1..4 adds nothing.
using TCornerProc = void (*)(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);

void CornerSchraeg(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavEcke(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavRund(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavRund2(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavEcke2(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavRund3(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavRund5(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavRund6(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonkavKreis90(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonvexKreis1(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);
void CornerKonvexKreis2(TGPGraphicsPath* Path, float X1, float Y1, float X2, float Y2, int32_t Corner);

// Walks round O with straight sides between the corner boxes, which span from O to E; closes the figure.
void AddCornerFrameCW(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& E, TCornerProc Corner);
void AddCornerFrameCCW(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& E, TCornerProc Corner);
// The boxes are the D by D squares at O's corners; the sides run along E's edges.
void AddCornerFrameInset(TGPGraphicsPath* Path, const TGPRectF& O, const TGPRectF& E, float D, bool Clockwise,
                         TCornerProc Corner);
// Two joined cubic Béziers P1, P1, P2, P3 and P3, P3, P4, P5 as one run.
void AddDoubleBezier(TGPGraphicsPath* Path, const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3,
                     const TGPPointF& P4, const TGPPointF& P5);

// Clears Path and adds the line's outline along OutRect with corner size Delta. An unknown kind, a rect
// without area, or a corner size below 0 or above half the rect (other than for square corners)
// leave the path empty.
void CreateFramePath(TGPGraphicsPath* Path, const TGPRectF& OutRect, TRLEckenTyp Typ, float Delta);
// The outline inside which the area within a line of thickness Dicke lies.
void CreateClippingPath(TGPGraphicsPath* Path, const TGPRectF& OutRect, TRLEckenTyp Typ, float Dicke, float Delta);
// Corner decorations in the line colour: quarter discs for rletKonkavRund4, squares otherwise.
void FillEcken(TMyGraphics* Graphics, const TGPRectF& Rect, TRLEckenTyp Typ, ARGB Farbe, float Delta);

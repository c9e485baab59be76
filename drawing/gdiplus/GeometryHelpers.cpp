/*
 * Plain arithmetic on rectangles stored as position plus size, and on points, angles, segments and
 * regions. Functions taking a non-const rectangle change it in place, while the others return a
 * new value. Most variants with integers, margins or a default centre only adapt their arguments
 * to a general form. All rotation goes through RotatePointF, so its sense of direction, in radians
 * with y pointing down, holds for the rotated rectangles too. Sizes are not checked for becoming
 * negative.
 */
#include "drawing/gdiplus/GeometryHelpers.h"

#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

// The position moves by the margin once and the size grows by it twice, which keeps the centre in
// place: X 10, width 20 and DX 5 give X 5, width 30. Negative margins shrink.
void InflateRectF(TGPRectF& R, float DX, float DY)
{
    R.X -= DX;
    R.Y -= DY;
    R.Width += 2 * DX;
    R.Height += 2 * DY;
}

void InflateRectFInt(TGPRectF& R, int32_t DX, int32_t DY) { InflateRectF(R, float(DX), float(DY)); }

void InflateGPRect(TGPRect& R, int32_t DX, int32_t DY)
{
    R.X -= DX;
    R.Y -= DY;
    R.Width += 2 * DX;
    R.Height += 2 * DY;
}

TGPRectF InflatedRectF(const TGPRectF& R, float DX, float DY)
{
    TGPRectF Result = R;
    InflateRectF(Result, DX, DY);
    return Result;
}

// Margins run top, right, bottom, left. All are floats, so the compiler will not notice a swapped
// pair.
TGPRectF InflatedRectFMargins(const TGPRectF& R, float Top, float Right, float Bottom, float Left)
{
    return TGPRectF{R.X - Left, R.Y - Top, R.Width + Left + Right, R.Height + Top + Bottom};
}

TGPRectF DeflatedRectF(const TGPRectF& R, float DX, float DY)
{
    return TGPRectF{R.X + DX, R.Y + DY, R.Width - 2 * DX, R.Height - 2 * DY};
}

TGPRectF DeflatedRectFInt(const TGPRectF& R, int32_t DX, int32_t DY) { return DeflatedRectF(R, float(DX), float(DY)); }

TGPRectF DeflatedRectFMargins(const TGPRectF& R, float Top, float Right, float Bottom, float Left)
{
    return TGPRectF{R.X + Left, R.Y + Top, R.Width - Left - Right, R.Height - Top - Bottom};
}

void OffsetRectF(TGPRectF& R, float DX, float DY)
{
    R.X += DX;
    R.Y += DY;
}

void OffsetRectFInt(TGPRectF& R, int32_t DX, int32_t DY) { OffsetRectF(R, float(DX), float(DY)); }

void SetRectFPos(TGPRectF& R, float X, float Y)
{
    R.X = X;
    R.Y = Y;
}

// Moves the left edge and keeps the right one. The width must be corrected first, while R.X still
// holds the old edge: X 10, width 30 set to 15 gives width 25, and the right edge stays at 40.
void SetRectFLeft(TGPRectF& R, float X)
{
    R.Width -= X - R.X;
    R.X = X;
}

// As with the left edge, the height needs the old R.Y, so it comes before the assignment.
void SetRectFTop(TGPRectF& R, float Y)
{
    R.Height -= Y - R.Y;
    R.Y = Y;
}

void SetRectFRight(TGPRectF& R, float X) { R.Width = X - R.X; }
void SetRectFBottom(TGPRectF& R, float Y) { R.Height = Y - R.Y; }

void GrowRectFLeft(TGPRectF& R, float D)
{
    R.X -= D;
    R.Width += D;
}

void GrowRectFTop(TGPRectF& R, float D)
{
    R.Y -= D;
    R.Height += D;
}

void GrowRectFRight(TGPRectF& R, float D) { R.Width += D; }
void GrowRectFBottom(TGPRectF& R, float D) { R.Height += D; }

void ShrinkRectFLeft(TGPRectF& R, float D)
{
    R.X += D;
    R.Width -= D;
}

void ShrinkRectFTop(TGPRectF& R, float D)
{
    R.Y += D;
    R.Height -= D;
}

// Changes R like its siblings and returns a copy of the result as well.
TGPRectF ShrinkRectFRight(TGPRectF& R, float D)
{
    R.Width -= D;
    return R;
}

void CenterRectFAt(TGPRectF& R, const TGPPointF& P)
{
    R.X = P.X - R.Width / 2;
    R.Y = P.Y - R.Height / 2;
}

// Only the size of A counts, not its position. If A is larger than B, it sticks out equally on
// both sides.
TGPRectF CenterRectFIn(const TGPRectF& A, const TGPRectF& B)
{
    return TGPRectF{B.X + (B.Width - A.Width) / 2, B.Y + (B.Height - A.Height) / 2, A.Width, A.Height};
}

namespace {

// One axis at a time. In a frame at 10 of size 100, a size of 30 lands at 45 for raCenter and at
// 80 for raFar; any other value puts it at the frame's start.
float AlignPos(float FramePos, float FrameSize, float Size, TRectAlign Align)
{
    switch (Align) {
    case raCenter: return FramePos + (FrameSize - Size) / 2;
    case raFar: return FramePos + FrameSize - Size;
    default: return FramePos;
    }
}

} // namespace

TGPRectF AlignRectFIn(const TGPRectF& Frame, const TGPRectF& R, TRectAlign HAlign, TRectAlign VAlign)
{
    return TGPRectF{AlignPos(Frame.X, Frame.Width, R.Width, HAlign), AlignPos(Frame.Y, Frame.Height, R.Height, VAlign),
                    R.Width, R.Height};
}

TGPPointF RectCenterF(const TGPRectF& R) { return TGPPointF{R.X + R.Width / 2, R.Y + R.Height / 2}; }

// The square takes the shorter side and is centred along the longer one: 30 by 50 at the origin
// gives Y 10 and side 30.
TGPRectF CenteredSquareF(const TGPRectF& R)
{
    if (R.Width == R.Height)
        return R;
    if (R.Width < R.Height)
        return TGPRectF{R.X, R.Y + (R.Height - R.Width) / 2, R.Width, R.Width};
    return TGPRectF{R.X + (R.Width - R.Height) / 2, R.Y, R.Height, R.Height};
}

// Scales about the centre: 100 by 50 at the origin with F 0.5 gives {25, 12.5, 50, 25}.
TGPRectF ScaledRectF(const TGPRectF& R, float F)
{
    return TGPRectF{R.X + R.Width / 2 - R.Width * F / 2, R.Y + R.Height / 2 - R.Height * F / 2, R.Width * F,
                    R.Height * F};
}

TRectFLTRB RectFToLTRB(const TGPRectF& R) { return TRectFLTRB{R.X, R.Y, R.X + R.Width, R.Y + R.Height}; }

// Gives the largest rectangle with the proportions of A, centred in B; the position of A is
// ignored. A height of 0 counts as ratio 1, so the division below has a usable value.
TGPRect FitRectKeepAspect(const TGPRect& A, const TGPRect& B)
{
    auto Ratio = [](double W, double H) {
        if (H == 0)
            return 1.0;
        const double Q = W / H;
        return std::isfinite(Q) ? Q : 1.0;
    };
    const double AR = Ratio(A.Width, A.Height), BR = Ratio(B.Width, B.Height);
    double W, H;
    // A is relatively wider than B, so the width limits: 200 by 100 into 100 by 100 gives 100 by
    // 50, placed 25 down. Otherwise the height limits.
    if (AR > BR) {
        W = B.Width;
        H = B.Width / AR;
    } else {
        H = B.Height;
        W = B.Height * AR;
    }
    // A ratio of 0 can reach the division above and give an infinite height; B is then filled
    // entirely, before the conversion to integers.
    if (!std::isfinite(W) || !std::isfinite(H)) {
        W = B.Width;
        H = B.Height;
    }
    return TGPRect{B.X + int32_t(Round((B.Width - W) / 2)), B.Y + int32_t(Round((B.Height - H) / 2)), int32_t(Round(W)),
                   int32_t(Round(H))};
}

TGPRectF FitRectFKeepAspect(const TGPRectF& A, const TGPRectF& B)
{
    const float AR = A.Height == 0 ? 1.0f : A.Width / A.Height;
    const float BR = B.Height == 0 ? 1.0f : B.Width / B.Height;
    float W, H;
    if (AR > BR) {
        W = B.Width;
        H = B.Width / AR;
    } else {
        H = B.Height;
        W = B.Height * AR;
    }
    return TGPRectF{B.X + (B.Width - W) / 2, B.Y + (B.Height - H) / 2, W, H};
}

TGPRectF RotatedRectBounds(const TGPRectF& R, double Angle) { return RotatedRectBoundsAt(RectCenterF(R), R, Angle); }

// Turns all four corners and takes their extremes, since which corner is outermost depends on the
// angle. A 4 by 2 rectangle at the origin, turned a quarter about its centre, gives {1, -1, 2, 4}.
TGPRectF RotatedRectBoundsAt(const TGPPointF& Center, const TGPRectF& R, double Angle)
{
    const TGPPointF Corners[4] = {
        RotatePointF(Center, TGPPointF{R.X, R.Y}, Angle),
        RotatePointF(Center, TGPPointF{R.X + R.Width, R.Y}, Angle),
        RotatePointF(Center, TGPPointF{R.X + R.Width, R.Y + R.Height}, Angle),
        RotatePointF(Center, TGPPointF{R.X, R.Y + R.Height}, Angle),
    };
    float MinX = Corners[0].X, MaxX = Corners[0].X, MinY = Corners[0].Y, MaxY = Corners[0].Y;
    for (const TGPPointF& P : Corners) {
        MinX = std::min(MinX, P.X);
        MaxX = std::max(MaxX, P.X);
        MinY = std::min(MinY, P.Y);
        MaxY = std::max(MaxY, P.Y);
    }
    return TGPRectF{MinX, MinY, MaxX - MinX, MaxY - MinY};
}

TGPRectF RectFRotated90(const TGPRectF& R) { return RectFRotated90At(RectCenterF(R), R); }

TGPRectF RectFRotated90At(const TGPPointF& Center, const TGPRectF& R)
{
    const double Quarter = std::numbers::pi / 2;
    const TGPPointF TL = RotatePointF(Center, TGPPointF{R.X, R.Y}, Quarter);
    const TGPPointF TR = RotatePointF(Center, TGPPointF{R.X + R.Width, R.Y}, Quarter);
    const TGPPointF BL = RotatePointF(Center, TGPPointF{R.X, R.Y + R.Height}, Quarter);
    // After a quarter turn clockwise on screen the old bottom-left corner is the new top-left, the
    // old top-left the new top-right, and the old top-right the new bottom-right. Three corners
    // therefore suffice, without searching for extremes.
    return TGPRectF{BL.X, BL.Y, TL.X - BL.X, TR.Y - TL.Y};
}

bool PtInRectF(const TGPRectF& R, const TGPPointF& P) { return PtInRectFXY(R, P.X, P.Y); }

// All four edges belong to the rectangle, so a point on the common edge of two neighbours is in
// both.
bool PtInRectFXY(const TGPRectF& R, float X, float Y)
{
    return R.X <= X && X <= R.X + R.Width && R.Y <= Y && Y <= R.Y + R.Height;
}

bool PtInRectFInt(const TGPRectF& R, const TPoint& P) { return PtInRectFXY(R, float(P.X), float(P.Y)); }

// Also counts the far edges, unlike the usual half-open pixel rectangle: {0, 0, 10, 10} contains
// (10, 10).
bool PtInGPRect(const TGPRect& R, const TGPPoint& P)
{
    return R.X <= P.X && P.X <= R.X + R.Width && R.Y <= P.Y && P.Y <= R.Y + R.Height;
}

bool RectFInRectF(const TGPRectF& A, const TGPRectF& B)
{
    return A.X >= B.X && A.Y >= B.Y && A.X + A.Width <= B.X + B.Width && A.Y + A.Height <= B.Y + B.Height;
}

// Compares exactly, with no tolerance, so values reached by different float calculations may
// differ.
bool SameRectF(const TGPRectF& A, const TGPRectF& B)
{
    return A.X == B.X && A.Y == B.Y && A.Width == B.Width && A.Height == B.Height;
}

bool PointsWithin(const TGPPointF& A, const TGPPointF& B, float Limit) { return PointDistance(A, B) <= Limit; }

TGPPointF AddPointsF(const TGPPointF& A, const TGPPointF& B) { return TGPPointF{A.X + B.X, A.Y + B.Y}; }

float PointDistance(const TGPPointF& A, const TGPPointF& B)
{
    return float(std::hypot(double(B.X) - A.X, double(B.Y) - A.Y));
}

double PointAngle(const TGPPointF& A, const TGPPointF& B)
{
    const double DX = double(B.X) - A.X, DY = double(B.Y) - A.Y;
    // For points straight above each other this agrees with atan2, but two equal points give minus
    // a quarter turn where atan2 would give 0.
    if (DX == 0)
        return DY > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    return std::atan2(DY, DX);
}

// With y pointing down, a positive angle turns clockwise on screen: (1, 0) about the origin by a
// quarter turn becomes (0, 1).
TGPPointF RotatePointF(const TGPPointF& Center, const TGPPointF& P, double Angle)
{
    const double DX = double(P.X) - Center.X, DY = double(P.Y) - Center.Y;
    const double C = std::cos(Angle), S = std::sin(Angle);
    return TGPPointF{float(Center.X + DX * C - DY * S), float(Center.Y + DX * S + DY * C)};
}

bool SegmentIntersection(const TGPPointF& P1, const TGPPointF& P2, const TGPPointF& P3, const TGPPointF& P4,
                         TGPPointF& P)
{
    const double X1 = P1.X, Y1 = P1.Y, X2 = P2.X, Y2 = P2.Y, X3 = P3.X, Y3 = P3.Y, X4 = P4.X, Y4 = P4.Y;
    // Cross product of the two directions. It is 0 for parallel segments, overlapping ones on the
    // same line included, and for a segment of no length; all of these report no intersection.
    const double D = (X4 - X3) * (Y2 - Y1) - (X2 - X1) * (Y4 - Y3);
    if (D == 0)
        return false;
    // U is the position along P3 to P4, and T below that along P1 to P2. Both must lie in 0 to 1,
    // ends included, so touching counts. For (0,0)-(4,4) and (0,4)-(4,0), D is 32, U and T are 0.5
    // and P is (2, 2). P is written only on success.
    const double U = ((X2 - X1) * (Y3 - Y1) - (X3 - X1) * (Y2 - Y1)) / D;
    if (U < 0 || U > 1)
        return false;
    const double T = ((X4 - X3) * (Y3 - Y1) - (X3 - X1) * (Y4 - Y3)) / D;
    if (T < 0 || T > 1)
        return false;
    P = TGPPointF{float(X3 + U * (X4 - X3)), float(Y3 + U * (Y4 - Y3))};
    return true;
}

bool RegionsIntersect(const TGPRegion* R1, const TGPRegion* R2)
{
    // Intersect changes the region it is called on, so it works on a copy and leaves R1 as it was.
    std::unique_ptr<TGPRegion> Clone(R1->Clone());
    Clone->Intersect(R2);
    const TGPMatrix Identity;
    // Counts the rectangles making up the intersection under an identity matrix, so unlike
    // RegionsOverlap it needs no graphics object.
    return Clone->GetRegionScansCount(&Identity) > 0;
}

bool RegionsOverlap(const TGPGraphics* G, const TGPRegion* R1, const TGPRegion* R2)
{
    std::unique_ptr<TGPRegion> Clone(R1->Clone());
    Clone->Intersect(R2);
    return !Clone->IsEmpty(G);
}

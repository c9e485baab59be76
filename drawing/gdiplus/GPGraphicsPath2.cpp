/*
 * Builds closed outlines from a rectangle and appends them to the path. Overloads taking a
 * rectangle unpack it, those without corner sizes derive them from the shorter side, and both end
 * in the overload that takes plain numbers for everything. AddOval draws nothing itself but goes
 * through AddRoundRect. Where a figure is joined from arcs and lines, the status returned is that
 * of closing it, not of the pieces.
 */
#include "drawing/gdiplus/GPGraphicsPath2.h"

#include <algorithm>

namespace {

// The shorter side (Height when the rectangle is at least as wide as high).
float ShortSide(float Width, float Height) { return Width >= Height ? Height : Width; }

} // namespace

Status TGPGraphicsPath2::AddOctagon(const TGPRectF& Rect)
{
    return AddOctagon(Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

Status TGPGraphicsPath2::AddOctagon(float X, float Y, float Width, float Height)
{
    // At 100 by 50 the cut is 5 both ways, so the top edge runs from X + 5 to X + 95.
    const float D = ShortSide(Width, Height) / 10;
    return AddOctagon(X, Y, Width, Height, D, D);
}

Status TGPGraphicsPath2::AddOctagon(const TGPRectF& Rect, float DeltaX, float DeltaY)
{
    return AddOctagon(Rect.X, Rect.Y, Rect.Width, Rect.Height, DeltaX, DeltaY);
}

Status TGPGraphicsPath2::AddOctagon(float X, float Y, float Width, float Height, float DeltaX, float DeltaY)
{
    const float R = X + Width, B = Y + Height;
    const float Cx = X + Width / 2, Cy = Y + Height / 2;
    // Clamping to Cx and Cy keeps the two ends of an edge from crossing: with cuts of half a side
    // or more they meet at its middle, and the octagon becomes a diamond.
    const TGPPointF Pts[8] = {
        {X, std::min(Cy, Y + DeltaY)}, {std::min(X + DeltaX, Cx), Y}, {std::max(R - DeltaX, Cx), Y},
        {R, std::min(Y + DeltaY, Cy)}, {R, std::max(B - DeltaY, Cy)}, {std::max(R - DeltaX, Cx), B},
        {std::min(X + DeltaX, Cx), B}, {X, std::max(B - DeltaY, Cy)},
    };
    return AddPolygon(Pts, 8);
}

Status TGPGraphicsPath2::AddOval(const TGPRectF& Rect) { return AddOval(Rect.X, Rect.Y, Rect.Width, Rect.Height); }

Status TGPGraphicsPath2::AddOval(float X, float Y, float Width, float Height)
{
    // At 100 by 40 the radius is 20: the upright lines shrink to nothing and each end is a half
    // circle. A square gives a circle.
    const float Rd = ShortSide(Width, Height) / 2;
    return AddRoundRect(X, Y, Width, Height, Rd, Rd);
}

Status TGPGraphicsPath2::AddRoundRect(const TGPRectF& Rect)
{
    return AddRoundRect(Rect.X, Rect.Y, Rect.Width, Rect.Height);
}

Status TGPGraphicsPath2::AddRoundRect(float X, float Y, float Width, float Height)
{
    const float Rd = ShortSide(Width, Height) / 10;
    return AddRoundRect(X, Y, Width, Height, Rd, Rd);
}

Status TGPGraphicsPath2::AddRoundRect(const TGPRectF& Rect, float RoundW, float RoundH)
{
    return AddRoundRect(Rect.X, Rect.Y, Rect.Width, Rect.Height, RoundW, RoundH);
}

Status TGPGraphicsPath2::AddRoundRect(float X, float Y, float Width, float Height, float RoundW, float RoundH)
{
    const float R = X + Width, B = Y + Height;
    // An arc takes the box of its whole ellipse, hence the doubled radii. They are used as given,
    // so each has to stay within half its side for the corner boxes not to overlap.
    const float W2 = 2 * RoundW, H2 = 2 * RoundH;
    StartFigure();
    // Pieces in screen-clockwise order from the top-left corner; the path joins them. A radius of
    // 0 makes the arcs fail and leaves a plain rectangle of the lines.
    AddArc(X, Y, W2, H2, 180, 90);
    AddLine(X + RoundW, Y, R - RoundW, Y);
    AddArc(R - W2, Y, W2, H2, 270, 90);
    AddLine(R, Y + RoundH, R, B - RoundH);
    AddArc(R - W2, B - H2, W2, H2, 0, 90);
    AddLine(R - RoundW, B, X + RoundW, B);
    AddArc(X, B - H2, W2, H2, 90, 90);
    AddLine(X, B - RoundH, X, Y + RoundH);
    return CloseFigure();
}

Status TGPGraphicsPath2::AddTon(const TGPRectF& Rect) { return AddTon(Rect.X, Rect.Y, Rect.Width, Rect.Height); }

Status TGPGraphicsPath2::AddTon(float X, float Y, float Width, float Height)
{
    if (Width == Height)
        return AddEllipse(X, Y, Width, Height);
    const float R = X + Width, B = Y + Height;
    StartFigure();
    if (Height > Width) {
        // At 40 by 100 the arc box is 40 by 20, so the cap is 10 deep. The arc ends at Y + 10 and
        // the line starts at Y + 20; the path joins them along the same upright edge, so the side
        // stays straight.
        const float H = Width / 2;
        AddArc(X, Y, Width, H, 180, 180);
        AddLine(R, Y + H, R, B - H);
        AddArc(X, B - H, Width, H, 0, 180);
        AddLine(X, B - H, X, Y + H);
    } else {
        const float W = Height / 2;
        AddArc(X, Y, W, Height, 90, 180);
        AddLine(X + W, Y, R - W, Y);
        AddArc(R - W, Y, W, Height, 270, 180);
        AddLine(R - W, B, X + W, B);
    }
    return CloseFigure();
}

TGPGraphicsPath2* TGPGraphicsPath2::Clone() const { return new TGPGraphicsPath2(*this); }

// Rounded rectangles and paths drawn at an offset, methods of TMyGraphics.
#include "drawing/graphics/MyGraphics.h"

#include "drawing/gdiplus/GPGraphicsPath2.h"
#include "drawing/gdiplus/Makers.h"
#include "drawing/gdiplus/PathHelpers.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

#include <cmath>

namespace {

// A copy of Path moved by Pos.
TGPGraphicsPath Translated(const TGPGraphicsPath& Path, const TGPPointF& Pos)
{
    // The transform changes the path it is called on, so it works on a copy and the caller's path
    // keeps its place.
    TGPGraphicsPath Copy(Path);
    TGPMatrix M;
    M.Translate(Pos.X, Pos.Y);
    Copy.Transform(&M);
    return Copy;
}

// A quarter arc of the box; a box without width or height is a straight piece between the arc's
// ends (or nothing), so a corner of radius 0 does not stop the outline.
Status DrawCorner(TGPGraphics* G, const TGPPen* Pen, int32_t X, int32_t Y, int32_t W, int32_t H, float Start)
{
    // DrawArc needs a box with an area; the remaining cases are worked out by hand below.
    if (W > 0 && H > 0)
        return G->DrawArc(Pen, TGPRect{X, Y, W, H}, Start, 90);
    const double Cx = X + W / 2.0, Cy = Y + H / 2.0, Rx = W / 2.0, Ry = H / 2.0;
    const double A0 = Start * M_PI / 180, A1 = (Start + 90) * M_PI / 180;
    // End points of the quarter on the flattened ellipse. With W = 0, H = 10 and Start = 270 they
    // are (X, Y) and (X, Y + 5), a vertical piece half the box high.
    const TGPPointF P0{float(Cx + Rx * std::cos(A0)), float(Cy + Ry * std::sin(A0))};
    const TGPPointF P1{float(Cx + Rx * std::cos(A1)), float(Cy + Ry * std::sin(A1))};
    // Compared with a tolerance because sine and cosine leave tiny remainders where the result
    // should be 0.
    if (std::abs(P0.X - P1.X) < 1e-4f && std::abs(P0.Y - P1.Y) < 1e-4f)
        return Ok;
    return G->DrawLine(Pen, P0, P1);
}

} // namespace

Status TMyGraphics::DrawRoundedRect(const TGPPen* Pen, const TGPRectF& Rect, float RX, float RY)
{
    TGPGraphicsPath Path(FillModeAlternate);
    // The outline is stroked as one path in a single call, unlike the whole-number overload, which
    // draws its pieces separately.
    AddRoundRectOutlineF(&Path, Rect, RX, RY);
    return DrawPath(Pen, &Path);
}

Status TMyGraphics::DrawRoundedRect(const TGPPen* Pen, float X, float Y, float Width, float Height, float RX, float RY)
{
    return DrawRoundedRect(Pen, MakeRect(X, Y, Width, Height), RX, RY);
}

Status TMyGraphics::DrawRoundedRect(const TGPPen* Pen, const TGPRect& Rect, int32_t RX, int32_t RY)
{
    // All arguments are whole numbers, so this reaches the overload with eight strokes, not the
    // path-based one.
    return DrawRoundedRect(Pen, Rect.X, Rect.Y, Rect.Width, Rect.Height, RX, RY);
}

Status TMyGraphics::DrawRoundedRect(const TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t RX,
                                    int32_t RY)
{
    // Eight separate strokes: a dash pattern starts anew on each piece.
    const int32_t R = X + Width, B = Y + Height, W2 = 2 * RX, H2 = 2 * RY;
    // The pieces run clockwise from the top edge. A corner box is twice the radius wide: with X =
    // 10, Width = 100 and RX = 8 the edge goes from 18 to 102 and the right corner box starts at
    // 94. The first failure ends the method, and pieces already drawn stay.
    Status S = DrawLine(Pen, TGPPoint{X + RX, Y}, TGPPoint{R - RX, Y});
    if (S != Ok)
        return S;
    if ((S = DrawCorner(this, Pen, R - W2, Y, W2, H2, 270)) != Ok)
        return S;
    if ((S = DrawLine(Pen, TGPPoint{R, Y + RY}, TGPPoint{R, B - RY})) != Ok)
        return S;
    if ((S = DrawCorner(this, Pen, R - W2, B - H2, W2, H2, 0)) != Ok)
        return S;
    if ((S = DrawLine(Pen, TGPPoint{R - RX, B}, TGPPoint{X + RX, B})) != Ok)
        return S;
    if ((S = DrawCorner(this, Pen, X, B - H2, W2, H2, 90)) != Ok)
        return S;
    if ((S = DrawLine(Pen, TGPPoint{X, B - RY}, TGPPoint{X, Y + RY})) != Ok)
        return S;
    return DrawCorner(this, Pen, X, Y, W2, H2, 180);
}

Status TMyGraphics::FillRoundRect(const TGPBrush* Brush, const TGPRectF& Rect, float RoundW, float RoundH)
{
    TGPGraphicsPath Path(FillModeAlternate);
    // Same path builder as the float DrawRoundedRect, so equal arguments fill the shape which that
    // method outlines.
    AddRoundRectOutlineF(&Path, Rect, RoundW, RoundH);
    return FillPath(Brush, &Path);
}

Status TMyGraphics::FillRoundRect(const TGPBrush* Brush, const TGPRect& Rect, int32_t RoundW, int32_t RoundH)
{
    TGPGraphicsPath Path(FillModeAlternate);
    AddRoundRectOutline(&Path, Rect, RoundW, RoundH);
    return FillPath(Brush, &Path);
}

Status TMyGraphics::FillRoundRect(const TGPBrush* Brush, const TRect& Rect, int32_t RoundW, int32_t RoundH)
{
    return FillRoundRect(Brush, RectToGPRect(Rect), RoundW, RoundH);
}

Status TMyGraphics::FillRoundedRect(const TGPBrush* Brush, const TGPRectF& Rect, float RX, float RY)
{
    return FillRoundedRect(Brush, Rect.X, Rect.Y, Rect.Width, Rect.Height, RX, RY);
}

Status TMyGraphics::FillRoundedRect(const TGPBrush* Brush, float X, float Y, float Width, float Height, float RX,
                                    float RY)
{
    // Built by the path class's own AddRoundRect, not by the helper that FillRoundRect uses, so
    // the two fills are not to be taken as interchangeable.
    TGPGraphicsPath2 Path(FillModeAlternate);
    Path.AddRoundRect(X, Y, Width, Height, RX, RY);
    return FillPath(Brush, &Path);
}

Status TMyGraphics::DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path, const TGPPointF& Pos)
{
    // Checked before the path is dereferenced for copying; the error is also recorded through
    // SetStatus.
    if (!Path)
        return SetStatus(InvalidParameter);
    // Moving the path instead of the drawing surface leaves the transform of the graphics
    // untouched.
    const TGPGraphicsPath Copy = Translated(*Path, Pos);
    return DrawPath(Pen, &Copy);
}

Status TMyGraphics::FillPath(const TGPBrush* Brush, const TGPGraphicsPath* Path, const TGPPointF& Pos)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    const TGPGraphicsPath Copy = Translated(*Path, Pos);
    // Calls the overload without a position, as the offset is already part of the copy.
    return FillPath(Brush, &Copy);
}

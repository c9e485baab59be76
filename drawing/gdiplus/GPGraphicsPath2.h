// A GDI+ path with four ready-made outlines fitted to a rectangle: octagon with cut corners, oval,
// rounded rectangle and barrel. Each outline is a figure of its own.
#pragma once

#include "platform/gdiplus/GraphicsPath.h"

class TGPGraphicsPath2 : public TGPGraphicsPath {
public:
    using TGPGraphicsPath::TGPGraphicsPath;
    TGPGraphicsPath2() = default;
    TGPGraphicsPath2(const TGPGraphicsPath2&) = default;
    TGPGraphicsPath2& operator=(const TGPGraphicsPath2&) = default;

    // Corner cuts default to a tenth of the shorter side; a cut never passes the centre line.
    Status AddOctagon(const TGPRectF& Rect);
    Status AddOctagon(float X, float Y, float Width, float Height);
    Status AddOctagon(const TGPRectF& Rect, float DeltaX, float DeltaY);
    Status AddOctagon(float X, float Y, float Width, float Height, float DeltaX, float DeltaY);

    // Fully rounded ends: radius half the shorter side.
    Status AddOval(const TGPRectF& Rect);
    Status AddOval(float X, float Y, float Width, float Height);

    // Radius defaults to a tenth of the shorter side. Starts at the top-left corner, clockwise.
    Status AddRoundRect(const TGPRectF& Rect);
    Status AddRoundRect(float X, float Y, float Width, float Height);
    Status AddRoundRect(const TGPRectF& Rect, float RoundW, float RoundH);
    Status AddRoundRect(float X, float Y, float Width, float Height, float RoundW, float RoundH);

    // The two short sides bulge outward as half ellipses a quarter of the short side deep; a
    // square gives an ellipse.
    Status AddTon(const TGPRectF& Rect);
    Status AddTon(float X, float Y, float Width, float Height);

    // A copy of this path, owned by the caller.
    TGPGraphicsPath2* Clone() const;
};

// What the program adds to the GDI+ classes: overloads taking the platform's types (TColor, TRect,
// TPoint, whole point arrays), a small pen vocabulary on paths (move to, line to, Bézier to,
// quarter arc), rounded rectangles, and path translation and rotation. They are free functions
// whose first argument is the object they extend; each returns the status of its (last) call, and
// a failing status is also kept as that object's last status. TColor arguments pass through
// ColorToARGB (clNone, clDefault and the transparency marker paint nothing); TRect arguments
// become X = Left, Y = Top, Width = Right - Left, Height = Bottom - Top, not normalised.
#pragma once

#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Basics.h"
#include "platform/vcl/Colors.h"
#include "platform/gdi/WinTypes.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"

#include <QString>
#include <memory>
#include <span>
#include <vector>

using TPointFDynArray = std::vector<TGPPointF>;
using TPointDynArray = std::vector<TPoint>;
using TGPColors = std::vector<ARGB>;

// ---------------------------------------------------------------- string format

// taLeftJustify near, taCenter centre, taRightJustify far; tlTop near, tlCenter centre, tlBottom far.
Status SetAlignments(TGPStringFormat* Format, TAlignment Alignment, TTextLayout Layout);

// ---------------------------------------------------------------- brushes

// A solid brush of ColorToARGB(Color); the caller owns it.
std::unique_ptr<TGPSolidBrush> NewSolidBrush(TColor Color);
Status SetBrushColor(TGPSolidBrush* Brush, TColor Color);

// Integer rectangle from Rect, both colours through ColorToARGB, wrap mode tile.
std::unique_ptr<TGPLinearGradientBrush> NewLinearGradientBrush(const TRect& Rect, TColor Color1, TColor Color2,
                                                               LinearGradientMode Mode);
std::unique_ptr<TGPLinearGradientBrush> NewLinearGradientBrush(const TRect& Rect, TColor Color1, TColor Color2,
                                                               float Angle, bool IsAngleScalable);

// A path gradient over the integer polygon of all points.
std::unique_ptr<TGPPathGradientBrush> NewPathGradientBrush(const TPointDynArray& Points, WrapMode Mode);
Status SetCenterColor(TGPPathGradientBrush* Brush, TColor Color);
// All colours in order; more colours than the brush has points, or none: InvalidParameter, no change.
Status SetSurroundColors(TGPPathGradientBrush* Brush, const TGPColors& Colors);
// One surround colour (count 1), as ARGB or as a TColor.
Status SetSurroundColor(TGPPathGradientBrush* Brush, ARGB Color);
Status SetSurroundColorFromColor(TGPPathGradientBrush* Brush, TColor Color);

// ---------------------------------------------------------------- bitmaps

// An independent copy of the whole bitmap in its own pixel format, or converted to Format. A failing
// copy (no source, empty source) holds no picture and keeps the failure as its own last status.
std::unique_ptr<TGPBitmap> CopyBitmap(const TGPBitmap* Source);
std::unique_ptr<TGPBitmap> CopyBitmap(const TGPBitmap* Source, PixelFormat Format);

// ---------------------------------------------------------------- graphics

Status DrawLines(TGPGraphics* G, const TGPPen* Pen, const TPointFDynArray& Points);
Status DrawLinesF(TGPGraphics* G, const TGPPen* Pen, std::span<const TGPPointF> Points);
Status DrawPolygonF(TGPGraphics* G, const TGPPen* Pen, std::span<const TGPPointF> Points);
Status DrawPolygonI(TGPGraphics* G, const TGPPen* Pen, std::span<const TPoint> Points);
// Cardinal spline with the default tension.
Status DrawCurveF(TGPGraphics* G, const TGPPen* Pen, std::span<const TGPPointF> Points);
Status DrawRectangle(TGPGraphics* G, const TGPPen* Pen, const TRect& Rect);
// Nine pieces drawn one by one, clockwise from the bottom middle (a dash pattern starts afresh on
// each); radii used as given. Returns the status of the last line.
Status DrawRoundRect(TGPGraphics* G, const TGPPen* Pen, const TGPRectF& Rect, float RoundW, float RoundH);
Status DrawRoundRect(TGPGraphics* G, const TGPPen* Pen, const TGPRect& Rect, int32_t RoundW, int32_t RoundH);
Status DrawRoundRect(TGPGraphics* G, const TGPPen* Pen, const TRect& Rect, int32_t RoundW, int32_t RoundH);
Status FillRectangle(TGPGraphics* G, const TGPBrush* Brush, const TRect& Rect);
Status FillPolygon(TGPGraphics* G, const TGPBrush* Brush, const TPointFDynArray& Points, FillMode Mode);
Status FillPolygonF(TGPGraphics* G, const TGPBrush* Brush, std::span<const TGPPointF> Points,
                    FillMode Mode = FillModeAlternate);
Status FillPolygonI(TGPGraphics* G, const TGPBrush* Brush, std::span<const TPoint> Points,
                    FillMode Mode = FillModeAlternate);
// The whole text in the layout rectangle.
Status DrawString(TGPGraphics* G, const QString& Text, const TGPFont* Font, const TRect& LayoutRect,
                  const TGPStringFormat* Format, const TGPBrush* Brush);
Status DrawString(TGPGraphics* G, const QString& Text, const TGPFont* Font, const TGPRectF& LayoutRect,
                  const TGPStringFormat* Format, const TGPBrush* Brush);
// Integer visible clip bounds as Left = X, Top = Y, Right = X + Width, Bottom = Y + Height.
Status GetVisibleClipBounds(TGPGraphics* G, TRect& Rect);

// ---------------------------------------------------------------- fonts

// A GDI+ font of a platform font: family name (generic sans-serif when not installed), bold and
// italic of Style. Faktor exactly 1: em size |Height| in pixels; any other Faktor: em size
// Size x 254 / 72 x Faktor in millimetres (Size in whole points). The caller owns it.
std::unique_ptr<TGPFont> NewFont(const QString& Name, int32_t Height, int32_t Size, TFontStyles Style, float Faktor);

// ---------------------------------------------------------------- paths

Status AddLinesF(TGPGraphicsPath* Path, std::span<const TGPPointF> Points);
Status AddLinesI(TGPGraphicsPath* Path, std::span<const TGPPoint> Points);
Status AddPolygonF(TGPGraphicsPath* Path, std::span<const TGPPointF> Points);
Status AddPolygonI(TGPGraphicsPath* Path, std::span<const TGPPoint> Points);
Status AddRectangle(TGPGraphicsPath* Path, const TRect& Rect);

// A line of length 0 from P to P, so P becomes the last point where the next AddLineTo or
// AddBezierTo starts.
Status AddMoveTo(TGPGraphicsPath* Path, const TGPPointF& P);
Status AddMoveTo(TGPGraphicsPath* Path, float X, float Y);
Status AddMoveTo(TGPGraphicsPath* Path, const TGPPoint& P);
Status AddMoveTo(TGPGraphicsPath* Path, int32_t X, int32_t Y);
// From the path's last point. A path without points has no last point: the call adds nothing and
// returns (and keeps) the failure of that query.
Status AddLineTo(TGPGraphicsPath* Path, const TGPPointF& P);
Status AddLineTo(TGPGraphicsPath* Path, float X, float Y);
Status AddLineTo(TGPGraphicsPath* Path, const TGPPoint& P);
Status AddLineTo(TGPGraphicsPath* Path, int32_t X, int32_t Y);
Status AddBezierTo(TGPGraphicsPath* Path, const TGPPointF& P2, const TGPPointF& P3, const TGPPointF& P4);
// Quarter arc of the circle of radius Size around (X, Y), from StartAngle degrees, sweeping 90.
Status AddArc90(TGPGraphicsPath* Path, int32_t X, int32_t Y, int32_t Size, float StartAngle);
Status AddArc90(TGPGraphicsPath* Path, float X, float Y, float Size, float StartAngle);
// A closed rounded rectangle of the same nine pieces as DrawRoundRect.
Status AddRoundRect(TGPGraphicsPath* Path, const TGPRectF& Rect, float RoundW, float RoundH);
Status AddRoundRect(TGPGraphicsPath* Path, const TGPRect& Rect, int32_t RoundW, int32_t RoundH);
Status AddRoundRect(TGPGraphicsPath* Path, const TRect& Rect, int32_t RoundW, int32_t RoundH);
Status Translate(TGPGraphicsPath* Path, float DX, float DY);
// Rotation by Angle degrees about Center, or about the centre of the path's bounds.
Status RotateAt(TGPGraphicsPath* Path, float Angle, const TGPPointF& Center);
Status RotateAtCenter(TGPGraphicsPath* Path, float Angle);

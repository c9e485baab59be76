/*
 * Adapts the GDI+ wrapper classes to the program's own colour, rectangle and point types. Most
 * functions convert their arguments and forward to a method of the object passed first, which must
 * not be null because it is used unchecked. Point lists are converted into a temporary array where
 * the types differ, and their length goes through CountOf. The drawn and the path version of the
 * rounded rectangle share one walk over its pieces, and the path functions that continue a figure
 * start from the path's last point.
 */
#include "drawing/gdiplus/GPExtensions.h"

#include "platform/gdiplus/Matrix.h"

#include <cmath>
#include <cstdlib>

namespace {

StringAlignment AlignmentOf(TAlignment A)
{
    switch (A) {
    case taRightJustify: return StringAlignmentFar;
    case taCenter: return StringAlignmentCenter;
    default: return StringAlignmentNear;
    }
}

StringAlignment LayoutOf(TTextLayout L)
{
    switch (L) {
    case tlCenter: return StringAlignmentCenter;
    case tlBottom: return StringAlignmentFar;
    default: return StringAlignmentNear;
    }
}

// Keeps order and count. The callers hold the result in a local, so its data pointer is valid only
// until they return.
std::vector<TGPPoint> ToGPPoints(std::span<const TPoint> Points)
{
    std::vector<TGPPoint> Result;
    Result.reserve(Points.size());
    for (const TPoint& P : Points)
        Result.push_back(PointToGPPoint(P));
    return Result;
}

// The nine pieces of a rounded rectangle, clockwise from the bottom middle.
struct TRoundRectPieces {
    // R and B are the right and bottom edges, M the middle of the horizontal edges. The radius
    // cancels out in M: X 10, Width 100 and RoundW 8 give (102 + 18) / 2 = 60.
    float X, Y, R, B, RW, RH, M;
    TRoundRectPieces(const TGPRectF& Rect, float RoundW, float RoundH)
        : X(Rect.X), Y(Rect.Y), R(Rect.X + Rect.Width), B(Rect.Y + Rect.Height), RW(RoundW), RH(RoundH),
          M(((Rect.X + Rect.Width - RoundW) + (Rect.X + RoundW)) / 2)
    {}
    // Line takes two end points, Arc the box of a whole ellipse and a start angle; the callers fix
    // the sweep at 90 degrees. GDI+ angles run clockwise from the right, so 90 is the bottom and
    // 180 the left. Each piece starts where the one before ended, so their order must stay for a
    // path to join them. A failing piece does not stop the walk.
    template <class FLine, class FArc>
    Status Walk(FLine Line, FArc Arc) const
    {
        Line(M, B, X + RW, B);
        // Runs from (X + RW, B) to (X, B - RH), the start of the next line.
        Arc(X, B - 2 * RH, 2 * RW, 2 * RH, 90.0f);
        Line(X, B - RH, X, Y + RH);
        Arc(X, Y, 2 * RW, 2 * RH, 180.0f);
        Line(X + RW, Y, R - RW, Y);
        Arc(R - 2 * RW, Y, 2 * RW, 2 * RH, 270.0f);
        Line(R, Y + RH, R, B - RH);
        Arc(R - 2 * RW, B - 2 * RH, 2 * RW, 2 * RH, 0.0f);
        return Line(R - RW, B, M, B);
    }
};

// GDI+ counts are signed 32-bit numbers; a larger size is capped so that it cannot turn negative.
int32_t CountOf(size_t N) { return N > size_t(INT32_MAX) ? INT32_MAX : int32_t(N); }

} // namespace

// ---------------------------------------------------------------- string format

Status SetAlignments(TGPStringFormat* Format, TAlignment Alignment, TTextLayout Layout)
{
    // The line alignment is set even when this call fails; only the second status is returned.
    Format->SetAlignment(AlignmentOf(Alignment));
    return Format->SetLineAlignment(LayoutOf(Layout));
}

// ---------------------------------------------------------------- brushes

std::unique_ptr<TGPSolidBrush> NewSolidBrush(TColor Color)
{
    return std::make_unique<TGPSolidBrush>(ColorToARGB(Color));
}

Status SetBrushColor(TGPSolidBrush* Brush, TColor Color) { return Brush->SetColor(ColorToARGB(Color)); }

std::unique_ptr<TGPLinearGradientBrush> NewLinearGradientBrush(const TRect& Rect, TColor Color1, TColor Color2,
                                                               LinearGradientMode Mode)
{
    auto Brush =
        std::make_unique<TGPLinearGradientBrush>(RectToGPRect(Rect), ColorToARGB(Color1), ColorToARGB(Color2), Mode);
    Brush->SetWrapMode(WrapModeTile);
    return Brush;
}

std::unique_ptr<TGPLinearGradientBrush> NewLinearGradientBrush(const TRect& Rect, TColor Color1, TColor Color2,
                                                               float Angle, bool IsAngleScalable)
{
    auto Brush = std::make_unique<TGPLinearGradientBrush>(RectToGPRect(Rect), ColorToARGB(Color1), ColorToARGB(Color2),
                                                          Angle, IsAngleScalable);
    Brush->SetWrapMode(WrapModeTile);
    return Brush;
}

std::unique_ptr<TGPPathGradientBrush> NewPathGradientBrush(const TPointDynArray& Points, WrapMode Mode)
{
    const std::vector<TGPPoint> Pts = ToGPPoints(Points);
    return std::make_unique<TGPPathGradientBrush>(Pts.data(), CountOf(Pts.size()), Mode);
}

Status SetCenterColor(TGPPathGradientBrush* Brush, TColor Color) { return Brush->SetCenterColor(ColorToARGB(Color)); }

Status SetSurroundColors(TGPPathGradientBrush* Brush, const TGPColors& Colors)
{
    return Brush->SetSurroundColors(Colors.data(), CountOf(Colors.size()));
}

// The address is that of the by-value parameter, an array of one that lives for this call.
Status SetSurroundColor(TGPPathGradientBrush* Brush, ARGB Color) { return Brush->SetSurroundColors(&Color, 1); }

Status SetSurroundColorFromColor(TGPPathGradientBrush* Brush, TColor Color)
{
    return SetSurroundColor(Brush, ColorToARGB(Color));
}

// ---------------------------------------------------------------- bitmaps

std::unique_ptr<TGPBitmap> CopyBitmap(const TGPBitmap* Source) { return std::make_unique<TGPBitmap>(Source); }

std::unique_ptr<TGPBitmap> CopyBitmap(const TGPBitmap* Source, PixelFormat Format)
{
    return std::make_unique<TGPBitmap>(Source, Format);
}

// ---------------------------------------------------------------- graphics

Status DrawLines(TGPGraphics* G, const TGPPen* Pen, const TPointFDynArray& Points)
{
    return G->DrawLines(Pen, Points.data(), CountOf(Points.size()));
}

Status DrawLinesF(TGPGraphics* G, const TGPPen* Pen, std::span<const TGPPointF> Points)
{
    return G->DrawLines(Pen, Points.data(), CountOf(Points.size()));
}

Status DrawPolygonF(TGPGraphics* G, const TGPPen* Pen, std::span<const TGPPointF> Points)
{
    return G->DrawPolygon(Pen, Points.data(), CountOf(Points.size()));
}

Status DrawPolygonI(TGPGraphics* G, const TGPPen* Pen, std::span<const TPoint> Points)
{
    const std::vector<TGPPoint> Pts = ToGPPoints(Points);
    return G->DrawPolygon(Pen, Pts.data(), CountOf(Pts.size()));
}

Status DrawCurveF(TGPGraphics* G, const TGPPen* Pen, std::span<const TGPPointF> Points)
{
    return G->DrawCurve(Pen, Points.data(), CountOf(Points.size()));
}

Status DrawRectangle(TGPGraphics* G, const TGPPen* Pen, const TRect& Rect)
{
    return G->DrawRectangle(Pen, RectToGPRect(Rect));
}

Status DrawRoundRect(TGPGraphics* G, const TGPPen* Pen, const TGPRectF& Rect, float RoundW, float RoundH)
{
    const TRoundRectPieces Pieces(Rect, RoundW, RoundH);
    return Pieces.Walk(
        [&](float X1, float Y1, float X2, float Y2) { return G->DrawLine(Pen, X1, Y1, X2, Y2); },
        [&](float X, float Y, float W, float H, float Start) { return G->DrawArc(Pen, X, Y, W, H, Start, 90.0f); });
}

Status DrawRoundRect(TGPGraphics* G, const TGPPen* Pen, const TGPRect& Rect, int32_t RoundW, int32_t RoundH)
{
    // Integer rectangles go through the float version, so the middle of an odd width keeps its
    // half: X 0 and Width 5 give M 2.5.
    return DrawRoundRect(G, Pen, GPRectToRectF(Rect), float(RoundW), float(RoundH));
}

Status DrawRoundRect(TGPGraphics* G, const TGPPen* Pen, const TRect& Rect, int32_t RoundW, int32_t RoundH)
{
    return DrawRoundRect(G, Pen, RectToRectF(Rect), float(RoundW), float(RoundH));
}

Status FillRectangle(TGPGraphics* G, const TGPBrush* Brush, const TRect& Rect)
{
    return G->FillRectangle(Brush, RectToGPRect(Rect));
}

Status FillPolygon(TGPGraphics* G, const TGPBrush* Brush, const TPointFDynArray& Points, FillMode Mode)
{
    return G->FillPolygon(Brush, Points.data(), CountOf(Points.size()), Mode);
}

Status FillPolygonF(TGPGraphics* G, const TGPBrush* Brush, std::span<const TGPPointF> Points, FillMode Mode)
{
    return G->FillPolygon(Brush, Points.data(), CountOf(Points.size()), Mode);
}

Status FillPolygonI(TGPGraphics* G, const TGPBrush* Brush, std::span<const TPoint> Points, FillMode Mode)
{
    const std::vector<TGPPoint> Pts = ToGPPoints(Points);
    return G->FillPolygon(Brush, Pts.data(), CountOf(Pts.size()), Mode);
}

Status DrawString(TGPGraphics* G, const QString& Text, const TGPFont* Font, const TRect& LayoutRect,
                  const TGPStringFormat* Format, const TGPBrush* Brush)
{
    return G->DrawString(Text, int32_t(Text.size()), Font, RectToRectF(LayoutRect), Format, Brush);
}

Status DrawString(TGPGraphics* G, const QString& Text, const TGPFont* Font, const TGPRectF& LayoutRect,
                  const TGPStringFormat* Format, const TGPBrush* Brush)
{
    return G->DrawString(Text, int32_t(Text.size()), Font, LayoutRect, Format, Brush);
}

Status GetVisibleClipBounds(TGPGraphics* G, TRect& Rect)
{
    TGPRect R;
    const Status S = G->GetVisibleClipBounds(&R);
    // Rect is overwritten whatever the status, so the caller must look at the status before using
    // it.
    Rect = GPRectToRect(R);
    return S;
}

// ---------------------------------------------------------------- fonts

std::unique_ptr<TGPFont> NewFont(const QString& Name, int32_t Height, int32_t Size, TFontStyles Style, float Faktor)
{
    // The comparison is exact: a factor that only comes close to 1 through rounding takes the
    // millimetre branch. Height may be negative, as in GDI fonts, so its absolute value is used.
    if (Faktor == 1.0f)
        return std::make_unique<TGPFont>(Name, float(std::abs(Height)), FontStyleToGP(Style), UnitPixel);
    // An inch has 72 points and 254 tenths of a millimetre, so Size 12 gives 42.33; Faktor 0.1
    // makes that 4.23 mm, the true size of 12 points.
    return std::make_unique<TGPFont>(Name, float(Size) * 254.0f / 72.0f * Faktor, FontStyleToGP(Style), UnitMillimeter);
}

// ---------------------------------------------------------------- paths

Status AddLinesF(TGPGraphicsPath* Path, std::span<const TGPPointF> Points)
{
    return Path->AddLines(Points.data(), CountOf(Points.size()));
}

Status AddLinesI(TGPGraphicsPath* Path, std::span<const TGPPoint> Points)
{
    return Path->AddLines(Points.data(), CountOf(Points.size()));
}

Status AddPolygonF(TGPGraphicsPath* Path, std::span<const TGPPointF> Points)
{
    return Path->AddPolygon(Points.data(), CountOf(Points.size()));
}

Status AddPolygonI(TGPGraphicsPath* Path, std::span<const TGPPoint> Points)
{
    return Path->AddPolygon(Points.data(), CountOf(Points.size()));
}

Status AddRectangle(TGPGraphicsPath* Path, const TRect& Rect) { return Path->AddRectangle(RectToGPRect(Rect)); }

// In GDI+ a line added to an open figure is joined to its last point, so this begins a separate
// figure only after the one before was closed or a new one started.
Status AddMoveTo(TGPGraphicsPath* Path, const TGPPointF& P) { return Path->AddLine(P, P); }
Status AddMoveTo(TGPGraphicsPath* Path, float X, float Y) { return AddMoveTo(Path, GPPointF(X, Y)); }
Status AddMoveTo(TGPGraphicsPath* Path, const TGPPoint& P) { return Path->AddLine(P, P); }
Status AddMoveTo(TGPGraphicsPath* Path, int32_t X, int32_t Y) { return AddMoveTo(Path, GPPoint(X, Y)); }

Status AddLineTo(TGPGraphicsPath* Path, const TGPPointF& P)
{
    TGPPointF Last;
    const Status S = Path->GetLastPoint(&Last);
    if (S != Ok)
        return S;
    return Path->AddLine(Last, P);
}

Status AddLineTo(TGPGraphicsPath* Path, float X, float Y) { return AddLineTo(Path, GPPointF(X, Y)); }
// The last point is read as floats, so the integer versions convert P and share the float one.
Status AddLineTo(TGPGraphicsPath* Path, const TGPPoint& P) { return AddLineTo(Path, MakePointFInt(P.X, P.Y)); }
Status AddLineTo(TGPGraphicsPath* Path, int32_t X, int32_t Y) { return AddLineTo(Path, MakePointFInt(X, Y)); }

// P2 and P3 are the control points and P4 is the end, from which the next segment goes on.
Status AddBezierTo(TGPGraphicsPath* Path, const TGPPointF& P2, const TGPPointF& P3, const TGPPointF& P4)
{
    TGPPointF Last;
    const Status S = Path->GetLastPoint(&Last);
    if (S != Ok)
        return S;
    return Path->AddBezier(Last, P2, P3, P4);
}

Status AddArc90(TGPGraphicsPath* Path, int32_t X, int32_t Y, int32_t Size, float StartAngle)
{
    // AddArc wants the box around the full circle: centre 50, 50 and Size 10 give 40, 40, 20, 20,
    // and StartAngle 180 runs from (40, 50) to (50, 40).
    return Path->AddArc(TGPRect{X - Size, Y - Size, 2 * Size, 2 * Size}, StartAngle, 90.0f);
}

Status AddArc90(TGPGraphicsPath* Path, float X, float Y, float Size, float StartAngle)
{
    return Path->AddArc(X - Size, Y - Size, 2 * Size, 2 * Size, StartAngle, 90.0f);
}

Status AddRoundRect(TGPGraphicsPath* Path, const TGPRectF& Rect, float RoundW, float RoundH)
{
    const TRoundRectPieces Pieces(Rect, RoundW, RoundH);
    const Status S = Pieces.Walk(
        [&](float X1, float Y1, float X2, float Y2) { return Path->AddLine(X1, Y1, X2, Y2); },
        [&](float X, float Y, float W, float H, float Start) { return Path->AddArc(X, Y, W, H, Start, 90.0f); });
    // The walk already ends at its starting point; closing makes that point a join instead of two
    // line ends. S keeps the status of the last line.
    Path->CloseFigure();
    return S;
}

Status AddRoundRect(TGPGraphicsPath* Path, const TGPRect& Rect, int32_t RoundW, int32_t RoundH)
{
    return AddRoundRect(Path, GPRectToRectF(Rect), float(RoundW), float(RoundH));
}

Status AddRoundRect(TGPGraphicsPath* Path, const TRect& Rect, int32_t RoundW, int32_t RoundH)
{
    return AddRoundRect(Path, RectToRectF(Rect), float(RoundW), float(RoundH));
}

Status Translate(TGPGraphicsPath* Path, float DX, float DY)
{
    TGPMatrix M;
    M.Translate(DX, DY);
    return Path->Transform(&M);
}

Status RotateAt(TGPGraphicsPath* Path, float Angle, const TGPPointF& Center)
{
    TGPMatrix M;
    // GDI+ puts each new step in front of the earlier ones, so the calls act from last to first:
    // move Center to the origin, turn, move back. With Center (10, 0) and 90 degrees, (20, 0)
    // becomes (10, 0), then (0, 10), then (10, 10).
    M.Translate(Center.X, Center.Y);
    M.Rotate(Angle);
    M.Translate(-Center.X, -Center.Y);
    return Path->Transform(&M);
}

Status RotateAtCenter(TGPGraphicsPath* Path, float Angle)
{
    // The centre is taken from the bounds before the turn. The bounds of a turned shape can have
    // another centre, so two turns of 30 degrees need not equal one of 60.
    TGPRectF Bounds;
    Path->GetBounds(&Bounds);
    return RotateAt(Path, Angle, GPPointF(Bounds.X + Bounds.Width / 2, Bounds.Y + Bounds.Height / 2));
}

#include "drawing/gdiplus/PathHelpers.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/gdiplus/Makers.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/TracedContours.h"
#include "platform/gdiplus/UnitedContours.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum class TBeakSide { Top, Bottom, Left, Right };

// Above this many points a band's border is traced from a raster rather than worked out exactly:
// the band of a curve of many points crosses itself at every join, and uniting so many pieces
// exactly takes seconds to minutes. Below it lie the bands of the catalogue's shapes and frames.
constexpr int32_t MaxExactContourPoints = 3000;

// Path replaced by the border of its area (nonzero winding) traced on cells of half the flatness, so
// that it lies within the flatness of the true border, ordered as Outline orders it: outer contours
// before those nested in them, filled alternately.
void OutlineTraced(TGPGraphicsPath& Path, float Flatness)
{
    QPainterPath area = Path.ToQPainterPath();
    area.setFillRule(Qt::WindingFill);
    const QList<QPolygonF> contours = NestedOrder(TracedContours(area, Flatness / 2));
    Path.Reset();
    std::vector<TGPPointF> points;
    for (const QPolygonF& c : contours) {
        points.clear();
        for (const QPointF& p : c)
            points.push_back({float(p.x()), float(p.y())});
        Path.AddPolygon(points.data(), int32_t(points.size()));
    }
}

} // namespace

Status AddBalloonOutline(TGPGraphicsPath* Path, const TGPRect& Rect, const TPoint& P, int32_t Radius, int32_t BeakWidth)
{
    if (!Path)
        return InvalidParameter;
    if (PtInGPRect(Rect, GPPoint(P.X, P.Y)))
        return AddRoundRectOutline(Path, Rect, Radius, Radius);

    const int32_t X = Rect.X, Y = Rect.Y, R = X + Rect.Width, B = Y + Rect.Height, D = 2 * Radius;
    TBeakSide Side;
    if (P.Y < Y)
        Side = TBeakSide::Top;
    else if (P.Y > B)
        Side = TBeakSide::Bottom;
    else if (P.X < X)
        Side = TBeakSide::Left;
    else
        Side = TBeakSide::Right;

    // Base of the beak along its side, kept between the corner arcs.
    const bool Horizontal = Side == TBeakSide::Top || Side == TBeakSide::Bottom;
    const int32_t Along = Horizontal ? P.X : P.Y;
    const int32_t Low = (Horizontal ? X : Y) + Radius;
    const int32_t High = (Horizontal ? R : B) - Radius;
    int32_t Start = std::max(Along - BeakWidth / 2, Low);
    int32_t End = Start + BeakWidth;
    if (End > High) {
        End = High;
        Start = End - BeakWidth;
    }
    const TGPPoint Tip = GPPoint(P.X, P.Y);

    Path->StartFigure();
    if (Side == TBeakSide::Bottom) {
        const TGPPoint Pts[4] = {{End, B}, Tip, {Start, B}, {X + Radius, B}};
        Path->AddLines(Pts, 4);
    } else {
        // The middle of the bottom edge, exactly.
        const float M = float((R - Radius) + (X + Radius)) / 2;
        Path->AddLine(TGPPointF{M, float(B)}, TGPPointF{float(X + Radius), float(B)});
    }
    Path->AddArc(TGPRect{X, B - D, D, D}, 90, 90);
    if (Side == TBeakSide::Left) {
        const TGPPoint Pts[5] = {{X, B - Radius}, {X, End}, Tip, {X, Start}, {X, Y + Radius}};
        Path->AddLines(Pts, 5);
    } else {
        Path->AddLine(TGPPoint{X, B - Radius}, TGPPoint{X, Y + Radius});
    }
    Path->AddArc(TGPRect{X, Y, D, D}, 180, 90);
    if (Side == TBeakSide::Top) {
        const TGPPoint Pts[5] = {{X + Radius, Y}, {Start, Y}, Tip, {End, Y}, {R - Radius, Y}};
        Path->AddLines(Pts, 5);
    } else {
        Path->AddLine(TGPPoint{X + Radius, Y}, TGPPoint{R - Radius, Y});
    }
    Path->AddArc(TGPRect{R - D, Y, D, D}, 270, 90);
    if (Side == TBeakSide::Right) {
        const TGPPoint Pts[5] = {{R, Y + Radius}, {R, Start}, Tip, {R, End}, {R, B - Radius}};
        Path->AddLines(Pts, 5);
    } else {
        Path->AddLine(TGPPoint{R, Y + Radius}, TGPPoint{R, B - Radius});
    }
    Path->AddArc(TGPRect{R - D, B - D, D, D}, 0, 90);
    return Path->CloseFigure();
}

Status AddRoundRectOutline(TGPGraphicsPath* Path, const TGPRect& Rect, int32_t RoundW, int32_t RoundH)
{
    // Whole numbers stay exact in single precision: the same outline as the float form.
    return AddRoundRectOutlineF(Path, TGPRectF{float(Rect.X), float(Rect.Y), float(Rect.Width), float(Rect.Height)},
                                float(RoundW), float(RoundH));
}

Status AddRoundRectOutlineF(TGPGraphicsPath* Path, const TGPRectF& Rect, float RoundW, float RoundH)
{
    if (!Path)
        return InvalidParameter;
    const float X = Rect.X, Y = Rect.Y, R = X + Rect.Width, B = Y + Rect.Height;
    const float W2 = 2 * RoundW, H2 = 2 * RoundH;
    Path->StartFigure();
    Path->Reserve(18); // four lines and four quarter arcs
    Path->AddLine((R + X) / 2, B, X + RoundW, B);
    Path->AddArc(X, B - H2, W2, H2, 90, 90);
    Path->AddLine(X, B - RoundH, X, Y + RoundH);
    Path->AddArc(X, Y, W2, H2, 180, 90);
    Path->AddLine(X + RoundW, Y, R - RoundW, Y);
    Path->AddArc(R - W2, Y, W2, H2, 270, 90);
    Path->AddLine(R, Y + RoundH, R, B - RoundH);
    Path->AddArc(R - W2, B - H2, W2, H2, 0, 90);
    return Path->CloseFigure();
}

void InnerContourPath(const TGPGraphicsPath* Path, TGPGraphicsPath* OutPath, float Width, bool Outer)
{
    if (!Path || !OutPath)
        return;
    TGPGraphicsPath Copy(*Path);
    TGPPen* Pen = SharedPen();
    Pen->SetWidth(Width);
    Copy.Widen(Pen, nullptr, 0.25f);
    if (Copy.GetPointCount() > MaxExactContourPoints)
        OutlineTraced(Copy, 0.25f);
    else
        Copy.Outline(nullptr, 0.25f);
    TGPGraphicsPathIterator It(&Copy);
    bool Closed = false;
    // Outer borders come first, the borders nested in them after.
    const int32_t First = It.NextSubpath(OutPath, &Closed);
    if (!Outer && First > 0)
        It.NextSubpath(OutPath, &Closed);
}

void OuterContourPath(const TGPGraphicsPath* Path, TGPGraphicsPath* OutPath, float Width, bool Inner)
{
    InnerContourPath(Path, OutPath, Width, !Inner);
}

void InflatePath(TGPGraphicsPath* Path, float D)
{
    if (!Path || !std::isfinite(D) || D == 0)
        return;
    TGPRectF B;
    if (Path->GetBounds(&B) != Ok)
        return;
    // A zero extent cannot be stretched (the factor would not be finite); a factor below 0 would
    // mirror the path.
    const auto Factor = [D](float Size) {
        if (!(Size > 0))
            return 1.0f;
        return std::max(0.0f, 2 * D / Size + 1);
    };
    const float SX = Factor(B.Width), SY = Factor(B.Height);
    TGPMatrix M;
    M.Scale(SX, SY);
    Path->Transform(&M);
    TGPRectF B2;
    Path->GetBounds(&B2);
    M.Reset();
    M.Translate(B.X - B2.X + (B.Width - B2.Width) / 2, B.Y - B2.Y + (B.Height - B2.Height) / 2);
    Path->Transform(&M);
}

TGPRectF PathBounds(const TGPGraphicsPath* Path)
{
    TGPRectF B{};
    if (!Path || Path->GetPointCount() == 0 || Path->GetBounds(&B) != Ok)
        return TGPRectF{};
    return B;
}

TGPRectF OutlinedPathBounds(const TGPGraphicsPath* Path)
{
    TGPRectF B;
    if (!Path)
        return B;
    TGPGraphicsPath Copy(*Path);
    Copy.Outline(nullptr, 0.25f);
    Copy.GetBounds(&B);
    return B;
}

Status DrawPathOnBitmap(TGPBitmap* Bitmap, const TGPPen* Pen, const TGPGraphicsPath* Path)
{
    if (!Bitmap)
        return InvalidParameter;
    TGPGraphics G(Bitmap);
    G.SetPageUnit(UnitPixel);
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    return G.DrawPath(Pen, Path);
}

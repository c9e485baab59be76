// TGPGraphicsPath geometry: transforming, bounds, flattening, widening, outlines, hit tests and QPainterPath conversion.
#include "platform/gdiplus/GraphicsPath.h"

#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/UnitedContours.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Projects P on the line through A and B, clamps the foot to the segment and measures from there.
// For P = (5, 3), A = (0, 0), B = (2, 0), T is 10 / 4 = 2.5, clamped to 1, so the distance is
// taken from B: about 4.24.
double SegmentDistance(const QPointF& P, const QPointF& A, const QPointF& B)
{
    const QPointF D = B - A;
    const double L2 = D.x() * D.x() + D.y() * D.y();
    // A and B coincide for a curve that returns to its start; T = 0 then gives the distance to A
    // instead of a division by zero.
    double T = L2 > 0 ? ((P.x() - A.x()) * D.x() + (P.y() - A.y()) * D.y()) / L2 : 0;
    T = std::clamp(T, 0.0, 1.0);
    const QPointF Q = A + T * D - P;
    return std::hypot(Q.x(), Q.y());
}

// Subdivides until both control points lie within Tol of the chord; the curve lies in the hull
// of its control points, so it then lies within Tol of the chord too.
void FlattenBezier(const QPointF& P0, const QPointF& P1, const QPointF& P2, const QPointF& P3, double Tol, int Depth,
                   std::vector<QPointF>& Out)
{
    // Only the end of a piece is stored, so the caller must already hold P0. The depth limit caps
    // one curve at 65536 pieces and also ends the recursion for coordinates that never pass the
    // test, such as NaN.
    if (Depth >= 16 || (SegmentDistance(P1, P0, P3) <= Tol && SegmentDistance(P2, P0, P3) <= Tol)) {
        Out.push_back(P3);
        return;
    }
    // Halves the curve at t = 1/2; M lies on it and is shared by both halves. For (0,0), (0,4),
    // (4,4), (4,0): A = (0,2), B = (2,4), C = (4,2), D = (1,3), E = (3,3), M = (2,3).
    const QPointF A = (P0 + P1) / 2, B = (P1 + P2) / 2, C = (P2 + P3) / 2;
    const QPointF D = (A + B) / 2, E = (B + C) / 2, M = (D + E) / 2;
    // First half before second, so that the points come out in drawing order.
    FlattenBezier(P0, A, D, M, Tol, Depth + 1, Out);
    FlattenBezier(M, E, C, P3, Tol, Depth + 1, Out);
}

} // namespace

QPainterPath FlattenQPainterPath(const QPainterPath& Path, double Tolerance)
{
    // Zero or a negative tolerance falls back to the default; taken literally it would drive
    // curves down to the depth limit.
    const double Tol = Tolerance > 0 ? Tolerance : FlatnessDefault;
    QPainterPath R;
    R.setFillRule(Path.fillRule());
    std::vector<QPointF> Pts;
    QPointF Cur;
    for (int I = 0, N = Path.elementCount(); I < N; ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        if (E.type == QPainterPath::MoveToElement) {
            R.moveTo(E.x, E.y);
            Cur = QPointF(E.x, E.y);
        } else if (E.type == QPainterPath::LineToElement) {
            R.lineTo(E.x, E.y);
            Cur = QPointF(E.x, E.y);
        } else if (E.type == QPainterPath::CurveToElement && I + 2 < N) {
            // Qt stores a cubic as three elements: the first control point carries the curve type,
            // the second control point and the end follow. The extra step of 2 below keeps those
            // two from being read as elements of their own.
            const QPointF C1(E.x, E.y), C2(Path.elementAt(I + 1).x, Path.elementAt(I + 1).y);
            const QPointF End(Path.elementAt(I + 2).x, Path.elementAt(I + 2).y);
            Pts.clear();
            FlattenBezier(Cur, C1, C2, End, Tol, 0, Pts);
            for (const QPointF& P : Pts)
                R.lineTo(P);
            Cur = End;
            I += 2;
        }
    }
    return R;
}

Status TGPGraphicsPath::Transform(const TGPMatrix* Matrix)
{
    if (!Matrix)
        return Ok;
    if (GetPointCount() == 0)
        return Ok;
    // A placement holds six numbers and cannot express perspective. In that case the points are
    // made while the placements still exist, and only then are the placements dropped; the other
    // order would lose the glyphs.
    const bool Affine = Matrix->ToQTransform().isAffine();
    if (!Affine)
        MakePoints();
    if (!Affine) {
        FGlyphs.clear();
    } else if (GlyphPlacements()) {
        const QTransform M = Matrix->ToQTransform();
        const double M11 = M.m11(), M12 = M.m12(), M21 = M.m21(), M22 = M.m22(), Dx = M.dx(), Dy = M.dy();
        for (TGPGlyphPlacement& G : FGlyphs) {
            // G followed by M, as QTransform multiplies them.
            const double A11 = G.M11, A12 = G.M12, A21 = G.M21, A22 = G.M22, ADx = G.DX, ADy = G.DY;
            // Works from the copies above because each new value would otherwise be read back by
            // the next line. A glyph at DX = 10 followed by a scale of 2 and a shift of 5 ends at
            // 10 * 2 + 5 = 25.
            G.M11 = A11 * M11 + A12 * M21;
            G.M12 = A11 * M12 + A12 * M22;
            G.M21 = A21 * M11 + A22 * M21;
            G.M22 = A21 * M12 + A22 * M22;
            G.DX = ADx * M11 + ADy * M21 + Dx;
            G.DY = ADx * M12 + ADy * M22 + Dy;
        }
        if (Pending())
            return Ok; // the points are made from the placements
    }
    // Reached with placements only when the points exist as well: both get the same matrix and so
    // go on describing the same outline.
    return Matrix->TransformPoints(FPoints.data(), GetPointCount());
}

// Tries the cheapest way first: glyph bounds while no points exist, then a scan of the points, and
// a QPainterPath only where a matrix or a pen is involved or the points do not begin with a start
// point.
Status TGPGraphicsPath::GetBounds(TGPRectF* Bounds, const TGPMatrix* Matrix, const TGPPen* Pen) const
{
    if (!Bounds)
        return SetStatus(InvalidParameter);
    // Glyphs held by placement, none of them turned or slanted: their own bounds, moved and scaled.
    if (!Matrix && !Pen && Pending() &&
        std::all_of(FGlyphs.begin(), FGlyphs.end(), [](const TGPGlyphPlacement& G) { return G.M12 == 0 && G.M21 == 0; })) {
        double X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
        bool First = true;
        for (const TGPGlyphPlacement& G : FGlyphs) {
            const TGPRectF& B = G.Shape->PathPoints()->Bounds;
            // A negative scale swaps the edges, hence the min and max below. With M11 = -2, DX =
            // 10 and a glyph from 1 to 4, Ax = 8 and Bx = 2, giving left 2 and right 8.
            const double Ax = G.M11 * B.X + G.DX, Bx = G.M11 * (double(B.X) + B.Width) + G.DX;
            const double Ay = G.M22 * B.Y + G.DY, By = G.M22 * (double(B.Y) + B.Height) + G.DY;
            const double L = std::min(Ax, Bx), R = std::max(Ax, Bx), T = std::min(Ay, By), D = std::max(Ay, By);
            X0 = First ? L : std::min(X0, L);
            X1 = First ? R : std::max(X1, R);
            Y0 = First ? T : std::min(Y0, T);
            Y1 = First ? D : std::max(Y1, D);
            First = false;
        }
        *Bounds = {float(X0), float(Y0), float(X1 - X0), float(Y1 - Y0)};
        return Ok;
    }
    MakePoints();
    // The plain bounds straight from the points (layout asks for them line by line).
    if (!Matrix && !Pen && !FPoints.empty() && (FTypes[0] & PathPointTypePathTypeMask) == PathPointTypeStart) {
        // The box starts at the first point rather than at zero, or a path far from the origin
        // would have bounds reaching back to it.
        double X0 = FPoints[0].X, X1 = X0, Y0 = FPoints[0].Y, Y1 = Y0;
        auto Take = [&](double X, double Y) {
            X0 = std::min(X0, X);
            X1 = std::max(X1, X);
            Y0 = std::min(Y0, Y);
            Y1 = std::max(Y1, Y);
        };
        // Where a cubic's coordinate turns inside (0, 1), as the curve's tight box needs.
        auto Extremes = [&](const TGPPointF* C) {
            for (int Axis = 0; Axis < 2; ++Axis) {
                const double P0 = Axis ? C[0].Y : C[0].X, P1 = Axis ? C[1].Y : C[1].X, P2 = Axis ? C[2].Y : C[2].X,
                             P3 = Axis ? C[3].Y : C[3].X;
                // If both control values lie between the end values, the curve cannot leave that
                // range on this axis, and the end points alone settle it.
                const double Lo = std::min(P0, P3), Hi = std::max(P0, P3);
                if (P1 >= Lo && P1 <= Hi && P2 >= Lo && P2 <= Hi)
                    continue;
                // Derivative a t^2 + b t + c.
                const double A = 3 * (-P0 + 3 * P1 - 3 * P2 + P3), B = 6 * (P0 - 2 * P1 + P2), Cc = 3 * (P1 - P0);
                double Roots[2];
                int Count = 0;
                // With no t^2 term the derivative is linear and has one root; dividing by 2 * A
                // would fail. Values 0, 4, 4, 0 give A = 0, B = -24, Cc = 12, so T = 0.5 and V =
                // 3, well short of the control value 4.
                if (std::abs(A) < 1e-12) {
                    if (std::abs(B) > 1e-12)
                        Roots[Count++] = -Cc / B;
                } else {
                    const double D = B * B - 4 * A * Cc;
                    if (D >= 0) {
                        const double Sq = std::sqrt(D);
                        Roots[Count++] = (-B + Sq) / (2 * A);
                        Roots[Count++] = (-B - Sq) / (2 * A);
                    }
                }
                for (int K = 0; K < Count; ++K) {
                    const double T = Roots[K];
                    // Turns at or beyond the ends add nothing: the end points are taken by the
                    // loop below.
                    if (T <= 0 || T >= 1)
                        continue;
                    const double U = 1 - T;
                    const double V = U * U * U * P0 + 3 * U * U * T * P1 + 3 * U * T * T * P2 + T * T * T * P3;
                    // Passing the current X0 or Y0 for the other axis leaves that axis of the box
                    // as it is.
                    if (Axis)
                        Take(X0, V);
                    else
                        Take(V, Y0);
                }
            }
        };
        const size_t N = FPoints.size();
        for (size_t I = 1; I < N;) {
            if ((FTypes[I] & PathPointTypePathTypeMask) == PathPointTypeBezier && I + 2 < N) {
                Extremes(&FPoints[I - 1]);
                // Only the end point is taken; taking the control points too would make the box
                // too large.
                Take(FPoints[I + 2].X, FPoints[I + 2].Y);
                I += 3;
            } else {
                Take(FPoints[I].X, FPoints[I].Y);
                ++I;
            }
        }
        *Bounds = {float(X0), float(Y0), float(X1 - X0), float(Y1 - Y0)};
        return Ok;
    }
    QPainterPath P = ToQPainterPath();
    const QTransform T = Matrix ? Matrix->ToQTransform() : QTransform();
    // The stroke is made in the path's own coordinates and mapped afterwards, so the matrix scales
    // the pen width along with the shape.
    if (Pen)
        P = Pen->StrokeArea(P, QTransform());
    if (!T.isIdentity())
        P = T.map(P);
    // An empty path is no error: it gives a zero rectangle and Ok.
    if (P.elementCount() == 0) {
        *Bounds = {};
        return Ok;
    }
    const QRectF R = P.boundingRect();
    *Bounds = {float(R.x()), float(R.y()), float(R.width()), float(R.height())};
    return Ok;
}

Status TGPGraphicsPath::GetBounds(TGPRect* Bounds, const TGPMatrix* Matrix, const TGPPen* Pen) const
{
    if (!Bounds)
        return SetStatus(InvalidParameter);
    TGPRectF F;
    const Status S = GetBounds(&F, Matrix, Pen);
    if (S != Ok)
        return S;
    // Both edges are rounded outwards and the size is taken from the rounded edges. Left 1.8 and
    // right 4.1 give 1 and 5, width 4; rounding the width 2.3 up to 3 would end at 4 and cut the
    // shape.
    const int32_t L = int32_t(std::floor(F.X)), T = int32_t(std::floor(F.Y));
    *Bounds = {L, T, int32_t(std::ceil(F.GetRight())) - L, int32_t(std::ceil(F.GetBottom())) - T};
    return Ok;
}

// The matrix is applied first, so Flatness is measured in the transformed coordinates. FNewFigure
// is left alone: an open figure can still be continued afterwards.
Status TGPGraphicsPath::Flatten(const TGPMatrix* Matrix, float Flatness)
{
    if (Matrix && Transform(Matrix) != Ok)
        return SetStatus(InvalidParameter);
    const double Tol = Flatness > 0 ? Flatness : FlatnessDefault;
    MakePoints();
    // The points are about to differ from those of the glyph shapes, so the placements no longer
    // describe the path. They must outlive MakePoints, which builds from them.
    FGlyphs.clear();
    std::vector<TGPPointF> Pts;
    std::vector<uint8_t> Types;
    Pts.reserve(FPoints.size());
    Types.reserve(FTypes.size());
    std::vector<QPointF> Tmp;
    for (size_t I = 0; I < FPoints.size();) {
        const uint8_t Kind = FTypes[I] & PathPointTypePathTypeMask;
        if (Kind == PathPointTypeBezier && I >= 1 && I + 2 < FPoints.size()) {
            const auto Q = [&](size_t K) { return QPointF(FPoints[K].X, FPoints[K].Y); };
            Tmp.clear();
            FlattenBezier(Q(I - 1), Q(I), Q(I + 1), Q(I + 2), Tol, 0, Tmp);
            // Close flag and marker sit on the curve's end point and must move to the last line
            // point only. A closing curve cut into four lines gives three plain line points and a
            // fourth with the flag.
            const uint8_t Flags = FTypes[I + 2] & ~PathPointTypePathTypeMask;
            for (size_t K = 0; K < Tmp.size(); ++K) {
                Pts.push_back({float(Tmp[K].x()), float(Tmp[K].y())});
                Types.push_back(uint8_t(PathPointTypeLine | (K + 1 == Tmp.size() ? Flags : 0)));
            }
            I += 3;
        } else {
            Pts.push_back(FPoints[I]);
            Types.push_back(FTypes[I]);
            ++I;
        }
    }
    FPoints = std::move(Pts);
    FTypes = std::move(Types);
    return Ok;
}

Status TGPGraphicsPath::Widen(const TGPPen* Pen, const TGPMatrix* Matrix, float Flatness)
{
    if (!Pen)
        return SetStatus(InvalidParameter);
    QPainterPath P = ToQPainterPath();
    if (Matrix)
        P = Matrix->ToQTransform().map(P);
    // Area is a path of its own, so the old figures can be dropped next. They have to be, since
    // AddQPainterPath appends.
    const QPainterPath Area = FlattenQPainterPath(Pen->StrokeArea(P, QTransform()), Flatness);
    Reset();
    AddQPainterPath(Area);
    // The stroke pieces overlap and are meant to be filled by winding.
    FFillMode = FillModeWinding;
    return Ok;
}

Status TGPGraphicsPath::Outline(const TGPMatrix* Matrix, float Flatness)
{
    QPainterPath P = ToQPainterPath();
    // Set on the local copy: the area is always taken by winding, whatever FFillMode says.
    P.setFillRule(Qt::WindingFill);
    if (Matrix)
        P = Matrix->ToQTransform().map(P);
    // Flattened after the mapping, so that Flatness holds in the resulting coordinates.
    P = FlattenQPainterPath(P, Flatness);
    // Outer contours first.
    const QList<QPolygonF> Contours = NestedOrder(UnitedContours(P));
    FGlyphs.clear();
    FPoints.clear();
    FTypes.clear();
    FNewFigure = true;
    for (const QPolygonF& C : Contours) {
        std::vector<TGPPointF> Pts;
        Pts.reserve(size_t(C.size()));
        for (const QPointF& Q : C)
            Pts.push_back({float(Q.x()), float(Q.y())});
        AppendPolygonFigure(Pts);
    }
    // Once overlaps are removed, alternate filling gives exactly the outlined area.
    FFillMode = FillModeAlternate;
    return Ok;
}

Status TGPGraphicsPath::GetPathTypes(uint8_t* Types, int32_t Count) const
{
    // GetPointCount answers from the glyphs while no points exist, so a buffer that is too small
    // is refused without making them. A larger buffer is filled only up to the point count.
    if (!Types || Count < GetPointCount())
        return SetStatus(InsufficientBuffer);
    MakePoints();
    std::copy(FTypes.begin(), FTypes.end(), Types);
    return Ok;
}

Status TGPGraphicsPath::GetPathPoints(TGPPointF* Points, int32_t Count) const
{
    if (!Points || Count < GetPointCount())
        return SetStatus(InsufficientBuffer);
    MakePoints();
    std::copy(FPoints.begin(), FPoints.end(), Points);
    return Ok;
}

Status TGPGraphicsPath::GetPathPoints(TGPPoint* Points, int32_t Count) const
{
    if (!Points || Count < GetPointCount())
        return SetStatus(InsufficientBuffer);
    MakePoints();
    // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    for (size_t I = 0; I < FPoints.size(); ++I)
        Points[I] = {int32_t(std::lround(FPoints[I].X)), int32_t(std::lround(FPoints[I].Y))};
    return Ok;
}

bool TGPGraphicsPath::IsVisible(float X, float Y, const TGPGraphics*) const
{
    // The fill mode decides overlaps: a point covered by two rectangles of the same direction is
    // inside with winding filling and outside with alternate filling.
    return ToQPainterPath().contains(QPointF(X, Y));
}

bool TGPGraphicsPath::IsVisible(const TGPPointF& Point, const TGPGraphics* Graphics) const
{
    return IsVisible(Point.X, Point.Y, Graphics);
}

bool TGPGraphicsPath::IsOutlineVisible(float X, float Y, const TGPPen* Pen, const TGPGraphics*) const
{
    if (!Pen)
        return false;
    // Tests the area the pen covers, not the interior: the middle of a large rectangle drawn with
    // a thin pen is no hit.
    return Pen->StrokeArea(ToQPainterPath(), QTransform()).contains(QPointF(X, Y));
}

bool TGPGraphicsPath::IsOutlineVisible(const TGPPointF& Point, const TGPPen* Pen, const TGPGraphics* Graphics) const
{
    return IsOutlineVisible(Point.X, Point.Y, Pen, Graphics);
}

namespace {

// The last small path converted on this thread, with the figures it was made from: a shape filled
// and then outlined is converted once. Large paths are not kept (their conversion costs little
// beside their painting).
struct TLastQtPath {
    bool Valid = false;
    FillMode Mode = FillModeAlternate;
    // Copies, not a reference to the source path: a path may change or be destroyed between two
    // calls, and comparing contents still notices.
    std::vector<TGPPointF> Points;
    std::vector<uint8_t> Types;
    QPainterPath Path;
};

// Builds the Qt path into P, which is empty: a path kept for reuse brings its memory along.
void BuildQPainterPath(QPainterPath& P, const std::vector<TGPPointF>& Points, const std::vector<uint8_t>& Types,
                       FillMode Mode)
{
    P.setFillRule(Mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const size_t N = Points.size();
    // Room for the points and a closing line per figure, so that long outlines grow only once.
    P.reserve(int(N + N / 8 + 1));
    for (size_t I = 0; I < N;) {
        const uint8_t Kind = Types[I] & PathPointTypePathTypeMask;
        const TGPPointF& Pt = Points[I];
        size_t Last = I;
        if (Kind == PathPointTypeStart) {
            P.moveTo(Pt.X, Pt.Y);
            ++I;
        } else if (Kind == PathPointTypeBezier && I + 2 < N) {
            P.cubicTo(Pt.X, Pt.Y, Points[I + 1].X, Points[I + 1].Y, Points[I + 2].X, Points[I + 2].Y);
            Last = I + 2;
            I += 3;
        } else {
            // Also takes Bézier points at the end that do not make up a full group of three; they
            // become lines instead of reading past the arrays.
            P.lineTo(Pt.X, Pt.Y);
            ++I;
        }
        if (Types[Last] & PathPointTypeCloseSubpath)
            P.closeSubpath();
    }
}

QPainterPath BuildQPainterPath(const std::vector<TGPPointF>& Points, const std::vector<uint8_t>& Types,
                              FillMode Mode)
{
    QPainterPath P;
    BuildQPainterPath(P, Points, Types, Mode);
    return P;
}

} // namespace

QPainterPath TGPGraphicsPath::ToQPainterPath() const
{
    constexpr size_t MaxKeptPoints = 4096;
    MakePoints();
    if (FPoints.size() > MaxKeptPoints)
        return BuildQPainterPath(FPoints, FTypes, FFillMode);
    // One cache per thread, so no lock is needed. The sizes are compared before the points because
    // std::equal reads as many cached points as the path has.
    thread_local TLastQtPath C;
    if (!C.Valid || C.Mode != FFillMode || C.Points.size() != FPoints.size() || C.Types != FTypes ||
        !std::equal(FPoints.begin(), FPoints.end(), C.Points.begin(),
                    [](const TGPPointF& A, const TGPPointF& B) { return A.X == B.X && A.Y == B.Y; })) {
        // Cleared rather than replaced: once the last caller let go of it, its storage is reused.
        C.Path.clear();
        BuildQPainterPath(C.Path, FPoints, FTypes, FFillMode);
        C.Points = FPoints;
        C.Types = FTypes;
        C.Mode = FFillMode;
        C.Valid = true;
    }
    // QPainterPath shares its data until written to, so the return is cheap and a caller changing
    // its copy leaves the cached one intact.
    return C.Path;
}

void TGPGraphicsPath::AddQPainterPath(const QPainterPath& Path)
{
    // The new figures go behind the existing points, so glyphs held by placement are turned into
    // points before their placements are forgotten.
    MakePoints();
    FGlyphs.clear();
    const int N = Path.elementCount();
    // Index of the current sub-path's first point, -1 while there is none; lines and curves are
    // skipped until a move sets it.
    int FigureStart = -1;
    auto EndFigure = [&]() {
        if (FigureStart < 0)
            return;
        // Qt closes a sub-path with a line back to its start: that line becomes the close flag.
        const size_t First = size_t(FigureStart);
        // Move (0,0) and lines to (4,0), (4,3), (0,3), (0,0) make five points: the last is dropped
        // and (0,3) gets the close flag. A sub-path that returns to its start by a curve keeps its
        // end point and gets no flag, since that point shapes the curve.
        if (FPoints.size() - First >= 3 && FPoints.back() == FPoints[First] &&
            (FTypes.back() & PathPointTypePathTypeMask) == PathPointTypeLine) {
            FPoints.pop_back();
            FTypes.pop_back();
            FTypes.back() |= PathPointTypeCloseSubpath;
            FNewFigure = true;
        }
        FigureStart = -1;
    };
    for (int I = 0; I < N; ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        const TGPPointF Pt{float(E.x), float(E.y)};
        if (E.type == QPainterPath::MoveToElement) {
            // Has to run before the new start point is stored, because it examines the last point
            // of the arrays.
            EndFigure();
            FNewFigure = true;
            FigureStart = int(FPoints.size());
            FPoints.push_back(Pt);
            FTypes.push_back(PathPointTypeStart);
            FNewFigure = false;
        } else if (E.type == QPainterPath::LineToElement) {
            if (FigureStart < 0)
                continue;
            FPoints.push_back(Pt);
            FTypes.push_back(PathPointTypeLine);
        } else if (E.type == QPainterPath::CurveToElement && I + 2 < N && FigureStart >= 0) {
            for (int K = 0; K < 3; ++K) {
                const QPainterPath::Element C = Path.elementAt(I + K);
                FPoints.push_back({float(C.x), float(C.y)});
                FTypes.push_back(PathPointTypeBezier);
            }
            I += 2;
        }
    }
    // No move follows the last sub-path, so it is ended here.
    EndFigure();
    // A figure of one point draws nothing: drop a trailing lone start point.
    if (!FTypes.empty() && (FTypes.back() & PathPointTypePathTypeMask) == PathPointTypeStart) {
        FPoints.pop_back();
        FTypes.pop_back();
        // The dropped point had opened a figure; without this the next open shape would be joined
        // to the figure before it.
        FNewFigure = true;
    }
}

// The fill rule of Path is not carried over: the result fills by Mode.
TGPGraphicsPath TGPGraphicsPath::FromQPainterPath(const QPainterPath& Path, FillMode Mode)
{
    TGPGraphicsPath R(Mode);
    R.AddQPainterPath(Path);
    return R;
}

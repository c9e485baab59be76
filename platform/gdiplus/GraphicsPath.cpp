#include "platform/gdiplus/GraphicsPath.h"

#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t TypeMask = PathPointTypePathTypeMask;
constexpr double Pi = 3.14159265358979323846;

TGPPointF ToF(const TGPPoint& P) { return {float(P.X), float(P.Y)}; }

std::vector<TGPPointF> ToF(const TGPPoint* Pts, int32_t Count)
{
    std::vector<TGPPointF> R;
    R.reserve(size_t(std::max(Count, 0)));
    for (int32_t I = 0; I < Count; ++I)
        R.push_back(ToF(Pts[I]));
    return R;
}

TGPRectF ToF(const TGPRect& R) { return {float(R.X), float(R.Y), float(R.Width), float(R.Height)}; }

// Arcs and pies need finite numbers and a box of positive size.
bool ArcArgsValid(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    return std::isfinite(X) && std::isfinite(Y) && std::isfinite(Width) && std::isfinite(Height)
        && std::isfinite(StartAngle) && std::isfinite(SweepAngle) && Width > 0 && Height > 0;
}

// Parameter angle of the ellipse point that lies on the ray at Angle (radians) from the centre,
// kept within a quarter turn of Angle so that sweeps stay continuous.
double EllipseParameter(double Angle, double A, double B)
{
    const double T = std::atan2(A * std::sin(Angle), B * std::cos(Angle));
    return T + 2 * Pi * std::round((Angle - T) / (2 * Pi));
}

bool ValidTypes(const uint8_t* Types, int32_t Count)
{
    if (Count == 0)
        return true;
    if ((Types[0] & TypeMask) != PathPointTypeStart)
        return false;
    for (int32_t I = 1; I < Count;) {
        const uint8_t T = Types[I] & TypeMask;
        if (T == PathPointTypeStart || T == PathPointTypeLine) {
            ++I;
        } else if (T == PathPointTypeBezier) {
            if (I + 2 >= Count || (Types[I + 1] & TypeMask) != PathPointTypeBezier
                || (Types[I + 2] & TypeMask) != PathPointTypeBezier)
                return false;
            I += 3;
        } else {
            return false;
        }
    }
    return true;
}

double SegmentDistance(const QPointF& P, const QPointF& A, const QPointF& B)
{
    const QPointF D = B - A;
    const double L2 = D.x() * D.x() + D.y() * D.y();
    double T = L2 > 0 ? ((P.x() - A.x()) * D.x() + (P.y() - A.y()) * D.y()) / L2 : 0;
    T = std::clamp(T, 0.0, 1.0);
    const QPointF Q = A + T * D - P;
    return std::hypot(Q.x(), Q.y());
}

// Subdivides until both control points lie within Tol of the chord; the curve lies in the hull
// of its control points, so it then lies within Tol of the chord too.
void FlattenBezier(const QPointF& P0, const QPointF& P1, const QPointF& P2, const QPointF& P3, double Tol,
                   int Depth, std::vector<QPointF>& Out)
{
    if (Depth >= 16 || (SegmentDistance(P1, P0, P3) <= Tol && SegmentDistance(P2, P0, P3) <= Tol)) {
        Out.push_back(P3);
        return;
    }
    const QPointF A = (P0 + P1) / 2, B = (P1 + P2) / 2, C = (P2 + P3) / 2;
    const QPointF D = (A + B) / 2, E = (B + C) / 2, M = (D + E) / 2;
    FlattenBezier(P0, A, D, M, Tol, Depth + 1, Out);
    FlattenBezier(M, E, C, P3, Tol, Depth + 1, Out);
}

double SignedArea(const QPolygonF& Poly)
{
    double A = 0;
    for (qsizetype I = 0, N = Poly.size(); I < N; ++I) {
        const QPointF& P = Poly[I];
        const QPointF& Q = Poly[(I + 1) % N];
        A += P.x() * Q.y() - Q.x() * P.y();
    }
    return A / 2;
}

} // namespace

// ---------------------------------------------------------------- free helpers

std::vector<TGPPointF> CardinalSplineBeziers(const std::vector<TGPPointF>& Pts, bool Closed, float Tension)
{
    std::vector<TGPPointF> R;
    const size_t N = Pts.size();
    if (N == 0)
        return R;
    const double K = double(Tension) / 3;
    auto At = [&](long I) -> const TGPPointF& {
        if (Closed)
            return Pts[size_t((I % long(N) + long(N)) % long(N))];
        return Pts[size_t(std::clamp(I, 0L, long(N) - 1))];
    };
    R.push_back(Pts[0]);
    const long Segments = Closed ? long(N) : long(N) - 1;
    for (long I = 0; I < Segments; ++I) {
        const TGPPointF& P0 = At(I - 1);
        const TGPPointF& P1 = At(I);
        const TGPPointF& P2 = At(I + 1);
        const TGPPointF& P3 = At(I + 2);
        R.push_back({float(P1.X + K * (P2.X - P0.X)), float(P1.Y + K * (P2.Y - P0.Y))});
        R.push_back({float(P2.X - K * (P3.X - P1.X)), float(P2.Y - K * (P3.Y - P1.Y))});
        R.push_back(P2);
    }
    return R;
}

QPainterPath FlattenQPainterPath(const QPainterPath& Path, double Tolerance)
{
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

// ---------------------------------------------------------------- TGPGraphicsPath

TGPGraphicsPath::TGPGraphicsPath(FillMode Mode)
{
    if (Mode != FillModeAlternate && Mode != FillModeWinding)
        SetStatus(InvalidParameter);
    else
        FFillMode = Mode;
}

TGPGraphicsPath::TGPGraphicsPath(const TGPPointF* Points, const uint8_t* Types, int32_t Count, FillMode Mode)
    : TGPGraphicsPath(Mode)
{
    if (Count < 0 || (Count > 0 && (!Points || !Types)) || !ValidTypes(Types, Count)) {
        SetStatus(InvalidParameter);
        return;
    }
    FPoints.assign(Points, Points + Count);
    FTypes.assign(Types, Types + Count);
    FNewFigure = Count == 0 || (FTypes.back() & PathPointTypeCloseSubpath);
}

TGPGraphicsPath::TGPGraphicsPath(const TGPPoint* Points, const uint8_t* Types, int32_t Count, FillMode Mode)
    : TGPGraphicsPath(Mode)
{
    if (Count < 0 || (Count > 0 && (!Points || !Types)) || !ValidTypes(Types, Count)) {
        SetStatus(InvalidParameter);
        return;
    }
    FPoints = ToF(Points, Count);
    FTypes.assign(Types, Types + Count);
    FNewFigure = Count == 0 || (FTypes.back() & PathPointTypeCloseSubpath);
}

TGPGraphicsPath* TGPGraphicsPath::Clone() const { return new TGPGraphicsPath(*this); }

Status TGPGraphicsPath::Reset()
{
    FPoints.clear();
    FTypes.clear();
    FFillMode = FillModeAlternate;
    FNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::SetFillMode(FillMode Mode)
{
    if (Mode != FillModeAlternate && Mode != FillModeWinding)
        return SetStatus(InvalidParameter);
    FFillMode = Mode;
    return Ok;
}

Status TGPGraphicsPath::GetPathData(TPathData* Data) const
{
    if (!Data)
        return SetStatus(InvalidParameter);
    Data->Count = GetPointCount();
    Data->Points = FPoints;
    Data->Types = FTypes;
    return Ok;
}

Status TGPGraphicsPath::StartFigure()
{
    FNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::CloseFigure()
{
    if (!FTypes.empty() && !FNewFigure)
        FTypes.back() |= PathPointTypeCloseSubpath;
    FNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::CloseAllFigures()
{
    for (size_t I = 1; I <= FTypes.size(); ++I)
        if (I == FTypes.size() || (FTypes[I] & TypeMask) == PathPointTypeStart)
            FTypes[I - 1] |= PathPointTypeCloseSubpath;
    FNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::SetMarker()
{
    if (!FTypes.empty())
        FTypes.back() |= PathPointTypePathMarker;
    return Ok;
}

Status TGPGraphicsPath::ClearMarkers()
{
    for (uint8_t& T : FTypes)
        T &= uint8_t(~PathPointTypePathMarker);
    return Ok;
}

Status TGPGraphicsPath::Reverse()
{
    const size_t N = FPoints.size();
    if (N == 0)
        return Ok;
    // A point's type describes the segment that ends at it, so in reverse order the kind moves
    // to the point before; each figure's close flag stays with its figure.
    std::vector<uint8_t> NewTypes(N);
    size_t Start = 0;
    while (Start < N) {
        size_t End = Start + 1;
        while (End < N && (FTypes[End] & TypeMask) != PathPointTypeStart)
            ++End;
        const bool Closed = FTypes[End - 1] & PathPointTypeCloseSubpath;
        // Reversed figure occupies the same slots, reversed: slot Start+J holds old End-1-J.
        for (size_t J = 0; J < End - Start; ++J) {
            const size_t Old = End - 1 - J; // old index of the point now at Start + J
            uint8_t T;
            if (J == 0)
                T = PathPointTypeStart;
            else
                T = FTypes[Old + 1] & TypeMask; // the segment Old -> Old + 1, walked backwards
            if (Old + 1 < End && (FTypes[Old + 1] & PathPointTypePathMarker))
                T |= PathPointTypePathMarker;
            if (J + 1 == End - Start && Closed)
                T |= PathPointTypeCloseSubpath;
            NewTypes[Start + J] = T;
        }
        Start = End;
    }
    std::reverse(FPoints.begin(), FPoints.end());
    // Figures were reversed in place; reversing the whole array also reverses their order.
    std::vector<uint8_t> Types(N);
    {
        // Rebuild figure by figure in the reversed whole-array order.
        std::vector<std::pair<size_t, size_t>> Figs;
        size_t S = 0;
        while (S < N) {
            size_t E = S + 1;
            while (E < N && (FTypes[E] & TypeMask) != PathPointTypeStart)
                ++E;
            Figs.emplace_back(S, E);
            S = E;
        }
        size_t Pos = 0;
        for (auto It = Figs.rbegin(); It != Figs.rend(); ++It) {
            for (size_t K = It->first; K < It->second; ++K)
                Types[Pos++] = NewTypes[K];
        }
    }
    FTypes = std::move(Types);
    return Ok;
}

Status TGPGraphicsPath::GetLastPoint(TGPPointF* LastPoint) const
{
    if (!LastPoint)
        return SetStatus(InvalidParameter);
    if (FPoints.empty())
        return SetStatus(InvalidParameter);
    *LastPoint = FPoints.back();
    return Ok;
}

bool TGPGraphicsPath::LastFigureOpen() const { return !FNewFigure && !FPoints.empty(); }

void TGPGraphicsPath::BeginOpen(const TGPPointF& P)
{
    if (!LastFigureOpen()) {
        FPoints.push_back(P);
        FTypes.push_back(PathPointTypeStart);
        FNewFigure = false;
    } else if (!(FPoints.back() == P)) {
        FPoints.push_back(P);
        FTypes.push_back(PathPointTypeLine);
    }
}

void TGPGraphicsPath::AppendOpen(const TGPPointF* Points, size_t Count, uint8_t Type)
{
    BeginOpen(Points[0]);
    FPoints.insert(FPoints.end(), Points + 1, Points + Count);
    FTypes.insert(FTypes.end(), Count - 1, Type);
}

Status TGPGraphicsPath::AddLine(const TGPPointF& Pt1, const TGPPointF& Pt2)
{
    const TGPPointF Pts[2] = {Pt1, Pt2};
    return AddLines(Pts, 2);
}

Status TGPGraphicsPath::AddLine(float X1, float Y1, float X2, float Y2)
{
    return AddLine(TGPPointF{X1, Y1}, TGPPointF{X2, Y2});
}

Status TGPGraphicsPath::AddLine(const TGPPoint& Pt1, const TGPPoint& Pt2) { return AddLine(ToF(Pt1), ToF(Pt2)); }

Status TGPGraphicsPath::AddLines(const TGPPointF* Points, int32_t Count)
{
    if (!Points || Count <= 0)
        return SetStatus(InvalidParameter);
    AppendOpen(Points, size_t(Count), PathPointTypeLine);
    return Ok;
}

Status TGPGraphicsPath::AddLines(const TGPPoint* Points, int32_t Count)
{
    if (!Points || Count <= 0)
        return SetStatus(InvalidParameter);
    const auto F = ToF(Points, Count);
    return AddLines(F.data(), Count);
}

void TGPGraphicsPath::AppendArc(double X, double Y, double W, double H, double Start, double Sweep)
{
    Sweep = std::clamp(Sweep, -360.0, 360.0);
    const double A = W / 2, B = H / 2, Cx = X + A, Cy = Y + B;
    const double S = Start * Pi / 180, E = (Start + Sweep) * Pi / 180;
    double T0 = EllipseParameter(S, std::abs(A), std::abs(B));
    double T1 = EllipseParameter(E, std::abs(A), std::abs(B));
    if (std::abs(Sweep) >= 360)
        T1 = T0 + (Sweep > 0 ? 2 * Pi : -2 * Pi);
    const int N = std::max(1, int(std::ceil(std::abs(T1 - T0) / (Pi / 2) - 1e-9)));
    const double Step = (T1 - T0) / N;
    const double K = 4.0 / 3.0 * std::tan(Step / 4);
    auto Pt = [&](double T) { return TGPPointF{float(Cx + A * std::cos(T)), float(Cy + B * std::sin(T))}; };
    BeginOpen(Pt(T0));
    for (int I = 0; I < N; ++I) {
        const double Ta = T0 + I * Step, Tb = Ta + Step;
        const double Ca = std::cos(Ta), Sa = std::sin(Ta), Cb = std::cos(Tb), Sb = std::sin(Tb);
        FPoints.push_back({float(Cx + A * (Ca - K * Sa)), float(Cy + B * (Sa + K * Ca))});
        FPoints.push_back({float(Cx + A * (Cb + K * Sb)), float(Cy + B * (Sb - K * Cb))});
        FPoints.push_back(Pt(Tb));
        FTypes.insert(FTypes.end(), 3, uint8_t(PathPointTypeBezier));
    }
}

Status TGPGraphicsPath::AddArc(const TGPRectF& Rect, float StartAngle, float SweepAngle)
{
    return AddArc(Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

Status TGPGraphicsPath::AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    if (!ArcArgsValid(X, Y, Width, Height, StartAngle, SweepAngle))
        return SetStatus(InvalidParameter);
    AppendArc(X, Y, Width, Height, StartAngle, SweepAngle);
    return Ok;
}

Status TGPGraphicsPath::AddArc(const TGPRect& Rect, float StartAngle, float SweepAngle)
{
    return AddArc(ToF(Rect), StartAngle, SweepAngle);
}

Status TGPGraphicsPath::AddBezier(const TGPPointF& Pt1, const TGPPointF& Pt2, const TGPPointF& Pt3,
                                  const TGPPointF& Pt4)
{
    const TGPPointF Pts[4] = {Pt1, Pt2, Pt3, Pt4};
    return AddBeziers(Pts, 4);
}

Status TGPGraphicsPath::AddBezier(float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4, float Y4)
{
    return AddBezier(TGPPointF{X1, Y1}, TGPPointF{X2, Y2}, TGPPointF{X3, Y3}, TGPPointF{X4, Y4});
}

Status TGPGraphicsPath::AddBezier(const TGPPoint& Pt1, const TGPPoint& Pt2, const TGPPoint& Pt3, const TGPPoint& Pt4)
{
    return AddBezier(ToF(Pt1), ToF(Pt2), ToF(Pt3), ToF(Pt4));
}

Status TGPGraphicsPath::AddBeziers(const TGPPointF* Points, int32_t Count)
{
    if (!Points || Count < 4 || (Count - 1) % 3 != 0)
        return SetStatus(InvalidParameter);
    AppendOpen(Points, size_t(Count), PathPointTypeBezier);
    return Ok;
}

Status TGPGraphicsPath::AddBeziers(const TGPPoint* Points, int32_t Count)
{
    if (!Points || Count < 4)
        return SetStatus(InvalidParameter);
    const auto F = ToF(Points, Count);
    return AddBeziers(F.data(), Count);
}

void TGPGraphicsPath::AppendCurveBeziers(const std::vector<TGPPointF>& Pts, bool Closed, float Tension,
                                         int32_t Offset, int32_t Segments)
{
    const std::vector<TGPPointF> Bz = CardinalSplineBeziers(Pts, Closed, Tension);
    // Bz holds the first point and then three points per segment.
    const size_t First = size_t(Offset) * 3;
    AppendOpen(Bz.data() + First, std::min(size_t(Segments) * 3 + 1, Bz.size() - First), PathPointTypeBezier);
}

Status TGPGraphicsPath::AddCurve(const TGPPointF* Points, int32_t Count) { return AddCurve(Points, Count, 0.5f); }

Status TGPGraphicsPath::AddCurve(const TGPPointF* Points, int32_t Count, float Tension)
{
    return AddCurve(Points, Count, 0, Count - 1, Tension);
}

Status TGPGraphicsPath::AddCurve(const TGPPointF* Points, int32_t Count, int32_t Offset, int32_t NumberOfSegments,
                                 float Tension)
{
    if (!Points || Count < 2 || Offset < 0 || NumberOfSegments < 1 || Offset + NumberOfSegments > Count - 1
        || !std::isfinite(Tension))
        return SetStatus(InvalidParameter);
    AppendCurveBeziers(std::vector<TGPPointF>(Points, Points + Count), false, Tension, Offset, NumberOfSegments);
    return Ok;
}

Status TGPGraphicsPath::AddCurve(const TGPPoint* Points, int32_t Count, float Tension)
{
    if (!Points || Count < 2)
        return SetStatus(InvalidParameter);
    const auto F = ToF(Points, Count);
    return AddCurve(F.data(), Count, Tension);
}

Status TGPGraphicsPath::AddClosedCurve(const TGPPointF* Points, int32_t Count, float Tension)
{
    if (!Points || Count < 3 || !std::isfinite(Tension))
        return SetStatus(InvalidParameter);
    FNewFigure = true;
    AppendCurveBeziers(std::vector<TGPPointF>(Points, Points + Count), true, Tension, 0, Count);
    return CloseFigure();
}

Status TGPGraphicsPath::AddClosedCurve(const TGPPoint* Points, int32_t Count, float Tension)
{
    if (!Points || Count < 3)
        return SetStatus(InvalidParameter);
    const auto F = ToF(Points, Count);
    return AddClosedCurve(F.data(), Count, Tension);
}

void TGPGraphicsPath::AppendPolygonFigure(const std::vector<TGPPointF>& Pts)
{
    FNewFigure = true;
    AppendOpen(Pts.data(), Pts.size(), PathPointTypeLine);
    CloseFigure();
}

Status TGPGraphicsPath::AddRectangle(const TGPRectF& R)
{
    if (!std::isfinite(R.X) || !std::isfinite(R.Y) || !std::isfinite(R.Width) || !std::isfinite(R.Height))
        return SetStatus(InvalidParameter);
    if (R.Width == 0 || R.Height == 0)
        return Ok; // an empty rectangle adds nothing
    AppendPolygonFigure({{R.X, R.Y}, {R.X + R.Width, R.Y}, {R.X + R.Width, R.Y + R.Height}, {R.X, R.Y + R.Height}});
    return Ok;
}

Status TGPGraphicsPath::AddRectangle(const TGPRect& Rect) { return AddRectangle(ToF(Rect)); }

Status TGPGraphicsPath::AddRectangles(const TGPRectF* Rects, int32_t Count)
{
    if (!Rects || Count <= 0)
        return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < Count; ++I)
        if (Status S = AddRectangle(Rects[I]); S != Ok)
            return S;
    return Ok;
}

Status TGPGraphicsPath::AddRectangles(const TGPRect* Rects, int32_t Count)
{
    if (!Rects || Count <= 0)
        return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < Count; ++I)
        if (Status S = AddRectangle(Rects[I]); S != Ok)
            return S;
    return Ok;
}

Status TGPGraphicsPath::AddEllipse(const TGPRectF& Rect) { return AddEllipse(Rect.X, Rect.Y, Rect.Width, Rect.Height); }

Status TGPGraphicsPath::AddEllipse(float X, float Y, float Width, float Height)
{
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Width) || !std::isfinite(Height))
        return SetStatus(InvalidParameter);
    FNewFigure = true;
    AppendArc(X, Y, Width, Height, 0, 360);
    return CloseFigure();
}

Status TGPGraphicsPath::AddEllipse(const TGPRect& Rect) { return AddEllipse(ToF(Rect)); }

Status TGPGraphicsPath::AddPie(const TGPRectF& Rect, float StartAngle, float SweepAngle)
{
    return AddPie(Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

Status TGPGraphicsPath::AddPie(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    if (!ArcArgsValid(X, Y, Width, Height, StartAngle, SweepAngle))
        return SetStatus(InvalidParameter);
    FNewFigure = true;
    BeginOpen({X + Width / 2, Y + Height / 2});
    AppendArc(X, Y, Width, Height, StartAngle, SweepAngle);
    return CloseFigure();
}

Status TGPGraphicsPath::AddPie(const TGPRect& Rect, float StartAngle, float SweepAngle)
{
    return AddPie(ToF(Rect), StartAngle, SweepAngle);
}

Status TGPGraphicsPath::AddPolygon(const TGPPointF* Points, int32_t Count)
{
    if (!Points || Count < 3)
        return SetStatus(InvalidParameter);
    AppendPolygonFigure(std::vector<TGPPointF>(Points, Points + Count));
    return Ok;
}

Status TGPGraphicsPath::AddPolygon(const TGPPoint* Points, int32_t Count)
{
    if (!Points || Count < 3)
        return SetStatus(InvalidParameter);
    AppendPolygonFigure(ToF(Points, Count));
    return Ok;
}

Status TGPGraphicsPath::AddPath(const TGPGraphicsPath* Path, bool Connect)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    if (Path->FPoints.empty())
        return Ok;
    // Path may be this path: then it is copied first.
    std::vector<TGPPointF> SelfPts;
    std::vector<uint8_t> SelfTypes;
    if (Path == this) {
        SelfPts = FPoints;
        SelfTypes = FTypes;
    }
    const std::vector<TGPPointF>& Pts = Path == this ? SelfPts : Path->FPoints;
    const std::vector<uint8_t>& Types = Path == this ? SelfTypes : Path->FTypes;
    const bool SourceEndsOpen = !Path->FNewFigure;
    size_t I = 0;
    if (Connect && LastFigureOpen()) {
        // The first figure continues the open one: its start becomes a line (or vanishes
        // when it repeats the last point).
        const bool Same = FPoints.back() == Pts[0];
        if (!Same) {
            FPoints.push_back(Pts[0]);
            FTypes.push_back(uint8_t(PathPointTypeLine | (Types[0] & ~TypeMask)));
        } else {
            FTypes.back() |= uint8_t(Types[0] & ~TypeMask);
        }
        I = 1;
    }
    FPoints.insert(FPoints.end(), Pts.begin() + long(I), Pts.end());
    FTypes.insert(FTypes.end(), Types.begin() + long(I), Types.end());
    FNewFigure = !SourceEndsOpen || (FTypes.back() & PathPointTypeCloseSubpath);
    return Ok;
}

Status TGPGraphicsPath::Transform(const TGPMatrix* Matrix)
{
    if (!Matrix)
        return Ok;
    if (FPoints.empty())
        return Ok;
    return Matrix->TransformPoints(FPoints.data(), GetPointCount());
}

Status TGPGraphicsPath::GetBounds(TGPRectF* Bounds, const TGPMatrix* Matrix, const TGPPen* Pen) const
{
    if (!Bounds)
        return SetStatus(InvalidParameter);
    // The plain bounds straight from the points (layout asks for them line by line).
    if (!Matrix && !Pen && !FPoints.empty() && (FTypes[0] & TypeMask) == PathPointTypeStart) {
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
                const double Lo = std::min(P0, P3), Hi = std::max(P0, P3);
                if (P1 >= Lo && P1 <= Hi && P2 >= Lo && P2 <= Hi)
                    continue;
                // Derivative a t^2 + b t + c.
                const double A = 3 * (-P0 + 3 * P1 - 3 * P2 + P3), B = 6 * (P0 - 2 * P1 + P2), Cc = 3 * (P1 - P0);
                double Roots[2];
                int Count = 0;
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
                    if (T <= 0 || T >= 1)
                        continue;
                    const double U = 1 - T;
                    const double V = U * U * U * P0 + 3 * U * U * T * P1 + 3 * U * T * T * P2 + T * T * T * P3;
                    if (Axis)
                        Take(X0, V);
                    else
                        Take(V, Y0);
                }
            }
        };
        const size_t N = FPoints.size();
        for (size_t I = 1; I < N;) {
            if ((FTypes[I] & TypeMask) == PathPointTypeBezier && I + 2 < N) {
                Extremes(&FPoints[I - 1]);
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
    if (Pen)
        P = Pen->StrokeArea(P, QTransform());
    if (!T.isIdentity())
        P = T.map(P);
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
    const int32_t L = int32_t(std::floor(F.X)), T = int32_t(std::floor(F.Y));
    *Bounds = {L, T, int32_t(std::ceil(F.GetRight())) - L, int32_t(std::ceil(F.GetBottom())) - T};
    return Ok;
}

Status TGPGraphicsPath::Flatten(const TGPMatrix* Matrix, float Flatness)
{
    if (Matrix && Transform(Matrix) != Ok)
        return SetStatus(InvalidParameter);
    const double Tol = Flatness > 0 ? Flatness : FlatnessDefault;
    std::vector<TGPPointF> Pts;
    std::vector<uint8_t> Types;
    Pts.reserve(FPoints.size());
    Types.reserve(FTypes.size());
    std::vector<QPointF> Tmp;
    for (size_t I = 0; I < FPoints.size();) {
        const uint8_t Kind = FTypes[I] & TypeMask;
        if (Kind == PathPointTypeBezier && I >= 1 && I + 2 < FPoints.size()) {
            const auto Q = [&](size_t K) { return QPointF(FPoints[K].X, FPoints[K].Y); };
            Tmp.clear();
            FlattenBezier(Q(I - 1), Q(I), Q(I + 1), Q(I + 2), Tol, 0, Tmp);
            const uint8_t Flags = FTypes[I + 2] & ~TypeMask;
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
    P.setFillRule(Qt::WindingFill);
    if (Matrix)
        P = Matrix->ToQTransform().map(P);
    P = FlattenQPainterPath(P, Flatness);
    const QList<QPolygonF> Contours = P.simplified().toSubpathPolygons();
    // Nesting depth of each contour decides the order: outer contours first.
    struct TContour {
        QPolygonF Poly;
        QRectF Box;
        int Depth = 0;
    };
    std::vector<TContour> Cs;
    for (const QPolygonF& C : Contours) {
        QPolygonF Poly = C;
        if (Poly.size() > 1 && Poly.first() == Poly.last())
            Poly.removeLast();
        if (Poly.size() >= 3 && std::abs(SignedArea(Poly)) > 1e-9)
            Cs.push_back({Poly, Poly.boundingRect(), 0});
    }
    for (size_t I = 0; I < Cs.size(); ++I) {
        // A point strictly inside Cs[I]'s area near its first edge stands for the contour.
        const QPointF Probe = (Cs[I].Poly[0] + Cs[I].Poly[1]) / 2;
        for (size_t J = 0; J < Cs.size(); ++J)
            if (J != I && Cs[J].Box.contains(Cs[I].Box) && Cs[J].Poly.containsPoint(Probe, Qt::OddEvenFill))
                ++Cs[I].Depth;
    }
    std::stable_sort(Cs.begin(), Cs.end(), [](const TContour& A, const TContour& B) { return A.Depth < B.Depth; });
    FPoints.clear();
    FTypes.clear();
    FNewFigure = true;
    for (const TContour& C : Cs) {
        std::vector<TGPPointF> Pts;
        Pts.reserve(size_t(C.Poly.size()));
        for (const QPointF& Q : C.Poly)
            Pts.push_back({float(Q.x()), float(Q.y())});
        AppendPolygonFigure(Pts);
    }
    // Once overlaps are removed, alternate filling gives exactly the outlined area.
    FFillMode = FillModeAlternate;
    return Ok;
}

Status TGPGraphicsPath::GetPathTypes(uint8_t* Types, int32_t Count) const
{
    if (!Types || Count < GetPointCount())
        return SetStatus(InsufficientBuffer);
    std::copy(FTypes.begin(), FTypes.end(), Types);
    return Ok;
}

Status TGPGraphicsPath::GetPathPoints(TGPPointF* Points, int32_t Count) const
{
    if (!Points || Count < GetPointCount())
        return SetStatus(InsufficientBuffer);
    std::copy(FPoints.begin(), FPoints.end(), Points);
    return Ok;
}

Status TGPGraphicsPath::GetPathPoints(TGPPoint* Points, int32_t Count) const
{
    if (!Points || Count < GetPointCount())
        return SetStatus(InsufficientBuffer);
    for (size_t I = 0; I < FPoints.size(); ++I)
        Points[I] = {int32_t(std::lround(FPoints[I].X)), int32_t(std::lround(FPoints[I].Y))};
    return Ok;
}

bool TGPGraphicsPath::IsVisible(float X, float Y, const TGPGraphics*) const
{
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
    return Pen->StrokeArea(ToQPainterPath(), QTransform()).contains(QPointF(X, Y));
}

bool TGPGraphicsPath::IsOutlineVisible(const TGPPointF& Point, const TGPPen* Pen, const TGPGraphics* Graphics) const
{
    return IsOutlineVisible(Point.X, Point.Y, Pen, Graphics);
}

QPainterPath TGPGraphicsPath::ToQPainterPath() const
{
    QPainterPath P;
    P.setFillRule(FFillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    const size_t N = FPoints.size();
    // Room for the points and a closing line per figure, so that long outlines grow only once.
    P.reserve(int(N + N / 8 + 1));
    for (size_t I = 0; I < N;) {
        const uint8_t Kind = FTypes[I] & TypeMask;
        const TGPPointF& Pt = FPoints[I];
        size_t Last = I;
        if (Kind == PathPointTypeStart) {
            P.moveTo(Pt.X, Pt.Y);
            ++I;
        } else if (Kind == PathPointTypeBezier && I + 2 < N) {
            P.cubicTo(Pt.X, Pt.Y, FPoints[I + 1].X, FPoints[I + 1].Y, FPoints[I + 2].X, FPoints[I + 2].Y);
            Last = I + 2;
            I += 3;
        } else {
            P.lineTo(Pt.X, Pt.Y);
            ++I;
        }
        if (FTypes[Last] & PathPointTypeCloseSubpath)
            P.closeSubpath();
    }
    return P;
}

void TGPGraphicsPath::AddQPainterPath(const QPainterPath& Path)
{
    const int N = Path.elementCount();
    int FigureStart = -1;
    auto EndFigure = [&]() {
        if (FigureStart < 0)
            return;
        // Qt closes a sub-path with a line back to its start: that line becomes the close flag.
        const size_t First = size_t(FigureStart);
        if (FPoints.size() - First >= 3 && FPoints.back() == FPoints[First]
            && (FTypes.back() & TypeMask) == PathPointTypeLine) {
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
    EndFigure();
    // A figure of one point draws nothing: drop a trailing lone start point.
    if (!FTypes.empty() && (FTypes.back() & TypeMask) == PathPointTypeStart) {
        FPoints.pop_back();
        FTypes.pop_back();
        FNewFigure = true;
    }
}

TGPGraphicsPath TGPGraphicsPath::FromQPainterPath(const QPainterPath& Path, FillMode Mode)
{
    TGPGraphicsPath R(Mode);
    R.AddQPainterPath(Path);
    return R;
}

// ---------------------------------------------------------------- iterator

TGPGraphicsPathIterator::TGPGraphicsPathIterator(const TGPGraphicsPath* Path)
{
    if (Path) {
        FPoints = Path->Points();
        FTypes = Path->Types();
    }
}

int32_t TGPGraphicsPathIterator::NextSubpath(int32_t* StartIndex, int32_t* EndIndex, bool* IsClosed)
{
    const int32_t N = GetCount();
    if (FSubpathPos >= N) {
        if (StartIndex)
            *StartIndex = 0;
        if (EndIndex)
            *EndIndex = 0;
        if (IsClosed)
            *IsClosed = true;
        return 0;
    }
    const int32_t Start = FSubpathPos;
    int32_t End = Start + 1;
    while (End < N && (FTypes[size_t(End)] & TypeMask) != PathPointTypeStart)
        ++End;
    FSubpathPos = End;
    FTypeStart = Start;
    FTypeEnd = End - 1;
    FTypePos = Start;
    if (StartIndex)
        *StartIndex = Start;
    if (EndIndex)
        *EndIndex = End - 1;
    if (IsClosed)
        *IsClosed = (FTypes[size_t(End - 1)] & PathPointTypeCloseSubpath) != 0;
    return End - Start;
}

int32_t TGPGraphicsPathIterator::NextSubpath(TGPGraphicsPath* Path, bool* IsClosed)
{
    int32_t S = 0, E = 0;
    const int32_t Count = NextSubpath(&S, &E, IsClosed);
    if (Path) {
        Path->Reset();
        if (Count > 0)
            CopyRange(Path, S, E);
    }
    return Count;
}

int32_t TGPGraphicsPathIterator::NextPathType(uint8_t* PathType, int32_t* StartIndex, int32_t* EndIndex)
{
    if (FTypePos >= FTypeEnd) {
        return 0;
    }
    // A run starts at the point before its first segment.
    const int32_t Start = FTypePos;
    const uint8_t Kind = FTypes[size_t(Start + 1)] & TypeMask;
    int32_t End = Start + 1;
    while (End + 1 <= FTypeEnd && (FTypes[size_t(End + 1)] & TypeMask) == Kind)
        ++End;
    FTypePos = End;
    if (PathType)
        *PathType = Kind;
    if (StartIndex)
        *StartIndex = Start;
    if (EndIndex)
        *EndIndex = End;
    return End - Start + 1;
}

int32_t TGPGraphicsPathIterator::NextMarker(int32_t* StartIndex, int32_t* EndIndex)
{
    const int32_t N = GetCount();
    if (FMarkerPos >= N)
        return 0;
    const int32_t Start = FMarkerPos;
    int32_t End = Start;
    while (End < N - 1 && !(FTypes[size_t(End)] & PathPointTypePathMarker))
        ++End;
    FMarkerPos = End + 1;
    if (StartIndex)
        *StartIndex = Start;
    if (EndIndex)
        *EndIndex = End;
    return End - Start + 1;
}

int32_t TGPGraphicsPathIterator::NextMarker(TGPGraphicsPath* Path)
{
    int32_t S = 0, E = 0;
    const int32_t Count = NextMarker(&S, &E);
    if (Path) {
        Path->Reset();
        if (Count > 0)
            CopyRange(Path, S, E);
    }
    return Count;
}

void TGPGraphicsPathIterator::CopyRange(TGPGraphicsPath* Path, int32_t Start, int32_t End) const
{
    std::vector<uint8_t> Types(FTypes.begin() + Start, FTypes.begin() + End + 1);
    Types[0] = uint8_t((Types[0] & ~TypeMask) | PathPointTypeStart);
    TGPGraphicsPath Piece(FPoints.data() + Start, Types.data(), End - Start + 1, Path->GetFillMode());
    Path->AddPath(&Piece, false);
}

int32_t TGPGraphicsPathIterator::GetSubpathCount() const
{
    int32_t C = 0;
    for (uint8_t T : FTypes)
        if ((T & TypeMask) == PathPointTypeStart)
            ++C;
    return C;
}

bool TGPGraphicsPathIterator::HasCurve() const
{
    return std::any_of(FTypes.begin(), FTypes.end(),
                       [](uint8_t T) { return (T & TypeMask) == PathPointTypeBezier; });
}

void TGPGraphicsPathIterator::Rewind()
{
    FSubpathPos = 0;
    FMarkerPos = 0;
    FTypeStart = 0;
    FTypeEnd = -1;
    FTypePos = 0;
}

int32_t TGPGraphicsPathIterator::Enumerate(TGPPointF* Points, uint8_t* Types, int32_t Count) const
{
    if (GetCount() == 0)
        return 0;
    return CopyData(Points, Types, 0, std::min(Count, GetCount()) - 1);
}

int32_t TGPGraphicsPathIterator::CopyData(TGPPointF* Points, uint8_t* Types, int32_t StartIndex, int32_t EndIndex) const
{
    if (!Points || !Types || StartIndex < 0 || EndIndex >= GetCount() || StartIndex > EndIndex)
        return 0;
    for (int32_t I = StartIndex; I <= EndIndex; ++I) {
        Points[I - StartIndex] = FPoints[size_t(I)];
        Types[I - StartIndex] = FTypes[size_t(I)];
    }
    return EndIndex - StartIndex + 1;
}

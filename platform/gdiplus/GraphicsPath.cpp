// TGPGraphicsPath: figures, markers and the shapes added to a path (lines, arcs, Béziers, curves, rectangles,
// ellipses, pies, polygons, other paths).
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr double Pi = 3.14159265358979323846;

TGPPointF FloatOf(const TGPPoint& P) { return {float(P.X), float(P.Y)}; }

std::vector<TGPPointF> FloatOf(const TGPPoint* Pts, int32_t Count)
{
    std::vector<TGPPointF> R;
    // A negative Count would turn into a huge size_t and make reserve throw; clamped to 0 it gives
    // an empty result, since the loop does not run either.
    R.reserve(size_t(std::max(Count, 0)));
    for (int32_t I = 0; I < Count; ++I)
        R.push_back(FloatOf(Pts[I]));
    return R;
}

TGPRectF FloatOf(const TGPRect& R) { return {float(R.X), float(R.Y), float(R.Width), float(R.Height)}; }

// Arcs and pies need finite numbers and a box of positive size.
bool ArcArgsValid(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    return std::isfinite(X) && std::isfinite(Y) && std::isfinite(Width) && std::isfinite(Height) &&
        std::isfinite(StartAngle) && std::isfinite(SweepAngle) && Width > 0 && Height > 0;
}

// Parameter angle of the ellipse point that lies on the ray at Angle (radians) from the centre,
// kept within a quarter turn of Angle so that sweeps stay continuous.
double EllipseParameter(double Angle, double A, double B)
{
    // For half axes 2 and 1 and a ray at 45 degrees this gives about 63.4 degrees: the point (2
    // cos, sin) is then (0.894, 0.894), which lies on the ray.
    const double T = std::atan2(A * std::sin(Angle), B * std::cos(Angle));
    // atan2 answers within half a turn of zero, so the whole turns are put back: on a circle 450
    // degrees comes out as 90, and one turn added makes 450 again.
    return T + 2 * Pi * std::round((Angle - T) / (2 * Pi));
}

// Guards the points of glyph paths made on first use (one lock for all paths: it is taken only
// while a path's points are made or such a path is copied).
std::mutex& PendingLock()
{
    // Made on the first call, which the language keeps to one thread, so the lock is ready however
    // early a path needs it.
    static std::mutex lock;
    return lock;
}

// A path must begin with a start point, and Bézier points must come in threes. Only the kind is
// compared; close and marker flags are masked off and may stand on any point.
bool ValidTypes(const uint8_t* Types, int32_t Count)
{
    if (Count == 0)
        return true;
    if ((Types[0] & PathPointTypePathTypeMask) != PathPointTypeStart)
        return false;
    for (int32_t I = 1; I < Count;) {
        const uint8_t T = Types[I] & PathPointTypePathTypeMask;
        if (T == PathPointTypeStart || T == PathPointTypeLine) {
            ++I;
        } else if (T == PathPointTypeBezier) {
            // The bound is tested first, so that the two reads after it stay inside the array:
            // with Count 3 and I 1 the triple would need index 3 and is refused.
            if (I + 2 >= Count || (Types[I + 1] & PathPointTypePathTypeMask) != PathPointTypeBezier ||
                (Types[I + 2] & PathPointTypePathTypeMask) != PathPointTypeBezier)
                return false;
            I += 3;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- free helpers

std::vector<TGPPointF> CardinalSplineBeziers(const std::vector<TGPPointF>& Pts, bool Closed, float Tension)
{
    std::vector<TGPPointF> R;
    const size_t N = Pts.size();
    if (N == 0)
        return R;
    // A Bézier control point lies a third of the tangent away from its end, and the tangent at a
    // point is Tension times the way between its two neighbours. With tension 0.5, K is 1/6: for
    // (0,0), (6,0), (12,6) the control point after (6,0) is (8,1). Tension 0 gives straight lines.
    const double K = double(Tension) / 3;
    auto At = [&](long I) -> const TGPPointF& {
        // Closed curves wrap around; N is added because the remainder of a negative number is
        // negative: with 4 points, -1 becomes 3. Open curves repeat their end points instead, so
        // the first and last segment have a neighbour too.
        if (Closed)
            return Pts[size_t((I % long(N) + long(N)) % long(N))];
        return Pts[size_t(std::clamp(I, 0L, long(N) - 1))];
    };
    R.push_back(Pts[0]);
    // The result has one point and then three per segment: 4 points give 10 when open and 13 when
    // closed, the last one being the first point again. A single open point gives only itself.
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
    // The order of the tests matters: ValidTypes reads the array and must not see a negative Count
    // or a null pointer. On failure the path stays empty and only the status tells.
    if (Count < 0 || (Count > 0 && (!Points || !Types)) || !ValidTypes(Types, Count)) {
        SetStatus(InvalidParameter);
        return;
    }
    FPoints.assign(Points, Points + Count);
    FTypes.assign(Types, Types + Count);
    // Whatever is added next continues the last figure, unless the path is empty or its last point
    // closes the figure.
    FNewFigure = Count == 0 || (FTypes.back() & PathPointTypeCloseSubpath);
}

TGPGraphicsPath::TGPGraphicsPath(const TGPPoint* Points, const uint8_t* Types, int32_t Count, FillMode Mode)
    : TGPGraphicsPath(Mode)
{
    if (Count < 0 || (Count > 0 && (!Points || !Types)) || !ValidTypes(Types, Count)) {
        SetStatus(InvalidParameter);
        return;
    }
    FPoints = FloatOf(Points, Count);
    FTypes.assign(Types, Types + Count);
    FNewFigure = Count == 0 || (FTypes.back() & PathPointTypeCloseSubpath);
}

TGPGraphicsPath::TGPGraphicsPath(const TGPGraphicsPath& Other) : TGPBase(Other) { CopyFrom(Other); }

TGPGraphicsPath& TGPGraphicsPath::operator=(const TGPGraphicsPath& Other)
{
    if (this != &Other) {
        TGPBase::operator=(Other);
        CopyFrom(Other);
    }
    return *this;
}

void TGPGraphicsPath::CopyFrom(const TGPGraphicsPath& Other)
{
    // A pending path may get its points on another thread meanwhile: copy it under the lock.
    std::unique_lock<std::mutex> Locker;
    // The lock object starts out empty, so a path whose points are already made is copied without
    // waiting for others.
    if (Other.Pending())
        Locker = std::unique_lock<std::mutex>(PendingLock());
    FPoints = Other.FPoints;
    FTypes = Other.FTypes;
    FFillMode = Other.FFillMode;
    FNewFigure = Other.FNewFigure;
    FGlyphs = Other.FGlyphs;
    FGlyphPoints = Other.FGlyphPoints;
    // Read again here and not taken from the test above: the points may have been made while this
    // thread waited for the lock. It is stored last, after everything it speaks for.
    FPending.store(Other.FPending.load(std::memory_order_relaxed), std::memory_order_release);
}

// Fills in the points of a path that so far holds only glyph placements. Const, as the path's
// meaning does not change. Every method that reads or extends FPoints or FTypes directly has to
// call this first.
void TGPGraphicsPath::MakePoints() const
{
    if (!Pending())
        return;
    const std::lock_guard<std::mutex> Locker(PendingLock());
    // Tested again under the lock: another thread may have made the points meanwhile, and clearing
    // them now would pull them from under its readers.
    if (!FPending.load(std::memory_order_relaxed))
        return;
    FPoints.clear();
    FTypes.clear();
    FPoints.reserve(FGlyphPoints);
    FTypes.reserve(FGlyphPoints);
    for (const TGPGlyphPlacement& G : FGlyphs) {
        // Not tested for null: AddGlyphsPending lets a path become pending only with shapes that
        // have points.
        const TGPGlyphPoints* Own = G.Shape->PathPoints();
        // Each point is turned and scaled by the placement, then moved: M11 = M22 = 2 with no
        // slant and an offset of (10,0) takes (3,4) to (16,8). The types are copied as they are,
        // since a placement does not change the kind of a point.
        for (const TGPPointF& P : Own->Points)
            FPoints.push_back(
                {float(G.M11 * P.X + G.M21 * P.Y + G.DX), float(G.M12 * P.X + G.M22 * P.Y + G.DY)});
        FTypes.insert(FTypes.end(), Own->Types.begin(), Own->Types.end());
    }
    // Cleared last: a thread that finds the flag down skips the lock and reads the vectors at
    // once, so they must be complete. The placements stay, and the path can still be taken as
    // glyphs.
    FPending.store(false, std::memory_order_release);
}

// The caller owns the new path.
TGPGraphicsPath* TGPGraphicsPath::Clone() const { return new TGPGraphicsPath(*this); }

Status TGPGraphicsPath::Reset()
{
    FPoints.clear();
    FTypes.clear();
    FGlyphs.clear();
    FGlyphPoints = 0;
    FPending.store(false, std::memory_order_release);
    // The fill mode goes back to alternate as well, even if the path was constructed with winding.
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
    MakePoints();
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
    // Needs no MakePoints: a pending path has FNewFigure set, so its types are not touched here.
    // For the same reason closing twice, or right after StartFigure, marks nothing.
    if (!FTypes.empty() && !FNewFigure)
        FTypes.back() |= PathPointTypeCloseSubpath;
    FNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::CloseAllFigures()
{
    MakePoints();
    // Runs one step past the end: wherever a figure starts, and at the end, the point before is
    // the last of its figure. For start, line, start, line it marks points 1 and 3.
    for (size_t I = 1; I <= FTypes.size(); ++I)
        if (I == FTypes.size() || (FTypes[I] & PathPointTypePathTypeMask) == PathPointTypeStart)
            FTypes[I - 1] |= PathPointTypeCloseSubpath;
    FNewFigure = true;
    return Ok;
}

Status TGPGraphicsPath::SetMarker()
{
    // The points come first: on a pending path there would be no type to mark, and a later
    // MakePoints would write over the flag.
    MakePoints();
    if (!FTypes.empty())
        FTypes.back() |= PathPointTypePathMarker;
    return Ok;
}

Status TGPGraphicsPath::ClearMarkers()
{
    MakePoints();
    for (uint8_t& T : FTypes)
        T &= uint8_t(~PathPointTypePathMarker);
    return Ok;
}

Status TGPGraphicsPath::Reverse()
{
    MakePoints();
    const size_t N = FPoints.size();
    if (N == 0)
        return Ok;
    // The placements describe the points in their old order. The count of points stays the same,
    // so GlyphPlacements could not notice; they have to go here, and only after MakePoints has
    // used them.
    FGlyphs.clear();
    // A point's type describes the segment that ends at it, so in reverse order the kind moves
    // to the point before; each figure's close flag stays with its figure.
    std::vector<uint8_t> NewTypes(N);
    size_t Start = 0;
    while (Start < N) {
        size_t End = Start + 1;
        while (End < N && (FTypes[End] & PathPointTypePathTypeMask) != PathPointTypeStart)
            ++End;
        const bool Closed = FTypes[End - 1] & PathPointTypeCloseSubpath;
        // Reversed figure occupies the same slots, reversed: slot Start+J holds old End-1-J.
        for (size_t J = 0; J < End - Start; ++J) {
            // For a figure of start, line and one Bézier triple, the old points come in the order
            // 4, 3, 2, 1, 0 and get start, Bézier, Bézier, Bézier, line: the curve now comes first
            // and the line last.
            const size_t Old = End - 1 - J; // old index of the point now at Start + J
            uint8_t T;
            if (J == 0)
                T = PathPointTypeStart;
            else
                T = FTypes[Old + 1] & PathPointTypePathTypeMask; // the segment Old -> Old + 1, walked backwards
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
        // The figures are found in the old FTypes, which must therefore stay untouched until the
        // end. With figures of 3 and 2 points the new types are taken from slots 3 and 4 first,
        // then from 0 to 2, to match the points reversed above.
        size_t S = 0;
        while (S < N) {
            size_t E = S + 1;
            while (E < N && (FTypes[E] & PathPointTypePathTypeMask) != PathPointTypeStart)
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
    MakePoints();
    // An empty path has no last point: that is an error, and the caller's variable is left as it
    // was.
    if (FPoints.empty())
        return SetStatus(InvalidParameter);
    *LastPoint = FPoints.back();
    return Ok;
}

// False for a pending path too, because its glyphs are closed figures and FNewFigure is set with
// them.
bool TGPGraphicsPath::LastFigureOpen() const { return !FNewFigure && !FPoints.empty(); }

void TGPGraphicsPath::Reserve(size_t Count)
{
    FPoints.reserve(FPoints.size() + Count);
    FTypes.reserve(FTypes.size() + Count);
}

void TGPGraphicsPath::BeginOpen(const TGPPointF& P)
{
    // Points added to a pending path would be lost, as MakePoints clears the vectors before it
    // fills them.
    MakePoints();
    // Three cases: with no open figure the point starts one; an open figure gets a line to the
    // point; and if the figure already ends there nothing is added, so shapes that meet do not
    // leave a line of no length.
    if (!LastFigureOpen()) {
        FPoints.push_back(P);
        FTypes.push_back(PathPointTypeStart);
        FNewFigure = false;
    } else if (!(FPoints.back() == P)) {
        FPoints.push_back(P);
        FTypes.push_back(PathPointTypeLine);
    }
}

// Count must be at least 1, and Points must not lie inside FPoints, which may move in memory when
// it grows. The first point goes through BeginOpen and gets its own type; only the others get
// Type. Four Bézier points thus give a start (or a line, or nothing) and three Bézier points.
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

Status TGPGraphicsPath::AddLine(const TGPPoint& Pt1, const TGPPoint& Pt2) { return AddLine(FloatOf(Pt1), FloatOf(Pt2)); }

Status TGPGraphicsPath::AddLines(const TGPPointF* Points, int32_t Count)
{
    // A single point is allowed: it starts a figure or adds one line to the open one.
    if (!Points || Count <= 0)
        return SetStatus(InvalidParameter);
    AppendOpen(Points, size_t(Count), PathPointTypeLine);
    return Ok;
}

Status TGPGraphicsPath::AddLines(const TGPPoint* Points, int32_t Count)
{
    if (!Points || Count <= 0)
        return SetStatus(InvalidParameter);
    const auto F = FloatOf(Points, Count);
    return AddLines(F.data(), Count);
}

void TGPGraphicsPath::AppendArc(double X, double Y, double W, double H, double Start, double Sweep)
{
    // More than a full turn is cut to one: 450 becomes 360. The quarter branch below therefore has
    // at most four pieces.
    Sweep = std::clamp(Sweep, -360.0, 360.0);
    const double A = W / 2, B = H / 2, Cx = X + A, Cy = Y + B;
    // Whole quarters from an axis (ellipses, rounded corners): the same curves from exact unit
    // points, without trigonometry.
    if (const double Q0 = Start / 90, QN = Sweep / 90;
        Q0 == std::floor(Q0) && std::abs(Q0) < 1e6 && QN == std::floor(QN) && QN != 0) {
        // Distance of the control points for a quarter of the unit circle, about 0.5523.
        static const double Kq = 4.0 / 3.0 * std::tan(Pi / 8);
        static constexpr int Cos[4] = {1, 0, -1, 0}, Sin[4] = {0, 1, 0, -1};
        const int Dir = QN > 0 ? 1 : -1, N = int(std::abs(QN));
        // The sign turns the control points round for a sweep against the usual direction.
        const double K = Kq * Dir;
        // The remainder keeps the sign of the start angle: -90 degrees gives -1 and, with 4 added,
        // quarter 3, the point at the smallest y of the box.
        int Q = int(std::fmod(Q0, 4.0));
        if (Q < 0)
            Q += 4;
        BeginOpen({float(Cx + A * Cos[Q]), float(Cy + B * Sin[Q])});
        for (int I = 0; I < N; ++I) {
            // The 4 keeps the sum from going negative: from quarter 0 backwards it is 3.
            const int Qb = (Q + 4 + Dir) % 4;
            const double Ca = Cos[Q], Sa = Sin[Q], Cb = Cos[Qb], Sb = Sin[Qb];
            // For a box of 2 by 2 at the origin, the first quarter runs from (2,1) over (2, 1.552)
            // and (1.552, 2) to (1,2). The vectors can be extended directly, as BeginOpen has made
            // any pending points.
            FPoints.push_back({float(Cx + A * (Ca - K * Sa)), float(Cy + B * (Sa + K * Ca))});
            FPoints.push_back({float(Cx + A * (Cb + K * Sb)), float(Cy + B * (Sb - K * Cb))});
            FPoints.push_back({float(Cx + A * Cb), float(Cy + B * Sb)});
            FTypes.insert(FTypes.end(), 3, uint8_t(PathPointTypeBezier));
            // After four quarters Q is back at its first value, so a full ellipse ends exactly on
            // its start point.
            Q = Qb;
        }
        return;
    }
    const double S = Start * Pi / 180, E = (Start + Sweep) * Pi / 180;
    // The angles are measured as seen from the centre, while the curve runs by the ellipse's
    // parameter; both ends are converted, and on a circle the two agree.
    double T0 = EllipseParameter(S, std::abs(A), std::abs(B));
    double T1 = EllipseParameter(E, std::abs(A), std::abs(B));
    // A full turn is set from T0 directly, so that rounding in the second conversion cannot leave
    // it a little short or long.
    if (std::abs(Sweep) >= 360)
        T1 = T0 + (Sweep > 0 ? 2 * Pi : -2 * Pi);
    // Pieces of at most a quarter turn, where one Bézier follows the ellipse closely: 100 degrees
    // on a circle makes two pieces of 50. The small amount taken off keeps rounding from splitting
    // an exact quarter, and a sweep of 0 still makes one piece.
    const int N = std::max(1, int(std::ceil(std::abs(T1 - T0) / (Pi / 2) - 1e-9)));
    const double Step = (T1 - T0) / N;
    // Step carries the sign of the sweep, and so does K; for a quarter this is the 0.5523 of the
    // branch above.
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
    // If a figure is open, a straight line first joins its last point to the start of the arc.
    AppendArc(X, Y, Width, Height, StartAngle, SweepAngle);
    return Ok;
}

Status TGPGraphicsPath::AddArc(const TGPRect& Rect, float StartAngle, float SweepAngle)
{
    return AddArc(FloatOf(Rect), StartAngle, SweepAngle);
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
    return AddBezier(FloatOf(Pt1), FloatOf(Pt2), FloatOf(Pt3), FloatOf(Pt4));
}

Status TGPGraphicsPath::AddBeziers(const TGPPointF* Points, int32_t Count)
{
    // One first point and three for each curve: 4, 7, 10 and so on.
    if (!Points || Count < 4 || (Count - 1) % 3 != 0)
        return SetStatus(InvalidParameter);
    AppendOpen(Points, size_t(Count), PathPointTypeBezier);
    return Ok;
}

Status TGPGraphicsPath::AddBeziers(const TGPPoint* Points, int32_t Count)
{
    if (!Points || Count < 4)
        return SetStatus(InvalidParameter);
    const auto F = FloatOf(Points, Count);
    return AddBeziers(F.data(), Count);
}

void TGPGraphicsPath::AppendCurveBeziers(const std::vector<TGPPointF>& Pts, bool Closed, float Tension, int32_t Offset,
                                         int32_t Segments)
{
    // The spline runs through all points before a part is cut out, so the curve at the ends of the
    // part still bends towards the neighbours outside it.
    const std::vector<TGPPointF> Bz = CardinalSplineBeziers(Pts, Closed, Tension);
    // Bz holds the first point and then three points per segment.
    const size_t First = size_t(Offset) * 3;
    // Offset 1 with 2 segments starts at index 3 and takes 7 points, 3 to 9: the end of segment 0
    // is also the first point of segment 1.
    AppendOpen(Bz.data() + First, std::min(size_t(Segments) * 3 + 1, Bz.size() - First), PathPointTypeBezier);
}

Status TGPGraphicsPath::AddCurve(const TGPPointF* Points, int32_t Count) { return AddCurve(Points, Count, 0.5f); }

Status TGPGraphicsPath::AddCurve(const TGPPointF* Points, int32_t Count, float Tension)
{
    // A Count below 2 leaves fewer than one segment and is refused by the overload called here.
    return AddCurve(Points, Count, 0, Count - 1, Tension);
}

Status TGPGraphicsPath::AddCurve(const TGPPointF* Points, int32_t Count, int32_t Offset, int32_t NumberOfSegments,
                                 float Tension)
{
    // An open curve has one segment less than points: of 5 points with Offset 2, at most 2
    // segments remain.
    if (!Points || Count < 2 || Offset < 0 || NumberOfSegments < 1 || Offset + NumberOfSegments > Count - 1 ||
        !std::isfinite(Tension))
        return SetStatus(InvalidParameter);
    AppendCurveBeziers(std::vector<TGPPointF>(Points, Points + Count), false, Tension, Offset, NumberOfSegments);
    return Ok;
}

Status TGPGraphicsPath::AddCurve(const TGPPoint* Points, int32_t Count, float Tension)
{
    if (!Points || Count < 2)
        return SetStatus(InvalidParameter);
    const auto F = FloatOf(Points, Count);
    return AddCurve(F.data(), Count, Tension);
}

Status TGPGraphicsPath::AddClosedCurve(const TGPPointF* Points, int32_t Count, float Tension)
{
    if (!Points || Count < 3 || !std::isfinite(Tension))
        return SetStatus(InvalidParameter);
    FNewFigure = true;
    // As many segments as points, since the last one leads back to the first point. CloseFigure
    // then marks that point as the end of the figure.
    AppendCurveBeziers(std::vector<TGPPointF>(Points, Points + Count), true, Tension, 0, Count);
    return CloseFigure();
}

Status TGPGraphicsPath::AddClosedCurve(const TGPPoint* Points, int32_t Count, float Tension)
{
    if (!Points || Count < 3)
        return SetStatus(InvalidParameter);
    const auto F = FloatOf(Points, Count);
    return AddClosedCurve(F.data(), Count, Tension);
}

// The last edge is not stored as a line: the close flag on the last point stands for it. A
// rectangle is thus four points: start, line, line, and line with the flag.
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
    // Sizes below zero are kept. With just one of them negative the corners run the other way
    // round, which counts when the path is filled by winding.
    AppendPolygonFigure({{R.X, R.Y}, {R.X + R.Width, R.Y}, {R.X + R.Width, R.Y + R.Height}, {R.X, R.Y + R.Height}});
    return Ok;
}

Status TGPGraphicsPath::AddRectangle(const TGPRect& Rect) { return AddRectangle(FloatOf(Rect)); }

Status TGPGraphicsPath::AddRectangles(const TGPRectF* Rects, int32_t Count)
{
    if (!Rects || Count <= 0)
        return SetStatus(InvalidParameter);
    // Stops at the first rectangle that fails; those before it stay in the path, and AddRectangle
    // has already recorded the status.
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
    // Only finite numbers are asked for, not a positive size as with arcs and pies: a width of 0
    // gives a flat figure.
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Width) || !std::isfinite(Height))
        return SetStatus(InvalidParameter);
    FNewFigure = true;
    // 0 to 360 degrees takes the quarter branch of AppendArc: a start point and four curves, 13
    // points in all.
    AppendArc(X, Y, Width, Height, 0, 360);
    return CloseFigure();
}

Status TGPGraphicsPath::AddEllipse(const TGPRect& Rect) { return AddEllipse(FloatOf(Rect)); }

Status TGPGraphicsPath::AddPie(const TGPRectF& Rect, float StartAngle, float SweepAngle)
{
    return AddPie(Rect.X, Rect.Y, Rect.Width, Rect.Height, StartAngle, SweepAngle);
}

Status TGPGraphicsPath::AddPie(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    if (!ArcArgsValid(X, Y, Width, Height, StartAngle, SweepAngle))
        return SetStatus(InvalidParameter);
    FNewFigure = true;
    // The centre starts the figure, AppendArc joins it to the start of the arc with a line, and
    // closing draws the other radius back.
    BeginOpen({X + Width / 2, Y + Height / 2});
    AppendArc(X, Y, Width, Height, StartAngle, SweepAngle);
    return CloseFigure();
}

Status TGPGraphicsPath::AddPie(const TGPRect& Rect, float StartAngle, float SweepAngle)
{
    return AddPie(FloatOf(Rect), StartAngle, SweepAngle);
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
    AppendPolygonFigure(FloatOf(Points, Count));
    return Ok;
}

// Adds the glyphs of Path as placements only and leaves their points to MakePoints. False means
// that nothing was changed and the caller has to add the points itself, so all tests come before
// the first change.
bool TGPGraphicsPath::AddGlyphsPending(const TGPGraphicsPath* Path)
{
    // This path has to be empty or pending itself: points that are already there would be cleared
    // by MakePoints. A path added to itself would insert its vector into itself.
    if (Path == this || (!Pending() && !FPoints.empty()))
        return false;
    const std::vector<TGPGlyphPlacement>* Glyphs = Path->GlyphPlacements();
    if (!Glyphs)
        return false;
    size_t Points = 0;
    for (const TGPGlyphPlacement& G : *Glyphs) {
        const TGPGlyphPoints* Own = G.Shape->PathPoints();
        // Only glyphs of closed figures: an open one would join what comes after it.
        if (!Own || Own->Types.empty() || !(Own->Types.back() & PathPointTypeCloseSubpath))
            return false;
        Points += Own->Points.size();
    }
    if (!Pending()) {
        FGlyphs.clear();
        // Text is set a glyph at a time: room for a word from the start.
        FGlyphs.reserve(std::max<size_t>(Glyphs->size(), 8));
    }
    if (Glyphs->size() == 1)
        FGlyphs.push_back(Glyphs->front());
    else
        FGlyphs.insert(FGlyphs.end(), Glyphs->begin(), Glyphs->end());
    // The total of all glyphs, such as 20 + 12 + 30 = 62 for three letters. MakePoints reserves by
    // it, and GlyphPlacements compares it with the points once they are made.
    FGlyphPoints = (Pending() ? FGlyphPoints : 0) + Points;
    // The glyphs are closed figures, so the next shape starts its own; CloseFigure and
    // LastFigureOpen rely on this while the path is pending.
    FNewFigure = true;
    FPending.store(true, std::memory_order_release);
    return true;
}

Status TGPGraphicsPath::AddPath(const TGPGraphicsPath* Path, bool Connect)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    if (Path->GetPointCount() == 0)
        return Ok;
    // Connect can be left out here: a path that is empty or pending has no open figure to join.
    if (AddGlyphsPending(Path))
        return Ok;
    MakePoints();
    Path->MakePoints();
    // Path may be this path: then it is copied first.
    std::vector<TGPPointF> SelfPts;
    std::vector<uint8_t> SelfTypes;
    // Inserting a vector's own range into itself is not allowed, as growing may move the elements
    // being read.
    if (Path == this) {
        SelfPts = FPoints;
        SelfTypes = FTypes;
    }
    const std::vector<TGPPointF>& Pts = Path == this ? SelfPts : Path->FPoints;
    const std::vector<uint8_t>& Types = Path == this ? SelfTypes : Path->FTypes;
    const bool SourceEndsOpen = !Path->FNewFigure;
    // Glyphs added to glyphs (or to nothing) stay glyphs, unless a figure is joined.
    if (const std::vector<TGPGlyphPlacement>* Glyphs = Path->GlyphPlacements();
        Glyphs && (FPoints.empty() || GlyphPlacements()) && !(Connect && LastFigureOpen())) {
        if (Path == this) {
            const std::vector<TGPGlyphPlacement> Again = FGlyphs;
            FGlyphs.insert(FGlyphs.end(), Again.begin(), Again.end());
        } else {
            if (FPoints.empty())
                FGlyphs.clear();
            FGlyphs.insert(FGlyphs.end(), Glyphs->begin(), Glyphs->end());
        }
        // FPoints has not grown yet, so this is the count after the inserts below: 40 points here
        // and 25 in Path give 65. Otherwise GlyphPlacements would drop the glyphs.
        FGlyphPoints = FPoints.size() + Pts.size();
    } else {
        // The placements would no longer cover all the points of the path.
        FGlyphs.clear();
    }
    size_t I = 0;
    if (Connect && LastFigureOpen()) {
        // The first figure continues the open one: its start becomes a line (or vanishes
        // when it repeats the last point).
        const bool Same = FPoints.back() == Pts[0];
        if (!Same) {
            FPoints.push_back(Pts[0]);
            // Only the kind changes from start to line; the flags of the point, such as a marker,
            // are kept.
            FTypes.push_back(uint8_t(PathPointTypeLine | (Types[0] & ~PathPointTypePathTypeMask)));
        } else {
            FTypes.back() |= uint8_t(Types[0] & ~PathPointTypePathTypeMask);
        }
        // The first point of Path is dealt with above and must not be added a second time.
        I = 1;
    }
    FPoints.insert(FPoints.end(), Pts.begin() + long(I), Pts.end());
    FTypes.insert(FTypes.end(), Types.begin() + long(I), Types.end());
    // The next shape goes on with the last figure only if it would have done so in Path.
    // StartFigure called on Path after its last point therefore counts here as well.
    FNewFigure = !SourceEndsOpen || (FTypes.back() & PathPointTypeCloseSubpath);
    return Ok;
}

Status TGPGraphicsPath::AddPathMoved(const TGPGraphicsPath* Path, float Dx, float Dy)
{
    const size_t PointsBefore = size_t(GetPointCount());
    // If the placements do not count at this point, AddPath drops them before it adds any, so the
    // new ones begin at 0.
    const size_t GlyphsBefore = GlyphPlacements() ? FGlyphs.size() : 0;
    const Status S = AddPath(Path, false);
    if (S != Ok)
        return S;
    // A pending path has no points yet: they are made from the moved placements.
    if (!Pending())
        for (size_t I = PointsBefore; I < FPoints.size(); ++I) {
            FPoints[I].X += Dx;
            FPoints[I].Y += Dy;
        }
    // Once the points are made, points and placements move by the same amount, so that the path
    // drawn as text and as outlines stays in one place.
    if (GlyphPlacements())
        for (size_t I = GlyphsBefore; I < FGlyphs.size(); ++I) {
            FGlyphs[I].DX += Dx;
            FGlyphs[I].DY += Dy;
        }
    return Ok;
}

const std::vector<TGPGlyphPlacement>* TGPGraphicsPath::GlyphPlacements() const
{
    // The methods that add lines and curves do not touch FGlyphs; a differing count shows that the
    // glyphs are no longer the whole path: a glyph of 30 points and a line of 2 make 32, and the
    // answer is null. A pending path has no points to compare. Code that changes points but not
    // their number must clear or adapt FGlyphs itself, as Reverse does.
    return !FGlyphs.empty() && (Pending() || FGlyphPoints == FPoints.size()) ? &FGlyphs : nullptr;
}

bool TGPGraphicsPath::MarkersStartFigures() const
{
    // The beginning counts as following a marker, so the first point has to be a start. An empty
    // path gives true.
    bool AfterMarker = true;
    const auto Check = [&AfterMarker](const std::vector<uint8_t>& Types) {
        for (const uint8_t T : Types) {
            // Start, line with marker, start passes; start, line with marker, line fails, because
            // the marker then cuts a figure in two.
            if (AfterMarker && (T & PathPointTypePathTypeMask) != PathPointTypeStart)
                return false;
            AfterMarker = (T & PathPointTypePathMarker) != 0;
        }
        return true;
    };
    // Answered from the shapes without making the points. AfterMarker carries over from one glyph
    // to the next, as a marker at the end of one concerns the first point of the following one.
    if (Pending()) {
        // The placements of a pending path never change; only its points are made meanwhile. Each
        // shape has walked its own points once.
        for (const TGPGlyphPlacement& G : FGlyphs)
            if (!G.Shape->MarkersStartFigures(AfterMarker, AfterMarker))
                return false;
        return true;
    }
    return Check(FTypes);
}

void TGPGraphicsPath::SetGlyphShape(std::shared_ptr<const TGPGlyphShape> Shape)
{
    // A pending path has its points only in the placements, so they are made before those are
    // cleared.
    MakePoints();
    FGlyphs.clear();
    if (!Shape || FPoints.empty())
        return;
    FGlyphs.push_back(TGPGlyphPlacement{std::move(Shape)});
    // The one shape now stands for all points of the path, and the count ties it to them: any
    // point added later ends that. Whether Shape really has these points is not checked here.
    FGlyphPoints = FPoints.size();
}

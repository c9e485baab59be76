#include "platform/gdiplus/Pen.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"

#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Dashes a stroke may have before it is drawn solid: bounds the work for absurd patterns.
constexpr double MaxDashes = 200000;
// The most pairs of overlapping pieces a group of a dashed line may have to be united exactly: the
// path clipper's time grows with the crossings, far more than in proportion.
constexpr size_t MaxUnitedPairs = 4096;

double Len(const QPointF& P) { return std::hypot(P.x(), P.y()); }

double Scale(const QTransform& T)
{
    const double D = std::abs(T.determinant());
    return D > 0 && std::isfinite(D) ? std::sqrt(D) : 1.0;
}

Qt::PenJoinStyle QtJoin(LineJoin J)
{
    switch (J) {
    case LineJoinBevel: return Qt::BevelJoin;
    case LineJoinRound: return Qt::RoundJoin;
    case LineJoinMiterClipped: return Qt::SvgMiterJoin; // beyond the limit: bevelled
    default: return Qt::MiterJoin;                      // beyond the limit: cut off
    }
}

bool SimpleCap(LineCap C) { return C == LineCapFlat || C == LineCapSquare || C == LineCapRound; }

Qt::PenCapStyle QtCap(LineCap C)
{
    return C == LineCapSquare ? Qt::SquareCap : C == LineCapRound ? Qt::RoundCap : Qt::FlatCap;
}

// Twice the signed area of a closed polygon: positive counter-clockwise (y down: clockwise on screen).
double SignedArea(const QPolygonF& Poly)
{
    double A = 0;
    for (qsizetype I = 0, N = Poly.size(); I < N; ++I)
        A += Poly[I].x() * Poly[(I + 1) % N].y() - Poly[(I + 1) % N].x() * Poly[I].y();
    return A;
}

void AddOriented(QPainterPath& Out, QPolygonF Poly)
{
    const double A = SignedArea(Poly);
    if (A < 0)
        std::reverse(Poly.begin(), Poly.end());
    if (A != 0)
        Out.addPolygon(Poly), Out.closeSubpath();
}

// Appends the figures of From to To. QPainterPath::addPath costs microseconds a call however little
// it adds, which tells on a line of thousands of dashes; figures of straight lines go in as polygons,
// curves element by element.
void AppendFigures(QPainterPath& To, const QPainterPath& From)
{
    thread_local QPolygonF Poly;
    const int N = From.elementCount();
    for (int First = 0; First < N;) {
        int End = First + 1;
        bool Straight = true;
        while (End < N && From.elementAt(End).type != QPainterPath::MoveToElement) {
            Straight = Straight && From.elementAt(End).type == QPainterPath::LineToElement;
            ++End;
        }
        if (Straight) {
            Poly.clear();
            for (int I = First; I < End; ++I)
                Poly.append(QPointF(From.elementAt(I).x, From.elementAt(I).y));
            To.addPolygon(Poly);
        } else {
            for (int I = First; I < End; ++I) {
                const QPainterPath::Element& E = From.elementAt(I);
                if (E.type == QPainterPath::MoveToElement) {
                    To.moveTo(E.x, E.y);
                } else if (E.type == QPainterPath::CurveToElement && I + 2 < End) {
                    const QPainterPath::Element &C2 = From.elementAt(I + 1), &Last = From.elementAt(I + 2);
                    To.cubicTo(E.x, E.y, C2.x, C2.y, Last.x, Last.y);
                    I += 2;
                } else {
                    To.lineTo(E.x, E.y);
                }
            }
        }
        First = End;
    }
}

// Sense of turn of the first figure of a path: positive counter-clockwise (y down: clockwise on screen).
double Turn(const QPainterPath& Path)
{
    const QList<QPolygonF> Polys = Path.toSubpathPolygons();
    if (Polys.isEmpty())
        return 0;
    return SignedArea(Polys.first());
}

// The stroker winds every outline one way, whatever the line's direction.
double StrokeTurn()
{
    static const double T = [] {
        QPainterPath Line;
        Line.moveTo(0, 0);
        Line.lineTo(10, 0);
        QPainterPathStroker St;
        St.setWidth(2);
        St.setCapStyle(Qt::FlatCap);
        return Turn(St.createStroke(Line));
    }();
    return T;
}

// Adds a one-figure cap wound like the stroker's outlines, so under the winding rule it adds to the
// body as a union would, without cutting every dash against every crossing.
void AddWound(QPainterPath& Body, const QPainterPath& Cap)
{
    if (!Cap.isEmpty())
        Body.addPath(StrokeTurn() * Turn(Cap) < 0 ? Cap.toReversed() : Cap);
}

// Adds the outcome of a union (whose holes may run either way) wound like the stroker's outlines:
// outer borders one way, the holes in them the other, so that it adds to the body as a union would.
void AddUnited(QPainterPath& Body, const QPainterPath& United)
{
    const QList<QPolygonF> Polys = United.toSubpathPolygons();
    for (qsizetype I = 0; I < Polys.size(); ++I) {
        const QPolygonF& Poly = Polys[I];
        if (Poly.size() < 3)
            continue;
        int Depth = 0;
        for (qsizetype J = 0; J < Polys.size(); ++J)
            if (J != I && Polys[J].containsPoint(Poly.first(), Qt::OddEvenFill))
                ++Depth;
        const bool Outer = Depth % 2 == 0;
        if ((StrokeTurn() * SignedArea(Poly) > 0) == Outer) {
            Body.addPolygon(Poly);
        } else {
            QPolygonF R(Poly.rbegin(), Poly.rend());
            Body.addPolygon(R);
        }
        Body.closeSubpath();
    }
}

// Adds Shape united with Caps (Caps may be empty: Shape's own figures united), wound as AddUnited
// winds it. The path clipper can lose most of a dash whose outline runs nearly straight through many
// points; a union smaller than a quarter of the largest figure it was made of has lost part of them,
// and the figures are added as they are instead, each wound the one way.
void AddUnitedChecked(QPainterPath& Body, const QPainterPath& Shape, const QPainterPath& Caps)
{
    QPainterPath United;
    AddUnited(United, Caps.isEmpty() ? Shape.simplified() : Shape.united(Caps));
    double Largest = 0;
    for (const QPainterPath* Part : {&Shape, &Caps})
        for (const QPolygonF& Poly : Part->toSubpathPolygons())
            Largest = std::max(Largest, std::abs(SignedArea(Poly)));
    double Area = 0;
    for (const QPolygonF& Poly : United.toSubpathPolygons())
        Area += SignedArea(Poly);
    if (std::abs(Area) * 4 >= Largest) {
        AppendFigures(Body, United);
        return;
    }
    AppendFigures(Body, Shape);
    for (const QPolygonF& Poly : Caps.toSubpathPolygons()) {
        QPainterPath Cap;
        Cap.addPolygon(Poly);
        Cap.closeSubpath();
        AddWound(Body, Cap);
    }
}

// Whether a piece turns far enough that its stroker outline may lie over itself (a hairpin, a tight
// curl), which would ink the pixels along the crossing edges twice: a turn of more than 30 degrees
// at one point, or of more than 90 in all.
bool TurnsSharply(const QPolygonF& Pts)
{
    double Total = 0;
    for (qsizetype I = 1; I + 1 < Pts.size(); ++I) {
        const QPointF A = Pts[I] - Pts[I - 1], B = Pts[I + 1] - Pts[I];
        const double Turn = std::abs(std::atan2(A.x() * B.y() - A.y() * B.x(), A.x() * B.x() + A.y() * B.y()));
        if (Turn > M_PI / 6)
            return true;
        Total += Turn;
    }
    return Total > M_PI / 2;
}

// The shape of a line cap at P for a line leaving in the unit direction D (outwards).
QPainterPath CapShape(LineCap Cap, const QPointF& P, const QPointF& D, double W)
{
    QPainterPath S;
    S.setFillRule(Qt::WindingFill);
    const QPointF N(-D.y(), D.x());
    const double H = W / 2;
    switch (Cap) {
    case LineCapSquare: AddOriented(S, QPolygonF({P + N * H, P + N * H + D * H, P - N * H + D * H, P - N * H})); break;
    case LineCapRound: S.addEllipse(P, H, H); break;
    case LineCapTriangle: AddOriented(S, QPolygonF({P + N * H, P + D * H, P - N * H})); break;
    case LineCapSquareAnchor:
        AddOriented(S, QPolygonF({P + (N + D) * W, P + (D - N) * W, P - (N + D) * W, P + (N - D) * W}));
        break;
    case LineCapRoundAnchor: S.addEllipse(P, W, W); break;
    case LineCapDiamondAnchor: AddOriented(S, QPolygonF({P + D * W, P + N * W, P - D * W, P - N * W})); break;
    case LineCapArrowAnchor: AddOriented(S, QPolygonF({P + D * W, P - D * W + N * W, P - D * W - N * W})); break;
    default: break;
    }
    return S;
}

struct TPolyline {
    QPolygonF Pts;
    bool Closed = false;
};

std::vector<TPolyline> Polylines(const QPainterPath& Path, double Tol)
{
    std::vector<TPolyline> R;
    for (QPolygonF Poly : FlattenQPainterPath(Path, Tol).toSubpathPolygons()) {
        // Repeated points give no direction.
        QPolygonF Clean;
        for (const QPointF& P : Poly)
            if (Clean.isEmpty() || Len(P - Clean.last()) > 1e-9)
                Clean.push_back(P);
        TPolyline L;
        L.Closed = Clean.size() > 2 && Len(Clean.first() - Clean.last()) <= 1e-9;
        if (L.Closed)
            Clean.removeLast();
        L.Pts = Clean;
        if (!Clean.isEmpty())
            R.push_back(L);
    }
    return R;
}

double PolylineLength(const TPolyline& L)
{
    double S = 0;
    const qsizetype N = L.Pts.size();
    for (qsizetype I = 1; I < N; ++I)
        S += Len(L.Pts[I] - L.Pts[I - 1]);
    if (L.Closed && N > 1)
        S += Len(L.Pts[0] - L.Pts[N - 1]);
    return S;
}

// Pieces of a polyline in the order of their arc lengths: each piece starts its search where the
// previous one left off, so dashing a long line takes one pass over its points.
class TPieceWalker {
public:
    explicit TPieceWalker(const TPolyline& L) : FPts(L.Pts)
    {
        if (L.Closed && !FPts.isEmpty())
            FPts.push_back(FPts.first());
    }

    // The piece between arc lengths A and B, with A not below the previous call's A.
    QPolygonF Piece(double A, double B)
    {
        QPolygonF R;
        // Skip the segments that end before A.
        while (FI < FPts.size() && FS + Len(FPts[FI] - FPts[FI - 1]) <= A) {
            FS += Len(FPts[FI] - FPts[FI - 1]);
            ++FI;
        }
        double S = FS;
        for (qsizetype I = FI; I < FPts.size() && S < B; ++I) {
            const QPointF P = FPts[I - 1], Q = FPts[I];
            const double SegL = Len(Q - P);
            const double E = S + SegL;
            if (E > A && SegL > 0) {
                const double T0 = std::max(0.0, (A - S) / SegL), T1 = std::min(1.0, (B - S) / SegL);
                const QPointF P0 = P + (Q - P) * T0, P1 = P + (Q - P) * T1;
                if (R.isEmpty())
                    R.push_back(P0);
                R.push_back(P1);
            }
            S = E;
        }
        return R;
    }

private:
    QPolygonF FPts;
    qsizetype FI = 1; // the first segment not wholly before the last A
    double FS = 0;    // arc length at the start of that segment
};

QPointF Dir(const QPointF& From, const QPointF& To)
{
    const QPointF D = To - From;
    const double L = Len(D);
    return L > 0 ? D / L : QPointF(1, 0);
}

double PointSegmentDistance(const QPointF& P, const QPointF& A, const QPointF& B)
{
    const QPointF D = B - A;
    const double L2 = D.x() * D.x() + D.y() * D.y();
    const double T = L2 > 0 ? std::clamp(QPointF::dotProduct(P - A, D) / L2, 0.0, 1.0) : 0.0;
    return Len(P - (A + D * T));
}

// The least distance between two polylines (0 where they cross).
double PolylineDistance(const QPolygonF& P, const QPolygonF& Q)
{
    double Best = std::numeric_limits<double>::max();
    for (qsizetype I = 0; I + 1 < P.size(); ++I)
        for (qsizetype J = 0; J + 1 < Q.size(); ++J) {
            const QPointF A = P[I], B = P[I + 1], C = Q[J], D = Q[J + 1];
            const auto Side = [](const QPointF& O, const QPointF& U, const QPointF& V) {
                return (U.x() - O.x()) * (V.y() - O.y()) - (U.y() - O.y()) * (V.x() - O.x());
            };
            if (Side(A, B, C) * Side(A, B, D) < 0 && Side(C, D, A) * Side(C, D, B) < 0)
                return 0;
            Best = std::min({Best, PointSegmentDistance(A, C, D), PointSegmentDistance(B, C, D),
                             PointSegmentDistance(C, A, B), PointSegmentDistance(D, A, B)});
        }
    return Best;
}

// Stripes between offsets O1 < O2 (left of the direction of travel) along a polyline.
void AddStripe(QPainterPath& Out, const QPolygonF& Pts, bool Closed, double O1, double O2)
{
    const qsizetype N = Pts.size();
    const qsizetype Segs = Closed ? N : N - 1;
    std::vector<QPointF> Normals;
    for (qsizetype I = 0; I < Segs; ++I) {
        const QPointF D = Dir(Pts[I], Pts[(I + 1) % N]);
        Normals.emplace_back(-D.y(), D.x());
    }
    for (qsizetype I = 0; I < Segs; ++I) {
        const QPointF A = Pts[I], B = Pts[(I + 1) % N], Nn = Normals[size_t(I)];
        AddOriented(Out, QPolygonF({A + Nn * O1, B + Nn * O1, B + Nn * O2, A + Nn * O2}));
        const bool HasNext = Closed || I + 1 < Segs;
        if (HasNext) {
            const QPointF Nx = Normals[size_t((I + 1) % Segs)];
            AddOriented(Out, QPolygonF({B + Nn * O1, B + Nn * O2, B + Nx * O2}));
            AddOriented(Out, QPolygonF({B + Nn * O1, B + Nx * O2, B + Nx * O1}));
        }
    }
}

} // namespace

// ---------------------------------------------------------------- arrow cap

TGPAdjustableArrowCap::TGPAdjustableArrowCap(float Height, float Width, bool IsFilled)
    : FHeight(Height), FWidth(Width), FFilled(IsFilled)
{}

QPainterPath TGPAdjustableArrowCap::Shape(const QPointF& Tip, const QPointF& D, double PenWidth) const
{
    const QPointF N(-D.y(), D.x());
    const double H = std::abs(FHeight) * PenWidth, HalfW = std::abs(FWidth) * PenWidth / 2;
    const QPointF Base = Tip - D * H;
    const QPointF Notch = Base + D * std::clamp(double(FMiddleInset) * PenWidth, 0.0, H);
    QPainterPath S;
    S.setFillRule(Qt::WindingFill);
    const QPolygonF Poly({Tip, Base + N * HalfW, Notch, Base - N * HalfW});
    if (FFilled) {
        AddOriented(S, Poly);
        return S;
    }
    QPainterPath Outline;
    Outline.addPolygon(Poly);
    Outline.closeSubpath();
    QPainterPathStroker St;
    St.setWidth(PenWidth);
    St.setJoinStyle(Qt::MiterJoin);
    return St.createStroke(Outline);
}

// ---------------------------------------------------------------- pen

TGPPen::TGPPen(ARGB Color, float Width) : FColor(Color), FWidth(Width)
{
    if (!std::isfinite(Width) || Width < 0)
        SetStatus(InvalidParameter), FWidth = 1;
}

TGPPen::TGPPen(const TGPBrush* Brush, float Width) : TGPPen(0xFF000000u, Width)
{
    if (!Brush)
        SetStatus(InvalidParameter);
    else
        FBrush.reset(Brush->Clone());
}

TGPPen::TGPPen(const TGPPen& Other)
    : TGPBase(Other), FColor(Other.FColor), FBrush(Other.FBrush ? Other.FBrush->Clone() : nullptr),
      FWidth(Other.FWidth), FStartCap(Other.FStartCap), FEndCap(Other.FEndCap), FDashCap(Other.FDashCap),
      FCustomStartCap(Other.FCustomStartCap), FCustomEndCap(Other.FCustomEndCap), FLineJoin(Other.FLineJoin),
      FMiterLimit(Other.FMiterLimit), FDashStyle(Other.FDashStyle), FDashOffset(Other.FDashOffset),
      FDashPattern(Other.FDashPattern), FCompound(Other.FCompound), FAlignment(Other.FAlignment),
      FTransform(Other.FTransform)
{}

TGPPen::~TGPPen() = default;

TGPPen* TGPPen::Clone() const { return new TGPPen(*this); }

Status TGPPen::SetWidth(float Width)
{
    if (!std::isfinite(Width) || Width < 0)
        return SetStatus(InvalidParameter);
    FWidth = Width;
    return Ok;
}

Status TGPPen::SetColor(ARGB Color)
{
    // A pen made from a brush keeps its brush; the platform refuses the colour then.
    if (FBrush && FBrush->GetType() != BrushTypeSolidColor)
        return SetStatus(WrongState);
    FBrush.reset();
    FColor = Color;
    return Ok;
}

Status TGPPen::GetColor(ARGB* Color) const
{
    if (!Color)
        return SetStatus(InvalidParameter);
    if (FBrush)
        return SetStatus(WrongState);
    *Color = FColor;
    return Ok;
}

Status TGPPen::SetBrush(const TGPBrush* Brush)
{
    if (!Brush)
        return SetStatus(InvalidParameter);
    FBrush.reset(Brush->Clone());
    return Ok;
}

TGPBrush* TGPPen::GetBrush() const { return FBrush ? FBrush->Clone() : nullptr; }

PenType TGPPen::GetPenType() const
{
    if (!FBrush)
        return PenTypeSolidColor;
    return PenType(FBrush->GetType());
}

Status TGPPen::SetLineCap(LineCap StartCap, LineCap EndCap, DashCap Dash)
{
    FStartCap = StartCap;
    FEndCap = EndCap;
    return SetDashCap(Dash);
}

Status TGPPen::SetStartCap(LineCap Cap)
{
    FStartCap = Cap;
    if (Cap != LineCapCustom)
        FCustomStartCap.reset();
    return Ok;
}

Status TGPPen::SetEndCap(LineCap Cap)
{
    FEndCap = Cap;
    if (Cap != LineCapCustom)
        FCustomEndCap.reset();
    return Ok;
}

Status TGPPen::SetDashCap(DashCap Cap)
{
    // An unknown dash cap is taken as flat.
    FDashCap = Cap == DashCapRound || Cap == DashCapTriangle ? Cap : DashCapFlat;
    return Ok;
}

Status TGPPen::SetCustomStartCap(const TGPAdjustableArrowCap* Cap)
{
    if (!Cap)
        return SetStatus(InvalidParameter);
    FCustomStartCap = *Cap;
    FStartCap = LineCapCustom;
    return Ok;
}

Status TGPPen::SetCustomEndCap(const TGPAdjustableArrowCap* Cap)
{
    if (!Cap)
        return SetStatus(InvalidParameter);
    FCustomEndCap = *Cap;
    FEndCap = LineCapCustom;
    return Ok;
}

Status TGPPen::SetLineJoin(LineJoin Join)
{
    FLineJoin = Join;
    return Ok;
}

Status TGPPen::SetMiterLimit(float Limit)
{
    if (!std::isfinite(Limit))
        return SetStatus(InvalidParameter);
    FMiterLimit = std::max(Limit, 1.0f);
    return Ok;
}

Status TGPPen::SetDashStyle(DashStyle Style)
{
    if (Style < DashStyleSolid || Style > DashStyleCustom)
        return SetStatus(InvalidParameter);
    FDashStyle = Style;
    if (Style == DashStyleCustom && FDashPattern.empty())
        FDashPattern = {1, 1};
    return Ok;
}

Status TGPPen::SetDashOffset(float Offset)
{
    if (!std::isfinite(Offset))
        return SetStatus(InvalidParameter);
    FDashOffset = Offset;
    return Ok;
}

Status TGPPen::SetDashPattern(const float* Pattern, int32_t Count)
{
    if (!Pattern || Count <= 0)
        return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < Count; ++I)
        if (!std::isfinite(Pattern[I]) || Pattern[I] <= 0)
            return SetStatus(InvalidParameter);
    FDashPattern.assign(Pattern, Pattern + Count);
    FDashStyle = DashStyleCustom;
    return Ok;
}

std::vector<float> TGPPen::DashPattern() const
{
    switch (FDashStyle) {
    case DashStyleDash: return {3, 1};
    case DashStyleDot: return {1, 1};
    case DashStyleDashDot: return {3, 1, 1, 1};
    case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom: return FDashPattern;
    default: return {};
    }
}

int32_t TGPPen::GetDashPatternCount() const { return int32_t(DashPattern().size()); }

Status TGPPen::GetDashPattern(float* Pattern, int32_t Count) const
{
    const std::vector<float> D = DashPattern();
    if (!Pattern || Count < int32_t(D.size()))
        return SetStatus(InvalidParameter);
    std::copy(D.begin(), D.end(), Pattern);
    return Ok;
}

Status TGPPen::SetCompoundArray(const float* Values, int32_t Count)
{
    if (!Values || Count < 2 || Count % 2 != 0)
        return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < Count; ++I)
        if (!(Values[I] >= 0 && Values[I] <= 1) || (I > 0 && Values[I] < Values[I - 1]))
            return SetStatus(InvalidParameter);
    FCompound.assign(Values, Values + Count);
    return Ok;
}

Status TGPPen::GetCompoundArray(float* Values, int32_t Count) const
{
    if (!Values || Count < int32_t(FCompound.size()))
        return SetStatus(InvalidParameter);
    std::copy(FCompound.begin(), FCompound.end(), Values);
    return Ok;
}

Status TGPPen::SetAlignment(PenAlignment Alignment)
{
    if (Alignment != PenAlignmentCenter && Alignment != PenAlignmentInset)
        return SetStatus(InvalidParameter);
    FAlignment = Alignment;
    return Ok;
}

Status TGPPen::SetTransform(const TGPMatrix* Matrix) { return SetStatus(FTransform.Set(Matrix)); }

Status TGPPen::GetTransform(TGPMatrix* Matrix) const { return SetStatus(FTransform.Get(Matrix)); }

Status TGPPen::ResetTransform()
{
    FTransform.Reset();
    return Ok;
}

Status TGPPen::MultiplyTransform(const TGPMatrix* Matrix, MatrixOrder Order)
{
    return SetStatus(FTransform.Multiply(Matrix, Order));
}

Status TGPPen::TranslateTransform(float DX, float DY, MatrixOrder Order)
{
    return SetStatus(FTransform.Translate(DX, DY, Order));
}

Status TGPPen::ScaleTransform(float SX, float SY, MatrixOrder Order)
{
    return SetStatus(FTransform.Scale(SX, SY, Order));
}

Status TGPPen::RotateTransform(float Angle, MatrixOrder Order) { return SetStatus(FTransform.Rotate(Angle, Order)); }

double TGPPen::WorldWidth(const QTransform& WorldToDevice) const
{
    // Strokes are never thinner than one device pixel; width 0 is exactly one.
    const double S = Scale(WorldToDevice);
    const double OnePixel = 1 / S;
    return std::max(double(FWidth), OnePixel);
}

std::optional<QPen> TGPPen::SimpleQPen(const QTransform& WorldToDevice) const
{
    if (FBrush || !FCompound.empty() || FAlignment != PenAlignmentCenter || !FTransform.Transform().isIdentity() ||
        FStartCap != FEndCap || !SimpleCap(FStartCap))
        return std::nullopt;
    const std::vector<float> Dash = DashPattern();
    if (!Dash.empty()) {
        const bool Fits = (FDashCap == DashCapFlat && FStartCap == LineCapFlat) ||
            (FDashCap == DashCapRound && FStartCap == LineCapRound);
        if (!Fits)
            return std::nullopt;
    }
    QPen P(QColor::fromRgba(FColor));
    const double S = Scale(WorldToDevice);
    if (double(FWidth) * S <= 1) {
        P.setCosmetic(true);
        P.setWidthF(1);
    } else {
        P.setWidthF(FWidth);
    }
    P.setCapStyle(QtCap(FStartCap));
    P.setJoinStyle(QtJoin(FLineJoin));
    P.setMiterLimit(FMiterLimit);
    if (!Dash.empty()) {
        P.setDashPattern(QList<qreal>(Dash.begin(), Dash.end()));
        P.setDashOffset(FDashOffset);
    }
    return P;
}

QPainterPath TGPPen::StrokeCentered(const QPainterPath& Path, double W, double Tol) const
{
    const std::vector<float> Dash = DashPattern();
    const bool Custom = FStartCap == LineCapCustom || FEndCap == LineCapCustom;
    QPainterPathStroker St;
    St.setWidth(W);
    St.setJoinStyle(QtJoin(FLineJoin));
    St.setMiterLimit(FMiterLimit);
    St.setCurveThreshold(Tol);

    if (FCompound.empty() && !Custom && FStartCap == FEndCap && SimpleCap(FStartCap)) {
        const bool DashFits = Dash.empty() || (FDashCap == DashCapFlat && FStartCap == LineCapFlat) ||
            (FDashCap == DashCapRound && FStartCap == LineCapRound);
        if (DashFits) {
            St.setCapStyle(QtCap(FStartCap));
            if (!Dash.empty()) {
                St.setDashPattern(QList<qreal>(Dash.begin(), Dash.end()));
                St.setDashOffset(FDashOffset);
            }
            return St.createStroke(Path);
        }
    }

    // General case: pieces (dashes or whole figures) stroked flat, caps added after.
    St.setCapStyle(Qt::FlatCap);
    double PatternLen = 0;
    for (float D : Dash)
        PatternLen += D;
    PatternLen *= W;
    QPainterPath Body;
    Body.setFillRule(Qt::WindingFill);
    QPainterPath Caps;
    Caps.setFillRule(Qt::WindingFill);
    const std::vector<TPolyline> Lines = Polylines(Path, Tol);

    // Flat dash caps on plain lines: Qt's dasher lays the dashes out as the walk below does (the
    // pattern restarts on every figure, lengths and offset in pen widths, an even count of at most
    // 32 entries), so one stroke gives every dash; only a figure's own ends get their caps.
    const bool QtDashes = FCompound.empty() && FDashCap == DashCapFlat && !Dash.empty() && Dash.size() % 2 == 0 &&
        Dash.size() <= 32 && PatternLen > 0 && std::all_of(Lines.begin(), Lines.end(), [&](const TPolyline& L) {
            return PolylineLength(L) / PatternLen * double(Dash.size()) <= MaxDashes;
        });
    if (QtDashes) {
        QPainterPath Flat;
        for (const TPolyline& L : Lines) {
            Flat.addPolygon(L.Pts);
            if (L.Closed)
                Flat.closeSubpath();
        }
        St.setDashPattern(QList<qreal>(Dash.begin(), Dash.end()));
        St.setDashOffset(FDashOffset);
        Body = St.createStroke(Flat);
        Body.setFillRule(Qt::WindingFill);
        const double Start = -std::fmod(double(FDashOffset) * W, PatternLen);
        const double First = Start > 0 ? Start - PatternLen : Start;
        // Whether the dash that holds arc length S is drawn; at a figure's end the dash that ends
        // there counts, at its start the one that begins there.
        const auto Drawn = [&](double S, bool AtEnd) {
            double Rel = std::fmod(S - First, PatternLen);
            if (AtEnd && Rel <= 0)
                Rel = PatternLen;
            double Sum = 0;
            for (size_t K = 0; K < Dash.size(); ++K) {
                Sum += Dash[K] * W;
                if (AtEnd ? Sum >= Rel : Sum > Rel)
                    return K % 2 == 0;
            }
            return false;
        };
        for (const TPolyline& L : Lines) {
            if (L.Closed || L.Pts.size() < 2)
                continue;
            const qsizetype N = L.Pts.size();
            const auto CapAt = [&](LineCap LC, const std::optional<TGPAdjustableArrowCap>& CC, const QPointF& P,
                                   const QPointF& D) {
                if (LC == LineCapCustom && CC)
                    Caps.addPath(CC->Shape(P, D, W));
                else if (LC <= LineCapTriangle)
                    AddWound(Body, CapShape(LC, P, D, W));
                else
                    Caps.addPath(CapShape(LC, P, D, W));
            };
            if (Drawn(0, false))
                CapAt(FStartCap, FCustomStartCap, L.Pts[0], Dir(L.Pts[1], L.Pts[0]));
            if (Drawn(PolylineLength(L), true))
                CapAt(FEndCap, FCustomEndCap, L.Pts[N - 1], Dir(L.Pts[N - 2], L.Pts[N - 1]));
        }
        return Caps.isEmpty() ? Body : Body.united(Caps);
    }

    // Each piece with the caps it needs united to it; the figure it belongs to.
    struct TPiece {
        QPainterPath Shape;
        QRectF Box;
        QPolygonF Pts;
        size_t Figure;
        // Its outline may lie over itself: united on its own unless united with others or added
        // among thousands of crossing pieces.
        bool UniteAlone = false;
    };
    std::vector<TPiece> Pieces;
    // Whether caps reach beyond the pieces' own outlines, so that pieces may overlap.
    bool MayMeet = false;
    size_t Figure = 0;
    // Dashes round at both ends are the stroker's own outlines with round caps: half the outline of
    // a body with two discs, and no union where a dash turns a corner.
    QPainterPathStroker RoundSt;
    RoundSt.setWidth(W);
    RoundSt.setCapStyle(Qt::RoundCap);
    RoundSt.setJoinStyle(QtJoin(FLineJoin));
    RoundSt.setMiterLimit(FMiterLimit);
    RoundSt.setCurveThreshold(Tol);
    const auto RoundAt = [&](bool IsTrue, LineCap LC) {
        return IsTrue ? LC == LineCapRound : FDashCap == DashCapRound;
    };
    auto AddPiece = [&](const QPolygonF& Pts, bool Closed, bool TrueStart, bool TrueEnd) {
        if (Pts.size() < 2)
            return;
        QPainterPath Piece;
        Piece.setFillRule(Qt::WindingFill);
        if (FCompound.empty() && !Closed && RoundAt(TrueStart, FStartCap) && RoundAt(TrueEnd, FEndCap)) {
            QPainterPath P;
            P.addPolygon(Pts);
            // As polygons, like the united pieces: the same outline wherever the path is cut again.
            QPolygonF Outline = RoundSt.createStroke(P).toFillPolygon();
            if (StrokeTurn() * SignedArea(Outline) < 0)
                std::reverse(Outline.begin(), Outline.end());
            Piece.addPolygon(Outline);
            Piece.closeSubpath();
            const bool Sharp = TurnsSharply(Pts);
            Pieces.push_back({Piece, Piece.controlPointRect(), Pts, Figure, Sharp});
            MayMeet = MayMeet || FDashCap != DashCapFlat || Sharp;
            return;
        }
        if (FCompound.empty()) {
            QPainterPath P;
            P.addPolygon(Pts);
            if (Closed)
                P.closeSubpath();
            Piece = St.createStroke(P);
        } else {
            for (size_t I = 0; I + 1 < FCompound.size(); I += 2)
                AddStripe(Piece, Pts, Closed, (FCompound[I] - 0.5) * W, (FCompound[I + 1] - 0.5) * W);
        }
        // Line-width caps at the ends of plain dashes add to the piece directly. Compound stripes are
        // wound either way, and dash caps and anchors can reach over inner loops of a sharp corner's
        // outline: those are united with the piece they touch alone.
        QPainterPath PieceCaps;
        PieceCaps.setFillRule(Qt::WindingFill);
        const auto Finish = [&] {
            TPiece P{{}, {}, Pts, Figure};
            if (PieceCaps.isEmpty()) {
                P.Shape = Piece;
                // Caps added to a piece that turns sharply are united with it later, where needed.
                P.UniteAlone = FCompound.empty() && FDashCap != DashCapFlat && !Closed && TurnsSharply(Pts);
                MayMeet = MayMeet || P.UniteAlone;
            } else {
                P.Shape.setFillRule(Qt::WindingFill);
                AddUnitedChecked(P.Shape, Piece, PieceCaps);
                MayMeet = true;
            }
            P.Box = P.Shape.controlPointRect();
            Pieces.push_back(std::move(P));
        };
        if (Closed) {
            Finish();
            return;
        }
        // A flat-based cap (square, triangle) wound like the stroker's outline shares the piece's end
        // edge, so it adds as a union would, whether the piece runs straight or turns: the stroker's
        // outline of a turn covers its inner corner the one way, never against it. A disc touches the
        // piece's sides and would ink the pixels along them twice.
        const auto AddCap = [&](const QPainterPath& C, LineCap LC) {
            if (FCompound.empty() && (FDashCap == DashCapFlat || LC != LineCapRound) && LC <= LineCapTriangle) {
                AddWound(Piece, C);
                // Round and triangle dash caps reach into the gaps: dashes may meet there.
                MayMeet = MayMeet || FDashCap != DashCapFlat;
            } else {
                PieceCaps.addPath(C);
            }
        };
        const QPointF DStart = Dir(Pts[1], Pts[0]);
        const QPointF DEnd = Dir(Pts[Pts.size() - 2], Pts.last());
        auto CapAt = [&](bool IsTrue, LineCap LC, const std::optional<TGPAdjustableArrowCap>& CC, const QPointF& P,
                         const QPointF& D) {
            if (IsTrue) {
                if (LC == LineCapCustom && CC)
                    PieceCaps.addPath(CC->Shape(P, D, W));
                else
                    AddCap(CapShape(LC, P, D, W), LC);
            } else if (FDashCap == DashCapRound) {
                AddCap(CapShape(LineCapRound, P, D, W), LineCapRound);
            } else if (FDashCap == DashCapTriangle) {
                AddCap(CapShape(LineCapTriangle, P, D, W), LineCapTriangle);
            }
        };
        CapAt(TrueStart, FStartCap, FCustomStartCap, Pts[0], DStart);
        CapAt(TrueEnd, FEndCap, FCustomEndCap, Pts.last(), DEnd);
        Finish();
    };

    for (const TPolyline& L : Lines) {
        ++Figure;
        if (L.Pts.size() < 2)
            continue;
        const double Total = PolylineLength(L);
        if (Dash.empty() || PatternLen <= 0 || Total / PatternLen * double(Dash.size()) > MaxDashes) {
            AddPiece(L.Pts, L.Closed, true, true);
            continue;
        }
        // Walk the pattern from the offset; the pattern starts again on every figure.
        double Pos = -std::fmod(double(FDashOffset) * W, PatternLen);
        if (Pos > 0)
            Pos -= PatternLen;
        size_t K = 0;
        TPieceWalker Walker(L);
        while (Pos < Total) {
            const double Seg = Dash[K] * W;
            const bool On = K % 2 == 0;
            if (On) {
                const double A = std::max(Pos, 0.0), B = std::min(Pos + Seg, Total);
                if (B > A)
                    AddPiece(Walker.Piece(A, B), false, !L.Closed && A <= 0, !L.Closed && B >= Total);
            }
            Pos += Seg;
            K = (K + 1) % Dash.size();
        }
    }
    // The room for all the pieces at once.
    int AllElements = 0;
    for (const TPiece& P : Pieces)
        AllElements += P.Shape.elementCount();
    Body.reserve(AllElements);
    if (!MayMeet) {
        for (const TPiece& P : Pieces)
            AppendFigures(Body, P.Shape);
        return Body;
    }
    // Pieces that overlap are united, so that no edge pixel is inked twice; the others are added
    // as they are. Whether two boxes meet decides, except for two dashes in a row: those whose
    // lines stay a pen width apart meet at most where their caps touch across the gap.
    std::vector<size_t> Parent(Pieces.size());
    std::iota(Parent.begin(), Parent.end(), size_t(0));
    const auto Find = [&](size_t I) {
        while (Parent[I] != I)
            I = Parent[I] = Parent[Parent[I]];
        return I;
    };
    std::vector<size_t> Order(Pieces.size());
    std::iota(Order.begin(), Order.end(), size_t(0));
    std::sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Pieces[A].Box.left() < Pieces[B].Box.left(); });
    std::vector<size_t> Pairs(Pieces.size(), 0);
    for (size_t OI = 0; OI < Order.size(); ++OI) {
        const size_t I = Order[OI];
        const QRectF& BI = Pieces[I].Box;
        for (size_t OJ = OI + 1; OJ < Order.size() && Pieces[Order[OJ]].Box.left() <= BI.right(); ++OJ) {
            const size_t J = Order[OJ];
            const QRectF& BJ = Pieces[J].Box;
            if (BJ.top() > BI.bottom() || BJ.bottom() < BI.top())
                continue;
            if (Find(I) == Find(J)) {
                ++Pairs[I];
                continue;
            }
            const size_t A = std::min(I, J), B = std::max(I, J);
            if (B == A + 1 && Pieces[A].Figure == Pieces[B].Figure &&
                PolylineDistance(Pieces[A].Pts, Pieces[B].Pts) >= W - Tol / 5)
                continue;
            ++Pairs[I];
            Parent[Find(I)] = Find(J);
        }
    }
    // The pieces of each group in their order, the groups in the order of their roots.
    std::vector<size_t> GroupStart(Pieces.size() + 1, 0), GroupPairs(Pieces.size(), 0);
    for (size_t I = 0; I < Pieces.size(); ++I) {
        ++GroupStart[Find(I) + 1];
        GroupPairs[Find(I)] += Pairs[I];
    }
    for (size_t G = 1; G < GroupStart.size(); ++G)
        GroupStart[G] += GroupStart[G - 1];
    std::vector<size_t> Grouped(Pieces.size());
    {
        std::vector<size_t> Next(GroupStart.begin(), GroupStart.end() - 1);
        for (size_t I = 0; I < Pieces.size(); ++I)
            Grouped[Next[Find(I)]++] = I;
    }
    // A group whose pieces cross each other thousands of times (a dashed zig-zag whose teeth run over
    // each other's dashes) would take the path clipper seconds: its pieces are added as they are, each
    // wound the one way, which paints their union as a plain pen's crossing strokes do.
    for (size_t G = 0; G < Pieces.size(); ++G) {
        const size_t Members = GroupStart[G + 1] - GroupStart[G];
        if (Members == 1 && Pieces[Grouped[GroupStart[G]]].UniteAlone) {
            AddUnitedChecked(Body, Pieces[Grouped[GroupStart[G]]].Shape, QPainterPath());
        } else if (Members == 1 || GroupPairs[G] > MaxUnitedPairs) {
            for (size_t K = GroupStart[G]; K < GroupStart[G + 1]; ++K)
                AppendFigures(Body, Pieces[Grouped[K]].Shape);
        } else if (Members > 1) {
            QPainterPath Group;
            Group.setFillRule(Qt::WindingFill);
            for (size_t K = GroupStart[G]; K < GroupStart[G + 1]; ++K)
                AppendFigures(Group, Pieces[Grouped[K]].Shape);
            AddUnitedChecked(Body, Group, QPainterPath());
        }
    }
    return Body;
}

QPainterPath TGPPen::StrokeArea(const QPainterPath& Path, const QTransform& WorldToDevice) const
{
    double W = WorldWidth(WorldToDevice);
    const double Tol = 0.25 / Scale(WorldToDevice);
    // The pen's transform shapes the nib: stroke in the nib's space and map back.
    const QTransform& T = FTransform.Transform();
    const QTransform L(T.m11(), T.m12(), T.m21(), T.m22(), 0, 0);
    const bool Shaped = !L.isIdentity() && L.isInvertible();
    const QPainterPath Src = Shaped ? L.inverted().map(Path) : Path;

    QPainterPath Area;
    if (FAlignment == PenAlignmentInset) {
        // Closed figures: the band of twice the width, cut to their inside, leaves the stroke
        // lying wholly inside. Open figures stay centred.
        QPainterPath Closed, Open;
        Closed.setFillRule(Path.fillRule());
        for (const TPolyline& Pl : Polylines(Src, Tol)) {
            QPainterPath P;
            P.addPolygon(Pl.Pts);
            if (Pl.Closed) {
                P.closeSubpath();
                Closed.addPath(P);
            } else {
                Open.addPath(P);
            }
        }
        if (!Closed.isEmpty())
            Area = StrokeCentered(Closed, 2 * W, Tol).intersected(Closed);
        if (!Open.isEmpty())
            Area = Area.isEmpty() ? StrokeCentered(Open, W, Tol) : Area.united(StrokeCentered(Open, W, Tol));
    } else {
        Area = StrokeCentered(Src, W, Tol);
    }
    Area.setFillRule(Qt::WindingFill);
    return Shaped ? L.map(Area) : Area;
}

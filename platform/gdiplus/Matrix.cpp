/*
 * Does the matrix arithmetic of the GDI+ object model by building small QTransform operations and
 * composing them with a stored one. Every operation that takes an order goes through Combine,
 * which decides on which side the new step lands. Bad arguments give InvalidParameter and leave
 * the stored transform as it was. TGPTransformState runs its changes on a temporary TGPMatrix and
 * copies the result back only when it is accepted, so the same arithmetic serves both types.
 */
#include "platform/gdiplus/Matrix.h"

#include <cmath>

namespace {

bool Finite(double V) { return std::isfinite(V); }

// Points are rounded to the nearest integer, halves away from zero like the platform's integer forms.
int32_t RoundCoord(double V) { return int32_t(std::lround(V)); }

// Goes through the unit square. Rectangle (10, 20, 100, 50) with corners (0,0), (200,0), (0,50)
// takes point (60,45) to (0.5,0.5) and then to (100,25). A zero width or height yields the
// identity, which avoids dividing by zero.
QTransform FromParallelogram(double X, double Y, double W, double H, const double* P)
{
    // Unit square to the parallelogram, after the rectangle to the unit square.
    if (W == 0 || H == 0)
        return QTransform();
    // The translation must come first, so that the rectangle's corner is at the origin before the
    // scaling.
    const QTransform ToUnit = QTransform::fromTranslate(-X, -Y) * QTransform::fromScale(1 / W, 1 / H);
    // The unit x axis becomes the edge P0 to P1, the unit y axis the edge P0 to P2, and the origin
    // lands on P0.
    const QTransform ToPlg(P[2] - P[0], P[3] - P[1], P[4] - P[0], P[5] - P[1], P[0], P[1]);
    return ToUnit * ToPlg;
}

} // namespace

TGPMatrix::TGPMatrix(float M11, float M12, float M21, float M22, float DX, float DY) : FT(M11, M12, M21, M22, DX, DY) {}

TGPMatrix::TGPMatrix(const TGPRectF& Rect, const TGPPointF* DstPlg)
{
    // On bad input FT keeps its default, the identity, and the failure shows only in the status.
    // Corner points on one line are accepted here and give a singular matrix.
    if (!DstPlg || Rect.Width == 0 || Rect.Height == 0) {
        SetStatus(InvalidParameter);
        return;
    }
    const double P[6] = {DstPlg[0].X, DstPlg[0].Y, DstPlg[1].X, DstPlg[1].Y, DstPlg[2].X, DstPlg[2].Y};
    FT = FromParallelogram(Rect.X, Rect.Y, Rect.Width, Rect.Height, P);
}

TGPMatrix::TGPMatrix(const TGPRect& Rect, const TGPPoint* DstPlg)
{
    if (!DstPlg || Rect.Width == 0 || Rect.Height == 0) {
        SetStatus(InvalidParameter);
        return;
    }
    // Widened to double before corners are subtracted, so differences of large coordinates cannot
    // overflow int32_t.
    const double P[6] = {double(DstPlg[0].X), double(DstPlg[0].Y), double(DstPlg[1].X),
                         double(DstPlg[1].Y), double(DstPlg[2].X), double(DstPlg[2].Y)};
    FT = FromParallelogram(Rect.X, Rect.Y, Rect.Width, Rect.Height, P);
}

// The caller owns the new object. It is built from the transform alone, so this object's status is
// not carried over.
TGPMatrix* TGPMatrix::Clone() const { return new TGPMatrix(FT); }

Status TGPMatrix::GetElements(float* M) const
{
    if (!M)
        return SetStatus(InvalidParameter);
    // M must have room for six floats; the double elements are narrowed here.
    M[0] = float(FT.m11());
    M[1] = float(FT.m12());
    M[2] = float(FT.m21());
    M[3] = float(FT.m22());
    M[4] = float(FT.dx());
    M[5] = float(FT.dy());
    return Ok;
}

Status TGPMatrix::SetElements(float M11, float M12, float M21, float M22, float DX, float DY)
{
    // The fixed third column 0, 0, 1 makes the matrix affine again, even if SetQTransform had
    // stored a projective one.
    FT.setMatrix(M11, M12, 0, M21, M22, 0, DX, DY, 1);
    return Ok;
}

Status TGPMatrix::Reset()
{
    FT.reset();
    return Ok;
}

// With FT scaling by 2 and Op moving by (10, 0), prepending takes (1, 0) to (11, 0) and then (22,
// 0); appending takes it to (2, 0) and then (12, 0).
Status TGPMatrix::Combine(const QTransform& Op, MatrixOrder Order)
{
    if (Order != MatrixOrderPrepend && Order != MatrixOrderAppend)
        return SetStatus(InvalidParameter);
    // QTransform A * B applies A first: prepending puts Op first.
    FT = Order == MatrixOrderPrepend ? Op * FT : FT * Op;
    return Ok;
}

Status TGPMatrix::Multiply(const TGPMatrix* Matrix, MatrixOrder Order)
{
    if (!Matrix)
        return SetStatus(InvalidParameter);
    // Matrix may be this object: the product is complete before FT is assigned, so the matrix is
    // then squared.
    return Combine(Matrix->FT, Order);
}

Status TGPMatrix::Translate(float OffsetX, float OffsetY, MatrixOrder Order)
{
    return Combine(QTransform::fromTranslate(OffsetX, OffsetY), Order);
}

Status TGPMatrix::Scale(float ScaleX, float ScaleY, MatrixOrder Order)
{
    return Combine(QTransform::fromScale(ScaleX, ScaleY), Order);
}

Status TGPMatrix::Rotate(float Angle, MatrixOrder Order)
{
    if (!Finite(Angle))
        return SetStatus(InvalidParameter);
    QTransform R;
    R.rotate(Angle);
    return Combine(R, Order);
}

Status TGPMatrix::RotateAt(float Angle, const TGPPointF& Center, MatrixOrder Order)
{
    if (!Finite(Angle))
        return SetStatus(InvalidParameter);
    QTransform R;
    R.rotate(Angle);
    // Moves Center to the origin, turns, and moves back, so Center itself stays fixed. Turning 90
    // degrees about (10, 0) takes (11, 0) through (1, 0) and (0, 1) to (10, 1).
    const QTransform Op =
        QTransform::fromTranslate(-Center.X, -Center.Y) * R * QTransform::fromTranslate(Center.X, Center.Y);
    return Combine(Op, Order);
}

Status TGPMatrix::Shear(float ShearX, float ShearY, MatrixOrder Order)
{
    // ShearY comes before ShearX because the second element is M12, the share of x in y'. With
    // ShearX 2 and ShearY 0, (1, 3) becomes (7, 3).
    return Combine(QTransform(1, ShearY, ShearX, 1, 0, 0), Order);
}

Status TGPMatrix::Invert()
{
    bool Invertible = false;
    // QTransform returns the identity for a singular matrix, so the flag must be tested before FT
    // is replaced.
    const QTransform I = FT.inverted(&Invertible);
    if (!Invertible)
        return SetStatus(InvalidParameter);
    FT = I;
    return Ok;
}

Status TGPMatrix::TransformPoints(TGPPointF* Pts, int32_t Count) const
{
    if (!Pts || Count < 0)
        return SetStatus(InvalidParameter);
    if (FT.isAffine()) {
        // The sums QTransform::map makes, without its per-point dispatch (glyph outlines are long).
        const double M11 = FT.m11(), M12 = FT.m12(), M21 = FT.m21(), M22 = FT.m22(), Dx = FT.dx(), Dy = FT.dy();
        for (int32_t I = 0; I < Count; ++I) {
            // Both coordinates are read before the point is overwritten, since each result needs
            // both.
            const double X = Pts[I].X, Y = Pts[I].Y;
            Pts[I] = {float(M11 * X + M21 * Y + Dx), float(M12 * X + M22 * Y + Dy)};
        }
        return Ok;
    }
    // A projective transform set from outside arrives here, where map also divides by the third
    // coordinate.
    for (int32_t I = 0; I < Count; ++I) {
        const QPointF Q = FT.map(QPointF(Pts[I].X, Pts[I].Y));
        Pts[I] = {float(Q.x()), float(Q.y())};
    }
    return Ok;
}

Status TGPMatrix::TransformPoints(TGPPoint* Pts, int32_t Count) const
{
    if (!Pts || Count < 0)
        return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < Count; ++I) {
        const QPointF Q = FT.map(QPointF(Pts[I].X, Pts[I].Y));
        // Rounding happens once, after the full mapping: a scale of 0.5 takes 5 to 2.5, stored as
        // 3, and -5 to -3.
        Pts[I] = {RoundCoord(Q.x()), RoundCoord(Q.y())};
    }
    return Ok;
}

// Vectors are differences between points, so the offset is left out: with scale 2 and offset 10,
// (1, 1) becomes (2, 2), not (12, 12).
Status TGPMatrix::TransformVectors(TGPPointF* Pts, int32_t Count) const
{
    if (!Pts || Count < 0)
        return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < Count; ++I) {
        const double X = Pts[I].X, Y = Pts[I].Y;
        Pts[I] = {float(FT.m11() * X + FT.m21() * Y), float(FT.m12() * X + FT.m22() * Y)};
    }
    return Ok;
}

Status TGPMatrix::TransformVectors(TGPPoint* Pts, int32_t Count) const
{
    if (!Pts || Count < 0)
        return SetStatus(InvalidParameter);
    for (int32_t I = 0; I < Count; ++I) {
        const double X = Pts[I].X, Y = Pts[I].Y;
        Pts[I] = {RoundCoord(FT.m11() * X + FT.m21() * Y), RoundCoord(FT.m12() * X + FT.m22() * Y)};
    }
    return Ok;
}

bool TGPMatrix::IsInvertible() const { return FT.isInvertible(); }

bool TGPMatrix::IsIdentity() const { return FT.isIdentity(); }

// The elements are compared without a tolerance, and null equals nothing.
bool TGPMatrix::Equals(const TGPMatrix* Matrix) const { return Matrix && FT == Matrix->FT; }

// ---------------------------------------------------------------- transform of an object

template <class TChange>
Status TGPTransformState::Change(TChange Op)
{
    // Op works on a copy, so a refusal leaves FTransform untouched. With FKeepInvertible, Scale(0,
    // 1) itself succeeds on M but is refused because the result is singular.
    TGPMatrix M(FTransform);
    if (Op(M) != Ok || (FKeepInvertible && !M.IsInvertible()))
        return InvalidParameter;
    FTransform = M.ToQTransform();
    return Ok;
}

Status TGPTransformState::Set(const TGPMatrix* Matrix)
{
    if (!Matrix || (FKeepInvertible && !Matrix->IsInvertible()))
        return InvalidParameter;
    FTransform = Matrix->ToQTransform();
    return Ok;
}

Status TGPTransformState::Get(TGPMatrix* Matrix) const
{
    if (!Matrix)
        return InvalidParameter;
    Matrix->SetQTransform(FTransform);
    return Ok;
}

Status TGPTransformState::Multiply(const TGPMatrix* Matrix, MatrixOrder Order)
{
    // A null Matrix is caught by TGPMatrix::Multiply, whose failure Change passes on as
    // InvalidParameter.
    return Change([&](TGPMatrix& M) { return M.Multiply(Matrix, Order); });
}

Status TGPTransformState::Translate(float DX, float DY, MatrixOrder Order)
{
    return Change([&](TGPMatrix& M) { return M.Translate(DX, DY, Order); });
}

Status TGPTransformState::Scale(float SX, float SY, MatrixOrder Order)
{
    return Change([&](TGPMatrix& M) { return M.Scale(SX, SY, Order); });
}

Status TGPTransformState::Rotate(float Angle, MatrixOrder Order)
{
    return Change([&](TGPMatrix& M) { return M.Rotate(Angle, Order); });
}

// Affine 3x2 matrix of the GDI+ object model over QTransform. Points are row vectors:
// x' = M11 x + M21 y + DX, y' = M12 x + M22 y + DY.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QTransform>

class TGPMatrix : public TGPBase {
public:
    TGPMatrix() = default;
    TGPMatrix(float M11, float M12, float M21, float M22, float DX, float DY);
    // Maps Rect to the parallelogram whose corners are DstPlg[0] (top left), [1] (top right), [2] (bottom left).
    TGPMatrix(const TGPRectF& Rect, const TGPPointF* DstPlg);
    TGPMatrix(const TGPRect& Rect, const TGPPoint* DstPlg);
    explicit TGPMatrix(const QTransform& T) : FT(T) {}

    [[nodiscard]] TGPMatrix* Clone() const;

    // Six elements: M11, M12, M21, M22, DX, DY.
    Status GetElements(float* M) const;
    Status SetElements(float M11, float M12, float M21, float M22, float DX, float DY);
    float OffsetX() const { return float(FT.dx()); }
    float OffsetY() const { return float(FT.dy()); }

    Status Reset();
    Status Multiply(const TGPMatrix* Matrix, MatrixOrder Order = MatrixOrderPrepend);
    Status Translate(float OffsetX, float OffsetY, MatrixOrder Order = MatrixOrderPrepend);
    Status Scale(float ScaleX, float ScaleY, MatrixOrder Order = MatrixOrderPrepend);
    // Positive angles (degrees) turn clockwise on a y-down device.
    Status Rotate(float Angle, MatrixOrder Order = MatrixOrderPrepend);
    Status RotateAt(float Angle, const TGPPointF& Center, MatrixOrder Order = MatrixOrderPrepend);
    Status Shear(float ShearX, float ShearY, MatrixOrder Order = MatrixOrderPrepend);
    // InvalidParameter and no change when the matrix is singular.
    [[nodiscard]] Status Invert();

    [[nodiscard]] Status TransformPoints(TGPPointF* Pts, int32_t Count = 1) const;
    [[nodiscard]] Status TransformPoints(TGPPoint* Pts, int32_t Count = 1) const;
    [[nodiscard]] Status TransformVectors(TGPPointF* Pts, int32_t Count = 1) const;
    [[nodiscard]] Status TransformVectors(TGPPoint* Pts, int32_t Count = 1) const;

    bool IsInvertible() const;
    bool IsIdentity() const;
    bool Equals(const TGPMatrix* Matrix) const;

    QTransform ToQTransform() const { return FT; }
    void SetQTransform(const QTransform& T) { FT = T; }

private:
    // Applies Op before (prepend) or after (append) the current matrix.
    Status Combine(const QTransform& Op, MatrixOrder Order);

    QTransform FT;
};

// The transform a graphics, pen or brush keeps, changed in the platform's prepend and append
// orders. With KeepInvertible a change that would leave it singular is refused with
// InvalidParameter and changes nothing.
class TGPTransformState {
public:
    explicit TGPTransformState(bool KeepInvertible) : FKeepInvertible(KeepInvertible) {}
    const QTransform& Transform() const { return FTransform; }
    Status Set(const TGPMatrix* Matrix);
    Status Get(TGPMatrix* Matrix) const;
    void Reset() { FTransform.reset(); }
    Status Multiply(const TGPMatrix* Matrix, MatrixOrder Order);
    Status Translate(float DX, float DY, MatrixOrder Order);
    Status Scale(float SX, float SY, MatrixOrder Order);
    Status Rotate(float Angle, MatrixOrder Order);

private:
    // Applies a change made on a matrix of the current transform when it succeeds and is allowed.
    template <class TChange>
    Status Change(TChange Op);

    QTransform FTransform;
    bool FKeepInvertible;
};

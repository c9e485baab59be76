// Pens of the GDI+ object model. Every stroke is computed as an area and filled, so every
// pen feature (dashes, caps, joins, compound stripes, inset) works with every brush.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/Matrix.h"

#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class TGPBrush;

// An arrow cap whose size is given in pen widths.
class TGPAdjustableArrowCap : public TGPBase {
public:
    TGPAdjustableArrowCap(float Height, float Width, bool IsFilled = true);
    TGPAdjustableArrowCap* Clone() const { return new TGPAdjustableArrowCap(*this); }
    Status SetHeight(float Height)
    {
        FHeight = Height;
        return Ok;
    }
    float GetHeight() const { return FHeight; }
    Status SetWidth(float Width)
    {
        FWidth = Width;
        return Ok;
    }
    float GetWidth() const { return FWidth; }
    Status SetMiddleInset(float Inset)
    {
        FMiddleInset = Inset;
        return Ok;
    }
    float GetMiddleInset() const { return FMiddleInset; }
    Status SetFillState(bool IsFilled)
    {
        FFilled = IsFilled;
        return Ok;
    }
    bool IsFilled() const { return FFilled; }
    // The cap at Tip pointing along the unit vector Dir, for a pen of width PenWidth.
    QPainterPath Shape(const QPointF& Tip, const QPointF& Dir, double PenWidth) const;

private:
    float FHeight;
    float FWidth;
    float FMiddleInset = 0;
    bool FFilled;
};

class TGPPen : public TGPBase {
public:
    explicit TGPPen(ARGB Color, float Width = 1.0f);
    explicit TGPPen(const TGPBrush* Brush, float Width = 1.0f);
    TGPPen(const TGPPen& Other);
    TGPPen& operator=(const TGPPen&) = delete;
    ~TGPPen() override;

    TGPPen* Clone() const;

    Status SetWidth(float Width);
    float GetWidth() const { return FWidth; }
    Status SetColor(ARGB Color);
    Status GetColor(ARGB* Color) const;
    ARGB Color() const { return FColor; }
    // The pen keeps a copy of Brush.
    Status SetBrush(const TGPBrush* Brush);
    // A new copy of the pen's brush, owned by the caller; null for a colour pen.
    TGPBrush* GetBrush() const;
    const TGPBrush* Brush() const { return FBrush.get(); }
    PenType GetPenType() const;

    Status SetLineCap(LineCap StartCap, LineCap EndCap, DashCap DashCap);
    Status SetStartCap(LineCap Cap);
    Status SetEndCap(LineCap Cap);
    Status SetDashCap(DashCap Cap);
    LineCap GetStartCap() const { return FStartCap; }
    LineCap GetEndCap() const { return FEndCap; }
    DashCap GetDashCap() const { return FDashCap; }
    Status SetCustomStartCap(const TGPAdjustableArrowCap* Cap);
    Status SetCustomEndCap(const TGPAdjustableArrowCap* Cap);
    Status SetLineJoin(LineJoin Join);
    LineJoin GetLineJoin() const { return FLineJoin; }
    Status SetMiterLimit(float Limit);
    float GetMiterLimit() const { return FMiterLimit; }

    Status SetDashStyle(DashStyle Style);
    DashStyle GetDashStyle() const { return FDashStyle; }
    // Offset in pen widths.
    Status SetDashOffset(float Offset);
    float GetDashOffset() const { return FDashOffset; }
    // Dash and gap lengths in pen widths; sets the style to custom.
    Status SetDashPattern(const float* Pattern, int32_t Count);
    int32_t GetDashPatternCount() const;
    Status GetDashPattern(float* Pattern, int32_t Count) const;
    // Dash and gap lengths in pen widths of the current style, empty for solid.
    std::vector<float> DashPattern() const;

    // Even count of ascending values in 0..1: stripes across the width.
    Status SetCompoundArray(const float* Values, int32_t Count);
    int32_t GetCompoundArrayCount() const { return int32_t(FCompound.size()); }
    Status GetCompoundArray(float* Values, int32_t Count) const;

    Status SetAlignment(PenAlignment Alignment);
    PenAlignment GetAlignment() const { return FAlignment; }

    Status SetTransform(const TGPMatrix* Matrix);
    Status GetTransform(TGPMatrix* Matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const TGPMatrix* Matrix, MatrixOrder Order = MatrixOrderPrepend);
    Status TranslateTransform(float DX, float DY, MatrixOrder Order = MatrixOrderPrepend);
    Status ScaleTransform(float SX, float SY, MatrixOrder Order = MatrixOrderPrepend);
    Status RotateTransform(float Angle, MatrixOrder Order = MatrixOrderPrepend);

    // The area the pen covers when stroking Path (world coordinates), in world coordinates.
    // WorldToDevice decides how wide one device pixel is (width 0) and how finely curves are
    // flattened.
    QPainterPath StrokeArea(const QPainterPath& Path, const QTransform& WorldToDevice) const;
    // A Qt pen that draws the same stroke, when the pen's features allow it (faster).
    std::optional<QPen> SimpleQPen(const QTransform& WorldToDevice) const;

private:
    double WorldWidth(const QTransform& WorldToDevice) const;
    QPainterPath StrokeCentered(const QPainterPath& Path, double Width, double Tolerance) const;

    ARGB FColor = 0xFF000000u;
    std::unique_ptr<TGPBrush> FBrush;
    float FWidth = 1;
    LineCap FStartCap = LineCapFlat;
    LineCap FEndCap = LineCapFlat;
    DashCap FDashCap = DashCapFlat;
    std::optional<TGPAdjustableArrowCap> FCustomStartCap;
    std::optional<TGPAdjustableArrowCap> FCustomEndCap;
    LineJoin FLineJoin = LineJoinMiter;
    float FMiterLimit = 10;
    DashStyle FDashStyle = DashStyleSolid;
    float FDashOffset = 0;
    std::vector<float> FDashPattern;
    std::vector<float> FCompound;
    PenAlignment FAlignment = PenAlignmentCenter;
    TGPTransformState FTransform{true};
};

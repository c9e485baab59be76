// Brushes of the GDI+ object model: solid, hatch, texture, linear and path gradients.
// Graphics and pens fill everything through TGPBrush::FillArea.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/gdiplus/Matrix.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>
#include <QVector>

#include <optional>
#include <vector>

class QPainter;
namespace PathGradientRaster {
struct TScene;
}
class TGPImage;
class TGPImageAttributes;
class TGPGraphicsPath;

class TGPBrush : public TGPBase {
public:
    ~TGPBrush() override;
    virtual TGPBrush* Clone() const = 0;
    BrushType GetType() const { return FType; }
    // Fills Area, given in the painter's current world coordinates; the painter's
    // transform maps world to device (page unit, page scale and world transform
    // included) and its clip is already set. Leaves the painter's state as found.
    virtual void FillArea(QPainter& Painter, const QPainterPath& Area) const = 0;
    // False when the brush could not be made (bad arguments); such a brush paints nothing.
    bool IsValid() const { return FValid; }

protected:
    explicit TGPBrush(BrushType Type) : FType(Type) {}
    TGPBrush(const TGPBrush&) = default;
    TGPBrush& operator=(const TGPBrush&) = default;

    BrushType FType;
    bool FValid = true;
};

// Blend factors or preset colours along a gradient, shared by both gradient brushes.
struct TGPGradientBlend {
    std::vector<float> Factors; // Blend: 0 = first colour, 1 = second colour
    std::vector<float> Positions;
    std::vector<ARGB> Colors; // preset colours; when not empty they replace the two colours
    std::vector<float> ColorPositions;

    // Factor at position T (0..1) of the blend; T itself when there is no blend.
    float FactorAt(float T) const;
    static Status CheckPositions(const float* Positions, int32_t Count);
    void SetBellShape(float Focus, float Scale);
    void SetTriangularShape(float Focus, float Scale);
};

// Brushes with a brush transform (brush space to world): texture and the two gradients.
class TGPTransformedBrush : public TGPBrush {
public:
    Status SetTransform(const TGPMatrix* Matrix);
    Status GetTransform(TGPMatrix* Matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const TGPMatrix* Matrix, MatrixOrder Order = MatrixOrderPrepend);
    Status TranslateTransform(float DX, float DY, MatrixOrder Order = MatrixOrderPrepend);
    Status ScaleTransform(float SX, float SY, MatrixOrder Order = MatrixOrderPrepend);
    Status RotateTransform(float Angle, MatrixOrder Order = MatrixOrderPrepend);
    const QTransform& BrushTransform() const { return FTransform.Transform(); }

protected:
    using TGPBrush::TGPBrush;

    // A singular transform is taken; the brush then paints nothing.
    TGPTransformState FTransform{false};
};

// The two gradient brushes: blend factors, preset colours and gamma correction.
class TGPGradientBrush : public TGPTransformedBrush {
public:
    Status SetGammaCorrection(bool UseGammaCorrection);
    bool GetGammaCorrection() const { return FGammaCorrection; }
    int32_t GetBlendCount() const;
    Status SetBlend(const float* BlendFactors, const float* BlendPositions, int32_t Count);
    Status GetBlend(float* BlendFactors, float* BlendPositions, int32_t Count) const;
    int32_t GetInterpolationColorCount() const;
    // Path gradients: position 0 is the boundary, 1 the centre point.
    Status SetInterpolationColors(const ARGB* PresetColors, const float* BlendPositions, int32_t Count);
    Status GetInterpolationColors(ARGB* PresetColors, float* BlendPositions, int32_t Count) const;
    Status SetBlendBellShape(float Focus, float Scale = 1.0f);
    Status SetBlendTriangularShape(float Focus, float Scale = 1.0f);

protected:
    using TGPTransformedBrush::TGPTransformedBrush;

    TGPGradientBlend FBlend;
    bool FGammaCorrection = false;
};

class TGPSolidBrush : public TGPBrush {
public:
    explicit TGPSolidBrush(ARGB Color = aclBlack);
    TGPBrush* Clone() const override;
    Status GetColor(ARGB* Color) const;
    ARGB Color() const { return FColor; }
    Status SetColor(ARGB Color);
    void FillArea(QPainter& Painter, const QPainterPath& Area) const override;

private:
    ARGB FColor;
};

class TGPHatchBrush : public TGPBrush {
public:
    // A style outside HatchStyleMin..HatchStyleMax gives InvalidParameter and a brush that paints nothing.
    TGPHatchBrush(HatchStyle Style, ARGB ForeColor, ARGB BackColor = aclBlack);
    TGPBrush* Clone() const override;
    HatchStyle GetHatchStyle() const { return FStyle; }
    Status GetForegroundColor(ARGB* Color) const;
    Status GetBackgroundColor(ARGB* Color) const;
    // The 8 x 8 tile of the pattern in fore and back colour (ARGB32, not premultiplied).
    QImage PatternImage() const;
    void FillArea(QPainter& Painter, const QPainterPath& Area) const override;

private:
    HatchStyle FStyle;
    ARGB FForeColor;
    ARGB FBackColor;
};

class TGPTextureBrush : public TGPTransformedBrush {
public:
    explicit TGPTextureBrush(const TGPImage* Image, WrapMode Mode = WrapModeTile);
    // The rectangle is the part of the image the brush uses.
    TGPTextureBrush(const TGPImage* Image, WrapMode Mode, const TGPRectF& DstRect);
    TGPTextureBrush(const TGPImage* Image, const TGPRectF& DstRect, const TGPImageAttributes* Attributes = nullptr);
    TGPTextureBrush(const TGPImage* Image, const TGPRect& DstRect, const TGPImageAttributes* Attributes = nullptr);
    TGPTextureBrush(const TGPImage* Image, WrapMode Mode, const TGPRect& DstRect);
    TGPTextureBrush(const TGPImage* Image, WrapMode Mode, float DstX, float DstY, float DstWidth, float DstHeight);
    TGPTextureBrush(const TGPImage* Image, WrapMode Mode, int32_t DstX, int32_t DstY, int32_t DstWidth,
                    int32_t DstHeight);
    // For code that has pixels at hand (ARGB32 is used as it is, other formats are converted).
    explicit TGPTextureBrush(const QImage& Image, WrapMode Mode = WrapModeTile);
    TGPBrush* Clone() const override;

    Status SetWrapMode(WrapMode Mode);
    WrapMode GetWrapMode() const { return FWrapMode; }
    // A new bitmap with the brush's pixels; the caller owns it (nullptr when the brush is not valid).
    TGPImage* GetImage() const;
    const QImage& Texture() const { return FTexture; }
    void FillArea(QPainter& Painter, const QPainterPath& Area) const override;

private:
    void Init(const QImage& Source, WrapMode Mode, const QRectF& Part, bool WholeImage);
    QImage WrappedTile() const;
    void KeepPaintTile();

    QImage FTexture; // ARGB32 (or opaque RGB32), the chosen part of the image
    // The tile the painter repeats (mirrored copies where the wrap mode flips), premultiplied: the
    // raster engine samples such pixels directly, where it would convert every one it reads. Null
    // for a large picture.
    QImage FPaintTile;
    WrapMode FWrapMode = WrapModeTile;
};

class TGPLinearGradientBrush : public TGPGradientBrush {
public:
    TGPLinearGradientBrush(const TGPPointF& Point1, const TGPPointF& Point2, ARGB Color1, ARGB Color2);
    TGPLinearGradientBrush(const TGPPoint& Point1, const TGPPoint& Point2, ARGB Color1, ARGB Color2);
    TGPLinearGradientBrush(const TGPRectF& Rect, ARGB Color1, ARGB Color2, LinearGradientMode Mode);
    TGPLinearGradientBrush(const TGPRect& Rect, ARGB Color1, ARGB Color2, LinearGradientMode Mode);
    TGPLinearGradientBrush(const TGPRectF& Rect, ARGB Color1, ARGB Color2, float Angle, bool IsAngleScalable = false);
    TGPLinearGradientBrush(const TGPRect& Rect, ARGB Color1, ARGB Color2, float Angle, bool IsAngleScalable = false);
    TGPBrush* Clone() const override;

    Status SetLinearColors(ARGB Color1, ARGB Color2);
    Status GetLinearColors(ARGB* Color1, ARGB* Color2) const;
    Status GetRectangle(TGPRectF* Rect) const;
    Status GetRectangle(TGPRect* Rect) const;
    // Clamp is refused with InvalidParameter, as on the platform.
    Status SetWrapMode(WrapMode Mode);
    WrapMode GetWrapMode() const { return FWrapMode; }

    // Gradient position (0 at the first colour, 1 at the second, before wrapping) of a world point.
    float PositionAt(const QPointF& World) const;
    // Colour of a gradient position after wrapping, blend and preset colours.
    ARGB ColorAt(float T) const;
    // The colours from position 0 to 1 in Count even steps, before wrapping.
    std::vector<ARGB> ColorRamp(int Count) const;
    bool Mirrored() const { return FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY; }
    // Maps world points to gradient space, whose x is the gradient position; false where the
    // gradient has no extent.
    bool WorldToGradient(QTransform* Transform) const;
    void FillArea(QPainter& Painter, const QPainterPath& Area) const override;

private:
    void InitFromPoints(const QPointF& P1, const QPointF& P2);
    void InitFromAngle(const TGPRectF& Rect, float Angle, bool Scalable);
    // Maps gradient space (x = 0 first colour, x = 1 second colour) to world.
    QTransform GradientToWorld() const { return FGradient * FTransform.Transform(); }

    TGPRectF FRect;
    ARGB FColors[2];
    QTransform FGradient; // gradient space to brush space
    WrapMode FWrapMode = WrapModeTile;
};

class TGPPathGradientBrush : public TGPGradientBrush {
public:
    TGPPathGradientBrush(const TGPPointF* Points, int32_t Count, WrapMode Mode = WrapModeClamp);
    TGPPathGradientBrush(const TGPPoint* Points, int32_t Count, WrapMode Mode = WrapModeClamp);
    explicit TGPPathGradientBrush(const TGPGraphicsPath* Path);
    TGPBrush* Clone() const override;

    Status GetCenterColor(ARGB* Color) const;
    Status SetCenterColor(ARGB Color);
    int32_t GetPointCount() const { return int32_t(FPoints.size()); }
    int32_t GetSurroundColorCount() const { return int32_t(FSurround.size()); }
    // Count in: room in Colors; out: the colours written. Fewer colours than points repeat the last.
    Status GetSurroundColors(ARGB* Colors, int32_t* Count) const;
    // More colours than points, or none, give InvalidParameter and change nothing.
    Status SetSurroundColors(const ARGB* Colors, int32_t* Count);
    Status SetSurroundColors(const ARGB* Colors, int32_t Count);
    Status GetCenterPoint(TGPPointF* Point) const;
    Status GetCenterPoint(TGPPoint* Point) const;
    Status SetCenterPoint(const TGPPointF& Point);
    Status SetCenterPoint(const TGPPoint& Point);
    Status GetRectangle(TGPRectF* Rect) const;
    Status GetRectangle(TGPRect* Rect) const;
    Status GetFocusScales(float* XScale, float* YScale) const;
    Status SetFocusScales(float XScale, float YScale);
    Status SetWrapMode(WrapMode Mode);
    WrapMode GetWrapMode() const { return FWrapMode; }

    void FillArea(QPainter& Painter, const QPainterPath& Area) const override;
    // Fills each area with its brush. Clamped brushes of one colour scheme (many small figures
    // with the same gradient) are rendered together in one picture, with the pixels each would
    // give alone; the painter is set up as for FillArea. ClipRect: the painter's clip in device
    // pixels where it is an upright rectangle; on a raster image clipped at most by it, the
    // pictures are laid through each area's coverage by hand (AreaCoverage.h).
    struct TArea {
        const TGPPathGradientBrush* Brush;
        QPainterPath Area;
    };
    static void FillAreas(QPainter& Painter, const std::vector<TArea>& Areas,
                          const std::optional<QRectF>& ClipRect = std::nullopt);

    // Boundary as the path gives it: points with their platform point types.
    struct TBoundaryPoint {
        QPointF P;
        uint8_t Type;
    };

private:
    void InitFromPoints(const std::vector<QPointF>& Points, WrapMode Mode);
    ARGB SurroundColor(size_t Index) const;
    bool SameColours(const TGPPathGradientBrush& Other) const;
    // The colours of a rendering; Antialiased lets the figures reach a pixel beyond their edges.
    void PrepareScene(PathGradientRaster::TScene& Scene, bool Antialiased) const;
    // The figures of the boundary, mapped by M into the picture.
    void AddFigures(PathGradientRaster::TScene& Scene, const QTransform& M) const;

    std::vector<TBoundaryPoint> FPoints;
    std::vector<ARGB> FSurround;
    ARGB FCenterColor = aclWhite;
    QPointF FCenter;
    QRectF FBounds;
    float FFocusX = 0;
    float FFocusY = 0;
    WrapMode FWrapMode = WrapModeClamp;
};

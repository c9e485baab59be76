#include "platform/gdiplus/Brush.h"

#include "platform/gdiplus/AreaCoverage.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/HatchPatterns.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/PathGradientRaster.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>

namespace {

// Largest offscreen picture of a path gradient; bigger areas are rendered coarser and scaled up.
constexpr double MaxGradientPixels = 16.0 * 1024 * 1024;
// Most tiles of a tiled path gradient rendered in one fill.
constexpr int MaxGradientTiles = 4096;
// Largest gradient picture kept from one fill to the next (8 MB).
constexpr double MaxKeptGradientPixels = 2.0 * 1024 * 1024;
// Largest texture tile kept premultiplied beside its pixels (4 MB).
constexpr double MaxPremultipliedTilePixels = 1024.0 * 1024;
// Largest picture shared by a group of small gradient areas: it stays in the processor's cache, and
// the renderer paints it without starting threads.
constexpr double MaxGroupPixels = 128.0 * 1024 - 1;

ARGB LerpColor(ARGB A, ARGB B, double F)
{
    ARGB R = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const double CA = (A >> Shift) & 0xFF, CB = (B >> Shift) & 0xFF;
        const double V = std::clamp(CA + (CB - CA) * F, 0.0, 255.0);
        R |= ARGB(std::lround(V)) << Shift;
    }
    return R;
}

uint32_t PremultipliedOf(ARGB C) { return qPremultiply(QRgb(C)); }

// Wraps a gradient position into 0..1: tiles repeat, flips mirror every other tile.
double WrapPosition(double T, bool Mirror)
{
    if (!std::isfinite(T))
        return 0;
    if (Mirror) {
        double M = std::fmod(std::abs(T), 2.0);
        return M > 1.0 ? 2.0 - M : M;
    }
    return T - std::floor(T);
}

// Unit direction of an angle in degrees, exact on the axes.
QPointF Direction(double Angle)
{
    double A = std::fmod(Angle, 360.0);
    if (A < 0)
        A += 360.0;
    if (A == 0)
        return {1, 0};
    if (A == 90)
        return {0, 1};
    if (A == 180)
        return {-1, 0};
    if (A == 270)
        return {0, -1};
    const double R = A * M_PI / 180.0;
    return {std::cos(R), std::sin(R)};
}

// Gradient space (x = 0 at the first colour, x = 1 at the second) over the box W x H at the
// origin, the direction at Angle: the colours reach the two corners farthest along it.
QTransform AngleGradient(double W, double H, double Angle)
{
    const QPointF D = Direction(Angle);
    const QPointF Corners[4] = {{0, 0}, {W, 0}, {0, H}, {W, H}};
    QPointF Start = Corners[0];
    double Min = 0;
    for (const QPointF& C : Corners) {
        const double P = C.x() * D.x() + C.y() * D.y();
        if (P < Min - 1e-12) {
            Min = P;
            Start = C;
        }
    }
    const double L = W * std::abs(D.x()) + H * std::abs(D.y());
    return QTransform(D.x() * L, D.y() * L, -D.y(), D.x(), Start.x(), Start.y());
}

float Clamp01(float V) { return std::clamp(V, 0.0f, 1.0f); }

bool ShapeArgsValid(float Focus, float Scale) { return Focus >= 0 && Focus <= 1 && Scale >= 0 && Scale <= 1; }

// Colour at gradient position T (0..1) from From to To through the blend or preset colours.
ARGB BlendColor(const TGPGradientBlend& Blend, double T, ARGB From, ARGB To)
{
    if (!Blend.Colors.empty()) {
        const auto& P = Blend.ColorPositions;
        const auto& C = Blend.Colors;
        if (T <= P.front())
            return C.front();
        for (size_t I = 1; I < P.size(); ++I)
            if (T <= P[I]) {
                const double Span = P[I] - P[I - 1];
                return Span > 0 ? LerpColor(C[I - 1], C[I], (T - P[I - 1]) / Span) : C[I];
            }
        return C.back();
    }
    return LerpColor(From, To, Blend.FactorAt(float(T)));
}

} // namespace

// ---------------------------------------------------------------- TGPBrush

TGPBrush::~TGPBrush() = default;

// ---------------------------------------------------------------- blends

float TGPGradientBlend::FactorAt(float T) const
{
    if (Factors.empty())
        return Clamp01(T);
    if (T <= Positions.front())
        return Clamp01(Factors.front());
    for (size_t I = 1; I < Positions.size(); ++I)
        if (T <= Positions[I]) {
            const float Span = Positions[I] - Positions[I - 1];
            const float F =
                Span > 0 ? Factors[I - 1] + (Factors[I] - Factors[I - 1]) * (T - Positions[I - 1]) / Span : Factors[I];
            return Clamp01(F);
        }
    return Clamp01(Factors.back());
}

Status TGPGradientBlend::CheckPositions(const float* Positions, int32_t Count)
{
    if (!Positions || Count < 2)
        return InvalidParameter;
    if (Positions[0] != 0.0f || Positions[Count - 1] != 1.0f)
        return InvalidParameter;
    for (int32_t I = 1; I < Count; ++I)
        if (!(Positions[I] >= Positions[I - 1]))
            return InvalidParameter;
    return Ok;
}

void TGPGradientBlend::SetTriangularShape(float Focus, float Scale)
{
    Colors.clear();
    ColorPositions.clear();
    if (Focus <= 0) {
        Positions = {0, 1};
        Factors = {Scale, 0};
    } else if (Focus >= 1) {
        Positions = {0, 1};
        Factors = {0, Scale};
    } else {
        Positions = {0, Focus, 1};
        Factors = {0, Scale, 0};
    }
}

void TGPGradientBlend::SetBellShape(float Focus, float Scale)
{
    Colors.clear();
    ColorPositions.clear();
    Positions.clear();
    Factors.clear();
    // Each flank follows the normal distribution's integral over +-2 sigma, rescaled to 0..1.
    constexpr int Steps = 16;
    auto Rise = [](double U) {
        auto Phi = [](double X) { return 0.5 * std::erfc(-X / std::sqrt(2.0)); };
        const double Lo = Phi(-2.0), Hi = Phi(2.0);
        return (Phi((U - 0.5) * 4.0) - Lo) / (Hi - Lo);
    };
    if (Focus > 0) {
        for (int I = 0; I < Steps; ++I) {
            const double U = double(I) / Steps;
            Positions.push_back(float(U * Focus));
            Factors.push_back(float(Scale * Rise(U)));
        }
    }
    Positions.push_back(Focus);
    Factors.push_back(Scale);
    if (Focus < 1) {
        for (int I = 1; I <= Steps; ++I) {
            const double U = double(I) / Steps;
            Positions.push_back(float(Focus + U * (1 - Focus)));
            Factors.push_back(float(Scale * Rise(1 - U)));
        }
    }
    Positions.front() = 0;
    Positions.back() = 1;
}

// ---------------------------------------------------------------- brush transform

Status TGPTransformedBrush::SetTransform(const TGPMatrix* Matrix) { return SetStatus(FTransform.Set(Matrix)); }

Status TGPTransformedBrush::GetTransform(TGPMatrix* Matrix) const { return SetStatus(FTransform.Get(Matrix)); }

Status TGPTransformedBrush::ResetTransform()
{
    FTransform.Reset();
    return Ok;
}

Status TGPTransformedBrush::MultiplyTransform(const TGPMatrix* Matrix, MatrixOrder Order)
{
    return SetStatus(FTransform.Multiply(Matrix, Order));
}

Status TGPTransformedBrush::TranslateTransform(float DX, float DY, MatrixOrder Order)
{
    return SetStatus(FTransform.Translate(DX, DY, Order));
}

Status TGPTransformedBrush::ScaleTransform(float SX, float SY, MatrixOrder Order)
{
    return SetStatus(FTransform.Scale(SX, SY, Order));
}

Status TGPTransformedBrush::RotateTransform(float Angle, MatrixOrder Order)
{
    return SetStatus(FTransform.Rotate(Angle, Order));
}

// ---------------------------------------------------------------- gradient blends

Status TGPGradientBrush::SetGammaCorrection(bool UseGammaCorrection)
{
    FGammaCorrection = UseGammaCorrection;
    return Ok;
}

int32_t TGPGradientBrush::GetBlendCount() const { return FBlend.Factors.empty() ? 1 : int32_t(FBlend.Factors.size()); }

Status TGPGradientBrush::SetBlend(const float* BlendFactors, const float* BlendPositions, int32_t Count)
{
    if (!BlendFactors || TGPGradientBlend::CheckPositions(BlendPositions, Count) != Ok)
        return SetStatus(InvalidParameter);
    FBlend.Factors.assign(BlendFactors, BlendFactors + Count);
    FBlend.Positions.assign(BlendPositions, BlendPositions + Count);
    FBlend.Colors.clear();
    FBlend.ColorPositions.clear();
    return Ok;
}

Status TGPGradientBrush::GetBlend(float* BlendFactors, float* BlendPositions, int32_t Count) const
{
    if (!BlendFactors || !BlendPositions || Count <= 0)
        return SetStatus(InvalidParameter);
    if (FBlend.Factors.empty()) {
        // The plain gradient reports one factor.
        BlendFactors[0] = 1.0f;
        BlendPositions[0] = 0.0f;
        return Ok;
    }
    if (size_t(Count) < FBlend.Factors.size())
        return SetStatus(InsufficientBuffer);
    std::copy(FBlend.Factors.begin(), FBlend.Factors.end(), BlendFactors);
    std::copy(FBlend.Positions.begin(), FBlend.Positions.end(), BlendPositions);
    return Ok;
}

int32_t TGPGradientBrush::GetInterpolationColorCount() const { return int32_t(FBlend.Colors.size()); }

Status TGPGradientBrush::SetInterpolationColors(const ARGB* PresetColors, const float* BlendPositions, int32_t Count)
{
    if (!PresetColors || TGPGradientBlend::CheckPositions(BlendPositions, Count) != Ok)
        return SetStatus(InvalidParameter);
    FBlend.Colors.assign(PresetColors, PresetColors + Count);
    FBlend.ColorPositions.assign(BlendPositions, BlendPositions + Count);
    FBlend.Factors.clear();
    FBlend.Positions.clear();
    return Ok;
}

Status TGPGradientBrush::GetInterpolationColors(ARGB* PresetColors, float* BlendPositions, int32_t Count) const
{
    if (!PresetColors || !BlendPositions || Count <= 0 || FBlend.Colors.empty())
        return SetStatus(InvalidParameter);
    if (size_t(Count) < FBlend.Colors.size())
        return SetStatus(InsufficientBuffer);
    std::copy(FBlend.Colors.begin(), FBlend.Colors.end(), PresetColors);
    std::copy(FBlend.ColorPositions.begin(), FBlend.ColorPositions.end(), BlendPositions);
    return Ok;
}

Status TGPGradientBrush::SetBlendBellShape(float Focus, float Scale)
{
    if (!ShapeArgsValid(Focus, Scale))
        return SetStatus(InvalidParameter);
    FBlend.SetBellShape(Focus, Scale);
    return Ok;
}

Status TGPGradientBrush::SetBlendTriangularShape(float Focus, float Scale)
{
    if (!ShapeArgsValid(Focus, Scale))
        return SetStatus(InvalidParameter);
    FBlend.SetTriangularShape(Focus, Scale);
    return Ok;
}

// ---------------------------------------------------------------- solid

TGPSolidBrush::TGPSolidBrush(ARGB Color) : TGPBrush(BrushTypeSolidColor), FColor(Color) {}

TGPBrush* TGPSolidBrush::Clone() const { return new TGPSolidBrush(*this); }

Status TGPSolidBrush::GetColor(ARGB* Color) const
{
    if (!Color)
        return SetStatus(InvalidParameter);
    *Color = FColor;
    return Ok;
}

Status TGPSolidBrush::SetColor(ARGB Color)
{
    FColor = Color;
    return Ok;
}

void TGPSolidBrush::FillArea(QPainter& Painter, const QPainterPath& Area) const
{
    // Qt's raster engine sets up a fill only for a brush object other than the last one it filled
    // with: the same colour is handed over as the same object.
    thread_local QBrush Last;
    if (Last.style() != Qt::SolidPattern || Last.color().rgba() != FColor)
        Last = QBrush(QColor::fromRgba(FColor));
    Painter.fillPath(Area, Last);
}

// ---------------------------------------------------------------- hatch

TGPHatchBrush::TGPHatchBrush(HatchStyle Style, ARGB ForeColor, ARGB BackColor)
    : TGPBrush(BrushTypeHatchFill), FStyle(Style), FForeColor(ForeColor), FBackColor(BackColor)
{
    if (Style < HatchStyleMin || Style > HatchStyleMax) {
        FValid = false;
        SetStatus(InvalidParameter);
    }
}

TGPBrush* TGPHatchBrush::Clone() const { return new TGPHatchBrush(*this); }

Status TGPHatchBrush::GetForegroundColor(ARGB* Color) const
{
    if (!Color)
        return SetStatus(InvalidParameter);
    *Color = FForeColor;
    return Ok;
}

Status TGPHatchBrush::GetBackgroundColor(ARGB* Color) const
{
    if (!Color)
        return SetStatus(InvalidParameter);
    *Color = FBackColor;
    return Ok;
}

QImage TGPHatchBrush::PatternImage() const { return HatchPatterns::Tile(FStyle, FForeColor, FBackColor); }

void TGPHatchBrush::FillArea(QPainter& Painter, const QPainterPath& Area) const
{
    if (!FValid)
        return;
    // One pattern pixel per device pixel, the pattern fixed to the device origin.
    const QPainterPath Device = Painter.combinedTransform().map(Area);
    Painter.save();
    Painter.resetTransform();
    Painter.setBrushOrigin(0, 0);
    Painter.fillPath(Device, QBrush(PatternImage()));
    Painter.restore();
}

// ---------------------------------------------------------------- texture

namespace {

// The picture's pixels as a texture keeps them: 32-bit pixels as they are, shared with the picture.
QImage TexturePixels(const TGPImage* Image)
{
    if (!Image || !Image->IsValid())
        return {};
    return Image->IsMetafile() ? Image->ToQImage() : Image->DrawablePixels(false);
}

} // namespace

TGPTextureBrush::TGPTextureBrush(const TGPImage* Image, WrapMode Mode) : TGPTransformedBrush(BrushTypeTextureFill)
{
    Init(TexturePixels(Image), Mode, QRectF(), true);
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* Image, WrapMode Mode, const TGPRectF& DstRect)
    : TGPTransformedBrush(BrushTypeTextureFill)
{
    Init(TexturePixels(Image), Mode, QRectF(DstRect.X, DstRect.Y, DstRect.Width, DstRect.Height), false);
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* Image, const TGPRectF& DstRect, const TGPImageAttributes* Attributes)
    : TGPTransformedBrush(BrushTypeTextureFill)
{
    QImage Pixels = Image && Image->IsValid() ? Image->ToQImage() : QImage();
    if (Attributes && !Pixels.isNull())
        Attributes->Apply(Pixels, ColorAdjustTypeBitmap);
    Init(Pixels, Attributes ? Attributes->GetWrapMode() : WrapModeTile,
         QRectF(DstRect.X, DstRect.Y, DstRect.Width, DstRect.Height), false);
}

TGPTextureBrush::TGPTextureBrush(const TGPImage* Image, const TGPRect& DstRect, const TGPImageAttributes* Attributes)
    : TGPTextureBrush(Image, TGPRectF{float(DstRect.X), float(DstRect.Y), float(DstRect.Width), float(DstRect.Height)},
                      Attributes)
{}

TGPTextureBrush::TGPTextureBrush(const TGPImage* Image, WrapMode Mode, const TGPRect& DstRect)
    : TGPTextureBrush(Image, Mode,
                      TGPRectF{float(DstRect.X), float(DstRect.Y), float(DstRect.Width), float(DstRect.Height)})
{}

TGPTextureBrush::TGPTextureBrush(const TGPImage* Image, WrapMode Mode, float DstX, float DstY, float DstWidth,
                                 float DstHeight)
    : TGPTextureBrush(Image, Mode, TGPRectF{DstX, DstY, DstWidth, DstHeight})
{}

TGPTextureBrush::TGPTextureBrush(const TGPImage* Image, WrapMode Mode, int32_t DstX, int32_t DstY, int32_t DstWidth,
                                 int32_t DstHeight)
    : TGPTextureBrush(Image, Mode, TGPRectF{float(DstX), float(DstY), float(DstWidth), float(DstHeight)})
{}

TGPTextureBrush::TGPTextureBrush(const QImage& Image, WrapMode Mode) : TGPTransformedBrush(BrushTypeTextureFill)
{
    Init(Image, Mode, QRectF(), true);
}

void TGPTextureBrush::Init(const QImage& Source, WrapMode Mode, const QRectF& Part, bool WholeImage)
{
    FWrapMode = Mode;
    if (Mode < WrapModeTile || Mode > WrapModeClamp || Source.isNull()) {
        FValid = false;
        FWrapMode = WrapModeTile;
        SetStatus(InvalidParameter);
        return;
    }
    QImage Pixels = Source.format() == QImage::Format_ARGB32 || Source.format() == QImage::Format_RGB32
        ? Source
        : Source.convertToFormat(QImage::Format_ARGB32);
    if (!WholeImage) {
        // The part must lie inside the image and hold at least one pixel.
        const QRect Whole(0, 0, Pixels.width(), Pixels.height());
        const QRect P(int(std::floor(Part.x())), int(std::floor(Part.y())), int(std::lround(Part.width())),
                      int(std::lround(Part.height())));
        if (!(Part.width() > 0) || !(Part.height() > 0) || P.isEmpty() || !Whole.contains(P)) {
            FValid = false;
            SetStatus(OutOfMemory);
            return;
        }
        Pixels = Pixels.copy(P);
    }
    FTexture = Pixels;
    KeepPaintTile();
}

void TGPTextureBrush::KeepPaintTile()
{
    // A large picture is left to the painter, which converts only the pixels a fill reads.
    FPaintTile = double(FTexture.width()) * FTexture.height() <= MaxPremultipliedTilePixels
        ? WrappedTile().convertToFormat(QImage::Format_ARGB32_Premultiplied)
        : QImage();
}

TGPBrush* TGPTextureBrush::Clone() const { return new TGPTextureBrush(*this); }

Status TGPTextureBrush::SetWrapMode(WrapMode Mode)
{
    if (Mode < WrapModeTile || Mode > WrapModeClamp)
        return SetStatus(InvalidParameter);
    FWrapMode = Mode;
    if (FValid)
        KeepPaintTile();
    return Ok;
}

TGPImage* TGPTextureBrush::GetImage() const
{
    if (!FValid)
        return nullptr;
    return new TGPBitmap(FTexture);
}

QImage TGPTextureBrush::WrappedTile() const
{
    const bool FlipX = FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY;
    const bool FlipY = FWrapMode == WrapModeTileFlipY || FWrapMode == WrapModeTileFlipXY;
    if (!FlipX && !FlipY)
        return FTexture;
    const int W = FTexture.width(), H = FTexture.height();
    QImage Tile(FlipX ? 2 * W : W, FlipY ? 2 * H : H, QImage::Format_ARGB32);
    for (int Y = 0; Y < Tile.height(); ++Y) {
        const int SY = Y < H ? Y : 2 * H - 1 - Y;
        const auto* Src = reinterpret_cast<const uint32_t*>(FTexture.constScanLine(SY));
        auto* Dst = reinterpret_cast<uint32_t*>(Tile.scanLine(Y));
        for (int X = 0; X < Tile.width(); ++X)
            Dst[X] = Src[X < W ? X : 2 * W - 1 - X];
    }
    return Tile;
}

void TGPTextureBrush::FillArea(QPainter& Painter, const QPainterPath& Area) const
{
    if (!FValid || !FTransform.Transform().isInvertible())
        return;
    QBrush B(FPaintTile.isNull() ? WrappedTile() : FPaintTile);
    B.setTransform(FTransform.Transform());
    if (FWrapMode != WrapModeClamp) {
        Painter.fillPath(Area, B);
        return;
    }
    // Clamp paints the one image and nothing around it.
    QPainterPath ImageArea;
    ImageArea.addPolygon(FTransform.Transform().map(QRectF(0, 0, FTexture.width(), FTexture.height())));
    ImageArea.closeSubpath();
    Painter.save();
    Painter.setClipPath(ImageArea, Qt::IntersectClip);
    Painter.fillPath(Area, B);
    Painter.restore();
}

// ---------------------------------------------------------------- linear gradient

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& Point1, const TGPPointF& Point2, ARGB Color1,
                                               ARGB Color2)
    : TGPGradientBrush(BrushTypeLinearGradient), FColors{Color1, Color2}
{
    InitFromPoints(QPointF(Point1.X, Point1.Y), QPointF(Point2.X, Point2.Y));
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& Point1, const TGPPoint& Point2, ARGB Color1, ARGB Color2)
    : TGPGradientBrush(BrushTypeLinearGradient), FColors{Color1, Color2}
{
    InitFromPoints(QPointF(Point1.X, Point1.Y), QPointF(Point2.X, Point2.Y));
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& Rect, ARGB Color1, ARGB Color2, LinearGradientMode Mode)
    : TGPGradientBrush(BrushTypeLinearGradient), FColors{Color1, Color2}
{
    static constexpr float ModeAngles[4] = {0, 90, 45, 135};
    if (Mode < LinearGradientModeHorizontal || Mode > LinearGradientModeBackwardDiagonal) {
        FValid = false;
        SetStatus(InvalidParameter);
        return;
    }
    InitFromAngle(Rect, ModeAngles[Mode], true);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& Rect, ARGB Color1, ARGB Color2, LinearGradientMode Mode)
    : TGPLinearGradientBrush(TGPRectF{float(Rect.X), float(Rect.Y), float(Rect.Width), float(Rect.Height)}, Color1,
                             Color2, Mode)
{}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& Rect, ARGB Color1, ARGB Color2, float Angle,
                                               bool IsAngleScalable)
    : TGPGradientBrush(BrushTypeLinearGradient), FColors{Color1, Color2}
{
    InitFromAngle(Rect, Angle, IsAngleScalable);
}

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& Rect, ARGB Color1, ARGB Color2, float Angle,
                                               bool IsAngleScalable)
    : TGPLinearGradientBrush(TGPRectF{float(Rect.X), float(Rect.Y), float(Rect.Width), float(Rect.Height)}, Color1,
                             Color2, Angle, IsAngleScalable)
{}

void TGPLinearGradientBrush::InitFromPoints(const QPointF& P1, const QPointF& P2)
{
    const double DX = P2.x() - P1.x(), DY = P2.y() - P1.y();
    if (!std::isfinite(DX) || !std::isfinite(DY) || (DX == 0 && DY == 0)) {
        FValid = false;
        SetStatus(OutOfMemory);
        return;
    }
    // The rectangle spans the two points; a line along an axis gets a square.
    double W = std::abs(DX), H = std::abs(DY);
    double X = std::min(P1.x(), P2.x()), Y = std::min(P1.y(), P2.y());
    if (W == 0) {
        W = H;
        X = P1.x() - W / 2;
    } else if (H == 0) {
        H = W;
        Y = P1.y() - H / 2;
    }
    FRect = {float(X), float(Y), float(W), float(H)};
    FGradient = QTransform(DX, DY, -DY, DX, P1.x(), P1.y());
}

void TGPLinearGradientBrush::InitFromAngle(const TGPRectF& Rect, float Angle, bool Scalable)
{
    FRect = Rect;
    if (!(Rect.Width > 0) || !(Rect.Height > 0) || !std::isfinite(Angle)) {
        FValid = false;
        SetStatus(OutOfMemory);
        return;
    }
    if (Scalable) {
        // The angle holds in the unit square, which is then stretched over the rectangle.
        FGradient = AngleGradient(1, 1, Angle) * QTransform(Rect.Width, 0, 0, Rect.Height, Rect.X, Rect.Y);
    } else {
        FGradient = AngleGradient(Rect.Width, Rect.Height, Angle) * QTransform::fromTranslate(Rect.X, Rect.Y);
    }
}

TGPBrush* TGPLinearGradientBrush::Clone() const { return new TGPLinearGradientBrush(*this); }

Status TGPLinearGradientBrush::SetLinearColors(ARGB Color1, ARGB Color2)
{
    FColors[0] = Color1;
    FColors[1] = Color2;
    return Ok;
}

Status TGPLinearGradientBrush::GetLinearColors(ARGB* Color1, ARGB* Color2) const
{
    if (!Color1 || !Color2)
        return SetStatus(InvalidParameter);
    *Color1 = FColors[0];
    *Color2 = FColors[1];
    return Ok;
}

Status TGPLinearGradientBrush::GetRectangle(TGPRectF* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    *Rect = FRect;
    return Ok;
}

Status TGPLinearGradientBrush::GetRectangle(TGPRect* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    *Rect = {int32_t(std::lround(FRect.X)), int32_t(std::lround(FRect.Y)), int32_t(std::lround(FRect.Width)),
             int32_t(std::lround(FRect.Height))};
    return Ok;
}

Status TGPLinearGradientBrush::SetWrapMode(WrapMode Mode)
{
    if (Mode < WrapModeTile || Mode >= WrapModeClamp)
        return SetStatus(InvalidParameter);
    FWrapMode = Mode;
    return Ok;
}

float TGPLinearGradientBrush::PositionAt(const QPointF& World) const
{
    bool Invertible = false;
    const QTransform Inv = GradientToWorld().inverted(&Invertible);
    return Invertible ? float(Inv.map(World).x()) : 0.0f;
}

ARGB TGPLinearGradientBrush::ColorAt(float T) const
{
    const bool Mirror = FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY;
    return BlendColor(FBlend, WrapPosition(T, Mirror), FColors[0], FColors[1]);
}

std::vector<ARGB> TGPLinearGradientBrush::ColorRamp(int Count) const
{
    std::vector<ARGB> Colors(size_t(std::max(Count, 2)));
    for (size_t I = 0; I < Colors.size(); ++I)
        Colors[I] = BlendColor(FBlend, double(I) / double(Colors.size() - 1), FColors[0], FColors[1]);
    return Colors;
}

bool TGPLinearGradientBrush::WorldToGradient(QTransform* Transform) const
{
    bool Invertible = false;
    const QTransform Inv = GradientToWorld().inverted(&Invertible);
    if (Invertible && Transform)
        *Transform = Inv;
    return Invertible && FValid;
}

namespace {
// Repeated gradients drawn on a printer or into a PDF file become one function per repeat over the
// whole page, whatever the area filled: a thin ray of a sheet of rays filled thousands of them, and
// the file grew by megabytes. Where the area (Reach, in gradient units) spans a few repeats, the
// gradient is written out over just those, padded beyond them, which paints the same colours.
void UnrollRepeats(QLinearGradient& Gradient, const QRectF& Reach, bool Reflect)
{
    constexpr double MostRepeats = 64;
    const QGradientStops Stops = Gradient.stops();
    if (Stops.isEmpty() || !std::isfinite(Reach.left()) || !std::isfinite(Reach.right()))
        return;
    const double From = std::floor(Reach.left()), To = std::max(std::ceil(Reach.right()), From + 1);
    if (!(To - From <= MostRepeats))
        return;
    const int Repeats = int(To - From);
    QGradientStops Period;
    // The colours Qt pads a repeat with before its first stop and after its last.
    if (Stops.front().first > 0)
        Period.append({0.0, Stops.front().second});
    Period.append(Stops);
    if (Stops.back().first < 1)
        Period.append({1.0, Stops.back().second});
    QGradientStops Unrolled;
    Unrolled.reserve(Repeats * Period.size());
    double Last = -1;
    for (int R = 0; R < Repeats; ++R) {
        const bool Mirrored = Reflect && (int64_t(From) + R) % 2 != 0;
        for (qsizetype I = 0; I < Period.size(); ++I) {
            const QGradientStop& S = Period[Mirrored ? Period.size() - 1 - I : I];
            double P = (R + (Mirrored ? 1 - S.first : S.first)) / Repeats;
            // Equal places would replace each other: the next repeat starts a hair later.
            if (P <= Last)
                P = Last + 1e-7;
            if (P > 1)
                continue;
            Unrolled.append({P, S.second});
            Last = P;
        }
    }
    Gradient.setStart(From, 0);
    Gradient.setFinalStop(To, 0);
    Gradient.setStops(Unrolled);
    Gradient.setSpread(QGradient::PadSpread);
}
} // namespace

void TGPLinearGradientBrush::FillArea(QPainter& Painter, const QPainterPath& Area) const
{
    if (!FValid)
        return;
    const QTransform G = GradientToWorld();
    if (!G.isInvertible())
        return;

    // Stops at every blend or preset position; where the alpha changes, extra stops keep the
    // channels blending one by one rather than premultiplied.
    std::vector<double> Pos;
    if (!FBlend.Colors.empty())
        Pos.assign(FBlend.ColorPositions.begin(), FBlend.ColorPositions.end());
    else if (!FBlend.Positions.empty())
        Pos.assign(FBlend.Positions.begin(), FBlend.Positions.end());
    else
        Pos = {0.0, 1.0};
    QGradientStops Stops;
    double Last = -1;
    auto AddStop = [&](double P, ARGB C) {
        P = std::clamp(P, 0.0, 1.0);
        if (P <= Last)
            P = std::min(1.0, Last + 1e-6);
        if (P <= Last)
            return;
        Stops.append({P, QColor::fromRgba(C)});
        Last = P;
    };
    for (size_t I = 0; I < Pos.size(); ++I) {
        const double A = Pos[I];
        const ARGB CA = BlendColor(FBlend, A, FColors[0], FColors[1]);
        AddStop(A, CA);
        if (I + 1 < Pos.size()) {
            const double B = Pos[I + 1];
            const ARGB CB = BlendColor(FBlend, B, FColors[0], FColors[1]);
            if (GetAlpha(CA) != GetAlpha(CB) && B > A)
                for (int K = 1; K < 8; ++K)
                    AddStop(A + (B - A) * K / 8.0, BlendColor(FBlend, A + (B - A) * K / 8.0, FColors[0], FColors[1]));
        }
    }
    const bool Reflect = FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY;
    QLinearGradient Gradient(0, 0, 1, 0);
    Gradient.setStops(Stops);
    Gradient.setSpread(Reflect ? QGradient::ReflectSpread : QGradient::RepeatSpread);
    if (Painter.paintEngine() && Painter.paintEngine()->type() != QPaintEngine::Raster)
        UnrollRepeats(Gradient, G.inverted().mapRect(Area.controlPointRect()), Reflect);
    QBrush B(Gradient);
    B.setTransform(G);
    Painter.fillPath(Area, B);
}

// ---------------------------------------------------------------- path gradient

TGPPathGradientBrush::TGPPathGradientBrush(const TGPPointF* Points, int32_t Count, WrapMode Mode)
    : TGPGradientBrush(BrushTypePathGradient)
{
    std::vector<QPointF> P;
    if (Points && Count > 0) {
        P.reserve(size_t(Count));
        for (int32_t I = 0; I < Count; ++I)
            P.emplace_back(Points[I].X, Points[I].Y);
    }
    InitFromPoints(P, Mode);
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPPoint* Points, int32_t Count, WrapMode Mode)
    : TGPGradientBrush(BrushTypePathGradient)
{
    std::vector<QPointF> P;
    if (Points && Count > 0) {
        P.reserve(size_t(Count));
        for (int32_t I = 0; I < Count; ++I)
            P.emplace_back(Points[I].X, Points[I].Y);
    }
    InitFromPoints(P, Mode);
}

TGPPathGradientBrush::TGPPathGradientBrush(const TGPGraphicsPath* Path) : TGPGradientBrush(BrushTypePathGradient)
{
    if (!Path || Path->GetPointCount() < 2) {
        InitFromPoints({}, WrapModeClamp);
        return;
    }
    const auto& Pts = Path->Points();
    const auto& Types = Path->Types();
    std::vector<QPointF> P;
    P.reserve(Pts.size());
    for (const TGPPointF& Pt : Pts)
        P.emplace_back(Pt.X, Pt.Y);
    InitFromPoints(P, WrapModeClamp);
    if (!FValid)
        return;
    for (size_t I = 0; I < FPoints.size() && I < Types.size(); ++I)
        FPoints[I].Type = Types[I];
}

void TGPPathGradientBrush::InitFromPoints(const std::vector<QPointF>& Points, WrapMode Mode)
{
    FWrapMode = Mode;
    FSurround = {aclWhite};
    if (Points.size() < 2 || Mode < WrapModeTile || Mode > WrapModeClamp) {
        FValid = false;
        FWrapMode = WrapModeClamp;
        SetStatus(Points.size() < 2 ? OutOfMemory : InvalidParameter);
        return;
    }
    for (const QPointF& P : Points)
        if (!std::isfinite(P.x()) || !std::isfinite(P.y())) {
            FValid = false;
            SetStatus(InvalidParameter);
            return;
        }
    FPoints.reserve(Points.size());
    for (size_t I = 0; I < Points.size(); ++I)
        FPoints.push_back({Points[I], uint8_t(I == 0 ? PathPointTypeStart : PathPointTypeLine)});

    // Centre: the centroid of the area the points enclose; their mean when they enclose none.
    double A2 = 0, CX = 0, CY = 0, MX = 0, MY = 0;
    double X0 = Points[0].x(), Y0 = Points[0].y(), X1 = X0, Y1 = Y0;
    for (size_t I = 0; I < Points.size(); ++I) {
        const QPointF& P = Points[I];
        const QPointF& Q = Points[(I + 1) % Points.size()];
        const double Cross = P.x() * Q.y() - Q.x() * P.y();
        A2 += Cross;
        CX += (P.x() + Q.x()) * Cross;
        CY += (P.y() + Q.y()) * Cross;
        MX += P.x();
        MY += P.y();
        X0 = std::min(X0, P.x());
        X1 = std::max(X1, P.x());
        Y0 = std::min(Y0, P.y());
        Y1 = std::max(Y1, P.y());
    }
    FBounds = QRectF(X0, Y0, X1 - X0, Y1 - Y0);
    const double Extent = std::max(FBounds.width(), FBounds.height());
    if (std::abs(A2) > 1e-9 * std::max(1.0, Extent * Extent))
        FCenter = QPointF(CX / (3 * A2), CY / (3 * A2));
    else
        FCenter = QPointF(MX / double(Points.size()), MY / double(Points.size()));
}

TGPBrush* TGPPathGradientBrush::Clone() const { return new TGPPathGradientBrush(*this); }

Status TGPPathGradientBrush::GetCenterColor(ARGB* Color) const
{
    if (!Color)
        return SetStatus(InvalidParameter);
    *Color = FCenterColor;
    return Ok;
}

Status TGPPathGradientBrush::SetCenterColor(ARGB Color)
{
    FCenterColor = Color;
    return Ok;
}

ARGB TGPPathGradientBrush::SurroundColor(size_t Index) const
{
    return Index < FSurround.size() ? FSurround[Index] : FSurround.back();
}

Status TGPPathGradientBrush::GetSurroundColors(ARGB* Colors, int32_t* Count) const
{
    if (!Colors || !Count || *Count <= 0)
        return SetStatus(InvalidParameter);
    if (size_t(*Count) < FSurround.size())
        return SetStatus(InsufficientBuffer);
    std::copy(FSurround.begin(), FSurround.end(), Colors);
    *Count = int32_t(FSurround.size());
    return Ok;
}

Status TGPPathGradientBrush::SetSurroundColors(const ARGB* Colors, int32_t* Count)
{
    if (!Colors || !Count || *Count <= 0 || *Count > GetPointCount())
        return SetStatus(InvalidParameter);
    FSurround.assign(Colors, Colors + *Count);
    // The same colour all round is kept (and counted) as one colour.
    if (std::all_of(FSurround.begin(), FSurround.end(), [&](ARGB C) { return C == FSurround.front(); }))
        FSurround.resize(1);
    return Ok;
}

Status TGPPathGradientBrush::SetSurroundColors(const ARGB* Colors, int32_t Count)
{
    return SetSurroundColors(Colors, &Count);
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPointF* Point) const
{
    if (!Point)
        return SetStatus(InvalidParameter);
    *Point = {float(FCenter.x()), float(FCenter.y())};
    return Ok;
}

Status TGPPathGradientBrush::GetCenterPoint(TGPPoint* Point) const
{
    if (!Point)
        return SetStatus(InvalidParameter);
    *Point = {int32_t(std::lround(FCenter.x())), int32_t(std::lround(FCenter.y()))};
    return Ok;
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& Point)
{
    if (!std::isfinite(Point.X) || !std::isfinite(Point.Y))
        return SetStatus(InvalidParameter);
    FCenter = QPointF(Point.X, Point.Y);
    return Ok;
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& Point)
{
    FCenter = QPointF(Point.X, Point.Y);
    return Ok;
}

Status TGPPathGradientBrush::GetRectangle(TGPRectF* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    *Rect = {float(FBounds.x()), float(FBounds.y()), float(FBounds.width()), float(FBounds.height())};
    return Ok;
}

Status TGPPathGradientBrush::GetRectangle(TGPRect* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    *Rect = {int32_t(std::lround(FBounds.x())), int32_t(std::lround(FBounds.y())),
             int32_t(std::lround(FBounds.width())), int32_t(std::lround(FBounds.height()))};
    return Ok;
}

Status TGPPathGradientBrush::GetFocusScales(float* XScale, float* YScale) const
{
    if (!XScale || !YScale)
        return SetStatus(InvalidParameter);
    *XScale = FFocusX;
    *YScale = FFocusY;
    return Ok;
}

Status TGPPathGradientBrush::SetFocusScales(float XScale, float YScale)
{
    if (!std::isfinite(XScale) || !std::isfinite(YScale))
        return SetStatus(InvalidParameter);
    FFocusX = XScale;
    FFocusY = YScale;
    return Ok;
}

Status TGPPathGradientBrush::SetWrapMode(WrapMode Mode)
{
    if (Mode < WrapModeTile || Mode > WrapModeClamp)
        return SetStatus(InvalidParameter);
    FWrapMode = Mode;
    return Ok;
}

void TGPPathGradientBrush::PrepareScene(PathGradientRaster::TScene& Scene, bool Antialiased) const
{
    Scene.CenterColor = FCenterColor;
    // Anti-aliased edges take pixels whose centres lie just outside the path.
    Scene.Reach = Antialiased ? 1.0 : 0.01;
    const bool OneSurround =
        std::all_of(FSurround.begin(), FSurround.end(), [&](ARGB C) { return C == FSurround.front(); });
    Scene.RampOnly = !FBlend.Colors.empty() || OneSurround;
    Scene.LinearFactor = FBlend.Factors.empty();
    Scene.Opaque = GetAlpha(FCenterColor) == 255 &&
        std::all_of(FSurround.begin(), FSurround.end(), [](ARGB C) { return GetAlpha(C) == 255; });
    // The table depends on the colours and the blend alone; shapes filled one after another mostly
    // share them (the symbols of a frame, the labels of a sheet), so the thread keeps its last table.
    struct TKeptTable {
        bool Valid = false;
        bool RampOnly = false;
        ARGB From = 0, Center = 0;
        TGPGradientBlend Blend;
        std::array<uint32_t, PathGradientRaster::RampSize> Ramp{};
        std::array<float, PathGradientRaster::RampSize> Factor{};
        bool Same(const TGPGradientBlend& B, bool Only, ARGB F, ARGB C) const
        {
            return Valid && RampOnly == Only && (!Only || (From == F && Center == C)) && Blend.Factors == B.Factors &&
                Blend.Positions == B.Positions && Blend.Colors == B.Colors && Blend.ColorPositions == B.ColorPositions;
        }
    };
    thread_local TKeptTable kept;
    const ARGB from = FSurround.empty() ? 0 : FSurround.front();
    if (!kept.Same(FBlend, Scene.RampOnly, from, FCenterColor)) {
        kept.Valid = false;
        for (int i = 0; i < PathGradientRaster::RampSize; ++i) {
            const double t = double(i) / (PathGradientRaster::RampSize - 1);
            if (Scene.RampOnly)
                kept.Ramp[size_t(i)] = PremultipliedOf(BlendColor(FBlend, t, from, FCenterColor));
            else
                kept.Factor[size_t(i)] = FBlend.FactorAt(float(t));
        }
        kept.RampOnly = Scene.RampOnly;
        kept.From = from;
        kept.Center = FCenterColor;
        kept.Blend = FBlend;
        kept.Valid = true;
    }
    if (Scene.RampOnly)
        Scene.Ramp = kept.Ramp;
    else
        Scene.Factor = kept.Factor;
}

void TGPPathGradientBrush::AddFigures(PathGradientRaster::TScene& Scene, const QTransform& M) const
{
    const bool Focus = FFocusX != 0 || FFocusY != 0;
    const QPointF Center = M.map(FCenter);
    PathGradientRaster::TFigure Figure;
    Figure.Center = Center;
    Figure.Outer.reserve(FPoints.size());
    Figure.Colors.reserve(FPoints.size());
    auto AddPoint = [&](const QPointF& P, ARGB Color) {
        Figure.Outer.push_back(M.map(P));
        Figure.Colors.push_back(Color);
        if (Focus)
            Figure.Inner.push_back(
                M.map(FCenter + QPointF((P.x() - FCenter.x()) * FFocusX, (P.y() - FCenter.y()) * FFocusY)));
    };
    auto CloseFigure = [&] {
        if (Figure.Outer.size() >= 2)
            Scene.Figures.push_back(std::move(Figure));
        Figure = {};
        Figure.Center = Center;
    };
    for (size_t K = 0; K < FPoints.size(); ++K) {
        const uint8_t Kind = FPoints[K].Type & PathPointTypePathTypeMask;
        if (Kind == PathPointTypeStart && K > 0)
            CloseFigure();
        if (Kind == PathPointTypeBezier && K + 2 < FPoints.size() && !Figure.Outer.empty()) {
            // Cubic piece from the previous point; colours run between its two end points.
            const QPointF P0 = FPoints[K - 1].P, P1 = FPoints[K].P, P2 = FPoints[K + 1].P,
                          P3 = FPoints[K + 2].P;
            const ARGB C0 = SurroundColor(K - 1), C3 = SurroundColor(K + 2);
            const QPointF D0 = M.map(P0), D1 = M.map(P1), D2 = M.map(P2), D3 = M.map(P3);
            const double Len = QLineF(D0, D1).length() + QLineF(D1, D2).length() + QLineF(D2, D3).length();
            // A piece far out (a damaged record's) gets the most steps, one of no length told the least.
            const double Steps = std::ceil(std::sqrt(Len));
            const int N = Steps >= 256 ? 256 : Steps >= 1 ? int(Steps) : 1;
            for (int S = 1; S <= N; ++S) {
                const double T = double(S) / N, U = 1 - T;
                const QPointF P =
                    P0 * (U * U * U) + P1 * (3 * U * U * T) + P2 * (3 * U * T * T) + P3 * (T * T * T);
                AddPoint(P, S == N ? C3 : LerpColor(C0, C3, T));
            }
            K += 2;
            continue;
        }
        AddPoint(FPoints[K].P, SurroundColor(K));
    }
    CloseFigure();
}

namespace {
// Pictures of path gradients lately written to printers and PDF files, up to this many bytes.
constexpr qsizetype PrintedGradientBytes = 32 * 1024 * 1024;

// Image itself, or an earlier picture of this thread with the same pixels. On a printer or a PDF file
// each fill's picture is written into the job; the labels of a sheet that repeat one gradient at the
// same size make the same pixels, and drawn as one picture (one cache key) they are written once.
QImage SharedPrintedPicture(const QImage& Image)
{
    thread_local std::list<QImage> printed;
    for (auto it = printed.begin(); it != printed.end(); ++it)
        if (it->size() == Image.size() && it->format() == Image.format() && *it == Image) {
            printed.splice(printed.begin(), printed, it);
            return printed.front();
        }
    // A copy: Image may be the kept picture the next fill paints over.
    printed.push_front(Image.copy());
    qsizetype bytes = 0;
    for (auto it = printed.begin(); it != printed.end();) {
        bytes += it->sizeInBytes();
        it = bytes > PrintedGradientBytes && it != printed.begin() ? printed.erase(it) : std::next(it);
    }
    return printed.front();
}
bool SamePoints(const std::vector<QPointF>& A, const std::vector<QPointF>& B)
{
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](const QPointF& P, const QPointF& Q) {
               return P.x() == Q.x() && P.y() == Q.y();
           });
}

bool SameScene(const PathGradientRaster::TScene& A, const PathGradientRaster::TScene& B)
{
    if (A.CenterColor != B.CenterColor || A.Reach != B.Reach || A.RampOnly != B.RampOnly ||
        A.LinearFactor != B.LinearFactor || A.Opaque != B.Opaque || A.Ramp != B.Ramp || A.Factor != B.Factor ||
        A.Figures.size() != B.Figures.size())
        return false;
    for (size_t I = 0; I < A.Figures.size(); ++I) {
        const PathGradientRaster::TFigure& F = A.Figures[I];
        const PathGradientRaster::TFigure& G = B.Figures[I];
        if (F.Center.x() != G.Center.x() || F.Center.y() != G.Center.y() || F.Colors != G.Colors ||
            !SamePoints(F.Outer, G.Outer) || !SamePoints(F.Inner, G.Inner))
            return false;
    }
    return true;
}

// The printed picture of a scene rendered lately at the same size on this thread, or a null image: the
// labels of a sheet repeat one gradient at the same place against its brush, and rendering it again for
// each of them cost more than the rest of their frames.
struct TPrintedScene {
    PathGradientRaster::TScene Scene;
    QImage Picture;
};
std::list<TPrintedScene>& PrintedScenes()
{
    thread_local std::list<TPrintedScene> scenes;
    return scenes;
}

QImage PrintedSceneOf(const PathGradientRaster::TScene& Scene, int Width, int Height)
{
    std::list<TPrintedScene>& scenes = PrintedScenes();
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
        if (it->Picture.width() == Width && it->Picture.height() == Height && SameScene(it->Scene, Scene)) {
            scenes.splice(scenes.begin(), scenes, it);
            return scenes.front().Picture;
        }
    return {};
}

void KeepPrintedScene(const PathGradientRaster::TScene& Scene, const QImage& Picture)
{
    // A frame of many symbols fills as many gradients on each label.
    constexpr size_t KeptScenes = 64;
    std::list<TPrintedScene>& scenes = PrintedScenes();
    scenes.push_front({Scene, Picture});
    qsizetype bytes = 0;
    size_t count = 0;
    for (auto it = scenes.begin(); it != scenes.end();) {
        bytes += it->Picture.sizeInBytes();
        const bool over = ++count > KeptScenes || (bytes > PrintedGradientBytes && it != scenes.begin());
        it = over ? scenes.erase(it) : std::next(it);
    }
}
} // namespace

void TGPPathGradientBrush::FillArea(QPainter& Painter, const QPainterPath& Area) const
{
    if (!FValid || Area.isEmpty())
        return;
    const QTransform WorldToDevice = Painter.combinedTransform();
    const QTransform BrushToDevice = FTransform.Transform() * WorldToDevice;
    if (!BrushToDevice.isInvertible())
        return;
    const QPainterPath DeviceArea = WorldToDevice.map(Area);

    // The device pixels to render: the area within the clip and the device.
    QRectF Target = DeviceArea.boundingRect();
    if (Painter.hasClipping())
        Target &= WorldToDevice.mapRect(Painter.clipBoundingRect());
    if (const QPaintDevice* Dev = Painter.device(); Dev && Dev->width() > 0 && Dev->height() > 0)
        Target &= QRectF(0, 0, Dev->width(), Dev->height());
    if (FWrapMode == WrapModeClamp)
        Target &= BrushToDevice.mapRect(FBounds).adjusted(-1, -1, 1, 1);
    const QRect Pixels = Target.toAlignedRect();
    if (Pixels.isEmpty())
        return;
    // On a printer or PDF file the picture keeps its place against the brush's origin rather than the
    // device's pixels, which no eye sees there: the same gradient on every label of a sheet then makes
    // the same picture, which the job holds once (SharedPrintedPicture).
    const QPaintDevice* Device = Painter.device();
    const bool Printed = Device && Device->devType() != QInternal::Image;
    QPointF Corner = Pixels.topLeft();
    QSizeF Span = Pixels.size();
    if (Printed) {
        const QPointF O(BrushToDevice.dx(), BrushToDevice.dy());
        Corner = O + QPointF(std::floor(Target.left() - O.x()), std::floor(Target.top() - O.y()));
        Span = QSizeF(std::ceil(Target.right() - Corner.x()), std::ceil(Target.bottom() - Corner.y()));
    }
    double Scale = 1;
    const double Count = Span.width() * Span.height();
    if (Count > MaxGradientPixels)
        Scale = std::sqrt(MaxGradientPixels / Count);
    const int IW = std::max(1, int(std::ceil(Span.width() * Scale)));
    const int IH = std::max(1, int(std::ceil(Span.height() * Scale)));
    const QTransform DeviceToImage =
        QTransform::fromTranslate(-Corner.x(), -Corner.y()) * QTransform::fromScale(Scale, Scale);
    const QTransform BrushToImage = BrushToDevice * DeviceToImage;

    PathGradientRaster::TScene Scene;
    PrepareScene(Scene, Painter.testRenderHint(QPainter::Antialiasing));

    // Tiles in brush space that reach the target (one when clamped).
    int I0 = 0, I1 = 0, J0 = 0, J1 = 0;
    const double TW = FBounds.width(), TH = FBounds.height();
    if (FWrapMode != WrapModeClamp && TW > 0 && TH > 0) {
        const QRectF B = BrushToDevice.inverted().mapRect(QRectF(Pixels));
        auto TileIndex = [](double V) { return int(std::clamp(std::floor(V), -1e6, 1e6)); };
        I0 = TileIndex((B.left() - FBounds.left()) / TW);
        I1 = TileIndex((B.right() - FBounds.left()) / TW);
        J0 = TileIndex((B.top() - FBounds.top()) / TH);
        J1 = TileIndex((B.bottom() - FBounds.top()) / TH);
        // Very many tiles are each too small to see: draw those around the path only.
        while (double(I1 - I0 + 1) * double(J1 - J0 + 1) > MaxGradientTiles) {
            I0 = std::max(I0, -32);
            I1 = std::min(I1, 32);
            J0 = std::max(J0, -32);
            J1 = std::min(J1, 32);
            if (double(I1 - I0 + 1) * double(J1 - J0 + 1) > MaxGradientTiles)
                I1 = I0 + MaxGradientTiles / std::max(1, J1 - J0 + 1) - 1;
        }
    }
    const bool FlipX = FWrapMode == WrapModeTileFlipX || FWrapMode == WrapModeTileFlipXY;
    const bool FlipY = FWrapMode == WrapModeTileFlipY || FWrapMode == WrapModeTileFlipXY;
    for (int J = J0; J <= J1; ++J)
        for (int I = I0; I <= I1; ++I) {
            // Tile (I, J): mirrored in its own box where the wrap mode flips, then moved.
            QTransform Tile;
            const bool MX = FlipX && (I & 1), MY = FlipY && (J & 1);
            if (MX || MY)
                Tile = QTransform::fromTranslate(-FBounds.center().x(), -FBounds.center().y()) *
                    QTransform::fromScale(MX ? -1 : 1, MY ? -1 : 1) *
                    QTransform::fromTranslate(FBounds.center().x(), FBounds.center().y());
            Tile *= QTransform::fromTranslate(I * TW, J * TH);
            AddFigures(Scene, Tile * BrushToImage);
        }

    // Labels and previews repaint at one size: their picture is kept for the next fill, which saves
    // mapping fresh pages for every fill. Anything still holding it makes the next fill copy it.
    thread_local QImage Kept;
    QImage Fresh;
    const bool Keep = double(IW) * IH <= MaxKeptGradientPixels;
    QImage& Image = Keep ? Kept : Fresh;
    QImage Picture = Printed ? PrintedSceneOf(Scene, IW, IH) : QImage();
    if (Picture.isNull()) {
        if (Image.width() != IW || Image.height() != IH)
            Image = QImage(IW, IH, QImage::Format_ARGB32_Premultiplied);
        if (Image.isNull())
            return;
        Image.fill(Qt::transparent);
        PathGradientRaster::Render(Image, Scene);
        Picture = Printed ? SharedPrintedPicture(Image) : Image;
        if (Printed)
            KeepPrintedScene(Scene, Picture);
    }

    QBrush B(Picture);
    B.setTransform(DeviceToImage.inverted());
    Painter.save();
    Painter.resetTransform();
    Painter.setBrushOrigin(0, 0);
    // A texture brush repeats; the picture holds the gradient only once. Outside the brush's
    // path the picture is left transparent, so clamping needs no clip of its own.
    Painter.setClipRect(Pixels, Qt::IntersectClip);
    Painter.fillPath(DeviceArea, B);
    Painter.restore();
}

bool TGPPathGradientBrush::SameColours(const TGPPathGradientBrush& Other) const
{
    return FCenterColor == Other.FCenterColor && FSurround == Other.FSurround && FBlend.Factors == Other.FBlend.Factors &&
        FBlend.Positions == Other.FBlend.Positions && FBlend.Colors == Other.FBlend.Colors &&
        FBlend.ColorPositions == Other.FBlend.ColorPositions;
}

void TGPPathGradientBrush::FillAreas(QPainter& Painter, const std::vector<TArea>& Areas,
                                     const std::optional<QRectF>& ClipRect)
{
    // What one picture serves: clamped brushes of the first one's colours. The rest fill one by one.
    std::vector<const TArea*> Together;
    const TGPPathGradientBrush* First = nullptr;
    for (const TArea& A : Areas) {
        if (!A.Brush || !A.Brush->FValid || A.Area.isEmpty())
            continue;
        if (!First && A.Brush->FWrapMode == WrapModeClamp)
            First = A.Brush;
        if (First && A.Brush->FWrapMode == WrapModeClamp && A.Brush->SameColours(*First))
            Together.push_back(&A);
        else
            A.Brush->FillArea(Painter, A.Area);
    }
    if (Together.empty())
        return;
    const QTransform WorldToDevice = Painter.combinedTransform();
    QRectF Limit;
    if (const QPaintDevice* Dev = Painter.device(); Dev && Dev->width() > 0 && Dev->height() > 0)
        Limit = QRectF(0, 0, Dev->width(), Dev->height());
    if (Painter.hasClipping()) {
        const QRectF Clip = WorldToDevice.mapRect(Painter.clipBoundingRect());
        Limit = Limit.isEmpty() ? Clip : Limit & Clip;
    }
    // Each area with its device outline and the pixels it renders, top to bottom.
    struct TPiece {
        const TArea* Area;
        QPainterPath Device;
        QRect Pixels;
    };
    std::vector<TPiece> Pieces;
    Pieces.reserve(Together.size());
    for (const TArea* A : Together) {
        QPainterPath Device = WorldToDevice.map(A->Area);
        QRectF Target = Device.boundingRect();
        if (!Limit.isEmpty())
            Target &= Limit;
        const QRect Pixels = Target.toAlignedRect();
        if (Pixels.isEmpty())
            continue;
        // An area too large for the shared pictures renders its own, coarser where it must.
        if (double(Pixels.width()) * double(Pixels.height()) > MaxKeptGradientPixels) {
            A->Brush->FillArea(Painter, A->Area);
            continue;
        }
        Pieces.push_back({A, std::move(Device), Pixels});
    }
    if (Pieces.empty())
        return;
    std::stable_sort(Pieces.begin(), Pieces.end(),
                     [](const TPiece& X, const TPiece& Y) { return X.Pixels.top() < Y.Pixels.top(); });

    PathGradientRaster::TScene Scene;
    First->PrepareScene(Scene, Painter.testRenderHint(QPainter::Antialiasing));
    // On a raster image, blending by hand through each area's coverage: the painter would hand the
    // fill of every area to its worker threads and blend the picture span by span.
    QImage* Direct = nullptr;
    std::optional<QRect> DirectClip;
    if (Painter.paintEngine() && Painter.paintEngine()->type() == QPaintEngine::Raster && Painter.device() &&
        Painter.device()->devType() == QInternal::Image &&
        Painter.compositionMode() == QPainter::CompositionMode_SourceOver && Painter.opacity() >= 1.0 &&
        Painter.testRenderHint(QPainter::Antialiasing)) {
        auto* Image = static_cast<QImage*>(Painter.device());
        DirectClip = RasterClipRect(Painter, ClipRect);
        if (DirectClip && Image->isDetached())
            Direct = Image;
    }
    // One picture kept from fill to fill, for a group of areas at a time: fresh pages for every
    // group would cost more than rendering them.
    thread_local std::vector<uint32_t> Kept;
    Painter.save();
    Painter.resetTransform();
    Painter.setBrushOrigin(0, 0);
    auto RenderGroup = [&](size_t From, size_t To, const QRect& Group) {
        const size_t Need = size_t(Group.width()) * size_t(Group.height());
        if (Kept.size() < Need)
            Kept.resize(Need);
        QImage Image(reinterpret_cast<uchar*>(Kept.data()), Group.width(), Group.height(), Group.width() * 4,
                     QImage::Format_ARGB32_Premultiplied);
        // The pixels of each area's own picture, moved by whole pixels: each area gets the pixels
        // its own fill would give. Only the areas' rectangles are cleared: nothing else is read.
        const QTransform DeviceToImage = QTransform::fromTranslate(-Group.x(), -Group.y());
        Scene.Figures.clear();
        for (size_t I = From; I < To; ++I) {
            const QRect R = Pieces[I].Pixels.translated(-Group.topLeft());
            for (int Y = R.top(); Y <= R.bottom(); ++Y)
                std::fill_n(Kept.data() + size_t(Y) * size_t(Group.width()) + size_t(R.left()), size_t(R.width()), 0u);
            const TGPPathGradientBrush* Brush = Pieces[I].Area->Brush;
            const QTransform BrushToDevice = Brush->FTransform.Transform() * WorldToDevice;
            if (BrushToDevice.isInvertible())
                Brush->AddFigures(Scene, BrushToDevice * DeviceToImage);
        }
        PathGradientRaster::Render(Image, Scene);
        QBrush B(Image);
        B.setTransform(DeviceToImage.inverted());
        // Area by area: the rasterizer takes far longer over one outline of many figures.
        for (size_t I = From; I < To; ++I) {
            if (Direct &&
                BlendThroughArea(*Direct, *DirectClip & Pieces[I].Pixels, Image, Group.topLeft(), Pieces[I].Device))
                continue;
            Painter.save();
            Painter.setClipRect(Pieces[I].Pixels, Qt::IntersectClip);
            Painter.fillPath(Pieces[I].Device, B);
            Painter.restore();
        }
    };
    size_t Start = 0;
    QRect Group = Pieces[0].Pixels;
    for (size_t I = 1; I <= Pieces.size(); ++I) {
        if (I < Pieces.size()) {
            const QRect Joined = Group | Pieces[I].Pixels;
            if (double(Joined.width()) * double(Joined.height()) <= MaxGroupPixels) {
                Group = Joined;
                continue;
            }
        }
        RenderGroup(Start, I, Group);
        if (I < Pieces.size()) {
            Start = I;
            Group = Pieces[I].Pixels;
        }
    }
    Painter.restore();
}

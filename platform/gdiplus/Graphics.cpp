#include "platform/gdiplus/Graphics.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PageInk.h"
#include "platform/gdi/PainterClip.h"
#include "platform/gdiplus/AreaCoverage.h"
#include "platform/gdiplus/AreaPieces.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GlyphMasks.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/RectangleFill.h"
#include "platform/gdiplus/Region.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <vector>

namespace {

// Dashed lines of at least this many points are drawn from their outline's summed coverage on
// raster images (StrokeWorldPath); shorter ones, a frame or a curve, keep the pen's own stroke
// and its cached masks.
constexpr int LongDashedLineElements = 500;

// Outlines of recent strokes: a line repainted unchanged (a scroll, a zoom preview, a second view)
// is outlined once, though its pen is made anew at every paint. Bounded in entries and in the
// outlines' elements; zoom previews paint in a worker thread.
struct TStrokeKey {
    std::vector<double> Pen;
    QPainterPath Path;
    size_t Hash = 0;
    bool operator==(const TStrokeKey& O) const { return Hash == O.Hash && Pen == O.Pen && Path == O.Path; }
};

struct TStrokeCache {
    static constexpr size_t MaxEntries = 32;
    static constexpr qsizetype MaxElements = 4 * 1024 * 1024;
    std::mutex Lock;
    std::list<std::pair<TStrokeKey, QPainterPath>> Entries; // newest first
    qsizetype Elements = 0;
};

QPainterPath CachedStrokeArea(const TGPPen& Pen, const QPainterPath& Path, const QTransform& WorldToDevice)
{
    // Arrow caps and brushes are keyed by nothing here: their outlines are made each time.
    if (Pen.Brush() || Pen.GetStartCap() == LineCapCustom || Pen.GetEndCap() == LineCapCustom)
        return Pen.StrokeArea(Path, WorldToDevice);
    TStrokeKey Key;
    TGPMatrix M;
    Pen.GetTransform(&M);
    const QTransform T = M.ToQTransform();
    // The outline depends on the device only through its scale (a pen of width 0, the flatness).
    Key.Pen = {WorldToDevice.m11(), WorldToDevice.m12(), WorldToDevice.m21(), WorldToDevice.m22(),
               double(Pen.GetWidth()), double(Pen.GetStartCap()), double(Pen.GetEndCap()), double(Pen.GetDashCap()),
               double(Pen.GetLineJoin()), double(Pen.GetMiterLimit()), double(Pen.GetDashStyle()),
               double(Pen.GetDashOffset()), double(Pen.GetAlignment()), T.m11(), T.m12(), T.m21(), T.m22(),
               double(Path.fillRule())};
    for (const float D : Pen.DashPattern())
        Key.Pen.push_back(D);
    Key.Pen.push_back(-1);
    std::vector<float> Compound(size_t(Pen.GetCompoundArrayCount()));
    if (!Compound.empty())
        Pen.GetCompoundArray(Compound.data(), int32_t(Compound.size()));
    Key.Pen.insert(Key.Pen.end(), Compound.begin(), Compound.end());
    size_t H = qHashRange(Key.Pen.begin(), Key.Pen.end());
    for (int I = 0; I < Path.elementCount(); ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        H = qHashMulti(H, E.x, E.y, int(E.type));
    }
    Key.Hash = H;
    Key.Path = Path;
    static TStrokeCache C;
    {
        const std::lock_guard<std::mutex> Guard(C.Lock);
        for (auto It = C.Entries.begin(); It != C.Entries.end(); ++It)
            if (It->first == Key) {
                C.Entries.splice(C.Entries.begin(), C.Entries, It);
                return C.Entries.front().second;
            }
    }
    QPainterPath Area = Pen.StrokeArea(Path, WorldToDevice);
    const qsizetype Size = Area.elementCount() + Path.elementCount();
    if (Size > TStrokeCache::MaxElements / 4)
        return Area;
    const std::lock_guard<std::mutex> Guard(C.Lock);
    C.Entries.emplace_front(std::move(Key), Area);
    C.Elements += Size;
    while (C.Entries.size() > TStrokeCache::MaxEntries || C.Elements > TStrokeCache::MaxElements) {
        C.Elements -= C.Entries.back().second.elementCount() + C.Entries.back().first.Path.elementCount();
        C.Entries.pop_back();
    }
    return Area;
}

// The rectangle a path outlines when it is one upright rectangle (four or five corners, one figure).
std::optional<QRectF> UprightRectOf(const QPainterPath& Path)
{
    const int n = Path.elementCount();
    if (n < 4 || n > 5)
        return std::nullopt;
    const QRectF r = Path.controlPointRect();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = Path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (e.x != r.left() && e.x != r.right()) || (e.y != r.top() && e.y != r.bottom()))
            return std::nullopt;
        if (i > 0) {
            const QPainterPath::Element p = Path.elementAt(i - 1);
            if (p.x != e.x && p.y != e.y)
                return std::nullopt;
        }
    }
    return r;
}

// The clip as the painter holds it, where it is an upright rectangle; nullopt for any other clip.
std::optional<QRectF> UprightClipRect(const std::optional<QPainterPath>& Clip, const QTransform& ToPainter)
{
    if (!Clip || ToPainter.type() > QTransform::TxScale)
        return std::nullopt;
    const std::optional<QRectF> r = UprightRectOf(*Clip);
    if (!r)
        return std::nullopt;
    return ToPainter.mapRect(*r);
}

// Whether Clip (device pixels) cuts nothing of Ink (painter coordinates): no clip, or an upright
// rectangle that holds the ink and the next pixel around it.
bool ClipLeavesWhole(const std::optional<QPainterPath>& Clip, const QTransform& ToPainter, const QRectF& Ink)
{
    if (!Clip)
        return true;
    const std::optional<QRectF> r = UprightClipRect(Clip, ToPainter);
    const QRectF near = Ink.adjusted(-1, -1, 1, 1);
    return r && std::isfinite(near.left()) && std::isfinite(near.top()) && std::isfinite(near.right()) &&
        std::isfinite(near.bottom()) && r->contains(near);
}

// Area filled with a linear gradient through its coverage mask (DrawOutlineMaskRamp); false where
// masks do not apply.
bool FillGradientMask(QPainter& Painter, const TGPLinearGradientBrush& Brush, const QPainterPath& Area,
                      const std::optional<QRectF>& ClipRect)
{
    QTransform toGradient;
    bool invertible = false;
    const QTransform fromDevice = Painter.deviceTransform().inverted(&invertible);
    if (!invertible || !Brush.WorldToGradient(&toGradient))
        return false;
    // The gradient position of a device pixel's centre, as the raster engine samples it.
    const QTransform m = fromDevice * toGradient;
    TMaskRamp ramp;
    ramp.TX = m.m11();
    ramp.TY = m.m21();
    ramp.T0 = m.dx() + (ramp.TX + ramp.TY) / 2;
    ramp.Mirror = Brush.Mirrored();
    const std::vector<ARGB> colors = Brush.ColorRamp(1024);
    ramp.Colors.assign(colors.begin(), colors.end());
    return DrawOutlineMaskRamp(Painter, Area, ramp, ClipRect);
}

// The intersection of two outlines by the path operation. A sheet's labels intersect the same two
// outlines at other places (a barrel with its percent area): the outlines are taken to 1/1024 pixel
// from the whole pixel above and left of the first, and the last intersections are kept per thread.
QPainterPath IntersectedOutlines(const QPainterPath& A, const QPainterPath& B)
{
    constexpr double Steps = 1024;
    const QRectF Bounds = A.controlPointRect().united(B.controlPointRect());
    if (!(std::abs(Bounds.left()) < 1e6 && std::abs(Bounds.top()) < 1e6 && std::abs(Bounds.right()) < 1e6 &&
          std::abs(Bounds.bottom()) < 1e6))
        return A.intersected(B);
    const QPointF Origin(std::floor(A.controlPointRect().left()), std::floor(A.controlPointRect().top()));
    std::vector<int32_t> Key;
    Key.reserve(size_t(A.elementCount() + B.elementCount()) * 3 + 4);
    QPainterPath Local[2] = {A, B};
    for (QPainterPath& P : Local) {
        Key.push_back(int32_t(P.fillRule()));
        Key.push_back(int32_t(P.elementCount()));
        for (int I = 0; I < P.elementCount(); ++I) {
            const QPainterPath::Element E = P.elementAt(I);
            const double X = std::round((E.x - Origin.x()) * Steps), Y = std::round((E.y - Origin.y()) * Steps);
            Key.push_back(int32_t(E.type));
            Key.push_back(int32_t(X));
            Key.push_back(int32_t(Y));
            P.setElementPositionAt(I, X / Steps, Y / Steps);
        }
    }
    struct TKeptIntersection {
        std::vector<int32_t> Key;
        QPainterPath Result;
    };
    thread_local std::list<TKeptIntersection> Kept;
    for (auto It = Kept.begin(); It != Kept.end(); ++It)
        if (It->Key == Key) {
            Kept.splice(Kept.begin(), Kept, It);
            return Kept.front().Result.translated(Origin);
        }
    QPainterPath Result = Local[0].intersected(Local[1]);
    Kept.push_front({std::move(Key), Result});
    if (Kept.size() > 32)
        Kept.pop_back();
    return Result.translated(Origin);
}

// The intersection of two areas, without a path operation where one is a rectangle holding the
// other whole.
QPainterPath IntersectedAreas(const QPainterPath& A, const QPainterPath& B)
{
    const std::optional<QRectF> ra = UprightRectOf(A), rb = UprightRectOf(B);
    if (ra && rb) {
        QPainterPath both;
        both.addRect(*ra & *rb);
        return both;
    }
    if (ra && ra->contains(B.boundingRect()))
        return B;
    if (rb && rb->contains(A.boundingRect()))
        return A;
    return IntersectedOutlines(A, B);
}

QPainterPath RectPath(const QRectF& R)
{
    QPainterPath P;
    P.addRect(R.normalized());
    return P;
}

TGPRectF RectFOf(const QRectF& R) { return {float(R.x()), float(R.y()), float(R.width()), float(R.height())}; }

TGPRect ToRect(const QRectF& R)
{
    const int32_t L = int32_t(std::floor(R.left())), T = int32_t(std::floor(R.top()));
    return {L, T, int32_t(std::ceil(R.right())) - L, int32_t(std::ceil(R.bottom())) - T};
}

QRectF Q(const TGPRectF& R) { return QRectF(R.X, R.Y, R.Width, R.Height); }
QRectF Q(const TGPRect& R) { return QRectF(R.X, R.Y, R.Width, R.Height); }

std::vector<TGPPointF> ToF(const TGPPoint* P, int32_t Count)
{
    std::vector<TGPPointF> R;
    for (int32_t I = 0; P && I < Count; ++I)
        R.push_back({float(P[I].X), float(P[I].Y)});
    return R;
}

std::vector<TGPRectF> ToF(const TGPRect* Rects, int32_t Count)
{
    std::vector<TGPRectF> R;
    for (int32_t I = 0; Rects && I < Count; ++I)
        R.push_back({float(Rects[I].X), float(Rects[I].Y), float(Rects[I].Width), float(Rects[I].Height)});
    return R;
}

} // namespace

// ---------------------------------------------------------------- construction

TGPGraphics::TGPGraphics(QPaintDevice* Device)
{
    if (!Device || Device->width() <= 0 || Device->height() <= 0) {
        SetStatus(InvalidParameter);
        return;
    }
    FOwnedPainter = std::make_unique<QPainter>(Device);
    if (!FOwnedPainter->isActive()) {
        FOwnedPainter.reset();
        SetStatus(GenericError);
        return;
    }
    FPainter = FOwnedPainter.get();
    InitDevice(Device);
}

TGPGraphics::TGPGraphics(TGPImage* Image)
{
    auto* Bitmap = dynamic_cast<TGPBitmap*>(Image);
    if (!Bitmap || Bitmap->QtImageRef().isNull()) {
        SetStatus(InvalidParameter);
        return;
    }
    QImage& Img = Bitmap->QtImageRef();
    if (Img.format() == QImage::Format_Indexed8 || Img.format() == QImage::Format_Mono ||
        Img.format() == QImage::Format_MonoLSB) {
        // The platform cannot draw on indexed bitmaps either.
        SetStatus(InvalidParameter);
        return;
    }
    FOwnedPainter = std::make_unique<QPainter>(&Img);
    if (!FOwnedPainter->isActive()) {
        FOwnedPainter.reset();
        SetStatus(GenericError);
        return;
    }
    FPainter = FOwnedPainter.get();
    InitDevice(&Img);
    const float Dx = Image->GetHorizontalResolution(), Dy = Image->GetVerticalResolution();
    if (Dx > 0)
        FDpiX = Dx;
    if (Dy > 0)
        FDpiY = Dy;
}

TGPGraphics::TGPGraphics(QPainter* Painter)
{
    if (!Painter || !Painter->isActive()) {
        SetStatus(InvalidParameter);
        return;
    }
    FPainter = Painter;
    FBase = Painter->transform();
    InitDevice(Painter->device());
}

TGPGraphics::TGPGraphics(HDC DC)
{
    if (!DC) {
        SetStatus(InvalidParameter);
        return;
    }
    FPainter = DC->Painter();
    FBase = DC->BaseTransform();
    FDpiX = DC->Caps().LogPixelsX;
    FDpiY = DC->Caps().LogPixelsY;
    FPrinter = DC->Caps().Technology == 2;
    FDeviceBounds = QRectF(0, 0, DC->Caps().HorzRes, DC->Caps().VertRes);
    // The device context's clip (device pixels) becomes the starting clip.
    if (DC->ClipRegion()) {
        QPainterPath P;
        P.addRegion(*DC->ClipRegion());
        FState.Clip = P;
    }
}

TGPGraphics::~TGPGraphics()
{
    FHdc.reset();
    if (FPainter && !FOwnedPainter)
        FPainter->setTransform(FBase);
}

void TGPGraphics::InitDevice(QPaintDevice* Device)
{
    if (!Device)
        return;
    FDpiX = Device->logicalDpiX() > 0 ? Device->logicalDpiX() : 96;
    FDpiY = Device->logicalDpiY() > 0 ? Device->logicalDpiY() : 96;
    if (auto* Img = dynamic_cast<QImage*>(Device); Img && Img->dotsPerMeterX() > 0) {
        FDpiX = Img->dotsPerMeterX() * 0.0254;
        FDpiY = Img->dotsPerMeterY() * 0.0254;
    }
    FPrinter = Device->devType() == QInternal::Printer;
    FDeviceBounds = QRectF(0, 0, Device->width(), Device->height());
}

Status TGPGraphics::Flush(FlushIntention) { return Ok; }

// ---------------------------------------------------------------- state

Status TGPGraphics::SetSmoothingMode(SmoothingMode Mode)
{
    if (Mode < SmoothingModeDefault || Mode > SmoothingModeAntiAlias8x8)
        return SetStatus(InvalidParameter);
    FState.Smoothing = Mode;
    return Ok;
}

Status TGPGraphics::SetInterpolationMode(InterpolationMode Mode)
{
    if (Mode < InterpolationModeDefault || Mode > InterpolationModeHighQualityBicubic)
        return SetStatus(InvalidParameter);
    FState.Interpolation = Mode;
    return Ok;
}

Status TGPGraphics::SetCompositingMode(CompositingMode Mode)
{
    if (Mode != CompositingModeSourceOver && Mode != CompositingModeSourceCopy)
        return SetStatus(InvalidParameter);
    FState.Compositing = Mode;
    return Ok;
}

Status TGPGraphics::SetCompositingQuality(CompositingQuality Quality)
{
    if (Quality < CompositingQualityDefault || Quality > CompositingQualityAssumeLinear)
        return SetStatus(InvalidParameter);
    FState.CompositingQ = Quality;
    return Ok;
}

Status TGPGraphics::SetPixelOffsetMode(PixelOffsetMode Mode)
{
    if (Mode < PixelOffsetModeDefault || Mode > PixelOffsetModeHalf)
        return SetStatus(InvalidParameter);
    FState.PixelOffset = Mode;
    return Ok;
}

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint Hint)
{
    if (Hint < TextRenderingHintSystemDefault || Hint > TextRenderingHintClearTypeGridFit)
        return SetStatus(InvalidParameter);
    FState.TextHint = Hint;
    return Ok;
}

Status TGPGraphics::SetTextContrast(uint32_t Contrast)
{
    if (Contrast > 12)
        return SetStatus(InvalidParameter);
    FState.TextContrast = Contrast;
    return Ok;
}

Status TGPGraphics::SetRenderingOrigin(int32_t, int32_t) { return Ok; }

Status TGPGraphics::GetRenderingOrigin(int32_t* X, int32_t* Y) const
{
    if (!X || !Y)
        return SetStatus(InvalidParameter);
    *X = 0;
    *Y = 0;
    return Ok;
}

GraphicsState TGPGraphics::Save()
{
    const uint32_t Token = FNextToken++;
    FSaved[Token] = FState;
    return Token;
}

Status TGPGraphics::Restore(GraphicsState State)
{
    auto It = FSaved.find(State);
    if (It == FSaved.end())
        return Ok; // an unknown or already restored state is ignored, as on the platform
    FState = It->second;
    // States saved after this one are dropped with it.
    FSaved.erase(It, FSaved.end());
    return Ok;
}

GraphicsContainer TGPGraphics::BeginContainer()
{
    const uint32_t Token = Save();
    // The container's page space is where the outer world transform and page mapping led.
    FState.Container = WorldToDevice();
    FState.World.Reset();
    FState.PageUnit = UnitPixel;
    FState.PageScale = 1;
    return Token;
}

Status TGPGraphics::EndContainer(GraphicsContainer State) { return Restore(State); }

// ---------------------------------------------------------------- transforms

double TGPGraphics::UnitToPixels(Unit U, double Dpi) const
{
    switch (U) {
    case UnitPoint: return Dpi / 72;
    case UnitInch: return Dpi;
    case UnitDocument: return Dpi / 300;
    case UnitMillimeter: return Dpi / 25.4;
    case UnitDisplay: return FPrinter ? Dpi / 100 : 1;
    default: return 1;
    }
}

namespace {

// Whether A and B hold the same values, exactly.
bool SameTransform(const QTransform& A, const QTransform& B)
{
    return A.m11() == B.m11() && A.m12() == B.m12() && A.m13() == B.m13() && A.m21() == B.m21() &&
        A.m22() == B.m22() && A.m23() == B.m23() && A.m31() == B.m31() && A.m32() == B.m32() && A.m33() == B.m33();
}

} // namespace

const TGPGraphics::TTransforms& TGPGraphics::Transforms() const
{
    TTransforms& T = FTransforms;
    if (T.Valid && T.PageScale == double(FState.PageScale) && T.PageUnit == FState.PageUnit &&
        T.PixelOffset == FState.PixelOffset && T.DpiX == FDpiX && T.DpiY == FDpiY && T.Printer == FPrinter &&
        SameTransform(T.World, FState.World.Transform()) && SameTransform(T.Container, FState.Container) &&
        SameTransform(T.Base, FBase))
        return T;
    T.World = FState.World.Transform();
    T.Container = FState.Container;
    T.Base = FBase;
    T.PageScale = FState.PageScale;
    T.PageUnit = FState.PageUnit;
    T.PixelOffset = FState.PixelOffset;
    T.DpiX = FDpiX;
    T.DpiY = FDpiY;
    T.Printer = FPrinter;
    const double S = FState.PageScale;
    T.PageToDevice = QTransform::fromScale(UnitToPixels(FState.PageUnit, FDpiX) * S, UnitToPixels(FState.PageUnit, FDpiY) * S) *
        FState.Container;
    T.WorldToDevice = FState.World.Transform() * T.PageToDevice;
    // Integer device coordinates are pixel centres unless the half-pixel offset is chosen. A centre
    // lying exactly on an edge belongs to the shape at its left and top edges, not at its right and
    // bottom ones; Qt decides such ties the other way, so the shift stops just short of half a pixel.
    const bool Half = FState.PixelOffset == PixelOffsetModeHalf || FState.PixelOffset == PixelOffsetModeHighQuality;
    constexpr double CentreShift = 0.5 - 1.0 / 64; // Qt snaps to 1/64 pixel
    T.DeviceToPainter = Half ? FBase : QTransform::fromTranslate(CentreShift, CentreShift) * FBase;
    T.WorldToPainter = T.WorldToDevice * T.DeviceToPainter;
    // Their kinds are known before they are handed out, not worked out by every copy.
    (void)T.PageToDevice.type();
    (void)T.WorldToDevice.type();
    (void)T.DeviceToPainter.type();
    (void)T.WorldToPainter.type();
    T.Valid = true;
    return T;
}

QTransform TGPGraphics::PageToDevice() const { return Transforms().PageToDevice; }

QTransform TGPGraphics::WorldToDevice() const { return Transforms().WorldToDevice; }

QTransform TGPGraphics::DeviceToPainter() const { return Transforms().DeviceToPainter; }

QTransform TGPGraphics::WorldToPainter() const { return Transforms().WorldToPainter; }

Status TGPGraphics::SetTransform(const TGPMatrix* Matrix) { return SetStatus(FState.World.Set(Matrix)); }

Status TGPGraphics::GetTransform(TGPMatrix* Matrix) const { return SetStatus(FState.World.Get(Matrix)); }

Status TGPGraphics::ResetTransform()
{
    FState.World.Reset();
    return Ok;
}

Status TGPGraphics::MultiplyTransform(const TGPMatrix* Matrix, MatrixOrder Order)
{
    return SetStatus(FState.World.Multiply(Matrix, Order));
}

Status TGPGraphics::TranslateTransform(float DX, float DY, MatrixOrder Order)
{
    return SetStatus(FState.World.Translate(DX, DY, Order));
}

Status TGPGraphics::ScaleTransform(float SX, float SY, MatrixOrder Order)
{
    return SetStatus(FState.World.Scale(SX, SY, Order));
}

Status TGPGraphics::RotateTransform(float Angle, MatrixOrder Order)
{
    return SetStatus(FState.World.Rotate(Angle, Order));
}

Status TGPGraphics::SetPageUnit(Unit PageUnit)
{
    if (PageUnit <= UnitWorld || PageUnit > UnitMillimeter)
        return SetStatus(InvalidParameter);
    FState.PageUnit = PageUnit;
    return Ok;
}

Status TGPGraphics::SetPageScale(float Scale)
{
    if (!std::isfinite(Scale) || Scale <= 0 || Scale > 1e9f)
        return SetStatus(InvalidParameter);
    FState.PageScale = Scale;
    return Ok;
}

Status TGPGraphics::TransformPoints(CoordinateSpace DestSpace, CoordinateSpace SrcSpace, TGPPointF* Points,
                                    int32_t Count) const
{
    if (!Points || Count < 0 || DestSpace < CoordinateSpaceWorld || DestSpace > CoordinateSpaceDevice ||
        SrcSpace < CoordinateSpaceWorld || SrcSpace > CoordinateSpaceDevice)
        return SetStatus(InvalidParameter);
    auto ToDevice = [&](CoordinateSpace S) {
        return S == CoordinateSpaceWorld ? WorldToDevice() : S == CoordinateSpacePage ? PageToDevice() : QTransform();
    };
    const QTransform T = ToDevice(SrcSpace) * ToDevice(DestSpace).inverted();
    for (int32_t I = 0; I < Count; ++I) {
        const QPointF P = T.map(QPointF(Points[I].X, Points[I].Y));
        Points[I] = {float(P.x()), float(P.y())};
    }
    return Ok;
}

Status TGPGraphics::TransformPoints(CoordinateSpace DestSpace, CoordinateSpace SrcSpace, TGPPoint* Points,
                                    int32_t Count) const
{
    if (!Points || Count < 0)
        return SetStatus(InvalidParameter);
    std::vector<TGPPointF> F = ToF(Points, Count);
    const Status S = TransformPoints(DestSpace, SrcSpace, F.data(), Count);
    for (int32_t I = 0; S == Ok && I < Count; ++I)
        Points[I] = {int32_t(std::lround(F[size_t(I)].X)), int32_t(std::lround(F[size_t(I)].Y))};
    return S;
}

// ---------------------------------------------------------------- clipping

QPainterPath TGPGraphics::WorldToDeviceArea(const QPainterPath& Area) const { return WorldToDevice().map(Area); }

QPainterPath TGPGraphics::ClipOrDevice() const
{
    if (FState.Clip)
        return *FState.Clip;
    return RectPath(
        QRectF(TGPRegion::InfiniteMin, TGPRegion::InfiniteMin, TGPRegion::InfiniteSize, TGPRegion::InfiniteSize));
}

Status TGPGraphics::CombineClip(const QPainterPath& DeviceArea, CombineMode Mode)
{
    switch (Mode) {
    case CombineModeReplace: FState.Clip = DeviceArea; break;
    case CombineModeIntersect:
        // Without a clip the area itself is the intersection: no path operation over the whole plane.
        FState.Clip = FState.Clip ? IntersectedAreas(*FState.Clip, DeviceArea) : DeviceArea;
        break;
    case CombineModeUnion:
        if (FState.Clip)
            FState.Clip = FState.Clip->united(DeviceArea);
        break;
    case CombineModeXor: {
        const QPainterPath C = ClipOrDevice();
        FState.Clip = C.united(DeviceArea).subtracted(C.intersected(DeviceArea));
        break;
    }
    case CombineModeExclude: FState.Clip = ClipOrDevice().subtracted(DeviceArea); break;
    case CombineModeComplement: FState.Clip = DeviceArea.subtracted(ClipOrDevice()); break;
    default: return SetStatus(InvalidParameter);
    }
    return Ok;
}

Status TGPGraphics::SetClip(const TGPGraphics* Graphics, CombineMode Mode)
{
    if (!Graphics)
        return SetStatus(InvalidParameter);
    if (!Graphics->FState.Clip) {
        if (Mode == CombineModeReplace || Mode == CombineModeUnion) {
            FState.Clip.reset();
            return Ok;
        }
    }
    return CombineClip(Graphics->ClipOrDevice(), Mode);
}

Status TGPGraphics::SetClip(const TGPRectF& Rect, CombineMode Mode)
{
    return CombineClip(WorldToDeviceArea(RectPath(Q(Rect))), Mode);
}

Status TGPGraphics::SetClip(const TGPRect& Rect, CombineMode Mode)
{
    return CombineClip(WorldToDeviceArea(RectPath(Q(Rect))), Mode);
}

Status TGPGraphics::SetClip(const TGPGraphicsPath* Path, CombineMode Mode)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    return CombineClip(WorldToDeviceArea(Path->ToQPainterPath()), Mode);
}

Status TGPGraphics::SetClip(const TGPRegion* Region, CombineMode Mode)
{
    if (!Region)
        return SetStatus(InvalidParameter);
    if (Region->Infinite() && (Mode == CombineModeReplace || Mode == CombineModeUnion)) {
        FState.Clip.reset();
        return Ok;
    }
    if (Region->Infinite() && Mode == CombineModeIntersect)
        return Ok;
    return CombineClip(WorldToDeviceArea(Region->ToQPainterPath()), Mode);
}

Status TGPGraphics::IntersectClip(const TGPRectF& Rect) { return SetClip(Rect, CombineModeIntersect); }
Status TGPGraphics::IntersectClip(const TGPRect& Rect) { return SetClip(Rect, CombineModeIntersect); }
Status TGPGraphics::IntersectClip(const TGPRegion* Region) { return SetClip(Region, CombineModeIntersect); }
Status TGPGraphics::ExcludeClip(const TGPRectF& Rect) { return SetClip(Rect, CombineModeExclude); }
Status TGPGraphics::ExcludeClip(const TGPRect& Rect) { return SetClip(Rect, CombineModeExclude); }
Status TGPGraphics::ExcludeClip(const TGPRegion* Region) { return SetClip(Region, CombineModeExclude); }

Status TGPGraphics::ResetClip()
{
    FState.Clip.reset();
    return Ok;
}

Status TGPGraphics::IntersectDeviceClip(const QRectF& Pixels) { return CombineClip(RectPath(Pixels), CombineModeIntersect); }

QImage* TGPGraphics::SharedRasterImage() const
{
    if (!FPainter || FHdc || !FPainter->paintEngine() || FPainter->paintEngine()->type() != QPaintEngine::Raster ||
        !FPainter->device() || FPainter->device()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(FPainter->device());
    if (image->isNull() || image->depth() != 32 || DeviceToPainter().type() > QTransform::TxScale)
        return nullptr;
    return image;
}

std::vector<QRectF> TGPGraphics::RowBands(int Rows) const
{
    const QImage* image = SharedRasterImage();
    if (!image || Rows < 1 || image->height() / Rows < 2)
        return {};
    // A clip of another shape than an upright rectangle would become another shape in each band.
    if (FState.Clip && !UprightRectOf(*FState.Clip))
        return {};
    const QTransform toPainter = DeviceToPainter();
    QRectF reach(0, 0, image->width(), image->height());
    if (FState.Clip)
        reach &= toPainter.map(*FState.Clip).boundingRect();
    bool invertible = false;
    const QTransform back = toPainter.inverted(&invertible);
    if (!(reach.height() > 0) || !invertible)
        return {};
    // Whole rows of the painter's pixels, a pixel wider than the image each side; the raster engine
    // keeps a rectangular clip as the pixels its rounded edges enclose.
    const int64_t height = image->height(), count = std::min<int64_t>(height / Rows, MaxRowBands);
    std::vector<QRectF> bands;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t y0 = height * k / count, y1 = height * (k + 1) / count;
        if (y1 > reach.top() && y0 < reach.bottom())
            bands.push_back(back.mapRect(QRectF(-1, double(y0), image->width() + 2, double(y1 - y0))));
    }
    return bands;
}

void TGPGraphics::TakeState(const TGPGraphics& Source)
{
    FState = Source.FState;
    FBase = Source.FBase;
    FDpiX = Source.FDpiX;
    FDpiY = Source.FDpiY;
    FPrinter = Source.FPrinter;
    FDeviceBounds = Source.FDeviceBounds;
    FClipApplied = false;
    if (FPainter)
        FPainter->setTransform(FBase);
}

Status TGPGraphics::TranslateClip(float DX, float DY)
{
    if (FState.Clip) {
        // DX, DY are world distances.
        const QTransform T = WorldToDevice();
        const QPointF D = T.map(QPointF(DX, DY)) - T.map(QPointF(0, 0));
        FState.Clip->translate(D);
    }
    return Ok;
}

Status TGPGraphics::GetClip(TGPRegion* Region) const
{
    if (!Region)
        return SetStatus(InvalidParameter);
    if (!FState.Clip) {
        Region->MakeInfinite();
        return Ok;
    }
    *Region = TGPRegion(WorldToDevice().inverted().map(*FState.Clip));
    return Ok;
}

Status TGPGraphics::GetClipBounds(TGPRectF* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    TGPRegion R;
    if (const Status S = GetClip(&R); S != Ok)
        return S;
    return R.GetBounds(Rect);
}

Status TGPGraphics::GetClipBounds(TGPRect* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    TGPRectF F;
    if (const Status S = GetClipBounds(&F); S != Ok)
        return S;
    *Rect = ToRect(Q(F));
    return Ok;
}

Status TGPGraphics::GetVisibleClipBounds(TGPRectF* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    QPainterPath Dev = RectPath(FDeviceBounds);
    if (FState.Clip)
        Dev = Dev.intersected(*FState.Clip);
    const QRectF B = WorldToDevice().inverted().map(Dev.simplified()).boundingRect();
    *Rect = RectFOf(B);
    return Ok;
}

Status TGPGraphics::GetVisibleClipBounds(TGPRect* Rect) const
{
    if (!Rect)
        return SetStatus(InvalidParameter);
    TGPRectF F;
    if (const Status S = GetVisibleClipBounds(&F); S != Ok)
        return S;
    *Rect = ToRect(Q(F));
    return Ok;
}

std::optional<QRectF> TGPGraphics::VisibleWorldRect() const
{
    const QPaintDevice* device = FPainter ? FPainter->device() : nullptr;
    if (!device || device->width() <= 0 || device->height() <= 0)
        return std::nullopt;
    // The painter's device pixels, which the clip and the world reach through DeviceToPainter.
    QRectF visible(0, 0, device->width(), device->height());
    if (FState.Clip)
        visible &= DeviceToPainter().map(*FState.Clip).boundingRect();
    bool invertible = false;
    const QTransform toWorld = WorldToPainter().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    if (visible.isEmpty())
        return QRectF();
    return toWorld.mapRect(visible.adjusted(-1, -1, 1, 1));
}

bool TGPGraphics::IsClipEmpty() const
{
    if (!FState.Clip)
        return false;
    return FState.Clip->simplified().boundingRect().isEmpty();
}

bool TGPGraphics::IsVisibleClipEmpty() const
{
    TGPRectF R;
    return GetVisibleClipBounds(&R) != Ok || R.IsEmptyArea();
}

bool TGPGraphics::IsVisible(float X, float Y) const
{
    const QPointF D = WorldToDevice().map(QPointF(X, Y));
    if (!FDeviceBounds.isEmpty() && !FDeviceBounds.contains(D))
        return false;
    return !FState.Clip || FState.Clip->contains(D);
}

bool TGPGraphics::IsVisible(const TGPPointF& Point) const { return IsVisible(Point.X, Point.Y); }
bool TGPGraphics::IsVisible(const TGPPoint& Point) const { return IsVisible(float(Point.X), float(Point.Y)); }

bool TGPGraphics::IsVisible(const TGPRectF& Rect) const
{
    QPainterPath D = WorldToDeviceArea(RectPath(Q(Rect)));
    if (!FDeviceBounds.isEmpty() && !D.intersects(FDeviceBounds))
        return false;
    return !FState.Clip || FState.Clip->intersects(D);
}

bool TGPGraphics::IsVisible(const TGPRect& Rect) const
{
    return IsVisible(TGPRectF{float(Rect.X), float(Rect.Y), float(Rect.Width), float(Rect.Height)});
}

// ---------------------------------------------------------------- painting

QPainter* TGPGraphics::Painter()
{
    // Whoever takes the painter may paint anywhere on a printer's page.
    NotePageInkAnywhere(FPainter);
    return SyncPainter();
}

QPainter* TGPGraphics::SyncPainter(const QRectF* Ink, bool KeepPen)
{
    if (!FPainter)
        return nullptr;
    QPainter& P = *FPainter;
    const QTransform ToPainter = DeviceToPainter();
    // Ours keeps what it was given, as everything that changes its clip in between restores it; a
    // painter shared with others may have been given another clip by them since, which its stamp tells.
    const bool ClipStands = FClipApplied && (FOwnedPainter || PainterClipStamped(FPainter, FAppliedClipStamp)) &&
        FAppliedClipTransform == ToPainter;
    // Ink that our clip and the painter's leave whole keeps the painter's clip: on a printed page every
    // clip given is a graphics state of its own. Ink within our clip alone goes without a clip, so that
    // the next such ink (the next label's letters) needs none either.
    const bool InkInOurs = Ink && ClipLeavesWhole(FState.Clip, ToPainter, *Ink);
    if ((!ClipStands || FAppliedClip != FState.Clip) &&
        !(InkInOurs && ClipStands && ClipLeavesWhole(FAppliedClip, ToPainter, *Ink))) {
        const std::optional<QPainterPath>& Clip = InkInOurs ? std::nullopt : FState.Clip;
        P.setTransform(ToPainter);
        if (Clip)
            P.setClipPath(*Clip, Qt::ReplaceClip);
        else
            P.setClipping(false);
        FClipApplied = true;
        FAppliedClip = Clip;
        FAppliedClipTransform = ToPainter;
        if (!FOwnedPainter)
            FAppliedClipStamp = StampPainterClip(FPainter);
    }
    // Each setter marks the painter's state dirty, which its engine then recomputes at the next
    // draw: only what differs from the painter's present state is set.
    const QTransform World = WorldToPainter();
    if (P.transform() != World)
        P.setTransform(World);
    const bool AA = FState.Smoothing == SmoothingModeAntiAlias || FState.Smoothing == SmoothingModeAntiAlias8x8 ||
        FState.Smoothing == SmoothingModeHighQuality;
    const bool TextAA = FState.TextHint == TextRenderingHintAntiAlias ||
        FState.TextHint == TextRenderingHintAntiAliasGridFit || FState.TextHint == TextRenderingHintClearTypeGridFit ||
        FState.TextHint == TextRenderingHintSystemDefault;
    constexpr QPainter::RenderHints Ours =
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;
    QPainter::RenderHints Hints = P.renderHints() & ~Ours;
    Hints.setFlag(QPainter::Antialiasing, AA);
    Hints.setFlag(QPainter::SmoothPixmapTransform, FState.Interpolation != InterpolationModeNearestNeighbor);
    Hints.setFlag(QPainter::TextAntialiasing, TextAA);
    if (P.renderHints() != Hints) {
        P.setRenderHints(Ours, false);
        P.setRenderHints(Hints, true);
    }
    const QPainter::CompositionMode Mode = FState.Compositing == CompositingModeSourceCopy
        ? QPainter::CompositionMode_Source
        : QPainter::CompositionMode_SourceOver;
    if (P.compositionMode() != Mode)
        P.setCompositionMode(Mode);
    if (!KeepPen && P.pen().style() != Qt::NoPen)
        P.setPen(Qt::NoPen);
    if (P.brush().style() != Qt::NoBrush)
        P.setBrush(Qt::NoBrush);
    return FPainter;
}

HDC TGPGraphics::GetHDC()
{
    if (!FPainter || FHdc) {
        SetStatus(ObjectBusy);
        return nullptr;
    }
    // GDI works on the whole-pixel grid: no pixel offset, no GDI+ clip.
    FPainter->save();
    FClipApplied = false;
    FPainter->setTransform(FBase);
    FPainter->setClipping(false);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FHdc = std::make_unique<TDeviceContext>(FPainter);
    TDeviceCaps Caps = FHdc->Caps();
    Caps.LogPixelsX = int(std::lround(FDpiX));
    Caps.LogPixelsY = int(std::lround(FDpiY));
    if (!FDeviceBounds.isEmpty()) {
        Caps.HorzRes = Caps.PhysicalWidth = int(std::lround(FDeviceBounds.width()));
        Caps.VertRes = Caps.PhysicalHeight = int(std::lround(FDeviceBounds.height()));
    }
    FHdc->SetCaps(Caps);
    return FHdc.get();
}

void TGPGraphics::ReleaseHDC(HDC DC)
{
    if (!FHdc || DC != FHdc.get()) {
        SetStatus(InvalidParameter);
        return;
    }
    FHdc.reset();
    FPainter->restore();
    FClipApplied = false;
}

Status TGPGraphics::Clear(ARGB Color)
{
    QPainter* P = Painter();
    if (!P)
        return SetStatus(WrongState);
    // A whole image in one pass over its memory: the painter would split a label-sized fill over
    // threads that take longer to wake than to fill.
    if (P->device()->devType() == QInternal::Image && !P->hasClipping() && P->opacity() >= 1.0) {
        auto* Image = static_cast<QImage*>(P->device());
        const QImage::Format F = Image->format();
        if (Image->isDetached() && FDeviceBounds == QRectF(Image->rect()) &&
            (F == QImage::Format_ARGB32 || F == QImage::Format_ARGB32_Premultiplied || F == QImage::Format_RGB32)) {
            // As the painter's source fill stores it: RGB32 takes the colour over black.
            const QRgb Pm = qPremultiply(Color);
            Image->fill(F == QImage::Format_ARGB32 ? Color : F == QImage::Format_RGB32 ? Pm | 0xff000000 : Pm);
            return Ok;
        }
    }
    P->setTransform(DeviceToPainter());
    P->setCompositionMode(QPainter::CompositionMode_Source);
    QRectF R = FDeviceBounds;
    if (R.isEmpty())
        R = QRectF(TGPRegion::InfiniteMin, TGPRegion::InfiniteMin, TGPRegion::InfiniteSize, TGPRegion::InfiniteSize);
    // Cover the device whatever the pixel offset.
    P->fillRect(R.adjusted(-1, -1, 1, 1), QColor::fromRgba(Color));
    return Ok;
}

bool TGPGraphics::PaintsNothing(const QPainterPath& Area, std::optional<ARGB> Color) const
{
    // An empty outline, or a clear colour blended over what is there, leaves every pixel as it is; a
    // PDF would still get the state and an empty drawing for it.
    return Area.isEmpty() || (Color && (*Color >> 24) == 0 && FState.Compositing != CompositingModeSourceCopy);
}

QImage* TGPGraphics::MaskImage() const
{
    if (!FPainter || FHdc || !FPainter->paintEngine() || FPainter->paintEngine()->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice* D = FPainter->device();
    if (!D || D->devType() != QInternal::Image || FPainter->viewTransformEnabled() || FPainter->opacity() < 1.0)
        return nullptr;
    const bool AA = FState.Smoothing == SmoothingModeAntiAlias || FState.Smoothing == SmoothingModeAntiAlias8x8 ||
        FState.Smoothing == SmoothingModeHighQuality;
    if (!AA || FState.Compositing != CompositingModeSourceOver)
        return nullptr;
    auto* Image = static_cast<QImage*>(D);
    const QImage::Format F = Image->format();
    if (!Image->isDetached() || Image->devicePixelRatio() != 1.0 ||
        (F != QImage::Format_ARGB32 && F != QImage::Format_ARGB32_Premultiplied && F != QImage::Format_RGB32))
        return nullptr;
    return Image;
}

bool TGPGraphics::FillWithColors(const QPainterPath& Area, const TDeviceColors& Colors)
{
    return DrawMasked(Area, nullptr, std::nullopt, nullptr, &Colors);
}

bool TGPGraphics::DrawMasked(const QPainterPath& Area, const TGPBrush* Brush, std::optional<ARGB> Color,
                             const QPen* Pen, const TDeviceColors* Colors)
{
    QImage* Image = MaskImage();
    if (!Image || Area.elementCount() >= PiecesMinElements)
        return false;
    const QTransform ToPainter = DeviceToPainter();
    const QTransform ToImage = WorldToPainter();
    // The clip on the image: a rectangle of whole pixels as the painter keeps one, or an outline.
    QRect ClipRect = Image->rect();
    std::optional<QPainterPath> ClipArea;
    if (FState.Clip) {
        if (const std::optional<QRectF> R = UprightClipRect(FState.Clip, ToPainter)) {
            if (!std::isfinite(R->left()) || !std::isfinite(R->top()) || !std::isfinite(R->right()) ||
                !std::isfinite(R->bottom()))
                return false;
            const auto Edge = [](double V) { return qRound(std::clamp(V, -1e9, 1e9)); };
            const int X1 = Edge(R->left()), Y1 = Edge(R->top()), X2 = Edge(R->right()), Y2 = Edge(R->bottom());
            ClipRect &= QRect(X1, Y1, X2 - X1, Y2 - Y1);
        } else {
            ClipArea = ToPainter.map(*FState.Clip);
        }
    }
    TMaskPaint Paint;
    if (Colors) {
        Paint.Colors = [Colors, ToImage](const QRect& R) { return (*Colors)(R, ToImage); };
    } else if (Color) {
        Paint.Color = *Color;
    } else if (Brush && Brush->GetType() == BrushTypeSolidColor) {
        Paint.Color = static_cast<const TGPSolidBrush*>(Brush)->Color();
    } else if (Brush && Brush->GetType() == BrushTypeLinearGradient) {
        // The gradient's colours as the painter gives them, fetched band by band: a band of few
        // rows is painted without handing its rows to the renderer's threads.
        Paint.Colors = [Brush, ToImage](const QRect& R) {
            QImage Colors(R.size(), QImage::Format_ARGB32_Premultiplied);
            if (Colors.isNull())
                return Colors;
            const QTransform Local = ToImage * QTransform::fromTranslate(-R.x(), -R.y());
            bool Invertible = false;
            const QTransform Back = Local.inverted(&Invertible);
            if (!Invertible)
                return QImage();
            QPainterPath Whole;
            Whole.addPolygon(Back.map(QPolygonF(QRectF(Colors.rect()).adjusted(-2, -2, 2, 2))));
            Whole.closeSubpath();
            QPainter P(&Colors);
            P.setCompositionMode(QPainter::CompositionMode_Source);
            constexpr int BandRows = 48;
            for (int Y = 0; Y < Colors.height(); Y += BandRows) {
                P.resetTransform();
                P.setClipRect(QRect(0, Y, Colors.width(), std::min(BandRows, Colors.height() - Y)));
                P.setTransform(Local);
                Brush->FillArea(P, Whole);
            }
            return Colors;
        };
    } else {
        return false;
    }
    return DrawOutlineMaskOn(*Image, ToImage, Area, Pen, Paint, ClipRect, ClipArea ? &*ClipArea : nullptr);
}

Status TGPGraphics::FillWorldArea(const TGPBrush* Brush, const QPainterPath& Area, int MinPieceElements)
{
    // A brush that could not be made is refused, as on the platform.
    if (!Brush || !Brush->IsValid())
        return SetStatus(InvalidParameter);
    // Other brushes may lay their pattern out over the area: they fill it whole, and may change the
    // painter's state on the way. A solid fill changes nothing.
    const auto* solid = Brush->GetType() == BrushTypeSolidColor ? static_cast<const TGPSolidBrush*>(Brush) : nullptr;
    if (!FPainter)
        return SetStatus(WrongState);
    if (PaintsNothing(Area, solid ? std::optional<ARGB>(solid->Color()) : std::nullopt))
        return Ok;
    // Within a clip of another shape than a rectangle (a barrel, a rounded frame) the painter would
    // build the clip anew for every fill and hand the rows to its threads.
    if (FState.Clip && !UprightRectOf(*FState.Clip) && DrawMasked(Area, Brush, std::nullopt, nullptr)) {
        NotePageInkAnywhere(FPainter);
        return Ok;
    }
    if (solid) {
        // Paper white on a part of a printed page that nothing has been painted on shows nothing (a
        // label's own background, label after label).
        const ARGB Color = solid->Color();
        const QRectF Box = WorldToPainter().mapRect(Area.controlPointRect());
        if (FPrinter && Color == 0xFFFFFFFF && !PageInkMeets(FPainter, Box))
            return Ok;
        QPainter* P = SyncPainter();
        NotePageInk(FPainter, Box);
        if (FillAreaAsRectangles(*P, Area, Color))
            return Ok;
        // Outlines of many elements (blocks of glyph outlines) go to the pieces below or are filled whole.
        if (Area.elementCount() < std::min(MinPieceElements, PiecesMinElements) &&
            DrawOutlineMask(*P, Area, nullptr, Color, UprightClipRect(FState.Clip, DeviceToPainter())))
            return Ok;
        if (!FillAreaInPieces(
                *P, Area, [&](const QPainterPath& Part) { solid->FillArea(*P, Part); }, Color, MinPieceElements))
            solid->FillArea(*P, Area);
        return Ok;
    }
    QPainter* P = Painter();
    // A linear gradient over an area that comes back label after label (not glyphs, which go to
    // pieces) is laid pixel by pixel over the area's cached coverage on raster images.
    if (FState.RepeatedAreas && Brush->GetType() == BrushTypeLinearGradient && MinPieceElements > 0 &&
        Area.elementCount() < 16 * PiecesMinElements &&
        FillGradientMask(*P, *static_cast<const TGPLinearGradientBrush*>(Brush), Area,
                         UprightClipRect(FState.Clip, DeviceToPainter())))
        return Ok;
    P->save();
    // A linear gradient lies over the world whatever the area: its pieces give the pixels of the
    // whole, without the rasterizer's cost on outlines of many figures side by side.
    if (Brush->GetType() != BrushTypeLinearGradient ||
        !FillAreaInPieces(
            *P, Area, [&](const QPainterPath& Part) { Brush->FillArea(*P, Part); }, std::nullopt, MinPieceElements))
        Brush->FillArea(*P, Area);
    P->restore();
    return Ok;
}

Status TGPGraphics::FillWorldArea(ARGB Color, const QPainterPath& Area)
{
    if (!FPainter)
        return SetStatus(WrongState);
    if (PaintsNothing(Area, Color))
        return Ok;
    if (FState.Clip && !UprightRectOf(*FState.Clip) && DrawMasked(Area, nullptr, Color, nullptr))
        return Ok;
    QPainter* P = Painter();
    if (FillAreaAsRectangles(*P, Area, Color))
        return Ok;
    const QColor color = QColor::fromRgba(Color);
    if (!FillAreaInPieces(
            *P, Area, [&](const QPainterPath& Part) { P->fillPath(Part, color); }, Color))
        P->fillPath(Area, color);
    return Ok;
}

Status TGPGraphics::StrokeWorldPath(const TGPPen* Pen, const QPainterPath& Path)
{
    if (!Pen)
        return SetStatus(InvalidParameter);
    if (!FPainter)
        return SetStatus(WrongState);
    if (PaintsNothing(Path, Pen->Brush() ? std::nullopt : std::optional<ARGB>(Pen->Color())))
        return Ok;
    const QTransform W2D = WorldToDevice();
    if (std::optional<QPen> QP = Pen->SimpleQPen(W2D)) {
        if (FState.Clip && !UprightRectOf(*FState.Clip) && DrawMasked(Path, nullptr, Pen->Color(), &*QP))
            return Ok;
        QPainter* P = Painter();
        if (!P)
            return SetStatus(WrongState);
        const std::optional<QRectF> Clip = UprightClipRect(FState.Clip, DeviceToPainter());
        // A dashed line of many points may run over its own dashes thousands of times (a zig-zag):
        // on a raster image its outline's coverage is summed, which takes a fraction of the raster
        // engine's stroke. Printers and files keep the pen's own stroke.
        if (QP->style() != Qt::SolidLine && !QP->isCosmetic() && Path.elementCount() >= LongDashedLineElements &&
            CoverageTarget(*P, Clip)) {
            const QPainterPath Area = CachedStrokeArea(*Pen, Path, W2D);
            if (FillAreaCoverage(*P, Area, Pen->Color(), Clip))
                return Ok;
        }
        // Qt's raster engine sets up a stroke only for a pen object other than the last one it
        // stroked with: an equal pen is handed over as that same object.
        thread_local QPen Last;
        if (*QP != Last)
            Last = *QP;
        if (!DrawOutlineMask(*P, Path, &Last, Pen->Color(), Clip))
            P->strokePath(Path, Last);
        return Ok;
    }
    const QPainterPath Area = CachedStrokeArea(*Pen, Path, W2D);
    if (const TGPBrush* B = Pen->Brush())
        return FillWorldArea(B, Area);
    // A long dashed line is thousands of pieces, often over one another. Pieces apart from the
    // others come from the figure masks as any fill's; those that cross each other have their
    // coverage summed straight, without the raster engine's cost on many crossing figures.
    if (Area.elementCount() >= PiecesMinElements) {
        QPainter* P = Painter();
        if (!P)
            return SetStatus(WrongState);
        const QRgb Color = Pen->Color();
        const std::optional<QRectF> Clip = UprightClipRect(FState.Clip, DeviceToPainter());
        const auto FillPart = [&](const QPainterPath& Part) {
            if (!FillAreaCoverage(*P, Part, Color, Clip))
                P->fillPath(Part, QColor::fromRgba(Color));
        };
        // An outline with more elements than its bounds have pixels is a mass of crossing pieces,
        // one group whatever the search for groups apart would find.
        const QRectF Box = P->deviceTransform().mapRect(Area.controlPointRect());
        const bool Crowded = double(Area.elementCount()) > Box.width() * Box.height();
        if ((!Crowded && FillAreaInPieces(*P, Area, FillPart, Color)) || FillAreaCoverage(*P, Area, Color, Clip))
            return Ok;
    }
    return FillWorldArea(Pen->Color(), Area);
}

Status TGPGraphics::DrawShape(const TGPPen* Pen, const TGPGraphicsPath& Path)
{
    return StrokeWorldPath(Pen, Path.ToQPainterPath());
}

Status TGPGraphics::FillShape(const TGPBrush* Brush, const TGPGraphicsPath& Path)
{
    return FillWorldArea(Brush, Path.ToQPainterPath());
}

bool TGPGraphics::FillUprightRect(const QRectF& World, ARGB Color)
{
    if (!FPainter || FHdc || !FPainter->paintEngine() || FPainter->paintEngine()->type() != QPaintEngine::Raster ||
        FState.Compositing != CompositingModeSourceOver)
        return false;
    if (!std::isfinite(World.x()) || !std::isfinite(World.y()) || !std::isfinite(World.width()) ||
        !std::isfinite(World.height()) || World.width() <= 0 || World.height() <= 0)
        return false;
    if (FState.Clip && !UprightRectOf(*FState.Clip))
        return false;
    const QTransform W2P = WorldToPainter();
    if (W2P.type() > QTransform::TxScale)
        return false;
    if ((Color >> 24) == 0)
        return true;
    QPainter* P = SyncPainter();
    // The raster engine fills an upright rectangle by its exact coverage, as the outline's mask gives it.
    P->fillRect(World, QColor::fromRgba(Color));
    return true;
}

bool TGPGraphics::DrawAxisLine(const TGPPen* Pen, float X1, float Y1, float X2, float Y2)
{
    if (!Pen || (X1 != X2 && Y1 != Y2) || (X1 == X2 && Y1 == Y2) || !FPainter)
        return false;
    const QTransform W2D = WorldToDevice();
    const std::optional<QPen> QP = Pen->SimpleQPen(W2D);
    if (!QP || (QP->capStyle() != Qt::FlatCap && QP->capStyle() != Qt::SquareCap))
        return false;
    const QTransform W2P = W2D * DeviceToPainter();
    if (W2P.type() > QTransform::TxScale || W2P.m11() == 0 || W2P.m22() == 0)
        return false;
    if (QP->style() != Qt::SolidLine) {
        // A dashed line is stroked by the painter as its mask would be made, without the mask: a line
        // is seldom the same twice (a table's rules), and one of thousands of pixels costs the mask
        // more to make and lay than the stroke.
        if (FHdc || !FPainter->paintEngine() || FPainter->paintEngine()->type() != QPaintEngine::Raster ||
            FState.Compositing != CompositingModeSourceOver || (FState.Clip && !UprightRectOf(*FState.Clip)))
            return false;
        if ((Pen->Color() >> 24) == 0)
            return true;
        QPainter* P = SyncPainter(nullptr, true);
        // A hairline's pixels come from a mask shared by the lines alike within their pixels: the
        // painter lays a thin line pixel by pixel, at a cost far above the mask's.
        if (QP->isCosmetic() &&
            DrawHairlineMask(*P, QLineF(X1, Y1, X2, Y2), *QP, Pen->Color(),
                             UprightClipRect(FState.Clip, DeviceToPainter())))
            return true;
        thread_local QPen Last;
        if (*QP != Last)
            Last = *QP;
        P->setPen(Last);
        P->drawLine(QLineF(X1, Y1, X2, Y2));
        P->setPen(Qt::NoPen);
        return true;
    }
    // Half the stroke's width across the line and the caps' reach along it, in world units: a
    // cosmetic pen is one pixel wide whatever the transform.
    const double HalfX = QP->isCosmetic() ? 0.5 / std::abs(W2P.m11()) : QP->widthF() / 2;
    const double HalfY = QP->isCosmetic() ? 0.5 / std::abs(W2P.m22()) : QP->widthF() / 2;
    const bool Square = QP->capStyle() == Qt::SquareCap;
    QRectF R;
    if (Y1 == Y2) {
        const double Cap = Square ? HalfX : 0;
        R = QRectF(QPointF(std::min(X1, X2) - Cap, Y1 - HalfY), QPointF(std::max(X1, X2) + Cap, Y1 + HalfY));
    } else {
        const double Cap = Square ? HalfY : 0;
        R = QRectF(QPointF(X1 - HalfX, std::min(Y1, Y2) - Cap), QPointF(X1 + HalfX, std::max(Y1, Y2) + Cap));
    }
    return FillUprightRect(R, Pen->Color());
}

Status TGPGraphics::DrawLine(const TGPPen* Pen, float X1, float Y1, float X2, float Y2)
{
    if (DrawAxisLine(Pen, X1, Y1, X2, Y2))
        return Ok;
    TGPGraphicsPath P;
    if (const Status S = P.AddLine(X1, Y1, X2, Y2); S != Ok)
        return SetStatus(S);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawLine(const TGPPen* Pen, const TGPPointF& Pt1, const TGPPointF& Pt2)
{
    return DrawLine(Pen, Pt1.X, Pt1.Y, Pt2.X, Pt2.Y);
}

Status TGPGraphics::DrawLine(const TGPPen* Pen, const TGPPoint& Pt1, const TGPPoint& Pt2)
{
    return DrawLine(Pen, float(Pt1.X), float(Pt1.Y), float(Pt2.X), float(Pt2.Y));
}

Status TGPGraphics::DrawLines(const TGPPen* Pen, const TGPPointF* Points, int32_t Count)
{
    if (!Points || Count < 2)
        return SetStatus(InvalidParameter);
    TGPGraphicsPath P;
    if (const Status S = P.AddLines(Points, Count); S != Ok)
        return SetStatus(S);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawLines(const TGPPen* Pen, const TGPPoint* Points, int32_t Count)
{
    const auto F = ToF(Points, Count);
    return DrawLines(Pen, Points ? F.data() : nullptr, Count);
}

Status TGPGraphics::DrawArc(const TGPPen* Pen, float X, float Y, float Width, float Height, float StartAngle,
                            float SweepAngle)
{
    TGPGraphicsPath P;
    if (P.AddArc(X, Y, Width, Height, StartAngle, SweepAngle) != Ok)
        return SetStatus(InvalidParameter);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawArc(const TGPPen* Pen, const TGPRectF& R, float StartAngle, float SweepAngle)
{
    return DrawArc(Pen, R.X, R.Y, R.Width, R.Height, StartAngle, SweepAngle);
}

Status TGPGraphics::DrawArc(const TGPPen* Pen, const TGPRect& R, float StartAngle, float SweepAngle)
{
    return DrawArc(Pen, float(R.X), float(R.Y), float(R.Width), float(R.Height), StartAngle, SweepAngle);
}

Status TGPGraphics::DrawBezier(const TGPPen* Pen, float X1, float Y1, float X2, float Y2, float X3, float Y3, float X4,
                               float Y4)
{
    TGPGraphicsPath P;
    if (const Status S = P.AddBezier(X1, Y1, X2, Y2, X3, Y3, X4, Y4); S != Ok)
        return SetStatus(S);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawBezier(const TGPPen* Pen, const TGPPointF& Pt1, const TGPPointF& Pt2, const TGPPointF& Pt3,
                               const TGPPointF& Pt4)
{
    return DrawBezier(Pen, Pt1.X, Pt1.Y, Pt2.X, Pt2.Y, Pt3.X, Pt3.Y, Pt4.X, Pt4.Y);
}

Status TGPGraphics::DrawBezier(const TGPPen* Pen, const TGPPoint& Pt1, const TGPPoint& Pt2, const TGPPoint& Pt3,
                               const TGPPoint& Pt4)
{
    return DrawBezier(Pen, float(Pt1.X), float(Pt1.Y), float(Pt2.X), float(Pt2.Y), float(Pt3.X), float(Pt3.Y),
                      float(Pt4.X), float(Pt4.Y));
}

Status TGPGraphics::DrawBeziers(const TGPPen* Pen, const TGPPointF* Points, int32_t Count)
{
    TGPGraphicsPath P;
    if (P.AddBeziers(Points, Count) != Ok)
        return SetStatus(InvalidParameter);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawBeziers(const TGPPen* Pen, const TGPPoint* Points, int32_t Count)
{
    const auto F = ToF(Points, Count);
    return DrawBeziers(Pen, Points ? F.data() : nullptr, Count);
}

Status TGPGraphics::DrawRectangle(const TGPPen* Pen, const TGPRectF& Rect) { return DrawRectangles(Pen, &Rect, 1); }

Status TGPGraphics::DrawRectangle(const TGPPen* Pen, const TGPRect& Rect) { return DrawRectangles(Pen, &Rect, 1); }

Status TGPGraphics::DrawRectangle(const TGPPen* Pen, float X, float Y, float Width, float Height)
{
    const TGPRectF R{X, Y, Width, Height};
    return DrawRectangles(Pen, &R, 1);
}

Status TGPGraphics::DrawRectangles(const TGPPen* Pen, const TGPRectF* Rects, int32_t Count)
{
    if (!Rects || Count <= 0)
        return SetStatus(InvalidParameter);
    TGPGraphicsPath P;
    if (const Status S = P.AddRectangles(Rects, Count); S != Ok)
        return SetStatus(S);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawRectangles(const TGPPen* Pen, const TGPRect* Rects, int32_t Count)
{
    const auto F = ToF(Rects, Count);
    return DrawRectangles(Pen, Rects ? F.data() : nullptr, Count);
}

Status TGPGraphics::DrawEllipse(const TGPPen* Pen, const TGPRectF& R)
{
    return DrawEllipse(Pen, R.X, R.Y, R.Width, R.Height);
}

Status TGPGraphics::DrawEllipse(const TGPPen* Pen, const TGPRect& R)
{
    return DrawEllipse(Pen, float(R.X), float(R.Y), float(R.Width), float(R.Height));
}

Status TGPGraphics::DrawEllipse(const TGPPen* Pen, float X, float Y, float Width, float Height)
{
    TGPGraphicsPath P;
    if (const Status S = P.AddEllipse(X, Y, Width, Height); S != Ok)
        return SetStatus(S);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawPie(const TGPPen* Pen, const TGPRectF& R, float StartAngle, float SweepAngle)
{
    return DrawPie(Pen, R.X, R.Y, R.Width, R.Height, StartAngle, SweepAngle);
}

Status TGPGraphics::DrawPie(const TGPPen* Pen, const TGPRect& R, float StartAngle, float SweepAngle)
{
    return DrawPie(Pen, float(R.X), float(R.Y), float(R.Width), float(R.Height), StartAngle, SweepAngle);
}

Status TGPGraphics::DrawPie(const TGPPen* Pen, float X, float Y, float Width, float Height, float StartAngle,
                            float SweepAngle)
{
    TGPGraphicsPath P;
    if (P.AddPie(X, Y, Width, Height, StartAngle, SweepAngle) != Ok)
        return SetStatus(InvalidParameter);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawPolygon(const TGPPen* Pen, const TGPPointF* Points, int32_t Count)
{
    if (!Points || Count < 2)
        return SetStatus(InvalidParameter);
    TGPGraphicsPath P;
    if (const Status S = P.AddLines(Points, Count); S != Ok)
        return SetStatus(S);
    P.CloseFigure();
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawPolygon(const TGPPen* Pen, const TGPPoint* Points, int32_t Count)
{
    const auto F = ToF(Points, Count);
    return DrawPolygon(Pen, Points ? F.data() : nullptr, Count);
}

Status TGPGraphics::DrawCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count)
{
    return DrawCurve(Pen, Points, Count, 0.5f);
}

Status TGPGraphics::DrawCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count, float Tension)
{
    return DrawCurve(Pen, Points, Count, 0, Count - 1, Tension);
}

Status TGPGraphics::DrawCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count, int32_t Offset,
                              int32_t NumberOfSegments, float Tension)
{
    TGPGraphicsPath P;
    if (P.AddCurve(Points, Count, Offset, NumberOfSegments, Tension) != Ok)
        return SetStatus(InvalidParameter);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawCurve(const TGPPen* Pen, const TGPPoint* Points, int32_t Count, float Tension)
{
    const auto F = ToF(Points, Count);
    return DrawCurve(Pen, Points ? F.data() : nullptr, Count, Tension);
}

Status TGPGraphics::DrawClosedCurve(const TGPPen* Pen, const TGPPointF* Points, int32_t Count, float Tension)
{
    TGPGraphicsPath P;
    if (P.AddClosedCurve(Points, Count, Tension) != Ok)
        return SetStatus(InvalidParameter);
    return DrawShape(Pen, P);
}

Status TGPGraphics::DrawClosedCurve(const TGPPen* Pen, const TGPPoint* Points, int32_t Count, float Tension)
{
    const auto F = ToF(Points, Count);
    return DrawClosedCurve(Pen, Points ? F.data() : nullptr, Count, Tension);
}

Status TGPGraphics::DrawPath(const TGPPen* Pen, const TGPGraphicsPath* Path)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    return DrawShape(Pen, *Path);
}

Status TGPGraphics::FillRectangle(const TGPBrush* Brush, const TGPRectF& Rect)
{
    return FillRectangles(Brush, &Rect, 1);
}

Status TGPGraphics::FillRectangle(const TGPBrush* Brush, const TGPRect& Rect)
{
    return FillRectangles(Brush, &Rect, 1);
}

Status TGPGraphics::FillRectangle(const TGPBrush* Brush, float X, float Y, float Width, float Height)
{
    const TGPRectF R{X, Y, Width, Height};
    return FillRectangles(Brush, &R, 1);
}

bool TGPGraphics::FillRectangleMask(const TGPBrush* Brush, const TGPRectF& Rect)
{
    // What FillWorldArea does with a solid brush on a raster image, without the rectangle's outline.
    if (!FPainter || !Brush || !Brush->IsValid() || Brush->GetType() != BrushTypeSolidColor || !FPainter->paintEngine() ||
        FPainter->paintEngine()->type() != QPaintEngine::Raster || (FState.Clip && !UprightRectOf(*FState.Clip)))
        return false;
    const ARGB Color = static_cast<const TGPSolidBrush*>(Brush)->Color();
    if (Rect.Width == 0 || Rect.Height == 0 || (FPrinter && Color == 0xFFFFFFFF))
        return false;
    // The corners as the outline holds them, in single precision.
    const QPointF A(Rect.X, Rect.Y), B(Rect.X + Rect.Width, Rect.Y + Rect.Height);
    if (!std::isfinite(A.x()) || !std::isfinite(A.y()) || !std::isfinite(B.x()) || !std::isfinite(B.y()))
        return false;
    if ((Color >> 24) == 0 && FState.Compositing != CompositingModeSourceCopy)
        return true;
    QPainter* P = SyncPainter();
    if (!FillRectMask(*P, A, B, Color, UprightClipRect(FState.Clip, DeviceToPainter())))
        return false;
    NotePageInk(FPainter, WorldToPainter().mapRect(QRectF(A, B).normalized()));
    return true;
}

Status TGPGraphics::FillRectangles(const TGPBrush* Brush, const TGPRectF* Rects, int32_t Count)
{
    if (!Rects || Count <= 0)
        return SetStatus(InvalidParameter);
    if (Count == 1 && FillRectangleMask(Brush, *Rects))
        return Ok;
    TGPGraphicsPath P;
    if (const Status S = P.AddRectangles(Rects, Count); S != Ok)
        return SetStatus(S);
    return FillShape(Brush, P);
}

Status TGPGraphics::FillRectangles(const TGPBrush* Brush, const TGPRect* Rects, int32_t Count)
{
    const auto F = ToF(Rects, Count);
    return FillRectangles(Brush, Rects ? F.data() : nullptr, Count);
}

Status TGPGraphics::FillPolygon(const TGPBrush* Brush, const TGPPointF* Points, int32_t Count, FillMode Mode)
{
    if (!Points || Count < 3)
        return SetStatus(InvalidParameter);
    TGPGraphicsPath P(Mode);
    if (const Status S = P.AddPolygon(Points, Count); S != Ok)
        return SetStatus(S);
    return FillShape(Brush, P);
}

Status TGPGraphics::FillPolygon(const TGPBrush* Brush, const TGPPoint* Points, int32_t Count, FillMode Mode)
{
    const auto F = ToF(Points, Count);
    return FillPolygon(Brush, Points ? F.data() : nullptr, Count, Mode);
}

Status TGPGraphics::FillEllipse(const TGPBrush* Brush, const TGPRectF& R)
{
    return FillEllipse(Brush, R.X, R.Y, R.Width, R.Height);
}

Status TGPGraphics::FillEllipse(const TGPBrush* Brush, const TGPRect& R)
{
    return FillEllipse(Brush, float(R.X), float(R.Y), float(R.Width), float(R.Height));
}

Status TGPGraphics::FillEllipse(const TGPBrush* Brush, float X, float Y, float Width, float Height)
{
    TGPGraphicsPath P;
    if (const Status S = P.AddEllipse(X, Y, Width, Height); S != Ok)
        return SetStatus(S);
    return FillShape(Brush, P);
}

Status TGPGraphics::FillPie(const TGPBrush* Brush, const TGPRectF& R, float StartAngle, float SweepAngle)
{
    return FillPie(Brush, R.X, R.Y, R.Width, R.Height, StartAngle, SweepAngle);
}

Status TGPGraphics::FillPie(const TGPBrush* Brush, const TGPRect& R, float StartAngle, float SweepAngle)
{
    return FillPie(Brush, float(R.X), float(R.Y), float(R.Width), float(R.Height), StartAngle, SweepAngle);
}

Status TGPGraphics::FillPie(const TGPBrush* Brush, float X, float Y, float Width, float Height, float StartAngle,
                            float SweepAngle)
{
    TGPGraphicsPath P;
    if (P.AddPie(X, Y, Width, Height, StartAngle, SweepAngle) != Ok)
        return SetStatus(InvalidParameter);
    return FillShape(Brush, P);
}

Status TGPGraphics::FillClosedCurve(const TGPBrush* Brush, const TGPPointF* Points, int32_t Count, FillMode Mode,
                                    float Tension)
{
    TGPGraphicsPath P(Mode);
    if (P.AddClosedCurve(Points, Count, Tension) != Ok)
        return SetStatus(InvalidParameter);
    return FillShape(Brush, P);
}

Status TGPGraphics::FillClosedCurve(const TGPBrush* Brush, const TGPPoint* Points, int32_t Count, FillMode Mode,
                                    float Tension)
{
    const auto F = ToF(Points, Count);
    return FillClosedCurve(Brush, Points ? F.data() : nullptr, Count, Mode, Tension);
}

Status TGPGraphics::FillPath(const TGPBrush* Brush, const TGPGraphicsPath* Path)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    if (FillGlyphMasks(*this, Brush, *Path))
        return Ok;
    return FillShape(Brush, *Path);
}

Status TGPGraphics::FillPathGradients(const std::vector<const TGPPathGradientBrush*>& Brushes,
                                      const std::vector<const TGPGraphicsPath*>& Paths)
{
    if (Brushes.size() != Paths.size())
        return SetStatus(InvalidParameter);
    if (!FPainter)
        return SetStatus(WrongState);
    // Other devices (a printer's) keep a gradient of its own for every figure.
    if (FPainter->device()->devType() != QInternal::Image) {
        for (size_t I = 0; I < Paths.size(); ++I)
            FillPath(Brushes[I], Paths[I]);
        return Ok;
    }
    std::vector<TGPPathGradientBrush::TArea> Areas;
    Areas.reserve(Paths.size());
    for (size_t I = 0; I < Paths.size(); ++I) {
        if (!Paths[I] || !Brushes[I] || !Brushes[I]->IsValid())
            continue;
        QPainterPath Area = Paths[I]->ToQPainterPath();
        if (!PaintsNothing(Area, std::nullopt))
            Areas.push_back({Brushes[I], std::move(Area)});
    }
    if (Areas.empty())
        return Ok;
    QPainter* P = Painter();
    P->save();
    TGPPathGradientBrush::FillAreas(*P, Areas, UprightClipRect(FState.Clip, DeviceToPainter()));
    P->restore();
    return Ok;
}

Status TGPGraphics::FillGlyphs(const TGPBrush* Brush, const TGPGraphicsPath* Path)
{
    if (!Path)
        return SetStatus(InvalidParameter);
    if (FillGlyphMasks(*this, Brush, *Path))
        return Ok;
    return FillWorldArea(Brush, Path->ToQPainterPath(), 0);
}

Status TGPGraphics::FillRegion(const TGPBrush* Brush, const TGPRegion* Region)
{
    if (!Region)
        return SetStatus(InvalidParameter);
    return FillWorldArea(Brush, Region->ToQPainterPath());
}

/*
 * Holds the drawing state of a GDI device context and hands it to a QPainter. What Save has to
 * capture lives in FState: the mapping setters change extents and origins there, LogicalToDevice
 * turns them into a transform, and ApplyToPainter pushes clip and transform to the painter, so it
 * must run after a state change and before drawing. Select, Save, Restore and the destructor keep
 * the selection counts in step with the pointers held in FState and FSaved. Capabilities and the
 * path bracket lie outside FState, so Restore leaves them alone.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PageInk.h"
#include "platform/gdi/PainterClip.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <cmath>
#include <cstdlib>

namespace {

int RoundToInt(double V)
{
    if (!std::isfinite(V))
        return 0;
    // Clamped first because lround has no defined result for a value that does not fit its return
    // type.
    if (V > 2147483647.0)
        return 2147483647;
    if (V < -2147483648.0)
        return -2147483647 - 1;
    return int(std::lround(V));
}

// a * b / c in 64 bits, rounded half away from zero.
int32_t MulDiv(int64_t A, int64_t B, int64_t C)
{
    if (C == 0)
        return 0;
    const int64_t P = A * B;
    // Adding half the divisor before the truncating division rounds the magnitude: 7 * 1 / 2 gives
    // (7 + 1) / 2 = 4, and the sign put back below makes -7 give -4.
    const int64_t Q = (std::llabs(P) + std::llabs(C) / 2) / std::llabs(C);
    const int64_t R = ((P < 0) != (C < 0)) ? -Q : Q;
    return int32_t(std::clamp<int64_t>(R, INT32_MIN, INT32_MAX));
}

void AddSelect(TGdiObject* Obj, int Delta);

} // namespace

// Selection counts keep selected objects from being deleted; friend access goes through here.
class TDeviceContextAccess {
public:
    static void Count(TGdiObject* Obj, int Delta)
    {
        // A null slot stands for the stock default and has nothing to count, so callers pass their
        // slots unchecked.
        if (Obj)
            Obj->FSelectCount += Delta;
    }
};

namespace {
void AddSelect(TGdiObject* Obj, int Delta) { TDeviceContextAccess::Count(Obj, Delta); }
} // namespace

// 25.4 mm to the inch: 1920 pixels at 96 dpi give 1920 * 25.4 / 96 = 508 mm.
int TDeviceCaps::HorzSizeMM() const { return LogPixelsX > 0 ? RoundToInt(HorzRes * 25.4 / LogPixelsX) : 0; }
int TDeviceCaps::VertSizeMM() const { return LogPixelsY > 0 ? RoundToInt(VertRes * 25.4 / LogPixelsY) : 0; }

TDeviceContext::TDeviceContext()
{
    // Without an application object or a screen that has a size, the defaults of TDeviceCaps stay.
    if (qGuiApp) {
        if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
            const QSize S = Screen->size();
            if (S.width() > 0 && S.height() > 0) {
                FCaps.HorzRes = FCaps.PhysicalWidth = S.width();
                FCaps.VertRes = FCaps.PhysicalHeight = S.height();
            }
        }
    }
}

TDeviceContext::TDeviceContext(QPaintDevice* Device) : FDevice(Device)
{
    if (!Device)
        return;
    ReadCaps(Device);
    // A paint device takes one painter at a time. If another is active on it, or begin fails,
    // FPainter stays null and ApplyToPainter does nothing, while capabilities and mapping still
    // work.
    if (!Device->paintingActive()) {
        FOwnedPainter = std::make_unique<QPainter>();
        if (FOwnedPainter->begin(Device))
            FPainter = FOwnedPainter.get();
        else
            FOwnedPainter.reset();
    }
}

TDeviceContext::TDeviceContext(QPainter* Painter) : FPainter(Painter)
{
    if (!Painter)
        return;
    FDevice = Painter->device();
    if (FDevice)
        ReadCaps(FDevice);
    // Kept so that the caller's own offset or scale survives: with a painter translated by (10,
    // 20), device pixel (0, 0) of this context lands there.
    FBaseTransform = Painter->transform();
}

TDeviceContext::~TDeviceContext()
{
    AddSelect(FState.Font, -1);
    AddSelect(FState.Pen, -1);
    AddSelect(FState.Brush, -1);
    // Each saved level holds counts of its own, taken by Save, so a context destroyed without the
    // matching Restore gives these back too. The counts are written into the objects, which must
    // therefore still exist.
    for (const TState& S : FSaved) {
        AddSelect(S.Font, -1);
        AddSelect(S.Pen, -1);
        AddSelect(S.Brush, -1);
    }
    if (FOwnedPainter && FOwnedPainter->isActive())
        FOwnedPainter->end();
}

void TDeviceContext::ReadCaps(QPaintDevice* Device)
{
    FCaps.LogPixelsX = Device->logicalDpiX() > 0 ? Device->logicalDpiX() : 96;
    FCaps.LogPixelsY = Device->logicalDpiY() > 0 ? Device->logicalDpiY() : 96;
    FCaps.HorzRes = FCaps.PhysicalWidth = Device->width();
    FCaps.VertRes = FCaps.PhysicalHeight = Device->height();
    FCaps.PhysicalOffsetX = FCaps.PhysicalOffsetY = 0;
    FCaps.BitsPixel = Device->depth() > 0 ? Device->depth() : 32;
    FCaps.Technology = 1;
    // For a printer the page layout replaces the size and resolution read above. The offsets are
    // the margins in pixels: a left margin of a quarter inch at 600 dpi gives PhysicalOffsetX 150.
    if (Device->devType() == QInternal::Printer) {
        auto* Printer = static_cast<QPrinter*>(Device);
        const int Res = Printer->resolution() > 0 ? Printer->resolution() : 600;
        FCaps.LogPixelsX = FCaps.LogPixelsY = Res;
        const QPageLayout Layout = Printer->pageLayout();
        const QRect Full = Layout.fullRectPixels(Res);
        const QRect Paint = Layout.paintRectPixels(Res);
        FCaps.PhysicalWidth = Full.width();
        FCaps.PhysicalHeight = Full.height();
        FCaps.HorzRes = Paint.width();
        FCaps.VertRes = Paint.height();
        FCaps.PhysicalOffsetX = Paint.left() - Full.left();
        FCaps.PhysicalOffsetY = Paint.top() - Full.top();
        FCaps.BitsPixel = 24;
        FCaps.Technology = 2;
    }
}

// Extents of the metric modes: one logical unit is a fixed length, y grows upwards.
void TDeviceContext::FixedModeExtents()
{
    int PerInch = 0; // logical units per inch
    switch (FState.MapMode) {
    case MM_LOMETRIC: PerInch = 254; break;
    case MM_HIMETRIC: PerInch = 2540; break;
    case MM_LOENGLISH: PerInch = 100; break;
    case MM_HIENGLISH: PerInch = 1000; break;
    case MM_TWIPS: PerInch = 1440; break;
    // MM_TEXT ends up here: one unit is one pixel and y grows downwards.
    default:
        FState.WindowExt = TSize(1, 1);
        FState.ViewportExt = TSize(1, 1);
        return;
    }
    // Both extents describe one inch, so their quotient is pixels per unit: MM_LOMETRIC at 96 dpi
    // maps 254 units to 96 pixels. The minus sign turns the y axis upwards.
    FState.WindowExt = TSize(PerInch, PerInch);
    FState.ViewportExt = TSize(FCaps.LogPixelsX, -FCaps.LogPixelsY);
}

int TDeviceContext::SetMapMode(int Mode)
{
    if (Mode < MM_TEXT || Mode > MM_ANISOTROPIC)
        return 0;
    const int Old = FState.MapMode;
    // Setting the current mode again must not reset extents the caller has chosen in the isotropic
    // or anisotropic mode.
    if (Mode == Old)
        return Old;
    FState.MapMode = Mode;
    if (Mode == MM_ISOTROPIC) {
        // Starts from the low-metric extents, as the platform does.
        FState.MapMode = MM_LOMETRIC;
        // FixedModeExtents switches on FState.MapMode, hence the brief change of mode around the
        // call.
        FixedModeExtents();
        FState.MapMode = MM_ISOTROPIC;
    } else if (Mode != MM_ANISOTROPIC) {
        // MM_ANISOTROPIC skips this and starts with the extents of the mode before it. The origins
        // are kept in every mode.
        FixedModeExtents();
    }
    return Old;
}

void TDeviceContext::AdjustIsotropic()
{
    if (FState.MapMode != MM_ISOTROPIC)
        return;
    TSize& W = FState.WindowExt;
    TSize& V = FState.ViewportExt;
    if (W.cx == 0 || W.cy == 0 || V.cx == 0 || V.cy == 0)
        return;
    // The axis with the smaller scale sets both; signs (flips) stay.
    const int64_t XScaleNum = std::llabs(int64_t(V.cx)) * std::llabs(int64_t(W.cy));
    const int64_t YScaleNum = std::llabs(int64_t(V.cy)) * std::llabs(int64_t(W.cx));
    // The cross products compare |V.cx / W.cx| with |V.cy / W.cy| without dividing. Window 100 x
    // 100 and viewport 200 x 50 give 20000 against 5000, so y is the smaller scale and V.cx
    // shrinks to 100 * 50 / 100 = 50.
    if (XScaleNum < YScaleNum) {
        const int32_t Cy = std::abs(MulDiv(std::llabs(W.cy), std::llabs(V.cx), std::llabs(W.cx)));
        V.cy = V.cy < 0 ? -Cy : Cy;
    } else if (YScaleNum < XScaleNum) {
        const int32_t Cx = std::abs(MulDiv(std::llabs(W.cx), std::llabs(V.cy), std::llabs(W.cy)));
        V.cx = V.cx < 0 ? -Cx : Cx;
    }
}

bool TDeviceContext::SetWindowExt(int Cx, int Cy, TSize* Old)
{
    // Written before any check, so the caller gets the current extent even when the call is
    // ignored or fails.
    if (Old)
        *Old = FState.WindowExt;
    if (FState.MapMode != MM_ISOTROPIC && FState.MapMode != MM_ANISOTROPIC)
        return true; // ignored in the fixed modes
    if (Cx == 0 || Cy == 0)
        return false;
    FState.WindowExt = TSize(Cx, Cy);
    // In the isotropic mode this may shrink the stored viewport extent, and the earlier value is
    // not remembered. Callers should set the window extent first and the viewport extent after it.
    AdjustIsotropic();
    return true;
}

bool TDeviceContext::SetViewportExt(int Cx, int Cy, TSize* Old)
{
    if (Old)
        *Old = FState.ViewportExt;
    if (FState.MapMode != MM_ISOTROPIC && FState.MapMode != MM_ANISOTROPIC)
        return true;
    if (Cx == 0 || Cy == 0)
        return false;
    FState.ViewportExt = TSize(Cx, Cy);
    AdjustIsotropic();
    return true;
}

bool TDeviceContext::SetWindowOrg(int X, int Y, TPoint* Old)
{
    if (Old)
        *Old = FState.WindowOrg;
    FState.WindowOrg = TPoint(X, Y);
    return true;
}

bool TDeviceContext::SetViewportOrg(int X, int Y, TPoint* Old)
{
    if (Old)
        *Old = FState.ViewportOrg;
    FState.ViewportOrg = TPoint(X, Y);
    return true;
}

bool TDeviceContext::OffsetWindowOrg(int Dx, int Dy, TPoint* Old)
{
    return SetWindowOrg(FState.WindowOrg.X + Dx, FState.WindowOrg.Y + Dy, Old);
}

bool TDeviceContext::OffsetViewportOrg(int Dx, int Dy, TPoint* Old)
{
    return SetViewportOrg(FState.ViewportOrg.X + Dx, FState.ViewportOrg.Y + Dy, Old);
}

bool TDeviceContext::ScaleWindowExt(int XNum, int XDenom, int YNum, int YDenom, TSize* Old)
{
    if (Old)
        *Old = FState.WindowExt;
    if (FState.MapMode != MM_ISOTROPIC && FState.MapMode != MM_ANISOTROPIC)
        return true;
    if (XDenom == 0 || YDenom == 0)
        return false;
    const int Cx = MulDiv(FState.WindowExt.cx, XNum, XDenom);
    const int Cy = MulDiv(FState.WindowExt.cy, YNum, YDenom);
    // Old is already filled in. A product that rounds to 0 is refused here and leaves the extent
    // as it was: 1 scaled by 1/3 gives 0 and so false.
    return SetWindowExt(Cx, Cy);
}

bool TDeviceContext::ScaleViewportExt(int XNum, int XDenom, int YNum, int YDenom, TSize* Old)
{
    if (Old)
        *Old = FState.ViewportExt;
    if (FState.MapMode != MM_ISOTROPIC && FState.MapMode != MM_ANISOTROPIC)
        return true;
    if (XDenom == 0 || YDenom == 0)
        return false;
    const int Cx = MulDiv(FState.ViewportExt.cx, XNum, XDenom);
    const int Cy = MulDiv(FState.ViewportExt.cy, YNum, YDenom);
    return SetViewportExt(Cx, Cy);
}

double TDeviceContext::ScaleX() const
{
    return FState.WindowExt.cx != 0 ? double(FState.ViewportExt.cx) / FState.WindowExt.cx : 1.0;
}

double TDeviceContext::ScaleY() const
{
    return FState.WindowExt.cy != 0 ? double(FState.ViewportExt.cy) / FState.WindowExt.cy : 1.0;
}

QTransform TDeviceContext::LogicalToDevice() const
{
    const double Sx = ScaleX();
    const double Sy = ScaleY();
    // The mapping formula multiplied out, with both origins folded into the translation. In
    // MM_LOMETRIC at 96 dpi with viewport origin y 100 and window origin 0, logical y 254 gives
    // 254 * (-96 / 254) + 100 = 4.
    return QTransform(Sx, 0, 0, Sy, FState.ViewportOrg.X - FState.WindowOrg.X * Sx,
                      FState.ViewportOrg.Y - FState.WindowOrg.Y * Sy);
}

QTransform TDeviceContext::DeviceToLogical() const
{
    bool Ok = false;
    // The isotropic adjustment can round a viewport extent to 0; such a mapping has no inverse and
    // points then pass through unchanged.
    const QTransform Inv = LogicalToDevice().inverted(&Ok);
    return Ok ? Inv : QTransform();
}

TPoint TDeviceContext::LPtoDP(const TPoint& P) const
{
    const QPointF D = LogicalToDevice().map(QPointF(P.X, P.Y));
    // Whole pixels lose detail, so DPtoLP need not return the same point: with origins at 0, x = 1
    // in MM_LOMETRIC at 96 dpi is 0.38 pixels, becomes 0 and comes back as 0.
    return TPoint(RoundToInt(D.x()), RoundToInt(D.y()));
}

TPoint TDeviceContext::DPtoLP(const TPoint& P) const
{
    const QPointF L = DeviceToLogical().map(QPointF(P.X, P.Y));
    return TPoint(RoundToInt(L.x()), RoundToInt(L.y()));
}

TGdiObject* TDeviceContext::Select(TGdiObject* Obj)
{
    if (!Obj)
        return nullptr;
    TGdiObject** Slot = nullptr;
    int StockIndex = 0;
    switch (Obj->ObjectType()) {
    case OBJ_FONT:
        // The cast views the typed slot as a TGdiObject pointer, so TGdiObject has to sit at
        // offset zero in the font, pen and brush classes.
        Slot = reinterpret_cast<TGdiObject**>(&FState.Font);
        StockIndex = SYSTEM_FONT;
        break;
    case OBJ_PEN:
        Slot = reinterpret_cast<TGdiObject**>(&FState.Pen);
        StockIndex = BLACK_PEN;
        break;
    case OBJ_BRUSH:
        Slot = reinterpret_cast<TGdiObject**>(&FState.Brush);
        StockIndex = WHITE_BRUSH;
        break;
    default: return nullptr;
    }
    TGdiObject* Old = *Slot;
    // Counted up before the old one is counted down, so selecting the object already selected
    // never drops its count in between.
    AddSelect(Obj, +1);
    AddSelect(Old, -1);
    *Slot = Obj;
    // Never null here, so the caller can pass the result back to Select to undo the change.
    return Old ? Old : GetStockObject(StockIndex);
}

const TGdiFont& TDeviceContext::CurrentFont() const
{
    if (FState.Font)
        return *FState.Font;
    return *static_cast<TGdiFont*>(GetStockObject(SYSTEM_FONT));
}

int TDeviceContext::SetBkMode(int Mode)
{
    if (Mode != TRANSPARENT && Mode != OPAQUE)
        return 0;
    const int Old = FState.BkMode;
    FState.BkMode = Mode;
    return Old;
}

COLORREF TDeviceContext::SetTextColor(COLORREF Color)
{
    const COLORREF Old = FState.TextColor;
    FState.TextColor = Color;
    return Old;
}

COLORREF TDeviceContext::SetBkColor(COLORREF Color)
{
    const COLORREF Old = FState.BkColor;
    FState.BkColor = Color;
    return Old;
}

UINT TDeviceContext::SetTextAlign(UINT Align)
{
    const UINT Old = FState.TextAlign;
    FState.TextAlign = Align;
    return Old;
}

int TDeviceContext::SetPolyFillMode(int Mode)
{
    if (Mode != ALTERNATE && Mode != WINDING)
        return 0;
    const int Old = FState.PolyFillMode;
    FState.PolyFillMode = Mode;
    return Old;
}

// Only stored; the painter sees it at the next ApplyToPainter.
void TDeviceContext::SetClipRegion(const std::optional<QRegion>& Clip) { FState.Clip = Clip; }

void TDeviceContext::ApplyToPainter()
{
    if (!FPainter)
        return;
    // Called before everything a device context paints: where on the page it lands is not followed.
    NotePageInkAnywhere(FPainter);
    // QPainter reads a clip in the transform set at that moment. The region is in device pixels,
    // so it goes in under the base transform, before the logical mapping is added.
    FPainter->setTransform(FBaseTransform);
    if (FState.Clip) {
        // Intersecting can only narrow the clip the painter already has. A wider clip, or none,
        // shows up only after the painter's earlier clip has been put back.
        FPainter->setClipRegion(*FState.Clip, Qt::IntersectClip);
        StampPainterClip(FPainter);
    }
    FPainter->setTransform(PainterTransform());
}

void TDeviceContext::BeginPathBracket()
{
    FPath = QPainterPath();
    FPathOpen = true;
    FPathClosed = false;
}

bool TDeviceContext::EndPathBracket()
{
    // Without an open bracket a path finished earlier stays available.
    if (!FPathOpen)
        return false;
    FPathOpen = false;
    FPathClosed = true;
    return true;
}

void TDeviceContext::AbortPathBracket()
{
    FPath = QPainterPath();
    FPathOpen = false;
    FPathClosed = false;
}

QPainterPath TDeviceContext::TakePath()
{
    QPainterPath P = FPath;
    FPath = QPainterPath();
    FPathClosed = false;
    return P;
}

int TDeviceContext::Save()
{
    // The level is the depth after the push, so the first Save returns 1.
    FSaved.push_back(FState);
    AddSelect(FState.Font, +1);
    AddSelect(FState.Pen, +1);
    AddSelect(FState.Brush, +1);
    return int(FSaved.size());
}

bool TDeviceContext::Restore(int Level)
{
    const int Depth = int(FSaved.size());
    // With three levels saved, -1 gives 3 (the newest) and -3 gives 1, while -4 gives 0 and is
    // refused. Restoring level 2 drops level 3 and leaves one level saved.
    const int Target = Level < 0 ? Depth + Level + 1 : Level; // the saved level to return to
    if (Level == 0 || Target < 1 || Target > Depth)
        return false;
    while (int(FSaved.size()) > Target) {
        const TState& S = FSaved.back();
        AddSelect(S.Font, -1);
        AddSelect(S.Pen, -1);
        AddSelect(S.Brush, -1);
        FSaved.pop_back();
    }
    // The live state is about to be overwritten, so its own counts go first.
    AddSelect(FState.Font, -1);
    AddSelect(FState.Pen, -1);
    AddSelect(FState.Brush, -1);
    FState = FSaved.back(); // its counts move over to the live state
    FSaved.pop_back();
    return true;
}

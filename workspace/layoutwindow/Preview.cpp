/*
 * Draws one page, fitted into the control and scaled by the zoom, into an off-screen image, then
 * copies that image to the window with dotted outlines on top. UpdateGeometry turns the page size,
 * taken from the printer or the user values, into pixel rectangles and scales. Painting, mouse
 * conversion and outlines read those results, so a change of page, zoom or control size has to
 * pass through it first. Scroll and page offsets are applied later, at each conversion. Mouse and
 * drop positions go the opposite way, from pixels to sheet units of 1/PrintScale millimetre.
 */
#include "workspace/layoutwindow/Preview.h"

#include "platform/gdi/Gdi.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/ControlPaint.h"
#include "platform/vcl/Colors.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

int32_t RoundInt(double V) { return static_cast<int32_t>(Round(V)); }

// UpdateGeometry uses SharedPrinter() without a null check while FPrinterPage is set, so that flag
// may only become true through this test.
bool PrinterUsable()
{
    TPrinter* printer = SharedPrinter();
    return printer && printer->Printers()->Count() > 0 && SharedPrinterHasDevMode();
}

} // namespace

TPreview::TPreview(QWidget* Parent) : TCustomControlBase(Parent)
{
    // Qt then skips erasing the background, which paintEvent covers with the bitmap anyway.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    DimWhenSwitchedOff(this);
    FPrinterPage = PrinterUsable();
    resize(105, 105);
    // Called directly because Qt holds back the resize event of a widget that is not shown yet,
    // and the scales are needed before that.
    UpdateGeometry();
}

TPreview::~TPreview() = default;

// ---------------------------------------------------------------- properties

void TPreview::SetUserWidth(int32_t Value)
{
    // At least 1, since UpdateGeometry divides by the page size.
    Value = std::max(1, Value);
    if (Value == FUserWidth)
        return;
    FUserWidth = Value;
    // While the printer page is shown the new value is only stored; it takes effect when
    // SetPrinterPage(false) recomputes the geometry.
    if (!FPrinterPage)
        UpdateGeometry();
}

void TPreview::SetUserHeight(int32_t Value)
{
    Value = std::max(1, Value);
    if (Value == FUserHeight)
        return;
    FUserHeight = Value;
    if (!FPrinterPage)
        UpdateGeometry();
}

void TPreview::SetUserBorderX(int32_t Value)
{
    if (Value == FUserBorderX)
        return;
    FUserBorderX = Value;
    if (!FPrinterPage)
        UpdateGeometry();
}

void TPreview::SetUserBorderY(int32_t Value)
{
    if (Value == FUserBorderY)
        return;
    FUserBorderY = Value;
    if (!FPrinterPage)
        UpdateGeometry();
}

void TPreview::SetPrinterPage(bool Value)
{
    // A request for the printer page falls back to the user page when no printer is usable, so the
    // property can read false after being set to true.
    FPrinterPage = Value && PrinterUsable();
    UpdateGeometry();
}

void TPreview::SetCentered(bool Value)
{
    if (Value == FCentered)
        return;
    FCentered = Value;
    UpdateGeometry();
    update();
}

void TPreview::SetZoom(int32_t Value)
{
    Value = std::max(50, Value);
    if (Value == FZoom)
        return;
    FZoom = Value;
    UpdateGeometry();
}

// These values are read at paint or conversion time and do not enter UpdateGeometry, so a repaint
// is enough. A property that affects the page rectangles or scales must not use this macro.
#define TPREVIEW_REPAINT_SETTER(Name, Type, Field)                                                                     \
    void TPreview::Set##Name(Type Value)                                                                               \
    {                                                                                                                  \
        if (Value == Field)                                                                                            \
            return;                                                                                                    \
        Field = Value;                                                                                                 \
        update();                                                                                                      \
    }
TPREVIEW_REPAINT_SETTER(ShowPrintRect, bool, FShowPrintRect)
TPREVIEW_REPAINT_SETTER(SheetColor, TColor, FSheetColor)
TPREVIEW_REPAINT_SETTER(Transparent, bool, FTransparent)
TPREVIEW_REPAINT_SETTER(Color, TColor, FColor)
TPREVIEW_REPAINT_SETTER(UserOffsetX, int32_t, FUserOffsetX)
TPREVIEW_REPAINT_SETTER(UserOffsetY, int32_t, FUserOffsetY)
TPREVIEW_REPAINT_SETTER(OffsetH, int32_t, FOffsetH)
TPREVIEW_REPAINT_SETTER(OffsetV, int32_t, FOffsetV)
#undef TPREVIEW_REPAINT_SETTER

void TPreview::SetAcceptFiles(bool Value)
{
    FAcceptFiles = Value;
    setAcceptDrops(Value);
}

// ---------------------------------------------------------------- geometry

void TPreview::UpdateGeometry()
{
    if (FPrinterPage) {
        HDC dc = SharedPrinter()->HandleDC();
        // Millimetres per device pixel; the lower bound of 1 prevents a division by zero. At 600
        // dpi a physical width of 4960 pixels gives 4960 * 25.4 / 600 = 209.97, rounded to 210 mm.
        const double mmX = 25.4 / std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
        const double mmY = 25.4 / std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
        FPageWidth = RoundInt(GetDeviceCaps(dc, PHYSICALWIDTH) * mmX);
        FPageHeight = RoundInt(GetDeviceCaps(dc, PHYSICALHEIGHT) * mmY);
        FPageOffsetX = double(Round(GetDeviceCaps(dc, PHYSICALOFFSETX) * mmX));
        FPageOffsetY = double(Round(GetDeviceCaps(dc, PHYSICALOFFSETY) * mmY));
        // GDI reports HORZSIZE and VERTSIZE in millimetres already, so no conversion is applied.
        FPrintWidth = GetDeviceCaps(dc, HORZSIZE);
        FPrintHeight = GetDeviceCaps(dc, VERTSIZE);
    } else {
        FPageWidth = FUserWidth;
        FPageHeight = FUserHeight;
        FPageOffsetX = FUserBorderX;
        FPageOffsetY = FUserBorderY;
        FPrintWidth = FUserWidth - 2 * FUserBorderX;
        FPrintHeight = FUserHeight - 2 * FUserBorderY;
    }
    const int32_t w = width(), h = height();
    // A control of 8 pixels or less has no room for the sheet: the previous geometry stays, so no
    // scale becomes 0 and no conversion divides by it.
    if (h <= 8 || w <= 8 || FPageHeight <= 0 || FPageWidth <= 0)
        return;
    // Fits the page at 100 % with 8 pixels spared in each direction; the page's proportions decide
    // which side limits it. For 210 x 297 in a 508 x 602 control, 0.707 is below 500 / 594 =
    // 0.842, so the height limits: FDy = 594 and FDx = 420.
    const double a = double(FPageWidth) / FPageHeight;
    if (a > double(w - 8) / (h - 8)) {
        FDx = w - 8;
        FDy = (w - 8) / a;
    } else {
        FDy = h - 8;
        FDx = (h - 8) * a;
    }
    const double factor = FZoom / 100.0;
    // FScale includes the zoom, while FScaleX and FScaleY below do not; code using those two must
    // multiply by FZoom / 100 itself. In the example all three are 2 pixels per millimetre at 100
    // %.
    FScale = FDy / FPageHeight * factor;
    int32_t top = 0, left = 0;
    if (FCentered) {
        top = RoundInt((h - FDy * factor) / 2);
        left = RoundInt((w - FDx * factor) / 2);
    }
    const int32_t sl = std::max(0, left), st = std::max(0, top);
    // Limited to the control's size, so at high zoom this is only the window part of the sheet. At
    // 200 % the example's 840 pixel wide sheet gets a 508 pixel wide rectangle. Take scales from
    // FDx and FDy, not from this rectangle.
    FSheetRect = TRect(sl, st, sl + std::min(w, RoundInt(FDx * factor)), st + std::min(h, RoundInt(FDy * factor)));
    FScaleX = FDx / FPageWidth;
    FScaleY = FDy / FPageHeight;
    const int32_t pl = left + RoundInt(FPageOffsetX * FScale), pt = top + RoundInt(FPageOffsetY * FScale);
    FPrintRect = TRect(pl, pt, pl + RoundInt(FPrintWidth * FScale), pt + RoundInt(FPrintHeight * FScale));
    FPixelsPerInch = FDy * FZoom / 100 / (FPageHeight / 25.4);
    if (FBitmap.size() != size())
        FBitmap = QImage(size(), QImage::Format_RGB32);
    update();
}

// Height comes before Width here and in the overload below, and swapped arguments would compile
// without complaint.
void TPreview::SetUserSize(int32_t Height, int32_t Width)
{
    Height = std::max(1, Height);
    Width = std::max(1, Width);
    if (Height == FUserHeight && Width == FUserWidth)
        return;
    FUserHeight = Height;
    FUserWidth = Width;
    if (!FPrinterPage)
        UpdateGeometry();
}

void TPreview::SetUserSize(int32_t Height, int32_t Width, int32_t BorderX, int32_t BorderY)
{
    FUserHeight = std::max(1, Height);
    FUserWidth = std::max(1, Width);
    FUserBorderX = BorderX;
    FUserBorderY = BorderY;
    if (!FPrinterPage)
        UpdateGeometry();
}

void TPreview::SetViewport(double Width, double Height, double OffsetX, double OffsetY)
{
    // Assigned directly rather than through the setters, because SetUserSize recomputes and
    // repaints when the user page is active. The borders become 0, so the printable area equals
    // the page.
    FUserOffsetX = RoundInt(OffsetX);
    FUserOffsetY = RoundInt(OffsetY);
    SetUserSize(RoundInt(Height), RoundInt(Width), 0, 0);
}

// ---------------------------------------------------------------- conversions

int32_t TPreview::PixelsToUnitsX(int32_t P) const
{
    // A scale of 0 means no geometry has been computed yet; the result is then 0 instead of a
    // division by zero.
    if (FScaleX == 0)
        return 0;
    // The product is formed in 64 bits so that a large PrintScale cannot overflow it. With
    // PrintScale 10, scale 2 and zoom 200, 100 pixels give 1000 / 2 / 2 = 250 units, or 25 mm.
    return RoundInt(double(int64_t(P) * PrintScale) / FScaleX / (FZoom / 100.0));
}

int32_t TPreview::PixelsToUnitsY(int32_t P) const
{
    if (FScaleY == 0)
        return 0;
    return RoundInt(double(int64_t(P) * PrintScale) / FScaleY / (FZoom / 100.0));
}

// The result is in sheet units, not whole millimetres. With the sheet's left edge at 44, no
// scrolling, scale 2, PrintScale 10 and zoom 100, X = 144 gives 500; a page offset of 20 mm adds
// 200.
int32_t TPreview::MouseXToMM(int32_t X) const
{
    return PixelsToUnitsX(X - FSheetRect.Left + FOffsetH) + FUserOffsetX * PrintScale;
}

int32_t TPreview::MouseYToMM(int32_t Y) const
{
    return PixelsToUnitsY(Y - FSheetRect.Top + FOffsetV) + FUserOffsetY * PrintScale;
}

// Scales only: the sheet's position in the window, the scroll offset and the page offset are not
// added, so the result is a distance from the sheet's corner.
TPoint TPreview::SheetPosToWinPos(const TPoint& P) const
{
    const double f = FZoom / 100.0;
    return TPoint(RoundInt(P.X * FScaleX / PrintScale * f), RoundInt(P.Y * FScaleY / PrintScale * f));
}

TRect TPreview::SheetRectToWinRect(const TRect& R) const
{
    return TRect(SheetPosToWinPos(TPoint(R.Left, R.Top)), SheetPosToWinPos(TPoint(R.Right, R.Bottom)));
}

float TPreview::GetOffsetH() const
{
    return FScaleX == 0 ? 0.0f : float(FOffsetH * PrintScale / FScaleX / (FZoom / 100.0));
}

float TPreview::GetOffsetV() const
{
    return FScaleY == 0 ? 0.0f : float(FOffsetV * PrintScale / FScaleY / (FZoom / 100.0));
}

TRect TPreview::VisibleSheetRect() const
{
    return TRect(PixelsToUnitsX(FSheetRect.Left - FOffsetH), PixelsToUnitsY(FSheetRect.Top - FOffsetV),
                 PixelsToUnitsX(FSheetRect.Right - FOffsetH), PixelsToUnitsY(FSheetRect.Bottom - FOffsetV));
}

// Uses the mouse conversion, so scroll and page offsets are included in the result.
TRect TPreview::PageRect() const
{
    return TRect(MouseXToMM(FSheetRect.Left), MouseYToMM(FSheetRect.Top), MouseXToMM(FSheetRect.Right),
                 MouseYToMM(FSheetRect.Bottom));
}

TRect TPreview::VisibleRect() const
{
    return TRect(MouseXToMM(FPrintRect.Left), MouseYToMM(FPrintRect.Top), MouseXToMM(FPrintRect.Right),
                 MouseYToMM(FPrintRect.Bottom));
}

QTransform TPreview::SheetTransform(const TRect* RotRect) const
{
    // device = (logical - window origin) * viewport extent / window extent + viewport origin
    const double vx = Round(FDx * FZoom / 100), vy = Round(FDy * FZoom / 100);
    // Inverse of the mouse conversion up to rounding. With vx = 420, a 210 mm page and PrintScale
    // 10, sx is 0.2, so unit 500 lands at 44 + 100 = pixel 144.
    const double sx = vx / (double(FPageWidth) * PrintScale), sy = vy / (double(FPageHeight) * PrintScale);
    const double ox = FUserOffsetX * PrintScale, oy = FUserOffsetY * PrintScale;
    const double px = FSheetRect.Left - FOffsetH, py = FSheetRect.Top - FOffsetV;
    if (!RotRect)
        return QTransform(sx, 0, 0, sy, px - ox * sx, py - oy * sy);
    // Turned by 180° within the rectangle: its bottom-right corner becomes the origin.
    const double dx = (RotRect->Right - ox) * sx + px, dy = (RotRect->Bottom - oy) * sy + py;
    // Both axes run backwards. With no page offset, sx 0.2, px 44 and Right 1000, unit 0 lands at
    // pixel 244 and unit 100 at 224.
    return QTransform(-sx, 0, 0, -sy, dx + ox * sx, dy + oy * sy);
}

// ---------------------------------------------------------------- outlines

void TPreview::ToggleOverlay(TOverlay Overlay)
{
    const auto it = std::find(FOverlays.begin(), FOverlays.end(), Overlay);
    if (it != FOverlays.end())
        FOverlays.erase(it);
    else
        FOverlays.push_back(std::move(Overlay));
    update();
}

void TPreview::DrawFocusRect(const TRect& FocusRect, const TRect* RotRect)
{
    // The first corner is repeated because the outline is drawn as a polyline, which does not
    // close itself.
    DrawFocusPolygon({TPoint(FocusRect.Left, FocusRect.Top), TPoint(FocusRect.Right, FocusRect.Top),
                      TPoint(FocusRect.Right, FocusRect.Bottom), TPoint(FocusRect.Left, FocusRect.Bottom),
                      TPoint(FocusRect.Left, FocusRect.Top)},
                     RotRect);
}

void TPreview::DrawFocusPolygon(const std::vector<TPoint>& Points, const TRect* RotRect)
{
    const QTransform t = SheetTransform(RotRect);
    QPolygonF poly;
    for (const TPoint& p : Points) {
        const QPointF d = t.map(QPointF(p.X, p.Y));
        poly << QPointF(Round(d.x()), Round(d.y()));
    }
    ToggleOverlay({poly, false});
}

void TPreview::DrawSelectRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    const QTransform t = SheetTransform();
    const QPointF a = t.map(QPointF(Left, Top)), b = t.map(QPointF(Right, Bottom));
    QPolygonF poly;
    poly << QPointF(Round(a.x()), Round(a.y())) << QPointF(Round(b.x()), Round(a.y()))
         << QPointF(Round(b.x()), Round(b.y())) << QPointF(Round(a.x()), Round(b.y()))
         << QPointF(Round(a.x()), Round(a.y()));
    ToggleOverlay({poly, true});
}

void TPreview::DrawSelectRect(const TRect& Rect) { DrawSelectRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }

void TPreview::ClearOverlays()
{
    FOverlays.clear();
    update();
}

// Besides asking for a repaint, this discards the outlines; a plain update() keeps them.
void TPreview::Invalidate()
{
    ++FInvalidateCount;
    ClearOverlays();
}

// ---------------------------------------------------------------- painting

void TPreview::PaintBitmap()
{
    // An OnPaint handler can cause another paint request. Starting a second painter on the same
    // bitmap would fail, so the request is noted and paintEvent schedules it afterwards.
    if (FPainting) {
        FRefreshPending = true;
        return;
    }
    // UpdateGeometry leaves the bitmap alone when the control is tiny, so the size is checked
    // again; at least 1 x 1 keeps the image valid for QPainter.
    if (FBitmap.size() != size())
        FBitmap = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    FPainting = true;
    // Runs even if OnPaint throws; otherwise FPainting would block later paints and FPaintCanvas
    // would point to a destroyed painter.
    const auto done = qScopeGuard([this] {
        FPainting = false;
        FPaintCanvas = nullptr;
    });
    QPainter p(&FBitmap);
    const int32_t w = width(), h = height();
    const QColor back = QColorOf(FColor);
    const TRect& pr = FPrintRect;
    const TRect& sr = FSheetRect;
    if (FShowPrintRect) {
        // A QRect built from two points includes the second one, hence the - 1. With pr.Left at 0
        // this strip has width 0 and draws nothing.
        p.fillRect(QRect(QPoint(0, 0), QPoint(pr.Left - 1, h - 1)), back);
        p.fillRect(QRect(QPoint(pr.Right, 0), QPoint(w - 1, h - 1)), back);
        p.fillRect(QRect(QPoint(pr.Left, 0), QPoint(pr.Right, pr.Top - 1)), back);
        p.fillRect(QRect(QPoint(pr.Left, pr.Bottom), QPoint(pr.Right, h - 1)), back);
        p.fillRect(QRect(sr.Left, sr.Top, sr.Width(), sr.Height()), Qt::white);
        // The hatching covers the whole sheet; the sheet colour painted over the print area below
        // leaves it visible only in the margins, unless FTransparent skips that fill.
        p.fillRect(QRect(sr.Left, sr.Top, sr.Width(), sr.Height()), QBrush(Qt::red, Qt::BDiagPattern));
    } else {
        p.fillRect(QRect(QPoint(0, 0), QPoint(sr.Left, h - 1)), back);
        p.fillRect(QRect(QPoint(sr.Right, 0), QPoint(w - 1, h - 1)), back);
        p.fillRect(QRect(QPoint(sr.Left, 0), QPoint(sr.Right, sr.Top + 1)), back);
        p.fillRect(QRect(QPoint(sr.Left, sr.Bottom), QPoint(sr.Right, h - 1)), back);
    }
    if (!FTransparent) {
        const TRect& r = FShowPrintRect ? pr : sr;
        p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), QColorOf(FSheetColor));
    }
    if (OnPaint) {
        p.save();
        // Set before the transform, because the clip is given in pixels and would otherwise be
        // read as sheet units.
        p.setClipRect(QRect(sr.Left, sr.Top, sr.Width() + 1, sr.Height() + 1));
        p.setTransform(SheetTransform());
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        // The canvas is available only while OnPaint runs.
        FPaintCanvas = &p;
        OnPaint(this);
        FPaintCanvas = nullptr;
        p.restore();
    }
}

void TPreview::paintEvent(QPaintEvent*)
{
    if (FPainting) {
        FRefreshPending = true;
        return;
    }
    try {
        PaintBitmap();
    } catch (...) {
        // Dropping the noted request keeps a failing handler from being started again at once.
        // Whatever reached the bitmap is still shown.
        FRefreshPending = false;
        HandleControlException();
    }
    QPainter canvas(this);
    canvas.drawImage(0, 0, FBitmap);
    // Outlines go on the window, not into FBitmap, so removing one needs no erasing.
    for (const TOverlay& o : FOverlays) {
        QPen pen(o.Select ? Qt::black : Qt::blue, 1, Qt::DotLine);
        canvas.setPen(pen);
        canvas.setBrush(Qt::NoBrush);
        canvas.drawPolyline(o.Points);
    }
    if (OnPaintOverlay)
        OnPaintOverlay(canvas);
    // update() only queues a paint event, so this does not recurse.
    if (FRefreshPending) {
        FRefreshPending = false;
        update();
    }
}

void TPreview::resizeEvent(QResizeEvent* Event)
{
    TCustomControlBase::resizeEvent(Event);
    UpdateGeometry();
}

// ---------------------------------------------------------------- mouse and drops

void TPreview::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (!FRawMousePos) {
        X = MouseXToMM(X);
        Y = MouseYToMM(Y);
    }
    TCustomControlBase::MouseDown(Button, Shift, X, Y);
}

void TPreview::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    // The leave test below needs widget pixels, while X and Y may become sheet units.
    const int32_t rawX = X, rawY = Y;
    if (!FRawMousePos) {
        X = MouseXToMM(X);
        Y = MouseYToMM(Y);
    }
    TCustomControlBase::MouseMove(Shift, X, Y);
    if (FMouseCapture && !rect().contains(rawX, rawY)) {
        // Cleared before the event so that leaveEvent, which tests the same flag, does not report
        // the same leaving twice.
        FMouseCapture = false;
        if (OnMouseLeaving)
            OnMouseLeaving(this);
    }
}

void TPreview::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (!FRawMousePos) {
        X = MouseXToMM(X);
        Y = MouseYToMM(Y);
    }
    TCustomControlBase::MouseUp(Button, Shift, X, Y);
}

void TPreview::leaveEvent(QEvent* Event)
{
    TCustomControlBase::leaveEvent(Event);
    if (!FMouseCapture)
        return;
    FMouseCapture = false;
    Guarded([&] {
        if (OnMouseLeaving)
            OnMouseLeaving(this);
    });
}

// Without an OnDropFiles handler OnAcceptFiles is not even asked; without an OnAcceptFiles handler
// the files count as accepted.
void TPreview::DropFiles(const QStringList& Files, const QPoint& Pos)
{
    if (!OnDropFiles)
        return;
    bool accept = true;
    if (OnAcceptFiles)
        OnAcceptFiles(this, Files, accept);
    if (!accept)
        return;
    const TPoint at = FRawMousePos ? TPoint(Pos.x(), Pos.y()) : TPoint(MouseXToMM(Pos.x()), MouseYToMM(Pos.y()));
    OnDropFiles(this, Files, at);
}

void TPreview::dragEnterEvent(QDragEnterEvent* Event)
{
    // Qt delivers the drop only if the drag was accepted here.
    if (FAcceptFiles && Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TPreview::dropEvent(QDropEvent* Event)
{
    QStringList files;
    // URLs that are not local files are left out, so handlers may receive an empty list.
    for (const QUrl& url : Event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    Event->acceptProposedAction();
    Guarded([&] { DropFiles(files, Event->position().toPoint()); });
}

/*
 * Turns a scroll area into a zoomable drawing canvas that repaints in layers. The inner work area
 * forwards Qt's mouse and paint events to virtual operations of the scroll box, and the edit box
 * overrides these to divide mouse positions by the scale and to paint from its images. A size
 * change ends in ScrollSizeChanged, which remakes the layer images blank, so drawing has to follow
 * it. The Repaint methods fill the layers through the host's events and request a paint; Compose
 * merges the layers when that paint arrives.
 */
#include "shapes/editor/GPEditBox.h"

#include "shapes/editor/EditorMenus.h"

#include "foundation/settings/Basics.h"
#include "platform/gdiplus/Graphics.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

// ---------------------------------------------------------------- the work area

// The paint box: it only passes its mouse and paint events to the scroll box.
class TKalScrollingPaintBox::TWorkArea : public QWidget {
public:
    explicit TWorkArea(TKalScrollingPaintBox* Owner) : QWidget(Owner), FOwner(Owner)
    {
        // Without tracking, Qt reports moves only while a button is held.
        setMouseTracking(true);
        // Qt no longer clears the widget before a paint, so PaintBoxPaint must cover the whole
        // exposed area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FOwner->PaintBoxPaint(painter);
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        FOwner->PaintBoxMouseDown(FOwner, ButtonOf(E), ShiftStateFromQt(E->modifiers(), E->buttons()), Px(E).x(),
                                  Px(E).y());
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        FOwner->PaintBoxMouseMove(FOwner, ShiftStateFromQt(E->modifiers(), E->buttons()), Px(E).x(), Px(E).y());
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        FOwner->PaintBoxMouseUp(FOwner, ButtonOf(E), ShiftStateFromQt(E->modifiers(), E->buttons()), Px(E).x(),
                                Px(E).y());
    }
    void mouseDoubleClickEvent(QMouseEvent* E) override
    {
        if (FOwner->OnDblClick)
            FOwner->OnDblClick(FOwner);
        // Qt sends a double click in place of the second press. Passing it on as a press gives the
        // release that follows its matching press.
        mousePressEvent(E);
    }

private:
    // Buttons other than right and middle count as left.
    static TMouseButton ButtonOf(const QMouseEvent* E)
    {
        switch (E->button()) {
        case Qt::RightButton: return mbRight;
        case Qt::MiddleButton: return mbMiddle;
        default: return mbLeft;
        }
    }
    static QPoint Px(const QMouseEvent* E) { return E->position().toPoint(); }

    TKalScrollingPaintBox* FOwner;
};

// ---------------------------------------------------------------- TKalScrollingPaintBox

TKalScrollingPaintBox::TKalScrollingPaintBox(QWidget* AOwner) : TWinControlBase<QScrollArea>(AOwner)
{
    FPaintBox = new TWorkArea(this);
    setWidget(FPaintBox);
    // The size is set by SetPaintBoxSize and resizeEvent; a resizable widget would be stretched by
    // the scroll area instead.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FPaintBox->resize(viewport()->size());
}

TKalScrollingPaintBox::~TKalScrollingPaintBox() = default;

QWidget* TKalScrollingPaintBox::PaintBox() const
{
    return FPaintBox;
}

int32_t TKalScrollingPaintBox::ScrollWidth() const
{
    return FPaintBox->width();
}

int32_t TKalScrollingPaintBox::ScrollHeight() const
{
    return FPaintBox->height();
}

int32_t TKalScrollingPaintBox::ClientWidth() const
{
    return viewport()->width();
}

int32_t TKalScrollingPaintBox::ClientHeight() const
{
    return viewport()->height();
}

void TKalScrollingPaintBox::SetPaintBoxSize(int32_t Width, int32_t Height)
{
    // The resize comes first because overrides of ScrollSizeChanged read the new width and height
    // from the paint box. Negative sizes become 0.
    FPaintBox->resize(std::max(Width, 0), std::max(Height, 0));
    ScrollSizeChanged();
    viewport()->update();
    FPaintBox->update();
}

void TKalScrollingPaintBox::SetScrollWidth(int32_t Value)
{
    if (Value == FPaintBox->width())
        return;
    // Unless FAutoSize is set, the work area fills at least the view: with a client width of 500,
    // a Value of 300 gives 500.
    if (!FAutoSize)
        Value = std::max(Value, ClientWidth());
    SetPaintBoxSize(Value, FPaintBox->height());
}

void TKalScrollingPaintBox::SetScrollHeight(int32_t Value)
{
    if (Value == FPaintBox->height())
        return;
    if (!FAutoSize)
        Value = std::max(Value, ClientHeight());
    SetPaintBoxSize(FPaintBox->width(), Value);
}

void TKalScrollingPaintBox::SetScrollSize(int32_t Width, int32_t Height)
{
    if (FAutoSize)
        SetPaintBoxSize(Width, Height);
    else
        SetPaintBoxSize(std::max(Width, ClientWidth()), std::max(Height, ClientHeight()));
}

void TKalScrollingPaintBox::resizeEvent(QResizeEvent* Event)
{
    QScrollArea::resizeEvent(Event);
    // The work area only grows with the view. Widening the view from 500 to 700 px takes a 500 px
    // box to 700; narrowing it again leaves 700 and something to scroll.
    if (!FAutoSize && FPaintBox &&
        (FPaintBox->width() < ClientWidth() || FPaintBox->height() < ClientHeight())) {
        FPaintBox->resize(std::max(FPaintBox->width(), ClientWidth()), std::max(FPaintBox->height(), ClientHeight()));
    }
    ScrollSizeChanged();
}

void TKalScrollingPaintBox::enterEvent(QEnterEvent* Event)
{
    QScrollArea::enterEvent(Event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TKalScrollingPaintBox::leaveEvent(QEvent* Event)
{
    QScrollArea::leaveEvent(Event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

// Takes pixels of the work area, not logical units, and ignores points outside it. A point left of
// the view maps to a negative x, so adding that to the scroll value moves it just to the edge.
void TKalScrollingPaintBox::MakeVisible(int32_t X, int32_t Y)
{
    if (X < 0 || Y < 0 || X >= FPaintBox->width() || Y >= FPaintBox->height())
        return;
    const QPoint p = FPaintBox->mapTo(viewport(), QPoint(X, Y));
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (p.x() < 0)
        h->setValue(h->value() + p.x());
    else if (p.x() > ClientWidth())
        h->setValue(h->value() + p.x() - ClientWidth());
    if (p.y() < 0)
        v->setValue(v->value() + p.y());
    else if (p.y() > ClientHeight())
        v->setValue(v->value() + p.y() - ClientHeight());
}

void TKalScrollingPaintBox::MakeVisible(TRect& R)
{
    // The margins the scroll bars keep round a rectangle they scroll to.
    const int32_t marginH = horizontalScrollBar()->singleStep();
    const int32_t marginV = verticalScrollBar()->singleStep();
    QPoint tl = FPaintBox->mapTo(viewport(), QPoint(R.Left - marginH, R.Top - marginV));
    QPoint br = FPaintBox->mapTo(viewport(), QPoint(R.Right + marginH, R.Bottom + marginV));
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (tl.x() < 0) {
        h->setValue(h->value() + tl.x());
    } else if (br.x() > ClientWidth()) {
        // A rectangle wider than the view is shown from its left edge. With a view of 300 and
        // edges at 100 and 500, the right edge is cut to 400 and the bar moves by 100, which puts
        // the left edge at 0.
        if (br.x() - tl.x() > ClientWidth())
            br.setX(tl.x() + ClientWidth());
        h->setValue(h->value() + br.x() - ClientWidth());
    }
    if (tl.y() < 0) {
        v->setValue(v->value() + tl.y());
    } else if (br.y() > ClientHeight()) {
        if (br.y() - tl.y() > ClientHeight())
            br.setY(tl.y() + ClientHeight());
        v->setValue(v->value() + br.y() - ClientHeight());
    }
}

TRect TKalScrollingPaintBox::ScrollRect() const
{
    return TRect(0, 0, ScrollWidth(), ScrollHeight());
}

TRect TKalScrollingPaintBox::VisibleRect() const
{
    // The scrolled paint box has a negative position in the viewport: scrolled by 120 px, its x is
    // -120 and the visible part starts at 120.
    const int32_t left = -FPaintBox->x(), top = -FPaintBox->y();
    return TRect(left, top, left + ClientWidth(), top + ClientHeight());
}

void TKalScrollingPaintBox::PaintBoxMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TKalScrollingPaintBox::PaintBoxMouseMove(TObject*, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TKalScrollingPaintBox::PaintBoxMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TKalScrollingPaintBox::PaintBoxPaint(QPainter&) {}

// ---------------------------------------------------------------- TGPEditBox

TGPEditBox::TGPEditBox(QWidget* AOwner) : TKalScrollingPaintBox(AOwner)
{
    // The size at 100 %. Zooming starts from these two values and not from the current pixel size,
    // so rounding does not add up over several zoom steps.
    FSetScrollWidth = ScrollWidth();
    FSetScrollHeight = ScrollHeight();
    FOutRect = TRect(0, 0, ScrollWidth(), ScrollHeight());
    // This override cannot be reached while the base constructor runs, so the layers get their
    // first images here.
    ScrollSizeChanged();
}

TGPEditBox::~TGPEditBox() = default;

int32_t TGPEditBox::Zoom() const
{
    // Rounding is needed because the scale is a float: 29 % is stored as slightly less than 0.29,
    // and cutting off would give 28.
    return int32_t(std::lround(double(FScale) * 100));
}

void TGPEditBox::SetZoom(int32_t Value)
{
    // Refusing 0 and negative values keeps FScale above zero, which the divisions in Logical and
    // UpdateOutRect rely on.
    if (Value == Zoom() || Value <= 0)
        return;
    FScale = float(Value) / 100;
    // The handler runs with the new scale while the work area and FOutRect still have their old
    // size.
    if (OnZooming)
        OnZooming(this, FScale);
    SetScrollSize(int32_t(std::lround(FSetScrollWidth * double(FScale))),
                  int32_t(std::lround(FSetScrollHeight * double(FScale))));
    UpdateOutRect();
    RepaintAll();
}

// Keeps FBackground allocated exactly while FUseBackground is set. Switching on only makes a white
// image; RepaintAll must follow to draw it and to build the masked object layer that Compose then
// uses.
void TGPEditBox::SetUseBackground(bool Value)
{
    if (Value == FUseBackground)
        return;
    FUseBackground = Value;
    if (Value) {
        FBackground = std::make_unique<QImage>(FObjectBmp.size(), QImage::Format_RGB32);
        FBackground->fill(Qt::white);
    } else {
        FBackground.reset();
    }
}

void TGPEditBox::UpdateOutRect()
{
    // Calculated from the real pixel size, so it includes the part that only fills the view: 1000
    // px at 250 % give 400 logical units.
    FOutRect = TRect(0, 0, int32_t(std::lround(ScrollWidth() / double(FScale))),
                     int32_t(std::lround(ScrollHeight() / double(FScale))));
}

// Value is in logical units: 400 at 250 % asks the base class for 1000 px. The comparison uses the
// stored unzoomed width, as the pixel width may have been raised to the view's.
void TGPEditBox::SetScrollWidth(int32_t Value)
{
    if (Value == FSetScrollWidth)
        return;
    FSetScrollWidth = Value;
    TKalScrollingPaintBox::SetScrollWidth(int32_t(std::lround(Value * double(FScale))));
    UpdateOutRect();
}

void TGPEditBox::SetScrollHeight(int32_t Value)
{
    if (Value == FSetScrollHeight)
        return;
    FSetScrollHeight = Value;
    TKalScrollingPaintBox::SetScrollHeight(int32_t(std::lround(Value * double(FScale))));
    UpdateOutRect();
}

void TGPEditBox::ScrollSizeChanged()
{
    // At least 1 x 1, since an empty QImage cannot be painted on.
    const QSize size(std::max(ScrollWidth(), 1), std::max(ScrollHeight(), 1));
    // An unchanged size keeps the images and what is drawn on them; otherwise all layers start
    // blank.
    if (FObjectBmp.size() == size)
        return;
    FPaintBmp = QImage(size, QImage::Format_RGB32);
    FPaintBmp.fill(Qt::white);
    FObjectBmp = QImage(size, QImage::Format_RGB32);
    FObjectBmp.fill(Qt::white);
    FSelectBmp = QImage(size, QImage::Format_RGB32);
    FSelectBmp.fill(Qt::black);
    if (FBackground) {
        *FBackground = QImage(size, QImage::Format_RGB32);
        FBackground->fill(Qt::white);
    }
}

// At 200 %, pixel 5 gives 2.5 and so 2, while pixel 7 gives 3.5 and so 4.
int32_t TGPEditBox::Logical(int32_t Pixels) const
{
    // Halves round to the even neighbour.
    return int32_t(std::nearbyint(double(Pixels) / double(FScale)));
}

void TGPEditBox::PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TKalScrollingPaintBox::PaintBoxMouseDown(Sender, Button, Shift, Logical(X), Logical(Y));
}

void TGPEditBox::PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)
{
    TKalScrollingPaintBox::PaintBoxMouseMove(Sender, Shift, Logical(X), Logical(Y));
}

void TGPEditBox::PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TKalScrollingPaintBox::PaintBoxMouseUp(Sender, Button, Shift, Logical(X), Logical(Y));
    // The pop-up menu the press chose shows when the right button comes up.
    if (Button == mbRight && FPopup != TEditorPopup::None && FPopupShape) {
        const TEditorPopup popup = FPopup;
        // Cleared before the menu opens, so that a pop-up chosen while its command runs is kept. X
        // and Y are still pixels here, as mapToGlobal needs them.
        FPopup = TEditorPopup::None;
        ShowEditorMenu(popup, FPopupShape, this,
                       PaintBox()->mapToGlobal(QPoint(int(std::lround(X)), int(std::lround(Y)))));
    }
}

void TGPEditBox::DoPaintLayer(const TGPEditBoxPaint& Event, QImage& Layer)
{
    if (!Event)
        return;
    TGPGraphics graphics(&Layer);
    // Handlers draw in logical units; the transform brings them to the layer's pixels.
    graphics.ScaleTransform(FScale, FScale);
    Event(this, &graphics, FOutRect, FScale);
}

void TGPEditBox::DoPaintBkGrd()
{
    // Unlike the other two layers, this one is not cleared first, so the handler has to paint over
    // its old contents.
    if (FBackground)
        DoPaintLayer(OnPaintBkGrd, *FBackground);
}

void TGPEditBox::DoPaintObjs()
{
    FObjectBmp.fill(Qt::white);
    DoPaintLayer(OnPaintObjs, FObjectBmp);
    // White is the transparent colour of the object layer. Over the white start of a picture
    // without background that changes nothing, so the layer is masked only over a background.
    if (!FBackground)
        return;
    FObjectMasked = FObjectBmp.convertToFormat(QImage::Format_ARGB32);
    const int w = FObjectMasked.width();
    for (int y = 0; y < FObjectMasked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(FObjectMasked.scanLine(y));
        // Only exact white becomes transparent. The mask leaves out the alpha byte, and a nearly
        // white pixel such as 0xFEFEFE stays opaque.
        for (int x = 0; x < w; ++x)
            if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                line[x] = 0;
    }
}

void TGPEditBox::DoPaintWork()
{
    // Black is neutral under XOR, so untouched pixels leave the picture below as it is. White
    // inverts it: 0x123456 becomes 0xEDCBA9.
    FSelectBmp.fill(Qt::black);
    DoPaintLayer(OnPaintWork, FSelectBmp);
}

void TGPEditBox::RepaintAll()
{
    if (FUseBackground)
        DoPaintBkGrd();
    DoPaintObjs();
    DoPaintWork();
    // This only requests a paint. FPaintBmp keeps the previous picture until the paint event or a
    // direct call composes it.
    PaintBox()->update();
}

void TGPEditBox::RepaintBkGrd()
{
    if (!FUseBackground)
        return;
    DoPaintBkGrd();
    PaintBox()->update();
}

void TGPEditBox::RepaintObjs()
{
    DoPaintObjs();
    DoPaintWork();
    PaintBox()->update();
}

void TGPEditBox::RepaintWork()
{
    DoPaintWork();
    PaintBox()->update();
}

// Starts by overwriting the whole bitmap, so the work layer is XORed onto a fresh picture and not
// onto its own earlier result.
void TGPEditBox::Compose()
{
    QPainter p(&FPaintBmp);
    if (FBackground) {
        p.drawImage(0, 0, *FBackground);
        p.drawImage(0, 0, FObjectMasked);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, FObjectBmp);
    }
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(0, 0, FSelectBmp);
}

void TGPEditBox::PaintBoxPaint(QPainter& Canvas)
{
    Compose();
    Canvas.drawImage(0, 0, FPaintBmp);
}

void TGPEditBox::SetEditCursor(int32_t Id)
{
    FCursorId = Id;
    // Id 0 and an id without a registered cursor show the arrow, yet EditCursor still returns the
    // id that was asked for.
    PaintBox()->setCursor(Id != 0 && HasScreenCursor(Id) ? ScreenCursor(Id) : QCursor(Qt::ArrowCursor));
}

// Only remembers the choice for PaintBoxMouseUp. The shape is held as a plain pointer, so it must
// live until the right button is released or another call replaces it.
void TGPEditBox::SetEditPopup(TEditorPopup Popup, TGPExtPolygons* Shape)
{
    FPopup = Popup;
    FPopupShape = Shape;
}

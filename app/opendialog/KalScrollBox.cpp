/*
 * Keeps the scroll bars still while the right button drags: a shifted snapshot covers the
 * viewport, and the bars move only on release. The viewport's event filter feeds press, move and
 * release to StartMoving, Moving and EndMoving, which share the snapshot, the pressed point and
 * the child hidden meanwhile. Nothing here refits the content by itself, so UpdateScrollBars has
 * to be called after its children change.
 */
#include "app/opendialog/KalScrollBox.h"

#include "foundation/settings/Basics.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

TKalScrollBox::TKalScrollBox(QWidget* AOwner) : QScrollArea(AOwner)
{
    setWidgetResizable(false);
    viewport()->installEventFilter(this);
    FShifted = new QLabel(viewport());
    FShifted->hide();
    // actionTriggered comes before the bar takes its new value, so the call is queued and tests
    // the handler again in case it was cleared meanwhile. setValue raises no such action: wheel
    // steps and pans do not reach these handlers.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int Action) {
        if (OnScrollHorz) // after the bar has moved
            QMetaObject::invokeMethod(this, [this, Action] { if (OnScrollHorz) OnScrollHorz(this, Action, horizontalScrollBar()->value()); }, Qt::QueuedConnection);
    });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int Action) {
        if (OnScrollVert)
            QMetaObject::invokeMethod(this, [this, Action] { if (OnScrollVert) OnScrollVert(this, Action, verticalScrollBar()->value()); }, Qt::QueuedConnection);
    });
}

TKalScrollBox::~TKalScrollBox() = default;

void TKalScrollBox::StartMoving(QWidget* Child, int32_t X, int32_t Y)
{
    if (Panning() || (!horizontalScrollBar()->isVisible() && !verticalScrollBar()->isVisible()))
        return;
    FMoveControl = Child;
    // Taken before Child is hidden, so that it still appears in the dragged picture; a non-null
    // buffer is also what marks a pan as under way.
    FBuffer = viewport()->grab();
    if (FBuffer.isNull())
        FBuffer = QPixmap(viewport()->size());
    QPoint p(X, Y);
    if (Child) {
        p = Child->mapTo(viewport(), p);
        Child->hide();
    }
    FClickedX = p.x();
    FClickedY = p.y();
}

void TKalScrollBox::Moving(int32_t X, int32_t Y)
{
    if (!Panning())
        return;
    QPixmap shifted(viewport()->size());
    shifted.fill(Qt::white);
    {
        QPainter painter(&shifted);
        // Offset from the pressed point, not from the last move: pressed at x 100 and now at 130,
        // the picture lies 30 pixels to the right.
        painter.drawPixmap(X - FClickedX, Y - FClickedY, FBuffer);
    }
    FShifted->setPixmap(shifted);
    FShifted->setGeometry(viewport()->rect());
    FShifted->show();
    FShifted->raise();
    viewport()->setCursor(HasScreenCursor(99) ? ScreenCursor(99) : QCursor(Qt::ClosedHandCursor));
}

void TKalScrollBox::EndMoving(int32_t X, int32_t Y)
{
    if (!Panning())
        return;
    // The bar moves against the drag: from 200, the same drag gives 200 + 100 - 130 = 170.
    // setValue keeps the result within the range.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + FClickedX - X);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + FClickedY - Y);
    FBuffer = QPixmap();
    FShifted->hide();
    if (FMoveControl)
        FMoveControl->show();
    FMoveControl = nullptr;
    viewport()->update();
    viewport()->unsetCursor();
}

void TKalScrollBox::UpdateScrollBars()
{
    QWidget* content = widget();
    if (!content)
        return;
    int32_t right = 0, bottom = 0;
    for (QObject* o : content->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden()) {
            // right() is the last column inside: a child at x 10, 100 wide, gives 109 + 1 = 110.
            right = std::max(right, w->geometry().right() + 1);
            bottom = std::max(bottom, w->geometry().bottom() + 1);
        }
    content->resize(std::max(right, viewport()->width()), std::max(bottom, viewport()->height()));
}

bool TKalScrollBox::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == viewport()) {
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(Event);
            if (FCanPan && e->button() == Qt::RightButton)
                StartMoving(nullptr, e->position().toPoint().x(), e->position().toPoint().y());
            break;
        }
        case QEvent::MouseMove:
            if (Panning())
                Moving(static_cast<QMouseEvent*>(Event)->position().toPoint().x(),
                       static_cast<QMouseEvent*>(Event)->position().toPoint().y());
            break;
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(Event);
            if (e->button() == Qt::RightButton && Panning())
                EndMoving(e->position().toPoint().x(), e->position().toPoint().y());
            break;
        }
        default: break;
        }
    }
    // Has to be passed on: the base class notices the content's resize here and recomputes the bar
    // ranges, on which UpdateScrollBars relies.
    return QScrollArea::eventFilter(Watched, Event);
}

bool TKalScrollBox::viewportEvent(QEvent* Event)
{
    const bool result = QScrollArea::viewportEvent(Event);
    if (Event->type() == QEvent::Paint) {
        QPainter canvas(viewport());
        // Child widgets are painted later, so the content lies over what the hook draws.
        PaintClient(canvas);
    }
    return result;
}

void TKalScrollBox::wheelEvent(QWheelEvent* Event)
{
    if (Event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) {
        Event->ignore();
        return;
    }
    const QPoint delta = Event->angleDelta();
    if (delta.y() != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
    if (delta.x() != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta.x());
    // Accepted even at the end of the range, so that no parent widget scrolls instead.
    Event->accept();
}

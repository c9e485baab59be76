/*
 * Replaces a dock widget's title bar with a self-drawn one and keeps the dock from closing.
 * InstallMyDockTree puts the bar on the dock, adds an event filter for close events and connects
 * the dock's two placement signals to UpdateLayout, which picks the grabber's direction, shows or
 * hides the button and repaints. The button only asks the dock to close; the filter turns that
 * request into docking back. The bar keeps no copy of the placement: SideBySide, sizeHint and the
 * painting ask the dock afresh.
 */
#include "ui/properties/tools/MyDockTree.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// A bar 3 pixels thick: highlight on its top and left edges, shadow on its bottom and right edges.
void RaisedBar(QPainter& Canvas, const QRect& Bar, const QPalette& Palette)
{
    Canvas.setPen(Palette.color(QPalette::Light));
    Canvas.drawLine(Bar.topLeft(), Bar.topRight());
    Canvas.drawLine(Bar.topLeft(), Bar.bottomLeft());
    // The shadow is drawn last, so the bottom-left and top-right corners, which both colours
    // cover, end up dark.
    Canvas.setPen(Palette.color(QPalette::Dark));
    Canvas.drawLine(Bar.bottomLeft(), Bar.bottomRight());
    Canvas.drawLine(Bar.topRight(), Bar.bottomRight());
}

// Vetoes every close of the dock; a floating dock goes back to its place instead.
class TCloseGuard : public QObject {
public:
    explicit TCloseGuard(QDockWidget* Dock) : QObject(Dock), FDock(Dock) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FDock && Event->type() == QEvent::Close) {
            // ignore() makes close() report failure, and returning true keeps the event from the
            // dock's own handler, so this request does not hide it.
            Event->ignore();
            if (FDock->isFloating())
                FDock->setFloating(false);
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QDockWidget* FDock;
};

} // namespace

TMyDockTree::TMyDockTree(QDockWidget* Dock) : QWidget(Dock), FDock(Dock)
{
    setObjectName(QStringLiteral("MyDockTree"));
    FClose = new QToolButton(this);
    FClose->setObjectName(QStringLiteral("BtnDockClose"));
    FClose->setAccessibleName(QStringLiteral("Schließen"));
    FClose->setToolTip(QStringLiteral("Schließen"));
    FClose->setAutoRaise(true);
    FClose->setFixedSize(10, 10);
    FClose->setFocusPolicy(Qt::NoFocus);
    connect(FClose, &QToolButton::clicked, this, [this] { FDock->close(); });
    UpdateLayout();
}

bool TMyDockTree::SideBySide() const
{
    if (FDock->isFloating())
        return false;
    auto* main = qobject_cast<QMainWindow*>(FDock->parentWidget());
    if (!main)
        return false;
    const Qt::DockWidgetArea area = main->dockWidgetArea(FDock);
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

void TMyDockTree::UpdateLayout()
{
    const bool seitlich = SideBySide();
    QDockWidget::DockWidgetFeatures f = FDock->features();
    f.setFlag(QDockWidget::DockWidgetVerticalTitleBar, seitlich);
    FDock->setFeatures(f);
    FClose->setVisible(seitlich || FDock->isFloating());
    updateGeometry();
    // The button's place depends on floating as well as on the size, so it is set here even when
    // the bar keeps its size and Qt sends no resize event. The handler does not read its argument.
    resizeEvent(nullptr);
    update();
}

QSize TMyDockTree::sizeHint() const
{
    if (FDock->isFloating())
        return {GrabberSize, std::max(GrabberSize, fontMetrics().height() + 4)};
    return {GrabberSize, GrabberSize};
}

void TMyDockTree::resizeEvent(QResizeEvent*)
{
    if (FDock->isFloating())
        FClose->move(width() - 12, (height() - 10) / 2);
    else
        FClose->move(1, 1);
}

void TMyDockTree::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    const QPalette& pal = palette();
    if (FDock->isFloating()) {
        canvas.setPen(pal.color(QPalette::WindowText));
        // The right margin of 14 leaves 2 pixels between the caption and the button, which starts
        // 12 pixels from the right edge.
        canvas.drawText(rect().adjusted(4, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeft, FDock->windowTitle());
        return;
    }
    if (SideBySide()) {
        // Grabber down the left edge, below the close button.
        const int top = 13, bottom = height() - 3;
        // At a height of 30 the bars run from 13 to 27; at 16 or less there is no room below the
        // button and the grabber is left out.
        if (bottom > top) {
            RaisedBar(canvas, QRect(QPoint(3, top), QPoint(5, bottom)), pal);
            RaisedBar(canvas, QRect(QPoint(6, top), QPoint(8, bottom)), pal);
        }
    } else {
        const int left = 2, right = width() - 3;
        if (right > left) {
            RaisedBar(canvas, QRect(QPoint(left, 3), QPoint(right, 5)), pal);
            RaisedBar(canvas, QRect(QPoint(left, 6), QPoint(right, 8)), pal);
        }
    }
}

void TMyDockTree::mousePressEvent(QMouseEvent* Event)
{
    // Dragging and double clicks belong to the dock.
    Event->ignore();
}

void InstallMyDockTree(QDockWidget* Dock, std::function<void(bool Floating)> OnDocked)
{
    auto* bar = new TMyDockTree(Dock);
    Dock->setTitleBarWidget(bar);
    Dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    Dock->installEventFilter(new TCloseGuard(Dock));
    // Hiding through the main window's dock menu would close it by another door.
    Dock->toggleViewAction()->setEnabled(false);
    // With bar as the context object the connection ends when the bar is destroyed. The layout is
    // brought up to date before OnDocked, which may be empty, hears of the change.
    QObject::connect(Dock, &QDockWidget::topLevelChanged, bar, [bar, OnDocked](bool Floating) {
        bar->UpdateLayout();
        if (OnDocked)
            OnDocked(Floating);
    });
    QObject::connect(Dock, &QDockWidget::dockLocationChanged, bar, [bar] { bar->UpdateLayout(); });
}

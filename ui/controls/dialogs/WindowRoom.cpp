#include "ui/controls/dialogs/WindowRoom.h"

#include "foundation/settings/Basics.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QHash>
#include <QMainWindow>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace {

// The monitor Window lies on: the one under its middle (a window placed before it is mapped still names
// the screen it was made on), else its own, else the primary one.
const QScreen* ScreenOf(const QWidget* Window)
{
    if (!Window)
        return QGuiApplication::primaryScreen();
    if (const QScreen* under = QGuiApplication::screenAt(Window->geometry().center()))
        return under;
    return Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
}

// What the window manager adds around Window: the frame it drew where the window is on the screen
// already, the usual title bar and frame before.
QMargins FrameOf(const QWidget* Window)
{
    if (Window->isVisible()) {
        const QRect frame = Window->frameGeometry();
        const QRect inner = Window->geometry();
        if (frame != inner && frame.contains(inner))
            return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom()};
    }
    return UsualWindowFrame();
}

// Windows the program places itself: dialogs and tool windows, not the main window, menus, tips or the
// splash, and no window the window manager does not frame.
bool IsPlacedWindow(const QWidget* Widget)
{
    if (!Widget->isWindow() || Widget->windowFlags().testFlag(Qt::X11BypassWindowManagerHint) ||
        Widget->isMaximized() || Widget->isFullScreen())
        return false;
    const Qt::WindowType type = Widget->windowType();
    return type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool || qobject_cast<const QDialog*>(Widget);
}

// How much larger Window would have to be for none of its scrolling areas to scroll.
QSize ScrollDeficit(QWidget* Window)
{
    QSize deficit(0, 0);
    for (QScrollArea* area : Window->findChildren<QScrollArea*>()) {
        QWidget* inner = area->widget();
        if (!inner || !area->isVisibleTo(Window) || !area->widgetResizable())
            continue;
        const QSize wanted = inner->sizeHint().expandedTo(inner->minimumSizeHint()).expandedTo(inner->minimumSize());
        // The room the area has at the window's present size (its viewport follows only once shown).
        const QSize has = area->maximumViewportSize();
        int w = wanted.width() - has.width();
        int h = wanted.height() - has.height();
        // A scroll bar that is no longer needed gives its room to the contents.
        if (h > 0 && area->verticalScrollBar()->isVisibleTo(area))
            w -= area->verticalScrollBar()->sizeHint().width();
        if (w > 0 && area->horizontalScrollBar()->isVisibleTo(area))
            h -= area->horizontalScrollBar()->sizeHint().height();
        deficit = deficit.expandedTo(QSize(std::max(0, w), std::max(0, h)));
    }
    return deficit;
}

// The window Window opens over: the window of its parent where that shows, else the program's main window.
QWidget* AnchorOf(const QWidget* Window)
{
    if (QWidget* parent = Window->parentWidget())
        if (QWidget* owner = parent->window(); owner != Window && owner->isVisible())
            return owner;
    QWidget* main = MainForm();
    return main != Window ? main : nullptr;
}

// Whether the larger part of Window lies on its anchor's monitor (true where it has no anchor).
bool OnAnchorsMonitor(const QWidget* Window)
{
    const QWidget* anchor = AnchorOf(Window);
    const QScreen* screen = anchor ? ScreenOf(anchor) : nullptr;
    if (!screen)
        return true;
    const QRect at = Window->geometry();
    const QRect common = screen->availableGeometry().intersected(at);
    return !common.isEmpty() && int64_t{common.width()} * common.height() * 2 >= int64_t{at.width()} * at.height();
}

// Window over its anchor, on the anchor's monitor: centred over the anchor where the program left its place
// to the platform or put it on another monitor, kept where the program put it on that monitor, and whole
// inside the monitor's work area either way. Without a place given, the window manager would put it at
// the top left of the first monitor. Under Wayland, where a program cannot place its windows, the anchor
// as its transient parent has the compositor place it over the anchor.
void PlaceOverAnchor(QWidget* Window)
{
    QWidget* anchor = AnchorOf(Window);
    if (!anchor)
        return;
    if (QWindow* handle = Window->windowHandle(); handle && !handle->transientParent())
        if (QWindow* anchorHandle = anchor->windowHandle(); anchorHandle && anchorHandle != handle)
            handle->setTransientParent(anchorHandle);
    const QScreen* screen = ScreenOf(anchor);
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QRect over = anchor->isVisible() ? anchor->geometry() : work;
    QRect at = Window->geometry();
    if (!Window->testAttribute(Qt::WA_Moved) || !OnAnchorsMonitor(Window))
        at.moveCenter(over.center());
    Window->move(MovedInside(at, work, FrameOf(Window)));
}

// A window whose layout needs more room than its monitor has (a screen of 960 x 540, or 1920 x 1080 at
// twice the size) shows its contents in a scroll area and is made no larger than the room; elsewhere it
// stays as it is made.
void ScrollWhereTooLarge(QWidget* Window)
{
    QLayout* layout = Window->layout();
    if (!layout || Window->findChild<QScrollArea*>(QStringLiteral("ScrolledWindow"), Qt::FindDirectChildrenOnly))
        return;
    const QSize room = WindowRoom(Window);
    QSize needed = layout->totalMinimumSize().expandedTo(Window->minimumSize());
    // Wrapped texts take more height at the width the window can have.
    if (layout->hasHeightForWidth())
        needed.setHeight(std::max(needed.height(), layout->totalHeightForWidth(std::min(Window->width(), room.width()))));
    if (needed.width() <= room.width() && needed.height() <= room.height()) {
        // No larger than the room, and no smaller than its contents need (Qt makes a new window no higher than
        // two thirds of its screen, and wrapped texts then overlap what is below them).
        const QSize fitted = Window->size().boundedTo(room).expandedTo(needed);
        if (fitted != Window->size())
            Window->resize(fitted);
        return;
    }
    const QSize wanted = Window->size().expandedTo(layout->totalSizeHint());
    // The window's layout with the widgets it holds moves to the contents of the scroll area.
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("ScrolledContents"));
    contents->setLayout(layout);
    auto* area = new QScrollArea(Window);
    area->setObjectName(QStringLiteral("ScrolledWindow"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contents);
    auto* outer = new QVBoxLayout(Window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    Window->setMinimumSize(0, 0);
    Window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Wrapped texts need the height they take at the narrowest the contents get: a scroll area asks its
    // contents only for their smallest size.
    if (layout->hasHeightForWidth())
        contents->setMinimumHeight(layout->totalHeightForWidth(layout->totalMinimumSize().width()));
    Window->resize((wanted + QSize(bar, bar)).boundedTo(room));
}

class TWindowPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type type = Event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::LayoutRequest) || !Watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(Watched);
        if (!IsPlacedWindow(window))
            return false;
        // A window that grows past its screen while it shows (another page, another kind of pattern) scrolls
        // from then on.
        if (type == QEvent::LayoutRequest) {
            if (window->isVisible() && window->property(GrownProperty).toBool())
                ScrollWhereTooLarge(window);
            return false;
        }
        // A window manager that places a window itself once it is mapped (one shown again, for one) may put
        // it on another monitor: while it is being mapped it goes back over the main window.
        if (type == QEvent::Move) {
            if (window->property(MappingProperty).toBool() && !OnAnchorsMonitor(window))
                PlaceOverAnchor(window);
            return false;
        }
        window->setProperty(MappingProperty, true);
        QTimer::singleShot(1000, window, [w = QPointer<QWidget>(window)] {
            if (w)
                w->setProperty(MappingProperty, false);
        });
        // Before the window is mapped: over the main window, as large as its contents want where the screen
        // has room, then back on the work area. Later moves, the window manager's and a person's, are left as
        // they are.
        if (!window->property(GrownProperty).toBool()) {
            window->setProperty(GrownProperty, true);
            ScrollWhereTooLarge(window);
            PlaceOverAnchor(window);
            UseRoomBeforeScrolling(window);
        } else {
            PlaceOverAnchor(window);
        }
        KeepOnScreen(window);
        // Once the window manager framed and placed it, the frame it really drew is counted; a window that
        // set its own size as it showed is measured again.
        QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
            if (!w)
                return;
            ScrollWhereTooLarge(w);
            KeepOnScreen(w);
        });
        return false;
    }

private:
    static constexpr const char* GrownProperty = "tagoraRoomUsed";
    static constexpr const char* MappingProperty = "tagoraBeingMapped";
};

} // namespace

QSize WindowRoom(const QWidget* Window)
{
    const QScreen* screen = ScreenOf(Window);
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = screen ? screen->availableGeometry() : whole;
    const int panel = work.height() == whole.height() && work.width() == whole.width() ? DesktopPanelHeight : 0;
    return {work.width() - 2 * WindowFrameWidth, work.height() - WindowTitleBarHeight - panel};
}

void KeepOnScreen(QWidget* Window)
{
    const QScreen* screen = ScreenOf(Window);
    if (!screen)
        return;
    // As large as its layout will make it, before it is shown too; moved only, never made smaller.
    const QRect at(Window->geometry().topLeft(), Window->size().expandedTo(Window->minimumSizeHint()));
    const QPoint to = MovedInside(at, screen->availableGeometry(), FrameOf(Window));
    if (to != at.topLeft())
        Window->move(to - (at.topLeft() - Window->pos()));
}

void ResizeWithinRoom(QWidget* Window, QSize Size)
{
    Window->resize(Size.boundedTo(WindowRoom(Window)).expandedTo(Window->minimumSize()));
}

void UseRoomBeforeScrolling(QWidget* Window)
{
    // A page switched or filled just before showing tells the layouts above it through queued layout
    // requests, one level at a time; until those are handled the layouts keep the sizes they had before.
    // They are handled here, innermost first, so that the contents are measured as they will be shown.
    QList<QWidget*> inner = Window->findChildren<QWidget*>();
    std::reverse(inner.begin(), inner.end());
    inner.append(Window);
    for (QWidget* widget : inner)
        QCoreApplication::sendPostedEvents(widget, QEvent::LayoutRequest);
    if (QLayout* layout = Window->layout()) {
        layout->activate();
        layout->setGeometry(Window->rect());
    }
    const QSize deficit = ScrollDeficit(Window);
    if (deficit.width() <= 0 && deficit.height() <= 0)
        return;
    const QSize room = WindowRoom(Window);
    const QSize grown = (Window->size() + deficit).boundedTo(room).boundedTo(Window->maximumSize());
    if (grown.width() <= Window->width() && grown.height() <= Window->height())
        return;
    const QSize wider = grown.expandedTo(Window->size());
    // Grown about its centre, where it was placed.
    const QPoint centre = Window->geometry().center();
    Window->resize(wider);
    QRect placed(QPoint(0, 0), wider);
    placed.moveCenter(centre);
    Window->move(placed.topLeft());
}

void FitDocksToScreen(QMainWindow* Window)
{
    if (Window->minimumSizeHint().height() <= WindowRoom(Window).height())
        return;
    QHash<int, QDockWidget*> first;
    for (QDockWidget* dock : Window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dock->isFloating() || dock->isHidden())
            continue;
        const int area = Window->dockWidgetArea(dock);
        if (area == Qt::NoDockWidgetArea)
            continue;
        if (QDockWidget* stack = first.value(area))
            Window->tabifyDockWidget(stack, dock);
        else
            first.insert(area, dock);
    }
}

void InstallWindowPlacement()
{
    static TWindowPlacement* placement = nullptr;
    if (!placement && qApp) {
        placement = new TWindowPlacement(qApp);
        qApp->installEventFilter(placement);
    }
}

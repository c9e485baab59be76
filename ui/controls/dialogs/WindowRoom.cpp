#include "ui/controls/dialogs/WindowRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QSize WindowRoom(const QWidget* Window)
{
    const QScreen* screen = Window && Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = screen ? screen->availableGeometry() : whole;
    const int panel = work.height() == whole.height() && work.width() == whole.width() ? DesktopPanelHeight : 0;
    return {work.width() - 2 * WindowFrameWidth, work.height() - WindowTitleBarHeight - panel};
}

void KeepOnScreen(QWidget* Window)
{
    const QScreen* screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    // As large as its layout will make it, before it is shown too.
    const QRect at(Window->geometry().topLeft(), Window->size().expandedTo(Window->minimumSizeHint()));
    const int x = std::clamp(at.x(), work.left() + WindowFrameWidth,
                             std::max(work.left() + WindowFrameWidth, work.right() + 1 - WindowFrameWidth - at.width()));
    const int y = std::clamp(at.y(), work.top() + WindowTitleBarHeight,
                             std::max(work.top() + WindowTitleBarHeight, work.bottom() + 1 - at.height()));
    if (x != at.x() || y != at.y())
        Window->move(x - (at.x() - Window->x()), y - (at.y() - Window->y()));
}

void ResizeWithinRoom(QWidget* Window, QSize Size)
{
    Window->resize(Size.boundedTo(WindowRoom(Window)).expandedTo(Window->minimumSize()));
}

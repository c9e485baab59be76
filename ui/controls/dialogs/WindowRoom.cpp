#include "ui/controls/dialogs/WindowRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize WindowRoom(const QWidget* Window)
{
    const QScreen* screen = Window && Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = screen ? screen->availableGeometry() : whole;
    const int panel = work.height() == whole.height() && work.width() == whole.width() ? DesktopPanelHeight : 0;
    return {work.width() - 2 * WindowFrameWidth, work.height() - WindowTitleBarHeight - panel};
}

void ResizeWithinRoom(QWidget* Window, QSize Size)
{
    Window->resize(Size.boundedTo(WindowRoom(Window)).expandedTo(Window->minimumSize()));
}

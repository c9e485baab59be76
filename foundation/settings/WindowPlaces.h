// Where a window lies on the monitors present: whole inside a monitor's work area with the title bar and
// frame the window manager adds, and on which monitor a stored place puts it.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

// What the window manager adds around a window (the title bar with the frame above and below it, the
// frame at either side), and the height of a desktop panel, in pixels.
inline constexpr int WindowTitleBarHeight = 30;
inline constexpr int WindowFrameWidth = 4;
inline constexpr int DesktopPanelHeight = 38;

// The frame of a window the window manager has not framed yet: the usual title bar and frame.
QMargins UsualWindowFrame();

// Where Bounds (a window's inner rectangle) go so that they lie with Frame around them inside Work, as far
// as they fit; bounds too large for Work keep their top left corner inside it.
QPoint MovedInside(const QRect& Bounds, const QRect& Work, const QMargins& Frame);

// Bounds (a window's inner rectangle) moved, and made no larger where they must, so that they lie with
// Frame around them whole inside Work.
QRect WholeInside(const QRect& Bounds, const QRect& Work, const QMargins& Frame);

// Where a window opens whose options kept the bounds Stored (its inner rectangle, normal state).
struct TWindowPlace {
    QRect Bounds;
    // The kept size had no room on the monitor: the window fills it, and Bounds is its normal size.
    bool Maximized = false;
};

// On the monitor (of the work areas Works) that holds the largest part of Stored, else on MainWork, the
// work area of the main window's monitor; whole inside that work area with Frame around it.
TWindowPlace PlaceOnMonitors(const QRect& Stored, const QList<QRect>& Works, const QRect& MainWork,
                             const QMargins& Frame);

// The room a window has on its screen. A window manager adds a title bar and a frame around a window,
// and a desktop keeps a panel at an edge of the screen; a window that counts the whole screen as its
// own puts its lowest row (its buttons) below the screen. On the smallest screen the program is made
// for, 1024 × 768, a window has 1016 × 700 pixels.
#pragma once

#include "foundation/settings/WindowPlaces.h"

#include <QSize>

class QMainWindow;
class QWidget;

// The largest size Window can have on the screen it is on (the primary screen when it has none yet):
// the screen's work area less title bar and frame, and less a panel unless the work area already
// leaves one out.
QSize WindowRoom(const QWidget* Window);

// Resizes Window to Size, made no larger than its room.
void ResizeWithinRoom(QWidget* Window, QSize Size);

// Moves Window, where it reaches beyond its screen's work area with its title bar and frame, back onto it.
void KeepOnScreen(QWidget* Window);

// Makes Window, as far as its work area has room, as large as its scrolling areas' contents, so that
// they do not scroll where the screen has room for them; it keeps its centre.
void UseRoomBeforeScrolling(QWidget* Window);

// Where the main window's smallest size is higher than its screen has room (a screen of 960 x 540, or
// 1920 x 1080 at twice the size), the windows docked one above the other at a side are laid on top of each
// other as tabs. A maximised window must take the size the screen gives it: under Wayland a window that
// asks for more ends the program.
void FitDocksToScreen(QMainWindow* Window);

// Places every dialog and tool window the program shows: when it is first shown it uses the room its
// screen has before its contents scroll, and whenever it is shown (and while the window manager still
// places it) it lies inside its screen's work area with its title bar and frame.
void InstallWindowPlacement();

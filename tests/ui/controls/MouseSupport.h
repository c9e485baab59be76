// Helpers for driving controls with the mouse: press, move, release and click at a point of a widget.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// The event is sent, not posted, so W's handlers have run when the call returns. P is in W's own
// coordinates.
inline void MousePress(QWidget* W, QPoint P, Qt::MouseButton Button = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(P), W->mapToGlobal(QPointF(P)), Button, Button, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &e);
}

// No button causes a move, so Buttons tells which are held; by default it is a drag with the left
// one.
inline void MouseMove(QWidget* W, QPoint P, Qt::MouseButtons Buttons = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::NoButton, Buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &e);
}

inline void MouseRelease(QWidget* W, QPoint P, Qt::MouseButton Button = Qt::LeftButton)
{
    // The held buttons are those left after the release, hence none.
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(P), W->mapToGlobal(QPointF(P)), Button, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(W, &e);
}

inline void MouseClick(QWidget* W, QPoint P, Qt::MouseButton Button = Qt::LeftButton)
{
    MousePress(W, P, Button);
    MouseRelease(W, P, Button);
}

inline void MouseClick(QWidget* W) { MouseClick(W, W->rect().center()); }

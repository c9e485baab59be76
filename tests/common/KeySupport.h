// Helpers for driving controls from the keyboard: one key, or a text typed key by key, and a double click.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Events go straight to the given widget through sendEvent, whatever holds the focus, and are
// handled before the call returns, so they can live on the stack. KeyClicks sends its characters
// through KeyClick.
inline void KeyClick(QWidget* W, int Key, const QString& Text = {}, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
    QCoreApplication::sendEvent(W, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, Text);
    QCoreApplication::sendEvent(W, &release);
}

inline void KeyClicks(QWidget* W, const QString& Text)
{
    for (const QChar c : Text) {
        // Qt's letter keys carry the capitals' codes: 'c' gives Key_A + 2, Key_C, and the case
        // survives in the text alone. A letter past Z, such as 'ä', goes out under its own code.
        const int key = c.isLetter() ? int(Qt::Key_A) + (c.toUpper().unicode() - 'A') : int(c.unicode());
        KeyClick(W, c.isLetter() && c.toUpper().unicode() <= 'Z' ? key : int(c.unicode()), QString(c));
    }
}

inline void MouseDoubleClick(QWidget* W, QPoint P)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &release);
    // Qt reports the second press of a double click as this event, in place of another
    // MouseButtonPress.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &dbl);
    QMouseEvent release2(QEvent::MouseButtonRelease, QPointF(P), W->mapToGlobal(QPointF(P)), Qt::LeftButton,
                         Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &release2);
}

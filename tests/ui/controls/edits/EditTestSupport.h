// Helpers for driving edits by events: typing, keys, a shown and active window.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

inline void SendKey(QWidget* W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {})
{
    QKeyEvent Press(QEvent::KeyPress, Key, Mods, Text);
    QCoreApplication::sendEvent(W, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Key, Mods, Text);
    QCoreApplication::sendEvent(W, &Release);
}

inline void TypeText(QWidget* W, const QString& Text)
{
    for (QChar C : Text)
        SendKey(W, C.isDigit() ? Qt::Key_0 + (C.unicode() - '0') : Qt::Key_unknown, Qt::NoModifier, QString(C));
}

inline void ShowActive(QWidget* Window)
{
    Window->show();
    QApplication::setActiveWindow(Window);
    Window->activateWindow();
    QCoreApplication::processEvents();
}

// Helpers for driving edits by events: typing, keys, pasting, a shown and active window, and a form
// with an edit and a button to leave it towards.
#pragma once

#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

inline void SendKey(QWidget* W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = {})
{
    QKeyEvent Press(QEvent::KeyPress, Key, Mods, Text);
    QCoreApplication::sendEvent(W, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Key, Mods, Text);
    QCoreApplication::sendEvent(W, &Release);
}

// One key per character; a character beyond the basic plane is one key with both halves of its pair.
inline void TypeText(QWidget* W, const QString& Text)
{
    for (const char32_t C : Text.toUcs4()) {
        const int Key = C >= '0' && C <= '9' ? Qt::Key_0 + int(C - '0') : Qt::Key_unknown;
        SendKey(W, Key, Qt::NoModifier, QString::fromUcs4(&C, 1));
    }
}

inline void PasteText(QWidget* W, const QString& Clip)
{
    QGuiApplication::clipboard()->setText(Clip);
    SendKey(W, Qt::Key_V, Qt::ControlModifier);
}

inline void ShowActive(QWidget* Window)
{
    Window->show();
    QApplication::setActiveWindow(Window);
    Window->activateWindow();
    QCoreApplication::processEvents();
}

// A shown window with the edit under test and a button to leave it towards; errors of handlers are
// collected. The window gives the first control the focus: the edit starts outside it.
template <class TEdit, class TWindow = QWidget>
struct TEditForm {
    TWindow Window;
    TEdit* Edit = new TEdit(&Window);
    QPushButton* Next = new QPushButton(QStringLiteral("Weiter"), &Window);
    QStringList Errors;

    TEditForm()
    {
        Next->move(0, 40);
        SetControlExceptionHandler([this](const QString& M) { Errors << M; });
        ShowActive(&Window);
        Next->setFocus(Qt::OtherFocusReason);
    }
    ~TEditForm() { SetControlExceptionHandler(nullptr); }
    TEditForm(const TEditForm&) = delete;
    TEditForm& operator=(const TEditForm&) = delete;
    void Enter()
    {
        Edit->SetFocus();
        SendKey(Edit, Qt::Key_Home);
    }
    void Leave() { Next->setFocus(Qt::TabFocusReason); }
};

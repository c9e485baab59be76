// Answers the modal windows a command opens, one after the other, the way a user would: while it lives,
// every new active modal window is handed to a handler, which clicks, types or closes.
#pragma once

#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

class TModalAnswerer {
public:
    explicit TModalAnswerer(std::function<void(QWidget* Modal)> Handler) : FHandler(std::move(Handler))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == FLast)
                return;
            FLast = w;
            ++Count;
            if (qEnvironmentVariableIsSet("TAGORA_MODAL_DEBUG"))
                qWarning("modal: %s %s", w->metaObject()->className(), qPrintable(w->windowTitle()));
            // Outside the poll, so that a window the handler opens in turn is answered too.
            QTimer::singleShot(0, w, [this, w] { FHandler(w); });
        });
        FTimer.start();
    }
    int Count = 0;

private:
    std::function<void(QWidget*)> FHandler;
    QPointer<QWidget> FLast;
    QTimer FTimer;
};

// The message dialog's title and text, and a click on the button with Caption (without its accelerator);
// an empty caption presses Escape.
inline bool AnswerMessage(QWidget* Modal, const QString& Caption, QString* Title = nullptr, QString* Text = nullptr)
{
    auto* w = dynamic_cast<TExtDlgWindow*>(Modal);
    if (!w)
        return false;
    if (Title)
        *Title = w->windowTitle();
    if (Text)
        *Text = w->InfoText();
    if (Caption.isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        return true;
    }
    for (TImgButton* b : w->findChildren<TImgButton*>())
        if (b->Caption().remove(u'&') == Caption) {
            b->click();
            return true;
        }
    return false;
}

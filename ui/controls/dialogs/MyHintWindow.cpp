/*
 * Takes one hint at a time from request to display and back: a request waits out a pause, the
 * label appears below the cursor, and a second wait hides it. One single-shot timer serves both
 * waits, and its mode tells which has just ended. The stored control marks the request as open; it
 * outlasts the hide pause, so the same control gets no second hint until Cancel forgets it. The
 * cursor watch and the event filter both end a hint through Cancel.
 */
#include "ui/controls/dialogs/MyHintWindow.h"

#include "ui/controls/ControlPaint.h"
#include "ui/controls/dialogs/Texte.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QScreen>

TMyHintWindow::TMyHintWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), FHintHidePause(ApplicationHintHidePause())
{
    setMargin(3);
    setFrameShape(QFrame::Box);
    setTextFormat(Qt::PlainText);
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { HintTimerFired(); });
    CursorPos = [] { return QCursor::pos(); };
    FWatch.setInterval(100);
    QObject::connect(&FWatch, &QTimer::timeout, this, [this] {
        if (FHintControl)
            WatchCursor(CursorPos());
    });
    FWatch.start();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TMyHintWindow::~TMyHintWindow()
{
    FWatch.stop();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    Cancel();
}

void TMyHintWindow::ShowHint(QWidget* Control, const QString& Text, TColor BgColor)
{
    if (Control == FHintControl)
        return;
    FHintText = Text;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColorOf(BgColor == clNone ? FHintColor : BgColor));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    // With the default pauses the first hint waits 500 ms, and a request made while FHintActive is
    // set waits 50 ms.
    const int32_t wait = FHintActive ? FHintShortPause : FHintPause;
    if (FHintActive && wait == 0) {
        FHintControl = Control;
        Activate(CursorPos());
        return;
    }
    const bool wasActive = FHintActive;
    Cancel();
    FHintActive = wasActive;
    // Stored only after Cancel, which clears it: without a control the timer would fire and
    // Activate would return before showing anything.
    FHintControl = Control;
    StartHintTimer(wait, tmShow);
}

void TMyHintWindow::Activate(QPoint CursorPos)
{
    // Cleared first, so that an early return leaves the next request with the long pause.
    FHintActive = false;
    if (!FHintControl || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    QString text = FHintText;
    setText(text.replace(u'\r', u'\n'));
    QScreen* screen = QGuiApplication::screenAt(CursorPos);
    const int maxWidth = screen ? screen->geometry().width() : 1024;
    setMaximumWidth(maxWidth);
    adjustSize();
    // Under the cursor, as the application's hints are placed.
    move(CursorPos.x(), CursorPos.y() + 20);
    show();
    raise();
    FHintActive = true;
    StartHintTimer(FHintHidePause, tmHide);
}

void TMyHintWindow::HideHint()
{
    if (isVisible())
        hide();
}

void TMyHintWindow::Cancel()
{
    FHintControl = nullptr;
    HideHint();
    StopHintTimer();
}

void TMyHintWindow::StartHintTimer(int32_t Elapse, TTimerMode Mode)
{
    StopHintTimer();
    FTimerMode = Mode;
    FTimer.start(Elapse);
}

void TMyHintWindow::HintTimerFired()
{
    StopHintTimer();
    // Stopping the timer leaves the mode alone, so it still tells which wait ran out.
    if (FTimerMode == tmShow)
        Activate(CursorPos());
    else
        HideHint();
}

void TMyHintWindow::WatchCursor(QPoint Cursor)
{
    if (!FHintControl)
        return;
    QWidget* under = QApplication::topLevelAt(Cursor);
    // The hint's own window counts as having left, so moving the cursor onto it ends the hint.
    if (!under || under == this)
        Cancel();
}

bool TMyHintWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    // Keys, clicks, activation changes and commands end a hint.
    if (FHintControl || isVisible()) {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Wheel:
        case QEvent::WindowDeactivate:
        case QEvent::Shortcut: Cancel(); break;
        default: break;
        }
    }
    return QLabel::eventFilter(Watched, Event);
}

TMyHintWindow* GlobalHintWindow()
{
    // The pointer turns null when the window is deleted, and the next call then makes a new one.
    static QPointer<TMyHintWindow> window;
    if (!window)
        window = new TMyHintWindow;
    return window;
}

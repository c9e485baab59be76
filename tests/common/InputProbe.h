// Test helper: watches, while it lives, whether the user interface takes input. Every few milliseconds
// it notes how long the user-interface thread stopped, and it keeps one key (F24, which nothing
// handles) posted to the topmost window: a thread that waits holds the key, and Longest says for how
// long. (Keys that a loop shutting out user input holds back come through the window system, which
// the offscreen platform offers no way into; the real-session suite sends those.)
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

class TInputProbe : public QObject {
public:
    TInputProbe()
    {
        qApp->installEventFilter(this);
        FTickClock.start();
        QObject::connect(&FTick, &QTimer::timeout, this, [this] { Tick(); });
        FTick.start(10);
    }
    ~TInputProbe() override { qApp->removeEventFilter(this); }

    // The longest time a key waited to be taken, the keys taken, the longest stop of the thread (ms).
    qint64 Longest = 0;
    int Taken = 0;
    qint64 LongestStop = 0;

    // From now on, only what comes counts.
    void Restart()
    {
        Longest = LongestStop = 0;
        Taken = 0;
        FTickClock.restart();
    }

protected:
    bool eventFilter(QObject*, QEvent* E) override
    {
        if (E->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(E)->key() == Qt::Key_F24 && FPending) {
            Longest = std::max(Longest, FSince.elapsed());
            FPending = false;
            ++Taken;
        }
        return false;
    }

private:
    static QWidget* Topmost()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activeWindow();
        if (!w) {
            const QWidgetList all = QApplication::topLevelWidgets();
            for (QWidget* t : all)
                if (t->isVisible() && t->windowHandle())
                    w = t;
        }
        return w && w->isVisible() ? w : nullptr;
    }
    void Tick()
    {
        LongestStop = std::max(LongestStop, FTickClock.restart());
        QWidget* top = Topmost();
        if (FPending) {
            Longest = std::max(Longest, FSince.elapsed());
            // A key to a window that went is dropped on the way: it is sent again to the window on
            // top, counted from the first sending.
            if (FTo && FTo == top)
                return;
        } else {
            FSince.restart();
        }
        if (!top)
            return;
        FTo = top;
        FPending = true;
        QCoreApplication::postEvent(top, new QKeyEvent(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier));
    }

    QTimer FTick;
    QElapsedTimer FTickClock;
    QElapsedTimer FSince;
    QPointer<QWidget> FTo;
    bool FPending = false;
};

// A wait that a person ends: the probe over the whole wait, when the window's cancel button was
// pressed and when the window was gone.
struct TWaitWatch {
    TInputProbe Probe;
    QElapsedTimer Clock;
    qint64 ClickedAt = -1;
    qint64 GoneAt = -1;

    TWaitWatch()
    {
        Clock.start();
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            if (ClickedAt >= 0 && GoneAt < 0 && (!FWindow || !FWindow->isVisible()))
                GoneAt = Clock.elapsed();
        });
        FPoll.start(2);
    }
    // Presses Button of Window after HoldMs of waiting; Before runs just before the press.
    void CancelLater(QWidget* Window, QAbstractButton* Button, const std::function<void()>& Before = {},
                     int HoldMs = 1500)
    {
        FWindow = Window;
        QTimer::singleShot(HoldMs, Window, [this, Button, Before] {
            if (Before)
                Before();
            ClickedAt = Clock.elapsed();
            Button->click();
        });
    }
    bool Gone() const { return GoneAt >= 0; }

private:
    QPointer<QWidget> FWindow;
    QTimer FPoll;
};

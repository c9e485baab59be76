// One program-wide hint window that code shows for any control on request, with its own pauses and
// colour, apart from the application's tooltips: ShowHint asks for a hint of a control, which shows
// after a pause under the cursor and hides after the hide pause.
//
// A key, a click or a command ends the hint (an application event filter), and so does the cursor
// leaving the program's windows: a watch looks every 100 ms. Timer, filter and watch all run on the
// user-interface thread, which owns the window, so nothing races the requests.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/vcl/Colors.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>

enum TTimerMode : uint8_t { tmShow, tmHide };

class TMyHintWindow : public QLabel, public TObject {
public:
    TMyHintWindow();
    ~TMyHintWindow() override;

    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor Value) { FHintColor = Value; }
    int32_t HintPause() const { return FHintPause; }
    void SetHintPause(int32_t Value) { FHintPause = Value; }
    int32_t HintShortPause() const { return FHintShortPause; }
    void SetHintShortPause(int32_t Value) { FHintShortPause = Value; }
    int32_t HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int32_t Value) { FHintHidePause = Value; }
    QString HintText() const { return FHintText; }

    // Asks for a hint of Control; BgColor clNone takes HintColor. A second request for the same
    // control is ignored.
    void ShowHint(QWidget* Control, const QString& Text, TColor BgColor = clNone);
    // Shows the hint now under the cursor position (needs a control and the program in front).
    void Activate(QPoint CursorPos);
    // Hides the window; the control stays, so moving within it shows nothing new.
    void HideHint();
    // Forgets the control, hides the window and stops the timer.
    void Cancel();

    QWidget* HintControl() const { return FHintControl; }
    bool HintActive() const { return FHintActive; }
    TTimerMode TimerMode() const { return FTimerMode; }
    bool TimerRunning() const { return FTimer.isActive(); }
    int32_t TimerInterval() const { return FTimer.interval(); }
    // What the timer does when it fires (tests step it through this).
    void HintTimerFired();
    // One look of the watch: cancels the hint when no window of the program lies under Cursor.
    void WatchCursor(QPoint Cursor);
    const QTimer& WatchTimer() const { return FWatch; }

    // Where the cursor is (replaceable, for a platform that cannot tell).
    std::function<QPoint()> CursorPos;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void StartHintTimer(int32_t Elapse, TTimerMode Mode);
    void StopHintTimer() { FTimer.stop(); }
    bool FHintActive = false;
    QPointer<QWidget> FHintControl;
    QString FHintText;
    TColor FHintColor = 0xE0FFFF;
    int32_t FHintPause = 500;
    int32_t FHintShortPause = 50;
    int32_t FHintHidePause;
    TTimerMode FTimerMode = tmShow;
    QTimer FTimer;
    QTimer FWatch;
};

// The one hint window of the program (made on first use, with the application object).
TMyHintWindow* GlobalHintWindow();

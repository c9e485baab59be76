// The platform's timer over QTimer: an interval in milliseconds, an Enabled switch and OnTimer.
#pragma once

#include "platform/rtl/Object.h"

#include <QObject>
#include <QTimer>
#include <cstdint>

class TTimer : public QObject, public TObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* Parent = nullptr);
    ~TTimer() override;

    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value); // restarts a running timer with the new interval
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // True while the timer counts towards its next tick (Enabled, an interval > 0 and an OnTimer handler).
    bool Active() const { return FTimer.isActive(); }

    // Runs one tick now, as an elapsed interval would; tests use it to step time-driven logic.
    void Tick();

    TNotifyEvent OnTimer;
    void SetOnTimer(TNotifyEvent Handler);

private:
    void Update();
    QTimer FTimer;
    uint32_t FInterval = 1000;
    bool FEnabled = true;
};

#include "platform/vcl/Timer.h"

#include <QCoreApplication>

TTimer::TTimer(QObject* Parent) : QObject(Parent)
{
    FTimer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(uint32_t Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    Update();
}

void TTimer::SetEnabled(bool Value)
{
    // Enabling a timer whose handler was assigned directly starts it as well.
    if (Value == FEnabled && Value == FTimer.isActive())
        return;
    FEnabled = Value;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent Handler)
{
    OnTimer = std::move(Handler);
    Update();
}

void TTimer::Update()
{
    FTimer.stop();
    if (FEnabled && FInterval > 0 && OnTimer)
        FTimer.start(int(std::min<uint32_t>(FInterval, uint32_t(INT32_MAX))));
}

void TTimer::Tick()
{
    if (!OnTimer)
        return;
    // A copy: the handler may replace OnTimer or free the owner of the old one.
    const TNotifyEvent Handler = OnTimer;
    Handler(this);
}

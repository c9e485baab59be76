// Test helper: lets the event loop run until a condition holds or the time is up.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <functional>

// Processes events until Condition holds, for Ms milliseconds at the most; true when it holds.
inline bool WaitUntil(const std::function<bool()>& Condition, int Ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!Condition() && clock.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return Condition();
}

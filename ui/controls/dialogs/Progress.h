// The progress bar of the status window (TExtProgressBar): the platform's bar plus a text drawn
// over it, a colour state, a smooth or block look, and a marquee that runs while the length of the
// work is unknown. The shared progress line (ui/controls/ProgressLine.h) moves a registered bar of
// this kind instead of drawing its line.
//
// The marquee runs on the user-interface thread, stepped by a timer of the bar: a worker thread
// never paints on a widget here.
#pragma once

#include "platform/vcl/Controls.h"

#include <QProgressBar>
#include <QTimer>

#include <cstdint>

enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
enum TProgressBarState : uint8_t { pbsNormal, pbsError, pbsPaused };

class TExtProgressBar : public TWinControlBase<QProgressBar> {
public:
    explicit TExtProgressBar(QWidget* AOwner = nullptr);

    int32_t Min() const { return QueryMin(); }
    int32_t QueryMin() const { return FMin; }
    void ApplyMin(int32_t Value) { ApplyRange(Value, FMax); }
    void SetMin(int32_t Value) { ApplyMin(Value); }
    int32_t Max() const { return QueryMax(); }
    int32_t QueryMax() const { return FMax; }
    void ApplyMax(int32_t Value) { ApplyRange(FMin, Value); }
    void SetMax(int32_t Value) { ApplyMax(Value); }
    // Max < Min raises EInvalidOperation and keeps the old range; a lower Min moves the position to it.
    void ApplyRange(int32_t AMin, int32_t AMax);
    int32_t Position() const { return QueryPosition(); }
    int32_t QueryPosition() const { return FPosition; }
    // With themed drawing and blocks, the bar is first set to Max (and Max - 1 when the value is Max):
    // the themed bar then shows the new value at once instead of animating towards it.
    void ApplyPosition(int32_t Value);
    void SetPosition(int32_t Value) { ApplyPosition(Value); }
    int32_t Step() const { return FStep; }
    void ApplyStep(int32_t Value) { FStep = Value; }
    void SetStep(int32_t Value) { ApplyStep(Value); }
    void StepIt() { ApplyPosition(std::min(FPosition + FStep, FMax)); }
    void StepBy(int32_t Delta) { ApplyPosition(std::clamp(FPosition + Delta, FMin, FMax)); }
    TProgressBarOrientation Orientation() const { return FOrientation; }
    void ApplyOrientation(TProgressBarOrientation Value);
    bool Smooth() const { return FSmooth; }
    void ApplySmooth(bool Value);
    bool SmoothReverse() const { return FSmoothReverse; }
    void ApplySmoothReverse(bool Value) { FSmoothReverse = Value; }
    bool Marquee() const { return FMarquee; }
    void ApplyMarquee(bool Value);
    void SetMarquee(bool Value) { ApplyMarquee(Value); }
    bool AnimateMarquee() const { return FAnimateMarquee; }
    void ApplyAnimateMarquee(bool Value);
    void SetAnimateMarquee(bool Value) { ApplyAnimateMarquee(Value); }
    uint32_t MarqueeInterval() const { return FMarqueeInterval; }
    void ApplyMarqueeInterval(uint32_t Value);
    TProgressBarState State() const { return FState; }
    void ApplyState(TProgressBarState Value);
    QString Text() const { return FText; }
    void ApplyText(const QString& Value);
    void SetText(const QString& Value) { ApplyText(Value); }

    // Starts or stops the running marquee after Marquee and AnimateMarquee.
    void UpdateMarquee();
    bool MarqueeRunning() const { return FMarqueeTimer.isActive(); }
    // One frame of the marquee: the block moves one pixel and starts again left of the bar at the end.
    void MarqueeStep();
    int32_t MarqueePos() const { return FMarqueePos; }
    const QTimer& MarqueeTimer() const { return FMarqueeTimer; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void SendPosition(int32_t Value);
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPosition = 0;
    int32_t FStep = 10;
    TProgressBarOrientation FOrientation = pbHorizontal;
    bool FSmooth = false;
    bool FSmoothReverse = false;
    bool FMarquee = false;
    bool FAnimateMarquee = false;
    uint32_t FMarqueeInterval = 0;
    TProgressBarState FState = pbsNormal;
    QString FText;
    QTimer FMarqueeTimer;
    int32_t FMarqueePos = 0;
};

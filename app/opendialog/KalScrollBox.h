// The program's scroll box: a scroll area whose content can be dragged with the right mouse button
// (panning, shown from a snapshot while the button is held), events after each scroll-bar action,
// plain wheel scrolling by the wheel's delta, a paint hook and a call that recomputes the ranges.
#pragma once

#include "platform/rtl/Object.h"

#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <cstdint>
#include <functional>

class QLabel;

// Box, scroll-bar action code (QAbstractSlider::SliderAction), the bar's new position.
using TScrollBoxEvent = std::function<void(TObject* Sender, int32_t Action, int32_t Position)>;

class TKalScrollBox : public QScrollArea, public TObject {
public:
    explicit TKalScrollBox(QWidget* AOwner = nullptr);
    ~TKalScrollBox() override;

    bool CanPan() const { return FCanPan; }
    void SetCanPan(bool Value) { FCanPan = Value; }
    TScrollBoxEvent OnScrollHorz;
    TScrollBoxEvent OnScrollVert;

    // Panning: a point in Child's coordinates (the viewport's without one).
    void StartMoving(QWidget* Child, int32_t X, int32_t Y);
    void Moving(int32_t X, int32_t Y);
    void EndMoving(int32_t X, int32_t Y);
    bool Panning() const { return !FBuffer.isNull(); }
    // Fits the content to the children that reach furthest right and down.
    void UpdateScrollBars();
    // The paint hook: drawn on the viewport after its own painting; empty here.
    virtual void PaintClient(QPainter& Canvas) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    QPixmap FBuffer;
    int32_t FClickedX = 0;
    int32_t FClickedY = 0;
    QPointer<QWidget> FMoveControl;
    QLabel* FShifted = nullptr;
    bool FCanPan = true;
};

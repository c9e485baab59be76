// Spin buttons: TSpinBtn, one small arrow button with hot, pressed and disabled states and auto repeat
// (one shared repeat timer: the first tick after 400 ms, then every 100 ms), and TMyUpDown, an integer
// up-down control that keeps an associated edit's text in step, with thousands separators.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Timer.h"

#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <functional>

enum TUDAlignButton : uint8_t { udLeft, udRight };
enum TUDOrientation : uint8_t { udHorizontal, udVertical };
enum TUDBtnType : uint8_t { btNext, btPrev };
enum TUpDownDirection : uint8_t { updNone, updUp, updDown };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TMyUDChangingEventEx =
    std::function<void(TObject* Sender, bool& AllowChange, int32_t NewValue, TUpDownDirection Direction)>;

enum TSpinBtnKind : uint8_t { sbkVertUp, sbkVertDown, sbkHorzUp, sbkHorzDown };
enum TSpinBtnState : uint8_t { sbsNormal, sbsHot, sbsPressed, sbsDisabled };

class TSpinBtn;
using TSpinBtnStateChanged = std::function<void(TSpinBtn* Sender, bool Clicked)>;

// Intervals of the auto repeat, in milliseconds.
inline constexpr uint32_t SpinRepeatFirstDelay = 400;
inline constexpr uint32_t SpinRepeatInterval = 100;

class TSpinBtn : public TWinControlBase<QWidget> {
public:
    explicit TSpinBtn(QWidget* Owner = nullptr);
    // No public setter for the kind exists, so callers choose it here, while state and auto repeat
    // stay changeable later.
    TSpinBtn(QWidget* Owner, TSpinBtnKind Kind);
    ~TSpinBtn() override;

    bool AutoRepeat() const { return FAutoRepeat; }
    // Stores the flag and nothing more: the shared timer is not started or stopped by this call.
    void SetAutoRepeat(bool V) { FAutoRepeat = V; }
    TSpinBtnKind BtnKind() const { return FBtnKind; }
    TSpinBtnState BtnState() const { return FBtnState; }
    void SetState(TSpinBtnState State);
    bool Down() const { return FDown; }
    bool MouseInControl() const { return FMouseInControl; }

    // Both handlers get the button itself as Sender, so one handler can serve several buttons and
    // tell them apart.
    TSpinBtnStateChanged OnBtnDown;
    TSpinBtnStateChanged OnBtnUp;

    // The timer shared by all spin buttons; nullptr before the first press.
    static TTimer* RepeatTimer();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void CMEnabledChanged() override;
    // A double click is two clicks.
    void mouseDoubleClickEvent(QMouseEvent* Event) override { mousePressEvent(Event); }
    // Clicks come from presses and repeat ticks, not from releases.
    void Click() override {}

private:
    void MouseEntered();
    void MouseLeft();
    void TimerExpired();
    void FireClick();

    bool FAutoRepeat = true;
    TSpinBtnKind FBtnKind = sbkVertUp;
    TSpinBtnState FBtnState = sbsNormal;
    bool FDown = false;
    bool FDragging = false;
    bool FMouseInControl = false;
};

// Associate, Min, Max, Increment and Position each have a Set method that just forwards to the
// Apply method of the same name. The inline setters of the flags store their value and touch
// neither arrows nor text. A fresh control covers 0 to 100 in steps of 1 and stands at 0.
class TMyUpDown : public TWinControlBase<QWidget> {
public:
    explicit TMyUpDown(QWidget* Parent = nullptr);
    ~TMyUpDown() override;

    QWidget* Associate() const { return FAssociate; }
    void SetAssociate(QWidget* V) { ApplyAssociate(V); }
    void ApplyAssociate(QWidget* V);
    int32_t Min() const { return FMin; }
    void SetMin(int32_t V) { ApplyMin(V); }
    // Only the bound changes. FPosition and the associate's text keep their values, and the order
    // of the two limits is not checked, so a caller moving both may pass through a reversed range.
    void ApplyMin(int32_t V) { FMin = V; }
    int32_t Max() const { return FMax; }
    void SetMax(int32_t V) { ApplyMax(V); }
    void ApplyMax(int32_t V) { FMax = V; }
    int32_t Increment() const { return FIncrement; }
    void SetIncrement(int32_t V) { ApplyIncrement(V); }
    // Takes the step as given, zero and negative values included.
    void ApplyIncrement(int32_t V) { FIncrement = V; }
    // Not const, because it asks the virtual QueryPosition: a subclass can supply the position
    // from elsewhere, and the query may change members while it answers.
    int32_t Position() { return QueryPosition(); }
    void SetPosition(int32_t V) { ApplyPosition(V); }
    virtual int32_t QueryPosition();
    void ApplyPosition(int32_t V);
    bool Thousands() const { return FThousands; }
    // Text already in the associate is not rewritten by this call.
    void SetThousands(bool V) { FThousands = V; }
    bool Wrap() const { return FWrap; }
    void SetWrap(bool V) { FWrap = V; }
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool V) { FArrowKeys = V; }
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton V) { FAlignButton = V; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation V);

    void ClickUp();
    void ClickDown();
    // Two arrows of the style's scroll-bar width, one above the other (side by side when horizontal).
    QSize sizeHint() const override;
    // Equal to the size hint, so a layout that honours minimum hints does not squeeze the arrows
    // below their preferred size.
    QSize minimumSizeHint() const override { return sizeHint(); }
    int32_t CheckValue(int32_t Value) const;

    // AllowChange is a reference, so a handler answers by writing to it. The Ex variant also
    // receives the proposed value and the direction.
    TUDChangingEvent OnChanging;
    TMyUDChangingEventEx OnChangingEx;
    TUDClickEvent OnClick;
    TNotifyEvent OnChange;

protected:
    virtual bool CanChange();
    using TWinControlBase<QWidget>::Click;
    // This overload would hide the inherited Click methods by name; the using declaration above
    // keeps them callable.
    virtual void Click(TUDBtnType Button);
    // Qt sends events here only for objects on which this control was installed as a filter;
    // returning true keeps an event from its target.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Step(int32_t Delta);
    void WriteAssociate();
    void Arrange();

    bool FArrowKeys = true;
    // Not owned. The QPointer turns null when the associated widget is destroyed first, so test it
    // before each use.
    QPointer<QWidget> FAssociate;
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FIncrement = 1;
    int32_t FNewValue = 0;
    int32_t FNewValueDelta = 0;
    int32_t FPosition = 0;
    bool FThousands = true;
    bool FWrap = false;
    TUDAlignButton FAlignButton = udRight;
    TUDOrientation FOrientation = udVertical;
    // Both arrows are null until they are created, which matters to code that can run early, such
    // as a resize.
    TSpinBtn* FBtnUp = nullptr;
    TSpinBtn* FBtnDown = nullptr;
};

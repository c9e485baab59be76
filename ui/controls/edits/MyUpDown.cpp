/*
 * Implements a spin button and an up-down control built from two of them. TSpinBtn turns a press
 * into OnClick and, with FAutoRepeat, repeats it through one timer shared by all buttons. In
 * TMyUpDown both button clicks and the arrow keys of the associated widget end in Step. Step takes
 * the current number from the associated line edit, lets the handlers refuse the change in
 * CanChange, wraps or limits the result, writes it back and reports it if the position differs.
 */
#include "ui/controls/edits/MyUpDown.h"

#include "foundation/settings/Basics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
// One timer is enough because it serves only the button pressed last. GRepeatTarget becomes null
// when that button is destroyed, so a late tick finds no target.
TTimer* GRepeatTimer = nullptr;
QPointer<TSpinBtn> GRepeatTarget;

// Creates the timer on first use, when the application object that owns it must already exist. It
// starts disabled; MouseDown switches it on.
TTimer* EnsureRepeatTimer()
{
    if (!GRepeatTimer) {
        // Lives until the program ends, like the application object it hangs on.
        GRepeatTimer = new TTimer(QCoreApplication::instance());
        GRepeatTimer->SetEnabled(false);
    }
    return GRepeatTimer;
}

// Gives null for no widget and for one that is not a line edit. In both cases TMyUpDown works from
// FPosition alone.
QLineEdit* EditOf(QWidget* W) { return qobject_cast<QLineEdit*>(W); }
} // namespace

// ---------------------------------------------------------------- TSpinBtn

TSpinBtn::TSpinBtn(QWidget* Owner) : TWinControlBase<QWidget>(Owner)
{
    // Without a focus policy a click leaves the focus where it is, for instance in the associated
    // edit.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    QFont F(QStringLiteral("Marlett"));
    F.setPointSize(6);
    setFont(F);
}

TSpinBtn::TSpinBtn(QWidget* Owner, TSpinBtnKind Kind) : TSpinBtn(Owner)
{
    FBtnKind = Kind;
    if (Kind == sbkVertUp || Kind == sbkVertDown)
        resize(14, 11);
    else
        resize(11, 22);
}

TSpinBtn::~TSpinBtn()
{
    // Stops the timer only if this button is its target, so destroying one button does not
    // interrupt the repeat of another.
    if (GRepeatTarget == this && GRepeatTimer) {
        GRepeatTimer->SetEnabled(false);
        GRepeatTimer->SetOnTimer(nullptr);
    }
}

// Null until a button with FAutoRepeat has been pressed for the first time.
TTimer* TSpinBtn::RepeatTimer() { return GRepeatTimer; }

void TSpinBtn::SetState(TSpinBtnState State)
{
    if (State == FBtnState)
        return;
    FBtnState = State;
    update();
}

void TSpinBtn::FireClick()
{
    if (OnClick)
        OnClick(this);
}

void TSpinBtn::MouseEntered()
{
    // MouseMove calls this for every move inside a held button; only the first one after an
    // absence changes anything.
    if (FMouseInControl)
        return;
    FMouseInControl = true;
    if (isEnabled())
        SetState(FDown ? sbsPressed : sbsHot);
}

void TSpinBtn::MouseLeft()
{
    if (!FMouseInControl)
        return;
    FMouseInControl = false;
    // FDown stays set when the pointer leaves a held button. The state is then no longer
    // sbsPressed, so TimerExpired pauses the clicks until the pointer returns.
    if (isEnabled())
        SetState(sbsNormal);
}

void TSpinBtn::enterEvent(QEnterEvent* Event)
{
    TWinControlBase<QWidget>::enterEvent(Event);
    MouseEntered();
}

void TSpinBtn::leaveEvent(QEvent* Event)
{
    TWinControlBase<QWidget>::leaveEvent(Event);
    MouseLeft();
}

void TSpinBtn::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControlBase<QWidget>::MouseDown(Button, Shift, X, Y);
    if (!isEnabled())
        return;
    // The click handlers may destroy the button. The guarded pointer is tested after each call,
    // before a member is touched again.
    QPointer<TSpinBtn> Self(this);
    if (Button == mbLeft) {
        FMouseInControl = true;
        if (!FDown) {
            // Set before the click fires, so a handler already sees the button held down, and a
            // second press without a release fires no further click.
            FDown = true;
            SetState(sbsPressed);
            FireClick();
            if (!Self)
                return;
            update();
            if (OnBtnDown)
                OnBtnDown(this, true);
            if (!Self)
                return;
        }
        FDragging = true;
    }
    if (FAutoRepeat) {
        TTimer* T = EnsureRepeatTimer();
        GRepeatTarget = this;
        // Stopped first, since the timer may still be running for another button. The first tick
        // comes after SpinRepeatFirstDelay; TimerExpired then changes to SpinRepeatInterval.
        T->SetEnabled(false);
        T->SetInterval(SpinRepeatFirstDelay);
        T->SetOnTimer([](TObject*) {
            if (GRepeatTarget)
                GRepeatTarget->TimerExpired();
        });
        T->SetEnabled(true);
    }
}

void TSpinBtn::TimerExpired()
{
    if (GRepeatTimer)
        GRepeatTimer->SetInterval(SpinRepeatInterval);
    // The timer keeps running while the pointer is outside the held button, but only a tick in the
    // pressed state clicks.
    if (FBtnState == sbsPressed && FDown) {
        try {
            FireClick();
        } catch (...) {
            // A failing handler ends the repeat before the exception travels on; otherwise it
            // would raise the same error at every tick.
            if (GRepeatTimer)
                GRepeatTimer->SetEnabled(false);
            throw;
        }
    }
}

void TSpinBtn::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControlBase<QWidget>::MouseMove(Shift, X, Y);
    // While held the pointer is grabbed: leaving and re-entering is seen here.
    if (FDown) {
        if (X >= 0 && X < width() && Y >= 0 && Y < height())
            MouseEntered();
        else
            MouseLeft();
    }
}

void TSpinBtn::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TWinControlBase<QWidget>::MouseUp(Button, Shift, X, Y);
    // Comes before the test for isEnabled(), so the repeat also ends for a button that was
    // disabled while held.
    if (GRepeatTimer && GRepeatTarget == this)
        GRepeatTimer->SetEnabled(false);
    if (!isEnabled())
        return;
    FDown = false;
    const bool Inside = X >= 0 && X < width() && Y >= 0 && Y < height();
    FMouseInControl = Inside;
    SetState(Inside ? sbsHot : sbsNormal);
    if (OnBtnUp)
        OnBtnUp(this, true);
}

void TSpinBtn::CMEnabledChanged() { SetState(!isEnabled() ? sbsDisabled : FDown ? sbsPressed : sbsNormal); }

void TSpinBtn::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    QStyleOptionButton Opt;
    Opt.initFrom(this);
    Opt.rect = rect();
    Opt.state |= FBtnState == sbsPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (FBtnState == sbsHot)
        Opt.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &Opt, &P, this);
    QStyleOption Arrow;
    Arrow.initFrom(this);
    Arrow.rect = rect().adjusted(2, 2, -2, -2);
    // The arrow moves by one pixel to the right and down together with the sunken bevel.
    if (FBtnState == sbsPressed)
        Arrow.rect.translate(1, 1);
    if (FBtnState == sbsDisabled)
        Arrow.state &= ~QStyle::State_Enabled;
    const QStyle::PrimitiveElement E = FBtnKind == sbkVertUp ? QStyle::PE_IndicatorArrowUp
        : FBtnKind == sbkVertDown                            ? QStyle::PE_IndicatorArrowDown
        : FBtnKind == sbkHorzUp                              ? QStyle::PE_IndicatorArrowRight
                                                             : QStyle::PE_IndicatorArrowLeft;
    style()->drawPrimitive(E, &Arrow, &P, this);
}

// ---------------------------------------------------------------- TMyUpDown

TMyUpDown::TMyUpDown(QWidget* Parent) : TWinControlBase<QWidget>(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    const int32_t W = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(W, W + W / 2);
    FBtnUp = new TSpinBtn(this, sbkVertUp);
    FBtnDown = new TSpinBtn(this, sbkVertDown);
    // FIncrement is read at each click, so a later change takes effect without connecting the
    // buttons again.
    FBtnUp->OnClick = [this](TObject*) { Step(FIncrement); };
    FBtnDown->OnClick = [this](TObject*) { Step(-FIncrement); };
    Arrange();
}

TMyUpDown::~TMyUpDown()
{
    // The filter is removed so that the associated widget, which may live longer, stops sending
    // its events here.
    if (FAssociate)
        FAssociate->removeEventFilter(this);
}

QSize TMyUpDown::sizeHint() const
{
    const int32_t W = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return FOrientation == udVertical ? QSize(W, W + W / 2) : QSize(W + W / 2, W);
}

void TMyUpDown::Arrange()
{
    // Covers a call that comes before the constructor has created the buttons.
    if (!FBtnUp)
        return;
    if (FOrientation == udVertical) {
        // The second button takes the odd pixel: a height of 25 gives 12 to the upper and 13 to
        // the lower one. Horizontally the down button is on the left.
        const int32_t H = height() / 2;
        FBtnUp->setGeometry(0, 0, width(), H);
        FBtnDown->setGeometry(0, H, width(), height() - H);
    } else {
        const int32_t W = width() / 2;
        FBtnDown->setGeometry(0, 0, W, height());
        FBtnUp->setGeometry(W, 0, width() - W, height());
    }
}

void TMyUpDown::resizeEvent(QResizeEvent* Event)
{
    TWinControlBase<QWidget>::resizeEvent(Event);
    Arrange();
}

void TMyUpDown::SetOrientation(TUDOrientation V)
{
    if (V == FOrientation)
        return;
    FOrientation = V;
    // Width and height change places. A square control gets no resize event from this, so Arrange
    // is called explicitly.
    resize(height(), width());
    Arrange();
}

// The text in the associated edit wins over the stored position, so a number typed by the user is
// where the next step starts. Text that is not a number leaves FPosition as it was.
int32_t TMyUpDown::QueryPosition()
{
    if (QLineEdit* E = EditOf(FAssociate))
        FPosition = FThousands ? TextToIntDef(E->text(), FPosition) : StrToIntDef(E->text(), FPosition);
    return FPosition;
}

void TMyUpDown::WriteAssociate()
{
    if (QLineEdit* E = EditOf(FAssociate))
        E->setText(FThousands ? FormatThousands(FPosition) : IntToStr(FPosition));
}

// Sets the position from code. The handlers in CanChange can refuse it, but unlike Step it calls
// neither Click nor OnChange.
void TMyUpDown::ApplyPosition(int32_t V)
{
    if (V == FPosition)
        return;
    FNewValue = V;
    FNewValueDelta = int32_t(int64_t(V) - FPosition);
    if (!CanChange())
        return;
    FPosition = V;
    WriteAssociate();
}

int32_t TMyUpDown::CheckValue(int32_t Value) const
{
    if (Value < FMin)
        return FMin;
    return Value > FMax ? FMax : Value;
}

// Relies on FNewValue and FNewValueDelta, which the caller must set beforehand. The direction is
// updNone for a step further out of the range: with FMax 100, a step of 1 from 100 to 101 reports
// updNone.
bool TMyUpDown::CanChange()
{
    TUpDownDirection Dir = updNone;
    if (!((FNewValue < FMin && FNewValueDelta < 0) || (FNewValue > FMax && FNewValueDelta > 0)))
        Dir = FNewValueDelta < 0 ? updDown : FNewValueDelta > 0 ? updUp : updNone;
    bool Allow = true;
    if (OnChanging)
        OnChanging(this, Allow);
    // Receives the answer of OnChanging in Allow and can still overturn it.
    if (OnChangingEx)
        OnChangingEx(this, Allow, FNewValue, Dir);
    return Allow;
}

void TMyUpDown::Click(TUDBtnType Button)
{
    if (OnClick)
        OnClick(this, Button);
}

void TMyUpDown::ClickUp()
{
    // Adds in 64 bits, so a step near INT32_MAX does not overflow. The wrap test uses V, as
    // FNewValue is already limited and could no longer exceed an FMax of INT32_MAX. With a range
    // of 0 to 100 and an increment of 5, position 98 gives 103: the handlers see 103, and the
    // position becomes 0 with FWrap or 100 without.
    const int64_t V = int64_t(QueryPosition()) + FIncrement;
    FNewValue = int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
    FNewValueDelta = FIncrement;
    if (!CanChange())
        return;
    // The control keeps its position inside the range; with Wrap it runs round.
    FPosition = FWrap && V > FMax ? FMin : CheckValue(FNewValue);
    WriteAssociate();
}

void TMyUpDown::ClickDown()
{
    const int64_t V = int64_t(QueryPosition()) - FIncrement;
    FNewValue = int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
    FNewValueDelta = -FIncrement;
    if (!CanChange())
        return;
    // The mirror image of ClickUp: in a range of 0 to 100, a step of 5 down from 3 gives -2 and
    // leads to 100 with FWrap or 0 without.
    FPosition = FWrap && V < FMin ? FMax : CheckValue(FNewValue);
    WriteAssociate();
}

// Only the sign of Delta matters here; ClickUp and ClickDown take the amount from FIncrement. A
// refused step, or one that is stopped at the limit, leaves the position equal to Old and reports
// nothing.
void TMyUpDown::Step(int32_t Delta)
{
    const int32_t Old = QueryPosition();
    if (Delta >= 0)
        ClickUp();
    else
        ClickDown();
    if (FPosition != Old) {
        Click(FPosition > Old ? btNext : btPrev);
        if (OnChange)
            OnChange(this);
    }
}

void TMyUpDown::ApplyAssociate(QWidget* V)
{
    // Searches the direct children of the parent for another up-down that already has this widget.
    // The exception leaves before anything changes, so the existing association survives it.
    if (V && parentWidget()) {
        for (QWidget* W : parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (auto* Other = dynamic_cast<TMyUpDown*>(W); Other && Other != this && Other->FAssociate == V)
                throw EInvalidOperation(
                    Format(QStringLiteral("%s ist bereits mit %s verknüpft"), {V->objectName(), Other->objectName()}));
    }
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    FAssociate = nullptr;
    // Null only removes the association. A widget with a different parent, or another up-down
    // control, is passed over silently and leaves none.
    if (!V || V->parentWidget() != parentWidget() || dynamic_cast<TMyUpDown*>(V))
        return;
    FAssociate = V;
    V->installEventFilter(this);
    // The edit takes over the stored position; its previous text is overwritten, not read.
    if (QLineEdit* E = EditOf(V))
        E->setText(IntToStr(FPosition));
    // The control moves to the right or left edge of the widget, using the geometry the widget has
    // at this moment.
    move(FAlignButton == udRight ? V->x() + V->width() : V->x() - width(), V->y());
}

bool TMyUpDown::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FAssociate && FArrowKeys && Event->type() == QEvent::KeyPress) {
        const int K = static_cast<QKeyEvent*>(Event)->key();
        if (K == Qt::Key_Up || K == Qt::Key_Down) {
            // Handlers called by Step may throw, and Qt does not support exceptions passing
            // through its event delivery, so they are dealt with here.
            try {
                Step(K == Qt::Key_Up ? FIncrement : -FIncrement);
            } catch (...) {
                HandleControlException();
            }
            // The key counts as handled, so the associated widget does not react to it as well.
            return true;
        }
    }
    return TWinControlBase<QWidget>::eventFilter(Watched, Event);
}

// The scroll bars of the formatted-text editor.
#include "text/formattededit/MFTEScrollBar.h"

#include "text/formattededit/MyFormTextEdit.h"
#include "ui/controls/ControlPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QThread>

// The platform bar under a TMFTEScrollBar: every move of its own (arrows, page clicks, the thumb)
// becomes a scroll request of the bar object.
class TMFTEBarWidget : public QScrollBar {
public:
    TMFTEBarWidget(TMFTEScrollBar* Owner, Qt::Orientation Orientation, QWidget* Parent)
        : QScrollBar(Orientation, Parent), FOwner(Owner)
    {
        // A click on the bar leaves the keyboard focus in the editor.
        setFocusPolicy(Qt::NoFocus);
        // Without a cursor of its own the bar would inherit the editor's text cursor.
        setCursor(Qt::ArrowCursor);
    }

protected:
    void sliderChange(SliderChange Change) override
    {
        QScrollBar::sliderChange(Change);
        // FSyncing is set while the bar object itself writes to the widget; without this check
        // each such write would come back as a scroll request.
        if (Change != SliderValueChange || FOwner->FSyncing)
            return;
        const int32_t value = this->value();
        // Arrow and page clicks have already changed the value here, so they arrive as scPosition
        // with the final value, not as line or page codes.
        FOwner->ScrollMessage(isSliderDown() ? scTrack : scPosition, value);
    }

private:
    TMFTEScrollBar* FOwner;
};

TMFTEScrollBar::TMFTEScrollBar(TMyFormTextEdit* AControl, TScrollBarKind Kind)
    : FControl(AControl), FKind(Kind), FColor(clBtnHighlight),
      FWidget(std::make_unique<TMFTEBarWidget>(this, Kind == SB_HORZ ? Qt::Horizontal : Qt::Vertical, AControl))
{
    // The bar stays hidden until Update finds something to scroll.
    FWidget->hide();
}

// Defined here because the unique_ptr needs the complete TMFTEBarWidget to delete it.
TMFTEScrollBar::~TMFTEScrollBar() = default;

QScrollBar* TMFTEScrollBar::Widget() const { return FWidget.get(); }

void TMFTEScrollBar::Assign(const TMFTEScrollBar* Source)
{
    if (!Source)
        return;
    // The range goes before the position, since SetPosition clamps to the limit that the range
    // change has just recomputed. The increment goes last, because Update overwrites it in smooth
    // mode.
    SetVisible(Source->FVisible);
    SetRange(Source->FRange);
    SetPosition(Source->FPosition);
    SetIncrement(Source->FIncrement);
}

int32_t TMFTEScrollBar::Thickness() const
{
    // isVisibleTo asks whether the bar would show along with the editor, so the answer also holds
    // before the editor is on screen.
    if (!FWidget->isVisibleTo(FControl))
        return 0;
    if (FSize > 0)
        return FSize;
    return FControl->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FWidget.get());
}

bool TMFTEScrollBar::IsScrollBarVisible() const { return FVisible && FWidget->isVisibleTo(FControl); }

int32_t TMFTEScrollBar::ControlSize(bool Own, bool Assumed) const
{
    const TMFTEScrollBar* other = FKind == SB_VERT ? FControl->HorzScrollBar() : FControl->VertScrollBar();
    const QRect client = FControl->ClientArea();
    int32_t size = FKind == SB_VERT ? client.height() : client.width();
    if (!Own) {
        const bool otherShown = other->IsScrollBarVisible();
        // Thickness cannot be used here, as it gives 0 for a hidden bar.
        const int32_t otherSize = other->FSize > 0
            ? other->FSize
            : FControl->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, other->FWidget.get());
        // The client area already lacks the other bar while that bar shows. With 296 pixels inside
        // the frame and a bar of 17, a shown bar gives 279, and 17 is added back if it is not
        // assumed; a hidden one gives 296, and 17 is taken off if it is.
        if (Assumed && !otherShown)
            size -= otherSize;
        else if (!Assumed && otherShown)
            size += otherSize;
    }
    return std::max(size, 0);
}

bool TMFTEScrollBar::NeedsScrollBarVisible() const { return ControlSize(false, false) < FRange; }

void TMFTEScrollBar::Update(bool Own, bool Assumed)
{
    const int32_t extent = ControlSize(Own, Assumed);
    // A range of 1000 over an extent of 279 can scroll by 721. A range that fits, or a bar
    // switched off, gives 0, and the position then falls back to 0.
    FCalcRange = FVisible ? std::max(FRange - extent, 0) : 0;
    FUpdateNeeded = false;
    FSyncing = true;
    const bool show = FVisible && FCalcRange > 0;
    FWidget->setRange(0, show ? FCalcRange : 0);
    FWidget->setPageStep(extent + 1);
    FWidget->setSingleStep(FIncrement);
    FWidget->setTracking(FTracking);
    if (FWidget->isVisibleTo(FControl) != show)
        FWidget->setVisible(show);
    FSyncing = false;
    SetPosition(FPosition);
    // SetPosition may have cleared the flag, so it is raised again. The value is written outright
    // because SetPosition returns early for an unchanged position without looking at the widget.
    FSyncing = true;
    FWidget->setValue(FPosition);
    FSyncing = false;
    // Nine tenths of the view, so a smooth page move keeps some of the old content: 300 pixels
    // give 270, and then a line step of 27.
    FPageIncrement = ControlSize(true, false) * 9 / 10;
    if (FSmooth)
        FIncrement = std::max(FPageIncrement / 10, 1);
}

void TMFTEScrollBar::SetPosition(int32_t Value)
{
    Value = std::clamp(Value, 0, FCalcRange);
    if (Value == FPosition)
        return;
    FPosition = Value;
    // When the request came from the widget, it holds the value already.
    if (FWidget->value() != Value) {
        FSyncing = true;
        FWidget->setValue(Value);
        FSyncing = false;
    }
    FControl->update();
}

void TMFTEScrollBar::SetRange(int32_t Value)
{
    FControl->FAutoScroll = false;
    FScaled = true;
    SetRangeAuto(Value);
}

void TMFTEScrollBar::SetRangeAuto(int32_t Value)
{
    FRange = std::max(Value, 0);
    Changed();
}

void TMFTEScrollBar::Changed()
{
    // The request goes through the editor because showing one bar changes the room of the other,
    // so both are worked out together.
    FUpdateNeeded = true;
    FControl->UpdateScrollBars();
}

void TMFTEScrollBar::SetVisible(bool Value)
{
    FVisible = Value;
    Changed();
}

void TMFTEScrollBar::SetTracking(bool Value)
{
    FTracking = Value;
    FWidget->setTracking(Value);
}

void TMFTEScrollBar::SetSmooth(bool Value)
{
    FSmooth = Value;
    Changed();
}

void TMFTEScrollBar::SetButtonSize(int32_t Value)
{
    if (Value == FButtonSize)
        return;
    FButtonSize = Value;
    Changed();
}

void TMFTEScrollBar::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    FParentColor = false;
    Changed();
}

void TMFTEScrollBar::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    if (Value)
        FColor = clBtnHighlight;
    Changed();
}

void TMFTEScrollBar::SetSize(int32_t Value)
{
    if (Value == FSize)
        return;
    // 0 stands for the thickness of the platform style; negative values end up there too.
    FSize = std::max(Value, 0);
    Changed();
}

void TMFTEScrollBar::SetStyle(TScrollBarStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TMFTEScrollBar::SetThumbSize(int32_t Value)
{
    if (Value == FThumbSize)
        return;
    FThumbSize = Value;
    Changed();
}

std::vector<int32_t> TMFTEScrollBar::SmoothSteps(int32_t Distance, int32_t Div)
{
    std::vector<int32_t> steps;
    Div = std::max(Div, 1);
    // Division truncates toward zero and the remainder keeps the sign, so the steps add up in both
    // directions: -30 in 4 parts gives four times -7 and then -2. A distance of 3 in 4 parts is a
    // single step of 3.
    const int32_t step = Distance / Div;
    if (step != 0)
        steps.assign(size_t(Div), step);
    if (const int32_t rest = Distance % Div; rest != 0)
        steps.push_back(rest);
    return steps;
}

void TMFTEScrollBar::SmoothMove(int32_t Distance, int32_t Div)
{
    QElapsedTimer timer;
    timer.start();
    for (const int32_t step : SmoothSteps(Distance, Div)) {
        // Each step waits until the delay since the previous one has passed.
        const qint64 wait = FDelay - timer.elapsed();
        if (wait > 0)
            QThread::msleep(uint64_t(wait));
        timer.restart();
        SetPosition(FPosition + step);
        // Painted at once: this loop holds the event loop, so the updates SetPosition asks for
        // would show only after the last step.
        FControl->repaint();
    }
}

void TMFTEScrollBar::ScrollMessage(TScrollCode Code, int32_t ThumbPos)
{
    if (!FVisible)
        return;
    const int32_t page = ControlSize(true, false);
    switch (Code) {
    case scLineUp:
    case scLineDown: {
        const int32_t d = Code == scLineUp ? -FIncrement : FIncrement;
        if (FSmooth)
            SmoothMove(d, FLineDiv);
        else
            SetPosition(FPosition + d);
        break;
    }
    case scPageUp:
    case scPageDown: {
        const int32_t d = Code == scPageUp ? -page : page;
        if (FSmooth)
            SmoothMove(Code == scPageUp ? -FPageIncrement : FPageIncrement, FPageDiv);
        else
            SetPosition(FPosition + d);
        break;
    }
    case scTrack:
        // Without tracking the view stays put while the thumb is dragged.
        if (!FTracking)
            break;
        [[fallthrough]];
    case scPosition: SetPosition(ThumbPos); break;
    case scTop: SetPosition(0); break;
    case scBottom: SetPosition(FCalcRange); break;
    case scEndScroll: break;
    }
    // The last argument suppresses ScrollToCaret, which would otherwise pull the view back to the
    // caret the user is scrolling away from.
    if (Code == scTrack || Code == scPosition || Code == scEndScroll)
        FControl->CaretRefresh(false, false, true);
}

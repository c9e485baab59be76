/*
 * Wraps a slider in a panel and draws the value labels beside it. The user's steps and drags of
 * the slider go through Notify to Scroll and on to OnScroll, while SetPosition calls Scroll
 * directly and then applies the position it hands back. LabelTexts feeds both sizeHint and Paint.
 * LayoutTrackBar and sizeHint work out the bar's thickness from the same numbers, so a change in
 * one has to be made in the other as well, or the labels lose their room.
 */
#include "ui/controls/buttons/ZoomTrackBar.h"

#include "foundation/settings/Basics.h"

#include <QPainter>
#include <QStyleOptionSlider>

TZoomTrackBar::TZoomTrackBar(QWidget* AOwner) : TCustomKalPanel(AOwner), FTrackBar(new QSlider(Qt::Horizontal, this))
{
    SetBevelOuter(bvRaised);
    resize(150, 45);
    FTrackBar->setRange(0, 100);
    FTrackBar->setTickInterval(20);
    FTrackBar->setSingleStep(10);
    FTrackBar->setPageStep(20);
    FTrackBar->setTickPosition(QSlider::TicksBelow);
    // Drags fall to the default branch, because they arrive through sliderMoved below. A step that
    // raises the value is reported with a down code: from 50, a single step of 10 gives scLineDown
    // with position 60.
    connect(FTrackBar, &QSlider::actionTriggered, this, [this](int Action) {
        if (FSettingPosition)
            return;
        switch (Action) {
        case QAbstractSlider::SliderSingleStepAdd: Notify(scLineDown); break;
        case QAbstractSlider::SliderSingleStepSub: Notify(scLineUp); break;
        case QAbstractSlider::SliderPageStepAdd: Notify(scPageDown); break;
        case QAbstractSlider::SliderPageStepSub: Notify(scPageUp); break;
        case QAbstractSlider::SliderToMinimum: Notify(scTop); break;
        case QAbstractSlider::SliderToMaximum: Notify(scBottom); break;
        default: break;
        }
    });
    connect(FTrackBar, &QSlider::sliderMoved, this, [this](int) { Notify(scTrack); });
    connect(FTrackBar, &QSlider::sliderReleased, this, [this] { Notify(scEndScroll); });
    // Qt holds back the resize event of a widget that is not shown yet, so the bar is laid out
    // here as well.
    LayoutTrackBar();
}

TZoomTrackBar::~TZoomTrackBar() = default;

// Qt emits actionTriggered when sliderPosition() has already moved but value() is still the old
// one, so the former is read.
void TZoomTrackBar::Notify(TScrollCode Code)
{
    // The position as the bar has it after the step; a change by the handler is not applied here.
    int32_t pos = FTrackBar->sliderPosition();
    Guarded([&] { Scroll(Code, pos); });
    update();
}

void TZoomTrackBar::Scroll(TScrollCode ScrollCode, int32_t& ScrollPos)
{
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
}

void TZoomTrackBar::SetMin(int32_t Value)
{
    FTrackBar->setMinimum(Value);
    updateGeometry();
    update();
}

void TZoomTrackBar::SetMax(int32_t Value)
{
    FTrackBar->setMaximum(Value);
    updateGeometry();
    update();
}

void TZoomTrackBar::SetFrequency(int32_t Value)
{
    FTrackBar->setTickInterval(Value);
    updateGeometry();
    update();
}

// The slider clamps the value to its range before the handler sees it, and clamps the handler's
// answer again. With a range of 0 to 100 and the bar at 50, SetPosition(130) reports 100, and a
// handler that leaves 80 puts the bar at 80. A value equal to the current one returns without a
// report.
void TZoomTrackBar::SetPosition(int32_t Value)
{
    if (Value == FTrackBar->value())
        return;
    FSettingPosition = true;
    // Clears the flag on every way out, also when the handler throws.
    const auto done = qScopeGuard([this] { FSettingPosition = false; });
    FTrackBar->setValue(Value);
    int32_t pos = FTrackBar->value();
    Scroll(scEndScroll, pos);
    FTrackBar->setValue(pos);
    update();
}

void TZoomTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    FOrientation = Value;
    FTrackBar->setOrientation(Value == trHorizontal ? Qt::Horizontal : Qt::Vertical);
    updateGeometry();
    LayoutTrackBar();
}

void TZoomTrackBar::SetTickMarks(TTickMark Value)
{
    FTickMarks = Value;
    FTrackBar->setTickPosition(Value == tmBottomRight   ? QSlider::TicksBelow
                                   : Value == tmTopLeft ? QSlider::TicksAbove
                                                        : QSlider::TicksBothSides);
    updateGeometry();
    LayoutTrackBar();
}

void TZoomTrackBar::SetThumbLength(int32_t Value)
{
    FThumbLength = Value;
    updateGeometry();
    LayoutTrackBar();
}

void TZoomTrackBar::SetLabels(const QStringList& Value)
{
    FLabels = Value;
    updateGeometry();
    update();
}

void TZoomTrackBar::SetLabelsVisible(bool Value)
{
    if (FLabelsVisible != Value) {
        FLabelsVisible = Value;
        updateGeometry();
        update();
    }
}

void TZoomTrackBar::SetEnabled(bool Value)
{
    // CascadeSkips answers true for the bar, so its state is set here by hand.
    TCustomKalPanel::SetEnabled(Value);
    FTrackBar->setEnabled(Value);
    update();
}

void TZoomTrackBar::resizeEvent(QResizeEvent* Event)
{
    TCustomKalPanel::resizeEvent(Event);
    LayoutTrackBar();
}

// The bar takes the full length of the inner area and a thickness of thumb plus tick room; the
// strip left over is for the labels. With a thumb of 20 and ticks below, a horizontal bar is 27
// high and lies at the top. With ticks above it is 30 high and lies at the bottom, leaving the
// strip over it free.
void TZoomTrackBar::LayoutTrackBar()
{
    const QRect inner = InnerRect().ToQRect();
    if (FOrientation == trHorizontal) {
        const int32_t h = FThumbLength + (FTickMarks == tmBottomRight ? 7 : FTickMarks == tmTopLeft ? 10 : 15);
        const int32_t top = FTickMarks == tmTopLeft ? inner.bottom() + 1 - h : inner.top();
        FTrackBar->setGeometry(inner.left(), top, inner.width(), h);
    } else {
        const int32_t w = FThumbLength + (FTickMarks == tmBottomRight ? 9 : FTickMarks == tmTopLeft ? 12 : 15);
        const int32_t left = FTickMarks == tmTopLeft ? inner.right() + 1 - w : inner.left();
        FTrackBar->setGeometry(left, inner.top(), w, inner.height());
    }
    update();
}

// Each label gets a share as wide as the widest one: six texts, the widest 21 pixels, ask for 6 *
// (21 + 8) = 174 pixels of length. Empty texts take no share, and the length is at least 100
// without the frame.
QSize TZoomTrackBar::sizeHint() const
{
    const QRect inner = InnerRect().ToQRect();
    const int32_t frameW = width() - inner.width();
    const int32_t frameH = height() - inner.height();
    const QFontMetrics fm(font());
    int32_t widest = 0;
    int32_t shown = 0;
    if (FLabelsVisible)
        for (const QString& text : LabelTexts())
            if (!text.isEmpty()) {
                widest = qMax(widest, fm.horizontalAdvance(text));
                ++shown;
            }
    const int32_t labelLine = shown > 0 ? fm.height() : 0;
    if (FOrientation == trHorizontal) {
        const int32_t bar = FThumbLength + (FTickMarks == tmBottomRight ? 7 : FTickMarks == tmTopLeft ? 10 : 15);
        // Room for every label side by side under its tick, a gap between two.
        return {frameW + qMax(100, shown * (widest + 8)), frameH + bar + labelLine + 1};
    }
    const int32_t bar = FThumbLength + (FTickMarks == tmBottomRight ? 9 : FTickMarks == tmTopLeft ? 12 : 15);
    return {frameW + bar + widest + 2, frameH + qMax(100, shown * (labelLine + 2))};
}

QStringList TZoomTrackBar::LabelTexts() const
{
    if (!FLabels.isEmpty())
        return FLabels;
    QStringList texts;
    const int32_t step = qMax(1, Frequency());
    // The counter has 64 bits so that it can pass a Max near the 32-bit limit. Max gets a number
    // only when a step lands on it: 0 to 100 by 30 gives 0, 30, 60 and 90.
    for (int64_t v = Min(); v <= Max(); v += step)
        texts << QString::number(v);
    return texts;
}

void TZoomTrackBar::Paint(QPainter& Canvas)
{
    TCustomKalPanel::Paint(Canvas);
    if (!FLabelsVisible)
        return;
    Canvas.setFont(font());
    const QFontMetrics fm(font());
    QStyleOptionSlider opt;
    opt.initFrom(FTrackBar);
    opt.orientation = FTrackBar->orientation();
    opt.minimum = Min();
    opt.maximum = Max();
    const QRect groove =
        FTrackBar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, FTrackBar);
    const int32_t span = FOrientation == trHorizontal ? groove.width() : groove.height();
    const QStringList texts = LabelTexts();
    const int32_t b = BorderWidth();
    // At least 1, since the tick position below divides by it.
    const int32_t range = qMax(1, Max() - Min());
    for (int32_t k = 0; k < texts.size(); ++k) {
        // An empty text draws nothing but still uses up its tick, so the texts after it stay at
        // their own values.
        if (texts[k].isEmpty())
            continue;
        const int32_t value = Min() + k * Frequency();
        // Labels beyond the last tick are dropped: with 0 to 100 by 20, a seventh text would stand
        // at 120.
        if (value > Max())
            break;
        const int32_t tick = (FOrientation == trHorizontal ? groove.left() : groove.top()) +
            int32_t(int64_t(span) * (value - Min()) / range) - 2;
        const int32_t w = fm.horizontalAdvance(texts[k]);
        QRect r;
        if (FOrientation == trHorizontal) {
            // Centres the text on its tick; the 2 added here cancels the 2 taken off above. The
            // bound then keeps the first and last texts within the ends of the bar.
            int32_t x = FTrackBar->x() + tick + b + 2 - w / 2;
            x = qBound(b + 2, x, FTrackBar->x() + FTrackBar->width() - b - 2 - w);
            const int32_t y =
                FTickMarks == tmTopLeft ? FTrackBar->y() - fm.height() : FTrackBar->y() + FTrackBar->height();
            r = QRect(x, y, w, fm.height());
        } else {
            int32_t y = FTrackBar->y() + tick + b - fm.height() / 2 + 2;
            y = qBound(b, y, FTrackBar->y() + FTrackBar->height() - b - fm.height());
            const int32_t x = FTickMarks == tmTopLeft ? FTrackBar->x() - w : FTrackBar->x() + FTrackBar->width();
            r = QRect(x, y, w, fm.height());
        }
        if (FTrackBar->isEnabled()) {
            Canvas.setPen(palette().color(QPalette::WindowText));
            Canvas.drawText(r, Qt::AlignLeft | Qt::TextSingleLine, texts[k]);
        } else {
            DrawDisabledText(Canvas, texts[k], r, Qt::AlignLeft | Qt::TextSingleLine);
        }
    }
}

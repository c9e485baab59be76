/*
 * Keeps range, position and marquee settings in its own fields and passes them to the Qt bar as
 * the mode allows. With themed drawing a running marquee is the Qt bar's busy state, an empty
 * range, so range and position changes then reach only the fields. Without it a timer moves a
 * block that the paint event draws. UpdateMarquee chooses between the two after a change of a
 * marquee property and brings the fields back to the bar when the busy state ends.
 */
#include "ui/controls/dialogs/Progress.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/SwitchedOff.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

TExtProgressBar::TExtProgressBar(QWidget* AOwner) : TWinControlBase<QProgressBar>(AOwner)
{
    resize(150, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setTextVisible(false); // the bar's own text is drawn by the paint event
    DimWhenSwitchedOff(this);
    setRange(0, 100);
    setValue(0);
    QObject::connect(&FMarqueeTimer, &QTimer::timeout, this, [this] { MarqueeStep(); });
}

void TExtProgressBar::ApplyRange(int32_t AMin, int32_t AMax)
{
    if (AMax < AMin)
        throw EInvalidOperation(Format(QStringLiteral("Eigenschaft %s außerhalb des zulässigen Bereichs"),
                                       {QStringLiteral("TExtProgressBar")}));
    if (AMin == FMin && AMax == FMax)
        return;
    const bool lowered = AMin < FMin;
    FMin = AMin;
    FMax = AMax;
    if (!(FMarquee && FAnimateMarquee && StyleServicesEnabled()))
        setRange(FMin, FMax);
    // Range 0 to 100 at position 40, changed to -10 to 100: the position becomes -10, though 40
    // would still fit.
    if (lowered)
        SendPosition(FMin);
}

void TExtProgressBar::SendPosition(int32_t Value)
{
    // Stored as given and clamped only for the bar: 150 in a range of 0 to 100 shows 100, while
    // Position returns 150.
    FPosition = Value;
    if (!(FMarquee && FAnimateMarquee && StyleServicesEnabled()))
        setValue(std::clamp(Value, FMin, FMax));
}

void TExtProgressBar::ApplyPosition(int32_t Value)
{
    if (StyleServicesEnabled() && !FSmooth) {
        SendPosition(FMax);
        // With a maximum of 100, a request for 100 sends 100, 99, 100 and one for 40 sends 100,
        // 40.
        if (Value == FMax)
            SendPosition(FMax - 1);
    }
    SendPosition(Value);
}

void TExtProgressBar::ApplyOrientation(TProgressBarOrientation Value)
{
    FOrientation = Value;
    setOrientation(Value == pbVertical ? Qt::Vertical : Qt::Horizontal);
}

void TExtProgressBar::ApplySmooth(bool Value)
{
    FSmooth = Value;
    update();
}

void TExtProgressBar::ApplyMarquee(bool Value)
{
    FMarquee = Value;
    UpdateMarquee();
}

void TExtProgressBar::ApplyAnimateMarquee(bool Value)
{
    FAnimateMarquee = Value;
    UpdateMarquee();
}

void TExtProgressBar::ApplyMarqueeInterval(uint32_t Value)
{
    FMarqueeInterval = Value;
    UpdateMarquee();
}

void TExtProgressBar::ApplyState(TProgressBarState Value)
{
    FState = Value;
    QPalette pal = palette();
    // The normal state takes its highlight from a fresh palette, as the widget's own may still
    // hold the colour of an earlier state.
    pal.setColor(QPalette::Highlight,
                 Value == pbsError        ? QColor(0xD0, 0x20, 0x20)
                     : Value == pbsPaused ? QColor(0xD0, 0xB0, 0x20)
                                          : QPalette().color(QPalette::Highlight));
    setPalette(pal);
}

void TExtProgressBar::ApplyText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    update();
}

void TExtProgressBar::UpdateMarquee()
{
    if (StyleServicesEnabled()) {
        // The themed bar runs its own busy animation over an empty range.
        FMarqueeTimer.stop();
        if (FMarquee && FAnimateMarquee)
            setRange(0, 0);
        else {
            // Range before value: QProgressBar ignores a value outside its current range.
            setRange(FMin, FMax);
            setValue(std::clamp(FPosition, FMin, FMax));
        }
        return;
    }
    if (FMarquee && !FMarqueeTimer.isActive()) {
        // A bar 150 wide starts at 148; the first step passes that end and puts the block at -37,
        // just hidden on the left, as it is 37 wide.
        FMarqueePos = std::max(width() - 2, 0);
        FMarqueeTimer.start(FMarqueeInterval ? int(FMarqueeInterval) : 10);
    } else if (!FMarquee && FMarqueeTimer.isActive()) {
        FMarqueeTimer.stop();
        update();
    }
}

void TExtProgressBar::MarqueeStep()
{
    const int32_t w = std::max(width() - 2, 0);
    if (++FMarqueePos > w)
        FMarqueePos = -(w / 4);
    update();
}

void TExtProgressBar::paintEvent(QPaintEvent* Event)
{
    if (FMarqueeTimer.isActive()) {
        // Without themed drawing: a green block runs through the bar.
        QPainter painter(this);
        const QRect inner = rect().adjusted(1, 1, -1, -1);
        painter.fillRect(inner, palette().color(QPalette::Button));
        painter.setClipRect(inner);
        painter.fillRect(QRect(inner.left() + FMarqueePos, inner.top(), inner.width() / 4, inner.height()),
                         QColor(0x00, 0x80, 0x00));
    } else {
        QProgressBar::paintEvent(Event);
    }
    if (!FText.isEmpty()) {
        // The marquee's painter has ended with its block by now; a widget takes one painter at a
        // time.
        QPainter painter(this);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
    }
}

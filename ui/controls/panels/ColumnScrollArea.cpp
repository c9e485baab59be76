/*
 * Wraps a widget in a scroll area that moves up and down, with size hints worked out from the
 * widget's own hints plus the frame and the scroll bar.
 */
#include "ui/controls/panels/ColumnScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

TColumnScrollArea::TColumnScrollArea(QWidget* Contents, QWidget* Parent) : QScrollArea(Parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(Contents);
    Contents->installEventFilter(this);
}

bool TColumnScrollArea::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == widget() && Event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(Watched, Event);
}

void TColumnScrollArea::SetMinimumRows(int Value)
{
    FMinimumRows = std::max(0, Value);
    updateGeometry();
}

int TColumnScrollArea::Chrome() const
{
    // The bar's width is counted even while the bar is hidden, so its appearance does not squeeze
    // the contents.
    return 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
}

QSize TColumnScrollArea::sizeHint() const
{
    const QSize contents = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    return {contents.width() + Chrome(), contents.height() + 2 * frameWidth()};
}

QSize TColumnScrollArea::minimumSizeHint() const
{
    const QSize contents = widget() ? widget()->minimumSizeHint() : QSize();
    // With no frame and the default of 160, contents 400 high give 160, while contents 100 high
    // give 100.
    return {contents.width() + Chrome(), std::min(FMinimumRows, contents.height() + 2 * frameWidth())};
}

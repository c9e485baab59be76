/*
 * Two buttons pass a click on to their OnClick handler, if one is set. The speed button also
 * paints a glyph over Qt's own drawing: enabled or disabled state picks the index, and a negative
 * index, or DefaultImages off, leaves the glyph out. The setters change state and ask for a
 * repaint, so paintEvent decides everything from the fields.
 */
#include "ui/controls/ImgButtons.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TImgSpeedBtn::TImgSpeedBtn(QWidget* AOwner) : TWinControlBase<QToolButton>(AOwner)
{
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TImgSpeedBtn::ApplyEnabledIndex(int32_t Value)
{
    if (FEnabledIndex == Value)
        return;
    // A disabled index equal to the enabled one moves along with it: from -1/-1, setting 3 gives
    // 3/3. One that differs stays as it is.
    if (FDisabledIndex == FEnabledIndex)
        FDisabledIndex = Value;
    FEnabledIndex = Value;
    if (FDefaultImages)
        update();
}

void TImgSpeedBtn::SetDisabledIndex(int32_t Value)
{
    if (FDisabledIndex != Value) {
        FDisabledIndex = Value;
        update();
    }
}

void TImgSpeedBtn::ApplyDefaultImages(bool Value)
{
    if (FDefaultImages != Value) {
        FDefaultImages = Value;
        update();
    }
}

void TImgSpeedBtn::paintEvent(QPaintEvent* Event)
{
    QToolButton::paintEvent(Event);
    if (!FDefaultImages || (isEnabled() ? FEnabledIndex : FDisabledIndex) < 0)
        return;
    // The built-in glyph of the colour button: a small colour palette of four squares.
    QPainter p(this);
    const int s = qMin(width(), height()) / 2;
    const QRect r((width() - s) / 2, (height() - s) / 2, s, s);
    // The second column and row take s - h, so an odd size leaves no gap: 11 splits into 5 and 6.
    const int h = s / 2;
    const bool on = isEnabled();
    p.fillRect(QRect(r.left(), r.top(), h, h), on ? QColor(220, 40, 40) : QColor(150, 150, 150));
    p.fillRect(QRect(r.left() + h, r.top(), s - h, h), on ? QColor(40, 160, 40) : QColor(170, 170, 170));
    p.fillRect(QRect(r.left(), r.top() + h, h, s - h), on ? QColor(40, 80, 220) : QColor(130, 130, 130));
    p.fillRect(QRect(r.left() + h, r.top() + h, s - h, s - h), on ? QColor(240, 200, 20) : QColor(190, 190, 190));
    p.setPen(on ? Qt::black : Qt::gray);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

TImgButton::TImgButton(QWidget* AOwner) : TWinControlBase<QPushButton>(AOwner)
{
    setGeometry(0, 0, 125, 30);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

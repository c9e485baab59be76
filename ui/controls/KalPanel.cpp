/*
 * A panel paints its background, a one-pixel bevel and a centred caption from the palette. Each
 * setter stores a changed value and queues a repaint with update(), so several changes in a row
 * can end in one painting.
 */
#include "ui/controls/KalPanel.h"

#include <QPainter>

TCustomKalPanel::TCustomKalPanel(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner)
{
    this->setEnabled(true);
}

void TCustomKalPanel::SetBevelOuter(TPanelBevel Value)
{
    if (FBevelOuter != Value) {
        FBevelOuter = Value;
        update();
    }
}

void TCustomKalPanel::SetBevelInner(TPanelBevel Value)
{
    if (FBevelInner != Value) {
        FBevelInner = Value;
        update();
    }
}

void TCustomKalPanel::SetCaption(const QString& Value)
{
    if (FCaption != Value) {
        FCaption = Value;
        update();
    }
}

void TCustomKalPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (FBevelOuter == bvNone && FBevelInner == bvNone)
        return;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // The outer bevel decides the look; the inner one counts only when the outer is bvNone. Raised
    // puts the light colour at the top and left, and other values swap both colours.
    const bool raised = FBevelOuter == bvRaised || (FBevelOuter == bvNone && FBevelInner == bvRaised);
    p.setPen(raised ? palette().light().color() : palette().dark().color());
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(raised ? palette().dark().color() : palette().light().color());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (!FCaption.isEmpty())
        p.drawText(rect(), Qt::AlignCenter, FCaption);
}

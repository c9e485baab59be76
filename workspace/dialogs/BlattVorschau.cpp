/*
 * Draws a centred white page with a black edge, then hands the painter, already moved and scaled
 * to page units, to OnPaint.
 */
#include "workspace/dialogs/BlattVorschau.h"

#include "platform/vcl/SwitchedOff.h"

#include <QPainter>

#include <algorithm>

TBlattVorschau::TBlattVorschau(QWidget* Parent) : QWidget(Parent)
{
    setMinimumSize(120, 120);
    DimWhenSwitchedOff(this);
}

void TBlattVorschau::SetUserSize(int32_t Width, int32_t Height)
{
    FUserWidth = std::max(1, Width);
    FUserHeight = std::max(1, Height);
    update();
}

double TBlattVorschau::Scale() const
{
    // Leaves 4 pixels free on each side: a 210 × 297 page in a 218 × 305 widget gives 210 / 2100 =
    // 0.1 pixels per unit.
    const double sx = (width() - 8) / (FUserWidth * 10.0), sy = (height() - 8) / (FUserHeight * 10.0);
    return std::max(1e-4, std::min(sx, sy));
}

void TBlattVorschau::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double s = Scale();
    const double w = FUserWidth * 10.0 * s, h = FUserHeight * 10.0 * s;
    p.translate((width() - w) / 2, (height() - h) / 2);
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(QRectF(0, 0, w, h));
    // Scaled after the edge is drawn, or its pen would shrink too.
    p.scale(s, s);
    p.setRenderHint(QPainter::Antialiasing);
    if (OnPaint)
        OnPaint(p);
}

/*
 * Draws an etched line across the widget and leaves a gap in it for a caption. MeasuredText
 * shortens the caption to the room there is, TextRect places it by alignment and indent, and
 * paintEvent draws the line on both sides of that rectangle and the text inside it.
 */
#include "ui/controls/buttons/Separator.h"

#include "platform/rtl/Math.h"
#include "ui/controls/ControlPaint.h"

#include <QPainter>

TSeparator::TSeparator(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner) { resize(120, 20); }

void TSeparator::SetCaption(const QString& Value)
{
    if (FCaption != Value) {
        FCaption = Value;
        update();
    }
}

void TSeparator::SetAlignment(TAlignment Value)
{
    if (FAlignment != Value) {
        FAlignment = Value;
        update();
    }
}

void TSeparator::SetIndent(int32_t Value)
{
    if (FIndent != Value) {
        FIndent = Value;
        update();
    }
}

QRect TSeparator::MeasuredText() const
{
    const QFontMetrics fm(font());
    // Some line stays visible beside a long caption: at width 120 and indent 10 the text gets 120
    // - 24 = 96 pixels. The 4 stands for the 2 pixels TextRect adds on each side.
    int32_t room = width();
    if (FIndent > 0)
        room -= 2 * FIndent + 4;
    const QString text = fm.elidedText(FCaption, Qt::ElideRight, qMax(0, room));
    return QRect(0, 0, fm.horizontalAdvance(text), fm.height());
}

QRect TSeparator::TextRect() const
{
    QRect t = MeasuredText();
    const QRect c = rect();
    int32_t left = 0;
    switch (FAlignment) {
    case taLeftJustify: left = FIndent; break;
    case taRightJustify: left = c.width() - FIndent - t.width(); break;
    case taCenter: left = (c.width() - t.width()) / 2; break;
    }
    t.moveTo(left, (c.top() + c.top() + c.height() - t.height()) / 2 + 1);
    return t.adjusted(-2, -2, 2, 2);
}

int32_t TSeparator::LineY() const { return height() / 2 + int32_t(Round(0.1 * QFontMetrics(font()).height())); }

void TSeparator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const QRect t = TextRect();
    const int32_t y = LineY();
    // X2 is exclusive, hence X2 - 1, as drawLine paints its end pixel too; a piece without width
    // is skipped.
    auto line = [&](int X1, int X2) {
        if (X2 <= X1)
            return;
        p.setPen(QColorOf(clBtnShadow));
        p.drawLine(X1, y, X2 - 1, y);
        p.setPen(QColorOf(clBtnHighlight));
        p.drawLine(X1, y + 1, X2 - 1, y + 1);
    };
    line(0, t.left());
    line(t.right() + 1, width());
    // Takes off the 4 pixels TextRect added, so the caption is cut just as it was measured.
    const QString text = QFontMetrics(font()).elidedText(FCaption, Qt::ElideRight, qMax(0, t.width() - 4));
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(t, flags, text);
    } else {
        DrawDisabledText(p, text, t, flags);
    }
}

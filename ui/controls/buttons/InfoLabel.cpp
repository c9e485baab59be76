/*
 * Paints a one-line or wrapped text label and keeps its size and its displayed text in step with
 * its properties. Most setters go through one helper that reports a real change, and only then do
 * they repaint or resize. Painting builds the text rectangle and flags from the stored fields and
 * asks DisplayText for the text, so any shortening is worked out at paint time and the stored
 * caption stays whole. Value parses that whole caption too.
 */
#include "ui/controls/buttons/InfoLabel.h"

#include "platform/vcl/SwitchedOff.h"

#include <QPainter>

// The drive test compares the second and third characters, so "C:\x" matches. A text too short to
// have them gives a shorter piece and simply fails.
bool LooksLikePath(const QString& Text)
{
    return Text.startsWith(QLatin1String("\\\\")) || Text.mid(1, 2) == QLatin1String(":\\");
}

TInfoLabel::TInfoLabel(QWidget* AOwner) : TWinControlBase<QWidget>(AOwner)
{
    resize(100, 21);
    DimWhenSwitchedOff(this);
}

namespace {
// Returns false when the field already holds the value, so a setter called with the same value
// causes no repaint or resize.
template <class T>
bool Store(T& Field, T Value)
{
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}
} // namespace

void TInfoLabel::SetCaption(const QString& Value)
{
    if (Store(FCaption, Value)) {
        AdjustBounds();
        update();
    }
}

void TInfoLabel::SetIndent(int32_t Value)
{
    if (Store(FIndent, Value))
        update();
}

void TInfoLabel::SetAlignment(TAlignment Value)
{
    if (Store(FAlignment, Value))
        update();
}

void TInfoLabel::SetLayout(TTextLayout Value)
{
    if (Store(FLayout, Value))
        update();
}

void TInfoLabel::SetWordWrap(bool Value)
{
    if (Store(FWordWrap, Value))
        update();
}

void TInfoLabel::SetAutoSize(bool Value)
{
    if (Store(FAutoSize, Value))
        AdjustBounds();
}

void TInfoLabel::SetTransparent(bool Value)
{
    if (Store(FTransparent, Value))
        update();
}

void TInfoLabel::SetColor(TColor Value)
{
    if (Store(FColor, Value))
        update();
}

int32_t TInfoLabel::Value() const
{
    bool ok = false;
    // The whole trimmed caption must be a number: " 42 " gives 42, while "12 kg" gives 0, just as
    // an empty caption does.
    const int32_t v = FCaption.trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TInfoLabel::AdjustBounds()
{
    // An auto-sized label is as wide as its text plus both indents.
    if (!FAutoSize)
        return;
    const QFontMetrics fm(font());
    // An empty caption is measured as one space, so the label keeps some width beyond its indents.
    const QString text = FCaption.isEmpty() ? QStringLiteral(" ") : FCaption;
    resize(fm.horizontalAdvance(text) + 2 * FIndent, fm.height());
}

int32_t TInfoLabel::AutoSizeText(const QString& Value)
{
    const QFontMetrics fm(font());
    const int flags = (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::TextExpandTabs;
    // The area is very tall so that only the width makes the text wrap; qMax keeps that width
    // positive when the indents use up the label.
    const QRect area(0, 0, qMax(1, width() - 2 * FIndent), 100000);
    const int32_t textHeight = fm.boundingRect(area, flags, Value.isEmpty() ? QStringLiteral("X") : Value).height();
    const int32_t old = height();
    resize(width(), textHeight + 2);
    SetCaption(Value);
    // The height is read again after SetCaption, because with FAutoSize on AdjustBounds may have
    // resized the label once more.
    return height() - old;
}

QString TInfoLabel::DisplayText() const
{
    if (FAutoSize || FWordWrap)
        return FCaption;
    // With width 100 and indent 2 the text gets 96 pixels; a negative room is raised to 0 before
    // eliding.
    const int32_t room = width() - 2 * FIndent;
    const bool path = LooksLikePath(FCaption) && FCaption.contains(u'\\');
    return QFontMetrics(font()).elidedText(FCaption, path ? Qt::ElideMiddle : Qt::ElideRight, qMax(0, room));
}

void TInfoLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    if (!FTransparent) {
        p.fillRect(r, QColorOf(FColor));
        p.setPen(QColorOf(clBtnShadow));
        // A one-pixel outline reaches one pixel past the rectangle's size, so the rectangle is
        // shrunk to keep the right and bottom edges visible.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    int flags = Qt::TextExpandTabs | (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    flags |= FAlignment == taLeftJustify ? Qt::AlignLeft
        : FAlignment == taRightJustify   ? Qt::AlignRight
                                         : Qt::AlignHCenter;
    flags |= FLayout == tlTop ? Qt::AlignTop : FLayout == tlBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    r.adjust(FIndent, 0, -FIndent, 0);
    p.setFont(font());
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, flags, DisplayText());
    } else {
        DrawDisabledText(p, DisplayText(), r, flags);
    }
}

/*
 * Fits a word-wrapped label into a scroll area by measuring the text itself, since the content
 * widget is not made to follow the view. A new text, a changed border and a resize of the viewport
 * all lead to AdjustLabel, which sizes the label and the widget around it; the scroll bar then
 * follows from that widget's height.
 */
#include "text/controls/TextBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

TTextBox::TTextBox(QWidget* AOwner) : TWinControlBase<QScrollArea>(AOwner)
{
    FInhalt = new QWidget;
    FText = new QLabel(FInhalt);
    FText->setTextFormat(Qt::PlainText);
    FText->setWordWrap(true);
    FText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area takes ownership of FInhalt, and FText is its child, so neither is deleted by
    // hand.
    setWidget(FInhalt);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    setBackgroundRole(QPalette::Base);
    FInhalt->setAutoFillBackground(false);
    viewport()->installEventFilter(this);
    resize(185, 41);
    AdjustLabel();
}

QString TTextBox::Text() const { return FText->text().isEmpty() ? FCaption : FText->text(); }

void TTextBox::SetText(const QString& Value)
{
    // Compares with the label and not with Text(), which may return the caption instead.
    if (Value == FText->text())
        return;
    FText->setText(Value);
    AdjustLabel();
}

TAlignment TTextBox::Alignment() const
{
    const Qt::Alignment a = FText->alignment();
    return a & Qt::AlignRight ? taRightJustify : a & Qt::AlignHCenter ? taCenter : taLeftJustify;
}

void TTextBox::SetAlignment(TAlignment Value)
{
    const Qt::Alignment h = Value == taRightJustify ? Qt::AlignRight : Value == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    FText->setAlignment(h | Qt::AlignTop);
}

void TTextBox::SetBorder(bool Value)
{
    if (Value == FBorder)
        return;
    FBorder = Value;
    setFrameStyle(Value ? int(QFrame::StyledPanel) | int(QFrame::Sunken) : int(QFrame::NoFrame));
    AdjustLabel();
}

bool TTextBox::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == viewport() && Event->type() == QEvent::Resize)
        AdjustLabel();
    return TWinControlBase<QScrollArea>::eventFilter(Watched, Event);
}

void TTextBox::AdjustLabel()
{
    // Resizing FInhalt can show or hide the scroll bar, which resizes the viewport and comes back
    // here through eventFilter; the flag stops that nested call.
    if (FResizing)
        return;
    FResizing = true;
    // A scroll bar that comes or goes narrows or widens the view: once more for the new width.
    for (int32_t runde = 0; runde < 2; ++runde) {
        const int32_t sicht = viewport()->width();
        const int32_t breite = std::max(1, sicht - 4);
        const QRect r = QFontMetrics(FText->font())
                            .boundingRect(QRect(0, 0, breite, 1 << 20), int(Qt::TextWordWrap | Qt::TextExpandTabs),
                                          FText->text());
        const int32_t hoehe = r.height() + 2;
        FText->setGeometry(2, 2, breite, hoehe);
        // With a view 185 wide and a text 30 high the label gets 181 by 32 and the widget 185 by
        // 36, which needs no scroll bar in a view 41 high.
        FInhalt->resize(sicht, hoehe + 4);
        if (viewport()->width() == sicht)
            break;
    }
    FResizing = false;
}

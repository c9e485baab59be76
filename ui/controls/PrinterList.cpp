/*
 * Printer names of any length are shown in a combo box and a label without widening the dialog.
 * Both limit the width they ask for, shorten the visible text through ShortPrinterName and carry
 * the whole name in the tool tip. The label keeps the whole name apart from its text, because each
 * resize shortens it afresh.
 */
#include "ui/controls/PrinterList.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
// Characters a printer list shows at least: a name of usual length whole.
constexpr int ShownCharacters = 28;
} // namespace

TPrinterComboBox::TPrinterComboBox(QWidget* AOwner) : TDataComboBox(AOwner)
{
    // The width follows the minimum contents length, not the longest entry, so one long queue name
    // cannot stretch the dialog.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(ShownCharacters);
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { setToolTip(currentText()); });
}

void TPrinterComboBox::DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State)
{
    const QPalette& pal = palette();
    const bool selected = State.testFlag(odSelected);
    const QRect r = Rect.ToQRect();
    Canvas->save();
    Canvas->fillRect(r, selected ? pal.highlight() : pal.base());
    Canvas->setPen(!isEnabled() ? pal.color(QPalette::Disabled, QPalette::Text)
                   : selected   ? pal.highlightedText().color()
                                : pal.text().color());
    // An index below 0 stands for no entry; only the background is painted then.
    if (Index >= 0) {
        const QRect text = r.adjusted(2, 0, -2, 0);
        Canvas->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         ShortPrinterName(itemText(Index), Canvas->fontMetrics(), text.width()));
    }
    Canvas->restore();
}

void TPrinterComboBox::SetPrinters(const QStringList& Names)
{
    clear();
    for (const QString& name : Names) {
        const int index = AddData(name, 0);
        setItemData(index, name, Qt::ToolTipRole);
    }
    setToolTip(currentText());
}

TPrinterNameLabel::TPrinterNameLabel(QWidget* Parent) : QLabel(Parent)
{
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    // Without this, QLabel could take a name that looks like markup for rich text.
    setTextFormat(Qt::PlainText);
}

void TPrinterNameLabel::SetPrinterName(const QString& Name)
{
    FName = Name;
    setToolTip(Name);
    setAccessibleName(Name);
    ShowShortened();
    updateGeometry();
}

QSize TPrinterNameLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    // Measured from FName, not the shortened text; otherwise a label once made narrow would keep
    // asking for little room. With an average character of 7 pixels the cap is 7 * 28 * 2 = 392,
    // plus margins.
    return {std::min(fm.horizontalAdvance(FName), fm.averageCharWidth() * ShownCharacters * 2) + m.left() + m.right(),
            QLabel::sizeHint().height()};
}

QSize TPrinterNameLabel::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    return {std::min(fm.horizontalAdvance(FName), fm.averageCharWidth() * ShownCharacters) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

void TPrinterNameLabel::resizeEvent(QResizeEvent* Event)
{
    QLabel::resizeEvent(Event);
    ShowShortened();
}

void TPrinterNameLabel::ShowShortened()
{
    const QString shown = ShortPrinterName(FName, fontMetrics(), contentsRect().width());
    // setText can trigger a new layout, so an unchanged text is not set again during a resize.
    if (shown != text())
        setText(shown);
}

QString ShortPrinterName(const QString& Name, const QFontMetrics& Metrics, int Width)
{
    // At least four average characters are allowed for, even when the label has no width yet.
    return Metrics.elidedText(Name, Qt::ElideMiddle, std::max(Width, Metrics.averageCharWidth() * 4));
}

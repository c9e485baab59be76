// How the dialogs show printers: a printer's name may be as long as the print service allows (a queue's
// instance of 200 characters), and no dialog grows past the screen for it. A list of printers takes the
// width its dialog gives it and shows a long name shortened in its middle (where a queue's instance
// follows its queue, both ends tell), whole in its tip; so does the line that names the printer.
#pragma once

#include "ui/controls/DataComboBox.h"

#include <QLabel>
#include <QStringList>

class QFontMetrics;

class TPrinterComboBox : public TDataComboBox {
public:
    explicit TPrinterComboBox(QWidget* AOwner = nullptr);
    // Clears the list and adds Names in order (datum 0), each with its whole name as its entry's tip.
    void SetPrinters(const QStringList& Names);
    // An entry too long for its place shortened in its middle.
    void DrawItem(QPainter* Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State) override;
};

// A printer's name in a line of text: as wide as its place, shortened in the middle, whole in its tip.
class TPrinterNameLabel : public QLabel {
public:
    explicit TPrinterNameLabel(QWidget* Parent = nullptr);
    void SetPrinterName(const QString& Name);
    QString PrinterName() const { return FName; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ShowShortened();
    QString FName;
};

// A printer's name for a menu entry: shortened in the middle to at most Width pixels of Metrics.
QString ShortPrinterName(const QString& Name, const QFontMetrics& Metrics, int Width);

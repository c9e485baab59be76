// A white box that shows a read-only text word-wrapped in a label that grows with the text; the box
// scrolls vertically when the text is taller than the box, never horizontally.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/VclTypes.h"

#include <QScrollArea>

class QLabel;

class TTextBox : public TWinControlBase<QScrollArea> {
public:
    explicit TTextBox(QWidget* AOwner = nullptr);

    // The label's text, or the box's own caption while the label is empty.
    QString Text() const;
    void SetText(const QString& Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    // A single line round the box, or none.
    bool Border() const { return FBorder; }
    void SetBorder(bool Value);
    QLabel* TextLabel() const { return FText; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The label fills the visible width less 2 pixels on each side and is as tall as its text plus 2.
    void AdjustLabel();

    QWidget* FInhalt;
    QLabel* FText;
    QString FCaption;
    bool FBorder = false;
    bool FResizing = false;
};

// A horizontal etched line with a caption set into it ("Updateintervall:").
#pragma once

#include "foundation/settings/Basics.h"
#include "platform/vcl/Controls.h"

#include <QWidget>

class TSeparator : public TWinControlBase<QWidget> {
public:
    explicit TSeparator(QWidget* AOwner = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    int32_t Indent() const { return FIndent; }
    void SetIndent(int32_t Value);
    // The gap in the line where the caption goes (2 pixels wider than the text on each side).
    QRect TextRect() const;
    // The row of the line's dark half.
    int32_t LineY() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QRect MeasuredText() const;
    QString FCaption;
    TAlignment FAlignment = taCenter;
    int32_t FIndent = 10;
};

// A label that keeps a format pattern ("%s", "%d", "%.1f" …) and shows it filled with values given at
// run time. An "&" is shown as it is, and the text stands vertically centred.
#pragma once

#include "platform/vcl/Controls.h"

#include <QLabel>
#include <QVariant>

class TFormatLabel : public TWinControlBase<QLabel> {
public:
    explicit TFormatLabel(QWidget* AOwner = nullptr);

    QString Format() const { return FFormat; }
    // A new pattern is shown unfilled at once; the same pattern again changes nothing.
    void SetFormat(const QString& Value);
    // The pattern filled with Args. A value that does not fit its placeholder, or too few values, show
    // the conversion message instead; nothing is thrown.
    void Values(const QVariantList& Args);
    QString Caption() const { return text(); }

private:
    QString FFormat;
};

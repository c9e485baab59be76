/*
 * Keeps the pattern in FFormat apart from the text on show, so each call of Values fills the
 * pattern afresh and not the result of the call before.
 */
#include "text/controls/FormatLabel.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

TFormatLabel::TFormatLabel(QWidget* AOwner) : TWinControlBase<QLabel>(AOwner)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TFormatLabel::SetFormat(const QString& Value)
{
    // Values already filled in stay on show.
    if (Value == FFormat)
        return;
    FFormat = Value;
    setText(FFormat);
    repaint();
}

void TFormatLabel::Values(const QVariantList& Args)
{
    try {
        setText(::Format(FFormat, Args));
    } catch (const EConvertError& E) {
        setText(E.Message());
    } catch (...) {
        setText(QStringLiteral("?FEH?"));
    }
}

// The configured message dialog: a title and text lines set up front, shown modally with its
// placeholders filled by ExecuteParams. (Only what the program globals need so far.)
#pragma once

#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

class QWidget;

class TExtDialog : public TObject {
public:
    explicit TExtDialog(QWidget* Owner = nullptr) : FOwner(Owner) {}

    QString Title;
    QStringList Info; // the message lines; their joined text is the format pattern

    // The text ExecuteParams shows; raises EConvertError when the placeholders do not fit Args.
    QString FormatInfo(const QVariantList& Args) const;
    // Shows the dialog modally with the filled text and returns the modal result (mrOk 1).
    int32_t ExecuteParams(const QVariantList& Args);

private:
    QWidget* FOwner;
};

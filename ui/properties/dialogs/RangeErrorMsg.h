// The range message of the workspace dialogs: "Fehlerhafter Wert!" with the input's bounds, shown
// when a typed value lies outside an input's range.
#pragma once

#include "ui/controls/edits/NumInput.h"

#include <QString>

#include <memory>

class QWidget;
class TExtDialog;

// FirstLine is the message's first line, "Der eingegebene Wert muss" throughout the program.
std::unique_ptr<TExtDialog> MakeRangeErrorMsg(QWidget* Owner, const QString& FirstLine);
// A handler for OnRangeError that shows Msg with the input's minimum and maximum.
TInputRangeError RangeErrorHandler(TExtDialog* Msg);

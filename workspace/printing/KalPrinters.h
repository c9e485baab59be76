// The printer of the program for the workspace: the shared printer (platform/printing) and the
// printer-setup dialog that exchanges the chosen printer and its settings with it.
#pragma once

#include "platform/printing/Printer.h"

#include <functional>

class QPrintDialog;
class QWidget;

// The platform's printer-setup dialog over a copy of the shared printer's settings; a confirmed dialog
// makes its printer and settings the shared printer's.
class TKalPrinterSetup : public TObject {
public:
    // True when the user confirmed the dialog.
    bool Execute(QWidget* Parent = nullptr);
    // Shows the dialog and returns its result; tests put a function here that answers it.
    std::function<int(QPrintDialog& Dialog)> RunDialog;
};

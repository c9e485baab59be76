// What the small editors of a decorative frame's strips and symbols share: the row of
// "&Übernehmen" (modal result 6), "&Verwerfen" (modal result 7) and "&Hilfe", the check of their
// inputs before taking over, and the colour boxes that ask the colour dialog with opacity.
#pragma once

#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>

#include <cstdint>
#include <initializer_list>

class QBoxLayout;
class QDialog;
class TCustomInput;

// Adds the three buttons at the bottom right of Box; "&Hilfe" opens the help of HelpContext.
void AddTakeOverButtons(QDialog* Dialog, QBoxLayout* Box, int32_t HelpContext, TImgButton*& Uebernehmen,
                        TImgButton*& Verwerfen, TImgButton*& Hilfe);

// True when every input holds a value within its range; else the first that does not shows its range
// message, takes the focus and the answer is false.
bool InputsInRange(std::initializer_list<TCustomInput*> Inputs);

// The button handler of a colour box that runs the colour dialog with opacity.
TKCBBtnClick ColorWithOpacityClick();

// One modal run of a dialog made for it over the active window: Begin shows Object, Finish writes it
// back for "Übernehmen" and says whether it did. Nothing happens without an object.
template <class TDlg, class TObj>
bool RunTakeOverDialog(TObj* Object)
{
    if (!Object)
        return false;
    TDlg dlg(QApplication::activeWindow());
    dlg.Begin(Object);
    return dlg.Finish(dlg.exec(), Object);
}

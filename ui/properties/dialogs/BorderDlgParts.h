// What the small editors of a decorative frame's strips and symbols share: the row of
// "&Übernehmen" (modal result 6), "&Verwerfen" (modal result 7) and "&Hilfe", and the light or dark
// background a colour is previewed on.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <cstdint>

class QBoxLayout;
class QDialog;
class TImgButton;

// Adds the three buttons at the bottom right of Box; "&Hilfe" opens the help of HelpContext.
void AddTakeOverButtons(QDialog* Dialog, QBoxLayout* Box, int32_t HelpContext, TImgButton*& Uebernehmen,
                        TImgButton*& Verwerfen, TImgButton*& Hilfe);

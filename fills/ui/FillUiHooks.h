// What the fill frames and the fill dialog ask the user outside their own window: a colour with its
// opacity, a file. Each is a replaceable function with the program's own dialog as default, so a test
// can answer in place of the user.
#pragma once

#include "platform/vcl/Colors.h"

#include <QString>

class TObject;

#include <cstdint>
#include <functional>

// Opens the colour dialog on Color (Windows RGB) and Alpha; true and both set when the user took one.
std::function<bool(TColor& Color, uint8_t& Alpha)>& FillAskColor();
// The drop button of a colour box: the colour dialog on the box's colour; Changed when the user took one.
void AskBoxColor(TObject* Sender, uint32_t& Color, uint8_t& Alpha, bool& Changed);
// The picture file for a new structure, or an empty text when the user cancelled.
std::function<QString(const QString& StartFolder, const QString& Title)>& FillAskPictureFile();

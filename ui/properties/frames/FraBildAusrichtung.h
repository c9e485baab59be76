// The frame "Bildausrichtung" of a picture field: where the picture sits inside the field's area
// when it does not fill it, horizontally and vertically, and whether the main window's position and
// alignment commands work on the picture drawn or on the area around it.
#pragma once

#include "platform/vcl/Controls.h"

#include <array>

class TFeldBild;
class TMultilineCheckBox;
class TMyRadioButton;

class TFraBildAusrichtung : public TCustomControlBase {
public:
    explicit TFraBildAusrichtung(QWidget* Owner = nullptr);

    // Binds a picture field and shows its alignment; reports nothing.
    void SetInfos(TFeldBild* Feld);
    TFeldBild* Feld() const { return FFeld; }

    // Near edge, centre, far edge.
    std::array<TMyRadioButton*, 3> RBHorz{}, RBVert{};
    TMultilineCheckBox* CBAlignPic;

    TNotifyEvent OnChanged;

private:
    void Report();

    TFeldBild* FFeld = nullptr;
    bool FChanging = false;
};

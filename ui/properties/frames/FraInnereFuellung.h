// The inside of a decorative frame: its fill, whether only the area inside the frame lines is
// filled, and a picture inside the frame with its placement. Edits go straight into the field and
// are reported through OnChanged.
#pragma once

#include "platform/vcl/Controls.h"

#include <functional>

class TDataComboBox;
class TFeldRahmen;
class TFraFuellung3;
class TImageInfos;
class TImgButton;
class TKalPanel;
class TMyCheckBox;

class TFraInnereFuellung : public TCustomControlBase {
public:
    explicit TFraInnereFuellung(QWidget* Owner = nullptr);

    void SetInfos(TFeldRahmen* Feld);
    TFeldRahmen* Feld() const { return FFeld; }
    // The inner-area box for the current border kind: fixed on for picture-frame borders.
    void SetCBFuellInnen();
    // The picture options: fitting the frame to the picture needs a shown picture and no symbol border.
    void PnBildChange();
    void BtnBildClick();

    // Runs the picture dialog on the frame's picture; replaceable for tests.
    static std::function<bool(TImageInfos* Infos)>& BildDialog();

    TMyCheckBox* CBFuellInnen;
    TFraFuellung3* FraFuellung;
    TMyCheckBox* CBBildZeigen;
    TKalPanel* PnBild;
    TImgButton* BtnBild;
    TMyCheckBox* CBRahmenAnBild;
    TKalPanel* PnBildAusr;
    TDataComboBox* CBBildHAusr;
    TDataComboBox* CBBildVAusr;

    TNotifyEvent OnChanged;

private:
    void DoChanged();

    TFeldRahmen* FFeld = nullptr;
    bool FUpdating = false;
};

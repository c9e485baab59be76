// The fill kind frame " Füllung: ": one radio button per kind (none, picture, gradient, texture,
// hatch) with its editor beside it. It edits, in place, one working fill of every kind that its host
// owns and keeps the chosen kind in FillType; every user change is written at once and reported
// through OnChange.
#pragma once

#include "fills/FillBasic.h"
#include "platform/vcl/Controls.h"

class TFillBlending;
class TFillHatch;
class TFillImage;
class TFillTexture;
class TGPHatchStyleBox;
class TGPMusterBox;
class TColorBlend;
class TImageInfos;
class TImgButton;
class TKalColorBox;
class TKalGroupBox;
class TKalPanel;
class TLayoutBereich;
class TMyRadioButton;

class TFraFuellung : public TCustomControlBase {
public:
    explicit TFraFuellung(QWidget* AOwner = nullptr);

    // Binds the four working fills (not owned) and shows the one of FillType; BildErlaubt offers
    // the picture kind.
    void SetFillInfos(TFillType FillType, TFillImage* FillImage, TFillBlending* FillBlending, TFillTexture* FillTexture,
                      TFillHatch* FillHatch, bool BildErlaubt);
    void SetEnabled(bool Enabled);
    TFillType FillType() const { return FFillType; }
    bool Changing() const { return FChanging; }
    void SetBereich(TLayoutBereich* Bereich) { FBereich = Bereich; }
    TLayoutBereich* Bereich() const { return FBereich; }

    TNotifyEvent OnChange;

    TKalGroupBox* GBFuellung;
    TMyRadioButton *RBKeine, *RBBild, *RBFarbe, *RBMuster, *RBSchraffur;
    TImgButton* BtnBild;
    TColorBlend* CBFarbe;
    TGPMusterBox* MBMuster;
    TKalPanel* PnSchraffur;
    TKalColorBox *CBVGFarbe, *CBHGFarbe;
    TGPHatchStyleBox* CBSchraffur;

    void BtnBildClick();

private:
    void KindClick(TFillType Kind);
    void ApplyEnabling(bool Enabled);
    void DoChange();

    bool FChanging = false;
    TFillType FFillType = ftNone;
    TFillImage* FFillImage = nullptr;
    TFillBlending* FFillBlending = nullptr;
    TFillTexture* FFillTexture = nullptr;
    TFillHatch* FFillHatch = nullptr;
    TLayoutBereich* FBereich = nullptr;
    TImageInfos* FBild = nullptr;
};

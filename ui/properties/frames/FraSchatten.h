// The frame "Objektschatten": the kind of effect round a field's outline (none, drop shadow, glow,
// band fading to transparent), its width in millimetres, and the direction and colours of each kind.
// It edits the field's shadow settings in place and reports every change through OnChange.
#pragma once

#include "platform/vcl/Controls.h"

#include <array>
#include <cstdint>
#include <functional>

class QBoxLayout;
class QLabel;
class TDataComboBox;
class TFeldSchatten;
class TFloatInput;
class TImgSpeedBtn;
class TKalColorBox;
class TKalGroupBox;
class TMyCheckBox;

// The four exclusive buttons of a shadow's direction (bottom-right, bottom-left, top-left, top-right, in
// the order of TGPShadowDirection), added to Layout; a click calls OnClick with the direction.
std::array<TImgSpeedBtn*, 4> ShadowDirectionButtons(QWidget* Parent, QBoxLayout* Layout,
                                                    const std::function<void(int32_t Richtung)>& OnClick);

class TFraSchatten : public TCustomControlBase {
public:
    explicit TFraSchatten(QWidget* Owner = nullptr);
    ~TFraSchatten() override;

    // Binds the settings (edited in place) and shows them.
    void SetInfos(TFeldSchatten* Info);
    TFeldSchatten* Info() const { return FInfo; }

    QLabel* LbArt;
    TDataComboBox* CBSchattenArt;
    TKalGroupBox* GBSchattenArt;
    TFloatInput* FIBreite;
    TKalGroupBox* GBSchatten;
    // In direction order: bottom-right, bottom-left, top-left, top-right.
    std::array<TImgSpeedBtn*, 4> BtnRichtung{};
    TImgSpeedBtn *BtnSchattenUR, *BtnSchattenUL, *BtnSchattenOL, *BtnSchattenOR;
    TKalColorBox* CBSchattenFarbe;
    TMyCheckBox* CBHarterSchatten;
    TKalGroupBox* GBGluehen;
    TKalColorBox* CBGluehFarbe;
    TKalGroupBox* GBVerlauf;
    TKalColorBox* CBVerlaufFarbe;

    TNotifyEvent OnChange;

private:
    void EnableGroups();
    void Report();

    TFeldSchatten* FInfo = nullptr;
    bool FChanging = false;
};

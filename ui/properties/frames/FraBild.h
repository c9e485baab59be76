// The frame "Eigenschaften des Bildes" of a picture field: the button to the picture source and effects
// dialog, and the vignette (the picture fading towards its edges into white, black, a colour or the
// background along one of 29 gradient forms over a chosen width) with the picture's transparency and
// opacity. It edits the field's picture settings in place; numbers being typed are reported once, half a
// second after the last keystroke, and at once when the input is left.
#pragma once

#include "foundation/styles/BlendInfo.h"
#include "platform/vcl/Controls.h"

#include <array>
#include <functional>
#include <memory>

class QLabel;
class TBildInfos;
class TDataComboBox;
class TExtDialog;
class TImgButton;
class TIntInput;
class TKalColorBox;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyRadioButton;
class TTimer;

// The vignette forms in the order the frame offers them: every gradient kind but the two single colours.
extern const std::array<TBlendFillType, 29> VignettenFormen;

class TFraBild : public TCustomControlBase {
public:
    explicit TFraBild(QWidget* Owner = nullptr);
    ~TFraBild() override;

    // Binds the settings (edited in place, not owned) and shows them; reports nothing.
    void SetInfos(TBildInfos* BildInfos);
    TBildInfos* BildInfos() const { return FBildInfos; }

    TImgButton* BtnBild;
    TMyCheckBox* CBVignette;
    TKalPanel* PnVignette;
    TIntInput* IITransparenz;
    TIntInput* IIDeckung;
    TMyRadioButton *RBWeiss, *RBSchwarz, *RBFarbe, *RBHintergrund;
    TKalColorBox* CBFarbe;
    TDataComboBox* CBVerlauf;
    TKalGroupBox* GBVerlauf;
    TMyRadioButton* RBVerlGleich;
    TKalPanel* PnVerlGleich;
    TIntInput* IIVerlGleich;
    TMyRadioButton* RBVerlAnders;
    TKalPanel* PnVerlAnders;
    TIntInput *IIVerlHorz, *IIVerlVert;
    TTimer* Timer1;
    std::unique_ptr<TExtDialog> MsgRangeError;

    TNotifyEvent OnChanged;
    TNotifyEvent OnTextChanged;

    // Runs the picture source and effects dialog on the settings; a hook so that tests need no modal run.
    static std::function<bool(TBildInfos* BildInfos)>& ChooseSourceHook();
    void BtnBildClick();

private:
    // Reports a change; Invalidate first drops the picture's cached output.
    void DoChanged(bool Invalidate);
    void UpdateEnabled();
    void StoreValue(TIntInput* Input);

    TBildInfos* FBildInfos = nullptr;
    bool FUpdating = false;
};

// The text effects frame: the effect of a text (shadow, relief, engraving, extrusion, glow), its
// outline, the fill of its characters, its background and, on the last page, the dancing characters.
// It edits a TSchriftInfo in place: every action writes the model at once and reports it through
// OnChange; the host keeps the before-image and records the undo step. The frame keeps no copy.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/Controls.h"
#include "ui/properties/frames/FraTanzendeZeichen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class QLabel;
class QStackedWidget;
class TDataComboBox;
class TEffektFarbListe;
class TExtDialog;
class TFillInfo;
class TFloatInput;
class TImgButton;
class TImgSpeedBtn;
class TIntInput;
class TKalColorBox;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyPageControl;
class TMyRadioButton;
class TMyTabSheet;
class TSchriftInfo;

class TFraSchriftEffekte : public TCustomControlBase {
public:
    explicit TFraSchriftEffekte(QWidget* Owner = nullptr);
    ~TFraSchriftEffekte() override;

    // Binds the settings (edited in place) and shows them on every page.
    void SetInfos(TSchriftInfo* Info);
    TSchriftInfo* Info() const { return FInfo; }
    // Enables or disables the frame with its pages when the state differs.
    void ChangeEnabled(bool Value);
    bool Changing() const { return FChanging; }
    // The number of characters the colour and dancing lists are meant for (4 without a handler).
    int32_t CharCount();

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeInput;
    TOnGetCharCount OnGetCharCount;

    // The colour dialog with opacity (Color is a TColor); true on OK. Tests put their own answer here.
    std::function<bool(uint32_t& Color, uint8_t& Alpha)> AskColor;
    // The fill dialog for the text fill (the program's fill dialog); true on OK. Tests put their own
    // answer here; the fill button stays disabled while it is unset.
    static std::function<bool(TFillInfo* Fill)>& FuellungDialog();

    TMyPageControl* PCSchriftEffekte;
    TMyTabSheet *TSEffekte, *TSUmriss, *TSFuellung, *TSHintergrund, *TSTanzende;

    // "Effekte"
    TMyRadioButton *RBOhneEffekt, *RBSchatten, *RBRelief, *RBGravur, *RBExtruiert, *RBGluehen;
    TKalPanel *PnSchatten, *PnRelief, *PnExtruiert, *PnGluehen;
    TFloatInput *FISchatten, *FIRelief, *FIExtruiert, *FIGluehen;
    TKalColorBox *CBSchatten, *CBReliefHell, *CBReliefDunkel, *CBExtruiert, *CBGluehen;
    TKalGroupBox* GBEffekte;
    // In direction order: bottom-right, bottom-left, top-left, top-right.
    std::array<TImgSpeedBtn*, 4> BtnRichtung{};
    TMyCheckBox* CBHarterRand;

    // "Umrisslinien"
    TMyRadioButton *RBOhneUmriss, *RBEinfLinie, *RBDoppelLinie, *RBGluehLinie, *RBMehrfLinie;
    TKalPanel *PnLinie1, *PnLinie2, *PnGluehLinie, *PnMehrfLinie;
    TFloatInput *FIBreiteUL1, *FIBreiteUL2, *FIBreiteGL1, *FIBreiteGL2;
    TKalColorBox *CBFarbeUl1, *CBFarbeUL2, *CBFarbeGL1, *CBFarbeGL2;
    TMyCheckBox* CBAbgerundet;
    TEffektFarbListe* MULColors;

    // "Füllung"
    TMyRadioButton *RBMaske, *RBHintergrund, *RBOhneFuellung, *RBSchriftfarbe, *RBFuellung, *RBMehrfarbig;
    TKalPanel *PnTextFuelllung, *PnMehrfFuellung;
    QWidget* PBPreview;
    TImgButton* BtnFuellung;
    TDataComboBox* CBRotFuellung;
    TEffektFarbListe* MFFColors;

    // "Texthintergrund"
    TMyRadioButton *RBHGOhne, *RBHGGluehen, *RBHGOversized, *RBHGPolygon;
    TKalPanel *PnHGGluehen, *PnHGOversized, *PnHGPolygon;
    TIntInput *FIHGGluehen, *FIHGOversized, *FIHGPolySizeX, *FIHGPolySizeY, *FIHGPolyVerlauf;
    TIntInput *FIHGRoundSize, *FIHGLevelSize, *FIHGHexaSize, *FIHGBulgeSize;
    TKalColorBox *CBHGGluehen, *CBHGOversized, *CBHGPolygon;
    TDataComboBox* CBHGPolygonForm;
    TMyCheckBox* CBHGPolyKomplett;
    QStackedWidget* PCFormSize;
    QWidget *TSNoSize, *TSRoundSize, *TSLevelSize, *TSHexaSize, *TSBulgeSize;

    // "Tanzende Zeichen"
    TFraTanzendeZeichen* FraTanzendeZeichen;

    // The fill button's action (also reachable from tests).
    void BtnFuellungClick();

private:
    friend class TEffektFarbListe;
    void Changed();
    void ChangedInput();
    void ApplyEffektEnabling();
    void ApplyUmrissEnabling();
    void ApplyFuellungEnabling();
    void ApplyHintergrundEnabling();
    void ShowFormSize();
    template <class E>
    void WireChoices(std::initializer_list<TMyRadioButton*> Buttons, void (TSchriftInfo::*Setter)(E),
                     void (TFraSchriftEffekte::*Enabling)());
    void WireColor(TKalColorBox* Box, void (TSchriftInfo::*Setter)(ARGB));
    void WireWidth(TFloatInput* Input, void (TSchriftInfo::*Setter)(float));
    void WirePercent(TIntInput* Input, void (TSchriftInfo::*Setter)(float));

    TSchriftInfo* FInfo = nullptr;
    bool FChanging = false;
    std::unique_ptr<TExtDialog> FMsgRangeError;
};

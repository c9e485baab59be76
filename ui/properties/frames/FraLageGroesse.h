// The frame "Lage + Größe": where a field sits in its label region and how large it is — the parent
// region, the horizontal and vertical anchor with X and Y, width and height (fixed or automatic),
// the distance of the text to the edge, the rotation and the fixed flag. It shows millimetres and
// degrees where the field holds tenths of a millimetre.
//
// The frame writes only the region and the fixed flag into the field itself; every other change is
// reported, and the host pulls the values with GetInfos, GetLage or GetGroesse.
#pragma once

#include "document/fields/FeldBasis.h"
#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/Controls.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDataComboBox;
class TExtDialog;
class TFloatInput;
class TImgButton;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyRadioButton;
class QLabel;

using TFrameValueChanged = std::function<void(TObject* Sender, float Value)>;

// The anchor arithmetic (tenths of a millimetre): Pos is the value shown for anchor Rel, Size the
// field's extent on that axis, Outer the region's extent and Inner the inner rectangle's; the result
// is the absolute left (top) edge, and back. Rel counts as the horizontal anchors do; the vertical
// ones have the same numbers (top 1, middle 2, bottom 3).
float LageToAbs(float Pos, float Size, int32_t Rel, float OuterStart, float InnerStart, float InnerEnd);
float AbsToLage(float Abs, float Size, int32_t Rel, float OuterStart, float InnerStart, float InnerEnd);

class TFraLageGroesse : public TCustomControlBase {
public:
    explicit TFraLageGroesse(QWidget* Owner = nullptr);
    ~TFraLageGroesse() override;

    // Binds a field. AbstandText labels the distance row (default "Abstand des Textes zum Rand:");
    // OnlyAbsolute disables the four size choices.
    void SetFeld(TFeldBasis* Feld, const QString& AbstandText, bool OnlyAbsolute);
    // Binds a field and shows or hides the distance row.
    void SetFeld(TFeldBasis* Feld, bool ShowAbstand);
    void Update();
    void GetInfos(TFeldBasis* Feld) const;
    void GetLage(TFeldBasis* Feld) const;
    void GetGroesse(TFeldBasis* Feld) const;
    // The height row disabled is the host's sign that the field keeps equal sides.
    void SetHoeheEnabled(bool Value);

    TKalGroupBox *GBLage, *GBGroesse;
    TDataComboBox* CBBereich;
    TDataComboBox* CBRelHPos;
    TFloatInput* FIPosX;
    TDataComboBox* CBRelVPos;
    TFloatInput* FIPosY;
    TKalPanel* PnDrehung;
    TFloatInput* FIDrehung;
    TImgButton *BtnGrad000, *BtnGrad045, *BtnGrad090, *BtnGrad180, *BtnGrad270, *BtnGrad315;
    TKalPanel* PnBreite;
    TMyRadioButton *RBAutoBreite, *RBFesteBreite;
    TKalPanel* PnWidth;
    TFloatInput* FIWidth;
    TKalPanel* PnHoehe;
    TMyRadioButton *RBAutoHoehe, *RBFesteHoehe;
    TKalPanel* PnHeight;
    TFloatInput* FIHeight;
    TKalPanel* PnAbstand;
    QLabel* LbAbstand;
    TFloatInput* FIAbstand;
    TMyCheckBox* CBFixiert;
    std::unique_ptr<TExtDialog> MsgRangeError;

    TNotifyEvent OnChangeInput;
    TNotifyEvent OnBereichChanged;
    TNotifyEvent OnGroesseChanged;
    TNotifyEvent OnLageChanged;
    TFrameValueChanged OnAbstandChanged;
    TFrameValueChanged OnDrehungChanged;

private:
    // Lines the inputs of the width, height and distance rows up below each other.
    void AlignSizeRows();
    std::vector<QLabel*> FRowCaptions;
    void SetXRange();
    void SetYRange();
    void CalcAutoSize();
    void ShowAutoSize();
    void AnchorChanged(bool Horizontal);
    void AutoClick(bool Horizontal);
    void FestClick(bool Horizontal);
    void PosChanged(bool Horizontal);
    void BereichChanged();
    void Raise(const TNotifyEvent& Event, TObject* Sender = nullptr);

    TFeldBasis* FFeld = nullptr;
    TGPRectF FBRect{};
    TGPRectF FIRect{};
    TRelXPos FOldRelXPos = rxpAbsolut;
    TRelYpos FOldRelYPos = rypAbsolut;
    float FAutoWidth = 0;
    float FAutoHeight = 0;
    bool FUpdating = false;
};

// The passe-partout frames: TFraPPFormInfo edits one outline of a mat (the form from the picker grid
// and the settings of that form: roundings, bulges, alter values, polygon or cross), TFraPPInnerSize a
// size rule (the opening within the outer form, or the picture within the opening), TFraPPRahmenInfos
// the edge (its fill, both lines and the opening's size), TFraPPFuellung the opening (its fill and the
// picture with its size, aspect rule and placement). TFraPPAussen and TFraPPInnen are the outer and
// the inner form frame of the panel, which needs one instance of each.
//
// Every frame writes into the objects it was bound to at once and reports every change; binding
// reports nothing. Undo and applying are the host's business.
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/controls/edits/NumInput.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class TBitmapGrid;
class TDataComboBox;
class TExtDialog;
class TFeldPassepartout;
class TFraBuchtung;
class TFraFuellung3;
class TFraPolygonInfos;
class TFraRundungen;
class TFraShape;
class TImageInfos;
class TImgSpeedBtn;
class TKalCheckPanel;
class TKalGroupBox;
class TKalPanel;
class TLineStyleBox;
class TMyCheckBox;
class TPPFormSize;
class TPassepartoutInfo;

class TFraPPFormInfo : public TCustomControlBase {
public:
    explicit TFraPPFormInfo(QWidget* Owner = nullptr);
    ~TFraPPFormInfo() override;

    void SetInfos(TPassepartoutInfo* Infos);
    TPassepartoutInfo* Infos() const { return FInfos; }
    // The handler reaches the host from every sub-frame of the settings too.
    void SetOnChanged(const TNotifyEvent& Handler);
    // The help context of the form shown: the crosses have their own.
    int32_t FormHelpContext() const { return FHelpContext; }
    // The settings page of the bound form's kind; nil when the kind has none (the pages are hidden).
    QWidget* FormPage() const;

    TKalGroupBox* GBFormUmriss;
    TBitmapGrid* BGFormUmriss;
    QStackedWidget* PCAngaben;
    QWidget *TSRundungen, *TSBuchtungen, *TSShapeInfos, *TSPolygon, *TSKreuz;
    TFraRundungen* FraRundungen;
    TFraBuchtung* FraBuchtung;
    TFraShape* FraShapeInfos;
    TFraPolygonInfos* FraPolygonInfos;
    QRadioButton *RBKrFest, *RBKrRelativ;
    TKalPanel *PnKrFest, *PnKrRelativ;
    TFloatInput* FIKrFest;
    TIntInput* IIKrRelativ;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void ShowFormPage();
    void UpdateKreuzPanels();
    void DoChanged();

    TPassepartoutInfo* FInfos = nullptr;
    TNotifyEvent FOnChanged;
    int32_t FHelpContext = 236;
    bool FUpdating = false;
};

// The outer and the inner form in the panel: two frames of one kind, each registered on its own.
class TFraPPAussen : public TFraPPFormInfo {
public:
    using TFraPPFormInfo::TFraPPFormInfo;
};

class TFraPPInnen : public TFraPPFormInfo {
public:
    using TFraPPFormInfo::TFraPPFormInfo;
};

class TFraPPInnerSize : public TCustomControlBase {
public:
    explicit TFraPPInnerSize(QWidget* Owner = nullptr);

    // FormCaption names the inner panels of both margin pages, RelativText the relative size's label.
    void Init(const QString& FormCaption, const QString& RelativText);
    void SetInfos(TPPFormSize* Infos);
    TPPFormSize* Infos() const { return FInfos; }
    // Hands the handler to all nine inputs.
    void SetOnRangeError(const TInputRangeError& Handler);

    // The pages in the order of the size types.
    QTabWidget* PCGroessenArt;
    QWidget *TSRelativ, *TSRelAbstand, *TSAbsAbstand;
    TFloatInput* FIRelativ;
    QLabel* LbRelativ;
    // Left, top, right, bottom.
    std::array<TFloatInput*, 4> FIRelAbstand{};
    std::array<TFloatInput*, 4> FIAbsAbstand{};
    TKalPanel *PnRelInnereForm, *PnAbsInnereForm;

    TNotifyEvent OnChanged;

private:
    void Report();

    TPPFormSize* FInfos = nullptr;
    bool FUpdating = false;
};

class TFraPPRahmenInfos : public TCustomControlBase {
public:
    explicit TFraPPRahmenInfos(QWidget* Owner = nullptr);
    ~TFraPPRahmenInfos() override;

    void SetInfos(TFeldPassepartout* Feld);
    TFeldPassepartout* Feld() const { return FFeld; }

    TFraFuellung3* FraFuellung;
    TLineStyleBox* LSBOuterLine;
    TLineStyleBox* LSBInnerLine;
    TFraPPInnerSize* FraInnerSize;
    // The raised edge is stored but not offered: the panel stays hidden and only mirrors the field.
    TKalPanel* PnErhaben;
    TMyCheckBox* CBErhaben;
    QLabel* LbRaisedWidth;
    TFloatInput* FIRaisedWidth;
    std::unique_ptr<TExtDialog> MsgRangeError;

    TNotifyEvent OnChanged;

private:
    void Report();

    TFeldPassepartout* FFeld = nullptr;
    bool FUpdating = false;
};

class TFraPPFuellung : public TCustomControlBase {
public:
    explicit TFraPPFuellung(QWidget* Owner = nullptr);
    ~TFraPPFuellung() override;

    void SetInfos(TFeldPassepartout* Feld);
    TFeldPassepartout* Feld() const { return FFeld; }
    // Runs the picture dialog on the opening's picture; true when the user took a picture over.
    // Replaceable for tests.
    static std::function<bool(TImageInfos* Bild)>& ChooseImageHook();

    TFraFuellung3* FraFuellung;
    TKalCheckPanel* CPBildAnzeigen;
    TImgSpeedBtn* BtnBild;
    TDataComboBox* CBImageAspect;
    TKalPanel* PnAusrichtung;
    TDataComboBox* CBBildHAusr;
    TDataComboBox* CBBildVAusr;
    TFraPPInnerSize* FraImageSize;
    std::unique_ptr<TExtDialog> MsgRangeError;

    TNotifyEvent OnChanged;
    // After a picture was chosen (in place of OnChanged).
    TNotifyEvent OnImageChanged;

    void BtnBildClick();

private:
    void Report();
    void UpdateAusrichtung();
    // The picture dialog; true (after OnImageChanged) when a picture was taken over.
    bool ChooseImage();

    TFeldPassepartout* FFeld = nullptr;
    bool FUpdating = false;
};

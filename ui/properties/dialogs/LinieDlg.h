// The line field's frame TFraObjLinie (the kind of line, its thickness and colour, and the pattern of
// elements over an optional background band) and its property dialog "Eigenschaften der Linie" with
// the frame, position and snap point. The dialog follows the field-dialog protocol (FeldDialog.h).
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/properties/dialogs/FeldDialog.h"

#include <memory>

class QMenu;
class QRadioButton;
class TColorBlend;
class TDataComboBox;
class TExtDialog;
class TFeldLinie;
class TFloatInput;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TIntInput;
class TKalPanel;
class TMyCheckBox;

class TFraObjLinie : public TCustomControlBase {
public:
    explicit TFraObjLinie(QWidget* Owner = nullptr);
    ~TFraObjLinie() override;

    // Binds the field and shows it; showing writes and reports nothing.
    void SetInfos(TFeldLinie* Feld);
    TFeldLinie* Feld() const { return FFeld; }

    QRadioButton *RBHLinie, *RBVLinie, *RBRahmen;
    TFloatInput* FIDicke;
    TColorBlend* CBFarbe;
    TMyCheckBox* CBMuster;
    TKalPanel* PnMuster;
    TDataComboBox* CBMusterType;
    TColorBlend* CBMusterFarbe;
    TMyCheckBox* CBOhneHintergrund;
    TIntInput* IIMusterDicke;
    TKalPanel* PnMuster2;
    TIntInput *IIMusterLaenge, *IIMusterAbstand;

    TNotifyEvent OnLinieChanged, OnMusterChanged, OnChangeInput;

private:
    void EnableMuster();
    void Linie();
    void MusterGeaendert();

    TFeldLinie* FFeld = nullptr;
    bool FUpdating = false;
    std::unique_ptr<TExtDialog> FMsgRangeError;
};

class TDlgFeldLinie : public TFeldDialog {
public:
    explicit TDlgFeldLinie(QWidget* Parent = nullptr);
    ~TDlgFeldLinie() override;

    static bool Execute(TFeldLinie* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldLinie* Instance();
    static void FillPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSLinienInfos, *TSLageGroesse, *TSEinrastpunkt;
    TFraObjLinie* FraObjLinie;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void PlaceFirst() override;
};

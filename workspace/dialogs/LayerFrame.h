// The row of one layer in the object overview (TFraLayer): its visible and printable toggles, its name,
// an open/close button, the list of its fields (topmost first) with the ordering, moving, duplicating
// and deleting commands, and a bar to resize the row. And the question what becomes of a layer's
// objects when it is deleted (TDlgLayerLoeschen).
//
// The edit helper's selection and the main window are reached through TLayerFrameHooks; the pop-up
// menu's commands are the Click operations, its enabling PMFelderPopup.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

class TDataComboBox;
class TFeldBasis;
class TImgButton;
class TImgSpeedBtn;
class TInfoLabel;
class TKalPanel;
class TLayer;
class TMyListBox;
class TMyRadioButton;
class QLabel;

struct TLayerFrameHooks {
    // The edit helper: the layer's remembered selection becomes the selection, and back.
    std::function<void(TLayer* Layer)> RestoreSelection;
    std::function<void(TLayer* Layer)> SaveSelection;
    std::function<void()> ClearSelBuffer;
    // The selection follows the list's selected rows.
    std::function<void(const std::vector<TFeldBasis*>& Felder)> UpdateSelBuffer;
    // Opens the property dialog of a field.
    std::function<void(TFeldBasis* Feld)> EditFeld;
    // Posts a message to the main window (0x87D1 properties, 0x87D2 delete the selection, 0x87D3 commands).
    std::function<void(int32_t Msg)> PostMainMessage;
};
extern TLayerFrameHooks LayerFrameHooks;

class TFraLayer : public QWidget, public TObject {
public:
    explicit TFraLayer(QWidget* Parent = nullptr);
    ~TFraLayer() override;

    TLayer* Layer() const { return FLayer; }
    void SetLayer(TLayer* Layer);
    // Lets go of a layer that is being freed; the row then does nothing until it goes.
    void ForgetLayer() { FLayer = nullptr; }
    void SetSichtbar(bool Sichtbar);
    void SetDruckbar(bool Druckbar);
    bool Closed() const { return FClosed; }
    void SetClosed(bool Closed);
    bool Active() const { return FActive; }
    void PutActive(bool Value);
    // Fills the field list, topmost field first.
    void FillListBox();
    // Names the field's row anew after its caption changed (its text, its picture file).
    void UpdateFeldName(const TFeldBasis* Feld);
    // The fields of the selected rows, topmost first.
    std::vector<TFeldBasis*> SelectedFelder() const;

    // The resizing bar: a press at Y, moves with the left button held, the release.
    void PnSizingMouseDown(int32_t Y);
    void PnSizingMouseMove(bool LeftHeld, int32_t Y);
    void PnSizingMouseUp();
    // The paint position a drop on a row lands at (a point below the last row counts as the row count).
    int32_t DropIndex(int32_t DropRow) const;
    // Rows of Source (this list or another layer's) dropped at a row of this list.
    void DropFelder(TFraLayer* Source, int32_t DropRow);

    struct TPopupState {
        bool Bearbeiten, MoveTop, MoveUp, MoveDown, MoveBottom, Verschieben;
        QString LoeschenCaption;
        std::vector<TLayer*> Ziele;
    };
    TPopupState PMFelderPopup() const;
    void MIMoveTopClick();
    void MIMoveUpClick();
    void MIMoveDownClick();
    void MIMoveBottomClick();
    void MIVerschiebenClick(TLayer* Ziel);
    void MIDuplizierenClick(TLayer* Ziel);
    void MIObjBearbeitenClick();
    void MIObjLoeschenClick();

    TKalPanel* PnLayer;
    TImgSpeedBtn *BtnSichtbar, *BtnDruckbar;
    TImgButton* BtnOpenClose;
    QLabel* TxtName;
    TMyListBox* LBFelder;
    TKalPanel* PnSizing;

private:
    void Changed();
    int32_t SeitenID() const;

    TLayer* FLayer = nullptr;
    bool FClosed = false;
    bool FActive = false;
    int32_t FDeltaY = 0;
    bool FSizing = false;
};

class TDlgLayerLoeschen : public QDialog, public TObject {
public:
    TDlgLayerLoeschen(TLayer* DelLayer, QWidget* Parent = nullptr);
    // True with OK; ToLayer is the chosen layer when the objects are to move, else nil.
    static bool Execute(TLayer* DelLayer, TLayer*& ToLayer);
    bool Ergebnis(int32_t ModalResult, TLayer*& ToLayer) const;

    QLabel* FLText;
    TMyRadioButton *RBObjekteVerschieben, *RBObjekteLoeschen;
    TDataComboBox* CBLayer;
    TImgButton *BtnOK, *BtnCancel;
};

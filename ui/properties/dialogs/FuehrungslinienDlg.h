// "Führungslinien bearbeiten:": the guide lines of the current label page, edited live. The dialog
// keeps a copy of the lines as they were; leaving by "Verwerfen" gives every line and setting back
// (lines created or deleted meanwhile included), "Übernehmen" records the copy as one undo step.
//
// One line at a time is edited in the group "Ausgewählte Führungslinie:" (line editing): meanwhile
// the rest of the dialog is disabled and the window cannot be closed. Positions show millimetres,
// the lines hold tenths of a millimetre in the coordinates of their output area.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class TExtDialog;
class TFloatInput;
class TFuehrungslinie;
class TFuehrungslinien;
class TKalColorBox;

class TDlgFuehrungslinien : public QDialog, public TObject {
public:
    explicit TDlgFuehrungslinien(QWidget* Parent = nullptr);
    ~TDlgFuehrungslinien() override;

    // Edits the page's lines; true when taken over, which records the lines as they were as one
    // undo step of the page SeitenID. Repaint redraws the layout window; it may stay unset.
    static bool Execute(TFuehrungslinien* FLinien, int32_t SeitenID, std::function<void()> Repaint,
                        QWidget* Parent = nullptr);

    // Execute's parts, for callers that show the dialog themselves: bind and show everything, then
    // end with the modal result (6 takes over, anything else restores the lines).
    void Start(TFuehrungslinien* FLinien);
    bool Finish(int32_t ModalResult, int32_t SeitenID);

    // The middle of the current label region in the lines' coordinates, for a new line when none is
    // shown; unset, the middle of the output area.
    std::function<bool(float& X, float& Y)> RegionCentre;
    std::function<void()> OnRepaint;

    bool LineEditing() const { return FLineEditing; }
    bool Changed() const { return FChanged; }
    TFuehrungslinie* AktLinie() const { return FAktLinie; }

    // ---- the buttons' operations
    void BtnNeueLinieClick();
    void BtnLinieBearbeitenClick();
    void BtnLinieLoeschenClick();
    void BtnLinieOKClick();
    void BtnLinieCancelClick();
    void BtnHorizontalClick();
    void BtnVertikalClick();
    // The bottom "Verwerfen": asks after a change; true when the dialog ends with result 7.
    bool BtnCancelClick();

    // ---- controls
    QGroupBox* GBAllgemein;
    TKalColorBox *CBFarbe, *CBAktFarbe, *CBBerFarbe;
    TFloatInput* FIFangDelta;
    QCheckBox *CBEinfangen, *CBObjRastPunkt, *CBSichtbar;
    QLabel* LblLinien;
    QListWidget* LBLinien;
    QPushButton *BtnNeueLinie, *BtnLinieBearbeiten, *BtnLinieLoeschen;
    QGroupBox* GBLinie;
    QLabel *TxtName, *TxtStartX, *TxtStartY, *TxtEndeX, *TxtEndeY;
    TFloatInput *FIDrehPosX, *FIDrehPosY, *FIDrehung;
    QCheckBox *CBLinieSichtbar, *CBLinieEinfangen;
    QPushButton *BtnHorizontal, *BtnVertikal, *BtnLinieOK, *BtnLinieCancel;
    QPushButton *BtnOK, *BtnCancel, *BtnHilfe;

    // The questions; tests answer them through these.
    std::unique_ptr<TExtDialog> DlgLoeschen;
    std::unique_ptr<TExtDialog> DlgVerwerfen;
    std::unique_ptr<TExtDialog> MsgRangeError;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void reject() override;

private:
    void ShowAll();
    void FillList();
    void ShowLinie(TFuehrungslinie* Linie);
    void ShowNoLinie();
    void ShowLinePosition();
    void SetLineEditing(bool On);
    void UpdateLineButtons();
    void SetChanged();
    void SetLineChanged();
    void LineValueChanged();
    void Repaint();
    void SelectInList(const TFuehrungslinie* Linie);
    // The line's end points for the output area, name, start and end, and the two direction buttons.
    void AfterLineEdit();

    TFuehrungslinien* FAktFLinien = nullptr;
    std::unique_ptr<TFuehrungslinien> FOldFLinien;
    TFuehrungslinie* FAktLinie = nullptr;
    // While an existing line is edited: a copy of its values as they were.
    std::unique_ptr<TFuehrungslinie> FOldLinie;
    // While a new line is edited: the line shown before, which stays in the page's list untouched.
    TFuehrungslinie* FVorherLinie = nullptr;
    bool FNeueLinie = false;
    bool FChanged = false;
    bool FLineChanged = false;
    bool FUpdating = false;
    bool FLineUpdating = false;
    bool FLineEditing = false;
};

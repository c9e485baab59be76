// The frame "Tanzende Zeichen": a cyclic list of extra rotations and a cyclic list of extra offsets that
// a text applies character by character. It edits either the text effects of a text (TSchriftInfo) or a
// graphic-font text field (TFeldGrafikText) in place; every change is reported through OnChangeZeichen,
// and a field's character layout is dropped so that it is laid out again on its next paint.
#pragma once

#include "platform/vcl/Controls.h"

#include <cstdint>
#include <functional>

class QLabel;
class QString;
class TFeldGrafikText;
class TFloatInput;
class TIntInput;
class TImgButton;
class TMyCheckBox;
class TSchriftInfo;
class TDancingValueGrid;
class QGroupBox;

// The number of characters of the text the lists are meant for.
using TOnGetCharCount = std::function<int32_t(TObject* Sender)>;
// The count the hosts answer: the characters of Text above the blank, at least 4.
int32_t VisibleCharCount(const QString& Text);

// A random value for the bound M: a multiple of 0.1 from -M up to M - 0.1 (0 for a bound of 0).
// Random gives a uniform integer in 0 .. n-1 for n > 0.
float DancingRandomValue(float M, const std::function<int32_t(int32_t)>& Random);

class TFraTanzendeZeichen : public TCustomControlBase {
public:
    explicit TFraTanzendeZeichen(QWidget* Owner = nullptr);
    ~TFraTanzendeZeichen() override;

    // Binds the frame to one owner (the other is let go) and shows its settings.
    void SetInfos(TSchriftInfo* Info);
    void SetInfos(TFeldGrafikText* Feld);
    TSchriftInfo* Info() const { return FInfo; }
    TFeldGrafikText* Feld() const { return FFeld; }
    bool Changing() const { return FChanging; }

    // "Zeichen einzeln drehen:"
    TMyCheckBox* CPRotate;
    QGroupBox* GBRotate;
    TIntInput* FIMaxRotate;
    TFloatInput* FIAktRotate;
    TDancingValueGrid* DGRotates;
    TImgButton *BtnRotInsert, *BtnRotAdd, *BtnRotDelete, *BtnRotAnzahl, *BtnRotZufall;
    // "Zeichen einzeln verschieben:"
    TMyCheckBox* CPOffset;
    QGroupBox* GBOffset;
    TFloatInput *FIMaxOffsetX, *FIMaxOffsetY;
    TFloatInput *FIAktOffsetX, *FIAktOffsetY;
    TDancingValueGrid* DGOffsets;
    TImgButton *BtnOffInsert, *BtnOffAdd, *BtnOffDelete, *BtnOffAnzahl, *BtnOffZufall;

    TNotifyEvent OnChangeZeichen;
    TNotifyEvent OnChangeInput;
    TOnGetCharCount OnGetCharCount;

    // The actions of the buttons (also reachable from tests).
    void BtnRotAddClick();
    void BtnRotInsertClick();
    void BtnRotDeleteClick();
    void BtnRotAnzahlClick();
    void BtnRotZufallClick();
    void BtnOffAddClick();
    void BtnOffInsertClick();
    void BtnOffDeleteClick();
    void BtnOffAnzahlClick();
    void BtnOffZufallClick();
    // Moves the entry of the current column of a grid to Column, which becomes current.
    void MoveRotate(int32_t Column);
    void MoveOffset(int32_t Column);
    // Selects a column of a grid and shows its entry in the current inputs.
    void SelectRotate(int32_t Column);
    void SelectOffset(int32_t Column);

    // The random source; the default draws from the program's generator.
    std::function<int32_t(int32_t)> Random;

private:
    void Changed(bool Relayout);
    void ShowLists();
    void ApplyDeleteRule();
    int32_t CharCount();

    TSchriftInfo* FInfo = nullptr;
    TFeldGrafikText* FFeld = nullptr;
    bool FChanging = false;
};

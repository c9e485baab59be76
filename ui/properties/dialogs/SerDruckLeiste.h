// The record navigator of the text frames: the mail-merge preview toggle, first, previous, the
// record number, next, last and the data editor. It moves the program's current merge record
// (a typed number is held to the filtered records) and tells its frame after each move.
#pragma once

#include "ui/controls/panels/KalPanel.h"

#include <cstdint>
#include <functional>

class TImgSpeedBtn;
class TNumEdit;

class TSerDruckLeiste : public TKalPanel {
public:
    explicit TSerDruckLeiste(QWidget* Owner = nullptr);

    TImgSpeedBtn *TBSDEditMode, *TBSDFirst, *TBSDPrev, *TBSDNext, *TBSDLast, *TBSDEdit;
    TNumEdit* NESDRecNo;
    // Where Enter in the record box sends the focus.
    QWidget* Editor = nullptr;
    // Whether the frame has a field bound; without one the bar moves nothing.
    std::function<bool()> Bound;

    // Shows the position and the preview toggle and enables the data editor for the own data file.
    void ShowState();
    // Enables the steps by the position among the filtered records (nothing while the bar is off).
    void UpdateSDButtons();
    // Moves to filtered record FilteredNo, held to the filtered records, and reports it.
    void GotoRecord(int32_t FilteredNo, bool SDChanged);

    // After a move; SDChanged for the buttons (the main window's bar follows), false for the box.
    std::function<void(bool SDChanged)> OnMoved;
    // After the preview toggle changed the program's edit mode.
    TNotifyEvent OnEditMode;
    // After the data editor closed and the fields dropped their merge values.
    TNotifyEvent OnDatenBearbeitet;

private:
    bool FUpdating = false;
};

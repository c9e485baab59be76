// The program's edit helper: mouse and keyboard moves, resizes and rotation of the selected fields
// with their undo steps, tied to the layout window, the grid of the page shown and the main window.
#pragma once

#include "workspace/edit/EditStuff.h"

#include <cstdint>

class TLayoutWindow;

class TTGAEditHelper : public TEditHelper {
public:
    TTGAEditHelper() = default;

    // The main window's layout window, whose preview shows the marks.
    TLayoutWindow* LWPreview = nullptr;
    // The main window's ChangeFeld (field, clear selection, mark, edit); without it the selection
    // is changed here.
    std::function<void(TFeldBasis* Feld, bool ClearSelBuffer, bool DoMark, bool DoEdit)> ChangeFeldHook;

    void ChangeAngle(double NewRotate) override;
    void ChangeField(TFeldBasis* Feld) override;
    void ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip) override;
    void ChangeSize(float dx, float dy, bool Undo) override;
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool AllowRotate,
                    bool CanFlip) override;
    void ClearSelBuffer() override;
    void EditFeld(TFeldBasis* Feld) override;
    void ShowMarks() override;
    using TEditHelper::ChangePos;
    using TEditHelper::ChangeSize;

    bool TimerRunning() const;

private:
    void LayoutUpdate() const;
    // The focus outlines of the last size or turn step are still on the screen: no repaint of the
    // layout window took them off since. Such outlines are taken off before the next ones are drawn.
    bool OutlinesShown() const;
    void OutlinesDrawn();

    uint64_t FOutlinesAt = 0;
    bool FOutlines = false;
};

TTGAEditHelper* GlobalTGAEditHelper();

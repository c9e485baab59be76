// The mouse on the label workspace: a press selects the field under it (Shift or Ctrl toggles it),
// grabs a mark of the selection or starts a rubber band; a drag beyond a few pixels then moves, sizes
// or rotates the selection through the edit helper, with the painter's moving and sizing frames; the
// release ends the drag. A second click on the selected field switches between sizing and rotation
// marks. The main window routes the layout window's mouse events here.
#pragma once

#include "document/fields/FeldBasis.h"
#include "platform/vcl/VclTypes.h"

class TLayoutWindow;
class TTGAEditHelper;
class TTGAPainter;

class TLayoutMouse : public TObject {
public:
    TLayoutMouse(TLayoutWindow* Window, TTGAEditHelper* Helper, TTGAPainter* Painter);

    // Window pixels a press must travel before it becomes a drag.
    int32_t DragThreshold = 4;

    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

private:
    enum TMode : uint8_t { mNone, mPending, mMoving, mSizing, mRotating, mRubber };
    bool BeyondThreshold(int32_t X, int32_t Y) const;
    void StartDrag(TShiftState Shift);
    static TSizeTypeSet SidesOf(THitArea Area);

    TLayoutWindow* FWindow;
    TTGAEditHelper* FHelper;
    TTGAPainter* FPainter;
    TMode FMode = mNone;
    THitArea FHit = haNoHit;
    bool FWasSelected = false;
    int32_t FDownX = 0, FDownY = 0;
    int32_t FLastX = 0, FLastY = 0;
    double FStartRotate = 0;
    TRect FBand;
};

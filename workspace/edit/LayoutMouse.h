// The mouse on the label workspace. A press finds the field under it (repeated clicks cycle through
// stacked fields), on empty space starts a rubber band, and with a field type armed creates a new
// field that the drag then sizes from its bottom-right corner. A drag past half a millimetre moves,
// sizes or rotates the selection through the edit helper by the handle that the hover found; Ctrl on
// the body locks the move to the axis the mouse first went more than a millimetre along. Clicks
// select at the release: Shift toggles a field in the selection, a second click on the selected
// field switches between sizing and rotation marks. Each gesture records one undo step.
//
// Positions are sheet units (tenths of a millimetre). The main window routes the layout window's
// events here and answers the hooks.
#pragma once

#include "document/fields/FeldBasis.h"
#include "platform/vcl/VclTypes.h"

#include <cstdint>
#include <functional>

class TLayoutWindow;
class TTGAEditHelper;
class TTGAPainter;

// Cursor ids of the work area: the platform's (negative) and the program's own (positive).
enum TWorkCursor : int32_t {
    crDefault = 0,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crDrag = -12,
    crHandPoint = -21,
    crSizeAll = -22,
    CR_HANDZU = 98,
    CR_HAND = 99,
    CR_ROTATE = 101,
};
// The cursor shown for an id (program cursors from the resources, else a cross hair).
QCursor WorkCursor(int32_t Id);
// The creation cursor of a field type (301 to 324); crDefault for a type nothing creates.
int32_t CreationCursorOf(TFeldType Type);

struct TLayoutMouseHooks {
    std::function<void()> CheckItems;
    std::function<void()> ShowFeldInfos;
    std::function<void()> UpdateLabelMoveActions;
    // The property dialog of the current field at a page (-1: the last one used).
    std::function<void(int32_t PageIndex)> OpenFieldDialog;
    std::function<void()> DoEigenschaften;
    // Back to selection mode after a new field is complete.
    std::function<void()> SelectionMode;
    // The pop-up of the next right click: the field's (true) or the sheet's.
    std::function<void(bool FieldMenu)> ChoosePopup;
    // The mouse position in millimetres; Inside: within the current region.
    std::function<void(double X, double Y, bool Inside)> ShowPosition;
    std::function<void()> ClearPosition;
    // The two direct-edit modes of a field's text path and text rectangle get the events instead.
    std::function<bool()> TextEditing;
    std::function<void(TMouseButton, TShiftState, int32_t, int32_t)> TextEditDown;
    std::function<void(TShiftState, int32_t, int32_t)> TextEditMove;
};

class TLayoutMouse : public TObject {
public:
    TLayoutMouse(TLayoutWindow* Window, TTGAEditHelper* Helper, TTGAPainter* Painter);

    // Sheet units a press must travel in one direction before it becomes a drag.
    static constexpr int32_t DragThreshold = 5;
    // Sheet units of the first Ctrl-drag step that decide its axis.
    static constexpr int32_t AxisThreshold = 10;

    TLayoutMouseHooks Hooks;
    // Armed field type; ftKeins is selection mode.
    TFeldType NeuesFeld = ftKeins;
    // The whole sheet is shown: no editing by mouse.
    bool Komplett = false;
    // A document is being loaded: every event is ignored.
    bool Loading = false;

    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void DblClick();
    void MouseLeaving();

    // Cursor of the work area (screen and layout window).
    int32_t Cursor() const { return FCursor; }
    void SetWorkCursor(int32_t Id);
    THitArea HitArea() const { return FHitArea; }
    void SetHitArea(THitArea Value) { FHitArea = Value; }
    bool MouseIsDown() const { return FMouseDown; }
    int32_t LastMouseX() const { return FLastMouseX; }
    int32_t LastMouseY() const { return FLastMouseY; }
    bool PreviewUpdate() const { return FPreviewUpdate; }
    void SetPreviewUpdate(bool Value) { FPreviewUpdate = Value; }
    // Cursor by the hit area, with the left button held or not.
    void UpdateHitCursor(bool LeftDown);
    // Makes a field the only selected and the current one.
    void SelectHitField(TFeldBasis* Feld, int32_t X, int32_t Y);

private:
    void CursorForHitArea();
    void Hover(TShiftState Shift, int32_t X, int32_t Y);
    void Drag(TShiftState Shift, int32_t X, int32_t Y);
    void CompleteNewField();
    // The rubber band from the press to (X, Y), in place of the one shown; EndBand takes it off.
    void DrawBand(int32_t X, int32_t Y);
    void EndBand();
    bool AktFeldInBereich() const;
    void Call(const std::function<void()>& Fn) const
    {
        if (Fn)
            Fn();
    }

    TLayoutWindow* FWindow;
    TTGAEditHelper* FHelper;
    TTGAPainter* FPainter;
    int32_t FCursor = crDefault;
    THitArea FHitArea = haNoHit;
    TFeldBasis* FHitFeld = nullptr;
    bool FMouseDown = false;
    int32_t FLastMouseX = 0, FLastMouseY = 0;
    int32_t FSelStartX = 0, FSelStartY = 0;
    double FKorrWinkel = 0;
    bool FGroupSelect = false;
    bool FIsOldHit = false;
    bool FPosOrSizeChanged = false;
    bool FRotateChanged = false;
    bool FOnlyHMove = false, FOnlyVMove = false;
    bool FPreviewUpdate = false;
    bool FDragStarted = false;
    bool FBandShown = false;
    uint64_t FBandAt = 0; // the preview's repaint count when the band was drawn
};

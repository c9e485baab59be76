// Editing a shape's text rectangle directly on the work area. Switching the mode on shows the
// rectangle tool window, locks the rest of the main window and routes the layout window's mouse to
// dragging the rectangle's red edges until the tool window is hidden. The changes of one editing
// session, when kept, are one undo step.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/vcl/VclTypes.h"

#include <QObject>

#include <cstdint>

class TFeldBasis;
class TFrmEditTextRect;
class TFrmMain;
class TLayoutMouse;
class TMainActions;

class TTextRectMode : public QObject {
public:
    TTextRectMode(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse, QObject* Owner);
    ~TTextRectMode() override;

    // AcEditTextRect: on when enabled and off, else off.
    void Execute();
    bool Active() const;
    TFrmEditTextRect* Editor() const { return FEditor; }

    // The layout window's mouse while the mode is on; positions in sheet units.
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y);

private:
    void EditorHidden();

    TFrmMain* FForm;
    TMainActions* FActions;
    TLayoutMouse* FMouse;
    TFrmEditTextRect* FEditor;
    TFeldBasis* FFeld = nullptr;
    TGPRectF FBeforeRect{};
    bool FBeforeStandard = true;
};

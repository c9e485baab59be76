// Editing a curved text's path directly on the work area. Switching the mode on shows the path tool
// window, locks the rest of the main window and routes the layout window's mouse to the current
// field's path editing until the tool window is hidden. The changes of one editing session, when
// kept, are one undo step.
#pragma once

#include "platform/vcl/VclTypes.h"

#include <QObject>

#include <cstdint>
#include <memory>

class TFeldBasis;
class TFrmEditTextPath;
class TFrmMain;
class TLayoutMouse;
class TMainActions;
class TTextInfo;

class TTextPathMode : public QObject {
public:
    TTextPathMode(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse, QObject* Owner);
    ~TTextPathMode() override;

    // AcEditTextPath: on when enabled and off, else off.
    void Execute();
    bool Active() const;
    TFrmEditTextPath* Editor() const { return FEditor; }

    // The layout window's mouse while the mode is on; positions in sheet units, a negative X keeps
    // the last position (the tool window's point buttons report a move that way).
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y);

private:
    void EditorHidden();
    // The last position clamped to the sheet.
    void ClampToSheet(int32_t& X, int32_t& Y) const;

    TFrmMain* FForm;
    TMainActions* FActions;
    TLayoutMouse* FMouse;
    TFrmEditTextPath* FEditor;
    TFeldBasis* FFeld = nullptr;
    std::unique_ptr<TTextInfo> FBefore;
    int32_t FLastX = 0;
    int32_t FLastY = 0;
};

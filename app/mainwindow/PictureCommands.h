// The main window's picture commands: "Bild-Eigenschaften" opens the picture dialog for the current
// field when its kind names a picture to edit, and records one undo step when the user takes the result
// over; "Bild aus Zwischenablage einfügen" makes new 50 × 50 mm picture fields (the kind that makes
// fields from pixel pictures) from the clipboard's picture or picture files, and is enabled while the
// clipboard holds one.
#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>

class TFeldBasis;
class TFrmMain;
class TLayoutBereich;
class TLayoutMouse;
class TMainActions;
class TMainCommands;
class TDlgBildQuelle;

class TPictureCommands : public QObject {
public:
    TPictureCommands(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse, TMainCommands* Commands);

    // The picture dialog on the current picture field; true when the user took the result over.
    bool EditPictureSource();
    // Pastes the clipboard's picture; FromPopup: at the point where the sheet pop-up was opened.
    void PasteBild(bool FromPopup);
    // AcEditPasteBild follows the clipboard: a bitmap or at least one picture file.
    void UpdatePasteState();

    // Runs the dialog modally and returns its result; tests put a run of their own in.
    std::function<int32_t(TDlgBildQuelle* Dialog)> RunDialog;

private:
    // One new picture field at Pos: 50 × 50 mm, current, recorded as new, on the active layer.
    void AddPictureField(TFeldBasis* Feld);
    void FinishNewFields(TFeldBasis* Last);

    TFrmMain* FForm;
    TMainActions* FActions;
    TLayoutMouse* FMouse;
    TMainCommands* FCommands;
};

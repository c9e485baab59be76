// The main window's picture commands: "Bild-Eigenschaften" opens the picture dialog for the current
// field when its kind names a picture to edit, and records one undo step when the user takes the result
// over; "Bild aus Zwischenablage einfügen" makes new 50 × 50 mm picture fields (the kind that makes
// fields from pixel pictures) from the clipboard's picture or picture files, and is enabled while the
// clipboard holds one.
#pragma once

#include "platform/gdiplus/Codecs.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <functional>

class QWidget;
class TFeldBasis;
class TFrmMain;
class TStringList;
class TLayoutBereich;
class TLayoutMouse;
class TMainActions;
class TMainCommands;
class TDlgBildQuelle;
class TExtDialog;

// The most pictures one drop or one paste of files makes fields of. Each picture costs its file's bytes
// and a decoded preview; a hundred are made in well under a second, ten thousand stopped the window for
// more than a minute and took gigabytes.
constexpr int32_t MaxPicturesAtOnce = 100;

// The most pixels a picture pasted from the clipboard may have: the size up to which pictures are
// decoded whole elsewhere (a JPEG beyond it is decoded scaled down). A larger picture is refused before
// it is decoded, with a message that names its size: 8,000 × 8,000 pixels took seconds and 837 MB.
constexpr int64_t MaxPastedPixels = GdipCodecs::JpegMaxPixels;

// False, after telling the user so, when Count pictures are more than MaxPicturesAtOnce.
bool AcceptPictureCount(QWidget* Parent, int32_t Count);
// Leaves in Files only those that are regular files of at most MaxPictureFileBytes (checked without
// reading and without waiting: a FIFO or a device is left out at once); one German line per file left
// out is returned.
QStringList KeepReadablePictureFiles(TStringList* Files);
// Tells the user which files were left out and why; nothing when LeftOut is empty.
void ShowLeftOutFiles(QWidget* Parent, const QStringList& LeftOut);
// The three messages as the commands show them (for the dialog catalogue as well): files left out, too
// many pictures at once, a clipboard picture of Size pixels refused.
void SetUpLeftOutFilesMessage(TExtDialog& Dlg, const QStringList& LeftOut);
void SetUpPictureCountMessage(TExtDialog& Dlg, int32_t Count);
void SetUpLargeImageMessage(TExtDialog& Dlg, QSize Size);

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

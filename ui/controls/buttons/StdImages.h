// The standard pictures of buttons and menus: DMStdImages with the 16-, 22- and 32-pixel lists (the
// 22- and 32-pixel lists hold the glyph of button kind i + 1 as picture i), and the two 18-pixel
// default glyph lists (enabled and disabled look) of the kinds bkOK to bkArrowEnd.
//
// The pictures come from the desktop's freedesktop icon theme; a kind the theme lacks gets a glyph
// drawn here. Made on first use, kept until the program ends.
#pragma once

#include "ui/controls/buttons/ButtonKinds.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/MyImgList.h"

#include <QIcon>

class QAbstractButton;
class QPushButton;
class QWidget;

class TDMStdImages : public TObject {
public:
    TDMStdImages();

    TMyImageList* StdImages16 = &FImages16;
    TMyImageList* StdImages22 = &FImages22;
    TMyImageList* StdImages32 = &FImages32;

private:
    TMyImageList FImages16{16, 16};
    TMyImageList FImages22{22, 22};
    TMyImageList FImages32{32, 32};
};

TDMStdImages* DMStdImages();
TCustomImageList* DefaultEnabledGlyphs();
TCustomImageList* DefaultDisabledGlyphs();

// The glyph of a kind at Size pixels: the theme's picture, or the drawn one.
QImage KindGlyph(TImgButtonKind Kind, int32_t Size);
// The picture of a kind at every size a button may ask for (16, 18, 22 and 32 pixels).
QIcon KindIcon(TImgButtonKind Kind);
// Gives a plain push button that confirms or discards a dialog (by its caption, DialogButtonKind)
// the picture the image buttons of that role carry; other buttons keep theirs.
void SetDialogButtonPicture(QAbstractButton* Button);
// The one height of the program's push buttons in a row: what a button with a 22 px picture needs in
// Button's font and style.
int32_t DialogButtonHeight(const QWidget* Button);
// Stands Button and the push buttons laid out beside it at one height, the one height above or the row's
// tallest button, where the row holds one of a dialog's own buttons (confirming, discarding, help,
// closing, a wizard's steps); other rows and buttons placed by hand are left as they are.
void EvenButtonRow(QPushButton* Button);
// Does both for every push button of the program when it is first shown (installed once, by the first
// image button or at start-up).
void InstallDialogButtonPictures();
// The glyph this unit draws for a kind (used where the theme has none).
QImage DrawnKindGlyph(TImgButtonKind Kind, int32_t Size);

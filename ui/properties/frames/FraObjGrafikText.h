// The frame of a graphic-text field: its text, picture font, character height and line spacing, and
// the buttons that make a new picture font or edit the chosen one. Hosted by the property panel and by
// the first page of the graphic-text dialog. Typing writes the text at once; the field is laid out
// again and the change reported half a second after the last keystroke.
#pragma once

#include "platform/vcl/Controls.h"

#include <QRect>

#include <functional>

class QPainter;
class TDataComboBox;
class TFeldGrafikText;
class TFloatInput;
class TFraTextFormatierung;
class TGraphicFont;
class TImgButton;
class TPromptMemo;
class TTimer;

// A list entry of a picture font: its first picture in a square at the left, its name beside it.
void DrawGraphicFontItem(QPainter* Canvas, const QRect& Rect, const TGraphicFont* Font, bool Selected);

// Opens the picture-font dialog for Font (a new, empty font when IsNew); true on OK. Set by the main
// window; without it the buttons do nothing.
using TEditGraphicFontHook = std::function<bool(TGraphicFont* Font, bool IsNew)>;
TEditGraphicFontHook& EditGraphicFontHook();

class TFraObjGrafikText : public TCustomControlBase {
public:
    explicit TFraObjGrafikText(QWidget* Owner = nullptr);
    ~TFraObjGrafikText() override;

    // Binds the field (edited in place) and the host's text formatting frame (may be nil), which the
    // deferred text report keeps told of the text's line breaks, and shows the field.
    void SetInfos(TFeldGrafikText* Feld, TFraTextFormatierung* TextFormatierung);
    TFeldGrafikText* Feld() const { return FFeld; }
    // Refills the font list from the pool, keeping the field's font selected.
    void FillFonts();
    // The memo follows the field's horizontal alignment.
    void UpdateAlignment();
    // Runs a pending deferred text report now.
    void FlushTyping();

    TPromptMemo* MmText;
    TDataComboBox* CBSchrift;
    TFloatInput* FIFontSize;
    TFloatInput* FILineSpace;
    TImgButton* BtnSchriftNew;
    TImgButton* BtnSchriftEdit;
    TTimer* Timer1;

    TNotifyEvent OnGrafikTextChanged;
    TNotifyEvent OnInputChanged;

    void BtnSchriftNewClick();
    void BtnSchriftEditClick();

private:
    void Report();
    void TextTimer();

    TFeldGrafikText* FFeld = nullptr;
    // The field the pending text report belongs to.
    TFeldGrafikText* FTimerFeld = nullptr;
    TFraTextFormatierung* FFraTextFormatierung = nullptr;
    bool FUpdating = false;
};

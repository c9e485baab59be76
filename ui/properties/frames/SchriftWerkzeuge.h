// The small font tool panel of the text editors: another font, plain, bold, italic (underline and
// strike-out hidden but kept in step), special character, symbol, back to the region's font, and
// the conditional hyphen. Each command writes into the bound text field's own font at once
// (switching it from the region's font), refreshes the host's font frame, drops the field's laid-out
// characters and reports through OnChanged; inserting goes to the host's active editor.
#pragma once

#include "ui/controls/panels/KalPanel.h"

#include <QString>

#include <cstdint>
#include <functional>

class TFeldTextBasis;
class TFontInfo;
class TFraSchrift;
class TImgSpeedBtn;

// The dialogs the text frames open belong to other units; each is called through its hook, and the
// button for it stays disabled while the hook is unset (the font chooser is the font frame's
// DlgSchriftenExecute).
struct TObjTextDialogs {
    // The character picker: font name and character in and out; the modal result (2 cancel, 6 with
    // a font change the user agreed to).
    std::function<int32_t(QString& FontName, QString& Zeichen, bool Symbole, bool FontChange)> Sonderzeichen;
    // The placeholder editor: the placeholder in and out; true for OK. Unset, a one-line prompt
    // takes the placeholder.
    std::function<bool(QString& Text)> AutoText;
    // The record editor of the program's own data file.
    std::function<void()> DatenBearbeiten;
};
extern TObjTextDialogs ObjTextDialogs;

class TSchriftWerkzeuge : public TKalPanel {
public:
    explicit TSchriftWerkzeuge(QWidget* Owner = nullptr);

    // Binds the field and the host's font frame (nil: none) and shows the font's styles.
    void SetFeld(TFeldTextBasis* Feld, TFraSchrift* FraSchrift);
    // Enables bold and italic by the faces the text font has and shows its styles.
    void UpdateStyleButtons();
    // The font an editor shows the text in: a symbol font as itself, anything else in "Arial".
    QString MemoFontName() const;

    TImgSpeedBtn *BtnFSSchrift, *BtnFSNormal, *BtnFSFett, *BtnFSKursiv, *BtnFSUnterstrichen, *BtnFSDurchgestrichen;
    TImgSpeedBtn *BtnFSSonderzeichen, *BtnFSSymbole, *BtnFSBereichSchrift, *BtnTrennstelle;

    // Replaces the active editor's selection by a text.
    std::function<void(const QString& Text)> InsertText;
    // The sample for the font dialog: the active editor's selection, else its first line.
    std::function<QString()> SampleText;
    // A command changed the field (its characters are reset already).
    TNotifyEvent OnChanged;
    // The memo font may have changed (MemoFontName).
    TNotifyEvent OnMemoFont;

    void SelectFont();
    void InsertSpecialChar(bool Symbole);

private:
    void StyleClick(TImgSpeedBtn* Button);
    void NormalClick();
    void BereichSchriftClick();
    void Finish(bool MemoFont);

    TFeldTextBasis* FFeld = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
};

// The conditional hyphen, inserted by Ctrl+minus and BtnTrennstelle.
inline constexpr char16_t Trennstelle = 0x00A6;

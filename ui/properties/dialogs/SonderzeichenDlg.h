// "Sonderzeichen einfügen:" / "Symbol einfügen:": picks one character (codes 32 to 255) of a font
// family from the character grid and hands it to a plain text, a rich edit or a formatted-text
// editor. The dialog is made on first use and kept for the run; the chosen character stays chosen
// between runs, while the font, the class filter and the caption are set by each run.
#pragma once

#include "foundation/settings/FontStuff.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class TCharListBox;
class TDataComboBox;
class TExtDialog;
class TFontClassGroup;
class TImgButton;
class TMyFormTextEdit;
class TMyRichEdit;

class TDlgSonderzeichen : public QDialog {
public:
    explicit TDlgSonderzeichen(QWidget* Parent = nullptr);
    ~TDlgSonderzeichen() override;

    // The one dialog of the program, made on first use.
    static TDlgSonderzeichen* Instance();

    // For a plain text: 2 when cancelled; 1 with Ch set when the font stays; 6 with Ch and Fontname
    // set when the character is from another family and the user agreed to take that family.
    static int32_t Execute(QString& Fontname, QChar& Ch, bool Symbole, bool CanFontChange);
    // Inserts the character into the rich edit at its selection in the chosen family; the modal result.
    static int32_t Execute(TMyRichEdit* RichEdit, bool Symbole);
    // Inserts the character into the formatted-text editor at its caret; the modal result.
    static int32_t Execute(TMyFormTextEdit* TextEdit, bool Symbole);

    // Sets the dialog up for one run without showing it (Execute does this first).
    void Prepare(const QString& FontName, bool Symbole, bool CanFontChange);
    // The rich text that inserts Code as one byte of the font's code page.
    static QString RtfForChar(int32_t Code);

    const QString& ChosenFontname() const { return FFontname; }
    TFontKinds FontFamilies() const { return FFontFamilies; }

    TDataComboBox* CBFontname;
    TFontClassGroup* GBFontClasses;
    TCharListBox* CharListBox1;
    TImgButton* BtnInsert;
    TImgButton* BtnClose;
    TImgButton* BtnHelp;
    std::unique_ptr<TExtDialog> DlgFontChanged;

private:
    int32_t Run(const QString& FontName, bool Symbole, bool CanFontChange);
    void FillFontList();
    void KindClick(int32_t Kind, bool Checked);
    void AllFamiliesClick();
    void FontnameChange();
    void UpdateInsert();

    TFontKinds FFontFamilies;
    QString FFontname;
    int32_t FHelpContext = 247;
};

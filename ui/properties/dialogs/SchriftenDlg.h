// "Schrift auswählen:": picks a font family (from a list filtered by family class, each name drawn
// in its own face), a size in points, one of the four styles and a colour, with a sample of each
// style the family has and a preview. It edits either a font description or the attributes of a
// formatted-text selection; for the latter only what is decided (not mixed over the selection) is
// written back. Nothing changes before "Übernehmen". The dialog is made on first use and kept for
// the run; the class filter chosen stays in force for the rest of the run.
#pragma once

#include "foundation/settings/FontStuff.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QScrollArea;
class TDataComboBox;
class TFloatInput;
class TFontClassGroup;
class TFontInfo;
class TGPFontFamily;
class TImgButton;
class TKalColorBox;
class TMyFormTextAttributes;
class TMyRadioButton;
class TPaintBox;
class TPromptEdit;

class TDlgSchriften : public QDialog {
public:
    explicit TDlgSchriften(QWidget* Parent = nullptr);
    ~TDlgSchriften() override;

    static TDlgSchriften* Instance();

    // Edits FontInfo in place on "Übernehmen" (true); style becomes exactly the checked one.
    static bool Execute(const QString& DlgTitle, TFontInfo* FontInfo, const QString& Text);
    // Writes the decided values into the selection's attributes on "Übernehmen" (true).
    static bool Execute(const QString& DlgTitle, TMyFormTextAttributes* TextAttributes, const QString& Text);

    // The steps of Execute around the modal loop, usable without showing the dialog.
    void Prepare(const QString& DlgTitle, TFontInfo* FontInfo, const QString& Text);
    void Prepare(const QString& DlgTitle, TMyFormTextAttributes* TextAttributes, const QString& Text);
    void TakeOver(TFontInfo* FontInfo) const;
    void TakeOver(TMyFormTextAttributes* TextAttributes) const;
    // Forgets the class filter, as at the start of a run of the program.
    static void ResetFilter();

    const QString& FamilyName() const { return FFamilyName; }
    TFontKinds FontFamilies() const { return FFontFamilies; }
    bool WrongStyle() const { return FWrongStyle; }
    const QString& VorschauText() const { return FVorschauText; }
    float VorschauSize() const { return FVorschauSize; }
    int32_t VorschauStyle() const { return FVorschauStyle; }

    TFontClassGroup* GBFontClasses;
    TDataComboBox* CBFontname;
    TFloatInput* FIFontSize;
    TKalColorBox* CBFontColor;
    TMyRadioButton *RBNormal, *RBKursiv, *RBFett, *RBFettKursiv;
    TPaintBox *PBNormal, *PbKursiv, *PBFett, *PBFettKursiv, *PBVorschau;
    QScrollArea *SCNormal, *SCKursiv, *SCFett, *SCFettKursiv, *SCVorschau;
    TPromptEdit* PEVorschau;
    TImgButton *BtnOK, *BtnCancel, *ImgButton1;

private:
    void Run(const QString& FontName, const QString& Text);
    void FillFontList();
    void SelectFamily(const QString& Name);
    void CheckStyle();
    void SizeVorschau();
    // Before the window opens: wide enough for two samples side by side, within the screen.
    void OpenWideForSamples();
    void KindClick(int32_t Kind, bool Checked);
    void AllFamiliesClick();
    void PaintSample(QPainter& Canvas, const QRect& Rect, int32_t Style);
    void PaintVorschau(QPainter& Canvas, const QRect& Rect);
    void CheckRadio(TMyRadioButton* Button, bool Value);

    QScrollArea* FInhalt = nullptr; // everything but the button row
    QString FFamilyName;
    TFontKinds FFontFamilies;
    std::unique_ptr<TGPFontFamily> FFontFamily;
    bool FStyleRegular = false, FStyleItalic = false, FStyleBold = false, FStyleBoldItalic = false;
    bool FWrongStyle = false;
    QString FVorschauText;
    float FVorschauSize = 10;
    int32_t FVorschauStyle = 0;
    bool FFilling = false;
    // The colour box's reading of an undecided colour, while the user has not touched it.
    bool FFarbeOffen = false;
    uint32_t FFarbeAnfang = 0;
    // Likewise the size input's reading of an undecided size.
    bool FGroesseOffen = false;
    double FGroesseAnfang = 0;
};

// The sample text of the four style boxes.
QString SchriftMusterText();

// The sheet layout dialog "Etikettenblatt-Layout definieren:" / "… ändern:": the label shape, the
// sheet format and orientation, the label size, margins, columns, rows and gaps, staggering, the inner
// circle of CD labels, the grip hole of folder-spine labels and the second label kind, with a numbered
// preview, the dimension of the value being edited and a test print.
//
// The inputs are millimetres, the sheet tenths of a millimetre. The sheet is changed only when the
// dialog is confirmed and no other pool sheet has the same values: the duplicate check runs on a copy.
#pragma once

#include "workspace/dialogs/EtikettenLayoutZeichnen.h"

#include <QDialog>

#include <functional>

class TBlattVorschau;
class TDataComboBox;
class TFloatInput;
class TImgButton;
class TIntInput;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyRadioButton;
class TMyRadioGroup;
class QLabel;
class QStackedWidget;

class TDlgEtikettenLayout : public QDialog, public TObject {
public:
    explicit TDlgEtikettenLayout(QWidget* Parent = nullptr);
    ~TDlgEtikettenLayout() override;

    // True when Blatt was changed, or when an identical sheet is to be used instead (AnderesBlatt).
    static bool Execute(TEtikettenBlatt* Blatt, bool Neu, TEtikettenBlatt*& AnderesBlatt);

    void Fill(TEtikettenBlatt* Blatt, bool Neu);
    // The outcome of a closed dialog, as Execute returns it.
    bool Ergebnis(int32_t ModalResult, TEtikettenBlatt*& AnderesBlatt) const;
    // The inputs' values into a sheet (its standard flag and the kinds' turned flags stay).
    void WriteTo(TEtikettenBlatt* Blatt) const;
    bool Geaendert() const { return FGeaendert; }
    TBemassung Bemassung() const { return FBemassung; }
    bool Endlos() const { return FEndlos; }
    // The question when another pool sheet has the same values: 0 "Ändern", 1 "Verwerfen",
    // 2 "Anderes Blatt verwenden".
    static int32_t FrageDoppelt(QWidget* Parent);

    TDataComboBox* CBEtikettenTyp;
    TMyRadioButton *RBFormFrei, *RBFormDinA4, *RBFormDinA5, *RBFormEndlos;
    TKalPanel* PnSeitenFormat;
    TFloatInput *FISeitenHoehe, *FISeitenBreite;
    TMyRadioGroup* RGOrientierung;
    TFloatInput *FIHoehe1, *FIBreite1, *FIRandOben1, *FIRandLinks1, *FISpAbst1, *FIReiAbst1;
    TIntInput *IISpalten1, *IIReihen1;
    QLabel *LblHoehe1, *LblBreite1;
    QStackedWidget* NBSpezial;
    TDataComboBox* CBVersatz;
    TKalPanel* PnVersatz;
    TFloatInput *FIVersRandL, *FIVersRandO, *FIInnenKreis, *FIGriffLoch;
    TImgButton *BtnHorzMittig, *BtnVertMittig, *BtnLochMittig;
    TMyCheckBox* CBVersWeniger;
    TKalGroupBox* GBEtikett2;
    TFloatInput *FIHoehe2, *FIBreite2, *FIRandOben2, *FIRandLinks2, *FISpAbst2, *FIReiAbst2;
    TIntInput *IISpalten2, *IIReihen2;
    TImgButton* BtnAutoGroesse;
    TBlattVorschau* Preview;
    TImgButton *BtnTestdruck, *BtnUebernehmen, *BtnVerwerfen, *BtnHilfe;

    void BtnUebernehmenClick();
    void BtnAutoGroesseClick();
    void BtnHorzMittigClick();
    void BtnVertMittigClick();
    void BtnLochMittigClick();
    void BtnTestdruckClick();

private:
    TEtikettenTyp Typ() const;
    void SetTypControls(TEtikettenTyp Typ);
    void FillTypen();
    void SetEndlos(bool Endlos, bool Berechnen);
    void EndlosBreite();
    void EndlosHoehe();
    void UpdatePreviewSize();
    void UpdateAutoGroesse();
    void Changed();
    void FormatClick(TMyRadioButton* Button);
    void PaintPreview(QPainter& Painter);
    TFloatInput* MassInput(QWidget* Parent, double Min, double Max, TBemassung Tag);

    bool FGeaendert = false;
    bool FNeu = false;
    bool FFilling = false;
    TBemassung FBemassung = bmKeine;
    TEtikettenBlatt* FEtikettenBlatt = nullptr;
    TEtikettenBlatt* FGleichesBlatt = nullptr;
    bool FEndlos = false;
};

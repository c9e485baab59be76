// The property frames of a nutrition table field: languages, title, columns, rows, header row, notes,
// outline, font, border, and the vitamins and minerals with the columns, rows and header row of their
// separate table. The table dialog shows them on its pages, the property panel as its groups. A frame
// writes every edit straight into the field it shows and reports it through OnChanged.
#pragma once

#include "ui/properties/nutrition/NWKFrameKit.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class TFeldNWKTabelle;
class TFraRahmenLinien;
class TFeldNWKTonne;
class TFraRahmenFuellung;
class TFraRundungen;
class TFraBuchtung;
class TFraFuellung3;
class TInfoLabel;
class TKalGroupBox;
class TKalTabControl;
class TNWKTabSpalte;
class TNWKTabSpalten;
class TPromptMemo;
class TRahmenInfos;

// The separators between the languages, in their list order; the first is the line break.
const std::vector<QString>& NWKTrennerListe();

class TFraNWKSprachen : public TFraNWKBasis {
public:
    explicit TFraNWKSprachen(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTabelle* Feld);

    TDataComboBox* CBSprache[4];
    TDataComboBox* CBTrenner[3]; // B, C, D

protected:
    void DoChanged() override;

private:
    TFeldNWKTabelle* FFeld = nullptr;
};

class TFraNWKTabTitel : public TFraNWKBasis {
public:
    explicit TFraNWKTabTitel(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTabelle* Feld);

    QLineEdit* EdtTitel;
    QLabel* LbAbstand;
    TFloatInput *FIAbstand, *FITLDicke, *FISchriftGroesse;
    TKalCheckPanel *CPTitelInTab, *CPTrennline;
    TFraFuellung3* FraFuellung;
    TKalColorBox *CBTLFarbe, *CoBSchriftFarbe;
    TMyCheckBox *CBSchriftArt, *CBSchriftStyle, *CBSchriftGroesse, *CBSchriftFarbe;
    TDataComboBox *CoBSchriftArt, *CoBSchriftStyle;

protected:
    void DoChanged() override;

private:
    void UpdateAbstandLabel();
    TFeldNWKTabelle* FFeld = nullptr;
};

// The columns of the table or, with VM, of the separate table of vitamins and minerals.
class TFraNWKSpalten : public TFraNWKBasis {
public:
    explicit TFraNWKSpalten(QWidget* Parent = nullptr, bool VM = false);
    void SetInfos(TFeldNWKTabelle* Feld);
    void ShowSpalte(TNWKTabSpalte* Spalte);
    // The tabs from the field: their captions and the column each carries.
    void BuildTabs();
    TNWKTabSpalte* Spalte() const { return FSpalte; }
    // The column the tab carries.
    TNWKTabSpalte* TabSpalte(int32_t Tab) const;

    TKalTabControl* TCSpalten;
    TMyCheckBox* CBAnzeigen;
    QWidget* PnSpaBreite;
    TFloatInput *FIBreite, *FIAbstand, *FITrennLDicke;
    TKalGroupBox* GBTitel;
    TPromptMemo* PMSpaTitel;
    TKalCheckPanel *CPFuellung, *CPTrennline;
    TNWKFillRow* Fuellung;
    QRadioButton *RBFueKomplett, *RBFueEinzeln;
    TMyCheckBox* CBFueAuchSpK;
    TKalColorBox* CBTrennLFarbe;
    TMyCheckBox *CBInkludeRM = nullptr, *CBRMNeueZeile = nullptr;

private:
    TNWKTabSpalten* Spalten() const;
    QString ErsterTab() const;
    TFeldNWKTabelle* FFeld = nullptr;
    TNWKTabSpalte* FSpalte = nullptr;
    std::vector<TNWKTabSpalte*> FTabs;
    bool FVM;
};

// The rows of the table or (VM) of the separate table.
class TFraNWKZeilen : public TFraNWKBasis {
public:
    explicit TFraNWKZeilen(QWidget* Parent = nullptr, bool VM = false);
    void SetInfos(TFeldNWKTabelle* Feld);

    TKalCheckPanel *CPFuellung, *CPAbstand, *CPTrennlinie;
    QRadioButton *RBFuelZeile, *RBFuelWechselZ, *RBFuelWechselG, *RBAbstZeile, *RBAbstGruppe, *RBTrLiZeile,
        *RBTrLIGruppe;
    QRadioButton *RBZeTextOben = nullptr, *RBZeTextMittig = nullptr, *RBZeTextUnten = nullptr;
    QLabel* LbFuelWechsel;
    TNWKFillRow *FuellungA, *FuellungB;
    TFloatInput *FIAbstand, *FITrennLDicke;
    TKalColorBox* CBTrennLFarbe;

private:
    void UpdateWechsel();
    void StoreFuellung();
    TFeldNWKTabelle* FFeld = nullptr;
    bool FVM;
};

// The header row of the table or (VM) of the separate table.
class TFraNWKKopfzeile : public TFraNWKBasis {
public:
    explicit TFraNWKKopfzeile(QWidget* Parent = nullptr, bool VM = false);
    void SetInfos(TFeldNWKTabelle* Feld);

    TFloatInput *FIAbstand, *FITrLiDicke;
    TMyCheckBox *CBTrennlinie, *CBFuellung, *CBSpKFarbe, *CBSpKStyle;
    QWidget* PnTrennlinie;
    TKalColorBox *CBTrLiFarbe, *CoBSpKFarbe;
    TNWKFillRow* Fuellung;
    TDataComboBox* CoBSpKStyle;

private:
    TFeldNWKTabelle* FFeld = nullptr;
    bool FVM;
};

class TFraNWKHinweise : public TFraNWKBasis {
public:
    explicit TFraNWKHinweise(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTabelle* Feld);

    TNotifyEvent OnResize;

    TKalGroupBox* GBPortion;
    TMyCheckBox *CBPortStern, *CBRMStern, *CBRIstattRM, *CBHinwFuellen, *CBTrennlinie;
    TKalCheckPanel* CPPortAnzeigen;
    QRadioButton *RBPortInTab, *RBPortUnterTab;
    TPromptMemo* PMPortHinweis;
    QWidget *PnPortAbstand, *PnTrennlinie;
    TFloatInput *FIPortAbstand, *FIHinwAbstand, *FITrennLDicke;
    TNWKFillRow* Fuellung;
    TKalColorBox* CBTrennLFarbe;

private:
    // The edits that move other parts of the table report OnResize first.
    std::function<void()> Resizing(std::function<void()> Store);
    TFeldNWKTabelle* FFeld = nullptr;
};

// An outline form with its roundings or bulges, its line and its background, as the table's own
// outline, the separate table's and the barrels' have them.
struct TNWKFormTeil {
    TDataComboBox* CBFormType = nullptr;
    QStackedWidget* PCRahmenform = nullptr;
    QWidget *TSRechteck = nullptr, *TSRundungen = nullptr, *TSBuchtungen = nullptr;
    TFraRundungen* FraRundungen = nullptr;
    TFraBuchtung* FraBuchtung = nullptr;
    // The page of a form: none for the rectangle, roundings or flattenings, bulges; another form keeps the page.
    void ShowFormPage(int32_t Form);
    void Show(TRahmenInfos* Rahmen);
};

class TFraNWKTabelle : public TFraNWKBasis {
public:
    explicit TFraNWKTabelle(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTabelle* Feld);

    TNWKFormTeil Form;
    TMyCheckBox *CBRahmenlinie, *CBHintergrund;
    QWidget* PnRahmenlinie;
    TFloatInput* FIRahmenLDicke;
    TKalColorBox* CBRahmenLFarbe;
    TNWKFillRow* Fuellung;

protected:
    void DoChanged() override;

private:
    TFeldNWKTabelle* FFeld = nullptr;
};

// The base font of a nutrition field, with the x-height it gives and the warning below the minimum.
class TFraNWKSchrift : public TFraNWKBasis {
public:
    explicit TFraNWKSchrift(QWidget* Parent = nullptr);
    void SetInfos(TFontInfo* AktFont);
    void ShowXHoehe();

    TDataComboBox *CBFontName, *CBFontStyle;
    TFloatInput* FIFontSize;
    TKalColorBox* CBFontColor;
    QLabel* TxtXHoehe;
    TFormatLabel* FLbXHoehe;

protected:
    void DoChanged() override;

private:
    void ShowFont();
    TFontInfo* FAktFontInfo = nullptr;
};

// The border drawn around a nutrition field at a distance: its lines and outline form in the
// frame-lines frame, its fill and its distances.
class TFraNWKUmrahmung : public TFraNWKBasis {
public:
    explicit TFraNWKUmrahmung(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTabelle* Feld);
    void SetInfos(TFeldNWKTonne* Feld);

    TKalCheckPanel *CPUmrahmung, *CPFuellung;
    TFraRahmenLinien* FraRahmenLinien;
    TNWKFillRow* Fuellung;
    TMyCheckBox* CBFuelTabelle;
    QWidget* PnFuelVon;
    QRadioButton *RBFuelAussen, *RBFuelInnen;
    TKalGroupBox* GBAbstaende;
    QLabel* PnTabelle;
    TFloatInput *FIAbstandL, *FIAbstandO, *FIAbstandU, *FIAbstandR;

protected:
    void DoChanged() override;

private:
    TFeldNWKTabelle* FTabelle = nullptr;
    TFeldNWKTonne* FTonnen = nullptr;
};

// The icon field's border frame in the panel: its own class, so that both kinds keep one each.
class TFraNWKTonUmrahmung : public TFraNWKUmrahmung {
public:
    using TFraNWKUmrahmung::TFraNWKUmrahmung;
};

class TFraNWKVitUndMin : public TFraNWKBasis {
public:
    explicit TFraNWKVitUndMin(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTabelle* Feld);

    TNotifyEvent OnResize;
    TNotifyEvent OnShowTab;

    TMyCheckBox *CBGruppeAnz, *CBNeueZeile, *CBSternchen, *CBNRVmitRM, *CBRahmenlinie, *CBHintergrund;
    TKalCheckPanel* CPVMTabExtra;
    TFloatInput *FIAbstand, *FIRahmenLDicke;
    TNWKFormTeil Form;
    QWidget* PnRahmenlinie;
    TKalColorBox* CBRahmenLFarbe;
    TNWKFillRow* Fuellung;

private:
    void ApplyRules();
    std::function<void()> Resizing(std::function<void()> Store);
    TFeldNWKTabelle* FFeld = nullptr;
};

// The property frames of a nutrition icon field: layout and barrels, contents and percent area, the
// additional texts, and the barrels' outer frame. The icon dialog shows them on its pages, the
// property panel as its groups; each writes every edit straight into the field and reports it.
#pragma once

#include "ui/properties/nutrition/NWKTabFrames.h"

class QLabel;
class QStackedWidget;
class TFraRahmenLinien;
class TFeldNWKTonne;
class TPromptEdit;

class TFraNWKTonnen : public TFraNWKBasis {
public:
    explicit TFraNWKTonnen(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTonne* Feld);
    void UpdateDarstArt();
    void UpdateSchatten();

    TDataComboBox* CBDarstArt;
    QWidget* PnAbstand;
    QStackedWidget* PCAbstand;
    QWidget *TSLeer, *TSGruppe5, *TSGruppe6;
    TFloatInput *FITonAbstand, *FIZusAbstand, *FIRahmenLDicke, *FIBreite, *FITonBreite, *FITonHoehe;
    TMyCheckBox *CBPortAngaben, *CBRahmenlinie, *CBHintergrund, *CBHarterSchatten;
    TNWKFormTeil Form;
    QWidget* PnRahmenlinie;
    TKalColorBox *CBRahmenLFarbe, *CBSchattenFarbe, *CBGluehFarbe, *CBVerlaufFarbe;
    TNWKFillRow* Fuellung;
    TDataComboBox* CBSchattenArt;
    QRadioButton* BtnSchatten[4]; // unten-rechts, unten-links, oben-links, oben-rechts
    QWidget *GBSchatten, *GBGlueh, *GBVerlauf;

protected:
    void DoChanged() override;

private:
    TFeldNWKTonne* FFeld = nullptr;
};

// The fonts of names, amounts and percentages, and the percent area.
class TFraNWKTonInhalte : public TFraNWKBasis {
public:
    explicit TFraNWKTonInhalte(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTonne* Feld);
    void UpdateProzForm();

    // One font panel: style, size and colour with their use boxes, and the x-height it gives.
    struct TSchriftTeil {
        TMyCheckBox *CBStyle, *CBGroesse, *CBFarbe;
        TDataComboBox* CoBStyle;
        TFloatInput* FIGroesse;
        TKalColorBox* CoBFarbe;
        QLabel* TxtXHoehe;
        TFormatLabel* FLbXHoehe;
    };
    TSchriftTeil Bez, Wert, Proz;
    TMyCheckBox *CBWertInProzBer, *CBLinie, *CBFuellung;
    TIntInput* IIProzSterne;
    TDataComboBox* CBProzForm;
    QWidget *PnFormGroesse, *PnFormLage, *PnFormSteg, *PnLinieFuellung;
    QLabel* LbFormBreite;
    TFloatInput *FIProzFormBreite, *FIProzFormHoehe, *FIProzFormLage, *FIProzFormSteg, *FILiDicke;
    QWidget* PnFormHoehe;
    TKalColorBox* CBLiFarbe;
    TNWKFillRow* Fuellung;

private:
    void BaueSchrift(TSchriftTeil& Teil, QWidget* Parent, QBoxLayout* Into, const QString& Name,
                     std::function<TFontInfo*()> Font);
    void ShowSchrift(TSchriftTeil& Teil, TFontInfo* Font);
    void ShowXHoehe(TSchriftTeil& Teil, TFontInfo* Font);
    TFeldNWKTonne* FFeld = nullptr;
    std::vector<std::pair<TSchriftTeil*, std::function<TFontInfo*()>>> FSchriften;
};

// The portion, reference-intake and energy texts of the icons.
class TFraNWKZusTexte : public TFraNWKBasis {
public:
    explicit TFraNWKZusTexte(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTonne* Feld);

    struct TTextTeil {
        TPromptEdit* PEText;
        TMyCheckBox *CBSArt, *CBSStyle, *CBSFarbe, *CBSGroesse;
        TDataComboBox *CoBSArt, *CoBSStyle;
        TKalColorBox* CoBSFarbe;
        TFloatInput* FISGroesse;
        QLabel* TxtXHoehe;
        TFormatLabel* FLbXHoehe;
        QWidget* PnText = nullptr; // stars and single line, only for the standard text
        TIntInput* IISterne = nullptr;
        TMyCheckBox *CBEinzeilig = nullptr, *CBGebogen = nullptr;
        std::function<TFontInfo*()> Font;
    };
    TTextTeil Port, RM, P100;
    TKalCheckPanel* CPRMText;
    TDataComboBox* CBP100Lage;

protected:
    void DoChanged() override;

private:
    void BaueText(TTextTeil& Teil, QWidget* Parent, QVBoxLayout* Into, const QString& Name,
                  std::function<QString&()> Text, bool MitSternen);
    void ShowText(TTextTeil& Teil, const QString& Text);
    void ShowXHoehe(TTextTeil& Teil);
    void EnableFont(TTextTeil& Teil);
    TFeldNWKTonne* FFeld = nullptr;
};

// The barrels' outer frame: its switch and, inside it, its lines and outline form.
class TFraNWKTonAussen : public TFraNWKBasis {
public:
    explicit TFraNWKTonAussen(QWidget* Parent = nullptr);
    void SetInfos(TFeldNWKTonne* Feld);

    TKalCheckPanel* CPTonRahmenZeigen;
    TFraRahmenLinien* FraRahmenLinien;

protected:
    void DoChanged() override;

private:
    TFeldNWKTonne* FFeld = nullptr;
};

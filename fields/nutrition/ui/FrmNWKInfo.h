// "Informationen zur Nährwertkennzeichnung:": the window in which the user enters the document's
// nutrition data. Every change goes into NWKInfos() at once; "Übernehmen" keeps the changes,
// "Verwerfen" and the close box restore the data as it was when the window opened, asking first when
// something was changed.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class TDataComboBox;
class TExtDialog;
class TFloatInput;
class TIntInput;
class TNWKAngabeBasis;

class TFrmNWKInfo : public QDialog {
public:
    explicit TFrmNWKInfo(QWidget* Parent = nullptr);
    ~TFrmNWKInfo() override;

    // Shows the window for the document's nutrition data; true when the user took the changes over
    // (the layout is then marked as modified). Otherwise the data is back as it was.
    static bool Execute();
    // Loads the controls from the data and takes the snapshot for a later discard.
    void LoadInfos();
    bool Changed() const { return FChanged; }

    QGroupBox* GBAngaben;
    QTableWidget* SGAngaben;
    QRadioButton* RBNurPflicht;
    QRadioButton* RBMitMenge;
    QRadioButton* RBAlle;
    QGroupBox* GBAllgemein;
    QRadioButton* RBEinheitG;
    QRadioButton* RBEinheitML;
    QCheckBox* CBGetraenk;
    QCheckBox* CBBrennwert;
    QCheckBox* CBDavonEinr;
    QCheckBox* CBDavonSpiegel;
    TDataComboBox* CBPortBez;
    QLabel* LbPackungE;
    TFloatInput* FIPackung;
    QLabel* LbPortion;
    QLabel* LbPortionE;
    TFloatInput* FIPortion;
    QCheckBox* CBPortCirca;
    QLabel* LbPortDezSt;
    TIntInput* IIPortDezStellen;
    TIntInput* IIRMDezStellen;
    QCheckBox* CBKleinFlaeche;
    QGroupBox* GBAngabe;
    QLabel* LbMenge100;
    TFloatInput* FIMenge100;
    QLabel* LBMengeE;
    QWidget* PnAnzeigeAb;
    QLabel* TxtAnzeigeAb;
    QCheckBox* CBAnzeigen;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    std::unique_ptr<TExtDialog> DlgVerwerfen;

    // The entry in the lower right box; nil before a row was chosen.
    TNWKAngabeBasis* Angabe() const { return FAngabe; }
    void ShowAngabe(TNWKAngabeBasis* Angabe);
    // Refills the grid by the chosen filter and keeps the shown entry selected when it has a row.
    void FillAngabenGrid();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void Geaendert(bool Neuzeichnen);
    void ZeichneGrid();
    void UpdateAnzeigenCheck();
    void UpdatePortBezLabels();
    void UpdateEinheit();
    bool Verwerfen();

    TNWKAngabeBasis* FAngabe = nullptr;
    bool FUpdating = false;
    bool FChanged = false;
};

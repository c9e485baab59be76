// The sheet information dialog "Infos zum kompletten Etikettenblatt": which label sheet the document
// uses (a favourite, one found by the assistant, a new or a changed definition), how it is printed,
// the options, the print date, the general font and the four counters. On "Übernehmen" it records the
// layout for undo, writes everything into the program layout and rebuilds the label pages when the
// sheet or its turning changed; on "Verwerfen" the layout stays as it was.
#pragma once

#include "document/sheets/EtikettenBlatt.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class TBlattVorschau;
class TDataComboBox;
class TPrinter;
class TPrinterComboBox;
class TFavoritenBlatt;
class TFloatInput;
class TFontInfo;
class TImgButton;
class TIntInput;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyListBox;
class TMyPageControl;
class TMyRadioButton;
class TTGALayout;
class QDateEdit;
class QLabel;
class QTabWidget;

class TDlgLayoutBlatt : public QDialog, public TObject {
public:
    explicit TDlgLayoutBlatt(QWidget* Parent = nullptr);
    ~TDlgLayoutBlatt() override;

    // True when confirmed; AnderesBlatt tells that the sheet or its turning changed and the label
    // pages were rebuilt.
    static bool Execute(TTGALayout* Layout, bool Neu, bool& AnderesBlatt);

    void Fill(TTGALayout* Layout, bool Neu);
    // Lists the printers of Printer, sorted, and chooses Current (none when it is not among them).
    void ListPrinters(TPrinter* Printer, const QString& Current);
    // "Übernehmen": the checks, then the layout is written; false (dialog left open) when a check
    // keeps it open.
    bool Uebernehmen(bool& AnderesBlatt);
    TEtikettenBlatt* EtiBlatt() const { return FEtiBlatt; }
    TFavoritenBlatt* Favorit() const { return FFavorit; }

    // The sheet choices of the page "Etikettenblatt:".
    void SetEtiBlatt(TEtikettenBlatt* Blatt);
    void BtnAuswaehlenClick();
    void BtnNeuesLayoutClick();
    void BtnLayoutAendernClick();
    void LBFavoritenClick();
    // The favourites' pop-up commands "Namen ändern ..." and "Aus Favoriten entfernen" (enabled with
    // a favourite only); the shown sheet stays.
    bool FavoritenBefehle() const { return FFavorit != nullptr; }
    void MIUmbenennenClick();
    void MIEntfernenClick();
    // The other dialogs the choices open; tests and the application may set them.
    std::function<int32_t(TEtikettenBlatt*& Blatt)> Assistent;
    std::function<bool(TEtikettenBlatt* Blatt, bool Neu, TEtikettenBlatt*& AnderesBlatt)> LayoutDialog;
    // Moves the fields of the second label to the first (the program field list's service); unset,
    // the fields take the first label's region and its active layer.
    std::function<void(const std::vector<class TFeldBasis*>& Felder)> FelderZuEtikett1;

    QTabWidget* PCSeiten;
    QTabWidget* PCBlatt;
    TMyListBox* LBFavoriten;
    QLabel *TxtArt, *TxtBreite, *TxtHoehe, *TxtSpalten, *TxtReihen, *TxtBlattformat, *TxtBlattgroesse;
    QLabel *TxtFormatText, *TxtEtikettenTyp, *TxtAufteilung, *TxtRandLinks, *TxtRandOben, *TxtHorzAbst, *TxtVertAbst;
    TBlattVorschau* Preview1;
    TImgButton *BtnAuswaehlen, *BtnNeuesLayout, *BtnLayoutAendern;
    TPrinterComboBox* CBDrucker;
    TDataComboBox* CBDruckArt;
    TMyCheckBox *BtnSchnittM, *BtnSchnittL;
    TKalGroupBox* GBLinien;
    TFloatInput* FIDicke;
    TDataComboBox* CBFarbe;
    TIntInput* IIAnzKopien;
    TMyCheckBox *CBBlattKippen, *CBLetzteReihe;
    TKalPanel* PnLetzteReihe;
    TFloatInput *FILetzteReihe, *FIZugabe;
    TMyRadioButton *RBTagesdatum, *RBOffset, *RBFestDatum;
    TKalPanel *PnOffset, *PnFestDatum;
    TIntInput *IITage, *IIWochen, *IIMonate, *IIJahre;
    QDateEdit* DEFestDatum;
    QLabel* TxtAktWert;
    TDataComboBox *CBFontName, *CBFontStyle, *CBFontColor;
    TFloatInput* FIFontSize;
    QLabel* PnSample;
    struct TZaehlerSeite {
        TIntInput *Start, *Schritt, *Ende, *AktStand;
        TMyCheckBox* Speichern;
        QWidget* Seite;
    };
    std::array<TZaehlerSeite, 4> Zaehler{};
    TImgButton *BtnUebernehmen, *BtnVerwerfen, *BtnHilfe;

    // "Aktueller Wert:" of the print date.
    QDateTime AktDruckDatum() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowBlattInfo();
    void FillFavoriten();
    void SelectFavorit();
    void UpdateDruckDatum();
    void UpdateFont();
    // Takes a sheet made new (by the assistant or "&Neues Layout") after the layout dialog defined it.
    void NeuesBlatt(std::unique_ptr<TEtikettenBlatt> Blatt);
    bool CheckEtikett2();
    bool CheckZaehler();
    void FavoritFrage();
    // The message on a taken favourite name; true when the user will give another.
    bool NochmalFragen(const QString& Name);
    void ApplyTo(TTGALayout* Layout);

    TEtikettenBlatt* FEtiBlatt = nullptr;
    TFavoritenBlatt* FFavorit = nullptr;
    std::unique_ptr<TFontInfo> FFontInfo;
    bool FNeu = false;
    TTGALayout* FOldLayout = nullptr;
    bool FUpdating = false;
    bool FAnderesBlatt = false;
};

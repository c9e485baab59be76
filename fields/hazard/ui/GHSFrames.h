// The frames that edit a hazard label field, shared by its dialog and the property panel: the basic
// settings (layout, fill, frame, inner lines, signal word, text of the simple layout), the pictogram
// choice, the pictogram size, the product and supplier texts and the hazard and precautionary
// statements with the phrase picker. Each frame writes every edit into the field it was given at once
// and reports through its events; typing is reported 500 ms after the last keystroke. A frame never
// records undo and holds no copy of the field: SetInfos binds it again.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class TExtDialog;
class TFeldCLP_GHS;
class TFloatInput;
class TFontInfo;
class TKalColorBox;
class TPictureView;
struct TGHSSatz;

// Frames with typed texts: the 500 ms timer and the font chooser of their memos.
class TFraGHSBase : public QWidget, public TObject {
public:
    explicit TFraGHSBase(QWidget* Parent);
    ~TFraGHSBase() override;
    TFeldCLP_GHS* Feld() const { return FFeld; }
    // Reports pending typing at once.
    void FlushTyping();

    TNotifyEvent OnChanged;
    TNotifyEvent OnInputChanged;
    QTimer* Timer1;

protected:
    void DoChanged();
    // A memo whose every change goes into the field through Store and is reported after the pause.
    QPlainTextEdit* Memo(const QString& Name, std::function<void(const QString&)> Store);
    // The font chooser for one text: title "Schrift für "Name" auswählen:", sample from the memo.
    void SelectFont(QPlainTextEdit* Memo, TFontInfo* Font, const QString& Name, const QString& Sample = QString());
    // The special-character picker in the memo's font; the character replaces the selection.
    void InsertSpecialChar(QPlainTextEdit* Memo, const TFontInfo* Font);
    QToolButton* FontButton(QPlainTextEdit* Memo, std::function<TFontInfo*()> Font, const QString& Name);
    QToolButton* CharButton(QPlainTextEdit* Memo, std::function<TFontInfo*()> Font);
    TFloatInput* Input(const QString& Name, double Min, double Max, double Step);

    TFeldCLP_GHS* FFeld = nullptr;
    bool FUpdating = false;
    std::unique_ptr<TExtDialog> MsgRangeError;
};

class TFraObjCLP_GHS : public TFraGHSBase {
public:
    explicit TFraObjCLP_GHS(QWidget* Parent = nullptr);
    void SetInfos(TFeldCLP_GHS* Feld);

    TNotifyEvent OnTypeChanged;

    QComboBox* CBTyp;
    TKalColorBox *CBFuellung, *CBRaFarbe, *CBILFarbe;
    QCheckBox *CPRahmen, *CPILinien, *CBRaRundung;
    TFloatInput *FIRaDicke, *FIILDicke;
    QRadioButton *RBSWOhne, *RBSWAchtung, *RBSWGefahr;
    QComboBox* CBSGHorzAusr;
    QLabel* LbSGHorzAusr;
    QToolButton *BtnSGFont, *BtnTxtFont;
    QWidget* PnText;
    QPlainTextEdit* MmText;

private:
    void UpdateControls();
};

class TFraGHSPiktogramme : public TFraGHSBase {
public:
    explicit TFraGHSPiktogramme(QWidget* Parent = nullptr);
    void SetInfos(TFeldCLP_GHS* Feld);
    void UpdateTyp();

    QRadioButton *RBSymbGefahr, *RBSymbTransport;
    TPictureView* PVSymbole;

private:
    void FillSymbolListe();
    void SetTransport(bool Transport);
};

class TFraGHSPikGroesse : public TFraGHSBase {
public:
    explicit TFraGHSPikGroesse(QWidget* Parent = nullptr);
    void SetInfos(TFeldCLP_GHS* Feld);
    void UpdateTyp();

    QComboBox* CBAnordnung;
    QRadioButton *RBOptimaleGr, *RBFesteGr, *RBRelativeGr;
    QWidget *PnFesteGroesse, *PnRelativeGroesse, *PnSymbAreaSize;
    TFloatInput *FIFesteGroesse, *FIRelativeGroesse, *FIMinGroesse, *FIMaxGroesse, *FISymbAbstand, *FISymbAreaSize;
    QLabel* FLSymbAreaSize;

private:
    void EnablePanels();
};

class TFraGHSTexte : public TFraGHSBase {
public:
    explicit TFraGHSTexte(QWidget* Parent = nullptr);
    void SetInfos(TFeldCLP_GHS* Feld);

    QPlainTextEdit *MmProduktname, *MmUntertitel, *MmMenge, *MmZusatz, *MmFirma;
};

class TFraGHSSaetze : public TFraGHSBase {
public:
    explicit TFraGHSSaetze(QWidget* Parent = nullptr);
    void SetInfos(TFeldCLP_GHS* Feld);

    QCheckBox *CBHUeberschrift, *CBPUeberschrift, *CBTrennlinie;
    QPlainTextEdit *PMHSaetze, *PMPSaetze;
    QPushButton *BtnHSatz, *BtnPSatz;
    QToolButton *BtnHTrennstelle, *BtnBTrennstelle;

    // The reference under the caret of each memo (1-based start, length), valid for its memo's text
    // at the time it was found; none after SetInfos.
    struct TRefState {
        bool Token = false;
        int32_t SelStart = 0;
        int32_t SelLength = 0;
        QString Text; // the reference's text when it was found
    };
    TRefState HRef, PRef;
    // Runs the phrase picker for one memo (H: H and EUH statements) and inserts or replaces.
    void PickPhrase(bool H);
    // Finds the reference under the memo's caret again and sets the button's caption.
    void UpdateRefState(bool H);
};

// The phrase picker: one H, EUH or P statement with up to two parameters, returned as a reference.
class TDlgCLP_GHS_Saetze : public QDialog {
public:
    explicit TDlgCLP_GHS_Saetze(QWidget* Parent = nullptr);
    // Satz: empty to insert, or the reference to change (with its brackets); on "Übernehmen" the new
    // reference, or empty when no statement was chosen. Runs modally.
    static bool Execute(QString& Satz, bool H_Saetze);
    static TDlgCLP_GHS_Saetze* Instance();

    // Prepares the dialog for Satz without running it; Result gives the reference it would return.
    void Prepare(const QString& Satz, bool H_Saetze);
    QString Result() const;
    // The statement's text as it will read with the current parameters, marks removed.
    QString PhrasePreviewText(const TGHSSatz* Satz) const;

    QRadioButton *RBHSaetze, *RBEUHSaetze, *RBAlleKategorien, *RBNurKategorie;
    QWidget* PnHSaetze;
    QComboBox *CBKategorien, *CBSaetze;
    QLabel* TxtSatz;
    QWidget *PnZusatz1, *PnZusatz2;
    QLabel *LbZusatz1, *LbZusatz2;
    QLabel *LbEinheit1, *LbEinheit2; // the unit after a parameter's value
    QLineEdit *EdtZusatz1, *EdtZusatz2;
    QPushButton *BtnUebernehmen, *BtnVerwerfen;

private:
    void FillCategories();
    void FillPhrases();
    void SelectPhrase(const TGHSSatz* Satz);
    void ShowPhrase(const TGHSSatz* Satz);

    bool FH_Saetze = true;
    const TGHSSatz* FAktSatz = nullptr;
    QString FZusatz[2];
    bool FUpdating = false;
};

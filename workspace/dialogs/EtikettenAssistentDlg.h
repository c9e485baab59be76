// The label-sheet assistant "Assistent zur Auswahl des Etikettenblattes:": four steps (sheet format,
// label shape, columns and rows, label size) narrow the pool down to one sheet; "&Neues Layout" instead
// returns a new sheet built from the choices so far, for the sheet layout dialog to complete.
#pragma once

#include "document/sheets/EtikettenBlatt.h"

#include <QDialog>

#include <memory>

class TBlattVorschau;
class TEtikettenPool;
class TStrings;
class TDataComboBox;
class TImgButton;
class TKalGroupBox;
class TMyListBox;
class TMyRadioButton;
class QLabel;
class QStackedWidget;

class TDlgEtiAssistent : public QDialog, public TObject {
public:
    enum TStatus { sFormat, sEtiTyp, sVerteilung, sEtiMasse };

    explicit TDlgEtiAssistent(QWidget* Parent = nullptr);
    ~TDlgEtiAssistent() override;

    // The modal result: 6 (Yes): EtikettenBlatt is the chosen pool sheet; 1 (OK): a new sheet the
    // caller owns; otherwise it is unchanged. Each run has a window of its own over Parent.
    static int32_t Execute(TEtikettenBlatt*& EtikettenBlatt, QWidget* Parent = nullptr);

    // Prepares a run (start of Execute without showing).
    void Start(TEtikettenBlatt* Blatt);
    // The sheet a closed run hands back for its result (a new one for OK, owned by the caller).
    TEtikettenBlatt* Ergebnis(int32_t ModalResult, TEtikettenBlatt* Blatt) const;
    TStatus Status() const { return FStatus; }
    const TEtikettenBlatt* AuswInfo() const { return FAuswInfo.get(); }
    TEtikettenBlatt* Blatt() const { return FBlatt; }

    void BtnWeiterClick();
    void BtnZurueckClick();

    QStackedWidget* PCSchritte;
    TMyRadioButton *RBDINA4, *RBDINA5, *RBFrei, *RBEndlos;
    TDataComboBox *CBFormatFrei, *CBAusrichtung;
    TMyListBox *LBEtikettenTypen, *LBSpalten, *LBReihen, *LBEtikettenMasse;
    TKalGroupBox* GBInfo;
    QLabel *TxtRandLinks, *TxtRandOben, *TxtHorzAbst, *TxtVertAbst, *TxtVersatz, *TxtInnenKreis, *TxtGriffLoch;
    QLabel *TxtFormat, *TxtEtikettenTyp, *TxtVerteilung;
    QLabel* Kopf[4];
    // Says what to choose while "Weiter" is off.
    QLabel* LbHinweis;
    TBlattVorschau* Preview;
    TImgButton *BtnHilfe, *BtnZurueck, *BtnWeiter, *BtnAbbrechen, *BtnNeuesLayout;

private:
    void SetStatus(TStatus Status);
    // Where the focus goes on the step shown: what is to be chosen there first.
    QWidget* ErsteWahl() const;
    void UpdateWeiter();
    void UpdatePreviewSize();
    void FormatClick();
    void FillList(TMyListBox* List, void (TEtikettenPool::*Fill)(TStrings*, const TEtikettenBlatt*));
    void FillMasse();
    // Selects the entry when the list has exactly one, or the one with Key; applies it.
    bool SelectEinzig(TMyListBox* List);
    void TypClick();
    void SpaltenClick();
    void ReihenClick();
    void MasseClick();
    void ShowInfo();
    void PaintPreview(QPainter& Painter);
    bool Geaendert() const;

    TEtikettenBlatt* FBlatt = nullptr;
    std::unique_ptr<TEtikettenBlatt> FAuswInfo;
    TStatus FStatus = sFormat;
};

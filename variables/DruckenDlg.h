// The print dialog "Drucken ...": what a print run prints (identical labels or a range of the filtered records),
// the copies of each label, the four counters A to D, cut marks or lines and the printer, with the label and sheet
// counts of the run. It reads and writes the program-wide counter globals and leaves its results in the Print…
// globals below. The layout and the printer are reached through TDruckLayoutInfo and hooks, so the dialog depends
// on nothing above this folder; the caller copies the values from and back into its layout.
#pragma once

#include "document/layout/TGA_LayoutBlatt.h"
#include "platform/rtl/Object.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class TFloatInput;
class TIntInput;
class TPrinterNameLabel;

extern int32_t PrintLabelsWanted; // 1 at program start; kept for the run of the program
extern int32_t PrintCount;
extern int32_t PrintFirstRecord;
extern int32_t PrintLastRecord;
extern bool PrintCutMarks;
extern bool PrintCutLines;
extern float PrintCutLineWidth;    // tenths of a millimetre
extern uint32_t PrintCutLineColor; // ARGB

// The values of the layout that the dialog shows; DruckArt is the only one it writes back.
struct TDruckLayoutInfo {
    TDruckArt DruckArt = daGleich;
    bool DruSchnittMarken = false;
    bool DruSchnittLinien = false;
    float DruLinienDicke = 2; // tenths of a millimetre
    uint32_t DruLinienFarbe = 0xFF000000;
    int32_t AnzKopien = 1;
    // Labels printed on one sheet for the current printer; recounted through UpdateDruckEtiketten when set.
    int32_t DruckEtiketten = 1;
    std::function<int32_t()> UpdateDruckEtiketten;
    std::function<QString()> PrinterName;
    // The printer setup of the main window (with its warnings); returns after the user closed it.
    std::function<void()> PrinterSetup;
    // The mail-merge options dialog.
    std::function<void()> Optionen;
};

// What the count line shows.
struct TDruckZahlen {
    int32_t Etiketten = 0;
    QString Blaetter;
    bool HinweisSichtbar = false;
    QString Hinweis;
};

// The count line as a reader sees it: "Es wird 1 Etikett bedruckt, das entspricht (ca.) 0,08 Blättern." for
// one label, the plural for any other count, and "1 Blatt" for a sheet of exactly one.
QString DruckZahlenSatz(const TDruckZahlen& Zahlen);

// Labels and sheets of a run of Count contents, Copies each, PerSheet labels on a sheet. No label fitting a sheet
// shows no sheet figure instead of dividing by zero.
TDruckZahlen CalcDruckZahlen(int32_t Count, int32_t Copies, int32_t PerSheet);
// The wanted labels rounded up to the next full sheet; a whole sheet grows by one.
int32_t AddDruckBlatt(int32_t Wanted, int32_t PerSheet);
// True when a counter with start S, end E and step K moves: it reaches at least one value besides its start.
bool ZaehlerBewegtSich(int32_t S, int32_t E, int32_t K);

class TDlgDrucken : public QDialog, public TObject {
public:
    TDlgDrucken(TDruckLayoutInfo& Layout, bool Seriendruck, QWidget* Parent = nullptr);

    // Shows the dialog modally; true when the user started printing, with the results stored.
    static bool Execute(TDruckLayoutInfo& Layout, bool Seriendruck);

    // Asked for a counter that would stay at its start; returns 6 (Yes) to print anyway. A message box when empty.
    std::function<int32_t(const QString& Text)> OnAskZaehler;
    // Told the range of an input that refused a value ("Fehlerhafter Wert!"). A message box when empty.
    std::function<void(const QString& Text)> OnRangeError;

    TPrinterNameLabel* TxtDrucker;
    QToolButton* BtnDrucker;
    QRadioButton* RBGleich;
    QWidget* PnGleich;
    TIntInput* IIKopien;
    QToolButton* BtnAddBlatt;
    QRadioButton* RBSeriendruck;
    QWidget* PnSeriendruck;
    QRadioButton* RBSDAlles;
    QRadioButton* RBSDVonBis;
    QWidget* PnSDVonBis;
    TIntInput* IISDVonSatz;
    TIntInput* IISDBisSatz;
    QPushButton* BtnSROptionen;
    TIntInput* IIAnzKopien;
    QLabel* TxtAnzahlen; // the count line, DruckZahlenSatz
    QLabel* FLHinweis;
    QToolButton* BtnSchnittM;
    QLabel* LbSchnittM;
    QToolButton* BtnSchnittL;
    QLabel* LbSchnittL;
    QGroupBox* GBLinien;
    TFloatInput* FIDicke;
    QToolButton* CBFarbe;
    QGroupBox* GBZaehler[4];
    TIntInput* IIStartwert[4];
    TIntInput* IISchrittweite[4];
    TIntInput* IIAktZaehler[4];
    QToolButton* BtnAufStart[4];
    TIntInput* IIEndwert[4];
    QCheckBox* CBSpeichern[4];
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHilfe;

    uint32_t Farbe() const { return FFarbe; }
    void SetFarbe(uint32_t Value);
    // Recomputes PrintCount and the count line.
    void UpdateCounts();
    // Fits the record range to the filtered list.
    void FitRange();

    // Checks the counters A to D; false when the user refused one (its end input then has the focus).
    bool CheckCounters();
    void accept() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildForm();
    void KindChanged();
    void RangeChanged(bool FromChanged);
    void CutChanged(QToolButton* Pressed);
    void StoreResults();

    TDruckLayoutInfo& FLayout;
    uint32_t FFarbe = 0xFF000000;
    bool FFilling = false;
};

// The pages on which a person composes the parts of an AutoText placeholder: counter, date, time, calendar week,
// random number and variable. The AutoText dialog shows all of them as tabs; the program-function dialog shows one
// without its source or counter choice. Each page copies its controls into the parts of variables/AutoTextCode.h
// and back and reports every change through OnChange (not while parts are being set).
#pragma once

#include "platform/rtl/Object.h"
#include "variables/AutoTextCode.h"

#include <QWidget>

#include <cstdint>

class QBoxLayout;
class QHBoxLayout;
class QCheckBox;
class QDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TIntInput;
class TKalCheckPanel;

// Shared by the pages: the change event and the guard that keeps it quiet while parts are set.
class TAutoTextPage : public QWidget, public TObject {
public:
    explicit TAutoTextPage(QWidget* Parent) : QWidget(Parent) {}

    TNotifyEvent OnChange;
    // The integer inputs of the page, so that the dialog can hang its range message on them.
    QList<TIntInput*> Inputs;

protected:
    void Changed();
    TIntInput* AddInput(int32_t Min, int32_t Max);
    QRadioButton* AddRadio(const QString& Caption);
    QCheckBox* AddCheck(const QString& Caption);
    QComboBox* AddCombo(const QStringList& Items);
    bool FSetting = false;
};

class TCounterPage : public TAutoTextPage {
public:
    // WithCounter shows the counter letters and the step of the chosen counter.
    TCounterPage(QWidget* Parent, bool WithCounter);

    TCounterCode Code() const;
    void SetCode(const TCounterCode& Code);
    // The stored step of the chosen counter into the step input, with the note for a step of 0.
    void LoadStep();

    QRadioButton* RBZaehler[4] = {};
    QRadioButton* RBAktStand;
    QRadioButton* RBStartwert;
    QRadioButton* RBEndwert;
    QCheckBox* CBZaehler;
    TIntInput* IIZaehler;
    QCheckBox* CBOffset;
    TIntInput* IIOffset;
    TIntInput* IISchrittweite = nullptr;
    QLabel* LbHinweis = nullptr;

private:
    void UpdateEnabled();
};

class TDatePage : public TAutoTextPage {
public:
    TDatePage(QWidget* Parent, bool WithSource);

    TDateCode Code() const;
    void SetCode(const TDateCode& Code);

    QGroupBox* RGDatumQuelle = nullptr;
    QRadioButton* RBTagesdatum = nullptr;
    QRadioButton* RBDruckdatum = nullptr;
    QRadioButton* RBDatumStandard;
    QRadioButton* RBDatumFormat;
    QWidget* PnDatumFormat;
    QComboBox* CBDatumWert[3];
    QComboBox* CBDatumTrenner[2];
    QCheckBox* CBTag2stellig;
    QCheckBox* CBMonat2stellig;
    QCheckBox* CBJahr4stellig;
    QCheckBox* CBMonatKurz;
    QCheckBox* CBMonatLang;
    TIntInput* IIDatumTage;
    TIntInput* IIDatumMonate;
    TIntInput* IIDatumJahre;
};

class TTimePage : public TAutoTextPage {
public:
    explicit TTimePage(QWidget* Parent);

    TTimeCode Code() const;
    void SetCode(const TTimeCode& Code);

    QRadioButton* RBZeitStandard;
    QRadioButton* RBZeitFormat;
    QWidget* PnZeitFormat;
    QComboBox* CBZeitTrenner;
    QCheckBox* CBStunden2stellig;
    QCheckBox* CBMinuten2stellig;
    QCheckBox* CBSekundenAnzeigen;
    QCheckBox* CBSekunden2stellig;
    TIntInput* IIStunden;
    TIntInput* IIMinuten;
    QLabel* LbSekunden;
    TIntInput* IISekunden;

private:
    void UpdateSeconds();
};

class TWeekPage : public TAutoTextPage {
public:
    TWeekPage(QWidget* Parent, bool WithSource);

    TWeekCode Code() const;
    void SetCode(const TWeekCode& Code);

    QGroupBox* RGWocheQuelle = nullptr;
    QRadioButton* RBTagesdatum = nullptr;
    QRadioButton* RBDruckdatum = nullptr;
    QRadioButton* RBWocheStandard;
    QRadioButton* RBWocheFormat;
    QWidget* PnWocheFormat;
    QComboBox* CBWocheWert[2];
    QComboBox* CBWocheTrenner;
    QCheckBox* CBWWoche2stellig;
    QCheckBox* CBWJahr4stellig;
    TIntInput* IIWocheWochen;
    TIntInput* IIWocheJahre;
};

class TRandomPage : public TAutoTextPage {
public:
    explicit TRandomPage(QWidget* Parent);

    TRandomCode Code() const;
    void SetCode(const TRandomCode& Code);

    TIntInput* IIZufall;
    QCheckBox* CBZufallNullen;
};

// The decimals of a number: -1 for only the decimals needed.
class TDecimalsRow : public QWidget {
public:
    explicit TDecimalsRow(QWidget* Parent);
    TIntInput* IIVarKommaStellen;
};

// The choice of a text part: a single character (optional), from - to, or from and a count; positions counted from
// the left or the right. Only the panel of the chosen kind is enabled.
class TCharSelectionPanel : public TAutoTextPage {
public:
    TCharSelectionPanel(QWidget* Parent, bool WithSingle);

    TCharSelection Selection() const;
    void SetSelection(const TCharSelection& Selection);
    // Enables the panel of the chosen kind (all of them off while Active is false).
    void UpdatePanels(bool Active);

    QRadioButton* RBEinzelZeichen = nullptr;
    QWidget* PnEinzelZeichen = nullptr;
    TIntInput* IIEZPosition = nullptr;
    QRadioButton* RBEZLinks = nullptr;
    QRadioButton* RBEZRechts = nullptr;
    QRadioButton* RBVonBisZeichen;
    QWidget* PnVonBisZeichen;
    TIntInput* IIVBVonPosition;
    QRadioButton* RBVBLinks;
    QRadioButton* RBVBRechts;
    TIntInput* IIVBBisPosition;
    QRadioButton* RBVonXZeichen;
    QWidget* PnVonXZeichen;
    TIntInput* IIVXVonPosition;
    QRadioButton* RBVXVonLinks;
    QRadioButton* RBVXVonRechts;
    TIntInput* IIVXZeichen;
    QRadioButton* RBVXZchnLinks;
    QRadioButton* RBVXZchnRechts;

private:
    bool FActive = true;
};

class TVariablePage : public TAutoTextPage {
public:
    explicit TVariablePage(QWidget* Parent);

    // The parts with the instruction kept as read until the person changes a text-part or decimals control.
    TVariableCode Code() const;
    void SetCode(const TVariableCode& Code);

    QComboBox* CBVarName;
    TKalCheckPanel* CPVarTextTeil;
    TCharSelectionPanel* Teil;
    TIntInput* IIVarKommaStellen;

private:
    void InstructionChanged();
    QString FAnweisung;
};

// The text of an integer input as typed, trimmed.
QString InputText(const TIntInput* Input);
// A new integer input with its range and value.
TIntInput* NewIntInput(QWidget* Parent, int32_t Min, int32_t Max, int32_t Value);
// The row of an interval chooser: Combo, then the panel with the label count (2 to 1000, kept in range) and
// "Etiketten", which the caller shows for the chooser's "every n labels" item.
QHBoxLayout* LabelIntervalRow(QWidget* Parent, QComboBox* Combo, QWidget*& Panel, TIntInput*& Input);

// The "Format:" and "Vorschau:" lines under the pages of the placeholder dialogs, added to Box.
void AddFormatLines(QWidget* Owner, QBoxLayout* Box, QLabel*& Format, QLabel*& Vorschau);
// Shows Text as the format and what Placeholder expands to now as the preview (an expansion error shows its
// message).
void ShowFormat(QLabel* Format, QLabel* Vorschau, const QString& Text, const QString& Placeholder);
// The buttons row "Übernehmen" (default, result 6) and "Verwerfen" (result 7) of a placeholder dialog; the row, for
// further buttons.
QHBoxLayout* AddDecisionButtons(QDialog* Owner, QBoxLayout* Box, QPushButton*& Ja, const QString& JaCaption,
                        QPushButton*& Nein, const QString& NeinCaption);

// The sub-sheets of the prompt sheet in the variables manager, one per prompt kind: the text prompt (character
// class or own input mask, lengths, default and placeholder text), the value prompt (decimals, increment, range,
// default and placeholder value), the date prompt (default date and output format with preview) and the list prompt
// (the choices, edited in place, and the default choice). The settings all prompts share stay with the manager.
#pragma once

#include "platform/rtl/Object.h"

#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDatePage;
class TFloatInput;
class TIntInput;
class TMyExtMaskEdit;
class TVarAbfrageDatum;
class TVarAbfrageListe;
class TVarAbfrageText;
class TVarAbfrageZahl;

// The increment choices of a value prompt: one per decimal place from the smallest, then 1, 10, … up to a 1 with as
// many zeros as the maximum's integer part has digits less one (at most 8).
QStringList WertInkremente(int32_t Decimals, double Max, QChar DecimalSeparator);
// The largest value a value prompt's inputs take with the given decimals: 10 to the power 14 − Decimals.
double WertGrenze(int32_t Decimals);

class TAbfrTextSeite : public QWidget, public TObject {
public:
    explicit TAbfrTextSeite(QWidget* Parent);

    void ShowAbfrText(const TVarAbfrageText* Abfrage);
    void StoreAbfrText(TVarAbfrageText* Abfrage) const;
    // Switches the panels and the masks by the character class.
    void TextTypeChanged();
    void ApplyAbfrTextMask();
    void UpdateEditing(bool Editing);
    // Inserts a mask character at the caret of the mask edit.
    void InsertMaskChar(const QString& Char);

    std::function<void(const QString&)> OnHinweis;

    QComboBox* CBAbfrTextType;
    QWidget* PnAbfrTextZeichen;
    TIntInput* IIAbfrTextMinZchn;
    TIntInput* IIAbfrTextMaxZchn;
    QCheckBox* CBAbfrTextLeerzeichen;
    QWidget* PnAbfrTextMaske;
    QLineEdit* BEAbfrTextMaske;
    QToolButton* BtnAbfrTextMaske;
    QMenu* PMAbfrTextMask;
    QCheckBox* CBAbfrTextOhneMaske;
    TMyExtMaskEdit* MEAbfrTextVorgabe;
    TMyExtMaskEdit* MEAbfrTextAnzeige;

private:
    bool FEditing = false;
};

class TAbfrWertSeite : public QWidget, public TObject {
public:
    explicit TAbfrWertSeite(QWidget* Parent);

    void ShowAbfrWert(const TVarAbfrageZahl* Abfrage);
    void StoreAbfrWert(TVarAbfrageZahl* Abfrage) const;
    void FillInkremente();
    void SetWertRange(TFloatInput* Input) const;
    // The decimals changed: new choices and ranges.
    void DezStellenChanged();
    QStringList Inkremente() const;

    TIntInput* IIAbfrWertDezStellen;
    TFloatInput* FIAbfrWertVorgabe;
    QComboBox* CBAbfrWertInkrement;
    TFloatInput* FIAbfrWertMinWert;
    TFloatInput* FIAbfrWertMaxWert;
    TFloatInput* FIAbfrWertAnzeige;

private:
    void InkrementChanged();
};

class TAbfrDatumSeite : public QWidget, public TObject {
public:
    explicit TAbfrDatumSeite(QWidget* Parent);

    void ShowAbfrDatum(const TVarAbfrageDatum* Abfrage);
    void StoreAbfrDatum(TVarAbfrageDatum* Abfrage) const;
    // Builds the output format from the controls and previews it.
    void BuildAbfrDatumFormat();
    const QString& Format() const { return FAbfrDatumFormat; }
    QString Vorschau() const;

    QRadioButton* RBAbfrDatumTages;
    QRadioButton* RBAbfrDatumDruck;
    QRadioButton* RBAbfrDatumVorgabe;
    QDateEdit* DTPAbfrDatumVorgabe;
    TDatePage* Ausgabe;
    QLabel* TxtAbfrDatumVorschau;

private:
    void UpdatePicker();
    QString FAbfrDatumFormat;
    bool FShowing = false;
};

class TAbfrListeSeite : public QWidget, public TObject {
public:
    explicit TAbfrListeSeite(QWidget* Parent);

    void ShowAbfrListe(const TVarAbfrageListe* Abfrage);
    void StoreAbfrListe(TVarAbfrageListe* Abfrage) const;
    void UpdateListeButtons();
    void FillListeVorgabe();
    QStringList Werte() const;

    // The handlers of the buttons, callable without a click.
    void BtnAbfrListeNewClick();
    void BtnAbfrListeEditClick();
    void BtnAbfrListeDeleteClick();
    void Sortieren(bool Absteigend);
    // Moves the selected entry: -1 one up, 1 one down, -2 to the top, 2 to the end.
    void Verschieben(int32_t Richtung);
    // The end of an in-place edit of Item: a new chain entry, a deletion or a restored text.
    void EditEnded(QListWidgetItem* Item);

    // Asks whether the entry with the given text is to go; tests replace it.
    std::function<bool(const QString&)> OnConfirmDelete;

    QListWidget* LVAbfrListeWerte;
    QPushButton* BtnAbfrListeNew;
    QPushButton* BtnAbfrListeEdit;
    QPushButton* BntAbfrListeDelete;
    QPushButton* BtnAbfrListeSortDown;
    QPushButton* BtnAbfrListeSortUp;
    QPushButton* BtnAbfrListeFirst;
    QPushButton* BtnAbfrListeUp;
    QPushButton* BtnAbfrListeDown;
    QPushButton* BtnAbfrListeLast;
    QComboBox* CBAbfrListeVorgabe;
    bool FAbfrListeAdd = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QListWidgetItem* AddEntry(const QString& Text);
    void RemoveLater(QListWidgetItem* Item);
};

// The dialog that composes one text-function instruction (part of the text, case, character filter, reversal) for a
// reference of the text-selector syntax, with the reference's current value and the value the instruction gives.
// One form for the whole run; its controls keep their state from one call to the next, except that the exclusion
// list is emptied and a given instruction sets what it holds.
#pragma once

#include "platform/rtl/Object.h"
#include "variables/AutoTextCode.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TCharSelectionPanel;
class TExtDialog;

class TDlgTextFuncParams : public QDialog, public TObject {
public:
    explicit TDlgTextFuncParams(QWidget* Parent = nullptr);
    ~TDlgTextFuncParams() override;

    // Ident: the reference (maybe already with instructions in braces); Params in and out: the instruction.
    // True exactly on "Einfügen"/"Ändern".
    static bool Execute(const QString& Ident, QString& Params);
    static TDlgTextFuncParams* Instance();

    // The halves of Execute around the modal loop.
    void Prepare(const QString& Ident, const QString& Params);
    bool Finish(int32_t ModalResult, QString& Params) const;

    TTextFuncCode Code() const;
    void SetCode(const TTextFuncCode& Code);
    void BuildTextFuncInstruction();
    QString Instruction() const { return FAnweisung; }

    QComboBox* CBFunktion;
    QLabel* TxtAnweisung;
    QLabel* TxtVorschau;
    QLabel* TxtAktWert;
    QStackedWidget* PageControl1;
    QWidget* TSLeer;
    TCharSelectionPanel* TSTeiltext;
    QWidget* TSFiltern;
    QGroupBox* GBNurZeichen;
    QRadioButton* RBNurZiffern;
    QRadioButton* RBNurBuchstaben;
    QRadioButton* RBNurGrossbuchstaben;
    QRadioButton* RBNurKleinbuchstaben;
    QRadioButton* RBAlleAusser;
    QLineEdit* EdtAlleAusser;
    QGroupBox* GBAnstelle;
    QRadioButton* RBKeinErsatz;
    QRadioButton* RBErsetzen;
    QLineEdit* EdtErsatz;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    std::unique_ptr<TExtDialog> MsgRangeError;

private:
    void UpdateControls();
    QString FIdent;
    QString FAnweisung;
    bool FUpdating = false;
};

// What an edit of the text-function dialog keeps of a typed text: "{", "}" and "|" are dropped, and with
// VisibleBlanks every blank becomes "˽".
QString FilterTextFuncInput(const QString& Text, bool VisibleBlanks);

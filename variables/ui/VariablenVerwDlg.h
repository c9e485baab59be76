// "Verwaltung der Variablen": the modal dialog in which a person creates, changes and deletes the variables of the
// open layout. It works on the program-wide variable list directly: a variable is created, changed or deleted at the
// moment the person applies or deletes. The dialog either browses (list usable, variable panel off, closable) or
// edits (only the variable panel usable, not closable until "Übernehmen" or "Verwerfen").
//
// Every kind has its sheet; the larger ones live in variables/ui/VarSeiten*.h.
#pragma once

#include "platform/rtl/Object.h"
#include "variables/Variablen.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TExtDialog;
class TFloatEdit;
class TIntInput;
class TMyExtMaskEdit;
class TAbfrDatumSeite;
class TAbfrListeSeite;
class TAbfrTextSeite;
class TAbfrWertSeite;
class TVarAusdruckSeite;
class TVarFunktionSeite;
class TVarZaehlerSeite;

// The name rules of variables: letters of any script, "_" and digits, no digit among the first two characters.
bool IsVarNameLetter(QChar C);
bool IsVarNameDigit(QChar C);
// Whether a typed character may go into a name whose text is Current.
bool VarNameKeyAllowed(const QString& Current, QChar Key);
// The name as it stays when the field is left.
QString CleanVarName(const QString& Name);

// The name edit: refuses what the rules refuse while typing and cleans the name when left.
class TVarNameEdit : public QLineEdit {
public:
    explicit TVarNameEdit(QWidget* Parent) : QLineEdit(Parent) {}

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
};

class TDlgVariablenVerw : public QDialog, public TObject {
public:
    explicit TDlgVariablenVerw(QWidget* Parent = nullptr);
    ~TDlgVariablenVerw() override;

    // Shows the manager modally (one form for the run); true when a variable was applied or deleted.
    static bool Execute();
    static TDlgVariablenVerw* Instance();

    // The preparation of Execute: the list refilled, browsing, nothing shown.
    void Open();
    bool Changed() const { return FChanged; }

    void ShowVarInfo(TVarBasis* Variable);
    void StoreVarInfo(TVarBasis* Variable);
    void SetEditMode(bool Editing);
    bool Editing() const { return FEditing; }
    void UpdateUebernehmen();
    void SetHinweis(const QString& Text);
    const QString& Hinweis() const { return FHinweis; }
    void ShowKindHinweis(TVarType Kind);
    // The kind chosen in CBVarType; vtUnbekannt for none.
    TVarType ChosenKind() const;
    void ChooseKind(TVarType Kind);
    // The help context of the sheet shown.
    int32_t HelpContext() const;
    TVarBasis* VarInfo() const { return FVarInfo; }

    // The handlers of the buttons, callable without a click.
    void BtnVarNewClick();
    void BtnVarEditClick();
    void BtnVarDeleteClick();
    void BtnUebernehmenClick();
    void BtnVerwerfenClick();

    // Shows a message with its arguments; the modal result. Tests replace it.
    std::function<int32_t(TExtDialog* Message, const QVariantList& Args)> OnMessage;

    QListWidget* LBVariablen;
    QPushButton* BtnVarNew;
    QPushButton* BtnVarEdit;
    QPushButton* BtnVarDelete;
    QWidget* PnVariablen;
    QWidget* PnButtons;
    QWidget* PnVariable;
    QComboBox* CBVarType;
    TVarNameEdit* EdtName;
    QStackedWidget* PCTypInfos;
    QPushButton* BtnUebernehmen;
    QPushButton* BtnVerwerfen;
    QLabel* PnHinweis;
    QPushButton* BtnHilfe;
    QPushButton* BtnSchliessen;
    // Constant text and value.
    QLineEdit* EdtKTText;
    TFloatEdit* FEKWWert;
    // Data field.
    QComboBox* CBDFFeldName;
    TIntInput* IIDFVonStelle;
    TIntInput* IIDFBisStelle;
    QCheckBox* CBDFTrimmen;
    QCheckBox* CBDFNumerisch;
    QWidget* PnDFDezimalzeichen;
    QRadioButton* RBDFDezKomma;
    QRadioButton* RBDFDezPunkt;
    QLineEdit* EdtDFNotFound;
    QLineEdit* EdtDFNoRecord;
    QLineEdit* EdtDFEmptyField;
    // Prompts: common settings and the text prompt.
    QLineEdit* EdtAbfragetext;
    QComboBox* CBAbfrIntervall;
    QWidget* PnAbfrIntervall;
    TIntInput* IIAbfrIntervall;
    QCheckBox* CBAbfrPflichtfeld;
    QCheckBox* CBAbfrOptional;
    QCheckBox* CBAbfrNeueVorgabe;
    QStackedWidget* PCAbfrage;
    TAbfrTextSeite* TSAbfrText;
    TAbfrWertSeite* TSAbfrWert;
    TAbfrDatumSeite* TSAbfrDatum;
    TAbfrListeSeite* TSAbfrListe;
    // The default text of the text prompt (on TSAbfrText).
    TMyExtMaskEdit* MEAbfrTextVorgabe;
    // Expressions, program function, counter.
    TVarAusdruckSeite* TSAusdruckText;
    TVarAusdruckSeite* TSAusdruckWert;
    TVarFunktionSeite* TSFunktion;
    TVarZaehlerSeite* TSVarZaehler;

    std::unique_ptr<TExtDialog> DlgDoppelterName;
    std::unique_ptr<TExtDialog> DlgDeleteVar;
    std::unique_ptr<TExtDialog> MsgRangeError;
    std::unique_ptr<TExtDialog> MsgFormatError;
    std::unique_ptr<TExtDialog> DlgAbfrListeDelete;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void reject() override;

private:
    void FillVariablen();
    void FillFeldNamen();
    void ShowPageOf(TVarType Kind);
    void UpdateDependents();
    int32_t Message(TExtDialog* Dlg, const QVariantList& Args);

    bool FChanged = false;
    bool FEditing = false;
    bool FNeu = false;
    bool FSourceOpen = false;
    TVarBasis* FVarInfo = nullptr;
    QString FHinweis;
};

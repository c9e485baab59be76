// The two expression sheets of the variables manager: a text expression (constant text, variables, program functions
// and their text functions) and a numeric expression (a formula over numeric variables, program functions, math
// functions and operators). Each has the expression edit, which shows the value or the error a second after the last
// change, a category chooser with a list of what can be inserted, and buttons that open the parameter dialogs for the
// reference at the caret. The caret analysis works on plain text and is kept apart from the widgets.
#pragma once

#include "platform/rtl/Object.h"
#include "variables/ExprEval.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TErrorEdit;
class TProgFunktion;
class TVarAusdruck;
class TVarBasis;

// The reference before the caret whose parameter bracket a dialog may edit.
struct TParamRef {
    enum TArt : uint8_t {
        prVariable,   // "$" name; a "]" on the way back ends the search
        prFunktion,   // "@" name; a "]" on the way back ends the search
        prFunktionAW, // "@" name; the way back goes over "]"
    };
    // 0-based index just after the name (where its "[" stands or goes).
    int32_t NameEnd = 0;
    QString Name;

    // Analyses the reference before Caret (0-based); false when there is none of the kind.
    bool Find(const QString& Text, int32_t Caret, TArt Art);
    // The text in the bracket after the name, empty without one.
    QString Params(const QString& Text) const;
    // Text with the bracket after the name replaced by "[" + Params + "]", or inserted; with RemoveWhenEmpty an
    // empty Params removes the bracket.
    QString Apply(const QString& Text, const QString& Params, bool RemoveWhenEmpty) const;
};

// The text-function part at the caret of a text expression.
struct TTextFuncSpot {
    enum TZustand : uint8_t { tsKeine, tsGefunden, tsNeu };
    // The reference with the groups before the edited one, as the text-function dialog shows it.
    QString Func;
    // The group at the caret; empty when a new group is to be added.
    QString Params;
    // 0-based index of the delimiter that opens the edited group, or before which or after which a new one goes;
    // without braces the last character of the reference.
    int32_t InsPos = 0;

    // Analyses the caret; Known tells whether a sign ("$" or "@") and name form a known reference.
    TZustand Find(const QString& Text, int32_t Caret, const std::function<bool(QChar, const QString&)>& Known);
    // Text with the edited group replaced by, or a new group made of, Instruction.
    QString Apply(const QString& Text, const QString& Instruction) const;
};

// Inserting a reference ("$Name", "@Name") at the selection: a blank goes in front when at least two characters
// stand before it and the last of them is no blank. Caret gets the position after the insertion.
QString InsertReference(const QString& Text, int32_t SelStart, int32_t SelLength, const QString& Reference,
                        int32_t& Caret);
// Inserting a math function's item ("Abs(|X|):…"): its head replaces the selection, then the first "|…|" of the
// formula becomes a blank, whose position Blank gets.
QString InsertMathFunction(const QString& Text, int32_t SelStart, int32_t SelLength, const QString& Item,
                           int32_t& Blank);
// Whether a typed character may enter a numeric formula.
bool FormulaKeyAllowed(QChar Key);

class TVarAusdruckSeite : public QWidget, public TObject {
public:
    TVarAusdruckSeite(QWidget* Parent, bool Numerisch);

    bool Numerisch() const { return FNumerisch; }
    // Shows the expression and the variable's current value, or empties both; refills the selection list without
    // the variable Excluded.
    void ShowAusdruck(TVarAusdruck* Variable, TVarBasis* Excluded);
    void StoreAusdruck(TVarAusdruck* Variable) const;
    void FillAuswahl();
    // The expression can be applied: not empty, and for a formula without an error shown.
    bool KannUebernehmen() const;
    // Editing begins or ends: parameter buttons off, insert buttons by their list's selection.
    void UpdateEditing(bool Editing);
    // Evaluates now what the delayed check would evaluate.
    void CheckNow();
    bool FehlerAngezeigt() const { return FFehler; }
    QString AktWert() const;

    // The handlers of the buttons, callable without a click.
    void BtnAuswEinfuegenClick();
    void BtnOpEinfuegenClick();
    void BtnParameterClick();
    void BtnTextParamsClick();
    // Re-analyses the caret and sets the parameter buttons.
    void UpdateCaret();

    std::function<void()> OnChange;
    std::function<void(const QString&)> OnHinweis;
    // Opens the parameter dialogs; tests replace them.
    std::function<bool(TProgFunktion*, QString&)> OnFuncParams;
    std::function<bool(TVarBasis*, QString&)> OnVarParams;
    std::function<bool(const QString&, QString&)> OnTextParams;

    TErrorEdit* EdtAusdruck;
    QLabel* TxtAktWert;
    QComboBox* CBKategorie;
    QListWidget* LBAuswahl;
    QPushButton* BtnAuswEinfuegen;
    QPushButton* BtnParameter;
    QPushButton* BtnTextParams = nullptr;
    QListWidget* LBOperatoren = nullptr;
    QPushButton* BtnOpEinfuegen = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Evaluate(const QString& Text, QList<int32_t>& Errors);
    void ShowWert(const QString& Text, bool Fehler);
    // An entry of the choice list marked (by keys or a click): its hint, and the insert button.
    void AuswahlGewaehlt();
    void AuswahlClicked();
    bool FNumerisch;
    bool FEditing = false;
    bool FFehler = false;
    TVarBasis* FExcluded = nullptr;
    TParamRef FParamRef;
    TVarBasis* FParamVar = nullptr;
    TProgFunktion* FParamFunc = nullptr;
    TTextFuncSpot FTextSpot;
    TExpressionEvaluator FEval;
};

// The counter sheet of the variables manager: basis, digit count or own pattern, leading zeros, the three value
// edits masked to the basis, update interval, step, reset rule and the prompt text for a reset asked at print start.
// The value rules (which character fits, how blanks are filled, how values follow a new digit count) are free
// functions so that they can be checked without a screen.
#pragma once

#include "platform/rtl/Object.h"
#include "variables/VarZaehler.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QComboBox;
class QLineEdit;
class TIntInput;
class TMyExtMaskEdit;

// 1-based position of the first character of Value that does not fit the basis (for the own format: the pattern
// character at the same place; literals take anything), 0 when all fit.
int32_t CheckZaehlerWert(TZaehlerBasis Basis, const QString& Pattern, const QString& Value);
// Replaces every Blank from Pos (0-based) on by the lowest (High false) or highest character of its place.
void CompleteZaehlerWert(TZaehlerBasis Basis, const QString& Pattern, int32_t Pos, QString& Value, QChar Blank,
                         bool High);
// A value written for OldCount digits, as it stands for NewCount digits: shortened from the left, or lengthened on
// the left with the lowest (High false) or highest character of the basis. The own format keeps its values.
QString ResizeZaehlerWert(TZaehlerBasis Basis, const QString& Value, int32_t OldCount, int32_t NewCount, bool High);

class TVarZaehlerSeite : public QWidget, public TObject {
public:
    explicit TVarZaehlerSeite(QWidget* Parent);

    // Fills the sheet from the counter, or with the defaults of a new one.
    void ShowZaehler(const TVarZaehler* Zaehler);
    void StoreZaehler(TVarZaehler* Zaehler) const;
    // Enables the panels that depend on the choices (all off while not editing).
    void UpdateEditing(bool Editing);
    // The reset asks at print start and has no prompt text yet.
    bool FehltAbfragetext() const;
    // Checks start, minimum and maximum in this order; at the first unfit value selects the character and gives
    // the value's caption for the message and the edit to focus. True when all fit.
    bool CheckWerte(QString& Caption, TMyExtMaskEdit*& Edit) const;
    TZaehlerBasis Basis() const;
    void ApplyZaehlerMasks();
    // Reacts to a new digit count (also called by the input's change).
    void AnzahlStellenChanged();

    std::function<void()> OnChange;
    std::function<void(const QString&)> OnHinweis;

    QComboBox* CBVZBasis;
    QWidget* PnAnzahl;
    TIntInput* IIVZAnzahlStellen;
    QWidget* PnVZFormat;
    QLineEdit* EDTVZFormat;
    QWidget* PnVZNullen;
    QComboBox* CBVZNullen;
    TMyExtMaskEdit* MEVZStartwert;
    TMyExtMaskEdit* MEVZMinWert;
    TMyExtMaskEdit* MEVZMaxWert;
    QComboBox* CBVZIntervall;
    QWidget* PnVZIntervall;
    TIntInput* IIVZIntervall;
    TIntInput* IIVZSchrittweite;
    QComboBox* CBVZZuruecksetzen;
    QWidget* PnVZAbfragetext;
    QLineEdit* EdtVZAbfragetext;
    int32_t FVZStellen = 4;

private:
    void ApplyZaehlerMask(TMyExtMaskEdit* Edit);
    void BasisChanged();
    bool FEditing = false;
};

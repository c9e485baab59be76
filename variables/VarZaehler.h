// The counter variable: a named counter of a number of positions in one of seven number systems (decimal to a free
// format mixing digits, letters and fixed characters). It advances like an odometer every given number of labels,
// wraps at its maximum, and restarts at print start or continues from the last run.
#pragma once

#include "variables/Variablen.h"

class TMyExtMaskEdit;

enum TZaehlerBasis : uint8_t {
    zbDezimal,
    zbHexadezimal,
    zbGrossbuchstaben,
    zbKleinbuchstaben,
    zbAlphaNumGross,
    zbAlphaNumKlein,
    zbFreiesFormat
};

enum TZaehlerReset : uint8_t { zrDruckbeginn, zrAbfrage, zrUeberlaufStart, zrUeberlauf };

class TVarZaehler : public TVarBasis {
public:
    explicit TVarZaehler(const QString& Name);
    explicit TVarZaehler(TReader* Reader);

    // Shown forms: for the free format the fixed characters stand at their places.
    QString StartWert() const { return Shown(FStartWert); }
    // Also makes the shown text the given one and the current value the new start value.
    void SetStartWert(const QString& Value);
    QString MinWert() const { return Shown(FMinWert); }
    void SetMinWert(const QString& Value) { FMinWert = Stored(Value); }
    QString MaxWert() const { return Shown(FMaxWert); }
    void SetMaxWert(const QString& Value) { FMaxWert = Stored(Value); }
    TZaehlerBasis Basis() const { return FBasis; }
    // The number flag is on for decimal counters only.
    void SetBasis(TZaehlerBasis Value);
    const QString& Format() const { return FFormat; }
    void SetFormat(const QString& Value) { FFormat = Value; }
    int32_t Schrittweite() const { return FSchrittweite; }
    void SetSchrittweite(int32_t Value) { FSchrittweite = Value; }
    // The positions of the fixed number systems, as the counter page sets them; a file's count is read into them.
    static constexpr int32_t MinAnzahlStellen = 1;
    static constexpr int32_t MaxAnzahlStellen = 20;
    int32_t AnzahlStellen() const { return FAnzahlStellen; }
    void SetAnzahlStellen(int32_t Value) { FAnzahlStellen = Value; }
    bool KeineNullen() const { return FKeineNullen; }
    void SetKeineNullen(bool Value) { FKeineNullen = Value; }
    bool FuelleBlanks() const { return FFuelleBlanks; }
    void SetFuelleBlanks(bool Value) { FFuelleBlanks = Value; }
    int32_t Intervall() const { return FIntervall; }
    void SetIntervall(int32_t Value) { FIntervall = Value; }
    TZaehlerReset Zuruecksetzen() const { return FZuruecksetzen; }
    void SetZuruecksetzen(TZaehlerReset Value) { FZuruecksetzen = Value; }
    const QString& Abfragetext() const { return FAbfragetext; }
    void SetAbfragetext(const QString& Value) { FAbfragetext = Value; }
    const QString& AktWert() const { return FAktWert; }
    void SetAktWert(const QString& Value) { FAktWert = Value; }
    int32_t AktIntervall() const { return FAktIntervall; }

    int32_t AbfrageIdx() const override { return FAbfrageIdx; }
    void SetAbfrageIdx(int32_t Value) override { FAbfrageIdx = Value; }
    void Write(TWriter* Writer) const override;
    QString AsText(int32_t Decimals) override;
    double AsValue(double Neutral) override;
    void Druckbeginn() override;
    void NaechstesEtikett() override;
    void Assign(const TVarBasis* Source) override;

    // Adds the step once, wrapping at the maximum, and rebuilds the display text.
    void Advance();
    void UpdateAktText();
    // The mask a masked edit uses for typing a value.
    QString EditMask() const;
    void SetMaskEdit(TMyExtMaskEdit* Edit) const;

private:
    QString Shown(const QString& Value) const;
    QString Stored(const QString& Shown) const;
    // Base of position I (0-based over the variable positions) and whether its letters are small.
    int32_t PositionBase(int32_t I, bool& Small, bool& LettersOnly) const;
    int32_t PositionCount() const;

    QString FStartWert = QStringLiteral("0001");
    QString FFormat = QStringLiteral("0000");
    TZaehlerBasis FBasis = zbDezimal;
    int32_t FSchrittweite = 1;
    int32_t FAnzahlStellen = 4;
    bool FKeineNullen = false;
    bool FFuelleBlanks = false;
    int32_t FIntervall = 1;
    QString FMinWert = QStringLiteral("0001");
    QString FMaxWert = QStringLiteral("9999");
    TZaehlerReset FZuruecksetzen = zrDruckbeginn;
    QString FAbfragetext;
    int32_t FAbfrageIdx = 0;
    QString FAktWert = QStringLiteral("0001");
    int32_t FAktIntervall = 0;
};

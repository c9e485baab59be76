// The parts of one AutoText placeholder or text-function instruction as the composing dialogs show them, with the
// writer that turns the parts into the placeholder's letters and the reader that turns letters back into parts.
// It knows nothing of widgets: the dialogs copy these structures into their controls and back, so every round trip
// can be checked without a screen.
//
// The "letters" of a placeholder are what stands between its opening code ("{#A", "{&", "{!", "{/", "{?") and its
// closing "}"; they are also the parameter text of the program function of the same kind. Readers never raise: a
// character outside the syntax stops a date or week reading and leaves the parts as far as it got.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Item lists of the separator boxes, in box order.
namespace AutoTextItems {
// "", "Tag", "Monat", "Jahr"
enum TDatumWert : uint8_t { dwKein, dwTag, dwMonat, dwJahr };
// "", "Woche", "Jahr"
enum TWocheWert : uint8_t { wwKein, wwWoche, wwJahr };
// ".", "-", "/", "|", "[Std]", "[Lz]", "(ohne)"
enum TDatumTrenner : uint8_t { dtPunkt, dtMinus, dtSchraeg, dtStrich, dtStd, dtLz, dtOhne };
// ":", "/", "\", "|", "-", "[Std]", "[Lz]", "(ohne)"
enum TZeitTrenner : uint8_t { ztDoppelpunkt, ztSchraeg, ztBackslash, ztStrich, ztMinus, ztStd, ztLz, ztOhne };
// "/", "|", "-", "[Lz]", "(ohne)"
enum TWocheTrenner : uint8_t { wtSchraeg, wtStrich, wtMinus, wtLz, wtOhne };

QStringList DatumWerte();
QStringList WocheWerte();
QStringList DatumTrenner();
QStringList ZeitTrenner();
QStringList WocheTrenner();
} // namespace AutoTextItems

// Counter: which counter (0 to 3 for A to D), which value is shown, minimum digits and offset.
struct TCounterCode {
    enum TWert : uint8_t { cwAktStand, cwStartwert, cwEndwert };
    int32_t Zaehler = 0;
    TWert Wert = cwAktStand;
    bool MinStellen = false;
    int32_t Stellen = 2;
    bool OffsetAn = false;
    int32_t Offset = 0;

    QString Letters() const;
    // "{#" + counter letter + Letters() + "}"
    QString Placeholder() const;
    // Reads letters (after the counter letter); every part the letters leave out takes its default.
    static TCounterCode FromLetters(const QString& Letters);
    // Reads a whole counter placeholder; a third character that is no "A" to "D" keeps counter A.
    static TCounterCode FromPlaceholder(const QString& Text);
};

struct TDateCode {
    bool Druckdatum = false; // source: "Tagesdatum" (false) or "Druckdatum"
    bool Format = false;     // "Datumsformat wie angegeben:"
    AutoTextItems::TDatumWert Wert[3] = {AutoTextItems::dwTag, AutoTextItems::dwMonat, AutoTextItems::dwJahr};
    AutoTextItems::TDatumTrenner Trenner[2] = {AutoTextItems::dtStd, AutoTextItems::dtStd};
    bool Tag2 = false;
    bool Monat2 = false;
    bool Jahr4 = false;
    bool MonatKurz = false;
    bool MonatLang = false;
    int32_t Tage = 0;
    int32_t Monate = 0;
    int32_t Jahre = 0;

    QString Letters() const;
    QString Placeholder() const; // "{&" or "{%", the letters, "}"
    // False when a character outside the syntax or an offset before the first value stopped the reading.
    static bool FromLetters(const QString& Letters, TDateCode& Code);
};

struct TTimeCode {
    bool Format = false; // "Zeitformat wie angegeben:"
    AutoTextItems::TZeitTrenner Trenner = AutoTextItems::ztStd;
    bool Stunden2 = true;
    bool Minuten2 = true;
    bool SekundenAnzeigen = true;
    bool Sekunden2 = true;
    int32_t Stunden = 0;
    int32_t Minuten = 0;
    int32_t Sekunden = 0;

    QString Letters() const;
    QString Placeholder() const; // "{!" + letters + "}"
    static TTimeCode FromLetters(const QString& Letters);
};

struct TWeekCode {
    bool Druckdatum = false;
    bool Format = false; // "Format wie angegeben:"
    AutoTextItems::TWocheWert Wert[2] = {AutoTextItems::wwWoche, AutoTextItems::wwJahr};
    AutoTextItems::TWocheTrenner Trenner = AutoTextItems::wtSchraeg;
    bool Woche2 = false;
    bool Jahr4 = false;
    int32_t Wochen = 0;
    int32_t Jahre = 0;

    QString Letters() const;
    QString Placeholder() const; // "{/" or "{\", the letters, "}"
    static bool FromLetters(const QString& Letters, TWeekCode& Code);
};

struct TRandomCode {
    int32_t Stellen = 3;
    bool Nullen = false;

    QString Letters() const;
    QString Placeholder() const; // "{?" + letters + "}"
    static TRandomCode FromLetters(const QString& Letters);
};

// A character selection "3-5", "<3,-2" or "<4" as the text-part controls show it. Positions stay texts, as typed.
struct TCharSelection {
    enum TArt : uint8_t { csEinzeln, csVonBis, csVonX };
    TArt Art = csVonBis;
    bool VonRechts = false;     // the start (or single position) counts from the right
    bool ZeichenRechts = false; // csVonX: the characters are taken from the right
    QString Position = QStringLiteral("1");
    QString Von = QStringLiteral("1");
    QString Bis = QStringLiteral("1");
    QString Start = QStringLiteral("1");
    QString Anzahl = QStringLiteral("1");

    QString Text() const;
    // Reads a selection that starts with "<" or a digit; with AllowSingle false a text without "," or "-" changes
    // nothing but the direction.
    void Read(const QString& Selection, bool AllowSingle);
};

// A variable placeholder: the name and the instruction after it (text part in brackets, decimals after ",").
struct TVariableCode {
    QString Name;
    QString Anweisung;
    bool TextTeil = false;
    TCharSelection Teil;
    QString KommaStellen = QStringLiteral("-1");

    // Rebuilds Anweisung from the text-part and decimals parts.
    void BuildInstruction();
    QString Placeholder() const; // "{$" + name + instruction + "}"
    // Keeps the instruction of Text unaltered and sets the parts from it.
    static TVariableCode FromPlaceholder(const QString& Text);
};

// A text-function instruction of the text-selector syntax ("<3-5", "#_", "-x y", "A", "~").
struct TTextFuncCode {
    enum TFunktion : uint8_t { tfOriginal, tfTeiltext, tfGross, tfKlein, tfFiltern, tfUmdrehen };
    enum TFilter : uint8_t { fiZiffern, fiBuchstaben, fiGross, fiKlein, fiAlleAusser };
    TFunktion Funktion = tfTeiltext;
    TCharSelection Teil;
    TFilter Filter = fiZiffern;
    QString AlleAusser; // as shown: every blank as "˽"
    bool Ersetzen = false;
    QString Ersatz = QStringLiteral("0");

    QString Instruction() const;
    // Sets what the instruction holds; other parts keep their state.
    void Read(const QString& Instruction);
    // The text the preview evaluates: the instruction applied after those Ident already carries.
    static QString Applied(const QString& Ident, const QString& Instruction);
};

// The visible blank of the exclusion list.
constexpr char16_t SichtbaresLeerzeichen = u'\u02FD';

// The page of the AutoText dialog a placeholder belongs to by its second character: 0 counter, 1 date, 2 time,
// 3 week, 4 variable, 5 random number, -1 none.
int32_t AutoTextPageOf(const QString& Text);

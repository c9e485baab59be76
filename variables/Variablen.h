// The named variables of a layout: constants, program functions, text and numeric expressions, counters, values
// asked at print time and fields of the mail-merge source; the variable list with its prompt order and the
// variables record at the end of the layout root record. Values are texts first; a variable without a number counts
// as the neutral value (0 in sums, 1 in products). All of it runs on the user-interface thread.
#pragma once

#include "foundation/containers/ObjPool.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "variables/ExprEval.h"
#include "variables/ProgFunktionen.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TReader;
class TWriter;

TAGORA_EXCEPTION(ECalcError, Exception);

enum TVarType : uint8_t {
    vtUnbekannt,
    vtKonstText,
    vtKonstNum,
    vtFunktion,
    vtAusdruckText,
    vtAusdruckNum,
    vtZaehler,
    vtAbfrageText,
    vtAbfrageZahl,
    vtAbfrageDatum,
    vtAbfrageListe,
    vtDatenfeld
};

// Set by the print job and the print preview while they paint labels: prompts then show their entered values.
extern bool DruckAktiv;

// Number texts of variables: the shortest decimal form for Decimals < 0, else fixed with Decimals places, always
// with the locale's decimal separator.
QString VarNumberText(double Value, int32_t Decimals);

class TVarBasis : public TObject {
public:
    TVarBasis(TVarType Kind, const QString& Name);
    // Reads the common header (name, decimals) from a variables record.
    TVarBasis(TVarType Kind, TReader* Reader);

    TVarType VarType() const { return FVarType; }
    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    const QString& Text() const { return FText; }
    double Wert() const { return FWert; }
    bool IstNum() const { return FIstNum; }
    int32_t Nachkomma() const { return FNachkomma; }
    void SetNachkomma(int32_t Value) { FNachkomma = Value; }
    bool Aktuell() const { return FAktuell; }
    void SetAktuell(bool Value) { FAktuell = Value; }
    bool IsPrompt() const { return FVarType >= vtZaehler && FVarType <= vtAbfrageListe; }

    virtual int32_t AbfrageIdx() const { return -1; }
    virtual void SetAbfrageIdx(int32_t) {}
    // The text; clears IstNum when the value is no number.
    virtual QString TextNum(bool& IstNum);
    virtual QString TextNum(bool& IstNum, int32_t Decimals);
    virtual void Write(TWriter* Writer) const;
    virtual QString AsText(int32_t Decimals);
    virtual double AsValue(double Neutral);
    virtual void Druckbeginn() {}
    virtual QString Hinweis();
    virtual void NaechstesEtikett() {}
    virtual void UpdateValue(const QString& Params);
    // Copies the base fields; each kind adds its own.
    virtual void Assign(const TVarBasis* Source);

    // Brings the value up to date and returns its text in the kind's own form.
    QString AktValue();
    QString VarTypeName() const;
    static QString VarTypeName(TVarType Kind);
    [[noreturn]] void RaiseCalcError(const QString& Text) const;

protected:
    // A value computed from other variables holds one evaluation level while it computes; one asked for deeper than
    // the levels allow is refused as a circular reference (a chain that long only ever comes from a damaged or
    // hostile file), so no chain of variables can exhaust the stack.
    void NeedLevel(const TEvalLevel& Level) const;

    TVarType FVarType;
    QString FName;
    QString FText;
    double FWert = 0;
    bool FIstNum = false;
    int32_t FNachkomma = -1;
    bool FAktuell = false;
};

class TVarKonstateText : public TVarBasis {
public:
    explicit TVarKonstateText(const QString& Name);
    explicit TVarKonstateText(TReader* Reader);
    void SetText(const QString& Value) { FText = Value; }
    void Write(TWriter* Writer) const override;
};

class TVarKonstateNum : public TVarBasis {
public:
    explicit TVarKonstateNum(const QString& Name);
    explicit TVarKonstateNum(TReader* Reader);
    void SetWert(double Value);
    void Write(TWriter* Writer) const override;
    QString AsText(int32_t Decimals) override;
    double AsValue(double Neutral) override;
};

class TVarFunktion : public TVarBasis {
public:
    explicit TVarFunktion(const QString& Name);
    explicit TVarFunktion(TReader* Reader);
    TProgFunc ProgFunc() const { return FProgFunc->VarFunc(); }
    // Also takes over the function's number flag.
    void SetProgFunc(TProgFunc Value);
    const QString& Params() const { return FParams; }
    void SetParams(const QString& Value) { FParams = Value; }
    void Write(TWriter* Writer) const override;
    void UpdateValue(const QString& Params) override;
    double AsValue(double Neutral) override;
    QString Hinweis() override;
    void Assign(const TVarBasis* Source) override;

private:
    TProgFunktion* FProgFunc;
    QString FParams;
};

class TVarAusdruck : public TVarBasis {
public:
    using TVarBasis::TVarBasis;
    const QString& Formel() const { return FFormel; }
    void SetFormel(const QString& Value) { FFormel = Value; }
    void Write(TWriter* Writer) const override;
    QString Hinweis() override;
    void Assign(const TVarBasis* Source) override;

protected:
    // Clears FUpdating on every way out of a computation.
    struct TUpdatingGuard {
        explicit TUpdatingGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
        ~TUpdatingGuard() { FFlag = false; }
        bool& FFlag;
    };
    QString FFormel;
    bool FUpdating = false;
};

class TVarAusdruckText : public TVarAusdruck {
public:
    explicit TVarAusdruckText(const QString& Name);
    explicit TVarAusdruckText(TReader* Reader);
    void UpdateValue(const QString& Params) override;
};

class TVarAusdruckNum : public TVarAusdruck {
public:
    explicit TVarAusdruckNum(const QString& Name);
    explicit TVarAusdruckNum(TReader* Reader);
    const QString& Fehler() const { return FFehler; }
    void UpdateValue(const QString& Params) override;
    QString AsText(int32_t Decimals) override;
    double AsValue(double Neutral) override;

private:
    TExpressionEvaluator FExprEval;
    QString FFehler;
};

class TVarAbfrage : public TVarBasis {
public:
    TVarAbfrage(TVarType Kind, const QString& Name);
    TVarAbfrage(TVarType Kind, TReader* Reader);

    int32_t AbfrageIdx() const override { return FAbfrageIdx; }
    void SetAbfrageIdx(int32_t Value) override { FAbfrageIdx = Value; }
    void Write(TWriter* Writer) const override;
    void Druckbeginn() override;
    void NaechstesEtikett() override;
    void Assign(const TVarBasis* Source) override;

    QString FAbfrageText;
    int32_t FAbfrageIdx = 0;
    int32_t FIntervall = 0;
    bool FPflichtFeld = false;
    bool FOptional = false;
    bool FNeueVorgabe = false;
    int32_t FAktIntervall = 0;
};

class TVarAbfrageText : public TVarAbfrage {
public:
    explicit TVarAbfrageText(const QString& Name);
    explicit TVarAbfrageText(TReader* Reader);
    void Write(TWriter* Writer) const override;
    QString AsText(int32_t Decimals) override;
    void Assign(const TVarBasis* Source) override;

    QString FVorgabe;
    int32_t FMinZeichen = 0;
    int32_t FMaxZeichen = 50;
    uint8_t FTextType = 0;
    bool FLeerzeichen = false;
    bool FOhneMaske = false;
    QString FMaske;
    QString FAktText;
    QString FPlatzhalter;
};

class TVarAbfrageZahl : public TVarAbfrage {
public:
    explicit TVarAbfrageZahl(const QString& Name);
    explicit TVarAbfrageZahl(TReader* Reader);
    void Write(TWriter* Writer) const override;
    QString AsText(int32_t Decimals) override;
    double AsValue(double Neutral) override;
    void Assign(const TVarBasis* Source) override;

    double FVorgabe = 0;
    double FMinWert = 0;
    double FMaxWert = 1e14;
    double FInkrement = 1;
    int32_t FEingabeNachkomma = 0;
    double FAktWert = 0;
    double FPlatzhalter = 0;

private:
    double Current() const;
};

enum TAbfrVorgabeDatum : uint8_t { abdTagesdatum, abdDruckdatum, abdWieAngegeben };

class TVarAbfrageDatum : public TVarAbfrage {
public:
    explicit TVarAbfrageDatum(const QString& Name);
    explicit TVarAbfrageDatum(TReader* Reader);
    void Write(TWriter* Writer) const override;
    QString AsText(int32_t Decimals) override;
    void Assign(const TVarBasis* Source) override;

    TAbfrVorgabeDatum FVorgabe = abdTagesdatum;
    double FVorgabeDatum = 0;
    QString FAusgabeFormat;
    double FAktDatum = 0;
};

class TVarAbfrageListe : public TVarAbfrage {
public:
    explicit TVarAbfrageListe(const QString& Name);
    explicit TVarAbfrageListe(TReader* Reader);
    void Write(TWriter* Writer) const override;
    QString AsText(int32_t Decimals) override;
    double AsValue(double Neutral) override;
    void Assign(const TVarBasis* Source) override;

    const QStringList& Vorgaben() const { return FVorgaben; }
    // Adds the choices to a string list (anything with Add).
    template <class TStrings>
    void FillStrings(TStrings& Strings) const
    {
        for (const QString& value : FVorgaben)
            Strings.Add(value);
    }
    // Takes the choices; the number flag is set when every choice reads as a number.
    void SetVorgaben(const QStringList& Values);
    const QString& Vorgabe() const { return FVorgabe; }
    void SetVorgabe(const QString& Value);
    const QString& AktAuswahl() const { return FAktAuswahl; }
    void SetAktAuswahl(const QString& Value) { FAktAuswahl = Value; }

private:
    QStringList FVorgaben;
    QString FVorgabe;
    QString FAktAuswahl;
};

class TVarDatenfeld : public TVarBasis {
public:
    explicit TVarDatenfeld(const QString& Name);
    explicit TVarDatenfeld(TReader* Reader);
    void SetIstNum(bool Value) { FIstNum = Value; }
    void Write(TWriter* Writer) const override;
    QString AsText(int32_t Decimals) override;
    double AsValue(double Neutral) override;
    void Assign(const TVarBasis* Source) override;
    // The value after lookup, trimming and the character range.
    QString FieldText() const;

    QString FFeldname;
    QChar FDezSep;
    bool FTrimmen = false;
    QString FNotFound;
    QString FNoRecord;
    QString FEmptyField;
    int32_t FVonStelle = 1;
    int32_t FBisStelle = 0;

private:
    bool ReadNumber(const QString& Text, double& Value) const;
};

// Makes a variable of a kind; vtUnbekannt gives a bare TVarBasis.
std::unique_ptr<TVarBasis> CreateVariable(TVarType Kind, const QString& Name);

class TVariablen : public TObject {
public:
    TVariablen();
    ~TVariablen() override;

    int32_t Count() const { return FVars.Count(); }
    TVarBasis* Items(int32_t Index) const { return FVars.ItemAs<TVarBasis>(Index); }
    int32_t AbfrageCount() const { return FAbfrage.Count(); }
    TVarBasis* Abfrage(int32_t Index) const { return FAbfrage.ItemAs<TVarBasis>(Index); }

    // Takes ownership; a prompt kind is appended to the prompt order.
    void Add(TVarBasis* Variable);
    void Delete(TVarBasis* Variable);
    void Clear();
    // Letters A to Z compare without regard to case.
    TVarBasis* Find(const QString& Name) const;
    void Resort();
    // Gives the prompts the order of the given list (1-based), then re-sorts the prompt list.
    void UpdateAbfrage(const std::vector<TVarBasis*>& Order);
    // Iterator over the prompts in prompt order, leaving out counters not asked at print.
    bool GetAbfrage(TVarBasis*& Variable, bool Start);

    template <class TStrings>
    void FillStrings(TStrings& Strings, bool OnlyNumbers, bool All, TVarBasis* Excluded) const
    {
        for (int32_t i = 0; i < Count(); ++i) {
            TVarBasis* v = Items(i);
            if ((v == Excluded && !All) || (OnlyNumbers && !v->IstNum()))
                continue;
            Strings.AddObject(v->Name(), v);
        }
    }
    template <class TStrings>
    void FillStrings(TStrings& Strings) const
    {
        Strings.Clear();
        FillStrings(Strings, false, true, nullptr);
    }

    void Druckbeginn();
    void NaechstesEtikett();
    void UpdateValues();

    // The variables record; Read raises the reader's error on a damaged record.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;

private:
    static bool AskedAtPrint(TVarBasis* Variable);
    TObjPool FVars;
    TObjPool FAbfrage;
    int32_t FVarIdx = 0;
};

// The program-wide variable list of the open layout.
TVariablen& Variablen();

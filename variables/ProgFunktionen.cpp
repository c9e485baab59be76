// The program functions over the AutoText placeholders.
#include "variables/ProgFunktionen.h"

#include "platform/rtl/SysUtils.h"
#include "variables/AutoText.h"

namespace {

struct TFuncDef {
    const char* Name;
    bool IstNum;
    const char* Code;
    const char* Hinweis;
};

// The rows must stay in the order of TProgFunc, since the enum value is used as the index here.
const TFuncDef kFuncs[10] = {
    {"Today", false, "&", "Gibt das ~Tagesdatum~ zurück."},
    {"Printdate", false, "%", "Gibt das ~Druckdatum~ zurück."},
    {"Time", false, "!", "Gibt die ~Uhrzeit~ (bei Druckbeginn) zurück."},
    {"Week", true, "/", "Gibt die aktuelle ~Kalenderwoche~ zurück"},
    {"Printweek", true, "\\", "Gibt die ~Kalenderwoche~ des Druckdatums zurück."},
    {"Random", true, "?", "Gibt eine ~Zufallszahl~ zurück"},
    {"CounterA", true, "#A", "Gibt den aktuellen Stand von ~Zähler A~ zurück."},
    {"CounterB", true, "#B", "Gibt den aktuellen Stand von ~Zähler B~ zurück."},
    {"CounterC", true, "#C", "Gibt den aktuellen Stand von ~Zähler C~ zurück."},
    {"CounterD", true, "#D", "Gibt den aktuellen Stand von ~Zähler D~ zurück."},
};

// The casts are unchecked, so the pool may hold nothing but TProgFunktion objects.
int32_t CompareNames(TObject* A, TObject* B)
{
    return CompareText(static_cast<TProgFunktion*>(A)->Name(), static_cast<TProgFunktion*>(B)->Name());
}

} // namespace

TProgFunktion::TProgFunktion(TProgFunc Identity, const QString& Name, bool IstNum, const QString& Hinweis)
    : FProgFunc(Identity), FName(Name), FIstNum(IstNum), FHinweis(Hinweis)
{}

void TProgFunktion::UpdateValue(const QString& Params)
{
    const bool week = FProgFunc == pfKWTagesdatum || FProgFunc == pfKWDruckdatum;
    // For the week functions, Params that start with a sign need a W before them: "+2" for Week
    // expands "{/W+2}". Other functions pass Params on as they are.
    QString code = QString::fromUtf8(kFuncs[FProgFunc].Code);
    if (week && (Params.startsWith(QLatin1Char('+')) || Params.startsWith(QLatin1Char('-'))))
        code += QLatin1Char('W');
    FText = ExpandAutoText(QLatin1Char('{') + code + Params + QLatin1Char('}'));
    // Only the part before a slash is kept, so a text like "12/2024" would become "12" and can be
    // read as a number.
    if (week) {
        const int slash = FText.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            FText = FText.left(slash);
    }
}

// Reads the text of the last UpdateValue, so that call has to come first.
double TProgFunktion::AsValue(double Neutral)
{
    double value = 0;
    if (FIstNum && TryStrToFloat(FText, value)) {
        FWert = value;
        return value;
    }
    return Neutral;
}

TProgFunktionen::TProgFunktionen() : FFuncs(CompareNames, nullptr, true)
{
    // Sorting stays off while the entries are added and is switched on once at the end. FByFunc
    // keeps the enum order, which the sorted pool loses.
    FFuncs.SetSorted(false);
    for (int i = 0; i < 10; ++i) {
        auto* f = new TProgFunktion(TProgFunc(i), QString::fromUtf8(kFuncs[i].Name), kFuncs[i].IstNum,
                                    QString::fromUtf8(kFuncs[i].Hinweis));
        FByFunc[i] = f;
        FFuncs.Add(f);
    }
    FFuncs.SetSorted(true);
}

TProgFunktion* TProgFunktionen::Find(const QString& Name) const
{
    // A temporary key for the search; CompareNames looks at the name only, so the identity given
    // here does not matter.
    TProgFunktion key(pfTagesdatum, Name, false, QString());
    return static_cast<TProgFunktion*>(FFuncs.FindItem(&key));
}

TProgFunktion* TProgFunktionen::ByFunc(TProgFunc Func) const { return Func < 10 ? FByFunc[Func] : nullptr; }

// All callers share these objects, and an UpdateValue replaces the text another caller may still
// want to read.
TProgFunktionen& ProgFunktionen()
{
    static TProgFunktionen functions;
    return functions;
}

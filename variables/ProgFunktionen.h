// The ten program functions (dates, time, weeks, random number, counters A to D) that variables and formulas use by
// name: each is a thin shell over an AutoText placeholder whose letters are the caller's parameters.
#pragma once

#include "foundation/containers/ObjPool.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>

enum TProgFunc : uint8_t {
    pfTagesdatum,
    pfDruckdatum,
    pfUhrzeit,
    pfKWTagesdatum,
    pfKWDruckdatum,
    pfZufall,
    pfZaehlerA,
    pfZaehlerB,
    pfZaehlerC,
    pfZaehlerD
};

class TProgFunktion : public TObject {
public:
    TProgFunktion(TProgFunc Identity, const QString& Name, bool IstNum, const QString& Hinweis);

    TProgFunc VarFunc() const { return FProgFunc; }
    const QString& Name() const { return FName; }
    bool IstNum() const { return FIstNum; }
    const QString& Hinweis() const { return FHinweis; }

    // Expands the function's placeholder with Params as its letters and keeps the result.
    void UpdateValue(const QString& Params);
    const QString& AsText() const { return FText; }
    // The result as a number for a numeric function whose text reads as one, else Neutral.
    double AsValue(double Neutral);

private:
    friend class TProgFunktionen;
    TProgFunc FProgFunc;
    QString FName;
    QString FText;
    double FWert = 0;
    bool FIstNum;
    QString FHinweis;
};

class TProgFunktionen : public TObject {
public:
    TProgFunktionen();

    // Letters A to Z compare without regard to case.
    TProgFunktion* Find(const QString& Name) const;
    TProgFunktion* ByFunc(TProgFunc Func) const;
    int32_t Count() const { return FFuncs.Count(); }
    TProgFunktion* Items(int32_t Index) const { return FFuncs.ItemAs<TProgFunktion>(Index); }
    // Adds each name with its function as object, in name order; OnlyNumbers keeps the numeric ones.
    template <class TStrings>
    void FillStrings(TStrings& Strings, bool OnlyNumbers) const
    {
        for (int32_t i = 0; i < FFuncs.Count(); ++i) {
            TProgFunktion* f = Items(i);
            if (!OnlyNumbers || f->IstNum())
                Strings.AddObject(f->Name(), f);
        }
    }

private:
    TObjPool FFuncs;
    TProgFunktion* FByFunc[10] = {};
};

// The program-wide list, made on first use.
TProgFunktionen& ProgFunktionen();

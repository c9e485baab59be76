// The document's nutrition data: the nutrient list with the amounts the user entered, and the settings
// of the whole declaration (per 100 g or 100 ml, package and portion size, portion name, decimals,
// drink, small package, wording). From these it derives the texts about portions that the nutrition
// fields print: the portion text, the package note, the number of portions and the column headings.
//
// The program has one, NWKInfos(), kept from start-up to the end and stored in the layout file after
// the layout root. The portion names (TNWKPortBezen) live here too.
#pragma once

#include "fields/nutrition/NWKAngaben.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TReader;
class TStrings;
class TWriter;

// A portion name: singular, plural, and whether portions of it are counted in whole numbers.
class TNWKPortBez : public TObject {
public:
    TNWKPortBez(int32_t Nummer, const QString& BezEZ, const QString& BezMZ, bool Exakt);

    int32_t Nummer() const { return FNummer; }
    const QString& BezEZ() const { return FBezEZ; }
    const QString& BezMZ() const { return FBezMZ; }
    bool Exakt() const { return FExakt; }
    // Built-in: the numbers below 100.
    bool Vorgabe() const { return FVorgabe; }

private:
    int32_t FNummer;
    QString FBezEZ;
    QString FBezMZ;
    bool FExakt;
    bool FVorgabe;
};

class TNWKPortBezen : public TObject {
public:
    TNWKPortBezen();
    ~TNWKPortBezen() override;

    // Adds a name (owned from then on); a name whose number is taken replaces nothing and is dropped.
    void Add(std::unique_ptr<TNWKPortBez> PortBez);
    // Clears Strings and lists the singulars in name order, each with its name as the object.
    void FillStrings(TStrings* Strings) const;
    // The name with that number, or "Portion" when there is none.
    TNWKPortBez* FindPortBez(int32_t Nummer) const;
    TNWKPortBez* Portion() const { return FPortion; }

private:
    std::vector<std::unique_ptr<TNWKPortBez>> FNummern; // by number
    std::vector<TNWKPortBez*> FNamen;                   // by singular
    TNWKPortBez* FPortion = nullptr;
};

TNWKPortBezen* NWKPortBezen();
TNWKPortBez* NWKPortBezPortion();

class TNWKInfos : public TObject {
public:
    // Nutrients with a unit, in kind order; the two group entries store nothing.
    static constexpr int32_t AngabenMitEinheit = 39;

    TNWKInfos();
    ~TNWKInfos() override;
    TNWKInfos(const TNWKInfos&) = delete;
    TNWKInfos& operator=(const TNWKInfos&) = delete;

    // The new-document reset; whether an entry is always shown is kept.
    void Clear();

    int32_t Count() const { return FAngaben->Count(); }
    TNWKAngabeBasis* GetAngabe(int32_t Idx) const { return FAngaben->GetAngabe(Idx); }
    TNWKAngabeBasis* FindAngabe(TNWKAngabenArt Art) const { return FAngaben->FindAngabe(Art); }
    TNWKAngaben* Angaben() const { return FAngaben.get(); }
    void UpdateAngaben() { FAngaben->UpdateAngaben(); }
    void UpdateAnzeigen() { FAngaben->UpdateAnzeigen(); }

    // The snapshot of the entry window: DoEdit when it opens, DoCancel when its changes are discarded.
    void DoEdit();
    void DoCancel();

    // The entry window's grid: row 0 is the heading row, the entries' rows follow.
    void FillStringGrid(TNWKGrid& Grid);
    void FillStringGrid(TNWKGrid& Grid, bool Alle);

    // "ml" or "g".
    QString GetEinheit() const;
    // "100 g", "100 ml".
    QString GetHeader100() const;
    // The portion size with its decimals and unit ("25 g", "12,5 ml").
    QString GetHeaderPortion() const;
    // The number of portions in the package ("10", "ca. 3,3", "2,5"); "0" when there is no portion.
    QString GetPortAnzahl() const;

    // FileVersion is the layout file's version: the always-shown flags come with version 24. Amounts
    // that are no finite number read as 0, decimals outside 0 to 2 as their default.
    void Read(TReader* Reader, int32_t FileVersion);
    void Write(TWriter* Writer) const;

    bool MLiter() const { return FMLiter; }
    void SetMLiter(bool Value);
    double Packung() const { return FPackung; }
    void SetPackung(double Value);
    double Portion() const { return FPortion; }
    void SetPortion(double Value);
    int32_t PortDezSt() const { return FPortDezSt; }
    void SetPortDezSt(int32_t Value);
    TNWKPortBez* PortBez() const { return FPortBez; }
    void SetPortBez(TNWKPortBez* Value);
    bool PortCirca() const { return FPortCirca; }
    void SetPortCirca(bool Value);
    int32_t RMDezSt() const { return FRMDezSt; }
    void SetRMDezSt(int32_t Value);
    bool KleinFlaeche() const { return FKleinFlaeche; }
    void SetKleinFlaeche(bool Value);
    bool IstGetraenk() const { return FIstGetraenk; }
    void SetIstGetraenk(bool Value);
    bool Brennwert() const { return FBrennwert; }
    void SetBrennwert(bool Value) { FBrennwert = Value; }
    bool DavonEinr() const { return FDavonEinr; }
    void SetDavonEinr(bool Value) { FDavonEinr = Value; }
    bool DavonSpiegel() const { return FDavonSpiegel; }
    void SetDavonSpiegel(bool Value) { FDavonSpiegel = Value; }
    double PortAnt() const { return FPortAnt; }
    const QString& PortAngabe() const { return FPortAngabe; }
    const QString& PortHinweis() const { return FPortHinweis; }
    float MinXHoehe() const { return FMinXHoehe; }

    TNWKAngabeEnergie* Energie() const { return FEnergie; }
    TNWKAngabeGruppe* Fett() const { return FFett; }
    TNWKAngabeBasis* GesFettSaeure() const { return FGesFettSaeure; }
    TNWKAngabeGruppe* Kohlenhydrate() const { return FKohlenhydrate; }
    TNWKAngabeBasis* Zucker() const { return FZucker; }
    TNWKAngabeGruppe* Eiweiss() const { return FEiweiss; }
    TNWKAngabeGruppe* Salz() const { return FSalz; }
    TNWKAngabeGruppe* Vitamine() const { return FVitamine; }
    TNWKAngabeGruppe* Mineralien() const { return FMineralien; }

    void UpdatePortAngabe();
    void UpdatePortHinweis();

private:
    friend class TNWKAngaben;
    void UpdateMinXHoehe() { FMinXHoehe = FKleinFlaeche ? 0.9f : 1.2f; }

    std::unique_ptr<TNWKAngaben> FAngaben;
    bool FMLiter = false;
    double FPackung = 100;
    double FPortion = 100;
    double FPortAnt = 1;
    int32_t FPortDezSt = 0;
    TNWKPortBez* FPortBez;
    bool FPortCirca = false;
    int32_t FRMDezSt = 1;
    bool FKleinFlaeche = false;
    bool FIstGetraenk = false;
    bool FBrennwert = false;
    bool FDavonEinr = false;
    bool FDavonSpiegel = false;
    TNWKAngabeEnergie* FEnergie = nullptr;
    TNWKAngabeGruppe* FFett = nullptr;
    TNWKAngabeBasis* FGesFettSaeure = nullptr;
    TNWKAngabeGruppe* FKohlenhydrate = nullptr;
    TNWKAngabeBasis* FZucker = nullptr;
    TNWKAngabeGruppe* FEiweiss = nullptr;
    TNWKAngabeGruppe* FSalz = nullptr;
    TNWKAngabeGruppe* FVitamine = nullptr;
    TNWKAngabeGruppe* FMineralien = nullptr;
    float FMinXHoehe = 1.2f;
    QString FPortHinweis;
    QString FPortAngabe;

    bool FEditMLiter = false;
    double FEditPackung = 100;
    double FEditPortion = 100;
    int32_t FEditPortDezSt = 0;
    TNWKPortBez* FEditPortBez = nullptr;
    bool FEditPortCirca = false;
    int32_t FEditRMDezSt = 1;
    bool FEditKleinFlaeche = false;
    bool FEditIstGetraenk = false;
    bool FEditBrennwert = false;
    bool FEditDavonEinr = false;
    bool FEditDavonSpiegel = false;
};

// The program's nutrition data, made with its portion text and texts on first use.
TNWKInfos& NWKInfos();
// Registers NWKInfos() as a part of the document ("NWKInfos", stored since file version 23): the layout
// file reads and writes it behind the layout root, a new document asks whether to keep it. Every
// nutrition field kind's registration calls it; calling it again changes nothing.
void RegisterNWKInfosPart();

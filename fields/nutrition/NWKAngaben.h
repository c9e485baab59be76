// The nutrient model: the fixed list of the 41 entries of a nutrition declaration (energy, fat,
// carbohydrate, fibre, protein, salt with their of-which entries, 13 vitamins and 14 minerals under
// two group headings). Each entry holds the user's amount per 100 g or 100 ml and derives from it the
// amount per portion, the shares of the reference amount, the four display texts rounded by its
// rounding class, whether the amount is negligible and whether the entry is shown.
//
// The texts are made here once; the nutrition fields and the entry window print them as they are.
// The list belongs to one TNWKInfos and reads the declaration's settings (drink, portion share,
// percent decimals, wording) from it.
#pragma once

#include "fields/nutrition/NWKSprachen.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TNWKInfos;
class TReader;
class TWriter;

enum TNWKKlasse : uint8_t { nwkkNaehrwert, nwkkVitamin, nwkkMineral };
enum TNWKEinheit : uint8_t { nwkOhne, nwkKJoule, nwkGramm, nwkMilliGramm, nwkMikroGramm };
enum TNWKRundung : uint8_t { nwkRundungA, nwkRundungB, nwkRundungC, nwkRundungD, nwkRundungE, nwkRundungF };

// "kJ", "g", "mg", "µg"; empty without unit.
QString NWKEinheitText(TNWKEinheit Einheit);
// Fixed-point text with the given decimals, rounded half away from zero, decimal comma, no thousands.
QString NWKFixText(double Wert, int32_t Dezimalen);
// An amount from a file or an input: a value that is no finite number counts as 0.
double NWKEndlich(double Wert);

class TNWKAngabeBasis;

// One row of the entry window's nutrient grid: its text and its entry.
struct TNWKGridZeile {
    QString Text;
    TNWKAngabeBasis* Angabe = nullptr;
};
using TNWKGrid = std::vector<TNWKGridZeile>;

class TNWKAngabeBasis : public TObject {
public:
    TNWKAngabeBasis(TNWKInfos* Infos, TNWKAngabenArt Art, bool Pflicht, TNWKEinheit Einheit, double RMenge,
                    TNWKRundung Rundung);
    TNWKAngabeBasis(const TNWKAngabeBasis&) = delete;
    TNWKAngabeBasis& operator=(const TNWKAngabeBasis&) = delete;

    virtual QString Name() const { return FName; }
    TNWKAngabenArt AngabenArt() const { return FAngabenArt; }
    TNWKKlasse Klasse() const { return FKlasse; }
    bool IstGruppe() const { return FIstGruppe; }
    bool PflichtAngabe() const { return FPflichtAngabe; }
    bool IstVitamin() const { return FIstVitamin; }
    bool IstMineral() const { return FIstMineral; }
    TNWKEinheit Einheit() const { return FEinheit; }
    double Referenzmenge() const { return FReferenzmenge; }
    TNWKRundung Rundung() const { return FRundung; }
    bool Anzeigen() const { return FAnzeigen; }
    bool ImmerAnzeigen() const { return FImmerAnzeigen; }
    void SetImmerAnzeigen(bool Value);
    double Menge100() const { return FMenge100; }
    // Stores the amount (a value that is no finite number counts as 0) and recomputes everything
    // derived from it.
    virtual void SetMenge100(double Value);
    double MengePortion() const { return FMengePortion; }
    double RM100Proz() const { return FRM100Proz; }
    double RMPortProz() const { return FRMPortProz; }
    bool GeringeMenge() const { return FGeringeMenge; }
    const QString& Angabe100() const { return FAngabe100; }
    const QString& AngabePortion() const { return FAngabePortion; }
    const QString& AngRM100Proz() const { return FAngRM100Proz; }
    const QString& AngRMPortProz() const { return FAngRMPortProz; }

    virtual void DoCancel();
    virtual void DoEdit();
    // The nutrient's own name in a language (the icons use it).
    virtual QString GetAngabe(const TNWKSprachenInfo* Sprache) const;
    // The label of a table row in a language.
    virtual QString GetBezeichnung(const TNWKSprachenInfo* Sprache) const;
    virtual QString GetEditAngabe100() const { return FAngabe100; }
    virtual QString GetEditAngabePortion() const { return FAngabePortion; }
    // Rows of shown entries: mandatory ones and those with an amount.
    virtual void FillStringGrid(TNWKGrid& Grid);
    // Rows of all entries (Alle) or of the mandatory ones.
    virtual void FillStringGrid(TNWKGrid& Grid, bool Alle);
    virtual void UpdateAnzeigen();
    virtual void UpdateAngaben();
    virtual void UpdatePortion();

    // The amount from which a vitamin or mineral is shown; 0 for the other kinds.
    double AnzeigenAb() const;
    QString GetEinheit() const { return NWKEinheitText(FEinheit); }

    void Read(TReader* Reader, int32_t FileVersion);
    void Write(TWriter* Writer) const;

protected:
    QString FormatMenge(double Menge, bool Merken);
    QString FormatProzent(double Prozent) const;
    double Faktor() const;

    TNWKInfos* FInfos;
    QString FName;
    TNWKAngabenArt FAngabenArt;
    TNWKKlasse FKlasse = nwkkNaehrwert;
    bool FIstGruppe = false;
    bool FPflichtAngabe;
    bool FIstVitamin = false;
    bool FIstMineral = false;
    TNWKEinheit FEinheit;
    double FReferenzmenge;
    TNWKRundung FRundung;
    bool FAnzeigen;
    bool FImmerAnzeigen = false;
    double FMenge100 = 0;
    double FMengePortion = 0;
    double FRM100Proz = 0;
    double FRMPortProz = 0;
    bool FGeringeMenge = false;
    QString FAngabe100;
    QString FAngabePortion;
    QString FAngRM100Proz;
    QString FAngRMPortProz;
    double FEditMenge = 0;
    bool FEditAnzeigen = false;
};

// An of-which entry: its row label carries the of-which prefix.
class TNWKAngabeDavon : public TNWKAngabeBasis {
public:
    using TNWKAngabeBasis::TNWKAngabeBasis;
    QString GetBezeichnung(const TNWKSprachenInfo* Sprache) const override;
};

// A top-level entry that may head sub-entries. A group without unit (vitamins, minerals) is a heading
// only: its texts are empty and "%NRV", and it never changes.
class TNWKAngabeGruppe : public TNWKAngabeBasis {
public:
    TNWKAngabeGruppe(TNWKInfos* Infos, TNWKAngabenArt Art, bool Pflicht, TNWKEinheit Einheit, double RMenge,
                     TNWKRundung Rundung);
    void Add(TNWKAngabeBasis* Item) { FAngaben.push_back(Item); }
    const std::vector<TNWKAngabeBasis*>& Angaben() const { return FAngaben; }

    void SetMenge100(double Value) override;
    void FillStringGrid(TNWKGrid& Grid) override;
    void FillStringGrid(TNWKGrid& Grid, bool Alle) override;
    void UpdateAnzeigen() override;
    void UpdateAngaben() override;
    void UpdatePortion() override;

private:
    std::vector<TNWKAngabeBasis*> FAngaben; // not owned
};

// The energy entry: named "Energie" or "Brennwert" as the declaration's wording says.
class TNWKAngabeEnergie : public TNWKAngabeGruppe {
public:
    explicit TNWKAngabeEnergie(TNWKInfos* Infos);
    QString Name() const override;
    QString GetAngabe(const TNWKSprachenInfo* Sprache) const override { return GetBezeichnung(Sprache); }
    QString GetBezeichnung(const TNWKSprachenInfo* Sprache) const override;
    QString GetEditAngabe100() const override;
    QString GetEditAngabePortion() const override;
};

// The 41 entries in kind order, owned, and the top-level entries in creation order.
class TNWKAngaben : public TObject {
public:
    explicit TNWKAngaben(TNWKInfos* Infos);
    ~TNWKAngaben() override;

    int32_t Count() const { return static_cast<int32_t>(FAlle.size()); }
    // The entry at an index in kind order; nil outside 0 to Count - 1.
    TNWKAngabeBasis* GetAngabe(int32_t Idx) const;
    // The entry of a kind, nil for the kinds without entry (nwkBrennwert, the phrases).
    TNWKAngabeBasis* FindAngabe(TNWKAngabenArt Art) const;
    const std::vector<TNWKAngabeBasis*>& Gruppen() const { return FGruppen; }

    void DoEdit();
    void DoCancel();
    void UpdateAnzeigen();
    void UpdateAngaben();
    void UpdatePortionen();
    void FillStringGrid(TNWKGrid& Grid);
    void FillStringGrid(TNWKGrid& Grid, bool Alle);
    void Read(TReader* Reader, int32_t FileVersion);
    void Write(TWriter* Writer) const;

private:
    void CreateAngaben(TNWKInfos* Infos);
    template <class T> T* AddGruppe(std::unique_ptr<T> Item);
    template <class T> T* AddAngabe(TNWKAngabeGruppe* Gruppe, std::unique_ptr<T> Item);
    void Insert(std::unique_ptr<TNWKAngabeBasis> Item);

    std::vector<std::unique_ptr<TNWKAngabeBasis>> FAlle;
    std::vector<TNWKAngabeBasis*> FGruppen;
};

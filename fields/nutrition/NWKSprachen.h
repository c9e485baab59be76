// The nutrient terms in the 23 languages of a nutrition declaration: for each language the 47 words
// that the nutrition fields print (nutrient names, the of-which prefix, "and", the notes), and the
// program-wide list of the languages with their German display names.
//
// The terms come from one data table in the resources, where each cell carries where its wording comes
// from: a checked wording (the regulation's or one given with the key list) or a provisional one (an
// open taxonomy, an unsourced suggestion, or the English term standing in), so that a checked term can
// replace a provisional one later. The entries never change after start-up and are compared by identity.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TStrings;

enum TNWKSprache : uint8_t {
    nwkKeine,
    nwkDeutsch,
    nwkBulgarisch,
    nwkDaenisch,
    nwkEnglisch,
    nwkEstnisch,
    nwkFinnisch,
    nwkFranzoesisch,
    nwkGriechisch,
    nwkIrisch,
    nwkItalienisch,
    nwkLettisch,
    nwkLitauisch,
    nwkMaltesisch,
    nwkNiederlaendisch,
    nwkPolnisch,
    nwkPortugisisch,
    nwkRumaenisch,
    nwkSchwedisch,
    nwkSlowakisch,
    nwkSlowenisch,
    nwkSpanisch,
    nwkTschechisch,
    nwkUngarisch,
};
inline constexpr int32_t NWKSprachenAnzahl = 23;

// The key of a term: the 42 nutrient kinds (with the two group headings) and five phrases.
enum TNWKAngabenArt : uint8_t {
    nwkEnergie,
    nwkBrennwert,
    nwkFett,
    nwkFettGesFS,
    nwkFettEUGFS,
    nwkFettMUGFS,
    nwkKohlenhydrate,
    nwkZucker,
    nwkAlkohole,
    nwkStaerke,
    nwkBallaststoffe,
    nwkEiweiss,
    nwkSalz,
    nwkVitaminGr,
    nwkVitaminA,
    nwkVitaminD,
    nwkVitaminE,
    nwkVitaminK,
    nwkVitaminC,
    nwkThiamin,
    nwkRiboflavin,
    nwkNiacin,
    nwkVitaminB6,
    nwkFolsaeure,
    nwkVitaminB12,
    nwkBiotin,
    nwkPantothensaeure,
    nwkMineralstoffGr,
    nwkKalium,
    nwkChlor,
    nwkCalcium,
    nwkPhosphor,
    nwkMagnesium,
    nwkEisen,
    nwkZink,
    nwkKupfer,
    nwkMangan,
    nwkFluor,
    nwkSelen,
    nwkChrom,
    nwkMolybdaen,
    nwkJod,
    nwkDavon,
    nwkUnd,
    nwkGerMenge,
    nwkNRV,
    nwkRM,
};
inline constexpr int32_t NWKBegriffeAnzahl = 47;

using TNWKBegriffe = std::array<QString, NWKBegriffeAnzahl>;

// Where a term's wording comes from. Only the first two are checked wordings.
enum TNWKBegriffHerkunft : uint8_t {
    nbhVorgabe,    // given with the key list
    nbhVerordnung, // read from the regulation's own text
    nbhTaxonomie,  // an open nutrient taxonomy or another secondary list
    nbhVorschlag,  // the expected wording, not found in any source
    nbhErsatz,     // no wording of the language: the English term stands in
};

// One language with its 47 terms; the no-language entry has empty terms.
class TNWKSprachenInfo : public TObject {
public:
    TNWKSprachenInfo(TNWKSprache Sprache, const QString& Name);

    TNWKSprache Sprache() const { return FSprache; }
    const QString& Name() const { return FName; }
    // The term as stored: no trimming, no fallback. Art is one of the 47 keys.
    QString GetBegriff(TNWKAngabenArt Art) const;
    TNWKBegriffHerkunft GetHerkunft(TNWKAngabenArt Art) const;
    // The term's wording is provisional and may be replaced by a checked one.
    bool IstVorlaeufig(TNWKAngabenArt Art) const { return GetHerkunft(Art) >= nbhTaxonomie; }

private:
    friend class TNWKSprachen;
    TNWKSprache FSprache;
    QString FName;
    TNWKBegriffe FBegriffe;
    std::array<TNWKBegriffHerkunft, NWKBegriffeAnzahl> FHerkunft{};
};

// The 23 languages, by number and by display name.
class TNWKSprachen : public TObject {
public:
    TNWKSprachen();
    ~TNWKSprachen() override;

    // Clears Strings; with AddKeine first "(Keine ausgewählt)" with the no-language entry, then every
    // language's display name in name order with its entry as the line's object.
    void FillStrings(TStrings* Strings, bool AddKeine) const;
    // The language of the number's low byte, or the no-language entry when there is none (0, 24 to 255).
    TNWKSprachenInfo* GetSprache(int32_t SprachID) const;
    // The languages in name order.
    const std::vector<TNWKSprachenInfo*>& Namen() const { return FNamen; }

    TNWKSprachenInfo* Keine() const { return FKeine.get(); }
    TNWKSprachenInfo* Deutsch() const { return FListe[0].get(); }

private:
    std::vector<std::unique_ptr<TNWKSprachenInfo>> FListe; // by language number, 1 to 23
    std::vector<TNWKSprachenInfo*> FNamen;
    std::unique_ptr<TNWKSprachenInfo> FKeine;
};

// The program's language list, made on first use and kept until the program ends.
TNWKSprachen* NWKSprachen();
TNWKSprachenInfo* NWKSpracheKeine();
TNWKSprachenInfo* NWKSpracheDeutsch();

/*
 * Holds the entries of the nutrition declaration and turns their amounts into display texts. An
 * amount per 100 enters through SetMenge100(), which derives the reference-intake share, the
 * portion values, the texts and whether the entry is shown; portion size, drink setting and
 * percent decimals come from TNWKInfos. TNWKAngaben creates the fixed set of entries, owns them
 * sorted by kind and passes bulk operations on to them, while groups only refer to their members.
 * When a setting in TNWKInfos changes, the matching Update method has to run, because the entries
 * keep their derived values.
 */
#include "fields/nutrition/NWKAngaben.h"

#include "fields/nutrition/NWKInfos.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The narrow no-break space keeps a number and its unit together when a text wraps.
const QChar NNBSP(0x202F);

// Nearest integer, ties to the even one.
double RundeGerade(double Wert) { return std::nearbyint(Wert); }

} // namespace

QString NWKEinheitText(TNWKEinheit Einheit)
{
    switch (Einheit) {
    case nwkKJoule: return QStringLiteral("kJ");
    case nwkGramm: return QStringLiteral("g");
    case nwkMilliGramm: return QStringLiteral("mg");
    case nwkMikroGramm: return QStringLiteral("\u00B5g");
    case nwkOhne: break;
    }
    return QString();
}

// Replaces NaN and infinities by 0, so that the comparisons and integer conversions further on
// work with ordinary numbers.
double NWKEndlich(double Wert) { return std::isfinite(Wert) ? Wert : 0.0; }

QString NWKFixText(double Wert, int32_t Dezimalen)
{
    return Format(QStringLiteral("%.*f"), {Dezimalen, Wert});
}

// ---------------------------------------------------------------------------------------------------------------
// TNWKAngabeBasis

TNWKAngabeBasis::TNWKAngabeBasis(TNWKInfos* Infos, TNWKAngabenArt Art, bool Pflicht, TNWKEinheit Einheit,
                                 double RMenge, TNWKRundung Rundung)
    : FInfos(Infos),
      FName(NWKSpracheDeutsch()->GetBegriff(Art)),
      FAngabenArt(Art),
      FPflichtAngabe(Pflicht),
      FEinheit(Einheit),
      FReferenzmenge(RMenge),
      FRundung(Rundung),
      FAnzeigen(Pflicht)
{
    // Both tests depend on the enum keeping the vitamins and the minerals each in one unbroken
    // run; a kind inserted in between would be classed with them.
    FIstVitamin = Art >= nwkVitaminA && Art <= nwkPantothensaeure;
    FIstMineral = Art >= nwkKalium && Art <= nwkJod;
    FKlasse = FIstVitamin ? nwkkVitamin : FIstMineral ? nwkkMineral : nwkkNaehrwert;
}

void TNWKAngabeBasis::SetImmerAnzeigen(bool Value)
{
    if (Value == FImmerAnzeigen)
        return;
    FImmerAnzeigen = Value;
    UpdateAnzeigen();
}

// The entry point for a new amount. A share of -1 means there is no reference amount, and
// FormatProzent() turns it into empty text. For fat with its reference of 70 g, an amount of 35 g
// gives 50 percent.
void TNWKAngabeBasis::SetMenge100(double Value)
{
    FMenge100 = NWKEndlich(Value);
    FRM100Proz = FReferenzmenge > 0 ? FMenge100 / FReferenzmenge * 100 : -1;
    FAngabe100 = FormatMenge(FMenge100, true);
    FAngRM100Proz = FormatProzent(FRM100Proz);
    UpdatePortion();
    UpdateAnzeigen();
}

// Goes back to the values saved by DoEdit(), which must have run before. Using the setters brings
// shares, texts and visibility back in line as well.
void TNWKAngabeBasis::DoCancel()
{
    SetMenge100(FEditMenge);
    SetImmerAnzeigen(FEditAnzeigen);
}

// Only the two values that can be entered are saved; the others are derived from them.
void TNWKAngabeBasis::DoEdit()
{
    FEditMenge = FMenge100;
    FEditAnzeigen = FImmerAnzeigen;
}

QString TNWKAngabeBasis::GetAngabe(const TNWKSprachenInfo* Sprache) const { return Sprache->GetBegriff(FAngabenArt); }

QString TNWKAngabeBasis::GetBezeichnung(const TNWKSprachenInfo* Sprache) const
{
    return Sprache->GetBegriff(FAngabenArt);
}

// Lists mandatory entries and those with an amount. The two leading spaces indent the entry
// beneath its group.
void TNWKAngabeBasis::FillStringGrid(TNWKGrid& Grid)
{
    if (FPflichtAngabe || FMenge100 > 0)
        Grid.push_back({QStringLiteral("  ") + FName, this});
}

// Unlike the overload above, this one ignores the amount: with Alle false, only mandatory entries
// are listed.
void TNWKAngabeBasis::FillStringGrid(TNWKGrid& Grid, bool Alle)
{
    if (Alle || FPflichtAngabe)
        Grid.push_back({QStringLiteral("  ") + FName, this});
}

double TNWKAngabeBasis::Faktor() const { return FInfos->IstGetraenk() ? 0.075 : 0.15; }

// The same threshold as an amount in the entry's own unit. Vitamin C with a reference of 80 mg
// gives 12 mg, or 6 mg for a drink; other nutrients have no threshold and return 0.
double TNWKAngabeBasis::AnzeigenAb() const
{
    return FAngabenArt >= nwkVitaminGr && FAngabenArt <= nwkJod ? FReferenzmenge * Faktor() : 0.0;
}

// The order of the tests matters: mandatory entries are shown even at zero, while FImmerAnzeigen
// cannot bring back an entry without an amount. Only vitamins and minerals have to reach the
// threshold. Calcium at 100 mg of 800 mg is 12.5 percent, so it is shown for a drink but otherwise
// hidden.
void TNWKAngabeBasis::UpdateAnzeigen()
{
    if (FPflichtAngabe)
        FAnzeigen = true;
    else if (FMenge100 <= 0)
        FAnzeigen = false;
    else if (FAngabenArt < nwkVitaminGr || FAngabenArt > nwkJod)
        FAnzeigen = true;
    else if (FImmerAnzeigen)
        FAnzeigen = true;
    else
        FAnzeigen = FReferenzmenge > 0 && FMenge100 / FReferenzmenge >= Faktor();
}

// Rebuilds the texts from the stored numbers without recalculating these, which is enough after a
// change of the percent decimals.
void TNWKAngabeBasis::UpdateAngaben()
{
    FAngabe100 = FormatMenge(FMenge100, true);
    FAngabePortion = FormatMenge(FMengePortion, false);
    FAngRM100Proz = FormatProzent(FRM100Proz);
    FAngRMPortProz = FormatProzent(FRMPortProz);
}

// PortAnt() is the factor from 100 to one portion: at 0.25, 28 g of fat become 7 g, which is 10
// percent of 70 g.
void TNWKAngabeBasis::UpdatePortion()
{
    FMengePortion = FMenge100 * FInfos->PortAnt();
    FRMPortProz = FReferenzmenge > 0 ? FMengePortion / FReferenzmenge * 100 : -1;
    FAngabePortion = FormatMenge(FMengePortion, false);
    FAngRMPortProz = FormatProzent(FRMPortProz);
}

QString TNWKAngabeBasis::FormatMenge(double Menge, bool Merken)
{
    // Only the per-100 text sets the flag, so formatting the portion does not overwrite it. It
    // marks mandatory entries whose amount is zero or, further down, too small to be given
    // exactly.
    if (Merken)
        FGeringeMenge = FPflichtAngabe && Menge == 0;
    if (FRundung == nwkRundungA) {
        // The clamp keeps the value within the range of qint64, since converting a larger double
        // would be undefined. The kcal figure comes from the unrounded amount: 1050 kJ gives 250
        // kcal.
        const auto kj = static_cast<qint64>(std::clamp(RundeGerade(Menge), -9e15, 9e15));
        const auto kcal = static_cast<qint64>(std::clamp(RundeGerade(Menge / 4.2), -9e15, 9e15));
        return QString::number(kj) + NNBSP + QStringLiteral("kJ / ") + QString::number(kcal) + NNBSP +
               QStringLiteral("kcal");
    }
    QString text;
    bool gering = false;
    // Besides returning the fixed text, this notes that the amount fell below the smallest value
    // stated.
    auto klein = [&](const char* fest) {
        gering = true;
        return QString::fromUtf8(fest);
    };
    switch (FRundung) {
    // From 10 up no decimals, below that one, so 12.4 becomes 12. An amount of 0.4 is given as
    // below 0,5, while an exact zero has its own text. The next case differs only in its lower
    // limit.
    case nwkRundungB:
        text = Menge == 0 ? QStringLiteral("0,0")
             : Menge >= 10 ? NWKFixText(Menge, 0)
             : Menge > 0.5 ? NWKFixText(Menge, 1)
                           : klein("< 0,5");
        break;
    case nwkRundungC:
        text = Menge == 0 ? QStringLiteral("0,0")
             : Menge >= 10 ? NWKFixText(Menge, 0)
             : Menge > 0.1 ? NWKFixText(Menge, 1)
                           : klein("< 0,1");
        break;
    case nwkRundungD:
        text = Menge == 0 ? QStringLiteral("0,00")
             : Menge >= 1 ? NWKFixText(Menge, 1)
             : Menge > 0.0125 ? NWKFixText(Menge, 2)
                              : klein("< 0,01");
        break;
    // Keeps about three significant digits, as in 150, 37.5 or 2.25; below 1 it stays at three
    // decimals.
    case nwkRundungE:
        text = NWKFixText(Menge, Menge >= 100 ? 0 : Menge >= 10 ? 1 : Menge >= 1 ? 2 : 3);
        break;
    // Keeps about two significant digits, as in 14, 1.1 or 0.25; below 0.1 it stays at three
    // decimals.
    default:
        text = NWKFixText(Menge, Menge >= 10 ? 0 : Menge >= 1 ? 1 : Menge >= 0.1 ? 2 : 3);
        break;
    }
    if (gering && Merken)
        FGeringeMenge = FPflichtAngabe;
    return text + NNBSP + NWKEinheitText(FEinheit);
}

QString TNWKAngabeBasis::FormatProzent(double Prozent) const
{
    const int32_t d = FInfos->RMDezSt();
    // The smallest step that can be shown with d decimals. With none, 0.4 percent becomes "< 1 %"
    // instead of a misleading 0, while a true zero is still written as 0.
    const double m = d == 1 ? 0.1 : d == 2 ? 0.01 : 1.0;
    if (Prozent < 0)
        return QString();
    if (Prozent > 0 && Prozent < m)
        return QStringLiteral("< ") + NWKFixText(m, d) + NNBSP + QLatin1Char('%');
    return NWKFixText(Prozent, d) + NNBSP + QLatin1Char('%');
}

void TNWKAngabeBasis::Read(TReader* Reader, int32_t FileVersion)
{
    // Headings without a unit take up no space in the file; Write() skips them by the same test,
    // and the two must agree.
    if (FEinheit == nwkOhne)
        return;
    SetMenge100(Reader->ReadFloat());
    // Files before version 24 hold no flag here, and reading one would shift everything after it.
    if (FileVersion >= 24)
        SetImmerAnzeigen(Reader->ReadBoolean());
}

void TNWKAngabeBasis::Write(TWriter* Writer) const
{
    if (FEinheit == nwkOhne)
        return;
    // Amount first, then flag, in the order in which Read() expects them.
    Writer->WriteFloat(FMenge100);
    Writer->WriteBoolean(FImmerAnzeigen);
}

// ---------------------------------------------------------------------------------------------------------------
// TNWKAngabeDavon, TNWKAngabeGruppe, TNWKAngabeEnergie

QString TNWKAngabeDavon::GetBezeichnung(const TNWKSprachenInfo* Sprache) const
{
    // The two terms are joined as they are, so any space between them has to come from the terms
    // themselves.
    QString text = Sprache->GetBegriff(nwkDavon) + Sprache->GetBegriff(FAngabenArt);
    if (FInfos->DavonSpiegel())
        text.prepend(QChar(0x2012));
    return text;
}

TNWKAngabeGruppe::TNWKAngabeGruppe(TNWKInfos* Infos, TNWKAngabenArt Art, bool Pflicht, TNWKEinheit Einheit,
                                   double RMenge, TNWKRundung Rundung)
    : TNWKAngabeBasis(Infos, Art, Pflicht, Einheit, RMenge, Rundung)
{
    FIstGruppe = true;
    // A group without a unit is a pure heading: its percent columns carry a fixed label in place
    // of numbers. The overrides below keep the inherited calculations from overwriting it.
    if (Einheit == nwkOhne) {
        FAngRM100Proz = FAngRMPortProz = QStringLiteral("%NRV");
    }
}

// A heading has no amount, so setting one is ignored. DoCancel() can therefore run over all
// entries without a special case.
void TNWKAngabeGruppe::SetMenge100(double Value)
{
    if (FEinheit != nwkOhne)
        TNWKAngabeBasis::SetMenge100(Value);
}

void TNWKAngabeGruppe::FillStringGrid(TNWKGrid& Grid)
{
    if (FPflichtAngabe || FMenge100 > 0)
        Grid.push_back({FName, this});
    // The members are asked even if the group itself is not listed, as each decides by its own
    // amount.
    for (TNWKAngabeBasis* item : FAngaben)
        item->FillStringGrid(Grid);
}

void TNWKAngabeGruppe::FillStringGrid(TNWKGrid& Grid, bool Alle)
{
    // Here, by contrast, an optional group leaves out its members too, without asking them.
    if (!Alle && !FPflichtAngabe)
        return;
    Grid.push_back({FName, this});
    for (TNWKAngabeBasis* item : FAngaben)
        item->FillStringGrid(Grid, Alle);
}

void TNWKAngabeGruppe::UpdateAnzeigen()
{
    if (FEinheit != nwkOhne)
        TNWKAngabeBasis::UpdateAnzeigen();
}

void TNWKAngabeGruppe::UpdateAngaben()
{
    // Without this test the heading's label would be replaced by a formatted percentage.
    if (FEinheit != nwkOhne)
        TNWKAngabeBasis::UpdateAngaben();
}

void TNWKAngabeGruppe::UpdatePortion()
{
    if (FEinheit != nwkOhne)
        TNWKAngabeBasis::UpdatePortion();
}

TNWKAngabeEnergie::TNWKAngabeEnergie(TNWKInfos* Infos)
    : TNWKAngabeGruppe(Infos, nwkEnergie, true, nwkKJoule, 8400, nwkRundungA)
{
}

// Looked up on each call so that it follows the Brennwert() setting, whereas FName is fixed at
// construction.
QString TNWKAngabeEnergie::Name() const { return GetBezeichnung(NWKSpracheDeutsch()); }

QString TNWKAngabeEnergie::GetBezeichnung(const TNWKSprachenInfo* Sprache) const
{
    return Sprache->GetBegriff(FInfos && FInfos->Brennwert() ? nwkBrennwert : nwkEnergie);
}

QString TNWKAngabeEnergie::GetEditAngabe100() const
{
    // For editing, only the rounded kJ figure is given, without the kcal part of the display text.
    return Format(QStringLiteral("%d kJ"), {static_cast<qint64>(std::clamp(RundeGerade(FMenge100), -9e15, 9e15))});
}

QString TNWKAngabeEnergie::GetEditAngabePortion() const
{
    return Format(QStringLiteral("%d kJ"),
                  {static_cast<qint64>(std::clamp(RundeGerade(FMengePortion), -9e15, 9e15))});
}

// ---------------------------------------------------------------------------------------------------------------
// TNWKAngaben

TNWKAngaben::TNWKAngaben(TNWKInfos* Infos) { CreateAngaben(Infos); }

TNWKAngaben::~TNWKAngaben() = default;

// FAlle owns the entries and stays sorted by kind, which FindAngabe() and the file order rely on.
// Add entries only through here.
void TNWKAngaben::Insert(std::unique_ptr<TNWKAngabeBasis> Item)
{
    const auto pos = std::lower_bound(FAlle.begin(), FAlle.end(), Item->AngabenArt(),
                                      [](const auto& a, TNWKAngabenArt art) { return a->AngabenArt() < art; });
    FAlle.insert(pos, std::move(Item));
}

template <class T> T* TNWKAngaben::AddGruppe(std::unique_ptr<T> Item)
{
    // The plain pointer is taken before ownership moves on. It stays valid when FAlle grows,
    // because only the owning pointers are moved, not the entries. FGruppen keeps the order of the
    // calls, which is the order of the groups in the grid.
    T* item = Item.get();
    FGruppen.push_back(item);
    Insert(std::move(Item));
    return item;
}

template <class T> T* TNWKAngaben::AddAngabe(TNWKAngabeGruppe* Gruppe, std::unique_ptr<T> Item)
{
    T* item = Item.get();
    // A member is reached through its group and is not put into FGruppen, or it would appear in
    // the grid twice.
    Gruppe->Add(item);
    Insert(std::move(Item));
    return item;
}

// Builds the fixed set of entries. The pointers stored in Infos refer to entries owned by this
// object and are valid only as long as it exists. The number before the rounding rule is the
// reference amount in the entry's unit; 0 means there is none, so no percentage is shown.
void TNWKAngaben::CreateAngaben(TNWKInfos* Infos)
{
    auto gruppe = [&](TNWKAngabenArt art, bool pflicht, TNWKEinheit einheit, double rm, TNWKRundung rundung) {
        return AddGruppe(std::make_unique<TNWKAngabeGruppe>(Infos, art, pflicht, einheit, rm, rundung));
    };
    auto davon = [&](TNWKAngabeGruppe* g, TNWKAngabenArt art, bool pflicht, double rm, TNWKRundung rundung) {
        return AddAngabe(g, std::make_unique<TNWKAngabeDavon>(Infos, art, pflicht, nwkGramm, rm, rundung));
    };
    auto einzel = [&](TNWKAngabeGruppe* g, TNWKAngabenArt art, TNWKEinheit einheit, double rm, TNWKRundung rundung) {
        AddAngabe(g, std::make_unique<TNWKAngabeBasis>(Infos, art, false, einheit, rm, rundung));
    };

    Infos->FEnergie = AddGruppe(std::make_unique<TNWKAngabeEnergie>(Infos));
    Infos->FFett = gruppe(nwkFett, true, nwkGramm, 70, nwkRundungB);
    Infos->FGesFettSaeure = davon(Infos->FFett, nwkFettGesFS, true, 20, nwkRundungC);
    davon(Infos->FFett, nwkFettEUGFS, false, 0, nwkRundungC);
    davon(Infos->FFett, nwkFettMUGFS, false, 0, nwkRundungC);
    Infos->FKohlenhydrate = gruppe(nwkKohlenhydrate, true, nwkGramm, 260, nwkRundungB);
    Infos->FZucker = davon(Infos->FKohlenhydrate, nwkZucker, true, 90, nwkRundungB);
    davon(Infos->FKohlenhydrate, nwkAlkohole, false, 0, nwkRundungB);
    davon(Infos->FKohlenhydrate, nwkStaerke, false, 0, nwkRundungB);
    gruppe(nwkBallaststoffe, false, nwkGramm, 0, nwkRundungB);
    Infos->FEiweiss = gruppe(nwkEiweiss, true, nwkGramm, 50, nwkRundungB);
    Infos->FSalz = gruppe(nwkSalz, true, nwkGramm, 6, nwkRundungD);

    // Having no unit makes this group a heading, like the mineral group below.
    TNWKAngabeGruppe* vit = Infos->FVitamine = gruppe(nwkVitaminGr, false, nwkOhne, 0, nwkRundungA);
    // The reference must match the unit given beside it: 400 µg of 800 µg is 50 percent, and a
    // changed unit would need a converted reference.
    einzel(vit, nwkVitaminA, nwkMikroGramm, 800, nwkRundungE);
    einzel(vit, nwkVitaminD, nwkMikroGramm, 5, nwkRundungF);
    einzel(vit, nwkVitaminE, nwkMilliGramm, 12, nwkRundungF);
    einzel(vit, nwkVitaminK, nwkMikroGramm, 75, nwkRundungF);
    einzel(vit, nwkVitaminC, nwkMilliGramm, 80, nwkRundungF);
    einzel(vit, nwkThiamin, nwkMilliGramm, 1.1, nwkRundungF);
    einzel(vit, nwkRiboflavin, nwkMilliGramm, 1.4, nwkRundungF);
    einzel(vit, nwkNiacin, nwkMilliGramm, 16, nwkRundungF);
    einzel(vit, nwkVitaminB6, nwkMilliGramm, 1.4, nwkRundungF);
    einzel(vit, nwkFolsaeure, nwkMikroGramm, 200, nwkRundungE);
    einzel(vit, nwkVitaminB12, nwkMikroGramm, 2.5, nwkRundungF);
    einzel(vit, nwkBiotin, nwkMikroGramm, 50, nwkRundungF);
    einzel(vit, nwkPantothensaeure, nwkMilliGramm, 6, nwkRundungF);

    TNWKAngabeGruppe* min = Infos->FMineralien = gruppe(nwkMineralstoffGr, false, nwkOhne, 0, nwkRundungA);
    einzel(min, nwkKalium, nwkMilliGramm, 2000, nwkRundungE);
    einzel(min, nwkChlor, nwkMilliGramm, 800, nwkRundungE);
    einzel(min, nwkCalcium, nwkMilliGramm, 800, nwkRundungE);
    einzel(min, nwkPhosphor, nwkMilliGramm, 700, nwkRundungE);
    einzel(min, nwkMagnesium, nwkMilliGramm, 375, nwkRundungE);
    einzel(min, nwkEisen, nwkMilliGramm, 14, nwkRundungF);
    einzel(min, nwkZink, nwkMilliGramm, 10, nwkRundungF);
    einzel(min, nwkKupfer, nwkMilliGramm, 1, nwkRundungF);
    einzel(min, nwkMangan, nwkMilliGramm, 2, nwkRundungF);
    einzel(min, nwkFluor, nwkMilliGramm, 3.5, nwkRundungF);
    einzel(min, nwkSelen, nwkMikroGramm, 55, nwkRundungF);
    einzel(min, nwkChrom, nwkMikroGramm, 40, nwkRundungF);
    einzel(min, nwkMolybdaen, nwkMikroGramm, 50, nwkRundungF);
    einzel(min, nwkJod, nwkMikroGramm, 150, nwkRundungE);
}

// An index outside the list returns null, so callers have to check the result.
TNWKAngabeBasis* TNWKAngaben::GetAngabe(int32_t Idx) const
{
    return Idx >= 0 && Idx < Count() ? FAlle[static_cast<size_t>(Idx)].get() : nullptr;
}

TNWKAngabeBasis* TNWKAngaben::FindAngabe(TNWKAngabenArt Art) const
{
    // The binary search needs the order kept by Insert(). The kind is compared again because
    // lower_bound also stops at the next larger one when the kind is absent.
    const auto pos = std::lower_bound(FAlle.begin(), FAlle.end(), Art,
                                      [](const auto& a, TNWKAngabenArt art) { return a->AngabenArt() < art; });
    return pos != FAlle.end() && (*pos)->AngabenArt() == Art ? pos->get() : nullptr;
}

void TNWKAngaben::DoEdit()
{
    for (auto& a : FAlle)
        a->DoEdit();
}

void TNWKAngaben::DoCancel()
{
    for (auto& a : FAlle)
        a->DoCancel();
}

// Needed after switching between food and drink, because the threshold changes with it.
void TNWKAngaben::UpdateAnzeigen()
{
    for (auto& a : FAlle)
        a->UpdateAnzeigen();
}

void TNWKAngaben::UpdateAngaben()
{
    for (auto& a : FAlle)
        a->UpdateAngaben();
}

// Needed after a change of the portion size; the amounts per 100 stay as they are.
void TNWKAngaben::UpdatePortionen()
{
    for (auto& a : FAlle)
        a->UpdatePortion();
}

void TNWKAngaben::FillStringGrid(TNWKGrid& Grid)
{
    // Goes through the groups only, and these pass the call on to their members.
    for (TNWKAngabeBasis* g : FGruppen)
        g->FillStringGrid(Grid);
}

void TNWKAngaben::FillStringGrid(TNWKGrid& Grid, bool Alle)
{
    for (TNWKAngabeBasis* g : FGruppen)
        g->FillStringGrid(Grid, Alle);
}

// The file holds neither kinds nor a count, only the values in the sort order of FAlle. A new
// entry with a unit, or a change in the enum order, would therefore shift the values of existing
// files unless it is tied to a file version.
void TNWKAngaben::Read(TReader* Reader, int32_t FileVersion)
{
    for (auto& a : FAlle)
        a->Read(Reader, FileVersion);
}

void TNWKAngaben::Write(TWriter* Writer) const
{
    for (const auto& a : FAlle)
        a->Write(Writer);
}

/*
 * Keeps the settings of the declaration and turns them into the portion texts. Each setter returns
 * early on an unchanged value; otherwise it stores the value and, where something depends on it,
 * rebuilds that part. Clear and Read assign the fields directly and rebuild the derived values
 * afterwards. The package note is stored and must be refreshed after a change of package, portion,
 * name or unit, while the number of portions is computed on each call. Portion names are shared
 * objects owned by one list, and the settings only point to them.
 */
#include "fields/nutrition/NWKInfos.h"

#include "document/DocumentParts.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Guards the decimals read from a file: 2 stays 2, while 3 or -1 becomes Vorgabe.
int32_t Dezimalen(int32_t Wert, int32_t Vorgabe) { return Wert >= 0 && Wert <= 2 ? Wert : Vorgabe; }

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Portion names

TNWKPortBez::TNWKPortBez(int32_t Nummer, const QString& BezEZ, const QString& BezMZ, bool Exakt)
    : FNummer(Nummer), FBezEZ(BezEZ), FBezMZ(BezMZ), FExakt(Exakt), FVorgabe(Nummer < 100)
{
}

TNWKPortBezen::TNWKPortBezen()
{
    Add(std::make_unique<TNWKPortBez>(0, QStringLiteral("Portion"), QStringLiteral("Portionen"), false));
    Add(std::make_unique<TNWKPortBez>(1, QStringLiteral("Stück"), QStringLiteral("Stücke"), true));
    Add(std::make_unique<TNWKPortBez>(2, QStringLiteral("Scheibe"), QStringLiteral("Scheiben"), true));
    Add(std::make_unique<TNWKPortBez>(3, QStringLiteral("Riegel"), QStringLiteral("Riegel"), true));
    Add(std::make_unique<TNWKPortBez>(4, QStringLiteral("Keks"), QStringLiteral("Kekse"), true));
    Add(std::make_unique<TNWKPortBez>(5, QStringLiteral("Glas"), QStringLiteral("Gläser"), true));
    // FNummern is sorted by number, so its front is number 0, "Portion". The pointer leads to the
    // object itself and stays valid when the vector grows.
    FPortion = FNummern.front().get();
}

TNWKPortBezen::~TNWKPortBezen() = default;

// Keeps two sorted views of the same objects: FNummern owns them, FNamen only points to them. A
// name must therefore enter both or neither.
void TNWKPortBezen::Add(std::unique_ptr<TNWKPortBez> PortBez)
{
    const auto pos = std::lower_bound(FNummern.begin(), FNummern.end(), PortBez->Nummer(),
                                      [](const auto& p, int32_t n) { return p->Nummer() < n; });
    // lower_bound gives the first number not below the new one, so a duplicate can only be at this
    // position. Returning here destroys the new object with its unique_ptr.
    if (pos != FNummern.end() && (*pos)->Nummer() == PortBez->Nummer())
        return;
    // Taken before the move, which leaves PortBez empty; the insertion by name still needs the
    // object.
    TNWKPortBez* bez = PortBez.get();
    FNummern.insert(pos, std::move(PortBez));
    // Ignores case and follows the locale's order: "Riegel" goes between "Portion" and "Scheibe",
    // whatever its number.
    const auto npos = std::lower_bound(FNamen.begin(), FNamen.end(), bez, [](const TNWKPortBez* a, const TNWKPortBez* b) {
        return QString::localeAwareCompare(a->BezEZ().toLower(), b->BezEZ().toLower()) < 0;
    });
    FNamen.insert(npos, bez);
}

void TNWKPortBezen::FillStrings(TStrings* Strings) const
{
    Strings->Clear();
    // The attached objects are still owned by FNummern; Strings gets plain pointers.
    for (TNWKPortBez* bez : FNamen)
        Strings->AddObject(bez->BezEZ(), bez);
}

TNWKPortBez* TNWKPortBezen::FindPortBez(int32_t Nummer) const
{
    const auto pos = std::lower_bound(FNummern.begin(), FNummern.end(), Nummer,
                                      [](const auto& p, int32_t n) { return p->Nummer() < n; });
    return pos != FNummern.end() && (*pos)->Nummer() == Nummer ? pos->get() : FPortion;
}

TNWKPortBezen* NWKPortBezen()
{
    // Made on first use. The constructor of TNWKInfos asks for it, so the list is complete before
    // the program's nutrition data is and is destroyed after it, which keeps FPortBez valid.
    static TNWKPortBezen bezen;
    return &bezen;
}

TNWKPortBez* NWKPortBezPortion() { return NWKPortBezen()->Portion(); }

// ---------------------------------------------------------------------------------------------------------------
// TNWKInfos

TNWKInfos::TNWKInfos() : FPortBez(NWKPortBezPortion())
{
    // Made in the body, when all members have their initial values. FAngaben is declared first, so
    // creating it in the initializer list would hand out an object with unset settings, and the
    // nullptr initializers of the entry pointers would run afterwards.
    FAngaben = std::make_unique<TNWKAngaben>(this);
    FEditPortBez = FPortBez;
}

TNWKInfos::~TNWKInfos() = default;

void TNWKInfos::Clear()
{
    FMLiter = false;
    FPackung = 100;
    FPortion = 100;
    FPortAnt = 1;
    FPortDezSt = 0;
    FPortBez = NWKPortBezPortion();
    FPortCirca = false;
    FRMDezSt = 1;
    FMinXHoehe = 1.2f;
    FKleinFlaeche = FIstGetraenk = FBrennwert = FDavonEinr = FDavonSpiegel = false;
    // The settings are reset before this loop because SetMenge100 derives portion amounts and
    // percentages from them.
    for (int32_t i = 0; i < Count(); ++i)
        GetAngabe(i)->SetMenge100(0);
    UpdatePortAngabe();
    UpdatePortHinweis();
}

void TNWKInfos::SetMLiter(bool Value)
{
    if (Value == FMLiter)
        return;
    FMLiter = Value;
    UpdatePortAngabe();
    UpdatePortHinweis();
}

void TNWKInfos::SetPackung(double Value)
{
    if (Value == FPackung)
        return;
    FPackung = Value;
    UpdatePortHinweis();
}

void TNWKInfos::SetPortion(double Value)
{
    if (Value == FPortion)
        return;
    FPortion = Value;
    // The share must be set before UpdatePortionen, which works with it: a portion of 25 gives
    // 0.25 of the amount per 100.
    FPortAnt = Value / 100;
    FAngaben->UpdatePortionen();
    UpdatePortHinweis();
    UpdatePortAngabe();
}

void TNWKInfos::SetPortDezSt(int32_t Value)
{
    if (Value == FPortDezSt)
        return;
    FPortDezSt = Value;
    UpdatePortAngabe();
}

void TNWKInfos::SetPortBez(TNWKPortBez* Value)
{
    // Ignoring nil keeps FPortBez always set; the package note and Write use it without a check.
    if (!Value || Value == FPortBez)
        return;
    FPortBez = Value;
    UpdatePortHinweis();
}

void TNWKInfos::SetPortCirca(bool Value)
{
    if (Value == FPortCirca)
        return;
    FPortCirca = Value;
    UpdatePortAngabe();
}

void TNWKInfos::SetRMDezSt(int32_t Value)
{
    if (Value == FRMDezSt)
        return;
    FRMDezSt = Value;
    UpdateAngaben();
}

void TNWKInfos::SetKleinFlaeche(bool Value)
{
    if (Value == FKleinFlaeche)
        return;
    FKleinFlaeche = Value;
    UpdateMinXHoehe();
}

void TNWKInfos::SetIstGetraenk(bool Value)
{
    if (Value == FIstGetraenk)
        return;
    FIstGetraenk = Value;
    UpdateAnzeigen();
}

void TNWKInfos::UpdatePortAngabe()
{
    // The decimals are passed as the precision: 12.5 ml with one decimal gives "12,5 ml", and "ca.
    // 12,5 ml" when marked approximate.
    FPortAngabe = Format(QStringLiteral("%.*f %s"), {FPortDezSt, FPortion, GetEinheit()});
    if (FPortCirca)
        FPortAngabe.prepend(QStringLiteral("ca. "));
}

// The package note and the number of portions come from one computation: a portion of 0, or a counted
// name whose package holds less than half a portion, has no count to speak of and gives "0" and no note.
namespace {

struct TPortionen {
    QString Anzahl;
    QString Hinweis;
};

// P is the package and Q the portion, both in Einheit.
TPortionen BerechnePortionen(double P, double Q, const TNWKPortBez* Bez, const QString& Einheit)
{
    // Comes before the comparison with P, so that package and portion both 0 give "0" and not "1".
    if (Q == 0)
        return {QStringLiteral("0"), QString()};
    if (Q == P)
        return {QStringLiteral("1"), Format(QStringLiteral("Packung enthält 1 %s à %.0f"), {Bez->BezEZ(), Q})};
    const double n = P / Q;
    // Catches a quotient that overflows, such as a huge package divided by a tiny portion.
    if (!std::isfinite(n))
        return {QStringLiteral("0"), QString()};
    if (Bez->Exakt()) {
        // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2, and 0.5
        // becomes 0. The check for 0 also protects the division below.
        const double anzahl = std::nearbyint(n);
        if (anzahl == 0)
            return {QStringLiteral("0"), QString()};
        QString teil = Format(QStringLiteral("%.0f "), {Q}) + Einheit;
        // The whole count no longer fits exactly: package 100 and portion 33 give 3 pieces, but
        // 100 / 3 is not 33, so the note says "à ca. 33 g".
        if (P / anzahl != Q)
            teil.prepend(QStringLiteral("ca. "));
        const QString& name = anzahl == 1 ? Bez->BezEZ() : Bez->BezMZ();
        return {Format(QStringLiteral("%.0f"), {anzahl}),
                Format(QStringLiteral("Packung enthält %.0f %s à "), {anzahl, name}) + teil};
    }
    QString muster;
    // Picks the shortest exact form. Package 250 with portion 100 fails as 2 whole portions but
    // fits 2.5, giving "2,5"; package 100 with portion 30 fits neither 3 nor 3.3, giving "ca.
    // 3,3".
    if (std::nearbyint(n) * Q == P)
        muster = QStringLiteral("%.0f");
    else if (std::nearbyint(n * 10) / 10 * Q == P)
        muster = QStringLiteral("%.1f");
    else
        muster = QStringLiteral("ca. %.1f");
    // The same pattern serves both texts, so they show the same count. The plural suffices because
    // a package of exactly one portion returned earlier.
    return {Format(muster, {n}),
            Format(QStringLiteral("Packung enthält ") + muster + QStringLiteral(" %s à %.0f %s"),
                   {n, Bez->BezMZ(), Q, Einheit})};
}

} // namespace

void TNWKInfos::UpdatePortHinweis()
{
    FPortHinweis = BerechnePortionen(FPackung, FPortion, FPortBez, GetEinheit()).Hinweis;
}

QString TNWKInfos::GetPortAnzahl() const
{
    return BerechnePortionen(FPackung, FPortion, FPortBez, GetEinheit()).Anzahl;
}

QString TNWKInfos::GetEinheit() const { return FMLiter ? QStringLiteral("ml") : QStringLiteral("g"); }

QString TNWKInfos::GetHeader100() const { return QStringLiteral("100 ") + GetEinheit(); }

// Unlike the portion text, this never carries "ca. ".
QString TNWKInfos::GetHeaderPortion() const
{
    return Format(QStringLiteral("%.*f "), {FPortDezSt, FPortion}) + GetEinheit();
}

void TNWKInfos::DoEdit()
{
    // Only entered values are saved. Portion share, minimum x-height and texts are left out
    // because DoCancel derives them again.
    FAngaben->DoEdit();
    FEditMLiter = FMLiter;
    FEditPackung = FPackung;
    FEditPortion = FPortion;
    FEditPortDezSt = FPortDezSt;
    FEditPortBez = FPortBez;
    FEditPortCirca = FPortCirca;
    FEditRMDezSt = FRMDezSt;
    FEditKleinFlaeche = FKleinFlaeche;
    FEditIstGetraenk = FIstGetraenk;
    FEditBrennwert = FBrennwert;
    FEditDavonEinr = FDavonEinr;
    FEditDavonSpiegel = FDavonSpiegel;
}

void TNWKInfos::DoCancel()
{
    // Going through the setters rebuilds the texts of whatever differs from the snapshot. The
    // three wording flags below have no derived values here and are assigned directly.
    SetMLiter(FEditMLiter);
    SetPackung(FEditPackung);
    SetPortion(FEditPortion);
    SetPortDezSt(FEditPortDezSt);
    SetPortBez(FEditPortBez);
    SetPortCirca(FEditPortCirca);
    SetRMDezSt(FEditRMDezSt);
    SetKleinFlaeche(FEditKleinFlaeche);
    SetIstGetraenk(FEditIstGetraenk);
    FBrennwert = FEditBrennwert;
    FDavonEinr = FEditDavonEinr;
    FDavonSpiegel = FEditDavonSpiegel;
    // Runs after the settings are back, so the entries are restored against the old portion share
    // and decimals.
    FAngaben->DoCancel();
    UpdateMinXHoehe();
}

void TNWKInfos::FillStringGrid(TNWKGrid& Grid)
{
    // Drops the entry rows of an earlier fill but keeps the heading row, or creates an empty one.
    Grid.resize(1);
    FAngaben->FillStringGrid(Grid);
}

void TNWKInfos::FillStringGrid(TNWKGrid& Grid, bool Alle)
{
    Grid.resize(1);
    FAngaben->FillStringGrid(Grid, Alle);
}

void TNWKInfos::Read(TReader* Reader, int32_t FileVersion)
{
    // The values are read by position, so this order must match Write exactly.
    FMLiter = Reader->ReadBoolean();
    FPackung = NWKEndlich(Reader->ReadFloat());
    FPortion = NWKEndlich(Reader->ReadFloat());
    FPortAnt = NWKEndlich(Reader->ReadFloat());
    FPortDezSt = Dezimalen(Reader->ReadInteger(), 0);
    FPortBez = NWKPortBezen()->FindPortBez(Reader->ReadInteger());
    FPortCirca = Reader->ReadBoolean();
    FRMDezSt = Dezimalen(Reader->ReadInteger(), 1);
    FKleinFlaeche = Reader->ReadBoolean();
    FIstGetraenk = Reader->ReadBoolean();
    FBrennwert = Reader->ReadBoolean();
    FDavonEinr = Reader->ReadBoolean();
    FDavonSpiegel = Reader->ReadBoolean();
    FAngaben->Read(Reader, FileVersion);
    // The fields were assigned without their setters, so everything derived is rebuilt once all
    // values are in.
    FAngaben->UpdatePortionen();
    UpdateAnzeigen();
    UpdatePortAngabe();
    UpdatePortHinweis();
    UpdateMinXHoehe();
}

void TNWKInfos::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(FMLiter);
    Writer->WriteFloat(FPackung);
    Writer->WriteFloat(FPortion);
    Writer->WriteFloat(FPortAnt);
    Writer->WriteInteger(FPortDezSt);
    // The name is stored by its number alone, so a number in use must keep its meaning; an unknown
    // one reads back as "Portion".
    Writer->WriteInteger(FPortBez->Nummer());
    Writer->WriteBoolean(FPortCirca);
    Writer->WriteInteger(FRMDezSt);
    Writer->WriteBoolean(FKleinFlaeche);
    Writer->WriteBoolean(FIstGetraenk);
    Writer->WriteBoolean(FBrennwert);
    Writer->WriteBoolean(FDavonEinr);
    Writer->WriteBoolean(FDavonSpiegel);
    FAngaben->Write(Writer);
}

TNWKInfos& NWKInfos()
{
    // The lambda works on made only; calling NWKInfos() in it would re-enter the initialization of
    // this static.
    static const std::unique_ptr<TNWKInfos> infos = [] {
        auto made = std::make_unique<TNWKInfos>();
        made->UpdatePortAngabe();
        // The package note as a read or cleared document has it, so that a layout looks the same before
        // it was saved and after it was opened again.
        made->UpdatePortHinweis();
        made->UpdateAnzeigen();
        made->UpdateAngaben();
        return made;
    }();
    return *infos;
}

void RegisterNWKInfosPart()
{
    TDocumentPart part;
    part.Name = QStringLiteral("NWKInfos");
    part.SinceVersion = 23;
    // The callbacks fetch the data when they run, so registering does not create it.
    part.Read = [](TReader* Reader, int32_t FileVersion) { NWKInfos().Read(Reader, FileVersion); };
    part.Write = [](TWriter* Writer) { NWKInfos().Write(Writer); };
    part.Clear = [] { NWKInfos().Clear(); };
    // The energy amount alone decides whether there is data.
    part.HasData = [] { return NWKInfos().Energie()->Menge100() > 0; };
    part.KeepTitle = QStringLiteral("Nährwertangaben weiter verwenden?");
    part.KeepLines = {QStringLiteral("Sollen die aktuellen Nährwertangaben auch für das"),
                      QStringLiteral("neue Etiketten-Layout weiter verwendet"), QStringLiteral("oder gelöscht werden? ")};
    part.KeepButtons = {QStringLiteral("Weiter verwenden"), QStringLiteral("Löschen")};
    RegisterDocumentPart(std::move(part));
}

/*
 * Builds the rows and header texts of a nutrition table field, places its columns, and copies,
 * saves and registers the field. The values come from the shared NWKInfos; the field holds
 * settings plus rows that point at those entries, so UpdateValues has to run whenever the data or
 * the choice of entries changes. It sorts the entries into table, vitamin, mineral and negligible
 * lists and then fills in the names in up to four languages. Settings travel through
 * AssignTabelle, _Write and _Read, which have to name the same members, and the last two in the
 * same order.
 */
#include "fields/nutrition/FeldNWKTabelle.h"

#include "document/fields/FieldKinds.h"
#include "document/fields/Felder.h"
#include "fields/nutrition/ui/FrmNWKInfo.h"
#include "fields/graphic/frames/RahmenForm.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/SysUtils.h"

namespace {

// An enumeration read from a file: a value beyond its last one takes the default.
template <class TEnum> TEnum ReadEnum(TReader* Reader, TEnum Letzter, TEnum Vorgabe)
{
    // The integer is consumed even when it is rejected, so the values after it stay aligned.
    // Letzter has to be the highest enumerator: with a last value of 2, a stored 2 is kept, while
    // 3 and -1 both give Vorgabe. An enumerator added behind Letzter would be read back as the
    // default until the calls are adapted.
    const int32_t wert = Reader->ReadInteger();
    return wert >= 0 && wert <= int32_t(Letzter) ? TEnum(wert) : Vorgabe;
}

// The lengths, gaps, widths and line thicknesses that this field and its columns read themselves
// pass through here, so MaxModelExtent is the one bound given for them.
float ReadLaenge(TReader* Reader) { return float(Reader->ReadFloatWithin(MaxModelExtent)); }

// Colours are read as 64 bits because an opaque ARGB value does not fit a signed 32-bit integer:
// 0xFF800000 is 4286578688. The cast keeps the low 32 bits, so the same colour stored as -8388608
// gives the same result.
ARGB ReadFarbe(TReader* Reader) { return ARGB(uint32_t(Reader->ReadInt64())); }

// The step through uint32_t keeps the number positive before it is widened; ReadFarbe reverses it.
void WriteFarbe(TWriter* Writer, ARGB Farbe) { Writer->WriteInteger(int64_t(uint32_t(Farbe))); }

// One-colour fill for the header, body and note rows. It is created with frtNone, unlike the fills
// that CreateTabellenObjekte builds directly, which use frtReadFirst.
std::unique_ptr<TFillInfo> Voll(ARGB Farbe) { return std::make_unique<TFillInfo>(Farbe, true, frtNone); }

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Columns

TNWKTabSpalte::TNWKTabSpalte(TNWKTabSpalten* Parent, TNWKTabSpArt Art, float Breite)
    : Fuellung(std::make_unique<TFillInfo>(false, frtReadFirst)), FParent(Parent), FSpaltenArt(Art)
{
    PutBreite(Breite);
}

TNWKTabSpalte::~TNWKTabSpalte() = default;

// With InkludeRM the percentages share the column of the amounts, so the two percent columns give
// up their place even when Anzeigen is set. Layout code has to ask this method and not Anzeigen,
// or it reserves room for a column that is not there.
bool TNWKTabSpalte::Sichtbar() const
{
    return Anzeigen && !(FParent->InkludeRM && (FSpaltenArt == tsa100P || FSpaltenArt == tsaPortP));
}

// Builds the standard heading first, then lets a non-empty Titel replace it, and adds the footnote
// stars last so that they follow an own title too. For the portion column with a unit of "g", a
// portion of 30 and a BezEZ of "Portion", the standard is "Ø/Portion = 30 g".
QString TNWKTabSpalte::GetKopfText(bool RIstattRM, int32_t PortSterne, int32_t RMSterne) const
{
    const TNWKInfos& infos = NWKInfos();
    const QString u = infos.GetEinheit();
    QString standard;
    switch (FSpaltenArt) {
    case tsaText: standard = QStringLiteral("Nährwerte"); break;
    case tsa100G: standard = QStringLiteral("Ø/100 ") + u; break;
    case tsa100P:
    case tsaPortP: standard = QStringLiteral("%") + (RIstattRM ? QStringLiteral("RI") : QStringLiteral("RM")); break;
    case tsaPortG:
        standard = Format(QStringLiteral("Ø/%s = %.0f %s"), {infos.PortBez()->BezEZ(), infos.Portion(), u});
        break;
    }
    QString text = standard;
    if (!Titel.isEmpty()) {
        text = Titel;
        // In an own title the first "$" stands for the standard heading and the first "#" for the
        // bare amount; later ones stay as typed. A Titel of "pro #" on the tsa100G column becomes
        // "pro 100 g" when the unit is "g".
        if (const qsizetype p = text.indexOf(QLatin1Char('$')); p >= 0)
            text.replace(p, 1, standard);
        QString menge;
        if (FSpaltenArt == tsa100G)
            menge = QStringLiteral("100 ") + u;
        else if (FSpaltenArt == tsaPortG)
            menge = Format(QStringLiteral("%.0f %s"), {infos.Portion(), u});
        // The name and percent columns have no amount, so a "#" in their titles is left in the
        // text.
        if (!menge.isEmpty())
            if (const qsizetype p = text.indexOf(QLatin1Char('#')); p >= 0)
                text.replace(p, 1, menge);
    }
    // Percent columns take the RMSterne count and the portion column the PortSterne count, so the
    // two notes can be told apart by their number of stars. A count of zero or less adds nothing.
    if ((FSpaltenArt == tsa100P || FSpaltenArt == tsaPortP) && RMSterne > 0)
        text += QString(RMSterne, QLatin1Char('*'));
    if (FSpaltenArt == tsaPortG && PortSterne > 0)
        text += QString(PortSterne, QLatin1Char('*'));
    return text;
}

// The values carry no tags, so the order has to match Write exactly. The column's kind is not
// stored: it follows from the column's place in TNWKTabSpalten. Positions are not stored either
// and come from UpdateColPos.
void TNWKTabSpalte::Read(TReader* Reader)
{
    Anzeigen = Reader->ReadBoolean();
    Titel = Reader->ReadString();
    PutBreite(ReadLaenge(Reader));
    Fuellung->Read(Reader);
    FKomplett = Reader->ReadBoolean();
    FAuchSpK = Reader->ReadBoolean();
    Abstand = ReadLaenge(Reader);
    Trennlinie = Reader->ReadBoolean();
    TrennLDicke = ReadLaenge(Reader);
    TrennLFarbe = ReadFarbe(Reader);
}

void TNWKTabSpalte::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(Anzeigen);
    Writer->WriteString(Titel);
    Writer->WriteFloat(FBreite);
    Fuellung->Write(Writer);
    Writer->WriteBoolean(FKomplett);
    Writer->WriteBoolean(FAuchSpK);
    Writer->WriteFloat(Abstand);
    Writer->WriteBoolean(Trennlinie);
    Writer->WriteFloat(TrennLDicke);
    WriteFarbe(Writer, TrennLFarbe);
}

// Takes over the settings but leaves FParent and FSpaltenArt alone, so the column still belongs to
// its own table and Sichtbar asks the right InkludeRM. TextPos, SpaPos and TrennPos are not
// copied; UpdateColPos has to set them again.
void TNWKTabSpalte::Copy(const TNWKTabSpalte* Source)
{
    Anzeigen = Source->Anzeigen;
    Titel = Source->Titel;
    PutBreite(Source->FBreite);
    Fuellung->Copy(Source->Fuellung.get());
    FKomplett = Source->FKomplett;
    FAuchSpK = Source->FAuchSpK;
    Abstand = Source->Abstand;
    Trennlinie = Source->Trennlinie;
    TrennLDicke = Source->TrennLDicke;
    TrennLFarbe = Source->TrennLFarbe;
}

TNWKTabSpalten::TNWKTabSpalten()
{
    // Both arrays are indexed by the value of TNWKTabSpArt, as is FSpalten, so they have to change
    // together with that enumeration.
    const float breiten[NWKTabSpaltenAnzahl] = {0, 190.0f, 140.0f, 190.0f, 140.0f};
    const bool gezeigt[NWKTabSpaltenAnzahl] = {true, false, false, true, true};
    for (int32_t i = 0; i < NWKTabSpaltenAnzahl; ++i) {
        FSpalten[size_t(i)] = std::make_unique<TNWKTabSpalte>(this, TNWKTabSpArt(i), breiten[i]);
        FSpalten[size_t(i)]->Anzeigen = gezeigt[i];
    }
}

TNWKTabSpalten::~TNWKTabSpalten() = default;

bool TNWKTabSpalten::RMSichtbar() const
{
    // InkludeRM counts as well, because the percentages are then shown beside the amounts without
    // a column of their own.
    return InkludeRM || FSpalten[tsa100P]->Anzeigen || FSpalten[tsaPortP]->Anzeigen;
}

// Places the columns from the right edge inwards and gives the name column whatever width is left.
// Needs the final table rectangle, the column widths and the visibility flags; hidden columns are
// skipped and keep their old positions, which must not be used.
void TNWKTabSpalten::UpdateColPos(const TGPRectF& TabRect)
{
    float x = TabRect.X + TabRect.Width;
    for (TNWKTabSpArt art : {tsaPortP, tsaPortG, tsa100P, tsa100G}) {
        TNWKTabSpalte* s = FSpalten[art].get();
        if (!s->Sichtbar())
            continue;
        // Five units of padding lie on both sides of the text. With the right edge at 1000 and a
        // TextBreite of 130, TextPos is 865 and SpaPos 860.
        s->TextPos = x - s->TextBreite() - 5.0f;
        s->SpaPos = s->TextPos - 5.0f;
        if (s->Trennlinie) {
            s->TrennPos = s->SpaPos - s->Abstand / 2;
            x = s->SpaPos - std::max(s->Abstand, s->TrennLDicke);
        } else {
            x = s->SpaPos - s->Abstand;
        }
    }
    TNWKTabSpalte* namen = FSpalten[tsaText].get();
    namen->SpaPos = TabRect.X;
    namen->TextPos = TabRect.X + 5.0f;
    // The name column is set last because x only now holds the left end of the leftmost value
    // column. Its stored width is therefore overwritten at each layout.
    namen->PutBreite(x - TabRect.X);
}

// No column count is stored, so the number and order of the columns are part of the file format.
// The two flags follow after the last column.
void TNWKTabSpalten::Read(TReader* Reader)
{
    for (auto& s : FSpalten)
        s->Read(Reader);
    InkludeRM = Reader->ReadBoolean();
    RMNeueZeile = Reader->ReadBoolean();
}

void TNWKTabSpalten::Write(TWriter* Writer) const
{
    for (const auto& s : FSpalten)
        s->Write(Writer);
    Writer->WriteBoolean(InkludeRM);
    Writer->WriteBoolean(RMNeueZeile);
}

// Pairs the columns by index, which is also their kind. The column objects themselves stay, so
// pointers to them remain valid.
void TNWKTabSpalten::Copy(const TNWKTabSpalten* Source)
{
    for (size_t i = 0; i < FSpalten.size(); ++i)
        FSpalten[i]->Copy(Source->FSpalten[i].get());
    InkludeRM = Source->InkludeRM;
    RMNeueZeile = Source->RMNeueZeile;
}

// ---------------------------------------------------------------------------------------------------------------
// Rows and the negligible amounts

TNWKTabZeile::TNWKTabZeile(TNWKAngabeBasis* Angabe)
    : FAngabe(Angabe), FWertUmbr(Angabe->AngabenArt() == nwkEnergie || Angabe->AngabenArt() >= nwkVitaminGr)
{
}

// Fills the four value texts of the row. They are fetched anew from the entry first, so a repeated
// call does not pile up stars or brackets. Vitamins and minerals leave early unless NRVDarst is
// nrvdNurProz; the remaining rows go on to the unit and InkludeRM rules.
void TNWKTabZeile::CreateTexte(const TNWKTabSpalten* Spalten, TNWKTabNRVDarst NRVDarst, int32_t NRVSterne)
{
    const TNWKAngabeBasis* e = FAngabe;
    W100 = e->Angabe100();
    P100 = e->AngRM100Proz();
    WPort = e->AngabePortion();
    PPort = e->AngRMPortProz();
    const QString sterne = NRVSterne > 0 ? QString(NRVSterne, QLatin1Char('*')) : QString();
    if ((e->IstVitamin() || e->IstMineral()) && NRVDarst != nrvdNurProz) {
        P100 += sterne;
        PPort += sterne;
        // Where the percent column is switched off, its text moves behind the amount. The stars
        // were added before, so they end up inside the bracket: "12 mg" and "15%" with one star
        // give "12 mg (15%*)". With nrvdEigeneZ the bracket starts on a new line.
        if (e->Einheit() != nwkOhne && NRVDarst != nrvdSterne) {
            const QString vor = NRVDarst == nrvdEigeneZ ? QStringLiteral("\n\r (") : QStringLiteral(" (");
            if (!Spalten->GetSpalte(tsa100P)->Anzeigen)
                W100 += vor + P100 + QLatin1Char(')');
            if (!Spalten->GetSpalte(tsaPortP)->Anzeigen)
                WPort += vor + PPort + QLatin1Char(')');
        }
        // Leaving here keeps these rows out of the InkludeRM step below, which would put brackets
        // around their percentages.
        return;
    }
    // An entry without a unit shows percentages only if there is a star to explain them; otherwise
    // both are emptied. The isEmpty tests keep a lone star from appearing where there is no
    // percentage.
    if (e->Einheit() == nwkOhne) {
        if (NRVSterne <= 0) {
            P100.clear();
            PPort.clear();
        } else {
            if (!P100.isEmpty())
                P100 += sterne;
            if (!PPort.isEmpty())
                PPort += sterne;
        }
    }
    // Empty texts are left alone so that no "()" is shown.
    if (Spalten->InkludeRM) {
        if (!P100.isEmpty())
            P100 = QLatin1Char('(') + P100 + QLatin1Char(')');
        if (!PPort.isEmpty())
            PPort = QLatin1Char('(') + PPort + QLatin1Char(')');
    }
}

// Joins the names from back to front, which lets the last pair get the word for "and" and the
// earlier ones a comma. Three names A, B and C grow from "C" over "B und C" to "A, B und C"; a
// single name gets no joiner. No spaces are added around the nwkUnd term, so it has to bring its
// own.
QString TNWKGerMengen::GetText(const TNWKSprachenInfo* Sprache) const
{
    QString liste;
    const int32_t n = Count();
    for (int32_t i = n - 1; i >= 0; --i) {
        liste.prepend(FAngaben[size_t(i)]->GetAngabe(Sprache));
        if (i == n - 1 && n > 1)
            liste.prepend(Sprache->GetBegriff(nwkUnd));
        else if (i > 0 && i < n - 1)
            liste.prepend(QStringLiteral(", "));
    }
    // The sentence marks the place of the list with the single character U+2026, not with three
    // dots. If a language's term lacks it, the sentence is returned without the names.
    QString text = Sprache->GetBegriff(nwkGerMenge);
    if (const qsizetype p = text.indexOf(QChar(0x2026)); p >= 0)
        text.replace(p, 1, liste);
    return text;
}

// ---------------------------------------------------------------------------------------------------------------
// The field

TFeldNWKTabelle::TFeldNWKTabelle(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    // Has to come before everything else in the body: the title font is used right below, and
    // UpdateValues reaches the three frames through ResetPaths.
    CreateTabellenObjekte();
    SetFeldType(ftNWKTabelle);
    TitelFont->SetUseSize(true);
    TitelFont->SetUseStyle(true);
    TitelFont->SetUseColor(true);
    UpdateValues();
}

TFeldNWKTabelle::TFeldNWKTabelle(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    // The base constructor cannot reach the table's own members, so the objects are created here
    // and then filled from the source. A source of another class leaves them at the defaults of
    // CreateTabellenObjekte.
    CreateTabellenObjekte();
    if (const auto* s = dynamic_cast<const TFeldNWKTabelle*>(Source))
        AssignTabelle(s);
}

TFeldNWKTabelle::TFeldNWKTabelle(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    CreateTabellenObjekte();
    if (const auto* s = dynamic_cast<const TFeldNWKTabelle*>(Source))
        AssignTabelle(s);
}

TFeldNWKTabelle::~TFeldNWKTabelle() = default;

// Shared start of the three constructors: creates the objects the other methods use without
// testing for null. The vitamin and mineral table gets its own set of columns, frame and fills,
// independent of the main table.
void TFeldNWKTabelle::CreateTabellenObjekte()
{
    SetCanRotate(true);
    FTabSpalten = std::make_unique<TNWKTabSpalten>();
    FVMSpalten = std::make_unique<TNWKTabSpalten>();
    FFontInfo = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 8, 0xFF000000);
    Umrahmung = std::make_unique<TRahmenInfos>(ftKissen, 0xFF800000, 5.0f, 10.0f, 50.0f, 0.0f, 0.0f, 0.0f);
    AbstandFuellung = std::make_unique<TFillInfo>(bfVert, 0xFFFFE4B5, 0xFFFF7F50, false, frtReadFirst);
    TabRahmen = std::make_unique<TRahmenInfos>(ftKissen, 0xFFA0522D, 5.0f, 0.0f, 50.0f, 0.0f, 0.0f, 0.0f);
    TabFuellung = std::make_unique<TFillInfo>(bfVert, 0xFFF5F5F5, 0xFFDCDCDC, false, frtReadFirst);
    TitelFont = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 12, 0xFF800000);
    TitelFont->SetStyle(TFontStyles(fsBold));
    TitelFuellung = std::make_unique<TFillInfo>(ARGB(0xFFFFA500), true, frtReadFirst);
    KZeTextInfo = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 10, 0xFF000000);
    KZeFuellung = Voll(0xFFFFFFFF);
    ZeFuellungA = Voll(0xFFFFDEAD);
    ZeFuellungB = Voll(0xFFDAA520);
    HinwFuellung = Voll(0xFFFFFFFF);
    NRVZeFuellung = Voll(0xFFFFA07A);
    VMRahmen = std::make_unique<TRahmenInfos>(ftKissen, 0xFFA0522D, 5.0f, 0.0f, 0.0f, 0.0f, 50.0f, 0.0f);
    VMFuellung = std::make_unique<TFillInfo>(bfVert, 0xFFD2B48C, 0xFFCD853F, true, frtReadFirst);
    VMKZeTextInfo = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 10, 0xFF000000);
    VMKZeFuellung = Voll(0xFFFFFFFF);
    VMZeFuellungA = Voll(0xFFFFDEAD);
    VMZeFuellungB = Voll(0xFFDAA520);
    // Unused slots hold the NWKSpracheKeine object and not null, because TextInSprachen recognises
    // an empty slot by comparing with that pointer.
    FSprachen = {NWKSpracheDeutsch(), NWKSpracheKeine(), NWKSpracheKeine(), NWKSpracheKeine()};
}

// Slots run from 0 to 3 and others are ignored; null empties a slot. Only the names of the
// existing rows are rebuilt, as the language does not change which entries are shown.
void TFeldNWKTabelle::SetSprache(int32_t Slot, const TNWKSprachenInfo* Value)
{
    if (Slot < 0 || Slot > 3)
        return;
    FSprachen[size_t(Slot)] = Value ? Value : NWKSpracheKeine();
    UpdateSprachen();
}

// Rebuilds the rows from NWKInfos. The old row objects are destroyed, so no pointer to a row may
// be kept across this call. The lists are emptied first because the loop only appends, and they
// keep the order of the entries in NWKInfos.
void TFeldNWKTabelle::UpdateValues()
{
    ResetPaths();
    FTabZeilen.clear();
    FVitamine.clear();
    FMinerale.clear();
    FGerMengenListe.Clear();
    const TNWKInfos& infos = NWKInfos();
    for (int32_t i = 0; i < infos.Count(); ++i) {
        TNWKAngabeBasis* e = infos.GetAngabe(i);
        // The negligible amounts are tested before Anzeigen, so such an entry joins the collected
        // sentence even when it is not marked for display, and it never gets a row as well.
        if (FGerMengenExtra && e->GeringeMenge())
            FGerMengenListe.Add(e);
        else if (e->Anzeigen())
            (e->IstVitamin() ? FVitamine : e->IstMineral() ? FMinerale : FTabZeilen)
                .push_back(std::make_unique<TNWKTabZeile>(e));
    }
    // New rows have no name yet; it is filled in here once the three lists are complete.
    UpdateSprachen();
    // Counts rows only: if the vitamins and minerals present all went into the negligible list,
    // the flag is false.
    FHatVitOrMin = !FVitamine.empty() || !FMinerale.empty();
}

// A separator belongs to its slot, not to the gap between two texts. With slots 0 and 2 used and
// slot 1 empty, the texts are joined by TrennerC and TrennerB does not appear. Slot 0 is taken
// without a test, even when it holds NWKSpracheKeine.
QString TFeldNWKTabelle::TextInSprachen(const std::function<QString(const TNWKSprachenInfo*)>& Text) const
{
    QString text = Text(FSprachen[0]);
    const QString* trenner[] = {&TrennerB, &TrennerC, &TrennerD};
    for (size_t i = 1; i < 4; ++i)
        if (FSprachen[i] != NWKSpracheKeine())
            text += *trenner[i - 1] + Text(FSprachen[i]);
    return text;
}

// The joined name is kept in the row, so a change of language or separator shows only after
// UpdateSprachen has run.
void TFeldNWKTabelle::UpdateZeilenText(TNWKTabZeile* Zeile) const
{
    const TNWKAngabeBasis* e = Zeile->Angabe();
    Zeile->Text = TextInSprachen([e](const TNWKSprachenInfo* s) { return e->GetBezeichnung(s); });
}

void TFeldNWKTabelle::UpdateSprachen()
{
    for (const TNWKTabZeilen* liste : {&FTabZeilen, &FVitamine, &FMinerale})
        for (const auto& z : *liste)
            UpdateZeilenText(z.get());
}

// An empty PortHinweis falls back to the text of NWKInfos. In an own text every "#" and "@" is
// replaced, unlike in GetKopfText, where only the first mark counts.
QString TFeldNWKTabelle::GetPortHinweis() const
{
    const TNWKInfos& infos = NWKInfos();
    if (PortHinweis.isEmpty())
        return infos.PortHinweis();
    QString text = PortHinweis;
    text.replace(QLatin1Char('#'), infos.GetHeaderPortion());
    text.replace(QLatin1Char('@'), infos.GetPortAnzahl());
    return text;
}

// Voids the paths of the three frames and frees the bitmap. It is the first step of UpdateValues,
// since other rows can change the size of the tables and thus of their frames.
void TFeldNWKTabelle::ResetPaths()
{
    Umrahmung->VoidPaths();
    TabRahmen->VoidPaths();
    VMRahmen->VoidPaths();
    FreeShowBitmap();
}

// The base part goes first, so that the closing UpdateValues of AssignTabelle sees the complete
// field. From a field of another class only the base values are taken.
void TFeldNWKTabelle::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* s = dynamic_cast<const TFeldNWKTabelle*>(Source))
        AssignTabelle(s);
}

// Frames, fonts and fills are copied by content, because each field owns its objects. A new
// setting has to be added here as well as in _Write and _Read, or it is lost on copying or saving.
void TFeldNWKTabelle::AssignTabelle(const TFeldNWKTabelle* S)
{
    FFontInfo->Assign(S->FFontInfo.get());
    DynBreite = S->DynBreite;
    DynHoehe = S->DynHoehe;
    HorzFeldAbst = S->HorzFeldAbst;
    VertFeldAbst = S->VertFeldAbst;
    UmrahmungZeigen = S->UmrahmungZeigen;
    Umrahmung->Copy(*S->Umrahmung);
    AbstandO = S->AbstandO;
    AbstandR = S->AbstandR;
    AbstandU = S->AbstandU;
    AbstandL = S->AbstandL;
    AbstFuellVon = S->AbstFuellVon;
    AbstFuellBis = S->AbstFuellBis;
    AbstandFuellung->Copy(S->AbstandFuellung.get());
    TabRahmenZeigen = S->TabRahmenZeigen;
    TabRahmen->Copy(*S->TabRahmen);
    TabFuellung->Copy(S->TabFuellung.get());
    FTabSpalten->Copy(S->FTabSpalten.get());
    InhVAlignment = S->InhVAlignment;
    // Copies the pointers only; the language objects are shared between fields. SetSprache is
    // bypassed, so the names are brought up to date by the UpdateValues at the end.
    FSprachen = S->FSprachen;
    TrennerB = S->TrennerB;
    TrennerC = S->TrennerC;
    TrennerD = S->TrennerD;
    Titel = S->Titel;
    TitelFont->Assign(S->TitelFont.get());
    TitelInTab = S->TitelInTab;
    TitelAbstand = S->TitelAbstand;
    TitelFuellung->Copy(S->TitelFuellung.get());
    TitelTLinie = S->TitelTLinie;
    TitelTLDicke = S->TitelTLDicke;
    TitelTLFarbe = S->TitelTLFarbe;
    KZeFuellung->Copy(S->KZeFuellung.get());
    KZeAbstand = S->KZeAbstand;
    KZeTextInfo->Assign(S->KZeTextInfo.get());
    KZeTrennlinie = S->KZeTrennlinie;
    KZeTrLiDicke = S->KZeTrLiDicke;
    KZeTrLiFarbe = S->KZeTrLiFarbe;
    ZeAbstTrenner = S->ZeAbstTrenner;
    ZeAbstand = S->ZeAbstand;
    ZeTrLiTrenner = S->ZeTrLiTrenner;
    ZeTrLiDicke = S->ZeTrLiDicke;
    ZeTrLiFarbe = S->ZeTrLiFarbe;
    ZeFuellung = S->ZeFuellung;
    ZeFuellungA->Copy(S->ZeFuellungA.get());
    ZeFuellungB->Copy(S->ZeFuellungB.get());
    PortStern = S->PortStern;
    PortHinweis = S->PortHinweis;
    PortHinwZeigen = S->PortHinwZeigen;
    PortTabAbstand = S->PortTabAbstand;
    RIstattRM = S->RIstattRM;
    RMStern = S->RMStern;
    HinwFuellung->Copy(S->HinwFuellung.get());
    HinwAbstand = S->HinwAbstand;
    HinwTrennlinie = S->HinwTrennlinie;
    HinwTrLiDicke = S->HinwTrLiDicke;
    HinwTrLiFarbe = S->HinwTrLiFarbe;
    VMInTab = S->VMInTab;
    VMGruppeAnz = S->VMGruppeAnz;
    VMNRVNeueZeile = S->VMNRVNeueZeile;
    VMNRVStern = S->VMNRVStern;
    VMNRVMitRM = S->VMNRVMitRM;
    NRVZeFuellung->Copy(S->NRVZeFuellung.get());
    NRVZeAbstand = S->NRVZeAbstand;
    NRVZeTrLiDicke = S->NRVZeTrLiDicke;
    NRVZeTrLiFarbe = S->NRVZeTrLiFarbe;
    VMAbstand = S->VMAbstand;
    VMRahmenZeigen = S->VMRahmenZeigen;
    VMRahmen->Copy(*S->VMRahmen);
    VMFuellung->Copy(S->VMFuellung.get());
    FVMSpalten->Copy(S->FVMSpalten.get());
    VMKZeFuellung->Copy(S->VMKZeFuellung.get());
    VMKZeTextInfo->Assign(S->VMKZeTextInfo.get());
    VMKZeTrennlinie = S->VMKZeTrennlinie;
    VMKZeAbstand = S->VMKZeAbstand;
    VMKZeTrLiDicke = S->VMKZeTrLiDicke;
    VMKZeTrLiFarbe = S->VMKZeTrLiFarbe;
    VMZeAbstTrenner = S->VMZeAbstTrenner;
    VMZeAbstand = S->VMZeAbstand;
    VMZeTrLiTrenner = S->VMZeTrLiTrenner;
    VMZeTrLiDicke = S->VMZeTrLiDicke;
    VMZeTrLiFarbe = S->VMZeTrLiFarbe;
    VMZeFuellung = S->VMZeFuellung;
    VMZeFuellungA->Copy(S->VMZeFuellungA.get());
    VMZeFuellungB->Copy(S->VMZeFuellungB.get());
    // The rows are not copied but built anew from NWKInfos, now that the languages and separators
    // they depend on are in place.
    UpdateValues();
}

// Writes the settings as an untagged sequence that _Read has to follow step by step. The rows and
// nutrition values are not part of it. The header written first is not read by _Read, so it must
// be consumed before _Read is called.
void TFeldNWKTabelle::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(DynBreite);
    Writer->WriteBoolean(DynHoehe);
    Writer->WriteFloat(HorzFeldAbst);
    Writer->WriteFloat(VertFeldAbst);
    Writer->WriteBoolean(UmrahmungZeigen);
    Umrahmung->Write(Writer);
    Writer->WriteFloat(AbstandO);
    Writer->WriteFloat(AbstandR);
    Writer->WriteFloat(AbstandU);
    Writer->WriteFloat(AbstandL);
    Writer->WriteInteger(int32_t(AbstFuellVon));
    Writer->WriteInteger(int32_t(AbstFuellBis));
    AbstandFuellung->Write(Writer);
    Writer->WriteBoolean(TabRahmenZeigen);
    TabRahmen->Write(Writer);
    TabFuellung->Write(Writer);
    FTabSpalten->Write(Writer);
    Writer->WriteInteger(int32_t(InhVAlignment));
    // All four slots are written, empty ones too, so the reader needs no count. A language is
    // stored by its number, as its pointer means nothing in another run.
    for (const TNWKSprachenInfo* s : FSprachen)
        Writer->WriteInteger(int32_t(s->Sprache()));
    Writer->WriteString(TrennerB);
    Writer->WriteString(TrennerC);
    Writer->WriteString(TrennerD);
    Writer->WriteString(Titel);
    TitelFont->Write(Writer);
    Writer->WriteBoolean(TitelInTab);
    Writer->WriteFloat(TitelAbstand);
    TitelFuellung->Write(Writer);
    Writer->WriteBoolean(TitelTLinie);
    Writer->WriteFloat(TitelTLDicke);
    WriteFarbe(Writer, TitelTLFarbe);
    KZeFuellung->Write(Writer);
    Writer->WriteFloat(KZeAbstand);
    KZeTextInfo->Write(Writer);
    Writer->WriteBoolean(KZeTrennlinie);
    Writer->WriteFloat(KZeTrLiDicke);
    WriteFarbe(Writer, KZeTrLiFarbe);
    Writer->WriteInteger(int32_t(ZeAbstTrenner));
    Writer->WriteFloat(ZeAbstand);
    Writer->WriteInteger(int32_t(ZeTrLiTrenner));
    Writer->WriteFloat(ZeTrLiDicke);
    WriteFarbe(Writer, ZeTrLiFarbe);
    Writer->WriteInteger(int32_t(ZeFuellung));
    ZeFuellungA->Write(Writer);
    ZeFuellungB->Write(Writer);
    Writer->WriteBoolean(PortStern);
    Writer->WriteString(PortHinweis);
    Writer->WriteInteger(int32_t(PortHinwZeigen));
    Writer->WriteFloat(PortTabAbstand);
    Writer->WriteBoolean(RIstattRM);
    Writer->WriteBoolean(RMStern);
    HinwFuellung->Write(Writer);
    Writer->WriteFloat(HinwAbstand);
    Writer->WriteBoolean(HinwTrennlinie);
    Writer->WriteFloat(HinwTrLiDicke);
    WriteFarbe(Writer, HinwTrLiFarbe);
    Writer->WriteBoolean(VMInTab);
    Writer->WriteBoolean(VMGruppeAnz);
    Writer->WriteBoolean(VMNRVNeueZeile);
    Writer->WriteBoolean(VMNRVStern);
    Writer->WriteBoolean(VMNRVMitRM);
    NRVZeFuellung->Write(Writer);
    Writer->WriteFloat(NRVZeAbstand);
    Writer->WriteFloat(NRVZeTrLiDicke);
    WriteFarbe(Writer, NRVZeTrLiFarbe);
    Writer->WriteFloat(VMAbstand);
    Writer->WriteBoolean(VMRahmenZeigen);
    VMRahmen->Write(Writer);
    VMFuellung->Write(Writer);
    FVMSpalten->Write(Writer);
    VMKZeFuellung->Write(Writer);
    VMKZeTextInfo->Write(Writer);
    Writer->WriteBoolean(VMKZeTrennlinie);
    Writer->WriteFloat(VMKZeAbstand);
    Writer->WriteFloat(VMKZeTrLiDicke);
    WriteFarbe(Writer, VMKZeTrLiFarbe);
    Writer->WriteInteger(int32_t(VMZeAbstTrenner));
    Writer->WriteFloat(VMZeAbstand);
    Writer->WriteInteger(int32_t(VMZeTrLiTrenner));
    Writer->WriteFloat(VMZeTrLiDicke);
    WriteFarbe(Writer, VMZeTrLiFarbe);
    Writer->WriteInteger(int32_t(VMZeFuellung));
    VMZeFuellungA->Write(Writer);
    VMZeFuellungB->Write(Writer);
}

// The counterpart of _Write after the header. Inserting, dropping or moving one read shifts the
// meaning of everything that follows. Enumerations go through ReadEnum and lengths through
// ReadLaenge, so an odd number in a file does not reach the layout unchecked.
void TFeldNWKTabelle::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    FFontInfo->Read(Reader);
    DynBreite = Reader->ReadBoolean();
    DynHoehe = Reader->ReadBoolean();
    HorzFeldAbst = ReadLaenge(Reader);
    VertFeldAbst = ReadLaenge(Reader);
    UmrahmungZeigen = Reader->ReadBoolean();
    Umrahmung->Read(Reader);
    AbstandO = ReadLaenge(Reader);
    AbstandR = ReadLaenge(Reader);
    AbstandU = ReadLaenge(Reader);
    AbstandL = ReadLaenge(Reader);
    AbstFuellVon = ReadEnum(Reader, tffInnen, tffAussen);
    AbstFuellBis = ReadEnum(Reader, tftInnen, ftfAussen);
    AbstandFuellung->Read(Reader);
    TabRahmenZeigen = Reader->ReadBoolean();
    TabRahmen->Read(Reader);
    TabFuellung->Read(Reader);
    FTabSpalten->Read(Reader);
    InhVAlignment = ReadEnum(Reader, tlBottom, tlTop);
    for (auto& s : FSprachen)
        s = NWKSprachen()->GetSprache(Reader->ReadInteger());
    TrennerB = Reader->ReadString();
    TrennerC = Reader->ReadString();
    TrennerD = Reader->ReadString();
    Titel = Reader->ReadString();
    TitelFont->Read(Reader);
    TitelInTab = Reader->ReadBoolean();
    TitelAbstand = ReadLaenge(Reader);
    TitelFuellung->Read(Reader);
    TitelTLinie = Reader->ReadBoolean();
    TitelTLDicke = ReadLaenge(Reader);
    TitelTLFarbe = ReadFarbe(Reader);
    KZeFuellung->Read(Reader);
    KZeAbstand = ReadLaenge(Reader);
    KZeTextInfo->Read(Reader);
    KZeTrennlinie = Reader->ReadBoolean();
    KZeTrLiDicke = ReadLaenge(Reader);
    KZeTrLiFarbe = ReadFarbe(Reader);
    // An unknown separator kind means none in the main table; the vitamin and mineral table
    // further down falls back to tztZeile instead.
    ZeAbstTrenner = ReadEnum(Reader, tztGruppe, tztKeiner);
    ZeAbstand = ReadLaenge(Reader);
    ZeTrLiTrenner = ReadEnum(Reader, tztGruppe, tztKeiner);
    ZeTrLiDicke = ReadLaenge(Reader);
    ZeTrLiFarbe = ReadFarbe(Reader);
    ZeFuellung = ReadEnum(Reader, tzfWechselG, tzfWechselG);
    ZeFuellungA->Read(Reader);
    ZeFuellungB->Read(Reader);
    PortStern = Reader->ReadBoolean();
    PortHinweis = Reader->ReadString();
    PortHinwZeigen = ReadEnum(Reader, hzUnter, hzInTab);
    PortTabAbstand = ReadLaenge(Reader);
    RIstattRM = Reader->ReadBoolean();
    RMStern = Reader->ReadBoolean();
    HinwFuellung->Read(Reader);
    HinwAbstand = ReadLaenge(Reader);
    HinwTrennlinie = Reader->ReadBoolean();
    HinwTrLiDicke = ReadLaenge(Reader);
    HinwTrLiFarbe = ReadFarbe(Reader);
    VMInTab = Reader->ReadBoolean();
    VMGruppeAnz = Reader->ReadBoolean();
    VMNRVNeueZeile = Reader->ReadBoolean();
    VMNRVStern = Reader->ReadBoolean();
    VMNRVMitRM = Reader->ReadBoolean();
    NRVZeFuellung->Read(Reader);
    NRVZeAbstand = ReadLaenge(Reader);
    NRVZeTrLiDicke = ReadLaenge(Reader);
    NRVZeTrLiFarbe = ReadFarbe(Reader);
    VMAbstand = ReadLaenge(Reader);
    VMRahmenZeigen = Reader->ReadBoolean();
    VMRahmen->Read(Reader);
    VMFuellung->Read(Reader);
    FVMSpalten->Read(Reader);
    VMKZeFuellung->Read(Reader);
    VMKZeTextInfo->Read(Reader);
    VMKZeTrennlinie = Reader->ReadBoolean();
    VMKZeAbstand = ReadLaenge(Reader);
    VMKZeTrLiDicke = ReadLaenge(Reader);
    VMKZeTrLiFarbe = ReadFarbe(Reader);
    VMZeAbstTrenner = ReadEnum(Reader, tztGruppe, tztZeile);
    VMZeAbstand = ReadLaenge(Reader);
    VMZeTrLiTrenner = ReadEnum(Reader, tztGruppe, tztZeile);
    VMZeTrLiDicke = ReadLaenge(Reader);
    VMZeTrLiFarbe = ReadFarbe(Reader);
    VMZeFuellung = ReadEnum(Reader, tzfWechselG, tzfWechselG);
    VMZeFuellungA->Read(Reader);
    VMZeFuellungB->Read(Reader);
    // Rows, names and FHatVitOrMin are derived and not in the stream, so they are built once the
    // last setting is read.
    UpdateValues();
}

void RegisterFeldNWKTabelle()
{
    // The kind is held by reference, so that the assignments below reach the registered
    // description and not a copy.
    TFieldKind& kind = DescribeFieldKind(ftNWKTabelle);
    RegisterNWKInfosPart();
    kind.ToolAction = QStringLiteral("AcFelderNWKTabelle");
    // The nutrition data belongs to the document: after it was taken over every field shows it anew.
    kind.Commands = {{QStringLiteral("MIVerwNWKInfos"), [] {
                          // The dialog runs before the hook is tested, so the data can be edited
                          // even without a field list. If Execute returns false, the fields are
                          // left as they are.
                          if (!TFrmNWKInfo::Execute() || !GlobalFelderHook)
                              return;
                          // The hook may return null. The loop calls UpdateValues on every field
                          // in the list, whatever its kind.
                          if (TFelder* felder = GlobalFelderHook())
                              for (int32_t i = 0; i < felder->Count(); ++i)
                                  felder->GetItems(i)->UpdateValues();
                      }}};
    TFieldKindDialog fenster;
    fenster.Name = QStringLiteral("FrmNWK_Info");
    fenster.Build = [](TFelder*, QWidget*) {
        TBuiltDialog built;
        auto form = std::make_unique<TFrmNWKInfo>();
        // The window is only built here and not run through Execute, so the data has to be loaded
        // into it explicitly before it is handed over.
        form->LoadInfos();
        // Ownership passes to the TBuiltDialog; form is empty afterwards.
        built.Window = std::move(form);
        return built;
    };
    kind.CatalogueDialogs = {fenster};
    // The three factories stand for a new field, a plain copy and a copy shifted by X and Y,
    // matching the three constructors. Each returns an object made with new, which the receiver
    // has to own.
    RegisterFeldKlasse(ftNWKTabelle,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldNWKTabelle(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldNWKTabelle(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldNWKTabelle(S, X, Y); },
                        {}});
}

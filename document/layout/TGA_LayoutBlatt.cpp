/*
 * Holds the settings of the label layout and keeps its pages in step with the chosen label sheet.
 * One sheet kind carries the pages, one per label kind, and the label's region is found at index 0
 * of its page. A sheet set with SetEtikettenBlatt is only stored; SetEtikett then has to run to
 * create, resize or drop pages. ReadLayout and WriteLayout go through the same values in the same
 * order, so a change to one needs the matching change in the other, and older records are
 * completed with defaults. Mail merge, variables and the program-wide counters are reached through
 * the LayoutDienste hooks.
 */
#include "document/layout/TGA_LayoutBlatt.h"

#include "document/sheets/EtikettenPool.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundInt(double Value) { return int32_t(std::nearbyint(Value)); }

// Fields paint for the printer while the thumbnail is drawn.
struct TPrintingScope {
    // Keeps the earlier flag and puts it back on destruction, so the view state is also restored
    // when painting throws.
    TPrintingScope() : Alt(AnsichtFlags.Printing) { AnsichtFlags.Printing = true; }
    ~TPrintingScope() { AnsichtFlags.Printing = Alt; }
    TPrintingScope(const TPrintingScope&) = delete;
    TPrintingScope& operator=(const TPrintingScope&) = delete;
    bool Alt;
};

} // namespace

// The hooks start empty, so each caller tests its hook before using it.
TLayoutDienste LayoutDienste;

// The base correction runs first, so the right and bottom edges win. A field ending at 120 in a
// paint area ending at 100 moves left by 20. Its size stays the same, so a field wider than the
// area sticks out on the left instead.
void TTGABereich::CorrectFieldPos(TGPRectF& WinRect) const
{
    TLayoutBereich::CorrectFieldPos(WinRect);
    const TGPRectF paint = PaintRect();
    if (WinRect.GetRight() > paint.GetRight())
        WinRect.X -= WinRect.GetRight() - paint.GetRight();
    if (WinRect.GetBottom() > paint.GetBottom())
        WinRect.Y -= WinRect.GetBottom() - paint.GetBottom();
}

// The delegated constructor has already built the sheet kind and the first page when the layout
// registers itself. Clones call that constructor directly and so leave the registered layout
// alone.
TTGALayout::TTGALayout(TPreview* Preview) : TTGALayout(Preview, TKopie{}) { SetDocumentLayout(this); }

TTGALayout::TTGALayout(TPreview* Preview, TKopie) : FPreview(Preview)
{
    SetDefault();
    // AddEtikettSeite adds its page to FBlatt, so the sheet kind has to exist first.
    FBlatt = AddBlattArt(0);
    AddEtikettSeite(24, QStringLiteral("ICO_ETIKETT1"), QStringLiteral("Etikett"));
}

TTGALayout::~TTGALayout()
{
    // The pages leave the page pool before the sheet kinds go.
    if (FBlatt)
        while (!FBlatt->Seiten().empty()) {
            // The page leaves the sheet kind before it is freed, so FBlatt keeps no pointer to a
            // deleted page. The loop relies on DelSeite shortening the list.
            TLayoutBasisSeite* seite = FBlatt->Seiten().back();
            FBlatt->DelSeite(seite);
            delete seite;
        }
}

void TTGALayout::SetDefault()
{
    TLayoutBasis::SetDefault();
    FEtikettenBlatt = DefaultBlatt();
    FBlattKippen = false;
    FLetzteReihe = true;
    FUnbedruckbar = 15;
    FStartWert.fill(1);
    FAnzKopien = 1;
    FDruDatFest = Now();
    try {
        // Asking for the printer can throw; the layout then starts with an empty printer name.
        FDrucker = SharedPrinter()->PrinterName();
    } catch (const Exception&) {
        FDrucker.clear();
    }
    FDruLinienDicke = 0.5f;
    FDruLinienFarbe = 0xFF808080;
}

// The page's index is the number of pages so far. Its region is added at once, because
// CalcLayoutEtikett1 and CalcLayoutEtikett2 look for it at index 0.
void TTGALayout::AddEtikettSeite(int32_t ImageIdx, const QString& IconName, const QString& Name)
{
    auto* seite = new TLayoutSeite(FPreview, this, FBlatt, int32_t(FBlatt->Seiten().size()), Name);
    seite->SetDefaultValues();
    seite->AddBereich(new TTGABereich(0, seite, ImageIdx, IconName, Name));
    FBlatt->AddSeite(seite);
}

TLayoutBasisSeite* TTGALayout::CalcEtikett1() const { return FBlatt ? FBlatt->Seite(0) : nullptr; }

// Null while there is no second page; SetEtikett uses this to see whether there is one to remove.
TLayoutBasisSeite* TTGALayout::CalcEtikett2() const
{
    return FBlatt && FBlatt->Seiten().size() > 1 ? FBlatt->Seite(1) : nullptr;
}

TLayoutBereich* TTGALayout::CalcLayoutEtikett1() const
{
    TLayoutBasisSeite* seite = CalcEtikett1();
    return seite ? seite->GetBereiche(0) : nullptr;
}

TLayoutBereich* TTGALayout::CalcLayoutEtikett2() const
{
    TLayoutBasisSeite* seite = CalcEtikett2();
    return seite ? seite->GetBereiche(0) : nullptr;
}

int32_t TTGALayout::AnzahlEtiketten() const { return FBlatt ? int32_t(FBlatt->Seiten().size()) : 0; }

void TTGALayout::Clear()
{
    if (!FBlatt)
        return;
    for (TLayoutBasisSeite* seite : FBlatt->Seiten())
        if (auto* s = dynamic_cast<TLayoutSeite*>(seite))
            s->Clear();
}

// Does nothing when the page has no region or no guide lines, or while the workspace has not set
// the hook. The rectangle starts at 0, 0 because the guide lines are fitted to the region's own
// area, not to its place on the sheet.
void TTGALayout::FitFLinien(TLayoutBasisSeite* Seite) const
{
    auto* s = dynamic_cast<TLayoutSeite*>(Seite);
    const TLayoutBereich* bereich = Seite ? Seite->GetBereiche(0) : nullptr;
    if (!s || !bereich || !s->FLinien() || !SeitenHilfen.FitFLinien)
        return;
    SeitenHilfen.FitFLinien(s->FLinien(), TGPRectF{0, 0, bereich->Breite(), bereich->Hoehe()});
}

void TTGALayout::SetEtikett(bool Neu)
{
    const TEtikettenBlatt* blatt = FEtikettenBlatt ? FEtikettenBlatt : DefaultBlatt();
    if (!blatt)
        return;
    // Both conditions are needed: the sheet must be marked as having two label kinds and must
    // really hold the second one, since e2 is used below without a further test.
    const bool zwei = blatt->HatZweiEtiArten() && blatt->Etikett2();
    const QString name1 = zwei ? QStringLiteral("Etikett 1") : QStringLiteral("Einzelnes Etikett");
    const TEtikettenInfo* e1 = blatt->Etikett1();
    if (AnzahlEtiketten() == 0) {
        AddEtikettSeite(24, QStringLiteral("ICO_ETIKETT1"), name1);
        // A page made here takes the default settings even when Neu is false, as it has no earlier
        // ones to keep.
        LayoutEtikett1()->SetDefault(e1->Breite(), e1->Hoehe(), 30, 30, FBlattKippen);
    } else {
        TLayoutBereich* bereich = LayoutEtikett1();
        bereich->SetName(name1);
        if (Neu)
            bereich->SetDefault(e1->Breite(), e1->Hoehe(), 30, 30, FBlattKippen);
        else
            bereich->ChangeSize(e1->Breite(), e1->Hoehe(), FBlattKippen);
        FitFLinien(CalcEtikett1());
    }
    if (!zwei) {
        // A sheet with one label kind drops the second page along with its contents. Going back to
        // a sheet with two kinds therefore starts with a new page.
        if (TLayoutBasisSeite* seite = CalcEtikett2()) {
            FBlatt->DelSeite(seite);
            delete seite;
        }
        return;
    }
    const TEtikettenInfo* e2 = blatt->Etikett2();
    if (AnzahlEtiketten() < 2) {
        AddEtikettSeite(25, QStringLiteral("ICO_ETIKETT2"), QStringLiteral("Etikett 2"));
        LayoutEtikett2()->SetDefault(e2->Breite(), e2->Hoehe(), 30, 30, FBlattKippen);
    } else if (Neu) {
        LayoutEtikett2()->SetDefault(e2->Breite(), e2->Hoehe(), 30, 30, FBlattKippen);
    } else {
        LayoutEtikett2()->ChangeSize(e2->Breite(), e2->Hoehe(), FBlattKippen);
    }
    FitFLinien(CalcEtikett2());
}

// ---------------------------------------------------------------- counters

void TTGALayout::SetAktZaehler()
{
    if (!LayoutDienste.SetZaehler)
        return;
    for (int i = 0; i < 4; ++i) {
        int32_t akt = FAktStand[i];
        const int32_t ende = FEndWert[i], schritt = FSchrittweite[i];
        // A counter with step 1, end 100 and current value 101 restarts at its start value, while
        // 100 itself is still passed on. Counting down mirrors this, and step 0 never restarts.
        // INT_MAX stands for no end and must be left out, or each downward counter below it would
        // restart every time. Only the local value changes; FAktStand keeps what it had.
        if (ende != INT_MAX && ((schritt > 0 && akt > ende) || (schritt < 0 && akt < ende)))
            akt = FStartWert[i];
        LayoutDienste.SetZaehler(i, akt, FStartWert[i], ende, FWertSpeichern[i], schritt);
    }
}

void TTGALayout::UpdateAktDelta()
{
    if (!LayoutDienste.GetSchrittweite)
        return;
    // Only the steps come back; start, end and current values stay as the layout has them.
    for (int i = 0; i < 4; ++i)
        FSchrittweite[i] = LayoutDienste.GetSchrittweite(i);
}

// ---------------------------------------------------------------- labels per sheet

void TTGALayout::UpdateDruckEtiketten()
{
    // Both counts are cleared first, so a layout without a sheet reports 0 labels and not those of
    // an earlier sheet.
    FDruckEtiketten1 = 0;
    FDruckEtiketten2 = 0;
    const TEtikettenBlatt* blatt = FEtikettenBlatt;
    if (!blatt)
        return;
    const TEtikettenInfo* e1 = blatt->Etikett1();
    e1->ForEachEtikett(blatt->EtikettenTyp(), [&](int32_t, int32_t, float X, float Y) {
        if (CheckLastRow(e1->GetEtiRect(X, Y)))
            ++FDruckEtiketten1;
    });
    // The second kind is counted only on a sheet that has it. Otherwise its count stays 0, which
    // CalcDruckEtiketten takes as having one kind.
    if (blatt->HatZweiEtiArten() && blatt->Etikett2()) {
        const TEtikettenInfo* e2 = blatt->Etikett2();
        e2->ForEachGitterEtikett([&](int32_t, int32_t, float X, float Y) {
            if (CheckLastRow(e2->GetEtiRect(X, Y)))
                ++FDruckEtiketten2;
        });
    }
}

int32_t TTGALayout::CalcDruckEtiketten() const
{
    // With two kinds the smaller count decides: 12 and 10 give 10. When the second count is 0, the
    // first one stands alone.
    return FDruckEtiketten2 == 0 ? FDruckEtiketten1 : std::min(FDruckEtiketten1, FDruckEtiketten2);
}

bool TTGALayout::CheckLastRow(const TGPRectF& EtiRect) const
{
    try {
        // With the rule switched off each label counts as printable. The same answer is given when
        // no printer is installed or the printer query throws, so a missing printer never reduces
        // the label count.
        if (!FLetzteReihe)
            return true;
        TPrinter* printer = SharedPrinter();
        if (printer->Printers()->Count() == 0)
            return true;
        const int32_t rand = printer->LogOffsetBottom();
        int32_t c;
        int32_t laenge;
        // c is how far the label reaches into the unprintable strip of height rand. On a turned
        // sheet the strip lies along the left edge, so X and the width take the place of the
        // bottom edge and the height. With rand 50 and X 20, c is 30.
        if (FBlattKippen) {
            c = rand - RoundInt(EtiRect.X);
            laenge = RoundInt(EtiRect.Width);
        } else {
            c = RoundInt(EtiRect.Y + EtiRect.Height) - (printer->SheetHeight() - rand);
            laenge = RoundInt(EtiRect.Height);
        }
        // A label that stays out of the strip is printable. The test for length 0 also protects
        // the division below.
        if (c <= 0 || laenge == 0)
            return true;
        // The share is a whole percentage, cut off and not rounded: 40 of 360 gives 11, which
        // passes a limit of 15. A share equal to the limit fails, so 30 of 200, which is 15, is
        // not printed.
        return FUnbedruckbar > float(c * 100 / laenge);
    } catch (const Exception&) {
        return true;
    }
}

bool TTGALayout::BlattDrehen() const
{
    const bool quer = FEtikettenBlatt && FEtikettenBlatt->Ausrichtung() == ba_Quer;
    return quer != FBlattKippen;
}

int32_t TTGALayout::GetOrientation() const
{
    // No sheet, or an endless one, counts as upright whatever its own orientation says. Feeding
    // the sheet turned then swaps the result.
    const bool hoch =
        !FEtikettenBlatt || FEtikettenBlatt->BlattFormat() == bfEndlos || FEtikettenBlatt->Ausrichtung() == ba_Hoch;
    if (hoch)
        return FBlattKippen ? poLandscape : poPortrait;
    return FBlattKippen ? poPortrait : poLandscape;
}

double TTGALayout::GetAktDruckDatum() const
{
    switch (FDruDatQuelle) {
    case ddqFestDatum: return FDruDatFest;
    case ddqOffset: {
        QDateTime d = DateTimeToQDateTime(Now());
        // The 64-bit factor keeps large day offsets from overflowing; in 32 bits the seconds would
        // run over from 24856 days on.
        d = d.addSecs(qint64(FDruDatOffsetT) * 24 * 3600);
        d = d.addDays(qint64(FDruDatOffsetW) * 7);
        // Days and weeks are added before months and years, and the order matters because Qt cuts
        // a day that doesn't exist back to the end of the month. 30 January plus one day and one
        // month gives the last day of February; the other way round it would be 1 March.
        d = d.addMonths(FDruDatOffsetM);
        d = d.addMonths(FDruDatOffsetJ * 12);
        return QDateTimeToDateTime(d);
    }
    default: return Now();
    }
}

void TTGALayout::GetPreviewTabs(TBereichListe& Strings) const
{
    Strings.Clear();
    if (IsDefault() || AnzahlEtiketten() == 0)
        return;
    Strings.AddObject(LayoutEtikett1()->Name(), LayoutEtikett1());
    // The sheet is asked as well as the page, because after SetEtikettenBlatt the second page can
    // still be there until SetEtikett has run.
    if (FEtikettenBlatt && FEtikettenBlatt->HatZweiEtiArten() && LayoutEtikett2())
        Strings.AddObject(LayoutEtikett2()->Name(), LayoutEtikett2());
    // The entry for the whole sheet has no region, and its null object tells it apart from the
    // label entries.
    Strings.AddObject(QStringLiteral("Komplettes Blatt"), nullptr);
}

// ---------------------------------------------------------------- virtual operations

TLayoutBereich* TTGALayout::CreateBereich() { return new TTGABereich(0, nullptr, 0, QString(), QString()); }

// Adds to the list without clearing it first, unlike GetPreviewTabs.
void TTGALayout::FillBereiche(TBereichListe& Strings) const
{
    if (!FBlatt)
        return;
    for (TLayoutBasisSeite* seite : FBlatt->Seiten())
        Strings.AddObject(seite->Name(), seite->GetBereiche(0));
}

TLayoutBasis* TTGALayout::Clone() const
{
    // Uses the constructor that doesn't register, so making a copy leaves the document's layout in
    // place. The caller owns the result.
    auto* clone = new TTGALayout(FPreview, TKopie{});
    clone->Assign(this);
    return clone;
}

void TTGALayout::Assign(const TLayoutBasis* Source)
{
    TLayoutBasis::Assign(Source);
    // A source of another layout type hands over only its base part.
    const auto* s = dynamic_cast<const TTGALayout*>(Source);
    if (!s || s == this)
        return;
    // The sheet is shared, not copied. One held in the source's FEigenesBlatt stays owned by the
    // source, so the copy may use it only as long as the source keeps it.
    FEtikettenBlatt = s->FEtikettenBlatt;
    FBlattKippen = s->FBlattKippen;
    FLetzteReihe = s->FLetzteReihe;
    FUnbedruckbar = s->FUnbedruckbar;
    FFuellZugabe = s->FFuellZugabe;
    FStartWert = s->FStartWert;
    FEndWert = s->FEndWert;
    FSchrittweite = s->FSchrittweite;
    FAktStand = s->FAktStand;
    FWertSpeichern = s->FWertSpeichern;
    FAnzKopien = s->FAnzKopien;
    FDruckEtiketten1 = s->FDruckEtiketten1;
    FDruckEtiketten2 = s->FDruckEtiketten2;
    FDruDatQuelle = s->FDruDatQuelle;
    FDruDatOffsetT = s->FDruDatOffsetT;
    FDruDatOffsetW = s->FDruDatOffsetW;
    FDruDatOffsetM = s->FDruDatOffsetM;
    FDruDatOffsetJ = s->FDruDatOffsetJ;
    FDruDatFest = s->FDruDatFest;
    FDruckArt = s->FDruckArt;
    FDrucker = s->FDrucker;
    FDruSchnittMarken = s->FDruSchnittMarken;
    FDruSchnittLinien = s->FDruSchnittLinien;
    FDruLinienDicke = s->FDruLinienDicke;
    FDruLinienFarbe = s->FDruLinienFarbe;
}

TLayoutBereich* TTGALayout::GetBereichAlt(int32_t Nr) const { return Nr == 2 ? LayoutEtikett2() : LayoutEtikett1(); }

// Compares addresses, so a sheet with the same contents as the default sheet is not the default.
bool TTGALayout::IsDefault() const { return FEtikettenBlatt == DefaultBlatt(); }

// ---------------------------------------------------------------- layout record

void TTGALayout::ReadZaehler(TReader* Reader)
{
    // The defaults come first because older records fill in only part of them. From version 18 on,
    // all four counters are stored in full; versions 12 to 17 hold just the start and step of the
    // first, and earlier ones hold nothing.
    FStartWert.fill(1);
    FEndWert.fill(INT_MAX);
    FSchrittweite.fill(0);
    FAktStand.fill(1);
    FWertSpeichern.fill(true);
    const int32_t v = Reader->SubVersion();
    if (v >= 18) {
        for (int i = 0; i < 4; ++i) {
            FStartWert[i] = Reader->ReadInteger();
            FEndWert[i] = Reader->ReadInteger();
            FSchrittweite[i] = Reader->ReadInteger();
            FAktStand[i] = Reader->ReadInteger();
            FWertSpeichern[i] = Reader->ReadBoolean();
        }
    } else if (v >= 12) {
        FStartWert[0] = Reader->ReadInteger();
        FSchrittweite[0] = Reader->ReadInteger();
        // These versions store no current value, so the counter begins at its start value.
        FAktStand[0] = FStartWert[0];
    }
}

void TTGALayout::ReadLayout(TReader* Reader)
{
    const int32_t v = Reader->SubVersion();
    // Read ahead of the sheet, as WriteLayout writes it; records before version 17 lack it and
    // count as 2.
    BlattVersion = v >= 17 ? Reader->ReadInteger() : 2;
    auto blatt = std::make_unique<TEtikettenBlatt>();
    blatt->_Read(Reader);
    if (TEtikettenPool* pool = EtikettenPool()) {
        // When the pool already has a matching sheet, that one is used and the sheet just read is
        // freed at the end of the function.
        if (TEtikettenBlatt* gleich = pool->FindBlatt(blatt.get())) {
            FEtikettenBlatt = gleich;
        } else {
            // Reading writes nothing: the pool keeps the sheet and writes it with the program's settings.
            FEtikettenBlatt = blatt.get();
            pool->KeepEtikett(blatt.release());
        }
    } else {
        // Without a pool the layout owns the sheet itself, and a sheet kept from an earlier read
        // is freed here.
        FEigenesBlatt = std::move(blatt);
        FEtikettenBlatt = FEigenesBlatt.get();
    }
    FBlattKippen = Reader->ReadBoolean();
    FLetzteReihe = Reader->ReadBoolean();
    FUnbedruckbar = v >= 17 ? float(Reader->ReadFloat()) : float(Reader->ReadInteger());
    ReadZaehler(Reader);
    if (v >= 17) {
        FFuellZugabe = float(Reader->ReadFloat());
        FAnzKopien = Reader->ReadInteger();
        const int32_t quelle = Reader->ReadInteger();
        // A number outside the enum falls back to the current date, so GetAktDruckDatum never
        // meets an unknown source from a file.
        FDruDatQuelle = quelle >= ddqTagesdatum && quelle <= ddqFestDatum ? TDruckDatumQuelle(quelle) : ddqTagesdatum;
        FDruDatOffsetT = Reader->ReadInteger();
        FDruDatOffsetW = Reader->ReadInteger();
        FDruDatOffsetM = Reader->ReadInteger();
        FDruDatOffsetJ = Reader->ReadInteger();
        FDruDatFest = Reader->ReadFloat();
        FDruckArt = Reader->ReadInteger() == daSeriendruck ? daSeriendruck : daGleich;
        FDrucker = Reader->ReadString();
        FDruSchnittMarken = Reader->ReadBoolean();
        FDruSchnittLinien = Reader->ReadBoolean();
        FDruLinienDicke = float(Reader->ReadFloat());
        // Stored in 64 bits because colours such as 0xFF808080 are larger than a signed 32-bit
        // integer can hold.
        FDruLinienFarbe = uint32_t(Reader->ReadInt64());
    } else {
        FFuellZugabe = 0;
        FAnzKopien = 1;
        FDruDatQuelle = ddqTagesdatum;
        FDruDatOffsetT = FDruDatOffsetW = FDruDatOffsetM = FDruDatOffsetJ = 0;
        FDruDatFest = Date();
        FDruckArt = daGleich;
        FDrucker = CurrentPrinterNameHook ? CurrentPrinterNameHook() : QString();
        FDruSchnittMarken = FDruSchnittLinien = false;
        FDruLinienDicke = 0.5f;
        FDruLinienFarbe = 0xFF808080;
    }
    // Needs the sheet and the feed direction read above, and runs before the base record so that
    // the pages for the sheet's label kinds exist by then.
    SetEtikett(true);
    TLayoutBasis::ReadLayout(Reader);
    if (LayoutDienste.ReadSeriendruck)
        LayoutDienste.ReadSeriendruck(Reader);
    // Records before version 28 hold no variables, so nothing may be read for them here.
    if (v >= 28 && LayoutDienste.ReadVariablen)
        LayoutDienste.ReadVariablen(Reader);
}

void TTGALayout::WriteLayout(TWriter* Writer)
{
    Writer->WriteInteger(AktBlattVersion);
    // Written when there is neither a chosen nor a default sheet, so the sheet's place in the
    // record is always filled and the values after it can be read back in order.
    const TEtikettenBlatt leer;
    const TEtikettenBlatt* blatt = FEtikettenBlatt ? FEtikettenBlatt : DefaultBlatt();
    (blatt ? blatt : &leer)->_Write(Writer);
    Writer->WriteBoolean(FBlattKippen);
    Writer->WriteBoolean(FLetzteReihe);
    Writer->WriteFloat(FUnbedruckbar);
    for (int i = 0; i < 4; ++i) {
        Writer->WriteInteger(FStartWert[i]);
        Writer->WriteInteger(FEndWert[i]);
        Writer->WriteInteger(FSchrittweite[i]);
        Writer->WriteInteger(FAktStand[i]);
        Writer->WriteBoolean(FWertSpeichern[i]);
    }
    Writer->WriteFloat(FFuellZugabe);
    Writer->WriteInteger(FAnzKopien);
    Writer->WriteInteger(int32_t(FDruDatQuelle));
    Writer->WriteInteger(FDruDatOffsetT);
    Writer->WriteInteger(FDruDatOffsetW);
    Writer->WriteInteger(FDruDatOffsetM);
    Writer->WriteInteger(FDruDatOffsetJ);
    Writer->WriteFloat(FDruDatFest);
    Writer->WriteInteger(int32_t(FDruckArt));
    Writer->WriteString(FDrucker);
    Writer->WriteBoolean(FDruSchnittMarken);
    Writer->WriteBoolean(FDruSchnittLinien);
    Writer->WriteFloat(FDruLinienDicke);
    Writer->WriteInteger(int64_t(FDruLinienFarbe));
    TLayoutBasis::WriteLayout(Writer);
    if (LayoutDienste.WriteSeriendruck)
        LayoutDienste.WriteSeriendruck(Writer);
    if (LayoutDienste.WriteVariablen)
        LayoutDienste.WriteVariablen(Writer);
}

void TTGALayout::ReadBlattArten(TReader* Reader)
{
    // This Boolean and integer, and the Boolean after the sheet kind, are read only to move the
    // reader past them.
    Reader->ReadBoolean();
    Reader->ReadInteger();
    FBlatt->_Read(Reader);
    Reader->ReadBoolean();
    // The guide lines are fitted last, when the regions have the sizes from the file.
    for (TLayoutBasisSeite* seite : FBlatt->Seiten())
        FitFLinien(seite);
}

void TTGALayout::_ReadV12(TReader* Reader)
{
    {
        // The record starts with a region whose size and font are taken over by the layout itself,
        // so a temporary region reads it. The regions of the pages follow, each with a record of
        // its own.
        std::unique_ptr<TLayoutBereich> alt(CreateBereich());
        alt->_ReadV12(Reader);
        SetBreite(alt->Breite());
        SetHoehe(alt->Hoehe());
        if (alt->DefinedFontInfo())
            PutFontInfo(alt->DefinedFontInfo());
    }
    for (TLayoutBasisSeite* seite : FBlatt->Seiten())
        if (TLayoutBereich* bereich = seite->GetBereiche(0))
            bereich->_ReadV12(Reader);
}

// ---------------------------------------------------------------- thumbnail

void TTGALayout::WriteLayoutThumbnail(TWriter* Writer, const std::function<void(TMyGraphics*)>& PaintProc) const
{
    const TLayoutBereich* bereich = LayoutEtikett1();
    // Turns NaN, infinite, zero and negative sizes into 0; the clamp below then makes them one
    // pixel, so the bitmap always has a valid size.
    const auto groesse = [](float Value) { return std::isfinite(Value) && Value > 0 ? double(Value) : 0.0; };
    const double w = bereich ? groesse(bereich->Breite()) : 0;
    const double h = bereich ? groesse(bereich->Hoehe()) : 0;
    // One pixel per two layout units; a larger label at the scale that keeps its long side within what
    // every reader of the preview takes.
    const double seite = GdipCodecs::PreviewMaxSide;
    // A label of 1000 by 500 units becomes 500 by 250 pixels at scale 0.5. Once half the long side
    // exceeds PreviewMaxSide, the scale brings that side down to exactly this limit and the short
    // side shrinks in proportion.
    const double scale = std::max(w, h) / 2 > seite ? seite / std::max(w, h) : 0.5;
    const int32_t breite = std::clamp(RoundInt(w * scale), 1, GdipCodecs::PreviewMaxSide);
    const int32_t hoehe = std::clamp(RoundInt(h * scale), 1, GdipCodecs::PreviewMaxSide);
    TGPBitmap bitmap(breite, hoehe, PixelFormat32bppARGB);
    {
        // The block ends the drawing and restores the printing flag before the bitmap is encoded.
        TMyGraphics graphics(&bitmap);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
        graphics.Clear(0xFFFFFFFF);
        graphics.ScaleTransform(float(scale), float(scale));
        const TPrintingScope printing;
        if (PaintProc)
            PaintProc(&graphics);
    }
    // SkipLayoutThumbnail reads this flag to learn whether an image follows.
    Writer->WriteBoolean(true);
    WriteGPBitmapAs(Writer, &bitmap, imfPng, 100);
}

void TTGALayout::SkipLayoutThumbnail(TReader* Reader)
{
    // After False no image follows, so skipping a value then would swallow the next part of the
    // record.
    if (Reader->ReadBoolean())
        Reader->SkipValue();
}

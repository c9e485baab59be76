#include "document/layout/TGA_LayoutBlatt.h"

#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>

#include <cmath>

namespace {

int32_t RoundInt(double Value) { return int32_t(std::nearbyint(Value)); }

} // namespace

void TTGABereich::CorrectFieldPos(TGPRectF& WinRect) const
{
    TLayoutBereich::CorrectFieldPos(WinRect);
    const TGPRectF paint = PaintRect();
    if (WinRect.GetRight() > paint.GetRight())
        WinRect.X -= WinRect.GetRight() - paint.GetRight();
    if (WinRect.GetBottom() > paint.GetBottom())
        WinRect.Y -= WinRect.GetBottom() - paint.GetBottom();
}

TTGALayout::TTGALayout()
{
    SetDefault();
    FBlatt = AddBlattArt(0);
    AddEtikettSeite(24, QStringLiteral("ICO_ETIKETT1"), QStringLiteral("Etikett"));
}

TTGALayout::~TTGALayout() = default;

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
        FDrucker = SharedPrinter()->PrinterName();
    } catch (const Exception&) {
        FDrucker.clear();
    }
    FDruLinienDicke = 0.5f;
    FDruLinienFarbe = 0xFF808080;
}

void TTGALayout::AddEtikettSeite(int32_t ImageIdx, const QString& IconName, const QString& Name)
{
    auto* seite = new TTGAEtikett(this, FBlatt, int32_t(FBlatt->Seiten().size()), Name);
    seite->SetDefaultValues();
    seite->AddBereich(new TTGABereich(0, seite, ImageIdx, IconName, Name));
    FBlatt->AddSeite(seite);
}

TLayoutBasisSeite* TTGALayout::CalcEtikett1() const { return FBlatt ? FBlatt->Seite(0) : nullptr; }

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

void TTGALayout::SetEtikett(bool Neu)
{
    const TEtikettenBlatt* blatt = FEtikettenBlatt ? FEtikettenBlatt : DefaultBlatt();
    if (!blatt)
        return;
    const bool zwei = blatt->HatZweiEtiArten() && blatt->Etikett2();
    const QString name1 = zwei ? QStringLiteral("Etikett 1") : QStringLiteral("Einzelnes Etikett");
    const TEtikettenInfo* e1 = blatt->Etikett1();
    if (AnzahlEtiketten() == 0) {
        AddEtikettSeite(24, QStringLiteral("ICO_ETIKETT1"), name1);
        LayoutEtikett1()->SetDefault(e1->Breite(), e1->Hoehe(), 30, 30, FBlattKippen);
    } else {
        TLayoutBereich* bereich = LayoutEtikett1();
        bereich->SetName(name1);
        if (Neu)
            bereich->SetDefault(e1->Breite(), e1->Hoehe(), 30, 30, FBlattKippen);
        else
            bereich->ChangeSize(e1->Breite(), e1->Hoehe(), FBlattKippen);
    }
    if (!zwei) {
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
}

// ---------------------------------------------------------------- labels per sheet

void TTGALayout::UpdateDruckEtiketten()
{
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
    return FDruckEtiketten2 == 0 ? FDruckEtiketten1 : std::min(FDruckEtiketten1, FDruckEtiketten2);
}

bool TTGALayout::CheckLastRow(const TGPRectF& EtiRect) const
{
    try {
        if (!FLetzteReihe)
            return true;
        TPrinter* printer = SharedPrinter();
        if (printer->Printers()->Count() == 0)
            return true;
        const int32_t rand = printer->LogOffsetBottom();
        int32_t c;
        int32_t laenge;
        if (FBlattKippen) {
            c = rand - RoundInt(EtiRect.X);
            laenge = RoundInt(EtiRect.Width);
        } else {
            c = RoundInt(EtiRect.Y + EtiRect.Height) - (printer->SheetHeight() - rand);
            laenge = RoundInt(EtiRect.Height);
        }
        if (c <= 0 || laenge == 0)
            return true;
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
        d = d.addSecs(qint64(FDruDatOffsetT) * 24 * 3600);
        d = d.addDays(qint64(FDruDatOffsetW) * 7);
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
    if (FEtikettenBlatt && FEtikettenBlatt->HatZweiEtiArten() && LayoutEtikett2())
        Strings.AddObject(LayoutEtikett2()->Name(), LayoutEtikett2());
    Strings.AddObject(QStringLiteral("Komplettes Blatt"), nullptr);
}

// ---------------------------------------------------------------- virtual operations

TLayoutBereich* TTGALayout::CreateBereich() { return new TTGABereich(0, nullptr, 0, QString(), QString()); }

void TTGALayout::FillBereiche(TBereichListe& Strings) const
{
    if (!FBlatt)
        return;
    for (TLayoutBasisSeite* seite : FBlatt->Seiten())
        Strings.AddObject(seite->Name(), seite->GetBereiche(0));
}

TLayoutBasis* TTGALayout::Clone() const
{
    auto* clone = new TTGALayout;
    clone->Assign(this);
    return clone;
}

void TTGALayout::Assign(const TLayoutBasis* Source)
{
    TLayoutBasis::Assign(Source);
    const auto* s = dynamic_cast<const TTGALayout*>(Source);
    if (!s || s == this)
        return;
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

bool TTGALayout::IsDefault() const { return FEtikettenBlatt == DefaultBlatt(); }

// TEtikettenBlatt, TEtikettenInfo: records, comparison, geometry and texts. Drawing is in
// EtikettenBlattPaint.cpp.
#include "document/sheets/EtikettenBlatt.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

int32_t BlattVersion = AktBlattVersion;

namespace {

// Columns and rows a stored sheet may have: enough for any real sheet, few enough that walking the
// labels of a damaged record cannot hang the program.
constexpr int32_t MaxSpaltenReihen = 1000;

const char* const LangeNamen[EtikettenTypCount] = {
    "rechteckige Form, alle Etiketten gleich",
    "rechteckige Form, zwei Etikettenarten",
    "abgerundete Form, alle Etiketten gleich",
    "abgerundete Form, zwei Etikettenarten",
    "runde Form",
    "ovale Form",
    "CD-Etiketten",
    "Etiketten für Ordnerrücken",
};

const char* const KurzNamen[EtikettenTypCount] = {
    "rechteckige Form, alle gleich",
    "rechteckige Form, zwei Arten",
    "abgerundete Form, alle gleich",
    "abgerundete Form, zwei Arten",
    "runde Form",
    "ovale Form",
    "CD-Etiketten",
    "Etiketten für Ordnerrücken",
};

[[noreturn]] void InvalidValue() { throw EReadError(QString::fromUtf8(RtlMsg::SInvalidPropertyValue)); }

int32_t ReadRanged(TReader* Reader, int32_t Min, int32_t Max)
{
    const int32_t value = Reader->ReadInteger();
    if (value < Min || value > Max)
        InvalidValue();
    return value;
}

// A length: a Float from record version 4 on, an Integer before.
float ReadLength(TReader* Reader)
{
    if (BlattVersion >= 4) {
        const double value = Reader->ReadFloat();
        if (!std::isfinite(value) || std::fabs(value) > 1e7)
            InvalidValue();
        return float(value);
    }
    return float(Reader->ReadInteger());
}

// Sheets compare their measures on a grid of a hundredth of a unit (1 µm): equal measures stay equal
// after a float round trip, and unlike a tolerance the comparison stays transitive, which the sorted
// pool's binary search relies on.
int32_t CompareFloat(float A, float B)
{
    const long long a = std::llround(double(A) * 100);
    const long long b = std::llround(double(B) * 100);
    return a < b ? -1 : a > b ? 1 : 0;
}


} // namespace

QString SheetLength(double Zehntel) { return Format(QStringLiteral("%.1f"), {Zehntel / 10}); }

bool HatZweiArten(TEtikettenTyp Typ) { return Typ == etRechteck2 || Typ == etAbgerundet2; }

bool IstDurchmesserForm(TEtikettenTyp Typ) { return Typ == etKreis || Typ == etCD; }

bool HatEckMarken(TEtikettenTyp Typ) { return Typ <= etAbgerundet2 || Typ == etOrdner; }

bool IstVersetzbar(TEtikettenTyp Typ) { return Typ == etKreis || Typ == etOval || Typ == etCD; }

bool IstAbgerundet(TEtikettenTyp Typ) { return Typ == etAbgerundet1 || Typ == etAbgerundet2; }

QString EtikettenTypName(TEtikettenTyp Typ) { return QString::fromUtf8(LangeNamen[Typ < EtikettenTypCount ? Typ : 0]); }

QString EtikettenTypKurzName(TEtikettenTyp Typ)
{
    return QString::fromUtf8(KurzNamen[Typ < EtikettenTypCount ? Typ : 0]);
}

// ---------------------------------------------------------------- label kind

TEtikettenInfo::TEtikettenInfo(const TEtikettenInfo* EtikettenInfo) { Assign(EtikettenInfo); }

void TEtikettenInfo::Assign(const TEtikettenInfo* Source)
{
    if (!Source || Source == this)
        return;
    FBreite = Source->FBreite;
    FHoehe = Source->FHoehe;
    FRandLinks = Source->FRandLinks;
    FRandOben = Source->FRandOben;
    FSpalten = Source->FSpalten;
    FHorzAbst = Source->FHorzAbst;
    FReihen = Source->FReihen;
    FVertAbst = Source->FVertAbst;
    FGedreht = Source->FGedreht;
    FInnenKreis = Source->FInnenKreis;
    FGriffLoch = Source->FGriffLoch;
    FVersatz = Source->FVersatz;
    FVersRandL = Source->FVersRandL;
    FVersRandO = Source->FVersRandO;
    FVersWeniger = Source->FVersWeniger;
}

void TEtikettenInfo::_Read(TReader* Reader)
{
    FHoehe = ReadLength(Reader);
    FBreite = ReadLength(Reader);
    FRandOben = ReadLength(Reader);
    FRandLinks = ReadLength(Reader);
    FSpalten = ReadRanged(Reader, 0, MaxSpaltenReihen);
    FHorzAbst = ReadLength(Reader);
    FReihen = ReadRanged(Reader, 0, MaxSpaltenReihen);
    FVertAbst = ReadLength(Reader);
    FGedreht = Reader->ReadBoolean();
    if (BlattVersion < 2)
        return;
    FInnenKreis = ReadLength(Reader);
    FGriffLoch = ReadLength(Reader);
    FVersatz = TEtiVersatz(ReadRanged(Reader, etvKein, etvReihen));
    FVersRandL = ReadLength(Reader);
    FVersRandO = ReadLength(Reader);
    FVersWeniger = Reader->ReadBoolean();
}

void TEtikettenInfo::_Write(TWriter* Writer) const
{
    Writer->WriteFloat(FHoehe);
    Writer->WriteFloat(FBreite);
    Writer->WriteFloat(FRandOben);
    Writer->WriteFloat(FRandLinks);
    Writer->WriteInteger(FSpalten);
    Writer->WriteFloat(FHorzAbst);
    Writer->WriteInteger(FReihen);
    Writer->WriteFloat(FVertAbst);
    Writer->WriteBoolean(FGedreht);
    Writer->WriteFloat(FInnenKreis);
    Writer->WriteFloat(FGriffLoch);
    Writer->WriteInteger(int32_t(FVersatz));
    Writer->WriteFloat(FVersRandL);
    Writer->WriteFloat(FVersRandO);
    Writer->WriteBoolean(FVersWeniger);
}

QString TEtikettenInfo::Masse() const
{
    return SheetLength(FBreite) + QStringLiteral(" × ") + SheetLength(FHoehe) + QStringLiteral(" mm");
}

QString TEtikettenInfo::Bezeichnung(TEtikettenTyp EtikettenTyp) const
{
    if (IstDurchmesserForm(EtikettenTyp)) {
        QString result = QStringLiteral("Ø %1 mm").arg(SheetLength(FBreite));
        if (EtikettenTyp == etCD)
            result += QStringLiteral(" - Innen: Ø %1").arg(SheetLength(FInnenKreis));
        return result;
    }
    QString result = QStringLiteral("B: %1 mm × H: %2 mm").arg(SheetLength(FBreite), SheetLength(FHoehe));
    if (EtikettenTyp == etOrdner)
        result += QStringLiteral(" - Grifflochhöhe: %1 mm").arg(SheetLength(FGriffLoch));
    return result;
}

TGPRectF TEtikettenInfo::GetBereich() const
{
    return TGPRectF{FRandLinks, FRandOben, FSpalten * FBreite + (FSpalten - 1) * FHorzAbst,
                    FReihen * FHoehe + (FReihen - 1) * FVertAbst};
}

void TEtikettenInfo::ForEachGitterEtikett(const TEtikettVisit& Visit) const
{
    const float px = FBreite + FHorzAbst;
    const float py = FHoehe + FVertAbst;
    const int32_t spalten = std::clamp(FSpalten, 0, MaxSpaltenReihen);
    const int32_t reihen = std::clamp(FReihen, 0, MaxSpaltenReihen);
    for (int32_t r = 1; r <= reihen; ++r)
        for (int32_t c = 1; c <= spalten; ++c)
            Visit(c, r, FRandLinks + (c - 1) * px, FRandOben + (r - 1) * py);
}

void TEtikettenInfo::ForEachEtikett(TEtikettenTyp Typ, const TEtikettVisit& Visit) const
{
    if (!IstVersetzbar(Typ) || FVersatz == etvKein) {
        ForEachGitterEtikett(Visit);
        return;
    }
    const float px = FBreite + FHorzAbst;
    const float py = FHoehe + FVertAbst;
    const int32_t spalten = std::clamp(FSpalten, 0, MaxSpaltenReihen);
    const int32_t reihen = std::clamp(FReihen, 0, MaxSpaltenReihen);
    for (int32_t r = 1; r <= reihen; ++r) {
        if (FVersatz == etvSpalte) {
            for (int32_t c = 1; c <= spalten; ++c) {
                if (c % 2 == 1)
                    Visit(c, r, FRandLinks + ((c - 1) / 2) * px, FRandOben + (r - 1) * py);
                else if (!(FVersWeniger && r == reihen))
                    Visit(c, r, FVersRandL + ((c - 2) / 2) * px, FVersRandO + (r - 1) * py);
            }
        } else {
            const bool versetzt = r % 2 == 0;
            const float x = versetzt ? FVersRandL : FRandLinks;
            const float y = versetzt ? FVersRandO + ((r - 2) / 2) * py : FRandOben + ((r - 1) / 2) * py;
            const int32_t anzahl = versetzt && FVersWeniger ? spalten - 1 : spalten;
            for (int32_t c = 1; c <= anzahl; ++c)
                Visit(c, r, x + (c - 1) * px, y);
        }
    }
}

void TEtikettenInfo::GetAllRects(int32_t Spalte, int32_t Reihe, float Zugabe, bool Gekippt, const TGPRectF& MaxRect,
                                 const TGPRectF& EtiRect, TGPRectF& ClipRect, TGPRectF& FillRect) const
{
    ClipRect = EtiRect;
    FillRect = EtiRect;
    if (Zugabe <= 0)
        return;
    FillRect.Inflate(Zugabe, Zugabe);
    // How far an edge grows: to the bleed on the outside of the grid, to half the gap inside it.
    const auto grow = [Zugabe](bool Aussen, float Abstand) {
        if (Aussen)
            return Zugabe;
        return Abstand > 0 ? std::min(Zugabe, Abstand / 2) : 0.f;
    };
    float links, oben, rechts, unten;
    bool aussenLinks, aussenOben, aussenRechts, aussenUnten;
    if (!Gekippt) {
        aussenLinks = Spalte == 1;
        aussenRechts = Spalte == FSpalten;
        aussenOben = Reihe == 1;
        aussenUnten = Reihe == FReihen;
        links = grow(aussenLinks, FHorzAbst);
        rechts = grow(aussenRechts, FHorzAbst);
        oben = grow(aussenOben, FVertAbst);
        unten = grow(aussenUnten, FVertAbst);
    } else {
        // Columns run downwards, rows from right to left.
        aussenOben = Spalte == 1;
        aussenUnten = Spalte == FSpalten;
        aussenRechts = Reihe == 1;
        aussenLinks = Reihe == FReihen;
        oben = grow(aussenOben, FHorzAbst);
        unten = grow(aussenUnten, FHorzAbst);
        rechts = grow(aussenRechts, FVertAbst);
        links = grow(aussenLinks, FVertAbst);
    }
    float l = EtiRect.X - links;
    float t = EtiRect.Y - oben;
    float r = EtiRect.GetRight() + rechts;
    float b = EtiRect.GetBottom() + unten;
    if (aussenLinks)
        l = std::max(l, MaxRect.X);
    if (aussenOben)
        t = std::max(t, MaxRect.Y);
    if (aussenRechts)
        r = std::min(r, MaxRect.GetRight());
    if (aussenUnten)
        b = std::min(b, MaxRect.GetBottom());
    ClipRect = TGPRectF{l, t, r - l, b - t};
}

// ---------------------------------------------------------------- sheet

TEtikettenBlatt::TEtikettenBlatt() : FEtikett1(std::make_unique<TEtikettenInfo>()) {}

TEtikettenBlatt::TEtikettenBlatt(const TEtikettenBlatt* EtikettenBlatt, bool Standard) : TEtikettenBlatt()
{
    Assign(EtikettenBlatt);
    FStdEtikett = Standard;
}

TEtikettenBlatt::~TEtikettenBlatt() = default;

void TEtikettenBlatt::Assign(const TEtikettenBlatt* Source)
{
    if (!Source || Source == this)
        return;
    FBlattFormat = Source->FBlattFormat;
    FBlattHoehe = Source->FBlattHoehe;
    FBlattBreite = Source->FBlattBreite;
    FAusrichtung = Source->FAusrichtung;
    FEtikettenTyp = Source->FEtikettenTyp;
    FEtikett1->Assign(Source->FEtikett1.get());
    if (Source->FEtikett2) {
        if (!FEtikett2)
            FEtikett2 = std::make_unique<TEtikettenInfo>();
        FEtikett2->Assign(Source->FEtikett2.get());
    } else {
        FEtikett2.reset();
    }
}

void TEtikettenBlatt::SetEtikettenTyp(TEtikettenTyp Value)
{
    if (Value == FEtikettenTyp)
        return;
    if (HatZweiArten(FEtikettenTyp))
        FEtikett2.reset();
    FEtikettenTyp = Value;
    if (HatZweiArten(Value))
        FEtikett2 = std::make_unique<TEtikettenInfo>();
}

void TEtikettenBlatt::_Read(TReader* Reader)
{
    if (BlattVersion < 3) {
        Reader->ReadInteger();
        Reader->ReadInteger();
        Reader->ReadString();
        Reader->ReadString();
    }
    FBlattFormat = int8_t(ReadRanged(Reader, bfEndlos, bfDIN_A5));
    FBlattHoehe = Reader->ReadInteger();
    FBlattBreite = Reader->ReadInteger();
    FAusrichtung = TBlattAusr(ReadRanged(Reader, ba_Hoch, ba_Quer));
    FEtikettenTyp = TEtikettenTyp(ReadRanged(Reader, etRechteck1, etOrdner));
    FEtikett1->_Read(Reader);
    if (HatZweiArten(FEtikettenTyp)) {
        if (!FEtikett2)
            FEtikett2 = std::make_unique<TEtikettenInfo>();
        FEtikett2->_Read(Reader);
    } else {
        FEtikett2.reset();
    }
}

void TEtikettenBlatt::_Write(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FBlattFormat));
    Writer->WriteInteger(FBlattHoehe);
    Writer->WriteInteger(FBlattBreite);
    Writer->WriteInteger(int32_t(FAusrichtung));
    Writer->WriteInteger(int32_t(FEtikettenTyp));
    FEtikett1->_Write(Writer);
    if (HatZweiArten(FEtikettenTyp) && FEtikett2)
        FEtikett2->_Write(Writer);
}

void TEtikettenBlatt::_Write(TWriter* Writer, bool Standard) const
{
    if (FStdEtikett != Standard)
        return;
    Writer->WriteBoolean(true);
    _Write(Writer);
}

bool TEtikettenBlatt::SindGleich(const TEtikettenBlatt* EtikettenBlatt) const
{
    return CompareBlatt(this, EtikettenBlatt) == 0;
}

int32_t TEtikettenBlatt::AktBlattBreite() const
{
    const bool hoch = FAusrichtung == ba_Hoch;
    switch (FBlattFormat) {
    case bfDIN_A4: return hoch ? 2100 : 2970;
    case bfDIN_A5: return hoch ? 1480 : 2100;
    case bfEndlos: return FBlattBreite;
    default: return hoch ? FBlattBreite : FBlattHoehe;
    }
}

int32_t TEtikettenBlatt::AktBlattHoehe() const
{
    const bool hoch = FAusrichtung == ba_Hoch;
    switch (FBlattFormat) {
    case bfDIN_A4: return hoch ? 2970 : 2100;
    case bfDIN_A5: return hoch ? 2100 : 1480;
    case bfEndlos: return hoch ? FBlattHoehe : 2970;
    default: return hoch ? FBlattHoehe : FBlattBreite;
    }
}

TGPRectF TEtikettenBlatt::Etikett1Bereich(bool BlattDrehen) const
{
    const float w = float(BlattDrehen ? FBlattHoehe : FBlattBreite);
    const float h = float(BlattDrehen ? FBlattBreite : FBlattHoehe);
    TGPRectF r{0, 0, w, h};
    if (!HatZweiEtiArten() || !FEtikett2)
        return r;
    const TGPRectF b1 = FEtikett1->GetBereich();
    const TGPRectF b2 = FEtikett2->GetBereich();
    if (b2.X >= b1.GetRight() && b1.GetBottom() > b2.Y) {
        r.Width = (b1.GetRight() + b2.X) / 2;
    } else if (b2.Y >= b1.GetBottom() && b1.GetRight() > b2.X) {
        r.Height = (b1.GetBottom() + b2.Y) / 2;
    } else if (b1.X >= b2.GetRight() && b2.GetBottom() > b1.Y) {
        r.X = (b2.GetRight() + b1.X) / 2;
        r.Width = w - r.X;
    } else if (b1.Y >= b2.GetBottom() && b2.GetRight() > b1.X) {
        r.Y = (b2.GetBottom() + b1.Y) / 2;
        r.Height = h - r.Y;
    }
    return r;
}

TGPRectF TEtikettenBlatt::Etikett2Bereich(bool BlattDrehen) const
{
    const float w = float(BlattDrehen ? FBlattHoehe : FBlattBreite);
    const float h = float(BlattDrehen ? FBlattBreite : FBlattHoehe);
    if (!HatZweiEtiArten() || !FEtikett2)
        return {};
    TGPRectF r{0, 0, w, h};
    const TGPRectF b1 = FEtikett1->GetBereich();
    const TGPRectF b2 = FEtikett2->GetBereich();
    if (b2.X >= b1.GetRight() && b1.GetBottom() > b2.Y) {
        r.X = (b1.GetRight() + b2.X) / 2;
        r.Width = w - r.X;
    } else if (b2.Y >= b1.GetBottom() && b1.GetRight() > b2.X) {
        r.Y = (b1.GetBottom() + b2.Y) / 2;
        r.Height = h - r.Y;
    } else if (b1.X >= b2.GetRight() && b2.GetBottom() > b1.Y) {
        r.Width = (b2.GetRight() + b1.X) / 2;
    } else if (b1.Y >= b2.GetBottom() && b2.GetRight() > b1.X) {
        r.Height = (b2.GetBottom() + b1.Y) / 2;
    } else {
        return {};
    }
    return r;
}

// ---------------------------------------------------------------- texts

QString TEtikettenBlatt::ArtName() const { return EtikettenTypKurzName(FEtikettenTyp); }

QString TEtikettenBlatt::Bezeichnung() const
{
    QString format;
    switch (FBlattFormat) {
    case bfEndlos: format = QStringLiteral("Endlos: "); break;
    case bfFrei: format = Format(QStringLiteral("%.0f × %.0f: "), {FBlattBreite / 10.0, FBlattHoehe / 10.0}); break;
    case bfDIN_A4: format = QStringLiteral("DIN A4: "); break;
    default: format = QStringLiteral("DIN A5: "); break;
    }
    const QString masse = FEtikett1->Masse();
    const QString masse2 = FEtikett2 ? QStringLiteral(" + ") + FEtikett2->Masse() : QString();
    switch (FEtikettenTyp) {
    case etRechteck1: return format + QStringLiteral("Rechteck: ") + masse;
    case etRechteck2: return format + QStringLiteral("Rechteck: ") + masse + masse2;
    case etAbgerundet1: return format + QStringLiteral("Abger. Rechteck: ") + masse;
    case etAbgerundet2: return format + QStringLiteral("Abger. Rechteck: ") + masse + masse2;
    case etKreis: return format + QStringLiteral("Kreisförmig: Ø %1 mm").arg(SheetLength(FEtikett1->Breite()));
    case etOval: return format + QStringLiteral("Oval: ") + masse;
    case etCD: return format + QStringLiteral("CD/DVD: Ø %1 mm").arg(SheetLength(FEtikett1->Breite()));
    default: return format + QStringLiteral("Ordner: ") + masse;
    }
}

QString TEtikettenBlatt::BlattBezeichnung(bool ZeigeMM) const
{
    const QString u = ZeigeMM ? QStringLiteral(" mm") : QString();
    const auto groesse = [&u](double Breite, double Hoehe) {
        return Format(QStringLiteral("%.0f%s × %.0f%s"), {Breite / 10, u, Hoehe / 10, u});
    };
    switch (FBlattFormat) {
    case bfEndlos:
        return QStringLiteral("Endlos: (Breite:") + Format(QStringLiteral("%.0f%s)"), {FBlattBreite / 10.0, u});
    case bfFrei: return groesse(FBlattBreite, FBlattHoehe) + QStringLiteral(": ");
    case bfDIN_A4:
        return QStringLiteral("DIN A4: (") + groesse(AktBlattBreite(), AktBlattHoehe()) + QStringLiteral(")");
    default: return QStringLiteral("DIN A5: (") + groesse(AktBlattBreite(), AktBlattHoehe()) + QStringLiteral(")");
    }
}

QString TEtikettenBlatt::SeitenFormat() const
{
    QString result;
    switch (FBlattFormat) {
    case bfFrei: result = QStringLiteral("Sonder-"); break;
    case bfDIN_A4: result = QStringLiteral("DIN-A4-"); break;
    case bfDIN_A5: result = QStringLiteral("DIN-A5-"); break;
    default: break;
    }
    return result + (FAusrichtung == ba_Hoch ? QStringLiteral("Hochformat: ") : QStringLiteral("Querformat: "));
}

QString TEtikettenBlatt::SeitenGroesse() const
{
    // Width first, as every other size of the program reads, and the sizes BlattBezeichnung names: a free
    // format as entered, a standard one as it lies.
    const bool frei = FBlattFormat == bfFrei;
    return Format(QStringLiteral("%.0f mm × %.0f mm"),
                  {(frei ? FBlattBreite : AktBlattBreite()) / 10.0, (frei ? FBlattHoehe : AktBlattHoehe()) / 10.0});
}

QString TEtikettenBlatt::Verteilung(bool Versatz) const
{
    const TEtikettenInfo* e = FEtikett1.get();
    QString result =
        e->Spalten() == 1 ? QStringLiteral("Eine Spalte + ") : Format(QStringLiteral("%d Spalten + "), {e->Spalten()});
    result += e->Reihen() == 1 ? QStringLiteral("eine Reihe") : Format(QStringLiteral("%d Reihen"), {e->Reihen()});
    if (Versatz && e->Versatz() != etvKein)
        result += e->Versatz() == etvSpalte ? QStringLiteral(" (Jede 2. Spalte versetzt)")
                                            : QStringLiteral(" (Jede 2. Reihe versetzt)");
    return result;
}

// ---------------------------------------------------------------- module routines

int32_t CompareBlatt(const TEtikettenBlatt* A, const TEtikettenBlatt* B)
{
    if (A == B)
        return 0;
    if (!A || !B)
        return A ? 1 : -1;
    if (int32_t d = A->BlattFormat() - B->BlattFormat())
        return d;
    if (A->BlattFormat() == bfFrei) {
        if (A->BlattHoehe() != B->BlattHoehe())
            return A->BlattHoehe() < B->BlattHoehe() ? -1 : 1;
        if (A->BlattBreite() != B->BlattBreite())
            return A->BlattBreite() < B->BlattBreite() ? -1 : 1;
    }
    if (int32_t d = int32_t(A->Ausrichtung()) - int32_t(B->Ausrichtung()))
        return d;
    if (int32_t d = int32_t(A->EtikettenTyp()) - int32_t(B->EtikettenTyp()))
        return d;
    const TEtikettenInfo* a = A->Etikett1();
    const TEtikettenInfo* b = B->Etikett1();
    if (int32_t d = CompareFloat(a->Breite(), b->Breite()))
        return d;
    if (int32_t d = CompareFloat(a->Hoehe(), b->Hoehe()))
        return d;
    if (a->Spalten() != b->Spalten())
        return a->Spalten() < b->Spalten() ? -1 : 1;
    if (a->Reihen() != b->Reihen())
        return a->Reihen() < b->Reihen() ? -1 : 1;
    if (int32_t d = CompareFloat(a->HorzAbst(), b->HorzAbst()))
        return d;
    if (int32_t d = CompareFloat(a->VertAbst(), b->VertAbst()))
        return d;
    if (int32_t d = CompareFloat(a->RandLinks(), b->RandLinks()))
        return d;
    if (int32_t d = CompareFloat(a->RandOben(), b->RandOben()))
        return d;
    if (int32_t d = int32_t(a->Gedreht()) - int32_t(b->Gedreht()))
        return d;
    const TEtikettenTyp typ = A->EtikettenTyp();
    if (typ == etOrdner)
        return CompareFloat(a->GriffLoch(), b->GriffLoch());
    if (!IstVersetzbar(typ))
        return 0;
    if (typ == etCD)
        if (int32_t d = CompareFloat(a->InnenKreis(), b->InnenKreis()))
            return d;
    if (int32_t d = int32_t(a->Versatz()) - int32_t(b->Versatz()))
        return d;
    if (int32_t d = CompareFloat(a->VersRandL(), b->VersRandL()))
        return d;
    if (int32_t d = CompareFloat(a->VersRandO(), b->VersRandO()))
        return d;
    return int32_t(a->VersWeniger()) - int32_t(b->VersWeniger());
}

QString BlattText(const TEtikettenBlatt* Blatt) { return Blatt ? Blatt->Bezeichnung() : QStringLiteral("???"); }

void FillAlleTypen(TStrings* Strings, bool MitZweiArten)
{
    Strings->Clear();
    for (int i = 0; i < EtikettenTypCount; ++i)
        if (MitZweiArten || !HatZweiArten(TEtikettenTyp(i)))
            Strings->AddObject(EtikettenTypName(TEtikettenTyp(i)), reinterpret_cast<TObject*>(intptr_t(i)));
}

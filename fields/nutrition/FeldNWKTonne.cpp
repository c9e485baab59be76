/*
 * Keeps the settings of a layout field that shows nutrition values, and builds the captions that
 * go with them. The constructors first create the owned font, frame, fill and shadow objects, then
 * either keep the defaults or copy another field's settings into them. Saving and loading pass the
 * same settings through a stream in one fixed order, and loading ends by dropping cached paths.
 * The caption methods combine these settings with the nutrition data from NWKInfos(). A
 * registration function makes the field kind known to the program and supplies its factories.
 */
#include "fields/nutrition/FeldNWKTonne.h"

#include "document/fields/FieldKinds.h"
#include "fields/graphic/FeldSchatten.h"
#include "fields/graphic/frames/RahmenForm.h"
#include "fields/graphic/frames/RahmenInfos.h"
#include "fields/nutrition/NWKInfos.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"

namespace {

// Reads an enum stored as an integer and accepts it only from 0 up to Letzter, so Letzter must be
// the highest enumerator and the values must have no gaps. A stored -1 gives Vorgabe. The integer
// is consumed either way, so the next read starts at the right place.
template <class TEnum> TEnum LiesArt(TReader* Reader, TEnum Letzter, TEnum Vorgabe)
{
    const int32_t wert = Reader->ReadInteger();
    return wert >= 0 && wert <= int32_t(Letzter) ? TEnum(wert) : Vorgabe;
}

// Lengths go through this helper so that the reader gets the same bound, MaxModelExtent, for each
// of them.
float LiesLaenge(TReader* Reader) { return float(Reader->ReadFloatWithin(MaxModelExtent)); }

// A star count: a stored value beyond what a text can carry counts as none.
int32_t LiesSterne(TReader* Reader)
{
    const int32_t wert = Reader->ReadInteger();
    // There is no clamping: 99 stays 99, but 100 becomes 0. The result is later used directly as
    // the length of a string of asterisks, so it must not be negative or huge.
    return wert >= 0 && wert <= 99 ? wert : 0;
}

} // namespace

TFeldNWKTonne::TFeldNWKTonne(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    // Must come before the lines below, which already dereference TonSchatten and ProzFont.
    CreateTonnenObjekte();
    SetFeldType(ftNWKTonnen);
    TonSchatten->SetArt(saSchatten);
    ProzFont->SetUseSize(true);
    ProzFont->SetUseStyle(true);
}

TFeldNWKTonne::TFeldNWKTonne(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    CreateTonnenObjekte();
    // The cast gives null when the source is another kind of field; the new field then keeps the
    // defaults just created.
    if (const auto* s = dynamic_cast<const TFeldNWKTonne*>(Source))
        AssignTonne(s);
}

TFeldNWKTonne::TFeldNWKTonne(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    CreateTonnenObjekte();
    if (const auto* s = dynamic_cast<const TFeldNWKTonne*>(Source))
        AssignTonne(s);
}

// Defaulted here rather than inline because deleting the owned objects needs their complete types,
// which the headers included above provide.
TFeldNWKTonne::~TFeldNWKTonne() = default;

// Each constructor calls this before anything else of its own. Copying, reading and writing
// dereference these objects without a null check, so an object added to the class has to be
// created here too.
void TFeldNWKTonne::CreateTonnenObjekte()
{
    SetCanRotate(true);
    FFontInfo = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 8, 0xFF000000);
    UmrForm = std::make_unique<TRahmenInfos>(ftRoundRect, 0xFF808080, 5.0f);
    UmrFuellung = std::make_unique<TFillInfo>(bfVert, 0xFFF5F5F5, 0xFFDCDCDC, true, frtReadFirst);
    TonRahmen = std::make_unique<TRahmenInfos>(ftKissen, 0xFF000000, 1.0f, 4.0f, 50.0f, 0.0f, 50.0f, 0.0f);
    TonForm = std::make_unique<TRahmenInfos>(ftKissen, 0xFF000000, 2.0f, 0.0f, 30.0f, 0.0f, 30.0f, 0.0f);
    TonFuellung = std::make_unique<TFillInfo>(bfDiagTL, 0xFFFFF8DC, 0xFFF4A460, true, frtReadFirst);
    TonSchatten = std::make_unique<TFeldSchatten>();
    // The loop runs over the addresses of the pointers, so each gets its own font object and
    // changing one caption's font leaves the others alone.
    for (auto* font : {&BezFont, &WertFont, &PortFont, &RMFont, &P100Font})
        *font = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 8, 0xFF000000);
    ProzFont = std::make_unique<TFontInfo>(QStringLiteral("Arial"), 9, 0xFF000000);
    ProzFont->SetStyle(TFontStyles(fsBold));
    ProzFuellung = std::make_unique<TFillInfo>(bfColor1, 0xFFFFFFFF, 0xFFDCDCDC, true, frtReadFirst);
}

// Plain values are assigned, while owned objects have their contents copied, so source and target
// never share a font, frame or fill. A new setting must be added here as well as in _Write and
// _Read, or copies will silently lose it.
void TFeldNWKTonne::AssignTonne(const TFeldNWKTonne* S)
{
    FFontInfo->Assign(S->FFontInfo.get());
    TonDarstArt = S->TonDarstArt;
    TonAbstand = S->TonAbstand;
    PortAngaben = S->PortAngaben;
    ZusAbstand = S->ZusAbstand;
    Umrahmung = S->Umrahmung;
    UmrForm->Copy(*S->UmrForm);
    UmrLinie = S->UmrLinie;
    UmrFuellung->Copy(S->UmrFuellung.get());
    UmrFuellInnen = S->UmrFuellInnen;
    UmrAbstandO = S->UmrAbstandO;
    UmrAbstandR = S->UmrAbstandR;
    UmrAbstandU = S->UmrAbstandU;
    UmrAbstandL = S->UmrAbstandL;
    TonBreite = S->TonBreite;
    TonHoehe = S->TonHoehe;
    TonRahmenZeigen = S->TonRahmenZeigen;
    TonRahmen->Copy(*S->TonRahmen);
    TonForm->Copy(*S->TonForm);
    TonRahLinie = S->TonRahLinie;
    TonFuellung->Copy(S->TonFuellung.get());
    TonSchatten->Assign(S->TonSchatten.get());
    BezFont->Assign(S->BezFont.get());
    WertFont->Assign(S->WertFont.get());
    WertInProzBer = S->WertInProzBer;
    ProzFont->Assign(S->ProzFont.get());
    ProzSterne = S->ProzSterne;
    ProzForm = S->ProzForm;
    ProzFormHoehe = S->ProzFormHoehe;
    ProzFormBreite = S->ProzFormBreite;
    ProzFormLage = S->ProzFormLage;
    ProzFormSteg = S->ProzFormSteg;
    ProzLinie = S->ProzLinie;
    ProzLDicke = S->ProzLDicke;
    ProzLFarbe = S->ProzLFarbe;
    ProzFuellung->Copy(S->ProzFuellung.get());
    PortText = S->PortText;
    PortSterne = S->PortSterne;
    PortFont->Assign(S->PortFont.get());
    PortEinzeilig = S->PortEinzeilig;
    PortGebogen = S->PortGebogen;
    RMAnzeigen = S->RMAnzeigen;
    RMText = S->RMText;
    RMFont->Assign(S->RMFont.get());
    RMGedreht = S->RMGedreht;
    P100Lage = S->P100Lage;
    P100Text = S->P100Text;
    P100Sterne = S->P100Sterne;
    P100Font->Assign(S->P100Font.get());
    P100Einzeilig = S->P100Einzeilig;
    P100Gebogen = S->P100Gebogen;
}

// A source of another field kind passes on only the base class values; the settings of this class
// then stay as they were.
void TFeldNWKTonne::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* s = dynamic_cast<const TFeldNWKTonne*>(Source))
        AssignTonne(s);
}

void TFeldNWKTonne::ResetPaths()
{
    UmrForm->VoidPaths();
    TonRahmen->VoidPaths();
    TonForm->VoidPaths();
    FreeShowBitmap();
}

// The order of the calls is the storage format: values carry no names here, so _Read must fetch
// them in the same order and with matching types. The header written first has no counterpart in
// _Read, which begins with the base class part.
void TFeldNWKTonne::_Write(TWriter* Writer)
{
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    FFontInfo->Write(Writer);
    Writer->WriteInteger(int32_t(TonDarstArt));
    Writer->WriteFloat(TonAbstand);
    Writer->WriteBoolean(PortAngaben);
    Writer->WriteFloat(ZusAbstand);
    Writer->WriteBoolean(Umrahmung);
    UmrForm->Write(Writer);
    Writer->WriteBoolean(UmrLinie);
    UmrFuellung->Write(Writer);
    Writer->WriteBoolean(UmrFuellInnen);
    Writer->WriteFloat(UmrAbstandO);
    Writer->WriteFloat(UmrAbstandR);
    Writer->WriteFloat(UmrAbstandU);
    Writer->WriteFloat(UmrAbstandL);
    Writer->WriteFloat(TonBreite);
    Writer->WriteFloat(TonHoehe);
    Writer->WriteBoolean(TonRahmenZeigen);
    TonRahmen->Write(Writer);
    TonForm->Write(Writer);
    Writer->WriteBoolean(TonRahLinie);
    TonFuellung->Write(Writer);
    TonSchatten->Write(Writer);
    BezFont->Write(Writer);
    WertFont->Write(Writer);
    Writer->WriteBoolean(WertInProzBer);
    ProzFont->Write(Writer);
    Writer->WriteInteger(ProzSterne);
    Writer->WriteInteger(int32_t(ProzForm));
    Writer->WriteFloat(ProzFormHoehe);
    Writer->WriteFloat(ProzFormBreite);
    Writer->WriteFloat(ProzFormLage);
    Writer->WriteFloat(ProzFormSteg);
    Writer->WriteBoolean(ProzLinie);
    Writer->WriteFloat(ProzLDicke);
    // Going through uint32_t keeps the widened number positive: opaque black, 0xFF000000, is
    // stored as 4278190080 and not as -16777216.
    Writer->WriteInteger(int64_t(uint32_t(ProzLFarbe)));
    ProzFuellung->Write(Writer);
    Writer->WriteString(PortText);
    Writer->WriteInteger(PortSterne);
    PortFont->Write(Writer);
    Writer->WriteBoolean(PortEinzeilig);
    Writer->WriteBoolean(PortGebogen);
    Writer->WriteBoolean(RMAnzeigen);
    Writer->WriteString(RMText);
    RMFont->Write(Writer);
    Writer->WriteBoolean(RMGedreht);
    Writer->WriteInteger(int32_t(P100Lage));
    Writer->WriteString(P100Text);
    Writer->WriteInteger(P100Sterne);
    P100Font->Write(Writer);
    Writer->WriteBoolean(P100Einzeilig);
    Writer->WriteBoolean(P100Gebogen);
}

// Mirrors _Write from the base class part onwards. Enums, lengths and star counts pass through the
// helpers above, which take care of values out of range.
void TFeldNWKTonne::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    FFontInfo->Read(Reader);
    TonDarstArt = LiesArt(Reader, tdaGruppe6, tdaEnergie2);
    TonAbstand = LiesLaenge(Reader);
    PortAngaben = Reader->ReadBoolean();
    ZusAbstand = LiesLaenge(Reader);
    Umrahmung = Reader->ReadBoolean();
    UmrForm->Read(Reader);
    UmrLinie = Reader->ReadBoolean();
    UmrFuellung->Read(Reader);
    UmrFuellInnen = Reader->ReadBoolean();
    UmrAbstandO = LiesLaenge(Reader);
    UmrAbstandR = LiesLaenge(Reader);
    UmrAbstandU = LiesLaenge(Reader);
    UmrAbstandL = LiesLaenge(Reader);
    TonBreite = LiesLaenge(Reader);
    TonHoehe = LiesLaenge(Reader);
    TonRahmenZeigen = Reader->ReadBoolean();
    TonRahmen->Read(Reader);
    TonForm->Read(Reader);
    TonRahLinie = Reader->ReadBoolean();
    TonFuellung->Read(Reader);
    TonSchatten->Read(Reader);
    BezFont->Read(Reader);
    WertFont->Read(Reader);
    WertInProzBer = Reader->ReadBoolean();
    ProzFont->Read(Reader);
    ProzSterne = LiesSterne(Reader);
    ProzForm = LiesArt(Reader, tpfLinse, tpfEllipse);
    ProzFormHoehe = LiesLaenge(Reader);
    ProzFormBreite = LiesLaenge(Reader);
    ProzFormLage = LiesLaenge(Reader);
    ProzFormSteg = LiesLaenge(Reader);
    ProzLinie = Reader->ReadBoolean();
    ProzLDicke = LiesLaenge(Reader);
    // An opaque colour such as 4278190080 exceeds the 32-bit signed maximum of 2147483647, hence
    // the 64-bit read.
    ProzLFarbe = ARGB(uint32_t(Reader->ReadInt64()));
    ProzFuellung->Read(Reader);
    PortText = Reader->ReadString();
    PortSterne = LiesSterne(Reader);
    PortFont->Read(Reader);
    PortEinzeilig = Reader->ReadBoolean();
    PortGebogen = Reader->ReadBoolean();
    RMAnzeigen = Reader->ReadBoolean();
    RMText = Reader->ReadString();
    RMFont->Read(Reader);
    RMGedreht = Reader->ReadBoolean();
    // Last permitted value and fallback are the same here, so anything out of range ends up as
    // pglOben.
    P100Lage = LiesArt(Reader, pglOben, pglOben);
    P100Text = Reader->ReadString();
    P100Sterne = LiesSterne(Reader);
    P100Font->Read(Reader);
    P100Einzeilig = Reader->ReadBoolean();
    P100Gebogen = Reader->ReadBoolean();
    // Has to come last, since paths and bitmap built from the earlier settings no longer fit the
    // values just read.
    ResetPaths();
}

// A text entered by the user takes precedence and gets no asterisks added; PortSterne counts only
// for the generated caption. With PortSterne 2 that caption ends in "):**", with 0 in "):".
QString TFeldNWKTonne::GetPortText() const
{
    const TNWKInfos& infos = NWKInfos();
    if (!PortText.isEmpty()) {
        QString text = PortText;
        // Only the first # is a placeholder; a second one stays visible. The replacement is done
        // on a copy, so PortText keeps its # and follows later changes of the portion.
        if (const qsizetype p = text.indexOf(QLatin1Char('#')); p >= 0)
            text.replace(p, 1, infos.PortAngabe());
        return text;
    }
    return infos.PortBez()->BezEZ() + QStringLiteral(" (") + infos.PortAngabe() + QStringLiteral("):") +
           QString(PortSterne, QLatin1Char('*'));
}

QString TFeldNWKTonne::GetText100(bool MitWert) const
{
    const TNWKInfos& infos = NWKInfos();
    // The user's text is used only when the value is wanted, because it may contain the value
    // through its #. Without the value, the generated caption is returned even if P100Text is set.
    if (MitWert && !P100Text.isEmpty()) {
        QString text = P100Text;
        if (const qsizetype p = text.indexOf(QLatin1Char('#')); p >= 0)
            text.replace(p, 1, infos.Energie()->Angabe100());
        return text;
    }
    QString text = QStringLiteral("100") + infos.GetEinheit() + QLatin1Char(':');
    if (MitWert)
        text += QLatin1Char(' ') + infos.Energie()->Angabe100();
    // If the unit is "g" and P100Sterne is 1, the result without the value is "100g:*"; with it,
    // the asterisk follows the value.
    return text + QString(P100Sterne, QLatin1Char('*'));
}

QString TFeldNWKTonne::GetRMText() const
{
    // U+202F is the narrow no-break space; it keeps numbers, units and slash together on one line.
    const QChar n(0x202F);
    if (!RMText.isEmpty()) {
        QString text = RMText;
        // Unlike in the other captions, # stands for a fixed text here, not for one taken from the
        // nutrition data.
        if (const qsizetype p = text.indexOf(QLatin1Char('#')); p >= 0)
            text.replace(p, 1, QStringLiteral("8400") + n + QStringLiteral("kJ") + n + QLatin1Char('/') + n +
                                   QStringLiteral("2000") + n + QStringLiteral("kcal"));
        return text;
    }
    QString rm = NWKSpracheDeutsch()->GetBegriff(nwkRM);
    // Swaps the three characters of " / " for a slash between narrow no-break spaces; a term
    // without that sequence stays unchanged.
    if (const qsizetype p = rm.indexOf(QStringLiteral(" / ")); p >= 0)
        rm.replace(p, 3, QString(n) + QLatin1Char('/') + n);
    // The asterisks lead here and their number comes from ProzSterne, so the note carries the same
    // mark count as the percentages. The linking word is German, which is why the term is taken
    // from the German language object.
    return QString(ProzSterne, QLatin1Char('*')) + QStringLiteral(" der ") + rm;
}

// Per portion, each value has a percentage area; per 100 units, energy has none. The form tpfKeine
// turns it off in both cases. Angabe is dereferenced only when a form is set and Portion is false,
// so it must be valid then.
bool TFeldNWKTonne::HatProzBereich(const TNWKAngabeBasis* Angabe, bool Portion) const
{
    return ProzForm != tpfKeine && (Portion || Angabe->AngabenArt() != nwkEnergie);
}

void RegisterFeldNWKTonne()
{
    DescribeFieldKind(ftNWKTonnen).ToolAction = QStringLiteral("AcFelderNWKTonnen");
    RegisterNWKInfosPart();
    // The three factories correspond to the three constructors: new at a position, plain copy, and
    // copy with an offset. Each returns a raw pointer from new, so ownership passes to the caller.
    RegisterFeldKlasse(ftNWKTonnen,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldNWKTonne(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldNWKTonne(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldNWKTonne(S, X, Y); },
                        {}});
}

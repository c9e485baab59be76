// TSchriftInfo: defaults, copying, the record in its two forms and the list operations.
#include "text/effects/SchriftInfo.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "fills/Fuellungen.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "text/effects/CyclicLists.h"
#include "text/effects/StoredEnum.h"

#include <vector>

namespace {

// The dancing-character lists share the colour lists' rules.
template <class T>
void ListSetCount(std::vector<T>& List, int32_t Count) { cycliclist::SetCount(List, Count); }
// Index must be 0 to count - 1; the check throws before the list is touched, so a failed call
// leaves it as it was.
template <class T>
void ListDelete(std::vector<T>& List, int32_t Index) { cycliclist::Delete(List, Index); }
// Index may also equal the count, which appends.
template <class T>
void ListInsert(std::vector<T>& List, const T& Value, int32_t Index) { cycliclist::Insert(List, Value, Index); }
// ToIndex is the place in the finished list, as the entry is taken out first: moving 0 to 2 in a,
// b, c, d gives b, c, a, d.
template <class T>
void ListMove(std::vector<T>& List, int32_t FromIndex, int32_t ToIndex) { cycliclist::Move(List, FromIndex, ToIndex); }

// Only the low 32 bits count, so 4294967040 and -256 both give 0xFFFFFF00.
ARGB ReadColor(TReader* Reader) { return ARGB(uint32_t(Reader->ReadInt64())); }
// Widened to 64 bits, a colour with a high alpha stays positive: 0xFF000000 is written as
// 4278190080.
void WriteColor(TWriter* Writer, ARGB Color) { Writer->WriteInteger(int64_t(Color)); }
float ReadSingle(TReader* Reader) { return float(Reader->ReadFloat()); }

} // namespace

// Sets only what the header's member initialisers leave open: the fill and the four lists. The
// fill object made here stays for the life of the object, which is why the other methods use
// FFuellung without a null check. DoPaintFlaeche may be empty.
TSchriftInfo::TSchriftInfo(TDoPaintFlaeche DoPaintFlaeche)
    : FFuellung(std::make_unique<TFillInfo>(bfColor1, 0xFFFFFFFF, 0xFFFFFF00, true, frtNone)),
      FMehrfarben{0xFF0000FF, 0xFFFFA500, 0xFF008000, 0xFFFFFF00, 0xFFFF0000, 0xFFFF00FF}, FMehrfarbenUL{0xFFDA70D6,
                                                                                                         0xFF8B4513,
                                                                                                         0xFF48D1CC,
                                                                                                         0xFFC71585},
      FCharRotates{-5.0f, 5.0f}, FCharOffsets{{0, 2.0f}, {0, -2.0f}}, FDoPaintFlaeche(std::move(DoPaintFlaeche))
{}

// Defined here because the header only forward-declares TFillInfo, and the unique_ptr needs the
// complete type to delete it.
TSchriftInfo::~TSchriftInfo() = default;

// Copies member by member, so a new setting must be added here as well as in Read and Write.
// FDoPaintFlaeche is left out on purpose: it paints the area of the field that owns this object,
// and a copied one would paint that of another field.
void TSchriftInfo::Assign(const TSchriftInfo* S)
{
    // A null source leaves the present settings alone; it does not reset them.
    if (!S || S == this)
        return;
    FTextEffekt = S->FTextEffekt;
    FTextFuellung = S->FTextFuellung;
    FTextOutline = S->FTextOutline;
    FTextHG = S->FTextHG;
    FTextHGForm = S->FTextHGForm;
    FTextHGKomplett = S->FTextHGKomplett;
    FTextRotFuellung = S->FTextRotFuellung;
    FEffektRichtung = S->FEffektRichtung;
    FFarbeSchatten = S->FFarbeSchatten;
    FFarbeHell = S->FFarbeHell;
    FFarbeDunkel = S->FFarbeDunkel;
    FFarbeExtrude = S->FFarbeExtrude;
    FFarbeGluehen = S->FFarbeGluehen;
    FBreiteSchatten = S->FBreiteSchatten;
    FBreiteRelief = S->FBreiteRelief;
    FBreiteExtrude = S->FBreiteExtrude;
    FBreiteGluehen = S->FBreiteGluehen;
    FWeicherEffekt = S->FWeicherEffekt;
    // Copies into the existing fill object and does not replace it, so a pointer obtained from
    // Fuellung() stays valid.
    FFuellung->Copy(S->FFuellung.get());
    FMehrfarben = S->FMehrfarben;
    FMFFuellOsz = S->FMFFuellOsz;
    FMFFFarbenBereich = S->FMFFFarbenBereich;
    FMFFGrauErlaubt = S->FMFFGrauErlaubt;
    FFarbeUL1 = S->FFarbeUL1;
    FFarbeUL2 = S->FFarbeUL2;
    FFarbeGL1 = S->FFarbeGL1;
    FFarbeGL2 = S->FFarbeGL2;
    FMehrfarbenUL = S->FMehrfarbenUL;
    FMFUmrissOsz = S->FMFUmrissOsz;
    FMULFarbenBereich = S->FMULFarbenBereich;
    FMULGrauErlaubt = S->FMULGrauErlaubt;
    FULRounded = S->FULRounded;
    FBreiteUL1 = S->FBreiteUL1;
    FBreiteUL2 = S->FBreiteUL2;
    FBreiteGL1 = S->FBreiteGL1;
    FBreiteGL2 = S->FBreiteGL2;
    FCharRotate = S->FCharRotate;
    FCharMaxRotate = S->FCharMaxRotate;
    FCharRotates = S->FCharRotates;
    FCharOffset = S->FCharOffset;
    FCharMaxOffsetX = S->FCharMaxOffsetX;
    FCharMaxOffsetY = S->FCharMaxOffsetY;
    FCharOffsets = S->FCharOffsets;
    FFarbeHGGluehen = S->FFarbeHGGluehen;
    FFarbeHGOversized = S->FFarbeHGOversized;
    FFarbeHGPolygon = S->FFarbeHGPolygon;
    FRelSizeHGGluehen = S->FRelSizeHGGluehen;
    FRelSizeHGOversized = S->FRelSizeHGOversized;
    FRelSizeHGPolygonX = S->FRelSizeHGPolygonX;
    FRelSizeHGPolygonY = S->FRelSizeHGPolygonY;
    FSmoothHGPolygon = S->FSmoothHGPolygon;
    FHGPolyRoundSize = S->FHGPolyRoundSize;
    FHGPolyLevelSize = S->FHGPolyLevelSize;
    FHGPolyHexaSize = S->FHGPolyHexaSize;
    FHGPolyBulgeSize = S->FHGPolyBulgeSize;
}

// The record has no field names or tags: each value is known only by its position. The order and
// kind of the calls must therefore match Write exactly, as one value too many or too few would
// shift everything after it, in this record and in what follows it.
void TSchriftInfo::Read(TReader* Reader)
{
    if (Reader->SubVersion() <= 22) {
        ReadV22(Reader);
        return;
    }
    // The second argument is the highest value accepted, the third the default, which equals the
    // member's initial value. teGluehen is 5, so a stored 6 reads as teOhne. An enumerator added
    // at the end needs the limit raised here too.
    FTextEffekt = ReadStoredEnum(Reader, teGluehen, teOhne);
    FTextFuellung = ReadStoredEnum(Reader, tfMehrfarbig, tfSchriftFarbe);
    FTextOutline = ReadStoredEnum(Reader, toMultiColor, toNormal);
    FTextHG = ReadStoredEnum(Reader, thPolygon, thOhne);
    FTextHGForm = ReadStoredEnum(Reader, sfRoundedSides, sfRoundLabel);
    FTextHGKomplett = Reader->ReadBoolean();
    FTextRotFuellung = ReadStoredEnum(Reader, trfZeichen, trfText);
    FEffektRichtung = ReadStoredEnum(Reader, sdTopRight, sdBottomRight);
    FFarbeSchatten = ReadColor(Reader);
    FFarbeHell = ReadColor(Reader);
    FFarbeDunkel = ReadColor(Reader);
    FFarbeExtrude = ReadColor(Reader);
    FFarbeGluehen = ReadColor(Reader);
    FBreiteSchatten = ReadSingle(Reader);
    FBreiteRelief = ReadSingle(Reader);
    FBreiteExtrude = ReadSingle(Reader);
    FBreiteGluehen = ReadSingle(Reader);
    FWeicherEffekt = Reader->ReadBoolean();
    ReadGPColors(Reader, FMehrfarben);
    FMFFuellOsz = Reader->ReadBoolean();
    FMFFFarbenBereich = ReadStoredEnum(Reader, rcrVeryDark, rcrDark);
    FMFFGrauErlaubt = Reader->ReadBoolean();
    FFarbeUL1 = ReadColor(Reader);
    FFarbeUL2 = ReadColor(Reader);
    FFarbeGL1 = ReadColor(Reader);
    FFarbeGL2 = ReadColor(Reader);
    ReadGPColors(Reader, FMehrfarbenUL);
    FMFUmrissOsz = Reader->ReadBoolean();
    FMULFarbenBereich = ReadStoredEnum(Reader, rcrVeryDark, rcrBright);
    FMULGrauErlaubt = Reader->ReadBoolean();
    FULRounded = Reader->ReadBoolean();
    FBreiteUL1 = ReadSingle(Reader);
    FBreiteUL2 = ReadSingle(Reader);
    FBreiteGL1 = ReadSingle(Reader);
    FBreiteGL2 = ReadSingle(Reader);
    FCharRotate = Reader->ReadBoolean();
    FCharMaxRotate = ReadSingle(Reader);
    ReadSingleArray(Reader, FCharRotates);
    FCharOffset = Reader->ReadBoolean();
    FCharMaxOffsetX = ReadSingle(Reader);
    FCharMaxOffsetY = ReadSingle(Reader);
    ReadPointFArray(Reader, FCharOffsets);
    FFarbeHGGluehen = ReadColor(Reader);
    FFarbeHGOversized = ReadColor(Reader);
    FFarbeHGPolygon = ReadColor(Reader);
    FRelSizeHGGluehen = ReadSingle(Reader);
    FRelSizeHGOversized = ReadSingle(Reader);
    FRelSizeHGPolygonX = ReadSingle(Reader);
    FRelSizeHGPolygonY = ReadSingle(Reader);
    FSmoothHGPolygon = ReadSingle(Reader);
    FHGPolyRoundSize = ReadSingle(Reader);
    FHGPolyLevelSize = ReadSingle(Reader);
    FHGPolyHexaSize = ReadSingle(Reader);
    FHGPolyBulgeSize = ReadSingle(Reader);
    // The fill reads a record of its own, so it must start exactly where the settings above end.
    FFuellung->Read(Reader);
}

// Translates the old record, which knew one effect kind with one width, an outline switch, an
// outline colour and a fill, into today's settings. Settings the old record lacks are not reset:
// they keep their present values, which are the defaults only in a newly created object.
void TSchriftInfo::ReadV22(TReader* Reader)
{
    // The kind is followed by one integer in every case, and each branch must read it, even where
    // the value is not used, to keep the reader in step.
    switch (Reader->ReadInteger()) {
    case 1:
        FTextEffekt = teSchatten;
        FTextFuellung = tfSchriftFarbe;
        FBreiteSchatten = float(Reader->ReadInteger());
        break;
    case 2:
        FTextEffekt = teRelief;
        FTextFuellung = tfOhne;
        FBreiteRelief = float(Reader->ReadInteger());
        break;
    // Relief and engraving share FBreiteRelief.
    case 3:
        FTextEffekt = teGravur;
        FTextFuellung = tfOhne;
        FBreiteRelief = float(Reader->ReadInteger());
        break;
    case 4:
        // Without fill for now; the fill flag read further down may still turn this into
        // tfFuellung.
        FTextOutline = toOutline;
        FTextFuellung = tfOhne;
        FBreiteUL1 = 0.1f;
        // The stored width is dropped in favour of the fixed thin line.
        Reader->ReadInteger();
        break;
    default: Reader->ReadInteger(); break;
    }
    // Must be read here because of its place in the record, but is applied only at the end.
    const bool OutlineOn = Reader->ReadBoolean();
    const uint32_t Rgb = uint32_t(Reader->ReadInteger());
    // The old colour has red in the lowest byte and no alpha. Red and blue change places and alpha
    // becomes opaque: 0x000080FF (red FF, green 80, blue 00) turns into 0xFFFF8000.
    FFarbeUL1 = 0xFF000000u | ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF);
    bool Filled;
    // From sub-version 13 on a flag stands before the fill. Older records have none, so there it
    // is derived from the fill after reading. The fill is read in both cases, whether it is used
    // or not.
    if (Reader->SubVersion() >= 13) {
        Filled = Reader->ReadBoolean();
        FFuellung->Read(Reader);
    } else {
        FFuellung->ReadV12(Reader);
        Filled = FFuellung->FillBG() != TFillBasic::NoFill;
    }
    // Only the outline kind takes the fill; shadow, relief and engraving keep the choice made in
    // the switch. This test must come before the outline is switched off below: kind 4 with a fill
    // but OutlineOn false ends as filled letters without an outline, and in the other order the
    // fill would be lost.
    if (Filled && FTextOutline == toOutline)
        FTextFuellung = tfFuellung;
    if (!OutlineOn)
        FTextOutline = toNormal;
}

// Writes only the new form, the counterpart of Read for sub-versions above 22; nothing here
// produces the old record.
void TSchriftInfo::Write(TWriter* Writer) const
{
    // Enumerations are stored as their numbers, so the order of the enumerators is part of the
    // file format: inserting one in the middle would change the meaning of layouts already saved.
    Writer->WriteInteger(int32_t(FTextEffekt));
    Writer->WriteInteger(int32_t(FTextFuellung));
    Writer->WriteInteger(int32_t(FTextOutline));
    Writer->WriteInteger(int32_t(FTextHG));
    Writer->WriteInteger(int32_t(FTextHGForm));
    Writer->WriteBoolean(FTextHGKomplett);
    Writer->WriteInteger(int32_t(FTextRotFuellung));
    Writer->WriteInteger(int32_t(FEffektRichtung));
    WriteColor(Writer, FFarbeSchatten);
    WriteColor(Writer, FFarbeHell);
    WriteColor(Writer, FFarbeDunkel);
    WriteColor(Writer, FFarbeExtrude);
    WriteColor(Writer, FFarbeGluehen);
    Writer->WriteFloat(FBreiteSchatten);
    Writer->WriteFloat(FBreiteRelief);
    Writer->WriteFloat(FBreiteExtrude);
    Writer->WriteFloat(FBreiteGluehen);
    Writer->WriteBoolean(FWeicherEffekt);
    // Lists, the fill and widths are written even when the chosen effect or fill does not use
    // them, so settings switched off survive saving.
    WriteGPColors(Writer, FMehrfarben);
    Writer->WriteBoolean(FMFFuellOsz);
    Writer->WriteInteger(int32_t(FMFFFarbenBereich));
    Writer->WriteBoolean(FMFFGrauErlaubt);
    WriteColor(Writer, FFarbeUL1);
    WriteColor(Writer, FFarbeUL2);
    WriteColor(Writer, FFarbeGL1);
    WriteColor(Writer, FFarbeGL2);
    WriteGPColors(Writer, FMehrfarbenUL);
    Writer->WriteBoolean(FMFUmrissOsz);
    Writer->WriteInteger(int32_t(FMULFarbenBereich));
    Writer->WriteBoolean(FMULGrauErlaubt);
    Writer->WriteBoolean(FULRounded);
    Writer->WriteFloat(FBreiteUL1);
    Writer->WriteFloat(FBreiteUL2);
    Writer->WriteFloat(FBreiteGL1);
    Writer->WriteFloat(FBreiteGL2);
    Writer->WriteBoolean(FCharRotate);
    Writer->WriteFloat(FCharMaxRotate);
    WriteSingleArray(Writer, FCharRotates);
    Writer->WriteBoolean(FCharOffset);
    Writer->WriteFloat(FCharMaxOffsetX);
    Writer->WriteFloat(FCharMaxOffsetY);
    WritePointFArray(Writer, FCharOffsets);
    WriteColor(Writer, FFarbeHGGluehen);
    WriteColor(Writer, FFarbeHGOversized);
    WriteColor(Writer, FFarbeHGPolygon);
    Writer->WriteFloat(FRelSizeHGGluehen);
    Writer->WriteFloat(FRelSizeHGOversized);
    Writer->WriteFloat(FRelSizeHGPolygonX);
    Writer->WriteFloat(FRelSizeHGPolygonY);
    Writer->WriteFloat(FSmoothHGPolygon);
    Writer->WriteFloat(FHGPolyRoundSize);
    Writer->WriteFloat(FHGPolyLevelSize);
    Writer->WriteFloat(FHGPolyHexaSize);
    Writer->WriteFloat(FHGPolyBulgeSize);
    FFuellung->Write(Writer);
}

void TSchriftInfo::UpdateUsedResources()
{
    // The fill is kept while another kind of fill is chosen; its picture then does not count as
    // used.
    if (FTextFuellung == tfFuellung)
        FFuellung->UpdateUsedStruktur();
}

void TSchriftInfo::CharOffsetsAdd(const TGPPointF& Offset) { FCharOffsets.push_back(Offset); }
// A negative count empties the list. A smaller count cuts entries off the end, a larger one adds
// offsets of 0, 0, which leave a character in its place.
void TSchriftInfo::CharOffsetsAnzahl(int32_t Anzahl) { ListSetCount(FCharOffsets, Anzahl); }
void TSchriftInfo::CharOffsetsDelete(int32_t Index) { ListDelete(FCharOffsets, Index); }
void TSchriftInfo::CharOffsetsInsert(const TGPPointF& Offset, int32_t Index)
{
    ListInsert(FCharOffsets, Offset, Index);
}
void TSchriftInfo::CharOffsetsMove(int32_t FromIndex, int32_t ToIndex) { ListMove(FCharOffsets, FromIndex, ToIndex); }
void TSchriftInfo::CharRotatesAdd(float Rotate) { FCharRotates.push_back(Rotate); }
// New entries are 0, so their characters are not turned.
void TSchriftInfo::CharRotatesAnzahl(int32_t Anzahl) { ListSetCount(FCharRotates, Anzahl); }
void TSchriftInfo::CharRotatesDelete(int32_t Index) { ListDelete(FCharRotates, Index); }
void TSchriftInfo::CharRotatesInsert(float Rotate, int32_t Index) { ListInsert(FCharRotates, Rotate, Index); }
void TSchriftInfo::CharRotatesMove(int32_t FromIndex, int32_t ToIndex) { ListMove(FCharRotates, FromIndex, ToIndex); }
void TSchriftInfo::MFFFarbeAdd(ARGB Color) { AddGPColor(FMehrfarben, Color); }
// New entries are colour 0, whose alpha is 0 and which is therefore fully transparent until a
// colour is set.
void TSchriftInfo::MFFFarbenAnzahl(int32_t Anzahl) { ListSetCount(FMehrfarben, Anzahl); }
void TSchriftInfo::MFFFarbeDelete(int32_t Index) { DeleteGPColor(FMehrfarben, Index); }
void TSchriftInfo::MFFFarbeInsert(ARGB Color, int32_t Index) { InsertGPColor(FMehrfarben, Color, Index); }
void TSchriftInfo::MFFFarbeMove(int32_t FromIndex, int32_t ToIndex) { MoveGPColor(FMehrfarben, FromIndex, ToIndex); }
void TSchriftInfo::MULFarbeAdd(ARGB Color) { AddGPColor(FMehrfarbenUL, Color); }
// As with the fill colours, added entries start fully transparent.
void TSchriftInfo::MULFarbenAnzahl(int32_t Anzahl) { ListSetCount(FMehrfarbenUL, Anzahl); }
void TSchriftInfo::MULFarbeDelete(int32_t Index) { DeleteGPColor(FMehrfarbenUL, Index); }
void TSchriftInfo::MULFarbeInsert(ARGB Color, int32_t Index) { InsertGPColor(FMehrfarbenUL, Color, Index); }
void TSchriftInfo::MULFarbeMove(int32_t FromIndex, int32_t ToIndex) { MoveGPColor(FMehrfarbenUL, FromIndex, ToIndex); }

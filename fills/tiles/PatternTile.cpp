/*
 * Creates, copies, loads and saves the settings of six kinds of tile. A record starts with the
 * kind, which Load reads to choose the class; that class's reader constructor then takes the
 * remaining fields through ReadBody. Each Write puts out the kind through the base and then its
 * fields in the order ReadBody expects, so the two have to be changed together. Clone chooses the
 * class by FTileType and uses a copy constructor that starts from the defaults. Constructors
 * finish with CreateTexture, once the settings are in place.
 */
#include "fills/tiles/PatternTile.h"

#include "fills/PatternFills.h"
#include "fills/patterns/PatternHelpers.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the low 32 bits of the stored number, so 4289864226 and its negative 32-bit twin -5103070
// both give 0xFFB22222.
ARGB ReadColor(TReader* Reader) { return ARGB(uint32_t(Reader->ReadInt64())); }
// Widened to 64 bits before writing, because an opaque colour has its top bit set and would not
// fit a signed 32-bit integer as a positive number.
void WriteColor(TWriter* Writer, ARGB Color) { Writer->WriteInteger(int64_t(Color)); }
// Keeps the low byte only, so 257 reads as 1. The caller decides what an unknown value means; Load
// takes it for a rectangle.
uint8_t ReadEnum(TReader* Reader) { return uint8_t(Reader->ReadInteger()); }
float ReadSingle(TReader* Reader) { return float(Reader->ReadFloat()); }

// What the fill dialog sets, in tenths of a millimetre: tiles of 5 to 100 mm, grout of 0 to 100 mm.
constexpr float LeastTileSize = 50, MostTileSize = 1000, MostGroutWidth = 1000;
// One pair of bounds serves the edge lengths of all tile kinds. Grout has its own, because a width
// of 0 (no gap) is valid there while a tile needs a least size.
float ReadTileSize(TReader* Reader) { return ReadPatternSizeWithin(Reader, LeastTileSize, MostTileSize); }
float ReadGroutWidth(TReader* Reader) { return ReadPatternSizeWithin(Reader, 0, MostGroutWidth); }

// The fill starts with First and Second is appended, so the argument order is the colour order in
// the fill.
std::unique_ptr<TPatternFill> TwoColors(ARGB First, ARGB Second, bool LineByLine)
{
    auto fill = std::make_unique<TPatternFill>(First);
    fill->AddColor(Second);
    fill->SetLineByLine(LineByLine);
    return fill;
}

// Gives the copied tile a fill object of its own; a unique_ptr member could not share the
// source's.
std::unique_ptr<TPatternFill> CopyOf(const std::unique_ptr<TPatternFill>& Fill)
{
    return std::make_unique<TPatternFill>(Fill.get());
}

} // namespace

// ---------------------------------------------------------------- base

TPatternTileBasic::~TPatternTileBasic() = default;

// Consumes the kind that TPatternTileBasic::Write put first, so no ReadBody may read it again. An
// unknown kind is read as a rectangle, body included. The caller owns the returned tile. A new
// kind needs a case here and in Clone.
TPatternTileBasic* TPatternTileBasic::Load(TReader* Reader)
{
    switch (ReadEnum(Reader)) {
    case pttRaute: return new TPatternTileRaute(Reader);
    case pttSechseck: return new TPatternTileSechseck(Reader);
    case pttAchteck: return new TPatternTileAchteck(Reader);
    case pttEllenbogen: return new TPatternTileEllenbogen(Reader);
    case pttParkett: return new TPatternTileParkett(Reader);
    default: return new TPatternTileRechteck(Reader);
    }
}

// FTileType has to agree with the object's real class: the chosen copy constructor casts the
// source and falls back to its defaults when the cast fails.
TPatternTileBasic* TPatternTileBasic::Clone() const
{
    switch (FTileType) {
    case pttRechteck: return new TPatternTileRechteck(this);
    case pttRaute: return new TPatternTileRaute(this);
    case pttSechseck: return new TPatternTileSechseck(this);
    case pttAchteck: return new TPatternTileAchteck(this);
    case pttEllenbogen: return new TPatternTileEllenbogen(this);
    case pttParkett: return new TPatternTileParkett(this);
    }
    // Reached only when FTileType holds none of the listed kinds; the result is then a default
    // rectangle rather than null.
    return new TPatternTileRechteck();
}

// Every derived Write calls this before its own fields, since Load needs the kind before it can
// construct anything.
void TPatternTileBasic::Write(TWriter* Writer) const { Writer->WriteInteger(int32_t(FTileType)); }

// Nothing is built in this body; it releases the brush held so far, so that none made from earlier
// settings stays in use.
void TPatternTileBasic::CreateTexture() { FTextureBrush.reset(); }

namespace {
// Grout and turn of a tile of the same class.
void CopyCommon(TPatternTileCommon* Target, const TPatternTileCommon* Source)
{
    // Only the settings that all kinds share are copied here; sizes and fills differ by class and
    // follow in each copy constructor. The kind is left alone, as the target's constructor has set
    // it. A new shared setting has to be added here, or copies would keep its default.
    Target->SetDrehung(Source->Drehung());
    Target->SetFugenFarbe(Source->FugenFarbe());
    Target->SetFugenBreite(Source->FugenBreite());
}
} // namespace

// ---------------------------------------------------------------- rectangles

TPatternTileRechteck::TPatternTileRechteck()
    : TPatternTileCommon(pttRechteck), FKachelFuellung(TwoColors(0xFFB22222, 0xFFCD853F, false))
{
    // Set in the body because the member belongs to a base class and cannot stand in this
    // initialiser list. In tenths of a millimetre, 4 is a grout of 0.4 mm.
    FFugenBreite = 4;
    CreateTexture();
}

// The fill is null until ReadBody reaches it. If reading throws, construction fails and the
// members made so far are released, so no half-read tile gets out.
TPatternTileRechteck::TPatternTileRechteck(TReader* Reader) : TPatternTileCommon(pttRechteck)
{
    ReadBody(Reader);
    CreateTexture();
}

// Delegating to the default constructor first makes the tile complete before the source is looked
// at. A null source or one of another kind fails the cast and leaves these defaults.
TPatternTileRechteck::TPatternTileRechteck(const TPatternTileBasic* Source) : TPatternTileRechteck()
{
    const auto* source = dynamic_cast<const TPatternTileRechteck*>(Source);
    if (!source)
        return;
    CopyCommon(this, source);
    FSizeX = source->FSizeX;
    FSizeY = source->FSizeY;
    FVersatz = source->FVersatz;
    FFortlaufend = source->FFortlaufend;
    FKachelFuellung = CopyOf(source->FKachelFuellung);
    CreateTexture();
}

TPatternTileRechteck::~TPatternTileRechteck() = default;

// The fill comes last and reads its own record, so the reader must stand exactly behind the turn
// by then; one field too many or too few above would shift everything after it.
void TPatternTileRechteck::ReadBody(TReader* Reader)
{
    FSizeX = ReadTileSize(Reader);
    FSizeY = ReadTileSize(Reader);
    FFugenBreite = ReadGroutWidth(Reader);
    FVersatz = TPatternTileRechteckVersatz(ReadEnum(Reader));
    FFortlaufend = Reader->ReadBoolean();
    FFugenFarbe = ReadColor(Reader);
    FDrehung = ReadSingle(Reader);
    FKachelFuellung = std::make_unique<TPatternFill>(Reader);
}

// The offset goes out as a 32-bit integer but comes back through ReadEnum as one byte, so its
// values have to stay within 0 to 255.
void TPatternTileRechteck::Write(TWriter* Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer->WriteFloat(FSizeX);
    Writer->WriteFloat(FSizeY);
    Writer->WriteFloat(FFugenBreite);
    Writer->WriteInteger(int32_t(FVersatz));
    Writer->WriteBoolean(FFortlaufend);
    WriteColor(Writer, FFugenFarbe);
    Writer->WriteFloat(FDrehung);
    FKachelFuellung->Write(Writer);
}

// ---------------------------------------------------------------- rhombs

TPatternTileRaute::TPatternTileRaute()
    : TPatternTileCommon(pttRaute), FRautenFuellung(TwoColors(0xFF008000, 0xFFFFA500, true))
{
    // Unlike the rectangle's default, the two colours given above are set to go line by line.
    FFugenBreite = 4;
    CreateTexture();
}

TPatternTileRaute::TPatternTileRaute(TReader* Reader) : TPatternTileCommon(pttRaute)
{
    ReadBody(Reader);
    CreateTexture();
}

// The default fill made by the delegated constructor is replaced below by a copy of the source's;
// the assignment frees it.
TPatternTileRaute::TPatternTileRaute(const TPatternTileBasic* Source) : TPatternTileRaute()
{
    const auto* source = dynamic_cast<const TPatternTileRaute*>(Source);
    if (!source)
        return;
    CopyCommon(this, source);
    FRautenBreite = source->FRautenBreite;
    FRautenHoehe = source->FRautenHoehe;
    FRautenFuellung = CopyOf(source->FRautenFuellung);
    CreateTexture();
}

TPatternTileRaute::~TPatternTileRaute() = default;

// Width precedes height. Both pass the same bounds, so exchanging them would raise no error but
// turn a 100 by 200 rhomb into a 200 by 100 one.
void TPatternTileRaute::ReadBody(TReader* Reader)
{
    FRautenBreite = ReadTileSize(Reader);
    FRautenHoehe = ReadTileSize(Reader);
    FFugenBreite = ReadGroutWidth(Reader);
    FFugenFarbe = ReadColor(Reader);
    FDrehung = ReadSingle(Reader);
    FRautenFuellung = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileRaute::Write(TWriter* Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer->WriteFloat(FRautenBreite);
    Writer->WriteFloat(FRautenHoehe);
    Writer->WriteFloat(FFugenBreite);
    WriteColor(Writer, FFugenFarbe);
    Writer->WriteFloat(FDrehung);
    FRautenFuellung->Write(Writer);
}

// ---------------------------------------------------------------- hexagons

TPatternTileSechseck::TPatternTileSechseck()
    : TPatternTileCommon(pttSechseck), FFuellung(std::make_unique<TPatternFill>())
{
    // 5 stands for 0.5 mm, slightly wider than the grout of rectangles and rhombs.
    FFugenBreite = 5;
    CreateTexture();
}

TPatternTileSechseck::TPatternTileSechseck(TReader* Reader) : TPatternTileCommon(pttSechseck)
{
    ReadBody(Reader);
    CreateTexture();
}

// As with the other kinds, a source that is not a hexagon yields a default hexagon, not an error.
TPatternTileSechseck::TPatternTileSechseck(const TPatternTileBasic* Source) : TPatternTileSechseck()
{
    const auto* source = dynamic_cast<const TPatternTileSechseck*>(Source);
    if (!source)
        return;
    CopyCommon(this, source);
    FGroesse = source->FGroesse;
    FAufSpitze = source->FAufSpitze;
    FFuellung = CopyOf(source->FFuellung);
    CreateTexture();
}

TPatternTileSechseck::~TPatternTileSechseck() = default;

// The orientation flag stands between the size and the grout, whereas the rectangle's flag follows
// its grout; the orders are particular to each kind and cannot be shared.
void TPatternTileSechseck::ReadBody(TReader* Reader)
{
    FGroesse = ReadTileSize(Reader);
    FAufSpitze = Reader->ReadBoolean();
    FFugenBreite = ReadGroutWidth(Reader);
    FFugenFarbe = ReadColor(Reader);
    FDrehung = ReadSingle(Reader);
    FFuellung = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileSechseck::Write(TWriter* Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer->WriteFloat(FGroesse);
    Writer->WriteBoolean(FAufSpitze);
    Writer->WriteFloat(FFugenBreite);
    WriteColor(Writer, FFugenFarbe);
    Writer->WriteFloat(FDrehung);
    FFuellung->Write(Writer);
}

// ---------------------------------------------------------------- octagons

TPatternTileAchteck::TPatternTileAchteck()
    : TPatternTileCommon(pttAchteck), FFuellungA(std::make_unique<TPatternFill>()),
      FFuellungQ(std::make_unique<TPatternFill>())
{
    FFugenBreite = 5;
    CreateTexture();
}

// Both fills are null until ReadBody ends, so nothing that uses them may run before it.
TPatternTileAchteck::TPatternTileAchteck(TReader* Reader) : TPatternTileCommon(pttAchteck)
{
    ReadBody(Reader);
    CreateTexture();
}

TPatternTileAchteck::TPatternTileAchteck(const TPatternTileBasic* Source) : TPatternTileAchteck()
{
    const auto* source = dynamic_cast<const TPatternTileAchteck*>(Source);
    if (!source)
        return;
    CopyCommon(this, source);
    FGroesse = source->FGroesse;
    FGedreht = source->FGedreht;
    // Each fill is copied separately, so the two stay independent of each other as well as of the
    // source.
    FFuellungA = CopyOf(source->FFuellungA);
    FFuellungQ = CopyOf(source->FFuellungQ);
    CreateTexture();
}

TPatternTileAchteck::~TPatternTileAchteck() = default;

void TPatternTileAchteck::ReadBody(TReader* Reader)
{
    FGroesse = ReadTileSize(Reader);
    FGedreht = Reader->ReadBoolean();
    FFugenBreite = ReadGroutWidth(Reader);
    FFugenFarbe = ReadColor(Reader);
    FDrehung = ReadSingle(Reader);
    // The two fills have the same record form, so only their order tells them apart: A first, then
    // Q, as Write puts them. Exchanging the lines on one side only would swap the fills without
    // any read error.
    FFuellungA = std::make_unique<TPatternFill>(Reader);
    FFuellungQ = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileAchteck::Write(TWriter* Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer->WriteFloat(FGroesse);
    Writer->WriteBoolean(FGedreht);
    Writer->WriteFloat(FFugenBreite);
    WriteColor(Writer, FFugenFarbe);
    Writer->WriteFloat(FDrehung);
    FFuellungA->Write(Writer);
    FFuellungQ->Write(Writer);
}

// ---------------------------------------------------------------- elbows

TPatternTileEllenbogen::TPatternTileEllenbogen()
    : TPatternTileCommon(pttEllenbogen), FFuellungH(std::make_unique<TPatternFill>(0xFF808000)),
      FFuellungV(std::make_unique<TPatternFill>(0xFFCD853F))
{
    // 2 is a grout of 0.2 mm, the same as for parquet and narrower than for the other kinds.
    FFugenBreite = 2;
    CreateTexture();
}

TPatternTileEllenbogen::TPatternTileEllenbogen(TReader* Reader) : TPatternTileCommon(pttEllenbogen)
{
    ReadBody(Reader);
    CreateTexture();
}

TPatternTileEllenbogen::TPatternTileEllenbogen(const TPatternTileBasic* Source) : TPatternTileEllenbogen()
{
    const auto* source = dynamic_cast<const TPatternTileEllenbogen*>(Source);
    if (!source)
        return;
    CopyCommon(this, source);
    FLaenge = source->FLaenge;
    // Length and mirroring are the only plain settings this kind adds to the shared ones; the rest
    // of its state is the two fills.
    FGespiegelt = source->FGespiegelt;
    FFuellungH = CopyOf(source->FFuellungH);
    FFuellungV = CopyOf(source->FFuellungV);
    CreateTexture();
}

TPatternTileEllenbogen::~TPatternTileEllenbogen() = default;

// The length has to be read before the mirroring flag and the grout after it; H then precedes V
// among the fills, matching Write.
void TPatternTileEllenbogen::ReadBody(TReader* Reader)
{
    FLaenge = ReadTileSize(Reader);
    FGespiegelt = Reader->ReadBoolean();
    FFugenBreite = ReadGroutWidth(Reader);
    FFugenFarbe = ReadColor(Reader);
    FDrehung = ReadSingle(Reader);
    FFuellungH = std::make_unique<TPatternFill>(Reader);
    FFuellungV = std::make_unique<TPatternFill>(Reader);
}

void TPatternTileEllenbogen::Write(TWriter* Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer->WriteFloat(FLaenge);
    Writer->WriteBoolean(FGespiegelt);
    Writer->WriteFloat(FFugenBreite);
    WriteColor(Writer, FFugenFarbe);
    Writer->WriteFloat(FDrehung);
    FFuellungH->Write(Writer);
    FFuellungV->Write(Writer);
}

// ---------------------------------------------------------------- parquet

TPatternTileParkett::TPatternTileParkett()
    : TPatternTileCommon(pttParkett), FFuellungH1(std::make_unique<TPatternFill>(0xFF808000)),
      FFuellungH2(std::make_unique<TPatternFill>(0xFF808000)), FFuellungV1(std::make_unique<TPatternFill>(0xFFCD853F)),
      FFuellungV2(std::make_unique<TPatternFill>(0xFFCD853F))
{
    FFugenBreite = 2;
    // Goes through the setter so that FHorizontal is set along with FVersatz; tpvOhne makes it
    // true.
    SetVersatz(tpvOhne);
    CreateTexture();
}

TPatternTileParkett::TPatternTileParkett(TReader* Reader) : TPatternTileCommon(pttParkett)
{
    ReadBody(Reader);
    CreateTexture();
}

TPatternTileParkett::TPatternTileParkett(const TPatternTileBasic* Source) : TPatternTileParkett()
{
    const auto* source = dynamic_cast<const TPatternTileParkett*>(Source);
    if (!source)
        return;
    CopyCommon(this, source);
    FLaenge = source->FLaenge;
    FAnordnung = source->FAnordnung;
    // The offset and the flag derived from it are copied as a pair, so they agree in the copy as
    // they did in the source, without calling SetVersatz.
    FVersatz = source->FVersatz;
    FHorizontal = source->FHorizontal;
    FFuellungH1 = CopyOf(source->FFuellungH1);
    FFuellungH2 = CopyOf(source->FFuellungH2);
    FFuellungV1 = CopyOf(source->FFuellungV1);
    FFuellungV2 = CopyOf(source->FFuellungV2);
    CreateTexture();
}

TPatternTileParkett::~TPatternTileParkett() = default;

// FHorizontal depends on FVersatz alone: true for tpvOhne, tpvRechts and tpvLinks, false for every
// other value. Assigning FVersatz directly would leave the flag of the old offset behind.
void TPatternTileParkett::SetVersatz(TTileParkettVersatz Value)
{
    FVersatz = Value;
    FHorizontal = Value == tpvOhne || Value == tpvRechts || Value == tpvLinks;
}

void TPatternTileParkett::ReadBody(TReader* Reader)
{
    FLaenge = ReadTileSize(Reader);
    FFugenBreite = ReadGroutWidth(Reader);
    FFugenFarbe = ReadColor(Reader);
    FAnordnung = TTileParkettAnordnung(ReadEnum(Reader));
    // The horizontal flag is not in the record, so the offset is set through the setter, which
    // works the flag out again.
    SetVersatz(TTileParkettVersatz(ReadEnum(Reader)));
    FDrehung = ReadSingle(Reader);
    // Four fills of one record form follow each other, H1, H2, V1, V2, and nothing in this code
    // marks which is which but their position.
    FFuellungH1 = std::make_unique<TPatternFill>(Reader);
    FFuellungH2 = std::make_unique<TPatternFill>(Reader);
    FFuellungV1 = std::make_unique<TPatternFill>(Reader);
    FFuellungV2 = std::make_unique<TPatternFill>(Reader);
}

// FHorizontal is left out because loading derives it from the offset. Grout width and colour come
// before the arrangement and the offset here, while the rectangle writes its offset between them.
void TPatternTileParkett::Write(TWriter* Writer) const
{
    TPatternTileBasic::Write(Writer);
    Writer->WriteFloat(FLaenge);
    Writer->WriteFloat(FFugenBreite);
    WriteColor(Writer, FFugenFarbe);
    Writer->WriteInteger(int32_t(FAnordnung));
    Writer->WriteInteger(int32_t(FVersatz));
    Writer->WriteFloat(FDrehung);
    FFuellungH1->Write(Writer);
    FFuellungH2->Write(Writer);
    FFuellungV1->Write(Writer);
    FFuellungV2->Write(Writer);
}

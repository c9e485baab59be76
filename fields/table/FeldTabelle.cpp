// TFeldTabelle and TTabSpalte: settings, columns and contents, copying and the stored record. The
// painting is in FeldTabellePaint.cpp.
#include "fields/table/FeldTabelle.h"

#include "document/layout/LayoutBasis.h"
#include "drawing/gdiplus/Makers.h"
#include "fills/Fuellungen.h"
#include "foundation/containers/SortList.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/Exceptions.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// An enumeration stored as an Integer; a value outside it is a damaged record.
template <class TEnum>
TEnum ReadEnum(TReader* Reader, TEnum Last)
{
    // The number is compared while it is still an integer, before the cast, so Last must be the
    // highest enumerator and the values must run from 0 without gaps. With tsbAuto as Last, 0, 1
    // and 2 pass and 3 is refused.
    const int32_t value = Reader->ReadInteger();
    if (value < 0 || value > static_cast<int32_t>(Last))
        TReader::PropValueError();
    return static_cast<TEnum>(value);
}

// The smallest column record: title, two fonts, eight numbers, a fill and three more values.
constexpr int64_t MinSpaltenBytes = 32;

// Older records hold Windows colours in Integers.
uint32_t ReadFarbe(TReader* Reader, bool Alt)
{
    // The newer form needs 64 bits because an opaque ARGB value does not fit a signed Integer:
    // 0xFF808080 is 4286611584.
    return Alt ? ColorToARGB(static_cast<TColor>(Reader->ReadInteger())) : static_cast<uint32_t>(Reader->ReadInt64());
}

float ReadSingle(TReader* Reader) { return static_cast<float>(Reader->ReadFloat()); }

// A length or a share read into the range its input in the dialog offers, one that is no number as
// Fallback. A row of no height or of a negative one has no room for its text and no place below the row
// before it; a negative gap lays rows over each other, so that no row can be left out as unseen; a cell
// frame a kilometre wide strokes every cell of the table on every label. Files of any age stay readable.
float ImBereich(float Value, float Min, float Max, float Fallback)
{
    // NaN has to be caught first, as its comparisons are all false and std::clamp would hand it
    // through. For the range 0 to 100, -3 becomes 0, 250 becomes 100 and infinity becomes 100;
    // only NaN yields Fallback.
    return std::isnan(Value) ? Fallback : std::clamp(Value, Min, Max);
}

float ReadImBereich(TReader* Reader, float Min, float Max, float Fallback)
{
    return ImBereich(ReadSingle(Reader), Min, Max, Fallback);
}

// Older records hold gaps and column widths as Integers.
float ReadLaenge(TReader* Reader, bool Alt, float Min, float Max, float Fallback)
{
    // An old Integer goes through the same range as a newer float. Converted from an integer it
    // cannot be NaN, so Fallback matters only in the newer form.
    return Alt ? ImBereich(static_cast<float>(Reader->ReadInteger()), Min, Max, Fallback)
               : ReadImBereich(Reader, Min, Max, Fallback);
}

// Reads in the order in which WriteLinien writes: visibility, thickness, colour, style. The values
// carry no names, so both functions have to change together.
void ReadLinien(TReader* Reader, TTabLinienInfo* Linien, bool Alt)
{
    Linien->tliZeige = Reader->ReadBoolean();
    // Up to 2 mm, as the grid line page offers; thinner lines than it offers have always been kept.
    Linien->tliDicke = ReadImBereich(Reader, 0, 20, 1);
    Linien->tliFarbe = ReadFarbe(Reader, Alt);
    // The dash style goes through ReadEnum, so a number above DashStyleDashDotDot ends the reading
    // instead of reaching a pen.
    Linien->tliStil = ReadEnum(Reader, DashStyleDashDotDot);
}

// Knows only the current layout; the old one is handled on the reading side alone.
void WriteLinien(TWriter* Writer, const TTabLinienInfo* Linien)
{
    Writer->WriteBoolean(Linien->tliZeige);
    Writer->WriteFloat(Linien->tliDicke);
    // Widened from unsigned 32 bits to 64, which keeps a colour with a high alpha value positive
    // in the stream.
    Writer->WriteInteger(static_cast<int64_t>(Linien->tliFarbe));
    Writer->WriteInteger(static_cast<int32_t>(Linien->tliStil));
}

} // namespace

// ---------------------------------------------------------------- TTabSpalte

TTabSpalte::TTabSpalte(const TFontInfo* FeldFont)
    : FSpKFont(std::make_unique<TFontInfo>()), FInhFont(std::make_unique<TFontInfo>()),
      FFuellung(std::make_unique<TFillInfo>(bfDiagTL, 0xFFC0C0C0, 0xFF808080, true, frtReadFirst))
{
    if (FeldFont) {
        FSpKFont->Assign(FeldFont);
        FInhFont->Assign(FeldFont);
    }
}

// Defined here because the header only declares TFontInfo and TFillInfo, and std::unique_ptr needs
// the complete types to delete them.
TTabSpalte::~TTabSpalte() = default;

// A deep copy: afterwards the two columns share neither fonts nor fill. A new field of the column
// has to be added here as well as to _Read and _Write, or it gets lost when a table is copied.
void TTabSpalte::Assign(const TTabSpalte* Source)
{
    if (Source == this)
        return;
    // Going through the Put methods carries over a missing font too: if Source has none, this
    // column loses its own.
    PutSpKFont(Source->FSpKFont.get());
    PutInhFont(Source->FInhFont.get());
    FTitel = Source->FTitel;
    // FData lives in memory only. It is copied here, but _Read and _Write leave it out.
    FData = Source->FData;
    FSpKHAlignment = Source->FSpKHAlignment;
    FSpKVAlignment = Source->FSpKVAlignment;
    FInhHAlignment = Source->FInhHAlignment;
    FInhVAlignment = Source->FInhVAlignment;
    FWordBreak = Source->FWordBreak;
    FBreite = Source->FBreite;
    FBreiteFest = Source->FBreiteFest;
    FBreiteRelativ = Source->FBreiteRelativ;
    FBreiteMax = Source->FBreiteMax;
    // Copied into the existing fill object, so a pointer obtained from Fuellung() stays valid.
    FFuellung->Copy(Source->FFuellung.get());
    FFKomplett = Source->FFKomplett;
    FFAuchSpK = Source->FFAuchSpK;
    FSGInhColWidth = Source->FSGInhColWidth;
}

// AssignSpalten copies columns through this virtual method without knowing their kind. A subclass
// has to override it, since this version returns a plain TTabSpalte.
std::unique_ptr<TTabSpalte> TTabSpalte::Clone() const
{
    auto spalte = std::make_unique<TTabSpalte>();
    spalte->Assign(this);
    return spalte;
}

namespace {
// Null removes the font; otherwise the value is assigned into the existing object, which is
// created only when it is absent. A pointer from SpKFont() or InhFont() therefore survives a
// change of font, but not its removal.
void PutFont(std::unique_ptr<TFontInfo>& Font, const TFontInfo* Value)
{
    if (!Value) {
        Font.reset();
        return;
    }
    if (!Font)
        Font = std::make_unique<TFontInfo>();
    Font->Assign(Value);
}
} // namespace

void TTabSpalte::PutSpKFont(const TFontInfo* Value) { PutFont(FSpKFont, Value); }

void TTabSpalte::PutInhFont(const TFontInfo* Value) { PutFont(FInhFont, Value); }

// The record is positional: every value must be read in the order and form in which _Write puts
// it. Whatever the column held before is overwritten, apart from FData.
void TTabSpalte::_Read(TReader* Reader)
{
    // Sub-versions up to 25 differ here only in the three widths, stored as Integers, and in the
    // form of the fill.
    const bool alt = Reader->SubVersion() <= 25;
    FTitel = Reader->ReadString();
    // Created anew because the font may have been taken away by PutSpKFont(nullptr). After
    // reading, a column has both fonts again, and font pointers obtained earlier are no longer
    // valid.
    FSpKFont = std::make_unique<TFontInfo>();
    FSpKFont->Read(Reader);
    FSpKHAlignment = ReadEnum(Reader, taCenter);
    FSpKVAlignment = ReadEnum(Reader, tlBottom);
    FInhFont = std::make_unique<TFontInfo>();
    FInhFont->Read(Reader);
    FInhHAlignment = ReadEnum(Reader, taCenter);
    FInhVAlignment = ReadEnum(Reader, tlBottom);
    FWordBreak = Reader->ReadBoolean();
    FBreite = ReadEnum(Reader, tsbAuto);
    // Widths in tenths of a millimetre (the fixed one 1 to 100 mm, the most 1 to 200 mm), the share in per cent.
    FBreiteFest = ReadLaenge(Reader, alt, 10, 1000, 200);
    // Unlike the two widths around it, the share may go down to 0, because 0 has a meaning of its
    // own: an even share of what the other columns leave.
    FBreiteRelativ = ReadLaenge(Reader, alt, 0, 100, 50);
    FBreiteMax = ReadLaenge(Reader, alt, 10, 2000, 1000);
    if (alt)
        FFuellung->ReadOhneBild(Reader);
    else
        FFuellung->Read(Reader);
    FFKomplett = Reader->ReadBoolean();
    FFAuchSpK = Reader->ReadBoolean();
    FSGInhColWidth = Reader->ReadInteger();
}

// The counterpart of _Read, in the current layout only. A value added here changes the record for
// every reader, so _Read needs a sub-version to tell the layouts apart.
void TTabSpalte::_Write(TWriter* Writer) const
{
    // A column whose font was taken away stores a font that overrides nothing.
    const TFontInfo keine;
    Writer->WriteString(FTitel);
    (FSpKFont ? FSpKFont.get() : &keine)->Write(Writer);
    Writer->WriteInteger(static_cast<int32_t>(FSpKHAlignment));
    Writer->WriteInteger(static_cast<int32_t>(FSpKVAlignment));
    (FInhFont ? FInhFont.get() : &keine)->Write(Writer);
    Writer->WriteInteger(static_cast<int32_t>(FInhHAlignment));
    Writer->WriteInteger(static_cast<int32_t>(FInhVAlignment));
    Writer->WriteBoolean(FWordBreak);
    // Enumerations are stored by number, which makes the order of their enumerators part of the
    // file format: tsbAuto is 2, and a new entry placed before it would change the meaning of
    // existing files.
    Writer->WriteInteger(static_cast<int32_t>(FBreite));
    Writer->WriteFloat(FBreiteFest);
    Writer->WriteFloat(FBreiteRelativ);
    Writer->WriteFloat(FBreiteMax);
    FFuellung->Write(Writer);
    Writer->WriteBoolean(FFKomplett);
    Writer->WriteBoolean(FFAuchSpK);
    Writer->WriteInteger(FSGInhColWidth);
}

// ---------------------------------------------------------------- TFeldTabelle: life

TFeldTabelle::TFeldTabelle(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY, false)
{
    // Has to come before everything else in the body, because the lines below write through the
    // pointers it fills.
    InitParts();
    SetFeldType(ftTabelle);
    // The table's own font starts as a copy of the region's current one. It does not follow later
    // changes; that is what FUseParentFont is for, which is on by default.
    if (Bereich)
        FFontInfo->Assign(Bereich->CurrentFontInfo());
    FHorzAussen->tliZeige = FVertAussen->tliZeige = true;
    // In tenths of a millimetre, so the line is 0.01 mm thick.
    FHorzAussen->tliDicke = FVertAussen->tliDicke = 0.1f;
    FHorzAussen->tliFarbe = FVertAussen->tliFarbe = 0xFF808080;
    FHorzTrenn->tliZeige = FVertTrenn->tliZeige = true;
    FHorzTrenn->tliDicke = FVertTrenn->tliDicke = 0.1f;
    FHorzTrenn->tliFarbe = FVertTrenn->tliFarbe = 0xFFC0C0C0;
    // Only the separators are dashed. The outer lines keep the solid style that TTabLinienInfo
    // starts with.
    FHorzTrenn->tliStil = FVertTrenn->tliStil = DashStyleDash;
}

// A source that is no table contributes just its base part; the settings then keep their defaults
// and there are no columns. Columns come from Clone of the source's columns and not from
// NewSpalte, which is pure virtual and must not be called from this constructor.
TFeldTabelle::TFeldTabelle(const TFeldBasis* Source) : TFeldFlaeche(Source)
{
    // AssignTabelle copies into existing objects, so they have to be made first.
    InitParts();
    if (const auto* quelle = dynamic_cast<const TFeldTabelle*>(Source)) {
        AssignTabelle(quelle);
        AssignSpalten(quelle);
    }
}

TFeldTabelle::TFeldTabelle(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    InitParts();
    if (const auto* quelle = dynamic_cast<const TFeldTabelle*>(Source)) {
        AssignTabelle(quelle);
        AssignSpalten(quelle);
    }
}

// Defined here for the same reason as the column's destructor: the parts held by pointer are
// incomplete types in the header.
TFeldTabelle::~TFeldTabelle() = default;

// Called by each constructor. The methods here use the font, the line groups and the two fills
// without a null check and rely on this one having run.
void TFeldTabelle::InitParts()
{
    FFontInfo = std::make_unique<TFontInfo>();
    FHorzAussen = std::make_unique<TTabLinienInfo>();
    FHorzTrenn = std::make_unique<TTabLinienInfo>();
    FVertAussen = std::make_unique<TTabLinienInfo>();
    FVertTrenn = std::make_unique<TTabLinienInfo>();
    FZWrFuellung = std::make_unique<TFillInfo>(bfColor1, 0xFFF5F5F5, 0xFFFFFFFF, true, frtReadFirst);
    FSpKFuellung = std::make_unique<TFillInfo>(bfDiagTL, 0xFF808080, 0xFFC0C0C0, true, frtReadFirst);
}

// Copies the row count and the texts but not the columns, although FInhalte must hold one list per
// column. A caller therefore follows it with AssignSpalten or makes sure the column counts agree:
// copying a three-column table into one of two columns would otherwise leave three lists beside
// two columns. FSpKHoeheAkt is left out, being a result of painting and no setting.
void TFeldTabelle::AssignTabelle(const TFeldTabelle* Source)
{
    if (Source == this)
        return;
    FFontInfo->Assign(Source->FFontInfo.get());
    FUseParentFont = Source->FUseParentFont;
    FHorzAbstand = Source->FHorzAbstand;
    FVertAbstand = Source->FVertAbstand;
    *FHorzAussen = *Source->FHorzAussen;
    *FHorzTrenn = *Source->FHorzTrenn;
    *FVertAussen = *Source->FVertAussen;
    *FVertTrenn = *Source->FVertTrenn;
    FAuchSpKoepfe = Source->FAuchSpKoepfe;
    FZWrFuellung->Copy(Source->FZWrFuellung.get());
    FZwrSpKoepfe = Source->FZwrSpKoepfe;
    FSpKZeigen = Source->FSpKZeigen;
    FSpKFuellung->Copy(Source->FSpKFuellung.get());
    FSpKKomplett = Source->FSpKKomplett;
    FSpKHoeheAuto = Source->FSpKHoeheAuto;
    FSpKHoeheFix = Source->FSpKHoeheFix;
    FInhHoeheAuto = Source->FInhHoeheAuto;
    FInhHoeheMin = Source->FInhHoeheMin;
    FInhHoeheMax = Source->FInhHoeheMax;
    FInhHoeheFix = Source->FInhHoeheFix;
    FHorzTextAbst = Source->FHorzTextAbst;
    FVertTextAbst = Source->FVertTextAbst;
    FInhSchatten = Source->FInhSchatten;
    FInhStaerke = Source->FInhStaerke;
    FInhVersatz = Source->FInhVersatz;
    FInhEffekt = Source->FInhEffekt;
    FInhRahmenDicke = Source->FInhRahmenDicke;
    FInhRahmenFarbe = Source->FInhRahmenFarbe;
    FInhRahmenStil = Source->FInhRahmenStil;
    FInhRahmenSpK = Source->FInhRahmenSpK;
    FMinZeilen = Source->FMinZeilen;
    FDynBreite = Source->FDynBreite;
    FDynHoehe = Source->FDynHoehe;
    FHorzFeldAbst = Source->FHorzFeldAbst;
    FVertFeldAbst = Source->FVertFeldAbst;
    FHorzFeldAusr = Source->FHorzFeldAusr;
    FVertFeldAusr = Source->FVertFeldAusr;
    FFesterInhalt = Source->FFesterInhalt;
    FAnzZeilen = Source->FAnzZeilen;
    // QStringList shares its data until one side changes it, so the copy is cheap even for a large
    // table.
    FInhalte = Source->FInhalte;
}

// The old columns are destroyed, so pointers obtained from GetSpalte before the call are no longer
// valid.
void TFeldTabelle::AssignSpalten(const TFeldTabelle* Source)
{
    // Without this test, a table assigned to itself would clear the very columns it is about to
    // clone.
    if (Source == this)
        return;
    FSpalten.clear();
    for (const auto& spalte : Source->FSpalten)
        FSpalten.push_back(spalte->Clone());
}

// Settings with texts and columns are copied as a pair, which keeps FInhalte and FSpalten equally
// long. From a field of another kind only the base values are taken.
void TFeldTabelle::CopyValues(const TFeldBasis* Source)
{
    TFeldFlaeche::CopyValues(Source);
    if (const auto* quelle = dynamic_cast<const TFeldTabelle*>(Source)) {
        AssignTabelle(quelle);
        AssignSpalten(quelle);
    }
}

// A table is never smaller than 10 mm either way.
void TFeldTabelle::PutHeight(float Value) { TFeldFlaeche::PutHeight(std::max(Value, 100.0f)); }

void TFeldTabelle::PutWidth(float Value) { TFeldFlaeche::PutWidth(std::max(Value, 100.0f)); }

// Has to reach each fill the table owns: the base class's, the gaps', the header's and one per
// column. A further fill belongs both here and in UpdateUsedResources.
void TFeldTabelle::RemoveImagePathInfos()
{
    TFeldFlaeche::RemoveImagePathInfos();
    FZWrFuellung->RemoveImagePathInfos();
    FSpKFuellung->RemoveImagePathInfos();
    for (const auto& spalte : FSpalten)
        spalte->Fuellung()->RemoveImagePathInfos();
}

void TFeldTabelle::UpdateUsedResources()
{
    TFeldFlaeche::UpdateUsedResources();
    FZWrFuellung->UpdateUsedStruktur();
    FSpKFuellung->UpdateUsedStruktur();
    for (const auto& spalte : FSpalten)
        spalte->Fuellung()->UpdateUsedStruktur();
}

// ---------------------------------------------------------------- fonts

const TFontInfo* TFeldTabelle::ParentFont() const { return Bereich() ? Bereich()->CurrentFontInfo() : nullptr; }

// The font returned is only lent, by the region or by the table, and is not null, because the
// table's own font is the last resort.
const TFontInfo* TFeldTabelle::TextFontInfo() const
{
    // A table not yet placed in a region (being read) has only its own font.
    const TFontInfo* parent = FUseParentFont ? ParentFont() : nullptr;
    return parent ? parent : FFontInfo.get();
}

// Changes only the table's own font. While the parent font is in use and there is a region,
// TextFontInfo goes on returning the region's.
void TFeldTabelle::SetTextFontInfo(const TFontInfo* Value) { FFontInfo->Assign(Value); }

// ---------------------------------------------------------------- columns and contents

void TFeldTabelle::CheckSpalte(int32_t Index) const
{
    if (Index < 0 || Index >= SpAnzahl())
        RaiseIndexOutOfBounds(Index);
}

// The table keeps ownership. The pointer survives MoveSpalte, which moves only the owning
// pointers, but not DeleteSpalte, AssignSpalten, _Read or a SetSpalte on its index.
TTabSpalte* TFeldTabelle::GetSpalte(int32_t Index) const
{
    CheckSpalte(Index);
    return FSpalten[static_cast<size_t>(Index)].get();
}

void TFeldTabelle::SetSpalte(int32_t Index, std::unique_ptr<TTabSpalte> Spalte)
{
    CheckSpalte(Index);
    // A null column is ignored, since the other methods use the entries of FSpalten without
    // testing them. Replacing one destroys the column that was there.
    if (Spalte)
        FSpalten[static_cast<size_t>(Index)] = std::move(Spalte);
}

namespace {

// Whether a table of Zeilen rows, Spalten columns and Zeichen characters is within the bounds.
bool ImRahmen(int64_t Zeilen, int64_t Spalten, int64_t Zeichen)
{
    // The single limits are not enough: 2,000 rows of 1,000 columns respect both, yet make
    // 2,000,000 cells and are refused. The 64-bit parameters let callers pass a count or sum that
    // is already too large without overflow.
    return TabelleImRahmen(Zeilen, Spalten) && Zeichen <= MaxTabZeichen;
}

// Refuses a change to a table of Zeilen rows, Spalten columns and Zeichen characters past the bounds.
void PruefeRahmen(int64_t Zeilen, int64_t Spalten, int64_t Zeichen)
{
    // Callers ask with the size the table would have, before they touch a list, so a refused
    // change leaves the table as it was.
    if (!ImRahmen(Zeilen, Spalten, Zeichen))
        throw EInvalidOperation(TabellenRahmenText());
}

} // namespace

QString TabellenRahmenText()
{
    // The sentence is German, so its numbers are grouped the German way whatever the system's
    // locale: 100.000 rows. They come from the constants and follow a change of the bounds.
    const QLocale deutsch(QLocale::German);
    return QStringLiteral("Eine Tabelle fasst höchstens %1 Zeilen, %2 Spalten, %3 Zellen und %4 Zeichen.")
        .arg(deutsch.toString(MaxTabZeilen), deutsch.toString(MaxTabSpalten),
             deutsch.toString(qlonglong(MaxTabZellen)), deutsch.toString(qlonglong(MaxTabZeichen)));
}

// Counts UTF-16 units, as QString does, so a character outside the basic plane counts as two. It
// walks through every cell, which is costly for a large table.
int64_t TFeldTabelle::Zeichen() const
{
    int64_t zeichen = 0;
    for (const QStringList& liste : FInhalte)
        for (const QString& text : liste)
            zeichen += text.size();
    return zeichen;
}

void TFeldTabelle::AddSpalte()
{
    // The new cells are empty and add no characters, hence the 0. At 100,000 rows the tenth column
    // still fits, while the eleventh would make 1,100,000 cells and is refused.
    PruefeRahmen(FAnzZeilen, int64_t{SpAnzahl()} + 1, 0);
    // FInhalte and FSpalten run in parallel: list i holds the texts of column i, one per row.
    // Every method that adds, removes or moves a column has to treat both alike.
    FInhalte.emplace_back(QStringList(FAnzZeilen, QString()));
    // The subclass decides the kind of column. Its fonts start from the table's own font, even
    // while the parent font is in use.
    FSpalten.push_back(NewSpalte(FFontInfo.get()));
}

void TFeldTabelle::InsertSpalte(int32_t Index)
{
    // Checked by hand because Index may equal the column count here, which appends the column;
    // CheckSpalte would refuse that.
    if (Index < 0 || Index > SpAnzahl())
        RaiseIndexOutOfBounds(Index);
    PruefeRahmen(FAnzZeilen, int64_t{SpAnzahl()} + 1, 0);
    FInhalte.insert(FInhalte.begin() + Index, QStringList(FAnzZeilen, QString()));
    FSpalten.insert(FSpalten.begin() + Index, NewSpalte(FFontInfo.get()));
}

// The row count stays even when the last column goes, so a column added later starts with that
// many empty texts.
void TFeldTabelle::DeleteSpalte(int32_t Index)
{
    CheckSpalte(Index);
    FSpalten.erase(FSpalten.begin() + Index);
    FInhalte.erase(FInhalte.begin() + Index);
}

namespace {
template <class TList>
void MoveItem(TList& List, int32_t From, int32_t To)
{
    // To is the position the item has at the end, because it is taken out before it is put back.
    // Moving 0 to 2 in A B C D gives first B C D, then B C A D. If To is the last index, the
    // insertion happens at the end of the shortened list.
    auto item = std::move(List[static_cast<size_t>(From)]);
    List.erase(List.begin() + From);
    List.insert(List.begin() + To, std::move(item));
}
} // namespace

void TFeldTabelle::MoveSpalte(int32_t FromIndex, int32_t ToIndex)
{
    CheckSpalte(FromIndex);
    CheckSpalte(ToIndex);
    if (FromIndex == ToIndex)
        return;
    MoveItem(FSpalten, FromIndex, ToIndex);
    MoveItem(FInhalte, FromIndex, ToIndex);
}

// Returns a reference into the table, to be used before the columns or texts change.
const QStringList& TFeldTabelle::Inhalte(int32_t Spalte) const
{
    CheckSpalte(Spalte);
    return FInhalte[static_cast<size_t>(Spalte)];
}

QString TFeldTabelle::Inhalt(int32_t Spalte, int32_t Zeile) const
{
    const QStringList& liste = Inhalte(Spalte);
    if (Zeile < 0 || Zeile >= liste.size())
        RaiseIndexOutOfBounds(Zeile);
    return liste[Zeile];
}

void TFeldTabelle::SetInhalt(int32_t Spalte, int32_t Zeile, const QString& Text)
{
    CheckSpalte(Spalte);
    QStringList& liste = FInhalte[static_cast<size_t>(Spalte)];
    if (Zeile < 0 || Zeile >= liste.size())
        RaiseIndexOutOfBounds(Zeile);
    // Only a longer text can pass the bound, so a shorter or equal one saves counting all cells.
    // With 15,999,990 characters in the table, replacing a text of 5 by one of 20 would make
    // 16,000,005 and is refused.
    if (Text.size() > liste[Zeile].size())
        PruefeRahmen(FAnzZeilen, SpAnzahl(), Zeichen() - liste[Zeile].size() + Text.size());
    liste[Zeile] = Text;
}

void TFeldTabelle::SetInhalte(int32_t AnzZeilen, const std::vector<QStringList>& Spalten)
{
    // A negative row count is taken as 0, which empties every column.
    const int32_t zeilen = std::max(AnzZeilen, 0);
    int64_t zeichen = 0;
    // Counts only what will be kept: lists beyond the table's columns and texts beyond the row
    // count are dropped below and must not cause a refusal. With 3 rows, a list of 5 texts counts
    // with its first 3.
    for (size_t c = 0; c < FInhalte.size() && c < Spalten.size(); ++c)
        for (qsizetype r = 0; r < zeilen && r < Spalten[c].size(); ++r)
            zeichen += Spalten[c][r].size();
    PruefeRahmen(zeilen, SpAnzahl(), zeichen);
    FAnzZeilen = zeilen;
    // Runs over the table's columns and not over the lists given, so the number of columns does
    // not change.
    for (size_t c = 0; c < FInhalte.size(); ++c) {
        QStringList liste = c < Spalten.size() ? Spalten[c] : QStringList();
        liste.resize(FAnzZeilen);
        FInhalte[c] = std::move(liste);
    }
}

// ---------------------------------------------------------------- record

void TFeldTabelle::_Write(TWriter* Writer)
{
    // What the reader refuses is never written: the file would not open again.
    if (!ImRahmen(FAnzZeilen, SpAnzahl(), Zeichen()))
        throw EWriteError(TabellenRahmenText());
    // The check above comes before the first write, so a refusal leaves no partial record behind.
    // _Read starts with the base class's part, after this head.
    WriteFeldKopf(Writer);
    TFeldFlaeche::_Write(Writer);
    FFontInfo->Write(Writer);
    Writer->WriteBoolean(FUseParentFont);
    Writer->WriteFloat(FHorzAbstand);
    Writer->WriteFloat(FVertAbstand);
    // The order of the four groups is part of the format and is repeated in ReadTabelle.
    for (const TTabLinienInfo* linien : {FHorzAussen.get(), FHorzTrenn.get(), FVertAussen.get(), FVertTrenn.get()})
        WriteLinien(Writer, linien);
    Writer->WriteBoolean(FAuchSpKoepfe);
    FZWrFuellung->Write(Writer);
    Writer->WriteBoolean(FZwrSpKoepfe);
    Writer->WriteBoolean(FSpKZeigen);
    FSpKFuellung->Write(Writer);
    Writer->WriteBoolean(FSpKKomplett);
    Writer->WriteBoolean(FSpKHoeheAuto);
    Writer->WriteFloat(FSpKHoeheFix);
    Writer->WriteBoolean(FInhHoeheAuto);
    Writer->WriteFloat(FInhHoeheMin);
    Writer->WriteFloat(FInhHoeheMax);
    Writer->WriteFloat(FInhHoeheFix);
    Writer->WriteFloat(FHorzTextAbst);
    Writer->WriteFloat(FVertTextAbst);
    Writer->WriteBoolean(FInhSchatten);
    Writer->WriteFloat(FInhStaerke);
    Writer->WriteFloat(FInhVersatz);
    Writer->WriteInteger(static_cast<int32_t>(FInhEffekt));
    Writer->WriteFloat(FInhRahmenDicke);
    Writer->WriteInteger(static_cast<int64_t>(FInhRahmenFarbe));
    Writer->WriteInteger(static_cast<int32_t>(FInhRahmenStil));
    Writer->WriteBoolean(FInhRahmenSpK);
    Writer->WriteInteger(FMinZeilen);
    Writer->WriteBoolean(FDynBreite);
    Writer->WriteBoolean(FDynHoehe);
    Writer->WriteFloat(FHorzFeldAbst);
    Writer->WriteFloat(FVertFeldAbst);
    Writer->WriteInteger(static_cast<int32_t>(FHorzFeldAusr));
    Writer->WriteInteger(static_cast<int32_t>(FVertFeldAusr));
    // The count comes before the columns because the reader checks it and creates that many before
    // reading them.
    Writer->WriteInteger(SpAnzahl());
    for (const auto& spalte : FSpalten)
        spalte->_Write(Writer);
    Writer->WriteBoolean(FFesterInhalt);
    Writer->WriteInteger(FAnzZeilen);
    // Column by column, exactly FAnzZeilen texts each: the reader expects rows times columns
    // texts, so a short list is filled up with empty ones. The texts are written whatever
    // FFesterInhalt says.
    for (const QStringList& liste : FInhalte)
        for (int32_t r = 0; r < FAnzZeilen; ++r)
            Writer->WriteString(r < liste.size() ? liste[r] : QString());
}

void TFeldTabelle::ReadTabelle(TReader* Reader, bool Alt)
{
    // Up to sub-version 25: the old font form, integer gaps, Windows colours, fills without picture.
    if (Alt)
        FFontInfo->ReadAsFont(Reader);
    else
        FFontInfo->Read(Reader);
    FUseParentFont = Reader->ReadBoolean();
    // The gaps between cells, 0 to 10 mm.
    FHorzAbstand = ReadLaenge(Reader, Alt, 0, 100, 10);
    FVertAbstand = ReadLaenge(Reader, Alt, 0, 100, 10);
    for (TTabLinienInfo* linien : {FHorzAussen.get(), FHorzTrenn.get(), FVertAussen.get(), FVertTrenn.get()})
        ReadLinien(Reader, linien, Alt);
    const auto fuellung = [&](TFillInfo* Fill) {
        if (Alt)
            Fill->ReadOhneBild(Reader);
        else
            Fill->Read(Reader);
    };
    FAuchSpKoepfe = Reader->ReadBoolean();
    fuellung(FZWrFuellung.get());
    FZwrSpKoepfe = Reader->ReadBoolean();
    FSpKZeigen = Reader->ReadBoolean();
    fuellung(FSpKFuellung.get());
}

// Reads in the order of _Write and overwrites the table as it goes. When a damaged value ends the
// reading, the values before it have already been replaced, so the table is then not to be used.
void TFeldTabelle::_Read(TReader* Reader)
{
    TFeldFlaeche::_Read(Reader);
    const bool alt = Reader->SubVersion() <= 25;
    ReadTabelle(Reader, alt);
    // From here on both layouts agree but for the frame colour.
    FSpKKomplett = Reader->ReadBoolean();
    FSpKHoeheAuto = Reader->ReadBoolean();
    // Heights in tenths of a millimetre: the header 0 to 10 mm, the rows' least 0 to 50 mm, their most
    // and the fixed height 1 to 100 mm.
    FSpKHoeheFix = ReadImBereich(Reader, 0, 100, 50);
    FInhHoeheAuto = Reader->ReadBoolean();
    FInhHoeheMin = ReadImBereich(Reader, 0, 500, 30);
    FInhHoeheMax = ReadImBereich(Reader, 10, 1000, 200);
    FInhHoeheFix = ReadImBereich(Reader, 10, 1000, 30);
    // The text's distance from the cell's edge 0 to 10 mm; the cell shadow's strength 0 to 1 and its
    // offset 0 to 10 mm; the cell frame 0 to 5 mm.
    FHorzTextAbst = ReadImBereich(Reader, 0, 100, 1);
    FVertTextAbst = ReadImBereich(Reader, 0, 100, 1);
    FInhSchatten = Reader->ReadBoolean();
    FInhStaerke = ReadImBereich(Reader, 0, 1, 0.5f);
    FInhVersatz = ReadImBereich(Reader, 0, 100, 30);
    FInhEffekt = ReadEnum(Reader, ieVertieft);
    FInhRahmenDicke = ReadImBereich(Reader, 0, 50, 10);
    FInhRahmenFarbe = ReadFarbe(Reader, alt);
    FInhRahmenStil = ReadEnum(Reader, DashStyleDashDotDot);
    FInhRahmenSpK = Reader->ReadBoolean();
    FMinZeilen = Reader->ReadInteger();
    FDynBreite = Reader->ReadBoolean();
    FDynHoehe = Reader->ReadBoolean();
    // The least distance from the field's edge, 0 to 50 mm.
    FHorzFeldAbst = ReadImBereich(Reader, 0, 500, 5);
    FVertFeldAbst = ReadImBereich(Reader, 0, 500, 5);
    FHorzFeldAusr = ReadEnum(Reader, halRight);
    FVertFeldAusr = ReadEnum(Reader, valBottom);

    // Counts are checked before anything is made of them: a damaged count must not allocate.
    const int32_t n = Reader->ReadInteger();
    // The column count is also held against the bytes left: 200 columns need at least 6,400 bytes,
    // so with 5,000 left the count is refused before a column exists.
    if (n < 0 || n > MaxTabSpalten || n * MinSpaltenBytes > Reader->BytesLeft())
        TReader::ReadError();
    FSpalten.clear();
    FInhalte.clear();
    // Must be reset before AddSpalte, which creates one text per row and checks the bounds: with
    // 100,000 rows left over from earlier contents, the eleventh column would be refused.
    FAnzZeilen = 0;
    // AddSpalte creates columns of the subclass's kind with matching lists of texts, whose virtual
    // _Read then fills in the stored values.
    for (int32_t i = 0; i < n; ++i)
        AddSpalte();
    for (const auto& spalte : FSpalten)
        spalte->_Read(Reader);

    FFesterInhalt = Reader->ReadBoolean();
    // Kept in a local variable until it has been checked, so FAnzZeilen does not take on a damaged
    // count.
    const int32_t zeilen = Reader->ReadInteger();
    // Every text takes at least its tag byte.
    if (!TabelleImRahmen(zeilen, n) || int64_t{zeilen} * n > Reader->BytesLeft())
        TReader::ReadError();
    // A table without columns may still have rows, as after DeleteSpalte; no texts follow then.
    FAnzZeilen = zeilen;
    // Runs on over all columns, since the bound applies to the whole table. Testing after each
    // text stops the reading at the first one that goes past it.
    int64_t zeichen = 0;
    for (QStringList& liste : FInhalte) {
        liste.clear();
        liste.reserve(zeilen);
        for (int32_t r = 0; r < zeilen; ++r) {
            liste.append(Reader->ReadString());
            zeichen += liste.back().size();
            if (zeichen > MaxTabZeichen)
                TReader::ReadError();
        }
    }
}

/*
 * Holds the values, fonts and pictogram selection of the hazard label field and moves them between
 * fields and the layout stream. The constructors first create the font objects; cloning and
 * copying then go through AssignValues, which fills these objects instead of replacing them.
 * Writing and reading walk the same sequence of values, so a change to one needs the same change
 * in the other. Reading gathers the label's values in locals and assigns them at the end. The
 * selection is kept sorted by ID, which both selecting and reading ensure.
 */
#include "fields/hazard/FeldCLP_GHS.h"

#include "document/fields/Felder.h"
#include "document/fields/FieldKinds.h"
#include "fields/hazard/GHSSymbole.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cmath>

namespace {

struct TFontDefault {
    float Size;
    bool Bold;
};
// Indexed by TCLP_GHSFont, so the rows must stay in the order of that enum: cfSW has the value 3
// and takes the fourth row, 11 and bold.
constexpr TFontDefault FontDefaults[CLP_GHSFontCount] = {
    {10, true}, {13, true}, {9, true}, {11, true}, {10, false}, {8, true}, {8, false}, {8, false}, {8, false},
};

// The fonts of the record, in its order. The signal-word font follows them only when it is not the
// default: a label with the default signal-word font keeps the record older readers know, and a chosen
// one is not lost on saving.
constexpr TCLP_GHSFont StoredFonts[] = {cfTx, cfPN, cfUT, cfMe, cfFi, cfZu, cfHS, cfPS};

// Arial 11 pt bold, black.
std::unique_ptr<TFontInfo> DefaultFont(TCLP_GHSFont Which)
{
    auto font = std::make_unique<TFontInfo>(QStringLiteral("Arial"), FontDefaults[Which].Size, 0xFF000000);
    if (FontDefaults[Which].Bold)
        font->SetStyle(TFontStyles(fsBold));
    return font;
}

// Gives the bytes a font would occupy in the layout, so two fonts can be compared by exactly what
// would be stored.
QByteArray FontRecord(const TFontInfo* Font)
{
    TMemoryStream stream;
    {
        // The writer buffers its output; the inner block ends its life before the bytes are taken
        // from the stream.
        TWriter writer(&stream, 256);
        Font->Write(&writer);
    }
    return stream.ToBytes();
}

// A font record starts with its name; what follows a record without one is the next field's marker
// or the end of the list, both Booleans.
bool FontRecordFollows(TReader* Reader)
{
    // At the end of the stream there is no value to peek at, so this test comes before NextValue.
    if (Reader->BytesLeft() <= 0)
        return false;
    switch (Reader->NextValue()) {
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String: return true;
    default: return false;
    }
}

// Reads an enum or index and accepts 0 to Count - 1. With Count 5 a stored 4 passes, while 5 or -1
// ends in ReadError before the cast.
template <class E>
E ReadOrdinal(TReader* Reader, int32_t Count)
{
    const int32_t v = Reader->ReadInteger();
    if (v < 0 || v >= Count)
        TReader::ReadError();
    return E(v);
}

// Stored lengths and shares beyond this are no label's: the read refuses them.
constexpr double MaxStoredLength = 1.0e7;

float ReadLength(TReader* Reader) { return float(Reader->ReadFloatWithin(MaxStoredLength)); }

// Colours are written as 64-bit integers because opaque ones exceed the signed 32-bit range:
// 0xFF000000 is 4278190080. The mask keeps the low 32 bits, so a stored -16777216 gives the same
// 0xFF000000.
uint32_t ReadColor(TReader* Reader) { return uint32_t(uint64_t(Reader->ReadInt64()) & 0xFFFFFFFFu); }

} // namespace

TFeldCLP_GHS::TFeldCLP_GHS(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)
    : TFeldBasis(Bereich, Preview, PosX, PosY)
{
    CreateObjects();
}

TFeldCLP_GHS::TFeldCLP_GHS(const TFeldBasis* Source) : TFeldBasis(Source)
{
    CreateObjects();
    // A source of another field kind leaves the label values and fonts at their defaults.
    if (const auto* s = dynamic_cast<const TFeldCLP_GHS*>(Source))
        AssignValues(s);
}

TFeldCLP_GHS::TFeldCLP_GHS(const TFeldBasis* Source, float OffsetX, float OffsetY)
    : TFeldBasis(Source, OffsetX, OffsetY)
{
    CreateObjects();
    if (const auto* s = dynamic_cast<const TFeldCLP_GHS*>(Source))
        AssignValues(s);
}

TFeldCLP_GHS::~TFeldCLP_GHS() = default;

// Must run before AssignValues, PutFont or _Read, which dereference the font objects without a
// test.
void TFeldCLP_GHS::CreateObjects()
{
    SetFeldType(ftCLP_GHS);
    SetCanRotate(true);
    SetAbstand(10);
    for (int32_t i = 0; i < CLP_GHSFontCount; ++i)
        FFonts[size_t(i)] = DefaultFont(TCLP_GHSFont(i));
}

void TFeldCLP_GHS::PutFont(TCLP_GHSFont Which, const TFontInfo* Value)
{
    // Null is ignored, and so is the field's own font object, which would otherwise be assigned to
    // itself.
    if (Value && Value != FFonts[Which].get())
        FFonts[Which]->Assign(Value);
}

void TFeldCLP_GHS::AssignValues(const TFeldCLP_GHS* Source)
{
    if (Source == this)
        return;
    Werte = Source->Werte;
    // Copies the pointers only; both fields then refer to the same catalogue entries.
    FSymbole = Source->FSymbole;
    for (int32_t i = 0; i < CLP_GHSFontCount; ++i)
        FFonts[size_t(i)]->Assign(Source->FFonts[size_t(i)].get());
}

void TFeldCLP_GHS::CopyValues(const TFeldBasis* Source)
{
    TFeldBasis::CopyValues(Source);
    if (const auto* s = dynamic_cast<const TFeldCLP_GHS*>(Source))
        AssignValues(s);
}

QString TFeldCLP_GHS::CalcFeldName() const { return QStringLiteral("GHS-CLP-Feld"); }

// ---------------------------------------------------------------- pictograms

void TFeldCLP_GHS::SelectSymbol(const TGHSSymbol* Symbol)
{
    if (!Symbol || IsSymbolSelected(Symbol->ID()))
        return;
    // Finds the first entry with an ID not below the new one: with 2 and 7 selected, 5 goes in
    // before 7. This relies on the list being sorted already.
    const auto at = std::lower_bound(FSymbole.begin(), FSymbole.end(), Symbol->ID(),
                                     [](const TGHSSymbol* S, int32_t ID) { return S->ID() < ID; });
    FSymbole.insert(at, Symbol);
}

// Compares pointers, not IDs; a pictogram that is not in the list changes nothing.
void TFeldCLP_GHS::DeselectSymbol(const TGHSSymbol* Symbol) { std::erase(FSymbole, Symbol); }

bool TFeldCLP_GHS::IsSymbolSelected(int32_t ID) const
{
    return std::any_of(FSymbole.begin(), FSymbole.end(), [ID](const TGHSSymbol* S) { return S->ID() == ID; });
}

std::vector<const TGHSSymbol*> TFeldCLP_GHS::DrawSymbs() const
{
    std::vector<const TGHSSymbol*> out;
    // Pictograms of the other kind stay selected but are skipped, so switching Transport back
    // brings them up again. The result keeps the ascending order.
    for (const TGHSSymbol* s : FSymbole)
        if (s->IsTransport() == Werte.Transport)
            out.push_back(s);
    return out;
}

// ---------------------------------------------------------------- record

void TFeldCLP_GHS::_Write(TWriter* Writer)
{
    // A field that cannot be edited leaves nothing in the stream, not even its head.
    if (!CanEdit())
        return;
    WriteFeldKopf(Writer);
    TFeldBasis::_Write(Writer);
    const TCLP_GHSWerte& w = Werte;
    Writer->WriteInteger(int32_t(w.Typ));
    Writer->WriteInteger(int32_t(w.Signalwort));
    Writer->WriteInteger(w.SWortAlign);
    Writer->WriteBoolean(w.Transport);
    // The count goes ahead of the IDs, since _Read needs it to know where the list ends.
    Writer->WriteInteger(int32_t(FSymbole.size()));
    for (const TGHSSymbol* s : FSymbole)
        Writer->WriteInteger(s->ID());
    Writer->WriteInteger(int32_t(w.Anordnung));
    Writer->WriteFloat(w.SymbAreaSize);
    Writer->WriteInteger(int32_t(w.SymbGroesse));
    Writer->WriteFloat(w.SymbFest);
    Writer->WriteFloat(w.SymbRelativ);
    Writer->WriteFloat(w.SymbMin);
    Writer->WriteFloat(w.SymbMax);
    Writer->WriteFloat(w.SymbAbstand);
    for (const QString* s : {&w.Text, &w.Produktname, &w.Untertitel, &w.Menge, &w.Firma, &w.Zusatz, &w.HSaetze,
                             &w.PSaetze})
        Writer->WriteString(*s);
    Writer->WriteBoolean(w.HUeberschr);
    Writer->WriteBoolean(w.PUeberschr);
    Writer->WriteBoolean(w.Trennlinie);
    Writer->WriteBoolean(w.Rahmen);
    Writer->WriteInteger(int64_t(w.RaFarbe));
    Writer->WriteFloat(w.RaDicke);
    Writer->WriteBoolean(w.RaRundung);
    Writer->WriteBoolean(w.ILinien);
    Writer->WriteInteger(int64_t(w.ILFarbe));
    Writer->WriteFloat(w.ILDicke);
    Writer->WriteInteger(int64_t(w.Fuellung));
    for (TCLP_GHSFont f : StoredFonts)
        FFonts[f]->Write(Writer);
    // The comparison is on stored bytes. The optional font must stay last, as _Read recognises it
    // only by the kind of the value that follows cfPS.
    if (FontRecord(FFonts[cfSW].get()) != FontRecord(DefaultFont(cfSW).get()))
        FFonts[cfSW]->Write(Writer);
}

void TFeldCLP_GHS::_Read(TReader* Reader)
{
    TFeldBasis::_Read(Reader);
    TCLP_GHSWerte w;
    w.Typ = ReadOrdinal<TCLP_GHSTyp>(Reader, 5);
    w.Signalwort = ReadOrdinal<TCLP_GHSSignal>(Reader, 3);
    w.SWortAlign = ReadOrdinal<int32_t>(Reader, 3);
    w.Transport = Reader->ReadBoolean();
    const int32_t n = Reader->ReadInteger();
    if (n < 0)
        TReader::ReadError();
    // Each ID takes at least two bytes: a count the stream cannot hold fails at its end, and the list
    // grows only by the IDs the catalogue knows (at most 31), whatever the count says.
    std::vector<const TGHSSymbol*> symbole;
    for (int32_t i = 0; i < n; ++i) {
        const TGHSSymbol* s = GlobalGHSSymbole().FindSymbol(Reader->ReadInteger());
        // IDs unknown to the catalogue and repeated ones are consumed but dropped, so the stream
        // position stays right. Stored 5, 5, 2 gives 5, 2 here and 2, 5 after the sort.
        if (s && std::find(symbole.begin(), symbole.end(), s) == symbole.end())
            symbole.push_back(s);
    }
    std::sort(symbole.begin(), symbole.end(), [](const TGHSSymbol* A, const TGHSSymbol* B) { return A->ID() < B->ID(); });
    w.Anordnung = ReadOrdinal<TCLP_GHSSymbole>(Reader, 3);
    w.SymbAreaSize = float(Reader->ReadFloatWithin(1.0e3));
    w.SymbGroesse = ReadOrdinal<TCLP_GHSSymbolGroesse>(Reader, 3);
    w.SymbFest = ReadLength(Reader);
    w.SymbRelativ = float(Reader->ReadFloatWithin(1.0e3));
    w.SymbMin = ReadLength(Reader);
    w.SymbMax = ReadLength(Reader);
    w.SymbAbstand = ReadLength(Reader);
    for (QString* s : {&w.Text, &w.Produktname, &w.Untertitel, &w.Menge, &w.Firma, &w.Zusatz, &w.HSaetze, &w.PSaetze})
        *s = Reader->ReadString();
    w.HUeberschr = Reader->ReadBoolean();
    w.PUeberschr = Reader->ReadBoolean();
    w.Trennlinie = Reader->ReadBoolean();
    w.Rahmen = Reader->ReadBoolean();
    w.RaFarbe = ReadColor(Reader);
    w.RaDicke = ReadLength(Reader);
    w.RaRundung = Reader->ReadBoolean();
    w.ILinien = Reader->ReadBoolean();
    w.ILFarbe = ReadColor(Reader);
    w.ILDicke = ReadLength(Reader);
    w.Fuellung = ReadColor(Reader);
    std::array<std::unique_ptr<TFontInfo>, CLP_GHSFontCount> fonts;
    for (TCLP_GHSFont f : StoredFonts) {
        fonts[f] = std::make_unique<TFontInfo>();
        fonts[f]->Read(Reader);
    }
    // The default is set first, so a record without a signal-word font resets the field to it
    // instead of keeping the font it had before.
    fonts[cfSW] = DefaultFont(cfSW);
    if (FontRecordFollows(Reader))
        fonts[cfSW]->Read(Reader);
    // Nothing changes before the whole record has been read.
    Werte = std::move(w);
    FSymbole = std::move(symbole);
    // Assigning into the existing objects keeps pointers handed out by Font() valid.
    for (int32_t i = 0; i < CLP_GHSFontCount; ++i)
        FFonts[size_t(i)]->Assign(fonts[size_t(i)].get());
}

// ---------------------------------------------------------------- registration

void RegisterFeldCLP_GHS()
{
    DescribeFieldKind(ftCLP_GHS).ToolAction = QStringLiteral("AcFelderCLPGHS");
    // The three functions make a new field at a position, a clone of a source and a copy moved by
    // offsets.
    RegisterFeldKlasse(ftCLP_GHS,
                       {[](TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) {
                            return new TFeldCLP_GHS(Bereich, Preview, X, Y);
                        },
                        [](const TFeldBasis* S) { return new TFeldCLP_GHS(S); },
                        [](const TFeldBasis* S, float X, float Y) { return new TFeldCLP_GHS(S, X, Y); },
                        {}});
}

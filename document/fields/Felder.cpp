/*
 * Keeps the fields of a document in a pool sorted by ID and handles their creation, search,
 * deletion and streaming. A type code leads to a registered class whose functions create, clone or
 * copy the field; Add and AddRead settle the ID before the pool sorts the field in by it. Reading
 * empties the list, builds the fields one after another and, except for old streams, resolves the
 * groups only when all fields are there. Layers, tree nodes and the inspector are reached through
 * hooks, which may be unset.
 */
#include "document/fields/Felder.h"

#include "document/fields/FeldGruppe.h"
#include "document/fields/FieldKinds.h"
#include "foundation/containers/ObjPool.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ProgressLine.h"

#include <array>
#include <limits>

// The hooks are filled from outside. Each use in this unit tests them first, because calling an
// empty std::function throws.
std::function<TLayer*()> AktLayerHook;
std::function<void(TLayer*, TFeldBasis*)> AddFeldToLayerHook;
std::function<TFelder*()> GlobalFelderHook;
std::function<TTreeNode*(TFeldType, const TTypeNodeInfo&)> GetTypeNodeHook;
// ClearList sets this while it empties a list, so that code run by the deletion of a field can
// tell this from the deletion of a single one.
bool FelderClearing = false;
std::function<void(TFelder*)> FelderGehenHook;

namespace {

// Compares instead of subtracting, since the difference of two IDs can overflow. The pool is
// sorted by this, so the ID of a field must not change while it is in the list.
int32_t CompareID(TObject* A, TObject* B)
{
    const int32_t a = static_cast<TFeldBasis*>(A)->ID(), b = static_cast<TFeldBasis*>(B)->ID();
    return a < b ? -1 : a > b ? 1 : 0;
}

// The types this list makes; the program list adds its own.
bool IsBaseListType(TFeldType Type)
{
    switch (Type) {
    case ftGruppe:
    case ftBild:
    case ftFlaeche:
    case ftForm:
    case ftLinie:
    case ftGrafik:
    case ftObjekt:
    case ftDynRahmen:
    case ftNotizen:
    case ftMengenText:
    case ftShape:
    case ftGrafikText:
    case ftPassepartout: return true;
    default: return false;
    }
}

void ProgressStep()
{
    if (TProgressLine* line = GlobalProgressLine(); line && line->Control())
        line->OneStep();
}

} // namespace

void RegisterFeldKlasse(TFeldType Type, TFeldKlasse Klasse)
{
    // Types out of range are ignored, and a second registration of a type replaces the first.
    if (Type < FeldTypeCount)
        DescribeFieldKind(Type).Klasse = std::move(Klasse);
}

const TFeldKlasse* FindFeldKlasse(TFeldType Type)
{
    const TFieldKind* kind = FindFieldKind(Type);
    // A class counts only if it has Create, so callers may use that without a test. Clone, Copy,
    // ReadExtended and WriteExtended are optional and have to be tested.
    return kind && kind->Klasse.Create ? &kind->Klasse : nullptr;
}

TLayer* AktLayer() { return AktLayerHook ? AktLayerHook() : nullptr; }

// ---------------------------------------------------------------- list

TFelder::TFelder(TPreview* Preview)
    : FPreview(Preview), FObjekte(std::make_unique<TObjPool>(&CompareID, nullptr, true)),
      FKey(std::make_unique<TFeldBasis>())
{}

// Goes through ClearList so that the hook and the inspector nodes are served while the fields
// still exist.
TFelder::~TFelder() { ClearList(); }

int32_t TFelder::CalcCount() const { return FObjekte->ItemCount(); }

TFeldBasis* TFelder::GetItems(int32_t Index) const { return FObjekte->ItemAs<TFeldBasis>(Index); }

int32_t TFelder::GetNextID() const
{
    if (FObjekte->ItemCount() == 0)
        return 1;
    // The last field has the highest ID because of the sorting. IDs 1, 2, 7 give 8; gaps are left
    // alone as long as there is room above.
    const int32_t last = static_cast<TFeldBasis*>(FObjekte->Last())->ID();
    if (last < std::numeric_limits<int32_t>::max())
        return last + 1;
    // The highest ID is taken: the first gap in the sorted IDs.
    int32_t next = 1;
    // Walks up the sorted IDs while they leave no gap. With 1, 2, 4 at the start, next goes from 1
    // to 2 to 3, and the loop stops at 4 because 3 is free.
    for (int32_t i = 0; i < FObjekte->ItemCount() && GetItems(i)->ID() <= next; ++i)
        if (GetItems(i)->ID() == next)
            ++next;
    if (next == std::numeric_limits<int32_t>::max())
        throw EListError(QStringLiteral("Es sind keine weiteren Objekte möglich!"));
    return next;
}

void TFelder::Add(TFeldBasis* Feld)
{
    // The ID must be final before the pool sorts the field in. A positive ID is kept without a
    // check for duplicates, which only AddRead makes.
    if (Feld->ID() <= 0)
        Feld->SetID(GetNextID());
    FObjekte->Add(Feld);
}

void TFelder::AddRead(TFeldBasis* Feld)
{
    // IDs of files and the clipboard are not trusted: the list's IDs stay unique and positive.
    if (Feld->ID() <= 0 || Find(Feld->ID()))
        Feld->SetID(GetNextID());
    FObjekte->Add(Feld);
}

void TFelder::RemoveNode(TFeldBasis* Feld)
{
    if (Feld->InspektorNode() && FeldHooks.RemoveInspektorNode)
        FeldHooks.RemoveInspektorNode(Feld);
}

void TFelder::ClearList()
{
    // Called first, while the list is still complete.
    if (FelderGehenHook)
        FelderGehenHook(this);
    FelderClearing = true;
    try {
        // The nodes go before the fields, because the hook is handed the field itself.
        for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
            RemoveNode(GetItems(i));
        FObjekte->Clear();
    } catch (...) {
        // The flag has to fall on this path too, or later deletions would still look like the
        // clearing of a list.
        FelderClearing = false;
        throw;
    }
    FelderClearing = false;
}

// Returns null and adds nothing if Feld is null or its type has no Clone. A clone can carry the ID
// of its source, as that of a group does, and Add then keeps it.
TFeldBasis* TFelder::CloneAndAddFeld(const TFeldBasis* Feld)
{
    TFeldBasis* clone = CloneFeld(Feld);
    if (clone)
        Add(clone);
    return clone;
}

void TFelder::Delete(TFeldBasis* Feld)
{
    // Null and fields of other lists give -1 and are ignored.
    const int32_t index = Feld ? FObjekte->IndexOf(Feld) : -1;
    if (index < 0)
        return;
    RemoveNode(Feld);
    Feld->BeforeDelete();
    // BeforeDelete may have changed the list.
    const int32_t now = FObjekte->IndexOf(Feld);
    if (now >= 0)
        FObjekte->Delete(now);
}

// Takes the field out without BeforeDelete and without destroying it; from then on the caller is
// responsible for it.
void TFelder::Remove(TFeldBasis* Feld)
{
    const int32_t index = Feld ? FObjekte->IndexOf(Feld) : -1;
    if (index < 0)
        return;
    RemoveNode(Feld);
    FObjekte->Remove(index);
}

TFeldBasis* TFelder::Find(int32_t ID) const
{
    // The search compares fields, so the wanted ID is put into a key field that is never in the
    // list. All searches share this one key, so two threads must not search the same list at once,
    // although the method is const.
    FKey->SetID(ID);
    int32_t index = 0;
    return FObjekte->Find(FKey.get(), index) ? GetItems(index) : nullptr;
}

// The caller takes over the field. Unlike Remove, this leaves its inspector node in place.
TFeldBasis* TFelder::FindAndRemove(int32_t ID)
{
    FKey->SetID(ID);
    int32_t index = 0;
    if (!FObjekte->Find(FKey.get(), index))
        return nullptr;
    return static_cast<TFeldBasis*>(FObjekte->Remove(index));
}

void TFelder::DeleteWhere(const std::function<bool(TFeldBasis*)>& Match)
{
    // Runs backwards, so a deletion moves only fields that have already been tested.
    for (int32_t i = FObjekte->ItemCount() - 1; i >= 0; --i) {
        TFeldBasis* feld = GetItems(i);
        if (Match(feld)) {
            // If the last of 10 fields is a group that takes 4 others with it, 5 remain; i drops
            // from 9 to 5, and the loop goes on at 4, the new last one. Some fields may be tested
            // twice, but none is skipped.
            Delete(feld);
            // Deleting a group may take other fields out as well.
            i = std::min(i, FObjekte->ItemCount());
        }
    }
}

bool TFelder::AnyWhere(const std::function<bool(TFeldBasis*)>& Match) const
{
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        if (Match(GetItems(i)))
            return true;
    return false;
}

// The list still owns the fields returned; the pointers are good only until those fields are
// deleted.
std::vector<TFeldBasis*> TFelder::ListWhere(const std::function<bool(TFeldBasis*)>& Match) const
{
    std::vector<TFeldBasis*> result;
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        if (Match(GetItems(i)))
            result.push_back(GetItems(i));
    return result;
}

namespace {
auto OnSeite(int32_t SeitenIndex)
{
    // The index is captured by value because the lambda outlives this call. A field without a page
    // matches no index.
    return [SeitenIndex](TFeldBasis* Feld) { return Feld->Seite() && Feld->Seite()->Index() == SeitenIndex; };
}
auto OnBereich(TBereichTyp Bereich)
{
    return [Bereich](TFeldBasis* Feld) { return Feld->Bereich() && Feld->Bereich()->BereichTyp() == Bereich; };
}
} // namespace

void TFelder::DeleteAufSeite(int32_t SeitenIndex) { DeleteWhere(OnSeite(SeitenIndex)); }
// The page must not be null. Only its index counts, not the object.
void TFelder::DeleteAufSeite(const TLayoutBasisSeite* Seite) { DeleteAufSeite(Seite->Index()); }
void TFelder::DeleteAufBereich(TBereichTyp Bereich) { DeleteWhere(OnBereich(Bereich)); }
bool TFelder::FelderAufSeite(int32_t SeitenIndex) const { return AnyWhere(OnSeite(SeitenIndex)); }
bool TFelder::FelderAufSeite(const TLayoutBasisSeite* Seite) const { return FelderAufSeite(Seite->Index()); }
bool TFelder::FelderAufBereich(TBereichTyp Bereich) const { return AnyWhere(OnBereich(Bereich)); }

std::vector<TFeldBasis*> TFelder::GetFelderAufSeite(int32_t SeitenIndex) const
{
    return ListWhere(OnSeite(SeitenIndex));
}

std::vector<TFeldBasis*> TFelder::GetFelderAufSeite(const TLayoutBasisSeite* Seite) const
{
    return GetFelderAufSeite(Seite->Index());
}

std::vector<TFeldBasis*> TFelder::GetFelderAufBereich(TBereichTyp Bereich) const
{
    return ListWhere(OnBereich(Bereich));
}

void TFelder::RemoveImagePathInfos()
{
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        GetItems(i)->RemoveImagePathInfos();
}

void TFelder::ResetTextChars()
{
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        GetItems(i)->ResetTextChars();
}

void TFelder::UpdateGruppen()
{
    int32_t verworfen = 0;
    // All groups are resolved before any depth is measured, since the depth of a field depends on
    // the complete chain above it.
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        verworfen += GetItems(i)->UpdateGruppenFelder();
    // This also catches groups that contain each other: GruppenTiefe stops counting at
    // MaxGruppenTiefe + 1, so a ring gives 101 and is refused.
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        if (GruppenTiefe(GetItems(i)) > MaxGruppenTiefe)
            throw EReadError(QStringLiteral("Fehler in Layout-Datei!"));
    // Once set, the mark stays until the next _Read, even if a later call drops nothing.
    FBeschaedigt = FBeschaedigt || verworfen > 0;
}

void TFelder::UpdateUsedResources()
{
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        GetItems(i)->UpdateUsedResources();
}

bool TFelder::UseDatenquelle() const
{
    return AnyWhere([](TFeldBasis* Feld) { return Feld->UseDatenquelle(); });
}

// ---------------------------------------------------------------- factory

TFeldBasis* TFelder::CreateKnownFeld(TFeldType Type)
{
    const TFeldKlasse* klasse = FindFeldKlasse(Type);
    // A type without a class throws instead of giving null, so callers can use the result without
    // a test.
    if (!klasse)
        throw EReadError(Format(QStringLiteral("Der Feldtyp \"%s\" wird von dieser Programmversion nicht unterstützt!"),
                                {QString::fromUtf8(FeldTypInfo(Type).Name)}));
    // The new field is not in the list yet and belongs to the caller.
    return klasse->Create(nullptr, FPreview, 0, 0);
}

TFeldBasis* TFelder::CreateFeld(int32_t FldID)
{
    // The code comes from a file or the clipboard: range first, so that no code can overflow.
    if (FldID < FeldTypeCodeBase || FldID - FeldTypeCodeBase >= FeldTypeCount ||
        !IsBaseListType(static_cast<TFeldType>(FldID - FeldTypeCodeBase)))
        throw EReadError(QStringLiteral("Unbekannter Feldtyp!"));
    return CreateKnownFeld(static_cast<TFeldType>(FldID - FeldTypeCodeBase));
}

TFeldBasis* TFelder::CloneFeld(const TFeldBasis* Feld)
{
    if (!Feld)
        return nullptr;
    // A type without a class or without Clone gives null, not an exception as in CreateKnownFeld.
    const TFeldKlasse* klasse = FindFeldKlasse(Feld->FeldType());
    return klasse && klasse->Clone ? klasse->Clone(Feld) : nullptr;
}

// Gives null in the same cases as CloneFeld. The copy itself is not added to the list here.
TFeldBasis* TFelder::CopyFeld(const TFeldBasis* Feld, float DeltaX, float DeltaY)
{
    if (!Feld)
        return nullptr;
    const TFeldKlasse* klasse = FindFeldKlasse(Feld->FeldType());
    return klasse && klasse->Copy ? klasse->Copy(Feld, DeltaX, DeltaY) : nullptr;
}

const TTypeNodeInfo* BaseTypeNodeInfo(TFeldType Type)
{
    // The entries are static, so the returned pointers stay valid. The table does not match
    // IsBaseListType: ftText has an entry although this list does not make it, while ftNotizen is
    // made but has none and gives null.
    static const TTypeNodeInfo texte{"Texte", 1, 19}, grafiktexte{"Grafiktexte", 2, 6}, bilder{"Bilder", 4, 1},
        grafiken{"Grafiken", 5, 5}, flaechen{"Flächen", 6, 3}, shapes{"Shapes", 6, 15}, rahmen{"Rahmen", 7, 13},
        passepartout{"Passepartout", 8, 54}, formen{"Formen", 9, 4}, linien{"Linien", 10, 9},
        objekte{"Objekte", 11, 12}, mengentexte{"Mengentexte", 12, 10}, gruppen{"Gruppen", 13, 23};
    switch (Type) {
    case ftText: return &texte;
    case ftGrafikText: return &grafiktexte;
    case ftBild: return &bilder;
    case ftGrafik: return &grafiken;
    case ftFlaeche: return &flaechen;
    case ftShape: return &shapes;
    case ftDynRahmen: return &rahmen;
    case ftPassepartout: return &passepartout;
    case ftForm: return &formen;
    case ftLinie: return &linien;
    case ftObjekt: return &objekte;
    case ftMengenText: return &mengentexte;
    case ftGruppe: return &gruppen;
    default: return nullptr;
    }
}

TTreeNode* TFelder::GetTypeNode(TFeldType FeldType)
{
    const TTypeNodeInfo* info = BaseTypeNodeInfo(FeldType);
    return info && GetTypeNodeHook ? GetTypeNodeHook(FeldType, *info) : nullptr;
}

void TFelder::AddToLayer(TFeldBasis* Feld)
{
    // Without an active layer the field is silently left off the layers.
    TLayer* layer = AktLayer();
    if (layer && AddFeldToLayerHook)
        AddFeldToLayerHook(layer, Feld);
}

// ---------------------------------------------------------------- field stream

void TFelder::_Read(TReader* Reader)
{
    // The old fields go before anything is read, so a read that fails leaves only the new fields
    // added up to then.
    ClearList();
    FBeschaedigt = false;
    const int32_t sub = Reader->SubVersion();
    auto readFeld = [&](int32_t Code) {
        // Until it is added, the field is held by a unique_ptr, so it is freed if its _Read
        // throws.
        std::unique_ptr<TFeldBasis> feld(CreateFeld(Code));
        feld->_Read(Reader);
        return feld;
    };
    // From sub-version 33 on, true and a type code come before each field, and a single false ends
    // the list.
    if (sub >= 33) {
        while (Reader->ReadBoolean()) {
            ProgressStep();
            std::unique_ptr<TFeldBasis> feld = readFeld(Reader->ReadInteger());
            AddRead(feld.release());
        }
        UpdateGruppen();
        return;
    }
    // Older streams count their fields; the count is only a bound, the values themselves must be there.
    const int32_t count = Reader->ReadInteger();
    // Old fields go to the layer through the global list if there is a hook. The hook may return
    // null, which is why global is tested below.
    TFelder* global = GlobalFelderHook ? GlobalFelderHook() : this;
    for (int32_t i = 0; i < count; ++i) {
        ProgressStep();
        std::unique_ptr<TFeldBasis> feld = readFeld(Reader->ReadInteger());
        TFeldBasis* added = feld.release();
        // A field converted from an old text takes the text field's place in the list.
        if (sub < 20) {
            // The conversion may put another field into added. The old pointer is kept to notice
            // this and to delete the field that was replaced.
            TFeldBasis* read = added;
            ConvertOldText(added);
            if (added != read)
                delete read;
        }
        // Added only after the conversion, so that the ID check applies to the field that stays.
        AddRead(added);
        // Sub-version 15 converts texts and adds to the layer, 25 only adds to the layer, and 30
        // does neither but resolves the groups afterwards.
        if (sub < 28 && global)
            global->AddToLayer(added);
    }
    if (sub >= 28)
        UpdateGruppen();
}

void TFelder::_Write(TWriter* Writer)
{
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
        GetItems(i)->_Write(Writer);
    // Ends the list for the loop in _Read; without it, reading would take the data that follows
    // for another field.
    Writer->WriteBoolean(false);
}

void TFelder::_ReadExtended(TStream* Stream, int32_t SubVersion)
{
    // The stream is read without IDs or type codes at this level, so the data must come in the
    // order of the fields in the list.
    auto readAll = [&](TFeldType Type) {
        const TFeldKlasse* klasse = FindFeldKlasse(Type);
        // If the type has no reader, nothing is consumed from the stream for it.
        if (!klasse || !klasse->ReadExtended)
            return;
        for (int32_t i = 0; i < FObjekte->ItemCount(); ++i)
            if (GetItems(i)->FeldType() == Type)
                klasse->ReadExtended(GetItems(i), Stream);
    };
    // Files up to sub-version 16 keep metafiles behind the value stream.
    if (SubVersion < 17)
        readAll(ftGrafik);
    // In old files the metafiles come first, so the two calls must keep this order.
    readAll(ftObjekt);
}

void TFelder::_WriteExtended(TStream* Stream)
{
    for (int32_t i = 0; i < FObjekte->ItemCount(); ++i) {
        TFeldBasis* feld = GetItems(i);
        // Writes in list order across all types, whereas _ReadExtended goes type by type and, for
        // current files, reads only ftObjekt. Another type that gets WriteExtended therefore needs
        // a matching change there.
        if (const TFeldKlasse* klasse = FindFeldKlasse(feld->FeldType()); klasse && klasse->WriteExtended)
            klasse->WriteExtended(feld, Stream);
    }
}

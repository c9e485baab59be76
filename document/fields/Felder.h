// The document's field list: owner of every field, IDs, lookups by ID, page and region, the factory
// that makes fields from their stored type code, and the field stream of the layout file.
#pragma once

#include "document/fields/FeldBasis.h"
#include "document/layout/LayoutBasis.h"
#include "platform/rtl/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TLayer;
class TLayoutBasisSeite;
class TObjPool;
class TPreview;
class TReader;
class TStream;
class TTreeNode;
class TWriter;

// How a field class is made: new at a point, identical (same ID), or copied with an offset (ID 0).
// Each field subsystem registers its classes at start-up; Copy may stay empty (no copy of the kind).
struct TFeldKlasse {
    std::function<TFeldBasis*(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY)> Create;
    std::function<TFeldBasis*(const TFeldBasis* Source)> Clone;
    std::function<TFeldBasis*(const TFeldBasis* Source, float OffsetX, float OffsetY)> Copy;
    // Reads the field's raw data that follows the value stream of a layout file (OLE objects, the
    // pictures of old graphic fields).
    std::function<void(TFeldBasis* Feld, TStream* Stream)> ReadExtended;
    // Writes that raw data back behind the value stream (the fields that keep such data).
    std::function<void(TFeldBasis* Feld, TStream* Stream)> WriteExtended = nullptr;
    // Reads the raw data an old group record carries inline right behind a member's record.
    std::function<void(TFeldBasis* Feld, TReader* Reader)> ReadNested = nullptr;
};
void RegisterFeldKlasse(TFeldType Type, TFeldKlasse Klasse);
// The registered class of a type, nil when none is registered.
const TFeldKlasse* FindFeldKlasse(TFeldType Type);

// The group node of a field type in the object overview: caption, sort key (equal keys keep their
// order of creation) and image.
struct TTypeNodeInfo {
    const char* Caption;
    int32_t SortKey;
    int32_t Image;
};
// Nil for the types without a node in this list.
const TTypeNodeInfo* BaseTypeNodeInfo(TFeldType Type);

class TFelder : public TObject {
public:
    explicit TFelder(TPreview* Preview);
    ~TFelder() override;
    TFelder(const TFelder&) = delete;
    TFelder& operator=(const TFelder&) = delete;

    int32_t Count() const { return CalcCount(); }
    int32_t CalcCount() const;
    // The field at a position in ID order.
    TFeldBasis* GetItems(int32_t Index) const;
    TPreview* Preview() const { return FPreview; }

    // A field with an ID of 0 or less first gets the next ID.
    void Add(TFeldBasis* Feld);
    // 1 for an empty list, else the highest ID plus 1 (the lowest free ID once that would overflow).
    int32_t GetNextID() const;
    void ClearList();
    TFeldBasis* CloneAndAddFeld(const TFeldBasis* Feld);
    // Deletes and frees a field of the list; a field not in the list is not freed.
    void Delete(TFeldBasis* Feld);
    // Takes the field out without freeing it.
    void Remove(TFeldBasis* Feld);
    TFeldBasis* Find(int32_t ID) const;
    TFeldBasis* FindAndRemove(int32_t ID);
    void DeleteAufSeite(int32_t SeitenIndex);
    void DeleteAufSeite(const TLayoutBasisSeite* Seite);
    void DeleteAufBereich(TBereichTyp Bereich);
    bool FelderAufSeite(int32_t SeitenIndex) const;
    bool FelderAufSeite(const TLayoutBasisSeite* Seite) const;
    bool FelderAufBereich(TBereichTyp Bereich) const;
    std::vector<TFeldBasis*> GetFelderAufSeite(int32_t SeitenIndex) const;
    std::vector<TFeldBasis*> GetFelderAufSeite(const TLayoutBasisSeite* Seite) const;
    std::vector<TFeldBasis*> GetFelderAufBereich(TBereichTyp Bereich) const;
    void RemoveImagePathInfos();
    void ResetTextChars();
    // Resolves the member IDs of every group; a file whose groups nest deeper than MaxGruppenTiefe
    // raises EReadError.
    void UpdateGruppen();
    void UpdateUsedResources();
    bool UseDatenquelle() const;

    // True when the last _Read left out parts of a damaged stream and kept the rest: member references
    // that would have made a group contain itself or a field belong to two groups.
    bool Beschaedigt() const { return FBeschaedigt; }

    // The field stream.
    void _Write(TWriter* Writer);
    // The raw data after the value stream: metafiles of graphic fields up to sub-version 16, then
    // the OLE objects.
    void _ReadExtended(TStream* Stream, int32_t SubVersion);
    // The raw data of the fields that keep some, in list order, written straight to Stream behind the
    // value stream; nothing for a list without such fields.
    void _WriteExtended(TStream* Stream);

    // ---- virtual operations
    virtual void ConvertOldText(TFeldBasis*& /*Feld*/) {}
    virtual void _Read(TReader* Reader);
    virtual void AddToLayer(TFeldBasis* Feld);
    virtual TFeldBasis* CloneFeld(const TFeldBasis* Feld);
    virtual TFeldBasis* CopyFeld(const TFeldBasis* Feld, float DeltaX, float DeltaY);
    // Makes the field of a stored type code; unknown codes raise "Unbekannter Feldtyp!".
    virtual TFeldBasis* CreateFeld(int32_t FldID);
    // The object overview's group node of a type (made by the overview through GetTypeNodeHook).
    virtual TTreeNode* GetTypeNode(TFeldType FeldType);

protected:
    // Makes a field of a type this list handles.
    TFeldBasis* CreateKnownFeld(TFeldType Type);
    // Enters a field read from a stream: an ID of 0 or less, or one already taken, gets the next ID.
    void AddRead(TFeldBasis* Feld);

private:
    void DeleteWhere(const std::function<bool(TFeldBasis*)>& Match);
    bool AnyWhere(const std::function<bool(TFeldBasis*)>& Match) const;
    std::vector<TFeldBasis*> ListWhere(const std::function<bool(TFeldBasis*)>& Match) const;
    void RemoveNode(TFeldBasis* Feld);

    TPreview* FPreview;
    std::unique_ptr<TObjPool> FObjekte;
    std::unique_ptr<TFeldBasis> FKey;
    bool FBeschaedigt = false;
};

// The active layer of the page shown; nil when no page is shown. Set by the layer sets.
TLayer* AktLayer();
extern std::function<TLayer*()> AktLayerHook;
// Adds a field to a layer on top (the layer's own operation, set by the layers).
extern std::function<void(TLayer*, TFeldBasis*)> AddFeldToLayerHook;
// The document's one program field list; old files add their fields to layers through it.
extern std::function<TFelder*()> GlobalFelderHook;
// Finds or makes the overview's group node for a type.
extern std::function<TTreeNode*(TFeldType, const TTypeNodeInfo&)> GetTypeNodeHook;
// Set while the whole list is cleared: groups then leave their members alone.
extern bool FelderClearing;
// Called with the list before all its fields are freed at once (a new layout, one read over it, closing):
// whoever holds a field of the document's list lets go of it there, while the fields still exist.
extern std::function<void(TFelder*)> FelderGehenHook;

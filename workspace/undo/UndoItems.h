// The snapshots the undo manager keeps: one kind of item per kind of change (fields, layers, the
// layout, a region, a page's grid and guide lines). An item owns clones of what it records and names
// the live objects only by their IDs (field, layer and page IDs), never by pointer, so it stays valid
// while the live objects are deleted and made again by other steps. Restoring is the manager's work.
#pragma once

#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFeldBasis;
class TFuehrungslinie;
class TFuehrungslinien;
class TGitter;
class TLayer;
class TLayers;
class TLayoutBasis;
class TLayoutBereich;

enum TUndoAction : uint8_t {
    uaNoAction,
    uaFieldNew,
    uaFieldChanged,
    uaFieldDeleted,
    uaFldGroupNew,
    uaFldGroupChanged,
    uaFldGroupDeleted,
    uaFldGroupGrouped,
    uaFldGroupRemoved,
    uaSelGroupNew,
    uaSelGroupChanged,
    uaSelGroupDeleted,
    uaFieldsChanged,
    uaLayerNew,
    uaLayerChanged,
    uaLayerFields,
    uaLayerFldMoved,
    uaLayerFldCopied,
    uaLayerMoved,
    uaLayerDeleted,
    uaLayerDelMoved,
    uaLayoutChanged,
    uaPageChanged,
    uaRegionChanged,
    uaGridChanged,
    uaGuidelinesChanged,
    uaGuidelineNew,
    uaGuidelineChanged,
    uaGuidelineDeleted,
    uaLayerDuplicated
};

class TUndoItem : public TObject {
public:
    TUndoItem(TUndoAction Aktion, const QString& Text) : FAction(Aktion), FText(Text) {}
    TUndoItem(const TUndoItem&) = delete;
    TUndoItem& operator=(const TUndoItem&) = delete;

    TUndoAction Action() const { return FAction; }
    const QString& Text() const { return FText; }

protected:
    TUndoAction FAction;
    QString FText;
};

// ---------------------------------------------------------------- fields

class TUndoField : public TUndoItem {
public:
    // Takes ownership of the clone; layer ID and paint position come from the clone's layer. Raises
    // when there is no clone (a field kind that cannot be cloned).
    TUndoField(TUndoAction Aktion, const QString& Text, TFeldBasis* Feld);
    ~TUndoField() override;

    int32_t LayerID() const { return FLayerID; }
    int32_t LayerIdx() const { return FLayerIdx; }
    TFeldBasis* Feld() const { return FFeld.get(); }
    // The snapshot's layer, found on the page of its own region; nil when it is gone.
    TLayer* FindLayer() const;

    // Copies the snapshot's values into the live field and puts it on AktLayer.
    virtual void ChangeField(TLayer* AktLayer);
    // Adds a clone of the snapshot (same ID) to the document and returns it.
    virtual TFeldBasis* CloneField();
    // Adds clones of the member snapshots to the group Feld; nothing for a plain field.
    virtual void CloneFields(TFeldBasis* Feld);
    // Restores the members' values; nothing for a plain field.
    virtual void CopyFields(TLayer* AktLayer);
    // Removes the live field from the document and frees it (layers are left alone).
    virtual void DeleteField();
    // The live field, nil when there is none.
    virtual TFeldBasis* GetField();

protected:
    int32_t FLayerID = 0;
    int32_t FLayerIdx = 0;
    std::unique_ptr<TFeldBasis> FFeld;
};

// A group field with snapshots of its direct members, nested groups as items of their own.
class TUndoFieldGroup : public TUndoField {
public:
    // Feld is the live group: the item clones it without members and records each member.
    TUndoFieldGroup(TUndoAction Aktion, const QString& Text, TFeldBasis* Feld);
    ~TUndoFieldGroup() override;

    const std::vector<std::unique_ptr<TUndoField>>& Felder() const { return FFelder; }
    void AddField(TFeldBasis* Feld);

    void ChangeField(TLayer* AktLayer) override;
    TFeldBasis* CloneField() override;
    void CloneFields(TFeldBasis* Feld) override;
    void CopyFields(TLayer* AktLayer) override;
    void DeleteField() override;
    TFeldBasis* GetField() override;

private:
    std::vector<std::unique_ptr<TUndoField>> FFelder;
};

// The snapshot of one field: a group item for a group field, a plain one for any other.
std::unique_ptr<TUndoField> MakeUndoField(TUndoAction Aktion, const QString& Text, TFeldBasis* Feld);

// Several selected fields, kept in ascending paint position so that re-inserting them in item
// order puts each back where it was.
class TUndoGroup : public TUndoItem {
public:
    TUndoGroup(TUndoAction Aktion, const QString& Text) : TUndoItem(Aktion, Text) {}
    TUndoGroup(TUndoAction Aktion, const QString& Text, const std::vector<TFeldBasis*>& Gruppe);

    const std::vector<std::unique_ptr<TUndoField>>& Gruppe() const { return FGruppe; }
    // An item whose position equals existing ones goes in front of them.
    void AddField(TFeldBasis* Feld);

private:
    std::vector<std::unique_ptr<TUndoField>> FGruppe;
};

// Several fields in the order given, without selection.
class TUndoFields : public TUndoItem {
public:
    TUndoFields(TUndoAction Aktion, const QString& Text) : TUndoItem(Aktion, Text) {}
    TUndoFields(TUndoAction Aktion, const QString& Text, const std::vector<TFeldBasis*>& Felder);

    const std::vector<std::unique_ptr<TUndoField>>& Felder() const { return FFelder; }
    void AddField(TFeldBasis* Feld);

private:
    std::vector<std::unique_ptr<TUndoField>> FFelder;
};

// ---------------------------------------------------------------- layers

class TUndoLayer : public TUndoItem {
public:
    TUndoLayer(TUndoAction Aktion, const QString& Text, int32_t SeitenID, int32_t LayerID)
        : TUndoItem(Aktion, Text), FSeitenID(SeitenID), FLayerID(LayerID)
    {}
    int32_t SeitenID() const { return FSeitenID; }
    int32_t LayerID() const { return FLayerID; }

protected:
    int32_t FSeitenID;
    int32_t FLayerID;
};

class TUndoLayerNew : public TUndoLayer {
public:
    TUndoLayerNew(int32_t SeitenID, const TLayer* Layer, const TLayer* OldAktLayer);
    const QString& LayerName() const { return FLayerName; }
    int32_t OldAktLayer() const { return FOldAktLayer; }

private:
    QString FLayerName;
    int32_t FOldAktLayer;
};

class TUndoLayerChanged : public TUndoLayer {
public:
    TUndoLayerChanged(const QString& Text, int32_t SeitenID, const TLayer* Layer);
    // Keeps the text of the first recording as it stands.
    TUndoLayerChanged(const TUndoLayerChanged* Vorbild, const TLayer* Layer);
    const QString& LayerName() const { return FLayerName; }
    bool LayerSichtbar() const { return FSichtbar; }
    bool LayerDruckbar() const { return FDruckbar; }

private:
    QString FLayerName;
    bool FSichtbar;
    bool FDruckbar;
};

class TUndoLayerFields : public TUndoLayer {
public:
    TUndoLayerFields(int32_t SeitenID, const TLayer* Layer);
    const TIntegerDynArray& Felder() const { return FFelder; }

private:
    TIntegerDynArray FFelder;
};

class TUndoLayerFldMoved : public TUndoLayer {
public:
    TUndoLayerFldMoved(int32_t SeitenID, const TLayer* FromLayer, const TLayer* ToLayer);
    int32_t ToLayerID() const { return FToLayerID; }
    const TIntegerDynArray& Source() const { return FSource; }
    const TIntegerDynArray& Target() const { return FTarget; }

private:
    int32_t FToLayerID;
    TIntegerDynArray FSource;
    TIntegerDynArray FTarget;
};

class TUndoLayerFldCopied : public TUndoLayer {
public:
    // Snapshots of Kopien, the copies just appended to ToLayer.
    TUndoLayerFldCopied(int32_t SeitenID, const TLayer* FromLayer, const TLayer* ToLayer,
                        const std::vector<TFeldBasis*>& Kopien);
    TUndoLayerFldCopied(const QString& Text, int32_t SeitenID, int32_t FromLayerID, const TLayer* ToLayer);
    const std::vector<std::unique_ptr<TUndoField>>& NeuFelder() const { return FNeuFelder; }
    int32_t FromLayerID() const { return FFromLayerID; }
    void AddField(TFeldBasis* Feld);

private:
    std::vector<std::unique_ptr<TUndoField>> FNeuFelder;
    int32_t FFromLayerID;
};

class TUndoLayerMoved : public TUndoLayer {
public:
    TUndoLayerMoved(const TLayers* Layers, const TLayer* MovedLayer);
    const TIntegerDynArray& Layer() const { return FLayer; }

private:
    TIntegerDynArray FLayer;
};

class TUndoLayerDeleted : public TUndoLayer {
public:
    // A full snapshot: name, flags, position, fields in paint order and the selection.
    TUndoLayerDeleted(const TLayers* Layers, const TLayer* Layer);
    // Page and layer ID only; the snapshots are added one by one.
    TUndoLayerDeleted(const QString& Text, const TLayers* Layers, const TLayer* Layer);
    const QString& LayerName() const { return FName; }
    bool LayerSichtbar() const { return FSichtbar; }
    bool LayerDruckbar() const { return FDruckbar; }
    int32_t LayerIdx() const { return FLayerIdx; }
    const std::vector<std::unique_ptr<TUndoField>>& Felder() const { return FFelder; }
    const TIntegerDynArray& SelFelder() const { return FSelFelder; }
    void AddField(TFeldBasis* Feld);

private:
    QString FName;
    bool FSichtbar = true;
    bool FDruckbar = true;
    int32_t FLayerIdx = -1;
    std::vector<std::unique_ptr<TUndoField>> FFelder;
    TIntegerDynArray FSelFelder;
};

// A layer made as a copy of another, with its copied fields (a full snapshot as for a deleted layer):
// undoing deletes the layer and its fields, redoing brings both back.
class TUndoLayerDuplicated : public TUndoLayerDeleted {
public:
    TUndoLayerDuplicated(const TLayers* Layers, const TLayer* Layer, int32_t FromLayerID);
    int32_t FromLayerID() const { return FFromLayerID; }

private:
    int32_t FFromLayerID;
};

class TUndoLayerDelMoved : public TUndoLayer {
public:
    TUndoLayerDelMoved(const TLayers* Layers, const TLayer* DelLayer, const TLayer* ToLayer);
    const QString& LayerName() const { return FName; }
    bool LayerSichtbar() const { return FSichtbar; }
    bool LayerDruckbar() const { return FDruckbar; }
    int32_t LayerIdx() const { return FLayerIdx; }
    int32_t ToLayerID() const { return FToLayerID; }
    const TIntegerDynArray& Source() const { return FSource; }
    const TIntegerDynArray& Target() const { return FTarget; }
    const TIntegerDynArray& SelFelder() const { return FSelFelder; }

private:
    QString FName;
    bool FSichtbar;
    bool FDruckbar;
    int32_t FLayerIdx;
    int32_t FToLayerID;
    TIntegerDynArray FSource;
    TIntegerDynArray FTarget;
    TIntegerDynArray FSelFelder;
};

// ---------------------------------------------------------------- layout, region, grid, guide lines

class TUndoLayout : public TUndoItem {
public:
    // Clones the layout's settings (not its sheet kinds, pages and regions).
    TUndoLayout(const QString& Text, const TLayoutBasis* Layout);
    ~TUndoLayout() override;
    TLayoutBasis* Layout() const { return FLayout.get(); }

private:
    std::unique_ptr<TLayoutBasis> FLayout;
};

class TUndoRegion : public TUndoItem {
public:
    // Takes ownership of the region clone and reads the place of its page.
    TUndoRegion(TUndoAction Aktion, TLayoutBereich* Bereich);
    ~TUndoRegion() override;
    int32_t BlattArt() const { return FBlattArt; }
    int32_t SeitenIdx() const { return FSeitenIdx; }
    TLayoutBereich* Bereich() const { return FBereich.get(); }

private:
    int32_t FBlattArt = 0;
    int32_t FSeitenIdx = 0;
    std::unique_ptr<TLayoutBereich> FBereich;
};

class TUndoGrid : public TUndoItem {
public:
    // Takes ownership of the grid clone.
    TUndoGrid(int32_t SeitenID, TGitter* Gitter);
    ~TUndoGrid() override;
    TGitter* Gitter() const { return FGitter.get(); }
    int32_t SeitenID() const { return FSeitenID; }

private:
    std::unique_ptr<TGitter> FGitter;
    int32_t FSeitenID;
};

class TUndoGuidelines : public TUndoItem {
public:
    // Takes ownership of the clone of the page's guide lines.
    TUndoGuidelines(int32_t SeitenID, TFuehrungslinien* Linien);
    ~TUndoGuidelines() override;
    TFuehrungslinien* Linien() const { return FLinien.get(); }
    int32_t SeitenID() const { return FSeitenID; }

private:
    std::unique_ptr<TFuehrungslinien> FLinien;
    int32_t FSeitenID;
};

class TUndoGline : public TUndoItem {
public:
    // Both take ownership of the line clone.
    TUndoGline(TUndoAction Aktion, int32_t SeitenID, int32_t OldAktID, TFuehrungslinie* Linie);
    TUndoGline(TUndoAction Aktion, const QString& Text, int32_t SeitenID, TFuehrungslinie* Linie);
    ~TUndoGline() override;
    TFuehrungslinie* Linie() const { return FLinie.get(); }
    int32_t SeitenID() const { return FSeitenID; }
    int32_t OldAktID() const { return FOldAktID; }

private:
    std::unique_ptr<TFuehrungslinie> FLinie;
    int32_t FSeitenID;
    int32_t FOldAktID;
};

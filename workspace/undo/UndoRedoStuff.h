// The undo manager: records changes of the open document before they happen (new fields and layers
// right after) as snapshot items, and takes them back and forth step by step. Undoing a step records
// the present state as a redo item and restores the snapshot; redoing does the reverse. Recording a
// new change (ClearRedo) empties the redo list; the undo list keeps at most MaxUndo steps, dropping
// the oldest. Only the main thread records, undoes and redoes.
//
// Every restoring operation expects the newest item of its list to be of its action; the caller
// dispatches by GetUndoAction / GetRedoAction (or through UndoStep / RedoStep).
#pragma once

#include "workspace/undo/UndoItems.h"

#include <functional>

class TAction;
class TLayoutSeite;

// What the undo manager asks of the windows above it; each may stay unset.
struct TUndoHooks {
    // The main window shows the layer set of the page (sent before a layer step restores).
    std::function<void(TLayoutSeite* Seite)> ShowPageLayers;
    // The main window shows the page, with its grid and guide lines (before a grid or guide-line step).
    std::function<void(TLayoutSeite* Seite)> ShowPage;
    // The object overview shows a layer that came back (FieldsFromLayer nil).
    std::function<void(TLayer* NewLayer, TLayer* FieldsFromLayer)> AddLayer;
    // The object overview deletes a layer with its row and makes NewAktLayer active; unset, the
    // layer set deletes it.
    std::function<void(TLayer* DelLayer, TLayer* NewAktLayer)> DeleteLayer;
    // The layer's list of fields in the overview is filled again.
    std::function<void(TLayer* Layer)> FillListBox;
    // The layer's row shows its name and switches again.
    std::function<void(TLayer* Layer)> LayerRowChanged;
    // A guide line that took values back shows its hint in the status line.
    std::function<void(TFuehrungslinie* Linie)> ShowHint;
};
extern TUndoHooks UndoHooks;

using TSelBuffer = std::vector<TFeldBasis*>;

class TUndoRedo : public TObject {
public:
    explicit TUndoRedo(int32_t MaxUndo);
    ~TUndoRedo() override;
    TUndoRedo(const TUndoRedo&) = delete;
    TUndoRedo& operator=(const TUndoRedo&) = delete;

    // ---- administration
    void AddUndo(TUndoItem* Item, bool ClearRedo);
    void AddRedo(TUndoItem* Item);
    void Clear();
    void UpdateActions();
    TUndoAction GetUndoAction() const;
    TUndoAction GetRedoAction() const;
    QString GetUndoText() const;
    QString GetRedoText() const;
    static QString StepText(const TUndoItem* Item);
    int32_t UndoCount() const { return static_cast<int32_t>(FUndoList.size()); }
    int32_t RedoCount() const { return static_cast<int32_t>(FRedoList.size()); }
    int32_t MaxUndo() const { return FMaxUndo; }
    TAction* UndoAction() const { return FUndoAction; }
    void SetUndoAction(TAction* Value) { FUndoAction = Value; }
    TAction* RedoAction() const { return FRedoAction; }
    void SetRedoAction(TAction* Value) { FRedoAction = Value; }

    // Runs the restoring operation of the newest undo (redo) item; the field it leaves current, nil
    // when none. Fields left selected are appended to SelBuffer.
    TFeldBasis* UndoStep(TSelBuffer& SelBuffer);
    TFeldBasis* RedoStep(TSelBuffer& SelBuffer);

    // ---- recording fields
    void AddUndoNew(const QString& Text, TFeldBasis* Feld, bool ClearRedo);
    void AddUndoNew(const QString& Text, const std::vector<TFeldBasis*>& Selected, bool ClearRedo);
    void AddUndoChanged(const QString& Text, TFeldBasis* Feld, bool ClearRedo);
    void AddUndoChanged(const QString& Text, const std::vector<TFeldBasis*>& Selected, bool ClearRedo);
    void AddUndoDeleted(const QString& Text, TFeldBasis* Feld, bool ClearRedo);
    void AddUndoDeleted(const QString& Text, const std::vector<TFeldBasis*>& Selected, bool ClearRedo);
    // After the group exists on its layer; Selected are its members, recorded where they stand now.
    void AddUndoGrouped(TFeldBasis* Feld, const std::vector<TFeldBasis*>& Selected, bool ClearRedo);
    void AddUndoRemoved(TFeldBasis* Feld, bool ClearRedo);
    void AddUndoFields(const QString& Text, const std::vector<TFeldBasis*>& Felder, bool ClearRedo);

    // ---- recording layers
    void AddUndoLayerNew(int32_t SeitenID, TLayer* Layer, TLayer* OldAktLayer, bool ClearRedo);
    void AddUndoLayerChanged(const QString& Text, int32_t SeitenID, TLayer* Layer, bool ClearRedo);
    void AddUndoLayerFields(int32_t SeitenID, TLayer* Layer, bool ClearRedo);
    void AddUndoLayerFldMoved(int32_t SeitenID, TLayer* FromLayer, TLayer* ToLayer, bool ClearRedo);
    // Right after the copies of FromLayer's selected fields were appended to ToLayer: the copies are
    // the top fields of ToLayer, as many as FromLayer has selected fields of a kind that copies.
    void AddUndoLayerFldCopied(int32_t SeitenID, TLayer* FromLayer, TLayer* ToLayer, bool ClearRedo);
    void AddUndoLayerMoved(TLayers* Layers, TLayer* MovedLayer, bool ClearRedo);
    void AddUndoLayerDeleted(TLayers* Layers, TLayer* Layer, bool ClearRedo);
    void AddUndoLayerDelMoved(TLayers* Layers, TLayer* DelLayer, TLayer* ToLayer, bool ClearRedo);
    // Right after Layer was made as a copy of FromLayer with all its fields.
    void AddUndoLayerDuplicated(TLayers* Layers, TLayer* Layer, TLayer* FromLayer, bool ClearRedo);

    // ---- recording the layout, regions, grid and guide lines
    void AddUndoLayout(const QString& Text, TLayoutBasis* Layout, bool ClearRedo);
    void AddUndoRegion(TLayoutBereich* Bereich, bool ClearRedo);
    void AddUndoGrid(int32_t SeitenID, TGitter* Gitter, bool ClearRedo);
    void AddUndoGuidelines(int32_t SeitenID, TFuehrungslinien* Linien, bool ClearRedo);
    void AddUndoGuidelineNew(int32_t SeitenID, int32_t OldAktID, TFuehrungslinie* Linie, bool ClearRedo);
    void AddUndoGuidelineChanged(const QString& Text, int32_t SeitenID, TFuehrungslinie* Linie, bool ClearRedo);
    void AddUndoGuidelineDeleted(int32_t SeitenID, int32_t OldAktID, TFuehrungslinie* Linie, bool ClearRedo);

    // ---- restoring fields (the Get operations return the field they restored, nil when gone)
    TFeldBasis* GetUndoFieldNew();
    TFeldBasis* GetRedoFieldNew();
    TFeldBasis* GetUndoFieldChanged();
    TFeldBasis* GetRedoFieldChanged();
    TFeldBasis* GetUndoFieldDeleted();
    TFeldBasis* GetRedoFieldDeleted();
    TFeldBasis* GetUndoFldGroupNew();
    TFeldBasis* GetRedoFldGroupNew();
    TFeldBasis* GetUndoFldGroupChanged();
    TFeldBasis* GetRedoFldGroupChanged();
    TFeldBasis* GetUndoFldGroupDeleted();
    TFeldBasis* GetRedoFldGroupDeleted();
    TFeldBasis* GetUndoFldGroupGrouped(TSelBuffer& SelBuffer);
    TFeldBasis* GetRedoFldGroupGrouped();
    TFeldBasis* GetUndoFldGroupRemoved();
    TFeldBasis* GetRedoFldGroupRemoved(TSelBuffer& SelBuffer);
    void UndoGroupNew(TSelBuffer& SelBuffer);
    void RedoGroupNew(TSelBuffer& SelBuffer);
    void UndoGroupChanged(TSelBuffer& SelBuffer);
    void RedoGroupChanged(TSelBuffer& SelBuffer);
    void UndoGroupDeleted(TSelBuffer& SelBuffer);
    void RedoGroupDeleted(TSelBuffer& SelBuffer);
    void UndoFieldsChanged();
    void RedoFieldsChanged();

    // ---- restoring layers
    void UndoLayerNew();
    void RedoLayerNew();
    void UndoLayerChanged();
    void RedoLayerChanged();
    void UndoLayerFields();
    void RedoLayerFields();
    void UndoLayerFldMoved();
    void RedoLayerFldMoved();
    void UndoLayerFldCopied();
    void RedoLayerFldCopied();
    void UndoLayerMoved();
    void RedoLayerMoved();
    void UndoLayerDeleted();
    void RedoLayerDeleted();
    void UndoLayerDelMoved();
    void RedoLayerDelMoved();
    void UndoLayerDuplicated();
    void RedoLayerDuplicated();

    // ---- restoring the layout, regions, grid and guide lines
    void UndoLayout();
    void RedoLayout();
    void UndoRegion();
    void RedoRegion();
    void UndoGrid();
    void RedoGrid();
    void UndoGuidelines();
    void RedoGuidelines();
    void UndoGuidelineNew();
    void RedoGuidelineNew();
    void UndoGuidelineChanged();
    void RedoGuidelineChanged();
    void UndoGuidelineDeleted();
    void RedoGuidelineDeleted();

private:
    using TItemList = std::vector<std::unique_ptr<TUndoItem>>;
    // The newest item of a list, cast to the class its action records; raises when it is not.
    template <class T>
    T* Newest(bool Undo) const
    {
        return static_cast<T*>(NewestItem(Undo, [](TUndoItem* i) { return dynamic_cast<T*>(i) != nullptr; }));
    }
    TUndoItem* NewestItem(bool Undo, bool (*IsKind)(TUndoItem*)) const;
    // Frees the newest item of a list and updates the commands.
    void Finish(bool Undo);
    // Records the fresh capture of the present state: for redo when undoing, for undo when redoing.
    void Keep(bool Undo, TUndoItem* Item);

    // Shared bodies of the paired restoring operations.
    TFeldBasis* FieldRemove(bool Undo);
    TFeldBasis* FieldInsert(bool Undo);
    TFeldBasis* FieldChanged(bool Undo);
    TFeldBasis* FldGroupRegroup(bool Undo);
    TFeldBasis* FldGroupDissolve(bool Undo, TSelBuffer* SelBuffer);
    void GroupRemove(bool Undo);
    void GroupInsert(bool Undo, TSelBuffer& SelBuffer, bool Activate);
    void GroupChanged(bool Undo, TSelBuffer& SelBuffer);
    void FieldsChanged(bool Undo);
    // The page of a layer, grid or guide-line step, shown first; raises when it is gone.
    TLayoutSeite* ShowSeite(int32_t SeitenID, bool LayersOnly) const;
    void LayerChanged(bool Undo);
    void LayerFields(bool Undo);
    void LayerFldMoved(bool Undo);
    void LayerMoved(bool Undo);
    TLayer* LayerInsert(bool Undo);
    void LayerRemove(bool Undo);
    void Layout(bool Undo);
    void Region(bool Undo);
    void Grid(bool Undo);
    void Guidelines(bool Undo);
    void GuidelineChanged(bool Undo);
    void GuidelineAdd(bool Undo);
    void GuidelineRemove(bool Undo);

    TItemList FUndoList;
    TItemList FRedoList;
    int32_t FMaxUndo;
    TAction* FUndoAction = nullptr;
    TAction* FRedoAction = nullptr;
};

// The program's one undo manager, with 100 steps; made at start-up by the application.
extern TUndoRedo* GlobalUndoRedo;
// Makes GlobalUndoRedo and lets the layers record their field order through it.
void CreateGlobalUndoRedo();
void FreeGlobalUndoRedo();

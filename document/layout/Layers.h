// The layer set of one label page: its layers in stacking order (index 0 lowest), the active layer,
// lookups by ID and name, creating, deleting and reordering layers, painting them in order, and the
// layer records of the page.
#pragma once

#include "document/layout/Layer.h"

#include <functional>
#include <memory>
#include <vector>

class TLayers : public TObject {
public:
    TLayers(TObject* Parent, int32_t SeitenID, TPreview* Preview);
    ~TLayers() override;
    TLayers(const TLayers&) = delete;
    TLayers& operator=(const TLayers&) = delete;

    TObject* Parent() const { return FParent; }
    int32_t SeitenID() const { return FSeitenID; }
    void SetSeitenID(int32_t Value) { FSeitenID = Value; }
    TLayer* AktLayer() const { return FAktLayer; }

    // Replaces all layers by the records up to the closing False; no layer is active afterwards.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    // The page's active-layer entry after the records: the stored layer, else the top one, else a
    // new "Standard" layer, so that a read set always has an active layer.
    void ReadAktLayer(TReader* Reader);
    void WriteAktLayer(TWriter* Writer) const;

    // ---- creating and deleting
    void AddLayer(TLayer* Layer);
    TLayer* AddNewLayer();
    TLayer* AddNewLayer(int32_t LayerID, const QString& Name);
    TLayer* InsertNewLayer(int32_t LayerID, int32_t LayerIdx, const QString& Name);
    int32_t GetNextID() const;
    virtual void Clear();
    virtual TLayer* Empty();
    void DeleteLayer(TLayer* Layer, TLayer* NewAktLayer);

    // ---- lookup
    int32_t Count() const { return static_cast<int32_t>(FLayers.size()); }
    TLayer* GetLayer(int32_t Index) const { return FLayers.at(static_cast<size_t>(Index)).get(); }
    int32_t IndexOfLayer(const TLayer* Layer) const;
    bool IsTopLayer(const TLayer* Layer) const { return Layer && IndexOfLayer(Layer) == Count() - 1; }
    bool IsBottomLayer(const TLayer* Layer) const { return Layer && IndexOfLayer(Layer) == 0; }
    TLayer* Find(int32_t ID) const;
    TLayer* Find(const QString& Name) const;
    bool NameExists(const QString& Name, const TLayer* AktLayer) const;
    // Names of all layers but Exclude, in name order.
    std::vector<TLayer*> SortedByName(const TLayer* Exclude) const;

    // ---- activating
    // Nil keeps the active layer: an undo record's unknown ID must not leave the set without one.
    void ActivateLayer(TLayer* Layer);
    void ActivateLayer(int32_t LayerID) { ActivateLayer(Find(LayerID)); }

    // ---- reordering
    void MoveTop(TLayer* Layer);
    void MoveBottom(TLayer* Layer);
    void MoveUp(TLayer* Layer);
    void MoveDown(TLayer* Layer);
    void UpdateLayerPos(const TIntegerDynArray& LayerIDs);
    TIntegerDynArray LayerIDs() const;
    void MoveFelderTo(TLayer* Layer);
    void DelFelder();

    // ---- painting
    virtual void Paint(TMyGraphics* Graphics, TLayoutBereich* Bereich);
    virtual void PaintBackground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld);
    virtual void PaintForeground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld);

    // Every visible layer narrows the alignment segments of AktFeld's edges.
    void GetAlignLines(const TFeldBasis* AktFeld, float AktLeft, float AktTop, float AktRight, float AktBottom,
                       float& LeftS, float& LeftE, float& TopS, float& TopE, float& RightS, float& RightE,
                       float& BottomS, float& BottomE) const;

private:
    void Move(TLayer* Layer, int32_t To);

    TObject* FParent;
    std::vector<std::unique_ptr<TLayer>> FLayers;
    TLayer* FAktLayer = nullptr;
    int32_t FSeitenID;
    TPreview* FPreview;
};

// The layer set of the page shown; nil when none is shown.
extern TLayers* AktLayers;
void SetAktLayers(TLayers* Layers);
// Told as a layer set is freed, before its layers go.
extern std::function<void(TLayers*)> LayersFreedHook;

/*
 * Owns the layers of one page through unique_ptr in FLayers, where vector position is stacking
 * order, and keeps a plain pointer, FAktLayer, to the active one among them. Loading is two steps:
 * Read rebuilds the list, then ReadAktLayer picks the active layer. Painting is split around the
 * active layer: PaintBackground covers what lies beneath it and PaintForeground what lies above.
 * Reordering goes through Move, and activation through ActivateLayer. The global AktLayers names
 * the set in use, and other code reaches it through hooks.
 */
#include "document/layout/Layers.h"

#include "document/fields/Felder.h"
#include "document/layout/LayoutBasis.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"

#include <algorithm>

TLayers* AktLayers = nullptr;
std::function<void(TLayers*)> LayersFreedHook;

namespace {

// Case-insensitive in the user's locale, as names are shown.
int32_t CompareNames(const QString& A, const QString& B)
{
    return QString::localeAwareCompare(A.toLower(), B.toLower());
}

} // namespace

void SetAktLayers(TLayers* Layers)
{
    // The hook lambdas capture nothing and look at AktLayers when called, so they follow a later
    // change of the set and return nil once it is gone.
    AktLayers = Layers;
    AktLayerHook = [] { return AktLayers ? AktLayers->AktLayer() : nullptr; };
    AddFeldToLayerHook = [](TLayer* Layer, TFeldBasis* Feld) { Layer->AddFeld(Feld); };
}

TLayers::TLayers(TObject* Parent, int32_t SeitenID, TPreview* Preview)
    : FParent(Parent), FSeitenID(SeitenID), FPreview(Preview)
{}

TLayers::~TLayers()
{
    // The hook runs while the layers still exist. AktLayers is cleared before the member vector
    // frees them, so code called during their destruction cannot reach this set through the
    // global.
    if (LayersFreedHook)
        LayersFreedHook(this);
    if (AktLayers == this)
        AktLayers = nullptr;
}

void TLayers::Read(TReader* Reader)
{
    Clear();
    // Each record starts with a True that the loop consumes; the TLayer constructor reads the
    // rest. Write ends the list with the False that stops this loop.
    while (Reader->ReadBoolean())
        AddLayer(new TLayer(FPreview, Reader));
}

void TLayers::Write(TWriter* Writer) const
{
    for (const auto& layer : FLayers)
        layer->Write(Writer);
    Writer->WriteBoolean(false);
}

void TLayers::ReadAktLayer(TReader* Reader)
{
    // WriteAktLayer stores 0 when nothing is active. IDs from GetNextID start at 1, so for a set
    // numbered that way 0 finds nothing and the top layer is taken.
    const int32_t id = Reader->ReadInteger();
    TLayer* layer = Find(id);
    if (!layer && Count() > 0)
        layer = FLayers.back().get();
    if (!layer)
        layer = Empty();
    ActivateLayer(layer);
}

void TLayers::WriteAktLayer(TWriter* Writer) const { Writer->WriteInteger(FAktLayer ? FAktLayer->LayerID() : 0); }

// ---------------------------------------------------------------- creating and deleting

void TLayers::AddLayer(TLayer* Layer) { FLayers.emplace_back(Layer); }

TLayer* TLayers::AddNewLayer()
{
    // Takes the lowest free number, regardless of the ID: with "Ebene 1" and "ebene 3" present the
    // new name is "Ebene 2", as Find ignores case.
    int32_t n = 1;
    while (Find(QStringLiteral("Ebene %1").arg(n)))
        ++n;
    return AddNewLayer(GetNextID(), QStringLiteral("Ebene %1").arg(n));
}

TLayer* TLayers::AddNewLayer(int32_t LayerID, const QString& Name) { return InsertNewLayer(LayerID, -1, Name); }

TLayer* TLayers::InsertNewLayer(int32_t LayerID, int32_t LayerIdx, const QString& Name)
{
    auto layer = std::make_unique<TLayer>(FPreview, Name);
    layer->SetLayerID(LayerID);
    TLayer* result = layer.get();
    // A negative index or one beyond Count() appends on top; AddNewLayer relies on this by passing
    // -1.
    if (LayerIdx < 0 || LayerIdx > Count())
        FLayers.push_back(std::move(layer));
    else
        FLayers.insert(FLayers.begin() + LayerIdx, std::move(layer));
    return result;
}

int32_t TLayers::GetNextID() const
{
    // One above the highest ID in use, so gaps stay unfilled: IDs 1 and 4 give 5, and an empty set
    // gives 1.
    int32_t id = 0;
    for (const auto& layer : FLayers)
        id = std::max(id, layer->LayerID());
    return id + 1;
}

void TLayers::Clear()
{
    // FAktLayer points into FLayers and must be reset before the layers are freed.
    FAktLayer = nullptr;
    FLayers.clear();
}

TLayer* TLayers::Empty()
{
    Clear();
    return AddNewLayer(GetNextID(), QStringLiteral("Standard"));
}

void TLayers::DeleteLayer(TLayer* Layer, TLayer* NewAktLayer)
{
    const int32_t index = IndexOfLayer(Layer);
    if (index < 0)
        return;
    // Without a given successor the layer above takes over, or the one below when the top layer
    // goes: of three layers, deleting index 0 picks 1 and deleting index 2 picks 1 as well.
    if (!NewAktLayer && Count() > 1)
        NewAktLayer = index == Count() - 1 ? GetLayer(index - 1) : GetLayer(index + 1);
    // Activation comes before the erase because ActivateLayer still calls PutActive on the layer
    // that is leaving.
    if (NewAktLayer && NewAktLayer != Layer)
        ActivateLayer(NewAktLayer);
    // Reached when no other layer took over, such as when the last one is deleted; the pointer
    // must not outlive its layer.
    if (FAktLayer == Layer)
        FAktLayer = nullptr;
    FLayers.erase(FLayers.begin() + index);
    LayoutModified = true;
}

// ---------------------------------------------------------------- lookup

int32_t TLayers::IndexOfLayer(const TLayer* Layer) const
{
    auto it = std::ranges::find_if(FLayers, [Layer](const auto& l) { return l.get() == Layer; });
    return it == FLayers.end() ? -1 : static_cast<int32_t>(it - FLayers.begin());
}

TLayer* TLayers::Find(int32_t ID) const
{
    auto it = std::ranges::find_if(FLayers, [ID](const auto& l) { return l->LayerID() == ID; });
    return it == FLayers.end() ? nullptr : it->get();
}

TLayer* TLayers::Find(const QString& Name) const
{
    auto it = std::ranges::find_if(FLayers, [&Name](const auto& l) { return CompareNames(l->Name(), Name) == 0; });
    return it == FLayers.end() ? nullptr : it->get();
}

bool TLayers::NameExists(const QString& Name, const TLayer* AktLayer) const
{
    // AktLayer is left out of the comparison, so a layer being renamed does not clash with its own
    // name.
    return std::ranges::any_of(
        FLayers, [&](const auto& l) { return l.get() != AktLayer && CompareNames(l->Name(), Name) == 0; });
}

std::vector<TLayer*> TLayers::SortedByName(const TLayer* Exclude) const
{
    std::vector<TLayer*> result;
    for (const auto& layer : FLayers)
        if (layer.get() != Exclude)
            result.push_back(layer.get());
    // The stable sort keeps layers whose names compare equal in stacking order.
    std::ranges::stable_sort(result,
                             [](const TLayer* a, const TLayer* b) { return CompareNames(a->Name(), b->Name()) < 0; });
    return result;
}

// ---------------------------------------------------------------- activating

void TLayers::ActivateLayer(TLayer* Layer)
{
    // A layer that is not in this set is refused too, which keeps FAktLayer either nil or pointing
    // into FLayers.
    if (!Layer || Layer == FAktLayer || IndexOfLayer(Layer) < 0)
        return;
    if (FAktLayer)
        FAktLayer->PutActive(false);
    FAktLayer = Layer;
    Layer->PutActive(true);
    if (AktLayers == this && InvalidatePreviewHook)
        InvalidatePreviewHook(FPreview);
}

// ---------------------------------------------------------------- reordering

void TLayers::Move(TLayer* Layer, int32_t To)
{
    const int32_t from = IndexOfLayer(Layer);
    if (from < 0 || To < 0 || To >= Count() || from == To)
        return;
    // The pointer is moved out first, so erase removes an empty slot and the layer survives. To is
    // the final index: moving A to 2 in A B C D leaves B C D, then B C A D.
    auto layer = std::move(FLayers[from]);
    FLayers.erase(FLayers.begin() + from);
    FLayers.insert(FLayers.begin() + To, std::move(layer));
    if (InvalidatePreviewHook)
        InvalidatePreviewHook(FPreview);
}

void TLayers::MoveTop(TLayer* Layer) { Move(Layer, Count() - 1); }

void TLayers::MoveBottom(TLayer* Layer) { Move(Layer, 0); }

void TLayers::MoveUp(TLayer* Layer) { Move(Layer, IndexOfLayer(Layer) + 1); }

void TLayers::MoveDown(TLayer* Layer)
{
    const int32_t index = IndexOfLayer(Layer);
    if (index > 0)
        Move(Layer, index - 1);
}

void TLayers::UpdateLayerPos(const TIntegerDynArray& LayerIDs)
{
    // Settles positions from the bottom up: order 1 2 3 with recorded IDs 3 1 2 becomes 3 1 2 at
    // the first step, and the later steps find their layers in place. Unknown IDs are passed over.
    for (int32_t i = 0; i < static_cast<int32_t>(LayerIDs.size()) && i < Count(); ++i)
        if (TLayer* layer = Find(LayerIDs[i]))
            Move(layer, i);
}

TIntegerDynArray TLayers::LayerIDs() const
{
    TIntegerDynArray ids;
    for (const auto& layer : FLayers)
        ids.push_back(layer->LayerID());
    return ids;
}

void TLayers::MoveFelderTo(TLayer* Layer)
{
    for (const auto& layer : FLayers)
        Layer->MoveFelder(layer.get(), true);
}

void TLayers::DelFelder()
{
    for (const auto& layer : FLayers)
        layer->DelFelder();
}

// ---------------------------------------------------------------- painting

void TLayers::Paint(TMyGraphics* Graphics, TLayoutBereich* Bereich)
{
    for (const auto& layer : FLayers)
        layer->Paint(Graphics, Bereich);
}

void TLayers::PaintBackground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld)
{
    // Stops at the active layer, whose own background part is painted last. With no active layer
    // the loop paints the whole stack, and PaintForeground then paints nothing, so no layer
    // appears twice.
    for (const auto& layer : FLayers) {
        if (layer.get() == FAktLayer) {
            layer->PaintBackground(Graphics, Bereich, AktFeld);
            return;
        }
        layer->Paint(Graphics);
    }
}

void TLayers::PaintForeground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld)
{
    const int32_t index = IndexOfLayer(FAktLayer);
    if (index < 0)
        return;
    FAktLayer->PaintForeground(Graphics, Bereich, AktFeld);
    for (int32_t i = index + 1; i < Count(); ++i)
        GetLayer(i)->Paint(Graphics);
}

void TLayers::GetAlignLines(const TFeldBasis* AktFeld, float AktLeft, float AktTop, float AktRight, float AktBottom,
                            float& LeftS, float& LeftE, float& TopS, float& TopE, float& RightS, float& RightE,
                            float& BottomS, float& BottomE) const
{
    // The segment ends are passed by reference from layer to layer, so each call continues from
    // what the previous ones left.
    for (const auto& layer : FLayers)
        layer->GetAlignLines(AktFeld, AktLeft, AktTop, AktRight, AktBottom, LeftS, LeftE, TopS, TopE, RightS, RightE,
                             BottomS, BottomE);
}

// TUndoRedo: restoring layers, the layout, regions, and a page's grid and guide lines.
#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "platform/rtl/Exceptions.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoFeld.h"
#include "workspace/undo/UndoRedoStuff.h"

namespace {

// Turns a failed lookup by ID into an exception, so callers can use the result without a null
// check. Each step calls it before it records or changes a layer; when it raises, Finish is not
// reached.
TLayer* Need(TLayer* Layer)
{
    if (!Layer)
        throw Exception(QStringLiteral("Die Ebene dieses Schritts gibt es nicht mehr."));
    return Layer;
}

// The hook is optional, the activation is not. Callers run this last, once the layer is in Layers
// and has its fields back.
void ShowLayer(TLayers* Layers, TLayer* Layer)
{
    if (UndoHooks.AddLayer)
        UndoHooks.AddLayer(Layer, nullptr);
    Layers->ActivateLayer(Layer);
}

// With the hook set, Layers->DeleteLayer is not called here, so the hook has to remove the layer
// itself. NewAktLayer may be null, as when a deletion is redone.
void DeleteLayer(TLayers* Layers, TLayer* Layer, TLayer* NewAktLayer)
{
    if (UndoHooks.DeleteLayer)
        UndoHooks.DeleteLayer(Layer, NewAktLayer);
    else
        Layers->DeleteLayer(Layer, NewAktLayer);
}

void RowChanged(TLayer* Layer)
{
    if (UndoHooks.LayerRowChanged)
        UndoHooks.LayerRowChanged(Layer);
}

void FillListBox(TLayer* Layer)
{
    if (UndoHooks.FillListBox)
        UndoHooks.FillListBox(Layer);
}

TLayoutBasis* Layout()
{
    TLayoutBasis* layout = DocumentLayout();
    if (!layout)
        throw Exception(QStringLiteral("Es ist kein Layout geöffnet."));
    return layout;
}

} // namespace

// Finds the page by its ID and raises when the page or its layers are gone, so the layer steps can
// chain Layers() directly. Layer steps pass LayersOnly as true, grid and guide line steps as
// false.
TLayoutSeite* TUndoRedo::ShowSeite(int32_t SeitenID, bool LayersOnly) const
{
    TLayoutSeite* seite = SeitenPool().FindSeite(SeitenID);
    if (!seite || !seite->Layers())
        throw Exception(QStringLiteral("Die Seite dieses Schritts gibt es nicht mehr."));
    // Without a hook the layer steps still make the page's layers current; for grid and guide
    // lines the page is then returned without being shown.
    if (LayersOnly) {
        if (UndoHooks.ShowPageLayers)
            UndoHooks.ShowPageLayers(seite);
        else
            SetAktLayers(seite->Layers());
    } else if (UndoHooks.ShowPage) {
        UndoHooks.ShowPage(seite);
    }
    return seite;
}

// ---------------------------------------------------------------- layers

void TUndoRedo::UndoLayerNew()
{
    auto* p = Newest<TUndoLayerNew>(true);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* neu = Need(layers->Find(p->LayerID()));
    TLayer* alt = layers->Find(p->OldAktLayer());
    // The redo item is built from the live layer, so this has to come before DeleteLayer. The
    // formerly active layer does not go through Need and may be null.
    AddRedo(new TUndoLayerNew(p->SeitenID(), neu, alt));
    DeleteLayer(layers, neu, alt);
    Finish(true);
}

void TUndoRedo::RedoLayerNew()
{
    auto* p = Newest<TUndoLayerNew>(false);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* alt = layers->Find(p->OldAktLayer());
    // The layer is made again under its recorded ID, because other steps on the stacks name it by
    // that ID alone.
    TLayer* neu = layers->AddNewLayer(p->LayerID(), p->LayerName());
    AddUndoLayerNew(p->SeitenID(), neu, alt, false);
    ShowLayer(layers, neu);
    Finish(false);
}

// Undo and redo are the same exchange: the live state is recorded for the opposite direction, then
// overwritten from p. If a layer was renamed from A to B, the undo item holds A; undoing records B
// for the redo and then sets A.
void TUndoRedo::LayerChanged(bool Undo)
{
    auto* p = Newest<TUndoLayerChanged>(Undo);
    TLayer* layer = Need(ShowSeite(p->SeitenID(), true)->Layers()->Find(p->LayerID()));
    Keep(Undo, new TUndoLayerChanged(p, layer));
    layer->SetName(p->LayerName());
    layer->PutSichtbar(p->LayerSichtbar());
    layer->PutDruckbar(p->LayerDruckbar());
    RowChanged(layer);
    Finish(Undo);
}

void TUndoRedo::UndoLayerChanged() { LayerChanged(true); }
void TUndoRedo::RedoLayerChanged() { LayerChanged(false); }

void TUndoRedo::LayerFields(bool Undo)
{
    auto* p = Newest<TUndoLayerFields>(Undo);
    TLayer* layer = Need(ShowSeite(p->SeitenID(), true)->Layers()->Find(p->LayerID()));
    // The present order has to be recorded before UpdateFelderSort replaces it, or the opposite
    // step would restore the order just set.
    Keep(Undo, new TUndoLayerFields(p->SeitenID(), layer));
    layer->UpdateFelderSort(p->Felder());
    FillListBox(layer);
    Finish(Undo);
}

void TUndoRedo::UndoLayerFields() { LayerFields(true); }
void TUndoRedo::RedoLayerFields() { LayerFields(false); }

// LayerID is the source layer and ToLayerID the target, in both directions. Say field 2 moved from
// a source [1, 2] to a target [3]: the undo item holds [1, 2] and [3], and undoing records [1] and
// [3, 2] before putting the old lists back.
void TUndoRedo::LayerFldMoved(bool Undo)
{
    auto* p = Newest<TUndoLayerFldMoved>(Undo);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* quelle = Need(layers->Find(p->LayerID()));
    TLayer* ziel = Need(layers->Find(p->ToLayerID()));
    Keep(Undo, new TUndoLayerFldMoved(p->SeitenID(), quelle, ziel));
    ziel->UpdateFelder(p->Target());
    quelle->UpdateFelder(p->Source());
    FillListBox(ziel);
    FillListBox(quelle);
    Finish(Undo);
}

void TUndoRedo::UndoLayerFldMoved() { LayerFldMoved(true); }
void TUndoRedo::RedoLayerFldMoved() { LayerFldMoved(false); }

// In this item LayerID is the layer that received the copies and FromLayerID the source, the
// reverse of LayerFldMoved.
void TUndoRedo::UndoLayerFldCopied()
{
    auto* p = Newest<TUndoLayerFldCopied>(true);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* ziel = Need(layers->Find(p->LayerID()));
    auto* neu = new TUndoLayerFldCopied(p->Text(), p->SeitenID(), p->FromLayerID(), ziel);
    // Copies that are no longer live are skipped. The rest are all recorded in a first pass, since
    // the second one frees them.
    std::vector<TFeldBasis*> kopien;
    for (const auto& item : p->NeuFelder())
        if (TFeldBasis* feld = UndoFelder()->Find(item->Feld()->ID())) {
            neu->AddField(feld);
            kopien.push_back(feld);
        }
    AddRedo(neu);
    for (TFeldBasis* feld : kopien) {
        // The field leaves the document and the layer before it is freed, so that neither keeps a
        // pointer to it.
        UndoFelder()->FindAndRemove(feld->ID());
        ziel->DelFeld(feld);
        DeleteUndoFeld(feld);
    }
    FillListBox(ziel);
    layers->ActivateLayer(p->FromLayerID());
    Finish(true);
}

void TUndoRedo::RedoLayerFldCopied()
{
    auto* p = Newest<TUndoLayerFldCopied>(false);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* ziel = Need(layers->Find(p->LayerID()));
    auto* neu = new TUndoLayerFldCopied(p->Text(), p->SeitenID(), p->FromLayerID(), ziel);
    for (const auto& item : p->NeuFelder())
        if (TFeldBasis* feld = item->CloneField()) {
            // The field goes onto the layer before AddField, because a snapshot takes layer ID and
            // paint position from the field's layer. The recorded LayerIdx is not used here.
            ziel->InsertFeld(feld, -1);
            neu->AddField(feld);
        }
    AddUndo(neu, false);
    FillListBox(ziel);
    layers->ActivateLayer(p->FromLayerID());
    Finish(false);
}

void TUndoRedo::LayerMoved(bool Undo)
{
    auto* p = Newest<TUndoLayerMoved>(Undo);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* layer = Need(layers->Find(p->LayerID()));
    // The item holds the order of all layers, not one index. With [1, 2, 3] changed to [2, 3, 1],
    // undoing records the second list and applies the first.
    Keep(Undo, new TUndoLayerMoved(layers, layer));
    layers->UpdateLayerPos(p->Layer());
    layers->ActivateLayer(layer);
    Finish(Undo);
}

void TUndoRedo::UndoLayerMoved() { LayerMoved(true); }
void TUndoRedo::RedoLayerMoved() { LayerMoved(false); }

// A deleted layer comes back, and a duplicated one goes again, with a full snapshot of its fields.
TLayer* TUndoRedo::LayerInsert(bool Undo)
{
    // Serves both kinds of item, as TUndoLayerDuplicated derives from TUndoLayerDeleted. The
    // action tells them apart before the cast further down.
    auto* p = Newest<TUndoLayerDeleted>(Undo);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* layer = layers->InsertNewLayer(p->LayerID(), p->LayerIdx(), p->LayerName());
    layer->PutSichtbar(p->LayerSichtbar());
    layer->PutDruckbar(p->LayerDruckbar());
    // Items are in paint order, so each insertion finds the fields below it already in place and
    // the recorded index fits.
    for (const auto& item : p->Felder())
        if (TFeldBasis* feld = item->CloneField())
            layer->InsertFeld(feld, item->LayerIdx());
    // The selection is a list of field IDs, so the fields have to be on the layer first.
    layer->UpdateSelFelder(p->SelFelder());
    // Recorded only now, because a full snapshot reads fields and selection from the live layer.
    if (p->Action() == uaLayerDuplicated)
        Keep(Undo, new TUndoLayerDuplicated(layers, layer, static_cast<TUndoLayerDuplicated*>(p)->FromLayerID()));
    else
        // The redo takes a full snapshot again; it needs only the IDs.
        Keep(Undo, new TUndoLayerDeleted(p->Text(), layers, layer));
    FillListBox(layer);
    ShowLayer(layers, layer);
    Finish(Undo);
    return layer;
}

void TUndoRedo::LayerRemove(bool Undo)
{
    auto* p = Newest<TUndoLayerDeleted>(Undo);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* layer = Need(layers->Find(p->LayerID()));
    // Stays null for a deleted layer, which names no successor. For a duplicate it is the layer
    // copied from, if that still exists; otherwise 0 is recorded as its ID.
    TLayer* danach = nullptr;
    if (p->Action() == uaLayerDuplicated) {
        danach = layers->Find(static_cast<TUndoLayerDuplicated*>(p)->FromLayerID());
        Keep(Undo, new TUndoLayerDuplicated(layers, layer, danach ? danach->LayerID() : 0));
    } else {
        Keep(Undo, new TUndoLayerDeleted(layers, layer));
    }
    // The snapshot above has to be complete by now: LayerInsert rebuilds the fields from such
    // items alone.
    layer->DelFelder();
    DeleteLayer(layers, layer, danach);
    Finish(Undo);
}

void TUndoRedo::UndoLayerDeleted() { LayerInsert(true); }
void TUndoRedo::RedoLayerDeleted() { LayerRemove(false); }
// A duplicate mirrors a deletion: undoing removes the layer, redoing inserts it.
void TUndoRedo::UndoLayerDuplicated() { LayerRemove(true); }
void TUndoRedo::RedoLayerDuplicated() { LayerInsert(false); }

void TUndoRedo::UndoLayerDelMoved()
{
    auto* p = Newest<TUndoLayerDelMoved>(true);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    // Looked up before the layer is inserted, so a missing target does not leave an empty layer
    // behind.
    TLayer* ziel = Need(layers->Find(p->ToLayerID()));
    TLayer* layer = layers->InsertNewLayer(p->LayerID(), p->LayerIdx(), p->LayerName());
    layer->PutSichtbar(p->LayerSichtbar());
    layer->PutDruckbar(p->LayerDruckbar());
    // Recorded while the new layer is still empty and the target holds everything, which is the
    // state a redo has to reach. If fields 1 and 2 went to a target with field 3, this stores an
    // empty source and [3, 1, 2]; the next lines then restore [3] and [1, 2].
    AddRedo(new TUndoLayerDelMoved(layers, layer, ziel));
    ziel->UpdateFelder(p->Target());
    layer->UpdateFelder(p->Source());
    layer->UpdateSelFelder(p->SelFelder());
    FillListBox(ziel);
    FillListBox(layer);
    ShowLayer(layers, layer);
    Finish(true);
}

void TUndoRedo::RedoLayerDelMoved()
{
    auto* p = Newest<TUndoLayerDelMoved>(false);
    TLayers* layers = ShowSeite(p->SeitenID(), true)->Layers();
    TLayer* layer = Need(layers->Find(p->LayerID()));
    TLayer* ziel = Need(layers->Find(p->ToLayerID()));
    AddUndoLayerDelMoved(layers, layer, ziel, false);
    // The target takes over the fields and the layer gets its recorded, empty list before it is
    // deleted, so the moved fields outlive it.
    ziel->UpdateFelder(p->Target());
    layer->UpdateFelder(p->Source());
    DeleteLayer(layers, layer, nullptr);
    layers->ActivateLayer(ziel);
    FillListBox(ziel);
    Finish(false);
}

// ---------------------------------------------------------------- layout and region

void TUndoRedo::Layout(bool Undo)
{
    auto* p = Newest<TUndoLayout>(Undo);
    // The :: is needed, since plain Layout means the member function here.
    TLayoutBasis* layout = ::Layout();
    Keep(Undo, new TUndoLayout(p->Text(), layout));
    layout->Assign(p->Layout());
    Finish(Undo);
}

void TUndoRedo::UndoLayout() { Layout(true); }
void TUndoRedo::RedoLayout() { Layout(false); }

void TUndoRedo::Region(bool Undo)
{
    auto* p = Newest<TUndoRegion>(Undo);
    // A region is found by sheet kind, page index and region type, not by an ID.
    TLayoutBereich* bereich = ::Layout()->GetBereich(p->BlattArt(), p->SeitenIdx(), p->Bereich()->BereichTyp());
    if (!bereich)
        throw Exception(QStringLiteral("Der Bereich dieses Schritts gibt es nicht mehr."));
    Keep(Undo, new TUndoRegion(uaRegionChanged, bereich->Clone()));
    bereich->Assign(p->Bereich());
    Finish(Undo);
}

void TUndoRedo::UndoRegion() { Region(true); }
void TUndoRedo::RedoRegion() { Region(false); }

// ---------------------------------------------------------------- grid and guide lines

void TUndoRedo::Grid(bool Undo)
{
    auto* p = Newest<TUndoGrid>(Undo);
    auto* gitter = static_cast<TGitter*>(ShowSeite(p->SeitenID(), false)->Gitter());
    Keep(Undo, new TUndoGrid(p->SeitenID(), gitter->Clone()));
    // The live grid is overwritten in place rather than replaced, so pointers to it stay valid;
    // the item just kept owns a separate clone.
    gitter->Assign(p->Gitter());
    Finish(Undo);
}

void TUndoRedo::UndoGrid() { Grid(true); }
void TUndoRedo::RedoGrid() { Grid(false); }

void TUndoRedo::Guidelines(bool Undo)
{
    auto* p = Newest<TUndoGuidelines>(Undo);
    auto* linien = static_cast<TFuehrungslinien*>(ShowSeite(p->SeitenID(), false)->FLinien());
    Keep(Undo, new TUndoGuidelines(p->SeitenID(), linien->Clone()));
    linien->Assign(p->Linien());
    Finish(Undo);
}

void TUndoRedo::UndoGuidelines() { Guidelines(true); }
void TUndoRedo::RedoGuidelines() { Guidelines(false); }

// A line comes back with its ID as the active line.
void TUndoRedo::GuidelineAdd(bool Undo)
{
    auto* p = Newest<TUndoGline>(Undo);
    auto* linien = static_cast<TFuehrungslinien*>(ShowSeite(p->SeitenID(), false)->FLinien());
    // The line is not live yet, so the record is copied from p. It needs a clone of its own, as
    // the one made next goes to the page's lines.
    Keep(Undo, new TUndoGline(p->Action(), p->SeitenID(), p->OldAktID(), new TFuehrungslinie(p->Linie())));
    auto* linie = new TFuehrungslinie(p->Linie());
    linie->SetOwner(linien);
    // Removes a line that already has this ID, so that the ID does not occur twice.
    linien->DelLinie(linie->ID());
    linien->AddLinie(linie, false);
    linie->UpdatePosition(linien->OutRect());
    linien->ActivateLine(linie->ID());
    Finish(Undo);
}

void TUndoRedo::GuidelineRemove(bool Undo)
{
    auto* p = Newest<TUndoGline>(Undo);
    auto* linien = static_cast<TFuehrungslinien*>(ShowSeite(p->SeitenID(), false)->FLinien());
    // Copied from p, not from the live line, so the opposite step brings the line back as p holds
    // it. OldAktID is passed on for the next removal, which activates that line again.
    Keep(Undo, new TUndoGline(p->Action(), p->SeitenID(), p->OldAktID(), new TFuehrungslinie(p->Linie())));
    linien->DelLinie(p->Linie()->ID());
    linien->ActivateLine(p->OldAktID());
    Finish(Undo);
}

void TUndoRedo::GuidelineChanged(bool Undo)
{
    auto* p = Newest<TUndoGline>(Undo);
    auto* linien = static_cast<TFuehrungslinien*>(ShowSeite(p->SeitenID(), false)->FLinien());
    // Activates the line and finds it in one call; a null result means it is gone, and the step
    // stops before recording.
    TFuehrungslinie* linie = linien->ActivateLine(p->Linie()->ID());
    if (!linie)
        throw Exception(QStringLiteral("Die Führungslinie dieses Schritts gibt es nicht mehr."));
    Keep(Undo, new TUndoGline(p->Action(), p->Text(), p->SeitenID(), new TFuehrungslinie(linie)));
    linie->Assign(p->Linie());
    // The position depends on the page's OutRect as well as on the assigned values, so it is
    // updated after Assign.
    linie->UpdatePosition(linien->OutRect());
    if (UndoHooks.ShowHint)
        UndoHooks.ShowHint(linie);
    Finish(Undo);
}

void TUndoRedo::UndoGuidelineNew() { GuidelineRemove(true); }
void TUndoRedo::RedoGuidelineNew() { GuidelineAdd(false); }
void TUndoRedo::UndoGuidelineChanged() { GuidelineChanged(true); }
void TUndoRedo::RedoGuidelineChanged() { GuidelineChanged(false); }
void TUndoRedo::UndoGuidelineDeleted() { GuidelineAdd(true); }
void TUndoRedo::RedoGuidelineDeleted() { GuidelineRemove(false); }

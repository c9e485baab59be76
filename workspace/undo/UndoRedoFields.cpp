// TUndoRedo: restoring fields, group fields and selections of several fields.
#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "workspace/undo/UndoFeld.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <algorithm>
#include <functional>

namespace {

void RefillLayerList(TLayer* Layer)
{
    if (Layer && UndoHooks.FillListBox)
        UndoHooks.FillListBox(Layer);
}

// Takes the field off its layer, and out of the layer's remembered selection.
void RemoveFromLayer(TLayer* Layer, TFeldBasis* Feld)
{
    if (!Layer)
        return;
    Layer->DelFeld(Feld);
    std::vector<TFeldBasis*> sel = Layer->SelFelder();
    if (std::erase(sel, Feld) > 0)
        Layer->SetSelFelder(std::move(sel));
}

void InsertIntoLayer(TLayer* Layer, TFeldBasis* Feld, int32_t Index)
{
    if (Layer)
        Layer->InsertFeld(Feld, Index);
    else
        Feld->SetLayer(nullptr);
}

void Select(TFeldBasis* Feld, TSelBuffer& SelBuffer)
{
    Feld->PutSelected(true);
    Feld->UpdateInspektorNode();
    SelBuffer.push_back(Feld);
}

using TPaare = std::vector<std::pair<TUndoField*, TFeldBasis*>>;

// The live fields of the items, each handed to Record (which captures its present state).
TPaare LiveFields(const std::vector<std::unique_ptr<TUndoField>>& Items, const std::function<void(TFeldBasis*)>& Record)
{
    TPaare paare;
    for (const auto& item : Items)
        if (TFeldBasis* feld = UndoFelder()->Find(item->Feld()->ID())) {
            Record(feld);
            paare.emplace_back(item.get(), feld);
        }
    return paare;
}

// Gives each live field, and a group's members, the values of its snapshot.
void RestoreValues(const TPaare& Paare, const std::function<void(TFeldBasis*)>& Then)
{
    for (auto [item, feld] : Paare) {
        TLayer* layer = item->FindLayer();
        feld->CopyValues(item->Feld());
        feld->SetLayer(layer);
        Then(feld);
        item->CopyFields(layer);
    }
}

} // namespace

// ---------------------------------------------------------------- one field or group field

// Taking back a new field, or doing a deletion again: the live field leaves its layer and the document.
TFeldBasis* TUndoRedo::FieldRemove(bool Undo)
{
    TUndoField* p = Newest<TUndoField>(Undo);
    TLayer* layer = p->FindLayer();
    if (TFeldBasis* feld = UndoFelder()->FindAndRemove(p->Feld()->ID())) {
        feld->SetLayer(layer);
        Keep(Undo, MakeUndoField(p->Action(), p->Text(), feld).release());
        RemoveFromLayer(layer, feld);
        DeleteUndoFeld(feld);
        RefillLayerList(layer);
    }
    Finish(Undo);
    return nullptr;
}

// Doing a new field again, or taking a deletion back: the field comes back with its ID and members.
TFeldBasis* TUndoRedo::FieldInsert(bool Undo)
{
    TUndoField* p = Newest<TUndoField>(Undo);
    TLayer* layer = p->FindLayer();
    TFeldBasis* feld = p->CloneField();
    if (feld) {
        InsertIntoLayer(layer, feld, p->LayerIdx());
        Keep(Undo, MakeUndoField(p->Action(), p->Text(), feld).release());
        feld->UpdateInspektorNode();
        RefillLayerList(layer);
    }
    Finish(Undo);
    return feld;
}

TFeldBasis* TUndoRedo::FieldChanged(bool Undo)
{
    TUndoField* p = Newest<TUndoField>(Undo);
    TLayer* layer = p->FindLayer();
    TFeldBasis* feld = UndoFelder()->Find(p->Feld()->ID());
    if (feld) {
        Keep(Undo, MakeUndoField(p->Action(), p->Text(), feld).release());
        feld->CopyValues(p->Feld());
        feld->SetLayer(layer);
        feld->UpdateInspektorNode();
        p->CopyFields(layer);
    }
    Finish(Undo);
    return feld;
}

TFeldBasis* TUndoRedo::GetUndoFieldNew() { return FieldRemove(true); }
TFeldBasis* TUndoRedo::GetRedoFieldNew() { return FieldInsert(false); }
TFeldBasis* TUndoRedo::GetUndoFieldChanged() { return FieldChanged(true); }
TFeldBasis* TUndoRedo::GetRedoFieldChanged() { return FieldChanged(false); }
TFeldBasis* TUndoRedo::GetUndoFieldDeleted() { return FieldInsert(true); }
TFeldBasis* TUndoRedo::GetRedoFieldDeleted() { return FieldRemove(false); }
TFeldBasis* TUndoRedo::GetUndoFldGroupNew() { return FieldRemove(true); }
TFeldBasis* TUndoRedo::GetRedoFldGroupNew() { return FieldInsert(false); }
TFeldBasis* TUndoRedo::GetUndoFldGroupChanged() { return FieldChanged(true); }
TFeldBasis* TUndoRedo::GetRedoFldGroupChanged() { return FieldChanged(false); }
TFeldBasis* TUndoRedo::GetUndoFldGroupDeleted() { return FieldInsert(true); }
TFeldBasis* TUndoRedo::GetRedoFldGroupDeleted() { return FieldRemove(false); }

// ---------------------------------------------------------------- grouping and ungrouping

// Makes the group again at its recorded place and takes the live members into it.
TFeldBasis* TUndoRedo::FldGroupRegroup(bool Undo)
{
    auto* p = Newest<TUndoFieldGroup>(Undo);
    TLayer* layer = p->FindLayer();
    auto* gruppe = dynamic_cast<TFeldGruppe*>(UndoFelder()->CloneAndAddFeld(p->Feld()));
    if (!gruppe) {
        Finish(Undo);
        return nullptr;
    }
    gruppe->ClearFelder();
    auto* item = new TUndoFieldGroup(p->Action(), QString(), gruppe);
    InsertIntoLayer(layer, gruppe, p->LayerIdx());
    for (const auto& member : p->Felder()) {
        TFeldBasis* feld = member->GetField();
        if (!feld)
            continue;
        // Members take back the values they had inside the group.
        member->ChangeField(layer);
        item->AddField(feld);
        AddGruppenFeld(gruppe, feld);
        RemoveFromLayer(layer, feld);
        feld->PutSelected(false);
        feld->SetInspektorNode(nullptr);
    }
    Keep(Undo, item);
    RefillLayerList(layer);
    Finish(Undo);
    return gruppe;
}

// Dissolves the live group: its members take its place in the paint order, in member order, and
// are left selected. Undoing a grouping also gives the members their values from before it.
TFeldBasis* TUndoRedo::FldGroupDissolve(bool Undo, TSelBuffer* SelBuffer)
{
    auto* p = Newest<TUndoFieldGroup>(Undo);
    TLayer* layer = p->FindLayer();
    auto* gruppe = dynamic_cast<TFeldGruppe*>(UndoFelder()->FindAndRemove(p->Feld()->ID()));
    if (!gruppe) {
        Finish(Undo);
        return nullptr;
    }
    gruppe->SetLayer(layer);
    Keep(Undo, new TUndoFieldGroup(p->Action(), QString(), gruppe));
    int32_t pos = layer ? layer->IndexOfFeld(gruppe) : -1;
    gruppe->ClearFelder();
    for (const auto& member : p->Felder()) {
        TFeldBasis* feld = member->GetField();
        if (!feld)
            continue;
        if (Undo && p->Action() == uaFldGroupGrouped)
            member->ChangeField(layer);
        feld->SetGruppe(nullptr);
        InsertIntoLayer(layer, feld, pos);
        if (pos >= 0)
            ++pos;
        if (SelBuffer)
            Select(feld, *SelBuffer);
    }
    RemoveFromLayer(layer, gruppe);
    DeleteUndoFeld(gruppe);
    RefillLayerList(layer);
    Finish(Undo);
    return nullptr;
}

TFeldBasis* TUndoRedo::GetUndoFldGroupGrouped(TSelBuffer& SelBuffer) { return FldGroupDissolve(true, &SelBuffer); }
TFeldBasis* TUndoRedo::GetRedoFldGroupGrouped() { return FldGroupRegroup(false); }
TFeldBasis* TUndoRedo::GetUndoFldGroupRemoved() { return FldGroupRegroup(true); }
TFeldBasis* TUndoRedo::GetRedoFldGroupRemoved(TSelBuffer& SelBuffer) { return FldGroupDissolve(false, &SelBuffer); }

// ---------------------------------------------------------------- several selected fields

// Taking back new fields, or deleting them again. All fields are recorded before the first leaves
// its layer, so the recorded paint positions are those of the intact layers.
void TUndoRedo::GroupRemove(bool Undo)
{
    auto* p = Newest<TUndoGroup>(Undo);
    std::vector<TFeldBasis*> felder;
    for (const auto& item : p->Gruppe())
        if (TFeldBasis* feld = UndoFelder()->Find(item->Feld()->ID()))
            felder.push_back(feld);
    Keep(Undo, new TUndoGroup(p->Action(), p->Text(), felder));
    for (TFeldBasis* feld : felder) {
        TLayer* layer = feld->Layer();
        UndoFelder()->FindAndRemove(feld->ID());
        RemoveFromLayer(layer, feld);
        DeleteUndoFeld(feld);
        RefillLayerList(layer);
    }
    Finish(Undo);
}

// Bringing fields back at their recorded positions (ascending, so each lands where it was).
void TUndoRedo::GroupInsert(bool Undo, TSelBuffer& SelBuffer, bool Activate)
{
    auto* p = Newest<TUndoGroup>(Undo);
    TLayer* layer = p->Gruppe().empty() ? nullptr : p->Gruppe().front()->FindLayer();
    if (Activate && layer)
        if (const auto* seite = dynamic_cast<const TLayoutSeite*>(p->Gruppe().front()->Feld()->Seite()))
            seite->Layers()->ActivateLayer(layer);
    std::vector<TFeldBasis*> felder;
    for (const auto& item : p->Gruppe())
        if (TFeldBasis* feld = item->CloneField()) {
            InsertIntoLayer(layer, feld, item->LayerIdx());
            Select(feld, SelBuffer);
            felder.push_back(feld);
        }
    // Recorded once the members are back, so that a group's snapshot holds them.
    Keep(Undo, new TUndoGroup(p->Action(), p->Text(), felder));
    RefillLayerList(layer);
    Finish(Undo);
}

void TUndoRedo::GroupChanged(bool Undo, TSelBuffer& SelBuffer)
{
    auto* p = Newest<TUndoGroup>(Undo);
    auto* neu = new TUndoGroup(p->Action(), p->Text());
    const auto paare = LiveFields(p->Gruppe(), [neu](TFeldBasis* f) { neu->AddField(f); });
    Keep(Undo, neu);
    RestoreValues(paare, [&](TFeldBasis* feld) { Select(feld, SelBuffer); });
    Finish(Undo);
}

void TUndoRedo::UndoGroupNew(TSelBuffer&) { GroupRemove(true); }
void TUndoRedo::RedoGroupNew(TSelBuffer& SelBuffer) { GroupInsert(false, SelBuffer, false); }
void TUndoRedo::UndoGroupChanged(TSelBuffer& SelBuffer) { GroupChanged(true, SelBuffer); }
void TUndoRedo::RedoGroupChanged(TSelBuffer& SelBuffer) { GroupChanged(false, SelBuffer); }
void TUndoRedo::UndoGroupDeleted(TSelBuffer& SelBuffer) { GroupInsert(true, SelBuffer, true); }
void TUndoRedo::RedoGroupDeleted(TSelBuffer&) { GroupRemove(false); }

// ---------------------------------------------------------------- several fields without selection

// Group members are restored too, so that the step gives back the whole document.
void TUndoRedo::FieldsChanged(bool Undo)
{
    auto* p = Newest<TUndoFields>(Undo);
    auto* neu = new TUndoFields(p->Action(), p->Text());
    const auto paare = LiveFields(p->Felder(), [neu](TFeldBasis* f) { neu->AddField(f); });
    Keep(Undo, neu);
    RestoreValues(paare, [](TFeldBasis* feld) { feld->UpdateInspektorNode(); });
    Finish(Undo);
}

void TUndoRedo::UndoFieldsChanged() { FieldsChanged(true); }
void TUndoRedo::RedoFieldsChanged() { FieldsChanged(false); }

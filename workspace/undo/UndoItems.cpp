/*
 * Builds the items that record a change to fields, layers, layouts, regions, grids or guide lines.
 * An item takes its snapshot in its constructor, so it has to be made while the state to be kept
 * is still in place. Fields are kept as clones and found again in the document's list by ID, and
 * layers are noted by ID, name and flags, so an item does not depend on the live object still
 * existing. MakeUndoField is the common way in for fields: it picks the single or the group form,
 * and group items hold further items for their members.
 */
#include "workspace/undo/UndoItems.h"

#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "platform/rtl/Exceptions.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoFeld.h"

#include <algorithm>

// ---------------------------------------------------------------- one field

TUndoField::TUndoField(TUndoAction Aktion, const QString& Text, TFeldBasis* Feld) : TUndoItem(Aktion, Text), FFeld(Feld)
{
    // The item keeps the very field it is given, which is why MakeUndoField and TUndoFieldGroup
    // pass a clone and not the live one. Layer ID and position are noted here because TUndoGroup
    // sorts by the position; a field without a layer leaves both at their defaults.
    if (Feld && Feld->Layer()) {
        FLayerID = Feld->Layer()->LayerID();
        FLayerIdx = Feld->Layer()->GetFeldIndex(Feld);
    }
}

TUndoField::~TUndoField() = default;

// Goes through the kept field's page and looks the layer up by ID. The result is null if there is
// no field, if the page is not a TLayoutSeite or if it has no layer set.
TLayer* TUndoField::FindLayer() const
{
    const auto* seite = FFeld ? dynamic_cast<const TLayoutSeite*>(FFeld->Seite()) : nullptr;
    return seite && seite->Layers() ? seite->Layers()->Find(FLayerID) : nullptr;
}

// Writes the kept values into the live field of the same ID, so the object itself stays and
// pointers to it remain valid. A field no longer in the list is passed over. SetLayer comes last
// so that the caller's layer holds, whatever CopyValues did.
void TUndoField::ChangeField(TLayer* AktLayer)
{
    if (TFeldBasis* feld = UndoFelder()->Find(FFeld->ID())) {
        feld->CopyValues(FFeld.get());
        feld->SetLayer(AktLayer);
    }
}

// Adds a fresh clone to the document's list and keeps its own copy, so the step can be repeated.
TFeldBasis* TUndoField::CloneField() { return UndoFelder()->CloneAndAddFeld(FFeld.get()); }

// A single field has no members to handle; this and CopyFields do their work in TUndoFieldGroup.
void TUndoField::CloneFields(TFeldBasis*) {}

void TUndoField::CopyFields(TLayer*) {}

// The field leaves the document's list before it is freed, so the list never holds a dangling
// pointer. DeleteUndoFeld accepts null.
void TUndoField::DeleteField() { DeleteUndoFeld(UndoFelder()->FindAndRemove(FFeld->ID())); }

TFeldBasis* TUndoField::GetField() { return UndoFelder()->Find(FFeld->ID()); }

// ---------------------------------------------------------------- group field

TUndoFieldGroup::TUndoFieldGroup(TUndoAction Aktion, const QString& Text, TFeldBasis* Feld)
    : TUndoField(Aktion, Text, UndoFelder()->CloneFeld(Feld))
{
    // The members are read from the live group passed in, not from the clone. Each goes through
    // MakeUndoField, so a group within a group becomes a nested group item.
    if (auto* gruppe = dynamic_cast<TFeldGruppe*>(Feld))
        for (TFeldBasis* member : gruppe->Felder())
            AddField(member);
}

TUndoFieldGroup::~TUndoFieldGroup() = default;

void TUndoFieldGroup::AddField(TFeldBasis* Feld) { FFelder.push_back(MakeUndoField(FAction, QString(), Feld)); }

// Changes the group itself first and then its members, all with the same target layer; nested
// groups recurse.
void TUndoFieldGroup::ChangeField(TLayer* AktLayer)
{
    TUndoField::ChangeField(AktLayer);
    for (const auto& item : FFelder)
        item->ChangeField(AktLayer);
}

// The new group must exist before its members, which CloneFields creates and attaches to it.
TFeldBasis* TUndoFieldGroup::CloneField()
{
    TFeldBasis* gruppe = TUndoField::CloneField();
    CloneFields(gruppe);
    return gruppe;
}

// Each item puts its own clone into the document's list, and only then is that clone joined to the
// group. A Feld that is not a group is left alone and no members are cloned.
void TUndoFieldGroup::CloneFields(TFeldBasis* Feld)
{
    auto* gruppe = dynamic_cast<TFeldGruppe*>(Feld);
    if (!gruppe)
        return;
    for (const auto& item : FFelder)
        if (TFeldBasis* member = item->CloneField())
            AddGruppenFeld(gruppe, member);
}

// Unlike ChangeField, this updates the members only and leaves the group's own values untouched.
void TUndoFieldGroup::CopyFields(TLayer* AktLayer)
{
    for (const auto& item : FFelder)
        item->ChangeField(AktLayer);
}

// Members go first, each through its own item, and the group last.
void TUndoFieldGroup::DeleteField()
{
    for (const auto& item : FFelder)
        item->DeleteField();
    TFeldBasis* gruppe = UndoFelder()->FindAndRemove(FFeld->ID());
    // The members are gone already; the group must not delete them a second time.
    if (auto* g = dynamic_cast<TFeldGruppe*>(gruppe))
        g->ClearFelder();
    DeleteUndoFeld(gruppe);
}

// More than a lookup: it empties the live group's member list and fills it again from the items,
// in their order. Members no longer in the document drop out, so three items of which one has lost
// its field give a group of two. Returns null if the ID no longer belongs to a group.
TFeldBasis* TUndoFieldGroup::GetField()
{
    auto* gruppe = dynamic_cast<TFeldGruppe*>(TUndoField::GetField());
    if (!gruppe)
        return nullptr;
    gruppe->ClearFelder();
    for (const auto& item : FFelder)
        if (TFeldBasis* member = item->GetField())
            AddGruppenFeld(gruppe, member);
    return gruppe;
}

// Feld must not be null. A group is passed on live, since its item clones it and still has to read
// the members; a single field is cloned here.
std::unique_ptr<TUndoField> MakeUndoField(TUndoAction Aktion, const QString& Text, TFeldBasis* Feld)
{
    if (Feld->FeldType() == ftGruppe)
        return std::make_unique<TUndoFieldGroup>(Aktion, Text, Feld);
    return std::make_unique<TUndoField>(Aktion, Text, UndoFelder()->CloneFeld(Feld));
}

// ---------------------------------------------------------------- several fields

TUndoGroup::TUndoGroup(TUndoAction Aktion, const QString& Text, const std::vector<TFeldBasis*>& Gruppe)
    : TUndoItem(Aktion, Text)
{
    for (TFeldBasis* feld : Gruppe)
        AddField(feld);
}

// Keeps the items sorted by position in the layer, whatever order they arrive in. With positions 2
// and 5 present, a new 4 goes between them; an equal position goes in front of the one already
// there. A pass from front to back thus meets the fields in ascending layer order.
void TUndoGroup::AddField(TFeldBasis* Feld)
{
    auto item = MakeUndoField(FAction, QString(), Feld);
    auto it = std::ranges::lower_bound(FGruppe, item->LayerIdx(), {}, [](const auto& i) { return i->LayerIdx(); });
    FGruppe.insert(it, std::move(item));
}

TUndoFields::TUndoFields(TUndoAction Aktion, const QString& Text, const std::vector<TFeldBasis*>& Felder)
    : TUndoItem(Aktion, Text)
{
    for (TFeldBasis* feld : Felder)
        AddField(feld);
}

// Appends in the caller's order, without the sorting by layer position that TUndoGroup does.
void TUndoFields::AddField(TFeldBasis* Feld) { FFelder.push_back(MakeUndoField(FAction, QString(), Feld)); }

// ---------------------------------------------------------------- layers

namespace {

// A null layer gives a pair of empty quotes, so the item texts can be built without a check.
QString Quoted(const TLayer* Layer) { return QStringLiteral("\"%1\"").arg(Layer ? Layer->Name() : QString()); }

// Notes the selection by ID, in the layer's field order. Layer must not be null.
TIntegerDynArray SelectedIDs(const TLayer* Layer)
{
    TIntegerDynArray ids;
    for (const TFeldBasis* feld : Layer->Felder())
        if (feld->Selected())
            ids.push_back(feld->ID());
    return ids;
}

} // namespace

// Both layers may be null here; a missing one is noted as ID 0, and a missing new layer has an
// empty name.
TUndoLayerNew::TUndoLayerNew(int32_t SeitenID, const TLayer* Layer, const TLayer* OldAktLayer)
    : TUndoLayer(uaLayerNew, QStringLiteral("Ebene ") + Quoted(Layer) + QStringLiteral(" neu"), SeitenID,
                 Layer ? Layer->LayerID() : 0),
      FLayerName(Layer ? Layer->Name() : QString()), FOldAktLayer(OldAktLayer ? OldAktLayer->LayerID() : 0)
{}

TUndoLayerChanged::TUndoLayerChanged(const QString& Text, int32_t SeitenID, const TLayer* Layer)
    : TUndoLayer(uaLayerChanged, QStringLiteral("Ebene ") + Quoted(Layer) + QStringLiteral(": ") + Text, SeitenID,
                 Layer->LayerID()),
      FLayerName(Layer->Name()), FSichtbar(Layer->Sichtbar()), FDruckbar(Layer->Druckbar())
{}

// Takes text and page from an existing item but name and flags from the layer as it is now, giving
// a second item for the same change with a different state.
TUndoLayerChanged::TUndoLayerChanged(const TUndoLayerChanged* Vorbild, const TLayer* Layer)
    : TUndoLayer(uaLayerChanged, Vorbild->Text(), Vorbild->SeitenID(), Layer->LayerID()), FLayerName(Layer->Name()),
      FSichtbar(Layer->Sichtbar()), FDruckbar(Layer->Druckbar())
{}

// The ID list is the whole content: its order is the field order at this moment, so the item has
// to be made before the fields are rearranged.
TUndoLayerFields::TUndoLayerFields(int32_t SeitenID, const TLayer* Layer)
    : TUndoLayer(uaLayerFields,
                 QStringLiteral("Ebene ") + Quoted(Layer) + QStringLiteral(": Objektreihenfolge geändert"), SeitenID,
                 Layer->LayerID()),
      FFelder(Layer->FelderIDs())
{}

// The base holds the source layer's ID and FToLayerID the target's. The field lists of both layers
// are noted together, as a move changes both.
TUndoLayerFldMoved::TUndoLayerFldMoved(int32_t SeitenID, const TLayer* FromLayer, const TLayer* ToLayer)
    : TUndoLayer(uaLayerFldMoved,
                 QStringLiteral("Ebene ") + Quoted(FromLayer) + QStringLiteral(": Objekte nach ") + Quoted(ToLayer) +
                     QStringLiteral(" verschoben"),
                 SeitenID, FromLayer->LayerID()),
      FToLayerID(ToLayer->LayerID()), FSource(FromLayer->FelderIDs()), FTarget(ToLayer->FelderIDs())
{}

// Here the base holds the target layer's ID, where the copies are, and FFromLayerID the source;
// TUndoLayerFldMoved has it the other way round.
TUndoLayerFldCopied::TUndoLayerFldCopied(int32_t SeitenID, const TLayer* FromLayer, const TLayer* ToLayer,
                                         const std::vector<TFeldBasis*>& Kopien)
    : TUndoLayer(uaLayerFldCopied,
                 QStringLiteral("Ebene ") + Quoted(FromLayer) + QStringLiteral(": Objekte nach ") + Quoted(ToLayer) +
                     QStringLiteral(" dupliziert"),
                 SeitenID, ToLayer->LayerID()),
      FFromLayerID(FromLayer->LayerID())
{
    for (TFeldBasis* feld : Kopien)
        AddField(feld);
}

// Starts without fields; the caller adds them through AddField.
TUndoLayerFldCopied::TUndoLayerFldCopied(const QString& Text, int32_t SeitenID, int32_t FromLayerID,
                                         const TLayer* ToLayer)
    : TUndoLayer(uaLayerFldCopied, Text, SeitenID, ToLayer->LayerID()), FFromLayerID(FromLayerID)
{}

void TUndoLayerFldCopied::AddField(TFeldBasis* Feld)
{
    FNeuFelder.push_back(MakeUndoField(uaLayerFldCopied, QString(), Feld));
}

// Notes the order of the page's whole layer set, not just the position of the moved layer.
TUndoLayerMoved::TUndoLayerMoved(const TLayers* Layers, const TLayer* MovedLayer)
    : TUndoLayer(uaLayerMoved, QStringLiteral("Ebene ") + Quoted(MovedLayer) + QStringLiteral(" verschoben"),
                 Layers->SeitenID(), MovedLayer->LayerID()),
      FLayer(Layers->LayerIDs())
{}

// Has to be made while the layer is still in Layers and still holds its fields, as its index,
// selection and members are read here. The fields are kept as full copies because they are deleted
// along with the layer.
TUndoLayerDeleted::TUndoLayerDeleted(const TLayers* Layers, const TLayer* Layer)
    : TUndoLayer(uaLayerDeleted, QStringLiteral("Ebene ") + Quoted(Layer) + QStringLiteral(" inkl. Objekte gelöscht"),
                 Layers->SeitenID(), Layer->LayerID()),
      FName(Layer->Name()), FSichtbar(Layer->Sichtbar()), FDruckbar(Layer->Druckbar()),
      FLayerIdx(Layers->IndexOfLayer(Layer)), FSelFelder(SelectedIDs(Layer))
{
    for (TFeldBasis* feld : Layer->Felder())
        AddField(feld);
}

// Sets only the text and the IDs of page and layer. Name, flags, index and selection are not read
// from the layer, and fields come in through AddField.
TUndoLayerDeleted::TUndoLayerDeleted(const QString& Text, const TLayers* Layers, const TLayer* Layer)
    : TUndoLayer(uaLayerDeleted, Text, Layers->SeitenID(), Layer->LayerID())
{}

void TUndoLayerDeleted::AddField(TFeldBasis* Feld)
{
    FFelder.push_back(MakeUndoField(uaLayerDeleted, QString(), Feld));
}

TUndoLayerDuplicated::TUndoLayerDuplicated(const TLayers* Layers, const TLayer* Layer, int32_t FromLayerID)
    : TUndoLayerDeleted(Layers, Layer), FFromLayerID(FromLayerID)
{
    // The base constructor has taken the same snapshot as for a deletion and set that action and
    // text, so both are replaced here. The field items it made keep uaLayerDeleted.
    FAction = uaLayerDuplicated;
    FText = QStringLiteral("Ebene ") + Quoted(Layer) + QStringLiteral(" dupliziert");
}

// The fields live on in the target layer, so ID lists of both layers suffice and no field is
// cloned, unlike in TUndoLayerDeleted. It must be made before the fields move, or the two lists
// would no longer show who held what.
TUndoLayerDelMoved::TUndoLayerDelMoved(const TLayers* Layers, const TLayer* DelLayer, const TLayer* ToLayer)
    : TUndoLayer(uaLayerDelMoved,
                 QStringLiteral("Ebene ") + Quoted(DelLayer) + QStringLiteral(" gelöscht (Objekte verschoben)"),
                 Layers->SeitenID(), DelLayer->LayerID()),
      FName(DelLayer->Name()), FSichtbar(DelLayer->Sichtbar()), FDruckbar(DelLayer->Druckbar()),
      FLayerIdx(Layers->IndexOfLayer(DelLayer)), FToLayerID(ToLayer->LayerID()), FSource(DelLayer->FelderIDs()),
      FTarget(ToLayer->FelderIDs()), FSelFelder(SelectedIDs(DelLayer))
{}

// ---------------------------------------------------------------- layout, region, grid, guide lines

TUndoLayout::TUndoLayout(const QString& Text, const TLayoutBasis* Layout)
    : TUndoItem(uaLayoutChanged, Text), FLayout(Layout->Clone())
{}

TUndoLayout::~TUndoLayout() = default;

// Makes no clone itself, unlike TUndoLayout, so the caller decides which region object the item
// holds. The page is noted by sheet kind and index, not by pointer; without a region or page both
// keep their defaults.
TUndoRegion::TUndoRegion(TUndoAction Aktion, TLayoutBereich* Bereich) : TUndoItem(Aktion, QString()), FBereich(Bereich)
{
    if (const TLayoutBasisSeite* seite = Bereich ? Bereich->Seite() : nullptr) {
        FBlattArt = seite->BlattArt();
        FSeitenIdx = seite->Index();
    }
}

TUndoRegion::~TUndoRegion() = default;

// The text stays empty, and the page is noted by ID beside the grid handed in.
TUndoGrid::TUndoGrid(int32_t SeitenID, TGitter* Gitter)
    : TUndoItem(uaGridChanged, QString()), FGitter(Gitter), FSeitenID(SeitenID)
{}

TUndoGrid::~TUndoGrid() = default;

TUndoGuidelines::TUndoGuidelines(int32_t SeitenID, TFuehrungslinien* Linien)
    : TUndoItem(uaGuidelinesChanged, QString()), FLinien(Linien), FSeitenID(SeitenID)
{}

TUndoGuidelines::~TUndoGuidelines() = default;

// Also notes the ID of the guide line that was active before, for actions that change the active
// line.
TUndoGline::TUndoGline(TUndoAction Aktion, int32_t SeitenID, int32_t OldAktID, TFuehrungslinie* Linie)
    : TUndoItem(Aktion, QString()), FLinie(Linie), FSeitenID(SeitenID), FOldAktID(OldAktID)
{}

// For actions with a text of their own; no earlier active line is noted, so its ID is 0.
TUndoGline::TUndoGline(TUndoAction Aktion, const QString& Text, int32_t SeitenID, TFuehrungslinie* Linie)
    : TUndoItem(Aktion, Text), FLinie(Linie), FSeitenID(SeitenID), FOldAktID(0)
{}

TUndoGline::~TUndoGline() = default;

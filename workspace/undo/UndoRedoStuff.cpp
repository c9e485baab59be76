// TUndoRedo: the two lists, the recording operations, the step texts and the dispatch of one step.
#include "workspace/undo/UndoRedoStuff.h"

#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ActnList.h"
#include "workspace/Hilfslinien.h"
#include "workspace/undo/UndoFeld.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Each member starts as an empty std::function, and calling an empty one throws
// std::bad_function_call, so every use needs a test first.
TUndoHooks UndoHooks;
TUndoRedo* GlobalUndoRedo = nullptr;

// ---------------------------------------------------------------- live fields

TFelder* UndoFelder()
{
    // The hook may be unset or may return null; both end in the exception below, so callers such
    // as FieldItem use the result without testing it.
    TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr;
    if (!felder)
        throw Exception(QStringLiteral("Es ist keine Feldliste geöffnet."));
    return felder;
}

// Frees a live field after cutting the references to it that are known here. The order matters:
// HitAktFeld is cleared so that it does not dangle, the inspector node goes while the field can
// still be asked for it, and BeforeDelete runs on the still complete object. Null is accepted and
// does nothing.
void DeleteUndoFeld(TFeldBasis* Feld)
{
    if (!Feld)
        return;
    if (HitAktFeld == Feld)
        HitAktFeld = nullptr;
    if (Feld->InspektorNode() && FeldHooks.RemoveInspektorNode)
        FeldHooks.RemoveInspektorNode(Feld);
    Feld->BeforeDelete();
    delete Feld;
}

// Sets both directions of the link, the group's list and the field's reference to its group; doing
// just one would leave the two disagreeing.
void AddGruppenFeld(TFeldGruppe* Gruppe, TFeldBasis* Feld)
{
    Gruppe->AddFeld(Feld);
    Feld->SetGruppe(Gruppe);
}

// ---------------------------------------------------------------- administration

TUndoRedo::TUndoRedo(int32_t MaxUndo) : FMaxUndo(MaxUndo) {}

// The lists own their items through unique_ptr, so remaining steps are freed here. The two TAction
// pointers are merely borrowed and stay alive.
TUndoRedo::~TUndoRedo() = default;

// Takes ownership of Item and puts it at the back, the newest end. ClearRedo is true for a new
// change of the document and false when Keep records during a redo.
void TUndoRedo::AddUndo(TUndoItem* Item, bool ClearRedo)
{
    FUndoList.emplace_back(Item);
    // Trimming removes from the front, the oldest end: with a maximum of 100, the 101st item
    // pushes out index 0. With a maximum of 0 the new item itself is freed here, so Item must not
    // be used after this call.
    while (static_cast<int32_t>(FUndoList.size()) > FMaxUndo)
        FUndoList.erase(FUndoList.begin());
    if (ClearRedo)
        FRedoList.clear();
    UpdateActions();
}

// Takes ownership like AddUndo but neither trims nor refreshes the actions; during a step, Finish
// does the refresh.
void TUndoRedo::AddRedo(TUndoItem* Item) { FRedoList.emplace_back(Item); }

void TUndoRedo::Clear()
{
    FUndoList.clear();
    FRedoList.clear();
    UpdateActions();
}

// Either action may be unset. SetUndoAction and SetRedoAction just store the pointer, so a newly
// attached action keeps its old enabled state until this runs.
void TUndoRedo::UpdateActions()
{
    if (FUndoAction)
        FUndoAction->SetEnabled(!FUndoList.empty());
    if (FRedoAction)
        FRedoAction->SetEnabled(!FRedoList.empty());
}

// The empty list is reported as uaNoAction, which UndoStep turns into a step that does nothing and
// returns nullptr.
TUndoAction TUndoRedo::GetUndoAction() const { return FUndoList.empty() ? uaNoAction : FUndoList.back()->Action(); }

TUndoAction TUndoRedo::GetRedoAction() const { return FRedoList.empty() ? uaNoAction : FRedoList.back()->Action(); }

QString TUndoRedo::GetUndoText() const
{
    return FUndoList.empty() ? QStringLiteral("Rückgängig") : StepText(FUndoList.back().get());
}

QString TUndoRedo::GetRedoText() const
{
    return FRedoList.empty() ? QStringLiteral("Wiederholen") : StepText(FRedoList.back().get());
}

// Builds the caption of a step from its action and its recorded text. Some actions ignore the text
// and give a fixed caption, which is why AddUndoGrouped and AddUndoRemoved can record an empty
// string.
QString TUndoRedo::StepText(const TUndoItem* Item)
{
    const QString& text = Item->Text();
    switch (Item->Action()) {
    case uaFieldNew:
    case uaFieldChanged:
    case uaFieldDeleted: {
        // This cast is unchecked and relies on the three actions being carried by a TUndoField, as
        // FieldItem pairs them. Recording another class under them would be undefined behaviour.
        const auto* feld = static_cast<const TUndoField*>(Item)->Feld();
        return (feld ? feld->FeldName() : QString()) + QLatin1Char(' ') + text;
    }
    case uaFldGroupNew:
    case uaFldGroupChanged:
    case uaFldGroupDeleted: {
        // Checked, unlike the cast above: an item of another class is counted as 0 objects.
        const auto* gruppe = dynamic_cast<const TUndoFieldGroup*>(Item);
        const auto anzahl = gruppe ? static_cast<int32_t>(gruppe->Felder().size()) : 0;
        return QStringLiteral("Gruppe (%1) ").arg(CountNoun(anzahl, QStringLiteral("Objekt"), QStringLiteral("Objekte"))) + text;
    }
    case uaFldGroupGrouped: return QStringLiteral("Neues Gruppenobjekt");
    case uaFldGroupRemoved: return QStringLiteral("Gruppenobjekt aufgelöst");
    case uaSelGroupNew:
    case uaSelGroupChanged:
    case uaSelGroupDeleted: return QStringLiteral("Gruppe ") + text;
    case uaRegionChanged: {
        const auto* bereich = static_cast<const TUndoRegion*>(Item)->Bereich();
        return QStringLiteral("Änderungen ") + (bereich ? bereich->Name() : QString());
    }
    case uaGridChanged: return QStringLiteral("Gitterlinien/Raster verändert");
    case uaGuidelinesChanged: return QStringLiteral("Führungslinien verändert");
    case uaGuidelineNew: return QStringLiteral("Neue Führungslinie");
    // The text goes in brackets: "Position" gives "Führungslinie geändert (Position)".
    case uaGuidelineChanged: return QStringLiteral("Führungslinie geändert (") + text + QLatin1Char(')');
    case uaGuidelineDeleted: return QStringLiteral("Führungslinie gelöscht");
    // Layer steps, layout steps and uaFieldsChanged arrive here, so their recorded text is shown
    // unchanged.
    default: return text;
    }
}

// Returns the step about to run, still owned by its list, so the pointer is valid until Finish
// pops it. An empty list and an item of the wrong class raise the same exception, before anything
// has been altered. IsKind can be a plain function pointer because the lambda in Newest captures
// nothing.
TUndoItem* TUndoRedo::NewestItem(bool Undo, bool (*IsKind)(TUndoItem*)) const
{
    const TItemList& list = Undo ? FUndoList : FRedoList;
    TUndoItem* item = list.empty() ? nullptr : list.back().get();
    if (!item || !IsKind(item))
        throw Exception(Undo ? QStringLiteral("Dieser Schritt kann nicht rückgängig gemacht werden.")
                             : QStringLiteral("Dieser Schritt kann nicht wiederholt werden."));
    return item;
}

// Destroys the item the step was restored from, so nothing obtained from Newest may be used
// afterwards. Keep adds to the opposite list, so the back of this one is still the step being run.
void TUndoRedo::Finish(bool Undo)
{
    TItemList& list = Undo ? FUndoList : FRedoList;
    if (!list.empty())
        list.pop_back();
    UpdateActions();
}

// ClearRedo has to be false here: while redoing, the step being run is still on the redo list, and
// clearing it would free that item in mid-use together with the later steps.
void TUndoRedo::Keep(bool Undo, TUndoItem* Item)
{
    if (Undo)
        AddRedo(Item);
    else
        AddUndo(Item, false);
}

// Chooses the restoring operation by the newest item's action. The switch has no default, so a new
// TUndoAction value needs a case here and in RedoStep; without one the step falls through to
// nullptr and restores nothing.
TFeldBasis* TUndoRedo::UndoStep(TSelBuffer& SelBuffer)
{
    switch (GetUndoAction()) {
    case uaFieldNew: return GetUndoFieldNew();
    case uaFieldChanged: return GetUndoFieldChanged();
    case uaFieldDeleted: return GetUndoFieldDeleted();
    case uaFldGroupNew: return GetUndoFldGroupNew();
    case uaFldGroupChanged: return GetUndoFldGroupChanged();
    case uaFldGroupDeleted: return GetUndoFldGroupDeleted();
    // Undoing a grouping can leave several fields selected, so this group case takes SelBuffer
    // too; in RedoStep its counterpart is uaFldGroupRemoved.
    case uaFldGroupGrouped: return GetUndoFldGroupGrouped(SelBuffer);
    case uaFldGroupRemoved: return GetUndoFldGroupRemoved();
    case uaSelGroupNew: UndoGroupNew(SelBuffer); break;
    case uaSelGroupChanged: UndoGroupChanged(SelBuffer); break;
    case uaSelGroupDeleted: UndoGroupDeleted(SelBuffer); break;
    case uaFieldsChanged: UndoFieldsChanged(); break;
    case uaLayerNew: UndoLayerNew(); break;
    case uaLayerChanged: UndoLayerChanged(); break;
    case uaLayerFields: UndoLayerFields(); break;
    case uaLayerFldMoved: UndoLayerFldMoved(); break;
    case uaLayerFldCopied: UndoLayerFldCopied(); break;
    case uaLayerMoved: UndoLayerMoved(); break;
    case uaLayerDeleted: UndoLayerDeleted(); break;
    case uaLayerDuplicated: UndoLayerDuplicated(); break;
    case uaLayerDelMoved: UndoLayerDelMoved(); break;
    case uaLayoutChanged: UndoLayout(); break;
    case uaRegionChanged: UndoRegion(); break;
    case uaGridChanged: UndoGrid(); break;
    case uaGuidelinesChanged: UndoGuidelines(); break;
    case uaGuidelineNew: UndoGuidelineNew(); break;
    case uaGuidelineChanged: UndoGuidelineChanged(); break;
    case uaGuidelineDeleted: UndoGuidelineDeleted(); break;
    // Neither case touches the lists, so the step counts and the action states stay as they were.
    case uaNoAction:
    case uaPageChanged: break;
    }
    return nullptr;
}

// An item on the redo list carries the action of the original change, not of its reversal:
// uaFieldNew here means that the field is to come into being again.
TFeldBasis* TUndoRedo::RedoStep(TSelBuffer& SelBuffer)
{
    switch (GetRedoAction()) {
    case uaFieldNew: return GetRedoFieldNew();
    case uaFieldChanged: return GetRedoFieldChanged();
    case uaFieldDeleted: return GetRedoFieldDeleted();
    case uaFldGroupNew: return GetRedoFldGroupNew();
    case uaFldGroupChanged: return GetRedoFldGroupChanged();
    case uaFldGroupDeleted: return GetRedoFldGroupDeleted();
    case uaFldGroupGrouped: return GetRedoFldGroupGrouped();
    case uaFldGroupRemoved: return GetRedoFldGroupRemoved(SelBuffer);
    case uaSelGroupNew: RedoGroupNew(SelBuffer); break;
    case uaSelGroupChanged: RedoGroupChanged(SelBuffer); break;
    case uaSelGroupDeleted: RedoGroupDeleted(SelBuffer); break;
    case uaFieldsChanged: RedoFieldsChanged(); break;
    case uaLayerNew: RedoLayerNew(); break;
    case uaLayerChanged: RedoLayerChanged(); break;
    case uaLayerFields: RedoLayerFields(); break;
    case uaLayerFldMoved: RedoLayerFldMoved(); break;
    case uaLayerFldCopied: RedoLayerFldCopied(); break;
    case uaLayerMoved: RedoLayerMoved(); break;
    case uaLayerDeleted: RedoLayerDeleted(); break;
    case uaLayerDuplicated: RedoLayerDuplicated(); break;
    case uaLayerDelMoved: RedoLayerDelMoved(); break;
    case uaLayoutChanged: RedoLayout(); break;
    case uaRegionChanged: RedoRegion(); break;
    case uaGridChanged: RedoGrid(); break;
    case uaGuidelinesChanged: RedoGuidelines(); break;
    case uaGuidelineNew: RedoGuidelineNew(); break;
    case uaGuidelineChanged: RedoGuidelineChanged(); break;
    case uaGuidelineDeleted: RedoGuidelineDeleted(); break;
    case uaNoAction:
    case uaPageChanged: break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- recording fields

namespace {

// Picks the record by field type: a ftGruppe field becomes a TUndoFieldGroup under the Group
// action, and any other a TUndoField under the Plain action. The plain field is cloned at this
// moment, so later edits of the live field do not reach the record. Feld must not be null.
TUndoItem* FieldItem(TUndoAction Plain, TUndoAction Group, const QString& Text, TFeldBasis* Feld)
{
    if (Feld->FeldType() == ftGruppe)
        return new TUndoFieldGroup(Group, Text, Feld);
    return new TUndoField(Plain, Text, UndoFelder()->CloneFeld(Feld));
}

} // namespace

void TUndoRedo::AddUndoNew(const QString& Text, TFeldBasis* Feld, bool ClearRedo)
{
    AddUndo(FieldItem(uaFieldNew, uaFldGroupNew, Text, Feld), ClearRedo);
}

// Has to run before the field is altered, because the clone made in FieldItem is the state that
// undo brings back.
void TUndoRedo::AddUndoChanged(const QString& Text, TFeldBasis* Feld, bool ClearRedo)
{
    AddUndo(FieldItem(uaFieldChanged, uaFldGroupChanged, Text, Feld), ClearRedo);
}

// Has to run while Feld still exists, since its type and contents are read here.
void TUndoRedo::AddUndoDeleted(const QString& Text, TFeldBasis* Feld, bool ClearRedo)
{
    AddUndo(FieldItem(uaFieldDeleted, uaFldGroupDeleted, Text, Feld), ClearRedo);
}

// An empty list changes nothing and is not recorded: an item without fields could not be redone.
void TUndoRedo::AddUndoNew(const QString& Text, const std::vector<TFeldBasis*>& Selected, bool ClearRedo)
{
    // One field goes to the single-field overload, so the caption can show its name. One selected
    // field thus gives uaFieldNew or uaFldGroupNew, and three give one uaSelGroupNew step. An
    // empty selection also leaves the redo list alone, even with ClearRedo set.
    if (Selected.size() == 1)
        AddUndoNew(Text, Selected.front(), ClearRedo);
    else if (!Selected.empty())
        AddUndo(new TUndoGroup(uaSelGroupNew, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoChanged(const QString& Text, const std::vector<TFeldBasis*>& Selected, bool ClearRedo)
{
    // Same split by size as in AddUndoNew, so a TUndoGroup recorded here holds at least two
    // fields.
    if (Selected.size() == 1)
        AddUndoChanged(Text, Selected.front(), ClearRedo);
    else if (!Selected.empty())
        AddUndo(new TUndoGroup(uaSelGroupChanged, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoDeleted(const QString& Text, const std::vector<TFeldBasis*>& Selected, bool ClearRedo)
{
    // The selected fields must still be alive here, as with the single-field overload.
    if (Selected.size() == 1)
        AddUndoDeleted(Text, Selected.front(), ClearRedo);
    else if (!Selected.empty())
        AddUndo(new TUndoGroup(uaSelGroupDeleted, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoGrouped(TFeldBasis* Feld, const std::vector<TFeldBasis*>& Selected, bool ClearRedo)
{
    auto* item = new TUndoFieldGroup(uaFldGroupGrouped, QString(), Feld);
    // The group may hold its members already; each member is recorded once.
    for (TFeldBasis* feld : Selected) {
        // Compares IDs, not pointers, because the item keeps its own field records. If it already
        // holds 7 and 8 and Selected is 7, 8, 9, just 9 is added.
        const bool drin =
            std::ranges::any_of(item->Felder(), [feld](const auto& f) { return f->Feld()->ID() == feld->ID(); });
        // The second test keeps the group from being recorded as a member of itself.
        if (!drin && feld != Feld)
            item->AddField(feld);
    }
    AddUndo(item, ClearRedo);
}

void TUndoRedo::AddUndoRemoved(TFeldBasis* Feld, bool ClearRedo)
{
    // The group must still be whole at this point, since the item is built from it.
    AddUndo(new TUndoFieldGroup(uaFldGroupRemoved, QString(), Feld), ClearRedo);
}

void TUndoRedo::AddUndoFields(const QString& Text, const std::vector<TFeldBasis*>& Felder, bool ClearRedo)
{
    // Gives one uaFieldsChanged step however many fields are passed; undoing or redoing it reports
    // no current field.
    AddUndo(new TUndoFields(uaFieldsChanged, Text, Felder), ClearRedo);
}

// ---------------------------------------------------------------- recording layers

void TUndoRedo::AddUndoLayerNew(int32_t SeitenID, TLayer* Layer, TLayer* OldAktLayer, bool ClearRedo)
{
    AddUndo(new TUndoLayerNew(SeitenID, Layer, OldAktLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerChanged(const QString& Text, int32_t SeitenID, TLayer* Layer, bool ClearRedo)
{
    AddUndo(new TUndoLayerChanged(Text, SeitenID, Layer), ClearRedo);
}

void TUndoRedo::AddUndoLayerFields(int32_t SeitenID, TLayer* Layer, bool ClearRedo)
{
    AddUndo(new TUndoLayerFields(SeitenID, Layer), ClearRedo);
}

void TUndoRedo::AddUndoLayerFldMoved(int32_t SeitenID, TLayer* FromLayer, TLayer* ToLayer, bool ClearRedo)
{
    AddUndo(new TUndoLayerFldMoved(SeitenID, FromLayer, ToLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerFldCopied(int32_t SeitenID, TLayer* FromLayer, TLayer* ToLayer, bool ClearRedo)
{
    // The copy command appends one copy per selected field whose kind can be copied.
    int32_t anzahl = 0;
    // Reads the selection as it stands, so FromLayer must still have the same fields selected as
    // when the copies were made. A kind without a Copy function is left out of the count, since it
    // produced no copy.
    for (const TFeldBasis* feld : FromLayer->Felder())
        if (feld->Selected())
            if (const TFeldKlasse* klasse = FindFeldKlasse(feld->FeldType()); klasse && klasse->Copy)
                ++anzahl;
    // Keeps the iterator below from moving in front of begin() when the layer holds fewer fields
    // than were counted.
    anzahl = std::min(anzahl, ToLayer->Count());
    // Takes the last entries in list order: with 4 copies and 10 fields on ToLayer, these are
    // indexes 6 to 9. The vector holds pointers to the live copies, not new ones.
    const std::vector<TFeldBasis*> kopien(ToLayer->Felder().end() - anzahl, ToLayer->Felder().end());
    AddUndo(new TUndoLayerFldCopied(SeitenID, FromLayer, ToLayer, kopien), ClearRedo);
}

void TUndoRedo::AddUndoLayerMoved(TLayers* Layers, TLayer* MovedLayer, bool ClearRedo)
{
    AddUndo(new TUndoLayerMoved(Layers, MovedLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerDuplicated(TLayers* Layers, TLayer* Layer, TLayer* FromLayer, bool ClearRedo)
{
    // A missing FromLayer is recorded as layer ID 0.
    AddUndo(new TUndoLayerDuplicated(Layers, Layer, FromLayer ? FromLayer->LayerID() : 0), ClearRedo);
}

void TUndoRedo::AddUndoLayerDeleted(TLayers* Layers, TLayer* Layer, bool ClearRedo)
{
    // Layer must still exist, as the item is built from the live object.
    AddUndo(new TUndoLayerDeleted(Layers, Layer), ClearRedo);
}

void TUndoRedo::AddUndoLayerDelMoved(TLayers* Layers, TLayer* DelLayer, TLayer* ToLayer, bool ClearRedo)
{
    // DelLayer and ToLayer must both exist here, so this comes before the layer is removed.
    AddUndo(new TUndoLayerDelMoved(Layers, DelLayer, ToLayer), ClearRedo);
}

// ---------------------------------------------------------------- recording layout, region, grid, guide lines

void TUndoRedo::AddUndoLayout(const QString& Text, TLayoutBasis* Layout, bool ClearRedo)
{
    AddUndo(new TUndoLayout(Text, Layout), ClearRedo);
}

void TUndoRedo::AddUndoRegion(TLayoutBereich* Bereich, bool ClearRedo)
{
    // The item gets its own clone, so the live region can change afterwards without altering the
    // step. Bereich must not be null.
    AddUndo(new TUndoRegion(uaRegionChanged, Bereich->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGrid(int32_t SeitenID, TGitter* Gitter, bool ClearRedo)
{
    // Cloned for the same reason as a region; the page is kept by ID rather than by pointer.
    AddUndo(new TUndoGrid(SeitenID, Gitter->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelines(int32_t SeitenID, TFuehrungslinien* Linien, bool ClearRedo)
{
    AddUndo(new TUndoGuidelines(SeitenID, Linien->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineNew(int32_t SeitenID, int32_t OldAktID, TFuehrungslinie* Linie, bool ClearRedo)
{
    // The line is copied into a new object for the item, so the step does not depend on how long
    // Linie lives.
    AddUndo(new TUndoGline(uaGuidelineNew, SeitenID, OldAktID, new TFuehrungslinie(Linie)), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineChanged(const QString& Text, int32_t SeitenID, TFuehrungslinie* Linie, bool ClearRedo)
{
    // Of the three guide-line recordings this one alone takes a text, which StepText shows in
    // brackets; it passes no OldAktID.
    AddUndo(new TUndoGline(uaGuidelineChanged, Text, SeitenID, new TFuehrungslinie(Linie)), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineDeleted(int32_t SeitenID, int32_t OldAktID, TFuehrungslinie* Linie, bool ClearRedo)
{
    AddUndo(new TUndoGline(uaGuidelineDeleted, SeitenID, OldAktID, new TFuehrungslinie(Linie)), ClearRedo);
}

// ---------------------------------------------------------------- the program's manager

void CreateGlobalUndoRedo()
{
    // Calling this again discards the previous manager with all its steps; on the first call the
    // pointer is null and delete does nothing.
    delete GlobalUndoRedo;
    GlobalUndoRedo = new TUndoRedo(100);
    // The hook receives just the layer, while the record needs a page ID, so the pages are
    // searched for the one holding it. The first match is recorded as a new change, which empties
    // the redo list. A layer found on no page is not recorded.
    AddUndoLayerFieldsHook = [](TLayer* Layer) {
        if (!GlobalUndoRedo)
            return;
        for (int32_t i = 0; i < SeitenPool().Count(); ++i) {
            TLayoutSeite* seite = SeitenPool().GetSeite(i);
            // A page may have no layer set, so that is tested before the search in it.
            if (seite->Layers() && seite->Layers()->IndexOfLayer(Layer) >= 0) {
                GlobalUndoRedo->AddUndoLayerFields(seite->SeitenID(), Layer, true);
                return;
            }
        }
    };
}

void FreeGlobalUndoRedo()
{
    // Unhooked first, so that no layer can record through the manager while it is being destroyed.
    // A second call is harmless, as both pointers are null by then.
    AddUndoLayerFieldsHook = nullptr;
    delete GlobalUndoRedo;
    GlobalUndoRedo = nullptr;
}

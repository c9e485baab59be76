/*
 * Carries out one undo or redo step and brings selection, overview and property display in line
 * with it. Step asks GlobalUndoRedo for the kind of the next action: page-level steps run
 * directly, while field steps first drop the selection and AktFeld and then run through the edit
 * helper or the undo object. UndoFolge and RedoFolge then tell whether the overview is rebuilt and
 * whether the returned field becomes current. The caller's hooks do the display work, and an unset
 * hook is skipped.
 */
#include "app/mainwindow/UndoBefehle.h"

#include "document/fields/FeldBasis.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

namespace {

// What follows a field step: the overview rebuilt, the returned field made current, or both.
enum TFolge : uint8_t { fNichts = 0, fUebersicht = 1, fFeld = 2, fBeides = 3 };

// Relies on the order of TUndoAction: each value from uaLayerNew on counts as page level, so a new
// field action has to be placed before it.
bool PageLevel(TUndoAction Action)
{
    return Action >= uaLayerNew;
}

TFolge UndoFolge(TUndoAction Action)
{
    switch (Action) {
    case uaFieldNew:
    case uaFldGroupNew:
    case uaFldGroupGrouped:
    case uaSelGroupNew: return fUebersicht;
    case uaFieldChanged:
    case uaFldGroupChanged: return fFeld;
    case uaFieldDeleted:
    case uaFldGroupDeleted:
    case uaFldGroupRemoved: return fBeides;
    default: return fNichts;
    }
}

// Largely the mirror of UndoFolge: uaFieldNew selects a field on redo but not on undo,
// uaFieldDeleted the other way round. uaSelGroupNew only rebuilds the overview in both.
TFolge RedoFolge(TUndoAction Action)
{
    switch (Action) {
    case uaFieldNew:
    case uaFldGroupNew:
    case uaFldGroupGrouped: return fBeides;
    case uaFieldChanged:
    case uaFldGroupChanged: return fFeld;
    case uaFieldDeleted:
    case uaFldGroupDeleted:
    case uaFldGroupRemoved:
    case uaSelGroupNew: return fUebersicht;
    default: return fNichts;
    }
}

void ChangeFeld(TTGAEditHelper* Helper, TFeldBasis* Feld)
{
    if (!Feld)
        return;
    // A set hook replaces the selection steps below entirely.
    if (Helper->ChangeFeldHook) {
        Helper->ChangeFeldHook(Feld, true, true, false);
        return;
    }
    Helper->AddSelBuffer(Feld, true);
    AktFeld = Feld;
    Feld->PutSelected(true);
}

void Step(bool Undo, const TUndoBefehlHooks& Hooks)
{
    if (!GlobalUndoRedo)
        return;
    // Read before the step runs, because the same kind also picks the follow-up afterwards.
    const TUndoAction action = Undo ? GlobalUndoRedo->GetUndoAction() : GlobalUndoRedo->GetRedoAction();
    if (action == uaNoAction)
        return;
    TSelBuffer sel;
    if (PageLevel(action)) {
        Undo ? GlobalUndoRedo->UndoStep(sel) : GlobalUndoRedo->RedoStep(sel);
    } else {
        TTGAEditHelper* helper = GlobalTGAEditHelper();
        helper->ClearSelBuffer();
        if (AktFeld)
            AktFeld->PutSelected(false);
        AktFeld = nullptr;
        TFeldBasis* feld = nullptr;
        // Steps of several fields select what they restore through the edit helper.
        switch (Undo ? action : uaNoAction) {
        case uaFldGroupGrouped: helper->UndoFldGroupGrouped(); break;
        case uaSelGroupNew: helper->UndoGroupNew(); break;
        case uaSelGroupChanged: helper->UndoGroupChanged(); break;
        case uaSelGroupDeleted: helper->UndoGroupDeleted(); break;
        default:
            // A redo arrives here too, as the switch then sees uaNoAction; the test keeps it from
            // undoing anything.
            if (Undo)
                feld = GlobalUndoRedo->UndoStep(sel);
            break;
        }
        if (!Undo) {
            switch (action) {
            // Goes through the helper on redo only; its undo uses UndoStep, which returns the
            // field to select. uaFldGroupGrouped is the reverse case.
            case uaFldGroupRemoved: helper->RedoFldGroupRemoved(); break;
            case uaSelGroupNew: helper->RedoGroupNew(); break;
            case uaSelGroupChanged: helper->RedoGroupChanged(); break;
            case uaSelGroupDeleted: helper->RedoGroupDeleted(); break;
            default: feld = GlobalUndoRedo->RedoStep(sel); break;
            }
        }
        const TFolge folge = Undo ? UndoFolge(action) : RedoFolge(action);
        // The values are bits: fBeides is 3 and passes both tests, fFeld is 2 and passes only the
        // second. Kinds handled by the helper never carry fFeld, since feld stays null for them.
        if ((folge & fUebersicht) && Hooks.FillInspektorTree)
            Hooks.FillInspektorTree();
        if (folge & fFeld)
            ChangeFeld(helper, feld);
        if (Hooks.UpdateProps)
            Hooks.UpdateProps();
    }
    if (Hooks.Repaint)
        Hooks.Repaint();
    if (Hooks.CheckItems)
        Hooks.CheckItems();
}

} // namespace

void AcEditUndoExecute(const TUndoBefehlHooks& Hooks)
{
    Step(true, Hooks);
}

void AcEditRedoExecute(const TUndoBefehlHooks& Hooks)
{
    Step(false, Hooks);
}

QString AcEditUndoHint()
{
    // Without an undo object the plain command name serves as the hint.
    return GlobalUndoRedo ? GlobalUndoRedo->GetUndoText() : QStringLiteral("Rückgängig");
}

QString AcEditRedoHint()
{
    return GlobalUndoRedo ? GlobalUndoRedo->GetRedoText() : QStringLiteral("Wiederholen");
}

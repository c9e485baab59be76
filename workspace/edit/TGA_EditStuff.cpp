/*
 * Applies moves, resizes and turns to fields and shows the result in the layout window. Moves and
 * resizes run over all of FSelBuffer, a turn changes AktFeld alone. AktFeld is also the field that
 * guide lines and grid judge a step by. Moves and turns end in a repaint, while resizes exchange
 * focus outlines drawn straight onto the screen, which OutlinesDrawn and OutlinesShown keep track
 * of between steps.
 */
#include "workspace/edit/TGA_EditStuff.h"

#include "foundation/settings/Zentral.h"
#include "platform/vcl/Timer.h"
#include "workspace/Hilfslinien.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/PaintingStuff.h"

// The cast is unchecked: the registered global helper has to be a TTGAEditHelper.
TTGAEditHelper* GlobalTGAEditHelper() { return static_cast<TTGAEditHelper*>(GlobalEditHelper()); }

void TTGAEditHelper::LayoutUpdate() const
{
    if (LWPreview)
        LWPreview->LayoutUpdate();
}

bool TTGAEditHelper::TimerRunning() const { return FTimer->Enabled(); }

bool TTGAEditHelper::OutlinesShown() const
{
    // A count other than the remembered one means the preview was invalidated since, so there is
    // no outline left to take off.
    return FOutlines && LWPreview && LWPreview->Preview()->InvalidateCount() == FOutlinesAt;
}

void TTGAEditHelper::OutlinesDrawn()
{
    FOutlines = LWPreview != nullptr;
    if (LWPreview)
        FOutlinesAt = LWPreview->Preview()->InvalidateCount();
}

void TTGAEditHelper::ChangeAngle(double NewRotate)
{
    if (!AktFeld)
        return;
    // This comes before PutRotate, while the field still has the angle its old outline was drawn
    // with.
    if (OutlinesShown())
        AktFeld->DrawFocusRect(false);
    else
        ShowMarks();
    AktFeld->PutRotate(NewRotate);
    AktFeld->DrawFocusRect(false);
    OutlinesDrawn();
    LayoutModified = true;
    LayoutUpdate();
}

void TTGAEditHelper::ChangeField(TFeldBasis* Feld)
{
    if (ChangeFeldHook) {
        ChangeFeldHook(Feld, false, true, false);
        return;
    }
    // Toggles the field in the selection.
    if (IsInSelBuffer(Feld))
        DelSelBuffer(Feld);
    else
        AddSelBuffer(Feld, false);
    LayoutUpdate();
}

void TTGAEditHelper::EditFeld(TFeldBasis* Feld)
{
    if (ChangeFeldHook) {
        ChangeFeldHook(Feld, true, true, true);
        return;
    }
    AddSelBuffer(Feld, true);
    LayoutUpdate();
}

void TTGAEditHelper::ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip)
{
    // The undo step must be taken before the fields move, to hold their old places. The flag then
    // stays set, so further steps of the same drag add no more entries.
    if (Undo && !PosUndoRecorded && !FSelBuffer.empty()) {
        AddUndo(usGeaendert, QStringLiteral("verschoben"), FSelBuffer);
        PosUndoRecorded = true;
    }
    bool move = true;
    TFuehrungslinien* linien = AktFLinien();
    // A field held by a guide line moves as the line says; otherwise the grid has its say.
    const bool gefangen = AktFeld && linien && linien->FeldEinfangen(AktFeld, dx, dy, ShiftKey);
    // Only AktFeld is tested, but the answer and the distances count for the whole selection, so
    // the fields keep their places relative to each other.
    if (!gefangen && !ShiftKey && AktFeld)
        if (TGitter* gitter = AktGitter())
            move = gitter->FeldEinfangen(AktFeld, dx, dy);
    if (move)
        for (TFeldBasis* feld : FSelBuffer) {
            feld->ChangePos(dx, dy, CanFlip);
            LayoutUpdate();
        }
    LayoutModified = true;
}

void TTGAEditHelper::ChangeSize(float dx, float dy, bool Undo)
{
    FTimer->SetEnabled(false);
    // Read before ShowMarks, whose repaint request would change the count that this answer rests
    // on.
    const bool shown = OutlinesShown();
    if (!shown && AktFeld && !AktFeld->IstNeu())
        ShowMarks();
    if (Undo && !SizeUndoRecorded && !FSelBuffer.empty()) {
        AddUndo(usGeaendert, QStringLiteral("Größe verändert"), FSelBuffer);
        SizeUndoRecorded = true;
    }
    for (TFeldBasis* feld : FSelBuffer) {
        if (shown)
            feld->DrawFocusRect(false);
        feld->SetWidth(feld->Width() + dx);
        feld->SetHeight(feld->Height() + dy);
        feld->ResetTextChars();
        feld->DrawFocusRect(true);
    }
    OutlinesDrawn();
    LayoutModified = true;
    FTimer->SetEnabled(true);
}

void TTGAEditHelper::ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool, bool CanFlip)
{
    FTimer->SetEnabled(false);
    if (!SizeUndoRecorded && !FSelBuffer.empty()) {
        AddUndo(usGeaendert, QStringLiteral("Größe verändert"), FSelBuffer);
        SizeUndoRecorded = true;
    }
    bool size = true;
    if (!ShiftKey && AktFeld)
        if (TGitter* gitter = AktGitter())
            size = gitter->FeldEinfangen(AktFeld, SizeTypeSet, dx, dy);
    // When the grid refuses the step, outlines and remembered count both stay as they are, so the
    // next step can still take them off.
    if (size) {
        const bool shown = OutlinesShown();
        for (TFeldBasis* feld : FSelBuffer) {
            if (shown)
                feld->DrawFocusRect(false);
            feld->ChangeSize(dx, dy, SizeTypeSet, CanFlip);
            feld->DrawFocusRect(true);
        }
        OutlinesDrawn();
    }
    LayoutModified = true;
    FTimer->SetEnabled(true);
}

void TTGAEditHelper::ClearSelBuffer()
{
    TEditHelper::ClearSelBuffer();
    // Marks are drawn from the selection, so deselecting takes them off the screen.
    const std::vector<TFeldBasis*> auswahl = std::move(FSelBuffer);
    // The fields are told from the local copy, when the selection is already empty.
    FSelBuffer.clear();
    for (TFeldBasis* feld : auswahl) {
        feld->PutSelected(false);
        feld->Deselect();
    }
    // A current field that was not part of the selection stays current.
    if (std::ranges::find(auswahl, AktFeld) != auswahl.end())
        AktFeld = nullptr;
    LayoutUpdate();
}

void TTGAEditHelper::ShowMarks() { LayoutUpdate(); }

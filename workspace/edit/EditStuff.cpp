/*
 * Keeps the set of selected fields and runs the edit commands on it: copy, cut, paste, duplicate,
 * clone, delete and the undo steps for several fields. FSelBuffer lists the selection without
 * owning the fields, AktFeld points to the current field, and FCopyBuffer owns the fields waiting
 * to be pasted. Paste and duplicate put copies into the active layer, then select them through
 * AddSelBuffer. Cut and delete record undo first, then let go of the selection through
 * TakeSelection, and only then take the fields out of layer and list.
 */
#include "workspace/edit/EditStuff.h"

#include "document/fields/FeldGruppe.h"
#include "document/fields/Felder.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "foundation/settings/ExtClipboard.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Timer.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <algorithm>

// A plain pointer shared across the program; whoever destroys the field must also reset this, as
// DeleteNewField and TakeSelection do.
TFeldBasis* AktFeld = nullptr;
bool PosUndoRecorded = false;
bool SizeUndoRecorded = false;
TEditUndoHook EditUndoHook;
// Each hook may be unset, so it is tested before every call here.
TEditHelperHooks EditHelperHooks;

// A set EditUndoHook takes the step alone and GlobalUndoRedo hears nothing of it. With neither
// present the step is dropped silently and the edit still goes ahead.
void AddUndo(TUndoSchritt Schritt, const QString& Text, const std::vector<TFeldBasis*>& Felder)
{
    if (EditUndoHook) {
        EditUndoHook(Schritt, Text, Felder);
        return;
    }
    if (!GlobalUndoRedo)
        return;
    switch (Schritt) {
    case usNeu: GlobalUndoRedo->AddUndoNew(Text, Felder, true); break;
    case usGeaendert: GlobalUndoRedo->AddUndoChanged(Text, Felder, true); break;
    case usGeloescht: GlobalUndoRedo->AddUndoDeleted(Text, Felder, true); break;
    }
}

// Null while no GlobalFelderHook is set, so callers must test the result.
TFelder* EditFelder() { return GlobalFelderHook ? GlobalFelderHook() : nullptr; }

namespace {

std::unique_ptr<TTGAEditHelper>& TheEditHelper()
{
    static std::unique_ptr<TTGAEditHelper> helper;
    return helper;
}

QString Anzahl(int32_t Count) { return QStringLiteral("~%1~ Objekte").arg(Count); }

// Null when there is no field list or the list makes no copy of this field; the callers skip such
// a field and go on with the rest.
TFeldBasis* CopyOf(const TFeldBasis* Feld, float Dx, float Dy)
{
    TFelder* felder = EditFelder();
    return felder ? felder->CopyFeld(Feld, Dx, Dy) : nullptr;
}

} // namespace

TEditHelper* GlobalEditHelper()
{
    // A reference to the static pointer itself, so the assignment below fills the one shared
    // instance on first use.
    auto& helper = TheEditHelper();
    if (!helper) {
        helper = std::make_unique<TTGAEditHelper>();
        TEditHelper* h = helper.get();
        // The three callbacks hold the bare helper pointer and are valid only as long as the
        // helper lives; FreeGlobalEditHelper must therefore clear them.
        PasteSelection.Clear = [h] { h->ClearSelBuffer(); };
        PasteSelection.Add = [h](TFeldBasis* Feld) { h->AddSelBuffer(Feld, false); };
        PasteSelection.AddUndoPaste = [h] { h->AddUndoPaste(); };
    }
    return helper.get();
}

void FreeGlobalEditHelper()
{
    // Cleared before the helper is destroyed, so that no callback is left pointing to it.
    PasteSelection = {};
    TheEditHelper().reset();
}

TEditHelper::TEditHelper() : FTimer(std::make_unique<TTimer>())
{
    FTimer->SetEnabled(false);
    FTimer->SetInterval(250);
    // Works as a one-shot: the handler switches the timer off before it updates the sizing, so
    // each start gives one update after 250 ms.
    FTimer->SetOnTimer([this](TObject*) {
        FTimer->SetEnabled(false);
        if (TTGAPainter* painter = GlobalPainter())
            painter->UpdateSizing();
    });
}

TEditHelper::~TEditHelper()
{
    // AktFeld outlives this object; it is reset only when it belongs to this selection, and a
    // current field from elsewhere stays.
    if (std::ranges::find(FSelBuffer, AktFeld) != FSelBuffer.end())
        AktFeld = nullptr;
}

// ---------------------------------------------------------------- selection

void TEditHelper::DropOtherPageSelection(const TFeldBasis* Feld)
{
    // Comparing with the first field is enough, because this check on every addition without
    // DoClear keeps the selection to one page.
    if (!FSelBuffer.empty() && FSelBuffer.front()->Seite() != Feld->Seite())
        ClearSelBuffer();
}

// With DoClear the field replaces the selection, otherwise it joins it. A field already selected
// is not entered twice, but the property panel and the status line are still refreshed.
void TEditHelper::AddSelBuffer(TFeldBasis* Feld, bool DoClear)
{
    if (!Feld)
        return;
    if (DoClear)
        ClearSelBuffer();
    else
        DropOtherPageSelection(Feld);
    if (!IsInSelBuffer(Feld)) {
        FSelBuffer.push_back(Feld);
        Feld->PutSelected(true);
        Feld->Select(DoClear);
    }
    // The current field stays current while it is part of the selection; adding a second field
    // does not move AktFeld to it.
    if (!AktFeld || !IsInSelBuffer(AktFeld))
        AktFeld = GetAktFeld();
    if (FSelBuffer.size() == 1) {
        if (EditHelperHooks.ShowProps)
            EditHelperHooks.ShowProps(Feld);
        if (Feld->IstNeu()) {
            if (TGitter* gitter = AktGitter())
                gitter->ZeigeStatus(QStringLiteral("Neues Objekt ~") + Feld->FeldName() +
                                    QStringLiteral("~: Ziehen legt die Größe fest."));
        } else {
            SetStatusText(Feld->StatusText());
        }
    } else {
        if (EditHelperHooks.ShowPropsClear)
            EditHelperHooks.ShowPropsClear(false, true);
        SetStatusText(SelCountText());
    }
}

void TEditHelper::DelSelBuffer(TFeldBasis* Feld)
{
    const auto it = std::ranges::find(FSelBuffer, Feld);
    if (it == FSelBuffer.end())
        return;
    // Erased before GetAktFeld is asked for a successor, so the buffer no longer offers the
    // removed field.
    FSelBuffer.erase(it);
    if (Feld == AktFeld)
        AktFeld = GetAktFeld();
    Feld->PutSelected(false);
    Feld->Deselect();
    UpdateStatus();
}

void TEditHelper::ClearSelBuffer()
{
    // An AktFeld that is not marked as selected remains current here; callers that need it gone,
    // such as TakeSelection, set it to null themselves.
    if (AktFeld && AktFeld->Selected()) {
        AktFeld->PutSelected(false);
        AktFeld = nullptr;
        if (EditHelperHooks.CheckItems)
            EditHelperHooks.CheckItems();
    }
    if (EditHelperHooks.ShowPropsClear)
        EditHelperHooks.ShowPropsClear(true, false);
    ShowNoSelectionStatus();
}

// Empties the selection and hands back the fields that were in it. The fields stay alive and
// remain in their layer and list, so the caller decides whether they are kept or deleted.
std::vector<TFeldBasis*> TEditHelper::TakeSelection()
{
    // Through the selection's own clearing, before the fields go: the property panel, "Aktuelles Objekt",
    // the marks and the status line let go of them while they still exist.
    std::vector<TFeldBasis*> auswahl = FSelBuffer;
    ClearSelBuffer();
    // This level of the clearing keeps the buffer; the program's own empties and deselects it.
    for (TFeldBasis* feld : FSelBuffer) {
        feld->PutSelected(false);
        feld->Deselect();
    }
    FSelBuffer.clear();
    AktFeld = nullptr;
    if (EditHelperHooks.CheckItems)
        EditHelperHooks.CheckItems();
    return auswahl;
}

void TEditHelper::ForgetLayout()
{
    // The returned list is dropped on purpose: only the letting go matters here, the fields belong
    // to the layout.
    TakeSelection();
    HitAktFeld = nullptr;
    // Groups are destroyed with their entry in the copy buffer; the other types survive the change
    // of layout.
    std::erase_if(FCopyBuffer, [](const std::unique_ptr<TFeldBasis>& Feld) { return Feld->FeldType() == ftGruppe; });
    // A field cut or copied keeps itself, to be pasted into the next layout; its layer and region were
    // the old layout's.
    for (const auto& feld : FCopyBuffer) {
        feld->PutLayer(nullptr);
        feld->PutBereich(nullptr);
    }
}

bool TEditHelper::IsInSelBuffer(const TFeldBasis* Feld) const
{
    return std::ranges::find(FSelBuffer, Feld) != FSelBuffer.end();
}

void TEditHelper::ClearCopyBuffer() { FCopyBuffer.clear(); }

void TEditHelper::SaveSelection(TLayer* Layer) const
{
    if (Layer)
        Layer->SetSelFelder(FSelBuffer);
}

// Replaces only the list. Selection marks, AktFeld, panel and status line are not touched, so the
// caller has to bring them into line.
void TEditHelper::RestoreSelection(TLayer* Layer)
{
    if (Layer)
        FSelBuffer = Layer->SelFelder();
}

THitArea TEditHelper::HitArea(int32_t X, int32_t Y) const
{
    // The first field in order of selection that reports a hit decides, even when a later one also
    // lies under the point.
    for (const TFeldBasis* feld : FSelBuffer)
        if (const THitArea area = feld->HitArea(X, Y); area != haNoHit)
            return area;
    return haNoHit;
}

// One line per field type present, in the order of the type numbers and not of selection. Three
// fields of one type and one of another give two lines, ending in ": 3" and ": 1".
QStringList TEditHelper::GetSelected() const
{
    QStringList lines;
    for (int32_t t = 0; t < FeldTypeCount; ++t) {
        const auto count = std::ranges::count_if(FSelBuffer, [t](const TFeldBasis* f) { return f->FeldType() == t; });
        if (count > 0)
            lines << Format(QStringLiteral("%s: %d"),
                            {QString::fromUtf8(FeldTypInfo(TFeldType(t)).Name), static_cast<int32_t>(count)});
    }
    return lines;
}

// Created with new and returned bare, so the caller has to take over ownership.
TFeldGruppe* TEditHelper::CreateGruppe() { return new TFeldGruppe(FSelBuffer); }

void TEditHelper::ChangeEnd(bool DoOffset)
{
    for (TFeldBasis* feld : FSelBuffer)
        feld->EndChanging(DoOffset);
}

void TEditHelper::ChangeEnd()
{
    for (TFeldBasis* feld : FSelBuffer)
        feld->EndChanging();
}

void TEditHelper::EndSizing()
{
    // Stopped first, so that a pending tick does not update the sizing after the bitmaps are
    // released.
    FTimer->SetEnabled(false);
    for (TFeldBasis* feld : FSelBuffer)
        feld->FreeShowBitmap();
}

// ---------------------------------------------------------------- status texts

void TEditHelper::UpdateStatus() const
{
    // A single selected field needs AktFeld for its text; without one the next branch shows the
    // text for no selection.
    if (FSelBuffer.size() == 1 && AktFeld)
        SetStatusText(AktFeld->StatusText());
    else if (FSelBuffer.size() < 2)
        ShowNoSelectionStatus();
    else
        SetStatusText(SelCountText());
}

QString TEditHelper::SelCountText() const
{
    const QString layer = AktLayer() ? AktLayer()->Name() : QString();
    return QStringLiteral("~%1~ Objekte auf Ebene ~%2~ ausgewählt.").arg(SelCount()).arg(layer);
}

void TEditHelper::ShowNoSelectionStatus() const
{
    // While a guide line is active its own status text must not be overwritten.
    if (EditHelperHooks.GuideLineActive && EditHelperHooks.GuideLineActive())
        return;
    SetStatusText(QStringLiteral("Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen."));
}

QString TEditHelper::SelectedObjekte() const
{
    if (FSelBuffer.empty())
        return QStringLiteral("Keine Objekte");
    if (FSelBuffer.size() == 1)
        return QStringLiteral("Objekt ~") + (AktFeld ? AktFeld->FeldName() : QString()) + QStringLiteral("~");
    return Anzahl(SelCount());
}

QString TEditHelper::AnzahlObjekte() const
{
    if (FSelBuffer.empty())
        return QStringLiteral("Keine Objekte");
    if (FSelBuffer.size() == 1)
        return QStringLiteral("~Ein~ Objekt");
    return Anzahl(SelCount());
}

// ---------------------------------------------------------------- commands

void TEditHelper::EditCopy()
{
    ClearCopyBuffer();
    // The copy keeps the stored position, so pasting it without a region puts it where it was.
    for (TFeldBasis* feld : FSelBuffer)
        if (TFeldBasis* kopie = CopyOf(feld, 0, 0)) {
            // The copy comes from a selected field but lies in the buffer only, so it must not
            // carry the mark.
            kopie->PutSelected(false);
            FCopyBuffer.emplace_back(kopie);
        }
}

void TEditHelper::EditCut()
{
    ClearCopyBuffer();
    // Recorded while the fields are still in their layer and list and the buffer still names them;
    // TakeSelection empties it below.
    AddUndo(usGeloescht, QStringLiteral("ausschneiden"), FSelBuffer);
    TFelder* felder = EditFelder();
    for (TFeldBasis* feld : TakeSelection()) {
        if (TLayer* layer = feld->Layer())
            layer->DelFeld(feld);
        if (felder)
            felder->Remove(feld);
        // The same object moves into the copy buffer, which now owns it. That is why the list is
        // told to Remove it here, while EditDelete calls Delete.
        FCopyBuffer.emplace_back(feld);
    }
    LayoutModified = true;
}

void TEditHelper::EditPaste(TLayoutBereich* Bereich)
{
    std::vector<TFeldBasis*> kopien;
    for (const auto& eintrag : FCopyBuffer) {
        // Pasting into the region the field came from shifts the copy by 20 both ways so that it
        // does not cover the original; into another region it keeps its position. The buffer entry
        // itself never moves, so a second paste into the same region is again shifted by 20, not
        // 40.
        const float delta = eintrag->Bereich() == Bereich ? 20.0f : 0.0f;
        if (TFeldBasis* kopie = CopyOf(eintrag.get(), delta, delta)) {
            // A field of a layout that has gone comes onto the region shown.
            if (!kopie->Bereich() && !Bereich)
                kopie->PutBereich(AktBereich);
            kopien.push_back(kopie);
        }
    }
    TLayer* layer = AktLayer();
    bool first = true;
    for (TFeldBasis* kopie : kopien) {
        if (Bereich)
            kopie->PutBereich(Bereich);
        if (layer)
            layer->AddFeld(kopie, nullptr);
        else if (TFelder* felder = EditFelder())
            felder->Add(kopie);
        // Only the first copy clears the old selection, the others join it.
        AddSelBuffer(kopie, first);
        if (first)
            AktFeld = kopie;
        first = false;
    }
    if (!kopien.empty())
        AddUndo(usNeu, QStringLiteral("einfügen"), kopien);
    LayoutModified = true;
}

void TEditHelper::EditDuplicate()
{
    // The copies are collected first and selected in a second loop, because selecting the first
    // one clears the very buffer this loop walks through.
    std::vector<TFeldBasis*> kopien;
    TLayer* layer = AktLayer();
    for (TFeldBasis* feld : FSelBuffer)
        if (TFeldBasis* kopie = CopyOf(feld, 20, 20)) {
            if (layer)
                layer->AddFeld(kopie, nullptr);
            kopien.push_back(kopie);
        }
    AddUndo(usNeu, QStringLiteral("duplizieren"), kopien);
    bool first = true;
    for (TFeldBasis* kopie : kopien) {
        AddSelBuffer(kopie, first);
        if (first)
            AktFeld = kopie;
        first = false;
    }
    // New fields change the document like any paste.
    if (!kopien.empty())
        LayoutModified = true;
}

// Makes a row of copies, each from the one before and shifted by step. Kopiert is lowered to the
// smallest count reached by a field that met the edge, and Result becomes true then. A field
// without a region makes no copies and leaves both as they are.
void TEditHelper::CloneOneField(TFeldBasis* Feld, int32_t Kopien, float FeldAbstand, bool Horizontal, int32_t& Kopiert,
                                bool& Result, std::vector<TFeldBasis*>& Neue)
{
    TLayoutBereich* bereich = Feld->Bereich();
    if (!bereich)
        return;
    bereich->MoveBack();
    const float step = Horizontal ? Feld->Width() + FeldAbstand : Feld->Height() + FeldAbstand;
    float pos = (Horizontal ? Feld->PosX() : Feld->PosY()) + step;
    const TGPRectF& r = bereich->BereichRect();
    TFeldBasis* previous = Feld;
    TLayer* layer = AktLayer();
    for (int32_t i = 1; i <= Kopien; ++i) {
        // The space tested includes the gap behind the copy. Example: PosX 10, width 30, gap 5 and
        // a region from 0 to 100 give step 35. The first copy lies at 45, and 45 + 35 = 80 fits;
        // for the second, 80 + 35 = 115 does not, so Kopiert becomes 1.
        const bool stop = Horizontal ? pos + step >= r.X + r.Width : pos + step > r.Y + r.Height;
        if (stop && previous) {
            Kopiert = std::min(Kopiert, i - 1);
            Result = true;
            return;
        }
        TFeldBasis* kopie = previous ? CopyOf(previous, Horizontal ? step : 0, Horizontal ? 0 : step) : nullptr;
        if (!kopie) {
            // A type the list cannot copy makes nothing, and no edge stops it.
            previous = nullptr;
            continue;
        }
        Neue.push_back(kopie);
        if (layer)
            layer->AddFeld(kopie, nullptr);
        pos += step;
        previous = kopie;
    }
}

bool TEditHelper::EditClone(int32_t Kopien, float FeldAbstand, bool Horizontal, int32_t& Kopiert)
{
    // Starts at the wanted number, since CloneOneField only ever lowers it.
    Kopiert = Kopien;
    bool result = false;
    std::vector<TFeldBasis*> neue;
    const std::vector<TFeldBasis*> auswahl = FSelBuffer;
    for (TFeldBasis* feld : auswahl)
        CloneOneField(feld, Kopien, FeldAbstand, Horizontal, Kopiert, result, neue);
    // The clones of all fields form one undo step. The selection stays on the originals, unlike
    // after duplicating.
    AddUndo(usNeu, QStringLiteral("klonen"), neue);
    if (!neue.empty())
        LayoutModified = true;
    return result;
}

void TEditHelper::EditDelete()
{
    // Must come before the loop: once Delete has run, the pointers can no longer be used.
    AddUndo(usGeloescht, QStringLiteral("löschen"), FSelBuffer);
    TFelder* felder = EditFelder();
    for (TFeldBasis* feld : TakeSelection()) {
        if (TLayer* layer = feld->Layer())
            layer->DelFeld(feld);
        if (felder)
            felder->Delete(feld);
    }
    LayoutModified = true;
}

// Discards the current field without an undo step and without marking the layout as modified. The
// buffer is emptied directly, so the other fields in it, if there are any, keep their selection
// marks.
void TEditHelper::DeleteNewField()
{
    FSelBuffer.clear();
    if (AktFeld) {
        if (TLayer* layer = AktFeld->Layer())
            layer->DelFeld(AktFeld);
        if (TFelder* felder = EditFelder())
            felder->Delete(AktFeld);
    }
    AktFeld = nullptr;
    ShowNoSelectionStatus();
}

void TEditHelper::ClipboardCopy(uint16_t Format)
{
    if (FSelBuffer.empty())
        return;
    const bool special = std::ranges::any_of(FSelBuffer, [](const TFeldBasis* f) { return f->IsSpecial(); });
    // A single special field puts the whole selection under the caller's format; otherwise the
    // general field format is used.
    const uint16_t format = special ? Format : VXMFieldClipboardFormat();
    ExtClipboard()->Clear();
    TMemoryStream stream;
    {
        // The writer has its own buffer of 2048 bytes; the inner block ends its life, and so
        // flushes it, before the stream goes to the clipboard.
        TWriter writer(&stream, 2048);
        for (TFeldBasis* feld : FSelBuffer)
            if (feld->FeldType() != ftObjekt)
                feld->_Write(&writer);
        // Closes the sequence of fields, and is written even if all of them were left out as
        // ftObjekt.
        writer.WriteBoolean(false);
    }
    ExtClipboard()->SetMemoryStream(format, &stream);
}

void TEditHelper::AddUndoPaste() { AddUndo(usNeu, QStringLiteral("aus Zwischenablage einfügen"), FSelBuffer); }

// ---------------------------------------------------------------- undo and redo of several fields

template <class F>
void TEditHelper::UndoRedoStep(F&& Step, bool SetAkt)
{
    // The old selection is cleared even when there is no undo manager. Step then receives the
    // buffer by reference, so the manager can fill it with the fields it touched, and AktFeld can
    // be chosen only after that.
    ClearSelBuffer();
    if (!GlobalUndoRedo)
        return;
    Step(FSelBuffer);
    if (SetAkt)
        AktFeld = GetAktFeld();
}

void TEditHelper::UndoGroupNew()
{
    // With false AktFeld is left as the clearing left it; the steps passing true pick a new one
    // from the buffer the manager has handled.
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->UndoGroupNew(b); }, false);
}
void TEditHelper::UndoGroupChanged()
{
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->UndoGroupChanged(b); }, true);
}
void TEditHelper::UndoGroupDeleted()
{
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->UndoGroupDeleted(b); }, true);
}
void TEditHelper::UndoFldGroupGrouped()
{
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->GetUndoFldGroupGrouped(b); }, false);
}
void TEditHelper::RedoGroupNew()
{
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->RedoGroupNew(b); }, true);
}
void TEditHelper::RedoGroupChanged()
{
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->RedoGroupChanged(b); }, true);
}
void TEditHelper::RedoGroupDeleted()
{
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->RedoGroupDeleted(b); }, false);
}
void TEditHelper::RedoFldGroupRemoved()
{
    UndoRedoStep([](TSelBuffer& b) { GlobalUndoRedo->GetRedoFldGroupRemoved(b); }, false);
}

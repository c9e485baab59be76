/*
 * Keeps a layer's fields as an ordered list of plain pointers: index 0 is painted first and lies
 * at the bottom, the last index lies on top. The fields belong to the document's field list,
 * reached through GlobalFelderHook. Membership has two sides, the list here and the field's own
 * layer pointer, and methods that take a field in set both. The stream and the restoring methods
 * name fields by ID, so the document's list must hold the fields before a layer is read or
 * restored. Undo and repainting are reached through hooks that may be unset.
 */
#include "document/layout/Layer.h"

#include "document/fields/FeldBasis.h"
#include "document/fields/Felder.h"
#include "document/layout/LayoutBasis.h"
#include "fills/PaintCost.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// IsHit writes this on every call although it is const: the current field when the point lies on
// it, else nil. DelFelder clears it before it frees the field it points to.
TFeldBasis* HitAktFeld = nullptr;
// Called before the order changes, so it still sees the old one.
std::function<void(TLayer*)> AddUndoLayerFieldsHook;
std::function<void(TPreview*)> InvalidatePreviewHook;
std::function<void(TLayer*)> LayerFreedHook;

namespace {

TFelder* DocumentFelder() { return GlobalFelderHook ? GlobalFelderHook() : nullptr; }

// The point test of a field: its rotated bounds, and only fields of the region when one is given.
bool FeldGetroffen(const TFeldBasis* Feld, float X, float Y, const TLayoutBereich* Bereich)
{
    // A field without a region passes here even when one is asked for, while ImBereich refuses it.
    if (Bereich && Feld->Bereich() && !Feld->Bereich()->InBereich(Bereich))
        return false;
    return Feld->RotBounds().Contains(X, Y);
}

bool ImBereich(const TFeldBasis* Feld, const TLayoutBereich* Bereich)
{
    return !Bereich || (Feld->Bereich() && Feld->Bereich()->InBereich(Bereich));
}

// A field's fills share the budget of the field's pixels (PaintCost.h).
void PaintFeld(TMyGraphics* Graphics, TFeldBasis* Feld)
{
    // The budget is sized from WinRect, so the rectangles are recalculated first; the budget
    // object then has to live until Paint returns.
    Feld->RecalcRects();
    const TFieldPaintBudget budget(Graphics, Feld->WinRect());
    Feld->Paint(Graphics);
}

void PaintImBereich(TMyGraphics* Graphics, TFeldBasis* Feld)
{
    if (TLayoutBereich* bereich = Feld->Bereich())
        bereich->PaintFliped(Graphics, [Feld](TMyGraphics* g) { PaintFeld(g, Feld); });
    else
        PaintFeld(Graphics, Feld);
}

} // namespace

TLayer::TLayer(TPreview* Preview, const QString& Name) : FName(Name), FPreview(Preview) {}

TLayer::TLayer(TPreview* Preview, TReader* Reader) : FPreview(Preview)
{
    // Write puts a True in front of the record, but reading starts at the ID here, so the caller
    // must have consumed that True.
    FLayerID = Reader->ReadInteger();
    FName = Reader->ReadString();
    FSichtbar = Reader->ReadBoolean();
    FDruckbar = Reader->ReadBoolean();
    FFrameHeight = Reader->ReadInteger();
    FFrameClosed = Reader->ReadBoolean();
    TFelder* felder = DocumentFelder();
    while (Reader->ReadBoolean()) {
        // The ID is read even when no field is found for it; otherwise the reader would be out of
        // step for the rest of the stream. Such an ID is dropped.
        const int32_t id = Reader->ReadInteger();
        if (TFeldBasis* feld = felder ? felder->Find(id) : nullptr) {
            FFelder.push_back(feld);
            feld->PutLayer(this);
        }
    }
}

// The document's field list may have freed the fields already; they are not touched.
TLayer::~TLayer()
{
    // Runs while the layer's own members still exist, so a holder of the pointer can let go of it
    // here.
    if (LayerFreedHook)
        LayerFreedHook(this);
}

void TLayer::Write(TWriter* Writer) const
{
    Writer->WriteBoolean(true);
    Writer->WriteInteger(FLayerID);
    Writer->WriteString(FName);
    Writer->WriteBoolean(FSichtbar);
    Writer->WriteBoolean(FDruckbar);
    Writer->WriteInteger(FFrameHeight);
    Writer->WriteBoolean(FFrameClosed);
    // Each ID follows a True and a False ends the list: fields 4 and 9 are written as True 4 True
    // 9 False.
    for (const TFeldBasis* feld : FFelder) {
        Writer->WriteBoolean(true);
        Writer->WriteInteger(feld->ID());
    }
    Writer->WriteBoolean(false);
}

void TLayer::PutSichtbar(bool Value)
{
    // Setting the same value again must not mark the layout as modified.
    if (FSichtbar == Value)
        return;
    FSichtbar = Value;
    LayoutModified = true;
    Invalidate();
}

void TLayer::PutDruckbar(bool Value)
{
    if (FDruckbar == Value)
        return;
    FDruckbar = Value;
    LayoutModified = true;
    Invalidate();
}

void TLayer::PutActive(bool Value) { FActive = Value; }

void TLayer::Invalidate() const
{
    if (InvalidatePreviewHook)
        InvalidatePreviewHook(FPreview);
}

// ---------------------------------------------------------------- membership

void TLayer::AddFeld(TFeldBasis* Feld, TFeldBasis* Before)
{
    // An ID of 0 or less marks a field the document's list does not hold yet; Add gives it an ID
    // and takes ownership. A field with a positive ID is taken to be in that list already.
    if (Feld->ID() <= 0)
        if (TFelder* felder = DocumentFelder())
            felder->Add(Feld);
    // The field goes directly beneath Before: with Before at index 2 it takes index 2 and Before
    // moves to 3. Without Before, or when it is not in this layer, the field goes on top.
    const int32_t index = Before ? GetFeldIndex(Before) : -1;
    if (index < 0)
        FFelder.push_back(Feld);
    else
        FFelder.insert(FFelder.begin() + index, Feld);
    Feld->PutLayer(this);
}

void TLayer::InsertFeld(TFeldBasis* Feld, int32_t Index)
{
    // Unlike AddFeld this does not enter the field in the document's list. An Index outside 0 to
    // Count() - 1 puts it on top.
    Feld->PutLayer(this);
    if (Index < 0 || Index >= Count())
        FFelder.push_back(Feld);
    else
        FFelder.insert(FFelder.begin() + Index, Feld);
    if (Feld->Selected())
        FSelFelder.push_back(Feld);
}

void TLayer::DelFeld(TFeldBasis* Feld)
{
    // A field already handed to another layer keeps its new layer pointer.
    if (Feld->Layer() == this)
        Feld->PutLayer(nullptr);
    std::erase(FFelder, Feld);
}

void TLayer::DelFelder()
{
    std::vector<TFeldBasis*> felder;
    // The list is emptied before anything is freed, so code running during Delete finds no dying
    // field in it and cannot disturb the loop below.
    felder.swap(FFelder);
    // The selection and HitAktFeld are cleared while the pointers are still valid; afterwards they
    // would point to freed fields.
    std::erase_if(FSelFelder, [&](TFeldBasis* f) { return std::ranges::find(felder, f) != felder.end(); });
    if (HitAktFeld && std::ranges::find(felder, HitAktFeld) != felder.end())
        HitAktFeld = nullptr;
    TFelder* list = DocumentFelder();
    for (TFeldBasis* feld : felder) {
        feld->PutLayer(nullptr);
        // Without a document list the fields are only detached, not freed.
        if (list)
            list->Delete(feld);
    }
}

void TLayer::TakeFeld(TFeldBasis* Feld, bool ToTop)
{
    // The old layer's list still names the field; the caller has to take it out there, after its
    // loop over that list.
    Feld->PutLayer(this);
    if (ToTop)
        FFelder.push_back(Feld);
    else
        FFelder.insert(FFelder.begin(), Feld);
}

void TLayer::MoveFelder(TLayer* FromLayer, bool ToTop)
{
    // With the same layer the loops would grow the list they walk, and the final clear would empty
    // it.
    if (FromLayer == this)
        return;
    // Both directions keep the fields' order. To the bottom, each field goes to index 0, so the
    // walk runs from the top: for a, b, c it places c, then b, then a.
    if (ToTop)
        for (TFeldBasis* feld : FromLayer->FFelder)
            TakeFeld(feld, true);
    else
        for (auto it = FromLayer->FFelder.rbegin(); it != FromLayer->FFelder.rend(); ++it)
            TakeFeld(*it, false);
    FromLayer->FFelder.clear();
}

void TLayer::MoveFelder(const std::vector<TFeldBasis*>& Rows, int32_t InsertIdx)
{
    if (AddUndoLayerFieldsHook)
        AddUndoLayerFieldsHook(this);
    // InsertIdx counts in the order before the move, so each row taken out below it lowers it by
    // one. With a, b, c, d, Rows b, a and InsertIdx 3, it drops to 1; a goes to 1 and b to 2,
    // giving c, a, b, d.
    for (TFeldBasis* feld : Rows) {
        const int32_t index = IndexOfFeld(feld);
        if (index < 0)
            continue;
        FFelder.erase(FFelder.begin() + index);
        if (index < InsertIdx)
            --InsertIdx;
    }
    // A negative InsertIdx means on top. Rows is walked backwards so that its first entry ends up
    // topmost.
    if (InsertIdx < 0) {
        for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
            FFelder.push_back(*it);
    } else {
        // Rows come topmost first; the block keeps the old order from InsertIdx upward.
        InsertIdx = std::min(InsertIdx, Count());
        for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
            FFelder.insert(FFelder.begin() + InsertIdx++, *it);
    }
}

void TLayer::MoveFelder(TLayer* FromLayer, const std::vector<TFeldBasis*>& Rows, int32_t InsertIdx)
{
    // InsertIdx counts in this layer, so taking rows out of another layer does not shift it. This
    // overload does not call the undo hook.
    for (TFeldBasis* feld : Rows)
        std::erase(FromLayer->FFelder, feld);
    for (auto it = Rows.rbegin(); it != Rows.rend(); ++it) {
        (*it)->PutLayer(this);
        if (InsertIdx < 0 || InsertIdx > Count())
            FFelder.push_back(*it);
        else
            FFelder.insert(FFelder.begin() + InsertIdx++, *it);
    }
}

void TLayer::CopyFields(const TLayer* FromLayer)
{
    TFelder* felder = DocumentFelder();
    if (!felder)
        return;
    // Copies lie exactly on their originals: a duplicated layer must not drift at every copy.
    const std::vector<TFeldBasis*> quelle = FromLayer->FFelder;
    // Walks a snapshot, because with FromLayer equal to this layer AddFeld grows the list. Kinds
    // without a copy give nil and are left out; a copy comes with ID 0, so AddFeld also enters it
    // in the document's list.
    for (const TFeldBasis* feld : quelle)
        if (TFeldBasis* kopie = felder->CopyFeld(feld, 0, 0))
            AddFeld(kopie);
}

void TLayer::CopySelFields(const TLayer* FromLayer)
{
    TFelder* felder = DocumentFelder();
    if (!felder)
        return;
    const std::vector<TFeldBasis*> quelle = FromLayer->FFelder;
    // The choice goes by each field's own Selected flag, not by FSelFelder.
    for (const TFeldBasis* feld : quelle)
        if (feld->Selected())
            if (TFeldBasis* kopie = felder->CopyFeld(feld, 0, 0))
                AddFeld(kopie);
}

// ---------------------------------------------------------------- order

void TLayer::Arrange(int32_t From, int32_t To, TFeldBasis* AktFeld)
{
    if (AddUndoLayerFieldsHook)
        AddUndoLayerFieldsHook(this);
    // To is the index after the removal and so the final one: a, b, c with From 1 and To 2 becomes
    // a, c and then a, c, b. Both indexes must be valid; the callers check them.
    FFelder.erase(FFelder.begin() + From);
    FFelder.insert(FFelder.begin() + To, AktFeld);
    Invalidate();
}

void TLayer::MoveToFirst(TFeldBasis* AktFeld)
{
    const int32_t index = IndexOfFeld(AktFeld);
    // Index 0 is already at the bottom and -1 is not in this layer; neither may reach the undo
    // hook.
    if (index > 0)
        Arrange(index, 0, AktFeld);
}

void TLayer::MoveToLast(TFeldBasis* AktFeld)
{
    const int32_t index = IndexOfFeld(AktFeld);
    if (index >= 0 && index < Count() - 1)
        Arrange(index, Count() - 1, AktFeld);
}

void TLayer::MoveToPrev(TFeldBasis* AktFeld)
{
    const int32_t index = IndexOfFeld(AktFeld);
    if (index > 0)
        Arrange(index, index - 1, AktFeld);
}

void TLayer::MoveToNext(TFeldBasis* AktFeld)
{
    const int32_t index = IndexOfFeld(AktFeld);
    if (index >= 0 && index < Count() - 1)
        Arrange(index, index + 1, AktFeld);
}

void TLayer::MoveDown()
{
    // Selected fields already at the bottom cannot sink, so this run is skipped and they keep
    // their order.
    int32_t i = 0;
    while (i < Count() && FFelder[i]->Selected())
        ++i;
    // Each selected field sinks by one place at most, since the walk moves on past it. With S1, x,
    // S2, S3, y, first S2 and then S3 change places with x, giving S1, S2, S3, x, y.
    for (++i; i < Count(); ++i)
        if (FFelder[i]->Selected() && !FFelder[i - 1]->Selected())
            std::swap(FFelder[i], FFelder[i - 1]);
}

void TLayer::MoveUp()
{
    // Mirror of MoveDown, from the top. When the list is empty or wholly selected, i ends below 0
    // and the second loop does not run.
    int32_t i = Count() - 1;
    while (i >= 0 && FFelder[i]->Selected())
        --i;
    for (--i; i >= 0; --i)
        if (FFelder[i]->Selected() && !FFelder[i + 1]->Selected())
            std::swap(FFelder[i], FFelder[i + 1]);
}

void TLayer::UpdateFelderSort(const TIntegerDynArray& FelderIDs)
{
    std::vector<TFeldBasis*> sortiert;
    for (int32_t id : FelderIDs) {
        auto it = std::ranges::find_if(FFelder, [id](const TFeldBasis* f) { return f->ID() == id; });
        if (it != FFelder.end())
            sortiert.push_back(*it);
    }
    // An array that does not list exactly the layer's fields leaves the order alone.
    if (sortiert.size() == FFelder.size())
        FFelder = std::move(sortiert);
    Invalidate();
}

// ---------------------------------------------------------------- queries

int32_t TLayer::GetFeldIndex(const TFeldBasis* Feld) const
{
    if (!Feld)
        return -1;
    // Compares IDs, so another object with the same ID, such as a clone, finds the field too;
    // IndexOfFeld wants the very same object.
    auto it = std::ranges::find_if(FFelder, [Feld](const TFeldBasis* f) { return f->ID() == Feld->ID(); });
    return it == FFelder.end() ? -1 : static_cast<int32_t>(it - FFelder.begin());
}

int32_t TLayer::IndexOfFeld(const TFeldBasis* Feld) const
{
    auto it = std::ranges::find(FFelder, Feld);
    return !Feld || it == FFelder.end() ? -1 : static_cast<int32_t>(it - FFelder.begin());
}

TFeldBasis* TLayer::Next(const TFeldBasis* AktFeld) const
{
    const int32_t index = IndexOfFeld(AktFeld);
    // Wraps from the top to the bottom; a field that is not in this layer also leads to the bottom
    // one.
    if (index < 0 || index == Count() - 1)
        return GetFeld(0);
    return GetFeld(index + 1);
}

TFeldBasis* TLayer::Prev(const TFeldBasis* AktFeld) const
{
    const int32_t index = IndexOfFeld(AktFeld);
    // Wraps from the bottom to the top, also for a field that is not in this layer.
    if (index <= 0)
        return GetFeld(Count() - 1);
    return GetFeld(index - 1);
}

TFeldBasis* TLayer::IsHit(float X, float Y, TLayoutBereich* Bereich, TFeldBasis* AktFeld) const
{
    const bool aktHit = AktFeld && FeldGetroffen(AktFeld, X, Y, Bereich);
    HitAktFeld = aktHit ? AktFeld : nullptr;
    // Stays -1 when the current field is hit but belongs to another layer; the plain search from
    // the top then applies.
    const int32_t a = aktHit ? IndexOfFeld(AktFeld) : -1;
    if (a >= 0) {
        // Repeated clicks step down through stacked fields: the search goes on beneath the current
        // one. With fields 0 to 3 all under the point and 2 current, successive calls give 1, then
        // 0, then 3.
        for (int32_t i = a - 1; i >= 0; --i)
            if (FeldGetroffen(FFelder[i], X, Y, Bereich))
                return FFelder[i];
        // Nothing lies beneath, so it starts again from the top and runs down to the current field
        // itself, which is returned when it is the only one hit.
        for (int32_t i = Count() - 1; i >= a; --i)
            if (FeldGetroffen(FFelder[i], X, Y, Bereich))
                return FFelder[i];
        return AktFeld;
    }
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (FeldGetroffen(FFelder[i], X, Y, Bereich))
            return FFelder[i];
    return nullptr;
}

QString TLayer::StatusText() const
{
    // Both texts go into one arg call, so a "%2" inside the layer's name is not taken for a
    // placeholder.
    return QStringLiteral("Ebene ~%1~ mit %2 ausgewählt.").arg(FName, CountNoun(Count(), QStringLiteral("Objekt"), QStringLiteral("Objekten")));
}

TIntegerDynArray TLayer::FelderIDs() const
{
    // Bottom to top, the order in which UpdateFelder rebuilds the list.
    TIntegerDynArray ids;
    for (const TFeldBasis* feld : FFelder)
        ids.push_back(feld->ID());
    return ids;
}

// ---------------------------------------------------------------- restoring

void TLayer::UpdateFelder(const TIntegerDynArray& Felder)
{
    TFelder* felder = DocumentFelder();
    FFelder.clear();
    // The order of the IDs becomes the paint order; IDs the document's list does not know are
    // dropped.
    for (int32_t id : Felder)
        if (TFeldBasis* feld = felder ? felder->Find(id) : nullptr) {
            feld->PutLayer(this);
            FFelder.push_back(feld);
        }
    Invalidate();
}

void TLayer::UpdateSelFelder(const TIntegerDynArray& FelderIDs)
{
    TFelder* felder = DocumentFelder();
    // Only this list is rebuilt; the fields' own Selected flags stay as they are.
    FSelFelder.clear();
    for (int32_t id : FelderIDs)
        if (TFeldBasis* feld = felder ? felder->Find(id) : nullptr)
            FSelFelder.push_back(feld);
}

// ---------------------------------------------------------------- painting

bool TLayer::Painted() const { return FSichtbar && (FDruckbar || !AnsichtFlags.Printing); }

void TLayer::Paint(TMyGraphics* Graphics) const { Paint(Graphics, nullptr); }

void TLayer::Paint(TMyGraphics* Graphics, TLayoutBereich* Bereich) const
{
    // A layer that is not printable still shows on screen and is left out only while printing.
    if (!Painted())
        return;
    for (TFeldBasis* feld : FFelder)
        if (ImBereich(feld, Bereich))
            PaintFeld(Graphics, feld);
}

void TLayer::PaintBackground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld) const
{
    if (!FSichtbar)
        return;
    // Paints the unselected fields beneath AktFeld, and PaintForeground those above it: with a, b,
    // c, d and c current, a and b come here and d there. When AktFeld is not in this layer, the
    // loop runs through the whole layer and PaintForeground paints nothing, so no field is painted
    // twice.
    for (TFeldBasis* feld : FFelder) {
        if (feld == AktFeld)
            break;
        if (!feld->Selected() && ImBereich(feld, Bereich))
            PaintImBereich(Graphics, feld);
    }
}

void TLayer::PaintForeground(TMyGraphics* Graphics, TLayoutBereich* Bereich, const TFeldBasis* AktFeld) const
{
    const int32_t index = IndexOfFeld(AktFeld);
    if (!FSichtbar || index < 0)
        return;
    for (int32_t i = index + 1; i < Count(); ++i)
        if (!FFelder[i]->Selected() && ImBereich(FFelder[i], Bereich))
            PaintImBereich(Graphics, FFelder[i]);
}

void TLayer::FreeMoveBitmaps()
{
    if (FSichtbar)
        for (TFeldBasis* feld : FFelder)
            feld->FreeMoveBitmap();
}

void TLayer::PaintMarks(QPainter& Canvas, const QTransform& Mapping, const TLayoutBereich* AktBereich,
                        bool Drehen) const
{
    // No region means no marks here, whereas ImBereich takes a missing region as all of them.
    if (!FSichtbar || !AktBereich)
        return;
    for (TFeldBasis* feld : FFelder)
        if (feld->Selected() && feld->Bereich() && feld->Bereich()->InBereich(AktBereich))
            feld->PaintMarks(Canvas, Mapping, Drehen);
}

void TLayer::CreateMoveBitmaps(TMyGraphics* Graphics) const
{
    // FreeMoveBitmaps skips a hidden layer as well, so visibility should stay unchanged between
    // the two calls, or the bitmaps are not released.
    if (FSichtbar)
        for (TFeldBasis* feld : FFelder)
            feld->CreateMoveBitmap(Graphics, false);
}

void TLayer::PaintMoveBitmaps(TMyGraphics* Graphics, int32_t Zoom) const
{
    for (TFeldBasis* feld : FFelder)
        feld->PaintMoveBitmap(Graphics, Zoom);
}

void TLayer::PaintMoveBitmaps(TMyGraphics* Graphics, const TLayoutBereich* AktBereich, int32_t Zoom) const
{
    for (TFeldBasis* feld : FFelder)
        if (ImBereich(feld, AktBereich))
            feld->PaintMoveBitmap(Graphics, Zoom);
}

void TLayer::GetAlignLines(const TFeldBasis* AktFeld, float AktLeft, float AktTop, float AktRight, float AktBottom,
                           float& LeftS, float& LeftE, float& TopS, float& TopE, float& RightS, float& RightE,
                           float& BottomS, float& BottomE) const
{
    if (!FSichtbar)
        return;
    // The eight references pass from field to field, so the caller must set them beforehand; a
    // hidden layer leaves them untouched. AktFeld is left out because it would align with itself.
    for (const TFeldBasis* feld : FFelder)
        if (feld != AktFeld)
            feld->GetAlignLines(AktLeft, AktTop, AktRight, AktBottom, LeftS, LeftE, TopS, TopE, RightS, RightE, BottomS,
                                BottomE);
}

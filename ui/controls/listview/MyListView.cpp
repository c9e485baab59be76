// TMyListItem, TMyListItems, TMyListColumn, TMyListColumns and TMyCustomListView: the list view's model
// and its report-view control. The program's list view with column sorting and the saved status is in
// MyListViewStatus.cpp.
#include "ui/controls/listview/MyListView.h"

#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Exceptions.h"
#include "ui/controls/ControlPaint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

namespace {
// The gaps leave room to place an item between two others by its sort index alone. UpdateSortIndex
// numbers the items 10, 20, 30 and so on.
constexpr int32_t SortIndexStep = 10;
constexpr int32_t MoveStep = 15; // half way past the neighbour's index
// Pixels on either side of a divider that still count as a hit, bounds included: a divider at X =
// 100 is caught from 96 to 104.
constexpr int32_t DividerGrab = 4;

// Ends in-place editing on Enter, Escape and the loss of the focus.
class TEditFilter : public QObject {
public:
    // The parent is the editor, so the filter is destroyed together with it. Done gets true to
    // accept the text and false to cancel.
    TEditFilter(QObject* Parent, std::function<void(bool)> Done) : QObject(Parent), FDone(std::move(Done)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                FDone(key != Qt::Key_Escape);
                // The key is consumed, so neither the line edit nor a surrounding dialog reacts to
                // Enter or Escape as well. FDone ends the editing, but the filter is still alive
                // here because FinishEdit releases the editor with deleteLater.
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut) {
            // Losing the focus accepts the text. The event is then passed on and not consumed,
            // because the line edit needs it for its own state.
            FDone(true);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void(bool)> FDone;
};
} // namespace

// ================================================================ TSubItems

int32_t TSubItems::GetImageIndex(int Index) const
{
    return Index >= 0 && Index < int(FImageIndices.size()) ? FImageIndices[size_t(Index)] : -1;
}

void TSubItems::SetImageIndex(int Index, int32_t Value)
{
    // An index out of range is ignored, just as the getter answers it with -1.
    if (Index < 0 || Index >= int(FImageIndices.size()))
        return;
    FImageIndices[size_t(Index)] = Value;
    Changed();
}

void TSubItems::Insert(int Index, const QString& S) { InsertObject(Index, S, nullptr); }

void TSubItems::InsertObject(int Index, const QString& S, TObject* AObject)
{
    TStringList::InsertObject(Index, S, AObject);
    // FImageIndices runs parallel to the strings, so every insertion has to shift both. The new
    // entry gets -1 for no image: inserting at 1 turns the image indices 3, 7 into 3, -1, 7.
    FImageIndices.insert(FImageIndices.begin() + std::clamp(Index, 0, int(FImageIndices.size())), -1);
    Changed();
}

int TSubItems::AddObject(const QString& S, TObject* AObject)
{
    const int i = TStringList::AddObject(S, AObject);
    // Uses the position the base class reports and not simply the end, so that the image entry
    // lands beside its string wherever the string was put.
    FImageIndices.insert(FImageIndices.begin() + std::clamp(i, 0, int(FImageIndices.size())), -1);
    Changed();
    return i;
}

void TSubItems::Put(int Index, const QString& S)
{
    TStringList::Put(Index, S);
    Changed();
}

void TSubItems::Delete(int Index)
{
    TStringList::Delete(Index);
    // Index must name an existing entry: erase does not check its position, unlike SetImageIndex.
    FImageIndices.erase(FImageIndices.begin() + Index);
    Changed();
}

void TSubItems::Clear()
{
    TStringList::Clear();
    FImageIndices.clear();
    Changed();
}

void TSubItems::Changed()
{
    // Subitems without an item, or with an item that is in no list, have nothing to repaint; both
    // cases end here.
    if (TMyCustomListView* lv = FOwner ? FOwner->ListView() : nullptr)
        lv->update();
}

// ================================================================ TMyListItem

TMyListItem::TMyListItem(TMyListItems* Owner) : FOwner(Owner), FSubItems(std::make_unique<TSubItems>(this)) {}

// Members are destroyed after the destructor body, so the flag is already up while the subitems
// go.
TMyListItem::~TMyListItem() { FDeleting = true; }

TMyCustomListView* TMyListItem::ListView() const { return FOwner ? FOwner->Owner() : nullptr; }

// Found by a linear search at each call. The result is therefore right even after a sort or a
// deletion, but asking every item in a loop costs quadratic time.
int32_t TMyListItem::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

void TMyListItem::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    if (TMyCustomListView* lv = ListView()) {
        // A text sort can move the item at once, so an index fetched before the call may be out of
        // date afterwards. Inside BeginUpdate the sort type is stNone, and the sort waits for
        // EndUpdate.
        if (lv->SortType() == stText || lv->SortType() == stBoth)
            lv->AlphaSort();
        lv->update();
    }
}

void TMyListItem::SetData(void* Value)
{
    if (Value == FData)
        return;
    FData = Value;
    if (TMyCustomListView* lv = ListView(); lv && (lv->SortType() == stData || lv->SortType() == stBoth))
        lv->AlphaSort();
}

void TMyListItem::SetSortIndex(int32_t Value)
{
    if (Value == FSortIndex)
        return;
    FSortIndex = Value;
    // IndexSort renumbers the items, so Value is a wish for a place and is not kept. With 10, 20,
    // 30, giving the first item 25 sorts it between the other two, and it ends up with sort index
    // 20.
    if (TMyCustomListView* lv = ListView(); lv && lv->SortType() == stIndex)
        lv->IndexSort();
}

void TMyListItem::SetImageIndex(int32_t Value)
{
    FImageIndex = Value;
    if (TMyCustomListView* lv = ListView())
        lv->update();
}

void TMyListItem::SetChecked(bool Value)
{
    FChecked = Value;
    if (TMyCustomListView* lv = ListView())
        lv->update();
}

bool TMyListItem::Selected() const { return ListView() && ListView()->Selected() == this; }

void TMyListItem::SetSelected(bool Value)
{
    if (TMyCustomListView* lv = ListView()) {
        if (Value)
            lv->SetSelected(this);
        else if (lv->Selected() == this)
            lv->SetSelected(nullptr);
    }
}

QString TMyListItem::ColumnText(int32_t Column) const
{
    if (Column == 0)
        return FCaption;
    // Column 0 is the caption and column n is subitem n - 1, so column 3 reads subitem 2. An item
    // with fewer subitems than there are columns gives an empty text for the rest. Column must not
    // be negative.
    return Column - 1 < FSubItems->Count() ? FSubItems->Get(Column - 1) : QString();
}

bool TMyListItem::MoveTo(int32_t NewSortIndex)
{
    TMyCustomListView* lv = ListView();
    if (!lv || lv->SortType() != stIndex)
        return false;
    // Writes the field directly, so that the sort runs exactly once below and also when the value
    // is unchanged.
    FSortIndex = NewSortIndex;
    lv->IndexSort();
    return true;
}

// With 10, 20, 30, moving the last item up gives it 15, which sorts it between 10 and 20;
// IndexSort then renumbers to 10, 20, 30. The first item gets -5 and stays first.
bool TMyListItem::MoveUp() { return MoveTo(FSortIndex - MoveStep); }
bool TMyListItem::MoveDown() { return MoveTo(FSortIndex + MoveStep); }
bool TMyListItem::MoveFirst() { return MoveTo(0); }
// The largest value sorts behind all others, and IndexSort replaces it by a regular number
// straight away.
bool TMyListItem::MoveLast() { return MoveTo(INT32_MAX); }

void TMyListItem::Assign(const TMyListItem* Source)
{
    if (!Source || Source == this)
        return;
    // The sort index is not among the copied values: the item keeps its own place in the target
    // list. As the caption and the data can each trigger a sort, wrap the copying of many items in
    // BeginUpdate, as TMyListItems::Assign does.
    SetCaption(Source->Caption());
    SetData(Source->Data());
    SetImageIndex(Source->ImageIndex());
    SetIndent(Source->Indent());
    SetOverlayIndex(Source->OverlayIndex());
    SetStateIndex(Source->StateIndex());
    FSubItems->Clear();
    for (int i = 0; i < Source->FSubItems->Count(); ++i) {
        FSubItems->AddObject(Source->FSubItems->Get(i), Source->FSubItems->GetObject(i));
        // AddObject has entered -1 as image index, so the real one is set after the string exists.
        FSubItems->SetImageIndex(i, Source->FSubItems->GetImageIndex(i));
    }
    SetChecked(Source->Checked());
}

void TMyListItem::Delete()
{
    if (FOwner)
        FOwner->Delete(Index());
}

void TMyListItem::MakeVisible(bool PartialOK)
{
    (void)PartialOK;
    if (TMyCustomListView* lv = ListView())
        lv->MakeItemVisible(Index());
}

void TMyListItem::EditCaption()
{
    if (TMyCustomListView* lv = ListView())
        lv->EditItemCaption(this);
}

// ================================================================ TMyListItems

TMyListItems::~TMyListItems()
{
    // Marks all items before the first of them is destroyed; the vector releases them after this
    // body.
    for (auto& item : FItems)
        item->FDeleting = true;
}

TMyListItem* TMyListItems::Item(int32_t Index) const
{
    // An index out of range gives null and no exception. GetItemAt and KeyDown rely on that for
    // clicks below the last row and for an empty list.
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

int32_t TMyListItems::IndexOf(const TMyListItem* Item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return int32_t(i);
    return -1;
}

TMyListItem* TMyListItems::AddItem(TMyListItem* Item, int32_t Index)
{
    // Takes ownership at once, so the item is released if anything below throws before it is in
    // the vector. Without an Item the list view creates one, possibly of a class chosen by its
    // handler.
    std::unique_ptr<TMyListItem> owned(Item ? Item : FOwner->CreateListItem());
    owned->FOwner = this;
    TMyListItem* result = owned.get();
    if (Index < 0 || Index > Count())
        Index = Count();
    FItems.insert(FItems.begin() + Index, std::move(owned));
    // Inside an update the numbering is left to EndUpdate, which does it once for all new items.
    // No text sort happens here: the item has its place from Index until its caption or data is
    // set.
    if (FUpdateCount == 0 && FOwner->SortType() == stIndex)
        FOwner->UpdateSortIndex();
    // Called after the insertion, so the handler can already ask the item for its index. It is
    // called during an update too.
    if (FOwner->OnInsert)
        FOwner->OnInsert(FOwner, result);
    FOwner->update();
    return result;
}

void TMyListItems::Delete(int32_t Index)
{
    TMyListItem* item = Item(Index);
    if (!item)
        throw EListError(QStringLiteral("Der Index %1 liegt außerhalb der Grenzen").arg(Index));
    item->FDeleting = true;
    // Runs the handlers and clears the references to the item while it still exists; it must come
    // before the erase, which destroys it.
    FOwner->ItemRemoved(item);
    // The deletion handler may have removed other items: look the item up again.
    const int32_t i = IndexOf(item);
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
    FOwner->update();
}

void TMyListItems::Clear()
{
    BeginUpdate();
    const auto guard = qScopeGuard([this] { EndUpdate(); });
    // Goes from the back, so no remaining item has to be shifted. Using Delete and not a plain
    // clear of the vector gives every item its deletion handler and removes it from the selection.
    while (Count() > 0)
        Delete(Count() - 1);
}

void TMyListItems::Assign(const TMyListItems* Source)
{
    if (!Source || Source == this)
        return;
    BeginUpdate();
    const auto guard = qScopeGuard([this] { EndUpdate(); });
    // The test for the own list above is essential here, since clearing would otherwise empty the
    // source as well.
    Clear();
    for (const auto& item : Source->FItems)
        Add()->Assign(item.get());
}

void TMyListItems::BeginUpdate()
{
    // Updates may be nested; the outermost one parks the sort type and stops painting. The field
    // is written directly because SetSortType would merely change the parked value while an update
    // is open.
    if (FUpdateCount++ == 0) {
        FParkedSortType = FOwner->FSortType;
        FOwner->FSortType = stNone;
        FOwner->setUpdatesEnabled(false);
    }
}

void TMyListItems::EndUpdate()
{
    if (FUpdateCount <= 0 || --FUpdateCount > 0)
        return;
    // The numbers follow the positions, so a sort index set during the update is overwritten here.
    // That is also why SetSortType does not need to sort for stIndex.
    if (FParkedSortType == stIndex)
        FOwner->UpdateSortIndex();
    FOwner->setUpdatesEnabled(true);
    // The counter is already 0, so the value is applied and not parked again. As the current type
    // is stNone, restoring a text sort differs from it and sorts the whole list once.
    FOwner->SetSortType(FParkedSortType);
    FOwner->update();
}

// ---------------------------------------------------------------- item state stream

namespace {
void PutInt32(QByteArray& Out, int32_t V)
{
    char b[4];
    // Writes the lowest byte first whatever the byte order of the machine: 258 becomes 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        b[i] = char(uint32_t(V) >> (8 * i));
    Out.append(b, 4);
}
void PutShortAnsi(QByteArray& Out, const QString& S)
{
    // The length is stored in one byte, so whatever goes beyond 255 bytes is cut off and does not
    // come back on reading.
    const QByteArray a = StringToAnsi(S).left(255);
    Out.append(char(uint8_t(a.size())));
    Out.append(a);
}
// Reads from Data with every length checked against what is left.
struct TByteReader {
    // A reference and no copy: the byte array has to outlive the reader.
    const QByteArray& Data;
    qsizetype Pos = 0;
    void Need(qsizetype N) const
    {
        // Compares with what is left and does not add N to Pos, which could overflow for a huge N.
        if (N < 0 || N > Data.size() - Pos)
            throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
    }
    uint64_t Le(int N)
    {
        Need(N);
        uint64_t v = 0;
        // The cast to uint8_t is needed because char may be signed: a byte of 0xFF would otherwise
        // fill all higher bits with ones. The result is unsigned, and the caller casts it back, so
        // four bytes of 0xFF become -1 as an int32_t.
        for (int i = 0; i < N; ++i)
            v |= uint64_t(uint8_t(Data[Pos + i])) << (8 * i);
        Pos += N;
        return v;
    }
    QString ShortAnsi()
    {
        const int n = int(Le(1));
        Need(n);
        const QString s = AnsiToString(Data.constData() + Pos, n);
        Pos += n;
        return s;
    }
};
} // namespace

QByteArray TMyListItems::WriteData() const
{
    // Writes a header of size and count, then one record per item, and after all records the image
    // indices of all subitems. One item with the caption AB and no subitems takes 8 + 16 + 8 + 3 =
    // 35 bytes. The check mark, the indent, the sort index and the objects of the subitems are not
    // stored.
    QByteArray out;
    PutInt32(out, 0); // size, filled in at the end
    PutInt32(out, Count());
    for (const auto& item : FItems) {
        PutInt32(out, item->FImageIndex);
        PutInt32(out, item->FStateIndex);
        PutInt32(out, item->FOverlayIndex);
        PutInt32(out, item->FSubItems->Count());
        // Widened to eight bytes so that the record has the same size with 32-bit pointers. The
        // pointer itself has a meaning only in the process that wrote it.
        const uint64_t data = uint64_t(reinterpret_cast<uintptr_t>(item->FData));
        for (int i = 0; i < 8; ++i)
            out.append(char(data >> (8 * i)));
        PutShortAnsi(out, item->FCaption);
        for (int i = 0; i < item->FSubItems->Count(); ++i)
            PutShortAnsi(out, item->FSubItems->Get(i));
    }
    for (const auto& item : FItems)
        for (int i = 0; i < item->FSubItems->Count(); ++i) {
            // Stored in 16 bits: -1 survives, but an index above 32767 comes back changed, 40000
            // as -25536.
            const int16_t v = int16_t(item->FSubItems->GetImageIndex(i));
            out.append(char(uint16_t(v) & 0xFF));
            out.append(char(uint16_t(v) >> 8));
        }
    const int32_t size = int32_t(out.size());
    // Fills in the total length, which includes these four bytes: an empty list gives a size of 8.
    for (int i = 0; i < 4; ++i)
        out[i] = char(uint32_t(size) >> (8 * i));
    return out;
}

void TMyListItems::ReadData(const QByteArray& Data)
{
    // The whole stream is read into these records before the list is touched. If the data is
    // damaged, the exception leaves while the old items are still in place.
    struct TRecord {
        int32_t Image, State, Overlay;
        uint64_t Ptr;
        QString Caption;
        QStringList Sub;
        std::vector<int16_t> SubImages;
    };
    TByteReader r{Data};
    r.Le(4); // the stored size; the data's own length is what is trusted
    const int32_t count = int32_t(r.Le(4));
    // Every record takes at least 25 bytes: a count beyond that is not believed.
    if (count < 0 || qsizetype(count) * 25 > Data.size() - r.Pos)
        throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
    // The smallest record is four integers, the eight-byte pointer and the length byte of an empty
    // caption, 16 + 8 + 1 = 25. The test above thus keeps a wrong count from causing a huge
    // allocation.
    std::vector<TRecord> records(static_cast<size_t>(count));
    for (TRecord& rec : records) {
        rec.Image = int32_t(r.Le(4));
        rec.State = int32_t(r.Le(4));
        rec.Overlay = int32_t(r.Le(4));
        const int32_t subs = int32_t(r.Le(4));
        // Every subitem takes at least its length byte, so there cannot be more of them than bytes
        // left.
        if (subs < 0 || qsizetype(subs) > Data.size() - r.Pos)
            throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
        rec.Ptr = r.Le(8);
        rec.Caption = r.ShortAnsi();
        for (int32_t i = 0; i < subs; ++i)
            rec.Sub.append(r.ShortAnsi());
    }
    // A pass of its own, because the image indices stand behind the last record and not within the
    // records.
    for (TRecord& rec : records)
        for (qsizetype i = 0; i < rec.Sub.size(); ++i)
            rec.SubImages.push_back(int16_t(r.Le(2)));

    BeginUpdate();
    const auto guard = qScopeGuard([this] { EndUpdate(); });
    Clear();
    for (const TRecord& rec : records) {
        TMyListItem* item = Add();
        item->SetCaption(rec.Caption);
        item->SetImageIndex(rec.Image);
        item->SetOverlayIndex(rec.Overlay);
        item->SetStateIndex(rec.State);
        item->SetData(reinterpret_cast<void*>(uintptr_t(rec.Ptr)));
        for (const QString& s : rec.Sub)
            item->SubItems()->Add(s);
    }
    // Finds the items by position. That works because sorting is parked until the guard ends the
    // update; with sorting active, setting the captions could already have reordered the list.
    for (size_t k = 0; k < records.size(); ++k)
        for (size_t i = 0; i < records[k].SubImages.size(); ++i)
            static_cast<TSubItems*>(Item(int32_t(k))->SubItems())->SetImageIndex(int(i), records[k].SubImages[i]);
}

// ================================================================ TMyListColumn

TMyListColumn::TMyListColumn(TMyListColumns* Collection) : FCollection(Collection)
{
    if (Collection) {
        // The column is constructed before it enters the collection, so the count is its future
        // index: the third column gets 2.
        FOrderTag = Collection->Count();
        FOrgIndex = FOrderTag;
    }
}

int32_t TMyListColumn::Index() const
{
    if (!FCollection)
        return -1;
    for (int32_t i = 0; i < FCollection->Count(); ++i)
        if (FCollection->FItems[size_t(i)].get() == this)
            return i;
    return -1;
}

void TMyListColumn::SetIndex(int32_t Value)
{
    const int32_t cur = Index();
    if (cur < 0 || Value < 0 || Value >= FCollection->Count() || Value == cur)
        return;
    auto& items = FCollection->FItems;
    auto moved = std::move(items[size_t(cur)]);
    // Removing first and then inserting at Value makes Value the final position in either
    // direction. With tags 0, 1, 2, moving the last column to 0 gives 2, 0, 1. The tags stay with
    // their columns, so each keeps showing the same subitem.
    items.erase(items.begin() + cur);
    items.insert(items.begin() + Value, std::move(moved));
    if (TMyCustomListView* lv = FCollection->Owner()) {
        // The display order is written anew from the collection, so both agree again; an
        // arrangement that existed in the display alone is replaced.
        lv->FColumnOrder.clear();
        for (const auto& c : items)
            lv->FColumnOrder.push_back(c->FOrderTag);
        lv->update();
    }
}

void TMyListColumn::Changed()
{
    if (FCollection && FCollection->Owner())
        FCollection->Owner()->update();
}

void TMyListColumn::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Changed();
}

void TMyListColumn::SetCaption(const QString& Value)
{
    FCaption = Value;
    Changed();
}

void TMyListColumn::SetMaxWidth(int32_t Value)
{
    FMaxWidth = Value;
    // A maximum of 0 or less means no limit.
    if (FMaxWidth > 0 && FWidth > FMaxWidth)
        SetWidth(FMaxWidth);
}

void TMyListColumn::SetMinWidth(int32_t Value)
{
    FMinWidth = Value < 0 ? 0 : Value;
    // A negative width stands for automatic sizing and is not raised to the minimum.
    if (FWidth >= 0 && FWidth < FMinWidth)
        SetWidth(FMinWidth);
}

void TMyListColumn::SetImageIndex(int32_t Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    Changed();
}

void TMyListColumn::SetWidth(int32_t Value)
{
    // Negative widths pass unchanged, as DisplayWidth interprets them. For others the maximum is
    // applied last and wins a conflict: with minimum 80 and maximum 50, a value of 60 becomes 80
    // and then 50.
    if (Value >= 0) {
        if (Value < FMinWidth)
            Value = FMinWidth;
        if (FMaxWidth > 0 && Value > FMaxWidth)
            Value = FMaxWidth;
    }
    FWidth = Value;
    Changed();
}

int32_t TMyListColumn::DisplayWidth() const
{
    if (FWidth >= 0)
        return FWidth;
    TMyCustomListView* lv = FCollection ? FCollection->Owner() : nullptr;
    if (!lv)
        return 0;
    const QFontMetrics fm(lv->font());
    // With -2 the caption counts too, with any other negative width just the item texts. The 12
    // pixels are the margins of 6 on each side in paintEvent. For a caption of 50 pixels and a
    // widest text of 40, -2 gives 62 and -1 gives 52. All items are measured at every call, which
    // is costly in long lists.
    int32_t w = FWidth == -2 ? fm.horizontalAdvance(FCaption) + 12 : 0;
    for (int32_t i = 0; i < lv->Items()->Count(); ++i)
        w = std::max(w, int32_t(fm.horizontalAdvance(lv->Items()->Item(i)->ColumnText(FOrderTag))) + 12);
    return w;
}

void TMyListColumn::Assign(const TMyListColumn* Source)
{
    if (!Source || Source == this)
        return;
    FAlignment = Source->FAlignment;
    FAutoSize = Source->FAutoSize;
    FCaption = Source->FCaption;
    FImageIndex = Source->FImageIndex;
    FMaxWidth = Source->FMaxWidth;
    FMinWidth = Source->FMinWidth;
    FWidth = Source->FWidth;
    FOldWidth = Source->FOldWidth;
    // The tag is copied as well, so this column then shows the same subitem as the source does.
    FOrderTag = Source->FOrderTag;
    FColumnID = Source->FColumnID;
    FOrgIndex = Source->FOrgIndex;
    FOrgWidth = Source->FOrgWidth;
    FNewIndex = Source->FNewIndex;
}

// ================================================================ TMyListColumns

TMyListColumns::~TMyListColumns() = default;

TMyListColumn* TMyListColumns::Items(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("Der Index %1 liegt außerhalb der Grenzen").arg(Index));
    return FItems[size_t(Index)].get();
}

TMyListColumn* TMyListColumns::Add()
{
    FItems.push_back(std::make_unique<TMyListColumn>(this));
    TMyListColumn* column = FItems.back().get();
    if (FOwner) {
        // RebuildColumns resets the display to the order of the collection, so the arrangement is
        // saved before it and recalled after it.
        FOwner->SaveOrder();
        RebuildColumns(false);
        FOwner->RecallOrder();
    } else {
        RebuildColumns(false);
    }
    return column;
}

void TMyListColumns::Delete(int32_t Index)
{
    // Called for its range check alone: it throws for a bad index, which erase would not notice.
    // Tags are renumbered below, so a tag remembered from before the deletion may name another
    // column.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    RebuildColumns(false);
}

void TMyListColumns::Clear()
{
    FItems.clear();
    RebuildColumns(false);
}

void TMyListColumns::EndUpdate()
{
    // The repaint comes once, at the end of the outermost update. An EndUpdate without a
    // BeginUpdate has no effect.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner)
        FOwner->update();
}

void TMyListColumns::RebuildColumns(bool ResetOrg)
{
    BeginUpdate();
    const auto guard = qScopeGuard([this] { EndUpdate(); });
    for (size_t i = 0; i < FItems.size(); ++i) {
        TMyListColumn* c = FItems[i].get();
        // Afterwards every tag equals the position in the collection: tags 2, 0, 1 become 0, 1, 2.
        // With ResetOrg the present position and width also become the original ones.
        c->FOrderTag = int32_t(i);
        if (ResetOrg) {
            c->FOrgIndex = int32_t(i);
            c->FOrgWidth = c->Width();
        }
    }
    if (FOwner) {
        FOwner->FColumnOrder.resize(FItems.size());
        for (size_t i = 0; i < FItems.size(); ++i)
            FOwner->FColumnOrder[i] = int32_t(i);
    }
}

void TMyListColumns::SortColumns(const TCompare& Compare)
{
    if (!FItems.empty())
        std::stable_sort(FItems.begin(), FItems.end(),
                         [&](const auto& a, const auto& b) { return Compare(a.get(), b.get()) < 0; });
    if (!FOwner)
        return;
    // The display shows the sorted order, so UpdateColumnOrder leaves the collection as sorted.
    FOwner->FColumnOrder.clear();
    for (const auto& c : FItems)
        FOwner->FColumnOrder.push_back(c->FOrderTag);
    FOwner->FColumnOrderPending = true;
    // Goes through the same path as a drag with the mouse, so OnColumnDragged is called after a
    // sort by code as well.
    FOwner->UpdateColumnOrder();
}

// ================================================================ TMyCustomListView

TMyCustomListView::TMyCustomListView(QWidget* Parent)
    : TCustomControlBase(Parent), FItems(std::make_unique<TMyListItems>(this)),
      FColumns(std::make_unique<TMyListColumns>(this))
{
    resize(250, 150);
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the background, so paintEvent has to cover the whole area itself. Its
    // first fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TMyCustomListView::~TMyCustomListView()
{
    FSelected = nullptr;
    FEditItem = nullptr;
}

TMyListItem* TMyCustomListView::CreateListItem()
{
    // A handler may decline by returning null, and then the standard item is made. The caller
    // becomes the owner; AddItem puts the pointer into a unique_ptr at once.
    if (OnCreateItemClass)
        if (TMyListItem* item = OnCreateItemClass(this, FItems.get()))
            return item;
    return new TMyListItem(FItems.get());
}

void TMyCustomListView::SetSortType(TMySortType Value)
{
    if (FItems->FUpdateCount > 0) {
        // During an update the wish is just noted, and EndUpdate applies it.
        FItems->FParkedSortType = Value;
        return;
    }
    if (Value == FSortType)
        return;
    FSortType = Value;
    // stData is sorted only with a comparison handler, since nothing else here can order the data
    // pointers. stIndex does not sort at this point.
    if (Value == stText || Value == stBoth || (Value == stData && OnCompare))
        AlphaSort();
}

void TMyCustomListView::SetShowColumnHeaders(bool Value)
{
    FShowColumnHeaders = Value;
    update();
}

TMyListItem* TMyCustomListView::Selected() const { return FSelected; }

void TMyCustomListView::SetSelected(TMyListItem* Item)
{
    if (Item == FSelected)
        return;
    if (TMyListItem* old = FSelected) {
        if (OnChanging)
            OnChanging(this, old);
        // The old item is fully deselected, with its events, before the new one is announced. Its
        // OnChange and OnSelectItem handlers therefore find no selection when they ask Selected().
        FSelected = nullptr;
        if (OnChange)
            OnChange(this, old);
        if (OnSelectItem)
            OnSelectItem(this, old, false);
    }
    if (Item) {
        if (OnChanging)
            OnChanging(this, Item);
        FSelected = Item;
        if (OnChange)
            OnChange(this, Item);
        if (OnSelectItem)
            OnSelectItem(this, Item, true);
    }
    update();
}

void TMyCustomListView::DeleteSelected()
{
    if (FSelected)
        FItems->Delete(FItems->IndexOf(FSelected));
}

void TMyCustomListView::ItemRemoved(TMyListItem* Item)
{
    // The handler comes first, while the item is still in the list and still selected if it was.
    // The deselection events that may follow also get an item that exists, as Delete erases it
    // later.
    if (OnDeletion)
        OnDeletion(this, Item);
    if (FSelected == Item)
        SetSelected(nullptr);
    if (FDragItem == Item)
        FDragItem = nullptr;
    if (FEditItem == Item) {
        // Cleared before the editor goes, so that a FinishEdit caused by its loss of focus finds
        // no item and writes nothing. deleteLater is used because the deletion may come from one
        // of the editor's own events.
        FEditItem = nullptr;
        if (FEditor)
            FEditor->deleteLater();
    }
}

void TMyCustomListView::ItemChanged(TMyListItem* Item)
{
    (void)Item;
    update();
}

bool TMyCustomListView::SortItems(const std::function<int(TMyListItem*, TMyListItem*)>& Compare)
{
    auto& v = FItems->FItems;
    // Moves the owning pointers and not the items, so item addresses, the selection among them,
    // stay valid while indices change. Items that compare equal keep their order.
    std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) { return Compare(a.get(), b.get()) < 0; });
    update();
    return true;
}

bool TMyCustomListView::CustomSort(const TMyLVSortProc& SortProc, intptr_t Data)
{
    bool ok;
    if (SortProc) {
        // An explicit procedure takes precedence over OnCompare, and that over the comparison of
        // the captions by locale.
        ok = SortItems([&](TMyListItem* a, TMyListItem* b) { return SortProc(a, b, Data); });
    } else {
        ok = SortItems([&](TMyListItem* a, TMyListItem* b) {
            if (OnCompare) {
                // A handler that sets nothing declares the two items equal, and they keep their
                // order.
                int compare = 0;
                OnCompare(this, a, b, Data, compare);
                return compare;
            }
            return QString::localeAwareCompare(a->Caption(), b->Caption());
        });
    }
    if (FSortType == stIndex)
        UpdateSortIndex();
    if (OnAfterSort)
        OnAfterSort(this);
    return ok;
}

bool TMyCustomListView::IndexSort()
{
    const bool ok = SortItems([](TMyListItem* a, TMyListItem* b) {
        // Compares and does not subtract: MoveLast uses INT32_MAX and MoveUp can give a negative
        // value, whose difference would overflow.
        return a->SortIndex() < b->SortIndex() ? -1 : a->SortIndex() > b->SortIndex() ? 1 : 0;
    });
    if (FSortType == stIndex)
        UpdateSortIndex();
    if (OnAfterSort)
        OnAfterSort(this);
    return ok;
}

void TMyCustomListView::UpdateSortIndex()
{
    for (int32_t p = 0; p < FItems->Count(); ++p)
        FItems->FItems[size_t(p)]->FSortIndex = SortIndexStep * (p + 1);
}

void TMyCustomListView::DragDrop(TObject* Source, int32_t X, int32_t Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
    // The handler moves the items; the numbers then follow the positions it has left.
    if (FSortType == stIndex)
        UpdateSortIndex();
}

TMyListColumn* TMyCustomListView::GetColumnFromTag(int32_t Tag) const
{
    for (const auto& c : FColumns->FItems)
        if (c->FOrderTag == Tag)
            return c.get();
    return nullptr;
}

void TMyCustomListView::UpdateColumnOrder()
{
    FColumns->BeginUpdate();
    // The guard also runs if the handler throws. It clears the pending flag last, so
    // OnColumnDragged still sees it set.
    const auto guard = qScopeGuard([this] {
        FColumns->EndUpdate();
        FColumnOrderPending = false;
    });
    auto& items = FColumns->FItems;
    for (size_t i = 0; i < FColumnOrder.size() && i < items.size(); ++i) {
        // Positions before i are final, so the search starts at i. For tags 0, 1, 2 and the order
        // 2, 0, 1 the third column moves to the front and the rest already fits. Inserting instead
        // of swapping keeps the remaining columns in sequence.
        for (size_t k = i; k < items.size(); ++k)
            if (items[k]->FOrderTag == FColumnOrder[i]) {
                if (k != i) {
                    auto moved = std::move(items[k]);
                    items.erase(items.begin() + ptrdiff_t(k));
                    items.insert(items.begin() + ptrdiff_t(i), std::move(moved));
                }
                break;
            }
    }
    if (OnColumnDragged)
        OnColumnDragged(this);
}

// ---------------------------------------------------------------- geometry

int32_t TMyCustomListView::HeaderHeight() const { return FShowColumnHeaders ? QFontMetrics(font()).height() + 8 : 0; }

int32_t TMyCustomListView::RowHeight() const { return QFontMetrics(font()).height() + 4; }

int32_t TMyCustomListView::VisibleRowCount() const
{
    // Counts rows that fit completely. With a height of 150, a header of 24 and rows of 20 that is
    // 126 / 20 = 6; a row cut off at the bottom is painted but not counted.
    return std::max(0, (height() - HeaderHeight()) / std::max(1, RowHeight()));
}

TRect TMyCustomListView::ItemRect(int32_t Index) const
{
    // Rows scrolled out above the top get a negative offset, so the rectangle is correct for them
    // too, just outside the view.
    const int32_t top = HeaderHeight() + (Index - FTopIndex) * RowHeight();
    int32_t right = 0;
    for (int32_t tag : FColumnOrder)
        if (const TMyListColumn* c = GetColumnFromTag(tag))
            right += c->DisplayWidth();
    return TRect(0, top, std::max(right, int32_t(width())), top + RowHeight());
}

TRect TMyCustomListView::HeaderItemRect(int32_t Pos) const
{
    int32_t x = 0;
    for (int32_t p = 0; p < int32_t(FColumnOrder.size()); ++p) {
        const TMyListColumn* c = GetColumnFromTag(FColumnOrder[size_t(p)]);
        const int32_t w = c ? c->DisplayWidth() : 0;
        if (p == Pos)
            return TRect(x, 0, x + w, HeaderHeight());
        x += w;
    }
    return TRect();
}

int32_t TMyCustomListView::HeaderPosAt(int32_t X) const
{
    for (int32_t p = 0; p < int32_t(FColumnOrder.size()); ++p) {
        const TRect r = HeaderItemRect(p);
        if (X >= r.Left && X < r.Right)
            return p;
    }
    return -1;
}

int32_t TMyCustomListView::DividerAt(int32_t X) const
{
    // Searches from the right because a column of width 0 has the same right edge as its left
    // neighbour. The hidden column is found first and can be dragged open again.
    for (int32_t p = int32_t(FColumnOrder.size()) - 1; p >= 0; --p)
        if (std::abs(X - HeaderItemRect(p).Right) <= DividerGrab)
            return p;
    return -1;
}

TMyListItem* TMyCustomListView::GetItemAt(int32_t X, int32_t Y) const
{
    (void)X;
    // Needed beyond the header click itself: integer division rounds towards zero, so a Y just
    // above the first row would otherwise yield that row.
    if (Y < HeaderHeight())
        return nullptr;
    return FItems->Item(FTopIndex + (Y - HeaderHeight()) / std::max(1, RowHeight()));
}

void TMyCustomListView::ClampTopIndex()
{
    // With 10 items and 6 visible rows the largest top index is 4. The inner maximum keeps the
    // upper bound from falling below 0 in a short list, which std::clamp does not permit.
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - VisibleRowCount()));
}

void TMyCustomListView::MakeItemVisible(int32_t Index)
{
    if (Index < 0 || Index >= FItems->Count())
        return;
    if (Index < FTopIndex)
        FTopIndex = Index;
    else if (Index >= FTopIndex + std::max(1, VisibleRowCount()))
        FTopIndex = Index - std::max(1, VisibleRowCount()) + 1;
    ClampTopIndex();
    update();
}

// ---------------------------------------------------------------- painting

void TMyCustomListView::PaintHeaderItem(QPainter& Canvas, const TRect& Rect, TMyListColumn* Column, bool Pressed)
{
    Canvas.fillRect(Rect.ToQRect(), QColorOf(clBtnFace));
    TRect edge = Rect;
    DrawEdge(Canvas, edge, Pressed ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
    const QRect text = Rect.ToQRect().adjusted(4, 2, -4, -2);
    Canvas.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                    Canvas.fontMetrics().elidedText(Column->Caption(), Qt::ElideRight, text.width()));
}

void TMyCustomListView::paintEvent(QPaintEvent* Event)
{
    (void)Event;
    QPainter p(this);
    p.fillRect(rect(), QColorOf(0xFFFFFF));
    const int32_t header = HeaderHeight();
    const bool showSelection = hasFocus() || !FHideSelection;
    for (int32_t index = FTopIndex; index < FItems->Count(); ++index) {
        const TRect row = ItemRect(index);
        if (row.Top >= height())
            break;
        const TMyListItem* item = FItems->Item(index);
        const bool selected = item == FSelected && showSelection;
        int32_t x = 0;
        for (size_t pos = 0; pos < FColumnOrder.size(); ++pos) {
            const TMyListColumn* c = GetColumnFromTag(FColumnOrder[pos]);
            if (!c)
                continue;
            const int32_t w = c->DisplayWidth();
            const QRect cell(x, row.Top, w, row.Height());
            // Without row selection just the caption cell is highlighted. It is recognised by tag
            // 0, so it is found wherever the column has been dragged.
            if (selected && (FRowSelect || c->OrderTag() == 0)) {
                p.fillRect(cell, palette().color(QPalette::Highlight));
                p.setPen(palette().color(QPalette::HighlightedText));
            } else {
                p.setPen(palette().color(QPalette::Text));
            }
            const QRect text = cell.adjusted(6, 0, -6, 0);
            const Qt::Alignment align = c->OrderTag() == 0 || c->Alignment() == taLeftJustify ? Qt::AlignLeft
                : c->Alignment() == taRightJustify                                            ? Qt::AlignRight
                                                                                              : Qt::AlignHCenter;
            p.drawText(text, align | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(item->ColumnText(c->OrderTag()), Qt::ElideRight, text.width()));
            x += w;
        }
    }
    if (header > 0) {
        p.setPen(palette().color(QPalette::ButtonText));
        for (int32_t pos = 0; pos < int32_t(FColumnOrder.size()); ++pos) {
            TMyListColumn* c = GetColumnFromTag(FColumnOrder[size_t(pos)]);
            const TRect r = HeaderItemRect(pos);
            if (c && r.Width() > 0)
                PaintHeaderItem(p, r, c, FHeaderAction == THeaderAction::Press && FHeaderPos == pos);
        }
        const int32_t end = HeaderItemRect(int32_t(FColumnOrder.size()) - 1).Right;
        if (end < width())
            p.fillRect(QRect(end, 0, width() - end, header), QColorOf(clBtnFace));
        if (FHeaderAction == THeaderAction::Drag && FDropPos >= 0) {
            const TRect r = HeaderItemRect(FDropPos);
            // The mark shows where the column will land. A column dragged to the right ends up
            // behind the one it is dropped on, hence the right edge; to the left it ends up before
            // it.
            p.fillRect(QRect(FDropPos > FHeaderPos ? r.Right - 2 : r.Left, 0, 2, header), Qt::black);
        }
    }
}

// ---------------------------------------------------------------- mouse and keys

void TMyCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (FEditor)
        FinishEdit(true);
    if (Y < HeaderHeight()) {
        if (Button == mbRight) {
            const int32_t pos = HeaderPosAt(X);
            if (pos >= 0)
                HeaderRightClick(FColumnOrder[size_t(pos)]);
        } else if (Button == mbLeft) {
            // Dividers are tested first, as the grab area reaches into the captions on both sides.
            const int32_t divider = DividerAt(X);
            FHeaderStartX = X;
            if (divider >= 0) {
                FHeaderAction = THeaderAction::Resize;
                FHeaderPos = divider;
                FSizingStartWidth = HeaderItemRect(divider).Width();
                BeginColumnResize(divider, FSizingStartWidth);
            } else if ((FHeaderPos = HeaderPosAt(X)) >= 0) {
                FHeaderAction = THeaderAction::Press;
                update();
            }
        }
    } else {
        if (CanFocus())
            setFocus(Qt::MouseFocusReason);
        TMyListItem* item = GetItemAt(X, Y);
        if (item && Button == mbLeft) {
            SetSelected(item);
            if (FDragAutomatic) {
                // Merely a candidate for dragging; MouseMove decides by the distance travelled
                // whether it becomes one.
                FDragItem = item;
                FDragStartY = Y;
            }
        }
    }
    TCustomControlBase::MouseDown(Button, Shift, X, Y);
}

void TMyCustomListView::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    switch (FHeaderAction) {
    case THeaderAction::Resize: {
        TMyListColumn* c = GetColumnFromTag(FColumnOrder[size_t(FHeaderPos)]);
        // Always computed from the width and position at the start, so the divider does not drift
        // from the pointer after a limit was hit. Starting at 100 with a minimum of 60, moving 50
        // left gives 60, and coming back 20 gives 70.
        int32_t w = std::max(0, FSizingStartWidth + X - FHeaderStartX);
        if (w < c->MinWidth())
            w = c->MinWidth();
        if (c->MaxWidth() > 0 && w > c->MaxWidth())
            w = c->MaxWidth();
        c->FWidth = w;
        ColumnResize(FHeaderPos, w);
        update();
        break;
    }
    case THeaderAction::Press:
        // Small movements during a click must not start a drag, or the header click would be lost.
        if (std::abs(X - FHeaderStartX) >= QApplication::startDragDistance()) {
            FHeaderAction = THeaderAction::Drag;
            BeginColumnDrag(FHeaderPos);
        }
        // Continues into the drag case so that the drop position is known from the first step on.
        [[fallthrough]];
    case THeaderAction::Drag:
        if (FHeaderAction == THeaderAction::Drag) {
            const int32_t pos = HeaderPosAt(X);
            // Left of all columns means the first position, right of all columns the last.
            FDropPos = pos >= 0 ? pos : X < 0 ? 0 : int32_t(FColumnOrder.size()) - 1;
            update();
        }
        break;
    case THeaderAction::None:
        if (FDragItem && std::abs(Y - FDragStartY) >= QApplication::startDragDistance())
            FItemDragging = true;
        break;
    }
    TCustomControlBase::MouseMove(Shift, X, Y);
}

void TMyCustomListView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    const THeaderAction action = FHeaderAction;
    // Reset before any handler is called, so that a repaint during the handler no longer shows the
    // header as pressed or dragged.
    FHeaderAction = THeaderAction::None;
    switch (action) {
    case THeaderAction::Resize: {
        TMyListColumn* c = GetColumnFromTag(FColumnOrder[size_t(FHeaderPos)]);
        c->SetWidth(c->FWidth);
        EndColumnResize(FHeaderPos, c->Width());
        break;
    }
    case THeaderAction::Press:
        // Releasing the button over another header or below the header row cancels the click.
        if (HeaderPosAt(X) == FHeaderPos && Y < HeaderHeight())
            HeaderClick(FColumnOrder[size_t(FHeaderPos)]);
        break;
    case THeaderAction::Drag:
        if (FDropPos >= 0 && FDropPos != FHeaderPos) {
            const int32_t tag = FColumnOrder[size_t(FHeaderPos)];
            FColumnOrder.erase(FColumnOrder.begin() + FHeaderPos);
            // The drop position counts in the order without the dragged column. Dragging position
            // 0 to 2 in 0, 1, 2 first leaves 1, 2 and then gives 1, 2, 0.
            FColumnOrder.insert(FColumnOrder.begin() + FDropPos, tag);
            FColumnOrderPending = true;
        }
        EndColumnDrag(FHeaderPos);
        // The collection follows the display once the drag has let go of the mouse.
        if (FColumnOrderPending)
            UpdateColumnOrder();
        break;
    case THeaderAction::None:
        if (FItemDragging && FDragItem)
            DragDrop(FDragItem, X, Y);
        break;
    }
    FDropPos = -1;
    FDragItem = nullptr;
    FItemDragging = false;
    update();
    TCustomControlBase::MouseUp(Button, Shift, X, Y);
}

void TMyCustomListView::HeaderClick(int32_t ColumnTag)
{
    if (FColumnClick && OnColumnClick)
        if (TMyListColumn* c = GetColumnFromTag(ColumnTag))
            OnColumnClick(this, c);
}

void TMyCustomListView::HeaderRightClick(int32_t ColumnTag)
{
    if (OnColumnRightClick)
        if (TMyListColumn* c = GetColumnFromTag(ColumnTag))
            OnColumnRightClick(this, c);
}

void TMyCustomListView::KeyDown(uint16_t& Key, TShiftState Shift)
{
    // The base class goes first and gets Key by reference. If it changes the key, the switch below
    // acts on the changed one.
    TCustomControlBase::KeyDown(Key, Shift);
    const int32_t cur = FItems->IndexOf(FSelected);
    int32_t next = cur;
    switch (Key) {
    // Without a selection cur is -1, and Up and Down both start at the first item.
    case VK_UP: next = cur <= 0 ? 0 : cur - 1; break;
    case VK_DOWN: next = cur < 0 ? 0 : std::min(cur + 1, FItems->Count() - 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = FItems->Count() - 1; break;
    // A page is one row less than the visible rows, so one row stays in view for orientation: 6
    // visible rows give a step of 5.
    case VK_PRIOR: next = std::max(0, cur - std::max(1, VisibleRowCount() - 1)); break;
    case VK_NEXT: next = std::min(FItems->Count() - 1, cur + std::max(1, VisibleRowCount() - 1)); break;
    case VK_F1 + 1:
        // F2, the key after F1. It leaves without clearing Key.
        if (FSelected && !FReadOnly)
            EditItemCaption(FSelected);
        return;
    default: return;
    }
    // In an empty list next can be 0 although there is no item, hence the second test.
    if (next != cur && FItems->Item(next)) {
        SetSelected(FItems->Item(next));
        MakeItemVisible(next);
    }
    Key = 0;
}

void TMyCustomListView::wheelEvent(QWheelEvent* Event)
{
    // A usual wheel notch reports 120, which scrolls three rows. Turning away from the user is
    // positive and lowers the top index.
    FTopIndex -= Event->angleDelta().y() / 40;
    ClampTopIndex();
    update();
    Event->accept();
}

void TMyCustomListView::resizeEvent(QResizeEvent* Event)
{
    TCustomControlBase::resizeEvent(Event);
    // A taller control shows more rows, so the old top index may now lie beyond the permitted
    // range.
    ClampTopIndex();
}

// ---------------------------------------------------------------- in-place editing

bool TMyCustomListView::IsEditing() const { return !FEditor.isNull(); }

void TMyCustomListView::EditItemCaption(TMyListItem* Item)
{
    const int32_t index = FItems->IndexOf(Item);
    // One editor at a time; an item that is not in this list is refused as well.
    if (index < 0 || FReadOnly || FEditor)
        return;
    bool allow = true;
    if (OnEditing)
        OnEditing(this, Item, allow);
    if (!allow)
        return;
    // A new item has no caption yet: its end is reported even when cancelled, so its owner can drop it.
    FEditWasEmpty = Item->Caption().isEmpty();
    FEditItem = Item;
    // Scrolls first, because ItemRect further down depends on the top index.
    MakeItemVisible(index);
    auto* editor = new QLineEdit(this);
    FEditor = editor;
    int32_t left = 0, w = width();
    // Looks for the caption column by its tag, as it may have been dragged elsewhere. If it is not
    // displayed, the editor spans the full width.
    for (int32_t pos = 0; pos < int32_t(FColumnOrder.size()); ++pos)
        if (FColumnOrder[size_t(pos)] == 0) {
            left = HeaderItemRect(pos).Left;
            w = HeaderItemRect(pos).Width();
        }
    const TRect r = ItemRect(index);
    editor->setGeometry(left, r.Top, std::max(w, 40), r.Height());
    editor->setText(Item->Caption());
    editor->selectAll();
    editor->installEventFilter(new TEditFilter(editor, [this](bool Accept) { FinishEdit(Accept); }));
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void TMyCustomListView::FinishEdit(bool Accept)
{
    if (!FEditor)
        return;
    QLineEdit* editor = FEditor;
    // Cleared first: hiding the editor takes its focus away, and a nested call through the filter
    // would then return at once and not finish the edit twice.
    FEditor = nullptr;
    // TEditFilter has no meta-object of its own, so findChild would take any child for it.
    for (QObject* child : editor->children())
        if (auto* filter = dynamic_cast<TEditFilter*>(child))
            editor->removeEventFilter(filter);
    editor->hide();
    // Not deleted directly, since this call usually comes from an event of that very editor. It
    // also keeps the text readable below.
    editor->deleteLater();
    TMyListItem* item = FEditItem;
    FEditItem = nullptr;
    // Ends silently if the item was deleted meanwhile, or if an item that had a caption is
    // cancelled. Cancelling one without a caption goes on with an empty text.
    if (!item || (!Accept && !FEditWasEmpty))
        return;
    QString s = Accept ? editor->text() : QString();
    if (OnEdited)
        OnEdited(this, item, s);
    // The handler may have deleted the item. IndexOf compares addresses and does not look into the
    // item, so the check works even then.
    if (FItems->IndexOf(item) >= 0)
        item->SetCaption(s);
    setFocus(Qt::OtherFocusReason);
}

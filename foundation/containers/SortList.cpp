/*
 * Manages lists of untyped pointers that can be kept sorted and can own their records, and a
 * mutex-guarded queue. In TSortList a comparer together with FSorted decides the path: Add then
 * finds its place by binary search, and key look-ups do the same, otherwise items are appended and
 * searched one by one. Methods that write slots directly leave FSorted alone, so their callers
 * must preserve the order. Bulk release carries on after a failure and hands back the first
 * exception, which Clear rethrows and the destructor reports. TThreadFiFoList keeps a count per
 * pointer beside its queue, and both must change together under one lock.
 */
#include "foundation/containers/SortList.h"

#include "platform/vcl/VclTypes.h"

#include <algorithm>
#include <new>
#include <unordered_set>

// Insert and Delete raise this message, while access through CheckIndex raises the one below.
void RaiseIndexOutOfBounds(int32_t Index)
{
    throw EListError(RtlFmt(ContainerMsg::SIndexOutOfBounds, {QString::number(Index)}));
}

void RaiseListIndexRange(int32_t Index)
{
    throw EListError(RtlFmt(ContainerMsg::SListIndexRange, {QString::number(Index)}));
}

// Same message as for lists, but a different exception class, so handlers can tell string lists
// apart.
void RaiseStringListIndexRange(int32_t Index)
{
    throw EStringListError(RtlFmt(ContainerMsg::SListIndexRange, {QString::number(Index)}));
}

void RaiseListCountError(int32_t Count) { throw EListError(RtlFmt(RtlMsg::SListCountError, {QString::number(Count)})); }

// False means only that the list or the comparer is absent; an empty list counts as sorted and
// gives true.
bool SortPointerList(std::vector<void*>* List, const TSortListCompare& Compare, uint32_t Data)
{
    if (!List || !Compare)
        return false;
    // The upper bound passed to the sort is inclusive and would be -1 for an empty list.
    if (!List->empty()) {
        auto cmp = [&](void* A, void* B) { return Compare(A, B, Data); };
        QuickSortRange(List->data(), 0, static_cast<int32_t>(List->size()) - 1, cmp);
    }
    return true;
}

bool SortPointerListMethod(std::vector<void*>* List, const TSLClassCompare& Compare, uint32_t Data)
{
    return SortPointerList(List, Compare, Data);
}

// ---- TSortList ---------------------------------------------------------------------------

TSortList::TSortList(TSortListCompare Compare) : FSorted(static_cast<bool>(Compare)), FCompare(std::move(Compare)) {}

// Members are initialised in their order of declaration, so FSorted must stay declared before
// FCompare; otherwise it would test a Compare that was already moved from.
TSortList::TSortList(TSortListCompare Compare, TSortListGetString GetString, TSortListClearString Clear, bool AutoFree)
    : FAutoFree(AutoFree), FSorted(static_cast<bool>(Compare)), FCompare(std::move(Compare)),
      FGetString(std::move(GetString)), FClearString(std::move(Clear))
{}

// Handing over a FreeItem function is what makes the list own its records; an empty one leaves
// them to the caller.
TSortList::TSortList(TSortListCompare Compare, TSortListGetString GetString, TSortListFreeItem FreeItem)
    : FAutoFree(static_cast<bool>(FreeItem)), FSorted(static_cast<bool>(Compare)), FCompare(std::move(Compare)),
      FGetString(std::move(GetString)), FFreeItem(std::move(FreeItem))
{}

TSortList::~TSortList()
{
    if (!FAutoFree)
        return;
    // A destructor may not throw: a record that failed to release goes to the program's error report.
    if (const std::exception_ptr failure = FreeItems()) {
        // The handler takes no argument, so the stored failure is thrown again to make it the
        // current exception.
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            HandleControlException();
        }
    }
}

void TSortList::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        RaiseListIndexRange(Index);
}

void TSortList::SetCount(int32_t Value)
{
    if (Value < 0)
        RaiseListCountError(Value);
    // Growing adds null slots. Shrinking drops the tail without releasing its records, even with
    // FAutoFree on.
    FList.resize(static_cast<size_t>(Value), nullptr);
}

void TSortList::SetCapacity(int32_t Value)
{
    if (Value < Count())
        throw EListError(RtlFmt(RtlMsg::SListCapacityError, {QString::number(Value)}));
    // A vector's reserve never gives memory back, so lowering the capacity needs a new vector that
    // is swapped in.
    std::vector<void*> fresh;
    fresh.reserve(static_cast<size_t>(Value));
    fresh.assign(FList.begin(), FList.end());
    FList.swap(fresh);
}

void* TSortList::Items(int32_t Index) const
{
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)];
}

// The previous record is neither released nor returned, and the new one is not moved to its sorted
// place.
void TSortList::SetItems(int32_t Index, void* Item)
{
    CheckIndex(Index);
    FList[static_cast<size_t>(Index)] = Item;
}

void TSortList::Exchange(int32_t Index1, int32_t Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

// NewIndex is the item's final position: moving 0 to 2 in A, B, C, D leaves B, C, D after the
// erase and then B, C, A, D. Both indexes are checked before the list changes.
void TSortList::Move(int32_t CurIndex, int32_t NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    CheckIndex(NewIndex);
    CheckIndex(CurIndex);
    void* item = FList[static_cast<size_t>(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

// Without a comparer everything compares as equal, so callers test HasComparer first.
int32_t TSortList::CompareItems(void* Item, void* S) const { return FCompare ? FCompare(Item, S, FData) : 0; }

QString TSortList::DisplayText(void* Item) const
{
    QString text = FGetString ? FGetString(Item) : QString();
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// FFreeItem replaces the whole default release. Otherwise FClearString runs first, while the
// record still exists, because operator delete returns the memory without running a destructor.
// Records on that path must therefore come from operator new.
void TSortList::FreeItem(void*& Item) const
{
    if (FFreeItem) {
        FFreeItem(Item);
        return;
    }
    if (FClearString)
        FClearString(Item);
    ::operator delete(Item);
    Item = nullptr;
}

// Releases the records but leaves the slots in place, so the callers clear the list themselves.
// Slots holding the no-item value are kept as they are.
std::exception_ptr TSortList::FreeItems()
{
    std::exception_ptr failure;
    std::unordered_set<void*> released;
    released.reserve(FList.size());
    for (void*& slot : FList) {
        // The address is copied first because FreeItem may set the slot to null.
        void* item = slot;
        if (!item || item == FNoItem)
            continue;
        // The same record held in two slots is released once only.
        if (!released.insert(item).second) {
            slot = nullptr;
            continue;
        }
        // Every record is released even when one fails, so the caller gets a consistent list back.
        try {
            FreeItem(slot);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        // Cleared after a failure as well, so that no later pass releases the record again.
        slot = nullptr;
    }
    return failure;
}

int32_t TSortList::Add(void* Item)
{
    int32_t index = Count();
    // Find's result is ignored because its index serves either way. In 10, 20, 30 a new 25 gets
    // index 2, while a second 20 gets index 1 and lands before the existing one.
    if (FSorted && HasComparer())
        Find(Item, index);
    FList.insert(FList.begin() + index, Item);
    return index;
}

void TSortList::Clear()
{
    // The failure is held back until the list is empty, so the caller never sees half-released
    // content.
    const std::exception_ptr failure = FAutoFree ? FreeItems() : nullptr;
    FList.clear();
    FList.shrink_to_fit();
    if (failure)
        std::rethrow_exception(failure);
}

// Looks for the same item through IndexOf, not for an equal key, and returns the existing index if
// there is one.
int32_t TSortList::AddNew(void* Item)
{
    const int32_t index = IndexOf(Item);
    return index < 0 ? Add(Item) : index;
}

void TSortList::Insert(int32_t Index, void* Item)
{
    // Index equal to Count is allowed and appends. A sorted list still checks the index, but the
    // comparer then picks the position.
    if (Index < 0 || Index > Count())
        RaiseIndexOutOfBounds(Index);
    if (FSorted && HasComparer())
        Add(Item);
    else
        FList.insert(FList.begin() + Index, Item);
}

// Only the items are taken over; this list keeps its own comparer, Data and ownership. Without
// CopyProc both lists share the same records, so only one of them may own them.
void TSortList::Assign(const TSortList& Source, const TSortListCloneItem& CopyProc)
{
    if (&Source == this)
        return; // clearing first would release the very items to be copied
    Clear();
    if (CopyProc) {
        for (void* item : Source.FList)
            Add(CopyProc(item));
    } else {
        FList = Source.FList;
    }
    if (FSorted)
        Sort();
}

// The old record is not released, and NewItem has to sort to the same place for later binary
// searches to work.
void TSortList::ChangeItems(void* OldItem, void* NewItem)
{
    const int32_t index = IndexOfKey(OldItem);
    if (index >= 0)
        FList[static_cast<size_t>(index)] = NewItem;
}

// Releases the records whatever FAutoFree says, unlike Clear.
void TSortList::FreeAndClear()
{
    std::exception_ptr failure;
    std::unordered_set<void*> released;
    released.reserve(FList.size());
    for (void*& slot : FList) {
        void* item = slot;
        // The no-item value belongs to whoever set it; look-ups keep returning it.
        if (!item || item == FNoItem || !released.insert(item).second)
            continue;
        try {
            FreeItem(slot);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    FList.clear();
    FList.shrink_to_fit();
    if (failure)
        std::rethrow_exception(failure);
}

void TSortList::Delete(int32_t Index)
{
    if (Index < 0 || Index >= Count())
        RaiseIndexOutOfBounds(Index);
    void* item = FList[static_cast<size_t>(Index)];
    // The slot goes first, so nothing in the list points at a released record afterwards.
    FList.erase(FList.begin() + Index);
    if (FAutoFree && item)
        FreeItem(item);
}

void TSortList::DeleteItem(void* S)
{
    const int32_t index = IndexOf(S);
    if (index >= 0)
        Delete(index);
}

// Matches through the comparer, whereas DeleteItem matches through IndexOf.
void TSortList::DeleteWithKey(void* S)
{
    const int32_t index = IndexOfKey(S);
    if (index >= 0)
        Delete(index);
}

void TSortList::DeleteItems(const TSortListDelete& CanDelete)
{
    if (!CanDelete)
        return;
    // Going backwards keeps the indexes still to be visited valid after a deletion. Count is
    // tested again on each step because the callback itself may shorten the list.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (i < Count() && CanDelete(FList[static_cast<size_t>(i)]))
            Delete(i);
}

// The record is not released; from here on it belongs to the caller.
void* TSortList::Remove(int32_t Index)
{
    CheckIndex(Index);
    void* item = FList[static_cast<size_t>(Index)];
    FList.erase(FList.begin() + Index);
    return item;
}

void TSortList::RemoveItem(void* S)
{
    const int32_t index = IndexOf(S);
    if (index >= 0)
        FList.erase(FList.begin() + index);
}

// Works like DeleteItems, but the records stay alive.
void TSortList::RemoveItems(const TSortListDelete& CanDelete)
{
    if (!CanDelete)
        return;
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (i < Count() && CanDelete(FList[static_cast<size_t>(i)]))
            FList.erase(FList.begin() + i);
}

namespace {

// Binary search of a sorted list: true with the index of a match, otherwise false with the
// index where S belongs. Compare(Item, S) orders like the list.
template <class TCompare>
bool BinarySearch(const std::vector<void*>& List, int32_t& Index, TCompare Compare)
{
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(List.size()) - 1;
    while (lo <= hi) {
        // The sum is formed unsigned because it can exceed int32: with lo and hi both at
        // 1500000000 it is 3000000000, which still fits in uint32, and the shift gives 1500000000.
        const int32_t mid = static_cast<int32_t>((static_cast<uint32_t>(lo) + static_cast<uint32_t>(hi)) >> 1);
        const int32_t rc = Compare(List[static_cast<size_t>(mid)]);
        if (rc < 0) {
            lo = mid + 1;
        } else if (rc == 0) {
            // With several equal items this is whichever one the halving meets, not necessarily
            // the first.
            Index = mid;
            return true;
        } else {
            hi = mid - 1;
        }
    }
    // Everything before lo sorts below S. An empty list skips the loop and gives 0.
    Index = lo;
    return false;
}

} // namespace

// Does not look at FSorted, so the list must already be in comparer order. Without a comparer
// Index stays untouched.
bool TSortList::Find(void* S, int32_t& Index) const
{
    if (!HasComparer())
        return false;
    return BinarySearch(FList, Index, [&](void* Item) { return CompareItems(Item, S); });
}

bool TSortList::FindFirst(void* S, int32_t& Index, const TSortListCompare& CompareProc) const
{
    if (!CompareProc)
        return false;
    if (!BinarySearch(FList, Index, [&](void* Item) { return CompareProc(Item, S, FData); }))
        return false;
    // Steps back to the start of a run of equal items: for 7 in 5, 7, 7, 7, 9 the search hits
    // index 2 and this loop ends at 1. CompareProc must agree with the order of the list.
    while (Index > 0 && CompareProc(FList[static_cast<size_t>(Index - 1)], S, FData) == 0)
        --Index;
    return true;
}

int32_t TSortList::IndexOfKey(void* S) const
{
    if (!HasComparer())
        return -1;
    if (FSorted) {
        int32_t index = -1;
        return Find(S, index) ? index : -1;
    }
    for (int32_t i = 0; i < Count(); ++i)
        if (CompareItems(FList[static_cast<size_t>(i)], S) == 0)
            return i;
    return -1;
}

// Searches one by one even in a sorted list, since SortProc need not follow that order.
int32_t TSortList::IndexOfKey(void* S, const TSortListCompare& SortProc) const
{
    if (!SortProc)
        return -1;
    for (int32_t i = 0; i < Count(); ++i)
        if (SortProc(FList[static_cast<size_t>(i)], S, FData) == 0)
            return i;
    return -1;
}

void* TSortList::FindItem(void* S) const
{
    const int32_t index = IndexOfKey(S);
    return index >= 0 ? FList[static_cast<size_t>(index)] : FNoItem;
}

void* TSortList::FindItem(void* S, const TSortListCompare& SortProc) const
{
    const int32_t index = IndexOfKey(S, SortProc);
    return index >= 0 ? FList[static_cast<size_t>(index)] : FNoItem;
}

void* TSortList::SearchItem(void* S, const TSortListCompare& Compare) const
{
    if (Compare)
        for (void* item : FList)
            if (Compare(item, S, FData) == 0)
                return item;
    return FNoItem;
}

int32_t TSortList::IndexOf(void* Item) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        void* item = FList[static_cast<size_t>(i)];
        // FSameItems, when set, replaces the comparison of addresses and gets the list's item
        // first.
        if (FSameItems ? FSameItems(item, Item) : item == Item)
            return i;
    }
    return -1;
}

void* TSortList::First() const { return FList.empty() ? FNoItem : FList.front(); }

void* TSortList::Last() const { return FList.empty() ? FNoItem : FList.back(); }

void TSortList::Sort()
{
    FSorted = HasComparer();
    if (FSorted)
        SortPointerList(&FList, FCompare, FData);
}

void TSortList::Sort(const TSortListCompare& CompareFunc)
{
    SortPointerList(&FList, CompareFunc, FData);
    // The new order need not match FCompare, so binary search must not be used on it. Later calls
    // of Add append.
    FSorted = false;
}

void TSortList::SwitchSorted(bool Value)
{
    if (!FSorted && Value)
        Sort();
    // Without a comparer this can set the flag although nothing was sorted, which is why Add and
    // Insert also test HasComparer. Switching off keeps the current order.
    FSorted = Value;
}

void TSortList::Reverse()
{
    // Fewer than two items are in order either way, so the sorted flag survives.
    if (Count() < 2)
        return;
    FSorted = false;
    std::reverse(FList.begin(), FList.end());
}

void TSortList::FillList(std::vector<void*>& Target) const { Target.assign(FList.begin(), FList.end()); }

void TSortList::FillList(TList& Target) const
{
    Target.Clear();
    for (void* item : FList)
        Target.Add(item);
}

// ---- TThreadFiFoList ---------------------------------------------------------------------

TThreadFiFoList::~TThreadFiFoList()
{
    std::lock_guard<std::mutex> guard(FLock);
    // Only the pointers are dropped; the queue does not release the items.
    FList.clear();
}

// The caller must already hold FLock: std::mutex is not recursive, so locking again here would be
// undefined.
void TThreadFiFoList::Push(void* Item)
{
    FList.push_back(Item);
    ++FQueued[Item];
}

void TThreadFiFoList::Add(const std::vector<void*>& Items)
{
    std::lock_guard<std::mutex> guard(FLock);
    for (void* item : Items)
        if (!FQueued.count(item))
            Push(item);
}

void TThreadFiFoList::Add(const TList& Items)
{
    std::vector<void*> items;
    items.reserve(static_cast<size_t>(Items.Count()));
    for (int i = 0; i < Items.Count(); ++i)
        items.push_back(Items.Items(i));
    // The pointers are gathered before the lock is taken, and the other overload then locks once
    // for the whole batch.
    Add(items);
}

// Queues the item even if it is already waiting, which is how a count can rise above one.
void TThreadFiFoList::Put(void* Item)
{
    std::lock_guard<std::mutex> guard(FLock);
    Push(Item);
}

namespace {

void Forget(std::unordered_map<void*, int32_t>& Queued, void* Item)
{
    const auto it = Queued.find(Item);
    // The entry goes only with the last copy. After putting A twice, one Get leaves a count of 1
    // and Add still skips A; the second Get erases it.
    if (it != Queued.end() && --it->second <= 0)
        Queued.erase(it);
}

} // namespace

// Does not wait: an empty queue gives null at once, which looks the same as a queued null pointer.
void* TThreadFiFoList::Get()
{
    std::lock_guard<std::mutex> guard(FLock);
    if (FList.empty())
        return nullptr;
    void* item = FList.front();
    FList.pop_front();
    Forget(FQueued, item);
    return item;
}

// Takes out only the earliest copy; further copies stay queued and counted.
void TThreadFiFoList::Remove(void* Item)
{
    std::lock_guard<std::mutex> guard(FLock);
    const auto it = std::find(FList.begin(), FList.end(), Item);
    if (it != FList.end()) {
        FList.erase(it);
        Forget(FQueued, Item);
    }
}

int32_t TThreadFiFoList::Count() const
{
    std::lock_guard<std::mutex> guard(FLock);
    // Other threads may change the queue as soon as the lock is released, so the number is only a
    // snapshot.
    return static_cast<int32_t>(FList.size());
}

void TThreadFiFoList::Clear()
{
    std::lock_guard<std::mutex> guard(FLock);
    FList.clear();
    // Counts left behind would make Add refuse items that are no longer queued.
    FQueued.clear();
}

/*
 * Holds an ordered list of TObject pointers, owning them if FAutoFree is set, and finds them by
 * pointer, by comparer or by a caller's equality test. FSorted says that the list follows the
 * pool's own comparer; Add and IndexOfKey then rely on the binary search in Find, and moves,
 * exchanges and foreign sort orders clear the flag. FNoItem is what object look-ups return on
 * failure, and the freeing methods skip it. The lock exists only if requested at construction.
 */
#include "foundation/containers/ObjPool.h"

#include <algorithm>
#include <unordered_set>

// The mutex is recursive because guarded methods call each other, as DeleteItem calls Delete; a
// plain one would block its own thread.
TObjPool::TObjPool(bool AutoFree, bool ThreadSave)
    : FLock(ThreadSave ? std::make_unique<std::recursive_mutex>() : nullptr), FAutoFree(AutoFree)
{}

TObjPool::~TObjPool()
{
    Guard guard(FLock.get());
    if (FAutoFree)
        FreeItems(0, ItemCount());
    FList.clear();
}

void TObjPool::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= ItemCount())
        RaiseListIndexRange(Index);
}

int32_t TObjPool::CompareItems(TObject* Item, TObject* Obj) const
{
    // FListCompare takes precedence; FSortCompare also receives FData. With neither, everything
    // compares equal, so callers test HasComparer() first.
    if (FListCompare)
        return FListCompare(Item, Obj);
    if (FSortCompare)
        return FSortCompare(Item, Obj, FData);
    return 0;
}

int32_t TObjPool::IndexByReference(TObject* Obj) const
{
    // Compares pointers only, ignoring the comparers and FSameItems, and returns the first slot
    // that holds Obj.
    const auto it = std::find(FList.begin(), FList.end(), Obj);
    return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

void TObjPool::FreeItems(int32_t From, int32_t To)
{
    // An object held in two slots is freed once; one that stays in the pool below From is not freed at all.
    std::unordered_set<TObject*> done(FList.begin(), FList.begin() + From);
    // For [A, B, A, C] and From = 2, done starts with A and B, so only C is deleted. The slots
    // keep their old pointers; the caller must cut them right afterwards.
    for (int32_t i = From; i < To; ++i) {
        TObject* obj = FList[static_cast<size_t>(i)];
        if (!obj || obj == FNoItem || !done.insert(obj).second)
            continue;
        delete obj; // destructors do not throw, so the loop always finishes
    }
}

void TObjPool::Resize(int32_t Value)
{
    Guard guard(FLock.get());
    if (Value < 0)
        RaiseListCountError(Value);
    // Growing appends null slots at the end without asking the comparer, so the list no longer
    // counts as sorted.
    FSorted = false;
    if (FAutoFree && Value < ItemCount())
        FreeItems(Value, ItemCount());
    FList.resize(static_cast<size_t>(Value), nullptr);
}

void TObjPool::ChangeCapacity(int32_t Value)
{
    // A capacity below the item count raises; it never trims items.
    if (Value < ItemCount())
        throw EListError(RtlFmt(RtlMsg::SListCapacityError, {QString::number(Value)}));
    // A fresh vector lets the capacity shrink as well as grow, which reserve on the existing list
    // could not do.
    std::vector<TObject*> fresh;
    fresh.reserve(static_cast<size_t>(Value));
    fresh.assign(FList.begin(), FList.end());
    FList.swap(fresh);
}

TObject* TObjPool::GetItems(int32_t Index) const
{
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)];
}

void TObjPool::SetItems(int32_t Index, TObject* Value)
{
    Guard guard(FLock.get());
    CheckIndex(Index);
    FList[static_cast<size_t>(Index)] = Value;
}

TObject* TObjPool::First() const
{
    Guard guard(FLock.get());
    // An empty pool yields FNoItem here, while GetItems raises for a bad index.
    return FList.empty() ? FNoItem : FList.front();
}

TObject* TObjPool::Last() const
{
    Guard guard(FLock.get());
    return FList.empty() ? FNoItem : FList.back();
}

void TObjPool::LockList() const
{
    // Holds the lock across several calls. The same thread may still use guarded methods
    // meanwhile, and must call UnlockList once for each LockList.
    if (FLock)
        FLock->lock();
}

void TObjPool::UnlockList() const
{
    if (FLock)
        FLock->unlock();
}

int32_t TObjPool::Add(TObject* Obj)
{
    Guard guard(FLock.get());
    int32_t index = ItemCount();
    // Find sets index to the insertion point even without a match: 5 added to [3, 5, 7] goes to
    // index 1, ahead of its equal. Otherwise index stays at the item count and Obj is appended.
    if (FSorted && HasComparer())
        Find(Obj, index);
    FList.insert(FList.begin() + index, Obj);
    return index;
}

// On -1 the pool has not taken Obj, so it remains the caller's. Without a comparer no key is ever
// found and each object is added.
int32_t TObjPool::AddNew(TObject* Obj) { return IndexOfKey(Obj) < 0 ? Add(Obj) : -1; }

void TObjPool::Insert(int32_t Index, TObject* Obj)
{
    Guard guard(FLock.get());
    if (Index < 0 || Index > ItemCount())
        RaiseIndexOutOfBounds(Index);
    // A sorted pool ignores the position, though it must still be in range, and lets Add choose
    // the place.
    if (FSorted && HasComparer())
        Add(Obj);
    else
        FList.insert(FList.begin() + Index, Obj);
}

namespace {

// Combines the lists by pointer identity and frees nothing. For Dest [A, B] and Src [B, C], laAnd
// gives [B], laOr [A, B, C], laXor [A, C], laSrcUnique [A] and laDestUnique [C]. Duplicates
// already among the kept Dest entries stay; apart from laCopy, entries from Src are added once.
void ApplyAssignOp(std::vector<TObject*>& Dest, const std::vector<TObject*>& Src, TObjPool::TListAssignOp Op)
{
    const std::unordered_set<TObject*> inSrc(Src.begin(), Src.end());
    const std::unordered_set<TObject*> inDest(Dest.begin(), Dest.end());
    std::vector<TObject*> out;
    switch (Op) {
    case TObjPool::laCopy: out = Src; break;
    case TObjPool::laAnd:
        for (TObject* obj : Dest)
            if (inSrc.count(obj))
                out.push_back(obj);
        break;
    case TObjPool::laOr: {
        out = Dest;
        std::unordered_set<TObject*> have = inDest;
        for (TObject* obj : Src)
            if (have.insert(obj).second)
                out.push_back(obj);
        break;
    }
    case TObjPool::laXor: {
        for (TObject* obj : Dest)
            if (!inSrc.count(obj))
                out.push_back(obj);
        std::unordered_set<TObject*> added;
        for (TObject* obj : Src)
            if (!inDest.count(obj) && added.insert(obj).second)
                out.push_back(obj);
        break;
    }
    case TObjPool::laSrcUnique:
        for (TObject* obj : Dest)
            if (!inSrc.count(obj))
                out.push_back(obj);
        break;
    case TObjPool::laDestUnique: {
        std::unordered_set<TObject*> added;
        for (TObject* obj : Src)
            if (!inDest.count(obj) && added.insert(obj).second)
                out.push_back(obj);
        break;
    }
    }
    Dest.swap(out);
}

} // namespace

void TObjPool::Assign(const TObjPool& Source, TListAssignOp AOperator, const std::vector<TObject*>* ListB)
{
    Guard guard(FLock.get());
    const std::vector<TObject*> source = Source.FList; // a copy: Source may be this pool
    // With ListB the result is Source combined with ListB and this pool's former list plays no
    // part; without it, this pool is combined with Source.
    if (ListB) {
        FList = source;
        const std::vector<TObject*> listB = *ListB;
        ApplyAssignOp(FList, listB, AOperator);
    } else {
        ApplyAssignOp(FList, source, AOperator);
    }
    // The combined list is in walking order, so it must be sorted again before a binary search can
    // work on it.
    if (FSorted)
        Sort();
}

void TObjPool::Delete(int32_t Index)
{
    Guard guard(FLock.get());
    if (Index < 0 || Index >= ItemCount())
        RaiseIndexOutOfBounds(Index);
    TObject* obj = FList[static_cast<size_t>(Index)];
    // The slot goes before the object, so the pool never holds a freed reference; the sentinel
    // stays alive because the look-ups keep handing it out.
    FList.erase(FList.begin() + Index);
    if (FAutoFree && obj != FNoItem)
        delete obj;
}

void TObjPool::DeleteItem(TObject* Obj)
{
    Guard guard(FLock.get());
    const int32_t index = IndexByReference(Obj);
    if (index >= 0)
        Delete(index);
}

void TObjPool::DeleteWithKey(TObject* Obj)
{
    Guard guard(FLock.get());
    // Obj is only a search key: the object deleted is the stored one that compares equal, which
    // may be a different one.
    const int32_t index = IndexOfKey(Obj);
    if (index >= 0)
        Delete(index);
}

TObject* TObjPool::Remove(int32_t Index)
{
    Guard guard(FLock.get());
    CheckIndex(Index);
    // Ownership passes to the caller; the object is not freed even if FAutoFree is set.
    TObject* obj = FList[static_cast<size_t>(Index)];
    FList.erase(FList.begin() + Index);
    return obj;
}

void TObjPool::RemoveItem(TObject* Obj)
{
    Guard guard(FLock.get());
    const int32_t index = IndexByReference(Obj);
    if (index >= 0)
        FList.erase(FList.begin() + index);
}

void TObjPool::RemoveAll()
{
    Guard guard(FLock.get());
    // Forgets the pointers without freeing objects, unlike Clear, and keeps the capacity for
    // refilling.
    FList.clear();
}

void TObjPool::Clear()
{
    Guard guard(FLock.get());
    if (FAutoFree)
        FreeItems(0, ItemCount());
    FList.clear();
    FList.shrink_to_fit();
}

void TObjPool::FreeAndClear()
{
    // Frees the objects whatever FAutoFree says, so even a pool that does not own its items
    // destroys them here.
    FreeItems(0, ItemCount());
    FList.clear();
    FList.shrink_to_fit();
}

void TObjPool::ChangeItems(TObject* OldItem, TObject* NewItem)
{
    Guard guard(FLock.get());
    // OldItem is matched by comparer, not by pointer; without a comparer nothing is replaced.
    const int32_t index = IndexOfKey(OldItem);
    if (index >= 0)
        FList[static_cast<size_t>(index)] = NewItem;
}

// The list must already be ordered by the pool's comparer; FSorted is not checked here. Index
// receives the match or the insertion point, and stays untouched if there is no comparer.
bool TObjPool::Find(TObject* Obj, int32_t& Index) const
{
    Guard guard(FLock.get());
    if (!HasComparer())
        return false;
    // Lower bound: the first item not less than Obj.
    int32_t lo = 0;
    int32_t hi = ItemCount() - 1;
    bool found = false;
    while (lo <= hi) {
        // Adding as unsigned keeps the sum of two large indices from overflowing int32_t.
        const int32_t mid = static_cast<int32_t>((static_cast<uint32_t>(lo) + static_cast<uint32_t>(hi)) >> 1);
        const int32_t rc = CompareItems(FList[static_cast<size_t>(mid)], Obj);
        if (rc < 0) {
            lo = mid + 1;
        } else {
            // A match does not end the search, so the first of several equals is found. For 5 in
            // [3, 5, 5, 7], mid 1 matches and hi drops to 0, then 3 is less and lo ends at 1.
            hi = mid - 1;
            if (rc == 0)
                found = true;
        }
    }
    Index = lo;
    return found;
}

int32_t TObjPool::IndexOfKey(TObject* Obj) const
{
    Guard guard(FLock.get());
    if (!HasComparer())
        return -1;
    if (FSorted) {
        int32_t index = -1;
        return Find(Obj, index) ? index : -1;
    }
    // Unsorted lists are scanned from the front, so here too the first equal item wins.
    for (int32_t i = 0; i < ItemCount(); ++i)
        if (CompareItems(FList[static_cast<size_t>(i)], Obj) == 0)
            return i;
    return -1;
}

TObject* TObjPool::FindItem(TObject* Obj) const
{
    Guard guard(FLock.get());
    const int32_t index = IndexOfKey(Obj);
    // Returns the stored object, not the key passed in; callers must compare a miss with FNoItem.
    return index >= 0 ? FList[static_cast<size_t>(index)] : FNoItem;
}

int32_t TObjPool::IndexOf(TObject* Item) const { return IndexOfItem(Item, FromBeginning); }

int32_t TObjPool::IndexOfItem(TObject* Item, TDirection Direction) const
{
    // FSameItems, if set, replaces pointer equality and gets the stored item first. Sorting plays
    // no role in this search.
    auto matches = [&](TObject* Obj) { return FSameItems ? FSameItems(Obj, Item) : Obj == Item; };
    if (Direction == FromBeginning) {
        for (int32_t i = 0; i < ItemCount(); ++i)
            if (matches(FList[static_cast<size_t>(i)]))
                return i;
    } else {
        // Searching backwards finds the last match, but its index still counts from the front.
        for (int32_t i = ItemCount() - 1; i >= 0; --i)
            if (matches(FList[static_cast<size_t>(i)]))
                return i;
    }
    return -1;
}

TObject* TObjPool::SearchObject(TObject* Obj, const TListSortCompare& Compare) const
{
    Guard guard(FLock.get());
    // A linear scan with the caller's comparison works in whatever order the pool is; an empty
    // Compare finds nothing.
    if (Compare)
        for (TObject* item : FList)
            if (Compare(item, Obj) == 0)
                return item;
    return FNoItem;
}

void TObjPool::SortBy(const std::function<int32_t(TObject*, TObject*)>& Compare)
{
    if (FList.size() > 1)
        QuickSortRange(FList.data(), 0, ItemCount() - 1, Compare);
}

void TObjPool::Sort()
{
    Guard guard(FLock.get());
    // Without a comparer the order stays as it is and FSorted becomes false, so SwitchSorted(true)
    // has no effect either.
    FSorted = HasComparer();
    if (FSorted)
        SortBy([this](TObject* A, TObject* B) { return CompareItems(A, B); });
}

void TObjPool::Sort(const TListSortCompare& Compare)
{
    Guard guard(FLock.get());
    if (Compare)
        SortBy(Compare);
    // Add and Find search with the pool's own comparer, which a list in another order would
    // mislead, so later additions append instead.
    FSorted = false;
}

void TObjPool::Sort(const TSortListCompare& Compare)
{
    Guard guard(FLock.get());
    if (Compare)
        SortBy([this, &Compare](TObject* A, TObject* B) { return Compare(A, B, FData); });
    FSorted = false;
}

void TObjPool::SwitchSorted(bool Value)
{
    // Switching on sorts only if the flag was off; switching off keeps the present order and makes
    // Add append.
    if (!FSorted && Value)
        Sort();
    else
        FSorted = Value;
}

void TObjPool::Move(int32_t CurIndex, int32_t NewIndex)
{
    Guard guard(FLock.get());
    FSorted = false;
    if (CurIndex == NewIndex)
        return;
    // Both indices are checked before the erase, so a refused one cannot lose the object.
    CheckIndex(NewIndex);
    CheckIndex(CurIndex);
    TObject* obj = FList[static_cast<size_t>(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    // NewIndex counts after the removal: Move(0, 2) turns [A, B, C, D] into [B, C, A, D].
    FList.insert(FList.begin() + NewIndex, obj);
}

void TObjPool::MoveUp(TObject* Obj)
{
    Guard guard(FLock.get());
    FSorted = false;
    const int32_t index = IndexByReference(Obj);
    // An object that is not in the pool gives -1 and the first one 0; neither is moved.
    if (index > 0)
        Move(index, index - 1);
}

void TObjPool::MoveDown(TObject* Obj)
{
    Guard guard(FLock.get());
    FSorted = false;
    const int32_t index = IndexByReference(Obj);
    if (index < ItemCount() - 1)
        Move(index, index + 1);
}

void TObjPool::MoveFirst(TObject* Obj)
{
    Guard guard(FLock.get());
    FSorted = false;
    const int32_t index = IndexByReference(Obj);
    // The items in front shift back by one and keep their order, unlike in Exchange.
    if (index > 0)
        Move(index, 0);
}

void TObjPool::MoveLast(TObject* Obj)
{
    Guard guard(FLock.get());
    FSorted = false;
    const int32_t index = IndexByReference(Obj);
    if (index < ItemCount() - 1)
        Move(index, ItemCount() - 1);
}

void TObjPool::Exchange(int32_t Index1, int32_t Index2)
{
    // With fewer than two items this returns before the index checks, so no index is refused then.
    if (ItemCount() <= 1)
        return;
    FSorted = false;
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TObjPool::Reverse()
{
    if (ItemCount() < 2)
        return;
    // A reversed list runs against the comparer, so it must no longer be searched as sorted.
    FSorted = false;
    std::reverse(FList.begin(), FList.end());
}

QString TObjPool::DisplayText(TObject* Obj) const { return FGetString ? FGetString(Obj) : QString(); }

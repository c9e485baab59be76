// Pointer list with its own comparer and release callbacks, the shared quicksort, and the
// thread-safe FIFO queue of pointers between the UI thread and the zoom-image worker.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

// Messages of the list errors.
namespace ContainerMsg {
// Delete and Insert with an index outside the list.
inline constexpr const char* SIndexOutOfBounds = "Der Index %d liegt außerhalb der Grenzen";
// The pointer list's and the string list's own index check.
inline constexpr const char* SListIndexRange = "Listenindex außerhalb des gültigen Bereichs (%d)";
} // namespace ContainerMsg

[[noreturn]] void RaiseIndexOutOfBounds(int32_t Index);
[[noreturn]] void RaiseListIndexRange(int32_t Index);
[[noreturn]] void RaiseStringListIndexRange(int32_t Index);
[[noreturn]] void RaiseListCountError(int32_t Count);

// Callback types. A method bound to an object is a std::function that captures the object,
// so the plain and the bound forms share one type.
using TSortListCompare = std::function<int32_t(void* Item1, void* Item2, uint32_t Data)>;
using TSortListGetString = std::function<QString(void* Item)>;
using TSortListClearString = std::function<void(void* Item)>;
using TSortListCloneItem = std::function<void*(void* Item)>;
using TSortListFreeItem = std::function<void(void*& Item)>;
using TSortListDelete = std::function<bool(void* Item)>;
using TSortListSameItems = std::function<bool(void* Item1, void* Item2)>;
using TSLClassCompare = TSortListCompare;
using TSLClassGetString = TSortListGetString;
using TSLClassFreeItem = TSortListFreeItem;

// Hoare quicksort over List[L..R]; Compare(a, b) gives <0, 0, >0. The pivot is the value in the
// middle slot. The scans are bounded by the range, so a comparer that is not a consistent order
// can leave the items unordered but never reads outside the array; the smaller part is sorted
// recursively and the larger one in the loop, so the depth stays logarithmic.
template <class T, class Cmp>
void QuickSortRange(T* List, int32_t L, int32_t R, Cmp& Compare)
{
    while (L < R) {
        int32_t I = L;
        int32_t J = R;
        const T P = List[static_cast<int32_t>((static_cast<uint32_t>(L) + static_cast<uint32_t>(R)) >> 1)];
        do {
            while (I < R && Compare(List[I], P) < 0)
                ++I;
            while (J > L && Compare(List[J], P) > 0)
                --J;
            if (I <= J) {
                std::swap(List[I], List[J]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (J - L < R - I) {
            if (L < J)
                QuickSortRange(List, L, J, Compare);
            L = I;
        } else {
            if (I < R)
                QuickSortRange(List, I, R, Compare);
            R = J;
        }
    }
}

// Sorts the pointers by a comparer that also receives Data; false when the list or the comparer is missing.
bool SortPointerList(std::vector<void*>* List, const TSortListCompare& Compare, uint32_t Data);
bool SortPointerListMethod(std::vector<void*>* List, const TSLClassCompare& Compare, uint32_t Data);

// A list of records or objects with its own callbacks. Items of an owning list without a
// FreeItem callback are blocks from `new` (or ::operator new); ClearString destroys what they hold
// (for a record with strings: calls its destructor), then the block itself is released.
class TSortList : public TObject {
public:
    explicit TSortList(TSortListCompare Compare = nullptr);
    TSortList(TSortListCompare Compare, TSortListGetString GetString, TSortListClearString Clear, bool AutoFree);
    TSortList(TSortListCompare Compare, TSortListGetString GetString, TSortListFreeItem FreeItem);
    TSortList(const TSortList&) = delete;
    TSortList& operator=(const TSortList&) = delete;
    ~TSortList() override;

    // The pointer list's own operations.
    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    void SetCount(int32_t Value);
    int32_t Capacity() const { return static_cast<int32_t>(FList.capacity()); }
    void SetCapacity(int32_t Value);
    void* Items(int32_t Index) const;
    void* operator[](int32_t Index) const { return Items(Index); }
    void SetItems(int32_t Index, void* Item);
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    const std::vector<void*>& List() const { return FList; }

    uint32_t Data() const { return FData; }
    void SetData(uint32_t Value) { FData = Value; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value) { SwitchSorted(Value); }
    void* NoItem() const { return FNoItem; }
    void SetNoItem(void* Value) { FNoItem = Value; }
    const TSortListSameItems& SameItems() const { return FSameItems; }
    void SetSameItems(TSortListSameItems Value) { FSameItems = std::move(Value); }
    bool AutoFree() const { return FAutoFree; }
    bool HasComparer() const { return static_cast<bool>(FCompare); }
    bool HasDisplayText() const { return static_cast<bool>(FGetString); }

    virtual int32_t Add(void* Item);
    virtual void Clear();

    int32_t AddNew(void* Item);
    void Insert(int32_t Index, void* Item);
    void Assign(const TSortList& Source, const TSortListCloneItem& CopyProc = nullptr);
    void ChangeItems(void* OldItem, void* NewItem);
    void FreeAndClear();
    void Delete(int32_t Index);
    void DeleteItem(void* S);
    void DeleteWithKey(void* S);
    void DeleteItems(const TSortListDelete& CanDelete);
    void* Remove(int32_t Index);
    void RemoveItem(void* S);
    void RemoveItems(const TSortListDelete& CanDelete);
    bool Find(void* S, int32_t& Index) const;
    bool FindFirst(void* S, int32_t& Index, const TSortListCompare& CompareProc) const;
    int32_t IndexOfKey(void* S) const;
    int32_t IndexOfKey(void* S, const TSortListCompare& SortProc) const;
    void* FindItem(void* S) const;
    void* FindItem(void* S, const TSortListCompare& SortProc) const;
    void* SearchItem(void* S, const TSortListCompare& Compare) const;
    int32_t IndexOf(void* Item) const;
    void* First() const;
    void* Last() const;
    void Sort();
    void Sort(const TSortListCompare& CompareFunc);
    void SwitchSorted(bool Value);
    void Reverse();
    void FillList(std::vector<void*>& Target) const;
    void FillList(TList& Target) const;

    // The display text of an item as the fill operations add it: a single blank for an empty text.
    QString DisplayText(void* Item) const;

    // Target: anything with Clear() and Add() returning an item with SetCaption(QString) and SetData(void*).
    template <class TListItems>
    void FillListItems(TListItems& ListItems, void* Exclude) const
    {
        if (!HasDisplayText())
            return;
        ListItems.Clear();
        for (void* item : FList)
            if (item && item != Exclude) {
                auto* entry = ListItems.Add();
                entry->SetCaption(FGetString(item));
                entry->SetData(item);
            }
    }

    // Target: anything with Clear() and AddObject(QString, TObject*); the record pointer travels as the object.
    // DoClear is deduced, so that braced lists of extra items choose the overload with arrays.
    template <class TStrings, std::same_as<bool> TBool>
    void FillStrings(TStrings& Strings, void* EmptyItem, TBool DoClear) const
    {
        if (!HasDisplayText())
            return;
        if (DoClear)
            Strings.Clear();
        if (EmptyItem)
            AddTo(Strings, EmptyItem);
        for (void* item : FList)
            if (item)
                AddTo(Strings, item);
    }

    template <class TStrings>
    void FillStrings(TStrings& Strings, const std::vector<void*>& ExtraBefore,
                     const std::vector<void*>& ExtraBehind) const
    {
        if (!HasDisplayText())
            return;
        Strings.Clear();
        for (void* item : ExtraBefore)
            if (item)
                AddTo(Strings, item);
        for (void* item : FList)
            if (item && item != FNoItem)
                AddTo(Strings, item);
        for (void* item : ExtraBehind)
            if (item)
                AddTo(Strings, item);
    }

    template <class TStrings>
    void FillStrings(TStrings& Strings, const QString& EmptyText, void* EmptyItem, bool DoClear) const
    {
        if (!HasDisplayText())
            return;
        if (DoClear)
            Strings.Clear();
        Strings.AddObject(EmptyText, static_cast<TObject*>(EmptyItem));
        for (void* item : FList)
            if (item)
                AddTo(Strings, item);
    }

    template <class TStrings>
    void FillStringsExclude(TStrings& Strings, void* Exclude, bool DoClear) const
    {
        if (!HasDisplayText())
            return;
        if (DoClear)
            Strings.Clear();
        for (void* item : FList)
            if (item && item != Exclude)
                AddTo(Strings, item);
    }

protected:
    int32_t CompareItems(void* Item, void* S) const;
    // Releases one item by the list's callbacks; sets Item to null unless a FreeItem callback decides otherwise.
    void FreeItem(void*& Item) const;
    // Release loop over every slot; each distinct item is released once, the no-item value never. Every
    // slot is cleared even when a FreeItem fails; the first failure is returned for the caller to raise.
    std::exception_ptr FreeItems();
    void CheckIndex(int32_t Index) const;

    std::vector<void*> FList;

private:
    template <class TStrings>
    void AddTo(TStrings& Strings, void* Item) const
    {
        Strings.AddObject(DisplayText(Item), static_cast<TObject*>(Item));
    }

    bool FAutoFree = false;
    bool FSorted = false;
    TSortListCompare FCompare;
    TSortListGetString FGetString;
    TSortListClearString FClearString;
    TSortListFreeItem FFreeItem;
    TSortListSameItems FSameItems;
    void* FNoItem = nullptr;
    uint32_t FData = 0;
};

// First-in first-out queue of pointers shared by two threads; owns nothing it queues.
class TThreadFiFoList : public TObject {
public:
    TThreadFiFoList() = default;
    TThreadFiFoList(const TThreadFiFoList&) = delete;
    TThreadFiFoList& operator=(const TThreadFiFoList&) = delete;
    ~TThreadFiFoList() override;

    // Appends, in order, the pointers of Items the queue does not hold yet.
    void Add(const std::vector<void*>& Items);
    void Add(const TList& Items);
    void Put(void* Item);
    void* Get();
    void Remove(void* Item);
    int32_t Count() const;
    void Clear();

private:
    void Push(void* Item);

    std::deque<void*> FList;
    // How often each pointer is queued, so that Add tests membership without scanning the queue.
    std::unordered_map<void*, int32_t> FQueued;
    mutable std::mutex FLock;
};

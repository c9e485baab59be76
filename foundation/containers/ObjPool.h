// The list of objects beneath every collection of the system: ownership, an optional order
// with binary search, a no-item sentinel, display texts and an optional re-entrant lock.
#pragma once

#include "foundation/containers/SortList.h"
#include "platform/rtl/Object.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using TObjPoolGetString = std::function<QString(TObject* Obj)>;
using TObjPoolSameItems = std::function<bool(TObject* Item1, TObject* Item2)>;

// Stores raw object pointers in FList, with ordered search, freeing and display as text on top.
// The callable given to the constructor decides what the pool can do: a comparer switches FSorted
// on, and a text function enables the Fill templates, which leave their target untouched without
// one. Those templates walk FList under the optional lock and skip null slots. The no-item object
// FNoItem is passed over when items are freed, so whoever sets it must keep it alive and release
// it.
class TObjPool : public TObject {
public:
    // Comparers get the pool's item first and the searched or inserted object second. A comparer
    // bound to an object is a std::function capturing it, so it shares the data comparer's type.
    using TListSortCompare = std::function<int32_t(TObject* Item1, TObject* Item2)>;
    using TSortListCompare = std::function<int32_t(TObject* Item1, TObject* Item2, uint32_t Data)>;
    using TSLClassCompare = TSortListCompare;
    using TSLClassGetString = TObjPoolGetString;

    enum TListAssignOp { laCopy, laAnd, laOr, laXor, laSrcUnique, laDestUnique };
    enum TDirection { FromBeginning, FromEnd };

    explicit TObjPool(bool AutoFree = false, bool ThreadSave = false);

    // The number of arguments the callable takes selects the constructor: one object means display
    // text, two a plain comparer, three a comparer with Data. A callable that accepts both two and
    // three would make the comparer constructors ambiguous.
    template <class G>
    requires std::invocable<G&, TObject*> TObjPool(G GetString, bool AutoFree, bool ThreadSave = false)
        : TObjPool(AutoFree, ThreadSave)
    {
        FGetString = std::move(GetString);
    }

    template <class C>
    requires std::invocable<C&, TObject*, TObject*> TObjPool(C Compare, TObjPoolGetString GetString, bool AutoFree,
                                                             bool ThreadSave = false)
        : TObjPool(AutoFree, ThreadSave)
    {
        FListCompare = std::move(Compare);
        FGetString = std::move(GetString);
        // An empty std::function satisfies the constraint too, so the flag follows the stored
        // comparer: an empty one leaves the pool unsorted.
        FSorted = static_cast<bool>(FListCompare);
    }

    template <class C>
    requires std::invocable<C&, TObject*, TObject*, uint32_t> TObjPool(C Compare, TObjPoolGetString GetString,
                                                                       bool AutoFree, bool ThreadSave = false)
        : TObjPool(AutoFree, ThreadSave)
    {
        FSortCompare = std::move(Compare);
        FGetString = std::move(GetString);
        // The test has to read the member, because Compare has already been moved from.
        FSorted = static_cast<bool>(FSortCompare);
    }

    // Two pools holding the same pointers with AutoFree on would each free them, so copying is
    // ruled out.
    TObjPool(const TObjPool&) = delete;
    TObjPool& operator=(const TObjPool&) = delete;
    ~TObjPool() override;

    int32_t ItemCount() const { return static_cast<int32_t>(FList.size()); }
    int32_t Count() const { return ItemCount(); }
    void Resize(int32_t Value);
    void SetCount(int32_t Value) { Resize(Value); }
    int32_t Capacity() const { return static_cast<int32_t>(FList.capacity()); }
    void ChangeCapacity(int32_t Value);
    void SetCapacity(int32_t Value) { ChangeCapacity(Value); }
    uint32_t Data() const { return FData; }
    void SetData(uint32_t Value) { FData = Value; }
    // Hands out the live vector, not a copy, and takes no lock. Adding or removing items can
    // invalidate iterators held on it.
    const std::vector<TObject*>& List() const { return FList; }
    TObject* NoItem() const { return FNoItem; }
    void SetNoItem(TObject* Value) { FNoItem = Value; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value) { SwitchSorted(Value); }
    const TObjPoolSameItems& SameItems() const { return FSameItems; }
    void SetSameItems(TObjPoolSameItems Value) { FSameItems = std::move(Value); }
    bool AutoFree() const { return FAutoFree; }
    bool HasComparer() const { return FListCompare || FSortCompare; }
    bool HasDisplayText() const { return static_cast<bool>(FGetString); }

    TObject* GetItems(int32_t Index) const;
    TObject* Items(int32_t Index) const { return GetItems(Index); }
    TObject* operator[](int32_t Index) const { return GetItems(Index); }
    void SetItems(int32_t Index, TObject* Value);
    // Typed reading for callers that know what the pool holds.
    template <class T>
    T* ItemAs(int32_t Index) const
    {
        // The cast has no run-time check: T must be the real type of the object or a base of it. A
        // null pointer stays null.
        return static_cast<T*>(GetItems(Index));
    }

    TObject* First() const;
    TObject* Last() const;
    void LockList() const;
    void UnlockList() const;

    int32_t Add(TObject* Obj);
    int32_t AddNew(TObject* Obj);
    void Insert(int32_t Index, TObject* Obj);
    void Assign(const TObjPool& Source, TListAssignOp AOperator = laCopy, const std::vector<TObject*>* ListB = nullptr);
    void Delete(int32_t Index);
    void DeleteItem(TObject* Obj);
    void DeleteWithKey(TObject* Obj);
    TObject* Remove(int32_t Index);
    void RemoveItem(TObject* Obj);
    void RemoveAll();
    void Clear();
    void FreeAndClear();
    void ChangeItems(TObject* OldItem, TObject* NewItem);
    bool Find(TObject* Obj, int32_t& Index) const;
    int32_t IndexOfKey(TObject* Obj) const;
    TObject* FindItem(TObject* Obj) const;
    int32_t IndexOf(TObject* Item) const;
    int32_t IndexOfItem(TObject* Item, TDirection Direction) const;
    TObject* SearchObject(TObject* Obj, const TListSortCompare& Compare) const;
    void Sort();
    void Sort(const TListSortCompare& Compare);
    void Sort(const TSortListCompare& Compare);
    void SwitchSorted(bool Value);
    void Move(int32_t CurIndex, int32_t NewIndex);
    void MoveUp(TObject* Obj);
    void MoveDown(TObject* Obj);
    void MoveFirst(TObject* Obj);
    void MoveLast(TObject* Obj);
    void Exchange(int32_t Index1, int32_t Index2);
    void Reverse();

    // The display text of an object.
    QString DisplayText(TObject* Obj) const;

    // Targets of the fill operations: anything with Clear() and AddObject(QString, TObject*).
    // DoClear is deduced, so that braced lists of extra objects choose the overload with arrays.
    template <class TStrings, std::same_as<bool> TBool>
    void FillStrings(TStrings& Strings, TObject* EmptyObject, TBool DoClear) const
    {
        // Without a text function the target keeps its old content, even when DoClear is true.
        if (!HasDisplayText())
            return;
        if (DoClear)
            Strings.Clear();
        // The empty object comes first. If the pool holds it as well it is listed twice, since the
        // filter below accepts every object.
        if (EmptyObject)
            Strings.AddObject(DisplayText(EmptyObject), EmptyObject);
        AddPoolItems(Strings, [](TObject*) { return true; });
    }

    template <class TStrings>
    void FillStrings(TStrings& Strings, const std::vector<TObject*>& ExtraBefore) const
    {
        // The braces can only become an empty vector here, because TBool cannot be deduced from
        // them.
        FillStrings(Strings, ExtraBefore, {});
    }

    template <class TStrings>
    void FillStrings(TStrings& Strings, const std::vector<TObject*>& ExtraBefore,
                     const std::vector<TObject*>& ExtraBehind) const
    {
        if (!HasDisplayText())
            return;
        Strings.Clear();
        for (TObject* obj : ExtraBefore)
            if (obj)
                Strings.AddObject(DisplayText(obj), obj);
        // A no-item object stored in the pool is left out, so it shows up only where the caller
        // puts it. With N as no-item object, ExtraBefore {N} and a pool of A, N, B, the target
        // gets N, A, B.
        AddPoolItems(Strings, [this](TObject* Obj) { return Obj != FNoItem; });
        for (TObject* obj : ExtraBehind)
            if (obj)
                Strings.AddObject(DisplayText(obj), obj);
    }

    template <class TStrings>
    void FillStrings(TStrings& Strings, const QString& EmptyText, TObject* EmptyItem, bool DoClear) const
    {
        if (!HasDisplayText())
            return;
        if (DoClear)
            Strings.Clear();
        // This row is added even when EmptyItem is null, because its text comes from the caller
        // and not from an object.
        Strings.AddObject(EmptyText, EmptyItem);
        AddPoolItems(Strings, [](TObject*) { return true; });
    }

    template <class TStrings>
    void FillStringsExclude(TStrings& Strings, TObject* Exclude, bool DoClear) const
    {
        if (!HasDisplayText())
            return;
        if (DoClear)
            Strings.Clear();
        // A null Exclude drops nothing, since null slots are skipped anyway.
        AddPoolItems(Strings, [Exclude](TObject* Obj) { return Obj != Exclude; });
    }

    // Target: anything with Clear() and Add() returning an item with SetCaption(QString) and SetData(void*).
    template <class TListItems>
    void FillListItems(TListItems& ListItems, TObject* Exclude) const
    {
        if (!HasDisplayText())
            return;
        ListItems.Clear();
        Guard guard(FLock.get());
        for (TObject* obj : FList)
            if (obj && obj != Exclude) {
                auto* entry = ListItems.Add();
                entry->SetCaption(DisplayText(obj));
                // The entry gets the bare pointer and no ownership, so it must not be used once
                // the object is freed. It was stored as a TObject*, so a reader has to cast the
                // void* back to TObject* first.
                entry->SetData(obj);
            }
    }

private:
    // Enters the pool's lock when it has one; leaves it on every exit path.
    class Guard {
    public:
        explicit Guard(std::recursive_mutex* Lock) : FMutex(Lock)
        {
            if (FMutex)
                FMutex->lock();
        }
        ~Guard()
        {
            if (FMutex)
                FMutex->unlock();
        }
        // A copied guard would unlock the same mutex a second time.
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::recursive_mutex* FMutex;
    };

    template <class TStrings, class Pred>
    void AddPoolItems(TStrings& Strings, Pred Accept) const
    {
        // The lock is held while the text function and the target's AddObject run. Neither may add
        // or remove pool items: the recursive lock lets the same thread through, and the loop's
        // iterators would become invalid.
        Guard guard(FLock.get());
        for (TObject* obj : FList)
            if (obj && Accept(obj))
                Strings.AddObject(DisplayText(obj), obj);
    }

    int32_t CompareItems(TObject* Item, TObject* Obj) const;
    // Frees the items at From .. To-1 (ascending), skipping the sentinel and any object
    // already freed from an earlier slot; failures are swallowed.
    void FreeItems(int32_t From, int32_t To);
    void CheckIndex(int32_t Index) const;
    void SortBy(const std::function<int32_t(TObject*, TObject*)>& Compare);
    int32_t IndexByReference(TObject* Obj) const;

    std::vector<TObject*> FList;
    // Null means the pool works without locking. The mutex sits behind a pointer, so const methods
    // can lock it, and it is recursive, so a text function called during a fill may enter the lock
    // again on the same thread.
    std::unique_ptr<std::recursive_mutex> FLock;
    bool FAutoFree = false;
    bool FSorted = false;
    TListSortCompare FListCompare;
    TSortListCompare FSortCompare;
    TObjPoolGetString FGetString;
    TObjPoolSameItems FSameItems;
    uint32_t FData = 0;
    TObject* FNoItem = nullptr;
};

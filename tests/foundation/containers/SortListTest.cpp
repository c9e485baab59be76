/*
 * Checks a pointer list that can stay sorted, release what it holds and fill other lists, and a
 * thread-shared queue that can take over such lists. Small integers travel as pointer values
 * through P and V, and Values turns a whole list back into integers for comparison. Releases are
 * observed through callbacks that append to a local vector, so their order and number can be
 * compared exactly. The queue's rules for duplicates are fixed in a single thread first; later
 * tests hand pointers between threads.
 */
#include "foundation/containers/SortList.h"

#include "foundation/containers/ContainerTestTypes.h"
#include "platform/vcl/VclTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

// Items of these tests are small integers stored in the pointer itself.
void* P(intptr_t V) { return reinterpret_cast<void*>(V); }

intptr_t V(void* Item) { return reinterpret_cast<intptr_t>(Item); }

// The sign of the difference gives the order. Narrowing it to 32 bits is exact only because the
// values in these tests are small.
int32_t CompareValues(void* A, void* B, uint32_t) { return static_cast<int32_t>(V(A) - V(B)); }

std::vector<intptr_t> Values(const TSortList& List)
{
    std::vector<intptr_t> out;
    for (void* item : List.List())
        out.push_back(V(item));
    return out;
}

// A record with a string, as the lists of paper sizes or phrases hold them.
struct TRec {
    int Key;
    QString Name;
};

} // namespace

TEST(SortList, BinarySearchStopsAtTheFirstHitFindFirstGoesBack)
{
    TSortList list(CompareValues);
    for (intptr_t v : {5, 3, 1, 3, 3})
        list.Add(P(v));
    ASSERT_EQ(Values(list), (std::vector<intptr_t>{1, 3, 3, 3, 5}));
    const void* const third = list.Items(2);

    // A search over indices 0 to 4 meets the middle 3 at index 2 at once, while FindFirst yields
    // the first equal item at 1. A miss yields the insertion place: 4 belongs at index 4, before
    // the 5, and 0 at index 0.
    int32_t index = -1;
    EXPECT_TRUE(list.Find(P(3), index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(list.FindFirst(P(3), index, CompareValues));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(P(4), index));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(list.FindFirst(P(0), index, CompareValues));
    EXPECT_EQ(index, 0);
    // Without a comparer FindFirst fails without touching the index, so the preset 77 survives.
    index = 77;
    EXPECT_FALSE(list.FindFirst(P(3), index, nullptr));
    EXPECT_EQ(index, 77);
    EXPECT_EQ(list.IndexOfKey(P(3)), 2);
    EXPECT_EQ(list.IndexOfKey(P(3), CompareValues), 1);
    // A duplicate goes where the search hits, not behind its equals: the new 3 takes index 2 and
    // the items from there on move up by one.
    EXPECT_EQ(list.Add(P(3)), 2);
    EXPECT_EQ(list.Items(3), third);

    // Insert on a sorted list ignores the index but checks it.
    list.Insert(0, P(4));
    EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 3, 3, 3, 3, 4, 5}));
    EXPECT_EQ(ListErrorOf([&] { list.Insert(8, P(1)); }), "Der Index 8 liegt außerhalb der Grenzen");
}

TEST(SortList, AddNewReturnsTheIndexOfAnItemAlreadyHeld)
{
    TSortList list;
    list.Add(P(10));
    list.Add(P(20));
    EXPECT_EQ(list.AddNew(P(20)), 1);
    EXPECT_EQ(list.AddNew(P(30)), 2);
    // Until here the pointers themselves were compared. The callback widens equality to the same
    // tens: 21 / 10 and 20 / 10 are both 2, so 21 yields the index of the held 20 and is not
    // added.
    list.SetSameItems([](void* A, void* B) { return V(A) / 10 == V(B) / 10; });
    EXPECT_EQ(list.AddNew(P(21)), 1);
    EXPECT_EQ(list.Count(), 3);
}

TEST(SortList, OwnedRecordsAreReleasedByTheirCallbacks)
{
    // Declared outside the inner block because the list's destructor still writes to it.
    std::vector<int> cleared;
    {
        TSortList list(
            nullptr, nullptr,
            [&cleared](void* Item) {
                // The key has to be read before the destructor call, which ends the record's
                // lifetime but does not itself give back the memory from new.
                auto* rec = static_cast<TRec*>(Item);
                cleared.push_back(rec->Key);
                rec->~TRec();
            },
            true);
        list.SetNoItem(P(1));
        list.Add(new TRec{1, QStringLiteral("eins")});
        list.Add(new TRec{2, QStringLiteral("zwei")});
        list.Add(nullptr);
        list.Add(P(1)); // the no-item value is never released
        list.Delete(0);
        EXPECT_EQ(cleared, (std::vector<int>{1}));
        EXPECT_EQ(list.Count(), 3);
        // The list now holds record 2, null and P(1). Only the record may reach the callback,
        // which would dereference the other two.
        list.Clear();
        EXPECT_EQ(cleared, (std::vector<int>{1, 2}));
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Capacity(), 0);
        list.Add(new TRec{3, QString()});
    }
    EXPECT_EQ(cleared, (std::vector<int>{1, 2, 3}));

    // With a FreeItem callback only that callback runs.
    std::vector<void*> released;
    TSortList list(CompareValues, nullptr, [&released](void*& Item) {
        released.push_back(Item);
        Item = nullptr;
    });
    EXPECT_TRUE(list.AutoFree());
    list.Add(P(4));
    list.Add(P(8));
    list.Add(P(8)); // held twice, released once
    list.Delete(0);
    EXPECT_EQ(released, std::vector<void*>{P(4)});
    list.Clear();
    EXPECT_EQ(released, (std::vector<void*>{P(4), P(8)}));
    list.Add(P(9));
    // Remove takes the item out without releasing it, unlike Delete above, so the 9 is not
    // recorded and the count stays at 2.
    list.Remove(0);
    EXPECT_EQ(released.size(), 2u);
}

TEST(SortList, FreeAndClearReleasesWhetherOwningOrNot)
{
    std::vector<void*> released;
    TSortList list(nullptr, nullptr, [&released](void*& Item) { released.push_back(Item); });
    TSortList plain(nullptr, nullptr, TSortListFreeItem(nullptr));
    EXPECT_FALSE(plain.AutoFree());
    list.Add(P(1));
    list.Add(nullptr);
    list.Add(P(1));
    list.Add(P(2));
    // Of 1, null, 1 and 2 only one 1 and the 2 arrive, although this callback leaves Item
    // unchanged and so gives no sign that the first 1 is done.
    list.FreeAndClear();
    EXPECT_EQ(released, (std::vector<void*>{P(1), P(2)}));
    EXPECT_EQ(list.Count(), 0);
}

TEST(SortList, DeleteItemsFromTheEndKeepsUnvisitedIndicesValid)
{
    std::vector<void*> released;
    TSortList list(nullptr, nullptr, [&released](void*& Item) { released.push_back(Item); });
    for (intptr_t v = 1; v <= 8; ++v)
        list.Add(P(v));
    // Running from the last index to the first means that closing a gap shifts only items already
    // tested. The release order 8, 6, 4, 2 makes the direction visible.
    list.DeleteItems([](void* Item) { return V(Item) % 2 == 0; });
    EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 3, 5, 7}));
    EXPECT_EQ(released, (std::vector<void*>{P(8), P(6), P(4), P(2)}));
    // RemoveItems drops 5 and 7 without releasing them, so the count of releases stays at 4.
    list.RemoveItems([](void* Item) { return V(Item) > 4; });
    EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 3}));
    EXPECT_EQ(released.size(), 4u);
}

TEST(SortList, IndexErrorsAndSortedFlag)
{
    TSortList list(CompareValues);
    // Two message texts are in use: Delete and Insert report one, Remove and Items the other.
    EXPECT_EQ(ListErrorOf([&] { list.Delete(0); }), "Der Index 0 liegt außerhalb der Grenzen");
    EXPECT_EQ(ListErrorOf([&] { list.Remove(0); }), "Listenindex außerhalb des gültigen Bereichs (0)");
    EXPECT_EQ(ListErrorOf([&] { list.Items(-1); }), "Listenindex außerhalb des gültigen Bereichs (-1)");
    EXPECT_EQ(ListErrorOf([&] { list.Insert(-1, P(1)); }), "Der Index -1 liegt außerhalb der Grenzen");

    list.Sort();
    EXPECT_TRUE(list.Sorted());
    list.Add(P(2));
    list.Add(P(1));
    list.Reverse();
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(Values(list), (std::vector<intptr_t>{2, 1}));
    // Switching the flag on sorts the present items with the list's own comparer. Sorting with a
    // different one, as below, clears the flag, because a search by the list's comparer needs that
    // comparer's order.
    list.SwitchSorted(true);
    EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 2}));
    list.Sort([](void* A, void* B, uint32_t) { return static_cast<int32_t>(V(B) - V(A)); });
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(Values(list), (std::vector<intptr_t>{2, 1}));

    // Switched on without a comparer: additions append.
    TSortList bare;
    bare.SwitchSorted(true);
    EXPECT_TRUE(bare.Sorted());
    bare.Add(P(3));
    bare.Add(P(1));
    // With no comparer the index given to Insert is obeyed, and IndexOfKey answers -1 even for the
    // 3 that is held.
    bare.Insert(0, P(2));
    EXPECT_EQ(Values(bare), (std::vector<intptr_t>{2, 3, 1}));
    EXPECT_EQ(bare.IndexOfKey(P(3)), -1);
}

TEST(SortList, AssignClonesAndResorts)
{
    TSortList source;
    for (intptr_t v : {3, 1, 2})
        source.Add(P(v));
    TSortList sorted(CompareValues);
    // Cloning turns 3, 1, 2 into 30, 10, 20, and the target's own comparer then orders them. The
    // next Assign replaces this content instead of adding to it.
    sorted.Assign(source, [](void* Item) { return P(V(Item) * 10); });
    EXPECT_EQ(Values(sorted), (std::vector<intptr_t>{10, 20, 30}));
    sorted.Assign(source);
    EXPECT_EQ(Values(sorted), (std::vector<intptr_t>{1, 2, 3}));
    sorted.Assign(sorted);
    EXPECT_EQ(Values(sorted), (std::vector<intptr_t>{1, 2, 3}));
    // The exchange is made in place: 7 takes the slot of 2 ahead of 3, and the flag stays set
    // without a new sort.
    sorted.ChangeItems(P(2), P(7));
    EXPECT_EQ(Values(sorted), (std::vector<intptr_t>{1, 7, 3}));
    EXPECT_TRUE(sorted.Sorted());
}

TEST(SortList, FillStringsGivesABlankForAnEmptyText)
{
    TSortList list(
        nullptr, [](void* Item) { return V(Item) == 2 ? QString() : QString::number(V(Item)); },
        TSortListFreeItem(nullptr));
    list.SetNoItem(P(3));
    for (intptr_t v : {1, 2, 3})
        list.Add(P(v));
    list.Add(nullptr);
    FakeStrings strings;
    // The extra item 9 comes first and null gives no line. With true the no-item value 3 is
    // listed; the next call passes no flag and leaves it out, framing the rest with 8 and 9.
    list.FillStrings(strings, P(9), true);
    EXPECT_EQ(strings.Texts, (QStringList{"9", "1", " ", "3"}));
    list.FillStrings(strings, {P(8)}, {nullptr, P(9)});
    EXPECT_EQ(strings.Texts, (QStringList{"8", "1", " ", "9"}));
    list.FillStringsExclude(strings, P(1), true);
    EXPECT_EQ(strings.Texts, (QStringList{" ", "3"}));
    EXPECT_EQ(static_cast<void*>(strings.Objects[1]), P(3));

    TSortList bare;
    bare.Add(P(1));
    // A list without a text callback leaves the target untouched, so the lines of the previous
    // call remain.
    bare.FillStrings(strings, QStringLiteral("leer"), nullptr, true);
    EXPECT_EQ(strings.Texts, (QStringList{" ", "3"}));
}

// The fill and hand-over operations work on the runtime's own string list and pointer list.
TEST(SortList, FillsRuntimeListsAndQueueTakesThem)
{
    TSortList list(
        CompareValues, [](void* Item) { return QString::number(V(Item)); }, TSortListFreeItem(nullptr));
    for (intptr_t v : {3, 1})
        list.Add(P(v));
    TStringList strings;
    list.FillStrings(strings, nullptr, true);
    EXPECT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Strings(0), "1");
    EXPECT_EQ(static_cast<void*>(strings.Objects(1)), P(3));

    TList pointers;
    pointers.Add(P(9));
    list.FillList(pointers);
    ASSERT_EQ(pointers.Count(), 2);
    EXPECT_EQ(pointers.Items(0), P(1));

    TThreadFiFoList queue;
    queue.Put(P(3));
    // The 3 is already waiting, so of the pointers 1 and 3 only the 1 is appended.
    queue.Add(pointers);
    EXPECT_EQ(queue.Get(), P(3));
    EXPECT_EQ(queue.Get(), P(1));
    EXPECT_EQ(queue.Get(), nullptr);
}

TEST(ThreadFiFoList, QueuesInOrderAndUnitesLists)
{
    TThreadFiFoList queue;
    queue.Add(std::vector<void*>{P(1), P(2)});
    // The 2 is already queued and the second 3 repeats the first, so only one item is new. Put
    // makes no such check: the queue then reads 1, 2, 3, 1.
    queue.Add(std::vector<void*>{P(2), P(3), P(3)});
    EXPECT_EQ(queue.Count(), 3);
    queue.Put(P(1));
    queue.Remove(P(2));
    queue.Remove(P(42));
    EXPECT_EQ(queue.Get(), P(1));
    EXPECT_EQ(queue.Get(), P(3));
    EXPECT_EQ(queue.Get(), P(1));
    EXPECT_EQ(queue.Get(), nullptr);
    queue.Put(P(5));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
}

// The UI thread feeds the queue while the worker drains it: each pointer arrives once and in order.
TEST(ThreadFiFoList, TwoThreadsHandOverEveryPointerOnce)
{
    TThreadFiFoList queue;
    constexpr intptr_t kItems = 20000;
    std::vector<intptr_t> received;
    received.reserve(kItems);
    std::thread worker([&] {
        while (static_cast<intptr_t>(received.size()) < kItems) {
            // Null only means that the queue is empty at this moment, so the worker tries again
            // until its own count is complete. This is also why the values start at 1.
            if (void* item = queue.Get())
                received.push_back(V(item));
            else
                std::this_thread::yield();
        }
    });
    for (intptr_t v = 1; v <= kItems; v += 2)
        queue.Add(std::vector<void*>{P(v), P(v + 1)});
    worker.join();
    ASSERT_EQ(static_cast<intptr_t>(received.size()), kItems);
    for (intptr_t i = 0; i < kItems; ++i)
        ASSERT_EQ(received[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(ThreadFiFoList, TwoConsumersNeverReceiveTheSamePointer)
{
    TThreadFiFoList queue;
    constexpr intptr_t kItems = 20000;
    // Filling the queue before the consumers start lets them take the first null as the end of the
    // work.
    for (intptr_t v = 1; v <= kItems; ++v)
        queue.Put(P(v));
    std::vector<intptr_t> got[2];
    auto consume = [&queue](std::vector<intptr_t>* Out) {
        while (void* item = queue.Get())
            Out->push_back(V(item));
    };
    std::thread a(consume, &got[0]);
    std::thread b(consume, &got[1]);
    a.join();
    b.join();
    std::set<intptr_t> all(got[0].begin(), got[0].end());
    all.insert(got[1].begin(), got[1].end());
    // Both sizes are needed: a pointer received twice counts only once in the set, and a lost one
    // is missing from both.
    EXPECT_EQ(got[0].size() + got[1].size(), static_cast<size_t>(kItems));
    EXPECT_EQ(all.size(), static_cast<size_t>(kItems));
}

TEST(SortList, FailingFreeItemIsRaisedOnceTheListIsConsistent)
{
    // Record 2 refuses to be released: the failure reaches the caller, every other record is still
    // released and the list holds no slot of a record that is gone.
    std::vector<intptr_t> released;
    const auto freeItem = [&released](void*& Item) {
        released.push_back(V(Item));
        if (V(Item) == 2)
            throw EListError(QStringLiteral("Freigabe fehlgeschlagen"));
    };
    TSortList list(nullptr, nullptr, freeItem);
    for (intptr_t value : {1, 2, 3})
        list.Add(P(value));
    EXPECT_THROW(list.Delete(1), EListError);
    EXPECT_EQ(Values(list), (std::vector<intptr_t>{1, 3}));

    list.Add(P(2));
    // Clear meets 1, 3 and then the refusing 2. Together with the earlier Delete the record reads
    // 2, 1, 3, 2.
    EXPECT_THROW(list.Clear(), EListError);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(released, (std::vector<intptr_t>{2, 1, 3, 2}));

    released.clear();
    list.Add(P(2));
    list.Add(P(4));
    EXPECT_THROW(list.FreeAndClear(), EListError);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(released, (std::vector<intptr_t>{2, 4}));

    // A destructor cannot raise: the failure goes to the program's error report instead.
    QStringList reported;
    SetControlExceptionHandler([&reported](const QString& Message) { reported << Message; });
    {
        TSortList owner(nullptr, nullptr, freeItem);
        owner.Add(P(2));
    }
    // The handler refers to the local variable reported, so it must be gone before the test
    // returns.
    SetControlExceptionHandler(nullptr);
    EXPECT_EQ(reported, QStringList{QStringLiteral("Freigabe fehlgeschlagen")});
}

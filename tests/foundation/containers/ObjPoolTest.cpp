/*
 * Checks an object list that can own its items, keep them ordered by a comparer, and fill string
 * lists through a display text function. Test objects carry an int key and can log it when
 * destroyed, so key lists show the order and the log shows who freed what and when. Objects on the
 * stack must never be freed by a pool: they sit in non-owning pools, serve as the sentinel, or are
 * taken out before an owning pool ends. List errors are compared by message, followed by a check
 * that the contents stayed as they were.
 */
#include "foundation/containers/ObjPool.h"

#include "foundation/containers/ContainerTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>

namespace {

// Only the sign matters to the order. The keys used here are small, so the difference cannot
// overflow.
int32_t CompareKeys(TObject* A, TObject* B) { return KeyOf(A) - KeyOf(B); }

// Reads the key without a null check, so the pool has to skip empty slots before it asks for a
// text.
QString NameOf(TObject* Obj) { return QStringLiteral("K%1").arg(KeyOf(Obj)); }

// Lists the keys in slot order and shows an empty slot as -1, so grown pools can be compared too.
std::vector<int> Keys(const TObjPool& Pool)
{
    std::vector<int> keys;
    for (TObject* obj : Pool.List())
        keys.push_back(obj ? KeyOf(obj) : -1);
    return keys;
}

// A sorted owning pool holding the given keys.
std::unique_ptr<TObjPool> SortedPool(std::initializer_list<int> KeyList, std::vector<int>* Freed = nullptr)
{
    // A pool built with a comparer starts out sorted, so each Add places its object by key: 5, 3,
    // 1, 3 ends as 1, 3, 3, 5.
    auto pool = std::make_unique<TObjPool>(CompareKeys, NameOf, true);
    for (int k : KeyList)
        pool->Add(new TKeyObj(k, Freed));
    return pool;
}

} // namespace

TEST(ObjPool, EmptyPoolLookupsGiveTheSentinel)
{
    // Declared before the pool so that it outlives it; look-ups without a result return this
    // object.
    TKeyObj none(-1);
    TObjPool pool(CompareKeys, NameOf, true);
    pool.SetNoItem(&none);
    TKeyObj probe(3);
    EXPECT_EQ(pool.First(), &none);
    EXPECT_EQ(pool.Last(), &none);
    EXPECT_EQ(pool.FindItem(&probe), &none);
    EXPECT_EQ(pool.SearchObject(&probe, CompareKeys), &none);
    // The start value 99 proves that Find writes the index on a miss as well: 0, the place where
    // the key would go.
    int32_t index = 99;
    EXPECT_FALSE(pool.Find(&probe, index));
    EXPECT_EQ(index, 0);
    // With fewer than two items Exchange returns before it checks the indices, so 5 raises nothing
    // and the sorted flag stays set.
    pool.Reverse();
    pool.Exchange(0, 5);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(pool.Sorted());
}

TEST(ObjPool, SortedPoolSearchesLowerBoundAndInsertsBeforeEqualKeys)
{
    auto pool = SortedPool({5, 3, 1, 3});
    ASSERT_EQ(Keys(*pool), (std::vector<int>{1, 3, 3, 5}));
    TKeyObj three(3), four(4);
    // Find gives the first slot whose key is not smaller. In 1, 3, 3, 5 key 3 gives 1, and the
    // absent key 4 gives 3, just before the 5. IndexOfKey turns such a miss into -1.
    int32_t index = -1;
    EXPECT_TRUE(pool->Find(&three, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(pool->Find(&four, index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(pool->IndexOfKey(&three), 1);
    EXPECT_EQ(pool->IndexOfKey(&four), -1);

    // A new object goes in front of its equals, so a look-up by key now returns the newest one.
    auto* extra = new TKeyObj(3);
    EXPECT_EQ(pool->Add(extra), 1);
    EXPECT_EQ(pool->GetItems(1), extra);
    EXPECT_EQ(Keys(*pool), (std::vector<int>{1, 3, 3, 3, 5}));
    EXPECT_EQ(pool->FindItem(&three), extra);

    // Insert on a sorted pool ignores the index but still checks it.
    pool->Insert(0, new TKeyObj(4));
    EXPECT_EQ(Keys(*pool), (std::vector<int>{1, 3, 3, 3, 4, 5}));
    EXPECT_TRUE(pool->Sorted());
}

TEST(ObjPool, AddNewRefusesKnownKeysOnlyWithAComparer)
{
    auto pool = SortedPool({1, 3});
    TKeyObj three(3);
    // The refused object is not taken over, which matters because it lives on the stack and this
    // pool owns its items.
    EXPECT_EQ(pool->AddNew(&three), -1);
    EXPECT_EQ(pool->Count(), 2);
    auto* two = new TKeyObj(2);
    EXPECT_EQ(pool->AddNew(two), 1);

    // Without a comparer no key counts as known, so even the same object is appended twice.
    TObjPool plain;
    TKeyObj a(1);
    EXPECT_EQ(plain.AddNew(&a), 0);
    EXPECT_EQ(plain.AddNew(&a), 1);
}

TEST(ObjPool, IndexErrorsCarryTheirMessages)
{
    TKeyObj a(1), b(2), c(3), d(4);
    TObjPool pool;
    for (TKeyObj* o : {&a, &b, &c, &d})
        pool.Add(o);
    struct Case {
        const char* Name;
        std::function<void()> Action;
        QString Message;
    };
    // Insert accepts an index equal to the count, so 5 is its first bad value with four items,
    // while Delete already fails at 4.
    const std::vector<Case> cases = {
        {"Insert above Count", [&] { pool.Insert(5, &a); }, "Der Index 5 liegt außerhalb der Grenzen"},
        {"Insert below 0", [&] { pool.Insert(-1, &a); }, "Der Index -1 liegt außerhalb der Grenzen"},
        {"Delete at Count", [&] { pool.Delete(4); }, "Der Index 4 liegt außerhalb der Grenzen"},
        {"GetItems", [&] { pool.GetItems(4); }, "Listenindex außerhalb des gültigen Bereichs (4)"},
        {"SetItems", [&] { pool.SetItems(-1, &a); }, "Listenindex außerhalb des gültigen Bereichs (-1)"},
        {"Remove", [&] { pool.Remove(7); }, "Listenindex außerhalb des gültigen Bereichs (7)"},
        {"Move", [&] { pool.Move(0, 4); }, "Listenindex außerhalb des gültigen Bereichs (4)"},
        {"Exchange", [&] { pool.Exchange(1, 9); }, "Listenindex außerhalb des gültigen Bereichs (9)"},
        {"negative Count", [&] { pool.Resize(-1); }, "Zu viele Einträge in der Liste (-1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListErrorOf(c.Action), c.Message) << c.Name;
        // The cases share one pool, so each must leave it whole. Move(0, 4), for example, has to
        // check its target before it takes out item 1.
        EXPECT_EQ(Keys(pool), (std::vector<int>{1, 2, 3, 4})) << c.Name;
    }
    pool.Insert(4, &a); // Insert at Count appends
    EXPECT_EQ(Keys(pool), (std::vector<int>{1, 2, 3, 4, 1}));
    pool.Insert(0, &d);
    EXPECT_EQ(Keys(pool), (std::vector<int>{4, 1, 2, 3, 4, 1}));
}

TEST(ObjPool, OwningPoolFreesOnDeleteClearAndShrink)
{
    // The log and the sentinel live outside the inner block because the pool's destructor still
    // uses them.
    std::vector<int> freed;
    TKeyObj sentinel(0);
    {
        TObjPool pool(true);
        pool.SetNoItem(&sentinel);
        for (int k = 1; k <= 5; ++k)
            pool.Add(new TKeyObj(k, &freed));
        pool.Add(&sentinel);

        pool.Delete(0);
        EXPECT_EQ(freed, (std::vector<int>{1}));
        // Remove hands the object back without freeing it, so the caller has to delete it.
        std::unique_ptr<TObject> alive(pool.Remove(0));
        EXPECT_EQ(KeyOf(alive.get()), 2);
        EXPECT_EQ(freed, (std::vector<int>{1}));

        pool.Resize(2); // 3, 4 stay; 5 and the sentinel are cut, the sentinel survives
        EXPECT_EQ(freed, (std::vector<int>{1, 5}));
        // Growing fills the new slots with null, and the following Clear has to pass over them.
        pool.Resize(5);
        EXPECT_EQ(Keys(pool), (std::vector<int>{3, 4, -1, -1, -1}));
        pool.Clear();
        EXPECT_EQ(freed, (std::vector<int>{1, 5, 3, 4}));
        EXPECT_EQ(pool.Count(), 0);
        EXPECT_EQ(pool.Capacity(), 0);

        pool.Add(new TKeyObj(6, &freed));
        pool.Add(&sentinel);
    } // the destructor frees 6 but not the sentinel
    // The unique_ptr was declared after the pool and is destroyed first, so 2 is logged before 6.
    EXPECT_EQ(freed, (std::vector<int>{1, 5, 3, 4, 2, 6}));
}

TEST(ObjPool, NonOwningPoolFreesOnlyInFreeAndClear)
{
    std::vector<int> freed;
    TKeyObj sentinel(0);
    TObjPool pool(false);
    pool.SetNoItem(&sentinel);
    auto* one = new TKeyObj(1, &freed);
    pool.Add(one);
    // Delete and Clear only drop the pointer here, so the same object can be added again.
    pool.Delete(0);
    pool.Add(one);
    pool.Clear();
    EXPECT_TRUE(freed.empty());
    pool.Add(one);
    pool.Add(&sentinel);
    pool.Add(new TKeyObj(2, &freed));
    pool.Add(nullptr);
    // FreeAndClear deletes the objects even though the pool does not own them, but skips the
    // sentinel and the null slot. The pointer one is dangling afterwards.
    pool.FreeAndClear();
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    EXPECT_EQ(pool.Count(), 0);
}

// An owning pool that holds one object twice, or holds its own sentinel, must not free it twice
// or free the sentinel that look-ups keep returning.
TEST(ObjPool, ReleaseNeverFreesTwiceNorTheSentinel)
{
    std::vector<int> freed;
    // Allocated with a log, so a wrong release of the sentinel would show up as key 0.
    auto* sentinel = new TKeyObj(0, &freed);
    {
        TObjPool pool(true);
        pool.SetNoItem(sentinel);
        auto* twice = new TKeyObj(7, &freed);
        pool.Add(twice);
        pool.Add(sentinel);
        pool.Add(twice);
        pool.Resize(2); // the cut slot holds an object that stays at index 0
        EXPECT_TRUE(freed.empty());
        pool.Delete(1); // the sentinel's slot
        EXPECT_TRUE(freed.empty());
        EXPECT_EQ(pool.First(), twice);
        // Both slots now hold the same object, and Clear must log its key once.
        pool.Add(twice);
        pool.Clear();
        EXPECT_EQ(freed, (std::vector<int>{7}));
    }
    delete sentinel;
}

TEST(ObjPool, SortedFlagFollowsTheOperations)
{
    auto pool = SortedPool({1, 2, 3});
    TKeyObj stranger(9);

    // Exchange clears the flag even when both indices are equal and nothing moves.
    pool->Exchange(0, 0);
    EXPECT_FALSE(pool->Sorted());
    pool->SwitchSorted(true);
    EXPECT_TRUE(pool->Sorted());

    pool->MoveUp(&stranger); // absent: nothing moves, Sorted is cleared anyway
    EXPECT_FALSE(pool->Sorted());
    EXPECT_EQ(Keys(*pool), (std::vector<int>{1, 2, 3}));
    // Unlike MoveUp, these two raise an error for an absent object and report its index as -1.
    EXPECT_EQ(ListErrorOf([&] { pool->MoveDown(&stranger); }), "Listenindex außerhalb des gültigen Bereichs (-1)");
    EXPECT_EQ(ListErrorOf([&] { pool->MoveLast(&stranger); }), "Listenindex außerhalb des gültigen Bereichs (-1)");

    // The order goes from 1, 2, 3 to 2, 3, 1. MoveFirst brings the 1 back to the front, and
    // MoveDown swaps it with the 2, giving 2, 1, 3.
    pool->MoveLast(pool->GetItems(0));
    EXPECT_EQ(Keys(*pool), (std::vector<int>{2, 3, 1}));
    pool->MoveFirst(pool->GetItems(2));
    pool->MoveDown(pool->GetItems(0));
    EXPECT_EQ(Keys(*pool), (std::vector<int>{2, 1, 3}));
    pool->Sort();
    EXPECT_TRUE(pool->Sorted());
    EXPECT_EQ(Keys(*pool), (std::vector<int>{1, 2, 3}));

    // Sorting with a foreign comparer leaves the flag off, because the order no longer matches the
    // pool's own comparer.
    pool->Sort([](TObject* A, TObject* B) { return KeyOf(B) - KeyOf(A); });
    EXPECT_EQ(Keys(*pool), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(pool->Sorted());

    // SetItems keeps the flag even when it breaks the order.
    pool->Sort();
    auto* big = new TKeyObj(50);
    // SetItems does not free the object it replaces, even in an owning pool, so the test deletes
    // it.
    TObject* old = pool->GetItems(0);
    pool->SetItems(0, big);
    delete old;
    EXPECT_TRUE(pool->Sorted());

    // A pool without a comparer cannot be switched to sorted.
    TObjPool plain;
    plain.SwitchSorted(true);
    EXPECT_FALSE(plain.Sorted());

    TKeyObj only(1);
    auto single = SortedPool({});
    single->Add(&only);
    single->Exchange(0, 5);
    EXPECT_TRUE(single->Sorted());
    // Takes the stack object out before the owning pool is destroyed and would delete it.
    single->Remove(0);
}

TEST(ObjPool, DataComparerReceivesTheDataValue)
{
    // Data selects the direction: 0 ascending, 1 descending.
    TObjPool pool(
        [](TObject* A, TObject* B, uint32_t Data) { return Data ? KeyOf(B) - KeyOf(A) : KeyOf(A) - KeyOf(B); }, nullptr,
        true);
    // Must be set before the first Add, since each insertion already compares with this value.
    pool.SetData(1);
    for (int k : {2, 9, 4})
        pool.Add(new TKeyObj(k));
    EXPECT_EQ(Keys(pool), (std::vector<int>{9, 4, 2}));
    // The items still stand in descending order for the old value, so Sort has to run again.
    pool.SetData(0);
    pool.Sort();
    EXPECT_EQ(Keys(pool), (std::vector<int>{2, 4, 9}));
}

TEST(ObjPool, SortOrdersAnyInputAndSurvivesABrokenComparer)
{
    // The fixed seed repeats the same keys on each run, and the ten possible values force many
    // duplicates in the larger pools.
    std::mt19937 rng(7);
    for (int n : {2, 3, 17, 200, 1000}) {
        TObjPool pool(true);
        for (int i = 0; i < n; ++i)
            pool.Add(new TKeyObj(static_cast<int>(rng() % 10)));
        pool.Sort(CompareKeys);
        const std::vector<int> keys = Keys(pool);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << n;
        EXPECT_EQ(static_cast<int>(keys.size()), n);
    }
    TObjPool pool(true);
    for (int i = 0; i < 300; ++i)
        pool.Add(new TKeyObj(i));
    // These comparers contradict themselves, so no order can be expected. The sort must still end
    // with each object present once, which is why the keys are sorted before they are compared
    // with 0 to 299.
    pool.Sort([](TObject*, TObject*) { return -1; });
    pool.Sort([](TObject*, TObject*) { return 1; });
    std::vector<int> keys = Keys(pool);
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(keys[static_cast<size_t>(i)], i);
}

TEST(ObjPool, IndexOfUsesSameItemsAndSearchesFromEitherEnd)
{
    TKeyObj a(1), b(2), a2(1);
    TObjPool pool;
    pool.Add(&a);
    pool.Add(&b);
    pool.Add(&a);
    EXPECT_EQ(pool.IndexOfItem(&a, TObjPool::FromBeginning), 0);
    EXPECT_EQ(pool.IndexOfItem(&a, TObjPool::FromEnd), 2);
    // Without a SameItems function the pool compares pointers, so another object with an equal key
    // is not found.
    EXPECT_EQ(pool.IndexOf(&a2), -1);
    pool.SetSameItems([](TObject* X, TObject* Y) { return KeyOf(X) == KeyOf(Y); });
    EXPECT_EQ(pool.IndexOf(&a2), 0);
    EXPECT_EQ(pool.IndexOfItem(&a2, TObjPool::FromEnd), 2);
    pool.Reverse();
    EXPECT_EQ(Keys(pool), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(pool.GetItems(0), &a);
}

TEST(ObjPool, AssignCombinesReferencesAndFreesNothing)
{
    std::vector<int> freed;
    TKeyObj a(1, &freed), b(2, &freed), c(3, &freed), d(4, &freed);
    TObjPool source;
    for (TKeyObj* o : {&b, &c, &d})
        source.Add(o);
    struct Case {
        TObjPool::TListAssignOp Op;
        std::vector<int> Expected;
    };
    // The pool holds 1, 2, 3 and the source 2, 3, 4. laSrcUnique keeps what only the pool has, the
    // 1, and laDestUnique what only the source has, the 4.
    const Case cases[] = {
        {TObjPool::laCopy, {2, 3, 4}}, {TObjPool::laAnd, {2, 3}},    {TObjPool::laOr, {1, 2, 3, 4}},
        {TObjPool::laXor, {1, 4}},     {TObjPool::laSrcUnique, {1}}, {TObjPool::laDestUnique, {4}},
    };
    for (const Case& k : cases) {
        // The pool owns its items on purpose, so a wrong release would reach the log. RemoveAll
        // then empties it without freeing, because the objects live on the stack.
        TObjPool pool(true);
        for (TKeyObj* o : {&a, &b, &c})
            pool.Add(o);
        pool.Assign(source, k.Op);
        EXPECT_EQ(Keys(pool), k.Expected) << k.Op;
        pool.RemoveAll();
    }
    EXPECT_TRUE(freed.empty());

    // With ListB the pool copies the source first and combines it with ListB.
    TObjPool pool;
    const std::vector<TObject*> listB = {&c, &a};
    // The pool first becomes 2, 3, 4 and then keeps what listB also holds, the 3.
    pool.Assign(source, TObjPool::laAnd, &listB);
    EXPECT_EQ(Keys(pool), (std::vector<int>{3}));

    // A sorted pool is re-sorted after the copy; assigning itself changes nothing.
    TObjPool sorted(CompareKeys, NameOf, false);
    sorted.Assign(source);
    // Key 1 can only land in front if the pool still counts as sorted after Assign.
    sorted.Add(&a);
    sorted.Assign(sorted);
    EXPECT_EQ(Keys(sorted), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ObjPool, FillOperationsNeedADisplayText)
{
    TKeyObj a(1), b(2), empty(0), before(10), behind(20);
    TObjPool bare;
    bare.Add(&a);
    FakeStrings strings;
    strings.AddObject("keep", nullptr);
    // Without a display text function the call returns before it clears the target, although the
    // last argument asks for that.
    bare.FillStrings(strings, &empty, true);
    bare.FillStrings(strings, {&before}, {&behind});
    EXPECT_EQ(strings.Texts, QStringList{"keep"});
    EXPECT_EQ(strings.Clears, 0);

    TObjPool pool(NameOf, false);
    pool.SetNoItem(&b);
    for (TObject* o : {static_cast<TObject*>(&a), static_cast<TObject*>(nullptr), static_cast<TObject*>(&b)})
        pool.Add(o);

    // The object passed in comes first, and false appends to the existing texts. The null slot is
    // skipped, but the sentinel b is listed.
    pool.FillStrings(strings, &empty, false);
    EXPECT_EQ(strings.Texts, (QStringList{"keep", "K0", "K1", "K2"}));
    // This form clears the target itself and skips null entries in both lists.
    pool.FillStrings(strings, {&before, nullptr}, {nullptr, &behind});
    EXPECT_EQ(strings.Texts, (QStringList{"K10", "K1", "K20"})); // the sentinel is left out here
    EXPECT_EQ(strings.Objects.front(), &before);
    pool.FillStrings(strings, QStringLiteral("(keine)"), nullptr, true);
    EXPECT_EQ(strings.Texts, (QStringList{"(keine)", "K1", "K2"}));
    pool.FillStringsExclude(strings, &a, true);
    EXPECT_EQ(strings.Texts, QStringList{"K2"});
    // Each text is added together with its object, so both lists share their indices.
    EXPECT_EQ(strings.Objects, std::vector<TObject*>{&b});

    FakeListItems items;
    pool.FillListItems(items, &b);
    ASSERT_EQ(items.Items.size(), 1u);
    EXPECT_EQ(items.Items[0].Caption, "K1");
    EXPECT_EQ(items.Items[0].Data, &a);
}

// The lock is re-entrant (Add calls Find under it) and serialises writers on two threads.
TEST(ObjPool, ThreadSavePoolSerialisesTwoWriters)
{
    TObjPool pool(CompareKeys, NameOf, true, true);
    constexpr int kPerThread = 2000;
    // The writers use separate key ranges, 0 to 1999 and 2000 to 3999. However the threads
    // interleave, the sorted result must have key i at index i, so a lost or misplaced insertion
    // is noticed.
    auto writer = [&pool](int Base) {
        for (int i = 0; i < kPerThread; ++i)
            pool.Add(new TKeyObj(Base + i));
    };
    std::thread t1(writer, 0);
    std::thread t2(writer, kPerThread);
    // Both writers must have ended before Keys walks the list, since it does so without taking the
    // lock.
    t1.join();
    t2.join();
    const std::vector<int> keys = Keys(pool);
    ASSERT_EQ(keys.size(), 2u * kPerThread);
    for (int i = 0; i < 2 * kPerThread; ++i)
        ASSERT_EQ(keys[static_cast<size_t>(i)], i);
    // The same thread locks twice and then searches, which would block with a lock that is not
    // re-entrant. Each LockList needs its own UnlockList.
    pool.LockList();
    pool.LockList();
    TKeyObj probe(5);
    EXPECT_EQ(pool.IndexOfKey(&probe), 5);
    pool.UnlockList();
    pool.UnlockList();
}

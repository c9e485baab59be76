#include "text/formatted/FormTextPartMemory.h"
#include "text/formatted/MyFormText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

struct TChunk {
    unsigned char* Memory;
    size_t Size;
    unsigned char Mark;
};

bool Holds(const TChunk& C)
{
    for (size_t i = 0; i < C.Size; ++i)
        if (C.Memory[i] != C.Mark)
            return false;
    return true;
}

// Makes and frees chunks of every size in a shuffled order, more than one block holds, and checks
// that no chunk is given twice: every live chunk keeps the bytes written into it.
void Churn(unsigned Seed, int Rounds)
{
    std::mt19937 random(Seed);
    std::vector<TChunk> live;
    const auto make = [&] {
        const size_t size = 1 + random() % (FormTextPartMemory::LargestPart + 40);
        auto* memory = static_cast<unsigned char*>(FormTextPartMemory::Allocate(size));
        const auto mark = static_cast<unsigned char>(random());
        std::memset(memory, mark, size);
        live.push_back({memory, size, mark});
    };
    for (int round = 0; round < Rounds; ++round) {
        for (int i = 0; i < 40000; ++i)
            make();
        std::shuffle(live.begin(), live.end(), random);
        // The older half goes, all of it in the last round, so that whole blocks come free.
        const size_t keep = round + 1 == Rounds ? 0 : live.size() / 2;
        for (size_t i = keep; i < live.size(); ++i) {
            ASSERT_TRUE(Holds(live[i])) << "size " << live[i].Size;
            FormTextPartMemory::Free(live[i].Memory, live[i].Size);
        }
        live.resize(keep);
    }
}

} // namespace

TEST(FormTextPartMemory, ChunksOfEverySizeStayApartInAnyThread)
{
    Churn(1, 4);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([t] { Churn(10 + t, 3); });
    for (auto& t : threads)
        t.join();
}

// Parts of every kind come from there and go back with the size they were made with.
TEST(FormTextPartMemory, PartsOfEveryKindAreMadeAndFreed)
{
    TMyFormText t(QStringLiteral("Arial"), 10, false, false);
    t.OnFuncTextOK = [](TObject*, const QString&, bool& Ok) { Ok = true; };
    for (int i = 0; i < 3; ++i) {
        t.SetText(QStringLiteral("Text »Name« {DATUM} ").repeated(20000), btjustLeft);
        ASSERT_EQ(t.ParaCount(), 1);
        EXPECT_EQ(t.GetPara(0)->PartsCount(), 80001);
        TMyFormText copy;
        copy.Assign(&t);
        EXPECT_EQ(copy.AsString(), t.AsString());
    }
}

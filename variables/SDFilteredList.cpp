// The filtered record list as nothing, marks or positions.
#include "variables/SDFilteredList.h"

#include <algorithm>
#include <bit>
#include <utility>

void TSDFilteredList::Clear() { SetAll(0); }

// Also serves as the common reset for the other kinds; a negative Count gives an empty list.
void TSDFilteredList::SetAll(int32_t Count)
{
    FKind = kAll;
    FCount = std::max(0, Count);
    FWords = {};
    FBlockRanks = {};
    FList = {};
    FRange = 0;
}

void TSDFilteredList::BeginMarks(int32_t Range)
{
    SetAll(0);
    FKind = kMarks;
    FRange = std::max(0, Range);
    // Rounded up to whole words: a range of 130 needs 3. The count stays 0 and the block ranks
    // stay empty until FinishMarks, so lookups have to wait for it.
    FWords.assign((size_t(std::max(0, Range)) + 63) / 64, 0);
}

void TSDFilteredList::FinishMarks()
{
    FBlockRanks.clear();
    FBlockRanks.reserve((FWords.size() + kBlockWords - 1) / kBlockWords);
    int32_t count = 0;
    for (size_t w = 0; w < FWords.size(); ++w) {
        // Stores the running total before the block's own marks are added, so the first entry is
        // 0.
        if (w % kBlockWords == 0)
            FBlockRanks.push_back(count);
        count += std::popcount(FWords[w]);
    }
    FCount = count;
    // Every record marked: the list is the table itself.
    if (count == FRange)
        SetAll(count);
}

void TSDFilteredList::SetList(std::vector<int32_t> Records)
{
    SetAll(0);
    FKind = kList;
    FList = std::move(Records);
    FCount = int32_t(FList.size());
}

int32_t TSDFilteredList::At(int32_t Index) const
{
    if (Index < 0 || Index >= FCount)
        return -1;
    switch (FKind) {
    case kAll: return Index;
    case kList: return FList[size_t(Index)];
    case kMarks: break;
    }
    // The last block that starts at or before the wanted mark, then word by word and bit by bit.
    const auto block = std::upper_bound(FBlockRanks.begin(), FBlockRanks.end(), Index) - 1;
    int32_t left = Index - *block;
    for (size_t w = size_t(block - FBlockRanks.begin()) * kBlockWords; w < FWords.size(); ++w) {
        uint64_t word = FWords[w];
        const int32_t marks = std::popcount(word);
        if (left >= marks) {
            left -= marks;
            continue;
        }
        // Each round clears the lowest set bit. For bits 1, 2 and 4 with left = 1, bit 1 goes and
        // the answer is bit 2.
        for (; left > 0; --left)
            word &= word - 1;
        return int32_t(w * 64) + std::countr_zero(word);
    }
    return -1;
}

int32_t TSDFilteredList::IndexOf(int32_t Record) const
{
    if (Record < 0)
        return -1;
    switch (FKind) {
    case kAll: return Record < FCount ? Record : -1;
    case kList: {
        // A linear search; if a record occurs twice, its first place is returned.
        const auto it = std::find(FList.begin(), FList.end(), Record);
        return it == FList.end() ? -1 : int32_t(it - FList.begin());
    }
    case kMarks: break;
    }
    const size_t w = size_t(Record) >> 6;
    if (w >= FWords.size() || !(FWords[w] >> (Record & 63) & 1))
        return -1;
    // The block's rank plus at most seven whole words, then the marks below the record's own bit.
    // Record 70 sits in word 1 at bit 6, so the mask there is 63.
    int32_t index = FBlockRanks[w / kBlockWords];
    for (size_t k = w / kBlockWords * kBlockWords; k < w; ++k)
        index += std::popcount(FWords[k]);
    return index + std::popcount(FWords[w] & ((uint64_t(1) << (Record & 63)) - 1));
}

std::vector<int32_t> TSDFilteredList::Records() const
{
    if (FKind == kList)
        return FList;
    std::vector<int32_t> out;
    out.reserve(size_t(FCount));
    if (FKind == kAll) {
        for (int32_t i = 0; i < FCount; ++i)
            out.push_back(i);
        return out;
    }
    for (size_t w = 0; w < FWords.size(); ++w)
        for (uint64_t word = FWords[w]; word; word &= word - 1)
            out.push_back(int32_t(w * 64) + std::countr_zero(word));
    return out;
}

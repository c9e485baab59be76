// The filtered record list of a mail-merge data source: the table positions of the records to use, in their order.
// It costs nothing while every record is used in the table's order, a bit per record while a filter or the
// selection leaves records out, and a position per record only while a sort orders them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TSDFilteredList {
public:
    // No records.
    void Clear();
    // The records 0 to Count − 1.
    void SetAll(int32_t Count);
    // The records marked between BeginMarks and FinishMarks, in the table's order; Range is the table size.
    void BeginMarks(int32_t Range);
    // A record outside the range is left out.
    void Mark(int32_t Record)
    {
        if (Record >= 0 && Record < FRange)
            FWords[size_t(Record) >> 6] |= uint64_t(1) << (Record & 63);
    }
    void FinishMarks();
    // The records in the given order.
    void SetList(std::vector<int32_t> Records);

    int32_t Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    // The record at Index of the list; -1 outside it.
    int32_t At(int32_t Index) const;
    // The place of Record in the list; -1 when the list leaves it out.
    int32_t IndexOf(int32_t Record) const;
    // The records of the list in their order.
    std::vector<int32_t> Records() const;

private:
    enum TKind : uint8_t { kAll, kMarks, kList };
    // Words of marks per counted block.
    static constexpr size_t kBlockWords = 8;

    TKind FKind = kAll;
    int32_t FCount = 0;
    int32_t FRange = 0;
    std::vector<uint64_t> FWords;
    // The marks before each block of kBlockWords words.
    std::vector<int32_t> FBlockRanks;
    std::vector<int32_t> FList;
};

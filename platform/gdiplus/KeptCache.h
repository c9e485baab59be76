// Results kept under a byte limit, the least recently used dropped first: glyph and outline masks, and
// metafiles drawn into pixels. BytesOf(Key, Value) tells what an entry costs. The caller holds Lock
// around every use.
#pragma once

#include <QMutex>

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

template <class TKey, class TValue, class THash, size_t (*BytesOf)(const TKey&, const TValue&)>
class TKeptCache {
public:
    explicit TKeptCache(size_t Limit) : FLimit(Limit) {}

    std::shared_ptr<const TValue> Find(const TKey& Key)
    {
        const auto it = FValues.find(Key);
        if (it == FValues.end())
            return nullptr;
        FOrder.splice(FOrder.begin(), FOrder, it->second.Used);
        return it->second.Value;
    }
    // A value larger than MaxShare of the limit is not kept.
    void Add(const TKey& Key, std::shared_ptr<const TValue> Value, size_t MaxShare = 1)
    {
        const size_t bytes = BytesOf(Key, *Value);
        if (bytes > FLimit / MaxShare || FValues.count(Key))
            return;
        FOrder.push_front(Key);
        FValues.emplace(Key, TEntry{std::move(Value), FOrder.begin(), bytes});
        FBytes += bytes;
        Trim();
    }
    void SetLimit(size_t Bytes)
    {
        FLimit = Bytes;
        Trim();
    }
    void Clear()
    {
        FValues.clear();
        FOrder.clear();
        FBytes = 0;
    }
    size_t Bytes() const { return FBytes; }
    size_t Limit() const { return FLimit; }

    QMutex Lock;

private:
    void Trim()
    {
        while (FBytes > FLimit && !FOrder.empty()) {
            const auto it = FValues.find(FOrder.back());
            FBytes -= it->second.Bytes;
            FValues.erase(it);
            FOrder.pop_back();
        }
    }
    struct TEntry {
        std::shared_ptr<const TValue> Value;
        typename std::list<TKey>::iterator Used;
        size_t Bytes = 0;
    };
    std::unordered_map<TKey, TEntry, THash> FValues;
    std::list<TKey> FOrder; // most recently used first
    size_t FBytes = 0;
    size_t FLimit;
};

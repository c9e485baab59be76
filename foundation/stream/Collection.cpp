/*
 * Owns items made by a factory and reports changes through one event. Add, Delete and a Clear that
 * removes something end in Changed, which calls OnChange at once or, during an update, only sets a
 * flag. The EndUpdate that brings the count to zero then reports once.
 */
#include "foundation/stream/Collection.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

int TCollectionItem::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

TCollection::TCollection(TItemFactory ItemFactory) : FItemFactory(std::move(ItemFactory)) {}

TCollection::~TCollection() = default;

TCollectionItem* TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Index)}));
    return FItems[static_cast<size_t>(Index)].get();
}

int TCollection::IndexOf(const TCollectionItem* Item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return static_cast<int>(i);
    return -1;
}

TCollectionItem* TCollection::Add()
{
    std::unique_ptr<TCollectionItem> item = FItemFactory();
    item->FCollection = this;
    FItems.push_back(std::move(item));
    Changed();
    return FItems.back().get();
}

void TCollection::Delete(int Index)
{
    Items(Index); // range check
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

void TCollection::EndUpdate()
{
    // After two BeginUpdate calls the first EndUpdate goes from 2 to 1 silently, the second
    // reaches 0 and reports. The flag is cleared first, so the handler may start an update of its
    // own.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileLocked) {
        FChangedWhileLocked = false;
        if (OnChange)
            OnChange(this);
    }
}

void TCollection::Changed()
{
    if (FUpdateCount > 0) {
        FChangedWhileLocked = true;
        return;
    }
    if (OnChange)
        OnChange(this);
}

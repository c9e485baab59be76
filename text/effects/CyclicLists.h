// Editing the cyclic value lists of texts (dancing characters, multi-coloured fills): set the length,
// delete, insert and move one entry. A bad index raises the list index error.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cycliclist {

template <class T>
void CheckIndex(const std::vector<T>& List, int32_t Index, bool AllowEnd)
{
    if (Index < 0 || size_t(Index) > List.size() || (!AllowEnd && size_t(Index) == List.size()))
        throw EListError(RtlFmt(RtlMsg::SListIndexError, {QString::number(Index)}));
}

// New entries are value-initialised.
template <class T>
void SetCount(std::vector<T>& List, int32_t Count)
{
    List.resize(size_t(std::max(0, Count)), T());
}

template <class T>
void Delete(std::vector<T>& List, int32_t Index)
{
    CheckIndex(List, Index, false);
    List.erase(List.begin() + Index);
}

template <class T>
void Insert(std::vector<T>& List, const T& Value, int32_t Index)
{
    CheckIndex(List, Index, true);
    List.insert(List.begin() + Index, Value);
}

// Takes the entry at FromIndex out and puts it at ToIndex; the others keep their order.
template <class T>
void Move(std::vector<T>& List, int32_t FromIndex, int32_t ToIndex)
{
    CheckIndex(List, FromIndex, false);
    CheckIndex(List, ToIndex, false);
    const T Value = List[size_t(FromIndex)];
    List.erase(List.begin() + FromIndex);
    List.insert(List.begin() + ToIndex, Value);
}

} // namespace cycliclist

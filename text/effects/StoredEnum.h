// Enumerations read from layout files: a stored ordinal outside the type's range would make a
// value no switch of the program handles, so it reads as the setting's default and the rest of
// the record still reads.
#pragma once

#include "foundation/stream/ValueStream.h"

#include <cstdint>

template <class TEnum>
TEnum ReadStoredEnum(TReader* Reader, TEnum Last, TEnum Default)
{
    const int32_t Value = Reader->ReadInteger();
    return (Value >= 0 && Value <= int32_t(Last)) ? TEnum(Value) : Default;
}

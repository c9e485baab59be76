// The bytes a writer produces, for tests of records in the value stream, with the writer by reference.
#pragma once

#include "common/StreamBytes.h"

#include <functional>

inline QByteArray Written(const std::function<void(TWriter&)>& Write)
{
    return WrittenBytes([&](TWriter* W) { Write(*W); });
}

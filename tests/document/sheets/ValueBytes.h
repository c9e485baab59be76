// The bytes a writer produces, for tests of records in the value stream.
#pragma once

#include "foundation/stream/ValueStream.h"

#include <functional>

inline QByteArray Written(const std::function<void(TWriter&)>& Write)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        Write(w);
    }
    return ms.ToBytes();
}

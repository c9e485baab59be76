// Test helpers: the bytes a writer produces, and a reader over given bytes at a file sub-version.
#pragma once

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>

#include <functional>
#include <memory>

inline QByteArray WrittenBytes(const std::function<void(TWriter*)>& Fill)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        Fill(&w);
    }
    return ms.ToBytes();
}

// Owns the stream under the reader.
struct TBytesReader {
    explicit TBytesReader(const QByteArray& Bytes, int32_t SubVersion = CurrentSubVersion)
        : Stream(Bytes), Reader(&Stream, 1024)
    {
        Reader.SetVersion(SubVersion < 17 ? SubVersion : CurrentFileVersion, SubVersion);
    }
    TReader* operator->() { return &Reader; }
    TReader* get() { return &Reader; }
    TBytesStream Stream;
    TReader Reader;
};

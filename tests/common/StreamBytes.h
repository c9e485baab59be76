// Test helpers: the bytes a writer produces, and a reader over given bytes at a file sub-version.
#pragma once

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>

#include <gtest/gtest.h>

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

// The record a field (or any object with _Write) writes.
template <class TObject>
QByteArray RecordBytes(TObject* Object)
{
    return WrittenBytes([&](TWriter* w) { Object->_Write(w); });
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

// Every shortened copy of a record must be refused with a read error, never read past its end.
template <class TRead>
void ExpectEveryTruncationRefused(const QByteArray& Bytes, int32_t SubVersion, TRead Read)
{
    for (qsizetype n = 0; n < Bytes.size(); ++n) {
        TBytesReader r(Bytes.left(n), SubVersion);
        bool refused = false;
        try {
            Read(r.get());
        } catch (const EReadError&) {
            refused = true;
        }
        if (!refused)
            ADD_FAILURE() << "a record cut to " << n << " of " << Bytes.size() << " bytes was accepted";
    }
}

// The harness shared by the fuzz targets: a headless application with the program's fonts, the input
// as bytes, and the rule that a reader refuses bad bytes only by raising one of the program's
// exceptions. Anything else (a crash, a foreign exception, a sanitizer report) is a fault.
#pragma once

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>

// Creates the application object once; safe to call again.
void StartFuzzApplication();

// A target's own once-only set-up (dialogs it keeps, caches, plugins it loads), run before the first
// input like the harness's, so that -report_slow_units charges no input with it. A target declares one at
// namespace scope: static const TFuzzWarmUp warmUp([] { ... });
struct TFuzzWarmUp {
    explicit TFuzzWarmUp(std::function<void()> WarmUp);
};

inline QByteArray FuzzBytes(const uint8_t* Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
}

// Converts metafiles with the converter program of this build tree, ending it after TimeoutMs.
void UseBuiltMetafileConverter(int TimeoutMs);

// Runs Read and swallows the program's own refusals.
template <class F>
void Refusable(F&& Read)
{
    try {
        Read();
    } catch (const Exception&) {
    }
}

// Record readers: the first byte picks the file sub-version the record is read at, the rest is the
// record. Seeds carry the current sub-version in front of what the writer wrote.
struct TFuzzRecord {
    TFuzzRecord(const uint8_t* Data, size_t Size)
        : SubVersion(Size ? Data[0] % (CurrentSubVersion + 1) : CurrentSubVersion),
          Stream(Size ? FuzzBytes(Data + 1, Size - 1) : QByteArray()), Reader(&Stream, 1024)
    {
        Reader.SetVersion(SubVersion < 17 ? SubVersion : CurrentFileVersion, SubVersion);
    }
    int32_t SubVersion;
    TBytesStream Stream;
    TReader Reader;
};

// The bytes a writer makes, for the seed writer.
QByteArray Written(const std::function<void(TWriter*)>& Fill);
// A record seed: the current sub-version, then the record.
QByteArray RecordSeed(const std::function<void(TWriter*)>& Fill);

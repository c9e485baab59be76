// Pattern records in tests: the bytes a pattern writes, the pattern read back from them, and the
// check that a record reads back, copies and clones to the same bytes and refuses every truncation.
#pragma once

#include "fills/PatternBasic.h"

#include "../common/StreamBytes.h"

#include <gtest/gtest.h>

#include <memory>

inline QByteArray PatternRecord(const TPatternBasic* Pattern)
{
    return WrittenBytes([&](TWriter* w) { Pattern->Write(w); });
}

inline std::unique_ptr<TPatternBasic> LoadedPattern(const QByteArray& Bytes)
{
    TBytesReader r(Bytes);
    std::unique_ptr<TPatternBasic> p(TPatternBasic::Load(r.get()));
    EXPECT_EQ(r->BytesLeft(), 0);
    return p;
}

inline void ExpectRecordRoundTrips(const TPatternBasic* Pattern)
{
    const QByteArray bytes = PatternRecord(Pattern);
    const auto back = LoadedPattern(bytes);
    ASSERT_EQ(back->PatternType(), Pattern->PatternType());
    EXPECT_EQ(PatternRecord(back.get()), bytes);
    const std::unique_ptr<TPatternBasic> copy(back->Clone());
    EXPECT_EQ(PatternRecord(copy.get()), bytes);
    ExpectEveryTruncationRefused(bytes, CurrentSubVersion, [](TReader* r) {
        const std::unique_ptr<TPatternBasic> q(TPatternBasic::Load(r));
        if (q.get() == TPatternBasic::NoPattern)
            throw EReadError(QStringLiteral("no pattern"));
    });
}

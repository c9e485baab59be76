// Fill descriptions the style records' fuzz target took: the record kind (12, a fill description), the
// sub-version, then the record.
#pragma once

#include "fills/Fuellungen.h"

#include "../common/Fixtures.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <QFile>

#include <gtest/gtest.h>

// Reads Fill from the fixture at Fixture as the fuzz target does; the reader's refusals pass through.
inline void ReadFuzzedFillRecord(const QString& Fixture, TFillInfo& Fill)
{
    QFile file(FixturePath(Fixture));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Fixture.toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 2);
    ASSERT_EQ(uint8_t(bytes[0]) % 13, 12);
    const int32_t sub = uint8_t(bytes[1]) % (CurrentSubVersion + 1);
    TBytesStream stream(bytes.mid(2));
    TReader reader(&stream, 1024);
    reader.SetVersion(sub < 17 ? sub : CurrentFileVersion, sub);
    Fill.Read(&reader);
}

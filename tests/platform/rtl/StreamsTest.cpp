/*
 * Checks reading, writing and seeking on memory and file streams, their errors, and rounding to
 * whole numbers.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(Streams, MemoryStreamReadWriteSeek)
{
    TMemoryStream ms;
    const char data[] = "abcdef";
    ms.WriteBuffer(data, 6);
    EXPECT_EQ(ms.Size(), 6);
    ms.SetPosition(2);
    char buf[4] = {};
    // Four of the six bytes remain after position 2, so Read returns less than asked; ReadBuffer
    // raises instead.
    EXPECT_EQ(ms.Read(buf, 10), 4);
    EXPECT_EQ(QByteArray(buf, 4), QByteArray("cdef"));
    EXPECT_THROW(ms.ReadBuffer(buf, 1), EReadError);
    // Shrinking pulls the position back from 6 to the new end.
    ms.SetSize(3);
    EXPECT_EQ(ms.Position(), 3);
    EXPECT_EQ(ms.ToBytes(), QByteArray("abc"));
}

TEST(Streams, FileStreamRoundTripAndGermanErrors)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.bin");
    {
        // The inner scope closes the file before it is opened again for reading.
        TFileStream fs(name, fmCreate);
        fs.WriteBytes("hello");
    }
    TFileStream fs(name, fmOpenRead);
    EXPECT_EQ(fs.Size(), 5);
    EXPECT_EQ(fs.ReadBytes(5), QByteArray("hello"));
    EXPECT_THROW(fs.ReadBytes(1), EReadError);
    try {
        TFileStream missing(dir.filePath("fehlt.bin"), fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8("kann nicht geöffnet werden")));
    }
}

TEST(Streams, RoundHalvesToEven)
{
    EXPECT_EQ(Round(0.5), 0);
    // 1.5 and 2.5 both round to the even 2.
    EXPECT_EQ(Round(1.5), 2);
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Trunc(-2.7), -2);
}

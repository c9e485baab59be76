/*
 * Covers the stored form of a line style and the pen made from it. The record holds the used flag,
 * the colour, the width and the dash ordinal in that order, and the tests check it by a round trip
 * and by a handmade record with an unknown ordinal.
 */
#include "foundation/styles/LineStyle.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

TEST(LineStyle, RecordRoundTripsWithTheColourTagByAlpha)
{
    struct Case {
        uint32_t Color;
        bool Used;
        uint8_t Tag;
    };
    // The colour is stored as an unsigned number in the smallest fitting type: an opaque colour
    // exceeds 32 signed bits, 0x40FF0000 fits them, and 0x7F = 127 just fits one byte.
    for (const Case& c :
         {Case{0xFF000000u, true, vaInt64}, Case{0x40FF0000u, false, vaInt32}, Case{0x7Fu, false, vaInt8}}) {
        TLineStyle style(c.Color, 2.5f, edsDash2Dot, c.Used);
        TMemoryStream ms;
        {
            TWriter w(&ms, 64);
            style.Write(&w);
        }
        const QByteArray bytes = ms.ToBytes();
        // Byte 0 is the used flag, a single byte, so byte 1 is the tag of the colour.
        EXPECT_EQ(uint8_t(bytes[1]), c.Tag) << std::hex << c.Color;
        ms.SetPosition(0);
        TReader r(&ms, 64);
        TLineStyle back(&r);
        EXPECT_EQ(back.Used(), c.Used);
        EXPECT_EQ(back.Color(), c.Color);
        EXPECT_FLOAT_EQ(back.Width(), 2.5f);
        EXPECT_EQ(back.Style(), edsDash2Dot);
    }
}

TEST(LineStyle, UnknownDashOrdinalReadsAsSolid)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 64);
        w.WriteBoolean(true);
        w.WriteInteger(int64_t(0xFF00FF00u));
        w.WriteFloat(3);
        // 200 lies far beyond the known dash styles; it must fall back to solid rather than fail
        // or be cast to an invalid value.
        w.WriteInteger(int32_t(200));
    }
    ms.SetPosition(0);
    TReader r(&ms, 64);
    TLineStyle back(&r);
    EXPECT_EQ(back.Style(), edsSolid);
}

TEST(LineStyle, PenTakesColourWidthAndDash)
{
    TLineStyle style(0xFF112233u, 4, edsDash31, false);
    // The caller owns the pen. It carries the full settings even though the style is marked as
    // unused.
    std::unique_ptr<TGPExtPen> pen(style.CreatePen());
    ARGB color = 0;
    pen->GetColor(&color);
    EXPECT_EQ(color, 0xFF112233u);
    EXPECT_FLOAT_EQ(pen->GetWidth(), 4);
    EXPECT_EQ(pen->ExtDashStyle(), edsDash31);
}

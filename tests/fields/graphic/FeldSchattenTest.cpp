#include "fields/graphic/FeldSchatten.h"

#include "../../common/StreamBytes.h"

#include <gtest/gtest.h>

TEST(FeldSchatten, DefaultsAndRecordRoundTrip)
{
    TFeldSchatten s;
    EXPECT_EQ(s.Art(), saKeine);
    EXPECT_FLOAT_EQ(s.Breite(), 20);
    EXPECT_EQ(s.SchattenFarbe(), 0xCC808080u);
    EXPECT_EQ(s.GluehFarbe(), 0xCCC0C0C0u);
    EXPECT_EQ(s.VerlaufFarbe(), 0xFF0000FFu);

    // Kind none keeps all seven values; colours with a high alpha take the 64-bit form.
    s.SetRichtung(sdTopLeft);
    s.SetBreite(7.5f);
    s.SetSchattenFarbe(0x01020304);
    s.SetHarterSchatten(true);
    const QByteArray bytes = WrittenBytes([&](TWriter* w) { s.Write(w); });
    TBytesReader r(bytes);
    TFeldSchatten back;
    back.Read(r.get());
    EXPECT_EQ(back.Richtung(), sdTopLeft);
    EXPECT_FLOAT_EQ(back.Breite(), 7.5f);
    EXPECT_EQ(back.SchattenFarbe(), 0x01020304u);
    EXPECT_TRUE(back.HarterSchatten());
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), bytes);
    EXPECT_EQ(r->BytesLeft(), 0);
}

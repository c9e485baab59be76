/*
 * Checks byte for byte that a line fill stores its current code, its switch and three inner fills,
 * and that reading this record restores the fill.
 */
#include "fills/FillBasic.h"

#include "../common/StreamBytes.h"
#include "foundation/styles/GPTextures.h"

#include <gtest/gtest.h>

TEST(FillLine, InnerFillsAreWholeFillRecordsWithTheirCodes)
{
    TFillLine line(bfVert, 0xFF00FFFF, 0xFF0000FF, true);
    // The inner fills follow whichever is current, each behind its own code: 2 gradient, 3
    // texture, 4 hatch.
    const QByteArray expected = WrittenBytes([](TWriter* w) {
        w->WriteInteger(2); // paints with the gradient
        w->WriteBoolean(true);
        w->WriteInteger(2);
        TBlendInfo(bfVert, 0xFF00FFFF, 0xFF0000FF).Write(w);
        w->WriteInteger(3);
        NoTexture->WriteIdent(w);
        w->WriteInteger(4);
        TGPHatchInfo().Write(w);
    });
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { line.Write(w); }), expected);

    TBytesReader r(expected);
    TFillLine back(r.get());
    EXPECT_EQ(back.FillType(), ftBlending);
    EXPECT_TRUE(back.SolidFill() == false && back.DoFill());
    EXPECT_EQ(back.FillBlending()->BlendInfo().Color2(), 0xFF0000FFu);
    EXPECT_EQ(r->BytesLeft(), 0);
}

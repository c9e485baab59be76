/*
 * Checks hatch fills by the exact set of colours they leave on a small white bitmap, and the
 * stored forms of a hatch description by their bytes. The fills are reached through rectangles,
 * paths and a device context. The current record form is written and read back, while the older
 * one is put together by hand and read by two different readers.
 */
#include "foundation/styles/GPHatchInfo.h"

#include "PaintFixture.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>

namespace {

// Finishes the painting and collects each distinct colour once. Comparing whole sets also catches
// stray blended pixels and bits of white background that a few sampled points would miss.
std::set<ARGB> ColoursIn(TPaintFixture& F, int W, int H)
{
    F.Done();
    std::set<ARGB> S;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            ARGB C = 0;
            EXPECT_EQ(F.Bitmap.GetPixel(X, Y, C), Ok);
            S.insert(C);
        }
    return S;
}

TEST(GPHatchInfo, DefaultPaintsOliveDiagonalsOnKhaki)
{
    const TGPHatchInfo Info;
    EXPECT_EQ(Info.HatchStyle(), HatchStyleBackwardDiagonal);
    TPaintFixture F(16, 16);
    FillRectWithHatchInfo(F.Graphics.get(), TGPRectF{0, 0, 16, 16}, Info, false, false);
    EXPECT_EQ(ColoursIn(F, 16, 16), (std::set<ARGB>{0xFFBFBF00u, 0xFFF0E68Cu}));
}

TEST(GPHatchInfo, SolidStyleThroughBothPainters)
{
    TGPGraphicsPath Path;
    Path.AddRectangle(TGPRectF{0, 0, 10, 10});
    {
        TPaintFixture F(10, 10);
        FillRectWithHatch(F.Graphics.get(), TGPRectF{0, 0, 10, 10}, HatchStyleTotal, aclBlue, 0xFFFF0000u, false, false);
        // Only the fore colour may appear: the solid style has no gaps through which the red back
        // colour could show.
        EXPECT_EQ(ColoursIn(F, 10, 10), std::set<ARGB>{aclBlue});
    }
    {
        TPaintFixture F(10, 10);
        FillPathWithHatchStyle(F.Graphics.get(), &Path, HatchStyleTotal, aclBlue, 0xFFFF0000u, true, true);
        EXPECT_EQ(ColoursIn(F, 10, 10), std::set<ARGB>{aclBlue});
    }
    // Transparent white as the fore colour: the rectangle form takes the back colour, the path
    // form paints nothing visible.
    {
        TPaintFixture F(10, 10);
        FillRectWithHatch(F.Graphics.get(), TGPRectF{0, 0, 10, 10}, HatchStyleTotal, 0x00FFFFFFu, aclBlue, false, false);
        EXPECT_EQ(ColoursIn(F, 10, 10), std::set<ARGB>{aclBlue});
    }
    {
        TPaintFixture F(10, 10);
        FillPathWithHatchStyle(F.Graphics.get(), &Path, HatchStyleTotal, 0x00FFFFFFu, aclBlue, false, false);
        // White here is the untouched background, not a painted colour; the blue back colour is
        // not used as a substitute.
        EXPECT_EQ(ColoursIn(F, 10, 10), std::set<ARGB>{aclWhite});
    }
}

TEST(GPHatchInfo, RotatedTextureTurnsHorizontalLinesUpright)
{
    TPaintFixture F(16, 16);
    // The lines of this hatch repeat every 8 pixels, so after the turn 16 columns hold 16 / 8 = 2
    // blue ones.
    FillRectWithHatch(F.Graphics.get(), TGPRectF{0, 0, 16, 16}, HatchStyleHorizontal, aclBlue, aclWhite, true, true);
    F.Done();
    int BlueColumns = 0;
    for (int X = 0; X < 16; ++X) {
        std::set<ARGB> Column;
        for (int Y = 0; Y < 16; ++Y) {
            ARGB C = 0;
            EXPECT_EQ(F.Bitmap.GetPixel(X, Y, C), Ok);
            Column.insert(C);
        }
        // One colour over the whole height means that the lines run upright; unturned lines would
        // put both colours in every column.
        EXPECT_EQ(Column.size(), 1u) << "column " << X;
        BlueColumns += *Column.begin() == aclBlue;
    }
    EXPECT_EQ(BlueColumns, 2);
}

TEST(GPHatchInfo, SolidFillNeedsTwoOpaqueColours)
{
    EXPECT_TRUE(TGPHatchInfo(HatchStyleCross, 0xFF000000u, 0xFFFFFFFFu).IsSolidFill());
    // An alpha of 0xFE, one level below opaque, is already enough to fail.
    EXPECT_FALSE(TGPHatchInfo(HatchStyleCross, 0xFE000000u, 0xFFFFFFFFu).IsSolidFill());
    // The style plays no part: even the solid one fails when its back colour is transparent.
    EXPECT_FALSE(TGPHatchInfo(HatchStyleTotal, 0xFF000000u, 0x00FFFFFFu).IsSolidFill());
}

TEST(GPHatchInfo, RecordsRoundTripAndOlderFormKeepsAlpha)
{
    const TGPHatchInfo Source(HatchStyleSolidDiamond, 0xFF112233u, 0xFFAABBCCu);
    const QByteArray Bytes = WrittenBy([&](TWriter& W) { Source.Write(&W); });
    // Fixed bytes pin the stored form itself; a round trip alone would still pass if writer and
    // reader changed together. Colours are stored low byte first in eight bytes, so 0xFF112233
    // shows up as 332211ff and four zero bytes.
    EXPECT_EQ(Bytes.toHex(),
              QByteArray("0234"
                         "13332211ff00000000"
                         "13ccbbaaff00000000"));
    // Starts with a different style and different colours, so that values which were not read
    // would show.
    TGPHatchInfo Back(HatchStyleHorizontal, 0, 0);
    ReadFrom(Bytes, [&](TReader& R) { Back.ReadV13(&R); });
    EXPECT_EQ(Back.HatchStyle(), HatchStyleSolidDiamond);
    EXPECT_EQ(Back.ForeColor(), Source.ForeColor());
    EXPECT_EQ(Back.BackColor(), Source.BackColor());

    // The older form is the style, then colour and alpha of the foreground, then colour and alpha
    // of the background.
    const QByteArray Old = WrittenBy([](TWriter& W) {
        W.WriteInteger(4);
        W.WriteInteger(0x0000FF); // red as TColor
        W.WriteInteger(128);
        W.WriteInteger(0xFF0000); // blue
        W.WriteInteger(0x1FF);    // only the low byte counts
    });
    TGPHatchInfo V10;
    ReadFrom(Old, [&](TReader& R) { V10.ReadV10(&R); });
    EXPECT_EQ(V10.HatchStyle(), HatchStyleCross);
    // Colour 0x0000FF with alpha 128 gives 0x80FF0000. For the background, 0x1FF is cut to 0xFF
    // and gives 0xFF0000FF.
    EXPECT_EQ(V10.ForeColor(), 0x80FF0000u);
    EXPECT_EQ(V10.BackColor(), 0xFF0000FFu);
    THatchInfo Rec;
    ReadFrom(Old, [&](TReader& R) { ReadHatchInfoRec(&R, Rec); });
    EXPECT_EQ(Rec.hiForeAlpha, 128);
    // The plain record keeps the colour in its stored byte order, with blue on top; only
    // TGPHatchInfo turns it into ARGB.
    EXPECT_EQ(Rec.hiBackColor, 0xFF0000u);
}

TEST(GPHatchInfo, CanvasFormPaintsTheGivenPixels)
{
    QImage Image(20, 20, QImage::Format_ARGB32);
    Image.fill(Qt::white);
    {
        TDeviceContext Dc(&Image);
        FillCanvasRectWithHatch(&Dc, TRect(5, 5, 15, 15), HatchStyleTotal, aclBlue, aclWhite);
    }
    EXPECT_EQ(Image.pixel(5, 5), aclBlue);
    // The right and bottom edges are exclusive: 5 to 15 paints pixels 5 to 14.
    EXPECT_EQ(Image.pixel(14, 14), aclBlue);
    EXPECT_EQ(Image.pixel(15, 15), aclWhite);
    EXPECT_EQ(Image.pixel(4, 10), aclWhite);
}

} // namespace

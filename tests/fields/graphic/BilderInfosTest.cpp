/*
 * Checks the vignette settings of a picture: the greys and mask values derived from percentages,
 * the pixels painted with them, and the stored record. One object is changed step by step within
 * each test, so later assertions depend on earlier setters. Painting is judged by single pixels of
 * a small red picture, storage by comparing written bytes.
 */
#include "fields/graphic/BilderInfos.h"

#include "../../common/StreamBytes.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray RedPng(int W, int H)
{
    TGPBitmap B(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixel(X, Y, 0xFFFF0000);
    return PngBytes(&B);
}

// A failed read is recorded as a test failure without stopping the test.
ARGB PixelAt(const TGPBitmap& B, int X, int Y)
{
    ARGB C = 0;
    EXPECT_EQ(B.GetPixel(X, Y, C), Ok);
    return C;
}

} // namespace

TEST(BildInfos, DefaultsGreysAndFocusScales)
{
    TBildInfos B;
    EXPECT_FALSE(B.Vignette());
    EXPECT_EQ(B.VignetteModus(), vmHintergrund);
    EXPECT_EQ(B.Verlauf(), bfElliptic);
    EXPECT_EQ(B.MaskCentre(), 255);
    EXPECT_EQ(B.MaskEdge(), 0);

    B.SetDeckung(37);
    // The grey is 255 * 63 / 100, cut to 160 (0xA0), and the mask centre is its complement, 255 -
    // 160 = 95.
    EXPECT_EQ(B.ColDeckung(), 0xA0A0A0u);
    EXPECT_EQ(B.MaskCentre(), 95);
    B.SetTransparenz(37);
    // Here the percentage counts directly: 255 * 37 / 100 is cut to 94 (0x5E), leaving 255 - 94 =
    // 161 for the edge.
    EXPECT_EQ(B.ColTransparenz(), 0x5E5E5Eu);
    EXPECT_EQ(B.MaskEdge(), 161);

    struct Case {
        bool Anders;
        int W, H;
        float X, Y;
    };
    // With false the margin is equal in pixels on both axes: at 100 x 200 the short side keeps
    // 0.75, a margin of 25, and 25 of 200 gives 0.875.
    for (const Case& C : {Case{true, 100, 100, 0.75f, 0.75f}, Case{false, 100, 200, 0.75f, 0.875f},
                          Case{false, 200, 100, 0.875f, 0.75f}}) {
        B.SetVerlAnders(C.Anders);
        float X = 0, Y = 0;
        B.VignetteFocus(C.W, C.H, X, Y);
        EXPECT_FLOAT_EQ(X, C.X) << C.W << "x" << C.H;
        EXPECT_FLOAT_EQ(Y, C.Y) << C.W << "x" << C.H;
    }
}

TEST(BildInfos, VignetteFadesTheEdgesAndShowsItsBackground)
{
    TBildInfos B;
    B.SetMemImage(RedPng(40, 40));
    B.SetVignette(true);
    // Each call paints on a new bitmap, so no earlier result shows through.
    const auto Paint = [&B] {
        auto Target = std::make_unique<TGPBitmap>(40, 40, PixelFormat32bppARGB);
        TGPGraphics G(Target.get());
        G.SetPageUnit(UnitPixel);
        B.PaintBild(&G, TGPRectF{0, 0, 40, 40});
        return Target;
    };
    auto Out = Paint();
    ASSERT_TRUE(B.VignetteBitmap());
    EXPECT_EQ(PixelAt(*Out, 20, 20) >> 24, 0xFFu);
    EXPECT_EQ(PixelAt(*Out, 20, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_LT(PixelAt(*Out, 0, 0) >> 24, 0x20u);

    // With a white background the faded corner is white instead of transparent.
    B.SetVignetteModus(vmWeiss);
    // Changing the mode drops the bitmap that painting had built.
    EXPECT_FALSE(B.VignetteBitmap());
    Out = Paint();
    EXPECT_EQ(PixelAt(*Out, 0, 0) >> 24, 0xFFu);
    // Green tells white from the picture, whose red has no green.
    EXPECT_GT((PixelAt(*Out, 0, 0) >> 8) & 0xFF, 0xE0u);

    // Nothing fades with a transparency of 0 %.
    B.SetVignetteModus(vmHintergrund);
    B.SetTransparenz(0);
    Out = Paint();
    EXPECT_EQ(PixelAt(*Out, 1, 1) >> 24, 0xFFu);
}

TEST(BildInfos, RecordRoundTripsAndTruncationIsRefused)
{
    TBildInfos B;
    B.SetVignette(true);
    B.SetVignetteModus(vmFarbe);
    B.SetVignetteFarbe(0x80112233);
    B.SetVerlauf(bfRectM);
    B.SetDeckung(37);
    B.SetTransparenz(12);
    B.SetVerlAnders(false);
    B.SetVerlGleich(0.4f);
    const QByteArray Bytes = WrittenBytes([&](TWriter* W) { B.Write(W); });
    TBytesReader R(Bytes);
    TBildInfos Back(R.get(), CurrentSubVersion, true);
    EXPECT_EQ(R->BytesLeft(), 0);
    EXPECT_TRUE(Back.Vignette());
    EXPECT_EQ(Back.VignetteModus(), vmFarbe);
    EXPECT_EQ(Back.VignetteFarbe(), 0x80112233u);
    EXPECT_EQ(Back.Verlauf(), bfRectM);
    EXPECT_EQ(Back.ColDeckung(), 0xA0A0A0u);
    EXPECT_EQ(Back.Transparenz(), 12);
    EXPECT_FALSE(Back.VerlAnders());
    EXPECT_FLOAT_EQ(Back.VerlGleich(), 0.4f);
    // Writing again also covers values without an assertion of their own.
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { Back.Write(W); }), Bytes);

    // A copy takes the vignette settings along.
    TBildInfos Copy(B);
    EXPECT_EQ(WrittenBytes([&](TWriter* W) { Copy.Write(W); }), Bytes);

    ExpectEveryTruncationRefused(Bytes, CurrentSubVersion,
                                 [](TReader* Rd) { TBildInfos T(Rd, CurrentSubVersion, true); });
}

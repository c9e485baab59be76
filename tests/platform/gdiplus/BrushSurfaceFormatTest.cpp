// Brushes and graphics over every pixel format a bitmap can hold, and brushes that could not be made.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

namespace {

// Pairs a pixel format with whether a graphics can be opened on a bitmap of that format. A
// non-drawable format still has to work as the source of a texture brush, so that half of the test
// runs for it as well.
struct TFormatCase {
    PixelFormat Format;
    bool Drawable; // indexed bitmaps refuse a graphics, as on the platform
};

const TFormatCase FormatCases[] = {
    {PixelFormat32bppARGB, true},    {PixelFormat32bppPARGB, true},   {PixelFormat32bppRGB, true},
    {PixelFormat24bppRGB, true},     {PixelFormat16bppRGB565, true},  {PixelFormat16bppRGB555, true},
    {PixelFormat8bppIndexed, false}, {PixelFormat1bppIndexed, false},
};

} // namespace

TEST(BrushSurfaceFormat, TextureBrushAndGraphicsTakeEveryBitmapFormat)
{
    for (const TFormatCase& C : FormatCases) {
        SCOPED_TRACE(int(C.Format));
        // A 2 x 2 picture whose top-left pixel is red, the rest white (black and white for 1 bpp),
        // converted to the format.
        const bool Mono = C.Format == PixelFormat1bppIndexed;
        // One bit per pixel is tested with black and white only, so the marked pixel is black
        // there and survives the conversion exactly.
        const ARGB Mark = Mono ? 0xFF000000u : aclRed;
        TGPBitmap Pattern(2, 2, PixelFormat32bppARGB);
        for (int Y = 0; Y < 2; ++Y)
            for (int X = 0; X < 2; ++X)
                Pattern.SetPixel(X, Y, X == 0 && Y == 0 ? Mark : aclWhite);
        TGPBitmap Source(&Pattern, C.Format);
        ASSERT_EQ(Source.GetLastStatus(), Ok);
        ASSERT_EQ(Source.GetPixelFormat(), C.Format);

        // The 2 x 2 picture repeats over the 4 x 4 target: pixel (2, 2) falls on picture pixel (0,
        // 0), the mark, and pixel (1, 0) on picture pixel (1, 0), which is white.
        TGPTextureBrush Brush(&Source);
        ASSERT_TRUE(Brush.IsValid());
        TGPBitmap Target(4, 4, PixelFormat32bppARGB);
        {
            TGPGraphics G(&Target);
            // With the half offset a pixel covers the unit square from its own index to the next,
            // so integer rectangles and tile edges fall on pixel borders and exact colours can be
            // compared.
            G.SetPixelOffsetMode(PixelOffsetModeHalf);
            ASSERT_EQ(G.FillRectangle(&Brush, 0, 0, 4, 4), Ok);
        }
        ARGB Got = 0;
        EXPECT_EQ(Target.GetPixel(2, 2, Got), Ok);
        EXPECT_EQ(Got, Mark);
        EXPECT_EQ(Target.GetPixel(1, 0, Got), Ok);
        EXPECT_EQ(Got, aclWhite);

        TGPBitmap Surface(3, 3, C.Format);
        // Held by pointer so that the graphics can be ended with reset() before the surface is
        // read, while its status can still be checked first.
        auto G = std::make_unique<TGPGraphics>(&Surface);
        if (!C.Drawable) {
            EXPECT_EQ(G->GetLastStatus(), InvalidParameter);
            continue;
        }
        ASSERT_EQ(G->GetLastStatus(), Ok);
        G->SetPixelOffsetMode(PixelOffsetModeHalf);
        TGPSolidBrush Fill(aclRed);
        ASSERT_EQ(G->FillRectangle(&Fill, 1, 1, 1, 1), Ok);
        G.reset();
        EXPECT_EQ(Surface.GetPixel(1, 1, Got), Ok);
        // Alpha is masked out because several of the drawable formats store none; only red, green
        // and blue are compared.
        EXPECT_EQ(Got & 0x00FFFFFFu, aclRed & 0x00FFFFFFu);
    }
}

TEST(BrushSurfaceFormat, PremultipliedBitmapKeepsItsFormatUnderAGraphics)
{
    TGPBitmap Surface(2, 2, PixelFormat32bppPARGB);
    {
        TGPGraphics G(&Surface);
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        // Half-transparent red over a new bitmap. Premultiplied storage holds red as about 0x80,
        // and GetPixel has to divide by alpha again: 0x80 * 255 / 0x80 gives 0xFF, with a small
        // tolerance for rounding.
        TGPSolidBrush Half(0x80FF0000u);
        ASSERT_EQ(G.FillRectangle(&Half, 0, 0, 2, 2), Ok);
    }
    EXPECT_EQ(Surface.QtImage().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Surface.GetPixelFormat(), PixelFormat32bppPARGB);
    ARGB Got = 0;
    EXPECT_EQ(Surface.GetPixel(0, 0, Got), Ok);
    EXPECT_NEAR(int(Got >> 24), 0x80, 1);
    EXPECT_NEAR(int((Got >> 16) & 0xFF), 0xFF, 2);
}

TEST(BrushSurfaceFormat, BrushThatCouldNotBeMadeIsRefusedAndPaintsNothing)
{
    TGPBitmap NoImage;
    // Four brushes that fail for different reasons: a hatch style out of range, an image without
    // pixels, a gradient line of zero length, and a null point list.
    std::unique_ptr<TGPBrush> Bad[] = {
        std::make_unique<TGPHatchBrush>(HatchStyle(-1), aclRed, aclRed),
        std::make_unique<TGPTextureBrush>(&NoImage),
        std::make_unique<TGPLinearGradientBrush>(TGPPointF{1, 1}, TGPPointF{1, 1}, aclRed, aclRed),
        std::make_unique<TGPPathGradientBrush>(static_cast<const TGPPointF*>(nullptr), 0),
    };
    for (const auto& B : Bad) {
        SCOPED_TRACE(int(B->GetType()));
        ASSERT_FALSE(B->IsValid());
        QImage Canvas(4, 4, QImage::Format_ARGB32);
        Canvas.fill(aclWhite);
        {
            TGPGraphics G(static_cast<QPaintDevice*>(&Canvas));
            EXPECT_EQ(G.FillRectangle(B.get(), 0, 0, 4, 4), InvalidParameter);
            EXPECT_EQ(G.FillEllipse(B.get(), TGPRectF{0, 0, 4, 4}), InvalidParameter);
            // The refusal is also kept as the last status of the graphics, not just returned by
            // the call.
            EXPECT_EQ(G.GetLastStatus(), InvalidParameter);
        }
        EXPECT_EQ(Canvas.pixel(2, 2), aclWhite);
    }
}

/*
 * Checks how pictures are drawn with near-white made transparent, in grey, or scaled to fit. Most
 * tests draw onto a blue bitmap and then read single pixels back: blue means nothing was painted
 * there, while other colours show what became of the source. A small strip of four colour blocks
 * covers both sides of the near-white limit, so one draw tests all the colour rules together. The
 * graphics objects live in inner scopes where the target is examined afterwards.
 */
#include <gtest/gtest.h>

#include "drawing/graphics/MyGraphics.h"

#include "drawing/DrawingSupport.h"
#include "platform/gdiplus/Image.h"

#include <cmath>
#include <memory>

namespace {

// Four blocks of 4 x 4 pixels: near-white grey, just too dark to count as near-white, near-white
// but not grey, pure red.
constexpr ARGB BlockColors[4] = {0xFFF5F5F5, 0xFFEFFFFF, 0xFFFAF5F0, 0xFFFF0000};
// None of the blocks has this colour, so a pixel that was left out cannot be mistaken for a
// painted one.
constexpr ARGB Background = 0xFF0000FF;

// The strip is 16 by 4, and X / 4 picks the colour: columns 0 to 3 are block 0, columns 12 to 15
// block 3. The limit lies between the second and third colours, whose lowest channels are 0xEF and
// 0xF0.
std::unique_ptr<TGPBitmap> Blocks()
{
    auto B = std::make_unique<TGPBitmap>(16, 4);
    for (int X = 0; X < 16; ++X)
        for (int Y = 0; Y < 4; ++Y)
            B->SetPixel(X, Y, BlockColors[X / 4]);
    return B;
}

// lkKeyed means that the target shows through, lkOriginal that the source colour arrives exactly.
enum TLook { lkKeyed, lkOriginal, lkGrey };

// What block I looks like on the blue target.
void ExpectLook(const TGPBitmap& Target, int Block, TLook Look, const char* What)
{
    // Reads a pixel inside the block, away from its neighbours: block 3 is read at column 14.
    const ARGB C = BitmapPixel(Target, Block * 4 + 2, 2);
    const ARGB Src = BlockColors[Block];
    switch (Look) {
    case lkKeyed: EXPECT_EQ(C, Background) << What << " block " << Block; break;
    case lkOriginal: EXPECT_EQ(C, Src) << What << " block " << Block; break;
    case lkGrey: {
        // The weights add up to 1, so a grey keeps its value. Pure red gives 0.3 * 255 = 76.5,
        // which is why the checks below need a tolerance for rounding.
        const double Grey = 0.3 * GetRed(Src) + 0.59 * GetGreen(Src) + 0.11 * GetBlue(Src);
        EXPECT_EQ(GetAlpha(C), 255) << What << " block " << Block;
        EXPECT_NEAR(GetRed(C), Grey, 1.5) << What << " block " << Block;
        EXPECT_NEAR(GetGreen(C), Grey, 1.5) << What << " block " << Block;
        EXPECT_NEAR(GetBlue(C), Grey, 1.5) << What << " block " << Block;
        break;
    }
    }
}

std::unique_ptr<TGPBitmap> BlueTarget(int W, int H)
{
    auto T = std::make_unique<TGPBitmap>(W, H);
    // G ends with this function, so callers get a bitmap that no graphics is still attached to.
    TMyGraphics G(T.get());
    G.Clear(Background);
    return T;
}

} // namespace

TEST(MyGraphicsPictures, TransparencyAndGreyInEveryWay)
{
    // wyWhole uses the overload with a destination only, wySource the one that also takes a source
    // rectangle. That rectangle covers the whole strip, so both must give the same looks.
    enum TWay { wyWhole, wySource };
    struct TCase {
        const char* What;
        TWay Way;
        bool Transparent, GrayScale, WMS;
        TLook Looks[4];
    };
    // Rows that differ only in WMS expect the same looks: the flag may change the way of drawing
    // but not the result.
    const TCase Cases[] = {
        {"plain", wyWhole, false, false, false, {lkOriginal, lkOriginal, lkOriginal, lkOriginal}},
        {"transparent", wyWhole, true, false, false, {lkKeyed, lkOriginal, lkKeyed, lkOriginal}},
        {"transparent wms", wyWhole, true, false, true, {lkKeyed, lkOriginal, lkKeyed, lkOriginal}},
        {"grey", wyWhole, false, true, false, {lkGrey, lkGrey, lkGrey, lkGrey}},
        {"grey wms", wyWhole, false, true, true, {lkGrey, lkGrey, lkGrey, lkGrey}},
        // Near-white stays transparent when drawn grey as well.
        {"transparent grey", wyWhole, true, true, false, {lkKeyed, lkGrey, lkKeyed, lkGrey}},
        {"transparent grey wms", wyWhole, true, true, true, {lkKeyed, lkGrey, lkKeyed, lkGrey}},
        {"source transparent", wySource, true, false, false, {lkKeyed, lkOriginal, lkKeyed, lkOriginal}},
        {"source grey", wySource, false, true, true, {lkGrey, lkGrey, lkGrey, lkGrey}},
        {"source transparent grey", wySource, true, true, false, {lkKeyed, lkGrey, lkKeyed, lkGrey}},
        {"source transparent grey wms", wySource, true, true, true, {lkKeyed, lkGrey, lkKeyed, lkGrey}},
    };
    for (const TCase& C : Cases) {
        auto Src = Blocks();
        auto Target = BlueTarget(16, 4);
        {
            TMyGraphics G(Target.get());
            // Source and target are the same size, and with nearest neighbour no colours of
            // adjoining blocks are mixed, so exact comparison is possible.
            G.SetInterpolationMode(InterpolationModeNearestNeighbor);
            const TGPRectF Dest{0, 0, 16, 4};
            const Status S = C.Way == wyWhole
                ? G.DrawImage(Src.get(), Dest, C.Transparent, C.GrayScale, C.WMS)
                : G.DrawImage(Src.get(), Dest, TGPRectF{0, 0, 16, 4}, UnitPixel, C.Transparent, C.GrayScale, C.WMS);
            EXPECT_EQ(S, Ok) << C.What;
        }
        for (int B = 0; B < 4; ++B) {
            ExpectLook(*Target, B, C.Looks[B], C.What);
            // Keying and greying must not be done in the caller's pixels, or the next draw of the
            // same bitmap would start from altered colours.
            EXPECT_EQ(BitmapPixel(*Src, B * 4 + 2, 2), BlockColors[B]) << C.What << ": the caller's bitmap is not changed";
        }
    }
}

TEST(MyGraphicsPictures, ATransparentDrawLeavesLaterDrawsOpaque)
{
    // Both draws share this bitmap, so anything the transparent draw left behind on it, or in
    // shared drawing state, would show in the second target. Blocks 0 and 2 are the ones that
    // keying removes.
    auto Src = Blocks();
    auto First = BlueTarget(16, 4);
    {
        TMyGraphics G(First.get());
        G.DrawImage(Src.get(), TGPRectF{0, 0, 16, 4}, true, false, false);
    }
    auto Second = BlueTarget(16, 4);
    {
        TMyGraphics G(Second.get());
        G.SetInterpolationMode(InterpolationModeNearestNeighbor);
        G.DrawImage(Src.get(), TGPRectF{0, 0, 16, 4}, false, false, false);
    }
    ExpectLook(*First, 0, lkKeyed, "first");
    ExpectLook(*Second, 0, lkOriginal, "second");
    ExpectLook(*Second, 2, lkOriginal, "second");
}

TEST(MyGraphicsPictures, IntegerDestinationWithAndWithoutGrey)
{
    auto Src = Blocks();
    for (bool Grey : {false, true}) {
        auto Target = BlueTarget(16, 4);
        {
            TMyGraphics G(Target.get());
            G.SetInterpolationMode(InterpolationModeNearestNeighbor);
            EXPECT_EQ(G.DrawImage(Src.get(), TGPRect{0, 0, 16, 4}, Grey), Ok);
        }
        // Red is the telling block, as it changes from (255, 0, 0) to about 76 in each channel.
        ExpectLook(*Target, 3, Grey ? lkGrey : lkOriginal, Grey ? "grey" : "plain");
        // Greys are left as they are by the shared grey attributes.
        ExpectLook(*Target, 0, lkOriginal, "grey pixel");
    }
}

TEST(MyGraphicsPictures, NullBitmapIsAnInvalidParameter)
{
    auto Target = BlueTarget(4, 4);
    TMyGraphics G(Target.get());
    EXPECT_EQ(G.DrawImage(nullptr, TGPRectF{0, 0, 4, 4}, true, true, false), InvalidParameter);
    EXPECT_EQ(G.DrawImage(nullptr, TGPRectF{0, 0, 4, 4}, TGPRectF{0, 0, 4, 4}, UnitPixel, false, false, true),
              InvalidParameter);
    EXPECT_EQ(G.DrawImage(nullptr, TGPRect{0, 0, 4, 4}, true), InvalidParameter);
    EXPECT_EQ(G.DrawScaledImage(nullptr, TGPRectF{0, 0, 4, 4}), InvalidParameter);
    // PaintImage returns a rectangle and no status, so an empty one stands for nothing painted.
    EXPECT_EQ(G.PaintImage(nullptr, TGPRectF{0, 0, 4, 4}), TGPRectF{});
    EXPECT_EQ(BitmapPixel(*Target, 1, 1), Background);
}

TEST(MyGraphicsPictures, ScaledDrawingKeepsTheAspectRatioCentred)
{
    TGPBitmap Wide(200, 100);
    {
        TMyGraphics G(&Wide);
        G.Clear(aclRed);
    }
    // Way 0 takes an integer rectangle, way 1 a float one, and way 2 goes through PaintImage,
    // which also reports the area it used.
    for (int Way = 0; Way < 3; ++Way) {
        auto Target = BlueTarget(100, 100);
        {
            TMyGraphics G(Target.get());
            if (Way == 0) {
                EXPECT_EQ(G.DrawScaledImage(&Wide, TGPRect{0, 0, 100, 100}), Ok);
            } else if (Way == 1) {
                EXPECT_EQ(G.DrawScaledImage(&Wide, TGPRectF{0, 0, 100, 100}), Ok);
            } else {
                const TGPRectF R = G.PaintImage(&Wide, TGPRectF{0, 0, 100, 100});
                // 200 by 100 is halved to 100 by 50, and the 50 rows left over are split into 25
                // above and 25 below.
                EXPECT_EQ(R, (TGPRectF{0, 25, 100, 50}));
            }
        }
        // The picture covers rows 25 to 74. The samples keep two or three pixels away from its
        // edges, where scaling may blend colours.
        EXPECT_EQ(BitmapPixel(*Target, 50, 22), Background) << Way;
        EXPECT_EQ(BitmapPixel(*Target, 50, 27), aclRed) << Way;
        EXPECT_EQ(BitmapPixel(*Target, 50, 72), aclRed) << Way;
        EXPECT_EQ(BitmapPixel(*Target, 50, 77), Background) << Way;
        EXPECT_EQ(BitmapPixel(*Target, 1, 50), aclRed) << Way;
    }
}

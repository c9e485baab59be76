/*
 * Runs bitmap effects on images of a few pixels and compares the pixels read back with values
 * worked out by hand or by a plain reference loop. Effects that take a raw pointer and return
 * nothing change the bitmap in place, those that take a Bmp take it over and hand back the result,
 * and a few read a raw source and return a new bitmap. Several window filters leave a transparent
 * black frame, which ExpectFramed checks together with a uniform inside. The random generator
 * keeps its state in RandSeed, shared between tests, so a test that needs a known sequence sets it
 * first.
 */
#include <gtest/gtest.h>

#include "drawing/filters/GPBmpStuff.h"
#include "FilterBitmaps.h"

#include <functional>

using namespace FilterBitmaps;

namespace {

// Effect must work in place: the pixel is read from the same bitmap afterwards, so a result
// returned by the effect would be lost.
ARGB One(ARGB C, const std::function<void(TGPBitmap*)>& Effect)
{
    auto B = Filled(1, 1, C);
    Effect(B.get());
    return Px(B.get(), 0, 0);
}

bool Same(TGPBitmap* A, TGPBitmap* B)
{
    // Sizes go first, because Px on a pixel outside B would report a failed read instead of a
    // plain mismatch.
    if (A->GetWidth() != B->GetWidth() || A->GetHeight() != B->GetHeight())
        return false;
    for (int Y = 0; Y < int(A->GetHeight()); ++Y)
        for (int X = 0; X < int(A->GetWidth()); ++X)
            if (Px(A, X, Y) != Px(B, X, Y))
                return false;
    return true;
}

} // namespace

TEST(GPBmpStuff, PointEffectsGiveTheExpectedChannels)
{
    struct Case {
        const char* Name;
        ARGB In;
        std::function<void(TGPBitmap*)> Effect;
        ARGB Out;
    };
    // Some values traced: brightness adds 20, so 0xFA (250) stops at 255. Bitonal compares
    // strictly, so white's sum 765 is not above 3 × 255 but is above 3 × 254. Substitution
    // subtracts the distance from the new colour: 0x67 lies 3 above 0x64, giving 0xC8 - 3 = 0xC5,
    // and 0x62 lies 2 below, giving 0x32 + 2 = 0x34. Posterize rounds half to even: 253 / 2 =
    // 126.5 becomes 126 × 2 = 252, while 0x80 / 256 = 0.5 becomes 0 and 0x81 becomes 256, cut to
    // 255.
    const Case Cases[] = {
        {"grey of red rounds half to even", 0xFFFF0000, [](TGPBitmap* B) { BmpGrayScale(B, 255); }, 0xFF4C4C4C},
        {"grey of green", 0xFF00FF00, [](TGPBitmap* B) { BmpGrayScale(B, 255); }, 0xFF969696},
        {"grey of blue, alpha limited", 0xFF0000FF, [](TGPBitmap* B) { BmpGrayScale(B, 0x80); }, 0x801C1C1C},
        {"brightness only", 0xFF0A80FA, [](TGPBitmap* B) { BmpBrightnessContrast(B, 20, 0); }, 0xFF1E94FF},
        {"contrast upper branch at 127", 0xFF7F7E7F, [](TGPBitmap* B) { BmpContrast(B, 256); }, 0xFF807C80},
        {"invert", 0xFF102030, [](TGPBitmap* B) { BmpInvert(B); }, 0xFFEFDFCF},
        {"sepia saturates at white", 0xFFFFFFFF, [](TGPBitmap* B) { BmpSepia(B, 127, false); }, 0xFFFFFFFF},
        {"sepia mono", 0xFF000000, [](TGPBitmap* B) { BmpSepia(B, 10, true); }, 0xFF140A00},
        {"noise range 1", 0xFF123456,
         [](TGPBitmap* B) {
             BmpNoiseMono(B, 1);
             BmpNoiseColor(B, 0);
         },
         0xFF123456},
        {"bitonal white not above 3x255", 0xFFFFFFFF,
         [](TGPBitmap* B) { BmpBitonal(B, 0xFF010203, 0xFFFDFEFF, 255, false); }, 0xFF010203},
        {"bitonal white above 3x254", 0xFFFFFFFF,
         [](TGPBitmap* B) { BmpBitonal(B, 0xFF010203, 0xFFFDFEFF, 254, false); }, 0xFFFDFEFF},
        {"bitonal leaves transparent", 0x00FFFFFF, [](TGPBitmap* B) { BmpBitonal(B, 0xFF010203, 0xFFFDFEFF, 0, true); },
         0x00FFFFFF},
        {"substitution, tolerance 0", 0xFF646464,
         [](TGPBitmap* B) { BmpColorSubstitution(B, 0xFF646464, 0xFFC83200, 0); }, 0xFF646464},
        {"substitution mirrors around target", 0xFF676264,
         [](TGPBitmap* B) { BmpColorSubstitution(B, 0xFF646464, 0xFFC83200, 10); }, 0xFFC53400},
        {"solarize", 0xFFC8C8C8, [](TGPBitmap* B) { BmpSolarize(B, 199); }, 0xFF373737},
        {"solarize channels", 0xFF1080F0, [](TGPBitmap* B) { BmpSolarizeChannels(B, 0, 0x81, 0x11); }, 0xFFEF7FF0},
        {"shift right", 0xFF0A141E, [](TGPBitmap* B) { BmpSwapColors(B, cwtShiftRight, false, false); }, 0xFF1E0A14},
        {"shift left", 0xFF0A141E, [](TGPBitmap* B) { BmpSwapColors(B, cwtShiftLeft, false, false); }, 0xFF141E0A},
        {"swap blue red, halved", 0xFF0A141E, [](TGPBitmap* B) { BmpSwapColors(B, cwtSwapBlueAndRed, false, true); },
         0xFF0F0A05},
        {"swap red green, inverted", 0xFF0A141E,
         [](TGPBitmap* B) { BmpSwapColors(B, cwtSwapRedAndGreen, true, false); }, 0xFFEBF5E1},
        {"unknown swap", 0xFF0A141E, [](TGPBitmap* B) { BmpSwapColors(B, TColorSwapType(9), true, true); }, 0xFF0A141E},
        {"posterize 2", 0xFFFFFD00, [](TGPBitmap* B) { BmpPosterize(B, 2); }, 0xFFFFFC00},
        {"posterize 256", 0xFF8081FF, [](TGPBitmap* B) { BmpPosterize(B, 256); }, 0xFF00FFFF},
        {"posterize step 0 acts as 1", 0xFF8081FF, [](TGPBitmap* B) { BmpPosterize(B, 0); }, 0xFF8081FF},
        {"clear to colour", 0xFF000000, [](TGPBitmap* B) { BmpClearToColor(B, 0xFF112233); }, 0x00112233},
    };
    // Every case gets a fresh bitmap, so their order doesn't matter.
    for (const Case& C : Cases)
        EXPECT_EQ(One(C.In, C.Effect), C.Out) << C.Name;
}

TEST(GPBmpStuff, GeneratorIsTheSharedLinearCongruence)
{
    // The state steps before it is used: 0 × 134775813 + 1 = 1, and the result is the high half of
    // state × range, here 100 >> 32 = 0.
    RandSeed = 0;
    EXPECT_EQ(Random(100), 0); // state 1
    EXPECT_EQ(RandSeed, 1u);
    RandSeed = 0xFFFFFFFFu;
    // The product wraps modulo 2^32 to 4160191484, about 0.9686 of the full span, so Random(1000)
    // gives 968. The uint64_t cast below is needed, as the product with 1000 doesn't fit in 32
    // bits.
    const uint32_t Next = 0xFFFFFFFFu * 134775813u + 1u;
    EXPECT_EQ(Random(1000), int32_t((uint64_t(Next) * 1000) >> 32));
    // A range of zero or less yields 0 rather than a number outside the range.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}

TEST(GPBmpStuff, MosaicBlocksAreCutAtTheEdges)
{
    // The value names its own pixel, so each result shows which one was copied: (7,5) reads 44,
    // the top left corner (4,4) of its 4 × 4 block. The last block starts at (8,8) and is only 2 ×
    // 2.
    auto B = Made(10, 10, [](int X, int Y) { return 0xFF000000u | uint32_t(X * 10 + Y); });
    BmpMosaic(B.get(), 4);
    EXPECT_EQ(Px(B.get(), 3, 3), 0xFF000000u);
    EXPECT_EQ(Px(B.get(), 7, 5), 0xFF000000u | 44);
    EXPECT_EQ(Px(B.get(), 9, 9), 0xFF000000u | 88);
    EXPECT_EQ(Px(B.get(), 8, 2), 0xFF000000u | 80);
}

TEST(GPBmpStuff, RippleToothAndTriMoveColumnsDown)
{
    // Each row has its own value, at most 4 × 40 = 160, so it stays within the blue byte and
    // identifies the source row.
    auto Rows = [](int, int Y) { return 0xFF000000u | uint32_t(Y * 40); };
    auto T = Made(4, 5, Rows);
    BmpRippleTooth(T.get(), 2); // offsets 0, 1, 2, 0
    for (int Y = 0; Y < 5; ++Y)
        EXPECT_EQ(Px(T.get(), 0, Y), Rows(0, Y));
    // Column 1 moves down by 1, so row 3 shows the former row 2. Reading an already moved row
    // instead would give row 1 here.
    EXPECT_EQ(Px(T.get(), 1, 3), Rows(0, 2));
    EXPECT_EQ(Px(T.get(), 1, 1), Rows(0, 0));
    EXPECT_EQ(Px(T.get(), 2, 4), Rows(0, 2));
    EXPECT_EQ(Px(T.get(), 2, 2), Rows(0, 0));
    EXPECT_EQ(Px(T.get(), 3, 3), Rows(0, 3));

    auto R = Made(5, 5, Rows);
    BmpRippleTri(R.get(), 2); // offsets 0, 1, 2, 1, 0
    // Column 3 is on the falling side of the wave with offset 1, column 2 is at the peak with 2,
    // and column 4 is back at 0, so its row 1 is untouched.
    EXPECT_EQ(Px(R.get(), 3, 1), Rows(0, 0));
    EXPECT_EQ(Px(R.get(), 2, 2), Rows(0, 0));
    EXPECT_EQ(Px(R.get(), 4, 1), Rows(0, 1));

    // No room to move: unchanged, also for the triangle wave.
    for (auto* Fn : {BmpRippleTooth, BmpRippleTri, BmpRippleRandom}) {
        // With a single row any downward offset would leave the bitmap; the columns differ so that
        // a sideways move would show up too.
        auto Flat = Made(6, 1, [](int X, int) { return 0xFF000000u | uint32_t(X); });
        auto Copy = Made(6, 1, [](int X, int) { return 0xFF000000u | uint32_t(X); });
        Fn(Flat.get(), 5);
        EXPECT_TRUE(Same(Flat.get(), Copy.get()));
    }
}

TEST(GPBmpStuff, SplitBlurAndGaussianBlur)
{
    // The shift binds tighter than the or, so the pattern lands in the green channel.
    auto Pattern = [](int X, int Y) { return 0xFF000000u | uint32_t((X * 37 + Y * 91) % 256) << 8; };
    auto A = Made(8, 6, Pattern);
    auto Ref = Made(8, 6, Pattern);
    // Both calls must be no-ops, which also means A and Ref still start from the same pixels for
    // the comparison that follows.
    BmpSplitBlur(A.get(), 8); // distance of at least the width
    BmpGaussianBlur(A.get(), -1);
    EXPECT_TRUE(Same(A.get(), Ref.get()));

    // Amount 0 is not a no-op, unlike -1: it equals a single split blur at distance 3.
    BmpGaussianBlur(A.get(), 0);
    BmpSplitBlur(Ref.get(), 3);
    EXPECT_TRUE(Same(A.get(), Ref.get()));
    // Without this the equality above would also hold if neither blur did anything.
    EXPECT_FALSE(Same(A.get(), Made(8, 6, Pattern).get()));

    // In place, and the bottom row is its own lower sample: (0,0) becomes 255 div 4 = 63,
    // (1,0) 63 div 4 = 15, then (0,1) = (63 + 0 + 15 + 255) div 4 = 83.
    auto Two = Made(3, 2, [](int X, int Y) { return Y == 1 && X == 1 ? 0xFF0000FFu : 0xFF000000u; });
    // Only the blue byte of (1,1) is set, so the sums in the comment above can be read directly:
    // 63 is 0x3F and 83 is 0x53.
    BmpSplitBlur(Two.get(), 1);
    EXPECT_EQ(Px(Two.get(), 0, 0), 0xFF00003Fu);
    EXPECT_EQ(Px(Two.get(), 0, 1), 0xFF000053u);
    EXPECT_EQ(Px(Two.get(), 2, 1), 0xFF000000u); // the last column keeps its value
}

TEST(GPBmpStuff, ClearAlphaRectStaysInsideTheBitmap)
{
    auto B = Filled(4, 4, 0xFF102030);
    BmpClearAlphaRect(B.get(), TRect(2, 2, 100, 100));
    // Right and bottom are inclusive: a rectangle ending at 0, 0 still clears the alpha of pixel
    // (0,0). The colour channels keep their values.
    BmpClearAlphaRect(B.get(), TRect(-50, -50, 0, 0));
    EXPECT_EQ(Px(B.get(), 3, 3), 0x00102030u);
    EXPECT_EQ(Px(B.get(), 2, 2), 0x00102030u);
    EXPECT_EQ(Px(B.get(), 0, 0), 0x00102030u);
    EXPECT_EQ(Px(B.get(), 1, 1), 0xFF102030u);
}

TEST(GPBmpStuff, SharedKernelsAreSquareAndSeparate)
{
    // Convolution takes the window size from the kernel, so a row of another length than the row
    // count would break the square window.
    for (const TDyn2DArray* K : {&KernelGaussian3x3, &KernelGaussian5x5, &KernelGaussian5x5B, &KernelGaussian7x7,
                                 &KernelKirschNorth, &KernelKirschWest, &KernelLaplacian3x3, &KernelLaplacian5x5,
                                 &KernelMean3x3, &KernelMean5x5, &KernelLowPass3x3, &KernelLowPass5x5, &KernelPrewittX,
                                 &KernelPrewittY, &KernelSharpen3x3, &KernelSobelX, &KernelSobelY})
        for (const TDynArray& Row : *K)
            EXPECT_EQ(Row.size(), K->size());
    auto Sum = [](const TDyn2DArray& K) {
        double S = 0;
        for (const auto& R : K)
            for (float V : R)
                S += V;
        return S;
    };
    // The weights are whole numbers, so the sums are exact and EXPECT_EQ is enough. The Laplacian
    // sums to 0, which makes it answer 0 on a uniform area.
    EXPECT_EQ(Sum(KernelGaussian5x5), 159);
    EXPECT_EQ(Sum(KernelGaussian7x7), 140);
    EXPECT_EQ(Sum(KernelLowPass5x5), 60);
    EXPECT_EQ(Sum(KernelLaplacian5x5), 0);
    EXPECT_EQ(KernelLowPass3x3, KernelGaussian3x3);
    // Equal weights but different row buffers, so the two kernels don't share storage.
    EXPECT_NE(KernelLowPass3x3[0].constData(), KernelGaussian3x3[0].constData());
}

TEST(GPBmpStuff, ConvolutionLeavesATransparentFrame)
{
    // A 3 × 3 window needs a border of 1, which leaves a 2 × 2 bitmap without any inside pixel;
    // everything is transparent.
    ExpectFramed(ConvolveKernel(Filled(2, 2, 0xFF808080), KernelGaussian3x3, 1.0f / 16, 0).get(), 1, 0);
    ExpectFramed(ConvolveKernel(Filled(6, 5, 0xFF4080C0), KernelGaussian3x3, 1.0f / 16, 0).get(), 1, 0xFF4080C0);
    // Both Sobel sums are 0 on a uniform area, so the colour turns black while the source alpha
    // 0x80 is kept.
    ExpectFramed(ConvolveKernelPair(Filled(5, 5, 0x80FFFFFF), KernelSobelX, KernelSobelY).get(), 1, 0x80000000);
    // Kernels with short rows have no defined result but never read beyond them.
    TDyn2DArray Short;
    AddKernelRow(Short, {1});
    AddKernelRow(Short, {1});
    AddKernelRow(Short, {1});
    // A frame of 3 covers the whole 5 × 5 bitmap, so this expects transparent black everywhere and
    // the Inside argument is never used.
    ExpectFramed(ConvolveKernel(Filled(5, 5, 0xFF808080), Short, 1, 0).get(), 3, 0);
    ExpectFramed(ConvolveKernel(Filled(5, 5, 0xFF808080), TDyn2DArray(), 1, 0).get(), 3, 0);
}

TEST(GPBmpStuff, SmoothAndRankFilter)
{
    auto Src = Filled(4, 4, 0xFF010203);
    // Taken before the move, after which Src is empty. With sftNone the very same bitmap has to
    // come back, not a copy.
    TGPBitmap* Raw = Src.get();
    EXPECT_EQ(BmpSmooth(std::move(Src), sftNone).get(), Raw);

    auto Pattern = [](int X, int Y) {
        return uint32_t(0x10000 * X + Y) | (X == 1 && Y == 1 ? 0x80000000u : 0xFF000000u);
    };
    // Window size 1 must copy every pixel, including the centre's alpha of 0x80.
    auto Copy = BmpRankFilter(Made(3, 3, Pattern), 1);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X)
            EXPECT_EQ(Px(Copy.get(), X, Y), Pattern(X, Y));
    // Position 1 of the nine sorted signed values; alpha 0x80 and 0xFF are both negative,
    // 0x80… sorts first, then the smallest of the 0xFF… values.
    auto Rank = BmpRankFilter(Made(3, 3, Pattern), 3);
    // Positions count from 0: 0x80010001 is at 0 and 0xFF000000, the pixel at (0,0), at 1.
    EXPECT_EQ(Px(Rank.get(), 1, 1), Pattern(0, 0));
}

TEST(GPBmpStuff, BoxBlurMatchesTheSequenceWindow)
{
    auto Pattern = [](int X, int Y) {
        return 0xFF000000u | uint32_t((X * 53 + Y * 29) % 256) << 16 | uint32_t(X * 7 + Y);
    };
    const int W = 7, H = 5;
    // Covers a plain copy (1), even sizes, and 15, whose window reaches beyond the bitmap on every
    // side.
    for (int Size : {1, 2, 3, 4, 5, 9, 15}) {
        auto Out = BmpBoxBlur(Made(W, H, Pattern), Size);
        // Rounding down makes an even size use the next odd window: size 2 gives 1, so 3 × 3
        // samples are added up.
        const int Hh = Size / 2;
        const int N = W * H;
        for (int I = 0; I < N; ++I) {
            long long Sum[3] = {0, 0, 0};
            for (int Dy = -Hh; Dy <= Hh; ++Dy)
                for (int Dx = -Hh; Dx <= Hh; ++Dx) {
                    // The window runs over the pixels as one sequence, and only its two ends are
                    // clamped. At the end of row 0 (I = 6, W = 7) the right neighbour is P = 7,
                    // the first pixel of row 1.
                    const int P = std::clamp(I + Dx + Dy * W, 0, N - 1);
                    const ARGB C = Pattern(P % W, P / W);
                    for (int Ch = 0; Ch < 3; ++Ch)
                        Sum[Ch] += (C >> (8 * Ch)) & 0xFF;
                }
            ARGB Want = 0xFF000000u;
            // The divisor is Size × Size even when more samples were added, so even sizes brighten
            // and the cap at 255 is needed. Keep the multiplication by the reciprocal: a true
            // division may truncate to another value.
            for (int Ch = 0; Ch < 3; ++Ch)
                Want |= uint32_t(std::min<long long>(255, (long long)(Sum[Ch] * (1.0 / (Size * Size))))) << (8 * Ch);
            ASSERT_EQ(Px(Out.get(), I % W, I / W), Want) << "size " << Size << " pixel " << I;
        }
    }
    auto Uniform = BmpBoxBlur(Filled(4, 4, 0xFF646464), 2);
    EXPECT_EQ(Px(Uniform.get(), 0, 0), 0xFFE1E1E1u); // nine samples of 100 times a quarter
}

TEST(GPBmpStuff, DilateErodeAndColorAverage)
{
    auto Checker = [](int X, int Y) { return (X + Y) % 2 ? 0xFF102030u : 0xFF405060u; };
    auto E = BmpDilateErode(Made(5, 5, Checker), 3, true, true, false, false);
    // The centre is 0x405060 and its window also holds 0x102030, so the minimum of blue is 0x30;
    // red and green keep the centre's values.
    EXPECT_EQ(Px(E.get(), 2, 2), 0xFF405030u); // only blue takes the window minimum
    auto D = BmpDilateErode(Made(5, 5, Checker), 3, false, false, false, true);
    EXPECT_EQ(Px(D.get(), 1, 2), 0xFF402030u); // red takes the maximum, green and blue stay
    EXPECT_EQ(Px(D.get(), 0, 0), 0u);

    ExpectFramed(BmpColorAverage(Filled(5, 5, 0xFF0A141E), 3, true, true, true, cstNone).get(), 1, 0xFF0A141E);
    // With all three channels switched off the uniform colour still comes through, not black.
    ExpectFramed(BmpColorAverage(Filled(5, 5, 0xFF0A141E), 3, false, false, false, cstNone).get(), 1, 0xFF0A141E);
    // These shifts run opposite to those of BmpSwapColors above: cstShiftLeft turns 0A141E into
    // 1E0A14, which there is the result of cwtShiftRight.
    ExpectFramed(BmpColorAverage(Filled(5, 5, 0xFF0A141E), 3, true, true, true, cstShiftLeft).get(), 1, 0xFF1E0A14);
    ExpectFramed(BmpColorAverage(Filled(5, 5, 0xFF0A141E), 3, true, true, true, cstShiftRight).get(), 1, 0xFF141E0A);
}

TEST(GPBmpStuff, DistortionKeepsSizeAndFrame)
{
    RandSeed = 7;
    auto Out = BmpDistortion(Filled(6, 6, 0xFF336699), 0);
    ExpectFramed(Out.get(), 1, 0xFF336699);
    // The same seed, now with a huge distance. Only the size is checked, so this is about the call
    // getting through with such offsets.
    RandSeed = 7;
    auto Big = BmpDistortion(Filled(6, 6, 0xFF336699), 1'000'000'000);
    ASSERT_EQ(Big->GetWidth(), 6u);
}

TEST(GPBmpStuff, EdgeMaskMarksDifferencesAtTheThreshold)
{
    // The comparison includes the threshold: a uniform area has difference 0, which is below 1 and
    // gives black, but reaches 0 and gives white.
    ExpectFramed(BmpEdgeMask(Filled(5, 5, 0xFF808080).get(), 1).get(), 1, 0xFF000000);
    ExpectFramed(BmpEdgeMask(Filled(5, 5, 0xFF808080).get(), 0).get(), 1, 0xFFFFFFFF);
    auto Split = Made(6, 4, [](int X, int) { return X < 3 ? 0xFF000000u : 0xFFFFFFFFu; });
    auto M = BmpEdgeMask(Split.get(), 255);
    // Columns 2 and 3 each have black on one side and white on the other, a difference of at least
    // 255. Column 1 has black on both sides and stays unmarked.
    EXPECT_EQ(Px(M.get(), 2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Px(M.get(), 3, 2), 0xFFFFFFFFu);
    EXPECT_EQ(Px(M.get(), 1, 1), 0xFF000000u);
    auto T = BmpTraceEdges(Split.get(), 255, 0xFF00FF00);
    EXPECT_EQ(Px(T.get(), 2, 1), 0xFF00FF00u);
    EXPECT_EQ(Px(T.get(), 0, 0), 0xFF000000u); // a copy of the source outside the edges
}

TEST(GPBmpStuff, CartoonAndAbstractColors)
{
    auto Soft = [](int X, int Y) { return 0xFF000000u | uint32_t(100 + (X + Y) % 3); };
    // The levels differ by 2 at most, far below 255, so no edge is drawn and the centre keeps its
    // colour; column 0 belongs to the transparent frame.
    auto C = BmpCartoon(Made(5, 5, Soft), 255, sftNone);
    EXPECT_EQ(Px(C.get(), 2, 2), Soft(2, 2));
    EXPECT_EQ(Px(C.get(), 0, 2), 0u);

    auto Pic = [](int X, int) { return X == 2 ? 0xFFFFFFFFu : 0xFF0A141Eu; };
    auto A = BmpAbstractColors(Made(5, 5, Pic), 1, 100, true, true, true, ettColorInversion, cstNone);
    // Column 1 touches the white column, so it counts as an edge and gets the inverted colour: 255
    // - 0x0A = 0xF5, 255 - 0x14 = 0xEB, 255 - 0x1E = 0xE1.
    EXPECT_EQ(Px(A.get(), 1, 2), 0xFFF5EBE1u);
    auto H = BmpAbstractColors(Made(5, 5, Pic), 1, 100, true, true, true, ettHalfIntensity, cstNone);
    EXPECT_EQ(Px(H.get(), 1, 2), 0xFF050A0Fu);
}

TEST(GPBmpStuff, OilPaintingPicksTheMostFrequentLevel)
{
    auto Pic = [](int X, int Y) { return 0xFF000000u | uint32_t(X * 10 + Y); };
    // Zero and negative counts act as one level, so all nine pixels fall together and the result
    // is their mean, 99 / 9 = 11.
    for (int Levels : {1, 0, -3}) {
        auto O = BmpOilPaintingCore(Made(3, 3, Pic).get(), Levels, 3);
        EXPECT_EQ(Px(O.get(), 1, 1), 0xFF00000Bu); // the window mean of 0..22: 11
    }
    auto Two = [](int X, int) { return X == 0 ? 0xFF000000u : 0xFFFFFFFFu; };
    // Three black pixels against six white ones: the fuller level decides, and its mean is pure
    // white, not a mixture.
    auto O = BmpOilPaintingCore(Made(3, 3, Two).get(), 2, 3);
    EXPECT_EQ(Px(O.get(), 1, 1), 0xFFFFFFFFu);
    // An extreme level count must give the same pixel as 2 levels do.
    auto Huge = BmpOilPaintingCore(Made(3, 3, Two).get(), INT32_MAX, 3);
    EXPECT_EQ(Px(Huge.get(), 1, 1), 0xFFFFFFFFu);
    auto E = BmpOilPainting(Made(4, 3, Two), true, 2, 3, 255);
    EXPECT_EQ(Px(E.get(), 1, 1), 0xFF000000u); // beside the boundary: an edge, painted black
}

TEST(GPBmpStuff, EdgePatternScaleAndFuzzyBlur)
{
    ASSERT_EQ(EdgePatterns().size(), 16);
    EXPECT_TRUE(std::is_sorted(EdgePatterns().begin(), EdgePatterns().end()));

    // A frame of 0 means every pixel is checked, the border included.
    auto Uniform = BmpEdgePatternScale(Filled(4, 4, 0xFF646464), 2.0);
    ExpectFramed(Uniform.get(), 0, 0xFF646464);
    auto Step = [](int X, int) { return X >= 2 ? 0xFFC8C8C8u : 0xFF000000u; };
    // Where a pattern is found the bright level is scaled: 0xC8 is 200, times 0.5 is 100, or 0x64.
    auto S = BmpEdgePatternScale(Made(5, 5, Step), 0.5);
    EXPECT_EQ(Px(S.get(), 2, 2), 0xFF646464u); // window 011 011 011
    EXPECT_EQ(Px(S.get(), 3, 2), 0xFFC8C8C8u); // uniform window: no pattern
    EXPECT_EQ(Px(S.get(), 4, 2), 0xFF646464u); // the window continues in the next row: 110 110 110
    auto Same1 = BmpEdgePatternScale(Made(5, 5, Step), 1.0);
    EXPECT_TRUE(Same(Same1.get(), Made(5, 5, Step).get()));
    // A uniform area has no pattern, so neither factor may change its brightness.
    auto F = BmpFuzzyBlur(Filled(5, 5, 0xFF646464), 3, 2.0, 0.5);
    ExpectFramed(F.get(), 0, 0xFF646464);
}

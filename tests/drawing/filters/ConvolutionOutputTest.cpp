// Pins the exact output of every convolution filter: the fast paths must reproduce the plain
// double-precision window sums byte for byte, borders and alpha included.
#include <gtest/gtest.h>

#include "drawing/filters/GPBmpStuff.h"
#include "drawing/filters/GPConvolutionFilters.h"
#include "FilterBitmaps.h"

#include <functional>

using namespace FilterBitmaps;

namespace {

// Noise from a fixed linear congruential sequence; alpha random too when WithAlpha.
Bmp Noise(int W, int H, uint32_t Seed, bool WithAlpha)
{
    uint32_t S = Seed;
    return Made(W, H, [&](int, int) {
        S = S * 1664525u + 1013904223u;
        const uint32_t V = S >> 8;
        return ARGB(WithAlpha ? (V | 0xFF000000u) ^ ((S & 0xFF) << 24) : (V | 0xFF000000u));
    });
}

uint64_t Hash(TGPBitmap* B)
{
    uint64_t H = 1469598103934665603ull;
    for (int Y = 0; Y < int(B->GetHeight()); ++Y)
        for (int X = 0; X < int(B->GetWidth()); ++X) {
            const ARGB C = Px(B, X, Y);
            for (int I = 0; I < 4; ++I)
                H = (H ^ ((C >> (8 * I)) & 0xFF)) * 1099511628211ull;
        }
    return H;
}

struct Source {
    int W, H;
    uint32_t Seed;
    bool Alpha;
};

// Odd sizes, a single pixel, a bitmap no bigger than a 5 × 5 window, random alpha, and one
// large enough to be split over threads.
const Source Sources[] = {
    {37, 23, 7, false}, {1, 1, 3, false}, {5, 5, 11, true}, {37, 23, 19, true}, {301, 157, 23, true}};

// The hashes of the filter's output for every source, chained; on one thread, on three (bands
// of unequal height) and on one per core, which must all agree.
uint64_t HashOver(const std::function<Bmp(Bmp)>& Filter)
{
    uint64_t First = 0;
    for (const int32_t Threads : {1, 3, 0}) {
        SetFilterThreadCount(Threads);
        uint64_t H = 0;
        for (const Source& S : Sources)
            H = H * 31 + Hash(Filter(Noise(S.W, S.H, S.Seed, S.Alpha)).get());
        if (Threads == 1)
            First = H;
        EXPECT_EQ(H, First) << Threads << " threads";
    }
    return First;
}

} // namespace

TEST(ConvolutionOutput, SmoothingFiltersKeepTheirBytes)
{
    const struct {
        TSmoothingFilterType Type;
        uint64_t Expected;
    } Cases[] = {
        {sftGaussian3x3, 10208290206837427160ull}, {sftGaussian5x5, 7296381503157348594ull},
        {sftGaussian7x7, 7235726023764247935ull},  {sftMean3x3, 16493904751444349627ull},
        {sftMean5x5, 4752655063679410105ull},      {sftLowPass3x3, 10208290206837427160ull},
        {sftLowPass5x5, 11626557055215291462ull},  {sftSharpen3x3, 7882036110087837085ull},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(HashOver([&](Bmp B) { return BmpSmooth(std::move(B), C.Type); }), C.Expected)
            << "smoothing filter " << int(C.Type);
}

TEST(ConvolutionOutput, KernelsOutsideTheCatalogueKeepTheirBytes)
{
    EXPECT_EQ(HashOver([](Bmp B) { return ConvolveKernel(std::move(B), KernelGaussian5x5B, 1.0f / 256, 0); }),
              14285031006347547586ull);
    // Fractional weights and factor, with a bias.
    const TDyn2DArray Fractional = MakeKernel({{0.5f, -1.25f, 0.5f}, {1, 3.75f, 1}, {0.5f, -1.25f, 0.5f}});
    EXPECT_EQ(HashOver([&](Bmp B) { return ConvolveKernel(std::move(B), Fractional, 0.3f, 7.5f); }),
              9014593148592683948ull);
    EXPECT_EQ(HashOver([](Bmp B) { return ConvolveKernelPair(std::move(B), KernelSobelX, KernelSobelY); }),
              4675049994442131554ull);
}

TEST(ConvolutionOutput, CatalogueFiltersKeepTheirBytes)
{
    const uint64_t Expected[cftSoften + 1] = {
        0,
        0x3cc179b6ebe4b6a6ull,
        0xc5ca0685232ee331ull,
        0x8dab21db76a4cbd8ull,
        0x6541f451b96ca8f2ull,
        0x9f6c3f33b7741c28ull,
        0x057663f49717362dull,
        0x1f21248e95f4e631ull,
        0x4b54478d0267959bull,
        0x4a2fe12563175d95ull,
        0x5a69314097dc6dc1ull,
        0xf45b3ca801811da7ull,
        0x8bbc74946d75a090ull,
        0x4b54478d0267959bull,
        0xd20538b533865869ull,
        0x3890b438f5507c4cull,
        0x316820a03b95ec1aull,
        0x61064879560993a1ull,
        0xfd4aae9d1e1b9b51ull,
        0xc16addf3a013b7e6ull,
        0xaa5298b36e0ceb03ull,
        0x707696a68dfb8d7eull,
        0xa36548326d5abba9ull,
        0xa06df0ec83db4b86ull,
        0x40e11d3351ea4862ull,
        0x203a57c7abaf884aull,
        0xafb822364a28a8d8ull,
        0x1a32a987a065a6ccull,
        0xd6277425e771ec2bull,
        0xa2cf4598c064bc7full,
        0xcfcee6d4c903cf47ull,
        0x94b362f4bf1d74e1ull,
        0xfe026e6b06bdc113ull,
        0x1dcf370c18678482ull,
        0x661de2273f8c86e6ull,
        0x9b732116af2f8103ull,
        0x97e84e3e12b1b9a3ull,
        0x443f9c001c416cfcull,
        0x16120847ef441da8ull,
        0x3efe312e286306dcull,
        0xf59b82af772b3382ull,
    };
    TGPConvolutionFilters Cat;
    for (int T = cftBlur3x3; T <= cftSoften; ++T) {
        const TGPConvolutionFilterBase* F = Cat.GetFilter(TConvolutionFilterType(T));
        EXPECT_EQ(HashOver([&](Bmp B) { return ApplyConvolutionFilter(std::move(B), F); }), Expected[T])
            << "catalogue filter " << T;
    }
}

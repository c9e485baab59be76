// Small bitmaps for the filter tests: built pixel by pixel and read back.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdiplus/Image.h"

#include <functional>
#include <memory>

namespace FilterBitmaps {

using Bmp = std::unique_ptr<TGPBitmap>;

inline Bmp Made(int W, int H, const std::function<ARGB(int, int)>& Fn)
{
    auto B = std::make_unique<TGPBitmap>(W, H, PixelFormat32bppARGB);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->SetPixel(X, Y, Fn(X, Y));
    return B;
}

inline Bmp Filled(int W, int H, ARGB C)
{
    return Made(W, H, [C](int, int) { return C; });
}

inline ARGB Px(TGPBitmap* B, int X, int Y)
{
    ARGB C = 0;
    EXPECT_EQ(B->GetPixel(X, Y, C), Ok);
    return C;
}

// Opaque colour inside, transparent black in a frame of width F.
inline void ExpectFramed(TGPBitmap* B, int F, ARGB Inside)
{
    for (int Y = 0; Y < int(B->GetHeight()); ++Y)
        for (int X = 0; X < int(B->GetWidth()); ++X) {
            const bool In = X >= F && Y >= F && X < int(B->GetWidth()) - F && Y < int(B->GetHeight()) - F;
            ASSERT_EQ(Px(B, X, Y), In ? Inside : 0u) << X << "," << Y;
        }
}

} // namespace FilterBitmaps

// A small white bitmap with a graphics object on it, for tests of the style painters.
#pragma once

#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

struct TPaintFixture {
    TPaintFixture(int W, int H) : Bitmap(W, H, PixelFormat32bppARGB)
    {
        Graphics = std::make_unique<TGPGraphics>(&Bitmap);
        Graphics->Clear(0xFFFFFFFFu);
        // Pixel (i, j) covers [i, i + 1) x [j, j + 1), so whole-unit rectangles meet whole pixels.
        Graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
    }
    // Ends the painting so that the pixels can be read.
    void Done() { Graphics.reset(); }
    ARGB Pixel(int X, int Y)
    {
        Done();
        ARGB C = 0;
        EXPECT_EQ(Bitmap.GetPixel(X, Y, C), Ok);
        return C;
    }

    TGPBitmap Bitmap;
    std::unique_ptr<TGPGraphics> Graphics;
};

// Largest channel difference of two ARGB colours.
inline int ColorDistance(ARGB A, ARGB B)
{
    int D = 0;
    for (int Shift = 0; Shift < 32; Shift += 8)
        D = std::max(D, std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)));
    return D;
}

inline QByteArray WrittenBy(const std::function<void(TWriter&)>& Write)
{
    TMemoryStream Ms;
    {
        TWriter W(&Ms, 1024);
        Write(W);
    }
    return Ms.ToBytes();
}

template <typename Fn>
void ReadFrom(const QByteArray& Bytes, Fn&& Read)
{
    TBytesStream Bs(Bytes);
    TReader R(&Bs, 1024);
    Read(R);
}

// Test helpers for the drawing tests: a white canvas, a bitmap's pixel, the world transform of a
// graphics object and the bounds of a path.
#pragma once

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>

inline QImage WhiteCanvas(int W, int H)
{
    QImage Img(W, H, QImage::Format_ARGB32);
    Img.fill(0xFFFFFFFF);
    return Img;
}

inline ARGB BitmapPixel(const TGPBitmap& B, int X, int Y)
{
    ARGB C = 0;
    EXPECT_EQ(B.GetPixel(X, Y, C), Ok);
    return C;
}

// The six elements of the graphics object's world transform.
inline std::array<float, 6> WorldElements(const TGPGraphics& G)
{
    TGPMatrix M;
    G.GetTransform(&M);
    std::array<float, 6> E{};
    M.GetElements(E.data());
    return E;
}

inline TGPRectF PathBounds(const TGPGraphicsPath& P)
{
    TGPRectF B{};
    P.GetBounds(&B);
    return B;
}

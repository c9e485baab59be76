// Tolerant comparisons of points and rectangles for the shape tests.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <gtest/gtest.h>

inline void ExpectPoint(const TGPPointF& P, float X, float Y, float Tol = 1e-5f)
{
    EXPECT_NEAR(P.X, X, Tol);
    EXPECT_NEAR(P.Y, Y, Tol);
}

inline void ExpectRect(const TGPRectF& R, float X, float Y, float W, float H, float Tol = 1e-4f)
{
    EXPECT_NEAR(R.X, X, Tol);
    EXPECT_NEAR(R.Y, Y, Tol);
    EXPECT_NEAR(R.Width, W, Tol);
    EXPECT_NEAR(R.Height, H, Tol);
}

/*
 * Converts a GDI+ path into the current path of a device context and reads it back as points and
 * types. PathToGdiPath must run first and leave the path bracket closed, because GetPath returns
 * only a finished path.
 */
#include <gtest/gtest.h>

#include "drawing/gdiplus/PathHelpers.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <vector>

namespace {

// The two arrays run in parallel: Types[I] tells how Points[I] is reached.
struct TGdiPath {
    std::vector<TPoint> Points;
    std::vector<BYTE> Types;
};

TGdiPath ReadPath(HDC DC)
{
    TGdiPath R;
    // Size 0 asks only for the number of points, which then sizes both arrays. No points or an
    // error gives an empty result.
    const int N = GetPath(DC, nullptr, nullptr, 0);
    if (N <= 0)
        return R;
    R.Points.resize(size_t(N));
    R.Types.resize(size_t(N));
    GetPath(DC, R.Points.data(), R.Types.data(), N);
    return R;
}

} // namespace

TEST(PathHelpersGdi, RectangleBecomesMoveThreeLinesAndClose)
{
    TDeviceContext DC;
    TGPGraphicsPath P;
    P.AddRectangle(TGPRectF{10.5f, 20, 30, 40.5f}); // halves round to even
    PathToGdiPath(&DC, &P);
    EXPECT_FALSE(DC.InPathBracket());
    const TGdiPath G = ReadPath(&DC);
    ASSERT_EQ(G.Types.size(), 4u);
    EXPECT_EQ(G.Types[0], PT_MOVETO);
    EXPECT_EQ(G.Types[1], PT_LINETO);
    EXPECT_EQ(G.Types[2], PT_LINETO);
    EXPECT_EQ(G.Types[3], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(G.Points[0], TPoint(10, 20));
    // The right edge 10.5 + 30 = 40.5 rounds to 40, and the bottom 20 + 40.5 = 60.5 rounds to 60.
    EXPECT_EQ(G.Points[1], TPoint(40, 20));
    EXPECT_EQ(G.Points[2], TPoint(40, 60));
}

TEST(PathHelpersGdi, BeziersAndSeveralFigures)
{
    TDeviceContext DC;
    TGPGraphicsPath P;
    P.AddBezier(0.0f, 0.0f, 10.0f, 0.0f, 20.0f, 10.0f, 20.0f, 20.0f);
    // Without a new figure the line would be joined to the end of the curve.
    P.StartFigure();
    P.AddLine(50.0f, 50.0f, 60.0f, 50.0f);
    PathToGdiPath(&DC, &P);
    const TGdiPath G = ReadPath(&DC);
    ASSERT_EQ(G.Types.size(), 6u);
    EXPECT_EQ(G.Types[0], PT_MOVETO);
    EXPECT_EQ(G.Types[1], PT_BEZIERTO);
    EXPECT_EQ(G.Types[3], PT_BEZIERTO);
    EXPECT_EQ(G.Points[3], TPoint(20, 20));
    EXPECT_EQ(G.Types[4], PT_MOVETO);
    EXPECT_EQ(G.Points[5], TPoint(60, 50));
}

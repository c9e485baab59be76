/*
 * Exercises the state a device context carries: the mapping between logical and device points, the
 * save stack and the current path. Each test takes its own screen context and releases it at the
 * end. Within a test the steps build on one another, since modes, extents and origins stay set
 * until changed.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

TEST(GdiMapping, ModesMapPointsWithFlipsAndOrigins)
{
    HDC Dc = GetDC(nullptr);
    ASSERT_EQ(GetDeviceCaps(Dc, LOGPIXELSX), 96);
    // Each pair is checked both ways. At 96 dpi an inch is 254 low metric units, 1000 high English
    // units or 1440 twips, so y = -720 twips lands on 48.
    struct TCase {
        int Mode;
        TPoint Logical, Device;
    };
    // Metric modes grow upwards; 96 dpi screen.
    for (const TCase& C : {TCase{MM_TEXT, {7, 9}, {7, 9}}, TCase{MM_LOMETRIC, {254, -254}, {96, 96}},
                           TCase{MM_HIMETRIC, {2540, 1270}, {96, -48}}, TCase{MM_LOENGLISH, {100, -50}, {96, 48}},
                           TCase{MM_HIENGLISH, {1000, 0}, {96, 0}}, TCase{MM_TWIPS, {1440, -720}, {96, 48}}}) {
        SCOPED_TRACE(C.Mode);
        SetMapMode(Dc, C.Mode);
        TPoint P = C.Logical;
        ASSERT_TRUE(LPtoDP(Dc, &P, 1));
        EXPECT_EQ(P, C.Device);
        ASSERT_TRUE(DPtoLP(Dc, &P, 1));
        EXPECT_EQ(P, C.Logical);
    }

    // Anisotropic with a flipped viewport and both origins.
    SetMapMode(Dc, MM_ANISOTROPIC);
    SetWindowExtEx(Dc, 100, 200, nullptr);
    SetViewportExtEx(Dc, 300, -100, nullptr);
    SetWindowOrgEx(Dc, 10, 20, nullptr);
    SetViewportOrgEx(Dc, 5, 500, nullptr);
    // Device = (logical - window origin) * viewport extent / window extent + viewport origin. For
    // (110, 220) that is 100 * 3 + 5 = 305 and 200 * -0.5 + 500 = 400.
    TPoint Pts[] = {{10, 20}, {110, 220}, {-90, 0}};
    LPtoDP(Dc, Pts, 3);
    EXPECT_EQ(Pts[0], TPoint(5, 500));
    EXPECT_EQ(Pts[1], TPoint(305, 400));
    EXPECT_EQ(Pts[2], TPoint(-295, 510));
    EXPECT_FALSE(SetWindowExtEx(Dc, 0, 5, nullptr)); // a zero extent is refused

    // Isotropic: the smaller scale wins, the flip stays.
    SetMapMode(Dc, MM_ISOTROPIC);
    SetWindowExtEx(Dc, 100, 100, nullptr);
    // Asks for scales of 4 and 2; x is cut to 2, so its extent becomes 200.
    SetViewportExtEx(Dc, 400, -200, nullptr);
    TSize V;
    GetViewportExtEx(Dc, &V);
    EXPECT_EQ(V, TSize(200, -200));

    // The fixed modes ignore extents.
    SetMapMode(Dc, MM_TEXT);
    EXPECT_TRUE(SetWindowExtEx(Dc, 50, 50, nullptr));
    TSize W;
    GetWindowExtEx(Dc, &W);
    EXPECT_EQ(W, TSize(1, 1));
    ReleaseDC(nullptr, Dc);
}

TEST(GdiMapping, SaveAndRestoreBringBackTheState)
{
    HDC Dc = GetDC(nullptr);
    const int Level = SaveDC(Dc);
    EXPECT_EQ(Level, 1);
    SetMapMode(Dc, MM_LOMETRIC);
    SetTextColor(Dc, RGB(1, 2, 3));
    EXPECT_EQ(SaveDC(Dc), 2);
    SetMapMode(Dc, MM_TWIPS);
    // A negative level counts back from the latest save; a positive one names the level itself and
    // drops those above it.
    EXPECT_TRUE(RestoreDC(Dc, -1));
    EXPECT_EQ(GetMapMode(Dc), MM_LOMETRIC);
    EXPECT_TRUE(RestoreDC(Dc, 1));
    EXPECT_EQ(GetMapMode(Dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(Dc), 0u);
    EXPECT_FALSE(RestoreDC(Dc, 1)); // nothing saved any more
    ReleaseDC(nullptr, Dc);
}

TEST(GdiPath, PolyDrawBuildsFiguresAndRejectsBadTypes)
{
    HDC Dc = GetDC(nullptr);
    ASSERT_TRUE(BeginPath(Dc));
    const TPoint Pts[] = {{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}};
    const BYTE Types[] = {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO};
    EXPECT_TRUE(PolyDraw(Dc, Pts, Types, 6));
    // Curve points must come in threes. The refused call must add nothing, or the last type read
    // back would change.
    const BYTE Bad[] = {PT_MOVETO, PT_BEZIERTO};
    EXPECT_FALSE(PolyDraw(Dc, Pts, Bad, 2));
    ASSERT_TRUE(EndPath(Dc));
    const QPainterPath P = GetPathAsQPainterPath(Dc);
    EXPECT_EQ(P.boundingRect(), QRectF(0, 0, 40, 40));
    const int N = GetPath(Dc, nullptr, nullptr, 0);
    // GetPath returns -1 on failure, which must not become a huge size.
    std::vector<TPoint> Out(size_t(std::max(N, 0)));
    std::vector<BYTE> OutTypes(size_t(std::max(N, 0)));
    ASSERT_EQ(GetPath(Dc, Out.data(), OutTypes.data(), N), N);
    EXPECT_EQ(OutTypes[0], PT_MOVETO);
    EXPECT_EQ(OutTypes[2], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(OutTypes.back(), PT_BEZIERTO);
    // Comes after the path has been read, because converting it to a region uses it up.
    HRGN R = PathToRegion(Dc);
    ASSERT_NE(R, nullptr);
    // The triangle covers the side of the diagonal where x is greater than y.
    EXPECT_TRUE(PtInRegion(R, 8, 3)); // inside the closed triangle
    EXPECT_FALSE(PtInRegion(R, 3, 8));
    DeleteObject(R);
    ReleaseDC(nullptr, Dc);
}

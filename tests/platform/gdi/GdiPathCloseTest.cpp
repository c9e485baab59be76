#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

#include <vector>

// The last figure of a path, closed with CloseFigure, is reported like every other closed figure:
// its last point carries the close flag and no line back to the start is added.
TEST(GdiPathClose, LastClosedFigureCarriesTheCloseFlag)
{
    TDeviceContext Dc;
    BeginPath(&Dc);
    for (int F = 0; F < 2; ++F) {
        const int X = F * 100;
        MoveToEx(&Dc, X, 0, nullptr);
        LineTo(&Dc, X + 10, 0);
        LineTo(&Dc, X + 10, 10);
        CloseFigure(&Dc);
    }
    EndPath(&Dc);
    const int N = GetPath(&Dc, nullptr, nullptr, 0);
    ASSERT_EQ(N, 6);
    std::vector<TPoint> Pts(6);
    std::vector<BYTE> Types(6);
    ASSERT_EQ(GetPath(&Dc, Pts.data(), Types.data(), N), 6);
    const BYTE Expected[] = {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE,
                             PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE};
    for (int I = 0; I < 6; ++I)
        EXPECT_EQ(Types[size_t(I)], Expected[I]) << I;
    EXPECT_EQ(Pts[5], TPoint(110, 10));
}

/*
 * Checks region handles by what they contain: areas, boxes, single points and the rectangles they
 * break into. The tests combine, move and convert regions, and the last one uses a region to limit
 * drawing on an image. Regions are owned by the test, which deletes each handle, and a deleted one
 * must be refused as a source.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The region's rectangles do not overlap, so their areas simply add up. An empty region has none
// and gives 0.
int Area(HRGN R)
{
    int A = 0;
    for (const TRect& Rc : RegionRects(R))
        A += Rc.Width() * Rc.Height();
    return A;
}

} // namespace

TEST(GdiRegion, CombineModesGiveAreasAndKinds)
{
    // Two 10x10 squares overlapping in a 5x5 corner.
    struct TCase {
        // With squares of 100 and an overlap of 25, OR gives 100 + 100 - 25 = 175, XOR 150 and
        // DIFF 75. COPY takes the first source alone.
        int Mode, Area, Kind;
    };
    for (const TCase& C :
         {TCase{RGN_AND, 25, SIMPLEREGION}, TCase{RGN_OR, 175, COMPLEXREGION}, TCase{RGN_XOR, 150, COMPLEXREGION},
          TCase{RGN_DIFF, 75, COMPLEXREGION}, TCase{RGN_COPY, 100, SIMPLEREGION}}) {
        SCOPED_TRACE(C.Mode);
        // The target must be an existing region, even if empty; CombineRgn replaces its content
        // and makes no handle.
        HRGN A = CreateRectRgn(0, 0, 10, 10), B = CreateRectRgn(5, 5, 15, 15), D = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(D, A, B, C.Mode), C.Kind);
        EXPECT_EQ(Area(D), C.Area);
        DeleteObject(A);
        DeleteObject(B);
        DeleteObject(D);
    }
    HRGN A = CreateRectRgn(0, 0, 10, 10), B = CreateRectRgn(20, 20, 30, 30), D = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(D, A, B, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(D, A, B, 99), ERROR);
    DeleteObject(B);
    EXPECT_EQ(CombineRgn(D, A, B, RGN_OR), ERROR); // deleted source
    DeleteObject(A);
    DeleteObject(D);
}

TEST(GdiRegion, PointAndRectTestsBoxAndScans)
{
    const TRect R(10, 20, 30, 40);
    HRGN Rgn = CreateRectRgnIndirect(&R);
    EXPECT_TRUE(PtInRegion(Rgn, 10, 20));
    EXPECT_TRUE(PtInRegion(Rgn, 29, 39));
    EXPECT_FALSE(PtInRegion(Rgn, 30, 39)); // right and bottom lie outside
    EXPECT_FALSE(PtInRegion(Rgn, 29, 40));
    // Touching starts at x = 30, the first column outside, so it shares no pixel. Overlapping
    // shares just the pixel (29, 39).
    const TRect Touching(30, 20, 40, 40), Overlapping(29, 39, 50, 50);
    EXPECT_FALSE(RectInRegion(Rgn, &Touching));
    EXPECT_TRUE(RectInRegion(Rgn, &Overlapping));
    TRect Box;
    EXPECT_EQ(GetRgnBox(Rgn, &Box), SIMPLEREGION);
    EXPECT_EQ(Box, R);
    EXPECT_EQ(OffsetRgn(Rgn, -10, -20), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(Rgn, 0, 0));

    // An L shape: two bands; a short buffer is refused.
    HRGN L = CreateRectRgn(0, 0, 10, 5);
    HRGN Foot = CreateRectRgn(0, 5, 3, 10);
    // The target may also be one of the sources.
    CombineRgn(L, L, Foot, RGN_OR);
    const DWORD Need = GetRegionData(L, 0, nullptr);
    EXPECT_EQ(Need, sizeof(RGNDATAHEADER) + 2 * sizeof(TRect));
    std::vector<char> Buf(Need);
    auto* Data = reinterpret_cast<RGNDATA*>(Buf.data());
    // One byte too few returns 0 instead of a partial list.
    EXPECT_EQ(GetRegionData(L, Need - 1, Data), 0u);
    ASSERT_EQ(GetRegionData(L, Need, Data), Need);
    EXPECT_EQ(Data->rdh.nCount, 2u);
    EXPECT_EQ(Data->rdh.iType, RDH_RECTANGLES);
    EXPECT_EQ(Data->rdh.rcBound, TRect(0, 0, 10, 10));
    const auto* Rects = reinterpret_cast<const TRect*>(Data->Buffer);
    EXPECT_EQ(Rects[0], TRect(0, 0, 10, 5));
    EXPECT_EQ(Rects[1], TRect(0, 5, 3, 10));

    HRGN Copy = CreateRectRgn(0, 0, 1, 1);
    // RGN_COPY needs no second source, so null is allowed.
    CombineRgn(Copy, L, nullptr, RGN_COPY);
    EXPECT_TRUE(EqualRgn(Copy, L));
    for (HRGN H : {Rgn, L, Foot, Copy})
        DeleteObject(H);
}

TEST(GdiRegion, PolygonFillModesAndEllipses)
{
    // A five-pointed star: its centre is outside with ALTERNATE, inside with WINDING.
    const TPoint Star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    HRGN Alt = CreatePolygonRgn(Star, 5, ALTERNATE);
    HRGN Wind = CreatePolygonRgn(Star, 5, WINDING);
    ASSERT_NE(Alt, nullptr);
    EXPECT_FALSE(PtInRegion(Alt, 50, 50));
    EXPECT_TRUE(PtInRegion(Wind, 50, 50));
    EXPECT_TRUE(PtInRegion(Alt, 50, 10));
    // A single point makes no polygon, and 7 is no fill mode; both give a null handle.
    EXPECT_EQ(CreatePolygonRgn(Star, 1, ALTERNATE), nullptr);
    EXPECT_EQ(CreatePolygonRgn(Star, 5, 7), nullptr);

    const TPoint Square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    HRGN Sq = CreatePolygonRgn(Square, 4, ALTERNATE);
    EXPECT_EQ(Area(Sq), 100); // like the rectangle region (0, 0, 10, 10)

    HRGN E = CreateEllipticRgn(0, 0, 100, 50);
    EXPECT_TRUE(PtInRegion(E, 50, 25));
    // The corner of the box lies outside the curve: (48/50)² + (23/25)² is about 1.77, above 1.
    EXPECT_FALSE(PtInRegion(E, 2, 2));
    TRect Box;
    EXPECT_EQ(GetRgnBox(E, &Box), COMPLEXREGION);
    EXPECT_NEAR(Box.Left, 0, 1);
    EXPECT_NEAR(Box.Top, 0, 1);
    EXPECT_NEAR(Box.Right, 100, 1);
    EXPECT_NEAR(Box.Bottom, 50, 1);
    // The exact area is about 3927; the margin allows for the stepped edge of whole pixels.
    EXPECT_NEAR(Area(E), 3.14159 * 50 * 25, 100);
    for (HRGN H : {Alt, Wind, Sq, E})
        DeleteObject(H);
}

TEST(GdiRegion, FillAndClipOnAnImageContext)
{
    QImage Img(40, 40, QImage::Format_ARGB32);
    Img.fill(Qt::white);
    {
        // The inner block ends the context before the image's pixels are read.
        TDeviceContext Dc(&Img);
        HRGN Clip = CreateRectRgn(0, 0, 20, 40);
        EXPECT_EQ(SelectClipRgn(&Dc, Clip), SIMPLEREGION);
        TRect Box;
        EXPECT_EQ(GetClipBox(&Dc, &Box), SIMPLEREGION);
        EXPECT_EQ(Box, TRect(0, 0, 20, 40));
        HRGN All = CreateRectRgn(0, 0, 40, 40);
        HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
        // The region covers the whole image, so only the clip can keep the right half white.
        EXPECT_TRUE(FillRgn(&Dc, All, Red));
        DeleteObject(Red);
        DeleteObject(All);
        DeleteObject(Clip);
    }
    EXPECT_EQ(Img.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(Img.pixelColor(30, 10), QColor(Qt::white));
}

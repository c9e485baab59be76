/*
 * Paints blend fills into small in-memory images and compares the resulting pixels with the colour
 * table from BuildColorSteps, with a second fill or with the untouched start image. PaintOn is the
 * common route: it copies a start image, opens a device context on the copy, runs the paint
 * callback and hands the pixels back. Fill builds on it for the usual case of a gradient over a
 * whole blank image. The two tests about the clip state and the unreadable background create their
 * own device context, because they look at the context itself or need one without an image.
 */
#include "foundation/styles/GdiBlendFill.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;
constexpr TColor RedC = 0x0000FF; // TColor: red in the low byte

// Runs Paint on a DC over a copy of Start and returns the pixels afterwards.
QImage PaintOn(const QImage& Start, const std::function<void(TDeviceContext*)>& Paint)
{
    // The deep copy keeps Start unchanged, so a caller can compare the result with it afterwards.
    QImage Image = Start.copy();
    {
        // The inner scope destroys the device context before the image is returned, so nothing is
        // still painting on it when the pixels are read.
        TDeviceContext Dc(&Image);
        Paint(&Dc);
    }
    return Image;
}

QImage Blank(int W, int H, QRgb Fill = 0xFF808080u)
{
    // QImage leaves the pixels of a new image uninitialised, so the fill is needed before two
    // images can be compared.
    QImage I(W, H, QImage::Format_RGB32);
    I.fill(Fill);
    return I;
}

// Swaps the byte order: TColor has red in the low byte, QRgb has it in the third. RedC, 0x0000FF,
// becomes qRgb(255, 0, 0).
QRgb ToRgb(TColor C) { return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }

// Clip and gradient area are both the whole image here. The closing 2 is the factor that a later
// test sets to 0.
QImage Fill(TBlendFillType Kind, TColor C1, TColor C2, uint8_t Steps, int W = 100, int H = 100)
{
    return PaintOn(Blank(W, H), [&](TDeviceContext* Dc) {
        BlendFillRect(Dc, TRect(0, 0, W, H), TRect(0, 0, W, H), C1, C2, Kind, Steps, 2);
    });
}

TEST(GdiBlendFill, FewerThanThreeStepsPaintThree)
{
    // Three steps need four table entries, since both end colours are included: FF, AA, 55 and 00
    // per channel for white to black.
    EXPECT_EQ(BuildColorSteps(White, Black, 0).size(), 4u);
    EXPECT_EQ(BuildColorSteps(White, Black, 0)[1], 0xAAAAAAu);
    EXPECT_EQ(BuildColorSteps(0x1000FF00, 0x0, 4)[0], 0x00FF00u); // only the low three bytes
    // Two steps also count as three, so entry 1 is 255 / 3 = 85 = 0x55 and not half of 255.
    EXPECT_EQ(BuildColorSteps(0, 0xFF, 2)[1], 0x55u);
    // 255 / 2 = 127.5 rounds to the even 128
    EXPECT_EQ(BuildColorSteps(0, 0xFF, 254)[127], 0x80u);
    const QImage Three = Fill(bfVert, White, Black, 3);
    for (uint8_t Steps : {0, 1, 2})
        EXPECT_EQ(Fill(bfVert, White, Black, Steps), Three) << int(Steps);
}

// Each case must return without touching a pixel: both colours are the marker, the one colour a
// plain kind uses is the marker, or the kind is one of the two diagonal hatch kinds or bfInvalid.
// The hatch kinds paint nothing even with two real colours.
TEST(GdiBlendFill, InvisibleGradientsLeaveTheDcAlone)
{
    const QImage Start = Blank(40, 40);
    struct Case {
        TBlendFillType Kind;
        TColor C1, C2;
    };
    for (const Case& C :
         {Case{bfVert, GdiTransparentMarker, GdiTransparentMarker}, Case{bfColor1, GdiTransparentMarker, RedC},
          Case{bfColor2, RedC, GdiTransparentMarker}, Case{bfDiagForew, White, Black}, Case{bfDiagBackw, White, Black},
          Case{bfDiagForew, GdiTransparentMarker, RedC}, Case{bfInvalid, RedC, GdiTransparentMarker}}) {
        const QImage After = PaintOn(Start, [&](TDeviceContext* Dc) {
            BlendFillRect(Dc, TRect(0, 0, 40, 40), TRect(0, 0, 40, 40), C.C1, C.C2, C.Kind, 22, 2);
        });
        EXPECT_EQ(After, Start) << int(C.Kind);
    }
}

TEST(GdiBlendFill, FadesIntoThePictureTowardsTheMarker)
{
    // Red follows X and blue follows Y, so a background read from the wrong place shows up: two
    // pixels of offset change a channel by 8, more than the tolerance of 4 below.
    QImage Picture(60, 60, QImage::Format_RGB32);
    for (int Y = 0; Y < 60; ++Y)
        for (int X = 0; X < 60; ++X)
            Picture.setPixel(X, Y, qRgb(X * 4, 200, Y * 4));
    const QImage After = PaintOn(Picture, [](TDeviceContext* Dc) {
        BlendFillRect(Dc, TRect(0, 0, 60, 60), TRect(0, 0, 60, 60), RedC, GdiTransparentMarker, bfVert, 255, 2);
    });
    const QRgb Top = After.pixel(30, 0);
    EXPECT_GE(qRed(Top), 251);
    EXPECT_LE(qGreen(Top), 4);
    EXPECT_LE(qBlue(Top), 4);
    // In the last row the gradient has reached the marker, so the picture must show through almost
    // unchanged at the left edge, the middle and the right edge.
    for (int X : {0, 30, 59}) {
        const QRgb Was = Picture.pixel(X, 59), Now = After.pixel(X, 59);
        EXPECT_LE(std::abs(qRed(Was) - qRed(Now)), 4);
        EXPECT_LE(std::abs(qGreen(Was) - qGreen(Now)), 4);
        EXPECT_LE(std::abs(qBlue(Was) - qBlue(Now)), 4);
    }
    // Halfway down, the red must still be mixed in; without this check a fill of only the first
    // rows would pass.
    EXPECT_NE(After.pixel(30, 30), Picture.pixel(30, 30));
}

TEST(GdiBlendFill, TowardsTheCentreKindsMatchTheCentredSquare)
{
    EXPECT_EQ(Fill(bfToInner, White, Black, 22), Fill(bfSquareM, White, Black, 22));
    // The outward kind equals the centred square with the two colours exchanged, hence Black
    // before White on the right.
    EXPECT_EQ(Fill(bfToOuter, White, Black, 22), Fill(bfSquareM, Black, White, 22));
}

TEST(GdiBlendFill, CornerSquaresShrinkTowardsTheirCorner)
{
    const auto T = BuildColorSteps(White, Black, 22);
    const QImage I = Fill(bfSquareTL, White, Black, 22);
    // Squares of sides 100, 90, ..., 10 at the top left corner in colours 0 to 9.
    EXPECT_EQ(I.pixel(95, 95), ToRgb(T[0]));
    // Later, smaller squares paint over earlier ones, so the last square that contains the pixel
    // decides. (55, 55) lies in the sides 100 to 60 but not in 50, which gives index 4.
    EXPECT_EQ(I.pixel(55, 55), ToRgb(T[4]));
    EXPECT_EQ(I.pixel(5, 5), ToRgb(T[9]));
    EXPECT_EQ(I.pixel(0, 0), ToRgb(T[9]));
    const QImage Br = Fill(bfSquareBR, White, Black, 22);
    // The same squares anchored at the bottom right: the smallest covers 90 to 99, while (2, 2)
    // lies only in the full-size one, because the next starts at 10.
    EXPECT_EQ(Br.pixel(99, 99), ToRgb(T[9]));
    EXPECT_EQ(Br.pixel(2, 2), ToRgb(T[0]));
}

TEST(GdiBlendFill, DiagonalBandsRunFromCornerToCorner)
{
    const auto T = BuildColorSteps(White, Black, 250);
    const QImage I = Fill(bfDiagTL, White, Black, 250, 1000, 1000);
    // The corner already shows entry 1 of the table, not the pure start colour of entry 0.
    EXPECT_EQ(I.pixel(0, 0), ToRgb(T[1]));
    EXPECT_LE(qRed(I.pixel(999, 999)), 2);
    // Bands perpendicular to the diagonal: equal along the anti-diagonal.
    EXPECT_EQ(I.pixel(700, 300), I.pixel(300, 700));
    EXPECT_LT(qRed(I.pixel(600, 600)), qRed(I.pixel(400, 400)));
    // The other three start in their own corner.
    EXPECT_EQ(Fill(bfDiagBR, White, Black, 250, 1000, 1000).pixel(999, 999), ToRgb(T[1]));
    EXPECT_EQ(Fill(bfDiagTR, White, Black, 250, 1000, 1000).pixel(999, 0), ToRgb(T[1]));
    EXPECT_EQ(Fill(bfDiagBL, White, Black, 250, 1000, 1000).pixel(0, 999), ToRgb(T[1]));
}

TEST(GdiBlendFill, EveryKindStaysInsideTheClip)
{
    // Runs through every ordinal below BlendFillTypeCount, so a newly added kind is covered
    // without a change here.
    for (int K = 0; K < BlendFillTypeCount; ++K) {
        const QImage Start = Blank(60, 60);
        const QImage After = PaintOn(Start, [&](TDeviceContext* Dc) {
            // The gradient area is larger than the clip on all sides, so a kind that ignores the
            // clip would paint into the 10-pixel border.
            BlendFillRect(Dc, TRect(10, 10, 50, 50), TRect(0, 0, 60, 60), White, Black, TBlendFillType(K), 30, 2);
        });
        // Counting first gives one failure per kind instead of up to 2000, the number of pixels in
        // the border.
        int Outside = 0;
        for (int Y = 0; Y < 60; ++Y)
            for (int X = 0; X < 60; ++X)
                if ((X < 10 || X >= 50 || Y < 10 || Y >= 50) && After.pixel(X, Y) != Start.pixel(X, Y))
                    ++Outside;
        EXPECT_EQ(Outside, 0) << K;
    }
}

TEST(GdiBlendFill, ClipOfTheDcComesBackAsItWas)
{
    QImage Image = Blank(50, 50);
    TDeviceContext Dc(&Image);
    BlendFillRect(&Dc, TRect(0, 0, 20, 20), TRect(0, 0, 50, 50), White, Black, bfConic, 30, 2);
    // A context that had no clip region must end up with none, which differs from having one that
    // covers everything.
    EXPECT_FALSE(Dc.ClipRegion().has_value());
    // This clip only partly overlaps the fill's own clip of 0 to 20, so a fill that left its
    // narrower region behind would be noticed.
    IntersectClipRect(&Dc, 5, 5, 45, 45);
    const QRegion Before = *Dc.ClipRegion();
    BlendFillRect(&Dc, TRect(0, 0, 20, 20), TRect(0, 0, 50, 50), RedC, GdiTransparentMarker, bfVert, 30, 2);
    ASSERT_TRUE(Dc.ClipRegion().has_value());
    EXPECT_EQ(*Dc.ClipRegion(), Before);
}

TEST(GdiBlendFill, ZeroFactorAndInvertedRectanglesAreHarmless)
{
    const QImage Start = Blank(30, 30);
    // There are no expectations on the pixels: the test passes when both calls return for each
    // kind. Factor 0 gives no size change from step to step, and TRect(25, 25, 5, 5) has its left
    // and top beyond its right and bottom.
    for (TBlendFillType Kind : {bfSquareM, bfRectM, bfCircular, bfElliptic, bfRounded, bfOval}) {
        PaintOn(Start, [&](TDeviceContext* Dc) {
            BlendFillRect(Dc, TRect(0, 0, 30, 30), TRect(0, 0, 30, 30), White, Black, Kind, 255, 0);
            BlendFillRect(Dc, TRect(0, 0, 30, 30), TRect(25, 25, 5, 5), White, Black, Kind, 255, 2);
        });
    }
}

TEST(GdiBlendFill, UnreadableBackgroundRaises)
{
    TDeviceContext Info; // an information context: no pixels to blend with
    // Fading to the marker needs the existing pixels, so the failure to get them must surface as
    // an EOSError and not as a silent skip.
    EXPECT_THROW(
        BlendFillRect(&Info, TRect(0, 0, 10, 10), TRect(0, 0, 10, 10), RedC, GdiTransparentMarker, bfVert, 10, 2),
        EOSError);
}

} // namespace

/*
 * Checks a two-colour blend record in two ways: as a stream of integers and as paint on a small
 * bitmap. The stream tests run a writer lambda through WrittenBy and hand the bytes to ReadFrom,
 * where a reader method fills a record that is then compared. The painting tests fill part of a
 * TPaintFixture, whose background is white, and compare pixels, with a tolerance where a gradient
 * is sampled. Tests that read F.Bitmap directly call Done on the fixture first; those that go
 * through F.Pixel do not.
 */
#include "foundation/styles/BlendInfo.h"

#include "PaintFixture.h"
#include "platform/gdiplus/GdiPlusColors.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(BlendInfo, DefaultsAndNames)
{
    const TBlendInfo B;
    EXPECT_EQ(B.Fill(), bfVert);
    EXPECT_EQ(B.Color1(), 0xFF0000FFu);
    EXPECT_EQ(B.Color2(), 0xFF00FFFFu);
    // A vertical gradient between two colours still counts as solid here, while the record with
    // alpha 0x7F in the next test does not. The answer is not about having a single colour.
    EXPECT_TRUE(B.IsSolidFill());
    // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
    // the "e" of "en" would be swallowed by it.
    EXPECT_EQ(BlendFillNames[bfToOuter],
              QString::fromUtf8("nach au\xC3\x9F"
                                "en"));
    EXPECT_EQ(BlendFillNames[bfDiagBackw], QStringLiteral(" diag. \\ nach innen"));
    EXPECT_EQ(BlendFillNames[bfRounded], QStringLiteral("Abger. Rechteck"));
}

TEST(BlendInfo, WritesColoursInTheirShortestFormAndReadsThemBack)
{
    const TBlendInfo Source(bfHorz, 0x7F010203u, 0xFF0000FFu);
    // Values are little-endian after their tag: 0x7F010203 becomes 03 02 01 7f. 0xFF0000FF is too
    // large for a positive int32, so it takes eight bytes.
    const QByteArray Bytes = WrittenBy([&](TWriter& W) { Source.Write(&W); });
    // int32 tag for the half-transparent colour, int64 tag for the opaque one, then the kind.
    EXPECT_EQ(Bytes.toHex(),
              QByteArray("040302017f"
                         "13ff0000ff00000000"
                         "0204"));
    // Starts with a kind and colours that differ from Source, so a match can only come from the
    // stream.
    TBlendInfo Back(bfColor1, 0, 0);
    ReadFrom(Bytes, [&](TReader& R) { Back.Read(&R); });
    EXPECT_EQ(Back.Color1(), Source.Color1());
    EXPECT_EQ(Back.Color2(), Source.Color2());
    EXPECT_EQ(Back.Fill(), bfHorz);
    EXPECT_FALSE(Back.IsSolidFill());
}

TEST(BlendInfo, OlderRecordForms)
{
    // Write produces the record, Read picks the reader for that record form, and the remaining
    // fields are the expected result.
    struct Case {
        const char* Name;
        std::function<void(TWriter&)> Write;
        std::function<void(TBlendInfo&, TReader&)> Read;
        ARGB Color1, Color2;
        TBlendFillType Fill;
    };
    const Case Cases[] = {
        {"v2 code 3",
         [](TWriter& W) {
             // These colours have red in the low byte and no alpha: 0x0000FF must come back as
             // opaque ARGB red, and a plain 0 as 0xFF000000.
             W.WriteInteger(0x0000FF);
             W.WriteInteger(0xFF0000);
             W.WriteInteger(3);
         },
         [](TBlendInfo& B, TReader& R) { B.ReadV2(&R); }, aclRed, aclBlue, bfHorz},
        {"v2 code 5",
         [](TWriter& W) {
             W.WriteInteger(0);
             W.WriteInteger(0);
             W.WriteInteger(5);
         },
         [](TBlendInfo& B, TReader& R) { B.ReadV2(&R); }, 0xFF000000u, 0xFF000000u, bfRectM},
        {"v2 unknown code",
         [](TWriter& W) {
             W.WriteInteger(0);
             W.WriteInteger(0);
             // An unknown code in this form falls back to bfColor1, whereas Read turns an
             // out-of-range kind into bfInvalid.
             W.WriteInteger(8);
         },
         [](TBlendInfo& B, TReader& R) { B.ReadV2(&R); }, 0xFF000000u, 0xFF000000u, bfColor1},
        {"v3 marker",
         [](TWriter& W) {
             // This one value becomes white with alpha 0; the ordinary colour after it becomes
             // opaque.
             W.WriteInteger(0x10FFFFFF);
             W.WriteInteger(0x0000FF);
             W.WriteInteger(20);
         },
         [](TBlendInfo& B, TReader& R) { B.ReadV3(&R); }, 0x00FFFFFFu, aclRed, bfConic},
        {"v10 order",
         [](TWriter& W) {
             // Both colours come first, then both alphas, then the kind. 128 gives alpha 0x80, and
             // of 0x17F only the low byte 0x7F is kept.
             W.WriteInteger(0x0000FF);
             W.WriteInteger(0xFF0000);
             W.WriteInteger(128);
             W.WriteInteger(0x17F);
             W.WriteInteger(26);
         },
         [](TBlendInfo& B, TReader& R) { B.ReadV10(&R); }, 0x80FF0000u, 0x7F0000FFu, bfHorzR},
        {"kind out of range",
         [](TWriter& W) {
             // Read takes colours as finished ARGB, so 1 and 2 return unchanged with alpha 0 and
             // no swap of red and blue.
             W.WriteInteger(1);
             W.WriteInteger(2);
             W.WriteInteger(31);
         },
         [](TBlendInfo& B, TReader& R) { B.Read(&R); }, 1, 2, bfInvalid},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBlendInfo B;
        ReadFrom(WrittenBy(C.Write), [&](TReader& R) { C.Read(B, R); });
        EXPECT_EQ(B.Color1(), C.Color1);
        EXPECT_EQ(B.Color2(), C.Color2);
        EXPECT_EQ(B.Fill(), C.Fill);
    }
    // The same marker read into a TColorInfo, which keeps colour and alpha apart: the marker gives
    // 0xFFFFFF with alpha 0, the plain colour alpha 255.
    TColorInfo Info;
    ReadFrom(WrittenBy([](TWriter& W) {
                 W.WriteInteger(0x10FFFFFF);
                 W.WriteInteger(5);
                 W.WriteInteger(2);
             }),
             [&](TReader& R) { ReadColorInfoV3(&R, Info); });
    EXPECT_TRUE(Info.ciUsed);
    EXPECT_EQ(Info.ciColor1, 0xFFFFFFu);
    EXPECT_EQ(Info.ciAlpha1, 0);
    EXPECT_EQ(Info.ciAlpha2, 255);
}

TEST(BlendInfo, TruncatedRecordRaisesReadError)
{
    TBlendInfo B;
    // Only the first of three values is present, so Read runs out of bytes at the second colour
    // and has to raise.
    const QByteArray Bytes = WrittenBy([](TWriter& W) { W.WriteInteger(int64_t(0xFF000000u)); });
    EXPECT_THROW(ReadFrom(Bytes, [&](TReader& R) { B.Read(&R); }), EReadError);
}

TEST(BlendInfo, DefaultPaintsBlueAtTheTopAndCyanAtTheBottom)
{
    TPaintFixture F(100, 100);
    FillRectWithBlendInfo(F.Graphics.get(), TGPRectF{0, 0, 100, 100}, TBlendInfo());
    EXPECT_LE(ColorDistance(F.Pixel(50, 0), 0xFF0000FFu), 8);
    EXPECT_LE(ColorDistance(F.Pixel(50, 99), 0xFF00FFFFu), 8);
    // Only green changes between the two default colours, so halfway down it is about 0x80.
    EXPECT_LE(ColorDistance(F.Pixel(50, 50), 0xFF0080FFu), 8);
}

TEST(BlendInfo, NoKindPaintsOutsideTheRectangle)
{
    // Runs one step past the last kind, so that bfInvalid gets a turn as well.
    for (int K = 0; K <= BlendFillTypeCount; ++K) {
        const TBlendFillType Fill = K < BlendFillTypeCount ? TBlendFillType(K) : bfInvalid;
        SCOPED_TRACE(K);
        TPaintFixture F(60, 60);
        // With antialiasing on, an edge that misses the pixel grid would tint neighbouring pixels
        // and show up in Outside.
        F.Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
        GPBlendFillRect(F.Graphics.get(), TGPRectF{10, 10, 30, 30}, aclRed, aclBlue, Fill);
        F.Done();
        int Outside = 0, Inside = 0;
        for (int Y = 0; Y < 60; ++Y)
            for (int X = 0; X < 60; ++X) {
                ARGB C = 0;
                EXPECT_EQ(F.Bitmap.GetPixel(X, Y, C), Ok);
                const bool In = X >= 10 && X < 40 && Y >= 10 && Y < 40;
                (In ? Inside : Outside) += C != aclWhite;
            }
        EXPECT_EQ(Outside, 0);
        // The rectangle covers 30 x 30 = 900 pixels, and a valid kind must change every one of
        // them. bfInvalid must paint nothing.
        EXPECT_EQ(Inside, Fill == bfInvalid ? 0 : 900);
    }
}

TEST(BlendInfo, PainterLeavesClipAndSmoothingAsFound)
{
    TPaintFixture F(50, 50);
    F.Graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    GPBlendFillRect(F.Graphics.get(), TGPRectF{5, 5, 40, 40}, aclRed, aclBlue, bfConic);
    // Drawn on the same Graphics as the conic fill, so state left behind by either call is caught
    // below.
    GPBlendFillRect(F.Graphics.get(), TGPRectF{5, 5, 40, 40}, aclRed, aclBlue, bfSquareTL);
    EXPECT_EQ(F.Graphics->GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_FALSE(F.Graphics->DeviceClip().has_value());
}

TEST(BlendInfo, ReversedKindsSwapTheColours)
{
    // Red to blue in the reversed kind must equal blue to red in the plain one, pixel for pixel
    // and without tolerance.
    for (auto [Plain, Reversed] : {std::pair{bfVert, bfVertR}, std::pair{bfHorz, bfHorzR}}) {
        TPaintFixture A(40, 30), B(40, 30);
        GPBlendFillRect(A.Graphics.get(), TGPRectF{0, 0, 40, 30}, aclRed, aclBlue, Reversed);
        GPBlendFillRect(B.Graphics.get(), TGPRectF{0, 0, 40, 30}, aclBlue, aclRed, Plain);
        A.Done();
        B.Done();
        EXPECT_EQ(A.Bitmap.ToQImage(), B.Bitmap.ToQImage());
    }
}

TEST(BlendInfo, SquareTopLeftSitsInTheGrownRectangle)
{
    // Rect 300 x 100 at (10, 10): grown to (9, 9, 302, 102), square of side 102 at the left.
    TPaintFixture F(330, 130);
    GPBlendFillRect(F.Graphics.get(), TGPRectF{10, 10, 300, 100}, aclRed, aclBlue, bfSquareTL);
    EXPECT_EQ(F.Pixel(200, 60), aclRed); // right of the square: C1
    EXPECT_EQ(F.Pixel(300, 100), aclRed);
    // The square runs from 9 to 111 on both axes, so this pixel lies just inside its top left
    // corner, where the blend is centred, and (108, 108) just inside the opposite one.
    EXPECT_LE(ColorDistance(F.Pixel(10, 10), aclBlue), 16);  // centre point: C2
    EXPECT_LE(ColorDistance(F.Pixel(108, 108), aclRed), 16); // far corner of the square: C1
    EXPECT_GT(ColorDistance(F.Pixel(60, 60), aclRed), 64);   // inside: a blend
}

TEST(BlendInfo, ShapeKindsCentreAndOutline)
{
    { // bfRectM: the path gradient covers everything, C2 in the middle.
        TPaintFixture F(100, 60);
        GPBlendFillRect(F.Graphics.get(), TGPRectF{0, 0, 100, 60}, aclRed, aclBlue, bfRectM);
        EXPECT_LE(ColorDistance(F.Pixel(50, 30), aclBlue), 16);
    }
    { // bfOval on a square is a circle: its corners stay C1.
        TPaintFixture F(100, 100);
        GPBlendFillRect(F.Graphics.get(), TGPRectF{0, 0, 100, 100}, aclRed, aclBlue, bfOval);
        // The circle has radius 50, and (3, 3) is about 66 from its centre, so it lies outside.
        EXPECT_EQ(F.Pixel(3, 3), aclRed);
        EXPECT_EQ(F.Pixel(96, 96), aclRed);
        EXPECT_LE(ColorDistance(F.Pixel(50, 50), aclBlue), 16);
    }
    { // on a wide rectangle a stadium: straight top edge between the round ends.
        TPaintFixture F(200, 60);
        GPBlendFillRect(F.Graphics.get(), TGPRectF{0, 0, 200, 60}, aclRed, aclBlue, bfOval);
        // The left end is a half circle of radius 30 around (30, 30). This pixel is about 38 away
        // and keeps C1, while (100, 4) lies under the straight edge, inside the blend.
        EXPECT_EQ(F.Pixel(3, 3), aclRed);
        EXPECT_NE(F.Pixel(100, 4), aclRed);
    }
}

TEST(BlendInfo, ConicIsMirrorSymmetricWithC1ToTheLeft)
{
    // An odd size gives a true middle row, 50, so rows 50 - D and 50 + D are exact mirror images.
    TPaintFixture F(101, 101);
    GPBlendFillRect(F.Graphics.get(), TGPRectF{0, 0, 101, 101}, aclRed, aclBlue, bfConic);
    F.Done();
    auto Px = [&](int X, int Y) {
        ARGB C = 0;
        EXPECT_EQ(F.Bitmap.GetPixel(X, Y, C), Ok);
        return C;
    };
    EXPECT_EQ(Px(5, 50), aclRed);
    EXPECT_LE(ColorDistance(Px(95, 49), aclBlue), 8);
    for (int X : {20, 50, 80})
        for (int D : {10, 30})
            EXPECT_LE(ColorDistance(Px(X, 50 - D), Px(X, 50 + D)), 4) << X << "," << D;
    const auto Ramp = BuildColorRamp(aclBlue, aclRed);
    EXPECT_EQ(Ramp[0], aclBlue);
    // The second colour is reached at index 128, which puts the midpoint at 64.
    EXPECT_EQ(Ramp[128], aclRed);
    EXPECT_EQ(Ramp[64], 0xFF800080u); // 127.5 and 127.5 round to the even 128
}

TEST(BlendInfo, PathToOuterFollowsTheCallersOutline)
{
    TGPGraphicsPath Star;
    TGPPointF Points[10];
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and advances 36 degrees per point. Even points are tips at radius 48,
        // odd ones notches at radius 20, so the first tip is at (50, 2).
        const double A = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double R = i % 2 ? 20 : 48;
        Points[i] = TGPPointF{float(50 + R * std::cos(A)), float(50 + R * std::sin(A))};
    }
    Star.AddPolygon(Points, 10);
    TPaintFixture F(100, 100);
    GPBlendFillPath(F.Graphics.get(), &Star, TGPRectF{0, 0, 100, 100}, TBlendInfo(bfToOuter, aclRed, aclBlue));
    F.Done();
    ARGB Centre = 0, NearTip = 0, Outside = 0;
    EXPECT_EQ(F.Bitmap.GetPixel(50, 50, Centre), Ok);
    EXPECT_EQ(F.Bitmap.GetPixel(50, 4, NearTip), Ok);
    EXPECT_EQ(F.Bitmap.GetPixel(5, 95, Outside), Ok);
    // This kind has C1 in the middle and C2 at the outline, the opposite of bfRectM and bfOval
    // above.
    EXPECT_LE(ColorDistance(Centre, aclRed), 24);
    EXPECT_LE(ColorDistance(NearTip, aclBlue), 40);
    EXPECT_EQ(Outside, aclWhite);
}

TEST(BlendInfo, ColorInfoPaintersClipToTheirFirstArgument)
{
    TColorInfo Info;
    // TColorInfo colours have red in the low byte, so this is red and must match aclRed on the
    // bitmap.
    Info.ciColor1 = 0x0000FF;
    Info.ciColor2 = 0x0000FF;
    Info.ciFill = bfColor1;
    TPaintFixture F(50, 50);
    // The second rectangle spans the whole bitmap, but painting must stop at x = 20, where the
    // first one ends. The pixel at x = 30 therefore stays white.
    FillRectWithColorInfo(F.Graphics.get(), TGPRectF{0, 0, 20, 50}, TGPRectF{0, 0, 50, 50}, Info);
    F.Done();
    ARGB In = 0, Out = 0;
    EXPECT_EQ(F.Bitmap.GetPixel(10, 25, In), Ok);
    EXPECT_EQ(F.Bitmap.GetPixel(30, 25, Out), Ok);
    EXPECT_EQ(In, aclRed);
    EXPECT_EQ(Out, aclWhite);
}

} // namespace

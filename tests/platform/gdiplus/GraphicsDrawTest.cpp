/*
 * Draws shapes through the graphics, pen and brush classes onto small images and judges the result
 * by reading pixels back: single pixels, the number of dark ones, or the lengths of runs along a
 * row. White makes the usual canvas, Dark turns a pixel into a yes or no, and DarkCount and Runs
 * build on Dark. Drawing mostly sits in an inner block, so the graphics object is gone before the
 * pixels are read. Many tests choose the half pixel offset, which puts whole coordinates on pixel
 * edges, so that the expected areas follow from plain arithmetic. The region test draws nothing
 * and asks the regions themselves.
 */
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

QImage White(int W, int H, double Dpi = 96)
{
    QImage I(W, H, QImage::Format_ARGB32);
    I.fill(Qt::white);
    // QImage stores its resolution as whole dots per metre, so the value is rounded. 254 dpi gives
    // exactly 10,000, while 96 dpi becomes 3,780 and reads back as slightly more than 96.
    I.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
    I.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    return I;
}

// The threshold at half grey lets a partly covered, antialiased edge pixel count as dark or light
// by which side it is nearer to.
bool Dark(const QImage& I, int X, int Y) { return qGray(I.pixel(X, Y)) < 128; }

// The count stands for the painted area, but says nothing of where it lies. Tests in which two
// results have the same area need single pixels checked as well.
int DarkCount(const QImage& I)
{
    int N = 0;
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X)
            N += Dark(I, X, Y);
    return N;
}

// Runs of dark pixels along row Y: the lengths of dashes and of gaps in between.
std::vector<int> Runs(const QImage& I, int Y, bool Of)
{
    std::vector<int> R;
    int Len = 0;
    for (int X = 0; X < I.width(); ++X) {
        // Of picks what is measured: true for dark runs, false for light ones. A row that starts
        // with the other kind adds no zero entry, so index 0 is the first run that exists.
        if (Dark(I, X, Y) == Of) {
            ++Len;
        } else if (Len) {
            R.push_back(Len);
            Len = 0;
        }
    }
    // A run that touches the right edge has no differing pixel after it to close it, so it is
    // added here, at the length the image leaves it.
    if (Len)
        R.push_back(Len);
    return R;
}

} // namespace

// Each size is chosen to come to 100 pixels at 254 dpi: 10 mm / 25.4 * 254 = 100, and 100/254 inch
// * 254 = 100. A wrong factor for one unit changes the dark area from 10,000 pixels.
TEST(GdiGraphics, PageUnitsMapToDevicePixels)
{
    struct TCase {
        Unit U;
        float Size;
        int Pixels;
    };
    // 254 dpi: 10 mm, 1 inch / 2.54 * ..., all giving 100 pixels.
    const TCase Cases[] = {{UnitMillimeter, 10, 100},
                           {UnitInch, 100.f / 254, 100},
                           {UnitPoint, 72.f * 100 / 254, 100},
                           {UnitDocument, 300.f * 100 / 254, 100},
                           {UnitPixel, 100, 100}};
    for (const TCase& C : Cases) {
        QImage Img = White(200, 200, 254);
        {
            TGPGraphics G(&Img);
            EXPECT_NEAR(G.GetDpiX(), 254, 0.01);
            ASSERT_EQ(G.SetPageUnit(C.U), Ok);
            // With the half offset, coordinate 0 is the outer edge of the first pixel, so a square
            // of 100 pixels covers 0 to 99 in both directions.
            G.SetPixelOffsetMode(PixelOffsetModeHalf);
            TGPSolidBrush B(aclBlack);
            G.FillRectangle(&B, 0.f, 0.f, C.Size, C.Size);
        }
        EXPECT_EQ(DarkCount(Img), C.Pixels * C.Pixels) << C.U;
    }
    QImage Img = White(10, 10);
    TGPGraphics G(&Img);
    // The world unit cannot serve as a page unit, and a scale of zero would shrink the page to
    // nothing; both have to be refused by status.
    EXPECT_EQ(G.SetPageUnit(UnitWorld), InvalidParameter);
    EXPECT_EQ(G.SetPageScale(0), InvalidParameter);
}

TEST(GdiGraphics, DeviceContextInBetweenDrawsInDevicePixels)
{
    QImage Img = White(100, 100, 254);
    {
        TGPGraphics G(&Img);
        G.SetPageUnit(UnitMillimeter);
        G.TranslateTransform(5, 5);
        HDC DC = G.GetHDC();
        // This one is an assertion because DC is dereferenced a few lines below.
        ASSERT_NE(DC, nullptr);
        EXPECT_EQ(G.GetHDC(), nullptr); // only one at a time
        EXPECT_EQ(DC->Caps().LogPixelsX, 254);
        // The world transform does not reach the device context: it paints in device pixels.
        HRGN Rgn = CreateRectRgn(0, 0, 10, 10);
        HBRUSH Black = CreateSolidBrush(0);
        EXPECT_TRUE(FillRgn(DC, Rgn, Black));
        DeleteObject(Rgn);
        DeleteObject(Black);
        // The device context has to be given back before G draws again.
        G.ReleaseHDC(DC);
        // The graphics' own state is back after the release.
        TGPSolidBrush B(aclBlack);
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        G.FillRectangle(&B, 0.f, 0.f, 1.f, 1.f); // 1 mm at (5 mm, 5 mm): pixels 50..59
    }
    EXPECT_TRUE(Dark(Img, 0, 0) && Dark(Img, 9, 9));
    EXPECT_FALSE(Dark(Img, 10, 10));
    EXPECT_TRUE(Dark(Img, 50, 50) && Dark(Img, 59, 59));
    EXPECT_FALSE(Dark(Img, 49, 49) || Dark(Img, 60, 60));
    // Two separate squares of 10 x 10 pixels, one from the device context and one from the
    // graphics object: 100 + 100. Any stray pixel breaks the sum.
    EXPECT_EQ(DarkCount(Img), 200);
}

// Without an offset, whole coordinates are pixel centres; with the half offset they are pixel
// edges. A rectangle from 1 to 9 must cover pixels 1 to 8 either way, 8 * 8 = 64, with its right
// and bottom edge left out.
TEST(GdiGraphics, WholeUnitRectanglesCoverTheirOwnPixelsInEveryOffsetMode)
{
    for (PixelOffsetMode Mode : {PixelOffsetModeNone, PixelOffsetModeHalf}) {
        QImage Img = White(12, 12);
        {
            TGPGraphics G(&Img);
            G.SetPixelOffsetMode(Mode);
            TGPSolidBrush B(aclBlack);
            G.FillRectangle(&B, 1, 1, 8, 8);
        }
        EXPECT_EQ(DarkCount(Img), 64) << Mode;
        EXPECT_TRUE(Dark(Img, 1, 1) && Dark(Img, 8, 8)) << Mode;
        EXPECT_FALSE(Dark(Img, 0, 0) || Dark(Img, 9, 9)) << Mode;
    }
}

TEST(GdiGraphics, TransformOrderAndPageScale)
{
    QImage Img = White(100, 100);
    {
        TGPGraphics G(&Img);
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        G.SetPageUnit(UnitPixel);
        G.SetPageScale(2);
        G.TranslateTransform(10, 0);
        // The order matters: x from 0 to 5 is scaled to 0..10, moved to 10..20 and doubled by the
        // page to pixels 20..39. If the move came first, the result would be 40..59, and the
        // checks at 25 and 40 would both fail.
        G.ScaleTransform(2, 1); // prepended: applies to the rectangle first
        TGPSolidBrush B(aclBlack);
        G.FillRectangle(&B, 0.f, 0.f, 5.f, 5.f); // world (0..10) -> (10..20) -> page x2
    }
    EXPECT_TRUE(Dark(Img, 25, 5));
    EXPECT_TRUE(Dark(Img, 39, 9));
    EXPECT_FALSE(Dark(Img, 19, 5));
    EXPECT_FALSE(Dark(Img, 40, 5));
}

// A spans x from 0 to 20 and B from 10 to 30, both 20 high, so the overlap and each remainder
// measure 10 x 20 = 200. Union is 600, and Xor, the two remainders together, 400.
TEST(GdiGraphics, ClipCombinationsKeepExactlyTheRightArea)
{
    struct TCase {
        CombineMode Mode;
        int Dark;
    };
    // Clip A = (0,0,20,20), then B = (10,0,20,20) combined; the whole image is filled.
    const TCase Cases[] = {{CombineModeReplace, 400}, {CombineModeIntersect, 200}, {CombineModeUnion, 600},
                           {CombineModeExclude, 200}, {CombineModeXor, 400},       {CombineModeComplement, 200}};
    for (const TCase& C : Cases) {
        QImage Img = White(40, 40);
        {
            TGPGraphics G(&Img);
            G.SetPixelOffsetMode(PixelOffsetModeHalf);
            G.SetClip(TGPRectF{0, 0, 20, 20});
            ASSERT_EQ(G.SetClip(TGPRectF{10, 0, 20, 20}, C.Mode), Ok);
            TGPSolidBrush B(aclBlack);
            G.FillRectangle(&B, 0.f, 0.f, 40.f, 40.f);
        }
        EXPECT_EQ(DarkCount(Img), C.Dark) << C.Mode;
        // Intersect, Exclude and Complement all leave 200 pixels, so the count cannot tell them
        // apart. Pixel 9 lies in A alone and pixel 10 in the overlap, which shows that A without B
        // was kept.
        if (C.Mode == CombineModeExclude) {
            EXPECT_TRUE(Dark(Img, 9, 5));
            EXPECT_FALSE(Dark(Img, 10, 5));
        }
    }
}

// Clear replaces every pixel, translucent colours included, on each kind of image; a clip keeps
// what lies outside it.
TEST(GdiGraphics, ClearReplacesThePixelsWithinTheClip)
{
    // The formats cover plain alpha, premultiplied alpha and no alpha at all. The expected image
    // has the same format as the tested one, so rounding or dropping of alpha affects both alike.
    for (const QImage::Format F :
         {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGB888}) {
        for (const ARGB Color : {ARGB(0xFF204060), ARGB(0x80C02010)}) {
            for (const bool Clipped : {false, true}) {
                SCOPED_TRACE(testing::Message() << "format " << int(F) << ", colour " << std::hex << Color
                                                << (Clipped ? ", clipped" : ""));
                QImage Img(40, 30, F);
                Img.fill(QColor(10, 200, 30));
                QImage Expected = Img;
                {
                    QPainter P(&Expected);
                    // Source mode writes the colour and its alpha as they are. The default mode
                    // would blend 0x80C02010 with the green beneath, which is just what Clear must
                    // not do.
                    P.setCompositionMode(QPainter::CompositionMode_Source);
                    P.fillRect(Clipped ? QRect(5, 5, 10, 10) : Expected.rect(), QColor::fromRgba(Color));
                }
                {
                    TGPGraphics G(&Img);
                    G.TranslateTransform(3, 2); // moves neither the cleared area nor the clip
                    // The clip is given after the translation and so in moved coordinates: 2 + 3 =
                    // 5 and 3 + 2 = 5, the 10 x 10 square at (5, 5) painted into Expected. Without
                    // a clip the whole image is cleared in spite of the translation.
                    if (Clipped)
                        G.SetClip(TGPRectF{2, 3, 10, 10});
                    EXPECT_EQ(G.Clear(Color), Ok);
                }
                // An assertion ends the test at the first wrong pixel instead of reporting up to
                // 1,200 of them.
                for (int Y = 0; Y < Img.height(); ++Y)
                    for (int X = 0; X < Img.width(); ++X)
                        ASSERT_EQ(Img.pixel(X, Y), Expected.pixel(X, Y)) << X << ", " << Y;
            }
        }
    }
}

TEST(GdiGraphics, ClipStaysInDeviceSpaceAndSaveRestoreBringsItBack)
{
    QImage Img = White(40, 40);
    TGPGraphics G(&Img);
    G.SetPixelOffsetMode(PixelOffsetModeHalf);
    G.SetClip(TGPRectF{0, 0, 10, 10});
    const GraphicsState S = G.Save();
    G.TranslateTransform(20, 20); // does not move the clip
    TGPRectF B;
    // The bounds come back in world coordinates. The clip still starts at device pixel 0, which
    // after the move by 20 is called -20.
    G.GetClipBounds(&B);
    EXPECT_EQ(B, (TGPRectF{-20, -20, 10, 10}));
    // Points are taken in world coordinates too: (5, 5) is now device (25, 25), outside the clip,
    // and (-15, -15) is device (5, 5), inside it.
    EXPECT_FALSE(G.IsVisible(5.f, 5.f));
    EXPECT_TRUE(G.IsVisible(-15.f, -15.f));
    // Dropping the clip first makes sure that what is seen afterwards comes from Restore.
    G.ResetClip();
    G.Restore(S);
    // This needs the transform back, or the point would land at (25, 25); the next check needs the
    // clip back, or (15, 5) would be visible.
    EXPECT_TRUE(G.IsVisible(5.f, 5.f));
    EXPECT_FALSE(G.IsVisible(15.f, 5.f));
    TGPRegion R;
    G.GetClip(&R);
    EXPECT_TRUE(R.IsVisible(9.5f, 9.5f));
    EXPECT_FALSE(R.IsInfinite());
}

// Drawing objects that share one painter (a printer's) each keep their own clip: one that draws again
// after another has set its clip on the painter, or after a device context has clipped it, gives its clip
// again, though the clip is given only once while the painter is left to it.
TEST(GdiGraphics, ObjectsSharingAPainterKeepTheirOwnClips)
{
    QImage Img = White(40, 20);
    QPainter P(&Img);
    TGPGraphics Left(&P);
    TGPGraphics Right(&P);
    Left.SetPixelOffsetMode(PixelOffsetModeHalf);
    Right.SetPixelOffsetMode(PixelOffsetModeHalf);
    Left.SetClip(TGPRectF{0, 0, 20, 20});
    Right.SetClip(TGPRectF{20, 0, 20, 20});
    const TGPSolidBrush Red(0xFFFF0000), Blue(0xFF0000FF), Green(0xFF00FF00);
    Left.FillRectangle(&Red, 0.f, 0.f, 40.f, 20.f);
    Right.FillRectangle(&Blue, 0.f, 0.f, 40.f, 20.f);
    // Each fill covers the whole image, so only the clips keep the halves apart. If Right's clip
    // were still on the painter here, green would land on the right half and leave the left one
    // red.
    Left.FillRectangle(&Green, 0.f, 0.f, 40.f, 20.f);
    EXPECT_EQ(Img.pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(Img.pixel(35, 5), 0xFF0000FFu);
    {
        // A device context on the same painter, clipped to a corner of the right half.
        TDeviceContext Dc(&P);
        HRGN Corner = CreateRectRgn(30, 0, 40, 10);
        SelectClipRgn(&Dc, Corner);
        HBRUSH Black = CreateSolidBrush(0);
        HRGN All = CreateRectRgn(0, 0, 40, 20);
        // The fill asks for the whole image, but the selected clip lets black through only in x
        // 30..39, y 0..9.
        FillRgn(&Dc, All, Black);
        DeleteObject(All);
        DeleteObject(Black);
        DeleteObject(Corner);
    }
    // Red must cover Right's whole half again. Pixel (25, 15) is outside the corner and would stay
    // blue if the device context's clip were still in force, while (5, 5) stays green only if
    // Right's own clip is.
    Right.FillRectangle(&Red, 0.f, 0.f, 40.f, 20.f);
    P.end();
    EXPECT_EQ(Img.pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(Img.pixel(25, 15), 0xFFFF0000u);
    EXPECT_EQ(Img.pixel(35, 5), 0xFFFF0000u);
}

TEST(GdiPen, DashPatternsInPenWidths)
{
    struct TCase {
        DashStyle Style;
        std::vector<int> Dashes, Gaps;
    };
    // Pen width 2: a dash of 3 widths is 6 pixels, a gap of 1 width 2 pixels.
    const TCase Cases[] = {{DashStyleDash, {6, 6, 6}, {2, 2}},
                           {DashStyleDot, {2, 2, 2}, {2, 2}},
                           {DashStyleDashDot, {6, 2, 6}, {2, 2}},
                           {DashStyleDashDotDot, {6, 2, 2, 6}, {2, 2, 2}}};
    for (const TCase& C : Cases) {
        QImage Img = White(24, 8);
        {
            TGPGraphics G(&Img);
            G.SetPixelOffsetMode(PixelOffsetModeHalf);
            TGPPen P(aclBlack, 2);
            P.SetDashStyle(C.Style);
            // The line is 24 pixels long to hold whole patterns: dash and gap take 6 + 2 = 8
            // pixels, so three fit. Dash, dot, dot with their gaps take 16, and the next dash
            // fills 16 to 21.
            G.DrawLine(&P, 0.f, 4.f, 24.f, 4.f);
        }
        const auto D = Runs(Img, 4, true);
        const auto Gp = Runs(Img, 4, false);
        // The second bound keeps a drawing with too few dashes from being read past its end; the
        // size check below then reports it.
        for (size_t I = 0; I < C.Dashes.size() && I < D.size(); ++I)
            EXPECT_EQ(D[I], C.Dashes[I]) << C.Style << " dash " << I;
        for (size_t I = 0; I < C.Gaps.size() && I < Gp.size(); ++I)
            EXPECT_EQ(Gp[I], C.Gaps[I]) << C.Style << " gap " << I;
        // At least, not exactly, because the table lists only the first runs: dots of 2 with gaps
        // of 2 give six in 24 pixels, of which three are listed.
        EXPECT_GE(D.size(), C.Dashes.size());
        // A width of 2 around y = 4 reaches from 3 to 5, which is rows 3 and 4 and no others.
        EXPECT_TRUE(Dark(Img, 0, 3) && Dark(Img, 0, 4) && !Dark(Img, 0, 2) && !Dark(Img, 0, 5));
    }
}

TEST(GdiPen, CustomDashesOffsetAndTriangleDashCaps)
{
    QImage Img = White(40, 10);
    {
        TGPGraphics G(&Img);
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        TGPPen P(aclBlack, 2);
        // In pen widths again: dashes of 4 pixels and gaps of 6. The offset of one width skips 2
        // pixels, so the first dash is cut to pixels 0 and 1 and the next whole one covers 8 to
        // 11.
        const float Pattern[] = {2, 3};
        ASSERT_EQ(P.SetDashPattern(Pattern, 2), Ok);
        EXPECT_EQ(P.GetDashStyle(), DashStyleCustom);
        P.SetDashOffset(1); // the first dash starts one width in
        G.DrawLine(&P, 0.f, 5.f, 40.f, 5.f);
    }
    const auto D = Runs(Img, 5, true);
    ASSERT_GE(D.size(), 3u);
    EXPECT_EQ(D[0], 2);
    EXPECT_EQ(D[1], 4);
    EXPECT_TRUE(Dark(Img, 0, 5));
    EXPECT_FALSE(Dark(Img, 2, 5));

    TGPPen Bad(aclBlack, 1);
    const float Zero[] = {1, 0};
    // Every length must be above zero. A refused pattern leaves the pen as it was, so the style
    // stays solid and does not turn custom.
    EXPECT_EQ(Bad.SetDashPattern(Zero, 2), InvalidParameter);
    EXPECT_EQ(Bad.GetDashStyle(), DashStyleSolid);

    // A triangle dash cap reaches beyond a flat dash, through every brush.
    QImage Tri = White(40, 20);
    {
        TGPGraphics G(&Tri);
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        TGPSolidBrush Brush(aclBlack);
        TGPPen P(&Brush, 8);
        P.SetDashStyle(DashStyleDash);
        P.SetDashCap(DashCapTriangle);
        G.DrawLine(&P, 0.f, 10.f, 40.f, 10.f);
    }
    EXPECT_TRUE(Dark(Tri, 25, 10)); // tip of the cap past the first dash (ends at 24)
    // The 8 wide pen covers rows 6 to 13, so a square cap reaching this far would darken row 7.
    EXPECT_FALSE(Dark(Tri, 27, 7)); // but narrowing to its tip
}

// Dividing the coordinates by the scale puts the line at device y = 10.5, the middle of row 10,
// each time. Only the pen could then differ: a width of 1 that followed the transform would be 10
// rows thick at scale 10.
TEST(GdiPen, WidthZeroIsOneDevicePixelWhateverTheTransform)
{
    for (float Scale : {1.f, 10.f, 0.1f}) {
        QImage Img = White(60, 20);
        {
            TGPGraphics G(&Img);
            G.SetPixelOffsetMode(PixelOffsetModeHalf);
            G.ScaleTransform(Scale, Scale);
            TGPPen P(aclBlack, 0);
            G.DrawLine(&P, 0.f, 10.5f / Scale, 60.f / Scale, 10.5f / Scale);
        }
        int Rows = 0;
        for (int Y = 0; Y < 20; ++Y)
            Rows += Dark(Img, 30, Y);
        EXPECT_EQ(Rows, 1) << Scale;
    }
}

TEST(GdiPen, CompoundStripesAndInsetAlignment)
{
    // Compound {0, 0.25, 0.75, 1} on a 20 wide horizontal line: two 5 pixel stripes, 10 apart.
    QImage Img = White(40, 40);
    {
        TGPGraphics G(&Img);
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        TGPPen P(aclBlack, 20);
        // The numbers are fractions across the pen width, in pairs of start and end. The pen
        // reaches from y = 10 to 30, so 0..0.25 is rows 10 to 14 and 0.75..1 is rows 25 to 29.
        const float C[] = {0, 0.25f, 0.75f, 1};
        ASSERT_EQ(P.SetCompoundArray(C, 4), Ok);
        G.DrawLine(&P, 0.f, 20.f, 40.f, 20.f);
    }
    std::vector<int> Col;
    for (int Y = 0; Y < 40; ++Y)
        Col.push_back(Dark(Img, 20, Y));
    EXPECT_EQ(std::count(Col.begin(), Col.end(), 1), 10);
    EXPECT_TRUE(Col[10] && Col[14] && !Col[15] && !Col[24] && Col[25] && Col[29]);
    TGPPen Bad(aclBlack, 1);
    // The fractions must ascend; a falling pair is refused.
    const float Unsorted[] = {0.5f, 0.2f};
    EXPECT_EQ(Bad.SetCompoundArray(Unsorted, 2), InvalidParameter);

    // Inset: a 4 wide pen on the square (10,10)-(30,30) lies wholly inside it.
    QImage In = White(40, 40);
    {
        TGPGraphics G(&In);
        G.SetPixelOffsetMode(PixelOffsetModeHalf);
        TGPPen P(aclBlack, 4);
        P.SetAlignment(PenAlignmentInset);
        G.DrawRectangle(&P, 10.f, 10.f, 20.f, 20.f);
    }
    // A centred pen would straddle the edge, from 8 to 12, and darken this pixel.
    EXPECT_FALSE(Dark(In, 9, 20));
    EXPECT_TRUE(Dark(In, 10, 20));
    EXPECT_TRUE(Dark(In, 13, 20));
    EXPECT_FALSE(Dark(In, 14, 20));
    // The outline is the 20 x 20 square less the hole left by 4 pixels on each side, 20 - 2 * 4 =
    // 12: 400 - 144 = 256.
    EXPECT_EQ(DarkCount(In), 20 * 20 - 12 * 12);
}

TEST(GdiPen, CapsAndJoins)
{
    struct TCase {
        LineCap Cap;
        bool PastEnd; // is (31, 10) covered by a 6 wide line ending at x = 30?
    };
    const TCase Cases[] = {{LineCapFlat, false},
                           {LineCapSquare, true},
                           {LineCapRound, true},
                           {LineCapTriangle, true},
                           {LineCapArrowAnchor, true}};
    for (const TCase& C : Cases) {
        QImage Img = White(40, 20);
        {
            TGPGraphics G(&Img);
            G.SetPixelOffsetMode(PixelOffsetModeHalf);
            TGPPen P(aclBlack, 6);
            P.SetStartCap(C.Cap);
            P.SetEndCap(C.Cap);
            G.DrawLine(&P, 10.f, 10.f, 30.f, 10.f);
        }
        EXPECT_EQ(Dark(Img, 31, 10), C.PastEnd) << C.Cap;
        // Whatever the cap, the line itself must still reach its end at x = 30.
        EXPECT_TRUE(Dark(Img, 29, 10));
    }
    // A miter join reaches the corner, a bevel join cuts it.
    for (LineJoin J : {LineJoinMiter, LineJoinBevel}) {
        QImage Img = White(40, 40);
        {
            TGPGraphics G(&Img);
            G.SetPixelOffsetMode(PixelOffsetModeHalf);
            TGPPen P(aclBlack, 8);
            P.SetLineJoin(J);
            const TGPPointF Pts[] = {{5, 10}, {30, 10}, {30, 35}};
            G.DrawLines(&P, Pts, 3);
        }
        // The outer edges of the two 8 wide strokes meet at (34, 6). The bevel cuts from (30, 6)
        // to (34, 10), and the middle of this pixel, (33.5, 7.5), lies beyond that cut.
        EXPECT_EQ(Dark(Img, 33, 7), J == LineJoinMiter) << J;
    }
}

TEST(GdiGraphics, AntialiasedCirclesAndArcsLandWhereExpected)
{
    QImage Img = White(100, 100);
    {
        TGPGraphics G(&Img);
        G.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen P(aclBlack, 3);
        // Angles run clockwise from the right, as y grows downwards. The centre is (50, 50) and
        // the radius 40, so at 45 degrees the arc passes 50 + 28.3 = 78.3 in both directions.
        G.DrawArc(&P, 10.f, 10.f, 80.f, 80.f, 0.f, 90.f); // right to bottom
    }
    EXPECT_TRUE(Dark(Img, 50, 90));  // bottom
    EXPECT_TRUE(Dark(Img, 78, 78));  // on the lower right quarter
    EXPECT_FALSE(Dark(Img, 50, 10)); // top not drawn
    EXPECT_FALSE(Dark(Img, 22, 78)); // lower left not drawn
}

TEST(GdiRegion, BooleanCombinationsAndInfinity)
{
    TGPRegion R(TGPRectF{0, 0, 20, 20});
    R.Exclude(TGPRectF{5, 5, 10, 10});
    EXPECT_TRUE(R.IsVisible(2.f, 2.f));
    EXPECT_FALSE(R.IsVisible(10.f, 10.f));
    TGPRectF B;
    R.GetBounds(&B);
    // A hole in the middle does not change the bounds, so only the visibility check above can show
    // it.
    EXPECT_EQ(B, (TGPRectF{0, 0, 20, 20}));

    // A region made without a shape covers everything, so intersecting it gives exactly the other
    // rectangle.
    TGPRegion Inf;
    EXPECT_TRUE(Inf.IsInfinite());
    Inf.Intersect(TGPRectF{1, 2, 3, 4});
    EXPECT_FALSE(Inf.IsInfinite());
    Inf.GetBounds(&B);
    EXPECT_EQ(B, (TGPRectF{1, 2, 3, 4}));

    TGPRegion A(TGPRectF{0, 0, 10, 10});
    A.Complement(TGPRectF{0, 0, 20, 10}); // the part of the rectangle outside A
    A.GetBounds(&B);
    EXPECT_EQ(B, (TGPRectF{10, 0, 10, 10}));
    A.Intersect(TGPRectF{50, 50, 1, 1});
    // Two areas that do not meet leave an empty region, which must not be confused with the
    // infinite one.
    EXPECT_TRUE(A.IsEmpty());

    TGPRegion Scans(TGPRectF{0, 0, 10, 10});
    Scans.Union(TGPRectF{0, 10, 5, 5});
    int32_t Count = 0;
    // With no array to fill, the call just reports how many rectangles make up the region. The L
    // shape needs two: 10 wide for rows 0 to 9, and 5 wide for rows 10 to 14.
    ASSERT_EQ(Scans.GetRegionScans(nullptr, static_cast<TGPRect*>(nullptr), &Count), Ok);
    EXPECT_EQ(Count, 2);
    EXPECT_EQ(Scans.GetRegionScansCount(nullptr), 2);
}

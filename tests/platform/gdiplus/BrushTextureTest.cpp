/*
 * Paints small texture brushes onto canvases and compares single pixels with values worked out
 * from a four-colour source image. The source has a different colour in each pixel, so a shifted,
 * mirrored or rotated tile shows up as a wrong colour. Canvases start in the Paper colour, which
 * marks the places a brush left unpainted. Filling is done without antialiasing, so exact
 * comparison is possible.
 */
#include "BrushTestUtil.h"

#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Matrix.h"

#include <gtest/gtest.h>

using namespace BrushTest;

namespace {

// 2 x 2 source: A B / C D.
constexpr QRgb A = 0xFFFF0000, B = 0xFF00FF00, C = 0xFF0000FF, D = 0xFFFFFF00;

QImage Source()
{
    QImage Img(2, 2, QImage::Format_ARGB32);
    Img.setPixel(0, 0, A);
    Img.setPixel(1, 0, B);
    Img.setPixel(0, 1, C);
    Img.setPixel(1, 1, D);
    return Img;
}

// Builds the image anew on each call, which is affordable at this size and keeps the expected
// value independent of the bitmap and brush under test.
QRgb SourceAt(int X, int Y) { return Source().pixel(X, Y); }

} // namespace

// Each wrap mode repeats the image as named: flips mirror every other tile in their direction.
TEST(BrushTexture, WrapModesTileAsNamed)
{
    const TGPBitmap Bitmap(Source());
    for (WrapMode Mode : {WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp}) {
        const TGPTextureBrush Brush(&Bitmap, Mode);
        ASSERT_TRUE(Brush.IsValid());
        EXPECT_EQ(Brush.GetType(), BrushTypeTextureFill);
        EXPECT_EQ(Brush.GetWrapMode(), Mode);
        QImage Img = Canvas(8, 8);
        Fill(Img, Brush, RectArea(0, 0, 8, 8));
        const bool FX = Mode == WrapModeTileFlipX || Mode == WrapModeTileFlipXY;
        const bool FY = Mode == WrapModeTileFlipY || Mode == WrapModeTileFlipXY;
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < 8; ++X) {
                QRgb Want;
                // Clamp paints the image once at the origin and leaves the rest of the area
                // untouched, so Paper is expected beyond the first two columns and rows.
                if (Mode == WrapModeClamp)
                    Want = X < 2 && Y < 2 ? SourceAt(X, Y) : Paper;
                else {
                    // X / 2 is the tile number and X % 2 the column within it; odd tiles are read
                    // backwards when flipping. With FX set, X = 0..7 gives columns 0 1 1 0 0 1 1
                    // 0, without it 0 1 0 1 0 1 0 1.
                    const int SX = FX && (X / 2) % 2 ? 1 - X % 2 : X % 2;
                    const int SY = FY && (Y / 2) % 2 ? 1 - Y % 2 : Y % 2;
                    Want = SourceAt(SX, SY);
                }
                ASSERT_EQ(Img.pixel(X, Y), Want) << "mode " << Mode << " at " << X << "," << Y;
            }
    }
}

TEST(BrushTexture, OneImagePixelPerWorldUnitUnderTransforms)
{
    const TGPBitmap Bitmap(Source());
    TGPTextureBrush Brush(&Bitmap, WrapModeTile);
    // World scale 2: each image pixel covers 2 x 2 device pixels.
    QImage Img = Canvas(8, 8);
    // Sampling is at pixel centres: device (2, 1) has its centre at (2.5, 1.5), which is world
    // (1.25, 0.75), so image column 1, row 0, colour B.
    Fill(Img, Brush, RectArea(0, 0, 4, 4), QTransform::fromScale(2, 2));
    EXPECT_EQ(Img.pixel(1, 1), A);
    EXPECT_EQ(Img.pixel(2, 1), B);
    EXPECT_EQ(Img.pixel(3, 3), D);
    EXPECT_EQ(Img.pixel(5, 1), A); // world 2.75: the next tile
    EXPECT_EQ(Img.pixel(6, 1), B);

    // The brush transform shifts the tiles by one unit.
    ASSERT_EQ(Brush.TranslateTransform(1, 0), Ok);
    Img = Canvas(4, 2);
    Fill(Img, Brush, RectArea(0, 0, 4, 2));
    // The centre of pixel 0 is world 0.5, which is image -0.5 after the shift: the last column of
    // the tile to the left, B.
    EXPECT_EQ(Img.pixel(0, 0), B);
    EXPECT_EQ(Img.pixel(1, 0), A);
    // Rotating a quarter turn (placed before the shift) puts the left column on top.
    ASSERT_EQ(Brush.ResetTransform(), Ok);
    ASSERT_EQ(Brush.RotateTransform(90), Ok);
    Img = Canvas(4, 4);
    Fill(Img, Brush, RectArea(0, 0, 4, 4));
    EXPECT_EQ(Img.pixel(0, 0), C); // world (0.5, 0.5) is image (0.5, -0.5): row 1 of the tile above
    EXPECT_EQ(Img.pixel(1, 0), A);
    TGPMatrix M;
    Brush.GetTransform(&M);
    float E[6];
    M.GetElements(E);
    // Elements 1 and 2 are the sine and its negative, so this fixes the direction of the turn:
    // image (x, y) goes to world (-y, x).
    EXPECT_NEAR(E[1], 1, 1e-6);
    EXPECT_NEAR(E[2], -1, 1e-6);
}

TEST(BrushTexture, SourceRectangleAndBadInput)
{
    QImage Big(4, 4, QImage::Format_ARGB32);
    Big.fill(0xFF000000);
    Big.setPixel(2, 1, 0xFF445566);
    const TGPBitmap Bitmap(Big);
    // The source rectangle picks out the one pixel that is not black, so the tile is 1 x 1 and the
    // whole canvas must take its colour.
    const TGPTextureBrush Part(&Bitmap, WrapModeTile, TGPRectF{2, 1, 1, 1});
    ASSERT_TRUE(Part.IsValid());
    QImage Img = Canvas(3, 3);
    Fill(Img, Part, RectArea(0, 0, 3, 3));
    EXPECT_EQ(Img.pixel(2, 2), 0xFF445566u);
    // The caller owns the image that GetImage returns. Its width is that of the chosen part, 1,
    // not that of the 4-pixel source.
    std::unique_ptr<TGPImage> Back(Part.GetImage());
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->GetWidth(), 1u);

    // A part outside the image, an empty image or a bad wrap mode make no brush.
    const TGPImage Nothing;
    // Starts inside the image but reaches to 3 + 2 = 5 in both directions, past the size of 4.
    const TGPTextureBrush Outside(&Bitmap, WrapModeTile, TGPRectF{3, 3, 2, 2});
    const TGPTextureBrush NoImage(&Nothing);
    const TGPTextureBrush Null(static_cast<const TGPImage*>(nullptr));
    const TGPTextureBrush BadMode(&Bitmap, WrapMode(9));
    for (const TGPTextureBrush* Bad : {&Outside, &NoImage, &Null, &BadMode}) {
        EXPECT_FALSE(Bad->IsValid());
        EXPECT_NE(Bad->GetLastStatus(), Ok);
        EXPECT_EQ(Bad->GetImage(), nullptr);
        QImage Untouched = Canvas(3, 3);
        Fill(Untouched, *Bad, RectArea(0, 0, 3, 3));
        EXPECT_EQ(Untouched.pixel(1, 1), Paper);
    }
}

TEST(BrushTexture, ImageAttributesAdjustThePixels)
{
    const TGPBitmap Bitmap(Source());
    TGPImageAttributes Attr;
    // Rows are the incoming channels and columns the outgoing ones, so M[0][2] sends red to blue
    // and M[2][0] blue to red. Green, alpha and the constant row pass through on the diagonal.
    TColorMatrix Swap; // red and blue exchanged
    Swap.M[0][2] = 1;
    Swap.M[1][1] = 1;
    Swap.M[2][0] = 1;
    Swap.M[3][3] = 1;
    Swap.M[4][4] = 1;
    ASSERT_EQ(Attr.SetColorMatrix(Swap), Ok);
    Attr.SetWrapMode(WrapModeTile);
    const TGPTextureBrush Brush(&Bitmap, TGPRectF{0, 0, 2, 2}, &Attr);
    ASSERT_TRUE(Brush.IsValid());
    QImage Img = Canvas(2, 2);
    Fill(Img, Brush, RectArea(0, 0, 2, 2));
    EXPECT_EQ(Img.pixel(0, 0), C);
    EXPECT_EQ(Img.pixel(0, 1), A);
}

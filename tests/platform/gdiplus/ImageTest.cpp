#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/PixelMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The grey matrix of the drawing toolkit: grey value into the colours and added to alpha.
TColorMatrix GrayMatrix()
{
    TColorMatrix M;
    const float W[3] = {0.3f, 0.59f, 0.11f};
    for (int R = 0; R < 3; ++R)
        for (int C = 0; C < 4; ++C)
            M.M[R][C] = W[R];
    M.M[3][3] = 1;
    M.M[4][4] = 1;
    return M;
}

// Draws a 1 x 1 bitmap of Color through Attributes onto transparent black and reads it back.
ARGB DrawThrough(ARGB Color, const TGPImageAttributes* Attributes)
{
    TGPBitmap Source(1, 1);
    Source.SetPixel(0, 0, Color);
    TGPBitmap Target(4, 4);
    {
        TGPGraphics G(&Target);
        G.SetCompositingMode(CompositingModeSourceCopy);
        G.SetInterpolationMode(InterpolationModeNearestNeighbor);
        G.DrawImage(&Source, TGPRectF{0, 0, 4, 4}, 0, 0, 1, 1, UnitPixel, Attributes);
    }
    ARGB Out = 0;
    EXPECT_EQ(Target.GetPixel(2, 2, Out), Ok);
    return Out;
}

} // namespace

TEST(ImageBitmap, CreateByFormatAndBadArguments)
{
    struct TCase {
        PixelFormat Format;
        int Bits;
    };
    const TCase Cases[] = {{PixelFormat32bppARGB, 32},  {PixelFormat32bppPARGB, 32},  {PixelFormat32bppRGB, 32},
                           {PixelFormat24bppRGB, 24},   {PixelFormat16bppRGB565, 16}, {PixelFormat16bppRGB555, 16},
                           {PixelFormat8bppIndexed, 8}, {PixelFormat4bppIndexed, 4},  {PixelFormat1bppIndexed, 1}};
    for (const TCase& C : Cases) {
        TGPBitmap B(7, 5, C.Format);
        ASSERT_TRUE(B.IsValid()) << std::hex << C.Format;
        EXPECT_EQ(B.GetPixelFormat(), C.Format);
        EXPECT_EQ(GetPixelFormatSize(B.GetPixelFormat()), C.Bits);
        TGUID Raw;
        EXPECT_EQ(B.GetRawFormat(Raw), Ok);
        EXPECT_EQ(Raw, ImageFormatMemoryBMP);
    }
    EXPECT_EQ(TGPBitmap(0, 5).GetLastStatus(), InvalidParameter);
    EXPECT_EQ(TGPBitmap(5, 5, 0x12345).GetLastStatus(), InvalidParameter);
    TGPBitmap Argb(2, 2);
    ARGB P = 1;
    EXPECT_EQ(Argb.GetPixel(0, 0, P), Ok);
    EXPECT_EQ(P, 0u); // new 32bppARGB bitmaps are transparent black
    EXPECT_EQ(Argb.GetPixel(2, 0, P), InvalidParameter);
    EXPECT_EQ(Argb.SetPixel(-1, 0, P), InvalidParameter);
    EXPECT_EQ(Argb.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(Argb.GetLastStatus(), Ok); // reading the status clears it
}

TEST(ImageBitmap, PixelsKeepAlphaUnpremultiplied)
{
    TGPBitmap B(3, 1);
    B.SetPixel(0, 0, 0x40FF8000);
    ARGB P = 0;
    EXPECT_EQ(B.GetPixel(0, 0, P), Ok);
    EXPECT_EQ(P, 0x40FF8000u);
    EXPECT_EQ(B.QtImage().format(), QImage::Format_ARGB32);
    // A copy in 32bppRGB drops alpha; a copy in PARGB premultiplies in memory but reads back the same.
    TGPBitmap Rgb(&B, PixelFormat32bppRGB);
    EXPECT_EQ(Rgb.GetPixel(0, 0, P), Ok);
    EXPECT_EQ(GetAlpha(P), 255);
    TGPBitmap Pargb(&B, PixelFormat32bppPARGB);
    EXPECT_EQ(Pargb.GetPixel(0, 0, P), Ok);
    EXPECT_NEAR(GetRed(P), 255, 4);
    EXPECT_EQ(GetAlpha(P), 0x40);
    // Copies are independent of their source.
    TGPBitmap Copy(&B);
    Copy.SetPixel(0, 0, 0xFF000000);
    EXPECT_EQ(B.GetPixel(0, 0, P), Ok);
    EXPECT_EQ(P, 0x40FF8000u);
    // The copy of an empty bitmap holds no picture and says so.
    TGPBitmap Empty;
    TGPBitmap FromEmpty(&Empty);
    EXPECT_FALSE(FromEmpty.IsValid());
    EXPECT_EQ(FromEmpty.GetLastStatus(), InvalidParameter);
}

// A shared copy costs nothing until written, and then neither side sees the other's writes: by pixel,
// by a lock and by painting, in the huge-page memory of a large bitmap.
TEST(ImageBitmap, SharedCopyIsIndependentOnceWritten)
{
    TGPBitmap Source(1100, 1000);
    Source.SetPixel(3, 4, 0xFF112233);
    Source.SetResolution(300, 150);
    const auto Copy = TGPBitmap::SharedCopy(&Source);
    ASSERT_TRUE(Copy->IsValid());
    EXPECT_EQ(Copy->QtImage().constBits(), Source.QtImage().constBits());
    EXPECT_FLOAT_EQ(Copy->GetHorizontalResolution(), 300);
    EXPECT_FLOAT_EQ(Copy->GetVerticalResolution(), 150);
    ARGB P = 0;
    EXPECT_EQ(Copy->GetPixel(3, 4, P), Ok);
    EXPECT_EQ(P, 0xFF112233u);

    TBitmapData D;
    ASSERT_EQ(Copy->LockBits({0, 0, 1, 1}, ImageLockModeWrite, PixelFormat32bppARGB, D), Ok);
    std::memset(D.Scan0, 0xFF, 4);
    ASSERT_EQ(Copy->UnlockBits(D), Ok);
    {
        TGPGraphics G(Copy.get());
        TGPSolidBrush Red(0xFFFF0000);
        G.FillRectangle(&Red, 2, 2, 10, 10);
    }
    Source.SetPixel(5, 5, 0xFF00FF00);
    EXPECT_EQ(Source.GetPixel(0, 0, P), Ok);
    EXPECT_EQ(P, 0u);
    EXPECT_EQ(Source.GetPixel(3, 4, P), Ok);
    EXPECT_EQ(P, 0xFF112233u);
    EXPECT_EQ(Copy->GetPixel(0, 0, P), Ok);
    EXPECT_EQ(P, 0xFFFFFFFFu);
    EXPECT_EQ(Copy->GetPixel(5, 5, P), Ok);
    EXPECT_EQ(P, 0xFFFF0000u);

    // No picture: a failed copy, as the copying constructor gives.
    TGPBitmap Empty;
    EXPECT_FALSE(TGPBitmap::SharedCopy(&Empty)->IsValid());
}

// A large picture of 8-bit indices made into 32-bit pixels in memory of its own has the pixels and the
// resolution Qt's conversion gives: entries with alpha, indices beyond the table (clear black, opaque in
// 32-bit RGB), and a picture without a table (grey levels), in each 32-bit format.
// A copy made smaller takes the mean of the pixels each of its pixels covers, an 8-bit picture read from
// its indices as its 32-bit copy is read; half-transparent means come back unpremultiplied.
TEST(ImageBitmap, AveragedCopyTakesTheMeanOfThePixelsItCovers)
{
    QImage Indexed(6, 2, QImage::Format_Indexed8);
    Indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    const uchar Rows[2][6] = {{1, 1, 2, 2, 0, 0}, {1, 1, 2, 2, 0, 1}};
    for (int Y = 0; Y < 2; ++Y)
        std::memcpy(Indexed.scanLine(Y), Rows[Y], 6);
    const TGPBitmap Eight(Indexed), Wide(Indexed.convertToFormat(QImage::Format_ARGB32));
    for (const TGPBitmap* Source : {&Eight, &Wide}) {
        const auto Copy = TGPBitmap::AveragedCopy(Source, 3, 1);
        ASSERT_TRUE(Copy->IsValid());
        EXPECT_EQ(Copy->GetPixelFormat(), PixelFormat32bppARGB);
        const QImage Pixels = Copy->ToQImage();
        EXPECT_EQ(Pixels.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(Pixels.pixel(1, 0), qRgb(0, 0, 255));
        EXPECT_EQ(Pixels.pixel(2, 0), qRgba(255, 0, 0, 64)) << "one red pixel of four";
    }
    EXPECT_FALSE(TGPBitmap::AveragedCopy(&Eight, 7, 1)->IsValid()) << "larger than the picture";
    EXPECT_FALSE(TGPBitmap::AveragedCopy(nullptr, 1, 1)->IsValid());
}

TEST(ImagePixelMemory, LargeIndexedPicturesConvertAsQtConvertsThem)
{
    QImage indexed(1024, 1100, QImage::Format_Indexed8);
    ASSERT_GE(int64_t(indexed.width()) * indexed.height() * 4, GdipPixels::LargeImageBytes);
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.scanLine(y)[x] = uchar((x + 3 * y) % 7);
    indexed.setDotsPerMeterX(5000);
    indexed.setDotsPerMeterY(7000);
    for (const QList<QRgb>& table : {QList<QRgb>{0x80FF0000u, 0xFF00FF00u, 0x000000FFu}, QList<QRgb>{}}) {
        indexed.setColorTable(table);
        for (QImage::Format format :
             {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            SCOPED_TRACE(testing::Message() << table.size() << " entries, format " << format);
            const QImage converted = GdipPixels::ConvertedImage(indexed, format);
            EXPECT_EQ(converted, indexed.convertToFormat(format));
            EXPECT_EQ(converted.dotsPerMeterX(), 5000);
            EXPECT_EQ(converted.dotsPerMeterY(), 7000);
        }
    }
}

TEST(ImageLockBits, StrideFormatAndWriteBack)
{
    TGPBitmap B(5, 3);
    B.SetPixel(4, 2, 0xFF112233);
    TBitmapData D;
    ASSERT_EQ(B.LockBits({0, 0, 5, 3}, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, D), Ok);
    EXPECT_EQ(D.Width, 5u);
    EXPECT_EQ(D.Stride, 20);
    EXPECT_EQ(D.PixelFormat, PixelFormat32bppARGB);
    // Memory order blue, green, red, alpha.
    const uint8_t* Last = static_cast<uint8_t*>(D.Scan0) + 2 * D.Stride + 4 * 4;
    EXPECT_EQ(Last[0], 0x33);
    EXPECT_EQ(Last[2], 0x11);
    EXPECT_EQ(Last[3], 0xFF);
    static_cast<uint8_t*>(D.Scan0)[3] = 0x80; // alpha of (0, 0)
    // A second lock while locked is refused.
    TBitmapData Second;
    EXPECT_EQ(B.LockBits({0, 0, 1, 1}, ImageLockModeRead, PixelFormat32bppARGB, Second), WrongState);
    ASSERT_EQ(B.UnlockBits(D), Ok);
    ARGB P = 0;
    EXPECT_EQ(B.GetPixel(0, 0, P), Ok);
    EXPECT_EQ(GetAlpha(P), 0x80);
    EXPECT_EQ(B.UnlockBits(D), WrongState);

    // 24bppRGB of a part: three bytes a pixel, rows padded to four bytes, written back converted.
    ASSERT_EQ(B.LockBits({1, 1, 3, 2}, ImageLockModeWrite | ImageLockModeRead, PixelFormat24bppRGB, D), Ok);
    EXPECT_EQ(D.Stride, 12);
    auto* Px = static_cast<uint8_t*>(D.Scan0) + D.Stride; // pixel (1, 2)
    Px[0] = 0x30;
    Px[1] = 0x20;
    Px[2] = 0x10;
    ASSERT_EQ(B.UnlockBits(D), Ok);
    EXPECT_EQ(B.GetPixel(1, 2, P), Ok);
    EXPECT_EQ(P, 0xFF102030u);

    // Areas outside the bitmap and empty modes fail.
    EXPECT_EQ(B.LockBits({3, 0, 3, 1}, ImageLockModeRead, PixelFormat32bppARGB, D), InvalidParameter);
    EXPECT_EQ(B.LockBits({0, 0, 1, 1}, 0, PixelFormat32bppARGB, D), InvalidParameter);
}

TEST(ImageLockBits, IndexedAndUserBuffer)
{
    TGPBitmap B(9, 2, PixelFormat4bppIndexed);
    TBitmapData D;
    ASSERT_EQ(B.LockBits({0, 0, 9, 2}, ImageLockModeWrite, PixelFormat4bppIndexed, D), Ok);
    EXPECT_EQ(D.Stride, 8); // 9 pixels of 4 bits, padded to 4 bytes
    auto* Row = static_cast<uint8_t*>(D.Scan0);
    Row[0] = 0x9C; // pixels 0 and 1: indices 9 and 12
    ASSERT_EQ(B.UnlockBits(D), Ok);
    ARGB P = 0;
    EXPECT_EQ(B.GetPixel(0, 0, P), Ok);
    EXPECT_EQ(P, 0xFFFF0000u); // VGA colour 9 is bright red
    EXPECT_EQ(B.GetPixel(1, 0, P), Ok);
    EXPECT_EQ(P, 0xFF0000FFu);
    EXPECT_EQ(B.SetPixel(0, 0, 0xFF000000), InvalidParameter); // indexed pixels change through LockBits

    // Colours written through a 32-bit lock of an indexed bitmap take their palette entries, pixel by pixel.
    TGPBitmap G(5, 3, PixelFormat8bppIndexed);
    ASSERT_EQ(G.LockBits({0, 0, 5, 3}, ImageLockModeWrite, PixelFormat32bppARGB, D), Ok);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 5; ++X)
            reinterpret_cast<ARGB*>(static_cast<uint8_t*>(D.Scan0) + Y * D.Stride)[X] =
                (X + Y) % 2 ? 0xFFFF0000u : 0xFF0000FFu;
    ASSERT_EQ(G.UnlockBits(D), Ok);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 5; ++X) {
            EXPECT_EQ(G.GetPixel(X, Y, P), Ok);
            EXPECT_EQ(P, (X + Y) % 2 ? 0xFFFF0000u : 0xFF0000FFu) << X << "," << Y;
        }

    // A caller's buffer with a bottom-up stride.
    TGPBitmap C(2, 2);
    C.SetPixel(0, 0, 0xFFAABBCC);
    uint32_t Buffer[4] = {};
    D.Scan0 = &Buffer[2];
    D.Stride = -8;
    ASSERT_EQ(C.LockBits({0, 0, 2, 2}, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppARGB, D), Ok);
    ASSERT_EQ(C.UnlockBits(D), Ok);
    EXPECT_EQ(Buffer[2], 0xFFAABBCCu);
}

TEST(ImageRotateFlip, AllEightTypes)
{
    // 3 x 2 with distinct pixels; each case names where the source's top-left pixel ends up.
    struct TCase {
        RotateFlipType Type;
        int W, H, X, Y;
    };
    const TCase Cases[] = {{RotateNoneFlipNone, 3, 2, 0, 0}, {Rotate90FlipNone, 2, 3, 1, 0},
                           {Rotate180FlipNone, 3, 2, 2, 1},  {Rotate270FlipNone, 2, 3, 0, 2},
                           {RotateNoneFlipX, 3, 2, 2, 0},    {Rotate90FlipX, 2, 3, 0, 0},
                           {Rotate180FlipX, 3, 2, 0, 1},     {Rotate270FlipX, 2, 3, 1, 2}};
    for (const TCase& C : Cases) {
        TGPBitmap B(3, 2);
        B.SetPixel(0, 0, 0xFFFF0000);
        B.SetResolution(100, 200);
        ASSERT_EQ(B.RotateFlip(C.Type), Ok);
        EXPECT_EQ(int(B.GetWidth()), C.W) << C.Type;
        EXPECT_EQ(int(B.GetHeight()), C.H) << C.Type;
        ARGB P = 0;
        EXPECT_EQ(B.GetPixel(C.X, C.Y, P), Ok);
        EXPECT_EQ(P, 0xFFFF0000u) << C.Type;
        EXPECT_EQ(B.GetHorizontalResolution(), C.W == 3 ? 100.0f : 200.0f);
    }
}

TEST(ImageAttributes, GreyMatrixSkipGraysAndDefault)
{
    TGPImageAttributes Skip;
    Skip.SetColorMatrix(GrayMatrix(), ColorMatrixFlagsSkipGrays, ColorAdjustTypeBitmap);
    TGPImageAttributes All;
    All.SetColorMatrix(GrayMatrix());
    struct TCase {
        const TGPImageAttributes* A;
        ARGB In, Out;
    };
    const TCase Cases[] = {
        {&Skip, 0xFFFF0000, 0xFF4D4D4D}, // opaque red: grey 77, alpha clamped
        {&Skip, 0x80FFFF00, 0xFFE3E3E3}, // half yellow: grey 227, fully opaque
        {&Skip, 0x80808080, 0x80808080}, // a grey is left as it is, alpha too
        {&All, 0x80808080, 0xFF808080},  // without skipping, grey adds to alpha
    };
    for (const TCase& C : Cases) {
        const ARGB Got = C.A->ApplyTo(C.In);
        EXPECT_EQ(Got, C.Out) << std::hex << C.In << " -> " << Got;
    }
    // Drawn through a graphics the same holds.
    EXPECT_EQ(DrawThrough(0xFFFF0000, &Skip), 0xFF4D4D4Du);
    // Settings of the bitmap category win over the default ones; clearing them brings the default back.
    TGPImageAttributes Both;
    TColorMatrix Swap = {};
    Swap.M[0][2] = Swap.M[1][1] = Swap.M[2][0] = Swap.M[3][3] = Swap.M[4][4] = 1;
    Both.SetColorMatrix(Swap);
    Both.SetColorMatrix(GrayMatrix(), ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    EXPECT_EQ(Both.ApplyTo(0xFFFF0000), 0xFF4D4D4Du);
    Both.ClearColorMatrix(ColorAdjustTypeBitmap);
    EXPECT_EQ(Both.ApplyTo(0xFFFF0000), 0xFF0000FFu);
    // An identity matrix of the bitmap category changes no colour, and the default still does not apply.
    TColorMatrix Same = {};
    for (int I = 0; I < 5; ++I)
        Same.M[I][I] = 1;
    Both.SetColorMatrix(Same, ColorMatrixFlagsDefault, ColorAdjustTypeBitmap);
    EXPECT_TRUE(Both.IsIdentity(ColorAdjustTypeBitmap));
    EXPECT_FALSE(Both.IsIdentity(ColorAdjustTypeDefault));
    EXPECT_EQ(Both.ApplyTo(0x80FF0000), 0x80FF0000u);
    EXPECT_EQ(DrawThrough(0xFFFF0000, &Both), 0xFFFF0000u);
}

TEST(ImageAttributes, ColorKeyRangeBecomesTransparent)
{
    TGPImageAttributes Key;
    Key.SetColorKey(0xFFF0F0F0, 0xFFFFFFFF, ColorAdjustTypeBitmap);
    EXPECT_EQ(GetAlpha(Key.ApplyTo(0xFFF5F5F5)), 0);
    EXPECT_EQ(GetAlpha(Key.ApplyTo(0xFFF0F0F0)), 0);       // both ends count
    EXPECT_EQ(Key.ApplyTo(0xFFEFF5F5), 0xFFEFF5F5u);       // one channel below the range
    EXPECT_EQ(DrawThrough(0xFFF5F5F5, &Key), 0x00000000u); // nothing is drawn
    Key.ClearColorKey(ColorAdjustTypeBitmap);
    EXPECT_EQ(Key.ApplyTo(0xFFF5F5F5), 0xFFF5F5F5u);
    EXPECT_EQ(Key.SetColorKey(0, 0, ColorAdjustType(9)), InvalidParameter);
}

TEST(ImageDrawImage, NativeSizeAtPointUsesResolution)
{
    // A 10 x 10 bitmap at 48 dpi is 20 pixels wide on a 96 dpi surface.
    TGPBitmap Source(10, 10);
    for (int Y = 0; Y < 10; ++Y)
        for (int X = 0; X < 10; ++X)
            Source.SetPixel(X, Y, 0xFF00FF00);
    Source.SetResolution(48, 48);
    TGPBitmap Target(40, 40);
    {
        TGPGraphics G(&Target);
        G.SetInterpolationMode(InterpolationModeNearestNeighbor);
        ASSERT_EQ(G.DrawImage(&Source, 0.0f, 0.0f), Ok);
        EXPECT_EQ(G.DrawImage(nullptr, 0.0f, 0.0f), InvalidParameter);
    }
    ARGB In = 0, Out = 0;
    EXPECT_EQ(Target.GetPixel(18, 18, In), Ok);
    EXPECT_EQ(Target.GetPixel(22, 22, Out), Ok);
    EXPECT_EQ(In, 0xFF00FF00u);
    EXPECT_EQ(GetAlpha(Out), 0);
}

// A large 8-bit picture drawn far smaller than its pixels, as it is, mirrored, and a part of it, shows what
// its 32-bit conversion shows: blocks of 64 x 64 indices, one colour in four transparent, each block
// around the point a device pixel samples (it is picked from, not converted whole, and may differ where
// a pixel samples an edge).
TEST(ImageDrawImage, AnEightBitPictureDrawnFarSmallerShowsItsConvertedPixels)
{
    QImage Indexed(2048, 2048, QImage::Format_Indexed8);
    QList<QRgb> Table;
    for (int I = 0; I < 16; ++I)
        Table << qRgba(I * 16, 255 - I * 16, (I * 53) % 256, I % 4 == 0 ? 0 : 255);
    Indexed.setColorTable(Table);
    for (int Y = 0; Y < Indexed.height(); ++Y)
        for (int X = 0; X < Indexed.width(); ++X)
            Indexed.scanLine(Y)[X] = uchar(((X + 32) / 64 + 3 * ((Y + 32) / 64)) % 16);
    TGPBitmap Picture(Indexed);
    ASSERT_EQ(Picture.QtImage().format(), QImage::Format_Indexed8);
    TGPBitmap Converted(Indexed.convertToFormat(QImage::Format_ARGB32));
    struct TCase {
        TGPRectF Dest, Source;
    };
    const TCase Cases[] = {
        {{0, 0, 32, 32}, {0, 0, 2048, 2048}},
        {{32, 32, -32, -32}, {0, 0, 2048, 2048}},
        {{4, 0, 8, 24}, {512, 0, 512, 1536}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Dest.Width << " x " << C.Dest.Height << " of " << C.Source.X);
        const auto Drawn = [&](TGPBitmap* Source) {
            TGPBitmap Target(32, 32);
            {
                TGPGraphics G(&Target);
                G.DrawImage(Source, C.Dest, C.Source.X, C.Source.Y, C.Source.Width, C.Source.Height, UnitPixel);
            }
            return Target.QtImage();
        };
        EXPECT_EQ(Drawn(&Picture), Drawn(&Converted));
    }
}

TEST(ImageDrawImage, ParallelogramAndSourceRectangle)
{
    // Left half red, right half blue; only the right half is drawn, turned a quarter clockwise.
    TGPBitmap Source(4, 2);
    for (int X = 0; X < 4; ++X)
        for (int Y = 0; Y < 2; ++Y)
            Source.SetPixel(X, Y, X < 2 ? 0xFFFF0000 : 0xFF0000FF);
    TGPBitmap Target(20, 20);
    {
        TGPGraphics G(&Target);
        G.SetInterpolationMode(InterpolationModeNearestNeighbor);
        const TGPPointF Points[3] = {{20, 0}, {20, 20}, {0, 0}};
        ASSERT_EQ(G.DrawImage(&Source, Points, 3, 2, 0, 2, 2, UnitPixel), Ok);
    }
    ARGB P = 0;
    EXPECT_EQ(Target.GetPixel(10, 10, P), Ok);
    EXPECT_EQ(P, 0xFF0000FFu);
}

TEST(ImageThumbnail, FitsTheRequestedSize)
{
    TGPBitmap B(64, 32);
    std::unique_ptr<TGPImage> Thumb(B.GetThumbnailImage(16, 8));
    ASSERT_TRUE(Thumb->IsValid());
    EXPECT_EQ(Thumb->GetWidth(), 16u);
    EXPECT_EQ(Thumb->GetHeight(), 8u);
    std::unique_ptr<TGPImage> Default(B.GetThumbnailImage(0, 0));
    EXPECT_EQ(Default->GetWidth(), 120u);
}

/*
 * Exercises the picture, pixel and colour array helpers with real streams and bitmaps made in
 * memory. Stored pictures go through a writer into a byte array, whose layout is checked byte by
 * byte, and come back through a reader over the same bytes. Plain image files make the same round
 * trip, so format, size and pixels can be compared afterwards. The pixel tests paint small bitmaps
 * with known colours and read single pixels back, and the array tests compare contents after edits
 * and expect exceptions for bad counts or indices.
 */
#include <gtest/gtest.h>

#include "drawing/gdiplus/ImageHelpers.h"

#include "drawing/DrawingSupport.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

QByteArray Written(const std::function<void(TWriter&)>& Body)
{
    TMemoryStream S;
    {
        // The inner block ends the writer's life before ToBytes is called, so whatever it still
        // holds in its 4096 byte buffer has to be in the stream by then.
        TWriter W(&S, 4096);
        Body(W);
    }
    return S.ToBytes();
}

// A bitmap with a colour per quadrant, so position mistakes show.
std::unique_ptr<TGPBitmap> Quadrants(int W, int H)
{
    // The split uses integer halves: at 8 x 6 the columns 0 to 3 are left and the rows 0 to 2 are
    // top. Red is top left, blue top right, green bottom left and white bottom right.
    auto B = std::make_unique<TGPBitmap>(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->SetPixel(
                X, Y, (X < W / 2) ? (Y < H / 2 ? 0xFFFF0000u : 0xFF00FF00u) : (Y < H / 2 ? 0xFF0000FFu : 0xFFFFFFFFu));
    return B;
}

// Puts four bytes together, lowest first. Each goes through uint8_t because char may be signed,
// and a byte such as 0x89 would otherwise spread its sign into the higher bits. At + 3 must lie
// inside the array.
uint32_t LE32(const QByteArray& B, int At)
{
    return uint8_t(B[At]) | (uint32_t(uint8_t(B[At + 1])) << 8) | (uint32_t(uint8_t(B[At + 2])) << 16) |
        (uint32_t(uint8_t(B[At + 3])) << 24);
}

// The bytes of the bitmap encoded in Format, loaded back as a bitmap of that raw format.
std::unique_ptr<TGPBitmap> Reloaded(TGPBitmap& B, TImageFormatCode Format)
{
    TMemoryStream S;
    switch (Format) {
    case imfBmp: SaveBitmapAsBmp(&B, &S); break;
    case imfJpeg: SaveBitmapAsJpeg(&B, &S, 90); break;
    case imfGif: SaveBitmapAsGif(&B, &S); break;
    case imfTiff: SaveBitmapAsTiff(&B, &S); break;
    default: SaveBitmapAsPng(&B, &S); break;
    }
    // Saving has moved the position past the picture, so it goes back to the start before loading.
    S.SetPosition(0);
    // With soReference the stream still belongs to this function and ends on return. Callers go on
    // using the bitmap, so it must not need the stream any more.
    return std::unique_ptr<TGPBitmap>(BitmapFromStream(&S, soReference));
}

} // namespace

TEST(ImageHelpers, StoredPictureIsTagLengthAndTheFileBytes)
{
    auto B = Quadrants(8, 6);
    // With imfNone nothing at all is written, not even a tag.
    EXPECT_TRUE(Written([&](TWriter& W) { WriteGPBitmapAs(&W, B.get(), imfNone, 100); }).isEmpty());

    const QByteArray Png = Written([&](TWriter& W) { WriteGPBitmapAs(&W, B.get(), imfPng, 100); });
    // The stored form is one tag byte and a four byte length, then the file itself, so the length
    // must be the total less 5. The size is asserted first because the lines below index into the
    // array.
    ASSERT_GT(Png.size(), 13);
    EXPECT_EQ(uint8_t(Png[0]), 0x0A);
    EXPECT_EQ(LE32(Png, 1), uint32_t(Png.size() - 5));
    EXPECT_EQ(Png.mid(5, 4), QByteArray("\x89PNG", 4));

    // Read back by both readers: same size and pixels.
    for (bool AsImage : {true, false}) {
        TBytesStream S(Png);
        TReader R(&S, 4096);
        // The base type can own the result of either reader, so one set of checks serves both.
        std::unique_ptr<TGPImage> Img(AsImage ? ReadGPImage(&R) : ReadGPBitmap(&R));
        ASSERT_TRUE(Img && Img->IsValid());
        EXPECT_EQ(Img->GetWidth(), 8u);
        EXPECT_EQ(Img->GetHeight(), 6u);
        EXPECT_EQ(GPImageFormatCode(Img.get()), imfPng);
        // Pixel (7, 5) is the last one, in the white quadrant, and (0, 0) is in the red one, so a
        // mirrored or shifted picture would show.
        EXPECT_EQ(Img->ToQImage().pixel(7, 5), 0xFFFFFFFFu);
        EXPECT_EQ(Img->ToQImage().pixel(0, 0), 0xFFFF0000u);
    }

    // An unknown code writes an empty binary value, which keeps the stream readable.
    const QByteArray Odd = Written([&](TWriter& W) { WriteGPBitmapAs(&W, B.get(), 6, 100); });
    // The size 5 must be given, because the literal holds zero bytes and would otherwise end after
    // the tag.
    EXPECT_EQ(Odd, QByteArray("\x0A\0\0\0\0", 5));
}

TEST(ImageHelpers, WriteGPBitmapUsesTheBitmapsOwnFormat)
{
    auto Mem = Quadrants(8, 8);
    // A bitmap made in memory has no file format, so together with imfNone there is nothing to
    // choose from and nothing is written.
    EXPECT_EQ(GPImageFormatCode(Mem.get()), imfNone);
    EXPECT_TRUE(Written([&](TWriter& W) { WriteGPBitmap(&W, Mem.get(), imfNone); }).isEmpty());
    // An explicit format wins over the bitmap's own.
    EXPECT_EQ(Written([&](TWriter& W) { WriteGPBitmap(&W, Mem.get(), imfBmp); }).mid(5, 2), QByteArray("BM"));

    // After loading from JPEG the bitmap carries that format, and imfNone now selects it. Behind
    // the five header bytes the file must begin with FF D8, the JPEG start marker.
    auto Jpeg = Reloaded(*Mem, imfJpeg);
    ASSERT_EQ(GPImageFormatCode(Jpeg.get()), imfJpeg);
    const QByteArray J = Written([&](TWriter& W) { WriteGPBitmap(&W, Jpeg.get(), imfNone); });
    ASSERT_GT(J.size(), 8);
    EXPECT_EQ(uint8_t(J[5]), 0xFF);
    EXPECT_EQ(uint8_t(J[6]), 0xD8);
}

TEST(ImageHelpers, ReadersOnAnotherTag)
{
    // The first byte is a stored True, not the picture tag 0x0A. ReadGPImage takes the byte and
    // returns null, while ReadGPBitmap leaves it in place, so that ReadBoolean can still read it
    // as a value.
    const QByteArray Data("\x09\x08", 2);
    {
        TBytesStream S(Data);
        TReader R(&S, 4096);
        EXPECT_EQ(ReadGPImage(&R), nullptr);
        EXPECT_EQ(R.Position(), 1); // the byte is consumed
    }
    {
        TBytesStream S(Data);
        TReader R(&S, 4096);
        EXPECT_EQ(ReadGPBitmap(&R), nullptr);
        EXPECT_EQ(R.Position(), 0);
        EXPECT_TRUE(R.ReadBoolean());
    }
}

TEST(ImageHelpers, BadOrTruncatedStoredPictures)
{
    // Length beyond the data, and a negative length: a read error, nothing allocated.
    for (const QByteArray& Data : {QByteArray("\x0A\xFF\xFF\xFF\x7F\x89PNG", 9), QByteArray("\x0A\xFF\xFF\xFF\xFF", 5),
                                   QByteArray("\x0A\x10\x00", 3)}) {
        // Lengths are stored lowest byte first: FF FF FF 7F is 2147483647 with only four bytes
        // behind it, FF FF FF FF is -1 as a signed number, and the third array ends inside the
        // length itself.
        for (bool AsImage : {true, false}) {
            TBytesStream S(Data);
            TReader R(&S, 4096);
            // The delete frees the object if a reader returns one instead of raising, and the cast
            // gives both branches the same type.
            EXPECT_THROW(delete (AsImage ? ReadGPImage(&R) : static_cast<TGPImage*>(ReadGPBitmap(&R))), EReadError);
        }
    }
    // Bytes that are no picture, or a picture cut short: an object without picture.
    auto B = Quadrants(16, 16);
    QByteArray Png = Written([&](TWriter& W) { WriteGPBitmapAs(&W, B.get(), imfPng, 100); });
    // Cut keeps the 5 header bytes and the first 25 bytes of the PNG, and its length is rewritten
    // to 25 to match. The stream is thus read without error, and only decoding the picture can
    // fail.
    QByteArray Cut = Png.left(30);
    Cut[1] = char(25);
    Cut[2] = Cut[3] = Cut[4] = 0;
    for (const QByteArray& Data : {QByteArray("\x0A\x04\0\0\0abcd", 9), Cut}) {
        TBytesStream S(Data);
        TReader R(&S, 4096);
        std::unique_ptr<TGPBitmap> Bmp(ReadGPBitmap(&R));
        // The result is not null even for unusable bytes, so a caller has to ask IsValid and
        // cannot rely on a null test.
        ASSERT_TRUE(Bmp);
        EXPECT_FALSE(Bmp->IsValid());
        EXPECT_NE(Bmp->GetLastStatus(), Ok);
    }
}

TEST(ImageHelpers, EveryFormatSavesAndLoadsInItself)
{
    auto B = Quadrants(20, 10);
    for (TImageFormatCode F : {imfBmp, imfJpeg, imfGif, imfTiff, imfPng}) {
        SCOPED_TRACE(int(F));
        auto L = Reloaded(*B, F);
        ASSERT_TRUE(L->IsValid());
        EXPECT_EQ(GPImageFormatCode(L.get()), F);
        EXPECT_EQ(L->GetWidth(), 20u);
        // Saved raw it keeps its format (BMP for anything else).
        TMemoryStream S;
        EXPECT_EQ(SaveImageRaw(L.get(), &S), Ok);
        S.SetPosition(0);
        std::unique_ptr<TGPImage> Again(ImageFromStream(&S, soReference));
        EXPECT_EQ(GPImageFormatCode(Again.get()), F);
        const QRgb C = Again->ToQImage().pixel(15, 7); // white quadrant
        // JPEG does not keep colours exactly, so white is tested with a threshold instead of
        // equality. The white quadrant begins at (10, 5), which puts (15, 7) well away from its
        // edges.
        EXPECT_GT(qRed(C), 230);
        EXPECT_GT(qBlue(C), 230);
    }
    TMemoryStream S;
    EXPECT_EQ(SaveImageRaw(B.get(), &S), Ok);
    EXPECT_EQ(S.ToBytes().left(2), QByteArray("BM"));
    // A null bitmap is reported through the status, not by an exception.
    EXPECT_NE(SaveBitmapAsPng(nullptr, &S), Ok);
}

TEST(ImageHelpers, LoadingFromFilesStreamsAndResources)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("bild.png"));
    {
        // The inner block closes the file before it is opened again for loading.
        auto B = Quadrants(12, 4);
        TFileStream F(Name, fmCreate);
        ASSERT_EQ(SaveBitmapAsPng(B.get(), &F), Ok);
    }
    std::unique_ptr<TGPBitmap> FromFile(BitmapFromFile(Name));
    ASSERT_TRUE(FromFile->IsValid());
    EXPECT_EQ(FromFile->GetWidth(), 12u);
    EXPECT_TRUE(QFile::remove(Name)); // the file is not kept open

    // A missing file or resource raises, unlike unreadable bytes, which give an object that is not
    // valid. The delete would free a result if one were returned after all.
    EXPECT_THROW(delete BitmapFromFile(Dir.filePath(QStringLiteral("fehlt.png"))), EFOpenError);
    EXPECT_THROW(delete BitmapFromResource(QStringLiteral("gibt/es/nicht.png"), RT_RCDATA), EResNotFound);
    EXPECT_THROW(delete ImageFromResource(QStringLiteral("gibt/es/nicht.png"), RT_RCDATA), EResNotFound);

    // An owned stream is freed by the loader; garbage gives an object without picture.
    auto* Owned = new TBytesStream(QByteArray("kein Bild"));
    std::unique_ptr<TGPBitmap> Garbage(BitmapFromStream(Owned, soOwned));
    EXPECT_FALSE(Garbage->IsValid());
    // A null stream ends like garbage bytes do: an object comes back, but it is not valid.
    std::unique_ptr<TGPBitmap> None(BitmapFromStream(nullptr, soReference));
    EXPECT_FALSE(None->IsValid());
}

TEST(ImageHelpers, PixelFormatsAndConversionToPlatformBitmaps)
{
    // Several formats share one result: the three 16 bit ones all give pf16bit. Of the 32 bit
    // formats listed, plain ARGB alone gives pf32bit, while RGB and PARGB give pfCustom.
    const std::pair<PixelFormat, TPixelFormat> Cases[] = {
        {PixelFormat16bppRGB555, pf16bit}, {PixelFormat16bppRGB565, pf16bit}, {PixelFormat16bppGrayScale, pf16bit},
        {PixelFormat24bppRGB, pf24bit},    {PixelFormat1bppIndexed, pf1bit},  {PixelFormat4bppIndexed, pf4bit},
        {PixelFormat8bppIndexed, pf8bit},  {PixelFormat32bppARGB, pf32bit},   {PixelFormat32bppRGB, pfCustom},
        {PixelFormat32bppPARGB, pfCustom}, {PixelFormat64bppARGB, pfCustom},
    };
    for (const auto& [Gp, Vcl] : Cases)
        EXPECT_EQ(GPPixelFormatToVCL(Gp), Vcl) << Gp;

    TGPBitmap Half(10, 6);
    for (int Y = 0; Y < 6; ++Y)
        for (int X = 0; X < 10; ++X)
            Half.SetPixel(X, Y, X < 5 ? 0xFFFF0000u : 0x00000000u);
    QImage Out;
    // With pfCustom the result is ARGB32 and keeps the alpha. The later pf24bit call has no room
    // for alpha, so its transparent half has to become a real colour.
    GPImageToBitmap(Out, &Half, pfCustom);
    EXPECT_EQ(Out.size(), QSize(10, 6));
    EXPECT_EQ(Out.format(), QImage::Format_ARGB32);
    EXPECT_EQ(Out.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(Out.pixel(8, 1)), 0);
    GPImageToBitmap(Out, &Half, pf24bit);
    EXPECT_EQ(Out.format(), QImage::Format_RGB888);
    EXPECT_EQ(Out.pixel(8, 1), 0xFF000000u); // transparent over the black of a new bitmap
    // Out still holds the picture from the call before, so a null image has to clear it, not just
    // leave it alone.
    GPImageToBitmap(Out, nullptr, pf32bit);
    EXPECT_TRUE(Out.isNull());
}

TEST(ImageHelpers, FittedBitmapCopyKeepsAspectAndCentres)
{
    TGPBitmap Wide(300, 100);
    {
        TGPGraphics G(&Wide);
        G.Clear(0xFF0000FFu);
    }
    // 300 x 100 has to fit into 150 x 150, so the scale is the smaller of 0.5 and 1.5. That gives
    // 150 x 50, and the 100 rows left over are split evenly: the picture covers rows 50 to 99.
    std::unique_ptr<TGPBitmap> F(FittedBitmapCopy(&Wide, 150, 150));
    ASSERT_EQ(F->GetWidth(), 150u);
    ASSERT_EQ(F->GetHeight(), 150u);
    EXPECT_EQ(F->GetPixelFormat(), PixelFormat32bppARGB);
    // Rows 20 and 130 lie in the empty bands, which are transparent but have white colour
    // channels, not zeros.
    EXPECT_EQ(BitmapPixel(*F, 75, 20), 0x00FFFFFFu);
    EXPECT_EQ(BitmapPixel(*F, 75, 130), 0x00FFFFFFu);
    EXPECT_EQ(BitmapPixel(*F, 75, 75), 0xFF0000FFu);
    // (1, 52) and (148, 97) are just inside opposite corners of the picture, so it must fill the
    // full width and sit centred.
    EXPECT_EQ(BitmapPixel(*F, 1, 52), 0xFF0000FFu);
    EXPECT_EQ(BitmapPixel(*F, 148, 97), 0xFF0000FFu);
}

TEST(ImageHelpers, PointAndColourArraysRoundTrip)
{
    // These values have exact single precision forms, so the round trip can be compared for
    // equality.
    const TPointFDynArray Pts{{1.5f, -2}, {0, 1e6f}, {-0.25f, 3}};
    const TGPColors Colors{0xFF000000u, 0x7FFFFFFFu, 0x00000010u, 0x80000000u};
    const QByteArray Data = Written([&](TWriter& W) {
        WritePointFArray(&W, Pts);
        WriteGPColors(&W, Colors);
    });
    // Opaque colours take the 8-byte form, the others the shortest.
    EXPECT_TRUE(Data.contains(QByteArray("\x13\x00\x00\x00\xFF\x00\x00\x00\x00", 9)));
    // 0x7FFFFFFF is the largest value a signed 32 bit integer can hold, so it fits tag 04 with
    // four bytes, and 0x10 fits tag 02 with one. 0xFF000000 is above that limit and needs the
    // eight bytes of tag 13.
    EXPECT_TRUE(Data.contains(QByteArray("\x04\xFF\xFF\xFF\x7F", 5)));
    EXPECT_TRUE(Data.contains(QByteArray("\x02\x10", 2)));

    TBytesStream S(Data);
    TReader R(&S, 4096);
    // The stray entry shows whether reading replaces the old contents or adds to them; it must
    // replace them.
    TPointFDynArray P2{{9, 9}};
    TGPColors C2;
    // Both arrays lie one behind the other in a single stream, so they must be read in the order
    // they were written.
    ReadPointFArray(&R, P2);
    ReadGPColors(&R, C2);
    EXPECT_EQ(P2, Pts);
    EXPECT_EQ(C2, Colors);
}

TEST(ImageHelpers, ArrayCountsBeyondTheDataAreReadErrors)
{
    // The first two inputs are a count with nothing behind it. The third gives a count of 3 but
    // has only one small number after it, so the error must also come when the data runs out part
    // of the way.
    for (const QByteArray& Data :
         {QByteArray("\x04\xFF\xFF\xFF\x7F", 5), QByteArray("\x02\xFF", 2), QByteArray("\x02\x03\x02\x01", 4)}) {
        {
            // Each reader gets a stream of its own, because a failed read has already moved the
            // position.
            TBytesStream S(Data);
            TReader R(&S, 4096);
            TPointFDynArray P;
            EXPECT_THROW(ReadPointFArray(&R, P), EReadError);
        }
        {
            TBytesStream S(Data);
            TReader R(&S, 4096);
            TGPColors C;
            EXPECT_THROW(ReadGPColors(&R, C), EReadError);
        }
    }
}

TEST(ImageHelpers, ColourArrayEditing)
{
    const ARGB A = 1, B = 2, C = 3, D = 4;
    struct TMove {
        int From, To;
        TGPColors Expected;
    };
    // To is the index in the finished array. Moving B from 1 to 3 in A B C D first leaves A C D,
    // and B then goes to index 3: A C D B. Equal indices change nothing.
    const TMove Moves[] = {{1, 3, {A, C, D, B}}, {3, 0, {D, A, B, C}}, {2, 2, {A, B, C, D}}, {0, 1, {B, A, C, D}}};
    for (const TMove& M : Moves) {
        TGPColors Cs{A, B, C, D};
        MoveGPColor(Cs, M.From, M.To);
        EXPECT_EQ(Cs, M.Expected) << M.From << "->" << M.To;
    }
    TGPColors Cs{A, B};
    // Index 2 equals the size of A B, which is allowed and appends C. D at 0 then gives D A B C.
    InsertGPColor(Cs, C, 2);
    InsertGPColor(Cs, D, 0);
    EXPECT_EQ(Cs, (TGPColors{D, A, B, C}));
    DeleteGPColor(Cs, 1);
    AddGPColor(Cs, A);
    EXPECT_EQ(Cs, (TGPColors{D, B, C, A}));

    // Cs has 4 entries here. Inserting therefore accepts 0 to 4 and refuses 5, while deleting and
    // moving need an existing entry and refuse 4. The size check at the end makes sure that no
    // refused call has added or removed anything.
    EXPECT_THROW(InsertGPColor(Cs, A, 5), EListError);
    EXPECT_THROW(InsertGPColor(Cs, A, -1), EListError);
    EXPECT_THROW(DeleteGPColor(Cs, 4), EListError);
    EXPECT_THROW(MoveGPColor(Cs, 0, 4), EListError);
    TGPColors Empty;
    EXPECT_THROW(DeleteGPColor(Empty, 0), EListError);
    EXPECT_EQ(Cs.size(), 4u);
}

TEST(ImageHelpers, GrayValue)
{
    EXPECT_EQ(GrayValue(0xFFFFFFFFu), 255);
    EXPECT_EQ(GrayValue(0xFF000000u), 0);
    // Green weighs most and blue least. The same red with alpha FF and 00 gives 76 both times, so
    // alpha plays no part.
    EXPECT_EQ(GrayValue(0xFFFF0000u), 76);
    EXPECT_EQ(GrayValue(0x00FF0000u), 76);
    EXPECT_EQ(GrayValue(0xFF00FF00u), 150);
    EXPECT_EQ(GrayValue(0xFF0000FFu), 27);
}

TEST(ImageHelpers, ColourRangeBecomesTransparent)
{
    TGPBitmap B(3, 1);
    B.SetPixel(0, 0, 0xFFF0F0F0u);
    B.SetPixel(1, 0, 0xFFEFF0F0u);
    B.SetPixel(2, 0, 0x80FFFFFFu);
    // Both ends of the range count. Pixel 0 equals the lower bound and is cleared, pixel 1 misses
    // it by one in red (EF) and stays as it is. Pixel 2 is white with alpha 80 and is cleared too,
    // so its lower alpha does not keep it out of the range.
    EXPECT_TRUE(MakeColorRangeTransparent(&B, 0xFFF0F0F0u, 0xFFFFFFFFu));
    EXPECT_EQ(GetAlpha(BitmapPixel(B, 0, 0)), 0);
    EXPECT_EQ(BitmapPixel(B, 1, 0), 0xFFEFF0F0u);
    EXPECT_EQ(GetAlpha(BitmapPixel(B, 2, 0)), 0);

    TGPBitmap Empty;
    EXPECT_FALSE(MakeColorRangeTransparent(&Empty, 0, 0xFFFFFFFFu));
    EXPECT_FALSE(MakeColorRangeTransparent(nullptr, 0, 0xFFFFFFFFu));
}

TEST(ImageHelpers, AlphaMaskTakesTheSmallerAlpha)
{
    TGPBitmap Mask(4, 1), Target(4, 1);
    // Each target alpha becomes the smaller of itself and the mask's red. Pixel 0 has mask red 00
    // and drops to 0, pixel 1 gives min(FF, 80) = 80. The colour 123456 stays in place even where
    // the pixel turns fully transparent.
    const ARGB MaskPx[4] = {0xFF000000u, 0xFFFF0000u, 0xFF64FFFFu, 0x00C80000u};
    const ARGB TargetPx[4] = {0xFF123456u, 0x80123456u, 0x32123456u, 0xFF123456u};
    for (int X = 0; X < 4; ++X) {
        Mask.SetPixel(X, 0, MaskPx[X]);
        Target.SetPixel(X, 0, TargetPx[X]);
    }
    ApplyAlphaMask(&Mask, &Target);
    EXPECT_EQ(BitmapPixel(Target, 0, 0), 0x00123456u);
    EXPECT_EQ(BitmapPixel(Target, 1, 0), 0x80123456u);
    EXPECT_EQ(BitmapPixel(Target, 2, 0), 0x32123456u); // min(50, 100)
    EXPECT_EQ(BitmapPixel(Target, 3, 0), 0xC8123456u); // the mask's red, not its alpha
}

TEST(ImageHelpers, AlphaMaskTilesOfLargeMasks)
{
    // 1000 x 1000 pixels of 4 bytes are 4,000,000 bytes, under the limit of 10485760, so one tile
    // covers the whole mask.
    const std::vector<TGPRect> Small = AlphaMaskTiles(1000, 1000);
    ASSERT_EQ(Small.size(), 1u);
    EXPECT_EQ(Small[0], (TGPRect{0, 0, 1000, 1000}));

    // 3000 x 3000 pixels need 36,000,000 bytes, so the mask is cut into 4 x 4 tiles. Three tiles
    // of 874 make 2622, which leaves 378 for the last column and row. Tiles are listed row by row:
    // T[3] ends the first row and T[15] is the bottom right corner.
    const std::vector<TGPRect> T = AlphaMaskTiles(3000, 3000);
    ASSERT_EQ(T.size(), 16u);
    EXPECT_EQ(T[0], (TGPRect{0, 0, 874, 874}));
    EXPECT_EQ(T[3], (TGPRect{2622, 0, 378, 874}));
    EXPECT_EQ(T[15], (TGPRect{2622, 2622, 378, 378}));
    int64_t Area = 0;
    for (const TGPRect& R : T) {
        Area += int64_t(R.Width) * R.Height;
        EXPECT_LE(int64_t(R.Width) * R.Height * 4, 10485760);
    }
    // A gap between tiles would make the sum smaller than 9,000,000 and an overlap would make it
    // larger.
    EXPECT_EQ(Area, 3000LL * 3000);
}

TEST(ImageHelpers, TiledAlphaMaskReachesEveryPixel)
{
    const int W = 1700, H = 1600; // just over 10 MiB
    // 1700 x 1600 x 4 is 10,880,000 bytes. Without more than one tile the test would say nothing
    // about the seams between them.
    ASSERT_GT(AlphaMaskTiles(W, H).size(), 1u);
    TGPBitmap Mask(W, H), Target(W, H);
    // Black has red 0, so every pixel of the target must end with alpha 0.
    Mask.QtImageRef().fill(0xFF000000u);
    Target.QtImageRef().fill(0xFF336699u);
    ApplyAlphaMask(&Mask, &Target);
    const QImage& Img = Target.QtImage();
    // Counts each pixel whose alpha is not 0, so a single missed row or column at a tile edge is
    // enough to fail.
    int Opaque = 0;
    for (int Y = 0; Y < H; ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(Y));
        for (int X = 0; X < W; ++X)
            Opaque += qAlpha(Row[X]) != 0;
    }
    EXPECT_EQ(Opaque, 0);
}

TEST(ImageHelpers, PixelOperationsOnBitmapsOfUnequalSize)
{
    // Mask larger than the target: only the common area, no lock beyond the target.
    TGPBitmap BigMask(20, 20), SmallTarget(10, 5);
    BigMask.QtImageRef().fill(0xFF000000u);
    SmallTarget.QtImageRef().fill(0xFFFFFFFFu);
    ApplyAlphaMask(&BigMask, &SmallTarget);
    // (9, 4) is the last pixel of the target, so the mask must have reached all of the common
    // area.
    EXPECT_EQ(GetAlpha(BitmapPixel(SmallTarget, 9, 4)), 0);

    // Target larger than the mask: the rest of the target is left alone.
    TGPBitmap SmallMask(5, 5), BigTarget(10, 10);
    SmallMask.QtImageRef().fill(0xFF000000u);
    BigTarget.QtImageRef().fill(0xFFFFFFFFu);
    ApplyAlphaMask(&SmallMask, &BigTarget);
    // (4, 4) is the last pixel under the mask, and (5, 5) is just beyond it in both directions.
    EXPECT_EQ(GetAlpha(BitmapPixel(BigTarget, 4, 4)), 0);
    EXPECT_EQ(GetAlpha(BitmapPixel(BigTarget, 5, 5)), 255);

    TGPBitmap Source(20, 20), Target(10, 4);
    Source.QtImageRef().fill(0xFF102030u);
    Target.QtImageRef().fill(0x80FFFFFFu);
    Target.SetPixel(0, 0, 0x00FFFFFFu);
    // Any alpha above 0 is enough for a pixel to take the source colour: alpha 80 is only half
    // opaque but still turns to 102030. Here too the source is larger, and only the 10 x 4 common
    // area counts.
    CopyColorsWhereOpaque(&Source, &Target);
    EXPECT_EQ(BitmapPixel(Target, 9, 3), 0x80102030u); // alpha kept
    EXPECT_EQ(BitmapPixel(Target, 0, 0), 0x00FFFFFFu); // transparent pixels untouched
    // A null bitmap on either side has to be accepted without an exception.
    ApplyAlphaMask(nullptr, &Target);
    CopyColorsWhereOpaque(&Source, nullptr);
}

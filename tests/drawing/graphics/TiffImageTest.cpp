/*
 * Round-trips a small picture through TTiffImage, by stream and by file, and checks how it handles
 * input it cannot decode. Sample supplies the known picture whose size and colours the loads are
 * compared with.
 */
#include "drawing/graphics/TiffImage.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage Sample()
{
    // Unequal sides expose swapped dimensions, and the single red pixel at the origin exposes a
    // flipped picture.
    QImage I(7, 5, QImage::Format_ARGB32);
    I.fill(QColor(10, 200, 30));
    I.setPixel(0, 0, qRgba(255, 0, 0, 255));
    return I;
}

} // namespace

TEST(TiffImage, SavedTiffLoadsBackWithSizeAndPixels)
{
    TTiffImage Image;
    Image.SetBitmap(Sample());
    TMemoryStream S;
    Image.SaveToStream(&S);
    const QByteArray Bytes = S.ToBytes();
    EXPECT_TRUE(Bytes.startsWith("II*") || Bytes.startsWith("MM"));

    TTiffImage Back;
    // The same stream was just written, so it is rewound for the load to start at the first byte.
    S.SetPosition(0);
    Back.LoadFromStream(&S);
    EXPECT_EQ(Back.Width(), 7);
    EXPECT_EQ(Back.Height(), 5);
    EXPECT_EQ(Back.Bitmap().pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(Back.Bitmap().pixel(3, 3), qRgba(10, 200, 30, 255));
}

TEST(TiffImage, TheDataDecideTheFormatNotTheName)
{
    TGPBitmap Png(Sample());
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("really-a-png.tif"));
    ASSERT_EQ(Png.Save(Name, PngEncoderClsid()), Ok);
    TTiffImage Image;
    Image.LoadFromFile(Name);
    EXPECT_EQ(Image.Width(), 7);
    EXPECT_EQ(Image.Height(), 5);

    const QString Out = Dir.filePath(QStringLiteral("copy.tif"));
    Image.SaveToFile(Out);
    TTiffImage Again;
    Again.LoadFromFile(Out);
    EXPECT_EQ(Again.Width(), 7);
}

TEST(TiffImage, BadDataRaiseAndKeepThePicture)
{
    TTiffImage Image;
    Image.SetBitmap(Sample());
    TMemoryStream Good;
    Image.SaveToStream(&Good);
    const QByteArray Tiff = Good.ToBytes();
    // Covers no data, a TIFF signature followed by junk, and a real TIFF cut after 20 bytes. The
    // explicit length 11 keeps the zero byte and the text after it, where a plain C string would
    // end after three characters.
    for (const QByteArray& Data : {QByteArray(), QByteArray("II*\0garbage", 11), Tiff.left(20)}) {
        TBytesStream S(Data);
        EXPECT_THROW(Image.LoadFromStream(&S), EReadError);
        EXPECT_EQ(Image.Width(), 7);
    }
    // Nothing to encode is reported, not passed off as a saved file.
    TTiffImage Empty;
    TMemoryStream Out;
    EXPECT_THROW(Empty.SaveToStream(&Out), EWriteError);
}

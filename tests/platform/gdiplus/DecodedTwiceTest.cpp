// A picture decoded again and again in one process gives the same pixels each time, whatever the heap
// held before: the files Qt's readers leave partly unwritten (16-bit RGB PNGs with a transparent colour,
// planar TIFFs, BMPs whose RLE runs skip pixels or end early) and their whole family, every format and
// depth the decoders take, interlaced and cut off.
#include "platform/gdiplus/Image.h"

#include "tests/common/Fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

QString Folder() { return FixturePath(QStringLiteral("pictures/decoded-twice")); }

// Heap blocks of many sizes written with Pattern and freed again, so that the next allocations of a
// decoder come back holding them.
void FillHeap(uint8_t Pattern)
{
    for (int I = 0; I < 200; ++I) {
        const size_t Size = size_t(64 + I * 613 % 70000);
        void* Block = std::malloc(Size);
        std::memset(Block, Pattern + I, Size);
        std::free(Block);
    }
}

// The file as the program decodes it, as ARGB32; empty when it refuses it.
std::optional<QImage> Decoded(const QString& File)
{
    const std::unique_ptr<TGPBitmap> Bitmap(TGPBitmap::FromFile(File));
    if (!Bitmap || !Bitmap->IsValid())
        return std::nullopt;
    return Bitmap->ToQImage();
}

// Qt's own reader, into a picture laid out with Fill: as ARGB32.
QImage QtRead(const QString& File, uint8_t Fill)
{
    QImageReader Reader(File, QFileInfo(File).suffix().toLatin1());
    Reader.setAutoTransform(false);
    QImage Image;
    if (Reader.size().isValid() && Reader.imageFormat() != QImage::Format_Invalid) {
        Image = QImage(Reader.size(), Reader.imageFormat());
        std::memset(Image.bits(), Fill, size_t(Image.sizeInBytes()));
    }
    if (!Reader.read(&Image))
        return QImage();
    return Image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels that differ by more than Tolerance in a channel, compared premultiplied (how a picture is drawn: a
// colour under no alpha is no colour).
int DifferentPixels(const QImage& First, const QImage& Second, int Tolerance = 0)
{
    if (First.size() != Second.size())
        return First.width() * First.height() + 1;
    const QImage A = First.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage B = Second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int Count = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) {
            const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
            Count += std::abs(qAlpha(P) - qAlpha(Q)) > Tolerance || std::abs(qRed(P) - qRed(Q)) > Tolerance ||
                     std::abs(qGreen(P) - qGreen(Q)) > Tolerance || std::abs(qBlue(P) - qBlue(Q)) > Tolerance;
        }
    return Count;
}

} // namespace

TEST(DecodedTwice, EveryPictureOfTheFamilyGivesTheSamePixelsEveryTime)
{
    const QStringList Files = QDir(Folder()).entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp"),
                                                        QStringLiteral("*.tif*"), QStringLiteral("*.jpg"),
                                                        QStringLiteral("*.gif"), QStringLiteral("*.ico")},
                                                       QDir::Files, QDir::Name);
    ASSERT_FALSE(Files.isEmpty());
    int Compared = 0;
    for (const QString& Name : Files) {
        SCOPED_TRACE(Name.toStdString());
        const QString File = Folder() + u'/' + Name;
        FillHeap(0x11);
        const std::optional<QImage> First = Decoded(File);
        for (uint8_t Round = 1; Round <= 4; ++Round) {
            FillHeap(uint8_t(0x37 * Round));
            const std::optional<QImage> Again = Decoded(File);
            ASSERT_EQ(First.has_value(), Again.has_value());
            if (First) {
                ASSERT_EQ(DifferentPixels(*First, *Again), 0) << "decode " << int(Round) + 1;
            }
        }
        // Where Qt's reader writes every pixel (laid out two ways, it gives one picture), ours is its.
        const QImage Zero = QtRead(File, 0x00), Full = QtRead(File, 0xFF);
        if (First && !Zero.isNull() && DifferentPixels(Zero, Full) == 0) {
            EXPECT_EQ(DifferentPixels(*First, Zero), 0);
            ++Compared;
        }
    }
    EXPECT_GE(Compared, Files.size() / 2);
}

// What each kind that Qt leaves partly unwritten gives in its place.
TEST(DecodedTwice, WhatQtLeftUnwrittenIsTheFilesOwnOrTransparent)
{
    const auto Load = [](const char* Name) {
        const std::optional<QImage> Image = Decoded(Folder() + u'/' + QLatin1String(Name));
        EXPECT_TRUE(Image.has_value()) << Name;
        return Image.value_or(QImage());
    };
    // 16-bit RGB with a transparent colour: the pixel of that colour clear, every other one opaque.
    for (const char* Name : {"png-c2-16-trns.png", "png-c2-16-trns-i.png"}) {
        const QImage Image = Load(Name);
        ASSERT_FALSE(Image.isNull());
        int Clear = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X) {
                const int Alpha = qAlpha(Image.pixel(X, Y));
                EXPECT_TRUE(Alpha == 0 || Alpha == 255) << Name << " " << X << "," << Y;
                Clear += Alpha == 0;
            }
        EXPECT_EQ(qAlpha(Image.pixel(3, 2)), 0) << Name;
        EXPECT_GE(Clear, 1);
        EXPECT_LT(Clear, Image.width() * Image.height() / 4) << Name;
        // The same samples as the file without its transparent colour, everywhere else.
        const QImage Plain = Load("png-c2-16.png");
        EXPECT_LE(DifferentPixels(Image, Plain, 1), Clear) << Name;
    }
    const QImage PngSuite = Load("pngsuite-ftbbn2c16.png");
    ASSERT_FALSE(PngSuite.isNull());
    EXPECT_EQ(qAlpha(PngSuite.pixel(0, 0)), 0); // the background of the file is its transparent colour
    EXPECT_EQ(qAlpha(PngSuite.pixel(16, 16)), 255);
    EXPECT_EQ(DifferentPixels(PngSuite, Load("pngsuite-iftbbn2c16.png")), 0);

    // Planar TIFFs: the same pixels as the contiguous file of the same samples.
    EXPECT_EQ(DifferentPixels(Load("tiff-rgb-16-planar.tiff"), Load("tiff-rgb-16.tiff"), 1), 0);
    EXPECT_EQ(DifferentPixels(Load("tiff-rgba-16-planar.tiff"), Load("tiff-rgba-16.tiff"), 1), 0);
    EXPECT_EQ(DifferentPixels(Load("tiff-rgb-8-planar.tiff"), Load("tiff-rgb-8.tiff"), 1), 0);
    const QImage Planar = Load("tiff-strip-planar-16bit-RGB.tiff");
    ASSERT_EQ(Planar.size(), QSize(100, 40));
    EXPECT_EQ(qAlpha(Planar.pixel(50, 20)), 255);

    // RLE runs that skip pixels or stop early: what no run wrote is transparent, what they wrote stays.
    for (const char* Name : {"bmp-rle8-delta.bmp", "bmp-rle4-early-end.bmp", "bmp-lenient-badrle.bmp"}) {
        const QImage Image = Load(Name);
        ASSERT_FALSE(Image.isNull());
        int Clear = 0, Opaque = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                (qAlpha(Image.pixel(X, Y)) == 0 ? Clear : Opaque) += 1;
        EXPECT_GT(Clear, 0) << Name;
        EXPECT_GT(Opaque, 0) << Name;
    }
    // The delta of 4 right and 1 up at the start of the fourth row from the bottom: that row and the start
    // of the next are skipped (the run after the delta is longer than its row, and Qt carries its last pixel over).
    const QImage Delta = Load("bmp-rle8-delta.bmp");
    EXPECT_EQ(qAlpha(Delta.pixel(1, 5)), 0);
    EXPECT_EQ(qAlpha(Delta.pixel(12, 5)), 0);
    EXPECT_EQ(qAlpha(Delta.pixel(3, 4)), 0);
    EXPECT_EQ(qAlpha(Delta.pixel(4, 4)), 255);
    EXPECT_EQ(qAlpha(Delta.pixel(0, 0)), 255);
}

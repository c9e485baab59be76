// Pictures whose few bytes claim far more than they hold: chunks of gigabytes in a PNG, and pictures
// whose header declares more pixels than a label can show.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include "common/Fixtures.h"
#include "platform/gdiplus/ImageTestUtil.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using namespace GdipCodecs;

namespace {

QByteArray Fixture(const QString& Name)
{
    QFile file(FixturePath(QStringLiteral("pictures/") + Name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Be32(uint32_t V)
{
    QByteArray b(4, '\0');
    qToBigEndian(V, b.data());
    return b;
}

QByteArray Chunk(const QByteArray& Type, const QByteArray& Data)
{
    const QByteArray typed = Type + Data;
    return Be32(uint32_t(Data.size())) + typed +
        Be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// A PNG whose header declares W x H grey pixels, with a few bytes of picture data that do not fill it.
QByteArray PngDeclaring(uint32_t W, uint32_t H)
{
    const QByteArray header = Be32(W) + Be32(H) + QByteArray("\x08\x00\x00\x00\x00", 5);
    const QByteArray pixels = QByteArray::fromHex("789c6360000000020001");
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", pixels) + Chunk("IEND", {});
}

// A small real JPEG whose frame header is changed to declare W x H.
QByteArray JpegDeclaring(uint16_t W, uint16_t H)
{
    QByteArray jpeg = ImageTestUtil::MakeJpeg(16, 16, qRgb(50, 100, 150), ImageTestUtil::TJpegKind::Rgb);
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    qToBigEndian(H, jpeg.data() + sof + 5);
    qToBigEndian(W, jpeg.data() + sof + 7);
    return jpeg;
}

// A little-endian TIFF whose one directory declares W x H RGB pixels of Samples samples with Bits bits,
// in one strip, or in tiles when TileW and TileH are given; 16 bytes of data follow.
QByteArray TiffDeclaring(uint16_t W, uint16_t H, uint16_t Bits, uint16_t Samples, uint16_t TileW, uint16_t TileH)
{
    std::vector<std::array<uint32_t, 3>> entries = {{256, 3, W}, {257, 3, H}, {258, 3, Bits}, {259, 3, 1},
                                                    {262, 3, 2}, {273, 4, 0}, {277, 3, Samples}, {278, 3, H},
                                                    {279, 4, 16}, {284, 3, 1}};
    if (TileW && TileH) {
        entries.push_back({322, 3, TileW});
        entries.push_back({323, 3, TileH});
    }
    const uint32_t data = uint32_t(8 + 2 + 12 * entries.size() + 4);
    QByteArray out("II*\0", 4);
    auto put = [&out](auto V) {
        char b[sizeof V];
        qToLittleEndian(V, b);
        out.append(b, sizeof V);
    };
    put(uint32_t(8));
    put(uint16_t(entries.size()));
    for (const auto& [tag, type, value] : entries) {
        put(uint16_t(tag));
        put(uint16_t(type));
        put(uint32_t(1));
        if (type == 3) {
            put(uint16_t(value));
            put(uint16_t(0));
        } else {
            put(tag == 273 ? data : value);
        }
    }
    put(uint32_t(0));
    return out + QByteArray(16, '\0');
}

// A PNG of W x H pixels of colour type Colour at Depth bits, interlaced or not, whose picture data
// inflates to Inflated zero bytes, packed at Level (0: stored as it is).
QByteArray PngWithData(uint32_t W, uint32_t H, uint8_t Colour, uint8_t Depth, bool Interlaced, int64_t Inflated,
                       int Level = 9)
{
    QByteArray header = Be32(W) + Be32(H);
    header += char(Depth);
    header += char(Colour);
    header += QByteArray(2, '\0');
    header += char(Interlaced ? 1 : 0);
    const QByteArray zeros(qsizetype(Inflated), '\0');
    uLongf size = compressBound(uLong(zeros.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(zeros.constData()),
              uLong(zeros.size()), Level);
    packed.resize(qsizetype(size));
    QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header);
    if (Colour == 3)
        png += Chunk("PLTE", QByteArray(48, '\x40'));
    return png + Chunk("IDAT", packed) + Chunk("IEND", {});
}

} // namespace

// Made like the public test files of the PNG library: a one-pixel picture with one chunk that claims
// almost two gigabytes and holds four bytes. Each is refused at once, before Qt's reader sees it.
TEST(HostilePicture, PngChunkLongerThanTheFileIsRefused)
{
    for (const char* type : {"iTXt", "zTXt", "tEXt", "sPLT", "pCAL", "sCAL"}) {
        const QByteArray bytes = Fixture(QStringLiteral("huge-%1.png").arg(QLatin1String(type)));
        ASSERT_EQ(bytes.size(), 57) << type;
        EXPECT_FALSE(PngChunksWithinFile(bytes)) << type;
        TGPImage image(bytes);
        EXPECT_FALSE(image.IsValid()) << type;
        EXPECT_EQ(image.GetLastStatus(), OutOfMemory) << type;
    }
}

TEST(HostilePicture, PngChunkWalkAcceptsWholeFilesOnly)
{
    const QByteArray whole = PngDeclaring(1, 1);
    EXPECT_TRUE(PngChunksWithinFile(whole));
    EXPECT_TRUE(TGPImage(whole).IsValid());
    // A file that stops inside the end chunk's checksum still reached its end.
    EXPECT_TRUE(PngChunksWithinFile(whole.chopped(2)));
    // Cut inside the picture data, or the end chunk missing: the list ends before its end.
    EXPECT_FALSE(PngChunksWithinFile(whole.left(40)));
    EXPECT_FALSE(PngChunksWithinFile(whole.chopped(12)));
    EXPECT_FALSE(PngChunksWithinFile(whole.left(8)));
    EXPECT_FALSE(PngChunksWithinFile(QByteArray("\x89PNG", 4) + whole.mid(8)));
    // A length with the top bit set is no length at all, even when the file were that long.
    QByteArray top = whole;
    qToBigEndian(uint32_t(0x80000000u), top.data() + 33);
    EXPECT_FALSE(PngChunksWithinFile(top));
}

// Qt's reader gets the picture's chunks alone: the text chunks, which it would inflate and keep, are left
// out, and the picture stays the same.
TEST(HostilePicture, PngPictureOnlyLeavesOutTheTextChunks)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgba(x * 50, y * 80, 120, 100 + x * 30));
    image.setText(QStringLiteral("Comment"), QString(5000, u'x'));
    image.setText(QStringLiteral("Title"), QStringLiteral("kurz"));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    ASSERT_TRUE(png.contains("tEXt") || png.contains("zTXt") || png.contains("iTXt"));
    const QByteArray picture = PngPictureOnly(png, 4096);
    ASSERT_FALSE(picture.isEmpty());
    for (const char* type : {"tEXt", "zTXt", "iTXt", "pHYs"})
        EXPECT_FALSE(picture.contains(type)) << type;
    EXPECT_TRUE(picture.endsWith(Chunk("IEND", {})));
    EXPECT_EQ(QImage::fromData(picture, "PNG").convertToFormat(QImage::Format_ARGB32), image);
}

// The picture data may take what the header's rows take (and a little more), packed and inflated; every
// colour type's rows counted at their bits, an interlaced picture's seven passes counted each.
TEST(HostilePicture, PngPictureOnlyBoundsThePictureDataByTheHeadersRows)
{
    struct TCase {
        uint32_t W, H;
        uint8_t Colour, Depth;
        bool Interlaced;
        int64_t Rows; // the filtered rows' bytes
    };
    const TCase cases[] = {
        {999, 7, 0, 1, false, 7 * (1 + 125)},
        {300, 20, 3, 4, false, 20 * (1 + 150)},
        {100, 10, 2, 16, false, 10 * (1 + 600)},
        {64, 64, 4, 8, false, 64 * (1 + 128)},
        {4, 4, 6, 8, false, 4 * (1 + 16)},
        // Passes of 1, 1, 2, 2, 4, 4 and 8 columns over 1, 1, 1, 2, 2, 4 and 4 rows.
        {8, 8, 6, 8, true, 2 * (1 + 4) + (1 + 8) + 2 * (1 + 8) + 2 * (1 + 16) + 4 * (1 + 16) + 4 * (1 + 32)},
        // Every pixel once, and one filter byte per row of each pass: 125 + 125 + 125 + 250 + 250 + 500 + 500.
        {1000, 1000, 6, 8, true, 4000000 + 1875},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H << " colour " << int(c.Colour) << " depth "
                                        << int(c.Depth) << (c.Interlaced ? " interlaced" : ""));
        const QByteArray exact = PngWithData(c.W, c.H, c.Colour, c.Depth, c.Interlaced, c.Rows);
        EXPECT_FALSE(PngPictureOnly(exact, 4096).isEmpty());
        if (c.Colour == 6) {
            EXPECT_EQ(QImage::fromData(PngPictureOnly(exact, 4096), "PNG").size(), QSize(int(c.W), int(c.H)));
        }
        // Inflated far beyond the rows, packed or stored as it is.
        for (int level : {9, 0})
            EXPECT_TRUE(PngPictureOnly(PngWithData(c.W, c.H, c.Colour, c.Depth, c.Interlaced, c.Rows * 2 + 8192, level),
                                       4096)
                            .isEmpty())
                << "level " << level;
    }
}

TEST(HostilePicture, PngPictureOnlyRefusesHeadersBeyondTheSidesAndBrokenOnes)
{
    EXPECT_FALSE(PngPictureOnly(PngWithData(4096, 16, 6, 8, false, 16 * (1 + 4 * 4096)), 4096).isEmpty());
    struct TCase {
        const char* What;
        QByteArray Png;
    };
    const TCase cases[] = {
        {"wider than the sides", PngWithData(4097, 1, 0, 8, false, 4098)},
        {"taller than the sides", PngWithData(1, 4097, 0, 8, false, 2 * 4097)},
        {"no width", PngWithData(0, 1, 0, 8, false, 1)},
        {"RGB of 4 bits", PngWithData(4, 4, 2, 4, false, 4 * 7)},
        {"palette of 16 bits", PngWithData(4, 4, 3, 16, false, 4 * 9)},
        {"colour type 5", PngWithData(4, 4, 5, 8, false, 4 * 17)},
        {"the chunk list cut", PngWithData(4, 4, 6, 8, false, 68).left(40)},
        {"no header first", QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("tEXt", QByteArray("a\0b", 3)) +
                                PngWithData(4, 4, 6, 8, false, 68).mid(8)},
    };
    for (const TCase& c : cases)
        EXPECT_TRUE(PngPictureOnly(c.Png, 4096).isEmpty()) << c.What;
}

// Qt's reader gets one palette, the first transparency and the picture data as one chunk: a transparency
// repeated a million times cost a warning each, empty data chunks by the million a pass each. A second
// palette makes the file invalid; more data chunks than the rows could fill, and more than 4,096 others
// (a transparency repeated a million times), are refused.
TEST(HostilePicture, PngPictureOnlyPassesOnePaletteTheFirstTransparencyAndOneDataChunk)
{
    // A palette picture of 8 x 2 pixels: the left half colour 0, the right colour 1.
    const QByteArray header = Be32(8) + Be32(2) + QByteArray("\x08\x03\x00\x00\x00", 5);
    const QByteArray rows = QByteArray::fromHex("000000000001010101000000000001010101");
    uLongf size = compressBound(uLong(rows.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.constData()),
              uLong(rows.size()), 9);
    packed.resize(qsizetype(size));
    const QByteArray start = QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header);
    const QByteArray palette = Chunk("PLTE", QByteArray::fromHex("ff000000ff00"));
    const QByteArray clearFirst = Chunk("tRNS", QByteArray::fromHex("00")), clearSecond = Chunk("tRNS", QByteArray::fromHex("ff00"));
    QByteArray split; // the data a byte a chunk, with empty chunks between
    for (const char b : packed)
        split += Chunk("IDAT", QByteArray(1, b)) + Chunk("IDAT", {});
    const QByteArray end = Chunk("IEND", {});
    struct TCase {
        const char* What;
        QByteArray Png;
        QRgb Left, Right; // 0 for refused
    };
    const TCase cases[] = {
        {"plain", start + palette + Chunk("IDAT", packed) + end, qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {"the first transparency counts", start + palette + clearFirst + clearSecond.repeated(1000) + Chunk("IDAT", packed) + end,
         qRgba(255, 0, 0, 0), qRgb(0, 255, 0)},
        {"a transparency after the data comes too late", start + palette + Chunk("IDAT", packed) + clearFirst + end,
         qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {"the data in a chunk a byte, empty ones between", start + palette + split + end, qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {"a second palette", start + palette + palette + Chunk("IDAT", packed) + end, 0, 0},
        {"a palette after the data", start + palette + Chunk("IDAT", packed) + palette + end, 0, 0},
        {"more data chunks than the rows fill", start + palette + Chunk("IDAT", {}).repeated(100) + Chunk("IDAT", packed) + end,
         0, 0},
        {"4,096 other chunks", start + palette + Chunk("tEXt", QByteArray("a\0b", 3)).repeated(4095) + Chunk("IDAT", packed) + end,
         qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {"4,097 other chunks", start + palette + Chunk("tEXt", QByteArray("a\0b", 3)).repeated(4096) + Chunk("IDAT", packed) + end,
         0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray picture = PngPictureOnly(c.Png, 4096);
        if (c.Left == 0) {
            EXPECT_TRUE(picture.isEmpty());
            continue;
        }
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_EQ(picture.count("PLTE"), 1);
        EXPECT_LE(picture.count("tRNS"), 1);
        EXPECT_EQ(picture.count("IDAT"), 1);
        const QImage image = QImage::fromData(picture, "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(8, 2));
        EXPECT_EQ(image.pixel(0, 1), c.Left);
        EXPECT_EQ(image.pixel(7, 1), c.Right);
    }
}

// A picture that would need more memory than a picture may take is refused as too large, whatever
// format it comes in, unless it is a JPEG, which is decoded smaller instead.
TEST(HostilePicture, PicturesBeyondTheMemoryCapAreRefusedAsTooLarge)
{
    // 9000 x 8000 pixels need 275 MB at four bytes a pixel.
    static_assert(int64_t(9000) * 8000 * 4 > int64_t(MaxPictureMegabytes) << 20);
    for (const auto& [w, h] : {std::pair{9000u, 8000u}, std::pair{60000u, 60000u}, std::pair{100000u, 1000u}}) {
        TGPImage image(PngDeclaring(w, h));
        EXPECT_FALSE(image.IsValid()) << w << " x " << h;
        EXPECT_TRUE(image.TooLarge()) << w << " x " << h;
    }
    // Within the cap the same file is just damaged, not too large.
    TGPImage small(PngDeclaring(3000, 2000));
    EXPECT_FALSE(small.TooLarge());
    // A JPEG beyond what libjpeg can shrink into the cap is refused before any pixel is decoded.
    TGPImage jpeg(JpegDeclaring(65000, 65000));
    EXPECT_FALSE(jpeg.IsValid());
    EXPECT_TRUE(jpeg.TooLarge());
    // A good picture after a refused one clears the mark.
    TGPImage again(JpegDeclaring(65000, 65000));
    EXPECT_TRUE(again.TooLarge());
    TGPImage fine(PngDeclaring(1, 1));
    EXPECT_FALSE(fine.TooLarge());
}

// A TIFF of 65,535 x 900 pixels passes the pixel cap, but its header claims 1,365 samples of 16 bits
// each: libtiff would allocate 160 GB for its one strip. Such claims, and tiles larger than any picture,
// are refused as too large before libtiff sees the file.
TEST(HostilePicture, TiffHeadersClaimingMoreThanAPictureMayTakeAreRefused)
{
    const QByteArray huge = Fixture(QStringLiteral("huge-samples.tif"));
    ASSERT_EQ(huge.size(), 150);
    TGPImage image(huge);
    EXPECT_FALSE(image.IsValid());
    EXPECT_TRUE(image.TooLarge());

    struct TCase {
        uint16_t W, H, Bits, Samples, TileW, TileH;
        bool Within;
    };
    const TCase cases[] = {
        {65535, 900, 16, 1365, 0, 0, false}, // the file above
        {65535, 900, 8, 4, 0, 0, true},      // the same picture in 8-bit colour with alpha
        {65535, 900, 16, 6, 0, 0, false},    // six samples of 16 bits: three times the picture
        {16, 16, 8, 3, 65520, 65520, false}, // one tile of 12 GB
        {16, 16, 8, 3, 256, 256, true},
    };
    for (const TCase& c : cases) {
        const QByteArray bytes = TiffDeclaring(c.W, c.H, c.Bits, c.Samples, c.TileW, c.TileH);
        EXPECT_EQ(TiffWithinLimits(bytes, 0), c.Within) << c.W << " x " << c.H << ", " << c.Samples << " samples";
        if (!c.Within) {
            EXPECT_TRUE(TGPImage(bytes).TooLarge()) << c.W << " x " << c.H << ", " << c.Samples << " samples";
        }
    }
    EXPECT_EQ(TiffDeclaring(65535, 900, 16, 1365, 0, 0), huge);
}

// A JPEG larger than a label shows is decoded at the largest of libjpeg's eighths that fits, and keeps
// its size on the label through a resolution scaled the same way (these files state none: 96 dpi).
TEST(HostilePicture, LargeJpegsAreDecodedScaledDown)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        uint32_t DeclaredWidth, Width, Height;
    };
    const TCase cases[] = {
        {"small, whole", JpegDeclaring(16, 16), 16, 16, 16},
        {"within the pixels, whole", JpegDeclaring(6000, 4000), 6000, 6000, 4000},
        {"8000 x 4000 at six eighths", JpegDeclaring(8000, 4000), 8000, 6000, 3000},
        // a few hundred bytes that declare 26,113 x 10,241 pixels, just under the largest header believed
        {"hostile header at two eighths", Fixture(QStringLiteral("huge-declared.jpg")), 26113, 6529, 2561},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Bytes.isEmpty());
        TGPImage image(c.Bytes);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetWidth(), c.Width);
        EXPECT_EQ(image.GetHeight(), c.Height);
        EXPECT_LE(int64_t(image.GetWidth()) * image.GetHeight(), JpegMaxPixels);
        EXPECT_NEAR(image.GetWidth() / image.GetHorizontalResolution(), c.DeclaredWidth / 96.0, 0.01);
        EXPECT_NEAR(image.GetHorizontalResolution(), image.GetVerticalResolution(), 0.01);
    }
}

// A GIF's frames are cut at its screen, whatever place they claim: a screen of 63,841 x 1 holding a
// hundred frames placed far below it is a picture of that screen. The first frame is decoded whole, so
// one that claims more pixels than a canvas may hold is refused as too large, as is a screen beyond the
// largest picture. A wrong signature or blocks that run off the file are refused as damaged.
TEST(HostilePicture, GifsWhoseFramesClaimMoreThanAPictureMayTakeAreRefused)
{
    const auto gif = [](uint16_t ScreenW, uint16_t ScreenH, int Frames, uint16_t Top, uint16_t FrameSide = 1,
                        const char* Signature = "GIF89a") {
        QByteArray d(Signature);
        const auto le16 = [&](uint16_t V) { d.append(char(V & 0xFF)).append(char(V >> 8)); };
        le16(ScreenW);
        le16(ScreenH);
        d.append(char(0x80)).append('\0').append('\0'); // a global table of two colours
        d.append(6, '\0');
        for (int i = 0; i < Frames; ++i) {
            d.append(',');
            le16(0);
            le16(Top);
            le16(FrameSide);
            le16(FrameSide);
            d.append('\0');
            d.append(char(2)).append(char(2)).append(char(0x44)).append(char(0x01)).append('\0');
        }
        return d.append(';');
    };
    for (const QByteArray& fine : {gif(1, 1, 1, 0), gif(1, 1, 1, 60000), gif(63841, 1, 100, 4000)})
        EXPECT_TRUE(TGPImage(fine).IsValid());
    EXPECT_EQ(TGPImage(gif(63841, 1, 100, 4000)).GetWidth(), 63841u);
    for (const QByteArray& huge : {gif(20000, 20000, 1, 0), gif(1, 1, 1, 0, 60000)}) {
        TGPImage image(huge);
        EXPECT_FALSE(image.IsValid());
        EXPECT_TRUE(image.TooLarge());
    }
    QByteArray cut = gif(1, 1, 1, 0);
    cut.chop(3);
    cut.append(char(40)).append(';'); // a sub-block longer than the rest of the file
    for (const QByteArray& damaged : {cut, gif(1, 1, 1, 0, 1, "GIF8\x00\x90")}) {
        TGPImage image(damaged);
        EXPECT_FALSE(image.IsValid());
        EXPECT_FALSE(image.TooLarge());
    }
}

// A GIF's canvas costs its 8-bit indices and the 32-bit copies that painting, textures and saving make of
// it, not one frame: a few bytes that declare a canvas of 65,526 x 758 around a frame of 10 x 10, and a
// canvas of 8,192 x 8,192 in 35 bytes, are refused as too large; a canvas of 2,000 x 1,500 around the
// frame still reads. Found by fuzzing: 71 bytes whose screen of 16,519 x 1,797 holds one frame of 7 x 5,
// once decoded twice into 32-bit canvases, fit as indices: the frame in its place, clear around it.
TEST(HostilePicture, GifCanvasesCountWhatDecodingAndCopiesTake)
{
    const auto canvas = [](uint16_t W, uint16_t H) {
        QByteArray d("GIF89a");
        const auto le16 = [&](uint16_t V) { d.append(char(V & 0xFF)).append(char(V >> 8)); };
        le16(W);
        le16(H);
        d.append(char(0x80)).append('\0').append('\0');
        d.append(QByteArray::fromHex("000000ffffff"));
        d.append(',');
        for (uint16_t v : {0, 0, 10, 10})
            le16(v);
        d.append('\0');
        // 100 pixels of colour 0, LZW-coded from 3-bit codes.
        d.append(QByteArray::fromHex("0208848fa9cbed0f632b00"));
        return d.append(';');
    };
    const QByteArray wide = canvas(65526, 758);
    QFile file(FixturePath(QStringLiteral("hostile/gif-canvas-8192x8192.gif")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& huge : {wide, file.readAll()}) {
        TGPImage image(huge);
        EXPECT_FALSE(image.IsValid());
        EXPECT_TRUE(image.TooLarge());
    }
    TGPImage fine(canvas(2000, 1500));
    ASSERT_TRUE(fine.IsValid());
    EXPECT_EQ(fine.GetWidth(), 2000u);
    EXPECT_EQ(fine.ToQImage().pixel(5, 5), qRgb(0, 0, 0));

    for (const char* name : {"fuzz/rasterimage-slow-gif-screen-16519x1797-6404767c",
                             "fuzz/rasterimage-slow-gif-screen-16519x1797-7b56e943"}) {
        SCOPED_TRACE(name);
        QFile fuzzed(FixturePath(QLatin1String(name)));
        ASSERT_TRUE(fuzzed.open(QIODevice::ReadOnly));
        const QByteArray bytes = fuzzed.readAll();
        const TGPBitmap picture(bytes);
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetWidth(), 16519u);
        EXPECT_EQ(picture.GetHeight(), 1797u);
        EXPECT_EQ(picture.GetPixelFormat(), PixelFormat8bppIndexed);
        // The same file with a screen of 9 x 5, which holds the frame, as Qt's reader draws it.
        QByteArray small = bytes;
        small[6] = 9;
        small[7] = 0;
        small[8] = 5;
        small[9] = 0;
        QImage expected;
        ASSERT_TRUE(expected.loadFromData(small, "GIF"));
        ASSERT_EQ(expected.size(), QSize(9, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x) {
                ARGB colour = 0;
                ASSERT_EQ(picture.GetPixel(x, y, colour), Ok);
                EXPECT_EQ(colour, expected.pixel(x, y)) << x << ", " << y;
            }
        for (const auto& [x, y] : {std::pair{9, 0}, {16518, 0}, {0, 5}, {16518, 1796}}) {
            ARGB colour = 0xFFFFFFFF;
            ASSERT_EQ(picture.GetPixel(x, y, colour), Ok);
            EXPECT_EQ(GetAlpha(colour), 0) << x << ", " << y;
        }
    }
}

// A metafile's frame may declare any size: made into pixels it is drawn into at most MetafileMaxPixels
// with its proportions, and keeps its size on the label through its resolution. Frames within the
// pixels are drawn at their own size as ever, sharp. Made by hand: an EMF of 14,031 x 9,921 and a WMF
// of 8,268 x 11,693 pixels, as public test suites hold them, and a small EMF and WMF.
TEST(HostilePicture, MetafilesAreMadeIntoBoundedPixels)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        uint32_t DeclaredW, DeclaredH;
    };
    const TCase cases[] = {
        {"EMF 14,031 x 9,921", ImageTestUtil::MakeEmf(nullptr, 356387, 251993), 14031, 9921},
        {"WMF 8,268 x 11,693", ImageTestUtil::MakePlaceableWmf({0, 0, 8268, 11693}, 96, nullptr, {20, 20, 80, 80}),
         8268, 11693},
        {"EMF 100 x 100", ImageTestUtil::MakeEmf(), 100, 100},
        {"WMF 100 x 100", ImageTestUtil::MakeWmf(), 100, 100},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TGPImage metafile(c.Bytes);
        ASSERT_TRUE(metafile.IsMetafile());
        EXPECT_EQ(metafile.GetWidth(), c.DeclaredW);
        EXPECT_EQ(metafile.GetHeight(), c.DeclaredH);
        const TGPBitmap bitmap(c.Bytes);
        ASSERT_TRUE(bitmap.IsValid());
        const QImage pixels = metafile.ToQImage();
        EXPECT_EQ(pixels.size(), bitmap.QtImage().size());
        const int64_t count = int64_t(bitmap.GetWidth()) * bitmap.GetHeight();
        EXPECT_LE(count, MetafileMaxPixels);
        const bool within = int64_t(c.DeclaredW) * c.DeclaredH <= MetafileMaxPixels;
        if (within) {
            EXPECT_EQ(bitmap.GetWidth(), c.DeclaredW);
            EXPECT_EQ(bitmap.GetHorizontalResolution(), metafile.GetHorizontalResolution());
        } else {
            EXPECT_GT(count, MetafileMaxPixels * 99 / 100);
        }
        EXPECT_NEAR(double(bitmap.GetWidth()) / bitmap.GetHeight(), double(c.DeclaredW) / c.DeclaredH, 0.001);
        EXPECT_NEAR(bitmap.GetWidth() / bitmap.GetHorizontalResolution(),
                    metafile.GetWidth() / metafile.GetHorizontalResolution(), 0.001);
        EXPECT_NEAR(bitmap.GetHeight() / bitmap.GetVerticalResolution(),
                    metafile.GetHeight() / metafile.GetVerticalResolution(), 0.001);
    }
    // The small EMF's red square from 20 to 80 in its own pixels, as before.
    const QImage small = TGPBitmap(ImageTestUtil::MakeEmf()).QtImage();
    EXPECT_EQ(small.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(small.pixel(10, 50)), 0);

    const struct {
        double W, H;
        QSize Size;
    } sizes[] = {
        {100.4, 99.6, {100, 100}},
        {0, -5, {1, 1}},
        {20000, 20000, {3000, 3000}},
        // A long thin frame keeps a bounded long side: a picture of one row or column costs by its length.
        {1e9, 1, {MetafileMaxSide, 1}},
        {1, 1e9, {1, MetafileMaxSide}},
        {1e6, 1e4, {MetafileMaxSide, 164}},
        {std::numeric_limits<double>::quiet_NaN(), 10, {1, 10}},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(MetafileRasterSize(s.W, s.H), s.Size) << s.W << " x " << s.H;
}

// One metafile comes in through many ways at once; it is drawn into pixels once and the bitmaps share
// them. Writing on one bitmap leaves the others and every later load as drawn, and another drawing of
// the same frame size is drawn anew, not taken for the first.
TEST(HostilePicture, BitmapsOfOneMetafileShareItsPixelsUntilWritten)
{
    const QByteArray bytes = ImageTestUtil::MakeWmf();
    TGPBitmap first(bytes);
    const TGPBitmap second(bytes);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.QtImage().constBits(), second.QtImage().constBits());
    EXPECT_EQ(TGPImage(bytes).ToQImage().constBits(), second.QtImage().constBits());

    EXPECT_EQ(first.SetPixel(10, 50, 0xFF0000FFu), Ok);
    TBitmapData locked;
    ASSERT_EQ(first.LockBits({0, 0, 1, 1}, ImageLockModeWrite, PixelFormat32bppARGB, locked), Ok);
    std::memset(locked.Scan0, 0xFF, 4);
    ASSERT_EQ(first.UnlockBits(locked), Ok);
    {
        TGPGraphics g(&first);
        TGPSolidBrush green(0xFF00FF00u);
        g.FillRectangle(&green, 40, 40, 20, 20);
    }
    ARGB p = 0;
    EXPECT_EQ(first.GetPixel(50, 50, p), Ok);
    EXPECT_EQ(p, 0xFF00FF00u);
    const TGPBitmap later(bytes);
    for (const TGPBitmap* untouched : {&second, &later}) {
        EXPECT_EQ(untouched->GetPixel(50, 50, p), Ok);
        EXPECT_EQ(p, 0xFFFF0000u);
        EXPECT_EQ(untouched->GetPixel(10, 50, p), Ok);
        EXPECT_EQ(qAlpha(p), 0);
        EXPECT_EQ(untouched->GetPixel(0, 0, p), Ok);
        EXPECT_EQ(qAlpha(p), 0);
    }

    const ImageTestUtil::TWmfWindow window{0, 0, 100, 100};
    const TGPBitmap other(ImageTestUtil::MakePlaceableWmf({0, 0, 100, 100}, 100, &window, {0, 0, 10, 10}));
    ASSERT_EQ(other.QtImage().size(), second.QtImage().size());
    EXPECT_EQ(other.GetPixel(5, 5, p), Ok);
    EXPECT_EQ(p, 0xFFFF0000u);
    EXPECT_EQ(other.GetPixel(50, 50, p), Ok);
    EXPECT_EQ(qAlpha(p), 0);
}

// Qt's BMP reader takes an info header of a size it does not know for the old 12-byte one: a stored
// picture whose header size reads 7 became 58 x 27,904 pixels out of 163 bytes. Such a file is damaged
// and refused; a real BMP with the old header still opens, and is refused when its rows are cut off.
TEST(HostilePicture, BmpInfoHeadersOfUnknownSizeAreRefused)
{
    QFile file(FixturePath(QStringLiteral("fuzz/storedpicture-bmp-header-size-7.bin")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll().mid(5); // after the stored picture's kind and length
    ASSERT_TRUE(damaged.startsWith("BM"));

    // 2 x 2 pixels of 24 bits behind the 12-byte header: rows of 8 bytes, bottom row first.
    QByteArray core = QByteArray::fromHex("424d2a000000000000001a0000000c0000000200020001001800");
    core += QByteArray::fromHex("0000ff00ff000000") + QByteArray::fromHex("ff000000ffff0000");
    ASSERT_EQ(core.size(), 42);

    const TGPImage refused(damaged);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_FALSE(refused.TooLarge());
    const TGPImage cut(core.left(36));
    EXPECT_FALSE(cut.IsValid());

    const TGPImage old(core);
    ASSERT_TRUE(old.IsValid());
    EXPECT_EQ(old.GetWidth(), 2u);
    EXPECT_EQ(old.GetHeight(), 2u);
    const QImage pixels = old.ToQImage();
    EXPECT_EQ(pixels.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(pixels.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(pixels.pixel(1, 0), qRgb(255, 255, 0));
}

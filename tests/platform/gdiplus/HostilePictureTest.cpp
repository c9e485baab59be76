// Pictures whose few bytes claim far more than they hold: chunks of gigabytes in a PNG, and pictures
// whose header declares more pixels than a label can show.
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"

#include "common/Fixtures.h"
#include "platform/gdiplus/ImageTestUtil.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <zlib.h>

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

#include "pictures/ImageCache.h"

#include "../common/StreamBytes.h"
#include "CacheReset.h"
#include "platform/gdiplus/Image.h"

#include <QFile>

#include <gtest/gtest.h>

namespace cachetest {

QByteArray Png(int W, int H, ARGB Color)
{
    TGPBitmap b(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b.SetPixel(x, y, Color);
    return PngBytes(&b);
}

// Restores the cache and its limit after each test.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ResetImageCache(); }
    void TearDown() override { ResetImageCache(); }
};

} // namespace cachetest

using cachetest::ImageCacheTest;
using cachetest::Png;

TEST(PictureMemoryLimit, FollowsAvailableMemoryWithAFloor)
{
    EXPECT_EQ(PictureMemoryLimit(2048), 8'505'432u);
    EXPECT_EQ(PictureMemoryLimit(100), 1'038'336u);
    EXPECT_EQ(PictureMemoryLimit(0), 1024u * 1014u);
    EXPECT_EQ(PictureMemoryLimit(2500), 10240u * 1014u);
}

TEST(ImageHashCode, CoversTheFirst1024BytesOnly)
{
    const QByteArray shortData("abc");
    EXPECT_EQ(ImageHashCode(shortData), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    const QByteArray a = QByteArray(1024, 'x') + "tail one";
    const QByteArray b = QByteArray(1024, 'x') + "other";
    EXPECT_EQ(ImageHashCode(a), ImageHashCode(b));
}

TEST_F(ImageCacheTest, OneFileInTwoPicturesIsOneEntryWrittenOnce)
{
    const QByteArray png = Png(3, 2, 0xFF102030);
    TMemoryImage* first = ImageCache().AddImage(png, 3, 2);
    TMemoryImage* second = ImageCache().AddImage(png, 3, 2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(ImageCache().Count(), 1);

    const QByteArray record = WrittenBytes([](TWriter* w) { ImageCache().Write(w); });
    // While a picture still refers to it, reading a layout does not free the entry.
    TBytesReader r(record);
    ImageCache().Read(r.get(), CurrentSubVersion);
    EXPECT_EQ(ImageCache().Count(), 2);
    EXPECT_EQ(first->RefCount(), 2);
    ImageCache().RemoveImage(first);
    ImageCache().RemoveImage(second);
    TBytesReader again(record);
    ImageCache().Read(again.get(), CurrentSubVersion);
    EXPECT_EQ(ImageCache().Count(), 1);
    EXPECT_EQ(ImageCache().Image(0)->RefCount(), 0) << "entries read from a file start unreferenced";
    EXPECT_EQ(ImageCache().Image(0)->Data(), png);
    // Nobody refers to it now: the next save leaves it out.
    EXPECT_EQ(WrittenBytes([](TWriter* w) { ImageCache().Write(w); }),
              WrittenBytes([](TWriter* w) { w->WriteBoolean(false); }));
}

TEST_F(ImageCacheTest, EqualKeyButDifferentDataStaysTwoPictures)
{
    // Two photos of one camera: same first 1024 bytes, same pixel size, same file size.
    const QByteArray head(1024, 'h');
    const QByteArray a = head + "AAAA";
    const QByteArray b = head + "BBBB";
    TMemoryImage* ia = ImageCache().AddImage(a, 10, 10);
    TMemoryImage* ib = ImageCache().AddImage(b, 10, 10);
    EXPECT_NE(ia, ib);
    EXPECT_EQ(ia->HashCode(), ib->HashCode());
    EXPECT_EQ(ImageCache().Count(), 2);
    // A different size with the same head is another picture too.
    EXPECT_NE(ImageCache().AddImage(head + "CCCCCC", 10, 10), ia);
}

TEST_F(ImageCacheTest, LastReferenceFreesTheEntryAndItsSwapFile)
{
    const uint32_t keep = ImageMemoryLimit;
    ImageMemoryLimit = 100;
    const QByteArray big(300, 'z');
    TMemoryImage* image = ImageCache().AddImage(big, 1, 1);
    TMemoryImage* other = ImageCache().AddImage(QByteArray(300, 'y'), 1, 1);
    ImageMemoryLimit = keep;
    ASSERT_TRUE(image->Swapped());
    EXPECT_TRUE(image->OrgImage().isEmpty());
    const QString file = image->FileName();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_NE(file, other->FileName()) << "two pictures made in one millisecond share no swap file";
    EXPECT_EQ(image->Data(), big);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { image->Write(w); }).right(300 + 4).left(300), big);
    ImageCache().RemoveImage(image);
    EXPECT_EQ(ImageCache().Count(), 1);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ImageCacheTest, OldReferenceFindsItsDataBySizeAndOldKey)
{
    const QByteArray png = Png(4, 3, 0xFF00FF00);
    const QByteArray record = WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(png.size()));
        w->WriteInteger(int64_t(0x1234567890LL)); // old key
        w->WriteInteger(int64_t(png.size()));
        w->Write(png.constData(), png.size());
        w->WriteBoolean(false);
        // the picture's reference in the old form
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(png.size()));
        w->WriteInteger(int64_t(0x1234567890LL));
        // a reference to something that is not there
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(png.size()));
        w->WriteInteger(int64_t(7));
    });
    TBytesReader r(record, 35);
    ImageCache().Read(r.get(), 35);
    ASSERT_EQ(ImageCache().Count(), 1);
    TMemoryImage* image = ImageCache().GetBild(r.get(), 35);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->RefCount(), 1);
    EXPECT_EQ(image->Width(), 4);
    EXPECT_EQ(image->Height(), 3);
    EXPECT_EQ(image->HashCode(), ImageHashCode(png)) << "the next save writes the current key";
    EXPECT_EQ(ImageCache().GetBild(r.get(), 35), nullptr);

    // Written again in the current form and read back through the current reference.
    const QByteArray current = WrittenBytes([&](TWriter* w) {
        ImageCache().Write(w);
        TMemoryImage::WriteID(image, w);
    });
    ImageCache().RemoveImage(image);
    TBytesReader again(current);
    ImageCache().Read(again.get(), CurrentSubVersion);
    TMemoryImage* back = ImageCache().GetBild(again.get(), CurrentSubVersion);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Data(), png);
}

TEST_F(ImageCacheTest, DamagedCacheRecordsRaiseTheReadError)
{
    struct TCase {
        const char* Name;
        int64_t Announced;
        QByteArray Data;
    };
    const TCase cases[] = {
        {"length of 2^40", int64_t(1) << 40, QByteArray(16, 'x')},
        {"data shorter than announced", 100, QByteArray(20, 'x')},
        {"negative length", -5, QByteArray(20, 'x')},
    };
    for (const TCase& c : cases) {
        const QByteArray record = WrittenBytes([&](TWriter* w) {
            w->WriteBoolean(true);
            w->WriteInteger(int64_t(c.Data.size()));
            w->WriteString(QStringLiteral("key"));
            w->WriteInteger(c.Announced);
            w->Write(c.Data.constData(), c.Data.size());
        });
        TBytesReader r(record);
        EXPECT_THROW(ImageCache().Read(r.get(), CurrentSubVersion), EReadError) << c.Name;
    }
    // Random bytes named PNG: read as data, no picture size, no crash.
    const QByteArray garbage = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x7f');
    const QByteArray record = WrittenBytes([&](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(garbage.size()));
        w->WriteInteger(int64_t(1));
        w->WriteInteger(int64_t(garbage.size()));
        w->Write(garbage.constData(), garbage.size());
        w->WriteBoolean(false);
    });
    TBytesReader r(record, 30);
    ImageCache().Read(r.get(), 30);
    ASSERT_EQ(ImageCache().Count(), 1);
    EXPECT_EQ(ImageCache().Image(0)->Width(), 0);
    EXPECT_FALSE(ImageCache().Image(0)->CreateBitmap()->IsValid());
}

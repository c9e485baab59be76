/*
 * Exercises the picture pool, its stream format and swap files, the GIF writer and the cache of
 * transparent and opaque variants. The helpers paint a small bitmap, encode it to bytes and put
 * those into a temporary file, and the tests feed the results to a pool. Reference counts decide
 * what happens next: adding a picture takes a reference, and giving back the last one moves the
 * picture to its swap file and keeps it out of the written stream. The variant cache is reached
 * through a global function and not through the pool, so the test gives back what it took from it.
 */
#include "pictures/BilderPool.h"

#include "../common/StreamBytes.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "pictures/GifImage.h"
#include "platform/gdiplus/Image.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pooltest {

// Up to 9 columns and 7 rows the values stay within a byte (8 * 30 and 6 * 40 are both 240).
// Larger samples carry into the next channel, which leaves alpha at 0xFF because its bits are
// already set.
std::unique_ptr<TGPBitmap> Sample(int W, int H)
{
    auto b = std::make_unique<TGPBitmap>(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b->SetPixel(x, y, ARGB(0xFF000000 | (x * 30) << 16 | (y * 40)));
    return b;
}

// The unnamed bitmap lives until the whole check expression ends, so the raw pointer is valid
// during Save.
QByteArray Saved(Status (*Save)(TGPBitmap*, TStream*), int W = 9, int H = 7)
{
    TMemoryStream s;
    EXPECT_EQ(Save(Sample(W, H).get(), &s), Ok);
    return s.ToBytes();
}

// The file is closed when f goes out of scope, so the bytes are written out before a caller opens
// the returned path.
QString Put(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    QFile f(Dir.filePath(Name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return f.fileName();
}

} // namespace pooltest

using namespace pooltest;

TEST(MemBildIdentity, ReadsEightBytesAtOffset128AndNeverPastTheEnd)
{
    QByteArray data(136, '\0');
    for (int i = 0; i < 8; ++i)
        data[128 + i] = char(i + 1);
    // The byte at 128 is the lowest: 01 to 08 read little-endian give 0x0807060504030201. Cut to
    // 131 bytes, only 01 02 03 remain and the missing high bytes count as zero.
    EXPECT_EQ(MemBildIdentity(data), 0x0807060504030201LL);
    EXPECT_EQ(MemBildIdentity(data.left(131)), 0x030201LL) << "fewer than 8 bytes: zero-padded";
    EXPECT_EQ(MemBildIdentity(data.left(128)), 0);
    EXPECT_EQ(MemBildIdentity(QByteArray()), 0);
}

TEST(MemBilder, SameFileTwiceIsOnePictureWithTwoUsers)
{
    QTemporaryDir dir;
    TMemBilder pool;
    const QString png = Put(dir, "a.png", Saved(SaveBitmapAsPng));
    TMemBild* first = pool.AddBildFromFile(png);
    TMemBild* second = pool.AddBildFromFile(png);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(pool.Count(), 1);

    // Saving a JPEG takes a third argument, so a lambda without captures adapts it to the function
    // pointer. The pool keeps JPEG bytes as they are, while the BMP is stored as PNG.
    const QByteArray jpeg = Saved([](TGPBitmap* b, TStream* s) { return SaveBitmapAsJpeg(b, s, 80); });
    EXPECT_EQ(pool.AddBildFromFile(Put(dir, "b.jpg", jpeg))->Data(), jpeg);
    EXPECT_TRUE(pool.AddBildFromFile(Put(dir, "c.BMP", Saved(SaveBitmapAsBmp)))->Data().startsWith("\x89PNG"));
    EXPECT_THROW(pool.AddBildFromFile(dir.filePath("fehlt.png")), EFOpenError);

    // Small pictures that agree in size and identity are still told apart by their bytes.
    TMemBild* x = pool.AddBild(QByteArray("short one"));
    // Both are 9 bytes long and end before offset 128, so the identity is 0 for either.
    TMemBild* y = pool.AddBild(QByteArray("short two"));
    EXPECT_NE(x, y);
}

TEST(MemBilder, StreamRoundTripsAndUnusedPicturesAreLeftOut)
{
    TMemBilder pool;
    TMemBild* used = pool.AddBild(Saved(SaveBitmapAsPng, 30, 20));
    TMemBild* unused = pool.AddBild(Saved(SaveBitmapAsPng, 5, 5));
    ASSERT_EQ(unused->Release(), 0);
    const QByteArray stream = WrittenBytes([&](TWriter* w) {
        pool.Write(w);
        TMemBild::WriteID(used, w);
        TMemBild::WriteID(nullptr, w);
        // A hand-written reference in the form GetBild reads: True, then two integers, here
        // matching no picture.
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(1));
        w->WriteInteger(int64_t(2)); // not in the pool
    });

    TMemBilder back;
    TBytesReader r(stream);
    back.Read(r.get());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Bild(0)->RefCount(), 0);
    // Reading takes no reference, so the picture is left out until GetBild hands it to a user. The
    // lone False ends the list.
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), WrittenBytes([](TWriter* w) { w->WriteBoolean(false); }))
        << "a picture without users is not written";
    TMemBild* found = back.GetBild(r.get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Data(), used->Data());
    EXPECT_EQ(back.GetBild(r.get()), nullptr);
    EXPECT_EQ(back.GetBild(r.get()), nullptr);
    EXPECT_EQ(WrittenBytes([&](TWriter* w) { back.Write(w); }), WrittenBytes([&](TWriter* w) {
                  w->WriteBoolean(true);
                  used->WriteRecord(w);
                  w->WriteBoolean(false);
              }));
    EXPECT_TRUE(found->CreateBitmap()->IsValid());
}

TEST(MemBilder, UnusedAndLargePicturesLiveInTheirSwapFiles)
{
    TMemBilder pool;
    TMemBild* bild = pool.AddBild(QByteArray(500, 'q'));
    EXPECT_FALSE(bild->Swapped());
    EXPECT_EQ(bild->Release(), 0);
    ASSERT_TRUE(bild->Swapped()) << "nobody uses it any more";
    const QString file = bild->FileName();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(bild->AddRef(), 1);
    EXPECT_FALSE(bild->Swapped());
    EXPECT_EQ(bild->OrgImage(), QByteArray(500, 'q'));

    const uint32_t keep = MemBilderThreshold;
    // Lowered for one call so that 300 bytes count as large; the old value goes back at once
    // because the threshold is global.
    MemBilderThreshold = 100;
    TMemBild* big = pool.AddBild(QByteArray(300, 'w'));
    MemBilderThreshold = keep;
    EXPECT_TRUE(big->Swapped());
    EXPECT_NE(big->FileName(), file);
    const TMemBild copy(big);
    EXPECT_TRUE(copy.Swapped());
    EXPECT_EQ(copy.Data(), QByteArray(300, 'w'));
    pool.Clear();
    EXPECT_EQ(pool.Count(), 2) << "pictures with users stay";
    bild->Release();
    big->Release();
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_FALSE(QFile::exists(file)) << "swap files go with their pictures";
}

TEST(MemBilder, DamagedPoolStreamsRaiseTheReadError)
{
    struct TCase {
        const char* Name;
        int64_t Announced;
        int Present;
    };
    const TCase cases[] = {{"2^40 bytes", int64_t(1) << 40, 10}, {"shorter than announced", 50, 10}, {"negative", -1, 0}};
    for (const TCase& c : cases) {
        // A record opens with True and two integers, then come the announced length and the bytes
        // really present.
        const QByteArray stream = WrittenBytes([&](TWriter* w) {
            w->WriteBoolean(true);
            w->WriteInteger(int64_t(50));
            w->WriteInteger(int64_t(0));
            w->WriteInteger(c.Announced);
            w->Write(QByteArray(c.Present, 'x').constData(), c.Present);
        });
        TMemBilder pool;
        TBytesReader r(stream);
        EXPECT_THROW(pool.Read(r.get()), EReadError) << c.Name;
    }
}

TEST(GifImage, SavesAGifOfItsSize)
{
    TGifImage gif;
    gif.Bitmap() = QImage(12, 8, QImage::Format_ARGB32);
    gif.Bitmap().fill(0xFF336699);
    TMemoryStream out;
    gif.SaveToStream(&out);
    ASSERT_TRUE(out.ToBytes().startsWith("GIF8"));
    const TGPBitmap again(out.ToBytes());
    EXPECT_EQ(again.GetWidth(), 12u);
    EXPECT_EQ(again.GetHeight(), 8u);
}

TEST(MemImages, VariantsAreSharedByKeyAndMadeOnDemand)
{
    TMemBilder pool;
    TMemBild* bild = pool.AddBild(Saved(SaveBitmapAsPng, 6, 4));
    TImageInfo settings;
    settings.MemBild = bild;
    settings.Transparent = true; // keyed on the lower left pixel
    TMemImage* a = MemImages().GetImage(settings);
    TMemImage* b = MemImages().GetImage(settings);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->RefCount(), 2);
    settings.TransSchwelle = 9;
    TMemImage* c = MemImages().GetImage(settings);
    EXPECT_NE(c, a) << "the tolerance is part of the key of transparent variants";
    settings.Transparent = false;
    TMemImage* d = MemImages().GetImage(settings);
    settings.TransSchwelle = 4;
    EXPECT_EQ(MemImages().GetImage(settings), d) << "and not of opaque ones";
    // d was handed out twice, so one reference remains for the release at the end.
    EXPECT_EQ(d->Release(), 1);

    TGPBitmap* out = a->OutBitmap();
    ASSERT_NE(out, nullptr);
    ARGB lowerLeft = 1, other = 0;
    ASSERT_EQ(out->GetPixel(0, 3, lowerLeft), Ok);
    ASSERT_EQ(out->GetPixel(5, 0, other), Ok);
    EXPECT_EQ(lowerLeft >> 24, 0u);
    EXPECT_EQ(other >> 24, 0xFFu);

    // A difference is compared because c and d are still in the cache. After its second release a
    // must not be used.
    const int32_t before = MemImages().Count();
    EXPECT_EQ(a->Release(), 1);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(MemImages().Count(), before - 1) << "the last user's release frees the variant";
    c->Release();
    d->Release();
}

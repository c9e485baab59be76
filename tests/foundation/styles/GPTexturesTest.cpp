/*
 * Checks a library of textures filled from single files, from a folder scan on a loader thread and
 * from records embedded in a stream. A texture is identified by its hash together with its size in
 * bytes, so the same picture is kept once, whatever name it arrives under. Load returns while the
 * scan may still be running, and later calls to the library wait for it. Lookups that find nothing
 * return the shared NoTexture object, which can itself be painted with.
 */
#include "foundation/styles/GPTextures.h"
#include "PictureFiles.h"

#include "drawing/graphics/MyGraphics.h"
#include "foundation/stream/ValueStream.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Returns the bytes that Fill writes. The writer buffers, so its scope closes before the bytes are
// taken.
QByteArray Stream(const std::function<void(TWriter*)>& Fill)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 256);
        Fill(&w);
    }
    return ms.ToBytes();
}

// Writes one record as the library reads it: a leading True saying that a record follows, then
// hash, name, file name, length and the picture's bytes. The caller ends the section with a False.
// The bytes need not be a picture, nor the hash match them.
void EmbeddedRecord(TWriter* W, uint32_t Hash, const QString& Name, const QByteArray& Bytes)
{
    W->WriteBoolean(true);
    // Widened from unsigned, so 0x90000000 stays positive instead of being stored as a negative
    // number.
    W->WriteInteger(static_cast<int64_t>(Hash));
    W->WriteString(Name);
    W->WriteString(Name + ".png");
    W->WriteInteger(static_cast<int64_t>(Bytes.size()));
    W->Write(Bytes.constData(), Bytes.size());
}

void ReadSection(TGPTextures& Lib, const QByteArray& Bytes)
{
    TBytesStream bs(Bytes);
    TReader r(&bs, 256);
    Lib.Read(&r);
}

} // namespace

TEST(GPTextures, HashCountsOnlyWholeWordsAndNameDropsFolderAndExtension)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Holz hell.jpg");
    // The length is given because the zero bytes would otherwise end the string. The first four
    // bytes form the word 1; the three left over are outside the hash but still count in the size.
    WriteFile(file, QByteArray("\x01\x00\x00\x00\x02\x00\x00", 7));
    TGPTexture t(file);
    EXPECT_EQ(t.Hash(), 1u);
    EXPECT_EQ(t.Size(), 7);
    EXPECT_EQ(t.Name(), "Holz hell");
    EXPECT_EQ(t.Filename(), "Holz hell.jpg");
}

TEST(GPTextures, IdentityOrderIsUnsignedAndBothAreFound)
{
    TGPTextures lib;
    ReadSection(lib, Stream([](TWriter* w) {
                    // Taken as signed, 0x90000000 is negative and would sort before 0x10000000.
                    // The larger one comes first in the stream, so the order seen later cannot be
                    // that of arrival.
                    EmbeddedRecord(w, 0x90000000u, "hoch", "abcd");
                    EmbeddedRecord(w, 0x10000000u, "tief", "abcd");
                    w->WriteBoolean(false);
                }));
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.GetItem(0x90000000u, 4)->Name(), "hoch");
    EXPECT_EQ(lib.GetItem(0x10000000u, 4)->Name(), "tief");
    // The hash matches but the size does not, so this is a different texture.
    EXPECT_EQ(lib.GetItem(0x10000000u, 5), NoTexture);

    // Only used textures are written, in identity order, then the closing False.
    lib.GetItem(0x90000000u, 4)->SetUsed(true);
    lib.GetItem(0x10000000u, 4)->SetUsed(true);
    const QByteArray written = Stream([&](TWriter* w) { lib.Write(w); });
    TBytesStream bs(written);
    TReader r(&bs, 256);
    ASSERT_TRUE(r.ReadBoolean());
    EXPECT_EQ(static_cast<uint32_t>(r.ReadInt64()), 0x10000000u);

    lib.ResetUsed();
    const QByteArray none = Stream([&](TWriter* w) { lib.Write(w); });
    // With nothing marked as used, only the closing False remains, a section that can still be
    // read.
    EXPECT_EQ(none, QByteArray(1, char(vaFalse)));
}

TEST(GPTextures, EmbeddedCopyOfAKnownTextureIsDropped)
{
    QTemporaryDir dir;
    const QByteArray png = PngBytes(qRgb(255, 0, 0));
    WriteFile(dir.filePath("Holz hell.png"), png);
    TGPTextures lib;
    TGPTexture* own = lib.AddItem(dir.filePath("Holz hell.png"));
    ReadSection(lib, Stream([&](TWriter* w) {
                    // Hash and length equal those of the loaded file, so the record is the same
                    // texture in spite of its name. The library's own object and name stay.
                    EmbeddedRecord(w, own->Hash(), "Fremd", png);
                    w->WriteBoolean(false);
                }));
    EXPECT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.FindTexture("holz HELL"), own);
    EXPECT_EQ(lib.FindTexture("Fremd"), NoTexture);

    // An empty section adds nothing and also removes nothing.
    ReadSection(lib, QByteArray(1, char(vaFalse)));
    EXPECT_EQ(lib.Count(), 1);
}

TEST(GPTextures, TruncatedRecordRaisesReadErrorWithoutHugeAllocation)
{
    TGPTextures lib;
    const QByteArray bytes = Stream([](TWriter* w) {
        w->WriteBoolean(true);
        w->WriteInteger(int64_t(5));
        w->WriteString("x");
        w->WriteString("x.png");
        // Announces almost 2 GB while only two bytes follow. Reserving the announced size before
        // looking at what is left would take that memory for nothing.
        w->WriteInteger(int32_t(0x7FFFFFF0));
        w->Write("ab", 2);
    });
    EXPECT_THROW(ReadSection(lib, bytes), EReadError);
    // The half-read record must not stay behind in the library.
    EXPECT_EQ(lib.Count(), 0);
}

TEST(GPTextures, ScanTakesLowerCaseExtensionsInEverySubfolder)
{
    QTemporaryDir dir;
    const QByteArray png = PngBytes(qRgb(0, 0, 255));
    QDir(dir.path()).mkpath("a/b");
    WriteFile(dir.filePath("muster.JPG"), png);
    WriteFile(dir.filePath("a/b/muster.jpg"), png);
    // A different blue gives this file an identity of its own; the others share the same bytes and
    // would be merged into one texture.
    WriteFile(dir.filePath("blau.png"), PngBytes(qRgb(0, 0, 200)));
    // An extension has to match a list entry as a whole: pn is only the beginning of png.
    WriteFile(dir.filePath("teil.pn"), png);
    WriteFile(dir.filePath("ohne"), png);
    TGPTextures lib;
    lib.Load(dir.path(), {"bmp", "jpg", "png", "gif"});
    // Every call waits for the scan.
    EXPECT_EQ(lib.Count(), 2);
    TStringList names(false);
    lib.FillItems(&names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[0], "blau");
    EXPECT_EQ(names[1], "muster");
    // The count alone would not show which file was taken, since muster.JPG has the same bytes and
    // would also give two textures. The name tells them apart.
    EXPECT_EQ(static_cast<TGPTexture*>(names.Objects(1))->Filename(), "muster.jpg");
}

TEST(GPTextures, FillPaintsTilesAndNoTexturePaintsGrey)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("rot.png"), PngBytes(qRgb(255, 0, 0)));
    TGPTextures lib;
    TGPTexture* red = lib.AddItem(dir.filePath("rot.png"));
    QImage target(20, 20, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        TMyGraphics g(&target, false, true);
        red->Fill(&g, TGPRectF{0, 0, 10, 20}, false);
        // NoTexture needs no check by the caller: it paints plain grey.
        NoTexture->Fill(&g, TGPRectF{10, 0, 10, 20}, true);
    }
    EXPECT_EQ(target.pixel(5, 15), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(15, 15), qRgb(0x80, 0x80, 0x80));

    std::unique_ptr<TGPImage> image(TextureImageByName("(Keine Textur)"));
    // Asking for an image by name is different: the entry for no texture gives a null pointer,
    // which callers have to expect.
    EXPECT_EQ(image, nullptr);
}

// A texture taken out of the library by Delete or a new Load stays whole for whoever paints with it (a
// fill of the document, the zoom worker's clone on its thread): tiles of it paint red while and after
// the main thread deletes it and loads the folder anew.
TEST(GPTextures, DeleteAndLoadLeaveATextureInUseWhole)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("rot.png"), PngBytes(qRgb(255, 0, 0)));
    TGPTextures lib;
    TGPTexture* red = lib.AddItem(dir.filePath("rot.png"));
    const auto paint = [red] {
        QImage target(20, 20, QImage::Format_ARGB32);
        target.fill(Qt::white);
        TMyGraphics g(&target, false, true);
        red->Fill(&g, TGPRectF{0, 0, 20, 20}, true);
        return target.pixel(13, 7);
    };
    std::atomic<int32_t> wrong{0};
    std::atomic<bool> done{false};
    std::thread painter([&] {
        // Paints at least 200 times and goes on until the main thread is done, so that painting
        // overlaps every Delete and Load. Mismatches are only counted here and judged after the
        // join.
        for (int32_t i = 0; i < 200 || !done; ++i)
            wrong += paint() != qRgb(255, 0, 0);
    });
    lib.Delete(red);
    EXPECT_EQ(lib.Count(), 0);
    for (int32_t i = 0; i < 20; ++i) {
        lib.Load(dir.path(), {"png"});
        // Count waits for the scan, so the texture is there before it is deleted by index.
        EXPECT_EQ(lib.Count(), 1);
        lib.Delete(lib.ByName(0));
    }
    // Must come before the join; otherwise the painter would never leave its loop.
    done = true;
    painter.join();
    EXPECT_EQ(wrong, 0);
    // The pointer taken before the first Delete still paints and still knows its name.
    EXPECT_EQ(paint(), qRgb(255, 0, 0));
    EXPECT_EQ(red->Name(), "rot");
}

// The loader thread reads neither the FIFO nor the 10 GB file, so it ends at once and lets the
// program end; what was left out is named and the scan goes on after it.
TEST(GPTextures, ScanTakesOnlyRegularFilesOfATexturesSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteHostilePictureFolder(dir.path());
    QDir(dir.path()).mkpath("unter");
    // The same set one level down shows that a refused file ends neither its folder nor the scan.
    WriteHostilePictureFolder(dir.path() + "/unter");
    TGPTextures lib;
    lib.Load(dir.path(), {"png"});
    // Waits for the scan, so the list of problems read next is complete.
    EXPECT_EQ(lib.Count(), 2);
    const QString problems = lib.Problems().join(u'\n');
    EXPECT_EQ(lib.Problems().size(), 4) << problems.toStdString();
    EXPECT_EQ(problems.count("gross.png"), 2) << problems.toStdString();
    EXPECT_EQ(problems.count("null.png"), 2) << problems.toStdString();
    // Adding such a file directly raises an error, whereas the scan only notes it and carries on.
    EXPECT_THROW(lib.AddItem(dir.filePath("null.png")), EFOpenError);
}

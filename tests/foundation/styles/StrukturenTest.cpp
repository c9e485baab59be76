/*
 * Fills a structure library from a folder with Load and from a stream section with Read, then
 * checks lookup, order and what Write puts out. Section builds such a stream by hand, so the tests
 * choose the hashes freely and can compare written bytes exactly. Pictures from both sources share
 * one library, which is why duplicates between folder and stream matter.
 */
#include "foundation/styles/Strukturen.h"
#include "PictureFiles.h"

#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Png(QRgb Color) { return PngBytes(Color, 3); }

// Writes a true flag, the hash, the byte count and the raw file bytes for each picture, then a
// closing false. Both lists must have the same length, since Hashes is indexed by the position in
// Pictures.
QByteArray Section(const QList<QByteArray>& Pictures, const QList<uint32_t>& Hashes)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 256);
        for (int i = 0; i < Pictures.size(); ++i) {
            w.WriteBoolean(true);
            // Widening the unsigned hash to 64 bits keeps values such as 0x90000000 positive.
            w.WriteInteger(static_cast<int64_t>(Hashes[i]));
            w.WriteInteger(static_cast<int64_t>(Pictures[i].size()));
            w.Write(Pictures[i].constData(), Pictures[i].size());
        }
        w.WriteBoolean(false);
    }
    return ms.ToBytes();
}

} // namespace

TEST(Strukturen, LookupWithZeroHashOrSizeGivesNoStruktur)
{
    TStrukturen lib;
    TBytesStream bs(Section({Png(qRgb(1, 2, 3))}, {7}));
    TReader r(&bs, 256);
    lib.Read(&r);
    ASSERT_EQ(lib.Count(), 1);
    // A picture is found by hash and byte size together; a zero in either must give NoStruktur
    // even though the other could match.
    EXPECT_EQ(lib.GetItem(0, 10), NoStruktur);
    EXPECT_EQ(lib.GetItem(7, 0), NoStruktur);
    EXPECT_NE(lib.GetItem(7, static_cast<uint32_t>(Png(qRgb(1, 2, 3)).size())), NoStruktur);
}

TEST(Strukturen, EmbeddedCopiesOfFolderFilesAreDroppedAndNewOnesSortFirstByName)
{
    QTemporaryDir dir;
    const QByteArray paper = Png(qRgb(200, 200, 180));
    WriteFile(dir.filePath("Papier.png"), paper);
    // This file holds valid PNG data, so only its extension keeps it out; the one in the subfolder
    // has the right extension but the wrong place.
    WriteFile(dir.filePath("Leinen.bmp"), Png(qRgb(10, 10, 10)));
    QDir(dir.path()).mkpath("tief");
    WriteFile(dir.filePath("tief/Korn.png"), Png(qRgb(5, 5, 5)));
    TStrukturen lib;
    lib.Load(dir.path() + "/", {"png"});
    // Only the png files of the folder itself.
    ASSERT_EQ(lib.Count(), 1);
    TStruktur* folderPaper = lib.ByName(0);
    EXPECT_EQ(folderPaper->Name(), "Papier.png");

    const QByteArray other = Png(qRgb(1, 99, 1));
    // The first picture repeats the folder file's bytes and hash, the second is new. Load has to
    // come first, so that Read has something to compare with.
    TBytesStream bs(Section({paper, other}, {folderPaper->Hash(), 12345}));
    TReader r(&bs, 256);
    lib.Read(&r);
    // Two and not three: the embedded copy was dropped in favour of the folder's object, which is
    // still the one in the library.
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.GetItem(folderPaper), folderPaper);
    // A picture from the stream has no file name, and the empty name sorts before "Papier.png".
    EXPECT_EQ(lib.ByName(0)->Name(), "");
    EXPECT_EQ(lib.ByName(0)->Hash(), 12345u);
}

TEST(Strukturen, OnlyUsedStructuresAreWritten)
{
    TStrukturen lib;
    const QByteArray a = Png(qRgb(1, 1, 1)), b = Png(qRgb(2, 2, 2));
    TBytesStream in(Section({a, b}, {0x90000000u, 0x10000000u}));
    TReader r(&in, 256);
    lib.Read(&r);

    TMemoryStream none;
    {
        TWriter w(&none, 64);
        lib.Write(&w);
    }
    // Nothing has been marked as used yet, so the section consists of the closing false alone.
    EXPECT_EQ(none.ToBytes(), QByteArray(1, char(vaFalse)));

    lib.GetItem(0x90000000u, static_cast<uint32_t>(a.size()))->SetUsed(true);
    lib.GetItem(0x10000000u, static_cast<uint32_t>(b.size()))->SetUsed(true);
    TMemoryStream both;
    {
        TWriter w(&both, 64);
        lib.Write(&w);
    }
    // The smaller hash is written first, although the pictures were read the other way round. A
    // signed 32-bit comparison would treat 0x90000000 as negative and reverse them.
    EXPECT_EQ(both.ToBytes(), Section({b, a}, {0x10000000u, 0x90000000u}));
}

// A FIFO, a sparse file of 10 GB and a link to /dev/zero in the folder neither stop the start nor cost
// memory: only the good picture is taken, and what was left out is named.
TEST(Strukturen, LoadTakesOnlyRegularFilesOfAStructuresSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteHostilePictureFolder(dir.path());
    TStrukturen lib;
    lib.Load(dir.path() + "/", {"png"});
    ASSERT_EQ(lib.Count(), 1);
    EXPECT_EQ(lib.ByName(0)->Name(), "gut.png");
    // The FIFO is not even listed; the link to the device and the large file are named.
    const QString problems = lib.Problems().join(u'\n');
    EXPECT_EQ(lib.Problems().size(), 2) << problems.toStdString();
    EXPECT_TRUE(problems.contains("gross.png") && problems.contains("null.png")) << problems.toStdString();
    EXPECT_FALSE(problems.contains("pipe.png")) << problems.toStdString();
    // Adding the FIFO by name must fail at once; an ordinary blocking open would wait for a writer
    // that never comes.
    EXPECT_THROW(lib.AddItem(dir.filePath("pipe.png")), EFOpenError);
}

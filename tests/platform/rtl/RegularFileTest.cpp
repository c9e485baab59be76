/*
 * Checks that a file reader with a size limit accepts regular files up to that limit and answers
 * anything else with a status instead of blocking or reading on. A table pairs a function that
 * creates one kind of path with the status it must get. One test sends each row through reading,
 * probing, the problem message and the throwing loader, so the four must agree. A second test
 * fixes the German wording.
 */
#include "platform/rtl/RegularFile.h"

#include "common/UnusualFiles.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counted in bytes and inclusive: 1000 is accepted, 1001 is too large.
constexpr int64_t Limit = 1000;

struct TCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*Make)(const QString& Path);
    TRegularFileStatus Status;
    int64_t Size; // of an Ok file
};

// The ASSERT macros return from the enclosing function, which therefore has to be void; a failure
// here does not stop the caller.
void WriteBytes(const QString& Path, qsizetype Count)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray(Count, 'x')), Count);
}

const TCase Cases[] = {
    {"empty file", [](const QString& P) { WriteBytes(P, 0); }, TRegularFileStatus::Ok, 0},
    {"file at the limit", [](const QString& P) { WriteBytes(P, Limit); }, TRegularFileStatus::Ok, Limit},
    {"link to a file", [](const QString& P) {
         // Links are followed: the expected size is the 5 bytes of the target.
         WriteBytes(P + ".ziel", 5);
         MakeLink(P, P + ".ziel");
     }, TRegularFileStatus::Ok, 5},
    {"one byte over the limit", [](const QString& P) { WriteBytes(P, Limit + 1); }, TRegularFileStatus::TooLarge, 0},
    {"sparse file of 10 GB", [](const QString& P) { MakeSparseFile(P, TenGigabytes); }, TRegularFileStatus::TooLarge, 0},
    {"FIFO without a writer", [](const QString& P) { MakeFifo(P); }, TRegularFileStatus::NotRegular, 0},
    {"link to a FIFO", [](const QString& P) {
         // The link must be judged by its target, here a FIFO, not by being a link.
         MakeFifo(P + ".fifo");
         MakeLink(P, P + ".fifo");
     }, TRegularFileStatus::NotRegular, 0},
    {"link to /dev/zero", [](const QString& P) { MakeLink(P, "/dev/zero"); }, TRegularFileStatus::NotRegular, 0},
    {"folder", [](const QString& P) { ASSERT_TRUE(QDir().mkdir(P)); }, TRegularFileStatus::NotRegular, 0},
    {"missing file", [](const QString&) {}, TRegularFileStatus::Missing, 0},
    {"dangling link", [](const QString& P) { MakeLink(P, P + ".weg"); }, TRegularFileStatus::Missing, 0},
};

} // namespace

// Every kind of file that is not a plain file of a sane size is refused at once, without waiting and
// without reading it; the same checks hold for reading and for probing.
TEST(RegularFile, OnlyRegularFilesUpToTheLimitAreReadAndNothingWaits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        // The row name becomes the file name. Its slashes are replaced because "link to /dev/zero"
        // would otherwise point into folders that do not exist.
        const QString path = dir.filePath(QString::fromUtf8(c.Name).replace(u'/', u'_') + ".png");
        c.Make(path);
        const TRegularFile read = ReadRegularFile(path, Limit);
        EXPECT_EQ(read.Status, c.Status);
        EXPECT_EQ(read.Bytes.size(), c.Status == TRegularFileStatus::Ok ? c.Size : 0);
        EXPECT_EQ(ProbeRegularFile(path, Limit).Status, c.Status);
        if (c.Status == TRegularFileStatus::Ok) {
            EXPECT_TRUE(RegularFileProblem(path, read, Limit).isEmpty());
            EXPECT_EQ(LoadRegularFile(path, Limit).size(), c.Size);
            continue;
        }
        // The message names the file, and the refusal reaches callers that expect a file error.
        EXPECT_TRUE(RegularFileProblem(path, read, Limit).contains(path));
        EXPECT_THROW((void)LoadRegularFile(path, Limit), EFOpenError);
    }
}

TEST(RegularFile, TheMessageSaysWhyInGerman)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath("gross.png");
    MakeSparseFile(big, TenGigabytes);
    // The limit is 16 times 2^20 bytes. Sizes are shown in units of 1024, so 10 GB reads as 10.240
    // MB with the German thousands point.
    EXPECT_EQ(RegularFileProblem(big, ReadRegularFile(big, int64_t(16) << 20), int64_t(16) << 20),
              QStringLiteral("Die Datei \"%1\" ist mit 10.240 MB größer als die hier erlaubten 16 MB und wird nicht "
                             "gelesen. Bitte verwenden Sie eine kleinere Datei.")
                  .arg(big));
    const QString fifo = dir.filePath("pipe.png");
    // A blocking open of a FIFO for reading waits for a writer, so a reader that skipped the type
    // check could hang here rather than fail.
    MakeFifo(fifo);
    EXPECT_TRUE(RegularFileProblem(fifo, ReadRegularFile(fifo, 100), 100).contains("keine gewöhnliche Datei"));
}

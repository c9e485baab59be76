/*
 * Checks file name handling, folder tests, single and folder copies, and text files in fixed
 * encodings. The fixture gives the file tests a temporary directory, where they lay out files with
 * plain Qt calls, run the function and compare the raw bytes it left behind. Failures are checked
 * too, by exception type or by error count. The folder copy also steps the global progress line,
 * which its test has to set up and remove again.
 */
#include "foundation/settings/FileStuff.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "ui/controls/ProgressLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Each test gets a new fixture and so an empty directory, which is deleted with its contents when
// the fixture goes.
struct FileStuffFixture : ::testing::Test {
    QTemporaryDir Tmp;

    QString Path(const QString& Name) const { return Tmp.filePath(Name); }

    void Write(const QString& Name, const QByteArray& Data)
    {
        // Names may contain folders, as in quelle/Bild.png, and opening a file for writing does
        // not create them.
        QDir().mkpath(QFileInfo(Path(Name)).absolutePath());
        QFile F(Path(Name));
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Data);
    }

    QByteArray Read(const QString& Name) const
    {
        QFile F(Path(Name));
        // The marker tells a file that cannot be opened from an empty one.
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST(FileStuff, NameParts)
{
    struct Case {
        const char* Name;
        const char* Base;
        const char* Bak;
    };
    // Only the last dot after the last separator starts an extension: Etikett.alt.tgl loses just
    // .tgl, and the dot in /home/a.b/Liste is left alone. A name like .profil is all extension, so
    // its base is empty and replacing gives .bak. Both slash and backslash count as separators.
    const Case Cases[] = {
        {"C:\\Daten\\Etikett.alt.tgl", "Etikett.alt", "C:\\Daten\\Etikett.alt.bak"},
        {"C:\\Daten\\README", "README", "C:\\Daten\\README.bak"},
        {"/home/a/Etikett.tgl", "Etikett", "/home/a/Etikett.bak"},
        {"/home/a/.profil", "", "/home/a/.bak"},
        {"/home/a.b/Liste", "Liste", "/home/a.b/Liste.bak"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(ExtractFileBaseName(QString::fromUtf8(C.Name)), QString::fromUtf8(C.Base)) << C.Name;
        EXPECT_EQ(ReplaceFileExt(QString::fromUtf8(C.Name), QStringLiteral(".bak")), QString::fromUtf8(C.Bak))
            << C.Name;
    }
}

TEST_F(FileStuffFixture, IsDirectoryAndUsbDrive)
{
    Write(QStringLiteral("datei.txt"), "x");
    EXPECT_TRUE(IsDirectory(Tmp.path()));
    EXPECT_FALSE(IsDirectory(Path(QStringLiteral("datei.txt"))));
    EXPECT_FALSE(IsDirectory(Path(QStringLiteral("fehlt"))));
    EXPECT_FALSE(IsDirectory(QString()));
    EXPECT_FALSE(IsUsbDrive(QLatin1Char('Q')));
    EXPECT_EQ(DriveBusType(QLatin1Char('C')), 0);
}

TEST_F(FileStuffFixture, CopyFileUniqueAddsTheFirstFreeNumber)
{
    Write(QStringLiteral("quelle/Bild.png"), "neu");
    Write(QStringLiteral("ziel/Bild.png"), "alt");
    Write(QStringLiteral("ziel/Bild1.png"), "alt1");
    QString Used;
    // Bild.png and Bild1.png are taken, so the search ends at 2, and the number goes before the
    // extension. True reports that the name had to change.
    EXPECT_TRUE(CopyFileUnique(Path(QStringLiteral("quelle/Bild.png")), Path(QStringLiteral("ziel/")), Used));
    EXPECT_EQ(Used, QStringLiteral("Bild2.png"));
    EXPECT_EQ(Read(QStringLiteral("ziel/Bild2.png")), "neu");
    EXPECT_EQ(Read(QStringLiteral("ziel/Bild.png")), "alt"); // never overwritten
    EXPECT_EQ(Read(QStringLiteral("ziel/Bild1.png")), "alt1");

    // A free name is kept; a folder without trailing separator works as well.
    QDir().mkpath(Path(QStringLiteral("leer")));
    // False means that the original name was free, not that the copy failed; failures are thrown.
    EXPECT_FALSE(CopyFileUnique(Path(QStringLiteral("quelle/Bild.png")), Path(QStringLiteral("leer")), Used));
    EXPECT_EQ(Used, QStringLiteral("Bild.png"));
    EXPECT_EQ(Read(QStringLiteral("leer/Bild.png")), "neu");
}

TEST_F(FileStuffFixture, CopyFileUniqueReportsFailedCopies)
{
    Write(QStringLiteral("Bild.png"), "neu");
    QString Used = QStringLiteral("vorher");
    // The exception type tells which side failed: EFOpenError for the source, EFileWriteError for
    // the target.
    EXPECT_THROW(CopyFileUnique(Path(QStringLiteral("fehlt.png")), Tmp.path(), Used), EFOpenError);
    EXPECT_THROW(CopyFileUnique(Path(QStringLiteral("Bild.png")), Path(QStringLiteral("gibtsnicht/")), Used),
                 EFileWriteError);
    EXPECT_EQ(Used, QStringLiteral("vorher")); // no name handed out for a copy that did not happen
    // EXPECT_THROW does not hand over the exception, so the call is repeated to read its message.
    try {
        CopyFileUnique(Path(QStringLiteral("Bild.png")), Path(QStringLiteral("gibtsnicht/")), Used);
    } catch (const EFileWriteError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.\nDer Ordner existiert nicht.")
                                   .arg(Path(QStringLiteral("gibtsnicht/Bild.png"))));
    }
}

TEST_F(FileStuffFixture, CopyFolderFilesTakesHiddenFilesAndStepsTheProgressLine)
{
    Write(QStringLiteral("muster/a.png"), "a");
    Write(QStringLiteral("muster/.versteckt.png"), "h");
    // The mask is *.png, so this file is copied only if case is ignored, even on a file system
    // that distinguishes it.
    Write(QStringLiteral("muster/B.PNG"), "b");
    Write(QStringLiteral("muster/notiz.txt"), "t");
    Write(QStringLiteral("muster/unter.png/innen.png"), "u"); // a folder that matches the mask
    Write(QStringLiteral("ziel/a.png"), "alt");

    QWidget Host;
    Host.resize(100, 20);
    Host.show();
    TProgressLine* Line = GlobalProgressLine();
    Line->InitLine(100, &Host, false);

    EXPECT_EQ(CopyFolderFiles(Path(QStringLiteral("muster")), Path(QStringLiteral("ziel")), QStringLiteral("*.png")),
              0);
    // One step for each copied file: a.png, .versteckt.png and B.PNG. The text file and the folder
    // do not count.
    EXPECT_EQ(Line->AbsPos(), 3);
    EXPECT_EQ(Read(QStringLiteral("ziel/a.png")), "a"); // overwritten
    EXPECT_EQ(Read(QStringLiteral("ziel/.versteckt.png")), "h");
    EXPECT_EQ(Read(QStringLiteral("ziel/B.PNG")), "b");
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ziel/notiz.txt"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ziel/unter.png"))));

    // "*.*" also matches names without a dot.
    Write(QStringLiteral("alles/LIESMICH"), "l");
    EXPECT_EQ(CopyFolderFiles(Path(QStringLiteral("alles")), Path(QStringLiteral("ziel")), QStringLiteral("*.*")), 0);
    EXPECT_EQ(Read(QStringLiteral("ziel/LIESMICH")), "l");
    // The line was not reset in between, so the one file here takes it from 3 to 4.
    EXPECT_EQ(Line->AbsPos(), 4);

    // Nothing matches: nothing happens; a missing target folder counts the failures.
    EXPECT_EQ(CopyFolderFiles(Path(QStringLiteral("muster")), Path(QStringLiteral("ziel")), QStringLiteral("*.gif")),
              0);
    // The copy does not stop at the first failure: all three matching files are tried and counted.
    EXPECT_EQ(CopyFolderFiles(Path(QStringLiteral("muster")), Path(QStringLiteral("fehlt")), QStringLiteral("*.png")),
              3);
    // Host is a local widget, so the line is removed while Host still exists.
    Line->RemoveLine();
}

TEST_F(FileStuffFixture, ReadWideTextFileSkipsTheMark)
{
    // The size is given because the data contains zero bytes: 2 for the mark and 2 for each of the
    // three characters.
    Write(QStringLiteral("abc.txt"),
          QByteArray("\xFF\xFE"
                     "a\0b\0c\0",
                     8));
    EXPECT_EQ(ReadWideTextFile(Path(QStringLiteral("abc.txt"))), QStringLiteral("abc"));
    // AC 20, low byte first, is U+20AC, the euro sign.
    Write(QStringLiteral("ungerade.txt"),
          QByteArray("\xFF\xFE"
                     "\xAC\x20"
                     "x",
                     5)); // odd last byte dropped
    EXPECT_EQ(ReadWideTextFile(Path(QStringLiteral("ungerade.txt"))), QStringLiteral("€"));
    // A file with only the mark and one with no bytes both give an empty text; a file that does
    // not exist throws.
    Write(QStringLiteral("kurz.txt"), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(ReadWideTextFile(Path(QStringLiteral("kurz.txt"))), QString());
    Write(QStringLiteral("leer.txt"), QByteArray());
    EXPECT_EQ(ReadWideTextFile(Path(QStringLiteral("leer.txt"))), QString());
    EXPECT_THROW(ReadWideTextFile(Path(QStringLiteral("fehlt.txt"))), EFOpenError);
}

TEST_F(FileStuffFixture, SaveTextToFileWritesCrLfInCodePage1252)
{
    const QString Name = Path(QStringLiteral("text.txt"));
    struct Case {
        QString Text;
        QByteArray Bytes;
    };
    // Each of \n, \r\n and \r ends a line and is written as \r\n, and a last line without an end
    // gets one, so the first text gives four line ends. Ends already there are not doubled: the
    // two \n after the euro sign stay two. An empty text writes no bytes at all, not an empty
    // line.
    const Case Cases[] = {
        {QStringLiteral("a\nb\r\nc\rd"), QByteArray("a\r\nb\r\nc\r\nd\r\n")},
        {QStringLiteral("Größe €\n\n"),
         QByteArray("Gr\xF6\xDF"
                    "e \x80\r\n\r\n")},
        {QString(), QByteArray()},
        {QStringLiteral("x"), QByteArray("x\r\n")},
    };
    // Longer than any text saved below, so a save that failed to truncate the file would leave old
    // bytes behind the new ones.
    Write(QStringLiteral("text.txt"), "a much longer previous content that must disappear");
    for (const Case& C : Cases) {
        SaveTextToFile(C.Text, Name);
        EXPECT_EQ(Read(QStringLiteral("text.txt")), C.Bytes);
    }
    // The folder is not created on demand.
    EXPECT_THROW(SaveTextToFile(QStringLiteral("x"), Path(QStringLiteral("fehlt/text.txt"))), EFileWriteError);
}

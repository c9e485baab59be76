#include "platform/rtl/FileWriter.h"

#include "../../common/FullDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

mode_t Mode(const QString& Name)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(Name).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QStringList Entries(const QString& Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The error a write of Bytes to Name raises, or a copy with code 0 when none.
EFileWriteError Failure(const QString& Name, const QByteArray& Bytes)
{
    try {
        WriteWholeFile(Name, Bytes);
    } catch (const EFileWriteError& e) {
        return e;
    }
    return EFileWriteError(Name, 0, false);
}

} // namespace

TEST(FileWriter, ReplacesWholeKeepsTheModeAndWritesThroughALink)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.txt");
    WriteWholeFile(name, "neu");
    EXPECT_EQ(Read(name), "neu");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Mode(name), 0666 & ~mask) << "a new file: what the umask leaves";

    ::chmod(QFile::encodeName(name).constData(), 0600);
    WriteWholeFile(name, "zweiter Inhalt");
    EXPECT_EQ(Read(name), "zweiter Inhalt");
    EXPECT_EQ(Mode(name), mode_t(0600)) << "the old file's mode stays";

    // A link in another folder: the file it points to takes the content, the link stays a link.
    QDir(dir.path()).mkdir("ziel");
    const QString target = dir.filePath("ziel/echt.txt");
    Put(target, "alt");
    const QString link = dir.filePath("verweis.txt");
    ASSERT_TRUE(QFile::link("ziel/echt.txt", link));
    WriteWholeFile(link, "durch den Verweis");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "durch den Verweis");
    // A link that points nowhere names the file it would point to.
    const QString dangling = dir.filePath("leer.txt");
    ASSERT_TRUE(QFile::link("ziel/neu.txt", dangling));
    WriteWholeFile(dangling, "x");
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(Read(dir.filePath("ziel/neu.txt")), "x");

    EXPECT_EQ(Entries(dir.path()), QStringList({"a.txt", "leer.txt", "verweis.txt"}));
    EXPECT_EQ(Entries(dir.filePath("ziel")), QStringList({"echt.txt", "neu.txt"}));
}

TEST(FileWriter, AWriterNotCommittedLeavesTheOldFileAndNoTemporaryOne)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("b.dat");
    Put(name, "alt");
    {
        TFileWriter writer(name);
        EXPECT_TRUE(writer.TempFileName().startsWith(name + ".~"));
        EXPECT_TRUE(QFileInfo::exists(writer.TempFileName()));
        writer.WriteBytes("halb geschrieben");
    }
    EXPECT_EQ(Read(name), "alt");
    EXPECT_EQ(Entries(dir.path()), QStringList({"b.dat"}));

    // Two writers of one file never share a temporary file; the later rename wins, each file whole.
    TFileWriter eins(name), zwei(name);
    EXPECT_NE(eins.TempFileName(), zwei.TempFileName());
    eins.WriteBytes("eins");
    zwei.WriteBytes("zwei");
    eins.Commit();
    zwei.Commit();
    EXPECT_EQ(Read(name), "zwei");
    EXPECT_EQ(Entries(dir.path()), QStringList({"b.dat"}));
}

TEST(FileWriter, FailuresNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("ordner");
    const QString readOnly = dir.filePath("schreibgeschuetzt.txt");
    Put(readOnly, "bleibt");
    ::chmod(QFile::encodeName(readOnly).constData(), 0444);
    struct TCase {
        const char* Name;
        QString File;
        int Code;
        const char* Cause;
    };
    const TCase cases[] = {
        {"missing folder", dir.filePath("fehlt/x.txt"), ENOENT, "Der Ordner existiert nicht."},
        {"missing folders below a file", dir.filePath("schreibgeschuetzt.txt/a/x.txt"), ENOTDIR,
         "Ein Teil des Pfades ist kein Ordner."},
        {"a folder of that name", dir.filePath("ordner"), EISDIR, "Unter diesem Namen gibt es bereits einen Ordner."},
        // Read-only is refused also where the system would let the user (root) replace it.
        {"read-only file", readOnly, EACCES, "Es fehlt die Berechtigung, die Datei oder den Ordner zu schreiben."},
    };
    for (const TCase& c : cases) {
        const EFileWriteError e = Failure(c.File, "neu");
        EXPECT_EQ(e.ErrorCode(), c.Code) << c.Name;
        EXPECT_EQ(e.Cause(), QString::fromUtf8(c.Cause)) << c.Name;
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.\n").arg(c.File)))
            << c.Name << ": " << e.Message().toStdString();
    }
    EXPECT_EQ(Read(readOnly), "bleibt");
    EXPECT_TRUE(Failure(readOnly, "neu").Message().endsWith("\nDie bisherige Datei ist unverändert."));
    EXPECT_EQ(Entries(dir.path()), QStringList({"schreibgeschuetzt.txt"}));
    ::chmod(QFile::encodeName(readOnly).constData(), 0644);
}

// A full disk, as the file-size limit makes it: the write fails at the disk's end, the old file stays
// byte for byte and the temporary file is gone; the writer's stream side and its QIODevice side alike.
TEST(FileWriter, AFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("voll.bin");
    const QByteArray old(3000, 'a');
    Put(name, old);
    const QByteArray big(64 * 1024, 'b');
    TFileSizeLimit limit(16 * 1024);
    const EFileWriteError e = Failure(name, big);
    EXPECT_TRUE(e.DiskFull());
    EXPECT_EQ(e.Message(), QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.\nDie Datei wäre größer, als hier erlaubt ist.\n"
                                          "Die bisherige Datei ist unverändert.")
                               .arg(name));
    EXPECT_EQ(Read(name), old);
    EXPECT_EQ(Entries(dir.path()), QStringList({"voll.bin"}));

    // Written in small pieces through QIODevice (as a download is): each write past the end fails, and
    // the commit says why.
    TFileWriter writer(name);
    QIODevice* device = &writer;
    bool failed = false;
    for (int i = 0; i < 64 && !failed; ++i)
        failed = device->write(big.constData(), 1024) != 1024;
    EXPECT_TRUE(failed);
    try {
        writer.Commit();
        ADD_FAILURE() << "a commit after a failed write";
    } catch (const EFileWriteError& f) {
        EXPECT_TRUE(f.DiskFull()) << f.Message().toStdString();
    }
    EXPECT_EQ(Read(name), old);
    EXPECT_EQ(Entries(dir.path()), QStringList({"voll.bin"}));
}

// The child of the tmpfs test: a real disk that runs full.
TEST(FileWriter, OnTheSmallTmpfs)
{
    const QString folder = qEnvironmentVariable("TAGORA_TMPFS");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of ARealFullDiskKeepsTheOldFile";
    const QString name = folder + "/alt.txt";
    Put(name, "der alte Inhalt");
    ASSERT_TRUE(FillDiskBut(folder, 8192));
    const EFileWriteError e = Failure(name, QByteArray(256 * 1024, 'n'));
    EXPECT_EQ(e.ErrorCode(), ENOSPC);
    EXPECT_EQ(e.Cause(), "Der Datenträger ist voll.");
    EXPECT_EQ(Read(name), "der alte Inhalt");
    EXPECT_EQ(Entries(folder), QStringList({"alt.txt", "fill"}));
}

TEST(FileWriter, ARealFullDiskKeepsTheOldFile)
{
    ExpectPassedOnTmpfs(QStringLiteral("FileWriter.OnTheSmallTmpfs"), 256);
}

// What a killed writer left (its temporary file, no longer locked) goes; a writer at work keeps its file,
// and no file of another pattern, of another name or of another kind is touched.
TEST(FileWriter, StaleTemporaryFilesGoAndThoseOfRunningWritersAndTheUsersStay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto make = [&](const QString& Name) {
        QFile f(dir.filePath(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    const QString target = dir.filePath("Etiketten.tgl");
    WriteWholeFile(target, "alt");
    for (const char* name : {"Etiketten.tgl.~Ab3dE9", "Etiketten.tgl.~zzzzzz"})
        make(name); // left by killed writers
    const QStringList users = {"Etiketten.tgl.~Ab3dE", "Etiketten.tgl.~Ab3dE9x", "Etiketten.tgl.~Ab-dE9",
                               "Etiketten.tgl.bak",    "Andere.tgl.~Ab3dE9",     "Etiketten.tgl"};
    for (const QString& name : users.mid(0, 5))
        make(name);
    ASSERT_TRUE(QDir(dir.path()).mkdir("Etiketten.tgl.~Ordner"));
    {
        // A writer at work, in this process or another: its file is locked.
        TFileWriter running(target);
        running.WriteBytes("neu");
        EXPECT_EQ(RemoveStaleTempFiles(target), 2);
        EXPECT_TRUE(QFile::exists(running.TempFileName()));
        running.Commit();
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList expected = users;
    expected << "Etiketten.tgl.~Ordner";
    expected.sort();
    EXPECT_EQ(left, expected);

    // The program's own folders: every name's stale file goes.
    make("Registry.ini.~q1w2e3");
    EXPECT_EQ(RemoveStaleTempFilesIn(dir.path()), 2); // also "Andere.tgl.~Ab3dE9" of this pattern
    EXPECT_FALSE(QFile::exists(dir.filePath("Registry.ini.~q1w2e3")));
}

// The one table of causes: every error number a writer meets has a sentence of its own (none falls to the
// system's text), a refusal names the file or the folder where the caller knows which, and only a lack of
// room is advised to make room.
TEST(FileWriter, EveryCauseHasItsOwnSentenceAndAdvice)
{
    const int codes[] = {ENOSPC, EDQUOT, EFBIG,  EACCES, EROFS, ENOENT,  ENOTDIR, EISDIR, EEXIST, ENAMETOOLONG,
                         ELOOP,  EIO,    EMFILE, EBUSY,  ENOMEM, ESTALE, EXDEV,   EINVAL, EBADF};
    QStringList seen;
    for (int code : codes) {
        const QString cause = FileErrorCause(code);
        EXPECT_FALSE(cause.startsWith(QStringLiteral("Systemfehler"))) << code;
        EXPECT_FALSE(seen.contains(cause)) << code << ": " << cause.toStdString();
        seen << cause;
        const bool room = code == ENOSPC || code == EDQUOT || code == EFBIG;
        EXPECT_EQ(FileErrorAdvice(code).contains(QStringLiteral("Platz")), room) << code;
    }
    EXPECT_EQ(FileErrorCause(EPERM), FileErrorCause(EACCES));
    EXPECT_EQ(FileErrorCause(EACCES, TWriteRefusal::Folder), "Sie haben keine Schreibrechte in diesem Ordner.");
    EXPECT_EQ(FileErrorCause(EACCES, TWriteRefusal::File), "Sie haben keine Schreibrechte für diese Datei.");
    EXPECT_TRUE(FileErrorCause(123456).startsWith(QStringLiteral("Systemfehler 123456")));
}

// A file in folders that are missing because they could not be made: the cause is the refusal of the
// folder they would be made in, not that they are missing.
TEST(FileWriter, AMissingFolderThatCouldNotBeMadeNamesTheRefusal)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the administrator writes into a read-only folder";
    QTemporaryDir dir;
    const QString locked = dir.filePath("gesperrt");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    const EFileWriteError e = Failure(locked + "/neu/x.txt", "neu");
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(e.ErrorCode(), EACCES);
    EXPECT_EQ(e.Cause(), FileErrorCause(EACCES));
}

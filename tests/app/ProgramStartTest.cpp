#include "app/ProgramStart.h"
#include "common/FilesBelow.h"

#include "document/sheets/EtikettenPool.h"
#include "fills/patterns/PatternTexture.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/FileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh home folder with the desktop's folders inside it, for the lifetime of the scope; the
// program-wide values the start-up sets are given back afterwards.
class FreshHome {
public:
    FreshHome()
    {
        QStandardPaths::setTestModeEnabled(false);
        for (const char* name : Names)
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", Home().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (Home() + "/.config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (Home() + "/.local/share").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (Home() + "/.cache").toLocal8Bit());
        qputenv("XDG_STATE_HOME", (Home() + "/.local/state").toLocal8Bit());
        qunsetenv("XDG_DATA_DIRS");
        ResetCachedFolders();
        // A fresh process knows no folders yet (earlier tests of this one may have set them).
        LayoutPath.clear();
        OldLayoutPath.clear();
    }
    ~FreshHome()
    {
        for (const TSaved& s : FSaved) {
            if (s.Set)
                qputenv(s.Name, s.Value);
            else
                qunsetenv(s.Name);
        }
        ResetCachedFolders();
        ProgramName = FNames[0];
        ProgramFolder = FNames[1];
        UserDataDir = FNames[2];
        LocalAppDataDir = FNames[3];
        DocumentsDir = FNames[4];
        TempDir = FNames[5];
        SharedFilesFolder = FFolders[0];
        LocalDataFolder = FFolders[1];
        CommonDocFilesFolder = FFolders[2];
        CommonFilesFolder = FFolders[3];
        PatternFolder = FFolders[4];
        TextureFolder = FFolders[5];
        StructureFolder = FFolders[6];
        SymbolFolder = FFolders[7];
        OptionsFileName = FFolders[8];
        LayoutPath = FFolders[9];
        OldLayoutPath = FFolders[10];
        MoveSizeStep = FStep;
        QDir::setCurrent(FWorkingFolder);
    }
    QString Home() const { return FDir.path(); }

private:
    static constexpr const char* Names[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                            "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_DATA_DIRS"};
    struct TSaved {
        const char* Name;
        QByteArray Value;
        bool Set;
    };
    QTemporaryDir FDir;
    std::vector<TSaved> FSaved;
    QString FNames[6] = {ProgramName, ProgramFolder, UserDataDir, LocalAppDataDir, DocumentsDir, TempDir};
    QString FFolders[11] = {SharedFilesFolder, LocalDataFolder, CommonDocFilesFolder, CommonFilesFolder,
                            PatternFolder,     TextureFolder,   StructureFolder,      SymbolFolder,
                            OptionsFileName,   LayoutPath,      OldLayoutPath};
    float FStep = MoveSizeStep;
    QString FWorkingFolder = QDir::currentPath();
};

bool Inside(const QString& Path, const QString& Folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
    return clean == Folder || clean.startsWith(Folder + QLatin1Char('/'));
}

} // namespace

// A first start in an empty home folder: every folder the program writes to lies in that home and
// exists, the first load of the label sheets writes its files there, and so does the exit.
TEST(ProgramStart, FirstStartKeepsEveryFileInTheUsersHome)
{
    FreshHome home;
    // The program started from a folder of the system, which is never written to.
    QTemporaryDir programDir;
    const QString program = programDir.filePath(QStringLiteral("tagora"));
    InitProgramGlobals(program, {QStringLiteral("-Debug")});
    ASSERT_NE(GlobalOptionen, nullptr);
    EXPECT_EQ(LayoutPath, DocumentsFolder() + QStringLiteral("Layouts/"));
    // The open dialog starts in the layout folder.
    EXPECT_EQ(OldLayoutPath, LayoutPath);
    EXPECT_TRUE(Inside(DocumentsFolder(), home.Home())) << DocumentsFolder().toStdString();

    const QStringList folders = ProgramWriteFolders();
    const QString download = GlobalOptionen->FUpdDownloadPath;
    EXPECT_FALSE(download.isEmpty());
    for (const QString& folder : folders) {
        EXPECT_TRUE(Inside(folder, home.Home())) << folder.toStdString();
        // The download folder is made when the first update is fetched.
        if (folder != download) {
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        }
    }

    // The default bitmap pattern finds its picture.
    EXPECT_TRUE(QFileInfo(PatternFolder + QString::fromUtf8(DefaultTextureName)).isFile());

    ASSERT_NE(EtikettenPool(), nullptr);
    EXPECT_TRUE(EtikettenPool()->Load()) << EtikettenPool()->LastError().toStdString();
    ASSERT_NE(FavoritenPool(), nullptr);
    EXPECT_TRUE(FavoritenPool()->Load()) << FavoritenPool()->LastError().toStdString();
    EtikettenPool()->Save(false);
    const QString userSheets = EtikettenPool()->Dateien().Anw;
    const QString debugLog = DebugLogFileName();
    EXPECT_EQ(SaveProgramSettings(), QStringList());
    // Written once: freeing the options writes the file no more (each write is a new file).
    const QString options = OptionsFileName;
    const auto inode = [](const QString& Name) {
        struct stat st {};
        return ::stat(QFile::encodeName(Name).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t written = inode(options);
    EXPECT_NE(written, ino_t(0));
    DoneProgramGlobals();
    EXPECT_EQ(inode(options), written) << "the options file was written twice";

    EXPECT_EQ(GlobalOptionen, nullptr);
    EXPECT_TRUE(QFileInfo(OptionsFileName).isFile()) << OptionsFileName.toStdString();
    EXPECT_TRUE(QFileInfo(userSheets).isFile()) << userSheets.toStdString();
    EXPECT_TRUE(QFileInfo(debugLog).isFile()) << debugLog.toStdString();
    EXPECT_TRUE(FilesBelow(programDir.path()).isEmpty()) << FilesBelow(programDir.path()).join(' ').toStdString();
    for (const QString& file : {OptionsFileName, userSheets, debugLog})
        EXPECT_TRUE(Inside(file, home.Home())) << file.toStdString();
}

// The options keep the layout folder of the last run; an options file without one gets the default.
TEST(ProgramStart, LayoutFolderComesBackFromTheOptionsFile)
{
    FreshHome home;
    const QString program = home.Home() + QStringLiteral("/bin/tagora");
    InitProgramGlobals(program, {});
    const QString chosen = home.Home() + QStringLiteral("/Etiketten");
    LayoutPath = chosen; // as the main window leaves it, without a trailing separator
    EXPECT_EQ(SaveProgramSettings(), QStringList());
    DoneProgramGlobals();

    const QString workingFolder = QFileInfo(QStringLiteral("/proc/self/cwd")).symLinkTarget();
    InitProgramGlobals(program, {});
    EXPECT_EQ(LayoutPath, chosen + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    // The layout folder is not made the working folder: one on a USB stick or a share could not be
    // unmounted while the program runs ("target is busy").
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/self/cwd")).symLinkTarget(), workingFolder);
    EXPECT_NE(QDir::currentPath() + QLatin1Char('/'), LayoutPath);
    DoneProgramGlobals();
}

// A home the settings cannot be written into: the program starts with its defaults, keeps the options in
// memory, says why once (the lines for its message) and writes nothing at the end. A file where the data
// folder should be stands for every user; a read-only home only for one the system holds to the rights.
TEST(ProgramStart, AHomeThatCannotBeWrittenKeepsNothingAndSaysWhy)
{
    struct TCase {
        const char* Name;
        int Code;
    };
    for (const TCase& c : {TCase{"a file in the place of the data folders", ENOTDIR},
                           TCase{"a read-only home", EACCES}}) {
        SCOPED_TRACE(c.Name);
        if (c.Code == EACCES && ::geteuid() == 0)
            continue; // the administrator writes into a read-only folder
        FreshHome home;
        if (c.Code == ENOTDIR) {
            for (const char* name : {"/.local", "/.config"}) {
                QFile blocker(home.Home() + QString::fromLatin1(name));
                ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            }
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(home.Home()).constData(), 0555), 0);
        }
        InitProgramGlobals(home.Home() + QStringLiteral("/bin/tagora"), {});
        ASSERT_NE(GlobalOptionen, nullptr);
        EXPECT_EQ(GlobalOptionen->SettingsNotKept(), c.Code);
        const QString lines = SettingsNotKeptLines().join(u'\n');
        EXPECT_TRUE(lines.contains(FileErrorCause(c.Code, TWriteRefusal::Folder))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("Platz"))) << lines.toStdString();
        // Said once at start: the end has nothing more to say and writes no options file.
        EXPECT_EQ(SaveProgramSettings(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(OptionsFileName)) << OptionsFileName.toStdString();
        DoneProgramGlobals();
        ::chmod(QFile::encodeName(home.Home()).constData(), 0755);
    }
}

// A home that can be written says nothing.
TEST(ProgramStart, AWritableHomeSaysNothingAboutSettings)
{
    FreshHome home;
    InitProgramGlobals(home.Home() + QStringLiteral("/bin/tagora"), {});
    EXPECT_EQ(GlobalOptionen->SettingsNotKept(), 0);
    EXPECT_TRUE(SettingsNotKeptLines().isEmpty());
    DoneProgramGlobals();
}

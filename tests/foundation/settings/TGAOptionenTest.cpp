/*
 * Checks the settings that go through the registry layer, which here is backed by a file in a
 * temporary folder. The fixture points that layer at its own file before starting it, so values do
 * not leak between tests. On top of it lie the ReadRegistryBool and WriteRegistryBool helpers, and
 * above those TTGAOptionen, which moves the global MainViewSwitches in and out during ReadOptions
 * and WriteOptions. The tests go through defaults, type mismatches, access rights and failing
 * writes.
 */
#include "foundation/settings/TGAOptionen.h"

#include "foundation/settings/RegistryValues.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct RegistryFixture : ::testing::Test {
    QTemporaryDir Tmp;
    QString Saved;
    TMainViewSwitches SavedSwitches;
    void SetUp() override
    {
        Saved = RegistryFileName();
        SavedSwitches = MainViewSwitches;
        // The name must be set before InitRegistryValues, which reads from the registry; the other
        // way round it would work on the previous file.
        SetRegistryFileName(Tmp.filePath("reg.ini"));
        InitRegistryValues();
    }
    void TearDown() override
    {
        // The shared registry is closed while its file name still applies, and only then is the
        // name changed. A saved name equal to this test's own file is not put back, because its
        // folder goes away with the fixture.
        DoneRegistryValues();
        SetRegistryFileName(Saved == Tmp.filePath("reg.ini") ? QString() : Saved);
        MainViewSwitches = SavedSwitches;
    }
};

TEST_F(RegistryFixture, SwitchesStartWithDefaultsAndRoundTrip)
{
    MainViewSwitches = TMainViewSwitches{false, false, false, false, true, true, true};
    {
        TTGAOptionen options;
        // The unnamed QFile closes at the end of the statement and leaves an empty file. Unlike a
        // missing file, an empty one makes ReadOptions return true.
        ASSERT_TRUE(QFile(Tmp.filePath("o.opt")).open(QIODevice::WriteOnly));
        ASSERT_TRUE(options.ReadOptions(Tmp.filePath("o.opt")));
        EXPECT_TRUE(MainViewSwitches.MarkDruBereich);
        EXPECT_FALSE(MainViewSwitches.MarkSchnittM);
        EXPECT_FALSE(MainViewSwitches.MarkSchnittL);
        EXPECT_FALSE(MainViewSwitches.SDVariabel);

        MainViewSwitches.MarkDruBereich = false;
        MainViewSwitches.SDVariabel = true;
        options.WriteOptions();
    }
    // Resets the switches in memory, so the values checked below must come from what was stored.
    MainViewSwitches = TMainViewSwitches{};
    TTGAOptionen again;
    again.ReadOptions(Tmp.filePath("o.opt"));
    EXPECT_FALSE(MainViewSwitches.MarkDruBereich);
    EXPECT_TRUE(MainViewSwitches.SDVariabel);
}

TEST_F(RegistryFixture, ValueOfAnotherTypeReadsAsDefault)
{
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Status", true));
    // Stored as text where a truth value is expected. It is not converted: the two reads with
    // opposite defaults each return their own default.
    reg.WriteString("Mark-SchnittL", "1");
    reg.CloseKey();
    EXPECT_FALSE(ReadRegistryBool("Status\\", "Mark-SchnittL", false));
    EXPECT_TRUE(ReadRegistryBool("Status\\", "Mark-SchnittL", true));
    // Writing replaces the text with a value of the right type, and the read after it finds the
    // name in a different case.
    WriteRegistryBool("Status\\", "Mark-SchnittL", true);
    EXPECT_TRUE(ReadRegistryBool("Status\\", "mark-schnittl", false));
}

TEST_F(RegistryFixture, ProgramFilesFolderFromTheSystemKey)
{
    EXPECT_EQ(ProgramFilesDir, DefaultProgramFilesDir);
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(SystemFoldersKey, true));
        reg.WriteString("ProgramFilesDir", "/srv/programme/");
    }
    // Called a second time without DoneRegistryValues in between, so it must cope with being
    // repeated. The trailing slash of the stored folder is dropped.
    InitRegistryValues();
    EXPECT_EQ(ProgramFilesDir, "/srv/programme");
    EXPECT_EQ(SharedRegistry->Access(), KEY_ALL_ACCESS);
}

TEST_F(RegistryFixture, ReadOnlyKeysRefuseWritesAndMissingKeysStayClosed)
{
    TRegistry reg(KEY_READ);
    EXPECT_FALSE(reg.OpenKey("\\Neu", true)); // creating needs write access
    EXPECT_FALSE(reg.KeyExists("\\Neu"));
    // The new access applies to keys opened from here on, so the same object can now create the
    // key it was refused above.
    reg.SetAccess(KEY_ALL_ACCESS);
    ASSERT_TRUE(reg.OpenKey("\\Neu\\Sub", true));
    reg.WriteInteger("Zahl", 5);
    EXPECT_EQ(reg.GetDataType("Zahl"), rdInteger);
    // TRegistry itself throws for a value of another type and for a missing one, whereas
    // ReadRegistryBool returns the default.
    EXPECT_THROW(reg.ReadString("Zahl"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Fehlt"), ERegistryException);
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("\\neu"));
    // The key is read-only although the object still has full access, so the write below must be
    // refused.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Neu\\Sub"));
    EXPECT_EQ(reg.ReadInteger("zahl"), 5);
    EXPECT_THROW(reg.WriteInteger("Zahl", 6), ERegistryException);
}

} // namespace

// Reading the switches writes nothing: no key is made for a value that is not there, so the registry file
// is neither made nor changed by a read. A switch that cannot be stored is reported, not dropped.
TEST_F(RegistryFixture, ReadingWritesNothingAndAFailedWriteIsReported)
{
    const QString file = Tmp.filePath("reg.ini");
    ASSERT_FALSE(QFile::exists(file));
    EXPECT_TRUE(ReadRegistryBool("Status\\", "Mark-DruBereich", true));
    EXPECT_FALSE(ReadRegistryBool("Status\\", "Mark-SchnittM", false));
    EXPECT_FALSE(QFile::exists(file)) << "a read made the registry file";

    WriteRegistryBool("Status\\", "Mark-SchnittM", true);
    // The write has to reach the disk at once; nothing is closed before this check.
    ASSERT_TRUE(QFile::exists(file));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    // The bytes alone would not show a rewrite with identical content, so the time of the last
    // change is compared too.
    const QDateTime changed = QFileInfo(file).lastModified();
    EXPECT_TRUE(ReadRegistryBool("Status\\", "Mark-SchnittM", false));
    EXPECT_FALSE(ReadRegistryBool("Anders\\", "Mark-SchnittM", false));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes) << "a read wrote the registry file";
    EXPECT_EQ(QFileInfo(file).lastModified(), changed);

    // The registry file's folder gone: a write cannot be stored, and says so with the setting and the file.
    DoneRegistryValues();
    SetRegistryFileName(Tmp.filePath("fehlt/und/weg/reg.ini"));
    ASSERT_TRUE(QFile::exists(Tmp.path()));
    // With a plain file named "fehlt", the folders below it cannot be created, so the write must
    // fail even if the registry layer tries to make them.
    ASSERT_TRUE(QFile(Tmp.filePath("fehlt")).open(QIODevice::WriteOnly)); // a file where the folder would be
    InitRegistryValues();
    try {
        WriteRegistryBool("Status\\", "SDVariabel", true);
        ADD_FAILURE() << "a write that could not be stored was dropped";
    } catch (const ERegistryException& e) {
        EXPECT_TRUE(e.Message().contains("SDVariabel")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("nicht")) << e.Message().toStdString();
    }
    // The options report it as they report their own file.
    TTGAOptionen options;
    ASSERT_TRUE(QFile(Tmp.filePath("o.opt")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(options.ReadOptions(Tmp.filePath("o.opt")));
    // Reading works without the registry file, but storing the switches fails, and the exception
    // must pass through WriteOptions to the caller.
    EXPECT_THROW(options.WriteOptions(), ERegistryException);
}

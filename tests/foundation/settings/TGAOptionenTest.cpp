#include "foundation/settings/TGAOptionen.h"

#include "foundation/settings/RegistryValues.h"

#include <gtest/gtest.h>

#include <QFile>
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
        SetRegistryFileName(Tmp.filePath("reg.ini"));
        InitRegistryValues();
    }
    void TearDown() override
    {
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
    reg.WriteString("Mark-SchnittL", "1");
    reg.CloseKey();
    EXPECT_FALSE(ReadRegistryBool("Status\\", "Mark-SchnittL", false));
    EXPECT_TRUE(ReadRegistryBool("Status\\", "Mark-SchnittL", true));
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
    InitRegistryValues();
    EXPECT_EQ(ProgramFilesDir, "/srv/programme");
    EXPECT_EQ(SharedRegistry->Access(), KEY_ALL_ACCESS);
}

TEST_F(RegistryFixture, ReadOnlyKeysRefuseWritesAndMissingKeysStayClosed)
{
    TRegistry reg(KEY_READ);
    EXPECT_FALSE(reg.OpenKey("\\Neu", true)); // creating needs write access
    EXPECT_FALSE(reg.KeyExists("\\Neu"));
    reg.SetAccess(KEY_ALL_ACCESS);
    ASSERT_TRUE(reg.OpenKey("\\Neu\\Sub", true));
    reg.WriteInteger("Zahl", 5);
    EXPECT_EQ(reg.GetDataType("Zahl"), rdInteger);
    EXPECT_THROW(reg.ReadString("Zahl"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Fehlt"), ERegistryException);
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("\\neu"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Neu\\Sub"));
    EXPECT_EQ(reg.ReadInteger("zahl"), 5);
    EXPECT_THROW(reg.WriteInteger("Zahl", 6), ERegistryException);
}

} // namespace

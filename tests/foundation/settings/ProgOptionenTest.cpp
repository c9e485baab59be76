#include "foundation/settings/ProgOptionen.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

struct OptionsFixture : ::testing::Test {
    QTemporaryDir Tmp;
    QString SavedExt, SavedLayout;

    void SetUp() override
    {
        SavedExt = LayoutFileExt;
        SavedLayout = LayoutFileName;
        LayoutFileExt = QStringLiteral(".tgl");
        LayoutFileName.clear();
    }
    void TearDown() override
    {
        LayoutFileExt = SavedExt;
        LayoutFileName = SavedLayout;
    }
    QString Path(const QString& Name) const { return Tmp.filePath(Name); }
    QString Touch(const QString& Name) const
    {
        const QString p = Path(Name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        return p;
    }
    void WriteText(const QString& Name, const QByteArray& Text) const
    {
        QFile f(Path(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
    }
};

TEST_F(OptionsFixture, EntryLineWithZeroKeyGetsTheComputedHash)
{
    const QString name = QStringLiteral("/daten/Bild.PNG");
    THashFileInfo info(nullptr, QStringLiteral("00000000=") + name);
    EXPECT_EQ(info.HashValue(), FileNameHash(name));
    EXPECT_EQ(info.FileSuffix(), ".png");
    EXPECT_EQ(info.Filename(), "Bild");
    EXPECT_EQ(info.FilePath(), "/daten/");
    // The name's own case stays, so the file is still found on a case-sensitive file system.
    EXPECT_EQ(info.FullFileName(), name);
    EXPECT_EQ(info.EntryLine(),
              QStringLiteral("%1=%2")
                  .arg(static_cast<uint32_t>(info.HashValue()), 8, 16, QLatin1Char('0'))
                  .toUpper()
                  .arg(name));

    THashFileInfo keyed(nullptr, QStringLiteral("8000000A=/x/a.tgl"));
    EXPECT_EQ(keyed.HashValue(), static_cast<int32_t>(0x8000000Au));
    THashFileInfo bad(nullptr, QStringLiteral("zz=/x/a.tgl"));
    EXPECT_EQ(bad.HashValue(), FileNameHash("/x/a.tgl"));
}

TEST_F(OptionsFixture, HashOrderHoldsAcrossTheSignedRange)
{
    TMyMemIniFile* ini = new TMyMemIniFile(QString{});
    ini->SetText("[Favorites]\r\n7FFFFFF0=/a/max.tgl\r\n80000010=/a/min.tgl\r\n00000005=/a/mid.tgl\r\n"
                 "7FFFFFF0=/a/dup.tgl\r\n");
    THashFileInfos favs(QStringLiteral("Favorites"), &ini);
    ASSERT_TRUE(favs.ReadSection());
    EXPECT_FALSE(favs.Changed());
    ASSERT_EQ(favs.Count(), 3); // the second line with the same hash is dropped
    EXPECT_EQ(favs.GetItem(0)->Filename(), "min");
    EXPECT_EQ(favs.GetItem(2)->Filename(), "max");
    for (uint32_t h : {0x7FFFFFF0u, 0x80000010u, 5u})
        EXPECT_TRUE(favs.HasFile(static_cast<int32_t>(h))) << h;
    EXPECT_FALSE(favs.HasFile(6));

    favs.DeleteFile(5);
    favs.AddFile("/b/neu.png");
    favs.WriteSection();
    TStringList lines;
    ini->ReadSectionValues("Favorites", &lines);
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0], "80000010=/a/min.tgl");
    delete ini;
}

TEST_F(OptionsFixture, HistoryKeepsDuplicateLinesAndDropsMissingFiles)
{
    const QString a = Touch("a.tgl");
    TMyMemIniFile* ini = new TMyMemIniFile(QString{});
    ini->SetText(QStringLiteral("[History]\r\n00000001=%1\r\n00000001=%1\r\n00000002=%2\r\n").arg(a, Path("gone.tgl")));
    THistoryInfos history(&ini);
    ASSERT_TRUE(history.ReadSection());
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.GetInfo(0)->FileType(), bfftLayout);
    history.Delete(0);
    EXPECT_EQ(history.Count(), 1);
    history.WriteSection();
    TStringList lines;
    ini->ReadSectionValues("History", &lines);
    EXPECT_EQ(lines.Text(), QStringLiteral("00000001=%1\r\n").arg(a));
    delete ini;
}

TEST_F(OptionsFixture, HistoryAddsToTopMovesAndCapsAtHundred)
{
    TProgOptionen options;
    ASSERT_FALSE(options.ReadOptions(Path("opt.ini")));
    for (int i = 0; i < 101; ++i)
        options.HistoryAdd(QStringLiteral("/l/f%1.tgl").arg(i));
    THistoryInfos* h = options.History();
    EXPECT_EQ(h->Count(), 100);
    EXPECT_EQ(options.HistoryLastFile(), "/l/f100.tgl");
    EXPECT_EQ(options.HistoryFileName(99), "/l/f1.tgl"); // f0 dropped
    EXPECT_FALSE(h->HasFile(QStringLiteral("/l/f0.tgl")));
    EXPECT_EQ(options.HistoryFileName(100), "");
    EXPECT_EQ(options.HistoryFileName(-1), "");

    options.HistoryAdd("/l/f50.tgl");
    EXPECT_EQ(options.HistoryLastFile(), "/l/f50.tgl");
    EXPECT_EQ(options.HistoryFileName(1), "/l/f100.tgl");
    EXPECT_EQ(h->Count(), 100);

    options.HistoryDelete(QStringLiteral("/l/f50.tgl"));
    EXPECT_EQ(options.HistoryLastFile(), "/l/f100.tgl");
    TStringList lines;
    options.OptFile()->ReadSectionValues("History", &lines);
    EXPECT_EQ(lines.Count(), 99);
}

TEST_F(OptionsFixture, HistoryMenuLeavesOutTheOpenLayout)
{
    const struct {
        int Entries;
        bool LayoutOpen;
        int First, Last;
        bool Result;
    } cases[] = {{5, true, 1, 4, true},   {5, false, 0, 4, true},  {30, false, 0, 9, true},
                 {30, true, 1, 10, true}, {1, true, 0, -1, false}, {0, false, 0, -1, false}};
    for (const auto& c : cases) {
        TProgOptionen options;
        for (int i = 0; i < c.Entries; ++i)
            options.HistoryAdd(QStringLiteral("/m/n%1.tgl").arg(i));
        LayoutFileName = c.LayoutOpen ? options.HistoryLastFile() : QString();
        QMenu menu;
        menu.addAction("stale");
        int clicked = -1;
        const bool result = options.HistoryFillMenu(&menu, [&](QAction* A) { clicked = A->data().toInt(); });
        EXPECT_EQ(result, c.Result) << c.Entries << c.LayoutOpen;
        if (!c.Result)
            continue;
        const QList<QAction*> actions = menu.actions();
        ASSERT_EQ(actions.size(), c.Last - c.First + 1);
        EXPECT_EQ(actions.front()->data().toInt(), c.First);
        EXPECT_EQ(actions.back()->data().toInt(), c.Last);
        EXPECT_EQ(actions.front()->text(), options.History()->GetInfo(c.First)->Filename());
        EXPECT_EQ(actions.front()->toolTip(), options.HistoryFileName(c.First));
        actions.back()->trigger();
        EXPECT_EQ(clicked, c.Last);
    }
}

TEST_F(OptionsFixture, OldHistoryIsConverted)
{
    Touch("L/a.tgl");
    WriteText("old.opt",
              QStringLiteral("[Status]\r\nHistory=a|/X/b\r\n[Main]\r\nOldLayoutPath=%1\r\n").arg(Path("L/")).toUtf8());
    {
        TProgOptionen options;
        ASSERT_TRUE(options.ReadOptions(Path("old.opt")));
        EXPECT_EQ(options.History()->Count(), 2);
        EXPECT_EQ(options.HistoryFileName(0), "/X/b.tgl");
        EXPECT_EQ(options.HistoryFileName(1), Path("L/a.tgl"));
        TMyMemIniFile written(Path("old.opt")); // converted history is on disk already
        EXPECT_TRUE(written.SectionExists("History"));
    }
    // /X/b.tgl does not exist: it is gone at the next start.
    TProgOptionen again;
    again.ReadOptions(Path("old.opt"));
    EXPECT_EQ(again.History()->Count(), 1);
    EXPECT_EQ(again.HistoryLastFile(), Path("L/a.tgl"));
}

TEST_F(OptionsFixture, DefaultsWithoutFileAndRoundTrip)
{
    const QString savedRoot = RootPath, savedOld = OldLayoutPath, savedData = DataPath;
    const float savedStep = MoveSizeStep;
    WriteText("o.opt", "[Status]\r\nMoveSizeStep=abc\r\n[Main]\r\nRootPath=/r\r\n[]\r\nRootPath=/empty/\r\n");
    {
        TProgOptionen options;
        ASSERT_TRUE(options.ReadOptions(Path("o.opt")));
        EXPECT_TRUE(options.FBackupFile);
        EXPECT_TRUE(options.FInternetConfirm);
        EXPECT_FLOAT_EQ(MoveSizeStep, 10);
        EXPECT_EQ(RootPath, "/empty/"); // the section with the empty name comes first
        EXPECT_EQ(OldLayoutPath, "/empty/Layouts/");
        EXPECT_EQ(DataPath, DocumentsDir);
        EXPECT_TRUE(DlgAutoUpdate);
        EXPECT_TRUE(options.TextureNotMarked("Holz"));
        options.TextureMark("Holz");
        EXPECT_FALSE(options.TextureNotMarked("holz"));

        options.FBackupFile = false;
        MoveSizeStep = 0.1f;
        options.FavImages()->AddFile("/p/x.jpg");
        options.WriteOptions();
        options.ReadOptUpdate();
        EXPECT_TRUE(options.FUpdDownloadPath.endsWith("Downloads/"));
        options.FUpdIntervall = uiWoechtlich;
        options.FUpdLastSearch = EncodeDate(2026, 1, 2);
        options.WriteOptUpdate();
    }
    {
        TProgOptionen options;
        ASSERT_TRUE(options.ReadOptions(Path("o.opt")));
        EXPECT_FALSE(options.FBackupFile);
        EXPECT_FLOAT_EQ(MoveSizeStep, 0.1f);
        EXPECT_TRUE(options.FavImages()->HasFile(QStringLiteral("/p/x.jpg")));
        EXPECT_FALSE(options.TextureNotMarked("Holz"));
        options.ReadOptUpdate();
        EXPECT_EQ(options.FUpdIntervall, uiWoechtlich);
        EXPECT_DOUBLE_EQ(options.FUpdLastSearch, EncodeDate(2026, 1, 2));
    }
    RootPath = savedRoot;
    OldLayoutPath = savedOld;
    DataPath = savedData;
    MoveSizeStep = savedStep;

    TProgOptionen none;
    EXPECT_FALSE(none.ReadOptions(Path("nothing.opt")));
    EXPECT_FALSE(none.FBackupFile);
}

TEST_F(OptionsFixture, PreviewOfAPictureAndOfAnUnreadableFile)
{
    QImage img(300, 150, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(Path("p.png")));
    TImageFileInfo good(nullptr, Path("p.png"));
    EXPECT_EQ(good.FileType(), bfftImage);
    EXPECT_GT(good.FileSize(), 0);
    good.CreateImage();
    EXPECT_EQ(good.ImageState(), bfisCreated);
    ASSERT_NE(good.Image(), nullptr);

    WriteText("broken.png", "not a picture");
    TImageFileInfo broken(nullptr, Path("broken.png"));
    broken.CreateImage();
    EXPECT_EQ(broken.ImageState(), bfisNoImage);
    EXPECT_EQ(broken.Image(), nullptr);

    TImageFileInfo layout(nullptr, Path("x.tgl"));
    EXPECT_EQ(layout.FileType(), bfftLayout);
    EXPECT_EQ(layout.FileSize(), 0);
    layout.CreateImage();
    EXPECT_EQ(layout.ImageState(), bfisNoImage); // no preview handler set
}

} // namespace

/*
 * Exercises TProgOptionen and the entry types behind it (THashFileInfos, THistoryInfos,
 * TImageFileInfo) with small files in a temporary folder. The usual path is to write options text,
 * call ReadOptions, check members and globals, change something, write, and read again with a
 * fresh object. Two list tests go without the options object: they fill a TMyMemIniFile from text
 * and hand the list the address of their own pointer to it. Part of the settings lives in globals
 * such as MoveSizeStep and RootPath, so reading options changes process-wide state, which is why
 * some tests save and restore it. The later tests feed damaged, oversized or overlong input and
 * check the limits.
 */
#include "foundation/settings/ProgOptionen.h"
#include "platform/rtl/PathProbe.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <sys/stat.h>

namespace {

// LayoutFileExt and LayoutFileName are process-wide, so they are saved before a test and put back
// after it. The tests count on ".tgl" as the layout extension and on no layout being open at the
// start.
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
    // Opening for writing is enough to create the empty file; missing parent folders are made
    // first, so names like "L/a.tgl" work.
    QString Touch(const QString& Name) const
    {
        const QString p = Path(Name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        return p;
    }
    // The folder must exist already. A failed ASSERT_TRUE leaves only this helper, not the test
    // that called it. Without the Text flag the "\r\n" in the data reaches the disk unchanged.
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
    // A key of zero counts as "no hash known", so the hash is computed from the name.
    THashFileInfo info(nullptr, QStringLiteral("00000000=") + name);
    EXPECT_EQ(info.HashValue(), FileNameHash(name));
    EXPECT_EQ(info.FileSuffix(), ".png");
    EXPECT_EQ(info.Filename(), "Bild");
    EXPECT_EQ(info.FilePath(), "/daten/");
    // The name's own case stays, so the file is still found on a case-sensitive file system.
    EXPECT_EQ(info.FullFileName(), name);
    // The hash is upper-cased before the name is inserted, otherwise the name would lose its case
    // too. The cast to unsigned keeps a negative hash at eight hex digits instead of a minus sign
    // and a shorter number.
    EXPECT_EQ(info.EntryLine(),
              QStringLiteral("%1=%2")
                  .arg(static_cast<uint32_t>(info.HashValue()), 8, 16, QLatin1Char('0'))
                  .toUpper()
                  .arg(name));

    // Keys with the top bit set must survive as negative numbers: 8000000A becomes -2147483638.
    THashFileInfo keyed(nullptr, QStringLiteral("8000000A=/x/a.tgl"));
    EXPECT_EQ(keyed.HashValue(), static_cast<int32_t>(0x8000000Au));
    // "zz" is not hexadecimal, so the hash falls back to the one computed from the name, as with a
    // zero key.
    THashFileInfo bad(nullptr, QStringLiteral("zz=/x/a.tgl"));
    EXPECT_EQ(bad.HashValue(), FileNameHash("/x/a.tgl"));
}

TEST_F(OptionsFixture, HashOrderHoldsAcrossTheSignedRange)
{
    TMyMemIniFile* ini = new TMyMemIniFile(QString{});
    // As signed values the keys are 2147483632, -2147483632 and 5, so the sorted order is min,
    // mid, max. The two outer keys lie further apart than an int32_t can hold, so a comparison by
    // subtraction would overflow and break both order and lookup.
    ini->SetText("[Favorites]\r\n7FFFFFF0=/a/max.tgl\r\n80000010=/a/min.tgl\r\n00000005=/a/mid.tgl\r\n"
                 "7FFFFFF0=/a/dup.tgl\r\n");
    THashFileInfos favs(QStringLiteral("Favorites"), &ini);
    ASSERT_TRUE(favs.ReadSection());
    // Dropping the duplicate line while reading does not mark the list as changed.
    EXPECT_FALSE(favs.Changed());
    ASSERT_EQ(favs.Count(), 3); // the second line with the same hash is dropped
    EXPECT_EQ(favs.GetItem(0)->Filename(), "min");
    EXPECT_EQ(favs.GetItem(2)->Filename(), "max");
    for (uint32_t h : {0x7FFFFFF0u, 0x80000010u, 5u})
        EXPECT_TRUE(favs.HasFile(static_cast<int32_t>(h))) << h;
    EXPECT_FALSE(favs.HasFile(6));

    // Three entries less one plus one gives three lines. "min" stays first unless the computed
    // hash of the new name falls below -2147483632, which leaves only the 16 lowest values.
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
    // Unlike the favourites, the history keeps file order and accepts the same hash twice. The
    // two-argument arg() fills both places in one pass, so a percent sign in the temporary path is
    // not taken for a place marker.
    ini->SetText(QStringLiteral("[History]\r\n00000001=%1\r\n00000001=%1\r\n00000002=%2\r\n").arg(a, Path("gone.tgl")));
    THistoryInfos history(&ini);
    ASSERT_TRUE(history.ReadSection());
    // Read without a look at the files (one may lie on a share that hangs); the look comes after.
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(history.GetInfo(0)->FileType(), bfftLayout);
    QStringList names;
    for (int32_t i = 0; i < history.Count(); ++i)
        names << history.GetInfo(i)->FullFileName();
    const QStringList gone = GoneFiles(names, 5000);
    EXPECT_EQ(gone, QStringList{Path("gone.tgl")});
    // Removal goes by full name, so both entries for a.tgl stay and only the missing file leaves:
    // 3 becomes 2.
    history.DeleteNamed(gone);
    EXPECT_EQ(history.Count(), 2);
    // Deleting by index takes just one of the two equal entries, although they share name and
    // hash.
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
    // A missing file makes ReadOptions return false, yet the object stays usable with an empty
    // history.
    ASSERT_FALSE(options.ReadOptions(Path("opt.ini")));
    // The newest name goes to index 0. After f0 to f100 have been added, index i holds f(100-i),
    // so index 99 is f1 and the 101st add has pushed out f0.
    for (int i = 0; i < 101; ++i)
        options.HistoryAdd(QStringLiteral("/l/f%1.tgl").arg(i));
    THistoryInfos* h = options.History();
    EXPECT_EQ(h->Count(), 100);
    EXPECT_EQ(options.HistoryLastFile(), "/l/f100.tgl");
    EXPECT_EQ(options.HistoryFileName(99), "/l/f1.tgl"); // f0 dropped
    EXPECT_FALSE(h->HasFile(QStringLiteral("/l/f0.tgl")));
    // An index outside the list, on either side, gives an empty name instead of failing.
    EXPECT_EQ(options.HistoryFileName(100), "");
    EXPECT_EQ(options.HistoryFileName(-1), "");

    // Adding a known name moves its entry to the top. The former first entry slides to index 1 and
    // the count stays at 100, so nothing falls off the end.
    options.HistoryAdd("/l/f50.tgl");
    EXPECT_EQ(options.HistoryLastFile(), "/l/f50.tgl");
    EXPECT_EQ(options.HistoryFileName(1), "/l/f100.tgl");
    EXPECT_EQ(h->Count(), 100);

    options.HistoryDelete(QStringLiteral("/l/f50.tgl"));
    EXPECT_EQ(options.HistoryLastFile(), "/l/f100.tgl");
    TStringList lines;
    // No WriteOptions call comes before this, so the add and delete calls themselves must keep the
    // section in memory current: 100 lines less the deleted one.
    options.OptFile()->ReadSectionValues("History", &lines);
    EXPECT_EQ(lines.Count(), 99);
}

TEST_F(OptionsFixture, HistoryMenuLeavesOutTheOpenLayout)
{
    // First and Last are history indexes, not menu positions. The open layout is the newest entry,
    // index 0, so the menu then starts at 1. It holds ten entries at most: with 30 in the history
    // that is 0 to 9, or 1 to 10 with a layout open. If the open layout is the only entry, nothing
    // is left to offer and the result is false.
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
        // Filling must remove what was in the menu before; a leftover action would make the count
        // below one too high.
        menu.addAction("stale");
        int clicked = -1;
        // Each action carries its history index as data, so the handler finds the right file even
        // when index 0 is left out.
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
        // trigger() calls the connected handler directly, so the result can be checked on the next
        // line without an event loop.
        actions.back()->trigger();
        EXPECT_EQ(clicked, c.Last);
    }
}

TEST_F(OptionsFixture, OldHistoryIsConverted)
{
    Touch("L/a.tgl");
    // The old form is one line with names separated by "|", without extension. "a" is relative and
    // is completed from OldLayoutPath to L/a.tgl; "/X/b" is absolute and only gains the extension.
    // The last name in the line ends up on top.
    WriteText("old.opt",
              QStringLiteral("[Status]\r\nHistory=a|/X/b\r\n[Main]\r\nOldLayoutPath=%1\r\n").arg(Path("L/")).toUtf8());
    {
        TProgOptionen options;
        ASSERT_TRUE(options.ReadOptions(Path("old.opt")));
        EXPECT_EQ(options.History()->Count(), 2);
        EXPECT_EQ(options.HistoryFileName(0), "/X/b.tgl");
        EXPECT_EQ(options.HistoryFileName(1), Path("L/a.tgl"));
        // Read through a second object while the first is still alive, so this sees what is on
        // disk and not what the first holds in memory.
        TMyMemIniFile written(Path("old.opt")); // converted history is on disk already
        EXPECT_TRUE(written.SectionExists("History"));
    }
    // /X/b.tgl does not exist: read at the next start without a look, it is gone after the look.
    TProgOptionen again;
    again.ReadOptions(Path("old.opt"));
    EXPECT_EQ(again.History()->Count(), 2);
    again.History()->DeleteNamed(GoneFiles({again.HistoryFileName(0), again.HistoryFileName(1)}, 5000));
    EXPECT_EQ(again.History()->Count(), 1);
    EXPECT_EQ(again.HistoryLastFile(), Path("L/a.tgl"));
}

TEST_F(OptionsFixture, DefaultsWithoutFileAndRoundTrip)
{
    // ReadOptions overwrites these globals, and the fixture restores only the two for the layout.
    // Without the copies, later tests in the same process would run with the paths from this file.
    const QString savedRoot = RootPath, savedOld = OldLayoutPath, savedData = DataPath;
    const float savedStep = MoveSizeStep;
    WriteText("o.opt", "[Status]\r\nMoveSizeStep=abc\r\n[Main]\r\nRootPath=/r\r\n[]\r\nRootPath=/empty/\r\n");
    {
        TProgOptionen options;
        ASSERT_TRUE(options.ReadOptions(Path("o.opt")));
        EXPECT_TRUE(options.FBackupFile);
        EXPECT_TRUE(options.FInternetConfirm);
        // "abc" is not a number, so the default step of 10 applies.
        EXPECT_FLOAT_EQ(MoveSizeStep, 10);
        EXPECT_EQ(RootPath, "/empty/"); // the section with the empty name comes first
        // The file has no key for this path, so it is derived from RootPath.
        EXPECT_EQ(OldLayoutPath, "/empty/Layouts/");
        EXPECT_EQ(DataPath, DocumentsDir);
        EXPECT_TRUE(DlgAutoUpdate);
        EXPECT_TRUE(options.TextureNotMarked("Holz"));
        options.TextureMark("Holz");
        // Marks are compared without regard to case: "holz" finds the mark set for "Holz".
        EXPECT_FALSE(options.TextureNotMarked("holz"));

        options.FBackupFile = false;
        MoveSizeStep = 0.1f;
        options.FavImages()->AddFile("/p/x.jpg");
        options.WriteOptions();
        // The update settings have their own read and write calls; ReadOptions and WriteOptions do
        // not stand in for them here.
        options.ReadOptUpdate();
        EXPECT_TRUE(options.FUpdDownloadPath.endsWith("Downloads/"));
        options.FUpdIntervall = uiWoechtlich;
        options.FUpdLastSearch = EncodeDate(2026, 1, 2);
        options.WriteOptUpdate();
    }
    {
        // A fresh object has to get its values from disk. MoveSizeStep still holds 0.1 from the
        // block above, so this part says most about the members.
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

    // A new user keeps backups of the layouts, as a file without the key does.
    TProgOptionen none;
    EXPECT_FALSE(none.ReadOptions(Path("nothing.opt")));
    EXPECT_TRUE(none.FBackupFile);
}

// Every number of the options file is held to what the program offers: a damaged or hand-edited file
// cannot set a keyboard step of infinity, a start mode or an update interval the program does not know.
TEST_F(OptionsFixture, EveryNumberIsHeldToItsRange)
{
    const float savedStep = MoveSizeStep;
    const int32_t savedStart = StartMode;
    struct TKey {
        const char* Section;
        const char* Key;
        double Lo, Hi; // what the program itself sets
        // Fetches the value after reading. Some settings end up in globals, so those entries
        // ignore the object they are given.
        std::function<double(TProgOptionen&)> Wert;
    };
    const TKey keys[] = {
        {"Status", "MoveSizeStep", 0.1, 10, [](TProgOptionen&) { return double(MoveSizeStep); }},
        {"Status", "Programm-Start", 0, 2, [](TProgOptionen&) { return double(StartMode); }},
        {"Update", "Intervall", 0, 4, [](TProgOptionen& O) { return double(O.FUpdIntervall); }},
        {"Update", "LastSearch", 0, EncodeDate(9999, 12, 31), [](TProgOptionen& O) { return O.FUpdLastSearch; }},
        {"Main", "NewFunc", 0, 2147483647, [](TProgOptionen& O) { return double(O.ReadNewFunc()); }},
    };
    // NaN marks a case where only the range is checked. It never equals anything, itself included,
    // so it has to be recognised with isnan.
    const double beliebig = NAN; // any value of the key's range
    struct TCase {
        const char* Text;
        double Expected[5]; // in the order of keys
    };
    // Too large a step is cut to 10 and too small a one to 0.1. Keys differ in how they treat a
    // whole number out of range: 5 becomes start mode 2, the nearest allowed, but update interval
    // 0 and not 4. 9223372036854775808 is one more than a signed 64-bit number can hold and gives
    // 0 for the integer keys, while 2147483647 still fits NewFunc and is kept.
    const TCase cases[] = {
        {"1e308", {10, 0, 0, 0, 0}},
        {"-1e308", {0.1, 0, 0, 0, 0}},
        {"NaN", {10, 0, 0, 0, 0}},
        {"inf", {10, 0, 0, 0, 0}},
        {"-1", {0.1, 0, 0, beliebig, 0}},
        {"9223372036854775808", {10, 0, 0, 0, 0}},
        {"2147483647", {10, 2, 0, beliebig, 2147483647}},
        {"5", {5, 2, 0, beliebig, 5}},
        {"01.01.0001", {beliebig, 0, 0, 0, 0}},
    };
    for (const TCase& c : cases)
        for (size_t k = 0; k < std::size(keys); ++k) {
            // The file is replaced in each round and holds a single key, so one bad value cannot
            // hide behind another.
            WriteText("o.opt", QByteArray("[") + keys[k].Section + "]\r\n" + keys[k].Key + "=" + c.Text + "\r\n");
            TProgOptionen options;
            ASSERT_TRUE(options.ReadOptions(Path("o.opt")));
            options.ReadOptUpdate();
            const double wert = keys[k].Wert(options);
            // Both comparisons are false for NaN, so a value that slipped through as NaN fails
            // here too.
            EXPECT_TRUE(wert >= keys[k].Lo && wert <= keys[k].Hi) << keys[k].Key << "=" << c.Text << ": " << wert;
            if (!std::isnan(c.Expected[k])) {
                EXPECT_NEAR(wert, c.Expected[k], 1e-6) << keys[k].Key << "=" << c.Text;
            }
        }
    MoveSizeStep = savedStep;
    StartMode = savedStart;
}

// A recent-files list of 100,000 lines gives the hundred the program keeps, and only so many lines are
// looked at; the favourites' lists are capped likewise.
TEST_F(OptionsFixture, ListsAreCappedWhenRead)
{
    for (int i = 0; i < 150; ++i)
        Touch(QStringLiteral("L/%1.tgl").arg(i));
    QByteArray text = "[History]\r\n";
    text.reserve(8'000'000);
    // The keys start at 1 because zero would mean "compute the hash". The names repeat after 150
    // lines, yet the first hundred lines are L/0 to L/99, all different, so the cap is reached
    // without relying on duplicates.
    for (int i = 0; i < 100'000; ++i)
        text += QStringLiteral("%1=%2\r\n")
                    .arg(uint32_t(i + 1), 8, 16, QLatin1Char('0'))
                    .arg(Path(QStringLiteral("L/%1.tgl").arg(i % 150)))
                    .toUtf8();
    text += "[Bitmaps]\r\n";
    for (int i = 0; i < 20'000; ++i)
        text += "=/b/" + QByteArray::number(i) + ".png\r\n";
    // Above this size the file would be put aside unread, and the list limits would not be tested
    // at all.
    ASSERT_LT(text.size(), TProgOptionen::MaxOptionsFileSize);
    WriteText("o.opt", text);
    TProgOptionen options;
    ASSERT_TRUE(options.ReadOptions(Path("o.opt")));
    EXPECT_EQ(options.History()->Count(), THistoryInfos::MaxHistory);
    EXPECT_EQ(options.HistoryLastFile(), Path("L/0.tgl"));
    EXPECT_EQ(options.FavImages()->Count(), THashFileInfos::MaxReadEntries);
}

// An options file far larger than the program writes, or a FIFO in its place, is put aside unread; the
// program starts with the defaults and writes a new file of its own at exit.
TEST_F(OptionsFixture, AnOversizedOrStrangeFileIsPutAside)
{
    // The filler alone is as long as the limit, so the header pushes the file just over it.
    // BackupFile=0 is there to show whether the content was used: FBackupFile must keep its
    // default of true.
    const QByteArray gross = "[Status]\r\nBackupFile=0\r\n" + QByteArray(TProgOptionen::MaxOptionsFileSize, ';');
    WriteText("gross.opt", gross);
    {
        TProgOptionen options;
        EXPECT_FALSE(options.ReadOptions(Path("gross.opt")));
        EXPECT_EQ(options.SetAsideFile(), Path("gross.opt.defekt"));
        EXPECT_TRUE(options.FBackupFile);
        EXPECT_EQ(QFileInfo(Path("gross.opt.defekt")).size(), gross.size());
        EXPECT_FALSE(QFileInfo::exists(Path("gross.opt")));
        // The old name is free after the move, so the new file is written there and the set-aside
        // copy stays as it was.
        options.WriteOptions();
        options.UpdateFile();
        EXPECT_LT(QFileInfo(Path("gross.opt")).size(), 10'000);
    }
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open in
    // ReadOptions would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.opt")).constData(), 0600), 0);
    TProgOptionen options;
    EXPECT_FALSE(options.ReadOptions(Path("fifo.opt")));
    EXPECT_EQ(options.SetAsideFile(), Path("fifo.opt.defekt"));
    EXPECT_FALSE(QFileInfo::exists(Path("fifo.opt")));
}

// New package names are marked in one pass, and the section keeps no more than its bound: the names
// offered now stay marked, the oldest others go.
TEST_F(OptionsFixture, PackageMarksAreBounded)
{
    QByteArray text = "[Texturen]\r\n";
    for (int i = 0; i < 100'000; ++i)
        text += "alt" + QByteArray::number(i) + "=1\r\n";
    WriteText("o.opt", text);
    TProgOptionen options;
    ASSERT_TRUE(options.ReadOptions(Path("o.opt")));
    // alt5 is among the oldest marks but is offered again, so it must survive where its neighbour
    // alt6 goes. With the 999 new names that makes 1000 offered; alt99999, the newest of the
    // others, must fit as well, so the bound has to be above 1000.
    QStringList angebot = {QStringLiteral("alt5")};
    for (int i = 0; i < 999; ++i)
        angebot << QStringLiteral("Neu%1").arg(i);
    options.TextureMarks(angebot);
    const QSet<QString> marked = options.MarkedTextures();
    EXPECT_EQ(marked.size(), TProgOptionen::MaxTextureMarks);
    for (const QString& name : angebot)
        EXPECT_FALSE(options.TextureNotMarked(name)) << name.toStdString();
    EXPECT_FALSE(options.TextureNotMarked(QStringLiteral("alt99999")));
    EXPECT_TRUE(options.TextureNotMarked(QStringLiteral("alt6")));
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

    // The extension promises a picture but the content cannot be decoded. CreateImage has to end
    // in a definite state without an image rather than fail.
    WriteText("broken.png", "not a picture");
    TImageFileInfo broken(nullptr, Path("broken.png"));
    broken.CreateImage();
    EXPECT_EQ(broken.ImageState(), bfisNoImage);
    EXPECT_EQ(broken.Image(), nullptr);

    // This file is never created: the type comes from the extension alone, and the size of a
    // missing file is 0.
    TImageFileInfo layout(nullptr, Path("x.tgl"));
    EXPECT_EQ(layout.FileType(), bfftLayout);
    EXPECT_EQ(layout.FileSize(), 0);
    layout.CreateImage();
    EXPECT_EQ(layout.ImageState(), bfisNoImage); // no preview handler set
}

} // namespace

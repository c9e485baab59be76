#include "app/opendialog/DirTreeView.h"
#include "app/opendialog/DlgOpenFile.h"
#include "app/opendialog/KalScrollBox.h"
#include "app/opendialog/OpenFileLists.h"
#include "foundation/settings/ProgOptionen.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/RegularFile.h"
#include "ui/controls/buttons/ImageButtons.h"

#include "../../ui/controls/MouseSupport.h"

#include <QApplication>
#include <QCoreApplication>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

void MakePicture(const QString& Path)
{
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    img.save(Path, "PNG");
}

QStringList ShownNames()
{
    QStringList names;
    for (int32_t i = 0; i < VisibleFiles()->Count(); ++i)
        names << VisibleFiles()->GetItem(i)->Filename() + VisibleFiles()->GetItem(i)->FileSuffix();
    names.sort();
    return names;
}

template <class F>
bool WaitFor(F Done, int Ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!Done() && t.elapsed() < Ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    return Done();
}

} // namespace

TEST(OpenDialog, TileRowsAndGapsFollowTheAreaWidth)
{
    struct TCase {
        int32_t Width, Anz, Gap;
    };
    const TCase cases[] = {{700, 4, 6}, {300, 1, 0}, {8, 0, 0}, {0, 0, 0}, {344, 2, 0}, {345, 2, 1}};
    for (const TCase& c : cases) {
        int32_t anz = -1, gap = -1;
        TDlgOpenFile::TileLayout(c.Width, anz, gap);
        EXPECT_EQ(anz, c.Anz) << c.Width;
        EXPECT_EQ(gap, c.Gap) << c.Width;
    }
}

TEST(OpenDialog, ZoomWindowFitsThePicture)
{
    const QSize small = TDlgOpenFileZoom::ZoomWindowSize({100, 60}, {1432, 802});
    EXPECT_NEAR(small.width(), 484, 1);
    EXPECT_EQ(small.height(), 300);
    EXPECT_EQ(TDlgOpenFileZoom::ZoomWindowSize({4000, 3000}, {1432, 802}), QSize(1077, 810));
    EXPECT_EQ(TDlgOpenFileZoom::ZoomWindowSize({0, 10}, {1432, 802}), QSize());
}

TEST(OpenDialog, PictureChooserOpensOnAFolderThatExists)
{
    QTemporaryDir dir;
    const QString here = dir.path(), gone = dir.path() + QStringLiteral("/entfernt");
    const QString fallback = TDlgOpenFile::StartFolder(bfftImage, QString(), QString());
    // No folder asked for and no standard folder: the pictures folder or the home folder, never none.
    EXPECT_TRUE(!fallback.isEmpty() && QFileInfo(fallback).isDir()) << fallback.toStdString();
    struct TCase {
        QString Show, Default, Expected;
    };
    const TCase cases[] = {{here, gone, here}, {gone, here, here}, {QString(), here, here}, {gone, gone, fallback}};
    for (const TCase& c : cases)
        EXPECT_EQ(TDlgOpenFile::StartFolder(bfftImage, c.Show, c.Default), c.Expected)
            << c.Show.toStdString() << " | " << c.Default.toStdString();
}

TEST(OpenDialog, FolderListingTakesTheKindsFilesAndCachesTheirEntries)
{
    QTemporaryDir dir;
    for (const char* name : {"a.png", "b.JPG", "c.jp", "d.txt", "e", ".f.png"})
        MakePicture(dir.filePath(QString::fromLatin1(name)));
    QDir(dir.path()).mkdir(QStringLiteral("sub.png"));
    const QString folder = dir.path() + QLatin1Char('/');
    VisibleFiles()->AddDirectory(bfftImage, folder);
    EXPECT_EQ(ShownNames(), QStringList({"a.png", "b.jpg", "c.jp"}));
    ASSERT_TRUE(WaitFor([] {
        for (int32_t i = 0; i < VisibleFiles()->Count(); ++i)
            if (VisibleFiles()->GetItem(i)->ImageState() == bfisUnknown)
                return false;
        return CreateBitmap()->QueueCount() == 0;
    }));
    TImageFileInfo* first = VisibleFiles()->GetItem(0);
    EXPECT_EQ(first->ImageState(), bfisCreated);
    VisibleFiles()->AddDirectory(bfftImage, folder); // again: the cached entry with its preview
    EXPECT_EQ(VisibleFiles()->GetItem(0), first);
    EXPECT_EQ(first->ImageState(), bfisCreated);
    VisibleFiles()->AddDirectory(bfftGraphic, folder);
    EXPECT_EQ(VisibleFiles()->Count(), 0);
}

// A folder of ten thousand layouts made ten thousand previews, a gigabyte, of which a few dozen were seen:
// the worker makes the previews of the tiles in sight only, and the others when they come into sight.
TEST(OpenDialog, WorkerMakesPreviewsOnlyForTilesInSight)
{
    QTemporaryDir dir;
    TLoadedFiles cache;
    QVector<TImageFileInfo*> entries;
    for (int i = 0; i < 20; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')));
        MakePicture(path);
        entries << cache.LoadFile(dir.path() + QLatin1Char('/'), QFileInfo(path));
    }
    QVector<TImageFileInfo*> order;
    TCreateBitmap* worker = CreateBitmap();
    worker->OnCreated = [&](TImageFileInfo* Info) { order << Info; };
    std::unordered_set<const TImageFileInfo*> hidden(entries.begin(), entries.end());
    for (int i = 10; i < 13; ++i)
        hidden.erase(entries[i]); // the tiles on screen, in the middle of the list
    worker->Clear();
    worker->SetHidden(hidden);
    worker->Add(entries);
    ASSERT_TRUE(WaitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, entries.mid(10, 3));
    EXPECT_EQ(worker->QueueCount(), 17) << "the hidden tiles wait";
    EXPECT_EQ(entries[0]->ImageState(), bfisUnknown);
    // Scrolled to the top: the first tiles come into sight and get theirs, in the list's order.
    for (int i = 0; i < 2; ++i)
        hidden.erase(entries[i]);
    worker->SetHidden(hidden);
    ASSERT_TRUE(WaitFor([&] { return order.size() == 5; }));
    EXPECT_EQ(order.mid(3), entries.mid(0, 2));
    worker->SetHidden({});
    ASSERT_TRUE(WaitFor([&] { return order.size() == 20; }));
    worker->OnCreated = nullptr;
}

TEST(OpenDialog, ChoosingATileAndTheEmptyFolderText)
{
    QTemporaryDir dir;
    MakePicture(dir.filePath(QStringLiteral("eins.png")));
    MakePicture(dir.filePath(QStringLiteral("zwei.png")));
    QDir(dir.path()).mkdir(QStringLiteral("leer"));
    TProgOptionen options;
    GlobalOptionen = &options;
    TDlgOpenFile dlg;
    dlg.resize(900, 600);
    dlg.show();
    dlg.PrepareKind(bfftImage, dir.path(), QString(), QString());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Bilddatei auswählen:"));
    ASSERT_EQ(dlg.Frames().size(), 2u);
    EXPECT_FALSE(dlg.TxtNoFiles->isVisible());
    TFraOpenFile* tile = dlg.Frames()[0];
    MouseClick(tile, QPoint(80, 80)); // not highlighted: nothing
    EXPECT_EQ(dlg.result(), 0);
    tile->SetHighlight(true);
    EXPECT_TRUE(dlg.PnFileInfos->isVisibleTo(&dlg));
    MouseClick(tile, QPoint(80, 80));
    EXPECT_EQ(dlg.result(), 6);
    EXPECT_EQ(dlg.Filename(), tile->FileInfo()->FullFileName());

    // Adding to the favourites, then taking it out again, removes the tile even in a folder view.
    dlg.PopupFor(dlg.Frames()[1]);
    EXPECT_TRUE(dlg.MIFavoritenAdd->isVisible());
    dlg.MIFavoritenAddClick();
    EXPECT_EQ(options.FavImages()->Count(), 1);
    dlg.PopupFor(dlg.Frames()[1]);
    EXPECT_TRUE(dlg.MIFavoritenDel->isVisible());
    dlg.MIFavoritenDelClick();
    EXPECT_EQ(dlg.Frames().size(), 1u);
    EXPECT_EQ(options.FavImages()->Count(), 0);

    dlg.ShowDirectory(dir.filePath(QStringLiteral("leer")));
    EXPECT_TRUE(dlg.Frames().empty());
    EXPECT_EQ(dlg.TxtNoFiles->text(), QStringLiteral("In dem Ordner\r\n\"%1/\"\r\nwurden keine entsprechenden Dateien gefunden!")
                                           .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("leer")))));
    dlg.hide();
    CreateBitmap()->Clear();
    GlobalOptionen = nullptr;
}

// Filled before it shows, as at the program's start: the tiles are placed again once the list has its
// width, and none sticks out of the column that holds it.
TEST(OpenDialog, TilesFitTheListWhenFilledBeforeShowing)
{
    QTemporaryDir dir;
    MakePicture(dir.filePath(QStringLiteral("eins.png")));
    MakePicture(dir.filePath(QStringLiteral("zwei.png")));
    TProgOptionen options;
    GlobalOptionen = &options;
    TDlgOpenFile dlg;
    dlg.resize(900, 600);
    dlg.PrepareKind(bfftImage, dir.path(), QString(), QString());
    dlg.show();
    QApplication::processEvents();
    ASSERT_EQ(dlg.Frames().size(), 2u);
    const QWidget* viewport = dlg.SBDateien->viewport();
    for (TFraOpenFile* tile : dlg.Frames()) {
        EXPECT_TRUE(dlg.FTileArea->rect().contains(tile->geometry()))
            << "tile at " << tile->x() << ", area " << dlg.FTileArea->width() << " px wide";
        const QRect seen(tile->mapTo(viewport, QPoint()), tile->size());
        EXPECT_GE(seen.left(), 0);
        EXPECT_LE(seen.right(), viewport->width() - 1);
    }
    EXPECT_EQ(dlg.Frames()[1]->y(), dlg.Frames()[0]->y()) << "two tiles side by side in a list 600 px wide";
    // However narrow the dialog, one column of tiles fits.
    dlg.resize(300, 600);
    QApplication::processEvents();
    EXPECT_GE(viewport->width(), dlg.Frames()[0]->width() + 8);
    EXPECT_TRUE(dlg.FTileArea->rect().contains(dlg.Frames()[0]->geometry()));
    dlg.hide();
    CreateBitmap()->Clear();
    GlobalOptionen = nullptr;
}

// A folder of ten thousand layouts stopped the window for seconds and took a gigabyte: ten thousand tiles
// and ten thousand previews. Only the rows in sight get tiles and previews; the others get theirs when
// they are scrolled into sight. The folder is listed beside the window's thread.
TEST(OpenDialog, TenThousandLayoutsGetTilesAndPreviewsOnlyWhereSeen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 10000; ++i) {
        QFile f(dir.filePath(QStringLiteral("L%1.tgl").arg(i, 5, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TProgOptionen options;
    GlobalOptionen = &options;
    TDlgOpenFile dlg;
    dlg.resize(900, 600);
    dlg.show();
    QApplication::processEvents();
    // Listed beside the window's thread: the view says so at once and fills when the listing is there.
    dlg.ListingWaitMs = 0;
    dlg.ShowDirectory(dir.path());
    EXPECT_TRUE(dlg.Listing());
    EXPECT_TRUE(dlg.TxtNoFiles->isVisible());
    EXPECT_TRUE(dlg.TxtNoFiles->text().contains(QStringLiteral("wird gelesen"))) << dlg.TxtNoFiles->text().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !dlg.Listing(); }));
    ASSERT_EQ(VisibleFiles()->Count(), 10000);
    EXPECT_FALSE(dlg.TxtNoFiles->isVisible());
    const int tiles = int(dlg.Frames().size());
    EXPECT_GT(tiles, 0);
    EXPECT_LT(tiles, 60);
    const auto made = [] {
        int n = 0;
        for (int32_t i = 0; i < VisibleFiles()->Count(); ++i)
            n += VisibleFiles()->GetItem(i)->ImageState() != bfisUnknown;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return made() == tiles; }));
    EXPECT_EQ(CreateBitmap()->QueueCount(), 10000 - tiles) << "the files out of sight wait";
    for (int k = 0; k < tiles; ++k)
        EXPECT_EQ(dlg.Frames()[size_t(k)]->FileInfo(), VisibleFiles()->GetItem(k));

    // At the end of the list the last files have the tiles, and get their previews.
    QScrollBar* bar = dlg.SBDateien->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    TImageFileInfo* last = VisibleFiles()->GetItem(9999);
    ASSERT_FALSE(dlg.Frames().empty());
    EXPECT_EQ(dlg.Frames().back()->FileInfo(), last);
    EXPECT_TRUE(dlg.Frames().back()->IsVisible());
    ASSERT_TRUE(WaitFor([&] { return last->ImageState() != bfisUnknown; }));
    EXPECT_LT(made(), 3 * tiles);
    dlg.hide();
    CreateBitmap()->Clear();
    GlobalOptionen = nullptr;
}

// A name that is no UTF-8 (M\xFCller, as an older system or a Windows share wrote it) had no tile: Qt's listing
// leaves such names out. Its tile is there beside the UTF-8 "Müller", shows the name as code page 1252 reads
// it, and choosing it chooses that very file, not its neighbour of the same look.
TEST(OpenDialog, ANameThatIsNoUtf8HasItsTileAndOpensItsOwnFile)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const auto write = [&](const QByteArray& Name, const QByteArray& Bytes) {
        const int fd = ::open((folder + Name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << Name.toStdString();
        ASSERT_EQ(::write(fd, Bytes.constData(), size_t(Bytes.size())), Bytes.size());
        ::close(fd);
    };
    write("M\xFCller.tgl", "latin-1");
    write("M\xC3\xBCller.tgl", "utf-8");
    write("Anton.tgl", "anton");
    TProgOptionen options;
    GlobalOptionen = &options;
    TDlgOpenFile dlg;
    dlg.resize(900, 600);
    dlg.show();
    dlg.PrepareKind(bfftLayout, dir.path(), QString(), QString());
    ASSERT_TRUE(WaitFor([&] { return !dlg.Listing(); }));
    ASSERT_EQ(dlg.Frames().size(), 3u);
    TFraOpenFile* latin = nullptr;
    QStringList shown;
    for (TFraOpenFile* tile : dlg.Frames()) {
        shown << tile->LbDateiname->text();
        if (EncodeFileName(tile->FileInfo()->FullFileName()) == folder + "M\xFCller.tgl")
            latin = tile;
    }
    EXPECT_EQ(shown, QStringList({"Anton", QStringLiteral("Müller"), QStringLiteral("Müller")}));
    ASSERT_NE(latin, nullptr) << "no tile for the name that is no UTF-8";
    latin->SetHighlight(true);
    MouseClick(latin, QPoint(80, 80));
    EXPECT_EQ(dlg.result(), 6);
    EXPECT_EQ(LoadRegularFile(dlg.Filename(), 1000), QByteArray("latin-1"));
    dlg.hide();
    CreateBitmap()->Clear();
    GlobalOptionen = nullptr;
}

// The tiles came in the order the directory held the names (Layout05077, Layout07552, …). They come in the
// order a person reads them, as the desktop's file dialogs show them: case-blind, numbers by their value,
// umlauts beside their letters.
TEST(OpenDialog, TilesComeInTheOrderAPersonReadsTheNames)
{
    QTemporaryDir dir;
    const QStringList expected = {QStringLiteral("apfel"),    QStringLiteral("Äpfel"),   QStringLiteral("Layout1"),
                                  QStringLiteral("layout2"),  QStringLiteral("Layout10"), QStringLiteral("Layout0077"),
                                  QStringLiteral("Layout100"), QStringLiteral("Zebra")};
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    for (const QString& name : reversed) {
        QFile f(dir.filePath(name + QStringLiteral(".tgl")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    VisibleFiles()->AddDirectory(bfftLayout, dir.path());
    QStringList order;
    for (int32_t i = 0; i < VisibleFiles()->Count(); ++i)
        order << VisibleFiles()->GetItem(i)->Filename();
    EXPECT_EQ(order, expected);
    CreateBitmap()->Clear();
}

// Scrolling through a folder of ten thousand layouts kept ten thousand previews, a gigabyte, for the rest of
// the run. The previews beyond the bound go, those seen longest ago first, never one in sight; scrolled back,
// the tiles get theirs again.
TEST(OpenDialog, PreviewsStayWithinTheirBoundAndComeBackWhenScrolledBack)
{
    QTemporaryDir dir;
    for (int i = 0; i < 120; ++i)
        MakePicture(dir.filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    TProgOptionen options;
    GlobalOptionen = &options;
    TDlgOpenFile dlg;
    dlg.resize(900, 600);
    dlg.show();
    QApplication::processEvents();
    dlg.PrepareKind(bfftImage, dir.path(), QString(), QString());
    ASSERT_TRUE(WaitFor([&] { return !dlg.Listing(); }));
    ASSERT_EQ(VisibleFiles()->Count(), 120);
    const auto drawn = [&] {
        for (TFraOpenFile* tile : dlg.Frames())
            if (tile->FileInfo()->ImageState() != bfisCreated)
                return false;
        return true;
    };
    ASSERT_TRUE(WaitFor(drawn));
    TCreateBitmap* worker = CreateBitmap();
    const int64_t perPreview = worker->KeptBytes() / std::max(worker->KeptCount(), 1);
    ASSERT_GT(perPreview, 0);
    const int64_t tiles = int64_t(dlg.Frames().size());
    worker->MaxKeptBytes = 2 * tiles * perPreview; // two pages
    TImageFileInfo* first = VisibleFiles()->GetItem(0);
    QScrollBar* bar = dlg.SBDateien->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep() / 2) {
        bar->setValue(value);
        QApplication::processEvents();
        ASSERT_TRUE(WaitFor(drawn)) << "tiles in sight without their previews at " << value;
        EXPECT_LE(worker->KeptBytes(), worker->MaxKeptBytes.load());
    }
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    ASSERT_TRUE(WaitFor(drawn));
    EXPECT_EQ(first->ImageState(), bfisUnknown) << "the first preview, seen longest ago, is gone";
    EXPECT_LE(worker->KeptCount(), 2 * tiles);
    bar->setValue(0);
    QApplication::processEvents();
    ASSERT_TRUE(WaitFor(drawn)) << "scrolled back, the first tiles are drawn again";
    EXPECT_EQ(first->ImageState(), bfisCreated);
    worker->MaxKeptBytes = int64_t(128) << 20;
    dlg.hide();
    CreateBitmap()->Clear();
    GlobalOptionen = nullptr;
}

TEST(FolderTree, PickerStartsAtTheNearestExistingFolderAndCreatesOnlyPlainNames)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    TDlgSelectDirectory dlg;
    dlg.Prepare(QStringLiteral("Ordner:"), dir.filePath(QStringLiteral("a/weg/tiefer/")), true);
    EXPECT_EQ(dlg.DirTreeView1->Directory(), dir.filePath(QStringLiteral("a/")));
    EXPECT_EQ(dlg.DirTreeView1->currentItem()->text(0), QStringLiteral("a"));
    EXPECT_TRUE(dlg.BtnCreate->isEnabled());

    for (const char* bad : {"..", "x/y", "..\\z", ""}) {
        EXPECT_FALSE(dlg.CreateFolder(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(dlg.LastError.isEmpty());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"a"}));
    ASSERT_TRUE(dlg.CreateFolder(QStringLiteral("neu")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/neu"))).isDir());
    EXPECT_EQ(dlg.DirTreeView1->Directory(), dir.filePath(QStringLiteral("a/neu/")));

    // The value it already has does not move the selection back.
    TDirTreeView* tree = dlg.DirTreeView1;
    const QString neu = tree->Directory();
    tree->SetDirectory(dir.filePath(QStringLiteral("a/b/")));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("b"));
    tree->SetDirectory(dir.filePath(QStringLiteral("a/b/")));
    EXPECT_EQ(tree->Directory(), dir.filePath(QStringLiteral("a/b/")));
    EXPECT_NE(neu, tree->Directory());
}

TEST(FolderTree, DriveKindsOfMountedFileSystems)
{
    struct TCase {
        const char* Type;
        const char* Root;
        TDriveType Kind;
    };
    const TCase cases[] = {{"nfs4", "/srv/daten", dtNetwork}, {"cifs", "/mnt/nas", dtNetwork},
                           {"iso9660", "/media/u/CD", dtCDROM}, {"tmpfs", "/mnt/ram", dtRAM},
                           {"vfat", "/media/u/STICK", dtFloppy}, {"ext4", "/mnt/platte", dtFixed}};
    for (const TCase& c : cases)
        EXPECT_EQ(DriveTypeOf(c.Type, QString::fromLatin1(c.Root)), c.Kind) << c.Type;
}

TEST(ScrollBox, RightDragPansAsIfTheContentWereDragged)
{
    TKalScrollBox box;
    auto* content = new QWidget;
    content->resize(1000, 1000);
    box.setWidget(content);
    box.resize(200, 200);
    box.show();
    box.horizontalScrollBar()->setValue(300);
    box.verticalScrollBar()->setValue(300);
    QWidget* vp = box.viewport();
    MousePress(vp, QPoint(100, 100), Qt::RightButton);
    EXPECT_TRUE(box.Panning());
    MouseMove(vp, QPoint(80, 50), Qt::RightButton);
    MouseRelease(vp, QPoint(80, 50), Qt::RightButton);
    EXPECT_FALSE(box.Panning());
    EXPECT_EQ(box.horizontalScrollBar()->value(), 320);
    EXPECT_EQ(box.verticalScrollBar()->value(), 350);

    box.SetCanPan(false);
    MousePress(vp, QPoint(100, 100), Qt::RightButton);
    EXPECT_FALSE(box.Panning());
    MouseRelease(vp, QPoint(100, 100), Qt::RightButton);

    content->resize(50, 50); // fits: no bar, no panning
    box.SetCanPan(true);
    QCoreApplication::processEvents();
    box.StartMoving(nullptr, 10, 10);
    EXPECT_FALSE(box.Panning());
}

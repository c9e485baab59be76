// Opening a layout whose label sheet the pool does not know: the pool keeps the sheet in memory and
// writes nothing, so a read-only or full folder of the sheet files never makes an intact layout read as
// damaged; the sheet is written with the program's settings.
#include "common/OpenDocument.h"

#include "document/layout/LayoutSeite.h"
#include "pictures/ImageCache.h"
#include "pictures/PictureBytes.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace {

// What a folder and its sub-folders hold, with each file's bytes, inode and time of change: any write shows.
QStringList FolderState(const QString& Folder)
{
    QStringList lines;
    QDirIterator it(Folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QFileInfoList entries;
    while (it.hasNext()) {
        it.next();
        entries << it.fileInfo();
    }
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.filePath() < b.filePath(); });
    for (const QFileInfo& info : entries) {
        if (info.isDir()) {
            lines << info.filePath() + u'/';
            continue;
        }
        struct stat st {};
        ::stat(QFile::encodeName(info.filePath()).constData(), &st);
        lines << QStringLiteral("%1 %2 %3 %4.%5")
                     .arg(info.filePath())
                     .arg(QString::fromLatin1(FileBytes(info.filePath()).toHex()))
                     .arg(qulonglong(st.st_ino))
                     .arg(qlonglong(st.st_mtim.tv_sec))
                     .arg(qlonglong(st.st_mtim.tv_nsec));
    }
    return lines;
}

void SetFileMode(const QString& Name, mode_t Mode) { ::chmod(QFile::encodeName(Name).constData(), Mode); }

} // namespace

// Opening writes nothing in the folders the reading touches: the sheet files' folder and the layout's, with
// every sub-folder. One write is the program's memory, not a file: a large picture of the layout may go to a
// swap file in the picture pool's private temporary folder (removed at the end of the run), as memory goes to
// the system's swap; that folder may gain such files and nothing else.
TEST_F(OpenDocumentTest, OpeningALayoutWithASheetNotInThePoolWritesNoFile)
{
    // The layout on a sheet of its own, with a picture larger than the pool keeps in memory, written where
    // the sheet files are not.
    QDir(Dir.path()).mkdir("Layouts");
    const QString layout = Dir.filePath("Layouts/Fremd");
    QByteArray bild(4000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bild.size(); ++i)
        bild[i] = char(i * 7919 % 251);
    TMemoryImage* gross = ImageCache().AddImage(bild, 40, 25);
    ReplaceLayoutFile(layout, WriteLayoutBytes(Layout.get(), &Felder, {}), false);
    ImageCache().RemoveImage(gross);
    ASSERT_TRUE(EtikettenPool()->Load());
    ASSERT_EQ(EtikettenPool()->FindBlatt(&Blatt), nullptr);

    const QString swap = PictureSwapFolder();

    // The sheet files' folder read-only, the files too: a write there would fail for a user (and show
    // in the snapshot for the administrator, whom the folder does not stop).
    const QStringList vorher = FolderState(Dir.path());
    const QStringList swapVorher = FolderState(swap);
    const uint32_t grenze = ImageMemoryLimit;
    ImageMemoryLimit = 1000;
    ASSERT_FALSE(vorher.isEmpty());
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files))
        SetFileMode(Dir.filePath(name), 0444);
    SetFileMode(Dir.path(), 0555);
    Datei = std::make_unique<TLayoutDatei>(Layout.get(), &Felder);
    Datei->OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
        Meldungen << Titel + u'|' + Zeilen.join(u'|');
    };
    const bool gelesen = Datei->LoadLayout(layout + QStringLiteral(".tgl"));
    ImageMemoryLimit = grenze;
    const QStringList danach = FolderState(Dir.path());
    QStringList swapNeu = FolderState(swap);
    for (const QString& zeile : swapVorher)
        swapNeu.removeOne(zeile);
    SetFileMode(Dir.path(), 0755);
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files))
        SetFileMode(Dir.filePath(name), 0644);

    EXPECT_TRUE(gelesen);
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join('\n').toStdString();
    EXPECT_EQ(danach, vorher) << "reading the layout wrote a sheet file";
    // The picture went to the pool's memory: swap files, and nothing else, in its own folder.
    EXPECT_FALSE(swapNeu.isEmpty()) << "the large picture was not swapped out: this test no longer sees the swap";
    for (const QString& zeile : swapNeu)
        EXPECT_TRUE(QFileInfo(zeile.section(u' ', 0, 0)).fileName().startsWith(u'~') &&
                    zeile.section(u' ', 0, 0).endsWith(QStringLiteral(".tmp")))
            << "not a swap file: " << zeile.left(200).toStdString();
    const TEtikettenBlatt* blatt = Layout->EtikettenBlatt();
    ASSERT_NE(blatt, nullptr);
    EXPECT_EQ(EtikettenPool()->FindBlatt(&Blatt), blatt) << "the pool holds the layout's sheet";
    EXPECT_TRUE(EtikettenPool()->Changed());

    // The program's settings write it.
    EtikettenPool()->SaveChanges();
    EXPECT_FALSE(EtikettenPool()->Changed());
    TEtikettenPool wieder(EtikettenPool()->Dateien());
    ASSERT_TRUE(wieder.Load());
    EXPECT_NE(wieder.FindBlatt(&Blatt), nullptr);
}

// Opening a layout whose label sheet the pool does not know: the pool keeps the sheet in memory and
// writes nothing, so a read-only or full folder of the sheet files never makes an intact layout read as
// damaged; the sheet is written with the program's settings.
#include "common/OpenDocument.h"

#include "document/layout/LayoutSeite.h"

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
// every sub-folder.
TEST_F(OpenDocumentTest, OpeningALayoutWithASheetNotInThePoolWritesNoFile)
{
    // The layout on a sheet of its own, written where the sheet files are not.
    QDir(Dir.path()).mkdir("Layouts");
    const QString layout = Dir.filePath("Layouts/Fremd");
    ReplaceLayoutFile(layout, WriteLayoutBytes(Layout.get(), &Felder, {}), false);
    ASSERT_TRUE(EtikettenPool()->Load());
    ASSERT_EQ(EtikettenPool()->FindBlatt(&Blatt), nullptr);

    // The sheet files' folder read-only, the files too: a write there would fail for a user (and show
    // in the snapshot for the administrator, whom the folder does not stop).
    const QStringList vorher = FolderState(Dir.path());

    ASSERT_FALSE(vorher.isEmpty());
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files))
        SetFileMode(Dir.filePath(name), 0444);
    SetFileMode(Dir.path(), 0555);
    Datei = std::make_unique<TLayoutDatei>(Layout.get(), &Felder);
    Datei->OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
        Meldungen << Titel + u'|' + Zeilen.join(u'|');
    };
    const bool gelesen = Datei->LoadLayout(layout + QStringLiteral(".tgl"));
    const QStringList danach = FolderState(Dir.path());
    SetFileMode(Dir.path(), 0755);
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files))
        SetFileMode(Dir.filePath(name), 0644);

    EXPECT_TRUE(gelesen);
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join('\n').toStdString();
    EXPECT_EQ(danach, vorher) << "reading the layout wrote a sheet file";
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

// Opening a layout whose label sheet the pool does not know: the pool keeps the sheet in memory and
// writes nothing, so a read-only or full folder of the sheet files never makes an intact layout read as
// damaged; the sheet is written with the program's settings.
#include "common/OpenDocument.h"

#include "document/layout/LayoutSeite.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/RegistryValues.h"
#include "pictures/ImageCache.h"
#include "pictures/PictureBytes.h"
#include "platform/system/Registry.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Size and SHA-256 of Bytes: "123 bytes 9f86…".
QString Digest(const QByteArray& Bytes)
{
    return QStringLiteral("%1 bytes %2")
        .arg(Bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex()));
}

// What a folder and its sub-folders hold, with each file's size and digest, inode and time of change: any write
// shows.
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
                     .arg(Digest(FileBytes(info.filePath())))
                     .arg(qulonglong(st.st_ino))
                     .arg(qlonglong(st.st_mtim.tv_sec))
                     .arg(qlonglong(st.st_mtim.tv_nsec));
    }
    return lines;
}

void SetFileMode(const QString& Name, mode_t Mode) { ::chmod(QFile::encodeName(Name).constData(), Mode); }

} // namespace

// Opening writes nothing in the folders the program writes: its settings (options and registry file), the
// sheet files, the layout's folder, every sub-folder of them, and its private temporary folder.
//
// A large picture of the layout is kept in a swap file of that private folder while the layout is open, as
// memory goes to the system's swap: it is no data of the user's, no other program sees it, and it goes when
// the layout is closed. So the test reads a layout with such a picture and holds the private folder to that:
// swap files only while the layout is open, and the folder as before once it is closed. (Opening sets the
// pictures' memory limit from the memory the machine has free, tens of megabytes; the picture's reading is
// run a second time under a limit of a kilobyte instead of writing such a picture.)
TEST_F(OpenDocumentTest, OpeningALayoutWithASheetNotInThePoolWritesNoFile)
{
    // The settings in a folder of their own, as the program keeps them.
    QDir(Dir.path()).mkdir("Einstellungen");
    const QString optionen = Dir.filePath("Einstellungen/Tagora.opt");
    {
        QFile f(optionen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Main]\r\nLetzteDatei=Alt\r\n");
    }
    TProgOptionen einstellungen;
    ASSERT_TRUE(einstellungen.ReadOptions(optionen));
    GlobalOptionen = &einstellungen;
    const QString registryVorher = RegistryFileName();
    SetRegistryFileName(Dir.filePath("Einstellungen/Registry.ini"));
    InitRegistryValues();
    WriteRegistryBool("Status\\", "Mark-SchnittM", true);
    struct TZurueck {
        QString Registry;
        ~TZurueck()
        {
            DoneRegistryValues();
            SetRegistryFileName(Registry);
            GlobalOptionen = nullptr;
        }
    } zurueck{registryVorher};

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

    // The sheet files' folder read-only, the files too: a write there would fail for a user (and show
    // in the snapshot for the administrator, whom the folder does not stop).
    const QString privat = PictureSwapFolder();
    const QStringList vorher = FolderState(Dir.path());
    const QStringList privatVorher = FolderState(privat);
    ASSERT_EQ(vorher.filter(QStringLiteral("/Einstellungen/Registry.ini ")).size(), 1) << "the settings are not written";
    const uint32_t grenze = ImageMemoryLimit;
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files))
        SetFileMode(Dir.filePath(name), 0444);
    SetFileMode(Dir.path(), 0555);
    Datei = std::make_unique<TLayoutDatei>(Layout.get(), &Felder);
    Datei->OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
        Meldungen << Titel + u'|' + Zeilen.join(u'|');
    };
    const bool gelesen = Datei->LoadLayout(layout + QStringLiteral(".tgl"));
    ImageMemoryLimit = 1000;
    int32_t version = 0, unterversion = 0;
    const TLayoutLesung mitBild = ReadLayoutFile(layout + QStringLiteral(".tgl"), Layout.get(), &Felder, version,
                                                 unterversion, nullptr);
    ImageMemoryLimit = grenze;
    const QStringList danach = FolderState(Dir.path());
    QStringList privatOffen = FolderState(privat);
    for (const QString& zeile : privatVorher)
        privatOffen.removeOne(zeile);
    SetFileMode(Dir.path(), 0755);
    for (const QString& name : QDir(Dir.path()).entryList(QDir::Files))
        SetFileMode(Dir.filePath(name), 0644);

    // The picture went to a swap file of the private folder, and nothing else came there.
    EXPECT_FALSE(privatOffen.isEmpty()) << "the large picture was not swapped out: this test no longer sees the swap";
    for (const QString& zeile : privatOffen) {
        const QString name = QFileInfo(zeile.section(u' ', 0, 0)).fileName();
        EXPECT_TRUE(name.startsWith(u'~') && name.endsWith(QStringLiteral(".tmp")))
            << "not a swap file: " << zeile.left(200).toStdString();
        EXPECT_EQ(zeile.section(u' ', 1, 3), Digest(bild)) << name.toStdString();
    }
    EXPECT_TRUE(gelesen);
    EXPECT_EQ(mitBild, llGelesen);
    EXPECT_TRUE(Meldungen.isEmpty()) << Meldungen.join('\n').toStdString();
    EXPECT_EQ(danach, vorher) << "reading the layout wrote a file of the user's";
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

    // Closed (the picture cache emptied, as closing a layout does), the layout leaves nothing in the private
    // folder.
    Felder.ClearList();
    ImageCache().Clear();
    EXPECT_EQ(FolderState(privat), privatVorher) << "the swap file of the closed layout stayed";
}

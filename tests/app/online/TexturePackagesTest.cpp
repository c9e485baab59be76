#include "OnlineTestSupport.h"
#include "common/EventWait.h"
#include "common/InputProbe.h"
#include "common/OpenDocument.h"
#include "common/ZipBytes.h"
#include "platform/rtl/ByteOrder.h"
#include "../mainwindow/ModalAnswerer.h"

#include "app/online/DlgTextureDownload.h"
#include "app/online/ServerWait.h"
#include "app/online/TexturePackages.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPTextures.h"
#include "ui/controls/ExtDialog.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/system/IniFiles.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Zip with every entry's declared unpacked size set to Size, in the local and the central headers alike.
QByteArray DeclaringSize(QByteArray Zip, uint32_t Size)
{
    const auto put = [&](qsizetype At) {
        for (int i = 0; i < 4; ++i)
            Zip[At + i] = char((Size >> (8 * i)) & 0xFF);
    };
    for (qsizetype at = Zip.indexOf("PK\x03\x04"); at >= 0; at = Zip.indexOf("PK\x03\x04", at + 4))
        put(at + 22);
    for (qsizetype at = Zip.indexOf("PK\x01\x02"); at >= 0; at = Zip.indexOf("PK\x01\x02", at + 4))
        put(at + 24);
    return Zip;
}

QStringList RelativeFilesBelow(const QString& Root)
{
    QStringList files;
    QDirIterator it(Root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(Root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Answers the next message box with Button while Context lives; Seen gets its text. Looks again every
// 20 ms for a minute until one opens, since a download (slow under the sanitizers) and its waiting window
// come first; a box that never comes leaves no answer behind for a later test (Seen would be gone by then).
void Answer(QObject* Context, const QString& Button, QString* Seen, int Tries = 3000)
{
    QTimer::singleShot(20, Context, [Context, Button, Seen, Tries] {
        auto* w = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget());
        if (!w) {
            if (Tries > 0)
                Answer(Context, Button, Seen, Tries - 1);
            return;
        }
        if (Seen)
            *Seen = w->InfoText();
        for (TImgButton* b : w->Buttons())
            if (b->text().remove(QLatin1Char('&')) == Button) {
                b->click();
                return;
            }
    });
}

} // namespace

TEST(TexturePackages, ExtractRefusesEscapingNamesAndBombsWithoutTouchingAnythingOutside)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Texturen"));
    struct TCase {
        const char* Name;
        QByteArray Zip;
        const char* Message;
    };
    const TCase cases[] = {
        {"parent entry", MakeZip({{"gut.png", "x"}, {"../boese.txt", "y"}}), "unzulässigen Dateinamen"},
        {"nested parent", MakeZip({{"a/../../boese.txt", "y"}}), "unzulässigen Dateinamen"},
        {"absolute entry", MakeZip({{"/tmp/boese.txt", "y"}}), "unzulässigen Dateinamen"},
        {"backslash parent", MakeZip({{"..\\boese.txt", "y"}}), "unzulässigen Dateinamen"},
        {"drive letter", MakeZip({{"C:/boese.txt", "y"}}), "unzulässigen Dateinamen"},
        {"bomb", MakeZip({{"a.png", "x"}, {"null.bin", QByteArray(3 * 1024 * 1024, '\0')}}), "entpackt zu groß"},
        // One that declares less than it holds is stopped by the count of what it unpacks.
        {"lying bomb", DeclaringSize(MakeZip({{"null.bin", QByteArray(3 * 1024 * 1024, '\0')}}), 100),
         "entpackt zu groß"},
        {"not a zip", QByteArray(500, 'z'), "beschädigt"},
    };
    TPackageLimits limits;
    limits.MaxTotalBytes = 1024 * 1024;
    for (const TCase& c : cases) {
        try {
            ExtractPackage(c.Zip, target, QStringLiteral("Paket"), limits);
            ADD_FAILURE() << c.Name;
        } catch (const EPackageError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << c.Name << ": " << e.what();
        }
        EXPECT_EQ(RelativeFilesBelow(dir.path()), QStringList()) << c.Name;
    }
    EXPECT_EQ(ExtractPackage(MakeZip({{"sub/", {}}, {"sub/b.png", "b"}, {"a.png", "a"}}), target, "P", limits),
              QStringList({"sub/b.png", "a.png"}));
    EXPECT_EQ(RelativeFilesBelow(dir.path()), QStringList({"Texturen/a.png", "Texturen/sub/b.png"}));
}

TEST(TexturePackages, StartUpFetchLeavesInstalledPackagesOutAndAnnouncesEachOnce)
{
    TPackageScope scope;
    scope.Listed = {"Holz.txt", "Stein.txt", "Glas.txt", "../Boese.txt"};
    SaveTextToFile(QStringLiteral("schon da"), PatternFolder + QStringLiteral("Glas.txt"));
    StartCheckTexture();
    WaitCheckTexture();
    ASSERT_NE(TexturePackageList(), nullptr);
    EXPECT_EQ(TexturePackageList()->ToStringList(), QStringList({"Holz", "Stein"}));

    QString seen;
    {
        TDlgTextureDownload dlg;
        Answer(&dlg, QStringLiteral("Nein"), &seen);
        EXPECT_FALSE(dlg.Prepare(true));
    }
    EXPECT_TRUE(seen.contains(QStringLiteral("Es wurden 2 neue Füllmusterpakete auf dem Server gefunden.")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Hinweis: Sie können die Pakete auch später unter ")));
    {
        TDlgTextureDownload dlg; // a second announcement shows nothing
        seen.clear();
        Answer(&dlg, QStringLiteral("Nein"), &seen);
        EXPECT_FALSE(dlg.Prepare(true));
        EXPECT_EQ(seen, QString());
    }
    TDlgTextureDownload list; // list mode shows both, as new, checked
    ASSERT_TRUE(list.Prepare(false));
    ASSERT_EQ(list.CLBTexturen->count(), 2);
    EXPECT_TRUE(TDlgTextureDownload::IsNewItem(list.CLBTexturen->item(0)));
    EXPECT_TRUE(list.BtnDownload->isEnabled());
    list.CLBTexturen->item(0)->setCheckState(Qt::Unchecked);
    list.CLBTexturen->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(list.BtnDownload->isEnabled());
}

// Without an answer from the server the list is not "no new packages": asked for the list, the user
// hears that there is no connection or what the server answered; the announcement at start stays silent.
TEST(TexturePackages, ListModeSaysWhyTheServerGaveNoList)
{
    TPackageScope scope;
    scope.Listed = {"Holz.txt"};
    const quint16 closedPort = [] {
        TTestHttpServer gone([](const QByteArray&) { return TTestResponse::NotFound(); });
        return gone.Port();
    }();
    const auto pointAt = [&](const QString& Url) {
        DoneHTTPClient(); // the shared client keeps the address it was made with
        scope.options.OptFile()->WriteString(QStringLiteral("Internet"), QStringLiteral("Server"), Url);
    };
    pointAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    StartCheckTexture();
    WaitCheckTexture();
    ASSERT_NE(TexturePackageList(), nullptr);
    EXPECT_EQ(TexturePackageList()->Count(), 0);
    QString seen;
    {
        TDlgTextureDownload dlg;
        Answer(&dlg, QStringLiteral("OK"), &seen, 10);
        EXPECT_FALSE(dlg.Prepare(true));
        EXPECT_EQ(seen, QString()) << seen.toStdString();
    }
    {
        TDlgTextureDownload dlg;
        Answer(&dlg, QStringLiteral("OK"), &seen);
        EXPECT_FALSE(dlg.Prepare(false));
        EXPECT_TRUE(seen.contains(QStringLiteral("Es kann z.Z. keine Verbindung zum Server \"127.0.0.1\" hergestellt "
                                                 "werden!")))
            << seen.toStdString();
        EXPECT_FALSE(seen.contains(QStringLiteral("keine neuen")));
    }

    pointAt(scope.server.BaseUrl());
    scope.server.SetHandler([](const QByteArray&) {
        return TTestResponse{500, "kaputt", {}, TTestResponse::Normal, 0};
    });
    {
        TDlgTextureDownload dlg;
        seen.clear();
        Answer(&dlg, QStringLiteral("OK"), &seen);
        EXPECT_FALSE(dlg.Prepare(false));
        EXPECT_TRUE(seen.contains(QStringLiteral("Der Server meldet den Fehler 500."))) << seen.toStdString();
    }
    // Once the server answers again, the list is fetched anew.
    scope.server.SetHandler([&scope](const QByteArray& T) { return scope.Serve(T); });
    TDlgTextureDownload list;
    ASSERT_TRUE(list.Prepare(false));
    EXPECT_EQ(list.CLBTexturen->count(), 1);
}

TEST(TexturePackages, DownloadUnpacksAddsPicturesAndMarksTheInstalledPackage)
{
    TPackageScope scope;
    scope.Listed = {"Holz.txt"};
    scope.Zips["Holz"] = MakeZip({{"Holz/", {}}, {"Holz/Eiche.png", Png()}, {"Info.txt", "i"}, {"INFO.TXT", Png()}});
    TDlgTextureDownload dlg;
    ASSERT_TRUE(dlg.Prepare(false));
    dlg.CLBTexturen->item(0)->setCheckState(Qt::Checked);
    dlg.CLBTexturen->setCurrentRow(0);
    ASSERT_TRUE(WaitUntil([&] { return !dlg.InfoLoading(); }));
    EXPECT_EQ(dlg.LbInfo->text(), QStringLiteral("Infos zu Holz …"));
    dlg.BtnDownloadClick();
    EXPECT_EQ(dlg.result(), 6);
    EXPECT_TRUE(QFileInfo::exists(TextureFolder + QStringLiteral("Holz/Eiche.png")));
    EXPECT_EQ(scope.Textures.Count(), 2); // Eiche.png and INFO.TXT, not Info.txt
    QFile marker(PatternFolder + QStringLiteral("Holz.txt"));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
}

TEST(TexturePackages, HostilePackageGivesAGermanErrorAndWritesNothingOutside)
{
    struct TCase {
        QByteArray Zip;
        const char* Message;
    };
    const TCase cases[] = {
        {MakeZip({{"ok.png", Png()}, {"../../entkommen.png", Png()}}), "unzulässigen Dateinamen"},
        {HostileAnswer("slow-package-zip-bomb-1-entry-4GB.zip.gz"), "entpackt zu groß"},
        {HostileAnswer("mem-slow-package-zip-1000-entries-1000-levels.zip"), "Dateinamen, der zu lang ist"},
    };
    for (const TCase& c : cases) {
        ASSERT_FALSE(c.Zip.isEmpty());
        TPackageScope scope;
        scope.Listed = {"Boese.txt"};
        scope.Zips["Boese"] = c.Zip;
        TDlgTextureDownload dlg;
        ASSERT_TRUE(dlg.Prepare(false));
        dlg.CLBTexturen->item(0)->setCheckState(Qt::Checked);
        QString seen;
        Answer(&dlg, QStringLiteral("OK"), &seen);
        dlg.BtnDownloadClick();
        EXPECT_EQ(dlg.result(), 2);
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.Message))) << seen.toStdString();
        EXPECT_EQ(RelativeFilesBelow(scope.dir.path()), QStringList({"Optionen.ini"}));
        EXPECT_FALSE(QFileInfo::exists(PatternFolder + QStringLiteral("Boese.txt")));
    }
}

// The server's list names the keys of the options file's section of announced packages: a name
// that is not plain (line breaks, "=", "[", a path, far too long) is no package, and whatever the
// list holds, the options file keeps its own sections and keys.
TEST(TexturePackages, OnlyPlainNamesAreTakenAndTheOptionsFileKeepsItsStructure)
{
    TPackageScope scope;
    const QString ini = scope.Path(QStringLiteral("Optionen.ini"));
    for (const bool found : {true, false}) {
        DoneCheckTexture();
        if (found) {
            scope.ListAnswer = HostileAnswer("ini-package-list-names-with-line-breaks.answer.gz");
            ASSERT_FALSE(scope.ListAnswer.isEmpty());
        } else {
            scope.ListAnswer.clear();
            scope.Listed = {"Holz.txt", "Böse\r\n[Internet]\r\nServer=http://x.invalid\r\n.txt", "a=1.txt",
                            "[Sektion].txt", "ok name_1-2.txt", " Rand.txt", QString(65, u'x') + ".txt",
                            QString(60, u'y') + ".txt", "Zeile\u2028Umbruch.txt"};
        }
        StartCheckTexture();
        WaitCheckTexture();
        ASSERT_NE(TexturePackageList(), nullptr);
        const QStringList names = TexturePackageList()->ToStringList();
        for (const QString& n : names)
            EXPECT_TRUE(IsPlainPackageName(n)) << n.toStdString();
        if (!found) {
            EXPECT_EQ(names, QStringList({"Holz", "ok name_1-2", QString(60, u'y')}));
        }
        MarkNewTexturePackages();
        scope.options.WriteOptions();
        scope.options.OptFile()->UpdateFile();

        TMemIniFile written(ini);
        TStringList sections;
        written.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i)
            EXPECT_FALSE(sections[i].contains(QStringLiteral("Boese")) || sections[i].contains(QStringLiteral("Böse")))
                << sections[i].toStdString();
        EXPECT_EQ(written.ReadString(QStringLiteral("Internet"), QStringLiteral("Server"), QString()),
                  scope.server.BaseUrl());
        TStringList marked;
        written.ReadSection(QStringLiteral("Texturen"), &marked);
        for (const QString& n : names)
            EXPECT_TRUE(marked.ToStringList().contains(n)) << n.toStdString();
        for (int i = 0; i < marked.Count(); ++i)
            EXPECT_TRUE(IsPlainPackageName(marked[i])) << marked[i].toStdString();
    }
}

// A long list costs one pass at every start: the list is capped, and each name is marked once.
TEST(TexturePackages, LongListIsCappedAndAnnouncedOnce)
{
    TPackageScope scope;
    scope.ListAnswer = HostileAnswer("slow-package-list-30000-names.answer.gz");
    ASSERT_FALSE(scope.ListAnswer.isEmpty());
    StartCheckTexture();
    WaitCheckTexture();
    ASSERT_NE(TexturePackageList(), nullptr);
    EXPECT_EQ(TexturePackageList()->Count(), MaxTexturePackages);
    EXPECT_EQ(MarkNewTexturePackages(), MaxTexturePackages);
    for (int i = 0; i < TexturePackageList()->Count(); ++i)
        TexturePackageList()->SetObjects(i, nullptr);
    EXPECT_EQ(MarkNewTexturePackages(), 0) << "each name is announced once";
}

// A package whose one entry inflates to 4 GB is refused by what it declares, before a byte is written,
// here and off the calling thread; no file or folder it would have made stays behind. (Through the
// dialog's download above.)
TEST(TexturePackages, ZipBombIsRefusedByItsDeclaredSizeAndLeavesNoFolder)
{
    const QByteArray bomb = HostileAnswer("slow-package-zip-bomb-1-entry-4GB.zip.gz");
    ASSERT_FALSE(bomb.isEmpty());
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Texturen/Paket"));
    for (const bool background : {false, true}) {
        try {
            if (background)
                ExtractPackageInBackground(bomb, target, QStringLiteral("Bombe"));
            else
                ExtractPackage(bomb, target, QStringLiteral("Bombe"));
            ADD_FAILURE() << "refused";
        } catch (const EPackageError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Das Paket \"Bombe\" ist entpackt zu groß."));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

namespace {

// Every file and folder below Root, folders ending in "/".
QStringList EntriesBelow(const QString& Root)
{
    QStringList entries;
    QDirIterator it(Root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QDir(Root).relativeFilePath(info.filePath()) + (info.isDir() ? QStringLiteral("/") : QString());
    }
    entries.sort();
    return entries;
}

// Zip with the checksum of its last entry wrong, in its local and its central header alike: the entry
// is found damaged only once it has been read.
QByteArray WithLastChecksumWrong(QByteArray Zip)
{
    const qsizetype central = Zip.lastIndexOf("PK\x01\x02");
    const qsizetype local = qsizetype(ReadLe32(Zip, central + 42));
    Zip[central + 16] = char(Zip[central + 16] ^ 0x55);
    Zip[local + 14] = char(Zip[local + 14] ^ 0x55);
    return Zip;
}

void WriteBytes(const QString& Path, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

QByteArray ServerFixture(const char* Name)
{
    QFile f(FixturePath(QStringLiteral("hostile/server/") + QLatin1String(Name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Checks the package of the list (Name), downloads it with "Download starten" and gives the message
// that came (empty when none), answering it.
QString DownloadPackage(const QString& Name, int* Result = nullptr)
{
    TDlgTextureDownload dlg;
    if (!dlg.Prepare(false))
        return QStringLiteral("keine Liste");
    for (int i = 0; i < dlg.CLBTexturen->count(); ++i)
        dlg.CLBTexturen->item(i)->setCheckState(dlg.CLBTexturen->item(i)->text() == Name ? Qt::Checked : Qt::Unchecked);
    QString seen;
    Answer(&dlg, QStringLiteral("OK"), &seen);
    dlg.BtnDownloadClick();
    if (Result)
        *Result = dlg.result();
    return seen;
}

// The download dialog with only Name checked, "Download starten" clicked; the dialog's result. Seen,
// when given, receives the text of the error box.
int InstallThroughTheDialog(const QString& Name, QString* Seen = nullptr)
{
    int result = 0;
    const QString seen = DownloadPackage(Name, &result);
    if (Seen)
        *Seen = seen;
    return result;
}

} // namespace

// Package P brings Holz/eiche.png; package Q carries the same name and is damaged further on. Q is
// refused, and P's picture is still there byte for byte: Q's own picture went beside it, and the undo
// took away what Q's unpacking made, and only that.
TEST(TexturePackages, RefusedPackageLeavesTheFilesOfAnotherAsTheyWere)
{
    TPackageScope scope;
    scope.Listed = {"P.txt", "Q.txt"};
    scope.Zips["P"] = HostileAnswer("package-zip-ok-Holz-eiche.zip");
    scope.Zips["Q"] = HostileAnswer("loss-package-zip-overwrites-then-damaged.zip");
    ASSERT_FALSE(scope.Zips["P"].isEmpty());
    ASSERT_FALSE(scope.Zips["Q"].isEmpty());
    EXPECT_EQ(InstallThroughTheDialog(QStringLiteral("P")), 6);
    const QString eiche = TextureFolder + QStringLiteral("Holz/eiche.png");
    const QByteArray before = FileBytes(eiche);
    ASSERT_EQ(before.size(), 4);
    ASSERT_EQ(scope.Textures.Count(), 1);

    QString seen;
    EXPECT_EQ(InstallThroughTheDialog(QStringLiteral("Q"), &seen), 2);
    EXPECT_TRUE(seen.contains(QStringLiteral("Das Paket \"Q\" ist beschädigt."))) << seen.toStdString();
    EXPECT_EQ(FileBytes(eiche), before);
    EXPECT_EQ(EntriesBelow(TextureFolder), QStringList({"Holz/", "Holz/eiche.png"}));
    EXPECT_EQ(scope.Textures.Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(PatternFolder + QStringLiteral("Q.txt")));

    // P once more (its marker lost, say): the same bytes are left as they are, nothing is added.
    EXPECT_EQ(InstallThroughTheDialog(QStringLiteral("P")), 6);
    EXPECT_EQ(EntriesBelow(TextureFolder), QStringList({"Holz/", "Holz/eiche.png"}));
    EXPECT_EQ(scope.Textures.Count(), 1);
}

// A file that is there already is never replaced: the same bytes are left, other bytes go beside it
// under the first free number, and a refusal part way takes away only what this unpacking made.
TEST(TexturePackages, ExtractWritesBesideFilesItDidNotMakeAndUndoesOnlyItsOwn)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Texturen"));
    WriteBytes(root + QStringLiteral("/Holz/eiche.png"), "alt");
    WriteBytes(root + QStringLiteral("/Holz/eiche1.png"), "auch alt");
    WriteBytes(root + QStringLiteral("/Holz/buche.png"), "gleich");
    QDir().mkpath(root + QStringLiteral("/Holz/ahorn.png"));
    const QStringList before = EntriesBelow(root);

    EXPECT_EQ(ExtractPackage(MakeZip({{"Holz/eiche.png", "neu"}, {"Holz/buche.png", "gleich"},
                                      {"Holz/ahorn.png", "ahorn"}, {"Holz/linde", "linde"}}),
                             root, QStringLiteral("P")),
              QStringList({"Holz/eiche2.png", "Holz/ahorn1.png", "Holz/linde"}));
    EXPECT_EQ(FileBytes(root + QStringLiteral("/Holz/eiche.png")), "alt");
    EXPECT_EQ(FileBytes(root + QStringLiteral("/Holz/eiche1.png")), "auch alt");
    EXPECT_EQ(FileBytes(root + QStringLiteral("/Holz/eiche2.png")), "neu");
    EXPECT_EQ(FileBytes(root + QStringLiteral("/Holz/ahorn1.png")), "ahorn");
    for (const QString& f : {QStringLiteral("eiche2.png"), QStringLiteral("ahorn1.png"), QStringLiteral("linde")})
        QFile::remove(root + QStringLiteral("/Holz/") + f);

    // The same, refused by its last entry: the folder Stein and the files beside are taken away again.
    try {
        ExtractPackage(WithLastChecksumWrong(MakeZip({{"Holz/eiche.png", "neu"}, {"Stein/granit.png", "g"},
                                                      {"Holz/buche.png", "gleich"}, {"z.png", "z"}})),
                       root, QStringLiteral("P"));
        ADD_FAILURE() << "refused";
    } catch (const EPackageError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Das Paket \"P\" ist beschädigt."));
    }
    EXPECT_EQ(EntriesBelow(root), before);
    EXPECT_EQ(FileBytes(root + QStringLiteral("/Holz/buche.png")), "gleich");
}

// Depth, name length, folders and names given twice are checked on every name before anything is
// written; the archive's directory is judged by what its end claims before it is read. The package of
// 1,000 entries 1,000 folders deep as found, and its family at ten times: one entry 10,000 folders deep,
// 10,000 entries 1,000 folders deep, 100,000 entries of 2.5 KB.
TEST(TexturePackages, ExtractBoundsDepthNamesAndFoldersBeforeWritingAnything)
{
    const auto deep = [](int Levels, uint32_t I) {
        return QByteArray("d") + QByteArray::number(I) + QByteArray("/a").repeated(Levels) + "/x.png";
    };
    const ZipBytes::TContent small = ZipBytes::Deflated("x");
    const ZipBytes::TContent pattern = ZipBytes::Deflated(QByteArray(2500, 'm'));
    struct TCase {
        const char* Name;
        QByteArray Zip;
        const char* Message;
    };
    const TCase cases[] = {
        {"five folders deep", MakeZip({{"a/b/c/d/e/x.png", "x"}}), "zu tief verschachtelte Ordner: \"a/b/c/d/e/x.png\""},
        {"a folder five deep", MakeZip({{"a/b/c/d/e/", {}}}), "zu tief verschachtelte Ordner"},
        {"a name of 241 bytes", MakeZip({{QString(237, u'n') + ".png", "x"}}), "Dateinamen, der zu lang ist"},
        {"257 folders", ZipBytes::Archive(257, [](uint32_t I) { return "f" + QByteArray::number(I) + "/x.png"; }, small),
         "zu viele Ordner"},
        {"a name twice", MakeZip({{"Holz/eiche.png", "1"}, {"Holz//eiche.png", "2"}}), "die Datei \"Holz/eiche.png\" mehrmals"},
        {"found: 1,000 entries 1,000 folders deep", HostileAnswer("mem-slow-package-zip-1000-entries-1000-levels.zip"),
         "Dateinamen, der zu lang ist"},
        {"one entry 10,000 folders deep", ZipBytes::Archive(1, [&](uint32_t I) { return deep(10000, I); }, small),
         "Dateinamen, der zu lang ist"},
        {"10,000 entries 1,000 folders deep", ZipBytes::Archive(10000, [&](uint32_t I) { return deep(1000, I); }, small),
         "zu großes Inhaltsverzeichnis"},
        {"100,000 entries of 2.5 KB",
         ZipBytes::Archive(100000, [](uint32_t I) { return "Muster/" + QByteArray::number(I) + ".png"; }, pattern),
         "zu viele Dateien"},
    };
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Texturen/Paket"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Zip.isEmpty());
        try {
            ExtractPackage(c.Zip, root, QStringLiteral("P"));
            ADD_FAILURE() << "refused";
        } catch (const EPackageError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Das Paket \"P\" "))) << e.what();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.what();
            EXPECT_LT(e.Message().size(), 200);
        }
        EXPECT_EQ(EntriesBelow(dir.path()), QStringList());
    }
    // At the bounds: four folders deep, 240 bytes, 256 folders.
    EXPECT_EQ(ExtractPackage(MakeZip({{"a/b/c/d/x.png", "x"}, {QString(236, u'n') + ".png", "y"}}), root, "P").size(), 2);
    EXPECT_EQ(ExtractPackage(ZipBytes::Archive(255, [](uint32_t I) { return "f" + QByteArray::number(I) + "/x.png"; }, small),
                             root, QStringLiteral("P"))
                  .size(),
              255);
}

// Names the options file cannot hold in its code page came back as question marks and were announced
// again at every start, the file growing each time. They are no packages; names of the code page
// (umlauts, "Œ") are taken, read back as they were written, and announced once.
TEST(TexturePackages, NamesOutsideTheOptionsFilesCodePageAreNoPackagesAndTheFileStaysAsItIs)
{
    QStringList family;
    for (int i = 0; i < 10000; ++i)
        family << QStringLiteral("T") << QStringLiteral("漢字%1.txt").arg(i);
    family << QStringLiteral("T") << QStringLiteral("Öl und Wachs.txt") << QStringLiteral("T")
           << QStringLiteral("Œuvre ß.txt");
    const struct {
        const char* Name;
        QByteArray Answer;
        int Offered;
        QStringList Taken;
    } cases[] = {
        {"found: 1,000 names", HostileAnswer("ini-package-list-1000-names-not-in-cp1252.answer.gz"), 1000, {}},
        {"10,000 names", StringsAnswer(QStringList{ServerKeys::CmdTextFiles()} + family + QStringList{"F"}), 10002,
         {"Öl und Wachs", "Œuvre ß"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Answer.isEmpty());
        TPackageScope scope;
        scope.ListAnswer = c.Answer;
        const QString ini = scope.Path(QStringLiteral("Optionen.ini"));
        TStringList offered; // the server's list is read whole: its names are left out one by one
        HTTPClient()->GetTextFiles(ServerKeys::TextureServerFolder(), &offered);
        EXPECT_EQ(offered.Count(), c.Offered);
        QList<qint64> sizes;
        for (int start = 0; start < 3; ++start) {
            // A start: the options read from the file, the list fetched, the new names announced, the file written.
            DoneCheckTexture();
            scope.options.ReadOptions(ini);
            StartCheckTexture();
            WaitCheckTexture();
            ASSERT_NE(TexturePackageList(), nullptr);
            EXPECT_EQ(TexturePackageList()->ToStringList(), c.Taken);
            EXPECT_EQ(MarkNewTexturePackages(), start == 0 ? c.Taken.size() : 0) << "start " << start;
            scope.options.WriteOptions();
            scope.options.OptFile()->UpdateFile();
            sizes << QFileInfo(ini).size();
        }
        EXPECT_EQ(sizes[1], sizes[0]);
        EXPECT_EQ(sizes[2], sizes[0]);
        TMemIniFile written(ini);
        TStringList marked;
        written.ReadSection(QStringLiteral("Texturen"), &marked);
        EXPECT_EQ(marked.ToStringList(), c.Taken);
    }
}

// One package is announced as one: "ein neues Füllmusterpaket", and "dieses" package.
TEST(TexturePackages, OnePackageIsAnnouncedInTheSingular)
{
    TPackageScope scope;
    scope.Listed = {"Holz.txt"};
    QString seen;
    TDlgTextureDownload dlg;
    Answer(&dlg, QStringLiteral("Nein"), &seen);
    EXPECT_FALSE(dlg.Prepare(true));
    EXPECT_TRUE(seen.contains(QStringLiteral("Es wurde ein neues Füllmusterpaket auf dem Server gefunden.")))
        << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Möchten Sie dieses nun laden und installieren?")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Hinweis: Sie können das Paket auch später unter ")));
}

// A package goes to a file as it arrives and stops at the package cap: an endless answer and one that
// announces gigabytes are refused with a German message, and no part of them stays on the disk.
TEST(TexturePackages, PackageDownloadStopsAtItsCapAndLeavesNothing)
{
    for (const TTestResponse::TMode mode : {TTestResponse::Endless, TTestResponse::HugeLength}) {
        TPackageScope scope;
        DefaultHttpLimits().MaxBytes = 1024ll * 1024 * 1024; // only the package's own cap holds
        scope.Listed = {"Endlos.txt"};
        scope.server.SetHandler([&scope, mode](const QByteArray& T) {
            return T.endsWith(".zip") ? TTestResponse::Misbehave(mode) : scope.Serve(T);
        });
        int result = 0;
        const QString seen = DownloadPackage(QStringLiteral("Endlos"), &result);
        EXPECT_EQ(result, 2);
        EXPECT_TRUE(seen.contains(QStringLiteral("zu groß"))) << seen.toStdString();
        EXPECT_EQ(RelativeFilesBelow(scope.dir.path()), QStringList({"Optionen.ini"}));
        EXPECT_EQ(scope.Textures.Count(), 0);
    }
}

// A file of a package larger than a texture can be is refused before anything is written, and the
// message quotes a long name of the server shortened.
TEST(TexturePackages, PictureLargerThanATextureIsRefusedWithItsNameShortened)
{
    TPackageScope scope;
    scope.Listed = {"Riesig.txt"};
    // As long as a name in a package may be, longer than a message quotes it.
    const QString longName = QString(200, u'r') + QStringLiteral(".png");
    scope.Zips["Riesig"] = MakeZip({{"klein.png", Png()}, {longName, QByteArray(17 * 1024 * 1024, '\0')}});
    const QString seen = DownloadPackage(QStringLiteral("Riesig"));
    EXPECT_TRUE(seen.contains(QStringLiteral("für ein Füllmuster zu groß"))) << seen.left(300).toStdString();
    EXPECT_FALSE(seen.contains(longName)) << "the name is quoted whole";
    EXPECT_TRUE(seen.contains(QChar(0x2026)));
    EXPECT_EQ(RelativeFilesBelow(scope.dir.path()), QStringList({"Optionen.ini"}));
}

// The package ending while it comes: "Abbrechen" of its window stops the request at once, nothing of
// it stays, and the dialog stays open for another choice.
TEST(TexturePackages, PackageDownloadEndsWithAbbrechen)
{
    TPackageScope scope;
    scope.Listed = {"Holz.txt"};
    scope.server.SetHandler([&scope](const QByteArray& T) {
        if (!T.endsWith(".zip"))
            return scope.Serve(T);
        TTestResponse drip = TTestResponse::Misbehave(TTestResponse::Drip, QByteArray(1000, 'z'));
        drip.DripMs = 50;
        return drip;
    });
    TDlgTextureDownload dlg;
    ASSERT_TRUE(dlg.Prepare(false));
    dlg.CLBTexturen->item(0)->setCheckState(Qt::Checked);
    dlg.setResult(0);
    TWaitWatch watch;
    int messages = 0;
    TModalAnswerer answer(CancelServerWait(watch, messages, 700, [](TDlgServerWait* Wait) {
        EXPECT_EQ(Wait->LbText->text(), QStringLiteral("Download des Paketes \"Holz\""));
    }));
    dlg.BtnDownloadClick();
    const qint64 ended = watch.Clock.elapsed();
    ASSERT_GE(watch.ClickedAt, 0);
    EXPECT_LT(ended - watch.ClickedAt, 1000);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(RelativeFilesBelow(scope.dir.path()), QStringList({"Optionen.ini"}));
}

// Packages and a list of the server as found, served to the program's own requests: a good package
// installs its picture, a damaged one is refused with a German message, and a list of a thousand
// names the options file cannot hold is taken within its cap.
TEST(TexturePackages, ServerFilesAsFoundThroughTheDialog)
{
    {
        TPackageScope scope;
        scope.Listed = {"Holz.txt", "Kaputt.txt"};
        scope.Zips["Holz"] = ServerFixture("package-zip-ok-Holz-eiche.zip");
        scope.Zips["Kaputt"] = ServerFixture("loss-package-zip-overwrites-then-damaged.zip");
        ASSERT_FALSE(scope.Zips["Holz"].isEmpty());
        int result = 0;
        EXPECT_EQ(DownloadPackage(QStringLiteral("Holz"), &result), QString());
        EXPECT_EQ(result, 6);
        EXPECT_TRUE(QFileInfo::exists(TextureFolder + QStringLiteral("Holz/eiche.png")));
        EXPECT_EQ(scope.Textures.Count(), 1);
        const QString seen = DownloadPackage(QStringLiteral("Kaputt"), &result);
        EXPECT_EQ(result, 2);
        EXPECT_TRUE(seen.contains(QStringLiteral("Das Paket \"Kaputt\" ist beschädigt."))) << seen.toStdString();
        EXPECT_FALSE(QFileInfo::exists(PatternFolder + QStringLiteral("Kaputt.txt")));
    }
    {
        TPackageScope scope;
        scope.ListAnswer = HostileAnswer("ini-package-list-1000-names-not-in-cp1252.answer.gz");
        ASSERT_FALSE(scope.ListAnswer.isEmpty());
        TDlgTextureDownload dlg;
        QString seen;
        Answer(&dlg, QStringLiteral("OK"), &seen, 10);
        dlg.Prepare(false);
        EXPECT_LE(dlg.CLBTexturen->count(), MaxTexturePackages);
    }
}

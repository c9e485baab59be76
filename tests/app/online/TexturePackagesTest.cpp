#include "OnlineTestSupport.h"

#include "app/online/DlgTextureDownload.h"
#include "app/online/TexturePackages.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPTextures.h"
#include "ui/controls/ExtDialog.h"
#include "platform/rtl/CodePage1252.h"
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

QStringList RelativeFilesBelow(const QString& Root)
{
    QStringList files;
    QDirIterator it(Root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(Root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Answers the next message box with the button of that caption; Seen gets its text. Looks again
// until one opens, since a download's own event loop may run first.
// Answers the next message box with Button while Context lives: a box that never comes must not
// leave an answer behind for a later test (Seen would be gone by then).
void Answer(QObject* Context, const QString& Button, QString* Seen, int Tries = 100)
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
    TPackageScope scope;
    scope.Listed = {"Boese.txt"};
    scope.Zips["Boese"] = MakeZip({{"ok.png", Png()}, {"../../entkommen.png", Png()}});
    TDlgTextureDownload dlg;
    ASSERT_TRUE(dlg.Prepare(false));
    dlg.CLBTexturen->item(0)->setCheckState(Qt::Checked);
    QString seen;
    Answer(&dlg, QStringLiteral("OK"), &seen);
    dlg.BtnDownloadClick();
    EXPECT_EQ(dlg.result(), 2);
    EXPECT_TRUE(seen.contains(QStringLiteral("unzulässigen Dateinamen"))) << seen.toStdString();
    EXPECT_EQ(RelativeFilesBelow(scope.dir.path()), QStringList({"Optionen.ini"}));
    EXPECT_FALSE(QFileInfo::exists(PatternFolder + QStringLiteral("Boese.txt")));
}

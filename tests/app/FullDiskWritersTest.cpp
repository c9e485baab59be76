// Every file the program writes, written to a full disk: the write reports the failure, the old file
// stays byte for byte and no temporary file is left. The disk is full by the file-size limit of the
// process (runs everywhere) and, where a user namespace can be had, as a real small tmpfs. (The layout
// file has its own tests of this, beside the other layout tests.)
#include "app/online/ProgUpdate.h"
#include "app/online/TexturePackages.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/graphics/TiffImage.h"
#include "fills/patterns/PatternTexture.h"
#include "foundation/settings/MyMemIniFile.h"
#include "foundation/settings/ProgOptionen.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/FileWriter.h"
#include "pictures/PictureBytes.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "variables/Seriendruck.h"

#include "common/FullDisk.h"
#include "app/online/OnlineTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

QByteArray DiskFileBytes(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a folder holds, each file with its size and a digest of its bytes.
std::vector<std::string> DiskSnapshot(const QString& Folder)
{
    std::vector<std::string> lines;
    for (const QFileInfo& info : QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                                            QDir::Name)) {
        const QByteArray bytes = DiskFileBytes(info.filePath());
        lines.push_back(QStringLiteral("%1 %2 bytes %3")
                            .arg(info.fileName())
                            .arg(bytes.size())
                            .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))
                            .toStdString());
    }
    return lines;
}

// Bytes that no compression makes smaller.
QByteArray DiskNoise(qsizetype Size)
{
    QByteArray bytes(Size, Qt::Uninitialized);
    QRandomGenerator generator(Size);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QImage DiskNoiseImage(int Side)
{
    QImage image(Side, Side, QImage::Format_RGB32);
    QRandomGenerator generator(Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            image.setPixel(x, y, generator.generate() | 0xFF000000u);
    return image;
}

QByteArray DiskPng(const QImage& Image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return png;
}

std::unique_ptr<TEtikettenBlatt> DiskSheet(float Breite)
{
    auto blatt = std::make_unique<TEtikettenBlatt>();
    blatt->SetEtikettenTyp(etRechteck1);
    blatt->Etikett1()->SetBreite(Breite);
    return blatt;
}

TEtikettenDateien DiskSheetFiles(const QString& Folder) { return EtikettenDateienIn({Folder, Folder, Folder, Folder}); }

// The message of the failure F raises; empty when F reported none.
QString DiskFailureOf(const std::function<void()>& F)
{
    try {
        F();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// A writer of the program: Prepare writes the old, small file into the folder (nothing is full yet),
// Write writes far more over it and returns the message it reports.
struct TWriterCase {
    const char* Name;
    std::function<void(const QString& Folder)> Prepare;
    std::function<QString(const QString& Folder)> Write;
    // The writer reports a failure by a status, not a message: the text says only that it failed.
    bool ByStatus = false;
    // The room the full disk leaves, where the default is more than the writer's file needs.
    qint64 Room = 0;
    // The writer writes into the pictures' private swap folder, not into a folder it is given.
    bool InSwapFolder = false;
};

CLSID DiskEncoder(const char* Mime)
{
    for (const TImageCodecInfo& e : ImageEncoderList())
        if (e.MimeType.compare(QLatin1String(Mime), Qt::CaseInsensitive) == 0)
            return e.Clsid;
    return CLSID();
}

std::vector<TWriterCase> DiskWriterCases()
{
    // Made before any disk is full: the archive is a file while it is made.
    const QByteArray package = MakeZip({{"Holz.png", DiskNoise(200000)}});
    return {
        {"options",
         [](const QString& Folder) {
             TProgOptionen options;
             options.ReadOptions(Folder + "/Tagora.opt");
             options.OptFile()->WriteString("Main", "Klein", "1");
             options.UpdateFile();
         },
         [](const QString& Folder) {
             TProgOptionen options;
             options.ReadOptions(Folder + "/Tagora.opt");
             options.OptFile()->WriteString("Main", "Gross", QString(60000, u'x'));
             return DiskFailureOf([&] { options.UpdateFile(); });
         }},
        {"label sheets",
         [](const QString& Folder) {
             TEtikettenPool pool(DiskSheetFiles(Folder));
             pool.Load(); // the first start writes the empty users' file
         },
         [](const QString& Folder) {
             TEtikettenPool pool(DiskSheetFiles(Folder));
             pool.Load();
             for (int i = 0; i < 600; ++i)
                 pool.KeepEtikett(DiskSheet(300 + i).release());
             return DiskFailureOf([&] { pool.SaveChanges(); });
         }},
        {"favourites",
         [](const QString& Folder) {
             TEtikettenPool pool(DiskSheetFiles(Folder));
             TFavoritenPool favoriten(&pool, DiskSheetFiles(Folder).Fav);
             pool.AddEtikett(DiskSheet(500).release(), false);
             favoriten.AddBlatt(new TFavoritenBlatt(&favoriten, "Versand", pool.Blatt(0)));
         },
         [](const QString& Folder) {
             TEtikettenPool pool(DiskSheetFiles(Folder));
             pool.Load();
             TFavoritenPool favoriten(&pool, DiskSheetFiles(Folder).Fav);
             favoriten.Load();
             return DiskFailureOf([&] {
                 favoriten.AddBlatt(new TFavoritenBlatt(&favoriten, QString(60000, u'F'), pool.Blatt(0)));
             });
         }},
        {"colour set",
         [](const QString& Folder) {
             ColorSet() = DefaultColorSet();
             SaveColorSetFile(Folder + "/Tagora.clrs");
         },
         [](const QString& Folder) {
             ColorSet().clear();
             for (uint32_t i = 0; i < 30000; ++i)
                 ColorSet() << (0xFF000000u | i * 7919u);
             const QString failure = DiskFailureOf([&] { SaveColorSetFile(Folder + "/Tagora.clrs"); });
             ColorSet() = DefaultColorSet();
             return failure;
         }},
        {"merge data",
         [](const QString& Folder) {
             TSeriendruckInfo& sd = SeriendruckInfo();
             sd.SetDefault();
             sd.SetFileName(Folder + "/Adressen.txt");
             sd.CreateNewFields({"Name"});
             sd.Append();
             sd.SetFieldValue(0, 0, "Müller");
             sd.SetMustSave(true);
             sd.SaveValues();
             sd.SetDefault();
         },
         [](const QString& Folder) {
             TSeriendruckInfo& sd = SeriendruckInfo();
             sd.SetDefault();
             sd.SetFileName(Folder + "/Adressen.txt");
             sd.CreateNewFields({"Name"});
             for (int i = 0; i < 2000; ++i) {
                 sd.Append();
                 sd.SetFieldValue(i, 0, QStringLiteral("Empfänger Nummer %1 mit Anschrift").arg(i));
             }
             sd.SetMustSave(true);
             QString failure = sd.SaveValues() ? QString() : sd.LastErrorText();
             if (!sd.MustSave())
                 failure.clear();
             sd.SetDefault();
             return failure;
         }},
        {"picture font",
         [](const QString& Folder) {
             SetGraphicFontFolder(Folder);
             TGraphicFont font;
             font.SetFilename("Schrift");
             font.SetCharInfo(0, std::make_unique<TGFCharInfo>(DiskPng(DiskNoiseImage(4))));
             font.SaveToFile();
         },
         [](const QString& Folder) {
             SetGraphicFontFolder(Folder);
             TGraphicFont font;
             font.SetFilename("Schrift");
             for (int32_t slot = 0; slot < 8; ++slot)
                 font.SetCharInfo(slot, std::make_unique<TGFCharInfo>(DiskPng(DiskNoiseImage(64 + slot))));
             return DiskFailureOf([&] { font.SaveToFile(); });
         }},
        {"PDF",
         [](const QString& Folder) {
             TPrinter printer{TPrinterEnumerator{}};
             printer.SetFileName(Folder + "/Etiketten.pdf");
             printer.BeginDoc();
             printer.EndDoc();
         },
         [](const QString& Folder) {
             TPrinter printer{TPrinterEnumerator{}};
             printer.SetFileName(Folder + "/Etiketten.pdf");
             return DiskFailureOf([&] {
                 printer.BeginDoc();
                 const QImage noise = DiskNoiseImage(300);
                 for (int page = 0; page < 3; ++page) {
                     if (page > 0)
                         printer.NewPage(true);
                     printer.EnsureCanvas()->Handle()->Painter()->drawImage(QPoint(100, 100), noise);
                 }
                 printer.EndDoc();
             });
         }},
        {"package file",
         [](const QString& Folder) { ExtractPackage(MakeZip({{"Holz.png", "alt"}}), Folder, "Holz"); },
         [package](const QString& Folder) {
             return DiskFailureOf([&] { ExtractPackage(package, Folder, "Holz"); });
         }},
        {"TIFF",
         [](const QString& Folder) {
             TTiffImage tiff;
             tiff.SetBitmap(DiskNoiseImage(4));
             tiff.SaveToFile(Folder + "/Bild.tif");
         },
         [](const QString& Folder) {
             TTiffImage tiff;
             tiff.SetBitmap(DiskNoiseImage(200));
             return DiskFailureOf([&] { tiff.SaveToFile(Folder + "/Bild.tif"); });
         }},
        {"picture saved by the picture layer (TGPImage::Save)",
         [](const QString& Folder) {
             TGPBitmap bitmap(DiskNoiseImage(4));
             ASSERT_EQ(bitmap.Save(Folder + "/Bild.png", DiskEncoder("image/png")), Ok);
         },
         [](const QString& Folder) {
             TGPBitmap bitmap(DiskNoiseImage(200));
             const Status status = bitmap.Save(Folder + "/Bild.png", DiskEncoder("image/png"));
             return status == Ok ? QString() : QStringLiteral("Status %1").arg(int(status));
         },
         true},
        {"default texture",
         [](const QString& Folder) { WriteWholeFile(Folder + "/Drapierung.jpg", "alt"); },
         [](const QString& Folder) {
             return WriteDefaultTexturePicture(Folder + "/Drapierung.jpg") ? QString() : QStringLiteral("false");
         },
         true, 2048},
        {"rich text",
         [](const QString& Folder) {
             TCustomRichEdit2 edit;
             edit.setPlainText(QStringLiteral("alt"));
             edit.Lines()->SaveToFile(Folder + "/Text.rtf");
         },
         [](const QString& Folder) {
             TCustomRichEdit2 edit;
             edit.setPlainText(QString::fromLatin1(DiskNoise(40000).toBase64()));
             return DiskFailureOf([&] { edit.Lines()->SaveToFile(Folder + "/Text.rtf"); });
         }},
        {"setup download",
         [](const QString& Folder) { WriteWholeFile(Folder + "/Setup.exe", "alt"); },
         [](const QString& Folder) {
             const QByteArray setup = DiskNoise(200000);
             TTestHttpServer server([&](const QByteArray&) { return TTestResponse::Ok(setup); });
             return DiskFailureOf(
                 [&] { FetchSetupFile(server.BaseUrl() + "/Setup.exe", Folder + "/Setup.exe", {}, {}); });
         }},
        {"picture swap file",
         [](const QString&) {
             // A picture swapped out before the disk filled: its file is the old one that stays.
             static TPictureBytes frueher;
             if (frueher.InMemory()) {
                 frueher.Set("alt");
                 frueher.SwapOut();
             }
         },
         [](const QString&) {
             const QByteArray bild = DiskNoise(100000);
             TPictureBytes gross;
             gross.Set(bild);
             QString failure;
             try {
                 gross.SwapOut();
             } catch (const Exception& e) {
                 failure = e.Message();
             }
             // What could not go out stays in memory.
             EXPECT_TRUE(gross.InMemory());
             EXPECT_EQ(gross.InMemory() ? gross.Memory() : QByteArray(), bild);
             return failure;
         },
         false, 0, true},
    };
}

// Runs every writer in a folder of its own below Root; Fill makes the disk full, but for Room bytes, after
// the old file is written and Empty gives the room back. Each failure names the cause of Code (ENOSPC for a
// full disk, EFBIG for the file-size limit).
void RunDiskWriters(const QString& Root, int Code, const std::function<void(const QString&, qint64 Room)>& Fill,
                    const std::function<void(const QString&)>& Empty)
{
    for (const TWriterCase& c : DiskWriterCases()) {
        const QString folder =
            c.InSwapFolder ? PictureSwapFolder() : Root + QLatin1Char('/') + QString::fromLatin1(c.Name).replace(u' ', u'_');
        ASSERT_TRUE(QDir().mkpath(folder));
        c.Prepare(folder);
        const std::vector<std::string> before = DiskSnapshot(folder);
        EXPECT_FALSE(before.empty()) << c.Name << ": no old file";
        Fill(Root, c.Room);
        const QString failure = c.Write(folder);
        Empty(Root);
        if (c.ByStatus)
            EXPECT_FALSE(failure.isEmpty()) << c.Name << ": the failure was reported as success";
        else
            EXPECT_TRUE(failure.contains(FileErrorCause(Code))) << c.Name << ": " << failure.toStdString();
        EXPECT_EQ(DiskSnapshot(folder), before) << c.Name << ": the old file changed or a temporary file stayed";
    }
}

} // namespace

TEST(FullDiskWriters, EveryWriterKeepsTheOldFileUnderAFileSizeLimit)
{
    QTemporaryDir dir;
    std::unique_ptr<TFileSizeLimit> limit;
    RunDiskWriters(
        dir.path(), EFBIG,
        [&](const QString&, qint64 Room) { limit = std::make_unique<TFileSizeLimit>(Room > 0 ? Room : 16 * 1024); },
        [&](const QString&) { limit.reset(); });
}

// The child of the tmpfs test: each writer on a disk filled up to 8 KB (or the room its case asks for). The
// pictures' swap folder is made on the small disk too.
TEST(FullDiskWriters, OnTheSmallTmpfs)
{
    const QString folder = qEnvironmentVariable("TAGORA_TMPFS");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of EveryWriterKeepsTheOldFileOnARealFullDisk";
    ASSERT_TRUE(QDir(folder).mkdir("tmp"));
    qputenv("TMPDIR", QFile::encodeName(folder + "/tmp"));
    ASSERT_TRUE(PictureSwapFolder().startsWith(folder + "/tmp/")) << PictureSwapFolder().toStdString();
    RunDiskWriters(
        folder, ENOSPC, [&](const QString&, qint64 Room) { ASSERT_TRUE(FillDiskBut(folder, Room > 0 ? Room : 8192)); },
        [&](const QString&) { QFile::remove(folder + "/fill"); });
}

TEST(FullDiskWriters, EveryWriterKeepsTheOldFileOnARealFullDisk)
{
    ExpectPassedOnTmpfs(QStringLiteral("FullDiskWriters.OnTheSmallTmpfs"), 2048);
}

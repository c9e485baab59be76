// The maker's server as the tests see it: the test server on 127.0.0.1, the options file pointing
// the program at it, the answers of the server's command protocol, and a server of fill-pattern packages.
#pragma once

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerWait.h"
#include "app/online/ServerKeys.h"
#include "app/online/TexturePackages.h"
#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/InputProbe.h"
#include "common/TestHttpServer.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPTextures.h"
#include "platform/rtl/CodePage1252.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <zip.h>

// Options whose server is the test server, and short time-outs, while the scope lives.
struct TServerScope {
    QTemporaryDir dir;
    TTestHttpServer server;
    TProgOptionen options;
    THttpLimits oldLimits = DefaultHttpLimits();

    explicit TServerScope(TTestHttpServer::THandler Handler) : server(std::move(Handler))
    {
        const QString ini = dir.filePath(QStringLiteral("Optionen.ini"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write("[Internet]\r\nServer=" + server.BaseUrl().toLatin1() + "\r\n");
        f.close();
        options.ReadOptions(ini);
        options.FUpdDownloadPath = dir.filePath(QStringLiteral("Downloads")) + QLatin1Char('/');
        GlobalOptionen = &options;
        DefaultHttpLimits().ConnectTimeoutMs = 3000;
        DefaultHttpLimits().ReadTimeoutMs = 1500;
        DefaultHttpLimits().TotalTimeoutMs = 8000;
        DefaultHttpLimits().MaxBytes = 4 * 1024 * 1024;
    }
    ~TServerScope()
    {
        DefaultHttpLimits() = oldLimits;
        GlobalOptionen = nullptr;
    }
    QString Path(const QString& Rest) const { return dir.filePath(Rest); }
};

// The plain command query of a request to the command endpoint, or "" for other paths. The server
// reads the query as it came, in groups of "%" and two hexadecimal digits; a query in any other form
// (a group sent as its bare character, say) is a garbled command and fails the test.
inline QString CommandQuery(const QByteArray& Target)
{
    const QByteArray prefix = ServerKeys::CommandPath().toLatin1() + "?";
    if (!Target.startsWith(prefix))
        return QString();
    const QByteArray query = Target.mid(prefix.size());
    static const QRegularExpression groups(QStringLiteral("^(%[0-9A-F]{2})+$"));
    if (!groups.match(QString::fromLatin1(query)).hasMatch()) {
        ADD_FAILURE() << "the query is not in %XX groups: " << query.constData();
        return QString();
    }
    return DescrambleAnswer(QString::fromLatin1(query));
}

// A text answer as the server sends it.
inline QByteArray TextAnswer(const QString& Lines, int32_t Start = 77)
{
    return ScrambleQuery(Lines, Start).toLatin1();
}

// A binary answer holding Strings in the value-stream encoding.
inline QByteArray StringsAnswer(const QStringList& Strings, int32_t Start = 200)
{
    TMemoryStream plain;
    {
        TWriter writer(&plain, 1024);
        for (const QString& s : Strings)
            writer.WriteString(s);
    }
    return ScrambleBytes(plain.ToBytes(), Start);
}

// The bytes of a server answer kept as found under tests/fixtures/hostile/server (gzipped when its
// name ends in ".gz", else as it stands).
inline QByteArray HostileAnswer(const char* Name)
{
    const QString path = FixturePath(QStringLiteral("hostile/server/") + QString::fromLatin1(Name));
    if (path.endsWith(QStringLiteral(".gz")))
        return GunzipFile(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A zip archive of the given entries, names taken as they are.
inline QByteArray MakeZip(const QList<QPair<QString, QByteArray>>& Entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zip"));
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& e : Entries) {
        if (e.first.endsWith(QLatin1Char('/'))) {
            zip_dir_add(z, e.first.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        auto* copy = new QByteArray(e.second); // libzip reads it at zip_close
        zip_source_t* s = zip_source_buffer(z, copy->constData(), zip_uint64_t(copy->size()), 0);
        zip_file_add(z, e.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        QObject::connect(qApp, &QObject::destroyed, [copy] { delete copy; });
    }
    zip_close(z);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline QByteArray Png()
{
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Folders of the patterns in a temporary folder, a texture library, and a package server.
struct TPackageScope : TServerScope {
    QMap<QString, QByteArray> Zips;
    QStringList Listed;
    QByteArray ListAnswer; // when set, the list's answer as it stands in place of Listed
    QString OldPattern = PatternFolder, OldTexture = TextureFolder;
    TGPTextures* OldTextures = GlobalTextures;
    TGPTextures Textures;

    TPackageScope()
        : TServerScope([this](const QByteArray& T) { return Serve(T); })
    {
        PatternFolder = Path(QStringLiteral("Füllmuster/"));
        TextureFolder = PatternFolder + QStringLiteral("Texturen/");
        QDir().mkpath(PatternFolder);
        GlobalTextures = &Textures;
        DoneCheckTexture();
    }
    ~TPackageScope()
    {
        DoneCheckTexture();
        DoneHTTPClient();
        PatternFolder = OldPattern;
        TextureFolder = OldTexture;
        GlobalTextures = OldTextures;
    }
    TTestResponse Serve(const QByteArray& Target)
    {
        if (!CommandQuery(Target).isEmpty()) {
            if (!ListAnswer.isEmpty())
                return TTestResponse::Ok(ListAnswer);
            QStringList strings{ServerKeys::CmdTextFiles()};
            for (const QString& n : Listed)
                strings << QStringLiteral("T") << n;
            strings << QStringLiteral("F");
            return TTestResponse::Ok(StringsAnswer(strings));
        }
        const QString path = QUrl::fromPercentEncoding(Target);
        const QString base = ServerKeys::TexturePath();
        if (path.startsWith(base)) {
            const QString file = path.mid(base.size());
            if (file.endsWith(QStringLiteral(".zip")) && Zips.contains(file.chopped(4)))
                return TTestResponse::Ok(Zips[file.chopped(4)]);
            if (file.endsWith(QStringLiteral(".txt")))
                return TTestResponse::Ok(StringToAnsi(QStringLiteral("Infos zu %1 …").arg(file.chopped(4))));
        }
        return TTestResponse::NotFound();
    }
};

// A handler of modal windows for a wait that the person ends: the wait window's "Abbrechen" is pressed
// after HoldMs (noted by Watch; Check looks at the window first), any other window is counted in
// Others and closed.
inline std::function<void(QWidget*)> CancelServerWait(TWaitWatch& Watch, int& Others, int HoldMs = 1500,
                                                      std::function<void(TDlgServerWait*)> Check = {})
{
    return [&Watch, &Others, HoldMs, Check](QWidget* W) {
        if (auto* wait = dynamic_cast<TDlgServerWait*>(W)) {
            if (Check)
                Check(wait);
            Watch.CancelLater(wait, wait->BtnAbbrechen, {}, HoldMs);
            return;
        }
        ++Others;
        if (auto* dlg = qobject_cast<QDialog*>(W))
            dlg->reject();
    };
}

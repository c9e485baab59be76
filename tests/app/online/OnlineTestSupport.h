// The maker's server as the tests see it: the test server on 127.0.0.1, the options file pointing
// the program at it, and the answers of the server's command protocol.
#pragma once

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerKeys.h"
#include "common/TestHttpServer.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <memory>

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

// The plain command query of a request to the command endpoint, or "" for other paths. The query is
// the percent-encoding of the scrambled bytes; the URL layer may send an encoded unreserved character
// as itself (an equivalent form of the same URL), so the server decodes the bytes first.
inline QString CommandQuery(const QByteArray& Target)
{
    const QByteArray prefix = ServerKeys::CommandPath().toLatin1() + "?";
    if (!Target.startsWith(prefix))
        return QString();
    const QByteArray bytes = QByteArray::fromPercentEncoding(Target.mid(prefix.size()));
    QString groups;
    for (const char c : bytes)
        groups += QStringLiteral("%%1").arg(uint8_t(c), 2, 16, QLatin1Char('0')).toUpper();
    return DescrambleAnswer(groups);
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

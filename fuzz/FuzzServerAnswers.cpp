// The maker's server as a hostile peer: a local server gives the input as the answer to every request
// of the online parts, as the program makes them: command answers (scrambled text lines and scrambled
// value-stream strings), compressed files, the update's version text and the release notes it leads to.
// The first byte picks the answer's form (plain, a redirect to the rest, a missing file); the rest is
// the body.
#include "FuzzSetup.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ProgUpdate.h"
#include "app/online/ServerKeys.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

// The test suite's local server, compiled into this target rather than shared through a library.
#include "../tests/common/TestHttpServer.cpp"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>

namespace {

QMutex AnswerLock;
TTestResponse Answer;

TTestResponse ServeInput(const QByteArray&)
{
    QMutexLocker lock(&AnswerLock);
    return Answer;
}

// The options of the program, pointing it at the local server; short limits so that a slow answer
// costs little.
void StartServer()
{
    static QTemporaryDir dir;
    static TTestHttpServer server(ServeInput);
    static TProgOptionen options;
    static const bool started = [] {
        const QString ini = dir.filePath(QStringLiteral("Optionen.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write("[Internet]\r\nServer=" + server.BaseUrl().toLatin1() + "\r\n");
        f.close();
        (void)options.ReadOptions(ini);
        options.FUpdDownloadPath = dir.filePath(QStringLiteral("Downloads")) + QLatin1Char('/');
        GlobalOptionen = &options;
        HttpLoopbackOnly() = true;
        DefaultHttpLimits().ConnectTimeoutMs = 2000;
        DefaultHttpLimits().ReadTimeoutMs = 1000;
        DefaultHttpLimits().TotalTimeoutMs = 4000;
        DefaultHttpLimits().MaxBytes = 4 * 1024 * 1024;
        return true;
    }();
    (void)started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    StartServer();
    const QByteArray body = FuzzBytes(Data + 1, Size - 1);
    {
        QMutexLocker lock(&AnswerLock);
        switch (Data[0] % 4) {
        case 1: Answer = TTestResponse::Redirect(body.left(300)); break;
        case 2: Answer = TTestResponse::NotFound(); break;
        default: Answer = TTestResponse::Ok(body); break;
        }
    }
    // The free routines on the bytes as they stand.
    Refusable([&] {
        TStringList lines;
        lines.SetText(DescrambleAnswer(QString::fromLatin1(body)));
        TMemoryStream stream;
        (void)stream.Write(body.constData(), body.size());
        if (stream.Size() > 0)
            DescrambleStream(&stream);
        (void)ParseServerDateTime(QString::fromLatin1(body.left(40)));
        int32_t major = 0, minor = 0;
        ParseVersionText(QString::fromLatin1(body.left(60)), major, minor);
    });
    THTTPClient client(false);
    Refusable([&] {
        if (!client.SendCommand(ServerKeys::CmdCheck(), QString()) && client.Answer()->Count() == 0)
            return;
        (void)client.AnswerAsBoolean(ServerKeys::KeyEcho());
        (void)client.AnswerAsInteger(ServerKeys::KeyEcho());
        (void)client.AnswerAsDateTime(ServerKeys::KeyEcho());
        // Every key the answer itself names, read in each form.
        for (int32_t i = 0; i < std::min<int32_t>(client.Answer()->Count(), 20); ++i) {
            const QString key = client.Answer()->Strings(i).section(QLatin1Char('='), 0, 0);
            (void)client.AnswerAsInteger(key);
            (void)client.AnswerAsDateTime(key);
            (void)client.AnswerAsString(key);
        }
    });
    Refusable([&] {
        TStringList names;
        (void)client.GetTextFiles(QStringLiteral("Texturen"), &names);
    });
    Refusable([&] {
        TMemoryStream packed;
        (void)client.ReadCompressed(QStringLiteral("Vorlagen.z"), &packed);
    });
    // The update check as the program runs it: a newer version leads to its release notes.
    Refusable([&] {
        QString version;
        if (!CheckForNewVersion(ProgVersionMajor, ProgVersionMinor, version))
            return;
        int32_t newMajor = 0, newMinor = 0;
        ParseVersionText(version, newMajor, newMinor);
        (void)BuildNotesPage(newMajor, newMinor, ProgVersionMajor, ProgVersionMinor);
    });
    return 0;
}

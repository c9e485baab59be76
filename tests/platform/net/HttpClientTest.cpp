/*
 * Runs THttpClient against a TTestHttpServer on this machine and checks what reaches the caller:
 * the returned body, the progress callbacks, or an EHttpError with its status, location and German
 * message. Each test scripts the server with a handler that maps the request target to a
 * TTestResponse, then calls Get with the server's base URL. Limits, callbacks and the optional
 * target are set on the client before the Get they are meant for. Where the server misbehaves or a
 * host is barred, a clock also bounds how long the failure may take.
 */
#include "common/TestHttpServer.h"
#include "platform/net/HttpClient.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// One way for a server to misbehave, paired with a fragment of the message it must lead to; Name
// only labels failures.
struct THostileCase {
    const char* Name;
    TTestResponse Response;
    const char* Message; // German text the error must hold
};

} // namespace

TEST(HttpClient, GetsBodyWithProgressAndRaisesStatusAndLocation)
{
    TTestHttpServer server([](const QByteArray& Target) {
        if (Target == "/da")
            return TTestResponse::Ok(QByteArray(5000, 'a'));
        if (Target == "/weiter")
            return TTestResponse::Redirect("/da");
        return TTestResponse::NotFound();
    });
    THttpClient client;
    // Starts at -1 so that a callback that never ran can't pass for an announced size of 0.
    int64_t announced = -1, last = 0;
    client.OnWorkBegin = [&](int64_t Max) { announced = Max; };
    client.OnWork = [&](int64_t Count) { last = Count; };
    EXPECT_EQ(client.Get(server.BaseUrl() + "/da").size(), 5000);
    EXPECT_EQ(announced, 5000);
    EXPECT_EQ(last, 5000);
    EXPECT_EQ(client.ResponseCode(), 200);

    try {
        client.Get(server.BaseUrl() + "/weiter");
        // Reached only if Get returns normally. FAIL leaves the test by returning, so the handler
        // below sees nothing but the client's own error.
        FAIL() << "a redirect is not followed";
    } catch (const EHttpError& e) {
        EXPECT_EQ(e.StatusCode, 302);
        EXPECT_EQ(e.Location, QStringLiteral("/da"));
    }
    try {
        client.Get(server.BaseUrl() + "/fehlt");
        FAIL();
    } catch (const EHttpError& e) {
        EXPECT_EQ(e.StatusCode, 404);
        EXPECT_EQ(e.Message(), QStringLiteral("Der Server meldet den Fehler 404."));
    }
    EXPECT_THROW(client.Get(QStringLiteral("file:///etc/passwd")), EHttpError);
}

TEST(HttpClient, HostileServerGivesAGermanErrorWithinTheTimeOut)
{
    // At 700 ms a step, 50 bytes would take about 35 s. No single pause reaches the 2000 ms read
    // limit, so only the 3000 ms total limit can end this case.
    TTestResponse drip = TTestResponse::Misbehave(TTestResponse::Drip, QByteArray(50, 'd'));
    drip.DripMs = 700;
    const THostileCase cases[] = {
        {"truncated body", TTestResponse::Misbehave(TTestResponse::Truncated, QByteArray(4000, 't')),
         "vorzeitig beendet"},
        {"endless body", TTestResponse::Misbehave(TTestResponse::Endless), "zu groß"},
        {"drip of a byte per interval", drip, "Zeitüberschreitung"},
        {"Content-Length of 10 GB", TTestResponse::Misbehave(TTestResponse::HugeLength), "zu groß"},
    };
    for (const THostileCase& c : cases) {
        TTestHttpServer server([&](const QByteArray&) { return c.Response; });
        THttpClient client;
        // 1 MiB lies far above the 4000 bytes of the truncated case, which must fail for its early
        // end, and far below the 10 GB announced by the last one.
        client.Limits.MaxBytes = 1024 * 1024;
        client.Limits.ReadTimeoutMs = 2000;
        client.Limits.TotalTimeoutMs = 3000; // the drip keeps every pause short, the whole is too long
        QElapsedTimer clock;
        clock.start();
        try {
            client.Get(server.BaseUrl() + "/x");
            // Does not leave the test, unlike FAIL, so the remaining cases still run.
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EHttpError& e) {
            // The expected fragments hold ß and Ü, so they have to be decoded as UTF-8 before the
            // comparison.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << c.Name << ": " << e.what();
        }
        // Twice the total limit, which leaves room for a slow machine but still catches a client
        // that waits for the server.
        EXPECT_LT(clock.elapsed(), 6000) << c.Name;
    }
}

TEST(HttpClient, SilentServerTimesOutAndClosedPortIsRefused)
{
    TTestResponse silent = TTestResponse::Misbehave(TTestResponse::Drip, QByteArray(10, 's'));
    // A pause of a minute against a read limit of 400 ms: the client has to give up long before
    // the next byte.
    silent.DripMs = 60000;
    TTestHttpServer server([&](const QByteArray&) { return silent; });
    THttpClient client;
    client.Limits.ReadTimeoutMs = 400;
    EXPECT_THROW(client.Get(server.BaseUrl() + "/x"), EHttpError);

    // The server lives only inside the lambda, so the port number outlives its listener and the
    // connection below finds nobody there.
    const quint16 port = [] {
        TTestHttpServer gone([](const QByteArray&) { return TTestResponse::NotFound(); });
        return gone.Port();
    }();
    try {
        client.Get(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
        FAIL();
    } catch (const EHttpError& e) {
        // No answer arrived, so there is no HTTP status to report.
        EXPECT_EQ(e.StatusCode, 0);
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

// The request goes out as the caller built it: percent groups of unreserved characters are not decoded
// (a server reading the query in fixed groups would get another command), and only bytes that cannot
// stand in a request line are encoded.
TEST(HttpClient, SendsThePathAndQueryByteForByte)
{
    TTestHttpServer server([](const QByteArray&) { return TTestResponse::Ok("ok"); });
    THttpClient client;
    const struct {
        const char* Sent;
        const char* Line;
    } cases[] = {
        {"/cmd?%1A%EC%8D%05%74%39%4B%7F", "GET /cmd?%1A%EC%8D%05%74%39%4B%7F HTTP/1.1"},
        {"/a%41b/%2D%2E%5F%7E?x=%41&y=%7e", "GET /a%41b/%2D%2E%5F%7E?x=%41&y=%7e HTTP/1.1"},
        {"/Gr\u00fcn Blatt.zip", "GET /Gr%C3%BCn%20Blatt.zip HTTP/1.1"},
        {"?%41", "GET /?%41 HTTP/1.1"},
        {"/x#teil", "GET /x HTTP/1.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client.Get(server.BaseUrl() + QString::fromUtf8(c.Sent)), QByteArray("ok")) << c.Sent;
        // last() must not be called on an empty list, so the test stops here if no request was
        // recorded.
        ASSERT_FALSE(server.RequestLines().isEmpty());
        EXPECT_EQ(server.RequestLines().last(), QByteArray(c.Line)) << c.Sent;
    }
}

TEST(HttpClient, ReadsAChunkedBody)
{
    QByteArray body;
    // The repeating alphabet makes a lost, doubled or swapped chunk show up as a difference, which
    // a run of one letter would hide if the length still matched.
    for (int i = 0; i < 300; ++i)
        body += char('a' + i % 26);
    TTestHttpServer server([&](const QByteArray&) {
        TTestResponse r = TTestResponse::Ok(body);
        r.Mode = TTestResponse::Chunked;
        return r;
    });
    THttpClient client;
    int64_t last = 0;
    client.OnWork = [&](int64_t Count) { last = Count; };
    EXPECT_EQ(client.Get(server.BaseUrl() + "/stuecke"), body);
    // Progress counts the 300 bytes of the body, not the chunk sizes and line ends sent around
    // them.
    EXPECT_EQ(last, body.size());
}

// The test suite runs with the loopback guard on: an outside host fails at once, this machine answers.
TEST(HttpClient, LoopbackGuardKeepsEveryOtherHostOutOfReach)
{
    // Has to stop the test when the guard is off, since the loop below would otherwise send
    // requests to outside hosts.
    ASSERT_TRUE(HttpLoopbackOnly());
    TTestHttpServer server([](const QByteArray&) { return TTestResponse::Ok("da"); });
    THttpClient client;
    EXPECT_EQ(client.Get(server.BaseUrl() + "/x"), QByteArray("da"));
    EXPECT_EQ(client.Get(QStringLiteral("http://localhost:%1/x").arg(server.Port())), QByteArray("da"));
    const int before = int(server.Requests().size());
    for (const char* url : {"http://example.org/x", "http://10.0.0.1/x", "https://127.0.0.1.example.org/x"}) {
        QElapsedTimer clock;
        clock.start();
        try {
            client.Get(QString::fromLatin1(url));
            ADD_FAILURE() << url;
        } catch (const EHttpError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Keine Verbindung zu "))) << url;
        }
        EXPECT_LT(clock.elapsed(), 1000) << url;
    }
    // The barred requests must not have ended up at the local server either.
    EXPECT_EQ(int(server.Requests().size()), before);
}

// A worker thread asked to end gives its request up instead of waiting for the server.
TEST(HttpClient, InterruptedWorkerThreadGivesUpItsRequest)
{
    TTestHttpServer server([](const QByteArray&) { return TTestResponse::Misbehave(TTestResponse::Drip); });
    QString failure;
    QThread* worker = QThread::create([&] {
        THttpClient client;
        try {
            client.Get(server.BaseUrl() + "/tropfen");
        } catch (const EHttpError& e) {
            failure = e.Message();
        }
    });
    worker->start();
    QElapsedTimer clock;
    clock.start();
    // Waits up to 5 s until the server has seen the request, so that the interruption meets a
    // transfer under way and not a thread still starting.
    while (server.Requests().isEmpty() && clock.elapsed() < 5000)
        QThread::msleep(10);
    worker->requestInterruption();
    // Once wait() returns true the worker has ended, so failure can be read without a lock.
    EXPECT_TRUE(worker->wait(3000));
    EXPECT_EQ(failure, QStringLiteral("Die Übertragung wurde abgebrochen."));
    // QThread::create hands the thread to the caller, and a QThread may be deleted only after it
    // has finished running.
    delete worker;
}

// With a target, a real answer's body goes there as it arrives and nothing is kept in memory; the body
// of a redirect or an error page is not written. The cap counts the bytes written.
TEST(HttpClient, WritesTheBodyOfARealAnswerToItsTarget)
{
    TTestHttpServer server([](const QByteArray& Target) {
        if (Target == "/da")
            return TTestResponse::Misbehave(TTestResponse::Chunked, QByteArray(5000, 'a'));
        // Carries a body of its own, so the check for an empty target below has something that
        // could wrongly be written.
        if (Target == "/weiter")
            return TTestResponse{302, "Weiterleitung", {{"Location", "/da"}}, TTestResponse::Normal, 0};
        if (Target == "/ohne-ende")
            return TTestResponse::Misbehave(TTestResponse::Endless);
        return TTestResponse::NotFound();
    });
    THttpClient client;
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    client.Target = &target;
    int64_t last = 0;
    client.OnWork = [&](int64_t Count) { last = Count; };
    EXPECT_TRUE(client.Get(server.BaseUrl() + "/da").isEmpty());
    EXPECT_EQ(target.data(), QByteArray(5000, 'a'));
    EXPECT_EQ(last, 5000);
    for (const char* path : {"/weiter", "/fehlt"}) {
        // Clearing the bytes leaves the write position where the 5000 bytes ended; seek takes it
        // back to the start for the next answer.
        target.buffer().clear();
        target.seek(0);
        EXPECT_THROW(client.Get(server.BaseUrl() + path), EHttpError) << path;
        EXPECT_TRUE(target.data().isEmpty()) << path;
    }
    client.Limits.MaxBytes = 100000;
    try {
        client.Get(server.BaseUrl() + "/ohne-ende");
        FAIL();
    } catch (const EHttpError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("zu groß"))) << e.Message().toStdString();
    }
}

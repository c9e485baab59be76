/*
 * Fetches one resource by HTTP or HTTPS GET and blocks the caller until it is there, running a
 * local event loop over the socket and its timers. Bytes go from the socket into TResponseReader,
 * which strips the head and the chunk framing; the body then gathers in memory or goes to Target
 * piece by piece. The lambdas in Get share its local variables and agree through finished that the
 * request is over. Only a complete answer with status 200 returns normally; a redirect is thrown
 * to the caller, and RedirectAddress works out where it leads.
 */
#include "platform/net/HttpClient.h"

#include "platform/rtl/SysUtils.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <memory>

THttpLimits& DefaultHttpLimits()
{
    static THttpLimits limits;
    return limits;
}

QDeadlineTimer ShortFetchDeadline()
{
    // The clock starts with this call, so one deadline passed to several requests limits them all
    // together.
    return QDeadlineTimer(std::min<int64_t>(ShortFetchMs, DefaultHttpLimits().TotalTimeoutMs));
}

bool& HttpLoopbackOnly()
{
    static bool only = false;
    return only;
}

namespace {

bool IsLoopbackHost(const QString& Host)
{
    // Names are not resolved: a name other than localhost leaves address null and is refused, even
    // if it would lead back to this machine.
    const QHostAddress address(Host);
    return Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        (!address.isNull() && address.isLoopback());
}

QString SocketErrorText(QAbstractSocket::SocketError Error)
{
    switch (Error) {
    case QAbstractSocket::ConnectionRefusedError: return QStringLiteral("Der Server hat die Verbindung abgelehnt.");
    case QAbstractSocket::HostNotFoundError: return QStringLiteral("Der Server wurde nicht gefunden.");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Der Server hat die Verbindung vorzeitig beendet.");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht.");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Das Netzwerk ist nicht erreichbar. Bitte prüfen Sie die Internet-Verbindung.");
    default: return QStringLiteral("Fehler bei der Verbindung zum Server (Code %1).").arg(int(Error));
    }
}

// The request target as the caller built it: the path and query of Url, byte for byte. Percent
// groups stay as they are (a URL class would decode those of unreserved characters, and servers
// that read the query in fixed groups would get another command); only bytes that may not stand
// in a request line are encoded.
QByteArray RequestTarget(const QString& Url)
{
    const qsizetype scheme = Url.indexOf(QLatin1String("://"));
    qsizetype start = scheme < 0 ? 0 : scheme + 3;
    // Stops at the first sign after the host, so that "?a=1#top" straight after it becomes
    // "/?a=1": the fragment is cut off and the missing slash put in front.
    while (start < Url.size() && Url[start] != u'/' && Url[start] != u'?' && Url[start] != u'#')
        ++start;
    QString rest = Url.mid(start);
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0)
        rest.truncate(hash);
    if (!rest.startsWith(u'/'))
        rest.prepend(u'/');
    static const QByteArray unsafe = "\"<>\\^`{|} ";
    QByteArray target;
    for (const char c : rest.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        // The percent sign itself is let through, which keeps existing groups whole. A line feed
        // becomes %0A, padded to two digits, and cannot end the request line early; ä becomes
        // %C3%A4, one group per UTF-8 byte.
        if (b <= 0x20 || b >= 0x7F || unsafe.contains(c))
            target += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        else
            target += c;
    }
    return target;
}

// Reads one HTTP/1.x response from the bytes as they come: the head, then a body by length, in
// chunks, or up to the end of the connection.
class TResponseReader {
public:
    enum TState { InHead, InBody, InChunks, Done, Bad };

    // Takes the next bytes of the connection; the body's bytes go to Body. State() becomes Bad when
    // the data breaks the protocol.
    void Feed(const QByteArray& Data, QByteArray& Body)
    {
        // Data may end anywhere, even inside a line end, so each state takes from FBuffer what it
        // can use and returns when it needs more. The loop goes on because one read can bring the
        // head and the whole body.
        FBuffer += Data;
        for (;;) {
            if (FState == InHead) {
                const qsizetype end = FBuffer.indexOf("\r\n\r\n");
                if (end < 0) {
                    if (FBuffer.size() > 65536)
                        FState = Bad;
                    return;
                }
                ParseHead(FBuffer.left(end));
                FBuffer.remove(0, end + 4);
                if (FState == InHead) // an interim answer ("100 Continue"): the real head follows
                    continue;
            } else if (FState == InBody) {
                qsizetype take = FBuffer.size();
                if (Length >= 0)
                    take = qsizetype(std::min<int64_t>(take, Length - FReceived));
                Body += FBuffer.left(take);
                FReceived += take;
                FBuffer.remove(0, take);
                if (Length >= 0 && FReceived >= Length)
                    FState = Done;
                return;
            } else if (FState == InChunks) {
                // The lines "5", "hello", "0" and an empty one run like this: the size line sets
                // FChunkLeft to 5, the data brings it to -2, the line end after the data to 0, the
                // size 0 sets FLastChunk, and the empty line gives Done.
                if (FChunkLeft > 0) {
                    const qsizetype take = qsizetype(std::min<int64_t>(FBuffer.size(), FChunkLeft));
                    Body += FBuffer.left(take);
                    FReceived += take;
                    FChunkLeft -= take;
                    FBuffer.remove(0, take);
                    if (FChunkLeft > 0)
                        return;
                    FChunkLeft = -2; // the line end after the data
                }
                const qsizetype eol = FBuffer.indexOf("\r\n");
                if (eol < 0) {
                    if (FBuffer.size() > 1024)
                        FState = Bad;
                    return;
                }
                const QByteArray line = FBuffer.left(eol);
                FBuffer.remove(0, eol + 2);
                if (FChunkLeft == -2) {
                    if (!line.isEmpty())
                        FState = Bad;
                    FChunkLeft = 0;
                    continue;
                }
                if (FLastChunk) {
                    if (line.isEmpty()) // the end of the trailer
                        FState = Done;
                    continue;
                }
                bool ok = false;
                // Sizes are hexadecimal and an extension after the semicolon is ignored: "1A;x=1"
                // means 26 bytes. A size too large for 64 bits fails the conversion and counts as
                // Bad.
                const int64_t size = line.split(';').first().trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0) {
                    FState = Bad;
                    return;
                }
                FChunkLeft = size;
                FLastChunk = size == 0;
            } else {
                return;
            }
        }
    }
    // The connection ended: a body up to the end is complete, anything else was cut short.
    void Closed()
    {
        // Chunks without their last one stay InChunks, and a body short of its length stays
        // InBody, by which Get recognises a broken connection.
        if (FState == InBody && Length < 0)
            FState = Done;
    }

    TState State() const { return FState; }
    bool HeadRead() const { return FHeadRead; }
    int32_t Status = 0;
    QString Location;
    int64_t Length = -1; // announced length, -1 when none

private:
    void ParseHead(const QByteArray& Text)
    {
        const QList<QByteArray> lines = Text.split('\n');
        const QList<QByteArray> status = lines.first().trimmed().split(' ');
        bool ok = false;
        const int code = status.size() >= 2 && status[0].startsWith("HTTP/1.") ? status[1].toInt(&ok) : 0;
        if (!ok || code < 100 || code > 999) {
            FState = Bad;
            return;
        }
        // FState and FHeadRead stay as they were, so Feed looks for the next head and Get does not
        // take this one for the answer.
        if (code < 200)
            return;
        Status = code;
        FHeadRead = true;
        bool chunked = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                bool okLength = false;
                const int64_t length = value.toLongLong(&okLength);
                if (!okLength || length < 0) {
                    FState = Bad;
                    return;
                }
                Length = length;
            } else if (name == "transfer-encoding") {
                chunked = value.toLower().contains("chunked");
            } else if (name == "location") {
                Location = QString::fromLatin1(value);
            }
        }
        if (chunked) {
            // Chunked framing overrides a Content-Length; with Length back at -1 the size limit
            // rests on the bytes counted as they arrive.
            Length = -1;
            FState = InChunks;
        } else if (code == 204 || code == 304 || Length == 0) {
            Length = 0;
            FState = Done;
        } else {
            FState = InBody;
        }
    }

    TState FState = InHead;
    QByteArray FBuffer;
    bool FHeadRead = false;
    int64_t FReceived = 0;
    int64_t FChunkLeft = 0;
    bool FLastChunk = false;
};

} // namespace

QString RedirectAddress(const QString& From, const QString& Location)
{
    const QUrl from(From);
    // A relative Location is resolved against From before the checks, so they see the scheme that
    // results: "c" from a page at "/a/b" leads to "/a/c".
    const QUrl to = from.resolved(QUrl(Location));
    const QString scheme = to.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw EHttpError(QStringLiteral("Der Server leitet auf eine ungültige Adresse weiter."));
    if (from.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http"))
        throw EHttpError(QStringLiteral("Der Server leitet von einer verschlüsselten auf eine unverschlüsselte "
                                        "Verbindung weiter."));
    return to.toString();
}

QByteArray THttpClient::Get(const QString& Url)
{
    FResponseCode = 0;
    FLocation.clear();
    const QUrl url(Url);
    const bool https = url.scheme() == QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("http") && !https))
        throw EHttpError(QStringLiteral("Ungültige Internet-Adresse: %1").arg(ShortenMiddle(Url)));
    if (HttpLoopbackOnly() && !IsLoopbackHost(url.host()))
        throw EHttpError(QStringLiteral("Keine Verbindung zu %1 erlaubt.").arg(ShortenMiddle(url.host())));
    QThread* thread = QThread::currentThread();
    if (thread->isInterruptionRequested())
        throw EHttpError(QStringLiteral("Die Übertragung wurde abgebrochen."));
    int64_t totalMs = Limits.TotalTimeoutMs;
    // remainingTime() gives -1 for a deadline without end, which would look expired below; hence
    // the question first.
    if (!Deadline.isForever())
        totalMs = std::min<int64_t>(totalMs, Deadline.remainingTime());
    if (totalMs <= 0)
        throw EHttpError(QStringLiteral("Zeitüberschreitung: Die Übertragung dauert zu lange."));

    const int port = url.port(https ? 443 : 80);
    const bool defaultPort = port == (https ? 443 : 80);
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // A numeric IPv6 host needs brackets, or its colons would run into the one before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    // The reader unpacks no compressed body, so identity is asked for. Connection: close asks the
    // server to end the connection, which marks the end of a body sent without length or chunks.
    const QByteArray request = "GET " + RequestTarget(Url) + " HTTP/1.1\r\nHost: " + host +
        (defaultPort ? QByteArray() : ':' + QByteArray::number(port)) +
        "\r\nUser-Agent: Tagora\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";

    std::unique_ptr<QTcpSocket> socket;
    if (https) {
        if (!QSslSocket::supportsSsl())
            throw EHttpError(
                QStringLiteral("Verschlüsselte Verbindungen werden auf diesem Rechner nicht unterstützt."));
        socket = std::make_unique<QSslSocket>();
    } else {
        socket = std::make_unique<QTcpSocket>();
    }

    TResponseReader reader;
    QByteArray body;
    int64_t received = 0; // body bytes so far, also those already written to Target
    QString failure; // set once the request is given up
    bool started = false;
    bool finished = false;
    QAbstractSocket::SocketError socketError = QAbstractSocket::UnknownSocketError;
    bool hadSocketError = false;
    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    QTimer total;
    total.setSingleShot(true);

    auto finish = [&] {
        finished = true;
        loop.quit();
    };
    // The first reason is kept. finish() comes before abort(), because abort() can emit
    // disconnected at once and the handlers must already find finished set.
    auto giveUp = [&](const QString& Msg) {
        if (failure.isEmpty())
            failure = Msg;
        finish();
        socket->abort();
    };
    // Runs after each feed but acts once, when the final head is there. A file announced as too
    // large is refused here before any of it reaches Target; an unknown length is reported to
    // OnWorkBegin as 0.
    auto begin = [&] {
        if (started || !reader.HeadRead())
            return;
        started = true;
        FResponseCode = reader.Status;
        FLocation = reader.Location;
        if (reader.Length > Limits.MaxBytes) {
            giveUp(QStringLiteral("Die Datei auf dem Server ist zu groß (%1 Bytes).").arg(reader.Length));
            return;
        }
        if (OnWorkBegin)
            OnWorkBegin(reader.Length > 0 ? reader.Length : 0);
    };
    auto receive = [&] {
        if (finished || !socket->isOpen())
            return;
        const int64_t before = received;
        reader.Feed(socket->readAll(), body);
        // With a target, body holds only what came now; without one, the whole body so far.
        received = Target ? before + body.size() : body.size();
        begin();
        if (finished)
            return;
        if (reader.State() == TResponseReader::Bad) {
            giveUp(QStringLiteral("Der Server hat keine gültige Antwort gesendet."));
            return;
        }
        // Checked before the write below, so Target never gets more than MaxBytes even if the
        // server announced no length.
        if (received > Limits.MaxBytes) {
            giveUp(QStringLiteral("Die Antwort des Servers ist zu groß (mehr als %1 Bytes).").arg(Limits.MaxBytes));
            return;
        }
        if (Target) {
            // Only the body of a real answer goes to the target; an error page or a redirect is dropped.
            if (reader.Status == 200 && !body.isEmpty() && Target->write(body) != body.size()) {
                giveUp(QStringLiteral("Die empfangenen Daten können nicht gespeichert werden."));
                return;
            }
            // Also done for a status other than 200, so that a discarded page does not pile up in
            // memory.
            body.clear();
        }
        idle.start(started ? Limits.ReadTimeoutMs : Limits.ConnectTimeoutMs);
        if (received != before && OnWork)
            OnWork(received);
        if (reader.State() == TResponseReader::Done)
            finish();
    };

    QObject::connect(socket.get(), &QAbstractSocket::connected, &loop, [&] {
        if (!https)
            socket->write(request);
    });
    // connected comes before the TLS handshake, so over https the request waits for encrypted.
    if (https)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop,
                         [&] { socket->write(request); });
    QObject::connect(socket.get(), &QIODevice::readyRead, &loop, receive);
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, [&] {
        // The last bytes can arrive together with the close, so they are read before the reader
        // learns of the end.
        receive();
        if (!finished) {
            reader.Closed();
            finish();
        }
    });
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError Error) {
        if (finished)
            return;
        receive();
        if (finished)
            return;
        // With Connection: close this is a normal end of an answer, so it is not kept as an error;
        // the reader's state decides below whether the body was complete.
        if (Error == QAbstractSocket::RemoteHostClosedError) {
            reader.Closed();
        } else {
            hadSocketError = true;
            socketError = Error;
        }
        finish();
    });
    QObject::connect(&idle, &QTimer::timeout, &loop,
                     [&] { giveUp(QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht.")); });
    QObject::connect(&total, &QTimer::timeout, &loop,
                     [&] { giveUp(QStringLiteral("Zeitüberschreitung: Die Übertragung dauert zu lange.")); });

    // A worker thread asked to end (at program exit) stops waiting for the server.
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, &loop, [&] {
        if (thread->isInterruptionRequested())
            giveUp(QStringLiteral("Die Übertragung wurde abgebrochen."));
    });
    // An interruption request wakes no event loop, so it is polled.
    interruption.start(50);

    idle.start(Limits.ConnectTimeoutMs);
    // Covers the whole request and is not restarted, unlike idle. The cap is there because the
    // value is passed as an int.
    total.start(int(std::min<int64_t>(totalMs, std::numeric_limits<int>::max())));
    if (https)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(url.host(), quint16(port));
    else
        socket->connectToHost(url.host(), quint16(port));
    // A connection can fail within the connect call itself; quit() before exec() has no effect, so
    // the loop must not be entered then. User input is held back while it runs, so clicks cannot
    // start another action in the meantime.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();
    total.stop();
    interruption.stop();
    // Cut off first, so that abort() no longer calls the lambdas above.
    QObject::disconnect(socket.get(), nullptr, &loop, nullptr);
    socket->abort();

    // The order picks the most telling reason: the decision to give up, then the server's status,
    // then the socket's error. A connection that breaks after a 404 is thus reported as the 404.
    if (!failure.isEmpty())
        throw EHttpError(failure, FResponseCode, FLocation);
    if (FResponseCode >= 300 && FResponseCode <= 399)
        throw EHttpError(QStringLiteral("Der Server leitet weiter (Status %1).").arg(FResponseCode), FResponseCode,
                         FLocation);
    if (FResponseCode != 0 && FResponseCode != 200)
        throw EHttpError(QStringLiteral("Der Server meldet den Fehler %1.").arg(FResponseCode), FResponseCode,
                         FLocation);
    if (hadSocketError)
        throw EHttpError(SocketErrorText(socketError), FResponseCode, FLocation);
    if (FResponseCode == 0)
        throw EHttpError(QStringLiteral("Der Server hat keine gültige Antwort gesendet."));
    // A body shorter than announced, or chunks that stopped, is a connection that broke off.
    if (reader.State() != TResponseReader::Done)
        throw EHttpError(QStringLiteral("Der Server hat die Verbindung vorzeitig beendet."), FResponseCode, FLocation);
    // Empty when Target was given, since the bytes have already been written there.
    return body;
}

/*
 * Answers HTTP requests on a thread of its own and logs what was asked. run() gathers each
 * connection's bytes until the header ends, Answer() logs the request line and asks the handler,
 * and Serve() writes the result in the manner its Mode names. The handler, both logs and the ready
 * flag are shared with the test's threads under FMutex, while sockets and timers stay on the
 * server thread.
 */
#include "TestHttpServer.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <memory>

// Returns once run() has published the port. Port() and BaseUrl() read FPort without the lock,
// which works because this wait has seen FReady under the same mutex.
TTestHttpServer::TTestHttpServer(THandler Handler) : FHandler(std::move(Handler))
{
    start();
    while (true) {
        {
            QMutexLocker lock(&FMutex);
            if (FReady)
                break;
        }
        QThread::msleep(1);
    }
}

TTestHttpServer::~TTestHttpServer()
{
    quit();
    wait();
}

QStringList TTestHttpServer::Requests() const
{
    QMutexLocker lock(&FMutex);
    return FRequests;
}

void TTestHttpServer::SetHandler(THandler Handler)
{
    QMutexLocker lock(&FMutex);
    FHandler = std::move(Handler);
}

QList<QByteArray> TTestHttpServer::RequestLines() const
{
    QMutexLocker lock(&FMutex);
    return FRequestLines;
}

// The request is logged before the handler runs, so a client that has its answer finds its request
// in the lists. The handler is copied and called outside the lock: FMutex is not recursive, and a
// handler calling Requests() or SetHandler() would otherwise deadlock.
TTestResponse TTestHttpServer::Answer(const QByteArray& Line)
{
    const QList<QByteArray> parts = Line.split(' ');
    const QByteArray Target = parts.size() > 1 ? parts[1] : QByteArray("/");
    THandler handler;
    {
        QMutexLocker lock(&FMutex);
        FRequests << QString::fromLatin1(Target);
        FRequestLines << Line;
        handler = FHandler;
    }
    return handler ? handler(Target) : TTestResponse::NotFound();
}

namespace {

QByteArray Head(const TTestResponse& R, qint64 Length)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(R.Status) + " Test\r\nConnection: close\r\n";
    if (Length >= 0)
        head += "Content-Length: " + QByteArray::number(Length) + "\r\n";
    for (const auto& h : R.Headers)
        head += h.first + ": " + h.second + "\r\n";
    return head + "\r\n";
}

void Serve(QTcpSocket* Socket, const TTestResponse& R)
{
    switch (R.Mode) {
    case TTestResponse::Normal:
        Socket->write(Head(R, R.Body.size()) + R.Body);
        Socket->disconnectFromHost();
        break;
    case TTestResponse::Truncated:
        Socket->write(Head(R, R.Body.size()) + R.Body.left(R.Body.size() / 2));
        Socket->flush();
        Socket->disconnectFromHost();
        break;
    case TTestResponse::Chunked: {
        QByteArray head = Head(R, -1);
        // The head ends in an empty line, so a further header goes in two bytes before its end.
        head.insert(head.size() - 2, "Transfer-Encoding: chunked\r\n");
        QByteArray chunks;
        // A body of 16 bytes goes out as chunks of 7, 7 and 2, with the sizes in hexadecimal.
        for (qsizetype at = 0; at < R.Body.size(); at += 7) {
            const QByteArray piece = R.Body.mid(at, 7);
            chunks += QByteArray::number(piece.size(), 16) + ";x=1\r\n" + piece + "\r\n";
        }
        Socket->write(head + chunks + "0\r\nX-Ende: 1\r\n\r\n");
        Socket->flush();
        break; // the connection stays open: the last chunk ends the body
    }
    case TTestResponse::HugeLength:
        Socket->write(Head(R, 10737418240ll) + R.Body);
        break; // and then silence
    case TTestResponse::Endless: {
        Socket->write(Head(R, -1));
        auto chunk = std::make_shared<QByteArray>(65536, 'e');
        // Each bytesWritten signal adds one chunk, but only below 256 KiB pending, so a slow
        // client does not make the buffer grow without end.
        auto more = [Socket, chunk] {
            if (Socket->state() == QAbstractSocket::ConnectedState && Socket->bytesToWrite() < 262144)
                Socket->write(*chunk);
        };
        QObject::connect(Socket, &QTcpSocket::bytesWritten, Socket, more);
        more();
        break;
    }
    case TTestResponse::Drip: {
        Socket->write(Head(R, R.Body.size()));
        auto sent = std::make_shared<qsizetype>(0);
        auto* timer = new QTimer(Socket);
        // Copied because R is gone when the timer fires. Three bytes leave on ticks one to three,
        // and the fourth closes the connection.
        const QByteArray body = R.Body;
        QObject::connect(timer, &QTimer::timeout, Socket, [Socket, sent, body, timer] {
            if (*sent >= body.size()) {
                timer->stop();
                Socket->disconnectFromHost();
                return;
            }
            Socket->write(body.mid(*sent, 1));
            ++*sent;
        });
        timer->start(R.DripMs);
        break;
    }
    }
}

} // namespace

void TTestHttpServer::run()
{
    // Created here, not in the constructor, so that the server and its sockets belong to this
    // thread's event loop.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            auto done = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, done] {
                *buffer += socket->readAll();
                if (*done || !buffer->contains("\r\n\r\n"))
                    return;
                *done = true;
                Serve(socket, Answer(buffer->left(buffer->indexOf("\r\n"))));
            });
        }
    });
    {
        QMutexLocker lock(&FMutex);
        FPort = server.serverPort();
        FReady = true;
    }
    exec();
}

// A small HTTP server of the test suite on 127.0.0.1: answers GET requests from a handler the test
// gives, in a thread of its own, so that clients on any thread of the test can reach it. Besides
// plain answers it sends a body in small chunks, and misbehaves on request: a body cut short, an
// endless body, a drip of one byte per interval, or an announced length far larger than what comes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

struct TTestResponse {
    enum TMode { Normal, Truncated, Endless, Drip, HugeLength, Chunked };
    int Status = 200;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers;
    TMode Mode = Normal;
    int DripMs = 1000;

    static TTestResponse Ok(const QByteArray& Body) { return {200, Body, {}, Normal, 1000}; }
    static TTestResponse NotFound() { return {404, "nicht gefunden", {}, Normal, 1000}; }
    static TTestResponse Redirect(const QByteArray& Location) { return {302, {}, {{"Location", Location}}, Normal, 1000}; }
    static TTestResponse Misbehave(TMode Mode, const QByteArray& Body = QByteArray(100, 'x'))
    {
        return {200, Body, {}, Mode, 1000};
    }
};

class TTestHttpServer : public QThread {
public:
    // Handler gets the path with its query, as the request line carried it: the raw bytes, with every
    // percent group as the client sent it.
    using THandler = std::function<TTestResponse(const QByteArray& Target)>;

    explicit TTestHttpServer(THandler Handler);
    ~TTestHttpServer() override;

    // "http://127.0.0.1:port"
    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }
    quint16 Port() const { return FPort; }
    // The request targets so far, in order, as the request lines carried them (nothing decoded).
    QStringList Requests() const;
    // The request lines so far ("GET /pfad?abfrage HTTP/1.1"), byte for byte.
    QList<QByteArray> RequestLines() const;
    void SetHandler(THandler Handler);

protected:
    void run() override;

private:
    TTestResponse Answer(const QByteArray& Line);
    mutable QMutex FMutex;
    THandler FHandler;
    QStringList FRequests;
    QList<QByteArray> FRequestLines;
    quint16 FPort = 0;
    bool FReady = false;
};

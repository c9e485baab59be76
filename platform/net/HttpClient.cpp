#include "platform/net/HttpClient.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

THttpLimits& DefaultHttpLimits()
{
    static THttpLimits limits;
    return limits;
}

bool& HttpLoopbackOnly()
{
    static bool only = false;
    return only;
}

namespace {

bool IsLoopbackHost(const QString& Host)
{
    const QHostAddress address(Host);
    return Host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        (!address.isNull() && address.isLoopback());
}

QString NetworkErrorText(QNetworkReply::NetworkError Error)
{
    switch (Error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Der Server hat die Verbindung abgelehnt.");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("Der Server wurde nicht gefunden.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Der Server hat die Verbindung vorzeitig beendet.");
    case QNetworkReply::TimeoutError: return QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht.");
    default: return QStringLiteral("Fehler bei der Verbindung zum Server (Code %1).").arg(int(Error));
    }
}

} // namespace

QByteArray THttpClient::Get(const QString& Url)
{
    FResponseCode = 0;
    FLocation.clear();
    const QUrl url(Url);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw EHttpError(QStringLiteral("Ungültige Internet-Adresse: %1").arg(Url));
    if (HttpLoopbackOnly() && !IsLoopbackHost(url.host()))
        throw EHttpError(QStringLiteral("Keine Verbindung zu %1 erlaubt.").arg(url.host()));
    QThread* thread = QThread::currentThread();
    if (thread->isInterruptionRequested())
        throw EHttpError(QStringLiteral("Die Übertragung wurde abgebrochen."));

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tagora"));
    QNetworkReply* reply = manager.get(request);

    QByteArray body;
    QString failure; // set once the request is given up
    bool started = false;
    int64_t announced = -1;
    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    QTimer total;
    total.setSingleShot(true);

    auto giveUp = [&](const QString& Msg) {
        if (failure.isEmpty())
            failure = Msg;
        reply->abort();
        loop.quit();
    };
    auto begin = [&] {
        if (started)
            return;
        started = true;
        FResponseCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        FLocation = QString::fromLatin1(reply->rawHeader("Location"));
        const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
        announced = len.isValid() ? len.toLongLong() : -1;
        if (announced > Limits.MaxBytes) {
            giveUp(QStringLiteral("Die Datei auf dem Server ist zu groß (%1 Bytes).").arg(announced));
            return;
        }
        if (OnWorkBegin)
            OnWorkBegin(announced > 0 ? announced : 0);
    };

    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        begin();
        idle.start(Limits.ReadTimeoutMs);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        begin();
        if (!failure.isEmpty())
            return;
        const QByteArray piece = reply->readAll();
        if (body.size() + piece.size() > Limits.MaxBytes) {
            giveUp(QStringLiteral("Die Antwort des Servers ist zu groß (mehr als %1 Bytes).").arg(Limits.MaxBytes));
            return;
        }
        body.append(piece);
        idle.start(Limits.ReadTimeoutMs);
        if (OnWork)
            OnWork(body.size());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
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
    interruption.start(50);

    idle.start(Limits.ConnectTimeoutMs);
    total.start(Limits.TotalTimeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();
    total.stop();

    if (failure.isEmpty()) {
        begin();
        if (failure.isEmpty() && reply->bytesAvailable() > 0) {
            const QByteArray rest = reply->readAll();
            if (body.size() + rest.size() > Limits.MaxBytes)
                failure = QStringLiteral("Die Antwort des Servers ist zu groß (mehr als %1 Bytes).").arg(Limits.MaxBytes);
            else
                body.append(rest);
        }
    }
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    if (!failure.isEmpty())
        throw EHttpError(failure, FResponseCode, FLocation);
    if (FResponseCode >= 300 && FResponseCode <= 399)
        throw EHttpError(QStringLiteral("Der Server leitet weiter (Status %1).").arg(FResponseCode), FResponseCode,
                         FLocation);
    if (FResponseCode != 0 && FResponseCode != 200)
        throw EHttpError(QStringLiteral("Der Server meldet den Fehler %1.").arg(FResponseCode), FResponseCode,
                         FLocation);
    if (error != QNetworkReply::NoError)
        throw EHttpError(NetworkErrorText(error), FResponseCode, FLocation);
    if (FResponseCode == 0)
        throw EHttpError(QStringLiteral("Der Server hat keine gültige Antwort gesendet."));
    // A body shorter than announced is a connection that broke off, whatever the transport says.
    if (announced >= 0 && body.size() != announced)
        throw EHttpError(QStringLiteral("Der Server hat die Verbindung vorzeitig beendet."), FResponseCode, FLocation);
    return body;
}

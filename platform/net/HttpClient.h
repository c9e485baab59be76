// The program's HTTP GET over QtNetwork, in place of the platform's HTTP component: one request at a
// time, the body into memory, the status code and Location header of a failed request, and events
// at the start of a transfer (announced size) and while data arrives (bytes so far).
//
// Unlike the component it replaces, every request has limits: a time-out for the connection and for
// every pause between data, an overall deadline and a cap on the body size. A request that breaks
// one of them raises EHttpError with a German message and leaves nothing behind. Redirects are never
// followed here: a 3xx status raises EHttpError with the Location, and the caller decides.
//
// Get waits in a local event loop, so the user interface keeps painting while a request runs on its
// thread; on a worker thread it works the same (the network objects live in the calling thread), and
// a request of a worker thread whose interruption was requested gives up at once.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <cstdint>
#include <functional>

// A failed request: no connection, a time-out, a body too large or cut short, or a status other than
// 200. StatusCode is 0 when no response came.
class EHttpError : public Exception {
public:
    EHttpError(const QString& Msg, int32_t Status = 0, const QString& Loc = QString())
        : Exception(Msg), StatusCode(Status), Location(Loc)
    {
    }
    int32_t StatusCode;
    QString Location;
};

struct THttpLimits {
    int32_t ConnectTimeoutMs = 15000; // until the response headers arrive
    int32_t ReadTimeoutMs = 20000;    // longest pause between two pieces of data
    int32_t TotalTimeoutMs = 600000;  // whole request, however steadily data comes
    int64_t MaxBytes = 256ll * 1024 * 1024;
};

// The limits new clients take; tests shorten them.
THttpLimits& DefaultHttpLimits();

// A version text, a list of files or an information page is a few kilobytes: its fetch, redirects
// and all pages together, ends after 30 s (or the default total time-out, when that is shorter),
// however slowly the server drips.
inline constexpr int32_t ShortFetchMs = 30000;
QDeadlineTimer ShortFetchDeadline();

// When set, every request to a host other than this machine fails at once without touching the
// network. The test suite sets it, so that no test can reach the internet.
bool& HttpLoopbackOnly();

// The address a redirect from From leads to: Location resolved against From. Raises EHttpError when
// it would leave http and https or go from an encrypted connection to a plain one.
QString RedirectAddress(const QString& From, const QString& Location);

class QIODevice;

class THttpClient : public TObject {
public:
    THttpClient() : Limits(DefaultHttpLimits()) {}

    // GET of Url; the body of a response with status 200. Raises EHttpError otherwise.
    QByteArray Get(const QString& Url);

    // The status code and Location header of the last response (0 and empty when none came).
    int32_t ResponseCode() const { return FResponseCode; }
    QString Location() const { return FLocation; }

    THttpLimits Limits;
    // The end of the whole fetch a request belongs to: a caller that follows redirects gives every
    // request the same deadline, so that the time limit counts over all of them.
    QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    // When set, the body of a 200 answer is written there as it arrives instead of being kept in
    // memory; Get then returns an empty array.
    QIODevice* Target = nullptr;
    // Start of a transfer with its announced total size (0 when not announced).
    std::function<void(int64_t CountMax)> OnWorkBegin;
    // Data arrived: the bytes received so far.
    std::function<void(int64_t Count)> OnWork;

private:
    int32_t FResponseCode = 0;
    QString FLocation;
};

// The client of the maker's web server: commands sent as scrambled queries with scrambled answers,
// downloads into memory, lists of server files, zlib-compressed files, and the status window's
// progress line while data arrives. The protocol's free routines live here too, so that the server
// side of the tests speaks exactly what the client sends.
//
// One shared instance serves the user-interface thread (HTTPClient()); a worker thread uses a client
// of its own with progress off, made on the user-interface thread (the server's address is read from
// the options then), so that the two never share a request or touch the status window from the
// worker. Every request has the time-outs and size limits of platform/net; a list of files and an
// information text end after ShortFetchMs, and a package has a cap of its own.
#pragma once

#include "platform/net/HttpClient.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;
class TMemoryStream;

QString BuildServerCommand(const QString& Command, const QString& Params);
QString AppendQueryParam(const QString& Query, const QString& Key, const QString& Value);
// StartIndex -1 draws one from 0 to 255.
QString ScrambleQuery(const QString& Query, int32_t StartIndex = -1);
QString DescrambleAnswer(const QString& Answer);
// Descrambles the stream's bytes in place and leaves its position at 1.
void DescrambleStream(TMemoryStream* Stream);
// The byte form of a binary answer, as the server makes it: start index, then the scrambled bytes.
QByteArray ScrambleBytes(const QByteArray& Plain, int32_t StartIndex);
TDateTime ParseServerDateTime(const QString& Text);
QString EncodeServerFileName(const QString& Filename);

class THTTPClient : public TObject {
public:
    // ShowProgress: move the status window's progress line (only for the user-interface thread).
    explicit THTTPClient(bool ShowProgress = true);
    ~THTTPClient() override;
    THTTPClient(const THTTPClient&) = delete;
    THTTPClient& operator=(const THTTPClient&) = delete;

    bool SendCommand(const QString& Command, const QString& Params);
    bool SendCommandToStream(const QString& Command, const QString& Params, TMemoryStream* Stream);
    bool CheckConnection();
    bool DownloadFile(const QString& Filename, TMemoryStream* Stream);
    bool DownloadTextFile(const QString& Filename, QString& Text);
    bool DownloadTexturInfo(const QString& Filename, QString& Text);
    bool DownloadTextur(const QString& Filename, TMemoryStream* Stream);
    // The package written to Target as it arrives, within MaxPackageBytes; true when more than 10
    // bytes came. Raises EHttpError, also when Target refuses a write.
    bool DownloadTextur(const QString& Filename, QIODevice* Target);
    bool DownloadVorlage(const QString& Filename, TMemoryStream* Stream);
    bool GetDirEntries(const QString& DirName, TMemoryStream* Stream);
    bool GetTextFiles(const QString& DirName, TStringList* Filenames);
    bool ReadCompressed(const QString& ServerFile, TMemoryStream* Stream);

    bool AnswerAsBoolean(const QString& Key) const;
    TDateTime AnswerAsDateTime(const QString& Key) const;
    int32_t AnswerAsInteger(const QString& Key) const;
    QString AnswerAsString(const QString& Key) const;

    const TStringList* Answer() const { return FAnswer.get(); }
    QString ServerURL() const { return FServerURL; }
    THttpClient* IdHTTP() const { return FIdHTTP.get(); }

    // The largest inflated size ReadCompressed accepts.
    int64_t MaxInflatedBytes = 256ll * 1024 * 1024;
    // The largest answers of a package's information text and of a list of server files.
    static constexpr int64_t MaxInfoTextBytes = 64 * 1024;
    static constexpr int64_t MaxFileListBytes = 1024 * 1024;
    // The largest package: its pictures together are at most what one package may unpack to.
    static constexpr int64_t MaxPackageBytes = 64ll * 1024 * 1024;

private:
    // GET of Url with the body limited to MaxBytes (or the client's own limit, when lower), ending at
    // Deadline (or the client's own time-out, when sooner), the body to Target when given.
    QByteArray Get(const QString& Url, int64_t MaxBytes = INT64_MAX,
                   QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever), QIODevice* Target = nullptr);
    bool DownloadFileLimited(const QString& Filename, TMemoryStream* Stream, int64_t MaxBytes,
                             QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool DownloadTextFileLimited(const QString& Filename, QString& Text, int64_t MaxBytes,
                                 QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool SendCommandToStreamLimited(const QString& Command, const QString& Params, TMemoryStream* Stream,
                                    int64_t MaxBytes, QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    QString DirParams(const QString& DirName) const;
    std::unique_ptr<THttpClient> FIdHTTP;
    QString FServerHost; // read from the options when the client is made
    QString FServerURL;
    std::unique_ptr<TStringList> FAnswer;
    int64_t FCountMax = 0;
    bool FShowProgress;
};

// The one client of the user-interface thread, made on first use (after the options are read, since
// the server's address comes from them); DoneHTTPClient frees it at exit.
THTTPClient* HTTPClient();
void DoneHTTPClient();

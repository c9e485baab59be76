#include "app/online/ProgUpdate.h"

#include "app/online/ServerKeys.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/dialogs/Status.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

QString UpdateIdentName() { return ProgIdent.isEmpty() ? QStringLiteral("KalTagoraPro") : ProgIdent; }
QString UpdateProductAbbrev() { return ProgAbbrev.isEmpty() ? QStringLiteral("TGX") : ProgAbbrev; }

bool UpdateSearchDue()
{
    if (!GlobalOptionen)
        return false;
    const TDateTime today = Date();
    const TDateTime last = GlobalOptionen->FUpdLastSearch;
    switch (GlobalOptionen->FUpdIntervall) {
    case uiUnbekannt:
    case uiImmer: return true;
    case uiTaeglich: return std::floor(last) != std::floor(today);
    case uiWoechtlich: {
        // The ISO year counts too: week 10 of last year is not this week.
        int32_t lastYear = 0, todayYear = 0;
        const int32_t lastWeek = DateTimeToQDateTime(last).date().weekNumber(&lastYear);
        const int32_t todayWeek = DateTimeToQDateTime(today).date().weekNumber(&todayYear);
        return lastWeek != todayWeek || lastYear != todayYear;
    }
    case uiNie: return false;
    }
    return false;
}

QString UpdateServerPath()
{
    return ServerKeys::ServerHost() + ServerKeys::UpdatePath() + UpdateProductAbbrev() + QLatin1Char('/');
}

void ParseVersionText(const QString& Version, int32_t& Major, int32_t& Minor)
{
    auto number = [](const QString& S) {
        bool ok = false;
        const int32_t v = S.toInt(&ok);
        return ok ? v : 0;
    };
    const qsizetype dot = Version.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        Major = 0;
        Minor = number(Version);
    } else {
        Major = number(Version.left(dot));
        Minor = number(Version.mid(dot + 1));
    }
}

QByteArray FetchUpdateFile(const QString& Url, int64_t MaxBytes, const std::function<void(THttpClient*)>& Prepare,
                           QDeadlineTimer Deadline)
{
    QString address = Url;
    const QDeadlineTimer deadline =
        Deadline.isForever() ? QDeadlineTimer(DefaultHttpLimits().TotalTimeoutMs) : Deadline;
    for (int32_t attempt = 1;; ++attempt) {
        THttpClient client; // a fresh client per attempt, as a redirect asks for
        client.Limits.MaxBytes = std::min(client.Limits.MaxBytes, MaxBytes);
        client.Deadline = deadline;
        if (Prepare)
            Prepare(&client);
        try {
            return client.Get(address);
        } catch (const EHttpError& e) {
            if (e.StatusCode < 301 || e.StatusCode > 399 || e.Location.isEmpty())
                throw;
            if (attempt >= 10)
                throw EHttpError(
                    QStringLiteral("Zu viele Weiterleitungen beim Zugriff auf \"%1\".").arg(ShortenMiddle(Url)),
                    e.StatusCode, e.Location);
            address = RedirectAddress(address, e.Location);
        }
    }
}

bool IsPlainVersion(const QString& Version)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9]{1,4}\\.[0-9]{1,4}$"));
    return plain.match(Version).hasMatch();
}

QString VersionFileUrl() { return UpdateServerPath() + UpdateIdentName() + QStringLiteral(".txt"); }

QByteArray FetchVersionFile(const QString& Url)
{
    return FetchUpdateFile(Url, MaxVersionAnswerBytes, {}, ShortFetchDeadline());
}

bool TakeVersionAnswer(const QByteArray& Answer, int32_t Major, int32_t Minor, QString& Version,
                       std::optional<EHttpError>* Failure)
{
    // Only a short answer is taken as text at all; a longer one never reaches the caller.
    if (Answer.size() > MaxVersionAnswerBytes) {
        if (Failure)
            Failure->emplace(QStringLiteral("Die Versionsangabe des Servers ist zu lang."), 200);
        return false;
    }
    Version = AnsiToString(Answer);
    Version.chop(2);
    // The version names the setup file and shows in the update dialog: anything but a plain
    // major.minor is refused.
    if (!IsPlainVersion(Version)) {
        if (Failure)
            Failure->emplace(QStringLiteral("Die Versionsangabe des Servers ist ungültig."), 200);
        return false;
    }
    int32_t newMajor = 0, newMinor = 0;
    ParseVersionText(Version, newMajor, newMinor);
    if (GlobalOptionen) {
        GlobalOptionen->FUpdLastSearch = Date();
        GlobalOptionen->WriteOptUpdate();
    }
    return newMajor > Major || (newMajor == Major && newMinor > Minor);
}

bool TakeVersionResult(const QByteArray& Answer, const std::optional<EHttpError>& FetchFailure, int32_t Major,
                       int32_t Minor, QString& Version, std::optional<EHttpError>* Failure)
{
    if (FetchFailure) {
        // A missing version file is an answer: no newer version. Anything else the caller may tell.
        if (Failure && FetchFailure->StatusCode != 404)
            Failure->emplace(*FetchFailure);
        return false;
    }
    return TakeVersionAnswer(Answer, Major, Minor, Version, Failure);
}

bool CheckForNewVersion(int32_t Major, int32_t Minor, QString& Version, std::optional<EHttpError>* Failure)
{
    QByteArray answer;
    std::optional<EHttpError> failure;
    try {
        answer = FetchVersionFile(VersionFileUrl());
    } catch (const EHttpError& e) {
        failure.emplace(e);
    } catch (...) {
        return false;
    }
    return TakeVersionResult(answer, failure, Major, Minor, Version, Failure);
}

namespace {

QString NotesUrl(int32_t Major, int32_t Minor)
{
    return UpdateServerPath() + UpdateProductAbbrev() +
        QStringLiteral("-Updates_%1.%2.txt").arg(Major).arg(Minor, 2, 10, QLatin1Char('0'));
}

} // namespace

QString LoadUpdateNotes(int32_t Major, int32_t Minor, int64_t MaxBytes)
{
    if (MaxBytes <= 0)
        return QString();
    try {
        return AnsiToString(FetchUpdateFile(NotesUrl(Major, Minor), MaxBytes));
    } catch (const EHttpError&) {
        return QString();
    }
}

QStringList NotesPageUrls(int32_t NewMajor, int32_t NewMinor, int32_t Major, int32_t Minor)
{
    // The server's version text sets the range; however large it claims to be, only the newest
    // MaxUpdateNotePages notes are asked for.
    QStringList urls;
    if (NewMajor == Major) {
        for (int32_t minor = NewMinor; minor > Minor && urls.size() < MaxUpdateNotePages; --minor)
            urls << NotesUrl(NewMajor, minor);
    } else {
        for (int32_t major = NewMajor; major > Major && urls.size() < MaxUpdateNotePages; --major)
            for (int32_t minor = NewMinor; minor >= 0 && urls.size() < MaxUpdateNotePages; --minor)
                urls << NotesUrl(major, minor);
    }
    return urls;
}

void FetchUpdateNotes(const QStringList& Urls, QDeadlineTimer Deadline, const std::function<bool(const QString&)>& OnNote)
{
    // All notes together stay within MaxUpdateNotesBytes: each is fetched with what is left.
    int64_t bytesLeft = MaxUpdateNotesBytes;
    QThread* thread = QThread::currentThread();
    for (const QString& url : Urls) {
        if (bytesLeft <= 0 || Deadline.hasExpired() || thread->isInterruptionRequested())
            return;
        QString note;
        try {
            note = AnsiToString(FetchUpdateFile(url, bytesLeft, {}, Deadline));
        } catch (const EHttpError&) {
            continue; // a gap in the page
        }
        bytesLeft -= note.size();
        if (!note.isEmpty() && !OnNote(note))
            return;
    }
}

QString NotesPageHtml(const QString& Notes)
{
    return QStringLiteral("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                          "charset=iso-8859-1\"></HEAD><BODY><SPAN LANG=\"DE\">") +
        Notes + QStringLiteral("</SPAN></BODY></HTML>");
}

QString BuildNotesPage(int32_t NewMajor, int32_t NewMinor, int32_t Major, int32_t Minor)
{
    QString notes;
    try {
        FetchUpdateNotes(NotesPageUrls(NewMajor, NewMinor, Major, Minor), ShortFetchDeadline(),
                         [&](const QString& Note) {
                             notes += Note;
                             return true;
                         });
    } catch (...) {
        // What was built so far is shown.
    }
    return NotesPageHtml(notes);
}

QString SetupFileName(const QString& Version)
{
    // Only a plain version names a file; anything else is not even shown whole.
    if (!IsPlainVersion(Version))
        throw EHttpError(QStringLiteral("Die Versionsangabe \"%1\" des Servers ist ungültig.").arg(Version.left(20)));
    return UpdateIdentName() + QLatin1Char('_') + Version + QStringLiteral("_Setup_x64.exe");
}

void FetchSetupFile(const QString& Url, const QString& Path, const std::function<void(int64_t)>& OnWorkBegin,
                    const std::function<void(int64_t)>& OnWork)
{
    QDir().mkpath(QFileInfo(Path).path());
    // The setup goes to its file as it arrives; the file replaces an older one only when complete. A file
    // that cannot be written is said with its cause, as the download's error.
    try {
        TFileWriter file(Path);
        try {
            FetchUpdateFile(Url, DefaultHttpLimits().MaxBytes, [&](THttpClient* Client) {
                Client->OnWorkBegin = OnWorkBegin;
                Client->OnWork = OnWork;
                Client->Target = &file;
            });
        } catch (const EHttpError&) {
            // A write that failed under the download is the cause to tell; else the download's own.
            file.RaiseWriteError();
            throw;
        }
        file.Commit();
    } catch (const EFileWriteError& e) {
        throw EHttpError(e.Message());
    }
}

bool DownloadSetupFile(const QString& Version, QString& FileName, const std::function<void(int64_t)>& OnWorkBegin,
                       const std::function<void(int64_t)>& OnWork)
{
    FileName = SetupFileName(Version);
    const QString folder = GlobalOptionen ? GlobalOptionen->FUpdDownloadPath : QString();
    FrmStatus()->ShowStatus(QStringLiteral("Download der Datei \"") + FileName + QLatin1Char('"'), 100);
    struct THide {
        ~THide() { FrmStatus()->Hide(true); }
    } hide;
    FetchSetupFile(UpdateServerPath() + FileName, QDir(folder).filePath(FileName), OnWorkBegin, OnWork);
    return true;
}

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
#include <QRegularExpression>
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

QByteArray FetchUpdateFile(const QString& Url, int64_t MaxBytes, const std::function<void(THttpClient*)>& Prepare)
{
    QString address = Url;
    const QDeadlineTimer deadline(DefaultHttpLimits().TotalTimeoutMs);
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
                throw EHttpError(QStringLiteral("Zu viele Weiterleitungen beim Zugriff auf \"%1\".").arg(Url),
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

QByteArray FetchVersionFile(const QString& Url) { return FetchUpdateFile(Url, MaxVersionAnswerBytes); }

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

bool CheckForNewVersion(int32_t Major, int32_t Minor, QString& Version, std::optional<EHttpError>* Failure)
{
    try {
        return TakeVersionAnswer(FetchVersionFile(VersionFileUrl()), Major, Minor, Version, Failure);
    } catch (const EHttpError& e) {
        // A missing version file is an answer: no newer version. Anything else the caller may tell.
        if (Failure && e.StatusCode != 404)
            Failure->emplace(e);
        return false;
    } catch (...) {
        return false;
    }
}

QString LoadUpdateNotes(int32_t Major, int32_t Minor, int64_t MaxBytes)
{
    if (MaxBytes <= 0)
        return QString();
    try {
        return AnsiToString(FetchUpdateFile(
            UpdateServerPath() + UpdateProductAbbrev() +
                QStringLiteral("-Updates_%1.%2.txt").arg(Major).arg(Minor, 2, 10, QLatin1Char('0')),
            MaxBytes));
    } catch (const EHttpError&) {
        return QString();
    }
}

QString BuildNotesPage(int32_t NewMajor, int32_t NewMinor, int32_t Major, int32_t Minor)
{
    QString html = QStringLiteral("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                  "charset=iso-8859-1\"></HEAD><BODY><SPAN LANG=\"DE\">");
    // The server's version text sets the range; however large it claims to be, only the newest
    // MaxUpdateNotePages notes are fetched.
    // All notes together stay within MaxUpdateNotesBytes: each is fetched with what is left.
    int32_t left = MaxUpdateNotePages;
    int64_t bytesLeft = MaxUpdateNotesBytes;
    const auto add = [&](int32_t NoteMajor, int32_t NoteMinor) {
        const QString note = LoadUpdateNotes(NoteMajor, NoteMinor, bytesLeft);
        bytesLeft -= note.size();
        html += note;
    };
    try {
        if (NewMajor == Major) {
            for (int32_t minor = NewMinor; minor > Minor && left > 0 && bytesLeft > 0; --minor, --left)
                add(NewMajor, minor);
        } else {
            for (int32_t major = NewMajor; major > Major && left > 0 && bytesLeft > 0; --major)
                for (int32_t minor = NewMinor; minor >= 0 && left > 0 && bytesLeft > 0; --minor, --left)
                    add(major, minor);
        }
    } catch (...) {
        // What was built so far is shown.
    }
    return html + QStringLiteral("</SPAN></BODY></HTML>");
}

bool DownloadSetupFile(const QString& Version, QString& FileName, const std::function<void(int64_t)>& OnWorkBegin,
                       const std::function<void(int64_t)>& OnWork)
{
    // Only a plain version names a file; anything else is not even shown whole.
    if (!IsPlainVersion(Version)) {
        FileName = UpdateIdentName() + QStringLiteral("_Setup_x64.exe");
        throw EHttpError(QStringLiteral("Die Versionsangabe \"%1\" des Servers ist ungültig.").arg(Version.left(20)));
    }
    FileName = UpdateIdentName() + QLatin1Char('_') + Version + QStringLiteral("_Setup_x64.exe");
    const QString folder = GlobalOptionen ? GlobalOptionen->FUpdDownloadPath : QString();
    FrmStatus()->ShowStatus(QStringLiteral("Download der Datei \"") + FileName + QLatin1Char('"'), 100);
    struct THide {
        ~THide() { FrmStatus()->Hide(true); }
    } hide;
    QDir().mkpath(folder);
    // The setup goes to its file as it arrives; the file replaces an older one only when complete. A file
    // that cannot be written is said with its cause, as the download's error.
    try {
        TFileWriter file(QDir(folder).filePath(FileName));
        try {
            FetchUpdateFile(UpdateServerPath() + FileName, DefaultHttpLimits().MaxBytes, [&](THttpClient* Client) {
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
    return true;
}

// The program update's server side: whether a search is due, the version check, the release notes
// and the download of the setup program, each fetched from the update folder on the server with a
// few attempts that follow redirects by hand. The dialogs are in DlgProgUpdate.h.
//
// A fetch follows at most ten redirects and gives up at the first other failure (a 404 is an answer,
// not a reason to ask again); every request has the time-outs and size limits of platform/net.
#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The program's identity name and product abbreviation as the update folder names them.
QString UpdateIdentName();
QString UpdateProductAbbrev();

bool UpdateSearchDue();
// Update base address + product abbreviation + "/".
QString UpdateServerPath();
// The version text split at its first "." into major and minor (0 where not a number; without a
// ".", major 0 and the whole text as minor).
void ParseVersionText(const QString& Version, int32_t& Major, int32_t& Minor);
// What each answer of the update folder may hold at most: the version file is a line of a few
// characters, the release notes of all versions together about a megabyte.
inline constexpr int64_t MaxVersionAnswerBytes = 64;
inline constexpr int64_t MaxUpdateNotesBytes = 1024 * 1024;
// True for a version text of the form major.minor, each of one to four digits.
bool IsPlainVersion(const QString& Version);
// The address of the version file.
QString VersionFileUrl();
// The version file's bytes, within MaxVersionAnswerBytes and ShortFetchMs; raises EHttpError.
// Touches nothing but the network, so a worker thread may run it.
QByteArray FetchVersionFile(const QString& Url);
// Reads a version answer as CheckForNewVersion does: Version receives the text without its last two
// characters; an answer that is not a plain version is refused with a German reason in Failure and
// leaves the last search as it was. On the user-interface thread, since it writes the options.
bool TakeVersionAnswer(const QByteArray& Answer, int32_t Major, int32_t Minor, QString& Version,
                       std::optional<EHttpError>* Failure = nullptr);
// The same for a fetch that ended with FetchFailure (empty when it worked): a missing version file
// is an answer (no newer version), any other failure goes to Failure.
bool TakeVersionResult(const QByteArray& Answer, const std::optional<EHttpError>& FetchFailure, int32_t Major,
                       int32_t Minor, QString& Version, std::optional<EHttpError>* Failure = nullptr);
// Version receives the server's text without its last two characters. True when that version is
// newer; a successful fetch stores today as the last search and writes the update settings.
// Failure, when given, receives why the server could not be asked (no connection, or an error
// answer other than a missing version file) or why its answer was refused.
bool CheckForNewVersion(int32_t Major, int32_t Minor, QString& Version, std::optional<EHttpError>* Failure = nullptr);
// "" when the notes cannot be fetched; notes longer than MaxBytes count as not fetched.
QString LoadUpdateNotes(int32_t Major, int32_t Minor, int64_t MaxBytes = MaxUpdateNotesBytes);
// The addresses of the notes of the versions after Major.Minor up to NewMajor.NewMinor, newest
// first, at most MaxUpdateNotePages of them. On the user-interface thread (the server's address is
// an option).
inline constexpr int32_t MaxUpdateNotePages = 50;
QStringList NotesPageUrls(int32_t NewMajor, int32_t NewMinor, int32_t Major, int32_t Minor);
// Fetches the notes at Urls in order, MaxUpdateNotesBytes in all, and hands each one that came to
// OnNote; a note that cannot be fetched leaves a gap. Stops at Deadline, when the thread is asked to
// end, or when OnNote gives false. Touches nothing but the network.
void FetchUpdateNotes(const QStringList& Urls, QDeadlineTimer Deadline, const std::function<bool(const QString&)>& OnNote);
// The notes page around Notes, and the page of the versions after Major.Minor up to NewMajor.NewMinor
// fetched on the calling thread within ShortFetchMs over all notes.
QString NotesPageHtml(const QString& Notes);
QString BuildNotesPage(int32_t NewMajor, int32_t NewMinor, int32_t Major, int32_t Minor);
// The setup program's file name of Version; raises EHttpError when the version is not plain.
QString SetupFileName(const QString& Version);
// Fetches the setup program at Url into the file Path as it arrives; the file replaces an older one
// only when complete. Raises EHttpError with the German reason and leaves no partial file. Touches
// nothing but the network and that file, so a worker thread may run it; the request gives up at once
// when the thread is asked to end.
void FetchSetupFile(const QString& Url, const QString& Path, const std::function<void(int64_t)>& OnWorkBegin,
                    const std::function<void(int64_t)>& OnWork);
// Downloads the setup program of Version into the download folder on the calling thread, with the
// status window; FileName receives its name in any case. Raises EHttpError with the German reason when
// the download fails, and leaves no partial file behind.
bool DownloadSetupFile(const QString& Version, QString& FileName, const std::function<void(int64_t)>& OnWorkBegin,
                       const std::function<void(int64_t)>& OnWork);

// GET of Url with the attempts above, the body at most MaxBytes; the time limit (Deadline, else the
// default total time-out) counts over all redirects together, and a redirect from https to http is
// refused. Raises the last failure.
QByteArray FetchUpdateFile(const QString& Url, int64_t MaxBytes, const std::function<void(THttpClient*)>& Prepare = {},
                           QDeadlineTimer Deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// The program update's server side: whether a search is due, the version check, the release notes
// and the download of the setup program, each fetched from the update folder on the server with a
// few attempts that follow redirects by hand. The dialogs are in DlgProgUpdate.h.
//
// A fetch follows at most ten redirects and gives up at the first other failure (a 404 is an answer,
// not a reason to ask again); every request has the time-outs and size limits of platform/net.
#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>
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
// Version receives the server's text without its last two characters. True when that version is
// newer; a successful fetch stores today as the last search and writes the update settings.
// Failure, when given, receives why the server could not be asked (no connection, or an error
// answer other than a missing version file).
bool CheckForNewVersion(int32_t Major, int32_t Minor, QString& Version, std::optional<EHttpError>* Failure = nullptr);
// "" when the notes cannot be fetched.
QString LoadUpdateNotes(int32_t Major, int32_t Minor);
// The notes page of the versions after Major.Minor up to NewMajor.NewMinor, newest first, at most
// MaxUpdateNotePages notes.
inline constexpr int32_t MaxUpdateNotePages = 50;
QString BuildNotesPage(int32_t NewMajor, int32_t NewMinor, int32_t Major, int32_t Minor);
// Downloads the setup program of Version into the download folder; FileName receives its name in
// any case. Raises EHttpError with the German reason when the download fails, and leaves no partial
// file behind.
bool DownloadSetupFile(const QString& Version, QString& FileName, const std::function<void(int64_t)>& OnWorkBegin,
                       const std::function<void(int64_t)>& OnWork);

// GET of Url with the attempts above; raises the last failure.
QByteArray FetchUpdateFile(const QString& Url, const std::function<void(THttpClient*)>& Prepare = {});

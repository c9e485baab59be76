// Fill-pattern packages from the maker's server: the start-up fetch of the packages not installed
// here (a worker thread with a server client of its own), the one-time announcement of new ones, and
// the safe unpacking of a package archive into the texture folder. The dialog is DlgTextureDownload.h.
#pragma once

#include "platform/net/HttpClient.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class THTTPClient;

// A package archive that cannot or must not be unpacked; the message is German.
TAGORA_EXCEPTION(EPackageError, Exception);

// The packages on the server whose information file is missing in PatternFolder, as names without
// extension. No error leaves: the list keeps what it has, and Failure, when given, receives why the
// server gave no list. True when the list is not empty.
bool ListNewTexturePackages(TStringList* List, THTTPClient* Client, std::optional<EHttpError>* Failure = nullptr);

// The package list of the run (null until the start-up fetch or a dialog made it). Its objects are
// flags: 1 for a package announced as new in this run.
TStringList* TexturePackageList();
// Starts the start-up fetch (once); WaitCheckTexture waits for its end; DoneCheckTexture cuts a running
// request short, waits and frees the thread and the list.
void StartCheckTexture();
void WaitCheckTexture();
void DoneCheckTexture();
// Makes the list now, on the calling thread, when no fetch made one; true when it is not empty. With
// Failure given (the user asked for the list), a fetch that failed before is tried again, and Failure
// receives why the server gave no list, if it gave none.
bool EnsureTexturePackageList(std::optional<EHttpError>* Failure = nullptr);

int32_t MarkNewTexturePackages();

struct TPackageLimits {
    int64_t MaxTotalBytes = 512ll * 1024 * 1024; // unpacked size of one package
    int32_t MaxEntries = 10000;
};

// Unpacks the zip archive Zip into Folder (made when missing). Entry names are relative paths below
// Folder: an absolute name, a drive letter or a ".." part refuses the whole archive before anything
// is written. The unpacked bytes are counted as they come, whatever the archive claims; past the
// limit, the files this call wrote are removed again. Returns the entry names of the files, with "/"
// as separator. Raises EPackageError.
QStringList ExtractPackage(const QByteArray& Zip, const QString& Folder, const QString& PackageName,
                           const TPackageLimits& Limits = {});

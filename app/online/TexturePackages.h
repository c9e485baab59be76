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
#include <functional>
#include <optional>

class QWidget;
class THTTPClient;

// A package archive that cannot or must not be unpacked; the message is German.
TAGORA_EXCEPTION(EPackageError, Exception);

// A package name the program takes from the server: letters, digits, spaces, "-", "_" and ".", one to
// MaxPackageNameLength characters, no ".." and no space at either end, and every character one of the
// options file's code page (1252). Such a name is safe as a file name and as a key of the options file,
// and reads back from there as it was written.
inline constexpr int32_t MaxPackageNameLength = 64;
bool IsPlainPackageName(const QString& Name);
// The most packages taken from one list of the server; the rest is left out.
inline constexpr int32_t MaxTexturePackages = 1000;

// The packages on the server whose information file is missing in PatternFolder, as names without
// extension; names that are not plain are left out, and so is anything past MaxTexturePackages. No
// error leaves: the list keeps what it has, and Failure, when given, receives why the server gave no
// list. True when the list is not empty.
bool ListNewTexturePackages(TStringList* List, THTTPClient* Client, std::optional<EHttpError>* Failure = nullptr);

// The package list of the run (null until the start-up fetch or a dialog made it). Its objects are
// flags: 1 for a package announced as new in this run.
TStringList* TexturePackageList();
// Starts the start-up fetch (once). Its worker posts the list to the user-interface thread, which
// takes it over when that call comes; WaitCheckTexture waits for the worker and takes the list at
// once. DoneCheckTexture cuts a running request short, waits and frees the thread and the list.
void StartCheckTexture();
void WaitCheckTexture();
void DoneCheckTexture();
// Calls Done on the user-interface thread once the start-up fetch's list is there (queued, when it
// is there already), starting the fetch when none ran. Nothing waits for the network meanwhile; a
// fetch ended by DoneCheckTexture calls nothing.
void WhenCheckTextureDone(std::function<void()> Done);
// Makes the list now when no fetch made one; true when it is not empty. With Failure given (the user
// asked for the list), a start-up fetch still running is cut short, a fetch that failed is tried
// again on a worker thread with a wait window over Owner whose "Abbrechen" ends it (Cancelled is set
// then, and the list stays as it was), and Failure receives why the server gave no list, if it gave
// none.
bool EnsureTexturePackageList(std::optional<EHttpError>* Failure = nullptr, QWidget* Owner = nullptr,
                              bool* Cancelled = nullptr);

// Marks the packages of the list not announced before; the options' marks are read once.
int32_t MarkNewTexturePackages();

struct TPackageLimits {
    int64_t MaxTotalBytes = 64ll * 1024 * 1024; // unpacked size of one package
    int32_t MaxEntries = 10000;
    // Folders an entry may lie in below the package's folder: a package needs one or two ("Holz/eiche.png").
    int32_t MaxDepth = 4;
    // Bytes of an entry's name in UTF-8, its folders included: every part stays a name the file system takes.
    int32_t MaxNameBytes = 240;
    // Folders the entries name, each counted once however many entries lie in it.
    int32_t MaxFolders = 256;
    // One file of a package: a texture is a tile of a few megabytes at most (2048 × 2048 pixels of
    // 32 bits, unpacked, are 16 MB), and the library keeps each one's bytes.
    int64_t MaxEntryBytes = 16ll * 1024 * 1024;
};

// Unpacks the zip archive Zip into Folder (made when missing). Entry names are relative paths below
// Folder: an absolute name, a drive letter or a ".." part refuses the whole archive before anything
// is written, and so do a name deeper or longer than the limits, more folders or entries than they
// allow, a name given twice, declared sizes that add up beyond the limit and a file larger than one may
// be. The unpacked bytes are counted as they come too, whatever the archive claims.
// A file that is there already is never replaced: when it holds the same bytes the entry is left as it
// is, else the entry is written beside it under the first free name with a number (eiche1.png,
// eiche2.png …). Refused part way, the call removes again the files and folders it made, and only those.
// Returns the files written, relative to Folder with "/" as separator, under the names they were given.
// Raises EPackageError.
QStringList ExtractPackage(const QByteArray& Zip, const QString& Folder, const QString& PackageName,
                           const TPackageLimits& Limits = {});
// ExtractPackage on a worker thread, while the calling thread's event loop keeps painting (user input
// waits); the same result and errors.
QStringList ExtractPackageInBackground(const QByteArray& Zip, const QString& Folder, const QString& PackageName,
                                       const TPackageLimits& Limits = {});

#include "app/online/TexturePackages.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerKeys.h"
#include "app/online/ServerWait.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/ByteOrder.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>
#include <unistd.h>
#include <zip.h>

namespace {

void TakeCheckTextureResult();

// The list of the run and why it is empty, when the server gave none: the user-interface thread's.
std::unique_ptr<TStringList> PackageList;
std::optional<EHttpError> PackageFailure;
// Who waits for the start-up fetch's list (user-interface thread).
std::vector<std::function<void()>> CheckWaiters;
// Counts the start-up fetches: an answer of a fetch that DoneCheckTexture ended is dropped.
int32_t CheckGeneration = 0;

// What the worker hands over: guarded, since the worker writes it and the user-interface thread takes it.
QMutex PendingLock;
struct TPending {
    std::unique_ptr<TStringList> List;
    std::optional<EHttpError> Failure;
    int32_t Generation = -1;
};
std::optional<TPending> Pending;

class TCheckTexture : public QThread {
public:
    explicit TCheckTexture(int32_t Generation) : FGeneration(Generation) {}

protected:
    void run() override
    {
        auto list = std::make_unique<TStringList>();
        std::optional<EHttpError> failure;
        ListNewTexturePackages(list.get(), FClient.get(), &failure);
        {
            QMutexLocker lock(&PendingLock);
            Pending = TPending{std::move(list), std::move(failure), FGeneration};
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { TakeCheckTextureResult(); }, Qt::QueuedConnection);
    }

private:
    // A client of its own, made on the user-interface thread (it reads the server's address from the
    // options): the shared one belongs to that thread.
    std::unique_ptr<THTTPClient> FClient = std::make_unique<THTTPClient>(false);
    int32_t FGeneration;
};

std::unique_ptr<TCheckTexture> CheckThread;

// Takes over what the worker left, if it is of the current fetch, and tells those who wait.
void TakeCheckTextureResult()
{
    std::optional<TPending> pending;
    {
        QMutexLocker lock(&PendingLock);
        pending.swap(Pending);
    }
    if (!pending || pending->Generation != CheckGeneration)
        return;
    PackageList = std::move(pending->List);
    PackageFailure = std::move(pending->Failure);
    std::vector<std::function<void()>> waiters;
    waiters.swap(CheckWaiters);
    for (const auto& done : waiters)
        done();
}

// The entry name as a relative path of its non-empty parts joined by "/" (a folder's name ends with
// "/"), or "" when it must not be written.
QString SafeEntryName(const QString& Raw)
{
    QString name = Raw;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name[1] == QLatin1Char(':')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return QString();
    if (parts.isEmpty())
        return QString();
    return parts.join(QLatin1Char('/')) + (name.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

// The first name beside Path that is free, with a number before the extension (eiche1.png, eiche2.png …),
// or "" when none of the first hundred is.
QString FreeNameBeside(const QString& Path)
{
    const QFileInfo info(Path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = info.path() + QLatin1Char('/') + (dot > 0 ? name.left(dot) : name);
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1; n < 100; ++n) {
        const QString candidate = base + QString::number(n) + extension;
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return QString();
}

// Whether the regular file Path holds exactly the bytes of the file Other.
bool SameBytes(const QString& Path, QFile& Other)
{
    const QFileInfo info(Path);
    if (!info.isFile() || info.isSymLink() || info.size() != Other.size())
        return false;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly) || !Other.seek(0))
        return false;
    char a[65536], b[65536];
    while (true) {
        const qint64 n = file.read(a, sizeof a);
        if (n < 0 || Other.read(b, n) != n || memcmp(a, b, size_t(n)) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

// What the end of a zip archive claims of its central directory, before libzip reads that directory
// (all its names at once): for every record of the directory's end in the archive's last 64 KB whose
// directory lies within the archive (the reader takes one of them), the largest number of entries and
// the largest size of the directory named.
struct TZipDirectoryClaim {
    uint64_t Entries = 0;
    uint64_t Bytes = 0;
};

TZipDirectoryClaim ClaimedZipDirectory(const QByteArray& Zip)
{
    const auto le64 = [&Zip](int64_t Pos) { return ReadLe32(Zip, Pos) | uint64_t(ReadLe32(Zip, Pos + 4)) << 32; };
    TZipDirectoryClaim claim;
    const qsizetype last = Zip.size() - 22;
    for (qsizetype pos = last; pos >= 0 && pos >= last - 65535; --pos) {
        if (memcmp(Zip.constData() + pos, "PK\5\6", 4) != 0)
            continue;
        uint64_t entries = ReadLe16(Zip, pos + 10);
        uint64_t bytes = ReadLe32(Zip, pos + 12);
        uint64_t offset = ReadLe32(Zip, pos + 16);
        // A 64-bit end record, found through its locator just before this one.
        if ((entries == 0xFFFF || bytes == 0xFFFFFFFFu || offset == 0xFFFFFFFFu) && pos >= 20 &&
            memcmp(Zip.constData() + pos - 20, "PK\6\7", 4) == 0) {
            const uint64_t at = le64(pos - 20 + 8);
            if (at <= uint64_t(pos) && uint64_t(pos) - at >= 56 && memcmp(Zip.constData() + at, "PK\6\6", 4) == 0) {
                entries = le64(int64_t(at) + 32);
                bytes = le64(int64_t(at) + 40);
                offset = le64(int64_t(at) + 48);
            }
        }
        if (offset > uint64_t(pos) || bytes > uint64_t(pos) - offset)
            continue;
        claim.Entries = std::max(claim.Entries, entries);
        claim.Bytes = std::max(claim.Bytes, bytes);
    }
    return claim;
}

QString TooLargeFile(const QString& PackageName, const QString& EntryName)
{
    return QStringLiteral("Das Paket \"%1\" enthält eine Datei, die für ein Füllmuster zu groß ist: \"%2\"")
        .arg(PackageName, ShortenMiddle(EntryName));
}

struct TZipCloser {
    void operator()(zip_t* Z) const { zip_discard(Z); }
};

} // namespace

bool IsPlainPackageName(const QString& Name)
{
    // A name outside the code page would come back from the options file as question marks, and be
    // announced as new at every start.
    if (Name.isEmpty() || Name.size() > MaxPackageNameLength || Name.trimmed() != Name ||
        Name.contains(QLatin1String("..")) || !IsAnsiRepresentable(Name))
        return false;
    for (const QChar c : Name)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_' && c != u'.')
            return false;
    return true;
}

bool ListNewTexturePackages(TStringList* List, THTTPClient* Client, std::optional<EHttpError>* Failure)
{
    try {
        TStringList names;
        Client->GetTextFiles(ServerKeys::TextureServerFolder(), &names);
        for (int i = 0; i < names.Count() && List->Count() < MaxTexturePackages; ++i) {
            // A name that is not plain is no package: it could leave the pattern folder or change
            // the options file, where the announced names are kept. The extension is letters and
            // digits alone.
            const QString file = names[i];
            const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
            const QString name = dot > 0 ? file.left(dot) : file;
            const QString extension = dot > 0 ? file.mid(dot + 1) : QString();
            if (!IsPlainPackageName(name) || extension.size() > MaxPackageNameLength ||
                !std::all_of(extension.begin(), extension.end(), [](QChar C) { return C.isLetterOrNumber(); }))
                continue;
            if (QFileInfo::exists(PatternFolder + file))
                continue;
            List->Add(name);
        }
    } catch (const EHttpError& e) {
        // No server, no list: counted as no packages, and the caller may say why.
        if (Failure)
            Failure->emplace(e);
    } catch (const std::exception&) {
        if (Failure)
            Failure->emplace(QStringLiteral("Der Server hat keine gültige Liste der Pakete gesendet."), 200);
    }
    return List->Count() > 0;
}

TStringList* TexturePackageList() { return PackageList.get(); }

void StartCheckTexture()
{
    if (CheckThread)
        return;
    CheckThread = std::make_unique<TCheckTexture>(CheckGeneration);
    CheckThread->start();
    static const bool once = (qAddPostRoutine(DoneCheckTexture), true);
    (void)once;
}

void WaitCheckTexture()
{
    if (CheckThread)
        CheckThread->wait();
    TakeCheckTextureResult();
}

void DoneCheckTexture()
{
    // At exit the fetch is not waited out: its request gives up at once.
    if (CheckThread)
        CheckThread->requestInterruption();
    ++CheckGeneration;
    if (CheckThread)
        CheckThread->wait();
    {
        QMutexLocker lock(&PendingLock);
        Pending.reset();
    }
    CheckThread.reset();
    CheckWaiters.clear();
    PackageList.reset();
    PackageFailure.reset();
}

void WhenCheckTextureDone(std::function<void()> Done)
{
    if (!Done)
        return;
    if (PackageList && (!CheckThread || CheckThread->isFinished())) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Done), Qt::QueuedConnection);
        return;
    }
    CheckWaiters.push_back(std::move(Done));
    StartCheckTexture();
}

bool EnsureTexturePackageList(std::optional<EHttpError>* Failure, QWidget* Owner, bool* Cancelled)
{
    if (Cancelled)
        *Cancelled = false;
    // The user asked for the list: a start-up fetch still waiting for the server makes way for a
    // request of its own.
    if (Failure && CheckThread && !CheckThread->isFinished())
        CheckThread->requestInterruption();
    WaitCheckTexture();
    if (PackageList && !(Failure && PackageFailure))
        return PackageList->Count() > 0;
    auto list = std::make_unique<TStringList>();
    std::optional<EHttpError> failure;
    if (Failure) {
        // A client of its own for the worker, made here where the options are read.
        THTTPClient client(false);
        if (!RunServerTask(Owner, QStringLiteral("Die Liste der Füllmuster-Pakete wird vom Server geladen ..."),
                           [&](TServerWaitProgress&) { ListNewTexturePackages(list.get(), &client, &failure); })) {
            if (Cancelled)
                *Cancelled = true;
            return PackageList && PackageList->Count() > 0;
        }
    } else {
        ListNewTexturePackages(list.get(), HTTPClient(), &failure);
    }
    PackageList = std::move(list);
    PackageFailure = failure;
    if (Failure)
        *Failure = PackageFailure;
    return PackageList->Count() > 0;
}

int32_t MarkNewTexturePackages()
{
    int32_t count = 0;
    if (!PackageList || !GlobalOptionen)
        return 0;
    // The marks are read once into a set: a long list must not scan the options' section per name.
    QSet<QString> marked = GlobalOptionen->MarkedTextures();
    QStringList alle;
    for (int i = 0; i < PackageList->Count(); ++i) {
        const QString name = PackageList->Strings(i);
        alle << name;
        if (marked.contains(name.toLower()))
            continue;
        marked.insert(name.toLower());
        PackageList->SetObjects(i, reinterpret_cast<TObject*>(intptr_t(1)));
        ++count;
    }
    // In one pass, which also keeps the section from growing without end: the marks of the packages
    // offered now stay.
    if (count > 0)
        GlobalOptionen->TextureMarks(alle);
    return count;
}

QStringList ExtractPackage(const QByteArray& Zip, const QString& Folder, const QString& PackageName,
                           const TPackageLimits& Limits)
{
    const QString damaged = QStringLiteral("Das Paket \"%1\" ist beschädigt.").arg(PackageName);
    // The directory's claims first: a hundred thousand entries are refused by their count, and names of
    // thousands of folders by the directory's size, before libzip reads them all.
    const TZipDirectoryClaim claim = ClaimedZipDirectory(Zip);
    const QString tooMany = QStringLiteral("Das Paket \"%1\" enthält zu viele Dateien.").arg(PackageName);
    if (claim.Entries > uint64_t(std::max(Limits.MaxEntries, 0)))
        throw EPackageError(tooMany);
    // An entry of the directory: 46 bytes, its name, and room for the usual extra fields.
    if (claim.Bytes > uint64_t(std::max(Limits.MaxEntries, 0)) * uint64_t(46 + std::max(Limits.MaxNameBytes, 0) + 256))
        throw EPackageError(QStringLiteral("Das Paket \"%1\" hat ein zu großes Inhaltsverzeichnis.").arg(PackageName));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(Zip.constData(), zip_uint64_t(Zip.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw EPackageError(damaged);
    }
    std::unique_ptr<zip_t, TZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        throw EPackageError(damaged);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > Limits.MaxEntries)
        throw EPackageError(tooMany);

    // Every name is checked before the first byte is written: its form, its length and depth, and the
    // folders all names need together.
    struct TEntry {
        zip_uint64_t Index;
        QString Name;
    };
    std::vector<TEntry> entries;
    QSet<QString> files, folders;
    const QString tooLarge = QStringLiteral("Das Paket \"%1\" ist entpackt zu groß.").arg(PackageName);
    // What the archive declares is summed first: a package that claims more than the limit is
    // refused before anything is written.
    uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // The length first: a name of thousands of folders is refused before it is taken apart (and
        // is not quoted).
        if (raw && strlen(raw) > size_t(std::max(Limits.MaxNameBytes, 0)))
            throw EPackageError(
                QStringLiteral("Das Paket \"%1\" enthält einen Dateinamen, der zu lang ist.").arg(PackageName));
        const QString rawName = raw ? QString::fromUtf8(raw) : QString();
        const QString name = SafeEntryName(rawName);
        if (name.isEmpty())
            throw EPackageError(
                QStringLiteral("Das Paket \"%1\" enthält einen unzulässigen Dateinamen: \"%2\"").arg(PackageName, ShortenMiddle(rawName)));
        const bool folder = name.endsWith(QLatin1Char('/'));
        const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const qsizetype depth = folder ? parts.size() : parts.size() - 1;
        if (depth > Limits.MaxDepth)
            throw EPackageError(
                QStringLiteral("Das Paket \"%1\" enthält zu tief verschachtelte Ordner: \"%2\"").arg(PackageName, ShortenMiddle(rawName)));
        for (qsizetype d = 1; d <= depth; ++d)
            folders.insert(parts.mid(0, d).join(QLatin1Char('/')));
        if (folders.size() > Limits.MaxFolders)
            throw EPackageError(QStringLiteral("Das Paket \"%1\" enthält zu viele Ordner.").arg(PackageName));
        if (folder)
            continue;
        if (files.contains(name))
            throw EPackageError(
                QStringLiteral("Das Paket \"%1\" enthält die Datei \"%2\" mehrmals.").arg(PackageName, name));
        files.insert(name);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw EPackageError(damaged);
        declared += std::min<uint64_t>(stat.size, uint64_t(Limits.MaxTotalBytes) + 1);
        if (declared > uint64_t(Limits.MaxTotalBytes))
            throw EPackageError(tooLarge);
        if (stat.size > uint64_t(Limits.MaxEntryBytes))
            throw EPackageError(TooLargeFile(PackageName, rawName));
        entries.push_back({zip_uint64_t(i), name});
    }

    // What this call makes, and nothing else, is taken away again when the package is refused part way:
    // folders outermost first, files by the names they were given.
    QStringList madeFolders, written;
    auto undo = [&] {
        for (const QString& f : written)
            QFile::remove(f);
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir().rmdir(*it);
    };
    const auto fail = [&](const QString& Message) {
        undo();
        throw EPackageError(Message);
    };
    // The folder itself with its missing parents, found by one walk up.
    for (QString at = QDir::cleanPath(Folder); !at.isEmpty() && !QFileInfo::exists(at);) {
        madeFolders.prepend(at);
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    if (!QDir().mkpath(Folder))
        fail(QStringLiteral("Der Ordner \"%1\" kann nicht erstellt werden.").arg(Folder));
    const QDir root(Folder);
    // Then each folder the names need, once, a parent before its folders (a name sorts before every
    // longer name it begins).
    QStringList needed(folders.begin(), folders.end());
    needed.sort();
    for (const QString& f : needed) {
        const QString path = root.filePath(f);
        if (QFileInfo(path).isDir())
            continue;
        if (!QDir().mkdir(path))
            fail(QStringLiteral("Der Ordner \"%1\" kann nicht erstellt werden.").arg(path));
        madeFolders << path;
    }

    QStringList result;
    int64_t total = 0;
    char buffer[65536];
    for (const TEntry& e : entries) {
        const QString target = root.filePath(e.Name);
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(archive.get(), e.Index, 0), zip_fclose);
        if (!in)
            fail(damaged);
        // Written under a name of its own first, which replaces nothing.
        QTemporaryFile out(QFileInfo(target).path() + QStringLiteral("/.~entpacken-XXXXXX"));
        if (!out.open())
            fail(QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden.").arg(target));
        QString failure;
        // The cause as the system gave it ("Der Datenträger ist voll.").
        const auto cannotWrite = [&target](int Error) {
            return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden. %2").arg(target, FileErrorCause(Error));
        };
        int64_t entryBytes = 0;
        while (failure.isEmpty()) {
            const zip_int64_t n = zip_fread(in.get(), buffer, sizeof(buffer));
            if (n == 0)
                break;
            if (n < 0) {
                failure = damaged;
                break;
            }
            // Counted as it comes too, whatever the archive declared.
            entryBytes += n;
            if (entryBytes > Limits.MaxEntryBytes) {
                failure = TooLargeFile(PackageName, e.Name);
                break;
            }
            total += n;
            if (total > Limits.MaxTotalBytes)
                failure = tooLarge;
            else if (out.write(buffer, n) != n)
                failure = cannotWrite(errno);
        }
        // On the disk before it is given its name: a full disk or a crash never leaves a cut picture.
        if (failure.isEmpty() && (!out.flush() || ::fsync(out.handle()) != 0))
            failure = cannotWrite(errno);
        if (!failure.isEmpty())
            fail(failure);
        // A file of that name stays as it is: the same bytes are left there, other bytes go beside it.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
            if (SameBytes(target, out))
                continue;
        } else if (out.rename(target)) {
            out.setAutoRemove(false);
            written << target;
            result << e.Name;
            continue;
        }
        const QString beside = FreeNameBeside(target);
        if (beside.isEmpty() || !out.rename(beside))
            fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(beside.isEmpty() ? target : beside));
        out.setAutoRemove(false);
        written << beside;
        result << root.relativeFilePath(beside);
    }
    return result;
}

QStringList ExtractPackageInBackground(const QByteArray& Zip, const QString& Folder, const QString& PackageName,
                                       const TPackageLimits& Limits)
{
    QStringList files;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            files = ExtractPackage(Zip, Folder, PackageName, Limits);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
    return files;
}
